// The cash analyses on a company beside a second company: every printed figure is its QVCASH or
// QVCOIN field or their sums, "$100" and "$50" left out by the company setting, only the current
// cash-paid employees with a net pay and the early-paid mark of the choice are counted, the
// loose change is C4REM (the file's, of a row without one, C4ZOTHER), and the file follows the
// choice shown.
#include "reports/period/cashanalysis.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Cash : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().c2name = QStringLiteral("ABC Traders");
        ctx().c2period = 6;
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            const double f = k == QLatin1String("ABC") ? 1 : 1000;
            // By hand: each slot holds a count and value of its own, so that a column read from
            // the wrong slot shows; a run's breakdown of real nets leaves most slots 0 or 1
            // (app_payruncash reads the run's own rows).
            exec(QStringLiteral("insert into qvcash (c5comp, c5z50k, c5zamt1, c5z20k, c5zamt2, c5z10k, c5zamt3, c5z5k, c5zamt4, c5z1k, c5zamt5, "
                                "c5z5c, c5zamt6, c5z1c, c5zamt7, c5zother) values (?, ?, ?, 2, 100, 3, 60, 4, 40, 5, 25, 6, 12, 7, 7, 0.55)"),
                 {k, 1 * f, 100 * f});
            // The run's count of cash-paid employees, set apart from the staff below so that the
            // analysis is seen to print the stored count, not one of its own.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7cash) values (?, '999', 2024, 6, 9)"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Field')"), {k});
            // number, pay point, method, net, early mark, $100 count, loose change (rem, other)
            const std::tuple<const char*, const char*, const char*, double, const char*, int, double, double> staff[] = {
                {"1001", "001", "C", 350, "Y", 3, 0.25, 0.5},  {"1002", "001", "C", 120, "Y", 1, 0.1, 0.2},
                {"1003", "001", "C", 80, "P", 0, 0.3, 0.3},    {"1004", "001", "B", 500, "Y", 5, 0, 0},
                {"1005", "002", "C", 0, "Y", 2, 0, 0},         {"1006", "002", "C", 60, "E", 0, 0.05, 0.05}};
            for (const auto& [n, ppt, method, net, here, notes, rem, other] : staff) {
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5current, p5pmethod, p5net, p5herenow, p5fmedaid, p5endyr, "
                                    "p5enddm) values (?, ?, ?, 'N', 'Y', ?, ?, ?, 'N', 0, 0)"),
                     {k, QString::fromLatin1(ppt), QString::fromLatin1(n), QString::fromLatin1(method), net * f, QString::fromLatin1(here)});
                // By hand: loose change with C4REM and C4ZOTHER apart (an earlier version's
                // column), beside the early-paid marks and a cash employee without a net.
                exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z50k, c4zamt1, c4z1c, c4zamt7, c4rem, c4zother) "
                                    "values (?, ?, ?, ?, 2, 2, ?, ?)"),
                     {k, QString::fromLatin1(n), notes * f, 100.0 * notes * f, rem, other});
            }
        }
    }
    static QStringList linesOf(rep::Layout& lay)
    {
        const rep::Document doc = rep::render(lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
};

TEST_F(Cash, CompanyAnalysisIsItsCashRow)
{
    auto rows = companyCashRows(2024, 6);
    rep::LayoutPtr lay = companyCashLayout(QStringLiteral("N"), rows.get());
    QStringList lines = linesOf(*lay);
    QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("$100 1 100"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("$50 2 100"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("$1 7 7"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Loose Change 0.55"))) << text.toStdString();
    // 100 + 100 + 60 + 40 + 25 + 12 + 7 + 0.55
    EXPECT_TRUE(lines.contains(QStringLiteral("Total 344.55"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Paid Cash 9"))) << text.toStdString();
    lay = companyCashLayout(QStringLiteral("C"), rows.get());
    lines = linesOf(*lay);
    text = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("$100"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("$50"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("$20 3 60"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Total 344.55"))) << "the total keeps every denomination";
}

TEST_F(Cash, BotswanaAnalysisCaptionsTheSizesThePayRunCounts)
{
    auto rows = companyCashRows(2024, 6);
    rep::LayoutPtr lay = companyCashLayout(QStringLiteral("N"), rows.get(), kPulaCaptions);
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    // The first slot holds the 100 notes: "P100", never "P200".
    EXPECT_TRUE(lines.contains(QStringLiteral("P100 1 100"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("P2 6 12"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("P1 7 7"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("P200"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Total 344.55"))) << text.toStdString();
}

TEST_F(Cash, CoinageSumsTheChosenCashPaidEmployeesPerPayPoint)
{
    EXPECT_EQ(earlyMode(QStringLiteral("Already Paid Early")), QStringLiteral("Y"));
    EXPECT_EQ(earlyMode(QStringLiteral("Print Early Paid Only")), QStringLiteral("E"));
    EXPECT_EQ(earlyMode(QStringLiteral("anything")), QStringLiteral("N"));
    auto rows = coinageRows(QStringLiteral("N"));
    rep::LayoutPtr lay = coinageLayout(QStringLiteral("P"), QStringLiteral("Staff Not Paid Yet"), rows.get());
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    // Office: 1001 and 1002 (not 1003 paid early, not 1004 paid by transfer): 4 x $100 = 400,
    // 4 x $1 = 4, loose change 0.25 + 0.1.
    EXPECT_TRUE(lines.contains(QStringLiteral("$100 4 400"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("$1 4 4"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Loose Change 0.35"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Total 404.35"))) << text.toStdString();
    // Field: 1005 has no net pay, 1006 was paid early only: a block of zeros.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point 002 Field"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("$100 0 0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("400,000"))) << "the other company";

    rows = coinageRows(QStringLiteral("E"));
    lay = coinageLayout(QStringLiteral("P"), QStringLiteral("Print Early Paid Only"), rows.get());
    const QString early = linesOf(*lay).join(QLatin1Char('\n'));
    EXPECT_TRUE(early.contains(QStringLiteral("Loose Change 0.05"))) << early.toStdString();
    EXPECT_TRUE(early.contains(QStringLiteral("Print Early Paid Only"))) << early.toStdString();
}

TEST_F(Cash, TheFileFollowsTheChoiceShownAndTakesTheLooseChange)
{
    qvtest::TempRoot root;
    // 1002's row as written before C4REM came: its loose change is C4ZOTHER.
    exec(QStringLiteral("update qvcoin set c4rem = null, c4zother = 0.45 where c4comp = 'ABC' and c4number = '1002'"));
    ctx().printmode = QStringLiteral("E");
    vars().outfilepath = root.file(QStringLiteral("Cash by Pay Point.csv"));
    ASSERT_TRUE(coinageReport(QStringLiteral("Already Paid Early")));
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // Already paid early: 1003 alone in the Office, loose change C4REM 0.3.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Pay Point\",\"001\",\"Office\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"2\",\"2\",\"0.3\",\"2.3\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Already Paid Early"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Totals\""))) << text.toStdString();
    // Not paid yet: 1001 (C4REM 0.25, not its C4ZOTHER 0.5) and 1002 (C4ZOTHER 0.45).
    vars().outfilepath = root.file(QStringLiteral("Cash not paid.csv"));
    ASSERT_TRUE(coinageReport(QStringLiteral("Staff Not Paid Yet")));
    QFile g(vars().outfilepath);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QString notPaid = QString::fromLatin1(g.readAll());
    EXPECT_TRUE(notPaid.contains(QStringLiteral("\"4\",\"4\",\"0.7\",\"404.7\""))) << notPaid.toStdString();
}

} // namespace
