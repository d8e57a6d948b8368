// The repairs run straight from the Sundry Options menu.
#include "app/menurepairs.h"

#include "codes/banks.h"
#include "codes/stores.h"

#include "app/menuversion.h"
#include "screens/common/screenregistry.h"
#include "common/context.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "repairs/repairrun.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

Database& db()
{
    return dm().ibquorin;
}

QString comp()
{
    return ctx().c2comp;
}

void show(const std::function<void(const QString&)>& f, const QString& text)
{
    if (f)
        f(text);
}

const QString kNotMade = QStringLiteral("The correction was not made: ");

// Runs the statements of one repair as one repair run: the company's major-run lock (refused while
// another run holds it), one transaction committed whole, or rolled back with the server's text
// shown once when a statement fails. Started inside another repair run it joins that run. True
// when the work was committed (or left to the run it joined).
bool runWhole(const std::function<void()>& body)
{
    const RepairOutcome outcome = runRepair(QString(), QString(), [&](RepairRun&) {
        try {
            body();
        } catch (const DbError& e) {
            if (e.message().startsWith(kNotMade))
                throw;
            throw DbError(kNotMade + e.message(), e.isLockConflict());
        }
    });
    return outcome == RepairOutcome::Done;
}

int execCount(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = db().exec(sql, binds);
    return q.numRowsAffected();
}

// An employee table whose rows carry the employee's pay point.
struct EmployeeTable {
    const char* table;
    const char* comp;
    const char* number;
    const char* ppt;
};

// The employee tables whose pay-point column follows the master's pay point. The history of pay
// (QVTRAN, QVP6) keeps the pay point each row was paid at and carries the current one beside it.
const EmployeeTable kPayPointTables[] = {
    {"QVTRAN", "T1COMP", "T1NUMBER", "T1CURRPPT"},
    {"QVYTDALLOW", "Y1COMP", "Y1NUMBER", "Y1PPT"},
    {"QVYTDDEDN", "Y2COMP", "Y2NUMBER", "Y2PPT"},
    {"QVDATES", "D3COMP", "D3NUMBER", "D3PPT"},
    {"QVPERSONAL", "P6COMP", "P6NUMBER", "P6PPT"},
    {"QVMONEY", "M2COMP", "M2NUMBER", "M2PPT"},
    {"QVLNTRAN", "L5COMP", "L5NUMBER", "L5PPT"},
    {"QVLTRAN", "L3COMP", "L3NUMBER", "L5PPT"},
    {"QVLOAN", "L6COMP", "L6NUMBER", "L6PPT"},
    {"QVPAYE", "P2COMP", "P2NUMBER", "P2PPT"},
    {"QVP6", "P8COMP", "P8NUMBER", "P8CURRPPT"},
};

// The tables from which a pay point's rows are removed: the master tables and the above.
const EmployeeTable kMasterTables[] = {
    {"QVMASTER", "M1COMP", "M1NUMBER", "M1PPT"},
    {"QVPMASTER", "P5COMP", "P5NUMBER", "P5PPT"},
};

QString name(const char* s)
{
    return QString::fromLatin1(s);
}

// Of each duplicated employee, the pay-master rows whose pay point is not the master's pay point
// go; an employee without a master row keeps his rows. The rows removed are returned.
int removeStalePmasterRows()
{
    return execCount(QStringLiteral("delete from qvpmaster p where p.p5comp = ? "
                                    "and p.p5number in (select d.p5number from qvpmaster d where d.p5comp = ? group by d.p5number "
                                    "having count(*) > 1) "
                                    "and exists (select 1 from qvmaster m where m.m1comp = p.p5comp and m.m1number = p.p5number "
                                    "and m.m1ppt <> p.p5ppt)"),
                     {comp(), comp()});
}

// The company's bank list rebuilt from the built-in banks and branches, as the take-on makes it:
// the old list goes and the new one comes in one run, or the list stays as it was.
void resetBanksRun()
{
    RepairRun run(QStringLiteral("Are you sure you want to Reset Banks to the Default?"),
                  QStringLiteral("The Banks have been Reset to the Default"));
    run.exec([](RepairRun&) { f87startbanks(); });
}

} // namespace

RepairHooks& repairHooks()
{
    static RepairHooks hooks{
        [] { dialogs().message(kScreenNotBuilt); },
        [] { resetBanksRun(); },
    };
    return hooks;
}

QString payPointCode(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty() || t.size() >= 3)
        return t.left(3);
    return t.rightJustified(3, QLatin1Char(' '));
}

// ---- corrections ---------------------------------------------------------------------------

bool n460setsem()
{
    const int year = 2023;
    return runWhole([&] {
        const int updates = db().scalar(QStringLiteral("select max(c8period) from qvcntr where c8comp = ? and c8taxyear = ?"),
                                        {comp(), year}).toInt();
        for (int period = 1; period <= updates; ++period) {
            const QVariant sem = db().scalar(
                QStringLiteral("select c3sem from qvcodates where c3comp = ? and c3year = ? and c3period = ?"), {comp(), year, period});
            if (sem.isNull())
                continue;
            const QString s = sem.toString().trimmed();
            execCount(QStringLiteral("update qvtran set t1sem = ? where t1comp = ? and t1year = ? and t1period = ?"), {s, comp(), year, period});
            execCount(QStringLiteral("update qvytdallow set y1sem = ? where y1comp = ? and y1year = ? and y1period = ?"), {s, comp(), year, period});
            execCount(QStringLiteral("update qvytddedn set y2sem = ? where y2comp = ? and y2year = ? and y2period = ?"), {s, comp(), year, period});
        }
    });
}

int n680removeduplicates()
{
    int found = 0;
    runWhole([&] {
        found = db().scalar(QStringLiteral("select count(*) from (select p5number from qvpmaster where p5comp = ? "
                                           "group by p5number having count(*) > 1)"),
                            {comp()})
                    .toInt();
        if (found <= 0)
            return;
        if (ctx().showfound == QLatin1String("Y"))
            dialogs().message(QStringLiteral("Found ") + QString::number(found) + QStringLiteral(" duplicates."));
        removeStalePmasterRows();
    });
    return found;
}

int n492fixduplicates()
{
    int removed = 0;
    runWhole([&] { removed = removeStalePmasterRows(); });
    return removed;
}

int n590removeno()
{
    int removed = 0;
    runWhole([&] {
        removed = execCount(QStringLiteral("delete from qvpmaster where p5comp = ? and p5number = ?"), {comp(), QStringLiteral("No   ")});
    });
    return removed;
}

int n597DeleteMismatchedNumbers()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to remove mismatched employees?"))) {
        dialogs().message(QStringLiteral("Operation canceled. No employees were removed."));
        return -1;
    }
    int removed = 0;
    const bool ok = runWhole([&] {
        removed = execCount(QStringLiteral("delete from qvpmaster p where p.p5comp = ? and not exists "
                                           "(select 1 from qvmaster m where m.m1comp = p.p5comp and m.m1number = p.p5number)"),
                            {comp()});
    });
    if (!ok)
        return 0;
    if (removed > 0)
        dialogs().message(QString::number(removed) + QStringLiteral(" mismatched employees removed successfully."));
    else
        dialogs().message(QStringLiteral("No mismatched employees were found or removed."));
    return removed;
}

bool b463fixdates()
{
    return runWhole([&] {
        execCount(QStringLiteral("update qvpmaster p set p.p5enddm = (select max(m.m1enddm) from qvmaster m where m.m1comp = p.p5comp "
                                 "and m.m1number = p.p5number) where p.p5comp = ? and (p.p5enddm = 0 or p.p5enddm is null) "
                                 "and exists (select 1 from qvmaster m where m.m1comp = p.p5comp and m.m1number = p.p5number)"),
                  {comp()});
        execCount(QStringLiteral("update qvpmaster p set p.p5endyr = (select max(m.m1endyr) from qvmaster m where m.m1comp = p.p5comp "
                                 "and m.m1number = p.p5number) where p.p5comp = ? and (p.p5endyr = 0 or p.p5endyr is null) "
                                 "and exists (select 1 from qvmaster m where m.m1comp = p.p5comp and m.m1number = p.p5number)"),
                  {comp()});
    });
}

bool n520sqlendyr(const RepairProgress& p)
{
    show(p.status, QStringLiteral("Please wait whilst the Dates are corrected"));
    // Every pay-master row of an employee on file takes the master's end dates, the zeros of an
    // employee still employed included; a row without a master record is left as it is.
    const bool ok = runWhole([&] {
        const int n = db().scalar(QStringLiteral("select count(m1number) from qvmaster where m1comp = ?"), {comp()}).toInt();
        if (n <= 0)
            return;
        show(p.status, QString::number(n) + QStringLiteral(" Month End Dates being corrected for Terminated Employees"));
        show(p.status, QString::number(n) + QStringLiteral(" Year End Date Records being corrected for Terminated Employees"));
        execCount(QStringLiteral("update qvpmaster p set "
                                 "p.p5enddm = (select max(m.m1enddm) from qvmaster m where m.m1comp = p.p5comp and m.m1number = p.p5number), "
                                 "p.p5endyr = (select max(m.m1endyr) from qvmaster m where m.m1comp = p.p5comp and m.m1number = p.p5number) "
                                 "where p.p5comp = ? and exists (select 1 from qvmaster m where m.m1comp = p.p5comp "
                                 "and m.m1number = p.p5number)"),
                  {comp()});
    });
    show(p.status, ok ? QStringLiteral("Year End Dates Complete") : QString());
    return ok;
}

bool n523setppts(const RepairProgress& p)
{
    const bool ok = runWhole([&] {
        for (const EmployeeTable& t : kPayPointTables) {
            show(p.table, name(t.table));
            if (!db().tableExists(name(t.table)))
                continue;
            const QString sql =
                QStringLiteral("update %1 x set x.%4 = (select max(m.m1ppt) from qvmaster m where m.m1comp = x.%2 "
                               "and m.m1number = x.%3) where x.%2 = ? and exists (select 1 from qvmaster m where "
                               "m.m1comp = x.%2 and m.m1number = x.%3 and m.m1ppt is not null and (x.%4 is null or m.m1ppt <> x.%4))")
                    .arg(name(t.table), name(t.comp), name(t.number), name(t.ppt));
            execCount(sql, {comp()});
        }
    });
    show(p.table, QString());
    return ok;
}

bool n527separatecompany(const QString& payPoint, const RepairProgress& p)
{
    const bool ok = runWhole([&] {
        auto removeFrom = [&](const EmployeeTable& t) {
            show(p.table, name(t.table));
            if (!db().tableExists(name(t.table)))
                return;
            execCount(QStringLiteral("delete from %1 where %2 = ? and %3 = ?").arg(name(t.table), name(t.comp), name(t.ppt)),
                      {comp(), payPoint});
        };
        for (const EmployeeTable& t : kMasterTables) removeFrom(t);
        for (const EmployeeTable& t : kPayPointTables) removeFrom(t);
    });
    show(p.table, QString());
    return ok;
}

bool n509checkenddates(int step, const RepairProgress& p)
{
    // The employees paid in the viewed year whose end day holds the year before it (a year
    // written into the day): the day becomes 1 (steps 1 and 3), or the end year the viewed year
    // (steps 2 and 4; after step 1 or 3 no row is left for them). Nothing when the year has no pay.
    const int year = ctx().viewyear;
    if (db().scalar(QStringLiteral("select count(t1number) from qvtran where t1comp = ? and t1year = ?"), {comp(), year}).toInt() <= 0)
        return true;
    struct Step {
        const char* table;
        const char* comp;
        const char* number;
        const char* day;
        const char* set;
    };
    static const Step kSteps[] = {
        {"qvmaster", "m1comp", "m1number", "m1enddm", "m1enddm"},
        {"qvmaster", "m1comp", "m1number", "m1enddm", "m1endyr"},
        {"qvpmaster", "p5comp", "p5number", "p5enddm", "p5enddm"},
        {"qvpmaster", "p5comp", "p5number", "p5enddm", "p5endyr"},
    };
    if (step < 1 || step > 4)
        return true;
    const Step& s = kSteps[step - 1];
    const int value = step % 2 == 1 ? 1 : year;
    show(p.status, QStringLiteral("Please wait whilst we process your request"));
    const bool ok = runWhole([&] {
        execCount(QStringLiteral("update %1 x set x.%5 = ? where x.%2 = ? and x.%4 = ? and exists (select 1 from qvtran t "
                                 "where t.t1comp = x.%2 and t.t1number = x.%3 and t.t1year = ?)")
                      .arg(QLatin1String(s.table), QLatin1String(s.comp), QLatin1String(s.number), QLatin1String(s.day),
                           QLatin1String(s.set)),
                  {value, comp(), year - 1, year});
    });
    if (ok)
        show(p.status, QStringLiteral("Updating Complete "));
    return ok;
}

bool emptyDailyCostsTable()
{
    // The daily cost table holds the days of the month being captured; the month's rows are the
    // company's rows.
    return runWhole([&] { execCount(QStringLiteral("delete from qvdaily where d2comp = ?"), {comp()}); });
}

// ---- the menu items --------------------------------------------------------------------------

void CheckDatabaseVersion(const RepairProgress& p)
{
    if (!dialogs().okCancel(QStringLiteral("This option should recreate any fields that are giving an error ")
                            + QStringLiteral(" stating that a fields is missing")))
        return;
    show(p.status, QStringLiteral("Please wait whilst we check your DataBase"));
    ctx().dbcheckmode = QStringLiteral("M");
    if (repairHooks().b01version)
        repairHooks().b01version();
    ctx().dbcheckmode = QStringLiteral("N");
    show(p.status, QString());
    dialogs().message(QStringLiteral("Database check complete"));
}

void CheckSemesterValues()
{
    if (dialogs().okCancel(QStringLiteral("Are you Sure you want to Correct the Semester?")))
        n460setsem();
}

void DeleteDuplicatePmaster()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Remove Duplicates? ")))
        return;
    ctx().showfound = QStringLiteral("Y");
    // The duplicates and the "No" rows go in one run: both or neither.
    int found = 0;
    if (!runWhole([&] {
            found = n680removeduplicates();
            n590removeno();
        }))
        return;
    if (found <= 0)
        dialogs().message(QStringLiteral("No Duplicates to Remove."));
    else
        dialogs().message(QStringLiteral("Duplicates Removed Successfully!"));
}

void ResetEndYearItem(const RepairProgress& p)
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Correct the End Dates ? ")))
        n520sqlendyr(p);
}

void DeleteMismatchedEmployees()
{
    n597DeleteMismatchedNumbers();
}

void ResetSalgen()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Reset the Pay Generation Flag?")))
        return;
    runWhole([] { a72resetsalgen(); });
}

void AddOneToPeriod()
{
    ctx().reportno = 1;
    runWhole([] { a07increaseperiod(); });
}

void SubtractOneFromPeriod()
{
    ctx().reportno = 2;
    runWhole([] { a07increaseperiod(); });
}

void MatchEndDates(const RepairProgress& p)
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Match Pmaster and Master End Dates? ")))
        return;
    show(p.status, QStringLiteral("Please wait whilst we process your request"));
    if (!b463fixdates()) {
        show(p.status, QString());
        return;
    }
    show(p.status, QStringLiteral("The Pmaster Dates should now be correct"));
    dialogs().message(QStringLiteral("The Pmaster Dates should now be correct"));
    show(p.status, QString());
}

void ClearStoresUsage()
{
    f174clearstores();
}

void SetAllPayPoints(const RepairProgress& p)
{
    if (!dialogs().confirm(QStringLiteral("Do you want to Set Pay Points for all Tables")))
        return;
    if (n523setppts(p))
        dialogs().message(QStringLiteral("Pay Point allocation complete"));
}

void RemoveAPayPoint(const RepairProgress& p)
{
    QString typed;
    if (!dialogs().inputText(QStringLiteral("Remove a Pay Point"), QStringLiteral("Pay Point to remove"), typed))
        return;
    const QString ppt = payPointCode(typed);
    if (ppt.trimmed().isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("Do you want to Remove a Pay Point for all Tables") + QStringLiteral("\nPay Point: ")
                           + ppt.trimmed()))
        return;
    if (n527separatecompany(ppt, p))
        dialogs().message(QStringLiteral("Pay Point Removal complete"));
}

void CorrectAbsentFlag(const RepairProgress& p)
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to correct the Absent flag?")))
        ResetAbsentFlags(p.status);
}

void ResetAbsentFlag(const RepairProgress& p)
{
    // It rewrites every pay-master absent flag, so it asks first as Correct Absent Flag does.
    if (dialogs().confirm(QStringLiteral("Are you sure you want to reset the Absent flag?")))
        ResetAbsentFlags(p.status);
}

void CheckEndDates(const RepairProgress& p)
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to check Masterfile End Dates? ")))
        return;
    show(p.status, QStringLiteral("Please wait whilst we process your request"));
    static const char* const kSteps[] = {"Updating m1enddm in Qvmaster Table", "Updating m1endyr in Qvmaster Table",
                                         "Updating p5enddm in Qvpmaster Table", "Updating p5endyr in Qvpmaster Table"};
    // The four steps are one run: all of them or none.
    const bool ok = runWhole([&] {
        for (int step = 1; step <= 4; ++step) {
            show(p.table, QString::fromLatin1(kSteps[step - 1]));
            n509checkenddates(step, p);
        }
    });
    show(p.table, QString());
    if (!ok) {
        show(p.status, QString());
        return;
    }
    show(p.status, QStringLiteral("The Masterfile Dates should now be correct"));
    dialogs().message(QStringLiteral("The Masterfile Dates should now be correct"));
    show(p.status, QString());
}

void EmptyDailyCosts()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Empty the Daily Cost Table for the Month? ")))
        emptyDailyCostsTable();
}

void ResetBanksToDefault()
{
    if (repairHooks().f172resetbanks)
        repairHooks().f172resetbanks();
}

} // namespace qv
