// The prints of the year-to-date transaction enquiry.
#include "input/ytdtranprint.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"

#include <QDateTime>
#include <QSqlQuery>
#include <vector>

namespace qv {

namespace {

using inputhelpers::kMoney;
// Whole-unit mask that the archived summarised layout passes in its Shape; the other layouts of
// this unit keep the kMoney default.
const QString kWhole = QStringLiteral("##,###,###,##0");
// Mask of the rate columns, which would otherwise print under the layout's amount mask. medAidCols
// names it in its column; the two exchange rate columns get it in the TranPrintsForm constructor.
const QString kRate = QStringLiteral("##,###,###,###.####");
using inputhelpers::kRow;

// Reads a column as a number; a value that QVariant cannot convert, a null among them, counts as
// 0, so the sums built on it need no test of their own.
double num(const rep::RowSource& r, const char* field) { return r.value(QString::fromLatin1(field)).toDouble(); }

// One printed column, from which buildLayout makes two caption lines, the detail element and, for
// an amount, the total. The order in the vector is the order across the page. The same vectors
// feed fieldsOf, so a column added here is also asked for when the rows are read.
struct Col {
    const char* name;
    const char* cap1;
    const char* cap2;
    const char* field;       // nullptr: computed
    double width;
    // True gives a masked number, aligned right, with a total in the summary; false gives plain
    // text without a total.
    bool amount;
    // When set, it supplies the value in place of the field, both on the detail line and in the
    // total.
    rep::RowValue calc = {};
    // Empty means the mask of the layout's Shape.
    QString mask = {};
};

// Takes the element by value and hands back the changed copy, so the result has to be used.
// Alignment and bold can be put on before the call or on the reference that the band's add
// returns.
rep::Element small(rep::Element e)
{
    e.height = kRow;
    e.font.pointSize = 7;
    return e;
}

// The options of a layout, filled by position in the two form constructors: name, title,
// landscape, archived, count, semester, ppt, mask. QuickRep3, for instance, passes true, false,
// true, false, true and so is landscape with a transaction count and a pay point label. A member
// inserted in the middle would shift the meaning of those lists.
struct Shape {
    QString name, title;
    bool landscape = false, archived = false, count = false, semester = false, ppt = false;
    QString mask = kMoney;
};

// A layout of one line per period: the heading, two caption lines, the detail and the totals.
rep::LayoutPtr buildLayout(const Shape& s, const std::vector<Col>& cols)
{
    auto l = std::make_shared<rep::Layout>(s.name);
    l->title = s.title;
    // The page has to be turned before the width is taken, since the right-hand labels and the
    // centred title are placed from that width.
    if (s.landscape)
        l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // This reference is used only until the next addBand below, so whatever belongs in the page
    // header must be added before that point.
    rep::Band& h = l->addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 64);
    // Returns the element as it lies in the band, which lets the calls below chain bold, centre or
    // right onto it.
    auto lab = [&](const char* name, double left, double top, const QString& caption, double w) -> rep::Element& {
        return h.add(small(rep::Element::label(QString::fromLatin1(name), left, top, caption, w)));
    };
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = width - 100;
    pg.width = 100;
    h.add(small(pg)).right();
    // Taken once, so that date and time belong to the same moment. It is the moment the layout is
    // built, which is when the form is constructed, not when its rows are opened.
    const QDateTime now = QDateTime::currentDateTime();
    lab("qrlprog", 0, 0, QString(), 150);
    lab("qrlrundate", 0, 12,
        QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")), 150);
    lab("qrltitle", width / 2 - 130, 0, s.title, 260).bold().centre();
    lab("qrlcomp", width / 2 - 130, 12, QString(), 260).centre();
    lab("qrlyear", width - 150, 12, QString(), 150).right();
    // The employee, year, semester and pay point labels start empty and are found again by name in
    // head(), so their names here and there must agree.
    lab("qrlemp", 0, 24, QString(), 230);
    lab("qrldate", 235, 24, QString(), 130);
    lab("qrlupdates", 370, 24, QString(), 80);
    lab("qrlversion", width - 80, 24, QString(), 80).right();
    if (s.archived)
        lab("qrlarchived", 0, 36, QStringLiteral("Archived"), 80).bold();
    // The semester and pay point labels exist only in layouts that ask for them; head() therefore
    // looks them up with findElement and accepts that they may be missing.
    if (s.semester)
        lab("qrlsem", 90, 36, QString(), 100);
    if (s.ppt)
        lab("qrlppt", 200, 36, QString(), 200);

    // Bands are added first and then filled: adding a band may move the ones before it.
    l->addBand(QStringLiteral("ColumnHeader"), rep::BandKind::ColumnHeader, 2 * kRow + 2);
    l->addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kRow);
    // Two rows high: the totals on the first, the optional transaction count on the second.
    // TranEnquiryForm makes this band taller for its extra lines.
    l->addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 2 * kRow + 4);
    // These references are taken after the last addBand, so they hold for the rest of the
    // function.
    rep::Band& ch = l->band(QStringLiteral("ColumnHeader"));
    rep::Band& d = l->band(QStringLiteral("DetailBand"));
    rep::Band& sum = l->band(QStringLiteral("SummaryBand"));
    sum.add(small(rep::Element::label(QStringLiteral("qrltotals"), 0, 4, QStringLiteral("Totals"), 60))).bold();
    // The left edge of the current column; each one moves it by its width plus a gap of 2. With
    // widths 30, 50 and 44 the columns start at 0, 32 and 84.
    double x = 0;
    int n = 0;
    for (const Col& c : cols) {
        ++n;
        const QString mask = c.mask.isEmpty() ? s.mask : c.mask;
        // The caption names carry the column's position counted from 1, "a" for the upper line and
        // "b" for the lower. TranPrintsForm relies on this to find the captions of a last column.
        rep::Element c1 = small(rep::Element::label(QStringLiteral("qrh%1a").arg(n), x, 0, QString::fromLatin1(c.cap1), c.width));
        rep::Element c2 = small(rep::Element::label(QStringLiteral("qrh%1b").arg(n), x, kRow, QString::fromLatin1(c.cap2), c.width));
        c1.bold();
        c2.bold();
        // A computed column has no field, so it passes an empty field name here and receives its
        // function just below.
        rep::Element e = c.amount ? rep::Element::number(QString::fromLatin1(c.name), x, 0, QString::fromLatin1(c.field ? c.field : ""), mask, c.width)
                                  : rep::Element::text(QString::fromLatin1(c.name), x, 0, QString::fromLatin1(c.field ? c.field : ""), c.width);
        if (c.calc)
            e.computed(c.calc);
        if (c.amount) {
            e.right();
            c1.right();
            c2.right();
            // The total stands under its column with the same left edge, width and mask, and is
            // named after the column with "sum" added.
            rep::Element t = rep::Element::sum(QString::fromLatin1(c.name) + QStringLiteral("sum"), x, 4, QString::fromLatin1(c.field ? c.field : ""),
                                               mask, c.width);
            // A computed column has no field to add up, so its total gets the same row function as
            // the detail.
            if (c.calc)
                t.computed(c.calc);
            sum.add(small(t)).right();
        }
        ch.add(c1);
        ch.add(c2);
        d.add(small(e));
        x += c.width + 2;
    }
    // The count goes on the second row of the summary band, below the totals.
    if (s.count) {
        sum.add(small(rep::Element::label(QStringLiteral("qrlcount"), 0, 4 + kRow, QStringLiteral("Transactions Printed"), 100)));
        sum.add(small(rep::Element::count(QStringLiteral("qrcount"), 100, 4 + kRow, 40)));
    }
    return l;
}

// Salary plus allowances less the short time amount: 1000, 200 and 50 give 1150. It reads t1stamt,
// which no column prints, so TranEnquiryForm::fields() has to ask for that field separately. The
// form's summary uses the same function, which keeps its gross in step with the printed column.
const rep::RowValue kGrossLessShort = [](const rep::RowSource& r) {
    return QVariant(num(r, "t1salary") + num(r, "t1allows") - num(r, "t1stamt"));
};

// Columns of the summarised print. The release and the pay days left are looked up and not read
// from the history, so fieldsOf leaves them out of the field list.
std::vector<Col> summarisedCols()
{
    return {{"qrdperiod", "Period", "", "t1period", 30, false},
            {"qrdpaydate", "Pay", "Date", "t1paydate", 50, false},
            {"qrdrel", "Rel-", "ease", "t1rel", 44, false},
            {"qrddaysleft", "PDays", "Left", "t1pdaysleft", 30, false},
            {"qrdsalary", "Salary", "", "t1salary", 66, true},
            {"qrdallows", "Allow", "-ances", "t1allows", 66, true},
            {"qrdgross", "Gross -", "Short Time", nullptr, 66, true, kGrossLessShort},
            {"qrddedns", "Deduct", "-ions", "t1dedns", 62, true},
            {"qrdodedns", "Sundry", "", "t1odedns", 62, true},
            {"qrdpaye", "PAYE", "", "t1paye", 62, true},
            {"qrdnet", "Net Pay", "", "t1net", 66, true},
            {"qrdben", "Benefits", "", "t1ben", 62, true}};
}

// The summarised columns as the older history names them. It has no release, pay days left or
// short time columns, and its gross is a field of its own, so no computed column is needed.
std::vector<Col> archivedCols()
{
    return {{"qrdperiod", "Period", "", "x4period", 30, false},    {"qrdpaydate", "Pay Date", "", "x4paydate", 50, false},
            {"qrdnetsal", "Standard", "Salary", "x4netsal", 54, true}, {"qrdallows", "Allowances", "", "x4allows", 54, true},
            {"qrdgross", "Gross", "", "x4gross", 54, true},          {"qrddedns", "Deductions", "", "x4dedns", 54, true},
            {"qrdodedns", "Other", "Deductions", "x4odedns", 54, true}, {"qrdpaye", "PAYE", "", "x4paye", 50, true},
            {"qrdben", "Benefits", "", "x4ben", 50, true},           {"qrdnet", "Net Pay", "", "x4net", 54, true}};
}

// Columns of the standard deductions from the current history; the archived counterpart below has
// the same set without savings.
std::vector<Col> stdDednCols()
{
    return {{"qrdperiod", "Period", "", "t1period", 30, false}, {"qrdpaydate", "Pay Date", "", "t1paydate", 50, false},
            {"qrdpension", "Pension", "", "t1pensione", 66, true}, {"qrdunion", "Union", "", "t1union", 66, true},
            {"qrdnssa", "NSSA", "", "t1nssae", 66, true},          {"qrdsavings", "Savings", "", "t1savings", 66, true},
            {"qrdnec", "N.E.C.", "", "t1nece", 66, true},          {"qrdmedaid", "Medical Aid", "", "t1medaide", 66, true}};
}

std::vector<Col> stdDednArchivedCols()
{
    return {{"qrdperiod", "Period", "", "x4period", 30, false}, {"qrdpaydate", "Pay Date", "", "x4paydate", 50, false},
            {"qrdpension", "Pension", "", "x4pensione", 66, true}, {"qrdunion", "Union", "", "x4union", 66, true},
            {"qrdnssa", "NSSA", "", "x4nssae", 66, true},          {"qrdnec", "N.E.C.", "", "x4nece", 66, true},
            {"qrdmedaid", "Medical Aid", "", "x4medaide", 66, true}};
}

// Makes a row function that adds the named fields: 100, 250 and 50 print as 400. The names are
// kept as pointers, so pass string literals, which live as long as the program.
rep::RowValue sumOfFields(std::vector<const char*> fields)
{
    return [fields](const rep::RowSource& r) {
        double t = 0;
        for (const char* f : fields)
            t += num(r, f);
        return QVariant(t);
    };
}

// Two blocks of employee, company and dependent, each closed by a computed total, then the rate
// and the converted amount. The totals add only fields that are columns themselves, so fieldsOf
// already covers what they need. After a37convertnssa the first total equals t1amt1, because the
// other two amounts are 0.
std::vector<Col> medAidCols()
{
    return {{"qrdperiod", "Period", "", "t1period", 30, false},
            {"qrdpaydate", "Pay Date", "", "t1paydate", 50, false},
            {"qrdamt1", "ZWG", "Employee", "t1amt1", 58, true},
            {"qrdamt2", "", "Company", "t1amt2", 58, true},
            {"qrdamt3", "", "Dependent", "t1amt3", 58, true},
            {"qrdtot1", "", "Total", nullptr, 60, true, sumOfFields({"t1amt1", "t1amt2", "t1amt3"})},
            {"qrdamt5", "US$", "Employee", "t1amt5", 58, true},
            {"qrdamt6", "", "Company", "t1amt6", 58, true},
            {"qrdamt7", "", "Dependent", "t1amt7", 58, true},
            {"qrdtot2", "", "Total", nullptr, 60, true, sumOfFields({"t1amt5", "t1amt6", "t1amt7"})},
            {"qrdamt13", "", "Cross Rate", "t1amt13", 64, true, {}, kRate},
            {"qrdamt14", "Converted ZWG", "Taxable US$", "t1amt14", 64, true}};
}

// The older history keeps one set of medical aid amounts, so there is one computed total and no
// rate.
std::vector<Col> medAidArchivedCols()
{
    return {{"qrdperiod", "Period", "", "x4period", 30, false},
            {"qrdpaydate", "Pay Date", "", "x4paydate", 50, false},
            {"qrdmedaide", "Employee", "", "x4medaide", 66, true},
            {"qrdmedaidc", "Company", "", "x4medaidc", 66, true},
            {"qrdmedaiddep", "Dependent", "", "x4medaiddep", 66, true},
            {"qrdtotal", "Total", "", nullptr, 66, true, sumOfFields({"x4medaide", "x4medaidc", "x4medaiddep"})}};
}

// The exchange rate has to stay the last of the 12 columns: the TranPrintsForm constructor takes
// the size of this list to find its captions, here qrh12a and qrh12b.
std::vector<Col> nssaWorkCols()
{
    return {{"qrdperiod", "Period", "", "t1period", 30, false},
            {"qrdpaydate", "Pay Date", "", "t1paydate", 50, false},
            {"qrdamt1", "Employee", "NSSA", "t1amt1", 54, true},
            {"qrdamt2", "Company", "NSSA", "t1amt2", 54, true},
            {"qrdamt3", "Insurable", "NSSA", "t1amt3", 58, true},
            {"qrdamt6", "US$ Emp", "NSSA", "t1amt6", 54, true},
            {"qrdamt7", "US$ Comp", "NSSA", "t1amt7", 54, true},
            {"qrdamt4", "Employee", "NEC", "t1amt4", 54, true},
            {"qrdamt5", "Company", "NEC", "t1amt5", 54, true},
            {"qrdamt8", "US$ Emp", "NEC", "t1amt8", 54, true},
            {"qrdamt9", "US$ Comp", "NEC", "t1amt9", 54, true},
            // the period's own cross rate (the preparation's column 12): a rate, no total
            {"qrdrate", "Exchange", "Rate", "t1amt12", 60, false}};
}

std::vector<Col> nssaArchivedCols()
{
    return {{"qrdperiod", "Period", "", "x4period", 30, false},     {"qrdpaydate", "Pay Date", "", "x4paydate", 50, false},
            {"qrdnetsal", "Net", "Salary", "x4netsal", 60, true},    {"qrdpensione", "Pension", "Employee", "x4pensione", 56, true},
            {"qrdpensionc", "Pension", "Company", "x4pensionc", 56, true}, {"qrdnssai", "Insurable", "NSSA", "x4nssai", 56, true},
            {"qrdnssae", "Employee", "NSSA", "x4nssae", 56, true},   {"qrdnssac", "Company", "NSSA", "x4nssac", 56, true},
            {"qrdnece", "Employee", "NEC", "x4nece", 56, true},      {"qrdnecc", "Company", "NEC", "x4necc", 56, true}};
}

// As in nssaWorkCols, the rate must remain last; with 13 columns its captions are qrh13a and
// qrh13b.
std::vector<Col> pensionWorkCols()
{
    return {{"qrdperiod", "Period", "", "t1period", 30, false},
            {"qrdpaydate", "Pay Date", "", "t1paydate", 50, false},
            {"qrdamt1", "Pension", "Employee", "t1amt1", 54, true},
            {"qrdamt2", "Pension", "Company", "t1amt2", 54, true},
            {"qrdamt4", "Pension 2", "Employee", "t1amt4", 54, true},
            {"qrdamt5", "Pension 2", "Company", "t1amt5", 54, true},
            {"qrdamt6", "US$ Pension", "Employee", "t1amt6", 54, true},
            {"qrdamt7", "US$ Pension", "Company", "t1amt7", 54, true},
            {"qrdamt8", "ZWG", "Union", "t1amt8", 54, true},
            {"qrdamt9", "Union A", "US$", "t1amt9", 54, true},
            {"qrdamt10", "Union B", "ZWG", "t1amt10", 54, true},
            {"qrdamt11", "Union B", "US$", "t1amt11", 54, true},
            {"qrdrate", "Exchange", "Rate", "t1amt12", 60, false}};
}

// The field names to read for a set of columns, in column order, followed by those extras not yet
// listed. Computed columns have no field, and the looked-up release and pay days left are skipped.
// For the summarised columns with t1stamt as the extra this gives nine column fields and then
// t1stamt.
QStringList fieldsOf(const std::vector<Col>& cols, QStringList extra = {})
{
    QStringList out;
    for (const Col& c : cols)
        if (c.field && !QString::fromLatin1(c.field).startsWith(QLatin1String("t1rel")) && QLatin1String(c.field) != QLatin1String("t1pdaysleft"))
            out << QString::fromLatin1(c.field);
    for (const QString& e : extra)
        if (!out.contains(e))
            out << e;
    return out;
}

// Writes the employee and year into a layout's heading. Every layout made by buildLayout has those
// two labels, while semester and pay point are filled only where the layout has them.
void head(rep::Layout& l, const TranPrintHead& h)
{
    l.element(QStringLiteral("qrlemp")).caption =
        QStringLiteral("Employee Number ") + h.number + QLatin1Char(' ') + h.first + QLatin1Char(' ') + h.surname;
    l.element(QStringLiteral("qrlyear")).caption = QStringLiteral("Screen Year ") + QString::number(h.year);
    if (rep::Element* sem = l.findElement(QStringLiteral("qrlsem"))) {
        sem->caption = h.semester;
        // Switched off when there is no semester to show, and on again when the same form is
        // opened later for a semester.
        sem->enabled = !h.semester.isEmpty();
    }
    if (rep::Element* ppt = l.findElement(QStringLiteral("qrlppt")))
        ppt->caption = QStringLiteral("Pay Point ") + h.ppt;
}

} // namespace

// The summarised caption also serves for a mode that is none of the known ones.
QString tranModeCaption(int mode)
{
    switch (mode) {
    case kTranStdDedns: return QStringLiteral("Transactions for Standard Deductions");
    case kTranMedAid: return QStringLiteral("Medical Aid Transactions");
    default: return QStringLiteral("Summarised Transactions");
    }
}

QString tranModeWord(int mode)
{
    switch (mode) {
    case kTranStdDedns: return QStringLiteral("Std Dedn Trans");
    case kTranMedAid: return QStringLiteral("Med Aid Trans");
    default: return QStringLiteral("Trans");
    }
}

// With company "01", number "123", surname "A/B", file date "X" and the summarised mode the name
// is "01 A YTD Trans-123 A_B-X"; for semester 2 of a two-semester year " Sem 2" follows.
QString tranFileName(const TranFileParts& p)
{
    QString surname = p.surname.left(16);
    for (QChar& ch : surname)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':'))
            ch = QLatin1Char('_');
    QString name = p.comp + QStringLiteral(" A YTD ") + tranModeWord(p.mode) + QLatin1Char('-') + p.number + QLatin1Char(' ') + surname +
                   QLatin1Char('-') + p.filedate;
    // The box may also hold "All", which adds nothing to the name, as does any text other than "1"
    // or "2".
    if (p.twosem && (p.semester == QLatin1String("1") || p.semester == QLatin1String("2")))
        name += QStringLiteral(" Sem ") + p.semester;
    return name;
}

// Builds a second set of rows beside the stored ones, so the conversion touches memory only. The
// two medical aid fields are read as extras because the layout does not print them.
std::unique_ptr<rep::MemoryRows> a37convertnssa(const TranSelection& s, std::span<const double> periodrates)
{
    const QStringList fields = fieldsOf(medAidCols(), {QStringLiteral("t1medaide"), QStringLiteral("t1medaiddep")});
    std::unique_ptr<rep::MemoryRows> stored = tranRows(s, fields);
    // The copy takes its field list from the rows read, so a position in one is the same position
    // in the other.
    auto work = std::make_unique<rep::MemoryRows>(stored->fields());
    // Positions are looked up once before the loop; all three fields are columns of medAidCols and
    // therefore in the list.
    const int amt1 = work->fieldIndex(QStringLiteral("t1amt1"));
    const int amt2 = work->fieldIndex(QStringLiteral("t1amt2"));
    const int amt3 = work->fieldIndex(QStringLiteral("t1amt3"));
    const int n = int(stored->fields().size());
    for (stored->first(); !stored->eof(); stored->next()) {
        // The whole row is copied first and then the three amounts are replaced, so the remaining
        // columns print as stored.
        QVariantList row;
        for (int i = 0; i < n; ++i)
            row << stored->valueAt(i);
        const double amount = num(*stored, "t1medaide") + num(*stored, "t1medaiddep");
        const int period = stored->value(QStringLiteral("t1period")).toInt();
        // The rate is that of the row's own period. Employee 300 and dependent 60 in a period with
        // rate 30 give 360 / 30 = 12.00.
        row[amt1] = double(b05frate(amount, periodRate(periodrates, period)));
        row[amt2] = 0.0;
        row[amt3] = 0.0;
        work->append(std::move(row));
    }
    return work;
}

// Builds both layouts without data; open() must supply rows and headings before a print.
TranEnquiryForm::TranEnquiryForm() : LayoutForm(QStringLiteral("Tqvqtran"))
{
    const QString title = QStringLiteral("Summarised Transaction Enquiry");
    QuickRep1 = buildLayout({QStringLiteral("QuickRep1"), title, true}, summarisedCols());
    QuickRep2 = buildLayout({QStringLiteral("QuickRep2"), title, false, true, false, false, false, kWhole}, archivedCols());
    // The summary block has three lines below the totals. The first caption of each line has no
    // value beside it; only captions 2, 3, 5 and 7 do. The arrays count from 0 and the element
    // names from 1.
    rep::Band& sum = QuickRep1->band(QStringLiteral("SummaryBand"));
    const char* caps[] = {"YTD Rounding Up", "YTD Round Amt", "Rounding Allowance", "YTD Benefits", "Total Benefits", "YTD Gross + Ben",
                          "Gross + Benefits"};
    const double lefts[] = {0, 100, 240, 0, 100, 0, 100};
    const double tops[] = {0, 0, 0, 1, 1, 2, 2};
    for (int k = 0; k < 7; ++k)
        sum.add(small(rep::Element::label(QStringLiteral("qrscap%1").arg(k + 1), lefts[k], 4 + (2 + tops[k]) * kRow,
                                          QString::fromLatin1(caps[k]), 90)));
    // A value sits 90 to the right of its caption on the same line: number 5 has its caption at
    // 100 and its value at 190, on the second line of the block. open() fills these labels by
    // name.
    for (int k : {2, 3, 5, 7})
        sum.add(small(rep::Element::label(QStringLiteral("qrsval%1").arg(k), lefts[k - 1] + 90, 4 + (2 + tops[k - 1]) * kRow, QString(), 60)))
            .right();
    // Room for the two rows buildLayout planned plus the three added here, with 4 above and below.
    sum.height = 4 + 5 * kRow + 4;
}

// The short time amount is added because the gross column is computed from it without printing it.
// A caller that brings its own rows needs these fields in them.
QStringList TranEnquiryForm::fields() { return fieldsOf(summarisedCols(), {QStringLiteral("t1stamt")}); }

// Reads the current history and passes the rows to the overload below, which does the rest.
void TranEnquiryForm::open(const TranSelection& s, const TranPrintHead& h, double round99, double round95)
{
    open(tranRows(s, fields()), s, h, round99, round95);
}

void TranEnquiryForm::open(std::unique_ptr<rep::MemoryRows> rows, const TranSelection& s, const TranPrintHead& h, double round99,
                           double round95)
{
    // The form owns the rows while the layouts hold plain pointers to them, so the rows have to
    // stay with the form until printing is over. Opening again replaces rows and pointers
    // together.
    rows1_ = std::move(rows);
    rows2_ = xtranRows(s, fieldsOf(archivedCols()));
    QuickRep1->rows = rows1_.get();
    QuickRep2->rows = rows2_.get();
    head(*QuickRep1, h);
    head(*QuickRep2, h);
    // One pass over the current history gives the benefits and the gross with benefits: a row with
    // gross 1150 and benefits 80 adds 80 to the first and 1230 to the second.
    double ben = 0, gross = 0;
    for (rows1_->first(); !rows1_->eof(); rows1_->next()) {
        ben += num(*rows1_, "t1ben");
        gross += kGrossLessShort(*rows1_).toDouble() + num(*rows1_, "t1ben");
    }
    QuickRep1->element(QStringLiteral("qrsval2")).caption = formatFloat(round99, kMoney);
    QuickRep1->element(QStringLiteral("qrsval3")).caption = formatFloat(round95, kMoney);
    QuickRep1->element(QStringLiteral("qrsval5")).caption = formatFloat(ben, kMoney);
    QuickRep1->element(QStringLiteral("qrsval7")).caption = formatFloat(gross, kMoney);
}

// Builds all seven layouts at once. Which of them receive rows depends on the open method called:
// open and openMedAid serve 1 to 4, openWork serves 2 to 7.
TranPrintsForm::TranPrintsForm() : LayoutForm(QStringLiteral("Tqvqmtran"))
{
    const QString std = QStringLiteral("Standard Deduction Transactions");
    const QString med = QStringLiteral("Medical Aid Transaction Enquiry");
    QuickRep1 = buildLayout({QStringLiteral("QuickRep1"), std, false, false, false, true}, stdDednCols());
    QuickRep2 = buildLayout({QStringLiteral("QuickRep2"), std, false, true, false, true}, stdDednArchivedCols());
    QuickRep3 = buildLayout({QStringLiteral("QuickRep3"), med, true, false, true, false, true}, medAidCols());
    QuickRep4 = buildLayout({QStringLiteral("QuickRep4"), med, false, true, true}, medAidArchivedCols());
    QuickRep5 = buildLayout({QStringLiteral("QuickRep5"), QStringLiteral("NSSA / NEC Transaction Enquiry"), true}, nssaWorkCols());
    QuickRep6 = buildLayout({QStringLiteral("QuickRep6"), QStringLiteral("NSSA Transaction Enquiry"), true, true}, nssaArchivedCols());
    QuickRep7 = buildLayout({QStringLiteral("QuickRep7"), QStringLiteral("Pension / Union Transaction Enquiry"), true}, pensionWorkCols());
    // the rate columns as rates
    const std::pair<rep::LayoutPtr, size_t> rates[] = {{QuickRep5, nssaWorkCols().size()}, {QuickRep7, pensionWorkCols().size()}};
    // The rates are text columns so that they get no total; their mask and right alignment, which
    // buildLayout gives to amounts only, are set here. The column count is also the number in the
    // names of the last column's captions.
    for (const auto& [l, last] : rates) {
        rep::Element& rate = l->element(QStringLiteral("qrdrate"));
        rate.mask = kRate;
        rate.right();
        l->element(QStringLiteral("qrh%1a").arg(last)).right();
        l->element(QStringLiteral("qrh%1b").arg(last)).right();
    }
}

// The fields of the three work layouts joined in the order first met. Names such as t1amt1 occur
// in all three and are listed once.
QStringList tranWorkFields()
{
    QStringList out;
    for (const auto& cols : {medAidCols(), nssaWorkCols(), pensionWorkCols()})
        for (const QString& f : fieldsOf(cols))
            if (!out.contains(f))
                out << f;
    return out;
}

// The three work layouts share one set of rows, and with it one cursor. QuickRep1 is not touched,
// since the two-currency enquiry does not print it.
void TranPrintsForm::openWork(std::unique_ptr<rep::MemoryRows> work, const TranSelection& s, const TranPrintHead& h)
{
    work_ = std::move(work);
    rows4_ = xtranRows(s, fieldsOf(medAidArchivedCols()));
    rows2_ = xtranRows(s, fieldsOf(stdDednArchivedCols()));
    rows6_ = xtranRows(s, fieldsOf(nssaArchivedCols()));
    QuickRep3->rows = work_.get();
    QuickRep5->rows = work_.get();
    QuickRep7->rows = work_.get();
    QuickRep2->rows = rows2_.get();
    QuickRep4->rows = rows4_.get();
    QuickRep6->rows = rows6_.get();
    for (const rep::LayoutPtr& l : {QuickRep2, QuickRep3, QuickRep4, QuickRep5, QuickRep6, QuickRep7})
        head(*l, h);
}

// Each of the four layouts gets its own rows. QuickRep5 to QuickRep7 keep what they had, so they
// need openWork.
void TranPrintsForm::open(const TranSelection& s, const TranPrintHead& h)
{
    rows1_ = tranRows(s, fieldsOf(stdDednCols()));
    rows2_ = xtranRows(s, fieldsOf(stdDednArchivedCols()));
    rows3_ = tranRows(s, fieldsOf(medAidCols()));
    rows4_ = xtranRows(s, fieldsOf(medAidArchivedCols()));
    QuickRep1->rows = rows1_.get();
    QuickRep2->rows = rows2_.get();
    QuickRep3->rows = rows3_.get();
    QuickRep4->rows = rows4_.get();
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4})
        head(*l, h);
}

// Calls open for the headings and the other layouts, then exchanges the medical aid rows. That
// assignment destroys the rows QuickRep3 was pointing at, so its pointer must be set again right
// after it.
void TranPrintsForm::openMedAid(const TranSelection& s, const TranPrintHead& h, std::span<const double> periodrates)
{
    open(s, h);
    rows3_ = a37convertnssa(s, periodrates);
    QuickRep3->rows = rows3_.get();
}

} // namespace qv
