// The master-file take-on sheets.
#include "reports/masterfile/takeonsheets.h"

#include "codes/banks.h"
#include "common/context.h"
#include "common/paymethods.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/personalfields.h"
#include "reports/engine/reportheads.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>

namespace qv {

namespace {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::LayoutPtr;
using rep::MemoryRows;
using rep::RowSource;
using rep::RowValue;

const QString kTitle = QStringLiteral("Employee Masterfile Details");
constexpr double kTakeOnLine = 13;   // one line of the sheet
const QString kMoneyMask = QStringLiteral("#,###,###,##0.00");
// Two fixed and two optional decimals, where the money mask has two fixed ones, so a rate can show
// up to four.
const QString kRateMask = QStringLiteral("#,###,###,##0.00##");

// A null or missing value becomes an empty text, and the padding of stored codes is cut off, so
// the helpers below can compare and join without trimming again.
QString takeOnStr(const RowSource& r, const char* field) { return r.value(QString::fromLatin1(field)).toString().trimmed(); }

// Returns a function that reads the field when a row is printed, not now. It keeps the bare
// pointer f, so the name must outlive the layout; the callers pass string literals, which do.
RowValue takeOnField(const char* f)
{
    return [f](const RowSource& r) { return QVariant(takeOnStr(r, f)); };
}
// The comparison is exact and case-sensitive: an empty field or any other letter gives "No".
RowValue yesWhen(const char* f, const char* letter)
{
    return [f, letter](const RowSource& r) {
        return QVariant(takeOnStr(r, f) == QLatin1String(letter) ? QStringLiteral("Yes") : QStringLiteral("No"));
    };
}
// Code and name side by side ("  1 Head Office").
RowValue codeAndName(const char* code, const char* name)
{
    // With code "  1" and name "Head Office" the result is "1 Head Office". Without a code the
    // name stands alone, with no leading space.
    return [code, name](const RowSource& r) {
        const QString c = takeOnStr(r, code);
        const QString n = takeOnStr(r, name);
        return QVariant((c.isEmpty() ? QString() : c + QLatin1Char(' ')) + n);
    };
}
// A null amount counts as 0 and is formatted like any other number. The mask is copied into the
// function, so a temporary such as the one for the days per period may be passed.
RowValue takeOnMoney(const char* f, const QString& mask)
{
    return [f, mask](const RowSource& r) { return QVariant(rep::displayText(r.value(QString::fromLatin1(f)).toDouble(), mask)); };
}
// Both parts are printed whatever they hold: with no birth date and no age the text is " Age 0".
RowValue birthAndAge()
{
    return [](const RowSource& r) {
        const QString birth = takeOnStr(r, "d3birth");
        return QVariant(birth + QStringLiteral(" Age ") + QString::number(r.value(QStringLiteral("d3age")).toInt()));
    };
}
// A d3worked of 14 ends the text with "14 Yrs"; a null one counts as 0.
RowValue startAndWorked()
{
    return [](const RowSource& r) {
        return QVariant(takeOnStr(r, "d3start") + QLatin1Char(' ') + QString::number(r.value(QStringLiteral("d3worked")).toInt())
                        + QStringLiteral(" Yrs"));
    };
}

// One line of a column: a caption (its element named when a routine changes it) and a value, or
// a code followed by a label that the detail routine fills.
struct Line {
    const char* captionName;   // nullptr: a fixed caption
    const char* caption;
    // Decides the kind of line in addColumn: when it is set, codeField and valueLabel are ignored;
    // when it is left as {}, those two are used.
    RowValue value;            // or:
    // Printed in a narrow box before the label; nullptr leaves the box out and the label starts at
    // the value's left edge.
    const char* codeField = nullptr;
    // Has to be spelled as in j62extramaster, since setLabel passes over a name it cannot find and
    // the line would stay blank.
    const char* valueLabel = nullptr;   // label filled by j62extramaster
    const char* valueName = nullptr;    // name of the value element (switched with its caption)
};

// Places the lines one under the other from top, caption on the left and value 2 units to the
// right of it. Elements without a name of their own are called prefix, "c" or "v", and the line's
// position, so prefix "l" gives "lc0" and "lv0" for the first line. The columns of one band need
// different prefixes to keep these names apart.
void addColumn(Band& band, double left, double top, double captionWidth, double valueWidth, const std::vector<Line>& lines,
               const QString& prefix)
{
    double y = top;
    int n = 0;
    for (const Line& l : lines) {
        const QString capName = l.captionName ? QString::fromLatin1(l.captionName) : prefix + QStringLiteral("c") + QString::number(n);
        band.add(Element::label(capName, left, y, QString::fromLatin1(l.caption), captionWidth));
        const double vx = left + captionWidth + 2;
        const QString valName = l.valueName ? QString::fromLatin1(l.valueName) : prefix + QStringLiteral("v") + QString::number(n);
        if (l.value) {
            Element v = Element::text(valName, vx, y, QString(), valueWidth);
            v.computed(l.value);
            band.add(v);
        } else {
            // The code box is 22 wide and the label starts 24 further on, giving up the same 24 of
            // its width so that the right edge stays put: a value width of 130 leaves 106 for the
            // label.
            double x = vx;
            if (l.codeField) {
                band.add(Element::text(valName, vx, y, QString::fromLatin1(l.codeField), 22));
                x += 24;
            }
            if (l.valueLabel)
                band.add(Element::label(QString::fromLatin1(l.valueLabel), x, y, QString(), valueWidth - (x - vx)));
        }
        y += kTakeOnLine;
        // Counts named lines as well, so a generated number is the line's index in the list and
        // shifts when a line is put in above it.
        ++n;
    }
}

// The heading block: program, company, page number, pay date, title, run date and time, period,
// pay updates, version (labels with the suffix of the layout's heading labels).
double addHeading(Band& band, const QString& s, double width, const QString& fromCaption)
{
    // Taken when the form is built, so the run date and time are those of its creation and not of
    // the printing.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    // The suffix s tells the heading labels of two layouts apart: it is empty in the QuickRep2
    // layouts and "2" in QuickRep1, where the version label is therefore qrlversion2.
    band.add(Element::label(QStringLiteral("qrlprog") + s, 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    band.add(Element::label(QStringLiteral("qrlcomp") + s, 130, 0, QStringLiteral("Company"), width - 260)).bold().size(10).centre();
    // Filled field by field because it is no plain label; its right edge is the usable width, as
    // left is width - 120 and width is 120.
    Element page;
    page.name = QStringLiteral("qrlpage") + s;
    page.kind = rep::ElementKind::PageNumber;
    page.caption = QStringLiteral("Page Number ");
    page.left = width - 120;
    page.width = 120;
    page.right();
    band.add(page);
    band.add(Element::label(QStringLiteral("qrldate") + s, 0, 14, QStringLiteral("Pay Date"), 160));
    band.add(Element::label(QStringLiteral("qrltitle") + s, 170, 14, kTitle, width - 340)).bold().centre();
    band.add(Element::label(QStringLiteral("qrlrunon") + s, width - 160, 14, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160)).right();
    band.add(Element::label(QStringLiteral("qrlfrom") + s, 0, 28, fromCaption, 200));
    band.add(Element::label(QStringLiteral("qrlupdates") + s, 210, 28, QStringLiteral("Pay Updates"), width - 420)).centre();
    band.add(Element::label(QStringLiteral("qrlversion") + s, width - 200, 28, QStringLiteral("Version"), 200)).right();
    band.add(Element::line(QStringLiteral("qrlheadline") + s, 0, 44, width));
    // The height used up: the rule lies at 44 and 6 units stay free below it. Callers that place
    // elements in the same band start from this value.
    return 50;
}

void addEndLine(Band& band, double width)
{
    band.add(Element::label(QStringLiteral("qrlend"), 0, 2, takeOnEndLine(), width)).centre().size(7);
}

// The width between the margins; columns and right-aligned headings are worked out from it, so
// they follow a change of the page size.
double usableWidth(const Layout& l) { return l.page.width - l.page.leftMargin - l.page.rightMargin; }

// The one-employee sheet's three columns.
std::vector<Line> sheetLeft()
{
    // With 22 lines this is the longest of the three columns, and the constructor takes the height
    // of the sheet from it. allLeft replaces entries 8 and 9 by index, so a line put in above them
    // shifts what it overwrites.
    return {{nullptr, "Surname", takeOnField("m1name")},
            {nullptr, "First name", takeOnField("m1first")},
            {"qrlinits", "Initials", takeOnField("m1inits")},
            {"qrlnickname", "Nick Name", takeOnField("m1nickname")},
            {nullptr, "Job Title", takeOnField("m1job")},
            {nullptr, "Date of Birth", birthAndAge()},
            {nullptr, "Start Date", startAndWorked()},
            {nullptr, "End Date", takeOnField("d3end")},
            {nullptr, "Sex", [](const RowSource& r) {
                 // Just the exact letter "F" gives "Female"; any other content, an empty field
                 // included, gives "Male".
                 return QVariant(takeOnStr(r, "m1sex") == QLatin1String("F") ? QStringLiteral("Female") : QStringLiteral("Male"));
             }},
            {nullptr, "Grade", codeAndName("m1grade", "gradename")},
            {nullptr, "Pay Point", codeAndName("m1ppt", "pptname")},
            {nullptr, "Cost Centre", codeAndName("m1cost", "costname")},
            {nullptr, "Address Line 1", takeOnField("p6addr1")},
            {nullptr, "Address Line 2", takeOnField("p6addr2")},
            {nullptr, "Address Line 3", takeOnField("p6addr3")},
            {nullptr, "Next of Kin", takeOnField("p6kin")},
            {nullptr, "Next of Kin Cell", takeOnField("p6kinphone")},
            {nullptr, "Marital Status", takeOnField("p6mstat")},
            {nullptr, "Spouse's Name", takeOnField("p6spouse")},
            {nullptr, "Spouse's Cell", takeOnField("m1spousecell")},
            {nullptr, "Spouse's ID No", takeOnField("m1spouseidno")},
            {nullptr, "No of Kids", [](const RowSource& r) { return QVariant(QString::number(r.value(QStringLiteral("p6kids")).toInt())); }}};
}

std::vector<Line> sheetMiddle()
{
    // The lines with {} as value show names that are not in the employee's row; j62extramaster
    // looks them up and writes them into the labels. A label belongs to the layout and not to a
    // row, so it holds the names of one employee, the current one. The dollar bank lines also name
    // their caption and value, which lets that routine hide and show whole lines.
    return {{nullptr, "Use Minimum Wage", yesWhen("m1minwage", "Y")},
            {"qrlrate", "Rate", takeOnMoney("m1rate", kRateMask)},
            {"qrlsalary", "Salary", takeOnMoney("m1salary", kMoneyMask)},
            {nullptr, "Days per Period", takeOnMoney("m1days", QStringLiteral("#,##0.###"))},
            {nullptr, "Other Job", yesWhen("m1otherjob", "Y")},
            {nullptr, "Payment Method", {}, "m1pmethod", "qrlpaymethod"},
            {nullptr, "Bank", {}, "m1bank", "qrlbname"},
            {nullptr, "Bank Branch", {}, "m1branch", "qrlbrname"},
            {nullptr, "Branch Sort Code", {}, nullptr, "qrlsortcode"},
            {nullptr, "Bank Account No", takeOnField("m1acnt")},
            {nullptr, "US$ Payment Method", {}, "m1nstpmethod", "qrlnstpmethod"},
            {"qrlnstbank", "US$ Bank", {}, "m1nstbank", "qrlnstbname", "qrlnstbankcode"},
            {"qrlnstbranch", "US$ Bank Branch", {}, "m1nstbranch", "qrlnstbrname", "qrlnstbranchcode"},
            {"qrlnstsort", "US$ Branch Sort Code", {}, nullptr, "qrlnstsortcode"},
            {"qrlnstacnt", "US$ Bank Account No", takeOnField("m1nstacnt"), nullptr, nullptr, "qrlnstacntno"},
            {nullptr, "Employee Type", {}, nullptr, "qrletype"},
            {nullptr, "Comment", takeOnField("p6comment")}};
}

std::vector<Line> sheetRight()
{
    // The NSSA and NEC captions have names because j62extramaster puts the captions held in the
    // context in their place. The Resident and Citizenship labels are filled there too.
    return {{nullptr, "Id Number", takeOnField("m1idno")},
            {nullptr, "Tin Number", takeOnField("m1tinno")},
            {"qrlnssano", "NSSA Number", takeOnField("m1nssano")},
            {"qrlnecno", "NEC Number", takeOnField("m1necno")},
            {nullptr, "Pension Number", takeOnField("m1pensionno")},
            {nullptr, "Medical Aid Number", takeOnField("m1medaidno")},
            {nullptr, "Cell Phone", takeOnField("p6cell")},
            {nullptr, "Telephone ", takeOnField("p6phone")},
            {nullptr, "Passport Number", takeOnField("p6passport")},
            {nullptr, "Funeral Policy Number", takeOnField("p6policy")},
            {nullptr, "E-Mail Address", takeOnField("p6email")},
            {nullptr, "Resident", {}, nullptr, "qrlresident"},
            {nullptr, "Citizenship", {}, nullptr, "qrlcitizen"},
            {nullptr, "Driver's Licence No", takeOnField("p6licence")},
            {nullptr, "Driver's Licence Date", takeOnField("p6ldate")},
            {nullptr, "Driver's Licence Expiry", takeOnField("p6lexpiry")},
            {nullptr, "Pension Start Date", takeOnField("d3startpension")},
            {nullptr, "Pension Service Date", takeOnField("d3servicedate")}};
}

// The all-employees version's two columns.
std::vector<Line> allLeft()
{
    // Starts from a copy of the sheet's column, so a line added there appears in this version as
    // well.
    std::vector<Line> l = sheetLeft();
    // The stored sex letter and grade code.
    l[8] = {nullptr, "Sex", takeOnField("m1sex")};
    // Index 9 is the Grade line of sheetLeft and index 8 above is Sex; both must follow that list
    // when its order changes.
    l[9] = {nullptr, "Grade", takeOnField("m1grade")};
    // Without the names, addColumn numbers these captions like the rest, so Initials becomes
    // "alc2" in this layout.
    for (Line& x : l)
        x.captionName = nullptr;
    return l;
}

std::vector<Line> allRight()
{
    // Takes all its values from the row and has no label to be filled beforehand, because this
    // layout prints many employees and a label could hold the names of just one. That is why the
    // bank and medical aid names are part of the joined statement.
    return {{nullptr, "Payment Method", takeOnField("m1pmethod")},
            {nullptr, "Bank", codeAndName("m1bank", "bankname")},
            {nullptr, "Bank Branch", codeAndName("m1branch", "branchname")},
            {nullptr, "Bank Account No", takeOnField("m1acnt")},
            {nullptr, "Id Number", takeOnField("m1idno")},
            {nullptr, "NSSA Number", takeOnField("m1nssano")},
            {nullptr, "NEC Number", takeOnField("m1necno")},
            {nullptr, "Pension Number", takeOnField("m1pensionno")},
            {nullptr, "Medical Aid Number", [](const RowSource& r) {
                 // Number, medical aid and scheme in one text. The trim turns three empty parts
                 // into an empty value instead of two spaces.
                 return QVariant(QStringList{takeOnStr(r, "m1medaidno"), takeOnStr(r, "medaidname"), takeOnStr(r, "schemename")}.join(QLatin1Char(' ')).trimmed());
             }},
            {nullptr, "Cell Phone", takeOnField("p6cell")},
            {nullptr, "Telephone ", takeOnField("p6phone")},
            {nullptr, "Passport Number", takeOnField("p6passport")},
            {nullptr, "Funeral Policy Number", takeOnField("p6policy")},
            {nullptr, "E-Mail Address", takeOnField("p6email")},
            {nullptr, "Resident", yesWhen("p6visatype", "R")},
            {nullptr, "Citizen", [](const RowSource& r) { return QVariant(takeOnCitizen(takeOnStr(r, "p6flag1"))); }},
            {nullptr, "Driver's Licence No", takeOnField("p6licence")},
            {nullptr, "Driver's Licence Date", takeOnField("p6ldate")},
            {nullptr, "Driver's Licence Expiry", takeOnField("p6lexpiry")},
            {nullptr, "Pension Start Date", takeOnField("d3startpension")},
            {nullptr, "Pension Service Date", takeOnField("d3servicedate")},
            {nullptr, "Comment", takeOnField("p6comment")}};
}

// The joined row of one employee: QVMASTER, QVDATES, QVPERSONAL and the names of his codes.
const QString kEmployeeRow = QStringLiteral(
    "select m.*, d.*, p.*, "
    "(select first 1 g1desc from qvgrade where g1comp = m.m1comp and g1grade = m.m1grade) as gradename, "
    "(select first 1 p1desc from qvppt where p1comp = m.m1comp and p1ppt = m.m1ppt) as pptname, "
    "(select first 1 c1desc from qvcost where c1comp = m.m1comp and c1cost = m.m1cost) as costname, "
    "(select first 1 b3name from qvbnk where b3comp = m.m1comp and b3bank = m.m1bank) as bankname, "
    "(select first 1 b1name from qvbranch where b1comp = m.m1comp and b1bank = m.m1bank and b1branch = m.m1branch) as branchname, "
    "(select first 1 m4name from qvmedaid where m4comp = m.m1comp and m4medaid = m.m1medaid) as medaidname, "
    "(select first 1 m6desc from qvmscheme where m6comp = m.m1comp and m6medaid = m.m1medaid and m6scheme = m.m1mscheme) as schemename "
    "from qvmaster m "
    "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
    "left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
    "where m.m1comp = ? and m.m1number = ?");

// number is kept as stored, padding included, because it is bound as it is to the row statement;
// ppt serves the sorting in openAll.
struct Listed {
    QString ppt, number;
};

// The employees of QVMASTER under its filter (the company-totals row 99999 is no employee); the
// cursor is put back on the employee it stood on.
std::vector<Listed> listedEmployees()
{
    Context& c = ctx();
    Table& t = dm().qvmastertbl.ensureOpen();
    // Remembered before the walk, which moves the cursor that other routines read the current
    // employee from. An empty table leaves it empty, and then nothing is located afterwards.
    const QString keep = t.isEmpty() ? QString() : t.field(QStringLiteral("m1number")).asString();
    std::vector<Listed> list;
    // Goes through the table itself and not a statement of its own, so the filter set on it
    // decides which employees are printed.
    for (t.first(); !t.eof(); t.next()) {
        if (t.field(QStringLiteral("m1comp")).asString().compare(c.c2comp, Qt::CaseInsensitive) != 0)
            continue;
        const QString number = t.field(QStringLiteral("m1number")).asString();
        // Trimmed for the comparison alone; the list gets the stored form.
        if (number.trimmed() == QLatin1String("99999"))
            continue;
        list.push_back({t.field(QStringLiteral("m1ppt")).asString(), number});
    }
    if (!keep.isEmpty())
        t.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, keep}, Locate::CaseInsensitive);
    return list;
}

// Runs the joined statement once per listed employee and gathers the results in the order of the
// list, so the caller's sorting is the printing order. The left joins keep an employee who has no
// dates or personal row; those columns are then null.
std::unique_ptr<MemoryRows> employeeRows(const std::vector<Listed>& list)
{
    std::unique_ptr<MemoryRows> rows;
    for (const Listed& e : list) {
        QSqlQuery q = dm().ibquorin.exec(kEmployeeRow, {ctx().c2comp, e.number});
        // An employee whose row is no longer found is passed over without an error.
        if (!q.next())
            continue;
        const QSqlRecord rec = q.record();
        // The field names come from the first row found. Later rows fit them because the
        // statement, and with it the column order, is the same for each employee.
        if (!rows) {
            QStringList fields;
            for (int i = 0; i < rec.count(); ++i)
                fields << rec.fieldName(i).toLower();
            // The names were lowered because Firebird reports unquoted column names in capitals,
            // while the layouts ask for them in small letters.
            rows = std::make_unique<MemoryRows>(fields);
        }
        QVariantList values;
        for (int i = 0; i < rec.count(); ++i)
            values << q.value(i);
        rows->append(values);
    }
    // With nothing found the result is still a row set, with one field and no rows, so the layout
    // does not get a null pointer.
    if (!rows)
        rows = std::make_unique<MemoryRows>(QStringList{QStringLiteral("m1number")});
    return rows;
}

// The new form takes the place of the one in the slot, which is destroyed; references to the old
// form end here. The returned reference holds until the slot is reset or filled again.
template <class Form>
Form& takeOnCreateForm(std::unique_ptr<Form>& slot)
{
    slot = std::make_unique<Form>();
    return *slot;
}

// A name that the layout lacks is passed over silently, so a misspelt one shows up as an unchanged
// caption and not as an error.
void setLabel(const LayoutPtr& l, const char* name, const QString& text)
{
    if (Element* e = l->findElement(QString::fromLatin1(name)))
        e->caption = text;
}

} // namespace

QString takeOnEndLine() { return QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(62, QLatin1Char('*')); }

QString takeOnCitizen(const QString& p6flag1)
{
    // The letters are compared exactly; an empty flag or a letter outside this table ends at
    // "Other".
    static const std::pair<const char*, const char*> kCountries[] = {{"Y", "Zimbabwe"}, {"Z", "Zambia"},   {"S", "South Africa"},
                                                                     {"L", "Malawi"},   {"B", "Botswana"}, {"M", "Mozambique"}};
    for (const auto& [letter, name] : kCountries)
        if (p6flag1 == QLatin1String(letter))
            return QString::fromLatin1(name);
    return QStringLiteral("Other");
}

// ---- the forms ----

Tqvexmaster::Tqvexmaster() : LayoutForm(QStringLiteral("Tqvexmaster"))
{
    // QuickRep2: one sheet per employee row.
    QuickRep2 = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    QuickRep2->title = QStringLiteral("Masterfile Takeon Preview");
    const double w = usableWidth(*QuickRep2);
    Band& head = QuickRep2->addBand(QStringLiteral("qrbhead"), BandKind::PageHeader, 52);
    addHeading(head, QString(), w, QStringLiteral("Pay Period"));
    // The height is 0 for now and is set once the columns are in.
    Band& sheet = QuickRep2->addBand(QStringLiteral("qrbsheet"), BandKind::Detail, 0);
    sheet.add(Element::label(QStringLiteral("qrlempno"), 0, 0, QStringLiteral("Employee Number"), 80)).bold();
    sheet.add(Element::text(QStringLiteral("qrdnumber"), 82, 0, QStringLiteral("m1number"), 40)).bold();
    sheet.add(Element::text(QStringLiteral("qrdname"), 124, 0, QStringLiteral("m1name"), 200)).bold();
    // Three equal columns. In each, caption width, the gap of 2 and value width add up to the
    // column width or 2 less: the left one takes 70 + 2 + (colw - 74) = colw - 2.
    const double colw = w / 3;
    addColumn(sheet, 0, 20, 70, colw - 74, sheetLeft(), QStringLiteral("l"));
    addColumn(sheet, colw, 20, 82, colw - 86, sheetMiddle(), QStringLiteral("m"));
    addColumn(sheet, 2 * colw, 20, 90, colw - 92, sheetRight(), QStringLiteral("r"));
    // 20 above the columns, 22 lines of 13 and 10 below make 316. The left column is the measure,
    // so the middle one (17 lines) and the right one (18) must not grow beyond it without a change
    // here.
    sheet.height = 20 + kTakeOnLine * double(sheetLeft().size()) + 10;
    Band& end = QuickRep2->addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 16);
    addEndLine(end, w);

    // QuickRep1: every employee, pay point by pay point.
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    QuickRep1->title = QStringLiteral("Masterfile Takeon Preview");
    Band& ppt = QuickRep1->addBand(QStringLiteral("qrbppt"), BandKind::GroupHeader, 18);
    // Needs the rows sorted by pay point, which openAll sees to.
    ppt.groupField = QStringLiteral("m1ppt");
    ppt.forceNewPage = true;
    ppt.add(Element::text(QStringLiteral("qrdppt"), 0, 2, QStringLiteral("m1ppt"), 40)).bold();
    ppt.add(Element::text(QStringLiteral("qrdpptdesc"), 42, 2, QStringLiteral("pptname"), 250)).bold();
    Band& emp = QuickRep1->addBand(QStringLiteral("qrbemployee"), BandKind::Detail, 0);
    // The heading is part of the detail band here, so it is printed for each employee and not once
    // per page; the columns start below the height it returns.
    const double top = addHeading(emp, QStringLiteral("2"), w, QStringLiteral("Pay Period"));
    emp.add(Element::label(QStringLiteral("qrlempno2"), 0, top, QStringLiteral("Employee Number"), 80)).bold();
    emp.add(Element::text(QStringLiteral("qrdnumber2"), 82, top, QStringLiteral("m1number"), 60)).bold();
    const double half = w / 2;
    addColumn(emp, 0, top + 18, 80, half - 84, allLeft(), QStringLiteral("al"));
    addColumn(emp, half, top + 18, 100, half - 102, allRight(), QStringLiteral("ar"));
    // Takes the longer column; with 22 lines on both sides this is 50 + 18 + 286 + 10 = 364.
    emp.height = top + 18 + kTakeOnLine * double(std::max(allLeft().size(), allRight().size())) + 10;
    // The end line closes each pay point, where QuickRep2 has it once in its summary.
    Band& foot = QuickRep1->addBand(QStringLiteral("qrbpptfoot"), BandKind::GroupFooter, 16);
    foot.footerOf = QStringLiteral("qrbppt");
    addEndLine(foot, w);
}

// Fills the sheet in the table's own order. The form owns the rows through cursors_ and the layout
// merely points at them, so the form must live until the printing is done.
void Tqvexmaster::open()
{
    cursors_.clear();
    cursors_.push_back(employeeRows(listedEmployees()));
    QuickRep2->rows = cursors_.back().get();
}

// Same as open for the all-employees layout, but sorted. Both keep their rows in cursors_ and
// clear it first, so after one of them the layout filled by the other has no rows left to print.
void Tqvexmaster::openAll()
{
    std::vector<Listed> list = listedEmployees();
    // Compares the stored texts, not numbers: a padded " 9" comes before "10", while an unpadded
    // "9" would come after it.
    std::stable_sort(list.begin(), list.end(), [](const Listed& a, const Listed& b) {
        return a.ppt != b.ppt ? a.ppt < b.ppt : a.number < b.number;
    });
    cursors_.clear();
    cursors_.push_back(employeeRows(list));
    QuickRep1->rows = cursors_.back().get();
}

Tqvblankmaster::Tqvblankmaster() : LayoutForm(QStringLiteral("Tqvblankmaster"))
{
    QuickRep2 = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    QuickRep2->title = QStringLiteral("Masterfile Takeon Preview");
    QuickRep2->page.width = 612;    // Letter
    QuickRep2->page.height = 792;
    const double w = usableWidth(*QuickRep2);
    // The whole form sits in the page header, since a blank sheet has no rows to print; the height
    // is set after the columns are placed.
    Band& head = QuickRep2->addBand(QStringLiteral("qrbhead"), BandKind::PageHeader, 0);
    const double top = addHeading(head, QString(), w, QStringLiteral("Pay From"));
    using Cap = std::pair<const char*, const char*>;   // element name (or nullptr), caption
    // Named captions are those that j63extrablank changes or that carry a fixed name; the others
    // get one from their position. The columns have 18, 19 and 17 lines.
    const std::vector<std::vector<Cap>> columns{
        {{nullptr, "Surname"}, {nullptr, "First name"}, {nullptr, "Minimum Wage?"}, {nullptr, "Rate"}, {nullptr, "Salary"},
         {nullptr, "Days per Period"}, {nullptr, "Sex"}, {nullptr, "Id Number"}, {nullptr, "Job Title"},
         {nullptr, "Pay Point"}, {nullptr, "Cost Centre"}, {nullptr, "Grade"}, {nullptr, "Address Line 1"},
         {nullptr, "Address Line 2"}, {nullptr, "Address Line 3"}, {nullptr, "Address Line 4"}, {nullptr, "Post Code"},
         {nullptr, "Next of Kin"}},
        {{nullptr, "Marital Status"}, {nullptr, "Spouse's Name"}, {nullptr, "No of Kids"}, {nullptr, "Initials"},
         {nullptr, "Date of Birth"}, {nullptr, "Age"}, {nullptr, "Start Date"}, {nullptr, "Years Worked"},
         {nullptr, "End Date"}, {nullptr, "Cell Phone"}, {nullptr, "Telephone "}, {nullptr, "Payment Method"},
         {nullptr, "Bank"}, {nullptr, "Bank Branch"}, {nullptr, "Bank Account No"}, {nullptr, "Bank Acnt Type"},
         {nullptr, "Tax Indicator"}, {nullptr, "Tax Override Amt"}, {nullptr, "Comment"}},
        {{"qrlnssa", "Deduct NSSA"}, {"qrlnssano", "NSSA Number"}, {"qrlnec", "Deduct NEC"}, {"qrlnecno", "NEC Number"},
         {nullptr, "Medical Aid Number"}, {nullptr, "Deduct Pension"}, {nullptr, "Pension Number"},
         {nullptr, "Pension Start Date"}, {nullptr, "Pension Service Date"}, {nullptr, "Deduct Union"},
         {nullptr, "Passport Number"}, {nullptr, "Driver's Licence Date"}, {nullptr, "Driver's Licence No"},
         {nullptr, "Employee Type"}, {nullptr, "Other Job"}, {"qrlblind", "Blind"}, {"qrldisabled", "Disabled"}}};
    const double colw = w / 3;
    constexpr double kWriteLine = 22;   // room to write by hand
    size_t most = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        double y = top + 8;
        int n = 0;
        for (const Cap& cap : columns[c]) {
            // Column and line, both from 0, make the name: "Date of Birth" is the fifth line of
            // the second column and becomes "b1c4", its dotted line "b1d4".
            const QString name = cap.first ? QString::fromLatin1(cap.first)
                                           : QStringLiteral("b%1c%2").arg(c).arg(n);
            head.add(Element::label(name, colw * double(c), y, QString::fromLatin1(cap.second), 78));
            head.add(Element::label(QStringLiteral("b%1d%2").arg(c).arg(n), colw * double(c) + 80, y,
                                    QString(22, QLatin1Char('.')), colw - 84));
            y += kWriteLine;
            ++n;
        }
        most = std::max(most, columns[c].size());
    }
    // Follows the longest column: 50 + 8 + 22 * 19 + 6 = 482, which fits the page height of 792.
    head.height = top + 8 + kWriteLine * double(most) + 6;
    Band& end = QuickRep2->addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 16);
    addEndLine(end, w);
}

// The forms belong to the session, so two sessions never share a layout whose labels are being
// filled.
TakeOnForms& takeonforms() { return currentSession().kept<TakeOnForms>(); }
Tqvexmaster& createqvexmaster() { return takeOnCreateForm(takeonforms().qvexmaster); }
Tqvblankmaster& createqvblankmaster() { return takeOnCreateForm(takeonforms().qvblankmaster); }

// ---- set-up routines ----

void j62extramaster(Tqvexmaster& form)
{
    Context& c = ctx();
    // The labels are written into QuickRep2 alone; QuickRep1 takes its values from the rows.
    const LayoutPtr& l = form.QuickRep2;
    // What the reads below change of the current employee and the screen state comes back after.
    const QString keepMethod = c.m1pmethod, keepChanged = c.changed, keepEntry = c.entrytext;
    const int keepBank = c.m1bank, keepBranch = c.m1branch;

    // These reads leave their results in the context, from where the lines below copy them into
    // labels. A later read may overwrite an earlier result, so each description must be copied
    // before the routine that fills it is called again.
    g25personalfields();
    d103etype();
    d118resident();
    d111homecountry();
    n93pmethod();
    setLabel(l, "qrlpaymethod", c.pmethoddesc);
    f80readbank();
    // The name is taken over just when the read reports a bank, so that bankname left from an
    // earlier read is not printed.
    setLabel(l, "qrlbname", c.foundflag == QLatin1String("Y") ? c.bankname : QString());
    f90readbranch();
    setLabel(l, "qrlbrname", c.branchname);
    setLabel(l, "qrlsortcode", c.branchsortcode);
    setLabel(l, "qrlresident", c.residentyn);
    setLabel(l, "qrlcitizen", c.empcountryname);
    setLabel(l, "qrletype", c.etypename);
    setLabel(l, "qrlnssano", c.nssacaption + QStringLiteral(" Number"));
    setLabel(l, "qrlnecno", c.neccaption + QStringLiteral(" Number"));

    if (c.periodmode != QLatin1String("N")) {
        // Payments in the second currency: its bank lines only for an employee with such a bank.
        const char* nstItems[] = {"qrlnstbank", "qrlnstbankcode", "qrlnstbname", "qrlnstbranch", "qrlnstbranchcode",
                                  "qrlnstbrname", "qrlnstsort", "qrlnstsortcode", "qrlnstacnt", "qrlnstacntno"};
        // Hidden first and shown again once a bank is found, so that the cases without one need no
        // handling of their own. The US$ payment method is not in this list and stays visible.
        for (const char* item : nstItems)
            l->show(QString::fromLatin1(item), false);
        Table& m = dm().qvmastertbl;
        // The read routines work on the context fields of the main payment, so the second
        // currency's values are put there for the time of the reads. The texts of the main payment
        // are already in their labels by now.
        c.m1pmethod = m.field(QStringLiteral("m1nstpmethod")).asString();
        n93pmethod();
        setLabel(l, "qrlnstpmethod", c.pmethoddesc);
        // Cleared so that the "Y" from the main bank's read cannot pass for this one.
        c.foundflag = QStringLiteral("N");
        const int nstBank = m.field(QStringLiteral("m1nstbank")).asInteger();
        // A bank number of 0, which is also what an empty field may read as, means there is
        // nothing to look up and the lines stay hidden.
        if (nstBank != 0) {
            c.m1bank = nstBank;
            c.m1branch = m.field(QStringLiteral("m1nstbranch")).asInteger();
            f80readbank();
            if (c.foundflag == QLatin1String("Y")) {
                for (const char* item : nstItems)
                    l->show(QString::fromLatin1(item), true);
                setLabel(l, "qrlnstbname", c.bankname);
                f90readbranch();
                setLabel(l, "qrlnstbrname", c.branchname);
                setLabel(l, "qrlnstsortcode", c.branchsortcode);
            }
        }
    }
    setLabel(l, "qrlversion", c.versioncaption);
    // Put back after the last read, as the reads above depend on the changed values. The
    // descriptions, such as pmethoddesc and bankname, and foundflag keep what the last read left
    // in them.
    c.m1pmethod = keepMethod;
    c.m1bank = keepBank;
    c.m1branch = keepBranch;
    c.changed = keepChanged;
    c.entrytext = keepEntry;
}

// Selects the sheet and hands over to n114pdatehds, whose result it returns. headingmode and
// callmode keep their new values afterwards, and printmode is used as the caller left it.
bool j61setup(Tqvexmaster& form)
{
    Context& c = ctx();
    repvars().headingmode = QStringLiteral("X");
    c.callmode = QStringLiteral("C");
    // The empty name means that no group band is handed on, as the sheet has none.
    form.selectPrinted(form.QuickRep2, QString());
    return n114pdatehds();
}

// Replaces the built-in NSSA and NEC captions with those of the context: a nssacaption of "NSSA"
// gives "NSSA Number" and "Deduct NSSA".
void j63extrablank(Tqvblankmaster& form)
{
    const Context& c = ctx();
    const LayoutPtr& l = form.QuickRep2;
    setLabel(l, "qrlnssano", c.nssacaption + QStringLiteral(" Number"));
    setLabel(l, "qrlnecno", c.neccaption + QStringLiteral(" Number"));
    setLabel(l, "qrlnssa", QStringLiteral("Deduct ") + c.nssacaption);
    setLabel(l, "qrlnec", QStringLiteral("Deduct ") + c.neccaption);
    setLabel(l, "qrlversion", c.versioncaption);
}

bool previewtakeonsheet()
{
    Tqvexmaster& form = createqvexmaster();
    // Done before open, while the table still stands on the employee whose names go into the
    // labels.
    j62extramaster(form);
    form.open();
    const bool out = j61setup(form);
    // Frees the form together with its layouts and rows. It comes after the printing, whose result
    // is kept in out, and form must not be used from here on.
    takeonforms().qvexmaster.reset();
    return out;
}

// Unlike the filled sheet it opens no rows and reads no employee. It sets printmode to "P" itself,
// and the three mode fields stay as set here after the call.
bool previewblanksheet()
{
    Context& c = ctx();
    Tqvblankmaster& form = createqvblankmaster();
    j63extrablank(form);
    repvars().headingmode = QStringLiteral("X");
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("P");
    form.selectPrinted(form.QuickRep2, QString());
    const bool out = n114pdatehds();
    takeonforms().qvblankmaster.reset();
    return out;
}

bool printalltakeonsheets()
{
    Tqvexmaster& form = createqvexmaster();
    const Context& c = ctx();
    // The version is the one label to fill here; the names looked up for a single employee are not
    // used in this layout.
    setLabel(form.QuickRep1, "qrlversion2", c.versioncaption);
    form.openAll();
    // Each pay point starts a page of its own whatever the page-change setting: the band is not
    // handed to the paging routine.
    form.selectPrinted(form.QuickRep1, QString(), QStringLiteral("2"));
    const bool out = n114pdatehds();
    // The result is already in out; the reset releases the rows of all the listed employees
    // instead of keeping them for the rest of the session.
    takeonforms().qvexmaster.reset();
    return out;
}

} // namespace qv
