// The salary worked from a US$ base through both pay runs: a company made by the take-on run with
// "Use US$ Guide for ZWG Salary" saved on Currency Flags (paying local currency only, or both
// currencies without an additional US$ salary), or paying "Split US$ Salary", an employee made by
// his own routine whose US$ base is typed on Monetary Details; pay generation and the old pay
// generation each pay the month on their own copy of the company and the pay update closes it.
// With the guide his local salary is the base at the market rate of the run; split, the base is
// his pay in US$, shared by his pay point's US$ percentage. Both runs pay and tax it alike.
#include "app/payruncompare.h"
#include "screens/employees/qvwagescr.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::afterRun;
using qvtest::afterUpdate;
using qvtest::Pinned;

namespace {

struct UgCase {
    const char* name;
    const char* mode;       // "N" local currency only, "E" both currencies
    bool split;             // "Split US$ Salary" (mode "E"), else the US$ guide
    const char* baserate;   // the US$ base as typed on Monetary Details
    double marketrate;      // the market rate when the base is typed
    double runrate;         // the market rate when the month is paid
    double salary;          // the local salary the screen works out and saves
    double paid, usdpaid;   // the local and the US$ salary the runs pay
    double usdpaye = 0;     // the month's US$ PAYE worked by hand, pinned when not 0
};

void PrintTo(const UgCase& k, std::ostream* os) { *os << k.name; }

class UgPayRunCompare : public qvtest::PayRunCompare<::testing::TestWithParam<UgCase>> {
protected:
    const QString number = QStringLiteral("    1");

    // "Use US$ Guide for ZWG Salary" saved with the mode of the case, no additional US$ salary; or
    // "Split US$ Salary".
    void usdGuideSaved()
    {
        const UgCase& k = GetParam();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        const QString stored = scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed();
        CurrencyTexts texts = currencyTextsFromContext();
        texts[QStringLiteral("cmbusd")] =
            currencyModeText(QString::fromLatin1(k.mode), k.split ? QStringLiteral("Y") : QStringLiteral("N"), QStringLiteral("N"));
        texts[QStringLiteral("cmbaddusdsal")] = QStringLiteral("No");
        evaluateCurrency(texts);
        if (!k.split) {
            texts[QStringLiteral("cmbsalaryinusd")] = QStringLiteral("Yes");
            const CurrencyLayout shown = evaluateCurrency(texts);
            ASSERT_EQ(shown.salaryInUsdCaption, QStringLiteral("Use US$ Guide for ZWG Salary"));
        }
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        ASSERT_EQ(saveCurrencyFlags(stored), CurrencySave::Written) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().p7flag122, QString::fromLatin1(GetParam().mode));
        // Split, the settings' load keeps the guide on with it.
        ASSERT_EQ(ctx().q1flag60, QStringLiteral("Y"));
        ASSERT_EQ(ctx().q1flag57, k.split ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    // The US$ base typed on Monetary Details and saved.
    void baseRateTyped()
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        Context& c = ctx();
        c.accesslevel = QStringLiteral("Y");
        c.calledfrom = QStringLiteral("N");
        c.m1number = number;
        dialogs->clear();
        auto s = std::make_unique<Tqvwage>();
        s->show();
        QApplication::processEvents();
        QLineEdit* box = s->findChild<QLineEdit*>(QStringLiteral("edtbaserate"));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isHidden());
        box->setText(QString::fromLatin1(GetParam().baserate));
        s->leaveBox(box);
        QPushButton* save = s->findChild<QPushButton*>(QStringLiteral("btnupdate2"));
        ASSERT_NE(save, nullptr);
        save->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        s->close();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        usdGuideSaved();
        if (HasFatalFailure())
            return;
        // The market rate is typed on Start of Pay when a period is started; the take-on run
        // starts the company's first period without one.
        exec(QStringLiteral("update qvquest set q1greyrate = ? where q1comp = 'ABC' and q1seq = '0'"), {GetParam().marketrate});
        createEmployee(number, ppt);
        setSalary(number, 0, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        baseRateTyped();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(cents(num(QStringLiteral("select m1salary from qvmaster where m1comp = 'ABC' and m1number = ?"), {number})),
                  cents(GetParam().salary));
        // The market rate of the month paid, as Start of Pay saves it.
        exec(QStringLiteral("update qvquest set q1greyrate = ? where q1comp = 'ABC' and q1seq = '0'"), {GetParam().runrate});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(UgPayRunCompare, BothRunsPayTheSalaryOfTheGuide)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    payByBothRuns();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(byGeneration.empty());
    const long long salary = cents(GetParam().paid), usd = cents(GetParam().usdpaid);
    const char* why = "the US$ base typed, at the market rate of the month or split by the pay point";
    std::vector<Pinned> pins{{afterUpdate("QVTRAN", "1/2025/1", "T1SALARY"), salary, salary, why},
                             {afterUpdate("QVTRAN", "1/2025/1", "T1NSTSALARY"), usd, usd, why}};
    if (GetParam().usdpaye != 0) {
        const long long paye = cents(GetParam().usdpaye);
        pins.push_back({afterUpdate("QVMTD", "1", "M3NSTPAYE"), paye, paye, "his whole pay taxed in US$, less its NSSA"});
    }
    const std::string found = differences(pins);
    EXPECT_TRUE(found.empty()) << found;
}

const UgCase kUgCases[] = {
    // US$ 100 at the market rate of 30: 3,000.00 a month, in a company paying local currency only
    // and in one paying both currencies; the rate raised to 32 before the month is paid: 3,200.00.
    {"GuideLocalOnly", "N", false, "100", 30, 30, 3000, 3000, 0},
    {"GuideBothCurrencies", "E", false, "100", 30, 30, 3000, 3000, 0},
    {"GuideLocalOnlyRateRaised", "N", false, "100", 30, 32, 3000, 3200, 0},
    {"GuideBothCurrenciesRateRaised", "E", false, "100", 30, 32, 3000, 3200, 0},
    // Split, the pay point's US$ percentage as the take-on leaves it (none: the whole base in US$):
    // US$ 1,000.00 a month, less NSSA 31.50, taxed at 25 per cent less 35.00, with the AIDS levy
    // US$ 213.34, all of it in US$ (the old run took the base untaxed of its US$ NSSA, 221.45, and
    // deducted it locally, 5,536.25, from a local pay of nothing).
    {"SplitWholeBase", "E", true, "1000", 30, 30, 0, 0, 1000, 213.34},
};

std::string ugName(const ::testing::TestParamInfo<UgCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, UgPayRunCompare, ::testing::ValuesIn(kUgCases), ugName);

} // namespace
