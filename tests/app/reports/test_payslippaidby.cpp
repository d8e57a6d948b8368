// How each employee is paid, as his payslip says it: a company made by the take-on run paying in
// both currencies, three employees made by their own routine (US$ alone in cash, local alone by
// bank transfer, both currencies in cash), the period paid by pay generation or by the old pay
// run. The payroll analysis names each one's payment method beside "Paid By", with his bank where
// he is paid by transfer; the both-currency bordered payslip prints a payment line for each
// currency he is paid in and none for a currency he is paid nothing in.
#include "reports/payslips/payslips.h"
#include "support/payruncompany.h"
#include "payslippdf.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPbyUsd = QStringLiteral("00001");    // US$ alone, in cash
const QString kPbyLocal = QStringLiteral("00002");  // local pay alone, by bank transfer
const QString kPbyBoth = QStringLiteral("00003");   // both currencies, in cash

enum class PbyRun { Generation, Old };
struct PbyCase {
    const char* name;
    PbyRun run;
    const char* layout;   // the company's payslip layout the run prepares the payslips for
};
void PrintTo(const PbyCase& k, std::ostream* os) { *os << k.name; }

class PbyMonth : public qvtest::PayRunCompany<::testing::TestWithParam<PbyCase>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = ? where p7comp = 'ABC'"), {QString::fromLatin1(GetParam().layout)});
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        staff(kPbyUsd, QStringLiteral("Usdonly"), 0, 1600, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        staff(kPbyLocal, QStringLiteral("Zwgonly"), 22000, 0, QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'C', m1acnt = '4470012345'"));
        staff(kPbyBoth, QStringLiteral("Bothpay"), 11000, 500, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        if (GetParam().run == PbyRun::Old) {
            ASSERT_EQ(generateByTheOldRun(), qv::oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
            qv::dm().ibquorin.commit();
            ASSERT_TRUE(qv::a003startup());
        }
        // The transfer goes to the bank the take-on gave him, which the analysis names.
        ASSERT_NE(money("qvmaster", "m1", kPbyLocal, "m1bank"), 0);
    }

    void staff(const QString& number, const QString& first, double zwg, double usd, const QString& more)
    {
        createEmployee(number, ppt, first);
        setSalary(number, zwg, usd, more);
    }

    // The printed block of employee `number`: from his "Employee No." line to the next one.
    static QString block(const QString& text, const QString& number)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        QString out;
        bool in = false;
        for (const QString& l : lines) {
            if (l.contains(QStringLiteral("Employee No.")))
                in = l.contains(QStringLiteral("Employee No. ") + number + QLatin1Char(' '));
            if (in) out += l + QLatin1Char('\n');
        }
        return out;
    }
    static QString bankName(const QString& number)
    {
        return scalar(QStringLiteral("select b3name from qvbnk where b3comp = 'ABC' and b3bank = (select m1bank from qvmaster where m1comp = 'ABC' and "
                                     "m1number = ?)"),
                      {number})
            .toString()
            .trimmed();
    }
};

class PbyAnalysis : public PbyMonth {};
class PbyBordered : public PbyMonth {};

// The payroll analysis of the employees with local pay: a block each, the one paid in both
// currencies (of the bordered kind) too, each saying how he is paid, "Cash" for the one paid in
// cash and "Transfer" with his bank for the one paid by transfer; never a blank.
TEST_P(PbyAnalysis, TheAnalysisNamesEachEmployeesPaymentMethod)
{
    ASSERT_EQ(scalar(QStringLiteral("select p5pslip from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kPbyBoth}).toString().trimmed(),
              QStringLiteral("B"));
    const QString text = qvtest::slipWhole(qvtest::currentPayslips(*dialogs, QStringLiteral("N")));
    for (const auto& [number, method] : {std::pair{kPbyLocal, "Transfer"}, std::pair{kPbyBoth, "Cash"}}) {
        SCOPED_TRACE(number.toStdString());
        const QString mine = block(text, number);
        ASSERT_FALSE(mine.isEmpty()) << text.toStdString();
        const QRegularExpression paid(QStringLiteral("(^|\\s)Paid By ") + QLatin1String(method) + QStringLiteral("(\\s|$)"));
        EXPECT_EQ(mine.count(paid), 1) << mine.toStdString();
        const bool named = mine.contains(QStringLiteral("Bank ") + bankName(number));
        EXPECT_EQ(named, number == kPbyLocal) << mine.toStdString();
    }
}

// The both-currency bordered payslip: the US$-only employee is paid nothing locally, so no "ZWG"
// payment line of his; the employee paid in both currencies has one of each.
TEST_P(PbyBordered, TheBothCurrencySlipPrintsAPaymentLineOnlyForACurrencyHeIsPaidIn)
{
    ASSERT_EQ(cents(money("qvmtd", "m3", kPbyUsd, "m3net")), 0);
    ASSERT_GT(money("qvmtd", "m3", kPbyUsd, "m3nstnet"), 0);
    ASSERT_GT(money("qvmtd", "m3", kPbyBoth, "m3net"), 0);
    ASSERT_GT(money("qvmtd", "m3", kPbyBoth, "m3nstnet"), 0);
    const std::vector<QString> pages = qvtest::slipPages(qvtest::currentPayslips(*dialogs, QStringLiteral("B")));
    auto slipOf = [&](const char* first) {
        QString found;
        for (const QString& p : pages)
            if (p.contains(QStringLiteral("US$ Deductions")) && p.contains(QLatin1String(first))) found += p;
        return found;
    };
    const QString usd = slipOf("Usdonly"), both = slipOf("Bothpay");
    ASSERT_FALSE(usd.isEmpty()) << qvtest::slipWhole(pages).toStdString();
    ASSERT_FALSE(both.isEmpty()) << qvtest::slipWhole(pages).toStdString();
    EXPECT_FALSE(usd.contains(QStringLiteral("ZWG Cash")) || usd.contains(QStringLiteral("ZWG Bank"))) << usd.toStdString();
    EXPECT_EQ(qvtest::slipLinesShowing(usd, QStringLiteral("US$ Cash")), 1) << usd.toStdString();
    EXPECT_EQ(qvtest::slipLinesShowing(both, QStringLiteral("ZWG Cash")), 1) << both.toStdString();
    EXPECT_EQ(qvtest::slipLinesShowing(both, QStringLiteral("US$ Cash")), 1) << both.toStdString();
}

const auto kPbyName = [](const auto& info) { return std::string(info.param.name); };
const PbyCase kPbyAnalysisCases[] = {{"PayGeneration", PbyRun::Generation, "Y"}, {"OldPayRun", PbyRun::Old, "Y"}};
INSTANTIATE_TEST_SUITE_P(Runs, PbyAnalysis, ::testing::ValuesIn(kPbyAnalysisCases), kPbyName);
const PbyCase kPbyBorderedCases[] = {{"PayGeneration", PbyRun::Generation, "B"}, {"OldPayRun", PbyRun::Old, "B"}};
INSTANTIATE_TEST_SUITE_P(Runs, PbyBordered, ::testing::ValuesIn(kPbyBorderedCases), kPbyName);

} // namespace
