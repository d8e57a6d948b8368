// The leave allowance import over the history the pay run stored: a company made by the take-on
// run, one employee through his own routine paid in two periods, each paid by pay generation and
// closed by the pay update, a second employee taken on in the second period only, and a third
// period generated. A period the pay update closed keeps its stored allowance: a file for it is
// refused whole. The open period takes the allowance in the money record, which its pay carries
// into the history; the other company's rows stay as they are.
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

// A closed period keeps the leave allowance the pay update stored: a file for the first or the
// last closed period is refused whole, each line naming its period, and no history row, money
// record or pay mark changes. The generated period, still open, takes the allowance in each
// employee's money record, in cents (a half cent down); its pay is then to be generated again,
// and the pay update stores the allowance with the period.
TEST_F(QinLeaveAllowImport, AClosedPeriodKeepsItsAllowanceAndTheOpenPeriodTakesIt)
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
    const auto moneyAllowances = [] {
        dm().ibquorin.commit();
        return QStringLiteral("%1|%2").arg(num(QStringLiteral("select m2lveallow from qvmoney where m2comp = 'ABC' and m2number = '    1'")))
            .arg(num(QStringLiteral("select m2lveallow from qvmoney where m2comp = 'ABC' and m2number = '    2'")));
    };
    const QString moneyBefore = moneyAllowances();
    const QStringList expected = history();
    const QString closedLine = QStringLiteral(" is closed: its leave allowance stays as the pay update stored it; only the open period (%1 of %2) takes one")
                                   .arg(openPeriod)
                                   .arg(historyYear);
    const auto closedText = [&](int line, const QString& number, int period) {
        return QStringLiteral("Line %1, employee %2: period %3 of %4").arg(line).arg(number).arg(period).arg(historyYear) + closedLine;
    };

    auto r = leaveAllowance(file, first);
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({closedText(3, QStringLiteral("1"), first)}));
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(moneyAllowances(), moneyBefore);

    r = leaveAllowance(file, last);
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({closedText(3, QStringLiteral("1"), last), closedText(4, QStringLiteral("2"), last)}));
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(moneyAllowances(), moneyBefore);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"))
        << "a refused file leaves the generated pay as it was";

    r = leaveAllowance(file, openPeriod);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join('\n').toStdString();
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(moneyAllowances(), QStringLiteral("250.5|100"));
    EXPECT_EQ(history(QStringLiteral("XYZ")), other);

    // Generated again and closed: the period's history holds the allowance imported.
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [number, amount] : {std::pair{n1, 250.5}, std::pair{n2, 100.0}})
        EXPECT_EQ(cents(num(QStringLiteral("select t1lveallow from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                            {number, historyYear, openPeriod})),
                  cents(amount))
            << number.toStdString();
}

} // namespace
