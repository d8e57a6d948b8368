// Fixed-width text shaping, the import-file check, the name order and tables of texts.
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "common/texttable.h"
#include "support/fixtures.h"

#include <QFile>
#include <iterator>
#include <gtest/gtest.h>


namespace {

// One row holds the input, the target width and the exact result; the loops print input and width
// on failure, so the broken row can be told from the log.
struct JustifyCase {
    const char* in;
    int width;
    const char* out;
};

TEST(Text, RightJustify)
{
    // Blanks and the plus sign go before the width is applied: "1 234" becomes 1234 and takes one
    // blank in front at width 5. Text that is too long keeps its left part, and a width of zero or
    // less gives an empty text.
    const JustifyCase cases[] = {
        {"12", 5, "   12"}, {"1 234", 5, " 1234"}, {"123456", 5, "12345"}, {"12345", 5, "12345"},
        {"+12", 5, "   12"}, {"", 3, "   "}, {"12", 0, ""}, {"12", -1, ""}, {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::a22rightjustify(c.in, c.width), c.out) << c.in << "/" << c.width;
}

TEST(Text, RightSpaceJustifyKeepsPlus)
{
    // Inner blanks still go, so the ten digits take two blanks at width 12. The plus counts as a
    // character here: "+12" gets two blanks at width 5, where a22rightjustify gives three.
    const JustifyCase cases[] = {
        {"123 456 7890", 12, "  1234567890"}, {"123 456 7890", 5, "12345"}, {"+12", 5, "  +12"}, {"12", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::a24rspacejustify(c.in, c.width), c.out) << c.in << "/" << c.width;
}

TEST(Text, LeftJustify)
{
    // The cut comes before the blanks move: 15 characters at width 12 become three blanks and
    // ABCDEFGHI, then the blanks go to the end. Moving first would have kept JKL. Short text is
    // not padded to the width.
    const JustifyCase cases[] = {
        {"   ABCDEFGHIJKL", 12, "ABCDEFGHI   "}, {"  AB", 12, "AB  "}, {"AB", 5, "AB"}, {"", 5, ""},
        {"     ", 3, "   "}, {" ABCDEF", 3, "AB "}, {"ABC", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::a23leftjustify(c.in, c.width), c.out) << c.in << "/" << c.width;
}

TEST(Text, RightJustBlanks)
{
    // The padding fits the length before trimming: "AB  " is 4 long, so width 5 adds one blank to
    // the trimmed "AB" and the result has 3 characters. Text over the width is not cut.
    const JustifyCase cases[] = {
        {"AB", 5, "AB   "}, {"AB  ", 5, "AB "}, {" AB", 5, " AB  "}, {"ABCDEF", 5, "ABCDEF"}, {"A B ", 4, "A B"},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::a25rjustblanks(c.in, c.width), c.out) << c.in << "/" << c.width;
}

// Stored keys keep their leading blanks ("  1" is pay point 1); only the padding on the right goes.
TEST(Text, TrailingBlanksAndSpace)
{
    // Each input is run through both functions, because they differ only where a tab or line end
    // is involved: for "AB \t " the first stops at the tab, the second goes on to "AB".
    struct Case {
        const char* in;
        const char* blanks;
        const char* space;
    };
    const Case cases[] = {
        {"AB  ", "AB", "AB"},       {"  1 ", "  1", "  1"}, {"", "", ""},   {"   ", "", ""},
        {"A B", "A B", "A B"},      {"AB\t\n", "AB\t\n", "AB"}, {"AB \t ", "AB \t", "AB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv::withoutTrailingBlanks(QString::fromLatin1(c.in)), QString::fromLatin1(c.blanks)) << c.in;
        EXPECT_EQ(qv::withoutTrailingSpace(QString::fromLatin1(c.in)), QString::fromLatin1(c.space)) << c.in;
    }
}

class TextState : public ::testing::Test {
protected:
    // The context and the shared variables are global, so a flag or file name left by an earlier
    // test would otherwise decide the outcome of the next one.
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
    }
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(TextState, ChosenImportFileMustExist)
{
    qvtest::TempRoot root;
    // No file name has been chosen since the reset, which is a different complaint from a chosen
    // file that is absent.
    qv::b01exist();
    EXPECT_EQ(qv::vars().existflag, "N");
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error), QStringList{"Please highlight a valid file"});

    // The checks compare the whole list of recorded messages, so the earlier one has to go first.
    dialogs->clear();
    qv::vars().outfilename = QStringLiteral("in.csv");
    qv::vars().outfilepath = root.file(QStringLiteral("in.csv"));
    qv::b01exist();
    EXPECT_EQ(qv::vars().existflag, "N");
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error), QStringList{"File does not exist. Please click on required file"});

    dialogs->clear();
    // Opening for writing creates the file, and an empty one is enough: the check asks whether it
    // exists, not what it holds.
    QFile f(qv::vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qv::b01exist();
    EXPECT_EQ(qv::vars().existflag, "Y");
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(TextState, TimesAndNames)
{
    // Only the first eight characters are kept, which drops the milliseconds; a shorter time such
    // as 9:05 passes through without padding.
    qv::vars().timetext = QStringLiteral("10:15:30.123");
    qv::b19times();
    EXPECT_EQ(qv::vars().timetext8, "10:15:30");
    qv::vars().timetext = QStringLiteral("9:05");
    qv::b19times();
    EXPECT_EQ(qv::vars().timetext8, "9:05");

    qv::ctx().p7flag103 = QStringLiteral("S");
    qv::a169othername(QStringLiteral("Moyo"), QStringLiteral("Tendai"));
    EXPECT_EQ(qv::vars().displayname, "Moyo");
    EXPECT_EQ(qv::vars().othername, "Tendai");
    // With no second name the first one fills the gap under either flag: S puts it in othername,
    // and F, which swaps the two, puts it in displayname.
    qv::a169othername(QStringLiteral("Moyo"), QString());
    EXPECT_EQ(qv::vars().othername, "Moyo");
    qv::ctx().p7flag103 = QStringLiteral("F");
    qv::a169othername(QStringLiteral("Moyo"), QStringLiteral("Tendai"));
    EXPECT_EQ(qv::vars().displayname, "Tendai");
    EXPECT_EQ(qv::vars().othername, "Moyo");
    qv::a169othername(QStringLiteral("Moyo"), QString());
    EXPECT_EQ(qv::vars().displayname, "Moyo");
}

TEST_F(TextState, WaitMessageAsksToReleaseTheLockOnNo)
{
    // The counter shows that the callback runs once on No, with a true result, and not at all on
    // Yes.
    int released = 0;
    const auto release = [&released] { ++released; };
    dialogs->answer(qv::Answer::Yes);
    EXPECT_FALSE(qv::a21waitmsg(release));
    EXPECT_EQ(released, 0);
    dialogs->answer(qv::Answer::No);
    EXPECT_TRUE(qv::a21waitmsg(release));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).value(0),
              "Sorry but you cannot choose this option right now. Please try later");
}

// A table assigned from another holds the other's texts entry for entry, whatever each held
// before: a null text stays apart from an empty one, and the two tables stay independent.
TEST(Text, TextTableAssignmentCopiesEveryEntry)
{
    const QString literal = QStringLiteral("N");
    const QString heap = QString::fromLatin1("payslip line");
    const QString empty = QString::fromLatin1("");
    // The comparison further down means nothing unless this entry is empty without being null.
    ASSERT_FALSE(empty.isNull());
    const QString values[] = {QString(), empty, literal, heap, QStringLiteral("Y"), heap.left(3)};
    constexpr std::size_t n = std::size(values);
    // Each shift rotates the target's old contents, so over six rounds every entry replaces every
    // kind of value. At shift 1, to[0] starts out empty and must end up null.
    for (std::size_t shift = 0; shift < n; ++shift) {
        qv::TextTable<n> from, to;
        for (std::size_t i = 0; i < n; ++i) {
            from[i] = values[i];
            to[i] = values[(i + shift) % n];
        }
        to = from;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(to[i], values[i]) << shift << ' ' << i;
            // Qt treats a null and an empty QString as equal, so the comparison above cannot tell
            // them apart.
            EXPECT_EQ(to[i].isNull(), values[i].isNull()) << shift << ' ' << i;
        }
        from[3] = QStringLiteral("changed");
        from[2].clear();
        to[0] += QLatin1Char('x');
        EXPECT_EQ(to[3], heap);
        EXPECT_EQ(to[2], literal);
        EXPECT_EQ(from[0], QString());
        EXPECT_TRUE(from[0].isNull());
    }

    // a longer table, alike but for a few entries here and there (the first, inside, the last)
    for (const std::size_t differ : {std::size_t(0), std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(39)}) {
        qv::TextTable<40> from, to;
        // The step of 3 meets six values, so only values[0], the null text, and values[3], the
        // heap text, are used. Entries 0, 15 and 39 are among those filled; 16 and 17 lie in a
        // gap.
        for (std::size_t i = 0; i < 40; i += 3) from[i] = to[i] = values[i % n];
        from[differ] = QStringLiteral("other");
        to = from;
        for (std::size_t i = 0; i < 40; ++i) {
            EXPECT_EQ(to[i], from[i]) << differ << ' ' << i;
            EXPECT_EQ(to[i].isNull(), from[i].isNull()) << differ << ' ' << i;
        }
    }
}

} // namespace
