// The display rules of the PAYE calculation screens that need no window.
#include "screens/payroll/payeworking.h"

#include "common/formatting.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::payescreen;

namespace {

// Checks currency letters, captions, column rules and file names as plain functions of a few
// letters and numbers. Where a rule reads a calculation record, the helper below builds one
// holding just the fields the case names, so a field left out is absent rather than zero. The
// column rules also take a Steer, which steerOf derives from the record and a row of letters, and
// which a test may alter between calls. The remaining rules get their values directly.
PayeWorking working(std::initializer_list<std::pair<const char*, QVariant>> fields)
{
    QHash<QString, QVariant> f;
    for (const auto& [k, v] : fields) f.insert(QString::fromLatin1(k), v);
    return PayeWorking(f);
}

TEST(PayeWorkingRules, CurrencyLetters)
{
    const PayeWorking both = working({{"p2zimorusd", "U"}, {"p2moneyused", "U"}, {"p2zpaye", 10.0}});
    EXPECT_EQ(recordCurrency(QStringLiteral("E"), both), "U");
    EXPECT_EQ(recordCurrency(QStringLiteral("A"), both), "A") << "a period paid all in US$";
    EXPECT_EQ(payeCurrency(both), "U");
    // The field is present but null, which is not the same as a PAYE of zero. That alone moves the
    // answer from U to Z, as the other two fields match the record above.
    const PayeWorking nozpaye = working({{"p2zimorusd", "U"}, {"p2moneyused", "U"}, {"p2zpaye", QVariant()}});
    EXPECT_EQ(payeCurrency(nozpaye), "Z") << "no ZWG PAYE value: worked in ZWG";
}

TEST(PayeWorkingRules, PeriodsLine)
{
    const PayeWorking weekly = working({{"p2usperiods", 10}, {"p2zwlperiods", 3}, {"p2makeannual", 12.0}});
    // The periods already worked are added to the 42 passed in: 10 + 42 = 52 for US$ and 3 + 42 =
    // 45 for ZWG. With M the caption shows 12, the record's p2makeannual, instead of the sum. An N
    // in the first letter overrides the counts, and a currency letter other than U or Z, here X,
    // gives an empty caption.
    EXPECT_EQ(uperiodsCaption(weekly, QStringLiteral("Y"), QStringLiteral("W"), QStringLiteral("U"), 42), "Expecting 52 US$ Periods");
    EXPECT_EQ(uperiodsCaption(weekly, QStringLiteral("Y"), QStringLiteral("W"), QStringLiteral("Z"), 42), "Expecting 45 ZWG Periods");
    EXPECT_EQ(uperiodsCaption(weekly, QStringLiteral("Y"), QStringLiteral("M"), QStringLiteral("U"), 42), "Expecting 12 US$ Periods");
    EXPECT_EQ(uperiodsCaption(weekly, QStringLiteral("N"), QStringLiteral("W"), QStringLiteral("U"), 42), "Other Employment Set to Yes");
    EXPECT_EQ(uperiodsCaption(weekly, QStringLiteral("Y"), QStringLiteral("W"), QStringLiteral("X"), 42), "");
}

TEST(PayeWorkingRules, SplitLineBonusAndSubscriptions)
{
    EXPECT_EQ(payeSplitCaption(40, QString(), QStringLiteral("N")), "40% Exp Actual Income in US$");
    EXPECT_EQ(payeSplitCaption(40, QString(), QStringLiteral("Y")), "40% Exp Taxable Income in US$");
    // The mask sets the decimals of the percentage: 33.3333 is cut to 33.33 by the amount mask and
    // kept whole by the four-decimal one. An empty mask still prints 40 plainly.
    EXPECT_EQ(payeSplitCaption(33.3333, kPanelAmountMask, QStringLiteral("N")), "33.33% Exp Actual Income in US$");
    EXPECT_EQ(payeSplitCaption(33.3333, QStringLiteral("#,###,###,##0.####"), QStringLiteral("N")), "33.3333% Exp Actual Income in US$");
    // The excess of the first amount over the second, held at zero: 500 against 800 gives 0, not
    // -300.
    EXPECT_EQ(bonusTaxed(500, 800), 0);
    EXPECT_EQ(bonusTaxed(800, 500), 300);
    // 5 and -5 cancel out and the line is hidden; 5 and 0 leave something to show.
    EXPECT_FALSE(subsShown(5, -5));
    EXPECT_TRUE(subsShown(5, 0));
}

TEST(PayeWorkingRules, ColumnRules)
{
    const PayeWorking w = working({{"p2zimorusd", "U"}, {"p2moneyused", "U"}, {"p2zpaye", 1.0}, {"p2nstsal", 100.0},
                                   {"p2pdaysleft", 5}, {"p2fds", "Y"}, {"p2irreg", 10.0}});
    Steer s = steerOf(w, QStringLiteral("E"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("N"),
                      QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_TRUE(usColumnRule(s, w));
    EXPECT_FALSE(usResultRule(s, w)) << "no US$ results and not a final run";
    EXPECT_FALSE(irregularFirstRule(s, w));
    // Differs from the first Steer in one letter, A in place of E. The record still holds a
    // p2nstsal of 100, yet the salary counts as 0 and the US$ column goes.
    Steer onlyusd = steerOf(w, QStringLiteral("E"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("N"),
                            QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_EQ(onlyusd.usdsalary, 0) << "a company paying only in US$ counts no separate US$ salary";
    EXPECT_FALSE(usColumnRule(onlyusd, w));
    // The record keeps its 5 days left, so the changed answer shows that the rule reads the
    // Steer's copy.
    s.pdaysleft = 1;
    EXPECT_TRUE(irregularFirstRule(s, w));
}

TEST(PayeWorkingRules, LastPayDaySkipsBonusAndFinalRuns)
{
    // Stands in for the bonus-run lookup: period 2 is the one bonus period.
    auto bonus2 = [](int p) { return p == 2; };
    // From 3 the step back lands on 2, a bonus run, so it moves on to 1. From 4 it stops at 3 at
    // once.
    EXPECT_EQ(lastPayePeriod(3, false, false, bonus2), 1);
    EXPECT_EQ(lastPayePeriod(4, false, false, bonus2), 3);
    EXPECT_EQ(lastPayePeriod(2, false, false, bonus2), 1);
    EXPECT_EQ(lastPayePeriod(3, true, false, bonus2), 3) << "the single-employee call keeps its period";
    // 6 less two is 4, and the usual step back from there gives 3.
    EXPECT_EQ(lastPayePeriod(6, false, true, bonus2), 3) << "own pay frequency: two periods earlier first";
}

TEST(PayeWorkingRules, TypedPeriodIsAWholeNumberWithinTheList)
{
    EXPECT_EQ(typedPeriod(QStringLiteral("3"), 5), 3);
    EXPECT_EQ(typedPeriod(QStringLiteral(" 5 "), 5), 5);
    // The upper bound is inclusive, so 5 passes and 6 does not in a list of five. Blanks around
    // the number are ignored, but a fraction or an empty text is refused.
    for (const char* bad : {"abc", "0", "-1", "6", "99999", "2.5", ""}) EXPECT_FALSE(typedPeriod(QString::fromLatin1(bad), 5)) << bad;
}

TEST(PayeWorkingRules, DaysLeftAndFinalRunCaptions)
{
    // The semester appears for R with 2, and not for U with the same 2. The doubled blanks belong
    // to the expected captions.
    EXPECT_EQ(daysLeftCaption({QStringLiteral("Y"), QStringLiteral("R"), QStringLiteral("2"), QStringLiteral("E"), true, 0}),
              "Final FDS Run  Semester 2 - Just ZWL Periods");
    EXPECT_EQ(daysLeftCaption({QStringLiteral("Y"), QStringLiteral("U"), QStringLiteral("2"), QStringLiteral("E"), true, 0}),
              "Final FDS Run  - Both Currencies");
    EXPECT_EQ(daysLeftCaption({QStringLiteral("Y"), QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("A"), false, 0}),
              "Final FDS Run  - Just US$");
    EXPECT_EQ(daysLeftCaption({QStringLiteral("N"), QString(), QString(), QStringLiteral("E"), true, 7}), "Pay Days Left 7");

    EXPECT_EQ(finalRunCaption({QStringLiteral("N"), QString(), QString(), QStringLiteral("E"), QString(), QStringLiteral("N")}), "");
    EXPECT_EQ(finalRunCaption({QStringLiteral("Y"), QStringLiteral("U"), QString(), QStringLiteral("E"), QString(), QStringLiteral("N")}),
              "Final  US$  FDS Pay Run");
    EXPECT_EQ(finalRunCaption({QStringLiteral("Y"), QStringLiteral("R"), QStringLiteral("2"), QStringLiteral("N"), QString(), QStringLiteral("N")}),
              "Final  FDS Pay Run Sem 2");
    // The first letter is N, as in the empty case above, but the last two are Y and bring the
    // caption back.
    EXPECT_EQ(finalRunCaption({QStringLiteral("N"), QString(), QString(), QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("Y")}),
              "Final  ZWL  FDS Pay Run")
        << "the employee's own final pay day";
}

TEST(PayeWorkingRules, OutputFileName)
{
    FileNameInput in;
    in.comp = QStringLiteral("ABC");
    in.number = QStringLiteral("7");
    // The date brings its own leading blank, and the finished name has a single blank before
    // 250424.
    in.filedate = QStringLiteral(" 250424");
    in.taxyear = 2024;
    in.period = 4;
    in.p7flag109 = QStringLiteral("Y");
    OutputName o = outputName(in);
    EXPECT_EQ(o.ext, "xls");
    EXPECT_EQ(o.filename, "ABC Emp 7 PAYE Calc 250424 All 2024 Per 4.xls");
    // The same input is reused, so company, number, date and period carry over. Turning this flag
    // from Y to N changes the extension from xls to csv.
    in.p7flag109 = QStringLiteral("N");
    in.c3finalfds = QStringLiteral("Y");
    in.c3zfinalfds = QStringLiteral("U");
    in.q1flag91 = QStringLiteral("Y");
    in.q1flag93 = QStringLiteral("N");
    in.taxyear = 2020;
    in.semester = 2;
    o = outputName(in);
    EXPECT_EQ(o.filename, "ABC Emp 7 PAYE Calc 250424 isemester 2 US$ SplitN 2020 Per 4.csv");
}

TEST(PayeWorkingRules, FourDecimalMaskOfTheForecastingScreen)
{
    // The decimals are optional places: 1234.56789 rounds to .5679 or .57 by the mask, while
    // 1234.5 gains no trailing zeros under either.
    EXPECT_EQ(formatFloat(1234.56789L, kPanelFourDecimals), "1,234.5679");
    EXPECT_EQ(formatFloat(1234.5L, kPanelFourDecimals), "1,234.5");
    EXPECT_EQ(formatFloat(1234.56789L, kPanelAmountMask), "1,234.57");
    EXPECT_EQ(formatFloat(1234.5L, kPanelAmountMask), "1,234.5");
}

} // namespace
