// Allowance and deduction generation and the global changes of employee records.
#include "input/adgen.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "db/filteredselect.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "input/bulkinput.h"
#include "input/inputhelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {

namespace {

using inputhelpers::is;
// The request's yes/no answer as the one-letter mark written by the flag changes below.
QString yn(bool yes) { return yes ? QStringLiteral("Y") : QStringLiteral("N"); }
using inputhelpers::db;
using inputhelpers::keyText;

} // namespace

// The state of one run: the request, the code's kind and the counters.
class AdgenWork {
public:
    explicit AdgenWork(const AdgenRequest& r) : req(r), comp(ctx().c2comp) {}
    // Held by reference, so the request must outlive this object. runAdgen builds the object
    // inside its own call, where the caller's request is still alive.
    const AdgenRequest& req;
    QString comp;
    // Filled by runAdgen before the first employee. It stays empty for deductions and for a code
    // without a QVALLOW row, and createAllowance then treats an option 1 figure as money.
    QString codeType;           // a1type of the allowance to create
    double codeRate = 0;        // its a1bigrate
    // Raised at most once per employee in a run, because an employee gets at most one new line. It
    // can therefore be read as a number of employees.
    int tooMany = 0;
    // Holds employee numbers, not the accounts themselves. accountToCell fills it and runAdgen
    // copies it to the outcome.
    QStringList longAccounts;

    void exec(const QString& sql, const QVariantList& binds) { db().exec(sql, binds); }
    // One column set of the employee's master row.
    void master(const QString& assignments, QVariantList binds, const AdgenEmployee& e)
    {
        // The key values go last because the where clause follows the assignments. The caller's
        // binds must stand in the order of the question marks in `assignments`.
        binds << comp << e.number;
        exec(QStringLiteral("update QVMASTER set ") + assignments + QStringLiteral(" where M1COMP = ? and M1NUMBER = ?"),
             binds);
    }
    // The same on a detail row keyed by company and number (prefix "M2", "D3", "P6").
    void detail(const char* table, const char* prefix, const QString& assignments, QVariantList binds,
                const AdgenEmployee& e)
    {
        // Same binding order as in master(). Table, prefix and assignments are set into the text
        // because column and table names cannot be bound. The key has no sequence number, so in a
        // table with several lines per employee, such as QVEARN, all his lines change.
        binds << comp << e.number;
        exec(QStringLiteral("update %1 set %2 where %3COMP = ? and %3NUMBER = ?")
                 .arg(QLatin1String(table), assignments, QLatin1String(prefix)),
             binds);
    }
    // The employee's pay-master row of his pay point (passed over when there is none).
    void paymaster(const QString& assignments, QVariantList binds, const AdgenEmployee& e)
    {
        // The pay point is the one read by adgenSelect, so the row changed is that of the
        // employee's pay point when the run selected him.
        binds << comp << e.ppt << e.number;
        exec(QStringLiteral("update QVPMASTER set ") + assignments
                 + QStringLiteral(" where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
             binds);
    }
};

namespace {

// ---- the amounts of options 1 to 7 ----

double sumOf(const char* sql, const QString& comp, const QString& number, int code)
{
    // The statement must take exactly three values in this order: company, employee number, code.
    // The coalesce in the callers' text turns "no lines" into 0.
    return db().scalar(QString::fromLatin1(sql), {comp, number, code}).toDouble();
}

// Salary plus the employee's overtime lines (allowances of type "O"), each valued as Bulk Input
// values overtime: at the employee's overtime rate as the rate routines work it out (the grade's
// minimum-wage rate for an allowance paid on it) times the allowance's rate.
double basicPlusOvertime(const AdgenWork& w, const AdgenEmployee& e)
{
    const Context& c = ctx();
    // In a createAllowance run the old lines of the target code are already deleted when this
    // reads. If that code is itself of type "O", its earlier quantity does not enter the base of
    // the new amount.
    QSqlQuery q = db().exec(QStringLiteral("select E.E2QTY, A.A1BIGRATE, A.A1MAYFLAG from QVEARN E join QVALLOW A on "
                                           "A.A1COMP = E.E2COMP and A.A1ALLOW = E.E2ALLOW where E.E2COMP = ? and E.E2NUMBER = ? "
                                           "and A.A1TYPE = ? and E.E2QTY <> 0 order by E.E2SEQ"),
                            {w.comp, e.number, QStringLiteral("O")});
    struct Line {
        double qty, rate;
        bool gradeBase;
    };
    // The lines are read into memory first, so the query is used up before the rate routines and
    // their own reads begin.
    QList<Line> lines;
    while (q.next()) lines << Line{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString().trimmed() == QLatin1String("Y")};
    double total = e.salary;
    if (lines.isEmpty()) return total;
    // The rates are fetched once per employee, after the test for an empty list, so an employee
    // without overtime costs no rate work and simply returns his salary. runAdgen calls
    // bulkPrepare before the loop for these routines.
    const BulkEmployee rates = bulkEmployeeInRun(e.number);
    for (const Line& l : lines) {
        // A fresh input for each line, so nothing carries over from the line before. Rates and
        // grade minimum are the employee's, while the line supplies quantity, rate and whether the
        // grade's minimum is the base.
        BulkAmountInput in;
        in.type = BulkType::Allowance;
        in.allowType = QStringLiteral("O");
        in.allowRate = l.rate;
        in.qty = l.qty;
        in.overtimeBase = rates.overtimeBase;
        in.gradeMinRate = rates.gradeMinRate;
        in.gradeBase = l.gradeBase;
        in.timeUnit = c.c2timehd;
        in.overtimeUnit = c.c2otimehd;
        in.hoursPerDay = c.c2hpday;
        total += bulkAmount(in).amount;
    }
    return total;
}

// The amount an option of 3 to 7 computes for the employee, before rounding.
double percentAmount(const AdgenWork& w, const AdgenEmployee& e)
{
    const AdgenRequest& r = w.req;
    // r.amount is a percentage here: a salary of 500 and an amount of 10 give 50 under option 3.
    // Options 5 and 6 sum all lines of the base code, so two lines of 30 and 20 at 10 percent give
    // 5.
    switch (r.option) {
    case 3: return e.salary * r.amount / 100.0;
    case 4: return basicPlusOvertime(w, e) * r.amount / 100.0;
    case 5:
        return sumOf("select coalesce(sum(E2AMT), 0) from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ?", w.comp,
                     e.number, r.baseCode)
               * r.amount / 100.0;
    case 6:
        return sumOf("select coalesce(sum(L1AMT), 0) from QVLESS where L1COMP = ? and L1NUMBER = ? and L1DEDN = ?", w.comp,
                     e.number, r.baseCode)
               * r.amount / 100.0;
    // The base is the salary less the short-time amount: 500 with 80 of short time at 10 percent
    // gives 42.
    case 7: return (e.salary - e.stamt) * r.amount / 100.0;
    default: return 0;
    }
}

// Returns the line numbers in use, in whatever order the database gives them. freeSequence sorts
// its own copy, so no order is needed here.
QList<int> lineNumbers(const char* sql, const QString& comp, const QString& number)
{
    QList<int> seqs;
    QSqlQuery q = db().exec(QString::fromLatin1(sql), {comp, number});
    while (q.next()) seqs << q.value(0).toInt();
    return seqs;
}

// The split-cost columns of an allowance code (hours, amount), none for other codes.
std::pair<const char*, const char*> costColumns(int code)
{
    switch (code) {
    case 1: return {"C10OTIME1", "C10AMT1"};
    case 2: return {"C10OTIME2", "C10AMT2"};
    case 63: return {"C10OTIME3", "C10AMT3"};
    case 64: return {"C10OTIME4", "C10AMT4"};
    case 65: return {"C10OTIME5", "C10AMT5"};
    case 66: return {"C10OTIME6", "C10AMT6"};
    case 67: return {"C10OTIME7", "C10AMT7"};
    default: return {nullptr, nullptr};
    }
}

// Replaces the employee's lines of the code with at most one new line. It returns true even when
// no line is inserted, so a removal and an employee with no free line number also count as
// changed.
bool createAllowance(AdgenWork& w, const AdgenEmployee& e)
{
    const AdgenRequest& r = w.req;
    w.exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ?"), {w.comp, e.number, r.code});
    double amount = 0;
    if (r.option == 1)
        amount = is(w.codeType, "D") ? e.days : r.amount;
    else
        amount = roundUpTo(percentAmount(w, e), r.roundStep);
    // A zero amount inserts nothing, so after the delete above the employee is left without the
    // code. Generating an amount of 0 is thus the way to remove an allowance.
    if (amount != 0) {
        const int seq = freeSequence(lineNumbers("select E2SEQ from QVEARN where E2COMP = ? and E2NUMBER = ?", w.comp, e.number));
        if (seq == 0) {
            ++w.tooMany;
        } else {
            // Decides which column takes the figure. With option 1, a typed 5 on a type "O" code
            // gives E2QTY 5 and E2AMT 0, while on a code with no rate and none of these types it
            // gives E2QTY 0 and E2AMT 5. Percentages are money, which is why adgenCheck refuses
            // them for a code with a rate.
            const bool quantity = r.option == 1
                                  && (w.codeRate > 0 || is(w.codeType, "O") || is(w.codeType, "C") || is(w.codeType, "L")
                                      || is(w.codeType, "D"));
            w.exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, ?, ?)"),
                   {w.comp, e.number, seq, r.code, quantity ? amount : 0.0, quantity ? 0.0 : amount});
        }
    }
    // Runs whether or not a line was inserted, so the split-cost hours and amount of the code go
    // to 0 after a removal as well. Codes without split-cost columns give a null pointer and are
    // passed over.
    if (!is(ctx().p7flag43, "N")) {
        const auto [hours, money] = costColumns(r.code);
        if (hours)
            w.exec(QStringLiteral("update QVMCOST set %1 = 0, %2 = 0 where C10COMP = ? and C10NUMBER = ?")
                       .arg(QLatin1String(hours), QLatin1String(money)),
                   {w.comp, e.number});
    }
    return true;
}

// Works like createAllowance, on QVLESS. Deductions have no quantity column in the insert, so the
// figure is money in every case.
bool createDeduction(AdgenWork& w, const AdgenEmployee& e)
{
    const AdgenRequest& r = w.req;
    // These five codes also have columns of their own in the QVMONEY row, and the typed figure
    // goes there before the deduction line is replaced. Other codes touch QVLESS alone.
    switch (r.code) {
    case 90: w.detail("QVMONEY", "M2", QStringLiteral("M2PENSIONE = ?, M2PENSIONC = ?"), {r.amount, r.amount}, e); break;
    case 91: w.detail("QVMONEY", "M2", QStringLiteral("M2NSSAE = ?, M2NSSAC = ?"), {r.amount, r.amount}, e); break;
    case 92: w.detail("QVMONEY", "M2", QStringLiteral("M2NECE = ?, M2NECC = ?"), {r.amount, r.amount}, e); break;
    case 93:
        w.detail("QVMONEY", "M2", QStringLiteral("M2MEDAIDE = ?, M2MEDAIDC = ?, M2MEDAIDDEP = ?"), {r.amount, r.amount, r.amount},
                 e);
        break;
    case 94: w.detail("QVMONEY", "M2", QStringLiteral("M2UNION = ?"), {r.amount}, e); break;
    default: break;
    }
    // As with allowances, the delete frees the old line's number and makes a zero amount a
    // removal. It also runs before percentAmount sums the base code, so with equal codes the base
    // would already be gone; adgenCheck refuses that for option 6.
    w.exec(QStringLiteral("delete from QVLESS where L1COMP = ? and L1NUMBER = ? and L1DEDN = ?"), {w.comp, e.number, r.code});
    double amount = 0;
    switch (r.option) {
    case 1: amount = r.amount; break;
    case 6: amount = roundUpTo(percentAmount(w, e), r.roundStep); break;
    default: amount = percentAmount(w, e); break;   // options 3, 4 and 7: as computed, not rounded
    }
    // Line numbers are counted separately from the allowances: ten lines in QVEARN do not stop a
    // deduction from being inserted here.
    if (amount != 0) {
        const int seq = freeSequence(lineNumbers("select L1SEQ from QVLESS where L1COMP = ? and L1NUMBER = ?", w.comp, e.number));
        if (seq == 0)
            ++w.tooMany;
        else
            w.exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values (?, ?, ?, ?, ?)"),
                   {w.comp, e.number, seq, r.code, amount});
    }
    return true;
}

// Shared by options 1 to 7; the request's `allowance` flag picks the table. A false return means
// the employee was passed over by pay point or grade, and runAdgen does not count him as changed.
bool createLine(AdgenWork& w, const AdgenEmployee& e)
{
    const AdgenRequest& r = w.req;
    if (!r.allPpts && e.ppt != r.ppt) return false;
    if (!r.allGrades && e.grade.trimmed() != r.grade.trimmed()) return false;
    return r.allowance ? createAllowance(w, e) : createDeduction(w, e);
}

// ---- the field changes ----

bool absentFlag(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1ABSENT = ?"), {yn(w.req.yes)}, e); return true; }
// Later runs read this figure as e.days: option 1 writes it as the quantity of a type "D"
// allowance, and resetSalary divides by it.
bool daysPerPeriod(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1DAYS = ?"), {w.req.amount}, e); return true; }
bool shortTime(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1STIME = ?"), {w.req.amount}, e); return true; }
bool council(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1NEC = ?"), {w.req.text}, e); return true; }
bool minimumWage(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1MINWAGE = ?"), {yn(w.req.yes)}, e); return true; }
bool otherJob(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1OTHERJOB = ?"), {yn(w.req.yes)}, e); return true; }

bool payMethod(AdgenWork& w, const AdgenEmployee& e)
{
    // methodFilter "A" takes everyone. Any other letter must equal the employee's present method,
    // so an employee with another method is neither changed nor counted.
    const AdgenRequest& r = w.req;
    if (!is(r.methodFilter, "A") && r.methodFilter != e.pmethod) return false;
    QString sets = QStringLiteral("M1PMETHOD = ?");
    QVariantList binds{r.newMethod};
    if (is(e.pmethod, "C")) {
        sets += QStringLiteral(", M1BANK = 0, M1BRANCH = 0");
    }
    // Compares the method before the change with the one after it. The account is emptied when an
    // employee leaves "E" or "Z" for another method and P7FLAG100 is "Y"; a move between "E" and
    // "Z" keeps it.
    const bool wallet = is(e.pmethod, "E") || is(e.pmethod, "Z");
    const bool toWallet = is(r.newMethod, "E") || is(r.newMethod, "Z");
    if (is(ctx().p7flag100, "Y") && wallet && !toWallet)
        sets += QStringLiteral(", M1ACNT = ''");
    w.master(sets, binds, e);
    // The method is held in the pay-master row as well as in the master row, so both are written
    // to keep them the same.
    w.paymaster(QStringLiteral("P5PMETHOD = ?"), {r.newMethod}, e);
    return true;
}

bool zwgNegativePay(AdgenWork& w, const AdgenEmployee& e)
{
    w.detail("QVMONEY", "M2", QStringLiteral("M2NEGBF = 0, M2NEGALL = 0"), {}, e);
    return true;
}
bool nssaFlag(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1NSSAFL = ?"), {yn(w.req.yes)}, e); return true; }

// Yes freezes the last PAYE in both currencies: the ZWG (or only) PAYE of the master record and the
// US$ PAYE of the period; No sets the indicator back and clears both.
bool taxOverride(AdgenWork& w, const AdgenEmployee& e)
{
    if (w.req.yes) {
        // The max with coalesce gives one figure even when the employee has several period rows or
        // none; without rows the frozen US$ PAYE is 0.
        const double usd = db().scalar(QStringLiteral("select coalesce(max(M3NSTPAYE), 0) from QVMTD where M3COMP = ? and M3NUMBER = ?"),
                                       {w.comp, e.number})
                               .toDouble();
        w.master(QStringLiteral("M1TAXIND = ?"), {QStringLiteral("D")}, e);
        // e.paye is the value read when the staff were selected, before any change of this run.
        w.detail("QVMONEY", "M2", QStringLiteral("M2TAXAMT = ?, M2NSTTAXAMT = ?"), {e.paye, usd}, e);
    } else {
        w.master(QStringLiteral("M1TAXIND = ?"), {QStringLiteral("A")}, e);
        w.detail("QVMONEY", "M2", QStringLiteral("M2TAXAMT = 0, M2NSTTAXAMT = 0"), {}, e);
    }
    return true;
}

bool roundingBfwd(AdgenWork& w, const AdgenEmployee& e) { w.detail("QVMONEY", "M2", QStringLiteral("M2ROUNDBF = 0"), {}, e); return true; }
bool startPension(AdgenWork& w, const AdgenEmployee& e) { w.detail("QVDATES", "D3", QStringLiteral("D3STARTPENSION = ''"), {}, e); return true; }
bool licenceExpiry(AdgenWork& w, const AdgenEmployee& e) { w.detail("QVPERSONAL", "P6", QStringLiteral("P6LEXPIRY = ''"), {}, e); return true; }

bool changeGrade(AdgenWork& w, const AdgenEmployee& e)
{
    // Grades are compared without surrounding blanks, so padding does not hide a match. A change
    // from a grade to itself returns false and is not counted.
    if (e.grade.trimmed() != w.req.grade.trimmed() || w.req.grade.trimmed() == w.req.toGrade.trimmed()) return false;
    w.master(QStringLiteral("M1GRADE = ?"), {w.req.toGrade}, e);
    return true;
}

// The amount typed becomes the salary, and the rate follows from the days (0 without days).
bool resetSalary(AdgenWork& w, const AdgenEmployee& e)
{
    const double salary = w.req.amount;
    // A salary of 2200 over 22 days gives a rate of 100. The test for zero days avoids the
    // division.
    const double rate = e.days != 0 ? salary / e.days : 0.0;
    w.master(QStringLiteral("M1SALARY = ?, M1RATE = ?"), {salary, rate}, e);
    return true;
}

bool leaveAllowance(AdgenWork& w, const AdgenEmployee& e) { w.detail("QVMONEY", "M2", QStringLiteral("M2LVEALLOW = ?"), {w.req.amount}, e); return true; }

bool bankBranch(AdgenWork& w, const AdgenEmployee& e)
{
    const AdgenRequest& r = w.req;
    // Here newMethod is a condition and not a new value: the bank and branch go to employees who
    // already have this payment method.
    if (r.newMethod != e.pmethod) return false;
    if (r.usd)
        w.master(QStringLiteral("M1NSTBANK = ?, M1NSTBRANCH = ?"), {r.bank, r.branch}, e);
    else
        w.master(QStringLiteral("M1BANK = ?, M1BRANCH = ?"), {r.bank, r.branch}, e);
    w.paymaster(QStringLiteral("P5BANK = ?, P5BRANCH = ?"), {r.bank, r.branch}, e);
    return true;
}

bool clearAccount(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1ACNT = '', M1ACNO = '', M1ACNOXTRA = ''"), {}, e); return true; }

bool pensionMedical(AdgenWork& w, const AdgenEmployee& e)
{
    // One answer sets both marks. An "A" left in M1PAYMEDAID by medicalTables is overwritten with
    // "Y" or "N".
    w.master(QStringLiteral("M1PAYMEDAID = ?, M1PENFL = ?"), {yn(w.req.yes), yn(w.req.yes)}, e);
    return true;
}

// The account number moves to the cell number only when it fits its 12 characters; a longer one
// is listed instead of being cut.
bool accountToCell(AdgenWork& w, const AdgenEmployee& e)
{
    // newMethod serves as a filter here too, with "A" for everyone. No payment method is changed.
    if (!is(w.req.newMethod, "A") && w.req.newMethod != e.pmethod) return false;
    QString acnt = e.acnt;
    while (acnt.startsWith(QLatin1Char(' '))) acnt.remove(0, 1);
    while (acnt.endsWith(QLatin1Char(' '))) acnt.chop(1);
    // An employee without an account returns before the update, so his existing cell number stays.
    if (acnt.isEmpty()) return false;
    if (acnt.size() > 12) {
        w.longAccounts << e.number;
        return false;
    }
    // Shorter accounts are filled with blanks on the right: one of 10 characters is stored with
    // two blanks after it. One of 13 has already been listed and left alone above.
    w.detail("QVPERSONAL", "P6", QStringLiteral("P6CELL = ?"), {acnt.leftJustified(12, QLatin1Char(' '))}, e);
    return true;
}

bool startDate(AdgenWork& w, const AdgenEmployee& e) { w.detail("QVDATES", "D3", QStringLiteral("D3START = ?"), {w.req.text}, e); return true; }

bool autoFlags(AdgenWork& w, const AdgenEmployee& e)
{
    const Context& c = ctx();
    // The codes and the columns below are paired by position, so both arrays must keep the same
    // order.
    const int codes[4] = {c.p7acode1, c.p7acode2, c.p7acode3, c.p7acode4};
    const char* fields[4] = {"M1AUTO1", "M1AUTO2", "M1HOUSING", "M1TRANSPORT"};
    QStringList sets;
    QVariantList binds;
    // Codes of 0 are left out and their columns stay untouched. With the first and third codes
    // set, the text becomes "M1AUTO1 = ?, M1HOUSING = ?" with two binds. Text and binds must grow
    // together.
    for (int i = 0; i < 4; ++i)
        if (codes[i] > 0) {
            sets << QString::fromLatin1(fields[i]) + QStringLiteral(" = ?");
            binds << yn(w.req.yes);
        }
    // Without a configured code there would be no assignment and the update would not be valid
    // SQL.
    if (sets.isEmpty()) return false;
    w.master(sets.join(QStringLiteral(", ")), binds, e);
    return true;
}

bool absentDays(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1DAYSOFF = 0"), {}, e); return true; }
bool contractDate(AdgenWork& w, const AdgenEmployee& e) { w.detail("QVDATES", "D3", QStringLiteral("D3CONTRACT = ?"), {w.req.text}, e); return true; }

bool movedFlags(AdgenWork& w, const AdgenEmployee& e)
{
    const QString flag = yn(w.req.yes);
    // Each entry is a table and its column prefix. The prefix must fit the COMP, NUMBER and MOVED
    // columns alike, since detail() builds the key from it and the loop builds the flag's name
    // from it.
    static const char* const tables[][2] = {{"QVMONEY", "M2"},   {"QVDATES", "D3"},    {"QVPERSONAL", "P6"}, {"QVEARN", "E2"},
                                            {"QVLESS", "L1"},    {"QVLOAN", "L6"},     {"QVLNTRAN", "L5"},   {"QVLTRAN", "L3"},
                                            {"QVTRAN", "T1"},    {"QVYTDALLOW", "Y1"}, {"QVYTDEARN", "Y7"},  {"QVYTDLESS", "Y8"},
                                            {"QVYTDDEDN", "Y2"}};
    for (const auto& t : tables)
        w.detail(t[0], t[1], QString::fromLatin1(t[1]) + QStringLiteral("MOVED = ?"), {flag}, e);
    // The pay-master row stands outside the table list because its key also holds the pay point.
    w.paymaster(QStringLiteral("P5MOVED = ?"), {flag}, e);
    return true;
}

bool usdNegativePay(AdgenWork& w, const AdgenEmployee& e)
{
    w.detail("QVMONEY", "M2", QStringLiteral("M2NSTNEGBF = 0, M2NSTNEGALL = 0"), {}, e);
    return true;
}

bool usdPayMethod(AdgenWork& w, const AdgenEmployee& e)
{
    w.master(QStringLiteral("M1NSTPMETHOD = ?"), {w.req.newMethod}, e);
    w.paymaster(QStringLiteral("P5NSTPMETHOD = ?"), {w.req.newMethod}, e);
    return true;
}

bool usdAccount(AdgenWork& w, const AdgenEmployee& e) { w.master(QStringLiteral("M1WHICHACNT = ?"), {yn(w.req.yes)}, e); return true; }

bool usdSalary(AdgenWork& w, const AdgenEmployee& e)
{
    // Setting "R" means the typed figure is a rate and goes to M1NSTRATE; otherwise it is a
    // salary. The other column is left as it was.
    if (is(ctx().q1flag56, "R"))
        w.master(QStringLiteral("M1NSTRATE = ?"), {w.req.amount}, e);
    else
        w.master(QStringLiteral("M1NSTSAL = ?"), {w.req.amount}, e);
    return true;
}

bool zwgMedicalAid(AdgenWork& w, const AdgenEmployee& e)
{
    w.detail("QVMONEY", "M2", QStringLiteral("M2MEDAIDE = 0, M2MEDAIDC = 0, M2MEDAIDDEP = 0, M2MEDAIDTOT = 0"), {}, e);
    return true;
}

bool medicalTables(AdgenWork& w, const AdgenEmployee& e)
{
    // Changes "Y" to "A" and nothing else, so a second run finds no employee left to change.
    if (!is(e.paymedaid, "Y")) return false;
    w.master(QStringLiteral("M1PAYMEDAID = ?"), {QStringLiteral("A")}, e);
    return true;
}

using I = AdgenInput;

// Found by number and not by position, since the numbers have gaps (there is no 2, 10, 15 or 32).
// The last entry is the function runAdgen calls for each employee. Empty button texts belong to
// options whose caption adgenButtonCaption builds from the settings.
const std::vector<AdgenOption> kOptions{
    {1, "rdbstd", "Standard Amount", "Generate Amounts", 'C', true, false, I::Code, createLine},
    {3, "rdbpbasic", "%age of Basic Salary", "Generate Amounts", 'C', true, false, I::Code, createLine},
    {4, "rdbotime", "%age of Basic + Overtime", "Generate Amounts", 'C', true, false, I::Code, createLine},
    {5, "rdballow", "%age of Allowance", "Generate Amounts", 'C', true, false, I::Code, createLine},
    {6, "rdbdedn", "%age of Deduction", "Generate Amounts", 'C', true, false, I::Code, createLine},
    {7, "rdbstime", "%age of Basic - Short Time", "Generate Amounts", 'C', true, false, I::Code, createLine},
    {8, "rdbabsent", "Reset Absent Flag", "Set Absent Flag", 'A', false, true, I::YesNo, absentFlag},
    {9, "rdbreset", "Reset Hours", "", 'Y', true, false, I::Amount, daysPerPeriod},
    {11, "rdbshort", "Short Time", "", 'C', true, false, I::Amount, shortTime},
    {12, "rdbnec", "Change NEC Council", "Change NEC Council", 'Y', false, true, I::Council, council},
    {13, "rdbminimum", "Set Minimum Wage Flag", "Set Minimum Wage", 'C', false, false, I::YesNo, minimumWage},
    {14, "rdbotherjob", "Reset Other Employment", "Set Other Employment", 'C', false, false, I::YesNo, otherJob},
    {16, "rdbpaymethod", "Change Payment Method", "Set Payment Method", 'C', false, false, I::Method, payMethod},
    {17, "rdbnegall", "Delete ZIG Negative Pay", "Delete Negative Pay", 'C', false, false, I::None, zwgNegativePay},
    {18, "rdbnssafl", "Set Pay NSSA flag", "", 'C', false, false, I::YesNo, nssaFlag},
    {19, "rdbtaxind", "Temporary Tax Override", "Set Temporary Tax Override", 'C', true, false, I::YesNo, taxOverride},
    {20, "rdbroundbf", "Clear Rounding Bfwd", "Clear Rounding Bfwd", 'C', false, false, I::None, roundingBfwd},
    {21, "rdbstartpension", "Clear Start Pension Date", "Clear Start Pension Date", 'A', false, false, I::None, startPension},
    {22, "rdblicence", "Clear Licence Expiry Date", "Clear Licence Expiry Date", 'C', false, false, I::None, licenceExpiry},
    {23, "rdbgrade", "Change Grade", "Change Grade", 'C', false, false, I::Grades, changeGrade},
    {24, "rdbsalary", "Reset Salary", "Generate Amounts", 'C', true, false, I::Amount, resetSalary},
    {25, "rbdlveallow", "Reset Leave Allowance", "Generate Amounts", 'C', true, false, I::Amount, leaveAllowance},
    {26, "rdbbank", "Change Bank and Branch", "Change Employee Bank and Branch", 'C', false, false, I::Bank, bankBranch},
    {27, "rdbnoacnt", "Clear Bank Account", "Clear Bank Account", 'Y', false, false, I::None, clearAccount},
    {28, "rdbpenfl", "Set Pension and Medical Flags", "Reset Medical aid & Pension Flags", 'C', false, false, I::YesNo,
     pensionMedical},
    {29, "rdbcell", "Move Acnt No to Cell Number", "Move Acnt No to Cell Number", 'C', false, false, I::Method, accountToCell},
    {30, "rdbstart", "Reset Start Date", "Reset Start Date", 'C', false, false, I::Date, startDate},
    {31, "rdbauto", "Set Automatic Allowances", "Set Automatic Allowance Flags", 'C', false, false, I::YesNo, autoFlags},
    {33, "rdbdaysoff", "Clear Absent Days", "Clear Absent Days", 'C', false, false, I::None, absentDays},
    {34, "rdbstcontract", "Reset Start Contract Date", "Reset Start Contract", 'C', false, false, I::Date, contractDate},
    {35, "rdbmoved", "Reset Moved Flags", "Reset Moved Flags", 'C', false, false, I::YesNo, movedFlags},
    {36, "rdbunegall", "Delete US$ Negative Pay", "Delete Negative Pay", 'C', false, false, I::None, usdNegativePay},
    {37, "rdbuspmethod", "Change US$ Payment Method", "Set US$ Payment Method", 'C', false, false, I::Method, usdPayMethod},
    {38, "rdbwhichacnt", "Use US$ Account Details", "Set US$ Bank Usage Flag", 'C', false, true, I::YesNo, usdAccount},
    {39, "rdbnstsal", "Additional US$ Salary", "Reset US$ Salary", 'C', true, false, I::Amount, usdSalary},
    {40, "rdbmedaid", "Clear ZIG Medical Aid", "Clear ZWG Medical Aid", 'C', false, false, I::None, zwgMedicalAid},
    {41, "rdbresetmedtable", "Reset Use Medical Aid Tables", "Reset Use Medical Aid Tables", 'C', false, false, I::None,
     medicalTables},
};

// Gives the staff letter for the filter. An option marked allIfZero widens to "A" when the amount
// is 0, so that clearing a value also reaches staff outside the option's usual scope. An unknown
// option falls back to "C".
QString staffScope(const AdgenRequest& r)
{
    const AdgenOption* o = adgenOption(r.option);
    if (!o) return QStringLiteral("C");
    if (o->allIfZero && r.amount == 0) return QStringLiteral("A");
    return QString(QLatin1Char(o->staff));
}

} // namespace

const std::vector<AdgenOption>& adgenOptions() { return kOptions; }

// The pointer leads into the constant table, so it stays valid for the whole program and must not
// be deleted. An unknown number gives null, which callers test for.
const AdgenOption* adgenOption(int number)
{
    for (const AdgenOption& o : kOptions)
        if (o.number == number) return &o;
    return nullptr;
}

// Option 19 asks for yes or no, yet it shows the amount as well, so it is named here beside the
// two input kinds.
bool adgenShowsAmount(int number)
{
    const AdgenOption* o = adgenOption(number);
    return o && (o->input == AdgenInput::Code || o->input == AdgenInput::Amount || number == 19);
}

// The captions that depend on company settings are settled first; the rest come from the option
// table. An unknown number gives an empty text.
QString adgenRadioCaption(int number)
{
    const Context& c = ctx();
    const bool usdMode = is(c.p7flag122, "A");
    switch (number) {
    case 9: return is(c.c2timehd, "H") ? QStringLiteral("Reset Hours per Period") : QStringLiteral("Reset Days per Period");
    case 17: return usdMode ? QStringLiteral("Delete US$ Negative Pay") : QStringLiteral("Delete ZIG Negative Pay");
    case 36: return usdMode ? QStringLiteral("Delete Other Negative Pay") : QStringLiteral("Delete US$ Negative Pay");
    case 39: return is(c.c2sw, "W") ? QStringLiteral("Rate for Additional US$") : QStringLiteral("Additional US$ Salary");
    default: break;
    }
    const AdgenOption* o = adgenOption(number);
    return o ? QString::fromLatin1(o->caption) : QString();
}

// Besides the button, this text opens the question in adgenQuestion and titles the progress
// display in runAdgen, so a change of wording shows in all three places.
QString adgenButtonCaption(int number)
{
    const Context& c = ctx();
    const QString unit = QStringLiteral("Hours per Period");
    switch (number) {
    case 9: return QStringLiteral("Reset ") + (is(c.c2timehd, "H") ? unit : QStringLiteral("Days per Period"));
    case 11:
        return QStringLiteral("Reset Short Time ") + (is(c.c2stimehd, "H") ? unit : QStringLiteral("Days per Period"));
    case 18: return QStringLiteral("Set ") + c.nssacaption.trimmed() + QStringLiteral(" Flag");
    case 39: return QStringLiteral("Reset US$ Salary");
    default: break;
    }
    const AdgenOption* o = adgenOption(number);
    return o ? QString::fromLatin1(o->button) : QString();
}

double roundUpTo(double amount, double step)
{
    // Written as a negated test so that a step that is not a number is caught along with zero and
    // negative steps; the amount then comes back unrounded.
    if (!(step > 0)) return amount;
    // Whole cents keep binary fractions from pushing an exact multiple up a step. For 12.31 and a
    // step of 0.05, 1231 / 5 gives 246 with a remainder, so 247 * 5 = 1235, or 12.35. For -12.31
    // the division already cuts toward zero and gives -12.30.
    const long long cents = std::llround(amount * 100.0);
    const long long unit = std::llround(step * 100.0);
    // A step below half a cent rounds to 0 and would divide by zero below.
    if (unit <= 0) return amount;
    long long q = cents / unit;
    if (cents % unit != 0 && cents > 0) ++q;   // toward the next multiple above; a negative amount truncates up too
    return double(q * unit) / 100.0;
}

// Finds the lowest unused line number from 1 to 10, or 0 when all ten are taken. Numbers 1, 2 and
// 4 give 3; an empty list gives 1. The list is taken by value, so sorting does not touch the
// caller's.
int freeSequence(QList<int> seqs)
{
    std::sort(seqs.begin(), seqs.end());
    int counter = 1;
    for (int s : seqs) {
        // Sorted order makes the first number above the counter prove a gap. Duplicates and
        // numbers below 1 meet neither test and are passed over: 1, 1, 2 gives 3.
        if (s > counter) return counter;
        if (s == counter) ++counter;
        if (counter > 10) break;
    }
    return counter <= 10 ? counter : 0;
}

double overtimeValue(double qty, double baseRate, double otRate, const QString& normalUnit, const QString& otUnit,
                     double hoursPerDay, bool* unconverted)
{
    if (unconverted) *unconverted = false;
    // Valued in the unit of the normal rate first. A daily rate of 80 with 2 overtime hours at 1.5
    // gives 240, and 8 hours a day bring it to 30. An hourly rate of 10 with 2 overtime days gives
    // 30, then 240.
    double v = qty * baseRate * otRate;
    const bool normalHours = is(normalUnit, "H");
    const bool otHours = is(otUnit, "H");
    if (normalHours != otHours) {
        // Without hours per day the two units cannot be converted. The plain product is returned
        // and the flag, when the caller passed one, tells him so.
        if (!(hoursPerDay > 0)) {
            if (unconverted) *unconverted = true;
            return v;
        }
        v = otHours ? v / hoursPerDay : v * hoursPerDay;
    }
    return v;
}

// Returns the text of the first rule broken, or an empty text when the request may run. `focus`
// may be null; it receives the name of the control to correct and is left untouched when nothing
// fails.
QString adgenCheck(const AdgenRequest& r, QString* focus)
{
    auto fail = [focus](const char* text, const char* control) {
        if (focus) *focus = QString::fromLatin1(control);
        return QString::fromLatin1(text);
    };
    const bool percent = r.option >= 3 && r.option <= 7;
    if (percent && r.allowance) {
        const double rate =
            db().scalar(QStringLiteral("select A1BIGRATE from QVALLOW where A1COMP = ? and A1ALLOW = ?"), {ctx().c2comp, r.code})
                .toDouble();
        if (rate > 0) return fail("Allowance Code has rate - please change code", "dbgallow");
    }
    if ((r.option == 5 || r.option == 6) && r.amount == 0) return fail("Please enter a Percentage", "edtamt");
    if (r.option == 6 && r.code == r.baseCode)
        return fail("Deduction Codes Must be Different - please change one", "edtdedn");
    if (r.option == 26 && (r.bank == 0 || r.branch == 0)) return fail("You enter a valid Bank and Branch", "dbgbank");
    // createAllowance deletes the lines of the target code before the base code is summed, so
    // equal codes would give a base of 0.
    if (r.option == 5 && r.code == r.baseCode)
        return fail("Allowance Codes Must be Different - please change one", "edtcode");
    // The limit concerns figures that are quantities: codes with a rate and types "O" and "C".
    // Exactly 1000000 still passes, and a plain money amount may be larger.
    if (r.option == 1 && r.allowance && r.amount > 1000000) {
        QSqlQuery q = db().exec(QStringLiteral("select A1TYPE, A1BIGRATE from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                {ctx().c2comp, r.code});
        if (q.next()) {
            const QString type = q.value(0).toString().trimmed();
            if (q.value(1).toDouble() > 0 || is(type, "O") || is(type, "C"))
                return fail("Maximum Quantity Allowed is 1000000", "edtamt");
        }
    }
    return QString();
}

QString adgenQuestion(const AdgenRequest& r, const QString& amountText, const QString& yesNoText, const QString& methodText)
{
    QString text = QStringLiteral("Are you sure you want to ") + adgenButtonCaption(r.option);
    switch (r.option) {
    case 8: case 13: case 14: case 18: case 19: case 28: case 31:
        text += QStringLiteral(" to ") + yesNoText;
        break;
    case 12: text += QStringLiteral(" to ") + r.text; break;
    case 16: case 37: text += QStringLiteral(" to ") + methodText; break;
    case 23: text += QStringLiteral(" from ") + r.grade.trimmed() + QStringLiteral(" to ") + r.toGrade.trimmed(); break;
    case 26:
        text += QStringLiteral(" to Bank ") + QString::number(r.bank) + QStringLiteral(" Branch ") + QString::number(r.branch);
        break;
    case 17: case 20: case 21: case 22: case 27: case 29: case 30: case 34: case 35: case 36: case 38: case 40: case 41:
        break;
    default:
        // An empty text in place of a question tells the caller that there is no amount to ask
        // about.
        if (amountText.trimmed().isEmpty()) return QString();
        if (r.option >= 3 && r.option <= 7)
            text += QStringLiteral(" of ") + amountText + QStringLiteral("%");
        else if (r.option == 9 || r.option == 11)
            text += QStringLiteral(" to ") + amountText;
        else {
            // For a type "D" allowance the run uses each employee's own days and not the typed
            // amount, so the question leaves the amount out.
            QString type;
            if (r.allowance && r.option == 1)
                type = db().scalar(QStringLiteral("select A1TYPE from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                   {ctx().c2comp, r.code})
                           .toString()
                           .trimmed();
            if (!is(type, "D")) text += QStringLiteral(" of ") + amountText;
        }
        break;
    }
    return text + QStringLiteral("?");
}

QString adgenTooManyText(int count)
{
    return QStringLiteral("There were ") + QString::number(count)
           + QStringLiteral(" employee(s) that had too many Allowances or Deductions");
}

QList<AdgenEmployee> adgenSelect(const AdgenRequest& r)
{
    Context& c = ctx();
    const AdgenOption* o = adgenOption(r.option);
    // The filter builder takes its input from the shared context and leaves its result there. The
    // four fields are kept here, set for this option, and put back once the text has been copied,
    // so the user's own selection is not changed.
    const QString keepScope = c.staffscope, keepAbsent = c.absentmode, keepRange = c.pptrangeon, keepText = c.filtertext;
    c.staffscope = staffScope(r);
    c.absentmode = (o && o->takesAbsent) ? QStringLiteral("Y") : QStringLiteral("N");
    c.pptrangeon = QStringLiteral("N");
    c.filtertext.clear();
    e35mfilterplus();
    QString filter = c.filtertext;
    // Option 23 filters on the grade even when the request says all grades, because that grade is
    // the one being replaced.
    if (!r.allGrades || r.option == 23) filter += QStringLiteral(" and m1grade = ") + quoted(r.grade);
    if (!r.allPpts) filter += QStringLiteral(" and m1ppt = ") + quoted(r.ppt);
    c.staffscope = keepScope;
    c.absentmode = keepAbsent;
    c.pptrangeon = keepRange;
    c.filtertext = keepText;

    QSqlQuery q = selectFiltered(db(), QStringLiteral("QVMASTER"),
                                 QStringLiteral("M1NUMBER, M1PPT, M1GRADE, M1PMETHOD, M1ACNT, M1PAYMEDAID, M1TAXIND, M1SALARY, "
                                                "M1RATE, M1DAYS, M1STAMT, M1PAYE"),
                                 QStringLiteral("M1COMP = ?"), {c.c2comp}, filter, QStringLiteral("M1NUMBER"));
    // The whole list is held in memory, so the changes work from values read before the run's
    // first update.
    QList<AdgenEmployee> staff;
    while (q.next()) {
        AdgenEmployee e;
        e.number = keyText(q.value(0));
        e.ppt = keyText(q.value(1));
        e.grade = keyText(q.value(2));
        e.pmethod = q.value(3).toString().trimmed();
        e.acnt = keyText(q.value(4));
        e.paymedaid = q.value(5).toString().trimmed();
        e.taxind = q.value(6).toString().trimmed();
        e.salary = q.value(7).toDouble();
        e.rate = q.value(8).toDouble();
        e.days = q.value(9).toDouble();
        e.stamt = q.value(10).toDouble();
        e.paye = q.value(11).toDouble();
        staff << e;
    }
    return staff;
}

AdgenOutcome runAdgen(const AdgenRequest& r, Progress* progress)
{
    AdgenOutcome out;
    const AdgenOption* o = adgenOption(r.option);
    if (!o) return out;
    try {
        RunTransaction run;
        // Without the lock nothing has been read or changed yet, and the outcome goes back without
        // `ran` being set.
        if (!run.takeMajorRunLock()) return out;
        AdgenWork w(r);
        if (r.option == 4) bulkPrepare();   // the code tables the rate routines read
        // The type and rate belong to the code and not to the employee, so one read before the
        // loop serves everyone.
        if (o->input == AdgenInput::Code && r.allowance) {
            QSqlQuery q = db().exec(QStringLiteral("select A1TYPE, A1BIGRATE from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                    {w.comp, r.code});
            if (q.next()) {
                w.codeType = q.value(0).toString().trimmed();
                w.codeRate = q.value(1).toDouble();
            }
        }
        // The selection is complete before the first change, so an option that alters a grade or a
        // payment method cannot change who is visited.
        const QList<AdgenEmployee> staff = adgenSelect(r);
        if (progress) progress->start(staff.size(), adgenButtonCaption(r.option));
        for (const AdgenEmployee& e : staff) {
            ++out.read;
            // `read` counts everyone selected, `changed` those whose function returned true. The
            // difference is the employees passed over by a condition of the option.
            if (o->apply(w, e)) ++out.changed;
            if (progress) {
                progress->setCaption(e.number);
                progress->breathe();
            }
        }
        // Written inside the same transaction as the employee changes, so the flag and the changes
        // are committed together.
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = ? where P7COMP = ?"), {QStringLiteral("N"), w.comp});
        run.commit();
        // The copy in memory follows after the commit; if the commit throws, it keeps its old
        // value.
        ctx().p7flag87 = QStringLiteral("N");
        out.ran = true;
        out.tooMany = w.tooMany;
        out.longAccounts = w.longAccounts;
    } catch (const DbError& e) {
        // The counters may already hold employees handled before the error. A fresh outcome keeps
        // uncommitted work from being reported as done.
        out = AdgenOutcome{};
        out.failure = e.message();
        dialogs().message(out.failure);
    }
    if (progress) progress->finish();
    return out;
}

} // namespace qv
