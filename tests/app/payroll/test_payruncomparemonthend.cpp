// The same week or fortnight through both pay runs in a company whose pension is taken at the month
// end only (the settings' switch saved "Y"): a company made by the take-on run paid weekly or
// fortnightly, its funds worked out by the run, its employees made by their own routine; the pays
// before the one compared are paid by pay generation and closed by the pay update, each next one
// started through Start of Pay, the compared one marked the month end or not as the clerk marks
// it. Both runs then pay it, each on its own copy of the company, and the pay update closes it:
// the fund takes its pension (both funds) in the pay that ends the month and nothing in the
// others, a pension deduction line comes off every pay, and every figure of the pay, the history
// and the year to date is the same in both, but for the figures a case pins.
#include "app/payruncompare.h"
#include "app/pensionsettings.h"
#include "screens/periods/qvcodatesscr.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::afterRun;
using qvtest::afterUpdate;
using qvtest::Pinned;

namespace {

// A deduction line of the employee: its line number, code, amount and currency ("Y" US$).
struct QmeLine {
    int seq, code;
    double amt;
    const char* curr;
};

struct QmeCase {
    const char* name;
    const char* paid;    // "W" weekly, "F" fortnightly
    const char* mode;    // "N" local, "A" US$ only, "E" both currencies
    double local, usd;   // the salaries of employee "    1"
    // The pays paid and closed by pay generation before the one compared, and whether the
    // compared one is marked the month end.
    int before;
    bool monthEnd;
    // The employee's percentages of the first fund and of the second (0: none), and the
    // company's of each.
    double firstFund, secondFund, firstCompany = 0, secondCompany = 0;
    std::vector<QmeLine> deductions = {};
    // SQL run on the company after the employee is made, "" none.
    const char* codes = "";
    std::vector<Pinned> pins = {};
    // The runs share the pay's PAYE between the currencies by different rules on purpose (why),
    // nullptr: alike. The case then pins each currency's PAYE, and the PAYE in US$ terms is the
    // same in both runs.
    const char* shareApart = nullptr;
};

void PrintTo(const QmeCase& k, std::ostream* os) { *os << k.name; }

class QmePayRunCompare : public qvtest::PayRunCompare<::testing::TestWithParam<QmeCase>> {
protected:
    // The period the pay update moved the company to, started through the Start of Pay screen at
    // the cross rate 25 with its month-end box as the clerk sets it, its questions answered Yes.
    void startPeriod(bool monthEnd)
    {
        const int next = ctx().c2period;
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        {
            auto start = std::make_unique<Tqvcodates>();
            start->show();
            QApplication::processEvents();
            ASSERT_EQ(start->editperiod(), next) << dialogs->texts().join('\n').toStdString();
            start->edtcrossrateEnter();
            start->edtcrossrate->setText(QStringLiteral("25"));
            start->edtcrossrateExit();
            start->cmbmonthend->setCurrentText(monthEnd ? QStringLiteral("Yes") : QStringLiteral("No"));
            start->btnstartClick();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2period, next) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(ctx().c2monthend.trimmed() == QLatin1String("Y"), monthEnd) << ctx().c2monthend.toStdString();
    }

    void makeCompany()
    {
        const QmeCase& k = GetParam();
        takeOnCompany(QString::fromLatin1(k.paid), 2025);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(k.mode));
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [&](SystemSettings& s) {
            s.f2 = QStringLiteral("Y");
            s.autopension = QStringLiteral("Y");
            s.pense = k.firstFund;
            s.pensc = k.firstCompany;
            if (k.secondFund > 0) {
                s.scalea = thousandths(k.secondFund);
                s.scaleb = thousandths(k.secondCompany);
                s.flag72 = QStringLiteral("Y");
            }
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        const QString n = QStringLiteral("    1");
        createEmployee(n, ppt);
        setSalary(n, k.local, k.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1penfl = 'Y', m1autopen = 'Y'"));
        for (const QmeLine& l : k.deductions) addDeduction(n, l.seq, l.code, l.amt, QString::fromLatin1(l.curr));
        if (*k.codes)
            exec(QString::fromLatin1(k.codes));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (int i = 0; i < k.before; ++i) {
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            startPeriod(i + 1 == k.before && k.monthEnd);
            if (HasFatalFailure())
                return;
        }
        if (k.before == 0 && k.monthEnd)
            FAIL() << "the take-on's first period is no month end";
    }
    static long long figure(const qvtest::Figures& f, const qvtest::FigureKey& k)
    {
        const auto i = f.find(k);
        return i == f.end() ? 0 : i->second;
    }
};

// The figures that follow the PAYE of each currency: the PAYE itself, the nets and deduction
// totals, the rounding of the net (the rounding allowance in the earnings and the gross), the
// notes and coins it is paid in and the year's PAYE and rounding lines.
bool qmeFollowsThePayeShare(const qvtest::FigureKey& k)
{
    static const std::set<std::string> columns{
        "M3PAYE",     "M3NSTPAYE",     "M2NSTPAYE",   "P2NSTPAYE",     "M3NET",       "M3NSTNET",      "M2NSTNET",
        "M3TOTDEDNS", "M3NSTTOTDEDNS", "M3ROUNDALL",  "M3NSTROUNDALL", "M3UROUNDALL", "M2ROUNDALL",    "M2NSTROUNDALL",
        "M2UROUNDALL", "M3EARNINGS",   "M3GROSS",     "T1PAYE",        "T1NSTPAYE",   "T1NET",         "T1NSTNET",
        "T1ROUNDALL", "T1NSTROUNDALL", "T1UROUNDALL", "T1ALLOWS",      "T1GROSS",     "M3RTGSNET",     "M3NSTGR",
        "M2NSTGROSS", "T1NSTGROSS",    "M3STDS",      "M3USDSTDS"};
    if (k.table == "QVCOIN" || k.table == "QVBTRANSFER" || k.table == "QVYTDALLOW")
        return true;
    if (k.table == "QVYTDLESS")
        return k.row.ends_with("/100") || k.row.ends_with("/111");
    return columns.count(k.column) > 0;
}

TEST_P(QmePayRunCompare, BothRunsTakeThePensionAtTheMonthEnd)
{
    const QmeCase& k = GetParam();
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    payByBothRuns();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(byGeneration.empty());
    // The fund is worked out every pay (the money record holds it) and taken in the month-end pay
    // alone, in both runs: the pay's pension and the history's, of both funds.
    const std::string period = "1/2025/" + std::to_string(k.before + 1);
    ASSERT_GT(figure(byGeneration, afterRun("QVMONEY", "1", "M2PENSIONE")), 0);
    for (const qvtest::Figures* f : {&byGeneration, &byOldRun}) {
        const char* who = f == &byGeneration ? "pay generation" : "the old run";
        const long long taken = figure(*f, afterRun("QVMTD", "1", "M3PENSIONE")) + figure(*f, afterRun("QVMTD", "1", "M3PENUE"));
        const long long history = figure(*f, afterUpdate("QVTRAN", period.c_str(), "T1PENSIONE"))
                                  + figure(*f, afterUpdate("QVTRAN", period.c_str(), "T1PENUE"));
        const long long second = figure(*f, afterUpdate("QVTRAN", period.c_str(), "T1PENSION2E"))
                                 + figure(*f, afterRun("QVMTD", "1", "M3PENSION2E"));
        if (k.monthEnd) {
            EXPECT_GT(taken, 0) << who;
            EXPECT_GT(history, 0) << who;
            EXPECT_EQ(second > 0, k.secondFund > 0) << who;
        } else {
            EXPECT_EQ(taken, 0) << who;
            EXPECT_EQ(history, 0) << who;
            EXPECT_EQ(second, 0) << who;
        }
    }
    if (!k.shareApart) {
        const std::string found = differences(k.pins);
        EXPECT_TRUE(found.empty()) << found;
        return;
    }
    // Shared apart: only the figures that follow each currency's PAYE may differ beside the
    // pinned ones, and the pay's PAYE in US$ terms is the same in both runs.
    const std::string found = differences(k.pins, qmeFollowsThePayeShare);
    EXPECT_TRUE(found.empty()) << found;
    const auto usdTerms = [&](const qvtest::Figures& f) {
        return figure(f, afterUpdate("QVMTD", "1", "M3NSTPAYE")) * 25 + figure(f, afterUpdate("QVMTD", "1", "M3PAYE"));
    };
    EXPECT_NEAR(double(usdTerms(byGeneration)), double(usdTerms(byOldRun)), 25.0) << k.shareApart;
}

const char* const kQmeYearShare =
    "the old run shares the year's PAYE by each currency's income of the year, the pays so far with the pays "
    "left, less the credits of the pays left, at its share to four decimals, and deducts in each currency what "
    "its share leaves after that currency's PAYE so far; pay generation shares the period's PAYE by each "
    "currency's income of the pays left less their credits";

const char* const kQmeFourDecimals =
    "the old run shares the PAYE by the US$ part of the taxable income to four decimals (0.5062 of 0.506236); "
    "pay generation by the part itself";

// The month's PAYE of employee "    1" in US$ and in local currency, as pay generation and as the
// old run deduct it (cents).
std::vector<Pinned> qmeSharePins(long long usdG, long long usdO, long long localG, long long localO, const char* why = kQmeYearShare)
{
    return {{afterUpdate("QVMTD", "1", "M3NSTPAYE"), usdG, usdO, why}, {afterUpdate("QVMTD", "1", "M3PAYE"), localG, localO, why}};
}

const QmeCase kQmeCases[] = {
    // US$ only, weekly, 5 per cent of US$ 750.00 to the fund: the fourth week ends January; the
    // second does not.
    {"WeeklyUsdMonthEnd", "W", "A", 750, 0, 3, true, 5, 0},
    {"WeeklyUsdMidMonth", "W", "A", 750, 0, 1, false, 5, 0},
    // A second fund beside the first (3 per cent, the company 4 and 7 per cent), taken with the
    // first once a month. Worked by hand for the first week: 51 pays of US$ 750.00 less 51 x 31.50
    // of NSSA and 12 x (37.50 + 22.50) of the two funds is 35,923.50 taxable; on the weekly bands
    // made annual by the 51 pays, 40 per cent less 51 x 77.31 is 10,426.59, a week's share 204.44
    // with the levy 6.13, US$ 210.57 (counted every pay, the second fund would take 51 x 22.50
    // off the year).
    {"WeeklyUsdSecondFundFirstPay", "W", "A", 750, 0, 0, false, 5, 3, 7, 4, {}, "",
     {{afterUpdate("QVMTD", "1", "M3NSTPAYE"), 21057, 21057, "both funds of each month left off the year, the NSSA of each week"}}},
    {"WeeklyUsdSecondFundMonthEnd", "W", "A", 750, 0, 3, true, 5, 3, 7, 4},
    {"WeeklyUsdSecondFundMidMonth", "W", "A", 750, 0, 1, false, 5, 3, 7, 4},
    // Local currency only, fortnightly, both funds: the second fortnight ends January.
    {"FortnightlyLocalSecondFundMonthEnd", "F", "N", 30000, 0, 1, true, 5, 3, 7, 4},
    {"FortnightlyLocalSecondFundFirstPay", "F", "N", 30000, 0, 0, false, 5, 3, 7, 4},
    // A pension deduction line (code 90) beside the fund: deducted from every pay, it comes off
    // the year for every pay left, the fund once a month.
    {"WeeklyUsdPensionLineFirstPay", "W", "A", 750, 0, 0, false, 5, 0, 0, 0, {{1, 90, 20, "N"}}},
    {"WeeklyUsdPensionLineMidMonth", "W", "A", 750, 0, 1, false, 5, 0, 0, 0, {{1, 90, 20, "N"}}},
    {"FortnightlyLocalPensionLineFirstPay", "F", "N", 30000, 0, 0, false, 5, 0, 0, 0, {{1, 90, 500, "N"}}},
    // Both currencies, the PAYE shared on the taxable income of each currency (the settings'
    // switch as the record holds it): the fund on his whole pay, in local currency, off the local
    // income of the pays left once a month. In the first pay the runs share alike: for the
    // fortnight, of the 25 pays left, US$ 8,000.00 less 25 x 14.40 of US$ NSSA in US$ and 8,000.00
    // less 25 x 14.40 of NSSA and 12 x 32.00 of pension locally, 7,640.00 and 7,256.00.
    {"FortnightlyBothFirstPay", "F", "E", 8000, 320, 0, false, 5, 0, 0, 0, {}, "update qvquest set q1flag66 = 'Y'"},
};

// Both currencies: the pay's PAYE is the same in US$ terms (US$ 73.06 the week, 151.77 the second
// fortnight), shared by different rules. The first week: 8,160.00 less 51 x 7.20 in US$, 8,160.00
// less 51 x 7.20 and 12 x 16.00 locally, a share of 0.506236, US$ 36.99 (36.98 at 0.5062).
const QmeCase kQmeShared[] = {
    {"WeeklyBothFirstPay", "W", "E", 4000, 160, 0, false, 5, 0, 0, 0, {}, "update qvquest set q1flag66 = 'Y'",
     qmeSharePins(3699, 3698, 90175, 90200, kQmeFourDecimals), kQmeFourDecimals},
    {"FortnightlyBothMonthEnd", "F", "E", 8000, 320, 1, true, 5, 0, 0, 0, {}, "update qvquest set q1flag66 = 'Y'",
     qmeSharePins(7784, 7775, 184825, 185050), kQmeYearShare},
    {"WeeklyBothMidMonth", "W", "E", 4000, 160, 1, false, 5, 0, 0, 0, {}, "update qvquest set q1flag66 = 'Y'",
     qmeSharePins(3699, 3698, 90175, 90200), kQmeYearShare},
};

std::string qmeName(const ::testing::TestParamInfo<QmeCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, QmePayRunCompare, ::testing::ValuesIn(kQmeCases), qmeName);
INSTANTIATE_TEST_SUITE_P(SharedApart, QmePayRunCompare, ::testing::ValuesIn(kQmeShared), qmeName);

} // namespace
