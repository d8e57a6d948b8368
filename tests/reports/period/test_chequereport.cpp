// The cheque report of the current pay run: only current employees paid by cheque with a net pay
// are listed, and the control line is this company's stored cheque totals of the period.
#include "reports/period/chequereport.h"

#include "common/companytest.h"
#include "reports/engine/reportrender.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Seeds payroll rows for two companies in SetUp, then checks the cheque report at two levels: the
// rows chequeLines() returns, and the text of the first page rendered from chequeReportLayout().
// The seeded control totals differ from the sum of the listed nets, so a stored figure and a
// computed one can't be mistaken for each other on the page.
class ChequeReport : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2period = 4;
        c.c2paydate = QStringLiteral("25/04/2024");
        struct Row {
            const char *comp, *ppt, *number, *method, *absent;
            double net;
            int endyr;
        };
        // Only the first two rows may be listed. Each of the others fails on one point: 1003 has a
        // zero net, 1004 has method B, 1005 is absent, 1006 has an end year, and the last belongs
        // to XYZ while sharing number 1001. Pay point 002 is inserted before 001, so insertion
        // order can't pass for sorted order.
        const Row rows[] = {{"ABC", "002", "1001", "Q", "N", 1500.5, 0}, {"ABC", "001", "1002", "Q", "N", 250, 0},
                            {"ABC", "001", "1003", "Q", "N", 0, 0},      {"ABC", "001", "1004", "B", "N", 900, 0},
                            {"ABC", "001", "1005", "Q", "Y", 70, 0},     {"ABC", "001", "1006", "Q", "N", 80, 2023},
                            {"XYZ", "001", "1001", "Q", "N", 999, 0}};
        for (const Row& r : rows)
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5pmethod, p5absent, p5mnet, p5endyr, p5enddm) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(r.comp), QString::fromLatin1(r.ppt), QString::fromLatin1(r.number),
                  QStringLiteral("Name") + QString::fromLatin1(r.number), QString::fromLatin1(r.method), QString::fromLatin1(r.absent), r.net,
                  r.endyr, r.endyr ? 100 : 0});
        addTotals(2024, 4, QStringLiteral("N"));
        // Three cheques and 4321.75 match neither the two listed rows nor their sum, 250 + 1500.5
        // = 1750.5.
        setTotals(2024, 4, QStringLiteral("c7chq = ?, c7chqamt = ?"), {3, 4321.75});
        addTotals(2024, 4, QStringLiteral("N"), QStringLiteral("999"), QStringLiteral("XYZ"));
        // No period is named in the condition, so this changes every XYZ totals row; a second XYZ
        // period would need a narrower one.
        exec(QStringLiteral("update qvcotots set c7chq = 8, c7chqamt = 8888 where c7comp = 'XYZ'"));
    }
};

TEST_F(ChequeReport, ListsTheCurrentChequesAndTheStoredControlTotals)
{
    QStringList listed;
    // Joining pay point, number and net lets the one comparison below check selection, order and
    // amount together.
    for (const ChequeLine& l : chequeLines())
        listed << l.ppt + QLatin1Char('/') + l.number + QLatin1Char('/') + QString::number(l.net);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("001/1002/250"), QStringLiteral("002/1001/1500.5")}));
    const rep::LayoutPtr l = chequeReportLayout();
    const QString text = rep::pageLines(rep::render(*l, true), 0).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("1,750.50"))) << text.toStdString();   // the listed total
    EXPECT_TRUE(text.contains(QStringLiteral("4,321.75"))) << text.toStdString();   // this company's stored total
    // The comma matters: amounts print with thousands separators, so a search for 8888 would miss
    // a leaked XYZ total.
    EXPECT_FALSE(text.contains(QStringLiteral("8,888"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kChequeReportTitle));
}

} // namespace
