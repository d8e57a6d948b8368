#pragma once
// Small helpers several employee sources share: flag and text readings, the date comparison of
// z17comparedates, and the handling of the tables and the run transaction around a write.
#include "common/context.h"
#include "common/dates.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/table.h"
#include "employees/employeenames.h"
#include "platform/dialogs.h"

#include <QString>

namespace qv::employeehelpers {

// A stored one-letter flag compared with its letter.
inline bool is(const QString& v, const char* letter) { return v == QLatin1String(letter); }

// A text cut to `width` characters as a79smallname cuts it.
inline QString cut(const QString& text, int width)
{
    QString out;
    a79smallname(text, out, width);
    return out;
}

// Whether date text `a` is before date text `b` (z17comparedates; datetext kept as it was).
inline bool earlierDate(const QString& a, const QString& b)
{
    const QString keep = ctx().datetext;
    ctx().datetext = a;
    vars().datetext2 = b;
    z17comparedates();
    ctx().datetext = keep;
    return vars().worknumber == 2;
}

// The table closed and opened again, so it reads its rows afresh.
inline void reopen(Table& t)
{
    t.close();
    t.open();
}

// A pending edit or insert of the table dropped.
inline void cancelPending(Table& t)
{
    if (t.isActive() && (t.state() == TableState::Edit || t.state() == TableState::Insert))
        t.cancel();
}

// Commits the run; a refused commit is shown and gives false.
inline bool commitRun(RunTransaction& run)
{
    try {
        run.commit();
        return true;
    } catch (const DbError& e) {
        dialogs().message(e.message());
        return false;
    }
}

} // namespace qv::employeehelpers
