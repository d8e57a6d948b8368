/*
 * Writes the payslips of the selected employees to a CSV file, each slip a fixed grid of eleven
 * columns. The constructor lays out one detail band of named elements, whose closures read the
 * employee's row when the report is rendered. prepareexcelslip then finds these elements by name
 * and hides them or changes their captions and calculations to suit the options, and fill attaches
 * the rows, with bank and branch names added. writeExcelPayslip runs these steps in that order,
 * renders the layout and writes the file. Many captions and layout choices are read from the
 * session context in the constructor, so the context must be set before the form is built.
 */
#include "reports/payslips/excelpayslip.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/outputnotices.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/payslips/payslipparts.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

// The payslip helpers used here, named one by one so that no other slip name comes into qv.
using slip::str;
using slip::n;
using reportshared::is;
using reportshared::num;
using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::RowSource;

namespace {

using flagtext::Y;
using flagtext::N;

// The grid: eleven column positions, one line per 12 points.
double excelSlipCol(int c) { return 60.0 * (c - 1); }
double excelSlipLine(int l) { return 12.0 * (l - 1); }

bool nz(double v) { return std::fabs(v) >= 0.005; }

struct Grid {
    Band& b;
    int row;   // the first line of the block

    Element& label(const char* name, int c, int l, const QString& caption) const
    {
        return b.add(Element::label(QString::fromLatin1(name), excelSlipCol(c), excelSlipLine(row + l), caption, 58));
    }
    // The content comes from the closure v, evaluated against the row, so the element itself is
    // created with an empty string.
    Element& value(const char* name, int c, int l, rep::RowValue v, const QString& mask = QString()) const
    {
        Element e = Element::text(QString::fromLatin1(name), excelSlipCol(c), excelSlipLine(row + l), QString(), 58);
        e.calc = std::move(v);
        e.mask = mask;
        return b.add(e);
    }
    // An item printed when its condition holds, a single blank otherwise.
    void when(const char* name, int c, int l, rep::RowValue v, rep::RowTest t, const QString& mask = QString()) const
    {
        // The two elements share one cell and have opposite conditions, so for a given row exactly
        // one of them applies. The second is named with "_blank" added; code that hides a
        // conditional item by name has to hide both.
        value(name, c, l, std::move(v), mask).when(t);
        b.add(Element::label(QString::fromLatin1(name) + QStringLiteral("_blank"), excelSlipCol(c), excelSlipLine(row + l), QStringLiteral(" "), 58))
            .when([t](const RowSource& r) { return !t(r); });
    }
    void labelWhen(const char* name, int c, int l, const QString& caption, rep::RowTest t) const
    {
        // The caption is copied into the closure, so a text taken from the context stays as it was
        // when the form was built.
        when(name, c, l, [caption](const RowSource&) { return QVariant(caption); }, t);
    }
    // An amount printed when it is not 0.
    void amount(const char* name, int c, int l, rep::RowValue v, const QString& mask) const
    {
        // The closure v is copied and evaluated twice, once for the test and once for the printed
        // value, so it must give the same result both times and have no side effects.
        when(name, c, l, v, [v](const RowSource& r) { return nz(v(r).toDouble()); }, mask);
    }
};

// The closure keeps the bare pointer, not a copy of the name. Pass string literals here; a name
// built at run time would be gone by the time the row is read, which is why the slot loop captures
// QStrings instead.
rep::RowValue f(const char* field) { return [field](const RowSource& r) { return r.value(QString::fromLatin1(field)); }; }
// Unlike f, this hands the field on as a number obtained through num, ready for a numeric mask.
rep::RowValue d(const char* field) { return [field](const RowSource& r) { return QVariant(num(r, field)); }; }
// A number whose mask has no required digit: nothing for 0.
rep::RowValue code0(const QString& field)
{
    return [field](const RowSource& r) {
        const double v = r.value(field).toDouble();
        return nz(v) ? QVariant(v) : QVariant(QString());
    };
}
rep::RowTest nonzero(const char* field) { return [field](const RowSource& r) { return nz(num(r, field)); }; }

const QString kCodeMask = QStringLiteral("####");
const QString kExcelSlipQtyMask = QStringLiteral("###,##0.###");
const QString kWide = QStringLiteral("##,###,###,##0.00");
const QString kSeven = QStringLiteral("######0.00");
const QString kPaye = QStringLiteral("########0.00");
const QString kSummary = QStringLiteral("###,##0.00");
const QString kSix = QStringLiteral("#####0.00");
// Stands on the last line of the slip as a separator unless the options bring a comment.
const QString kHyphens = QString(50, QLatin1Char('-'));

// Kept in the session rather than in the form, because the form lives for just one export while
// this switch has to last from an earlier run.
struct ExcelState {
    QString showgrade;
};

} // namespace

// Returns a reference to the kept value itself, so assigning to the result changes what the next
// prepareexcelslip shows for the grade.
QString& lastRunShowGrade() { return currentSession().kept<ExcelState>().showgrade; }

// Builds the whole grid once, with hideable items included, since prepareexcelslip looks them up
// by name. An element renamed here must be renamed there and in writeExcelPayslip too.
Tqvqbexcelpayslip::Tqvqbexcelpayslip() : PayslipForm(QStringLiteral("Tqvqbexcelpayslip"))
{
    const Context& c = ctx();
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Excel Payslip ");
    Band& b = l.addBand(QStringLiteral("QRSubDetail2"), BandKind::Detail, excelSlipLine(22));
    const Grid h{b, 1};
    // ---- heading lines ----
    h.label("qrlcost", 1, 0, QStringLiteral("Cost Centre"));
    h.value("qrdcost", 2, 0, f("m1cost"));
    h.value("qrdcostdesc", 3, 0, f("c1desc"));
    h.label("qrltoskane", 4, 0, QStringLiteral("Toskane"));
    h.label("qrlcomp", 5, 0, c.c2name);
    h.label("qrlempno", 6, 0, QStringLiteral("Employee No."));
    h.value("qrdempno", 7, 0, f("m1number"));
    h.label("qrlidcap", 8, 0, QStringLiteral("Id No"));
    h.value("qrdid", 9, 0, f("m1idno"));
    h.label("qrlpaydate", 10, 0, QStringLiteral("Pay Date"));
    h.label("qrdpaydate", 11, 0, c.c2paydate);

    h.label("qrlppt", 1, 1, QStringLiteral("Pay Point"));
    h.value("qrdppt", 2, 1, f("m1ppt"));
    h.value("qrdpptdesc", 3, 1, f("p1desc"));
    h.label("qrlversion", 4, 1, c.releaseno);
    h.label("qrljob", 5, 1, QStringLiteral("Job Title"));
    h.value("qrdjob", 6, 1, f("m1job"));
    h.value("qrdnickname", 7, 1, f("m1nickname"));
    h.value("qrdfirst", 8, 1, f("m1first"));
    h.value("qrdinits", 9, 1, f("m1inits"));
    h.value("qrdname", 10, 1, f("m1name"));

    auto s1 = [](const RowSource& r) { return QVariant(num(r, "m3ytdmedaide")); };
    auto s2 = [](const RowSource& r) { return QVariant(num(r, "m3ytdmedaidc")); };
    // A balance or a current deduction is enough. With balance 0 and deduction 50.00 the last
    // instalment still shows its loan.
    const rep::RowTest loan = [](const RowSource& r) { return num(r, "p4loanbal") > 0 || num(r, "p4loanamt") > 0; };
    h.labelWhen("qrlcompmedaid", 1, 2, QStringLiteral("Comp M/Aid"), nonzero("m3medaidc"));
    h.amount("qrdcompmedaid", 2, 2, d("m3medaidc"), kSix);
    h.labelWhen("qrlytdmedaid", 3, 2, QStringLiteral("YTD Med Aid"), [s1](const RowSource& r) { return nz(s1(r).toDouble()); });
    h.amount("qrdytdmedaid", 4, 2, s1, kSix);
    h.labelWhen("qrlytdcomedaid", 5, 2, QStringLiteral("YTD Co M/Aid"), [s2](const RowSource& r) { return nz(s2(r).toDouble()); });
    h.amount("qrdytdcomedaid", 6, 2, s2, kSix);
    h.labelWhen("qrlloanbal", 7, 2, QStringLiteral("Loan Balance"), loan);
    // Uses when with the loan test instead of amount, so that a balance of 0 is printed beside a
    // final deduction rather than left blank.
    h.when("qrdloanbal", 8, 2, d("p4loanbal"), loan, kSix);
    h.labelWhen("qrlloandedn", 9, 2, QStringLiteral("Loan Dedn"), [](const RowSource& r) { return num(r, "p4loanamt") > 0; });
    h.amount("qrdloandedn", 10, 2, d("p4loanamt"), kSix);

    const rep::RowTest nssa = [](const RowSource& r) { return !str(r, "m1nssano").isEmpty(); };
    h.labelWhen("qrlnssa", 1, 3, QStringLiteral("NSSA No"), nssa);
    h.when("qrdnssa", 2, 3, f("m1nssano"), nssa);
    h.label("qrllvedue", 3, 3, QStringLiteral("Leave Due"));
    h.value("qrdlvedue", 4, 3, d("m2lvedue"), QStringLiteral("####0.##"));
    h.labelWhen("qrllvetaken", 5, 3, QStringLiteral("Leave Taken"), nonzero("m2lvetaken"));
    // This item is unconditional and code0 empties it for 0, so unlike its caption and unit it has
    // no "_blank" partner.
    h.value("qrdlvetaken", 6, 3, code0(QStringLiteral("m2lvetaken")), QStringLiteral("###.##"));
    // An empty setting counts as "D"; any other value gives hours.
    const QString unit = c.c2leavehd.isEmpty() || is(c.c2leavehd, "D") ? QStringLiteral("Days") : QStringLiteral("Hours");
    h.labelWhen("qrllvetakenunit", 7, 3, unit, nonzero("m2lvetaken"));
    h.value("qrdfield1", 8, 3, f("p5field1"));
    h.value("qrdfield2", 9, 3, f("p5field2"));

    const rep::RowTest transfer = [](const RowSource& r) { return str(r, "p3paymethod") == QLatin1String("Transfer"); };
    h.label("qrlpaidby", 1, 4, QStringLiteral("Paid By"));
    h.value("qrdpaidby", 2, 4, f("p3paymethod"));
    h.labelWhen("qrlbank", 3, 4, QStringLiteral("Bank"), transfer);
    h.when("qrdbank", 4, 4, f("p5bankname"), transfer);
    h.labelWhen("qrlbranch", 5, 4, QStringLiteral("Branch"), transfer);
    h.when("qrdbranch", 6, 4, f("p5branchname"), transfer);
    h.labelWhen("qrlacnt", 7, 4, QStringLiteral("Acnt"), transfer);
    // The two parts are joined without a separator: "12345" and "67" print as 1234567.
    h.when("qrdacnt", 8, 4, [](const RowSource& r) { return QVariant(str(r, "m1acno") + str(r, "m1acnoxtra")); }, transfer);
    h.label("qrlgrade", 9, 4, QStringLiteral("Grade"));
    h.value("qrdgrade", 10, 4, f("m1grade"));

    // Printed for every status other than "N", an empty one included.
    h.labelWhen("qrlearly", 1, 5, QStringLiteral("Early Paid"), [](const RowSource& r) { return str(r, "m1status") != QLatin1String("N"); });
    h.label("qrhallow", 2, 5, QStringLiteral("Allowances"));
    h.label("qrhqty", 3, 5, QStringLiteral("Qty"));
    h.label("qrhamount", 4, 5, QStringLiteral("Amount"));
    h.label("qrhsundry", 6, 5, QStringLiteral("Sundry Deductions"));
    h.label("qrhstd", 8, 5, QStringLiteral("Std Deductions"));
    h.label("qrhsummary", 10, 5, QStringLiteral("Summary"));

    // ---- pay lines ----
    const Grid p{b, 7};
    const bool wages = is(c.c2sw, "W");
    // An empty c2f6 counts as "N". The days above the pay lines are tested differently: they drop
    // out just for "Y", so with any other value a wages run prints the days but neither the rate
    // nor the salary. Each branch has a blank label under the same name, so the element exists
    // whichever way the test goes.
    const bool ordinary = is(c.c2f6, "N") || c.c2f6.isEmpty();
    if (!is(c.c2f6, "Y") && wages) p.value("qrddays", 1, 0, d("m1days"), kExcelSlipQtyMask);
    else p.label("qrddays", 1, 0, QStringLiteral(" "));
    p.label("qrlsalary", 2, 0, QStringLiteral("Basic Sal"));
    if (ordinary && wages) p.value("qrdrate", 3, 0, d("m3rate"), kSix);
    else p.label("qrdrate", 3, 0, QStringLiteral(" "));
    if (ordinary) p.value("qrdsalary", 4, 0, d("m3salary"), kSummary);
    else p.label("qrdsalary", 4, 0, QStringLiteral(" "));
    // Allowances start one line lower than sundry deductions because offset 0 of their columns
    // holds the basic salary. Slot 1 puts its allowance on offset 1 and its deduction on offset 0;
    // slot 10 ends on offsets 10 and 9. That leaves offset 10 free for the rounding deduction and
    // offset 11 for the rounding allowance, so an eleventh slot would print over them.
    for (int k = 1; k <= 10; ++k) {
        const QString nk = n(k);
        const std::string code = ("p3all" + nk).toStdString(), desc = ("p3desc" + nk).toStdString(), qty = ("p3qty" + nk).toStdString(),
                          amt = ("p3amt" + nk).toStdString();
        const QString fcode = QString::fromStdString(code), fdesc = QString::fromStdString(desc), fqty = QString::fromStdString(qty),
                      famt = QString::fromStdString(amt);
        const int ln = k;   // allowance slot k on line P(k + 1)
        // The temporary byte array lives until the end of this statement, which is long enough
        // because Grid turns the name into a QString of its own before returning.
        p.value(("qrdacode" + nk).toLatin1().constData(), 1, ln, code0(fcode), kCodeMask);
        // Captures the field name as a QString, since the names are built in this pass of the loop
        // and the closure runs long after it.
        p.value(("qrdadesc" + nk).toLatin1().constData(), 2, ln, [fdesc](const RowSource& r) { return r.value(fdesc); });
        p.amount(("qrdaqty" + nk).toLatin1().constData(), 3, ln, [fqty](const RowSource& r) { return QVariant(r.value(fqty).toDouble()); }, kExcelSlipQtyMask);
        p.amount(("qrdaamt" + nk).toLatin1().constData(), 4, ln, [famt](const RowSource& r) { return QVariant(r.value(famt).toDouble()); }, kWide);
        const QString dcode = QStringLiteral("p4ded") + nk, ddesc = QStringLiteral("p4desc") + nk, damt = QStringLiteral("p4amt") + nk;
        const int dl = k - 1;   // sundry slot k on line Pk
        p.value(("qrddcode" + nk).toLatin1().constData(), 5, dl, code0(dcode), kCodeMask);
        p.value(("qrdddesc" + nk).toLatin1().constData(), 6, dl, [ddesc](const RowSource& r) { return r.value(ddesc); });
        p.amount(("qrddamt" + nk).toLatin1().constData(), 7, dl, [damt](const RowSource& r) { return QVariant(r.value(damt).toDouble()); },
                 k == 2 ? kSix : kSeven);
    }
    // Standard deductions.
    const QString nssaCap = is(c.c2country, "Zam") ? QStringLiteral("NAPSA") : is(c.c2country, "Ken") ? QStringLiteral("NSSF") : QStringLiteral("NSSA");
    const QString necCap = is(c.c2country, "Ken") ? QStringLiteral("NHIF") : QStringLiteral("NEC");
    // With the flag set, the company's own fund names replace the standard captions. An empty name
    // is not replaced by the standard one, so the amount would then stand without a caption.
    const QString penCap = c.p7flag61 == Y ? c.p7penname.trimmed() : QStringLiteral("Pension");
    const QString pen2Cap = c.p7flag61 == Y ? c.p7pen2name.trimmed() : QStringLiteral("2nd Pension");
    p.labelWhen("qrlpaye", 8, 0, QStringLiteral("PAYE"), nonzero("m3paye"));
    p.amount("qrdpaye", 9, 0, d("m3paye"), kPaye);
    p.labelWhen("qrlfune", 8, 1, c.p7funname.trimmed(), nonzero("m3fune"));
    p.amount("qrdfune", 9, 1, d("m3fune"), kSeven);
    p.labelWhen("qrlnssa", 8, 2, nssaCap, nonzero("m3nssae"));
    p.amount("qrdnssa", 9, 2, d("m3nssae"), kSeven);
    p.labelWhen("qrlpension", 8, 3, penCap, nonzero("m3pensione"));
    p.amount("qrdpension", 9, 3, d("m3pensione"), kSeven);
    p.labelWhen("qrlnec", 8, 4, necCap, nonzero("m3nece"));
    p.amount("qrdnec", 9, 4, d("m3nece"), kSeven);
    // Either part is enough, and the printed value is their sum: 30.00 in m3medaide and 20.00 in
    // m3medaiddep show as one line of 50.00.
    const rep::RowTest med = [](const RowSource& r) { return nz(num(r, "m3medaide")) || nz(num(r, "m3medaiddep")); };
    p.labelWhen("qrlmedaid", 8, 5, QStringLiteral("Medical Aid"), med);
    p.when("qrdmedaid", 9, 5, [](const RowSource& r) { return QVariant(num(r, "m3medaide") + num(r, "m3medaiddep")); }, med, kSeven);
    // The caption comes from the employee's row, not from the context, so it can differ from slip
    // to slip.
    p.when("qrlunion", 8, 6, f("m3unionname"), nonzero("m3union"));
    p.amount("qrdunion", 9, 6, d("m3union"), kWide);
    p.labelWhen("qrlpension2", 8, 7, pen2Cap, nonzero("m3pension2e"));
    p.amount("qrdpension2", 9, 7, d("m3pension2e"), kWide);
    p.labelWhen("qrlsavings", 8, 8, QStringLiteral("Savings"), nonzero("m3savings"));
    p.amount("qrdsavings", 9, 8, d("m3savings"), kSeven);
    p.labelWhen("qrlnegbf", 8, 9, QStringLiteral("Neg Pay B/F"), nonzero("m3negbf"));
    p.amount("qrdnegbf", 9, 9, d("m3negbf"), kSeven);
    p.labelWhen("qrlroundbf", 6, 10, QStringLiteral("Rounding Dedn"), nonzero("m3roundbf"));
    p.amount("qrdroundbf", 7, 10, d("m3roundbf"), kWide);
    p.labelWhen("qrlnegall", 8, 10, QStringLiteral("Negative Pay"), nonzero("m3negall"));
    p.amount("qrdnegall", 9, 10, d("m3negall"), kSeven);
    p.labelWhen("qrlroundall", 2, 11, QStringLiteral("Rounding Allow"), nonzero("m3roundall"));
    p.amount("qrdroundall", 4, 11, d("m3roundall"), kSeven);
    p.label("qrltotsundry", 6, 11, QStringLiteral("Total Sundry"));
    p.value("qrdtotsundry", 7, 11, d("m3odedns"), kSummary);
    p.label("qrltotstd", 8, 11, QStringLiteral("Tot Std"));
    // m3dedns is added to PAYE because this column lists PAYE among the standard deductions. With
    // m3dedns 80.00 and m3paye 103.00 it shows 183.00, while the summary shows 80.00 and 103.00 on
    // separate lines.
    p.value("qrdtotstd", 9, 11, [](const RowSource& r) { return QVariant(num(r, "m3dedns") + num(r, "m3paye")); }, kSummary);
    p.label("qrlgrosspay", 2, 12, QStringLiteral("Gross Pay"));
    p.value("qrdgrosspay", 4, 12, d("m3gross"), kSummary);
    p.labelWhen("qrlstime", 5, 12, c.p7stimename.trimmed(), nonzero("m1stamt"));
    p.amount("qrdstimeqty", 6, 12, d("m1stime"), QStringLiteral("###.##"));
    p.labelWhen("qrlstimeunit", 7, 12, is(c.c2stimehd, "D") ? QStringLiteral("Days") : QStringLiteral("Hrs"), nonzero("m1stime"));
    p.labelWhen("qrlcmedexp", 8, 12, QStringLiteral("Curr Med Exp"), nonzero("m3cmedexp"));
    p.amount("qrdcmedexp", 9, 12, d("m3cmedexp"), kSeven);
    p.labelWhen("qrlfben", 2, 13, QStringLiteral("Benefits"), nonzero("m3ben"));
    p.amount("qrdfben", 4, 13, d("m3ben"), kSummary);
    p.labelWhen("qrlymedexp", 8, 13, QStringLiteral("YTD Med Exp"), nonzero("m3ymedexp"));
    p.amount("qrdymedexp", 9, 13, d("m3ymedexp"), kSummary);
    p.label("qrlcomment", 1, 14, kHyphens);
    // Summary.
    p.label("qrlmincome", 10, 0, QStringLiteral("Income"));
    p.label("qrlmsalary", 10, 1, QStringLiteral("Salary"));
    p.value("qrdmsalary", 11, 1, d("m3salary"), kSummary);
    p.label("qrlmallow", 10, 2, QStringLiteral("Allowances"));
    p.value("qrdmallow", 11, 2, d("m3earnings"), kSummary);
    p.label("qrlmgross", 10, 3, QStringLiteral("Gross"));
    p.value("qrdmgross", 11, 3, d("m3gross"), kSummary);
    p.labelWhen("qrlmben", 10, 4, QStringLiteral("Benefits"), nonzero("m3ben"));
    p.value("qrdmben", 11, 4, d("m3ben"), kSummary);
    p.label("qrlmdedns", 10, 5, QStringLiteral("Deductions"));
    p.labelWhen("qrlmstime", 10, 6, c.p7stimename.trimmed(), nonzero("m3stime"));
    p.amount("qrdmstime", 11, 6, d("m3stime"), kSummary);
    p.label("qrlmstd", 10, 7, QStringLiteral("Std Dedns"));
    p.value("qrdmstd", 11, 7, d("m3dedns"), kSummary);
    p.label("qrlmsundry", 10, 8, QStringLiteral("Sundry Dedns"));
    p.value("qrdmsundry", 11, 8, d("m3odedns"), kSummary);
    p.label("qrlmpaye", 10, 9, QStringLiteral("PAYE"));
    p.value("qrdmpaye", 11, 9, d("m3paye"), kSummary);
    p.label("qrlmtot", 10, 10, QStringLiteral("Tot Dedns"));
    // Short time is added to the stored total: m3totdedns 200.00 and m3stime 15.00 give 215.00.
    // prepareexcelslip swaps this for the stored 200.00 when p7flag62 is set and the run is an
    // ordinary one.
    p.value("qrdmtot", 11, 10, [](const RowSource& r) { return QVariant(num(r, "m3totdedns") + num(r, "m3stime")); }, kSeven);
    p.label("qrlnettime", 10, 11, is(c.c2timehd, "D") ? QStringLiteral("Net Days") : QStringLiteral("Net Hours"));
    p.value("qrdnettime", 11, 11, d("m1nettime"), kSix);
    p.label("qrlmnet", 10, 12, QStringLiteral("Net Pay"));
    p.value("qrdmnet", 11, 12, d("m3net"), kSummary);
}

// Fits the built layout to the options and must run before rendering. Some changes go one way: a
// comment or the swapped total is not put back by a later call without them, so use a new form for
// each export, as writeExcelPayslip does.
void Tqvqbexcelpayslip::prepareexcelslip(const ExcelSlipOptions& o)
{
    const Context& c = ctx();
    Layout& l = *QuickRep1;
    auto show = [&l](const char* nm, bool on) { l.show(QString::fromLatin1(nm), on); };
    // Salary caption: only outside bonus runs.
    if (is(c.c2f6, "N") || c.c2f6.isEmpty())
        l.element(QStringLiteral("qrlsalary")).caption = !is(c.c2sw, "W") ? QStringLiteral("Basic Salary")
                                                         : is(c.c2timehd, "D")  ? QStringLiteral("Days")
                                                                                : QStringLiteral("Hours");
    // Name style.
    const bool first = is(o.namestyle, "Y");
    // The nickname matters just when the first-name style is chosen. Of the three name items
    // exactly one stays: initials for any style but "Y", otherwise the nickname with p7flag74 set
    // and the first name without it.
    const bool nick = c.p7flag74 == Y;
    show("qrdinits", !first);
    show("qrdnickname", first && nick);
    show("qrdfirst", first && !nick);
    // Leave due and grade: the switches of the last preview or PDF run.
    show("qrllvedue", c.q1flag13 == Y);
    show("qrdlvedue", c.q1flag13 == Y);
    show("qrlgrade", lastRunShowGrade() == Y);
    show("qrdgrade", lastRunShowGrade() == Y);
    // The "_blank" partners are switched along with their items; otherwise the blank would remain
    // in the cell for employees without leave taken.
    for (const char* nm : {"qrllvetaken", "qrllvetaken_blank", "qrdlvetaken", "qrllvetakenunit", "qrllvetakenunit_blank"}) show(nm, o.lvetaken);
    show("qrlcost", o.cost);
    show("qrdcostdesc", o.cost);
    show("qrlnettime", o.nettime);
    show("qrdnettime", o.nettime);
    // "N" hides the number, "T" shows the tax number with its own caption, and any other value, an
    // empty one included, shows the identity number.
    const bool id = !is(o.idno, "N");
    show("qrlidcap", id);
    show("qrdid", id);
    l.element(QStringLiteral("qrlidcap")).caption = is(o.idno, "T") ? QStringLiteral("Tin No") : QStringLiteral("Id No");
    // Caption and calculation are set as a pair, so the cell never shows one kind of number under
    // the name of the other.
    l.element(QStringLiteral("qrdid")).calc = f(is(o.idno, "T") ? "m1tinno" : "m1idno");
    l.element(QStringLiteral("qrlversion")).caption = c.releaseno;
    show("qrljob", o.job);
    show("qrdjob", o.job);
    // Without a comment the row of hyphens from the constructor stays.
    if (!o.comment.isEmpty()) l.element(QStringLiteral("qrlcomment")).caption = o.comment;
    // Total deductions: the stored total when the run keeps it, else with the short time.
    if ((is(c.c2f6, "N") || c.c2f6.isEmpty()) && c.p7flag62 == Y) {
        Element& e = l.element(QStringLiteral("qrdmtot"));
        e.calc = d("m3totdedns");
        e.mask = kSummary;
    }
}

// Copies the payslip rows into a new row set with two more columns, the bank and branch names, and
// hands it to the layout. The rows are copied because the set from payslipRows has a fixed field
// list and is held just for this call.
void Tqvqbexcelpayslip::fill(const std::vector<SlipEmployee>& emps)
{
    // Frees the rows of an earlier fill. The layout's rows pointer may refer to them, so nothing
    // may render until it is set again at the end.
    cursors_.clear();
    auto rows = payslipRows(emps, true);
    // The bank and branch of the payslip-master row.
    QHash<QString, QString> banks, branches;
    // All banks of the company are read once into a table instead of one query per employee.
    // Trailing spaces are cut both here and at the lookup, so a padded code "01  " still matches
    // "01". If a code occurs twice, the row read last wins.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ?"), {ctx().c2comp});
    while (q.next()) banks.insert(withoutTrailingSpace(q.value(0).toString()), withoutTrailingSpace(q.value(1).toString()));
    // The key joins bank and branch, as in "01|005", so equal branch codes of two banks stay
    // apart.
    QSqlQuery k = dm().ibquorin.exec(QStringLiteral("select b1bank, b1branch, b1name from qvbranch where b1comp = ?"), {ctx().c2comp});
    while (k.next()) branches.insert(withoutTrailingSpace(k.value(0).toString()) + QLatin1Char('|') + withoutTrailingSpace(k.value(1).toString()), withoutTrailingSpace(k.value(2).toString()));
    QStringList fields = rows->fields();
    // The two names go last, and the loop below appends their values last as well. Values are
    // matched to fields by position, so both orders must change together.
    fields << QStringLiteral("p5bankname") << QStringLiteral("p5branchname");
    auto all = std::make_unique<rep::MemoryRows>(fields);
    for (int i = 0; i < rows->count(); ++i) {
        QVariantList row;
        for (const QString& fld : rows->fields()) row << rows->at(i, fld);
        const QString bank = withoutTrailingSpace(rows->at(i, QStringLiteral("p5bank")).toString());
        // A code missing from the tables gives an empty name; the employee keeps his row.
        row << banks.value(bank) << branches.value(bank + QLatin1Char('|') + withoutTrailingSpace(rows->at(i, QStringLiteral("p5branch")).toString()));
        all->append(row);
    }
    // The form owns the rows and the layout holds a plain pointer to them. That pointer is taken
    // from cursors_, since all is empty after the move.
    cursors_.push_back(std::move(all));
    QuickRep1->rows = cursors_.back().get();
    // Counts the selected employees, not the rows built for them.
    employees_ = int(emps.size());
}

// Returns true once the file is in place and false, after a message, when it could not be written.
// The form has to live until rendering is done, because it owns the rows that the layout reads.
bool writeExcelPayslip(const ExcelSlipOptions& o)
{
    Context& c = ctx();
    // Set before the selection and the form, so both run with the print mode already in place; it
    // is not reset on return.
    c.printmode = QStringLiteral("E");
    const std::vector<SlipEmployee> emps = payslipSelection();
    Tqvqbexcelpayslip form;
    form.prepareexcelslip(o);
    // Must follow prepareexcelslip, which sets this same caption to the release number and would
    // otherwise overwrite it.
    form.QuickRep1->element(QStringLiteral("qrlversion")).caption = c.versioncaption;
    form.fill(emps);
    const QString path = vars().outfilepath;
    // mkpath also creates missing parent folders and does no harm when the folder already exists.
    QDir().mkpath(QFileInfo(path).absolutePath());   // the export folder, made when missing
    QString error;
    // The file is written under a new name and takes the old one's place only when complete.
    if (!rep::writeCsv(rep::render(*form.QuickRep1, false), path, &error)) {
        // The message carries both the path and the writer's reason, and the early return keeps a
        // failed export from being reported as written.
        dialogs().message(QStringLiteral("Cannot Create Excel File ") + path + QStringLiteral(" ") + error);
        return false;
    }
    reportFileWritten(path, true);
    return true;
}

} // namespace qv
