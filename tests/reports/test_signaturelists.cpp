// The signature lists, labels and envelope names of the current pay run over a company beside a
// second company whose employees have the same numbers: who each mode lists under its options (one
// table of cases), what the PDF shows, that the employee pass marks this company's rows only, and the
// label and envelope page sizes.
#include "reports/signaturelists.h"
#include "reports/monthendset.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "support/fixtures.h"
#include "reports/previewviewers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using reporttest::Capture;

// Each test starts from two companies that hold the same five employee numbers. ABC is the current
// one, and XYZ's amounts are ten times larger, so a query that forgets the company shows up as a
// wrong count, a wrong mark or a figure that is far too big. Most tests fill a SignatureOptions,
// run the preview into a PDF through pdf(), then read the text back and ask signatureEmployees who
// was listed.
class SignatureLists : public qvtest::CompanyTest {
protected:
    // Filled by the Capture viewer, which keeps a pointer to this vector. The viewer therefore has
    // to be taken out again before the fixture goes.
    std::vector<rep::Document> docs;
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    // The base class sets up first because the inserts below need its database. The context then
    // describes period 3 of 2025 for ABC, and its pay date must agree with the period row added at
    // the end: the tests look for it on the envelopes and, as 250325, in a file name.
    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Farming");
        c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2025");
        c.yearupdates = 2;
        c.c3finalfds = QStringLiteral("N");
        c.absentmode = QStringLiteral("N");
        // Both folders point at the temporary directory, so whatever a run writes there disappears
        // with the test.
        c.pdffolder = out.path();
        c.csvfolder = out.path();
        addPeriod(QStringLiteral("ABC"), 2025, 3, QStringLiteral("25/03/2025"), QString());
        dm().ibquorin.commit();
    }

    // 1 a transfer, 2 cash, 3 negative pay (net 0), 4 paid in US$ only, 5 paid early; amounts times k.
    void addCompany(const QString& comp, double k)
    {
        // The description repeats the code, which is why the printed heading is expected as "Cost
        // Centre ADM ADM Centre".
        for (const QString& cost : {QStringLiteral("ADM"), QStringLiteral("FARM")})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values (?, ?, ?)"), {comp, cost, cost + QStringLiteral(" Centre")});
        // Pay point 999 exists but no employee belongs to it. It lies outside the range options()
        // sets, and the last test uses it for a range that selects nobody.
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // One row feeds three tables: the master, the pay-run master that carries the marks, and
        // the month's figures. "here" becomes p5herenow, where E stands for an employee paid
        // early. The US$ method goes to the master only.
        struct Emp {
            const char *number, *ppt, *method, *usdmethod, *first, *here, *cost;
            double net, gross, nstnet, nstgr, negall;
        };
        // The expected results further down are worked out from these figures. For example, the
        // net pay of employees 1 and 2 gives the 800.00 of the net list, and employee 3's -50
        // gives the negative one. Changing a row here means going through every expected list and
        // total.
        const Emp emps[] = {{"00001", "001", "B", "B", "Tendai", "Y", "ADM", 500, 600, 0, 0, 0},
                            {"00002", "001", "C", "B", "Rudo", "Y", "FARM", 300, 350, 0, 0, 0},
                            {"00003", "001", "B", "B", "Farai", "Y", "ADM", 0, 200, 0, 0, -50},
                            {"00004", "002", "C", "C", "Chipo", "Y", "FARM", 0, 0, 80, 100, 0},
                            {"00005", "002", "B", "B", "Tatenda", "E", "FARM", 400, 450, 0, 0, 0}};
        for (const Emp& e : emps) {
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1pmethod, m1nstpmethod, m1grade, m1job, m1idno, m1fullname, m1cost) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, ?, ?, 'G1', 'Clerk', "
                                "'63-1A', ?, ?)"),
                 {comp, number, QString::fromLatin1(e.ppt), QString::fromLatin1(e.first), QString::fromLatin1(e.method), QString::fromLatin1(e.usdmethod),
                  QString::fromLatin1(e.first) + QStringLiteral(" Moyo"), QString::fromLatin1(e.cost)});
            // Every row starts with the mark 'Q' in p5fmedaid, in both companies. The pass may
            // change it for ABC only, so the XYZ rows that still hold 'Q' show that it kept to its
            // company.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5pmethod, p5fmedaid, p5current, "
                                "p5endyr, p5enddm, p5absent, p5net, p5gross, p5herenow) values (?, ?, ?, 'Moyo', ?, ?, 'Q', 'Y', 0, 0, 'N', ?, ?, ?)"),
                 {comp, QString::fromLatin1(e.ppt), number, QString::fromLatin1(e.first), QString::fromLatin1(e.method), e.net * k, e.gross * k,
                  QString::fromLatin1(e.here)});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net, m3gross, m3nstnet, m3nstgr, m3negall, m3salary) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, e.net * k, e.gross * k, e.nstnet * k, e.nstgr * k, e.negall * k, e.gross * k});
        }
    }

    // Pay points 001 to 002 cover all five employees. The options not set here keep the defaults
    // of SignatureOptions, and a test changes only those it is about.
    SignatureOptions options(int mode)
    {
        SignatureOptions o;
        o.mode = mode;
        o.ranges.fromppt = QStringLiteral("001");
        o.ranges.toppt = QStringLiteral("002");
        return o;
    }

    // Runs the preview to file and returns the path of the PDF. Each call uses the same file name,
    // so a test has to finish with one PDF before it asks for the next. The check on the preview
    // does not stop the test; if it fails, the dialog texts are printed as the reason.
    QString pdf(const SignatureOptions& o)
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("csv");
        vars().outfilename = QStringLiteral("ABC List.csv");
        vars().outfilepath = out.filePath(vars().outfilename);
        // Without this a PDF left by an earlier call in the same test could pass for the result of
        // this one.
        QFile::remove(out.filePath(QStringLiteral("ABC List.pdf")));
        FrameCounts n;
        EXPECT_TRUE(signaturePreview(o, n)) << dialogs->texts().join('|').toStdString();
        return repvars().pdffile;
    }

    // Pages and lines are joined with line feeds, so a text that a test searches for must stand on
    // one printed line to be found.
    static QString pdfText(const QString& file)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(file); ++p)
            lines += qvtest::pdfPageLines(file, p);
        return lines.join(QLatin1Char('\n'));
    }

    // The page size in millimetres as pdfinfo reads it (points, whole or not).
    static std::pair<double, double> pageSize(const QString& file)
    {
        QProcess p;
        // The pdfinfo program has to be on the path of the machine that runs the tests.
        p.start(QStringLiteral("pdfinfo"), {file});
        p.waitForFinished(30000);
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(QString::fromUtf8(p.readAllStandardOutput()));
        // When pdfinfo is missing or prints something else, the size is 0 by 0. That fails the
        // size checks, including the landscape one, since 0 is not greater than 0.
        if (!m.hasMatch())
            return {0, 0};
        // A point is 1/72 inch and an inch is 25.4 mm, so a width of 612 points comes back as
        // 215.9.
        return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
    }
};

struct ListCase {
    int mode;
    const char* currency;   // the company's currency mode
    const char* method;     // payment-method code
    const char* negall;
    const char* early;
    // Pay point and employee number, in the order the list must have, because the whole list is
    // compared and not just its members.
    QStringList listed;
};

TEST_F(SignatureLists, EachModeListsWhatItsOptionsSelect)
{
    const char* notPaid = "Staff Not Paid Yet";
    // In the one-currency cases ("N") employee 4 is never expected, as only US$ amounts are held
    // for that employee. Employee 5 was paid early, so it is missing wherever staff not paid yet
    // are asked for and stands alone in the two early-paid cases. Method "A" takes every payment
    // method, while "C" leaves employee 2 alone.
    const ListCase cases[] = {
        {3, "N", "A", "Include", notPaid, {"001/00001", "001/00002", "001/00003"}},
        {3, "N", "A", "Exclude", notPaid, {"001/00001", "001/00002"}},
        {11, "N", "A", "Just Negative", notPaid, {"001/00003"}},
        {1, "N", "C", "Include", notPaid, {"001/00002"}},
        // Two currencies: the pass marks a US$-only employee too; "Exclude" leaves out negative pay.
        {1, "E", "A", "Include", notPaid, {"001/00001", "001/00002", "001/00003", "002/00004"}},
        {1, "E", "A", "Exclude", notPaid, {"001/00001", "001/00002", "002/00004"}},
        {11, "E", "A", "Exclude", notPaid, {"001/00001", "001/00002", "002/00004"}},
        {3, "E", "A", "Just Negative", notPaid, {"001/00003"}},
        {11, "N", "A", "Include", "Print Early Paid Only", {"002/00005"}},
        // The dual-currency list: the US$-only employee is paid and signs too.
        {5, "E", "A", "Include", notPaid, {"001/00001", "001/00002", "001/00003", "002/00004"}},
        {2, "N", "A", "Include", notPaid, {"001/00001", "001/00002", "001/00003"}},
        {6, "N", "A", "Include", "Print Early Paid Only", {"002/00005"}},
    };
    for (const ListCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " " + k.currency + " " + k.method + " " + k.negall + " " + k.early);
        ctx().p7flag122 = QString::fromLatin1(k.currency);
        SignatureOptions o = options(k.mode);
        o.paymethod = QString::fromLatin1(k.method);
        o.negall = QString::fromLatin1(k.negall);
        o.early = QString::fromLatin1(k.early);
        const QString file = pdf(o);
        // The list is asked for after the preview with the same options, since it is the run that
        // marks the rows. Leaving somebody out is tested here; the PDF text below is searched only
        // for those who should be there.
        EXPECT_EQ(signatureEmployees(o), k.listed);
        const QString text = pdfText(file);
        for (const QString& e : k.listed) {
            // Turns the number at the end of the entry into the first name given in addCompany.
            // Anything not matched is taken to be employee 5, so a new employee needs a branch of
            // its own.
            const QString first = e.endsWith(QLatin1String("/00001")) ? QStringLiteral("Tendai") : e.endsWith(QLatin1String("/00002")) ? QStringLiteral("Rudo")
                                  : e.endsWith(QLatin1String("/00003")) ? QStringLiteral("Farai") : e.endsWith(QLatin1String("/00004")) ? QStringLiteral("Chipo")
                                                                                                    : QStringLiteral("Tatenda");
            EXPECT_TRUE(text.contains(first)) << first.toStdString() << "\n" << text.toStdString();
        }
        // The other company's rows keep their marks.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Q'")).toInt(), 5);
    }
}

// Three runs in turn: the net list without negative pay, the same list with negative pay only, and
// the detailed list for cash in two currencies.
TEST_F(SignatureLists, PrintedListsShowTheirFiguresAndCaptions)
{
    ctx().p7flag122 = QStringLiteral("N");
    SignatureOptions o = options(3);
    o.negall = QStringLiteral("Exclude");
    QString text = pdfText(pdf(o));
    // The total of 800.00 is 500 for employee 1 plus 300 for employee 2. Employee 3 is excluded
    // and employee 5 was paid early, which leaves two printed.
    for (const char* want : {"Net Salary Signature Report", "Excludes Staff with Negative Pay", "All Staff", "From Pay Point 001 to Pay Point 002",
                             "Net Salary", "Pay Point 001 Point 001", "Employees Printed 2", "800.00", "End of Report"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Farai")));
    // Tendai of XYZ has a net pay of 500 times 10, so this figure can only come from a query that
    // mixes the companies.
    EXPECT_FALSE(text.contains(QStringLiteral("5,000"))) << "the other company's figures";

    o = options(3);
    o.negall = QStringLiteral("Just Negative");
    text = pdfText(pdf(o));
    EXPECT_TRUE(text.contains(QStringLiteral("Negative Pay"))) << text.toStdString();
    // This is employee 3's m3negall, as the net pay itself is 0. The XYZ row would print as
    // -500.00, which does not contain this text.
    EXPECT_TRUE(text.contains(QStringLiteral("-50.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kJustNegative));

    ctx().p7flag122 = QStringLiteral("E");
    o = options(1);
    o.negall = QStringLiteral("Exclude");
    o.paymethod = QStringLiteral("C");
    // The code C chooses the employees and this text goes into the caption, so the two have to be
    // set together.
    o.paymethodtext = QStringLiteral("Cash");
    text = pdfText(pdf(o));
    EXPECT_TRUE(text.contains(QStringLiteral("Detailed Signature Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Staff Paid by Cash"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kExcludesNegative));
    EXPECT_TRUE(text.contains(QStringLiteral("Rudo")));
    EXPECT_FALSE(text.contains(QStringLiteral("Tendai"))) << "paid by transfer";
}

// Cost-centre order: the cost master is built again for the run from the current employees of
// the ranges (an employee moved to another cost centre prints under the new one, a stale row of
// this company goes, the other company's rows stay), whatever the payment method and negative-pay
// choices say.
TEST_F(SignatureLists, DetailedListInCostCentreOrder)
{
    ctx().p7flag122 = QStringLiteral("E");
    // Two rows for the rebuild to correct: number 00009 has no employee at all, and the next one
    // puts employee 2 under ADM although the master says FARM. The XYZ row after them must
    // survive.
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('ABC', 'OLD', '00009')"));
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('ABC', 'ADM', '00002')"));
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('XYZ', 'OLD', '00001')"));
    dm().ibquorin.commit();
    SignatureOptions o = options(1);
    // This switch gives the cost-centre order: the entries come back as cost centre and number
    // instead of pay point and number.
    o.grade = true;
    // In the pay-point lists these two choices would narrow the selection. Here all five employees
    // are still expected, even the one paid early, and the run needs no marking pass.
    o.paymethod = QStringLiteral("C");
    o.negall = QStringLiteral("Just Negative");
    EXPECT_FALSE(signatureNeedsPass(o));
    const QString text = pdfText(pdf(o));
    EXPECT_EQ(signatureEmployees(o), QStringList({"ADM/00001", "ADM/00003", "FARM/00002", "FARM/00004", "FARM/00005"}));
    for (const char* want : {"Cost Centre ADM ADM Centre", "Cost Centre FARM FARM Centre", "Cost Centre Totals", "All Staff", "Employees Printed 5"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    // By number alone Rudo (00002) would come before Farai (00003). Farai is in ADM and Rudo in
    // FARM, so the cost centre has to be the first key.
    EXPECT_LT(text.indexOf(QStringLiteral("Farai")), text.indexOf(QStringLiteral("Rudo"))) << "cost centre before employee number";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'XYZ' and e3cost = 'OLD'")).toInt(), 1);

    // The ranges and the current staff decide who is in it.
    struct Case {
        const char *fromppt, *toppt, *firstemp, *lastemp;
        QStringList listed;
    };
    // Employee 4 moves from FARM to ADM and employee 5 becomes absent, so the next runs must
    // rebuild the cost master differently from the first one.
    exec(QStringLiteral("update qvmaster set m1cost = 'ADM' where m1comp = 'ABC' and m1number = '00004'"));
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '00005'"));
    dm().ibquorin.commit();
    // Empty employee bounds set no limit. Pay point 002 keeps only employee 4, now that 5 is
    // absent, and the last case cuts pay point 001 down to employees 2 and 3, which sort as
    // ADM/00003 before FARM/00002.
    const Case cases[] = {{"001", "002", "", "", {"ADM/00001", "ADM/00003", "ADM/00004", "FARM/00002"}},
                          {"002", "002", "", "", {"ADM/00004"}},
                          {"001", "001", "00002", "00003", {"ADM/00003", "FARM/00002"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.fromppt) + "-" + k.toppt + " " + k.firstemp + "-" + k.lastemp);
        o.ranges.fromppt = QString::fromLatin1(k.fromppt);
        o.ranges.toppt = QString::fromLatin1(k.toppt);
        o.ranges.firstemp = QString::fromLatin1(k.firstemp);
        o.ranges.lastemp = QString::fromLatin1(k.lastemp);
        // Only the run matters here, not the path it returns: it rebuilds the cost master that the
        // next line is checked against.
        pdf(o);
        EXPECT_EQ(signatureEmployees(o), k.listed);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'XYZ'")).toInt(), 1);
}

// A cost-master row the database refuses is reported, nothing is printed and the cost master
// keeps what it held.
TEST_F(SignatureLists, ARefusedCostMasterRowPrintsNothing)
{
    ctx().p7flag122 = QStringLiteral("N");
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('ABC', 'OLD', '00009')"));
    // The exception is committed by itself so that it exists when the trigger that names it is
    // created.
    exec(QStringLiteral("create exception qvtestrefused 'refused'"));
    dm().ibquorin.commit();
    // Only employee 3's row is refused. The failure therefore comes from one row among several,
    // which is what makes the check on the kept contents worth having.
    exec(QStringLiteral("create trigger qvtestcmaster for qvcmaster before insert as begin if (new.e3number = '00003') then exception qvtestrefused; end"));
    dm().ibquorin.commit();
    SignatureOptions o = options(1);
    o.grade = true;
    Context& c = ctx();
    // The run is set up by hand because pdf() expects the preview to succeed, and here it must
    // fail.
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    vars().outfilename = QStringLiteral("ABC Refused.csv");
    vars().outfilepath = out.filePath(vars().outfilename);
    FrameCounts n;
    EXPECT_FALSE(signaturePreview(o, n));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("ABC Refused.pdf"))));
    EXPECT_TRUE(dialogs->texts().join('|').contains(QStringLiteral("Error posting Cost Centre ADM for Employee 00003"))) << dialogs->texts().join('|').toStdString();
    // One row, still the OLD one, means that both the clearing of the company's rows and any row
    // inserted before the refusal were undone.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select e3cost from qvcmaster where e3comp = 'ABC'")).toString().trimmed(), QStringLiteral("OLD"));
}

// The spacing box moves the signature line of the detailed and net lists only.
TEST_F(SignatureLists, SpacingOfTheDetailedAndNetLists)
{
    struct Case {
        const char* space;
        // The height of the detail band and the top of the signature line within it. The two grow
        // together, so the line stays 11.25 points above the bottom: 36.75 - 25.5, 48 - 36.75 and
        // 59.25 - 48.
        double height, line;
    };
    // Pixels of 1/96 inch, in points.
    const Case cases[] = {{"Small", 36.75, 25.5}, {"Medium", 48, 36.75}, {"Large", 59.25, 48}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.space);
        SignatureOptions o = options(1);
        o.space = QString::fromLatin1(k.space);
        // The options take effect when the layouts are built, so nothing needs to be rendered to
        // check them.
        const Tqvqcsignnetp net(o);
        for (const rep::LayoutPtr& l : {net.QuickRep1, net.QuickRep2, net.QuickRep4}) {
            // Comparing doubles exactly works because these sizes are multiples of 0.75, which
            // binary holds without rounding.
            EXPECT_EQ(l->band(QStringLiteral("dtb")).height, k.height) << l->name.toStdString();
            EXPECT_EQ(l->element(QStringLiteral("qrdsign")).top, k.line) << l->name.toStdString();
        }
        // The fixed height of 48 is also the Medium height, so it is the Small and Large cases
        // that show these layouts ignore the spacing.
        EXPECT_EQ(net.QuickRep3->band(QStringLiteral("dtb")).height, 48);
        EXPECT_EQ(Tqvqdsign(o).QuickRep1->band(QStringLiteral("dtb")).height, 48);
        EXPECT_EQ(Tqvqcsignboth(o).QuickRep1->band(QStringLiteral("dtb")).height, 48);
    }
}

// The month-end set's signature list: the detailed landscape report with the screen's defaults,
// every pay point, under the screen's file name.
TEST_F(SignatureLists, MonthEndSignatureList)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("N");
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    // No options are passed in: the call chooses its own. The test stops here on failure because
    // the rest needs the file.
    ASSERT_TRUE(d48signature()) << dialogs->texts().join('|').toStdString();
    // The name has two spaces before the date, and the date is 25/03/2025 written as day, month
    // and two-digit year.
    const QString file = out.filePath(QStringLiteral("ABC Net Wage Signatures by Pay Point  250325.pdf"));
    ASSERT_TRUE(QFile::exists(file)) << repvars().pdffile.toStdString();
    const auto [w, h] = pageSize(file);
    EXPECT_GT(w, h) << "landscape";
    const QString text = pdfText(file);
    // The three printed are employees 1, 2 and 3, so staff with negative pay are included by
    // default.
    for (const char* want : {"Detailed Signature Report", "All Staff", "Tendai", "Rudo", "Farai", "Employees Printed 3"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tatenda"))) << "paid early";
}

TEST_F(SignatureLists, LabelAndEnvelopePages)
{
    ctx().p7flag122 = QStringLiteral("N");
    SignatureOptions o = options(2);
    const QString labels = pdf(o);
    // The page is 612 by 864 points. The tolerance of a quarter of a millimetre allows for sizes
    // that are rounded in the PDF.
    EXPECT_NEAR(pageSize(labels).first, 215.9, 0.25);
    EXPECT_NEAR(pageSize(labels).second, 304.8, 0.25);
    const QString text = pdfText(labels);
    // Two across: the first two employees of the pay point side by side, the third alone.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Employee 00001 Moyo Employee 00002 Moyo")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employee 00003 Moyo")));
    EXPECT_EQ(qvtest::pdfPageCount(labels), 1);

    o = options(6);
    // This replaces the labels' PDF, so everything about the labels has to be read before this
    // line.
    const QString envelopes = pdf(o);
    EXPECT_NEAR(pageSize(envelopes).first, 105.8, 0.25);
    EXPECT_NEAR(pageSize(envelopes).second, 42.3, 0.25);
    EXPECT_EQ(qvtest::pdfPageCount(envelopes), 3);                      // one per employee
    EXPECT_TRUE(qvtest::pdfPageLines(envelopes, 1).join(' ').contains(QStringLiteral("Paydate 25/03/2025")));

    // Where the texts fall: the labels 684 pixels wide together from 180 pixels in, two across;
    // the envelope names within 330 pixels.
    const auto px = [](double pixels) { return pixels * 0.75; };
    // A margin of 12.7 mm is half an inch, or 36 points. The captured positions are in points too.
    const double margin = 12.7 * 72 / 25.4;
    // In print mode P the finished document goes to this viewer, which adds it to docs, so the
    // exact position of each text can be measured instead of being read from a PDF.
    rep::setReportViewer(std::make_unique<Capture>(&docs));
    ctx().printmode = QStringLiteral("P");
    FrameCounts shown;
    ASSERT_TRUE(signaturePreview(options(2), shown));
    ASSERT_EQ(docs.size(), 1u);
    QList<double> lefts;
    double right = 0;
    for (const rep::PageItem& i : docs[0].pages.at(0).items) {
        if (i.kind != rep::PageItem::Kind::Text || i.text.isEmpty())
            continue;
        right = std::max(right, i.rect.right());
        // Each label begins with this word, so its left edges give the columns. The third label
        // sits under the first and has the same left edge, which is why repeated values are
        // dropped.
        if (i.text == QLatin1String("Employee") && !lefts.contains(i.rect.left()))
            lefts << i.rect.left();
    }
    std::sort(lefts.begin(), lefts.end());
    ASSERT_EQ(lefts.size(), 2) << "two across";
    EXPECT_NEAR(lefts[0], margin + px(180), 0.01);
    // With the numbers put in, the first column starts at 36 + 135 = 171 points, and the second
    // half of the remaining 378 points further on, at 360.
    EXPECT_NEAR(lefts[1], margin + px(180) + (px(684) - px(180)) / 2, 0.01);
    EXPECT_LE(right, margin + px(684) + 0.01);
    ASSERT_TRUE(signaturePreview(options(6), shown));
    // The documents pile up in docs, so the envelopes are the second entry.
    ASSERT_EQ(docs.size(), 2u);
    right = 0;
    for (const rep::PageItem& i : docs[1].pages.at(0).items)
        if (i.kind == rep::PageItem::Kind::Text && !i.text.isEmpty())
            right = std::max(right, i.rect.right());
    // The limit is 6 + 247.5 = 253.5 points. Asking for at least 252.5 as well shows that the text
    // really reaches the right edge and is not merely somewhere inside it.
    EXPECT_GT(right, 6 + px(330) - 1);
    EXPECT_LE(right, 6 + px(330) + 0.01);
    rep::setReportViewer(nullptr);

    // Nothing in the range: no labels at all.
    o = options(2);
    o.ranges.fromppt = o.ranges.toppt = QStringLiteral("999");
    FrameCounts n;
    // Back to file output, as the viewer has been removed by now.
    ctx().printmode = QStringLiteral("F");
    EXPECT_FALSE(signaturePreview(o, n));
}

} // namespace
