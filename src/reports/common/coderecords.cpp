// The code routines of the Common Reports: most-used codes, report 44's field-change test, the
// spreadsheet lines of reports 5, 6 and 49, and the amount of an allowance line before pay.
#include "reports/common/coderecords.h"

#include "common/ytdvalues.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leaverates.h"
#include "payroll/calc/linecurrency.h"
#include "payroll/rules/overtime.h"
#include "reports/common/commonrun.h"
#include "reports/period/topcodelayouts.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <stdexcept>

namespace qv {

namespace {
using flagtext::Y;
using flagtext::N;
const QString kCrLf = QStringLiteral("\r\n");

// Amounts in the spreadsheet lines pass through here: b10cents first, then two decimals with a
// point, whatever the system's locale.
QString codeRecMoney(long double v) { return QString::number(double(b10cents(v)), 'f', 2); }
} // namespace

// ---- most-used codes ------------------------------------------------------------------------------

bool topCodeQualifies(int code, int count)
{
    // Code 0 fails here, so the net-salary column cannot come out of the counts; buildruntopcodes
    // adds it afterwards.
    if (code <= 0 || count <= 0)
        return false;
    // The bounds belong to the excluded range: 207 and 212 qualify, 208 and 211 do not. The same
    // holds for 408 to 413 and 103 to 110 below.
    if (code >= 208 && code <= 211)
        return false;
    // Lines 408 .. 413 of the control totals are their total lines, not codes.
    if (code >= 408 && code <= 413)
        return false;
    return !(code >= 103 && code <= 110);
}

// Takes qualifying rows in the order given until the room is used up, then lets a larger count
// replace the smallest one kept. The list is therefore not sorted by count. reccount counts each
// qualifying row, also those that found no place, so it can exceed the size of the list.
TopCodes pickTopCodes(const std::vector<CodeCount>& rows, int room)
{
    TopCodes out;
    for (const CodeCount& r : rows) {
        if (!topCodeQualifies(r.code, r.count))
            continue;
        ++out.reccount;
        if (int(out.list.size()) < room) {
            out.list.push_back({r.code, r.count, {}, {}});
            continue;
        }
        // replacesmallest: the smallest count, a later entry winning a tie.
        int smallest = -1;
        // With no entries at all, as with a room of 0, smallest stays -1 and the row is dropped.
        for (int i = 0; i < int(out.list.size()); ++i) {
            const int n = out.list[size_t(i)].count;
            if (n > 0 && (smallest < 0 || n <= out.list[size_t(smallest)].count))
                smallest = i;
        }
        // The count must be strictly larger. With counts 5, 2, 2 and a new 4 the second 2 gives
        // way and the list becomes 5, 2, 4; a further 2 changes nothing.
        if (smallest >= 0 && r.count > out.list[size_t(smallest)].count)
            out.list[size_t(smallest)] = {r.code, r.count, {}, {}};
    }
    return out;
}

int topCodeRoom(const QString& printmode) { return printmode == QLatin1String("E") ? kTopCodeColumns : 14; }

// Reads codes with their counts from qvcontrol for one year and period, picks the most used and
// then looks up their names. Report 11 means allowances, any other number deductions. The result
// is returned and also copied to the shared list, where topcodepost and listed find it while the
// employees are read.
TopCodes buildtopcodes(int reportno, const QString& printmode, int year, int period)
{
    const Context& c = ctx();
    const bool allow = reportno == 11;
    const QString codecol = allow ? QStringLiteral("c6acode") : QStringLiteral("c6dcode");
    const QString numcol = allow ? QStringLiteral("c6anum") : QStringLiteral("c6dnum");
    std::vector<CodeCount> rows;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + codecol + QStringLiteral(", ") + numcol
                                         + QStringLiteral(" from qvcontrol where c6comp = ? and c6ppt = ? and c6taxyear = ? "
                                                          "and c6period = ? order by c6seq"),
                                     {c.c2comp, QStringLiteral("999"), year, period});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt()});
    TopCodes t = pickTopCodes(rows, topCodeRoom(printmode));
    for (TopCode& e : t.list) {
        QSqlQuery n = allow ? dm().ibquorin.exec(QStringLiteral("select a1desc, a1type from qvallow where a1comp = ? and a1allow = ?"),
                                                 {c.c2comp, e.code})
                            : dm().ibquorin.exec(QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?"),
                                                 {c.c2comp, e.code});
        QString name, type;
        if (n.next()) {
            name = n.value(0).toString().trimmed();
            if (allow)
                type = n.value(1).toString().trimmed();
        }
        // A code without a record of its own still gets its number, followed by a blank, as
        // description.
        e.desc = QString::number(e.code) + QLatin1Char(' ') + name;
        // Only an allowance of type O is marked Y; for deductions the type is not read and the
        // mark is N.
        e.codetype = allow && type == QLatin1String("O") ? Y : N;
    }
    topcodes() = t;
    return t;
}

QString topCodesEmptyMessage(int reportno, const TopCodes& t)
{
    if (t.reccount > 0)
        return {};
    return reportno == 11 ? QStringLiteral("No Allowances to Print") : QStringLiteral("No Deductions to Print");
}

// One list that lives as long as the program. buildtopcodes overwrites it whole, so posting relies
// on the last build having been made for the report now running.
TopCodes& topcodes()
{
    static TopCodes t;
    return t;
}

// Gives an empty text when there is something to print, else the message for the user. It must run
// before the employees are read, because it sets viewperiod and fills the list their amounts are
// posted to.
QString buildruntopcodes()
{
    Context& c = ctx();
    const bool past = c.callmode == QLatin1String("P");
    c.viewperiod = past ? c.fromperiod : c.c2period;
    // t is bound to the returned copy, not to the shared list, so it keeps its contents when
    // topcodes() is cleared or extended below.
    const TopCodes& t = buildtopcodes(c.reportno, c.printmode, past ? c.viewyear : c.c2taxyear, c.viewperiod);
    if (t.reccount == 0) {
        topcodes() = {};
        return c.printmode == QLatin1String("E") ? QStringLiteral("No Information to Print ") : topCodesEmptyMessage(c.reportno, t);
    }
    // The net-salary column takes code 0, which currtopallow looks for before it posts the amount.
    // It goes into the shared list only, and only while fewer than kTopTenColumns codes are there.
    if (c.reportno == 11 && c.printmode != QLatin1String("E") && int(t.list.size()) < kTopTenColumns)
        topcodes().list.push_back({0, 0, QStringLiteral("0 Net Salary"), N});
    return {};
}

// ---- report 44 ---------------------------------------------------------------------------------------

FieldChangeResult checkfieldchange(const FieldChange& f)
{
    FieldChangeResult r;
    const long double current = f.generated ? f.current : 0;
    // The difference stays 0 in the first period, after a change of mode or without a previous
    // record, where the two figures cannot be compared.
    if (f.generated && f.period > 1 && f.samemode && f.previousfound)
        r.difference = current - f.previous;
    if (f.filter == QLatin1String("Yes")) {
        // A previous amount of 0 has no percentage; leaving here also keeps the division below
        // from dividing by zero.
        if (!f.generated || f.period <= 1 || f.previous == 0)
            return r;
        // Dividing by the size of the previous amount lets the sign of the difference alone tell a
        // rise from a fall: from -200 to -150 the difference is 50, a rise of 25 percent.
        const long double base = f.previous < 0 ? -f.previous : f.previous;
        long double diff = r.difference;
        // With justincr set to Yes a fall is not printed; otherwise a fall counts by its size,
        // like a rise.
        if (f.justincr == QLatin1String("Yes")) {
            if (diff <= 0)
                return r;
        } else if (diff < 0) {
            diff = -diff;
        }
        // The change must exceed the limit: exactly 10 percent with a limit of 10 is not printed.
        r.printed = b10cents(diff * 100 / base) > f.minpercent;
        return r;
    }
    // Without the filter a line is printed as soon as anything is running, the current amount is
    // not 0 or it has changed.
    r.printed = f.anyrunning || current != 0 || r.difference != 0;
    return r;
}

// Modes E and C answer Y or Z, never N. Elsewhere US$ gives Y only in mode A, so US$ chosen in a
// mode such as N still gives N.
QString fieldChangeCurrency(const QString& mode, const QString& cmbnostra)
{
    const bool usd = cmbnostra == QLatin1String("US$");
    if (mode == QLatin1String("E") || mode == QLatin1String("C"))
        return usd ? Y : QStringLiteral("Z");
    return usd && mode == QLatin1String("A") ? Y : N;
}

QString currentFieldColumn(QChar field, const QString& cur, const QString& mode)
{
    // This index picks from the three name lists below, which must keep the same order; any other
    // letter gives an empty name.
    const int col = field == QLatin1Char('B') ? 0 : field == QLatin1Char('N') ? 1 : field == QLatin1Char('G') ? 2
                                                                                   : field == QLatin1Char('P') ? 3 : -1;
    if (col < 0)
        return {};
    static const char* usd[] = {"m3nstsal", "m3nstnet", "m3nstgr", "m3nstpaye"};
    static const char* zwg[] = {"m2rtsalary", "m3net", "m2rtgross", "m3rtgspaye"};
    static const char* other[] = {"m3salary", "m3net", "m3gross", "m3paye"};
    // In mode A a Y is not taken here and, not being Z, ends in the last list: field G with Y is
    // m3nstgr in mode E but m3gross in mode A.
    if (cur == Y && mode != QLatin1String("A"))
        return QLatin1String(usd[col]);
    if (cur == QLatin1String("Z"))
        return QLatin1String(zwg[col]);
    return QLatin1String(other[col]);
}

// ---- the spreadsheet files ------------------------------------------------------------------------

QString csvField(QString s)
{
    // Separators become blanks instead of the field being quoted, so the count of fields per line
    // stays fixed: "Stores, North" turns into "Stores  North" with two blanks. Quote characters
    // stay as they are.
    for (QChar& ch : s)
        if (ch == QLatin1Char(',') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return s;
}

QString writecodecsvhead(const CodeCsvHead& h)
{
    const bool allow = h.reportno == 5;
    QStringList first{csvField(h.reportref), csvField(h.comp + QLatin1Char(' ') + h.compname),
                      (allow ? QStringLiteral("Allowance Code ") : QStringLiteral("Deduction Code ")) + QString::number(h.code),
                      csvField(h.codedesc), QStringLiteral("Pay Date ") + csvField(h.paydate), csvField(h.versioncaption)};
    QStringList second{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Amount")};
    // These are the types for which currallowrecord hands a quantity to its lines. The two tests
    // must agree, or the headings would stand over the wrong columns.
    if (allow && (h.allowtype == QLatin1String("C") || h.allowtype == QLatin1String("L")))
        second << QStringLiteral("Quantity");
    second << QStringLiteral("Name");
    return first.join(QLatin1Char(',')) + kCrLf + second.join(QLatin1Char(',')) + kCrLf;
}

QString codeCsvLine(const QString& ppt, const QString& number, long double amount, std::optional<long double> qty,
                    const QString& name)
{
    QStringList f{csvField(ppt), csvField(number), codeRecMoney(amount)};
    // The field depends on whether a quantity was handed in, not on its value, so a quantity of 0
    // still takes its place and the name stays in its column.
    if (qty)
        f << codeRecMoney(*qty);
    f << csvField(name);
    return f.join(QLatin1Char(',')) + kCrLf;
}

QString writeaccountline(const QString& account, const QString& number, const QString& surname, long double net)
{
    // Blanks are taken out everywhere, the padding in front included, whereas codeCsvLine writes
    // the number with its padding.
    QString bare = number;
    bare.remove(QLatin1Char(' '));
    return QStringList{csvField(account), csvField(bare), csvField(surname), codeRecMoney(net)}.join(QLatin1Char(',')) + kCrLf;
}

// QSaveFile writes to a temporary file and puts it in place of the target on commit, so a failed
// write leaves an existing file as it was. The first short write ends the loop and cancels; the
// error text is set only on failure.
bool writeWholeFile(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    for (const QString& l : lines) {
        if (!ok)
            break;
        const QByteArray b = l.toUtf8();
        ok = f.write(b) == b.size();
    }
    if (ok)
        ok = f.commit();
    else
        f.cancelWriting();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

// ---- an allowance line before pay ----------------------------------------------------------------

std::optional<long double> currallowamount(const AllowLine& l)
{
    const QString& t = l.type;
    // Types C and L are paid by quantity and leave rate; the code's own rate plays no part.
    if (t == QLatin1String("C") || t == QLatin1String("L"))
        return b10cents(l.qty * l.leaverate);
    if (t == QLatin1String("D"))
        return l.rate * l.days;
    if (t == QLatin1String("O")) {
        // Rate 1.5, quantity 10 and pay rate 4 make 60. If the two units differ and hpday is 8,
        // this becomes 7.5 when otimehd is H and 480 otherwise.
        long double amount = l.rate * l.qty * l.payrate;
        if (l.timehd != l.otimehd) {
            // Without a positive hpday the units cannot be converted. This is the one case with no
            // result, and currallowrecord turns it into an error.
            if (l.hpday <= 0)
                return std::nullopt;
            if (l.otimehd == QLatin1String("H"))
                amount /= l.hpday;
            else
                amount *= l.hpday;
        }
        return amount;
    }
    // Type F keeps the entered amount even when its code has a rate; the remaining types use the
    // rate when there is one and else fall back to the entered amount.
    if (t != QLatin1String("F") && l.rate > 0)
        return l.qty * l.rate;
    return l.amount;
}

// ---- the year-to-date allowance record -------------------------------------------------------------

namespace {

// Returns a reference into the shared run, so the routines below can add to a column directly.
// None of them clears it, so the columns must be at zero before an employee's first record.
long double& rowamt(int k) { return commonrun().rowamt[size_t(k)]; }
// The flag is only ever set here, so one qualifying line is enough to have the employee printed.
void selectEmployee() { ctx().willprint = Y; }

// The allowance codes' type letters, read for the company once per run (report 28 asks for one
// per year-to-date row of every employee).
QString allowTypeOf(int code)
{
    const Context& c = ctx();
    CommonRun& run = commonrun();
    // The types are kept with the company they were read for; a change of company empties and
    // reloads them.
    if (run.allowtypescomp != c.c2comp) {
        run.allowtypes.clear();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow, a1type from qvallow where a1comp = ?"), {c.c2comp});
        while (q.next())
            run.allowtypes.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
        // Set last: if the read throws, the types do not count as loaded and the next call reads
        // them again.
        run.allowtypescomp = c.c2comp;
    }
    return run.allowtypes.value(code);
}

} // namespace

// Adds an employee's year-to-date allowance rows of the period range to the shared columns. The
// report number decides twice: which codes are read, and which column each amount goes to.
void ytdallowrecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    run.readdone = N;
    const int r = c.reportno;
    // Holds either a fixed list of codes, a "?" standing for the one chosen code, or nothing when
    // the report takes every code.
    QString codes;
    if (r == 1)
        codes = QStringLiteral("0, 100");
    else if (r == 20)
        codes = QStringLiteral("95, 99");
    else if (r == 18)
        codes = QStringLiteral("9");
    else if (r != 19 && r != 28)
        codes = QStringLiteral("?");
    // The comparison (19) and the earnings with bonus (28) take every code of the range.
    const QString sql = QStringLiteral("select y1period, y1allow, %1, y1qty, y1money from qvytdallow where y1comp = ? and y1number = ? and "
                                       "y1year = ? and y1period >= ? and y1period <= ?").arg(ytdAllowValue())
                        + (codes.isEmpty() ? QString() : QStringLiteral(" and y1allow in (") + codes + QLatin1Char(')'))
                        + QStringLiteral(" order by y1period, y1seq");
    QVariantList binds{c.c2comp, c.m1number, c.viewyear, c.fromperiod, c.toperiod};
    // The condition on the code is the last one in the statement, so its value must be bound after
    // the five others.
    if (codes == QLatin1String("?"))
        binds << c.allowcode;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    // Kept because the loop sets viewperiod to each row's period for the conversion and has to put
    // it back.
    const int viewperiod = c.viewperiod;
    while (q.next()) {
        const int period = q.value(0).toInt(), code = q.value(1).toInt();
        long double amount = q.value(2).toDouble();
        const long double qty = q.value(3).toDouble();
        // A row without an amount is skipped together with its quantity.
        if (amount == 0)
            continue;
        // The comparison (19) and the earnings with bonus (28) set the lines beside the local
        // history: a line the update marked US$ (the US$ salary, a US$ allowance) is no part of it,
        // but in a period paid in US$ alone, whose history is the US$ pay.
        if ((r == 19 || r == 28) && q.value(4).toString().trimmed() == QLatin1String("Y")) {
            // Mode A settles it for all periods; otherwise the period's own letter decides, and a
            // period outside the list counts as not paid in US$ alone.
            const bool usdOnly = c.p7flag122.trimmed() == QLatin1String("A")
                                 || (period >= 0 && size_t(period) < c.periodcurrency.size()
                                     && c.periodcurrency[size_t(period)].trimmed() == QLatin1String("A"));
            if (!usdOnly)
                continue;
        }
        // The 2024 restatement of a ZWL amount, by the code's US$ flag, for the row's period.
        c.viewperiod = period;
        // Preset to the amount, so that a row the conversion leaves alone passes through
        // unchanged.
        long double converted = amount, unused = 0;
        b33convertallrtgs(c.allowusdflags.value(code, N), converted, amount, 0, unused);
        c.viewperiod = viewperiod;
        amount = converted;
        switch (r) {
        case 1:
            // Only codes 0 and 100 are read for report 1, so column 6 holds code 100 alone.
            rowamt(code == 0 ? 5 : 6) += amount;
            break;
        case 44:
            break;
        case 18:
            if (code == 9)
                rowamt(4) += amount;
            break;
        case 5:
            selectEmployee();
            rowamt(5) += amount;
            rowamt(6) += qty;
            break;
        case 19:
            // Code 0 and the other allowances are kept apart in columns 5 and 6, while 7 and 8
            // both take the sum. ytddednrecord then takes the deductions off column 8: 800 and 200
            // give 1000 in both, and deductions of 150 leave 850 in column 8.
            rowamt(code == 0 ? 5 : 6) += amount;
            rowamt(7) += amount;
            rowamt(8) += amount;
            break;
        case 20:
            // Report 20 reads codes 95 and 99 only, so whatever is not 95 here is 99.
            rowamt(code == 95 ? 4 : 3) += amount;
            selectEmployee();
            break;
        case 28:
            selectEmployee();
            // Code 0 is left out of the amounts, though a row of it still selects the employee.
            // Type X goes to column 4, the other types to column 3.
            if (code > 0)
                rowamt(allowTypeOf(code) == QLatin1String("X") ? 4 : 3) += amount;
            break;
        default:
            selectEmployee();
            rowamt(1) += amount;
            rowamt(2) += qty;
            break;
        }
    }
}

// Counterpart of ytdallowrecord for deductions. The rows of every code in the range are read, and
// the branches on the report number sort them out; a report without a branch here adds nothing.
void ytddednrecord()
{
    Context& c = ctx();
    commonrun().readdone = N;
    const int r = c.reportno;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2period, y2dedn, y2amt from qvytddedn where y2comp = ? and y2number = ? "
                                                    "and y2year = ? and y2period >= ? and y2period <= ? order by y2period, y2seq"),
                                     {c.c2comp, c.m1number, c.viewyear, c.fromperiod, c.toperiod});
    const int viewperiod = c.viewperiod;
    while (q.next()) {
        const int period = q.value(0).toInt(), code = q.value(1).toInt();
        long double amount = q.value(2).toDouble();
        if (amount == 0)
            continue;
        // The conversion works for the period in viewperiod, so it is set for this one call and
        // put back right after.
        c.viewperiod = period;
        long double converted = amount, unused = 0;
        b34convertdedrtgs(c.dednusdflags.value(code, N), converted, amount, 0, unused);
        c.viewperiod = viewperiod;
        amount = converted;
        if (r == 18) {
            if (code == 95)
                rowamt(1) += amount;
            else if (code == 26)
                rowamt(2) += amount;
        } else if (r == 19 && code != 96) {
            rowamt(8) -= amount;
            // Codes below 88, and 98 and 99, go to column 10; 88 to 95 and 97 go to column 12.
            // Codes from 100 up only lower column 8, and 96 never gets here.
            if (code < 88 || code == 98 || code == 99)
                rowamt(10) += amount;
            else if (code < 100)
                rowamt(12) += amount;
        } else if (r == 20 && (code == 99 || code == 85)) {
            rowamt(code == 99 ? 1 : 2) += amount;
            selectEmployee();
        } else if (r == 6 && code == c.dedncode) {
            selectEmployee();
            rowamt(1) += amount;
        }
    }
}

// Adds an amount to the column of its code and selects the employee. A code that is not among the
// top codes gives false and changes nothing, so callers may post any code.
bool topcodepost(int code, long double amount, std::vector<long double>& codetotals)
{
    const std::vector<TopCode>& list = topcodes().list;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].code != code)
            continue;
        // The first four codes use columns 1 to 4 of the row. The rest go to codetotals counted
        // from 0, so the fifth code lands in codetotals[0].
        if (i < 4) {
            rowamt(int(i) + 1) += amount;
        } else {
            // Grown on first need to hold all codes after the fourth; resize keeps the sums
            // already there and starts the new ones at 0.
            if (codetotals.size() < list.size() - 4)
                codetotals.resize(list.size() - 4, 0);
            codetotals[i - 4] += amount;
        }
        selectEmployee();
        return true;
    }
    return false;
}

void ytdtotalsrow(int month, const QString& caption, const std::array<long double, 4>& a)
{
    const Context& c = ctx();
    try {
        // Delete and insert together replace the row, so running the report again does not leave a
        // second row for the month. The month serves as sequence too.
        dm().ibquorin.exec(QStringLiteral("delete from qvytdtotals where y10comp = ? and y10number = ? and y10seq = ?"),
                           {c.c2comp, c.m1number, month});
        // The fourth amount stored is the sum of the first three, and a[3] moves to the fifth:
        // 100, 20, 5 and 40 are stored as 100, 20, 5, 125 and 40.
        dm().ibquorin.exec(QStringLiteral("insert into qvytdtotals (y10comp, y10number, y10seq, y10month, y10desc, y10amt1, "
                                          "y10amt2, y10amt3, y10amt4, y10amt5) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {c.c2comp, c.m1number, month, month, caption, double(a[0]), double(a[1]), double(a[2]),
                            double(a[0] + a[1] + a[2]), double(a[3])});
    } catch (const DbError& e) {
        // Thrown again with the employee's number in front, so that the message tells whose row
        // failed.
        throw DbError(QStringLiteral("qvytdtotalstbl Posting error - manno ") + c.m1number + QLatin1Char(' ') + e.message());
    }
}

} // namespace qv

// ---- the current lines of the chosen code (reports 5 and 6) -----------------------------------------

namespace qv {

QString employeeLineName()
{
    const Context& c = ctx();
    // The outer trim removes the joining blank when either name is empty.
    return (c.m1first.trimmed() + QLatin1Char(' ') + c.m1name.trimmed()).trimmed();
}

namespace {

void pptline(long double amount, std::optional<long double> qty)
{
    const Context& c = ctx();
    CommonRun& run = commonrun();
    // Lines are collected only for a run that will write the pay point file; other runs keep
    // pptlines untouched.
    if (run.pptotals56 == Y)
        run.pptlines << codeCsvLine(c.m1ppt, c.m1number, amount, qty, employeeLineName());
}

} // namespace

bool payPointFileRun(int reportno, const QString& callmode, const QString& printmode, const QString& cmbppt)
{
    return (reportno == 5 || reportno == 6) && callmode == QLatin1String("C") && printmode == QLatin1String("E")
           && cmbppt == QLatin1String("Yes");
}

// Puts the heading in front of the lines that currallowrecord and currdednrecord have collected,
// so it must come after the last employee.
bool writePayPointFile(const QString& path, QString* error)
{
    const Context& c = ctx();
    CodeCsvHead h;
    h.reportref = QStringLiteral("Quorin");
    h.comp = c.c2comp;
    h.compname = c.c2name.trimmed();
    h.reportno = c.reportno;
    h.code = c.reportno == 5 ? c.allowcode : c.dedncode;
    // The deduction query selects an empty text as second column, so that both queries can be read
    // the same way below.
    QSqlQuery q = dm().ibquorin.exec(c.reportno == 5 ? QStringLiteral("select a1desc, a1type from qvallow where a1comp = ? and a1allow = ?")
                                                     : QStringLiteral("select d1desc, '' from qvdedn where d1comp = ? and d1dedn = ?"),
                                     {c.c2comp, h.code});
    if (q.next()) {
        h.codedesc = q.value(0).toString().trimmed();
        h.allowtype = q.value(1).toString().trimmed();
    }
    h.paydate = c.c2paydate.trimmed();
    h.versioncaption = c.versioncaption.trimmed();
    QStringList lines{writecodecsvhead(h)};
    lines += commonrun().pptlines;
    return writeWholeFile(path, lines, error);
}

void currallowrecord()
{
    Context& c = ctx();
    const int code = c.allowcode;
    // Code 0 stands for the net salary, which is no line of its own and comes from the current
    // amounts. Here the employee is selected even when the amount is 0.
    if (code == 0) {
        readcurrentamounts();
        const long double netsal = commonrun().amt[size_t(Amt::netsal)];
        selectEmployee();
        rowamt(1) += netsal;
        pptline(netsal, std::nullopt);
        return;
    }
    QSqlQuery cq = dm().ibquorin.exec(QStringLiteral("select a1type, a1bigrate from qvallow where a1comp = ? and a1allow = ?"),
                                      {c.c2comp, code});
    QString type;
    long double rate = 0;
    if (cq.next()) {
        type = cq.value(0).toString().trimmed();
        rate = cq.value(1).toDouble();
    }
    const bool quantityLine = type == QLatin1String("C") || type == QLatin1String("L");
    // Decides whether the stored amount is replaced by one worked out now. This needs p7flag87 at
    // N and a type with its own formula, or a code with a rate; type B with a rate keeps its
    // stored amount.
    const bool worked = c.p7flag87.trimmed() == N
                        && (type == QLatin1String("O") || quantityLine || type == QLatin1String("D") || (rate > 0 && type != QLatin1String("B")));
    AllowLine line;
    if (worked) {
        // The employee's rates, as the pay run works them out.
        d206performamt();
        // The routines pass their results through the context: hperate is read after d200prate and
        // m1lrate after d220lrate, so the order of these calls matters.
        d200prate();
        line.payrate = c.hperate;
        if (c.hperate != 0 || c.m1nstsal != 0) {
            d220lrate();
            line.leaverate = c.m1lrate;
        }
        line.type = type;
        line.rate = rate;
        line.days = c.m1days;
        line.timehd = c.c2timehd.trimmed();
        line.otimehd = c.c2otimehd.trimmed();
        line.hpday = c.c2hpday;
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e2amt, e2qty from qvearn where e2comp = ? and e2number = ? and e2allow = ? "
                                                    "order by e2seq"),
                                     {c.c2comp, c.m1number, code});
    while (q.next()) {
        long double amount = q.value(0).toDouble();
        const long double qty = q.value(1).toDouble();
        if (worked) {
            line.qty = qty;
            line.amount = amount;
            const std::optional<long double> a = currallowamount(line);
            // No result means that the hours per day are not usable; the report stops with a
            // message rather than print a wrong amount.
            if (!a)
                throw std::runtime_error(kCorrectHoursPerDay.toStdString());
            amount = *a;
        }
        // Tested after the working out, so a line stored with 0 still counts when its quantity and
        // rate give an amount.
        if (amount == 0)
            continue;
        selectEmployee();
        rowamt(1) += amount;
        rowamt(2) += qty;
        // A quantity is handed on for types C and L only, to match the heading of the file.
        pptline(amount, quantityLine ? std::optional<long double>(qty) : std::nullopt);
    }
}

void currdednrecord()
{
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l1amt from qvless where l1comp = ? and l1number = ? and l1dedn = ? order by l1seq"),
                                     {c.c2comp, c.m1number, c.dedncode});
    // Deductions are taken as stored; unlike allowances they are not worked out again.
    while (q.next()) {
        const long double amount = q.value(0).toDouble();
        if (amount == 0)
            continue;
        selectEmployee();
        rowamt(1) += amount;
        pptline(amount, std::nullopt);
    }
}

} // namespace qv

// ---- the top-code walks (reports 11, 12 and 44) --------------------------------------------------

namespace qv {

namespace {

struct CodeTerms {
    QString money;          // the code's currency letter
    long double rate = 0;   // allowances: the code's rate
};
CodeTerms codeTerms(bool allowance, int code)
{
    const Context& c = ctx();
    // The deduction query gives a constant 0 where the allowance query gives the rate, so one read
    // serves both. An unknown code keeps an empty letter and a rate of 0.
    QSqlQuery q = dm().ibquorin.exec(allowance ? QStringLiteral("select a1nstflag, a1bigrate from qvallow where a1comp = ? and a1allow = ?")
                                               : QStringLiteral("select d1nstflag, 0 from qvdedn where d1comp = ? and d1dedn = ?"),
                                     {c.c2comp, code});
    CodeTerms t;
    if (q.next()) {
        t.money = q.value(0).toString().trimmed();
        t.rate = q.value(1).toDouble();
    }
    return t;
}

void post(int code, long double amount)
{
    // A zero is not posted, because topcodepost would otherwise select an employee who has nothing
    // in the column.
    if (amount != 0)
        topcodepost(code, amount, commonrun().topcodetotals);
}

// One current line: a code kept in both currencies in a company of mode "E" in its two parts.
void postCurrentLine(bool allowance, int code, long double amount, long double qty, long double local, long double usd)
{
    const CodeTerms t = codeTerms(allowance, code);
    // Quantities come before the split by currency: with salaryprint at Y a code with a rate shows
    // its quantity, whatever its letter.
    if (allowance && commonrun().salaryprint == Y && t.rate > 0) {
        post(code, qty);
    } else if (t.money == QLatin1String("B") && ctx().p7flag122.trimmed() == QLatin1String("E")) {
        post(code, local);
        // The US$ part is posted under a number 220 higher: code 10 with 300 local and 40 US$
        // posts 300 to 10 and 40 to 230. It shows only if 230 is itself in the list.
        post(code + 220, usd);
    } else {
        post(code, amount);
    }
}

bool listed(int code)
{
    for (const TopCode& t : topcodes().list)
        if (t.code == code)
            return true;
    return false;
}

} // namespace

void currtopallow()
{
    const Context& c = ctx();
    CommonRun& run = commonrun();
    // The net-salary column: the month-to-date net salary under code 0.
    if (c.reportno == 11 && listed(0)) {
        // The current amounts are read only when the net-salary column exists.
        readcurrentamounts();
        post(0, run.amt[size_t(Amt::netsal)]);
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e2allow, e2amt, e2qty, e2rtgsamt, e2ntsamt from qvearn where e2comp = ? and "
                                                    "e2number = ? and e2allow > 0 order by e2seq"),
                                     {c.c2comp, c.m1number});
    while (q.next()) {
        const long double amount = q.value(1).toDouble();
        // Report 44 needs just the sum of the lines, so nothing is posted to a code column.
        if (c.reportno == 44) {
            run.currallowtotal += amount;
            continue;
        }
        postCurrentLine(true, q.value(0).toInt(), amount, q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble());
    }
}

// Reads fromperiod alone, the same period from which buildruntopcodes chose the codes of a past
// run.
void ytdtopallow()
{
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1allow, %1, y1qty from qvytdallow where y1comp = ? and y1number = ? and "
                                                    "y1year = ? and y1period = ? order by y1seq").arg(ytdAllowValue()),
                                     {c.c2comp, c.m1number, c.viewyear, c.fromperiod});
    while (q.next()) {
        const int code = q.value(0).toInt();
        const long double amount = q.value(1).toDouble();
        if (amount == 0)
            continue;
        // The code's rate is looked up only when quantities are wanted, which spares a query per
        // row in other runs.
        const bool quantity = commonrun().salaryprint == Y && codeTerms(true, code).rate > 0;
        post(code, quantity ? (long double)q.value(2).toDouble() : amount);
    }
}

void topdedns()
{
    const Context& c = ctx();
    CommonRun& run = commonrun();
    const bool report44 = c.reportno == 44;
    // A past run takes the year-to-date rows of the whole range and ends here; any other run reads
    // the current lines below.
    if (c.callmode == QLatin1String("P")) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2dedn, y2amt from qvytddedn where y2comp = ? and y2number = ? and y2year = ? "
                                                        "and y2period >= ? and y2period <= ? order by y2period, y2seq"),
                                         {c.c2comp, c.m1number, c.viewyear, c.fromperiod, c.toperiod});
        while (q.next()) {
            const int code = q.value(0).toInt();
            const long double amount = q.value(1).toDouble();
            if (amount == 0)
                continue;
            // The total of report 44 takes each code, while posting to columns is for codes above
            // 0 only.
            if (report44)
                run.currallowtotal += amount;
            else if (code > 0)
                post(code, amount);
        }
        return;
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l1dedn, l1amt, l1rtgsamt, l1ntsamt from qvless where l1comp = ? and "
                                                    "l1number = ? order by l1seq"),
                                     {c.c2comp, c.m1number});
    while (q.next()) {
        const int code = q.value(0).toInt();
        const long double amount = q.value(1).toDouble();
        if (report44) {
            run.currallowtotal += amount;
            continue;
        }
        // Deductions have no quantity, so 0 is passed; postCurrentLine looks at it for allowances
        // only.
        if (code > 0)
            postCurrentLine(false, code, amount, 0, q.value(2).toDouble(), q.value(3).toDouble());
    }
}

void postdedncodes()
{
    const CommonRun& run = commonrun();
    auto a = [&](Amt k) { return run.amt[size_t(k)]; };
    // These deductions come from the run's current amounts, not from deduction lines, and are
    // posted under fixed code numbers. readcurrentamounts must have run for the employee before.
    // Amounts of 0 and codes outside the list drop out on the way.
    const std::pair<int, Amt> first[] = {{81, Amt::usdnssae}, {82, Amt::usdnece}, {83, Amt::nstmedaide}, {84, Amt::penue},
                                         {88, Amt::pension2e}, {89, Amt::negall},   {96, Amt::stime},      {97, Amt::negbf},
                                         {98, Amt::loanamt}};
    for (const auto& [code, k] : first)
        post(code, a(k));
    // PAYE: in the one-currency modes the PAYE, else its ZWG figure; in the two-currency modes
    // the local PAYE is the ZWG figure.
    const QString mode = ctx().p7flag122.trimmed();
    // Exactly one of the two figures is posted under 100, so the PAYE is not counted twice; in
    // modes A and N a PAYE of 0 also leads to the second figure.
    if ((mode == QLatin1String("A") || mode == N) && a(Amt::paye) != 0)
        post(100, a(Amt::paye));
    else
        post(100, a(Amt::rtgspaye));
    post(111, a(Amt::nstpaye));
    post(115, a(Amt::usdunion));
    post(116, a(Amt::nststamt));
}

} // namespace qv

// ---- report 49 -----------------------------------------------------------------------------------

namespace qv {

void accountrecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    const QString method = c.m1pmethod.trimmed();
    // Employees with method C or Q never appear in the account list, even when every method is
    // chosen.
    if (method == QLatin1String("C") || method == QLatin1String("Q"))
        return;
    const QString chosen = c.p7flag83.trimmed();
    // The letter A lets every remaining method through; any other choice must match the employee's
    // method exactly.
    if (chosen != QLatin1String("A") && method != chosen)
        return;
    ++run.paycount;
    selectEmployee();
    // The total and the line take the same net, so the last line of the file agrees with the lines
    // above it.
    run.accounttotal += c.m1net;
    run.accountlines << writeaccountline(c.m1acnt.trimmed(), c.m1number, c.m1name.trimmed(), c.m1net);
}

// Writes the company heading, the lines collected by accountrecord and the running total, so it
// must be called after the last employee. With no lines the file still has its heading and a total
// of 0.00.
bool writeAccountFile(const QString& path, QString* error)
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    QStringList lines{csvField(c.c2name.trimmed()) + QStringLiteral(",Payroll") + kCrLf};
    lines += run.accountlines;
    lines << QStringLiteral("Total,") + codeRecMoney(run.accounttotal) + kCrLf;
    return writeWholeFile(path, lines, error);
}

} // namespace qv
