#pragma once
#include <QMetaType>
#include <QVariant>

namespace qv {

// True for a value that writes as NULL: no value at all, or one QVariant::isNull() calls null.
// The same answer as `!v.isValid() || v.isNull()`, read from the variant's flags inline: the
// cursors and the statement binding ask it of every value of every row they write, and the
// library's isNull() is an out-of-line call that looks up the type twice.
inline bool isNullValue(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    if (d.is_null) return true;
    const QtPrivate::QMetaTypeInterface* type = d.typeInterface();
    if (!type) return true;
    // A pointer type is null when the pointer is: left to the library.
    if (type->flags & QMetaType::IsPointer) return v.isNull();
    return false;
}

} // namespace qv
