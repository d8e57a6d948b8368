// Who pays which pension fund, in which currency, as pay generation stores it: a company made by
// the take-on run working pension out automatically (first fund 5 % / 7 %, second fund 3 % / 4 %,
// set on System Settings), paying both currencies or its US$ part as a percentage of the gross,
// the first fund's deduction code kept in local currency, in US$ or in both; three employees made
// through their routine, their fund choices saved as Financial Details saves them (the first fund
// only, the second only, both), the period paid by pay generation. Each member pays his own fund,
// and the first fund is paid once on the whole pay: in local currency, in US$ or each part of the
// pay in its own currency, as the code says.
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "support/payruncompany.h"
#include "pensionsettings.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PnfMember {
    const char* number;
    bool first, second;
};
const PnfMember kPnfMembers[] = {
    {"    1", true, false},
    {"    2", false, true},
    {"    3", true, true},
};

// A company's currency mode, the US$ flag of the first fund's code 90 and whether the first fund's
// employee percentage is each employee's own (System Settings' switch "N") or the company's.
struct PnfCase {
    const char* mode;
    const char* flag90;
    const char* flag72;
};
const PnfCase kPnfCases[] = {
    {"E", "N", "Y"}, {"E", "B", "Y"}, {"E", "Y", "Y"}, {"E", "B", "N"},
    {"C", "N", "Y"}, {"C", "B", "Y"}, {"C", "Y", "Y"}, {"C", "B", "N"},
};

constexpr double kPnfRate = 25;          // the period's cross rate
constexpr double kPnfLocal = 20000;      // both currencies: the local salary beside ...
constexpr double kPnfUsd = 800;          // ... the US$ one; as a percentage of the gross: the salary in US$
constexpr double kPnfUsdPercent = 40;    // the US$ part of the gross

class PnfFunds : public qvtest::PayRunCompany<::testing::TestWithParam<PnfCase>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam().mode); }
    QString flag90() const { return QString::fromLatin1(GetParam().flag90); }
    bool percentOfGross() const { return mode() == QLatin1String("C"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [this](SystemSettings& s) {
            qvtest::bothPensionFunds(s);
            s.flag72 = QString::fromLatin1(GetParam().flag72);
        });
        if (HasFatalFailure())
            return;
        // The US$ percentage as the Currency Flags screen saves it, and code 90's currency as the
        // Deduction Codes screen saves it.
        if (percentOfGross())
            exec(QStringLiteral("update qvparam set p7nstamt = ? where p7comp = 'ABC'"), {kPnfUsdPercent});
        exec(QStringLiteral("update qvdedn set d1nstflag = ? where d1comp = 'ABC' and d1dedn = 90"), {flag90()});
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvdedn where d1comp = 'ABC' and d1dedn = 90 and d1nstflag = ?"), {flag90()}), 1);
        for (const PnfMember& k : kPnfMembers) {
            const QString number = QString::fromLatin1(k.number);
            createEmployee(number, ppt);
            setSalary(number, percentOfGross() ? kPnfUsd : kPnfLocal, percentOfGross() ? 0 : kPnfUsd,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const PnfMember& k : kPnfMembers) {
            const QString number = QString::fromLatin1(k.number);
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.penfl = QStringLiteral("Y");
            r.autopen = autopenCode(true, k.first, k.second);
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        ASSERT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                            {ctx().c2taxyear, ctx().c2period})),
                  cents(kPnfRate));
        generatePeriod();
    }

    // The amounts of the employee's payslip lines of deduction `code` in the generated period.
    double slipLine(const QString& number, int code)
    {
        QStringList sum;
        for (int i = 1; i <= 20; ++i)
            sum << QStringLiteral("case when p4ded%1 = ? then p4amt%1 else 0 end").arg(i);
        QVariantList binds;
        for (int i = 1; i <= 20; ++i)
            binds << code;
        binds << number;
        return num(QStringLiteral("select %1 from qvpaydedn where p4comp = 'ABC' and p4number = ?").arg(sum.join(QStringLiteral(" + "))), binds);
    }
    double mtd(const QString& number, const char* name) { return money("qvmtd", "m3", number, name); }
};

// A member of one fund pays, and is charged by the company, nothing to the other: no first-fund
// contribution in either currency for a member of the second fund only, on his month-to-date
// record, his money record or his payslip, and no second-fund contribution for a member of the
// first only; a member of a fund pays it.
TEST_P(PnfFunds, EachMemberPaysOnlyTheFundsHeBelongsTo)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const PnfMember& k : kPnfMembers) {
        const QString n = QString::fromLatin1(k.number);
        SCOPED_TRACE(k.number);
        const long long first = cents(mtd(n, "m3pensione")) + cents(mtd(n, "m3pensionc")) + cents(mtd(n, "m3penue")) + cents(mtd(n, "m3penuc"));
        const long long second = cents(mtd(n, "m3pension2e")) + cents(mtd(n, "m3pension2c"));
        if (k.first) {
            EXPECT_GT(first, 0) << "a member of the first fund paid nothing to it";
        } else {
            EXPECT_EQ(first, 0) << "pensione " << mtd(n, "m3pensione") << " pensionc " << mtd(n, "m3pensionc") << " penue "
                                << mtd(n, "m3penue") << " penuc " << mtd(n, "m3penuc");
            EXPECT_EQ(cents(money("qvmoney", "m2", n, "m2penue")) + cents(money("qvmoney", "m2", n, "m2penuc")) +
                          cents(money("qvmoney", "m2", n, "m2pensione")) + cents(money("qvmoney", "m2", n, "m2pensionc")),
                      0);
            EXPECT_EQ(cents(slipLine(n, 84)), 0) << "a US$ pension line on the payslip";
            EXPECT_EQ(cents(slipLine(n, 90)), 0) << "a pension line on the payslip";
        }
        if (!k.second)
            EXPECT_EQ(second, 0);
        else
            EXPECT_GT(second, 0) << "a member of the second fund paid nothing to it";
    }
}

// The first fund is paid once, on the whole pay: a member's contributions, his and the company's,
// with the local ones at the cross rate, are 5 % and 7 % of his whole pay in US$ terms (both
// salaries, or the salary of which the US$ part is a percentage), in local currency alone with
// code 90 in local currency, in US$ alone with code 90 in US$, and with code 90 in both each part
// of the pay in its own currency.
class PnfOnce : public PnfFunds {};

TEST_P(PnfOnce, FirstFundPaidOnceOnTheWholePayInTheCodesCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    const bool c = percentOfGross();
    // The whole pay and its parts, in US$.
    const double whole = c ? kPnfUsd : kPnfLocal / kPnfRate + kPnfUsd;
    const double usdPart = c ? kPnfUsd * kPnfUsdPercent / 100 : kPnfUsd;
    const double localPart = whole - usdPart;
    const QString f = flag90();
    for (const PnfMember& k : kPnfMembers) {
        if (!k.first)
            continue;
        const QString n = QString::fromLatin1(k.number);
        SCOPED_TRACE(k.number);
        const double pe = mtd(n, "m3pensione"), pc = mtd(n, "m3pensionc"), ue = mtd(n, "m3penue"), uc = mtd(n, "m3penuc");
        // In US$ terms, once over the whole pay.
        EXPECT_EQ(cents(pe / kPnfRate + ue), cents(whole * 0.05)) << "local " << pe << " US$ " << ue;
        EXPECT_EQ(cents(pc / kPnfRate + uc), cents(whole * 0.07)) << "local " << pc << " US$ " << uc;
        // In the currency of the code.
        const double local = f == QLatin1String("N") ? whole : f == QLatin1String("Y") ? 0 : localPart;
        EXPECT_EQ(cents(pe), cents(local * kPnfRate * 0.05));
        EXPECT_EQ(cents(ue), cents((whole - local) * 0.05));
        EXPECT_EQ(cents(pc), cents(local * kPnfRate * 0.07));
        EXPECT_EQ(cents(uc), cents((whole - local) * 0.07));
        // The payslip's lines are the stored contributions.
        EXPECT_EQ(cents(slipLine(n, 90)), cents(pe));
        EXPECT_EQ(cents(slipLine(n, 84)), cents(ue));
    }
}

const PnfCase kPnfOnceCases[] = {
    {"E", "N", "Y"}, {"E", "B", "Y"}, {"E", "Y", "Y"}, {"E", "B", "N"},
    {"C", "N", "Y"}, {"C", "B", "Y"}, {"C", "Y", "Y"}, {"C", "B", "N"},
};

// A member of the first fund in a company paying both currencies who is paid in local currency
// alone (no US$ salary, or a company that pays none beside the local one) pays the first fund in
// local currency on his pay, whatever the currency of code 90: with the code in US$ there is no US$
// pay to take a US$ contribution from.
struct PnfLocalCase {
    bool usdSalaries;    // the company pays a US$ salary beside the local one
    const char* flag90;
};
class PnfLocalOnly : public qvtest::PayRunCompany<::testing::TestWithParam<PnfLocalCase>> {};

TEST_P(PnfLocalOnly, MemberPaidInLocalCurrencyAlonePaysTheFirstFundInIt)
{
    const PnfLocalCase& p = GetParam();
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    setCurrencyMode(QStringLiteral("E"), p.usdSalaries);
    ASSERT_FALSE(HasFatalFailure());
    SystemSettings s;
    ASSERT_TRUE(readSystemSettings(s));
    s.autopension = QStringLiteral("Y");
    s.pense = 5;
    s.pensc = 7;
    s.flag72 = QStringLiteral("Y");
    ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
    // Code 90's currency as the Deduction Codes screen saves it.
    exec(QStringLiteral("update qvdedn set d1nstflag = ? where d1comp = 'ABC' and d1dedn = 90"), {QString::fromLatin1(p.flag90)});
    // "    1" has a US$ salary beside his local one where the company pays one, "    2" none.
    const QString both = QStringLiteral("    1"), local = QStringLiteral("    2");
    for (const QString& n : {both, local}) {
        createEmployee(n, ppt);
        setSalary(n, kPnfLocal, n == both && p.usdSalaries ? kPnfUsd : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (const QString& n : {both, local}) {
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), n, r));
        r.penfl = QStringLiteral("Y");
        r.autopen = autopenCode(true, true, false);
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), n, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& n : {both, local}) {
        SCOPED_TRACE(n.toStdString());
        const bool usd = n == both && p.usdSalaries;
        ASSERT_EQ(cents(money("qvmtd", "m3", n, "m3nstsal")), cents(usd ? kPnfUsd : 0));
        if (usd)
            continue;   // both currencies: PnfOnce
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3pensione")), cents(kPnfLocal * 0.05));
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3pensionc")), cents(kPnfLocal * 0.07));
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3penue")), 0);
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3penuc")), 0);
    }
}

const PnfLocalCase kPnfLocalCases[] = {{true, "N"}, {true, "B"}, {true, "Y"}, {false, "N"}, {false, "B"}, {false, "Y"}};
INSTANTIATE_TEST_SUITE_P(Modes, PnfLocalOnly, ::testing::ValuesIn(kPnfLocalCases), [](const ::testing::TestParamInfo<PnfLocalCase>& i) {
    return std::string(i.param.usdSalaries ? "usdSalaries" : "localSalaries") + "_code90_" + i.param.flag90;
});
INSTANTIATE_TEST_SUITE_P(Modes, PnfFunds, ::testing::ValuesIn(kPnfCases), [](const ::testing::TestParamInfo<PnfCase>& i) {
    return std::string(i.param.mode) + "_code90_" + i.param.flag90 + "_own" + (i.param.flag72[0] == 'N' ? "Yes" : "No");
});
INSTANTIATE_TEST_SUITE_P(Modes, PnfOnce, ::testing::ValuesIn(kPnfOnceCases), [](const ::testing::TestParamInfo<PnfCase>& i) {
    return std::string(i.param.mode) + "_code90_" + i.param.flag90 + "_own" + (i.param.flag72[0] == 'N' ? "Yes" : "No");
});

} // namespace
