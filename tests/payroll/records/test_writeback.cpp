// The write-back of an employee: the order of the records, the master record as the run rewrites
// it, the bank amount of a receiver of net pay (never counted twice), the NSSA insurable earnings
// and the short write of an employee who is not current.
#include "payroll/records/writeback.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "employees/currentemployee.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/records/controlaccum.h"
#include "support/fixtures.h"
#include "payroll/calc/earninglines.h"
#include "common/flagtexts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class WriteBack : public paytest::PayrollTest {
protected:
    QStringList order;

    void SetUp() override
    {
        PayrollTest::SetUp();
        addMaster(QStringLiteral("00001"), {});
        commit();
        for (const char* name : {"writemtd", "shortmtd", "netpaypayment", "payslipextralines"}) {
            const QString n = QString::fromLatin1(name);
            installWriteBackCall(n, [this, n] {
                // What the month-to-date record sees of the master and money records.
                order << n + QStringLiteral(":") + QString::number(masterValue("00001", "M1NET").toDouble()) +
                             QStringLiteral(":") + QString::number(moneyRows());
            });
        }
        load(QStringLiteral("00001"));
    }

    void addMaster(const QString& number, QVariantMap cols)
    {
        cols.insert(QStringLiteral("M1COMP"), QStringLiteral("ABC"));
        cols.insert(QStringLiteral("M1NUMBER"), number);
        cols.insert(QStringLiteral("M1IDNO"), QStringLiteral("ID") + number);
        cols.insert(QStringLiteral("M1NAME"), QStringLiteral("Moyo"));
        cols.insert(QStringLiteral("M1FIRST"), QStringLiteral("Tendai"));
        if (!cols.contains(QStringLiteral("M1PMETHOD")))
            cols.insert(QStringLiteral("M1PMETHOD"), QStringLiteral("B"));
        if (!cols.contains(QStringLiteral("M1GRADE")))
            cols.insert(QStringLiteral("M1GRADE"), QStringLiteral("12"));
        cols.insert(QStringLiteral("M1PSLIP"), QStringLiteral("T"));
        cols.insert(QStringLiteral("M1MEDAID"), QStringLiteral("CIM"));
        cols.insert(QStringLiteral("M1MSCHEME"), QStringLiteral("A"));
        cols.insert(QStringLiteral("M1MEDAIDNO"), QStringLiteral("M123"));
        insertRow(QStringLiteral("QVMASTER"), cols);
    }

    void load(const QString& number)
    {
        Context& c = ctx();
        c.m1number = number;
        e51locatemaster();
        ASSERT_EQ(c.foundflag, Y);
        c.m1current = Y;
        c.c3finalfds = N;
        c.c2f6 = N;
        c.p7flag99 = N;
        PayGen& g = paygen();
        g.callmode = QStringLiteral("C");
        g.fullrun = true;
        g.currentpay = Y;
        g.m1status = N;
        linesregs().payslipkind = QStringLiteral("T");
        g.m1medmember = Y;
        g.m1medaid = QStringLiteral("CIM");
        g.m1mscheme = QStringLiteral("A");
        g.netpay = 100;
        g.gross = 120;
        payemp().zwgnet = 100;
        payemp().zwggross = 120;
    }

    QVariant masterValue(const char* number, const char* field)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvmaster where m1comp = 'ABC' and m1number = ?")
                                             .arg(QString::fromLatin1(field)),
                                         {QString::fromLatin1(number)});
        return q.next() ? q.value(0) : QVariant();
    }
    int moneyRows() { return scalar(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC'")).toInt(); }
    int pmasterRows() { return scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC'")).toInt(); }
};

TEST_F(WriteBack, RecordsInOrder)
{
    qv::writeback();
    commit();
    // The month-to-date record comes before the master record, the payment inside the master
    // write, the payslip lines after its post; the money record last.
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[0], "writemtd:0:0");
    EXPECT_EQ(order[1], "netpaypayment:0:0");
    EXPECT_EQ(order[2], "payslipextralines:100:0");
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1NET").toDouble(), 100.0);
    EXPECT_EQ(masterValue("00001", "M1HERENOW").toString().trimmed(), "Y");
    EXPECT_EQ(pmasterRows(), 1);
    EXPECT_EQ(moneyRows(), 1);
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join('\n').toStdString();
}

TEST_F(WriteBack, PayslipCallModeWritesLinesThenShortMonthToDate)
{
    paygen().callmode = QStringLiteral("P");
    qv::writeback();
    ASSERT_EQ(order.size(), 3);
    EXPECT_TRUE(order[0].startsWith("netpaypayment"));
    EXPECT_TRUE(order[1].startsWith("payslipextralines"));
    EXPECT_TRUE(order[2].startsWith("shortmtd"));
}

TEST_F(WriteBack, MissingRoutineStopsTheRun)
{
    installWriteBackCall(QStringLiteral("writemtd"), {});
    EXPECT_THROW(qv::writeback(), PayStepMissing);
}

// Another station has the employee's master row in hand: the run fails, and its list says why
// the master record could not be written, not only that it could not.
TEST_F(WriteBack, MasterRowHeldAtAnotherStationNamesTheCause)
{
    dm().ibquorin.commitRetaining();   // what the load of the employee wrote
    Database station(qvtest::uniqueConnectionName("station"));
    station.setDatabaseName(dm().ibquorin.databaseName());
    station.open();
    station.exec(QStringLiteral("update qvmaster set m1first = 'Tendai' where m1comp = 'ABC' and m1number = '00001'"));
    dm().ibquorin.setLockTimeout(0);
    {
        RunTransaction run;
        qv::writeback();
        EXPECT_THROW(run.commit(), DbError) << "the run cannot commit without the employee's master record";
    }
    station.rollback();
    station.close();
    const QString listed = paygen().failures.join('\n');
    EXPECT_TRUE(listed.contains(QStringLiteral("Employee 00001: Master File Posting Error Employee Number 00001: ") +
                                lockConflictText().section('\n', 0, 0)))
        << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("being changed at another station"))) << listed.toStdString();
    EXPECT_EQ(masterValue("00001", "M1HERENOW").toString().trimmed(), "") << "nothing of the run was kept";
}

TEST_F(WriteBack, MasterFields)
{
    Context& c = ctx();
    c.q1compmedaid = QStringLiteral("PSM");
    struct Case {
        const char *member, *medaid, *scheme, *wantaid, *wantscheme, *wantno;
    };
    for (const Case k : {Case{"Y", "CIM", "A", "CIM", "A", "M123"}, Case{"Y", "", "", "PSM", "G", "M123"},
                         Case{"N", "CIM", "A", "", "", ""}}) {
        SCOPED_TRACE(std::string(k.member) + k.medaid);
        paygen().m1medmember = QString::fromLatin1(k.member);
        paygen().m1medaid = QString::fromLatin1(k.medaid);
        paygen().m1mscheme = QString::fromLatin1(k.scheme);
        ASSERT_TRUE(writemaster());
        commit();
        EXPECT_EQ(masterValue("00001", "M1MEDAID").toString().trimmed(), k.wantaid);
        EXPECT_EQ(masterValue("00001", "M1MSCHEME").toString().trimmed(), k.wantscheme);
        EXPECT_EQ(masterValue("00001", "M1MEDAIDNO").toString().trimmed(), k.wantno);
    }
    // A grade "12" is stored as four blanks and "12".
    EXPECT_EQ(masterValue("00001", "M1GRADE").toString().left(6), "    12");
    // Cheque or cash: no payee bank details.
    c.m1pmethod = QStringLiteral("C");
    ASSERT_TRUE(writemaster());
    EXPECT_EQ(c.paybank, 0);
    EXPECT_TRUE(c.m1masteracnt.isEmpty());
}

TEST_F(WriteBack, MasterEmployeeCutWhenNetPayGoesNowhereElse)
{
    exec(QStringLiteral("update qvmaster set m1masterman = '00007', m1bankamt = 55"));
    commit();
    load(QStringLiteral("00001"));
    ASSERT_TRUE(writemaster());
    commit();
    EXPECT_EQ(masterValue("00001", "M1MASTERMAN").toString().trimmed(), "");
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 55.0);   // left as stored
}

TEST_F(WriteBack, ReceiverBankAmountNeverCountedTwice)
{
    // 00002 pays into 00001; the last run left 00001 with 100 + 50.
    addMaster(QStringLiteral("00002"), {{"M1MASTERMAN", "00001"}, {"M1NET", 50.0}, {"M1CURRENT", "Y"}, {"M1HERENOW", "Y"}});
    exec(QStringLiteral("update qvmaster set m1bankamt = 150 where m1number = '00001'"));
    commit();
    load(QStringLiteral("00001"));
    ctx().p7flag99 = Y;

    // Working 00001 alone again leaves the amount as it was.
    paygen().fullrun = false;
    ASSERT_TRUE(writemaster());
    commit();
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 150.0);
    ASSERT_TRUE(writemaster());
    commit();
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 150.0);

    // A full run starts every receiver at 0 before the walk, once; his own net is then added.
    paygen().fullrun = true;
    paygen().recordcount = 1;
    payrun().bankamtwalk = 0;
    clearreceiverbankamts();
    commit();
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 0.0);
    exec(QStringLiteral("update qvmaster set m1bankamt = 50 where m1number = '00001'"));   // 00002's pay, added by its payment
    commit();
    paygen().recordcount = 2;
    clearreceiverbankamts();   // the same walk: nothing cleared again
    load(QStringLiteral("00001"));
    ctx().p7flag99 = Y;
    ASSERT_TRUE(writemaster());
    commit();
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 150.0);
    // A second full run clears again at its first row.
    paygen().recordcount = 1;
    clearreceiverbankamts();
    commit();
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 0.0);
    // Cash pay adds nothing to a bank amount.
    ctx().m1pmethod = QStringLiteral("C");
    ASSERT_TRUE(writemaster());
    commit();
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1BANKAMT").toDouble(), 0.0);
}

TEST_F(WriteBack, InsurableEarnings)
{
    struct Case {
        double ceiling;
        int leaveperiods;
        double netsal, shorttime, want;
    };
    for (const Case k : {Case{500, 0, 700, 0, 500}, Case{500, 1, 700, 0, 700}, Case{500, 1, 1200, 100, 1000},
                         Case{0, 0, 700, 50, 650}, Case{500, 0, -10, 0, 0}, Case{500, 0, 400, 0, 400}}) {
        SCOPED_TRACE(k.want);
        payrun().nssamaxuse = k.ceiling;
        payemp().m2lveperiods = k.leaveperiods;
        ctx().netsal = k.netsal;
        payemp().shorttimetotal = k.shorttime;
        insurableearnings();
        EXPECT_DOUBLE_EQ(double(payemp().insurable), k.want);
    }
}

TEST_F(WriteBack, EmployeeNotCurrentGetsTheShortWriteOnly)
{
    ctx().m1current = N;
    paygen().netpay = 999;
    paygen().otherjobflag = Y;
    qv::writeback();
    commit();
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(masterValue("00001", "M1HERENOW").toString().trimmed(), "N");
    EXPECT_EQ(masterValue("00001", "M1OTHERJOB").toString().trimmed(), "Y");
    EXPECT_DOUBLE_EQ(masterValue("00001", "M1NET").toDouble(), 0.0);
    EXPECT_EQ(pmasterRows(), 1);
    EXPECT_EQ(moneyRows(), 0);
}

TEST_F(WriteBack, CashPaidOfStatusNAddedToPayPointAndCompany)
{
    Context& c = ctx();
    c.m1pmethod = QStringLiteral("C");
    c.pptindex = 1;
    paygen().netpay = 187.604;
    // Paid his net pay in cash, no cash advance: the coinage takes his net, the cash paid nothing.
    employeecashtotals();
    EXPECT_DOUBLE_EQ(double(payemp().coinagenet), 187.6);
    EXPECT_DOUBLE_EQ(double(payrun().pptcashnet[1]), 0.0);
    EXPECT_DOUBLE_EQ(double(payrun().pptcashnet[size_t(companycolumn())]), 0.0);
    // A cash advance of the period is cash paid, whatever the method of his net pay.
    c.m1pmethod = QStringLiteral("B");
    paygen().cashpaid = 50.25;
    employeecashtotals();
    EXPECT_DOUBLE_EQ(double(payrun().pptcashnet[1]), 50.25);
    EXPECT_DOUBLE_EQ(double(payrun().pptcashnet[size_t(companycolumn())]), 50.25);
    // Paid early: not added.
    paygen().m1status = Y;
    employeecashtotals();
    EXPECT_DOUBLE_EQ(double(payrun().pptcashnet[1]), 50.25);
}

} // namespace
