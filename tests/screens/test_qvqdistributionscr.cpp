// The wage distribution return: the band edges and the two-currency income of a period as tables,
// then the screen driven offscreen over a company paying in two currencies beside a second company
// with the same employee numbers: the US$ and ZIG counts by band and sex, per pay point with the
// "999" totals, an employee without pay not counted, a period without a rate refused, the pay run's
// QVCOIN rows and QVASTD unchanged, the file name, No closing without output, and a year without
// updates. The age return by the same screen: ages 14/19/20/60 in their bands, an employee without
// a row in the range not counted, a missing birth date named.
#include "screens/reports/qvqdistributionscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "reports/wagedistribution.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

TEST(WageDistributionRule, BandEdges)
{
    struct Case {
        double amount;
        bool usd;
        int band;
    };
    const Case cases[] = {{0.01, true, 0},        {99.99, true, 0},       {100, true, 1},          {999.99, true, 9},
                          {1000, true, 10},       {250000, true, 10},     {499999.99, false, 0},   {500000, false, 1},
                          {4999999.99, false, 9}, {5000000, false, 10}};
    for (const Case& c : cases) EXPECT_EQ(qv::incomeBand(c.amount, c.usd), c.band) << c.amount;
    EXPECT_EQ(qv::incomeBandCaptions(true).front(), "< $100");
    EXPECT_EQ(qv::incomeBandCaptions(true).back(), ">$1,000");
    EXPECT_EQ(qv::incomeBandCaptions(false).back(), ">$5,000,000");
}

TEST(WageDistributionRule, IncomeOfAPeriod)
{
    struct Case {
        const char* what;
        bool usd;
        const char* company;
        qv::PeriodCurrency p;
        double gross, nst, rt;
        bool ok;
        double income;
    };
    const Case cases[] = {
        {"US$ company, US$ view", true, "A", {"E", 25}, 300, 1, 2, true, 300},
        {"ZIG company, ZIG view", false, "N", {"E", 25}, 300, 1, 2, true, 300},
        {"US$-only period", true, "E", {"A", 25}, 80, 70, 10, true, 80},
        {"two-currency period in US$", true, "E", {"E", 25}, 0, 60, 1000, true, 100},        // 60 + 1,000 / 25
        {"two-currency period in ZIG", false, "E", {"E", 25}, 0, 60, 1000, true, 2500},      // 1,000 + 60 x 25
        {"local-only period in ZIG", false, "E", {"N", 25}, 900, 0, 0, true, 900},
        {"rounded to cents", true, "E", {"E", 3}, 0, 0, 100, true, 33.33},
        {"no rate, amount to convert", true, "E", {"E", 0}, 0, 60, 1000, false, 0},
        {"no rate, nothing to convert", true, "E", {"E", 0}, 0, 60, 0, true, 60},
    };
    for (const Case& c : cases) {
        double income = -1;
        EXPECT_EQ(qv::periodIncome(c.usd, QLatin1String(c.company), c.p, c.gross, c.nst, c.rt, income), c.ok) << c.what;
        if (c.ok) {
            EXPECT_NEAR(income, c.income, 1e-9) << c.what;
        }
    }
}

using screentest::Capture;

class WageDistribution : public h6test::LoaderTest {
protected:
    std::vector<qv::rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        addCompany(QStringLiteral("XYZ"), QStringLiteral("Xyz Mining"));
        sql("update QVPARAM set P7FLAG122 = 'E'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '001', 'Head Office')", {k});
            sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '002', 'Mine')", {k});
            for (int p = 1; p <= 2; ++p) {
                sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values (?, 'ADMIN', 2025, ?, ?)",
                    {k, p, p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025")});
                sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3CROSSRATE) values (?, 2025, ?, ?, 25)",
                    {k, p, p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025")});
                sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values (?, '999', 2025, ?, 'E')", {k, p});
            }
            // The pay run's coinage rows of the period.
            sql("insert into QVCOIN (C4COMP, C4NUMBER, C4Z50K, C4Z20K) values (?, '00010', 3, 1)", {k});
            sql("insert into QVASTD (A7COMP, A7PPT, A7NUMBER, A7AMT1) values (?, '001', '00010', 5)", {k});
        }
        // ABC: per employee, its sex, pay point and its (US$, ZWG) gross of periods 1 and 2.
        struct Emp {
            const char* number;
            const char* sex;
            const char* ppt;
            double nst1, rt1, nst2, rt2;
        };
        const Emp staff[] = {
            {"00010", "M", "001", 50, 0, 50, 0},        // US$ 100: band 2
            {"00011", "", "001", 999.99, 0, 0, 0},     // 999.99: band 10, a woman (no sex)
            {"00012", "F", "002", 500, 0, 0, 12500},   // 500 + 12,500 / 25 = 1,000: band 11
            {"00013", "M", "002", 0, 0, 0, 0},         // nothing paid: not counted
        };
        for (const Emp& e : staff) {
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1SEX) values ('ABC', ?, 'Name', 'F', ?, 'Y', ?)",
                {QString::fromLatin1(e.number), QString::fromLatin1(e.ppt), QString::fromLatin1(e.sex)});
            for (int p = 1; p <= 2; ++p)
                sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT, T1GROSS, T1NSTGROSS, T1RTGROSS) values "
                    "('ABC', ?, 2025, ?, ?, 0, ?, ?)",
                    {QString::fromLatin1(e.number), p, QString::fromLatin1(e.ppt), p == 1 ? e.nst1 : e.nst2, p == 1 ? e.rt1 : e.rt2});
        }
        // XYZ: the same numbers with other pay, never counted for ABC.
        for (const Emp& e : staff) {
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1SEX) values ('XYZ', ?, 'Name', 'F', ?, 'Y', 'M')",
                {QString::fromLatin1(e.number), QString::fromLatin1(e.ppt)});
            sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT, T1GROSS, T1NSTGROSS, T1RTGROSS) values "
                "('XYZ', ?, 2025, 1, ?, 0, 5000, 0)",
                {QString::fromLatin1(e.number), QString::fromLatin1(e.ppt)});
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
    QString rows(const char* table)
    {
        QString all;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from %1").arg(QLatin1String(table)));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) all += q.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
        return all;
    }
    std::unique_ptr<qv::Tqvqdistribution> open()
    {
        auto s = std::make_unique<qv::Tqvqdistribution>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static qv::BandCounts bands(std::initializer_list<std::pair<int, int>> set)
    {
        qv::BandCounts b{};
        for (auto [band, n] : set) b[size_t(band - 1)] = n;
        return b;
    }
};

TEST_F(WageDistribution, UsdCountsPerPayPointWithTotalsAndNothingWritten)
{
    const QString coin = rows("QVCOIN"), astd = rows("QVASTD");
    auto s = open();
    const QString ppt = rows("QVPPT");   // as the screen's pay-point range left it
    EXPECT_EQ(s->findChild<QComboBox*>("cmbnostra")->currentText(), "US$");
    EXPECT_TRUE(s->findChild<QComboBox*>("cmbnostra")->isVisible());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), "2");
    // Both periods.
    ctx().fromperiod = 1;
    EXPECT_EQ(s->wageOptions().fromperiod, 1);
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Preview this report?"));
    EXPECT_FALSE(s->isVisible());
    const qv::WageResult& r = s->lastResult();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.company.men, bands({{2, 1}}));
    EXPECT_EQ(r.company.women, bands({{10, 1}, {11, 1}}));
    ASSERT_EQ(r.byppt.size(), 2u);
    EXPECT_EQ(r.byppt.at("001").men, bands({{2, 1}}));
    EXPECT_EQ(r.byppt.at("001").women, bands({{10, 1}}));
    EXPECT_EQ(r.byppt.at("002").women, bands({{11, 1}}));
    EXPECT_EQ(r.byppt.at("002").men, bands({}));
    ASSERT_EQ(docs.size(), 1u);
    QStringList texts;
    for (const auto& p : docs[0].pages)
        for (const auto& i : p.items) texts << i.text;
    for (const char* t : {"US$ Wage Distribution", "Head Office", "Mine", "999", "Totals", "Men", "Women", "< $100", ">$1,000", "Monthly Income",
                          "Signature"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(rows("QVCOIN"), coin);
    EXPECT_EQ(rows("QVASTD"), astd);
    EXPECT_EQ(rows("QVPPT"), ppt);
}

TEST_F(WageDistribution, ZigCompanyCountsWithoutPayPoints)
{
    qv::WageOptions o;
    o.comp = "ABC";
    o.year = 2025;
    o.fromperiod = 1;
    o.toperiod = 2;
    o.usd = false;
    o.separate = false;
    ctx().p7flag122 = "E";
    const qv::WageResult r = qv::wageDistribution(o);
    ASSERT_TRUE(r.ok);
    // ZIG: 100 x 25 = 2,500; 999.99 x 25 = 24,999.75; 12,500 + 500 x 25 = 25,000: all in band 1.
    EXPECT_EQ(r.company.men, bands({{1, 1}}));
    EXPECT_EQ(r.company.women, bands({{1, 2}}));
    EXPECT_TRUE(r.byppt.empty());
    auto printed = qv::wageRows(r, o);
    ASSERT_EQ(printed->count(), 2);
    EXPECT_EQ(printed->at(0, "kind").toString(), "Men");
    EXPECT_EQ(printed->at(1, "total").toInt(), 2);
}

TEST_F(WageDistribution, PeriodWithoutRateIsRefused)
{
    sql("update QVCODATES set C3CROSSRATE = 0 where C3COMP = 'ABC' and C3PERIOD = 2");
    qv::WageOptions o;
    o.comp = "ABC";
    o.year = 2025;
    o.fromperiod = 1;
    o.toperiod = 2;
    o.usd = true;
    ctx().p7flag122 = "E";
    const qv::WageResult r = qv::wageDistribution(o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("pay period 2")) << r.error.toStdString();
    EXPECT_EQ(r.company.women, bands({}));
    // Period 1 alone needs no rate of period 2.
    o.toperiod = 1;
    EXPECT_TRUE(qv::wageDistribution(o).ok);
}

TEST_F(WageDistribution, FileNameAndNoClosesWithoutOutput)
{
    auto s = open();
    EXPECT_EQ(s->fileName(), "ABC Distribution 2025 period 2 -  By Ppt US$.pdf");
    s->findChild<QComboBox*>("cmbseparateppts")->setCurrentText("No");
    s->findChild<QComboBox*>("cmbnostra")->setCurrentText("ZIG");
    EXPECT_EQ(s->fileName(), "ABC Distribution 2025 period 2 ZIG.pdf");
    dialogs->answer(qv::Answer::No);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Create this PDF?"));
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(docs.empty());
}

TEST_F(WageDistribution, YearWithoutUpdates)
{
    sql("delete from QVCNTR where C8COMP = 'ABC'");
    auto s = open();
    EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
    dialogs->clear();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
    EXPECT_TRUE(docs.empty());
}

TEST(AgeDistributionRule, AgeBands)
{
    const std::pair<int, int> cases[] = {{0, 0}, {14, 0}, {15, 1}, {19, 1}, {20, 2}, {24, 2}, {25, 3}, {55, 9}, {59, 9}, {60, 10}, {75, 10}};
    for (auto [age, band] : cases) EXPECT_EQ(qv::ageBand(age), band) << age;
    const QStringList c = qv::ageBandCaptions();
    ASSERT_EQ(c.size(), 11);
    EXPECT_EQ(c[0], "< 15");
    EXPECT_EQ(c[1], "15-\n19");
    EXPECT_EQ(c[10], ">60");
}

class AgeDistribution : public WageDistribution {
protected:
    void SetUp() override
    {
        WageDistribution::SetUp();
        // Ages at the pay date 31/03/2025: 19, 20, 60 and 14; 00014 (30) has no row in the range.
        const std::pair<const char*, const char*> births[] = {
            {"00010", "01/04/2005"}, {"00011", "31/03/2005"}, {"00012", "15/01/1965"}, {"00013", "01/01/2011"}, {"00014", "01/01/1995"}};
        for (const char* comp : {"ABC", "XYZ"})
            for (auto [n, d] : births)
                sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH) values (?, ?, ?)",
                    {QString::fromLatin1(comp), QString::fromLatin1(n), QString::fromLatin1(d)});
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1SEX) values ('ABC', '00014', 'Name', 'F', '001', 'Y', 'M')");
        // 00013 paid only in the last period of the range.
        sql("delete from QVTRAN where T1COMP = 'ABC' and T1NUMBER = '00013' and T1PERIOD = 1");
    }
};

TEST_F(AgeDistribution, CountsByAgeAndSexFromTheMenuScreenAndWritesNothing)
{
    const QString coin = rows("QVCOIN");
    auto s = std::make_unique<qv::Tqvqdistribution>(nullptr, true);
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->objectName(), "Tqvqages");
    EXPECT_EQ(s->windowTitle(), "Age Distribution");
    EXPECT_FALSE(s->findChild<QComboBox*>("cmbnostra")->isVisible());
    EXPECT_FALSE(s->findChild<QComboBox*>("cmbseparateppts")->isVisible());
    EXPECT_EQ(s->fileName(), "ABC Ages 2025 period 2.pdf");
    ctx().fromperiod = 1;
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_FALSE(s->isVisible());
    const qv::WageResult& r = s->lastResult();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.company.men, bands({{1, 1}, {2, 1}}));     // 14 and 19
    EXPECT_EQ(r.company.women, bands({{3, 1}, {11, 1}}));  // 20 (no sex) and 60
    ASSERT_EQ(docs.size(), 1u);
    QStringList texts;
    for (const auto& p : docs[0].pages)
        for (const auto& i : p.items) texts << i.text;
    for (const char* t : {"Age Distribution", "< 15", "15-", "19", ">60", "Cell Number", "(Regular & Casual) of Question 2 of Section 1", "Totals"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(texts.contains("Monthly Income"));
    EXPECT_EQ(rows("QVCOIN"), coin);
}

TEST_F(AgeDistribution, MissingBirthDateIsNamed)
{
    sql("delete from QVDATES where D3COMP = 'ABC' and D3NUMBER = '00012'");
    qv::WageOptions o;
    o.comp = "ABC";
    o.year = 2025;
    o.fromperiod = 1;
    o.toperiod = 2;
    const qv::WageResult r = qv::ageDistribution(o, "31/03/2025");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("00012")) << r.error.toStdString();
    // Period 1 alone: 00013 has no row there and is not counted.
    sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH) values ('ABC', '00012', '15/01/1965')");
    o.toperiod = 1;
    const qv::WageResult one = qv::ageDistribution(o, "31/03/2025");
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.company.men, bands({{2, 1}}));
}

} // namespace
