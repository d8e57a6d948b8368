/*
 * Builds seven payslip layouts as bands of named elements and then adapts them to one run. A
 * constructor places the boxes and reads the company context for fixed captions; the matching fill
 * method finds boxes by name, shows, hides or re-sources them from the payslip request, and
 * attaches the employees' rows last. Names are therefore the contract between the two halves: a
 * renamed box must be renamed in the fills and in commonOptions too. The row sources are owned by
 * cursors_ while the layout holds a bare pointer to them, so the form must outlive its printing.
 * The file-local helpers are shared by several layouts, with Pen letting the same drawing code
 * serve one payslip per row or two side by side.
 */
#include "reports/payslips/paysliplayouts.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "reports/payslips/payslipparts.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace qv {

// The payslip helpers used here, named one by one so that no other slip name comes into qv.
using slip::kAmt;
using slip::lab;
using slip::fld;
using slip::amt;
using slip::calcAmt;
using slip::calcText;
using slip::field;
using slip::str;
using slip::n;
using slip::nonZero;
using slip::sum2;
using slip::frame;
using slip::hline;
using slip::standardDeduction;
using reportshared::is;
using reportshared::num;
using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::ElementKind;
using rep::Layout;
using rep::MemoryRows;
using rep::RowSource;

namespace {

using flagtext::Y;
using flagtext::N;
// Columns also reserve room in multiples of this pitch (top + 33 * kLine and the like), so a row
// added to a column has to be checked against the rule or foot drawn below it.
const double kLine = 10;   // line pitch of the condensed layouts

// Tells a bonus run from an ordinary one. An empty flag and N both mean ordinary; another value,
// not just Y, counts as a bonus run, and the fills then take the salary line off the payslip.
bool bonusRun()
{
    const QString f6 = ctx().c2f6;
    return !f6.isEmpty() && f6 != N;
}

// The company's own caption wins when it holds more than blanks, and it is trimmed. Otherwise the
// country decides: "Zam" gives NAPSA, "Ken" gives NSSF, and the rest, an empty country included,
// give NSSA.
QString nssaCaption()
{
    const Context& c = ctx();
    if (!c.nssacaption.trimmed().isEmpty()) return c.nssacaption.trimmed();
    return is(c.c2country, "Zam") ? QStringLiteral("NAPSA") : is(c.c2country, "Ken") ? QStringLiteral("NSSF") : QStringLiteral("NSSA");
}

// Follows the same order as nssaCaption: own caption first, then the country, with NHIF for "Ken"
// and NEC for the rest.
QString necCaption()
{
    const Context& c = ctx();
    if (!c.neccaption.trimmed().isEmpty()) return c.neccaption.trimmed();
    return is(c.c2country, "Ken") ? QStringLiteral("NHIF") : QStringLiteral("NEC");
}

// An empty setting counts as days, so "" and "D" print "Days" and other values print "Hours". The
// constructors call this, so the unit is fixed when the form is built and a later change of the
// setting does not reach that form.
QString leaveUnit()
{
    const QString u = ctx().c2leavehd;
    return u.isEmpty() || is(u, "D") ? QStringLiteral("Days") : QStringLiteral("Hours");
}

// A name of blanks alone counts as missing. A name that is there is trimmed, while the fallback is
// returned just as given.
QString nameOr(const QString& v, const QString& fallback) { return v.trimmed().isEmpty() ? fallback : v.trimmed(); }

// Switches an element of a layout on or off, and its twins of the second payslip of a page.
void showAll(Layout& l, const QString& nm, bool on)
{
    // A layout holds the plain name or the two suffixed ones, and commonOptions also passes names
    // that some layouts lack altogether. These calls therefore rely on show accepting a name it
    // cannot find.
    l.show(nm, on);
    l.show(nm + QStringLiteral("_a"), on);
    l.show(nm + QStringLiteral("_b"), on);
}

// The printed first-name part: first name (nickname with QVPARAM P7FLAG74 "Y"), initials, or
// the years worked where the layout has them.
QString firstPart(const RowSource& r, const QString& px, const QString& style, bool yearsWorked)
{
    // The nickname switch matters for style "Y" alone; the initials and the years worked do not
    // look at it.
    const bool nick = ctx().p7flag74 == Y;
    if (is(style, "Y")) return r.value(px + (nick ? QStringLiteral("m1nickname") : QStringLiteral("m1first"))).toString().trimmed();
    // With yearsWorked false, style "W" drops through to the initials below. A d3worked of 12
    // gives "Worked 12 Years", and a missing one counts as 0.
    if (is(style, "W") && yearsWorked)
        return QStringLiteral("Worked ") + QString::number(r.value(px + QStringLiteral("d3worked")).toInt()) + QStringLiteral(" Years");
    return r.value(px + QStringLiteral("m1inits")).toString().trimmed();
}

// A pen on a band: element names get the suffix of the payslip (small layout: "_a" left, "_b"
// right), fields the prefix of its row ("a." or "b."), positions the payslip's left edge.
struct Pen {
    // Held by reference, so a Pen is good just as long as its band stays where it is. The
    // constructors here finish drawing a band before they add the next one to the layout; keep to
    // that order.
    Band& b;
    QString px;       // field prefix
    QString sfx;      // element-name suffix
    // Added to the x of what the Pen methods draw. Code that calls b.add or the slip helpers
    // directly has to add it by hand, which is why such calls carry p.x0 or a literal 4 or 2.
    double x0 = 0;

    // Joins the row prefix to a field name: with px "b." the field "m3net" becomes "b.m3net",
    // which PairRows resolves to the right-hand employee. An empty px leaves the name unchanged.
    QString f(const char* field) const { return px + QString::fromLatin1(field); }
    QString nm(const QString& name) const { return name + sfx; }
    Element& lab(const char* name, double x, double y, const QString& caption, double w = 80) const
    {
        // Suffix and left edge are applied here, so callers write plain names and positions
        // relative to their own payslip. In the small layout "qrlppt" at 0 becomes "qrlppt_b" at
        // 400 for the right half.
        return slip::lab(b, nm(QString::fromLatin1(name)), x0 + x, y, caption, w);
    }
    Element& fld(const char* name, double x, double y, const char* field, double w = 80) const
    {
        return slip::fld(b, nm(QString::fromLatin1(name)), x0 + x, y, f(field), w);
    }
    Element& amt(const char* name, double x, double y, const char* field, double w = 56) const
    {
        return slip::amt(b, nm(QString::fromLatin1(name)), x0 + x, y, f(field), w);
    }
    Element& qty(const char* name, double x, double y, const char* field, double w = 30) const
    {
        // Built directly on Element::number because it needs the quantity mask, so the suffix, the
        // left edge and the prefix are all applied in this one expression.
        return b.add(Element::number(nm(QString::fromLatin1(name)), x0 + x, y, f(field), slip::kQty, w)).right().size(7);
    }
    Element& calc(const char* name, double x, double y, std::function<double(const RowSource&, const QString&)> v, double w = 56) const
    {
        // Copies the prefix into a local so that the closure captures a string by value. The Pen
        // is a local of the constructor and is gone when the report is printed; capturing it would
        // leave the closure with a dead object.
        const QString p = px;
        return calcAmt(b, nm(QString::fromLatin1(name)), x0 + x, y, [v, p](const RowSource& r) { return QVariant(v(r, p)); }, w);
    }
    Element& text(const char* name, double x, double y, std::function<QString(const RowSource&, const QString&)> v, double w = 80) const
    {
        // The prefix is copied for the same reason as in calc: the closure runs at print time,
        // after the Pen has gone.
        const QString p = px;
        return calcText(b, nm(QString::fromLatin1(name)), x0 + x, y, [v, p](const RowSource& r) { return QVariant(v(r, p)); }, w);
    }
    rep::RowTest nz(const char* field) const { return nonZero(f(field)); }
    // A caption and its amount, both printed only when the amount is not 0.
    void line(const char* cap, const char* am, double x, double ax, double y, const QString& caption, const char* field, double w = 56) const
    {
        // The caption's width is what is left before the amount less a gap of 2. With x 0 and ax
        // 184 it is 182 wide, so the caption cannot run into the figure.
        lab(cap, x, y, caption, ax - x - 2).when(nz(field));
        amt(am, ax, y, field, w);
    }
};

// A missing or null field converts to 0, so a row without a money, leave or payslip record adds
// nothing to a sum and needs no test of its own.
double v(const RowSource& r, const QString& px, const char* f) { return r.value(px + QString::fromLatin1(f)).toDouble(); }
// A null or missing field comes back as an empty string, and trimming makes a field padded with
// blanks count as empty in the tests of paidBy, bankOf and the others built on this.
QString s(const RowSource& r, const QString& px, const char* f) { return r.value(px + QString::fromLatin1(f)).toString().trimmed(); }

// The payment method the run wrote for him: with his allowance record (QVPAYALLOW) where his
// payslip kind has one, else with his condensed lines (QVPAYLINE), which the small kind has alone.
QString paidBy(const RowSource& r, const QString& px)
{
    const QString own = s(r, px, "p3paymethod");
    return own.isEmpty() ? s(r, px, "p7paymethod") : own;
}
// The payroll analysis reads it with the condensed lines, else with his allowance record (the
// bordered kind, for which a run may write no condensed lines).
QString linesPaidBy(const RowSource& r, const QString& px)
{
    const QString own = s(r, px, "p7paymethod");
    return own.isEmpty() ? s(r, px, "p3paymethod") : own;
}
// Decides whether the bank line prints. It goes through paidBy, so the line agrees with the method
// printed after "Paid By"; the comparison is with the exact text "Transfer", capitals included.
bool transfer(const RowSource& r, const QString& px) { return paidBy(r, px) == QLatin1String("Transfer"); }
// The bank and branch names of his payment: his deduction record's (QVPAYDEDN), else those of
// his condensed lines for the kinds without one.
QString bankOf(const RowSource& r, const QString& px)
{
    // The fallback hangs on the bank name alone, and branchOf repeats the same test, so that the
    // two names come from the same record.
    const QString own = s(r, px, "bankname");
    return own.isEmpty() ? s(r, px, "linebankname") : own;
}
QString branchOf(const RowSource& r, const QString& px)
{
    // Tests the bank name, not the branch name. If the deduction record names a bank but no
    // branch, the branch prints blank; falling back on the branch alone would pair one record's
    // bank with the other record's branch.
    return s(r, px, "bankname").isEmpty() ? s(r, px, "linebranchname") : s(r, px, "branchname");
}

// The heading lines of a condensed payslip (mini and small), `w` wide.
double compactHeading(const Pen& p, bool small)
{
    // Draws seven lines and returns the y at which compactBody has to start. The height does not
    // depend on the data or on `small`, so the two halves of a small payslip row begin their
    // bodies level.
    double y = 0;
    p.lab("qrlppt", 0, y, small ? QStringLiteral("Ppt") : QStringLiteral("Pay Point"), 40);
    p.fld("qrdppt", 42, y, "p5ppt", 24);
    p.fld("qrdpptdesc", 68, y, "p1desc", 100);
    p.lab("qrlcompcap", 180, y, QStringLiteral("Company"), 44);
    p.lab("qrlcomp", 226, y, ctx().c2name, 150).bold();
    y += kLine;
    p.lab("qrlempno", 0, y, small ? QStringLiteral("Number") : QStringLiteral("Employee No."), 52);
    p.fld("qrdempno", 54, y, "p5number", 40);
    // A placeholder that prints nothing. commonOptions replaces its calc with the name in the
    // requested style, so a fill that left out commonOptions would print payslips without names.
    p.text("qrdname", 100, y, [](const RowSource&, const QString&) { return QString(); }, 200).bold();
    y += kLine;
    p.lab("qrljob", 0, y, small ? QStringLiteral("Job") : QStringLiteral("Job Title"), 40);
    p.fld("qrdjob", 42, y, "m1job", 100);
    p.lab("qrlgrade", 150, y, QStringLiteral("Grade"), 28);
    p.fld("qrdgrade", 180, y, "m1grade", 40);
    p.lab("qrlidcap", 226, y, QStringLiteral("ID No"), 36);
    p.fld("qrdid", 264, y, "m1idno", 100);
    y += kLine;
    // The closure keeps its own copy of the prefix, because the Pen passed in does not live until
    // printing. The label goes when the employee has no number, while the field next to it is then
    // blank by itself.
    p.lab("qrlnssa", 0, y, QStringLiteral("NSSA No"), 40).when([px = p.px](const RowSource& r) { return !s(r, px, "m1nssano").isEmpty(); });
    p.fld("qrdnssa", 42, y, "m1nssano", 80);
    p.lab("qrlcost", 150, y, QStringLiteral("Cost Centre"), 50);
    p.fld("qrdcost", 202, y, "m1cost", 40);
    p.fld("qrdcostdesc", 244, y, "c1desc", 130);
    y += kLine;
    p.lab("qrlpaidby", 0, y, QStringLiteral("Paid By"), 34);
    p.text("qrdpaidby", 36, y, paidBy, 60);
    // The account is m1acno followed directly by m1acnoxtra, with no space between: "1234" and
    // "56" print as "123456". An employee not paid by transfer gets an empty string, and the line
    // stays free.
    p.text("qrdbank", 98, y, [](const RowSource& r, const QString& px) {
        return transfer(r, px) ? QStringLiteral("Bank ") + bankOf(r, px) + QStringLiteral(" Branch ") + branchOf(r, px)
                                   + QStringLiteral(" Acnt ") + s(r, px, "m1acno") + s(r, px, "m1acnoxtra")
                               : QString();
    }, 280);
    y += kLine;
    p.lab("qrllvetaken", 0, y, QStringLiteral("Leave Taken"), 48);
    // Pen has no method that takes a mask of its own, so suffix, left edge and prefix are written
    // out here. Leaving out p.x0 or p.f would put the right-hand payslip's figure on the left one
    // or show the wrong employee's leave.
    p.b.add(Element::number(p.nm(QStringLiteral("qrdlvetaken")), p.x0 + 50, y, p.f("m2lvetaken"), QStringLiteral("0.##"), 24)).size(7);
    p.lab("qrllvetakenunit", 76, y, leaveUnit(), 26);
    p.lab("qrllvedue", 104, y, QStringLiteral("Leave Due"), 42);
    p.b.add(Element::number(p.nm(QStringLiteral("qrdlvedue")), p.x0 + 148, y, p.f("m2lvedue"), QStringLiteral("0.###"), 28)).size(7);
    p.lab("qrllveunit", 178, y, leaveUnit(), 26);
    p.lab("qrlleavepp", 208, y, QStringLiteral("Leave Pay Periods"), 72).when(p.nz("l3qty"));
    // The last section of the mask, a blank, is for zero, so the figure disappears together with
    // its caption, which is tested on the same field.
    p.b.add(Element::number(p.nm(QStringLiteral("qrdleavepp")), p.x0 + 282, y, p.f("l3qty"), QStringLiteral("0.##;-0.##; "), 24)).size(7);
    y += kLine;
    p.lab("qrlloandedn", 0, y, QStringLiteral("Loan Dedn"), 44).when(p.nz("p4loanamt"));
    p.amt("qrdloandedn", 46, y, "p4loanamt", 50);
    p.lab("qrlloanbal", 104, y, small ? QStringLiteral("Loan Bal") : QStringLiteral("Loan Balance"), 52).when(p.nz("p4loanbal"));
    p.amt("qrdloanbal", 158, y, "p4loanbal", 50);
    // A blank status and "N" both mean nothing to report; another status prints the words "Early
    // Paid".
    p.lab("qrlearly", 226, y, QStringLiteral("Early Paid"), 50).when([px = p.px](const RowSource& r) {
        const QString st = s(r, px, "m1status");
        return !st.isEmpty() && st != QLatin1String("N");
    });
    // The last of the seven lines stands at 60, so a pitch of 10 and a gap of 4 give a returned
    // height of 74.
    y += kLine + 4;
    return y;
}

// The summary column of a condensed payslip: each caption's box ends before its amount's box
// begins, so that a wide amount (a net of five figures and more) stands apart from its caption;
// the column ends within the payslip's width (the small layout's second payslip starts at 400).
constexpr double kCompactWidth = 396;
// With these figures captions run from 296 to 344 and amounts from 346 to 396, which makes the
// amounts 50 wide and leaves 4 free before the second payslip at 400. Widening the caption narrows
// the amount by as much.
constexpr double kSumCaptionX = 296, kSumCaptionW = 48;
constexpr double kSumAmountX = kSumCaptionX + kSumCaptionW + 2, kSumAmountW = kCompactWidth - kSumAmountX;

// The body of a condensed payslip: earnings (the salary line, short time and the six condensed
// lines), deductions (the eleven condensed lines) and the summary.
void compactBody(const Pen& p, double top, bool small)
{
    // Draws three columns from the same starting line. Each column sets y back to `lines` and
    // counts down by itself, so a row added to one does not move the others, though it may reach
    // what the caller draws below.
    const Context& c = ctx();
    double y = top;
    p.lab("qrhearn", 0, y, QStringLiteral("Earnings"), 80).bold();
    p.lab("qrhqty", 82, y, QStringLiteral("Qty"), 30).bold().right();
    p.lab("qrhamt", 114, y, QStringLiteral("Amount"), 56).bold().right();
    p.lab("qrhdedn", 176, y, QStringLiteral("Deductions"), 70).bold();
    p.lab("qrhsummary", kSumCaptionX, y, QStringLiteral("Summary"), 70).bold();
    // The rule is drawn by a helper that knows nothing of the Pen, hence the explicit suffix and
    // left edge.
    hline(p.b, p.nm(QStringLiteral("qrlinehead")), p.x0, y + kLine, kCompactWidth);
    y += kLine + 2;
    const double lines = y;
    // Earnings.
    const bool wages = !is(c.c2sw, "S");
    // A company that is not on "S" prints the rate in place of the caption, so a rate of 1250.5
    // gives "Rate 1,250.50". The choice is made when the form is built and captured by value.
    p.text("qrdsalcap", 0, y, [wages](const RowSource& r, const QString& px) {
        if (wages) return QStringLiteral("Rate ") + formatFloat(v(r, px, "m3rate"), QStringLiteral("###,##0.00"));
        return QStringLiteral("Basic Salary");
    }, 80);
    p.qty("qrddays", 82, y, "m1days");
    // The small layout takes salary, gross, total deductions and net from the m3pr fields, the
    // mini from the plain ones. Keep the four together, or the column no longer adds up. fillmini
    // later turns the mini's salary to m3netsal outside a bonus run.
    p.amt("qrdsalary", 114, y, small ? "m3prsalary" : "m3salary");
    y += kLine;
    p.lab("qrlstime", 0, y, nameOr(c.p7stimename, QStringLiteral("Short Time")), 80).when(p.nz("m3stime"));
    p.qty("qrdstimeqty", 82, y, "m1stime").when(p.nz("m3stime"));
    // Short time is held as a positive figure and is turned round here, so 50 prints as -50 among
    // the earnings.
    p.calc("qrdstime", 114, y, [](const RowSource& r, const QString& px) { return -v(r, px, "m3stime"); });
    y += kLine;
    for (int i = 1; i <= 6; ++i, y += kLine) {
        const QString k = n(i);
        Element& d = slip::fld(p.b, p.nm(QStringLiteral("qrdadesc") + k), p.x0, y, p.f("p7adesc") + k, 80);
        // In the small layout the sixth line may carry an amount without a name. It then prints
        // "Other Allowances", provided the amount is at least half a cent either way; a name that
        // is there is kept, and an empty line stays empty.
        if (i == 6 && small) {
            d.calc = [px = p.px](const RowSource& r) {
                const QString t = s(r, px, "p7adesc6");
                return QVariant(t.isEmpty() && std::fabs(v(r, px, "p7amt6")) >= 0.005 ? QStringLiteral("Other Allowances") : t);
            };
        }
        p.b.add(Element::number(p.nm(QStringLiteral("qrdaqty") + k), p.x0 + 82, y, p.f("p7qty") + k, slip::kQty, 30)).right().size(7);
        slip::amt(p.b, p.nm(QStringLiteral("qrdaamt") + k), p.x0 + 114, y, p.f("p7amt") + k, 56);
    }
    // Deductions.
    y = lines;
    // Ten lines carry their own description; the eleventh has a fixed caption and no description
    // field. Eleven lines end at lines + 110, which is where the small layout puts its account
    // line, so a twelfth would print over it.
    for (int i = 1; i <= 11; ++i, y += kLine) {
        const QString k = n(i);
        if (i == 11)
            p.lab("qrlddesc11", 176, y, small ? QString() : QStringLiteral("Other Deductions"), 70).when(p.nz("p7damt11"));
        else
            slip::fld(p.b, p.nm(QStringLiteral("qrdddesc") + k), p.x0 + 176, y, p.f("p7ddesc") + k, 70);
        slip::amt(p.b, p.nm(QStringLiteral("qrddamt") + k), p.x0 + 244, y, p.f("p7damt") + k, 48);
    }
    // Summary.
    y = lines;
    // Places a caption and its amount on one line and moves y on. It captures y by reference, so
    // the order of the calls below is the printed order, and a skipped call closes the gap.
    auto sum = [&](const char* cap, const char* am, const QString& caption, std::function<double(const RowSource&, const QString&)> fn) {
        p.lab(cap, kSumCaptionX, y, caption, kSumCaptionW);
        p.calc(am, kSumAmountX, y, std::move(fn), kSumAmountW);
        y += kLine;
    };
    // The closure keeps the bare pointer, not a copy of the text. That is sound for string
    // literals, which last as long as the program; a field name built at run time must not be
    // passed here.
    auto fv = [](const char* f) { return [f](const RowSource& r, const QString& px) { return v(r, px, f); }; };
    sum("qrlmearn", "qrdmearn", small ? QStringLiteral("Earnings") : QStringLiteral("Allowances"), fv("m3earnings"));
    sum("qrlmgross", "qrdmgross", QStringLiteral("Gross"), fv(small ? "m3prgross" : "m3gross"));
    sum("qrlmben", "qrdmben", QStringLiteral("Benefits"), fv("m3ben"));
    // Standard and sundry deductions in one figure: 120 and 30 print as 150. PAYE is left out
    // because it has the next line to itself.
    sum("qrlmdedns", "qrdmdedns", QStringLiteral("Deductions"), [](const RowSource& r, const QString& px) { return v(r, px, "m3dedns") + v(r, px, "m3odedns"); });
    sum("qrlmpaye", "qrdmpaye", QStringLiteral("PAYE"), fv("m3paye"));
    // The mini has this extra line, so its total and net stand one line lower than in the small
    // layout.
    if (!small) sum("qrlmneg", "qrdmneg", QStringLiteral("Negative Allow"), fv("m3negall"));
    sum("qrlmtot", "qrdmtot", QStringLiteral("Total Dedn"), fv(small ? "m3prtotdedns" : "m3totdedns"));
    // Written out instead of going through `sum`, because caption and amount are both set bold and
    // `sum` hands back neither.
    p.lab("qrlmnet", kSumCaptionX, y, QStringLiteral("Net Pay Due"), kSumCaptionW).bold();
    p.calc("qrdmnet", kSumAmountX, y, fv(small ? "m3prnet" : "m3net"), kSumAmountW).bold();
    y += kLine;
    // The caption here is wider than the column's usual 48: it runs from 296 to 352, so the figure
    // starts at 354 and takes what is left up to 396.
    if (small) {
        p.lab("qrlnettime", kSumCaptionX, y, QStringLiteral("Net Days Worked"), 56);
        p.b.add(Element::number(p.nm(QStringLiteral("qrdnettime")), p.x0 + 354, y, p.f("m1nettime"), QStringLiteral("0.##"), kCompactWidth - 354)).right().size(7);
        // The account line starts switched off; fillsmall turns it on when leave due is not asked
        // for. Its place is the line just below the eleven deductions.
        p.lab("qrlacnt", 176, lines + 11 * kLine, QStringLiteral("Acnt"), 24).enabled = false;
        p.fld("qrdacnt", 202, lines + 11 * kLine, "p7acnt", 100).enabled = false;
    } else {
        // The period's contributions with the leave pay periods taken in it (monthly companies).
        const bool monthly = c.c2paid.isEmpty() || is(c.c2paid, "M");
        // Scales a contribution by the current period plus the leave pay periods taken in it: 50
        // with l3qty 2 prints 150 for a monthly company and 50 for the others. An employee marked
        // "N" in p5herenow prints 0, and a missing l3qty leaves the figure as it is.
        auto ytd = [monthly](const char* f) {
            return [f, monthly](const RowSource& r, const QString& px) {
                if (s(r, px, "p5herenow") == QLatin1String("N")) return 0.0;
                return v(r, px, f) * (monthly ? 1 + v(r, px, "l3qty") : 1);
            };
        };
        y += 4;
        sum("qrlypension", "qrdypension", QStringLiteral("YTD Pension"), ytd("m2pensione"));
        sum("qrlynec", "qrdynec", QStringLiteral("YTD ") + necCaption(), ytd("m2nece"));
        sum("qrlymedaid", "qrdymedaid", QStringLiteral("YTD Med Aid"), ytd("m2medaidtot"));
        sum("qrlyunion", "qrdyunion", QStringLiteral("YTD Union"), ytd("m2union"));
    }
}

// The payroll totals of the printed employees: one sum per line over the rows' prefixes ("" one
// payslip per row, "a." and "b." two).
void payrollTotals(Layout& l, const QStringList& prefixes, bool compact, bool blank, double width)
{
    // Builds the summary band once, at construction. Its amounts are worked out from the rows as
    // they print, so they cover the employees of this run and not the company's stored totals;
    // wholeRun decides in the fills whether the band is printed.
    const Context& c = ctx();
    Band& b = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 300);
    lab(b, QStringLiteral("qrltotals"), 0, 0, QStringLiteral("Payroll Totals"), 200).bold();
    double y = 14;
    // On the mini and small layouts some amounts are left off unless c2sepbonus is N; an empty
    // setting counts as not N. The captions stay and the lines keep their places, since `line`
    // switches off the amount alone.
    const bool sepBlank = compact && c.c2sepbonus != N;
    // Adds a sum with no field of its own: calc gives the contribution of one printed row, added
    // up over the row's prefixes. On the small layout a row with nets of 500 and 300 contributes
    // 800, and a missing right-hand employee contributes 0.
    auto add = [&](const QString& name, double x, std::function<double(const RowSource&, const QString&)> fn, bool on = true) {
        Element e = Element::sum(QStringLiteral("qrdt_") + name, x, y, QString(), kAmt, 70);
        e.calc = [fn, prefixes](const RowSource& r) {
            double t = 0;
            for (const QString& px : prefixes) t += fn(r, px);
            return QVariant(t);
        };
        // Set before the element goes into the band, so that the stored element carries the
        // switch.
        e.enabled = on;
        b.add(e).right().size(7);
    };
    auto fv = [](const char* f) { return [f](const RowSource& r, const QString& px) { return v(r, px, f); }; };
    auto line = [&](const char* name, const QString& caption, std::function<double(const RowSource&, const QString&)> fn, bool on = true) {
        lab(b, QStringLiteral("qrlt_") + QString::fromLatin1(name), 0, y, caption, 110);
        add(QString::fromLatin1(name), 112, std::move(fn), on);
        y += kLine;
    };
    line("salary", QStringLiteral("Basic Salary"), fv("m3salary"), !sepBlank);
    line("stime", QStringLiteral("Short Time"), fv("m3stime"));
    line("allow", QStringLiteral("Allowances"), fv("m3earnings"));
    line("gross", QStringLiteral("Gross"), fv("m3gross"));
    line("ben", QStringLiteral("Benefits"), fv("m3ben"), !sepBlank);
    line("std", QStringLiteral("Std Dedns"), fv("m3dedns"));
    line("sundry", QStringLiteral("Sundry Dedns"), fv("m3odedns"));
    // Shows the tax in two parts above its total: with m3paye 103 and m3aids 3 the lines read 100,
    // 3 and 103.
    line("payenoaids", QStringLiteral("PAYE excl AIDS"), [](const RowSource& r, const QString& px) { return v(r, px, "m3paye") - v(r, px, "m3aids"); });
    line("aids", QStringLiteral("AIDS Levy"), fv("m3aids"));
    line("paye", QStringLiteral("Total PAYE"), fv("m3paye"));
    line("totdedns", QStringLiteral("Total Dedns"), fv("m3totdedns"));
    line("net", QStringLiteral("Net Pay"), fv("m3net"));
    line("roundall", QStringLiteral("Round Allow"), fv("m3roundall"));
    // In a compact bonus run the rounding deduction counts as 0 unless c2sepbonus is "X". The line
    // is kept and its sum comes to 0, unlike the amounts switched off by sepBlank.
    const bool roundbf = !compact || !bonusRun() || is(c.c2sepbonus, "X");
    line("roundbf", QStringLiteral("Round Dedn"), [roundbf](const RowSource& r, const QString& px) { return roundbf ? v(r, px, "m3roundbf") : 0.0; });
    line("negall", QStringLiteral("Negative Pay"), fv("m3negall"));
    line("negbf", QStringLiteral("Negative Pay B/F"), fv("m3negbf"), !sepBlank);
    line("loanamt", QStringLiteral("Loan Dedns"), fv("m3loanamt"), !sepBlank);
    line("loanbal", QStringLiteral("Loan Balance"), fv("m3loanbal"), !sepBlank);
    line("savings", QStringLiteral("Savings"), fv("m3savings"));
    line("union", QStringLiteral("Union"), fv("m3union"));
    if (blank) line("medexp", QStringLiteral("Medical Expenses"), fv("m3ymedexp"));
    y += 4;
    lab(b, QStringLiteral("qrlt_emp"), 112, y, QStringLiteral("Employee Contributions"), 70).right();
    lab(b, QStringLiteral("qrlt_comp"), 192, y, QStringLiteral("Company Contributions"), 70).right();
    y += kLine;
    // Two sums on one line, the employee's at 112 and the company's at 192, under their headings.
    // The letters e and c at the end keep the element names apart.
    auto pair = [&](const char* name, const QString& caption, std::function<double(const RowSource&, const QString&)> e,
                    std::function<double(const RowSource&, const QString&)> co) {
        lab(b, QStringLiteral("qrlt_") + QString::fromLatin1(name), 0, y, caption, 110);
        add(QString::fromLatin1(name) + QLatin1Char('e'), 112, std::move(e));
        add(QString::fromLatin1(name) + QLatin1Char('c'), 192, std::move(co));
        y += kLine;
    };
    pair("pension", QStringLiteral("Pension"), fv("m3pensione"), fv("m3pensionc"));
    pair("pension2", QStringLiteral("2nd Pension"), fv("m3pension2e"), fv("m3pension2c"));
    pair("nssa", QStringLiteral("NSSA"), fv("m3nssae"), fv("m3nssac"));
    pair("nec", QStringLiteral("NEC"), fv("m3nece"), fv("m3necc"));
    // The employee's side is his own medical aid plus the part for dependants, while the company's
    // side is a single field.
    pair("medaid", QStringLiteral("Medical Aid"), [](const RowSource& r, const QString& px) { return v(r, px, "m3medaide") + v(r, px, "m3medaiddep"); },
         fv("m3medaidc"));
    y += 4;
    lab(b, QStringLiteral("qrlt_count"), 0, y, QStringLiteral("Employees Printed"), 110);
    Element cnt = Element::sum(QStringLiteral("qrdt_count"), 112, y, QString(), slip::kCount, 70);
    // Counts employees and not rows. Five employees on the small layout make three rows, which add
    // 2, 2 and 1, because the empty right half of the last row has a blank number.
    cnt.calc = [prefixes](const RowSource& r) {
        int k = 0;
        for (const QString& px : prefixes)
            if (!r.value(px + QStringLiteral("p5number")).toString().trimmed().isEmpty()) ++k;
        return QVariant(k);
    };
    b.add(cnt).right().size(7);
    y += kLine + 6;
    lab(b, QStringLiteral("qrlend"), 0, y, slip::kEndOfReport, width).centre();
    // Replaces the provisional height given to addBand with the space used, which varies with the
    // optional medical expenses line.
    b.height = y + 14;
}

// The options every condensed, blank and analysis payslip follows: identity, job, grade, leave,
// cost centre, name style.
void commonOptions(Layout& l, bool yearsWorked)
{
    // Call this first in a fill: it sets the calc of the name and the shown state of boxes that
    // some fills then change again. It copes with plain and suffixed names alike, so it serves
    // layouts with one payslip per row and with two.
    const PayslipRequest& r = payslipreq();
    showAll(l, QStringLiteral("qrlidcap"), !is(r.idno, "N"));
    showAll(l, QStringLiteral("qrdid"), !is(r.idno, "N"));
    // findElement gives null for a name the layout lacks, so one loop covers both kinds of layout.
    // The element's own suffix also tells which half of the row its field has to come from.
    for (const QString& sfx : {QString(), QStringLiteral("_a"), QStringLiteral("_b")}) {
        if (Element* e = l.findElement(QStringLiteral("qrlidcap") + sfx)) e->caption = is(r.idno, "T") ? QStringLiteral("Tin No") : QStringLiteral("ID No");
        if (Element* e = l.findElement(QStringLiteral("qrdid") + sfx)) {
            // Turns an element suffix into a row prefix: "_a" gives "a.", "_b" gives "b.", and no
            // suffix gives no prefix. Element names and field names have to keep to this pairing.
            const QString px = sfx.isEmpty() ? QString() : sfx.mid(1) + QLatin1Char('.');
            e->field = px + (is(r.idno, "T") ? QStringLiteral("m1tinno") : QStringLiteral("m1idno"));
        }
        if (Element* e = l.findElement(QStringLiteral("qrdname") + sfx)) {
            const QString px = sfx.isEmpty() ? QString() : sfx.mid(1) + QLatin1Char('.');
            const QString style = r.namestyle;
            // Copies the prefix and the style, as it runs at print time when the request may have
            // changed. The trim takes away the leading space left by an empty first part.
            e->calc = [px, style, yearsWorked](const RowSource& row) {
                return QVariant((firstPart(row, px, style, yearsWorked) + QLatin1Char(' ') + s(row, px, "m1name")).trimmed());
            };
        }
    }
    // The options do not share one spelling: the job wants "Yes", grade and leave want "Y", and
    // the cost centre prints unless it is "No". An empty option therefore hides the job but shows
    // the cost centre.
    for (const char* nm : {"qrljob", "qrdjob"}) showAll(l, QString::fromLatin1(nm), is(r.job, "Yes"));
    for (const char* nm : {"qrlgrade", "qrdgrade"}) showAll(l, QString::fromLatin1(nm), is(r.showgrade, "Y"));
    for (const char* nm : {"qrllvedue", "qrdlvedue", "qrllveunit"}) showAll(l, QString::fromLatin1(nm), is(r.lvedue, "Y"));
    for (const char* nm : {"qrllvetaken", "qrdlvetaken", "qrllvetakenunit"}) showAll(l, QString::fromLatin1(nm), is(r.lvetaken, "Y"));
    for (const char* nm : {"qrlcost", "qrdcost", "qrdcostdesc"}) showAll(l, QString::fromLatin1(nm), !is(r.cost, "No"));
}

// True for an ordinary run over a list of employees. With one PDF for each employee, or with
// picked staff, the printed totals would cover just those few payslips, so the fills use this to
// leave out the totals band.
bool wholeRun()
{
    const PayslipRequest& r = payslipreq();
    return !is(r.onepdfeach, "Y") && !is(r.specificstaff, "Y");
}

// The rows of the small layout: two employees per printed row, the left one's fields as "a.…",
// the right one's as "b.…" (empty on the last row of an odd count).
class PairRows : public RowSource {
public:
    // Takes over the rows, so they live as long as this view of them. The count and the field
    // values are read from them on demand and nothing is copied.
    explicit PairRows(std::unique_ptr<MemoryRows> base) : base_(std::move(base)) {}
    void first() override { pos_ = 0; }
    // Five employees give rows at positions 0, 1 and 2; at position 3 the test is 6 >= 5 and the
    // run ends. With no employees the first test is 0 >= 0, and nothing prints.
    bool eof() const override { return 2 * pos_ >= base_->count(); }
    void next() override { ++pos_; }
    QVariant value(const QString& f) const override
    {
        // A field without a prefix is read from the left-hand employee. At position 2 the left
        // half is employee 4, counted from 0, and the right half employee 5.
        const int row = 2 * pos_ + (f.startsWith(QLatin1String("b.")) ? 1 : 0);
        const QString name = f.startsWith(QLatin1String("a.")) || f.startsWith(QLatin1String("b.")) ? f.mid(2) : f;
        // Past the end, as in the right half of the last row of an odd count, an invalid value is
        // returned. It reads as blank text and as 0, so the payslip's own test hides it and the
        // sums are not changed.
        if (row >= base_->count()) return QVariant();
        return base_->at(row, name);
    }

private:
    std::unique_ptr<MemoryRows> base_;
    // Counts printed rows, not employees; the employee index is twice this, plus one for the right
    // half.
    int pos_ = 0;
};

} // namespace

// =============================================================================================
// Twenty-allowance payslip

Tqvqb20allow::Tqvqb20allow() : Tqvqborderall(QStringLiteral("Tqvqb20allow"))
{
    // Tells the base class to keep the totals pages in mode "E". It has to be set before
    // fill20allow runs, since that method ends in the base's buildTotals.
    totalsInModeE_ = true;
    const Context& c = ctx();
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("20 Allowances Bordered Payslip ");
    l.page.landscape();
    Band& gh = l.addBand(QStringLiteral("qrgppt"), BandKind::GroupHeader, 14);
    // A header belongs to a run of rows with the same pay point. The rows come in the order of the
    // employee list, so the caller has to pass the list ordered by pay point, or a pay point's
    // header prints more than once.
    gh.groupField = QStringLiteral("p5ppt");
    gh.reprintOnNewPage = false;
    Element& g = calcText(gh, QStringLiteral("qrgpptcap"), 0, 2, [](const RowSource& r) {
        return QVariant(QStringLiteral("Pay Point ") + str(r, "p5ppt") + QLatin1Char(' ') + str(r, "p1desc"));
    }, 300);
    g.font.bold = true;
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 500);
    frame(b, QStringLiteral("qrshape"), 0, 0, 786, 490);
    // The Pen starts 4 inside the frame. The elements added straight to the band below repeat that
    // 4 in their positions, so a change of the inset has to be made in both places.
    Pen p{b, QString(), QString(), 4};
    // Heading.
    double y = 4;
    p.lab("qrlppt", 0, y, QStringLiteral("Pay Point"), 40);
    p.fld("qrdppt", 42, y, "p5ppt", 24);
    p.fld("qrdpptdesc", 68, y, "p1desc", 120);
    p.lab("qrlcost", 200, y, QStringLiteral("Cost Centre"), 50);
    p.fld("qrdcost", 252, y, "m1cost", 40);
    p.fld("qrdcostdesc", 294, y, "c1desc", 120);
    p.lab("qrlversion", 430, y, QStringLiteral("Version ") + c.releaseno, 80);
    p.lab("qrlcomp", 540, y, c.c2name, 240).bold();
    y += kLine + 2;
    p.lab("qrlidcap", 0, y, QStringLiteral("ID No"), 40);
    p.fld("qrdid", 42, y, "m1idno", 100);
    p.lab("qrljob", 200, y, QStringLiteral("Job Title"), 50);
    p.fld("qrdjob", 252, y, "m1job", 150);
    p.lab("qrlempno", 540, y, QStringLiteral("Employee No."), 60);
    p.fld("qrdempno", 602, y, "p5number", 50);
    y += kLine + 2;
    // Empty until filled: commonOptions puts a name here, and fill20allow then replaces it with
    // its own arrangement of first name, initials and surname.
    p.text("qrdname", 0, y, [](const RowSource&, const QString&) { return QString(); }, 300).bold();
    p.lab("qrlpaidby", 320, y, QStringLiteral("Paid By"), 36);
    p.text("qrdpaidby", 358, y, paidBy, 60);
    p.text("qrdbank", 420, y, [](const RowSource& r, const QString& px) {
        return transfer(r, px) ? QStringLiteral("Bank ") + bankOf(r, px) + QStringLiteral("  Branch ") + branchOf(r, px)
                                   + QStringLiteral("  Acnt ") + s(r, px, "m1acno") + s(r, px, "m1acnoxtra")
                               : QString();
    }, 360);
    y += kLine + 2;
    p.lab("qrllvetaken", 0, y, QStringLiteral("Leave Taken"), 50);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 4 + 52, y, QStringLiteral("m2lvetaken"), QStringLiteral("0.##"), 28)).size(7);
    p.lab("qrllvetakenunit", 82, y, leaveUnit(), 28);
    p.lab("qrllvedue", 116, y, QStringLiteral("Leave Due"), 44);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 4 + 162, y, QStringLiteral("m2lvedue"), QStringLiteral("0.###"), 28)).size(7);
    p.lab("qrllveunit", 192, y, leaveUnit(), 28);
    p.lab("qrlgrade", 230, y, QStringLiteral("Grade"), 28);
    p.fld("qrdgrade", 260, y, "m1grade", 50);
    p.lab("qrlnssa", 320, y, QStringLiteral("NSSA No"), 40).when(p.nz("m1nssano"));
    p.fld("qrdnssa", 362, y, "m1nssano", 80);
    p.lab("qrlpaydate", 540, y, QStringLiteral("Pay Date"), 40);
    p.lab("qrdpaydate", 582, y, c.c2paydate, 80);
    y += kLine + 2;
    p.lab("qrlloandedn", 0, y, QStringLiteral("Loan Dedn"), 50).when(p.nz("p4loanamt"));
    p.amt("qrdloandedn", 52, y, "p4loanamt", 56);
    // Tests the balance left after this period's deduction and not the stored one: a balance of
    // 100 with a deduction of 100 leaves nothing, and the caption goes.
    p.lab("qrlloanbal", 116, y, QStringLiteral("Loan Balance"), 56).when(
        [](const RowSource& r) { return std::fabs(num(r, "m3loanbal") - num(r, "m3loanamt")) >= 0.005; });
    // The same difference that its caption tests: a balance of 1000 with a deduction of 100 prints
    // 900.
    p.calc("qrdloanbal", 174, y, [](const RowSource& r, const QString&) { return num(r, "m3loanbal") - num(r, "m3loanamt"); });
    p.lab("qrlcompmedaid", 240, y, QStringLiteral("Comp M/Aid"), 48).when(p.nz("m3medaidc"));
    p.amt("qrdcompmedaid", 290, y, "m3medaidc");
    p.lab("qrlytdmedaid", 356, y, QStringLiteral("YTD Med Aid"), 50);
    p.calc("qrdytdmedaid", 408, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaide"); });
    p.lab("qrlytdcomedaid", 470, y, QStringLiteral("YTD Co M/Aid"), 54);
    p.calc("qrdytdcomedaid", 526, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaidc"); });
    p.lab("qrlearly", 600, y, QStringLiteral("Early Paid"), 50).when([](const RowSource& r) {
        const QString st = str(r, "m1status");
        return !st.isEmpty() && st != QLatin1String("N");
    });
    y += kLine + 4;
    p.lab("qrhallow", 0, y, QStringLiteral("Allowances"), 100).bold();
    p.lab("qrhqty", 140, y, QStringLiteral("Qty"), 40).bold().right();
    p.lab("qrhsundry", 252, y, QStringLiteral("Sundry Deductions"), 100).bold();
    p.lab("qrhstd", 446, y, QStringLiteral("Std Deductions"), 100).bold();
    p.lab("qrhsummary", 616, y, QStringLiteral("Summary"), 90).bold();
    hline(b, QStringLiteral("qrline2"), 0, y + kLine, 786);
    y += kLine + 3;
    // The four columns below start from this line, and the foot is placed from it as well, so
    // `top` must not be moved between them.
    const double top = y;
    // Income: salary line, short time, slots 1 to 20, the six condensed lines, rounding.
    p.text("qrdsalcap", 0, y, [](const RowSource&, const QString&) { return QStringLiteral("Basic Salary"); }, 100);
    p.qty("qrddays", 140, y, "m1days", 40);
    p.amt("qrdsalary", 184, y, "m3salary");
    y += kLine;
    p.lab("qrlstime", 0, y, QStringLiteral("Short Time"), 100).when(p.nz("m3stime"));
    p.text("qrdstimeqty", 102, y, [](const RowSource& r, const QString&) {
        if (std::fabs(num(r, "m1stime")) < 0.005) return QString();
        return formatFloat(num(r, "m1stime"), QStringLiteral("0.##")) + (is(ctx().c2stimehd, "D") ? QStringLiteral(" Days") : QStringLiteral(" Hrs"));
    }, 78).when(p.nz("m3stime"));
    p.calc("qrdstime", 184, y, [](const RowSource& r, const QString&) { return -num(r, "m3stime"); });
    y += kLine;
    // The twenty slots keep their places when empty. The six condensed lines follow them under
    // names with an added p, so that no two elements of the band share a name.
    for (int k = 1; k <= 20; ++k, y += kLine) {
        fld(b, QStringLiteral("qrdadesc") + n(k), 4, y, QStringLiteral("p3desc") + n(k), 136);
        b.add(Element::number(QStringLiteral("qrdaqty") + n(k), 4 + 140, y, QStringLiteral("p3qty") + n(k), slip::kQty, 40)).right().size(7);
        amt(b, QStringLiteral("qrdaamt") + n(k), 4 + 184, y, QStringLiteral("p3amt") + n(k), 56);
    }
    for (int k = 1; k <= 6; ++k, y += kLine) {
        fld(b, QStringLiteral("qrdpadesc") + n(k), 4, y, QStringLiteral("p7adesc") + n(k), 136);
        b.add(Element::number(QStringLiteral("qrdpaqty") + n(k), 4 + 140, y, QStringLiteral("p7qty") + n(k), slip::kQty, 40)).right().size(7);
        amt(b, QStringLiteral("qrdpaamt") + n(k), 4 + 184, y, QStringLiteral("p7amt") + n(k), 56);
    }
    p.line("qrlroundall", "qrdroundall", 0, 184, y, QStringLiteral("Rounding Allow"), "m3roundall");
    // Sundry deductions: slots 1 to 20 (the standard kinds print in their own column), the ten
    // condensed lines, rounding.
    y = top;
    // Whether a slot is sundry depends on the code in each employee's row, so the test runs at
    // print time. A slot with a standard kind stays blank here and the lines below do not move up,
    // so slot 3 is on the third line for everybody.
    for (int k = 1; k <= 20; ++k, y += kLine) {
        const QString code = QStringLiteral("p4ded") + n(k);
        const rep::RowTest sundry = [code](const RowSource& r) { return !standardDeduction(r.value(code).toInt()); };
        fld(b, QStringLiteral("qrdddesc") + n(k), 4 + 252, y, QStringLiteral("p4desc") + n(k), 120).when(sundry);
        amt(b, QStringLiteral("qrddamt") + n(k), 4 + 376, y, QStringLiteral("p4amt") + n(k), 56).when(sundry);
    }
    for (int k = 1; k <= 10; ++k, y += kLine) {
        fld(b, QStringLiteral("qrdpddesc") + n(k), 4 + 252, y, QStringLiteral("p7ddesc") + n(k), 120);
        amt(b, QStringLiteral("qrdpdamt") + n(k), 4 + 376, y, QStringLiteral("p7damt") + n(k), 56);
    }
    p.line("qrlroundbf", "qrdroundbf", 252, 376, y, QStringLiteral("Rounding Dedn"), "m3roundbf");
    // Standard deductions.
    y = top;
    // With the levy shown apart, PAYE prints without it: m3paye 103 and m3aids 3 give 100 and 3.
    // Otherwise the single line shows 103. The caption and the amount use the same expression so
    // that they appear together.
    const bool sepAids = is(c.c2sepaids, "Y");
    p.lab("qrlspaye", 446, y, QStringLiteral("PAYE"), 80).when([sepAids](const RowSource& r) {
        return std::fabs(num(r, "m3paye") - (sepAids ? num(r, "m3aids") : 0)) >= 0.005;
    });
    p.calc("qrdspaye", 548, y, [sepAids](const RowSource& r, const QString&) { return num(r, "m3paye") - (sepAids ? num(r, "m3aids") : 0); });
    y += kLine;
    // The levy takes a line of its own, so with it the standard deductions below all stand one
    // line lower.
    if (sepAids) {
        p.line("qrlsaids", "qrdsaids", 446, 548, y, QStringLiteral("AIDS Levy"), "m3aids");
        y += kLine;
    }
    // Two entries carry marks instead of plain data: a null field means the sum of two medical aid
    // fields, and an empty caption means that the name comes from the employee's row. A new entry
    // needs both a caption and a field to be treated as an ordinary one.
    const std::tuple<const char*, QString, const char*> stds[] = {
        {"nssa", nssaCaption(), "m3nssae"},          {"pension", QStringLiteral("Pension"), "m3pensione"},
        {"nec", necCaption(), "m3nece"},             {"medaid", QStringLiteral("Medical Aid"), nullptr},
        {"union", QString(), "m3union"},             {"pension2", QStringLiteral("2nd Pension"), "m3pension2e"},
        {"savings", QStringLiteral("Savings"), "m3savings"}, {"negbf", QStringLiteral("Neg Pay B/F"), "m3negbf"},
        {"negall", QStringLiteral("Negative Pay"), "m3negall"}, {"union2", QStringLiteral("2nd Union"), "m3zunionb"},
        {"uunion", QStringLiteral("US$ Union"), "m3uunionb"}};
    // Each entry keeps its line whether or not it prints, so a deduction stands in the same place
    // on every payslip of the run.
    for (const auto& [nm, cap, f] : stds) {
        const QString lname = QStringLiteral("qrls") + QString::fromLatin1(nm), dname = QStringLiteral("qrds") + QString::fromLatin1(nm);
        if (!f) {
            lab(b, lname, 4 + 446, y, cap, 100).when([](const RowSource& r) { return std::fabs(num(r, "m3medaide") + num(r, "m3medaiddep")) >= 0.005; });
            calcAmt(b, dname, 4 + 548, y, sum2("m3medaide", "m3medaiddep"), 56);
        } else if (cap.isEmpty()) {
            calcText(b, lname, 4 + 446, y, [](const RowSource& r) { return QVariant(nameOr(str(r, "m3unionname"), QStringLiteral("Union"))); }, 100)
                .when(nonZero(QString::fromLatin1(f)));
            amt(b, dname, 4 + 548, y, QString::fromLatin1(f), 56);
        } else {
            lab(b, lname, 4 + 446, y, cap, 100).when(nonZero(QString::fromLatin1(f)));
            amt(b, dname, 4 + 548, y, QString::fromLatin1(f), 56);
        }
        y += kLine;
    }
    // Summary.
    y = top;
    // The tag becomes part of the element names, and fill20allow looks up "qrlmsalary",
    // "qrdmgross", "qrdmtotdedns" and others by them. Changing a tag below breaks that look-up.
    auto sumLine = [&](const char* nm, const QString& cap, rep::RowValue val) {
        lab(b, QStringLiteral("qrlm") + QString::fromLatin1(nm), 4 + 616, y, cap, 80);
        calcAmt(b, QStringLiteral("qrdm") + QString::fromLatin1(nm), 4 + 700, y, std::move(val), 74);
        y += kLine;
    };
    sumLine("salary", QStringLiteral("Basic Salary"), field("m3salary"));
    sumLine("allow", QStringLiteral("Allowances"), field("m3earnings"));
    sumLine("gross", QStringLiteral("Gross"), field("m3gross"));
    sumLine("ben", QStringLiteral("Benefits"), field("m3ben"));
    // Printed with its stored sign, while the income column shows the same figure turned round.
    sumLine("stime", QStringLiteral("Short Time"), field("m3stime"));
    sumLine("std", QStringLiteral("Std Dedns"), field("m3dedns"));
    sumLine("sundry", QStringLiteral("SundryDeds"), field("m3odedns"));
    sumLine("paye", QStringLiteral("PAYE"), field("m3paye"));
    sumLine("totdedns", QStringLiteral("Tot Dedns"), field("m3totdedns"));
    lab(b, QStringLiteral("qrlmnet"), 4 + 616, y, QStringLiteral("Net Pay"), 80).bold();
    calcAmt(b, QStringLiteral("qrdmnet"), 4 + 700, y, field("m3net"), 74).bold();
    y += kLine;
    // When the company uses a base rate and has a US$ rate above 0, net time is left out for
    // employees with a base rate of their own. If either setting is missing, `base` is false and
    // net time prints whatever the employee's rate.
    const bool base = is(c.c2usebase, "Y") && c.c2usdrate > 0;
    lab(b, QStringLiteral("qrlnettime"), 4 + 616, y, is(c.c2timehd, "H") ? QStringLiteral("Net Hours") : QStringLiteral("Net Days"), 80)
        .when([base](const RowSource& r) { return !base || num(r, "m1baserate") <= 0; });
    b.add(Element::number(QStringLiteral("qrdnettime"), 4 + 700, y, QStringLiteral("m1nettime"), QStringLiteral("0.##"), 74))
        .right()
        .size(7)
        .when([base](const RowSource& r) { return !base || num(r, "m1baserate") <= 0; });
    // Foot.
    y = top + 33 * kLine;
    hline(b, QStringLiteral("qrline3"), 0, y - 3, 786);
    // Pairs a caption 60 wide with an amount 60 wide, 2 apart. That makes 122, and the calls place
    // the pairs 130 apart so that they do not touch.
    auto foot = [&](const char* nm, double x, const QString& cap, rep::RowValue val) {
        lab(b, QStringLiteral("qrlf") + QString::fromLatin1(nm), 4 + x, y, cap, 60);
        calcAmt(b, QStringLiteral("qrdf") + QString::fromLatin1(nm), 4 + x + 62, y, std::move(val), 60);
    };
    foot("totsundry", 0, QStringLiteral("Total Sundry"), field("m3odedns"));
    foot("totstd", 130, QStringLiteral("Tot Std"), sum2("m3dedns", "m3paye"));
    foot("cmedexp", 260, QStringLiteral("Curr Med Exp"), field("m3cmedexp"));
    foot("ymedexp", 390, QStringLiteral("YTD Med Exp"), field("m3ymedexp"));
    foot("gross", 520, QStringLiteral("Gross"), field("m3gross"));
    foot("ben", 650, QStringLiteral("Benefits"), field("m3ben"));
    y += kLine;
    // The comment and the days worked are placed but switched off; fill20allow turns them on when
    // there is a comment or the flag asks for them.
    lab(b, QStringLiteral("qrlcomment"), 4, y, QString(), 400).enabled = false;
    lab(b, QStringLiteral("qrlcurrcap"), 4 + 420, y, c.currcaption, 180);
    lab(b, QStringLiteral("qrldaysworked"), 4 + 616, y, QStringLiteral("Days Worked"), 60).enabled = false;
    b.add(Element::number(QStringLiteral("qrddaysworked"), 4 + 700, y, QStringLiteral("m1novamt"), QStringLiteral("##0.00"), 74)).right().size(7).enabled = false;
    // The heights given at the start were provisional. The band and the frame are now sized from
    // the last line, the band ending 8 below the frame as the gap to the next payslip.
    b.height = y + 22;
    l.element(QStringLiteral("qrshape")).height = y + 14;
    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 20);
    lab(sb, QStringLiteral("qrlend"), 0, 4, slip::kEndOfReport, 786).centre();
}

// Works in a fixed order: shared options, heading, this layout's own changes, rows, and the totals
// pages at the end. The later steps overwrite what the earlier ones set, the name above all, so
// they cannot be swapped freely.
void Tqvqb20allow::fill20allow(const std::vector<SlipEmployee>& emps, const QStringList& printedPpts, bool ranges)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    commonOptions(l, false);
    // The company label and period caption by the shared heading (the label hidden under the
    // pay-point heading switch).
    selectPrinted(QuickRep1, QString());
    // Takes no argument, so it depends on selectPrinted just before it having named the layout to
    // work on.
    n119common();
    // The first name only with the first-name style; the initials always.
    const bool first = is(r.namestyle, "Y");
    // Replaces the name set by commonOptions. Blank parts are removed before joining, so an
    // employee without initials gets one space between first name and surname, not two.
    l.element(QStringLiteral("qrdname")).calc = [first](const RowSource& row) {
        QStringList parts;
        if (first) parts << firstPart(row, QString(), QStringLiteral("Y"), false);
        parts << str(row, "m1inits") << str(row, "m1name");
        parts.removeAll(QString());
        return QVariant(parts.join(QLatin1Char(' ')));
    };
    // A comment of blanks counts as none and leaves its box off. Otherwise the first 70 characters
    // are printed, with leading blanks kept.
    if (!r.comment.trimmed().isEmpty()) {
        l.show(QStringLiteral("qrlcomment"), true);
        l.element(QStringLiteral("qrlcomment")).caption = r.comment.left(70);
    }
    const bool nettime = is(r.nettime, "Y");
    l.show(QStringLiteral("qrlnettime"), nettime);
    l.show(QStringLiteral("qrdnettime"), nettime);
    l.show(QStringLiteral("qrldaysworked"), c.p7flag31 == Y);
    l.show(QStringLiteral("qrddaysworked"), c.p7flag31 == Y);
    // The end of the report only without picked employees, and not when a bordered part follows.
    const bool picked = is(r.specificstaff, "Y");
    // The end-of-report line is left off for picked employees, and also when c7bprint is above 0
    // and another part follows this one.
    l.band(QStringLiteral("qrbsummary")).enabled = !picked && !(c.c7bprint > 0);
    l.band(QStringLiteral("qrgppt")).forceNewPage = is(r.newpage, "Yes");
    // Salary line.
    if (bonusRun()) {
        // Takes the salary off both the income column and the summary, so that a bonus run does
        // not show a basic salary in one place and not in the other.
        for (const char* nm : {"qrdsalcap", "qrddays", "qrdsalary", "qrlmsalary", "qrdmsalary"}) l.show(QString::fromLatin1(nm), false);
    } else {
        // Net basic goes before wages: with the flag on, even a wage company prints "Net Basic
        // Salary" and no rate or days.
        const bool netBasic = c.p7flag62 == Y;
        const bool wages = !is(c.c2sw, "S");
        l.element(QStringLiteral("qrdsalcap")).calc = [netBasic, wages](const RowSource& row) {
            if (netBasic) return QVariant(QStringLiteral("Net Basic Salary"));
            if (wages) return QVariant(QStringLiteral("Rate ") + formatFloat(num(row, "m3rate"), QStringLiteral("###,##0.00")));
            return QVariant(QStringLiteral("Basic Salary"));
        };
        l.show(QStringLiteral("qrddays"), wages && !netBasic);
        if (netBasic) {
            // The net figure has to be put in three places, the income line, the summary caption
            // and the summary amount. The short-time lines are switched off along with it.
            l.element(QStringLiteral("qrdsalary")).field = QStringLiteral("m3netsal");
            l.element(QStringLiteral("qrlmsalary")).caption = QStringLiteral("Net Basic Salary");
            l.element(QStringLiteral("qrdmsalary")).calc = field("m3netsal");
            for (const char* nm : {"qrlstime", "qrdstimeqty", "qrdstime", "qrlmstime", "qrdmstime"}) l.show(QString::fromLatin1(nm), false);
        } else {
            // Adds the short time back to both sides. With gross 950, deductions 200 and short
            // time 50 the summary shows 1000 and 250, and the net of 750 is still the difference
            // of the two.
            l.element(QStringLiteral("qrdmtotdedns")).calc = sum2("m3totdedns", "m3stime");
            l.element(QStringLiteral("qrdmgross")).calc = sum2("m3gross", "m3stime");
        }
    }
    // The old rows are freed here while the layout still points at them, so nothing may read the
    // layout until l.rows is set again two lines below.
    cursors_.clear();
    // The second argument asks for the condensed lines as well; without them the p7 boxes and the
    // fallbacks for payment method and bank have nothing to read.
    cursors_.push_back(payslipRows(emps, true));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
    buildTotals(printedPpts, ranges);
}

// =============================================================================================
// Percentage-of-net payslip

Tqvqb20hpe::Tqvqb20hpe() : PayslipForm(QStringLiteral("Tqvqb20hpe"))
{
    // The shape is close to the twenty-allowance payslip, but the earnings and deductions stand in
    // two columns of ten each and the sums in two rows at the foot. It derives from PayslipForm
    // directly, so there are no totals pages to build.
    const Context& c = ctx();
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("20 Allowances %age Net Payslip ");
    l.page.landscape();
    Band& gh = l.addBand(QStringLiteral("qrgppt"), BandKind::GroupHeader, 14);
    gh.groupField = QStringLiteral("p5ppt");
    gh.reprintOnNewPage = false;
    calcText(gh, QStringLiteral("qrgpptcap"), 0, 2, [](const RowSource& r) {
        return QVariant(QStringLiteral("Pay Point ") + str(r, "p5ppt") + QLatin1Char(' ') + str(r, "p1desc"));
    }, 300).bold();
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 260);
    frame(b, QStringLiteral("qrshape"), 0, 0, 786, 250);
    // As on the twenty-allowance payslip, the inset of 4 is repeated by hand in the elements that
    // are added straight to the band.
    Pen p{b, QString(), QString(), 4};
    double y = 4;
    p.lab("qrlcost", 0, y, QStringLiteral("Cost Centre"), 50);
    p.fld("qrdcost", 52, y, "m1cost", 40);
    p.fld("qrdcostdesc", 94, y, "c1desc", 120);
    p.lab("qrlversion", 300, y, QStringLiteral("Version ") + c.releaseno, 80);
    p.lab("qrlcomp", 540, y, c.c2name, 240).bold();
    y += kLine + 2;
    p.lab("qrlidcap", 0, y, QStringLiteral("ID No"), 40);
    p.fld("qrdid", 42, y, "m1idno", 100);
    p.lab("qrljob", 200, y, QStringLiteral("Job Title"), 50);
    p.fld("qrdjob", 252, y, "m1job", 150);
    p.lab("qrlempno", 540, y, QStringLiteral("Employee No."), 60);
    p.fld("qrdempno", 602, y, "p5number", 50);
    y += kLine + 2;
    p.text("qrdname", 0, y, [](const RowSource&, const QString&) { return QString(); }, 300).bold();
    p.fld("qrdfield1", 320, y, "p5field1", 150);
    p.fld("qrdfield2", 480, y, "p5field2", 150);
    y += kLine + 2;
    p.lab("qrllvetaken", 0, y, QStringLiteral("Leave Taken"), 50);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 4 + 52, y, QStringLiteral("m2lvetaken"), QStringLiteral("0.##"), 28)).size(7);
    p.lab("qrllvetakenunit", 82, y, leaveUnit(), 28);
    p.lab("qrllvedue", 116, y, QStringLiteral("Leave Due"), 44);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 4 + 162, y, QStringLiteral("m2lvedue"), QStringLiteral("0.###"), 28)).size(7);
    p.lab("qrllveunit", 192, y, leaveUnit(), 28);
    p.lab("qrlgrade", 230, y, QStringLiteral("Grade"), 28);
    p.fld("qrdgrade", 260, y, "m1grade", 50);
    // Caption and figure both use the balance after this period's deduction, so a loan paid off
    // this period shows neither.
    p.lab("qrlloanbal", 320, y, QStringLiteral("Loan Balance"), 56).when(
        [](const RowSource& r) { return std::fabs(num(r, "m3loanbal") - num(r, "m3loanamt")) >= 0.005; });
    p.calc("qrdloanbal", 378, y, [](const RowSource& r, const QString&) { return num(r, "m3loanbal") - num(r, "m3loanamt"); });
    p.lab("qrlytdcomedaid", 440, y, QStringLiteral("YTD Co M/Aid"), 54);
    p.calc("qrdytdcomedaid", 496, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaidc"); });
    p.lab("qrlpaydate", 580, y, QStringLiteral("Pay Date"), 40);
    p.lab("qrdpaydate", 622, y, c.c2paydate, 80);
    y += kLine + 4;
    hline(b, QStringLiteral("qrline2"), 0, y - 2, 786);
    const double top = y;
    const bool wages = !is(c.c2sw, "S");
    // The rate or the fixed caption is settled here for good, since fill20hpe does not change the
    // text and merely hides the line in a bonus run.
    p.text("qrdsalcap", 0, y, [wages](const RowSource& r, const QString&) {
        return wages ? QStringLiteral("Rate ") + formatFloat(num(r, "m3rate"), QStringLiteral("###,##0.00")) : QStringLiteral("Basic Salary");
    }, 96);
    p.qty("qrddays", 98, y, "m1days", 36);
    p.amt("qrdsalary", 136, y, "m3salary");
    // Two columns of earnings, two of deductions (slots 1 to 10 and 11 to 20). An employee whose
    // payslip kind has no allowance or deduction record (the run writes the small kind's condensed
    // lines alone) prints his condensed lines there instead: the six earnings lines in slots 1 to
    // 6, the ten deduction lines in slots 1 to 10 and the eleventh, "Other Deductions", in slot 11,
    // so that his totals are those of the lines printed above them.
    const struct {
        // The prefix of the record the column reads: "p3" for allowances, "p4" for deductions. It
        // also chooses the condensed lines to fall back on and whether the column has quantities.
        const char* pre;
        // The first of the ten slots in the column, so 11 gives slots 11 to 20.
        int from;
        // Left edge of the column. A column takes 192: description 0 to 96, quantity 98 to 134,
        // amount 136 to 192. The pitch of 196 leaves 4 between neighbours.
        double x;
    } cols[] = {{"p3", 1, 0}, {"p3", 11, 196}, {"p4", 1, 392}, {"p4", 11, 588}};
    for (const auto& col : cols) {
        // Starts one line down in all four columns, though the salary line stands over the first
        // alone, so that the slots line up across the payslip.
        double yy = top + kLine;
        const QString pre = QString::fromLatin1(col.pre);
        const bool earnings = pre == QLatin1String("p3");
        // The employee number inside the record tells whether the record exists. Allowances and
        // deductions are tested apart, so an employee with one record and not the other falls back
        // for the missing one alone.
        const QString record = pre + QStringLiteral("number");
        for (int k = col.from; k < col.from + 10; ++k, yy += kLine) {
            // The prefix is part of the tag, as slot 5 exists among the allowances and among the
            // deductions; without it both would give the same element name.
            const QString tag = pre + n(k);
            const QString ownDesc = pre + QStringLiteral("desc") + n(k), ownAmt = pre + QStringLiteral("amt") + n(k), ownQty = QStringLiteral("p3qty") + n(k);
            QString lineDesc, lineAmt, lineQty, fixedDesc;
            // Sets the fallback names for this slot. Slots past the condensed lines, 7 to 20 for
            // earnings and 12 to 20 for deductions, keep empty names and print blank for an
            // employee without the record.
            if (earnings && k <= 6) {
                lineDesc = QStringLiteral("p7adesc") + n(k);
                lineAmt = QStringLiteral("p7amt") + n(k);
                lineQty = QStringLiteral("p7qty") + n(k);
            } else if (!earnings && k <= 10) {
                lineDesc = QStringLiteral("p7ddesc") + n(k);
                lineAmt = QStringLiteral("p7damt") + n(k);
            } else if (!earnings && k == 11) {
                fixedDesc = QStringLiteral("Other Deductions");
                lineAmt = QStringLiteral("p7damt11");
            }
            // Asked for each printed row, as the choice belongs to the employee and not to the
            // run. It captures the field name by value because the loop variables are gone at
            // print time.
            const auto own = [record](const RowSource& r) { return !r.value(record).toString().trimmed().isEmpty(); };
            calcText(b, QStringLiteral("qrddesc") + tag, 4 + col.x, yy, [own, ownDesc, lineDesc, lineAmt, fixedDesc](const RowSource& r) {
                // An employee with the record takes the slot from it even when the slot is blank.
                // The two sources are not mixed within a column, which would count some amounts
                // twice.
                if (own(r)) return r.value(ownDesc);
                // The eleventh deduction has no description to read, so its fixed caption is tied
                // to its amount and is left out below half a cent.
                if (!fixedDesc.isEmpty()) return std::fabs(r.value(lineAmt).toDouble()) >= 0.005 ? QVariant(fixedDesc) : QVariant();
                return lineDesc.isEmpty() ? QVariant() : r.value(lineDesc);
            }, 96);
            // Makes the reader for one slot: the record's field if there is a record, else the
            // condensed field, else nothing. Quantity and amount both go through it, so they
            // follow the same rule as the description.
            const auto value = [own](const QString& mine, const QString& line) {
                return [own, mine, line](const RowSource& r) { return own(r) ? r.value(mine) : line.isEmpty() ? QVariant() : r.value(line); };
            };
            if (earnings) {
                Element q = Element::number(QStringLiteral("qrdqty") + tag, 4 + col.x + 98, yy, QString(), slip::kQty, 36);
                q.calc = value(ownQty, lineQty);
                b.add(q).right().size(7);
            }
            calcAmt(b, QStringLiteral("qrdamt") + tag, 4 + col.x + 136, yy, value(ownAmt, lineAmt), 56);
        }
    }
    // The rounding allowance is part of the allowances total; pay generation puts it among the
    // condensed lines, not into the allowance record, so it prints on its own under the record's
    // slots (unless a slot holds it already: the old pay run's code 99).
    const auto fromRecord = [](const RowSource& r) {
        // Without an allowance record the condensed lines are printed in the slots, and the
        // rounding is already among them; printing it again would show it twice.
        if (r.value(QStringLiteral("p3number")).toString().trimmed().isEmpty()) return false;
        // One slot with code 99 is enough: the rounding is then printed as that slot, and the line
        // of its own is left out.
        for (int k = 1; k <= 20; ++k)
            if (r.value(QStringLiteral("p3all") + n(k)).toInt() == 99) return false;
        return true;
    };
    lab(b, QStringLiteral("qrlroundall"), 4, top + 11 * kLine, QStringLiteral("Rounding Allow"), 96).when([fromRecord](const RowSource& r) {
        return fromRecord(r) && std::fabs(num(r, "m3roundall")) >= 0.005;
    });
    calcAmt(b, QStringLiteral("qrdroundall"), 4 + 136, top + 11 * kLine, [fromRecord](const RowSource& r) {
        return fromRecord(r) ? QVariant(num(r, "m3roundall")) : QVariant();
    }, 56);
    y = top + 12 * kLine;
    hline(b, QStringLiteral("qrline3"), 0, y - 3, 786);
    // The order sets the place: four sums to a row, 196 apart. The element names come from the
    // index, so a reordering also renames the boxes.
    const std::pair<const char*, rep::RowValue> sums[] = {
        {"Total Allowances", field("m3earnings")}, {"Gross", field("m3gross")},    {"Total Dedns", sum2("m3dedns", "m3odedns")},
        {"RTGS PAYE", field("m3paye")},            {"US$ PAYE", field("m3nstpaye")}, {"Net", field("m3takehome")},
        {"RTGS Pay", field("m3rtgsnet")},          {"US$ Net Pay", field("m3nstnet")}};
    int i = 0;
    for (const auto& [cap, val] : sums) {
        // For index 5, "Net" on the second row, x is 196 and yy one line below y, in line with the
        // second column of slots above.
        const double x = (i % 4) * 196, yy = y + (i / 4) * kLine;
        lab(b, QStringLiteral("qrls") + n(i), 4 + x, yy, QString::fromLatin1(cap), 96);
        calcAmt(b, QStringLiteral("qrds") + n(i), 4 + x + 136, yy, val, 56);
        ++i;
    }
    y += 2 * kLine + 2;
    lab(b, QStringLiteral("qrlcomment"), 4, y, QString(), 500).enabled = false;
    b.height = y + 20;
    l.element(QStringLiteral("qrshape")).height = y + 12;
    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 20);
    lab(sb, QStringLiteral("qrlend"), 0, 4, slip::kEndOfReport, 786).centre();
}

// Unlike fill20allow it changes neither the name arrangement nor the gross and deductions, and it
// builds no totals pages. The name set by commonOptions is therefore the one printed.
void Tqvqb20hpe::fill20hpe(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    commonOptions(l, false);
    // The company label and period caption by the shared heading (the label hidden under the
    // pay-point heading switch).
    selectPrinted(QuickRep1, QString());
    n119common();
    if (!r.comment.trimmed().isEmpty()) {
        l.show(QStringLiteral("qrlcomment"), true);
        l.element(QStringLiteral("qrlcomment")).caption = r.comment.left(70);
    }
    if (bonusRun())
        for (const char* nm : {"qrdsalcap", "qrddays", "qrdsalary"}) l.show(QString::fromLatin1(nm), false);
    const bool picked = is(r.specificstaff, "Y");
    // The same rule as on the twenty-allowance payslip: no closing line for picked employees or
    // when c7bprint announces another part.
    l.band(QStringLiteral("qrbsummary")).enabled = !picked && !(c.c7bprint > 0);
    l.band(QStringLiteral("qrgppt")).forceNewPage = is(r.newpage, "Yes");
    cursors_.clear();
    cursors_.push_back(payslipRows(emps, true));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
}

// =============================================================================================
// Mini and small payslips

Tqvqbmini::Tqvqbmini() : PayslipForm(QStringLiteral("Tqvqbmini"))
{
    // Empty prefix and suffix make the shared drawing code serve one payslip per row. Its heading
    // hands the starting height to its body, so compactHeading has to run first.
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Mini Payslip");
    Band& gh = l.addBand(QStringLiteral("qrgppt"), BandKind::GroupHeader, 14);
    gh.groupField = QStringLiteral("p5ppt");
    gh.reprintOnNewPage = false;
    calcText(gh, QStringLiteral("qrgpptcap"), 0, 2, [](const RowSource& r) {
        return QVariant(QStringLiteral("Pay Point ") + str(r, "p5ppt") + QLatin1Char(' ') + str(r, "p1desc"));
    }, 300).bold();
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 220);
    const Pen p{b, QString(), QString(), 0};
    const double top = compactHeading(p, false);
    compactBody(p, top, false);
    // The deepest column is the summary with its contributions, which ends about 136 below top, so
    // a rule at 150 is clear of it. Lines added to compactBody use up that margin.
    hline(b, QStringLiteral("qrlineend"), 0, top + 15 * kLine, kCompactWidth);
    b.height = top + 15 * kLine + 8;
    Band& pf = l.addBand(QStringLiteral("qrbpagefoot"), BandKind::PageFooter, 14);
    Element pg;
    pg.name = QStringLiteral("qrlpage");
    pg.kind = ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 400;
    pg.width = 120;
    pf.add(pg).size(7);
    // One empty prefix means that each printed row stands for one employee. The compact rules for
    // separate bonuses apply, and the medical expenses line is left out.
    payrollTotals(l, {QString()}, true, false, 539);
}

// Adapts the mini layout to the run and attaches the rows. The masks are changed over all the
// bands, so the totals follow the company's mask too.
void Tqvqbmini::fillmini(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    Layout& l = *QuickRep1;
    commonOptions(l, false);
    // The company label and period caption by the shared heading (the label hidden under the
    // pay-point heading switch).
    selectPrinted(QuickRep1, QString());
    n119common();
    if (bonusRun()) {
        for (const char* nm : {"qrdsalcap", "qrddays", "qrdsalary"}) l.show(QString::fromLatin1(nm), false);
    } else {
        // Outside a bonus run the salary line prints m3netsal, whatever the net-basic flag says;
        // the flag decides just whether the short-time line is shown below it.
        l.element(QStringLiteral("qrdsalary")).field = QStringLiteral("m3netsal");
    }
    const bool stime = c.p7flag62 != Y;
    for (const char* nm : {"qrlstime", "qrdstimeqty", "qrdstime"}) l.show(QString::fromLatin1(nm), stime);
    // Every amount takes the company's amount mask.
    if (!c.amtmask.isEmpty())
        for (Band& b : l.bands)
            for (Element& e : b.elements)
                if (e.mask == kAmt) e.mask = c.amtmask + QStringLiteral(";-") + c.amtmask + QStringLiteral("; ");
    // Page numbers and totals go together: both are left out when the run is a set of single
    // payslips.
    const bool whole = wholeRun();
    l.band(QStringLiteral("qrbsummary")).enabled = whole;
    l.band(QStringLiteral("qrbpagefoot")).enabled = whole;
    cursors_.clear();
    cursors_.push_back(payslipRows(emps, true));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
}

// Two payslips share one detail row, the left from fields "a." and the right from "b.", 400 apart.
// The layout can be printed just through PairRows, which understands those prefixes.
Tqvqbsmall::Tqvqbsmall() : PayslipForm(QStringLiteral("Tqvqbsmall"))
{
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Small Payslip");
    l.page.landscape();
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 220);
    double top = 0;
    for (const auto& [px, sfx, x0] : {std::tuple<QString, QString, double>{QStringLiteral("a."), QStringLiteral("_a"), 0},
                                      std::tuple<QString, QString, double>{QStringLiteral("b."), QStringLiteral("_b"), 400}}) {
        const Pen p{b, px, sfx, x0};
        // Both passes give the same height, so the value left over from the second one is good for
        // the whole band.
        top = compactHeading(p, true);
        compactBody(p, top, true);
    }
    // A payslip's elements print only when its row holds an employee.
    for (Element& e : b.elements) {
        // The name alone tells which half an element belongs to; one without the "_b" ending is
        // tied to the left employee. That is why the suffix has to be on every box the right-hand
        // Pen draws, rules included.
        const QString who = e.name.endsWith(QLatin1String("_b")) ? QStringLiteral("b.p5number") : QStringLiteral("a.p5number");
        // The earlier test is copied before it is overwritten and joined to the new one. Capturing
        // the element instead would make the test call itself. Captions tied to an amount
        // therefore keep that condition.
        rep::RowTest was = e.printIf;
        e.printIf = [who, was](const RowSource& r) { return !r.value(who).toString().trimmed().isEmpty() && (!was || was(r)); };
    }
    // The account line is the deepest, at 122 below top, so 148 leaves room for it and a gap
    // before the next row of payslips.
    b.height = top + 14 * kLine + 8;
    Band& pf = l.addBand(QStringLiteral("qrbpagefoot"), BandKind::PageFooter, 14);
    Element pg;
    pg.name = QStringLiteral("qrlpage");
    pg.kind = ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 640;
    pg.width = 120;
    pf.add(pg).size(7);
    // Both prefixes are given, so each printed row adds two employees to the totals. With "a."
    // alone the right-hand payslips would be missing from them.
    payrollTotals(l, {QStringLiteral("a."), QStringLiteral("b.")}, true, false, 786);
}

// Sets the options of both halves in one pass and gives the rows their paired view. Options
// already handled through showAll cover both halves by themselves; the others need the suffix
// added here.
void Tqvqbsmall::fillsmall(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    commonOptions(l, false);
    // Compared without regard to capitals and after trimming, so "agr " also prints "Farm Name".
    const bool farm = c.p7sector.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0;
    for (const char* sfx : {"_a", "_b"}) {
        const QString s2 = QString::fromLatin1(sfx);
        l.element(QStringLiteral("qrlcompcap") + s2).caption = farm ? QStringLiteral("Farm Name") : QStringLiteral("Company");
        // Net time shows the net days worked and hides the benefits; leave due or the account.
        const bool nettime = is(r.nettime, "Y");
        // Net time and benefits are alternatives: asking for one hides the other on both halves.
        l.show(QStringLiteral("qrlnettime") + s2, nettime);
        l.show(QStringLiteral("qrdnettime") + s2, nettime);
        l.show(QStringLiteral("qrlmben") + s2, !nettime);
        l.show(QStringLiteral("qrdmben") + s2, !nettime);
        // The account prints when leave due is not asked for, so the two are alternatives in the
        // same way.
        l.show(QStringLiteral("qrlacnt") + s2, !is(r.lvedue, "Y"));
        l.show(QStringLiteral("qrdacnt") + s2, !is(r.lvedue, "Y"));
        if (bonusRun())
            for (const char* nm : {"qrdsalcap", "qrddays", "qrdsalary"}) l.show(QString::fromLatin1(nm) + s2, false);
    }
    for (const char* nm : {"qrlcost", "qrdcost", "qrdcostdesc"}) showAll(l, QString::fromLatin1(nm), !is(r.cost, "No"));
    const bool whole = wholeRun();
    l.band(QStringLiteral("qrbsummary")).enabled = whole;
    l.band(QStringLiteral("qrbpagefoot")).enabled = whole;
    cursors_.clear();
    // payslipRows gives one row per employee, and the wrapper takes it over and presents two at a
    // time. Without it the fields starting with "a." and "b." would not be found.
    cursors_.push_back(std::make_unique<PairRows>(payslipRows(emps, true)));
    l.rows = cursors_.back().get();
    // Set from the list and not from the printed rows, which are half as many, rounded up.
    employees_ = int(emps.size());
}

// =============================================================================================
// Blank payslip

Tqvqblank::Tqvqblank() : PayslipForm(QStringLiteral("Tqvqblank"))
{
    const Context& c = ctx();
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Blank Pay Slip");
    // In points, 72 to the inch, this is 8.5 by 11 inches. The widths used below, up to 556, are
    // meant for this page.
    l.page.width = 612;   // Letter
    l.page.height = 792;
    Band& ph = l.addBand(QStringLiteral("qrbpagehead"), BandKind::PageHeader, 40);
    lab(ph, QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 80).bold();
    lab(ph, QStringLiteral("qrlupdates"), 90, 0, QStringLiteral("Pay Updates ") + n(c.yearupdates), 90);
    Element pg;
    pg.name = QStringLiteral("qrlpage");
    pg.kind = ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 440;
    pg.width = 110;
    ph.add(pg).size(7);
    lab(ph, QStringLiteral("qrlversion"), 0, 12, QStringLiteral("Ver ") + c.releaseno, 80);
    lab(ph, QStringLiteral("qrlcomp"), 90, 12, c.c2name, 200).bold();
    lab(ph, QStringLiteral("qrlfrom"), 300, 12, QStringLiteral("Pay Period ") + n(c.c2period), 80);
    lab(ph, QStringLiteral("qrltitle"), 0, 24, QStringLiteral("Blank Pay Slip"), 120).bold();
    lab(ph, QStringLiteral("qrldate"), 300, 24, QStringLiteral("Pay Date ") + c.c2paydate, 120);
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 200);
    const Pen p{b, QString(), QString(), 0};
    double y = 0;
    p.lab("qrlempno", 0, y, QStringLiteral("Employee No."), 52);
    p.fld("qrdempno", 54, y, "p5number", 40);
    // Filled by commonOptions, as on the other layouts.
    p.text("qrdname", 100, y, [](const RowSource&, const QString&) { return QString(); }, 200).bold();
    p.lab("qrlpaydatee", 330, y, QStringLiteral("Paydate ") + c.c2paydate, 100);
    p.lab("qrlcompe", 430, y, c.c2name, 120);
    y += kLine;
    p.lab("qrlppt", 0, y, QStringLiteral("Pay Point"), 40);
    p.fld("qrdppt", 42, y, "p5ppt", 24);
    p.fld("qrdpptdesc", 68, y, "p1desc", 100);
    p.lab("qrlidcap", 180, y, QStringLiteral("ID No"), 36);
    p.fld("qrdid", 218, y, "m1idno", 100);
    p.lab("qrllvetaken", 330, y, QStringLiteral("Leave Taken"), 48);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 380, y, QStringLiteral("m2lvetaken"), QStringLiteral("0.##"), 24)).size(7);
    p.lab("qrllvedue", 420, y, QStringLiteral("Leave Due"), 42);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 464, y, QStringLiteral("m2lvedue"), QStringLiteral("0.###"), 28)).size(7);
    y += kLine + 4;
    p.lab("qrhearn", 0, y, QStringLiteral("Earnings"), 80).bold();
    p.lab("qrhdedn", 200, y, QStringLiteral("Deductions"), 80).bold();
    p.lab("qrhsummary", 400, y, QStringLiteral("Summary"), 80).bold();
    y += kLine + 2;
    const double top = y;
    const bool wages = !is(c.c2sw, "S");
    p.text("qrdsalcap", 0, y, [wages](const RowSource& r, const QString&) {
        return wages ? QStringLiteral("Rate ") + formatFloat(num(r, "m3rate"), QStringLiteral("###,##0.00")) : QStringLiteral("Salary");
    }, 90);
    p.qty("qrddays", 92, y, "m1days");
    p.amt("qrdsalary", 124, y, "m3salary");
    y += kLine;
    // Ten slots of the allowance record; the condensed lines are not used here. With the salary
    // line above, the column ends 110 below top.
    for (int k = 1; k <= 10; ++k, y += kLine) {
        fld(b, QStringLiteral("qrdadesc") + n(k), 0, y, QStringLiteral("p3desc") + n(k), 90);
        b.add(Element::number(QStringLiteral("qrdaqty") + n(k), 92, y, QStringLiteral("p3qty") + n(k), slip::kQty, 30)).right().size(7);
        amt(b, QStringLiteral("qrdaamt") + n(k), 124, y, QStringLiteral("p3amt") + n(k), 56);
    }
    y = top;
    // There is no column of standard deductions on this layout, so the slots are printed as they
    // stand, without the sundry test of the twenty-allowance payslip.
    for (int k = 1; k <= 10; ++k, y += kLine) {
        fld(b, QStringLiteral("qrdddesc") + n(k), 200, y, QStringLiteral("p4desc") + n(k), 120);
        amt(b, QStringLiteral("qrddamt") + n(k), 322, y, QStringLiteral("p4amt") + n(k), 56);
    }
    // The comment lines that replace deduction lines 6 to 10.
    for (int k = 0; k < 5; ++k) lab(b, QStringLiteral("qrlcomm") + n(k + 1), 200, top + kLine * (5 + k), QString(), 180).enabled = false;
    y = top;
    // The element names use the index, "qrlm0" onwards, so they change with the order of this
    // table.
    const std::pair<const char*, rep::RowValue> sums[] = {
        {"Earnings", field("m3earnings")},  {"Gross", field("m3gross")}, {"Benefits", field("m3ben")},
        {"Deductions", sum2("m3dedns", "m3odedns")}, {"PAYE", field("m3paye")}, {"Total Dedn", field("m3totdedns")},
        {"Net Pay Due", field("m3net")}};
    int i = 0;
    for (const auto& [cap, val] : sums) {
        lab(b, QStringLiteral("qrlm") + n(i), 400, y, QString::fromLatin1(cap), 70);
        calcAmt(b, QStringLiteral("qrdm") + n(i), 472, y, val, 60);
        y += kLine;
        ++i;
    }
    // Twelve lines and a gap hold the longest column, which is the salary and ten allowances, 11
    // lines.
    b.height = top + 12 * kLine + 6;
    hline(b, QStringLiteral("qrlineend"), 0, b.height - 4, 556);
    // Called as not compact, so no amount is dropped for separate bonuses and the rounding
    // deduction is always counted. The last flag but one adds the medical expenses line.
    payrollTotals(l, {QString()}, false, true, 556);
}

// Fills in the comments, rows and totals switch, and leaves the period heading to
// payslipPeriodHeading at the end.
void Tqvqblank::fillblank(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    commonOptions(l, false);
    if (bonusRun())
        for (const char* nm : {"qrdsalcap", "qrddays", "qrdsalary"}) l.show(QString::fromLatin1(nm), false);
    // Comments in place of deduction lines 6 to 10, in the order of the comment boxes.
    const bool comments = c.p7flag96 == Y;
    // The second and third boxes take the long comments 1 and 0, in that order, so the array index
    // is not the printed order.
    const QString texts[] = {r.comment, r.longcomments[1], r.longcomments[0], r.longcomments[2], r.longcomments[3]};
    // Comment box k + 1 lies exactly over deduction line k + 6: for k 0 both stand 50 below top.
    // One is switched on and the other off, or the texts would print over each other.
    for (int k = 0; k < 5; ++k) {
        Element& e = l.element(QStringLiteral("qrlcomm") + n(k + 1));
        e.enabled = comments;
        e.caption = texts[k].left(70);
        l.show(QStringLiteral("qrdddesc") + n(k + 6), !comments);
        l.show(QStringLiteral("qrddamt") + n(k + 6), !comments);
    }
    l.band(QStringLiteral("qrbsummary")).enabled = wholeRun();
    cursors_.clear();
    cursors_.push_back(payslipRows(emps, true));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
    // Comes after the fill's own changes, so the period heading has the last word on the boxes it
    // sets.
    payslipPeriodHeading(*this);
}

// =============================================================================================
// Cost-centre payslip

namespace {

// The company totals of the period (pay point "999") and its control lines, as printed under
// every cost centre.
struct CompanyTotals {
    // Keyed by field name in small letters. It stays empty when the period has no company-total
    // row, and fillcost takes that as the sign to leave the block out.
    QHash<QString, QVariant> row;
    std::vector<QVariantList> controls;   // c6acode, adesc, c6anum, c6aqty, c6aamt, c6dcode, ddesc, c6dnum, c6dqty, c6damt
};

// Reads the totals row, the two lists of code names and the control rows in turn. The names are
// loaded once into hashes, so that a control row needs no query of its own.
CompanyTotals companyTotals()
{
    const Context& c = ctx();
    CompanyTotals t;
    // The year is viewyear, the one being looked at. The values are bound by position, so their
    // order has to follow the question marks.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvcotots where c7comp = ? and c7taxyear = ? and c7ppt = ? and c7period = ?"),
                                     {c.c2comp, c.viewyear, QStringLiteral("999"), c.c2period});
    if (q.next()) {
        const QSqlRecord rec = q.record();
        // The key is put in small letters because the look-ups in fillcost are written that way
        // and QHash tells capitals apart.
        for (int i = 0; i < rec.count(); ++i) t.row.insert(rec.fieldName(i).toLower(), q.value(i));
    }
    // Codes lose their trailing blanks both here and when they are looked up below. If just one
    // side were trimmed, a padded code would not find its name.
    QHash<QString, QString> allow, dedn;
    QSqlQuery a = dm().ibquorin.exec(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ?"), {c.c2comp});
    while (a.next()) allow.insert(withoutTrailingSpace(a.value(0).toString()), withoutTrailingSpace(a.value(1).toString()));
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ?"), {c.c2comp});
    while (d.next()) dedn.insert(withoutTrailingSpace(d.value(0).toString()), withoutTrailingSpace(d.value(1).toString()));
    // Rows with sequence 96 are left out, and the rest come in sequence order, which is the order
    // they are printed in.
    QSqlQuery k = dm().ibquorin.exec(QStringLiteral("select c6acode, c6anum, c6aqty, c6aamt, c6dcode, c6dnum, c6dqty, c6damt from qvcontrol "
                                                    "where c6comp = ? and c6period = ? and c6ppt = ? and c6taxyear = ? and c6seq <> 96 "
                                                    "order by c6seq"),
                                     {c.c2comp, c.c2period, QStringLiteral("999"), c.viewyear});
    // Puts ten values in the order noted on `controls`, with the looked-up names at 1 and 6, so
    // the query's columns from c6dcode on move up by one. A code with no name gets an empty
    // string, and the row is still printed.
    while (k.next())
        t.controls.push_back({k.value(0), allow.value(withoutTrailingSpace(k.value(0).toString())), k.value(1), k.value(2), k.value(3), k.value(4),
                              dedn.value(withoutTrailingSpace(k.value(4).toString())), k.value(5), k.value(6), k.value(7)});
    return t;
}

// Goes through a double first, so a null counts as 0 and is shown the way the amount mask shows a
// zero.
QString slipLayoutMoney(const QVariant& v) { return rep::displayText(QVariant(v.toDouble()), kAmt).trimmed(); }

} // namespace

// Draws the employee's payslip completely, but leaves the footer and the summary band empty,
// because their text depends on the period's totals that fillcost reads.
Tqvqbcost::Tqvqbcost() : PayslipForm(QStringLiteral("Tqvqbcost"))
{
    const Context& c = ctx();
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Cost Centre Payslip ");
    Band& gh = l.addBand(QStringLiteral("qrgcost"), BandKind::GroupHeader, 1);
    // Grouped on e3cost, the cost centre of the list, and not on the master's m1cost. The list has
    // to come ordered by it, or a cost centre is broken into several groups, each with its totals.
    gh.groupField = QStringLiteral("e3cost");
    gh.forceNewPage = true;
    gh.reprintOnNewPage = false;
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 300);
    frame(b, QStringLiteral("qrshape"), 0, 0, 539, 290);
    const Pen p{b, QString(), QString(), 2};
    double y = 2;
    p.lab("qrlcost", 0, y, QStringLiteral("Cost Centre"), 50);
    p.fld("qrdcost", 52, y, "e3cost", 40);
    p.fld("qrdcostdesc", 94, y, "e3costdesc", 120);
    p.lab("qrlprogname", 220, y, QStringLiteral("Quorin"), 50).bold();
    p.lab("qrlcomp", 300, y, c.c2name, 230).bold();
    y += kLine + 1;
    p.lab("qrlidcap", 0, y, QStringLiteral("Id No"), 36);
    p.fld("qrdid", 38, y, "m1idno", 90);
    p.lab("qrlempno", 140, y, QStringLiteral("Employee No."), 54);
    p.fld("qrdempno", 196, y, "p5number", 40);
    p.lab("qrlppt", 250, y, QStringLiteral("Pay Point"), 40);
    p.fld("qrdppt", 292, y, "p5ppt", 24);
    p.fld("qrdpptdesc", 318, y, "p1desc", 110);
    p.lab("qrlversion", 440, y, QStringLiteral("Ver ") + c.releaseno, 90);
    y += kLine + 1;
    p.lab("qrljob", 0, y, QStringLiteral("Job Title"), 40);
    p.fld("qrdjob", 42, y, "m1job", 120);
    p.text("qrdname", 170, y, [](const RowSource&, const QString&) { return QString(); }, 200).bold();
    p.lab("qrlfrom", 440, y, QStringLiteral("Pay Date ") + c.c2paydate, 95);
    y += kLine + 1;
    p.lab("qrlpaidby", 0, y, QStringLiteral("Paid By"), 34);
    p.text("qrdpaidby", 36, y, paidBy, 56);
    // Uses m1acnt for the account, where the other bordered layout joins m1acno and m1acnoxtra.
    p.text("qrdbank", 94, y, [](const RowSource& r, const QString& px) {
        return transfer(r, px) ? QStringLiteral("Bank ") + bankOf(r, px) + QStringLiteral("  Branch ") + branchOf(r, px)
                                   + QStringLiteral("  Acnt ") + s(r, px, "m1acnt")
                               : QString();
    }, 300);
    p.lab("qrlnssa", 400, y, QStringLiteral("NSSA No"), 38).when(p.nz("m1nssano"));
    p.fld("qrdnssa", 440, y, "m1nssano", 90).when([](const RowSource& r) { return !str(r, "m1nssano").isEmpty(); });
    y += kLine + 1;
    p.lab("qrllvetaken", 0, y, QStringLiteral("Leave Taken"), 48).when(p.nz("m2lvetaken"));
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 2 + 50, y, QStringLiteral("m2lvetaken"), QStringLiteral("0.##;-0.##; "), 24)).size(7);
    p.lab("qrllvetakenunit", 76, y, leaveUnit(), 26).when(p.nz("m2lvetaken"));
    p.lab("qrllvedue", 104, y, QStringLiteral("Leave Due"), 42);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 2 + 148, y, QStringLiteral("m2lvedue"), QStringLiteral("0.###"), 28)).size(7);
    p.lab("qrllveunit", 178, y, leaveUnit(), 26);
    p.lab("qrlgrade", 210, y, QStringLiteral("Grade"), 28);
    p.fld("qrdgrade", 240, y, "m1grade", 40);
    p.fld("qrdfield1", 290, y, "p5field1", 120);
    p.fld("qrdfield2", 414, y, "p5field2", 120);
    y += kLine + 1;
    p.lab("qrlcompmedaid", 0, y, QStringLiteral("Comp M/Aid"), 46);
    p.amt("qrdcompmedaid", 48, y, "m3medaidc", 52);
    p.lab("qrlytdmedaid", 106, y, QStringLiteral("YTD Med Aid"), 48);
    p.calc("qrdytdmedaid", 156, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaide"); }, 52);
    p.lab("qrlytdcomedaid", 214, y, QStringLiteral("YTD Co M/Aid"), 52);
    p.calc("qrdytdcomedaid", 268, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaidc"); }, 52);
    p.lab("qrlloandedn", 326, y, QStringLiteral("Loan Dedn"), 42).when([](const RowSource& r) { return num(r, "p4loanamt") > 0; });
    p.amt("qrdloandedn", 370, y, "p4loanamt", 50);
    p.lab("qrlloanbal", 424, y, QStringLiteral("Loan Balance"), 52).when(p.nz("p4loanbal"));
    // The amount is shown for a positive balance and also for a positive deduction, so a loan with
    // a deduction still passes the test when its balance is 0.
    p.amt("qrdloanbal", 478, y, "p4loanbal", 56).when([](const RowSource& r) { return num(r, "p4loanbal") > 0 || num(r, "p4loanamt") > 0; });
    y += kLine + 1;
    p.lab("qrlearly", 0, y, QStringLiteral("Early Paid"), 50).when([](const RowSource& r) {
        const QString st = str(r, "m1status");
        return !st.isEmpty() && st != QLatin1String("N");
    });
    y += kLine;
    p.lab("qrhallow", 0, y, QStringLiteral("Allowances"), 90).bold();
    p.lab("qrhqty", 104, y, QStringLiteral("Qty"), 26).bold().right();
    p.lab("qrhsundry", 180, y, QStringLiteral("Sundry Deductions"), 90).bold();
    p.lab("qrhstd", 310, y, QStringLiteral("Std Deductions"), 80).bold();
    p.lab("qrhsummary", 428, y, QStringLiteral("Summary"), 80).bold();
    hline(b, QStringLiteral("qrline2"), 0, y + kLine, 539);
    y += kLine + 2;
    const double top = y;
    // Allowances.
    p.text("qrdsalcap", 0, y, [](const RowSource&, const QString&) { return QStringLiteral("Basic Salary"); }, 70);
    // Days and rate start switched off and fillcost turns them on for wage companies. They overlap
    // the end of the salary caption, which fillcost hides for companies not on "S".
    p.text("qrddays", 60, y, [](const RowSource& r, const QString&) {
        return formatFloat(num(r, "m1days"), QStringLiteral("0.##")) + (is(ctx().c2timehd, "D") ? QStringLiteral(" Days") : QStringLiteral(" Hours"));
    }, 44).enabled = false;
    p.text("qrdrate", 60, y + kLine, [](const RowSource& r, const QString&) {
        return QStringLiteral("Rate ") + formatFloat(num(r, "m3rate"), QStringLiteral("###,##0.00"));
    }, 70).enabled = false;
    p.amt("qrdsalary", 132, y, "m3salary", 44);
    // Two lines are kept free, one for the salary and one for the rate below it, so the slots do
    // not move whether or not the rate is shown.
    y += 2 * kLine;
    for (int k = 1; k <= 10; ++k, y += kLine) {
        // The blank last section of the mask keeps an unused slot from printing the code 0.
        b.add(Element::number(QStringLiteral("qrdacode") + n(k), 2, y, QStringLiteral("p3all") + n(k), QStringLiteral("####;-####; "), 18)).size(7);
        fld(b, QStringLiteral("qrdadesc") + n(k), 2 + 20, y, QStringLiteral("p3desc") + n(k), 80);
        b.add(Element::number(QStringLiteral("qrdaqty") + n(k), 2 + 102, y, QStringLiteral("p3qty") + n(k), slip::kQty, 28)).right().size(7);
        amt(b, QStringLiteral("qrdaamt") + n(k), 2 + 132, y, QStringLiteral("p3amt") + n(k), 44);
    }
    p.line("qrlroundall", "qrdroundall", 20, 132, y, QStringLiteral("Rounding Allow"), "m3roundall", 44);
    y += kLine;
    p.lab("qrlagross", 20, y, QStringLiteral("Gross Pay"), 80);
    p.amt("qrdagross", 132, y, "m3gross", 44);
    y += kLine;
    p.text("qrlstime", 20, y, [](const RowSource& r, const QString&) {
        return std::fabs(num(r, "m1stamt")) >= 0.005 ? nameOr(ctx().p7stimename, QStringLiteral("Short Time")) : QString();
    }, 50);
    p.text("qrdstimeqty", 72, y, [](const RowSource& r, const QString&) {
        if (std::fabs(num(r, "m1stime")) < 0.005) return QString();
        return formatFloat(num(r, "m1stime"), QStringLiteral("0.##")) + (is(ctx().c2stimehd, "D") ? QStringLiteral(" Days") : QStringLiteral(" Hrs"));
    }, 58);
    p.amt("qrdstime", 132, y, "m3stime", 44);
    y += kLine;
    p.lab("qrlben", 20, y, QStringLiteral("Benefits"), 80).when(p.nz("m3ben"));
    p.amt("qrdben", 132, y, "m3ben", 44);
    // Shares its line with the benefits. fillcost switches the benefits off when it shows a
    // comment; showing both would print one over the other.
    p.lab("qrlcomment", 0, y, QString(), 300).enabled = false;
    y += kLine;
    p.lab("qrldaysworked", 20, y, QStringLiteral("Days Worked"), 80).enabled = false;
    b.add(Element::number(QStringLiteral("qrddaysworked"), 2 + 132, y, QStringLiteral("m1novamt"), QStringLiteral("##0.00"), 44)).right().size(7).enabled = false;
    // The last line of this column is the seventeenth, so it ends 170 below top and is the deepest
    // of the four; the frame's height is taken from it further down.
    const double bottom = y + kLine;
    // Sundry deductions.
    y = top;
    for (int k = 1; k <= 10; ++k, y += kLine) {
        // The standard kinds print in their own column.
        const QString code = QStringLiteral("p4ded") + n(k);
        // The code is captured by value and tested for each employee. A standard kind leaves its
        // slot blank here, code and amount included, and prints in the next column.
        const rep::RowTest sundry = [code](const RowSource& r) { return !standardDeduction(r.value(code).toInt()); };
        b.add(Element::number(QStringLiteral("qrddcode") + n(k), 2 + 180, y, code, QStringLiteral("####;-####; "), 18)).size(7).when(sundry);
        fld(b, QStringLiteral("qrdddesc") + n(k), 2 + 200, y, QStringLiteral("p4desc") + n(k), 60).when(sundry);
        amt(b, QStringLiteral("qrddamt") + n(k), 2 + 262, y, QStringLiteral("p4amt") + n(k), 44).when(sundry);
    }
    p.line("qrlroundbf", "qrddroundbf", 200, 262, y, QStringLiteral("Rounding Dedn"), "m3roundbf", 44);
    y += kLine;
    p.lab("qrltotsundry", 200, y, QStringLiteral("Total Sundry"), 60);
    p.amt("qrdtotsundry", 262, y, "m3odedns", 44);
    // Standard deductions.
    y = top;
    // Fourteen entries in printed order. An empty caption again means the union's name from the
    // employee's row. The social security and NEC names go by the country alone here, while the
    // totals block below the payslips uses nssaCaption and necCaption; the company's own pension
    // names need the p7flag61 switch.
    const std::tuple<const char*, QString, rep::RowValue> stds[] = {
        {"paye", QStringLiteral("PAYE"), field("m3paye")},
        {"fune", nameOr(c.p7funname, QStringLiteral("Funeral")), field("m3fune")},
        {"nssa", is(c.c2country, "Zam") ? QStringLiteral("NAPSA") : is(c.c2country, "Ken") ? QStringLiteral("NSSF") : QStringLiteral("NSSA"), field("m3nssae")},
        {"pension", c.p7flag61 == Y ? nameOr(c.p7penname, QStringLiteral("Pension")) : QStringLiteral("Pension"), field("m3pensione")},
        {"nec", is(c.c2country, "Ken") ? QStringLiteral("NHIF") : QStringLiteral("NEC"), field("m3nece")},
        {"medaid", QStringLiteral("Medical Aid"), sum2("m3medaide", "m3medaiddep")},
        {"union", QString(), field("m3union")},
        {"pension2", c.p7flag61 == Y ? nameOr(c.p7pen2name, QStringLiteral("2nd Pension")) : QStringLiteral("2nd Pension"), field("m3pension2e")},
        {"savings", QStringLiteral("Savings"), field("m3savings")},
        {"negbf", QStringLiteral("Neg Pay B/F"), field("m3negbf")},
        {"negall", QStringLiteral("Negative Pay"), field("m3negall")},
        {"totstd", QStringLiteral("Tot Std"), sum2("m3dedns", "m3paye")},
        {"cmedexp", QStringLiteral("Curr Med Exp"), field("m3cmedexp")},
        {"ymedexp", QStringLiteral("YTD Med Exp"), field("m3ymedexp")}};
    for (const auto& [nm, cap, val] : stds) {
        const QString tag = QString::fromLatin1(nm);
        // A plain copy, because C++17 does not let a lambda capture a name that comes from a
        // structured binding.
        const rep::RowValue fv = val;
        // Ties the caption to its own amount. The current medical expenses are the exception:
        // their caption follows the year-to-date figure, so it prints with a current amount of 0
        // once there have been expenses this year.
        const rep::RowTest shown = [fv](const RowSource& r) { return std::fabs(fv(r).toDouble()) >= 0.005; };
        if (cap.isEmpty())
            calcText(b, QStringLiteral("qrls") + tag, 2 + 310, y, [](const RowSource& r) { return QVariant(nameOr(str(r, "m3unionname"), QStringLiteral("Union"))); }, 60)
                .when(shown);
        else if (tag == QLatin1String("cmedexp"))
            lab(b, QStringLiteral("qrls") + tag, 2 + 310, y, cap, 60).when(nonZero(QStringLiteral("m3ymedexp")));
        else
            lab(b, QStringLiteral("qrls") + tag, 2 + 310, y, cap, 60).when(shown);
        calcAmt(b, QStringLiteral("qrds") + tag, 2 + 372, y, val, 50);
        y += kLine;
    }
    // Summary.
    y = top;
    // As on the twenty-allowance payslip, the tags make the names that the fill looks up later,
    // such as "qrdmstime" and "qrdmtotdedns".
    auto sumLine = [&](const char* nm, const QString& cap, rep::RowValue val) {
        lab(b, QStringLiteral("qrlm") + QString::fromLatin1(nm), 2 + 428, y, cap, 50);
        calcAmt(b, QStringLiteral("qrdm") + QString::fromLatin1(nm), 2 + 478, y, std::move(val), 56);
        y += kLine;
    };
    sumLine("salary", QStringLiteral("Basic Salary"), field("m3salary"));
    sumLine("allow", QStringLiteral("Allowances"), field("m3earnings"));
    sumLine("gross", QStringLiteral("Gross"), field("m3gross"));
    sumLine("ben", QStringLiteral("Benefits"), field("m3ben"));
    lab(b, QStringLiteral("qrlmdedhead"), 2 + 428, y, QStringLiteral("Deductions"), 50).bold();
    y += kLine;
    sumLine("stime", nameOr(c.p7stimename, QStringLiteral("Short Time")), field("m3stime"));
    sumLine("std", QStringLiteral("Std Dedns"), field("m3dedns"));
    sumLine("sundry", QStringLiteral("Sundry Dedns"), field("m3odedns"));
    sumLine("paye", QStringLiteral("PAYE"), field("m3paye"));
    sumLine("totdedns", QStringLiteral("Tot Dedns"), field("m3totdedns"));
    lab(b, QStringLiteral("qrlmnet"), 2 + 428, y, QStringLiteral("Net Pay"), 50).bold();
    calcAmt(b, QStringLiteral("qrdmnet"), 2 + 478, y, field("m3net"), 56).bold();
    y += kLine;
    // Here an empty c2usebase counts as in use, since only "N" turns it off; the twenty-allowance
    // payslip asks for "Y". The US$ rate must be above 0 in both.
    const bool base = !is(c.c2usebase, "N") && c.c2usdrate > 0;
    const rep::RowTest noBase = [base](const RowSource& r) { return !base || num(r, "m1baserate") <= 0; };
    lab(b, QStringLiteral("qrlnettime"), 2 + 428, y, is(c.c2timehd, "D") ? QStringLiteral("Net Days") : QStringLiteral("Net Hours"), 50).when(noBase);
    b.add(Element::number(QStringLiteral("qrdnettime"), 2 + 478, y, QStringLiteral("m1nettime"), QStringLiteral("0.##"), 56)).right().size(7).when(noBase);
    y += kLine;
    lab(b, QStringLiteral("qrlcurrcap"), 2 + 428, y, c.currcaption, 110);
    // Takes the deepest of the columns: 170 below top for the allowances, 140 for the fourteen
    // standard deductions and 130 for the summary. That gives 174 with the gap, and a longer
    // column moves the frame by itself.
    const double end = std::max(bottom, std::max(top + 14 * kLine, y + kLine)) + 4;
    l.element(QStringLiteral("qrshape")).height = end;
    b.height = end + 8;

    // The company totals under every cost centre.
    Band& gf = l.addBand(QStringLiteral("qrfcost"), BandKind::GroupFooter, 400);
    // Ties the footer to its group by the header's name, so the two strings have to change
    // together.
    gf.footerOf = QStringLiteral("qrgcost");
    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 60);
    (void)sb;
}

// Sets the payslip options, then writes the company totals as fixed text into the group footer and
// the summary band, and attaches the rows at the end. The totals are read once, so the same
// figures stand under each cost centre.
void Tqvqbcost::fillcost(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    commonOptions(l, false);
    // The company label and period caption by the shared heading (the label hidden under the
    // pay-point heading switch).
    selectPrinted(QuickRep1, QString());
    n119common();
    // "Years Worked" prints the initials on this payslip.
    const QString style = is(r.namestyle, "Y") ? Y : N;
    l.element(QStringLiteral("qrdname")).calc = [style](const RowSource& row) {
        return QVariant((firstPart(row, QString(), style, false) + QLatin1Char(' ') + str(row, "m1name")).trimmed());
    };
    // Stricter than commonOptions, which has just shown these for anything but "No": here the
    // option must be "Yes", so an empty one hides the cost centre.
    for (const char* nm : {"qrlcost", "qrdcost", "qrdcostdesc"}) l.show(QString::fromLatin1(nm), is(r.cost, "Yes"));
    if (!r.comment.trimmed().isEmpty()) {
        l.show(QStringLiteral("qrlcomment"), true);
        l.element(QStringLiteral("qrlcomment")).caption = r.comment.left(70);
        // Benefits give way to the comment, which stands on the same line.
        l.show(QStringLiteral("qrlben"), false);
        l.show(QStringLiteral("qrdben"), false);
    }
    const bool nettime = is(r.nettime, "Y");
    l.show(QStringLiteral("qrlnettime"), nettime);
    l.show(QStringLiteral("qrdnettime"), nettime);
    l.show(QStringLiteral("qrldaysworked"), c.p7flag31 == Y);
    l.show(QStringLiteral("qrddaysworked"), c.p7flag31 == Y);
    // The days show for wage companies unless the run flag is Y, while the rate also needs
    // bonusRun to be false. A flag other than Y, N or empty therefore shows days without a rate.
    if (is(c.c2sw, "W") && c.c2f6 != Y) {
        l.show(QStringLiteral("qrddays"), true);
        l.show(QStringLiteral("qrdrate"), !bonusRun());
    }
    if (bonusRun()) {
        for (const char* nm : {"qrdsalcap", "qrdsalary", "qrlmsalary", "qrdmsalary", "qrdstime"}) l.show(QString::fromLatin1(nm), false);
    } else if (c.p7flag62 == Y) {
        // Changes the summary's caption and amount; the salary in the allowances column keeps its
        // own field. The short-time boxes are hidden in both columns.
        l.element(QStringLiteral("qrlmsalary")).caption = QStringLiteral("Net Basic Salary");
        l.element(QStringLiteral("qrdmsalary")).calc = field("m3netsal");
        for (const char* nm : {"qrlstime", "qrdstimeqty", "qrdstime", "qrlmstime", "qrdmstime"}) l.show(QString::fromLatin1(nm), false);
    } else {
        // Short time is added to gross and to total deductions alike, so the net remains their
        // difference: 950 less 200 becomes 1000 less 250.
        l.element(QStringLiteral("qrdmgross")).calc = sum2("m3gross", "m3stime");
        l.element(QStringLiteral("qrdmtotdedns")).calc = sum2("m3totdedns", "m3stime");
    }
    // The days and the rate take the place of this caption for companies not on "S".
    if (!is(c.c2sw, "S")) l.show(QStringLiteral("qrdsalcap"), false);

    // The company totals block, headed by the cost centre it follows.
    const CompanyTotals t = companyTotals();
    Band& gf = l.band(QStringLiteral("qrfcost"));
    // Cleared first, so that filling the same form again does not lay a second block over the
    // first.
    gf.elements.clear();
    double y = 8;
    // The one text in this block worked out at print time. The rest is plain captions made now
    // from the totals row, the same for each cost centre.
    calcText(gf, QStringLiteral("qrtcost"), 0, y, [](const RowSource& row) {
        return QVariant(QStringLiteral("Cost Centre ") + str(row, "e3cost") + QLatin1Char(' ') + str(row, "e3costdesc"));
    }, 400).bold();
    // The footer prints the last row of its group: the cost centre it closes.
    y += kLine + 4;
    auto tv = [&t](const char* f) { return t.row.value(QString::fromLatin1(f)); };
    // The band that `line` writes to. It is a pointer so that the same lambda can be turned to the
    // summary band further down.
    Band* into = &gf;
    // Prints a caption with an optional count and an optional amount, then moves y down. An
    // invalid QVariant leaves its box out. Names are numbered by the band's current size, which
    // grows with each box and so keeps them unique.
    auto line = [&](const QString& cap, const QVariant& count, const QVariant& amount, double x = 0) {
        Band& tb = *into;
        lab(tb, QStringLiteral("qrtl_") + n(int(tb.elements.size())), x, y, cap, 110);
        if (count.isValid()) lab(tb, QStringLiteral("qrtn_") + n(int(tb.elements.size())), x + 112, y, rep::displayText(count, slip::kCount), 40).right();
        if (amount.isValid()) lab(tb, QStringLiteral("qrta_") + n(int(tb.elements.size())), x + 154, y, slipLayoutMoney(amount), 70).right();
        y += kLine;
    };
    lab(gf, QStringLiteral("qrth1"), 0, y, QStringLiteral("Description"), 110).bold();
    lab(gf, QStringLiteral("qrth2"), 112, y, QStringLiteral("Number of Staff"), 40).bold().right();
    lab(gf, QStringLiteral("qrth3"), 154, y, QStringLiteral("Total Allowance"), 70).bold().right();
    y += kLine;
    const double top = y;
    line(QStringLiteral("Basic"), tv("c7basic"), tv("c7salary"));
    line(QStringLiteral("Short Time"), tv("c7shorttime"), tv("c7stamt"));
    line(QStringLiteral("Rounding Allowance"), QVariant(), tv("c7roundall"));
    line(QStringLiteral("Total Allowances"), QVariant(), tv("c7allows"));
    line(QStringLiteral("Total Benefits"), QVariant(), tv("c7ben"));
    line(QStringLiteral("Total Gross"), QVariant(), tv("c7gross"));
    // Remembers where the left half ended. The right half starts again at the heading line, and
    // what follows both is placed below the deeper one.
    const double leftEnd = y;
    y = top - kLine;
    lab(gf, QStringLiteral("qrth4"), 270, y, QStringLiteral("No of Staff"), 40).bold();
    lab(gf, QStringLiteral("qrth5"), 424, y, QStringLiteral("Amount Deducted"), 70).bold().right();
    y += kLine;
    const double payeamt = tv("c7payeamt").toDouble();
    // Each currency's medical aid in its own figures; the local deductions hold the local part only.
    const slip::MedicalAidByCurrency aid = slip::medicalAidByCurrency(c.c2comp, tv("c7medaidamt"), tv("c7medaid"));
    // Adds up the standard deductions that have a line of their own. The medical aid goes in with
    // its local part alone, because adding US$ to local money would upset the remainder worked out
    // from this below.
    const double others = tv("c7pensionamt").toDouble() + aid.zwg + tv("c7necamt").toDouble() + tv("c7nssaamt").toDouble()
                          + tv("c7unionamt").toDouble() + tv("c7savingsamt").toDouble();
    line(QStringLiteral("Loan Deductions"), tv("c7loans"), tv("c7loanamt"), 270);
    line(QStringLiteral("Rounding Deductions"), QVariant(), tv("c7roundbf"), 270);
    line(QStringLiteral("Total Sundry Dedns"), QVariant(), tv("c7odedns"), 270);
    line(QStringLiteral("Pension"), tv("c7pension"), tv("c7pensionamt"), 270);
    line(QStringLiteral("Medical Aid"), aid.zwgStaff, aid.zwg, 270);
    // The US$ line takes up room just when somebody has such a medical aid.
    if (aid.usdStaff > 0) line(QStringLiteral("US$ Medical Aid"), aid.usdStaff, aid.usd, 270);
    line(necCaption(), tv("c7nec"), tv("c7necamt"), 270);
    line(nssaCaption(), tv("c7nssa"), tv("c7nssaamt"), 270);
    line(QStringLiteral("Union"), tv("c7union"), tv("c7unionamt"), 270);
    line(QStringLiteral("Savings"), tv("c7savings"), tv("c7savingsamt"), 270);
    // Not a stored figure but the rest of the standard deductions: with c7dedns 1000 and 980 named
    // above, 20 is shown. A new deduction line has to be added to `others` too, or its amount also
    // turns up here.
    line(QStringLiteral("Net Negative Pay"), QVariant(), QVariant(tv("c7dedns").toDouble() - others), 270);
    line(QStringLiteral("Total Std Dedns"), QVariant(), tv("c7dedns"), 270);
    // The levy and the PAYE without it as the run stored them for the company.
    const PayeSplit split = storedPayeSplit(tv("c7aidsamt"), tv("c7payenoaids"), payeamt);
    line(QStringLiteral("AIDS Levy"), QVariant(), split.levy, 270);
    line(QStringLiteral("PAYE"), QVariant(), split.paye, 270);
    line(QStringLiteral("Total PAYE"), tv("c7paye"), tv("c7payeamt"), 270);
    line(QStringLiteral("Total Net"), QVariant(), tv("c7net"), 270);
    // Goes below the longer half, whichever that is, so the dashes do not cross either one.
    y = std::max(y, leftEnd) + 2;
    lab(gf, QStringLiteral("qrtdash"), 0, y, QString(120, QLatin1Char('-')), 530);
    y += kLine;
    if (c.p7flag37 == Y) {
        line(QStringLiteral("Mandev"), QVariant(), tv("c7mandevamt"));
        // `line` has already moved down, so y is set back to put the payable figure on the same
        // row in the right half. The pattern returns for each pair below.
        y -= kLine;
        line(QStringLiteral("Mandev Payable"), QVariant(), tv("c7mandev"), 270);
    }
    if (c.p7flag57 == Y) {
        line(QStringLiteral("Standards Fund"), QVariant(), tv("c7stdsamt"));
        y -= kLine;
        line(QStringLiteral("Stds Payable"), QVariant(), tv("c7stds"), 270);
    }
    line(QStringLiteral("WCIF"), QVariant(), tv("c7wcifamt"));
    y -= kLine;
    line(QStringLiteral("WCIF Payable"), QVariant(), tv("c7wcif"), 270);
    lab(gf, QStringLiteral("qrtperiod"), 0, y, QStringLiteral("Tax Year ") + n(c.c2taxyear) + QStringLiteral("  Pay Date ") + c.c2paydate
                                                + QStringLiteral("  Pay Period ") + n(c.c2period) + QStringLiteral("  Version No ") + c.releaseno
                                                + QStringLiteral("  Pay Updates ") + n(c.yearupdates), 530);
    y += kLine + 2;
    const std::pair<const char*, const char*> staff[] = {
        {"Current Employees", "c7count"}, {"New Employees", "c7new"},        {"Changes in Basic", "c7basicchg"}, {"Absent Employees", "c7absent"},
        {"Terminated Employees", "c7left"}, {"Over Age Employees (55+)", "c7aged"}, {"Blind Employees", "c7blind"}, {"Disabled", "c7disabled"},
        {"No NSSA", "c7nonssa"},          {"FDS Staff", "c7fds"},            {"Normal PAYE", "c7normal"},        {"Tax Directives", "c7taxdir"},
        {"Other Employment", "c7otherjob"}, {"Shift Workers", "c7shift"},    {"Normal Leave", "c7nleave"},       {"Other Leave", "c7oleave"}};
    // Even entries go left and step y back, odd ones go right and let it move on. The sixteen
    // entries fill eight rows. With an odd number of entries y would stay on the last row, and
    // "Cash" would print over it.
    for (size_t i = 0; i < std::size(staff); ++i) {
        line(QString::fromLatin1(staff[i].first), tv(staff[i].second), QVariant(), (i % 2) * 270.0);
        if (i % 2 == 0) y -= kLine;
    }
    line(QStringLiteral("Cash"), tv("c7cash"), tv("c7cashamt"));
    line(QStringLiteral("Cheque"), tv("c7chq"), tv("c7chqamt"));
    line(QStringLiteral("Bank Transfer"), tv("c7bank"), tv("c7bankamt"));
    lab(gf, QStringLiteral("qrtgh"), 154, y, QStringLiteral("Gross"), 70).bold().right();
    lab(gf, QStringLiteral("qrtnh"), 424, y, QStringLiteral("Net"), 70).bold().right();
    y += kLine;
    // The gross stands at 154 and the net at 270 + 154 = 424, under the two headings just written.
    // The second call has an empty caption because the row is named on the left.
    for (const auto& [cap, g, nt] : {std::tuple<const char*, const char*, const char*>{"Br/Forward", "c7bfgross", "c7bfnet"},
                                     {"This Run", "c7gross", "c7net"},
                                     {"C/Forward", "c7cfgross", "c7cfnet"}}) {
        line(QString::fromLatin1(cap), QVariant(), tv(g));
        y -= kLine;
        line(QString(), QVariant(), tv(nt), 270);
    }
    y += 4;
    lab(gf, QStringLiteral("qrtch1"), 0, y, QStringLiteral("Code Allowance"), 110).bold();
    lab(gf, QStringLiteral("qrtch2"), 270, y, QStringLiteral("Code Deduction"), 110).bold();
    y += kLine;
    // A control row holds an allowance on the left and a deduction on the right, at the positions
    // listed on `controls`. Either half may be empty, so each text is made to come out blank for a
    // zero code or amount.
    for (const QVariantList& k : t.controls) {
        const QString a = rep::displayText(k[0], QStringLiteral("####;-####; ")).trimmed();
        const QString d = rep::displayText(k[5], QStringLiteral("####;-####; ")).trimmed();
        auto amtText = [](const QVariant& x) { return std::fabs(x.toDouble()) >= 0.005 ? slipLayoutMoney(x) : QString(); };
        // The trim leaves an empty box when there is neither code nor name, where the joining
        // space would otherwise remain.
        lab(gf, QStringLiteral("qrtca") + n(int(gf.elements.size())), 0, y, (a + QLatin1Char(' ') + k[1].toString()).trimmed(), 100);
        lab(gf, QStringLiteral("qrtcan") + n(int(gf.elements.size())), 100, y, rep::displayText(k[2], QStringLiteral("##,###;-##,###; ")), 30).right();
        lab(gf, QStringLiteral("qrtcaq") + n(int(gf.elements.size())), 132, y, amtText(k[3]), 60).right();
        lab(gf, QStringLiteral("qrtcaa") + n(int(gf.elements.size())), 194, y, amtText(k[4]), 70).right();
        lab(gf, QStringLiteral("qrtcd") + n(int(gf.elements.size())), 270, y, (d + QLatin1Char(' ') + k[6].toString()).trimmed(), 100);
        lab(gf, QStringLiteral("qrtcdn") + n(int(gf.elements.size())), 370, y, rep::displayText(k[7], QStringLiteral("##,###;-##,###; ")), 30).right();
        lab(gf, QStringLiteral("qrtcdq") + n(int(gf.elements.size())), 402, y, amtText(k[8]), 60).right();
        lab(gf, QStringLiteral("qrtcdd") + n(int(gf.elements.size())), 464, y, amtText(k[9]), 70).right();
        y += kLine;
    }
    // Replaces the provisional height, since the number of control rows is known just now.
    gf.height = y + 6;
    // Without a totals row the block would be captions with no figures, so the whole footer is
    // switched off.
    gf.enabled = !t.row.isEmpty();
    // Summary: the company's basic salary and short time, and the end of the report.
    Band& sb = l.band(QStringLiteral("qrbsummary"));
    sb.elements.clear();
    y = 4;
    // From here `line` writes to the summary band, and y starts again for it. Lines meant for the
    // footer have to come before this point.
    into = &sb;
    // The figures need the totals row, but the end-of-report line below prints with or without it.
    if (!t.row.isEmpty()) {
        line(QStringLiteral("Basic Salary"), tv("c7basic"), tv("c7salary"));
        line(QStringLiteral("Short Time"), tv("c7shorttime"), tv("c7stamt"));
        line(QStringLiteral("Net Basic"), QVariant(), tv("c7netsal"));
    }
    lab(sb, QStringLiteral("qrlend"), 0, y + 4, slip::kEndOfReport, 539).centre().size(5);
    sb.height = y + 20;
    cursors_.clear();
    cursors_.push_back(payslipRows(emps, true));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
}

// =============================================================================================
// Payroll analysis

Tqvqanalysisa::Tqvqanalysisa() : PayslipForm(QStringLiteral("Tqvqanalysisa"))
{
    // This layout is filled without commonOptions: the name is the plain m1name field and the job
    // and identity boxes do not exist.
    const Context& c = ctx();
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Payroll Analysis");
    Band& ph = l.addBand(QStringLiteral("qrbpagehead"), BandKind::PageHeader, 40);
    lab(ph, QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 80).bold();
    Element pg;
    pg.name = QStringLiteral("qrlpage");
    pg.kind = ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 420;
    pg.width = 110;
    ph.add(pg).size(7);
    lab(ph, QStringLiteral("qrlversion"), 100, 0, QStringLiteral("Ver ") + c.releaseno, 80);
    lab(ph, QStringLiteral("qrlcomp"), 0, 11, c.c2name, 200).bold();
    lab(ph, QStringLiteral("qrldate"), 210, 11, QStringLiteral("Pay Date ") + c.c2paydate, 100);
    lab(ph, QStringLiteral("qrlfrom"), 320, 11, QStringLiteral("Pay Period ") + n(c.c2period), 80);
    lab(ph, QStringLiteral("qrltitle"), 0, 22, QStringLiteral("Payroll Analysis"), 120).bold();
    lab(ph, QStringLiteral("qrlupdates"), 130, 22, QStringLiteral("Pay Updates ") + n(c.yearupdates), 100);
    // Left empty for fillanalysis to write the date and time of the run into.
    lab(ph, QStringLiteral("qrlrunon"), 320, 22, QString(), 200);
    hline(ph, QStringLiteral("qrlinehead"), 0, 34, 539);
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 200);
    const Pen p{b, QString(), QString(), 0};
    double y = 0;
    p.lab("qrlppt", 0, y, QStringLiteral("Pay Point"), 40);
    p.fld("qrdppt", 42, y, "p5ppt", 24);
    p.fld("qrdpptdesc", 68, y, "p1desc", 100);
    p.lab("qrlcompe", 180, y, c.c2name, 160);
    p.lab("qrlpayslipfor", 360, y, QStringLiteral("Payslip for ") + c.c2paydate, 140);
    y += kLine;
    p.lab("qrlempno", 0, y, QStringLiteral("Employee No."), 52);
    p.fld("qrdempno", 54, y, "p5number", 40);
    p.fld("qrdname", 96, y, "m1name", 120).bold();
    p.lab("qrllvetaken", 220, y, QStringLiteral("Leave Taken"), 48);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 270, y, QStringLiteral("m2lvetaken"), QStringLiteral("0.##"), 24)).size(7);
    p.lab("qrllvetakenunit", 296, y, leaveUnit(), 26);
    p.lab("qrllvedue", 330, y, QStringLiteral("Leave Due"), 42);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 374, y, QStringLiteral("m2lvedue"), QStringLiteral("0.###"), 28)).size(7);
    p.lab("qrllveunit", 404, y, leaveUnit(), 26);
    p.lab("qrlmedexp", 436, y, QStringLiteral("Med Expenses"), 50);
    p.amt("qrdmedexp", 486, y, "m3ymedexp", 50);
    y += kLine;
    p.lab("qrlpaidby", 0, y, QStringLiteral("Paid By"), 34);
    p.text("qrdpaidby", 36, y, linesPaidBy, 60);
    // Here the bank line goes by the master's method, "B", and not by the printed "Paid By" text
    // that the other layouts test.
    p.text("qrdbank", 98, y, [](const RowSource& r, const QString& px) {
        return str(r, "m1pmethod") == QLatin1String("B") ? QStringLiteral("Bank ") + bankOf(r, px) + QStringLiteral("  Branch ") + branchOf(r, px)
                                                               + QStringLiteral("  Acnt No ") + str(r, "m1acnt")
                                                         : QString();
    }, 300);
    p.lab("qrlytdmedaid", 410, y, QStringLiteral("YTD Med Aid"), 50);
    p.calc("qrdytdmedaid", 462, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaide"); }, 74);
    y += kLine;
    p.lab("qrlcost", 0, y, QStringLiteral("Cost "), 24);
    p.fld("qrdcost", 26, y, "m1cost", 40);
    p.fld("qrdcostdesc", 68, y, "c1desc", 120);
    p.lab("qrlloanbal", 200, y, QStringLiteral("Loan Balance"), 52).when(p.nz("m3loanbal"));
    // Shown for a positive balance or a positive deduction, while the caption asks just for a
    // balance that is not 0.
    p.amt("qrdloanbal", 254, y, "m3loanbal", 56).when([](const RowSource& r) { return num(r, "m3loanbal") > 0 || num(r, "m3loanamt") > 0; });
    p.lab("qrlytdcomedaid", 410, y, QStringLiteral("YTD Co M/Aid"), 50);
    p.calc("qrdytdcomedaid", 462, y, [](const RowSource& r, const QString&) { return num(r, "m3ytdmedaidc"); }, 74);
    y += kLine + 2;
    p.lab("qrhallow", 0, y, QStringLiteral("Allowances"), 80).bold();
    p.lab("qrhdedn", 200, y, QStringLiteral("Deductions"), 80).bold();
    p.lab("qrhsummary", 400, y, QStringLiteral("Summary"), 80).bold();
    y += kLine;
    const double top = y;
    p.lab("qrlsalary", 0, y, QStringLiteral("Salary"), 90);
    p.amt("qrdsalary", 124, y, "m3netsal");
    y += kLine;
    // The sixth line has its amount alone; quantity and description stop at the fifth.
    for (int k = 1; k <= 6; ++k, y += kLine) {
        if (k <= 5) {
            b.add(Element::number(QStringLiteral("qrdaqty") + n(k), 0, y, QStringLiteral("p7qty") + n(k), slip::kQty, 30)).right().size(7);
            fld(b, QStringLiteral("qrdadesc") + n(k), 34, y, QStringLiteral("p7adesc") + n(k), 88);
        }
        amt(b, QStringLiteral("qrdaamt") + n(k), 124, y, QStringLiteral("p7amt") + n(k));
    }
    y = top;
    for (int k = 1; k <= 11; ++k, y += kLine) {
        if (k <= 10)
            fld(b, QStringLiteral("qrdddesc") + n(k), 200, y, QStringLiteral("p7ddesc") + n(k), 120);
        else
            lab(b, QStringLiteral("qrlddesc11"), 200, y, QStringLiteral("Other Dedns"), 120).when(nonZero(QStringLiteral("p7damt11")));
        amt(b, QStringLiteral("qrddamt") + n(k), 322, y, QStringLiteral("p7damt") + n(k));
    }
    y = top;
    // The last member marks the benefits, whose caption hangs on the master's m1ben rather than on
    // the amount printed beside it.
    const std::tuple<const char*, QString, rep::RowValue, bool> sums[] = {
        {"allow", QStringLiteral("Allows"), field("m3earnings"), false}, {"gross", QStringLiteral("Gross"), field("m3gross"), false},
        {"ben", QStringLiteral("Benefits"), field("m3ben"), true},       {"negall", QStringLiteral("Neg All"), field("m3negall"), false},
        {"dedns", QStringLiteral("Dedns"), field("m3totdedns"), false},  {"net", QStringLiteral("Net RTGS"), field("m3net"), false},
        {"nstnet", QStringLiteral("Net Nostra"), field("m3nstnet"), false}};
    for (const auto& [nm, cap, val, benefit] : sums) {
        Element& e = lab(b, QStringLiteral("qrlm") + QString::fromLatin1(nm), 400, y, cap, 60);
        if (benefit) e.when(nonZero(QStringLiteral("m1ben")));
        calcAmt(b, QStringLiteral("qrdm") + QString::fromLatin1(nm), 462, y, val, 74);
        y += kLine;
    }
    y = top + 12 * kLine;
    hline(b, QStringLiteral("qrlineend"), 0, y, 539);
    b.height = y + 6;
    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 120);
    lab(sb, QStringLiteral("qrltotals"), 0, 4, QStringLiteral("Payroll Totals"), 200).bold();
    y = 18;
    // Sums plain fields, so no prefixes or closures are needed; the field name also serves as the
    // element's tag and must not appear twice in this table.
    const std::pair<const char*, const char*> totals[] = {{"Salary", "m3salary"}, {"Short Time", "m3stime"}, {"Allowances", "m3earnings"},
                                                          {"Gross", "m3gross"},   {"Benefits", "m3ben"},    {"Negative Pay", "m2negall"},
                                                          {"Deductions", "m3totdedns"}, {"Net Pay", "m3net"}};
    for (const auto& [cap, f] : totals) {
        lab(sb, QStringLiteral("qrlt_") + QString::fromLatin1(f), 0, y, QString::fromLatin1(cap), 100);
        sb.add(Element::sum(QStringLiteral("qrdt_") + QString::fromLatin1(f), 102, y, QString::fromLatin1(f), kAmt, 80)).right().size(7);
        y += kLine;
    }
    lab(sb, QStringLiteral("qrlt_count"), 0, y, QStringLiteral("Employees Printed"), 100);
    // Counting rows is enough here, because this layout has one row for each employee.
    sb.add(Element::count(QStringLiteral("qrdt_count"), 102, y, 80)).right().size(7);
    y += kLine + 6;
    lab(sb, QStringLiteral("qrlend"), 0, y, slip::kEndOfReport, 539).centre().size(5);
    sb.height = y + 14;
}

// Puts the company's own amount mask in place of the standard one in all the bands, the totals
// included. Elements with another mask, such as quantities and leave, are passed over.
void Tqvqanalysisa::setanalysismasks()
{
    const QString m = ctx().amtmask;
    // Without a company mask nothing is changed and the standard amounts stay.
    if (m.isEmpty()) return;
    // Builds the three sections for positive, negative and zero: "#,##0" becomes "#,##0;-#,##0; ",
    // with zero blank. Once replaced, a mask no longer matches the standard one, so a form filled
    // a second time keeps the mask it got first.
    const QString mask = m + QStringLiteral(";-") + m + QStringLiteral("; ");
    for (Band& b : QuickRep1->bands)
        for (Element& e : b.elements)
            if (e.mask == kAmt) e.mask = mask;
}

// Sets masks, switches and captions, attaches the rows, and leaves the period heading for last.
// The leave and cost options are repeated here because commonOptions is not used.
void Tqvqanalysisa::fillanalysis(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    setanalysismasks();
    l.band(QStringLiteral("qrbsummary")).enabled = wholeRun();
    l.show(QStringLiteral("qrllvedue"), is(r.lvedue, "Y"));
    l.show(QStringLiteral("qrdlvedue"), is(r.lvedue, "Y"));
    l.show(QStringLiteral("qrllveunit"), is(r.lvedue, "Y"));
    for (const char* nm : {"qrlcost", "qrdcost", "qrdcostdesc"}) l.show(QString::fromLatin1(nm), is(r.cost, "Yes"));
    const QString mode = c.p7flag122;
    // Modes "C" and "E" show the second net figure. In mode "A" that line stays hidden and the
    // remaining net is captioned plainly "Net Pay".
    const bool nostra = is(mode, "C") || is(mode, "E");
    l.show(QStringLiteral("qrlmnstnet"), nostra);
    l.show(QStringLiteral("qrdmnstnet"), nostra);
    if (is(mode, "A")) l.element(QStringLiteral("qrlmnet")).caption = QStringLiteral("Net Pay");
    // A bonus run keeps the salary line and caption but gives 0 as its amount, where the other
    // layouts hide the line.
    if (bonusRun()) l.element(QStringLiteral("qrdsalary")).calc = [](const RowSource&) { return QVariant(0.0); };
    // Taken once at the fill, so the date and the time belong to the same moment and all pages
    // show the same text, however long the printing takes.
    const QDateTime now = QDateTime::currentDateTime();
    l.element(QStringLiteral("qrlrunon")).caption = QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                                                    + now.toString(QStringLiteral("hh:mm"));
    cursors_.clear();
    cursors_.push_back(payslipRows(emps, true));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
    payslipPeriodHeading(*this);
}

// =============================================================================================
// Headings

namespace {

// Runs a heading routine with the output held, as a composite's members are.
void headHeld(bool (*heading)())
{
    // The former setting is saved and put back, not simply cleared, so that a composite which was
    // already holding the output goes on holding it after the heading.
    Context& c = ctx();
    const QString held = c.holdoutput;
    c.holdoutput = Y;
    heading();
    c.holdoutput = held;
}

} // namespace

// The layout must be selected before the routine runs, as the routine takes no argument and works
// through the shared report variables. Those stay set afterwards.
void payslipNameHeading(PayslipForm& form, bool composite)
{
    ReportVars& rv = repvars();
    form.selectPrinted(form.QuickRep1, QString());
    // Just fills a gap: a program-name box that selectPrinted has already found is kept, and
    // otherwise the one called "qrlprogname" is used.
    if (!rv.headprog) rv.headprog = rep::ElementRef(form.QuickRep1, QStringLiteral("qrlprogname"));
    // Outside a composite the name heading sends the report and leaves its version label as it is.
    if (!composite) rv.headversion = {};
    headHeld(n122namehead);
}

// The same steps with the period routine and no changes to the shared variables in between.
// fillblank and fillanalysis call it as their last step.
void payslipPeriodHeading(PayslipForm& form)
{
    form.selectPrinted(form.QuickRep1, QString());
    headHeld(n114pdatehds);
}

} // namespace qv
