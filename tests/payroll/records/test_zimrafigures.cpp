// ZIMRA's own PAYE figures: the company filter, the search for imported months, one employee's
// month and his year-to-date sums, on a company database beside another company's figures.
#include "payroll/records/zimrafigures.h"

#include "common/textfield.h"
#include "payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The year's figures are kept by calendar month while the pay run counts in periods, so the tests
// set up the calendar that links the two along with the rows. Filter mode, month and results live
// in the shared pay run and context and carry over between calls.
class ZimraFigures : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        // The same number in XYZ makes a lookup without the company find the wrong figures.
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
        // Monthly calendar: period p is paid in month p.
        Context& c = ctx();
        for (int p = 1; p <= 12; ++p) {
            c.periodcalmonth[size_t(p)] = p;
            c.monthperiod[size_t(p)] = p;
        }
    }
    void figures(int month, double usd, double zwg, double uaids, double zaids, const QString& comp = QStringLiteral("ABC"),
                 int year = 2024)
    {
        insertRow(QStringLiteral("QVZIMRATAX"), {{"Z2COMP", comp}, {"Z2NUMBER", QStringLiteral("00001")}, {"Z2YEAR", year},
                                                 {"Z2MONTH", month}, {"Z2ZIMUSD", usd}, {"Z2ZIMZWG", zwg},
                                                 {"Z2ZIMUAIDS", uaids}, {"Z2ZIMZAIDS", zaids}});
    }
};

TEST_F(ZimraFigures, FilterTextsCarryTheCompany)
{
    Context& c = ctx();
    PayRun& r = payrun();
    c.yearupdates = 4;
    c.fromperiod = 2;
    c.toperiod = 5;
    r.zmonth = 3;
    // With months set to Y, the filter takes the single month 3, or in year-to-date mode the
    // months up to the 4 updated. With N, mode P uses the period range 2 to 5 and the other modes
    // take the whole year.
    const struct {
        const char *months, *mode, *text;
    } cases[] = {
        {"Y", "N", "((z2year = 2024) and (z2month = 3)) and (z2comp = 'ABC')"},
        {"Y", "Y", "((z2year = 2024) and (z2month <= 4)) and (z2comp = 'ABC')"},
        {"N", "P", "((z2year = 2024) and (z2month >= 2) and (z2month <= 5)) and (z2comp = 'ABC')"},
        {"N", "Y", "((z2year = 2024)) and (z2comp = 'ABC')"},
        {"N", "N", "((z2year = 2024)) and (z2comp = 'ABC')"},
    };
    for (const auto& k : cases) {
        r.zimramonths = QString::fromLatin1(k.months);
        r.ytdmode = QString::fromLatin1(k.mode);
        e186filterzimratax();
        EXPECT_EQ(dm().qvzimractaxtbl.filter(), QString::fromLatin1(k.text)) << k.months << k.mode;
        EXPECT_TRUE(dm().qvzimractaxtbl.filtered());
    }
    // The period range case overwrote the month 3 set at the start, and the later cases left it
    // alone. The single-month case therefore has to run before it.
    EXPECT_EQ(r.zmonth, 2);
    EXPECT_EQ(r.zmonthto, 5);
}

TEST_F(ZimraFigures, BackwardsSearchForTheLatestMonthWithFigures)
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Month 5 is the one valid answer. Month 6 would win if the year were ignored, as its row
    // belongs to 2023.
    figures(5, 1, 1, 0, 0);
    figures(7, 1, 1, 0, 0, QStringLiteral("XYZ"));   // another company's month does not count
    figures(6, 1, 1, 0, 0, QStringLiteral("ABC"), 2023);
    commit();
    c.yearupdates = 6;
    r.ytdmode = QStringLiteral("P");
    // The result is the month number as text, and the search must reach month 5 with the flag
    // either way.
    const struct {
        const char* flag87;
        const char* result;
        int last;
    } cases[] = {{"Y", "5", 5}, {"N", "5", 5}};
    for (const auto& k : cases) {
        c.p7flag87 = QString::fromLatin1(k.flag87);
        e185anyrecords();
        EXPECT_EQ(c.resulttext, QString::fromLatin1(k.result));
        EXPECT_EQ(r.zimralastperiod, k.last);
        EXPECT_EQ(r.zimramonths, QStringLiteral("Y"));
    }
    // XYZ's month 7 is still there, so the answer N also shows that the company is respected. The
    // last period falls back to 0 instead of keeping the 5 found before.
    exec(QStringLiteral("delete from qvzimratax where z2comp = 'ABC'"));
    c.p7flag87 = QStringLiteral("Y");
    e185anyrecords();
    EXPECT_EQ(c.resulttext, QStringLiteral("N"));
    EXPECT_EQ(r.zimralastperiod, 0);

    // Any figures for the year to date: the other company's month 2 does not answer.
    figures(2, 1, 1, 0, 0, QStringLiteral("XYZ"));
    // In this mode the answer is a plain Y or N and not a month number.
    r.ytdmode = QStringLiteral("Y");
    e185anyrecords();
    EXPECT_EQ(c.resulttext, QStringLiteral("N"));
    figures(2, 1, 1, 0, 0);
    e185anyrecords();
    EXPECT_EQ(c.resulttext, QStringLiteral("Y"));
}

TEST_F(ZimraFigures, WarningPutsTheMonthBackIntoTheBox)
{
    Context& c = ctx();
    PayRun& r = payrun();
    r.ytdmode = QStringLiteral("N");
    r.zmonth = 4;
    // The entry text holds what the box said before the change. Without figures for month 4 the
    // box goes back to it and takes the focus.
    c.entrytext = QStringLiteral("March");
    PlainTextField box(QStringLiteral("April"));
    e184anyzimra(&box);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("It does not look like you have imported the Zimra PAYE figures for Month 4")));
    EXPECT_EQ(box.text(), QStringLiteral("March"));
    EXPECT_TRUE(box.focused());

    figures(4, 1, 1, 0, 0);
    // Without this the warning from the first call would still be listed and the check for no
    // dialogs would fail.
    dialogs->clear();
    PlainTextField kept(QStringLiteral("April"));
    e184anyzimra(&kept);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(kept.text(), QStringLiteral("April"));
}

TEST_F(ZimraFigures, OneEmployeesMonth)
{
    Context& c = ctx();
    figures(3, 100, 2500, 3, 75);
    figures(4, 50, 0, 0, 0, QStringLiteral("XYZ"));
    payrun().zmonth = 3;
    e187locatezimratax();
    // A reference, so the checks after the second lookup see the new values.
    const PayEmployee& e = payemp();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    // The totals add the AIDS levy columns to the tax: 100 + 3 and 2500 + 75.
    EXPECT_DOUBLE_EQ(e.zimusdtot, 103.00);
    EXPECT_DOUBLE_EQ(e.zimzwgtot, 2575.00);
    EXPECT_EQ(e.zimrayear, 2024);
    // A month without a row (only another company's) reads as nothing.
    payrun().zmonth = 4;
    e187locatezimratax();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    // The first lookup left 100 and 103 here, so the zeros show that a failed lookup clears the
    // old figures.
    EXPECT_DOUBLE_EQ(e.zimusd, 0);
    EXPECT_DOUBLE_EQ(e.zimusdtot, 0);
    EXPECT_DOUBLE_EQ(e.zimzwgtot, 0);
}

TEST_F(ZimraFigures, YearToDateCountsEachMonthOnce)
{
    Context& c = ctx();
    // Weekly: periods 1-4 paid in January, 5-8 in February.
    for (int p = 1; p <= 8; ++p) c.periodcalmonth[size_t(p)] = (p + 3) / 4;
    // The last period of each of the two months; its rate converts that month's figures, 20 for
    // January and 25 for February.
    c.monthperiod[1] = 4;
    c.monthperiod[2] = 8;
    c.periodrate[4] = 20;
    c.periodrate[8] = 25;
    c.viewperiod = 3;
    c.yearupdates = 8;
    figures(1, 100, 400, 3, 12);
    figures(2, 10, 500, 0, 0);
    // Periods 1 to 8 are paid in months 1 and 2, so month 3 stays out of the sums and its flag
    // stays N.
    figures(3, 999, 999, 0, 0);   // a month not yet updated
    PayEmployee& e = payemp();
    e.ytdzimusd = e.ytdzimzwg = e.ytdzimconv = 0;
    e197ytdzimra();
    // 100 + 3 + 10 = 113, and for the local currency 400 + 12 + 500 = 912. Adding a month once for
    // each of its four weekly periods would give far more.
    EXPECT_DOUBLE_EQ(e.ytdzimusd, 113);
    EXPECT_DOUBLE_EQ(e.ytdzimzwg, 912);
    // January converts as 412 / 20 = 20.6 and February as 500 / 25 = 20.
    EXPECT_DOUBLE_EQ(e.ytdzimconv, 20.6 + 20);
    EXPECT_EQ(e.zimmonth[1], QStringLiteral("Y"));
    EXPECT_EQ(e.zimmonth[2], QStringLiteral("Y"));
    EXPECT_EQ(e.zimmonth[3], QStringLiteral("N"));
    // The period being viewed must be the same after the call as before it.
    EXPECT_EQ(c.viewperiod, 3);
}

} // namespace
