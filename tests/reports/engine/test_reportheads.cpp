// Report headings and output: file names, the standard headings by output and heading mode, the
// page change per pay point, the outputs with their failures, the composite output and the
// month-end option boxes.
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "platform/folders.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::rep;

namespace {

// Stands in for the preview window and keeps just the zoom of each call. The viewer itself is
// given away through a unique_ptr in SetUp, so it writes into a vector owned by the fixture, which
// the tests can still read afterwards.
class ZoomViewer : public ReportViewer {
public:
    explicit ZoomViewer(std::vector<int>* zooms) : zooms_(zooms) {}
    void preview(const Document&, int zoomPercent) override { zooms_->push_back(zoomPercent); }

private:
    std::vector<int>* zooms_;
};

// Gives each test a small report that can really be printed: seven heading labels, a pay-point
// group band and one detail row for each of the pay points 001 and 002. A page change per pay
// point therefore yields two pages, and none yields one group after the other.
class ReportHeads : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.compheading = QStringLiteral("ABC ABC Holdings");
        c.c2period = 6;
        // This date shows up in two forms: as it stands in the headings, and as 250624 in the file
        // names, day, month and two-digit year without the slashes.
        c.c2paydate = QStringLiteral("25/06/2024");
        c.updatescaption = QStringLiteral("Updates 5");
        c.versioncaption = QStringLiteral("Version 1.0.836");
        c.releaseno = QStringLiteral("1.0.836");
        c.csvfolder = root.path() + QStringLiteral("/files/ABC/csv");
        c.pdffolder = root.path() + QStringLiteral("/files/ABC/pdf");
        // The folders must exist on disk because some tests write real CSV and PDF files into
        // them; the failure test points at a folder that was never made.
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        // The range heading test expects the pay days 25/05/2024 and 25/06/2024 of these two
        // periods, so a change here has to be carried over to its captions.
        addPeriod(QStringLiteral("ABC"), 2024, 5, QStringLiteral("25/05/2024"), QStringLiteral("31/05/2024"));
        addPeriod(QStringLiteral("ABC"), 2024, 6, QStringLiteral("25/06/2024"), QStringLiteral("30/06/2024"));
        layout = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
        Band& ph = layout->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
        const char* labels[] = {"qrlcomp", "qrldate", "qrlfrom", "qrlupdates", "qrlyear", "qrlversion", "qrlprog"};
        double top = 0;
        // The labels are stacked 8 apart, at 0, 8, 16 and so on to 48, which fits the band height
        // of 60. Their order here is the line order that the PDF test reads back: company, date,
        // period. The caption "designed" plus the name marks a label that no heading method has
        // touched.
        for (const char* l : labels) {
            ph.add(Element::label(QString::fromLatin1(l), 0, top, QStringLiteral("designed ") + QString::fromLatin1(l), 300));
            top += 8;
        }
        Band& g = layout->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 14);
        g.groupField = QStringLiteral("ppt");
        g.add(Element::text(QStringLiteral("qrdppt"), 0, 0, QStringLiteral("ppt")));
        layout->addBand(QStringLiteral("det"), BandKind::Detail, 14).add(Element::text(QStringLiteral("qrdname"), 10, 0, QStringLiteral("name")));
        rows.append({QStringLiteral("001"), QStringLiteral("Moyo")});
        rows.append({QStringLiteral("002"), QStringLiteral("Banda")});
        // The layout is given a pointer to the fixture's rows, not rows of its own, so they have
        // to live as long as the layout prints.
        layout->rows = &rows;
        point(layout);
        c.printmode = QStringLiteral("P");
        setReportViewer(std::make_unique<ZoomViewer>(&zooms));
    }

    // The standard pointing of a preparer at a layout.
    void point(const LayoutPtr& l)
    {
        ReportVars& r = repvars();
        // These variables must not keep the layout alive: FailedOutputsAreReportedAndTheRunGoesOn
        // drops the fixture's own pointer and expects the output to find the layout gone. The
        // elements and the band are therefore addressed by layout and name.
        r.currep = l;
        r.excelrep = l;
        r.headcomp = ElementRef(l, QStringLiteral("qrlcomp"));
        r.headdate = ElementRef(l, QStringLiteral("qrldate"));
        r.headfrom = ElementRef(l, QStringLiteral("qrlfrom"));
        r.headupdates = ElementRef(l, QStringLiteral("qrlupdates"));
        r.headyear = ElementRef(l, QStringLiteral("qrlyear"));
        r.headversion = ElementRef(l, QStringLiteral("qrlversion"));
        r.headprog = ElementRef(l, QStringLiteral("qrlprog"));
        r.pptband = BandRef(l, QStringLiteral("dtbppt"));
        // The heading methods read the box through this pointer, so a test changes the page switch
        // by setting the text of pagebox, with no need to point again.
        r.newpagebox = &pagebox;
    }
    // Reads the caption from the live layout, so it cannot be used once a test has reset that
    // pointer.
    QString caption(const char* name) { return layout->element(QString::fromLatin1(name)).caption; }

    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    // The rows are declared before the layout and so are destroyed after it, as members go in
    // reverse order; the layout's pointer to them stays valid until the layout is gone.
    MemoryRows rows{{QStringLiteral("ppt"), QStringLiteral("name")}};
    LayoutPtr layout;
    PlainTextField pagebox{QStringLiteral("Yes")};
    std::vector<int> zooms;
};

// A file that cannot be opened gives "<missing>" instead of an empty array, so a failed check can
// tell an absent file from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// One call of n127filename leaves three results that build on each other: the title with company
// code and date, the same with the extension, and that name under the CSV folder. For "Payroll
// Summary" with pay date 25/06/2024 the title becomes "ABC Payroll Summary 250624".
TEST_F(ReportHeads, FileNamesFromTitleDateAndExtension)
{
    Context& c = ctx();
    c.outfiletitle = QStringLiteral("Payroll Summary");
    c.outfileext = QStringLiteral("csv");
    c.callmode = QStringLiteral("C");
    n127filename();
    EXPECT_EQ(c.outfiletitle, QStringLiteral("ABC Payroll Summary 250624"));
    EXPECT_EQ(vars().outfilename, QStringLiteral("ABC Payroll Summary 250624.csv"));
    EXPECT_EQ(vars().outfilepath, c.csvfolder + QStringLiteral("/ABC Payroll Summary 250624.csv"));
    // The variable itself is replaced: a second call prefixes the code again.
    n127filename();
    EXPECT_EQ(c.outfiletitle, QStringLiteral("ABC ABC Payroll Summary 250624 250624"));

    // A range is dated by the pay day of its last period; no pay date: a single blank.
    c.outfiletitle = QStringLiteral("Payroll by Period");
    c.callmode = QStringLiteral("P");
    c.toperiod = 5;
    // The fixture's current pay date is 25/06/2024, so the 250524 expected below can only come
    // from the entry for toperiod.
    c.periodpayday[5] = QStringLiteral("25/05/2024");
    n127filename();
    EXPECT_EQ(c.outfiletitle, QStringLiteral("ABC Payroll by Period 250524"));
    c.outfiletitle = QStringLiteral("Listing");
    c.callmode = QStringLiteral("C");
    c.c2paydate.clear();
    n127filename();
    EXPECT_EQ(c.outfiletitle, QStringLiteral("ABC Listing "));

    // Slashes of a title leave the file name, never the folder.
    c.c2paydate = QStringLiteral("25/06/2024");
    c.outfiletitle = QStringLiteral("Pay 25/06");
    n127filename();
    EXPECT_EQ(vars().outfilepath, c.csvfolder + QStringLiteral("/ABC Pay 2506 250624.csv"));
}

// Checks how n124pdffile turns the output name into a PDF path, and that it also writes the
// cleaned name back to outfilename. The method reads three settings, the name, the extension and
// the PDF folder, so each row supplies all three.
TEST_F(ReportHeads, PdfNameTakesTheNamesOwnExtensionOnly)
{
    struct Case {
        const char *name, *ext, *folder, *pdf, *nameAfter;
    };
    const Case cases[] = {
        {"ABC Payroll Summary 250624.csv", "csv", "/r/pdf", "/r/pdf/ABC Payroll Summary 250624.pdf", "ABC Payroll Summary 250624.csv"},
        // The payment file of service "F" is a .txt, a P7FLAG109 company writes .xls: the PDF is .pdf.
        {"ABC Bank Payments - 250524.txt", "txt", "/r/pdf", "/r/pdf/ABC Bank Payments - 250524.pdf", "ABC Bank Payments - 250524.txt"},
        {"ABC Current Pension 250524.xls", "xls", "/r/pdf", "/r/pdf/ABC Current Pension 250524.pdf", "ABC Current Pension 250524.xls"},
        // The extension's text inside the title stays.
        {"ABC csv Import List 250624.csv", "csv", "/r/pdf", "/r/pdf/ABC csv Import List 250624.pdf", "ABC csv Import List 250624.csv"},
        // Slashes leave the name (kept so in outfilename), the folder keeps its own.
        {"ABC Leave 25/06/24 250624.csv", "csv", "/r/files/pdf", "/r/files/pdf/ABC Leave 250624 250624.pdf", "ABC Leave 250624 250624.csv"},
        // A name without an extension.
        {"ABC Notes", "csv", "/r/pdf", "/r/pdf/ABC Notes.pdf", "ABC Notes"},
    };
    // In the row "ABC Leave 25/06/24 250624.csv" the slashes go first, giving "ABC Leave 250624
    // 250624.csv" in outfilename; then the ending .csv is exchanged for .pdf. The folder
    // /r/files/pdf is put in front with its slashes intact.
    for (const Case& k : cases) {
        vars().outfilename = QString::fromUtf8(k.name);
        ctx().outfileext = QString::fromUtf8(k.ext);
        ctx().pdffolder = QString::fromUtf8(k.folder);
        n124pdffile();
        EXPECT_EQ(repvars().pdffile, QString::fromUtf8(k.pdf)) << k.name;
        EXPECT_EQ(vars().outfilename, QString::fromUtf8(k.nameAfter)) << k.name;
    }
    // A relative folder lies under the root folder.
    vars().outfilename = QStringLiteral("ABC X 250624.csv");
    // The folders in the table begin with a slash and are taken as they are; this one does not, so
    // the root path is put before it.
    ctx().pdffolder = QStringLiteral("files/pdf");
    n124pdffile();
    EXPECT_EQ(repvars().pdffile, root.path() + QStringLiteral("/files/pdf/ABC X 250624.pdf"));
}

// The heading mode and the output together decide three things. On paper, modes N and Y let the
// band follow the box, Y withholds the company heading and Z the period caption. In the two
// spreadsheet cases neither the page change nor the period caption is set, and X loses the company
// heading too.
TEST_F(ReportHeads, CurrentPeriodHeadingsAndPageChangeByMode)
{
    struct Case {
        const char* mode;
        const char* printmode;
        bool pageChange;          // the band follows the box
        bool companyHeading;      // the company label gets the company heading
        bool fromCaption;         // the period label gets the period caption
    };
    const Case cases[] = {
        {"N", "P", true, true, true},  {"Y", "P", true, false, true}, {"X", "P", false, true, true},
        {"Z", "P", false, true, false}, {"N", "E", false, true, false}, {"X", "E", false, false, false},
    };
    for (const Case& k : cases) {
        // The cases share one layout, so the band and the captions are put back first. Otherwise a
        // caption written by one case would still be there in the next and hide that the method
        // had left it alone.
        layout->band(QStringLiteral("dtbppt")).forceNewPage = false;
        for (Element& e : layout->band(QStringLiteral("phb")).elements) e.caption = QStringLiteral("designed ") + e.name;
        // An empty callmode has to come back as "C": n114pdatehds takes the current period when no
        // scope is given.
        ctx().callmode.clear();
        ctx().printmode = QString::fromLatin1(k.printmode);
        ctx().holdoutput = QStringLiteral("Y");   // headings only
        repvars().headingmode = QString::fromLatin1(k.mode);
        EXPECT_TRUE(n114pdatehds());
        EXPECT_EQ(ctx().callmode, QStringLiteral("C"));
        EXPECT_EQ(layout->band(QStringLiteral("dtbppt")).forceNewPage, k.pageChange) << k.mode << k.printmode;
        EXPECT_EQ(caption("qrlcomp"), k.companyHeading ? QStringLiteral("ABC ABC Holdings") : QStringLiteral("designed qrlcomp"))
            << k.mode << k.printmode;
        // The current period's caption has two blanks before the 6, while the range caption in the
        // next test has one before each number. The comparison is exact, so the blanks count.
        EXPECT_EQ(caption("qrlfrom"), k.fromCaption ? QStringLiteral("Pay Period  6") : QStringLiteral("designed qrlfrom"))
            << k.mode << k.printmode;
        EXPECT_EQ(caption("qrldate"), QStringLiteral("Pay Date 25/06/2024"));
        EXPECT_EQ(caption("qrlversion"), QStringLiteral("Version 1.0.836"));
        EXPECT_EQ(caption("qrlprog"), QStringLiteral("Quorin"));
        EXPECT_EQ(caption("qrlyear"), QStringLiteral("designed qrlyear"));   // no tax year for the current period
        // The updates caption is checked for paper alone; for the spreadsheet cases this test
        // leaves it open.
        if (QLatin1String(k.printmode) == QLatin1String("P")) {
            EXPECT_EQ(caption("qrlupdates"), QStringLiteral("Updates 5"));
        }
    }
    EXPECT_TRUE(zooms.empty());   // holdoutput "Y": nothing went out
    // The box reading "No" turns the page change off.
    pagebox.setText(QStringLiteral("No"));
    // The band is set to true beforehand, so the false expected below shows that the call writes
    // the switch in both directions and does not merely leave it unset.
    layout->band(QStringLiteral("dtbppt")).forceNewPage = true;
    ctx().printmode = QStringLiteral("P");
    repvars().headingmode = QStringLiteral("N");
    n114pdatehds();
    EXPECT_FALSE(layout->band(QStringLiteral("dtbppt")).forceNewPage);
}

TEST_F(ReportHeads, RangeHeadingsTaxYearAndOwnCaptions)
{
    Context& c = ctx();
    c.holdoutput = QStringLiteral("Y");
    // Scope "P" makes n114pdatehds build its captions from both ends of the range: periods 5 and 6
    // for the period label, their pay days for the date label.
    c.callmode = QStringLiteral("P");
    c.fromperiod = 5;
    c.toperiod = 6;
    c.reportno = 2;
    n114pdatehds();
    EXPECT_EQ(caption("qrlfrom"), QStringLiteral("Pay Period 5 to Pay Period 6"));
    EXPECT_EQ(caption("qrldate"), QStringLiteral("From 25/05/2024 to 25/06/2024"));
    EXPECT_EQ(caption("qrlyear"), QStringLiteral("Tax Year 2024"));
    // Spreadsheet output: no tax-year label.
    layout->element(QStringLiteral("qrlyear")).caption = QStringLiteral("designed");
    c.printmode = QStringLiteral("E");
    n114pdatehds();
    EXPECT_EQ(caption("qrlyear"), QStringLiteral("designed"));
    // Reports 59 and 60 keep their own captions and get no tax year; 53 its trend caption.
    c.printmode = QStringLiteral("P");
    vars().periodcaption = QStringLiteral("Own Periods");
    vars().datecaption = QStringLiteral("Own Dates");
    // The year label still reads "designed" from the spreadsheet step, so finding it unchanged
    // after this run proves that report 59 did not write it.
    c.reportno = 59;
    n114pdatehds();
    EXPECT_EQ(caption("qrlfrom"), QStringLiteral("Own Periods"));
    EXPECT_EQ(caption("qrldate"), QStringLiteral("Own Dates"));
    EXPECT_EQ(caption("qrlyear"), QStringLiteral("designed"));
    // Report 53 exchanges just the date caption; the tax year comes back, which shows that its
    // exception is narrower than the one of report 59.
    c.reportno = 53;
    repvars().trendcaption = QStringLiteral("06/23 to 05/24");
    n114pdatehds();
    EXPECT_EQ(caption("qrldate"), QStringLiteral("06/23 to 05/24"));
    EXPECT_EQ(caption("qrlyear"), QStringLiteral("Tax Year 2024"));
}

TEST_F(ReportHeads, PreviewZoomAndPdfOutput)
{
    Context& c = ctx();
    const std::pair<const char*, int> zoomCases[] = {{"Y", 200}, {"H", 150}, {"N", 100}, {"", 100}};
    // Output is not held here, so n114pdatehds goes on from the headings to the preview, and the
    // last zoom recorded belongs to the flag just set. "Y" gives 200 and "H" 150; both "N" and an
    // empty flag give 100.
    for (const auto& [flag, zoom] : zoomCases) {
        c.p7flag116 = QString::fromLatin1(flag);
        EXPECT_TRUE(n114pdatehds());
        EXPECT_EQ(zooms.back(), zoom) << flag;
    }

    // PDF: an older file of that name is replaced; the pages carry the headings.
    c.printmode = QStringLiteral("F");
    c.outfiletitle = QStringLiteral("Staff List");
    c.outfileext = QStringLiteral("csv");
    n127filename();
    const QString pdf = c.pdffolder + QStringLiteral("/ABC Staff List 250624.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Mode N is needed for the checks below: it sets the company heading and lets the band follow
    // the box, which reads "Yes".
    repvars().headingmode = QStringLiteral("N");
    EXPECT_TRUE(n114pdatehds());
    EXPECT_EQ(repvars().pdffile, pdf);
    const QStringList lines = qvtest::pdfPageLines(pdf, 1);
    // The size is asserted, not just expected, because the lines are indexed right after it and a
    // short list would be read past its end.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("ABC ABC Holdings"));
    EXPECT_EQ(lines[1], QStringLiteral("Pay Date 25/06/2024"));
    EXPECT_EQ(lines[2], QStringLiteral("Pay Period 6"));   // pdftotext: the two blanks read as one
    // Page change per pay point ("Yes"): the second pay point is on page 2.
    EXPECT_EQ(qvtest::pdfPageCount(pdf), 2);
    // The whole list of messages is compared, so this also shows that the four previews before it
    // raised none.
    EXPECT_EQ(dialogs->texts(), QStringList{writtenNotice(pdf, false)}) << "the one message names the file written";
}

// Calls n120pfore directly, past the heading step and n127filename, so the file name or path it
// needs is set by hand for each output. A failure comes back as false and, for the two file
// outputs, also as a message; nothing is thrown to the caller.
TEST_F(ReportHeads, FailedOutputsAreReportedAndTheRunGoesOn)
{
    Context& c = ctx();
    // A PDF folder that cannot be written.
    c.printmode = QStringLiteral("F");
    c.pdffolder = root.path() + QStringLiteral("/no/such/folder");
    vars().outfilename = QStringLiteral("ABC Staff 250624.csv");
    EXPECT_FALSE(n120pfore());
    const QString pdf = c.pdffolder + QStringLiteral("/ABC Staff 250624.pdf");
    EXPECT_EQ(dialogs->last(), QStringLiteral("Error Cannot Create PDF File ") + pdf + QStringLiteral(" Please Press Enter to continue without it"));

    // The layout was freed by its form: reported, nothing written, no crash.
    c.pdffolder = root.path() + QStringLiteral("/files/ABC/pdf");
    // This was the last owning pointer. The report variables still name the layout, and each of
    // the three outputs must notice that it is gone.
    layout.reset();
    EXPECT_FALSE(n120pfore());
    // One message came from the unwritable folder and one from the missing layout, so each failure
    // is reported once.
    EXPECT_EQ(dialogs->texts().size(), 2);
    c.printmode = QStringLiteral("P");
    EXPECT_FALSE(n120pfore());
    c.printmode = QStringLiteral("E");
    vars().outfilepath = c.csvfolder + QStringLiteral("/ABC Staff 250624.csv");
    EXPECT_FALSE(n120pfore());
    // The text of the exception stands between the two checked ends and is left open, so its
    // wording may change without breaking this test.
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Exception message = ")));
    EXPECT_TRUE(dialogs->last().endsWith(QStringLiteral("\n\r Cannot Export Excel File ") + vars().outfilepath + QStringLiteral(" Please Press Enter to continue without it")));
    EXPECT_FALSE(QFileInfo::exists(vars().outfilepath));
}

TEST_F(ReportHeads, SpreadsheetFileReplacedUnlessReadOnly)
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    // With "N" the file is really written, unlike the heading tests, which hold the output with
    // "Y".
    c.holdoutput = QStringLiteral("N");
    c.outfiletitle = QStringLiteral("Staff");
    c.outfileext = QStringLiteral("csv");
    n127filename();
    const QString path = vars().outfilepath;
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content would show at the front if the export appended to the file; the startsWith
    // check below rules that out.
    old.write("old");
    old.close();
    repvars().headingmode = QStringLiteral("N");
    EXPECT_TRUE(n114pdatehds());
    const QByteArray written = readFile(path);
    EXPECT_TRUE(written.startsWith("\"ABC ABC Holdings\"")) << written.constData();
    // The name element sits at 10, to the right of the elements at 0, so "Moyo" lands in the
    // second column behind an empty first cell. Rows end with a carriage return and a line feed.
    EXPECT_TRUE(written.contains("\"\",\"Moyo\"\r\n")) << written.constData();

    // A read-only file is left as it is and the failure reported.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(n114pdatehds());
    EXPECT_EQ(dialogs->last(), QStringLiteral("Cannot Create Excel  File ") + path + QStringLiteral(" Please Press Enter to continue without it") + QStringLiteral("Access is denied"));
    // Comparing with the bytes read earlier shows that the failed export neither emptied nor
    // shortened the file.
    EXPECT_EQ(readFile(path), written);
    // Write permission is given back before the temporary root goes away, because some platforms
    // refuse to delete a read-only file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ReportHeads, PayslipHeadingAndCommonHeading)
{
    Context& c = ctx();
    c.holdoutput = QStringLiteral("Y");
    // The payslip heading fills the same labels differently: the company label gets the name
    // without the code, the period label gets the pay date, and the version is "Ver " plus the
    // release number instead of the ready caption.
    EXPECT_TRUE(n122namehead());
    EXPECT_EQ(caption("qrlcomp"), QStringLiteral("ABC Holdings"));
    EXPECT_EQ(caption("qrlfrom"), QStringLiteral("Pay Date 25/06/2024"));
    EXPECT_EQ(caption("qrlversion"), QStringLiteral("Ver 1.0.836"));
    EXPECT_TRUE(zooms.empty());
    // A value that is neither "Y" nor "N" is set to "N" by n122namehead, and the report then goes
    // out, here as one preview.
    c.holdoutput = QStringLiteral("x");
    EXPECT_TRUE(n122namehead());
    EXPECT_EQ(c.holdoutput, QStringLiteral("N"));
    EXPECT_EQ(zooms.size(), 1u);

    // Unlike n114pdatehds, which leaves the caption unset, n119common hides or shows the company
    // label through its enabled switch, so it has to turn the label on again when the mode changes
    // back.
    repvars().headingmode = QStringLiteral("Y");
    n119common();
    EXPECT_FALSE(layout->element(QStringLiteral("qrlcomp")).enabled);
    repvars().headingmode = QStringLiteral("N");
    n119common();
    EXPECT_TRUE(layout->element(QStringLiteral("qrlcomp")).enabled);
}

TEST_F(ReportHeads, HeadingModeStartsFromTheCompanyValue)
{
    ctx().p7flag84 = QStringLiteral("Y");
    // A leftover mode from an earlier report must be overwritten, both by a set company value and
    // by an empty one, which counts as "N".
    repvars().headingmode = QStringLiteral("X");
    startHeadingMode();
    EXPECT_EQ(repvars().headingmode, QStringLiteral("Y"));
    ctx().p7flag84.clear();
    startHeadingMode();
    EXPECT_EQ(repvars().headingmode, QStringLiteral("N"));

    // The bank listings' pay-point heading reads the company value, whatever a report set.
    auto bank = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Band& b = bank->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 14);
    for (const char* n : {"code", "desc", "name"}) b.add(Element::text(QString::fromLatin1(n), 0, 0, QString::fromLatin1(n)));
    ReportVars& r = repvars();
    r.pptcodefield = ElementRef(bank, QStringLiteral("code"));
    r.pptdescfield = ElementRef(bank, QStringLiteral("desc"));
    r.pptnamefield = ElementRef(bank, QStringLiteral("name"));
    ctx().p7flag84 = QStringLiteral("Y");
    // The switch stays "Y" for both runs, so the change from code and description to name comes
    // from the company value alone.
    ctx().pptfieldswitch = QStringLiteral("Y");
    r.headingmode = QStringLiteral("X");
    n180ppthdr();
    EXPECT_TRUE(b.element(QStringLiteral("code")).enabled);
    EXPECT_TRUE(b.element(QStringLiteral("desc")).enabled);
    EXPECT_FALSE(b.element(QStringLiteral("name")).enabled);
    ctx().p7flag84 = QStringLiteral("N");
    // The mode now says the opposite of the company value. If n180ppthdr followed the mode, code
    // and description would stay on and this part would fail.
    r.headingmode = QStringLiteral("Y");
    n180ppthdr();
    EXPECT_FALSE(b.element(QStringLiteral("code")).enabled);
    EXPECT_FALSE(b.element(QStringLiteral("desc")).enabled);
    EXPECT_TRUE(b.element(QStringLiteral("name")).enabled);
}

TEST_F(ReportHeads, CompositeAddsTheChosenReports)
{
    auto second = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    second->addBand(QStringLiteral("t"), BandKind::Title, 14).add(Element::label(QStringLiteral("x"), 0, 0, QStringLiteral("Second")));
    ReportVars& r = repvars();
    r.comprep1 = layout;
    r.comprep2 = second;
    struct Case {
        int count;
        const char *both, *first;
        size_t members;
    };
    const Case cases[] = {{0, "Y", "N", 1}, {2, "Y", "N", 2}, {1, "Y", "N", 1}, {2, "N", "Y", 1}, {2, "N", "N", 0}};
    // The expected sizes go down as well as up, from 2 to 1 for instance, so n125addrep has to
    // build the list afresh on each call. With compboth "Y" a second member needs a count of 2;
    // with both letters "N" the list is empty.
    for (const Case& k : cases) {
        r.compcount = k.count;
        r.compboth = QString::fromLatin1(k.both);
        r.compfirst = QString::fromLatin1(k.first);
        n125addrep();
        EXPECT_EQ(r.compmembers.size(), k.members) << k.count << k.both << k.first;
    }
    // Held output: the member's headings do not send it out; the composite goes as one PDF.
    n260compositereport();
    EXPECT_EQ(ctx().holdoutput, QStringLiteral("Y"));
    EXPECT_TRUE(n114pdatehds());
    EXPECT_TRUE(zooms.empty());
    // The last case of the loop chose no members, so the choice is made again before the composite
    // is built.
    r.compcount = 2;
    r.compboth = QStringLiteral("Y");
    ctx().printmode = QStringLiteral("F");
    vars().outfilename = QStringLiteral("ABC Both 250624.csv");
    EXPECT_TRUE(n123comprep());
    // The first layout takes two pages, one per pay point, and the second layout adds the third,
    // which carries its title and nothing else.
    EXPECT_EQ(qvtest::pdfPageCount(repvars().pdffile), 3);
    EXPECT_EQ(qvtest::pdfPageLines(repvars().pdffile, 3), QStringList{QStringLiteral("Second")});
    ctx().printmode = QStringLiteral("Q");   // no output for other letters
    EXPECT_FALSE(n123comprep());
}

TEST_F(ReportHeads, MonthEndOptionBoxes)
{
    struct Case {
        const char *letter, *pdf, *sheet;
    };
    const Case cases[] = {{"F", "Yes", "No"}, {"B", "Yes", "Yes"}, {"E", "No", "Yes"}, {"N", "No", "No"}, {"x", "No", "No"}, {"", "No", "No"}};
    ReportVars& r = repvars();
    // Both methods work on the entry of outoptions that listindex names, so n350pdfexcel reads
    // entry 7 and n352whichoption writes it.
    r.listindex = 7;
    for (const Case& k : cases) {
        r.outoptions[7] = QString::fromLatin1(k.letter);
        PlainTextField pdf, sheet;
        n350pdfexcel(pdf, sheet);
        EXPECT_EQ(pdf.text(), QString::fromLatin1(k.pdf)) << k.letter;
        EXPECT_EQ(sheet.text(), QString::fromLatin1(k.sheet)) << k.letter;
        // The background follows the text: the company's colour for "Yes" and cyan for "No".
        EXPECT_EQ(pdf.background(), pdf.text() == QLatin1String("Yes") ? ctx().backcolour : QColor(Qt::cyan));
    }
    // The way back from the boxes to the letter. The match is exact, so "yes" and "YES" do not
    // count as chosen and the result is "N".
    const std::tuple<const char*, const char*, const char*> back[] = {
        {"Yes", "No", "F"}, {"Yes", "Yes", "B"}, {"No", "Yes", "E"}, {"No", "No", "N"}, {"yes", "YES", "N"}};
    for (const auto& [pdf, sheet, letter] : back) {
        PlainTextField a{QString::fromLatin1(pdf)}, b{QString::fromLatin1(sheet)};
        n352whichoption(a, b);
        EXPECT_EQ(r.outoptions[7], QString::fromLatin1(letter)) << pdf << sheet;
    }
}

TEST_F(ReportHeads, PageSwitches)
{
    BandRef band(layout, QStringLiteral("dtbppt"));
    n70newpage(band, QStringLiteral("Y"));
    EXPECT_TRUE(layout->band(QStringLiteral("dtbppt")).forceNewPage);
    n70newpage(band, QStringLiteral("N"));
    EXPECT_FALSE(layout->band(QStringLiteral("dtbppt")).forceNewPage);
    PlainTextField box;
    ctx().p7flag61 = QStringLiteral("Y");
    // n71chgpage fills the box from the company flag and n72pageflag turns the box's text back
    // into a letter, so they have to run in this order.
    n71chgpage(box);
    EXPECT_EQ(box.text(), QStringLiteral("Yes"));
    n72pageflag(box);
    EXPECT_EQ(repvars().newpageflag, QStringLiteral("Y"));
    ctx().p7flag61 = QStringLiteral("N");
    n71chgpage(box);
    EXPECT_EQ(box.text(), QStringLiteral("No"));
    n72pageflag(box);
    EXPECT_EQ(repvars().pageflag, QStringLiteral("N"));
}

#include "reports/engine/reportrequest.h"

namespace {

// The PDFs of one period go to one folder: the reports' folder is the one the company's folders
// name for the period ("Pdf"), monthly or by pay date.
TEST(ReportPdfFolder, OneFolderAPeriod)
{
    // This test has no fixture behind it, so it makes its own temporary root for filesFolder to
    // lie under.
    qvtest::TempRoot root;
    // The list of short month names is emptied, yet the folder must still read "Mar": the path may
    // not depend on someone having filled the list before.
    qv::ctx().shortmonths = {};
    EXPECT_EQ(qv::reportPdfFolder("ABC", 2025, "31/03/2025", "M"), qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/Pdf"));
    // A weekly run adds a folder for the pay date below the month, with hyphens for the slashes,
    // so 07/03/2025 becomes 07-03-2025 and several pay days of a month stay apart.
    EXPECT_EQ(qv::reportPdfFolder("ABC", 2025, "07/03/2025", "W"), qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/07-03-2025/Pdf"));
}

} // namespace
