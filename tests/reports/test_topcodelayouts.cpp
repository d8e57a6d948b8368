// Reports 11 (top allowances) and 12 (top deductions) through the Common Reports run, over a
// company beside a second company whose employees have the same numbers and ten times the
// figures: the code list from the period's company-total control rows, each employee's lines
// posted under their codes' columns (report 11's net-salary column, report 12's PAYE from the
// month-to-date record), the spreadsheet byte for byte and the printed report read back from the
// PDF; a period without codes stops the run with its message.
#include "reports/coderecords.h"
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/topcodelayouts.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class TopCodeReports : public qvtest::TwoCompanyReportTest {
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
        const std::tuple<const char*, const char*, const char*, double, double> emps[] = {
            {"    1", "001", "Tendai", 1150, 80}, {"    2", "001", "Rudo", 600, 0}, {"    3", "002", "Farai", 300, 15}};
        for (const auto& [num, ppt, first, netsal, paye] : emps) {
            const QString number = QString::fromLatin1(num);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                                "values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first)});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent, p5amt1) values (?, ?, ?, 'Moyo', ?, 'Q', 'Y', 0, 0, 'N', 55)"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first)});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3paye) values (?, ?, ?, ?)"), {comp, number, netsal * k, paye * k});
        }
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 14, 'Housing', 'N')"), {comp});
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 21, 'Meals', 'N')"), {comp});
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 30, 'Union Dues')"), {comp});
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 100, 'PAYE')"), {comp});
        int seq = 0;
        for (const auto& [num, code, amt] : std::vector<std::tuple<const char*, int, double>>{{"    1", 14, 300}, {"    1", 21, 50}, {"    3", 14, 45.5}})
            exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, ?, ?, ?, ?, 0)"),
                 {comp, QString::fromLatin1(num), ++seq, code, amt * k});
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values (?, '    2', 1, 30, ?)"), {comp, 12.25 * k});
        // The period's company-total control rows: allowance 14 by two employees, 21 by one, the
        // work code 105; deduction 100 by two, 30 by one. Another period holds other codes.
        int cseq = 0;
        for (const auto& [period, acode, anum, dcode, dnum] :
             std::vector<std::tuple<int, int, int, int, int>>{{3, 14, 2, 100, 2}, {3, 21, 1, 30, 1}, {3, 105, 3, 0, 0}, {2, 77, 9, 78, 9}})
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6dcode, c6dnum) "
                                "values (?, '999', 2025, ?, ?, ?, ?, ?, ?)"),
                 {comp, period, ++cseq, acode, anum, dcode, dnum});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
        }
    }

    // Report `reportno` of the current period to `printmode`; the written file ("" when the run
    // did not go out).
    QString run(int reportno, const QString& printmode) { return runCurrent(reportno, printmode, QStringLiteral("Top")); }

    QByteArray sheet(int reportno)
    {
        QFile f(run(reportno, QStringLiteral("E")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        QByteArray bytes = f.readAll();
        const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const int at = bytes.indexOf(stamp);
        EXPECT_GE(at, 0);
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, "DATE\",\"TIME");
        return bytes;
    }
};

TEST_F(TopCodeReports, SpreadsheetsByteForByte)
{
    const Context& c = ctx();
    auto title = [&](const char* t) {
        return QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"Run on\",\"DATE\",\"TIME\"")
            .arg(repvars().progname, c.versioncaption, c.compheading, QStringLiteral("Pay Date 23/03/2025"), QString::fromLatin1(t))
            .toLatin1();
    };
    // Report 11: codes 14 and 21 (the work code 105 never), no net-salary column on a spreadsheet;
    // employee 2 has no allowance and is not listed.
    const QByteArray allow = sheet(11);
    // The title line has eight cells, so every line is eight columns wide.
    const QByteArray wantAllow = title("Top Current Allowances") + "\r\n"
                                 "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"14 Housing\",\"21 Meals\",\"\",\"\"\r\n"
                                 "\"001\",\"Point 001\",\"1\",\"Moyo\",\"300.00\",\"50.00\",\"\",\"\"\r\n"
                                 "\"002\",\"Point 002\",\"3\",\"Moyo\",\"45.50\",\"0.00\",\"\",\"\"\r\n"
                                 "\"Company Totals\",\"2\",\"Employees Printed\",\"-----\",\"345.50\",\"50.00\",\"\",\"\"\r\n";
    EXPECT_EQ(allow.toStdString(), wantAllow.toStdString());
    // Report 12: PAYE (code 100) from the month-to-date record, the union dues from the lines.
    const QByteArray dedn = sheet(12);
    const QByteArray wantDedn = title("Top Current Sundry Deductions") + "\r\n"
                                "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"100 PAYE\",\"30 Union Dues\",\"\",\"\"\r\n"
                                "\"001\",\"Point 001\",\"1\",\"Moyo\",\"80.00\",\"0.00\",\"\",\"\"\r\n"
                                "\"001\",\"Point 001\",\"2\",\"Moyo\",\"0.00\",\"12.25\",\"\",\"\"\r\n"
                                "\"002\",\"Point 002\",\"3\",\"Moyo\",\"15.00\",\"0.00\",\"\",\"\"\r\n"
                                "\"Company Totals\",\"3\",\"Employees Printed\",\"-----\",\"95.00\",\"12.25\",\"\",\"\"\r\n";
    EXPECT_EQ(dedn.toStdString(), wantDedn.toStdString());
    // The other company's rows were not touched by either run.
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Q' and p5amt1 = 55"))
                  .toInt(),
              3);
}

TEST_F(TopCodeReports, PrintedReportWithTheNetSalaryColumn)
{
    const QString pdf = run(11, QStringLiteral("F"));
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
    const QStringList lines = qvtest::pdfLines(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    QStringList listed;
    for (const QString& l : lines)
        if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
            listed << l;
    // Housing, Meals, then the net salary (code 0) and each employee's total; employee 2, with
    // no allowance, is listed for his net salary.
    const QStringList want{QStringLiteral("1 Moyo Tendai 300.00 50.00 1,150.00 1,500.00"),
                           QStringLiteral("2 Moyo Rudo 0.00 0.00 600.00 600.00"),
                           QStringLiteral("Employees 2 Pay Point Totals 300.00 50.00 1,750.00 2,100.00"),
                           QStringLiteral("3 Moyo Farai 45.50 0.00 300.00 345.50"),
                           QStringLiteral("Employees 1 Pay Point Totals 45.50 0.00 300.00 345.50"),
                           QStringLiteral("Employees 3 Company Totals 345.50 50.00 2,050.00 2,445.50")};
    EXPECT_EQ(listed, want) << text.toStdString();
    for (const char* head : {"Top 10 Current Allowances", "14 21 0", "Housing Meals Net Salary Total"})
        EXPECT_TRUE(text.contains(QLatin1String(head))) << head << "\n" << text.toStdString();
}

TEST_F(TopCodeReports, APeriodWithoutCodesStopsTheRun)
{
    exec(QStringLiteral("delete from qvcontrol where c6comp = 'ABC' and c6period = 3"));
    dm().ibquorin.commit();
    struct Case {
        int report;
        const char* mode;
        QString message;
    } cases[] = {{11, "F", QStringLiteral("No Allowances to Print")},
                 {12, "F", QStringLiteral("No Deductions to Print")},
                 {11, "E", kNoInformationToPrint}};
    for (const Case& k : cases) {
        dialogs->clear();
        EXPECT_EQ(run(k.report, QLatin1String(k.mode)), QString()) << k.report;
        EXPECT_EQ(dialogs->texts(), QStringList{k.message}) << k.report << k.mode;
        EXPECT_FALSE(QFile::exists(vars().outfilepath));
        // The pay masters keep what they held.
        EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Q'")).toInt(), 3);
    }
}

// The overtime line of report 11: the values are printed unless a stored setting says quantities.
TEST(TopCodeCaptions, OvertimeLine)
{
    EXPECT_EQ(overtimePrintCaption(QStringLiteral("Y")), QStringLiteral("Quantity printed for Overtime"));
    for (const char* s : {"N", "A", "C", ""})
        EXPECT_EQ(overtimePrintCaption(QLatin1String(s)), QStringLiteral("Value printed for Overtime")) << s;
}

} // namespace
