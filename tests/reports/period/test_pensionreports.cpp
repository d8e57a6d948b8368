// The pension reports' choices that need no data: the layout object, title and US$ layout by
// report, currency mode, staff box and the standard deduction's US$ flag; the by-period titles,
// fields and columns; the 2024 rule of report 4; the YTD Standard Deductions screen's layouts.
// Their figures over the pay run's own history are tested in app_payrunpensionreports.
#include "reports/statutory/oldmutual.h"
#include "reports/period/pensionreports.h"
#include "reports/ytd/ytdpension.h"
#include "reports/ytd/ytdstdopeners.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(PensionChoice, LayoutObjectAndTitle)
{
    struct Case {
        int report;
        const char* mode;
        const char* flag;
        const char* staff;
        bool usd;
        const char* printed;
        const char* sheet;
        const char* title;
    } cases[] = {
        {4, "N", "N", "N", false, "QuickRep1", "QuickRep2", "Current Fund A Report"},
        {4, "E", "N", "N", false, "QuickRep3", "QuickRep4", "Current Fund A Report"},
        {4, "A", "N", "N", false, "QuickRep1", "QuickRep2", "Current Fund A Report - US$"},
        {4, "A", "N", "Y", true, "QuickRep1", "QuickRep2", "Current Fund A Report - Printed in ZWG"},
        {10, "C", "N", "N", false, "QuickRep3", "QuickRep5", "Current Fund B Report"},
        {10, "A", "N", "Y", true, "QuickRep1", "QuickRep5", "Current Fund B Report - Printed in ZWG"},
        {64, "E", "N", "N", true, "QuickRep3", "QuickRep4", "US$ Pension"},
        {64, "C", "N", "N", false, "QuickRep3", "QuickRep4", "Current Fund B Report"},
        {64, "C", "Y", "N", true, "QuickRep3", "QuickRep4", "US$ Pension"},
        {64, "C", "", "N", true, "QuickRep3", "QuickRep4", "US$ Pension"},
        {64, "N", "Y", "N", false, "QuickRep1", "QuickRep2", "Current Fund B Report"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(k.report).arg(QLatin1String(k.mode), QLatin1String(k.flag), QLatin1String(k.staff)).toStdString());
        const bool usd = pensionTakesUsdLayout(k.report, QLatin1String(k.mode), QLatin1String(k.flag), QLatin1String(k.staff));
        EXPECT_EQ(usd, k.usd);
        EXPECT_EQ(pensionObject(k.report, QLatin1String(k.mode), false), QLatin1String(k.printed));
        EXPECT_EQ(pensionObject(k.report, QLatin1String(k.mode), true), QLatin1String(k.sheet));
        EXPECT_EQ(pensionTitle(k.report, QLatin1String(k.mode), usd, QStringLiteral("Fund A"), QStringLiteral("Fund B")), QLatin1String(k.title));
    }
    EXPECT_EQ(ytdPensionTitle(4), QStringLiteral("Pension Report by Period"));
    EXPECT_EQ(ytdPensionTitle(10), QStringLiteral("Second Pension Report by Period"));
    EXPECT_EQ(ytdPensionTitle(64), QStringLiteral("US$ Pension Report by Period"));
    EXPECT_EQ(ytdPensionFields(64).emp, QStringLiteral("t1penue"));
    EXPECT_TRUE(ytdPensionFields(10).usdEmp.isEmpty());
    EXPECT_EQ(ytdPensionConvertedFields(4).emp, QStringLiteral("t1amt1"));
    EXPECT_EQ(ytdPensionConvertedFields(4).comp, QStringLiteral("t1amt2"));
    EXPECT_EQ(ytdPensionConvertedFields(10).emp, QStringLiteral("t1amt4"));
    EXPECT_EQ(ytdPensionConvertedFields(10).comp, QStringLiteral("t1amt5"));
    EXPECT_TRUE(ytdPensionConvertedFields(4).usdEmp.isEmpty());
    // In a one-currency range (and in the converted 2024 history) no US$ columns.
    for (const char* mark : {"Y", "Z"}) {
        int usd = 0;
        for (const LayoutColumn& col : ytdPensionColumns(4, QLatin1String(mark), true, false))
            usd += col.head1 == QLatin1String("US$");
        EXPECT_EQ(usd, 0) << mark;
    }
    // The YTD Standard Deductions screen's numbers and the layouts they print.
    const std::tuple<int, const char*, int> ytd[] = {{88, "", 10}, {90, "", 4}, {9, "", 14}, {94, "", 14}, {91, "", 9}, {92, "S", 9},
                                                     {92, "B", 13}, {92, "C", 0}, {93, "", 93}, {96, "", 96}, {191, "", 0}, {83, "", 0}};
    for (const auto& [no, letter, layout] : ytd)
        EXPECT_EQ(ytdStdLayoutReport(no, QLatin1String(letter)), layout) << no << letter;
    // Each report reads its own standard deduction's US$ flag.
    EXPECT_EQ(usdFlagDeductionOf(4), 90);
    EXPECT_EQ(usdFlagDeductionOf(64), 90);
    EXPECT_EQ(usdFlagDeductionOf(10), 88);
    EXPECT_EQ(usdFlagDeductionOf(9), 92);
    EXPECT_EQ(usdFlagDeductionOf(14), 94);
    // Report 4's 2024 layout: report 4 alone, tax year 2024, the fund's flag "N".
    EXPECT_TRUE(ytdPension2024(4, 2024, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(10, 2024, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(64, 2024, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(4, 2025, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(4, 2024, QStringLiteral("Y")));
    EXPECT_FALSE(ytdPension2024(4, 2024, QString()));
    EXPECT_EQ(oldMutualHeadings().at(2), QStringLiteral("Name"));
}

} // namespace
