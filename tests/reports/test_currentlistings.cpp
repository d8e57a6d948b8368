// Reports 13 (spreadsheet), 56 and 60 (printed) through the Common Reports run over a company
// beside a second company whose employees have the same numbers and ten times the figures: every
// line equals the employee's month-to-date figures, the totals are the sums of the lines, and
// nothing of the other company shows. Spreadsheets are compared byte for byte, PDFs by their
// extracted text.
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/currentlistings.h"
#include "reports/reportheads.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <tuple>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Seeds two companies through addCompany, so that a test can run a report and compare it with
// figures worked from the employee table there. A spreadsheet goes through sheetBytes and
// titleLine, which keep the run's date and time out of the compare; a PDF goes through listed,
// which keeps the employee and total lines in their printed order. The expected figures are those
// of the company scaled by 1, so a row taken from the ten-times company shows as an extra line or
// a wrong sum.
class CurrentListings : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        // The two units are set after setUpCompanies, so they stand over anything it put in the
        // context.
        setUpCompanies();
        Context& c = ctx();
        c.timeunit = QStringLiteral("Days");
        c.otunit = QStringLiteral("Hours");
        // The seeded rows are committed before a test body starts. A test that changes rows itself
        // has to commit again before its run, as the SMS and department tests do.
        dm().ibquorin.commit();
    }

    // k multiplies money: rates, pay, deductions and archived amounts. Days, overtime hours and
    // archived quantities go in unscaled, so those columns alone cannot tell the two companies
    // apart; the amounts beside them can.
    void addCompany(const QString& comp, double k) override
    {
        // Employees stand under 001 to 003. 999 gets a pay-point row as well, because the qvcotots
        // rows at the end of this method are keyed on it.
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // The figures of a row must agree, since the reports derive columns from them: gross is
        // netsal plus earnings, and net is gross less totdedns. For employee 1 that is 260 + 40 =
        // 300 and 300 - 30.75 = 269.25. totdedns already holds paye, nssa and nec, so it must not
        // be added to them.
        struct Emp {
            const char *number, *ppt, *first, *pmethod, *acnt, *cell, *current;
            double rate, days, netsal, earnings, gross, paye, nssa, nec, totdedns, otime, otimeamt, net;
        };
        // 1 and 2 under pay point 001, 3 and 4 under 002; 4 was paid nothing, 5 (pay point 003)
        // lies outside the pay-point range.
        const Emp emps[] = {
            {"    1", "001", "Tendai", "B", "1001", "0771234567", "Y", 10, 26, 260, 40, 300, 12.5, 9, 3.25, 30.75, 4, 20, 269.25},
            {"    2", "001", "Rudo", "C", "", "0772222222", "Y", 12.5, 20, 250, 0, 250, 0, 7.5, 2.5, 10, 0, 0, 240},
            {"    3", "002", "Farai", "B", "3003", "12345", "Y", 8, 25.5, 204, 96.01, 300.01, 0, 9, 3, 12, 6, 48, 288.01},
            {"    4", "002", "Chipo", "B", "4004", "0774444444", "Y", 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            {"    5", "003", "Nyasha", "B", "5005", "0775555555", "Y", 7, 20, 140, 0, 140, 0, 4, 1, 5, 0, 0, 135},
        };
        for (const Emp& e : emps) {
            // Numbers are keys padded on the left to five characters. SQL that picks an employee
            // has to use the same padding ('    1'), while the reports print the number trimmed.
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1net, m1pmethod, m1acnt, m1idno, m1rate, m1days) values (?, ?, ?, 'Moyo', ?, ?, 'N', 0, 0, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(e.ppt), QString::fromLatin1(e.first), QString::fromLatin1(e.current), e.net * k,
                  QString::fromLatin1(e.pmethod), QString::fromLatin1(e.acnt), QStringLiteral("63-%1").arg(number.trimmed()), e.rate * k, e.days});
            // Gross, net and PAYE are repeated here from the month-to-date figures and must stay
            // equal to them: a report can pick its employees from one table and print amounts from
            // the other. Employee 4 has 0 in all three.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5pmethod, p5fmedaid, p5current, "
                                "p5endyr, p5enddm, p5absent, p5gross, p5net, p5paye) values (?, ?, ?, 'Moyo', ?, ?, 'Q', ?, 0, 0, 'N', ?, ?, ?)"),
                 {comp, QString::fromLatin1(e.ppt), number, QString::fromLatin1(e.first), QString::fromLatin1(e.pmethod),
                  QString::fromLatin1(e.current), e.gross * k, e.net * k, e.paye * k});
            // otime is the overtime quantity and goes in without k; otimeamt is its money and is
            // scaled.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3earnings, m3gross, m3paye, m3nssae, m3nece, m3totdedns, "
                                "m3otime, m3otimeamt, m3net) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, e.netsal * k, e.earnings * k, e.gross * k, e.paye * k, e.nssa * k, e.nec * k, e.totdedns * k, e.otime,
                  e.otimeamt * k, e.net * k});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start) values (?, ?, ?)"), {comp, number, QStringLiteral("01/02/2020")});
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values (?, ?, ?)"), {comp, number, QString::fromLatin1(e.cell)});
        }
        // The day is 20 plus the period, giving 21/01, 22/02 and 23/03/2025. The last of these is
        // the pay date that titleLine expects.
        for (int period = 1; period <= 3; ++period)
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
        // Archived employees: 7 and 8 under pay point 001, 9 under 003 (outside the range).
        const std::tuple<const char*, const char*, const char*> archived[] = {{"    7", "001", "Tsitsi"}, {"    8", "001", "Kuda"}, {"    9", "003", "Ruva"}};
        for (const auto& [number, ppt, first] : archived)
            exec(QStringLiteral("insert into qvxpmaster (x3comp, x3ppt, x3number, x3name, x3firstname) values (?, ?, ?, 'Banda', ?)"),
                 {comp, QString::fromLatin1(ppt), QString::fromLatin1(number), QString::fromLatin1(first)});
        // Number, tax year, allowance code, quantity, amount. The code 14 row of employee 7 shares
        // employee and year with a code 12 row, so a run that ignored the code would add 999 to
        // the total of 335.50. Employee 9 has the right code but lies outside the pay-point range.
        const std::tuple<const char*, int, int, double, double> earned[] = {{"    7", 2023, 12, 3, 150},  {"    7", 2024, 12, 2.5, 125.5},
                                                                             {"    7", 2024, 14, 1, 999},  {"    8", 2024, 12, 1, 60},
                                                                             {"    9", 2024, 12, 4, 400}};
        for (const auto& [number, year, code, qty, amt] : earned)
            exec(QStringLiteral("insert into qvxytdearn (x3comp, x3number, x3taxyear, x3allow, x3qty, x3amt) values (?, ?, ?, ?, ?, ?)"),
                 {comp, QString::fromLatin1(number), year, code, qty, amt * k});
        // Number, tax year, deduction code, amount. Just one row has code 30 inside the pay-point
        // range, that of employee 7; employee 8 has code 31 and employee 9 is under 003. The
        // quantity is stored as 0 and prints as 0.00.
        const std::tuple<const char*, int, int, double> deducted[] = {{"    7", 2024, 30, 45.25}, {"    8", 2024, 31, 10}, {"    9", 2024, 30, 5}};
        for (const auto& [number, year, code, amt] : deducted)
            exec(QStringLiteral("insert into qvxytdless (x5comp, x5number, x5taxyear, x5dedn, x5qty, x5amt) values (?, ?, ?, ?, 0, ?)"),
                 {comp, QString::fromLatin1(number), year, code, amt * k});
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 30, 'Canteen')"), {comp});
        // The description of code 12 differs between the companies, so the report's heading shows
        // whose allowance table was read.
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 12, ?, 'N')"),
             {comp, comp == QLatin1String("ABC") ? QStringLiteral("Cash in Lieu") : QStringLiteral("Other")});
        // Updates are recorded for periods 1 and 2, while three periods exist; period 3 is left
        // without one.
        addUpdate(QStringLiteral("zzzzzz"), 2025, 1, QStringLiteral("21/01/2025"), comp);
        addUpdate(QStringLiteral("zzzzzz"), 2025, 2, QStringLiteral("22/02/2025"), comp);
        for (int period = 1; period <= 3; ++period)
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
    }

    // The file with the run's date and time replaced by "DATE" and "TIME".
    static QByteArray sheetBytes(const QString& file)
    {
        QFile f(file);
        // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
        // function that returns bytes. On a failed open the compare in the caller fails as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QByteArray bytes = f.readAll();
        const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const int at = bytes.indexOf(stamp);
        EXPECT_GE(at, 0);
        // Replaces the date, the three characters between two cells and five characters of time,
        // hence the 8. The closing quote of the time cell stays, so the result reads "DATE","TIME"
        // as titleLine writes it. Only the first match is replaced, which is the one on the title
        // line.
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, "DATE\",\"TIME");
        return bytes;
    }

    // The title line, padded with empty cells to the width of the widest line.
    QByteArray titleLine(const QString& title, int columns) const
    {
        const Context& c = ctx();
        // Eight cells are fixed, so columns must be at least 8: the 12-column sheet gets four
        // empty cells and the 15-column sheet seven. The five strings go in through one arg call,
        // so a percent sign inside a caption is not taken for a placeholder.
        return QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"Run on\",\"DATE\",\"TIME\"")
                   .arg(repvars().progname, c.versioncaption, c.compheading, QStringLiteral("Pay Date 23/03/2025"), title)
                   .toLatin1()
               + QByteArray(",\"\"").repeated(columns - 8);
    }

    static QStringList listed(const QString& pdf)
    {
        // Filters by surname, which both companies share, so a line of the other company would be
        // kept and break the compare. Headings and captions are dropped and have to be checked
        // separately.
        QStringList out;
        for (const QString& l : qvtest::pdfLines(pdf))
            if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")))
                out << l;
        return out;
    }
};

// Report 13's spreadsheet: the Net/NSSA/NEC summary of the employees paid this period (gross, net
// or PAYE not 0) in the pay-point range, with the council's and NSSA's own captions.
TEST_F(CurrentListings, NetNssaNecSpreadsheetByteForByte)
{
    Context& c = ctx();
    c.nssacaption = QStringLiteral("NSSA");
    c.neccaption = QStringLiteral("NEC Agric");
    // "E" asks for the spreadsheet and "F" for the printed report. The two captions must be set
    // before this call, as they become column headings. An empty path means no file came out; the
    // messages shown during the run then explain the failure.
    const QString file = runCurrent(13, QStringLiteral("E"), QStringLiteral("Net"));
    ASSERT_FALSE(file.isEmpty()) << dialogs->texts().join('|').toStdString();
    // Three rows, as employee 4 has no pay and employee 5 is outside the range. The sheet has no
    // pay-point totals; the last row puts the count under "Desc" and sums the columns, such as
    // salary 260 + 250 + 204 = 714.00.
    const QByteArray expect =
        titleLine(QStringLiteral("Net/NSSA/NEC Summary"), 12) + "\r\n"
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Salary\",\"Allowances\",\"Gross\",\"PAYE\",\"NSSA\",\"NEC Agric\",\"Net\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"260.00\",\"40.00\",\"300.00\",\"12.50\",\"9.00\",\"3.25\",\"269.25\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"250.00\",\"0.00\",\"250.00\",\"0.00\",\"7.50\",\"2.50\",\"240.00\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"204.00\",\"96.01\",\"300.01\",\"0.00\",\"9.00\",\"3.00\",\"288.01\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"\",\"\",\"714.00\",\"136.01\",\"850.01\",\"12.50\",\"25.50\",\"8.75\",\"797.26\"\r\n";
    EXPECT_EQ(sheetBytes(file).toStdString(), expect.toStdString());
}

TEST_F(CurrentListings, ExcelSummaryHeadingByCountryAndNothingForAnotherReport)
{
    EXPECT_EQ(excelSummaryHeading(QStringLiteral("Zim")), QStringLiteral("Net/NSSA/NEC Summary"));
    EXPECT_EQ(excelSummaryHeading(QStringLiteral("Ken")), QStringLiteral("Net/NSSF/NHIF Summary"));
    // A report number without such a sheet must be refused before the file is created. The path
    // names a file that nothing else here writes, so its absence proves this.
    ctx().reportno = 2;
    vars().outfilepath = out.filePath(QStringLiteral("none.csv"));
    EXPECT_FALSE(excelsummary());
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
}

// Report 56 printed and as a spreadsheet: rate, days, net salary less NSSA and NEC, net salary,
// NSSA, NEC, the other deductions (all deductions but those two), overtime and net pay.
TEST_F(CurrentListings, SummarisedPayrollLinesAndTotals)
{
    const QString pdf = runCurrent(56, QStringLiteral("F"), QStringLiteral("Farm Wages"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    // Employee 1 worked out: net less NSSA and NEC is 260 - 9 - 3.25 = 247.75, and the other
    // deductions are 30.75 - 9 - 3.25 = 18.50, which still include the PAYE of 12.50. Totals add
    // every column plainly, even rate and days: 10 + 12.50 = 22.50.
    const QStringList expect{
        "1 Moyo Tendai 10.00 26.00 247.75 260.00 9.00 3.25 18.50 4.00 20.00 269.25",
        "2 Moyo Rudo 12.50 20.00 240.00 250.00 7.50 2.50 0.00 0.00 0.00 240.00",
        "Employees Printed 2 Totals 22.50 46.00 487.75 510.00 16.50 5.75 18.50 4.00 20.00 509.25",
        "3 Moyo Farai 8.00 25.50 192.00 204.00 9.00 3.00 0.00 6.00 48.00 288.01",
        "Employees Printed 1 Totals 8.00 25.50 192.00 204.00 9.00 3.00 0.00 6.00 48.00 288.01",
        "Employees Printed 3 Company Totals 30.50 71.50 679.75 714.00 25.50 8.75 18.50 10.00 68.00 797.26"};
    EXPECT_EQ(listed(pdf), expect);
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Summarised Payrolll"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Overtime"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Nyasha"))) << text.toStdString();

    const QString file = runCurrent(56, QStringLiteral("E"), QStringLiteral("Farm Wages"));
    ASSERT_FALSE(file.isEmpty()) << dialogs->texts().join('|').toStdString();
    // The same amounts as the printed lines, but the name takes two cells, the pay point stands on
    // each row, and there are no pay-point totals between the rows.
    const QByteArray sheet =
        titleLine(QStringLiteral("Summarised Payrolll"), 15) + "\r\n"
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Rate\",\"Days\",\"Net less NSSA/NEC\",\"Net Salary\",\"NSSA\",\"NEC\","
        "\"Other Dedns\",\"Overtime Hours\",\"Overtime Amount\",\"Net Pay\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"10.00\",\"26.00\",\"247.75\",\"260.00\",\"9.00\",\"3.25\",\"18.50\",\"4.00\",\"20.00\",\"269.25\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"12.50\",\"20.00\",\"240.00\",\"250.00\",\"7.50\",\"2.50\",\"0.00\",\"0.00\",\"0.00\",\"240.00\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"8.00\",\"25.50\",\"192.00\",\"204.00\",\"9.00\",\"3.00\",\"0.00\",\"6.00\",\"48.00\",\"288.01\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"\",\"\",\"30.50\",\"71.50\",\"679.75\",\"714.00\",\"25.50\",\"8.75\",\"18.50\",\"10.00\","
        "\"68.00\",\"797.26\"\r\n";
    EXPECT_EQ(sheetBytes(file).toStdString(), sheet.toStdString());
}

// Report 60 printed: the employees with a net pay and a good cell number, paid by the chosen
// method (all methods: neither cash nor cheque), with the method's caption.
TEST_F(CurrentListings, SmsNetPayListsTheEmployeesAMessageWouldReach)
{
    struct Case {
        const char* method;
        const char* caption;
        QStringList lines;
    };
    // Employees 1 and 3 are paid by "B" and employee 2 by "C", so the two cases share no line.
    // Employee 4 has no net pay. Employee 2 has an empty account number, which leaves no gap in
    // the extracted text between the ID and the method.
    const Case cases[] = {
        {"All", "All Transfers",
         {"1 Moyo Tendai 63-1 1001 B 269.25", "Employees Printed 1 Pay Point Totals 269.25", "3 Moyo Farai 63-3 3003 B 288.01",
          "Employees Printed 1 Pay Point Totals 288.01", "Employees Printed 2 Company Totals 557.26"}},
        {"Cash", "Cash",
         {"2 Moyo Rudo 63-2 C 240.00", "Employees Printed 1 Pay Point Totals 240.00", "Employees Printed 1 Company Totals 240.00"}},
    };
    // Employee 3 (whose own cell number is no good) is paid through employee 1: the message would
    // go to employee 1's cell. The run walks on from employee 3 afterwards.
    exec(QStringLiteral("update qvmaster set m1masterman = '    1' where m1comp = 'ABC' and m1number = '    3'"));
    ctx().p7flag99 = QStringLiteral("Y");
    dm().ibquorin.commit();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        CommonRunBoxes b;
        b.cmbpmethod = QString::fromLatin1(k.method);
        const QString pdf = runCurrent(60, QStringLiteral("F"), QStringLiteral("SMS NetPay"), b);
        ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(listed(pdf), k.lines);
        const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QLatin1String(k.caption))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("SMS Net Pay"))) << text.toStdString();
    }
}

// Report 39: per pay point, the departments (cost centres) in order, each with its totals; the
// pay-point and company totals are the sums of the lines.
TEST_F(CurrentListings, SummarisedPayrollByDepartment)
{
    // Employee 1 gets the later department and employee 2 the earlier one, so within pay point 001
    // the order by department reverses the order by number. These updates name no company and so
    // change both.
    exec(QStringLiteral("update qvmaster set m1cost = 'C2' where m1number = '    1'"));
    exec(QStringLiteral("update qvmaster set m1cost = 'C1' where m1number in ('    2', '    3')"));
    for (const char* comp : {"ABC", "XYZ"}) {
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values (?, 'C1', 'Field')"), {QString::fromLatin1(comp)});
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values (?, 'C2', 'Office')"), {QString::fromLatin1(comp)});
    }
    dm().ibquorin.commit();
    const QString pdf = runCurrent(39, QStringLiteral("F"), QStringLiteral("Summ Dept"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    QStringList got;
    for (const QString& l : qvtest::pdfLines(pdf))
        if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")) || l.startsWith(QLatin1String("Dept ")))
            got << l;
    // The net is the stored figure, not the gross less the deductions printed: employee 1 shows
    // 300.00 and 12.50 but ends with 269.25, because the remaining deductions are not broken down
    // in the seeded row.
    const QStringList expect{"Dept C1 Field",
                             "2 Moyo Rudo 250.00 0.00 250.00 0.00 0.00 0.00 0.00 240.00",
                             "Employees Printed 1 Dept Totals 250.00 0.00 250.00 0.00 0.00 0.00 0.00 240.00",
                             "Dept C2 Office",
                             "1 Moyo Tendai 260.00 40.00 300.00 0.00 0.00 0.00 12.50 269.25",
                             "Employees Printed 1 Dept Totals 260.00 40.00 300.00 0.00 0.00 0.00 12.50 269.25",
                             "Employees Printed 2 Pay Point Totals 510.00 40.00 550.00 0.00 0.00 0.00 12.50 509.25",
                             "Dept C1 Field",
                             "3 Moyo Farai 204.00 96.01 300.01 0.00 0.00 0.00 0.00 288.01",
                             "Employees Printed 1 Dept Totals 204.00 96.01 300.01 0.00 0.00 0.00 0.00 288.01",
                             "Employees Printed 1 Pay Point Totals 204.00 96.01 300.01 0.00 0.00 0.00 0.00 288.01",
                             "Employees Printed 3 Company Totals 714.00 136.01 850.01 0.00 0.00 0.00 12.50 797.26"};
    EXPECT_EQ(got, expect);
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    // (pdftotext gives the title's two blanks as one)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Summarised Payroll +by Dept")))) << text.toStdString();
    // The PDF text cannot show whether the title has one blank or two, so the constant itself is
    // compared.
    EXPECT_EQ(kSummDeptTitle, QStringLiteral("Summarised Payroll  by Dept"));
}

// Report 59: the archived employees' earnings of the chosen code, a line per employee and year,
// this company's only, within the pay-point range.
TEST_F(CurrentListings, ArchivedAllowanceOfTheChosenCode)
{
    // The context is filled by hand and runCommonReport called directly, with callmode "P" and a
    // range of periods. The code to report must be in allowcode before the run.
    Context& c = ctx();
    c.allowcode = 12;
    c.reportno = 59;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Archive All");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Archive All.csv"));
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (const QString& l : qvtest::pdfLines(repvars().pdffile))
        if (l.contains(QLatin1String("Banda")) || l.startsWith(QLatin1String("Lines Printed")))
            lines << l;
    // Employee 7 gets one line per tax year. The totals are 3 + 2.5 + 1 = 6.50 and 150 + 125.50 +
    // 60 = 335.50, and the count is of lines, not of employees.
    EXPECT_EQ(lines, (QStringList{"7 Banda Tsitsi 2023 3.00 150.00", "7 Banda Tsitsi 2024 2.50 125.50", "8 Banda Kuda 2024 1.00 60.00",
                                  "Lines Printed 3 Pay Point Totals 6.50 335.50", "Lines Printed 3 Company Totals 6.50 335.50"}));
    const QString text = qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Allowance Code 12 Cash in Lieu"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Ruva"))) << text.toStdString();

    c.printmode = QStringLiteral("E");
    // The earlier file is removed so that the rows read below can come from this second run alone.
    QFile::remove(vars().outfilepath);
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on the line feed leaves the carriage return at the end of each row, which is why
    // the expected rows end in \r. The size check that follows must stay fatal, since the rows are
    // then read by index.
    const QList<QByteArray> rows = f.readAll().split('\n');
    ASSERT_GE(rows.size(), 6);
    EXPECT_TRUE(rows[0].contains("\"Allowance Code 12 Cash in Lieu\"")) << rows[0].toStdString();
    EXPECT_EQ(rows[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Tax Year\",\"Quantity\",\"Amount\"\r");
    EXPECT_EQ(rows[2].toStdString(), "\"001\",\"Point 001\",\"7\",\"Banda\",\"Tsitsi\",\"2023\",\"3.00\",\"150.00\"\r");
    EXPECT_EQ(rows[3].toStdString(), "\"001\",\"Point 001\",\"7\",\"Banda\",\"Tsitsi\",\"2024\",\"2.50\",\"125.50\"\r");
    EXPECT_EQ(rows[4].toStdString(), "\"001\",\"Point 001\",\"8\",\"Banda\",\"Kuda\",\"2024\",\"1.00\",\"60.00\"\r");
    EXPECT_EQ(rows[5].toStdString(), "\"Company Totals\",\"3\",\"Lines Printed\",\"\",\"\",\"\",\"6.50\",\"335.50\"\r");
}

// Report 60 over a range (archived employees): the archived deductions of the chosen code.
TEST_F(CurrentListings, ArchivedDeductionOfTheChosenCode)
{
    // Number 60 is also the SMS list tested above. Here callmode is "P" and dedncode holds the
    // code to report.
    Context& c = ctx();
    c.dedncode = 30;
    c.reportno = 60;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Archive Dedn");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Archive Dedn.csv"));
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (const QString& l : qvtest::pdfLines(repvars().pdffile))
        if (l.contains(QLatin1String("Banda")) || l.startsWith(QLatin1String("Lines Printed")))
            lines << l;
    // Both totals equal the single line: the other two deduction rows fall out, one by its code
    // and one by its pay point.
    EXPECT_EQ(lines, (QStringList{"7 Banda Tsitsi 2024 0.00 45.25", "Lines Printed 1 Pay Point Totals 0.00 45.25",
                                  "Lines Printed 1 Company Totals 0.00 45.25"}));
    const QString text = qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Deduction Code 30 Canteen"))) << text.toStdString();
}

} // namespace
