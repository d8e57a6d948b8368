// The condensed payslips of the employees whose payslip kind the run gives condensed lines (the
// small kind, whose run writes those lines alone, and the mini kind, whose run writes no deduction
// record): a company made by the take-on run paying in the local currency, its last payslips small
// or mini ones; one employee paid by transfer to his account at a bank branch with a housing
// allowance and a deduction, one paid in cash with a deduction; the period generated. The mini and
// small payslips say how each is paid and keep a five-figure net apart from its caption; the
// percentage-of-net payslip prints each one's lines under the totals they make.
#include "payslippdf.h"
#include "common/context.h"
#include "platform/folders.h"
#include "reports/payslips/paysliplayouts.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "support/payruncompany.h"
#include "support/printedamount.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQmpTransfer = QStringLiteral("    1");   // paid by transfer: a housing allowance and a deduction
const QString kQmpCash = QStringLiteral("    2");       // paid in cash: a deduction
constexpr int kQmpHousing = 14;
constexpr int kQmpCanteen = 6;

// The text as stored, without the padding after it.
QString qmpKept(QString s)
{
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

// The layout letter of the last run, and the kind the run gives everyone by it.
struct QmpKind {
    const char* layout;
    const char* kind;
};

class QmpCondensed : public qvtest::PayRunCompany<::testing::TestWithParam<QmpKind>> {
protected:
    static inline QString bankName;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The layout of the last run as the Payslips screen stores it: the run prepares each
        // employee's payslip kind by it.
        exec(QStringLiteral("update qvparam set p7flag68 = ? where p7comp = 'ABC'"), {QString::fromLatin1(GetParam().layout)});
        // A bank of the take-on and a branch of it as the Banks screen saves one.
        const int bank = scalar(QStringLiteral("select min(b3bank) from qvbnk where b3comp = 'ABC'")).toInt();
        ASSERT_GT(bank, 0);
        bankName = qmpKept(scalar(QStringLiteral("select b3name from qvbnk where b3comp = 'ABC' and b3bank = ?"), {bank}).toString());
        ASSERT_FALSE(bankName.isEmpty());
        const int branch = scalar(QStringLiteral("select max(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank}).toInt() + 1;
        exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name) values ('ABC', ?, ?, 'Avondale')"), {bank, branch});
        createEmployee(kQmpTransfer, ppt, QString(), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(kQmpTransfer, 22000, 0,
                  QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'C', m1bank = %1, m1branch = %2, m1acnt = '12345-01', m1acno = '12345', "
                                 "m1acnoxtra = '-01'")
                      .arg(bank)
                      .arg(branch));
        addEarning(kQmpTransfer, 1, kQmpHousing, 1500.25, 0, QStringLiteral("N"));
        addDeduction(kQmpTransfer, 1, kQmpCanteen, 200, QStringLiteral("N"));
        createEmployee(kQmpCash, ppt, QString(), QStringLiteral("M"), QStringLiteral("Dube"));
        setSalary(kQmpCash, 19000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addDeduction(kQmpCash, 1, kQmpCanteen, 75.5, QStringLiteral("N"));
        payHistory(0);
    }

    // The run's payslips of layout `layout` as the Payslips screen asks for them, every employee:
    // the PDF's path.
    QString pdf(const QString& layout) { return qvtest::currentPayslips(*dialogs, layout); }
    // The same as text, its pages closed by "----".
    QString slips(const QString& layout) { return qvtest::slipWhole(pdf(layout)); }
    // The condensed layouts that print this kind: the mini payslip, and the small one for the
    // small kind (it prints that kind alone).
    static QStringList condensedLayouts()
    {
        QStringList l{QStringLiteral("M")};
        if (QLatin1String(GetParam().kind) == QLatin1String("Y")) l << QStringLiteral("Y");
        return l;
    }
    static int rows(const char* table, const char* prefix, const QString& number)
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                      {number})
            .toInt();
    }
    // The premises: the run gave both employees the kind, wrote their condensed lines with the
    // payment method, and no deduction record (nor, for the small kind, an allowance record).
    void expectKind()
    {
        for (const QString& n : {kQmpTransfer, kQmpCash}) {
            ASSERT_EQ(text("qvpmaster", "p5", n, "p5pslip"), QString::fromLatin1(GetParam().kind)) << n.toStdString();
            ASSERT_EQ(rows("qvpayline", "p7", n), 1) << n.toStdString();
            ASSERT_EQ(rows("qvpaydedn", "p4", n), 0) << n.toStdString();
            ASSERT_EQ(rows("qvpayallow", "p3", n), QLatin1String(GetParam().kind) == QLatin1String("Y") ? 0 : 1) << n.toStdString();
        }
        ASSERT_EQ(text("qvpayline", "p7", kQmpTransfer, "p7paymethod"), QStringLiteral("Transfer"));
        ASSERT_EQ(text("qvpayline", "p7", kQmpCash, "p7paymethod"), QStringLiteral("Cash"));
    }
};

// The mini and small payslips say how each employee is paid: the transfer with his bank, branch
// and account, the cash payment with no bank.
TEST_P(QmpCondensed, MiniAndSmallPayslipsSayHowEachIsPaid)
{
    expectKind();
    if (HasFatalFailure())
        return;
    const QString account = text("qvmaster", "m1", kQmpTransfer, "m1acno") + text("qvmaster", "m1", kQmpTransfer, "m1acnoxtra");
    ASSERT_TRUE(account.startsWith(QStringLiteral("12345"))) << account.toStdString();
    for (const QString& layout : condensedLayouts()) {
        SCOPED_TRACE(layout.toStdString());
        const QString printed = slips(layout);
        EXPECT_EQ(qvtest::slipLinesShowing(printed, QStringLiteral("Paid By Transfer Bank ") + bankName + QStringLiteral(" Branch Avondale Acnt ") + account), 1)
            << printed.toStdString();
        EXPECT_EQ(int(printed.count(QRegularExpression(QStringLiteral("Paid By Cash( |$)"), QRegularExpression::MultilineOption))), 1) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QRegularExpression(QStringLiteral("Paid By Cash Bank")))) << printed.toStdString();
        EXPECT_EQ(int(printed.count(QStringLiteral("Paid By"))), 2) << printed.toStdString();
    }
}

// A net of five figures prints as its own word beside "Net Pay Due", right of the caption, on the
// mini and small payslips.
TEST_P(QmpCondensed, AFiveFigureNetStandsApartFromItsCaption)
{
    expectKind();
    if (HasFatalFailure())
        return;
    for (const QString& layout : condensedLayouts()) {
        SCOPED_TRACE(layout.toStdString());
        // The small payslip prints the net of the period's pay as printed.
        const double net = money("qvmtd", "m3", kQmpTransfer, layout == QLatin1String("Y") ? "m3prnet" : "m3net");
        ASSERT_GE(net, 10000);
        ASSERT_LT(net, 100000);
        const QString shown = qvtest::printedAmount(net);
        const QString file = pdf(layout);
        QString all;
        for (int p = 1; p <= qvtest::pdfPageCount(file); ++p) all += qvtest::pdfPageLines(file, p).join(QLatin1Char('\n')) + QLatin1Char('\n');
        EXPECT_EQ(qvtest::slipLinesShowing(all, QStringLiteral("Net Pay Due ") + shown), 1) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("Due") + shown)) << all.toStdString();
        // The amount is a word of its own, and the word before it on its line is the caption's
        // last, ending left of where the amount starts.
        int found = 0;
        for (const auto& words : qvtest::pdfPageWords(file))
            for (const qvtest::PdfWord& w : words) {
                if (w.text != shown) continue;
                const qvtest::PdfWord* before = nullptr;
                for (const qvtest::PdfWord& o : words)
                    if (std::fabs(o.y0 - w.y0) < 2 && o.x0 < w.x0 && (!before || o.x0 > before->x0)) before = &o;
                ASSERT_NE(before, nullptr);
                EXPECT_EQ(before->text, QStringLiteral("Due"));
                EXPECT_GT(w.x0, before->x1 + 1) << "the caption ends at " << before->x1 << ", the amount starts at " << w.x0;
                ++found;
            }
        EXPECT_EQ(found, 1) << all.toStdString();
    }
}

// Each summary caption of the condensed payslips and its amount: the caption's text fits its box,
// the box ends before the amount's begins, and the amount's box holds the widest amount and ends
// within the payslip (the small layout's second payslip starts at 400).
struct QmpPair {
    const char* caption;
    const char* amount;
    bool mini, small;
};
const QmpPair kQmpSummary[] = {
    {"qrlmearn", "qrdmearn", true, true},       {"qrlmgross", "qrdmgross", true, true},   {"qrlmben", "qrdmben", true, true},
    {"qrlmdedns", "qrdmdedns", true, true},     {"qrlmpaye", "qrdmpaye", true, true},     {"qrlmneg", "qrdmneg", true, false},
    {"qrlmtot", "qrdmtot", true, true},         {"qrlmnet", "qrdmnet", true, true},       {"qrlypension", "qrdypension", true, false},
    {"qrlynec", "qrdynec", true, false},        {"qrlymedaid", "qrdymedaid", true, false}, {"qrlyunion", "qrdyunion", true, false},
    {"qrlnettime", "qrdnettime", false, true},
};

// The width of `text` in the element's font, in the layout's units (points: 72 to the inch).
double qmpTextWidth(const rep::Element& e, const QString& text)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(e.font.pointSize);
    f.setBold(e.font.bold);
    QImage points(1, 1, QImage::Format_RGB32);
    points.setDotsPerMeterX(qRound(72 / 0.0254));
    points.setDotsPerMeterY(qRound(72 / 0.0254));
    return QFontMetricsF(f, &points).horizontalAdvance(text);
}

// The layouts of the taken-on company.
class QmpLayouts : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
    }
};

TEST_F(QmpLayouts, EverySummaryCaptionAndItsAmountHaveBoxesApart)
{
    if (HasFatalFailure())
        return;
    // The family the layouts' Arial is drawn in.
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")));
    Tqvqbmini mini;
    Tqvqbsmall small;
    for (const QmpPair& p : kQmpSummary)
        for (const auto& [layout, sfx, on, right] :
             {std::tuple<rep::Layout*, const char*, bool, double>{mini.QuickRep1.get(), "", p.mini, 539},
              std::tuple<rep::Layout*, const char*, bool, double>{small.QuickRep1.get(), "_a", p.small, 400}}) {
            if (!on) continue;
            SCOPED_TRACE(std::string(p.caption) + sfx);
            const rep::Element& cap = layout->element(QString::fromLatin1(p.caption) + QString::fromLatin1(sfx));
            const rep::Element& amt = layout->element(QString::fromLatin1(p.amount) + QString::fromLatin1(sfx));
            ASSERT_FALSE(cap.caption.isEmpty());
            EXPECT_LE(qmpTextWidth(cap, cap.caption), cap.width) << cap.caption.toStdString();
            EXPECT_LE(cap.left + cap.width, amt.left);
            EXPECT_LE(amt.left + amt.width, right);
            const QString widest = QString::fromLatin1(p.amount).startsWith(QLatin1String("qrdnettime")) ? QStringLiteral("31.00") : QStringLiteral("-9,999,999.99");
            EXPECT_LE(qmpTextWidth(amt, widest), amt.width);
        }
    // The deduction amounts end before the summary's captions begin.
    for (const auto& [layout, sfx] : {std::pair<rep::Layout*, const char*>{mini.QuickRep1.get(), ""}, std::pair<rep::Layout*, const char*>{small.QuickRep1.get(), "_a"}})
        for (int k = 1; k <= 11; ++k) {
            const rep::Element& d = layout->element(QStringLiteral("qrddamt%1").arg(k) + QString::fromLatin1(sfx));
            EXPECT_LE(d.left + d.width, layout->element(QStringLiteral("qrlmearn") + QString::fromLatin1(sfx)).left) << k << sfx;
            EXPECT_LE(qmpTextWidth(d, QStringLiteral("-9,999,999.99")), d.width) << k << sfx;
        }
}

// The percentage-of-net payslip, which takes the place of every layout, prints each employee's
// lines: those the run wrote for him (for these kinds his condensed lines) with the amounts it
// stored, under the totals they make.
TEST_P(QmpCondensed, PercentageOfNetPrintsTheLinesOfItsTotals)
{
    expectKind();
    if (HasFatalFailure())
        return;
    // The percentage-of-net payment, which the Currency Flags screen no longer offers (its save
    // clears the switch): the switch as an older release left it in the company context.
    const Context saved = ctx();
    ctx().q1flag41 = QStringLiteral("Y");
    const QString printed = slips(QStringLiteral("B"));
    const QStringList parts = payslipreq().parts;
    ctx() = saved;
    ASSERT_EQ(parts, QStringList{QStringLiteral("Tqvqb20hpe")});
    const QStringList segments = printed.split(QStringLiteral("Employee No.")).mid(1);
    ASSERT_EQ(segments.size(), 2) << printed.toStdString();
    const struct {
        const QString* number;
        const char* surname;
        double housing, canteen;
    } staff[] = {{&kQmpTransfer, "Moyo", 1500.25, 200}, {&kQmpCash, "Dube", 0, 75.5}};
    for (const auto& s : staff) {
        SCOPED_TRACE(s.surname);
        const QString number = *s.number;
        QString page;
        for (const QString& seg : segments)
            if (seg.contains(QString::fromLatin1(s.surname))) page = seg;
        ASSERT_FALSE(page.isEmpty()) << printed.toStdString();
        const auto shows = [&page](const QString& desc, double amount) {
            return page.contains(QRegularExpression(QStringLiteral("(^| )") + QRegularExpression::escape(desc) + QStringLiteral("( [\\d,.]+)? ") +
                                                    QRegularExpression::escape(qvtest::printedAmount(amount)) + QStringLiteral("( |$)"),
                                                    QRegularExpression::MultilineOption));
        };
        // The earnings lines: his allowance record's slots and the rounding allowance the run
        // keeps out of it, else his condensed lines (the rounding allowance among them).
        const bool record = rows("qvpayallow", "p3", number) == 1;
        double earnings = 0;
        for (int k = 1; k <= (record ? 20 : 6); ++k) {
            const QString nk = QString::number(k);
            const double amt = record ? money("qvpayallow", "p3", number, qPrintable(QStringLiteral("p3amt") + nk))
                                      : money("qvpayline", "p7", number, qPrintable(QStringLiteral("p7amt") + nk));
            if (cents(amt) == 0) continue;
            const QString desc = record ? text("qvpayallow", "p3", number, qPrintable(QStringLiteral("p3desc") + nk))
                                        : text("qvpayline", "p7", number, qPrintable(QStringLiteral("p7adesc") + nk));
            EXPECT_TRUE(shows(desc, amt)) << desc.toStdString() << "\n" << page.toStdString();
            earnings += amt;
        }
        const double roundall = money("qvmtd", "m3", number, "m3roundall");
        if (record && cents(roundall) != 0) {
            EXPECT_TRUE(shows(QStringLiteral("Rounding Allow"), roundall)) << page.toStdString();
            earnings += roundall;
        }
        if (s.housing != 0) {
            EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Housing Allo\\w* ") + QRegularExpression::escape(qvtest::printedAmount(s.housing)))))
                << page.toStdString();
        }
        // Its total the sum of the lines printed above it.
        EXPECT_EQ(cents(earnings), cents(money("qvmtd", "m3", number, "m3earnings")));
        EXPECT_EQ(qvtest::slipLinesShowing(page, QStringLiteral("Total Allowances ") + qvtest::printedAmount(earnings)), earnings != 0 ? 1 : 0) << page.toStdString();
        // The deduction lines: his condensed lines (no deduction record for these kinds), the
        // eleventh "Other Deductions".
        double deductions = 0;
        for (int k = 1; k <= 11; ++k) {
            const QString nk = QString::number(k);
            const double amt = money("qvpayline", "p7", number, qPrintable(QStringLiteral("p7damt") + nk));
            if (cents(amt) == 0) continue;
            const QString desc = k == 11 ? QStringLiteral("Other Deductions") : text("qvpayline", "p7", number, qPrintable(QStringLiteral("p7ddesc") + nk));
            EXPECT_TRUE(shows(desc, amt)) << desc.toStdString() << "\n" << page.toStdString();
            deductions += amt;
        }
        EXPECT_TRUE(shows(QStringLiteral("Canteen"), s.canteen)) << page.toStdString();
        // The lines are his deductions and his PAYE, the payslip's "Total Dedns" and "RTGS PAYE".
        const double totdedns = money("qvmtd", "m3", number, "m3dedns") + money("qvmtd", "m3", number, "m3odedns");
        const double paye = money("qvmtd", "m3", number, "m3paye");
        ASSERT_NE(cents(paye), 0);
        EXPECT_EQ(cents(deductions), cents(totdedns) + cents(paye));
        EXPECT_EQ(qvtest::slipLinesShowing(page, QStringLiteral("Total Dedns ") + qvtest::printedAmount(totdedns)), 1) << page.toStdString();
        EXPECT_EQ(qvtest::slipLinesShowing(page, QStringLiteral("RTGS PAYE ") + qvtest::printedAmount(paye)), 1) << page.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, QmpCondensed, ::testing::Values(QmpKind{"Y", "Y"}, QmpKind{"M", "M"}),
                         [](const auto& info) { return std::string(info.param.layout) == "Y" ? std::string("Small") : std::string("Mini"); });

} // namespace
