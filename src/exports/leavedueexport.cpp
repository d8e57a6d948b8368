// The leave-due file.
#include "exports/leavedueexport.h"

#include "common/context.h"
#include "common/filters.h"
#include "db/dberror.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "exports/sheetcells.h"
#include "payroll/calc/leavedue.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportlayout.h"

#include <QSqlQuery>

namespace qv {

namespace {

// The current employees' filter text, absent ones included.
QString currentFilter()
{
    Context& c = ctx();
    // Both settings are held before the change and put back straight after the filter call, so the
    // caller's own view of the staff is the same afterwards.
    const QString scope = c.staffscope, absent = c.absentmode;
    c.absentmode = QStringLiteral("Y");
    e28filtercurrentmaster();
    c.staffscope = scope;
    c.absentmode = absent;
    Table& t = dm().qvmastertbl;
    // The filter text is copied before the table's filter is cleared; an unfiltered table gives an
    // empty string, which is handed to selectFiltered as it is.
    const QString filter = t.filtered() ? t.filter() : QString();
    applyFilter(&t, QString());
    return filter;
}

// Runs the leave routine inside a savepoint that is rolled back: whatever it writes (the period's
// generated leave rows, the maximum-leave journal) is not kept.
void undone(const std::function<void()>& work)
{
    Database& db = dm().ibquorin;
    db.exec(QStringLiteral("savepoint leavedueexport"));
    try {
        // The rollback undoes database writes only, so values that the work copies into memory
        // outlive it. An exception takes the same rollback before it travels on to the caller.
        work();
    } catch (...) {
        db.exec(QStringLiteral("rollback to savepoint leavedueexport"));
        throw;
    }
    db.exec(QStringLiteral("rollback to savepoint leavedueexport"));
}

} // namespace

QString leaveDueFileName() { return ctx().c2comp.trimmed() + QStringLiteral("lvedue.csv"); }

// Works in three steps: list the employees, run b100lvedue for each of them under borrowed context
// and payrun settings, then write the sheet. The settings are shared by the whole program, so they
// are held first and restored on success as well as on a caught exception.
bool runLeaveDueExport(const LeaveDueOptions& o, LeaveDueRun& out, Progress* progress, std::function<void(int)> afterEmployee)
{
    out = {};
    Context& c = ctx();
    PayRun& r = payrun();
    Database& db = dm().ibquorin;
    const int heldYear = c.viewyear, heldMax = c.lvemax;
    const QString heldType = c.lvetype, heldNumber = c.m1number, heldMode = r.lvemode, heldInclude = r.lveinclude, heldAdd = r.lveaddallow,
                  heldSlots = r.slotsactive;
    auto restore = [&] {
        c.viewyear = heldYear;
        c.lvemax = heldMax;
        c.lvetype = heldType;
        c.m1number = heldNumber;
        r.lvemode = heldMode;
        r.lveinclude = heldInclude;
        r.lveaddallow = heldAdd;
        r.slotsactive = heldSlots;
    };
    try {
        QSqlQuery m = selectFiltered(db, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER, M1PPT, M1NAME, M1FIRST"),
                                     QStringLiteral("M1COMP = ? and M1NUMBER <> '99999'"), {c.c2comp}, currentFilter(), QStringLiteral("M1NUMBER"));
        // The list is read to its end before any leave is worked out, which gives progress its
        // total and keeps the fetching apart from the savepoints of the loop.
        while (m.next())
            out.lines.push_back({m.value(1).toString().left(3), m.value(0).toString().left(5), m.value(2).toString().trimmed(),
                                 m.value(3).toString().trimmed()});
        if (progress) progress->start(qint64(out.lines.size()), QStringLiteral("Current Employees"));
        c.viewyear = c.c2taxyear;
        c.lvetype = QStringLiteral("LE");
        // A company without an LE leave type gets 0 here, through the coalesce.
        c.lvemax = db.scalar(QStringLiteral("select coalesce(max(L2MAX), 0) from QVLVETYPE where L2COMP = ? and L2LVETYPE = 'LE'"), {c.c2comp}).toInt();
        const QString sw = o.includeCurrent ? QStringLiteral("Y") : QStringLiteral("N");
        int n = 0;
        for (LeaveDueLine& l : out.lines) {
            if (progress) progress->breathe(l.number + QLatin1Char(' ') + l.name);
            c.m1number = l.number;
            undone([&] {
                e51locatemaster();
                // The flags are set anew for every employee, so nothing the previous pass left in
                // them carries over. They must stand before b100lvedue runs, and its results are
                // copied out of payrun before the next employee replaces them.
                r.lvemode = QStringLiteral("M");
                r.lveinclude = QStringLiteral("N");
                r.lveaddallow = sw;
                r.slotsactive = sw;
                b100lvedue();
                l.due = r.lvedue;
                l.taken = r.lvetaken;
                l.cashInLieu = r.lvecill;
            });
            if (afterEmployee) afterEmployee(++n);
        }
    } catch (const std::exception& e) {
        // An exception thrown by afterEmployee lands here too. The lines are emptied so that the
        // caller never sees a half-worked list.
        restore();
        if (progress) progress->finish();
        dialogs().error(QStringLiteral("The leave due could not be worked out; no file was written: ") + QString::fromLocal8Bit(e.what()));
        out.lines.clear();
        return false;
    }
    restore();
    rep::MemoryRows rows({QStringLiteral("ppt"), QStringLiteral("number"), QStringLiteral("due"), QStringLiteral("name"), QStringLiteral("first")});
    // Only the days due go into the file; taken and cashInLieu stay in out.lines for the caller.
    for (const LeaveDueLine& l : out.lines) rows.append({l.ppt, l.number, l.due, guardedText(l.name), guardedText(l.first)});
    SheetDesign s;
    s.name = QStringLiteral("QuickRep1");
    s.headings = {{QStringLiteral("Toskane"), o.version, c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate}};
    s.columns = {{"Pay Point", "ppt"}, {"Number", "number"}, {"Leave Days", "due", true}, {"Name", "name"}, {"FirstName", "first"}};
    QString error;
    const bool written = writeSheetFile(s, rows, o.path, error);
    if (progress) progress->finish();
    // Unlike the failure above, this one keeps out.lines filled, since the figures themselves were
    // worked out.
    if (!written) {
        dialogs().error(QStringLiteral("Cannot write ") + o.path + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

} // namespace qv
