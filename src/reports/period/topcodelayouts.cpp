/*
 * Prints the amounts of the run's most-used pay codes per employee, on paper or as a spreadsheet.
 * A form's constructor builds the layout, the preparer fills the captions from topcodes().list,
 * open() copies the matching pay-master rows into memory, and n114pdatehds sends the report out.
 * Place k of the code list links the parts: it picks the pay-master column through topCodeColumn,
 * the memory field through amountField and the layout elements by their numbered names. The code
 * list has to exist before an opener runs, which topCodesCheck sees to. Forms are held per session
 * and freed after output.
 */
#include "reports/period/topcodelayouts.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/common/coderecords.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

const QString kTopCodeMoney = QStringLiteral("##,###,##0.00");
using reportshared::kSheetMoney;
using reportshared::kCount;

// The shared name of place k's amount: place 3 is "c3". The row reader fills these fields and both
// layouts bind to them, so a change here reaches rows and elements together.
QString amountField(int k) { return QStringLiteral("c%1").arg(k); }

// The order is a contract with topCodeReadRows, which appends its values by position: five texts,
// the amounts, then the total. With 11 columns that makes 17 fields.
QStringList topCodeRowFields(int columns)
{
    QStringList f{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                  QStringLiteral("first")};
    for (int k = 1; k <= columns; ++k)
        f << amountField(k);
    f << QStringLiteral("total");
    return f;
}

// The marked pay-master rows of the run's pay points as the run filtered them, pay point then
// employee, with the amounts of the first `columns` places of the code list and their total.
std::unique_ptr<rep::MemoryRows> topCodeReadRows(int columns)
{
    const Context& c = ctx();
    auto rows = std::make_unique<rep::MemoryRows>(topCodeRowFields(columns));
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    // The pay-master table is scanned from the top again for each pay point of the company, so the
    // rows come out grouped by pay point whatever order the view has. The group band on "ppt"
    // depends on that. A pay point without a marked row adds nothing and so gets no heading.
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        // Trimmed because the comparison below trims p5ppt too; padding left on one side would
        // make equal codes differ.
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (pm.first(); !pm.eof(); pm.next()) {
            // A row is taken when company and pay point agree and p5fmedaid holds "Y", the mark of
            // a selected row. The company is compared as stored, without trimming.
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code
                || pm.field(QStringLiteral("p5fmedaid")).asString().trimmed() != QLatin1String("Y"))
                continue;
            QVariantList row{code, desc, pm.field(QStringLiteral("p5number")).asString().trimmed(),
                             pm.field(QStringLiteral("p5name")).asString().trimmed(),
                             pm.field(QStringLiteral("p5firstname")).asString().trimmed()};
            // The total adds the same places that go into the row, so with 11 columns an amount at
            // place 12 is not part of it. The sum runs in long double and is narrowed to double
            // when it is appended.
            long double total = 0;
            for (int k = 1; k <= columns; ++k) {
                const double v = pm.field(topCodeColumn(k)).asFloat();
                total += v;
                row << v;
            }
            row << double(total);
            rows->append(row);
        }
    }
    return rows;
}

// The listed code of place k and its name ("" past the list).
std::pair<QString, QString> codeHeading(int k)
{
    const std::vector<TopCode>& list = topcodes().list;
    // Places count from 1. Outside the list both strings are empty, and preptopten takes the empty
    // code as the sign to hide the column.
    if (k < 1 || k > int(list.size()))
        return {};
    const TopCode& t = list[size_t(k - 1)];
    const QString code = QString::number(t.code);
    QString name = t.desc;
    // A description that repeats its own code loses it: code 21 with "21 Overtime" gives
    // "Overtime". The blank is part of the test, so "210 Bonus" under code 21 would stay whole.
    if (name.startsWith(code + QLatin1Char(' ')))
        name = name.mid(code.size() + 1);
    return {code, name.trimmed()};
}

// The smaller of the limit and the list's length: with a limit of 24, a list of 7 codes gives 7
// and a list of 30 gives 24.
int listedColumns(int most) { return std::min<int>(most, int(topcodes().list.size())); }

// Builds the frame with the currency line, the quantity line and the code headings left empty.
// preptopten finds those elements by name and fills them, so a name changed here has to change
// there too.
rep::LayoutPtr topTenLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Top 10 Allowances or Deductions");
    l->page.landscape();
    // Room is reserved before the first addBand because references to the bands are kept while
    // more are added; if the list had to grow and move, they would dangle. Six bands are added,
    // within the eight reserved.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Date and time are taken when the layout is built, not when it prints, so a form kept for
    // later would show the moment it was created.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 0, l->title, 280)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrlusd"), 250, 14, QString(), 280));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlqty"), 250, 28, QString(), 280));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 90, 2, QStringLiteral("pptdesc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 18);
    // Ties the footer to the group header by the band's name, so its count and sums are those of
    // one pay point; the same items in the summary band run over the whole report.
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees"), 50));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 50, 2, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 84, 2, QStringLiteral("Pay Point Totals"), 80)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees"), 50));
    s.add(Element::count(QStringLiteral("qrcempcount"), 50, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 84, 2, QStringLiteral("Company Totals"), 80)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();

    ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 12, QStringLiteral("Number"), 40));
    ch.add(Element::label(QStringLiteral("qrhname"), 42, 12, QStringLiteral("Name"), 70));
    ch.add(Element::label(QStringLiteral("qrhfirst"), 114, 12, QStringLiteral("First Name"), 56));
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 40));
    d.add(Element::text(QStringLiteral("qrdname"), 42, 0, QStringLiteral("name"), 70));
    d.add(Element::text(QStringLiteral("qrdfirst"), 114, 0, QStringLiteral("first"), 56));
    // Columns step by 50, a width of 48 and a gap of 2: place 1 starts at 172, place 11 at 672 and
    // the total, as the twelfth, at 722.
    const double first = 172, w = 48;
    for (int k = 1; k <= kTopTenColumns + 1; ++k) {
        const double left = first + (k - 1) * (w + 2);
        const bool total = k > kTopTenColumns;
        const QString field = total ? QStringLiteral("total") : amountField(k);
        // Element names end in the place number or in "total", such as "qrd3" and "qrdtotal".
        // preptopten hides columns by number, so the total column stays visible however short the
        // list is.
        const QString n = total ? QStringLiteral("total") : QString::number(k);
        ch.add(Element::label(QStringLiteral("qrlcd") + n, left, 0, total ? QString() : QString(), w)).right();
        ch.add(Element::label(QStringLiteral("qrlhd") + n, left, 12, total ? QStringLiteral("Total") : QString(), w)).right().size(7);
        d.add(Element::number(QStringLiteral("qrd") + n, left, 0, field, kTopCodeMoney, w)).right().size(7);
        gf.add(Element::sum(QStringLiteral("qrg") + n, left, 2, field, kTopCodeMoney, w)).right().size(7);
        s.add(Element::sum(QStringLiteral("qrs") + n, left, 2, field, kTopCodeMoney, w)).right().size(7);
    }
    return l;
}

// Elements sit on a grid of 50-wide steps so that title, headings, amounts and totals line up as
// spreadsheet columns. The rows also carry the first name and the employee's total, but this
// layout binds neither.
rep::LayoutPtr topCodeSheetLayout(int columns)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Days Worked");
    // Exactly the four bands added below. A fifth would need a larger reserve, since t, hb, d and
    // s are references into the list.
    l->bands.reserve(4);
    const double w = 50;
    auto x = [w](int column) { return double(column) * w; };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Quorin"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, l->title, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, now, w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, time, w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    const char* const heads[] = {"Pay Point", "Desc", "Number", "Name"};
    const char* const fields[] = {"ppt", "pptdesc", "number", "name"};
    for (int i = 0; i < 4; ++i) {
        hb.add(Element::label(QStringLiteral("qreh%1").arg(i), x(i), 0, QString::fromLatin1(heads[i]), w));
        d.add(Element::text(QStringLiteral("qred%1").arg(i), x(i), 0, QString::fromLatin1(fields[i]), w));
    }
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    s.add(Element::label(QStringLiteral("qredash"), x(3), 0, QStringLiteral("-----"), w));
    // The codes follow Name, which stands at x(3): place 1 is at x(4), or 200. The amount elements
    // take their names from amountField, so "qredc1" stays apart from "qred1", the Desc text. The
    // headings are empty until prepstddednsexcel sets them.
    for (int k = 1; k <= columns; ++k) {
        hb.add(Element::label(QStringLiteral("qrehd%1").arg(k), x(3 + k), 0, QString(), w));
        d.add(Element::number(QStringLiteral("qred") + amountField(k), x(3 + k), 0, amountField(k), kSheetMoney, w));
        s.add(Element::sum(QStringLiteral("qres") + amountField(k), x(3 + k), 0, amountField(k), kSheetMoney, w));
    }
    return l;
}

} // namespace

QString topCodeColumn(int k)
{
    switch (k) {
    case 1: return QStringLiteral("p6btotal1");
    case 2: return QStringLiteral("p6btotal2");
    case 3: return QStringLiteral("p6total1");
    case 4: return QStringLiteral("p6total2");
    default: break;
    }
    // The first four places are used up by the totals, hence the shift: place 5 reads p5amt1 and
    // place 24 reads p5amt20. Places such as 0 or 25 fall through to the empty name.
    if (k >= 5 && k <= kTopCodeColumns)
        return QStringLiteral("p5amt%1").arg(k - 4);
    return {};
}

Tqvqjdedns::Tqvqjdedns() : LayoutForm(QStringLiteral("Tqvqjdedns")) { QuickRep1 = topTenLayout(); }

// Clearing the cursors frees the rows of an earlier call while the layout holds a bare pointer to
// them, so the pointer has to be set again after the read. The rows belong to the form, which must
// therefore outlive the output.
void Tqvqjdedns::open()
{
    cursors_.clear();
    cursors_.push_back(topCodeReadRows(kTopTenColumns));
    QuickRep1->rows = cursors_.back().get();
}

int Tqvqjdedns::rowCount() const
{
    // The cast relies on open() having put a MemoryRows into cursors_. Before open() the count is
    // 0.
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// The same count sizes the layout here and, through columns_, the rows in open(). If the two
// differed, the layout could bind to fields that the rows do not have.
Tqvqfdedns::Tqvqfdedns(int columns) : LayoutForm(QStringLiteral("Tqvqfdedns")), columns_(columns) { QuickRep1 = topCodeSheetLayout(columns); }

void Tqvqfdedns::open()
{
    cursors_.clear();
    cursors_.push_back(topCodeReadRows(columns_));
    QuickRep1->rows = cursors_.back().get();
}

int Tqvqfdedns::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// Kept by the session, so the preparers find the form their opener has just stored, and one
// session's forms do not replace another's.
TopCodeForms& topcodeforms() { return currentSession().kept<TopCodeForms>(); }

QString overtimePrintCaption(const QString& setting)
{
    return setting == QLatin1String("Y") ? QStringLiteral("Quantity printed for Overtime") : QStringLiteral("Value printed for Overtime");
}

// Scope "C" reads Current and anything else YTD; report 11 reads Allowances and any other number
// Deductions. Report 12 with "C" gives "Top 10 Current Deductions".
QString topTenTitle(int reportno, const QString& callmode)
{
    return QStringLiteral("Top 10") + (callmode == QLatin1String("C") ? QStringLiteral(" Current ") : QStringLiteral(" YTD "))
           + (reportno == 11 ? QStringLiteral("Allowances") : QStringLiteral("Deductions"));
}

QString topCodeSheetTitle(int reportno, const QString& callmode)
{
    // The test here is for "P", so any other scope gets the Current title.
    if (reportno == 11)
        return callmode == QLatin1String("P") ? QStringLiteral("Top YTD Allowances") : QStringLiteral("Top Current Allowances");
    return callmode == QLatin1String("P") ? QStringLiteral("Top YTD Sundry Deductions") : QStringLiteral("Top Current Sundry Deductions");
}

// Works on the form that printdedns stored and returns false when there is none. Captions and
// hidden columns are settled first, then the rows are read, the layout is selected and
// n114pdatehds puts it out.
bool preptopten()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    TopCodeForms& forms = topcodeforms();
    Tqvqjdedns* form = forms.qvqjdedns.get();
    if (!form)
        return false;
    // A reference to the form's own member, so it must not be used after the reset at the end.
    const rep::LayoutPtr& p = form->QuickRep1;
    p->element(QStringLiteral("qrlhead")).caption = topTenTitle(c.reportno, c.callmode);
    prepconvcaption();
    p->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    // With seven listed codes, places 8 to 11 get empty headings, and their employee, pay-point
    // and company figures are hidden.
    for (int k = 1; k <= kTopTenColumns; ++k) {
        const auto [code, name] = codeHeading(k);
        p->element(QStringLiteral("qrlcd%1").arg(k)).caption = code;
        p->element(QStringLiteral("qrlhd%1").arg(k)).caption = name;
        // A column without a code prints nothing.
        for (const char* item : {"qrd", "qrg", "qrs"})
            p->show(QLatin1String(item) + QString::number(k), !code.isEmpty());
    }
    // The quantities of the rate codes under "Print Qty when Rate".
    const bool qty = c.reportno == 11 && commonrun().salaryprint == QLatin1String("Y");
    // The line is both hidden and emptied unless this is report 11 with salaryprint "Y", so the
    // layout carries no leftover text.
    p->show(QStringLiteral("qrlqty"), qty);
    p->element(QStringLiteral("qrlqty")).caption = qty ? overtimePrintCaption(QString()) : QString();
    r.headingmode = QStringLiteral("X");
    form->open();
    form->selectPrinted(p, QStringLiteral("dtbppt"));
    // The form has to stay alive through this call because the selected layout reads its rows. The
    // result is therefore kept first and the form freed afterwards.
    const bool out = n114pdatehds();
    forms.qvqjdedns.reset();
    return out;
}

bool prepstddednsexcel()
{
    Context& c = ctx();
    TopCodeForms& forms = topcodeforms();
    Tqvqfdedns* form = forms.qvqfdedns.get();
    if (!form)
        return false;
    const rep::LayoutPtr& e = form->QuickRep1;
    e->element(QStringLiteral("qretitle")).caption = topCodeSheetTitle(c.reportno, c.callmode);
    // Counted again from the list by which exceldedns sized the layout. The list must not grow in
    // between, or the loop would ask for a heading element that was not built.
    const int columns = listedColumns(kTopCodeColumns);
    for (int k = 1; k <= columns; ++k) {
        const auto [code, name] = codeHeading(k);
        e->element(QStringLiteral("qrehd%1").arg(k)).caption = code + QLatin1Char(' ') + name;
    }
    repvars().headingmode = QStringLiteral("N");
    form->open();
    form->selectSpreadsheet(e);
    const bool out = n114pdatehds();
    forms.qvqfdedns.reset();
    return out;
}

// Storing the new form frees one left over from an earlier run; preptopten frees this one when it
// has finished.
bool printdedns()
{
    topcodeforms().qvqjdedns = std::make_unique<Tqvqjdedns>();
    return preptopten();
}

// The number of columns is fixed when the form is created, so the code list must be complete by
// now. An empty list would give a sheet without amount columns.
bool exceldedns()
{
    topcodeforms().qvqfdedns = std::make_unique<Tqvqfdedns>(listedColumns(kTopCodeColumns));
    return prepstddednsexcel();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

// The codes of the top ten: without one there is nothing to print.
bool topCodesCheck(const CommonRunBoxes&)
{
    CommonRun& run = commonrun();
    // An empty text means the codes were found. Otherwise the text stays in the run's message as
    // well as being shown, so the caller can still read it after the false result.
    run.message = buildruntopcodes();
    if (run.message.isEmpty())
        return true;
    dialogs().message(run.message);
    return false;
}

} // namespace qv
