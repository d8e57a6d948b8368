// The leave allowance import over the history the pay run stored: a company made by the take-on
// run, one employee through his own routine paid in two periods, each paid by pay generation and
// closed by the pay update, a second employee taken on in the second period only, and a third
// period generated. The allowance goes to the employee's history row of the period the operator
// chose, in cents (a half cent down), and nowhere else: every other column of that row and every
// other row as the pay update left them; an employee not paid in that period, or a period with no
// history yet, gets nothing and is named as skipped; the other company's rows stay as they are.
#include "input/importrun.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class QinLeaveAllowImport : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt);
        setSalary(QStringLiteral("    1"), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2, {}, [this](int closed) {
            if (closed != 1)
                return;
            createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
            setSalary(QStringLiteral("    2"), 12000, 0, QStringLiteral("m1pmethod = 'C'"));
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // no run makes another company's history beside this one; it is copied as company "XYZ"'s
        // with ten times the leave allowance.
        copyToSecondCompany("QVTRAN", {QStringLiteral("T1LVEALLOW")}, 10);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Every history row of the company as "number|year|period|column=value|..." with the leave
    // allowance first, money to the cent.
    static QStringList history(const QString& comp = QStringLiteral("ABC"))
    {
        dm().ibquorin.commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from QVTRAN where T1COMP = ? order by T1NUMBER, T1YEAR, T1PERIOD"), {comp});
        QStringList out;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList cells{r.value(QStringLiteral("T1NUMBER")).toString(), r.value(QStringLiteral("T1YEAR")).toString(),
                              r.value(QStringLiteral("T1PERIOD")).toString(),
                              QString::number(r.value(QStringLiteral("T1LVEALLOW")).toDouble(), 'f', 2)};
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i).compare(QLatin1String("T1LVEALLOW"), Qt::CaseInsensitive) != 0)
                    cells << r.fieldName(i) + QLatin1Char('=') + r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // `rows` with the leave allowance of employee `number`'s row of `period` set to `amount`.
    QStringList withAllowance(QStringList rows, const QString& number, int period, const QString& amount) const
    {
        int found = 0;
        for (QString& r : rows) {
            QStringList cells = r.split(QLatin1Char('|'));
            // The number as stored, padded past its five characters.
            if (cells[0].left(5) != number || cells[1] != QString::number(historyYear) || cells[2] != QString::number(period))
                continue;
            cells[3] = amount;
            r = cells.join(QLatin1Char('|'));
            ++found;
        }
        EXPECT_EQ(found, 1) << number.toStdString() << " " << period;
        return rows;
    }
    import::ImportResult leaveAllowance(const QByteArray& bytes, int period)
    {
        const QString path = folder.filePath(QStringLiteral("leave.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        import::ImportOptions o;
        o.entry = QStringLiteral("Leave Allow");
        o.headerLines = import::mapType(o.entry).header;
        o.pptIncluded = false;   // number, amount, one more
        o.year = historyYear;
        o.period = period;
        dialogs->clear();
        const auto r = import::runImport(o, path);
        if (dm().ibquorin.inTransaction())
            dm().ibquorin.commit();
        return r;
    }
};

// The first closed period: the first employee's allowance written to his row of it in cents, the
// second employee, who was not paid then, skipped; the second closed period: both written; the
// generated period, which has no history yet: both skipped, nothing written.
TEST_F(QinLeaveAllowImport, AllowanceGoesToThePaidRowOfThePeriodChosenAndNowhereElse)
{
    ASSERT_FALSE(HasFatalFailure());
    const int first = closedPeriods.front(), last = closedPeriods.back();
    const QString n1 = QStringLiteral("    1"), n2 = QStringLiteral("    2");
    // The run's history: the first employee in both closed periods, the second in the last only.
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ?"), {n1}), 2);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1period = ?"), {n2, last}), 1);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ?"), {n2}), 1);
    const QStringList other = history(QStringLiteral("XYZ"));
    const QByteArray file = "h1\nh2\n1,250.505,x\n2,100,x\n";
    const int headers = import::mapType(QStringLiteral("Leave Allow")).header;
    ASSERT_EQ(headers, 2);

    QStringList expected = history();
    auto r = leaveAllowance(file, first);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.skipped, QStringList({QStringLiteral("Line 4, employee 2: no pay in period %1").arg(first)}));
    expected = withAllowance(expected, n1, first, QStringLiteral("250.50"));
    EXPECT_EQ(history(), expected);

    r = leaveAllowance(file, last);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join('\n').toStdString();
    expected = withAllowance(expected, n1, last, QStringLiteral("250.50"));
    expected = withAllowance(expected, n2, last, QStringLiteral("100.00"));
    EXPECT_EQ(history(), expected);

    r = leaveAllowance(file, openPeriod);
    EXPECT_EQ(r.skipped, QStringList({QStringLiteral("Line 3, employee 1: no pay in period %1").arg(openPeriod),
                                      QStringLiteral("Line 4, employee 2: no pay in period %1").arg(openPeriod)}));
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(history(QStringLiteral("XYZ")), other);
}

} // namespace
