// The payment analysis per pay point and method, and the coinage of cash pay with its QVCOIN row.
#include "payrolltest.h"

#include "payroll/records/controlaccum.h"
#include "payroll/records/netpayment.h"
#include "payroll/calc/netrounding.h"
#include "payroll/paygen/paygen.h"
#include "payroll/records/writeback.h"

#include <QSqlQuery>

using namespace qv;

namespace {

// Fixture for one employee with status N at pay point 1 of 2, paid in cash in both currencies,
// with coinage starting from the fifty note. The tests change single switches from this base and
// then call coinage() or analysepayment(). They read the results from the running totals in
// payrun() and from the stored QVCOIN row.
class NetPayment : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.pptcount = 2;
        c.pptindex = 1;
        // The switch picks the largest note used: "A" starts at 100, "B" at 50 and "X" at 20.
        // Under "B" a pay of 100 is two fifties.
        c.p7flag69 = "B";
        c.c2coinall = "N";
        c.q1flag37 = "N";
        // A minimum of 0 means no threshold, so a transfer of any size stays in the Transfer
        // group.
        c.p7minbank = 0;
        c.m1pmethod = "C";
        c.m1nstpmethod = "C";
        // The totals build up from call to call. Clearing them here lets a test expect exact
        // counts, and lets AnalysisGroupsByMethod call SetUp() again between its cases.
        clearpaymenttotals();
        clearPayEmployee();
        paygen().m1status = "N";
    }
    // One QVCOIN row as read back. Index 0 is unused; 1 to 7 stand for the notes 100, 50, 20, 10,
    // 5, 2 and 1, the same numbering as the coin counts in payrun(). rem is the loose change below
    // one unit, or the whole amount when the pay is negative.
    struct Coin {
        std::array<int, 8> counts{};
        std::array<double, 8> amounts{};
        double rem = 0;
        int rows = 0;
    };
    // Commits the pending writes, then reads the employee's row. With no row the result stays all
    // zero with rows at 0, so a test can tell "no coinage" from "coinage with no notes".
    Coin coinRow(const QString& number = "00001")
    {
        commit();
        Coin out;
        QSqlQuery q = dm().ibquorin.exec("select c4z50k, c4z20k, c4z10k, c4z5k, c4z1k, c4z5c, c4z1c, c4zamt1, c4zamt2, c4zamt3,"
                                         " c4zamt4, c4zamt5, c4zamt6, c4zamt7, c4rem from qvcoin where c4comp = 'ABC' and"
                                         " c4number = ?",
                                         {number});
        while (q.next()) {
            ++out.rows;
            // The select lists seven counts, seven amounts and then the remainder. Note d
            // therefore has its count in column d - 1 and its amount in column d + 6: the fifty, d
            // = 2, is read from columns 1 and 8.
            for (int d = 1; d <= 7; ++d) {
                out.counts[size_t(d)] = q.value(d - 1).toInt();
                out.amounts[size_t(d)] = q.value(d + 6).toDouble();
            }
            out.rem = q.value(14).toDouble();
        }
        return out;
    }
};

// 187.60 is broken down as 3 x 50 = 150, leaving 37.60, then one each of 20, 10, 5 and 2, leaving
// 0.60. The hundred stays at 0 because the switch is "B".
TEST_F(NetPayment, CoinageFromFiftyOf187_60)
{
    coinage(187.60);
    const Coin r = coinRow();
    ASSERT_EQ(r.rows, 1) << "the missing row is inserted";
    const std::array<int, 8> counts{0, 0, 3, 1, 1, 1, 1, 0};
    EXPECT_EQ(r.counts, counts);
    EXPECT_DOUBLE_EQ(r.amounts[2], 150);
    EXPECT_DOUBLE_EQ(r.amounts[3], 20);
    EXPECT_DOUBLE_EQ(r.amounts[6], 2);
    EXPECT_NEAR(r.rem, 0.60, 1e-9);
    // One call adds the same three fifties to the pay point, to the company column and to the
    // totals kept for status N.
    EXPECT_EQ(payrun().pptcoincount[1][2], 3);
    EXPECT_EQ(payrun().pptcoincount[size_t(companycolumn())][2], 3);
    EXPECT_EQ(payrun().statusncoincount[2], 3);
    EXPECT_NEAR(double(payrun().companycoinrem), 0.60, 1e-9);
}

TEST_F(NetPayment, CoinageLargestNoteBySwitch)
{
    // The last case, 0.99, holds no whole unit, so every count must fall to 0 although the row
    // still has the two fifties of the case before.
    struct Case {
        const char* flag;
        double amount;
        int denom, count;
    } cases[] = {{"X", 100, 3, 5}, {"A", 100, 1, 1}, {"B", 100, 2, 2}, {"A", 0.99, 7, 0}};
    for (const Case& k : cases) {
        ctx().p7flag69 = k.flag;
        coinage(k.amount);
        const Coin r = coinRow();
        ASSERT_EQ(r.rows, 1);
        EXPECT_EQ(r.counts[size_t(k.denom)], k.count) << k.flag << " " << k.amount;
        int notes = 0;
        // The sum over all the notes catches a count left behind from an earlier case, which the
        // check of the one expected note would miss.
        for (int d = 1; d <= 7; ++d) notes += r.counts[size_t(d)];
        EXPECT_EQ(notes, k.count) << "an existing row is rewritten, not added to";
    }
}

// The notes never come to more than the pay: each count is the largest whole number of notes not
// above what is left, and notes plus loose change is the pay to the cent.
TEST_F(NetPayment, CoinageNeverGivesMoreThanThePay)
{
    // Rounding to the nearest note would fail here: 19.99 / 20 is nearly 1 and would pay out a
    // twenty. Cut down, it gives 10 + 5 + 2 x 2 = 19 and 0.99 loose. A negative pay of -3.25 gives
    // no notes and is carried whole in the loose change.
    struct Case {
        const char* flag;
        double amount;
        std::array<int, 8> counts;
        double loose;
    } cases[] = {{"A", 199.99, {0, 1, 1, 2, 0, 1, 2, 0}, 0.99}, {"X", 19.99, {0, 0, 0, 0, 1, 1, 2, 0}, 0.99},
                 {"X", 187.45, {0, 0, 0, 9, 0, 1, 1, 0}, 0.45}, {"A", 287.00, {0, 2, 1, 1, 1, 1, 1, 0}, 0},
                 {"X", 500, {0, 0, 0, 25, 0, 0, 0, 0}, 0},      {"X", -3.25, {}, -3.25}};
    for (const Case& k : cases) {
        ctx().p7flag69 = k.flag;
        coinage(k.amount);
        const Coin r = coinRow();
        EXPECT_EQ(r.counts, k.counts) << k.amount;
        EXPECT_NEAR(r.rem, k.loose, 1e-9) << k.amount;
        // Adds the stored amounts rather than the counts, so an amount that does not match its
        // count fails here.
        double paid = r.rem;
        for (int d = 1; d <= 7; ++d) paid += r.amounts[size_t(d)];
        EXPECT_NEAR(paid, k.amount, 1e-9) << k.amount;
    }
}

// The net is 187.60 in every case. With method "B" a minimum of 50 is passed and the pay moves to
// AboveMinimum, while 500 is not reached and it stays in Transfer. The unlisted method "Q" is
// counted with Cash but gets no coinage row.
TEST_F(NetPayment, AnalysisGroupsByMethod)
{
    struct Case {
        const char* method;
        double minbank;
        PayRun::PayGroup group;
    } cases[] = {{"S", 0, PayRun::Banks},      {"B", 0, PayRun::Transfer}, {"E", 0, PayRun::EcoCash},
                 {"M", 0, PayRun::Mobile},     {"C", 0, PayRun::Cash},     {"F", 0, PayRun::Other},
                 {"B", 50, PayRun::AboveMinimum}, {"B", 500, PayRun::Transfer}, {"Q", 50, PayRun::Cash}};
    for (const Case& k : cases) {
        // Puts totals and switches back to their start; without it the counts of earlier cases
        // would be added to this one.
        SetUp();
        ctx().m1pmethod = k.method;
        ctx().p7minbank = k.minbank;
        paygen().netpay = 187.60;
        payemp().zwggross = 250;
        analysepayment();
        SCOPED_TRACE(k.method);
        // Goes through every group, so a pay counted in a second group fails as well as one
        // counted in the wrong group.
        for (int gr = 0; gr < PayRun::PayGroups; ++gr) {
            EXPECT_EQ(payrun().pptpaycount[1][size_t(gr)], gr == k.group ? 1 : 0) << gr;
            EXPECT_EQ(payrun().pptpaycount[size_t(companycolumn())][size_t(gr)], gr == k.group ? 1 : 0) << gr;
        }
        EXPECT_NEAR(double(payrun().pptpaytotal[1][k.group]), 187.60, 1e-9);
        EXPECT_NEAR(double(payrun().pptgrosstotal[1]), 250, 1e-9);
        EXPECT_NEAR(double(payrun().pptnettotal[1]), 187.60, 1e-9);
        EXPECT_NEAR(double(payrun().companynet), 187.60, 1e-9);
        EXPECT_EQ(coinRow().rows, std::string(k.method) == "C" ? 1 : 0) << "only cash pay is broken into notes";
        // The row left by the cash case would make the next case, which expects none, fail.
        exec("delete from qvcoin");
    }
}

// The two nets are chosen to tell the sources apart: 187.60 gives three fifties, while the local
// 40 would give none.
TEST_F(NetPayment, UsdSideAndUsdCoinage)
{
    ctx().m1pmethod = "C";
    ctx().m1nstpmethod = "B";
    ctx().q1flag37 = "Y";
    paygen().netpay = 40;
    payemp().usdnet = 187.60;
    analysepayment();
    EXPECT_EQ(payrun().pptusdpaycount[1][PayRun::Transfer], 1);
    EXPECT_NEAR(double(payrun().pptusdpaytotal[1][PayRun::Transfer]), 187.60, 1e-9);
    // Cash with US$ coinage on: counted with the banks, with the local net; the US$ net is on the
    // US$ side alone.
    EXPECT_EQ(payrun().pptpaycount[1][PayRun::Banks], 1);
    EXPECT_NEAR(double(payrun().pptpaytotal[1][PayRun::Banks]), 40.00, 1e-9);
    EXPECT_EQ(payrun().pptpaycount[1][PayRun::Cash], 0);
    EXPECT_EQ(coinRow().counts[2], 3) << "the US$ net is broken into notes";
}

// Status "E" keeps the pay out of the payment counts and out of the status N coin totals, yet the
// 100 is still broken into two fifties for the employee's own row.
TEST_F(NetPayment, NotStatusNIsNotAnalysedButStillCoined)
{
    paygen().m1status = "E";
    paygen().netpay = 100;
    analysepayment();
    EXPECT_EQ(payrun().pptpaycount[1][PayRun::Cash], 0);
    EXPECT_EQ(coinRow().counts[2], 2);
    EXPECT_EQ(payrun().statusncoincount[2], 0);
    ctx().c2coinall = "Z";
    // The row from the first call is removed, so that a row found afterwards could only come from
    // the second call.
    exec("delete from qvcoin");
    analysepayment();
    EXPECT_EQ(coinRow().rows, 0) << "ZWG coinage switched off";
}

} // namespace

namespace {

// Fixture for the whole settlement through paymentanalysis(): the analysis and coinage of
// NetPayment plus the posting to QVBTRANSFER, the receivers' bank amounts and the failures that
// stop a run. It adds bank 7 with branch 1 and an employee paid by transfer.
class Settlement : public NetPayment {
protected:
    void SetUp() override
    {
        NetPayment::SetUp();
        Context& c = ctx();
        c.p7flag99 = "N";
        c.p7flag100 = "N";
        c.p7flag112 = "N";
        c.p7flag122 = "E";
        c.q1flag57 = "N";
        c.secagr = c.sechor = false;
        insertRow("QVBNK", {{"B3COMP", "ABC"}, {"B3BANK", 7}, {"B3NAME", "Seven Bank"}, {"B3SORTLENGTH", "7"}});
        insertRow("QVBRANCH", {{"B1COMP", "ABC"}, {"B1BANK", 7}, {"B1BRANCH", 1}, {"B1NAME", "Main"}, {"B1SORTCODE", "12345"}});
        paygen().fullrun = true;
        paygen().basicfromnet = false;
        paygen().stoprun = "N";
        paygen().failures.clear();
        // Comes after NetPayment::SetUp(), because it changes the local pay method from cash to
        // transfer.
        employee("00001", "1111");
    }
    // Fills the current employee in the context only; a test that needs a QVMASTER row adds it
    // separately. masterman is the number of the employee who receives this one's net, empty when
    // he keeps it. It ends by clearing payemp(), so values such as usdnet are set after this call.
    void employee(const QString& number, const QString& acnt, const QString& masterman = QString())
    {
        Context& c = ctx();
        c.m1number = number;
        c.m1name = "Moyo";
        c.m1first = "Tendai";
        c.m1idno = "ID" + number;
        c.m1acnt = acnt;
        c.m1acno.clear();
        c.m1bank = 7;
        c.m1branch = 1;
        c.m1masterman = masterman;
        c.m1masteracnt.clear();
        c.m1pmethod = "B";
        c.m1nstpmethod = "C";
        c.cellno.clear();
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = false;
        clearPayEmployee();
    }
    // Makes both halves of the pay bank transfers. With no US$ account set, both go to the same
    // account and their rows differ only in the currency mark b7nst.
    void bothCurrencies(double net, double usdnet)
    {
        Context& c = ctx();
        c.zwgonly = false;
        c.bothmode = true;
        c.m1nstpmethod = "B";
        paygen().netpay = net;
        payemp().usdnet = usdnet;
    }
    // The transfer table's key as a database had it before the currency was put into it.
    void keyWithoutCurrency()
    {
        // The name of the key constraint is not fixed, so it is looked up in the system tables. It
        // is trimmed because the name comes back padded with blanks.
        QSqlQuery q = dm().ibquorin.exec("select rdb$constraint_name from rdb$relation_constraints where rdb$relation_name ="
                                         " 'QVBTRANSFER' and rdb$constraint_type = 'PRIMARY KEY'");
        ASSERT_TRUE(q.next());
        exec(QStringLiteral("alter table qvbtransfer drop constraint %1").arg(q.value(0).toString().trimmed()));
        // Without b7nst in the key, the local and US$ rows of one employee to one account have the
        // same key.
        exec("alter table qvbtransfer add primary key (b7comp, b7number, b7bank, b7branch, b7acnt)");
        commit();
    }
    struct Tfr {
        QString number, acnt, nst;
        double net = 0;
    };
    // Sorted by number and then currency mark, so an employee's local row "N" comes before his US$
    // row "Y". The tests rely on this when they read t[0] and t[1].
    std::vector<Tfr> transfers()
    {
        commit();
        std::vector<Tfr> out;
        QSqlQuery q = dm().ibquorin.exec("select b7number, b7acnt, b7nst, b7net from qvbtransfer where b7comp = 'ABC'"
                                         " order by b7number, b7nst");
        while (q.next()) out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                        q.value(2).toString().trimmed(), q.value(3).toDouble()});
        return out;
    }
    double bankamt(const QString& number)
    {
        commit();
        return scalar("select m1bankamt from qvmaster where m1comp = 'ABC' and m1number = ?", {number}).toDouble();
    }
};

TEST_F(Settlement, TransferOfTheLocalNet)
{
    paygen().netpay = 812.40;
    qv::paymentanalysis();
    const auto t = transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].number, "00001");
    EXPECT_EQ(t[0].acnt, "1111");
    EXPECT_EQ(t[0].nst, "N");
    EXPECT_DOUBLE_EQ(t[0].net, 812.40);
    EXPECT_EQ(payrun().pptpaycount[1][PayRun::Transfer], 1);
}

// A transfer without an account number falls back to cash. The method is changed in the context
// itself before the analysis, so the pay is counted as Cash and broken into notes.
TEST_F(Settlement, NoAccountIsPaidInCash)
{
    employee("00001", "");
    paygen().netpay = 187.60;
    qv::paymentanalysis();
    EXPECT_EQ(ctx().m1pmethod, "C");
    EXPECT_TRUE(transfers().empty());
    EXPECT_EQ(payrun().pptpaycount[1][PayRun::Cash], 1);
    EXPECT_EQ(coinRow().counts[2], 3);
}

// A run of one employee posts his transfer as a full run does; the search for the basic pay that
// gives a wanted net posts none.
TEST_F(Settlement, OneEmployeeRunPostsHisTransferTheBasicPaySearchNone)
{
    // Both calls run with fullrun off, so basicfromnet alone decides whether the transfer is
    // posted.
    paygen().fullrun = false;
    paygen().basicfromnet = true;
    paygen().netpay = 500;
    qv::paymentanalysis();
    EXPECT_TRUE(transfers().empty());
    paygen().basicfromnet = false;
    qv::paymentanalysis();
    const auto t = transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].number, "00001");
    EXPECT_EQ(t[0].acnt, "1111");
    EXPECT_DOUBLE_EQ(t[0].net, 500);
}

// Bank, branch and account are the same for both amounts here, so two rows can exist only because
// the currency is part of the key.
TEST_F(Settlement, EmployeePaidInBothCurrenciesByTransferKeepsBothAmounts)
{
    bothCurrencies(1500.25, 220.50);
    qv::paymentanalysis();
    auto t = transfers();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].nst, "N");
    EXPECT_DOUBLE_EQ(t[0].net, 1500.25);
    EXPECT_EQ(t[1].nst, "Y");
    EXPECT_EQ(t[1].acnt, "1111");
    EXPECT_DOUBLE_EQ(t[1].net, 220.50);
    EXPECT_TRUE(paygen().failures.isEmpty());

    // Into a US$ account of his own whenever he has one, the salary split or not: a US$ amount is
    // never credited to his ZWG account.
    for (const char* split : {"N", "Y"}) {
        SCOPED_TRACE(split);
        // Each pass starts from an empty table, so the two rows found are its own.
        exec("delete from qvbtransfer");
        ctx().q1flag57 = split;
        ctx().m1nstpmethod = "B";
        payemp().m1nstacnt = "2222";
        payemp().m1nstbank = 7;
        payemp().m1nstbranch = 1;
        qv::paymentanalysis();
        t = transfers();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].acnt, "1111");
        EXPECT_EQ(t[1].acnt, "2222");
        EXPECT_DOUBLE_EQ(t[1].net, 220.50);
    }
}

// The local row is stored first and the US$ row then meets the same key. The stored net must stay
// 1500.25, not become 220.50 or the sum 1720.75, and the clash is recorded as one failure.
TEST_F(Settlement, BothCurrenciesNeverShareOneRowUnderTheOldKey)
{
    keyWithoutCurrency();
    bothCurrencies(1500.25, 220.50);
    qv::paymentanalysis();
    const auto t = transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0].net, 1500.25) << "the local amount is neither replaced nor added to";
    EXPECT_EQ(paygen().failures.size(), 1) << "the run is stopped instead";
}

TEST_F(Settlement, DuplicateAccountStopsTheRun)
{
    bothCurrencies(100, 50);
    // Blanks are ignored in the comparison, so "11 11" counts as the same account as "1111".
    payemp().m1nstacnt = "11 11";
    qv::paymentanalysis();
    EXPECT_EQ(paygen().stoprun, "Y");
    ASSERT_EQ(paygen().failures.size(), 1);
    EXPECT_TRUE(paygen().failures[0].contains(
        "Please correct the duplicate account numbers for this Employee and then Rerun the Pay Generation"));
}

// Employees 00001 and 00002 both have their net paid to 00009. The receiver gets a single transfer
// of 400 + 250.50 = 650.50 to his own account 9999, and nothing goes to account 1111.
TEST_F(Settlement, PayToReceiverAddsUpOncePerRun)
{
    ctx().p7flag99 = "Y";
    addEmployee("00009");
    addEmployee("00002");
    exec("update qvmaster set m1acnt = '9999', m1bank = 7, m1branch = 1, m1pmethod = 'B', m1absent = 'N' where m1number = '00009'");
    auto run = [&] {
        clearpaymenttotals();
        // The walk starts the receivers' bank amounts at 0; the nets paid into them add to it.
        clearreceiverbankamts();
        employee("00001", "1111", "00009");
        paygen().netpay = 400;
        qv::paymentanalysis();
        // This employee has no account of his own, but his net still goes to the receiver's bank
        // account and not to cash.
        employee("00002", "", "00009");
        paygen().netpay = 250.50;
        qv::paymentanalysis();
    };
    run();
    EXPECT_DOUBLE_EQ(bankamt("00009"), 650.50);
    auto t = transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].number, "00009");
    EXPECT_EQ(t[0].acnt, "9999");
    EXPECT_DOUBLE_EQ(t[0].net, 650.50);
    // A second run works the receiver's amount out afresh: the same, not twice it.
    exec("delete from qvbtransfer");
    run();
    EXPECT_DOUBLE_EQ(bankamt("00009"), 650.50);
    // A one-employee run works it out from the others' stored nets and his new one.
    exec("update qvmaster set m1net = 250.50, m1masterman = '00009', m1current = 'Y', m1herenow = 'Y' where m1number = '00002'");
    // The receiver's own net is 0, so only the nets of the other two make up the expected amount.
    exec("update qvmaster set m1net = 0, m1current = 'Y', m1herenow = 'Y' where m1number = '00009'");
    paygen().fullrun = false;
    employee("00001", "1111", "00009");
    paygen().netpay = 400;
    qv::paymentanalysis();
    EXPECT_DOUBLE_EQ(bankamt("00009"), 650.50);
    // 250.50 stored for 00002 plus the new 420 gives 670.50; adding to the earlier 650.50 would
    // give 1070.50.
    paygen().netpay = 420;
    qv::paymentanalysis();
    EXPECT_DOUBLE_EQ(bankamt("00009"), 670.50) << "his new net, not added onto the old";
}

// Pay may be passed on only once: 00001 pays into 00009, who himself pays into 00005. The run is
// stopped with one failure, and no transfer is posted for either link.
TEST_F(Settlement, ReceiverWhoPaysSomeoneElseStopsTheRun)
{
    ctx().p7flag99 = "Y";
    addEmployee("00009");
    exec("update qvmaster set m1masterman = '00005' where m1number = '00009'");
    employee("00001", "1111", "00009");
    paygen().netpay = 400;
    qv::paymentanalysis();
    EXPECT_EQ(paygen().stoprun, "Y");
    ASSERT_EQ(paygen().failures.size(), 1);
    EXPECT_TRUE(paygen().failures[0].contains(
        "Employee 00001 has his Net Pay paid to someone else. Please correct and Rerun the Pay Generation"));
    EXPECT_TRUE(transfers().empty());
}

} // namespace
