// The P6 certificates: a page per QVP6 row of the return (this company, its year code, the
// pay-point and employee ranges) and the totals page with the sums, read back page by page.
#include "returns/zimra/zimrap6.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

struct ZimraP6Fixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    ZimraP6Fixture()
    {
        exec("insert into qvcompany (c2comp, c2name, c2zimraclientno, c2addr1) values ('ABC', 'Abc Traders', '200012', "
             "'P O Box 1')");
        exec("insert into qvquest (q1comp, q1seq, q1tinnumber) values ('ABC', '0', '2000123456')");
        exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '001', 'Head Office')");
        exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '002', 'Mine')");
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1idno, m1job) values ('ABC', '00001', '001', '63-123456A78', "
             "'Clerk')");
        row("ABC", "001", "00001", 2025, 1, 1234.56, 0, 100.25, QString::fromUtf8("O\u2019Neil"));
        row("ABC", "002", "00002", 2025, 2, 500, 100, 0, "Banda");
        row("ABC", "001", "00003", 1901, 3, 9999, 0, 0, "Other Return");
        row("XYZ", "001", "00001", 2025, 1, 7777, 0, 0, "Other Company");
    }
    void row(const char* comp, const char* ppt, const char* number, int code, int p6no, double salary, double bonus,
             double paye, const QString& name)
    {
        exec("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8p6no, p8salary, p8bonus, p8paye, p8name) values "
             "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {comp, ppt, number, code, p6no, salary, bonus, paye, name});
    }
    P6Options options()
    {
        P6Options o;
        o.comp = "ABC";
        o.year = 2025;
        o.yearCode = 2025;
        o.companyAsEmployer = true;
        o.runDate = "15/12/2026";
        o.runTime = "10:00";
        return o;
    }
};

TEST(ZimraP6, APagePerRowThenTheTotals)
{
    ZimraP6Fixture f;
    const P6Result r = buildP6Certificates(f.db(), f.options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.certificates, 2);
    ASSERT_EQ(r.document.pages.size(), 3u);
    const QStringList first = qv::rep::pageLines(r.document, 0);
    for (const char* l : {"P6 Number 1", "Employer's Name   Abc Traders", "Employer's TIN Number 2000123456",
                          "Employee Number 001/00001", "I.D. Number 63-123456A78", "Job Title Clerk",
                          "Salaries,Wages,Overtime 1,234.56", "P.A.Y.E. 100.25",
                          "Earnings and Deductions for the Year Ended 31st December 2025"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(l))) << l << "\n" << first.join('\n').toStdString();
    EXPECT_TRUE(first.contains(QString::fromUtf8("Employee's Name O\u2019Neil")));
    const QStringList totals = qv::rep::pageLines(r.document, 2);
    for (const char* l : {"P6 Totals", "Employer's BP Number 200012", "Salaries,Wages,Overtime 1,734.56",
                          "Bonus Including Non-taxed 100.00", "Total Allowances 1,834.56", "P.A.Y.E. 100.25"})
        EXPECT_TRUE(totals.contains(QString::fromLatin1(l))) << l << "\n" << totals.join('\n').toStdString();
}

TEST(ZimraP6, RangesAndTheEmployerOfAPayPoint)
{
    ZimraP6Fixture f;
    P6Options o = f.options();
    o.fromPpt = o.toPpt = "002";
    o.companyAsEmployer = false;
    const P6Result r = buildP6Certificates(f.db(), o);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.certificates, 1);
    EXPECT_TRUE(qv::rep::pageLines(r.document, 0).contains("Employer's Name   Mine"));
    o.fromPpt = o.toPpt = "001";
    o.fromEmployee = o.toEmployee = "00002";
    EXPECT_EQ(buildP6Certificates(f.db(), o).certificates, 0);   // the totals page alone
}

TEST(ZimraP6, YearCodes)
{
    EXPECT_EQ(p6PrintYearCode(2024, 1, true, false), 20241);
    EXPECT_EQ(p6PrintYearCode(2024, 2, false, false), 20244);
    EXPECT_EQ(p6PrintYearCode(2021, 0, true, false), 1921);
    EXPECT_EQ(p6PrintYearCode(2021, 0, false, false), 2021);
    EXPECT_EQ(p6PrintYearCode(2020, 2, false, true), 1920);
    EXPECT_EQ(p6PrintYearCode(2025, 0, false, true), 2025);
}

// The pay points' marks: "Y" for a pay point with P6 rows, "N" without; a blank BP number takes
// the company's client number, a set one stays; the other company's pay points are left alone.
TEST(ZimraP6, PayPointMarks)
{
    ZimraP6Fixture f;
    f.exec("insert into qvppt (p1comp, p1ppt, p1desc, p1bpno, p1print) values ('ABC', '003', 'Farm', ' 777 ', 'Y')");
    f.exec("update qvppt set p1bpno = '   ' where p1comp = 'ABC' and p1ppt = '002'");
    f.exec("insert into qvcompany (c2comp, c2name, c2zimraclientno) values ('XYZ', 'Xyz', '999999')");
    f.exec("insert into qvppt (p1comp, p1ppt, p1desc, p1print) values ('XYZ', '002', 'Other', 'Y')");
    markP6PayPoints(f.db(), "ABC");
    auto mark = [&](const char* comp, const char* ppt) {
        return f.db().scalar("select p1print || '|' || trim(coalesce(p1bpno, '')) from qvppt where p1comp = ? and p1ppt = ?",
                             {comp, ppt})
            .toString();
    };
    EXPECT_EQ(mark("ABC", "001"), "Y|200012");
    EXPECT_EQ(mark("ABC", "002"), "Y|200012");
    EXPECT_EQ(mark("ABC", "003"), "N|777");
    EXPECT_EQ(mark("XYZ", "002"), "Y|");
}

} // namespace
