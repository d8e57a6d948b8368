/*
 * Divides stored pay amounts by an exchange rate, employee by employee, in one of two runs that
 * share the helpers below. A run first looks for signs of an earlier conversion, since dividing
 * twice would shrink the amounts again. Inside the repair body it calls f50readallow and
 * f60readdedn, then localCodes, which puts the context's flags over the stored ones, and loads the
 * earnings and deductions into memory. convertRows then writes back the rows whose code is local.
 * The company's mark is set last, inside the same run, so the mark and the amounts stand or fall
 * together.
 */
#include "repairs/currencyconvert.h"

#include "codes/dedncodes.h"
#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "db/keptstatement.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "repairs/fixmodes.h"
#include "repairs/storedtext.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

const QString kAlreadyZwg = QStringLiteral("It looks like you have already converted ZWL to ZIG");
const QString kAlreadyUsd = QStringLiteral("It looks like you have already converted ZWL to US$");

QString trimmedText(const QVariant& v) { return v.toString().trimmed(); }

using repairtext::stored;

// Whether each code is paid in local currency: the effective flag of the code arrays where they
// hold the code, the stored flag of the code otherwise (a flag never set is local). Read once.
struct LocalCodes {
    QHash<int, bool> allow, dedn;
};

// The stored flags go in first and the context's arrays are laid over them, since inserting into a
// QHash replaces an earlier value. The order of the two steps therefore decides which source wins.
LocalCodes localCodes(Database& db)
{
    const Context& c = ctx();
    LocalCodes out;
    // Anything but "Y", a null flag included, makes the code local.
    QSqlQuery a = db.exec(QStringLiteral("select a1allow, a1nstflag from qvallow where a1comp = ?"), {c.c2comp});
    while (a.next()) out.allow.insert(a.value(0).toInt(), trimmedText(a.value(1)) != QLatin1String("Y"));
    QSqlQuery d = db.exec(QStringLiteral("select d1dedn, d1nstflag from qvdedn where d1comp = ?"), {c.c2comp});
    while (d.next()) out.dedn.insert(d.value(0).toInt(), trimmedText(d.value(1)) != QLatin1String("Y"));
    for (int code = 1; code < int(c.allowusd.size()); ++code) {
        // Codes outside these ranges, such as 110 or 200, are not taken from the array and keep
        // the flag stored in qvallow, if there is one.
        const bool inArrays = code <= 103 || (code >= 121 && code <= 180) || (code >= 221 && code <= 421);
        if (inArrays) out.allow.insert(code, c.allowusd[size_t(code)] != QLatin1String("Y"));
    }
    // Indexes up to 199 without looking at the size, so dednusd must hold at least 200 entries.
    for (int code = 1; code <= 199; ++code) out.dedn.insert(code, c.dednusd[size_t(code)] != QLatin1String("Y"));
    return out;
}

// Rounded to cents after the division: 50000 at 2498.7242 gives 20.0102, kept as 20.01. The rate
// must not be 0; both runs settle that before they call this.
double divided(double amount, double rate) { return double(b10cents(amount / rate)); }

struct Line {
    int seq, code;
    double amt;
};
using LinesByEmployee = QHash<QString, QList<Line>>;

// Every earnings (or deductions) row of the company, by employee as stored.
LinesByEmployee linesOf(Database& db, bool allowances)
{
    LinesByEmployee out;
    QSqlQuery q = db.exec(allowances ? QStringLiteral("select e2number, e2seq, e2allow, coalesce(e2amt, 0) from qvearn where e2comp = ?")
                                     : QStringLiteral("select l1number, l1seq, l1dedn, coalesce(l1amt, 0) from qvless where l1comp = ?"),
                          {ctx().c2comp});
    while (q.next()) {
        // Trailing spaces are cut from the key so that padded numbers still match. A key spelled
        // differently from Staff::number would give an empty list on lookup, and that employee's
        // rows would stay unconverted.
        QString n = q.value(0).toString();
        while (n.endsWith(QLatin1Char(' '))) n.chop(1);
        out[n].append({q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble()});
    }
    return out;
}

// Divides the amount of each of the employee's rows whose code is local (slots up to `lastSlot`
// when it is above 0).
void convertRows(Database& db, const QString& number, const QList<Line>& lines, const QHash<int, bool>& local, double rate, bool allowances,
                 int lastSlot)
{
    const QString sql = allowances ? QStringLiteral("update qvearn set e2amt = ? where e2comp = ? and e2number = ? and e2seq = ?")
                                   : QStringLiteral("update qvless set l1amt = ? where l1comp = ? and l1number = ? and l1seq = ?");
    for (const Line& r : lines) {
        // A limit of 0 means no limit; both runs pass 0.
        if (lastSlot > 0 && r.seq > lastSlot) continue;
        // A code found neither in its table nor in the arrays counts as local and is divided. Zero
        // amounts are skipped because dividing would not change them.
        if (!local.value(r.code, true) || r.amt == 0) continue;
        execKept(db, sql, {divided(r.amt, rate), ctx().c2comp, number, r.seq});
    }
}

// One employee's pay figures as they stood before the run. The updates are computed from these
// copies, so a column can be overwritten while its old value is still needed.
struct Staff {
    QString number, name;
    double salary = 0, rate = 0, nstsal = 0, zwlsalary = 0, zwlrate = 0;
    QString minwage;
};

// With `allEmployees` the range is ignored, and leavers, absentees and number 99999 are included.
// Otherwise an employee whose end year equals the viewed year is still taken: viewing 2024, end
// years 0, 2024 and 2025 stay and 2023 drops out.
QList<Staff> staffOf(Database& db, bool allEmployees, const StaffRange& range = {})
{
    const Context& c = ctx();
    QString sql = QStringLiteral("select m1number, m1name, coalesce(m1salary, 0), coalesce(m1rate, 0), coalesce(m1nstsal, 0), "
                                 "coalesce(m1zwlsalary, 0), coalesce(m1zwlrate, 0), m1minwage from qvmaster where m1comp = ?");
    QVariantList binds{c.c2comp};
    if (!allEmployees) {
        sql += QStringLiteral(" and m1number <> '99999' and (coalesce(m1endyr, 0) = 0 or m1endyr >= ?)");
        binds << c.viewyear;
        if (c.absentmode.trimmed() == QLatin1String("N")) sql += QStringLiteral(" and coalesce(m1absent, 'N') <> 'Y'");
        // Bound values are matched by position, so each condition must add its values in the order
        // its placeholders appear in the text.
        sql += staffRangeCondition(range, binds);
    }
    QSqlQuery q = db.exec(sql + QStringLiteral(" order by m1number"), binds);
    QList<Staff> out;
    while (q.next())
        out.append({stored(q.value(0)), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(),
                    q.value(5).toDouble(), q.value(6).toDouble(), trimmedText(q.value(7))});
    return out;
}

// The column name becomes part of the statement text, because a name cannot be a bound value;
// callers pass fixed literals. A missing row reads as an empty flag, which is not "Y".
QString questFlag(Database& db, const char* column)
{
    return trimmedText(db.scalar(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from qvquest where q1comp = ? and q1seq = '0'"),
                                 {ctx().c2comp}));
}

} // namespace

RepairOutcome converttousd(ConversionResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(14)->run);
    ConversionResult r;
    Database& db = dm().ibquorin;
    if (questFlag(db, "q1usdconverted") == QLatin1String("Y")) {
        dialogs().message(kAlreadyUsd);
        if (result) *result = r;
        return RepairOutcome::NothingToDo;
    }
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Context& c = ctx();
        // A rate that is unset or below 1 becomes 1, which avoids a division by zero and leaves
        // the amounts at their size.
        r.rate = c.c3crossrate < 1 ? 1.0 : c.c3crossrate;
        f50readallow();
        f60readdedn();
        const LocalCodes local = localCodes(db);
        const QList<Staff> staff = staffOf(db, true);
        const LinesByEmployee earnings = linesOf(db, true), deductions = linesOf(db, false);
        run.progress().start(int(staff.size()));
        for (const Staff& e : staff) {
            ++r.employees;
            run.progress().breathe(employeeCaption(e.number, e.name.trimmed()));
            QList<Line> earn;
            for (const Line& l : earnings.value(e.number)) {
                // Code 100 rows are deleted and kept out of `earn`, so convertRows does not try to
                // update a row that is gone.
                if (l.code == 100)
                    db.exec(QStringLiteral("delete from qvearn where e2comp = ? and e2number = ? and e2seq = ?"), {c.c2comp, e.number, l.seq});
                else
                    earn.append(l);
            }
            // Every row is converted, also beyond the slots the pay screens show: a row left in the
            // local currency would be paid as US$ of the same number.
            convertRows(db, e.number, earn, local.allow, r.rate, true, 0);
            convertRows(db, e.number, deductions.value(e.number), local.dedn, r.rate, false, 0);
            QSqlQuery m = db.exec(QStringLiteral("select coalesce(m2negbf, 0), coalesce(m2roundbf, 0) from qvmoney where m2comp = ? and m2number = ?"),
                                  {c.c2comp, e.number});
            // An employee without a qvmoney row has nothing brought forward to convert; no row is
            // made for him.
            if (m.next()) {
                const double negbf = m.value(0).toDouble(), roundbf = m.value(1).toDouble();
                db.exec(QStringLiteral("update qvmoney set m2negbf = ?, m2roundbf = ? where m2comp = ? and m2number = ?"),
                        {divided(negbf, r.rate), divided(roundbf, r.rate), c.c2comp, e.number});
            }
            // Only the local salary is divided: 1000 at rate 4 with a US$ salary of 50 becomes 250
            // + 50 = 300. m1nstsal itself stays as it was, so a repeat would add it again; the
            // company's mark prevents that.
            db.exec(QStringLiteral("update qvmaster set m1salary = ? where m1comp = ? and m1number = ?"),
                    {divided(e.salary, r.rate) + e.nstsal, c.c2comp, e.number});
        }
        db.exec(QStringLiteral("update qvquest set q1usdconverted = 'Y' where q1comp = ? and q1seq = '0'"), {c.c2comp});
    });
    if (result) *result = r;
    return outcome;
}

RepairOutcome converttozwg(ConversionResult* result, const std::function<void(int)>& afterEmployee, const StaffRange& range)
{
    const QString caption = QString::fromLatin1(fixMode(17)->run);
    ConversionResult r;
    Database& db = dm().ibquorin;
    Context& c = ctx();
    // Every employee and the company's mark are looked at before the first change.
    const QList<Staff> staff = staffOf(db, false, range);
    bool converted = questFlag(db, "q1flag84") == QLatin1String("Y");
    // A ZWL salary or rate other than 0 shows that the employee's old figures were already set
    // aside. Going on would overwrite them with converted ones.
    for (const Staff& e : staff) converted = converted || e.zwlsalary != 0 || e.zwlrate != 0;
    if (converted) {
        dialogs().message(kAlreadyZwg);
        if (result) *result = r;
        return RepairOutcome::NothingToDo;
    }
    // Looked up by the tax year and current period, not the viewed year. A missing row reads as 0,
    // which selects kZigDivisorRate below.
    const double zig = db.scalar(QStringLiteral("select c3zigrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                 {c.c2comp, c.c2taxyear, c.c2period})
                           .toDouble();
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        r.rate = zig > 0 ? zig : kZigDivisorRate;
        f50readallow();
        f60readdedn();
        const LocalCodes local = localCodes(db);
        const LinesByEmployee earnings = linesOf(db, true), deductions = linesOf(db, false);
        // Any value but "N", blank included, counts as split, and then no salary or rate is
        // touched.
        const bool splitSalary = c.q1flag57.trimmed() != QLatin1String("N");
        run.progress().start(int(staff.size()));
        for (const Staff& e : staff) {
            ++r.employees;
            run.progress().breathe(employeeCaption(e.number, e.name.trimmed()));
            convertRows(db, e.number, earnings.value(e.number), local.allow, r.rate, true, 0);
            convertRows(db, e.number, deductions.value(e.number), local.dedn, r.rate, false, 0);
            // The minimum-wage flag must be exactly "N"; a blank one leaves the salary alone. The
            // old figures go to the ZWL columns in the same statement that replaces them, so they
            // cannot be lost between two writes.
            if (e.minwage == QLatin1String("N") && !splitSalary && (e.salary != 0 || e.rate != 0))
                execKept(db, QStringLiteral("update qvmaster set m1zwlsalary = ?, m1zwlrate = ?, m1salary = ?, m1rate = ? where m1comp = ? and m1number = ?"),
                    {e.salary, e.rate, divided(e.salary, r.rate), double(b09fourdec(e.rate / r.rate)), c.c2comp, e.number});
            if (afterEmployee) afterEmployee(r.employees);
        }
        db.exec(QStringLiteral("update qvquest set q1flag84 = 'Y' where q1comp = ? and q1seq = '0'"), {c.c2comp});
    });
    // The copy in memory follows the stored mark only when the run is done; after any other
    // outcome it keeps its former value.
    if (outcome == RepairOutcome::Done) c.q1flag84 = QStringLiteral("Y");
    if (result) *result = r;
    return outcome;
}

} // namespace qv
