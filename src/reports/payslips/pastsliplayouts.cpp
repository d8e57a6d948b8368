/*
 * Prints the payslips of a past pay period in a one-currency or a two-currency layout.
 * runpastslips() is the entry: it rebuilds the slips, has leave due worked out, fills one of the
 * two forms and starts the report. Each form draws its layout once in its constructor, binding
 * elements to field names; its fill method then sets the captions and attaches the rows. The rows
 * come from pastSlipRows(), which flattens a slip into one record and adds employee data and
 * descriptions found by key. Fields and elements are found by plain string names, so a renamed one
 * must be changed wherever it is used.
 */
#include "reports/payslips/pastsliplayouts.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/paymethods.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/payslips/payslipparts.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::MemoryRows;
using rep::RowSource;

// The payslip helpers used here, named one by one so that no other slip name comes into qv.
using slip::kCode;
using slip::lab;
using slip::fld;
using slip::amt;
using slip::calcAmt;
using slip::calcText;
using slip::str;
using slip::n;
using slip::nonZero;
using slip::sum2;
using slip::frame;
using slip::hline;
using reportshared::is;
using reportshared::num;

namespace {

// Line height of the employee part in both layouts and of the body in the one-currency layout; the
// slots of the two-currency layout step by 16 instead.
const double kPitch = 12;

using reportshared::rightTrimmed;

// Rows of one employee-keyed query, by employee number (column 0).
QHash<QString, QVariantList> pastSlipByNumber(const QString& sql, const QVariantList& binds, int columns)
{
    QHash<QString, QVariantList> out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        QVariantList row;
        // Column 0 is the key and is not stored, so selected column 1 lands at index 0 of the row.
        // The caller passes the number of columns after the key, not the width of the whole
        // select.
        for (int i = 1; i <= columns; ++i) {
            QVariant v = q.value(i);
            // Only text is trimmed; numbers keep their type, so later conversions work on the
            // value as read. Trailing blanks would otherwise end up inside joined names and
            // account texts.
            if (v.metaType().id() == QMetaType::QString) v = withoutTrailingSpace(v.toString());
            row << v;
        }
        // Should a number come twice, the last row wins, because insert() replaces. The key is
        // trimmed at the right while pastSlipRows() looks up the slip's number as it stands, so
        // that number must carry no trailing blanks.
        out.insert(rightTrimmed(q.value(0)), row);
    }
    return out;
}

// Builds a lookup from a query whose last column is the description and whose other columns form
// the key, joined by a bar: bank 3, branch 12 is stored under "3|12". A caller must join its key
// the same way and in the same column order. The query takes exactly one bound value, the company.
QHash<QString, QString> names(const QString& sql, const QString& comp)
{
    QHash<QString, QString> out;
    QSqlQuery q = dm().ibquorin.exec(sql, {comp});
    while (q.next()) {
        QStringList key;
        const int cols = q.record().count();
        for (int i = 0; i < cols - 1; ++i) key << rightTrimmed(q.value(i));
        out.insert(key.join(QLatin1Char('|')), rightTrimmed(q.value(cols - 1)));
    }
    return out;
}

// These names serve as the select list and as the report's field names, and pastSlipRows() also
// picks values by position: 9 and 10 are m1bank and m1branch, 12 and 13 are m1nstbank and
// m1nstbranch. A new name belongs at the end, or those indexes must move with it.
const char* const kPastSlipMasterFields[] = {"m1name", "m1inits", "m1first", "m1nickname", "m1job",    "m1grade",    "m1status",
                                     "m1nssano", "m1idno", "m1bank", "m1branch",   "m1acnt",   "m1nstbank", "m1nstbranch",
                                     "m1nstacnt", "m1pmethod", "m1nstpmethod"};
// Positions 0 and 1, t1ppt and t1cost, are read by index in pastSlipRows(); the rest are reached
// by name alone.
const char* const kTranFields[] = {"t1ppt", "t1cost", "t1paydate", "t1medaidc", "t1nettime", "t1stamt", "t1lveperiods", "t1nstmedaidc"};

// The description of a payment method letter (the fixed list of common/paymethods.h).
QString methodName(const QString& letter)
{
    Context& c = ctx();
    // n93pmethod() takes its letter from the shared context and leaves its answer there, so the
    // four fields are saved first and put back afterwards. Without that, looking up a description
    // would change what the rest of the program sees as the current payment method and entry
    // state.
    const QString keepMethod = c.m1pmethod, keepDesc = c.pmethoddesc, keepChanged = c.changed, keepEntry = c.entrytext;
    c.m1pmethod = letter;
    n93pmethod();
    const QString name = c.pmethoddesc;
    c.m1pmethod = keepMethod;
    c.pmethoddesc = keepDesc;
    c.changed = keepChanged;
    c.entrytext = keepEntry;
    return name;
}

// Label and amount in one line of a column, both printed only when the amount is not zero.
void line(Band& b, const QString& nm, double x, double y, const QString& caption, const QString& f, double capw = 80)
{
    // The label is named "qrl" plus nm and the amount "qrd" plus nm. The fill methods depend on
    // this: qrlnssa, qrlsalary and qrdsalary are created here and appear in the constructors only
    // as "nssa" and "salary". The amount stands 2 units after the label's width, so x 430 with the
    // default width of 80 puts it at 512.
    lab(b, QStringLiteral("qrl") + nm, x, y, caption, capw).when(nonZero(f));
    amt(b, QStringLiteral("qrd") + nm, x + capw + 2, y, f);
}

void calcLine(Band& b, const QString& nm, double x, double y, const QString& caption, rep::RowValue v, double capw = 80)
{
    // A copy is kept for the label's test because v itself is moved into the amount two lines
    // further down.
    const rep::RowValue test = v;
    lab(b, QStringLiteral("qrl") + nm, x, y, caption, capw).when([test](const RowSource& r) { return std::fabs(test(r).toDouble()) >= 0.005; });
    calcAmt(b, QStringLiteral("qrd") + nm, x + capw + 2, y, std::move(v));
}

// An unset c2leavehd counts as days; a value other than "D" gives hours.
QString pastSlipLeaveUnit(const Context& c) { return is(c.c2leavehd, "D") || c.c2leavehd.isEmpty() ? QStringLiteral("Days") : QStringLiteral("Hours"); }

} // namespace

// Gives the rate stored for the period, or 1.0 when the period has no row, so the heading of the
// two-currency slip has a figure to show either way.
double pastCrossRate(const QString& comp, int year, int period)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                     {comp, year, period});
    return q.next() ? q.value(0).toDouble() : 1.0;
}

// Builds a title from the company and a pay date of three parts separated by slashes, kept in the
// order given: "5/3/2024" gives year 2024 and stamp 050324. The stamp starts with a blank of its
// own, so two blanks stand between year and stamp. A date that does not split into three parts
// leaves both out, and only the company and the words remain, followed by blanks.
QString pastFileTitle(const QString& comp, const QString& paydate)
{
    const QStringList p = paydate.trimmed().split(QLatin1Char('/'));
    QString year, stamp = QStringLiteral(" ");
    if (p.size() == 3) {
        year = p[2];
        stamp += p[0].rightJustified(2, QLatin1Char('0')) + p[1].rightJustified(2, QLatin1Char('0')) + p[2].right(2);
    }
    return comp + QStringLiteral(" Past Payslip ") + year + QLatin1Char(' ') + stamp;
}

// Turns the slips into report rows, one per slip in the order given. The employee data and
// descriptions are read once for the whole company and then looked up in memory, so the number of
// queries does not grow with the number of slips. The caller owns the result and must keep it
// alive while a layout points to it.
std::unique_ptr<MemoryRows> pastSlipRows(const std::vector<PastSlip>& slips, const PastSlipRequest& rq)
{
    // The rows are filled by position, so this list and the values appended to r below must keep
    // the same order and number: 140 slot fields, 26 single ones, 21 amounts and quantities, then
    // 17 master and 8 transaction fields, 212 in all. A field added here needs its value at the
    // same place there.
    QStringList fields;
    for (int s = 1; s <= 20; ++s)
        for (const char* f : {"p3all", "p3desc", "p3qty", "p3amt", "p4ded", "p4desc", "p4amt"}) fields << QString::fromLatin1(f) + n(s);
    for (const char* f : {"p4lvedue", "p4lvetaken", "p4loanamt", "p4loanbal", "p4pension2e", "p4pension2c", "p4negbf", "p4negall",
                          "p4roundall", "p4roundbf", "p4ytdmedexp", "p4ytdmedaide", "p4ytdmedaidc", "p3paymethod", "p5ppt", "p5number",
                          "p1desc", "c1desc", "bankname", "branchname", "usdbankname", "usdbranchname", "usdrate",
                          "usdgross", "usdtotdedns", "usdnet"})
        fields << QString::fromLatin1(f);
    for (int i = 1; i <= 6; ++i) fields << QStringLiteral("p7amt") + n(i);
    for (int i = 1; i <= 11; ++i) fields << QStringLiteral("p7damt") + n(i);
    for (int i = 1; i <= 4; ++i) fields << QStringLiteral("p7qty") + n(i);
    QStringList mcols, tcols;
    for (const char* f : kPastSlipMasterFields) mcols << QString::fromLatin1(f);
    for (const char* f : kTranFields) tcols << QString::fromLatin1(f);
    fields += mcols;
    fields += tcols;

    // The select list is made from the same names that were added to the fields, so column order
    // and field order cannot drift apart.
    const QHash<QString, QVariantList> master = pastSlipByNumber(
        QStringLiteral("select m1number, ") + mcols.join(QStringLiteral(", ")) + QStringLiteral(" from qvmaster where m1comp = ?"), {rq.comp},
        int(mcols.size()));
    const QHash<QString, QVariantList> tran = pastSlipByNumber(QStringLiteral("select t1number, ") + tcols.join(QStringLiteral(", "))
                                                           + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period = ?"),
                                                       {rq.comp, rq.year, rq.period}, int(tcols.size()));
    const auto ppts = names(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), rq.comp);
    const auto costs = names(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), rq.comp);
    const auto banks = names(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ?"), rq.comp);
    const auto branches = names(QStringLiteral("select b1bank, b1branch, b1name from qvbranch where b1comp = ?"), rq.comp);
    QHash<QString, QString> methods;

    auto rows = std::make_unique<MemoryRows>(fields);
    for (const PastSlip& s : slips) {
        QVariantList r;
        r.reserve(fields.size());
        for (int k = 1; k <= 20; ++k) {
            // Slots are counted from 1 and index 0 is passed over, so both arrays must reach index
            // 20. An allowance slot with amount 0 is blanked whole, whereas a deduction slot keeps
            // its code and description whatever its amount.
            const PastSlipLine& a = s.allow[size_t(k)];
            const PastSlipLine& d = s.dedn[size_t(k)];
            const bool allowOn = a.amt != 0;   // a slot whose amount is 0 is not written
            r << (allowOn ? QVariant(a.code) : QVariant(0)) << (allowOn ? a.desc : QString()) << (allowOn ? a.qty : 0.0)
              << (allowOn ? a.amt : 0.0) << d.code << d.desc << d.amt;
        }
        const QVariantList m = master.value(s.number);
        const QVariantList t = tran.value(s.number);
        // An employee with no row in the master or transaction table gets an empty list from
        // value(). These two then return null for each position, so the record keeps its full
        // width and the slip still prints, with those fields empty.
        auto mv = [&](int i) { return i < m.size() ? m[i] : QVariant(); };
        auto tv = [&](int i) { return i < t.size() ? t[i] : QVariant(); };
        // Each letter is looked up once per run, which also limits how often methodName() has to
        // borrow the shared context.
        if (!methods.contains(s.pmethod)) methods.insert(s.pmethod, methodName(s.pmethod));
        const QString bank = rightTrimmed(mv(9)), usdbank = rightTrimmed(mv(12));
        // The pay point comes from the period's transaction row, and from the slip itself when
        // that row is absent or its pay point is blank. The result feeds p5ppt and the description
        // in p1desc.
        const QString ppt = rightTrimmed(tv(0)).isEmpty() ? s.ppt : rightTrimmed(tv(0));
        // The constant 0.0 fills the place of p4loanbal; taking it out would shift each later
        // value into the wrong field. A code without a match gives an empty description, and a
        // branch is found only under its own bank.
        r << s.lvedue << s.lvetaken << s.loanamt << 0.0 << s.pension2e << s.pension2c << s.negbf << s.negall << s.roundall << s.roundbf
          << s.ytdmedexp << s.ytdmedaide << s.ytdmedaidc << methods.value(s.pmethod) << ppt << s.number << ppts.value(ppt)
          << costs.value(rightTrimmed(tv(1))) << banks.value(bank) << branches.value(bank + QLatin1Char('|') + rightTrimmed(mv(10)))
          << banks.value(usdbank) << branches.value(usdbank + QLatin1Char('|') + rightTrimmed(mv(13))) << s.usdrate;
        // The US$ totals are those of the slip's own US$ lines (slots 11 to 20), so each is the sum
        // of what the US$ columns print.
        long double usdIncome = 0, usdDedns = 0;
        for (int k = 11; k <= 20; ++k) {
            usdIncome += s.allow[size_t(k)].amt;
            usdDedns += s.dedn[size_t(k)].amt;
        }
        // The net is taken from the unrounded sums, not from the two totals already passed through
        // b10cents(). With US$ allowances of 500 and 20 and a deduction of 45.50, the values
        // handed over are 520, 45.50 and 474.50.
        r << double(b10cents(usdIncome)) << double(b10cents(usdDedns)) << double(b10cents(usdIncome - usdDedns));
        for (int i = 1; i <= 6; ++i) r << s.amt[size_t(i)];
        for (int i = 1; i <= 11; ++i) r << s.damt[size_t(i)];
        for (int i = 1; i <= 4; ++i) r << s.qty[size_t(i)];
        for (int i = 0; i < mcols.size(); ++i) r << mv(i);
        for (int i = 0; i < tcols.size(); ++i) r << tv(i);
        rows->append(r);
    }
    return rows;
}

// =============================================================================================
// One-currency past payslip

PastPayslipForm::PastPayslipForm() : LayoutForm(QStringLiteral("Tqvqgpayslip"))
{
    // The layout is drawn by running y down the band, one kPitch per line. Captions left empty
    // here are filled later: the company names by fillpast(), the period and program name by
    // runpastslips().
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Past Payslip");
    l.page.landscape();
    Band& ph = l.addBand(QStringLiteral("qrbpagehead"), BandKind::PageHeader, 16);
    lab(ph, QStringLiteral("qrlcomp"), 0, 0, QString(), 300).bold();
    lab(ph, QStringLiteral("qrlfrom"), 320, 0, QString(), 200);
    lab(ph, QStringLiteral("qrlprog"), 540, 0, QString(), 120);
    Element pg;
    pg.name = QStringLiteral("qrpagenumber");
    pg.kind = rep::ElementKind::PageNumber;
    pg.left = 680;
    pg.width = 100;
    pg.caption = QStringLiteral("Page Number ");
    ph.add(pg).size(7);

    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 250);
    frame(b, QStringLiteral("qrshape"), 0, 0, 786, 240);
    // Header
    double y = 4;
    lab(b, QStringLiteral("qrlppt"), 4, y, QStringLiteral("Pay Point"), 60);
    fld(b, QStringLiteral("qrdppt"), 66, y, QStringLiteral("t1ppt"), 30);
    fld(b, QStringLiteral("qrdpptdesc"), 98, y, QStringLiteral("p1desc"), 140);
    lab(b, QStringLiteral("qrlcost"), 250, y, QStringLiteral("Cost Centre"), 60);
    fld(b, QStringLiteral("qrdcost"), 312, y, QStringLiteral("t1cost"), 50);
    fld(b, QStringLiteral("qrdcostdesc"), 364, y, QStringLiteral("c1desc"), 140);
    lab(b, QStringLiteral("qrlcompany"), 520, y, QStringLiteral("Company"), 50);
    lab(b, QStringLiteral("qrdcompany"), 572, y, QString(), 210);
    y += kPitch;
    lab(b, QStringLiteral("qrlempno"), 4, y, QStringLiteral("Employee No."), 60);
    fld(b, QStringLiteral("qrdnumber"), 66, y, QStringLiteral("p5number"), 30);
    // Empty parts are removed before joining, so a missing initial does not leave a double blank.
    // A null QString compares equal to an empty one, so the one removeAll() catches both.
    calcText(b, QStringLiteral("qrdname"), 98, y, [](const RowSource& r) {
        QStringList parts{str(r, "m1name"), str(r, "m1inits"), str(r, "m1first")};
        parts.removeAll(QString());
        return QVariant(parts.join(QLatin1Char(' ')));
    }, 150);
    lab(b, QStringLiteral("qrljob"), 250, y, QStringLiteral("Job Title"), 60);
    fld(b, QStringLiteral("qrdjob"), 312, y, QStringLiteral("m1job"), 150);
    lab(b, QStringLiteral("qrlgrade"), 520, y, QStringLiteral("Grade"), 50);
    fld(b, QStringLiteral("qrdgrade"), 572, y, QStringLiteral("m1grade"), 60);
    // Shown for a status that is neither blank nor "N"; an employee without a master row has a
    // blank status and gets no mark.
    lab(b, QStringLiteral("qrlearly"), 680, y, QStringLiteral("Early Paid"), 60).when([](const RowSource& r) {
        return !str(r, "m1status").isEmpty() && str(r, "m1status") != QLatin1String("N");
    });
    y += kPitch;
    lab(b, QStringLiteral("qrlpaidby"), 4, y, QStringLiteral("Paid By"), 60);
    fld(b, QStringLiteral("qrdpaidby"), 66, y, QStringLiteral("p3paymethod"), 70);
    // The test is on the description that methodName() returned, not on the method's letter, so
    // the bank, branch and account disappear from the slip if that wording changes. The
    // two-currency layout tests the letters instead.
    auto transfer = [](const RowSource& r) { return str(r, "p3paymethod") == QLatin1String("Transfer"); };
    fld(b, QStringLiteral("qrdbank"), 138, y, QStringLiteral("bankname"), 110).when(transfer);
    lab(b, QStringLiteral("qrlbranch"), 250, y, QStringLiteral("Branch"), 60).when(transfer);
    fld(b, QStringLiteral("qrdbranch"), 312, y, QStringLiteral("branchname"), 150).when(transfer);
    lab(b, QStringLiteral("qrlacnt"), 520, y, QStringLiteral("Acnt"), 50).when(transfer);
    fld(b, QStringLiteral("qrdacnt"), 572, y, QStringLiteral("m1acnt"), 120).when(transfer);
    y += kPitch;
    lab(b, QStringLiteral("qrlpaydate"), 4, y, QStringLiteral("Pay Date"), 60);
    fld(b, QStringLiteral("qrdpaydate"), 66, y, QStringLiteral("t1paydate"), 70);
    lab(b, QStringLiteral("qrllvetaken"), 250, y, QStringLiteral("Leave Taken"), 60);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 312, y, QStringLiteral("p4lvetaken"), QStringLiteral("0.###"), 40)).right().size(7);
    lab(b, QStringLiteral("qrllveunit"), 356, y, QStringLiteral("Days"), 30);
    lab(b, QStringLiteral("qrllvedue"), 400, y, QStringLiteral("Leave Due"), 50);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 452, y, QStringLiteral("p4lvedue"), QStringLiteral("0.###"), 40)).right().size(7);
    line(b, QStringLiteral("compmaid"), 520, y, QStringLiteral("Comp M/Aid"), QStringLiteral("t1medaidc"), 50);
    y += kPitch;
    line(b, QStringLiteral("ytdmaid"), 4, y, QStringLiteral("YTD Medaid"), QStringLiteral("p4ytdmedaide"), 60);
    line(b, QStringLiteral("ytdcomaid"), 250, y, QStringLiteral("YTD Co Medaid"), QStringLiteral("p4ytdmedaidc"), 60);
    line(b, QStringLiteral("loandedn"), 520, y, QStringLiteral("Loan Dedn"), QStringLiteral("p4loanamt"), 50);
    // y is 52 here, which puts the rule at 68 and the top of the body at 72. The three columns of
    // figures start again from that top, so a line added to the header moves the whole body down.
    y += kPitch + 4;
    hline(b, QStringLiteral("qrline1"), 0, y, 786);
    y += 4;
    // Body, four columns.
    const double top = y;
    lab(b, QStringLiteral("qrhallow"), 4, y, QStringLiteral("Allowances"), 100).bold();
    lab(b, QStringLiteral("qrhqty"), 130, y, QStringLiteral("Qty"), 40).right();
    lab(b, QStringLiteral("qrhsundry"), 240, y, QStringLiteral("Sundry Deductions"), 120).bold();
    lab(b, QStringLiteral("qrhstd"), 430, y, QStringLiteral("Std Deductions"), 100).bold();
    lab(b, QStringLiteral("qrhsummary"), 610, y, QStringLiteral("Summary"), 100).bold();
    y += kPitch;
    // Only slots 1 to 10 are bound here; 11 to 20 hold the US$ lines, which this layout does not
    // print.
    for (int s = 1; s <= 10; ++s, y += kPitch) {
        const QString p = n(s);
        b.add(Element::number(QStringLiteral("qrdallcode") + p, 4, y, QStringLiteral("p3all") + p, kCode, 18)).size(7);
        fld(b, QStringLiteral("qrdalldesc") + p, 24, y, QStringLiteral("p3desc") + p, 100);
        b.add(Element::number(QStringLiteral("qrdallqty") + p, 130, y, QStringLiteral("p3qty") + p, slip::kQty, 40)).right().size(7);
        amt(b, QStringLiteral("qrdallamt") + p, 172, y, QStringLiteral("p3amt") + p);
        b.add(Element::number(QStringLiteral("qrddedcode") + p, 240, y, QStringLiteral("p4ded") + p, kCode, 18)).size(7);
        fld(b, QStringLiteral("qrddeddesc") + p, 260, y, QStringLiteral("p4desc") + p, 100);
        amt(b, QStringLiteral("qrddedamt") + p, 362, y, QStringLiteral("p4amt") + p);
    }
    // The ten slots run from 84 to 192, leaving y at 204, so the total falls directly under the
    // last of them.
    line(b, QStringLiteral("totsundry"), 260, y, QStringLiteral("Total Sundry Dedns"), QStringLiteral("p7damt8"), 100);
    // Standard deductions.
    y = top + kPitch;
    const double sx = 430;
    line(b, QStringLiteral("paye"), sx, y, QStringLiteral("PAYE"), QStringLiteral("p7damt9"));
    y += kPitch;
    line(b, QStringLiteral("pension"), sx, y, QStringLiteral("Pension"), QStringLiteral("p7damt1"));
    y += kPitch;
    line(b, QStringLiteral("pension2"), sx, y, QStringLiteral("2nd Pension"), QStringLiteral("p4pension2e"));
    y += kPitch;
    line(b, QStringLiteral("lperiods"), sx, y, QStringLiteral("Leave Pay Periods"), QStringLiteral("t1lveperiods"));
    y += kPitch;
    line(b, QStringLiteral("nec"), sx, y, QStringLiteral("NEC"), QStringLiteral("p7damt2"));
    y += kPitch;
    line(b, QStringLiteral("nssa"), sx, y, QStringLiteral("NSSA"), QStringLiteral("p7damt3"));
    y += kPitch;
    line(b, QStringLiteral("medaid"), sx, y, QStringLiteral("Medical Aid"), QStringLiteral("p7damt4"));
    y += kPitch;
    line(b, QStringLiteral("union"), sx, y, QStringLiteral("Union"), QStringLiteral("p7damt5"));
    y += kPitch;
    line(b, QStringLiteral("savings"), sx, y, QStringLiteral("Savings"), QStringLiteral("p7damt6"));
    y += kPitch;
    line(b, QStringLiteral("negbf"), sx, y, QStringLiteral("Negative Pay B/F"), QStringLiteral("p4negbf"));
    y += kPitch;
    line(b, QStringLiteral("negall"), sx, y, QStringLiteral("Negative Pay"), QStringLiteral("p4negall"));
    y += kPitch;
    // This total adds PAYE to the standard deductions, while the Std Dedns line of the summary
    // shows p7damt7 alone. With p7damt7 at 120 and PAYE at 80 the two read 200 and 120.
    calcLine(b, QStringLiteral("stdtotal"), sx, y, QStringLiteral("Total"), sum2("p7damt7", "p7damt9"));
    y += kPitch;
    line(b, QStringLiteral("medexp"), sx, y, QStringLiteral("Med Exp"), QStringLiteral("p4ytdmedexp"));
    y += kPitch;
    line(b, QStringLiteral("roundall"), sx, y, QStringLiteral("Rounding Allow"), QStringLiteral("p4roundall"));
    y += kPitch;
    line(b, QStringLiteral("roundbf"), sx, y, QStringLiteral("Rounding Dedn"), QStringLiteral("p4roundbf"));
    // Summary.
    y = top + kPitch;
    const double mx = 610;
    line(b, QStringLiteral("salary"), mx, y, QStringLiteral("Salary"), QStringLiteral("p7amt1"), 70);
    y += kPitch;
    line(b, QStringLiteral("shorttime"), mx, y, QStringLiteral("Short Time"), QStringLiteral("p7amt6"), 70);
    y += kPitch;
    line(b, QStringLiteral("allows"), mx, y, QStringLiteral("Allows"), QStringLiteral("p7amt3"), 70);
    y += kPitch;
    line(b, QStringLiteral("gross"), mx, y, QStringLiteral("Gross"), QStringLiteral("p7amt4"), 70);
    y += kPitch;
    line(b, QStringLiteral("benefits"), mx, y, QStringLiteral("Benefits"), QStringLiteral("p7amt5"), 70);
    y += kPitch;
    // Gross and benefits together, without a label of its own: 800 and 50 print 850. With no
    // benefits it would only repeat the gross above, so it is left out.
    calcAmt(b, QStringLiteral("qrdgrossben"), mx + 72, y, sum2("p7amt4", "p7amt5")).when(nonZero(QStringLiteral("p7amt5")));
    y += kPitch;
    line(b, QStringLiteral("stddedns"), mx, y, QStringLiteral("Std Dedns"), QStringLiteral("p7damt7"), 70);
    y += kPitch;
    line(b, QStringLiteral("sundry"), mx, y, QStringLiteral("Sundry"), QStringLiteral("p7damt8"), 70);
    y += kPitch;
    line(b, QStringLiteral("sumpaye"), mx, y, QStringLiteral("PAYE"), QStringLiteral("p7damt9"), 70);
    y += kPitch;
    // Adds the three figures printed just above it, standard deductions, sundry and PAYE, so the
    // column can be checked by hand.
    calcLine(b, QStringLiteral("totdedns"), mx, y, QStringLiteral("Total Dedns"), [](const RowSource& r) {
        return QVariant(num(r, "p7damt7") + num(r, "p7damt8") + num(r, "p7damt9"));
    }, 70);
    y += kPitch;
    lab(b, QStringLiteral("qrlnet"), mx, y, QStringLiteral("Net Pay"), 70).bold();
    amt(b, QStringLiteral("qrdnet"), mx + 72, y, QStringLiteral("p7damt11")).bold();
    y += kPitch;
    lab(b, QStringLiteral("qrlnettime"), mx, y, QStringLiteral("Net Days"), 70).when(nonZero(QStringLiteral("t1nettime")));
    b.add(Element::number(QStringLiteral("qrdnettime"), mx + 72, y, QStringLiteral("t1nettime"), QStringLiteral("0.##;-0.##; "), 60)).right().size(7);

    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 20);
    lab(sb, QStringLiteral("qrlsummary"), 0, 4, QStringLiteral("Payroll Totals"), 200).bold();
}

// Sets what depends on the company and attaches the slips. Captions are found by element name, so
// the names here must match those given in the constructor. It must run before the report does,
// since the layout has no rows until then.
void PastPayslipForm::fillpast(const std::vector<PastSlip>& slips, const PastSlipRequest& rq)
{
    const Context& c = ctx();
    Layout& l = *QuickRep1;
    l.element(QStringLiteral("qrdcompany")).caption = c.c2name;
    l.element(QStringLiteral("qrlcomp")).caption = c.c2name;
    l.element(QStringLiteral("qrlnssa")).caption = c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption;
    l.element(QStringLiteral("qrllveunit")).caption = pastSlipLeaveUnit(c);
    l.element(QStringLiteral("qrlnettime")).caption = is(c.c2timehd, "H") ? QStringLiteral("Net Hours") : QStringLiteral("Net Days");
    // The payroll totals are not printed for past payslips.
    l.band(QStringLiteral("qrbsummary")).enabled = false;
    // cursors_ owns the rows and l.rows is a plain pointer into it. Clearing frees the rows of an
    // earlier fill, so the pointer has to be set anew straight afterwards.
    cursors_.clear();
    cursors_.push_back(pastSlipRows(slips, rq));
    l.rows = cursors_.back().get();
}

// =============================================================================================
// Two-currency past payslip

Tqvqbnstpast::Tqvqbnstpast() : LayoutForm(QStringLiteral("Tqvqbnstpast"))
{
    QuickRep2 = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    Layout& l = *QuickRep2;
    l.title = QStringLiteral("Bordered Payslip for Both Currencies");
    l.page.landscape();
    Band& ph = l.addBand(QStringLiteral("qrbpagehead"), BandKind::PageHeader, 16);
    lab(ph, QStringLiteral("qrlcomp"), 0, 0, QString(), 300).bold();
    lab(ph, QStringLiteral("qrldate"), 320, 0, QString(), 200);
    lab(ph, QStringLiteral("qrlprog"), 540, 0, QString(), 120);
    // The employee's part (102 high) and under it the slots and totals (237 high), one band.
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 102 + 237);
    frame(b, QStringLiteral("qrshape"), 0, 0, 786, 100);
    double y = 4;
    lab(b, QStringLiteral("qrlppt"), 4, y, QStringLiteral("Pay Point"), 60);
    fld(b, QStringLiteral("qrdppt"), 66, y, QStringLiteral("t1ppt"), 30);
    fld(b, QStringLiteral("qrdpptdesc"), 98, y, QStringLiteral("p1desc"), 140);
    lab(b, QStringLiteral("qrlcost"), 250, y, QStringLiteral("Cost Centre"), 60);
    fld(b, QStringLiteral("qrdcost"), 312, y, QStringLiteral("t1cost"), 50);
    fld(b, QStringLiteral("qrdcostdesc"), 364, y, QStringLiteral("c1desc"), 140);
    lab(b, QStringLiteral("qrlcrossrate"), 560, y, QString(), 200);
    y += kPitch;
    lab(b, QStringLiteral("qrlempno"), 4, y, QStringLiteral("Employee No."), 60);
    fld(b, QStringLiteral("qrdnumber"), 66, y, QStringLiteral("p5number"), 30);
    calcText(b, QStringLiteral("qrdname"), 98, y, [](const RowSource& r) {
        QStringList parts{str(r, "m1first"), str(r, "m1name")};
        parts.removeAll(QString());
        return QVariant(parts.join(QLatin1Char(' ')));
    }, 150);
    fld(b, QStringLiteral("qrdnickname"), 250, y, QStringLiteral("m1nickname"), 100);
    lab(b, QStringLiteral("qrlearly"), 680, y, QStringLiteral("Early Paid"), 60).when([](const RowSource& r) {
        return !str(r, "m1status").isEmpty() && str(r, "m1status") != QLatin1String("N");
    });
    y += kPitch;
    lab(b, QStringLiteral("qrljob"), 4, y, QStringLiteral("Job Title"), 60);
    fld(b, QStringLiteral("qrdjob"), 66, y, QStringLiteral("m1job"), 150);
    lab(b, QStringLiteral("qrlgrade"), 250, y, QStringLiteral("Grade"), 60);
    fld(b, QStringLiteral("qrdgrade"), 312, y, QStringLiteral("m1grade"), 60);
    lab(b, QStringLiteral("qrlnssano"), 400, y, QStringLiteral("NSSA No"), 50);
    fld(b, QStringLiteral("qrdnssano"), 452, y, QStringLiteral("m1nssano"), 100);
    y += kPitch;
    // Paid into a bank only when he is paid by a bank and a bank is stored: an employee paid in
    // cash or by cheque keeps the bank the take-on gave him, and is paid in cash all the same.
    const auto byBank = [](const RowSource& r, const char* method, const char* bank) {
        // The letters "C" and "Q" rule out a bank, as does a bank number of 0, which is also what
        // an empty field reads as. Any other letter, or none, counts as paid by bank once a bank
        // is stored.
        const QString m = r.value(QLatin1String(method)).toString().trimmed();
        return r.value(QLatin1String(bank)).toInt() != 0 && m != QLatin1String("C") && m != QLatin1String("Q");
    };
    // A payment line for each currency he was paid a net in, none for one that paid him nothing.
    calcText(b, QStringLiteral("qrdpaidby"), 4, y, [byBank](const RowSource& r) {
        // A net of zero or less gives an empty text, so the line stays blank. Each currency is
        // judged by its own net, method and bank, so a slip can show a bank for one and cash for
        // the other.
        if (num(r, "p7damt11") <= 0) return QVariant(QString());
        if (byBank(r, "m1pmethod", "m1bank"))
            return QVariant(QStringLiteral("ZWG Bank ") + str(r, "bankname") + QStringLiteral(" ") + str(r, "branchname") + QStringLiteral(" Acnt ")
                            + str(r, "m1acnt"));
        return QVariant(QStringLiteral("ZWG Cash "));
    }, 380);
    calcText(b, QStringLiteral("qrdusdpaidby"), 400, y, [byBank](const RowSource& r) {
        if (num(r, "usdnet") <= 0) return QVariant(QString());
        if (byBank(r, "m1nstpmethod", "m1nstbank"))
            return QVariant(QStringLiteral("US$ Bank ") + str(r, "usdbankname") + QStringLiteral(" ") + str(r, "usdbranchname")
                            + QStringLiteral(" Acnt ") + str(r, "m1nstacnt"));
        return QVariant(QStringLiteral("US$ Cash "));
    }, 380);
    y += kPitch;
    lab(b, QStringLiteral("qrllvedue"), 4, y, QStringLiteral("Leave Due"), 60);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 66, y, QStringLiteral("p4lvedue"), QStringLiteral("0.###"), 40)).right().size(7);
    lab(b, QStringLiteral("qrllveunit"), 110, y, QStringLiteral("Days"), 30);
    lab(b, QStringLiteral("qrllvetaken"), 150, y, QStringLiteral("Leave Taken"), 60);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 212, y, QStringLiteral("p4lvetaken"), QStringLiteral("0.###"), 40)).right().size(7);
    line(b, QStringLiteral("ytdmaid"), 270, y, QStringLiteral("YTD M/Aid"), QStringLiteral("p4ytdmedaide"), 60);
    line(b, QStringLiteral("ytdcomaid"), 420, y, QStringLiteral("YTD Co M/Aid"), QStringLiteral("p4ytdmedaidc"), 60);
    line(b, QStringLiteral("salary"), 570, y, QStringLiteral("Salary"), QStringLiteral("p7amt1"), 60);

    // The slots of both columns: rows 16 apart, the first at 0 and the tenth at 144.
    const struct {
        const char* nm;
        double x;
        const char* cap;
        const char* pre;
        int from;
    } cols[] = {{"zi", 0, "ZWG Income", "p3", 1},
                {"zd", 196, "ZWG Deductions", "p4", 1},
                {"ui", 392, "US$ Income", "p3", 11},
                {"ud", 588, "US$ Deductions", "p4", 11}};
    const double kChild = 102;
    frame(b, QStringLiteral("qrshape2"), 0, kChild, 786, 230);
    for (const auto& col : cols) {
        const QString nm = QString::fromLatin1(col.nm), pre = QString::fromLatin1(col.pre);
        lab(b, QStringLiteral("qrh") + nm, col.x + 22, kChild + 2, QString::fromLatin1(col.cap), 100).bold();
        double ry = kChild + 16;
        for (int s = col.from; s < col.from + 10; ++s, ry += 16) {
            const QString p = n(s);
            // Description and amount share the prefix, but the code fields are named differently
            // on each side: p3all for allowances, p4ded for deductions.
            const QString codeField = (pre == QLatin1String("p3") ? QStringLiteral("p3all") : QStringLiteral("p4ded")) + p;
            b.add(Element::number(QStringLiteral("qrd") + nm + QStringLiteral("code") + p, col.x, ry, codeField, kCode, 20)).size(7);
            fld(b, QStringLiteral("qrd") + nm + QStringLiteral("desc") + p, col.x + 22, ry, pre + QStringLiteral("desc") + p, 90);
            amt(b, QStringLiteral("qrd") + nm + QStringLiteral("amt") + p, col.x + 113, ry, pre + QStringLiteral("amt") + p);
        }
    }
    // The ten rows of 16 start at 118 and end at 278, so the rule comes at 282, the roundings at
    // 286 and the two lines of totals at 302 and 318, inside the frame that ends at 332.
    double ty = kChild + 16 + 10 * 16 + 4;
    hline(b, QStringLiteral("qrline3"), 0, ty, 786);
    ty += 4;
    // Starting at 22 with a label width of 89 puts the amount at 113, the same offset the slot
    // amounts have within their column. The totals below follow it: 113, 309 and 505 stand under
    // the first three amount columns.
    line(b, QStringLiteral("roundall"), 22, ty, QStringLiteral("Rounding Allow"), QStringLiteral("p4roundall"), 89);
    line(b, QStringLiteral("roundbf"), 218, ty, QStringLiteral("Rounding Dedn"), QStringLiteral("p4roundbf"), 89);
    line(b, QStringLiteral("negall"), 588 + 22, ty, QStringLiteral("Negative Pay"), QStringLiteral("p4negall"), 89);
    ty += 16;
    lab(b, QStringLiteral("qrlgross"), 22, ty, QStringLiteral("Gross Pay"), 89).bold();
    amt(b, QStringLiteral("qrdgross"), 113, ty, QStringLiteral("p7amt4")).bold();
    lab(b, QStringLiteral("qrltotdedns"), 218, ty, QStringLiteral("Total Dedns"), 89).bold();
    calcAmt(b, QStringLiteral("qrdtotdedns"), 309, ty, [](const RowSource& r) {
        return QVariant(num(r, "p7damt7") + num(r, "p7damt8") + num(r, "p7damt9"));
    }).bold();
    lab(b, QStringLiteral("qrlnet"), 414, ty, QStringLiteral("Net Pay"), 89).bold();
    amt(b, QStringLiteral("qrdnet"), 505, ty, QStringLiteral("p7damt11")).bold();
    // The US$ pay's own totals on the line below.
    ty += 16;
    lab(b, QStringLiteral("qrlusdgross"), 22, ty, QStringLiteral("US$ Gross Pay"), 89).bold();
    amt(b, QStringLiteral("qrdusdgross"), 113, ty, QStringLiteral("usdgross")).bold();
    lab(b, QStringLiteral("qrlusdtotdedns"), 218, ty, QStringLiteral("US$ Total Dedns"), 89).bold();
    amt(b, QStringLiteral("qrdusdtotdedns"), 309, ty, QStringLiteral("usdtotdedns")).bold();
    lab(b, QStringLiteral("qrlusdnet"), 414, ty, QStringLiteral("US$ Net Pay"), 89).bold();
    amt(b, QStringLiteral("qrdusdnet"), 505, ty, QStringLiteral("usdnet")).bold();

    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 20);
    lab(sb, QStringLiteral("qrlend"), 0, 4, slip::kEndOfReport, 786).centre();
}

// Does for the two-currency layout what fillpast() does for the other, and adds the rate to the
// heading. The date and program captions are left to runpastslips().
void Tqvqbnstpast::fillnstpast(const std::vector<PastSlip>& slips, const PastSlipRequest& rq, double crossrate)
{
    const Context& c = ctx();
    Layout& l = *QuickRep2;
    l.element(QStringLiteral("qrlcrossrate")).caption = QStringLiteral("Interbank Rate ") + formatFloat(crossrate, QStringLiteral("##0.##"));
    // The salary is shown only for a company whose c2sw is "S" and whose c2f6 is blank or "N".
    // Label and amount are separate elements and have to be switched together.
    const bool salaried = is(c.c2sw, "S") && (c.c2f6.isEmpty() || is(c.c2f6, "N"));
    l.show(QStringLiteral("qrlsalary"), salaried);
    l.show(QStringLiteral("qrdsalary"), salaried);
    l.element(QStringLiteral("qrllveunit")).caption = pastSlipLeaveUnit(c);
    l.element(QStringLiteral("qrlnssano")).caption = (c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption) + QStringLiteral(" No");
    l.element(QStringLiteral("qrlcomp")).caption = c.c2name;
    cursors_.clear();
    cursors_.push_back(pastSlipRows(slips, rq));
    l.rows = cursors_.back().get();
}

// =============================================================================================
// The run

PastRunResult runpastslips(const PastSlipRequest& rq, Progress* progress, int* printed, const PastSlipReadShown& shown)
{
    Context& c = ctx();
    // Set to 0 first, so the caller reads 0 after either early return; printed may be null, as may
    // progress.
    if (printed) *printed = 0;
    if (!pastDataExists(rq.comp, rq.year, rq.period)) {
        dialogs().message(kNoPastData);
        return PastRunResult::NoData;
    }
    if (progress) progress->setCaption(QStringLiteral("Checking to see which Employees to Print"));
    std::vector<PastSlip> slips = rebuildPastSlips(rq, progress, shown);
    if (slips.empty()) {
        dialogs().message(kNoPastSlips);
        return PastRunResult::NoSlips;
    }
    if (progress) {
        progress->setCaption(QStringLiteral("Working out Leave Due"));
        progress->setTotal(qint64(slips.size()));
    }
    // This must come before the form is filled, because pastSlipRows() copies the leave figures
    // into the rows and a later change to the slips would not reach the page.
    pastLeaveDue(slips, rq.comp, rq.year);
    // This counts the slips handed to the report, and it is set before the run, so it stays above
    // 0 even when the result is NotPrinted.
    if (printed) *printed = int(slips.size());
    // Modes "A" and "N" print the one-currency slip; every other mode gets the two-currency one.
    const bool single = is(rq.mode, "A") || is(rq.mode, "N");
    // The period is clamped while still an int, because a negative one would turn into a huge
    // index: -1 becomes 0. Only the subscript is limited to 0 to 200; the caption shows the period
    // as requested.
    const size_t p = size_t(std::clamp(rq.period, 0, 200));
    const QString periodCaption = QStringLiteral("Pay Period ") + n(rq.period) + QStringLiteral("  Pay Date ") + c.periodpayday[p];
    ReportVars& rv = repvars();
    rv.progname = QStringLiteral("Past Payslip");
    bool out = false;
    // The usd rate of the period is the one printed while the run lasts; the context keeps its own.
    if (single) {
        // The form owns the layout's rows, so it has to live until n120pfore() has returned; that
        // is why the run is started inside each branch and only its outcome is carried out.
        // selectPrinted() comes last before the run, after the captions are complete.
        PastPayslipForm form;
        form.fillpast(slips, rq);
        form.QuickRep1->element(QStringLiteral("qrlfrom")).caption = periodCaption;
        form.QuickRep1->element(QStringLiteral("qrlprog")).caption = rv.progname;
        form.selectPrinted(form.QuickRep1, QString());
        out = n120pfore();
    } else {
        Tqvqbnstpast form;
        // Only this layout shows the period's rate, so it is read here and not for the
        // one-currency slip.
        form.fillnstpast(slips, rq, pastCrossRate(rq.comp, rq.year, rq.period));
        form.QuickRep2->element(QStringLiteral("qrldate")).caption = periodCaption;
        form.QuickRep2->element(QStringLiteral("qrlprog")).caption = rv.progname;
        form.selectPrinted(form.QuickRep2, QString());
        out = n120pfore();
    }
    return out ? PastRunResult::Printed : PastRunResult::NotPrinted;
}

} // namespace qv
