// The current pension reports (4 first fund, 10 second fund, 64 US$ pension) through the Common
// Reports run, over a company beside a second company whose employees have the same numbers and
// ten times the figures: every line the employee's month-to-date contributions and their total,
// pay-point and company totals their sums, the other company never; the layout chosen by report,
// currency mode, staff box and the standard deduction's US$ flag; COMPEF for a mining company.
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/pensionreports.h"
#include "reports/ytdpension.h"
#include "reports/oldmutual.h"
#include "reports/ytdstdopeners.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PensionReport : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.p7penname = QStringLiteral("Mining Pension Fund");
        c.p7pen2name = QStringLiteral("Provident Fund");
        c.p7sector = QStringLiteral("Agr");
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // Employee 2 pays into neither fund; employee 3 only the second.
        const std::tuple<const char*, const char*, const char*, const char*, double, double, double, double, double> emps[] = {
            {"    1", "001", "Tendai", "M", 1000, 50, 75, 0, 0}, {"    2", "001", "Rudo", "F", 600, 0, 0, 0, 0},
            {"    3", "002", "Farai", "F", 800, 0, 0, 20, 30}};
        for (const auto& [num, ppt, first, sex, salary, pe, pc, p2e, p2c] : emps) {
            const QString number = QString::fromLatin1(num);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1sex, m1pensionno, m1idno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G4', ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QString::fromLatin1(sex),
                  QStringLiteral("PN") + number.trimmed(), QStringLiteral("63-00") + number.trimmed()});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3startpension) values (?, ?, '01/02/1980', '01/01/2020')"),
                 {comp, number});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent, p5fpension, p5fpen2, p5fpenu) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N', ?, ?, ?)"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first), pe != 0 ? "Y" : "N", p2e != 0 ? "Y" : "N",
                  pe != 0 ? "Y" : "N"});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3netsal, m3pensione, m3pensionc, m3pension2e, m3pension2c, "
                                "m3penue, m3penuc, m3nstsal, m3nssae, m3nssac, m3nssai) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, salary * k, salary * k, pe * k, pc * k, p2e * k, p2c * k, pe != 0 ? 2 * k : 0.0, pe != 0 ? 3 * k : 0.0,
                  pe != 0 ? 40 * k : 0.0, 4.5 * k, 4.5 * k, salary * k});
        }
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 90, 'Pension', 'N')"), {comp});
        // The period's control rows of both funds' deductions.
        for (const int code : {88, 90})
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6taxyear, c6period, c6ppt, c6seq, c6dcode) values (?, 2025, 3, '001', ?, ?)"),
                 {comp, code, code});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
        }
    }

    QString run(int reportno, const QString& printmode, const CommonRunBoxes& boxes = {}) { return runCurrent(reportno, printmode, QStringLiteral("Pen"), boxes); }

    QStringList listed(const QString& pdf, QString* all)
    {
        const QStringList lines = qvtest::pdfLines(pdf);
        *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")) || l.contains(QLatin1String("COMPEF")))
                out << l;
        return out;
    }
};

TEST_F(PensionReport, FirstFundPrintedWithTheLeavingDateOrTheNssaColumns)
{
    QString all;
    const QString pdf = run(4, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(listed(pdf, &all), (QStringList{QStringLiteral("1 Moyo Tendai G4 M 01/01/2020 01/02/1980 PN1 63-001 50.00 75.00 125.00"),
                                              QStringLiteral("Employees 1 Pay Point Totals 50.00 75.00 125.00"),
                                              QStringLiteral("Employees 1 Company Totals 50.00 75.00 125.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Mining Pension Fund Report"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Crossrate ZWG: US$ 25:1"))) << all.toStdString();
    // "All Periods" "Yes": the NSSA employee, company, total and insurable earnings instead of the
    // leaving date; with the salary box the salary.
    CommonRunBoxes boxes;
    boxes.boxes.cmballperiods = QStringLiteral("Yes");
    boxes.boxes.cmbsalary = QStringLiteral("Yes");
    const QString pdf2 = run(4, QStringLiteral("F"), boxes);
    ASSERT_TRUE(QFile::exists(pdf2)) << dialogs->texts().join('|').toStdString();
    listed(pdf2, &all);
    // The NSSA figures on the line under the salary and contributions: insurable earnings,
    // employee, company, total.
    EXPECT_TRUE(all.contains(QLatin1String("1 Moyo Tendai G4 M 01/01/2020 01/02/1980 PN1 63-001 1,000.00 50.00 75.00 125.00\n"
                                           "1,000.00 4.50 4.50 9.00\n")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Employees 1 Company Totals 1,000.00 50.00 75.00 125.00\n1,000.00 4.50 4.50 9.00\n")))
        << all.toStdString();
}

TEST_F(PensionReport, SecondFundSpreadsheetByteForByte)
{
    QFile f(run(10, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].contains("\"Current 2nd Pension Report\"")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"Sex\",\"Pen Date\",\"DOBirth\","
                                      "\"Pension No\",\"ID No\",\"Emp Pension\",\"Comp Pension\",\"Total\"\r");
    EXPECT_EQ(lines[2].toStdString(), "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G4\",\"F\",\"01/01/2020\",\"01/02/1980\",\"PN3\","
                                      "\"63-003\",\"20.00\",\"30.00\",\"50.00\"\r");
    EXPECT_EQ(lines[3].toStdString(), "\"Company Totals\",\"1\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"20.00\","
                                      "\"30.00\",\"50.00\"\r");
}

TEST_F(PensionReport, MiningCompanyPrintsCompef)
{
    ctx().p7sector = QStringLiteral("Min");
    ctx().amtmask = QStringLiteral("###,###,##0.00");
    QString all;
    const QString pdf = run(4, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    // 2.2% of the salary of the employee listed.
    EXPECT_TRUE(listed(pdf, &all).contains(QStringLiteral("COMPEF Payable by Company 22.00"))) << all.toStdString();
    ctx().p7sector = QStringLiteral("Agr");
    const QString pdf2 = run(4, QStringLiteral("F"));
    EXPECT_FALSE(all.isEmpty());
    listed(pdf2, &all);
    EXPECT_FALSE(all.contains(QLatin1String("COMPEF"))) << all.toStdString();
}

TEST_F(PensionReport, UsdLayoutForReport64InModeC)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("C");
    c.periodmode = QStringLiteral("C");
    // Code 90 is not a US$ deduction: the two-currency pension layout, titled with the second fund
    // and printing that fund's contributions (the employee the US$ pension selects pays none into
    // it; the second fund has no US$ side).
    QString all;
    QString pdf = run(64, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    QStringList got = listed(pdf, &all);
    EXPECT_FALSE(all.contains(QLatin1String("US$ Pension"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Provident Fund Report"))) << all.toStdString();
    ASSERT_FALSE(got.isEmpty()) << all.toStdString();
    EXPECT_EQ(got.first(), QStringLiteral("1 Moyo Tendai G4 M 01/01/2020 01/02/1980 PN1 63-001 0.00 0.00 0.00 0.00 0.00 0.00")) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("50.00 75.00 125.00"))) << all.toStdString();
    // A member of the second fund with a US$ pension too: his second-fund contributions.
    exec(QStringLiteral("update qvmtd set m3penue = 1 where m3comp = 'ABC' and m3number = '    3'"));
    dm().ibquorin.commit();
    got = listed(run(64, QStringLiteral("F")), &all);
    EXPECT_TRUE(got.contains(QStringLiteral("3 Moyo Farai G4 F 01/01/2020 01/02/1980 PN3 63-003 20.00 30.00 50.00 0.00 0.00 0.00")))
        << all.toStdString();
    exec(QStringLiteral("update qvmtd set m3penue = 0 where m3comp = 'ABC' and m3number = '    3'"));
    exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 90"));
    dm().ibquorin.commit();
    pdf = run(64, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    got = listed(pdf, &all);
    EXPECT_TRUE(all.contains(QLatin1String("US$ Pension"))) << all.toStdString();
    ASSERT_FALSE(got.isEmpty()) << all.toStdString();
    EXPECT_EQ(got.first(), QStringLiteral("1 Moyo Tendai G4 M 01/01/2020 01/02/1980 PN1 63-001 2.00 3.00 5.00")) << all.toStdString();
}

// Reports 4 and 10 over a range: the fund's contributions summed over the history per employee;
// with a period paid in both currencies the US$ contributions beside them (never for report 10).
TEST_F(PensionReport, ByPeriodFromTheHistory)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        for (int period = 1; period <= 2; ++period) {
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1pensione, t1pensionc, t1penue, t1penuc) "
                                "values (?, '    1', 2025, ?, ?, ?, ?, ?, ?)"),
                 {comp, period, 1000 * k, 50 * k, 75 * k, 2 * k, 3 * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1pension2e, t1pension2c) "
                                "values (?, '    3', 2025, ?, ?, ?, ?)"),
                 {comp, period, 800 * k, 20 * k, 30 * k});
        }
    }
    exec(QStringLiteral("update qvmaster set m1salary = 1000"));
    dm().ibquorin.commit();
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    auto sheet = [&](int report) {
        c.reportno = report;
        c.printmode = QStringLiteral("E");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        EXPECT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().split('\n');
    };
    QList<QByteArray> lines = sheet(4);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("\"Pension Report by Period\"")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Surname\",\"First Name\",\"ID Number\",\"Pension No\","
                                      "\"Amount Employee\",\"Amount Company\",\"Amount Total\"\r");
    EXPECT_EQ(lines[2].toStdString(), "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"63-001\",\"PN1\",\"100.00\",\"150.00\",\"250.00\"\r");
    EXPECT_EQ(lines[3].toStdString(), "\"Company Totals\",\"1\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"100.00\",\"150.00\",\"250.00\"\r");
    // The YTD Standard Deductions screen's report 90 prints the same layout over the same marks.
    {
        c.reportno = 90;
        QFile::remove(vars().outfilepath);
        ASSERT_TRUE(printytdstdreport()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(c.reportno, 90);
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().split('\n').mid(1), lines.mid(1));
    }
    lines = sheet(10);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[2].toStdString(), "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"63-003\",\"PN3\",\"40.00\",\"60.00\",\"100.00\"\r");
    // A range with a period of both currencies: the US$ contributions beside the local ones.
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E' where c7comp = 'ABC'"));
    dm().ibquorin.commit();
    lines = sheet(4);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[2].toStdString(), "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"63-001\",\"PN1\",\"100.00\",\"150.00\",\"250.00\","
                                      "\"4.00\",\"6.00\",\"10.00\"\r");
}

// Report 4 over 2024 while the fund was a local-currency deduction (code 90's US$ flag "N"): the
// "YTD Pension Report" of the history as the run converted it to ZWG (the periods paid in ZWL
// divided), the salary the run took into the employee's row, pension and birth dates; report 10
// and a US$ fund keep "Pension Dedns by Period".
TEST_F(PensionReport, ByPeriodOf2024ConvertedForTheLocalFund)
{
    constexpr double D = 2498.7242;
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        const double e[] = {8, 4}, co[] = {16, 2};
        for (int period = 1; period <= 2; ++period) {
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1pensione, t1pensionc, t1amt1) "
                                "values (?, '    1', 2024, ?, ?, ?, ?, 99)"),
                 {comp, period, 1000 * D * k, e[period - 1] * D * k, co[period - 1] * D * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1pension2e, t1pension2c) "
                                "values (?, '    3', 2024, ?, ?, ?, ?)"),
                 {comp, period, 800 * D * k, 20 * D * k, 30 * D * k});
            // By hand: no run of this program pays in ZWL any more, so none writes the ZWL mark.
            // Paid in ZWL: the row is not marked as paid with ZiG.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused) values (?, '999', 2024, ?, 'N', 'N')"),
                 {comp, period});
        }
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    c.viewyear = c.c2taxyear = c.workyear = c.actyear = 2024;
    c.zigused = QStringLiteral("Y");
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    auto output = [&](int report, const QString& printmode, const CommonRunBoxes& boxes) {
        c.reportno = report;
        c.printmode = printmode;
        vars().outfilepath = out.filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Pen.pdf")));
        vars().outfilename = QStringLiteral("ABC Pen.csv");
        EXPECT_TRUE(runCommonReport(boxes)) << dialogs->texts().join('|').toStdString();
        if (printmode == QLatin1String("E")) {
            QFile f(vars().outfilepath);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return QString::fromLatin1(f.readAll());
        }
        return qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    };
    CommonRunBoxes salary;
    salary.boxes.cmbsalary = QStringLiteral("Yes");
    QString all = output(4, QStringLiteral("F"), salary);
    // Employee 1: pensions 8 + 4 and 16 + 2, salary 1000 a period, all divided into ZWG.
    EXPECT_TRUE(all.contains(QLatin1String("YTD Pension Report"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("1 Moyo Tendai 63-001 PN1 01/01/2020 01/02/1980 2,000.00 G4 12.00 18.00 30.00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Employees 1 Company Totals 2,000.00 12.00 18.00 30.00"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
    // The run took the contributions and the salary into his row's work amounts.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5amt1, p5amt2, p5amt3 from qvpmaster where p5comp = 'ABC' and p5number = '    1'"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 12);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 18);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2000);
    const QList<QString> sheet = output(4, QStringLiteral("E"), {}).split(QLatin1Char('\n'));
    ASSERT_EQ(sheet.size(), 5) << sheet.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sheet[0].contains(QLatin1String("\"YTD Pension Report\""))) << sheet[0].toStdString();
    EXPECT_EQ(sheet[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Surname\",\"First Name\",\"ID Number\",\"Pension No\",\"Pen Date\","
                                      "\"DOBirth\",\"Grade\",\"Employee\",\"Company\",\"Total\"\r");
    EXPECT_EQ(sheet[2].toStdString(), "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"63-001\",\"PN1\",\"01/01/2020\",\"01/02/1980\",\"G4\","
                                      "\"12.00\",\"18.00\",\"30.00\"\r");
    EXPECT_EQ(sheet[3].toStdString(), "\"Company Totals\",\"1\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"12.00\",\"18.00\","
                                      "\"30.00\"\r");
    // The second fund keeps its own layout.
    all = output(10, QStringLiteral("F"), {});
    EXPECT_TRUE(all.contains(QLatin1String("Second Pension Report by Period"))) << all.toStdString();
    // A US$ fund: the pension by period.
    exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 90"));
    dm().ibquorin.commit();
    all = output(4, QStringLiteral("F"), {});
    EXPECT_TRUE(all.contains(QLatin1String("Pension Report by Period"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("YTD Pension Report"))) << all.toStdString();
    // The rule: report 4 alone, tax year 2024, the fund's flag "N".
    EXPECT_TRUE(ytdPension2024(4, 2024, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(10, 2024, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(64, 2024, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(4, 2025, QStringLiteral("N")));
    EXPECT_FALSE(ytdPension2024(4, 2024, QStringLiteral("Y")));
    EXPECT_FALSE(ytdPension2024(4, 2024, QString()));
}

// Report 8: the Old Mutual file byte for byte: the heading row (the surname column headed "Name"),
// a row per member of the first fund with the salary the run worked out, his current
// contributions from the month-to-date record (never the master's spare amounts, which other
// runs fill), and the totals.
TEST_F(PensionReport, OldMutualFileByteForByte)
{
    exec(QStringLiteral("update qvmaster set m1inits = 'TM', m1amount1 = 48, m1amount2 = 72 where m1comp = 'ABC' and m1number = '    1'"));
    exec(QStringLiteral("update qvmtd set m3pensione = 51, m3pensionc = 76 where m3comp = 'ABC' and m3number = '    1'"));
    dm().ibquorin.commit();
    QFile f(run(8, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray want = "\"Number\",\"Pension No\",\"Name\",\"Inits\",\"ID No\",\"Sex\",\"DOBirth\",\"Salary\",\"Curr Emp Pension\","
                            "\"Curr Comp Pension\",\"Emp Pension\",\"Comp Pension\",\"Total\",\"End Date\"\r\n"
                            "\"1\",\"PN1\",\"Moyo\",\"TM\",\"63-001\",\"M\",\"01/02/1980\",\"1000.00\",\"51.00\",\"76.00\",\"51.00\","
                            "\"76.00\",\"127.00\",\"\"\r\n"
                            "\"Company Totals\",\"1\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"1000.00\",\"51.00\",\"76.00\",\"51.00\","
                            "\"76.00\",\"127.00\",\"\"\r\n";
    EXPECT_EQ(f.readAll().toStdString(), want.toStdString());
    EXPECT_EQ(oldMutualHeadings().at(2), QStringLiteral("Name"));
}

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
}

} // namespace
