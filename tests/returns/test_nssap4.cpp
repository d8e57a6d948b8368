// The NSSA P4 file: its lines byte for byte against texts built by hand, the quoting of a name with
// a comma, the refusal of a character the code page lacks, the file name, the per-row conversions
// and guards, and history rows stored out of period order. The runs over a history the pay run
// made are in the app tests (app_payrunnssap4).
#include "returns/nssa/nssap4.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace qv::nssa;

TEST(NssaP4, Amounts)
{
    EXPECT_EQ(p4Amount(1234.5L), "1234.50");
    EXPECT_EQ(p4Amount(0), "0.00");
    EXPECT_EQ(p4Amount(-5), "-5.00");
    EXPECT_EQ(p4Amount(-0.001L), "0.00");
    EXPECT_EQ(p4Amount(1234567.891L), "1234567.89");
    EXPECT_EQ(p4Rate(25.5L), "25.5000");
    EXPECT_EQ(p4Rate(1), "1.0000");
}

TEST(NssaP4, HeaderLines)
{
    EXPECT_EQ(p4HeaderLine(false, 25.5L, false).bytes,
              "SSRNumber,WorksNumber,SSNNumber,NationalIDNumber,Period,BirthDate,Surname,Firstname,StartDate,EndDate,"
              "POBSInsurableEarnings,POBSContributions,BasicAPWCS,ActualInsurableEarnings,25.5000\r\n");
    EXPECT_EQ(p4HeaderLine(true, 25.5L, false).bytes,
              "SSRNumber,WorksNumber,SSNNumber,NationalIDNumber,Period,BirthDate,Surname,Firstname,StartDate,EndDate,"
              "Empl NSSA,Comp NSSA,Empl US$ NSSA,Comp US$ NSSA,Insurable,ZWG APWCS,US$ APWCS,25.5000,,,\r\n");
    EXPECT_EQ(p4HeaderLine(true, 1, true).bytes,
              "SSRNumber,WorksNumber,SSNNumber,NationalIDNumber,Period,BirthDate,Surname,Firstname,StartDate,EndDate,"
              "Empl NSSA,Comp NSSA,Empl US$ NSSA,Comp US$ NSSA,Insurable,ZWG APWCS,US$ APWCS,1.0000,MTD Salary,"
              "MTD Allowances,Insurable\r\n");
}

P4Employee smith()
{
    P4Employee e;
    e.ssrNumber = "12 345 678";
    e.number = "001";
    e.nssaNumber = "N123";
    e.idNumber = "63123456A78";
    e.period = "2505";
    e.birth = "05/03/1980";
    e.surname = "Smith, Jr";
    e.firstNames = QString::fromUtf8("Zo\u00e9");
    e.start = "01/01/2020";
    e.insurable = 1234.5L;
    e.totalNssa = -5;
    e.wcifSalary = 0;
    e.employeeNssa = 1;
    e.employerNssa = 2;
    e.employeeUsdNssa = 3;
    e.employerUsdNssa = 4;
    e.localWcif = 5;
    e.usdWcif = 6.5L;
    return e;
}

TEST(NssaP4, DetailLines)
{
    const QByteArray common = "     12 345 678,  001,        N123, 63123456A78,2505,05/03/1980,\"Smith, Jr\",Zo\xe9,"
                              "01/01/2020,31/12/9999,";
    EXPECT_EQ(p4DetailLine(smith(), false).bytes, common + "1234.50,-5.00,0.00,1234.50\r\n");
    EXPECT_EQ(p4DetailLine(smith(), true).bytes, common + "1.00,2.00,3.00,4.00,1234.50,5.00,6.50,,,\r\n");
    P4Employee mtd = smith();
    mtd.withMtd = true;
    mtd.mtdSalary = 100;
    mtd.mtdAllowances = 20.25L;
    mtd.mtdInsurable = 120.25L;
    mtd.end = "30/06/2025";
    mtd.surname = QString::fromUtf8("O\u2019Neil \"Jack\"");
    EXPECT_EQ(p4DetailLine(mtd, true).bytes,
              "     12 345 678,  001,        N123, 63123456A78,2505,05/03/1980,\"O\x92Neil \"\"Jack\"\"\",Zo\xe9,"
              "01/01/2020,30/06/2025,1.00,2.00,3.00,4.00,1234.50,5.00,6.50,100.00,20.25,120.25\r\n");
    // Longer values are written whole.
    P4Employee wide = smith();
    wide.number = "1234567";
    wide.surname = "Moyo";
    EXPECT_TRUE(p4DetailLine(wide, false).bytes.contains(",1234567,"));
}

TEST(NssaP4, CharacterOutsideTheCodePageStopsTheLine)
{
    struct Case {
        void (*change)(P4Employee&);
        const char* field;
    } cases[] = {
        {[](P4Employee& e) { e.surname = QString::fromUtf8("Ko\u0142o"); }, "Surname"},
        {[](P4Employee& e) { e.firstNames = QString::fromUtf8("\u0160\u0101ra"); }, "First names"},
        {[](P4Employee& e) { e.nssaNumber = QString::fromUtf8("N\u2460"); }, "NSSA number"},
    };
    for (const auto& c : cases) {
        P4Employee e = smith();
        c.change(e);
        const P4Line l = p4DetailLine(e, false);
        EXPECT_FALSE(l.ok()) << c.field;
        EXPECT_TRUE(l.bytes.isEmpty());
        EXPECT_TRUE(l.error.contains("Employee 001")) << l.error.toStdString();
        EXPECT_TRUE(l.error.contains(c.field)) << l.error.toStdString();
    }
}

TEST(NssaP4, FileNames)
{
    P4NameParts p;
    p.companyCode = "ABC";
    p.dateStamp = " 151225";
    p.nssaNumber = " 12 345/678 ";
    p.currency = "Z";
    EXPECT_EQ(p4FileName(p), "ABC Current NSSA P4 151225 SSR 12345678 - ZWG .csv");
    p.current = false;
    p.year = 2025;
    p.fromPeriod = 3;
    p.toPeriod = 5;
    p.currency = "U";
    p.councilCode = "E:\\1";
    p.extras = true;
    EXPECT_EQ(p4FileName(p), "NSSA P4 E1 Extras 151225 2025 Per 3-5 SSR 12345678 - US$ .csv");
    p.toPeriod = 3;
    p.councilCode.clear();
    p.extras = false;
    p.currency = "B";
    p.title = "WCIF Breakdown";
    p.extension = "xls";
    EXPECT_EQ(p4FileName(p), "WCIF Breakdown 151225 2025 Per 3 SSR 12345678 - Both .xls");
    p.current = true;
    p.basic = true;
    p.title = "NSSA";
    EXPECT_EQ(p4FileName(p), "ABC Current NSSA Basic  151225 SSR 12345678 - Both .xls");
}

TEST(NssaP4, RowConversions)
{
    // One row of each mode, reported in each currency, at rate 25, percentages 4.5 + 4.5. A period
    // paid in ZWG only goes into a US$ report at the rate, as a US$ one goes into a ZWG report.
    P4Row n{"N", 5, 25, 45, 45, 1000, 0, 0, 1000, 1000};
    P4Row a{"A", 5, 25, 4.5L, 4.5L, 100, 0, 0, 100, 100};
    P4Row e{"E", 5, 25, 40, 40, 6000, 5, 5, 1000, 900, 200};
    struct Case {
        const P4Row* row;
        const char* currency;
        long double insurable, employee, employer, total, usdEmployee, usdEmployer;
    } cases[] = {
        {&n, "Z", 1000, 45, 45, 90, 0, 0},         {&n, "U", 40, 1.8L, 1.8L, 3.6L, 0, 0},
        {&n, "B", 1000, 45, 45, 90, 0, 0},         {&a, "Z", 2500, 112.5L, 112.5L, 225, 0, 0},
        {&a, "U", 100, 4.5L, 4.5L, 9, 0, 0},       {&a, "B", 100, 0, 0, 9, 4.5L, 4.5L},
        {&e, "Z", 1000, 40, 40, 80, 0, 0},         {&e, "U", 200, 5, 13, 18, 0, 0},
        {&e, "B", 6000, 40, 40, 540, 5, 5},
    };
    for (const auto& c : cases) {
        P4Rules r;
        r.currency = c.currency;
        r.rate = 25;
        r.employeePercent = 4.5L;
        r.employerPercent = 4.5L;
        r.year = 2025;
        P4Accum acc;
        p4AccumulateRow(acc, *c.row, r);
        const std::string what = c.row->mode.toStdString() + "/" + c.currency;
        EXPECT_EQ(p4Amount(acc.insurable), p4Amount(c.insurable)) << what;
        EXPECT_EQ(p4Amount(acc.employeeNssa), p4Amount(c.employee)) << what;
        EXPECT_EQ(p4Amount(acc.employerNssa), p4Amount(c.employer)) << what;
        EXPECT_EQ(p4Amount(acc.totalNssa), p4Amount(c.total)) << what;
        EXPECT_EQ(p4Amount(acc.employeeUsdNssa), p4Amount(c.usdEmployee)) << what;
        EXPECT_EQ(p4Amount(acc.employerUsdNssa), p4Amount(c.usdEmployer)) << what;
        EXPECT_TRUE(acc.include) << what;
    }
}

TEST(NssaP4, RowGuards)
{
    P4Rules r;
    r.employeePercent = 4.5L;
    r.employerPercent = 4.5L;
    r.year = 2025;
    // A reversal in a mixed period without pay: the US$ share is 0, not a division by 0.
    P4Accum acc;
    r.rate = 25;
    p4AccumulateRow(acc, P4Row{"E", 5, 25, -2.5L, -2.5L}, r);
    EXPECT_EQ(p4Amount(acc.insurable), "0.00");
    EXPECT_EQ(p4Amount(acc.totalNssa), "-5.00");
    // A rate of 0 where a row must be converted stops the run.
    r.rate = 0;
    for (const char* mode : {"E", "C"}) {
        P4Accum z;
        EXPECT_THROW(p4AccumulateRow(z, P4Row{mode, 5, 0, 40, 40, 6000, 5, 5, 1000, 900, 200}, r), std::runtime_error);
    }
    P4Accum usOnly;
    EXPECT_THROW(p4AccumulateRow(usOnly, P4Row{"A", 5, 0, 4.5L, 4.5L, 100}, r), std::runtime_error);
    r.currency = "U";
    EXPECT_NO_THROW(p4AccumulateRow(usOnly, P4Row{"A", 5, 0, 4.5L, 4.5L, 100}, r));
    // A ZWG-only period in a US$ report without a rate is refused, never taken one to one.
    P4Accum zwgOnly;
    EXPECT_THROW(p4AccumulateRow(zwgOnly, P4Row{"N", 5, 0, 45, 45, 1000, 0, 0, 1000, 1000}, r), std::runtime_error);
    EXPECT_EQ(p4Amount(zwgOnly.insurable), "0.00");
    // The rebuild of a year before 2024 needs a combined percentage.
    P4Rules old;
    old.year = 2023;
    P4Accum y;
    y.monthLocalNssa[3] = 90;
    EXPECT_THROW(p4WholeYearInsurable(y, old), std::runtime_error);
    old.employeePercent = 4.5L;
    old.employerPercent = 4.5L;
    y.monthUsdNssa[4] = 9;
    y.monthRate[4] = 10;
    p4WholeYearInsurable(y, old);
    EXPECT_EQ(p4Amount(y.insurable), "2000.00");
}

// The single-currency WCIF field over a range that mixes periods: every row counts in the report's
// currency (rate 25): a US$-only period's net pay and back pay in a US$ report, at the rate in a ZWG
// one; a mixed period's own part; a ZWG-only period's net pay at the rate in a US$ report.
TEST(NssaP4, WcifSalaryOfAMixedRangeIsInTheReportsCurrency)
{
    // mode, month, rate, nssae, nssac, nssai, usdnssae, usdnssac, salary, netsal, usdsalary, usdstamt,
    // shortd, shortud, backpay
    const P4Row a{"A", 4, 25, 4.5L, 4.5L, 100, 0, 0, 100, 100, 0, 0, 0, 0, 10};
    const P4Row e{"E", 5, 25, 40, 40, 6000, 5, 5, 1000, 900, 200};
    const P4Row n{"N", 3, 25, 45, 45, 1000, 0, 0, 1000, 1000};
    struct Case {
        std::vector<const P4Row*> rows;
        const char* currency;
        long double wcif;
    } cases[] = {
        {{&a, &e}, "U", 110 + 200},  {{&e, &a}, "U", 200 + 110},  {{&n, &a}, "U", 40 + 110},
        {{&a, &e}, "Z", 2750 + 900}, {{&e, &a}, "Z", 900 + 2750}, {{&n, &e}, "Z", 1000 + 900},
    };
    for (const auto& c : cases) {
        P4Rules r;
        r.currency = c.currency;
        r.rate = 25;
        r.employeePercent = 4.5L;
        r.employerPercent = 4.5L;
        r.year = 2025;
        P4Accum acc;
        std::string what = c.currency;
        for (const P4Row* row : c.rows) {
            p4AccumulateRow(acc, *row, r);
            what += " " + row->mode.toStdString();
        }
        EXPECT_EQ(p4Amount(p4WcifSalary(acc, r)), p4Amount(c.wcif)) << what;
    }
}

struct NssaP4Fixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    void period(const QString& comp, int p, const QString& letter, double rate, const QString& payday)
    {
        // The periods of a history laid down out of period order (below), which no run does: the
        // pay update closes each period after the one before it, so its periods are written with it.
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, ?)",
             {comp, p, letter});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate, c3payday) values (?, 2025, ?, ?, ?)",
             {comp, p, rate, payday});
    }
    void employee(const QString& comp, const QString& number, const QString& surname, const QString& first,
                  const QString& etype = "P")
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1idno, m1nec) "
             "values (?, ?, '001', ?, ?, 'N123', '63-123456A78', 'E01')",
             {comp, number, surname, first});
        exec("insert into qvpersonal (p6comp, p6number, p6etype) values (?, ?, ?)", {comp, number, etype});
        exec("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end) values (?, ?, '05/03/1980', "
             "'01/01/2020', '')",
             {comp, number});
    }
    // nssae, nssac, nssai, usdnssae, usdnssac, salary, netsal, usdsalary
    void tran(const QString& comp, const QString& number, int p, const QString& payday, QVariantList f)
    {
        // A history row written out of period order: the pay update writes each period's history
        // after the period before it, so no run lays the rows down in another order.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1nssae, t1nssac, t1nssai, "
             "t1usdnssae, t1usdnssac, t1salary, t1netsal, t1nstsalary) values (?, ?, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             QVariantList{comp, number, p, payday} + f);
    }
    P4Options options(const QString& comp, const QString& currency)
    {
        P4Options o;
        o.comp = comp;
        o.companyMode = "E";
        o.year = 2025;
        o.current = false;
        o.currentPeriod = 6;
        o.fromPeriod = 3;
        o.toPeriod = 5;
        o.currency = currency;
        o.employeePercent = 4.5L;
        o.employerPercent = 4.5L;
        o.companyNssaNumber = "12 345 678";
        o.csvPath = root.file(comp + " NSSA P4.csv");
        return o;
    }
};

// History rows stored out of period order are taken in period order: the insurable earnings are
// the last period's. An absent employee is reported.
TEST(NssaP4Run, HistoryRowsAreTakenInPeriodOrder)
{
    NssaP4Fixture f;
    f.exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('A01', '001', 'Head Office')");
    f.period("A01", 3, "N", 1, "28/03/2025");
    f.period("A01", 4, "N", 1, "28/04/2025");
    f.period("A01", 5, "N", 1, "28/05/2025");
    f.employee("A01", "00001", "Moyo", "Rudo");
    // The pay update writes each period's history after the period before it, so no run lays the
    // rows down out of period order: they are written here, the last period first.
    f.tran("A01", "00001", 5, "28/05/2025", {9, 9, 200, 0, 0, 200, 200, 0});
    f.tran("A01", "00001", 3, "28/03/2025", {9, 9, 300, 0, 0, 300, 300, 0});
    f.tran("A01", "00001", 4, "28/04/2025", {9, 9, 400, 0, 0, 400, 400, 0});
    f.exec("update qvmaster set m1absent = 'Y' where m1comp = 'A01'");
    const P4Result r = runP4(f.db(), f.options("A01", "Z"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_TRUE(r.text.endsWith(",Moyo,Rudo,01/01/2020,31/12/9999,200.00,54.00,900.00,200.00\r\n")) << r.text.toStdString();
}

} // namespace
