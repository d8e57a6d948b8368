/*
 * Gathers one chosen pay figure per employee by month and prints it as a page report or a
 * spreadsheet. comparerecord handles one employee: amountsByPeriod reads the viewed year, the
 * amounts are grouped by pay-day month, currentValue supplies the present figure and
 * checkfieldchange decides on printing. Its results leave through the shared report row and
 * commonrun(). Printing is a later pass: printmonthcompare creates the form, prepmonthcompare sets
 * captions and masks, and open() takes the stored figures from the pay-master table through
 * monthCompareColumn. Company, year, periods and codes come from ctx() and must be set beforehand.
 */
#include "reports/period/monthcompare.h"

#include "common/ytdvalues.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "payroll/calc/linecurrency.h"
#include "reports/common/coderecords.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"
#include "codes/paypoints.h"
#include "employees/employeefilters.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <map>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;

// Modes in which a period has separate US$ and local figures. The comparison is exact, so a mode
// has to be trimmed before it is passed in.
bool twoCurrency(const QString& m) { return m == QLatin1String("E") || m == QLatin1String("C"); }

// The currency mode of a period of the viewed year (the company's when the period has none).
QString monthModeOf(int period)
{
    const Context& c = ctx();
    // The period number is used directly as the index. A negative period, or one past the end of
    // the list, is caught here and takes the company's mode instead of reading outside the vector.
    if (period >= 0 && period < int(c.periodcurrency.size()) && !c.periodcurrency[size_t(period)].isEmpty())
        return c.periodcurrency[size_t(period)].trimmed();
    return c.p7flag122.trimmed();
}

// The chosen field's amount of each period of the employee's year.
std::map<int, long double> amountsByPeriod(const QString& field, bool usd)
{
    // The statements below read the whole year, not just fromperiod to toperiod, because
    // comparerecord also looks up the period before the current one, which may lie outside the
    // printed range. A period without a usable row gets no entry in the map, and the caller relies
    // on that to tell a missing figure from one of 0.
    Context& c = ctx();
    std::map<int, long double> out;
    if (field == QLatin1String("G") || field == QLatin1String("N")) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1net, t1nstnet, t1rtnet, t1gross, t1nstgross, t1rtgross from qvtran "
                                                        "where t1comp = ? and t1number = ? and t1year = ?"),
                                         {c.c2comp, c.m1number, c.viewyear});
        while (q.next()) {
            const int period = q.value(0).toInt();
            // The values are placed by position, so the select list has to keep the member order
            // of HistoryFigures: net, nstnet, rtnet, gross, nstgr, rtgross.
            HistoryFigures h{q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                             q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble()};
            // Each row is judged by its own period's mode. If a year moves from mode "A" to mode
            // "E", US$ net pay comes from t1net for the earlier periods and from t1nstnet for the
            // later ones. Several rows of one period add up.
            out[period] += comparisonAmount(field, monthModeOf(period), usd, h);
        }
        return out;
    }
    // "A" and "B" are read from the allowances; the letters that remain, "P" and the chosen
    // deduction code, are read from the deductions.
    const bool allowance = field == QLatin1String("A") || field == QLatin1String("B");
    // Both statements return period, code and amount in that order, so one loop can serve either
    // table. The text from ytdAllowValue() becomes part of the SQL, while company, employee and
    // year are bound.
    QSqlQuery q = allowance ? dm().ibquorin.exec(QStringLiteral("select y1period, y1allow, %1 from qvytdallow where y1comp = ? and "
                                                                "y1number = ? and y1year = ?").arg(ytdAllowValue()),
                                                 {c.c2comp, c.m1number, c.viewyear})
                            : dm().ibquorin.exec(QStringLiteral("select y2period, y2dedn, y2amt from qvytddedn where y2comp = ? and "
                                                                "y2number = ? and y2year = ?"),
                                                 {c.c2comp, c.m1number, c.viewyear});
    const int viewperiod = c.viewperiod;
    while (q.next()) {
        const int period = q.value(0).toInt(), code = q.value(1).toInt();
        long double amount = q.value(2).toDouble();
        // Skipping a zero before it reaches the map means that a period holding only zero amounts
        // counts as not found in comparerecord. Gross and net pay differ: their branch above keeps
        // an entry of 0.
        if (amount == 0)
            continue;
        int wanted = 0;
        if (field == QLatin1String("A")) {
            wanted = c.allowcode;
        } else if (field == QLatin1String("B")) {
            // Net basic: the US$ salary (code 100) or the local one (code 0) by the box and the
            // period's currency mode.
            const QString mode = monthModeOf(period);
            // With mode "E", US$ takes code 100 and the local choice code 0; with mode "A" it is
            // the reverse, the local choice taking 100 and US$ 0. The mode is looked up per row
            // because it can change within the year.
            wanted = (usd && twoCurrency(mode)) || (!usd && mode == QLatin1String("A")) ? 100 : 0;
        } else if (field == QLatin1String("P")) {
            // Unlike net basic, this code follows the currency box alone, whatever the mode of the
            // period.
            wanted = usd ? 111 : 100;
        } else {
            wanted = c.dedncode;
        }
        if (code != wanted)
            continue;
        // The 2024 restatement of a ZWL amount, for the row's period.
        c.viewperiod = period;
        // converted starts as the stored amount, so a figure that the conversion leaves alone is
        // added unchanged.
        long double converted = amount, unused = 0;
        if (allowance)
            b33convertallrtgs(c.allowusdflags.value(code, N), converted, amount, 0, unused);
        else
            b34convertdedrtgs(c.dednusdflags.value(code, N), converted, amount, 0, unused);
        // viewperiod is shared by the whole run and was borrowed for this row, so it is put back
        // at once. An early exit between the two assignments would leave the rest of the run on
        // the wrong period.
        c.viewperiod = viewperiod;
        out[period] += converted;
    }
    return out;
}

// The current period's value of the field (pay generated).
long double currentValue(const QString& field, const QString& cmbnostra)
{
    const Context& c = ctx();
    // An employee may have several lines of the code, hence the sum. With no lines the SQL sum is
    // NULL, which reads as 0.
    if (field == QLatin1String("A"))
        return dm().ibquorin.scalar(QStringLiteral("select sum(e2amt) from qvearn where e2comp = ? and e2number = ? and e2allow = ?"),
                                    {c.c2comp, c.m1number, c.allowcode})
            .toDouble();
    if (field == QLatin1String("D"))
        return dm().ibquorin.scalar(QStringLiteral("select sum(l1amt) from qvless where l1comp = ? and l1number = ? and l1dedn = ?"),
                                    {c.c2comp, c.m1number, c.dedncode})
            .toDouble();
    const QString mode = c.p7flag122.trimmed();
    // The empty field is tested first because at(0) may not be called on an empty string. An empty
    // column name means that the field has no current figure under this mode and currency, and the
    // value is then 0.
    const QString column = currentFieldColumn(field.isEmpty() ? QChar() : field.at(0), fieldChangeCurrency(mode, cmbnostra), mode);
    if (column.isEmpty())
        return 0;
    // Column names come from the fixed table of currentFieldColumn only.
    if (column.startsWith(QLatin1String("m2")))
        return dm().ibquorin.scalar(QStringLiteral("select ") + column + QStringLiteral(" from qvmoney where m2comp = ? and m2number = ?"),
                                    {c.c2comp, c.m1number})
            .toDouble();
    // The prefix of the column name tells the table: "m2" columns were taken from qvmoney above,
    // the others come from qvmtd.
    return dm().ibquorin.scalar(QStringLiteral("select ") + column + QStringLiteral(" from qvmtd where m3comp = ? and m3number = ?"),
                                {c.c2comp, c.m1number})
        .toDouble();
}

using reportshared::row;

const QString kMonthWhole = QStringLiteral("###,###,##0");
const QString kMonthCents = QStringLiteral("###,###,##0.00");

// The one place where the month fields get their names. The row source, the details and the sums
// all use it, so they cannot drift apart.
QString monthField(int k) { return QStringLiteral("m%1").arg(k); }

// The order is a contract: open() appends its values by position, five texts and then m1 to m14,
// and monthSheetLayout takes its text columns from the first five entries.
QStringList monthRowFields()
{
    QStringList f{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("first")};
    for (int k = 1; k <= 14; ++k)
        f << monthField(k);
    return f;
}

// Builds the landscape page form. The element names serve as keys: prepmonthcompare looks up
// qrlcaption, qrlmonth, qrdm, qrgm and qrsm with their numbers, so a renamed element must be
// renamed there too.
rep::LayoutPtr monthPrintedLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Month by Month Comparison");
    l->page.landscape();
    // Six bands are added while references to the earlier ones are still in use. The reserve has
    // to cover them all, since a reallocation would leave those references dangling.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // The run time is fixed when the layout is built. printmonthcompare makes a new form for each
    // print, which keeps the time current.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 0, l->title, 280)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrlcaption"), 250, 14, QString(), 280));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 90, 2, QStringLiteral("pptdesc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 18);
    // The footer is tied to its group header by name, and prepmonthcompare hands the same name to
    // selectPrinted.
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees"), 44));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 44, 2, 26)).mask = QStringLiteral("##,##0");
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 72, 2, QStringLiteral("Totals"), 40)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees"), 44));
    s.add(Element::count(QStringLiteral("qrcempcount"), 44, 2, 26)).mask = QStringLiteral("##,##0");
    s.add(Element::label(QStringLiteral("qrlcotot"), 72, 2, QStringLiteral("Company"), 40)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 0, QStringLiteral("Number"), 34));
    ch.add(Element::label(QStringLiteral("qrhname"), 36, 0, QStringLiteral("Name"), 76));
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 34));
    d.add(Element::text(QStringLiteral("qrdname"), 36, 0, QStringLiteral("name"), 76));
    // The months start to the right of the number and name, one every 46 units and 44 wide. Month
    // 3 begins at 114 + 2 * 46 = 206, and column 14 at 712, ending at 756.
    const double first = 114, w = 46;
    for (int k = 1; k <= 14; ++k) {
        const double left = first + (k - 1) * w;
        ch.add(Element::label(QStringLiteral("qrlmonth%1").arg(k), left, 0, QStringLiteral("Month %1").arg(k), w - 2)).right().size(7);
        d.add(Element::number(QStringLiteral("qrdm%1").arg(k), left, 0, monthField(k), kMonthWhole, w - 2)).right().size(7);
        gf.add(Element::sum(QStringLiteral("qrgm%1").arg(k), left, 2, monthField(k), kMonthWhole, w - 2)).right().size(7);
        s.add(Element::sum(QStringLiteral("qrsm%1").arg(k), left, 2, monthField(k), kMonthWhole, w - 2)).right().size(7);
    }
    // The loop has captioned this column "Month 14". prepmonthcompare renames columns 1 to 13
    // only, so the caption set here stays.
    l->element(QStringLiteral("qrlmonth14")).caption = QStringLiteral("Difference");
    return l;
}

// Builds the spreadsheet form as a grid in which each element fills one cell 50 units wide. Its
// names start with "qre", apart from qrlprog1 and qrlcomp1, and prepmonthcompare finds the caption
// and the month headings by them.
rep::LayoutPtr monthSheetLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = QStringLiteral("Month by Month Comparison");
    l->bands.reserve(8);   // the band references below stay valid
    const double w = 50;
    auto x = [w](int column) { return double(column) * w; };
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Quorin"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, l->title, w));
    t.add(Element::label(QStringLiteral("qrecaption"), x(5), 0, QString(), w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    // The header has no height and no elements; it is there to break the rows by pay point, so
    // that the footer can total them.
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 0);
    gh.groupField = QStringLiteral("ppt");
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 14);
    gf.footerOf = QStringLiteral("dtbppt");
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    const char* const heads[] = {"Pay Point", "Desc", "Number", "Name", "First Name"};
    for (int i = 0; i < 5; ++i) {
        hb.add(Element::label(QStringLiteral("qreh%1").arg(i), x(i), 0, QString::fromLatin1(heads[i]), w));
        d.add(Element::text(QStringLiteral("qred%1").arg(i), x(i), 0, monthRowFields().at(i), w));
    }
    gf.add(Element::label(QStringLiteral("qrepptlabel"), x(0), 0, QStringLiteral("Pay Point Totals"), w));
    gf.add(Element::text(QStringLiteral("qrepptcode"), x(1), 0, QStringLiteral("ppt"), w));
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = QStringLiteral("##,##0");
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    // The five text columns take positions 0 to 4, so month k stands in column 4 + k: month 1 at
    // 250 and the difference, k = 14, at 900. These masks keep two decimals for all fields, as
    // prepmonthcompare changes the masks of the printed form only.
    for (int k = 1; k <= 14; ++k) {
        hb.add(Element::label(QStringLiteral("qremonth%1").arg(k), x(4 + k), 0, QStringLiteral("Month %1").arg(k), w));
        d.add(Element::number(QStringLiteral("qredm%1").arg(k), x(4 + k), 0, monthField(k), QStringLiteral("##0.00"), w));
        gf.add(Element::sum(QStringLiteral("qregm%1").arg(k), x(4 + k), 0, monthField(k), QStringLiteral("##0.00"), w));
        s.add(Element::sum(QStringLiteral("qresm%1").arg(k), x(4 + k), 0, monthField(k), QStringLiteral("##0.00"), w));
    }
    l->element(QStringLiteral("qremonth14")).caption = QStringLiteral("Difference");
    return l;
}

} // namespace

// Picks one of the six figures without converting anything. With mode "E", nstnet 450 and rtnet
// 9000, net pay gives 450 for US$ and 9000 for the local choice. Mode "A" with the local choice
// gives 0, so such a period adds nothing to its month.
long double comparisonAmount(const QString& fieldletter, const QString& mode, bool usd, const HistoryFigures& h)
{
    const bool net = fieldletter == QLatin1String("N");
    if ((mode == QLatin1String("A") && usd) || (mode == N && !usd))
        return net ? h.net : h.gross;
    if (twoCurrency(mode))
        return usd ? (net ? h.nstnet : h.nstgr) : (net ? h.rtnet : h.rtgross);
    return 0;
}

// An impossible date such as 31/02 is invalid as well and gives 0, which comparerecord uses to
// leave the period out of the months.
int payDayMonth(const QString& payday)
{
    const QDate d = QDate::fromString(payday.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.month() : 0;
}

// Expects the employee, the viewed year, the period range and the codes in ctx(), and the field
// letter and boxes in commonrun(). It reads the database and writes to shared state only, so its
// results must be stored before the next employee is taken.
void comparerecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    const QString field = run.fieldletter;
    const ReportBoxes& b = run.boxes.boxes;
    const bool usd = b.cmbnostra == QLatin1String("US$");
    // The array outlives the call, so it is cleared to keep out the previous employee's figures.
    run.monthamt.fill(0);
    const std::map<int, long double> periods = amountsByPeriod(field, usd);
    // Thirteen places let the month number be the index; place 0 stays unused.
    std::array<long double, 13> month{};
    for (const auto& [period, amount] : periods) {
        if (period < c.fromperiod || period > c.toperiod)
            continue;
        // Periods are grouped by calendar month, not by period number. Two periods both paid in
        // March, with 400 and 100, give 500 in month[3]. A period outside the pay-day list, or
        // with an unreadable pay day, adds to no month.
        const int m = period >= 0 && period < int(c.periodpayday.size()) ? payDayMonth(c.periodpayday[size_t(period)]) : 0;
        if (m >= 1 && m <= 12)
            month[size_t(m)] += amount;
    }
    FieldChange f;
    f.filter = b.cmbfilter;
    f.justincr = b.cmbjustincr;
    f.generated = c.p7flag87.trimmed() == Y;
    f.period = c.c2period;
    // When the current period has no mode of its own, monthModeOf falls back to the company's, so
    // the two are equal and this is true.
    f.samemode = monthModeOf(c.c2period) == c.p7flag122.trimmed();
    f.minpercent = b.edtpcent;
    // The period before the current one, in the current tax year.
    if (c.viewyear == c.c2taxyear && c.c2period > 1) {
        // The lookup uses the map of the whole year, so the previous period is found even when the
        // range leaves it out. Period 1 is excluded above, as its predecessor belongs to another
        // year.
        const auto it = periods.find(c.c2period - 1);
        f.previousfound = it != periods.end();
        if (f.previousfound)
            f.previous = it->second;
    }
    // The test is on the month totals, so amounts that cancel out within a month do not count as
    // activity.
    for (int m = 1; m <= 12; ++m)
        if (month[size_t(m)] != 0)
            f.anyrunning = true;
    // Until pay is generated the current tables are not read and the figure stays 0.
    f.current = f.generated ? currentValue(field, b.cmbnostra) : 0;
    const FieldChangeResult r = checkfieldchange(f);
    // January to June into the report row, July to December and the current value kept for the
    // row writer, the difference into rowamt7.
    row(3) = month[1];
    row(4) = month[2];
    row(1) = month[3];
    row(2) = month[4];
    row(5) = month[5];
    row(6) = month[6];
    for (int m = 7; m <= 12; ++m)
        run.monthamt[size_t(m)] = month[size_t(m)];
    run.monthamt[13] = f.generated ? f.current : 0;
    row(7) = r.difference;
    // The flag is only ever raised here. When the check says no, willprint keeps the value it had
    // before the call.
    if (r.printed)
        c.willprint = Y;
}

// The empty first entry lets k be the index: 1 gives p6total1, 7 gives p5amt3 and 14 gives
// p5amt10. The columns are general-purpose ones, so the code that stores the figures and open()
// must both follow this mapping. A k outside 1 to 14 gives an empty name.
QString monthCompareColumn(int k)
{
    static const char* const cols[] = {nullptr,   "p6total1", "p6total2", "p6btotal1", "p6btotal2", "p5amt1", "p5amt2", "p5amt3",
                                       "p5amt4",  "p5amt5",   "p5amt6",   "p5amt7",    "p5amt8",    "p5amt9", "p5amt10"};
    return k >= 1 && k <= 14 ? QLatin1String(cols[k]) : QString();
}

// Both layouts are built at once, because the choice between page and spreadsheet is made later,
// in prepmonthcompare.
Tqvqdycfearn::Tqvqdycfearn() : LayoutForm(QStringLiteral("Tqvqdycfearn"))
{
    QuickRep1 = monthPrintedLayout();
    QuickRep2 = monthSheetLayout();
}

// Copies the marked pay-master rows of the company into memory. The pay points form the outer
// loop, so the rows of one pay point stay together, as the group break on ppt needs. An employee
// whose pay point is not in the company's table is not listed.
void Tqvqdycfearn::open()
{
    const Context& c = ctx();
    auto rows = std::make_unique<rep::MemoryRows>(monthRowFields());
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        // The pay-master table is walked from its start again for each pay point. Rows without "Y"
        // in p5fmedaid are passed over.
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code
                || pm.field(QStringLiteral("p5fmedaid")).asString().trimmed() != Y)
                continue;
            QVariantList r{code, desc, pm.field(QStringLiteral("p5number")).asString().trimmed(), pm.field(QStringLiteral("p5name")).asString().trimmed(),
                           pm.field(QStringLiteral("p5firstname")).asString().trimmed()};
            // The values follow the order of monthRowFields, so m1 to m14 receive columns 1 to 14.
            for (int k = 1; k <= 14; ++k)
                r << pm.field(monthCompareColumn(k)).asFloat();
            rows->append(r);
        }
    }
    // cursors_ owns the rows and the layouts hold plain pointers to them. A second open() frees
    // the old rows here, so both layouts have to be pointed at the new ones below.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// Gives 0 until open() has run. The cast holds because open() puts nothing but MemoryRows into
// cursors_.
int Tqvqdycfearn::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// The form waits in the session between printmonthcompare, which creates it, and prepmonthcompare,
// which uses and releases it.
MonthCompareForms& monthcompareforms() { return currentSession().kept<MonthCompareForms>(); }

// For US$, "Gross" and 5 the result is "US$ Gross" without the filter, "Just US$ Gross Increases
// Above 5%" with both boxes "Yes", and "All US$ Gross  Increases Over 5%" with the filter alone.
// The percentage prints without trailing zeros, 12.5 as "12.5%".
QString monthCompareCaption(const QString& cmbnostra, const QString& cmbwhat, const QString& cmbfilter, const QString& cmbjustincr,
                            double edtpcent)
{
    const QString caption = cmbnostra + QLatin1Char(' ') + cmbwhat;
    if (cmbfilter != QLatin1String("Yes"))
        return caption;
    const QString pcent = QString::number(edtpcent, 'g', 15) + QLatin1Char('%');
    if (cmbjustincr == QLatin1String("Yes"))
        return QStringLiteral("Just ") + caption + QStringLiteral(" Increases Above ") + pcent;
    return QStringLiteral("All ") + caption + QStringLiteral("  Increases Over ") + pcent;
}

// Needs the form made by printmonthcompare and returns false without one. The form is used up by
// the call, so a second call needs a new form.
bool prepmonthcompare()
{
    Context& c = ctx();
    MonthCompareForms& forms = monthcompareforms();
    Tqvqdycfearn* form = forms.form.get();
    if (!form)
        return false;
    const rep::LayoutPtr& p = form->QuickRep1;
    const rep::LayoutPtr& e = form->QuickRep2;
    const ReportBoxes& b = commonrun().boxes.boxes;
    c.currcaption = monthCompareCaption(b.cmbnostra, b.cmbwhat, b.cmbfilter, b.cmbjustincr, b.edtpcent);
    p->element(QStringLiteral("qrlcaption")).caption = c.currcaption;
    e->element(QStringLiteral("qrecaption")).caption = c.currcaption;
    // Without "Filter Changes" the months are headed by their periods' pay days, the thirteenth
    // by "Current".
    const bool plain = b.cmbsalary != QLatin1String("Yes");
    for (int k = 1; k <= 13; ++k) {
        // This heading remains when the filter is on, or when the period has no pay-day text. The
        // text is otherwise cut to four characters to fit the narrow columns.
        QString head = QStringLiteral("Month %1").arg(k);
        if (plain) {
            if (k == 13)
                head = QStringLiteral("Current");
            else if (k < int(c.periodpaytext.size()) && !c.periodpaytext[size_t(k)].trimmed().isEmpty())
                head = c.periodpaytext[size_t(k)].trimmed().left(4);
        }
        p->element(QStringLiteral("qrlmonth%1").arg(k)).caption = head;
        e->element(QStringLiteral("qremonth%1").arg(k)).caption = head;
    }
    // An allowance or a deduction prints its cents.
    const bool cents = commonrun().fieldletter == QLatin1String("A") || commonrun().fieldletter == QLatin1String("D");
    // Details, pay point sums and company sums of a column change their mask together, the
    // difference in column 14 included.
    for (int k = 1; k <= 14; ++k)
        for (const QString& name : {QStringLiteral("qrdm%1").arg(k), QStringLiteral("qrgm%1").arg(k), QStringLiteral("qrsm%1").arg(k)})
            p->element(name).mask = cents ? kMonthCents : kMonthWhole;
    // The pay point totals can be switched off on the spreadsheet; the printed form's footer is
    // not touched here.
    e->band(QStringLiteral("dtbpptfooter")).enabled = repvars().ppttotals != N;
    repvars().headingmode = N;
    // Fills the rows of both layouts, so whichever is selected next has its data.
    form->open();
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(e);
    else
        form->selectPrinted(p, QStringLiteral("dtbppt"));
    // The outcome is kept before the form is released. p and e refer to members of the form and
    // may not be used after the reset.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

bool printmonthcompare()
{
    monthcompareforms().form = std::make_unique<Tqvqdycfearn>();
    return prepmonthcompare();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

// The month-by-month comparison: the current staff ("all"), all periods' or the year's.
void monthCompareSelection()
{
    Context& c = ctx();
    const CommonRun& run = commonrun();
    e07okppt();
    // "all" wins when both flags are set: the scope is then "C". Otherwise all periods give "A",
    // and with neither flag the scope is "Y". It is set before the filter call that follows.
    c.staffscope = run.allflag == Y ? QStringLiteral("C") : run.allperiodsflag == Y ? QStringLiteral("A") : Y;
    e41filterallpmasterp();
}

} // namespace qv
