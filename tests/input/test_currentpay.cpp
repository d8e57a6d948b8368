// The current pay spreadsheets: the five files byte for byte.
#include "importtest.h"
#include "input/currentpay.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// A line of cells, padded with empty cells to the file's width (its widest line: the heading).
QByteArray line(QStringList cells, int width = 7)
{
    while (cells.size() < width) cells << QString();
    QString s;
    // Quotes inside a cell are not doubled, so the expected cells must not contain any.
    for (int i = 0; i < cells.size(); ++i) s += (i ? "," : "") + QStringLiteral("\"") + cells[i] + QStringLiteral("\"");
    return s.toLatin1() + "\r\n";
}

// Fixture that gives both companies the same employees, so that rows of XYZ reaching a file of ABC
// would show as extra lines. Each employee stands for one case: present and paid by "C", paid by
// "B", in another pay point, absent, or with an earlier M1ENDYR.
class CurrentPayTest : public ImportTest {
protected:
    QTemporaryDir out;

    void SetUp() override
    {
        ImportTest::SetUp();
        qv::ctx().c2name = QStringLiteral("Abc Ltd");
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, 'CC1', 'Shop')", {comp});
            exec("update QVPMASTER set P5NAME = 'Moyo', P5FIRSTNAME = 'Tendai', P5FULLNAME = 'Tendai Moyo', P5HERENOW = 'Y', P5NET = 1500.75, "
                 "P5PMETHOD = 'C' where P5COMP = ? and P5NUMBER = '    1'",
                 {comp});
            exec("update QVPMASTER set P5NAME = 'Banda', P5FULLNAME = 'Banda', P5HERENOW = 'N', P5NET = 300, P5PMETHOD = 'B' "
                 "where P5COMP = ? and P5NUMBER = '    2'",
                 {comp});
            exec("update QVPMASTER set P5PPT = '  2', P5NAME = 'Dube', P5FULLNAME = 'Dube', P5HERENOW = 'Y', P5NET = 10, P5PMETHOD = 'C' "
                 "where P5COMP = ? and P5NUMBER = '    3'",
                 {comp});
            exec("update QVPMASTER set P5NAME = 'Away', P5FULLNAME = 'Away', P5HERENOW = 'Y', P5NET = 10, P5PMETHOD = 'C' "
                 "where P5COMP = ? and P5NUMBER = '  123'",
                 {comp});
            // The pay point is changed in the master as well as in the pay-master row above, so
            // that the two agree for this employee.
            exec("update QVMASTER set M1PPT = '  2' where M1COMP = ? and M1NUMBER = '    3'", {comp});
            // Set in the master only. The run itself has to bring the flag over to P5ABSENT, which
            // the test reads back afterwards.
            exec("update QVMASTER set M1ABSENT = 'Y' where M1COMP = ? and M1NUMBER = '  123'", {comp});
            exec("update QVMASTER set M1ENDYR = 2023 where M1COMP = ? and M1NUMBER = '00045'", {comp});
        }
        exec("update QVMASTER set M1GRADE = 'G1', M1NETSAL = 1234.5, M1CASHALLOW = 100, M1GROSS = 1334.5, M1DEDNS = 50, M1ODEDNS = 10, "
             "M1PAYE = 120.25, M1NET = 1154.25, M1COST = 'CC1' where M1COMP = 'ABC' and M1NUMBER = '    1'");
        exec("update QVMASTER set M1COST = null, M1RATE = 0 where M1COMP = 'ABC' and M1NUMBER in ('    2', '    3')");
        // The figures differ from one another, so a deduction printed under the wrong heading
        // changes the file.
        exec("update QVMONEY set M2NECE = 3, M2NSSAE = 40, M2UNION = 5, M2MEDAIDTOT = 12.5, M2PENSIONE = 30, M2ROUNDBF = 0.5, "
             "M2LVEDUE = 12.5 where M2COMP = 'ABC' and M2NUMBER = '    1'");
        exec("update QVMONEY set M2LVEDUE = 3 where M2COMP = 'ABC' and M2NUMBER = '    2'");
        commit();
    }
    qv::CurrentPayOptions opts(int report)
    {
        qv::CurrentPayOptions o;
        o.report = report;
        o.folder = out.path();
        o.program = "Quorin";
        o.version = "Version 9";
        o.period = "Period 3";
        o.runOn = "01/03/2024 10:00";
        return o;
    }
    QByteArray write(const qv::CurrentPayOptions& o)
    {
        qv::CurrentPayRun run;
        EXPECT_TRUE(qv::runCurrentPay(o, run));
        commit();
        // Only the start of the name is compared, company and report word; what follows the word
        // is left open.
        EXPECT_TRUE(QFileInfo(run.path).fileName().startsWith("ABC " + qv::currentPayWord(o.report) + " ")) << run.path.toStdString();
        QFile f(run.path);
        // A file that cannot be opened gives empty bytes, so the comparison in the test fails
        // instead of reading from a closed file.
        const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return b;
    }
    static QByteArray head(const char* title, int width = 7)
    {
        // The title is the seventh cell, which is why no sheet here is narrower than 7; wider
        // sheets are padded on the right.
        return line({"Quorin", "Version 9", "ABC Abc Ltd", "Period 3", "Run on", "01/03/2024 10:00", title}, width);
    }
};

TEST_F(CurrentPayTest, TheFiveFilesByteForByte)
{
    // The Amount column is empty for everyone, although employee 1 has a net pay of 1500.75 on
    // file. Lines go by pay point and then number, and the absent employee is left out.
    const QByteArray input = head("Excel Input File") + line({"Ppt", "Number", "Amount", "Name", "First Name", "", ""})
                             + line({"  1", "    1", "", "Moyo", "Tendai", "", ""}) + line({"  1", "    2", "", "Banda", "", "", ""})
                             + line({"  2", "    3", "", "Dube", "", "", ""});
    EXPECT_EQ(write(opts(1)), input);
    // The absent flag was copied to the pay-master row first; asked, the input sheet keeps him.
    EXPECT_EQ(text("select P5ABSENT from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '  123'"), "Y");
    // The employee of the same number in XYZ is absent in his master too, yet his pay-master flag
    // stays "N", because the run copies the flag for its own company only.
    EXPECT_EQ(text("select P5ABSENT from QVPMASTER where P5COMP = 'XYZ' and P5NUMBER = '  123'"), "N");
    auto withAbsent = opts(1);
    withAbsent.includeAbsent = true;
    EXPECT_TRUE(write(withAbsent).contains(line({"  1", "  123", "", "Away", "", "", ""})));

    auto onePpt = opts(2);
    onePpt.ppt = "  1";
    // Amounts on this sheet have a thousands comma and two decimals, 1234.5 becoming "1,234.50".
    // The pay point filter drops employee 3, and employee 2 is not listed either, though he is in
    // pay point 1.
    EXPECT_EQ(write(onePpt), head("Current Earnings", 14)
                                 + line({"Ppt", "Number", "Name", "Grade", "Salary", "Daily Rate", "Allowances", "Gross", "StdDedns", "SunDedns",
                                         "PAYE", "Net Pay", "CostCntr", "Description"})
                                 + line({"  1", "    1", "Tendai Moyo", "G1", "1,234.50", "40.00", "100.00", "1,334.50", "50.00", "10.00", "120.25",
                                         "1,154.25", "CC1", "Shop"}));

    // Gross is printed as the bare number, "1334.5" or "0", while the columns after it have two
    // decimals. Employees without a cost centre get empty cells for its code and description.
    EXPECT_EQ(write(opts(3)), head("Standard Deductions", 14)
                                  + line({"Ppt", "Number", "Name", "", "Gross", "Paye", "NEC", "NSSA", "Union", "Med Aid", "Pension", "Round",
                                          "CostCntr", "Description"})
                                  + line({"  1", "    1", "", "Tendai Moyo", "1334.5", "120.25", "3.00", "40.00", "5.00", "12.50", "30.00", "0.50",
                                          "CC1", "Shop"})
                                  + line({"  1", "    2", "", "Banda", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "", ""})
                                  + line({"  2", "    3", "", "Dube", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "", ""}));

    auto cash = opts(4);
    // Keeps the employees whose P5PMETHOD is "C", which drops employee 2. Without the filter he is
    // listed with 300.00, as the next check shows.
    cash.payMethod = "C";
    EXPECT_EQ(write(cash), head("Net Pay") + line({"Ppt", "Number", "Amount", "Name", "First Name"})
                               + line({"  1", "    1", "1500.75", "Moyo", "Tendai"}) + line({"  2", "    3", "10.00", "Dube", ""}));
    EXPECT_TRUE(write(opts(4)).contains(line({"  1", "    2", "300.00", "Banda", ""})));

    // The Name column has the full name here, "Tendai Moyo", with the first name repeated beside
    // it, unlike the net pay sheet, which has the surname. The sixth cell is a fixed "-" on each
    // employee's line, and the seventh is padding.
    EXPECT_EQ(write(opts(5)), head("Leave Due") + line({"Ppt", "Number", "Leave Due", "Name", "First Name", ""})
                                  + line({"  1", "    1", "12.50", "Tendai Moyo", "Tendai", "-"}) + line({"  1", "    2", "3.00", "Banda", "", "-"})
                                  + line({"  2", "    3", "0.00", "Dube", "", "-"}));
}

} // namespace
