/*
 * Builds the net pay listing and sends it out as a printed page or a spreadsheet. Both layouts are
 * set up as data when the form is created; open() then joins pay points, pay-master rows and three
 * lookup tables in memory and gives both layouts the same rows. prepnetpay() depends on its order:
 * captions and visible items first, then the rows, the choice of layout and the output, with the
 * form freed last. The form sits in a holder kept by the session and must be created before the
 * preparer runs. Separately, paymentrule() picks the employees for the non-transferable amounts
 * and records the reason.
 */
#include "reports/period/netpaylisting.h"
#include "reports/common/commonrun.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using reportshared::kMoney;
using reportshared::kSheetMoney;
using reportshared::kCount;

// The order here is the order in which open() appends its values, so a field added or moved must
// be added or moved in both places. Two grades are carried: p5grade from the pay-master row, which
// the spreadsheet shows, and m1grade from qvmaster, which the printed line shows.
const QStringList kNetPayFields{QStringLiteral("p5ppt"),   QStringLiteral("p1desc"),   QStringLiteral("p5number"), QStringLiteral("p5name"),
                          QStringLiteral("p5firstname"), QStringLiteral("p5grade"), QStringLiteral("d3start"), QStringLiteral("m1grade"),
                          QStringLiteral("m1job"),   QStringLiteral("m1acnt"),   QStringLiteral("m1idno"),   QStringLiteral("m1pmethod"),
                          QStringLiteral("m3net"),   QStringLiteral("m3nstnet")};

// This company's rows of a table by the stored employee number (the first column, reportshared's
// numberKey: "9" and "    9" are two employees), the others in order.
QHash<QString, QVariantList> byNumber(const QString& sql)
{
    // The SQL must select the employee number first and take the company as its one parameter. The
    // number becomes the key and is left out of the row, so the second selected column is row[0].
    // If a number occurs twice, the later record replaces the earlier one.
    QHash<QString, QVariantList> out;
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int i = 1; i < n; ++i) {
            const QVariant v = q.value(i);
            row << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        out.insert(reportshared::numberKey(q.value(0)), row);
    }
    return out;
}

QVariant at(const QVariantList& row, int i) { return i < row.size() ? row[i] : QVariant(); }

rep::LayoutPtr netPayPrintedLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kNetPayTitle;
    l->page.landscape();
    l->bands.reserve(8);   // the band references below stay valid
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrltitle"), 250, 0, kNetPayTitle, 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrltrf"), 250, 14, QStringLiteral("No Accounts"), 260));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlpmethod"), 250, 28, QString(), 260));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    struct Col {
        const char *name, *head1, *head2, *field;
        double left, width;
        bool amount;
    };
    // Positions run left to right with a gap of 2 between columns: the number covers 0 to 44 and
    // the name starts at 46. The last column ends at 689 + 85 = 774, so widening one column means
    // moving those after it.
    const Col cols[] = {{"number", "Employee", "Number", "p5number", 0, 44, false},
                        {"name", "", "Name", "p5name", 46, 110, false},
                        {"first", "", "Name", "p5firstname", 158, 80, false},
                        {"start", "", "Start Date", "d3start", 240, 52, false},
                        {"grade", "", "Grade", "m1grade", 294, 36, false},
                        {"job", "", "Job Title", "m1job", 332, 96, false},
                        {"acnt", "Bank Acnt ", "Number", "m1acnt", 430, 84, false},
                        {"idno", "", "ID Number", "m1idno", 516, 84, false},
                        {"net", "", "Net Pay", "m3net", 602, 85, true},
                        {"nstnet", "", "Net US$", "m3nstnet", 689, 85, true}};
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // A group needs its rows next to each other; open() sees to that by finishing one pay point
    // before it goes on to the next.
    gh.groupField = QStringLiteral("p5ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc"), 90, 2, QStringLiteral("p1desc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 30);
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 82, 2, 40)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 330, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    s.add(Element::count(QStringLiteral("qrcempcount"), 82, 2, 40)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 330, 2, QStringLiteral("Company Totals"), 100)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 30, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // Amount columns go to four bands, with the sums of the footer and the summary right under the
    // figures; text columns go to the heading and the detail line.
    for (const Col& c : cols) {
        const QString name = QString::fromLatin1(c.name);
        Element h1 = Element::label(QStringLiteral("qrh1") + name, c.left, 0, QString::fromLatin1(c.head1), c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + name, c.left, 12, QString::fromLatin1(c.head2), c.width);
        if (c.amount) {
            h1.alignment = h2.alignment = 1;
            d.add(Element::number(QStringLiteral("qrd") + name, c.left, 0, QString::fromLatin1(c.field), kMoney, c.width)).right();
            gf.add(Element::sum(QStringLiteral("qrg") + name, c.left, 2, QString::fromLatin1(c.field), kMoney, c.width)).right();
            s.add(Element::sum(QStringLiteral("qrs") + name, c.left, 2, QString::fromLatin1(c.field), kMoney, c.width)).right();
        } else {
            d.add(Element::text(QStringLiteral("qrd") + name, c.left, 0, QString::fromLatin1(c.field), c.width));
        }
        ch.add(h1);
        ch.add(h2);
    }
    // The US$ items under the names the preparer switches.
    l->element(QStringLiteral("qrh2nstnet")).name = QStringLiteral("qrlnestnetl");
    // Of the two heading lines just the second was renamed above: the first, qrh1nstnet, has no
    // text, so it can stay in place when the column is hidden.
    l->element(QStringLiteral("qrdnstnet")).name = QStringLiteral("qrlnestnetd");
    l->element(QStringLiteral("qrgnstnet")).name = QStringLiteral("qrlnestnetp");
    l->element(QStringLiteral("qrsnstnet")).name = QStringLiteral("qrlnestnetc");
    l->element(QStringLiteral("qrh2idno")).name = QStringLiteral("qrlidno");
    return l;
}

// The spreadsheet layout gives every item a cell 50 wide, so an item's left edge stands for its
// column: x(3) is 150, the fourth column. There are no pay point groups here; the pay point's code
// and description are repeated on the employee's line instead.
rep::LayoutPtr netPaySheetLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep4"));
    l->title = kNetPayTitle;
    // Exactly four bands are added, so another one needs a larger reserve to keep t, hb, d and s
    // valid.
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
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, kNetPayTitle, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, now, w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, time, w));
    t.add(Element::label(QStringLiteral("qrepmethod"), x(8), 0, QString(), w));
    struct Col {
        const char *name, *head, *field;
        bool amount;
    };
    const Col cols[] = {{"ppt", "Pay Point", "p5ppt", false},       {"desc", "Desc", "p1desc", false},
                        {"number", "Number", "p5number", false},    {"name", "Name", "p5name", false},
                        {"first", "First Name", "p5firstname", false}, {"grade", "Grade", "p5grade", false},
                        {"idno", "ID Number", "m1idno", false},     {"job", "Job Title", "m1job", false},
                        {"net", "Net Pay", "m3net", true},          {"nstnet", "Net US$ Pay", "m3nstnet", true},
                        {"paymethod", "Pay Method", "m1pmethod", false}, {"acnt", "Bank Acnt Number", "m1acnt", false}};
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    // Fills columns 3 to 7 of the totals line, between the three cells above and the net pay sum
    // in column 8. A column inserted before net pay changes this range.
    for (int i = 3; i <= 7; ++i)
        s.add(Element::label(QStringLiteral("qredash%1").arg(i), x(i), 0, QStringLiteral("-----"), w));
    int i = 0;
    for (const Col& c : cols) {
        const QString name = QString::fromLatin1(c.name);
        hb.add(Element::label(QStringLiteral("qreh") + name, x(i), 0, QString::fromLatin1(c.head), w));
        if (c.amount) {
            d.add(Element::number(QStringLiteral("qred") + name, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
            s.add(Element::sum(QStringLiteral("qres") + name, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
        } else {
            d.add(Element::text(QStringLiteral("qred") + name, x(i), 0, QString::fromLatin1(c.field), w));
        }
        ++i;
    }
    // prepnetpay() switches the US$ and pay method columns by these names, so a change has to be
    // made there as well. The pay method has no total and therefore needs two names instead of
    // three.
    l->element(QStringLiteral("qrehnstnet")).name = QStringLiteral("qrlnstnet");
    l->element(QStringLiteral("qrednstnet")).name = QStringLiteral("qrdnstnet");
    l->element(QStringLiteral("qresnstnet")).name = QStringLiteral("qrcnstnet");
    l->element(QStringLiteral("qrehpaymethod")).name = QStringLiteral("qrlpaymethod");
    l->element(QStringLiteral("qredpaymethod")).name = QStringLiteral("qrdpaymethod");
    return l;
}

} // namespace

Tqvqknet::Tqvqknet() : LayoutForm(QStringLiteral("Tqvqknet"))
{
    QuickRep1 = netPayPrintedLayout();
    QuickRep4 = netPaySheetLayout();
}

// Reads the three lookup tables once for the company, then walks the pay points and, for each, the
// whole pay-master view. Rows keep the order of those two tables, and a pay-master row whose pay
// point is not in the list is left out.
void Tqvqknet::open()
{
    const Context& c = ctx();
    const QHash<QString, QVariantList> master =
        byNumber(QStringLiteral("select m1number, m1grade, m1job, m1acnt, m1idno, m1pmethod from qvmaster where m1comp = ?"));
    const QHash<QString, QVariantList> mtd = byNumber(QStringLiteral("select m3number, m3net, m3nstnet from qvmtd where m3comp = ?"));
    const QHash<QString, QVariantList> dates = byNumber(QStringLiteral("select d3number, d3start from qvdates where d3comp = ?"));
    // The run's filters stand on both tables: its pay points and, under each, the pay-master rows
    // of the view linked to the pay point.
    auto rows = std::make_unique<rep::MemoryRows>(kNetPayFields);
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        // first() rewinds the view for each pay point; without it the second pay point would start
        // at the end and find no employees.
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code)
                continue;
            const QString number = pm.field(QStringLiteral("p5number")).asString().trimmed();
            // The key is taken from the field as stored, not from the trimmed number, because the
            // leading blanks tell two employees apart.
            const QString key = reportshared::numberKey(pm.field(QStringLiteral("p5number")).value());
            const QVariantList m = master.value(key), t = mtd.value(key), dt = dates.value(key);
            rows->append({code, desc, number, pm.field(QStringLiteral("p5name")).asString().trimmed(),
                          pm.field(QStringLiteral("p5firstname")).asString().trimmed(), pm.field(QStringLiteral("p5grade")).asString().trimmed(),
                          at(dt, 0), at(m, 0), at(m, 1), at(m, 2), at(m, 3), at(m, 4), at(t, 0).toDouble(), at(t, 1).toDouble()});
        }
    }
    // cursors_ owns the rows while the layouts hold plain pointers to them. Clearing frees the
    // rows of an earlier call, so both layouts have to be pointed at the new ones before they are
    // used again.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep4->rows = cursors_.back().get();
}

int Tqvqknet::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

NetPayForms& netpayforms() { return currentSession().kept<NetPayForms>(); }

Tqvqknet& createqvqknet()
{
    NetPayForms& f = netpayforms();
    f.qvqknet = std::make_unique<Tqvqknet>();
    return *f.qvqknet;
}

bool prepnetpay()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    NetPayForms& forms = netpayforms();
    Tqvqknet* form = forms.qvqknet.get();
    if (!form)
        return false;
    // References to the form's own pointers, so they end with the form; nothing may use p or e
    // after the reset at the bottom.
    const rep::LayoutPtr& p = form->QuickRep1;
    const rep::LayoutPtr& e = form->QuickRep4;
    const bool transfers = c.netpaykind == QLatin1String("T");
    // No choice and "A" both mean that payment methods are mixed, and the spreadsheet then has its
    // pay method column. With one method chosen the heading "Paid by ..." names it instead, except
    // for kind "T", which then shows neither.
    const bool allMethods = c.p7flag83.isEmpty() || c.p7flag83 == QLatin1String("A");
    p->show(QStringLiteral("qrltrf"), transfers);
    if (transfers)
        p->element(QStringLiteral("qrltrf")).caption = QStringLiteral("Non-Transferable Amounts")
                                                       + (r.printstaffnopaye == Y ? QStringLiteral(" Including ") : QStringLiteral(" Excluding "))
                                                       + QStringLiteral("Cash Staff");
    const bool methodHead = !allMethods && !transfers;
    const QString paidBy = QStringLiteral("Paid by ") + request().pmethodcaption;
    p->show(QStringLiteral("qrlpmethod"), methodHead);
    e->show(QStringLiteral("qrepmethod"), methodHead);
    p->element(QStringLiteral("qrlpmethod")).caption = methodHead ? paidBy : QString();
    e->element(QStringLiteral("qrepmethod")).caption = methodHead ? paidBy : QString();
    for (const char* item : {"qrlpaymethod", "qrdpaymethod"})
        e->show(QString::fromLatin1(item), allMethods);
    // US$ is shown unless the mode is "N" or "A", so an empty p7flag122 shows it too.
    const bool usd = c.p7flag122 != QLatin1String("N") && c.p7flag122 != QLatin1String("A");
    for (const char* item : {"qrlnstnet", "qrdnstnet", "qrcnstnet"})
        e->show(QString::fromLatin1(item), usd);
    for (const char* item : {"qrlnestnetl", "qrlnestnetd", "qrlnestnetp", "qrlnestnetc"})
        p->show(QString::fromLatin1(item), usd);
    c.staffscope = QStringLiteral("C");
    c.callmode = QStringLiteral("C");
    r.headingmode = QStringLiteral("N");
    form->open();
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(e);
    else
        form->selectPrinted(p, QStringLiteral("dtbppt"));
    // The layouts point to rows owned by the form, so the result is kept in out and the form is
    // freed after the output.
    const bool out = n114pdatehds();
    forms.qvqknet.reset();
    return out;
}

bool printnetpay()
{
    createqvqknet();
    return prepnetpay();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::select;
using flagtext::N;
} // namespace

// Works on the employee currently in the context and stops at the first rule that fits, so at most
// one reason is recorded. An employee paid by another method than the chosen one is passed over,
// unless the choice is "A".
void paymentrule()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    if (!(c.m1pmethod == c.p7flag83 || c.p7flag83 == QLatin1String("A")))
        return;
    const long double net = c.m1net;
    // Methods "C" and "Q" end here whether or not the employee is selected, so the bank minimum
    // and the account number are not tested for them.
    if (c.m1pmethod == QLatin1String("C") || c.m1pmethod == QLatin1String("Q")) {
        if (run.boxes.boxes.cmbusd == QLatin1String("Yes")) {
            select();
            c.m1whyleft = QStringLiteral("Cash");
        }
        return;
    }
    // A minimum of 0 switches this test off. Both bounds are strict: with a minimum of 50, a net
    // of 49.99 is selected, while 50 and 0 are not. Standing before the account test, it supplies
    // the reason for an employee to whom both apply.
    if (c.p7minbank > 0 && net > 0 && net < c.p7minbank) {
        select();
        c.m1whyleft = QStringLiteral("Net < Minimum");
        return;
    }
    // A blank account number matters for kind "T" alone, and not when there is nothing to pay.
    if (c.m1acnt.trimmed().isEmpty() && c.netpaykind == QLatin1String("T") && net > 0) {
        select();
        c.m1whyleft = QStringLiteral("No Account Number");
    }
}

// The flag has to be set before printnetpay(), because prepnetpay() reads it for the word
// Including or Excluding in the heading.
bool netpayopen()
{
    // The non-transferable amounts say whether the cash staff were taken ("Include Cash Staff").
    repvars().printstaffnopaye = commonrun().boxes.boxes.cmbusd == QLatin1String("Yes") ? Y : N;
    return printnetpay();
}

} // namespace qv
