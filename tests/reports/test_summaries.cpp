// The current payroll summaries over a company of 48 employees in three pay points: the PDF read
// back page by page, the totals against the month-to-date rows, the page change per pay point,
// the spreadsheet file byte for byte, the layout choices and the month-end double output.
#include "reports/composite.h"
#include "reports/controltotals.h"
#include "reports/engineframe.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"
#include "reports/summaries.h"

#include "common/companytest.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"
#include "reports/previewviewers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 1234.4 -> "1,234"; half away from zero.
QString whole(double v)
{
    const long long n = std::llround(v);
    // The digits are taken without the sign, so the grouping below counts digits alone; with the
    // sign in, -123 would come out as "-,123".
    QString digits = QString::number(std::llabs(n));
    // Commas go in from the right: 1234567 has seven digits, so i is 4 ("1234,567") and then 1
    // ("1,234,567"). The loop stops above 0, which keeps a three-digit 510 from getting a leading
    // comma.
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    // The sign is read from the rounded number, not from v, so -0.4 gives "0" and not "-0".
    return (n < 0 ? QStringLiteral("-") : QString()) + digits;
}
// Two decimals and no thousands separator, as the spreadsheet cells are compared: 510.4 becomes
// "510.40" where whole() gives "510".
QString fixed2(double v) { return QString::number(v, 'f', 2); }

// The expected figures of one employee, kept in memory beside the rows inserted for him, so that a
// test can build his line without asking the database. The PDF rows use fullname (from the pay
// master), the spreadsheet uses surname and first (from the employee master).
struct Emp {
    QString ppt, number, fullname, surname, first;
    double netsal, earnings, gross, ben, dedns, odedns, paye, net, nettime;
};

// Shared ground of the summary tests: SetUp fills the company and remembers the same figures in
// emps, request() chooses report and output, and row(), rows(), totals() and heading() build the
// lines a printed page should read back as. A test that changes table rows for a printed column
// must allow for row() still giving the figures in emps.
class Summaries : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.compheading = QStringLiteral("ABC ABC Holdings");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.c2pdaysleft = 6;
        c.updatescaption = QStringLiteral("Updates 5");
        c.versioncaption = QStringLiteral("Version 1.0.836");
        c.c3finalfds = QStringLiteral("N");
        c.p7flag119 = QStringLiteral("N");
        c.p7flag58 = QStringLiteral("N");
        c.q1flag41 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        // Output goes to two folders under the temporary root, so a test can list either one and
        // know that each file in it came from its own run.
        c.csvfolder = root.path() + QStringLiteral("/csv");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        addPeriod(QStringLiteral("ABC"), 2024, 6, QStringLiteral("25/06/2024"), QStringLiteral("30/06/2024"));
        addTotals(2024, 6, QStringLiteral("N"));
        // A PAYE total other than 0 keeps the PAYE column in the report; the test without PAYE
        // sets this same field to 0 and the column goes.
        setTotals(2024, 6, QStringLiteral("c7paye = ?"), {48});
        const std::pair<const char*, const char*> ppts[] = {{"001", "Head Office"}, {"002", "Factory"}, {"003", "Farm"}};
        for (const auto& [code, desc] : ppts)
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {QStringLiteral("ABC"), QString::fromLatin1(code), QString::fromLatin1(desc)});
        // Another company's pay point and employee never show.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {QStringLiteral("XYZ"), QStringLiteral("001"), QStringLiteral("Other")});
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fullname) values (?, ?, ?, ?)"),
             {QStringLiteral("XYZ"), QStringLiteral("001"), QStringLiteral("9999"), QStringLiteral("Stranger")});
        for (int i = 1; i <= 48; ++i) {
            Emp e;
            // Employees 1 to 30 fall in pay point 001, 31 to 40 in 002 and 41 to 48 in 003. The
            // page breaks, the staff counts 30, 10 and 8 and the indexes into emps used by the
            // tests rest on this split.
            e.ppt = i <= 30 ? QStringLiteral("001") : i <= 40 ? QStringLiteral("002") : QStringLiteral("003");
            e.number = QString::number(1000 + i);
            e.fullname = QStringLiteral("Worker %1").arg(i, 2, 10, QLatin1Char('0'));
            e.surname = QStringLiteral("Surname%1").arg(i, 2, 10, QLatin1Char('0'));
            e.first = QStringLiteral("First%1").arg(i, 2, 10, QLatin1Char('0'));
            // The 0.4 makes rounding visible: employee 1 has 510.4, printed as 510 in whole
            // amounts and as 510.4 with cents. Summed over many employees the fractions add up, so
            // a total made from rounded lines would differ from the true one.
            e.netsal = 500 + 10 * i + 0.4;
            e.earnings = 50 * (i % 4);
            e.gross = e.netsal + e.earnings;
            e.ben = (i % 2) * 25;
            e.dedns = 20 + i * 0.25;
            e.odedns = 5 * (i % 3);
            // PAYE is a tenth of the gross, cut down to whole cents. For employee 1 the gross is
            // 560.4 and PAYE 56.04, which leaves a net of 560.4 - 20.25 - 5 - 56.04 = 479.11.
            e.paye = std::floor(e.gross * 0.1 * 100) / 100;
            e.net = e.gross - e.dedns - e.odedns - e.paye;
            e.nettime = 20 + (i % 3);
            emps.push_back(e);
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fullname) values (?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), e.ppt, e.number, e.fullname});
            // Net time, grade and cost centre are stored on the employee master and not on the
            // month-to-date record, which is why totals() cannot sum net time together with the
            // amounts. Each employee gets cost centre C1 here.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1idno, m1name, m1first, m1grade, m1cost, m1nettime, m1ppt) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), e.number, QStringLiteral("ID%1").arg(i), e.surname, e.first, QStringLiteral("G1"), QStringLiteral("C1"), e.nettime, e.ppt});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3earnings, m3gross, m3ben, m3dedns, m3odedns, m3paye, m3net) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), e.number, e.netsal, e.earnings, e.gross, e.ben, e.dedns, e.odedns, e.paye, e.net});
        }
        // Comes after the pay date and folders are set, because request() has the output file
        // named from the context as it stands at that moment.
        request(QStringLiteral("F"));
    }

    // Sets up one run of a report to file ("F"), spreadsheet ("E") or preview ("P"). The file
    // title stays "Payroll Summary" whatever the report number, so pdf() also finds the output of
    // reports 13 and 38.
    void request(const QString& printmode, int report = 2)
    {
        Context& c = ctx();
        c.reportno = report;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.outfiletitle = QStringLiteral("Payroll Summary");
        c.outfileext = QStringLiteral("csv");
        // The name is worked out from the title and extension just set, so it has to follow them.
        // A test that changes either one later must call this again, as the composite fixture
        // does.
        n127filename();
        // The report reads the page-change choice through this pointer, so a test can set the text
        // of pagebox after request() and still have it count.
        repvars().newpagebox = &pagebox;
    }

    // The name is the company code, the file title and the pay date as day, month and two-digit
    // year: 25/06/2024 becomes 250624.
    QString pdf() const { return ctx().pdffolder + QStringLiteral("/ABC Payroll Summary 250624.pdf"); }

    // One employee's printed line, cells joined by single blanks as the PDF is read back. Employee
    // 1 gives "1001 Worker 01 510 50 560 25 20 5 56 479 21". Net time is not passed through
    // whole(); it is a whole number already.
    QString row(const Emp& e) const
    {
        return QStringList{e.number, e.fullname, whole(e.netsal), whole(e.earnings), whole(e.gross), whole(e.ben), whole(e.dedns),
                           whole(e.odedns), whole(e.paye), whole(e.net), QString::number(e.nettime)}
            .join(QLatin1Char(' '));
    }
    // Both ends are included and count from 1, while emps counts from 0: rows(25, 30) gives six
    // lines, emps[24] to emps[29].
    QStringList rows(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i) out << row(emps[size_t(i - 1)]);
        return out;
    }
    // The sums of the month-to-date rows of a pay point ("" the company).
    QString totals(const QString& label, const QString& ppt)
    {
        // The pay point is held on the pay master and not on the month-to-date record, hence the
        // join. The amounts are read from the table, so they follow any update a test has made
        // there.
        QString where = QStringLiteral(" from qvmtd join qvpmaster on p5comp = m3comp and p5number = m3number where m3comp = 'ABC'");
        QVariantList b;
        if (!ppt.isEmpty()) {
            where += QStringLiteral(" and p5ppt = ?");
            b << ppt;
        }
        QStringList parts{label};
        // The fields stand in the order of the printed columns and must stay in step with row().
        // Each sum is rounded once, after adding, and not built from rounded lines.
        for (const char* f : {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net"})
            parts << whole(scalar(QStringLiteral("select sum(") + QString::fromLatin1(f) + QLatin1Char(')') + where, b).toDouble());
        double nettime = 0;
        for (const Emp& e : emps)
            if (ppt.isEmpty() || e.ppt == ppt) nettime += e.nettime;
        parts << whole(nettime);
        return parts.join(QLatin1Char(' '));
    }
    // The first four lines of an ordinary page. The last two are one column heading on two levels:
    // "Net" over "Salary", "Standard" and "Sundry" each over "Dedns", "Net" over "Pay" and over
    // "Time". On such a page index 4 is therefore the pay point header and index 5 the first
    // employee.
    QStringList heading() const
    {
        return {QStringLiteral("ABC ABC Holdings Payroll Summary Pay Date 25/06/2024"),
                QStringLiteral("Pay Period 6 Updates 5 Pay Days Left 6 Version 1.0.836"),
                QStringLiteral("Net Standard Sundry Net Net"),
                QStringLiteral("Number Name Salary Earnings Gross Benefits Dedns Dedns PAYE Pay Time")};
    }

    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    PlainTextField pagebox{QStringLiteral("No")};
    // Employee number 1000 + i sits at index i - 1, so emps[30] is 1031, the first of pay point
    // 002.
    std::vector<Emp> emps;
};

} // namespace

TEST_F(Summaries, ThreePagesOverThreePayPoints)
{
    ASSERT_TRUE(printpayrollsummary());
    // The one message names the file written, and it is there.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("PDF file written: "))) << dialogs->texts()[0].toStdString();
    EXPECT_TRUE(QFileInfo(dialogs->texts()[0].section(QStringLiteral(" file written: "), 1)).isFile()) << dialogs->texts()[0].toStdString();
    ASSERT_EQ(qvtest::pdfPageCount(pdf()), 3);

    // Page 1: 24 rows of pay point 001.
    QStringList p1 = heading();
    p1 << QStringLiteral("Pay Point 001 Head Office") << rows(1, 24) << QStringLiteral("Quorin Page 1");
    // Page 2: the page change is "No": 001 goes on under its repeated header, then 002 and part of 003.
    QStringList p2 = heading();
    // The last six of pay point 001 come first, then its totals. With no forced page change 002
    // follows whole on the same page, and 003 starts with the three employees for whom there is
    // still room.
    p2 << QStringLiteral("Pay Point 001 Head Office") << rows(25, 30) << totals(QStringLiteral("Ppt Totals"), QStringLiteral("001"))
       << QStringLiteral("Staff in Pay Point 30") << QStringLiteral("Pay Point 002 Factory") << rows(31, 40)
       << totals(QStringLiteral("Ppt Totals"), QStringLiteral("002")) << QStringLiteral("Staff in Pay Point 10")
       << QStringLiteral("Pay Point 003 Farm") << rows(41, 43) << QStringLiteral("Quorin Page 2");
    QStringList p3 = heading();
    // The remaining five of pay point 003 close it with a count of all its 8, not of those on this
    // page. The company totals and the end line come once, after the last pay point.
    p3 << QStringLiteral("Pay Point 003 Farm") << rows(44, 48) << totals(QStringLiteral("Ppt Totals"), QStringLiteral("003"))
       << QStringLiteral("Staff in Pay Point 8") << totals(QStringLiteral("Company Totals"), QString()) << QStringLiteral("Staff 48")
       << QStringLiteral("********** End of Report **********") << QStringLiteral("Quorin Page 3");
    EXPECT_EQ(qvtest::pdfPageLines(pdf(), 1), p1);
    EXPECT_EQ(qvtest::pdfPageLines(pdf(), 2), p2);
    EXPECT_EQ(qvtest::pdfPageLines(pdf(), 3), p3);
}

TEST_F(Summaries, PayPointPageChangeYes)
{
    pagebox.setText(QStringLiteral("Yes"));
    ASSERT_TRUE(printpayrollsummary());
    // Pay point 001 still needs two pages (24 and 6 employees); 002 and 003 now each start their
    // own, which makes four instead of three.
    ASSERT_EQ(qvtest::pdfPageCount(pdf()), 4);
    // mid(4, 2) skips the four heading lines and takes the pay point header with the first
    // employee below it.
    EXPECT_EQ(qvtest::pdfPageLines(pdf(), 3).mid(4, 2), (QStringList{QStringLiteral("Pay Point 002 Factory"), row(emps[30])}));
    EXPECT_EQ(qvtest::pdfPageLines(pdf(), 4).at(4), QStringLiteral("Pay Point 003 Farm"));
}

TEST_F(Summaries, SpreadsheetByteForByte)
{
    request(QStringLiteral("E"));
    ASSERT_TRUE(printpayrollsummary());
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString();
    // Each cell is quoted, empty ones too, and the line ends in carriage return and line feed.
    // Cells are not escaped, so the expected texts must hold no quotes.
    auto line = [](const QStringList& cells) {
        QStringList q;
        for (const QString& s : cells) q << QLatin1Char('"') + s + QLatin1Char('"');
        return q.join(QLatin1Char(',')).toLatin1() + "\r\n";
    };
    // Five title cells and ten empty ones: the title line is filled up to the 15 columns of the
    // heading. The blank at the end of "Summarised Payroll " belongs to the expected bytes.
    QByteArray expected = line({QStringLiteral("Quorin"), QStringLiteral("ABC ABC Holdings"), QStringLiteral("Summarised Payroll "),
                                QStringLiteral("Pay Date 25/06/2024"), QStringLiteral("Version 1.0.836"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    expected += line({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("First Name"),
                      QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Gross"), QStringLiteral("Ben"),
                      QStringLiteral("PAYE"), QStringLiteral("Std Dedns"), QStringLiteral("Sundry Dedns"), QStringLiteral("Net"), QStringLiteral("Net Time")});
    const QMap<QString, QString> desc{{QStringLiteral("001"), QStringLiteral("Head Office")}, {QStringLiteral("002"), QStringLiteral("Factory")},
                                      {QStringLiteral("003"), QStringLiteral("Farm")}};
    double t[9] = {};
    for (const Emp& e : emps) {
        expected += line({e.ppt, desc[e.ppt], e.number, e.surname, e.first, QStringLiteral("G1"), fixed2(e.netsal), fixed2(e.earnings), fixed2(e.gross),
                          fixed2(e.ben), fixed2(e.paye), fixed2(e.dedns), fixed2(e.odedns), fixed2(e.net), fixed2(e.nettime)});
        // The order is that of the spreadsheet, with PAYE ahead of the two deductions, whereas the
        // printed line has it after them. The totals must be collected in this order to land under
        // their own columns.
        const double v[9] = {e.netsal, e.earnings, e.gross, e.ben, e.paye, e.dedns, e.odedns, e.net, e.nettime};
        for (int i = 0; i < 9; ++i) t[i] += v[i];
    }
    // Three texts and three empty cells fill the six columns ahead of the amounts, so the nine
    // totals start under "Salary".
    QStringList last{QStringLiteral("Totals"), QStringLiteral("Employees in Company"), QStringLiteral("48"), {}, {}, {}};
    for (double v : t) last << fixed2(v);
    expected += line(last);
    EXPECT_EQ(f.readAll(), expected);
}

TEST_F(Summaries, NoPayeDeductedNoPayeColumnAndWholeAmountsOrCents)
{
    setTotals(2024, 6, QStringLiteral("c7paye = ?"), {0});
    ctx().printmode = QStringLiteral("P");
    std::vector<QStringList> shown;
    // Stands in for the preview window and keeps the text of the first page of each document
    // shown, so run number n is found at shown[n - 1]. It writes into the test's own vector
    // through a plain pointer, which must be valid whenever a preview runs.
    struct Keep : rep::ReportViewer {
        std::vector<QStringList>* out;
        explicit Keep(std::vector<QStringList>* o) : out(o) {}
        void preview(const rep::Document& d, int) override { out->push_back(rep::pageLines(d, 0)); }
    };
    rep::setReportViewer(std::make_unique<Keep>(&shown));
    ASSERT_TRUE(printpayrollsummary());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][3], QStringLiteral("Number Name Salary Earnings Gross Benefits Dedns Dedns Pay Time"));
    // The net stays 479 although no PAYE is shown: the column is dropped, but net pay comes from
    // the month-to-date record, where the 56.04 has already been taken off.
    EXPECT_EQ(shown[0][5], QStringLiteral("1001 Worker 01 510 50 560 25 20 5 479 21"));   // whole amounts, no PAYE

    // "Print Cents": amounts with their cents.
    repvars().printsalary = QStringLiteral("Y");
    ASSERT_TRUE(printpayrollsummary());
    // With cents the amounts appear without trailing zeros: 510.4 and 50, not 510.40 and 50.00.
    EXPECT_EQ(shown[1][5], QStringLiteral("1001 Worker 01 510.4 50 560.4 25 20.25 5 479.11 21"));
}

TEST_F(Summaries, ReportThirteenPrintsNssaAndNec)
{
    // Without a where clause every employee gets the same two amounts; 12.25 must then print as 12
    // and 3 as 3 in the places where the two deduction columns stood.
    exec(QStringLiteral("update qvmtd set m3nssae = 12.25, m3nece = 3"));
    ctx().nssacaption = QStringLiteral("NSSA");
    ctx().neccaption = QStringLiteral("NEC");
    request(QStringLiteral("F"), 13);
    ASSERT_TRUE(printpayrollsummary());
    const QStringList lines = qvtest::pdfPageLines(pdf(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("ABC ABC Holdings Net / NSSA / NEC Summary Pay Date 25/06/2024"));
    // "Standard" and "Sundry" are gone from the upper heading level because the NSSA and NEC
    // captions take one level each; the "Net" over salary, pay and time remains.
    EXPECT_EQ(lines[2], QStringLiteral("Net Net Net"));
    EXPECT_EQ(lines[3], QStringLiteral("Number Name Salary Earnings Gross Benefits NSSA NEC PAYE Pay Time"));
    const Emp& e = emps[0];
    EXPECT_EQ(lines[5], QStringList({e.number, e.fullname, whole(e.netsal), whole(e.earnings), whole(e.gross), whole(e.ben), QStringLiteral("12"),
                                     QStringLiteral("3"), whole(e.paye), whole(e.net), QStringLiteral("21")})
                            .join(QLatin1Char(' ')));
}

TEST_F(Summaries, LayoutChoice)
{
    struct Case {
        const char *q1flag41, *p7flag122, *usage;
        int usdStaff;
        const char* form;
    };
    // The rows fix the order of the tests: q1flag41 "Y" wins over everything else; after it, usage
    // "B" with US$ staff, or mode "E" with at least one, brings the two-currency layout; what is
    // left gets the plain one.
    const Case cases[] = {
        {"Y", "N", "N", 0, "Tqvqbhpesummary"},   // the rounding/RTGS layout whatever the currency mode
        {"Y", "E", "B", 5, "Tqvqbhpesummary"},
        {"N", "N", "N", 0, "Tqvqbsummary"},
        {"N", "E", "N", 0, "Tqvqbsummary"},      // mode "E" but no US$ staff: one currency
        {"N", "E", "N", 3, "Tqvqbnstsummary"},
        {"N", "N", "B", 3, "Tqvqbnstsummary"},   // paid in both currencies
    };
    for (const Case& k : cases) {
        ctx().q1flag41 = QString::fromLatin1(k.q1flag41);
        ctx().p7flag122 = QString::fromLatin1(k.p7flag122);
        setTotals(2024, 6, QStringLiteral("c7usenostra = ?, c7nstnonet = ?"), {QString::fromLatin1(k.usage), k.usdStaff});
        request(QStringLiteral("E"));
        ASSERT_TRUE(printpayrollsummary()) << k.form;
        // The layout outlives the print call, so its class can be asked afterwards. The cost
        // centre summary differs: its preparer frees its own.
        ASSERT_NE(summaryforms().payrollsummary, nullptr);
        EXPECT_EQ(summaryforms().payrollsummary->className(), QString::fromLatin1(k.form)) << k.q1flag41 << k.p7flag122 << k.usage << k.usdStaff;
    }
}

TEST_F(Summaries, FinalFdsCaptionAndMasterSalary)
{
    Context& c = ctx();
    c.c3finalfds = QStringLiteral("Y");
    c.c3zfinalfds = QStringLiteral("A");
    c.periodmode = QStringLiteral("A");
    c.twosem = false;
    exec(QStringLiteral("update qvmaster set m1salary = 900"));
    ASSERT_TRUE(printpayrollsummary());
    const QStringList lines = qvtest::pdfPageLines(pdf(), 1);
    // The final run caption takes the place of the pay days left, and a caption line for the
    // employees chosen is added below it. From there each line is one further down than in
    // heading(): column headings at 3 and 4, the first employee at 6.
    EXPECT_EQ(lines[1], QStringLiteral("Pay Period 6 Updates 5 Final FDS Run - Just US$ Version 1.0.836"));
    EXPECT_EQ(lines[2], QStringLiteral("All Employees"));
    EXPECT_EQ(lines[3], QStringLiteral("Net Standard Sundry Net Master"));
    // The last column now holds the salary of the employee master, 900 for everyone, where net
    // time stands otherwise.
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" 900"))) << lines[6].toStdString();
    // The variable holds two blanks before the dash, while the line read back from the PDF above
    // has one.
    EXPECT_EQ(repvars().daysleftcaption, QStringLiteral("Final FDS Run  - Just US$"));
    // The FDS filter caption.
    repvars().fdsfilter = QStringLiteral("M");
    ASSERT_TRUE(printpayrollsummary());
    EXPECT_EQ(qvtest::pdfPageLines(pdf(), 1)[2], QStringLiteral("Just Negatives Printed"));
}

TEST_F(Summaries, NegativePayColumnWithItsControlRow)
{
    exec(QStringLiteral("update qvmtd set m3negall = -40 where m3number = '1002'"));
    // The column shows when the company's control sheet has a line 97; the runs write a period's
    // control lines one after another, so only a period of 97 lines or more has one.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq) values ('ABC', '999', 2024, 6, 97)"));
    ctx().printmode = QStringLiteral("P");
    std::vector<QStringList> shown;
    struct Keep : rep::ReportViewer {
        std::vector<QStringList>* out;
        explicit Keep(std::vector<QStringList>* o) : out(o) {}
        void preview(const rep::Document& d, int) override { out->push_back(rep::pageLines(d, 0)); }
    };
    rep::setReportViewer(std::make_unique<Keep>(&shown));
    ASSERT_TRUE(printpayrollsummary());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][2], QStringLiteral("Net Standard Sundry Net Negative Net"));
    EXPECT_EQ(shown[0][5], row(emps[0]));                                  // not below 0: blank
    // The negative amount stands between net pay and net time. Employee 2 has a net time of 20 + 2
    // % 3 = 22, so his line ends in "-40 22".
    EXPECT_TRUE(shown[0][6].endsWith(QStringLiteral(" -40 22"))) << shown[0][6].toStdString();
}

TEST_F(Summaries, MonthEndSpreadsheetAndPdfWithTheReadOnlySheet)
{
    // The set holds its steps' notices and names the files once at its end.
    OutputNoticeHold setNotices;
    // The second pass matters: the first leaves a read-only spreadsheet behind, and the protected
    // output of the second has to replace it.
    for (int run = 0; run < 2; ++run) {
        // The month-end set creates the layout itself and runs the preparer twice.
        createqvqbsummary();
        request(QStringLiteral("E"));
        repvars().protectexcel = QStringLiteral("Y");
        ASSERT_TRUE(preppayrollsummary()) << run;
        // Just the output kind changes for the second preparation; layout and file names are those
        // of the spreadsheet run, so both files belong to one set.
        ctx().printmode = QStringLiteral("F");
        repvars().protectexcel = QStringLiteral("N");
        ASSERT_TRUE(preppayrollsummary()) << run;
        freepayrollsummary();
        EXPECT_FALSE(QFileInfo(vars().outfilepath).permissions() & QFileDevice::WriteOwner);
        EXPECT_TRUE(QFileInfo::exists(pdf()));
    }
    // Two passes, each with the spreadsheet first and then the PDF. The same path is listed once
    // for each time it was written.
    EXPECT_EQ(setNotices.files(), (QStringList{vars().outfilepath, pdf(), vars().outfilepath, pdf()}))
        << setNotices.files().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Without protection the read-only file is not replaced: reported, the run goes on.
    createqvqbsummary();
    // Protection is still "N" from the loop, and the read-only spreadsheet of the second pass is
    // in the way.
    request(QStringLiteral("E"));
    EXPECT_FALSE(preppayrollsummary());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot Create Excel  File ")));
    // A protected output whose folder is gone: reported as a failure, no crash.
    dialogs->clear();
    // The path is set by hand after request(), since naming the file again would point it back to
    // the existing folder.
    vars().outfilepath = root.path() + QStringLiteral("/gone/x.csv");
    repvars().protectexcel = QStringLiteral("Y");
    EXPECT_FALSE(preppayrollsummary());
    EXPECT_EQ(dialogs->texts().size(), 1);
    // The spreadsheet was left read-only; it gets its write permission back because some platforms
    // refuse to delete a read-only file, and this one lies under the temporary root.
    QFile::setPermissions(ctx().csvfolder + QStringLiteral("/ABC Payroll Summary 250624.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Summaries, AFreedLayoutIsNeverOutput)
{
    // The preparer outputs only the layout its caller created.
    EXPECT_FALSE(preppayrollsummary());
    createqvqbsummary();
    // With the output held, the preparer builds the report and succeeds but writes nothing; the
    // output step is left to a later n120pfore().
    ctx().holdoutput = QStringLiteral("Y");
    ASSERT_TRUE(preppayrollsummary());
    freepayrollsummary();
    // The hold is lifted first, so that the refusal below comes from the freed layout and not from
    // the hold. Over the whole test one message is shown and no PDF appears.
    ctx().holdoutput.clear();
    EXPECT_FALSE(n120pfore());
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(Summaries, CostOrderLeavesTheRunOpen)
{
    Context& c = ctx();
    c.q1flag87 = QStringLiteral("Y");
    repvars().costorder = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("E");
    setTotals(2024, 6, QStringLiteral("c7usenostra = ?, c7nstnonet = ?"), {QStringLiteral("B"), 2});
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values ('ABC', 'C1', 'Main', 'Y')"));
    // Leaves a filter on the cost centre table, as an earlier screen might; the report has to take
    // it off, which is checked after the print.
    dm().qvcosttbl.applyFilter(QStringLiteral("c1print = 'Y'"));
    c.c3crossrate = 1.25;
    // The report runs inside an open run here. It may read, but must not end the transaction of
    // its caller, so inRun() has to be true afterwards.
    RunTransaction run;
    ASSERT_TRUE(printpayrollsummary());
    EXPECT_TRUE(dm().ibquorin.inRun());
    EXPECT_FALSE(dm().qvcosttbl.filtered());
    const QStringList lines = qvtest::pdfPageLines(pdf(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("ABC ABC Holdings Cost Centre within Pay Point Pay Date 25/06/2024"));
    // The exchange rate takes a line of its own, which moves the column headings to 3 and 4, the
    // pay point to 5 and the cost centre inside it to 6.
    EXPECT_EQ(lines[2], QStringLiteral("US$ Rate 1.25"));
    EXPECT_EQ(lines[5], QStringLiteral("Pay Point 001 Head Office"));
    EXPECT_EQ(lines[6], QStringLiteral("Cost Centre C1 Main"));
}

TEST_F(Summaries, CostCentreAndPersonnelSummaries)
{
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values ('ABC', 'C1', 'Main', 'Y')"));
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values ('ABC', 'C2', 'Side', 'Y')"));
    // These rows put 40 employees in C1 and 8 in C2. The employee master has C1 for all of them,
    // so the count of 8 below can come only from this table.
    for (int i = 1; i <= 48; ++i)
        exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values (?, ?, ?)"),
             {QStringLiteral("ABC"), i <= 40 ? QStringLiteral("C1") : QStringLiteral("C2"), QString::number(1000 + i)});
    request(QStringLiteral("F"), 38);
    ASSERT_TRUE(printsummcost());
    EXPECT_EQ(summaryforms().qvqbsummcost, nullptr);   // freed by its preparer
    QStringList all;
    for (int p = 1; p <= qvtest::pdfPageCount(pdf()); ++p) all << qvtest::pdfPageLines(pdf(), p);
    EXPECT_TRUE(all.contains(QStringLiteral("Cost Centre C2 Side")));
    EXPECT_TRUE(all.contains(QStringLiteral("Employees in Cost Centre 8")));
    EXPECT_TRUE(all.contains(QStringLiteral("Employees in Company 48")));

    request(QStringLiteral("E"), 18);
    repvars().ppttotals = QStringLiteral("Y");
    ASSERT_TRUE(printpersonnel());
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Guards the fixed indexes used below. The file ends with a line break, so split() leaves an
    // empty last element and the totals line is the one before it.
    ASSERT_GT(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"ID No\",\"Joined\",\"Left\",\"Grade\",\"Basic\"")) << lines[1].constData();
    int payPointTotals = 0;
    for (const QByteArray& l : lines)
        if (l.startsWith("\"Pay Point Totals\"")) ++payPointTotals;
    EXPECT_EQ(payPointTotals, 3);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("\"Totals\",\"Employees in Company\",\"48\"")) << lines[lines.size() - 2].constData();
}

// ---------------------------------------------------------------------------------------------
// The composite: the current period's control sheet and the summary of the employees paid, one
// output of the two.

namespace {

using reporttest::Capture;

// Adds to the company what the composite needs: a gross for the control sheet, pay figures on the
// pay masters and a file name of its own. Two employees without pay, 1002 in pay point 001 and
// 1031 in 002, leave 29, 9 and 8 in the summary, 46 together.
class Composite : public Summaries {
protected:
    void SetUp() override
    {
        Summaries::SetUp();
        setTotals(2024, 6, QStringLiteral("c7gross = ?"), {2345.67});
        // The pay masters' own pay figures decide who is in the summary: employees 2 and 31 have
        // none (nor has the other company's), every other employee his gross, net and PAYE.
        for (const Emp& e : emps)
            exec(QStringLiteral("update qvpmaster set p5gross = ?, p5net = ?, p5paye = ?, p5endyr = 0, p5enddm = 0 where p5comp = 'ABC' and p5number = ?"),
                 {e.gross, e.net, e.paye, e.number});
        for (const char* nobody : {"1002", "1031"})
            exec(QStringLiteral("update qvpmaster set p5gross = 0, p5net = 0, p5paye = 0 where p5comp = 'ABC' and p5number = ?"),
                 {QString::fromLatin1(nobody)});
        // The range runs from three blanks to "zzz", which takes in all three pay point codes.
        ctx().fromppt = QStringLiteral("   ");
        ctx().toppt = QStringLiteral("zzz");
        ctx().absentmode = QStringLiteral("Y");
        ctx().outfiletitle = kCompositeFileTitle;
        ctx().outfileext = QStringLiteral("csv");
        // The base SetUp has already named the files for the payroll summary, so the name is made
        // again from the new title and extension.
        n127filename();
    }
    QString compositePdf() const { return ctx().pdffolder + QStringLiteral("/ABC Composite 250624.pdf"); }
    // Must name the same two employees whose pay SetUp sets to 0; the expected lines and totals
    // both depend on it.
    bool paid(const Emp& e) const { return e.number != QLatin1String("1002") && e.number != QLatin1String("1031"); }
    // The summary's total line over the employees paid ("" the company).
    QString paidTotals(const QString& label, const QString& ppt) const
    {
        double s[9] = {};
        for (const Emp& e : emps) {
            if (!paid(e) || (!ppt.isEmpty() && e.ppt != ppt)) continue;
            const double v[9] = {e.netsal, e.earnings, e.gross, e.ben, e.dedns, e.odedns, e.paye, e.net, e.nettime};
            for (int k = 0; k < 9; ++k) s[k] += v[k];
        }
        QStringList parts{label};
        for (double v : s) parts << whole(v);
        return parts.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(Composite, OnePdfTheControlSheetThenTheSummaryOfTheEmployeesPaid)
{
    ctx().printmode = QStringLiteral("F");
    // Kept for comparison at the end: the composite may narrow the pay masters to the employees
    // paid, but has to leave the table's filter as it found it.
    const QString filterBefore = dm().qvpmastertbl.filter();
    ASSERT_TRUE(printcomposite()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // The one message names the file written, and it is there.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("PDF file written: "))) << dialogs->texts()[0].toStdString();
    EXPECT_TRUE(QFileInfo(dialogs->texts()[0].section(QStringLiteral(" file written: "), 1)).isFile()) << dialogs->texts()[0].toStdString();

    // Nothing but the one composite file was written: no sheet alone, no summary alone.
    EXPECT_EQ(QDir(ctx().pdffolder).entryList(QDir::Files), QStringList{QFileInfo(compositePdf()).fileName()});
    EXPECT_TRUE(QDir(ctx().csvfolder).entryList(QDir::Files).isEmpty());

    const int pages = qvtest::pdfPageCount(compositePdf());
    ASSERT_GE(pages, 2);
    QStringList lines;
    int firstSummaryPage = 0;
    for (int p = 1; p <= pages; ++p) {
        const QStringList page = qvtest::pdfPageLines(compositePdf(), p);
        // A summary page is known by its first heading line. The control sheet may take any number
        // of pages, so the start of the summary is found and not assumed.
        const bool summary = !page.isEmpty() && page.first() == heading().first();
        if (summary && !firstSummaryPage) firstSummaryPage = p;
        // Once the summary has begun no page of the sheet follows.
        if (firstSummaryPage) {
            EXPECT_TRUE(summary) << "page " << p;
        }
        if (summary) lines << page;
    }
    ASSERT_GT(firstSummaryPage, 1) << lines.join(QLatin1Char('\n')).toStdString();
    const QString sheet = qvtest::pdfPageLines(compositePdf(), 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(sheet.contains(QStringLiteral("Control Totals Report"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("Period 6 of 2024")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("2,345.67")));

    // Every employee paid has his line, in pay-point order; the two without pay have none.
    int at = 0;
    for (const Emp& e : emps) {
        const int found = lines.indexOf(row(e));
        if (!paid(e)) {
            EXPECT_EQ(found, -1) << e.number.toStdString();
            continue;
        }
        EXPECT_GT(found, at) << e.number.toStdString();
        // The position moves forward only. Had a line been missing, found would be -1, and taking
        // it over would let the next employee pass at any place.
        at = std::max(at, found);
    }
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Stranger")));
    for (const char* ppt : {"001", "002", "003"})
        EXPECT_TRUE(lines.contains(paidTotals(QStringLiteral("Ppt Totals"), QString::fromLatin1(ppt)))) << ppt;
    EXPECT_TRUE(lines.contains(paidTotals(QStringLiteral("Company Totals"), QString())));
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff 46")));

    // What the composite changed for itself is given back; its forms are freed.
    EXPECT_EQ(ctx().holdoutput, QString());
    EXPECT_EQ(ctx().compositeflag, QString());
    EXPECT_EQ(dm().qvpmastertbl.filter(), filterBefore);
    EXPECT_FALSE(controltotalsforms().qvqcotots);
    // The control sheet form and both parts of the composite must be gone; the two weak pointers
    // can no longer be locked once their reports are destroyed.
    EXPECT_FALSE(repvars().comprep1.lock());
    EXPECT_FALSE(repvars().comprep2.lock());
}

TEST_F(Composite, PreviewedOnceAsOneDocument)
{
    std::vector<rep::Document> seen;
    rep::setReportViewer(std::make_unique<Capture>(&seen));
    ctx().printmode = QStringLiteral("P");
    ASSERT_TRUE(printcomposite());
    // Takes the viewer away while the vector it writes to still exists.
    rep::setReportViewer(nullptr);
    // One document, not one for the sheet and another for the summary; the checks below find the
    // sheet on its first page and the end line on its last.
    ASSERT_EQ(seen.size(), 1u);
    const rep::Document& doc = seen.front();
    ASSERT_GE(doc.pages.size(), 2u);
    EXPECT_TRUE(rep::pageLines(doc, 0).join(QLatin1Char('\n')).contains(QStringLiteral("Control Totals Report")));
    EXPECT_EQ(rep::pageLines(doc, int(doc.pages.size()) - 1).contains(QStringLiteral("********** End of Report **********")), true);
    EXPECT_TRUE(QDir(ctx().pdffolder).entryList(QDir::Files).isEmpty());
}

TEST_F(Composite, ARangeOfOnePayPointSummarisesItAlone)
{
    ctx().printmode = QStringLiteral("F");
    ctx().fromppt = ctx().toppt = QStringLiteral("002");
    ctx().pptfieldswitch = QStringLiteral("N");
    ASSERT_TRUE(printcomposite());
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(compositePdf()); ++p) lines << qvtest::pdfPageLines(compositePdf(), p);
    // The company line covers just the pay points in the range, so it carries the sums of 002
    // under the company label.
    EXPECT_TRUE(lines.contains(paidTotals(QStringLiteral("Company Totals"), QStringLiteral("002"))));
    // Ten employees belong to 002, and 1031 has no pay.
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff 9")));
    EXPECT_FALSE(lines.contains(row(emps[0])));
    // Employee 1031 lies inside the range but is left out for want of pay, while emps[0] above is
    // left out by the range.
    EXPECT_FALSE(lines.contains(row(emps[30])));
}
