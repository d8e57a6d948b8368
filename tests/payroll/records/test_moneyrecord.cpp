// The money record in the run: amounts taken as entered or left to the calculation, carried
// amounts and their 2024 conversion, leave paid in advance, medical aid from the scheme table,
// the taxable-deduction total and the deductible pension cap.
#include "payroll/records/moneyrecord.h"

#include "common/context.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class MoneyRecord : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        Context& c = ctx();
        c.c2period = 3;
        c.c2pdaysleft = 10;
        c.c3finalfds = N;
        c.c2autopension = c.c2autonssa = c.c2autonec = Y;
        c.c2automedaid = N;
        c.m1taxind = N;
        c.m1unionfl = Y;
        c.q1flag72 = Y;
        c.q1flag75 = Y;
        payemp().anyearn = payemp().zwgearn = Y;
        paygen().m1autopen = N;
    }

    void addMoney(QVariantMap cols)
    {
        cols.insert(QStringLiteral("M2COMP"), QStringLiteral("ABC"));
        cols.insert(QStringLiteral("M2NUMBER"), QStringLiteral("00001"));
        insertRow(QStringLiteral("QVMONEY"), cols);
        commit();
    }
    void read()
    {
        ASSERT_TRUE(locatemoney());
        qv::readmoney();
    }
};

TEST_F(MoneyRecord, AmountsTakenAsEnteredOnlyWhenNotWorkedOut)
{
    addMoney({{"M2PENSIONE", 11.0}, {"M2PENUE", 3.0}, {"M2NSSAE", 12.0}, {"M2NSSAUE", 4.0}, {"M2NECE", 13.0},
              {"M2USDNECE", 5.0}, {"M2GRATUITY", 14.0}, {"M2TAXAMT", 15.0}, {"M2NSTTAXAMT", 6.0}, {"M2UNION", 7.0},
              {"M2SAVINGS", 8.0}});
    struct Case {
        const char *autopension, *autopen, *autonssa, *nssafl, *autonec, *taxind;
        double pension, usdpension, nssa, usdnssa, nec, usdnec, gratuity, taxamt, usdtaxamt;
    };
    const Case cases[] = {
        // everything worked out by the run: nothing of the record is taken but the directive
        {"Y", "N", "Y", "N", "Y", "N", 0, 0, 0, 0, 0, 0, 0, 15, 6},
        // nothing automatic: every amount as entered
        {"N", "N", "N", "N", "N", "N", 11, 3, 12, 4, 13, 5, 14, 15, 6},
        // the employee's own switches: pension only ("1"), gratuity only ("2"), NSSA as entered ("A")
        {"Y", "1", "Y", "A", "Z", "N", 11, 3, 12, 4, 0, 0, 0, 15, 6},
        {"Y", "2", "Y", "N", "Y", "N", 0, 0, 0, 0, 0, 0, 14, 15, 6},
        // tax indicator "A" or "E": a stored directive is ignored
        {"Y", "Y", "Y", "N", "Y", "A", 11, 3, 0, 0, 0, 0, 14, 0, 0},
        {"Y", "Y", "Y", "N", "Y", "E", 11, 3, 0, 0, 0, 0, 14, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(k.autopension, k.autopen, k.autonssa, k.nssafl, k.autonec, k.taxind).toStdString());
        clearPayEmployee();
        payemp().anyearn = payemp().zwgearn = Y;
        Context& c = ctx();
        c.c2autopension = QString::fromLatin1(k.autopension);
        paygen().m1autopen = QString::fromLatin1(k.autopen);
        c.c2autonssa = QString::fromLatin1(k.autonssa);
        c.m1nssafl = QString::fromLatin1(k.nssafl);
        c.c2autonec = QString::fromLatin1(k.autonec);
        c.m1taxind = QString::fromLatin1(k.taxind);
        read();
        const PayEmployee& e = payemp();
        EXPECT_DOUBLE_EQ(double(e.m2pensione), k.pension);
        EXPECT_DOUBLE_EQ(double(e.m2penue), k.usdpension);
        EXPECT_DOUBLE_EQ(double(e.m2nssae), k.nssa);
        EXPECT_DOUBLE_EQ(double(e.m2nssaue), k.usdnssa);
        EXPECT_DOUBLE_EQ(double(e.m2nece), k.nec);
        EXPECT_DOUBLE_EQ(double(e.m2usdnece), k.usdnec);
        EXPECT_DOUBLE_EQ(double(e.m2gratuity), k.gratuity);
        EXPECT_DOUBLE_EQ(double(e.m2taxamt), k.taxamt);
        EXPECT_DOUBLE_EQ(double(e.m2nsttaxamt), k.usdtaxamt);
        EXPECT_DOUBLE_EQ(double(e.m2union), 7);
        EXPECT_DOUBLE_EQ(double(e.m2savings), 8);
    }
}

TEST_F(MoneyRecord, PensionPercentageFallsBackToTheCompanys)
{
    addMoney({{"M2PENPCENT", 0.0}});
    ctx().q1flag72 = N;
    ctx().c2pense = 6.5;
    read();
    EXPECT_DOUBLE_EQ(double(payemp().m2penpcent), 6.5);
}

TEST_F(MoneyRecord, LeavePaidInAdvanceOutsideZeroToFiveIsNone)
{
    addMoney({{"M2LVEPERIODS", 7}});
    read();
    EXPECT_EQ(payemp().m2lveperiods, 0);
    EXPECT_EQ(payemp().periodsnow, 1);
    EXPECT_EQ(payemp().remainingpays, 10);
    clearPayEmployee();
    payemp().anyearn = Y;
    exec(QStringLiteral("update qvmoney set m2lveperiods = 3"));
    commit();
    read();
    EXPECT_EQ(payemp().periodsnow, 4);
    EXPECT_EQ(payemp().remainingpays, 7);
    // Final FDS period: no pays remain.
    ctx().c3finalfds = Y;
    read();
    EXPECT_EQ(payemp().remainingpays, 0);
}

TEST_F(MoneyRecord, CarriedAmountsClearedByEarnings)
{
    addMoney({{"M2NEGBF", 50.0}, {"M2NSTNEGBF", 5.0}, {"M2ROUNDBF", 0.40}, {"M2UROUNDBF", 0.30}});
    PayEmployee& e = payemp();
    read();
    EXPECT_DOUBLE_EQ(double(e.m2negbf), 50);
    EXPECT_DOUBLE_EQ(double(e.roundcarried), 0.40);
    EXPECT_DOUBLE_EQ(double(e.m2uroundbf), 0);   // no US$ lines
    // No earnings line with an amount: nothing carried.
    e.anyearn = N;
    read();
    EXPECT_DOUBLE_EQ(double(e.m2negbf), 0);
    EXPECT_DOUBLE_EQ(double(e.m2nstnegbf), 0);
    EXPECT_DOUBLE_EQ(double(e.roundcarried), 0);
    // Paid in both currencies with US$ lines only: the ZWG negative pay goes.
    e.anyearn = e.usdearn = Y;
    e.zwgearn = N;
    ctx().bothmode = true;
    ctx().zwgonly = false;
    read();
    EXPECT_DOUBLE_EQ(double(e.m2negbf), 0);
    EXPECT_DOUBLE_EQ(double(e.m2nstnegbf), 5);
    // Wholly in US$: the US$ negative pay joins the negative pay.
    ctx().bothmode = false;
    ctx().usdmode = true;
    e.zwgearn = Y;
    read();
    EXPECT_DOUBLE_EQ(double(e.m2negbf), 55);
    EXPECT_DOUBLE_EQ(double(e.m2nstnegbf), 0);
}

// A salary is pay as an earnings line is: an employee paid by his salary alone keeps what was
// carried to him in the currency of his salary; without days or a salary nothing is carried.
TEST_F(MoneyRecord, SalaryAloneKeepsTheCarriedAmounts)
{
    addMoney({{"M2NEGBF", 50.0}, {"M2NSTNEGBF", 5.0}, {"M2ROUNDBF", 0.40}, {"M2UROUNDBF", 0.30}});
    struct Case {
        const char* mode;   // "N" local only, "A" wholly US$, "E" both currencies, "C" percentage split
        double salary, usdsalary, days;
        double negbf, nstnegbf, roundcarried, uroundbf;
    } cases[] = {
        {"N", 1000, 0, 22, 50, 5, 0.40, 0},
        {"N", 1000, 0, 0, 0, 0, 0, 0},        // no days: not paid
        {"N", 0, 0, 22, 0, 0, 0, 0},          // no salary
        {"E", 0, 300, 22, 0, 5, 0.40, 0.30},  // US$ salary only: the local negative pay goes
        {"E", 1000, 0, 22, 50, 0, 0.40, 0.30},
        {"E", 1000, 300, 22, 50, 5, 0.40, 0.30},
        {"A", 800, 0, 22, 55, 0, 0.40, 0.30}, // wholly US$: both negative pays in the one
        {"C", 1000, 0, 22, 50, 5, 0.40, 0.30},
    };
    Context& c = ctx();
    PayEmployee& e = payemp();
    for (const Case& k : cases) {
        const QString mode = QLatin1String(k.mode);
        c.p7flag122 = QStringLiteral("E");
        c.zwgonly = mode == QLatin1String("N");
        c.usdmode = mode == QLatin1String("A");
        c.bothmode = mode == QLatin1String("E");
        c.pcentmode = mode == QLatin1String("C");
        c.m1salary = k.salary;
        c.m1nstsal = k.usdsalary;
        c.m1days = k.days;
        e.anyearn = e.usdearn = e.zwgearn = N;
        read();
        const std::string at = std::string(k.mode) + " " + std::to_string(k.salary) + "/" + std::to_string(k.usdsalary) + " days "
                               + std::to_string(k.days);
        EXPECT_DOUBLE_EQ(double(e.m2negbf), k.negbf) << at;
        EXPECT_DOUBLE_EQ(double(e.m2nstnegbf), k.nstnegbf) << at;
        EXPECT_DOUBLE_EQ(double(e.roundcarried), k.roundcarried) << at;
        EXPECT_DOUBLE_EQ(double(e.m2uroundbf), k.uroundbf) << at;
    }
}

TEST_F(MoneyRecord, CarriedAmounts2024ConvertedIntoZig)
{
    addMoney({{"M2NEGBF", 1356.0}, {"M2ROUNDBF", 6.78}});
    Context& c = ctx();
    c.c2taxyear = 2024;
    c.c2period = 5;
    c.periodcurrency[4] = N;
    c.periodprezig[4] = Y;
    c.c3zigrate = 13.56;
    read();
    EXPECT_DOUBLE_EQ(double(payemp().m2negbf), 100);
    EXPECT_DOUBLE_EQ(double(payemp().roundcarried), 0.5);
    // The previous period already in ZiG: nothing converted.
    c.periodprezig[4] = N;
    read();
    EXPECT_DOUBLE_EQ(double(payemp().m2negbf), 1356);
    // Another tax year: nothing converted.
    c.periodprezig[4] = Y;
    c.c2taxyear = 2025;
    read();
    EXPECT_DOUBLE_EQ(double(payemp().m2negbf), 1356);
}

TEST_F(MoneyRecord, UsdRoundingBecomesTheCarriedRoundingWhenTheCompanyTurnsToUsd)
{
    addMoney({{"M2ROUNDBF", 0.10}, {"M2UROUNDBF", 0.35}});
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("A");
    c.usdmode = true;
    c.periodcurrency[2] = QStringLiteral("E");
    payemp().usdearn = Y;
    read();
    EXPECT_DOUBLE_EQ(double(payemp().roundcarried), 0.35);
    EXPECT_DOUBLE_EQ(double(payemp().m2uroundbf), 0);
    c.periodcurrency[2] = QStringLiteral("A");
    read();
    EXPECT_DOUBLE_EQ(double(payemp().roundcarried), 0.10);
}

TEST_F(MoneyRecord, LeaveDueValueAndLeavePaidInAdvanceCounted)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2taxyear = c.viewyear = 2024;
    c.yearupdates = 2;
    c.c2paydate = QStringLiteral("25/03/2024");
    c.m1days = 0;   // no accrual this period
    c.p7flag88 = N;
    c.lvetype = QStringLiteral("SI");   // left by a leave screen: the run works normal leave
    c.m1lrate = 45.555;
    c.pptindex = 2;
    c.pptcount = 3;
    // The leave due is worked from the transactions: 5 days brought forward, 2 taken this period.
    insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2023}, {"T1PERIOD", 12},
                                         {"T1ACTYEAR", 2023}, {"T1LVEALLOW", 5}, {"T1CILL", 0}});
    insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", "ABC"}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", 2024}, {"L3PERIOD", 3},
                                          {"L3LVETYPE", "LE"}, {"L3TTYPE", "T"}, {"L3FROM", "2024/03/04"}, {"L3QTY", -2},
                                          {"L3ACTYEAR", 2024}});
    commit();
    // What the money record held is replaced by the worked figures.
    e.m2lvedue = 9;
    e.m2lvebf = 9;
    e.m2lvetaken = 7;
    e.m2lveperiods = 2;
    readleavedue();
    EXPECT_EQ(c.lvetype.trimmed(), QStringLiteral("LE"));
    EXPECT_DOUBLE_EQ(double(e.m2lvedue), 3);
    EXPECT_DOUBLE_EQ(double(e.m2lvebf), 5);
    EXPECT_DOUBLE_EQ(double(e.leavevalue), 136.66);   // 136.665 -> the half cent goes down
    EXPECT_DOUBLE_EQ(double(e.m2lvetaken), -2);
    EXPECT_DOUBLE_EQ(e.lvetakenvalue, -91.11) << "the value of the leave taken";
    EXPECT_EQ(payrun().pptoleave[2], 1);
    EXPECT_EQ(payrun().pptoleave[4], 1);
    // Out of range: not on leave paid in advance.
    e.m2lveperiods = 6;
    readleavedue();
    EXPECT_EQ(payrun().pptoleave[2], 1);
}

class MedicalAidScheme : public MoneyRecord {
protected:
    void SetUp() override
    {
        MoneyRecord::SetUp();
        insertRow(QStringLiteral("QVMEDAID"), {{"M4COMP", "ABC"}, {"M4MEDAID", "CIM"}, {"M4NAME", "Cimas"}});
        insertRow(QStringLiteral("QVMSCHEME"), {{"M6COMP", "ABC"}, {"M6MEDAID", "CIM"}, {"M6SCHEME", "A"}, {"M6CURR", "Y"}});
        commit();
        PayGen::MedAid other{QStringLiteral("PSM"), QStringLiteral("Psmas"), {}};
        other.schemes.push_back({QStringLiteral("A"), QString(), 1, 1, 1, 1, 1, 1, 1, 1});
        PayGen::MedAid cim{QStringLiteral("CIM"), QStringLiteral("Cimas"), {}};
        cim.schemes.push_back({QStringLiteral("B"), QString(), 99, 99, 99, 99, 99, 99, 99, 99});
        // self, spouse, kids, deps (employee) and the company's
        cim.schemes.push_back({QStringLiteral("A"), QString(), 40, 30, 10, 8, 60, 45, 15, 12});
        paygen().medaids = {other, cim};
        PayGen& g = paygen();
        g.m1medaid = QStringLiteral("CIM");
        g.m1mscheme = QStringLiteral("A");
        g.m1self = Y;
        g.m1wife = Y;
        g.m1mkids = 2;
        g.m1mnkids = 1;
        g.m1deps = 6;
        g.m1paymedaid = Y;
        ctx().c2automedaid = Y;
    }
};

TEST_F(MedicalAidScheme, SharesOfTheSchemeWithTheDependantsLimit)
{
    Context& c = ctx();
    c.q1maxdeps = 4;
    medicalaidscheme();
    EXPECT_DOUBLE_EQ(c.m2medaide, 40 + 30 + 2 * 10 + 1 * (10 + 15));    // 115
    EXPECT_DOUBLE_EQ(c.m2medaidc, 60 + 45 + 2 * 15 + 4 * 12);            // 183
    EXPECT_DOUBLE_EQ(c.m2medaiddep, 6 * 8 + 2 * 12);                     // the 2 extra dependants pay the company amount
    // No limit on dependants.
    c.q1maxdeps = 0;
    medicalaidscheme();
    EXPECT_DOUBLE_EQ(c.m2medaidc, 60 + 45 + 2 * 15 + 6 * 12);
    EXPECT_DOUBLE_EQ(c.m2medaiddep, 48);
}

TEST_F(MedicalAidScheme, CompanyLimitMovesTheExcess)
{
    Context& c = ctx();
    c.q1maxdeps = 4;
    c.q1maxmedaid = 160;   // company share 183: 23 over
    medicalaidscheme();
    EXPECT_DOUBLE_EQ(c.m2medaidc, 160);
    EXPECT_DOUBLE_EQ(c.m2medaiddep, 72 - 23);
    EXPECT_DOUBLE_EQ(c.m2medaide, 115);
    c.q1maxmedaid = 100;   // 83 over, more than the dependants' 72
    medicalaidscheme();
    EXPECT_DOUBLE_EQ(c.m2medaidc, 100);
    EXPECT_DOUBLE_EQ(c.m2medaiddep, 0);
    EXPECT_DOUBLE_EQ(c.m2medaide, 115 + 83);
}

TEST_F(MedicalAidScheme, UsdSchemeOfATwoCurrencyEmployeeAndUnknownScheme)
{
    Context& c = ctx();
    c.bothmode = true;
    c.zwgonly = false;
    medicalaidscheme();
    EXPECT_DOUBLE_EQ(c.m2nstmedaide, 115);
    EXPECT_DOUBLE_EQ(c.m2medaide, 0);
    // A scheme the society does not have: nothing worked out.
    c.m2medaide = c.m2nstmedaide = 0;
    paygen().m1mscheme = QStringLiteral("Z");
    medicalaidscheme();
    EXPECT_DOUBLE_EQ(c.m2medaide, 0);
    EXPECT_DOUBLE_EQ(c.m2nstmedaide, 0);
}

TEST_F(MedicalAidScheme, ReadMoneyWorksOutOrReadsTheMedicalAid)
{
    addMoney({{"M2MEDAIDE", 9.0}, {"M2MEDAIDC", 8.0}, {"M2MEDAIDDEP", 1.0}});
    ctx().q1maxdeps = 4;
    read();
    EXPECT_DOUBLE_EQ(ctx().m2medaide, 115);
    EXPECT_DOUBLE_EQ(double(payemp().medaidall), 115 + 183 + 72);
    // "A": the amounts of the record.
    paygen().m1paymedaid = QStringLiteral("A");
    read();
    EXPECT_DOUBLE_EQ(ctx().m2medaide, 9);
    EXPECT_DOUBLE_EQ(double(payemp().medaidall), 18);
    // A separate allowance run leaves medical aid out.
    ctx().c2f6 = Y;
    read();
    EXPECT_DOUBLE_EQ(ctx().m2medaide, 0);
}

TEST_F(MoneyRecord, TaxableDeductionsInZwgAndInBothCurrencies)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.m2pensione = 100;
    e.pension2e = 20;
    e.m2penue = 7;
    e.m2gratuity = 3;
    e.m2union = 5;
    e.m2usdunion = 2;
    e.m2fune = 1.5;
    e.periodsnow = 2;
    e.m2nstnegbf = 4;
    c.dednusd[124] = Y;
    c.dednusd[84] = Y;
    taxabledeductions();
    EXPECT_DOUBLE_EQ(double(e.taxablededns), 120 + 7 + 3 + 2);
    EXPECT_DOUBLE_EQ(double(e.pensioncontrib), 122);
    c.p7flag122 = QStringLiteral("E");
    taxabledeductions();
    EXPECT_DOUBLE_EQ(double(e.taxablededns), 120 + 4 + 3 + 7 + 3 + 5);
    EXPECT_DOUBLE_EQ(double(e.pensioncontrib), 125);
}

} // namespace
