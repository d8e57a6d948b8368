// A basic salary worked back from a required net pay by each pay run, and the month then paid on
// it by that run and closed by the pay update: a company made by the take-on run, one employee made
// by his own routine and asked to take home a net pay, the statutory deductions and the pension
// funds worked out by the run. Pay generation finds the basic as the monetary details screen's
// "&Calculate Basic Salary" asks it (its one-employee run in basic-from-net mode); the old pay
// generation as its pay step works it with the basic-from-net switch on. Both must find the same
// basic, pay the net asked (to the cent in one currency; in both currencies the US$ net within the
// search's US$ tolerance of a cent and the local net within the local margin, which the search
// raises to 5) and store the same money.
#include "app/payruncompare.h"
#include "app/pensionsettings.h"
#include "company/currencyflags.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/grossup.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/oneemployeepay.h"
#include "payroll/paygen/paysteps.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::afterRun;
using qvtest::afterUpdate;
using qvtest::Pinned;

namespace {

const QString kEmp = QStringLiteral("    1");

struct GrossUpCase {
    const char* name;
    const char* mode;        // "N" local currency, "A" US$, "E" both currencies
    double net, usdnet;      // the net required: in one currency `net`; in both the local and the US$ part
    // The employee's percentage of the first and of the second pension fund, worked out by the run
    // (0: none); the company pays nothing to either.
    double firstFund, secondFund;
    std::vector<Pinned> pins = {};
    // The old run's basic less pay generation's, in cents (0: the same basic).
    long long basicApart = 0;
    // A statement run on the company before the employee is made (a setting no screen shows).
    const char* settings = "";
    // The old run's US$ basic less pay generation's, in cents.
    long long usdBasicApart = 0;
};

void PrintTo(const GrossUpCase& k, std::ostream* os) { *os << k.name; }

// The basic each run found, as it stored it on the master row.
struct FoundBasic {
    long long salary = 0, nstsal = 0, basicreqd = 0, usdbasicreqd = 0, zwlbasicreqd = 0;
};

class GrossUpCompare : public qvtest::PayRunCompare<::testing::TestWithParam<GrossUpCase>> {
protected:
    bool two() const { return std::string(GetParam().mode) == "E"; }

    void makeCompany()
    {
        const GrossUpCase& k = GetParam();
        takeOnCompany(QStringLiteral("M"), 2025);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(k.mode));
        if (HasFatalFailure())
            return;
        // Currency Flags: the net-pay calculator on, the required net not split by percentage (each
        // currency's own part is asked). The local margin stays as the take-on leaves it, 0 (the
        // screen takes whole amounts): one currency's search ends only on the net asked.
        {
            const QString stored = ctx().p7flag122;
            CurrencyTexts texts = currencyTextsFromContext();
            texts[QStringLiteral("cmbworkoutbasic")] = QStringLiteral("Yes");
            texts[QStringLiteral("cmbsplitnetreqd")] = QStringLiteral("No");
            evaluateCurrency(texts);
            ASSERT_EQ(ctx().q1zwlmargin, 0.0);
            dialogs->clear();
            dialogs->setDefaultAnswer(Answer::Yes);
            ASSERT_EQ(saveCurrencyFlags(stored), CurrencySave::Written) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        // No rounding of the net: the net paid is the net worked; the US$ tolerance of a search in
        // US$ alone (the US$ rounding amount) is 0 with it.
        roundingAmounts(0, 0);
        if (HasFatalFailure())
            return;
        if (k.firstFund > 0) {
            qvtest::saveSettings(*dialogs, [&](SystemSettings& s) {
                s.autopension = QStringLiteral("Y");
                s.pense = k.firstFund;
                s.pensc = 0;
                if (k.secondFund > 0) {
                    s.scalea = thousandths(k.secondFund);
                    s.scaleb = 0;
                    s.flag72 = QStringLiteral("Y");
                }
            });
            if (HasFatalFailure())
                return;
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        if (*k.settings) {
            exec(QString::fromLatin1(k.settings));
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        createEmployee(kEmp, ppt);
        QString more = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        if (k.firstFund > 0)
            more += QStringLiteral(", m1penfl = 'Y', m1autopen = 'Y'");
        setSalary(kEmp, k.net, two() ? k.usdnet : 0.0, more);
        // The net he must take home, as Monetary Details saves it with the net-pay calculator on:
        // one figure in one currency, a part in each currency in both.
        exec(QStringLiteral("update qvmaster set m1netreqd = ?, m1zwlnetreqd = ?, m1usdnetreqd = ? where m1comp = 'ABC' and m1number = ?"),
             {two() ? 0.0 : k.net, two() ? k.net : 0.0, two() ? k.usdnet : 0.0, kEmp});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Pay generation's basic from the net: the one-employee run in basic-from-net mode. The run's
    // settings load keeps the net-pay option off; the employee's first step puts the company's
    // saved option back for his pay, as the calculator's request needs it.
    void basicByGeneration()
    {
        installPaySteps();
        installPayStep(QStringLiteral("findpptindex"), [] {
            ctx().p7flag75 = QStringLiteral("Y");
            findpptindex();
        });
        dialogs->clear();
        ASSERT_EQ(runOneEmployeePay(kEmp, OneEmployeeRun::BasicFromNet), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(grossupresult().end, GrossUpResult::End::Tolerance) << dialogs->texts().join('\n').toStdString();
        installPaySteps();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The old run's basic from the net: its one-employee run with the basic-from-net switch on.
    void basicByTheOldRun()
    {
        installPaySteps();
        resetPayGen();
        oldpay::resetOldRun();
        oldpay::oldrun().fullrun = false;
        oldpay::oldrun().runempno = kEmp;
        oldpay::oldrun().basicfromnet = true;
        dialogs->clear();
        ASSERT_EQ(oldpay::startOldPayGeneration(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('\n').toStdString();
        oldpay::resetOldRun();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static FoundBasic found()
    {
        const auto m = [](const char* f) { return cents(money("QVMASTER", "M1", kEmp, f)); };
        FoundBasic b;
        b.salary = m("M1SALARY");
        b.nstsal = m("M1NSTSAL");
        b.basicreqd = m("M1BASICREQD");
        b.usdbasicreqd = m("M1USDBASICREQD");
        b.zwlbasicreqd = m("M1ZWLBASICREQD");
        return b;
    }

    // The net the run paid after the run, against the net asked: `what` names the run.
    void paysTheNetAsked(const qvtest::Figures& f, const char* what)
    {
        const GrossUpCase& k = GetParam();
        const auto at = [&](const char* column) {
            const auto i = f.find(afterRun("QVMTD", "1", column));
            return i == f.end() ? 0LL : i->second;
        };
        if (!two()) {
            const char* column = std::string(k.mode) == "A" ? "M3NSTNET" : "M3NET";
            EXPECT_EQ(at(column), cents(k.net)) << what << " pays " << at(column) / 100.0 << " of " << k.net;
            return;
        }
        // The search in both currencies ends with the US$ net within its US$ tolerance of a cent.
        EXPECT_LE(std::llabs(at("M3NSTNET") - cents(k.usdnet)), 1) << what << " pays US$ " << at("M3NSTNET") / 100.0 << " of " << k.usdnet;
        EXPECT_LE(std::llabs(at("M3NET") - cents(k.net)), 500) << what << " pays " << at("M3NET") / 100.0 << " of " << k.net;
    }
};

TEST_P(GrossUpCompare, BothRunsFindTheBasicThatPaysTheNetAsked)
{
    const GrossUpCase& k = GetParam();
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    keepCompany();
    ASSERT_FALSE(HasFatalFailure());

    basicByGeneration();
    ASSERT_FALSE(HasFatalFailure());
    const FoundBasic byGenerationBasic = found();
    payMonth(false, byGeneration);
    ASSERT_FALSE(HasFatalFailure());

    putBackCompany();
    ASSERT_FALSE(HasFatalFailure());
    basicByTheOldRun();
    ASSERT_FALSE(HasFatalFailure());
    const FoundBasic byOldBasic = found();
    payMonth(true, byOldRun);
    ASSERT_FALSE(HasFatalFailure());

    // The basic found, in each currency.
    EXPECT_EQ(byOldBasic.salary - byGenerationBasic.salary, k.basicApart);
    EXPECT_EQ(byOldBasic.nstsal - byGenerationBasic.nstsal, k.usdBasicApart);
    if (two()) {
        EXPECT_EQ(byGenerationBasic.usdbasicreqd, byGenerationBasic.nstsal);
        EXPECT_EQ(byGenerationBasic.zwlbasicreqd, byGenerationBasic.salary);
        EXPECT_EQ(byOldBasic.usdbasicreqd, byOldBasic.nstsal);
        EXPECT_EQ(byOldBasic.zwlbasicreqd, byOldBasic.salary);
    } else {
        EXPECT_EQ(byGenerationBasic.basicreqd, byGenerationBasic.salary);
        EXPECT_EQ(byOldBasic.basicreqd, byOldBasic.salary);
    }
    // A case with the funds worked out by the run pays into them.
    if (k.firstFund > 0) {
        const auto fund = [&](const char* column) {
            const auto i = byGeneration.find(afterRun("QVMTD", "1", column));
            return i == byGeneration.end() ? 0LL : i->second;
        };
        EXPECT_GT(fund("M3PENSIONE") + fund("M3PENUE"), 0);
        if (k.secondFund > 0)
            EXPECT_GT(fund("M3PENSION2E"), 0);
    }
    paysTheNetAsked(byGeneration, "pay generation");
    paysTheNetAsked(byOldRun, "the old run");
    const std::string apart = differences(k.pins);
    EXPECT_TRUE(apart.empty()) << apart;
}

std::vector<Pinned> grossUpLevyCentPins();

const GrossUpCase kGrossUpCases[] = {
    // Local currency, both funds (7.5 and 5 per cent), above and below the NSSA ceiling.
    {"LocalBothFunds", "N", 18000, 0, 7.5, 5},
    {"LocalBothFundsHigher", "N", 25000, 0, 7.5, 5},
    {"LocalBothFundsBelowNssaCeiling", "N", 9000, 0, 7.5, 5},
    // Local currency, the first fund alone.
    {"LocalFirstFund", "N", 20000, 0, 7.5, 0},
    // Local currency, no fund.
    {"LocalNoFund", "N", 20000, 0, 0, 0},
    // US$ alone, both funds.
    {"UsdBothFunds", "A", 1200, 0, 7.5, 5},
    // Local, both funds, on a basic whose month's PAYE a rounding of the year's PAYE with its levy
    // would put a cent higher.
    {"LocalBothFundsLevyCent", "N", 20000, 0, 7.5, 5, grossUpLevyCentPins()},
};

// The month's PAYE on a basic of 30,130.36, worked by hand: both runs levy the 3 % on the month's
// tax rounded to the cent (5,414.14 and 162.42, 5,576.56; the year's tax and levy divided over the
// pays left, 66,918.80 / 12, would be a cent more), so both searches end on the same basic, which
// pays the 20,000.00 asked.
const char* const kGrossUpLevyCent = "the month's tax rounded to the cent and 3 % of it levied on it, in both runs";

std::vector<Pinned> grossUpLevyCentPins()
{
    std::vector<Pinned> p;
    const char* why = kGrossUpLevyCent;
    for (const char* stage : {"after the run", "after the pay update"}) {
        for (const char* column : {"M3GROSS", "M3NETSAL", "M3SALARY"}) p.push_back({{stage, "QVMTD", "1", column}, 3013036, 3013036, why});
        p.push_back({{stage, "QVMTD", "1", "M3TOTDEDNS"}, 1013036, 1013036, why});
        p.push_back({{stage, "QVMTD", "1", "M3PAYE"}, 557656, 557656, why});
    }
    for (const char* column : {"T1GROSS", "T1NETSAL", "T1SALARY"}) p.push_back({afterUpdate("QVTRAN", "1/2025/1", column), 3013036, 3013036, why});
    p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1PAYE"), 557656, 557656, why});
    for (const char* column : {"Y7AMT", "Y7RTGSAMT"}) p.push_back({afterUpdate("QVYTDEARN", "1/2025/0", column), 3013036, 3013036, why});
    p.push_back({afterUpdate("QVYTDLESS", "1/2025/100", "Y8AMT"), 557656, 557656, why});
    for (const char* column : {"Y1AMT", "Y1RTGSAMT"}) p.push_back({afterUpdate("QVYTDALLOW", "1/2025/1/0", column), 3013036, 3013036, why});
    return p;
}

// A figure of the month paid on each run's basic: pay generation's and the old run's, in cents.
struct GrossUpFigure {
    const char *stage, *table, *row, *column;
    long long generation, old;
};

std::vector<Pinned> grossUpPins(std::initializer_list<GrossUpFigure> figures, const char* why)
{
    std::vector<Pinned> p;
    for (const GrossUpFigure& f : figures) p.push_back({{f.stage, f.table, f.row, f.column}, f.generation, f.old, why});
    return p;
}

// Both currencies, 8,000.00 and US$ 500.00 asked, both funds, the company's income ratio as the
// take-on leaves it ("Actual Gross"): each round shares the PAYE between the currencies on its own
// basics, each run by its own rule (pay generation on each currency's taxable income, the old run on
// each currency's gross), so the year's PAYE in US$ terms and the basic in US$ terms agree (US$
// 1,247.30) but the basics found share it differently: pay generation 14,605.79 and US$ 663.07
// (US$ PAYE 146.33, local 2,340.75), paying 7,998.47 and US$ 499.99; the old run 15,205.10 and
// US$ 639.10 (US$ 122.95, local 2,925.25), paying 7,998.02 and US$ 500.01.
const char* const kGrossUpShareRule =
    "each run shares the PAYE between the currencies by its own rule (pay generation on the taxable income of each, "
    "the old run on the gross of each): the basics found in each currency differ, the basic in US$ terms agrees";

std::vector<Pinned> grossUpShareRulePins()
{
    return grossUpPins({
    {"after the pay update", "QVCOIN", "1", "C4REM", 47, 2},
    {"after the pay update", "QVMONEY", "1", "M2NSSAC", 36875, 38400},
    {"after the pay update", "QVMONEY", "1", "M2NSSAE", 36875, 38400},
    {"after the pay update", "QVMONEY", "1", "M2NSSAUC", 1675, 1614},
    {"after the pay update", "QVMONEY", "1", "M2NSSAUE", 1675, 1614},
    {"after the pay update", "QVMONEY", "1", "M2NSTDEDNS", 1675, 1614},
    {"after the pay update", "QVMONEY", "1", "M2NSTGROSS", 66307, 63910},
    {"after the pay update", "QVMONEY", "1", "M2NSTNET", 49999, 50001},
    {"after the pay update", "QVMONEY", "1", "M2NSTPAYE", 14633, 12295},
    {"after the pay update", "QVMONEY", "1", "M2PENSIONE", 233869, 233870},
    {"after the pay update", "QVMTD", "1", "M3DEDNS", 426657, 428183},
    {"after the pay update", "QVMTD", "1", "M3GROSS", 1460579, 1520510},
    {"after the pay update", "QVMTD", "1", "M3NET", 799847, 799802},
    {"after the pay update", "QVMTD", "1", "M3NETSAL", 1460579, 1520510},
    {"after the pay update", "QVMTD", "1", "M3NSSAC", 36875, 38400},
    {"after the pay update", "QVMTD", "1", "M3NSSAE", 36875, 38400},
    {"after the pay update", "QVMTD", "1", "M3NSTDEDNS", 1675, 1614},
    {"after the pay update", "QVMTD", "1", "M3NSTGR", 66307, 63910},
    {"after the pay update", "QVMTD", "1", "M3NSTNET", 49999, 50001},
    {"after the pay update", "QVMTD", "1", "M3NSTPAYE", 14633, 12295},
    {"after the pay update", "QVMTD", "1", "M3NSTSAL", 66307, 63910},
    {"after the pay update", "QVMTD", "1", "M3NSTTOTDEDNS", 16308, 13909},
    {"after the pay update", "QVMTD", "1", "M3PAYE", 234075, 292525},
    {"after the pay update", "QVMTD", "1", "M3PENSIONE", 233869, 233870},
    {"after the pay update", "QVMTD", "1", "M3SALARY", 1460579, 1520510},
    {"after the pay update", "QVMTD", "1", "M3STDS", 7303, 7603},
    {"after the pay update", "QVMTD", "1", "M3TOTDEDNS", 660732, 720708},
    {"after the pay update", "QVMTD", "1", "M3USDNSSAC", 1675, 1614},
    {"after the pay update", "QVMTD", "1", "M3USDNSSAE", 1675, 1614},
    {"after the pay update", "QVMTD", "1", "M3USDSTDS", 332, 320},
    {"after the pay update", "QVPAYE", "1/2025/1", "P2NSTPAYE", 14633, 12295},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1DEDNS", 426657, 428183},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1GROSS", 1460579, 1520510},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NET", 799847, 799802},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NETSAL", 1460579, 1520510},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSSAC", 36875, 38400},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSSAE", 36875, 38400},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTDEDNS", 1675, 1614},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTGROSS", 66307, 63910},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTNET", 49999, 50001},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTPAYE", 14633, 12295},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTSALARY", 66307, 63910},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1PAYE", 234075, 292525},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1PENSIONE", 233869, 233870},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1SALARY", 1460579, 1520510},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1USDNSSAC", 1675, 1614},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1USDNSSAE", 1675, 1614},
    {"after the pay update", "QVYTDEARN", "1/2025/0", "Y7AMT", 1460579, 1520510},
    {"after the pay update", "QVYTDEARN", "1/2025/0", "Y7RTGSAMT", 1460579, 1520510},
    {"after the pay update", "QVYTDEARN", "1/2025/100", "Y7AMT", 66307, 63910},
    {"after the pay update", "QVYTDEARN", "1/2025/100", "Y7NSTAMT", 66307, 63910},
    {"after the pay update", "QVYTDLESS", "1/2025/100", "Y8AMT", 234075, 292525},
    {"after the pay update", "QVYTDLESS", "1/2025/111", "Y8AMT", 14633, 12295},
    {"after the pay update", "QVYTDLESS", "1/2025/111", "Y8NTSAMT", 14633, 12295},
    {"after the pay update", "QVYTDLESS", "1/2025/81", "Y8AMT", 1675, 1614},
    {"after the pay update", "QVYTDLESS", "1/2025/81", "Y8NTSAMT", 1675, 1614},
    {"after the pay update", "QVYTDLESS", "1/2025/81", "Y8QTY", 1675, 1614},
    {"after the pay update", "QVYTDLESS", "1/2025/90", "Y8AMT", 233869, 233870},
    {"after the pay update", "QVYTDLESS", "1/2025/91", "Y8AMT", 36875, 38400},
    {"after the pay update", "QVYTDLESS", "1/2025/91", "Y8QTY", 36875, 38400},
    {"after the run", "QVCOIN", "1", "C4REM", 47, 2},
    {"after the run", "QVMONEY", "1", "M2NSSAC", 36875, 38400},
    {"after the run", "QVMONEY", "1", "M2NSSAE", 36875, 38400},
    {"after the run", "QVMONEY", "1", "M2NSSAUC", 1675, 1614},
    {"after the run", "QVMONEY", "1", "M2NSSAUE", 1675, 1614},
    {"after the run", "QVMONEY", "1", "M2NSTDEDNS", 1675, 1614},
    {"after the run", "QVMONEY", "1", "M2NSTGROSS", 66307, 63910},
    {"after the run", "QVMONEY", "1", "M2NSTNET", 49999, 50001},
    {"after the run", "QVMONEY", "1", "M2NSTPAYE", 14633, 12295},
    {"after the run", "QVMONEY", "1", "M2PENSIONE", 233869, 233870},
    {"after the run", "QVMTD", "1", "M3DEDNS", 426657, 428183},
    {"after the run", "QVMTD", "1", "M3GROSS", 1460579, 1520510},
    {"after the run", "QVMTD", "1", "M3NET", 799847, 799802},
    {"after the run", "QVMTD", "1", "M3NETSAL", 1460579, 1520510},
    {"after the run", "QVMTD", "1", "M3NSSAC", 36875, 38400},
    {"after the run", "QVMTD", "1", "M3NSSAE", 36875, 38400},
    {"after the run", "QVMTD", "1", "M3NSTDEDNS", 1675, 1614},
    {"after the run", "QVMTD", "1", "M3NSTGR", 66307, 63910},
    {"after the run", "QVMTD", "1", "M3NSTNET", 49999, 50001},
    {"after the run", "QVMTD", "1", "M3NSTPAYE", 14633, 12295},
    {"after the run", "QVMTD", "1", "M3NSTSAL", 66307, 63910},
    {"after the run", "QVMTD", "1", "M3NSTTOTDEDNS", 16308, 13909},
    {"after the run", "QVMTD", "1", "M3PAYE", 234075, 292525},
    {"after the run", "QVMTD", "1", "M3PENSIONE", 233869, 233870},
    {"after the run", "QVMTD", "1", "M3SALARY", 1460579, 1520510},
    {"after the run", "QVMTD", "1", "M3STDS", 7303, 7603},
    {"after the run", "QVMTD", "1", "M3TOTDEDNS", 660732, 720708},
    {"after the run", "QVMTD", "1", "M3USDNSSAC", 1675, 1614},
    {"after the run", "QVMTD", "1", "M3USDNSSAE", 1675, 1614},
    {"after the run", "QVMTD", "1", "M3USDSTDS", 332, 320},
    {"after the run", "QVPAYE", "1/2025/1", "P2NSTPAYE", 14633, 12295},
    {"after the run", "QVMTD", "1", "M3RTGSNET", 799847, 799802},
    {"after the pay update", "QVMTD", "1", "M3RTGSNET", 799847, 799802},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/0", "Y1AMT", 1460579, 1520510},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/0", "Y1RTGSAMT", 1460579, 1520510},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/3", "Y1AMT", 66307, 63910},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/3", "Y1NSTAMT", 66307, 63910},
    }, kGrossUpShareRule);
}

// The same on the taxable income of each currency (the settings' income ratio "Taxable Income",
// set on the record: the settings screen keeps that box hidden): both runs share alike, and each
// search ends within its tolerances (US$ 0.01, the local margin of 5.00) on basics 0.13 and US$ 0.01
// apart: pay generation 14,605.79 and US$ 663.07, the old run 14,605.66 and US$ 663.06; both pay
// US$ 499.99, and 7,998.47 and 7,998.39.
const char* const kGrossUpTolerance =
    "each search ends within its tolerances (US$ 0.01 and the local margin) on basics 0.13 and US$ 0.01 apart";

std::vector<Pinned> grossUpTolerancePins()
{
    return grossUpPins({
    {"after the pay update", "QVCOIN", "1", "C4REM", 47, 39},
    {"after the pay update", "QVMONEY", "1", "M2GRATUITY", 155913, 155911},
    {"after the pay update", "QVMONEY", "1", "M2NSTGROSS", 66307, 66306},
    {"after the pay update", "QVMONEY", "1", "M2NSTPAYE", 14633, 14632},
    {"after the pay update", "QVMONEY", "1", "M2PENSIONE", 233869, 233866},
    {"after the pay update", "QVMTD", "1", "M3DEDNS", 426657, 426652},
    {"after the pay update", "QVMTD", "1", "M3GROSS", 1460579, 1460566},
    {"after the pay update", "QVMTD", "1", "M3NET", 799847, 799839},
    {"after the pay update", "QVMTD", "1", "M3NETSAL", 1460579, 1460566},
    {"after the pay update", "QVMTD", "1", "M3NSTGR", 66307, 66306},
    {"after the pay update", "QVMTD", "1", "M3NSTPAYE", 14633, 14632},
    {"after the pay update", "QVMTD", "1", "M3NSTSAL", 66307, 66306},
    {"after the pay update", "QVMTD", "1", "M3NSTTOTDEDNS", 16308, 16307},
    {"after the pay update", "QVMTD", "1", "M3PENSION2E", 155913, 155911},
    {"after the pay update", "QVMTD", "1", "M3PENSIONE", 233869, 233866},
    {"after the pay update", "QVMTD", "1", "M3SALARY", 1460579, 1460566},
    {"after the pay update", "QVMTD", "1", "M3TOTDEDNS", 660732, 660727},
    {"after the pay update", "QVPAYE", "1/2025/1", "P2NSTPAYE", 14633, 14632},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1DEDNS", 426657, 426652},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1GROSS", 1460579, 1460566},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NET", 799847, 799839},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NETSAL", 1460579, 1460566},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTGROSS", 66307, 66306},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTPAYE", 14633, 14632},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1NSTSALARY", 66307, 66306},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1PENSION2E", 155913, 155911},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1PENSIONE", 233869, 233866},
    {"after the pay update", "QVTRAN", "1/2025/1", "T1SALARY", 1460579, 1460566},
    {"after the pay update", "QVYTDEARN", "1/2025/0", "Y7AMT", 1460579, 1460566},
    {"after the pay update", "QVYTDEARN", "1/2025/0", "Y7RTGSAMT", 1460579, 1460566},
    {"after the pay update", "QVYTDEARN", "1/2025/100", "Y7AMT", 66307, 66306},
    {"after the pay update", "QVYTDEARN", "1/2025/100", "Y7NSTAMT", 66307, 66306},
    {"after the pay update", "QVYTDLESS", "1/2025/111", "Y8AMT", 14633, 14632},
    {"after the pay update", "QVYTDLESS", "1/2025/111", "Y8NTSAMT", 14633, 14632},
    {"after the pay update", "QVYTDLESS", "1/2025/88", "Y8AMT", 155913, 155911},
    {"after the pay update", "QVYTDLESS", "1/2025/90", "Y8AMT", 233869, 233866},
    {"after the run", "QVCOIN", "1", "C4REM", 47, 39},
    {"after the run", "QVMONEY", "1", "M2GRATUITY", 155913, 155911},
    {"after the run", "QVMONEY", "1", "M2NSTGROSS", 66307, 66306},
    {"after the run", "QVMONEY", "1", "M2NSTPAYE", 14633, 14632},
    {"after the run", "QVMONEY", "1", "M2PENSIONE", 233869, 233866},
    {"after the run", "QVMTD", "1", "M3DEDNS", 426657, 426652},
    {"after the run", "QVMTD", "1", "M3GROSS", 1460579, 1460566},
    {"after the run", "QVMTD", "1", "M3NET", 799847, 799839},
    {"after the run", "QVMTD", "1", "M3NETSAL", 1460579, 1460566},
    {"after the run", "QVMTD", "1", "M3NSTGR", 66307, 66306},
    {"after the run", "QVMTD", "1", "M3NSTPAYE", 14633, 14632},
    {"after the run", "QVMTD", "1", "M3NSTSAL", 66307, 66306},
    {"after the run", "QVMTD", "1", "M3NSTTOTDEDNS", 16308, 16307},
    {"after the run", "QVMTD", "1", "M3PENSION2E", 155913, 155911},
    {"after the run", "QVMTD", "1", "M3PENSIONE", 233869, 233866},
    {"after the run", "QVMTD", "1", "M3SALARY", 1460579, 1460566},
    {"after the run", "QVMTD", "1", "M3TOTDEDNS", 660732, 660727},
    {"after the run", "QVPAYE", "1/2025/1", "P2NSTPAYE", 14633, 14632},
    {"after the run", "QVMTD", "1", "M3RTGSNET", 799847, 799839},
    {"after the pay update", "QVMTD", "1", "M3RTGSNET", 799847, 799839},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/0", "Y1AMT", 1460579, 1460566},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/0", "Y1RTGSAMT", 1460579, 1460566},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/3", "Y1AMT", 66307, 66306},
    {"after the pay update", "QVYTDALLOW", "1/2025/1/3", "Y1NSTAMT", 66307, 66306},
    }, kGrossUpTolerance);
}

// Where the runs' own rules give different money on purpose; the basics a cent apart.
const GrossUpCase kGrossUpShared[] = {
    {"BothCurrenciesBothFunds", "E", 8000, 500, 7.5, 5, grossUpShareRulePins(), 59931, "", -2397},
    {"BothCurrenciesBothFundsTaxableRatio", "E", 8000, 500, 7.5, 5, grossUpTolerancePins(), -13, "update qvquest set q1flag66 = 'Y'", -1},
};

std::string grossUpName(const ::testing::TestParamInfo<GrossUpCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, GrossUpCompare, ::testing::ValuesIn(kGrossUpCases), grossUpName);
INSTANTIATE_TEST_SUITE_P(SharedApart, GrossUpCompare, ::testing::ValuesIn(kGrossUpShared), grossUpName);

} // namespace
