// The PAYE working record: the employee's row of the period removed when his calculation starts,
// and nothing else; a full walk clears the receivers' bank amounts once.
#include "payroll/records/payerecord.h"

#include "common/context.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Keeps four QVPAYE rows, of which ABC, 00001, 2024, period 3 is the one under test. The other
// three each differ from it in one key part, the period, the employee or the company, so a
// statement that ignores one of these hits a row it should not.
class PayeRecord : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = 2024;
        c.c2period = 3;
        addPaye("ABC", "00001", 2024, 3);
        addPaye("ABC", "00001", 2024, 2);
        addPaye("ABC", "00002", 2024, 3);
        addPaye("XYZ", "00001", 2024, 3);
        commit();
    }
    void addPaye(const char* comp, const char* number, int year, int period)
    {
        insertRow(QStringLiteral("QVPAYE"), {{"P2COMP", comp}, {"P2NUMBER", number}, {"P2TAXYEAR", year}, {"P2PERIOD", period}});
    }
    // Returns the stored row keyed by upper-case column name, so lookups must use capitals. The
    // map is empty when there is no row.
    QVariantMap row(int period = 3)
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvpaye where p2comp = 'ABC' and p2number = '00001' "
                                                        "and p2taxyear = 2024 and p2period = ?"),
                                         {period});
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return out;
    }
    // Fills the context and the employee's working figures for a plain period: no currency mode is
    // on, and the irregular income is held back because flag94 is N with 10 days left. Tests call
    // this first and then change single switches, since it resets the ones they alter.
    void working()
    {
        Context& c = ctx();
        c.c2pdaysleft = 10;
        c.c3finalfds = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        c.q1flag94 = QStringLiteral("N");
        c.bothmode = c.usdmode = c.pcentmode = false;
        PayEmployee& e = payemp();
        e.p2taxable = 12345.6789L;
        e.p2irreg = 250;
        e.payesalary = 1000;
        e.p2reggross = 1500;
        e.p2regugross = 100;
        e.p2pension = 45;
        e.usdsalary = 80;
        e.p2nexpregpaye = 33;
        e.p2iregpaye = 20;
        e.usdsharepaye = 0.25L;
        e.p2paye = 210.55L;
        e.p2nstpaye = -4;
        e.bandamt[1] = 1000;
        e.bandtaxamt[1] = 0;
        e.bandamt[2] = 500;
        e.bandtaxamt[2] = 100;
        paygen().paycurrency = QStringLiteral("Z");
    }
    // A column missing from the map also counts as empty, because QVariantMap returns an invalid,
    // hence null, value for an unknown key. A misspelt name would therefore pass as empty.
    static bool empty(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).isNull(); }
    // Null reads as 0 here, so a test that must tell a stored zero from null has to ask empty() as
    // well.
    static double a(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }
    // The condition is pasted into the SQL as it stands and covers the whole table, not just one
    // company.
    int count(const char* where)
    {
        commit();
        return scalar(QStringLiteral("select count(*) from qvpaye where ") + QString::fromLatin1(where)).toInt();
    }
};

TEST_F(PayeRecord, DeletesOnlyTheEmployeesRowOfThePeriod)
{
    deletepayerow();
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 3"), 0);
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 2"), 1);
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00002'"), 1);
    EXPECT_EQ(count("p2comp = 'XYZ'"), 1);
    deletepayerow();   // no row left: not an error
    // Three of the four rows from SetUp remain, so the second call removed nothing more.
    EXPECT_EQ(count("1 = 1"), 3);
}

TEST_F(PayeRecord, PrepareClearsReceiversOncePerFullWalk)
{
    addEmployee(QStringLiteral("00001"));
    addEmployee(QStringLiteral("00002"));
    exec(QStringLiteral("update qvmaster set m1bankamt = 40"));
    // Employee 00002 points to 00001, which makes 00001 the receiver: only his bank amount is
    // cleared, and 00002 keeps his 40.
    exec(QStringLiteral("update qvmaster set m1masterman = '00001' where m1number = '00002'"));
    commit();
    ctx().p7flag99 = QStringLiteral("Y");
    paygen().fullrun = true;
    paygen().recordcount = 1;
    preparepayerow();
    commit();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1bankamt from qvmaster where m1number = '00001'")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1bankamt from qvmaster where m1number = '00002'")).toDouble(), 40.0);
    // Preparing also removes the employee's row of the period, as deletepayerow does.
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 3"), 0);
    // A one-employee run clears nothing.
    exec(QStringLiteral("update qvmaster set m1bankamt = 40"));
    commit();
    // The amount is put back to 40 first, so finding 40 again shows that this call left it alone.
    paygen().fullrun = false;
    preparepayerow();
    commit();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1bankamt from qvmaster where m1number = '00001'")).toDouble(), 40.0);
}

TEST_F(PayeRecord, WritesTheRowOnceForThePeriod)
{
    working();
    ASSERT_TRUE(writepayerow());
    // The changed PAYE tells the two writes apart: 300 must replace 210.55 in the same row,
    // without adding a second one.
    payemp().p2paye = 300;
    ASSERT_TRUE(writepayerow());
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 3"), 1);
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "P2PAYE"), 300.0);
    EXPECT_DOUBLE_EQ(a(r, "P2TAXABLE"), 12345.68);   // to the cent
    EXPECT_DOUBLE_EQ(a(r, "P2SALARY"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "P2REGGROSS"), 1500.0);
    EXPECT_DOUBLE_EQ(a(r, "P2PENSION"), 45.0);
    EXPECT_EQ(r.value("P2ACTYEAR").toInt(), 2024);
    EXPECT_EQ(r.value("P2MONEYUSED").toString().trimmed(), "Z");
    // The band table of the working
    EXPECT_DOUBLE_EQ(a(r, "P2RAMT1"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "P2RAMT2"), 500.0);
    EXPECT_DOUBLE_EQ(a(r, "P2CUMTAX2"), 100.0);
    // Negative US$ PAYE is added back
    EXPECT_DOUBLE_EQ(a(r, "P2NSTADDBACK"), 4.0);
    EXPECT_DOUBLE_EQ(a(r, "P2PREADDBACK"), 0.0);
    // the earlier periods' rows are untouched
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 2"), 1);
}

TEST_F(PayeRecord, IrregularIncomeOnlyAsTheSwitchesSay)
{
    struct Case {
        const char *c2f6, *q1flag94;
        int left;
        bool written;
    };
    // c2f6 must be N, and then either flag94 Y or a single day left is enough. The last case meets
    // both of those and is still refused because c2f6 is Y.
    for (const Case k : {Case{"N", "Y", 10, true}, Case{"N", "N", 1, true}, Case{"N", "N", 10, false},
                         Case{"Y", "Y", 1, false}}) {
        SCOPED_TRACE(std::string(k.c2f6) + k.q1flag94 + std::to_string(k.left));
        // Nothing deletes the row between passes, so the third case also checks that a rewrite
        // clears the 250 stored by the second.
        working();
        ctx().c2f6 = QString::fromLatin1(k.c2f6);
        ctx().q1flag94 = QString::fromLatin1(k.q1flag94);
        ctx().c2pdaysleft = k.left;
        ASSERT_TRUE(writepayerow());
        const QVariantMap r = row();
        EXPECT_EQ(empty(r, "P2IRREG"), !k.written);
        if (k.written) {
            EXPECT_DOUBLE_EQ(a(r, "P2IRREG"), 250.0);
        }
    }
}

TEST_F(PayeRecord, FinalFdsPeriodZeroesTheCurrentBlock)
{
    working();
    ctx().c3finalfds = QStringLiteral("Y");
    ASSERT_TRUE(writepayerow());
    const QVariantMap r = row();
    // These columns must hold a real zero although the working has, for example, a salary of 1000
    // and a pension of 45. The null check comes first because a null would pass the comparison
    // with 0.
    for (const char* f : {"P2SALARY", "P2REGGROSS", "P2REGALLOW", "P2PENSION", "P2MEDAID", "P2NEC", "P2SHORTTIME"}) {
        EXPECT_FALSE(empty(r, f)) << f;
        EXPECT_DOUBLE_EQ(a(r, f), 0.0) << f;
    }
    // These columns are left null instead of zero, even P2REGUGROSS, for which the working holds
    // 100.
    for (const char* f : {"P2USHORT", "P2ZSHORT", "P2REGUGROSS", "P2NSTSAL", "P2RTGSSAL", "P2NSTGR", "P2BEN", "P2NSSA"})
        EXPECT_TRUE(empty(r, f)) << f;
}

TEST_F(PayeRecord, CurrencySplitOnlyForEmployeesWithUsdPay)
{
    working();
    ASSERT_TRUE(writepayerow());
    // With all the modes off the split column stays null, although the working holds 33 for it.
    EXPECT_TRUE(empty(row(), "P2NEXPREGPAYE"));
    ctx().bothmode = true;
    ASSERT_TRUE(writepayerow());
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "P2NEXPREGPAYE"), 33.0);
    // The US$ share of 0.25 splits the irregular PAYE of 20 into 20 x 0.25 = 5, with the remaining
    // 15 on the ZWG side.
    EXPECT_DOUBLE_EQ(a(r, "P2NIREGPAYE"), 5.0);
    EXPECT_DOUBLE_EQ(a(r, "P2ZIREGPAYE"), 15.0);
}

TEST_F(PayeRecord, YearToDatePayeFromTheEarlierRows)
{
    exec(QStringLiteral("update qvpaye set p2regpaye = 100, p2iregpaye = 7, p2nssa = 12 where p2comp = 'ABC' and "
                        "p2number = '00001' and p2period = 2"));
    // Its period 1 would count as earlier than period 3, so only the tax year keeps its 999 out of
    // the sums.
    addPaye("ABC", "00001", 2023, 1);   // another tax year
    exec(QStringLiteral("update qvpaye set p2regpaye = 999 where p2taxyear = 2023"));
    commit();
    working();
    payemp().zwlperiods = 2;
    payemp().m2nssae = 10;
    paygen().pptsfordays = 9;
    ASSERT_TRUE(writepayerow());
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "P2YTDREGPAYE"), 100.0);
    EXPECT_DOUBLE_EQ(a(r, "P2YTDIRREGPAYE"), 7.0);
    // The average divides the year to date by zwlperiods: 100 / 2 = 50.
    EXPECT_DOUBLE_EQ(a(r, "P2AVEREGPAYE"), 50.0);
    EXPECT_DOUBLE_EQ(a(r, "P2YTDNSSA"), 12.0);
    // The extra NSSA is m2nssae times pptsfordays, 10 x 9 = 90. The expected figure adds the year
    // to date and the current amount: 12 + 10 + 90 = 112.
    EXPECT_DOUBLE_EQ(a(r, "P2EXTRANSSA"), 90.0);
    EXPECT_DOUBLE_EQ(a(r, "P2EXPNSSA"), 112.0);
}

} // namespace

namespace {

// The pension and NEC credits that the US$ share forms for each currency, and the period's salary
// as the salary step leaves it, reach the working record.
TEST_F(PayeRecord, CreditsOfEachCurrencyAndTheSalaryReachTheRow)
{
    working();
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.c3crossrate = 25;
    c.q1flag94 = QStringLiteral("Y");
    paygen().forecastpay = QStringLiteral("Y");
    PayEmployee& e = payemp();
    e.netsalary = 1000;
    e.remainingpays = 3;
    e.p2ucpencred = 12;
    e.p2zcpencred = 500;   // 20.00 in US$
    // This has to run before the write, since it forms the credits that the row takes over.
    usdshare();
    ASSERT_TRUE(writepayerow());
    const QVariantMap r = row();
    // Each credit is projected over the 3 remaining pays: 12 x 3 = 36 for the US$ one. The ZWG one
    // is first divided by the cross rate, 500 / 25 = 20, and 20 x 3 = 60.
    EXPECT_DOUBLE_EQ(a(r, "P2UPENCRED"), 36.0);
    EXPECT_DOUBLE_EQ(a(r, "P2ZPENCRED"), 60.0);
    EXPECT_DOUBLE_EQ(a(r, "P2RTGSSAL"), 1000.0);
}

} // namespace
