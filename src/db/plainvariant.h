#pragma once
// Reading and writing QVariants of plain types (whole and floating numbers, bools, dates) without
// the library's out-of-line calls. The driver and the row writers move millions of such values
// per run: QVariant::typeId(), toDouble() and operator= each cost a call and a type look-up, where
// the type is told here by comparing the variant's type pointer and the value read in place.
#include <QDate>
#include <QMetaType>
#include <QVariant>
#include <type_traits>

namespace qv {

// True when `v` holds a T (null or not). A variant whose type Qt describes elsewhere than here
// answers false and takes the caller's general path, never a wrong one.
template <class T>
inline bool holds(const QVariant& v)
{
    return v.data_ptr().typeInterface() == QMetaType::fromType<T>().iface();
}

// The T in `v`; only when holds<T>(v).
template <class T>
inline const T& heldValue(const QVariant& v)
{
    return v.data_ptr().get<T>();
}

// True when `v` is empty or holds a value copied byte for byte: one held in the variant itself
// whose type has no constructor or destructor to run (numbers, bools; Qt's "not complex" types).
inline bool isPlainVariant(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    if (d.is_shared) return false;
    const QtPrivate::QMetaTypeInterface* t = d.typeInterface();
    return t == nullptr || !(t->flags & (QMetaType::NeedsConstruction | QMetaType::NeedsDestruction));
}

// A copy of `v`, made as bytes when it is plain.
inline QVariant copiedVariant(const QVariant& v)
{
    QVariant r;   // the one variant returned, made in the caller's place
    if (isPlainVariant(v)) r.data_ptr() = v.data_ptr();
    else r = v;
    return r;
}

// Empties `v` (as `v = QVariant()`), without a call when it is plain.
inline void clearVariant(QVariant& v)
{
    if (isPlainVariant(v)) v.data_ptr() = QVariant::Private();
    else v.clear();
}

// `to = from`, by a copy of the variants' bytes when both are plain.
inline void assignVariant(QVariant& to, const QVariant& from)
{
    if (isPlainVariant(to) && isPlainVariant(from)) to.data_ptr() = from.data_ptr();
    else to = from;
}

// Sets `v` to the (not null) value x of type T, in place when it already holds a T.
template <class T>
inline void setVariant(QVariant& v, T x)
{
    static_assert(std::is_trivially_copyable_v<T> && QVariant::Private::CanUseInternalSpace<T>);
    QVariant::Private& d = v.data_ptr();
    if (!d.is_shared && d.typeInterface() == QMetaType::fromType<T>().iface()) {
        d.set<T>(x);
        d.is_null = false;
    } else {
        v = QVariant::fromValue(x);
    }
}

} // namespace qv
