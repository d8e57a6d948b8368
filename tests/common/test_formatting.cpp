// Number texts, amount entry and the field readers of import lines.
#include "common/context.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <gtest/gtest.h>


namespace {

// Pins down how amounts turn into text and back: mask formatting, typed amounts, run-rate rounding
// and the readers that cut fields out of an import line. Much of the tested code takes no explicit
// state but works through qv::ctx() and qv::vars(), so a test sets switches there, calls, and
// reads results back from the same place. The comma, blank and semicolon readers take their field
// off the front of vars().importline, which makes the order of calls part of what is tested.
// Messages and questions go to scripted dialogs.
class FormattingTest : public ::testing::Test {
protected:
    // Runs before each test, so a switch left behind by one, such as p7flag109 at "B", showcents
    // at "N" or a run rate of 4, cannot change the results of the next.
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
        // Set after the resets so that they cannot undo it. The amount entry tests need "Y" to get
        // texts with cents.
        qv::ctx().showcents = QStringLiteral("Y");
    }
    // A new fixture object is built for every test, so queued answers and recorded texts do not
    // carry over.
    qvtest::ScriptedDialogsGuard dialogs;
};

// ---- number texts ----

TEST_F(FormattingTest, MasksGiveTheSameTextWhateverTheLocale)
{
    // Rows that look alike test different rules. 0.125 is an exact tie and goes up to 0.13, while
    // 2.675 without the L suffix is a double just below the tie and gives 2.67. A negative that
    // rounds to zero loses its sign. With a second mask section the brackets replace the minus,
    // and a third section takes over for zero.
    struct Case {
        long double v;
        const char* mask;
        const char* text;
    } cases[] = {
        {1234567.891L, "#,##0.00", "1,234,567.89"}, {-1234.5L, "#,##0.00", "-1,234.50"},
        {0.0L, "#,##0.00", "0.00"}, {0.125L, "0.00", "0.13"}, {2.675, "0.00", "2.67"},
        {999.995L, "#,##0.00", "1,000.00"}, {5.0L, "$#,##0.00", "$5.00"}, {-5.0L, "$#,##0.00", "-$5.00"},
        {12.5L, "########0.##", "12.5"}, {-0.001L, "0.00", "0.00"}, {0.5L, "#.##", ".5"},
        {1.23456L, "0.000", "1.235"}, {1e20L, "0", "100000000000000000000"}, {-3.0L, "0.00;(0.00)", "(3.00)"},
        {0.0L, "0.00;(0.00);Nil", "Nil"}, {7.0L, "0 \"days\"", "7 days"},
    };
    // German writes 1.234,50 where the expected texts have 1,234.50, so formatting that followed
    // the default locale would fail here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) EXPECT_EQ(qv::formatFloat(c.v, c.mask), c.text) << c.mask;
    // A mask used again (its sections are parsed once) gives each value its own section.
    for (int round = 0; round < 2; ++round)
        for (const auto& [v, text] : std::vector<std::pair<long double, const char*>>{{4.5L, "4.50"}, {-4.5L, "(4.50)"}, {0.0L, "Nil"}})
            EXPECT_EQ(qv::formatFloat(v, QStringLiteral("0.00;(0.00);Nil")), QLatin1String(text)) << round;
    // The default locale belongs to the whole process. Left at German, it would reach the tests
    // that run afterwards.
    QLocale::setDefault(QLocale::c());
}

// formatFloat's integer way for money amounts gives the text of the general 18-digit path, byte
// for byte: the .005 edges either side, values whose 18 digits end in an exact tie, the largest
// amounts it takes and the first it leaves, negatives, zeros, masks with 0-4 decimals.
TEST_F(FormattingTest, FastMoneyTextEqualsTheGeneralPath)
{
    const long double values[] = {0.0L, -0.0L, 1.0L, 1.005L, 1.015L, 2.675L, 0.005L, 0.015L, 0.995L, 9.995L, 10.005L, 99.995L,
                                  999.995L, 1234.565L, 1234567.125L, 1234567.135L, 0.125, 2.5L, 100.5L, 1030.0L, 0.01L,
                                  12345678901.235L, 99999999999999.995L, 999999999999999.0L, 999999999999999.5L, 1e15L, 1e15L + 2,
                                  100000000000000.0625L, 10000000000000.03125L, 123456789012.345678L, 0.999999999999999999L,
                                  1.0000000000000000001L, 9.9999999999999999999L, 1e-7L, 4788276.0L, 971142.0L};
    // Besides the plain money masks these cover a currency prefix, quoted text, separate sections
    // for negative and zero, and one mask with ten optional decimals, beyond the four named above.
    const char* masks[] = {"#,##0.00", "0.00", "##########0.00", "#,###.##", "0", "#,##0", "0.000", "#,##0.0000", "$#,##0.00",
                           "0.00;(0.00);Nil", "0.##########", "#,##0.00 \"US$\""};
    // Compares both paths for a value and its negative under every mask. It stops at the first
    // difference and returns false, so the long loops below can break off instead of reporting
    // thousands of failures. ADD_FAILURE is used because a fatal assertion cannot sit in a
    // function that returns a value.
    auto check = [&](long double v) {
        for (const char* mask : masks) {
            const QString m = QString::fromLatin1(mask);
            for (const long double x : {v, -v}) {
                const QString general = qv::formatFloatGeneral(x, m);
                const QString fast = qv::formatFloat(x, m);
                if (fast != general) {
                    // 21 significant digits are enough to tell neighbouring 80-bit long doubles
                    // apart, so the message identifies the exact value that failed.
                    ADD_FAILURE() << std::setprecision(21) << x << " " << mask << ": " << fast.toStdString() << " != " << general.toStdString();
                    return false;
                }
            }
        }
        return true;
    };
    for (const long double v : values) check(v);
    // A double widened to long double keeps its own error: 1.005 arrives as
    // 1.00499999999999989..., which is not the value of 1.005L in the list above.
    for (const double v : {1.005, 2.675, 1234.565, 0.285, 1.045, 8.345}) check(v);   // as the reports hold them
    // Every cent and half cent up to 200.00, then amounts spread up to 10^15 with their
    // neighbours one unit of the last place either side.
    for (int cents = 0; cents <= 40000; ++cents)
        if (!check(static_cast<double>(cents) / 200.0)) break;
    // The fixed seed gives the same 5000 amounts in every run, so a failure can be repeated.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        // The step relies on unsigned 64-bit arithmetic wrapping around, which the language
        // defines. A signed type would not do.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2^53 give a fraction from 0 up to but not including 1. The
        // power of ten then runs from 10^0 to 10^15 as i goes round, so small and large amounts
        // are equally covered.
        const double v = static_cast<double>(seed >> 11) / static_cast<double>(1ULL << 53) * std::pow(10.0, double(i % 16));
        // Moves the amount to the nearest half cent, where rounding to two decimals is decided:
        // 1.2345 * 200 = 246.9, rounded to 247, gives 1.235.
        const double cents = std::round(v * 200) / 200;
        if (!check(cents) || !check(std::nextafter(cents, 0.0)) || !check(std::nextafter(cents, 1e300)) || !check(static_cast<long double>(v)))
            break;
    }
    EXPECT_EQ(qv::formatFloat(-1234.565, QStringLiteral("#,##0.00")), "-1,234.57");
    // The sign is decided after rounding: -0.004 becomes zero at two decimals and is shown without
    // a minus.
    EXPECT_EQ(qv::formatFloat(-0.004, QStringLiteral("#,##0.00")), "0.00");
    EXPECT_EQ(qv::formatFloat(9999999.995L, QStringLiteral("#,##0.00")), "10,000,000.00");   // its 18 digits end in 5000
}

// The text carries at most 15 significant digits. A whole number of 15 digits is written out, one
// of 16 changes to exponent form with its last place rounded (...3456 becomes ...346E15). On the
// small side 0.00001 is still plain and 0.000001 is not.
TEST_F(FormattingTest, GeneralFloatText)
{
    EXPECT_EQ(qv::floatToStrGeneral(1e18L), "1E18");
    EXPECT_EQ(qv::floatToStrGeneral(123456789012345.0L), "123456789012345");
    EXPECT_EQ(qv::floatToStrGeneral(1234567890123456.0L), "1.23456789012346E15");
    EXPECT_EQ(qv::floatToStrGeneral(2.5L), "2.5");
    EXPECT_EQ(qv::floatToStrGeneral(-0.00001L), "-0.00001");
    EXPECT_EQ(qv::floatToStrGeneral(0.000001L), "1E-6");
    // The double 0.1 is not exactly one tenth, but the difference lies beyond the 15th digit and
    // so does not show.
    EXPECT_EQ(qv::floatToStrGeneral(0.1), "0.1");
    EXPECT_EQ(qv::floatToStrGeneral(0.0L), "0");
}

TEST_F(FormattingTest, ReadingNumberTexts)
{
    // The fallback of -1 differs from every expected value in this group, so a text that was
    // refused cannot pass as read.
    EXPECT_EQ(qv::textToFloat(" 12.5 ").value_or(-1), 12.5L);
    EXPECT_EQ(qv::textToFloat("-.5").value_or(-1), -0.5L);
    EXPECT_EQ(qv::textToFloat("+5.").value_or(-1), 5.0L);
    EXPECT_EQ(qv::textToFloat("1E3").value_or(-1), 1000.0L);
    // Grouping commas are refused here, unlike in amount entry, where "1,500.00" is accepted. An
    // exponent without digits also fails.
    for (const char* bad : {"", "-", ".", "1.2.3", "12a", "1,5", "1e", "--1"}) EXPECT_FALSE(qv::textToFloat(bad)) << bad;
    EXPECT_EQ(qv::textToInt("-42").value_or(0), -42);
    // One above the largest int. It must come back empty, not wrapped to a negative number, while
    // the lowest int below is still accepted.
    EXPECT_FALSE(qv::textToInt("2147483648"));
    EXPECT_EQ(qv::textToInt("-2147483648").value_or(0), INT_MIN);
    // blanks around the number (tabs and line ends too) are passed over; none inside it
    EXPECT_EQ(qv::textToInt(" \t07\n").value_or(0), 7);
    // The no-break space counts as a blank too.
    EXPECT_EQ(qv::textToInt(QStringLiteral("\u00a0-3 ")).value_or(0), -3);
    for (const char* bad : {" ", "1 2", "- 1", "+"}) EXPECT_FALSE(qv::textToInt(bad)) << bad;
    // strToInt reports bad text by throwing, where textToInt returns an empty optional.
    EXPECT_THROW(qv::strToInt("ab"), qv::ConversionError);
}

// ---- amount entry ----

struct Entry {
    // Collects the three results of one entry: the reformatted text, the "Y" or "N" verdict and
    // the number. The number starts at -1, so a zero in a result must have been written by the
    // call.
    QString after, good;
    long double value = -1;
};
// Runs c01formatamt on fresh output variables, so no row sees text or flags from the row before.
Entry enter(const QString& text, int decimals)
{
    Entry e;
    qv::c01formatamt(text, e.after, e.value, e.good, decimals);
    return e;
}

TEST_F(FormattingTest, EnteredAmountsWithCents)
{
    // Grouping commas and blanks in the entry are dropped before it is read, and an empty entry
    // counts as zero. Surplus decimals are cut, not rounded (-12.345 becomes -12.34). Typing "0"
    // gives "0.00", but typing "0.00" gives an empty text.
    struct Case {
        const char* text;
        long double value;
        const char* after;
    } cases[] = {
        {"1234", 1234.0L, "1,234.00"}, {".5", 0.5L, "0.50"}, {"0", 0.0L, "0.00"}, {"", 0.0L, "0.00"},
        {"-5", -5.0L, "-5.00"}, {"1,500.00", 1500.0L, "1,500.00"}, {"1,234.5", 1234.5L, "1,234.50"},
        {"-12.345", -12.34L, "-12.34"}, {"1 000 000", 1000000.0L, "1,000,000.00"}, {"0.00", 0.0L, ""},
    };
    for (const auto& c : cases) {
        const Entry e = enter(c.text, 2);
        EXPECT_EQ(e.good, "Y") << c.text;
        // Both sides are narrowed to double, so a difference in the extra long double digits does
        // not count.
        EXPECT_EQ(double(e.value), double(c.value)) << c.text;
        EXPECT_EQ(e.after, c.after) << c.text;
    }
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(FormattingTest, RejectedEntries)
{
    // A second point, or a sign after the first character, gets the "too many points" message.
    // Other characters, and a leading plus, are quoted in front of the second message. The texts
    // are compared whole, blanks included.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1.2.3", "Invalid Amount - too many points"}, {"5-", "Invalid Amount - too many points"},
        {"1+1", "Invalid Amount - too many points"}, {"12a", "12ais an invalid amount "},
        {"12.5x", "12.5xis an invalid amount "}, {"+5", "+5is an invalid amount "},
    };
    for (const auto& c : cases) {
        // Without this the list of texts would still hold the messages of earlier rows.
        dialogs->clear();
        const Entry e = enter(c.text, 2);
        EXPECT_EQ(e.good, "N") << c.text;
        EXPECT_EQ(double(e.value), 0.0) << c.text;
        EXPECT_EQ(e.after, "0.00") << c.text;
        EXPECT_EQ(dialogs->texts(), QStringList{c.message}) << c.text;
    }
}

TEST_F(FormattingTest, EnteredAmountsWithoutCentsAndWithFourDecimals)
{
    qv::ctx().showcents = QStringLiteral("N");
    Entry e = enter("1234.56", 2);
    EXPECT_EQ(double(e.value), 1234.56);
    // Hiding the cents affects the text alone: the value above keeps 1234.56. The text is cut, as
    // rounding would have given 1,235.
    EXPECT_EQ(e.after, "1,234");
    e = enter("", 2);
    EXPECT_EQ(e.after, "0");
    qv::ctx().showcents = QStringLiteral("Y");
    e = enter("1.23456", 4);
    // The fifth decimal is cut: rounding 1.23456 to four places would give 1.2346.
    EXPECT_EQ(double(e.value), 1.2345);
    EXPECT_EQ(e.after, "1.2345");
    e = enter("0", 4);
    EXPECT_EQ(e.after, "0.0000");
    e = enter("-", 2);   // a lone sign reads as zero
    EXPECT_EQ(e.good, "Y");
    EXPECT_EQ(double(e.value), 0.0);
    // The typed sign stays in the text although the value is zero, whereas formatFloat drops it.
    EXPECT_EQ(e.after, "-0.00");
    e = enter("2.5", 3);
    EXPECT_EQ(double(e.value), 2.5);
    EXPECT_EQ(e.after, "2.500");
}

TEST_F(FormattingTest, SaveChangesQuestion)
{
    // c09madechg asks its question when madechange is "Y", puts the answer in foundflag and clears
    // madechange. The answer has to be queued before the call.
    qv::vars().madechange = QStringLiteral("Y");
    dialogs->answer(qv::Answer::No);
    qv::c09madechg();
    EXPECT_EQ(qv::ctx().foundflag, "N");
    EXPECT_EQ(qv::vars().madechange, "N");
    // Has to be set again, because the first call cleared it.
    qv::vars().madechange = QStringLiteral("Y");
    dialogs->answer(qv::Answer::Yes);
    qv::c09madechg();
    EXPECT_EQ(qv::ctx().foundflag, "Y");
    qv::c09madechg();   // nothing changed: no question
    EXPECT_EQ(qv::ctx().foundflag, "N");
    // Three calls but two questions, since the last one found madechange already cleared.
    EXPECT_EQ(dialogs->texts().size(), 2);
}

TEST_F(FormattingTest, RunRateConversions)
{
    // A run rate of zero is replaced by 1, and the new rate stays in vars(), so the division is
    // defined.
    qv::vars().runrate = 0;
    EXPECT_EQ(double(qv::c07multdiv(12.345)), 12.34);
    EXPECT_EQ(double(qv::vars().runrate), 1.0);
    // From here amounts are divided by 4: 10.00 becomes 2.50, and 0.005 becomes 0.00125, which
    // rounds to nothing.
    qv::vars().runrate = 4;
    EXPECT_EQ(double(qv::c07multdiv(10.0)), 2.5);
    EXPECT_EQ(double(qv::c07multdiv(0.005)), 0.0);
    EXPECT_EQ(double(qv::c07multdiv(0.03)), 0.01);  // 0.0075 goes up to a cent
    EXPECT_EQ(double(qv::c07multdiv(0.02)), 0.0);   // 0.005 goes down to 0
    EXPECT_EQ(double(qv::c02dropcents(10.0)), 2.0);   // 2.5 - 0.49 = 2.01
    EXPECT_EQ(double(qv::c02dropcents(11.0)), 2.0);   // 2.75 - 0.49 = 2.26
    EXPECT_EQ(double(qv::c02dropcents(12.0)), 3.0);   // 3 - 0.49 = 2.51
    EXPECT_EQ(double(qv::c03roundamt(10.0)), 2.0);    // 2.5 goes to even 2
    EXPECT_EQ(double(qv::c03roundamt(14.0)), 4.0);    // 3.5 goes to even 4
    // At rate 1 nothing is divided, which shows the rounding by itself: 2.5 goes to the even 2.
    qv::vars().runrate = 1;
    EXPECT_EQ(double(qv::c03roundamt(2.5)), 2.0);
    EXPECT_EQ(qv::vars().quitrun, "N");
}

// ---- import fields ----

TEST_F(FormattingTest, CommaFieldsTrimAndDropQuotes)
{
    // The last field has no comma after it. The third call therefore returns an empty text and
    // leaves "x" in importline, so a field needs its closing separator to be read.
    qv::vars().importline = QStringLiteral("\"A1\",  12 ,x");
    QString f;
    qv::c12field(f);
    EXPECT_EQ(f, "A1");
    qv::c12field(f);
    EXPECT_EQ(f, "12");
    qv::c12field(f);
    EXPECT_EQ(f, "");
    EXPECT_EQ(qv::vars().importline, "x");
    // Tabs, line ends and quotes around a field are stripped along with blanks, and an empty field
    // between two commas still takes a call of its own.
    qv::vars().importline = QStringLiteral("a,,b,\t\"Smith, J\"\r,");
    qv::c12field(f);
    EXPECT_EQ(f, "a");
    qv::c12field(f);
    EXPECT_EQ(f, "");
    qv::c12field(f);
    EXPECT_EQ(f, "b");
    qv::c12field(f);   // quotes do not enclose: the comma inside ends the field
    EXPECT_EQ(f, "Smith");
    qv::c12field(f);
    EXPECT_EQ(f, "J");
}

TEST_F(FormattingTest, BlankSeparatedAndSemicolonFields)
{
    // "B" makes a blank the separator in place of the comma. The rule about the closing separator
    // stays: "34" is not returned.
    qv::ctx().p7flag109 = QStringLiteral("B");
    qv::vars().importline = QStringLiteral("12 34");
    QString f;
    qv::c12field(f);
    EXPECT_EQ(f, "12");
    qv::c12field(f);
    EXPECT_EQ(f, "");
    EXPECT_EQ(qv::vars().importline, "34");
    // With blanks as separators the comma belongs to the number, so the whole 1,234 is read. In
    // the comma mode of the next test the same text gives 1.
    qv::vars().importline = QStringLiteral("1,234 x");
    int n = -1;
    qv::c15integer(n);
    EXPECT_EQ(n, 1234);
    // c13field splits at the semicolon even while the blank switch is on.
    qv::vars().importline = QStringLiteral("a;b");
    qv::c13field(f);
    EXPECT_EQ(f, "a");
}

TEST_F(FormattingTest, WholeNumberFields)
{
    // A point is dropped, not treated as a decimal mark, so "12.5" reads as 125. A sign counts in
    // front of the digits, but one between them makes the result 0, as do a missing number and one
    // too large for an int.
    struct Case {
        const char* line;
        int value;
    } cases[] = {
        {"1,234,", 1},        // "," separates the fields
        {"abc,", 0}, {"12.5,", 125}, {"-7,", -7}, {",", 0}, {"1-2,", 0}, {"99999999999,", 0}, {" +3 ,", 3},
    };
    for (const auto& c : cases) {
        qv::vars().importline = c.line;
        // No row expects -1, so a zero result must have been written by the call.
        int v = -1;
        QString before;
        qv::c11int(before, v);
        EXPECT_EQ(v, c.value) << c.line;
    }
    // This converter has no parameters: it reads intfield and leaves its result in intresult. The
    // letter is dropped and the digits close up, so "4x2" gives 42.
    qv::vars().intfield = QStringLiteral("4x2");
    qv::c17convertinteger();
    EXPECT_EQ(qv::vars().intresult, 42);
}

TEST_F(FormattingTest, AmountFields)
{
    // Value and flag are separate results. Letters clear fieldnumeric though the digits still give
    // a value (12.5x gives 12.5), while "1.2.3" has acceptable characters but no usable value, so
    // it is 0 with the flag set.
    struct Case {
        const char* line;
        double value;
        bool numeric;
    } cases[] = {
        {"\"1,234.50\";", 1, true},   // the comma ends the field; its quote is dropped
        {"12.75,", 12.75, true}, {"-,", 0, true}, {",", 0, true}, {"12.5x,", 12.5, false},
        {"1.2.3,", 0, true}, {"R 100,", 100, false}, {" 7 ,", 7, true},
    };
    for (const auto& c : cases) {
        qv::vars().importline = c.line;
        long double v = -1;
        QString before;
        qv::c14amt(before, v);
        EXPECT_EQ(double(v), c.value) << c.line;
        EXPECT_EQ(qv::vars().fieldnumeric, c.numeric) << c.line;
    }
    // With blanks as separators the comma stays in the field. The amount is read across it as
    // 1234.5, but fieldnumeric turns false.
    qv::ctx().p7flag109 = QStringLiteral("B");
    qv::vars().importline = QStringLiteral("1,234.50 next");
    long double v = -1;
    QString before;
    qv::c14amt(before, v);
    EXPECT_EQ(double(v), 1234.5);
    EXPECT_FALSE(qv::vars().fieldnumeric);
}

TEST_F(FormattingTest, LastAmountOfALine)
{
    // At most ten digits are taken before the point and two decimals after it, the rest being cut.
    // A sign, or a letter after the point, makes the result 0, while a point with nothing after it
    // is accepted.
    struct Case {
        const char* line;
        double value;
    } cases[] = {
        {"123.456,x", 123.45}, {"12345678901", 1234567890}, {"5", 5}, {"", 0}, {"-5", 0}, {"7.", 7}, {"7.a", 0},
    };
    for (const auto& c : cases) {
        qv::vars().importline = c.line;
        long double v = -1;
        qv::c16lastamt(QString(), v);
        EXPECT_EQ(double(v), c.value) << c.line;
    }
    qv::vars().importline = QStringLiteral("0123");
    // 99 is neither zero nor the number in the line, so an untouched value can be told from a
    // written one.
    long double v = 99;
    qv::c16lastamt(QString(), v);
    EXPECT_EQ(double(v), 99.0);   // a leading zero leaves the value as it was
}

TEST_F(FormattingTest, FixedWidthFieldsAndClockTimes)
{
    // Positions count from 1 and the second argument is a length. Characters 4 to 7 are " 12 ",
    // returned right-aligned in the same width as "  12". The line is not consumed, so the next
    // call can go back to position 1.
    qv::vars().importline = QStringLiteral("EMP 12 0815X");
    QString s;
    qv::c26rdascii(4, 4, s);
    EXPECT_EQ(s, "  12");
    qv::c26rdascii(1, 3, s);
    EXPECT_EQ(s, "EMP");
    // Minutes go up to the next full quarter: 0801 already counts as 8.25, 0815 stays there, and
    // 0846 reaches the next hour.
    struct Case {
        const char* time;
        double hours;
    } cases[] = {{"0800", 8}, {"0801", 8.25}, {"0815", 8.25}, {"0816", 8.5}, {"0830", 8.5}, {"0831", 8.75}, {"0845", 8.75}, {"0846", 9.0}, {"1259", 13.0}};
    for (const auto& c : cases) {
        // The extra character in front moves the time to position 2, so the start argument is
        // tested as well.
        qv::vars().importline = QStringLiteral("X") + c.time;
        qv::c27rdtime(2, 4);
        EXPECT_EQ(double(qv::vars().clockhours), c.hours) << c.time;
    }
    // Hours that are not digits raise an exception and are not read as zero.
    qv::vars().importline = QStringLiteral("ab15");
    EXPECT_THROW(qv::c27rdtime(1, 4), qv::ConversionError);
}

} // namespace
