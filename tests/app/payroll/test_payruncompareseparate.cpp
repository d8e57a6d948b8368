// A separate allowance run through both pay runs: a company made by the take-on run paying both
// currencies, its employees made by their own routine with their salaries and an award under the
// run's allowance code (71, the run switch "1"), in US$ or in local currency; pay generation and
// the old pay generation each pay the run on their own copy of the company and the pay update
// closes it. The run pays the award alone, in the currency of its code, and both runs store the
// same money for it (their PAYE apart only where a case says why they tax the award apart).
#include "app/payruncompare.h"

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

// An employee of the case: number as stored, local and US$ salary, the award of the run and its
// currency ("Y" US$).
struct SarEmployee {
    const char* number;
    double local, usd;
    double award;
    const char* curr;
};

struct SarCase {
    const char* name;
    const char* type;       // the award code's type: "X" a bonus, "T" a taxable allowance
    const char* usdcode;    // the award code's currency on the allowance code table ("Y" US$)
    const char* sepbonus;   // the company's separate-bonus switch: "N" leaves the award untaxed in the run
    std::vector<SarEmployee> staff;
    // The company's "Stds Levy in Both Currencies" switch ("" as the take-on run leaves it, on), and
    // the standards levies of the first employee worked by hand: half a per cent of the award in
    // its own currency, or of the US$ award at the period's rate in the local levy when the switch
    // is off.
    const char* usdlevy = "";
    double stds = 0, usdstds = 0;
    // The manpower-development levies of the first employee worked by hand: one per cent of the
    // award, a bonus or not, each currency's in its own levy.
    double mandev = 0, usdmandev = 0;
    // The PAYE of the first employee worked by hand, local and US$.
    double paye = 0, usdpaye = 0;
    // The runs tax the award by different rules on purpose (why), nullptr: alike. The old run's
    // PAYE is then `oldpaye` and `oldusdpaye`, and only the figures that follow the PAYE may differ.
    const char* taxedApart = nullptr;
    double oldpaye = 0, oldusdpaye = 0;
    // The company's currency mode: "E" both currencies, "A" US$ only (his salary and the award in
    // the company's one currency, kept in its own columns).
    const char* mode = "E";
};

// The figures that follow the PAYE of each currency: the PAYE, the nets and deduction totals, the
// notes and coins or transfers the net is paid by and the year's PAYE lines.
bool sarFollowsThePaye(const qvtest::FigureKey& k)
{
    static const std::set<std::string> columns{"M3PAYE",     "M3NSTPAYE",     "M2NSTPAYE", "P2NSTPAYE", "M3NET",  "M3NSTNET",
                                               "M2NSTNET",   "M3TOTDEDNS",    "M3NSTTOTDEDNS", "T1PAYE", "T1NSTPAYE", "T1NET",
                                               "T1NSTNET",   "M3RTGSNET"};
    if (k.table == "QVCOIN" || k.table == "QVBTRANSFER")
        return true;
    if (k.table == "QVYTDLESS")
        return k.row.ends_with("/100") || k.row.ends_with("/111");
    return columns.count(k.column) > 0;
}

void PrintTo(const SarCase& k, std::ostream* os) { *os << k.name; }

// A run that pays no salary: pay generation keeps the month's salary paid on the month-to-date row
// (M3NETSAL and the US$ one) and no salary, the old run the salary (M3SALARY) and none paid.
std::vector<Pinned> sarSalaryPins(const SarCase& k)
{
    const char* why = "the salary of a run that pays none: each run's record of it";
    std::vector<Pinned> p;
    for (const SarEmployee& e : k.staff) {
        const std::string row = QString::fromLatin1(e.number).trimmed().toStdString();
        for (const char* stage : {"after the run", "after the pay update"}) {
            const auto cents = [](double v) { return (long long)std::llround(v * 100); };
            p.push_back({{stage, "QVMTD", row, "M3NETSAL"}, cents(e.local), 0, why});
            p.push_back({{stage, "QVMTD", row, "M3SALARY"}, 0, cents(e.local), why});
            p.push_back({{stage, "QVMTD", row, "M3NSTSAL"}, cents(e.usd), 0, why});
        }
    }
    return p;
}

class SarPayRunCompare : public qvtest::PayRunCompare<::testing::TestWithParam<SarCase>> {
protected:
    void makeCompany()
    {
        const SarCase& k = GetParam();
        takeOnCompany(QStringLiteral("M"), 2025);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(k.mode));
        if (HasFatalFailure())
            return;
        if (*k.usdlevy) {
            // The switch as the Currency Flags screen saves it.
            const QString stored = scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed();
            CurrencyTexts texts = currencyTextsFromContext();
            const bool on = QLatin1String(k.usdlevy) == QLatin1String("Y");
            texts[QStringLiteral("cmbusdstds")] = on ? QStringLiteral("Yes") : QStringLiteral("No");
            evaluateCurrency(texts);
            dialogs->setDefaultAnswer(Answer::Yes);
            ASSERT_EQ(saveCurrencyFlags(stored), CurrencySave::Written) << dialogs->texts().join('\n').toStdString();
            ASSERT_EQ(ctx().q1flag63, on ? QStringLiteral("Y") : QStringLiteral("N"));
        }
        // The award's code as the allowance code screen saves a new code: irregular, cleared after
        // the run, in the currency the case gives it.
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate, a1nstflag) "
                            "values ('ABC', 71, 'Performance Award', 'Award', ?, 'N', 'Y', 0, ?)"),
             {QString::fromLatin1(k.type), QString::fromLatin1(k.usdcode)});
        for (const SarEmployee& e : k.staff) {
            const QString n = QString::fromLatin1(e.number);
            createEmployee(n, ppt);
            setSalary(n, e.local, e.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            addEarning(n, 1, 71, e.award, 0, QString::fromLatin1(e.curr));
        }
        // The run switch of the period is set on the company record, as support sets it (no screen
        // of the program does): "1" pays allowance code 71 alone.
        exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = ? where c2comp = 'ABC'"), {QString::fromLatin1(k.sepbonus)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2f6value, 71);
    }
    double at(const qvtest::Figures& f, const char* table, const std::string& row, const char* column) const
    {
        const auto i = f.find(afterRun(table, row.c_str(), column));
        return i == f.end() ? 0.0 : i->second / 100.0;
    }
};

TEST_P(SarPayRunCompare, BothRunsPayTheSameAllowanceRun)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    // The manpower-development levies of the award beside the money of the run.
    moreTables = {{"QVMTD", {"M3MANDEV", "M3USDMANDEV"}}};
    payByBothRuns();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(byGeneration.empty());
    const SarCase& k = GetParam();
    const std::string found = k.taxedApart ? differences(sarSalaryPins(k), sarFollowsThePaye) : differences(sarSalaryPins(k));
    EXPECT_TRUE(found.empty()) << found;
    // The standards and manpower-development levies of the award, each currency's in its own, and
    // the PAYE of the award.
    const std::string first = QString::fromLatin1(GetParam().staff.front().number).trimmed().toStdString();
    for (const qvtest::Figures* f : {&byGeneration, &byOldRun}) {
        SCOPED_TRACE(f == &byGeneration ? "pay generation" : "the old run");
        EXPECT_DOUBLE_EQ(at(*f, "QVMTD", first, "M3STDS"), GetParam().stds);
        EXPECT_DOUBLE_EQ(at(*f, "QVMTD", first, "M3USDSTDS"), GetParam().usdstds);
        EXPECT_DOUBLE_EQ(at(*f, "QVMTD", first, "M3MANDEV"), GetParam().mandev);
        EXPECT_DOUBLE_EQ(at(*f, "QVMTD", first, "M3USDMANDEV"), GetParam().usdmandev);
        const bool old = f == &byOldRun && k.taxedApart;
        EXPECT_DOUBLE_EQ(at(*f, "QVMTD", first, "M3PAYE"), old ? k.oldpaye : k.paye);
        EXPECT_DOUBLE_EQ(at(*f, "QVMTD", first, "M3NSTPAYE"), old ? k.oldusdpaye : k.usdpaye);
    }
    // Each run pays the award once, in the currency of its code, and no salary. In a company paying
    // US$ only, the company's own figures hold his US$ pay beside the US$ ones.
    for (const SarEmployee& e : GetParam().staff) {
        const std::string row = QString::fromLatin1(e.number).trimmed().toStdString();
        const bool usd = QLatin1String(e.curr) == QLatin1String("Y");
        const bool whole = QLatin1String(k.mode) == QLatin1String("A");
        for (const qvtest::Figures* f : {&byGeneration, &byOldRun}) {
            SCOPED_TRACE(std::string(f == &byGeneration ? "pay generation" : "the old run") + ", employee " + row);
            EXPECT_DOUBLE_EQ(at(*f, "QVMTD", row, "M3NSTGR"), usd ? e.award : 0);
            EXPECT_DOUBLE_EQ(at(*f, "QVMTD", row, "M3GROSS"), usd && !whole ? 0 : e.award);
            EXPECT_DOUBLE_EQ(at(*f, "QVMTD", row, "M3NSTNET") + at(*f, "QVMTD", row, "M3NSTPAYE"), usd ? e.award : 0);
            EXPECT_DOUBLE_EQ(at(*f, "QVMTD", row, "M3NET") + at(*f, "QVMTD", row, "M3PAYE"), usd && !whole ? 0 : e.award);
        }
    }
}

const char* const kSarAwardApart =
    "pay generation takes every award of an allowance run as the period's bonus, the old run only the award of a bonus code";

const SarCase kSarCases[] = {
    // A US$ bonus of US$ 300.00 beside his local and US$ salaries: within the year's tax-free
    // bonus, paid in US$ alone. Its standards levy is US$ 1.50 of its own with the levy kept in both
    // currencies, else in the local levy at the period's rate of 25 (7,500.00 / 200). Its
    // manpower-development levy is US$ 3.00 in the US$ levy whatever the standards levy's switch.
    {"UsdBonus", "X", "Y", "Y", {{"    1", 16000, 640, 300, "Y"}}, "", 0, 1.50, 0, 3.00},
    {"UsdBonusUntaxed", "X", "Y", "N", {{"    1", 16000, 640, 300, "Y"}}, "", 0, 1.50, 0, 3.00},
    {"UsdBonusLevyInLocal", "X", "Y", "Y", {{"    1", 16000, 640, 300, "Y"}}, "N", 37.50, 0, 0, 3.00},
    // A US$ award that is no bonus, left untaxed: paid in US$ alone (the old run paid him nothing,
    // the award being in neither the run's local total nor its bonus).
    {"UsdAllowanceUntaxed", "T", "Y", "N", {{"    1", 16000, 640, 300, "Y"}}, "", 0, 1.50, 0, 3.00},
    // A local bonus of 5,000.00 to an employee paid his salary locally alone, taxed locally: within
    // the year's tax-free bonus of US$ 700.00 at the period's rate (17,500.00), so no PAYE; paid
    // locally, its standards levy 25.00 and its manpower-development levy 50.00, both in the local
    // levies.
    {"LocalBonus", "X", "N", "Y", {{"    2", 12000, 0, 5000, "N"}}, "", 25.00, 0, 50.00, 0},
    {"LocalBonusLevyInLocal", "X", "N", "Y", {{"    2", 12000, 0, 5000, "N"}}, "N", 25.00, 0, 50.00, 0},
    // A local bonus of 20,000.00 to him, taxed in local currency: the year's tax-free bonus is
    // US$ 700.00 at the period's rate of 25, 17,500.00 (not 700.00 taken as local currency), so
    // 2,500.00 is taxable, at the margin on top of his regular year of twelve pays of 12,000.00
    // (144,000.00, in the band taxed at 25 per cent): 625.00 and the levy 18.75, 643.75 deducted
    // locally; its standards levy 100.00 and its manpower-development levy 200.00.
    {"LocalBonusAboveTaxFree", "X", "N", "Y", {{"    2", 12000, 0, 20000, "N"}}, "", 100.00, 0, 200.00, 0, 643.75, 0},
    // A local bonus of 10,000.00 beside his US$ salary, taxed in US$: its US$ value at the period's
    // rate of 25 (US$ 400.00) is within the year's tax-free bonus of US$ 700.00, so no PAYE; paid
    // locally, a net of 10,000.00, its standards levy 50.00 and its manpower-development levy 100.00
    // in the local levies (the old run taxed the 10,000.00 as US$ at the margin, PAYE of 74,160.00
    // and a net of -64,160.00).
    {"LocalBonusBesideUsdSalary", "X", "N", "Y", {{"    1", 16000, 640, 10000, "N"}}, "", 50.00, 0, 100.00, 0},
    // His salaries are US$ 1,280.00 a month at the period's rate of 25 (16,000.00 / 25 + 640.00): a
    // year of US$ 15,360.00, his margin 30 %. An award taxed at the margin of that year is taxed at
    // 30 % and the levy of 3 % of the tax, in US$, and deducted with the award in its currency.
    // A local bonus of 25,000.00 (US$ 1,000.00): US$ 300.00 above the year's tax-free bonus of
    // US$ 700.00, PAYE US$ 92.70 deducted locally, 2,317.50.
    {"LocalBonusAboveTaxFreeBesideUsdSalary", "X", "N", "Y", {{"    1", 16000, 640, 25000, "N"}}, "", 125.00, 0, 250.00, 0, 2317.50, 0},
    // A taxable allowance (a performance award) paid in the run. Pay generation takes every award of
    // the run as the period's bonus, with the year's tax-free bonus off it: US$ 300.00 and a local
    // 5,000.00 (US$ 200.00) are within it, no PAYE. The old run takes only an award of a bonus code
    // as a bonus and taxes any other whole at the margin: US$ 92.70 (a US$ net of 207.30), and
    // US$ 61.80 deducted locally, 1,545.00.
    {"UsdAllowanceTaxed", "T", "Y", "Y", {{"    1", 16000, 640, 300, "Y"}}, "", 0, 1.50, 0, 3.00, 0, 0, kSarAwardApart, 0, 92.70},
    {"LocalAllowanceTaxed", "T", "N", "Y", {{"    1", 16000, 640, 5000, "N"}}, "", 25.00, 0, 50.00, 0, 0, 0, kSarAwardApart, 1545.00, 0},
    // A US$ bonus of US$ 300.00 to an employee paid wholly in US$ (US$ 1,000.00 a month) by a
    // company paying US$ only: his bonus of the period, within the year's tax-free bonus of US$
    // 700.00, so no PAYE; the run filed by the pay update. Its standards levy is US$ 1.50 and its
    // manpower-development levy US$ 3.00, each in his one currency's levy (not the award taken at
    // the period's rate of 25 into it, 37.50).
    {"UsdOnlyBonus", "X", "Y", "Y", {{"    1", 1000, 0, 300, "Y"}}, "", 1.50, 0, 3.00, 0, 0, 0, nullptr, 0, 0, "A"},
    // The same bonus beside a US$ salary alone in a company paying both currencies: the levies in
    // US$, or the standards levy in the local levy at the period's rate (7,500.00 / 200).
    {"UsdSalaryAloneBonus", "X", "Y", "Y", {{"    1", 0, 1000, 300, "Y"}}, "", 0, 1.50, 0, 3.00},
    {"UsdSalaryAloneBonusLevyInLocal", "X", "Y", "Y", {{"    1", 0, 1000, 300, "Y"}}, "N", 37.50, 0, 0, 3.00},
};

std::string sarName(const ::testing::TestParamInfo<SarCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, SarPayRunCompare, ::testing::ValuesIn(kSarCases), sarName);

} // namespace
