// The seldom-used listings of the current period (rounding, short time, basic salary and negative
// pay) over what the pay run stored: a company made by the take-on run, employees through their
// own routine paid in cash, two periods paid by pay generation and closed by the pay update and a
// third started. In the second period two of them have a deduction above their pay, which the
// run carries as negative pay; as the third starts the deductions are taken off again, one
// employee's salary is raised and short time entered for him, another is marked away and a new
// employee joins (and one with short time but no salary). Each listing marks whom the stored figures say, prints each marked employee's
// stored figures, and never writes the master file; the salary listing's last salary is the one
// the pay update stored for the last updated period.
#include "reports/period/seldomlistings.h"

#include "common/currency.h"
#include "reports/amounttexts.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <tuple>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A layout's lines as its pages show them.
QStringList prlRendered(rep::Layout& lay)
{
    const rep::Document doc = rep::render(lay, true);
    QStringList all;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        all << rep::pageLines(doc, p);
    return all;
}

class PrlSeldom : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G1'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G2'"));
        createEmployee(QStringLiteral("    3"), ppt, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    3"), 16000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G3'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        historyYear = ctx().c2taxyear;
        for (int closed = 1; closed <= 2; ++closed) {
            closedPeriods.push_back(ctx().c2period);
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            startNextPeriod();
            if (HasFatalFailure())
                return;
            if (closed == 1) {
                // Deductions above the pay of the second period, as the deductions screen keeps them.
                addDeduction(QStringLiteral("    2"), 1, 6, 15000, QStringLiteral("N"));
                addDeduction(QStringLiteral("    3"), 1, 6, 20000, QStringLiteral("N"));
            }
        }
        openPeriod = ctx().c2period;
        // As the third period starts: the deductions are deleted on their screen, Tendai's salary
        // is raised to 22,000.00 and 2 days of short time entered for him, Farai is marked away
        // on the employee screen and Chipo joins.
        exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1dedn = 6"));
        setSalary(QStringLiteral("    1"), 22000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G1', m1stime = 2"));
        exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '    3'"));
        createEmployee(QStringLiteral("    4"), ppt, QStringLiteral("Chipo"), QStringLiteral("F"));
        setSalary(QStringLiteral("    4"), 12000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G4'"));
        // And Nyasha, with short time entered but no salary yet.
        createEmployee(QStringLiteral("    5"), ppt, QStringLiteral("Nyasha"));
        setSalary(QStringLiteral("    5"), 0, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G5', m1stime = 1"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    FrameOptions prlAll() const
    {
        FrameOptions o;
        o.fromppt = ppt;
        o.toppt = QStringLiteral("999");
        return o;
    }
    static QStringList prlTable(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString().trimmed();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList prlMaster() { return prlTable(QStringLiteral("select * from qvmaster order by m1comp, m1number")); }
    // The employees the last run marked in the work rows.
    static QStringList prlMarked()
    {
        return prlTable(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
    }
    // The employees `where` picks out of the company's rows of `table` (fields beginning `prefix`).
    static QStringList prlWhose(const char* table, const char* prefix, const QString& where)
    {
        return prlTable(QStringLiteral("select %2number from %1 where %2comp = 'ABC' and %3 order by %2number")
                            .arg(QLatin1String(table), QLatin1String(prefix), where));
    }
    static QStringList prlLines(rep::Layout& lay) { return prlRendered(lay); }
    static QString prlLine(const QStringList& lead, const std::vector<double>& amounts)
    {
        QStringList words = lead;
        for (double a : amounts)
            words << reporttest::money(a);
        return words.join(QLatin1Char(' ')).simplified();
    }
};

// Rounding: the run rounds each cash-paid employee's net to the whole unit and carries the
// rounding to the next period; the listing marks exactly the employees whose month-to-date
// rounding brought forward or allowance is not 0 and prints those figures, the company totals
// their sums.
TEST_F(PrlSeldom, RoundingListsTheRoundingTheRunStored)
{
    ASSERT_FALSE(HasFatalFailure());
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList rounded = prlWhose("qvmtd", "m3", QStringLiteral("(coalesce(m3roundbf, 0) <> 0 or coalesce(m3roundall, 0) <> 0)"));
    ASSERT_FALSE(rounded.isEmpty());
    const QStringList before = prlMaster();
    FrameCounts n;
    ASSERT_TRUE(roundingRun(prlAll(), n));
    EXPECT_EQ(prlMarked(), rounded);
    auto rows = roundingRows(prlAll());
    const QStringList lines = prlLines(*roundingLayout(QStringLiteral("P"), false, rows.get()));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Current Rounding Amounts"))) << all.toStdString();
    double bf = 0, up = 0;
    for (const QString& number : rounded) {
        const QString key = number.rightJustified(5, QLatin1Char(' '));
        const double b = money("qvmtd", "m3", key, "m3roundbf"), a = money("qvmtd", "m3", key, "m3roundall");
        bf += b;
        up += a;
        EXPECT_TRUE(lines.contains(prlLine({number, QStringLiteral("Moyo")}, {b, a}))) << number.toStdString() << "\n" << all.toStdString();
    }
    EXPECT_TRUE(lines.contains(prlLine({QStringLiteral("Company Totals")}, {bf, up}))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("%1 Employees Printed").arg(rounded.size()))) << all.toStdString();
    EXPECT_EQ(prlMaster(), before) << "the master file is not written";
    // Run twice, the same.
    ASSERT_TRUE(roundingRun(prlAll(), n));
    auto again = roundingRows(prlAll());
    EXPECT_EQ(prlLines(*roundingLayout(QStringLiteral("P"), false, again.get())), lines);
}

// Short time: the employees with short time and a salary are marked (not one without a salary).
// Before the period is generated the amount is worked out from his rate (2 days at 1,000.00 a
// day); once generated the listing prints the amount the run stored, the same. The master file
// is never written.
TEST_F(PrlSeldom, ShortTimeWorkedOutBeforeGenerationIsWhatTheRunStores)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("N"));
    const QStringList before = prlMaster();
    FrameCounts n;
    ASSERT_TRUE(shortTimeRun(n));
    EXPECT_EQ(prlMarked(), QStringList{QStringLiteral("1")}) << "Nyasha has short time but no salary";
    auto rows = shortTimeRows();
    QStringList lines = prlLines(*shortTimeLayout(QStringLiteral("P"), false, rows.get()));
    const double rate = money("qvmaster", "m1", QStringLiteral("    1"), "m1rate");
    EXPECT_EQ(cents(rate), 100000);
    EXPECT_TRUE(lines.contains(prlLine({QStringLiteral("1 Moyo Tendai"), QStringLiteral("2.00")}, {2 * rate}))) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains(QLatin1String("Nyasha")));
    EXPECT_EQ(prlMaster(), before) << "M1STAMT is not written";

    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const double stored = money("qvmtd", "m3", QStringLiteral("    1"), "m3stime");
    EXPECT_EQ(cents(stored), cents(2 * rate)) << "the run's short time is the amount worked out before it";
    const QStringList generated = prlMaster();
    ASSERT_TRUE(shortTimeRun(n));
    EXPECT_EQ(prlMarked(), QStringList{QStringLiteral("1")});
    rows = shortTimeRows();
    lines = prlLines(*shortTimeLayout(QStringLiteral("P"), false, rows.get()));
    EXPECT_TRUE(lines.contains(prlLine({QStringLiteral("1 Moyo Tendai"), QStringLiteral("2.00")}, {stored}))) << lines.join('\n').toStdString();
    EXPECT_EQ(prlMaster(), generated) << "M1STAMT is not written";
}

// Basic salary: the current, present employees with the change against the salary the pay update
// stored for the last updated period: Tendai's raise (2,000.00, 10 per cent), Rudo's none; Chipo,
// who joined this period, has no last salary and no change printed; Farai, away, is not listed.
TEST_F(PrlSeldom, SalaryChangeIsAgainstTheLastUpdatedPeriodsStoredSalary)
{
    ASSERT_FALSE(HasFatalFailure());
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    auto last = [this](const char* number) {
        return num(QStringLiteral("select coalesce(sum(t1salary), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                   {QString::fromLatin1(number), historyYear, closedPeriods.back()});
    };
    ASSERT_EQ(cents(last("    1")), 2000000);
    ASSERT_EQ(cents(last("    2")), 900000);
    auto rows = salaryRows(prlAll());
    std::map<QString, int> at;
    for (int i = 0; i < rows->count(); ++i)
        at[rows->at(i, QStringLiteral("p5number")).toString()] = i;
    EXPECT_EQ(at.count(QStringLiteral("3")), 0u) << "away";
    for (const auto& [number, salary, lastSalary] : {std::tuple{"1", 22000.0, 20000.0}, std::tuple{"2", 9000.0, 9000.0}, std::tuple{"4", 12000.0, 0.0}}) {
        SCOPED_TRACE(number);
        ASSERT_EQ(at.count(QString::fromLatin1(number)), 1u);
        const int i = at[QString::fromLatin1(number)];
        EXPECT_EQ(cents(rows->at(i, QStringLiteral("m1salary")).toDouble()), cents(salary));
        EXPECT_EQ(cents(rows->at(i, QStringLiteral("lastsalary")).toDouble()), cents(lastSalary));
        const QVariant increase = rows->at(i, QStringLiteral("increase")), percent = rows->at(i, QStringLiteral("percent"));
        if (lastSalary > 0) {
            EXPECT_EQ(cents(increase.toDouble()), cents(salary - lastSalary));
            EXPECT_EQ(cents(percent.toDouble()), cents(100 * (salary - lastSalary) / lastSalary));
        } else {
            EXPECT_TRUE(increase.isNull());
            EXPECT_TRUE(percent.isNull());
        }
    }
    const QStringList lines = prlLines(*salaryLayout(1, QStringLiteral("P"), false, rows.get()));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Current Basic Salary"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(" 22,000 20,000 2,000.00 10.00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(" 9,000 9,000 0.00 0.00"))) << all.toStdString();
    bool chipo = false;
    for (const QString& l : lines)
        if (l.contains(QLatin1String("Chipo"))) {
            chipo = true;
            EXPECT_TRUE(l.endsWith(QLatin1String(" 12,000 0"))) << "no change printed without a last salary: " << l.toStdString();
        }
    EXPECT_TRUE(chipo) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
}

// Negative pay: the run carried the second period's negative net of Rudo and Farai to the third
// (their money records' negative pay brought forward); the listing marks Rudo, and Farai, away,
// only with the absent staff included, each printed with his month-to-date figures of the
// period; the master file is never written.
TEST_F(PrlSeldom, NegativePayIsTheNegativeNetTheRunCarried)
{
    ASSERT_FALSE(HasFatalFailure());
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(prlWhose("qvmoney", "m2", QStringLiteral("coalesce(m2negbf, 0) > 0")), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // The second period's history holds the negative net carried: its net is 0, not below.
    for (const char* number : {"    2", "    3"})
        EXPECT_EQ(cents(num(QStringLiteral("select t1net from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                            {QString::fromLatin1(number), historyYear, closedPeriods.back()})),
                  0)
            << number;
    const QStringList before = prlMaster();
    FrameCounts n;
    ASSERT_TRUE(negativePayRun(false, n));
    EXPECT_EQ(prlMarked(), QStringList{QStringLiteral("2")});
    ASSERT_TRUE(negativePayRun(true, n));
    EXPECT_EQ(prlMarked(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    ctx().fromperiod = ctx().toperiod = ctx().c2period;
    a303currentusd();
    auto rows = negativePayRows();
    const QStringList lines = prlLines(*negativePayLayout(true, rows.get()));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Absent Employees Included   ZWG")) || all.contains(QStringLiteral("Absent Employees Included ZWG")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("US$"))) << all.toStdString();
    double bf = 0, neg = 0;
    for (const char* number : {"    2", "    3"}) {
        const QString key = QString::fromLatin1(number);
        const double b = money("qvmtd", "m3", key, "m3negbf"), a = money("qvmtd", "m3", key, "m3negall");
        bf += b;
        neg += a;
        EXPECT_TRUE(lines.contains(prlLine({ppt.trimmed(), key.trimmed(), text("qvmaster", "m1", key, "m1fullname")}, {b, a})))
            << number << "\n" << all.toStdString();
    }
    // Rudo's negative pay brought forward is taken off this period's pay.
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    2"), "m3negbf")), cents(money("qvmoney", "m2", QStringLiteral("    2"), "m2negbf")));
    EXPECT_GT(money("qvmtd", "m3", QStringLiteral("    2"), "m3negbf"), 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Employees Printed"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(prlLine({QStringLiteral("Company Totals")}, {bf, neg}))) << all.toStdString();
    EXPECT_EQ(prlMaster(), before) << "M1FLAG1 is not written";
}

// A company paying both currencies whose current period was paid in US$ alone: "ABC" in both
// currencies, Rudo's deduction above his local pay in the second period carried as negative pay,
// the third period paid in US$ only (Currency Flags saved so before it is generated, and back to
// both currencies after).
class PrlUsdPeriod : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9000, 200, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(2, {}, [this](int closed) {
            if (closed == 1)
                addDeduction(QStringLiteral("    2"), 1, 6, 15000, QStringLiteral("N"));
            if (closed == 2) {
                exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1dedn = 6"));
                setCurrencyMode(QStringLiteral("A"));
            }
        });
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    QString prlPaidIn() const
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, openPeriod})
            .toString()
            .trimmed();
    }
    static QString prlNegativeText()
    {
        FrameCounts n;
        if (!negativePayRun(true, n))
            return QStringLiteral("<not run>");
        Context& c = ctx();
        c.fromperiod = c.toperiod = c.c2period;
        a303currentusd();
        auto rows = negativePayRows();
        return prlRendered(*negativePayLayout(true, rows.get())).join(QLatin1Char('\n'));
    }
};

// Negative pay of the current period paid in US$ alone prints one pair of columns headed US$,
// though the company pays both currencies; generated again in both currencies, the period prints
// the local and the US$ pairs. Rudo, whose negative pay the run carried, is listed both times.
TEST_F(PrlUsdPeriod, NegativePayOfAPeriodPaidInUsdAloneIsInUsd)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));
    ASSERT_EQ(prlPaidIn(), QStringLiteral("A"));
    ASSERT_GT(money("qvmoney", "m2", QStringLiteral("    2"), "m2negbf"), 0);
    QString text = prlNegativeText();
    EXPECT_TRUE(text.contains(QStringLiteral("Absent Employees Included   US$")) || text.contains(QStringLiteral("Absent Employees Included US$")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("US$ Brought"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rudo Moyo"))) << text.toStdString();

    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(prlPaidIn(), QStringLiteral("E"));
    text = prlNegativeText();
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Brought"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rudo Moyo"))) << text.toStdString();
}

// Employees "    9" and "9", two employees whose numbers differ only by blanks: "    9" with a
// salary paid in cash and short time entered, "9" with neither, one period generated.
class PrlBlankSeldom : public qvtest::PayRunCompany<> {
protected:
    const QString justified = QStringLiteral("    9"), bare = QStringLiteral("9");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(justified, ppt, QStringLiteral("Rudo"));
        setSalary(justified, 20000, 0, QStringLiteral("m1pmethod = 'C', m1stime = 1"));
        createEmployee(bare, ppt, QStringLiteral("Farai"));
        setSalary(bare, 0, 0, QStringLiteral("m1pmethod = 'C'"));
        generatePeriod();
    }
    // The stored numbers of the employees the last run marked, each in brackets.
    static QStringList prlMarkedAsStored()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next()) {
            // The column's padding after the number goes; the blanks before it stay.
            QString number = q.value(0).toString();
            while (number.endsWith(QLatin1Char(' ')))
                number.chop(1);
            out << QLatin1Char('[') + number + QLatin1Char(']');
        }
        return out;
    }
};

// The rounding and short-time listings mark each employee by his stored number: "9", who has no
// rounding and no short time, is not marked with "    9".
TEST_F(PrlBlankSeldom, RoundingAndShortTimeMarkEachEmployeeByHisStoredNumber)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(cents(money("qvmtd", "m3", justified, "m3roundall")), 0);
    ASSERT_EQ(cents(num(QStringLiteral("select coalesce(sum(m3roundall), 0) + coalesce(sum(m3roundbf), 0) from qvmtd where m3comp = 'ABC' and m3number = ?"),
                        {bare})),
              0);
    FrameOptions o;
    o.fromppt = ppt;
    o.toppt = QStringLiteral("999");
    FrameCounts n;
    ASSERT_TRUE(roundingRun(o, n));
    EXPECT_EQ(prlMarkedAsStored(), QStringList{QStringLiteral("[    9]")});
    auto rows = roundingRows(o);
    EXPECT_FALSE(prlRendered(*roundingLayout(QStringLiteral("P"), false, rows.get())).join('\n').contains(QLatin1String("Farai")));
    ASSERT_TRUE(shortTimeRun(n));
    EXPECT_EQ(prlMarkedAsStored(), QStringList{QStringLiteral("[    9]")});
    rows = shortTimeRows();
    const QString text = prlRendered(*shortTimeLayout(QStringLiteral("P"), false, rows.get())).join('\n');
    EXPECT_TRUE(text.contains(QLatin1String("Rudo"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Farai"))) << text.toStdString();
}

} // namespace
