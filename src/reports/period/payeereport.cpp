/*
 * Builds a printed and a spreadsheet layout of the payee listing and sends out the one the print
 * mode asks for. printpayee() puts a fresh PayeeForm in the session, and its constructor builds
 * both layouts. open() then reads the company's payee rows into memory and points both layouts at
 * them, so the choice between the two can be made afterwards. One column table feeds both layouts,
 * and its field names must exist in the row source's field list. The form owns the rows while the
 * layouts hold plain pointers to them, so it has to live until the output call has returned.
 */
#include "reports/period/payeereport.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::kMoney;
using reportshared::kSheetMoney;
using reportshared::kCount;

// open() appends its values by position, so the order here is binding: nine names, nine values. A
// field added in the middle must take the same place in both, or the columns after it show their
// neighbour's values.
const QStringList kPayeeFields{QStringLiteral("a9name"),  QStringLiteral("a9first"),  QStringLiteral("a9number"), QStringLiteral("empname"),
                          QStringLiteral("a9acnt"),  QStringLiteral("a9field1"), QStringLiteral("a9field2"), QStringLiteral("a9cell"),
                          QStringLiteral("a9amt1")};

// One column in both forms: head1 and head2 are the two heading lines on paper, sheetHead the
// single heading of the spreadsheet. left and width count on paper only, as the sheet places its
// columns by their order in the table; amount makes the column a number with a company total
// instead of text.
struct PayeeCol {
    const char *name, *head1, *head2, *sheetHead, *field;
    double left, width;
    bool amount;
};
// Each left edge is the previous left plus its width plus a gap of 2 (0 + 150 + 2 = 152, then 152
// + 80 + 2 = 234), so widening a column means moving those after it.
const PayeeCol kPayeeCols[] = {{"name", "Payee", "Name", "Payee Name", "a9name", 0, 150, false},
                     {"first", "Payee", "First Name", "Payee First Name", "a9first", 152, 80, false},
                     {"number", "Employee", "Number", "Number", "a9number", 234, 44, false},
                     {"empname", "Employee", "Name", "Employee Name", "empname", 280, 120, false},
                     {"acnt", "Account", "Number", "Account", "a9acnt", 402, 100, false},
                     {"id", "Payee", "ID Number", "Payee ID", "a9field1", 504, 80, false},
                     {"own", "Own", "Account", "Own Account", "a9field2", 586, 40, false},
                     {"cell", "Cell", "Number", "Cell", "a9cell", 628, 70, false},
                     {"net", "Net", "Pay", "Net Pay", "a9amt1", 700, 78, true}};

rep::LayoutPtr payeePrintedLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kPayeeTitle;
    l->page.landscape();
    // h, ch, d and s are references into this list and stay in use while later bands are added;
    // the room reserved beforehand keeps the bands from being moved under them. More than five
    // bands would need a larger figure.
    l->bands.reserve(5);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrltitle"), 250, 0, kPayeeTitle, 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    // Date and time go in as fixed text when the layout is built, so they are those of the run
    // only because printpayee() builds a new form each time.
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42,
                         QStringLiteral("Run on ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                             + QTime::currentTime().toString(QStringLiteral("hh:mm")),
                         240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Payees Printed"), 80));
    s.add(Element::count(QStringLiteral("qrcempcount"), 82, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 114, 2, QStringLiteral("Company Totals"), 110)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 30, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // Runs once the bands exist, because a column writes to several of them: two headings, a
    // detail and, for an amount, a sum. The short name must be unique, as the element names come
    // from it: net gives qrh1net, qrh2net, qrdnet and qrsnet.
    for (const PayeeCol& c : kPayeeCols) {
        const QString n = QString::fromLatin1(c.name);
        Element h1 = Element::label(QStringLiteral("qrh1") + n, c.left, 0, QString::fromLatin1(c.head1), c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + n, c.left, 12, QString::fromLatin1(c.head2), c.width);
        if (c.amount) {
            h1.alignment = h2.alignment = 1;
            d.add(Element::number(QStringLiteral("qrd") + n, c.left, 0, QString::fromLatin1(c.field), kMoney, c.width)).right();
            s.add(Element::sum(QStringLiteral("qrs") + n, c.left, 2, QString::fromLatin1(c.field), kMoney, c.width)).right();
        } else {
            d.add(Element::text(QStringLiteral("qrd") + n, c.left, 0, QString::fromLatin1(c.field), c.width));
        }
        ch.add(h1);
        ch.add(h2);
    }
    return l;
}

// Places the cells on a grid of columns 50 wide, so column 3 starts at 150. The summary's fixed
// cells take columns 0 to 2; the net pay is column 8, at 400, and its total stands clear of them.
// An amount moved into the first three places of the table would land on those cells.
rep::LayoutPtr payeeSheetLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = kPayeeTitle;
    l->bands.reserve(4);
    const double w = 50;
    auto x = [w](int column) { return double(column) * w; };
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Toskane"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, kPayeeTitle, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, QTime::currentTime().toString(QStringLiteral("hh:mm")), w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Payees Printed"), w));
    int i = 0;
    for (const PayeeCol& c : kPayeeCols) {
        const QString n = QString::fromLatin1(c.name);
        hb.add(Element::label(QStringLiteral("qreh") + n, x(i), 0, QString::fromLatin1(c.sheetHead), w));
        if (c.amount) {
            d.add(Element::number(QStringLiteral("qred") + n, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
            s.add(Element::sum(QStringLiteral("qres") + n, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
        } else {
            d.add(Element::text(QStringLiteral("qred") + n, x(i), 0, QString::fromLatin1(c.field), w));
        }
        ++i;
    }
    return l;
}

std::unique_ptr<PayeeForm>& payeeForm() { return currentSession().kept<std::unique_ptr<PayeeForm>>(); }

} // namespace

PayeeForm::PayeeForm() : LayoutForm(QStringLiteral("Tqvqdpayee"))
{
    QuickRep1 = payeePrintedLayout();
    QuickRep2 = payeeSheetLayout();
}

// The left join keeps a payee whose employee is not in the master; his employee name is then
// empty. With no payee rows the layouts still get a source, an empty one.
void PayeeForm::open()
{
    const Context& c = ctx();
    auto rows = std::make_unique<rep::MemoryRows>(kPayeeFields);
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select a.a9name, a.a9first, a.a9number, m.m1first, m.m1name, a.a9acnt, a.a9field1, a.a9field2, a.a9cell, a.a9amt1 "
                       "from qvalpha a left join qvmaster m on m.m1comp = a.a9comp and m.m1number = a.a9number where a.a9comp = ? "
                       "order by a.a9alpha, a.a9seq"),
        {c.c2comp});
    // Reads the query's current row, so it may be called only inside the loop; a null column
    // becomes an empty text.
    auto t = [&](int i) { return QVariant(q.value(i).toString().trimmed()); };
    while (q.next()) {
        // The two name columns of the query become one field, which is why the indices passed to
        // t() jump from 2 to 5. Without a first name the surname stands alone, with no leading
        // space.
        const QString first = q.value(3).toString().trimmed(), name = q.value(4).toString().trimmed();
        rows->append({t(0), t(1), t(2), first.isEmpty() ? name : first + QLatin1Char(' ') + name, t(5), t(6), t(7), t(8), q.value(9).toDouble()});
    }
    // This destroys the rows of an earlier open(), to which the layouts still point until both get
    // the new pointer below. Nothing may read the layouts in between.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// Gives 0 before open() has run. The cast relies on open() having put a MemoryRows last in the
// list.
int PayeeForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

bool printpayee()
{
    Context& c = ctx();
    payeeForm() = std::make_unique<PayeeForm>();
    PayeeForm& form = *payeeForm();
    // These captions are found by element name, so renaming the two labels in payeeSheetLayout()
    // means changing them here as well.
    form.QuickRep2->element(QStringLiteral("qreversion")).caption = c.versioncaption;
    form.QuickRep2->element(QStringLiteral("qrlcomp1")).caption = c.compheading;
    repvars().headingmode = QStringLiteral("X");
    form.open();
    if (c.printmode == QLatin1String("E"))
        form.selectSpreadsheet(form.QuickRep2);
    else
        form.selectPrinted(form.QuickRep1, QString());
    // The result is kept aside because the form, and the rows behind its layouts, may go only
    // after the output call is done. The reference form is dead after the reset.
    const bool out = n114pdatehds();
    payeeForm().reset();
    return out;
}

} // namespace qv
