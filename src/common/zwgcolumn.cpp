/*
 * Holds one program-wide switch text that callers read and set by reference.
 */
#include "common/zwgcolumn.h"

namespace qv {

QString& zwgcolumn()
{
    static QString value;
    return value;
}

} // namespace qv
