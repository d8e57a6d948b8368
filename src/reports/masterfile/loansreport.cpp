/*
 * Lists employees' loans with original amount, deductions, current deduction and balance, on paper
 * by pay point or as a spreadsheet. loansReportOutput drives the job: runLoansReport works the
 * figures out and marks the employees in the work rows, loansReportLayout joins the marked rows to
 * the figures, and the form is sent with the context switched to the report's period. The figures
 * pass between run and layout in LoansKept, held by the session, so a layout shows whatever the
 * last run left there. LoansForms keeps the current form and its rows alive for as long as the
 * layout points at them.
 */
#include "reports/masterfile/loansreport.h"

#include "common/captions.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/loans.h"
#include "platform/dialogs.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <map>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::trimmedIs;
// Rounds to whole cents, halves away from zero. loansListed compares balances with exactly 0, so a
// residue such as 0.004 has to become 0 first or a cleared loan would pass as outstanding.
double loansCents(long double v) { return double(std::round(v * 100.0L) / 100.0L); }

using reportshared::loanNumber;

// One printed loan. paid, repay and bal are rounded to cents by runLoansReport, while amt is kept
// as read from the loan row. usd comes from the deduction code, not from the loan itself.
struct LoanLine {
    QString number, loanno, date, start, acnt, desc;
    bool usd = false;
    double amt = 0, paid = 0, repay = 0, bal = 0;
};

// What a run leaves for the layout. comp is the company the lines belong to; loansReportLayout
// checks it so that lines of one company are not printed after a switch to another.
struct LoansKept {
    QString comp;
    QHash<QString, std::vector<LoanLine>> lines;   // by employee, in loan order
};

// A loan row with its transactions, as loanFigures wants them. The two dates stay outside rec
// because they are carried to the print as text and take no part in the selection here.
struct Loan {
    LoanRecord rec;
    QString date, start;
    std::vector<LoanTranRecord> trans;
};

// Every loan of the company with its transactions, by employee: two statements.
QHash<QString, std::vector<Loan>> readLoans()
{
    // Keyed by numberKey in both statements, which is also what lets the transactions below and
    // the frame's e.key in runLoansReport find the same employee.
    QHash<QString, std::vector<Loan>> out;
    const QString comp = ctx().c2comp;
    QSqlQuery q = db().exec(QStringLiteral("select l6number, l6loanno, l6amt, l6acnt, l6repay, l6pcent, l6taxyear, l6period, l6date, l6start "
                                           "from qvloan where l6comp = ? order by l6number, l6loanno"),
                            {comp});
    while (q.next()) {
        Loan l;
        l.rec.loanno = loanNumber(q.value(1));
        l.rec.amt = q.value(2).toDouble();
        l.rec.acnt = q.value(3).toString().trimmed();
        l.rec.repay = q.value(4).toDouble();
        l.rec.pcent = q.value(5).toDouble();
        l.rec.taxyear = q.value(6).toInt();
        l.rec.period = q.value(7).toInt();
        l.date = q.value(8).toString().trimmed();
        l.start = q.value(9).toString().trimmed();
        out[reportshared::numberKey(q.value(0))].push_back(std::move(l));
    }
    QSqlQuery t = db().exec(QStringLiteral("select l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt from qvlntran where l5comp = ? "
                                           "order by l5number, l5loanno, l5date, l5type"),
                            {comp});
    while (t.next()) {
        auto it = out.find(reportshared::numberKey(t.value(0)));
        // A transaction whose employee has no loan row is dropped, and so is one whose loan number
        // matches none of his loans.
        if (it == out.end())
            continue;
        const QString loanno = loanNumber(t.value(1));
        for (Loan& l : *it)
            if (l.rec.loanno == loanno) {
                // Filled by position, so the select's column order from l5date to l5amt must stay
                // in step with the fields of LoanTranRecord. The rows arrive by date and type
                // within a loan, and that order is kept in trans.
                l.trans.push_back({t.value(2).toString().trimmed(), t.value(3).toString().trimmed(), t.value(4).toInt(), t.value(5).toInt(),
                                   t.value(6).toDouble()});
                break;
            }
    }
    return out;
}

// Decides whether a loan is listed from its balance B and current deduction D, both already
// rounded to cents. A historic run is treated as option A without the current deduction, whatever
// the options say.
bool loansListed(const LoansReportOptions& o, double B, double D)
{
    const QString opt = o.historic ? QStringLiteral("A") : o.loanoption;
    const bool incl = !o.historic && o.includeCurrent;
    if (opt == QLatin1String("J"))
        return D > 0;
    if (opt == QLatin1String("N"))
        return D == 0 && B > 0;
    if (opt == QLatin1String("M"))
        return B < 0;
    // A negative balance gets through option A only when the minimum is itself negative; the tests
    // below ask for B > 0 or B == 0.
    if (B < 0 && o.minbalance < 0)
        return true;
    if (!(incl && o.clearedToo))
        return B >= o.minbalance && B > 0;
    // With paid-up loans wanted, a loan cleared by this period's deduction is listed too: B = 0
    // with D = 50 passes, B = 0 with D = 0 does not. The minimum balance is not applied to the
    // cleared ones.
    return (B == 0 && D > 0) || (B >= o.minbalance && B > 0);
}

// Pay points are compared as text and both ends are included, so "10" sorts before "9". Two empty
// ends mean no limit.
bool loansInRange(const FrameOptions& r, const FrameEmployee& e)
{
    if (r.fromppt.isEmpty() && r.toppt.isEmpty())
        return true;
    return e.ppt >= r.fromppt && e.ppt <= r.toppt;
}

// The wording follows the same option rule as loansListed, historic counting as A, so the heading
// agrees with the selection. The paid-up suffix belongs to option A of a current run.
QString choiceText(const LoansReportOptions& o)
{
    const QString opt = o.historic ? QStringLiteral("A") : o.loanoption;
    QString t = opt == QLatin1String("J")   ? QStringLiteral("Just Print Deductions")
                : opt == QLatin1String("N") ? QStringLiteral("Outstanding with No Deduction")
                : opt == QLatin1String("M") ? QStringLiteral("Negative Balances Only")
                                            : QStringLiteral("Outstanding Balances");
    if (!o.historic && opt == QLatin1String("A"))
        t += (o.clearedToo ? QStringLiteral(" incl") : QStringLiteral(" excl")) + QStringLiteral(" those paid up this period");
    return t;
}

// Empty except for a current run with option A; the heading element is still added, with no text.
QString loansHeadText(const LoansReportOptions& o)
{
    if (o.historic || o.loanoption != QLatin1String("A"))
        return QString();
    return QStringLiteral("Current Dedn ") + (o.includeCurrent ? QStringLiteral("Included") : QStringLiteral("Excluded"));
}

QString typeText(const LoansReportOptions& o)
{
    return o.code ? QStringLiteral("Just printed ") + QString::number(o.code) + QLatin1Char(' ') + o.codedesc : QStringLiteral("All Loans");
}

// Historic wins over everything, then a loan name set by the company, then the fixed titles. The
// name is padded to 20 before the comparison, so "Loan" with trailing blanks counts as the
// default. A name such as "Staff Advance" gives "Staff Current Report by Pay Point", from its
// first word.
QString titleText(const LoansReportOptions& o, bool sheet)
{
    if (o.historic)
        return QStringLiteral("Historic Loans Report");
    const QString name = ctx().p7loanname;
    if (!name.trimmed().isEmpty() && name.leftJustified(20) != QStringLiteral("Loan").leftJustified(20))
        return name.trimmed().section(QLatin1Char(' '), 0, 0) + QStringLiteral(" Current Report by Pay Point");
    return sheet ? QStringLiteral("Current Loan Deductions") : QStringLiteral("Current Loans Report");
}

// The order is the order of the values appended in loansReportLayout; a field added here needs its
// value at the same place there. amt1 to amt4 are original, paid, current deduction and balance in
// ZWG, amt5 to amt8 the same in US$. one and empfirst exist to be summed, giving the loan and
// employee counts.
const QStringList kLoansFields{QStringLiteral("p5ppt"),  QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                          QStringLiteral("loanno"), QStringLiteral("date"),   QStringLiteral("start"),    QStringLiteral("acnt"),
                          QStringLiteral("desc"),   QStringLiteral("amt"),    QStringLiteral("paid"),     QStringLiteral("repay"),
                          QStringLiteral("bal"),    QStringLiteral("amt1"),   QStringLiteral("amt2"),     QStringLiteral("amt3"),
                          QStringLiteral("amt4"),   QStringLiteral("amt5"),   QStringLiteral("amt6"),     QStringLiteral("amt7"),
                          QStringLiteral("amt8"),   QStringLiteral("one"),    QStringLiteral("empfirst")};

// Owns the rows that layout->rows refers to by plain pointer. rows is declared before layout, so
// on destruction the form lets go of the layout first.
struct LoansForm : LayoutForm {
    LoansForm() : LayoutForm(QStringLiteral("Tqvqgloanded")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};
// A holder the session can create empty; loansReportLayout puts a fresh form in it each time.
struct LoansForms {
    std::unique_ptr<LoansForm> form;
};

using reportshared::runOn;
using reportshared::runAt;

const QString kLoansAmount = QStringLiteral("###,###,###,###,##0.00");

// Builds the paper layout, grouped by pay point. The column list cols is settled once from the
// options, and the headings, detail and both totals bands are generated from it, so a column added
// or left out changes in all of them together.
rep::LayoutPtr printed(const LoansReportOptions& o, bool both)
{
    auto l = std::make_shared<rep::Layout>(both ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep1"));
    // Room for the six bands added below, so that adding one does not move those already built.
    l->bands.reserve(8);
    l->title = titleText(o, false);
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, titleText(o, false), 220)).bold();
    h.add(Element::label(QStringLiteral("qrltype"), 360, 14, typeText(o), 200));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150)).right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlchoice"), 130, 28, choiceText(o), 260));
    h.add(Element::label(QStringLiteral("qrlhead"), 400, 28, loansHeadText(o), 160));
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 42, QStringLiteral("Pay Period"), 120));
    h.add(Element::label(QStringLiteral("qrlupdates"), 130, 42, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 240, 42, QStringLiteral("Tax Year"), 100));
    // Made as a label and then switched to a page number through its kind, before it is added to
    // the band.
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 42, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    struct Col {
        const char *top, *bottom, *field;
        double left, w;
        bool amount;
    };
    std::vector<Col> cols{{"Employee", "Number", "p5number", 0, 40, false}, {"", "Name", "p5name", 42, 90, false},
                          {"Loan", "Number", "loanno", 134, 36, false},     {"Loan", "Date", "date", 172, 52, false},
                          {"Start", "Date", "start", 226, 52, false},       {"Loan", "Code", "acnt", 280, 30, false},
                          {"", "Description", "desc", 312, 90, false}};
    // Option J lists deductions, so it leaves out the original, paid and balance columns. The
    // current deduction column depends on includeCurrent and is never shown on a historic run.
    const bool allAmounts = o.historic || o.loanoption != QLatin1String("J");
    const bool current = !o.historic && o.includeCurrent;
    if (!both) {
        if (allAmounts) {
            cols.push_back({"Original", "Loan", "amt", 404, 80, true});
            cols.push_back({"Deductions", "& Journals", "paid", 486, 80, true});
        }
        if (current)
            cols.push_back({"Current", "Deduction", "repay", 568, 80, true});
        if (allAmounts)
            cols.push_back({"Loan", "Balance", "bal", 650, 80, true});
    } else {
        const char* f[] = {"amt1", "amt2", "amt3", "amt4", "amt5", "amt6", "amt7", "amt8"};
        const char* top[] = {"Original", "Deductions", "Current", "Loan"};
        const char* bottom[] = {"Loan", "& Journals", "Deduction", "Balance"};
        for (int i = 0; i < 8; ++i) {
            // i / 4 is the currency and k = i % 4 the figure. Each column keeps its place even if
            // others are skipped: i = 4 starts at 404 + 4 * 46 = 588, right under the US$ caption,
            // and i = 0 under ZWG at 404.
            const int k = i % 4;
            if ((k == 0 || k == 1 || k == 3) && !allAmounts)
                continue;
            if (k == 2 && !current)
                continue;
            cols.push_back({top[k], bottom[k], f[i], 404 + i * 46.0, 44, true});
        }
    }
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, both ? 36 : 24);
    // In the two-currency layout the captions ZWG and US$ take the top line, so the column
    // headings move down by 12 and the band is 12 higher.
    const double off = both ? 12 : 0;
    if (both) {
        ch.add(Element::label(QStringLiteral("qrlzwg"), 404, 0, QStringLiteral("ZWG"), 180)).bold().centre();
        ch.add(Element::label(QStringLiteral("qrlusd"), 588, 0, QStringLiteral("US$"), 180)).bold().centre();
    }
    int n = 0;
    for (const Col& c : cols) {
        ch.add(Element::label(QStringLiteral("qrhtop") + QString::number(n), c.left, off, QString::fromLatin1(c.top), c.w)).bold();
        ch.add(Element::label(QStringLiteral("qrhbot") + QString::number(n), c.left, off + 11, QString::fromLatin1(c.bottom), c.w)).bold();
        ++n;
    }
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // The group follows changes of p5ppt from row to row, so the rows must arrive with each pay
    // point together; loansReportLayout keeps the order of the marked work rows.
    gp.groupField = QStringLiteral("p5ppt");
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Ppt"), 30)).bold();
    gp.add(Element::text(QStringLiteral("qrdppt"), 32, 2, QStringLiteral("p5ppt"), 40)).bold();
    gp.add(Element::text(QStringLiteral("qrdpptdesc"), 74, 2, QStringLiteral("p1desc"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    for (const Col& c : cols) {
        const QString f = QString::fromLatin1(c.field);
        if (c.amount)
            d.add(Element::number(QStringLiteral("qrd") + f, c.left, 0, f, both ? QStringLiteral("###,###,###,###,###.##") : kLoansAmount, c.w)).right();
        else
            d.add(Element::text(QStringLiteral("qrd") + f, c.left, 0, f, c.w));
    }
    // Adds the same counts and sums to the pay point footer and the summary. The prefix p keeps
    // the element names of the two bands apart. Employees are counted by summing empfirst, so a
    // man with three loans adds 1 there and 3 to the loans.
    const auto totals = [&](rep::Band& b, const QString& p, const QString& caption, bool summary) {
        b.add(Element::sum(p + QStringLiteral("emps"), 0, 2, QStringLiteral("empfirst"), QStringLiteral("##,##0"), 30)).right();
        b.add(Element::label(p + QStringLiteral("empcap"), 32, 2, QStringLiteral("Employees Printed"), 80));
        b.add(Element::sum(p + QStringLiteral("loans"), 120, 2, QStringLiteral("one"), QStringLiteral("##,##0"), 30)).right();
        b.add(Element::label(p + QStringLiteral("loancap"), 152, 2, QStringLiteral("Loans Printed"), 70));
        b.add(Element::label(p + QStringLiteral("cap"), 230, 2, caption, 90)).bold();
        for (const Col& c : cols)
            if (c.amount)
                b.add(Element::sum(p + QString::fromLatin1(c.field), c.left, 2, QString::fromLatin1(c.field), kLoansAmount, c.w)).right();
        (void)summary;
    };
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 18);
    fp.footerOf = QStringLiteral("dtbppt");
    totals(fp, QStringLiteral("qrfp"), QStringLiteral("Pay Point Totals"), false);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 36);
    totals(s, QStringLiteral("qrs"), QStringLiteral("Company Totals"), true);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 20, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width)).centre();
    return l;
}

using reportshared::col;

// Builds the spreadsheet layout: one heading line, one line of captions and a flat list without
// pay point groups. Unlike the paper layout it shows the same columns whatever the loan option;
// only the currency mix changes them.
rep::LayoutPtr sheet(const LoansReportOptions& o, bool both)
{
    auto l = std::make_shared<rep::Layout>(both ? QStringLiteral("QuickRep3") : QStringLiteral("QuickRep2"));
    l->bands.reserve(4);
    l->title = titleText(o, true);
    l->page.width = 2000;
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, both ? 36 : 24);
    // title and names are read with one index, ten entries each, and must be kept the same length
    // and order.
    const QStringList title{QStringLiteral("Quorin"), QStringLiteral("Version"), QStringLiteral("Company"), QStringLiteral("Pay Date"),
                            titleText(o, true), QStringLiteral("Run on"), runOn(), runAt(), typeText(o), loansHeadText(o)};
    const QStringList names{QStringLiteral("qrlprog1"), QStringLiteral("qreversion"), QStringLiteral("qrlcomp1"), QStringLiteral("qredate"),
                            QStringLiteral("qretitle"), QStringLiteral("qrerunon"), QStringLiteral("qrerundate"), QStringLiteral("qreruntime"),
                            QStringLiteral("qretype"), QStringLiteral("qrehead")};
    for (int i = 0; i < title.size(); ++i)
        t.add(Element::label(names[i], col(i), 0, title[i], 38));
    std::vector<std::pair<QString, QString>> cols;
    int firstAmount = 0;
    double y = 12;
    if (!both) {
        cols = {{"Ppt", "p5ppt"},     {"Desc", "p1desc"},  {"Number", "p5number"}, {"Name", "p5name"}, {"Loan No", "loanno"},
                {"Date", "date"},     {"Deduction", "repay"}, {"Code", "acnt"},     {"Description", "desc"}, {"Start", "start"},
                {"Original", "amt"},  {"Dedns to Date", "paid"}, {"Balance", "bal"}};
        // Index of the first column that is summed, "Deduction" here. The text columns Code,
        // Description and Start at 7 to 9 lie between the amounts and are passed over in the
        // summary loop.
        firstAmount = 6;
    } else {
        t.add(Element::label(QStringLiteral("qrezwg"), col(9), 12, QStringLiteral("ZWG"), 38));
        t.add(Element::label(QStringLiteral("qreusd"), col(13), 12, QStringLiteral("US$"), 38));
        y = 24;
        cols = {{"Ppt", "p5ppt"},   {"Desc", "p1desc"}, {"Number", "p5number"}, {"Name", "p5name"}, {"Loan No", "loanno"},
                {"Date", "date"},   {"Start", "start"}, {"Code", "acnt"},       {"Description", "desc"}};
        const char* caps[] = {"Original", "Dedns to Date", "Deduction", "Balance"};
        for (int i = 0; i < 8; ++i)
            cols.push_back({QString::fromLatin1(caps[i % 4]), QStringLiteral("amt") + QString::number(i + 1)});
        // Nine text columns come first, so ZWG fills columns 9 to 12 and US$ 13 to 16, which is
        // where the two captions above are placed.
        firstAmount = 9;
    }
    for (int i = 0; i < int(cols.size()); ++i)
        t.add(Element::label(QStringLiteral("qrehcol") + QString::number(i), col(i), y, cols[i].first, 38));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    for (int i = 0; i < int(cols.size()); ++i) {
        // Amounts are told from text by field name; a new amount field must start with "amt" or be
        // added to this test, or it is written as text.
        const bool amount = cols[i].second.startsWith(QLatin1String("amt")) || cols[i].second == QLatin1String("paid")
                            || cols[i].second == QLatin1String("bal") || cols[i].second == QLatin1String("repay");
        if (amount)
            d.add(Element::number(QStringLiteral("qre") + cols[i].second, col(i), 0, cols[i].second, QStringLiteral("###,###,##0.00"), 38));
        else
            d.add(Element::text(QStringLiteral("qre") + cols[i].second, col(i), 0, cols[i].second, 38));
    }
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
    s.add(Element::sum(QStringLiteral("qrsloans"), col(0), 0, QStringLiteral("one"), QStringLiteral("##,##0"), 38));
    s.add(Element::label(QStringLiteral("qrsloancap"), col(1), 0, QStringLiteral("Loans Printed"), 38));
    s.add(Element::label(QStringLiteral("qrscap"), col(2), 0, QStringLiteral("Company Totals"), 38));
    // The paper layout has no such filler: here the four cells between the captions and the first
    // amount at column 9 are partly filled, columns 3 to 6.
    if (both)
        for (int i = 0; i < 4; ++i)
            s.add(Element::label(QStringLiteral("qrsfill") + QString::number(i), col(3 + i), 0, QStringLiteral("----"), 38));
    for (int i = firstAmount; i < int(cols.size()); ++i) {
        const QString f = cols[i].second;
        if (f == QLatin1String("acnt") || f == QLatin1String("desc") || f == QLatin1String("start"))
            continue;
        s.add(Element::sum(QStringLiteral("qrs") + f, col(i), 0, f, f == QLatin1String("repay") ? QStringLiteral("##0.00") : QStringLiteral("###,###,##0.00"), 38));
    }
    return l;
}

} // namespace

// A period counts as single currency only if its mode is A or N and p7flag122 holds the same
// letter. Mode A with flag A gives false; A with N, or a mode other than these two, gives true.
bool loansBothCurrencies()
{
    const Context& c = ctx();
    const bool single = trimmedIs(c.periodmode, "A") || trimmedIs(c.periodmode, "N");
    return !single || c.p7flag122.trimmed() != c.periodmode.trimmed();
}

QString loansReportTitle(const LoansReportOptions& o)
{
    h44filedate();
    const QString opt = o.historic ? QStringLiteral("A") : o.loanoption;
    QString t = opt == QLatin1String("J")   ? QStringLiteral("lndedns")
                : opt == QLatin1String("N") ? QStringLiteral("lnbal nodedns")
                : opt == QLatin1String("M") ? QStringLiteral("negative")
                                            : QStringLiteral("lnbal");
    if (o.historic)
        t += QStringLiteral(" Hist");
    t += loansBothCurrencies() ? QStringLiteral(" Both") : QStringLiteral(" Single");
    if (o.code)
        t += QLatin1Char(' ') + QString::number(o.code);
    return t + QLatin1Char(' ') + vars().filedate.trimmed();
}

// Works out the lines and marks the employees who have at least one. The loans are read in advance
// for the whole company, so the employee step looks them up in memory. Returns false if the frame
// fails or throws; then out.ran stays false and no lines are kept.
bool runLoansReport(const LoansReportOptions& o, LoansReportResult& out, Progress* progress)
{
    out = LoansReportResult{};
    Context& c = ctx();
    LoansKept& kept = currentSession().kept<LoansKept>();
    kept.comp = c.c2comp;
    kept.lines.clear();
    std::map<int, std::pair<QString, QString>> codes;   // code -> description, US$ flag
    // Loan codes are the deductions 500 to 550. A loan whose code is not among them gets no
    // description and counts as ZWG.
    QSqlQuery cq = db().exec(QStringLiteral("select d1dedn, d1desc, d1nstflag from qvdedn where d1comp = ? and d1dedn > 499 and d1dedn < 551"),
                             {c.c2comp});
    while (cq.next())
        codes[cq.value(0).toInt()] = {cq.value(1).toString().trimmed(), usdFlagOf(cq.value(2).toString().trimmed())};
    const QHash<QString, std::vector<Loan>> loans = readLoans();
    const bool both = !o.historic && loansBothCurrencies();
    FrameOptions f = o.ranges;
    f.reportno = 153;
    f.showabsent = o.includeAbsent ? QStringLiteral("Y") : QStringLiteral("N");
    // Historic runs and two-currency periods read the employees of the tax year (leavers included).
    f.staffscope = o.historic || both ? QStringLiteral("Y") : QStringLiteral("C");
    const int heldYear = c.viewyear;
    // A historic run asks for the balance as at the chosen year and period. A current run passes
    // "Y" or "R" depending on whether the current deduction is to be included.
    LoanBalanceMode mode;
    if (o.historic) {
        mode.asAt = true;
        mode.viewyear = o.year;
        mode.fromperiod = o.period;
        mode.project = QStringLiteral("R");
    } else {
        mode.project = o.includeCurrent ? QStringLiteral("Y") : QStringLiteral("R");
    }
    int usdLoans = 0, zwgLoans = 0;
    FrameSteps steps;
    // The view year is changed when the frame starts and put back after runWorkRows, on failure as
    // well, so the rest of the session does not stay in the report's year.
    steps.start = [&] { c.viewyear = o.historic ? o.year : c.c2taxyear; };
    steps.employee = [&](const FrameEmployee& e) {
        if (!loansInRange(o.ranges, e))
            return false;
        const auto it = loans.constFind(e.key);
        if (it == loans.constEnd())
            return false;
        // Two currencies: employees with a loan of the last three years.
        if (both) {
            bool recent = false;
            // For tax year 2024 a loan of 2022 or later will do. The test is on the employee: one
            // recent loan lets his older ones through to the selection too.
            for (const Loan& l : *it)
                recent = recent || l.rec.taxyear >= c.c2taxyear - 2;
            if (!recent)
                return false;
        }
        std::vector<LoanLine> lines;
        for (const Loan& l : *it) {
            const int code = loanCodeOf(l.rec.acnt);
            if (o.code && code != o.code)
                continue;
            const LoanFigures fig = loanFigures(l.rec, l.trans, mode);
            if (!fig.workedOut)
                continue;
            // Selection and print use the same rounded figures, so a loan listed with a balance of
            // 0.00 really was judged as 0.
            const double B = loansCents(fig.bal), D = loansCents(fig.repay);
            if (!loansListed(o, B, D))
                continue;
            LoanLine line;
            line.number = e.number;
            line.loanno = l.rec.loanno.trimmed();
            line.date = l.date;
            line.start = l.start;
            line.acnt = l.rec.acnt;
            const auto k = codes.find(code);
            line.desc = k != codes.end() ? k->second.first : QString();
            line.usd = k != codes.end() && k->second.second == QLatin1String("Y");
            line.amt = l.rec.amt;
            line.paid = loansCents(fig.paid);
            line.repay = D;
            line.bal = B;
            (line.usd ? usdLoans : zwgLoans)++;
            lines.push_back(line);
        }
        c.m1number = e.number;
        c.m1name = e.name;
        c.m1first = e.first;
        c.m1ppt = e.ppt;
        // Returning false leaves the employee unmarked, so marked employees and the keys of
        // kept.lines go together, which the layout relies on.
        if (lines.empty())
            return false;
        out.loans += int(lines.size());
        kept.lines.insert(e.key, std::move(lines));
        return true;
    };
    FrameCounts n;
    bool ok = false;
    try {
        ok = runWorkRows(f, steps, n, progress);
    } catch (...) {
        ok = false;
    }
    c.viewyear = heldYear;
    if (!ok) {
        kept.lines.clear();
        return false;
    }
    out.ran = true;
    out.read = n.read;
    out.employees = n.marked;
    // B for loans in both currencies, Y for US$ only, N for ZWG only and X when nothing was
    // listed.
    out.loanmix = usdLoans && zwgLoans ? QStringLiteral("B") : usdLoans ? QStringLiteral("Y") : zwgLoans ? QStringLiteral("N") : QStringLiteral("X");
    return true;
}

// Needs runLoansReport to have run in this session, with the same options. Replacing the form
// frees the previous rows, so a layout returned by an earlier call must no longer be used.
rep::LayoutPtr loansReportLayout(const LoansReportOptions& o, const QString& printmode)
{
    LoansForms& forms = currentSession().kept<LoansForms>();
    forms.form = std::make_unique<LoansForm>();
    LoansForm& form = *forms.form;
    form.rows = std::make_unique<rep::MemoryRows>(kLoansFields);
    const LoansKept& kept = currentSession().kept<LoansKept>();
    bool usd = false, zwg = false;
    for (const auto& lines : kept.lines)
        for (const LoanLine& l : lines)
            (l.usd ? usd : zwg) = true;
    // Decided from the loans actually kept, not from loansBothCurrencies: a two-currency period
    // whose listed loans are all US$ still gets the single-currency layout.
    const bool both = usd && zwg;
    FrameOptions range = o.ranges;
    if (range.fromppt.isEmpty() && range.toppt.isEmpty())
        range.toppt = QStringLiteral("~~~");
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(range);
    for (int i = 0; i < marked->count(); ++i) {
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        const QString key = marked->at(i, QStringLiteral("numberkey")).toString();
        if (kept.comp != ctx().c2comp || !kept.lines.contains(key))
            continue;
        bool first = true;
        for (const LoanLine& l : kept.lines.value(key)) {
            // Multiplying by z or u puts the figures in one currency's half: a US$ loan of 500
            // gives amt = 500, amt1 = 0 and amt5 = 500, so the column sums never mix currencies.
            const double z = l.usd ? 0.0 : 1.0, u = l.usd ? 1.0 : 0.0;
            form.rows->append({marked->at(i, QStringLiteral("p5ppt")).toString().trimmed(), marked->at(i, QStringLiteral("p1desc")).toString().trimmed(),
                               number, marked->at(i, QStringLiteral("p5name")).toString().trimmed(), l.loanno, l.date, l.start, l.acnt, l.desc,
                               l.amt, l.paid, l.repay, l.bal, l.amt * z, l.paid * z, l.repay * z, l.bal * z, l.amt * u, l.paid * u, l.repay * u,
                               l.bal * u, 1, first ? 1 : 0});
            first = false;
        }
    }
    form.layout = printmode == QLatin1String("E") ? sheet(o, both) : printed(o, both);
    form.layout->rows = form.rows.get();
    return form.layout;
}

bool loansReportOutput(const LoansReportOptions& o, LoansReportResult& out, Progress* progress)
{
    if (!runLoansReport(o, out, progress))
        return false;
    if (out.employees == 0) {
        dialogs().message(kNoLoanRecords);
        return false;
    }
    Context& c = ctx();
    const rep::LayoutPtr lay = loansReportLayout(o, c.printmode);
    // Fetched after loansReportLayout, which replaces the form; a reference taken earlier would be
    // left dangling.
    LoansForm& f = *currentSession().kept<LoansForms>().form;
    // The heading and output calls work from the shared context, so the fields changed below are
    // saved here and put back after sending.
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    const QString heldCall = c.callmode, heldFlag = c.p7flag84;
    c.p7flag84 = QStringLiteral("N");
    if (o.historic) {
        c.viewyear = o.year;
        // Both ends of the period range are set to one period: the chosen one for a historic run,
        // the company's current one otherwise.
        c.fromperiod = c.toperiod = o.period;
        c.callmode = QStringLiteral("P");
    } else {
        c.fromperiod = c.toperiod = c.c2period;
        c.callmode = QStringLiteral("C");
    }
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
    r.newpagebox = &page;
    if (c.printmode == QLatin1String("E"))
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool sent = n114pdatehds();
    // page is a local object, so the shared pointer to it is cleared before the function returns.
    r.newpagebox = nullptr;
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.callmode = heldCall;
    c.p7flag84 = heldFlag;
    return sent;
}

} // namespace qv
