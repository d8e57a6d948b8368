// The title catalogues of the common reports: the two scopes' titles and file words, the entries
// that follow the request, the report-name caption, step and find, and the transfer menu items.
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reporttitles.h"

#include "common/context.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::reportTitles;
using qv::request;

TEST(ReportTitles, PeriodCatalogueEntriesAndDefaults)
{
    // The catalogue is shared state that this call fills; the reference taken next reads the
    // filled entries directly.
    qv::h35periodnames();
    const qv::ReportTitles& t = reportTitles();
    EXPECT_EQ(t.periodreportcount, 160);
    struct Case {
        int no;
        const char* name;
        const char* file;
    } cases[] = {
        {1, "PAYE", "PAYE"},
        {2, "Payroll Summary", "Summary"},
        {10, "2nd Pension", "Pension2"},
        {32, "Medical Aid by Society", "M/Aid by Society"},
        {41, "NSSA P9", "NSSA P9"},
        {53, "Days Worked", "Days Worked"},
        {154, "Print Zimra PAYE differences", "Zimra Diffs"},
        {158, "Zimra PAYE Split with Adjustments", "Zimra Split"},
        // entries without a title of this scope
        {9, "", ""},
        {33, "", ""},
        {159, "", ""},
        {200, "", ""},
    };
    // Name and file word are separate lists under one number and may differ, as for 10: "2nd
    // Pension" and "Pension2". Entry 200 lies beyond the count of 160 but still has a place in the
    // lists, and it must read as empty.
    for (const auto& c : cases) {
        EXPECT_EQ(t.periodreportnames[std::size_t(c.no)], QString::fromUtf8(c.name)) << c.no;
        EXPECT_EQ(t.periodreportfiles[std::size_t(c.no)], QString::fromUtf8(c.file)) << c.no;
    }
    // Counts the entries that have a title, from 1 up to the count. Adding or dropping a period
    // report changes the 44, even when the table above does not mention it.
    int listed = 0;
    for (int no = 1; no <= t.periodreportcount; ++no)
        listed += t.periodreportnames[std::size_t(no)].isEmpty() ? 0 : 1;
    EXPECT_EQ(listed, 44);
}

TEST(ReportTitles, CurrentCatalogueFollowsCouncilAndRequest)
{
    ctx().neccaption = QStringLiteral("NEC");
    // The report number, the service letter and the council caption must be set before the fill,
    // because h45currentnames builds some titles from them and does not follow later changes.
    ctx().reportno = 2;
    request().serviceletter.clear();
    qv::h45currentnames();
    // This is a reference to the shared catalogue, so the checks after each later fill see the new
    // titles without fetching it again.
    const qv::ReportTitles& t = reportTitles();
    EXPECT_EQ(t.currentreportcount, 159);
    EXPECT_EQ(t.currentreportnames[9], "NEC Report");
    EXPECT_EQ(t.currentreportfiles[9], "NEC");
    EXPECT_EQ(t.currentreportnames[35], "NEC by Cost Centre");
    EXPECT_EQ(t.currentreportfiles[35], "NEC by Cost");
    EXPECT_EQ(t.currentreportfiles[36], "NEC by Grade");
    EXPECT_EQ(t.currentreportnames[10], "2nd Pension");
    EXPECT_EQ(t.currentreportfiles[10], "2nd Pension");
    EXPECT_EQ(t.currentreportfiles[67], "Summarised Earnings");
    // 47 and 48 only while they are the report; 33 and 39 have no title
    EXPECT_EQ(t.currentreportnames[47], "");
    EXPECT_EQ(t.currentreportnames[48], "");
    EXPECT_EQ(t.currentreportnames[33], "");
    EXPECT_EQ(t.currentreportfiles[39], "");
    // 52 by the service letter; 55 with no service: the name part is empty
    EXPECT_EQ(t.currentreportnames[52], "Report on Net Cell Amounts ");
    EXPECT_EQ(t.currentreportfiles[52], "Net Cell Amts ");
    EXPECT_EQ(t.currentreportnames[55], " Bank Transfer File");
    EXPECT_EQ(t.currentreportfiles[55], "");

    request().serviceletter = QStringLiteral("A");
    qv::h45currentnames();
    EXPECT_EQ(t.currentreportnames[52], "Beneficiary Report ");
    EXPECT_EQ(t.currentreportfiles[52], "Beneficiaries ");

    ctx().reportno = 48;
    // Report 48 takes its title from the kind of net pay: "T" gives the non-transferable amounts
    // and "N" the plain net pay. Both the name and the file word change.
    ctx().netpaykind = QStringLiteral("T");
    qv::h45currentnames();
    EXPECT_EQ(t.currentreportnames[48], "Non Transferable Amounts");
    EXPECT_EQ(t.currentreportfiles[48], "Non Transfers");
    ctx().netpaykind = QStringLiteral("N");
    qv::h45currentnames();
    EXPECT_EQ(t.currentreportnames[48], "Current Net Pay");
    EXPECT_EQ(t.currentreportfiles[48], "Net Pay");
    // a later fill under another number empties 48 again
    ctx().reportno = 2;
    qv::h45currentnames();
    EXPECT_EQ(t.currentreportnames[48], "");
}

// The same letter can mean different things to the two reports: "B" names a bank for report 55 but
// none for report 47. An unknown letter such as "9" leaves the service part empty, so the title
// begins with a blank.
TEST(ReportTitles, TransferServicesNameReports47And55)
{
    const qv::ReportTitles& t = reportTitles();
    struct Case {
        int reportno;
        const char* letter;
        const char* name;
        const char* file;
    } cases[] = {
        {55, "B", "CBZ Bank Transfer File", "CBZ"},
        {55, "V", "ZB Bank ZWG Alt Bank Transfer File", "ZB ZWG Alt"},
        {55, "W", "ZB Bank US$ Alt Bank Transfer File", "ZB US$ Alt"},
        {55, "Y", "EcoCash B Bank Transfer File", "EcoCash B"},
        {55, "D", "Standard Bank Bank Transfer File", "Standard Bank"},
        {55, "9", " Bank Transfer File", ""},
        {47, "S", "Bank Transfer for Stanbic A", "Stanbic A"},
        {47, "T", "Bank Transfer for TextaCash", "TextaCash"},
        {47, "F", "Bank Transfer for Agribank", "Agribank"},
    };
    for (const auto& c : cases) {
        // The number has to be set before the fill, since the title of 47 is filled only while it
        // is the current report.
        ctx().reportno = c.reportno;
        request().serviceletter = QString::fromLatin1(c.letter);
        qv::h45currentnames();
        EXPECT_EQ(t.currentreportnames[std::size_t(c.reportno)], QString::fromUtf8(c.name)) << c.letter;
        EXPECT_EQ(t.currentreportfiles[std::size_t(c.reportno)], QString::fromUtf8(c.file)) << c.letter;
    }
    // report 47 names its bank in currcaption; a letter without a name leaves the caption alone
    EXPECT_EQ(ctx().currcaption, "Agribank");
    // The caption is set to a value no service above produces, so finding it unchanged shows that
    // the fill did not write it. The title then ends right after "for ".
    ctx().currcaption = QStringLiteral("US$");
    request().serviceletter = QStringLiteral("B");
    qv::h45currentnames();
    EXPECT_EQ(ctx().currcaption, "US$");
    EXPECT_EQ(t.currentreportnames[47], "Bank Transfer for ");
}

TEST(ReportTitles, NameCaptionByScope)
{
    // The caption is the scope's prefix plus the title. For numbers without a title, here 33, 0
    // and 201, the prefix stands alone with its blank, so numbers outside the catalogue are
    // allowed.
    EXPECT_EQ(qv::reportNameCaption(2, QStringLiteral("C")), "Current Payroll Summary");
    EXPECT_EQ(qv::reportNameCaption(2, QStringLiteral("P")), "YTD Payroll Summary");
    EXPECT_EQ(qv::reportNameCaption(11, QStringLiteral("P")), "YTD Top YTD Allowance Amounts");
    EXPECT_EQ(qv::reportNameCaption(33, QStringLiteral("C")), "Current ");
    // any scope other than "C" reads the period-range catalogue
    EXPECT_EQ(qv::reportNameCaption(26, QString()), "YTD Summarised Earnings");
    EXPECT_EQ(qv::reportNameCaption(0, QStringLiteral("C")), "Current ");
    EXPECT_EQ(qv::reportNameCaption(201, QStringLiteral("P")), "YTD ");
}

TEST(ReportTitles, StepAndFindOverTheCurrentCatalogue)
{
    ctx().reportno = 2;
    qv::h45currentnames();
    // The number is set to 158 after the fill to start just below the end: the first step reaches
    // 159, the catalogue's count, and the second wraps round to 1.
    ctx().reportno = 158;
    qv::h47doublecurrent();
    EXPECT_EQ(ctx().reportno, 159);
    qv::h47doublecurrent();
    EXPECT_EQ(ctx().reportno, 1);
    // The search goes by title and moves reportno to the entry found. An unknown or empty title
    // falls back to report 1 instead of keeping the old number.
    qv::h48chgcurrent(QStringLiteral("Farm Wage Summary"));
    EXPECT_EQ(ctx().reportno, 56);
    qv::h48chgcurrent(QStringLiteral("No Such Report"));
    EXPECT_EQ(ctx().reportno, 1);
    qv::h48chgcurrent(QString());
    EXPECT_EQ(ctx().reportno, 1);
}

// Each request starts from the company's heading mode, whatever the last report set.
TEST(ReportRequest, EveryRequestStartsFromTheCompanysHeadingMode)
{
    ctx().p7flag84 = QStringLiteral("Y");
    // The modes preset here and below differ from the expected results, so the test passes only if
    // startReportRequest really sets the mode. An empty company value gives "N".
    qv::repvars().headingmode = QStringLiteral("X");
    qv::startReportRequest(2, QStringLiteral("C"));
    EXPECT_EQ(qv::repvars().headingmode, "Y");
    qv::repvars().headingmode = QStringLiteral("Z");
    ctx().p7flag84.clear();
    qv::startReportRequest(3, QStringLiteral("C"));
    EXPECT_EQ(qv::repvars().headingmode, "N");
}

// A menu item settles the report number, service letter, payment method and caption together, and
// no single one identifies it. "BancABC" and "EcoCash Alternative" share report 55 and letter "Y"
// and differ by method "B" or "E"; the two Stanbic items differ by report number alone.
TEST(ReportRequest, TransferMenuItems)
{
    struct Case {
        const char* item;
        int reportno;
        const char* letter;
        const char* pmethod;
        const char* caption;
    } cases[] = {
        {"Stanbic", 47, "S", "B", "Bank Transfer"},
        {"Stanbic Option 2", 55, "S", "B", "Bank Transfer"},
        {"BancABC", 55, "Y", "B", "BancABC"},
        {"EcoCash Alternative", 55, "Y", "E", "EcoCash"},
        {"Mukuru", 55, "R", "G", "Mukuru"},
        {"AgriBank Std", 55, "F", "F", "AgriBank"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(qv::requestTransferService(QString::fromUtf8(c.item))) << c.item;
        EXPECT_EQ(ctx().reportno, c.reportno) << c.item;
        EXPECT_EQ(ctx().callmode, "C");
        EXPECT_EQ(request().serviceletter, c.letter) << c.item;
        EXPECT_EQ(ctx().m1pmethod, c.pmethod) << c.item;
        EXPECT_EQ(request().pmethodcaption, c.caption) << c.item;
    }
    // An item that is not known must return false and leave the report number as it was.
    ctx().reportno = 2;
    EXPECT_FALSE(qv::requestTransferService(QStringLiteral("Unknown Bank")));
    EXPECT_EQ(ctx().reportno, 2);
}

TEST(ReportRequest, MonthEndBatchPointsUnattendedRunsAtTheLogFolder)
{
    // Three different folders let the checks tell which one each setting ends up with.
    ctx().logfolder = QStringLiteral("/log");
    ctx().csvfolder = QStringLiteral("/csv");
    ctx().pdffolder = QStringLiteral("/pdf");
    ctx().reportno = 4;
    // Number 0 keeps the report already chosen, here 4, and "N" leaves the CSV folder as it is.
    // The scope and the pay-point range are set all the same.
    qv::requestMonthEndReport(0, QStringLiteral("N"), QStringLiteral("001"), QStringLiteral("005"));
    EXPECT_EQ(ctx().reportno, 4);
    EXPECT_EQ(ctx().callmode, "C");
    EXPECT_EQ(ctx().csvfolder, "/csv");
    EXPECT_EQ(ctx().fromppt, "001");
    EXPECT_EQ(ctx().toppt, "005");
    // With "Y" both the CSV and the PDF folder are replaced by the log folder in the shared
    // context, so the previous values are gone after the call unless the caller has kept them.
    qv::requestMonthEndReport(23, QStringLiteral("Y"), QStringLiteral("   "), QStringLiteral("zzz"));
    EXPECT_EQ(ctx().reportno, 23);
    EXPECT_EQ(ctx().csvfolder, "/log");
    EXPECT_EQ(ctx().pdffolder, "/log");
}

} // namespace
