/*
 * Prepares the PAYE listings of the current period, of a range of periods and of the US$ side of a
 * range. choosepaye copies the run's boxes into the report variables, picks the kind, holds a
 * PayeForm in the session and calls the matching prep function, which fills the captions, calls
 * open and selects the layout. The form's constructor fixes the columns from the report variables,
 * so these must be set before it. open joins the run's employees, their master fields and their
 * summed figures in memory by the number key, and the printed and spreadsheet layouts read the
 * same rows. payerule stands apart and serves the Common Reports run.
 */
#include "reports/statutory/payelistings.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/fbrows.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/statutory/payefigures.h"
#include "reports/common/payereads.h"
#include "reports/statutory/payeworkrows.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <array>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::zigPaid2024;
using reportshared::kMoney10;
using reportshared::kSheetMoney;
using reportshared::kByScan;

// The fields of a line; the amounts are those of the layout in hand.
const QStringList kPayeFields{QStringLiteral("p5ppt"),    QStringLiteral("p1desc"),  QStringLiteral("p1bpno"),   QStringLiteral("p5number"),
                          QStringLiteral("p5name"),   QStringLiteral("p5firstname"), QStringLiteral("m1grade"), QStringLiteral("m1idno"),
                          QStringLiteral("m1tinno"),  QStringLiteral("adjust"),  QStringLiteral("paye"),     QStringLiteral("payeadj"),
                          QStringLiteral("aids"),     QStringLiteral("payeexcl"), QStringLiteral("salary"),  QStringLiteral("gross"),
                          QStringLiteral("rtpaye"),   QStringLiteral("portion"), QStringLiteral("usdsalary")};

// A column of a layout: its name (elements "qrd<name>", "qrh<name>", sums "qrg"/"qrs" + field),
// heading, field, width, amount or text, and the switch group that shows it.
enum class Group { Always, PayPoint, Aids, Salary, UsdSalary };
// The field must be one of kPayeFields, since the rows in memory carry no others. The name makes
// up the element names and so must be unique within its table. The width counts for the printed
// layouts; payeSheetLayout does not pass it on.
struct PayeCol {
    const char* name;
    const char* head;
    const char* field;
    double width;
    bool amount;
    Group group;
};

// Printed columns (the pay point stands in its group header).
const PayeCol kCurrentPrinted[] = {{"number", "Number", "p5number", 40, false, Group::Always},
                               {"name", "Name", "p5name", 90, false, Group::Always},
                               {"first", "First Name", "p5firstname", 80, false, Group::Always},
                               {"grade", "Grade", "m1grade", 36, false, Group::Always},
                               {"idno", "ID Number", "m1idno", 80, false, Group::Always},
                               {"tinno", "Tin Number", "m1tinno", 66, false, Group::Always},
                               {"paye", "PAYE", "paye", 70, true, Group::Always},
                               {"aids", "less Aids", "aids", 64, true, Group::Aids},
                               {"payeexcl", "PAYE excl Aids", "payeexcl", 70, true, Group::Aids},
                               {"salary", "Salary", "salary", 70, true, Group::Salary},
                               {"gross", "Gross", "gross", 76, true, Group::Salary}};
// The sheet tables repeat pay point and description as columns of their own, because a spreadsheet
// line has to stand by itself without the group header of the printed page.
const PayeCol kCurrentSheet[] = {{"ppt", "Pay Point", "p5ppt", 50, false, Group::Always},
                             {"desc", "Desc", "p1desc", 50, false, Group::Always},
                             {"number", "Number", "p5number", 50, false, Group::Always},
                             {"name", "Name", "p5name", 50, false, Group::Always},
                             {"first", "First Name", "p5firstname", 50, false, Group::Always},
                             {"grade", "Grade", "m1grade", 50, false, Group::Always},
                             {"idno", "ID Number", "m1idno", 50, false, Group::Always},
                             {"tinno", "Tin Number", "m1tinno", 50, false, Group::Always},
                             {"paye", "PAYE", "paye", 50, true, Group::Always},
                             {"aids", "AIDS", "aids", 50, true, Group::Aids},
                             {"payeexcl", "PAYE excl Aids", "payeexcl", 50, true, Group::Aids},
                             {"salary", "Salary", "salary", 50, true, Group::Salary},
                             {"gross", "Gross", "gross", 50, true, Group::Salary}};
// The shorter sheet, taken by prepcurrentpaye when pay point totals are asked for. It leaves out
// the description, the grade and the gross.
const PayeCol kCurrentCompact[] = {{"ppt", "Pay Point", "p5ppt", 50, false, Group::Always},
                               {"number", "Number", "p5number", 50, false, Group::Always},
                               {"name", "Name", "p5name", 50, false, Group::Always},
                               {"first", "First Name", "p5firstname", 50, false, Group::Always},
                               {"idno", "ID Number", "m1idno", 50, false, Group::Always},
                               {"tinno", "Tin Number", "m1tinno", 50, false, Group::Always},
                               {"paye", "PAYE", "paye", 50, true, Group::Always},
                               {"aids", "AIDS", "aids", 50, true, Group::Aids},
                               {"payeexcl", "PAYE excl Aids", "payeexcl", 50, true, Group::Aids},
                               {"salary", "Salary", "salary", 50, true, Group::Salary}};
// "paye" is the PAYE without the adjustment and "payeadj" the two together; "payeexcl" is taken
// from "paye", so it leaves the adjustment out. There is no gross column here because open fills
// the gross for the current period only.
const PayeCol kYtdPrinted[] = {{"number", "Number", "p5number", 40, false, Group::Always},
                           {"name", "Name", "p5name", 86, false, Group::Always},
                           {"first", "First Name", "p5firstname", 76, false, Group::Always},
                           {"grade", "Grade", "m1grade", 34, false, Group::Always},
                           {"idno", "ID Number", "m1idno", 76, false, Group::Always},
                           {"adjust", "Adjustment", "adjust", 64, true, Group::Always},
                           {"paye", "Std PAYE", "paye", 68, true, Group::Always},
                           {"payeadj", "PAYE + Adjustment", "payeadj", 72, true, Group::Always},
                           {"aids", "AIDS", "aids", 60, true, Group::Aids},
                           {"payeexcl", "PAYE excl Aids", "payeexcl", 68, true, Group::Aids},
                           {"salary", "Salary", "salary", 70, true, Group::Salary}};
const PayeCol kYtdSheet[] = {{"ppt", "Pay Point", "p5ppt", 50, false, Group::Always},
                         {"desc", "Desc", "p1desc", 50, false, Group::Always},
                         {"number", "Number", "p5number", 50, false, Group::Always},
                         {"name", "Name", "p5name", 50, false, Group::Always},
                         {"first", "First Name", "p5firstname", 50, false, Group::Always},
                         {"grade", "Grade", "m1grade", 50, false, Group::Always},
                         {"idno", "ID Number", "m1idno", 50, false, Group::Always},
                         {"adjust", "Adjustment", "adjust", 50, true, Group::Always},
                         {"paye", "Std PAYE", "paye", 50, true, Group::Always},
                         {"payeadj", "PAYE + Adjustment", "payeadj", 50, true, Group::Always},
                         {"aids", "AIDS", "aids", 50, true, Group::Aids},
                         {"payeexcl", "PAYE excl Aids", "payeexcl", 50, true, Group::Aids},
                         {"salary", "Salary", "salary", 50, true, Group::Salary}};

// The US$ layout of a two-currency range: the history's overall PAYE, its ZIG part and US$ portion,
// the ZIG and US$ salaries.
const PayeCol kUsdPrinted[] = {{"number", "Number", "p5number", 40, false, Group::Always},
                           {"name", "Name", "p5name", 90, false, Group::Always},
                           {"first", "First Name", "p5firstname", 80, false, Group::Always},
                           {"grade", "Grade", "m1grade", 36, false, Group::Always},
                           {"idno", "ID Number", "m1idno", 80, false, Group::Always},
                           {"paye", "Overall PAYE", "paye", 70, true, Group::Always},
                           {"rtpaye", "ZIG PAYE", "rtpaye", 70, true, Group::Always},
                           {"portion", "US$ Portion", "portion", 70, true, Group::Always},
                           {"salary", "ZIG Salary", "salary", 70, true, Group::Salary},
                           {"usdsalary", "US$ Salary", "usdsalary", 70, true, Group::UsdSalary}};
// Neither this table nor the printed one of its kind has levy or adjustment columns, as open reads
// neither for the US$ listing.
const PayeCol kUsdSheet[] = {{"ppt", "Pay Point", "p5ppt", 50, false, Group::Always},
                         {"desc", "Desc", "p1desc", 50, false, Group::Always},
                         {"number", "Number", "p5number", 50, false, Group::Always},
                         {"name", "Name", "p5name", 50, false, Group::Always},
                         {"first", "First Name", "p5firstname", 50, false, Group::Always},
                         {"grade", "Grade", "m1grade", 50, false, Group::Always},
                         {"idno", "ID Number", "m1idno", 50, false, Group::Always},
                         {"paye", "Overall PAYE", "paye", 50, true, Group::Always},
                         {"rtpaye", "ZIG PAYE", "rtpaye", 50, true, Group::Always},
                         {"portion", "US$ Portion", "portion", 50, true, Group::Always},
                         {"salary", "ZIG Salary", "salary", 50, true, Group::Salary},
                         {"usdsalary", "US$ Salary", "usdsalary", 50, true, Group::UsdSalary}};

// Turns tables of different lengths into one type. The array length is part of a C++ array's type,
// so without this the conditional in payePrintedLayout could not choose among them.
template <size_t n>
std::vector<PayeCol> cols(const PayeCol (&a)[n])
{
    return std::vector<PayeCol>(a, a + n);
}

// PAYE less AIDS is blank on a line without PAYE.
QVariant payeExcl(const rep::RowSource& r)
{
    if (r.value(QStringLiteral("paye")).toDouble() == 0)
        return QString();
    return r.value(QStringLiteral("payeexcl"));
}

void addHeader(rep::Layout& l, const QString& title, bool ytd)
{
    // The right-hand labels hang on the usable width, so the caller must have turned the page to
    // landscape before this runs.
    const double width = l.page.width - l.page.leftMargin - l.page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l.addBand(QStringLiteral("phb"), BandKind::PageHeader, 78);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 0, title, 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    if (ytd)
        h.add(Element::label(QStringLiteral("qrlyear"), 250, 28, QStringLiteral("Tax Year"), 260));
    // Labels created with an empty text are filled later by name: commonCaptions sets the staff
    // and client number lines, prepytdusdpaye the rate line. In the other listings the rate line
    // keeps its empty text.
    h.add(Element::label(QStringLiteral("qrlallstaff"), 250, 14, QString(), 260));
    h.add(Element::label(QStringLiteral("qrlzimra"), 0, 42, QString(), 240));
    h.add(Element::label(QStringLiteral("qrlnrate"), 250, 42, QString(), 260));
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 56, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    // The page label is changed to a page number element before it is added, while it is still a
    // local copy.
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 56, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
}

struct Switches {
    bool aids, salary, usdsalary;
};
// A column whose switch is off is left out of the layout altogether, not merely hidden, so a
// column needed later means building a new form.
bool shown(Group g, const Switches& s)
{
    return g == Group::Always || g == Group::PayPoint || (g == Group::Aids && s.aids) || (g == Group::Salary && s.salary)
           || (g == Group::UsdSalary && s.usdsalary);
}

rep::LayoutPtr payePrintedLayout(PayeKind kind, const Switches& sw, bool newPage)
{
    const bool ytd = kind != PayeKind::Current;
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kind == PayeKind::Ytd ? kYtdPayeTitle : kind == PayeKind::Usd ? kYtdUsdPayeTitle : kCurrentPayeTitle;
    l->page.landscape();
    l->bands.reserve(8);
    addHeader(*l, l->title, ytd);
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 16);
    // Headings go straight into their band, but the detail elements wait here until the loop is
    // over. One pass then fixes heading, value and position together, and the detail band is still
    // added after the column header band.
    std::vector<rep::Element> details;
    QStringList sums;
    QList<double> lefts;
    double left = 0;
    // Left edges are counted over the shown columns only, with a gap of 4. In the current listing
    // Number starts at 0 with width 40, Name at 44 with width 90 and First Name at 138. A column
    // switched off moves the ones behind it to the left.
    for (const PayeCol& c : kind == PayeKind::Ytd ? cols(kYtdPrinted) : kind == PayeKind::Usd ? cols(kUsdPrinted) : cols(kCurrentPrinted)) {
        if (!shown(c.group, sw))
            continue;
        const QString name = QString::fromLatin1(c.name), field = QString::fromLatin1(c.field);
        QString head = QString::fromLatin1(c.head);
        Element h = Element::label(QStringLiteral("qrh") + name, left, 2, head, c.width);
        if (c.amount) {
            h.alignment = 1;
            Element e = Element::number(QStringLiteral("qrd") + name, left, 0, field, kMoney10, c.width);
            e.alignment = 1;
            if (field == QLatin1String("payeexcl"))
                e.calc = payeExcl;
            details.push_back(e);
            // The sums and their left edges are two lists in step: entry k of one belongs to entry
            // k of the other, which places a total under its column.
            sums << field;
            lefts << left;
        } else {
            details.push_back(Element::text(QStringLiteral("qrd") + name, left, 0, field, c.width));
        }
        ch.add(h);
        left += c.width + 4;
    }
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    for (Element& e : details)
        d.add(e);
    // Must come after the columns are laid out, since it takes their sums, and before the lines
    // below, which look up the bands "dtbppt" and "sb" by name.
    addPptBands(*l, QStringLiteral("dtbppt"), sums, lefts, 70, newPage, false);
    // The pay point's BP number beside its description (company switch "Y").
    l->band(QStringLiteral("dtbppt")).add(Element::text(QStringLiteral("qrdp1bpno"), 300, 2, QStringLiteral("p1bpno"), 120));
    if (kind == PayeKind::Ytd) {
        // The company reconciliation of a one-period report and the staff count.
        rep::Band& s = l->band(QStringLiteral("sb"));
        // The band is made taller and its end line moved down to 80 to make room for two lines of
        // captions at 34 and 48. The amounts are empty here; prepytdpaye fills them for a single
        // period and hides the block for a range.
        s.height = 96;
        s.element(QStringLiteral("qrlend")).top = 80;
        const double y = 34;
        s.add(Element::label(QStringLiteral("qrlnumstaff"), 0, y, QString(), 200));
        s.add(Element::label(QStringLiteral("qrlgrosscap"), 210, y, QStringLiteral("Gross"), 40));
        s.add(Element::label(QStringLiteral("qrlgross"), 250, y, QString(), 90)).right();
        s.add(Element::label(QStringLiteral("qrltotalpayecap"), 350, y, QStringLiteral("PAYE"), 40));
        s.add(Element::label(QStringLiteral("qrltotalpaye"), 390, y, QString(), 90)).right();
        s.add(Element::label(QStringLiteral("qrlallaidscap"), 210, y + 14, QStringLiteral("AIDS"), 40));
        s.add(Element::label(QStringLiteral("qrlallaids"), 250, y + 14, QString(), 90)).right();
        s.add(Element::label(QStringLiteral("qrlgrosspayecap"), 350, y + 14, QStringLiteral("less Aids"), 40));
        s.add(Element::label(QStringLiteral("qrlgrosspaye"), 390, y + 14, QString(), 90)).right();
    }
    return l;
}

rep::LayoutPtr payeSheetLayout(const QString& name, const std::vector<PayeCol>& columns, const Switches& sw, const QString& title)
{
    rep::LayoutPtr l = sheetFrame(name, title);
    // Counts the columns actually placed, so a column that is switched off leaves no gap in the
    // sheet.
    int i = 0;
    for (const PayeCol& c : columns) {
        if (!shown(c.group, sw))
            continue;
        const QString field = QString::fromLatin1(c.field);
        Element& e = addSheetColumn(*l, i, QString::fromLatin1(c.name), QString::fromLatin1(c.head), field,
                                    c.amount ? kSheetMoney : QString(), c.amount);
        if (field == QLatin1String("payeexcl"))
            e.calc = payeExcl;
        ++i;
    }
    addSheetTotalsCaptions(*l);
    return l;
}

using reportshared::trimmed;

// The currency mode of a period of the viewed year ("A" US$, "N" ZWG, else both).
QString modeOfPeriod(int p)
{
    const Context& c = ctx();
    // A period outside the list, or one with an empty entry, falls back to the company-wide flag.
    // The bounds test must stay in front of the indexing.
    if (p >= 0 && p < int(c.periodcurrency.size()) && !c.periodcurrency[size_t(p)].isEmpty())
        return c.periodcurrency[size_t(p)];
    return c.p7flag122;
}

// Reads the report variables as they are at this moment; choosepaye has to set printsalary before
// the form is built. The US$ salary needs its own company switch as well as the salary box, so
// "No" for salaries hides both.
Switches switches()
{
    const Context& c = ctx();
    return Switches{c.c2sepaids == Y, repvars().printsalary == Y, repvars().printsalary == Y && c.q1flag25 == Y};
}

// Each kind fills just the members its tables show and the rest stay 0. An employee without any
// figures gets a default Figures, so his line is listed with zeros.
struct Figures {
    long double adjust = 0, paye = 0, aids = 0, salary = 0, gross = 0, rtpaye = 0, portion = 0, usdsalary = 0;
};

} // namespace

// The position in this list is a column's identity for RunRow: a row read in full holds its values
// in this order. The ten named columns come first, then p5amt1 to p5amt13 at 10 to 22 and p5field1
// to p5field5 at 23 to 27.
const QStringList& RunRow::columns()
{
    static const QStringList cols = [] {
        QStringList c{QStringLiteral("p5ppt"),    QStringLiteral("p5number"), QStringLiteral("p5name"),    QStringLiteral("p5firstname"),
                      QStringLiteral("p5fmedaid"), QStringLiteral("p6print"),  QStringLiteral("p6total1"),  QStringLiteral("p6total2"),
                      QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2")};
        for (int i = 1; i <= 13; ++i)
            c << QStringLiteral("p5amt%1").arg(i);
        for (int i = 1; i <= 5; ++i)
            c << QStringLiteral("p5field%1").arg(i);
        return c;
    }();
    return cols;
}

namespace {
// The place of a column in columns(), looked up by its name's bytes (no text made per lookup).
int runRowColumn(const char* column)
{
    // Built once. The lookup key merely points at the caller's characters and is not stored, so no
    // copy is made. An unknown name gives -1.
    static const QHash<QByteArray, int> at = [] {
        QHash<QByteArray, int> h;
        const QStringList& c = RunRow::columns();
        for (int i = 0; i < c.size(); ++i)
            h.insert(c[i].toLatin1(), i);
        return h;
    }();
    return at.value(QByteArray::fromRawData(column, qsizetype(qstrlen(column))), -1);
}
} // namespace

int RunRow::place(const char* column) const
{
    const int i = runRowColumn(column);
    // Without a map the row was read in full and the list position is the value's place. With one,
    // the position is translated: if p6print alone was asked for, it stands at 5 in columns() but
    // third in the row, so the map gives 2. A column that was not read gives -1.
    return i < 0 || !at_ ? i : (*at_)[size_t(i)];
}

QString RunRow::text(const char* column) const
{
    const int i = place(column);
    // A column left out of the read looks just like an empty one here, and like 0 in amount. Code
    // that needs a new column must therefore also name it in the list it hands to walkRunRows.
    return i < 0 ? QString() : values_.value(i).toString().trimmed();
}

QString RunRow::numberKey() const
{
    const int i = place("p5number");
    // The key is made from the value as stored, not from the trimmed text, because numbers that
    // differ only in leading blanks belong to different employees.
    return i < 0 ? QString() : reportshared::numberKey(values_.value(i));
}

double RunRow::amount(const char* column) const
{
    const int i = place(column);
    return i < 0 ? 0 : values_.value(i).toDouble();
}

namespace {
// True when the text column `col` of the row, without blanks at either end (as QString::trimmed
// takes them), is `text` (ASCII): told from the bytes, a text made only for a value with bytes
// outside ASCII.
bool isTrimmed(const FbRows& rows, int col, QLatin1StringView text)
{
    const QByteArrayView b = rows.bytes(col);
    // Bytes outside ASCII take the slower way through a text, since QString::trimmed also strips
    // blanks such as the no-break space, which the trimming of bytes does not know.
    for (const char ch : b)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return rows.toString(col).trimmed() == text;
    return b.trimmed() == QByteArrayView(text.data(), text.size());
}
} // namespace

// Calls `each` once per pay-master row of the company that passes the view's filter, in the order
// of the pay point table and by employee number within a pay point. The pay point table stands on
// the row's pay point during the call, so `each` may read its fields but must not move it. Rows
// whose pay point is not found in that table are not handed out. An empty `only` reads all
// columns.
void walkRunRows(const std::function<void(Table& ppt, const RunRow& pm)>& each, const QStringList& only)
{
    const Context& c = ctx();
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    // The view's rows by pay point, in employee order: one read.
    QHash<QString, std::vector<RunRow>> byPoint;
    {
        // The columns read: every one, or those asked for with the pay point and number first.
        QStringList read = RunRow::columns();
        std::shared_ptr<std::vector<int>> at;
        // Pay point and number are read whatever was asked for, because the grouping and the skip
        // test below need them. Names that columns() does not know are dropped, and a repeated
        // name is read once.
        if (!only.isEmpty()) {
            read = QStringList{QStringLiteral("p5ppt"), QStringLiteral("p5number")};
            for (const QString& col : only)
                if (!read.contains(col) && RunRow::columns().contains(col))
                    read << col;
            // Shared by all rows of this read, one entry per column of columns(), with -1 for
            // those not read.
            at = std::make_shared<std::vector<int>>(size_t(RunRow::columns().size()), -1);
            for (qsizetype i = 0; i < read.size(); ++i)
                (*at)[size_t(RunRow::columns().indexOf(read[i]))] = int(i);
        }
        QSqlQuery q = selectFiltered(dm().ibquorin, QStringLiteral("QVPMASTER"), read.join(QStringLiteral(", ")), QStringLiteral("p5comp = ?"),
                                     {c.c2comp}, pm.filtered() ? pm.filter() : QString(), QStringLiteral("p5ppt, p5number"));
        // Read from the driver's buffers: the pay point and number are looked at as the bytes
        // stored, each value made once.
        FbRows rows(q);
        const int n = int(read.size());
        const int pptAt = int(read.indexOf(QStringLiteral("p5ppt"))), numberAt = int(read.indexOf(QStringLiteral("p5number")));
        std::vector<RunRow>* point = nullptr;
        QByteArray pointBytes;
        while (rows.next()) {
            // Rows with the number 99999 are left out before their values are made, so no listing
            // built on this walk contains them.
            if (isTrimmed(rows, numberAt, QLatin1StringView("99999")))
                continue;
            QVariantList v;
            v.reserve(n);
            for (int i = 0; i < n; ++i)
                v << rows.value(i);
            // The pay point's rows: looked up again only when the stored code differs from the last.
            const QByteArrayView code = rows.bytes(pptAt);
            // The rows come sorted by pay point, so the hash is asked only when the stored code
            // changes. The pointer is renewed at each such change, which matters because an
            // insertion into the hash can move its vectors. Codes that differ in outer blanks
            // alone meet under one trimmed key.
            if (!point || code != QByteArrayView(pointBytes)) {
                pointBytes = code.toByteArray();
                point = &byPoint[v.at(pptAt).toString().trimmed()];
            }
            point->emplace_back(std::move(v), at);
        }
    }
    // The table's own order decides the order of the pay points, not the sort of the query above.
    // Rows of other companies are passed over, and the table is left at its end.
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const auto rows = byPoint.constFind(ppt.field(QStringLiteral("p1ppt")).asString().trimmed());
        if (rows == byPoint.constEnd())
            continue;
        for (const RunRow& row : *rows)
            each(ppt, row);
    }
}

// Reads the company total of one period, pay point 999, to set beside the listing. The report is
// in US$ when currencychoice is Y. Without a row it returns the default result with `found` unset.
PayeReconciliation payeReconciliation(int year, int period, const QString& currencychoice, const QString& periodcurrency, long double rate)
{
    PayeReconciliation r;
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7gross, c7ben, c7payeamt, c7paye, c7count, c7aidsamt, c7payenoaids from qvcotots "
                                                    "where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                                     {c.c2comp, year, period});
    if (!q.next())
        return r;   // no company row: nothing of another period is shown
    r.found = true;
    // The gross includes the benefits, which the file keeps in a column of their own.
    r.gross = q.value(0).toDouble() + q.value(1).toDouble();
    r.paye = q.value(2).toDouble();
    r.payers = q.value(3).toInt();
    r.staff = q.value(4).toInt();
    // The levy the run stored with the row (the sum of the employees' levies); only a row written
    // before the file kept it splits its PAYE.
    AidsSplit s = aidsSplit(r.paye);
    if (!q.value(5).isNull() || !q.value(6).isNull()) {
        s.levy = q.value(5).toDouble();
        s.excl = q.value(6).toDouble();
    }
    r.aids = s.levy;
    r.payeexcl = s.excl;
    // Converts only when the report and the period are in opposite single currencies; a period
    // paid in both currencies is left as stored. After a conversion the PAYE without levy is
    // worked out again from the two converted amounts, so that the three printed figures still
    // agree to the cent.
    if (currencychoice == Y && periodcurrency == N) {
        r.gross = b05frate(r.gross, rate);
        r.paye = b05frate(r.paye, rate);
        r.aids = b05frate(r.aids, rate);
        r.payeexcl = r.paye - r.aids;
    } else if (currencychoice != Y && periodcurrency == QLatin1String("A")) {
        r.gross = b04nstamt(r.gross, rate);
        r.paye = b04nstamt(r.paye, rate);
        r.aids = b04nstamt(r.aids, rate);
        r.payeexcl = r.paye - r.aids;
    }
    return r;
}

PayeForm::PayeForm(PayeKind kind)
    : LayoutForm(kind == PayeKind::Ytd ? QStringLiteral("Tqvqdypaye") : kind == PayeKind::Usd ? QStringLiteral("Tqvqdynstpaye") : QStringLiteral("Tqvqdstd")),
      kind_(kind)
{
    // The switches and the new page flag are read once, here. Changing the report variables
    // afterwards has no effect on this form's columns.
    const Switches sw = switches();
    const bool newPage = repvars().newpageflag == Y;
    QuickRep1 = payePrintedLayout(kind, sw, newPage);
    // QuickRep3 is built for the current period alone and stays null for the other kinds, which is
    // why open tests each layout before it attaches the rows.
    if (kind == PayeKind::Usd) {
        QuickRep2 = payeSheetLayout(QStringLiteral("QuickRep2"), cols(kUsdSheet), sw, kYtdUsdPayeTitle);
    } else if (kind == PayeKind::Ytd) {
        QuickRep2 = payeSheetLayout(QStringLiteral("QuickRep2"), cols(kYtdSheet), sw, QStringLiteral("YTD PAYE Totals"));
    } else {
        QuickRep2 = payeSheetLayout(QStringLiteral("QuickRep2"), cols(kCurrentSheet), sw, QStringLiteral("Current PAYE"));
        QuickRep3 = payeSheetLayout(QStringLiteral("QuickRep3"), cols(kCurrentCompact), sw, QStringLiteral("Current PAYE"));
    }
}

// Collects the lines first, then the master fields, then the figures, and joins the three by key
// at the end. The lines decide who is listed: figures or master fields of an employee outside the
// run are read but not used.
void PayeForm::open()
{
    const Context& c = ctx();
    // The pay points of the run in their order and, under each, the pay-master rows of the view
    // linked to it.
    // `key` the number as stored, the key of his figures ("9" and "    9" are two employees).
    struct Line {
        QString number, key, name, first;
    };
    struct Point {
        QString code, desc, bpno;
        std::vector<Line> lines;
    };
    std::vector<Point> points;
    // A pay point's rows come one after another, on its row of the view: its fields are read
    // once, when the view has moved to another row.
    int pointAt = 0;
    walkRunRows([&](Table& ppt, const RunRow& pm) {
        const int at = ppt.recNo();
        // The record number shows when the walk has moved to another pay point. Neighbouring pay
        // point rows with the same trimmed code are put into one point, which keeps the
        // description and BP number of the first.
        if (points.empty() || at != pointAt) {
            pointAt = at;
            const QString code = ppt.field("p1ppt").asString().trimmed();
            if (points.empty() || points.back().code != code)
                points.push_back({code, ppt.field("p1desc").asString().trimmed(), ppt.field("p1bpno").asString().trimmed(), {}});
        }
        // The trimmed number is for printing, the key for the lookups below. The two name columns
        // must be in the list after the function, or they would come back empty.
        points.back().lines.push_back({pm.text("p5number"), pm.numberKey(), pm.text("p5name"), pm.text("p5firstname")});
    }, {QStringLiteral("p5name"), QStringLiteral("p5firstname")});
    // The master fields and the figures, one grouped statement each, this company only. The
    // master fields the run's walk held are taken when they cover every line.
    QHash<QString, std::array<QString, 3>> master;
    {
        // The kept fields are taken out and the session's copy is reset at once, so they serve one
        // form at most and a later run cannot pick up old ones.
        PayeMasterFields held = std::move(payemasterfields());
        payemasterfields() = PayeMasterFields{};
        // Used only when kept for this company and holding a row for each line. One missing
        // employee sends the whole lookup back to the query below, so the master fields never come
        // from two sources.
        bool covered = held.kept && held.comp == c.c2comp;
        for (size_t i = 0; i < points.size() && covered; ++i)
            for (const Line& l : points[i].lines)
                if (!(covered = held.rows.contains(l.key)))
                    break;
        if (covered)
            master = std::move(held.rows);
    }
    if (master.isEmpty()) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1grade, m1idno, m1tinno from qvmaster where m1comp = ?"), {c.c2comp});
        while (q.next())
            master.insert(reportshared::numberKey(q.value(0)), {trimmed(q.value(1)), trimmed(q.value(2)), trimmed(q.value(3))});
    }
    QHash<QString, Figures> figures;
    if (kind_ == PayeKind::Usd) {
        // The local PAYE and salary of a 2024 range once the company pays with ZiG: the ZWL
        // periods' restated in ZWG beside the ZWG periods', as the single-currency range sums
        // them (the US$ columns as stored).
        const std::vector<int> zwl = c.viewyear == 2024 && zigPaid2024() ? zwlPeriods2024(c.fromperiod, c.toperiod) : std::vector<int>{};
        // Builds the sum for a local column. With an empty list of ZWL periods, zwgTerm is told
        // that there is nothing to restate.
        const auto local = [&](const char* column) { return QStringLiteral("sum(") + zwgTerm(QLatin1String(column), zwl) + QLatin1Char(')'); };
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, sum(t1nstallpaye), %1, sum(t1nstportion), %2, "
                                                        "sum(t1nstsalary) from qvtran where t1comp = ? and t1year = ? and t1period >= ? and "
                                                        "t1period <= ? group by t1number ")
                                                 .arg(local("t1rtpaye"), local("t1rtsalary"))
                                             + kByScan,
                                         {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
        while (q.next()) {
            Figures& f = figures[reportshared::numberKey(q.value(0))];
            f.paye = q.value(1).toDouble();
            f.rtpaye = q.value(2).toDouble();
            f.portion = q.value(3).toDouble();
            f.salary = q.value(4).toDouble();
            f.usdsalary = q.value(5).toDouble();
        }
    } else if (kind_ == PayeKind::Ytd) {
        // Each period in the report's currency, as its reconciliation restates it: a period paid
        // in ZWG only converted at its own rate for a US$ report, one paid in US$ only for a ZWG
        // report; its adjustment the one of its currency (US$ unless paid in ZWG only).
        const bool usdReport = request().currencychoice == Y;
        // A 2024 range once the company pays with ZiG, for a ZWG report: the ZWL periods' local
        // figures restated in ZWG beside the ZWG periods', summed here (the sums read as the run
        // started hold them as stored). A US$ report converts them at their own rate below.
        const std::vector<int> zwl =
            !usdReport && c.viewyear == 2024 && zigPaid2024() ? zwlPeriods2024(c.fromperiod, c.toperiod) : std::vector<int>{};
        // Otherwise the sums read as the run started, on a connection of their own, when read for
        // this very company, year and range; else read here.
        std::optional<PayeRangeSumsByEmployee> sums;
        // Sums read beforehand hold the figures as stored, so they are not taken when ZWL periods
        // have to be restated. If they are not there, or not for this range, the optional is empty
        // and the same reading is done here.
        if (zwl.empty())
            sums = takepayerangesums(c.c2comp, c.viewyear, c.fromperiod, c.toperiod);
        if (!sums)
            sums = readpayerangesums([](const QString& sql, const QVariantList& binds) { return dm().ibquorin.exec(sql, binds); }, {}, c.c2comp,
                                     c.viewyear, c.fromperiod, c.toperiod, zwl);
        // One rate per period, because the conversion is made period by period before adding. A
        // period without a row in qvcodates is taken at the rate 1.
        QHash<int, long double> rates;
        {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3period, c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period >= ? "
                                                            "and c3period <= ?"),
                                             {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
            while (q.next())
                rates.insert(q.value(0).toInt(), q.value(1).toDouble());
        }
        figures.reserve(sums->size());
        for (auto s = sums->cbegin(); s != sums->cend(); ++s) {
            Figures& f = figures[s.key()];
            for (const PayePeriodSums& p : s->periods) {
                const QString mode = modeOfPeriod(p.period);
                const long double rate = rates.value(p.period, 1);
                // Converts for opposite single currencies alone: a ZWG period in a US$ report by
                // b05frate, a US$ period in a ZWG report by b04nstamt. A range can mix such
                // periods with others, so the choice is made anew for each period.
                auto restated = [&](long double v) {
                    if (usdReport && mode == N)
                        return b05frate(v, rate);
                    if (!usdReport && mode == QLatin1String("A"))
                        return b04nstamt(v, rate);
                    return v;
                };
                f.paye += restated(p.paye);
                f.aids += restated(p.aids);
                f.salary += restated(p.netsal);
                f.adjust += restated(mode != N ? p.usdadjust : p.zwgadjust);
            }
        }
    } else {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye, m3aids, m3netsal, m3gross, m3ben, m3nontax from qvmtd where m3comp = ?"),
                                         {c.c2comp});
        while (q.next()) {
            Figures& f = figures[reportshared::numberKey(q.value(0))];
            f.paye = q.value(1).toDouble();
            f.aids = q.value(2).toDouble();
            f.salary = q.value(3).toDouble();
            // Benefits count towards the gross and non-taxable pay is taken off: a gross of 1000
            // with benefits of 50 and 30 non-taxable is listed as 1020. The statement has no
            // period condition, since the table holds the month to date.
            f.gross = q.value(4).toDouble() + q.value(5).toDouble() - q.value(6).toDouble();
        }
    }
    auto rows = std::make_unique<rep::MemoryRows>(kPayeFields);
    for (const Point& point : points) {
        for (const Line& l : point.lines) {
            // Employees missing from either lookup get empty texts or zeros rather than being
            // dropped.
            const auto m = master.value(l.key);
            const Figures f = figures.value(l.key);
            // The values are matched to kPayeFields by position, so a field added there needs its
            // value at the same place here. The amounts become double only now, after the adding
            // is done.
            rows->append({point.code, point.desc, point.bpno, l.number, l.name, l.first, m[0], m[1], m[2], double(f.adjust), double(f.paye),
                          double(f.paye + f.adjust), double(f.aids), double(f.paye - f.aids), double(f.salary), double(f.gross),
                          double(f.rtpaye), double(f.portion), double(f.usdsalary)});
        }
    }
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    // The layouts get a plain pointer to rows owned by cursors_. The form must therefore live
    // until the output is finished, and calling open again replaces the rows for all its layouts.
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3})
        if (l)
            l->rows = cursors_.back().get();
}

int PayeForm::rowCount() const
{
    // Gives 0 before open. The cast holds because open puts nothing but MemoryRows into cursors_.
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

PayeForms& payeforms() { return currentSession().kept<PayeForms>(); }

PayeMasterFields& payemasterfields() { return currentSession().kept<PayeMasterFields>(); }

namespace {

// The captions both layouts share: title, staff line, the ZIMRA client number or the pay points'
// BP numbers.
void commonCaptions(PayeForm& form, const QString& title)
{
    const Context& c = ctx();
    const ReportVars& r = repvars();
    rep::Layout& l = *form.QuickRep1;
    l.element(QStringLiteral("qrlhead")).caption = title;
    l.element(QStringLiteral("qrlallstaff")).caption =
        r.printstaffnopaye == N ? QStringLiteral("Only Printed Staff paying PAYE") : QStringLiteral("Includes Employees with Zero PAYE");
    // The page names the tax numbers one way or the other: with the flag on, each pay point shows
    // its BP number and the client number line is emptied; otherwise one client number stands in
    // the page header.
    const bool perPoint = c.p7flag84 == Y;
    l.show(QStringLiteral("qrdp1bpno"), perPoint);
    l.element(QStringLiteral("qrlzimra")).caption = perPoint ? QString() : QStringLiteral("ZIMRA Client No ") + c.c2zimraclientno.trimmed();
}

bool output(PayeForm& form, const rep::LayoutPtr& sheet)
{
    // Print mode E takes the given sheet and ignores the printed layout; other modes print
    // QuickRep1 grouped by pay point. The selection comes before n114pdatehds, whose result the
    // prep functions return as their own.
    if (ctx().printmode == QLatin1String("E"))
        form.selectSpreadsheet(sheet);
    else
        form.selectPrinted(form.QuickRep1, QStringLiteral("dtbppt"));
    return n114pdatehds();
}

} // namespace

bool prepcurrentpaye()
{
    const Context& c = ctx();
    // The form must already be in the session; choosepaye puts it there just before the call. The
    // same holds for the other two prep functions.
    PayeForm& form = *payeforms().form;
    commonCaptions(form, c.callmode == QLatin1String("P") ? kYtdPayeTitle : kCurrentPayeTitle);
    form.open();
    return output(form, repvars().ppttotals == N ? form.QuickRep2 : form.QuickRep3);
}

bool prepytdpaye()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    PayeForm& form = *payeforms().form;
    commonCaptions(form, kYtdPayeTitle);
    rep::Layout& l = *form.QuickRep1;
    // Replaces the text commonCaptions has just set, so it has to stay after that call.
    l.element(QStringLiteral("qrlallstaff")).caption = QStringLiteral("Includes Employees with Zero PAYE");
    r.amountmask = kMoney10;
    const bool onePeriod = c.fromperiod == c.toperiod;
    const QStringList reconciliation{QStringLiteral("qrlgrosscap"),  QStringLiteral("qrlgross"),      QStringLiteral("qrltotalpayecap"),
                                     QStringLiteral("qrltotalpaye"), QStringLiteral("qrlallaidscap"), QStringLiteral("qrlallaids"),
                                     QStringLiteral("qrlgrosspayecap"), QStringLiteral("qrlgrosspaye"), QStringLiteral("qrlnumstaff")};
    // The whole block is switched on or off first, which also undoes a former state. For a single
    // period the four levy elements are then set again by the company's switch, so this loop must
    // come before them.
    for (const QString& e : reconciliation)
        l.show(e, onePeriod);
    if (onePeriod) {
        const long double rate = dm().ibquorin
                                     .scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                             {c.c2comp, c.viewyear, c.toperiod})
                                     .toDouble();
        // The rate is the one of the period shown, as in open, so that the company figures and the
        // listed lines are restated alike. When no company row exists the captions show zero
        // amounts.
        const PayeReconciliation rec = payeReconciliation(c.viewyear, c.toperiod, request().currencychoice, modeOfPeriod(c.toperiod), rate);
        l.element(QStringLiteral("qrlgross")).caption = rep::displayText(double(rec.gross), kMoney10);
        l.element(QStringLiteral("qrltotalpaye")).caption = rep::displayText(double(rec.paye), kMoney10);
        l.element(QStringLiteral("qrlallaids")).caption = rep::displayText(double(rec.aids), kMoney10);
        l.element(QStringLiteral("qrlgrosspaye")).caption = rep::displayText(double(rec.payeexcl), kMoney10);
        l.element(QStringLiteral("qrlnumstaff")).caption =
            QStringLiteral("Number of Staff      ") + QString::number(r.printstaffnopaye != N ? rec.staff : rec.payers);
        l.show(QStringLiteral("qrlallaidscap"), onePeriod && c.c2sepaids == Y);
        l.show(QStringLiteral("qrlallaids"), onePeriod && c.c2sepaids == Y);
        l.show(QStringLiteral("qrlgrosspayecap"), onePeriod && c.c2sepaids == Y);
        l.show(QStringLiteral("qrlgrosspaye"), onePeriod && c.c2sepaids == Y);
    }
    form.open();
    return output(form, form.QuickRep2);
}

bool prepytdusdpaye()
{
    const Context& c = ctx();
    PayeForm& form = *payeforms().form;
    commonCaptions(form, kYtdUsdPayeTitle);
    // For information on the page only; the US$ listing takes its amounts as summed and open does
    // not convert them with this rate.
    form.QuickRep1->element(QStringLiteral("qrlnrate")).caption =
        QStringLiteral("US$ Rate ") + rep::displayText(c.c3crossrate, QStringLiteral("##,###,###,##0.####"));
    form.open();
    return output(form, form.QuickRep2);
}

bool choosepaye()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRunBoxes& boxes = commonrun().boxes;
    // A box with a text other than "Yes" counts as no. These four values are read by the form's
    // constructor and the prep functions, so they are set before either runs.
    r.printsalary = boxes.boxes.cmbsalary == QLatin1String("Yes") ? Y : N;
    r.printstaffnopaye = boxes.boxes.cmball == QLatin1String("Yes") ? Y : N;
    r.ppttotals = boxes.cmbppt == QLatin1String("Yes") ? Y : N;
    r.newpageflag = boxes.cmbnewpage == QLatin1String("Yes") ? Y : N;
    prepcurrentcurrency();
    const bool ytd = c.callmode != QLatin1String("C");
    PayeForms& forms = payeforms();
    // With combined currencies the current period goes to the two-currency listing, and so does a
    // range when bothpaye is Y. No PayeForm is made on this way.
    if (r.combinedcurr == Y && (!ytd || forms.bothpaye == Y))
        return prepytdpayeboth();
    // Combined currencies at this point mean a range without the two-currency listing, so the US$
    // kind is right. Call mode C is the current period and the other modes are ranges.
    const PayeKind kind = r.combinedcurr == Y ? PayeKind::Usd : ytd ? PayeKind::Ytd : PayeKind::Current;
    forms.form = std::make_unique<PayeForm>(kind);
    const bool out = kind == PayeKind::Usd ? prepytdusdpaye() : ytd ? prepytdpaye() : prepcurrentpaye();
    // The result is held in `out` so that the form, with its layouts and rows, can be released
    // after the output and before the return.
    forms.form.reset();
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
} // namespace

// Reports 1 and 11: gross, PAYE, AIDS levy and the salaries of a period with PAYE (or of every
// period with "Print Staff with No PAYE").
void payerule()
{
    // Either PAYE alone is enough, and a negative one counts because the test is for not zero.
    // With a local PAYE of 0 and a US$ PAYE of 5 the amounts are added and select is called; with
    // both at 0 the call leaves the row untouched unless allflag is Y. The amounts are added to
    // what the row already holds, so several periods build up one total.
    if (amt(Amt::paye) != 0 || amt(Amt::nstpaye) != 0 || commonrun().allflag == Y) {
        row(1) += amt(Amt::gross);
        row(2) += amt(Amt::paye);
        row(3) += amt(Amt::aids);
        row(4) += amt(Amt::nstpaye);
        row(5) += amt(Amt::netsal);
        row(6) += amt(Amt::nstsal);
        select();
    }
}

} // namespace qv
