// The earnings allocation report: the valuing rule as a table (normal time in days and overtime in
// hours at 8 hours a day, a salaried rate, an overtime code 63..67 that is not of overtime type,
// sundry shares by hours, a base of 0), and the screen driven offscreen: the preview's cost-centre
// and company totals, a former employee's row with its stored amounts, the cost-centre range and
// the page per cost centre applied, and QVMCOST (of this and of a second company with the same
// numbers) unchanged after a preview and after No.
#include "screens/reports/qvqkmcostscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/period/earnallocation.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

TEST(EarningsAllocationRule, ValuesRowsByRateMultiplierUnitsAndHours)
{
    qv::AllocationKinds k;
    k.multiplier = {0, 1.5, 2, 0, 0, 0, 0, 0};   // code 63 not of overtime type: 0
    struct Case {
        const char* what;
        qv::AllocationUnits u;
        qv::AllocationEmployee e;
        double hours, ot1, ot2, ot3;
        double amt, amt1, amt2, amt3, samt;
    };
    const Case cases[] = {
        // Normal time in days, overtime in hours, 8 hours a day: 2 h x 40 x 1.5 / 8 = 15; 1 h x 40 x 2 / 8 = 10.
        {"days and hours", {"W", "D", "H", 8}, {40, 20, 0, {}}, 10, 2, 1, 4, 400, 15, 10, 0, 0},
        // The same units: not converted.
        {"same units", {"W", "H", "H", 8}, {40, 20, 0, {}}, 10, 2, 1, 0, 400, 120, 80, 0, 0},
        // Hours per day 0: not converted.
        {"no hours per day", {"W", "D", "H", 0}, {40, 20, 0, {}}, 10, 2, 0, 0, 400, 120, 0, 0, 0},
        // Salaried: rate = 2,200 / 22 = 100.
        {"salaried", {"S", "D", "D", 8}, {7, 22, 2200, {}}, 11, 0, 0, 0, 1100, 0, 0, 0, 0},
        // Salaried with 0 days keeps the stored rate.
        {"salaried no days", {"S", "D", "D", 8}, {7, 0, 2200, {}}, 11, 0, 0, 0, 77, 0, 0, 0, 0},
        // Sundry 300 (code 5) over base 20 days + 4 (code 1) + 6 (code 63) = 30; row hours 10 + 2 + 1 + 2 = 15: 150.
        {"sundry share", {"W", "H", "H", 8}, {10, 20, 0, {{1, 4, 60}, {63, 6, 0}, {5, 0, 300}, {62, 0, 55}}}, 10, 2, 1, 2, 100, 30, 20, 0, 150},
        // Base 0: no share.
        {"base 0", {"W", "H", "H", 8}, {10, 0, 0, {{5, 0, 300}}}, 10, 0, 0, 0, 100, 0, 0, 0, 0},
        // Rounded to cents: 1/3 hour x 10 = 3.33.
        {"cents", {"W", "H", "H", 8}, {10, 1, 0, {}}, 1.0 / 3, 0, 0, 0, 3.33, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<qv::AllocationRow> rows(1);
        rows[0].hours = c.hours;
        rows[0].otime = {c.ot1, c.ot2, c.ot3, 0, 0, 0, 0};
        qv::valueAllocation(c.e, c.u, k, rows);
        EXPECT_NEAR(rows[0].amt, c.amt, 1e-9) << c.what;
        EXPECT_NEAR(rows[0].otamt[0], c.amt1, 1e-9) << c.what;
        EXPECT_NEAR(rows[0].otamt[1], c.amt2, 1e-9) << c.what;
        EXPECT_NEAR(rows[0].otamt[2], c.amt3, 1e-9) << c.what;
        EXPECT_NEAR(rows[0].samt, c.samt, 1e-9) << c.what;
    }
}

using screentest::Capture;

QStringList pageTexts(const qv::rep::Page& p)
{
    QStringList t;
    for (const auto& i : p.items)
        if (i.kind == qv::rep::PageItem::Kind::Text && !i.text.isEmpty()) t << i.text;
    return t;
}

class EarningsAllocation : public h6test::LoaderTest {
protected:
    std::vector<qv::rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        addCompany(QStringLiteral("XYZ"), QStringLiteral("Xyz Mining"));
        sql("update QVCOMPANY set C2SW = 'W', C2TIMEHD = 'D', C2OTIMEHD = 'H', C2HPDAY = 8");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            // Cost centres in their stored, right-justified form, as the code screen keeps them.
            for (const char* cost : {"FARM", "SHOP", "zzzzzz"})
                sql("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, ?, ?)",
                    {k, QString::fromLatin1(cost).rightJustified(6, QLatin1Char(' ')), QStringLiteral("Desc ") + cost});
            sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values (?, 1, 'Time and Half', 'O', 1.5)", {k});
            sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values (?, 2, 'Double Time', 'O', 2)", {k});
            // 63 is not of overtime type: valued at 0, default label; 64 is, with its own label.
            sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values (?, 63, 'Shift Bonus', 'A', 3)", {k});
            sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values (?, 64, 'Sunday Time', 'O', 2.5)", {k});
            // 00010 current (rate 40, 20 days), 00020 a former employee.
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1RATE, M1DAYS, M1SALARY) values "
                "(?, '00010', 'Moyo', 'Tendai', '001', 'Y', 40, 20, 0)", {k});
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1RATE, M1DAYS, M1SALARY) values "
                "(?, '00020', 'Banda', 'Grace', '001', 'N', 50, 20, 0)", {k});
            sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, '00010', 1, 5, 0, 240)", {k});
            // The pay run's stored amounts: 1.11 everywhere, so that a rewrite would show.
            sql("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS, C10OTIME1, C10OTIME2, C10OTIME3, C10OTIME4, C10AMT, C10AMT1, "
                "C10AMT2, C10AMT3, C10AMT4, C10SAMT) values (?, '00010', '  FARM', 12, 8, 4, 2, 1, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11)", {k});
            sql("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS, C10AMT, C10SAMT) values (?, '00010', '  SHOP', 8, 1.11, 1.11)", {k});
            sql("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS, C10AMT, C10SAMT) values (?, '00020', '  SHOP', 5, 777.77, 12.5)", {k});
        }
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        qv::rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    QString table()
    {
        QString all;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from QVMCOST order by C10COMP, C10NUMBER, C10COST"));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) all += q.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
        return all;
    }
    std::unique_ptr<qv::Tqvqkmcost> open()
    {
        auto s = std::make_unique<qv::Tqvqkmcost>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

TEST_F(EarningsAllocation, PreviewTotalsFromTheValuingAndQvmcostUnchanged)
{
    const QString before = table();
    auto s = open();
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcost")->text(), "FARM");
    EXPECT_EQ(s->findChild<QLineEdit*>("edttocost")->text(), "SHOP");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Print this Report?"));
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_FALSE(s->isVisible());   // closed after its preview
    QStringList texts;
    for (const auto& p : docs[0].pages) texts << pageTexts(p);
    const std::string all = texts.join(QLatin1Char('|')).toStdString();
    // FARM, 00010: normal 12 x 40 = 480; time and a half 8 x 40 x 1.5 / 8 = 60; double 4 x 40 x 2 / 8 = 40;
    // code 63 valued at 0; Sunday time 1 x 40 x 2.5 / 8 = 12.50; sundry 240 x 27 / 20 days = 324 (base 20).
    for (const char* t : {"480.00", "60.00", "40.00", "12.50", "324.00", "592.50", "Sunday Time", "Over Time3", "Earnings Allocation Report",
                          "Employees in Cost Centre", "Employee / Cost Lines", "Company Totals", "Desc FARM"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t << " in " << all;
    // SHOP: 00010 8 x 40 = 320 and his share 240 x 8 / 20 = 96; 00020 former: his stored 777.77 and 12.50.
    EXPECT_TRUE(texts.contains("1,097.77")) << all;   // 320 + 777.77
    EXPECT_TRUE(texts.contains("108.50")) << all;     // 96 + 12.50
    EXPECT_FALSE(texts.contains("1.11")) << all;
    // Company: 480 + 60 + 40 + 12.50 + 320 + 777.77 = 1,690.27.
    EXPECT_TRUE(texts.contains("1,690.27")) << all;
    EXPECT_EQ(table(), before);
}

TEST_F(EarningsAllocation, NoLeavesEverythingAsStored)
{
    const QString before = table();
    auto s = open();
    dialogs->answer(qv::Answer::No);
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(docs.empty());
    EXPECT_EQ(table(), before);
}

TEST_F(EarningsAllocation, CostCentreRangeAndNewPageApplied)
{
    auto s = open();
    auto* from = s->findChild<QTableWidget*>("dbgfrom");
    ASSERT_EQ(from->rowCount(), 2);   // not the total line
    s->dbgfromCellClick(1);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcost")->text(), "SHOP");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 1u);
    QStringList texts;
    for (const auto& p : docs[0].pages) texts << pageTexts(p);
    EXPECT_FALSE(texts.contains("Desc FARM"));
    EXPECT_TRUE(texts.contains("Desc SHOP"));
    EXPECT_EQ(docs[0].pages.size(), 1u);

    docs.clear();
    auto again = open();
    again->findChild<QComboBox*>("cmbnewpage")->setCurrentText("Yes");
    dialogs->answer(qv::Answer::Yes);
    again->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].pages.size(), 2u);   // FARM, then SHOP on a page of its own
}

} // namespace
