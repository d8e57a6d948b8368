// "Current Standard Deductions" over what the pay generation stored: a company made by the take-on
// run, in local currency only, in both currencies and in US$ only, employees through their own routine
// (one with a deduction, one with a US$ medical aid as Monetary Details keeps it), the period
// generated. Each printed employee is a current one of the run with his stored NSSA and
// salary; the "Total" is his stored deductions in the report's currency; the company totals are
// the sums of the lines; printed twice the same; nothing stored changes.
#include "reports/period/currentstddedns.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

class CsdRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool both() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 16000, both() ? 300 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 8500, both() ? 100 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        if (both())
            setUsdMedicalAid(QStringLiteral("    2"), 40, 60);
        addDeduction(QStringLiteral("    1"), 1, 6, 125, QStringLiteral("N"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
        ctx().c2name = QStringLiteral("ABC Traders");
    }
    StdDednOptions options(int reportno) const
    {
        StdDednOptions o;
        o.reportno = reportno;
        o.ranges.fromppt = o.ranges.toppt = ppt;
        return o;
    }
    QStringList printed(const StdDednOptions& o) const
    {
        auto rows = stdDednLines(o);
        rep::LayoutPtr lay = stdDednLayout(o, QStringLiteral("P"), rows.get());
        const rep::Document doc = rep::render(*lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    static QStringList table(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // The employee's standard deductions of the period as the pay run stored them, in the
    // currency of the plain columns (the US$ ones of a both-currency period stand apart).
    static double storedDeductions(const QString& number) { return money("qvmtd", "m3", number, "m3dedns"); }
};

TEST_P(CsdRun, EachEmployeesTotalIsHisStoredDeductionsAndTheCompanyTheirSum)
{
    const QStringList before = table(QStringLiteral("select * from qvmtd order by m3number")) + table(QStringLiteral("select * from qvpmaster order by p5number"));
    auto rows = stdDednLines(options(1));
    ASSERT_EQ(rows->count(), 2);
    double total = 0;
    for (int r = 0; r < rows->count(); ++r) {
        const QString number = rows->at(r, QStringLiteral("p5number")).toString().rightJustified(5);
        EXPECT_EQ(cents(rows->at(r, QStringLiteral("nssae")).toDouble()), cents(money("qvmtd", "m3", number, "m3nssae"))) << number.toStdString();
        EXPECT_EQ(cents(rows->at(r, QStringLiteral("total")).toDouble()), cents(storedDeductions(number)))
            << number.toStdString() << ": the deductions the run took, in one currency";
        total += rows->at(r, QStringLiteral("total")).toDouble();
    }
    const QStringList lines = printed(options(1));
    const QString text = lines.join(QLatin1Char('\n'));
    // The total column in the company's amount mask.
    const QString printedTotal = QLatin1Char(' ') + rep::displayText(total, ctx().amtmask) + QLatin1Char(' ');
    bool found = false;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("Company Totals")) && l.contains(printedTotal))
            found = true;
    EXPECT_TRUE(found) << printedTotal.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(qvtest::untimed(printed(options(1))), qvtest::untimed(lines)) << "printed twice";
    EXPECT_EQ(table(QStringLiteral("select * from qvmtd order by m3number")) + table(QStringLiteral("select * from qvpmaster order by p5number")),
              before);
}

INSTANTIATE_TEST_SUITE_P(Modes, CsdRun, ::testing::Values("N", "E", "A"));

} // namespace

