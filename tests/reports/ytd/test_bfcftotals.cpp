// "Control Totals Bfwd / Cfwd Totals" on a company beside a second company: every printed figure is
// its QVCOTOTS field, a period whose gross or net is 0 and the pay-point rows are left out, the sums
// are the year's, the US$ list prints the US$ fields and the file the plain ones.
#include "reports/ytd/bfcftotals.h"

#include "common/companytest.h"
#include "reports/engine/reportrender.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class BfCf : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().c2name = QStringLiteral("ABC Traders");
        for (int p = 1; p <= 3; ++p)
            addPeriod(QStringLiteral("ABC"), 2024, p, QStringLiteral("25/0%1/2024").arg(p), QStringLiteral("25/0%1/2024").arg(p));
        row("ABC", "999", 1, 1000, 800);
        row("ABC", "999", 2, 1100, 900);
        row("ABC", "999", 3, 1200, 0);     // no net: left out
        row("ABC", "  1", 1, 5000, 4000);  // a pay point's row
        row("XYZ", "999", 1, 7000, 6000);  // another company
    }
    // Every field follows from the gross, so each printed figure names its field.
    void row(const char* comp, const char* ppt, int period, double gross, double net)
    {
        // By hand: the run's fields are tied to one another (carried forward = brought forward +
        // current, the ZWL split fields equal to the plain ones outside 2024), so over its rows a
        // column read from the wrong field would print the right figure; app_payrunbfcf reads the
        // run's own rows.
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7rel, c7gross, c7net, c7bfgross, c7cfgross, c7payeamt, "
                            "c7allows, c7dedns, c7odedns, c7bfnet, c7cfnet, c7zwlbfgross, c7zgross, c7zwlcfgross, c7rtpaye, c7rtallows, "
                            "c7rtdedns, c7rtodedns, c7zwlbfnet, c7znet, c7zwlcfnet, c7nstbfgross, c7nstgr, c7nstcfgross, c7nstpaye, c7nstallow, "
                            "c7nstdedns, c7nstodedns, c7nstbfnet, c7nstnet, c7nstcfnet) values (?, ?, 2024, ?, '5.1.2', ?, ?, 1, 2, 3, 4, 5, 6, 7, 8, "
                            "11, ?, 12, 13, 14, 15, 16, 17, ?, 18, 21, ?, 22, 23, 24, 25, 26, 27, ?, 28)"),
             {QString::fromLatin1(comp), QString::fromLatin1(ppt), period, gross, net, gross / 2, net / 2, gross / 10, net / 10});
    }
    QStringList printed(bool usd, const QString& mode = QStringLiteral("P"))
    {
        auto rows = bfcfLines(2024);
        rep::LayoutPtr lay = bfcfLayout(2024, usd, mode, rows.get());
        const rep::Document doc = rep::render(*lay, mode != QLatin1String("E"));
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
};

TEST_F(BfCf, LocalListPrintsTheSplitFieldsOfTheYearsCompanyRows)
{
    const QStringList lines = printed(false);
    const QString text = lines.join(QLatin1Char('\n'));
    // Release, period, pay day, then C7ZWLBFGROSS, C7ZGROSS, C7ZWLCFGROSS, C7RTPAYE, C7RTALLOWS,
    // C7RTDEDNS, C7RTODEDNS, C7ZWLBFNET, C7ZNET, C7ZWLCFNET.
    EXPECT_TRUE(lines.contains(QStringLiteral("5.1.2 1 25/01/2024 11 500 12 13 14 15 16 17 400 18"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("5.1.2 2 25/02/2024 11 550 12 13 14 15 16 17 450 18"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("25/03/2024"))) << "a period without net";
    EXPECT_FALSE(text.contains(QStringLiteral("2,500"))) << "the pay point's row";
    EXPECT_FALSE(text.contains(QStringLiteral("3,500"))) << "the other company's row";
    // The year's sums of the period columns: gross, PAYE, allowances, the deductions, net.
    EXPECT_TRUE(lines.contains(QStringLiteral("1,050.00 26.00 28.00 30.00 32.00 850.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Control Totals Bfwd / Cfwd Totals"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tax Year 2024"))) << text.toStdString();
}

TEST_F(BfCf, UsListAndTheFile)
{
    QStringList lines = printed(true);
    QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("5.1.2 1 25/01/2024 21 100 22 23 24 25 26 27 80 28"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("210.00 46.00 48.00 50.00 52.00 170.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Control Totals Bfwd / Cfwd Totals"))) << text.toStdString();
    // The file: the plain fields, whatever the currency chosen.
    lines = printed(true, QStringLiteral("E"));
    text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("5.1.2 1 25/01/2024 1.00 1,000.00 2.00 3.00 4.00 5.00 6.00 7.00 800.00 8.00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2,100.00 6.00 8.00 10.00 12.00 1,700.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cfwd  Net"))) << text.toStdString();
}

} // namespace
