// The pay run of one employee, as the monetary details screen starts it, on a company made by the
// take-on run and paid with the program's own pay steps: "Calculate Net Pay" on the screen gives
// each employee exactly the net pay the full run stores, and an employee who is no longer paid
// keeps nothing of an earlier run, as the full run leaves him.
#include "common/formatting.h"
#include "payroll/paygen/oneemployeepay.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

class OneEmployeePay : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode;

    // The company "ABC" of tax year 2025 in currency mode `mode`: salaries in the local currency, in
    // US$ and in both, allowances, overtime, deductions and a loan repayment, and an absent employee.
    void makeCompany(const QString& currencyMode)
    {
        mode = currencyMode;
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {mode});
        if (mode == QLatin1String("E")) {
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        }
        employee(QStringLiteral("00001"), 30000, 0);
        employee(QStringLiteral("00002"), 0, 800);
        employee(QStringLiteral("00003"), 10000, 300);
        employee(QStringLiteral("00004"), 20000, 0);
        addEarning(QStringLiteral("00004"), 1, 14, inPayCurrency(2500), 0, QStringLiteral("N"));
        employee(QStringLiteral("00005"), 12000, 0);
        addEarning(QStringLiteral("00005"), 1, 2, inPayCurrency(1500), 10, QStringLiteral("N"));
        employee(QStringLiteral("00006"), 25000, 0);
        addEarning(QStringLiteral("00006"), 1, 14, inPayCurrency(1000), 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("00006"), 1, 4, inPayCurrency(1200), QStringLiteral("N"));
        addDeduction(QStringLiteral("00006"), 2, 21, inPayCurrency(150), QStringLiteral("N"));
        employee(QStringLiteral("00007"), 9000, 0);
        exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '00007'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }

    // A current employee paid in cash; a company paying wholly in US$ pays the whole salary in US$
    // (the local part at the cross rate), one paying in the local currency only the local salary.
    void employee(const QString& number, double zwg, double usd)
    {
        createEmployee(number, ppt);
        if (mode == QLatin1String("A")) {
            zwg = usd + inPayCurrency(zwg);
            usd = 0;
        } else if (mode == QLatin1String("N")) {
            zwg += usd * 25;
            usd = 0;
        }
        setSalary(number, zwg, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }
    double inPayCurrency(double amt) const { return mode == QLatin1String("A") ? std::round(amt / 25 * 100) / 100 : amt; }

    struct Net {
        double net = 0, usdnet = 0, paye = 0;
    };
    // The month-to-date figures of every employee the run paid.
    static std::map<QString, Net> storedNets()
    {
        std::map<QString, Net> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3net, coalesce(m3nstnet, 0), m3paye from qvmtd where m3comp = 'ABC'"));
        while (q.next())
            out[q.value(0).toString().trimmed()] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
        return out;
    }

    static int rowsOf(const QString& number, const char* table, const char* prefix)
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                      {number})
            .toInt();
    }
    // What a run leaves of an employee: his period rows, the current marks of his earnings,
    // deductions, loans and money record, and the current marks of his master and pay-master rows.
    static QStringList leftOf(const QString& number)
    {
        QStringList out;
        for (const auto& t : {std::pair{"QVPAYALLOW", "P3"}, {"QVPAYDEDN", "P4"}, {"QVPAYLINE", "P7"}, {"QVTMASTER", "T6"}, {"QVMTD", "M3"}})
            out << QStringLiteral("%1 rows %2").arg(QLatin1String(t.first)).arg(rowsOf(number, t.first, t.second));
        for (const auto& t : {std::pair{"QVEARN", "E2"}, {"QVLESS", "L1"}, {"QVLOAN", "L6"}, {"QVMONEY", "M2"}}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select coalesce(%2curr, '') from %1 where %2comp = 'ABC' and %2number = ? order by 1")
                                                 .arg(QLatin1String(t.first), QLatin1String(t.second)),
                                             {number});
            QStringList marks;
            while (q.next())
                marks << q.value(0).toString().trimmed();
            out << QLatin1String(t.first) + QStringLiteral(" marks ") + marks.join(QLatin1Char(','));
        }
        out << QStringLiteral("m1current ") + text("QVMASTER", "M1", number, "m1current");
        out << QStringLiteral("p5current ") + text("QVPMASTER", "P5", number, "p5current");
        return out;
    }
    static std::string joined(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }
};

// The screen as the operator uses it: the employee's number typed into the number box, "Calculate
// Net Pay" clicked. His month-to-date row is removed first, so what is compared is what the
// screen's run wrote.
TEST_P(OneEmployeePay, CalculateNetPayOnTheMonetaryScreenGivesTheNetTheFullRunStores)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const std::map<QString, Net> full = storedNets();
    ASSERT_EQ(full.size(), 6u) << "everyone but the absent employee is paid";
    ctx().calledfrom = QStringLiteral("N");
    ctx().m1number.clear();
    Tqvwage screen;
    screen.show();
    QApplication::processEvents();
    QLineEdit* empno = screen.findChild<QLineEdit*>(QStringLiteral("edtempno"));
    QLineEdit* shown = screen.findChild<QLineEdit*>(QStringLiteral("edtnetpay"));
    QPushButton* paye = screen.findChild<QPushButton*>(QStringLiteral("btnpaye"));
    ASSERT_TRUE(empno && shown && paye);
    for (const auto& [number, net] : full) {
        SCOPED_TRACE(GetParam() + std::string(" employee ") + number.toStdString());
        exec(QStringLiteral("delete from qvmtd where m3comp = 'ABC' and m3number = ?"), {number});
        dm().ibquorin.commit();
        dialogs->clear();
        empno->setText(number);
        screen.leaveBox(empno);
        ASSERT_EQ(empno->text().trimmed(), number) << dialogs->texts().join('\n').toStdString();
        paye->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        const std::map<QString, Net> now = storedNets();
        ASSERT_EQ(now.count(number), 1u);
        EXPECT_EQ(cents(now.at(number).net), cents(net.net)) << "screen " << now.at(number).net << ", full run " << net.net;
        EXPECT_EQ(cents(now.at(number).usdnet), cents(net.usdnet));
        EXPECT_EQ(cents(now.at(number).paye), cents(net.paye));
        EXPECT_FALSE(shown->isHidden());
        EXPECT_EQ(shown->text().trimmed(), formatFloat(net.net, QStringLiteral("##,###,###,##0.00")).trimmed());
        EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    }
    screen.close();
}

// An employee paid by the full run and then no longer paid (absent, or gone before this period):
// a one-employee run of him clears his payslip lines, QVTMASTER and QVMTD rows and his current
// marks, and his master and pay-master rows agree that he is not current; a full run then leaves
// him exactly so.
TEST_P(OneEmployeePay, AnEmployeeNoLongerPaidKeepsNothingOfTheEarlierRun)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(HasFatalFailure());
    const QString who = QStringLiteral("00006");   // an allowance, a deduction and a loan repayment beside his salary
    const QString lastend = ctx().p7lastendday;
    struct Way {
        const char* name;
        QString stop, resume;
    } ways[] = {{"absent", QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '00006'"),
                 QStringLiteral("update qvmaster set m1absent = 'N' where m1comp = 'ABC' and m1number = '00006'")},
                {"gone before the period", QStringLiteral("update qvdates set d3end = '%1' where d3comp = 'ABC' and d3number = '00006'").arg(lastend),
                 QStringLiteral("update qvdates set d3end = null where d3comp = 'ABC' and d3number = '00006'")}};
    for (const Way& way : ways) {
        SCOPED_TRACE(GetParam() + std::string(" ") + way.name);
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        const QStringList paid = leftOf(who);
        ASSERT_GT(rowsOf(who, "QVMTD", "M3"), 0) << joined(paid);
        ASSERT_GT(rowsOf(who, "QVPAYLINE", "P7") + rowsOf(who, "QVPAYALLOW", "P3") + rowsOf(who, "QVPAYDEDN", "P4"), 0) << joined(paid);
        ASSERT_TRUE(paid.contains(QStringLiteral("QVMONEY marks Y")) && paid.contains(QStringLiteral("QVEARN marks Y"))) << joined(paid);

        exec(way.stop);
        dm().ibquorin.commit();
        dialogs->clear();
        ASSERT_EQ(runOneEmployeePay(who, OneEmployeeRun::NetPay), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        const QStringList one = leftOf(who);
        for (const char* table : {"QVPAYALLOW", "QVPAYDEDN", "QVPAYLINE", "QVTMASTER", "QVMTD"})
            EXPECT_TRUE(one.contains(QLatin1String(table) + QStringLiteral(" rows 0"))) << table << ": " << joined(one);
        for (const QString& line : one) {
            if (line.contains(QStringLiteral(" marks "))) {
                EXPECT_FALSE(line.section(QLatin1Char(' '), 2).split(QLatin1Char(',')).contains(QStringLiteral("Y"))) << joined(one);
            }
        }
        EXPECT_TRUE(one.contains(QStringLiteral("m1current N"))) << joined(one);
        EXPECT_TRUE(one.contains(QStringLiteral("p5current N"))) << joined(one);

        // The full run leaves him as the one-employee run did.
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        EXPECT_EQ(leftOf(who), one);

        exec(way.resume);
        dm().ibquorin.commit();
    }
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, OneEmployeePay, ::testing::Values("N", "A", "E"));

} // namespace
