// Loans of the current employee: loan code, balance from the transactions, repayment cap, the
// repayment line, interest with its transactions, the loan row, and a second run of the period.
#include "payroll/calc/loans.h"

#include "payroll/calc/slots.h"
#include "payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test stores loans and transactions in the test database, sets the shared context, calls one
// calculation and compares what it left in the tables and in the shared employee record.
// b215calculateinterest works through the employee's loans in one call, while b200loanbal and
// b221chkloanexcess take the single loan named in payemp().loanno. Settings are read from ctx(),
// so a test changes them before its call. Tests that run the loans a second time call
// clearPayEmployee in between, so that the new totals and deduction slots start empty.
class Loans : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the employees, codes and settings below are laid on
        // what it prepares.
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00002"));
        Context& c = ctx();
        // Day first here, 10 January 2024; the interest transactions of the run carry the same day
        // year first, as 2024/01/10.
        c.c2paydate = QStringLiteral("10/01/2024");
        c.c2period = 2;
        c.c2paid = QStringLiteral("W");
        c.p7flag106 = QStringLiteral("Y");
        c.p7loanint = 12;
        // With 0 there is no separate deduction for interest, so charged interest stays on the
        // loan balance. The tests that set 120 expect a second transaction that takes it off
        // again.
        c.p7intdedncode = 0;
        c.q1flag46 = QStringLiteral("Y");
        c.m1current = QStringLiteral("Y");
        // The type decides the interest rate: "C" uses the company's p7loanint, "N" charges
        // nothing and "F" uses the percentage held on the loan itself.
        addCode(501, QStringLiteral("C"));
        addCode(502, QStringLiteral("N"));
        addCode(503, QStringLiteral("F"));
    }
    // The default "N" in D1NSTFLAG makes the code one in local money, which is why a loan on 501
    // is divided by the cross rate in the US$ company test.
    void addCode(int code, const QString& type, const QString& usd = QStringLiteral("N"))
    {
        insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", QStringLiteral("ABC")}, {"D1DEDN", code}, {"D1TYPE", type},
                                             {"D1NSTFLAG", usd}, {"D1DESC", QStringLiteral("Loan %1").arg(code)}});
    }
    // L6BAL is not filled in: the calculation has to work the balance out from L6AMT and the
    // transactions. The number defaults to the employee whose rows loanRow and trans read back;
    // another number serves to show that other staff are left alone.
    void addLoan(const QString& loanno, const QString& acnt, double amt, double repay, double pcent = 0,
                 const QString& number = QStringLiteral("00001"))
    {
        insertRow(QStringLiteral("QVLOAN"), {{"L6COMP", QStringLiteral("ABC")}, {"L6NUMBER", number}, {"L6LOANNO", loanno},
                                             {"L6ACNT", acnt}, {"L6AMT", amt}, {"L6REPAY", repay}, {"L6PCENT", pcent},
                                             {"L6TAXYEAR", 2024}, {"L6PERIOD", 1}});
    }
    // Writes for employee 00001 only, with the tax year fixed at 2024 even where the date lies in
    // 2023. Dates must be given year first, since trans sorts them as they are stored. Repayments
    // of type "R" are entered as positive amounts, and "T" rows as negative ones.
    void addTran(const QString& loanno, const QString& date, const QString& type, double amt, int period = 1)
    {
        insertRow(QStringLiteral("QVLNTRAN"), {{"L5COMP", QStringLiteral("ABC")}, {"L5NUMBER", QStringLiteral("00001")},
                                               {"L5LOANNO", loanno}, {"L5DATE", date}, {"L5TYPE", type}, {"L5AMT", amt},
                                               {"L5TAXYEAR", 2024}, {"L5PERIOD", period}});
    }
    // Commits before reading, so the select comes after the calculation's writes are committed.
    // When the loan does not exist the map is empty, and a lookup in it then reads as 0 or as
    // empty text.
    QVariantMap loanRow(const QString& loanno)
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6bal, l6repay, l6interest, l6pdup, l6pdupdate, l6endyear, l6curr, "
                                                        "l6cost, l6ppt, l6acnt, l6pdsofar from qvloan where l6comp = 'ABC' and "
                                                        "l6number = '00001' and l6loanno = ?"),
                                         {loanno});
        QVariantMap m;
        if (!q.next()) return m;
        // These names are matched to the select's columns by position, so the list, the column
        // order and the bound 11 in the loop must change together.
        const char* names[] = {"bal", "repay", "interest", "pdup", "pdupdate", "endyear", "curr", "cost", "ppt", "acnt", "pdsofar"};
        for (int i = 0; i < 11; ++i) {
            const QVariant v = q.value(i);
            m[QLatin1String(names[i])] = v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
        }
        return m;
    }
    // One transaction as the tests compare it. The amount is compared exactly, without a
    // tolerance, so an expected row must give the cents as stored, for example 2.31 and not
    // 2.3077.
    struct T {
        QString date, type, desc;
        double amt = 0;
        int period = 0;
        bool operator==(const T& o) const { return date == o.date && type == o.type && desc == o.desc && amt == o.amt && period == o.period; }
    };
    // Sorted by date and then type, so on one pay date the interest "I" comes before its repayment
    // "T", and tests may rely on the row index.
    std::vector<T> trans(const QString& loanno)
    {
        commit();
        std::vector<T> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5date, l5type, l5tdesc, l5amt, l5period from qvlntran where "
                                                        "l5comp = 'ABC' and l5number = '00001' and l5loanno = ? order by l5date, l5type"),
                                         {loanno});
        while (q.next())
            out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                           q.value(3).toDouble(), q.value(4).toInt()});
        return out;
    }
    // Collects code and amount of the used deduction slots in slot order. Slots count from 1, and
    // code 0 marks an empty one, so a loan whose repayment falls to 0 must not show up here.
    std::vector<std::pair<int, double>> slotLines()
    {
        std::vector<std::pair<int, double>> out;
        for (int i = 1; i <= 20; ++i)
            if (payemp().dednslots[size_t(i)].code != 0)
                out.emplace_back(payemp().dednslots[size_t(i)].code, payemp().dednslots[size_t(i)].amount);
        return out;
    }
};

// The first three characters must form a number: "510 staff" gives 510, while "5x1", the two-digit
// "52" and an empty account fall back to 501. 523 is accepted although SetUp adds no such
// deduction code. The result has to reach both the employee record and the context.
TEST_F(Loans, LoanCodeComesFromTheFirstThreeCharactersOr501)
{
    const struct {
        const char* acnt;
        int code;
    } cases[] = {{"5x1", 501}, {"52", 501}, {"523", 523}, {"", 501}, {"510 staff", 510}};
    for (const auto& k : cases) {
        payemp().loanacnt = QString::fromLatin1(k.acnt);
        b220loancode();
        EXPECT_EQ(payemp().loancode, k.code) << k.acnt;
        EXPECT_EQ(ctx().dedncode, k.code) << k.acnt;
    }
}

// Interest is charged on what is left after this period's repayment: 1,100.00 less 100.00 is
// 1,000.00. At 12 % that is 120.00 a year, so 10.00 monthly, 4.62 for 26 periods and 2.31 for 52,
// each rounded to the cent.
TEST_F(Loans, InterestByPayFrequencyAndLoanType)
{
    // 12 % on a balance of 1,000.00 after the repayment.
    const struct {
        const char* paid;
        const char* acnt;
        double pcent;
        double interest;
    } cases[] = {
        {"W", "501", 0, 2.31},    // cents(12000.00 / 52 / 100)
        {"M", "501", 0, 10.00},
        {"F", "501", 0, 4.62},    // 26 a year
        {"M", "502", 0, 0},       // type "N": never charged
        {"M", "503", 24, 20.00},  // type "F": the loan's own 24 %
    };
    for (const auto& k : cases) {
        // The tables are emptied for each case, as the interest transaction of the case before
        // would otherwise count in the next balance of L1.
        exec(QStringLiteral("delete from qvlntran"));
        exec(QStringLiteral("delete from qvloan"));
        exec(QStringLiteral("delete from qvless"));
        clearPayEmployee();
        ctx().c2paid = QString::fromLatin1(k.paid);
        addLoan(QStringLiteral("L1"), QString::fromLatin1(k.acnt), 1100, 100, k.pcent);
        b215calculateinterest();
        EXPECT_DOUBLE_EQ(double(payemp().loaninttotal), k.interest) << k.paid << " " << k.acnt;
        EXPECT_DOUBLE_EQ(payemp().pendingdednamt, k.interest);
        const auto rows = trans(QStringLiteral("L1"));
        if (k.interest > 0) {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0], (T{QStringLiteral("2024/01/10"), QStringLiteral("I"), QStringLiteral("Interest"), k.interest, 2}));
            // No interest deduction code is set, so the interest is added to the stored balance:
            // 1,002.31 in the first case.
            EXPECT_DOUBLE_EQ(loanRow(QStringLiteral("L1"))["bal"].toDouble(), 1000 + k.interest);
            EXPECT_DOUBLE_EQ(loanRow(QStringLiteral("L1"))["interest"].toDouble(), k.interest);
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
}

// L1 owes 400 less 150, which is 250, so its repayment of 300 is cut to 250. L2 owes nothing, so
// its 100 becomes 0 and it gets no deduction line. Both capped figures are written back to the
// loan rows.
TEST_F(Loans, RepaymentIsCappedAtTheBalanceAndWrittenBack)
{
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 400, 300);
    addTran(QStringLiteral("L1"), QStringLiteral("2023/12/01"), QStringLiteral("R"), 150);   // balance 250
    addLoan(QStringLiteral("L2"), QStringLiteral("501"), 500, 100);
    addTran(QStringLiteral("L2"), QStringLiteral("2023/12/01"), QStringLiteral("R"), 500);   // balance 0
    // "N" switches loan interest off, so the totals below hold nothing but principal.
    ctx().p7flag106 = QStringLiteral("N");
    b215calculateinterest();
    EXPECT_DOUBLE_EQ(loanRow(QStringLiteral("L1"))["repay"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(loanRow(QStringLiteral("L2"))["repay"].toDouble(), 0);
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{501, 250}}));
    EXPECT_DOUBLE_EQ(double(payemp().loanrepaytotal), 250);
    EXPECT_DOUBLE_EQ(double(payemp().loanbaltotal), 0);
    EXPECT_EQ(payemp().anyloans, QStringLiteral("Y"));
    EXPECT_EQ(payemp().loanlines[1].loanno, QStringLiteral("L1"));
}

TEST_F(Loans, BalanceBelowOneGetsNoInterestAndAbsentOrFormerStaffNoneAtAll)
{
    // The interest limit looks at the balance after the repayment, not at the 100.50 before it.
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 100.5, 100);   // 0.50 left after the repayment
    b215calculateinterest();
    EXPECT_DOUBLE_EQ(double(payemp().loaninttotal), 0);
    EXPECT_TRUE(trans(QStringLiteral("L1")).empty());
    EXPECT_EQ(loanRow(QStringLiteral("L1"))["ppt"].toString(), QStringLiteral("1"));   // stamped: current, repaid

    exec(QStringLiteral("delete from qvloan"));
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 1100, 100);
    // The loan would bear 2.31 for a current employee, as 1,000.00 is left. With "N" there is no
    // interest, and the row is not stamped with ppt and cost either.
    ctx().m1current = QStringLiteral("N");
    clearPayEmployee();
    b215calculateinterest();
    EXPECT_DOUBLE_EQ(double(payemp().loaninttotal), 0);
    EXPECT_TRUE(trans(QStringLiteral("L1")).empty());
    const QVariantMap row = loanRow(QStringLiteral("L1"));
    EXPECT_TRUE(row["ppt"].toString().trimmed().isEmpty());
    EXPECT_TRUE(row["cost"].toString().trimmed().isEmpty());
}

// The interest is charged and taken back on the same date and in the same period, so the two rows
// cancel out and the stored balance is 1,000.00 instead of 1,002.31.
TEST_F(Loans, InterestDeductionCodeRepaysTheInterestAtOnce)
{
    ctx().p7intdedncode = 120;
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 1100, 100);
    b215calculateinterest();
    const auto rows = trans(QStringLiteral("L1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (T{QStringLiteral("2024/01/10"), QStringLiteral("I"), QStringLiteral("Interest"), 2.31, 2}));
    EXPECT_EQ(rows[1], (T{QStringLiteral("2024/01/10"), QStringLiteral("T"), QStringLiteral("Repay Int"), -2.31, 2}));
    EXPECT_DOUBLE_EQ(loanRow(QStringLiteral("L1"))["bal"].toDouble(), 1000);
}

TEST_F(Loans, SecondRunOfThePeriodGivesTheSameLoansAndTransactions)
{
    ctx().p7intdedncode = 120;
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 1100, 100);
    // This pair adds up to nothing, so the balance is still 1,100.00 before the repayment and the
    // interest is again 2.31. It also shows that rows of an earlier period survive a rerun.
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/03"), QStringLiteral("I"), 2.50, 1);   // last period's interest
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/03"), QStringLiteral("T"), -2.50, 1);
    addLoan(QStringLiteral("L2"), QStringLiteral("501"), 600, 50, 0, QStringLiteral("00002"));

    // Clears only the employee record between the runs; the tables keep what the first run wrote,
    // as they would when a period is calculated again.
    auto run = [&] {
        clearPayEmployee();
        b215calculateinterest();
        return std::make_tuple(trans(QStringLiteral("L1")), loanRow(QStringLiteral("L1")), slotLines(), double(payemp().loaninttotal));
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(std::get<0>(first), std::get<0>(second));
    EXPECT_EQ(std::get<1>(first), std::get<1>(second));
    EXPECT_EQ(std::get<2>(first), std::get<2>(second));
    EXPECT_DOUBLE_EQ(std::get<3>(first), 2.31);
    EXPECT_DOUBLE_EQ(std::get<3>(second), 2.31);
    // Six rows would mean that the second run had added to the first run's interest instead of
    // replacing it.
    EXPECT_EQ(std::get<0>(second).size(), 4u);   // last period's pair and this period's pair
    // The other employee's loan is not touched.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select l6repay from qvloan where l6number = '00002'")).toDouble(), 50);
}

// The employee record has ten loan lines, yet the deductions go on past them: 11 slots and 11 x 10
// = 110. L11 is named in one message. The numbers are filled with zeros so that L10 and L11 also
// come last when sorted as text.
TEST_F(Loans, EleventhRepaymentIsStillDeductedAndReported)
{
    for (int i = 1; i <= 11; ++i)
        addLoan(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("501"), 100, 10);
    ctx().p7flag106 = QStringLiteral("N");
    b215calculateinterest();
    EXPECT_EQ(slotLines().size(), 11u);
    EXPECT_DOUBLE_EQ(double(payemp().loanrepaytotal), 110);
    EXPECT_EQ(payemp().loanlines[10].loanno, QStringLiteral("L10"));
    EXPECT_TRUE(dialogs->saw(tooManyLoanLinesText(QStringLiteral("00001"), QStringLiteral("L11"), 501, 10)));
    EXPECT_EQ(dialogs->texts().size(), 1);
}

// The repayment of 500 becomes 500 / 25 = 20, and the 2,000 left becomes 80. The loan row stays in
// local money, which is why the second run can start from 500 again.
TEST_F(Loans, UsdCompanyConvertsALocalLoanAtTheCrossRate)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("A");
    c.anyzwgperiod = QStringLiteral("Y");
    c.c3crossrate = 25;
    c.p7flag106 = QStringLiteral("N");
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 2500, 500);
    b215calculateinterest();
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{501, 20}}));
    EXPECT_DOUBLE_EQ(double(payemp().loanbaltotal), 80);
    EXPECT_DOUBLE_EQ(double(payemp().loanrepaytotal), 20);
    c.c3crossrate = 0;   // no rate: one to one, never a division by 0
    clearPayEmployee();
    b215calculateinterest();
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{501, 500}}));
}

// 300 less 200 and 100 leaves 0, so the loan is marked paid up and its repayment drops to 0. The
// unreadable account "5x1" is stored back as 501.
TEST_F(Loans, HistoryBalanceMarksPaidUpAndClearsTheMarkWhenOwedAgain)
{
    addLoan(QStringLiteral("L1"), QStringLiteral("5x1"), 300, 100);
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/03"), QStringLiteral("R"), 200);
    addTran(QStringLiteral("L1"), QStringLiteral("2023/12/20"), QStringLiteral("R"), 100);
    payemp().loanno = QStringLiteral("L1");
    b200loanbal();
    QVariantMap row = loanRow(QStringLiteral("L1"));
    EXPECT_DOUBLE_EQ(row["bal"].toDouble(), 0);
    EXPECT_EQ(row["pdup"].toString(), QStringLiteral("Y"));
    // The latest transaction date counts, whatever the order of entry: 3 January was added before
    // 20 December. It is stored day first.
    EXPECT_EQ(row["pdupdate"].toString().trimmed(), QStringLiteral("03/01/2024"));
    EXPECT_EQ(row["endyear"].toInt(), 2024);
    EXPECT_EQ(row["acnt"].toString().trimmed(), QStringLiteral("501"));
    EXPECT_DOUBLE_EQ(row["pdsofar"].toDouble(), 300);
    EXPECT_DOUBLE_EQ(row["repay"].toDouble(), 0);

    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/05"), QStringLiteral("E"), 150);   // extra loan
    // The call above wrote the repayment back as 0; without a new 100 nothing would be taken off
    // the extra loan.
    exec(QStringLiteral("update qvloan set l6repay = 100"));
    clearPayEmployee();
    payemp().loanno = QStringLiteral("L1");
    b200loanbal();
    row = loanRow(QStringLiteral("L1"));
    EXPECT_DOUBLE_EQ(row["bal"].toDouble(), 50);   // 150 owed, less this period's 100
    EXPECT_EQ(row["pdup"].toString(), QStringLiteral("N"));
    EXPECT_TRUE(row["pdupdate"].toString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(double(payemp().loanbaltotal), 50);
}

// Seen from period 1, the loan stands at 300 less the first 100, so 200: the repayment of period 2
// is left out. That figure goes to the employee record, while the row keeps its current balance of
// 100.
TEST_F(Loans, BalanceAsAtAnEarlierPeriodIsNotStoredOverTheLoan)
{
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 300, 100);
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/03"), QStringLiteral("R"), 100, 1);
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/10"), QStringLiteral("R"), 100, 2);
    exec(QStringLiteral("update qvloan set l6bal = 100"));
    payrun().lveinclude = QStringLiteral("Y");
    ctx().viewyear = 2024;
    ctx().fromperiod = 1;
    payemp().loanno = QStringLiteral("L1");
    b200loanbal();
    EXPECT_DOUBLE_EQ(double(payemp().loanbal), 200);
    EXPECT_DOUBLE_EQ(double(payemp().loanbaltotal), 200);
    EXPECT_DOUBLE_EQ(loanRow(QStringLiteral("L1"))["bal"].toDouble(), 100);
}

// The loan plus the "J" amount is 110, and the repayments are 140. Removing starts from the
// newest: the 60 of 10 January is more than the 30 overpaid, so it goes and the 80 of 3 January
// stays.
TEST_F(Loans, NegativeBalanceLosesItsLastRepayments)
{
    addLoan(QStringLiteral("L1"), QStringLiteral("501"), 100, 0);
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/01"), QStringLiteral("J"), 10);
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/03"), QStringLiteral("R"), 80);
    addTran(QStringLiteral("L1"), QStringLiteral("2024/01/10"), QStringLiteral("R"), 60);
    payemp().loanno = QStringLiteral("L1");
    // Set by hand, because b221chkloanexcess is called directly, without b200loanbal working out
    // the balance first.
    payemp().loanbal = -30;   // 110 - 140
    b221chkloanexcess();
    EXPECT_DOUBLE_EQ(double(payemp().loanbal), 0);
    const auto rows = trans(QStringLiteral("L1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].date, QStringLiteral("2024/01/03"));
}

} // namespace
