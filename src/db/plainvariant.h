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

// True when `v` is empty or holds a value copied byte for byte (no constructor, destructor or
// shared data to look after): an int, a qlonglong, a double, a bool or a QDate.
inline bool isPlainVariant(const QVariant& v)
{
    static_assert(std::is_trivially_copyable_v<QDate> && std::is_trivially_destructible_v<QDate>);
    const QVariant::Private& d = v.data_ptr();
    if (d.is_shared) return false;
    const QtPrivate::QMetaTypeInterface* t = d.typeInterface();
    return t == nullptr || t == QMetaType::fromType<double>().iface() || t == QMetaType::fromType<int>().iface()
           || t == QMetaType::fromType<qlonglong>().iface() || t == QMetaType::fromType<bool>().iface()
           || t == QMetaType::fromType<QDate>().iface();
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
