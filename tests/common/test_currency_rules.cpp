// Currency usage decisions, captions and the US$ decision of an allowance code, without a database.
#include "common/currency.h"

#include <gtest/gtest.h>

namespace {

using namespace qv;

// Calls the currency decision functions with plain values and compares what they return. Letters,
// modes, captions and marks go in as arguments, so no shared context has to be set up and the
// tests do not depend on their order. Functions that work over several periods take the result so
// far and the next letter; the tests chain them by hand, as a caller going through a year would.
// Larger rules are laid out as tables of cases, and a failure prints the inputs of its row.
TEST(CurrencyRules, LetterOfAPeriodWithoutOne)
{
    struct Case { double rate; int year; const char* mode; const char* periodmode; const char* expected; };
    // Year and rate are stronger than the mode: 960 in 2018 is "N" even with both modes at "A",
    // and a rate of 0.5 is "N" just as 1 is. Above that, "A" needs the company and the year so far
    // to agree.
    const Case cases[] = {
        {1.0, 2023, "C", "", "N"},      // rate 1: local currency
        {0.5, 2023, "E", "", "N"},
        {960, 2023, "C", "", "C"},
        {960, 2023, "E", "", "E"},
        {960, 2023, "A", "A", "A"},
        {960, 2023, "A", "E", "E"},     // company in US$ but the year's mode is not
        {960, 2023, "N", "", "E"},
        {960, 2018, "A", "A", "N"},     // before 2019 always local
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideUsageLetter(c.rate, c.year, QString::fromLatin1(c.mode), QString::fromLatin1(c.periodmode)),
                  QString::fromLatin1(c.expected))
            << c.rate << " " << c.year << " " << c.mode;
}

TEST(CurrencyRules, YearModeAndSummaryOverPeriods)
{
    // The mode starts empty and the summary at "X". After A, A, E the mode is "B" and the summary
    // has gone A, A, Y.
    QString mode, summary = QStringLiteral("X");
    for (const char* l : {"A", "A", "E"}) {
        mode = nextPeriodMode(mode, QString::fromLatin1(l));
        summary = nextUsageSummary(summary, QString::fromLatin1(l));
    }
    EXPECT_EQ(mode, QStringLiteral("B"));
    EXPECT_EQ(summary, QStringLiteral("Y"));

    struct Case { const char* from; const char* letter; const char* to; };
    // "N" and "C" leave the summary as it is. The first "A" or "E" sets it, the other one then
    // turns it to "Y", and "Y" stays.
    const Case summaries[] = {
        {"X", "N", "X"}, {"X", "C", "X"}, {"X", "A", "A"}, {"X", "E", "E"}, {"A", "A", "A"}, {"A", "E", "Y"},
        {"E", "A", "Y"}, {"E", "N", "E"}, {"Y", "A", "Y"},
    };
    for (const Case& c : summaries)
        EXPECT_EQ(nextUsageSummary(QString::fromLatin1(c.from), QString::fromLatin1(c.letter)), QString::fromLatin1(c.to))
            << c.from << "+" << c.letter;

    EXPECT_EQ(nextPeriodMode(QString(), QStringLiteral("N")), QStringLiteral("N"));
    EXPECT_EQ(nextPeriodMode(QStringLiteral("N"), QStringLiteral("N")), QStringLiteral("N"));
    // "B" is final: a further letter does not take the mode back to a single currency.
    EXPECT_EQ(nextPeriodMode(QStringLiteral("B"), QStringLiteral("N")), QStringLiteral("B"));
}

TEST(CurrencyRules, UsageOfARange)
{
    // Starts from "Y", the value for a range with nothing against it, and passes each result on to
    // the next letter. Starting from another value would change the outcome, since the rule
    // depends on what came before.
    auto over = [](std::initializer_list<const char*> letters) {
        QString u = QStringLiteral("Y");
        for (const char* l : letters)
            u = nextRangeUsage(u, QString::fromLatin1(l));
        return u;
    };
    EXPECT_EQ(over({"A", "A"}), QStringLiteral("Y"));
    EXPECT_EQ(over({"A", "N"}), QStringLiteral("Z"));
    EXPECT_EQ(over({"A", "N", "E"}), QStringLiteral("N"));
    EXPECT_EQ(over({"E", "N"}), QStringLiteral("N"));   // an "N" after "N" stays
    // "N" turns "Y" into "Z"; the "A" and the empty letter after it change nothing.
    EXPECT_EQ(over({"N", "A", ""}), QStringLiteral("Z"));
    EXPECT_EQ(over({"C"}), QStringLiteral("N"));
}

TEST(CurrencyRules, MixedCurrency)
{
    EXPECT_FALSE(isMixedCurrency(QStringLiteral("N"), QStringLiteral("N")));
    EXPECT_FALSE(isMixedCurrency(QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_TRUE(isMixedCurrency(QStringLiteral("A"), QStringLiteral("N")));
    // Equal modes are not enough to rule out a mix: "E" itself stands for both currencies, so "E"
    // with "E" is mixed where "A" with "A" is not.
    EXPECT_TRUE(isMixedCurrency(QStringLiteral("E"), QStringLiteral("E")));
    EXPECT_TRUE(isMixedCurrency(QStringLiteral("B"), QStringLiteral("A")));
}

TEST(CurrencyRules, Captions)
{
    // The last argument puts "All" in front for "N" and "A" only; the captions of "E" and "C" are
    // the same either way.
    EXPECT_EQ(modeCaption(QStringLiteral("N"), 0, false), QStringLiteral("Payments in ZWG"));
    EXPECT_EQ(modeCaption(QStringLiteral("N"), 0, true), QStringLiteral("All Payments in ZWG"));
    EXPECT_EQ(modeCaption(QStringLiteral("A"), 0, false), QStringLiteral("Payments in US$"));
    EXPECT_EQ(modeCaption(QStringLiteral("A"), 0, true), QStringLiteral("All Payments in US$"));
    EXPECT_EQ(modeCaption(QStringLiteral("E"), 0, false), QStringLiteral("Both Currencies used"));
    EXPECT_EQ(modeCaption(QStringLiteral("E"), 0, true), QStringLiteral("Both Currencies used"));
    // The number is the US$ share, so 25 leaves 75.00%. The blank at the end is part of the
    // caption, and a comparison without it would fail.
    EXPECT_EQ(modeCaption(QStringLiteral("C"), 25, false), QStringLiteral("ZWG is 75.00% of US$ Gross "));
    EXPECT_EQ(modeCaption(QStringLiteral("C"), 25, true), QStringLiteral("ZWG is 75.00% of US$ Gross "));

    const QString N = QStringLiteral("N"), Y = QStringLiteral("Y");
    EXPECT_EQ(companyModeCaption(QStringLiteral("E"), N, N, 0, QStringLiteral("Mining")),
              QStringLiteral("Both Currencies used - Mining"));
    // "Y" as the third argument adds "Select" for local currency, and an empty mode is treated as
    // "N". Mode "A" ignores it.
    EXPECT_EQ(companyModeCaption(QStringLiteral("N"), N, Y, 0, QString()), QStringLiteral("Select Payments in ZWG"));
    EXPECT_EQ(companyModeCaption(QString(), N, Y, 0, QString()), QStringLiteral("Select Payments in ZWG"));
    EXPECT_EQ(companyModeCaption(QStringLiteral("A"), N, Y, 0, QString()), QStringLiteral("Payments in US$"));
    // "Y" as the second argument gives the split salary wording for mode "A", and a sector that is
    // not empty is added after a dash.
    EXPECT_EQ(companyModeCaption(QStringLiteral("A"), Y, N, 0, QStringLiteral("Agriculture")),
              QStringLiteral("Split Salary US$ - Agriculture"));
    EXPECT_EQ(companyModeCaption(QStringLiteral("C"), N, N, 40, QString()), QStringLiteral("ZWG is 60.00% of US$ Gross "));
}

TEST(CurrencyRules, AllowanceCodeInUsd)
{
    // The short names are copied in the loop below: u to usage, s to separate, k to type, f to
    // usdflag and q60 to q1flag60.
    struct Case { int code; const char* u; const char* s; const char* k; const char* f; const char* q60; const char* expected; };
    // The limit itself matters: in a "C" period code 200 is not in US$, while 221, the first above
    // 220, is.
    const int m = 220;
    // Code 8 in an "E" period follows q60 and not its own flag: flag "N" with q60 "Y" gives "Y",
    // and the reverse gives "N". Code 0 gives "N" even with its flag at "Y".
    const Case cases[] = {
        {50, "A", "Y", "O", "N", "N", "Y"},     // a US$ period paid separately
        {128, "C", "", "C", "N", "N", "Y"},     // code 128 of type C in a percentage period
        {100, "C", "", "O", "N", "N", "Y"},
        {95, "C", "", "O", "N", "N", "Y"},
        {50, "C", "", "O", "Y", "N", "N"},      // an ordinary code in a percentage period
        {8, "C", "", "C", "Y", "N", "N"},
        {200, "C", "", "O", "N", "N", "N"},     // below M + 1, percentage period
        {221, "C", "", "O", "N", "N", "Y"},     // just above M
        {250, "C", "", "O", "N", "N", "Y"},     // above M
        {50, "E", "Y", "O", "B", "N", "N"},     // both currencies, separate, flag B
        {50, "E", "Y", "O", "Y", "N", "N"},     // same group, otherwise
        {250, "E", "Y", "C", "N", "N", "Y"},
        {8, "E", "", "O", "N", "Y", "Y"},
        {8, "E", "", "O", "Y", "N", "N"},
        {0, "E", "", "O", "Y", "N", "N"},
        {50, "N", "", "O", "Y", "N", "N"},
        {50, "E", "N", "O", "Y", "N", "N"},
        {50, "E", "", "O", "B", "N", "N"},      // flag B, ordinary code
        {250, "E", "", "O", "B", "N", "Y"},     // flag B, above M
        {50, "E", "", "O", "Y", "N", "Y"},      // otherwise the code's flag
        {50, "E", "", "O", "N", "N", "N"},
        {50, "A", "", "O", "Y", "N", "Y"},
    };
    for (const Case& c : cases) {
        CodeCurrencyInput in;
        in.code = c.code;
        in.usage = QString::fromLatin1(c.u);
        in.separate = QString::fromLatin1(c.s);
        in.type = QString::fromLatin1(c.k);
        in.usdflag = QString::fromLatin1(c.f);
        in.maxallowcode = m;
        in.q1flag60 = QString::fromLatin1(c.q60);
        EXPECT_EQ(codeInUsd(in), QString::fromLatin1(c.expected))
            << "code " << c.code << " U " << c.u << " S " << c.s << " K " << c.k << " F " << c.f;
    }
}

TEST(CurrencyRules, FinalFdsMarks)
{
    // For "R" the semester picks the first or the second mark; for "U" the third mark counts in
    // either semester. "Z" means not required, while "N" and "Y" both leave the run required.
    EXPECT_TRUE(finalRunRequired(QStringLiteral("1"), QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("Z"), QStringLiteral("Z")));
    EXPECT_FALSE(finalRunRequired(QStringLiteral("1"), QStringLiteral("R"), QStringLiteral("Z"), QStringLiteral("N"), QStringLiteral("N")));
    EXPECT_FALSE(finalRunRequired(QStringLiteral("2"), QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("Z"), QStringLiteral("N")));
    EXPECT_FALSE(finalRunRequired(QStringLiteral("1"), QStringLiteral("U"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Z")));
    EXPECT_TRUE(finalRunRequired(QStringLiteral("2"), QStringLiteral("U"), QStringLiteral("Z"), QStringLiteral("Z"), QStringLiteral("Y")));

    // A mark already set is kept, here the "Y" of semester 2; only empty ones are filled in.
    FinalFdsMarks m = finalFdsMarks(QString(), QStringLiteral("Y"), QString(), 2021, QStringLiteral("N"));
    EXPECT_EQ(m.finalfds1, QStringLiteral("N"));
    EXPECT_EQ(m.finalfds2, QStringLiteral("Y"));
    EXPECT_EQ(m.finalfdsusd, QStringLiteral("N"));
    // What an empty mark becomes depends on year and company mode: for 2023 with mode "N" the US$
    // mark is "Z", while for 2022 with mode "A" the two semester marks are "Z" and the US$ mark is
    // "N".
    m = finalFdsMarks(QString(), QString(), QString(), 2023, QStringLiteral("N"));
    EXPECT_EQ(m.finalfdsusd, QStringLiteral("Z"));
    m = finalFdsMarks(QString(), QString(), QString(), 2022, QStringLiteral("A"));
    EXPECT_EQ(m.finalfds1, QStringLiteral("Z"));
    EXPECT_EQ(m.finalfds2, QStringLiteral("Z"));
    EXPECT_EQ(m.finalfdsusd, QStringLiteral("N"));
}

} // namespace
