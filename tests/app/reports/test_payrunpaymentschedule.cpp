// The Payment Schedule and the Pay Point Costs over what the pay generation stored: a company made
// by the take-on run, three employees through their own routine on two pay points (a deduction of
// code 6 for two of them, a bonus for one), the period generated. Each schedule line is a control
// row the run left for the company, its NSSA line the employees' stored NSSA and the company's
// contribution, its code-6 line their deductions; "Total Due" is the deduction plus the
// contribution and the company totals their sums; the pay point costs list each pay point's own
// control rows and levies; each printed twice the same.
#include "reports/period/paymentschedule.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

class PysRun : public qvtest::PayRunCompany<> {
protected:
    QString second = QStringLiteral("  2");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Field')"), {second});
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 14000, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 7600, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("    3"), second, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    3"), 11250, 0, QStringLiteral("m1pmethod = 'C'"));
        addDeduction(QStringLiteral("    1"), 1, 6, 65, QStringLiteral("N"));
        addDeduction(QStringLiteral("    3"), 1, 6, 40, QStringLiteral("N"));
        addEarning(QStringLiteral("    2"), 1, 4, 1800, 0, QStringLiteral("Y"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
        ctx().c2name = QStringLiteral("ABC Traders");
    }
    static QStringList linesOf(rep::Layout& lay)
    {
        const rep::Document doc = rep::render(lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    // The company's control row of deduction `code`: the deducted amount and the contribution.
    std::pair<double, double> controlOf(int code) const
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select sum(c6damt), sum(c6dqty) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' "
                                                        "and c6taxyear = ? and c6period = ? and c6dcode = ?"),
                                         {ctx().c2taxyear, ctx().c2period, code});
        return q.next() ? std::pair<double, double>{q.value(0).toDouble(), q.value(1).toDouble()} : std::pair<double, double>{0, 0};
    }
};

TEST_F(PysRun, EachLineIsAStoredControlRowAndItsEmployeesDeductions)
{
    auto rows = paymentScheduleLines(ctx().c2taxyear, ctx().c2period);
    ASSERT_GT(rows->count(), 0);
    std::map<int, std::pair<double, double>> printed;
    double deducted = 0, contributed = 0;
    for (int r = 0; r < rows->count(); ++r) {
        const int code = rows->at(r, QStringLiteral("c6dcode")).toInt();
        const double amt = rows->at(r, QStringLiteral("c6damt")).toDouble(), qty = rows->at(r, QStringLiteral("c6dqty")).toDouble();
        printed[code] = {amt, qty};
        const auto stored = controlOf(code);
        EXPECT_EQ(cents(amt), cents(stored.first)) << "code " << code;
        EXPECT_EQ(cents(qty), cents(stored.second)) << "code " << code;
        deducted += amt;
        contributed += qty;
    }
    // The deduction typed for Tendai and Farai, and NSSA as the run took it of everyone.
    ASSERT_TRUE(printed.count(6));
    EXPECT_EQ(cents(printed[6].first), cents(65 + 40));
    const double nssae = num(QStringLiteral("select sum(m3nssae) from qvmtd where m3comp = 'ABC'"));
    const double nssac = num(QStringLiteral("select sum(m3nssac) from qvmtd where m3comp = 'ABC'"));
    ASSERT_GT(nssae, 0);
    bool nssaLine = false;
    for (const auto& [code, amounts] : printed)
        if (cents(amounts.first) == cents(nssae) && cents(amounts.second) == cents(nssac))
            nssaLine = true;
    EXPECT_TRUE(nssaLine) << "a line of the employees' NSSA " << nssae << " and the company's " << nssac;

    rep::LayoutPtr lay = paymentScheduleLayout(ctx().c2taxyear, ctx().c2period, rows.get());
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    const QString blanks = QStringLiteral(" ____________ ____________ ____________ ____________");
    bool sixLine = false;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("6 ")) && l.contains(QStringLiteral(" 105.00 ")) && l.endsWith(blanks))
            sixLine = true;
    EXPECT_TRUE(sixLine) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Company Totals %1 %2 %3")
                                   .arg(rep::displayText(deducted, QStringLiteral("###,###,##0")), rep::displayText(contributed, QStringLiteral("###,###,##0")),
                                        rep::displayText(deducted + contributed, QStringLiteral("###,###,##0")))))
        << text.toStdString();
    EXPECT_EQ(qvtest::untimed(linesOf(*lay)), qvtest::untimed(lines)) << "printed twice";
}

TEST_F(PysRun, PayPointCostsListEachPayPointsOwnControlRows)
{
    auto rows = pptCostLines(ctx().c2taxyear, ctx().c2period);
    std::map<QString, double> deducted;
    for (int r = 0; r < rows->count(); ++r)
        deducted[rows->at(r, QStringLiteral("p1ppt")).toString().trimmed()] += rows->at(r, QStringLiteral("c6damt")).toDouble();
    for (const QString& point : {ppt, second}) {
        const double stored = num(QStringLiteral("select sum(c6damt) from qvcontrol where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? and c6period = ?"),
                                  {point, ctx().c2taxyear, ctx().c2period});
        ASSERT_GT(stored, 0) << point.toStdString();
        EXPECT_EQ(cents(deducted[point.trimmed()]), cents(stored)) << point.toStdString();
    }
    rep::LayoutPtr lay = pptCostLayout(ctx().c2taxyear, ctx().c2period, ctx().c2paydate, false, QStringLiteral("P"), rows.get());
    const QStringList lines = linesOf(*lay);
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point %1 Field").arg(second.trimmed()))) << lines.join('\n').toStdString();
    EXPECT_EQ(qvtest::untimed(linesOf(*lay)), qvtest::untimed(lines)) << "printed twice";
    lay = pptCostLayout(ctx().c2taxyear, ctx().c2period, ctx().c2paydate, true, QStringLiteral("P"), rows.get());
    // A page per row of the pay point table: the take-on's "999" block holds the company's totals.
    EXPECT_EQ(int(rep::render(*lay, true).pages.size()), int(num(QStringLiteral("select count(*) from qvppt where p1comp = 'ABC'"))))
        << "a page per pay point";
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point 999 Company Totals"))) << lines.join('\n').toStdString();
}

} // namespace

