// Report 23, the NSSA remittance advice, over one employee's history of a local-only, a US$-only
// and a two-currency period: the WCIF amounts and contributions by the currency choice and the
// period's mode, the NSSA split and contributions by the currency box and the pay frequency, the
// consultant, the 2025 leave-pay rule, the 2024 rescale, and the guards of the split (no earnings
// at all, a cross rate of 0).
#include "reports/nssarecord.h"
#include "reports/commonrun.h"

#include "common/companytest.h"
#include "reports/employeenumbers.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {

using reporttest::E1;

class NssaRecord : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2025;
        c.c2period = 11;
        c.c2paid = QStringLiteral("M");
        c.c2paydate = QStringLiteral("25/11/2025");
        c.p7flag122 = QStringLiteral("E");
        c.periodcurrency.fill(QString());
        c.periodcurrency[1] = QStringLiteral("N");
        c.periodcurrency[2] = QStringLiteral("A");
        c.periodcurrency[3] = QStringLiteral("E");
        c.periodrate.fill(25);
        c.periodconvrate.fill(0);
        c.m1number = E1;
        c.m1nec = QStringLiteral("NEA");
        c.m1salary = 1000;
        c.callmode = QStringLiteral("P");
        c.reportno = 23;
        if (scalar(QStringLiteral("select count(*) from qvcompany where c2comp = 'ABC'")).toInt() == 0)
            exec(QStringLiteral("insert into qvcompany (c2comp, c2name) values ('ABC', 'Company')"));
        exec(QStringLiteral("update qvcompany set c2nssae = 4.5, c2nssac = 4.5 where c2comp = 'ABC'"));
        exec(QStringLiteral("delete from qvnec where n2nec = 'NEA'"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values ('NEA', 2)"));
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1current, m1nec, m1salary) values ('ABC', ?, 'Moyo', 'Y', "
                            "'NEA', 1000)"),
             {E1});
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', ?, 'P')"), {E1});
        // Period, net salary, US$ salary, insurable, NSSA employee, employer, US$ employee, employer,
        // back pay, US$ back pay, US$ leave pay, ZWL leave pay.
        const std::array<double, 12> rows[] = {{1, 1000, 0, 1000, 45, 45, 0, 0, 0, 7, 5, 0},
                                               {2, 300, 0, 300, 13.5, 13.5, 0, 0, 20, 0, 0, 10},
                                               {3, 2500, 100, 5000, 112.5, 112.5, 4.5, 4.5, 0, 0, 50, 0}};
        for (const auto& r : rows)
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nstsalary, t1nssai, t1nssae, t1nssac, "
                                "t1usdnssae, t1usdnssac, t1backpaysal, t1usbackpay, t1usdlvepay, t1zwllvepay) values ('ABC', ?, 2025, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {E1, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]});
        dm().ibquorin.commit();
    }

    // The report row of the periods from .. to with the box and currency choice.
    void record(int from, int to, const char* box, const char* choice = "N")
    {
        Context& c = ctx();
        c.fromperiod = from;
        c.toperiod = to;
        CommonRun& run = commonrun();
        run = CommonRun{};
        run.boxes.boxes.cmbnostra = QLatin1String(box);
        request().currencychoice = QLatin1String(choice);
        clearaccumulators();
        c.willprint = QStringLiteral("R");
        b16checkrec();
    }
    static double at(int k) { return double(commonrun().rowamt[size_t(k)]); }
    static bool selected() { return ctx().willprint == QLatin1String("Y"); }
};

TEST_F(NssaRecord, WcifByCurrencyChoiceAndPeriodMode)
{
    struct Case {
        const char* what;
        int period;
        const char* choice;
        double row1, row2, row6, row7;
    } cases[] = {
        // A local period: the net salary; its US$ back and leave pay add nothing to the US$ base.
        {"local", 1, "N", 1000, 20, 0, 0},
        // US$ only: the back pay and ZWL leave pay go to both bases.
        {"US$ only", 2, "N", 330, 6.6, 30, 0.6},
        // Both currencies, US$ report: the US$ base (salary + leave pay) is the only WCIF amount.
        {"US$ report", 3, "Y", 150, 3, 0, 0},
        {"both", 3, "N", 2500, 50, 150, 3},
    };
    for (const Case& k : cases) {
        record(k.period, k.period, "Both", k.choice);
        EXPECT_TRUE(selected()) << k.what;
        EXPECT_NEAR(at(1), k.row1, 1e-6) << k.what;
        EXPECT_NEAR(at(2), k.row2, 1e-6) << k.what;
        EXPECT_NEAR(at(6), k.row6, 1e-6) << k.what;
        EXPECT_NEAR(at(7), k.row7, 1e-6) << k.what;
        EXPECT_NEAR(double(commonrun().wcifrun21), k.row2, 1e-6) << k.what;
    }
}

TEST_F(NssaRecord, NssaByBoxModeAndFrequency)
{
    struct Case {
        const char* what;
        int from, to;
        const char* box;
        const char* paid;
        double row3, row4, row5;
    } cases[] = {
        // "ZWG" over a US$-only period: no contributions in the row, but he is printed.
        {"ZWG, US$ only, weekly", 2, 2, "ZWG", "W", 300, 0, 0},
        // Monthly: the worked-out contribution on top.
        {"ZWG, US$ only, monthly", 2, 2, "ZWG", "M", 300, 0, 27},
        {"Both, local", 1, 1, "Both", "W", 1000, 90, 0},
        // Both currencies, box "ZWG": the local share of the insurable earnings: 1000 local (40 US$
        // at 25) beside 150 US$ (salary and leave pay, counted in 2025 from period 11 on): 40 of 190.
        {"ZWG, both currencies", 3, 3, "ZWG", "W", 1052.63, 225, 0},
        // Over the range the insurable earnings are those of the last period, not a sum.
        {"Both, range", 1, 3, "Both", "W", 5000, 90 + 225, 27 + 9},
    };
    for (const Case& k : cases) {
        ctx().c2paid = QLatin1String(k.paid);
        record(k.from, k.to, k.box);
        EXPECT_TRUE(selected()) << k.what;
        EXPECT_NEAR(at(3), k.row3, 1e-6) << k.what;
        EXPECT_NEAR(at(4), k.row4, 1e-6) << k.what;
        EXPECT_NEAR(at(5), k.row5, 1e-6) << k.what;
    }
}

TEST_F(NssaRecord, LeavePayLeftOutIn2025BeforePeriodEleven)
{
    ctx().c2paid = QStringLiteral("W");
    record(3, 3, "US$");
    EXPECT_NEAR(at(3), 157.89, 1e-6);   // 5000 x 150/190 / 25
    ctx().c2period = 10;
    record(3, 3, "US$");
    EXPECT_NEAR(at(3), 142.86, 1e-6);   // 5000 x 100/140 / 25
}

TEST_F(NssaRecord, ConsultantAddsNothing)
{
    exec(QStringLiteral("update qvpersonal set p6etype = 'N' where p6comp = 'ABC' and p6number = ?"), {E1});
    dm().ibquorin.commit();
    record(1, 3, "Both");
    EXPECT_FALSE(selected());
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(at(k), 0) << k;
    EXPECT_EQ(double(commonrun().wcifrun21), 0);
}

// Only a personal record of type "N" makes him a consultant: not a lower-case "n", another type,
// an empty type or no personal record at all, nor another employee's "N".
TEST_F(NssaRecord, ConsultantByTheEmployeesOwnType)
{
    const QString other = QStringLiteral("    2");
    exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', ?, 'N')"), {other});
    struct Case {
        const char* what;
        QVariant type;   // invalid: no personal record
        bool consultant;
    } cases[] = {
        {"N", QStringLiteral("N"), true},          {"n", QStringLiteral("n"), false},
        {"P", QStringLiteral("P"), false},         {"F", QStringLiteral("F"), false},
        {"null", QVariant(QMetaType(QMetaType::QString)), false}, {"no record", QVariant(), false},
    };
    for (const Case& k : cases) {
        exec(QStringLiteral("delete from qvpersonal where p6comp = 'ABC' and p6number = ?"), {E1});
        if (k.type.isValid())
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', ?, ?)"), {E1, k.type});
        dm().ibquorin.commit();
        record(1, 1, "Both");
        EXPECT_EQ(selected(), !k.consultant) << k.what;
        EXPECT_NEAR(at(1), k.consultant ? 0 : 1000, 1e-6) << k.what;
    }
}

TEST_F(NssaRecord, SplitGuards)
{
    // No NSSA earnings in either currency: a US$ share of 0, not 0 / 0.
    EXPECT_EQ(double(nssaUsdShare(0, 0, 25)), 0);
    exec(QStringLiteral("update qvtran set t1nstsalary = 0, t1usdlvepay = 0 where t1period = 3"));
    dm().ibquorin.commit();
    ctx().m1salary = 0;
    ctx().c2paid = QStringLiteral("W");
    record(3, 3, "US$");
    EXPECT_FALSE(std::isnan(at(3)));
    EXPECT_EQ(at(3), 0);
    // A period without a cross rate cannot be split: the run stops naming it.
    ctx().m1salary = 1000;
    ctx().periodrate[3] = 0;
    try {
        record(3, 3, "ZWG");
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("period 3 of 2025"))) << e.what();
    }
}

TEST_F(NssaRecord, ZigPeriodsOf2024RescaledAtTheFixedRateWithoutOne)
{
    Context& c = ctx();
    c.viewyear = 2024;
    exec(QStringLiteral("update qvtran set t1year = 2024"));
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused) values ('ABC', '999', 2024, 1, "
                        "'N', 'N')"));
    exec(QStringLiteral("update qvtran set t1netsal = ?, t1nssae = ?, t1nssac = ? where t1period = 1"),
         {2498.7242 * 1000, 2498.7242 * 45, 2498.7242 * 45});
    dm().ibquorin.commit();
    record(1, 1, "Both");
    EXPECT_NEAR(at(1), 1000, 1e-6);
    EXPECT_NEAR(at(4), 90, 1e-6);
    // With the period's own rate.
    c.periodconvrate[1] = 2498.7242 / 2;
    record(1, 1, "Both");
    EXPECT_NEAR(at(1), 2000, 1e-6);
}

} // namespace
