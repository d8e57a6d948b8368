// The medical aid contributions by period on company ABC beside company XYZ: the employees listed
// (all societies or one; an employee without a society never a member; dependants' contributions
// alone mark without adding), each line's sums of his transactions, the totals their sums, the
// name and number orders, and nothing of the other company.
#include "reports/medaidreport.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/reportrender.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

// Both companies get the same staff, and the contributions are chosen so that each sum can be told
// apart. The report over a range of periods is read from qvtran through lines(), while the current
// one is read from qvmtd and fills qvalpha, so its test adds those rows itself.
class MedAidReport : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // setDialogs hands back the dialogs it replaces. They are kept in held_ and put back in
        // TearDown, so that the scripted ones do not outlive the test.
        held_ = setDialogs(std::make_unique<ScriptedDialogs>());
        Context& c = ctx();
        // The control line that the current report needs is later added for this same tax year and
        // period.
        c.c2taxyear = 2024;
        c.c2period = 3;
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Mine')"), {k});
            exec(QStringLiteral("insert into qvparam (p7comp) values (?)"), {k});
            // Only society AAA has a name and a scheme row. Banda's BBB has neither, so his line
            // shows the code BBB and scheme G without the description "Gold".
            exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values (?, 'AAA', 'Alpha')"), {k});
            exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc) values (?, 'AAA', 'G', 'Gold')"), {k});
            // number, pay point, surname, society
            const std::tuple<const char*, const char*, const char*, const char*> staff[] = {
                {"1001", "002", "Zulu", "AAA"}, {"1002", "001", "Banda", "BBB"}, {"1003", "001", "Moyo", ""}, {"1004", "001", "Dube", "AAA"}};
            for (const auto& [number, ppt, name, medaid] : staff)
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1absent, m1endyr, m1enddm, m1medaid, m1mscheme, "
                                    "m1medaidno) values (?, ?, ?, 'F', ?, 'N', 0, 0, ?, 'G', ?)"),
                     {k, QString::fromLatin1(number), QString::fromLatin1(name), QString::fromLatin1(ppt), QString::fromLatin1(medaid),
                      QStringLiteral("M") + QString::fromLatin1(number)});
        }
        // No other employee has a birth date, and their lines simply lack that field.
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth) values ('ABC', '1001', '01/02/1980')"));
        // The arguments after the period are e, c, dep and tot. The first printed amount follows
        // tot: 10 + 15 = 25 for employee 1001 over periods 1 and 2. The second follows c, 20 + 20
        // = 40, and the third is both together, 65.
        tran("ABC", "1001", 1, 10, 20, 0, 10);
        tran("ABC", "1001", 2, 10, 20, 5, 15);
        tran("ABC", "1001", 4, 99, 99, 0, 99);   // after the range
        tran("ABC", "1002", 2, 7, 3, 0, 7);
        tran("ABC", "1003", 3, 4, 4, 0, 4);
        // The 6 stands only in dep and tot is 0, so the line prints 0.00 and not 6.00.
        tran("ABC", "1004", 3, 0, 0, 6, 0);      // dependants only: listed with nothing
        // The figure 500 occurs nowhere in ABC's rows, so finding it in the output means that the
        // other company got in.
        tran("XYZ", "1001", 2, 500, 500, 0, 500);
        dm().ibquorin.commit();
    }
    void TearDown() override
    {
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    // A history row by hand: the fixture keeps two companies with the same numbers in one database
    // file, which no run makes (the take-on gives each company a file of its own).
    void tran(const char* comp, const char* number, int period, double e, double c, double dep, double tot)
    {
        // Both t1year and t1actyear are set to 2024 here; the test in which the two differ writes
        // its row itself.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1medaide, t1medaidc, t1medaiddep, t1medaidtot) "
                            "values (?, ?, 2024, ?, 2024, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), period, e, c, dep, tot});
    }
    // The result object is not examined; the tests judge the rendered text. A failed run is
    // reported by EXPECT, and the page is rendered all the same.
    QStringList lines(const MedAidOptions& o)
    {
        MedAidResult r;
        EXPECT_TRUE(runMedicalAidByPeriod(o, r));
        return rep::pageLines(rep::render(*medAidLayout(o), true), 0);
    }
    std::unique_ptr<Dialogs> held_;
};

TEST_F(MedAidReport, ListsTheContributorsWithTheirSums)
{
    struct Case {
        const char* name;
        bool nameOrder, all;
        const char* medaid;
        QStringList expected;
        const char* totals;
    };
    // The fields run from pay point, number, surname and society to scheme, description,
    // membership number, birth date and the three amounts. An empty field leaves no gap, so Moyo,
    // without a society, goes straight from surname to scheme.
    const QString zulu = QStringLiteral("002 1001 Zulu AAA G Gold M1001 01/02/1980 25.00 40.00 65.00");
    const QString banda = QStringLiteral("001 1002 Banda BBB G M1002 7.00 3.00 10.00");
    const QString moyo = QStringLiteral("001 1003 Moyo G M1003 4.00 4.00 8.00");
    const QString dube = QStringLiteral("001 1004 Dube AAA G Gold M1004 0.00 0.00 0.00");
    // Number order sorts within the pay point: Zulu has the lowest number, 1001, but comes last
    // because he is in 002. The totals for all are 25 + 7 + 4 + 0 = 36 and 40 + 3 + 4 + 0 = 47,
    // together 83.
    const Case cases[] = {
        {"all, name order", true, true, "", {banda, dube, moyo, zulu}, "4 Employees Printed Totals 36.00 47.00 83.00"},
        {"all, number order", false, true, "", {banda, moyo, dube, zulu}, "4 Employees Printed Totals 36.00 47.00 83.00"},
        {"society AAA", true, false, "AAA", {dube, zulu}, "2 Employees Printed Totals 25.00 40.00 65.00"},
    };
    for (const Case& k : cases) {
        MedAidOptions o;
        o.nameOrder = k.nameOrder;
        o.year = 2024;
        o.fromperiod = 1;
        o.toperiod = 3;
        o.allSocieties = k.all;
        o.medaid = QString::fromLatin1(k.medaid);
        const QStringList got = lines(o);
        QStringList body;
        // The pay points are 001 and 002, so a line beginning with "00" is an employee's; headings
        // and totals are passed over.
        for (const QString& l : got)
            if (l.startsWith(QStringLiteral("00")))
                body << l;
        EXPECT_EQ(body, k.expected) << k.name << "\n" << got.join('\n').toStdString();
        EXPECT_TRUE(got.contains(QString::fromLatin1(k.totals))) << k.name << "\n" << got.join('\n').toStdString();
        EXPECT_FALSE(got.join('\n').contains(QStringLiteral("500"))) << k.name;
    }
}

// The range is of the tax year: a period of tax year 2024 paid in 2025 counts, one of tax year
// 2023 paid in 2024 does not (rows written as the fixture's others are).
TEST_F(MedAidReport, TheRangeIsOfTheTaxYear)
{
    // This adds to Moyo's row of period 3: 4 + 1 = 5, 4 + 2 = 6, together 11.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1medaide, t1medaidc, t1medaiddep, t1medaidtot) "
                        "values ('ABC', '1003', 2024, 2, 2025, 1, 2, 0, 1)"));
    // It is Banda's only row in ABC, and its t1actyear stays 2024. With nothing left in the range
    // he must vanish from the list, not appear with zeros.
    exec(QStringLiteral("update qvtran set t1year = 2023 where t1comp = 'ABC' and t1number = '1002'"));
    MedAidOptions o;
    o.nameOrder = false;
    o.year = 2024;
    o.fromperiod = 1;
    o.toperiod = 3;
    o.allSocieties = true;
    const QStringList got = lines(o);
    const QString all = got.join('\n');
    EXPECT_TRUE(got.contains(QStringLiteral("001 1003 Moyo G M1003 5.00 6.00 11.00"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("1002 Banda"))) << all.toStdString();
}

TEST_F(MedAidReport, CurrentDeductionsInPayeeNameOrderOfThisCompanyOnly)
{
    Context& c = ctx();
    c.c2f6 = QStringLiteral("N");
    // One row of each company is there beforehand: a successful run must clear ABC's stale row and
    // leave XYZ's alone.
    exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq, a9number, a9name) values ('XYZ', 'ZZZ', 1, '1001', 'Other')"));
    exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq, a9number, a9name) values ('ABC', 'OLD', 1, '9999', 'Stale')"));
    // 1001 Zulu and 1002 Banda with deductions, 1003 Moyo with a row of zeros, 1004 without a row.
    const std::tuple<const char*, double, double, double> mtd[] = {{"1001", 10, 20, 5}, {"1002", 7, 3, 0}, {"1003", 0, 0, 0}};
    for (const auto& [number, e, co, dep] : mtd)
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3medaide, m3medaidc, m3medaiddep) values ('ABC', ?, ?, ?, ?)"),
             {QString::fromLatin1(number), e, co, dep});
    dm().ibquorin.commit();
    CurrentMedAidOptions o;
    int read = 0, printed = 0;
    // No medical-aid deduction in the period's control lines: refused, nothing emptied.
    EXPECT_FALSE(runCurrentMedicalAid(o, read, printed));
    // Both rows are still there, so the refusal came before any clearing.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha")).toInt(), 2);
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode) values ('ABC', '001', 2024, 3, 1, 93)"));
    dm().ibquorin.commit();
    // With the control line in place, this flag alone is now what makes the run refuse.
    c.c2f6 = QStringLiteral("Y");
    EXPECT_FALSE(runCurrentMedicalAid(o, read, printed));
    c.c2f6 = QStringLiteral("N");
    ASSERT_TRUE(runCurrentMedicalAid(o, read, printed));
    // All four employees of ABC are read, but only those with an amount are printed. Moyo's zeros
    // and Dube's missing row both leave them out.
    EXPECT_EQ(read, 4);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'XYZ'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'ABC' and a9number = '9999'")).toInt(), 0);
    const QStringList lines = rep::pageLines(rep::render(*currentMedAidLayout(o), true), 0);
    QStringList body;
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("100")))
            body << l;
    // Banda precedes Zulu although his number is higher, so the order is by name. Zulu's first
    // amount includes the dependants: 10 + 5 = 15, and with the company's 20 it makes 35.
    EXPECT_EQ(body, (QStringList{QStringLiteral("1002 Banda BBB G M1002 0 7.00 3.00 10.00"),
                                 QStringLiteral("1001 Zulu AAA G Gold M1001 01/02/1980 0 15.00 20.00 35.00")}))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Employees Printed Company Totals 22.00 23.00 45.00"))) << lines.join('\n').toStdString();
    o.specific = true;
    o.medaid = QStringLiteral("AAA");
    ASSERT_TRUE(runCurrentMedicalAid(o, read, printed));
    // Dube belongs to AAA too but has no deductions, which leaves Zulu.
    EXPECT_EQ(printed, 1);

    // A payee row that cannot be written: the run stops and the rows are as they were.
    const QString before = scalar(QStringLiteral("select list(a9comp || a9number) from (select a9comp, a9number from qvalpha order by 1, 2)")).toString();
    exec(QStringLiteral("create exception w77_refused 'refused'"));
    dm().ibquorin.commit();
    // Only Banda's row is refused. The exception is committed first because the trigger refers to
    // it.
    exec(QStringLiteral("create trigger w77_refuse for qvalpha before insert as begin if (new.a9number = '1002') then exception w77_refused; end"));
    dm().ibquorin.commit();
    // Banda belongs to BBB, so the run must take all societies again; limited to AAA it would
    // never try to write his row.
    o.specific = false;
    EXPECT_FALSE(runCurrentMedicalAid(o, read, printed));
    // The count goes back to 0 and does not keep the 1 of the run before.
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(scalar(QStringLiteral("select list(a9comp || a9number) from (select a9comp, a9number from qvalpha order by 1, 2)")).toString(), before);
    // The trigger goes first, as the exception cannot be dropped while it is in use. The checks
    // above are EXPECT, so this clearing up is reached even when one of them fails.
    exec(QStringLiteral("drop trigger w77_refuse"));
    exec(QStringLiteral("drop exception w77_refused"));
    dm().ibquorin.commit();
}

} // namespace
