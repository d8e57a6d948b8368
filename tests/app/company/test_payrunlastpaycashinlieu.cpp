// The year's last month through both pay runs with two days of cash in lieu of leave: the eleven
// months before it paid by pay generation and closed by the pay update, the last one paid by each
// run on its own copy of the company. With no pays left the days are taxed with the year's income,
// which holds them once, and both runs deduct the same PAYE.
#include "app/payruncompare.h"
#include "company/currencyflags.h"

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::afterRun;
using qvtest::afterUpdate;

namespace {

struct LastPayCase {
    const char* name;
    const char* mode;        // the currency mode saved on Currency Flags
    double local, usd;       // his salaries
    const char* leaveRate;   // the leave rate's text on Currency Flags, "" as the take-on leaves it
    const char* lineCurrency;
    const char* column;      // the kept line's column holding the days as priced
    long long days;          // two days as priced (cents)
    long long expgross;      // the old run's expected income of the year (cents)
    // In both currencies the month's PAYE of each run in US$ and in local currency (cents): the
    // runs share the year's PAYE between the currencies by their own rules; 0: alike.
    long long usdG = 0, usdO = 0, localG = 0, localO = 0;
    // A percentage of the gross in US$ (mode "C"): the US$ share typed on Currency Flags; nullptr
    // for the other modes.
    const char* percent = nullptr;
};

const char* const kLastPayShare =
    "in the year's last pay the old run shares the year's PAYE by each currency's income of the year and takes "
    "off what each currency has deducted; pay generation shares what is left of the year's PAYE by the month's "
    "income of each currency, less its pension and NSSA";

const char* const kLastPayPercentShare =
    "paid a percentage of the gross in US$, in the year's last pay the old run shares the month's PAYE by each "
    "currency's income of the year; pay generation by the month's income of each currency, less its NSSA";

// The figures that follow each currency's PAYE: the PAYE, the nets and deduction totals, the
// rounding of the local net (in the earnings and the gross), its notes and coins and the year's
// PAYE lines.
bool followsThePaye(const qvtest::FigureKey& k)
{
    static const std::set<std::string> columns{"M3PAYE",     "M3NSTPAYE",     "M2NSTPAYE",  "P2NSTPAYE", "M3NET",     "M3NSTNET",
                                               "M2NSTNET",   "M3TOTDEDNS",    "M3NSTTOTDEDNS", "M3ROUNDALL", "M2ROUNDALL",
                                               "M3EARNINGS", "M3GROSS",       "T1PAYE",     "T1NSTPAYE", "T1NET",     "T1NSTNET",
                                               "T1ROUNDALL", "T1ALLOWS",      "T1GROSS",    "M3RTGSNET",
                                               // the levy on the gross, which holds the rounding
                                               "M3STDS"};
    if (k.table == "QVCOIN")
        return true;
    if (k.table == "QVYTDLESS")
        return k.row.ends_with("/100") || k.row.ends_with("/111");
    return columns.count(k.column) > 0;
}

void PrintTo(const LastPayCase& k, std::ostream* os) { *os << k.name; }

class LastPayCashInLieu : public qvtest::PayRunCompare<::testing::TestWithParam<LastPayCase>> {};

TEST_P(LastPayCashInLieu, BothRunsTaxTheDaysOnceWithTheYear)
{
    const LastPayCase& k = GetParam();
    takeOnCompany(QStringLiteral("M"), 2025);
    ASSERT_FALSE(HasFatalFailure());
    if (k.percent)
        percentOfGross(QString::fromLatin1(k.percent));
    else
        setCurrencyMode(QString::fromLatin1(k.mode));
    ASSERT_FALSE(HasFatalFailure());
    if (*k.leaveRate) {
        const QString stored = ctx().p7flag122;
        CurrencyTexts texts = currencyTextsFromContext();
        evaluateCurrency(texts);
        texts[QStringLiteral("cmbusdlrate")] = QString::fromLatin1(k.leaveRate);
        evaluateCurrency(texts);
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        ASSERT_EQ(saveCurrencyFlags(stored), CurrencySave::Written) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    const QString n = QStringLiteral("    1");
    createEmployee(n, ppt);
    setSalary(n, k.local, k.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (int month = 1; month < 12; ++month) {
        payAndClosePeriod();
        ASSERT_FALSE(HasFatalFailure());
        startNextPeriod();
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(ctx().c2period, 12);
    ASSERT_EQ(ctx().c2taxyear, 2025);
    // Two days typed at 1,000.00, paid at his leave rate.
    addEarning(n, 1, 8, 1000, 2, QString::fromLatin1(k.lineCurrency));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    payByBothRuns();
    ASSERT_FALSE(HasFatalFailure());
    if (k.usdG == 0) {
        const std::string found = differences({});
        EXPECT_TRUE(found.empty()) << found;
    } else {
        const char* why = k.percent ? kLastPayPercentShare : kLastPayShare;
        const std::vector<qvtest::Pinned> pins{{afterUpdate("QVMTD", "1", "M3NSTPAYE"), k.usdG, k.usdO, why},
                                               {afterUpdate("QVMTD", "1", "M3PAYE"), k.localG, k.localO, why}};
        // The year's allowance line of the net rounding (code 99 up, 101 down) follows the PAYE of
        // each currency as the rounding does.
        const auto follows = [&](const qvtest::FigureKey& f) {
            if (f.table == "QVYTDALLOW")
                for (const qvtest::Figures* figures : {&byGeneration, &byOldRun}) {
                    const auto code = figures->find({f.stage, f.table, f.row, "Y1ALLOW"});
                    if (code != figures->end() && (code->second == 9900 || code->second == 10100))
                        return true;
                }
            return followsThePaye(f);
        };
        const std::string found = differences(pins, follows);
        EXPECT_TRUE(found.empty()) << found;
        // The month's PAYE in US$ is the same: the year's PAYE less what the year deducted.
        const double rate = dm().ibquorin
                                .scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' "
                                                       "and c3year = 2025 and c3period = 12"))
                                .toDouble();
        ASSERT_GT(rate, 0);
        EXPECT_EQ(rate, 25);
        EXPECT_NEAR(k.usdG + k.localG / rate, k.usdO + k.localO / rate, 1.01) << "US$ cents";
    }
    for (const qvtest::Figures* f : {&byGeneration, &byOldRun}) {
        const auto i = f->find(afterRun("QVEARN", "1/1", k.column));
        EXPECT_EQ(i == f->end() ? 0 : i->second, k.days) << (f == &byGeneration ? "pay generation" : "the old run");
    }
    // The old run's year: his twelve months' salaries and the days once.
    const long long expgross = std::llround(
        dm().ibquorin.scalar(QStringLiteral("select p2expgross from qvpaye where p2comp = 'ABC' and p2taxyear = 2025 and p2period = 12"))
            .toDouble()
        * 100);
    EXPECT_EQ(expgross, k.expgross);
}

// By hand, over 22 days at 25 to the US$: local currency alone, 16,000.00 a month, the days
// 1,454.55 and the year 193,454.55; both currencies, 22,000.00 and US$ 1,280.00 (US$ 2,160.00 a
// month in all), the days worth US$ 196.36 at the local rate (4,909.09) and at the US$ rate, the
// year in US$ 12 x 2,160.00 + 196.36. The year's PAYE in both currencies is US$ 6,992.08 in both
// runs; 6,344.52 of it deducted in the eleven months, the month's US$ 647.56 is shared apart.
const LastPayCase kLastPayCases[] = {
    {"LocalOnly", "N", 16000, 0, "", "N", "E2AMT", 145455, 19345455},
    {"BothOwnRate", "E", 22000, 1280, "Just ZWG", "Y", "E2AMT", 490909, 2611636, 35133, 35235, 740575, 738025},
    {"BothUsdRate", "E", 22000, 1280, "Just US$", "Y", "E2NTSAMT", 19636, 2611636, 40602, 40479, 603850, 606925},
    // 40 per cent of the gross in US$, US$ 1,000.00 a month (US$ 213.34 of PAYE a month: 85.34 and
    // 3,200.00), the days worth US$ 90.91 (a day of 600.00 at 25 and of US$ 400.00 over 22 days):
    // all local at the local leave rate (2,272.73), 1,363.64 and US$ 36.36 split, US$ 90.91 at the
    // US$ rate. The year 12,090.91, less the NSSA of US$ 378.00, is taxed 2,508.23, with the levy
    // 2,583.50; the eleven months deducted 2,346.74, the month US$ 236.76 in all in both runs. The
    // old run shares it by each currency's income of the year with the days once, in US$ terms:
    // US$ 4,800.00 of salary and the days' US$ part beside 7,200.00 and their local part (0.3970,
    // 0.4000, 0.4045 in US$). Pay generation shares it by the month's income of each currency less
    // its NSSA (US$ 12.60 and 18.90): US$ 387.40, 423.76 and 478.31 of 1,059.41.
    {"PercentOfGrossOwnRate", "C", 1000, 0, "Just ZWG", "Y", "E2AMT", 227273, 1209091, 8658, 9399, 375450, 356925, "40"},
    {"PercentOfGrossSplitRate", "C", 1000, 0, "Split ZWG/US$", "Y", "E2AMT", 136364, 1209091, 9470, 9470, 355150, 355150, "40"},
    {"PercentOfGrossUsdRate", "C", 1000, 0, "Just US$", "Y", "E2NTSAMT", 9091, 1209091, 10689, 9577, 324675, 352475, "40"},
};

INSTANTIATE_TEST_SUITE_P(Modes, LastPayCashInLieu, ::testing::ValuesIn(kLastPayCases),
                         [](const ::testing::TestParamInfo<LastPayCase>& i) { return std::string(i.param.name); });

} // namespace
