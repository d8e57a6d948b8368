// Date texts: splitting every form the program meets, the registers, repairs and other forms.
#include "common/context.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>


namespace {

using qv::ctx;
using qv::vars;

// Checks the routines that split, repair, compare and rewrite date texts. Most of them work
// through shared state: a test puts a text in datetext, often picks one of four registers with
// datereg, calls the routine and reads the text, parts, registers and flags back from ctx() and
// vars(). Both are reset before each test, because what one routine leaves behind would otherwise
// reach the next. The fixed date in today is what the repair of imported dates falls back on. A
// derived fixture adds a temporary company database for the two routines that read through its
// data module.
class DatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
        ctx().today = QStringLiteral("15/06/2025");
    }
};

TEST_F(DatesTest, SplitKeepsTheShapeOfTheParts)
{
    // The expected texts show the rules: blanks are dropped, a one-digit day gets a zero, and
    // "Mar" becomes "3" without one. A two-digit year is completed only when a capitalised month
    // name is converted, 19 to 2019 and 25 to 1925. An unknown name such as "Xyz" stays but still
    // counts as converted, while lower-case "mar" does not.
    struct Case {
        const char* in;
        const char* out;
        const char* yeartext2;
        const char* converted;
    } cases[] = {
        {"5-Mar-19", "05/3/2019", "19", "Y"},   {"5-Mar-25", "05/3/1925", "25", "Y"},
        {"5-mar-19", "05/mar/19", "", "N"},     {"05/03/25", "05/03/25", "", "N"},
        {"01/02/2025 10:30", "01/02/20251", "25", "N"}, {"7/3/2025", "07/03/2025", "25", "N"},
        {" 7 / 3 / 2025", "07/03/2025", "25", "N"}, {"5-Xyz-19", "05/Xyz/2019", "19", "Y"},
        {"", "//", "", "N"}, {"12", "12//", "", "N"},
    };
    for (const auto& c : cases) {
        // Clears the flags and the two-digit year of the previous case, so that the empty and "N"
        // expectations test this split alone.
        qv::resetSharedVars();
        ctx().datetext = c.in;
        qv::z11splitdate();
        EXPECT_EQ(ctx().datetext, c.out) << c.in;
        EXPECT_EQ(vars().yeartext2, c.yeartext2) << c.in;
        EXPECT_EQ(vars().dateconverted, c.converted) << c.in;
        // Splitting rewrites datetext, so the text as it came in is kept in two places, datebefore
        // and earlier.
        EXPECT_EQ(vars().datebefore, c.in);
        EXPECT_EQ(ctx().earlier, c.in);
    }
}

TEST_F(DatesTest, SeparateFillsTheChosenRegister)
{
    // In "12/31/2025" the second part cannot be a month, so day and month change places and the
    // register gets 31 and 12. "05-Mar-25" reaches the register as year 1925.
    struct Case {
        const char* in;
        const char* out;
        int day, month, year;
    } cases[] = {
        {"7/3/2025", "07/03/2025", 7, 3, 2025},    {"12/31/2025", "31/12/2025", 31, 12, 2025},
        {"31-12-2025", "31/12/2025", 31, 12, 2025}, {"05-Mar-25", "05/3/1925", 5, 3, 1925},
        {"01/02/2025 10:30", "01/02/20251", 1, 2, 20251},
    };
    for (const auto& c : cases) {
        ctx().datetext = c.in;
        ctx().datereg = 2;
        qv::z13separatedate();
        EXPECT_EQ(ctx().datetext, c.out) << c.in;
        EXPECT_EQ(ctx().day2, c.day) << c.in;
        EXPECT_EQ(ctx().month2, c.month) << c.in;
        EXPECT_EQ(ctx().year2, c.year) << c.in;
    }
    // each register on its own; another datereg fills none
    for (int reg = 1; reg <= 5; ++reg) {
        // The reset puts all registers at 0, so a 28 can only come from this call. Value 5 names
        // no register, and all four days must stay 0.
        qv::resetContext();
        ctx().datetext = QStringLiteral("28/02/2024");
        ctx().datereg = reg;
        qv::z13separatedate();
        const int days[] = {ctx().day1, ctx().day2, ctx().day3, ctx().day4};
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(days[r - 1], r == reg ? 28 : 0) << reg;
    }
}

// The common "dd/mm/yyyy" text and the same date written otherwise leave the same parts, text
// and register; a copy taken of a part before the next split keeps its value.
TEST_F(DatesTest, PlainDateTextSplitsAsAnyOther)
{
    // A row gives one date in the plain form and in another form, and both must leave the same
    // results. The second row also covers turning the parts round: "05/13/2025" ends with day "13"
    // and month "05".
    struct Case {
        const char* plain;
        const char* other;
        const char* out;
        const char* day;
        const char* month;
        int dayreg, monthreg, yearreg;
    } cases[] = {
        {"28/02/2024", "28/2/2024", "28/02/2024", "28", "02", 28, 2, 2024},
        {"05/13/2025", "5/13/2025", "13/05/2025", "13", "05", 13, 5, 2025},
        {"00/00/0000", "0/0/0000", "00/00/0000", "00", "00", 0, 0, 0},
        {"31/12/1999", " 31/12/1999", "31/12/1999", "31", "12", 31, 12, 1999},
    };
    for (const auto& c : cases) {
        for (const char* in : {c.plain, c.other}) {
            qv::resetContext();
            qv::resetSharedVars();
            ctx().datetext = in;
            // Register 4 is the target, which lets the check at the end of the loop show that
            // registers 1 to 3 stay untouched.
            ctx().datereg = 4;
            qv::z13separatedate();
            EXPECT_EQ(ctx().datetext, c.out) << in;
            EXPECT_EQ(ctx().daytext, c.day) << in;
            EXPECT_EQ(ctx().monthtext, c.month) << in;
            // The year is cut from the expected text: from "28/02/2024", position 6 gives "2024"
            // and position 8 gives "24".
            EXPECT_EQ(ctx().yeartext4, QString::fromLatin1(c.out).mid(6)) << in;
            EXPECT_EQ(vars().yeartext2, QString::fromLatin1(c.out).mid(8)) << in;
            EXPECT_EQ(vars().datebefore, in);
            EXPECT_EQ(ctx().earlier, in);
            EXPECT_EQ(vars().dateconverted, "N") << in;
            EXPECT_EQ(ctx().day4, c.dayreg) << in;
            EXPECT_EQ(ctx().month4, c.monthreg) << in;
            EXPECT_EQ(ctx().year4, c.yearreg) << in;
            EXPECT_EQ(ctx().day1 + ctx().day2 + ctx().day3, 0) << in;
        }
    }

    qv::resetContext();
    ctx().datetext = QStringLiteral("01/02/2025");
    qv::z11splitdate();
    // QString copies share one buffer until either side is changed. If the next split wrote over
    // the old parts in place, these copies would change too and day would read "09" and not "01".
    const QString day = ctx().daytext, month = ctx().monthtext, year = ctx().yeartext4, year2 = vars().yeartext2;
    ctx().datetext = QStringLiteral("09/08/2031");
    qv::z11splitdate();
    EXPECT_EQ(day, "01");
    EXPECT_EQ(month, "02");
    EXPECT_EQ(year, "2025");
    EXPECT_EQ(year2, "25");
    EXPECT_EQ(ctx().daytext, "09");
    EXPECT_EQ(ctx().monthtext, "08");
    EXPECT_EQ(ctx().yeartext4, "2031");
    EXPECT_EQ(vars().yeartext2, "31");
    // the split again of a text whose parts own their buffers
    ctx().datetext = QStringLiteral("10/11/2032");
    qv::z11splitdate();
    EXPECT_EQ(ctx().daytext, "10");
    EXPECT_EQ(ctx().monthtext, "11");
    EXPECT_EQ(ctx().yeartext4, "2032");
    EXPECT_EQ(vars().yeartext2, "32");
}

TEST_F(DatesTest, PlainFormNumbersAreReadAsWrittenOrNotAtAll)
{
    // The plain form is exactly two digits, slash, two digits, slash, four digits. One blank, a
    // short part or another separator is enough to refuse the text. There is no check of the
    // calendar: "00/00/0000" is accepted and gives three zeros.
    struct Case {
        const char* text;
        bool plain;
        int day, month, year;
    } cases[] = {
        {"28/02/2024", true, 28, 2, 2024},
        {"05/13/2025", true, 5, 13, 2025},   // the month part as written: not turned round
        {"00/00/0000", true, 0, 0, 0},
        {"31/12/1999", true, 31, 12, 1999},
        {"28/2/2024", false, 0, 0, 0}, {"8/02/2024", false, 0, 0, 0}, {"28/02/24", false, 0, 0, 0},   // short parts
        {"28-02-2024", false, 0, 0, 0}, {"28.02.2024", false, 0, 0, 0}, {"28/02-2024", false, 0, 0, 0},
        {" 28/02/2024", false, 0, 0, 0}, {"28/02/2024 ", false, 0, 0, 0}, {"28 /02/2024", false, 0, 0, 0},
        {"28/02/20245", false, 0, 0, 0}, {"2024/02/28", false, 0, 0, 0}, {"28/0a/2024", false, 0, 0, 0},
        {"28/Feb/2024", false, 0, 0, 0}, {"", false, 0, 0, 0}, {"//", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no accepted text can give, to prove that a refused text leaves the
        // outputs alone. Zero would not do, since "00/00/0000" gives zeros.
        int day = -1, month = -1, year = -1;
        EXPECT_EQ(qv::plainDateNumbers(QString::fromLatin1(c.text), day, month, year), c.plain) << c.text;
        if (c.plain) {
            EXPECT_EQ(day, c.day) << c.text;
            EXPECT_EQ(month, c.month) << c.text;
            EXPECT_EQ(year, c.year) << c.text;
        } else {
            EXPECT_EQ(day, -1) << c.text;
            EXPECT_EQ(month, -1) << c.text;
            EXPECT_EQ(year, -1) << c.text;
        }
    }
    // digits of another script are not ASCII digits
    int day = -1, month = -1, year = -1;
    // QChar::isDigit accepts decimal digits of every script, so a check built on it would let this
    // text through.
    EXPECT_FALSE(qv::plainDateNumbers(QStringLiteral("\u0662\u0668/02/2024"), day, month, year));
    EXPECT_EQ(day, -1);
}

TEST_F(DatesTest, SeparateRejectsPartsThatAreNotNumbers)
{
    // The bad parts sit in different places: letters throughout, missing parts, and a month name
    // where the day belongs. "5-mar-19" fails because the lower-case name is not turned into a
    // number by the split.
    const char* bad[] = {"ab/cd/ef", "", "1/2/", "//2025", "Mar/7/2025", "5-mar-19"};
    for (const char* t : bad) {
        ctx().datetext = t;
        ctx().datereg = 1;
        EXPECT_THROW(qv::z13separatedate(), qv::ConversionError) << t;
    }
    // parts stored before the bad one stay: year, then month, then day
    qv::resetContext();
    ctx().datetext = QStringLiteral("xx/05/2025");
    ctx().datereg = 3;
    // The exception comes after year and month are stored, so register 3 is left half filled with
    // 2025 and 5, and the day keeps its 0 from the reset. A caller that catches it cannot count on
    // the old register values.
    EXPECT_THROW(qv::z13separatedate(), qv::ConversionError);
    EXPECT_EQ(ctx().year3, 2025);
    EXPECT_EQ(ctx().month3, 5);
    EXPECT_EQ(ctx().day3, 0);
}

TEST_F(DatesTest, YearFirstReverseAndZeroFill)
{
    // Day and month are filled with zeros on the way, which makes the year-first text fit for
    // sorting.
    ctx().datetext = QStringLiteral("7/3/2025");
    ctx().datereg = 1;
    qv::z12dateyrfirst();
    EXPECT_EQ(ctx().datetext, "2025/03/07");

    // Two-digit years are completed as in the split, 19 to 2019 and 25 to 1925. A year that is not
    // a number, "ab", is passed through while day and month still get their zeros.
    struct Case {
        const char* in;
        const char* out;
    } zero[] = {{"1/2/19", "01/02/2019"}, {"1/2/25", "01/02/1925"}, {"1/2/5", "01/02/205"}, {"01/02/2025", "01/02/2025"}, {"1/2/ab", "01/02/ab"}};
    for (const auto& c : zero) {
        ctx().datetext = c.in;
        qv::z14zerofilldate();
        EXPECT_EQ(ctx().datetext, c.out) << c.in;
    }
    ctx().datetext = QStringLiteral("2025-03-07");
    qv::z21reversedate();
    EXPECT_EQ(ctx().datetext, "07/03/2025");
    // The reversal wants the full ten characters; a text with one-digit parts comes back
    // unchanged.
    ctx().datetext = QStringLiteral("2025-3-7");
    qv::z21reversedate();
    EXPECT_EQ(ctx().datetext, "2025-3-7");
}

TEST_F(DatesTest, Separators)
{
    ctx().datetext = QStringLiteral("07-03-2025");
    qv::z15checkdash();
    EXPECT_EQ(ctx().datetext, "07/03/2025");
    EXPECT_EQ(vars().dashflag, "Y");
    // The text has slashes by now, and the flag goes back to "N": it tells about the last call
    // only, so it must be read before the next one.
    qv::z15checkdash();
    EXPECT_EQ(vars().dashflag, "N");
    // The direction follows usedash. It is still unset here, so dashes become slashes; with "Y"
    // below, slashes become dashes.
    EXPECT_EQ(qv::z16usedash("07-03-2025"), "07/03/2025");
    vars().usedash = QStringLiteral("Y");
    EXPECT_EQ(qv::z16usedash("07/03/2025"), "07-03-2025");
}

TEST_F(DatesTest, Compare)
{
    // The result names the later date: 1 for the first, 2 for the second. Equal dates give 1, so 1
    // means the first is not earlier. "12/31/2024" is read as 31 December and so lies before 1
    // January 2025.
    struct Case {
        const char* first;
        const char* second;
        int result;
    } cases[] = {
        {"01/02/2025", "02/02/2025", 2}, {"02/02/2025", "01/02/2025", 1}, {"01/02/2025", "01/02/2025", 1},
        {"31/12/2024", "01/01/2025", 2}, {"01/03/2025", "28/02/2025", 1}, {"12/31/2024", "01/01/2025", 2},
    };
    for (const auto& c : cases) {
        ctx().datetext = c.first;
        vars().datetext2 = c.second;
        qv::z17comparedates();
        EXPECT_EQ(vars().worknumber, c.result) << c.first << " " << c.second;
        // The comparison leaves datetext exactly as given, even a text with the month first.
        EXPECT_EQ(ctx().datetext, c.first);
    }
}

TEST_F(DatesTest, CheckMonth)
{
    // A year-first text is turned round and filled with blanks, not zeros: "2025/3/7" gives " 7/
    // 3/2025". Swapping day and month also counts as a fix; changing only the separators does not.
    struct Case {
        const char* in;
        const char* out;
        const char* fixed;
    } cases[] = {
        {"2025/3/7", " 7/ 3/2025", "Y"}, {"07.03.2025", "07/03/2025", "N"}, {"12-31-2025", "31/12/2025", "Y"},
        {"7 3 2025", "7 3 2025//", "N"},
    };
    for (const auto& c : cases) {
        // This text has no separators, so it cannot be split into three numbers and the call
        // throws. Its expected text and flag are not compared. QString is needed here because
        // comparing two char pointers would compare addresses.
        if (QString(c.in) == "7 3 2025") {
            EXPECT_THROW(qv::z22checkmonth(c.in), qv::ConversionError);
            continue;
        }
        EXPECT_EQ(qv::z22checkmonth(c.in), c.out) << c.in;
        EXPECT_EQ(vars().datefixed, c.fixed) << c.in;
        // foundflag is the opposite of datefixed: a text that had to be fixed reports "N".
        EXPECT_EQ(ctx().foundflag, QString(c.fixed) == "Y" ? "N" : "Y") << c.in;
    }
}

TEST_F(DatesTest, ImportedDatesAreRepairedOrRefused)
{
    // Three outcomes are covered. An empty text becomes today's date without filling a register. A
    // text with a time is refused and left unchanged. The others are repaired: a readable date
    // lands in register 1, while one that needed fixing lands in register 4, with today's date if
    // nothing could be read.
    struct Case {
        const char* in;
        const char* out;
        const char* found;
        int reg;   // register that holds the result (0: none)
        int day, month, year;
        const char* fixed;
    } cases[] = {
        {"", "15/06/2025", "Y", 0, 0, 0, 0, "N"},
        {"01/02/2025 10:30", "01/02/2025 10:30", "N", 0, 0, 0, 0, "N"},
        {"7-3-2025", "07/03/2025", "Y", 1, 7, 3, 2025, "N"},
        {"Mar/7/2025", "07/3/2025", "Y", 4, 7, 3, 2025, "Y"},
        {"ab/cd/ef", "15/06/2025", "Y", 4, 15, 6, 2025, "Y"},
        {"12/31/2025", "31/12/2025", "Y", 1, 31, 12, 2025, "N"},
    };
    for (const auto& c : cases) {
        qv::resetContext();
        qv::resetSharedVars();
        // Set again after the reset, since both the empty text and the unreadable one are replaced
        // by this date.
        ctx().today = QStringLiteral("15/06/2025");
        ctx().datetext = c.in;
        qv::z23dates();
        EXPECT_EQ(ctx().datetext, c.out) << c.in;
        EXPECT_EQ(ctx().foundflag, c.found) << c.in;
        EXPECT_EQ(vars().datefixed, c.fixed) << c.in;
        if (c.reg == 1) {
            EXPECT_EQ(ctx().day1, c.day) << c.in;
            EXPECT_EQ(ctx().month1, c.month) << c.in;
            EXPECT_EQ(ctx().year1, c.year) << c.in;
        } else if (c.reg == 4) {
            EXPECT_EQ(ctx().day4, c.day) << c.in;
            EXPECT_EQ(ctx().month4, c.month) << c.in;
            EXPECT_EQ(ctx().year4, c.year) << c.in;
        }
    }
}

TEST_F(DatesTest, ValidateCompletesADate)
{
    // This year fills the gap when the text has no full year: "5/11/24" becomes 2025, not 2024,
    // while "5/11/2024" keeps its own. A missing day or month becomes 01.
    ctx().c2taxyear = 2025;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/3/", "01/03/2025"}, {"5/11/2024", "05/11/2024"}, {"5/11/24", "05/11/2025"}, {"", "01/01/2025"}};
    for (const auto& c : cases) {
        ctx().datetext = c.in;
        qv::z27validate();
        EXPECT_EQ(ctx().datetext, c.out) << c.in;
    }
}

TEST_F(DatesTest, CheckDateZeroFillsTextWithOtherCharacters)
{
    // Dots are accepted and turned into slashes, but the parts are not filled with zeros.
    ctx().datetext = QStringLiteral("1.2.2025");
    qv::d00checkdate();
    EXPECT_EQ(vars().datecheckflag, "Y");
    EXPECT_EQ(ctx().datetext, "1/2/2025");
    // The letter makes the check fail. The zero-filled text goes to checkeddate, and the year part
    // keeps its "x".
    ctx().datetext = QStringLiteral("1/2/25x");
    qv::d00checkdate();
    EXPECT_EQ(vars().datecheckflag, "N");
    EXPECT_EQ(vars().checkeddate, "01/02/25x");
}

TEST_F(DatesTest, MonthNameForms)
{
    ctx().datetext = QStringLiteral("5/3/2025");
    qv::z06mmmdate();
    EXPECT_EQ(vars().datetext2, "05-Mar-25");
    EXPECT_EQ(ctx().month1, 3);
    EXPECT_EQ(vars().dateconverted, "Y");
    // Month 13 has no name, so the place between the dashes stays empty; day and month are not
    // changed round here.
    ctx().datetext = QStringLiteral("5/13/2025");
    qv::z06mmmdate();
    EXPECT_EQ(vars().datetext2, "05--25");

    EXPECT_EQ(qv::z07namedate("5-Mar-19"), "05/3/2019");
    // Set to "Y" beforehand, so that the "N" below proves the call clears it.
    vars().dateconverted = QStringLiteral("Y");
    EXPECT_EQ(qv::z10usdate("7-3-2025"), "07/03/2025");
    EXPECT_EQ(vars().dateconverted, "N");
    EXPECT_EQ(ctx().datereg, 1);
}

TEST_F(DatesTest, NextAndPreviousDayOfThePayDate)
{
    // The days next to the pay date are written year first and without zeros. The cases cross
    // month and year ends and a leap day: the day before 1 March is the 28th in 2025 and the 29th
    // in 2024. The year at the end of the caption is that of the pay date, so 31/12/2025 gives
    // "1/1 /25" although the next day falls in 2026.
    struct Case {
        const char* paydate;
        const char* next;
        const char* prev;
        const char* caption;
    } cases[] = {
        {"31/12/2025", "2026/1/1", "2025/12/30", "Paid From 31/12/25-1/1 /25"},
        {"01/03/2025", "2025/3/2", "2025/2/28", "Paid From 1/3/25-2/3 /25"},
        {"01/03/2024", "2024/3/2", "2024/2/29", "Paid From 1/3/24-2/3 /24"},
        {"28/02/2025", "2025/3/1", "2025/2/27", "Paid From 28/2/25-1/3 /25"},
        {"01/01/2025", "2025/1/2", "2024/12/31", "Paid From 1/1/25-2/1 /25"},
        {"30/04/2025", "2025/5/1", "2025/4/29", "Paid From 30/4/25-1/5 /25"},
    };
    for (const auto& c : cases) {
        ctx().c2paydate = c.paydate;
        qv::z09nextday();
        EXPECT_EQ(vars().nextdaytext, c.next) << c.paydate;
        EXPECT_EQ(vars().prevdaytext, c.prev) << c.paydate;
        EXPECT_EQ(vars().paidfromcaption, c.caption) << c.paydate;
    }
}

TEST_F(DatesTest, LongDates)
{
    // Day comes first, so this is 5 March and not 3 May. The same date is left in datevalue for
    // further calculation.
    ctx().datetext = QStringLiteral("5/3/2025");
    qv::a160makelong();
    EXPECT_EQ(ctx().datetext, "05 March 2025");
    EXPECT_EQ(vars().datevalue, QDate(2025, 3, 5));
    // All three parts are numbers, but February has no day 31, so the call throws and gives no
    // neighbouring date.
    ctx().datetext = QStringLiteral("31/02/2025");
    EXPECT_THROW(qv::a160makelong(), qv::ConversionError);
}

TEST_F(DatesTest, EndOfLeave)
{
    // The first day counts as leave: five days from 3 March end on 7 March. leavedays is lowered
    // to 4, the number of days added, so a second call without setting it again would not use 5.
    vars().datevalue = QDate(2025, 3, 3);
    vars().leavedays = 5;
    qv::a165endleave();
    EXPECT_EQ(vars().datevalue, QDate(2025, 3, 7));
    EXPECT_EQ(vars().leavedays, 4);
    // With no days of leave the date stays where it is and does not go back by one.
    vars().leavedays = 0;
    qv::a165endleave();
    EXPECT_EQ(vars().datevalue, QDate(2025, 3, 7));
}

TEST_F(DatesTest, AgeAtTheEndOfTheViewedYear)
{
    ctx().viewyear = 2025;
    // The age is the one reached by 31 December, so day and month make no difference: all of 1969
    // gives 2025 - 1969 = 56. A birth after the viewed year gives 0 and not -5, and so does an
    // empty date.
    struct Case {
        const char* birth;
        int age;
    } cases[] = {{"15/06/1969", 56}, {"31/12/1969", 56}, {"01/01/1970", 55}, {"15/06/1970", 55}, {"01/01/2030", 0}, {"", 0}};
    for (const auto& c : cases) {
        ctx().d3birth = c.birth;
        qv::c21yearendage();
        EXPECT_EQ(vars().yearendage, c.age) << c.birth;
    }
}

TEST_F(DatesTest, ShortDateTexts)
{
    EXPECT_EQ(qv::shortTextToDate("7/3/2025"), QDate(2025, 3, 7));
    EXPECT_EQ(qv::shortTextToDate("07-03-2025"), QDate(2025, 3, 7));
    // Text that names no real day gives an invalid QDate and no exception, so a caller has to test
    // isValid().
    EXPECT_FALSE(qv::shortTextToDate("2025/13/1").isValid());
    EXPECT_FALSE(qv::shortTextToDate("ab").isValid());
    EXPECT_EQ(qv::shortDateText(QDate(2025, 3, 7)), "07/03/2025");
    EXPECT_EQ(qv::daysInMonth(2024, 2), 29);
    // 2100 divides by 100 but not by 400, so it is no leap year; a test for division by 4 alone
    // would give 29.
    EXPECT_EQ(qv::daysInMonth(2100, 2), 28);
}

// Adds a temporary company to the date tests. GoogleTest builds a new fixture object for each
// test, so no test sees another's rows, and the company exists before the inherited SetUp resets
// the shared state.
class DatesDbTest : public DatesTest {
protected:
    qvtest::TempCompany company;
};

TEST_F(DatesDbTest, PayDateAndRateOfAPeriod)
{
    auto& db = company.db();
    db.exec(QStringLiteral("INSERT INTO QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3FOREX) VALUES ('ABC', 2025, 3, '28/03/2025', 'Y')"));
    ctx().c2comp = QStringLiteral("abc");
    ctx().viewyear = 2025;
    ctx().viewperiod = 4;
    // No row matches "abc" and period 4, and the old value has to survive. A caller must therefore
    // clear checkdate itself if it wants to notice a missing row.
    ctx().checkdate = QStringLiteral("none");
    qv::z20checkdate(company.dm());
    EXPECT_EQ(ctx().checkdate, "none");
    ctx().c2comp = QStringLiteral("ABC");
    ctx().viewperiod = 3;
    qv::z20checkdate(company.dm());
    EXPECT_EQ(ctx().checkdate, "28/03/2025");
    // The same read passes the row's C3FOREX on to p7forex, and workyear takes the viewed year.
    EXPECT_EQ(ctx().p7forex, "Y");
    EXPECT_EQ(ctx().workyear, 2025);
}

TEST_F(DatesDbTest, StoredPayDayIsNormalised)
{
    // A stored date with the month first is turned round, and all three texts end in the same
    // form.
    vars().normdate = QStringLiteral("3/28/2025");
    ctx().datereg = 1;
    qv::a170longdate(company.dm());
    EXPECT_EQ(ctx().checkdate, "28/03/2025");
    EXPECT_EQ(vars().normdate, "28/03/2025");
    EXPECT_EQ(vars().sysdate, "28/03/2025");
    vars().usedash = QStringLiteral("Y");
    vars().normdate = QStringLiteral("5/1/2025");
    qv::a170longdate(company.dm());
    // With usedash on, only normdate gets dashes; sysdate keeps slashes. "5/1/2025" can be read
    // either way and is taken as 5 January, day first.
    EXPECT_EQ(vars().normdate, "05-01-2025");
    EXPECT_EQ(vars().sysdate, "05/01/2025");
}

} // namespace
