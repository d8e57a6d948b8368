// The NEC returns by grade: the council code compared as the returns compare it, the current
// period's grade totals (engineering and mining) and the clothing return's range totals written to
// this company's QVNECENG rows only, an employee whose grade the list lacks on a line of its own,
// US$-only mining dues counted, more than 100 grades refused with nothing written, and the printed
// totals against the grade lines.
#include "returns/nec/necgrades.h"

#include "reports/reportrender.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv::nec;

TEST(NecGrades, CouncilKey)
{
    const std::pair<const char*, const char*> cases[] = {{"E1", " E1"}, {" E 1", " E1"}, {"ENG", "ENG"}, {"", "   "}, {"TRANS", "TRANS"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(councilKey(in), out) << in;
}

struct NecGradesFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds); }

    void employee(const QString& comp, const QString& number, const QString& grade, const QString& council, const QString& sex,
                  QVariantList mtd, const QString& absent = "N", int endyr = 0)
    {
        exec("insert into qvmaster (m1comp, m1number, m1grade, m1nec, m1sex, m1absent, m1endyr, m1enddm) values (?, ?, ?, ?, ?, ?, ?, 10)",
             {comp, number, grade, council, sex, absent, endyr});
        if (!mtd.isEmpty())
            exec("insert into qvmtd (m3comp, m3number, m3netsal, m3nece, m3necc, m3union, m3usdnece, m3usdnecc) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?)",
                 QVariantList{comp, number} + mtd);
    }
    void books(const QString& comp)
    {
        for (const char* g : {"A1", "B2", "C3"})
            exec("insert into qvgrade (g1comp, g1grade) values (?, ?)", {comp, QString::fromLatin1(g)});
        employee(comp, "00001", "A1", "E1", "M", {1000.4, 10, 20, 5, 0, 0});
        employee(comp, "00002", "A1", " E1", "F", {2000.4, 20, 40, 0, 0, 0});
        employee(comp, "00003", "ZZ", "E1", "M", {500, 5, 10, 0, 0, 0});     // grade not in the list
        employee(comp, "00004", "B2", "E1", "M", {700, -3, -6, 0, 0, 0});    // negative dues only
        employee(comp, "00005", "B2", "T2", "X", {900, 9, 18, 0, 0, 0});     // another council
        employee(comp, "00006", "C3", "E1", "F", {800, 0, 0, 0, 4, 8});      // US$ dues only
        employee(comp, "00007", "A1", "E1", "M", {600, 6, 12, 0, 0, 0}, "Y"); // absent
        employee(comp, "00008", "A1", "E1", "M", {600, 6, 12, 0, 0, 0}, "N", 2024);  // left last year
    }
    CurrentGradeOptions options(const QString& comp, bool mining = false, const QString& council = {})
    {
        CurrentGradeOptions o;
        o.comp = comp;
        o.year = 2025;
        o.council = council;
        o.mining = mining;
        return o;
    }
    static QStringList describe(const std::vector<GradeLine>& lines)
    {
        QStringList out;
        for (const GradeLine& l : lines)
            out << QStringLiteral("%1:%2/%3/%4/%5/%6/%7/%8/%9")
                       .arg(l.grade)
                       .arg(l.count)
                       .arg(double(l.salary))
                       .arg(double(l.nece))
                       .arg(double(l.necc))
                       .arg(double(l.unionDues))
                       .arg(double(l.usdNece + l.usdNecc))
                       .arg(l.male)
                       .arg(l.other);
        return out;
    }
};

TEST(NecGradesRun, CurrentPeriodByCouncilAndReturn)
{
    NecGradesFixture f;
    f.books("A01");
    f.books("B01");
    f.exec("insert into qvneceng (n2comp, n2grade, n2count) values ('B01', 'OLD', 1)");  // another company's last run
    struct Case {
        bool mining;
        const char* council;
        QStringList lines;
        int taken;
    } cases[] = {
        {false, "", {"A1:2/3000.8/30/60/5/0/0/0", "B2:1/900/9/18/0/0/0/0", "ZZ:1/500/5/10/0/0/0/0"}, 6},
        {false, "E1", {"A1:2/3000.8/30/60/5/0/0/0", "ZZ:1/500/5/10/0/0/0/0"}, 5},
        {true, "", {"A1:2/3000.8/30/60/5/0/1/1", "B2:1/900/9/18/0/0/0/1", "C3:1/800/0/0/0/12/0/1", "ZZ:1/500/5/10/0/0/1/0"}, 6},
    };
    for (const auto& c : cases) {
        const GradeRunResult r = runCurrentGrades(f.db(), f.options("A01", c.mining, c.council));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(NecGradesFixture::describe(r.lines), c.lines) << c.mining << c.council;
        EXPECT_EQ(NecGradesFixture::describe(readNecEngRows(f.db(), "A01")), c.lines);
        EXPECT_EQ(r.taken, c.taken);
    }
    EXPECT_EQ(f.one("select count(*) from qvneceng where n2comp = 'B01'").toInt(), 1);

    // Engineering: basic pay whole on the lines, with cents in the total; the remittance takes the union dues.
    const GradeRunResult r = runCurrentGrades(f.db(), f.options("A01"));
    Tqvqgengnecform form;
    form.build(readNecEngRows(f.db(), "A01"), NecCaptions{});
    const QStringList eng = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0);
    EXPECT_TRUE(eng.contains("A1 2 3,001 30.00 60.00 90.00 5.00")) << eng.join('\n').toStdString();
    EXPECT_TRUE(eng.contains("Totals 4 4,400.80 44.00 88.00 132.00 5.00")) << eng.join('\n').toStdString();
    EXPECT_TRUE(eng.contains("3 Grades Printed Total Remittance to NEC incl Union 137.00")) << eng.join('\n').toStdString();
    // Transport: no union column, no union in the remittance.
    const QStringList transport = qv::rep::pageLines(qv::rep::render(*form.QuickRep2), 0);
    EXPECT_TRUE(transport.contains("A1 2 3,001 30.00 60.00 90.00")) << transport.join('\n').toStdString();
    EXPECT_TRUE(transport.contains("Total Remittance to NEC 132.00")) << transport.join('\n').toStdString();
    EXPECT_FALSE(transport.join('\n').contains("Union")) << transport.join('\n').toStdString();
}

TEST(NecGradesRun, MiningCaptionsByCurrencyMode)
{
    NecGradesFixture f;
    f.books("A01");
    ASSERT_TRUE(runCurrentGrades(f.db(), f.options("A01", true)).ok);
    struct Case {
        const char* mode;
        bool usdColumns;
        const char* caption;
    } cases[] = {{"A", false, "Empl US$"}, {"N", false, "Empl ZWL"}, {"E", true, "Empl ZWL"}};
    for (const auto& c : cases) {
        Tqvqgminenecform form;
        form.build(readNecEngRows(f.db(), "A01"), NecCaptions{}, c.mode);
        const QString text = qv::rep::pageLines(qv::rep::render(*form.QuickRep2), 0).join('\n');
        EXPECT_TRUE(text.contains(c.caption)) << c.mode;
        EXPECT_EQ(text.contains("Total US$ Remittance 12.00"), c.usdColumns) << c.mode << text.toStdString();
        EXPECT_TRUE(text.contains("Total ZWL Remittance 132.00")) << c.mode;
    }
}

TEST(NecGradesRun, MoreThanAHundredGradesStopsTheRun)
{
    NecGradesFixture f;
    f.books("A01");
    f.exec("insert into qvneceng (n2comp, n2grade, n2count) values ('A01', 'KEEP', 1)");
    for (int g = 0; g < 98; ++g)
        f.exec("insert into qvgrade (g1comp, g1grade) values ('A01', ?)", {QStringLiteral("G%1").arg(g, 3, 10, QLatin1Char('0'))});
    // 101 grades with "ZZ", which the list lacks.
    const GradeRunResult r = runCurrentGrades(f.db(), f.options("A01"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("more than 100 grades")) << r.failure.toStdString();
    EXPECT_EQ(f.one("select count(*) from qvneceng where n2comp = 'A01'").toInt(), 1);
}

TEST(NecGradesRun, ClothingOverARange)
{
    NecGradesFixture f;
    for (const char* comp : {"A01", "B01"}) {
        const QString c = QString::fromLatin1(comp);
        f.exec("insert into qvgrade (g1comp, g1grade) values (?, 'S1')", {c});
        f.exec("insert into qvmaster (m1comp, m1number, m1grade, m1nec, m1endyr) values (?, '00001', 'S1', 'CL', 0)", {c});
        f.exec("insert into qvmaster (m1comp, m1number, m1grade, m1nec, m1endyr) values (?, '00002', 'S1', 'CL', 2025)", {c});  // left
        f.exec("insert into qvmaster (m1comp, m1number, m1grade, m1nec) values (?, '00003', 'S1', 'EN')", {c});
        f.exec("insert into qvmaster (m1comp, m1number, m1grade, m1nec) values (?, '99999', 'S1', 'CL')", {c});
        auto tran = [&](const char* number, int p, double sal, double e, double er, double u) {
            f.exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nece, t1necc, t1union) values (?, ?, 2025, ?, ?, ?, ?, ?)",
                   {c, QString::fromLatin1(number), p, sal, e, er, u});
        };
        for (int p = 3; p <= 5; ++p)
            tran("00001", p, 100, 1, 2, 0.5);
        tran("00001", 6, 100, 1, 2, 0.5);   // outside the range
        tran("00002", 4, 200, -1, -2, 0);   // a reversal: no sign test
        tran("00002", 5, 50, 0, 0, 3);      // union dues without NEC: out
        tran("00003", 4, 999, 9, 9, 9);     // another council
        tran("99999", 4, 999, 9, 9, 9);
    }
    ClothingOptions o{"A01", 2025, 3, 5, "CL"};
    const GradeRunResult r = runClothingGrades(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(NecGradesFixture::describe(r.lines), QStringList{"S1:2/500/2/4/1.5/0/0/0"});
    EXPECT_EQ(f.one("select count(*) from qvneceng where n2comp = 'B01'").toInt(), 0);
    Tqvqgnecclothform form;
    form.build(readNecEngRows(f.db(), "A01"), NecCaptions{});
    const QStringList lines = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0);
    EXPECT_TRUE(lines.contains("S1 2 500.00 2.00 4.00 6.00 1.50")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("1 Grades Printed Total Remittance to NEC 7.50")) << lines.join('\n').toStdString();
}

} // namespace

namespace {

TEST(NecGradesRun, WriteRefusedMidRunKeepsTheLastRunsRows)
{
    NecGradesFixture f;
    f.books("A01");
    f.exec("insert into qvneceng (n2comp, n2grade, n2count) values ('A01', 'KEEP', 1)");
    f.exec("create exception qv_test_refused 'refused'");
    f.db().commit();
    f.exec("create trigger qv_test_refuse for qvneceng before insert as begin if (new.n2grade = 'B2') then exception qv_test_refused; end");
    f.db().commit();
    const GradeRunResult r = runCurrentGrades(f.db(), f.options("A01"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("refused")) << r.failure.toStdString();
    EXPECT_EQ(NecGradesFixture::describe(readNecEngRows(f.db(), "A01")), QStringList{"KEEP:1/0/0/0/0/0/0/0"});
}

} // namespace
