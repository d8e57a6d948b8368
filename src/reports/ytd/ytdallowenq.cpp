/*
 * Shows an employee's stored allowances and deductions of a year, each amount split into its local
 * and US$ parts. readYtdLines fetches the lines, deriveYtdLines or derivePayeLines works out the
 * split, the shown functions filter the lines, and buildYtdReport turns them into rows with a
 * printed or comma-separated layout. The derivation goes through the pay rules' shared state, the
 * context and the current pay employee, so loadYearTables has to run for the year first, and the
 * context values used are put back afterwards. The currency filters test values set by the
 * derivation, so filtering comes after it. previewPayeYtdAllowances runs the whole chain for the
 * allowances of one employee.
 */
#include "reports/ytd/ytdallowenq.h"

#include "codes/allowcodes.h"
#include "codes/dedncodes.h"
#include "common/amounts.h"
#include "common/captions.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/release.h"
#include "common/sharedvars.h"
#include "common/ytdvalues.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "payroll/calc/linecurrency.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/usdperiods.h"
#include "payroll/records/ytdtotals.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace qv::ytdenq {

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::is;

// Reads a table indexed by period or code, where the index comes from stored data and may lie
// outside it. Such an index gives an empty value, "" for texts and 0 for numbers, instead of a
// read past the end.
template <typename A>
auto allowEnqAt(const A& a, int i)
{
    return (i >= 0 && size_t(i) < a.size()) ? a[size_t(i)] : typename A::value_type{};
}

// The member order matters, as cototsOf fills the row from a braced list: release, currency
// letter, rate. The query returns the rate before the letter, so the list takes column 3 before
// column 2.
struct CototsRow {
    QString rel, usenostra;
    double crossrate = 0;
};

// This company's total rows ("999") of `year`, by period.
QHash<int, CototsRow> cototsOf(const QString& comp, int year)
{
    QHash<int, CototsRow> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7period, c7rel, c7crossrate, c7usenostra from qvcotots "
                                                    "where c7comp = ? and c7taxyear = ? and c7ppt = ?"),
                                     {comp, year, QStringLiteral("999")});
    while (q.next()) out.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(3).toString().trimmed(), q.value(2).toDouble()});
    return out;
}

// Pay date of each period of the year, trimmed. A period without a QVCODATES row is simply absent
// and gives an empty text when looked up.
QHash<int, QString> paydatesOf(const QString& comp, int year)
{
    QHash<int, QString> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3period, c3payday from qvcodates where c3comp = ? and c3year = ?"), {comp, year});
    while (q.next()) out.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return out;
}

// Needs l.period to be set. A period without a totals row keeps the line's defaults and has
// hasCotots false, which the layouts use to leave the rate blank instead of printing a zero.
void lookUps(YtdLine& l, const QHash<int, CototsRow>& cotots, const QHash<int, QString>& paydates)
{
    l.paydate = paydates.value(l.period);
    const auto row = cotots.constFind(l.period);
    l.hasCotots = row != cotots.constEnd();
    if (l.hasCotots) {
        l.rel = row->rel;
        l.usenostra = row->usenostra;
        l.crossrate = row->crossrate;
    }
}

// The working values the currency routines read and write, put back after a derivation.
struct HeldWorking {
    // Members are initialised in the order they are declared, so this reference has to stand
    // before the values copied through it. A further context value changed by a derivation must be
    // added both here and in the destructor.
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int viewperiod = c.viewperiod, workyear = c.workyear, allowcode = c.allowcode, dedncode = c.dedncode;
    const long double rowamount = c.rowamount;
    const double c3zigrate = c.c3zigrate, m1nstsal = c.m1nstsal;
    const QString callmode = c.callmode, kindletter = c.kindletter, allowtype = c.allowtype, m1number = c.m1number;
    const QString convertamt = payrun().convertamt;
    // Restoring in the destructor covers each way out of the function that declares the object.
    ~HeldWorking()
    {
        c.viewperiod = viewperiod;
        c.workyear = workyear;
        c.allowcode = allowcode;
        c.dedncode = dedncode;
        c.rowamount = rowamount;
        c.c3zigrate = c3zigrate;
        c.m1nstsal = m1nstsal;
        c.callmode = callmode;
        c.kindletter = kindletter;
        c.allowtype = allowtype;
        c.m1number = m1number;
        payrun().convertamt = convertamt;
    }
};

// The employee's US$ periods of the viewed year, worked out for this employee alone.
void usdPeriodsOf(const YtdLines& lines)
{
    // Expects the caller to hold a HeldWorking, since the employee number and US$ salary written
    // to the context here are not restored by this function.
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1number = lines.number;
    c.m1nstsal = dm().ibquorin.scalar(QStringLiteral("select m1nstsal from qvmaster where m1comp = ? and m1number = ?"),
                                      {lines.comp, lines.number}).toDouble();
    // Another employee's US$ pay must not make this one's periods US$ periods.
    e.anyusdperiod = N;
    e.anyusdearn = N;
    e.anyzwlperiod = N;
    // The flags are emptied before b31anyusd runs, because deriveOne reads them by period and a
    // "Y" left over from the last employee would send a line down the wrong branch.
    for (auto& p : e.usdperiod) p.clear();
    b31anyusd();
}

// A line of a period paid in ZWG only, or in which no US$ was paid: all of it in ZWG ("Just ZWG"),
// a 2024 ZWL amount restated in ZiG.
void zwgOnly(YtdLine& l)
{
    const Context& c = ctx();
    // Both tests are needed: the year must be 2024 and the period marked as one before ZiG. Other
    // local amounts are already in the currency shown and pass unchanged.
    const bool zwl2024 = c.viewyear == 2024 && is(allowEnqAt(c.periodprezig, l.period), "Y");
    l.justzwg = zwl2024 ? double(b10cents(l.amt / kZigChangeoverRate)) : l.amt;
    // The remaining parts are cleared, so the whole amount appears in a single column and a line
    // derived earlier keeps nothing of its old split.
    l.zwgamt = l.zwgusd = l.nstamt = 0;
}

// The period's rate as the conversion reads it; 0 or less: none.
bool periodHasRate(int period) { return allowEnqAt(ctx().periodrate, period) > 0; }

// Passes one line through the pay rules by way of shared variables: the inputs are set in the
// context and pay employee, a rule routine is called, and its results are copied to the line.
// Relies on usdPeriodsOf having run for the same employee.
void deriveOne(YtdLine& l, bool deduction)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.viewperiod = l.period;
    c.workyear = l.year;
    c.rowamount = l.amt;
    e.linevalue = l.amt;
    const QString pc = allowEnqAt(c.periodcurrency, l.period);
    // Keeps the period's currency letter with the line; the currency choice of the filters is
    // compared with this value.
    l.moved = pc;
    // Taken as true for each line and cleared only where a conversion is wanted but has no rate.
    l.convShown = true;
    if (deduction) {
        c.kindletter = QStringLiteral("D");
        c.dedncode = l.code;
        // Stored with the line so that the filter for standard deductions need not look at the
        // code again.
        l.stddedn = standardDeduction(l.code) ? Y : N;
    } else {
        c.kindletter = QStringLiteral("A");
        c.allowcode = l.code;
        // Code 0 has no entry of its own in the type table and is always given the type "T".
        l.type = l.code == 0 ? QStringLiteral("T") : allowEnqAt(c.allowtypes, l.code);
    }
    // The split applies only when the employee has US$ pay in the period and the period was not
    // paid in local currency alone. Any other line is wholly local.
    if (is(allowEnqAt(e.usdperiod, l.period), "Y") && !is(pc, "N")) {
        // The split works with the fixed changeover rate here, not with the period's rate;
        // HeldWorking puts the former value back.
        c.c3zigrate = double(kZigChangeoverRate);
        if (deduction)
            e195dednnstflag();
        else
            e190allownstflag();
        // Both routines leave their results in the same four fields, so these must be copied
        // before the next line is derived.
        l.nstamt = double(e.linenstamt);
        l.justzwg = double(e.zwgonlyamt);
        l.zwgamt = double(e.zwgmixamt);
        l.zwgusd = double(e.linezwgamt);
        // Without a rate the conversion would give the amount unconverted: no "ZWG Conv".
        if (l.zwgusd != 0 && !periodHasRate(l.period)) {
            // Setting it to zero also keeps the line out of the column total. The cleared flag
            // blanks the cell and makes noRatePeriods name the period at the foot of the printed
            // report.
            l.zwgusd = 0;
            l.convShown = false;
        }
    } else {
        zwgOnly(l);
    }
}

} // namespace

// The result is stored in `stddedn` by deriveOne, and the "standard deductions only" choice rests
// on it alone.
bool standardDeduction(int code)
{
    static const int codes[] = {81, 82, 84, 88, 90, 91, 92, 94, 115, 125, 126};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Tested directly by dednShown, so unlike the standard deductions it needs no derivation first.
bool payeDeduction(int code) { return code == 100 || code == 131 || code == 132 || code == 111; }

// Translates the choice on the screen into the letter held in YtdLine::moved. Any other text,
// "All" included, gives an empty letter, which the filters take as no restriction.
QString currencyLetter(const QString& choice)
{
    if (choice == QLatin1String("Just ZWG")) return N;
    if (choice == QLatin1String("Just US$")) return QStringLiteral("A");
    if (choice == QLatin1String("Both Currencies")) return QStringLiteral("E");
    return QString();
}

// Fills only what is stored. The type, the currency parts and the letter in `moved` keep their
// defaults until one of the derive functions has run.
YtdLines readYtdLines(const QString& comp, const QString& number, int year)
{
    YtdLines out;
    out.comp = comp;
    out.number = number;
    out.year = year;
    // Both tables are read once for the year, so that the lines need no query of their own.
    const QHash<int, CototsRow> cotots = cototsOf(comp, year);
    const QHash<int, QString> paydates = paydatesOf(comp, year);
    // Values are picked by position, so the expression from ytdAllowValue must give exactly one
    // column, the fifth. The left join keeps lines whose code is not in QVALLOW; their description
    // and flags are then empty.
    QSqlQuery a = dm().ibquorin.exec(
        QStringLiteral("select y.y1period, y.y1seq, y.y1allow, y.y1qty, ") + ytdAllowValue(QStringLiteral("y.")) +
        QStringLiteral(", y.y1sem, y.y1money, a.a1desc, a.a1reg, a.a1nstflag, "
                       "a.a1backpaycode from qvytdallow y left join qvallow a on a.a1comp = y.y1comp and a.a1allow = y.y1allow "
                       "where y.y1comp = ? and y.y1number = ? and y.y1year = ? order by y.y1period, y.y1seq"),
        {comp, number, year});
    while (a.next()) {
        YtdLine l;
        l.year = year;
        l.period = a.value(0).toInt();
        l.seq = a.value(1).toInt();
        l.code = a.value(2).toInt();
        l.qty = a.value(3).toDouble();
        l.amt = a.value(4).toDouble();
        l.sem = a.value(5).toString().trimmed();
        l.money = a.value(6).toString().trimmed();
        l.desc = a.value(7).toString().trimmed();
        l.reg = a.value(8).toString().trimmed();
        l.nstflag = a.value(9).toString().trimmed();
        l.backpay = a.value(10).toString().trimmed();
        // Comes after the period is set, as that is the key of both lookups.
        lookUps(l, cotots, paydates);
        out.allows.push_back(l);
    }
    // Follows the allowance query but takes the amount straight from its column. Deductions have
    // no regular flag or backpay code, so those members stay empty.
    QSqlQuery d = dm().ibquorin.exec(
        QStringLiteral("select y.y2period, y.y2seq, y.y2dedn, y.y2qty, y.y2amt, y.y2sem, y.y2money, d.d1desc, d.d1nstflag "
                       "from qvytddedn y left join qvdedn d on d.d1comp = y.y2comp and d.d1dedn = y.y2dedn "
                       "where y.y2comp = ? and y.y2number = ? and y.y2year = ? order by y.y2period, y.y2seq"),
        {comp, number, year});
    while (d.next()) {
        YtdLine l;
        l.year = year;
        l.period = d.value(0).toInt();
        l.seq = d.value(1).toInt();
        l.code = d.value(2).toInt();
        l.qty = d.value(3).toDouble();
        l.amt = d.value(4).toDouble();
        l.sem = d.value(5).toString().trimmed();
        l.money = d.value(6).toString().trimmed();
        l.desc = d.value(7).toString().trimmed();
        l.nstflag = d.value(8).toString().trimmed();
        lookUps(l, cotots, paydates);
        out.dedns.push_back(l);
    }
    return out;
}

// Fills the tables by period and by code that the derivation reads from the context. They are
// shared and are not put back, so after a view of another year they hold that year until something
// loads them again.
void loadYearTables(int year)
{
    Context& c = ctx();
    // Set first, because the loading calls below take no year argument.
    c.viewyear = year;
    a236updatesscryear();
    if (year == 2024) z70version();
    a312storenstusage();
    e122controlrates();
    h52moneyused();
    f50readallow();
    // The deduction codes' own US$ flags (period 0 lines).
    for (auto& f : c.dednusd) f.clear();
    // The flags were emptied just before, so a code this company does not have cannot keep the
    // flag of a company viewed earlier.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1nstflag from qvdedn where d1comp = ?"), {c.c2comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        // Codes outside the table are passed over; reading them through allowEnqAt gives an empty
        // text in the same way.
        if (code >= 0 && size_t(code) < c.dednusd.size()) c.dednusd[size_t(code)] = q.value(1).toString().trimmed();
    }
}

// Changes the lines in place. loadYearTables must have been called for the same year, or the
// period letters and rates belong to another one.
void deriveYtdLines(YtdLines& lines)
{
    // Declared before anything is changed, so that it copies the caller's values and not the
    // working ones.
    HeldWorking held;
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    payrun().convertamt = Y;
    // Must come before the loops: deriveOne decides between split and local-only by the period
    // flags worked out here.
    usdPeriodsOf(lines);
    for (YtdLine& l : lines.allows) deriveOne(l, false);
    for (YtdLine& l : lines.dedns) deriveOne(l, true);
}

// Builds on the ordinary derivation and then replaces the type and the US$ part of the allowances,
// and adds the non-taxable amount. Deductions keep what deriveYtdLines gave them.
void derivePayeLines(YtdLines& lines, int toperiod)
{
    deriveYtdLines(lines);
    // The object inside deriveYtdLines has already restored the context by now, so this pass saves
    // the values again and sets its own call mode.
    HeldWorking held;
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.callmode = QStringLiteral("P");
    payrun().ytdmode = Y;
    for (YtdLine& l : lines.allows) {
        // Unlike the ordinary derivation, code 100 is given the type "T" here as well as code 0.
        l.type = (l.code == 0 || l.code == 100) ? QStringLiteral("T") : allowEnqAt(c.allowtypes, l.code);
        // The whole amount counts as non-taxable for type "N" and nothing for other types, so the
        // column can simply be summed.
        l.nontax = is(l.type, "N") ? l.amt : 0;
        // Later periods have their type and non-taxable amount set, but keep the US$ part from the
        // first derivation.
        if (l.period > toperiod) continue;
        // The US$ part as the year-to-date currency split of the pay rules gives it.
        c.workyear = l.year;
        // The two routines below take no arguments; the period, code, amount, money letter, type
        // and US$ flag set here are their inputs and must all belong to this line.
        c.viewperiod = l.period;
        c.allowcode = l.code;
        c.rowamount = l.amt;
        e.y1money = l.money;
        c.allowtype = allowEnqAt(c.allowtypes, l.code);
        e.lineusdflag = allowEnqAt(c.allowusd, l.code);
        e180usedus();
        e178usdvalues();
        // Read only after both calls, and overwrites the figure from the first derivation. The
        // other currency columns are left as they were.
        l.nstamt = e.linenstamt;
    }
}

// Works on a derived line, because the type and the currency letter are not set before that.
bool allowShown(const YtdLine& l, const YtdOptions& o)
{
    // For a single period the remaining choices are ignored, and each line of that period is
    // shown.
    if (!o.allPeriods) return l.period == o.period;
    // The Christmas choice takes the place of the semester test instead of adding to it: type "X"
    // lines of any semester pass. Otherwise the semester must match, unless "All" is chosen or the
    // period mode is "A".
    if (o.xmas) {
        if (!is(l.type, "X")) return false;
    } else if (o.semester != QLatin1String("All") && !is(o.periodmode, "A") && l.sem != o.semester) {
        return false;
    }
    // "Just ZWG" therefore means lines from periods marked "N", not lines that have some local
    // part.
    const QString letter = currencyLetter(o.currency);
    if (!letter.isEmpty() && l.moved != letter) return false;
    if (o.taxable && is(l.type, "N")) return false;
    return true;
}

// The choices narrow each other: a line has to pass semester, PAYE, currency and standard
// deduction tests together. As with the allowances, a single period switches them all off.
bool dednShown(const YtdLine& l, const YtdOptions& o)
{
    if (!o.allPeriods) return l.period == o.period;
    if (o.semester != QLatin1String("All") && !is(o.periodmode, "A") && l.sem != o.semester) return false;
    if (o.justPaye && !payeDeduction(l.code)) return false;
    const QString letter = currencyLetter(o.currency);
    if (!letter.isEmpty() && l.moved != letter) return false;
    if (o.justStdDedns && !is(l.stddedn, "Y")) return false;
    return true;
}

// Returns copies in stored order, by period and sequence. Changing the result does not touch the
// lines that were read.
std::vector<YtdLine> shownAllows(const YtdLines& lines, const YtdOptions& o)
{
    std::vector<YtdLine> out;
    std::copy_if(lines.allows.begin(), lines.allows.end(), std::back_inserter(out), [&](const YtdLine& l) { return allowShown(l, o); });
    return out;
}

std::vector<YtdLine> shownDedns(const YtdLines& lines, const YtdOptions& o)
{
    std::vector<YtdLine> out;
    std::copy_if(lines.dedns.begin(), lines.dedns.end(), std::back_inserter(out), [&](const YtdLine& l) { return dednShown(l, o); });
    return out;
}

// Puts the choices in force into the title. Company "AB", number "12", name "NAME", year 2024,
// semester 1, "Just US$" and taxable give "AB12 NAME  YTD allow 2024 Sem 1 Just US$ Tax", with two
// blanks before "YTD".
QString fileTitle(const QString& comp, const QString& number, const QString& name, int year, const YtdOptions& o,
                  const QString& periodText)
{
    QString t = comp + number + QLatin1Char(' ') + name.left(16) + QLatin1Char(' ') + QStringLiteral(" YTD allow ") + QString::number(year);
    // Returns early because the other choices have no effect on a single period, so the title must
    // not name them.
    if (!o.allPeriods) return t + QStringLiteral(" period ") + periodText;
    t += o.semester == QLatin1String("All") ? QStringLiteral(" All") : QStringLiteral(" Sem ") + o.semester;
    if (o.currency != QLatin1String("All")) t += QLatin1Char(' ') + o.currency;
    if (o.taxable) t += QStringLiteral(" Tax");
    if (o.justStdDedns) t += QStringLiteral(" Ded");
    if (o.justPaye) t += QStringLiteral(" PAYE");
    return t;
}

// Without a totals row there is no rate to speak of, and the caption is empty rather than showing
// 0.
QString rateCaption(const QString& c7usenostra, const QString& q1flag41, double crossrate, bool hasRow)
{
    if (!hasRow) return QString();
    QString caption;
    if (is(c7usenostra, "A"))
        caption = QStringLiteral("Paid in US$ Rate");
    else if (is(c7usenostra, "N") && is(q1flag41, "N"))
        caption = QStringLiteral("ZWG Rate used");
    else
        caption = QStringLiteral("US$/ZWG Rate");
    // The mask asks for two decimals and allows up to four.
    return caption + QLatin1Char(' ') + formatFloat(crossrate, QStringLiteral("#,##0.00##"));
}

// A semester gives "All Periods  Sem 1", with two blanks between the parts.
QString fromCaption(bool allPeriods, int period, const QString& semester)
{
    if (!allPeriods) return QStringLiteral("Period ") + QString::number(period);
    QString t = QStringLiteral("All Periods ");
    if (semester != QLatin1String("All")) t += QStringLiteral(" Sem ") + semester;
    return t;
}

// Before the final run the caption just counts the pay days left. In the final run the semester
// and the currency are added: two semesters, semester 1 and period mode "A" give "Final FDS Run
// Semester 1 - Just US$".
QString daysLeftCaption(const QString& c3finalfds, bool twosem, const QString& c3zfinalfds, const QString& c3sem,
                        const QString& periodmode, int c2pdaysleft)
{
    if (!is(c3finalfds, "Y")) return QStringLiteral("Pay Days Left ") + QString::number(c2pdaysleft);
    QString t = QStringLiteral("Final FDS Run ");
    // The "U" run covers both currencies and carries no semester, even in a year of two semesters.
    if (twosem && !is(c3zfinalfds, "U")) t += QStringLiteral(" Semester ") + c3sem;
    if (is(c3zfinalfds, "U"))
        t += QStringLiteral(" - Both Currencies");
    else if (is(periodmode, "A"))
        t += QStringLiteral(" - Just US$");
    else
        t += QStringLiteral(" - Just ZWG Periods");
    return t;
}

// ---------------------------------------------------------------------------------------------
// Layouts
// ---------------------------------------------------------------------------------------------

namespace {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::MemoryRows;
using rep::RowSource;

// rowsOf appends its 21 values in this order, and the layouts find them by these names. A new
// field has to go into both lists at the same place.
const QStringList kAllowEnqFields = {QStringLiteral("period"),   QStringLiteral("paydate"), QStringLiteral("rel"),     QStringLiteral("seq"),
                             QStringLiteral("code"),     QStringLiteral("type"),    QStringLiteral("nstflag"), QStringLiteral("reg"),
                             QStringLiteral("desc"),     QStringLiteral("qty"),     QStringLiteral("amt"),     QStringLiteral("justzwg"),
                             QStringLiteral("zwgamt"),   QStringLiteral("zwgusd"),  QStringLiteral("nstamt"),  QStringLiteral("crossrate"),
                             QStringLiteral("usenostra"), QStringLiteral("money"),  QStringLiteral("backpay"), QStringLiteral("hascotots"),
                             QStringLiteral("convshown")};

// Shared by both line kinds and both output forms; deductions leave the fields they do not use,
// such as the regular flag, empty. The flags travel as fields so that the print conditions of the
// elements can read them.
std::shared_ptr<MemoryRows> rowsOf(const std::vector<YtdLine>& lines)
{
    auto rows = std::make_shared<MemoryRows>(kAllowEnqFields);
    for (const YtdLine& l : lines)
        rows->append({l.period, l.paydate, l.rel, l.seq, l.code, l.type, l.nstflag, l.reg, l.desc, l.qty, l.amt, l.justzwg, l.zwgamt,
                      l.zwgusd, l.nstamt, l.crossrate, l.usenostra, l.money, l.backpay, l.hasCotots, l.convShown});
    return rows;
}

bool flag(const RowSource& r, const char* f) { return r.value(QLatin1String(f)).toBool(); }

// The amount mask has no compulsory digit, whereas the quantity mask always asks for at least
// "0.00".
const QString kAmtMask = QStringLiteral("##,###,###,###.##");
const QString kQtyMask = QStringLiteral("##,###,###,##0.00");
// Has no thousands separator, as a comma inside a figure would clash with the one between the
// cells.
const QString kCsvMask = QStringLiteral("##0.00");

// Names each period once, in the order the lines come. `out` is empty when no conversion was left
// out, and the printed layouts then switch their footnote off.
void noRatePeriods(const std::vector<YtdLine>& lines, QString& out)
{
    QStringList periods;
    for (const YtdLine& l : lines)
        if (!l.convShown && !periods.contains(QString::number(l.period))) periods << QString::number(l.period);
    out = periods.join(QStringLiteral(", "));
}

// Builds the page for the allowances. `rows` feeds the bands, while `lines` is used only to find
// the periods for the footnote.
rep::LayoutPtr allowPrinted(const std::shared_ptr<MemoryRows>& rows, const std::vector<YtdLine>& lines, const YtdHeadings& h)
{
    auto l = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    // A plain pointer: the layout does not keep the rows alive, so their owner has to.
    l->rows = rows.get();
    // Room for the four bands added below, so that adding one does not move those already made.
    l->bands.reserve(4);
    Band& ph = l->addBand(QStringLiteral("PageHeader"), BandKind::PageHeader, 86);
    ph.add(Element::label(QStringLiteral("qrlprog"), 0, 0, h.prog, 150));
    // A single pay date makes sense only for a single period. With all periods the date is a
    // column of its own instead.
    ph.add(Element::label(QStringLiteral("qrldate"), 0, 12, h.date, 150)).enabled = !h.allPeriods;
    ph.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, h.from, 150));
    ph.add(Element::label(QStringLiteral("qrlyear"), 0, 36, h.yearCaption, 150));
    ph.add(Element::label(QStringLiteral("qrlcomp"), 160, 0, h.companyName, 200));
    ph.add(Element::label(QStringLiteral("qrltitle"), 160, 12, QStringLiteral("Employee YTD Allowances "), 200));
    ph.add(Element::label(QStringLiteral("qrlempno"), 160, 24,
                          QStringLiteral("Employee Number ") + h.empPpt + QLatin1Char('/') + h.empNumber + QLatin1Char(' ') + h.empFirst
                              + QLatin1Char(' ') + h.empName,
                          250));
    ph.add(Element::label(QStringLiteral("qrlxmas"), 160, 36, QStringLiteral("Just Xmas Bonuses"), 120)).enabled = h.xmas;
    Element page = Element::label(QStringLiteral("qrlpage"), 420, 0, QStringLiteral("Page Number "), 100);
    page.kind = rep::ElementKind::PageNumber;
    ph.add(page);
    ph.add(Element::label(QStringLiteral("qrlrunon"), 420, 12,
                          QStringLiteral("Run on ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                              + QTime::currentTime().toString(QStringLiteral("HH:mm")),
                          140));
    ph.add(Element::label(QStringLiteral("qrlupdates"), 420, 24, h.updatesCaption, 120));
    ph.add(Element::label(QStringLiteral("qrlversion"), 420, 36, h.version, 120));
    ph.add(Element::label(QStringLiteral("qrldaysleft"), 420, 48, h.daysleft, 160));

    l->addBand(QStringLiteral("ColumnHeader"), BandKind::ColumnHeader, 14);
    l->addBand(QStringLiteral("Detail"), BandKind::Detail, 12);
    l->addBand(QStringLiteral("Summary"), BandKind::Summary, 28);
    // Fetched once all bands exist. The `col` helper writes to heading and detail together, so
    // both references have to stay valid through all its calls.
    Band& ch = l->band(QStringLiteral("ColumnHeader"));
    Band& d = l->band(QStringLiteral("Detail"));
    Band& s = l->band(QStringLiteral("Summary"));
    const bool cur = !h.suppressCurrency;
    double x = 0;
    // Adds a column and its heading at the running position. The position moves on even when the
    // column is switched off, so the others stay where they are. Period takes 0 to 26, pay date
    // starts at 28 and sequence at 78. The position and width given in the element itself are
    // overwritten.
    auto col = [&](const char* name, const QString& caption, Element e, double w, bool on, bool captionOn) {
        ch.add(Element::label(QStringLiteral("lbl") + QLatin1String(name), x, 0, caption, w)).enabled = on && captionOn;
        e.left = x;
        e.width = w;
        e.enabled = on;
        d.add(e);
        x += w + 2;
    };
    col("period", QStringLiteral("Period"), Element::number(QStringLiteral("qrdperiod"), 0, 0, QStringLiteral("period"), QString()), 26,
        h.allPeriods, true);
    col("paydate", QStringLiteral("Pay Date"), Element::text(QStringLiteral("qrdpaydate"), 0, 0, QStringLiteral("paydate")), 48, h.allPeriods,
        true);
    col("seq", QStringLiteral("Seq"), Element::number(QStringLiteral("qrdseq"), 0, 0, QStringLiteral("seq"), QString()), 20, true, true);
    col("allow", QStringLiteral("Allow"), Element::number(QStringLiteral("qrdallow"), 0, 0, QStringLiteral("code"), QStringLiteral("###0")), 24,
        true, true);
    col("type", QStringLiteral("Type"), Element::text(QStringLiteral("qrdtype"), 0, 0, QStringLiteral("type")), 20, true, true);
    col("us", QStringLiteral("US"), Element::text(QStringLiteral("qrdus"), 0, 0, QStringLiteral("nstflag")), 14, true, true);
    col("reg", QStringLiteral("Reg"), Element::text(QStringLiteral("qrdreg"), 0, 0, QStringLiteral("reg")), 16, true, true);
    col("desc", QStringLiteral("Desc"), Element::text(QStringLiteral("qrddesc"), 0, 0, QStringLiteral("desc")), 80, true, true);
    // A quantity of zero is left blank, although its mask would print "0.00".
    col("qty", QStringLiteral("Qty"),
        Element::number(QStringLiteral("qrdqty"), 0, 0, QStringLiteral("qty"), kQtyMask).when([](const RowSource& r) {
            return r.value(QStringLiteral("qty")).toDouble() != 0;
        }),
        40, true, true);
    col("amt", QStringLiteral("Amount"), Element::number(QStringLiteral("qrdamt"), 0, 0, QStringLiteral("amt"), kAmtMask), 48, true, true);
    col("justzwg", QStringLiteral("Just ZWG"), Element::number(QStringLiteral("qrdjustzwg"), 0, 0, QStringLiteral("justzwg"), kAmtMask), 44,
        cur, true);
    col("zwgamt", QStringLiteral("ZWG Both"), Element::number(QStringLiteral("qrdzwgamt"), 0, 0, QStringLiteral("zwgamt"), kAmtMask), 44, cur,
        true);
    // The value column is always on and only its heading depends on the currency setting. A line
    // without a rate stays blank, so its zero is not mistaken for a converted amount.
    col("zwgusd", QStringLiteral("ZWG Conv"),
        Element::number(QStringLiteral("qrdzwgusd"), 0, 0, QStringLiteral("zwgusd"), kAmtMask).when([](const RowSource& r) {
            return flag(r, "convshown");
        }),
        44, true, cur);
    col("nstamt", QStringLiteral("US$"), Element::number(QStringLiteral("qrdnstamt"), 0, 0, QStringLiteral("nstamt"), kAmtMask), 44, cur,
        true);
    // Blank for a period that has no company totals row, where the rate is merely the default.
    col("rate", QStringLiteral("US$ Rate"),
        Element::number(QStringLiteral("qrdrate"), 0, 0, QStringLiteral("crossrate"), kAmtMask).when([](const RowSource& r) {
            return flag(r, "hascotots");
        }),
        40, cur, true);

    // Totals under their columns.
    auto sumUnder = [&](const char* column, const char* name, const QString& field, const QString& mask, bool on) {
        const Element* c = d.find(QLatin1String(column));
        Element e = Element::sum(QLatin1String(name), c ? c->left : 0, 0, field, mask, c ? c->width : 40);
        e.enabled = on;
        s.add(e);
    };
    s.add(Element::label(QStringLiteral("qrltotals"), 0, 0, QStringLiteral("Totals"), 40));
    sumUnder("qrdqty", "qrsqty", QStringLiteral("qty"), kQtyMask, true);
    // The mask differs from that of the column by one compulsory digit, so an empty total shows as
    // 0.
    sumUnder("qrdamt", "qrsamt", QStringLiteral("amt"), QStringLiteral("##,###,###,##0.##"), true);
    sumUnder("qrdjustzwg", "qrsjustzwg", QStringLiteral("justzwg"), kAmtMask, cur);
    sumUnder("qrdzwgamt", "qrszwgamt", QStringLiteral("zwgamt"), kAmtMask, cur);
    sumUnder("qrdzwgusd", "qrszwgusd", QStringLiteral("zwgusd"), kAmtMask, true);
    sumUnder("qrdnstamt", "qrsnstamt", QStringLiteral("nstamt"), kAmtMask, cur);
    QString noRate;
    // The total of "ZWG Conv" lacks the lines whose period has no rate; the footnote names those
    // periods so that the figure is not read as complete.
    noRatePeriods(lines, noRate);
    s.add(Element::label(QStringLiteral("qrlnorate"), 0, 14, QStringLiteral("ZWG Conv leaves out period(s) without a rate: ") + noRate, 400))
        .enabled = !noRate.isEmpty();
    return l;
}

// The deductions' counterpart of allowPrinted. It has no page header of its own: title and
// employee number share the column header band with the captions.
rep::LayoutPtr dednPrinted(const std::shared_ptr<MemoryRows>& rows, const std::vector<YtdLine>& lines, const YtdHeadings& h)
{
    auto l = std::make_shared<Layout>(QStringLiteral("QuickRep3"));
    l->rows = rows.get();
    // Needed here more than for tidiness: `ch` and `d` are used after further bands have been
    // added, and would dangle if the bands were moved. An extra band has to raise this number.
    l->bands.reserve(3);
    Band& ch = l->addBand(QStringLiteral("ColumnHeader"), BandKind::ColumnHeader, 28);
    ch.add(Element::label(QStringLiteral("qrltitle3"), 0, 0, QStringLiteral("Employee YTD Deductions"), 160));
    ch.add(Element::label(QStringLiteral("qrlempno3"), 170, 0,
                          QStringLiteral("Employee Number ") + h.empPpt + QLatin1Char('/') + h.empNumber, 200));
    Band& d = l->addBand(QStringLiteral("Detail"), BandKind::Detail, 12);
    Band& s = l->addBand(QStringLiteral("Summary"), BandKind::Summary, 40);
    const bool cur = !h.suppressCurrency;
    double x = 0;
    // Works like the helper for the allowances, with the captions 14 down, below the title line of
    // the same band.
    auto col = [&](const char* name, const QString& caption, Element e, double w, bool on, bool captionOn) {
        ch.add(Element::label(QStringLiteral("lbl3") + QLatin1String(name), x, 14, caption, w)).enabled = on && captionOn;
        e.left = x;
        e.width = w;
        e.enabled = on;
        d.add(e);
        x += w + 2;
    };
    // Period and pay date are always on here, whereas the allowances drop them when a single
    // period is shown.
    col("period", QStringLiteral("Period"), Element::number(QStringLiteral("qrdperiod3"), 0, 0, QStringLiteral("period"), QString()), 26, true,
        true);
    col("paydate", QStringLiteral("Pay Date"), Element::text(QStringLiteral("qrdpaydate3"), 0, 0, QStringLiteral("paydate")), 48, true, true);
    col("seq", QStringLiteral("Seq"), Element::number(QStringLiteral("qrdseq3"), 0, 0, QStringLiteral("seq"), QString()), 20, true, true);
    col("dedn", QStringLiteral("Dedn"), Element::number(QStringLiteral("qrddedn3"), 0, 0, QStringLiteral("code"), QString()), 24, true, true);
    col("desc", QStringLiteral("Desc"), Element::text(QStringLiteral("qrddesc3"), 0, 0, QStringLiteral("desc")), 90, true, true);
    col("qty", QStringLiteral("Comp Dedn"),
        Element::number(QStringLiteral("qrdqty3"), 0, 0, QStringLiteral("qty"), kQtyMask).when([](const RowSource& r) {
            return r.value(QStringLiteral("qty")).toDouble() != 0;
        }),
        44, true, true);
    col("amt", QStringLiteral("Amount"), Element::number(QStringLiteral("qrdamt3"), 0, 0, QStringLiteral("amt"), kQtyMask), 48, true, true);
    // Prints its figures in each currency setting and drops only the heading when currencies are
    // suppressed.
    col("justzwg", QStringLiteral("Just ZWG"), Element::number(QStringLiteral("qrdjustzwg3"), 0, 0, QStringLiteral("justzwg"), kAmtMask), 44,
        true, cur);
    col("zwgamt", QStringLiteral("ZWG Amt"), Element::number(QStringLiteral("qrdzwgamt3"), 0, 0, QStringLiteral("zwgamt"), kAmtMask), 44, cur,
        true);
    col("zwgusd", QStringLiteral("ZWG Conv"),
        Element::number(QStringLiteral("qrdzwgusd3"), 0, 0, QStringLiteral("zwgusd"), kAmtMask).when([](const RowSource& r) {
            return flag(r, "convshown");
        }),
        44, cur, true);
    col("nstamt", QStringLiteral("US$"), Element::number(QStringLiteral("qrdnstamt3"), 0, 0, QStringLiteral("nstamt"), kAmtMask), 44, cur,
        true);
    col("rate", QStringLiteral("US$ Rate"),
        Element::number(QStringLiteral("qrdrate3"), 0, 0, QStringLiteral("crossrate"), kAmtMask).when([](const RowSource& r) {
            return flag(r, "hascotots");
        }),
        40, cur, true);
    // As for the allowances, but with one mask for all sums, which prints 0.00 for an empty
    // column.
    auto sumUnder = [&](const char* column, const char* name, const QString& field, bool on) {
        const Element* c = d.find(QLatin1String(column));
        Element e = Element::sum(QLatin1String(name), c ? c->left : 0, 0, field, kQtyMask, c ? c->width : 40);
        e.enabled = on;
        s.add(e);
    };
    s.add(Element::label(QStringLiteral("qrltotals3"), 0, 0, QStringLiteral("Totals"), 40));
    sumUnder("qrdqty3", "qrsqty3", QStringLiteral("qty"), true);
    sumUnder("qrdamt3", "qrsamt3", QStringLiteral("amt"), true);
    // On without condition, like the column above it; the three sums that follow go off together
    // with their columns.
    sumUnder("qrdjustzwg3", "qrsjustzwg3", QStringLiteral("justzwg"), true);
    sumUnder("qrdzwgamt3", "qrszwgamt3", QStringLiteral("zwgamt"), cur);
    sumUnder("qrdzwgusd3", "qrszwgusd3", QStringLiteral("zwgusd"), cur);
    sumUnder("qrdnstamt3", "qrsnstamt3", QStringLiteral("nstamt"), cur);
    QString noRate;
    noRatePeriods(lines, noRate);
    // Also tied to the currency setting, because the column it explains is hidden when currencies
    // are suppressed.
    s.add(Element::label(QStringLiteral("qrlnorate3"), 0, 14, QStringLiteral("ZWG Conv leaves out period(s) without a rate: ") + noRate, 400))
        .enabled = cur && !noRate.isEmpty();
    s.add(Element::label(QStringLiteral("qrlend3"), 0, 26, QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(47, QLatin1Char('*')),
                         500));
    return l;
}

// A comma-separated band: one cell per element, left to right.
Band& sheetBand(Layout& l, const QString& name, BandKind kind) { return l.addBand(name, kind, 12); }

// A cell's index decides its place: cell 3 starts at 30 and is 9 wide, which keeps it clear of
// cell 4 at 40.
Element allowEnqCell(const QString& name, int i, const QString& caption) { return Element::label(name, i * 10.0, 0, caption, 9); }
// Without a mask the field is written as text, with one as a number. The alignment is reset so
// that figures sit like texts in their cells.
Element cellField(const QString& name, int i, const QString& field, const QString& mask = QString())
{
    Element e = mask.isEmpty() ? Element::text(name, i * 10.0, 0, field, 9) : Element::number(name, i * 10.0, 0, field, mask, 9);
    e.alignment = 0;
    return e;
}
// Sums use the mask without thousands separators, as the figures above them do.
Element cellSum(const QString& name, int i, const QString& field)
{
    Element e = Element::sum(name, i * 10.0, 0, field, kCsvMask, 9);
    e.alignment = 0;
    return e;
}

QString allowEnqRunOn() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm")); }

// Comma-separated form of the allowances. The cells carry no widths of meaning; only their order
// from left to right counts.
rep::LayoutPtr allowSheet(const std::shared_ptr<MemoryRows>& rows, const YtdHeadings& h)
{
    auto l = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    l->page.landscape();
    l->rows = rows.get();
    const bool cur = !h.suppressCurrency;
    // Stored numbers may be padded with blanks, which are taken out: "    9" becomes "#9".
    QString manno = QStringLiteral("#") + h.empNumber;
    manno.remove(QLatin1Char(' '));
    // The title, caption and detail bands are all written to after later bands have been added, so
    // the space for all four is set aside first.
    l->bands.reserve(4);
    Band& t1 = sheetBand(*l, QStringLiteral("Title"), BandKind::Title);
    int i = 0;
    // The order of the list is the order of the cells. "Type", "US" and "Currency" fall in cells
    // 10 to 12, right above the three columns whose own caption is only "---", so inserting a cell
    // before them would part the headings from their columns.
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, QString>>{{"qrlprog1", h.prog}, {"qreversion", h.version}, {"qrlcomp1", h.compheading},
                                                                {"qrltitle2", QStringLiteral("Employee YTD Allowances ")}, {"qrlemp2", QStringLiteral("Employee")},
                                                                {"qrlmanno2", manno}, {"qrlname2", h.empName}, {"qrlfirst2", h.empFirst},
                                                                {"qrlrunon2", QStringLiteral("Run on")}, {"qrldash2a", QStringLiteral("---")},
                                                                {"qrltype2", QStringLiteral("Type")}, {"qrlus2", QStringLiteral("US")},
                                                                {"qrlcurr2", QStringLiteral("Currency")}, {"qrlrun2", allowEnqRunOn()}})
        t1.add(allowEnqCell(QLatin1String(name), i++, caption));
    // The column captions: the title band's second line.
    Band& ch = sheetBand(*l, QStringLiteral("Title2"), BandKind::Title);
    Band& d = sheetBand(*l, QStringLiteral("Detail"), BandKind::Detail);
    i = 0;
    // Sets the element's position from the running index, so the 0 passed to cellField is only a
    // placeholder. The index also moves on for a column that is switched off, and heading and
    // value keep the same place.
    auto col = [&](const char* lbl, const QString& caption, Element e, bool on = true, bool captionOn = true) {
        Element c = allowEnqCell(QLatin1String(lbl), i, caption);
        c.enabled = captionOn;
        ch.add(c);
        e.left = i * 10.0;
        e.enabled = on;
        d.add(e);
        ++i;
    };
    col("c2period", QStringLiteral("Period"), cellField(QStringLiteral("s2period"), 0, QStringLiteral("period")));
    col("c2paydate", QStringLiteral("Pay Date"), cellField(QStringLiteral("s2paydate"), 0, QStringLiteral("paydate")));
    col("c2rel", QStringLiteral("Release"), cellField(QStringLiteral("s2rel"), 0, QStringLiteral("rel")));
    col("c2period2", QStringLiteral("Period"), cellField(QStringLiteral("s2period2"), 0, QStringLiteral("period")));
    col("c2seq", QStringLiteral("Seq"), cellField(QStringLiteral("s2seq"), 0, QStringLiteral("seq")));
    col("c2allow", QStringLiteral("Allow"), cellField(QStringLiteral("s2allow"), 0, QStringLiteral("code")));
    col("c2desc", QStringLiteral("Desc"), cellField(QStringLiteral("s2desc"), 0, QStringLiteral("desc")));
    col("c2reg", QStringLiteral("Regular"), cellField(QStringLiteral("s2reg"), 0, QStringLiteral("reg")));
    col("c2qty", QStringLiteral("Qty"), cellField(QStringLiteral("s2qty"), 0, QStringLiteral("qty"), kCsvMask));
    col("c2amt", QStringLiteral("Amount"), cellField(QStringLiteral("s2amt"), 0, QStringLiteral("amt"), kCsvMask));
    col("c2dash1", QStringLiteral("---"), cellField(QStringLiteral("s2type"), 0, QStringLiteral("type")));
    col("c2dash2", QStringLiteral("---"), cellField(QStringLiteral("s2nstflag"), 0, QStringLiteral("nstflag")));
    Element letter = cellField(QStringLiteral("s2usenostra"), 0, QStringLiteral("usenostra"));
    col("c2dash3", QStringLiteral("---"), letter);
    col("c2justzwg", QStringLiteral("Just ZWG"), cellField(QStringLiteral("s2justzwg"), 0, QStringLiteral("justzwg"), kCsvMask));
    col("c2zwgamt", QStringLiteral("ZWG Both"), cellField(QStringLiteral("s2zwgamt"), 0, QStringLiteral("zwgamt"), kCsvMask));
    // Heading and value go off together when currencies are suppressed, unlike the printed form,
    // which keeps the value.
    col("c2zwgusd", QStringLiteral("Converted ZWG"),
        cellField(QStringLiteral("s2zwgusd"), 0, QStringLiteral("zwgusd"), kCsvMask).when([](const RowSource& r) { return flag(r, "convshown"); }),
        cur, cur);
    col("c2nstamt", QStringLiteral("US$"), cellField(QStringLiteral("s2nstamt"), 0, QStringLiteral("nstamt"), kCsvMask));
    col("c2rate", QStringLiteral("US$ Rate"),
        cellField(QStringLiteral("s2rate"), 0, QStringLiteral("crossrate"), kAmtMask).when([](const RowSource& r) { return flag(r, "hascotots"); }));
    col("c2usflag", QStringLiteral("US$ Flag"), cellField(QStringLiteral("s2usflag"), 0, QStringLiteral("nstflag")));
    col("c2money", QStringLiteral("Money Used."), cellField(QStringLiteral("s2money"), 0, QStringLiteral("money")));
    col("c2type2", QStringLiteral("Type"), cellField(QStringLiteral("s2type2"), 0, QStringLiteral("type")));
    col("c2backpay", QStringLiteral("Backpay Code"), cellField(QStringLiteral("s2backpay"), 0, QStringLiteral("backpay")));

    Band& s = sheetBand(*l, QStringLiteral("Summary"), BandKind::Summary);
    i = 0;
    s.add(allowEnqCell(QStringLiteral("t2totals"), i++, QStringLiteral("Totals")));
    for (int k = 0; k < 6; ++k) s.add(allowEnqCell(QStringLiteral("t2dash%1").arg(k), i++, QStringLiteral("---")));
    s.add(cellSum(QStringLiteral("t2qty"), i++, QStringLiteral("qty")));
    s.add(cellSum(QStringLiteral("t2amt"), i++, QStringLiteral("amt")));
    for (int k = 6; k < 9; ++k) s.add(allowEnqCell(QStringLiteral("t2dash%1").arg(k), i++, QStringLiteral("---")));
    s.add(cellSum(QStringLiteral("t2justzwg"), i++, QStringLiteral("justzwg")));
    s.add(cellSum(QStringLiteral("t2zwgamt"), i++, QStringLiteral("zwgamt")));
    Element conv = cellSum(QStringLiteral("t2zwgusd"), i++, QStringLiteral("zwgusd"));
    conv.enabled = cur;
    s.add(conv);
    s.add(cellSum(QStringLiteral("t2nstamt"), i++, QStringLiteral("nstamt")));
    return l;
}

// Comma-separated form of the deductions, built like allowSheet but without turning the page to
// landscape and with fewer columns.
rep::LayoutPtr dednSheet(const std::shared_ptr<MemoryRows>& rows, const YtdHeadings& h)
{
    auto l = std::make_shared<Layout>(QStringLiteral("QuickRep4"));
    l->rows = rows.get();
    const bool cur = !h.suppressCurrency;
    QString manno = QStringLiteral("#") + h.empNumber;
    manno.remove(QLatin1Char(' '));
    // As in allowSheet, references to the first three bands are in use while the others are added.
    l->bands.reserve(4);
    Band& t1 = sheetBand(*l, QStringLiteral("Title"), BandKind::Title);
    int i = 0;
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, QString>>{{"qrlprog4", h.prog}, {"qreversion4", h.version}, {"qrlcomp4", h.compheading},
                                                                {"qrltitle4", QStringLiteral("Employee YTD Deductions")},
                                                                {"qrlemp4", QStringLiteral("Employee")}, {"qrlmanno4", manno},
                                                                {"qrlname4", h.empName}, {"qrlfirst4", h.empFirst},
                                                                {"qrlrunon4", QStringLiteral("Run on")}, {"qrlrun4", allowEnqRunOn()}})
        t1.add(allowEnqCell(QLatin1String(name), i++, caption));
    // The column captions: the title band's second line.
    Band& ch = sheetBand(*l, QStringLiteral("Title2"), BandKind::Title);
    Band& d = sheetBand(*l, QStringLiteral("Detail"), BandKind::Detail);
    i = 0;
    // The same placing by running index as for the allowances: the order of the calls below is the
    // order of the cells.
    auto col = [&](const char* lbl, const QString& caption, Element e, bool on = true, bool captionOn = true) {
        Element c = allowEnqCell(QLatin1String(lbl), i, caption);
        c.enabled = captionOn;
        ch.add(c);
        e.left = i * 10.0;
        e.enabled = on;
        d.add(e);
        ++i;
    };
    col("c4period", QStringLiteral("Period"), cellField(QStringLiteral("s4period"), 0, QStringLiteral("period")));
    col("c4paydate", QStringLiteral("Pay Date"), cellField(QStringLiteral("s4paydate"), 0, QStringLiteral("paydate")));
    col("c4rel", QStringLiteral("Release"), cellField(QStringLiteral("s4rel"), 0, QStringLiteral("rel")));
    col("c4period2", QStringLiteral("Period"), cellField(QStringLiteral("s4period2"), 0, QStringLiteral("period")));
    col("c4seq", QStringLiteral("Seq"), cellField(QStringLiteral("s4seq"), 0, QStringLiteral("seq")));
    col("c4dedn", QStringLiteral("Dedn"), cellField(QStringLiteral("s4dedn"), 0, QStringLiteral("code")));
    col("c4desc", QStringLiteral("Desc"), cellField(QStringLiteral("s4desc"), 0, QStringLiteral("desc")));
    col("c4qty", QStringLiteral("Qty"), cellField(QStringLiteral("s4qty"), 0, QStringLiteral("qty"), kCsvMask));
    col("c4amt", QStringLiteral("Amount"), cellField(QStringLiteral("s4amt"), 0, QStringLiteral("amt"), kCsvMask));
    // The heading depends on the currency setting while the figure is always written; the next
    // column does the reverse.
    col("c4justzwg", QStringLiteral("Just ZWG"), cellField(QStringLiteral("s4justzwg"), 0, QStringLiteral("justzwg"), kCsvMask), true, cur);
    col("c4zwgamt", QStringLiteral("BothZWG"), cellField(QStringLiteral("s4zwgamt"), 0, QStringLiteral("zwgamt"), kCsvMask), cur, true);
    col("c4zwgusd", QStringLiteral("ZWG Converted"),
        cellField(QStringLiteral("s4zwgusd"), 0, QStringLiteral("zwgusd"), kCsvMask).when([](const RowSource& r) { return flag(r, "convshown"); }));
    col("c4nstamt", QStringLiteral("US$"), cellField(QStringLiteral("s4nstamt"), 0, QStringLiteral("nstamt"), kCsvMask));
    col("c4usflag", QStringLiteral("US$ Flag"), cellField(QStringLiteral("s4usflag"), 0, QStringLiteral("nstflag")));
    col("c4money", QStringLiteral("Money Used"), cellField(QStringLiteral("s4money"), 0, QStringLiteral("money")));

    Band& s = sheetBand(*l, QStringLiteral("Summary"), BandKind::Summary);
    i = 0;
    s.add(allowEnqCell(QStringLiteral("t4totals"), i++, QStringLiteral("Totals")));
    // Six dashes fill cells 1 to 6, so the quantity total lands in cell 7 under its column and the
    // amount in cell 8. A column added before the quantity needs one more dash here.
    for (int k = 0; k < 6; ++k) s.add(allowEnqCell(QStringLiteral("t4dash%1").arg(k), i++, QStringLiteral("---")));
    s.add(cellSum(QStringLiteral("t4qty"), i++, QStringLiteral("qty")));
    s.add(cellSum(QStringLiteral("t4amt"), i++, QStringLiteral("amt")));
    s.add(cellSum(QStringLiteral("t4justzwg"), i++, QStringLiteral("justzwg")));
    Element both = cellSum(QStringLiteral("t4zwgamt"), i++, QStringLiteral("zwgamt"));
    // Switched off under the same condition as its column, but still added, so the totals after it
    // stay in place.
    both.enabled = cur;
    s.add(both);
    s.add(cellSum(QStringLiteral("t4zwgusd"), i++, QStringLiteral("zwgusd")));
    s.add(cellSum(QStringLiteral("t4nstamt"), i++, QStringLiteral("nstamt")));
    return l;
}

} // namespace

// The returned report owns the rows and the layouts point into them, so it has to live for as long
// as either layout is in use. Only the printed forms are given the lines as well, for their
// footnote on missing rates.
YtdReport buildYtdReport(const std::vector<YtdLine>& allows, const std::vector<YtdLine>& dedns, const YtdHeadings& h, bool sheet)
{
    YtdReport r;
    r.allowRows = rowsOf(allows);
    r.dednRows = rowsOf(dedns);
    if (sheet) {
        r.allowLayout = allowSheet(r.allowRows, h);
        r.dednLayout = dednSheet(r.dednRows, h);
    } else {
        r.allowLayout = allowPrinted(r.allowRows, allows, h);
        r.dednLayout = dednPrinted(r.dednRows, dedns, h);
    }
    return r;
}

// Returns what the print call reports. The year tables, viewed period and period range set in the
// context on the way are left in place for the caller.
bool previewPayeYtdAllowances(const QString& number, int year, int period, const QString& moneyletter)
{
    Context& c = ctx();
    const QString comp = c.c2comp;
    loadYearTables(year);
    c.viewperiod = period;
    // The range: the semester of the period up to it, or the year from period 1 to it.
    if (is(moneyletter, "A")) {
        // For "A" the range runs from the first period of the year, across semesters.
        c.fromperiod = 1;
        c.toperiod = period;
    } else {
        const QString sem =
            dm().ibquorin.scalar(QStringLiteral("select c3sem from qvcodates where c3comp = ? and c3year = ? and c3period = ?"), {comp, year, period})
                .toString()
                .trimmed();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select min(c3period), max(c3period) from qvcodates where c3comp = ? and c3year = ? "
                                                        "and c3sem = ? and c3period > 0"),
                                         {comp, year, sem});
        // Used when the period has no semester: the range then runs from 1 to the period itself.
        // The query returns a row even if nothing matches, with nulls in it, which is why the
        // first value is tested as well.
        int first = 1, last = period;
        if (!sem.isEmpty() && q.next() && !q.value(0).isNull()) {
            first = q.value(0).toInt();
            last = q.value(1).toInt();
        }
        c.fromperiod = first;
        // The range stops at the viewed period: in a semester of periods 7 to 12, viewing period 9
        // gives 7 to 9.
        c.toperiod = std::min(last, period);
    }
    YtdLines lines = readYtdLines(comp, number, year);
    // Comes after the range is settled, since its upper end decides which lines get the US$ split
    // of the pay rules.
    derivePayeLines(lines, c.toperiod);
    // The whole year was read and derived; only the lines of the range are copied for printing.
    std::vector<YtdLine> shown;
    for (const YtdLine& l : lines.allows)
        if (l.period >= c.fromperiod && l.period <= c.toperiod) shown.push_back(l);
    // The allowance table is left filtered to the range, as the PAYE screens expect.
    c.filtertext = QStringLiteral("(y1year = ") + QString::number(year) + QStringLiteral(")") + QStringLiteral(" and (y1period >=  ")
                   + QString::number(c.fromperiod) + QStringLiteral(") and (y1period <= ") + QString::number(c.toperiod) + QStringLiteral(")");
    // Takes no argument, so the filter text has to be in the context before the call.
    e71fytdallow();

    const QVariantList emp = [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1first, m1name from qvmaster where m1comp = ? and m1number = ?"),
                                         {comp, number});
        // An employee who is not found gives three empty texts, so the positions read below always
        // exist.
        return q.next() ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{QString(), QString(), QString()};
    }();
    // Called before the headings are filled, as these copy the shared captions.
    b40periodcaption();
    YtdHeadings h;
    h.companyName = c.c2name;
    h.compheading = c.compheading;
    h.version = c.versioncaption;
    h.prog = repvars().progname;
    h.yearCaption = vars().yearcaption;
    h.updatesCaption = c.updatescaption;
    h.from = QStringLiteral("Periods ") + QString::number(c.fromperiod) + QStringLiteral(" to ") + QString::number(c.toperiod);
    h.date = vars().datecaption;
    // Switches the period and pay date columns on and the single pay date in the header off, to
    // suit a range of periods.
    h.allPeriods = true;
    // When the period mode is one currency only, the split columns would add nothing and are
    // hidden.
    h.suppressCurrency = is(c.periodmode, "N") || is(c.periodmode, "A");
    h.empNumber = number;
    h.empPpt = emp[0].toString().trimmed();
    h.empFirst = emp[1].toString().trimmed();
    h.empName = emp[2].toString().trimmed();
    // No deductions are passed; only the allowance layout of the report is used.
    YtdReport r = buildYtdReport(shown, {}, h, false);
    const QString heldMode = c.printmode;
    // Forces a preview for this one call. The user's own print mode is put back after it, so a
    // choice of PDF is not lost.
    c.printmode = QStringLiteral("P");
    c.callmode = QStringLiteral("P");
    repvars().headingmode = Y;
    repvars().currep = r.allowLayout;
    const bool ok = n120pfore();
    c.printmode = heldMode;
    return ok;
}

} // namespace qv::ytdenq
