// The salary worked from a US$ base through both pay runs: a company made by the take-on run with
// "Use US$ Guide for ZWG Salary" saved on Currency Flags (paying local currency only, or both
// currencies without an additional US$ salary), or paying "Split US$ Salary", an employee made by
// his own routine whose US$ base is typed on Monetary Details; pay generation and the old pay
// generation each pay the month on their own copy of the company and the pay update closes it.
// With the guide his local salary is the base at the market rate of the run; split, the base is
// his pay in US$, shared by his pay point's US$ percentage. Both runs pay and tax it alike.
#include "app/payruncompare.h"
#include "screens/codes/qvpptscr.h"
#include "screens/employees/qvwagescr.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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
    const char* share = nullptr;   // the US$ percentage typed for his pay point on Pay Point Maintenance
    double paye = 0;               // the month's local PAYE worked by hand, pinned when not 0
    // The runs share the month's PAYE between the currencies by their own rules (why), nullptr:
    // alike. The case then pins the old run's PAYE of each currency apart (oldusdpaye, oldpaye);
    // only the figures that follow the PAYE (ugFollowsThePaye) may differ beside them, and the
    // month's PAYE in US$ terms is the same in both runs to the cent.
    const char* shareApart = nullptr;
    double oldusdpaye = 0, oldpaye = 0;
};

// The figures that follow the PAYE of each currency: the PAYE itself, the nets and deduction
// totals, the rounding of the net (the rounding allowance in the earnings and the gross, and its
// line of the year, code 99 up or 101 down), the notes and coins it is paid by and the year's PAYE
// lines.
bool ugFollowsThePaye(const qvtest::FigureKey& k, const qvtest::Figures& generated, const qvtest::Figures& old)
{
    static const std::set<std::string> columns{
        "M3PAYE",     "M3NSTPAYE",     "M2NSTPAYE",  "P2NSTPAYE",     "M3NET",       "M3NSTNET",   "M2NSTNET",
        "M3TOTDEDNS", "M3NSTTOTDEDNS", "M3ROUNDALL", "M3NSTROUNDALL", "M3UROUNDALL", "M2ROUNDALL", "M2NSTROUNDALL",
        "M2UROUNDALL", "M3EARNINGS",   "M3GROSS",    "T1PAYE",        "T1NSTPAYE",   "T1NET",      "T1NSTNET",
        "T1ROUNDALL", "T1NSTROUNDALL", "T1UROUNDALL", "T1ALLOWS",     "T1GROSS",     "M3RTGSNET"};
    if (k.table == "QVCOIN" || k.table == "QVBTRANSFER")
        return true;
    if (k.table == "QVYTDLESS")
        return k.row.ends_with("/100") || k.row.ends_with("/111");
    if (k.table == "QVYTDALLOW") {
        for (const qvtest::Figures* f : {&generated, &old}) {
            const auto code = f->find({k.stage, k.table, k.row, "Y1ALLOW"});
            if (code != f->end() && (code->second == 9900 || code->second == 10100))
                return true;
        }
        return false;
    }
    return columns.count(k.column) > 0;
}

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
    // His pay point's US$ percentage typed on Pay Point Maintenance and saved.
    void payPointShareTyped()
    {
        const UgCase& k = GetParam();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        auto s = std::make_unique<Tqvppt>();
        s->show();
        QApplication::processEvents();
        ASSERT_EQ(s->shownKey().trimmed(), ppt.trimmed());   // the take-on's pay point, the first listed
        QLineEdit* box = s->findChild<QLineEdit*>(QStringLiteral("edtpcent"));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isHidden());
        qvtest::focusIn(box);
        box->setText(QString::fromLatin1(k.share));
        qvtest::focusOut(box);
        QPushButton* save = s->findChild<QPushButton*>(QStringLiteral("btnupdate"));
        ASSERT_NE(save, nullptr);
        save->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        s->close();
        dm().ibquorin.commit();
        ASSERT_EQ(cents(num(QStringLiteral("select p1pcentsalary from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt})),
                  cents(QString::fromLatin1(k.share).toDouble()));
        ASSERT_TRUE(a003startup());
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
        if (GetParam().share) {
            payPointShareTyped();
            if (HasFatalFailure())
                return;
        }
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
        // Split, the US$ part of the base is saved with it; with the guide he has no US$ salary.
        ASSERT_EQ(cents(num(QStringLiteral("select m1nstsal from qvmaster where m1comp = 'ABC' and m1number = ?"), {number})),
                  cents(GetParam().split ? GetParam().usdpaid : 0));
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
    const UgCase& k = GetParam();
    const char* taxed = k.shareApart ? k.shareApart : "his whole pay taxed in US$ terms, less its NSSA, shared as he is paid";
    if (k.usdpaye != 0) {
        const long long paye = cents(k.usdpaye);
        pins.push_back({afterUpdate("QVMTD", "1", "M3NSTPAYE"), paye, k.shareApart ? cents(k.oldusdpaye) : paye, taxed});
    }
    if (k.paye != 0) {
        const long long paye = cents(k.paye);
        pins.push_back({afterUpdate("QVMTD", "1", "M3PAYE"), paye, k.shareApart ? cents(k.oldpaye) : paye, taxed});
    }
    if (!k.shareApart) {
        const std::string found = differences(pins);
        EXPECT_TRUE(found.empty()) << found;
        return;
    }
    const std::string found =
        differences(pins, [&](const qvtest::FigureKey& f) { return ugFollowsThePaye(f, byGeneration, byOldRun); });
    EXPECT_TRUE(found.empty()) << found;
    // Shared apart, his PAYE of the month in US$ terms is the same in both runs.
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 1"));
    ASSERT_EQ(cents(rate), 2500);
    const auto usdTerms = [&](const qvtest::Figures& f) {
        const auto at = [&](const char* column) {
            const auto i = f.find(afterUpdate("QVMTD", "1", column));
            return i == f.end() ? 0LL : i->second;
        };
        return at("M3NSTPAYE") + std::llround(at("M3PAYE") / rate);
    };
    EXPECT_EQ(usdTerms(byGeneration), usdTerms(byOldRun)) << k.shareApart;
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

// Split, with his pay point's US$ percentage typed on Pay Point Maintenance: that share of the base
// is paid in US$ and the rest in local currency at the cross rate of the month (25), both runs
// alike, and Monetary Details saves the same split when the base is typed.
// His pay in US$ terms is the base whatever the share: less NSSA 31.50, taxed at 25 per cent less
// 35.00, with the AIDS levy US$ 213.34 a month, shared between the currencies as he is paid.
const char* const kUgYearShared =
    "the old run shares the year's PAYE by the US$ share (2,560.06 x 0.4 = 1,024.02 in US$) and takes a "
    "twelfth of each part, 85.335 down to 85.33, the local part what that leaves of the month's 213.34; "
    "pay generation, averaging, shares the month's PAYE itself (213.34 x 0.4 = 85.336, 85.34)";

const UgCase kUgPptCases[] = {
    // US$ 1,000.00 at 40 per cent: US$ 400.00, and 600.00 x 25 = 15,000.00 local. PAYE US$ 85.34
    // and 128.00 x 25 = 3,200.00 by pay generation, US$ 85.33 and 128.01 x 25 = 3,200.25 by the
    // old run: 213.34 in US$ terms by both.
    {"SplitPayPointForty", "E", true, "1000", 30, 30, 15000, 15000, 400, 85.34, "40", 3200, kUgYearShared, 85.33, 3200.25},
    // US$ 1,000.00 at 37.5 per cent: US$ 375.00, and 625.00 x 25 = 15,625.00 local. PAYE US$
    // 80.00 (213.34 x 0.375 = 80.0025; the old run's year 960.02 over twelve, 80.0017) and
    // 133.34 x 25 = 3,333.50 by both.
    {"SplitPayPointThirtySevenAndAHalf", "E", true, "1000", 30, 30, 15625, 15625, 375, 80, "37.5", 3333.50},
    // 100 typed is the whole base in US$, as no share at all.
    {"SplitPayPointWhole", "E", true, "1000", 30, 30, 0, 0, 1000, 213.34, "100"},
};

std::string ugName(const ::testing::TestParamInfo<UgCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, UgPayRunCompare, ::testing::ValuesIn(kUgCases), ugName);
INSTANTIATE_TEST_SUITE_P(PayPointShare, UgPayRunCompare, ::testing::ValuesIn(kUgPptCases), ugName);

} // namespace
