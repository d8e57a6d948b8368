// Union dues of an employee paid in both currencies, through pay generation and the old pay run. A
// take-on company pays both currencies and works out the dues of two unions (the first at 1 %, the
// second at 0.5 %); its employee earns 16,000.00 and US$ 640.00 at the cross rate 25 and belongs to
// the union of the case, chosen as Financial Details saves it. Whatever currency the union's
// deduction code is kept in, his US$ salary pays the union once: either at the cross rate in the
// local dues or in US$ dues of its own, never both.
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "payroll/oldpay/oldpaygen.h"
#include "support/payruncompany.h"

#include "pensionsettings.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct DuesCase {
    const char* name;
    const char* whichunion;   // "A" the first union, "B" the second
    const char* codeflag;     // the union code's currency as Deduction Codes keeps it (nullptr: as the runs leave it)
    double local, usd;        // the dues stored after the run
    bool oldRun;
    double rate;              // the period's cross rate
};
void PrintTo(const DuesCase& k, std::ostream* os) { *os << k.name; }

// Local basis 16,000 + 640 x 25 = 32,000 when the US$ salary is converted, 16,000 when each salary
// pays in its own currency, none when the dues are all taken in US$. The old run pays two currencies
// only at a cross rate above 4,000: there 16,000 + 640 x 5,000 = 3,216,000.
const DuesCase kDuesCases[] = {
    {"FirstUnionAsTakenOn", "A", nullptr, 320, 0, false, 25},
    {"SecondUnionAsTakenOn", "B", nullptr, 80, 3.20, false, 25},
    {"SecondUnionKeptLocal", "B", "N", 160, 0, false, 25},
    {"SecondUnionKeptInUsd", "B", "Y", 0, 3.20, false, 25},
    {"OldRunFirstUnionAsTakenOn", "A", nullptr, 32160, 0, true, 5000},
    {"OldRunSecondUnionAsTakenOn", "B", nullptr, 80, 3.20, true, 5000},
    {"OldRunSecondUnionKeptLocal", "B", "N", 16080, 0, true, 5000},
};

class UnionDuesRun : public qvtest::PayRunCompany<::testing::TestWithParam<DuesCase>> {
protected:
    const QString who = QStringLiteral("00001");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        if (GetParam().rate != 25) {
            // The period's cross rate as Start of Pay stores it (the take-on's period is started by
            // the take-on itself, so no Start of Pay screen runs on it).
            exec(QStringLiteral("update qvcodates set c3crossrate = ? where c3comp = 'ABC'"), {GetParam().rate});
        }
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) { qvtest::bothUnions(s, 0.5); });
        if (HasFatalFailure())
            return;
        createEmployee(who, ppt);
        setSalary(who, 16000, 640, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), who, r));
        r.paynec = QStringLiteral("N");
        r.unionfl = QStringLiteral("Y");
        r.whichunion = QString::fromLatin1(GetParam().whichunion);
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), who, r, FinancialSaveParts{}))
            << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    void run()
    {
        if (GetParam().oldRun) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = true;
            dialogs->clear();
            ASSERT_EQ(oldpay::startOldPayGeneration(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(UnionDuesRun, TheUsdSalaryPaysTheUnionOnce)
{
    const DuesCase& k = GetParam();
    ASSERT_FALSE(HasFatalFailure());
    const bool second = QLatin1String(k.whichunion) == QLatin1String("B");
    // A first run writes the company's built-in codes (the second union's 125 among them).
    run();
    ASSERT_FALSE(HasFatalFailure());
    const int code = second ? 125 : 94;
    if (k.codeflag) {
        // The code's currency as the Deduction Codes screen saves it (the screen is tested on its own).
        exec(QStringLiteral("update qvdedn set d1nstflag = ? where d1comp = 'ABC' and d1dedn = ?"), {QString::fromLatin1(k.codeflag), code});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    run();
    ASSERT_FALSE(HasFatalFailure());
    const char* localCol = second ? "m2zunionb" : "m2union";
    const char* usdCol = second ? "m2uunionb" : "m2usdunion";
    const char* mtdLocal = second ? "m3zunionb" : "m3union";
    const char* mtdUsd = second ? "m3uunionb" : "m3usdunion";
    expectMoney(who, {{"qvmoney", "m2", localCol, k.local},
                      {"qvmoney", "m2", usdCol, k.usd},
                      {"qvmtd", "m3", mtdLocal, k.local},
                      {"qvmtd", "m3", mtdUsd, k.usd}});
    // The other union takes nothing.
    const char* otherUnion[2][2] = {{"m3zunionb", "m3uunionb"}, {"m3union", "m3usdunion"}};
    for (const char* col : otherUnion[second ? 1 : 0])
        EXPECT_EQ(cents(money("qvmtd", "m3", who, col)), 0) << col;
    // The dues of both currencies, the US$ at the cross rate, are never more than the union's share
    // of the pay taken once.
    const double pcent = second ? 0.5 : 1;
    const double pay = money("qvmtd", "m3", who, "m3salary") + money("qvmtd", "m3", who, "m3nstsal") * k.rate;
    EXPECT_LE(cents(money("qvmtd", "m3", who, mtdLocal) + money("qvmtd", "m3", who, mtdUsd) * k.rate), cents(pay * pcent / 100));
    // The same run again leaves the dues and the net as they are.
    const double net = money("qvmaster", "m1", who, "m1net");
    run();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cents(money("qvmoney", "m2", who, localCol)), cents(k.local));
    EXPECT_EQ(cents(money("qvmoney", "m2", who, usdCol)), cents(k.usd));
    EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1net")), cents(net));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnionDuesRun, ::testing::ValuesIn(kDuesCases),
                         [](const ::testing::TestParamInfo<DuesCase>& p) { return std::string(p.param.name); });

} // namespace
