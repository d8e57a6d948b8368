// The same month through both pay runs for an employee with a loan that bears interest: a company
// made by the take-on run in local currency or in both currencies, loan interest switched on
// through Company Flags (12 per cent a year, deduction code 4 for the interest), the employee made
// by his own routine with a loan of 2,400.00 saved as Loan Capture saves it, and, case by case,
// union dues worked out by the run and a medical expense typed on the Medical Expenses screen.
// Each run generates the month, in some cases a second time after the repayment was changed on
// Loan Capture, and the pay update closes it. Every figure of both runs is the same, the loan
// rows and the loan transactions included.
#include "app/monthlyloan.h"
#include "app/payruncompare.h"
#include "app/pensionsettings.h"
#include "company/companyflags.h"
#include "input/mexp.h"

#include <algorithm>
#include <cmath>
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

const QString kQclLoaner = QStringLiteral("    1");
constexpr double kQclLent = 2400;
constexpr int kQclInterestCode = 4;

struct QclCase {
    const char* name;
    const char* mode;   // "N" local currency, "E" both currencies
    double local, usd;  // his salaries
    double repay;       // the repayment of the month's first run
    // The repayment saved on Loan Capture before the same run generates the month again (0: the
    // month is generated once).
    double repayAgain;
    bool unionMember;   // union dues of 2 per cent worked out by the run
    // A medical expense of the month (0: none), in "ZWG" or "US$".
    double medexp;
    const char* medcurr;
    std::vector<Pinned> pins;
    // The runs share the year's PAYE between the currencies by different rules on purpose (why),
    // nullptr: they share it alike. The case then pins each currency's PAYE; the year's PAYE is
    // the same in both runs to the US$ cent, and only the figures that follow the share
    // (qclFollowsThePayeShare) may differ beside the pinned ones.
    const char* shareApart = nullptr;
};

// The figures that follow the PAYE of each currency: the PAYE itself, the nets and deduction
// totals, the rounding of the net (the rounding allowance in the earnings and the gross), the
// notes and coins it is paid in and the year's PAYE lines.
bool qclFollowsThePayeShare(const qvtest::FigureKey& k)
{
    static const std::set<std::string> columns{
        "M3PAYE",     "M3NSTPAYE",     "M2NSTPAYE",   "P2NSTPAYE",     "M3NET",       "M3NSTNET",      "M2NSTNET",
        "M3TOTDEDNS", "M3NSTTOTDEDNS", "M3ROUNDALL",  "M3NSTROUNDALL", "M3UROUNDALL", "M2ROUNDALL",    "M2NSTROUNDALL",
        "M2UROUNDALL", "M3EARNINGS",   "M3GROSS",     "T1PAYE",        "T1NSTPAYE",   "T1NET",         "T1NSTNET",
        "T1ROUNDALL", "T1NSTROUNDALL", "T1UROUNDALL", "T1ALLOWS",      "T1GROSS",     "M3RTGSNET"};
    if (k.table == "QVCOIN" || k.table == "QVBTRANSFER")
        return true;
    if (k.table == "QVYTDLESS")
        return k.row.ends_with("/100") || k.row.ends_with("/111");
    return columns.count(k.column) > 0;
}

void PrintTo(const QclCase& k, std::ostream* os) { *os << k.name; }

class QclLoanCompare : public qvtest::PayRunCompare<::testing::TestWithParam<QclCase>> {
protected:
    void makeCompany()
    {
        const QclCase& k = GetParam();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(k.mode));
        if (HasFatalFailure())
            return;
        // Loan interest as a clerk sets it on Company Flags: the switch, the rate typed, the
        // interest deduction code picked from the deduction list.
        readCompanyFlags();
        ctx().p7flag106 = QStringLiteral("Y");
        QString shown;
        ASSERT_TRUE(takeFlagEdit(QStringLiteral("edtloanint"), QStringLiteral("12"), shown));
        ctx().p7intdedncode = kQclInterestCode;
        ASSERT_EQ(saveCompanyFlags(true), FlagSave::Written) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        if (k.unionMember) {
            qvtest::saveSettings(*dialogs, [](SystemSettings& s) {
                s.f7 = QStringLiteral("Y");
                s.unionpcent = 2;
            });
            if (HasFatalFailure())
                return;
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        createEmployee(kQclLoaner, ppt);
        setSalary(kQclLoaner, k.local, k.usd,
                  QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1unionfl = '%1'").arg(QLatin1Char(k.unionMember ? 'Y' : 'N')));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_TRUE(qvtest::saveMonthlyLoan(kQclLoaner, kQclLent, k.repay)) << dialogs->texts().join('\n').toStdString();
        if (k.medexp > 0) {
            MedExpense e;
            e.number = kQclLoaner;
            e.year = ctx().c2taxyear;
            e.period = ctx().c2period;
            e.date = QStringLiteral("10/01/2025");
            e.refer = QStringLiteral("R1");
            e.amount = k.medexp;
            e.medaid = QStringLiteral("CIM");
            e.currency = QString::fromLatin1(k.medcurr);
            ASSERT_EQ(saveMedicalExpense(e), QString()) << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        if (k.repayAgain > 0)
            beforeRunAgain = [this, again = k.repayAgain] {
                ASSERT_TRUE(qvtest::saveMonthlyLoan(kQclLoaner, kQclLent, again)) << dialogs->texts().join('\n').toStdString();
                dm().ibquorin.commit();
                ASSERT_TRUE(a003startup());
            };
    }
    // The figure of a run, 0 when it holds none.
    static long long at(const qvtest::Figures& f, const qvtest::FigureKey& k)
    {
        const auto i = f.find(k);
        return i == f.end() ? 0 : i->second;
    }
};

// The amount of the loan's transactions of a type at a stage (the loan has transactions of the
// month's pay date only).
long long qclTrans(const qvtest::Figures& f, const char* stage, char type)
{
    long long sum = 0;
    for (const auto& [k, v] : f)
        if (k.stage == stage && k.table == "QVLNTRAN" && k.column == "L5AMT" && k.row.ends_with(std::string("/") + type))
            sum += v;
    return sum;
}

// The month's interest on what is left of the loan after a repayment, in cents: a twelfth of 12
// per cent, none on less than 1.00.
long long qclInterest(double repaid)
{
    const double left = kQclLent - std::min(repaid, kQclLent);
    return left >= 1 ? std::llround(left * 0.12 / 12 * 100) : 0;
}

TEST_P(QclLoanCompare, BothRunsPayTheSameMoney)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    payByBothRuns();
    ASSERT_FALSE(HasFatalFailure());
    const QclCase& k = GetParam();
    // By hand: the month's interest is a twelfth of 12 per cent of what is left after the
    // repayment, charged ("I") and repaid at once ("T"); the pay update files the repayment ("R").
    const double repaid = std::min(k.repayAgain > 0 ? k.repayAgain : k.repay, kQclLent);
    const char* const update = "after the pay update";
    EXPECT_EQ(qclTrans(byGeneration, update, 'I'), qclInterest(repaid));
    EXPECT_EQ(qclTrans(byGeneration, update, 'T'), -qclInterest(repaid));
    EXPECT_EQ(qclTrans(byGeneration, update, 'R'), std::llround(repaid * 100));
    EXPECT_EQ(at(byGeneration, afterUpdate("QVLOAN", "1/31", "L6BAL")), std::llround((kQclLent - repaid) * 100));
    if (k.repayAgain > 0)
        EXPECT_EQ(qclTrans(byGeneration, "after the first run", 'I'), qclInterest(k.repay));
    if (k.unionMember)
        EXPECT_GT(at(byGeneration, afterUpdate("QVMTD", "1", "M3UNION")) + at(byGeneration, afterUpdate("QVMTD", "1", "M3USDUNION")), 0);
    if (k.medexp > 0)
        EXPECT_EQ(at(byGeneration, afterRun("QVMTD", "1", "M3CMEDEXP")), std::llround(k.medexp * 100));
    if (!k.shareApart) {
        const std::string found = differences(k.pins);
        EXPECT_TRUE(found.empty()) << found;
        return;
    }
    // The year's allowance line of the net rounding (code 99 up, 101 down) follows the PAYE of each
    // currency as the rounding does.
    const auto follows = [&](const qvtest::FigureKey& f) {
        if (f.table == "QVYTDALLOW")
            for (const qvtest::Figures* figures : {&byGeneration, &byOldRun}) {
                const auto code = figures->find({f.stage, f.table, f.row, "Y1ALLOW"});
                if (code != figures->end() && (code->second == 9900 || code->second == 10100))
                    return true;
            }
        return qclFollowsThePayeShare(f);
    };
    const std::string found = differences(k.pins, follows);
    EXPECT_TRUE(found.empty()) << found;
    // Shared apart, his PAYE of the month in US$ terms is the same in both runs.
    const double rate = 25;
    ASSERT_EQ(std::llround(dm().ibquorin.scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and "
                                                               "c3period = 1"))
                               .toDouble() *
                           100),
              std::llround(rate * 100));
    const auto usdTerms = [&](const qvtest::Figures& f) {
        return at(f, afterUpdate("QVMTD", "1", "M3NSTPAYE")) / 100.0 + at(f, afterUpdate("QVMTD", "1", "M3PAYE")) / 100.0 / rate;
    };
    EXPECT_NEAR(usdTerms(byGeneration), usdTerms(byOldRun), 0.0101) << k.shareApart;
}

const QclCase kQclCases[] = {
    // Local currency: a repayment of 100.00 (interest 23.00).
    {"LocalLoan", "N", 16000, 0, 100, 0, false, 0, "", {}},
    // The repayment changed to 300.00 and the month generated again (interest 21.00).
    {"LocalLoanRunAgain", "N", 16000, 0, 100, 300, false, 0, "", {}},
    // The whole loan repaid on the second run: no interest, and no interest row left behind.
    {"LocalLoanRunAgainNoInterest", "N", 16000, 0, 100, 2400, false, 0, "", {}},
    // Both currencies, the loan off his local pay.
    {"BothLoan", "E", 16000, 640, 100, 0, false, 0, "", {}},
    {"BothLoanRunAgain", "E", 16000, 640, 100, 300, false, 0, "", {}},
    {"BothLoanRunAgainNoInterest", "E", 16000, 640, 100, 2400, false, 0, "", {}},
    // Both currencies, his pay all in US$: the loan and its interest off his US$ pay at the cross
    // rate.
    {"UsdPayLoan", "E", 0, 1000, 100, 0, false, 0, "", {}},
    {"UsdPayLoanRunAgain", "E", 0, 1000, 100, 300, false, 0, "", {}},
    {"UsdPayLoanRunAgainNoInterest", "E", 0, 1000, 100, 2400, false, 0, "", {}},
    // Union dues beside the loan: 2 per cent of 16,000.00.
    {"LocalUnion", "N", 16000, 0, 100, 300, true, 0, "", {}},
    // A medical expense of the month beside the loan: half of 1,000.00 with its levy (515.00) off
    // the month's PAYE.
    {"LocalMedicalExpense", "N", 16000, 0, 100, 300, false, 1000, "ZWG", {}},
};

const char* const kQclGrossRatio =
    "the old run shares the PAYE by each currency's actual gross, as the company's income ratio (\"Actual Gross\") "
    "has it; pay generation shares it by each currency's taxable income, less its deductions, whatever the ratio says";

const char* const kQclUsdExpenseCredit =
    "the old run takes the credit of a US$ medical expense off the US$ PAYE alone; pay generation takes it off the "
    "year's PAYE before the PAYE is shared between the currencies, as it takes the medical-aid credit";

// His PAYE of the month in US$ and in local currency, as pay generation and as the old run deduct
// it (cents), pinned for the reason given.
std::vector<Pinned> qclSharePins(long long usdG, long long usdO, long long localG, long long localO, const char* why)
{
    return {{afterUpdate("QVMTD", "1", "M3NSTPAYE"), usdG, usdO, why}, {afterUpdate("QVMTD", "1", "M3PAYE"), localG, localO, why}};
}

// Both currencies: the runs share the year's PAYE by different rules, each as its own rule says;
// the year's PAYE agrees.
const QclCase kQclShared[] = {
    // Union dues of 640.00 a month (2 per cent of both salaries, the US$ one at 25), deductible
    // at 25 in US$ terms: US$ 290.33 of PAYE in all in both, against US$ 298.24 without them.
    {"BothUnion", "E", 16000, 640, 100, 300, true, 0, "", qclSharePins(14820, 14516, 355325, 362925, kQclGrossRatio), kQclGrossRatio},
    // A US$ medical expense of 50.00: a credit of US$ 25.75 with its levy, US$ 272.49 of PAYE in
    // all in both runs.
    {"BothUsdMedicalExpense", "E", 16000, 640, 100, 300, false, 50, "US$",
     qclSharePins(13624, 12337, 340625, 372800, kQclUsdExpenseCredit), kQclUsdExpenseCredit},
};

std::string qclName(const ::testing::TestParamInfo<QclCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, QclLoanCompare, ::testing::ValuesIn(kQclCases), qclName);
INSTANTIATE_TEST_SUITE_P(SharedApart, QclLoanCompare, ::testing::ValuesIn(kQclShared), qclName);

} // namespace
