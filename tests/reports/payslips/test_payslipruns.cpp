// The payslip of an employee whose pay is worked again alone: the pay run's payment and payslip
// steps write his payslip rows, the payslip run prints them; an allowance removed before the
// second working is gone from the payslip, and his neighbour and the other company keep theirs.
#include "payroll/paysliptest.h"

#include "payroll/records/payslipallow.h"
#include "payroll/records/payslipfields.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test takes a pay line from the pay registers to printed text. SetUp stores the company,
// period and employee rows that the payslip run reads, workAgain turns the employee held in memory
// into stored payslip rows, and printed runs the payslips to a PDF and returns its text. The
// in-memory employee and the database carry over between calls, so a second workAgain followed by
// printed shows what the first working left behind.
class PayslipRuns : public paytest::PayslipTest {
protected:
    qvtest::TempRoot root;

    void SetUp() override
    {
        PayslipTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.printmode = QStringLiteral("F");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.pdffolder);
        exec(QStringLiteral("insert into qvparam (p7comp) values ('ABC')"));
        exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
        // The pay point is the padded text "  1", written the same way in the totals and QVPMASTER
        // rows below so that they agree.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        addTotals(2024, 6, QStringLiteral("N"), QStringLiteral("  1"));
        addTotals(2024, 6, QStringLiteral("N"));
        // No pay point in the condition, so every totals row of ABC gets the gross and the flag.
        exec(QStringLiteral("update qvcotots set c7gross = 100, c7anyrtgs = 'Y' where c7comp = 'ABC'"));
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            for (const QString& number : {QStringLiteral("00001"), QStringLiteral("00002")}) {
                // XYZ gets only the QVPMASTER and QVMTD rows, under the same employee numbers as
                // ABC.
                if (comp == QLatin1String("ABC")) addEmployee(number, comp);
                insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", comp}, {"P5PPT", QStringLiteral("  1")}, {"P5NUMBER", number}, {"P5ENDYR", 0},
                                                        {"P5ENDDM", 0}, {"P5ABSENT", QStringLiteral("N")}, {"P5CURRENT", QStringLiteral("Y")},
                                                        {"P5HERENOW", QStringLiteral("Y")}, {"P5ANYRTGS", QStringLiteral("Y")}});
                insertRow(QStringLiteral("QVMTD"), {{"M3COMP", comp}, {"M3NUMBER", number}, {"M3SALARY", 1000}, {"M3NET", 1000}});
            }
        // The neighbour's and the other company's allowances of the same code stay.
        insertRow(QStringLiteral("QVPAYALLOW"), {{"P3COMP", QStringLiteral("ABC")}, {"P3NUMBER", QStringLiteral("00002")}, {"P3ALL1", 12},
                                                 {"P3DESC1", QStringLiteral("Neighbour Allow")}, {"P3AMT1", 61.25}});
        // Same number and code as the employee worked again, so only the company tells this row
        // from his; a read that ignored the company would bring in 88.75.
        insertRow(QStringLiteral("QVPAYALLOW"), {{"P3COMP", QStringLiteral("XYZ")}, {"P3NUMBER", QStringLiteral("00001")}, {"P3ALL1", 12},
                                                 {"P3DESC1", QStringLiteral("Foreign Allow")}, {"P3AMT1", 88.75}});
        paygen().fullrun = false;
        linesregs().payslipkind = QStringLiteral("B");
        c.p7flag68 = QStringLiteral("B");
    }

    // The pay run's payment and payslip steps for employee 00001 alone.
    void workAgain()
    {
        makepayment();
        writepayallow();
    }

    // No employee is picked, so the neighbour's payslip is in the returned lines too. A failed run
    // is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
    QStringList printed()
    {
        resetPayslipRequest();
        loadStoredPayslipOptions();
        // Set after the stored options are loaded, so that loading cannot replace it; "A" adds no
        // early-paid condition to the selection.
        payslipreq().earlychoice = QStringLiteral("A");
        EXPECT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        QStringList lines;
        const QString pdf = payslipreq().pdffile;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }
};

TEST_F(PayslipRuns, AnAllowanceRemovedBeforeTheEmployeeIsWorkedAgainIsGoneFromHisPayslip)
{
    // Slot, allowance code, amount: slot 1 holds code 11 at 40, which prints as "11 Allowance 11
    // 40.00".
    earnLine(1, 11, 40);
    earnLine(2, 12, 75.5);
    workAgain();
    QString all = printed().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("12 Allowance 12 75.50"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("11 Allowance 11 40.00")));

    // Allowance 12 removed: the employee's lines are worked again from the first.
    payemp().earnlines[2] = PayEmployee::EarnLine{};
    // The description is held apart from the earning line, so both are emptied for slot 2, while
    // slot 1 stays as it was.
    payemp().printdesc[2].clear();
    workAgain();
    all = printed().join(QLatin1Char('\n'));
    // Looks for the name, not the code 12, because the neighbour's line under that code must still
    // print.
    EXPECT_FALSE(all.contains(QStringLiteral("Allowance 12"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("75.50")));
    EXPECT_TRUE(all.contains(QStringLiteral("11 Allowance 11 40.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("12 Neighbour Allow 61.25")));
    EXPECT_FALSE(all.contains(QStringLiteral("Foreign")));
    EXPECT_FALSE(all.contains(QStringLiteral("88.75")));
}

} // namespace
