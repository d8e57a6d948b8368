/*
 * Prints a run of bank transfers as a letter to the bank, as a listing by bank, name or pay point,
 * or as a spreadsheet. runBankListing checks the request and calls walkTransfers, which selects
 * the transfers, marks each one read as printed or not in the database and returns the rows to
 * list. The rows are copied into memory for a form, whose layout finds its columns by field name,
 * and runBankListing then fills the remaining captions by element name. The order matters: rows
 * must be sorted for the layout's groups, captions set before the output routine runs, and the
 * form kept in the session, since its layouts point into rows it owns. The marks are committed
 * before any output starts, so a failed print does not undo them.
 */
#include "payments/banklistings.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "payments/cobank.h"
#include "payments/paymenttext.h"
#include "payments/transferfiles.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportoutput.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace qv {

using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::LayoutPtr;
using rep::MemoryRows;

namespace {

using paymenttext::is;
using paymenttext::noBlanks;

// Amounts on paper have thousands separators; the spreadsheet columns use their own mask without
// them.
const QString kAmount = QStringLiteral("###,###,##0.00");

// The names the layout elements bind to. rowsOf appends its values by position, so both lists must
// change together and in the same order.
const QStringList kFields{QStringLiteral("b7number"), QStringLiteral("b7empno"),    QStringLiteral("b7fullname"),
                          QStringLiteral("b7field2"), QStringLiteral("b7field3"),   QStringLiteral("b7acnt"),
                          QStringLiteral("b7field1"), QStringLiteral("b7ppt"),      QStringLiteral("pptdesc"),
                          QStringLiteral("b7bank"),   QStringLiteral("bankname"),   QStringLiteral("b7branch"),
                          QStringLiteral("branchname"), QStringLiteral("m1job"),    QStringLiteral("m1payeename"),
                          QStringLiteral("m1masterman"), QStringLiteral("b7net"),   QStringLiteral("b7sortcode"),
                          QStringLiteral("b7longsortcode"), QStringLiteral("m1idno")};

// The chosen rows as the layouts read them.
std::unique_ptr<MemoryRows> rowsOf(const std::vector<TransferListRow>& rows)
{
    // The values follow kFields one for one. Cents become a decimal amount only here, 123456 as
    // 1234.56, after the totals have been added in whole cents. The ID number is given twice, as
    // b7field1 and as m1idno, because the layouts use both names.
    auto m = std::make_unique<MemoryRows>(kFields);
    for (const TransferListRow& r : rows)
        m->append({r.number, r.empno, r.fullname, r.first, r.surname, r.acnt, r.id, r.ppt, r.pptdesc, r.bank, r.bankname,
                   r.branch, r.branchname, r.job, r.payeename, r.masterman, double(r.cents) / 100.0, r.sortcode, r.longsortcode,
                   r.id});
    return m;
}

// Adds the element and returns it as it lies in the band, so bold, right or enabled can be
// chained. The reference should not be kept past the next addBand, which may move the bands.
Element& label(rep::Band& b, const char* name, double left, double top, const QString& caption, double width, double size = 8)
{
    return b.add(Element::label(QString::fromLatin1(name), left, top, caption, width)).size(size);
}

// As label, but the text comes from the named field of the current row; the name has to be one of
// kFields.
Element& field(rep::Band& b, const char* name, double left, double top, const char* f, double width, double size = 8)
{
    return b.add(Element::text(QString::fromLatin1(name), left, top, QString::fromLatin1(f), width)).size(size);
}

// Bound to b7net, the single amount field of these rows, with the paper mask.
Element& amount(rep::Band& b, const char* name, double left, double top, double width, double size = 8)
{
    return b.add(Element::number(QString::fromLatin1(name), left, top, QStringLiteral("b7net"), kAmount, width)).size(size);
}

// The standard page heading of a listing: company, title, the period labels the heading routine
// fills, and the company bank the run pays from.
void pageHeading(Layout& l, double width)
{
    // The layout's title is copied into a label here, so it has to be set before this call. The
    // empty bank, branch, payment date, account and "over" labels are filled in runBankListing by
    // these names.
    rep::Band& ph = l.addBand(QStringLiteral("phb"), BandKind::PageHeader, 58);
    label(ph, "qrlcomp", 0, 0, QString(), 260).bold();
    label(ph, "qrltitle", width - 270, 0, l.title, 270).bold().right();
    label(ph, "qrlprog", 0, 12, QString(), 120);
    label(ph, "qrldate", 125, 12, QString(), 180);
    label(ph, "qrlfrom", 310, 12, QString(), 200);
    label(ph, "qrlupdates", 0, 24, QString(), 120);
    label(ph, "qrlversion", width - 200, 24, QString(), 200).right();
    label(ph, "qrlcobank", 0, 36, QString(), 260);
    label(ph, "qrlcobranch", 265, 36, QString(), 260);
    label(ph, "qrlpaydate", 0, 46, QString(), 180);
    label(ph, "qrlcoacnt", 185, 46, QString(), 260);
    label(ph, "qrlover", width - 250, 46, QString(), 250).right();
}

// Adds a band, so it is called last, when no reference to an earlier band is still needed.
void pageFooter(Layout& l, double width)
{
    rep::Band& pf = l.addBand(QStringLiteral("pfb"), BandKind::PageFooter, 14);
    Element page = Element::label(QStringLiteral("qrlpage"), width - 100, 2, QStringLiteral("Page "), 100);
    // Begun as a label for its place and caption, then turned into a page number element.
    page.kind = rep::ElementKind::PageNumber;
    page.alignment = 1;
    page.font.pointSize = 8;
    pf.add(page);
}

// The totals lines: "Total", the count and its text, the sum.
void totals(rep::Band& b, const QString& prefix, const QString& countText, const QString& totalText, double amountLeft)
{
    // The prefix keeps the names apart where a layout has totals both in a group footer and in the
    // summary. The sum is 80 wide, so amountLeft must be chosen to end where the amount column
    // ends: in the letter 410 + 80 = 490, the same as 440 + 50.
    b.add(Element::label(prefix + QStringLiteral("_totallabel"), 0, 2, totalText, 60)).size(8).bold();
    b.add(Element::count(prefix + QStringLiteral("_count"), 60, 2, 40)).size(8).bold();
    b.add(Element::label(prefix + QStringLiteral("_counttext"), 105, 2, countText, 200)).size(8);
    b.add(Element::sum(prefix + QStringLiteral("_sum"), amountLeft, 2, QStringLiteral("b7net"), kAmount, 80)).size(8).bold();
}

// ---- the layout forms ----

// A form of one report over the rows of the walk.
class OneListForm : public LayoutForm {
public:
    using LayoutForm::LayoutForm;
    // The form keeps the copied rows in cursors_ and the layout holds a plain pointer to them. A
    // second call drops the old rows and points the layout at the new ones at once.
    void open(const std::vector<TransferListRow>& rows)
    {
        cursors_.clear();
        cursors_.push_back(rowsOf(rows));
        QuickRep1->rows = cursors_.back().get();
    }
};

// The transfer letter, grouped by bank with a total for each bank and one for the run. The fixed
// wording is set here, while company, bank, dates and account stay empty for runBankListing to
// fill. It expects its rows sorted by bank, which walkTransfers does for mode 2.
class Tqvbanktletter : public OneListForm {
public:
    Tqvbanktletter() : OneListForm(QStringLiteral("Tqvbanktletter"))
    {
        auto l = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
        l->title = QStringLiteral("Bank Transfer Letter");
        const double w = 539;
        // The whole opening of the letter is one title band, with its lines placed by hand; a new
        // line needs room within the 214.
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 214);
        label(t, "qrltitle", 0, 0, l->title, 260, 12).bold();
        label(t, "qrlconame", w - 260, 0, QString(), 260).bold().right();
        label(t, "qrladdr1", w - 260, 12, QString(), 260).right();
        label(t, "qrladdr2", w - 260, 24, QString(), 260).right();
        label(t, "qrladdr3", w - 260, 36, QString(), 260).right();
        label(t, "qrlrundate", 0, 16, QString(), 200);
        // An image element without a picture; loadlogo is called on this layout before it is
        // printed.
        Element logo;
        logo.name = QStringLiteral("qrilogo");
        logo.kind = rep::ElementKind::Image;
        logo.left = 200;
        logo.top = 0;
        logo.width = 70;
        logo.height = 40;
        t.add(logo);
        label(t, "qrlmanager", 0, 50, QStringLiteral("The Manager"), 200);
        label(t, "qrlbank", 0, 62, QString(), 300);
        label(t, "qrlbranch", 0, 74, QString(), 300);
        label(t, "qrldatelabel", w - 200, 62, QStringLiteral("Date"), 60);
        label(t, "qrlpaymentdate", w - 140, 62, QString(), 140).right();
        label(t, "qrlpaydatelabel", w - 200, 74, QStringLiteral("Pay Date"), 60);
        label(t, "qrlpaydate", w - 140, 74, QString(), 140).right();
        label(t, "qrlsalary", 0, 92, QStringLiteral("Salary Transfers"), 200, 10).bold();
        label(t, "qrlline1", 0, 110, QString(), w);
        label(t, "qrlline2", 0, 122, QString(), w);
        label(t, "qrlpaidby", 0, 136, QString(), 300);
        label(t, "qrlprefix", 0, 148, QString(), 300);
        label(t, "qrlnoacnt", 0, 160, QStringLiteral("Excludes those with no Account No."), 300).enabled = false;
        label(t, "qrlminnet", 0, 172, QStringLiteral("Ignores those with a Net Pay"), 300);
        label(t, "qrlpptdesc", 0, 186, QString(), 300);
        label(t, "qrlversion", w - 200, 186, QString(), 200).right();
        rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
        label(ch, "qrhbranch", 0, 0, QStringLiteral("Branch"), 40).bold();
        label(ch, "qrhbranchname", 42, 0, QStringLiteral("Branch Name"), 80).bold();
        label(ch, "qrhnumber", 124, 0, QStringLiteral("Number"), 36).bold();
        label(ch, "qrhfirst", 162, 0, QStringLiteral("First Name"), 60).bold();
        label(ch, "qrhsurname", 224, 0, QStringLiteral("Surname"), 70).bold();
        label(ch, "qrhacnt", 296, 0, QStringLiteral("Account Number"), 80).bold();
        // The caption of the ID column stays empty here because it comes from the company's
        // settings at run time.
        label(ch, "qrhid", 378, 0, QString(), 60).bold();
        label(ch, "qrhamount", 440, 0, QStringLiteral("Amount"), 50).bold().right();
        label(ch, "qrhjob", 494, 0, QStringLiteral("Job Title"), 45).bold();
        rep::Band& gh = l->addBand(QStringLiteral("ghbank"), BandKind::GroupHeader, 16);
        // The group follows the bank number, so rows of one bank must stand together or its total
        // would be split.
        gh.groupField = QStringLiteral("b7bank");
        field(gh, "qrdbank", 0, 2, "b7bank", 40).bold();
        field(gh, "qrdbankname", 42, 2, "bankname", 250).bold();
        rep::Band& dt = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
        field(dt, "qrdbranch", 0, 0, "b7branch", 40);
        field(dt, "qrdbranchname", 42, 0, "branchname", 80);
        field(dt, "qrdnumber", 124, 0, "b7empno", 36);
        field(dt, "qrdfirst", 162, 0, "b7field2", 60);
        field(dt, "qrdsurname", 224, 0, "b7field3", 70);
        field(dt, "qrdacnt", 296, 0, "b7acnt", 80);
        field(dt, "qrdid", 378, 0, "m1idno", 60);
        amount(dt, "qrdamount", 440, 0, 50);
        field(dt, "qrdjob", 494, 0, "m1job", 45);
        rep::Band& gf = l->addBand(QStringLiteral("gfbank"), BandKind::GroupFooter, 16);
        // Ties the footer to its header by band name. That name is also used by runBankListing for
        // the page break and the print selection.
        gf.footerOf = QStringLiteral("ghbank");
        totals(gf, QStringLiteral("qrgbank"), QStringLiteral("Employees Printed"), QStringLiteral("Total"), 410);
        rep::Band& sm = l->addBand(QStringLiteral("smb"), BandKind::Summary, 150);
        // The same totals as in the bank footer under another prefix, this time in the summary for
        // the whole run.
        totals(sm, QStringLiteral("qrsall"), QStringLiteral("Employees Printed"), QStringLiteral("Total"), 410);
        // The count of employees paid into another account; runBankListing fills it and shows the
        // pair only when payees are in use.
        label(sm, "qrlothers", 0, 18, QStringLiteral("Employees Paid into Other Bank Accounts"), 220);
        label(sm, "qrlotherscount", 225, 18, QString(), 60);
        for (int i = 0; i < 2; ++i) {
            const double left = i * 270;
            const char* const names[] = {"Signed", "Name", "Position", "Date"};
            for (int k = 0; k < 4; ++k) {
                sm.add(Element::label(QStringLiteral("qrlsig%1_%2").arg(i).arg(k), left, 40 + k * 18, QString::fromLatin1(names[k]), 50))
                    .size(8);
                sm.add(Element::label(QStringLiteral("qrldots%1_%2").arg(i).arg(k), left + 50, 40 + k * 18, QString(40, QLatin1Char('.')),
                                      200))
                    .size(8);
            }
        }
        label(sm, "qrlend", 0, 122, QStringLiteral("****************  End of Report  ****************"), w).centre();
        pageFooter(*l, w);
        QuickRep1 = l;
    }
};

// Two layouts under one class: by pay point on a landscape page with payee columns, or by bank on
// a portrait page. The choice also sets the form's name. Rows have to arrive in the matching
// order, by pay point for the first and by bank for the second.
class Tqvbanktlisting : public OneListForm {
public:
    // By pay point (landscape) or by bank.
    explicit Tqvbanktlisting(bool byppt) : OneListForm(byppt ? QStringLiteral("Tqvbankppt") : QStringLiteral("Tqvbanktbank"))
    {
        auto l = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
        double w = 539;
        // The page is turned first, because the width used for the heading and the footer is
        // measured from the turned page.
        if (byppt) {
            l->page.landscape();
            w = l->page.width - l->page.leftMargin - l->page.rightMargin;
            l->title = QStringLiteral("Bank Transfer Report by Pay Point");
        } else {
            l->title = QStringLiteral("Bank Transfer Report - Bank Order");
        }
        // Needs the title and the width, both settled just above.
        pageHeading(*l, w);
        // Each band is filled before the next is added (adding a band may move the others).
        if (byppt) {
            rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
            // Rows of a pay point have to stand together; walkTransfers asks for that order in
            // mode 4.
            gh.groupField = QStringLiteral("b7ppt");
            label(gh, "qrlppt", 0, 2, QStringLiteral("Pay Point"), 50).bold();
            field(gh, "qrdppt", 52, 2, "b7ppt", 30).bold();
            field(gh, "qrdpptdesc", 84, 2, "pptdesc", 250).bold();
            rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
            label(ch, "qrhnumber", 0, 0, QStringLiteral("Number"), 36).bold();
            label(ch, "qrhname", 38, 0, QStringLiteral("Name"), 130).bold();
            label(ch, "qrhbank", 170, 0, QStringLiteral("Bank"), 30).bold();
            label(ch, "qrhbankname", 202, 0, QStringLiteral("Bank Name"), 100).bold();
            label(ch, "qrhbranch", 304, 0, QStringLiteral("Branch"), 36).bold();
            label(ch, "qrhbranchname", 342, 0, QStringLiteral("Branch Name"), 100).bold();
            label(ch, "qrhacnt", 444, 0, QStringLiteral("Account Number"), 90).bold();
            label(ch, "qrhamount", 536, 0, QStringLiteral("Amount"), 70).bold().right();
            // The payee and master account columns are always built, and runBankListing hides them
            // when the company does not use payees. The bank and branch columns are handled in the
            // same way by payment method.
            label(ch, "qrhpayee", 612, 0, QStringLiteral("Payee"), 110).bold();
            label(ch, "qrhmaster", 726, 0, QStringLiteral("Master Account"), 60).bold();
            rep::Band& dt = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
            field(dt, "qrdnumber", 0, 0, "b7empno", 36);
            field(dt, "qrdname", 38, 0, "b7fullname", 130);
            field(dt, "qrdbank", 170, 0, "b7bank", 30);
            field(dt, "qrdbankname", 202, 0, "bankname", 100);
            field(dt, "qrdbranch", 304, 0, "b7branch", 36);
            field(dt, "qrdbranchname", 342, 0, "branchname", 100);
            field(dt, "qrdacnt", 444, 0, "b7acnt", 90);
            amount(dt, "qrdamount", 536, 0, 70);
            field(dt, "qrdpayee", 612, 0, "m1payeename", 110);
            field(dt, "qrdmaster", 726, 0, "m1masterman", 60);
            rep::Band& gf = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 16);
            gf.footerOf = QStringLiteral("dtbppt");
            // The amount column ends at 536 + 70 = 606, and so does this sum, at 526 + 80.
            totals(gf, QStringLiteral("qrgppt"), QStringLiteral("Employees Printed for Pay Point"), QStringLiteral("Total"), 526);
            rep::Band& sm = l->addBand(QStringLiteral("smb"), BandKind::Summary, 18);
            totals(sm, QStringLiteral("qrsall"), QStringLiteral("Employees Printed for Company"), QStringLiteral("Total"), 526);
        } else {
            rep::Band& gh = l->addBand(QStringLiteral("ghbank"), BandKind::GroupHeader, 16);
            // One group per bank number, which relies on the sort walkTransfers makes for mode 1.
            gh.groupField = QStringLiteral("b7bank");
            field(gh, "qrdbank", 0, 2, "b7bank", 40).bold();
            field(gh, "qrdbankname", 42, 2, "bankname", 250).bold();
            rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
            label(ch, "qrhbranch", 0, 0, QStringLiteral("Branch"), 40).bold();
            label(ch, "qrhbranchname", 42, 0, QStringLiteral("Branch Name"), 100).bold();
            label(ch, "qrhnumber", 144, 0, QStringLiteral("Number"), 36).bold();
            label(ch, "qrhname", 182, 0, QStringLiteral("Name"), 150).bold();
            label(ch, "qrhacnt", 334, 0, QStringLiteral("Account Number"), 110).bold();
            label(ch, "qrhamount", 456, 0, QStringLiteral("Net Salary"), 80).bold().right();
            rep::Band& dt = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
            field(dt, "qrdbranch", 0, 0, "b7branch", 40);
            field(dt, "qrdbranchname", 42, 0, "branchname", 100);
            field(dt, "qrdnumber", 144, 0, "b7empno", 36);
            field(dt, "qrdname", 182, 0, "b7fullname", 150);
            field(dt, "qrdacnt", 334, 0, "b7acnt", 110);
            amount(dt, "qrdamount", 456, 0, 80);
            rep::Band& gf = l->addBand(QStringLiteral("gfbank"), BandKind::GroupFooter, 16);
            gf.footerOf = QStringLiteral("ghbank");
            // The amount column is as wide as the sum here, so both start at 456.
            totals(gf, QStringLiteral("qrgbank"), QStringLiteral("Employees Printed"), QStringLiteral("Totals"), 456);
            rep::Band& sm = l->addBand(QStringLiteral("smb"), BandKind::Summary, 18);
            totals(sm, QStringLiteral("qrsall"), QStringLiteral("Employees Printed"), QStringLiteral("Totals"), 456);
        }
        pageFooter(*l, w);
        QuickRep1 = l;
    }
};

// The listing in name order: one line per payment, by surname, first name and number.
class Tqvbanktname : public OneListForm {
public:
    // A flat list without groups, so there is one total at the end. The order by name comes from
    // walkTransfers in mode 3; the layout itself does not sort.
    Tqvbanktname() : OneListForm(QStringLiteral("Tqvbanktname"))
    {
        auto l = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
        l->title = QStringLiteral("Bank Transfer Report - Name Order");
        const double w = 539;
        pageHeading(*l, w);
        rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
        label(ch, "qrhnumber", 0, 0, QStringLiteral("Number"), 34).bold();
        label(ch, "qrhsurname", 36, 0, QStringLiteral("Surname"), 70).bold();
        label(ch, "qrhfirst", 108, 0, QStringLiteral("First Name"), 60).bold();
        label(ch, "qrhbank", 170, 0, QStringLiteral("Bank"), 22).bold();
        label(ch, "qrhbankname", 194, 0, QStringLiteral("Bank Name"), 70).bold();
        label(ch, "qrhbranch", 266, 0, QStringLiteral("Branch"), 30).bold();
        label(ch, "qrhbranchname", 298, 0, QStringLiteral("Branch Name"), 70).bold();
        label(ch, "qrhacnt", 370, 0, QStringLiteral("Account Number"), 90).bold();
        label(ch, "qrhamount", 462, 0, QStringLiteral("Net Pay"), 76).bold().right();
        rep::Band& dt = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
        field(dt, "qrdnumber", 0, 0, "b7empno", 34);
        field(dt, "qrdsurname", 36, 0, "b7field3", 70);
        field(dt, "qrdfirst", 108, 0, "b7field2", 60);
        field(dt, "qrdbank", 170, 0, "b7bank", 22);
        field(dt, "qrdbankname", 194, 0, "bankname", 70);
        field(dt, "qrdbranch", 266, 0, "b7branch", 30);
        field(dt, "qrdbranchname", 298, 0, "branchname", 70);
        field(dt, "qrdacnt", 370, 0, "b7acnt", 90);
        amount(dt, "qrdamount", 462, 0, 76);
        rep::Band& sm = l->addBand(QStringLiteral("smb"), BandKind::Summary, 18);
        // The sum begins at 458 so that it ends at 538, as the amount column does with 462 + 76.
        totals(sm, QStringLiteral("qrsall"), QStringLiteral("Employees Printed"), QStringLiteral("Totals"), 458);
        pageFooter(*l, w);
        QuickRep1 = l;
    }
};

// The spreadsheets: "Bank Transfer Excel File", the Simple layout (QuickRep1; QuickRep2 with the
// payee columns) and the transfers of the screen (QuickRep3).
class Tqvbankexcel : public LayoutForm {
public:
    // Builds three layouts in one loop, since they share the title band and the grid. The passes
    // differ in their columns: the Simple layout, the same with two payee columns, and the fuller
    // list of the transfers.
    Tqvbankexcel() : LayoutForm(QStringLiteral("Tqvbankstd"))
    {
        for (int k = 0; k < 3; ++k) {
            auto l = std::make_shared<Layout>(QStringLiteral("QuickRep%1").arg(k + 1));
            l->title = QStringLiteral("Bank Transfer Excel File");
            rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
            t.add(Element::label(QStringLiteral("qrlcomp1"), 0, 0, QString(), 130));
            t.add(Element::label(QStringLiteral("qrltitle1"), 186, 0, l->title, 200));
            t.add(Element::label(QStringLiteral("qrlcaption"), 0, 12, QString(), 200));
            l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 12);
            l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
            // The bands are looked up at each use: adding a band may move the others.
            const auto column = [&](int i, const QString& head, const char* f, bool money = false) {
                rep::Band& ch = l->band(QStringLiteral("chb"));
                rep::Band& dt = l->band(QStringLiteral("dtb"));
                // Columns stand on a grid of 62, a width of 60 and a gap of 2, so column 5 starts
                // at 310.
                const double left = i * 62;
                ch.add(Element::label(QStringLiteral("qrh%1").arg(i), left, 0, head, 60));
                // A money column always reads b7net, whatever field name is passed, which is why
                // its callers pass an empty one. The mask leaves out the thousands separators.
                if (money)
                    dt.add(Element::number(QStringLiteral("qrd%1").arg(i), left, 0, QStringLiteral("b7net"), QStringLiteral("##0.00"), 60));
                else
                    dt.add(Element::text(QStringLiteral("qrd%1").arg(i), left, 0, QString::fromLatin1(f), 60));
            };
            // The pay date is the same for the whole run and no field of the rows, so the first
            // column is a label in the detail band. It repeats on each line with the caption
            // runBankListing gives it, and its heading is added by hand because the column helper
            // binds to fields.
            if (k < 2) {
                l->band(QStringLiteral("dtb")).add(Element::label(QStringLiteral("qrldate"), 0, 0, QString(), 60));
                l->band(QStringLiteral("chb")).add(Element::label(QStringLiteral("qrh0"), 0, 0, QStringLiteral("Pay Date"), 60));
                column(1, QStringLiteral("Branch Sort Code"), "b7longsortcode");
                column(2, QStringLiteral("Acnt No"), "b7acnt");
                column(3, QStringLiteral("First Name"), "b7field2");
                column(4, QStringLiteral("Surname"), "b7field3");
                column(5, QStringLiteral("Net Salary"), "", true);
                // The payee columns come after the amount, so the first six columns are the same
                // in both Simple layouts.
                if (k == 1) {
                    column(6, QStringLiteral("Payee"), "m1payeename");
                    column(7, QStringLiteral("Master"), "m1masterman");
                }
            } else {
                column(0, QStringLiteral("Number"), "b7empno");
                column(1, QStringLiteral("Name"), "b7fullname");
                column(2, QStringLiteral("Bank"), "b7bank");
                column(3, QStringLiteral("Bank Name"), "bankname");
                column(4, QStringLiteral("Branch"), "b7branch");
                column(5, QStringLiteral("Branch Name"), "branchname");
                column(6, QStringLiteral("Acnt No"), "b7acnt");
                column(7, QStringLiteral("ID No"), "b7field1");
                column(8, QStringLiteral("Net Salary"), "", true);
            }
            (k == 0 ? QuickRep1 : k == 1 ? QuickRep2 : QuickRep3) = l;
        }
    }
    void open(const std::vector<TransferListRow>& rows)
    {
        // One set of rows serves all three layouts, because a run prints just one of them; which
        // one is decided by runBankListing afterwards.
        cursors_.clear();
        cursors_.push_back(rowsOf(rows));
        for (const LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3}) l->rows = cursors_.back().get();
    }
};

// Holds the form of the latest listing after runBankListing has returned, since the layouts' row
// pointers are good only while their form exists. A new listing replaces it and so frees the
// previous form and its rows.
struct BankListingForms {
    std::unique_ptr<LayoutForm> form;
};
BankListingForms& bankforms() { return currentSession().kept<BankListingForms>(); }

using paymenttext::money;

} // namespace

// The column names in the order of the Simple layout's columns. Both must change together, because
// in mode 7 this line is written to a file of its own and the rows to another.
QString simpleFileHeader() { return QStringLiteral("Pay Date,Branch Sort Code,Acnt No,First Name,Surname,Net Salary"); }

// Reads the transfers of the run, decides for each whether it is paid now, and gathers the rows to
// list with their names looked up. Then it sorts them for the mode and writes the print marks and
// the work list. Calling it changes the database even when no listing follows, and each call sets
// the marks of the selected transfers afresh.
TransferWalk walkTransfers(const DiscRun& run)
{
    TransferWalk walk;
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // Transfers are flagged by currency: the US$ choice selects "Y" and any other text in the box
    // selects "N".
    const QString usd = is(run.currencybox, "US$") ? QStringLiteral("Y") : QStringLiteral("N");
    TransferRun filter;
    filter.pmethod = run.pmethod;
    filter.fromppt = run.fromppt;
    filter.toppt = run.toppt;
    filter.costrange = run.costrange;
    filter.fromcost = run.fromcost;
    filter.tocost = run.tocost;
    filter.early = run.early;
    // The listing of mode 4 is grouped by pay point, so it needs that order even when the screen
    // did not ask for it.
    filter.pptorder = run.pptorder || run.mode == 4;
    filter.nstflag = usd;
    QString text = a185filterbtransfer(filter);
    // The condition on the currency is added only when the filter text has none, so a run covers
    // one currency and the condition does not stand twice.
    if (!text.contains(QLatin1String("(b7nst = "))) text += QStringLiteral(" and (b7nst = %1)").arg(quoted(usd));
    // The text is turned into SQL with bound values, so the query and its binds must come from the
    // same condition.
    const SqlCondition cond = parseFilterOn(db.meta(QStringLiteral("QVBTRANSFER")), text);
    // The loop below reads the columns by position, so a change to this list means changing the
    // numbers passed to q.value.
    QSqlQuery q = db.exec(QStringLiteral("select b7number, b7empno, b7bank, b7branch, b7acnt, b7net, b7field1, b7fullname, b7field2,"
                                         " b7field3, b7ppt, b7sortcode, b7longsortcode, b7nst from qvbtransfer where ") +
                              cond.sql + QStringLiteral(" order by ") + a186sortbtransfer(filter),
                          cond.binds);
    // What is needed to find a transfer again for its update. The number and account are kept just
    // as stored, with their blanks, because the update compares them with the stored text.
    struct Mark {
        QString number, acnt, nst, print;
        int bank, branch;
    };
    // The marks are collected during the read and written after it, so no row is updated while the
    // query is still running over the table.
    std::vector<Mark> marks;
    // The Simple file's work list: one row per employee paid, by pay point and number (a second
    // account of the same employee replaces the first).
    struct WorkRow {
        QString ppt, number, name, first, fullname;
        int bank = 0;
    };
    std::vector<WorkRow> worklist;
    TransferBankFlags flags;
    // Names already looked up. A bank or branch that is not on file is remembered with an empty
    // name, so its query is not repeated either.
    QHash<int, QString> banknames, pptdescs;
    QHash<QString, QString> branchnames;
    while (q.next()) {
        TransferListRow r;
        r.number = q.value(0).toString();
        r.empno = q.value(1).toString().trimmed();
        r.bank = q.value(2).toInt();
        r.branch = q.value(3).toInt();
        r.acnt = q.value(4).toString();
        // Rounded to whole cents, as a plain cut would lose one: 19.99 * 100 is slightly under
        // 1999 in a double. From here on amounts are compared and added as whole numbers.
        r.cents = std::llround(q.value(5).toDouble() * 100.0);
        r.id = q.value(6).toString().trimmed();
        r.fullname = q.value(7).toString().trimmed();
        r.first = q.value(8).toString().trimmed();
        r.surname = q.value(9).toString().trimmed();
        r.ppt = q.value(10).toString();
        r.sortcode = q.value(11).toString().trimmed();
        r.longsortcode = q.value(12).toString().trimmed();
        // The choice rests on the flag of the transfer's bank together with the box on the screen.
        bool chosen = transferRowChosen(flags.flag(r.bank), run.transferbox);
        // Rows numbered 99999 are exempt from the amount test and are marked like the rest, but
        // they are neither listed nor counted in the total.
        const bool payee = r.number.trimmed() == QLatin1String("99999");
        // A chosen transfer of zero or less is not paid: it is reported in leftout with employee,
        // name and amount, and marked "N".
        if (chosen && !payee && r.cents <= 0) {
            walk.leftout << r.empno + QLatin1Char(' ') + r.fullname + QLatin1Char(' ') + money(r.cents);
            chosen = false;
        }
        // Recorded for every row read, chosen or not, so that a "Y" from an earlier run does not
        // remain on a transfer this run leaves out. It comes before the blanks are taken from the
        // account below, since the mark needs the stored text.
        marks.push_back({r.number, r.acnt, q.value(13).toString(), chosen ? QStringLiteral("Y") : QStringLiteral("N"), r.bank, r.branch});
        if (!chosen || payee) continue;
        // Only the listed copy loses its blanks; the mark above already holds the stored account.
        r.acnt = noBlanks(r.acnt);
        if (!banknames.contains(r.bank)) {
            QSqlQuery b = db.exec(QStringLiteral("select b3name from qvbnk where b3comp = ? and b3bank = ?"), {c.c2comp, r.bank});
            banknames.insert(r.bank, b.next() ? b.value(0).toString().trimmed() : QString());
        }
        r.bankname = banknames.value(r.bank);
        // Branch numbers are looked up within their bank, so the key joins the two with a slash:
        // bank 1 branch 23 and bank 12 branch 3 stay apart as "1/23" and "12/3".
        const QString bkey = QString::number(r.bank) + QLatin1Char('/') + QString::number(r.branch);
        if (!branchnames.contains(bkey)) {
            QSqlQuery b = db.exec(QStringLiteral("select b1name from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                                  {c.c2comp, r.bank, r.branch});
            branchnames.insert(bkey, b.next() ? b.value(0).toString().trimmed() : QString());
        }
        r.branchname = branchnames.value(bkey);
        // A pay point that is not on file leaves the description empty; the transfer is listed all
        // the same.
        QSqlQuery p = db.exec(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {c.c2comp, r.ppt});
        r.pptdesc = p.next() ? p.value(0).toString().trimmed() : QString();
        // The employee's own record: job, payee and linked account, ID number.
        QSqlQuery m = db.exec(QStringLiteral("select m1job, m1payeename, m1masterman, m1idno, m1ppt, m1number, m1name, m1first, m1bank"
                                             " from qvmaster where m1comp = ? and m1number = ?"),
                              {c.c2comp, r.empno.rightJustified(5, QLatin1Char(' '))});
        // The employee number was trimmed above and is padded on the left to five characters for
        // this lookup, "12" becoming three blanks and "12". When no record is found, job, payee
        // and master account stay empty and the transfer is still listed.
        if (m.next()) {
            r.job = m.value(0).toString().trimmed();
            r.payeename = m.value(1).toString().trimmed();
            r.masterman = m.value(2).toString().trimmed();
            // The ID number of the employee's record comes first; the one stored on the transfer
            // is used when that is blank.
            r.id = m.value(3).toString().trimmed().isEmpty() ? r.id : m.value(3).toString().trimmed();
            // Only the Simple file needs the work list. In the other modes it stays empty, and the
            // table is merely cleared below.
            if (run.mode == 7) {
                // Name and first name are cut to 30 and 20 characters before they are joined.
                WorkRow w{m.value(4).toString(), m.value(5).toString(), m.value(6).toString().trimmed().left(30),
                          m.value(7).toString().trimmed().left(20), QString(), m.value(8).toInt()};
                // With both names at full length this would be 20 + 1 + 30 = 51 characters, so it
                // is cut to 45. The trim removes the joining blank when one of the names is empty.
                w.fullname = (w.first + QLatin1Char(' ') + w.name).trimmed().left(45);
                // An employee with several accounts comes by once for each. Taking out the earlier
                // entry before adding the new one leaves a single row per pay point and number to
                // insert, in the place of the latest account.
                const auto same = [&w](const WorkRow& o) { return o.ppt == w.ppt && o.number == w.number; };
                worklist.erase(std::remove_if(worklist.begin(), worklist.end(), same), worklist.end());
                worklist.push_back(w);
            }
        }
        // Added together with the row, so the total always matches the rows returned; left-out and
        // 99999 transfers never reach this point.
        walk.totalcents += r.cents;
        walk.rows.push_back(r);
    }
    // The letter and the bank listing are by bank, in the run order within each bank.
    if (run.mode == 1 || run.mode == 2)
        std::stable_sort(walk.rows.begin(), walk.rows.end(), [](const TransferListRow& a, const TransferListRow& b) { return a.bank < b.bank; });
    // The name-order listing: by surname, first name and number.
    if (run.mode == 3)
        std::stable_sort(walk.rows.begin(), walk.rows.end(), [](const TransferListRow& a, const TransferListRow& b) {
            // Surname and first name are compared without regard to case. The employee number
            // settles equal names, and because the sort is stable, several transfers of one
            // employee keep the run order.
            const int bySurname = QString::compare(a.surname, b.surname, Qt::CaseInsensitive);
            if (bySurname != 0) return bySurname < 0;
            const int byFirst = QString::compare(a.first, b.first, Qt::CaseInsensitive);
            if (byFirst != 0) return byFirst < 0;
            return a.empno < b.empno;
        });
    // The marks and the work list are written in one transaction, after all reading is done, so
    // they change together at the commit below.
    RunTransaction tx;
    // The update names the whole key, including the currency flag: an employee can have the same
    // bank account in both currencies, and this run must mark only its own.
    for (const Mark& m : marks)
        db.exec(QStringLiteral("update qvbtransfer set b7print = ? where b7comp = ? and b7number = ? and b7bank = ? and b7branch = ?"
                               " and b7acnt = ? and b7nst = ?"),
                {m.print, c.c2comp, m.number, m.bank, m.branch, m.acnt, m.nst});
    // The work list starts empty every walk; the Simple file's walk lists its employees in it.
    db.exec(QStringLiteral("delete from qvtpmaster where t7comp = ?"), {c.c2comp});
    for (const WorkRow& w : worklist)
        db.exec(QStringLiteral("insert into qvtpmaster (t7comp, t7ppt, t7number, t7name, t7first, t7bank, t7fullname)"
                               " values (?, ?, ?, ?, ?, ?, ?)"),
                {c.c2comp, w.ppt, w.number, w.name, w.first, w.bank, w.fullname});
    // From here on the marks stand, whatever happens to the listing afterwards.
    tx.commit();
    return walk;
}

// Carries out one listing: refuse what cannot be listed, walk and mark the transfers, read the
// paying bank, then build, fill and print the form of the mode. The mode numbers are 1 by bank, 2
// letter, 3 by name, 4 by pay point, 7 and 9 the Simple layout and 0 the spreadsheet of the
// transfers. A refusal before the walk leaves the database as it was; a later one comes after the
// marks have been written.
BankListingResult runBankListing(const BankListingOptions& o)
{
    BankListingResult result;
    Context& c = ctx();
    const DiscRun& run = o.run;
    // Tested before the walk, so a request for an earlier period changes no marks.
    if (run.year > 0) {
        result.message = QStringLiteral("An earlier period is written to the transfer disc only");
        return result;
    }
    // The number is used below as the index into the company's paying sets; 0 means that the box
    // names no single one to pay from.
    const int setno = discPayingSet(run.transferbox);
    if (setno == 0) {
        result.message = QStringLiteral("Choose the paying bank for the transfer");
        return result;
    }
    // The marks and the work list are in the database once this returns. The result gets its
    // counts and the left-out list now, so they are present even when the run stops further down.
    const TransferWalk walk = walkTransfers(run);
    result.leftout = walk.leftout;
    result.count = int(walk.rows.size());
    result.totalcents = walk.totalcents;
    // Only the letter for one chosen bank is refused when empty. With "All", and in the other
    // modes, the run goes on and prints its headings without rows.
    if (run.mode == 2 && walk.rows.empty() && !is(run.transferbox, "All")) {
        result.message = kNoTransfersToPrint;
        return result;
    }
    // The paying company bank of the heading and the letter.
    f17readcobank();
    // The bank record is shared state. When the company has none, it is cleared so that the
    // heading does not show the bank of an earlier read.
    if (!is(c.foundflag, "Y")) cobank() = CompanyBank{};
    const CompanyBank::PayingSet set = cobank().sets[size_t(setno)];
    QString cobankname, cobranchname;
    {
        // A bank or branch that is not on file gives an empty name, and the heading then shows its
        // number alone.
        QSqlQuery b = dm().ibquorin.exec(QStringLiteral("select b3name from qvbnk where b3comp = ? and b3bank = ?"), {c.c2comp, set.bank});
        cobankname = b.next() ? b.value(0).toString().trimmed() : QString();
        QSqlQuery br = dm().ibquorin.exec(QStringLiteral("select b1name from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                                          {c.c2comp, set.bank, set.branch});
        cobranchname = br.next() ? br.value(0).toString().trimmed() : QString();
    }
    // The company account is shown as it is stored.
    const QString coacnt = set.acnt.trimmed();
    const QString paymentdate = run.transferdate.toString(QStringLiteral("dd/MM/yyyy"));
    const QString bankline = QString::number(set.bank) + QLatin1Char(' ') + cobankname;
    const QString branchline = QString::number(set.branch) + QLatin1Char(' ') + cobranchname;
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("X");
    BankListingForms& forms = bankforms();
    bool out = false;
    // Tested first, so print mode "E" turns the letter and the paper listings into a spreadsheet
    // as well. Modes 7, 9 and 0 are spreadsheets whatever the print mode.
    if (run.mode == 7 || run.mode == 9 || run.mode == 0 || is(c.printmode, "E")) {
        auto f = std::make_unique<Tqvbankexcel>();
        f->open(walk.rows);
        const bool simple = run.mode == 7 || run.mode == 9;
        // The Simple layout is used for modes 7 and 9, with the payee columns when the company's
        // flag is "Y"; everything else gets the full list in QuickRep3. A letter asked for in
        // print mode "E" therefore comes out as QuickRep3.
        LayoutPtr l = simple ? (is(c.p7flag99, "Y") ? f->QuickRep2 : f->QuickRep1) : f->QuickRep3;
        l->element(QStringLiteral("qrlcomp1")).caption = c.c2comp + QLatin1Char(' ') + c.c2name;
        // Only the two Simple layouts have the pay date label in their detail line, so it must not
        // be asked for on QuickRep3.
        if (simple) {
            l->element(QStringLiteral("qrlcaption")).caption = QStringLiteral("Transfer Date ") + paymentdate;
            l->element(QStringLiteral("qrldate")).caption = paymentdate;
        }
        if (run.mode == 7) {
            // The header line alone into the spreadsheet path; the rows into the Simple file.
            QSaveFile header(o.headerpath);
            // The heading in Windows-1252 with a CR LF line end, written in one piece so that its
            // length can be checked against what was written.
            const QByteArray bytes = rep::toCp1252(simpleFileHeader()) + "\r\n";
            // Opening, a short write and the final commit are all tested. QSaveFile replaces the
            // target only at commit, so a failure leaves an existing file as it was. The run stops
            // here without writing the rows, though the marks are already set.
            if (!header.open(QIODevice::WriteOnly) || header.write(bytes) != bytes.size() || !header.commit()) {
                result.message = QStringLiteral("There was a problem with Header Record ");
                return result;
            }
            // Set after the header file is done, so that the spreadsheet output that follows goes
            // to the Simple file and does not overwrite the header.
            vars().outfilepath = o.simplepath;
        } else if (!simple) {
            l->element(QStringLiteral("qrlcaption")).caption = QStringLiteral("Pay Method ") + o.pmethodcaption;
        }
        f->selectSpreadsheet(l);
        // The form moves into the session before the output starts. The layout pointer l is shared
        // and stays valid, but f must not be used after this line.
        forms.form = std::move(f);
        // The print mode belongs to the shared context and may be something else for modes 7, 9
        // and 0. It is set to "E" for this output only and then put back, so the user's choice is
        // kept for the next report.
        const QString mode = c.printmode;
        c.printmode = QStringLiteral("E");
        out = n115stdheads();
        c.printmode = mode;
    } else if (run.mode == 2) {
        auto f = std::make_unique<Tqvbanktletter>();
        f->open(walk.rows);
        Layout& l = *f->QuickRep1;
        // The company's name and address are always filled in, and shown unless the flag is "N".
        const bool head = !is(c.p7flag28, "N");
        l.element(QStringLiteral("qrlconame")).caption = c.c2name;
        l.element(QStringLiteral("qrladdr1")).caption = c.c2addr1;
        l.element(QStringLiteral("qrladdr2")).caption = c.c2addr2;
        l.element(QStringLiteral("qrladdr3")).caption = c.c2addr3;
        for (const char* n : {"qrlconame", "qrladdr1", "qrladdr2", "qrladdr3"}) l.show(QString::fromLatin1(n), head);
        l.element(QStringLiteral("qrlrundate")).caption = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        l.element(QStringLiteral("qrlbank")).caption = bankline;
        l.element(QStringLiteral("qrlbranch")).caption = branchline;
        l.element(QStringLiteral("qrlpaymentdate")).caption = paymentdate;
        l.element(QStringLiteral("qrlpaydate")).caption = c.c2paydate.trimmed();
        l.element(QStringLiteral("qrlline1")).caption =
            QStringLiteral("Please make the following transfers to the respective Bank Accounts and debit our ");
        l.element(QStringLiteral("qrlline2")).caption =
            (is(c.c2country, "Zam") ? QStringLiteral("Kwacha ") : QString()) + QStringLiteral("Account Number ") + coacnt;
        l.element(QStringLiteral("qrlpaidby")).caption = QStringLiteral("Paid by ") + o.pmethodcaption;
        const QString prefix = cobank().preacnt.trimmed();
        l.element(QStringLiteral("qrlprefix")).caption = QStringLiteral("All Account Numbers prefixed by ") + prefix;
        // Without a prefix the whole line is hidden, so the letter does not end a sentence in
        // nothing.
        l.show(QStringLiteral("qrlprefix"), !prefix.isEmpty());
        // The limit is written with no more digits than it needs, a minimum of 50 as "< $50" and
        // 12.5 as "< $12.5". The line is hidden when no limit is set.
        l.element(QStringLiteral("qrlminnet")).caption =
            QStringLiteral("Ignores those with a Net Pay") + QStringLiteral(" < $") + QString::number(c.p7minbank, 'g', 15);
        l.show(QStringLiteral("qrlminnet"), c.p7minbank > 0);
        l.element(QStringLiteral("qrhid")).caption = c.idcaption;
        const bool payees = is(c.p7flag99, "Y");
        l.element(QStringLiteral("qrhjob")).caption = payees ? QStringLiteral("Payee") : QStringLiteral("Job Title");
        // Counts the transfers whose number is not the employee's own. Both sides are trimmed, so
        // "   12" and "12" count as the same, while number "900" for employee "12" is counted.
        int others = 0;
        for (const TransferListRow& row : walk.rows)
            if (row.number.trimmed() != row.empno.trimmed()) ++others;
        l.element(QStringLiteral("qrlotherscount")).caption = QString::number(others);
        l.show(QStringLiteral("qrlothers"), payees);
        l.show(QStringLiteral("qrlotherscount"), payees);
        // When asked for, each bank starts on a new page.
        l.band(QStringLiteral("ghbank")).forceNewPage = o.newpage;
        // Set by hand, as the letter has no standard page heading and goes out through n120pfore,
        // where the listings use n115stdheads.
        l.element(QStringLiteral("qrlversion")).caption = c.versioncaption;
        loadlogo(f->QuickRep1);
        f->selectPrinted(f->QuickRep1, QStringLiteral("ghbank"));
        forms.form = std::move(f);
        out = n120pfore();
    } else if (run.mode == 1 || run.mode == 4) {
        // The same flag picks the layout and its group: mode 4 has the group band "dtbppt" and
        // mode 1 has "ghbank". Band names used below have to fit the layout built here.
        auto f = std::make_unique<Tqvbanktlisting>(run.mode == 4);
        f->open(walk.rows);
        Layout& l = *f->QuickRep1;
        l.element(QStringLiteral("qrlcobank")).caption = QStringLiteral("Bank ") + bankline;
        l.element(QStringLiteral("qrlcobranch")).caption = QStringLiteral("Branch ") + branchline;
        l.element(QStringLiteral("qrlpaydate")).caption = QStringLiteral("Payment Date ") + paymentdate;
        l.element(QStringLiteral("qrlcoacnt")).caption = QStringLiteral("Company Account ") + coacnt;
        const bool banktransfer = is(run.pmethod, "B");
        if (run.mode == 4) {
            l.element(QStringLiteral("qrlover")).caption =
                banktransfer ? QStringLiteral("Bank Transfers Only") : QStringLiteral("Transfers made for ") + o.pmethodcaption;
            // Bank and branch mean something only for payment method "B". Heading and detail
            // elements are hidden in pairs, so that no caption stands over an empty column.
            for (const char* n : {"qrhbank", "qrhbankname", "qrhbranch", "qrhbranchname", "qrdbank", "qrdbankname", "qrdbranch",
                                  "qrdbranchname"})
                l.show(QString::fromLatin1(n), banktransfer);
            const bool payees = is(c.p7flag99, "Y");
            // The payee and master account columns appear only when the company uses payees, again
            // heading and detail together.
            for (const char* n : {"qrhpayee", "qrhmaster", "qrdpayee", "qrdmaster"}) l.show(QString::fromLatin1(n), payees);
            l.band(QStringLiteral("dtbppt")).forceNewPage = o.newpage;
            f->selectPrinted(f->QuickRep1, QStringLiteral("dtbppt"));
        } else {
            l.element(QStringLiteral("qrlover")).caption = QStringLiteral("Transfers made for ") + o.pmethodcaption;
            l.band(QStringLiteral("ghbank")).forceNewPage = o.newpage;
            f->selectPrinted(f->QuickRep1, QStringLiteral("ghbank"));
        }
        forms.form = std::move(f);
        out = n115stdheads();
    } else if (run.mode == 3) {
        // Fills the same heading labels as the listings by bank and pay point, as all three are
        // built with pageHeading.
        auto f = std::make_unique<Tqvbanktname>();
        f->open(walk.rows);
        Layout& l = *f->QuickRep1;
        l.element(QStringLiteral("qrlcobank")).caption = QStringLiteral("Bank ") + bankline;
        l.element(QStringLiteral("qrlcobranch")).caption = QStringLiteral("Branch ") + branchline;
        l.element(QStringLiteral("qrlpaydate")).caption = QStringLiteral("Payment Date ") + paymentdate;
        l.element(QStringLiteral("qrlcoacnt")).caption = QStringLiteral("Company Account ") + coacnt;
        l.element(QStringLiteral("qrlover")).caption = QStringLiteral("Transfers made for ") + o.pmethodcaption;
        // This layout has no groups, so the band name passed is empty.
        f->selectPrinted(f->QuickRep1, QString());
        forms.form = std::move(f);
        out = n115stdheads();
    } else {
        // Reached by a mode that has no layout, when the print mode is not "E". The walk has
        // already taken place, so the marks are set even though no listing comes out.
        result.message = QStringLiteral("There is no transfer listing %1").arg(run.mode);
        return result;
    }
    // True when the output routine reported success. On failure its text is taken from the shared
    // context, unless a message was set here before.
    result.written = out;
    if (!out && result.message.isEmpty()) result.message = c.msgtext;
    return result;
}

} // namespace qv
