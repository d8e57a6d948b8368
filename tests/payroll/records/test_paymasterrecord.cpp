// The pay master row of the period: names, grade, bank details, the period's pay, the amounts
// written only for a current employee in an ordinary period, the deduction-present flags, and one
// row per employee and pay point over two runs.
#include "payroll/records/paymasterrecord.h"

#include "common/context.h"
#include "employees/currentemployee.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "common/flagtexts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class PayMasterRecord : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        insertRow(QStringLiteral("QVMASTER"),
                  {{"M1COMP", "ABC"}, {"M1NUMBER", "00001"}, {"M1PPT", "  1"}, {"M1IDNO", "63-1234567-X-42"},
                   {"M1NAME", "moyo"}, {"M1FIRST", "tendai"}, {"M1GRADE", "12"}, {"M1COST", "ADMIN"},
                   {"M1PMETHOD", "B"}, {"M1NSTPMETHOD", "C"}, {"M1BANK", 12}, {"M1BRANCH", 34},
                   {"M1ACNT", "0011223344"}, {"M1PSLIP", "T"}, {"M1TINNO", "TIN1"}, {"M1CURRENT", "Y"},
                   {"M1RATE", 10.0}, {"M1DAYS", 21.666}, {"M1SALARY", 1000.0}});
        commit();
        Context& c = ctx();
        c.m1number = QStringLiteral("00001");
        e51locatemaster();
        ASSERT_EQ(c.foundflag, Y);
        c.c3finalfds = N;
        c.c2f6 = N;
        c.m1current = Y;
        PayGen& g = paygen();
        g.callmode = QStringLiteral("C");
        g.currentpay = Y;
        g.gross = 1234.56;
        g.paye = 100.10;
        g.netpay = 1034.46;
        g.dedns = 200.10;
        g.otherdedns = 100.0;
        g.totaldedns = 200.10;
        g.cashallow = 234.56;
        PayEmployee& e = payemp();
        e.p2nstpaye = 5.25;
        e.netsalary = 1000;
        e.zwgnet = 1034.46;
    }

    QVariantMap row(const QString& ppt = QStringLiteral("  1"))
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select * from qvpmaster where p5comp = 'ABC' and p5number = '00001' and p5ppt = ?"), {ppt});
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return out;
    }
    int rows() { commit(); return scalar(QStringLiteral("select count(*) from qvpmaster where p5number = '00001'")).toInt(); }
    static QString t(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).toString().trimmed(); }
    static double a(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }
};

TEST_F(PayMasterRecord, CurrentEmployeeRow)
{
    ASSERT_TRUE(writepaymaster());
    const QVariantMap r = row();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(t(r, "P5NAME"), "Moyo");
    EXPECT_EQ(t(r, "P5FIRSTNAME"), "Tendai");
    // The grade as every reader prints it: right-justified in six characters.
    EXPECT_EQ(r.value("P5GRADE").toString().left(6), "    12");
    EXPECT_EQ(t(r, "P5GRADE"), "12");
    EXPECT_EQ(t(r, "P5COST"), "ADMIN");
    EXPECT_EQ(r.value("P5BANK").toInt(), 12);
    EXPECT_EQ(r.value("P5BRANCH").toInt(), 34);
    EXPECT_EQ(t(r, "P5PMETHOD"), "B");
    EXPECT_EQ(t(r, "P5NSTPMETHOD"), "C");
    EXPECT_EQ(t(r, "P5PSLIP"), "T");
    EXPECT_EQ(t(r, "P5LONGID"), "63-1234567-X-42");
    EXPECT_EQ(t(r, "P5IDNO"), "63-1234567-X");
    EXPECT_EQ(t(r, "P5TINNO"), "TIN1");
    EXPECT_DOUBLE_EQ(a(r, "P5GROSS"), 1234.56);
    EXPECT_DOUBLE_EQ(a(r, "P5PAYE"), 100.10);
    EXPECT_DOUBLE_EQ(a(r, "P5NSTPAYE"), 5.25);
    EXPECT_DOUBLE_EQ(a(r, "P5NET"), 1034.46);
    EXPECT_DOUBLE_EQ(a(r, "P5CASHALLOW"), 234.56);
    EXPECT_DOUBLE_EQ(a(r, "P5DAYS"), 21.67);
    EXPECT_DOUBLE_EQ(a(r, "P5SALARY"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "P5MNET"), 1034.46);
    EXPECT_DOUBLE_EQ(a(r, "P5LASTGROSS"), 0.0);
    EXPECT_EQ(t(r, "P5HERENOW"), "Y");
    EXPECT_EQ(t(r, "P5CURRENT"), "Y");
    EXPECT_EQ(t(r, "P5FSAVE"), "N");
}

TEST_F(PayMasterRecord, DeductionFlags)
{
    struct Case {
        const char* flag;
        std::function<void()> set;
        const char* also = "";   // a second flag the same amount sets
    };
    const std::vector<Case> cases = {
        {"P5FLOAN", [] { payemp().anyloans = QStringLiteral("Y"); }},
        {"P5FMEDEXP", [] { payemp().p2cmedexp = 10; }},
        {"P5FMEDAID", [] { ctx().m2medaide = 5; }, "P5FMEDICAL"},   // the deduction is medical aid paid too
        {"P5FMEDICAL", [] { ctx().m2nstmedaidc = 5; }},
        {"P5FNSSA", [] { payemp().m2nssauc = 3; }},   // US$ NSSA alone sets it
        {"P5FPENSION", [] { payemp().m2pensionc = 3; }},
        {"P5FPEN2", [] { payemp().pension2e = 3; }},
        {"P5FPENU", [] { payemp().m2penue = 3; }},
        {"P5FNEC", [] { payemp().m2usdnecc = 3; }},
        {"P5FUNION", [] { payemp().m2uunionb = 3; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag);
        clearPayEmployee();
        ctx().m2medaide = ctx().m2nstmedaidc = 0;
        k.set();
        ASSERT_TRUE(writepaymaster());
        const QVariantMap r = row();
        for (const Case& other : cases)
            EXPECT_EQ(t(r, other.flag), (QLatin1String(other.flag) == QLatin1String(k.flag) || QLatin1String(other.flag) == QLatin1String(k.also)) ? "Y" : "N") << other.flag;
        EXPECT_EQ(t(r, "P5FSAVE"), "N");
    }
    // A separate allowance run and a final-FDS period set none of them.
    for (const char* mode : {"separate", "finalfds"}) {
        SCOPED_TRACE(mode);
        clearPayEmployee();
        payemp().m2nssae = 9;
        payemp().anyloans = Y;
        ctx().c2f6 = QLatin1String(mode) == QLatin1String("separate") ? Y : N;
        ctx().c3finalfds = QLatin1String(mode) == QLatin1String("finalfds") ? Y : N;
        ASSERT_TRUE(writepaymaster());
        const QVariantMap r = row();
        EXPECT_EQ(t(r, "P5FNSSA"), "N");
        EXPECT_EQ(t(r, "P5FLOAN"), "N");
    }
}

TEST_F(PayMasterRecord, LeaverKeepsStoredRatesAndHasNoFlags)
{
    ASSERT_TRUE(writepaymaster());
    ctx().m1current = N;
    paygen().currentpay = N;
    paygen().gross = 0;
    paygen().cashallow = 999;
    ctx().m1salary = 5555;
    payemp().m2nssae = 9;
    ASSERT_TRUE(writepaymaster());
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "P5SALARY"), 1000.0);   // as the first write left it
    EXPECT_DOUBLE_EQ(a(r, "P5CASHALLOW"), 234.56);
    EXPECT_DOUBLE_EQ(a(r, "P5GROSS"), 0.0);
    EXPECT_EQ(t(r, "P5FNSSA"), "N");
    EXPECT_EQ(t(r, "P5HERENOW"), "N");
    EXPECT_EQ(t(r, "P5CURRENT"), "N");
}

TEST_F(PayMasterRecord, OneRowPerEmployeeAndPayPointOverTwoRuns)
{
    ASSERT_TRUE(writepaymaster());
    paygen().gross = 2000;
    ASSERT_TRUE(writepaymaster());
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(a(row(), "P5GROSS"), 2000.0);
    // A row left under another pay point stays; the new pay point gets its own.
    ctx().m1ppt = QStringLiteral("  2");
    ASSERT_TRUE(writepaymaster());
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(row(QStringLiteral("  2")).isEmpty());
}

TEST_F(PayMasterRecord, RowFoundWithoutRegardToCaseAndWhateverWroteItMeanwhile)
{
    // A stored row whose key differs in case is edited, not doubled, by the full run and by the
    // one-employee run alike.
    for (const bool fullrun : {true, false}) {
        SCOPED_TRACE(fullrun ? "full run" : "one employee");
        dm().ibquorin.exec(QStringLiteral("delete from qvpmaster"));
        insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "abc"}, {"P5PPT", "  1"}, {"P5NUMBER", "00001"}, {"P5GROSS", 1.0}});
        commit();
        paygen().fullrun = fullrun;
        paygen().gross = 1234.56;
        ASSERT_TRUE(writepaymaster());
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select p5comp from qvpmaster where p5number = '00001'")).toString().trimmed(), "ABC");
        EXPECT_DOUBLE_EQ(a(row(), "P5GROSS"), 1234.56);
    }
    paygen().fullrun = true;

    // In one transaction, after the run has written the row: the row deleted by another statement
    // is written again, and a row of the same key written by another statement is edited.
    ASSERT_TRUE(writepaymaster());
    dm().ibquorin.exec(QStringLiteral("delete from qvpmaster where p5number = '00001'"));
    paygen().gross = 10;
    ASSERT_TRUE(writepaymaster());
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(a(row(), "P5GROSS"), 10.0);

    ASSERT_TRUE(writepaymaster());
    dm().ibquorin.exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5gross) values ('ABC', '  2', '00001', 1)"));
    ctx().m1ppt = QStringLiteral("  2");
    paygen().gross = 20;
    ASSERT_TRUE(writepaymaster());
    EXPECT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(a(row(QStringLiteral("  2")), "P5GROSS"), 20.0);
    EXPECT_DOUBLE_EQ(a(row(), "P5GROSS"), 10.0);
}

TEST_F(PayMasterRecord, FullRunFindsEachStoredFormOfItsKey)
{
    // However the key was stored (in capitals, padded with blanks, a part in lower case), the full
    // run edits that row: found among the keys read from the table, and again among those it has
    // written itself in the same transaction, without trying an insert first (a sequence counts the
    // tries: the table's key would refuse them, and the run would find the row after all).
    dm().ibquorin.exec(QStringLiteral("create sequence pm_tries"));
    dm().ibquorin.exec(QStringLiteral("create trigger pm_try for qvpmaster before insert as declare n bigint; "
                                      "begin n = gen_id(pm_tries, 1); end"));
    commit();
    const auto tries = [this] { return scalar(QStringLiteral("select gen_id(pm_tries, 0) from rdb$database")).toLongLong(); };
    struct Case {
        const char* comp;
        const char* storedPpt;
        const char* ppt;
    };
    for (const Case& k : {Case{"ABC", "  1", "  1"}, Case{"Abc", "  1", "  1"}, Case{"ABC", "2", "2"}, Case{"ABC", "x", "X"}}) {
        SCOPED_TRACE(std::string(k.comp) + "|" + k.storedPpt);
        dm().ibquorin.exec(QStringLiteral("delete from qvpmaster"));
        insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", k.comp}, {"P5PPT", k.storedPpt}, {"P5NUMBER", "00001"}, {"P5GROSS", 1.0}});
        commit();
        paygen().fullrun = true;
        ctx().m1ppt = QString::fromLatin1(k.ppt);
        const qint64 before = tries();
        for (const double gross : {50.0, 60.0}) {
            paygen().gross = gross;
            ASSERT_TRUE(writepaymaster());
        }
        EXPECT_EQ(tries(), before);
        EXPECT_EQ(rows(), 1);
        EXPECT_DOUBLE_EQ(a(row(ctx().m1ppt), "P5GROSS"), 60.0);
    }
}

TEST_F(PayMasterRecord, RebuildWritesAfterTheTableWasEmptiedBehindAnOpenCursor)
{
    // The rebuild empties the company's rows by a statement: a cursor opened on them before still
    // holds them, and its edit of a row that is gone would fail.
    ASSERT_TRUE(writepaymaster());
    commit();
    ASSERT_TRUE(dm().qvpmastertbl.ensureOpen().locate(QStringLiteral("p5comp;p5ppt;p5number"), {"ABC", "  1", "00001"}));
    dm().ibquorin.exec(QStringLiteral("delete from qvpmaster where p5comp = 'ABC'"));
    paygen().callmode = QStringLiteral("XX");
    ASSERT_TRUE(writepaymaster());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(t(row(), "P5NAME"), "Moyo");
}

TEST_F(PayMasterRecord, LastGrossOnlyInBasicFromNetForZambia)
{
    insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", ctx().c2taxyear},
                                         {"T1PERIOD", 2}, {"T1GROSS", 777.0}, {"T1SALARY", 700.0}});
    commit();
    ctx().yearupdates = 2;
    for (const char* country : {"Zam", "Zim"}) {
        SCOPED_TRACE(country);
        clearPayEmployee();
        ctx().c2country = QString::fromLatin1(country);
        paygen().basicfromnet = true;
        readlastgross();
        EXPECT_DOUBLE_EQ(payemp().lastsalary, 700.0);
        ASSERT_TRUE(writepaymaster());
        EXPECT_DOUBLE_EQ(a(row(), "P5LASTGROSS"), QLatin1String(country) == QLatin1String("Zam") ? 777.0 : 0.0);
    }
}

} // namespace
