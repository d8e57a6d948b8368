// The report-name catalogues of the selection screens: entries, file words with their trailing
// blanks, scopes and ranges, defaults of the entries not set, and the step and find operations.
#include "reports/user/reportcatalogues.h"

#include "common/context.h"

#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::reportCatalogues;

QString s(const char* text) { return QString::fromUtf8(text); }

TEST(ReportCatalogues, StandardExportsFullList)
{
    // The catalogues are one shared object, and each test calls the function that fills its list
    // first, so the tests do not depend on their order. The reference taken afterwards sees later
    // refills too.
    qv::h30reportnames();
    const qv::ReportCatalogues& c = reportCatalogues();
    EXPECT_EQ(c.stdexportcount, 24);
    struct Case {
        int no;
        const char *name, *scope, *range, *file;
    } cases[] = {
        {1, "Std Excel Input File", "C", "N", "Input"},
        {2, "Masterfile Details", "C", "N", "Master"},
        {6, "Month by Month PAYE", "Y", "N", "Month by Month PAYE"},
        {11, "Loan Transactions", "Y", "Y", "Lntran"},
        {13, "Old / New Numbers", "Y", "N", "Old New Nos"},
        {15, "Loan Journals", "Y", "Y", "Loan Jnl"},
        {17, "Check for Duplicate Pay Points", "Y", "N", "Duplicate Ppts"},
        {19, "Curr Nostro PAYE", "C", "N", "US$ Curr PAYE"},
        {20, "Leave Allowance", "Y", "Y", "LveAllow"},
        {21, "Blank Period", "Y", "Y", "Input"},
        {22, "US$ Bank Accounts", "C", "N", "US$ Acnts "},
        {23, "Blank US$ Medical Aid", "C", "N", "US$ Medaid "},
        {24, "Blank Medical Aid", "C", "N", "Blank Medaid "},
        // the defaults of an entry not set
        {25, "", "C", "N", "master"},
        {100, "", "C", "N", "master"},
    };
    for (const auto& k : cases) {
        // Entries are indexed by report number itself, starting at 1, so nothing is subtracted
        // here.
        const auto i = std::size_t(k.no);
        EXPECT_EQ(c.stdexportnames[i], s(k.name)) << k.no;
        EXPECT_EQ(c.stdexportscope[i], s(k.scope)) << k.no;
        EXPECT_EQ(c.stdexportrange[i], s(k.range)) << k.no;
        EXPECT_EQ(c.stdexportfiles[i], s(k.file)) << k.no;
    }
    // The table above samples the list; this loop makes sure that none of the 24 numbers in use
    // was left without a name.
    for (int no = 1; no <= 24; ++no) EXPECT_FALSE(c.stdexportnames[std::size_t(no)].isEmpty()) << no;
}

TEST(ReportCatalogues, ShortListHoldsThreeEntriesAndStepAndFindStayInThem)
{
    // The full list goes in first so that the short one has something to clear; entry 4 below
    // would otherwise prove nothing.
    qv::h30reportnames();
    qv::h31fewnames();
    const qv::ReportCatalogues& c = reportCatalogues();
    EXPECT_EQ(c.stdexportcount, 3);
    EXPECT_EQ(c.stdexportnames[1], "Std Excel Input File");
    EXPECT_EQ(c.stdexportnames[2], "Curr RTGS PAYE");
    EXPECT_EQ(c.stdexportfiles[2], "RTGS Curr PAYE");
    EXPECT_EQ(c.stdexportnames[3], "Curr Nostro PAYE");
    EXPECT_EQ(c.stdexportfiles[3], "US$ Curr PAYE");
    // the full list's entries are reset, not left behind
    EXPECT_EQ(c.stdexportnames[4], "");
    // A reset entry returns to the default file word and not to an empty one.
    EXPECT_EQ(c.stdexportfiles[4], "master");

    // The step works on ctx().reportno and wraps at the current count: 2 goes to 3, and 3 goes
    // back to 1 because the short list ends there.
    ctx().reportno = 2;
    qv::h32doublestds();
    EXPECT_EQ(ctx().reportno, 3);
    qv::h32doublestds();
    EXPECT_EQ(ctx().reportno, 1);
    qv::h33changestds(QStringLiteral("Curr Nostro PAYE"));
    EXPECT_EQ(ctx().reportno, 3);
    // an entry of the full list only is not found any more
    qv::h33changestds(QStringLiteral("Loans"));
    // The full list has "Loans" at number 10. A search that finds nothing sets 1, it does not
    // leave the 3 already in hand.
    EXPECT_EQ(ctx().reportno, 1);
}

TEST(ReportCatalogues, StepAndFindOverTheFullExportList)
{
    qv::h30reportnames();
    // Starting next to the end shows both sides of the wrap: 24 is still reached, and the step
    // after it gives 1.
    ctx().reportno = 23;
    qv::h32doublestds();
    EXPECT_EQ(ctx().reportno, 24);
    qv::h32doublestds();
    EXPECT_EQ(ctx().reportno, 1);
    qv::h33changestds(QStringLiteral("Loans"));
    EXPECT_EQ(ctx().reportno, 10);
    qv::h33changestds(QStringLiteral("Blank Medical Aid"));
    EXPECT_EQ(ctx().reportno, 24);
    // The search is case sensitive: "Loans" was found at 10, while "loans" counts as not found and
    // turns the 24 in hand into 1.
    qv::h33changestds(QStringLiteral("loans"));
    EXPECT_EQ(ctx().reportno, 1);
}

TEST(ReportCatalogues, StandardDeductionKindsFillAListAndItsPicks)
{
    qv::h34currstddedns();
    const qv::ReportCatalogues& c = reportCatalogues();
    EXPECT_EQ(c.currstdcount, 10);
    const QStringList expected{"Funeral", "2ndPension", "Pension", "NSSA", "NEC",
                               "MedicalAid", "Union", "Savings", "ShortTime", "PAYE"};
    // The old item must disappear, which shows that the list is replaced and not added to.
    QStringList items{QStringLiteral("left from before")};
    qv::h193stddedns(items);
    EXPECT_EQ(items, expected);
    // The same call also fills the picks in the catalogue, in the same order as the caller's list.
    EXPECT_EQ(c.currstdpicks, expected);
    EXPECT_EQ(c.currstdnames[11], "");
}

TEST(ReportCatalogues, StandardDeductionReports)
{
    qv::h36stdnames();
    const qv::ReportCatalogues& c = reportCatalogues();
    // The count is the highest number in use, not the number of named entries: 1 and 87 lie below
    // it and hold just the defaults.
    EXPECT_EQ(c.stddednreportcount, 157);
    struct Case {
        int no;
        const char *name, *file;
    } cases[] = {
        {2, "Payroll Summary", "Summary"},   {5, "YTD Specific Allowance", "Specific Allow"},
        {9, "Construction Union", "Union Con"}, {13, "NEC Construction", "NEC Con"},
        {59, "Composite Report", "Composite"}, {83, "US$ Medical Aid", "US$ Medaid"},
        {91, "NSSA P4", "NSSA p4"},          {96, "Short Time", "Shorttime"},
        {100, "PAYE", "PAYE"},               {101, "Export PAYE Calculations", "PAYE Calc"},
        {151, "NSSA Shortfalls", "NSSA Short"}, {153, "Loan Report", "Loans"},
        {157, "US$ PAYE Adjustments", "US$ PAYE Adjust"},
        // defaults
        {1, "", "Quorin"}, {87, "", "Quorin"}, {158, "", "Quorin"}, {200, "", "Quorin"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.stddednreportnames[std::size_t(k.no)], s(k.name)) << k.no;
        EXPECT_EQ(c.stddednreportfiles[std::size_t(k.no)], s(k.file)) << k.no;
    }
}

TEST(ReportCatalogues, YearToDateExportsStepSkipsEmptyEntriesAndFindNeverLandsOnOne)
{
    qv::h40ytdnames();
    const qv::ReportCatalogues& c = reportCatalogues();
    // Here too the count is the last number, and entries 1, 4, 5 and 7 below it have no name. The
    // step therefore has to look for the next usable entry.
    EXPECT_EQ(c.ytdreportcount, 16);
    EXPECT_EQ(c.ytdreportnames[2], "Complete YTD Totals");
    EXPECT_EQ(c.ytdreportfiles[6], "wcif");
    EXPECT_EQ(c.ytdreportnames[9], "Read FDS Disc");
    // An entry may have a name and no file word.
    EXPECT_EQ(c.ytdreportfiles[9], "");
    EXPECT_EQ(c.ytdreportnames[14], "Template for Tin Number ");
    EXPECT_EQ(c.ytdreportfiles[16], "Import Zimra Earnings");
    for (int no : {1, 4, 5, 7, 17}) EXPECT_EQ(c.ytdreportnames[std::size_t(no)], "") << no;

    struct Step {
        int from, to;
    } steps[] = {{16, 2}, {3, 6}, {6, 8}, {2, 6}, {15, 16}, {0, 2}, {40, 2}};
    // Examples: from 16 the step wraps round and passes entry 1 to reach 2; from 3 it passes 4 and
    // 5 to reach 6. Numbers outside the list, such as 0 and 40, also lead to 2.
    for (const auto& k : steps) {
        ctx().reportno = k.from;
        qv::h42doubleytds();
        EXPECT_EQ(ctx().reportno, k.to) << "from " << k.from;
    }
    qv::h43changeytds(QStringLiteral("ZIMRA TaRMS Export"));
    EXPECT_EQ(ctx().reportno, 10);
    qv::h43changeytds(QString());
    EXPECT_EQ(ctx().reportno, 1);
    qv::h43changeytds(QStringLiteral("Not an export"));
    EXPECT_EQ(ctx().reportno, 1);
}

TEST(ReportCatalogues, MasterFileTitlesByOptionNumber)
{
    qv::h70moneyreports();
    // The index is the option number, so an option without a title, such as 10, stays as an empty
    // entry and the later titles keep their places. Options 4 and 19 share the title "Dates".
    const auto& t = reportCatalogues().moneyreportnames;
    EXPECT_EQ(t[1], "Names");
    EXPECT_EQ(t[4], "Dates");
    EXPECT_EQ(t[9], "Minimum");
    EXPECT_EQ(t[10], "");
    EXPECT_EQ(t[11], "Bank Acnt Nos");
    EXPECT_EQ(t[16], "ID No");
    EXPECT_EQ(t[19], "Dates");
    EXPECT_EQ(t[23], "Acnt Nos");
    EXPECT_EQ(t[29], "Tin No");
    EXPECT_EQ(t[30], "Basic Masterfile");
    EXPECT_EQ(t[31], "");
}

} // namespace
