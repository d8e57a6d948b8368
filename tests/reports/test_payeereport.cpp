// Report 57 ("Current Payee Report") through the Common Reports run over a company beside a
// second company with the same employee numbers: the payees of the period in the order of the
// payee index, each with the employee paid through him, never a cash or cheque employee, one paid
// by another method than the chosen one or one without a net pay; the total is the sum of the lines.
#include "reports/commonrun.h"
#include "reports/payeereport.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The fixture builds two companies from the same five employees, with net pay multiplied by k, and
// runs report 57 once to a spreadsheet and once to a PDF. Each employee shows a different way of
// being paid, so the lines listed and the lines left out both follow from the table in addCompany.
class PayeeReport : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        ctx().p7flag99 = QStringLiteral("Y");
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Farm')"), {comp});
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '999', 'Totals')"), {comp});
        struct Emp {
            // Numbers are five characters wide and right-justified. The masterman entry is empty
            // for an employee with his own account, 99999 for a payee who is not an employee, or
            // the number of the employee who receives the money.
            const char *number, *name, *first, *pmethod, *acnt, *masterman, *payeename, *payeefirst, *payeeid, *masteracnt, *cell;
            double net;
        };
        // 1 his own account; 2 cash; 3 paid to a non-employee; 4 no net pay; 5 paid through 1.
        const Emp emps[] = {{"    1", "Chari", "Tendai", "B", "11 22", "", "", "", "", "", "0771111111", 100},
                            {"    2", "Dube", "Rudo", "C", "", "", "", "", "", "", "", 50},
                            {"    3", "Moyo", "Farai", "B", "33", "99999", "Banda", "Grace", "63-9", "", "0773333333", 200.5},
                            {"    4", "Ncube", "Chipo", "B", "44", "", "", "", "", "", "", 0},
                            {"    5", "Sibanda", "Kuda", "B", "55", "    1", "Chari", "Tendai", "", "11 22", "0775555555", 75.25}};
        // Each employee is written to four tables. The net pay goes to both the master and the
        // month-to-date row, and the cell number to the personal row, so the copies must be kept
        // equal when a figure changes.
        for (const Emp& e : emps) {
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1net, "
                                "m1pmethod, m1acnt, m1masterman, m1payeename, m1payeefirst, m1payeeid, m1masteracnt) "
                                "values (?, ?, '001', ?, ?, 'Y', 'N', 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(e.name), QString::fromLatin1(e.first), e.net * k, QString::fromLatin1(e.pmethod),
                  QString::fromLatin1(e.acnt), QString::fromLatin1(e.masterman), QString::fromLatin1(e.payeename), QString::fromLatin1(e.payeefirst),
                  QString::fromLatin1(e.payeeid), QString::fromLatin1(e.masteracnt)});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5pmethod, p5fmedaid, p5current, "
                                "p5endyr, p5enddm, p5absent) values (?, '001', ?, ?, ?, ?, 'Q', 'Y', 0, 0, 'N')"),
                 {comp, number, QString::fromLatin1(e.name), QString::fromLatin1(e.first), QString::fromLatin1(e.pmethod)});
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values (?, ?, ?)"), {comp, number, QString::fromLatin1(e.cell)});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net) values (?, ?, ?)"), {comp, number, e.net * k});
        }
        // Gives three periods with pay days 21/01, 22/02 and 23/03/2025; the month is padded to
        // two digits.
        for (int period = 1; period <= 3; ++period)
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
    }
};

TEST_F(PayeeReport, PayeesInIndexOrderWithTheirEmployees)
{
    const QString file = runCurrent(57, QStringLiteral("E"), QStringLiteral("Payees"));
    ASSERT_FALSE(file.isEmpty()) << dialogs->texts().join('|').toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return at the end of each row, which is why
    // the expected texts end in \r. Row 0 is the run's heading and is not compared.
    const QList<QByteArray> rows = f.readAll().split('\n');
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows[1].toStdString(), "\"Payee Name\",\"Payee First Name\",\"Number\",\"Employee Name\",\"Account\",\"Payee ID\",\"Own Account\","
                                     "\"Cell\",\"Net Pay\"\r");
    // Grace Banda comes first although she is paid for employee 3, because the order follows the
    // payee's name and not the employee number. "No" marks a payee who is not an employee.
    EXPECT_EQ(rows[2].toStdString(), "\"Grace Banda\",\"Grace\",\"3\",\"Farai Moyo\",\"33\",\"63-9\",\"No\",\"0773333333\",\"200.50\"\r");
    EXPECT_EQ(rows[3].toStdString(), "\"Tendai Chari\",\"\",\"1\",\"Tendai Chari\",\"1122\",\"\",\"Yes\",\"0771111111\",\"100.00\"\r");
    // Employee 5 is paid through employee 1, so the line carries the account and cell number of
    // employee 1 instead of his own 55 and 0775555555. The account "11 22" is printed without its
    // blank.
    EXPECT_EQ(rows[4].toStdString(), "\"Tendai Chari\",\"Tendai\",\"5\",\"Kuda Sibanda\",\"1122\",\"\",\"Other\",\"0771111111\",\"75.25\"\r");
    // Three lines are counted, and their sum is 200.50 + 100.00 + 75.25 = 375.75.
    EXPECT_EQ(rows[5].toStdString(), "\"Company Totals\",\"3\",\"Payees Printed\",\"\",\"\",\"\",\"\",\"\",\"375.75\"\r");

    // One payment method: the cash employee is never a payee; the other company's rows stay.
    const int other = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'XYZ'")).toInt();
    const QString pdf = runCurrent(57, QStringLiteral("F"), QStringLiteral("Payees"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Payees Printed 3 Company Totals 375.75"))) << text.toStdString();
    // Dube is the cash employee and Ncube the one with a net pay of 0; neither may appear as a
    // payee.
    EXPECT_FALSE(text.contains(QLatin1String("Dube"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Ncube"))) << text.toStdString();
    // The run rebuilds its work rows in qvalpha for ABC. The count for XYZ must be the same as
    // before the second run, so clearing the table is limited to the run's company.
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'XYZ'")).toInt(), other);
}

} // namespace
