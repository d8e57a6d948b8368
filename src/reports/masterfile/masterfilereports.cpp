/*
 * Produces the master file reports. runMasterFileReport is the way in: it refuses options or
 * outputs that do not exist, marks the employees to print in the work rows
 * (runMasterFileSelection, which asks employeeDecision about each one) and then reads the rows
 * into memory. The ID, TIN, cost-centre and grade lists skip the marking and read the master file
 * directly. masterFileForm then builds a printed and, for most options, a spreadsheet layout over
 * those rows, and n114pdatehds sends one out. Company, print mode and ranges come from the shared
 * ctx(), so they must be set before the call.
 */
#include "reports/masterfile/masterfilereports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/idindexes.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leavedueset.h"
#include "payroll/rules/payrun.h"
#include "common/captions.h"
#include "codes/uniformtitles.h"
#include "employees/employeefilters.h"
#include "reports/masterfile/takeonsheets.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QLocale>
#include <functional>
#include <array>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::kY;
using flagtext::kN;

// These dates are stored as day/month/year text. An empty or unreadable one gives an invalid QDate
// and no error; completedYears turns that into 0 and the start-date tests ask isValid, so a
// missing date needs no special case.
QDate dmy(const QVariant& v) { return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy")); }
// Cuts the spaces at the end only. Those in front stay, so that two codes which differ just in
// leading spaces remain two codes.
QString masterTrimmed(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

// The last day of month m of a year.
QDate monthEnd(int year, int m) { return QDate(year, m, 1).addMonths(1).addDays(-1); }

// The end-year rule of a scope and the ranges, over the pay-master rows.
QString scopeCondition(const MasterFileRequest& r, QVariantList& binds)
{
    // Builds a piece of a where clause over the alias w and appends its values to binds in the
    // order of its question marks. The caller must add the text where those values come next in
    // its statement, or values bind to the wrong marks. A scope other than C, Y, T or U adds no
    // end-year test.
    QString sql;
    if (r.scope == QLatin1String("C") || r.scope == QLatin1String("Y")) {
        // Current staff: no end year; the year's: none or not before the viewed year.
        sql = r.scope == QLatin1String("C") ? QStringLiteral(" and (w.p5endyr = 0 or w.p5endyr is null)")
                                            : QStringLiteral(" and (w.p5endyr = 0 or w.p5endyr is null or w.p5endyr >= ?)");
        if (r.scope == QLatin1String("Y")) binds << r.viewyear;
    } else if (r.scope == QLatin1String("T")) {
        // The month bounds below are days within a year and say nothing about which year, so the
        // year is always tested with them. A month outside 1 to 12 leaves the whole year in.
        sql = QStringLiteral(" and w.p5endyr = ?");
        binds << r.viewyear;
        if (r.month >= 1 && r.month <= 12) {
            // The days of the year of the chosen month's first and last day, in the chosen year.
            sql += QStringLiteral(" and w.p5enddm > ? and w.p5enddm <= ?");
            // The lower bound is open and the upper one closed, so neighbouring months do not
            // overlap. February 2024 gives > 31 and <= 60, March 2024 gives > 60 and <= 91.
            // January starts from 0, as it has no earlier month in its year.
            binds << (r.month == 1 ? 0 : monthEnd(r.viewyear, r.month - 1).dayOfYear()) << monthEnd(r.viewyear, r.month).dayOfYear();
        }
    } else if (r.scope == QLatin1String("U")) {
        sql = QStringLiteral(" and w.p5endyr > 0");
    }
    // Both ends have to be given; with one of them empty there is no range and all pay points are
    // taken.
    if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
        sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
        binds << r.fromppt << r.toppt;
        // Employee numbers narrow the list only inside a single pay point. With pay points 01 to
        // 01 and employees 10 to 20 both conditions apply; with 01 to 03 the first and last
        // employee are ignored.
        if (r.fromppt == r.toppt && !r.firstemp.isEmpty() && !r.lastemp.isEmpty()) {
            sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
            binds << r.firstemp << r.lastemp;
        }
    }
    return sql;
}

} // namespace

// Takes the difference of the years, less one when the month and day of at come before those of
// from. From 15/08/1990 to 14/08/2024 gives 34 - 1 = 33, one day later 34. An invalid date, or at
// before from, gives 0, so 0 can also mean that the date is missing. A start on 29 February
// completes its year on 1 March when the year has no such day.
int completedYears(const QDate& from, const QDate& at)
{
    if (!from.isValid() || !at.isValid() || at < from) return 0;
    int years = at.year() - from.year();
    if (at.month() < from.month() || (at.month() == from.month() && at.day() < from.day())) --years;
    return years;
}

// False for the selections that do not test the employees one by one; the SQL conditions of
// masterFileRows are then all that narrows the rows. It goes by the text, so a selection with a
// new name counts as one that needs the pass. The anniversaries also ask it, to know whether
// selectionTest has to narrow their month.
bool selectionRunsPass(const QString& s)
{
    return s != QLatin1String("All Staff") && s != QLatin1String("Absent") && s != QLatin1String("Terminated Employees");
}

// Starts from the name of the selection, adds its choice and then the words of the scope. Age with
// 60 and 65 gives "Age From 60 To 65 - " and the scope text. Absent is the one selection whose
// words replace the name instead of following it.
QString selectionCaptionOf(const MasterFileRequest& r, const QString& scopeText)
{
    const QString& s = r.selection;
    QString out = s;
    if (s == QLatin1String("Employee Type")) out += QLatin1Char(' ') + r.etypeText + QLatin1Char(' ');
    const QString choice = r.flagchoice == kY ? QStringLiteral("Yes") : QStringLiteral("No");
    if (s == QLatin1String("Terminated Employees"))
        out += r.scope == QLatin1String("T") ? QStringLiteral(" for ") + QString::number(r.viewyear) : QStringLiteral(" for All Years");
    else if (s == QLatin1String("Absent"))
        out = QStringLiteral("Absent Staff ");
    else if (s == QLatin1String("Age") || s == QLatin1String("Age at Year End") || s == QLatin1String("Years Worked"))
        out += QStringLiteral(" From ") + QString::number(r.fromnumber) + QStringLiteral(" To ") + QString::number(r.tonumber);
    else if (s == QLatin1String("New Employees"))
        out += QStringLiteral(" From ") + r.firstdate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" To ") +
               r.lastdate.toString(QStringLiteral("dd/MM/yyyy"));
    else if (s == QLatin1String("NSSA Flag"))
        out += QStringLiteral(" Flag is ") + choice;
    else if (s == QLatin1String("Tax Directive") || s == QLatin1String("Non-FDS") || s == QLatin1String("Other Employment"))
        out += QStringLiteral(" is ") + choice;
    // These two already say which time they cover, by a year or by two dates, so the scope text is
    // left off.
    if (s != QLatin1String("Terminated Employees") && s != QLatin1String("New Employees")) out += QStringLiteral(" - ") + scopeText;
    return out;
}

// Tells whether the work rows have to be marked for this request. Options 3, 23 and 26 answer by
// their own choices before the selection is looked at, and employeeDecision decides them in the
// same way before it reaches selectionTest. A change to one of the two functions therefore needs
// the matching change in the other.
bool requestRunsPass(const MasterFileRequest& r)
{
    // The bank details run theirs with joint accounts or without the absentees.
    if (r.option == 3) return r.jointAccounts || !r.printAbsent;
    // The bank account list runs its pass only for a chosen method; its selection is not tested.
    if (r.option == 23) return r.pmethod != QLatin1String("A") || r.usdpmethod != QLatin1String("A");
    // The anniversaries mark the employees of the month with their leave due.
    if (r.option == 26) return true;
    // A chosen sex needs the pass even with All Staff, because the sex is tested in
    // employeeDecision and masterFileRows has no condition for it.
    return (r.option == 22 && r.sex != QLatin1String("All")) || selectionRunsPass(r.selection);
}

// Decides for one employee whether he prints and which figures go into his work row. It reads no
// table and changes nothing, so it can be called in any order. Options with a rule of their own
// return early; the others end in selectionTest.
SelectionResult employeeDecision(const MasterFileRequest& r, const MasterFilePerson& p, const QString& sex)
{
    if (r.option == 3) {
        SelectionResult out;
        QString method = p.pmethod;
        const bool noMaster = p.masterman.isEmpty();
        // Cash chosen: one with no account and nobody to be paid through is paid in cash.
        if (r.pmethod == QLatin1String("C") && method != QLatin1String("C") && p.account.isEmpty() && noMaster) method = QStringLiteral("C");
        // One chosen method takes the employees who have it and are not paid through somebody
        // else. "A" takes every method but C and Q, paid through somebody or not. An employee with
        // method C and nobody to be paid through thus prints for C and not for A.
        out.printed = (method == r.pmethod && noMaster) ||
                      (r.pmethod == QLatin1String("A") && method != QLatin1String("C") && method != QLatin1String("Q"));
        // Absentees are taken out last, whatever the method test said, so leaving them out works
        // the same for one method and for all.
        if (!r.printAbsent && p.absent == kY) out.printed = false;
        return out;
    }
    if (r.option == 23) {
        // Both methods as the master file holds them.
        SelectionResult out;
        // One matching method is enough. With "A" for pmethod and "C" for usdpmethod the second
        // clause is off, and an employee prints when his usdpmethod is C. With both chosen, a
        // match of either prints him. "A" stands for no choice and is not compared with what the
        // employee has.
        out.printed = (r.pmethod == QLatin1String("A") && r.usdpmethod == QLatin1String("A")) || (r.pmethod != QLatin1String("A") && p.pmethod == r.pmethod) ||
                      (r.usdpmethod != QLatin1String("A") && p.usdpmethod == r.usdpmethod);
        return out;
    }
    if (r.option == 26) {
        // The month of his start date (any month for "All"), narrowed by a selection that tests;
        // his age and years worked at the pay date, worked out here.
        SelectionResult out = selectionRunsPass(r.selection) ? selectionTest(r, p) : SelectionResult{true};
        // Outside 1 to 12 every month will do, even for an employee without a start date; a chosen
        // month needs a valid start date.
        const bool month = r.month < 1 || r.month > 12 || (p.start.isValid() && p.start.month() == r.month);
        out.printed = out.printed && month;
        // 0 means not worked out yet. A selection on age has filled the age already and that
        // figure is kept, so with Age at Year End the anniversaries show the age on 31 December
        // and not the one at the pay date.
        if (out.age == 0) out.age = completedYears(p.birth, r.paydate);
        if (out.worked == 0) out.worked = completedYears(p.start, r.paydate);
        // For this option the credits field carries the leave due, which runMasterFileSelection
        // fills in later for those who print. Figures that a Non-FDS selection left here are
        // cleared first, as no column of the anniversaries shows them.
        out.credits = 0;
        out.periods = 0;
        return out;
    }
    if (r.option == 22 && r.sex != QLatin1String("All")) {
        SelectionResult out;
        // An employee whose sex is empty or another letter prints under neither choice.
        out.printed = (r.sex == QLatin1String("Male") && sex == QLatin1String("M")) || (r.sex == QLatin1String("Female") && sex == QLatin1String("F"));
        return out;
    }
    return selectionTest(r, p);
}

// The gate for runMasterFileReport and masterFileForm: a number missing here gives no report, even
// if masterListLayout has a case for it. A new option has to be added here and, when it reads
// other tables than the dates, in joinsOf as well.
bool masterFileOptionBuilt(int option)
{
    switch (option) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
    case 29: case 30: return true;
    default: return false;
    }
}

// Works out one selection for one employee and keeps the figures it needed, so that they can be
// stored with his mark and printed later. The selections are told apart by their texts. A text
// that matches no branch leaves printed as SelectionResult starts it.
SelectionResult selectionTest(const MasterFileRequest& r, const MasterFilePerson& p)
{
    SelectionResult out;
    const QString& s = r.selection;
    // Both ends belong to the range: from 60 to 65 takes employees of 60 and of 65.
    const auto within = [&](int v) { return v >= r.fromnumber && v <= r.tonumber; };
    if (s == QLatin1String("Age at Year End") || s == QLatin1String("Non-FDS")) {
        // The age on 31 December of the pay date's year. Somebody born on 01/09/1960 is 64 here
        // with a pay date of 15/06/2024, while the Age selection further down gives 63 for the
        // same person.
        out.age = completedYears(p.birth, QDate(r.paydate.year(), 12, 31));
        if (s == QLatin1String("Age at Year End")) {
            out.printed = within(out.age);
        } else if (p.start.isValid() && p.start.year() == r.viewyear && p.start.month() > 1) {
            out.printed = true;
            // The starting month counts as a whole period. A start in March gives 13 - 3 = 10
            // periods and 10 * 75 = 750 credits; a start in December gives 1 period and 75.
            // January starts were kept out by the month test above.
            out.periods = 13 - p.start.month();
            out.credits = out.periods * 75.0;
        }
    } else if (s == QLatin1String("Age")) {
        out.age = completedYears(p.birth, r.paydate);
        out.printed = within(out.age);
    } else if (s == QLatin1String("Years Worked")) {
        out.worked = completedYears(p.start, r.paydate);
        out.printed = within(out.worked);
    } else if (s == QLatin1String("New Employees")) {
        // Within the range: from its first pay day to its last.
        out.printed = p.start.isValid() && r.firstdate.isValid() && p.start.year() == r.firstdate.year() && p.start >= r.firstdate &&
                      (!r.lastdate.isValid() || p.start <= r.lastdate);
    } else if (s == QLatin1String("Employee Type")) {
        // An empty type and F both count as P, so choosing P also finds the employees whose type
        // is not filled in. The chosen code A takes all types and is not compared.
        const QString type = p.etype.isEmpty() || p.etype == QLatin1String("F") ? QStringLiteral("P") : p.etype;
        out.printed = r.etypecode == QLatin1String("A") || r.etypecode == type;
    } else if (s == QLatin1String("All Staff")) {
        out.printed = true;
    } else if (s == QLatin1String("Absent")) {
        out.printed = p.absent == r.flagchoice;
    } else if (s == QLatin1String("Other Employment")) {
        out.printed = p.otherjob == r.flagchoice;
    } else if (s == QLatin1String("NSSA Flag")) {
        out.printed = p.nssaflag == r.flagchoice;
    } else if (s == QLatin1String("Tax Directive")) {
        // Any value other than A counts as a directive, an empty field too; the choice No lists
        // exactly those with A.
        out.printed = r.flagchoice == kY ? p.taxind != QLatin1String("A") : p.taxind == QLatin1String("A");
    } else if (s == QLatin1String("Terminated Employees")) {
        out.printed = p.exemp != QLatin1String("N") && p.exemp != QLatin1String("E");
    }
    return out;
}

namespace {

// The leave due of the anniversaries: the ordinary leave ("LE") of the viewed year, the company's
// rows read once; an employee whose figures need the leave routine's own walk gets it inside a
// savepoint that is rolled back. The registers the routine reads are put back afterwards.
class LeaveDueRegisters {
public:
    // With wanted false nothing is read or changed, so the run can create this object for any
    // option. Otherwise the present values are saved first, then the run's own are set, and
    // company_.read() comes last, when the year and leave type of this run are in place.
    LeaveDueRegisters(bool wanted, int year) : wanted_(wanted)
    {
        if (!wanted_) return;
        Context& c = ctx();
        PayRun& p = payrun();
        // The values must stand in the order of the fields of Held: two numbers, then the texts.
        // Two texts swapped here would still compile, and the destructor would put the wrong value
        // back.
        held_ = {c.viewyear, c.lvemax, c.lvetype, c.lvedesc, p.slotsactive, p.lveinclude, p.lveaddallow, c.m1number};
        // Without a viewed year in the request the one already in the context stays.
        if (year > 0) c.viewyear = year;
        c.lvetype = QStringLiteral("LE");
        // lvetype is bound here, so it has to be set before this line. max over no rows is null,
        // and coalesce turns that into 0 for a company without this leave type.
        c.lvemax = dm().ibquorin.scalar(QStringLiteral("select coalesce(max(l2max), 0) from qvlvetype where l2comp = ? and l2lvetype = ?"),
                                        {c.c2comp, c.lvetype})
                       .toInt();
        p.slotsactive = QStringLiteral("N");
        p.lveinclude = QStringLiteral("N");
        p.lveaddallow = QStringLiteral("Y");
        company_.read();
    }
    // The object is a local of the run's try block, so this happens after a commit as well as
    // after an error on the way. wanted_ is tested because an object that saved nothing would
    // write its empty values over the registers.
    ~LeaveDueRegisters()
    {
        if (!wanted_) return;
        Context& c = ctx();
        PayRun& p = payrun();
        c.viewyear = held_.viewyear;
        c.lvemax = held_.lvemax;
        c.lvetype = held_.lvetype;
        c.lvedesc = held_.lvedesc;
        p.slotsactive = held_.slotsactive;
        p.lveinclude = held_.lveinclude;
        p.lveaddallow = held_.lveaddallow;
        c.m1number = held_.m1number;
    }
    // Gives the leave due of one employee. In the plain case the figures come from the company's
    // rows already in memory. When needsWalk is true the leave routine itself has to run; it works
    // through the shared registers and the database, so it gets a savepoint around it. In that
    // walk an employee who is not found gives 0.
    double due(const QString& number)
    {
        if (!company_.needsWalk(number)) {
            LeaveDueFigures f;
            company_.figures(number, f);
            return f.lvedue;
        }
        Database& db = dm().ibquorin;
        // A savepoint lives inside an open transaction, here the one the run began. Rolling back
        // to it undoes what the leave routine wrote and keeps the marks this run has already
        // written, which a rollback of the whole transaction would lose.
        db.exec(QStringLiteral("savepoint anniversaryleave"));
        double out = 0;
        try {
            // The routine takes its employee from the register and not as an argument: the number
            // goes in, e51locatemaster looks for him, and only with foundflag Y does b100lvedue
            // work on him. The destructor puts the old number back once for the whole run.
            ctx().m1number = number;
            e51locatemaster();
            if (ctx().foundflag == QLatin1String("Y")) {
                payrun().lvecurrcill = 0;
                b100lvedue();
                out = payrun().lvedue;
            }
        } catch (...) {
            // The routine's writes are undone on an error too, and the error then goes on to the
            // run. There a DbError ends the work without a commit.
            db.exec(QStringLiteral("rollback to savepoint anniversaryleave"));
            throw;
        }
        // The figure is already in out, so undoing the database work does not touch it.
        db.exec(QStringLiteral("rollback to savepoint anniversaryleave"));
        return out;
    }

private:
    // Filled by position in the constructor, so a new field needs its value at the same place
    // there and a line of its own in the destructor.
    struct Held {
        int viewyear = 0, lvemax = 0;
        QString lvetype, lvedesc, slotsactive, lveinclude, lveaddallow, m1number;
    };
    bool wanted_;
    Held held_;
    CompanyLeaveDue company_;
};

} // namespace

// Marks in qvpmaster who prints, with the figures worked out for him, in one transaction: read the
// employees of the pay points, read the marks as they stand, decide each employee, write the
// differences. The scope and the employee range are not tested here but when masterFileRows reads
// the marks, so marked can be higher than the number of employees that print.
MasterFileRunResult runMasterFileSelection(const MasterFileRequest& r, Progress* progress)
{
    MasterFileRunResult res;
    res.pass = requestRunsPass(r);
    // Having nothing to mark is no failure: ok is true and pass stays false, and masterFileRows
    // then does not ask for a mark. Marks of an earlier run stay in the table untouched.
    if (!res.pass) {
        res.ok = true;
        return res;
    }
    Context& c = ctx();
    Database& db = dm().ibquorin;
    try {
        RunTransaction run;
        // Every employee of the pay-point range, with his dates and personal record, in one read.
        // The personal record only where it is read (the employee type, the bank details' cells),
        // the employee paid through only for the bank details.
        const bool personal = r.option == 3 || r.selection == QLatin1String("Employee Type");
        const bool through = r.option == 3;
        // Stands in for a column whose table is not joined. It keeps the positions of the select
        // list fixed, so value(11) or value(21) means the same column in each form of the
        // statement.
        const QString none = QStringLiteral("cast(null as char(1))");
        QString sql = QStringLiteral(
            "select m.m1number, m.m1ppt, m.m1name, m.m1first, m.m1absent, m.m1otherjob, m.m1nssafl, m.m1taxind, m.m1exemp, "
            "d.d3birth, d.d3start, ") + (personal ? QStringLiteral("p.p6etype") : none) +
            QStringLiteral(", m.m1endyr, m.m1enddm, m.m1sex, m.m1pmethod, m.m1nstpmethod, m.m1masterman, m.m1acnt, ") +
            (personal ? QStringLiteral("p.p6cell") : none) + QStringLiteral(", ") +
            (through ? QStringLiteral("mm.m1acnt, pm.p6cell") : none + QStringLiteral(", ") + none) +
            QStringLiteral(" from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number ");
        if (personal) sql += QStringLiteral("left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number ");
        // The second pair of joins goes over the number in m1masterman and fetches the account and
        // cell of the employee who receives the pay. As left joins they leave an employee without
        // such a person in the list.
        if (through)
            sql += QStringLiteral("left join qvmaster mm on mm.m1comp = m.m1comp and mm.m1number = m.m1masterman "
                                  "left join qvpersonal pm on pm.p6comp = m.m1comp and pm.p6number = m.m1masterman ");
        sql += QStringLiteral("where m.m1comp = ? and m.m1number <> '99999'");
        QVariantList binds{c.c2comp};
        if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
            sql += QStringLiteral(" and m.m1ppt >= ? and m.m1ppt <= ?");
            binds << r.fromppt << r.toppt;
        }
        // The bank account list reads the employees with an account.
        if (r.option == 23) sql += QStringLiteral(" and m.m1acnt <> '' and m.m1acnt <> '0'");
        QSqlQuery q = db.exec(sql + QStringLiteral(" order by m.m1number"), binds);
        // What the pass keeps of one employee: p and sex go into the decision, the pay point finds
        // his work row, and the other fields fill a new row when he has none.
        struct Row {
            MasterFilePerson p;
            QString ppt, name, first;
            int endyr = 0, enddm = 0;
            QString sex;
        };
        // The query is read to its end before the first row is written, which also gives the
        // progress bar its total.
        std::vector<Row> staff;
        while (q.next()) {
            Row w;
            w.p.number = reportshared::numberKey(q.value(0));   // the stored number: "9" and "    9" are two employees
            w.ppt = masterTrimmed(q.value(1));
            w.name = masterTrimmed(q.value(2));
            w.first = masterTrimmed(q.value(3));
            w.p.absent = masterTrimmed(q.value(4));
            w.p.otherjob = masterTrimmed(q.value(5));
            w.p.nssaflag = masterTrimmed(q.value(6));
            w.p.taxind = masterTrimmed(q.value(7));
            w.p.exemp = masterTrimmed(q.value(8));
            w.p.birth = dmy(q.value(9));
            w.p.start = dmy(q.value(10));
            w.p.etype = masterTrimmed(q.value(11));
            w.endyr = q.value(12).toInt();
            w.enddm = q.value(13).toInt();
            w.sex = masterTrimmed(q.value(14));
            w.p.pmethod = masterTrimmed(q.value(15));
            w.p.usdpmethod = masterTrimmed(q.value(16));
            w.p.masterman = masterTrimmed(q.value(17));
            {
                // His account, or the account of the employee he is paid through; a mobile-money
                // payee's cell number when the company uses cells as accounts.
                const bool through = !w.p.masterman.isEmpty() && w.p.masterman != QLatin1String("99999");
                // The employee's own payment method decides between account and cell, also when
                // the value is then taken from the one he is paid through. So 19 or 21, the cells,
                // replace 18 or 20, the accounts.
                const bool mobile = r.cellAccounts && (w.p.pmethod == QLatin1String("E") || w.p.pmethod == QLatin1String("Z"));
                w.p.account = through ? masterTrimmed(q.value(mobile ? 21 : 20)) : masterTrimmed(q.value(mobile ? 19 : 18));
            }
            staff.push_back(std::move(w));
        }
        // The run's own work rows: each employee read gets his mark and figures (a row when he has
        // none); every other row of the company loses what an earlier run left. Only the rows whose
        // values change are written.
        using Values = std::array<double, 6>;   // mark (1 printed), amt1, amt2, amt3, amt4, amt5
        // The work rows as they stand, under "pay point|number". Each employee read takes his
        // entry out again, and what is left at the end is cleared. An employee who changed his pay
        // point finds nothing under the new key: he gets a new row, and the one under the old pay
        // point is cleared with the rest.
        QHash<QString, Values> held;
        {
            QSqlQuery k = db.exec(
                QStringLiteral("select p5ppt, p5number, p5fmedaid, p5amt1, p5amt2, p5amt3, p5amt4, p5amt5 from qvpmaster where p5comp = ?"), {c.c2comp});
            while (k.next())
                held.insert(masterTrimmed(k.value(0)) + QLatin1Char('|') + reportshared::numberKey(k.value(1)),
                            Values{masterTrimmed(k.value(2)) == kY ? 1.0 : 0.0, k.value(3).toDouble(), k.value(4).toDouble(), k.value(5).toDouble(),
                                   k.value(6).toDouble(), k.value(7).toDouble()});
        }
        // The question marks follow the order of bound(): the mark, the five amounts, then the
        // key. The insert below begins with the same nine, so both can be fed from the same
        // pieces.
        QSqlQuery& update = db.prepared(QStringLiteral("update qvpmaster set p5fmedaid = ?, p5amt1 = ?, p5amt2 = ?, p5amt3 = ?, p5amt4 = ?, p5amt5 = ? "
                                                       "where p5comp = ? and p5ppt = ? and p5number = ?"));
        QSqlQuery& insert = db.prepared(QStringLiteral("insert into qvpmaster (p5fmedaid, p5amt1, p5amt2, p5amt3, p5amt4, p5amt5, p5comp, p5ppt, "
                                                       "p5number, p5name, p5firstname, p5absent, p5endyr, p5enddm) "
                                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // exec only returns false when a statement fails. Throwing turns that into the error which
        // the catch below handles, so that a failed write cannot be passed over and committed.
        const auto run1 = [](QSqlQuery& q, const QVariantList& values) {
            for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
            if (!q.exec()) throw DbError(q.lastError().text());
        };
        // In memory the mark is 1 or 0, so that a whole row compares with one ==; here it becomes
        // Y or N for the table.
        const auto bound = [](const Values& v) {
            return QVariantList{v[0] > 0 ? kY : kN, v[1], v[2], v[3], v[4], v[5]};
        };
        // The changed rows are written a block at a time (one statement for many rows: a first
        // run changes nearly every row); the rest one by one.
        constexpr int kBatch = 48;
        // One statement that updates 48 rows, put together on first use and kept. Its parameters
        // are the company, then for each row the mark, five amounts, pay point and number: 1 + 48
        // * 8 = 385. That order has to stay the order of an entry in changed, because the values
        // are bound by position.
        static const QString block = [] {
            QString params = QStringLiteral("comp type of column qvpmaster.p5comp = ?");
            QString body;
            for (int i = 0; i < kBatch; ++i) {
                params += QStringLiteral(", f%1 type of column qvpmaster.p5fmedaid = ?").arg(i);
                // ": name", not ":name": Qt would take the latter for a placeholder of its own.
                body += QStringLiteral("update qvpmaster set p5fmedaid = : f%1").arg(i);
                for (int k = 1; k <= 5; ++k) {
                    // One arg(k) fills both places marked %2. For i = 3 and k = 2 this adds ",
                    // a3_2 type of column qvpmaster.p5amt2 = ?". Taking the type from the column
                    // saves naming it here.
                    params += QStringLiteral(", a%1_%2 type of column qvpmaster.p5amt%2 = ?").arg(i).arg(k);
                    body += QStringLiteral(", p5amt%2 = : a%1_%2").arg(i).arg(k);
                }
                params += QStringLiteral(", p%1 type of column qvpmaster.p5ppt = ?, n%1 type of column qvpmaster.p5number = ?").arg(i);
                // The company is one parameter shared by all 48 updates; pay point and number
                // belong to the single row.
                body += QStringLiteral(" where p5comp = : comp and p5ppt = : p%1 and p5number = : n%1; ").arg(i);
            }
            return QStringLiteral("execute block (") + params + QStringLiteral(") as begin ") + body + QStringLiteral("end");
        }();
        std::vector<QVariantList> changed;   // each the row's values, then its pay point and number
        // Writes whole blocks of 48 as long as there are that many, and the remainder only when
        // all is true. With 100 changed rows two blocks go out on the way, when the list reaches
        // 48 each time, and the last call writes the remaining 4 one by one.
        const auto flush = [&](bool all) {
            size_t at = 0;
            for (; changed.size() - at >= size_t(kBatch); at += kBatch) {
                QSqlQuery& q = db.prepared(block);
                QVariantList binds{c.c2comp};
                for (size_t i = at; i < at + kBatch; ++i) binds += changed[i];
                run1(q, binds);
            }
            if (all)
                for (; at < changed.size(); ++at) {
                    // An entry holds no company, as the block binds it once for all its rows. For
                    // a single update it is put in between the six values and the pay point and
                    // number.
                    const QVariantList& v = changed[at];
                    run1(update, v.mid(0, 6) + QVariantList{c.c2comp, v[6], v[7]});
                }
            // What has been written leaves the list, so the next flush does not write it again and
            // the list does not grow with the staff.
            changed.erase(changed.begin(), changed.begin() + qsizetype(at));
        };
        // The anniversaries: each employee's leave due of the ordinary leave type, worked out in
        // memory by the leave routine's rule (nothing stored is written).
        LeaveDueRegisters leave(r.option == 26, r.viewyear);
        if (progress) progress->start(qint64(staff.size()));
        for (const Row& w : staff) {
            ++res.read;
            if (progress) progress->breathe(w.p.number + QLatin1Char(' ') + w.name);
            SelectionResult s = employeeDecision(r, w.p, w.sex);
            // The leave due travels in credits and is stored as p5amt1, the field of the Leave Due
            // column. It is worked out only for those who print, since a walk through the leave
            // routine costs statements of its own.
            if (r.option == 26 && s.printed) s.credits = leave.due(w.p.number);
            if (s.printed) ++res.marked;
            // Only a printed row's figures are ever read: the others keep none.
            const Values want = s.printed ? Values{1.0, s.credits, 0.0, double(s.periods), double(s.age), double(s.worked)} : Values{};
            // The key as the insert takes it. It has to name the employee in the same form as the
            // entries of held, a trimmed pay point and the number from numberKey; in two different
            // forms each employee would look new and be inserted again.
            const QVariantList key{c.c2comp, w.ppt, w.p.number};
            const auto found = held.find(w.ppt + QLatin1Char('|') + w.p.number);
            if (found == held.end()) {
                // The values follow the columns of the insert: mark and amounts, the key, then
                // what only a new row needs. An employee who does not print gets his row as well,
                // marked N, so that a later request without a pass can find him.
                run1(insert, bound(want) + key + QVariantList{w.name.left(25), w.first.left(20), w.p.absent, w.endyr, w.enddm});
                continue;
            }
            // Compares the mark and all five amounts at once. A row that already holds them is not
            // written, so repeating the same request writes little.
            if (found.value() != want) {
                changed.push_back(bound(want) + QVariantList{w.ppt, w.p.number});
                if (changed.size() >= size_t(kBatch)) flush(false);
            }
            held.erase(found);
        }
        // What is still here was not met in this run: employees outside the pay points, those
        // without an account for option 23, rows under an old pay point. Their marks must go, or
        // masterFileRows could take them for marks of this run.
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            // N, or an empty mark, with five zeros is what clearing would write, so such a row is
            // left alone.
            if (it.value() == Values{}) continue;
            const QStringList k = it.key().split(QLatin1Char('|'));
            changed.push_back(bound(Values{}) + QVariantList{k.value(0), k.value(1)});
            if (changed.size() >= size_t(kBatch)) flush(false);
        }
        // The last rows, fewer than 48, have to go out before the commit; otherwise they would
        // stay in the list and not reach the table.
        flush(true);
        run.commit();
        res.ok = true;
    } catch (const DbError& e) {
        // Shows the cause and empties the result, so ok is false and the caller stops; the commit
        // was not reached. Only a DbError ends here, other exceptions pass on to the caller.
        dialogs().error(kWorkRowsFailed + failureCause(e));
        res = MasterFileRunResult{};
    }
    if (progress) progress->finish();
    // A table object left open would go on showing the rows it fetched before the run; once
    // closed, it reads the new marks when it is next opened.
    if (dm().qvpmastertbl.isActive()) dm().qvpmastertbl.close();
    return res;
}

// The columns the master file layouts read: the table alias and field, and whether it is a number.
namespace {
// One column that a layout can ask for by name. masterFileRows takes the entries whose table is
// joined and makes from them the select list and, at the same positions, the field names of the
// rows.
struct RowField {
    const char* alias;
    const char* field;
    // Decides how a null arrives: as 0 for a number, so that it can be masked and summed,
    // otherwise as the value reads.
    bool number;
    const char* name = nullptr;   // the row's name of the column when it is not the field's
};
// A field has to be listed here, and its table in joinsOf, before a layout can show it. Where two
// tables bring the same field, as b3name from bk and ubk, the entry needs a name of its own or the
// two could not be told apart. The last entry has no alias: its field is a whole expression over
// qvmoney, in which a missing part counts as 0.
const RowField kRowFields[] = {
    {"w", "p5ppt", false},        {"pp", "p1desc", false},      {"m", "m1ppt", false},      {"w", "p5number", false},     {"w", "p5name", false},
    {"w", "p5firstname", false},  {"w", "p5fullname", false},   {"m", "m1number", false},     {"m", "m1name", false},
    {"m", "m1first", false},      {"m", "m1days", true},        {"m", "m1oldnumber", false},  {"m", "m1salary", true},
    {"m", "m1rate", true},        {"m", "m1nstsal", true},      {"m", "m1nstrate", true},     {"m", "m1idno", false},
    {"m", "m1tinno", false},      {"m", "m1nssano", false},     {"m", "m1necno", false},      {"m", "m1medaidno", false},
    {"m", "m1pensionno", false},  {"m", "m1acnt", false},       {"m", "m1grade", false},      {"m", "m1job", false},
    {"m", "m1sex", false},        {"m", "m1absent", false},     {"m", "m1medaid", false},     {"m", "m1mscheme", false},
    {"m", "m1spousecell", false}, {"d", "d3start", false},      {"d", "d3worked", false},     {"d", "d3birth", false},
    {"d", "d3age", false},        {"d", "d3contract", false},   {"d", "d3end", false},        {"d", "d3startpension", false},
    {"d", "d3servicedate", false}, {"p", "p6phone", false},     {"p", "p6cell", false},       {"p", "p6addr1", false},
    {"p", "p6addr2", false},      {"p", "p6addr3", false},      {"p", "p6addr4", false},      {"p", "p6visatype", false},
    {"p", "p6flag1", false},      {"p", "p6licence", false},    {"p", "p6passport", false},   {"p", "p6mstat", false},
    {"p", "p6kids", false},       {"p", "p6longemail", false},  {"p", "p6bemail", false},     {"p", "p6whatsapp", false},
    {"p", "p6spouse", false},     {"ma", "m4name", false},      {"ms", "m6desc", false},      {"w", "p5amt4", true},
    {"w", "p5amt5", true},        {"w", "p5absent", false},     {"m", "m1nec", false},        {"m", "m1cost", false},
    {"m", "m1minwage", false},    {"m", "m1housing", false},    {"m", "m1transport", false},  {"u", "u1shoes", false},
    {"u", "u1overalls", false},   {"u", "u1hat", false},        {"u", "u1shirt", false},      {"u", "u1boots", false},
    {"u", "u1gloves", false},     {"m", "m1otherjob", false},   {"m", "m1lastpd", false},     {"d", "d3lastworked", false},
    {"w", "p5amt1", true},        {"w", "p5amt2", true},        {"w", "p5amt3", true},        {"m", "m1pmethod", false},
    {"m", "m1nstpmethod", false}, {"m", "m1bank", false},       {"m", "m1branch", false},     {"m", "m1nstbank", false},
    {"m", "m1nstbranch", false},  {"m", "m1nstacnt", false},    {"m", "m1whichacnt", false},  {"bk", "b3name", false, "bankname"},
    {"br", "b1name", false, "branchname"}, {"ubk", "b3name", false, "usdbankname"}, {"ubr", "b1name", false, "usdbranchname"}, {"mt", "m3net", true},
    {"mt", "m3nstnet", true},     {"m", "m1masterman", false},  {"m", "m1masteracnt", false}, {"m", "m1payeename", false},
    {"m", "m1payeefirst", false}, {"mm", "m1acnt", false, "masteracnt"}, {"pm", "p6cell", false, "mastercell"},
    {"m", "m1self", false},       {"m", "m1wife", false},       {"m", "m1mkids", false},      {"m", "m1deps", false},
    {"mo", "m2medaide", true},    {"mo", "m2medaiddep", true},  {"mo", "m2medaidc", true},
    {nullptr, "coalesce(mo.m2medaide, 0) + coalesce(mo.m2medaidc, 0) + coalesce(mo.m2medaiddep, 0)", true, "m2total"},
};
} // namespace

// The tables an option's layouts read beside the work row, the master file and the pay points.
QStringList joinsOf(int option)
{
    // The dates are the default, so an option with an entry of its own has to name "d" itself when
    // it needs them, as 14, 17 and 27 do. Leaving out an unused table saves its join; leaving out
    // a used one raises no error and empties its columns.
    switch (option) {
    case 1: case 2: case 18: case 22: case 28: return {"p"};
    case 3: return {"p", "bk", "br", "mt", "mm", "pm"};
    case 14: case 30: return {"d", "p"};
    case 17: return {"d", "u"};
    case 20: return {"ma", "ms"};
    case 23: return {"bk", "br", "ubk", "ubr", "mt"};
    case 27: return {"d", "ms", "mo"};
    default: return {"d"};
    }
}

// Builds the order of the rows with the pay point always first and the number always last: the
// pay-point groups need their rows together, and the number settles equal names.
// "p5name;p5firstname" gives w.p5ppt, w.p5name, w.p5firstname, w.p5number, and an empty text gives
// pay point and number.
QString workRowOrder(const QString& indexFields)
{
    // Only the pay-master columns a print order names reach the statement.
    static const QStringList known{QStringLiteral("p5name"), QStringLiteral("p5firstname"), QStringLiteral("p5nickname")};
    QStringList cols{QStringLiteral("w.p5ppt")};
    for (const QString& f : indexFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = f.trimmed().toLower();
        const QString col = QStringLiteral("w.") + name;
        // Names that are unknown or repeated drop out without an error. p5ppt and p5number count
        // as unknown too, which does no harm as both are put in anyway.
        if (known.contains(name) && !cols.contains(col)) cols << col;
    }
    cols << QStringLiteral("w.p5number");
    return cols.join(QStringLiteral(", "));
}

// Reads the work rows, with the tables the option needs, into memory. pass says whether this run
// marked them: if so only marked rows are taken, if not the conditions below narrow the list
// alone. An employee whose master record is gone does not come, since that join is not a left one.
std::unique_ptr<rep::MemoryRows> masterFileRows(const MasterFileRequest& r, bool pass)
{
    // Only the tables the option reads are joined; a field of another table reads empty.
    const QStringList joins = QStringList{"w", "m", "pp"} + joinsOf(r.option);
    QStringList fields, columns;
    std::vector<bool> numbers;
    // fields, columns and numbers grow together, so position i means the same column in the rows,
    // in the select list and in the number flags.
    for (const RowField& f : kRowFields) {
        // The entry without an alias is the sum over qvmoney, so it is taken exactly when that
        // table is joined.
        const QString alias = f.alias ? QString::fromLatin1(f.alias) : QStringLiteral("mo");
        if (!joins.contains(alias)) continue;
        fields << QString::fromLatin1(f.name ? f.name : f.field);
        columns << (f.alias ? alias + QLatin1Char('.') + QString::fromLatin1(f.field) : QString::fromLatin1(f.field));
        numbers.push_back(f.number);
    }
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // Values go in here in the order in which their conditions are added to the text: the company,
    // the payment method if there is one, then those of scopeCondition.
    QVariantList binds{ctx().c2comp};
    // Each join stands under the alias that joinsOf uses for it. Several go through columns of m,
    // the bank, the medical aid or the employee paid through, so they must follow qvmaster in the
    // statement. Left joins keep an employee who has no record in a table.
    static const std::pair<const char*, const char*> kJoins[] = {
        {"d", "left join qvdates d on d.d3comp = w.p5comp and d.d3number = w.p5number "},
        {"p", "left join qvpersonal p on p.p6comp = w.p5comp and p.p6number = w.p5number "},
        {"ma", "left join qvmedaid ma on ma.m4comp = m.m1comp and ma.m4medaid = m.m1medaid "},
        {"ms", "left join qvmscheme ms on ms.m6comp = m.m1comp and ms.m6medaid = m.m1medaid and ms.m6scheme = m.m1mscheme "},
        {"u", "left join qvuniform u on u.u1comp = w.p5comp and u.u1number = w.p5number "},
        {"bk", "left join qvbnk bk on bk.b3comp = m.m1comp and bk.b3bank = m.m1bank "},
        {"br", "left join qvbranch br on br.b1comp = m.m1comp and br.b1bank = m.m1bank and br.b1branch = m.m1branch "},
        {"ubk", "left join qvbnk ubk on ubk.b3comp = m.m1comp and ubk.b3bank = m.m1nstbank "},
        {"ubr", "left join qvbranch ubr on ubr.b1comp = m.m1comp and ubr.b1bank = m.m1nstbank and ubr.b1branch = m.m1nstbranch "},
        {"mt", "left join qvmtd mt on mt.m3comp = w.p5comp and mt.m3number = w.p5number "},
        {"mm", "left join qvmaster mm on mm.m1comp = m.m1comp and mm.m1number = m.m1masterman "},
        {"pm", "left join qvpersonal pm on pm.p6comp = m.m1comp and pm.p6number = m.m1masterman "},
        {"mo", "left join qvmoney mo on mo.m2comp = w.p5comp and mo.m2number = w.p5number "},
    };
    // A missing personal record reads empty; none is made.
    QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" from qvpmaster w join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
                                 "left join qvppt pp on pp.p1comp = w.p5comp and pp.p1ppt = w.p5ppt ");
    for (const auto& [alias, join] : kJoins)
        if (joins.contains(QString::fromLatin1(alias))) sql += QString::fromLatin1(join);
    sql += QStringLiteral("where w.p5comp = ? and w.p5number <> '99999'");
    if (pass) sql += QStringLiteral(" and w.p5fmedaid = 'Y'");
    // The staff on medical aid: the current ones paying it, absentees left out.
    if (r.option == 27)
        sql += QStringLiteral(" and (m.m1paymedaid is null or m.m1paymedaid <> 'N') and (m.m1absent is null or m.m1absent <> 'Y') "
                              "and (m.m1endyr = 0 or m.m1endyr is null)");
    // Without a pass nobody has looked at the payment method, so the one in the work row is
    // compared here. With a pass employeeDecision has done this, including its rule for cash.
    if (!pass && r.option == 3 && r.pmethod != QLatin1String("A")) {
        sql += QStringLiteral(" and w.p5pmethod = ?");
        binds << r.pmethod;
    }
    sql += scopeCondition(r, binds);
    // Absentees: the dates report of the absent ones lists only them; the current staff leaves them
    // out; every other scope takes all of them.
    if (r.option == 4 && r.selection == QLatin1String("Absent"))
        sql += QStringLiteral(" and w.p5absent = 'Y'");
    else if (r.scope == QLatin1String("C") && r.option != 23 && r.option != 8)   // these two take absentees too
        sql += QStringLiteral(" and (w.p5absent is null or w.p5absent <> 'Y')");
    // The alphabetic master file: by surname, or by first name in the agricultural sector.
    const QString order = r.option != 8 ? QStringLiteral(" order by ") + workRowOrder(r.sortIndex)
                          : r.firstNameOrder ? QStringLiteral(" order by w.p5firstname, w.p5name, w.p5number")
                                             : QStringLiteral(" order by w.p5name, w.p5firstname, w.p5number");
    QSqlQuery q = dm().ibquorin.exec(sql + order, binds);
    // The ages and years worked this run worked out stand in for the stored ones.
    const bool ages = pass && (r.option == 26 || r.selection == QLatin1String("Age") || r.selection == QLatin1String("Age at Year End") ||
                               r.selection == QLatin1String("Non-FDS"));
    // The stored figures are replaced just for the selections that worked them out. For Years
    // Worked only the years are new, and the age stays the one of the dates record.
    const bool worked = pass && (r.option == 26 || r.selection == QLatin1String("Years Worked"));
    const int ageAt = int(fields.indexOf(QStringLiteral("d3age"))), workedAt = int(fields.indexOf(QStringLiteral("d3worked")));
    // The run stores the age in p5amt4 and the years worked in p5amt5. Both belong to w, which is
    // always read. d3age and d3worked are missing when the option does not join the dates, hence
    // the test for >= 0 on those two below.
    const int runAge = int(fields.indexOf(QStringLiteral("p5amt4"))), runWorked = int(fields.indexOf(QStringLiteral("p5amt5")));
    const int n = int(fields.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            // Numbers become a plain double with 0 for null, texts lose their trailing spaces, and
            // any other type passes as it is.
            if (numbers[size_t(i)])
                v = v.isNull() ? 0.0 : v.toDouble();
            else if (v.typeId() == QMetaType::QString)
                v = masterTrimmed(v);
            row << v;
        }
        if (ages && ageAt >= 0) row[ageAt] = q.value(runAge).toInt();
        if (worked && workedAt >= 0) row[workedAt] = q.value(runWorked).toInt();
        rows->append(row);
    }
    return rows;
}

namespace {

// Holds the rows that its layouts print. A layout has just a plain pointer into them, taken with
// rows.get(), so the layouts can be printed only while this form exists.
class MasterForm : public LayoutForm {
public:
    MasterForm() : LayoutForm(QStringLiteral("Tqvqpmaster")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};

// One column of the option 6 layouts. A mask makes it a number, an empty mask a text. The width
// counts in the printed layout; the spreadsheet gives all columns the same step, which is why the
// widths there are 0.
struct MasterCol {
    const char* name;
    const char* caption;
    const char* field;
    const char* mask;
    double width;
};

} // namespace

namespace {

// Option 6's layouts (and 30's printed one).
std::unique_ptr<LayoutForm> masterForm(const MasterFileRequest& r, std::unique_ptr<rep::MemoryRows> rows)
{
    auto form = std::make_unique<MasterForm>();
    form->rows = std::move(rows);
    const Context& c = ctx();
    // With a third choice, neither Salary nor Rate, both are false and the report shows no pay at
    // all.
    const bool salary = r.salary == QLatin1String("Salary"), rate = r.salary == QLatin1String("Rate");
    const QString timeCaption = c.timeunit.isEmpty() ? QStringLiteral("Days") : c.timeunit;
    // Which columns print.
    const auto shown = [&](const QString& name) {
        // Looks at the end of the element's name, so one rule serves the qrd names of the printed
        // layout and the qre names of the spreadsheet. nstrate has to be tested before rate: a
        // name that ends in nstrate also ends in rate and would otherwise show without two
        // currencies.
        if (name.endsWith(QLatin1String("oldnumber"))) return r.oldNumbers;
        if (name.endsWith(QLatin1String("nstsal"))) return salary && r.twoCurrencies;
        if (name.endsWith(QLatin1String("nstrate"))) return rate && r.twoCurrencies;
        if (name.endsWith(QLatin1String("salary"))) return salary;
        if (name.endsWith(QLatin1String("rate"))) return rate;
        return true;
    };
    // Printed: landscape keeps every column on the line.
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
        l->title = QStringLiteral("Employee Masterfile Report");
        l->page.landscape();
        l->rows = form->rows.get();
        // Room for the bands is taken in advance, because h, ch and det are references that are
        // still used after further addBand calls. If the list had to grow then, the bands could
        // move and the references would point at nothing.
        l->bands.reserve(10);
        const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120));
        h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QString(), 300)).bold();
        Element page = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page "), 100);
        page.kind = rep::ElementKind::PageNumber;
        h.add(page).right();
        h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QString(), 120));
        h.add(Element::label(QStringLiteral("qrltitle"), 130, 12, QStringLiteral("Employee Masterfile Report"), 220)).bold();
        h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 12, QString(), 150)).right();
        h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QString(), 120));
        h.add(Element::label(QStringLiteral("qrloption"), 130, 24, r.optioncaption, 300));
        h.add(Element::label(QStringLiteral("qrlupdates"), width - 150, 24, QString(), 150)).right();
        const MasterCol cols[] = {
            {"qrdm1number", "Employee Number", "m1number", "", 45}, {"qrdm1name", "Full Name", "m1name", "", 110},
            {"qrdm1days", "Normal", "m1days", "##0.00", 40},        {"qrdm1oldnumber", "Old No", "m1oldnumber", "", 40},
            {"qrdm1salary", "Salary", "m1salary", "##,###,###,##0", 55}, {"qrdm1rate", "Rate", "m1rate", "##,###,###,##0.00", 50},
            {"qrdm1nstsal", "US$ Salary", "m1nstsal", "##,###,###,##0.00", 55}, {"qrdm1nstrate", "US$ Rate", "m1nstrate", "##,###,###,##0.00", 50},
            {"qrdm1idno", "Id Number", "m1idno", "", 70},           {"qrdm1grade", "Grade", "m1grade", "", 40},
            {"qrdm1job", "Job Title", "m1job", "", 90},             {"qrdd3worked", "Years Worked", "d3worked", "", 35},
            {"qrdd3start", "Start Date", "d3start", "", 50},        {"qrdd3end", "End Date", "d3end", "", 50},
        };
        rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
        rep::Band& det = l->addBand(QStringLiteral("qrdetail"), BandKind::Detail, 12);
        double left = 0, salaryLeft = 0, usdLeft = 0;
        for (const MasterCol& col : cols) {
            const QString name = QString::fromLatin1(col.name);
            if (!shown(name)) continue;
            QString caption = QString::fromLatin1(col.caption);
            if (name == QLatin1String("qrdm1days")) caption = timeCaption;
            Element e = *col.mask ? Element::number(name, left, 0, QString::fromLatin1(col.field), QString::fromLatin1(col.mask), col.width).right()
                                  : Element::text(name, left, 0, QString::fromLatin1(col.field), col.width);
            if (name == QLatin1String("qrdm1name"))
                e.computed([](const rep::RowSource& row) {
                    return QVariant(row.value(QStringLiteral("m1name")).toString() + QStringLiteral(", ") + row.value(QStringLiteral("m1first")).toString());
                });
            // The total has to stand under its column, and where that is depends on the columns
            // shown before it. The salary starts at 251 with the old numbers and at 207 without
            // them: 45 + 110 + 40 and three gaps of 4.
            if (name == QLatin1String("qrdm1salary")) salaryLeft = left;
            if (name == QLatin1String("qrdm1nstsal")) usdLeft = left;
            Element head = Element::label(QStringLiteral("qrl") + name.mid(4), left, 0, caption, col.width);
            if (*col.mask) head.right();
            ch.add(head).bold();
            det.add(e);
            left += col.width + 4;
        }
        // The two lists run in step: entry i of lefts is the place for the total of entry i of
        // sums. Rates are not added up, so with Rate, or without pay, both lists stay empty.
        QStringList sums;
        QList<double> lefts;
        if (salary) {
            sums << QStringLiteral("m1salary");
            lefts << salaryLeft;
            if (r.twoCurrencies) {
                sums << QStringLiteral("m1nstsal");
                lefts << usdLeft;
            }
        }
        addPptBands(*l, QStringLiteral("qrgroup"), sums, lefts, 55, r.newPage, false);
        form->QuickRep1 = l;
    }
    // Spreadsheet: the columns in file order.
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
        l->title = QStringLiteral("Employee Masterfile Report");
        l->rows = form->rows.get();
        l->bands.reserve(6);
        // Columns stand at multiples of 60, so an element at 120 belongs to the third column. The
        // captions at 13 and the details must use the same step to stay above one another.
        constexpr double step = 60;
        rep::Band& t = l->addBand(QStringLiteral("qrtitle"), BandKind::Title, 26);
        const std::pair<const char*, QString> title[] = {{"qrlprog1", QStringLiteral("Quorin")}, {"qreversion", QString()},
                                                         {"qrlcomp1", QString()},              {"qredate", QString()},
                                                         {"qretitle", QStringLiteral("Employee Masterfile Report")}};
        double left = 0;
        for (const auto& [name, caption] : title) {
            t.add(Element::label(QString::fromLatin1(name), left, 0, caption, step - 2));
            left += step;
        }
        const MasterCol cols[] = {
            {"qrep5ppt", "Pay Point", "p5ppt", "", 0},        {"qrep1desc", "Desc", "p1desc", "", 0},
            {"qrem1number", "Number", "m1number", "", 0},     {"qrem1name", "Name", "m1name", "", 0},
            {"qrem1first", "First Name", "m1first", "", 0},   {"qrem1days", "Days", "m1days", "0.00", 0},
            {"qrem1rate", "Rate", "m1rate", "0.00", 0},       {"qrem1salary", "Salary", "m1salary", "0.00", 0},
            {"qrem1nstsal", "US$Salary", "m1nstsal", "0.00", 0}, {"qrem1idno", "ID No", "m1idno", "", 0},
            {"qrem1oldnumber", "Old No", "m1oldnumber", "", 0}, {"qrem1grade", "Grade", "m1grade", "", 0},
            {"qrem1job", "Job", "m1job", "", 0},              {"qred3start", "Started", "d3start", "", 0},
            {"qred3worked", "Yrs Worked", "d3worked", "", 0}, {"qred3end", "End Date", "d3end", "", 0},
        };
        rep::Band& det = l->addBand(QStringLiteral("qredetail"), BandKind::Detail, 13);
        left = 0;
        double salaryLeft = 0, usdLeft = 0;
        for (const MasterCol& col : cols) {
            const QString name = QString::fromLatin1(col.name);
            if (!shown(name)) continue;
            t.add(Element::label(QStringLiteral("qrecap") + name.mid(3), left, 13, QString::fromLatin1(col.caption), step - 2));
            det.add(*col.mask ? Element::number(name, left, 0, QString::fromLatin1(col.field), QString::fromLatin1(col.mask), step - 2)
                              : Element::text(name, left, 0, QString::fromLatin1(col.field), step - 2));
            if (name == QLatin1String("qrem1salary")) salaryLeft = left;
            if (name == QLatin1String("qrem1nstsal")) usdLeft = left;
            left += step;
        }
        QStringList sums;
        QList<double> lefts;
        if (salary) {
            sums << QStringLiteral("m1salary");
            lefts << salaryLeft;
            if (r.twoCurrencies) {
                sums << QStringLiteral("m1nstsal");
                lefts << usdLeft;
            }
        }
        addPptBands(*l, QStringLiteral("qregroup"), sums, lefts, step - 2, false, true);
        // The summary's count of the spreadsheet.
        rep::Band& s = l->band(QStringLiteral("sb"));
        // left now stands one step behind the last column, so the count and its words cannot fall
        // on a total. The band sb they go into comes from addPptBands, which therefore has to be
        // called before.
        s.add(Element::count(QStringLiteral("qrecount"), left, 2, step - 2)).mask = QStringLiteral("##,##0");
        s.add(Element::label(QStringLiteral("qrlcount"), left + step, 2, QStringLiteral("Employees Printed"), step - 2));
        form->QuickRep2 = l;
    }
    return form;
}


// ---- the column-list options ----

// A column: its caption, the field it shows or a text worked out from the row, a display mask, a
// width (printed) and a second field printed under the first (the address lines).
struct ListCol {
    QString caption;
    QString field;
    // When this is set it supplies the value, and field and mask are not used for it. The field
    // then stays empty, which also keeps the column out of the sums.
    std::function<QVariant(const rep::RowSource&)> text;
    QString mask;
    double width = 60;
    QString under;
};

struct ListLayout {
    QString className, printTitle, sheetTitle;
    std::vector<ListCol> printed, sheet;
    // The order has to be that of the columns: listForm collects the positions while it walks the
    // columns and pairs them with this list by index. That is why Non-FDS names p5amt3 before
    // p5amt1.
    QStringList sums;          // fields summed in the pay-point footer and the summary
    bool grouped = true;           // by pay point; the ID list is one list in ID order
    // Grouped by another field (cost centre, grade): its code and description fields, the words of
    // its footer ("Employees Printed for").
    QString groupField, groupDesc, groupWords;
    QStringList sheetSums;     // the spreadsheet's summary only
    QString heading;           // a heading line of both layouts (the NEC register's company council)
    QStringList captions;      // more heading lines of the printed layout (period and ranges)
    QString currencyCaption;   // the currency the amounts are in, printed beside the heading
};

ListLayout listHead(const QString& className, const QString& printTitle, const QString& sheetTitle)
{
    ListLayout l;
    l.className = className;
    l.printTitle = printTitle;
    l.sheetTitle = sheetTitle;
    return l;
}

// Trims both ends, unlike masterTrimmed, because the result is compared with one-letter codes or
// shown and not used as a key.
QString masterField(const rep::RowSource& r, const char* name) { return r.value(QString::fromLatin1(name)).toString().trimmed(); }

QVariant sexWord(const rep::RowSource& r) { return masterField(r, "m1sex") == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"); }

QVariant maritalWord(const rep::RowSource& r)
{
    // Four codes have a word of their own; an empty field and any other code read as Single.
    const QString m = masterField(r, "p6mstat");
    if (m == QLatin1String("M")) return QStringLiteral("Married");
    if (m == QLatin1String("D")) return QStringLiteral("Divorced");
    if (m == QLatin1String("W")) return QStringLiteral("Widowed");
    if (m == QLatin1String("P")) return QStringLiteral("Separated");
    return QStringLiteral("Single");
}

QVariant citizenship(const rep::RowSource& r)
{
    // The codes tested below have their own country; an empty flag and any other one print
    // Zimbabwe.
    const QString f = masterField(r, "p6flag1");
    if (f == QLatin1String("Z")) return QStringLiteral("Zambia");
    if (f == QLatin1String("S")) return QStringLiteral("South Africa");
    if (f == QLatin1String("M")) return QStringLiteral("Mozambique");
    if (f == QLatin1String("L")) return QStringLiteral("Malawi");
    if (f == QLatin1String("U")) return QStringLiteral("UK");
    if (f == QLatin1String("B")) return QStringLiteral("Botswana");
    return QStringLiteral("Zimbabwe");
}

// A column that shows a field of the rows as it stands. The width matters in the printed layout
// only, since listForm gives the columns of a spreadsheet a fixed one.
ListCol masterCol(const char* caption, const char* f, double width = 60, const char* mask = "")
{
    ListCol c;
    c.caption = QString::fromLatin1(caption);
    c.field = QString::fromLatin1(f);
    c.width = width;
    c.mask = QString::fromLatin1(mask);
    return c;
}

// A column whose value is worked out from the row at the moment it prints. It has no field and so
// cannot be summed; a figure that needs a total has to be a column of the statement, as m2total
// is. The function runs after masterListLayout has returned, so it must not hold references to
// locals there.
ListCol calc(const char* caption, std::function<QVariant(const rep::RowSource&)> text, double width = 60)
{
    ListCol c;
    c.caption = QString::fromLatin1(caption);
    c.text = std::move(text);
    c.width = width;
    return c;
}

// Describes the columns, titles and totals of one option for both layouts; listForm turns the
// description into bands. Captions and some of the columns depend on the company in ctx(). An
// option without a case gets a description without columns. The field names used here must be
// those that the option's row reader delivers.
ListLayout masterListLayout(int option, const MasterFileRequest& r)
{
    const Context& c = ctx();
    ListLayout l;
    const ListCol ppt = masterCol("Pay Point", "p5ppt"), desc = masterCol("Desc", "p1desc");
    switch (option) {
    case 1: {
        l = listHead(QStringLiteral("Tqvqpname"), QStringLiteral("Name and Address List"), QStringLiteral("Name and Address List"));
        ListCol a1 = masterCol("Address 1", "p6addr1", 120), a3 = masterCol("Address 3", "p6addr3", 120);
        // The second and fourth address print under the first and third. The six columns take 559
        // units; two more of 120 with their gaps would make 807, more than the 736 that even a
        // landscape page has between its margins.
        a1.under = QStringLiteral("p6addr2");
        a3.under = QStringLiteral("p6addr4");
        l.printed = {masterCol("Number", "p5number", 45), masterCol("Employee Name", "p5name", 110), masterCol("Telephone", "p6phone", 70),
                     masterCol("Cell Phone", "p6cell", 70), a1, a3};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("Telephone", "p6phone"), masterCol("Cell", "p6cell"),
                   masterCol("Address 1", "p6addr1"), masterCol("Address 2", "p6addr2"), masterCol("Address 3", "p6addr3"), masterCol("Address 4", "p6addr4")};
        break;
    }
    case 2: {
        l = listHead(QStringLiteral("Tqvqpnumber"), QStringLiteral("Employee Numbers Report"), QStringLiteral("Employee Numbers Report"));
        // The field is m1necno in each country; just its caption changes.
        const QString nec = c.c2country == QLatin1String("Ken") || c.c2country == QLatin1String("Zam") ? QStringLiteral("PIN") : QStringLiteral("NEC");
        const QString nssa = c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption;
        // Z takes the column out of both layouts, any other value keeps it.
        const bool pension = c.c2autopension != QLatin1String("Z"), medaid = c.c2automedaid != QLatin1String("Z");
        ListCol nssaCol = masterCol("", "m1nssano", 65), necCol = masterCol("", "m1necno", 60);
        nssaCol.caption = nssa + QStringLiteral(" Number");
        necCol.caption = nec + QStringLiteral(" Number");
        l.printed = {masterCol("Employee Number", "p5number", 45), masterCol("Name", "p5name", 80), masterCol("First Name", "p5firstname", 60),
                     masterCol("ID Number", "m1idno", 65), masterCol("TIN Number", "m1tinno", 55), nssaCol, necCol};
        if (medaid) l.printed.push_back(masterCol("Medical Aid Number", "m1medaidno", 60));
        if (pension) l.printed.push_back(masterCol("Pension Number", "m1pensionno", 60));
        l.printed.push_back(masterCol("Cell Phone Number", "p6cell", 60));
        ListCol sheetNssa = masterCol("", "m1nssano"), sheetNec = masterCol("", "m1necno");
        sheetNssa.caption = nssa;
        sheetNec.caption = nec;
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("First Name", "p5firstname"), sheetNssa,
                   masterCol("ID Number", "m1idno"), sheetNec, masterCol("Cell Phone", "p6cell")};
        if (pension) l.sheet.push_back(masterCol("Pension", "m1pensionno"));
        if (medaid) l.sheet.push_back(masterCol("Medical Aid", "m1medaidno"));
        l.sheet.push_back(masterCol("Account Number", "m1acnt"));
        l.sheet.push_back(masterCol("TIN Number", "m1tinno"));
        break;
    }
    case 3: {
        l = listHead(QStringLiteral("Tqvqpbank"), QStringLiteral("Bank Details by Employee"), QStringLiteral("Employee Banking Details"));
        l.heading = QStringLiteral("Payment Method ") + r.pmethodText;
        const bool joint = r.jointAccounts, net = r.payGenerated;
        const bool mobile = r.pmethod == QLatin1String("E") || r.pmethod == QLatin1String("T") || r.pmethod == QLatin1String("M");
        const bool cells = r.cellAccounts;
        // The account text the run works out: his own or that of the employee paid through.
        const auto account = [cells](const rep::RowSource& x) {
            // This has to stay the same rule as the one for p.account in runMasterFileSelection,
            // which the choice of cash relies on. Otherwise the sheet could show another account
            // than the one that decided whether the employee prints.
            const QString through = masterField(x, "m1masterman");
            const bool mob = cells && (masterField(x, "m1pmethod") == QLatin1String("E") || masterField(x, "m1pmethod") == QLatin1String("Z"));
            if (!through.isEmpty() && through != QLatin1String("99999")) return QVariant(masterField(x, mob ? "mastercell" : "masteracnt"));
            return QVariant(masterField(x, mob ? "p6cell" : "m1acnt"));
        };
        const auto transferTo = [](const rep::RowSource& x) {
            const QString t = masterField(x, "m1masterman");
            return QVariant(t == QLatin1String("99999") ? QString() : t);
        };
        // Gives a column function for field f that stays empty unless the employee is paid through
        // somebody. It keeps the bare pointers f and what, so both must be string literals, which
        // exist as long as the program.
        const auto when = [](const char* f, const char* what) {
            return [f, what](const rep::RowSource& x) { return QVariant(masterField(x, "m1masterman").isEmpty() ? QString() : masterField(x, f) + QString::fromLatin1(what)); };
        };
        l.printed = {masterCol("Number", "m1number", 38), masterCol("Name", "p5name", 70), masterCol("First Name", "p5firstname", 50), masterCol("Payment Method", "m1pmethod", 25)};
        // The four bank and branch columns are left out for these payment methods, which also
        // makes the line narrower and can let the page stay upright.
        if (!mobile)
            for (const ListCol& c2 : {masterCol("Bank Number", "m1bank", 28), masterCol("Bank Name", "bankname", 60), masterCol("Branch Number", "m1branch", 30),
                                      masterCol("Branch Name", "branchname", 60)})
                l.printed.push_back(c2);
        l.printed.push_back(masterCol("Bank Account Number", "m1acnt", 65));
        if (net) l.printed.push_back(masterCol("Net Pay", "m3net", 50, "###,##0.00"));
        if (joint) {
            l.printed.push_back(calc("Transfer to Empl Number", transferTo, 35));
            ListCol payee = calc("Payee", [](const rep::RowSource& x) {
                return QVariant(masterField(x, "m1masterman").isEmpty() ? QString() : masterField(x, "m1payeename") + QLatin1Char(' ') + masterField(x, "m1payeefirst"));
            }, 80);
            l.printed.push_back(payee);
        }
        l.sheet = {masterCol("Pay Point", "p5ppt"), masterCol("Desc", "p1desc"), masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("First", "p5firstname"),
                   masterCol("Payment Method", "m1pmethod")};
        if (!mobile) {
            l.sheet.push_back(masterCol("Branch", "m1branch"));
            l.sheet.push_back(masterCol("Bank", "m1bank"));
        }
        l.sheet.push_back(joint ? calc("Acnt No", account) : masterCol("Acnt No", "m1acnt"));
        if (net) l.sheet.push_back(masterCol("Amount", "m3net", 60, "0.00"));
        if (joint) {
            l.sheet.push_back(calc("Transfer to", transferTo));
            l.sheet.push_back(calc("Acnt", when("m1masteracnt", "")));
            l.sheet.push_back(calc("Payee", when("m1payeename", "")));
        }
        // The US$ branch is the US$ branch field.
        for (const ListCol& c2 : {masterCol("US$ Pay Method", "m1nstpmethod"), masterCol("Bank", "m1nstbank"), masterCol("Branch", "m1nstbranch"), masterCol("Acnt No", "m1nstacnt")})
            l.sheet.push_back(c2);
        if (net) {
            l.sheet.push_back(masterCol("Amount", "m3nstnet", 60, "0.00"));
            l.sums = {QStringLiteral("m3net"), QStringLiteral("m3nstnet")};
        }
        break;
    }
    case 4: {
        const bool nonFds = r.selection == QLatin1String("Non-FDS");
        const bool etype = r.selection == QLatin1String("Employee Type");
        l = listHead(QStringLiteral("Tqvqpdate"), QStringLiteral("Employee Dates Report"), QStringLiteral("Employee Dates Report"));
        l.heading = r.selectioncaption;
        const QString id = c.idcaption.isEmpty() ? QStringLiteral("ID Number") : c.idcaption;
        ListCol printedId = masterCol("", "m1idno", 60), sheetId = masterCol("", "m1idno");
        printedId.caption = id;
        sheetId.caption = QStringLiteral("ID No");
        const QString typeText = r.etypeText;
        const auto typeOrGrade = [etype, typeText](const rep::RowSource& x) { return QVariant(etype ? typeText : masterField(x, "m1grade")); };
        // The last date worked when it differs from the last pay date.
        const auto lastWorked = [](const rep::RowSource& x) {
            const QString worked = masterField(x, "d3lastworked"), end = masterField(x, "d3end");
            return QVariant(!worked.isEmpty() && worked != end ? worked : masterField(x, "m1lastpd"));
        };
        // With lastPaid the column is m1lastpd itself. Otherwise it is the date last worked, and
        // m1lastpd steps in when that date is empty or the same as d3end, which has its own column
        // already.
        const auto lastColumn = [&](bool printed) {
            if (r.lastPaid) return masterCol("Paid", "m1lastpd", printed ? 48 : 60);
            return calc(printed ? "Date Worked" : "Last Paid Date", lastWorked, printed ? 48 : 60);
        };
        // These columns show what the pass stored: p5amt3 the periods and p5amt1 the credits of
        // selectionTest. An employee who started in March has 10 and 750 here.
        if (nonFds) {
            l.printed = {masterCol("Employee Number", "p5number", 40), masterCol("Surname", "m1name", 70), masterCol("First Name", "m1first", 55),
                         masterCol("Start Date", "d3start", 48), masterCol("Termination Date", "d3end", 48), masterCol("Date of Birth", "d3birth", 48),
                         masterCol("Age", "d3age", 22), masterCol("Periods", "p5amt3", 30, "#,##0"), masterCol("Credits", "p5amt1", 40, "#,##0"),
                         masterCol("Medical Credits", "p5amt2", 50, "##,###,##0.##"), masterCol("Tin Number", "m1tinno", 55), printedId};
            l.sums = {QStringLiteral("p5amt3"), QStringLiteral("p5amt1"), QStringLiteral("p5amt2")};
        } else {
            l.printed = {masterCol("Employee Number", "p5number", 40), masterCol("Surname", "m1name", 65), masterCol("First Name", "m1first", 50),
                         calc("Other Job", [](const rep::RowSource& x) { return QVariant(masterField(x, "m1otherjob") == QLatin1String("Y") ? "Yes" : " No"); }, 28),
                         calc("Absent", [](const rep::RowSource& x) { return QVariant(masterField(x, "m1absent") == QLatin1String("Y") ? "Yes" : "No "); }, 28),
                         masterCol("Start Date", "d3start", 48), masterCol("Years Worked", "d3worked", 28), masterCol("Date of Birth", "d3birth", 48),
                         masterCol("Age", "d3age", 22), calc(etype ? "Type" : "Grade", typeOrGrade, 40), printedId, masterCol("Last Pay Date", "d3end", 48),
                         lastColumn(true)};
        }
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "m1name"), masterCol("FirstName", "m1first"),
                   calc("Otherjob", [](const rep::RowSource& x) { return QVariant(masterField(x, "m1otherjob") == QLatin1String("Y") ? "Yes" : " No"); }),
                   masterCol("Start", "d3start"), masterCol("Worked", "d3worked"),
                   calc("Absent", [](const rep::RowSource& x) { return QVariant(masterField(x, "m1absent") == QLatin1String("Y") ? "Yes" : "No "); }),
                   masterCol("DOBirth", "d3birth"), masterCol("Age", "d3age"), calc(etype ? "Employee Type" : "Grade", typeOrGrade), sheetId,
                   masterCol("End Date", "d3end"), masterCol("Start Contract", "d3contract"), lastColumn(false)};
        break;
    }
    case 26: {
        // The anniversary of each start date in the viewed year (29 February on the 28th in a year
        // without one), the leave due and the age and years worked this run worked out.
        l = listHead(QStringLiteral("Tqvqpdate"), QStringLiteral("Anniversary Dates"), QStringLiteral("Anniversary Dates"));
        l.heading = r.month >= 1 && r.month <= 12 ? QLocale::c().monthName(r.month) + QStringLiteral(" only") : QStringLiteral("All Months");
        // A request without a viewed year takes the year of the pay date, so that an anniversary
        // can be formed at all.
        const int year = r.viewyear > 0 ? r.viewyear : r.paydate.year();
        const auto anniversary = [year](const rep::RowSource& x) {
            const QDate start = QDate::fromString(masterField(x, "d3start"), QStringLiteral("dd/MM/yyyy"));
            if (!start.isValid()) return QVariant(QString());
            QDate on(year, start.month(), start.day());
            if (!on.isValid()) on = QDate(year, start.month(), 1).addMonths(1).addDays(-1);
            return QVariant(on.toString(QStringLiteral("dd/MM/yyyy")));
        };
        const QString id = c.idcaption.isEmpty() ? QStringLiteral("ID Number") : c.idcaption;
        ListCol printedId = masterCol("", "m1idno", 65);
        printedId.caption = id;
        l.printed = {masterCol("Employee Number", "p5number", 40), masterCol("Surname", "m1name", 70), masterCol("First Name", "m1first", 55),
                     masterCol("Start Date", "d3start", 48), calc("Anniversary", anniversary, 48), masterCol("Years Worked", "d3worked", 30),
                     masterCol("Leave Due", "p5amt1", 40, "###,##0.00"), masterCol("Date of Birth", "d3birth", 48), masterCol("Age", "d3age", 22),
                     masterCol("Grade", "m1grade", 35), printedId};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "m1name"), masterCol("FirstName", "m1first"), masterCol("Start", "d3start"),
                   calc("Anniversary ", anniversary), masterCol("Worked", "d3worked"), masterCol("Leave Due", "p5amt1", 60, "0.00"), masterCol("DOBirth", "d3birth"),
                   masterCol("Age", "d3age"), masterCol("Grade", "m1grade"), masterCol("ID No", "m1idno")};
        break;
    }
    case 7: {
        l = listHead(QStringLiteral("Tqvqsnecreg"), QStringLiteral("NEC Register"), QStringLiteral("NEC Register"));
        // The employee's council when it is not the company's.
        const QString companyNec = c.c2nec.trimmed();
        // An empty cell means that the employee has the company's council or that none is entered
        // for him. The company's code is copied into the function, because it runs later, while
        // the pages print.
        const auto necIfDiff = [companyNec](const rep::RowSource& x) {
            const QString nec = masterField(x, "m1nec");
            return QVariant(nec == companyNec ? QString() : nec);
        };
        l.printed = {calc("NEC", necIfDiff, 30), masterCol("Number", "p5number", 45), masterCol("Name", "p5fullname", 110), masterCol("Cost Centre", "m1cost", 45),
                     masterCol("ID Number", "m1idno", 70), masterCol("N.E.C. Number", "m1necno", 65), masterCol("Start Date", "d3start", 50),
                     masterCol("Date of Birth", "d3birth", 50)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("Firstname", "m1first"), masterCol("NEC No", "m1necno"),
                   masterCol("ID Number", "m1idno"), masterCol("DO Birth", "d3birth"), masterCol("Start Date", "d3start"), calc("NEC if Diff", necIfDiff)};
        l.heading = QStringLiteral("Company NEC Code ") + c.c2nec;
        break;
    }
    case 8: {
        // The heading names the order of the order box (the screen sets it to the order the rows
        // are read in); without one, the order the rows are read in.
        const bool surname = r.orderText.isEmpty() ? !r.firstNameOrder : r.orderText == QLatin1String("Surname");
        const QString heading = surname ? QStringLiteral("Masterfile Report in Surname Order") : QStringLiteral("Masterfile Report in First Name Order");
        l = listHead(QStringLiteral("Tqvqalfa"), heading, heading);
        // The rows come in name order. A pay-point group would start anew each time the pay point
        // changes from one name to the next.
        l.grouped = false;
        const bool salary = r.salary == QLatin1String("Salary"), rate = r.salary == QLatin1String("Rate");
        const QString unit = c.timeunit.isEmpty() ? QStringLiteral("Days") : c.timeunit;
        ListCol days = masterCol("", "m1days", 35, "##0.00"), sheetDays = masterCol("Days", "m1days", 60, "0.00");
        days.caption = unit;
        l.printed = {masterCol("Pay Point", "m1ppt", 28), masterCol("No", "m1number", 35), masterCol("First Name", "m1first", 60), masterCol("Surname", "m1name", 80), days};
        l.sheet = {masterCol("Pay Point", "m1ppt"), masterCol("Number", "m1number"), masterCol("First Name", "m1first"), masterCol("Name", "m1name"), sheetDays};
        if (salary) {
            l.printed.push_back(masterCol("Salary", "m1salary", 55, "##,###,###,##0.00"));
            l.sheet.push_back(masterCol("Salary", "m1salary", 60, "0.00"));
            l.sums = {QStringLiteral("m1salary")};
        } else if (rate) {
            l.printed.push_back(masterCol("Rate", "m1rate", 50, "##,###,###,##0.00"));
            l.sheet.push_back(masterCol("Rate", "m1rate", 60, "0.00"));
        }
        for (const ListCol& c2 : {masterCol("Id Number", "m1idno", 65), masterCol("Grade", "m1grade", 35), masterCol("Job Title", "m1job", 80),
                                  masterCol("Years Worked", "d3worked", 30), masterCol("Start Date", "d3start", 48), masterCol("End Date", "d3end", 48)})
            l.printed.push_back(c2);
        for (const ListCol& c2 : {masterCol("ID No", "m1idno"), masterCol("Grade", "m1grade"), masterCol("Job", "m1job"), masterCol("Started", "d3start"),
                                  masterCol("Yrs Worked", "d3worked"), masterCol("End Date", "d3end")})
            l.sheet.push_back(c2);
        break;
    }
    case 30:
        // The basic master file spreadsheet (the printed forms are option 6's).
        l = listHead(QStringLiteral("Tqvqpmaster"), QStringLiteral("Basic Masterfile Report"), QStringLiteral("Basic Masterfile Report"));
        l.grouped = false;
        l.sheet = {masterCol("Pay Point", "m1ppt"),     masterCol("Cost Centre", "m1cost"), masterCol("Employee Number", "m1number"), masterCol("First Name", "m1first"),
                   masterCol("Last Name", "m1name"),    masterCol("ID Number", "m1idno"),   masterCol("TIN Number", "m1tinno"),      masterCol("Date of Birth", "d3birth"),
                   masterCol("Start Date", "d3start"),  masterCol("Grade", "m1grade"),      masterCol("Salary", "m1salary", 60, "0.00"), masterCol("Gender", "m1sex"),
                   masterCol("Bank Number", "m1bank"),  masterCol("Branch Number", "m1branch"), masterCol("Account Number", "m1acnt"), masterCol("Cell Number", "p6cell")};
        // Only the spreadsheet of option 30 comes through here, but listForm builds both layouts
        // of a form, so the printed one gets the same columns.
        l.printed = l.sheet;
        break;
    case 9: {
        l = listHead(QStringLiteral("Tqvqpminwage"), QStringLiteral("Standard Wages by Employee"), QStringLiteral("Standard Wages by Employee"));
        // Salaried companies show the salary, wage companies the rate.
        const char* pay = c.c2sw.trimmed() == QLatin1String("W") ? "m1rate" : "m1salary";
        // Gives a column function for a Y/N field; anything but Y shows No. It keeps the pointer
        // f, so the name must be a string literal.
        const auto yesNo = [](const char* f) {
            return [f](const rep::RowSource& x) { return QVariant(masterField(x, f) == QLatin1String("Y") ? "Yes" : "No"); };
        };
        const QString id = c.idcaption.isEmpty() ? QStringLiteral("ID Number") : c.idcaption;
        ListCol printedId = masterCol("", "m1idno", 65), sheetId = masterCol("", "m1idno");
        printedId.caption = sheetId.caption = id;
        l.printed = {masterCol("Number", "p5number", 40), masterCol("Name", "p5name", 75), masterCol("Sex", "m1sex", 20), masterCol("Grade", "m1grade", 35),
                     calc("Min Flag", yesNo("m1minwage"), 30), printedId, masterCol("Min Wage", pay, 50, "##,###,##0.00"),
                     calc("House Allow", yesNo("m1housing"), 30), calc("Transport", yesNo("m1transport"), 30), masterCol("Date of Birth", "d3birth", 48),
                     masterCol("Age", "d3age", 22), masterCol("Start Date", "d3start", 48), masterCol("Years Worked", "d3worked", 28), masterCol("End Date", "d3end", 48)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("Sex", "m1sex"), masterCol("Grade", "m1grade"), sheetId,
                   masterCol("Min Wage", pay, 60, "0.00"), calc("Min Flag", yesNo("m1minwage")), calc("Housing", yesNo("m1housing")),
                   calc("Transport", yesNo("m1transport")), masterCol("BirthDate", "d3birth"), masterCol("Age", "d3age"), masterCol("Start Date", "d3start"),
                   masterCol("Yrs Worked", "d3worked"), masterCol("End Date", "d3end")};
        break;
    }
    case 12:
    case 24: {
        const bool uniforms = option == 24;
        l = listHead(uniforms ? QStringLiteral("Tqvqunicost") : QStringLiteral("Tqvqpcostmaster"),
                     uniforms ? QStringLiteral("Uniform Sizes by Cost Centre") : QStringLiteral("Masterfile Report by Cost Centre"),
                     uniforms ? QStringLiteral("Uniforms by Cost Centre") : QStringLiteral("Masterfile by Cost Centre"));
        l.groupField = QStringLiteral("m1cost");
        l.groupDesc = QStringLiteral("c1desc");
        l.groupWords = QStringLiteral("Employees Printed for");
        l.heading = r.optioncaption;
        const ListCol cost = masterCol("Cost Centre", "m1cost"), costDesc = masterCol("Desc", "c1desc");
        if (uniforms) {
            // Has to come before the loop, which takes its captions from uniformTitle.
            h187settitles();
            const char* const fields[] = {"u1shoes", "u1overalls", "u1hat", "u1shirt", "u1boots", "u1gloves", "u1coat"};
            l.printed = {masterCol("Number", "m1number", 38), masterCol("Name", "m1name", 80), masterCol("First Name", "m1first", 60), masterCol("Job", "m1job", 80)};
            l.sheet = {cost, costDesc, masterCol("Number", "m1number"), masterCol("Name", "m1name"), masterCol("FirstName", "m1first"), masterCol("Job", "m1job")};
            for (int i = 0; i < 7; ++i) {
                ListCol u = masterCol("", fields[i], 35);
                // The titles count from 1 and the array from 0: u1shoes gets title 1 and u1coat
                // title 7. The array must keep the order of the titles, or sizes print under the
                // wrong heading.
                u.caption = uniformTitle(i + 1);
                l.printed.push_back(u);
                u.width = 60;
                l.sheet.push_back(u);
            }
            break;
        }
        const bool salary = r.salary == QLatin1String("Salary"), rate = r.salary == QLatin1String("Rate");
        const QString unit = c.timeunit.isEmpty() ? QStringLiteral("Days") : c.timeunit;
        ListCol days = masterCol("", "m1days", 35, "##0.00"), sheetDays = masterCol("", "m1days", 60, "0.00");
        days.caption = unit;
        sheetDays.caption = QStringLiteral("Normal ") + unit;
        l.printed = {masterCol("Number", "m1number", 38), masterCol("Name", "m1name", 75), masterCol("First Name", "m1first", 55), masterCol("Absent", "m1absent", 25), days};
        l.sheet = {cost, costDesc, masterCol("Number", "m1number"), masterCol("Name", "m1name"), masterCol("FirstName", "m1first"), masterCol("Absent", "m1absent"), sheetDays};
        if (salary) {
            l.printed.push_back(masterCol("Salary", "m1salary", 55, "##,###,###,##0.00"));
            l.sheet.push_back(masterCol("Salary", "m1salary", 60, "##0.00"));
            l.sums = {QStringLiteral("m1salary")};
        } else if (rate) {
            l.printed.push_back(masterCol("Rate", "m1rate", 50, "##,###,###,##0.00"));
            l.sheet.push_back(masterCol("Salary", "m1rate", 60, "##0.0000"));
        }
        for (const ListCol& c2 : {masterCol("Id Number", "m1idno", 65), masterCol("Grade", "m1grade", 35), masterCol("Job Title", "m1job", 75),
                                  masterCol("Years Worked", "d3worked", 28), masterCol("Start Date", "d3start", 48)})
            l.printed.push_back(c2);
        for (const ListCol& c2 : {masterCol("ID No", "m1idno"), masterCol("Grade", "m1grade"), masterCol("Job", "m1job"), masterCol("Yrs Worked", "d3worked"),
                                  masterCol("Age", "d3age"), masterCol("Start Date", "d3start"), masterCol("End Date", "d3end")})
            l.sheet.push_back(c2);
        break;
    }
    case 15: {
        l = listHead(QStringLiteral("Tqvqpgrademaster"), QStringLiteral("Masterfile Report by Grade"), QStringLiteral("Masterfile Report by Grade"));
        l.groupField = QStringLiteral("m1grade");
        l.groupDesc = QStringLiteral("g1desc");
        l.groupWords = QStringLiteral("Employees Printed for Grade");
        l.heading = r.optioncaption;
        const auto skill = [](const rep::RowSource& x) {
            const QString k = masterField(x, "m1skilled");
            if (k == QLatin1String("U")) return QVariant(QStringLiteral("Unskilled"));
            if (k == QLatin1String("T")) return QVariant(QStringLiteral("Tech Skilled"));
            if (k == QLatin1String("E")) return QVariant(QStringLiteral("Semi Skilled"));
            return QVariant(QStringLiteral("Skilled"));
        };
        const bool salary = r.salary == QLatin1String("Salary"), rate = r.salary == QLatin1String("Rate");
        const QString unit = c.timeunit.isEmpty() ? QStringLiteral("Days") : c.timeunit;
        ListCol days = masterCol("", "m1days", 35, "##0.00");
        days.caption = unit;
        l.printed = {masterCol("Number", "m1number", 38), masterCol("Name", "m1name", 70), masterCol("First Name", "m1first", 50), masterCol("Pay Point", "m1ppt", 25),
                     masterCol("", "mp1desc", 55), masterCol("Absent", "m1absent", 25), calc("Skill Level", skill, 45), days};
        if (salary) {
            l.printed.push_back(masterCol("Salary", "m1salary", 55, "##,###,###,##0.00"));
            l.sums = {QStringLiteral("m1salary")};
        } else if (rate) {
            l.printed.push_back(masterCol("Rate", "m1rate", 50, "##,###,###,##0.00"));
        }
        for (const ListCol& c2 : {masterCol("Id Number", "m1idno", 65), masterCol("Cost Centre", "m1cost", 35), masterCol("Job Title", "m1job", 70),
                                  masterCol("Years Worked", "d3worked", 28), masterCol("Start Date", "d3start", 48)})
            l.printed.push_back(c2);
        l.sheet = {masterCol("Grade", "m1grade"), masterCol("Desc", "g1desc"), masterCol("Pay Point", "m1ppt"), masterCol("Desc", "mp1desc"), masterCol("Number", "m1number"),
                   masterCol("Name", "m1name"), masterCol("First Name", "m1first"), masterCol("Absent", "m1absent"), masterCol("Salary", "m1salary", 60, "0.00"),
                   masterCol("Rate", "m1rate", 60, "0.00"), masterCol("Hours", "m1days", 60, "0.00"), calc("Skill ", skill), masterCol("Id Number", "m1idno"),
                   masterCol("Cost ", "m1cost"), masterCol("Job Title", "m1job"), masterCol("Start Date", "d3start"), masterCol("Yrs Worked", "d3worked")};
        break;
    }
    case 14: {
        l = listHead(QStringLiteral("Tqvqsnssareg"), QStringLiteral("NSSA Register"), QStringLiteral("NSSA Register"));
        l.printed = {masterCol("Number", "p5number", 40), masterCol("Name", "p5name", 70), masterCol("First Name", "m1first", 55), masterCol("NSSA Number", "m1nssano", 60),
                     masterCol("ID Number", "m1idno", 65), masterCol("Date of Birth", "d3birth", 48), calc("Gender", sexWord, 35),
                     masterCol("Spouse's Name", "p6spouse", 70), masterCol("Start Date", "d3start", 48), masterCol("End Date", "d3end", 48),
                     masterCol("Status", "p6mstat", 30)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("Firstname", "m1first"), masterCol("NSSA No", "m1nssano"),
                   masterCol("ID Number", "m1idno"), masterCol("DO Birth", "d3birth"), calc("Gender", sexWord), masterCol("Spouse's Name", "p6spouse"),
                   masterCol("Start Date", "d3start"), masterCol("Marital Status", "p6mstat"), masterCol("End Date", "d3end")};
        break;
    }
    case 16: {
        l = listHead(QStringLiteral("Tqvqpidnumber"), QStringLiteral("Employee by ID Number "), QStringLiteral("Employee by ID Number "));
        l.grouped = false;
        const auto duplicate = [](const rep::RowSource& x) {
            // The number says which of the employees with this ID the row is. The first one shows
            // nothing, the second 2, the third 3, so a figure in this column points to an ID used
            // more than once.
            const int seq = x.value(QStringLiteral("i2seq")).toInt();
            return QVariant(seq > 1 ? QString::number(seq) : QString());
        };
        l.printed = {calc("Duplicate", duplicate, 35), masterCol("ID Number", "i2idno", 70), masterCol("Number", "m1number", 40), masterCol("Surname", "m1name", 70),
                     masterCol("First Name", "m1first", 55), masterCol("Pay Point", "m1ppt", 25), masterCol("", "p1desc", 70),
                     calc("Current", [](const rep::RowSource& x) { return QVariant(masterField(x, "i2current") == QLatin1String("Y") ? "Yes" : "No"); }, 30),
                     masterCol("Cost Centre", "m1cost", 40), masterCol("", "c1desc", 70), masterCol("Grade", "m1grade", 35), masterCol("End Date", "d3end", 48)};
        // The ID written after a "." so that a spreadsheet keeps it as text.
        l.sheet = {masterCol("Pay Point", "m1ppt"), masterCol("Desc", "p1desc"), masterCol("Number", "m1number"), masterCol("First", "m1first"), masterCol("Name", "m1name"),
                   calc("ID No", [](const rep::RowSource& x) { return QVariant(QStringLiteral(".") + masterField(x, "i2idno")); }), calc("Duplicate", duplicate),
                   masterCol("Grade", "m1grade"), masterCol("End Date", "d3end")};
        break;
    }
    case 23: {
        l = listHead(QStringLiteral("Tqvqpacno"), QStringLiteral("Employee by Bank Account Number "), QStringLiteral("Employee by Bank Account Number "));
        l.heading = QStringLiteral("Pay Method ") + r.pmethodText + QStringLiteral(" & US$ Pay Method ") + r.usdpmethodText;
        const auto which = [](const char* local) {
            return [local](const rep::RowSource& x) { return QVariant(masterField(x, "m1whichacnt") == QLatin1String("Y") ? QStringLiteral("US$") : QString::fromLatin1(local)); };
        };
        // The pay point is the work row's.
        l.printed = {calc("Acnt", which("ZWG"), 25), masterCol("Pay Point", "p5ppt", 25), masterCol("Employee Number", "p5number", 38),
                     masterCol("Surname", "p5fullname", 80), masterCol("Bank", "m1bank", 22), masterCol("", "bankname", 55), masterCol("Branch", "m1branch", 28),
                     masterCol("Account", "m1acnt", 60), masterCol("Payment Method", "m1pmethod", 25)};
        if (r.printNet) l.printed.push_back(masterCol("ZWG Net", "m3net", 45, "##,###.##"));
        for (const ListCol& c2 : {masterCol("Bank", "m1nstbank", 22), masterCol("", "usdbankname", 55), masterCol("Branch", "m1nstbranch", 28),
                                  masterCol("Acnt No", "m1nstacnt", 60), masterCol("Payment Method", "m1nstpmethod", 25)})
            l.printed.push_back(c2);
        if (r.printNet) l.printed.push_back(masterCol("US$ Net", "m3nstnet", 45, "##,###.##"));
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5fullname"), calc("Which Acnt", which("ZWL")), masterCol("RTGS Bank", "m1bank"),
                   masterCol("Bank Name", "bankname"), masterCol("RTGS Branch", "m1branch"), masterCol("Acnt No", "m1acnt"), masterCol("ZWG Pay Method", "m1pmethod")};
        if (r.printNet) l.sheet.push_back(masterCol("ZWG Net", "m3net", 60, "0.00"));
        for (const ListCol& c2 : {masterCol("US$ Bank", "m1nstbank"), masterCol("US$ Bank Name", "usdbankname"), masterCol("US$ Branch", "m1nstbranch"),
                                  masterCol("US$ Br Name", "usdbranchname")})
            l.sheet.push_back(c2);
        if (r.printNet) l.sheet.push_back(masterCol("US$ Net", "m3nstnet", 60, "0.00"));
        for (const ListCol& c2 : {masterCol("US$ Acnt No", "m1nstacnt"), masterCol("US$ Pay Method", "m1nstpmethod"), masterCol("Name", "m1name")}) l.sheet.push_back(c2);
        if (r.printNet) l.sums = {QStringLiteral("m3net"), QStringLiteral("m3nstnet")};
        break;
    }
    case 29: {
        l = listHead(QStringLiteral("Tqvqpidnumber"), QStringLiteral("Employee by TIN Number"), QStringLiteral("Employee by Tin Number "));
        // grouped stays true here, unlike the ID list. That works because numberListRows orders
        // this list by pay point and fills p5ppt, the field of the pay-point groups.
        l.heading = r.optioncaption;
        l.printed = {masterCol("Tin Number", "m1tinno", 60), masterCol("Employee Number", "m1number", 40), masterCol("Surname", "m1name", 70),
                     masterCol("First Name", "m1first", 55), masterCol("Pay Point", "m1ppt", 25), masterCol("", "p1desc", 70),
                     calc("Current", [](const rep::RowSource& x) { return QVariant(masterField(x, "m1herenow") == QLatin1String("Y") ? "Yes" : "No"); }, 30),
                     masterCol("Cost Centre", "m1cost", 40), masterCol("", "c1desc", 70), masterCol("Grade", "m1grade", 35), masterCol("End Date", "d3end", 48)};
        l.sheet = {masterCol("Pay Point", "m1ppt"), masterCol("Desc", "p1desc"), masterCol("Number", "m1number"), masterCol("First", "m1first"), masterCol("Name", "m1name"),
                   masterCol("Tin No", "m1tinno"), masterCol("Grade", "m1grade"), masterCol("End Date", "d3end")};
        break;
    }
    case 17:
        l = listHead(QStringLiteral("Tqvqpuniform"), QStringLiteral("Employee Uniform List"), QStringLiteral("Employee Uniform List"));
        l.printed = {masterCol("Employee Number", "m1number", 45), masterCol("Name", "m1name", 90), masterCol("Id Number", "m1idno", 70), masterCol("Grade", "m1grade", 40),
                     masterCol("Shoes", "u1shoes", 35), masterCol("Overalls", "u1overalls", 35), masterCol("Hats", "u1hat", 35), masterCol("Shirt", "u1shirt", 35),
                     masterCol("Boots", "u1boots", 35), masterCol("Gloves", "u1gloves", 35)};
        // The Salary column has a caption and no value; it holds the place of the columns after
        // it.
        l.sheet = {ppt, desc, masterCol("Number", "m1number"), masterCol("Name", "m1name"), masterCol("First Name", "m1first"), calc("Salary", [](const rep::RowSource&) { return QVariant(); }),
                   masterCol("ID No", "m1idno"), masterCol("Grade", "m1grade"), masterCol("Job", "m1job"), masterCol("Started", "d3start"), masterCol("Yrs Worked", "d3worked"),
                   masterCol("Shoes", "u1shoes"), masterCol("Overalls", "u1overalls"), masterCol("Hat", "u1hat"), masterCol("Shirt", "u1shirt"), masterCol("Boots", "u1boots"),
                   masterCol("Gloves", "u1gloves")};
        break;
    case 18:
        l = listHead(QStringLiteral("Tqvqppersonalnos"), QStringLiteral("Personal Numbers Report"), QStringLiteral("Personal Numbers Report"));
        l.printed = {masterCol("Number", "p5number", 45), masterCol("Employee Name", "p5name", 80), masterCol("First Name", "p5firstname", 60),
                     masterCol("ID Number", "m1idno", 65),
                     calc("Resident", [](const rep::RowSource& x) { return QVariant(masterField(x, "p6visatype") == QLatin1String("N") ? "No" : "Yes"); }, 40),
                     calc("Citizenship", citizenship, 60), masterCol("Cell Number", "p6cell", 60), masterCol("Drivers Licence", "p6licence", 55),
                     masterCol("Phone Number", "p6phone", 60), masterCol("Passport Number", "p6passport", 60)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("First Name", "p5firstname"), masterCol("ID Number", "m1idno"),
                   calc("Resident", [](const rep::RowSource& x) { return QVariant(masterField(x, "p6visatype") == QLatin1String("Y") ? "Yes" : "No"); }),
                   calc("Citizenship", citizenship), masterCol("Passport", "p6passport"), masterCol("Drivers", "p6licence"), masterCol("Phone", "p6phone"),
                   masterCol("Cell", "p6cell")};
        break;
    case 19: {
        l = listHead(QStringLiteral("Tqvqpjustdate"), QStringLiteral("Personal Dates"), QStringLiteral("Personal Dates"));
        const auto absent = [](const rep::RowSource& x) { return QVariant(masterField(x, "m1absent") == QLatin1String("Y") ? "Yes" : "No "); };
        l.printed = {masterCol("Employee Number", "p5number", 45), masterCol("Surname", "p5name", 70),     masterCol("First Name", "m1first", 55),
                     masterCol("Start Date", "d3start", 48),       masterCol("Years Worked", "d3worked", 30), masterCol("Date of Birth", "d3birth", 48),
                     masterCol("Age", "d3age", 25),                masterCol("Start of Contract", "d3contract", 48), masterCol("Termination Date", "d3end", 48),
                     calc("Absent", absent, 30),             masterCol("Pension Start", "d3startpension", 48), masterCol("Pension Service", "d3servicedate", 48)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("FirstName", "m1first"), masterCol("Start", "d3start"),
                   masterCol("Worked", "d3worked"), masterCol("DOBirth", "d3birth"), masterCol("Age", "d3age"), masterCol("Contract", "d3contract"),
                   masterCol("End Date", "d3end"), masterCol("Pension", "d3startpension"), masterCol("Pen Service", "d3servicedate"), calc("Absent", absent),
                   masterCol("ID No", "m1idno")};
        break;
    }
    case 20:
        l = listHead(QStringLiteral("Tqvqpmscheme"), QStringLiteral("Employee Medical Schemes Report"), QStringLiteral("Employee Medical Schemes"));
        l.printed = {masterCol("Employee Number", "m1number", 45), masterCol("Name", "m1name", 80), masterCol("First name", "m1first", 60),
                     masterCol("Medical Aid Number", "m1medaidno", 65), masterCol("Id Number", "m1idno", 65), masterCol("Grade", "m1grade", 35),
                     masterCol("Medical Aid", "m1medaid", 30), masterCol("", "m4name", 90), masterCol("Medical Scheme", "m1mscheme", 30), masterCol("", "m6desc", 90)};
        l.sheet = {ppt, desc, masterCol("Number", "m1number"), masterCol("Name", "m1name"), masterCol("First Name", "m1first"), masterCol("M/Aid No", "m1medaidno"),
                   masterCol("ID No", "m1idno"), masterCol("Grade", "m1grade"), masterCol("M/Aid", "m1medaid"), masterCol("Name", "m4name"), masterCol("Scheme", "m1mscheme"),
                   masterCol("Name", "m6desc")};
        break;
    case 21:
        l = listHead(QStringLiteral("Tqvqpcontract"), QStringLiteral("Employee Contract Dates Report"), QStringLiteral("Contract Dates "));
        l.printed = {masterCol("Employee Number", "p5number", 45), masterCol("Surname", "p5name", 90), masterCol("First Name", "m1first", 70),
                     masterCol("ID Number", "m1idno", 70), masterCol("Grade", "m1grade", 40), masterCol("Start Contract", "d3contract", 55), masterCol("End Date", "d3end", 55)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("FirstName", "m1first"), masterCol("Start Contract", "d3contract"),
                   masterCol("End Date", "d3end"), masterCol("Worked", "d3worked"), masterCol("DOBirth", "d3birth"), masterCol("Age", "d3age"), masterCol("Grade", "m1grade"),
                   masterCol("ID No", "m1idno")};
        break;
    case 22:
        l = listHead(QStringLiteral("Tqvqpgender"), QStringLiteral("Gender (Sex) Report"), QStringLiteral("Gender Report"));
        l.sums = {QStringLiteral("m1salary")};
        l.printed = {masterCol("Employee Number", "p5number", 45), masterCol("Name", "p5name", 90), masterCol("First Name", "p5firstname", 70),
                     calc("Sex", sexWord, 40), masterCol("Salary", "m1salary", 60, "###,###,##0"), calc("Marital Status", maritalWord, 60),
                     masterCol("Number of Children", "p6kids", 40)};
        // Each caption over its values: "Desc" heads the pay point's description.
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("First", "p5firstname"), calc("Sex", sexWord),
                   masterCol("Salary", "m1salary", 60, "0.00"), calc("Marital", maritalWord)};
        break;
    case 27: {
        // Every staff member on medical aid; " All Medical Aids" and no pay-point header in the
        // spreadsheet, whatever another screen left.
        l = listHead(QStringLiteral("Tqvqpmedaid"), QStringLiteral("Staff on Medical Aid"), QStringLiteral("Staff on Medical Aid"));
        l.heading = QStringLiteral(" All Medical Aids");
        {
            // The standing contributions are the current period's: its captions and the ranges.
            Context& cx = ctx();
            const int heldFrom = cx.fromperiod, heldTo = cx.toperiod;
            const QString heldFromPpt = cx.fromppt, heldToPpt = cx.toppt;
            // The caption routines take the period and the ranges from the context, so the
            // report's own are put there for the two calls. In period 7 both ends are 7 and the
            // captions speak of that period alone. When the request has no pay-point range, the
            // one of the context stays.
            cx.fromperiod = cx.toperiod = cx.c2period;
            if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
                cx.fromppt = r.fromppt;
                cx.toppt = r.toppt;
            }
            b42printcaptions();
            b30caption();
            const SharedVars& v = vars();
            // The texts are copied at once, because they lie in shared registers that the next
            // caption call can overwrite. After that the context gets its own period and ranges
            // back.
            l.captions = {v.periodcaption + QStringLiteral("   ") + v.datecaption, v.pptcaption + QStringLiteral("   ") + v.empcaption};
            l.currencyCaption = cx.currcaption;
            cx.fromperiod = heldFrom;
            cx.toperiod = heldTo;
            cx.fromppt = heldFromPpt;
            cx.toppt = heldToPpt;
        }
        const QString money = QStringLiteral("###,###,##0.##");
        l.printed = {masterCol("Number", "m1number", 36), masterCol("Name", "m1name", 70), masterCol("First Name", "m1first", 50), masterCol("Grade", "m1grade", 30),
                     masterCol("Sex", "m1sex", 18), masterCol("Date of Birth", "d3birth", 48), masterCol("ID Number", "m1idno", 60), masterCol("Medical Aid", "m1medaid", 28),
                     masterCol("", "m1medaidno", 55), masterCol("", "m1mscheme", 15), masterCol("", "m6desc", 60), masterCol("Employee", "m1self", 28),
                     masterCol("Spouse", "m1wife", 28), masterCol("Kids", "m1mkids", 22), masterCol("Depends", "m1deps", 28)};
        ListCol self = masterCol("Self", "m2medaide", 60), deps = masterCol("Dependants", "m2medaiddep", 60), comp = masterCol("Company", "m2medaidc", 60);
        for (ListCol* a : {&self, &deps, &comp}) a->mask = money;
        ListCol total = calc("Total", [](const rep::RowSource& x) {
            return QVariant(x.value(QStringLiteral("m2medaide")).toDouble() + x.value(QStringLiteral("m2medaidc")).toDouble() +
                            x.value(QStringLiteral("m2medaiddep")).toDouble());
        });
        total.mask = money;
        // The total changes here from a worked-out text to the selected column m2total.
        // listElement prints a worked-out text without its mask, and a sum needs a field to add
        // up; the column of the statement serves both.
        total.text = nullptr;
        total.field = QStringLiteral("m2total");
        l.sheet = {ppt, desc, masterCol("Number", "m1number"), masterCol("Name", "m1name"), masterCol("Grade", "m1grade"), masterCol("Sex", "m1sex"),
                   masterCol("DO Birth", "d3birth"), masterCol("ID Number", "m1idno"), masterCol("Med Aid", "m1medaid"), masterCol("Medaid No", "m1medaidno"),
                   masterCol("Scheme", "m1mscheme"), masterCol("Desc", "m6desc"), masterCol("Employee", "m1self"), masterCol("Spouse", "m1wife"), masterCol("Kids", "m1mkids"),
                   masterCol("Dependants", "m1deps"), self, deps, comp, total};
        // Kept apart from sums because the printed layout has none of these four columns. Each
        // name must be the field of a column in sheet, where listForm looks for its position.
        l.sheetSums = {QStringLiteral("m2medaide"), QStringLiteral("m2medaiddep"), QStringLiteral("m2medaidc"), QStringLiteral("m2total")};
        break;
    }
    case 28:
        l = listHead(QStringLiteral("Tqvqpemail"), QStringLiteral("Email Addresses"), QStringLiteral("Email Addresses"));
        l.printed = {masterCol("Employee Number", "p5number", 45), masterCol("Name", "p5name", 80), masterCol("First Name", "p5firstname", 60),
                     masterCol("Email", "p6longemail", 150), masterCol("Business Email", "p6bemail", 120), masterCol("Cell Number", "p6cell", 60),
                     masterCol("WhatsApp Number", "p6whatsapp", 60)};
        l.sheet = {ppt, desc, masterCol("Number", "p5number"), masterCol("Name", "p5name"), masterCol("First", "p5firstname"), masterCol("Email", "p6longemail"),
                   masterCol("Business Email", "p6bemail"), masterCol("Cell Phone", "p6cell"), masterCol("Whatsapp", "p6whatsapp"), masterCol("Spouse", "p6spouse"),
                   masterCol("Spouse Cell", "m1spousecell")};
        break;
    default:
        break;
    }
    return l;
}

// The order of the tests matters: a worked-out text comes first, then a mask makes a right-aligned
// number, and what is left is plain text. A mask on a worked-out column therefore moves only its
// caption to the right.
Element listElement(const QString& name, double left, double top, const ListCol& c, double width)
{
    if (c.text) return Element::text(name, left, top, QString(), width).computed(c.text);
    if (!c.mask.isEmpty()) return Element::number(name, left, top, c.field, c.mask, width).right();
    return Element::text(name, left, top, c.field, width);
}

// Builds the printed and the spreadsheet layout of one option from its ListLayout. The form takes
// the rows over first, as both layouts point to them. The printed layout ends in one of three
// ways: groups by a field such as the grade, pay-point groups, or a single list with a summary.
std::unique_ptr<LayoutForm> listForm(int option, const MasterFileRequest& r, std::unique_ptr<rep::MemoryRows> rows)
{
    const ListLayout d = masterListLayout(option, r);
    auto form = std::make_unique<MasterForm>();
    form->rows = std::move(rows);
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
        l->title = d.printTitle;
        // US Letter, portrait, or landscape when the columns need it.
        double needed = 0;
        for (const ListCol& c : d.printed) needed += c.width + 4;
        l->page.width = 612;
        l->page.height = 792;
        l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 28;
        // 56 is the left and right margin together. The name and address list needs 535 + 6 * 4 =
        // 559 units, more than the 556 of an upright page, and turns to landscape; the contract
        // dates need 453 and stay upright.
        if (needed > l->page.width - 56) std::swap(l->page.width, l->page.height);
        l->rows = form->rows.get();
        l->bands.reserve(10);
        const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
        // Each further heading line makes the band 12 higher. With the two of the medical aid
        // report it is 76, and they print at 48 and 60, below the fixed lines.
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 52 + 12 * double(d.captions.size()));
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120));
        h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QString(), 260)).bold();
        Element page = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page "), 100);
        page.kind = rep::ElementKind::PageNumber;
        h.add(page).right();
        h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QString(), 120));
        h.add(Element::label(QStringLiteral("qrltitle"), 130, 12, d.printTitle, 260)).bold();
        h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 12, QString(), 150)).right();
        h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QString(), 120));
        h.add(Element::label(QStringLiteral("qrloption"), 130, 24, r.optioncaption, 260));
        h.add(Element::label(QStringLiteral("qrlupdates"), width - 150, 24, QString(), 150)).right();
        if (!d.heading.isEmpty()) h.add(Element::label(QStringLiteral("qrlnec"), 130, 36, d.heading, 260));
        if (!d.currencyCaption.isEmpty()) h.add(Element::label(QStringLiteral("qrlusd"), width - 250, 36, d.currencyCaption, 250)).right();
        for (int i = 0; i < d.captions.size(); ++i)
            h.add(Element::label(QStringLiteral("qrlcaption%1").arg(i + 1), 0, 48 + 12 * i, d.captions[i], 400));
        rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
        bool twoLines = false;
        // One column with a second line is enough to make every detail row 22 high instead of 12;
        // the second line prints at 10 and would be cut off or run into the next row otherwise.
        for (const ListCol& c : d.printed) twoLines = twoLines || !c.under.isEmpty();
        rep::Band& det = l->addBand(QStringLiteral("qrdetail"), BandKind::Detail, twoLines ? 22 : 12);
        double left = 0;
        QList<double> sumLefts;
        for (size_t i = 0; i < d.printed.size(); ++i) {
            const ListCol& c = d.printed[i];
            Element head = Element::label(QStringLiteral("qrlcol%1").arg(i + 1), left, 0, c.caption, c.width);
            if (!c.mask.isEmpty()) head.right();
            ch.add(head).bold();
            det.add(listElement(QStringLiteral("qrdcol%1").arg(i + 1), left, 0, c, c.width));
            if (!c.under.isEmpty()) det.add(Element::text(QStringLiteral("qrdund%1").arg(i + 1), left, 10, c.under, c.width));
            // The columns are walked from left to right, so the positions come in column order,
            // and entry i is later used for d.sums[i]. Worked-out columns have an empty field and
            // do not match.
            if (d.sums.contains(c.field)) sumLefts << left;
            left += c.width + 4;
        }
        // A group opens when its field changes from one row to the next. The rows must therefore
        // arrive sorted by that field, as groupListRows delivers them; unsorted, the same cost
        // centre would open and total several times.
        if (!d.groupField.isEmpty()) {
            // A group per cost centre or grade: its heading, its count and sums, then the company's.
            rep::Band& gh = l->addBand(QStringLiteral("qrgroup"), BandKind::GroupHeader, 16);
            gh.groupField = d.groupField;
            gh.forceNewPage = r.newPage;
            gh.add(Element::text(QStringLiteral("qrdgroup"), 0, 2, d.groupField, 50)).bold();
            gh.add(Element::text(QStringLiteral("qrdgroupdesc"), 52, 2, d.groupDesc, 200)).bold();
            rep::Band& gf = l->addBand(QStringLiteral("qrgroupfooter"), BandKind::GroupFooter, 18);
            // The footer finds its group by the name of the header band. The same name is given to
            // selectPrinted in runMasterFileReport, so it has to be changed in all of these places
            // together.
            gf.footerOf = QStringLiteral("qrgroup");
            gf.add(Element::count(QStringLiteral("qrcgroupcount"), 0, 2, 40)).right().mask = QStringLiteral("##,##0");
            gf.add(Element::label(QStringLiteral("qrlgroupwords"), 44, 2, d.groupWords, 110));
            gf.add(Element::text(QStringLiteral("qrdgroupf"), 156, 2, d.groupField, 40));
            gf.add(Element::text(QStringLiteral("qrdgroupfdesc"), 198, 2, d.groupDesc, 150));
            rep::Band& sb = l->addBand(QStringLiteral("sb"), BandKind::Summary, 32);
            sb.add(Element::count(QStringLiteral("qrcempcount"), 0, 2, 40)).right().mask = QStringLiteral("##,##0");
            sb.add(Element::label(QStringLiteral("qrlempcount"), 44, 2, QStringLiteral("Employees Printed"), 100));
            for (int i = 0; i < d.sums.size(); ++i) {
                // Each field is added up twice, once per group in the footer and once over the
                // whole list in the summary. The beginnings qrg and qrs keep the element names
                // apart.
                gf.add(Element::sum(QStringLiteral("qrg") + d.sums[i], sumLefts.value(i), 2, d.sums[i], QStringLiteral("##,###,###,##0.00"), 60)).right();
                sb.add(Element::sum(QStringLiteral("qrs") + d.sums[i], sumLefts.value(i), 2, d.sums[i], QStringLiteral("##,###,###,##0.00"), 60)).right();
            }
            sb.add(Element::label(QStringLiteral("qrlend"), 0, 16, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
                .centre();
        } else if (d.grouped) {
            addPptBands(*l, QStringLiteral("qrgroup"), d.sums, sumLefts, 60, r.newPage, false);
        } else {
            // Without groups nobody calls addPptBands, so the count and the closing line are built
            // here.
            rep::Band& sb = l->addBand(QStringLiteral("sb"), BandKind::Summary, 32);
            sb.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 100)).bold();
            sb.add(Element::count(QStringLiteral("qrcempcount"), 102, 2, 40)).mask = QStringLiteral("##,##0");
            sb.add(Element::label(QStringLiteral("qrlempcount"), 146, 2, QStringLiteral("Employees Printed"), 100));
            sb.add(Element::label(QStringLiteral("qrlend"), 0, 16, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
                .centre();
        }
        form->QuickRep1 = l;
    }
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
        l->title = d.sheetTitle;
        l->rows = form->rows.get();
        l->bands.reserve(6);
        constexpr double step = 60;
        rep::Band& t = l->addBand(QStringLiteral("qrtitle"), BandKind::Title, 26);
        const std::pair<const char*, QString> title[] = {{"qrlprog1", QStringLiteral("Quorin")}, {"qreversion", QString()},
                                                         {"qrlcomp1", QString()}, {"qredate", QString()}, {"qretitle", d.sheetTitle}};
        double left = 0;
        // The five title cells take the columns at 0 to 240, so the heading goes to 5 * 60 = 300,
        // the next free one.
        if (!d.heading.isEmpty()) t.add(Element::label(QStringLiteral("qrenec"), 5 * step, 0, d.heading, step - 2));
        for (const auto& [name, caption] : title) {
            t.add(Element::label(QString::fromLatin1(name), left, 0, caption, step - 2));
            left += step;
        }
        rep::Band& det = l->addBand(QStringLiteral("qredetail"), BandKind::Detail, 13);
        left = 0;
        QList<double> sumLefts;
        for (size_t i = 0; i < d.sheet.size(); ++i) {
            const ListCol& c = d.sheet[i];
            t.add(Element::label(QStringLiteral("qrecap%1").arg(i + 1), left, 13, c.caption, step - 2));
            det.add(listElement(QStringLiteral("qrecol%1").arg(i + 1), left, 0, c, step - 2));
            if (d.sums.contains(c.field)) sumLefts << left;
            left += step;
        }
        QStringList sheetSums = d.sums;
        // Here field and position are added together, so the order in sheetSums does not matter.
        // The amounts of the medical aid sheet are its columns 16 to 19, counted from 0, and their
        // totals stand at 960, 1020, 1080 and 1140.
        for (int i = 0; i < int(d.sheet.size()) && !d.sheetSums.isEmpty(); ++i)
            if (d.sheetSums.contains(d.sheet[size_t(i)].field)) {
                sheetSums << d.sheet[size_t(i)].field;
                sumLefts << i * step;
            }
        if (d.grouped && d.groupField.isEmpty())
            addPptBands(*l, QStringLiteral("qregroup"), sheetSums, sumLefts, step - 2, false, true);
        else if (!d.groupField.isEmpty()) {
            // The sheet of a list by cost centre or grade has no group bands. The code and its
            // description are columns of each row instead, so the sheet can be sorted or filtered,
            // and only the company's totals follow.
            rep::Band& sb = l->addBand(QStringLiteral("sb"), BandKind::Summary, 16);
            sb.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), step - 2));
            for (int i = 0; i < d.sums.size(); ++i)
                sb.add(Element::sum(QStringLiteral("qrs") + d.sums[i], sumLefts.value(i), 2, d.sums[i], QStringLiteral("##,###,###,##0.00"), step - 2))
                    .right();
        } else
            l->addBand(QStringLiteral("sb"), BandKind::Summary, 16).add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), step - 2));
        // Each of the three branches above leaves a band named sb, addPptBands included; a new
        // branch has to do the same for this lookup.
        rep::Band& s = l->band(QStringLiteral("sb"));
        s.add(Element::count(QStringLiteral("qrecount"), left, 2, step - 2)).mask = QStringLiteral("##,##0");
        s.add(Element::label(QStringLiteral("qrlcount"), left + step, 2, QStringLiteral("Employees Printed"), step - 2));
        form->QuickRep2 = l;
    }
    return form;
}

// The employee register (option 13): an attendance sheet filled in by hand.
std::unique_ptr<LayoutForm> registerForm(const MasterFileRequest& r, std::unique_ptr<rep::MemoryRows> rows)
{
    // Builds one layout in three forms: a week with a box per day, a month on a landscape page, or
    // a blank week sheet with lines to write names on. QuickRep2 is not set, so the caller has to
    // refuse a spreadsheet.
    auto form = std::make_unique<MasterForm>();
    form->rows = std::move(rows);
    // The monthly form wins: when both are asked for, blank is false and the month's sheet prints
    // with the employees' names.
    const bool monthly = r.monthlyRegister, blank = !monthly && r.blankRegister;
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Employee Register");
    l->page.width = 612;
    l->page.height = 792;
    if (monthly) std::swap(l->page.width, l->page.height);
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 28;
    // The blank sheet lists nobody, so its layout gets no rows, though the form still holds the
    // ones it was given.
    l->rows = blank ? nullptr : form->rows.get();
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, monthly ? 72 : 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120));
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QString(), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QString(), 150)).right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QString(), 120));
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 12, QStringLiteral("Employee Register"), 200)).bold();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QString(), 120));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 150, 12, QString(), 150)).right();
    h.add(Element::label(QStringLiteral("qrlweek"), 130, 24,
                         (monthly ? QStringLiteral("Month Ending ") : QStringLiteral("Week Ending ")) + QString(20, QLatin1Char('_')), 200));
    if (!blank) h.add(Element::label(QStringLiteral("qrlphead"), 340, 24, QStringLiteral("Printed ") + r.scopeText, 200));
    if (blank) {
        h.add(Element::label(QStringLiteral("qrlbppt"), 0, 36, QStringLiteral("Pay Point ") + QString(20, QLatin1Char('_')), 160));
        h.add(Element::label(QStringLiteral("qrlbcost"), 170, 36, QStringLiteral("Cost Centre ") + QString(20, QLatin1Char('_')), 160));
    }
    // The columns, then a box per day and the total.
    const QStringList days = monthly ? QStringList() : QStringList{"Mon", "Tue", "Wed", "Thur", "Fri", "Sat", "Sun"};
    const double captionTop = monthly ? 56 : 50;
    // By the month, 736 units less 160 for number and name and 40 for the total leave 536 for 31
    // days, about 17.3 each. By the week, the days start at 230 and take 7 * 34 = 238, so the
    // total starts at 468.
    const double dayStart = monthly ? 160 : 230, dayWidth = monthly ? (width - 160 - 40) / 31.0 : 34;
    h.add(Element::label(QStringLiteral("qrlnumber"), 0, captionTop, blank ? QStringLiteral("Number") : QStringLiteral("Employee Number"), 45)).bold();
    h.add(Element::label(QStringLiteral("qrlname"), 48, captionTop, QStringLiteral("Name"), 100)).bold();
    if (!monthly) h.add(Element::label(QStringLiteral("qrlgrade"), 170, captionTop, QStringLiteral("Grade"), 40)).bold();
    // A month gets 31 boxes whatever its length, because which month it is gets written on the
    // sheet by hand.
    const int boxes = monthly ? 31 : 7;
    for (int d = 0; d < boxes; ++d)
        h.add(Element::label(QStringLiteral("qrld%1").arg(d + 1), dayStart + d * dayWidth, captionTop,
                             monthly ? QString::number(d + 1) : days[d], dayWidth))
            .centre();
    h.add(Element::label(QStringLiteral("qrltotal"), dayStart + boxes * dayWidth, captionTop, QStringLiteral("Total"), 40)).bold();
    if (blank) {
        // Lines to write names on.
        rep::Band& t = l->addBand(QStringLiteral("qrblank"), BandKind::Summary, 600);
        // 30 lines of 20 units fill the band of 600. With the 64 of the header that is 664 of the
        // 736 units between the top and bottom margins, so the sheet fits on one page.
        for (int i = 0; i < 30; ++i) {
            t.add(Element::label(QStringLiteral("qrldots%1").arg(i), 0, i * 20, QString(40, QLatin1Char('.')), 220));
            Element box;
            box.name = QStringLiteral("qrsbox%1").arg(i);
            box.kind = rep::ElementKind::Rect;
            box.left = dayStart;
            box.top = i * 20;
            // One frame around the seven days and the total: 8 * 34 + 6 = 278, the same as the 7 *
            // 34 + 40 of the single boxes on the sheet with names.
            box.width = (boxes + 1) * dayWidth + 6;
            box.height = 16;
            t.add(box);
        }
        form->QuickRep1 = l;
        return form;
    }
    rep::Band& det = l->addBand(QStringLiteral("qrdetail"), BandKind::Detail, monthly ? 16 : 24);
    det.add(Element::text(QStringLiteral("qrdnumber"), 0, 2, QStringLiteral("p5number"), 45));
    if (monthly) {
        det.add(Element::text(QStringLiteral("qrdname"), 48, 2, QStringLiteral("p5fullname"), 110));
    } else {
        det.add(Element::text(QStringLiteral("qrdname"), 48, 2, QStringLiteral("p5name"), 120));
        det.add(Element::text(QStringLiteral("qrdfirst"), 48, 12, QStringLiteral("p5firstname"), 120));
        det.add(Element::text(QStringLiteral("qrdgrade"), 170, 2, QStringLiteral("m1grade"), 40));
    }
    // Goes one step further than the days: the box at d = boxes belongs to the total and is 40
    // wide like its heading. The boxes are as high as the band, so the rows join into a grid.
    for (int d = 0; d <= boxes; ++d) {
        Element box;
        box.name = QStringLiteral("qrsday%1").arg(d + 1);
        box.kind = rep::ElementKind::Rect;
        box.left = dayStart + d * dayWidth;
        box.top = 0;
        box.width = d == boxes ? 40 : dayWidth;
        box.height = monthly ? 16 : 24;
        det.add(box);
    }
    addPptBands(*l, QStringLiteral("qrgroup"), {}, {}, 60, r.newPage, false);
    // The element is made by addPptBands, so its caption can be changed only after that call.
    if (monthly) l->element(QStringLiteral("qrlpptcount")).caption = QStringLiteral("Employees in Pay Point");
    form->QuickRep1 = l;
    return form;
}

} // namespace

// Picks the builder for the option and hands it the rows, which the form owns from then on. It
// gives null for an option that is not built, so a caller has to ask masterFileOptionBuilt first
// or test the result. Option 30 depends on the print mode, which must not change between this call
// and the printing.
std::unique_ptr<LayoutForm> masterFileForm(const MasterFileRequest& r, std::unique_ptr<rep::MemoryRows> rows)
{
    // Option 30's spreadsheet is the basic master file; its printed forms are option 6's.
    if (r.option == 6 || (r.option == 30 && ctx().printmode != QLatin1String("E"))) return masterForm(r, std::move(rows));
    if (!masterFileOptionBuilt(r.option)) return nullptr;
    if (r.option == 13) return registerForm(r, std::move(rows));
    return listForm(r.option, r, std::move(rows));
}


// The rows of the ID list (option 16) and the TIN list (option 29), read from the master file of
// the scope: the ID list numbered per ID as the ID index numbers it, built for this run alone.
std::unique_ptr<rep::MemoryRows> numberListRows(const MasterFileRequest& r)
{
    // The first 13 names are the columns of the statement in its order. The last four are added to
    // each row below: the key of the ID, its number among equal IDs, Y for an employee without an
    // end year, and the pay point once more.
    const QStringList fields{"m1ppt", "p1desc", "m1number", "m1name", "m1first", "m1idno", "m1tinno", "m1herenow", "m1cost", "c1desc",
                             "m1grade", "d3end", "m1endyr", "i2idno", "i2seq", "i2current", "p5ppt"};
    QString sql = QStringLiteral(
        "select m.m1ppt, pp.p1desc, m.m1number, m.m1name, m.m1first, m.m1idno, m.m1tinno, m.m1herenow, m.m1cost, cc.c1desc, m.m1grade, "
        "d.d3end, m.m1endyr from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
        "left join qvppt pp on pp.p1comp = m.m1comp and pp.p1ppt = m.m1ppt "
        "left join qvcost cc on cc.c1comp = m.m1comp and cc.c1cost = m.m1cost "
        "where m.m1comp = ? and m.m1number <> '99999'");
    QVariantList binds{ctx().c2comp};
    // C and Y are the scopes that narrow this list; with another one it covers the whole master
    // file of the company.
    if (r.scope == QLatin1String("C")) {
        sql += QStringLiteral(" and (m.m1endyr = 0 or m.m1endyr is null)");
    } else if (r.scope == QLatin1String("Y")) {
        sql += QStringLiteral(" and (m.m1endyr = 0 or m.m1endyr is null or m.m1endyr >= ?)");
        binds << r.viewyear;
    }
    const bool ids = r.option == 16;
    // The numbering below follows the reading order, so the order by number settles who counts as
    // the first with an ID. The TIN list is printed in pay-point groups and needs the rows of a
    // pay point together.
    sql += ids ? QStringLiteral(" order by m.m1number") : QStringLiteral(" order by m.m1ppt, m.m1tinno, m.m1number");
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    std::vector<QVariantList> rows;
    QHash<QString, int> seqs;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 13; ++i) row << (q.value(i).typeId() == QMetaType::QString ? QVariant(masterTrimmed(q.value(i))) : q.value(i));
        QString idno = masterTrimmed(q.value(5));
        // An ID that starts with "tba" in any case counts as no ID. Two employees with "TBA" would
        // otherwise show up as duplicates of each other.
        if (idno.left(3).compare(QLatin1String("tba"), Qt::CaseInsensitive) == 0) idno.clear();
        const QString key = idno.isEmpty() ? QString() : idIndexForm(idno).trimmed();
        // An employee without an ID drops out of the ID list; the TIN list keeps everybody, with
        // or without a TIN.
        if (ids && key.isEmpty()) continue;
        // Counts by the index form of the ID and not by the way it was typed, so spellings that
        // idIndexForm brings to one form count as the same ID. If employees 12 and 40 share an ID,
        // and 12 is read first, they get 1 and 2.
        const int seq = ids ? ++seqs[key] : 0;
        // The pay-point groups read p5ppt.
        row << key << seq << (q.value(12).toInt() == 0 ? QStringLiteral("Y") : QStringLiteral("N")) << row[0];
        rows.push_back(row);
    }
    // The sort happens here because the key exists only after idIndexForm. Positions 13 and 14 are
    // the key and its number, so employees with the same ID stand together in the order in which
    // they were counted.
    if (ids)
        std::stable_sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
            const QString ka = a[13].toString(), kb = b[13].toString();
            return ka != kb ? ka < kb : a[14].toInt() < b[14].toInt();
        });
    auto out = std::make_unique<rep::MemoryRows>(fields);
    for (QVariantList& row : rows) out->append(std::move(row));
    return out;
}


// The rows of the cost-centre and grade lists (options 12, 15, 24): the master file of the scope
// and the pay-point range, read for this run alone (nothing is written), in group and number order.
std::unique_ptr<rep::MemoryRows> groupListRows(const MasterFileRequest& r)
{
    // Has to match the select list below in order and number, as the loop copies by position. The
    // pay point is read twice, the second time under the name p5ppt, and its description arrives
    // here as mp1desc.
    const QStringList fields{"m1cost", "c1desc", "m1grade", "g1desc", "m1ppt", "mp1desc", "m1number", "m1name", "m1first", "m1absent",
                             "m1days", "m1salary", "m1rate", "m1idno", "m1job", "m1skilled", "d3worked", "d3age", "d3start", "d3end",
                             "u1shoes", "u1overalls", "u1hat", "u1shirt", "u1boots", "u1gloves", "u1coat", "p5ppt"};
    QString sql = QStringLiteral(
        "select m.m1cost, cc.c1desc, m.m1grade, g.g1desc, m.m1ppt, pp.p1desc, m.m1number, m.m1name, m.m1first, m.m1absent, m.m1days, "
        "m.m1salary, m.m1rate, m.m1idno, m.m1job, m.m1skilled, d.d3worked, d.d3age, d.d3start, d.d3end, u.u1shoes, u.u1overalls, u.u1hat, "
        "u.u1shirt, u.u1boots, u.u1gloves, u.u1coat, m.m1ppt from qvmaster m "
        "left join qvcost cc on cc.c1comp = m.m1comp and cc.c1cost = m.m1cost "
        "left join qvgrade g on g.g1comp = m.m1comp and g.g1grade = m.m1grade "
        "left join qvppt pp on pp.p1comp = m.m1comp and pp.p1ppt = m.m1ppt "
        "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
        "left join qvuniform u on u.u1comp = m.m1comp and u.u1number = m.m1number "
        "where m.m1comp = ? and m.m1number <> '99999'");
    QVariantList binds{ctx().c2comp};
    if (r.scope == QLatin1String("C")) {
        sql += QStringLiteral(" and (m.m1endyr = 0 or m.m1endyr is null)");
    } else if (r.scope == QLatin1String("Y")) {
        sql += QStringLiteral(" and (m.m1endyr = 0 or m.m1endyr is null or m.m1endyr >= ?)");
        binds << r.viewyear;
    }
    // Both ends must be given; half a range is ignored.
    if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
        sql += QStringLiteral(" and m.m1ppt >= ? and m.m1ppt <= ?");
        binds << r.fromppt << r.toppt;
    }
    // The skill level narrows the grade list alone, and an empty one takes all levels.
    if (r.option == 15 && !r.skill.isEmpty()) {
        sql += QStringLiteral(" and m.m1skilled = ?");
        binds << r.skill;
    }
    // The field of the group has to lead the order, because listForm opens a group on each change
    // of it; the number then orders the employees within the group.
    sql += r.option == 15 ? QStringLiteral(" order by m.m1grade, m.m1number") : QStringLiteral(" order by m.m1cost, m.m1number");
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    auto out = std::make_unique<rep::MemoryRows>(fields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i) {
            QVariant v = q.value(i);
            // Positions 10 to 12 are m1days, m1salary and m1rate, where a null becomes 0 for the
            // masks and sums. A column put in before them in both lists would shift these numbers
            // too.
            if (i >= 10 && i <= 12) v = v.isNull() ? 0.0 : v.toDouble();
            else if (v.typeId() == QMetaType::QString) v = masterTrimmed(v);
            row << v;
        }
        out->append(row);
    }
    return out;
}

// Runs one report from the request to the output. It returns false before anything prints when the
// option is not built, when it does not have the output asked for, or when the marking failed;
// otherwise the answer is that of the print routine. c.printmode has to be set before the call, as
// it chooses between the spreadsheet and the printed layout.
bool runMasterFileReport(const MasterFileRequest& r, Progress* progress)
{
    Context& c = ctx();
    if (!masterFileOptionBuilt(r.option)) return false;
    if (r.option == 13 && c.printmode == QLatin1String("E")) return false;   // the register has no spreadsheet
    if (r.option == 25) {
        // The take-on sheet of every employee of the pay-point range; preview and PDF only.
        if (c.printmode == QLatin1String("E")) return false;
        // The take-on sheets take no request; they work on the pay points in the context and on
        // the filtered master file. So the request's range is put there for the time of the
        // printing and the old one is kept to be put back. Without a full range all employees are
        // taken.
        const QString heldFrom = c.fromppt, heldTo = c.toppt;
        if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
            c.fromppt = r.fromppt;
            c.toppt = r.toppt;
            e31filtermasterppts();
        } else {
            e27filterallmaster();
        }
        const bool out = printalltakeonsheets();
        c.fromppt = heldFrom;
        c.toppt = heldTo;
        // After the range is back, the filter of the master file is set to all employees again;
        // otherwise the screens that use it afterwards would stay limited to the pay points just
        // printed.
        e27filterallmaster();
        return out;
    }
    // The ID and TIN lists read the master file of the scope; the others the work rows.
    const bool numberList = r.option == 16 || r.option == 29;
    // The lists by cost centre and grade, uniforms included, also read the master file themselves,
    // so they need neither marks nor work rows.
    const bool groupList = r.option == 12 || r.option == 15 || r.option == 24;
    MasterFileRunResult sel;
    if (!numberList && !groupList) {
        sel = runMasterFileSelection(r, progress);
        // runMasterFileSelection has already shown the cause, so nothing more is reported here.
        if (!sel.ok) return false;
    }
    // The form holds the rows and the layouts point into them, so it has to live until
    // n114pdatehds has returned. The three readers deliver different fields; each must go with the
    // options whose columns masterListLayout describes with those names.
    std::unique_ptr<LayoutForm> form =
        masterFileForm(r, numberList ? numberListRows(r) : groupList ? groupListRows(r) : masterFileRows(r, sel.pass));
    // Their headings print without the pay point.
    if (numberList && c.printmode != QLatin1String("E")) repvars().headingmode = QStringLiteral("X");
    c.reportno = r.option;
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("qrgroup"));
    // n114pdatehds has no arguments; the layouts reach it through these shared registers, which
    // must be set before the call. The employee register leaves the second one empty, which is why
    // its spreadsheet was refused at the start.
    repvars().currep = form->QuickRep1;
    repvars().excelrep = form->QuickRep2;
    return n114pdatehds();
}

} // namespace qv
