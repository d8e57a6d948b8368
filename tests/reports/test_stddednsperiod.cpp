// Report 3 (standard deductions) through the Common Reports run over a company beside a second
// company whose employees have the same numbers and ten times the figures: the history of two
// updated periods summed per employee, the current period from the month-to-date record, the
// employee deductions or the company contributions, the two-currency layout with the US$ amounts;
// spreadsheets byte for byte, printed reports read back from the PDF.
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/stddednsperiod.h"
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

class StdDednReport : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.q1greyrate = 30;
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        const std::tuple<const char*, const char*, const char*, const char*> emps[] = {
            {"    1", "001", "Tendai", "63-111111A11"}, {"    2", "001", "Rudo", "63-222222B22"}, {"    3", "002", "Farai", "63-333333C33"}};
        for (const auto& [num, ppt, first, idno] : emps) {
            const QString number = QString::fromLatin1(num);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1idno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G4', ?)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QString::fromLatin1(idno)});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N')"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first)});
        }
        // Periods 1 and 2 updated: employee 1 every deduction, employee 3 NSSA and (period 2)
        // the second union; employee 2 nothing at all.
        const char* tran = "insert into qvtran (t1comp, t1number, t1year, t1period, t1pensione, t1pensionc, t1nssae, t1nssac, "
                           "t1medaidtot, t1medaidc, t1nece, t1necc, t1union, t1zunionb, t1fune, t1func, t1pension2e, t1pension2c, "
                           "t1penue, t1usdnssae) values (?, ?, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        for (int period = 1; period <= 2; ++period) {
            exec(QString::fromLatin1(tran), {comp, QStringLiteral("    1"), period, 50 * k, 75 * k, 10.5 * k, 10.5 * k, 30 * k, 60 * k, 2 * k,
                                             3 * k, 4 * k, 0.0, 1.25 * k, 2.5 * k, 20 * k, 40 * k, 0.0, 0.0});
            exec(QString::fromLatin1(tran), {comp, QStringLiteral("    2"), period, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                             0.0, 0.0, 0.0, 0.0});
            exec(QString::fromLatin1(tran), {comp, QStringLiteral("    3"), period, 0.0, 0.0, 7.2 * k, 7.2 * k, 0.0, 0.0, 0.0, 0.0, 0.0,
                                             period == 2 ? 6 * k : 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        }
        // Period 3, not yet updated: the month-to-date record.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc, m3nssae, m3nssac, m3medaide, m3medaiddep, "
                            "m3medaidc, m3penue, m3nstmedaide) values (?, '    1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {comp, 55 * k, 80 * k, 11 * k, 11 * k, 20 * k, 15 * k, 70 * k, 4 * k, 3 * k});
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3nssae, m3nssac) values (?, '    3', ?, ?)"), {comp, 7.5 * k, 7.5 * k});
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number) values (?, '    2')"), {comp});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, ?)"),
                 {comp, period, QStringLiteral("N")});
        }
    }

    // Report 3 in `scope` for the employee deductions (menu switch "Y") or the company's, to
    // `printmode`; the file written ("" when nothing went out).
    QString run(const QString& scope, bool employee, const QString& printmode)
    {
        Context& c = ctx();
        c.reportno = 3;
        c.callmode = scope;
        c.printmode = printmode;
        c.fromperiod = 1;
        c.toperiod = 2;
        request().menuoption = employee ? QStringLiteral("Y") : QStringLiteral("N");
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Std");
        vars().outfilename = QStringLiteral("ABC Std.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Std.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Std.pdf")));
        if (!runCommonReport(CommonRunBoxes{}))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    QByteArray sheet(const QString& scope, bool employee)
    {
        QFile f(run(scope, employee, QStringLiteral("E")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        QByteArray bytes = f.readAll();
        const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const int at = bytes.indexOf(stamp);
        EXPECT_GE(at, 0);
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, "DATE\",\"TIME");
        return bytes;
    }

    // The lines of the PDF naming an employee or a total.
    QStringList listed(const QString& pdf, QString* all = nullptr)
    {
        const QStringList lines = qvtest::pdfLines(pdf);
        if (all)
            *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
};

TEST_F(StdDednReport, RangeSpreadsheetsByteForByte)
{
    const Context& c = ctx();
    // The title line is padded to the width of the widest line.
    auto title = [&](const char* t, int width) {
        QByteArray line = QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"Run on\",\"DATE\",\"TIME\"")
                              .arg(repvars().progname, c.versioncaption, c.compheading, QStringLiteral("From 21/01/2025 to 22/02/2025"),
                                   QString::fromLatin1(t))
                              .toLatin1();
        for (int i = 8; i < width; ++i)
            line += ",\"\"";
        return line;
    };
    // Employee deductions of periods 1 and 2: employee 2 has none and is not listed; employee
    // 3's union is the second union's (t1zunionb). Every line's total is the sum of its columns.
    const QByteArray emp = sheet(QStringLiteral("P"), true);
    const QList<QByteArray> e = emp.split('\n');
    ASSERT_GE(e.size(), 5) << emp.toStdString();
    EXPECT_EQ(e[0].toStdString(), (title("Std Dedns by Period", 14) + "\r").toStdString());
    EXPECT_EQ(e[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ID No\",\"Pension\",\"NSSA\",\"Med Aid\",\"NEC\","
                                  "\"Union\",\"Funeral\",\"2nd Pension\",\"Total\"\r");
    EXPECT_EQ(e[2].toStdString(), "\"001\",\"Point 001\",\"1\",\"Moyo\",\"G4\",\"63-111111A11\",\"100.00\",\"21.00\",\"60.00\",\"4.00\","
                                  "\"8.00\",\"2.50\",\"40.00\",\"235.50\"\r");
    EXPECT_EQ(e[3].toStdString(), "\"002\",\"Point 002\",\"3\",\"Moyo\",\"G4\",\"63-333333C33\",\"0.00\",\"14.40\",\"0.00\",\"0.00\","
                                  "\"6.00\",\"0.00\",\"0.00\",\"20.40\"\r");
    EXPECT_EQ(e[4].toStdString(), "\"Company Totals\",\"2\",\"Employees Printed\",\"\",\"\",\"\",\"100.00\",\"35.40\",\"60.00\",\"4.00\","
                                  "\"14.00\",\"2.50\",\"40.00\",\"255.90\"\r");
    EXPECT_EQ(e.size(), 6);
    // The company's contributions.
    const QByteArray comp = sheet(QStringLiteral("P"), false);
    const QList<QByteArray> k = comp.split('\n');
    ASSERT_GE(k.size(), 5) << comp.toStdString();
    EXPECT_EQ(k[0].toStdString(), (title("Std Company Dedns by Period", 13) + "\r").toStdString());
    EXPECT_EQ(k[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ID No\",\"Pension\",\"NSSA\",\"Med Aid\",\"NEC\","
                                  "\"Funeral\",\"2nd Pension\",\"Total\"\r");
    EXPECT_EQ(k[2].toStdString(), "\"001\",\"Point 001\",\"1\",\"Moyo\",\"G4\",\"63-111111A11\",\"150.00\",\"21.00\",\"120.00\",\"6.00\","
                                  "\"5.00\",\"80.00\",\"382.00\"\r");
    EXPECT_EQ(k[3].toStdString(), "\"002\",\"Point 002\",\"3\",\"Moyo\",\"G4\",\"63-333333C33\",\"0.00\",\"14.40\",\"0.00\",\"0.00\","
                                  "\"0.00\",\"0.00\",\"14.40\"\r");
    EXPECT_EQ(k[4].toStdString(), "\"Company Totals\",\"2\",\"Employees Printed\",\"\",\"\",\"\",\"150.00\",\"35.40\",\"120.00\",\"6.00\","
                                  "\"5.00\",\"80.00\",\"396.40\"\r");
}

// An employee whose deduction of one period is taken back in the next is listed all the same
// (his periods are tested one by one, not their sum), with the sum of the range, 0.
TEST_F(StdDednReport, PeriodsThatCancelStillList)
{
    exec(QStringLiteral("update qvtran set t1nssae = 3 where t1comp = 'ABC' and t1number = '    2' and t1period = 1"));
    exec(QStringLiteral("update qvtran set t1nssae = -3 where t1comp = 'ABC' and t1number = '    2' and t1period = 2"));
    dm().ibquorin.commit();
    const QByteArray emp = sheet(QStringLiteral("P"), true);
    EXPECT_TRUE(emp.contains("\"001\",\"Point 001\",\"2\",\"Moyo\",\"G4\",\"63-222222B22\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\","
                             "\"0.00\",\"0.00\",\"0.00\"\r"))
        << emp.toStdString();
    EXPECT_TRUE(emp.contains("\"Company Totals\",\"3\",\"Employees Printed\"")) << emp.toStdString();
}

// The listed employees come by pay point and number in the order the engine gives those keys
// (blank-padded, byte by byte): numbers left and right justified, of different lengths, in
// capitals and small letters, with blanks inside, over two pay points.
TEST_F(StdDednReport, EmployeesListedInTheEngineOrderOfTheirKeys)
{
    const char* const more[][2] = {{"001", "9"},  {"001", "10"}, {"001", "  100"}, {"002", "A1"}, {"002", "a1"},
                                   {"002", "A 1"}, {"001", "A"},  {"001", "A!"},    {"001", "1 0"}};
    for (const auto& [ppt, num] : more) {
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1grade, "
                            "m1idno) values ('ABC', ?, ?, 'Dube', 'X', 'Y', 'N', 0, 0, 'G4', ?)"),
             {QString::fromLatin1(num), QString::fromLatin1(ppt), QStringLiteral("ID ") + QString::fromLatin1(num)});
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, p5enddm, "
                            "p5absent) values ('ABC', ?, ?, 'Dube', 'X', 'N', 'Y', 0, 0, 'N')"),
             {QString::fromLatin1(ppt), QString::fromLatin1(num)});
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae) values ('ABC', ?, 2025, 1, 2.5)"),
             {QString::fromLatin1(num)});
    }
    dm().ibquorin.commit();
    const QByteArray emp = sheet(QStringLiteral("P"), true);
    QStringList got;
    for (const QByteArray& line : emp.split('\n')) {
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() > 3 && (cells[0] == "\"001\"" || cells[0] == "\"002\""))
            got << QString::fromLatin1(cells[0] + ' ' + cells[2]).remove(QLatin1Char('"'));
    }
    // The engine's own order of the marked rows.
    QStringList want;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' "
                                                    "order by p5ppt, p5number"));
    while (q.next())
        want << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
    EXPECT_EQ(want.size(), 11);
    EXPECT_EQ(got, want) << emp.toStdString();
    // Each of them with his own grade, ID number and amount.
    EXPECT_TRUE(emp.contains("\"001\",\"Point 001\",\"A!\",\"Dube\",\"G4\",\"ID A!\",\"0.00\",\"2.50\"")) << emp.toStdString();
    EXPECT_TRUE(emp.contains("\"002\",\"Point 002\",\"a1\",\"Dube\",\"G4\",\"ID a1\",\"0.00\",\"2.50\"")) << emp.toStdString();
}

// Two employees whose numbers differ only by a leading blank ("9" and " 9") are two keys to the
// engine: each is listed with his own amounts, over a range (the walk's sums) and for the current
// period (the month-to-date records).
TEST_F(StdDednReport, NumbersThatDifferByALeadingBlankKeepTheirOwnAmounts)
{
    for (const auto& [num, idno, nssa] : {std::tuple{"9", "ID-A", 2.5}, std::tuple{" 9", "ID-B", 4.0}}) {
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1grade, "
                            "m1idno) values ('ABC', ?, '001', 'Dube', 'X', 'Y', 'N', 0, 0, 'G4', ?)"),
             {QString::fromLatin1(num), QString::fromLatin1(idno)});
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, p5enddm, "
                            "p5absent) values ('ABC', '001', ?, 'Dube', 'X', 'N', 'Y', 0, 0, 'N')"),
             {QString::fromLatin1(num)});
        for (const int period : {1, 2})
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae) values ('ABC', ?, 2025, ?, ?)"),
                 {QString::fromLatin1(num), period, nssa});
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3nssae) values ('ABC', ?, ?)"), {QString::fromLatin1(num), 10 * nssa});
    }
    dm().ibquorin.commit();
    for (const char* scope : {"P", "C"}) {
        SCOPED_TRACE(scope);
        const QByteArray sheetBytes = sheet(QString::fromLatin1(scope), true);
        const bool range = QByteArray(scope) == "P";
        EXPECT_TRUE(sheetBytes.contains(QByteArray("\"9\",\"Dube\",\"G4\",\"ID-A\",\"0.00\",\"") + (range ? "5.00" : "25.00") + "\""))
            << sheetBytes.toStdString();
        EXPECT_TRUE(sheetBytes.contains(QByteArray("\"9\",\"Dube\",\"G4\",\"ID-B\",\"0.00\",\"") + (range ? "8.00" : "40.00") + "\""))
            << sheetBytes.toStdString();
    }
}

// A read of the report's rows that fails is shown as the failure, and no file is written.
TEST_F(StdDednReport, ReadFailureShownAndNothingWritten)
{
    Context& c = ctx();
    c.reportno = 3;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("E");
    c.fromperiod = 1;
    c.toperiod = 2;
    request().menuoption = QStringLiteral("Y");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Std.csv"));
    QFile::remove(vars().outfilepath);
    // The pay-master rows cannot be read as the report reads them.
    exec(QStringLiteral("alter table qvpmaster alter column p5firstname to p5firstgone"));
    dm().ibquorin.commit();
    EXPECT_FALSE(excelstddedns());
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().contains(QLatin1String("P5FIRSTNAME"), Qt::CaseInsensitive)) << dialogs->texts().first().toStdString();
}

TEST_F(StdDednReport, CurrentPeriodPrintedFromTheMonthToDateRecord)
{
    QString all;
    const QString pdf = run(QStringLiteral("C"), true, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    const QStringList got = listed(pdf, &all);
    // One currency: Pension, NSSA, Med Aid (employee and dependants), NEC, Union, Funeral, 2nd
    // Pension, Total.
    const QStringList want{QStringLiteral("1 Moyo Tendai 55.00 11.00 35.00 0.00 0.00 0.00 0.00 101.00"),
                           QStringLiteral("Employees 1 Pay Point Totals 55.00 11.00 35.00 0.00 0.00 0.00 0.00 101.00"),
                           QStringLiteral("3 Moyo Farai 0.00 7.50 0.00 0.00 0.00 0.00 0.00 7.50"),
                           QStringLiteral("Employees 1 Pay Point Totals 0.00 7.50 0.00 0.00 0.00 0.00 0.00 7.50"),
                           QStringLiteral("Employees 2 Company Totals 55.00 18.50 35.00 0.00 0.00 0.00 0.00 108.50")};
    EXPECT_EQ(got, want) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Std Deductions Report"))) << all.toStdString();
}

TEST_F(StdDednReport, TwoCurrencyPeriodPrintsTheUsdAmountsBeside)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    exec(QStringLiteral("update qvcotots set c7usenostra = 'B', c7nstnonet = 1 where c7comp = 'ABC'"));
    dm().ibquorin.commit();
    QString all;
    const QString pdf = run(QStringLiteral("C"), true, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    const QStringList got = listed(pdf, &all);
    ASSERT_FALSE(got.isEmpty()) << all.toStdString();
    // Local columns and total, then US$ pension, NSSA, medical aid, NEC, union and their total.
    EXPECT_EQ(got.first(), QStringLiteral("1 Moyo Tendai 55.00 11.00 35.00 0.00 0.00 0.00 0.00 101.00 4.00 0.00 3.00 0.00 0.00 7.00"))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("US$"))) << all.toStdString();
}

// Report 7 (YTD basic salary) over the same history: salary, short-time amount, net salary and
// days summed per employee, the counts with "Pay Period Range".
TEST_F(StdDednReport, YtdBasicSalary)
{
    exec(QStringLiteral("update qvmaster set m1salary = 500 where m1number in ('    1', '    3')"));
    exec(QStringLiteral("update qvtran set t1salary = 500, t1stamt = 12.5, t1netsal = 487.5, t1days = 21.5 where t1number = '    1'"));
    exec(QStringLiteral("update qvtran set t1salary = 300 * t1period, t1netsal = 300 * t1period, t1days = 20 where t1number = '    3'"));
    exec(QStringLiteral("update qvtran set t1salary = t1salary * 10 where t1comp = 'XYZ'"));
    dm().ibquorin.commit();
    Context& c = ctx();
    c.reportno = 7;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("F");
    c.fromperiod = 1;
    c.toperiod = 2;
    vars().outfilename = QStringLiteral("ABC Sal.csv");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Sal.csv"));
    CommonRunBoxes boxes;
    boxes.boxes.cmbrange = QStringLiteral("Yes");
    ASSERT_TRUE(runCommonReport(boxes)) << dialogs->texts().join('|').toStdString();
    QString all;
    EXPECT_EQ(listed(repvars().pdffile, &all), (QStringList{QStringLiteral("1 Moyo Tendai 1,000.00 25.00 975.00 43.00"),
                                                            QStringLiteral("Employees 1 Pay Point Totals 1,000.00 25.00 975.00 43.00"),
                                                            QStringLiteral("3 Moyo Farai 900.00 0.00 900.00 40.00"),
                                                            QStringLiteral("Employees 1 Pay Point Totals 900.00 0.00 900.00 40.00"),
                                                            QStringLiteral("Employees 2 Company Totals 1,900.00 25.00 1,875.00 83.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("YTD Basic Salary"))) << all.toStdString();
}

TEST(StdDednChoice, TitleAndReportObject)
{
    struct Case {
        const char* scope;
        bool employee, combined, sheet;
        const char* title;
        const char* object;
    } cases[] = {
        {"C", true, false, false, "Current Std Deductions Report", "QuickRep5"},
        {"C", true, true, false, "Current Std Deductions Report", "QuickRep1"},
        {"P", true, false, false, "YTD Std Deductions Report", "QuickRep5"},
        {"P", false, false, false, "YTD Company Dedns Report", "QuickRep4"},
        {"P", false, true, false, "YTD Company Dedns Report", "QuickRep3"},
        {"P", true, true, true, "YTD Std Deductions Report", "QuickRep2"},
        {"P", false, false, true, "YTD Company Dedns Report", "QuickRep6"},
        {"", false, false, false, "Current Std Deductions Report", "QuickRep4"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(stdDednTitle(QLatin1String(k.scope), k.employee), QLatin1String(k.title)) << k.scope << k.employee;
        EXPECT_EQ(stdDednObject(k.employee, k.combined, k.sheet), QLatin1String(k.object)) << k.scope << k.employee << k.sheet;
    }
    EXPECT_EQ(stdDednCurrentFields(QStringLiteral("t1medaidtot")), (QStringList{QStringLiteral("m3medaide"), QStringLiteral("m3medaiddep")}));
    EXPECT_EQ(stdDednCurrentFields(QStringLiteral("t1usdnece")), QStringList{QStringLiteral("m3usdnece")});
}

} // namespace
