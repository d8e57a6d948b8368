// The Payment Schedule and Pay Point Costs on a company beside a second company: the schedule's
// exclusions (89, 96 upwards but 100, lines with nothing to pay), "Total Due" as deduction plus
// contribution and the totals; the pay point costs' levies by the company settings, a pay point
// without a period row, and qvpaypoint.csv byte for byte.
#include "reports/period/paymentschedule.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrender.h"
#include "support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Schedule : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Traders");
        c.c2paydate = QStringLiteral("25/06/2024");
        c.p7flag37 = QStringLiteral("Y");
        c.p7flag57 = QStringLiteral("N");
        c.c2country = QStringLiteral("Zim");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Field')"), {k});
            const double f = k == QLatin1String("ABC") ? 1 : 1000;
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values (?, 4, 'Bonus')"), {k});
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values (?, 5, 'Overtime')"), {k});
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 20, 'Union')"), {k});
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 30, 'Funeral')"), {k});
            // By hand: the schedule's exclusions need control rows of codes 89 and 96 to 99 and a
            // line of nothing to pay, which the take-on company's run does not leave; the run's own
            // rows are read by app_payrunpaymentschedule.
            // seq, code, description, employee deduction, company contribution
            const std::tuple<int, int, const char*, double, double> lines[] = {
                {1, 20, "Union", 10, 5}, {2, 21, "Nothing", 0, 0}, {3, 22, "Pension", 7.5, 0}, {89, 89, "Eighty nine", 3, 3},
                {96, 96, "Ninety six", 4, 4}, {97, 97, "Ninety seven", 6, 6}, {100, 100, "Hundred", 0, 2.25}};
            for (const auto& [seq, code, desc, amt, qty] : lines)
                exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode, c6dednname, c6damt, c6dqty) "
                                    "values (?, '999', 2024, 6, ?, ?, ?, ?, ?)"),
                     {k, seq, code, QString::fromLatin1(desc), amt * f, qty * f});
            // One pay point's levies with a figure of their own each, so that each printed figure
            // names its field (a run's levies follow from one another).
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net, c7mandevamt, c7mandev, c7stdsamt, "
                                "c7stds, c7wcifamt, c7wcif) values (?, '001', 2024, 6, 100, 80, 1000, 10, 2000, 20, 3000, 30)"),
                 {k});
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt, c6dcode, "
                                "c6dnum, c6damt, c6dqty) values (?, '001', 2024, 6, 1, 4, 2, 150, 20, 2, 12.5, 0)"),
                 {k});
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt, c6dcode, "
                                "c6dnum, c6damt, c6dqty, c6dednname) values (?, '001', 2024, 6, 2, 5, 1, 0, 30, 1, 8, 16, 'Medical')"),
                 {k});
        }
    }
    static QStringList linesOf(rep::Layout& lay, bool paged = true)
    {
        const rep::Document doc = rep::render(lay, paged);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
};

TEST_F(Schedule, PaymentScheduleListsWhatIsToBePaidOver)
{
    auto rows = paymentScheduleLines(2024, 6);
    rep::LayoutPtr lay = paymentScheduleLayout(2024, 6, rows.get());
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    const QString blanks = QStringLiteral(" ____________ ____________ ____________ ____________");
    EXPECT_TRUE(lines.contains(QStringLiteral("20 Union 10.00 5 15.00") + blanks)) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("22 Pension 7.50 7.50") + blanks)) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("100 Hundred 0.00 2.25 2.25") + blanks)) << text.toStdString();
    for (const char* gone : {"Nothing", "Eighty nine", "Ninety six", "Ninety seven", "10,000"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(gone))) << gone;
    // 10 + 7.5 + 0 = 17.5; 5 + 0 + 2.25 = 7.25; 24.75 due.
    EXPECT_TRUE(lines.contains(QStringLiteral("Company Totals 18 7 25"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Payment Schedule"))) << text.toStdString();
}

TEST_F(Schedule, PayPointCostsPreviewByTheCompanySettings)
{
    auto rows = pptCostLines(2024, 6);
    rep::LayoutPtr lay = pptCostLayout(2024, 6, QStringLiteral("25/06/2024"), false, QStringLiteral("P"), rows.get());
    const QStringList lines = linesOf(*lay);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Period 6 of 2024 Pay Date 25/06/2024"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Manpower Development 1,000.00 Mandev Payable 10.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Standards"))) << "p7flag57 is not Y";
    EXPECT_TRUE(lines.contains(QStringLiteral("WCIF 3,000.00 WCIF Payable 30.00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("4 Bonus 2 150.00 20 Union 2 12.50"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("5 Overtime 1 30 Medical 1 8.00 16.00"))) << text.toStdString();
    // The pay point without a period row: its heading only.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point 002 Field"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("150,000"))) << "the other company";
    int pages = int(rep::render(*lay, true).pages.size());
    EXPECT_EQ(pages, 1);
    lay = pptCostLayout(2024, 6, QStringLiteral("25/06/2024"), true, QStringLiteral("P"), rows.get());
    EXPECT_EQ(int(rep::render(*lay, true).pages.size()), 2) << "a page per pay point";
}

TEST_F(Schedule, PayPointCostsFileByteForByte)
{
    qvtest::TempRoot root;
    ctx().printmode = QStringLiteral("E");
    vars().outfilepath = root.file(kPptCostFile);
    ASSERT_TRUE(pptCostReport(2024, 6, QStringLiteral("25/06/2024"), true));
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Per pay point its heading lines, the levies the company's settings offer (Mandev and WCIF
    // here), then its control lines with amounts blank when 0; a pay point without a period row
    // shows its levies empty.
    const QByteArray expected = "\"Pay Point\",\"001\",\"Office\",\"Amount\",\"Company\",\"\",\"\"\r\n"
                                "\"Allowance\",\"Code\",\"Amount\",\"Deduction\",\"Code\",\"Deducted\",\"Contribution\"\r\n"
                                "\"Mandev\",\"1,000.00\",\"Mandev\",\"10.00\",\"\",\"\",\"\"\r\n"
                                "\"WCIF\",\"3,000.00\",\"WCIF Amt\",\"30.00\",\"\",\"\",\"\"\r\n"
                                "\"4\",\"Bonus\",\"150.00\",\"20\",\"Union\",\"12.50\",\"\"\r\n"
                                "\"5\",\"Overtime\",\"\",\"30\",\"Medical\",\"8.00\",\"16.00\"\r\n"
                                "\"Pay Point\",\"002\",\"Field\",\"Amount\",\"Company\",\"\",\"\"\r\n"
                                "\"Allowance\",\"Code\",\"Amount\",\"Deduction\",\"Code\",\"Deducted\",\"Contribution\"\r\n"
                                "\"Mandev\",\"0.00\",\"Mandev\",\"0.00\",\"\",\"\",\"\"\r\n"
                                "\"WCIF\",\"0.00\",\"WCIF Amt\",\"0.00\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(bytes, expected) << bytes.toStdString();
}

} // namespace
