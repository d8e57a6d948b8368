// The year-to-date totals enquiries' reads and prints.
#include "reports/ytd/ytdenquiry.h"

#include "common/ytdvalues.h"

#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportshared.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

using reportshared::kMoney;
using reportshared::kQty;
// Reads stored year-to-date totals for one tax year, for an employee, for the whole company or for
// one code across employees, and lays them out as printed lists. The read functions only select,
// bind the context's company and return plain structures, so they can be used without a form. Each
// form builds its QuickRep1 once, in its constructor, through ytdEnqBuildList; its open() then
// copies the caller's lines into rows the form owns and points the layout at them. Columns and
// rows meet by field name alone, so the names in a constructor and in its open() have to agree.
const QString kSumLoose = QStringLiteral("##,###,###,##0.##");
// Serves both as the height of each small element and as the step between lines, so every vertical
// position and band height in the builder follows from it.
constexpr double kYtdEnqRow = 11;

// 61 stars, 15 characters of text and 62 stars make a line of 138 characters.
QString ytdEnqEndLine() { return QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(62, QLatin1Char('*')); }

using reportshared::num;

// Works on its own copy and returns it, so the result has to be used. It overrides height and font
// size only; position, width and alignment stay as given.
rep::Element ytdEnqSmall(rep::Element e)
{
    e.height = kYtdEnqRow;
    e.font.pointSize = 7;
    return e;
}

// One column of a list print: two caption lines, the detail value and, when `sumMask` is set,
// its sum in the summary.
struct YtdEnqCol {
    QString name, cap1, cap2, field;
    double width = 60;
    bool amount = false;
    QString mask;
    QString sumMask;
    // When set, this supplies the value in place of the field, both in the detail line and in the
    // sum.
    rep::RowValue calc = {};
    rep::RowTest printIf = {};

    // Returns the column itself so that calls can be chained behind amountCol inside a column
    // list. The list copies the column before the temporary ends, so the reference must not be
    // kept for later use.
    YtdEnqCol& computed(rep::RowValue v) { calc = std::move(v); return *this; }
    YtdEnqCol& when(rep::RowTest t) { printIf = std::move(t); return *this; }
};

YtdEnqCol ytdEnqTextCol(const char* name, const char* cap1, const char* cap2, const char* field, double width)
{
    YtdEnqCol c;
    c.name = QString::fromLatin1(name);
    c.cap1 = QString::fromLatin1(cap1);
    c.cap2 = QString::fromLatin1(cap2);
    c.field = QString::fromLatin1(field);
    c.width = width;
    return c;
}

// Numeric columns have no second caption line. Without a sumMask the column gets no total, which
// suits figures that make no sense added up, such as a rate.
YtdEnqCol amountCol(const char* name, const char* cap1, const char* field, double width, const QString& mask, const QString& sumMask = {})
{
    YtdEnqCol c = ytdEnqTextCol(name, cap1, "", field, width);
    c.amount = true;
    c.mask = mask;
    c.sumMask = sumMask;
    return c;
}

// The title is used twice, as the layout's title and as the printed qrltitle line. Each name in
// extra adds one empty line to the page header, whose caption the form later sets by that name.
struct Heading {
    QString layoutName, title;
    QStringList extra;   // names of further heading labels (filled by the form)
};

// A portrait list: the page header (program, date, range, year, title, company, updates, run
// time, page number, version, the form's own lines), the captions, one detail line per row and
// the summary with "Totals", the sums, an optional count and the end line.
rep::LayoutPtr ytdEnqBuildList(const Heading& hd, const std::vector<YtdEnqCol>& cols, const QString& countCaption = {})
{
    auto l = std::make_shared<rep::Layout>(hd.layoutName);
    l->title = hd.title;
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Four rows and a margin of 12 give 56 without extra lines; one extra name makes it 67.
    rep::Band& h = l->addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 4 * kYtdEnqRow + 12 + kYtdEnqRow * hd.extra.size());
    // Returns the element as it stands in the band, so that bold(), centre() or right() chained on
    // the call change the stored label and not a copy.
    auto lab = [&](const QString& name, double left, double top, const QString& caption, double w) -> rep::Element& {
        return h.add(ytdEnqSmall(rep::Element::label(name, left, top, caption, w)));
    };
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = width - 100;
    pg.top = 2 * kYtdEnqRow;
    pg.width = 100;
    h.add(ytdEnqSmall(pg)).right();
    // Read once, so the date and the time on the page belong to the same moment. Both are fixed
    // when the layout is built.
    const QDateTime now = QDateTime::currentDateTime();
    // Labels with an empty caption are placeholders: the position is settled here and the text is
    // set later through the element's name, so the names must not change.
    lab(QStringLiteral("qrlprog"), 0, 0, QString(), 160);
    lab(QStringLiteral("qrldate"), 0, kYtdEnqRow, QString(), 160);
    lab(QStringLiteral("qrlfrom"), 0, 2 * kYtdEnqRow, QString(), 160);
    lab(QStringLiteral("qrltitle"), width / 2 - 130, 0, hd.title, 260).bold().centre();
    lab(QStringLiteral("qrlcomp"), width / 2 - 130, kYtdEnqRow, QString(), 260).centre();
    lab(QStringLiteral("qrlyear"), width - 160, 0, QString(), 160).right();
    lab(QStringLiteral("qrlrundate"), width - 160, kYtdEnqRow,
        QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")), 160)
        .right();
    lab(QStringLiteral("qrlupdates"), width / 2 - 130, 2 * kYtdEnqRow, QString(), 260).centre();
    lab(QStringLiteral("qrlversion"), width - 160, 3 * kYtdEnqRow, QString(), 160).right();
    double top = 3 * kYtdEnqRow;
    for (const QString& name : hd.extra) {
        // The first extra line shares its row with qrlversion, which takes the rightmost 160.
        // Stopping 170 short of the full width leaves a gap of 10 between them.
        lab(name, 0, top, QString(), width - 170);
        top += kYtdEnqRow;
    }

    // All remaining bands are added before references to them are taken, and the page header's
    // reference is not used after this point. Nothing here relies on a band reference staying
    // valid across a further addBand.
    l->addBand(QStringLiteral("ColumnHeader"), rep::BandKind::ColumnHeader, 2 * kYtdEnqRow + 2);
    l->addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kYtdEnqRow);
    l->addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 4 * kYtdEnqRow + 8);
    rep::Band& ch = l->band(QStringLiteral("ColumnHeader"));
    rep::Band& d = l->band(QStringLiteral("DetailBand"));
    rep::Band& sum = l->band(QStringLiteral("SummaryBand"));
    sum.add(ytdEnqSmall(rep::Element::label(QStringLiteral("qrltotals"), 0, 4, QStringLiteral("Totals"), 60))).bold();
    // The left edge of the current column. Each column moves it on by its width plus a gap of 2,
    // so widths of 70, 130 and 80 start at 0, 72 and 204. No check is made against the page width,
    // so new columns have to be fitted by hand.
    double x = 0;
    for (const YtdEnqCol& c : cols) {
        // The captions are named after the column with "h1" and "h2" added, and the total with
        // "sum". YtdCodeEmployeesForm::open finds the parts of its quantity column by these names.
        rep::Element c1 = ytdEnqSmall(rep::Element::label(c.name + QStringLiteral("h1"), x, 0, c.cap1, c.width)).bold();
        rep::Element c2 = ytdEnqSmall(rep::Element::label(c.name + QStringLiteral("h2"), x, kYtdEnqRow, c.cap2, c.width)).bold();
        rep::Element e = c.amount ? rep::Element::number(c.name, x, 0, c.field, c.mask, c.width) : rep::Element::text(c.name, x, 0, c.field, c.width);
        if (c.calc)
            e.computed(c.calc);
        if (c.printIf)
            e.when(c.printIf);
        if (c.amount) {
            e.right();
            c1.right();
            c2.right();
        }
        // The total repeats the column's calculation, because the sum must add the computed values
        // and not the raw field. The print condition is not passed on: it hides a detail value
        // without affecting the total.
        if (!c.sumMask.isEmpty()) {
            rep::Element t = rep::Element::sum(c.name + QStringLiteral("sum"), x, 4, c.field, c.sumMask, c.width);
            if (c.calc)
                t.computed(c.calc);
            sum.add(ytdEnqSmall(t)).right();
        }
        // Elements go into their bands last, after alignment, calculation and condition have been
        // set on the local copies.
        ch.add(c1);
        ch.add(c2);
        d.add(ytdEnqSmall(e));
        x += c.width + 2;
    }
    // Starts below the totals row, at 15. With a count, that line stands at 15, the notes at 26
    // and the end line at 41, which reaches 52 with its height of 11, exactly the height of the
    // summary band. A further line needs a taller band.
    double line = 4 + kYtdEnqRow;
    if (!countCaption.isEmpty()) {
        sum.add(ytdEnqSmall(rep::Element::count(QStringLiteral("qrcount"), 0, line, 40)));
        sum.add(ytdEnqSmall(rep::Element::label(QStringLiteral("qrlcount"), 44, line, countCaption, 120)));
        line += kYtdEnqRow;
    }
    sum.add(ytdEnqSmall(rep::Element::label(QStringLiteral("qrlnotes"), 0, line, QString(), 200)));
    sum.add(ytdEnqSmall(rep::Element::label(QStringLiteral("qrlend"), 0, line + kYtdEnqRow + 4, ytdEnqEndLine(), width))).centre();
    return l;
}

// A null column, such as the description of a code that the left join did not find, becomes an
// empty string.
QString ytdEnqText(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

// Reads one row of totals into the structure. Table, prefix and condition become part of the
// statement text, so callers pass fixed strings there and hand over values through binds.
YtdMoney readMoney(const QString& table, const QString& prefix, const QString& where, const QVariantList& binds)
{
    YtdMoney m;
    // This list and the list of targets below run in parallel, 22 entries each. A new figure has
    // to go into both at the same position, otherwise every later amount lands in the wrong
    // member. With the prefix "y3" the first column read is y3SALARY.
    const char* cols[] = {"SALARY", "STAMT", "ALLOWS", "BEN", "DEDNS", "ODEDNS", "PAYE", "NSTPAYE", "PENSIONE", "PENSIONC", "MEDAIDE",
                          "MEDAIDC", "MEDAIDDEP", "NSSAE", "NSSAC", "NECE", "NECC", "FUNE", "FUNC", "UNION", "SAVINGS", "CDEDNS"};
    double* into[] = {&m.salary, &m.stamt, &m.allows, &m.ben, &m.dedns, &m.odedns, &m.paye, &m.nstpaye, &m.pensione, &m.pensionc, &m.medaide,
                      &m.medaidc, &m.medaiddep, &m.nssae, &m.nssac, &m.nece, &m.necc, &m.fune, &m.func, &m.unionamt, &m.savings, &m.cdedns};
    QStringList select;
    for (const char* c : cols)
        select << prefix + QString::fromLatin1(c);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table +
                                         QStringLiteral(" where ") + where,
                                     binds);
    // Without a row the structure goes back as constructed, so that callers can tell a missing
    // record from one whose amounts are all zero by looking at found.
    if (!q.next())
        return m;
    m.found = true;
    for (int i = 0; i < int(std::size(cols)); ++i)
        *into[i] = q.value(i).toDouble();
    return m;
}

// Whether some period of tax year `year` was paid in both currencies or as a share of the gross
// in US$: the payment currency each period's company-total row keeps.
bool yearOfTwoCurrencies(int year)
{
    // One matching period is enough to make the whole year count. Only the rows of pay point '999'
    // are looked at, one kind of row per period instead of every pay point's own.
    return dm().ibquorin
               .scalar(QStringLiteral("select count(*) from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and "
                                      "c7usenostra in ('E', 'C')"),
                       {ctx().c2comp, year})
               .toInt()
           > 0;
}

} // namespace

YtdMoney readEmployeeYtd(const QString& number, int year)
{
    YtdMoney m = readMoney(QStringLiteral("qvytdmoney"), QStringLiteral("y3"), QStringLiteral("y3comp = ? and y3number = ? and y3year = ?"),
                           {ctx().c2comp, number, year});
    // The periods are queried only if a totals row was found; without one the flag is false and
    // the second query is saved.
    m.twoCurrencies = m.found && yearOfTwoCurrencies(year);
    return m;
}

YtdMoney readCompanyYtd(int year)
{
    YtdMoney m = readMoney(QStringLiteral("qvytdcomp"), QStringLiteral("y4"), QStringLiteral("y4comp = ? and y4year = ?"), {ctx().c2comp, year});
    m.twoCurrencies = m.found && yearOfTwoCurrencies(year);
    return m;
}

const QStringList& dednSelections()
{
    // These texts are also the keys that dednSelected compares with, character for character, so a
    // changed wording has to be changed in both places.
    static const QStringList list = {QStringLiteral("All Deductions"), QStringLiteral("Standard only"), QStringLiteral("Short Time only"),
                                     QStringLiteral("All Except PAYE"), QStringLiteral("All Except Short Time"), QStringLiteral("Sundry only")};
    return list;
}

bool dednSelected(const QString& choice, int code)
{
    // Tests one code against the chosen text. Code 96 passes "Short Time only" and is kept out of
    // "Standard only"; 98 and 99 pass "Sundry only"; 100 passes neither "Standard only" nor
    // "Sundry only", but does pass "All Except Short Time".
    if (choice == QLatin1String("Short Time only"))
        return code == 96;
    if (choice == QLatin1String("Standard only"))
        return code >= 80 && code < 98 && code != 96;
    if (choice == QLatin1String("Sundry only"))
        return (code >= 0 && code < 81) || code == 98 || code == 99;
    if (choice == QLatin1String("All Except PAYE"))
        return code != 100;
    if (choice == QLatin1String("All Except Short Time"))
        return code != 96;
    // Reached by "All Deductions" and equally by any text not compared above, so an unknown or
    // empty choice shows everything.
    return true;
}

std::vector<YtdCodeTotal> companyAllowTotals(int year, bool excludeSalary)
{
    // Each code's value: a code paid by quantity alone has it in its local or US$ total.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y6allow, a1desc, y6qty, %1, a1tdesc, a1type from qvytdcallow left join qvallow on "
                                                    "a1comp = y6comp and a1allow = y6allow where y6comp = ? and y6year = ? and %1 <> 0 "
                                                    "and y6allow >= ? order by y6allow")
                                         .arg(ytdTotalValue(QStringLiteral("y6"))),
                                     {ctx().c2comp, year, excludeSalary ? 1 : 0});
    std::vector<YtdCodeTotal> out;
    while (q.next()) {
        YtdCodeTotal t;
        t.code = q.value(0).toInt();
        t.desc = ytdEnqText(q, 1);
        t.qty = q.value(2).toDouble();
        t.amt = q.value(3).toDouble();
        t.typedesc = ytdEnqText(q, 4);
        t.type = ytdEnqText(q, 5);
        out.push_back(t);
    }
    return out;
}

std::vector<YtdCodeTotal> companyDednTotals(int year, const QString& selection)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y7dedn, d1desc, y7qty, y7amt from qvytdcdedn left join qvdedn on d1comp = y7comp "
                                                    "and d1dedn = y7dedn where y7comp = ? and y7year = ? and y7amt <> 0 order by y7dedn"),
                                     {ctx().c2comp, year});
    std::vector<YtdCodeTotal> out;
    while (q.next()) {
        YtdCodeTotal t;
        t.code = q.value(0).toInt();
        // The selection is applied here and not in the statement, so the rules for each choice
        // live in dednSelected alone. Rows with a zero amount have already been dropped by the
        // query.
        if (!dednSelected(selection, t.code))
            continue;
        t.desc = ytdEnqText(q, 1);
        t.qty = q.value(2).toDouble();
        t.amt = q.value(3).toDouble();
        out.push_back(t);
    }
    return out;
}

std::vector<YtdCodeTotal> employeeAllowTotals(const QString& number, int year)
{
    // Unlike the company list this keeps codes whose value is zero. The prefix y7 belongs to
    // qvytdearn here, whereas companyDednTotals uses the same prefix for qvytdcdedn.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y7allow, a1desc, a1type, a1nstflag, y7qty, %1, y7rtgsamt, y7nstamt from qvytdearn "
                                                    "left join qvallow on a1comp = y7comp and a1allow = y7allow where y7comp = ? and "
                                                    "y7number = ? and y7year = ? order by y7allow")
                                         .arg(ytdTotalValue(QStringLiteral("y7"))),
                                     {ctx().c2comp, number, year});
    std::vector<YtdCodeTotal> out;
    while (q.next()) {
        YtdCodeTotal t;
        t.code = q.value(0).toInt();
        t.desc = ytdEnqText(q, 1);
        t.type = ytdEnqText(q, 2);
        t.currency = ytdEnqText(q, 3);
        t.qty = q.value(4).toDouble();
        t.amt = q.value(5).toDouble();
        t.rtgsamt = q.value(6).toDouble();
        t.nstamt = q.value(7).toDouble();
        out.push_back(t);
    }
    return out;
}

std::vector<YtdCodeTotal> employeeDednTotals(const QString& number, int year)
{
    // Zero amounts are kept here as well. Only code, description, quantity and amount are filled;
    // the type and currency members keep their defaults.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y8dedn, d1desc, y8qty, y8amt from qvytdless left join qvdedn on d1comp = y8comp and "
                                                    "d1dedn = y8dedn where y8comp = ? and y8number = ? and y8year = ? order by y8dedn"),
                                     {ctx().c2comp, number, year});
    std::vector<YtdCodeTotal> out;
    while (q.next()) {
        YtdCodeTotal t;
        t.code = q.value(0).toInt();
        t.desc = ytdEnqText(q, 1);
        t.qty = q.value(2).toDouble();
        t.amt = q.value(3).toDouble();
        out.push_back(t);
    }
    return out;
}

namespace {

std::vector<CodeEmployee> codeEmployees(const QString& sql, int code, int year)
{
    // Shared by the allowance and the deduction variant, so both statements must have the same
    // shape: placeholders for company, code and year in that order, and five columns giving
    // number, pay point, name, quantity and amount.
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp, code, year});
    std::vector<CodeEmployee> out;
    while (q.next())
        out.push_back({q.value(0).toString().trimmed(), ytdEnqText(q, 1), ytdEnqText(q, 2), q.value(3).toDouble(), q.value(4).toDouble()});
    return out;
}

std::vector<YtdCodeTotal> codeList(const QString& sql, int maxCode)
{
    // The statement needs placeholders for the company and the highest code, in that order, and
    // has to return the code and then its description.
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp, maxCode});
    std::vector<YtdCodeTotal> out;
    while (q.next()) {
        YtdCodeTotal t;
        t.code = q.value(0).toInt();
        t.desc = ytdEnqText(q, 1);
        out.push_back(t);
    }
    return out;
}

} // namespace

std::vector<CodeEmployee> allowEmployees(int code, int year)
{
    // Selects on the computed value, so an employee is listed even if the plain amount column is
    // zero, as long as the expression yields something. Employees without a master row remain,
    // with pay point and name empty.
    return codeEmployees(QStringLiteral("select y7number, m1ppt, m1name, y7qty, %1 from qvytdearn left join qvmaster on m1comp = y7comp and "
                                        "m1number = y7number where y7comp = ? and y7allow = ? and y7year = ? and %1 <> 0 order by y7number")
                             .arg(ytdTotalValue(QStringLiteral("y7"))),
                         code, year);
}

std::vector<CodeEmployee> dednEmployees(int code, int year)
{
    return codeEmployees(QStringLiteral("select y8number, m1ppt, m1name, y8qty, y8amt from qvytdless left join qvmaster on m1comp = y8comp and "
                                        "m1number = y8number where y8comp = ? and y8dedn = ? and y8year = ? and y8amt <> 0 order by y8number"),
                         code, year);
}

std::vector<YtdCodeTotal> allowanceCodes(int maxCode)
{
    return codeList(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and a1allow <= ? order by a1allow"), maxCode);
}

std::vector<YtdCodeTotal> deductionCodes(int maxCode)
{
    return codeList(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn <= ? order by d1dedn"), maxCode);
}

YearRate lastYearRate(int year)
{
    // Sorting by period downwards and taking one row gives the latest period of the year that has
    // a '999' row: with rows for periods 1 to 7 it is period 7. If there is none, found tells the
    // caller that the rate means nothing.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select first 1 c7crossrate, c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' and "
                                                    "c7taxyear = ? order by c7period desc"),
                                     {ctx().c2comp, year});
    YearRate r;
    if (q.next()) {
        r.found = true;
        r.rate = q.value(0).toDouble();
        r.currency = ytdEnqText(q, 1);
    }
    return r;
}

// ---- Tqvqytdcodes ----

YtdCodesForm::YtdCodesForm() : LayoutForm(QStringLiteral("Tqvqytdcodes"))
{
    const std::vector<YtdEnqCol> cols = {
        ytdEnqTextCol("qrdallow", "Allowance Code", "", "y6allow", 70),
        ytdEnqTextCol("qrddesc", "Description", "", "y6desc", 130),
        amountCol("qrdqty", "Quantity", "y6qty", 80, kQty, kQty),
        amountCol("qrdamt", "Amount", "y6amt", 90, kMoney, kMoney),
        ytdEnqTextCol("qrdtype", "Allowance", "Type", "a1tdesc", 100),
    };
    QuickRep1 = ytdEnqBuildList({QStringLiteral("QuickRep1"), QStringLiteral("Company Year to Date Allowances"), {}}, cols);
    // The builder leaves qrlnotes empty, and this list is the one that uses it.
    QuickRep1->element(QStringLiteral("qrlnotes")).caption = QStringLiteral("Totals include Benefits");
}

void YtdCodesForm::open(std::vector<YtdCodeTotal> lines)
{
    // The form owns the rows and the layout holds only a plain pointer to them. Replacing them on
    // a second open() destroys the old rows, so the pointer must be set again before anything is
    // printed. Values are appended in the order of the names given here.
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("y6allow"), QStringLiteral("y6desc"), QStringLiteral("y6qty"),
                                                          QStringLiteral("y6amt"), QStringLiteral("a1tdesc")});
    for (const YtdCodeTotal& t : lines)
        rows_->append({t.code, t.desc, t.qty, t.amt, t.typedesc});   // each line its own code's type
    QuickRep1->rows = rows_.get();
}

// ---- Tqvqytdcdedns ----

YtdCdednsForm::YtdCdednsForm() : LayoutForm(QStringLiteral("Tqvqytdcdedns"))
{
    // Gives the amount if the row's code passes the test and 0 otherwise, so that each column's
    // total covers its own group. The matching shows() then suppresses the zeros in the detail
    // line.
    auto part = [](auto test) {
        return [test](const rep::RowSource& r) { return QVariant(test(r.value(QStringLiteral("y7dedn")).toInt()) ? num(r, "y7amt") : 0.0); };
    };
    auto shows = [](auto test) { return [test](const rep::RowSource& r) { return test(r.value(QStringLiteral("y7dedn")).toInt()); }; };
    // The three tests never overlap and together take in every code, so the group totals add up to
    // the Amount total. Code 85 with 120.00 prints under Std Dedns only, and code 100 under PAYE
    // only. A changed bound in one test has to be matched in its neighbour.
    auto sundry = [](int c) { return c < 81; };
    auto stdd = [](int c) { return c > 80 && c != 100; };
    auto paye = [](int c) { return c == 100; };
    const std::vector<YtdEnqCol> cols = {
        ytdEnqTextCol("qrddedn", "Deduction Code", "", "y7dedn", 70),
        ytdEnqTextCol("qrddesc", "Description", "", "y7desc", 120),
        amountCol("qrdamt", "Amount", "y7amt", 80, kMoney, kMoney),
        amountCol("qrdsundry", "Sundry Dedns", "", 80, kMoney, kMoney).computed(part(sundry)).when(shows(sundry)),
        amountCol("qrdstd", "Std Dedns", "", 80, kMoney, kMoney).computed(part(stdd)).when(shows(stdd)),
        amountCol("qrdpaye", "PAYE", "", 80, kMoney, kMoney).computed(part(paye)).when(shows(paye)),
    };
    QuickRep1 = ytdEnqBuildList({QStringLiteral("QuickRep1"), QStringLiteral("Company Year to Date Company Deductions"), {}}, cols);
}

void YtdCdednsForm::open(std::vector<YtdCodeTotal> lines)
{
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("y7dedn"), QStringLiteral("y7desc"), QStringLiteral("y7amt")});
    for (const YtdCodeTotal& t : lines)
        rows_->append({t.code, t.desc, t.amt});
    QuickRep1->rows = rows_.get();
}

// ---- Tqvytdearn ----

YtdEarnForm::YtdEarnForm() : LayoutForm(QStringLiteral("Tqvytdearn"))
{
    // This mask has no position that must show a digit, while kSumLoose, used for the totals of
    // the same columns, ends in "##0.##".
    const QString rtgs = QStringLiteral("##,###,###,###.##");
    // Rate and currency come from the year and not from the code, so they repeat on every line and
    // carry no total. The quantity is hidden on lines where it is zero.
    const std::vector<YtdEnqCol> cols = {
        amountCol("qrdallow", "Allow", "y7allow", 32, QStringLiteral("###0")),
        ytdEnqTextCol("qrdtype", "Type", "", "y7type", 24),
        ytdEnqTextCol("qrdcurr", "US", "", "y7currency", 18),
        ytdEnqTextCol("qrddesc", "Desc", "", "y7desc", 100),
        amountCol("qrdqty", "Qty", "y7qty", 55, kMoney, rtgs).when([](const rep::RowSource& r) { return num(r, "y7qty") != 0; }),
        amountCol("qrdamt", "Amount", "y7amt", 62, kMoney, kMoney),
        amountCol("qrdrtgs", "RTGS", "y7rtgsamt", 58, rtgs, kSumLoose),
        amountCol("qrdnst", "US$", "y7nstamt", 58, rtgs, kSumLoose),
        amountCol("qrdrate", "US$ Rate", "c7crossrate", 50, rtgs),
        ytdEnqTextCol("qrdusenostra", "Currency", "", "c7usenostra", 40),
    };
    QuickRep1 = ytdEnqBuildList({QStringLiteral("QuickRep1"), QStringLiteral("Employee YTD Allowance Totals "), {QStringLiteral("qrlemp")}}, cols);
    // The summary has no end line.
    QuickRep1->element(QStringLiteral("qrlend")).enabled = false;
}

void YtdEarnForm::open(const QString& number, const QString& first, const QString& surname, std::vector<YtdCodeTotal> lines, const YearRate& rate)
{
    QuickRep1->element(QStringLiteral("qrlemp")).caption = QStringLiteral("Employee Number ") + number + QLatin1Char(' ') + first + QLatin1Char(' ') + surname;
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("y7allow"), QStringLiteral("y7type"), QStringLiteral("y7currency"),
                                                          QStringLiteral("y7desc"), QStringLiteral("y7qty"), QStringLiteral("y7amt"),
                                                          QStringLiteral("y7rtgsamt"), QStringLiteral("y7nstamt"), QStringLiteral("c7crossrate"),
                                                          QStringLiteral("c7usenostra")});
    // Without a rate an empty value is stored instead of 0, which keeps "no rate found" apart from
    // a rate that really is zero.
    for (const YtdCodeTotal& t : lines)
        rows_->append({t.code, t.type, t.currency, t.desc, t.qty, t.amt, t.rtgsamt, t.nstamt, rate.found ? QVariant(rate.rate) : QVariant(),
                       rate.currency});
    QuickRep1->rows = rows_.get();
}

// ---- Tqvytdad / Tqvytdda ----

YtdCodeEmployeesForm::YtdCodeEmployeesForm(bool deductions)
    : LayoutForm(deductions ? QStringLiteral("Tqvytdda") : QStringLiteral("Tqvytdad")), deductions_(deductions)
{
    // One form serves both directions. The flag changes only texts and the form's name; columns
    // and field names are the same, so open() needs no distinction.
    const std::vector<YtdEnqCol> cols = {
        ytdEnqTextCol("qrdppt", "Pay", "Point", "m1ppt", 40),
        ytdEnqTextCol("qrdnumber", "Employee", "Number", "number", 50),
        ytdEnqTextCol("qrdname", "Name", "", "m1name", 150),
        amountCol("qrdqty", deductions ? "Company" : "Quantity", "qty", 90, kQty, kQty),
        amountCol("qrdamt", "Amount", "amt", 90, kQty, kSumLoose),
    };
    // Passing a count caption makes the builder add the number of lines printed to the summary and
    // move the notes and end line down by one row.
    QuickRep1 = ytdEnqBuildList({QStringLiteral("QuickRep1"), deductions ? QStringLiteral("YTD Deductions by Employee ") : QStringLiteral("Allowance by Employee Report"),
                           {QStringLiteral("qrlcode")}},
                          cols, deductions ? QStringLiteral("Deductions Printed") : QStringLiteral("Allowances Printed"));
}

void YtdCodeEmployeesForm::open(int code, const QString& desc, std::vector<CodeEmployee> lines, bool quantityColumn)
{
    QuickRep1->element(QStringLiteral("qrlcode")).caption = QStringLiteral("Code ") + QString::number(code) + QLatin1Char(' ') + desc;
    // The column's value, its two captions and its total are switched together. The total exists
    // because the column was built with a sum mask. Positions were fixed in the constructor, so
    // hiding the column leaves a gap and does not move Amount.
    for (const char* name : {"qrdqty", "qrdqtyh1", "qrdqtyh2", "qrdqtysum"})
        QuickRep1->show(QString::fromLatin1(name), quantityColumn);
    rows_ = std::make_unique<rep::MemoryRows>(
        QStringList{QStringLiteral("m1ppt"), QStringLiteral("number"), QStringLiteral("m1name"), QStringLiteral("qty"), QStringLiteral("amt")});
    // The pay point comes first here although the query delivers the number first; the order
    // follows the field names listed above.
    for (const CodeEmployee& e : lines)
        rows_->append({e.ppt, e.number, e.name, e.qty, e.amt});
    QuickRep1->rows = rows_.get();
}

} // namespace qv
