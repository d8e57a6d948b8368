/*
 * Prints one allowance or deduction code by pay point, as a paged report or as a spreadsheet. A
 * print function creates the form in the session, the form builds both layouts from the Context,
 * and preponecode() then writes the captions, hides or shows the quantity, loads the rows, picks a
 * layout and sends it out before dropping the form. The caller must have set reportno (5 means
 * allowance, other values deduction), callmode ("C" means current), printmode and the code
 * beforehand, since they steer every step.
 */
#include "reports/onecodelayouts.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/reportheads.h"
#include "reports/reportshared.h"
#include "reports/workrowframe.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::kMoney;
using reportshared::kSheetMoney;
using reportshared::kCount;

// The order is a contract: open() appends its values in this order, and the sheet layout takes the
// first five by index for its text columns.
const QStringList kOneCodeFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"),
                          QStringLiteral("name"),  QStringLiteral("first"),   QStringLiteral("qty"),
                          QStringLiteral("amount")};

// Builds the paged layout with a group per pay point. Bands and elements are found again by name,
// so renaming one here means changing preponecode() as well.
rep::LayoutPtr oneCodePrintedLayout(const QString& title)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = title;
    // Room for all bands is reserved first because the references h, ch, gh, d, gf and s stay in
    // use while later bands are added; a reallocation would leave them dangling. Six bands are
    // added, so two more would still fit.
    l->bands.reserve(8);
    // The printable width. Right-hand header items start at width - 160 and are 160 wide, so they
    // end exactly at the right margin.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Date and time are taken when the layout is built, not when a page is printed.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 170)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 175, 0, title, 200)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 0, QStringLiteral("Version"), 160)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 170)).bold();
    // Empty until preponecode() writes the code, its name and, for a current allowance, the
    // currency. The qrlusd label below is filled there too.
    h.add(Element::label(QStringLiteral("qrlcode"), 175, 14, QString(), 200));
    h.add(Element::label(QStringLiteral("qrldate"), width - 160, 14, QStringLiteral("Pay Date"), 160)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 170));
    h.add(Element::label(QStringLiteral("qrlusd"), 175, 28, QString(), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 160, 28, QStringLiteral("Pay Updates"), 160)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 170));
    // Made as a label for its position and text, then switched to the page number kind before it
    // is added.
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 160, 42, QStringLiteral("Page Number "), 160);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // A new group starts when ppt changes. This works because open() delivers the rows pay point
    // by pay point; unsorted rows would split a pay point into several groups.
    gh.groupField = QStringLiteral("ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 90, 2, QStringLiteral("pptdesc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 18);
    // Ties the footer to its header by band name, the same name preponecode() hands to
    // selectPrinted().
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees"), 50));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 50, 2, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 120, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees"), 50));
    s.add(Element::count(QStringLiteral("qrcempcount"), 50, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 120, 2, QStringLiteral("Company Totals"), 100)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(30, QLatin1Char('*')) + kEndOfReport + QString(30, QLatin1Char('*')), width))
        .centre();

    // The column heads are added last, through the reference kept above. Heading, detail, pay
    // point total and company total share the same left edge and width: quantity runs from 300 to
    // 390 and amount from 410 to 510, so a column has to be moved in all four bands together.
    ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 0, QStringLiteral("Number"), 44));
    ch.add(Element::label(QStringLiteral("qrhname"), 46, 0, QStringLiteral("Name"), 120));
    ch.add(Element::label(QStringLiteral("qrhfirst"), 168, 0, QStringLiteral("First Name"), 110));
    ch.add(Element::label(QStringLiteral("qrlqty"), 300, 0, QStringLiteral("Quantity"), 90)).right();
    ch.add(Element::label(QStringLiteral("qrlamount"), 410, 0, QStringLiteral("Amount"), 100)).right();
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 44));
    d.add(Element::text(QStringLiteral("qrdname"), 46, 0, QStringLiteral("name"), 120));
    d.add(Element::text(QStringLiteral("qrdfirst"), 168, 0, QStringLiteral("first"), 110));
    d.add(Element::number(QStringLiteral("qrdqty"), 300, 0, QStringLiteral("qty"), kMoney, 90)).right();
    d.add(Element::number(QStringLiteral("qrdamount"), 410, 0, QStringLiteral("amount"), kMoney, 100)).right();
    // Both columns are summed twice, per pay point in the group footer and for the company in the
    // summary band.
    gf.add(Element::sum(QStringLiteral("qrgqty"), 300, 2, QStringLiteral("qty"), kMoney, 90)).right();
    gf.add(Element::sum(QStringLiteral("qrgamount"), 410, 2, QStringLiteral("amount"), kMoney, 100)).right();
    s.add(Element::sum(QStringLiteral("qrsqty"), 300, 2, QStringLiteral("qty"), kMoney, 90)).right();
    s.add(Element::sum(QStringLiteral("qrsamount"), 410, 2, QStringLiteral("amount"), kMoney, 100)).right();
    return l;
}

// Builds the flat spreadsheet form: no group bands, so each row carries its own pay point and
// description, and totals appear only at the end.
rep::LayoutPtr oneCodeSheetLayout(const QString& title)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = title;
    // Exactly the four bands added below, whose references are kept as in the printed layout. A
    // fifth band needs a larger number here.
    l->bands.reserve(4);
    const double w = 50;
    // Cells are all 50 wide and start at multiples of 50, so column 5 starts at 250 in every band
    // and title, heads, rows and totals line up.
    auto x = [w](int column) { return double(column) * w; };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Quorin"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, title, w));
    t.add(Element::label(QStringLiteral("qrecode"), x(5), 0, QString(), w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(6), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(7), 0, now, w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(8), 0, time, w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    const char* const heads[] = {"Pay Point", "Desc", "Number", "Name", "First Name"};
    // heads[i] and kOneCodeFields[i] describe the same column, so a change to one list must be
    // matched in the other.
    for (int i = 0; i < 5; ++i) {
        hb.add(Element::label(QStringLiteral("qreh%1").arg(i), x(i), 0, QString::fromLatin1(heads[i]), w));
        d.add(Element::text(QStringLiteral("qred%1").arg(i), x(i), 0, kOneCodeFields[i], w));
    }
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    // Dashes fill columns 3 and 4, so the totals row has a cell under each text column before the
    // sums begin.
    s.add(Element::label(QStringLiteral("qredash3"), x(3), 0, QStringLiteral("-----"), w));
    s.add(Element::label(QStringLiteral("qredash4"), x(4), 0, QStringLiteral("-----"), w));
    // The amount before the quantity, so a code without quantities leaves no gap between columns.
    hb.add(Element::label(QStringLiteral("qrehamount"), x(5), 0, QStringLiteral("Amount"), w));
    d.add(Element::number(QStringLiteral("qredamount"), x(5), 0, QStringLiteral("amount"), kSheetMoney, w));
    s.add(Element::sum(QStringLiteral("qresamount"), x(5), 0, QStringLiteral("amount"), kSheetMoney, w));
    hb.add(Element::label(QStringLiteral("qrehqty"), x(6), 0, QStringLiteral("Quantity"), w));
    d.add(Element::number(QStringLiteral("qredqty"), x(6), 0, QStringLiteral("qty"), kSheetMoney, w));
    s.add(Element::sum(QStringLiteral("qresqty"), x(6), 0, QStringLiteral("qty"), kSheetMoney, w));
    return l;
}

// The defaults stand when the code has no row in its table: the caption then has no name, and an
// empty type with rate 0 keeps the quantity hidden.
struct CodeFacts {
    int code = 0;
    QString name, type, money;
    double rate = 0;
};

// Looks up the description, type, currency flag and rate of the code chosen in the Context, from
// the allowance or the deduction table according to reportno.
CodeFacts chosenCode()
{
    const Context& c = ctx();
    CodeFacts f;
    const bool allow = c.reportno == 5;
    // Example for the step below: allowance 225 in a current run is looked up as 5, while 220
    // stays 220 because the test is strict. By period, 225 stays 225, and a deduction code is
    // never reduced.
    f.code = allow ? c.allowcode : c.dedncode;
    // Over the current period the US$ twin of a code is read under the code itself (as the run does).
    if (allow && f.code > 220 && c.callmode == QLatin1String("C"))
        f.code -= 220;
    // The deduction query returns '' and 0 in place of type and rate, so both queries have the
    // same four columns and the reading below needs no second branch.
    QSqlQuery q = allow ? dm().ibquorin.exec(QStringLiteral("select a1desc, a1type, a1nstflag, a1bigrate from qvallow where a1comp = ? and a1allow = ?"),
                                             {c.c2comp, f.code})
                        : dm().ibquorin.exec(QStringLiteral("select d1desc, '', d1nstflag, 0 from qvdedn where d1comp = ? and d1dedn = ?"),
                                             {c.c2comp, f.code});
    if (q.next()) {
        f.name = q.value(0).toString().trimmed();
        f.type = q.value(1).toString().trimmed();
        f.money = q.value(2).toString().trimmed();
        f.rate = q.value(3).toDouble();
    }
    return f;
}

} // namespace

// Names the pay-master fields that open() reads. Deductions leave the second name empty, and
// open() turns an empty quantity field into 0 instead of looking it up.
OneCodeColumns oneCodeColumns(int reportno, const QString& callmode)
{
    const bool current = callmode == QLatin1String("C");
    if (reportno == 5)
        return current ? OneCodeColumns{QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2")}
                       : OneCodeColumns{QStringLiteral("p5amt1"), QStringLiteral("p5amt2")};
    return {QStringLiteral("p6btotal1"), QString()};
}

QString oneCodeTitle(int reportno, const QString& callmode)
{
    const bool current = callmode == QLatin1String("C");
    if (reportno == 5)
        return current ? QStringLiteral("Specific Current Allowance") : QStringLiteral("Specific Allowance by Period");
    return current ? QStringLiteral("Current Specific Deduction") : QStringLiteral("Specific Deduction by Period");
}

// Only allowances can show a quantity: with any rate other than zero, or with type "C" or "L" even
// at rate 0. An allowance of another type at rate 0 has the column hidden.
bool oneCodeShowsQuantity(int reportno, const QString& type, double rate)
{
    return reportno == 5 && (rate != 0 || type == QLatin1String("C") || type == QLatin1String("L"));
}

QString oneCodeQuantityMask(int code, const QString& type)
{
    return code == 7 || code == 8 || type == QLatin1String("C") || type == QLatin1String("L") ? QStringLiteral("###,###,##0.000")
                                                                                                : QStringLiteral("###,###,##0.00");
}

// The titles are fixed here from reportno and callmode, so both must be set before the form is
// created; a later change would not reach the layouts.
OneCodeForm::OneCodeForm(const QString& className) : LayoutForm(className)
{
    const Context& c = ctx();
    const QString title = oneCodeTitle(c.reportno, c.callmode);
    QuickRep1 = oneCodePrintedLayout(title);
    QuickRep2 = oneCodeSheetLayout(title);
}

// Gathers the rows in memory by walking the whole pay-master table once for each pay point of the
// company. That gives the pay point order the printed groups rely on, and leaves out employees
// whose pay point is not among the company's. The table cursors are moved and end past the last
// row.
void OneCodeForm::open(const OneCodeColumns& cols)
{
    const Context& c = ctx();
    auto rows = std::make_unique<rep::MemoryRows>(kOneCodeFields);
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        // A row is taken only when company and pay point match and p5fmedaid is "Y", so that flag
        // has to be set on the wanted rows before this runs. Without any such row the report has
        // no lines for the pay point, not even its heading data.
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code
                || pm.field(QStringLiteral("p5fmedaid")).asString().trimmed() != QLatin1String("Y"))
                continue;
            // Values follow kOneCodeFields, quantity before amount, although the sheet shows the
            // amount first; the layouts fetch them by field name.
            rows->append({code, desc, pm.field(QStringLiteral("p5number")).asString().trimmed(),
                          pm.field(QStringLiteral("p5name")).asString().trimmed(), pm.field(QStringLiteral("p5firstname")).asString().trimmed(),
                          cols.quantity.isEmpty() ? 0.0 : pm.field(cols.quantity).asFloat(), pm.field(cols.amount).asFloat()});
        }
    }
    // The form owns the rows and the two layouts only point at them. Clearing destroys the rows of
    // an earlier open(), so both pointers are set again straight away, and the form has to live
    // until output is finished.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

int OneCodeForm::rowCount() const
{
    // Zero before open(). The cast holds because open() stores a MemoryRows there.
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

OneCodeForms& onecodeforms() { return currentSession().kept<OneCodeForms>(); }

// Finishes the form waiting in the session and sends it out; returns false when there is none. The
// form is used up by the call, so another run needs a new one.
bool preponecode()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    OneCodeForms& forms = onecodeforms();
    OneCodeForm* form = forms.form.get();
    if (!form)
        return false;
    const rep::LayoutPtr& p = form->QuickRep1;
    const rep::LayoutPtr& e = form->QuickRep2;
    const CodeFacts f = chosenCode();
    const bool allow = c.reportno == 5;
    // For example "Allowance Code 5 Overtime - US$" for a current allowance named Overtime with
    // flag "Y". Deductions and runs by period get no currency. Any flag other than "Y" or "B", an
    // empty one included, gives " - ZWG".
    QString caption = (allow ? QStringLiteral("Allowance Code ") : QStringLiteral("Deduction Code ")) + QString::number(f.code)
                      + QLatin1Char(' ') + f.name;
    if (allow && c.callmode == QLatin1String("C"))
        caption += f.money == QLatin1String("Y") ? QStringLiteral(" - US$") : f.money == QLatin1String("B") ? QStringLiteral(" - Both Currencies")
                                                                                                           : QStringLiteral(" - ZWG");
    p->element(QStringLiteral("qrlcode")).caption = caption;
    e->element(QStringLiteral("qrecode")).caption = caption;
    // Called before r.convcaption is read on the next line, so the label gets the text for this
    // run.
    prepconvcaption();
    p->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    const bool qty = oneCodeShowsQuantity(c.reportno, f.type, f.rate);
    const QString mask = oneCodeQuantityMask(f.code, f.type);
    // The heading, detail and total items of the quantity are switched together in both layouts,
    // so no total is left standing without its column.
    for (const char* item : {"qrlqty", "qrdqty", "qrgqty", "qrsqty"})
        p->show(QLatin1String(item), qty);
    for (const char* item : {"qrehqty", "qredqty", "qresqty"})
        e->show(QLatin1String(item), qty);
    // Only the printed figures take the two or three decimal mask. The heading has no number, and
    // the sheet keeps the mask it was built with.
    for (const char* item : {"qrdqty", "qrgqty", "qrsqty"})
        p->element(QLatin1String(item)).mask = mask;
    r.headingmode = QStringLiteral("N");
    // The rows are loaded before a layout is selected, so the selected one already points at its
    // data.
    form->open(oneCodeColumns(c.reportno, c.callmode));
    // "E" picks the spreadsheet layout; every other mode gets the printed one, grouped on the pay
    // point header.
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(e);
    else
        form->selectPrinted(p, QStringLiteral("dtbppt"));
    // The result is kept before the form is dropped. After the reset, `form`, `p` and `e` refer to
    // destroyed objects and must not be used.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

namespace {
// Assigning the new form destroys any form left over from an earlier run, so no old rows or
// captions carry over.
bool openSpec(const char* className)
{
    onecodeforms().form = std::make_unique<OneCodeForm>(QLatin1String(className));
    return preponecode();
}
} // namespace

// These four differ only in the class name given to the form. Whether allowance or deduction,
// current or by period, is printed depends on reportno and callmode in the Context, so calling one
// without setting them does not select its report.
bool printcurrallow() { return openSpec("Tqvqjcearn"); }
bool printytdallow() { return openSpec("Tqvqjytdallow"); }
bool printcurrdedn() { return openSpec("Tqvqjcdedn"); }
bool printytddedn() { return openSpec("Tqvqjytddedn"); }

} // namespace qv
