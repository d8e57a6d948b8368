// The current NEC report (9) and the current union report (14) through the Common Reports run,
// over a company beside a second company whose employees have the same numbers and ten times the
// figures: each line the employee's month-to-date contributions as the run worked them out, the
// totals their sums, the other company never; the one- or two-currency NEC layout; the union
// columns the options leave, moved left; the NEC-number and specific-NEC captions.
#include "reports/commonrun.h"
#include "reports/monthendset.h"
#include "reports/necunionreports.h"
#include "reports/pdftext.h"
#include "reports/ytdunion.h"
#include "reports/ytdnec.h"
#include "reports/ytdstdopeners.h"
#include "reports/necconstruction.h"
#include "reports/twocompanyreport.h"
#include "db/table.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture for the database cases: it fills the two companies with rows, runs a report and cuts the
// output down to the lines worth comparing. The second company shares the employee numbers, so a
// query that forgets to select on the company shows up as wrong figures, not as a missing row.
class NecUnionReport : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        // The companies' rows go in first. The council NEB, which addCompany gives to the
        // employees, is named here and not there because its row carries no company and is needed
        // once, while addCompany writes the rows of one company at a time.
        setUpCompanies();
        Context& c = ctx();
        exec(QStringLiteral("insert into qvnec (n2nec, n2name) values ('NEB', 'Engineering')"));
        c.p7flag87 = QStringLiteral("Y");
        c.p7unionname = QStringLiteral("Farm Workers Union");
        // One union is the default for these cases: the second union's columns stay out of the
        // current union report until a case sets this to Y, as the spreadsheet case does.
        c.q1flag75 = QStringLiteral("N");
        // Commits the rows before a case starts its run. Cases that add or change rows of their
        // own commit again for the same reason.
        dm().ibquorin.commit();
    }

    // Writes one company's employees, month figures, deduction lines and periods. Every money
    // amount is multiplied by k, while numbers, pay points, names and flags are the same whatever
    // k is, so only the amounts tell the companies apart.
    void addCompany(const QString& comp, double k) override
    {
        // Pay point 999 has no employees here; it is the one that carries the company's row per
        // period in qvcotots further down.
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // Employee 2 pays neither NEC nor union; employee 3 the second union only.
        const std::tuple<const char*, const char*, const char*, double, double, double, double, double> emps[] = {
            {"    1", "001", "Tendai", 1000, 2, 3, 7, 0}, {"    2", "001", "Rudo", 600, 0, 0, 0, 0}, {"    3", "002", "Farai", 800, 1.5, 2.5, 0, 4}};
        // The fields are number, pay point, first name, salary, employee NEC, company NEC, first
        // union and second union. A zero decides flags as well as amounts, so changing one figure
        // here can add or remove an employee in several of the expected lists.
        for (const auto& [num, ppt, first, salary, nece, necc, uni, uni2] : emps) {
            // Numbers are stored right-aligned in five characters, so SQL in the cases must write
            // '    1' with its four spaces. The NEC and ID numbers use the trimmed form: "    1"
            // gives N1 and 63-001.
            const QString number = QString::fromLatin1(num);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1necno, m1idno, m1nec) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G4', ?, ?, 'NEB')"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QStringLiteral("N") + number.trimmed(),
                  QStringLiteral("63-00") + number.trimmed()});
            // The membership flags follow the amounts: Tendai gets Y for NEC and union, Rudo N for
            // both, and Farai Y for both, his union flag coming from the second union alone.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent, p5fnec, p5funion, p5empnec) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N', ?, ?, 'NEB')"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first), nece != 0 ? "Y" : "N", uni != 0 || uni2 != 0 ? "Y" : "N"});
            // The US$ figures depend on having NEC or union at all, not on how much: Tendai and
            // Farai both get 0.50 and 0.75 US$ NEC and 30 US$ salary, and Rudo gets zeros. That is
            // why US$ totals over both members are exact doubles of one line.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3netsal, m3nece, m3necc, m3usdnece, m3usdnecc, m3nstsal, "
                                "m3union, m3usdunion, m3zunionb, m3uunionb) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, salary * k, salary * k, nece * k, necc * k, nece != 0 ? 0.5 * k : 0.0, nece != 0 ? 0.75 * k : 0.0,
                  nece != 0 ? 30 * k : 0.0, uni * k, uni != 0 ? 1 * k : 0.0, uni2 * k, uni2 != 0 ? 0.25 * k : 0.0});
        }
        // Both codes get a control line for period 3 at pay point 001, with the code doubling as
        // the sequence number. Only 92 is given a description in qvdedn below.
        for (const int code : {92, 94})
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6taxyear, c6period, c6ppt, c6seq, c6dcode) values (?, 2025, 3, '001', ?, ?)"),
                 {comp, code, code});
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 92, 'NEC', 'N')"), {comp});
        // Periods 1 to 3 get the dates 21/01/2025, 22/02/2025 and 23/03/2025: the day is 20 plus
        // the period, and the month is padded to two digits.
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            // Mode N marks the periods as one-currency. The case with both currencies has to
            // update these rows to E, and the 2024 case has to add rows of its own because only
            // 2025 exists here.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
        }
    }

    // The output name is "Nec" for every report number, the union ones included, so two runs in
    // one case can share a file name. Read the first result before starting the second run.
    QString run(int reportno, const QString& printmode, const CommonRunBoxes& boxes = {}) { return runCurrent(reportno, printmode, QStringLiteral("Nec"), boxes); }

    // Returns the employee and total lines in printed order and puts the whole text into *all, for
    // captions and failure messages. The pointer is written without a check, so it must not be
    // null. Lines are picked by the surname Moyo, which every employee here has, or by the word
    // "Totals"; a line saying only "Total" must be looked for in *all.
    QStringList listed(const QString& pdf, QString* all)
    {
        // The text is compared line by line as the helper gives it, with single spaces between
        // columns, so the expected strings check the values and their order but not their
        // positions on the page.
        const QStringList lines = qvtest::pdfLines(pdf);
        *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
};

// Rudo has no NEC and so has no line and is not in the counts. The last figure of a line is
// employee plus company, 2.00 + 3.00 = 5.00 for Tendai, and the company totals add both pay
// points: 2.00 + 1.50 = 3.50 and 3.00 + 2.50 = 5.50.
TEST_F(NecUnionReport, NecOneCurrencyWithAndWithoutTheCompanyNumber)
{
    QString all;
    const QString pdf = run(9, QStringLiteral("F"));
    // Stops here if no file was written, and shows the text of the dialogs raised, which is the
    // quickest clue to why a run gave up.
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(listed(pdf, &all), (QStringList{QStringLiteral("1 Moyo Tendai G4 N1 63-001 2.00 3.00 5.00"),
                                              QStringLiteral("Employees 1 Pay Point Totals 2.00 3.00 5.00"),
                                              QStringLiteral("3 Moyo Farai G4 N3 63-003 1.50 2.50 4.00"),
                                              QStringLiteral("Employees 1 Pay Point Totals 1.50 2.50 4.00"),
                                              QStringLiteral("Employees 2 Company Totals 3.50 5.50 9.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("All NECs"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Company NEC Number"))) << all.toStdString();
    // Only the company's NEC number changes between the two runs, so the caption's appearance can
    // be put down to it alone.
    ctx().c2necno = QStringLiteral("NEC/123");
    listed(run(9, QStringLiteral("F")), &all);
    EXPECT_TRUE(all.contains(QLatin1String("Company NEC Number NEC/123"))) << all.toStdString();
}

TEST_F(NecUnionReport, NecModeCAlwaysTwoCurrenciesAndTheChosenCouncil)
{
    // Both the setting and the period's mode are put to C. The two-currency layout follows even
    // though nothing else about the fixture's figures has changed.
    ctx().p7flag122 = QStringLiteral("C");
    ctx().periodmode = QStringLiteral("C");
    CommonRunBoxes boxes;
    // Choosing a council takes two boxes, the Yes and the code. The heading then shows the name
    // from qvnec, "Engineering", in place of "All NECs".
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificnec = QStringLiteral("NEB");
    // Adds the salary in front of each currency's NEC figures, which makes eight amounts on a line
    // instead of six.
    boxes.boxes.cmbsalary = QStringLiteral("Yes");
    QString all;
    const QString pdf = run(9, QStringLiteral("F"), boxes);
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    const QStringList got = listed(pdf, &all);
    ASSERT_FALSE(got.isEmpty()) << all.toStdString();
    // Salary, employee, company and total in ZWG, then in US$.
    EXPECT_EQ(got.first(), QStringLiteral("1 Moyo Tendai G4 N1 63-001 1,000.00 2.00 3.00 5.00 30.00 0.50 0.75 1.25")) << all.toStdString();
    // The salary total covers the printed members only: 1,000 + 800 = 1,800, without Rudo's 600.
    // The US$ side doubles one member's figures: 30 + 30 = 60.00, 0.50 + 0.50 = 1.00 and 0.75 +
    // 0.75 = 1.50.
    EXPECT_EQ(got.last(), QStringLiteral("Employees 2 Company Totals 1,800.00 3.50 5.50 9.00 60.00 1.00 1.50 2.50")) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Engineering"))) << all.toStdString();
}

TEST_F(NecUnionReport, UnionSpreadsheetWithTwoUnions)
{
    Context& c = ctx();
    // Turns on the second union, without which Farai's 4.00 and 0.25 would have no columns to go
    // to.
    c.q1flag75 = QStringLiteral("Y");
    CommonRunBoxes boxes;
    boxes.boxes.cmbnostra = QStringLiteral("Both");
    boxes.boxes.cmball = QStringLiteral("Yes");
    QFile f(run(14, QStringLiteral("E"), boxes));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    // The file is opened without text translation and split at the newline only, so each line
    // keeps its carriage return; the expected strings therefore end in \r.
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Six pieces: a line ahead of the headings that is not compared, the headings, two employees,
    // the company totals, and what follows the last newline. The pay points get no total lines in
    // the spreadsheet, unlike the printed report.
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"NEC No\",\"ID Number\",\"Union\",\"US$ Union\","
                                      "\"ZIG 2nd Union\",\"US$ 2nd Union\"\r");
    // The four amounts are the first union in local currency and US$, then the second union in the
    // same order. Tendai pays the first union only, so his last two are zero, and Farai is the
    // reverse.
    EXPECT_EQ(lines[2].toStdString(), "\"001\",\"Point 001\",\"1\",\"Moyo\",\"G4\",\"N1\",\"63-001\",\"7.00\",\"1.00\",\"0.00\",\"0.00\"\r");
    EXPECT_EQ(lines[3].toStdString(), "\"002\",\"Point 002\",\"3\",\"Moyo\",\"G4\",\"N3\",\"63-003\",\"0.00\",\"0.00\",\"4.00\",\"0.25\"\r");
    EXPECT_EQ(lines[4].toStdString(), "\"Company Totals\",\"2\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"7.00\",\"1.00\",\"4.00\",\"0.25\"\r");
}

// The union stays at the fixture's single one, so the local amount is the only column. Farai is
// still listed at 0.00 and counted in "Employees 2", which shows that being listed does not depend
// on the amount printed.
TEST_F(NecUnionReport, UnionJustPrintedForTheChosenCouncil)
{
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificnec = QStringLiteral("NEB");
    QString all;
    const QString pdf = run(14, QStringLiteral("F"), boxes);
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    // Employee 3 pays the second union only, which a company of one union does not print.
    EXPECT_EQ(listed(pdf, &all), (QStringList{QStringLiteral("1 Moyo Tendai G4 N1 63-001 7.00"),
                                              QStringLiteral("Employees 1 Pay Point Totals 7.00"),
                                              QStringLiteral("3 Moyo Farai G4 N3 63-003 0.00"),
                                              QStringLiteral("Employees 1 Pay Point Totals 0.00"),
                                              QStringLiteral("Employees 2 Company Totals 7.00")}))
        << all.toStdString();
    // The chosen council appears as a caption of its own here, while the heading keeps the union's
    // name that SetUp put in the context.
    EXPECT_TRUE(all.contains(QLatin1String("Just printed for Engineering NEC"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Farm Workers Union"))) << all.toStdString();
}

// Report 14 over a range: the union dues of the history summed per employee with the periods he
// paid them in, headed "Months Worked" for a monthly company and "Weeks Worked" for a weekly one;
// printed as the letter to the union.
TEST_F(NecUnionReport, YtdUnionMonthsOrWeeksWorked)
{
    // History for both companies, the second at ten times the first. Tendai pays in both periods,
    // Rudo has rows with zero dues, and Farai pays the second union in period 2 only, so the count
    // of periods worked differs between the two who are printed.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        for (int period = 1; period <= 2; ++period) {
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1union, t1usdunion) values (?, '    1', 2025, ?, ?, ?)"),
                 {comp, period, 7 * k, 1 * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1union) values (?, '    2', 2025, ?, 0)"), {comp, period});
        }
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1zunionb, t1uunionb) values (?, '    3', 2025, 2, ?, ?)"),
             {comp, 4 * k, 0.25 * k});
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    struct Case {
        const char* paid;
        const char* heading;
    } cases[] = {{"M", "Months Worked"}, {"W", "Weeks Worked"}, {"F", "Weeks Worked"}};
    // The figures are the same for each frequency; only the heading of the count changes.
    // Fortnightly is included to show that it is headed in weeks too.
    for (const Case& k : cases) {
        c.c2paid = QLatin1String(k.paid);
        // These three lines turn the run from the current month to a range, periods 1 to 2, which
        // is what selects the history report for number 14.
        c.callmode = QStringLiteral("P");
        c.fromperiod = 1;
        c.toperiod = 2;
        c.reportno = 14;
        c.printmode = QStringLiteral("E");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Union.csv"));
        // The three passes write to the same path, so the old file goes first. Otherwise a run
        // that wrote nothing could be checked against the previous pass's output.
        QFile::remove(vars().outfilepath);
        ASSERT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_EQ(lines.size(), 6) << k.paid << lines.join(QByteArray("\n")).toStdString();
        EXPECT_EQ(lines[1].toStdString(), QStringLiteral("\"Pay Point\",\"Desc\",\"%1\",\"ID Number\",\"Staff Number\",\"Surname\",\"First Name\","
                                                         "\"Grade\",\"ZWL Union\",\"US$ Union\"\r").arg(QLatin1String(k.heading)).toStdString());
        // Two periods of 7.00 and 1.00 give 14.00 and 2.00, with 2 as the periods worked. Rudo's
        // zero rows bring him neither a line nor a count.
        EXPECT_EQ(lines[2].toStdString(), "\"001\",\"Point 001\",\"2\",\"63-001\",\"1\",\"Moyo\",\"Tendai\",\"G4\",\"14.00\",\"2.00\"\r");
        // Farai paid in one period, so his count is 1. His dues are second-union amounts, yet they
        // appear under the plain union columns, unlike in the current report, which leaves them
        // out for a company of one union.
        EXPECT_EQ(lines[3].toStdString(), "\"002\",\"Point 002\",\"1\",\"63-003\",\"3\",\"Moyo\",\"Farai\",\"G4\",\"4.00\",\"0.25\"\r");
    }
    // The YTD Standard Deductions screen's report 9 (a monthly company) prints the same list.
    c.c2paid = QStringLiteral("M");
    // The loop left the company on F, so the report is run once more as monthly. Its file is then
    // removed, so that the one opened below can only have come from printytdstdreport.
    ASSERT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
    c.reportno = 9;
    QFile::remove(vars().outfilepath);
    ASSERT_TRUE(printytdstdreport()) << dialogs->texts().join('|').toStdString();
    // The list is the one report 14 prints, but the caller must find its own report number, 9,
    // still in the context afterwards.
    EXPECT_EQ(c.reportno, 9);
    {
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[1].contains("\"Months Worked\"")) << lines[1].toStdString();
    }
    // Back to 14 and to print, which gives the letter form. The path is read from repvars after
    // the run, not built here.
    c.reportno = 14;
    c.printmode = QStringLiteral("F");
    QFile::remove(out.filePath(QStringLiteral("ABC Union.pdf")));
    ASSERT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
    QString all;
    const QStringList got = listed(repvars().pdffile, &all);
    EXPECT_TRUE(all.contains(QLatin1String("Monthly Analysis of Union Payments"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("The General Secretary"))) << all.toStdString();
    // Both unions are in this sum: 14.00 + 4.00 = 18.00 in local currency and 2.00 + 0.25 = 2.25
    // in US$. The line says "Total", not "Totals", so it is searched for in the whole text.
    EXPECT_TRUE(all.contains(QLatin1String("Total Employer Contribution 18.00 2.25"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("This form must be submitted by the 3rd Working day of the following month"))) << all.toStdString();
}

// Report 16: the NEC members' pension and NEC contributions and their total, the construction
// surcharge (this company's lines of deduction 17) on the spreadsheet, the approval block with the
// print-signature setting.
TEST_F(NecUnionReport, NecConstructionWithTheSurcharge)
{
    // Gives pension to Tendai alone, so Farai's line shows zeros in the pension columns and his
    // total is his NEC only.
    exec(QStringLiteral("update qvmtd set m3pensione = 10, m3pensionc = 15 where m3comp = 'ABC' and m3number = '    1'"));
    for (const char* number : {"    1", "    2", "    3"})
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth) values ('ABC', ?, '01/02/1980')"), {QString::fromLatin1(number)});
    // Tendai's two lines must be summed, 2.50 + 1.00 = 3.50. The 99 belongs to the other company's
    // employee of the same number, so a sum that ignored the company would show 102.50.
    for (const auto& [comp, number, seq, amt] : std::vector<std::tuple<const char*, const char*, int, double>>{
             {"ABC", "    1", 1, 2.5}, {"ABC", "    1", 2, 1.0}, {"XYZ", "    1", 1, 99}, {"ABC", "    3", 3, 0.75}})
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values (?, ?, ?, 17, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), seq, amt});
    dm().ibquorin.commit();
    Context& c = ctx();
    c.p7flag58 = QStringLiteral("Y");
    QString all;
    // The total comes before its parts: 10.00 + 15.00 + 2.00 + 3.00 = 30.00 for Tendai and 1.50 +
    // 2.50 = 4.00 for Farai, 34.00 together. The surcharge is not among the printed columns.
    EXPECT_EQ(listed(run(16, QStringLiteral("F")), &all), (QStringList{QStringLiteral("1 Moyo Tendai G4 N1 63-001 01/02/1980 30.00 10.00 15.00 2.00 3.00"),
                                                                        QStringLiteral("Employees 1 Pay Point Totals 30.00 10.00 15.00 2.00 3.00"),
                                                                        QStringLiteral("3 Moyo Farai G4 N3 63-003 01/02/1980 4.00 0.00 0.00 1.50 2.50"),
                                                                        QStringLiteral("Employees 1 Pay Point Totals 4.00 0.00 0.00 1.50 2.50"),
                                                                        QStringLiteral("Employees 2 Company Totals 34.00 10.00 15.00 3.50 5.50")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Checked By"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current NEC Construction"))) << all.toStdString();
    // Same rows and same report with only this setting changed, so the approval block can be seen
    // to depend on it.
    c.p7flag58 = QStringLiteral("N");
    listed(run(16, QStringLiteral("F")), &all);
    EXPECT_FALSE(all.contains(QLatin1String("Checked By"))) << all.toStdString();
    QFile f(run(16, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1].toStdString(), "\"Pay Point\",\"Number\",\"Surname\",\"First Name\",\"Grade\",\"NEC No\",\"ID Number\",\"Birth Date\","
                                      "\"NEC\",\"Union\",\"Surcharge\",\"Total\",\"Pension Employee\",\"Pension Company\",\"NEC Employee\","
                                      "\"NEC Company\"\r");
    // Union 7.00 and surcharge 3.50 stand beside the total but are not part of it: it is 30.00, as
    // on the printed report.
    EXPECT_EQ(lines[2].toStdString(), "\"001\",\"1\",\"Moyo\",\"Tendai\",\"G4\",\"N1\",\"63-001\",\"01/02/1980\",\"NEB\",\"7.00\","
                                      "\"3.50\",\"30.00\",\"10.00\",\"15.00\",\"2.00\",\"3.00\"\r");
    EXPECT_EQ(lines[3].toStdString(), "\"002\",\"3\",\"Moyo\",\"Farai\",\"G4\",\"N3\",\"63-003\",\"01/02/1980\",\"NEB\",\"0.00\","
                                      "\"0.75\",\"4.00\",\"0.00\",\"0.00\",\"1.50\",\"2.50\"\r");
    // The run must not leave a filter on the qvless table, since a filter left on would hide rows
    // from whatever reads that table next.
    EXPECT_FALSE(dm().qvlesstbl.filtered());
}

// Reports 9 and 13 over a range: the NEC history summed per employee; in a one-currency range
// (where the run marks nobody) the councils' members with NEC in the range, in a range of both
// currencies the employees the run marked, with the US$ NEC beside.
TEST_F(NecUnionReport, YtdNecAndConstruction)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        // Tendai has NEC in both periods and in both currencies. Rudo has salary only, which must
        // not be enough to list him.
        for (int period = 1; period <= 2; ++period) {
            // By hand: two companies with the same numbers in one database file, which no run makes.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nece, t1necc, t1usdnece, t1usdnecc, t1salary) "
                                "values (?, '    1', 2025, ?, ?, ?, ?, ?, ?)"),
                 {comp, period, 2 * k, 3 * k, 0.5 * k, 0.75 * k, 1000 * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary) values (?, '    2', 2025, ?, ?)"),
                 {comp, period, 600 * k});
        }
        // One period only, and no US$ NEC, so the US$ totals of the two-currency run are Tendai's
        // alone.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nece, t1necc) values (?, '    3', 2025, 2, ?, ?)"),
             {comp, 1.5 * k, 2.5 * k});
    }
    for (const char* number : {"    1", "    2", "    3"})
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth) values ('ABC', ?, '01/02/1980')"), {QString::fromLatin1(number)});
    dm().ibquorin.commit();
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    // Runs one range report and returns its lines. It removes the earlier PDF first because both
    // report numbers write to the same name. A failed run is recorded with EXPECT, as gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    auto pdf = [&](int report, QString* all) {
        c.reportno = report;
        c.printmode = QStringLiteral("F");
        QFile::remove(out.filePath(QStringLiteral("ABC Nec.pdf")));
        vars().outfilename = QStringLiteral("ABC Nec.csv");
        EXPECT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
        return listed(repvars().pdffile, all);
    };
    QString all;
    // Tendai's two periods give 2 x 2.00 = 4.00 and 2 x 3.00 = 6.00. The history also holds US$
    // NEC for him, but a one-currency range prints three amounts only. Unlike the current report,
    // the line has no NEC number.
    EXPECT_EQ(pdf(9, &all), (QStringList{QStringLiteral("1 Moyo Tendai G4 63-001 4.00 6.00 10.00"),
                                         QStringLiteral("Employees 1 Pay Point Totals 4.00 6.00 10.00"),
                                         QStringLiteral("3 Moyo Farai G4 63-003 1.50 2.50 4.00"),
                                         QStringLiteral("Employees 1 Pay Point Totals 1.50 2.50 4.00"),
                                         QStringLiteral("Employees 2 Company Totals 5.50 8.50 14.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("All NECs"))) << all.toStdString();
    c.p7flag58 = QStringLiteral("Y");
    // The construction layout has the same sums but adds the NEC number and birth date, and its
    // total lines carry no employee count.
    EXPECT_EQ(pdf(13, &all), (QStringList{QStringLiteral("1 Moyo Tendai G4 N1 63-001 01/02/1980 4.00 6.00 10.00"),
                                          QStringLiteral("Pay Point Totals 4.00 6.00 10.00"),
                                          QStringLiteral("3 Moyo Farai G4 N3 63-003 01/02/1980 1.50 2.50 4.00"),
                                          QStringLiteral("Pay Point Totals 1.50 2.50 4.00"),
                                          QStringLiteral("Company Totals 5.50 8.50 14.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Approved By"))) << all.toStdString();
    // Both currencies in the range: the run's marks and the US$ NEC.
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    // Marks this company's periods as paid in both currencies; the other company's keep N. The
    // mark has to agree with the mode set above for the US$ columns to be filled.
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E' where c7comp = 'ABC'"));
    dm().ibquorin.commit();
    const QStringList both = pdf(9, &all);
    ASSERT_FALSE(both.isEmpty()) << all.toStdString();
    // The US$ figures are 2 x 0.50 = 1.00 and 2 x 0.75 = 1.50, with 2.50 as their sum.
    EXPECT_EQ(both.first(), QStringLiteral("1 Moyo Tendai G4 63-001 4.00 6.00 10.00 1.00 1.50 2.50")) << all.toStdString();
    EXPECT_EQ(both.last(), QStringLiteral("Employees 2 Company Totals 5.50 8.50 14.00 1.00 1.50 2.50")) << all.toStdString();
}

// Reports 9 and 13 over 2024 whose period 1 was still paid in ZWL: that period's NEC restated in
// ZWG (over 2498.7242, to cents) beside period 2's, as stored; the US$ NEC never divided. The rows
// are written by hand as the test's others are: its NEC members have no run-made history, and the
// ZWL mark of a period is one no run of this program writes.
TEST_F(NecUnionReport, YtdNecOf2024RestatesTheZwlPeriod)
{
    constexpr double D = 2498.7242;
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        for (int period = 1; period <= 2; ++period) {
            // Period 1's local amounts are stored multiplied by the divisor, so restating them
            // must give round figures: 2 x 2498.7242 = 4997.4484 is stored and comes back as 2.00.
            // Period 2 is stored at 2.00 already, and the two make 4.00.
            const double z = period == 1 ? D : 1;
            // The US$ amounts are deliberately not multiplied. If the report divided them too,
            // period 1 would shrink to almost nothing and the US$ total would be about 0.50
            // instead of 1.00.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nece, t1necc, t1usdnece, t1usdnecc, t1salary) "
                                "values (?, '    1', 2024, ?, ?, ?, ?, ?, ?)"),
                 {comp, period, 2 * z * k, 3 * z * k, 0.5 * k, 0.75 * k, 1000 * z * k});
            // N in the last column marks period 1 as still in the old currency, and Y marks period
            // 2 as already in the new one.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused) values (?, '999', 2024, ?, 'E', ?)"),
                 {comp, period, period == 1 ? QStringLiteral("N") : QStringLiteral("Y")});
        }
    }
    exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth) values ('ABC', '    1', '01/02/1980')"));
    dm().ibquorin.commit();
    Context& c = ctx();
    // The fixture's periods are all in 2025, so the context's four year fields are moved together
    // to the year the history was written for.
    c.viewyear = c.c2taxyear = c.workyear = c.actyear = 2024;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    auto pdf = [&](int report, QString* all) {
        c.reportno = report;
        c.printmode = QStringLiteral("F");
        QFile::remove(out.filePath(QStringLiteral("ABC Nec.pdf")));
        vars().outfilename = QStringLiteral("ABC Nec.csv");
        EXPECT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
        return listed(repvars().pdffile, all);
    };
    QString all;
    const QStringList nec = pdf(9, &all);
    ASSERT_FALSE(nec.isEmpty()) << all.toStdString();
    EXPECT_EQ(nec.first(), QStringLiteral("1 Moyo Tendai G4 63-001 4.00 6.00 10.00 1.00 1.50 2.50")) << all.toStdString();
    // Employees 2 and 3 have no history for 2024, so the count is 1 and the company totals equal
    // Tendai's line.
    EXPECT_EQ(nec.last(), QStringLiteral("Employees 1 Company Totals 4.00 6.00 10.00 1.00 1.50 2.50")) << all.toStdString();
    const QStringList construction = pdf(13, &all);
    ASSERT_FALSE(construction.isEmpty()) << all.toStdString();
    // Report 13 restates period 1 in the same way but prints no US$ amounts, even in a range of
    // both currencies.
    EXPECT_EQ(construction.last(), QStringLiteral("Company Totals 4.00 6.00 10.00")) << all.toStdString();
}

// Reports 35 and 36: the NEC members of the month grouped by their month's cost centre or grade,
// the groups' totals, never the total line "zzzzzz".
TEST_F(NecUnionReport, NecByCostCentreAndByGrade)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        // Farai's month goes to the cost centre "zzzzzz" and to grade G5, while qvmaster still has
        // him as G4. The reports must therefore group by the month's row and not by the master
        // record.
        exec(QStringLiteral("update qvmtd set m3cost = 'C01', m3grade = 'G4' where m3comp = ? and m3number = '    1'"), {comp});
        exec(QStringLiteral("update qvmtd set m3cost = 'zzzzzz', m3grade = 'G5' where m3comp = ? and m3number = '    3'"), {comp});
        // "zzzzzz" gets a real row in qvcost, so leaving it out of the report has to be a decision
        // about the code, not the effect of a missing description.
        for (const char* cost : {"C01", "zzzzzz"})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values (?, ?, ?, 'N')"),
                 {comp, QString::fromLatin1(cost), QStringLiteral("Centre ") + QLatin1String(cost)});
        for (const char* grade : {"G4", "G5"})
            exec(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1print) values (?, ?, ?, 'N')"),
                 {comp, QString::fromLatin1(grade), QStringLiteral("Grade ") + QLatin1String(grade)});
    }
    dm().ibquorin.commit();
    QString all;
    // Farai has NEC this month, but his cost centre is the total line, so he is missing from the
    // list and also from the company totals, which stay at one employee and 5.00.
    EXPECT_EQ(listed(run(35, QStringLiteral("F")), &all), (QStringList{QStringLiteral("1 Moyo G4 N1 63-001 2.00 3.00 5.00"),
                                                                        QStringLiteral("Employees 1 Cost Centre Totals 2.00 3.00 5.00"),
                                                                        QStringLiteral("Employees 1 Company Totals 2.00 3.00 5.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Cost Centre C01 Centre C01"))) << all.toStdString();
    // The council heading: every council.
    EXPECT_TRUE(all.contains(QLatin1String("All NECs"))) << all.toStdString();
    // By grade both members appear. Farai's line shows G4, as in qvmaster, though it stands under
    // the G5 group taken from his month.
    EXPECT_EQ(listed(run(36, QStringLiteral("F")), &all), (QStringList{QStringLiteral("1 Moyo G4 N1 63-001 2.00 3.00 5.00"),
                                                                        QStringLiteral("Employees 1 Grade Totals 2.00 3.00 5.00"),
                                                                        QStringLiteral("3 Moyo G4 N3 63-003 1.50 2.50 4.00"),
                                                                        QStringLiteral("Employees 1 Grade Totals 1.50 2.50 4.00"),
                                                                        QStringLiteral("Employees 2 Company Totals 3.50 5.50 9.00")}))
        << all.toStdString();
    // The repeated words are the group caption with the code, followed by the description, which
    // the fixture made "Grade G5".
    EXPECT_TRUE(all.contains(QLatin1String("Grade G5 Grade G5"))) << all.toStdString();
    // The other company's marks are its own.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvgrade where g1comp = 'XYZ' and g1print = 'N'")).toInt(), 2);
}

// Checks the functions that choose layouts and captions directly, with no database or run, so a
// failure here points to the choice itself and not to the data.
TEST(NecUnionChoice, LayoutsCaptionsAndMovedColumns)
{
    // Of these cases mode C takes two currencies, and modes N and A take one even with the flag at
    // Y. Mode E takes one only with flag N and staff Y; changing either of them gives two.
    struct NecCase {
        const char *mode, *flag, *staff;
        bool two;
    } necs[] = {{"C", "N", "Y", true}, {"E", "N", "Y", false}, {"E", "Y", "Y", true}, {"E", "N", "N", true}, {"N", "Y", "N", false}, {"A", "Y", "N", false}};
    for (const NecCase& k : necs)
        EXPECT_EQ(necTakesTwoCurrencies(QLatin1String(k.mode), QLatin1String(k.flag), QLatin1String(k.staff)), k.two) << k.mode << k.flag << k.staff;
    // The fields are in the order the UnionOptions initialiser below takes them. As they are all
    // strings, swapping two would still compile and simply test the wrong option.
    struct UnionCase {
        const char *mode, *two, *choice, *staff, *salary, *flag;
        const char* heads;   // the amount columns of the printed layout, left to right
    } unions[] = {
        {"N", "N", "", "N", "N", "N", "Union"},
        {"N", "N", "", "Y", "N", "N", "Union|US$ Union"},
        {"E", "N", "", "Y", "N", "N", "ZWG Union|US$ Union"},
        {"E", "N", "", "Y", "N", "Y", "Union|US$ Union"},
        {"C", "N", "", "N", "Y", "Y", "Salary|ZWG Union|US$ Salary"},
        {"N", "Y", "2", "Y", "N", "N", "ZIG 2nd Union|US$ 2nd Union"},
        {"N", "Y", "1", "Y", "N", "N", "Union|US$ Union"},
        {"A", "Y", "B", "Y", "N", "N", "Union|US$ 2nd Union"},
    };
    for (const UnionCase& k : unions) {
        const UnionOptions o{QLatin1String(k.mode), QLatin1String(k.two), QLatin1String(k.choice), QLatin1String(k.staff),
                             QLatin1String(k.salary), QLatin1String(k.flag)};
        QStringList heads;
        // A column without a mask is not an amount, so it is skipped. Joining the rest with a bar
        // checks which columns are left and their order from left to right in a single comparison.
        for (const LayoutColumn& col : unionColumns(o, false))
            if (!col.mask.isEmpty())
                heads << col.head2;
        EXPECT_EQ(heads.join(QLatin1Char('|')), QLatin1String(k.heads)) << k.mode << k.two << k.choice << k.staff << k.salary << k.flag;
    }
    // In mode A the caption turns on the staff option: N gives US$ and Y gives ZWG. Mode N has one
    // currency to speak of, so it gets no caption.
    EXPECT_EQ(unionCurrencyCaption(UnionOptions{QStringLiteral("A"), {}, {}, QStringLiteral("N"), {}, {}}), QStringLiteral("Union Amounts in US$"));
    EXPECT_EQ(unionCurrencyCaption(UnionOptions{QStringLiteral("A"), {}, {}, QStringLiteral("Y"), {}, {}}), QStringLiteral("Union Amounts in ZWG"));
    EXPECT_EQ(unionCurrencyCaption(UnionOptions{QStringLiteral("N"), {}, {}, QStringLiteral("Y"), {}, {}}), QString());
    EXPECT_EQ(necOnlyCaption(true, QStringLiteral("Engineering")), QStringLiteral("Just printed for Engineering NEC"));
    EXPECT_EQ(necOnlyCaption(false, QStringLiteral("Engineering")), QString());
    // The year's union: months for a monthly company, weeks for every other frequency; one US$
    // column in a range paid only in US$.
    EXPECT_EQ(unionWorkedCaption(QStringLiteral("M")), QStringLiteral("Months Worked"));
    // Y moves the end line to 210, and N, checked a little further down, gives 45.
    EXPECT_EQ(necConstructionEndLine(QStringLiteral("Y")), 210);
    EXPECT_EQ(ytdNecTitle(QStringLiteral("E"), QStringLiteral("Y")), QStringLiteral("YTD NEC Report - ZWG"));
    EXPECT_EQ(ytdNecTitle(QStringLiteral("C"), QStringLiteral("N")), QStringLiteral("YTD NEC Report - US$"));
    EXPECT_EQ(ytdNecTitle(QStringLiteral("N"), QStringLiteral("Y")), QStringLiteral("YTD NEC Report"));
    // The US$ columns need E in both arguments: of the three pairs tried, N with E and E with A
    // both give none.
    EXPECT_FALSE(ytdNecShowsUsd(QStringLiteral("N"), QStringLiteral("E")));
    EXPECT_FALSE(ytdNecShowsUsd(QStringLiteral("E"), QStringLiteral("A")));
    EXPECT_TRUE(ytdNecShowsUsd(QStringLiteral("E"), QStringLiteral("E")));
    EXPECT_EQ(necConstructionEndLine(QStringLiteral("N")), 45);
    for (const char* paid : {"W", "F", "B", "S", ""})
        EXPECT_EQ(unionWorkedCaption(QLatin1String(paid)), QStringLiteral("Weeks Worked")) << paid;
    QStringList amounts;
    // Compares the whole list of amount headings, so a local-currency column left beside the US$
    // one would fail it.
    for (const LayoutColumn& col : ytdUnionColumns(QStringLiteral("Y"), QStringLiteral("M"), false))
        if (!col.mask.isEmpty())
            amounts << col.head2;
    EXPECT_EQ(amounts, QStringList{QStringLiteral("US$ Union")});
}

// The month-end set's NEC report: the Common Reports run without its screen, over the batch's pay
// points, named by the report list; after a pay run into the log folder.
TEST_F(NecUnionReport, TheSetsNecReportOverTheBatchRange)
{
    qvtest::TempRoot root;
    Context& c = ctx();
    c.compfolder = QStringLiteral("ABC");
    c.c2paid = QStringLiteral("M");
    // The log folder is kept apart from the ordinary output and created beforehand, so the place
    // of the PDF shows which of the two the report chose.
    c.logfolder = root.file(QStringLiteral("log"));
    QDir().mkpath(c.logfolder);
    MonthEndSet& m = monthendset();
    // A range of one pay point. Farai has NEC but belongs to 002, so his absence below shows that
    // the range was applied.
    m.batchfromppt = m.batchtoppt = QStringLiteral("001");
    for (const char* fromrun : {"N", "Y"}) {
        m.calledfromrun = QString::fromLatin1(fromrun);
        // Starts from another report number on purpose: d101stdnec has to select 9 itself, and the
        // second pass would prove nothing if 9 were still set from the first.
        c.reportno = 3;
        c.printmode = QStringLiteral("F");
        dialogs->clear();
        ASSERT_TRUE(d101stdnec()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(c.reportno, 9);
        const QString pdf = repvars().pdffile;
        // Compares two conditions, so it checks both directions: in the log folder when called
        // from a pay run, and anywhere but there when not.
        EXPECT_EQ(QFileInfo(pdf).absolutePath() == QFileInfo(c.logfolder).absoluteFilePath(), m.calledfromrun == QLatin1String("Y")) << pdf.toStdString();
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        QString all;
        const QStringList got = listed(pdf, &all);
        EXPECT_TRUE(got.contains(QStringLiteral("1 Moyo Tendai G4 N1 63-001 2.00 3.00 5.00"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QLatin1String("ABC "))) << pdf.toStdString();
    }
    // monthendset() hands out a shared object, so it is put back to its defaults; otherwise the
    // pay point range and the pay-run mark would carry over into later cases.
    m = MonthEndSet{};
}

} // namespace
