// The cashier's analyses over what the pay generation stored: a company made by the take-on run,
// employees through their own routine on two pay points, three paid cash (nets that need most of
// the notes) and one by transfer, the period generated. The company analysis
// and the coinage by pay point each add up to the nets of the cash-paid employees as the run
// stored them, the employees paid cash are the run's count, and each prints twice the same.
#include "reports/period/cashanalysis.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include "common/sharedvars.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

struct CshStaff {
    const char* number;
    bool secondPoint;
    const char* method;
    double salary;
};
const CshStaff kCshStaff[] = {{"    1", false, "C", 1873.45}, {"    2", false, "C", 968.30}, {"    3", true, "C", 2391.85}, {"    4", false, "T", 5000}};
// The transfer's account, as the employee's bank screen keeps it (without one he is paid cash).
const char* const kCshAccount = "m1acnt = '4471002', m1bank = 1, m1branch = 1";

class CshRun : public qvtest::PayRunCompany<> {
protected:
    QString second = QStringLiteral("  2");
    bool roundNets = true;   // the take-on's rounding of the nets

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        if (!roundNets)
            // No rounding amount, as the company parameters screen saves it: nets to the cent.
            exec(QStringLiteral("update qvparam set p7roundamt = 0 where p7comp = 'ABC'"));
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {second});
        for (const CshStaff& s : kCshStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? second : ppt);
            const bool cash = QLatin1String(s.method) == QLatin1String("C");
            setSalary(number, s.salary, 0,
                      QStringLiteral("m1pmethod = '%1'").arg(QString::fromLatin1(s.method)) +
                          (cash ? QString() : QStringLiteral(", ") + QString::fromLatin1(kCshAccount)));
        }
        generatePeriod();
        if (HasFatalFailure())
            return;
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
    // The stored nets of the cash-paid employees, of pay point `payPoint` or (empty) all.
    static double cashNets(const QString& payPoint = QString())
    {
        const QString sql = QStringLiteral("select sum(t.m3net) from qvmtd t join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number "
                                           "where t.m3comp = 'ABC' and m.m1pmethod = 'C'");
        if (payPoint.isEmpty())
            return num(sql);
        return num(sql + QStringLiteral(" and m.m1ppt = ?"), {payPoint});
    }
    static double field(const rep::MemoryRows& rows, int row, const QString& name)
    {
        return rows.at(row, name).toDouble();
    }
};

TEST_F(CshRun, CompanyAnalysisAddsUpToTheStoredCashNets)
{
    const double nets = cashNets();
    ASSERT_GT(nets, 0);
    auto rows = companyCashRows(ctx().c2taxyear, ctx().c2period);
    ASSERT_EQ(rows->count(), 1);
    double values = 0;
    for (int i = 1; i <= 7; ++i) {
        const double count = field(*rows, 0, QStringLiteral("count%1").arg(i));
        EXPECT_EQ(count, std::floor(count)) << "a count of notes is whole";
        values += field(*rows, 0, QStringLiteral("value%1").arg(i));
    }
    EXPECT_EQ(cents(values + field(*rows, 0, QStringLiteral("other"))), cents(nets)) << "notes, coins and the loose change";
    EXPECT_EQ(cents(field(*rows, 0, QStringLiteral("total"))), cents(nets));
    EXPECT_EQ(field(*rows, 0, QStringLiteral("staff")), 3) << "the cash-paid employees the run counted";

    rep::LayoutPtr lay = companyCashLayout(QStringLiteral("N"), rows.get());
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total ") + rep::displayText(nets, QStringLiteral("###,##0.00")))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Paid Cash 3"))) << text.toStdString();
    EXPECT_EQ(qvtest::untimed(linesOf(*lay)), qvtest::untimed(lines)) << "printed twice";
}

TEST_F(CshRun, CoinageByPayPointAddsUpToEachPointsStoredCashNets)
{
    auto rows = coinageRows(QStringLiteral("N"));
    std::map<QString, double> totals;
    for (int r = 0; r < rows->count(); ++r)
        totals[rows->at(r, QStringLiteral("p1ppt")).toString()] = field(*rows, r, QStringLiteral("totalrem"));
    // The rows name the pay points as printed, without their leading blanks.
    const QString own = ppt.trimmed(), farm = second.trimmed();
    ASSERT_TRUE(totals.count(own)) << "the take-on's pay point";
    ASSERT_TRUE(totals.count(farm));
    EXPECT_EQ(cents(totals[own]), cents(cashNets(ppt))) << "Tendai and Rudo, not the transfer";
    EXPECT_EQ(cents(totals[farm]), cents(cashNets(second)));
    EXPECT_EQ(cents(totals[own] + totals[farm]), cents(cashNets()));

    rep::LayoutPtr lay = coinageLayout(QStringLiteral("P"), QStringLiteral("Staff Not Paid Yet"), rows.get());
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    // The preview prints whole amounts.
    for (double total : {cashNets(ppt), cashNets(second), cashNets()})
        EXPECT_TRUE(lines.contains(QStringLiteral("Total ") + rep::displayText(total, QStringLiteral("###,##0")))) << total << "\n" << text.toStdString();
    EXPECT_EQ(qvtest::untimed(linesOf(*lay)), qvtest::untimed(lines)) << "printed twice";
}

class CshCents : public CshRun {
protected:
    void SetUp() override
    {
        roundNets = false;
        CshRun::SetUp();
    }
};

// Nets to the cent leave loose change below the smallest note: the preview and the file both
// count it, and each pay point's total is the cash its employees are paid.
TEST_F(CshCents, TheLooseChangeIsInThePreviewAndTheFile)
{
    const double loose = num(QStringLiteral("select sum(c4rem) from qvcoin where c4comp = 'ABC'"));
    ASSERT_GT(cents(loose), 0) << "nets to the cent";
    auto rows = coinageRows(QStringLiteral("N"));
    double rem = 0, other = 0;
    for (int r = 0; r < rows->count(); ++r) {
        rem += field(*rows, r, QStringLiteral("rem"));
        other += field(*rows, r, QStringLiteral("other"));
        EXPECT_EQ(cents(field(*rows, r, QStringLiteral("totalrem"))), cents(field(*rows, r, QStringLiteral("totalother"))))
            << "the preview's and the file's totals of pay point " << rows->at(r, QStringLiteral("p1ppt")).toString().toStdString();
    }
    EXPECT_EQ(cents(rem), cents(loose));
    EXPECT_EQ(cents(other), cents(loose)) << "the file's loose change";

    ctx().printmode = QStringLiteral("E");
    vars().outfilepath = root.file(QStringLiteral("Cash by Pay Point.csv"));
    ASSERT_TRUE(coinageReport(QStringLiteral("Staff Not Paid Yet"))) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The last two cells of the totals line: the loose change and the total.
    QString totals;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("\"Totals\"")))
            totals = line;
    ASSERT_FALSE(totals.isEmpty()) << text.toStdString();
    QStringList cells = totals.split(QLatin1Char('"'));
    cells.removeAll(QStringLiteral(","));
    cells.removeAll(QString());
    ASSERT_GE(cells.size(), 3) << totals.toStdString();
    EXPECT_EQ(cents(QString(cells[cells.size() - 2]).remove(QLatin1Char(',')).toDouble()), cents(loose)) << totals.toStdString();
    EXPECT_EQ(cents(QString(cells.last()).remove(QLatin1Char(',')).toDouble()), cents(cashNets()))
        << "the cash the employees are paid: " << totals.toStdString();
}

} // namespace
