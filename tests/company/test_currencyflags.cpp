// The currency mode's box rules and typed amounts, without a window: which options a mode and a
// sector offer, what the boxes put into the company context, and the percentages refused.
#include "company/currencyflags.h"

#include "common/context.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Fixture for rules that work on the one shared context. A test fills it through company(),
// changes a text in the returned boxes or a flag in the context, then calls evaluateCurrency,
// which corrects the texts in place, writes the flags back to ctx() and returns the layout.
class CurrencyRules : public ::testing::Test {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    // The context of a company in `mode` of `sector`, tax year 2025, and the boxes as it shows them.
    qv::CurrencyTexts company(const char* mode, const char* sector, int year = 2025)
    {
        // Only the fields assigned here are set; the rest keep what the shared context already
        // holds. A test that depends on another flag must set it after this call and then take the
        // texts again, because the texts returned below were read before that change.
        qv::Context& c = ctx();
        c.p7flag122 = QString::fromLatin1(mode);
        c.p7sector = QString::fromLatin1(sector);
        c.viewyear = year;
        c.periodmode = QString::fromLatin1(mode);
        c.q1flag57 = c.q1flag41 = QStringLiteral("N");
        c.q1flag60 = c.q1flag25 = c.q1flag1 = QStringLiteral("N");
        c.q1flag63 = QStringLiteral("Y");
        c.p7flag75 = QStringLiteral("N");
        c.p7nstamt = 0;
        return qv::currencyTextsFromContext();
    }
};

// Checks the mapping both ways, from the chosen text to the stored letters and back. "Both
// Currencies" and "Split US$ Salary" both store the letter E, so q1flag57 is what tells them
// apart.
TEST_F(CurrencyRules, TheModeTextsAndTheirLetters)
{
    struct Case {
        const char* text;
        const char* mode;
        const char* split;   // the split US$ salary switch q1flag57 the choice leaves
    } cases[] = {{"ZWG", "N", "N"}, {"US$", "A", "N"}, {"Both Currencies", "E", "N"}, {"%age of Gross", "C", "N"}, {"Split US$ Salary", "E", "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Each pass starts again from mode N with the split switch at N, so a letter left by the
        // previous choice cannot make this one pass.
        qv::CurrencyTexts t = company("N", "Oth");
        t[QStringLiteral("cmbusd")] = QString::fromLatin1(k.text);
        qv::evaluateCurrency(t);
        EXPECT_EQ(ctx().p7flag122, QString::fromLatin1(k.mode));
        // The companion switch of the split salary follows the box.
        EXPECT_EQ(ctx().q1flag57, QString::fromLatin1(k.split));
    }
    // The letter alone does not settle the text: E with the second argument Y gives the split
    // salary, and N with the third argument Y gives "%age of Net" instead of "ZWG".
    EXPECT_EQ(qv::currencyModeText(QStringLiteral("E"), QStringLiteral("Y"), QStringLiteral("N")), QStringLiteral("Split US$ Salary"));
    EXPECT_EQ(qv::currencyModeText(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")), QStringLiteral("%age of Net"));
    // An unknown letter, and on the next line an unknown typed text, both fall back to "ZWG".
    EXPECT_EQ(qv::currencyModeText(QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("N")), QStringLiteral("ZWG"));
    EXPECT_EQ(qv::currencyModeTyped(QStringLiteral("Euro")), QStringLiteral("ZWG"));
    // Stepping on from "Split US$ Salary" wraps round to "ZWG".
    EXPECT_EQ(qv::currencyModeNext(QStringLiteral("Split US$ Salary")), QStringLiteral("ZWG"));
    EXPECT_EQ(qv::currencyModeNext(QStringLiteral("US$")), QStringLiteral("Both Currencies"));
    EXPECT_EQ(qv::leaveRateNext(QStringLiteral("Just US$")), QStringLiteral("Just ZWG"));
}

TEST_F(CurrencyRules, WhatEachModeAndSectorOffers)
{
    struct Case {
        const char* mode;
        const char* sector;
        // The flags stand in the order of the checks in the loop below. Shown and enabled are
        // separate answers: the A/Oth row hides the additional US$ salary yet has it enabled,
        // while E/Min shows it disabled.
        bool selectPpts, stdsLevy, forex, mining, addUsd, addUsdEnabled, percentage, leaveRate;
    } cases[] = {
        {"A", "Oth", false, false, false, false, false, true, false, false},
        {"N", "Oth", false, false, false, false, false, true, false, false},
        {"E", "Oth", true, true, false, false, true, true, false, false},
        {"C", "Oth", true, true, false, false, false, true, true, true},
        // A mine in both currencies: the forex generator and its percentage; the additional US$
        // salary shown but not changeable.
        {"E", "Min", false, true, true, true, true, false, false, true},
        {"E", "Fur", true, true, false, false, true, false, false, false},
        {"A", "Min", false, false, false, false, false, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + " " + k.sector);
        qv::CurrencyTexts t = company(k.mode, k.sector);
        // The comma keeps both assignments under the if. Mines start with q1flag25 on, and the
        // texts are read again because t was filled while the flag was still N. The A/Min row
        // takes this path too and still expects the box hidden.
        if (QLatin1String(k.sector) == QLatin1String("Min"))
            ctx().q1flag25 = QStringLiteral("Y"), t = qv::currencyTextsFromContext();
        const qv::CurrencyLayout l = qv::evaluateCurrency(t);
        EXPECT_EQ(l.shown.value(QStringLiteral("cmbselectnst")), k.selectPpts);
        EXPECT_EQ(l.shown.value(QStringLiteral("cmbusdstds")), k.stdsLevy);
        EXPECT_EQ(l.shown.value(QStringLiteral("cmbforexearner")), k.forex);
        EXPECT_EQ(l.shown.value(QStringLiteral("edtminingpcent")), k.mining);
        EXPECT_EQ(l.shown.value(QStringLiteral("cmbaddusdsal")), k.addUsd);
        EXPECT_EQ(l.addUsdSalaryEnabled, k.addUsdEnabled);
        EXPECT_EQ(l.shown.value(QStringLiteral("edtamt")), k.percentage);
        EXPECT_EQ(l.shown.value(QStringLiteral("cmbusdlrate")), k.leaveRate);
        // The net pay calculator stays off.
        EXPECT_FALSE(l.shown.value(QStringLiteral("edtzwlmargin")));
    }
}

TEST_F(CurrencyRules, AFarmPayingItsBasicSalaryInUsdHasNoAdditionalUsdSalary)
{
    qv::CurrencyTexts t = company("E", "Agr");
    // The additional salary is switched on first, so the "No" and the N expected below can only
    // come from evaluateCurrency turning it off.
    ctx().q1flag25 = QStringLiteral("Y");
    t = qv::currencyTextsFromContext();
    t[QStringLiteral("cmbsalaryinusd")] = QStringLiteral("Yes");
    const qv::CurrencyLayout l = qv::evaluateCurrency(t);
    EXPECT_TRUE(l.shown.value(QStringLiteral("cmbsalaryinusd")));
    EXPECT_EQ(l.salaryInUsdCaption, QStringLiteral("Pay Salary in US$"));
    EXPECT_FALSE(l.shown.value(QStringLiteral("cmbaddusdsal")));
    EXPECT_EQ(t.value(QStringLiteral("cmbaddusdsal")), QStringLiteral("No"));
    EXPECT_EQ(ctx().q1flag25, QStringLiteral("N"));
    EXPECT_EQ(ctx().q1flag60, QStringLiteral("Y"));
    // A company of another sector in local currency is offered the US$ guide instead.
    t = company("N", "Oth");
    EXPECT_EQ(qv::evaluateCurrency(t).salaryInUsdCaption, QStringLiteral("Use US$ Guide for ZWG Salary"));
}

TEST_F(CurrencyRules, SeparatePeriodsOnlyIn2024)
{
    for (int year : {2024, 2025}) {
        SCOPED_TRACE(year);
        qv::CurrencyTexts t = company("E", "Oth", year);
        // "Yes" is put in for both years. In 2025 the box is hidden and q1flag91 must still end as
        // N, so a choice left over from 2024 does not carry on.
        t[QStringLiteral("cmbsplitmoney")] = QStringLiteral("Yes");
        const qv::CurrencyLayout l = qv::evaluateCurrency(t);
        EXPECT_EQ(l.shown.value(QStringLiteral("cmbsplitmoney")), year == 2024);
        EXPECT_EQ(ctx().q1flag91, year == 2024 ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

TEST_F(CurrencyRules, HiddenBoxesKeepTheirSettings)
{
    qv::CurrencyTexts t = company("E", "Oth");
    ctx().q1flag66 = QStringLiteral("Y");
    ctx().q1flag56 = QStringLiteral("R");
    ctx().q1flag27 = QString();   // shown as "Yes", written back "Y"
    // The flags were changed after company() had read them, so the texts are taken again;
    // otherwise evaluateCurrency would write the older values back over them.
    t = qv::currencyTextsFromContext();
    qv::evaluateCurrency(t);
    EXPECT_EQ(ctx().q1flag66, QStringLiteral("Y"));
    EXPECT_EQ(ctx().q1flag56, QStringLiteral("R"));
    EXPECT_EQ(ctx().q1flag27, QStringLiteral("Y"));
}

TEST_F(CurrencyRules, PercentagesAndMarginsRefusedOrRead)
{
    struct Case {
        const char* text;
        bool upTo100;
        bool ok;
        double value;
        // An empty message means that no dialog may appear. The typed text is joined to the
        // message without a space, so "abc" gives "abcis an invalid amount ". Commas are dropped
        // before reading, which makes "1,00" the value 100, the highest accepted.
        const char* message;
    } cases[] = {
        {"12.5", true, true, 12.5, ""},
        {"1,00", true, true, 100, ""},
        {"", true, true, 0, ""},
        {"101", true, false, 0, "Invalid %age - Please reenter"},
        {"-1", true, false, 0, "Invalid %age - Please reenter"},
        {"abc", true, false, 0, "abcis an invalid amount "},
        {"1.2.3", true, false, 0, "1.2.3is an invalid amount "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // The rows share one dialog record. Without clearing it, the row "-1" would find the
        // message already shown for "101" and pass without showing its own.
        dialogs->clear();
        const qv::PercentEntry e = qv::readPercent(QString::fromLatin1(k.text), k.upTo100);
        EXPECT_EQ(e.ok, k.ok);
        if (k.ok) {
            EXPECT_DOUBLE_EQ(e.value, k.value);
        }
        if (*k.message) {
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(k.message))) << dialogs->last().toStdString();
        } else {
            EXPECT_TRUE(dialogs->texts().isEmpty());
        }
    }
    // A margin has its own refusal for negative amounts, and an accepted one is shown with its
    // comma kept.
    EXPECT_FALSE(qv::readMargin(QStringLiteral("-5")).ok);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Amount cannot be Negative")));
    EXPECT_EQ(qv::readMargin(QStringLiteral("1,500")).shown, QStringLiteral("1,500"));
}

} // namespace
