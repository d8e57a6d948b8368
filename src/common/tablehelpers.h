#pragma once
// Small helpers over the current company's connection and tables that several sources of the
// library use in the same form, one definition for all of them (a source names the ones it uses:
// `using tablehelpers::db;` in its file-local namespace, as with the flag texts of flagtexts.h).
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "db/table.h"

#include <QString>

namespace qv::tablehelpers {

// The connection of the current company.
inline Database& db() { return dm().ibquorin; }

// Closes and opens a table again, so that it reads its rows afresh.
inline void reopen(Table& t)
{
    t.close();
    t.open();
}

// Copies one field of the current row into the context variable named `variable`.
inline void readInto(Table& t, const QString& field, const QString& variable)
{
    if (QString* s = contextText(variable))
        *s = t.field(field).asString();
    else if (int* i = contextInteger(variable))
        *i = t.field(field).asInteger();
    else if (double* d = contextNumber(variable))
        *d = t.field(field).asFloat();
}

} // namespace qv::tablehelpers
