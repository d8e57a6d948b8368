// The money record written back: rounding, the contribution block under its condition (the US$
// medical aid with it), negative pay and rounding carried only with earnings, and a missing row.
#include "payroll/records/moneywriteback.h"
#include "payroll/calc/netrounding.h"

#include "common/context.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "common/flagtexts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class MoneyWriteBack : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        insertRow(QStringLiteral("QVMONEY"),
                  {{"M2COMP", "ABC"}, {"M2NUMBER", "00001"}, {"M2MEDAIDE", 11.0}, {"M2NSTMEDAIDE", 12.0},
                   {"M2NSTMEDAIDC", 13.0}, {"M2UMEDAIDDEP", 14.0}, {"M2NSSAE", 15.0}, {"M2PENSIONE", 16.0},
                   {"M2NEGBF", 17.0}, {"M2NSTNEGBF", 18.0}, {"M2FUNE", 19.0}});
        commit();
        Context& c = ctx();
        c.c3finalfds = N;
        c.c2f6 = N;
        c.bothmode = false;
        c.pcentmode = false;
        PayEmployee& e = payemp();
        e.anyearn = e.zwgearn = Y;
        e.m2lvedue = 12.34567L;
        e.m2lvebf = 1.0004L;
        e.m2lvetaken = 2.5L;
        e.leavevalue = 1234.5678L;
        e.m2nssae = 45.005L;
        e.m2pensione = 60.126L;
        e.m2fune = 5;
        e.insurable = 700;
        e.m2negall = -25.5;
        e.m2nstnegall = -3;
        e.loanbaltotal = 500;
        e.loanrepaytotal = 50;
        e.zwgnet = 900.456L;
        e.usdnet = 10;
        c.m2medaide = 30.0;
        c.m2nstmedaide = 7.0;
        c.m2nstmedaidc = 8.0;
        c.m2umedaiddep = 0.0;
        c.m1cost = QStringLiteral("ADMIN");
        paygen().paycurrency = QStringLiteral("Z");
        paygen().m1lveflag = QStringLiteral("H");
    }

    QVariantMap row()
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvmoney where m2comp = 'ABC' and m2number = '00001'"));
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return out;
    }
    static double a(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }
    void write()
    {
        roundmoney();
        ASSERT_TRUE(writemoney());
    }
};

TEST_F(MoneyWriteBack, OrdinaryPeriodRoundsAndWritesEverything)
{
    write();
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M2LVEDUE"), 12.346);
    EXPECT_DOUBLE_EQ(a(r, "M2LVEBF"), 1.0);
    EXPECT_DOUBLE_EQ(a(r, "M2LVEVAL"), 1234.57);
    EXPECT_DOUBLE_EQ(a(r, "M2NSSAE"), 45.0);   // an exact half cent goes down
    EXPECT_DOUBLE_EQ(a(r, "M2PENSIONE"), 60.13);
    EXPECT_DOUBLE_EQ(a(r, "M2MEDAIDE"), 30.0);
    EXPECT_DOUBLE_EQ(a(r, "M2MEDAIDTOT"), 30.0);
    EXPECT_DOUBLE_EQ(a(r, "M2NSTMEDAIDE"), 7.0);
    EXPECT_DOUBLE_EQ(a(r, "M2NSTMEDAIDC"), 8.0);
    EXPECT_DOUBLE_EQ(a(r, "M2FUNE"), 5.0);
    EXPECT_DOUBLE_EQ(a(r, "M2WGROSS"), 700.0);
    EXPECT_DOUBLE_EQ(a(r, "M2NEGBF"), 25.5);      // the period's negative pay goes forward
    EXPECT_DOUBLE_EQ(a(r, "M2NSTNEGBF"), 3.0);
    EXPECT_DOUBLE_EQ(a(r, "M2LOANBAL"), 500.0);
    EXPECT_DOUBLE_EQ(a(r, "M2RTNET"), 900.46);
    EXPECT_DOUBLE_EQ(a(r, "M2NSTNET"), 10.0);
    EXPECT_EQ(r.value("M2COST").toString().trimmed(), "ADMIN");
    EXPECT_EQ(r.value("M2CURR").toString().trimmed(), "Y");
    EXPECT_EQ(r.value("M2LVEFLAG").toString().trimmed(), "H");
    EXPECT_EQ(r.value("M2ZIMORUSD").toString().trimmed(), "Z");
}

TEST_F(MoneyWriteBack, ContributionBlockOnlyInOrdinaryRunAndPeriod)
{
    struct Case {
        const char *c2f6, *finalfds;
    };
    for (const Case k : {Case{"Y", "N"}, Case{"N", "Y"}}) {
        SCOPED_TRACE(std::string(k.c2f6) + k.finalfds);
        ctx().c2f6 = QString::fromLatin1(k.c2f6);
        ctx().c3finalfds = QString::fromLatin1(k.finalfds);
        write();
        const QVariantMap r = row();
        // Stored contributions stay, the US$ medical aid among them (not written as 0).
        EXPECT_DOUBLE_EQ(a(r, "M2MEDAIDE"), 11.0);
        EXPECT_DOUBLE_EQ(a(r, "M2NSTMEDAIDE"), 12.0);
        EXPECT_DOUBLE_EQ(a(r, "M2NSTMEDAIDC"), 13.0);
        EXPECT_DOUBLE_EQ(a(r, "M2UMEDAIDDEP"), 14.0);
        EXPECT_DOUBLE_EQ(a(r, "M2NSSAE"), 15.0);
        EXPECT_DOUBLE_EQ(a(r, "M2PENSIONE"), 16.0);
        EXPECT_DOUBLE_EQ(a(r, "M2FUNE"), 19.0);
        // Still written: insurable earnings, leave, loans, ZWG totals.
        EXPECT_DOUBLE_EQ(a(r, "M2WGROSS"), 700.0);
        EXPECT_DOUBLE_EQ(a(r, "M2LVEDUE"), 12.346);
        EXPECT_DOUBLE_EQ(a(r, "M2LOANBAL"), 500.0);
        EXPECT_DOUBLE_EQ(a(r, "M2RTNET"), 900.46);
    }
}

// A run switch that was never set (empty, or spaces) is an ordinary run: the contributions are written.
TEST_F(MoneyWriteBack, AnEmptyRunSwitchWritesTheContributionsAsAnOrdinaryRun)
{
    for (const char* f6 : {"", " "}) {
        SCOPED_TRACE(std::string("\"") + f6 + "\"");
        ctx().c2f6 = QString::fromLatin1(f6);
        write();
        const QVariantMap r = row();
        EXPECT_DOUBLE_EQ(a(r, "M2NSSAE"), 45.0);
        EXPECT_DOUBLE_EQ(a(r, "M2PENSIONE"), 60.13);
        EXPECT_DOUBLE_EQ(a(r, "M2MEDAIDE"), 30.0);
        EXPECT_DOUBLE_EQ(a(r, "M2FUNE"), 5.0);
    }
}

TEST_F(MoneyWriteBack, NegativePayCarriedOnlyWithEarnings)
{
    payemp().anyearn = N;
    write();
    QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M2NEGBF"), 17.0);
    EXPECT_DOUBLE_EQ(a(r, "M2NSTNEGBF"), 18.0);
    EXPECT_DOUBLE_EQ(a(r, "M2NEGALL"), -25.5);
    // Paid in both currencies with ZWG lines only: the ZWG figure goes forward, the US$ one stays.
    payemp().anyearn = Y;
    payemp().usdearn = N;
    ctx().bothmode = true;
    write();
    r = row();
    EXPECT_DOUBLE_EQ(a(r, "M2NEGBF"), 25.5);
    EXPECT_DOUBLE_EQ(a(r, "M2NSTNEGBF"), 18.0);
}

// The net-pay rounding of an employee paid only his salary (no earnings line) is his rounding of
// the period on the money record; the rounding step leaves it there.
TEST_F(MoneyWriteBack, RoundingOfASalaryWithoutEarningsLines)
{
    PayEmployee& e = payemp();
    e.anyearn = N;
    e.p2gross = 1000;
    paygen().netpay = 799.5;
    ctx().p7roundamt = 1;
    ctx().q1flag17 = N;
    roundnetpay();
    ASSERT_EQ(e.netrounding, 0.5L);
    write();
    EXPECT_DOUBLE_EQ(a(row(), "M2ROUNDALL"), 0.5);
}

TEST_F(MoneyWriteBack, RoundingCarriedByCurrency)
{
    payemp().m2roundall = 0.4;
    payemp().usdrounding = 0.7L;
    write();
    EXPECT_DOUBLE_EQ(a(row(), "M2ROUNDALL"), 0.4);
    EXPECT_DOUBLE_EQ(a(row(), "M2UROUNDALL"), 0.0);   // US$ rounding only for a two-currency employee
    ctx().pcentmode = true;
    write();
    EXPECT_DOUBLE_EQ(a(row(), "M2UROUNDALL"), 0.7);
}

TEST_F(MoneyWriteBack, MissingRowIsInserted)
{
    exec(QStringLiteral("delete from qvmoney"));
    commit();
    write();
    const QVariantMap r = row();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_DOUBLE_EQ(a(r, "M2RTNET"), 900.46);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmoney")).toInt(), 1);
}

} // namespace
