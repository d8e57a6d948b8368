/*
 * Carries out twelve numbered corrections of employee and pay data, each as one repair run.
 * runStaffTask picks the pass by task number and runs it inside RepairRun, so an exception thrown
 * in a pass undoes what that pass wrote. The passes share one StaffResult for their counts and for
 * the cases they leave alone, and report progress through the show callback. Most read their rows
 * into memory first and then write row by row. The end-date pass and the two that need allowance
 * types also work through the shared context, which has to be filled before the shared routines
 * are called.
 */
#include "repairs/staffcorrections.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeedates.h"
#include "employees/lasttransactions.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <array>
#include <map>
#include <stdexcept>
#include <vector>

namespace qv {

namespace {

// The number and the pay point stay as stored, padding included, because they are bound again as
// keys; the name is trimmed, being for show.
struct Employee {
    QString number, name, ppt;
};

// The where text is spliced in after the fixed conditions, so it must begin with " and", and its
// values follow the company in the binds. The list is complete before it is returned, so a caller
// may update the tables while walking it.
std::vector<Employee> employees(const QString& where, const QVariantList& binds)
{
    std::vector<Employee> out;
    QVariantList b{ctx().c2comp};
    b += binds;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1name, m1ppt from qvmaster where m1comp = ? and m1number <> '99999'") + where
                                         + QStringLiteral(" order by m1number"),
                                     b);
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString()});
    return out;
}

// For the passes that walk transaction or deduction rows, which bring the employee's number but
// not his name.
QString masterName(const QString& number)
{
    return dm().ibquorin.scalar(QStringLiteral("select m1name from qvmaster where m1comp = ? and m1number = ?"), {ctx().c2comp, number}).toString().trimmed();
}

void breathe(const QString& number) { progress().breathe(number); }

// Besides blank text, a date mask without digits counts as empty. Two blanks, a slash, two blanks
// and a slash come out of trimmed() as "/  /", which is why that form is compared.
bool emptyDate(const QString& d)
{
    const QString t = d.trimmed();
    return t.isEmpty() || t == QLatin1String("//") || t == QLatin1String("/  /");
}

double cents(long double v) { return double(b10cents(v)); }

// "dd/mm/yyyy" to "yyyy/mm/dd" (the text as it is when it is not a date).
QString yearFirst(const QString& date)
{
    const DateParts d = splitDateParts(date);
    if (!d.valid) return date.trimmed();
    // The zero padding matters: leaveTakenTransactions compares this text with the stored l3from,
    // so day 5 of month 3 in 2017 has to come out as 2017/03/05 and not as 2017/3/5.
    return QStringLiteral("%1/%2/%3").arg(d.year, 4, 10, QLatin1Char('0')).arg(d.month, 2, 10, QLatin1Char('0')).arg(d.day, 2, 10, QLatin1Char('0'));
}

// While it lives, an error the shared routines show is held instead (to be reported once, as the
// run's failure); every other dialog goes through as before.
class HeldErrors : public Dialogs {
public:
    // The object gives itself to the dialogs register as owner and keeps the previous dialogs in
    // inner_. It must therefore be created with new, and be ended through release() instead of a
    // delete.
    HeldErrors()
    {
        auto self = std::unique_ptr<Dialogs>(this);
        inner_ = setDialogs(std::move(self));
    }
    ~HeldErrors() override = default;
    // Puts the previous dialogs back (which ends this object) and hands the errors held.
    static QString release(HeldErrors* h)
    {
        // Copied before the swap below, since h is destroyed when mine goes out of scope at the
        // return. The caller must not use h afterwards.
        const QString text = h->errors_;
        std::unique_ptr<Dialogs> mine = setDialogs(std::move(h->inner_));
        return text;
    }
    void message(const QString& t) override { out().message(t); }
    bool confirm(const QString& t) override { return out().confirm(t); }
    bool okCancel(const QString& t) override { return out().okCancel(t); }
    Answer yesNoCancel(const QString& t) override { return out().yesNoCancel(t); }
    // Several errors of one call are kept in the order they came, one to a line, and come out
    // together from release().
    void error(const QString& t) override { errors_ += (errors_.isEmpty() ? QString() : QStringLiteral("\n")) + t; }
    bool inputText(const QString& c, const QString& p, QString& v) override { return out().inputText(c, p, v); }
    QString openFileName(const QString& c, const QString& f, const QString& x) override { return out().openFileName(c, f, x); }
    QString saveFileName(const QString& c, const QString& f, const QString& x) override { return out().saveFileName(c, f, x); }
    QString folderName(const QString& c, const QString& f) override { return out().folderName(c, f); }

private:
    // inner_ is empty when no dialogs were registered before; the calls then go to the console
    // ones.
    Dialogs& out() { return inner_ ? *inner_ : console_; }
    std::unique_ptr<Dialogs> inner_;
    ConsoleDialogs console_;
    QString errors_;
};

// ---- tasks 4 and 5 ----

// The fourteen fields, as read and written in this order.
const QStringList kLeaveFields{"t1fune", "t1func", "t1pension2e", "t1pension2c", "t1pensione", "t1pensionc", "t1nssae",
                               "t1nssac", "t1nece", "t1necc", "t1medaide", "t1medaiddep", "t1medaidc", "t1nssai"};
// Position of t1medaiddep in kLeaveFields, counted from 0. It lies between the employee's medical
// field (10) and the employer's (12), so a change to the order of that list has to be followed
// here and in kLeaveDedns.
constexpr size_t kMedaidDep = 11;

// A deduction's employee and employer fields (positions in kLeaveFields), its code and the
// sequence of its year-to-date row.
struct DednField {
    size_t employee;
    size_t employer;
    int code;
    int seq;
};
// Funeral, second pension, pension, NSSA, NEC, medical aid (its dependants' part apart).
const std::array<DednField, 6> kLeaveDedns{{{0, 1, 86, 24}, {2, 3, 88, 23}, {4, 5, 90, 11}, {6, 7, 91, 12}, {8, 9, 92, 13}, {10, 12, 93, 14}}};

// The transactions tasks 4 and 5 walk (paying leave periods in advance) and the columns the screen
// lists of them. Bound: company, working year, to-period, from-period.
const QString kLeaveRowColumns = QStringLiteral("t1number, t1year, t1period, t1paydate, t1lveperiods");
// Kept apart from the column list so that the pass can add its fourteen fields while the screen
// reads five columns. Both get the same rows in the same order, which is what lets
// leavePeriodDeductions report a row by its position.
const QString kLeaveRowsFrom = QStringLiteral(" from qvtran where t1comp = ? and t1actyear = ? and t1period <= ? and t1period >= ? "
                                              "and t1lveperiods > 0 and t1number <> '99999' order by t1number, t1year, t1period");

// ---- task 10 ----

// The period's rows of the sundry codes that task 10 walks and the columns the screen lists of
// them. Bound: company, period, working year.
const QString kSundryRowColumns = QStringLiteral("y2number, y2year, y2period, y2amt, y2dedn");
const QString kSundryRowsFrom = QStringLiteral(" from qvytddedn where y2comp = ? and y2period = ? and y2year = ? "
                                               "and (y2dedn < 81 or y2dedn in (85, 98, 99)) order by y2number, y2seq");


// ---- task 7 ----

struct CodeTotals {
    // The a fields hold the allowance side of a code and the d fields its deduction side: amount,
    // quantity and number of rows. One code number can have both sides, as the two tables are
    // added up separately.
    long double aamt = 0, aqty = 0, damt = 0, dqty = 0;
    int anum = 0, dnum = 0;
};
// The year-to-date code of the net rounded up, and the control line of the rounding ("Round Up"),
// which is also the year-to-date code of the net rounded down.
constexpr int kRoundingUp = 99;
constexpr int kRoundingLine = 101;

// The statement that walks the company's employees but 99999 and reads each one's year-to-date
// rows of one period through their key: his own net (non-benefit allowances less deductions) added
// up by payment method ("C" cash, "B" bank, any other mobile money) for those above 0, the employees
// with rows, and the allowance and deduction rows read. Bound: company, year, period, then the
// `benefits` benefit codes. The block's variables are written ": name" (a colon, a blank): the
// query layer would take ":name" for a named placeholder; the server reads both alike.
QString ownNetsBlock(qsizetype benefits)
{
    // An empty "in ()" is not valid SQL, so without benefit codes the test is a condition that is
    // false for each row, and each allowance counts towards the net.
    QString params, benefitTest = QStringLiteral("1 = 0");
    if (benefits > 0) {
        QStringList names;
        // Two benefit codes give the parameters ", b0 integer = ?, b1 integer = ?" and the test
        // "y1allow in (: b0, : b1)". The codes themselves are bound by the caller, after company,
        // year and period.
        for (qsizetype i = 0; i < benefits; ++i) {
            params += QStringLiteral(", b%1 integer = ?").arg(i);
            names << QStringLiteral(": b%1").arg(i);
        }
        benefitTest = QStringLiteral("y1allow in (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // The block returns a single row, from the suspend after its loop. An employee with allowances
    // of 500, a benefit of 50 and deductions of 120 adds 380 under his payment method. One whose
    // net is 0 or below still counts in counted, arows and drows but in none of the payment
    // groups; one without rows in the period counts nowhere.
    return QStringLiteral("execute block (comp type of column qvmaster.m1comp = ?, yr integer = ?, per integer = ?") + params
           + QStringLiteral(") returns (counted integer, arows bigint, drows bigint, cashn integer, cashamt double precision, bankn integer, "
                            "bankamt double precision, econ integer, ecoamt double precision) as "
                            "declare variable num type of column qvmaster.m1number; declare variable pm type of column qvmaster.m1pmethod; "
                            "declare variable ac integer; declare variable an double precision; declare variable dc integer; "
                            "declare variable dn double precision; declare variable mine double precision; "
                            "begin counted = 0; arows = 0; drows = 0; cashn = 0; cashamt = 0; bankn = 0; bankamt = 0; econ = 0; ecoamt = 0; "
                            "for select m1number, m1pmethod from qvmaster where m1comp = : comp and m1number <> '99999' into : num, : pm do begin "
                            "select count(*), sum(case when ")
           + benefitTest
           + QStringLiteral(" then 0 else y1amt end) from qvytdallow where y1comp = : comp and y1number = : num and y1year = : yr "
                            "and y1period = : per into : ac, : an; "
                            "select count(*), sum(y2amt) from qvytddedn where y2comp = : comp and y2number = : num and y2year = : yr "
                            "and y2period = : per into : dc, : dn; "
                            "if (ac + dc > 0) then begin counted = counted + 1; arows = arows + ac; drows = drows + dc; "
                            "mine = coalesce(an, 0) - coalesce(dn, 0); "
                            "if (mine > 0) then begin "
                            "if (pm = 'C') then begin cashn = cashn + 1; cashamt = cashamt + mine; end "
                            "else if (pm = 'B') then begin bankn = bankn + 1; bankamt = bankamt + mine; end "
                            "else begin econ = econ + 1; ecoamt = ecoamt + mine; end end end end suspend; end");
}

} // namespace

QString staffTaskCaption(int task)
{
    // Position 0 belongs to task 1. Tasks 4 and 5 share a caption and differ in the question
    // below. A number outside 1 to 12 gives an empty text, while runStaffTask refuses it with an
    // exception.
    static const QStringList captions{"Change Absent Staff to Terminated", "Write away Last Paydate", "Correct End Date records",
                                      "Correct Leave Period Dedns", "Correct Leave Period Dedns", "Correct Net Salary for Short Time",
                                      "Correct Control Totals", "Correct Leave Taken", "Recreate Transaction",
                                      "Correct Sundry Dedns", "Create Duplicate Pmasters", "Correct NSSAI"};
    return task >= 1 && task <= 12 ? captions[task - 1] : QString();
}

QString staffTaskQuestion(int task)
{
    // Must stay in the same order as the captions above, as both lists are indexed by task - 1.
    static const QStringList texts{"Check all Absent Staff?", "Correct all Employees?", "Check End Dates?", "Correct Leave Period Dedns?",
                                   "Correct Leave Period Transactions?", "Correct all Employees?", "Correct Control Totals?",
                                   "Correct Leave Taken?", "Correct all Employees?", "Correct Sundry Dedns?",
                                   "Create Duplicate Pmasters?", "Correct NSSAI?"};
    return task >= 1 && task <= 12 ? QStringLiteral("Are you sure you want to ") + texts[task - 1] : QString();
}

// ---- tasks 1 to 3 ----

void endDatesPass(const StaffTask& t, StaffResult& r, const StaffShow& show)
{
    // Tasks 1 to 3 share this pass and differ in the employees taken: task 1 those marked absent
    // without an end year, tasks 2 and 3 those with an end year. The writing itself is left to the
    // shared date routines, which take no arguments, so year and employee are put in the context
    // before they are called.
    Context& c = ctx();
    c.viewyear = t.year;
    a143storedates();
    // Filter and open state left by earlier use of the tables are dropped, so that the locate
    // below searches the master table without an old filter; ensureOpen() opens it again.
    for (Table* tb : {&dm().qvmastertbl, &dm().qvpmastertbl}) {
        tb->setFilter(QString());
        tb->close();
    }
    const std::vector<Employee> staff = t.task == 1 ? employees(QStringLiteral(" and m1absent = 'Y' and m1endyr = 0"), {})
                                                    : employees(QStringLiteral(" and m1endyr > 0"), {});
    progress().setTotal(qint64(staff.size()));
    for (const Employee& e : staff) {
        ++r.read;
        // Set before the locate and the two date routines. The number and pay point are the
        // stored, untrimmed texts.
        c.m1number = e.number;
        c.m1ppt = e.ppt;
        c.m1name = e.name;
        // The dates and history tables are details of the employee's master row: stand on it.
        if (!dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, e.number}, Locate::CaseInsensitive))
            throw std::runtime_error(QStringLiteral("Employee %1 could not be read: nothing has been changed").arg(e.number.trimmed()).toStdString());
        // Run before the test of c.d3end: the value still in the context would otherwise belong to
        // the employee before. An employee whose end date is empty is counted as read and left as
        // he is.
        d03locatedates();
        if (!emptyDate(c.d3end)) {
            // Both variables stand outside the block below because Hold's destructor fills errors
            // as that block ends, and the test after it needs both.
            bool written = false;
            QString errors;
            {
                // Owned by the dialogs register until released, also when the routine throws.
                struct Hold {
                    // The destructor puts the previous dialogs back on a normal end and on an
                    // exception alike. Without it the error collector would stay registered, and
                    // later errors of the program would be held instead of shown.
                    HeldErrors* held;
                    QString* out;
                    ~Hold() { *out = HeldErrors::release(held); }
                } hold{new HeldErrors, &errors};
                written = d292lastofalltran();
            }
            if (!written)
                throw std::runtime_error((QStringLiteral("The dates of employee %1 could not be written: ").arg(e.number.trimmed()) + errors).toStdString());
            // The flag is read from the context after a successful call, so an employee who was
            // processed without it being "Y" raises read but not changed.
            if (c.changed == QLatin1String("Y")) ++r.changed;
        }
        // The last argument is the position in the rows the screen lists. This pass walks
        // employees and not listed rows, hence -1; tasks 4, 5 and 10 pass a real position.
        if (show) show(e.number, e.name, r.read, r.changed, -1);
        breathe(e.number);
    }
}

// ---- tasks 4 and 5 ----

void leavePeriodDeductions(const StaffTask& t, StaffResult& r, const StaffShow& show)
{
    // Task 4 divides the fourteen fields of a transaction by the periods it covers and takes the
    // difference out of the year-to-date tables. Task 5 multiplies the fields and leaves the
    // year-to-date tables alone.
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    const bool divide = t.task == 4;
    struct Row {
        QString number;
        int year, period, extra;
        std::array<double, 14> v;
    };
    // The rows are read in full before the first update, so the pass does not write to qvtran
    // while a cursor on it is open.
    std::vector<Row> rows;
    // The rows the screen lists (its five columns first), in the same order.
    QSqlQuery q = db.exec(QStringLiteral("select ") + kLeaveRowColumns + QStringLiteral(", ") + kLeaveFields.join(QStringLiteral(", ")) + kLeaveRowsFrom,
                          {comp, t.year, t.toPeriod, t.fromPeriod});
    while (q.next()) {
        // Columns 0 to 4 are those of kLeaveRowColumns, of which t1paydate (3) is for the screen
        // and not used here. The fourteen fields start at 5, so a column added to that list would
        // shift them.
        Row row{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(4).toInt(), {}};
        for (int i = 0; i < 14; ++i) row.v[size_t(i)] = q.value(5 + i).toDouble();
        rows.push_back(row);
    }
    progress().setTotal(qint64(rows.size()));
    // Gives "t1fune = ?, t1func = ?, ..." in the order of kLeaveFields, the order in which the
    // values are bound below, before the key.
    QString sets;
    for (const QString& f : kLeaveFields) sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + f + QStringLiteral(" = ?");
    for (size_t at = 0; at < rows.size(); ++at) {
        const Row& row = rows[at];
        ++r.read;
        // The transaction's own period counts besides those in t1lveperiods: a value of 2 means
        // amounts for 3 periods.
        const int periods = row.extra + 1;
        // A copy, because the old values in row.v are still needed for the differences below.
        std::array<double, 14> now = row.v;
        // Values of 0 or below stay as they are. With 3 periods a stored 90 becomes 30 under task
        // 4, and a stored 30 becomes 90 under task 5.
        for (double& v : now)
            if (v > 0) v = divide ? cents((long double)v / periods) : cents((long double)v * periods);
        QVariantList binds;
        for (double v : now) binds << v;
        binds << comp << row.number << row.year << row.period;
        db.exec(QStringLiteral("update qvtran set ") + sets + QStringLiteral(" where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), binds);
        ++r.changed;
        if (divide) {
            for (const DednField& d : kLeaveDedns) {
                // Code 93 is the one deduction whose year-to-date amount takes in two transaction
                // fields, the employee's part and the dependants'. For the other codes newDep
                // stays 0.
                const bool medical = d.code == 93;
                const long double newE = now[d.employee], newC = now[d.employer], newDep = medical ? now[kMedaidDep] : 0;
                // A deduction with nothing left above 0 on either side after the division needs no
                // year-to-date correction.
                if (!(newE > 0 || newC > 0 || (medical && newDep > 0))) continue;
                const long double oldE = (long double)row.v[d.employee] + (medical ? row.v[kMedaidDep] : 0);
                // What the year-to-date row holds too much. Medical aid of 60 for the employee, 30
                // for dependants and 90 from the employer over 3 periods becomes 20, 10 and 30, so
                // amtDiff is 90 - 20 - 10 = 60 and empDiff is 90 - 30 = 60.
                const double amtDiff = cents(oldE - newE - newDep);
                const double empDiff = cents((long double)row.v[d.employer] - newC);
                // With no difference there is nothing to write, and a year-to-date row that does
                // not exist is then not reported either.
                if (amtDiff == 0 && empDiff == 0) continue;
                // The employee's row of the period by his own key and the code's sequence, the code checked.
                QSqlQuery y = db.exec(QStringLiteral("update qvytddedn set y2amt = coalesce(y2amt, 0) - ?, y2qty = coalesce(y2qty, 0) - ? "
                                                     "where y2comp = ? and y2number = ? and y2year = ? and y2period = ? and y2seq = ? and y2dedn = ?"),
                                      {amtDiff, empDiff, comp, row.number, t.year, row.period, d.seq, d.code});
                // A missing row does not stop the run: it is named for the closing text that
                // runStaffTask shows. The test also covers -1, which Qt gives when the number of
                // rows is not known.
                if (y.numRowsAffected() <= 0)
                    r.named << QStringLiteral("Employee %1 period %2: no year-to-date row of deduction %3").arg(row.number.trimmed()).arg(row.period).arg(d.code);
                // This row has no period in its key: it holds the employee's figure of the code
                // for the year. It takes the same differences as the period's row, which keeps the
                // two in step.
                db.exec(QStringLiteral("update qvytdless set y8amt = coalesce(y8amt, 0) - ?, y8qty = coalesce(y8qty, 0) - ? "
                                       "where y8comp = ? and y8number = ? and y8year = ? and y8dedn = ?"),
                        {amtDiff, empDiff, comp, row.number, t.year, d.code});
                // The same differences once more, now in the company's row of the code for the
                // year, which has no employee in its key.
                db.exec(QStringLiteral("update qvytdcdedn set y7amt = coalesce(y7amt, 0) - ?, y7qty = coalesce(y7qty, 0) - ? "
                                       "where y7comp = ? and y7year = ? and y7dedn = ?"),
                        {amtDiff, empDiff, comp, t.year, d.code});
            }
        }
        // at is the row's position in the list that staffTaskRows gives for tasks 4 and 5.
        if (show) show(row.number, masterName(row.number), r.read, r.changed, int(at));
        breathe(row.number);
    }
}

// ---- task 6 ----

void shortTimeNetSalary(const StaffTask& t, StaffResult& r, const StaffShow& show)
{
    // Moves the code 96 deductions of a transaction into t1stamt and lowers the net salary by
    // them. With salary and net salary of 500 and code 96 rows of 40, t1stamt becomes 40, t1netsal
    // 460, and t1odedns and the control line drop by 40.
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    const std::vector<Employee> staff = employees(QString(), {});
    progress().setTotal(qint64(staff.size()));
    for (const Employee& e : staff) {
        ++r.read;
        struct Row {
            int year, period;
        };
        std::vector<Row> rows;
        // The query is held to 2017 besides the chosen year, so for another year employees are
        // read and nothing is changed. A corrected row has t1stamt above 0 and no longer matches,
        // so running the task again does not subtract twice.
        QSqlQuery q = db.exec(QStringLiteral("select t1year, t1period from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1year = 2017 "
                                             "and t1salary = t1netsal and coalesce(t1stamt, 0) = 0 order by t1period"),
                              {comp, e.number, t.year});
        while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toInt()});
        for (const Row& row : rows) {
            const double sum = cents(db.scalar(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = ? and y2number = ? and y2actyear = ? "
                                                              "and y2dedn = 96 and y2year = ? and y2period = ?"),
                                               {comp, e.number, t.year, row.year, row.period})
                                         .toDouble());
            // Without an amount of code 96 above 0 the equal salary and net salary are taken as
            // right, and the row stays.
            if (!(sum > 0)) continue;
            db.exec(QStringLiteral("update qvtran set t1stamt = ?, t1netsal = t1netsal - ?, t1odedns = coalesce(t1odedns, 0) - ? where t1comp = ? "
                                   "and t1number = ? and t1year = ? and t1period = ?"),
                    {sum, sum, sum, comp, e.number, row.year, row.period});
            db.exec(QStringLiteral("update qvcontrol set c6aamt = coalesce(c6aamt, 0) - ? where c6comp = ? and c6ppt = '999' and c6taxyear = ? "
                                   "and c6period = ? and c6seq = 0"),
                    {sum, comp, row.year, row.period});
            ++r.changed;
        }
        if (show) show(e.number, e.name, r.read, r.changed, -1);
        breathe(e.number);
    }
}

// ---- task 7 ----

void controlTotals(const StaffTask& t, StaffResult& r, const StaffShow& show)
{
    // Rebuilds the control lines and the company-total row of one period, the from-period of the
    // task, out of the year-to-date rows. The steps build on each other: the employees' own nets,
    // the sums by code, the code lines, the four total lines, and last the company row with the
    // carried-forward figures.
    Database& db = dm().ibquorin;
    Context& c = ctx();
    const QString comp = c.c2comp;
    const int year = t.year;
    const int period = t.fromPeriod;
    // Called before c.allowtypes is read below, as in recreateTransaction; that table decides
    // which codes are benefits.
    f50readallow();
    // Codes 0 to 100, and the rounding line 101 (allowance side only, below).
    std::array<CodeTotals, 102> code{};
    // Sums are kept in long double and narrowed to double when they are bound, so that long
    // additions lose less precision on the way.
    long double salary = 0, benefits = 0, allowances = 0, gross = 0, payeAmt = 0, statutory = 0, other = 0, net = 0;
    int payeRows = 0;
    int cashN = 0, bankN = 0, ecoN = 0;
    long double cashAmt = 0, bankAmt = 0, ecoAmt = 0;
    // The benefit codes as the allowance table gives them.
    QVariantList benefitCodes;
    // The position in allowtypes is the allowance code, and "B" marks a benefit. The list serves
    // both the server block and the sorting of the code sums, so the two agree on what belongs to
    // the net.
    for (size_t k = 0; k < c.allowtypes.size(); ++k)
        if (c.allowtypes[k].trimmed() == QLatin1String("B")) benefitCodes << int(k);
    // Each employee's own net (his non-benefit allowances less his deductions), read per master row
    // of the walk (every employee of the company but 99999) through the key of the year-to-date
    // tables and added up by payment method on the server; the rows so read are counted (compared
    // below with the rows of the period, to find rows of numbers outside the walk).
    QSqlQuery own = db.exec(ownNetsBlock(benefitCodes.size()), QVariantList{comp, year, period} + benefitCodes);
    int counted = 0;
    qint64 walkedAllow = 0, walkedDedn = 0;
    // The positions follow the returns list of ownNetsBlock; a change to one needs the other
    // changed too.
    if (own.next()) {
        counted = own.value(0).toInt();
        walkedAllow = own.value(1).toLongLong();
        walkedDedn = own.value(2).toLongLong();
        cashN = own.value(3).toInt();
        cashAmt = own.value(4).toDouble();
        bankN = own.value(5).toInt();
        bankAmt = own.value(6).toDouble();
        ecoN = own.value(7).toInt();
        ecoAmt = own.value(8).toDouble();
    }
    // The codes' rows grouped by code. When the period holds more rows than the walk read, some belong
    // to numbers outside the walk: the codes are then summed over the walk's own numbers only. (The
    // walk's rows are among those summed, so equal counts mean the same rows.)
    auto byCode = [&](const char* p, bool allowances, qint64 walked, const std::function<void(int, int, long double, long double, bool)>& add) {
        // The prefix "y1" or "y2" is put into the column names, so one routine reads both tables.
        // For "y1" the select becomes y1allow, count(*), sum(y1qty), sum(y1amt) from qvytdallow.
        const QString t = QLatin1String(p);
        const QString cols = QStringLiteral("select %1%2, count(*), sum(%1qty), sum(%1amt)").arg(t, allowances ? QStringLiteral("allow") : QStringLiteral("dedn"));
        const QString from = QStringLiteral(" from %1 where %2comp = ? and %2year = ? and %2period = ?")
                                 .arg(allowances ? QStringLiteral("qvytdallow") : QStringLiteral("qvytddedn"), t);
        const QString group = QStringLiteral(" group by %1%2").arg(t, allowances ? QStringLiteral("allow") : QStringLiteral("dedn"));
        // First every row; when they are more than the walk read, every number's but 99999's (the
        // company's own); then only rows of numbers with a master row.
        const QString but99999 = QStringLiteral(" and %1number <> '99999'").arg(t);
        const QString walkOnly = but99999 + QStringLiteral(" and exists (select 1 from qvmaster where m1comp = %1comp and m1number = %1number)").arg(t);
        const QVariantList binds{comp, year, period};
        struct Group {
            int code, rows;
            double qty, amt;
            bool benefit;
        };
        std::vector<Group> groups;
        qint64 rows = 0;
        // Each attempt is narrower than the one before, and the first whose row count equals the
        // walk's is used. If the walk read 120 rows and the period holds 123, three of them under
        // 99999, the first attempt gives 123 and the second 120, which ends the loop.
        for (const QString& only : {QString(), but99999, walkOnly}) {
            groups.clear();
            rows = 0;
            QSqlQuery q = db.exec(cols + from + only + group, binds);
            while (q.next()) {
                const int k = q.value(0).toInt();
                // A code's rows are all of one type: a benefit's, or not.
                groups.push_back({k, q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(), allowances && benefitCodes.contains(k)});
                rows += groups.back().rows;
            }
            if (rows == walked) break;
        }
        // Even the narrowest selection does not match the walk, so nets and code sums would come
        // from different rows. The exception makes the run roll back.
        if (rows != walked)
            throw std::runtime_error(QStringLiteral("The year-to-date rows of period %1 changed while they were read: nothing has been changed").arg(period).toStdString());
        // The sums are passed on after the counts agree, so groups of a rejected attempt do not
        // get into the totals.
        for (const Group& g : groups) add(g.code, g.rows, g.qty, g.amt, g.benefit);
    };
    byCode("y1", true, walkedAllow, [&](int allow, int rows, long double qty, long double amt, bool benefit) {
        // The rounding of the net, which the pay update keeps as code 99 (up) or 101 (down), is one
        // control line, 101 ("Round Up"), as pay generation posts it: on a line of its own code too
        // it would count twice among the code lines.
        const int line = allow == kRoundingUp || allow == kRoundingLine ? kRoundingLine : allow;
        // The bound protects the array. A code outside 0 to 101 gets no control line, but its
        // amount still goes into the sums below.
        if (line >= 0 && line <= kRoundingLine) {
            code[size_t(line)].anum += rows;
            code[size_t(line)].aqty += qty;
            code[size_t(line)].aamt += amt;
        }
        if (allow == 0)
            salary += amt;
        else if (benefit)
            benefits += amt;
        else
            allowances += amt;
        // Benefits are not paid out, so they stay out of gross and net. Salary 1000, allowances
        // 200 and a benefit of 50 give a gross of 1200.
        if (!benefit) {
            gross += amt;
            net += amt;
        }
    });
    byCode("y2", false, walkedDedn, [&](int dedn, int rows, long double qty, long double amt, bool) {
        // Deductions have lines for codes 0 to 100; 101 is left to the rounding on the allowance
        // side. A code beyond that still lowers the net.
        if (dedn >= 0 && dedn <= 100) {
            code[size_t(dedn)].dqty += qty;
            code[size_t(dedn)].damt += amt;
            code[size_t(dedn)].dnum += rows;
        }
        // Code 100 is kept apart, 81 to 95 and 97 are the statutory group, and the rest, such as
        // 96, 98 and 99, are the others. recreateTransaction splits by the same limits, so a
        // change has to be made in both.
        if (dedn == 100) {
            payeAmt += amt;
            payeRows += rows;
        } else if ((dedn >= 81 && dedn <= 95) || dedn == 97) {
            statutory += amt;
        } else {
            other += amt;
        }
        net -= amt;
    });
    r.read = counted;
    if (show) show(QString(), QString(), r.read, r.changed, -1);
    long double bfGross = 0, bfNet = 0;
    // The previous period's carried-forward figures become this one's brought-forward ones. Period
    // 1, or a previous period without a row, starts from 0. With 2000 carried forward and a gross
    // of 1000, this period carries 3000.
    if (period > 1) {
        QSqlQuery bf = db.exec(QStringLiteral("select c7cfgross, c7cfnet from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                               {comp, year, period - 1});
        if (bf.next()) {
            bfGross = bf.value(0).toDouble();
            bfNet = bf.value(1).toDouble();
        }
    }

    // The control lines of the period: each code's figures on the line that carries it.
    struct Line {
        // A line can carry an allowance code and an unrelated deduction code side by side, and
        // either may be null.
        int seq;
        QVariant acode, dcode;
    };
    std::vector<Line> lines;
    QSqlQuery l = db.exec(QStringLiteral("select c6seq, c6acode, c6dcode from qvcontrol where c6comp = ? and c6ppt = '999' and c6taxyear = ? "
                                         "and c6period = ? order by c6seq"),
                          {comp, year, period});
    int lastLine = 0;
    while (l.next()) {
        const int seq = l.value(0).toInt();
        lines.push_back({seq, l.value(1), l.value(2)});
        if (seq < 408 && seq > lastLine) lastLine = seq;
    }
    // Gives the first line in c6seq order that carries the code on the asked side, or -1. The null
    // test is needed because a null converts to 0 and would pass for code 0. The total lines are
    // skipped, as they are rebuilt separately.
    auto lineOf = [&](bool allowance, int c) -> int {
        for (const Line& x : lines) {
            if (x.seq >= 408 && x.seq <= 411) continue;
            const QVariant& v = allowance ? x.acode : x.dcode;
            if (!v.isNull() && v.toInt() == c) return x.seq;
        }
        return -1;
    };
    std::vector<int> newAllow, newDedn;
    for (int k = 0; k <= kRoundingLine; ++k) {
        const CodeTotals& ct = code[size_t(k)];
        // A side is in use when its amount or its quantity is not 0. Rows of 5 and -5 without
        // quantity cancel out: an existing line then gets zeros, its row count included, and no
        // new line is added for them.
        const bool aAny = ct.aamt != 0 || ct.aqty != 0;
        const bool dAny = ct.damt != 0 || ct.dqty != 0;
        // Line 101 is the rounding's on the allowance side only: deductions carry codes to 100.
        const int aLine = lineOf(true, k), dLine = k < kRoundingLine ? lineOf(false, k) : -1;
        // An existing line is overwritten even with zeros, so figures of a code that no longer has
        // rows do not remain.
        if (aLine >= 0)
            db.exec(QStringLiteral("update qvcontrol set c6aamt = ?, c6aqty = ?, c6anum = ? where c6comp = ? and c6ppt = '999' and c6taxyear = ? "
                                   "and c6period = ? and c6seq = ?"),
                    {double(ct.aamt), double(ct.aqty), aAny ? ct.anum : 0, comp, year, period, aLine});
        else if (aAny)
            newAllow.push_back(k);
        if (dLine >= 0)
            db.exec(QStringLiteral("update qvcontrol set c6damt = ?, c6dqty = ?, c6dnum = ? where c6comp = ? and c6ppt = '999' and c6taxyear = ? "
                                   "and c6period = ? and c6seq = ?"),
                    {double(ct.damt), double(ct.dqty), dAny ? ct.dnum : 0, comp, year, period, dLine});
        else if (dAny)
            newDedn.push_back(k);
    }
    const size_t added = std::max(newAllow.size(), newDedn.size());
    for (size_t i = 0; i < added; ++i) {
        const int seq = lastLine + int(i) + 1;
        // Numbers from 408 belong to the total lines, so a code line must not reach them. The
        // exception makes the run roll back the updates already done.
        if (seq >= 408) throw std::runtime_error("The control lines of the period are full: nothing has been changed");
        // Declared inside the loop so that they start null for each line; the side without a code
        // is then stored as null and not as 0.
        QVariant acode, aamt, aqty, anum, dcode, damt, dqty, dnum;
        if (i < newAllow.size()) {
            const CodeTotals& ct = code[size_t(newAllow[i])];
            acode = newAllow[i];
            aamt = double(ct.aamt);
            aqty = double(ct.aqty);
            anum = ct.anum;
        }
        if (i < newDedn.size()) {
            const CodeTotals& ct = code[size_t(newDedn[i])];
            dcode = newDedn[i];
            damt = double(ct.damt);
            dqty = double(ct.dqty);
            dnum = ct.dnum;
        }
        db.exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6sem, c6actyear, c6acode, c6aamt, c6aqty, c6anum, "
                               "c6dcode, c6damt, c6dqty, c6dnum) values (?, '999', ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {comp, year, period, seq, year, acode, aamt, aqty, anum, dcode, damt, dqty, dnum});
    }
    // The total lines.
    const int staffPaid = cashN + bankN + ecoN;
    const long double deductions = statutory + other + payeAmt;
    // dside is false for a line that has no deduction side at all, whatever damt holds.
    struct Total {
        int seq;
        long double aamt;
        QVariant anum;
        bool dside;
        long double damt;
        QVariant dnum;
    };
    const std::array<Total, 4> totals{{{408, benefits, QVariant(), false, 0, QVariant()},
                                       {409, allowances, QVariant(), true, deductions, QVariant()},
                                       {410, gross, code[0].anum, true, net, staffPaid},
                                       {411, gross + benefits, code[0].anum, true, net + benefits, staffPaid}}};
    for (const Total& x : totals) {
        // Deleted first and inserted again when there is something to show, so a total that has
        // become 0 on both sides leaves no line behind.
        db.exec(QStringLiteral("delete from qvcontrol where c6comp = ? and c6ppt = '999' and c6taxyear = ? and c6period = ? and c6seq = ?"),
                {comp, year, period, x.seq});
        const bool aSide = x.aamt != 0;
        const bool dSide = x.dside && x.damt != 0;
        if (!aSide && !dSide) continue;
        // A side whose amount is 0 is stored as null, code and count included. On a side in use
        // the code is the line's own number.
        db.exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6sem, c6actyear, c6acode, c6aamt, c6anum, "
                               "c6dcode, c6damt, c6dnum) values (?, '999', ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?)"),
                {comp, year, period, x.seq, year, aSide ? QVariant(x.seq) : QVariant(), aSide ? QVariant(double(x.aamt)) : QVariant(),
                 aSide ? x.anum : QVariant(), dSide ? QVariant(x.seq) : QVariant(), dSide ? QVariant(double(x.damt)) : QVariant(),
                 dSide ? x.dnum : QVariant()});
    }
    // The company-total row.
    const QVariantList key{comp, year, period};
    // A missing company row is created with its key alone, so that the one update below serves
    // both cases.
    if (db.scalar(QStringLiteral("select count(*) from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key).toInt() == 0)
        db.exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period) values (?, '999', ?, ?)"), key);
    // In the order of the update's columns, the key last. The salary is bound twice, for c7salary
    // and c7netsal, and so is the number of employees, for c7count and c7fds. c7dedns gets the
    // statutory group without code 100, which has c7payeamt of its own.
    QVariantList binds{year, double(bfGross), double(bfNet), double(bfGross + gross), double(bfNet + net), double(salary), double(salary), double(gross),
                       double(net), double(allowances), double(statutory), double(other), double(benefits), double(payeAmt), payeRows, counted,
                       counted, double(cashAmt), double(bankAmt), double(ecoAmt), cashN, bankN, ecoN};
    binds += key;
    db.exec(QStringLiteral("update qvcotots set c7actyear = ?, c7sem = '1', c7bfgross = ?, c7bfnet = ?, c7cfgross = ?, c7cfnet = ?, c7salary = ?, "
                           "c7netsal = ?, c7gross = ?, c7net = ?, c7allows = ?, c7dedns = ?, c7odedns = ?, c7ben = ?, c7payeamt = ?, c7paye = ?, "
                           "c7count = ?, c7fds = ?, c7cashamt = ?, c7bankamt = ?, c7ecoamt = ?, c7cash = ?, c7bank = ?, c7ecoqty = ? "
                           "where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
            binds);
    r.changed = counted;
}

// ---- task 8 ----

void leaveTakenTransactions(StaffResult& r, const StaffShow& show)
{
    // Sees to it that each transaction with leave taken has a matching "LE" and "T" row in
    // qvltran. There is no year or period condition, so the company's whole history is walked.
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    struct Row {
        QString number, paydate, sem;
        int year, period;
        double taken;
    };
    std::vector<Row> rows;
    QSqlQuery q = db.exec(QStringLiteral("select t1number, t1year, t1period, t1paydate, t1sem, t1lvetaken from qvtran where t1comp = ? and t1lvetaken <> 0 "
                                         "order by t1number, t1year, t1period"),
                          {comp});
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(1).toInt(), q.value(2).toInt(),
                        q.value(5).toDouble()});
    progress().setTotal(qint64(rows.size()));
    for (const Row& row : rows) {
        ++r.read;
        // Part of the key of the leave row, so a row stored under another date is not found and a
        // new one is inserted beside it.
        const QString from = yearFirst(row.paydate);
        const QVariantList key{comp, row.number, row.year, row.period, from};
        QSqlQuery have = db.exec(QStringLiteral("select l3qty from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? "
                                                "and l3lvetype = 'LE' and l3ttype = 'T' and l3from = ?"),
                                 key);
        const QString where = row.number.trimmed() + QStringLiteral(" chkperiod ") + QString::number(row.period) + QStringLiteral(" fromdate ") + from;
        // When a row was found, have stays on it during the update, so have.isValid() in the
        // handler tells a failed update from a failed insert. The lock-conflict mark is handed on
        // with the new text.
        try {
            if (!have.next()) {
                // The pay date fills four columns: year first in l3from, and as the transaction
                // has it in l3datefrom, l3to and l3paydate. An empty t1sem is stored as null.
                db.exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3actyear, l3datefrom, l3to, "
                                       "l3paydate, l3sem, l3qty, l3tdesc, l3ldesc) values (?, ?, ?, ?, 'LE', 'T', ?, ?, ?, ?, ?, ?, ?, 'Leave Taken', "
                                       "'Normal Leave')"),
                        {comp, row.number, row.year, row.period, from, row.year, row.paydate, row.paydate, row.paydate,
                         row.sem.isEmpty() ? QVariant() : QVariant(row.sem), row.taken});
                ++r.changed;
            } else if (have.value(0).toDouble() != row.taken) {
                // Reached when the row exists with another quantity. An equal quantity writes
                // nothing, so a second run over the same data changes nothing.
                db.exec(QStringLiteral("update qvltran set l3qty = ? where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = 'LE' "
                                       "and l3ttype = 'T' and l3from = ?"),
                        {row.taken, comp, row.number, row.year, row.period, from});
                ++r.changed;
            }
        } catch (const DbError& e) {
            // Named as the pass names it; the whole pass is then rolled back.
            throw DbError((have.isValid() ? QStringLiteral("Amending Error ") : QStringLiteral("Posting Error ")) + where + QStringLiteral(": ") + e.message(),
                          e.isLockConflict());
        }
        if (show) show(row.number, masterName(row.number), r.read, r.changed, -1);
        breathe(row.number);
    }
}

// ---- task 9 ----

bool recreateTransaction(const StaffTask& t, StaffResult& r)
{
    // Rebuilds one employee's missing transaction from his year-to-date rows. False means that
    // there were no such rows; true with r.changed still 0 means that the transaction was already
    // there. runStaffTask tells the cases apart by these two values.
    Database& db = dm().ibquorin;
    Context& c = ctx();
    const QString comp = c.c2comp;
    f50readallow();
    r.read = 1;
    const QVariantList key{comp, t.number, t.year, t.fromPeriod};
    if (db.scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), key).toInt() > 0)
        return true;   // the row is there: nothing to rebuild
    long double salary = 0, allows = 0, roundall = 0, gross = 0;
    int rows = 0;
    QSqlQuery a = db.exec(QStringLiteral("select y1allow, y1amt from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ?"), key);
    while (a.next()) {
        ++rows;
        const int allow = a.value(0).toInt();
        const long double amt = a.value(1).toDouble();
        // The range is checked before the table is indexed; a code outside it counts as an
        // ordinary allowance.
        const bool benefit = allow >= 0 && allow < int(c.allowtypes.size()) && c.allowtypes[size_t(allow)].trimmed() == QLatin1String("B");
        if (allow == 0) salary += amt;
        if (benefit) continue;
        // Gross takes in each non-benefit row, whichever of the fields below it also goes to: code
        // 99 is the rounding, code 0 the salary, the rest the allowances.
        gross += amt;
        if (allow == 99)
            roundall += amt;
        else if (allow != 0)
            allows += amt;
    }
    long double paye = 0, dedns = 0, odedns = 0, all = 0, unionAmt = 0, roundbf = 0;
    std::map<int, std::pair<long double, long double>> stat;   // code: amount, employer share
    QSqlQuery d = db.exec(QStringLiteral("select y2dedn, y2amt, y2qty from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ?"), key);
    while (d.next()) {
        ++rows;
        const int dedn = d.value(0).toInt();
        const long double amt = d.value(1).toDouble(), qty = d.value(2).toDouble();
        // The sum over each deduction row gives the net, while the groups below give the separate
        // columns. Gross 1000 with 150 of code 100, 50 statutory and 100 other gives a net of 700
        // and, without the others taken off, a t1takehome of 800.
        all += amt;
        if (dedn == 100)
            paye += amt;
        else if ((dedn >= 81 && dedn <= 95) || dedn == 97)
            dedns += amt;
        else
            odedns += amt;
        // Code 94 is already in the statutory group and 99 in the others; these two sums fill
        // columns of their own and are not added to a total again.
        if (dedn == 94) unionAmt += amt;
        if (dedn == 99) roundbf += amt;
        stat[dedn].first += amt;
        stat[dedn].second += qty;
    }
    // Tested after both tables are read, so an employee with deductions alone still gets a
    // transaction.
    if (rows == 0) return false;
    QSqlQuery cal = db.exec(QStringLiteral("select c3payday, c3sem from qvcodates where c3comp = ? and c3year = ? and c3period = ?"), {comp, t.year, t.fromPeriod});
    // Without a calendar row the pay date stays empty and the semester is "1", which also stands
    // in for a blank one.
    QString paydate, sem = QStringLiteral("1");
    if (cal.next()) {
        paydate = cal.value(0).toString().trimmed();
        if (!cal.value(1).toString().trimmed().isEmpty()) sem = cal.value(1).toString().trimmed();
    }
    QSqlQuery mq = db.exec(QStringLiteral("select m1cost, m1ppt from qvmaster where m1comp = ? and m1number = ?"), {comp, t.number});
    // Both stay null when the employee has no master row.
    QVariant cost, ppt;
    if (mq.next()) {
        cost = mq.value(0);
        ppt = mq.value(1);
    }
    // Indexing the map adds a zero entry for a code the employee does not have, so its columns are
    // stored as 0. The helper below gives the employer's share from y2qty in the same way.
    auto amt = [&](int k) { return double(stat[k].first); };
    auto qty = [&](int k) { return double(stat[k].second); };
    // The order of the binds is that of the columns, with literals in between. The salary is bound
    // three times, for t1salary, t1netsal and t1nssai. The medical amount of code 93 goes whole
    // into t1medaide and t1medaidtot and t1medaiddep is 0, as the year-to-date row does not hold
    // the dependants' part separately.
    db.exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1netsal, t1nssai, t1allows, t1roundall, t1gross, t1paye, "
                           "t1dedns, t1odedns, t1net, t1takehome, t1fune, t1func, t1pension2e, t1pension2c, t1pensione, t1pensionc, t1nssae, t1nssac, "
                           "t1nece, t1necc, t1medaide, t1medaidc, t1medaiddep, t1medaidtot, t1union, t1roundbf, t1stamt, t1stime, t1cost, t1ppt, "
                           "t1paydate, t1sem, t1actyear, t1zimorusd) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, 0, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, 'Z')"),
            {comp, t.number, t.year, t.fromPeriod, double(salary), double(salary), double(salary), double(allows), double(roundall), double(gross),
             double(paye), double(dedns), double(odedns), double(gross - all), double(gross - dedns - paye), amt(86), qty(86), amt(88), qty(88),
             amt(90), qty(90), amt(91), qty(91), amt(92), qty(92), amt(93), qty(93), amt(93), double(unionAmt), double(roundbf), cost, ppt, paydate,
             sem, t.year});
    r.changed = 1;
    return true;
}

// ---- task 10 ----

void sundryDeductions(const StaffTask& t, StaffResult& r, const StaffShow& show)
{
    // Sets t1odedns of each employee's transaction to the sum of his sundry rows; the old value is
    // replaced, not adjusted. The period is the task's to-period.
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    const int period = t.toPeriod;
    // The period's rows of the sundry codes (one set for the selection and the total: below 81, and
    // 85, 98 and 99), walked as the screen lists them, each employee's total written after his rows.
    struct Row {
        QString number;
        double amt;
    };
    std::vector<Row> rows;
    QSqlQuery q = db.exec(QStringLiteral("select ") + kSundryRowColumns + kSundryRowsFrom, {comp, period, t.year});
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(3).toDouble()});
    progress().setTotal(qint64(rows.size()));
    long double total = 0;
    QString name;
    for (size_t at = 0; at < rows.size(); ++at) {
        const QString& number = rows[at].number;
        // Works because the rows come ordered by number, so an employee's rows stand together. A
        // new number resets the total and fetches the name once.
        const bool first = at == 0 || rows[at - 1].number != number;
        if (first) {
            ++r.read;
            total = 0;
            name = masterName(number);
        }
        total += rows[at].amt;
        // The end of the list is tested first, so that the row after the last is not read. Rows of
        // 10 and 15 for one employee and 7 for the next write 25 at the second row and 7 at the
        // third.
        if (at + 1 == rows.size() || rows[at + 1].number != number) {
            QSqlQuery u = db.exec(QStringLiteral("update qvtran set t1odedns = ? where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                                  {cents(total), comp, number, t.year, period});
            // Counts employees whose transaction was there to update; without one the total goes
            // nowhere, and the pass does not create it.
            if (u.numRowsAffected() > 0) ++r.changed;
        }
        if (show) show(number, name, r.read, r.changed, int(at));
        breathe(number);
    }
}

// ---- the rows the screen lists ----

QSqlQuery staffTaskRows(const StaffTask& t)
{
    // Uses the same query texts and bind order as the passes, so the position that show reports
    // points at the same row of the screen's list. Tasks without a list give a query that was not
    // executed.
    const QString comp = ctx().c2comp;
    if (t.task == 4 || t.task == 5)
        return dm().ibquorin.exec(QStringLiteral("select ") + kLeaveRowColumns + kLeaveRowsFrom, {comp, t.year, t.toPeriod, t.fromPeriod});
    if (t.task == 10) return dm().ibquorin.exec(QStringLiteral("select ") + kSundryRowColumns + kSundryRowsFrom, {comp, t.toPeriod, t.year});
    return QSqlQuery();
}

// ---- task 11 ----

void duplicatePmasters(StaffResult& r, const StaffShow& show)
{
    // Lists each pay-master row of the company in QVTEMP, the first row of an employee included,
    // and removes none. It replaces the company's list in that table, also one left by
    // removeduplicatepmasters.
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    db.exec(QStringLiteral("delete from qvtemp where t4comp = ?"), {comp});
    // The master pay points are read once into memory, keyed by the stored number, which saves a
    // query for each pay-master row.
    std::map<QString, QString> masterPpt;
    QSqlQuery m = db.exec(QStringLiteral("select m1number, m1ppt from qvmaster where m1comp = ? and m1number <> '99999'"), {comp});
    while (m.next()) masterPpt[m.value(0).toString()] = m.value(1).toString();
    struct Row {
        QString number, name, first, ppt;
    };
    std::vector<Row> rows;
    QSqlQuery q = db.exec(QStringLiteral("select p5number, p5name, p5firstname, p5ppt from qvpmaster where p5comp = ? order by p5number, p5ppt"), {comp});
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString()});
    progress().setTotal(qint64(rows.size()));
    QString last;
    int seq = 0;
    for (const Row& row : rows) {
        ++r.read;
        // Counts the rows of one number from 1, relying on the order by p5number: rows of A, A and
        // B get 1, 2 and 1.
        seq = row.number == last ? seq + 1 : 1;
        last = row.number;
        const auto found = masterPpt.find(row.number);
        // An employee missing from the master file has no pay point of his own: left empty.
        const QVariant ppt = found == masterPpt.end() ? QVariant(QString()) : QVariant(found->second);
        // t4ppt holds the pay point of the master record and t4lno that of the pay-master row
        // itself. In the list that removeduplicatepmasters writes, t4ppt is the row's own pay
        // point.
        db.exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4ppt, t4name, t4field1, t4lno) values (?, ?, ?, ?, ?, ?, ?)"),
                {comp, row.number, seq, ppt, row.name, row.first, row.ppt});
        ++r.changed;
        if (show) show(row.number, row.name, r.read, r.changed, -1);
        breathe(row.number);
    }
}

// ---- task 12 ----

void weeklyNssai(const StaffTask& t, StaffResult& r, const StaffShow& show)
{
    // Corrects t1nssai for periods 1 to 7 of 2023 inside the chosen range: periods 1 to 3 are
    // divided by the cross rate, 4 to 7 have the stored value of the row before taken off.
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    // Leaves out employees who ended before the chosen year; a null end year counts as not ended.
    const std::vector<Employee> staff = employees(QStringLiteral(" and (coalesce(m1endyr, 0) = 0 or m1endyr >= ?)"), {t.year});
    progress().setTotal(qint64(staff.size()));
    for (const Employee& e : staff) {
        ++r.read;
        struct Row {
            int year, period;
            double nssai, rate;
        };
        std::vector<Row> rows;
        QSqlQuery q = db.exec(QStringLiteral("select t1year, t1period, t1nssai, t1crossrate from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                             "and t1period >= ? and t1period <= ? order by t1period"),
                              {comp, e.number, t.year, t.fromPeriod, t.toPeriod});
        while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()});
        // Starts at 0 for each employee, so his first row from period 4 on keeps its value. The
        // query reads nothing before the from-period, so a range that starts at 5 leaves period 5
        // as it is.
        double previous = 0;
        for (const Row& row : rows) {
            // Rows passed over here leave previous untouched, so the next row is compared with the
            // last one that had a value.
            if (!(row.nssai > 0) || row.year != 2023 || row.period >= 8) continue;
            double now = row.nssai;
            if (row.period <= 3) {
                // A null rate reads as 0 too. The test avoids a division by 0, and the case is
                // named for the closing text.
                if (row.rate == 0) {
                    r.named << QStringLiteral("Employee %1 period %2: no cross rate, left as it was").arg(e.number.trimmed()).arg(row.period);
                    continue;
                }
                now = cents((long double)row.nssai / row.rate);
            } else {
                // Stored values of 30, 70 and 120 for periods 4, 5 and 6 become 30, 40 and 50.
                if (previous > 0) now = cents((long double)row.nssai - previous);
                // Keeps the stored value and not the corrected one, and is set before the test for
                // no change below, so that the next period subtracts the right figure.
                previous = row.nssai;
            }
            if (now == row.nssai) continue;
            db.exec(QStringLiteral("update qvtran set t1nssai = ? where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                    {now, comp, e.number, row.year, row.period});
            ++r.changed;
        }
        if (show) show(e.number, e.name, r.read, r.changed, -1);
        breathe(e.number);
    }
}

// ---- the run ----

RepairOutcome runStaffTask(const StaffTask& t, StaffResult* result, const StaffShow& show, const QString& question)
{
    // Lives outside the body so that the counts can be handed to the caller after the run has
    // ended.
    StaffResult r;
    const QString caption = staffTaskCaption(t.task);
    RepairRun run(question, caption + QStringLiteral(" now complete"));
    const RepairOutcome outcome = run.exec([&](RepairRun& rr) {
        r = {};
        // The total is not known yet; the passes that walk a list set it once the list is read.
        rr.progress().start(0);
        switch (t.task) {
        case 1:
        case 2:
        case 3: endDatesPass(t, r, show); break;
        case 4:
        case 5: leavePeriodDeductions(t, r, show); break;
        case 6: shortTimeNetSalary(t, r, show); break;
        case 7: controlTotals(t, r, show); break;
        case 8: leaveTakenTransactions(r, show); break;
        case 9:
            // Both messages lead to NothingToDo, so the run is rolled back and shows this text in
            // place of the closing one.
            if (!recreateTransaction(t, r))
                rr.nothingToDo(QStringLiteral("Employee %1 has no year-to-date figures for period %2 of %3: no transaction was created")
                                   .arg(t.number.trimmed())
                                   .arg(t.fromPeriod)
                                   .arg(t.year));
            else if (r.changed == 0)
                rr.nothingToDo(QStringLiteral("Employee %1 already has a transaction for period %2 of %3").arg(t.number.trimmed()).arg(t.fromPeriod).arg(t.year));
            break;
        case 10: sundryDeductions(t, r, show); break;
        case 11: duplicatePmasters(r, show); break;
        case 12: weeklyNssai(t, r, show); break;
        default: throw std::runtime_error("Unknown correction");
        }
        // The closing given to RepairRun at the start is replaced when the pass named cases it
        // left alone, which are known only now.
        if (!r.named.isEmpty()) rr.setClosing(caption + QStringLiteral(" now complete\n\nLeft as they were:\n") + r.named.join(QLatin1Char('\n')));
    });
    // Filled whatever the outcome. After a failure the counts tell how far the pass came, although
    // its writes were rolled back.
    if (result) *result = r;
    return outcome;
}

} // namespace qv
