// The output file name of a report request: the title and file name rule over report numbers,
// scopes and option boxes, and the names, path and PDF folder built from the company context.
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reporttitles.h"

#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

using qv::ctx;
using qv::vars;

// Company ABC, all payment methods, the full pay-point range, period 5 of 2024 paid 25/05/2024,
// company and period in ZWG only.
qv::ReportFileInput base(int reportno, const char* callmode, const char* shorttitle)
{
    // Defaults are chosen so that optional parts of the name stay out: a case changes only the
    // fields it is about, and the extra words in its expected name come from that change. Returned
    // by value, so cases cannot disturb each other.
    qv::ReportFileInput in;
    in.reportno = reportno;
    in.callmode = QString::fromLatin1(callmode);
    in.comp = QStringLiteral("ABC");
    in.m1pmethod = QStringLiteral("A");
    // The chosen range equals the first and last pay points, so no "Ppt" text appears. Narrowing
    // it to 002 and 004 gives "Ppt 002-004", equal ends give "Ppt 003", and blanks up to "zzz"
    // count as the full range again.
    in.fromppt = in.firstppt = QStringLiteral("001");
    in.toppt = in.lastppt = QStringLiteral("009");
    // Equal ends give "Per 5" with the date stamp. A case that sets only fromperiod to 1 turns
    // this into "Per 1-5" and thereby loses the stamp too.
    in.fromperiod = in.toperiod = 5;
    // Months matter to the PAYE difference reports: with frommonth 2, cmbrange "Yes" prints "Month
    // 2 to 5" and "No" prints "Month 2". Both of those cases also move fromperiod to 2, which is
    // why neither name carries a stamp.
    in.frommonth = in.tomonth = 5;
    in.viewyear = 2024;
    in.payyear = QStringLiteral("2024");
    // The leading space belongs to the value: the name puts "-" after the year or its extra text
    // and then this string, giving "2024- 250524".
    in.filedate = QStringLiteral(" 250524");
    // Held without its dot. Service letter F overrides it with "txt", while the letters B and Q in
    // the report 55 cases leave it at csv.
    in.outfileext = QStringLiteral("csv");
    // With "N" in both modes no split mark or currency word is expected in the plain cases. The
    // split cases set companymode to "E"; "A" shows no split mark but still shows the PAYE filter.
    in.companymode = in.periodmode = QStringLiteral("N");
    in.shorttitle = QString::fromUtf8(shorttitle);
    // "None" adds nothing to the name, whereas "Just Negative" adds "-ve" and "Just Non-Zero" adds
    // "NonZero".
    in.boxes.cmbfdsfilter = QStringLiteral("None");
    return in;
}

// Each row starts from base(), applies its edit and gives the complete expected name, so the
// position of a part is checked as well as its text. A council, for instance, follows the date
// stamp, but a branch comes before it.
TEST(ReportFileName, TitleAndNameByReportAndOptions)
{
    using Edit = std::function<void(qv::ReportFileInput&)>;
    // A callable that does nothing, for rows that need no change. An empty std::function would
    // throw std::bad_function_call when the loop invokes it.
    const Edit none = [](qv::ReportFileInput&) {};
    struct Case {
        // Printed when an expectation fails, since all rows share the same two checks and the line
        // number would not tell them apart.
        const char* what;
        qv::ReportFileInput in;
        Edit edit;
        const char* name;
    } cases[] = {
        // the example: report 2, current period, everything at its default
        {"example", base(2, "C", "Summary"), none, "ABC Curr Summary A Per 5 2024- 250524.csv"},
        // reports without a title of the current period
        {"report 33", base(33, "C", ""), none, "ABC Curr  A Per 5 2024- 250524.csv"},
        {"report 39", base(39, "C", ""), none, "ABC Curr  A Per 5 2024- 250524.csv"},
        // a range of periods carries no date stamp; report 52 never does
        {"range", base(2, "P", "Summary"),
         [](qv::ReportFileInput& i) { i.fromperiod = 1; i.toperiod = 5; },
         "ABC Summary A Per 1-5 2024.csv"},
        {"report 52", base(52, "P", "Control"), none, "ABC Control A Per 5 2024.csv"},
        // the AgriBank service names a text file, whatever the report
        {"service F", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.serviceletter = QStringLiteral("F"); },
         "ABC Curr Summary A Per 5 2024- 250524.txt"},
        // titles holding "/" or the extension's text are kept as they are
        {"slash", base(32, "P", "M/Aid by Society"), none, "ABC M/Aid by Society A Per 5 2024- 250524.csv"},
        {"csv in title", base(2, "C", "Summary csv"), none, "ABC Curr Summary csv A Per 5 2024- 250524.csv"},
        // pay-point ranges
        {"one ppt", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.fromppt = i.toppt = QStringLiteral("003"); },
         "ABC Curr Summary A Ppt 003 Per 5 2024- 250524.csv"},
        {"ppt range", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.fromppt = QStringLiteral("002"); i.toppt = QStringLiteral("004"); },
         "ABC Curr Summary A Ppt 002-004 Per 5 2024- 250524.csv"},
        {"all ppts", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.fromppt = QStringLiteral("   "); i.toppt = QStringLiteral("zzz"); },
         "ABC Curr Summary A Per 5 2024- 250524.csv"},
        // "Current " for the code reports
        {"report 5", base(5, "C", "Allow"),
         [](qv::ReportFileInput& i) { i.allowcode = 12; i.allowdesc = QStringLiteral("Housing"); },
         "ABC Current Allow A Per 5 2024 12 Housing- 250524.csv"},
        {"report 6", base(6, "P", "Dedns"),
         [](qv::ReportFileInput& i) { i.dedncode = 30; i.dedndesc = QStringLiteral("Loan A/C"); i.fromperiod = 1; },
         "ABC Dedns A Per 1-5 2024 30 Loan A-C.csv"},
        {"report 63 by cost", base(63, "C", "Gratuity"),
         [](qv::ReportFileInput& i) { i.boxes.cmbaids = QStringLiteral("Yes"); },
         "ABC Current Gratuity by Cost A Per 5 2024- 250524.csv"},
        // staff box and currency of report 1
        {"report 1 all", base(1, "C", "PAYE"),
         [](qv::ReportFileInput& i) { i.boxes.cmball = QStringLiteral("Yes"); i.boxes.cmbnostra = QStringLiteral("ZWG"); },
         "ABC Curr PAYE A All  ZWG Per 5 2024- 250524.csv"},
        {"report 1 non zero both", base(1, "C", "PAYE"),
         [](qv::ReportFileInput& i) { i.boxes.cmball = QStringLiteral("No"); i.boxes.cmbnostra = QStringLiteral("Both"); },
         "ABC Curr PAYE A Non Zero  Per 5 2024- 250524.csv"},
        {"report 1 over 55s", base(1, "C", "PAYE"),
         [](qv::ReportFileInput& i) { i.boxes.cmball = QStringLiteral("No"); i.boxes.cmbnostra = QStringLiteral("Both"); i.boxes.cmbnec = QStringLiteral("Yes"); },
         "ABC Curr PAYE A Non Zero  over 55s Per 5 2024- 250524.csv"},
        // split marks and PAYE filter of the current payroll summary
        {"split B", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.companymode = QStringLiteral("E"); i.q1flag91 = QStringLiteral("N"); i.q1flag93 = QStringLiteral("Y"); },
         "ABC Curr Summary A No SplitB Per 5 2024- 250524.csv"},
        {"split N final", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) {
             // Flag 91 at "N" gives "No Split", and flag 93 then picks the letter: "Y" gives B in
             // the row above, "N" gives N here. The final mark U follows directly, making "No
             // SplitNU".
             i.companymode = QStringLiteral("E"); i.q1flag91 = QStringLiteral("N"); i.q1flag93 = QStringLiteral("N");
             i.c3finalfds = QStringLiteral("Y");
         },
         "ABC Curr Summary A No SplitNU Per 5 2024- 250524.csv"},
        {"split all final R", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) {
             // Flag 91 at "Y" gives "All" in place of "No Split", so flag 93 is left unset here.
             i.companymode = QStringLiteral("E"); i.q1flag91 = QStringLiteral("Y");
             // With c3zfinalfds at "R" the final mark is Z and not the U of the row above, so the
             // name reads "AllZ". The filter text comes after it as a separate word.
             i.c3finalfds = QStringLiteral("Y"); i.c3zfinalfds = QStringLiteral("R");
             i.boxes.cmbfdsfilter = QStringLiteral("Just Negative");
         },
         "ABC Curr Summary A AllZ -ve Per 5 2024- 250524.csv"},
        {"US$ company no split", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.companymode = QStringLiteral("A"); i.boxes.cmbfdsfilter = QStringLiteral("Just Non-Zero"); },
         "ABC Curr Summary A NonZero Per 5 2024- 250524.csv"},
        {"cents and ppt order", base(2, "C", "Summary"),
         [](qv::ReportFileInput& i) { i.boxes.cmbsalary = QStringLiteral("Yes"); i.boxes.cmbpptorder = QStringLiteral("Yes"); },
         "ABC Curr Summary A Ppt Per 5 2024 Cents- 250524.csv"},
        // months of the PAYE differences
        {"report 154 range", base(154, "P", "Zimra Diffs"),
         [](qv::ReportFileInput& i) { i.fromperiod = 2; i.frommonth = 2; i.boxes.cmbrange = QStringLiteral("Yes"); },
         "ABC Zimra Diffs A Month 2 to 5 2024.csv"},
        {"report 158 one month", base(158, "P", "Zimra Split"),
         [](qv::ReportFileInput& i) { i.fromperiod = 2; i.frommonth = 2; i.boxes.cmbrange = QStringLiteral("No"); },
         "ABC Zimra Split A Month 2 2024.csv"},
        // comparison report
        {"report 44 allowance", base(44, "P", "Cf"),
         [](qv::ReportFileInput& i) {
             i.periodmode = QStringLiteral("E"); i.boxes.cmbnostra = QStringLiteral("US$");
             i.boxes.cmbsalary = QStringLiteral("Yes"); i.boxes.cmbfilter = QStringLiteral("Yes");
             // The percentage is rounded to a whole number, not cut off: 49.6 appears as "Incr
             // 50".
             i.boxes.cmbjustincr = QStringLiteral("Yes"); i.boxes.edtpcent = 49.6;
             // The code and description of the compared item follow the year, as "Allowance 7
             // Overtime", and stand before the date stamp.
             i.boxes.cmbwhat = QStringLiteral("Allowance"); i.allowcode = 7; i.allowdesc = QStringLiteral("Overtime");
         },
         "ABC Cf A US$ cf Incr 50 Per 5 2024 Allowance 7 Overtime- 250524.csv"},
        // other options
        {"report 53 year", base(53, "P", "Days Worked"),
         [](qv::ReportFileInput& i) { i.boxes.cmball = QStringLiteral("No"); i.fromperiod = 1; },
         "ABC Days Worked A 2024 Per 1-5 2024.csv"},
        {"report 29 regular", base(29, "C", "Staff Costs"),
         [](qv::ReportFileInput& i) { i.boxes.cmbsalary = QStringLiteral("Yes"); i.boxes.cmbusd = QStringLiteral("Yes"); },
         "ABC Curr Staff Costs A Regular US$ Per 5 2024- 250524.csv"},
        {"report 3 employees", base(3, "P", "Std Dedns"),
         [](qv::ReportFileInput& i) { i.menuoption = QStringLiteral("Y"); },
         "ABC Std Dedns A Empl  Per 5 2024- 250524.csv"},
        {"report 66", base(66, "C", "Cost Medaid"),
         [](qv::ReportFileInput& i) { i.usdmedaid = QStringLiteral("Y"); },
         "ABC Curr Cost Medaid A US$ Per 5 2024- 250524.csv"},
        {"report 17 medical aid", base(17, "C", "Medaid"),
         [](qv::ReportFileInput& i) { i.boxes.cmbnec = QStringLiteral("Yes"); i.boxes.specificmedaid = QStringLiteral("CIMAS"); },
         "ABC Curr Medaid A CIMAS Per 5 2024- 250524.csv"},
        {"report 9 council", base(9, "C", "NEC"),
         [](qv::ReportFileInput& i) {
             // A two-currency run with cmball at "No" puts "US$" in the name even though both
             // modes are still "N".
             i.twocurrencyrun = true; i.boxes.cmball = QStringLiteral("No");
             i.boxes.cmbnec = QStringLiteral("Yes"); i.boxes.specificnec = QStringLiteral("ENG");
         },
         "ABC Curr NEC A US$ Per 5 2024- 250524 ENG.csv"},
        {"report 55 branch", base(55, "C", "CBZ"),
         [](qv::ReportFileInput& i) {
             // The payment method is set to B as well, which is why the name has "CBZ B" where
             // other rows have A.
             i.serviceletter = QStringLiteral("B"); i.m1pmethod = QStringLiteral("B");
             i.boxes.cmbnec = QStringLiteral("Yes"); i.boxes.specificbranch = QStringLiteral("4101");
         },
         "ABC Curr CBZ B ZWG Per 5 2024 Branch 4101- 250524.csv"},
        {"report 55 account", base(55, "C", "NMB"),
         [](qv::ReportFileInput& i) { i.serviceletter = QStringLiteral("Q"); i.currencychoice = QStringLiteral("Y"); },
         "ABC Curr NMB A US$ Acnt Per 5 2024- 250524.csv"},
        {"report 41 all", base(41, "P", "NSSA P9"),
         [](qv::ReportFileInput& i) { i.boxes.cmbsalary = QStringLiteral("No"); i.fromperiod = 1; },
         "ABC NSSA P9 A Per 1-5 2024 All.csv"},
        {"report 54 all", base(54, "C", "Arrears"),
         [](qv::ReportFileInput& i) { i.boxes.cmballperiods = QStringLiteral("Yes"); },
         "ABC Curr Arrears A Per 5 2024- 250524 All.csv"},
        {"report 51 both", base(51, "P", "Man Dev and Stds"),
         [](qv::ReportFileInput& i) { i.boxes.cmbnostra = QStringLiteral("Both"); i.fromperiod = 1; },
         "ABC Man Dev and Stds A Both Per 1-5 2024.csv"},
    };
    // Taken by non-const reference because the edit changes the row's own input before the name is
    // built from it.
    for (auto& c : cases) {
        c.edit(c.in);
        const qv::ReportFileName got = qv::reportFileName(c.in);
        EXPECT_EQ(got.name, QString::fromUtf8(c.name)) << c.what;
        // The title must be an unchanged prefix of the name, whatever options, period, stamp or
        // extension are added behind it.
        EXPECT_TRUE(got.name.startsWith(got.title)) << c.what;
    }
}

// The letter is not simply the initial: "Net Pay" takes N, so "Net Basic" gives B. A blank box
// falls back to P, the same letter as PAYE.
TEST(ReportFileName, FieldLetterOfReport44)
{
    struct Case {
        const char* box;
        const char* letter;
    } cases[] = {{"PAYE", "P"}, {"Gross", "G"}, {"Net Pay", "N"}, {"Net Basic", "B"},
                 {"Allowance", "A"}, {"Deduction", "D"}, {"", "P"}};
    for (const auto& c : cases)
        EXPECT_EQ(qv::fieldLetterOf(QString::fromLatin1(c.box)), c.letter) << c.box;
    qv::ReportFileInput in = base(44, "P", "Cf");
    in.boxes.cmbwhat = QStringLiteral("Deduction");
    in.dedncode = 14;
    // A slash in a description becomes a dash, "Union A-B", unlike one in a title, which the name
    // keeps.
    in.dedndesc = QStringLiteral("Union A/B");
    const qv::ReportFileName got = qv::reportFileName(in);
    EXPECT_EQ(got.fieldletter, "D");
    EXPECT_EQ(got.name, "ABC Cf A Per 5 2024 Deduction 14 Union A-B- 250524.csv");
    // Report 2 compares no field, so its letter stays empty and does not take the P that a blank
    // box gives in report 44.
    EXPECT_EQ(qv::reportFileName(base(2, "C", "Summary")).fieldletter, "");
}

// Drives buildReportFileName, which takes its input from the context, the request and the boxes
// and leaves its results in vars() and ctx(). The members are constructed in declaration order
// before SetUp runs, so the temporary root and the session exist by the time folders and context
// are filled in.
class ReportFileNameBuild : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qv::ScopedSession session;

    void SetUp() override
    {
        qv::Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2024;
        c.viewyear = 2024;
        // Source of the stamp when callmode is "C": 25/05/2024 becomes " 250524". Tests that
        // switch to "P" fill periodpayday for the period instead.
        c.c2paydate = QStringLiteral("25/05/2024");
        // "M" gives a PDF folder per month; the weekly test sets "W", which adds a level named
        // after the pay date.
        c.c2paid = QStringLiteral("M");
        // No short title is set in this fixture; it follows from the report number, 2 giving
        // "Summary" and 32 "M/Aid by Society".
        c.reportno = 2;
        c.callmode = QStringLiteral("C");
        c.m1pmethod = QStringLiteral("A");
        c.fromppt = c.firstppt = QStringLiteral("001");
        c.toppt = c.lastppt = QStringLiteral("009");
        c.fromperiod = c.toperiod = 5;
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.outfileext = QStringLiteral("csv");
        c.csvfolder = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/csv"));
        boxes.cmbfdsfilter = QStringLiteral("None");
    }
    qv::ReportBoxes boxes;
};

TEST_F(ReportFileNameBuild, ExampleNamesPathAndMonthlyPdfFolder)
{
    ASSERT_TRUE(qv::buildReportFileName(boxes));
    EXPECT_EQ(vars().filedate, " 250524");
    EXPECT_EQ(ctx().outfiletitle, "ABC Curr Summary A");
    EXPECT_EQ(vars().outfilename, "ABC Curr Summary A Per 5 2024- 250524.csv");
    EXPECT_EQ(vars().outfilepath, ctx().csvfolder + "/ABC Curr Summary A Per 5 2024- 250524.csv");
    const QString pdf = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/2024/May/Pdf"));   // the period's one PDF folder
    EXPECT_EQ(ctx().pdffolder, pdf);
    // Building the name also creates the PDF folder on disk, not just its path.
    EXPECT_TRUE(QDir(pdf).exists());
    EXPECT_TRUE(ctx().pdffolder.startsWith(qv::rootFolder()));
}

TEST_F(ReportFileNameBuild, RangeDatesByTheLastPeriodAndWeeklyFolderHasThePayDate)
{
    qv::Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.fromperiod = 10;
    c.toperiod = 12;
    // The pay day is filled for the last period of the range and the month for the first. The
    // viewyear stays 2024 from SetUp, so the 2025 in the expected name cannot come from it.
    c.periodpayday[12] = QStringLiteral("07/03/2025");
    c.periodmonth[10] = 3;
    c.c2paid = QStringLiteral("W");
    c.c2paydate = QStringLiteral("14/03/2025");
    c.c2taxyear = 2025;
    ASSERT_TRUE(qv::buildReportFileName(boxes));
    EXPECT_EQ(vars().outfilename, "ABC Summary A Per 10-12 2025.csv");
    // The weekly level uses the company's pay date, 14/03/2025, and not the period's 07/03/2025.
    // Its slashes become dashes, since they would otherwise split it into nested folders.
    EXPECT_EQ(c.pdffolder, qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/2025/Mar/14-03-2025/Pdf")));
    EXPECT_TRUE(QDir(c.pdffolder).exists());
    // the company's pay date is left as it is
    EXPECT_EQ(c.c2paydate, "14/03/2025");
}

TEST_F(ReportFileNameBuild, SlashLeavesTheFileNameNeverTheFolder)
{
    ctx().reportno = 32;
    ctx().callmode = QStringLiteral("P");
    ctx().periodpayday[5] = QStringLiteral("25/05/2024");
    ASSERT_TRUE(qv::buildReportFileName(boxes));
    EXPECT_EQ(vars().outfilename, "ABC M/Aid by Society A Per 5 2024- 250524.csv");
    // Only the path drops the slash, "M/Aid" becoming "MAid". Left in, it would make "ABC M" a
    // folder and the rest the file name.
    EXPECT_EQ(vars().outfilepath, ctx().csvfolder + "/ABC MAid by Society A Per 5 2024- 250524.csv");
}

TEST_F(ReportFileNameBuild, AFolderThatCannotBeMadeIsReported)
{
    // a file where the company's year folder should be
    QDir().mkpath(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC")));
    // Opening for writing creates a plain file that stays after close(), so the folder
    // ABC/2024/May/Pdf cannot be made beneath it.
    QFile blocker(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/2024")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(qv::buildReportFileName(boxes));
    // The name is still set after a failure, so callers must go by the return value and not by
    // whether outfilename is filled.
    EXPECT_EQ(vars().outfilename, "ABC Curr Summary A Per 5 2024- 250524.csv");
    // Asserted, not just expected, so that last() is not called on an empty list of messages.
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->last().startsWith("Cannot create "));
}

// A transfer service's text file, sent to PDF: the name's own extension becomes ".pdf", in the
// request's PDF folder; a title holding "csv" or "/" keeps its words.
TEST_F(ReportFileNameBuild, ServiceFileToPdfTakesThePdfExtensionOnly)
{
    // The service letter is read from the request, not the context, and makes the extension txt
    // although outfileext is still "csv".
    qv::request().serviceletter = QStringLiteral("F");
    ASSERT_TRUE(qv::buildReportFileName(boxes));
    EXPECT_EQ(vars().outfilename, "ABC Curr Summary A Per 5 2024- 250524.txt");
    // Must come after a successful build, whose file name and PDF folder it works from; hence the
    // second call after the second build below.
    qv::n124pdffile();
    EXPECT_EQ(qv::repvars().pdffile, ctx().pdffolder + "/ABC Curr Summary A Per 5 2024- 250524.pdf");

    // Cleared so that the second half starts from a csv name again, this time with a slash in its
    // title.
    qv::request().serviceletter.clear();
    ctx().reportno = 32;
    ctx().callmode = QStringLiteral("P");
    ctx().periodpayday[5] = QStringLiteral("25/05/2024");
    ASSERT_TRUE(qv::buildReportFileName(boxes));
    qv::n124pdffile();
    // The PDF name loses the slash just as the output path does, so the file lands directly in the
    // PDF folder.
    EXPECT_EQ(qv::repvars().pdffile, ctx().pdffolder + "/ABC MAid by Society A Per 5 2024- 250524.pdf");
}

} // namespace

