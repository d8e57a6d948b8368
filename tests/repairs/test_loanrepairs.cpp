// Paid-up loans removed, and a US$ PAYE rise spread with a loan: what is removed or written, what
// is passed over and named, the local code refused before any change, the other company with the
// same numbers untouched, and a refused write keeping nothing.
#include "common/companytest.h"

#include "repairs/loanrepairs.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

namespace {

// Loans and their transactions serve the first group of tests; earnings, month-to-date and
// pay-period rows serve the spread. All six are compared in both, so a write to the wrong table is
// seen.
const QStringList kLoanTables = {"QVLOAN", "QVLNTRAN", "QVEARN", "QVMASTER", "QVMTD", "QVTRAN"};

// Shared ground for the two fixtures below: the context, the two companies and the row helpers.
// Employees and loans come from the derived fixtures, and each test commits them before its run.
class LoanRepairs : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.accesslevel = "Y";
        c.absentmode = "N";
        // Period 3 makes period 2 the one a rise is measured from, and this pay date and period
        // are what a new loan must carry. A test that needs another period changes the context
        // after SetUp.
        c.c2period = 3;
        c.c2paydate = "25/03/2024";
        c.p7flag122 = "E";
        c.periodmode = "B";
        for (const char* comp : {"ABC", "XYZ"}) exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {comp});
    }
    void addEmployee(const QString& comp, const QString& number)
    {
        exec("insert into qvmaster (m1comp, m1number, m1name, m1endyr, m1absent) values (?, ?, 'Moyo', 0, 'N')", {comp, number});
    }
    // The tax year is read from the last four characters of the date, so the date must be day
    // first: 01/03/2022 gives 2022. Balance and paid-up fields are left unset.
    void addLoan(const QString& comp, const QString& number, const QString& loanno, const QString& date, double amt)
    {
        exec("insert into qvloan (l6comp, l6number, l6loanno, l6date, l6amt, l6taxyear) values (?, ?, ?, ?, ?, ?)",
             {comp, number, loanno, date, amt, date.right(4).toInt()});
    }
    // Here the date is year first, unlike the loan's own: period 5 of 2022 gives 2022/05/25. Type
    // R marks the row as a repayment.
    void addRepay(const QString& comp, const QString& number, const QString& loanno, int year, int period, double amt)
    {
        exec("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt) values (?, ?, ?, ?, 'R', ?, ?, ?)",
             {comp, number, loanno, QString("%1/%2/25").arg(year).arg(period, 2, 10, QChar('0')), year, period, amt});
    }
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const QString& t : kLoanTables)
            for (const QString& row : qvtest::tableRows(t, false))
                if (row.startsWith(comp + "|")) out << t + ":" + row;
        return out;
    }
    // The table name is put before each table's rows, so a row can only match one of the same
    // table even when a table is empty.
    QStringList everything()
    {
        QStringList out;
        for (const QString& t : kLoanTables) out << t << qvtest::tableRows(t, false);
        return out;
    }
    // Lists loans as number/loan without the padding, for example "1/B", in the order of the
    // stored keys.
    QStringList loansOf(const QString& comp)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select l6number, l6loanno from qvloan where l6comp = ? order by 1, 2", {comp});
        while (q.next()) out << q.value(0).toString().trimmed() + "/" + q.value(1).toString().trimmed();
        return out;
    }
    // To be called last before the run, since the trigger also stops the test's own writes for
    // that number. The commit in it makes any fixture rows still pending permanent as well.
    void refuse(const QString& table, const QString& column, const QString& number)
    {
        exec("create exception refused 'the write is refused'");
        qv::dm().ibquorin.commit();
        // A deleted row has no new values; coalesce then takes the old number, which is what makes
        // the refused loan delete below possible.
        exec(QString("create trigger refuse_it for %1 before insert or update or delete as begin "
                     "if (coalesce(new.%2, old.%2) = '%3') then exception refused; end")
                 .arg(table, column, number));
        qv::dm().ibquorin.commit();
    }
};

class PaidLoans : public LoanRepairs {
protected:
    // Each loan tests one condition. What was lent less the repayments decides whether it is paid
    // up, and the year of the last movement or of the grant decides whether a paid-up loan is old
    // enough to go.
    void loans(const QString& comp)
    {
        addEmployee(comp, "    1");
        addEmployee(comp, "    2");
        addLoan(comp, "    1", "      A", "01/03/2022", 100);   // paid up in 2022: removed
        addRepay(comp, "    1", "      A", 2022, 5, 100);
        addLoan(comp, "    1", "      B", "01/03/2022", 100);   // last repaid in the viewed year: kept
        addRepay(comp, "    1", "      B", 2022, 5, 60);
        addRepay(comp, "    1", "      B", 2024, 1, 40);
        // 100 lent less 50 repaid leaves 50, so this loan stays although it is older than A and
        // has not moved since 2021.
        addLoan(comp, "    1", "      C", "01/03/2021", 100);   // a balance: kept
        addRepay(comp, "    1", "      C", 2021, 5, 50);
        addLoan(comp, "    1", "      D", "01/03/2020", 0);     // nothing lent, nothing moved: removed
        addLoan(comp, "    2", "      E", "01/02/2024", 100);   // granted in the viewed year: kept
        addRepay(comp, "    2", "      E", 2024, 1, 100);
    }
};

TEST_F(PaidLoans, OnlyOldPaidUpLoansWithoutMovementGoWithTheirTransactions)
{
    loans("ABC");
    loans("XYZ");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");
    qv::PaidLoansResult r;
    EXPECT_EQ(qv::removepaidloans(2, &r), qv::RepairOutcome::Done);
    EXPECT_EQ(loansOf("ABC"), QStringList({"1/B", "1/C", "2/E"}));
    EXPECT_EQ(scalar("select count(*) from qvlntran where l5comp = 'ABC' and l5loanno = '      A'").toInt(), 0);
    // Loans A and D went, but only one transaction, since nothing was ever repaid on D.
    EXPECT_EQ(r.loansRemoved, 2);
    EXPECT_EQ(r.transRemoved, 1);
    EXPECT_EQ(rowsOf("XYZ"), xyz);
    EXPECT_TRUE(dialogs->saw("Remove Old Paid Up Loans now complete"));
}

TEST_F(PaidLoans, TheKeptLoansTakeTheirBalanceFieldsFromTheirHistory)
{
    loans("ABC");
    loans("XYZ");
    // Stale stored figures, as a damaged file has them.
    exec("update qvloan set l6bal = 999, l6repay = 7, l6pdsofar = 1, l6pdup = 'Y', l6pdupdate = '01/01/2000', l6endyear = 2000");
    qv::dm().ibquorin.commit();
    // Taken after the update above, so it holds the stale figures: XYZ must keep its 999 while
    // ABC's loans are recalculated.
    const QStringList xyz = rowsOf("XYZ");
    EXPECT_EQ(qv::removepaidloans(2), qv::RepairOutcome::Done);
    QStringList got;
    QSqlQuery q = qv::dm().ibquorin.exec("select l6number, l6loanno, l6bal, l6repay, l6pdsofar, l6pdup, l6pdupdate, l6endyear from qvloan "
                                         "where l6comp = 'ABC' order by 1, 2");
    while (q.next())
        got << QString("%1/%2 %3 %4 %5 %6 %7 %8")
                   .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                   .arg(q.value(2).toDouble(), 0, 'f', 2)
                   .arg(q.value(3).toDouble(), 0, 'f', 2)
                   .arg(q.value(4).toDouble(), 0, 'f', 2)
                   .arg(q.value(5).toString().trimmed(), q.value(6).toString().trimmed())
                   .arg(q.value(7).toInt());
    // B was repaid 60 + 40 = 100, so its balance is 0 and it is paid up on the last repayment's
    // date, 2024/01/25 turned day first. C still owes 50: it gets N, an end year of 0 and an empty
    // date, hence the two blanks. The stored repayment of 7 is kept in all three.
    EXPECT_EQ(got, QStringList({"1/B 0.00 7.00 100.00 Y 25/01/2024 2024", "1/C 50.00 7.00 50.00 N  0",
                                "2/E 0.00 7.00 100.00 Y 25/01/2024 2024"}));
    EXPECT_EQ(rowsOf("XYZ"), xyz);
}

TEST_F(PaidLoans, ARefusedDeleteOfTheLastEmployeeKeepsEveryLoan)
{
    loans("ABC");
    addEmployee("ABC", "    3");
    // With nothing lent this loan is due for removal like D, so the run must try to delete it and
    // meet the refusal.
    addLoan("ABC", "    3", "      F", "01/01/2020", 0);
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    refuse("qvloan", "l6number", "    3");
    EXPECT_EQ(qv::removepaidloans(12), qv::RepairOutcome::Failed);
    // Employee 1's loans A and D, and A's transaction, could be deleted without objection; they
    // must be back once employee 3's delete fails.
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Remove Old Paid Up Loans now complete"));
}

// Builds on the loan fixture with allowance and deduction codes and a set of employees that each
// bring one situation: a rise, a fall, no earlier figure, or something already in place.
class SpreadPaye : public LoanRepairs {
protected:
    // Codes 30 and 501 carry the flag Y and can be used for the spread. 31 and 502 carry N, and a
    // run given either of them is refused.
    void codes(const QString& comp)
    {
        exec("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values (?, 30, 'PAYE Relief', 'Y')", {comp});
        exec("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values (?, 31, 'Local Relief', 'N')", {comp});
        exec("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag, d1type) values (?, 501, 'Loan', 'Y', 'L')", {comp});
        exec("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag, d1type) values (?, 502, 'Local Loan', 'N', 'L')", {comp});
    }
    // previous is a QVariant so that an invalid one can mean no row for period 2 at all, which is
    // a different case from a row holding 0.
    void employee(const QString& comp, const QString& number, double paye, const QVariant& previous)
    {
        addEmployee(comp, number);
        // The period's US$ PAYE so far, bare: the repairs program links no take-on run to make a company
        // the pay runs could pay.
        exec("insert into qvmtd (m3comp, m3number, m3nstpaye) values (?, ?, ?)", {comp, number, paye});
        // Last period's US$ PAYE, the figure the rise is measured from (bare likewise).
        if (previous.isValid())
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1nstpaye) values (?, ?, 2024, 2, ?)", {comp, number, previous});
    }
    // The employees are numbered so that 1 and 6, the first and the last, are the ones to be
    // spread, with those passed over between them.
    void staff(const QString& comp)
    {
        codes(comp);
        employee(comp, "    1", 300, 200);            // a rise of 100.00
        employee(comp, "    2", 150, 200);            // a fall
        employee(comp, "    3", 300, 100);            // already has the allowance code
        exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, '    3', 1, 30, 55)", {comp});
        employee(comp, "    4", 300, 100);            // already has loan 101
        addLoan(comp, "    4", "   101", "25/02/2024", 10);
        employee(comp, "    5", 300, QVariant());     // no previous period
        employee(comp, "    6", 90.5, 40);            // a rise of 50.50
        // Rows of a number with no master row (not on file): left alone. Bare, as no run pays a number
        // without an employee.
        exec("insert into qvmtd (m3comp, m3number, m3nstpaye) values (?, '    8', 500)", {comp});   // not on file
        // His last period's row.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1nstpaye) values (?, '    8', 2024, 2, 100)", {comp});
    }
    // Gives an ABC employee's earnings as sequence:code:quantity:amount, joined by commas, for
    // example "1:30:0:100.00". No earning gives an empty string.
    QString earnOf(const QString& number)
    {
        QSqlQuery q = qv::dm().ibquorin.exec("select e2seq, e2allow, e2qty, e2amt from qvearn where e2comp = 'ABC' and e2number = ? order by e2seq",
                                             {number});
        QStringList out;
        while (q.next()) out << QString("%1:%2:%3:%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble(), 0, 'f', 2);
        return out.join(',');
    }
};

TEST_F(SpreadPaye, InstalmentsHalveToEven)
{
    // The instalment is a third in whole dollars, and the repayment is what two instalments leave:
    // 100 / 3 gives 33, and 100 - 2 x 33 gives 34.
    EXPECT_EQ(qv::spreadInstalment(100.00), 33.0);
    EXPECT_EQ(qv::spreadRepayment(100.00), 34.00);
    // 7.5 / 3 is exactly 2.5, which rounds to the even 2 and not up to 3; the repayment is then
    // 7.5 - 2 x 2 = 3.5.
    EXPECT_EQ(qv::spreadInstalment(7.5), 2.0);     // 2.5 to the even 2
    EXPECT_EQ(qv::spreadRepayment(7.5), 3.5);
    EXPECT_EQ(qv::spreadInstalment(4.5), 2.0);     // 1.5 to the even 2
    // 50.50 / 3 is 16.83, rounded to 17, so the repayment of 50.50 - 34 = 16.50 is smaller than
    // the instalment here, and the cents end up in it.
    EXPECT_EQ(qv::spreadRepayment(50.50), 16.50);
}

TEST_F(SpreadPaye, TheRiseIsPaidAndLentAndTheOthersArePassedOverByName)
{
    staff("ABC");
    staff("XYZ");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");
    qv::SpreadPayeResult r;
    EXPECT_EQ(qv::spreadpaye({30, "501"}, &r), qv::RepairOutcome::Done);
    // Employees 1 and 6. The fall of employee 2 and the missing period of employee 5 give no rise,
    // so they get no earning and are not named among those passed over either.
    EXPECT_EQ(r.spread, 2);
    EXPECT_EQ(earnOf("    1"), "1:30:0:100.00");
    EXPECT_EQ(earnOf("    6"), "1:30:0:50.50");
    EXPECT_EQ(earnOf("    3"), "1:30:0:55.00") << "his standing earning stays";
    EXPECT_EQ(earnOf("    2"), "");
    EXPECT_EQ(earnOf("    5"), "");
    QSqlQuery q = qv::dm().ibquorin.exec("select l6amt, l6bal, l6repay, l6acnt, l6type, l6comment, l6refer, l6date, l6period, l6taxyear "
                                         "from qvloan where l6comp = 'ABC' and l6number = '    1' and l6loanno = '   101'");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 100.0);
    // The whole rise of 300 - 200 = 100 is lent and still owed; the repayment is the 34 of
    // spreadRepayment and not the instalment of 33.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 34.0);
    EXPECT_EQ(q.value(3).toString().trimmed(), "501");
    EXPECT_EQ(q.value(4).toString().trimmed(), "L");
    EXPECT_EQ(q.value(5).toString().trimmed(), "Temporary Loan for high US$ PAYE");
    EXPECT_EQ(q.value(6).toString().trimmed(), "US$PAYE");
    EXPECT_EQ(q.value(7).toString().trimmed(), "25/03/2024");
    EXPECT_EQ(q.value(8).toInt(), 3);
    EXPECT_EQ(q.value(9).toInt(), 2024);
    // The loan he had under the same number keeps its 10; the run must not write his rise of 200
    // over it.
    EXPECT_DOUBLE_EQ(scalar("select l6amt from qvloan where l6comp = 'ABC' and l6number = '    4' and l6loanno = '   101'").toDouble(), 10.0);
    // The list is compared in order: the number without a master row comes first, then the
    // employees by number. Numbers appear without their padding.
    EXPECT_EQ(r.passedOver, QStringList({"8: not on the Master File", "3: already has Allowance Code 30", "4: already has Loan 101"}));
    EXPECT_EQ(scalar("select count(*) from qvloan where l6comp = 'ABC' and l6number = '    8'").toInt(), 0);
    EXPECT_TRUE(dialogs->last().contains("3: already has Allowance Code 30")) << dialogs->last().toStdString();
    EXPECT_EQ(rowsOf("XYZ"), xyz);
}

TEST_F(SpreadPaye, PeriodOneIsNeverSpread)
{
    staff("ABC");
    qv::dm().ibquorin.commit();
    // Set after SetUp, which puts the context on period 3. The staff still have figures that would
    // count as a rise, so the unchanged tables come from the period alone.
    qv::ctx().c2period = 1;
    const QStringList before = everything();
    EXPECT_EQ(qv::spreadpaye({30, "501"}), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), before);
}

TEST_F(SpreadPaye, ALocalCodeIsRefusedBeforeAnyChange)
{
    staff("ABC");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    // Each pair joins one local code with one that is accepted, so the allowance and the loan are
    // shown to be checked independently of each other.
    for (const auto& [allow, loan] : {std::pair{31, QString("501")}, std::pair{30, QString("502")}}) {
        EXPECT_EQ(qv::spreadpaye({allow, loan}), qv::RepairOutcome::NothingToDo);
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(dialogs->last().contains("nothing has been changed")) << dialogs->last().toStdString();
    }
    // The codes are checked before the question is put, so the user is not asked to confirm a run
    // that would then be refused.
    EXPECT_FALSE(dialogs->saw("Are you sure you want to Spread PAYE with Loan?"));
}

TEST_F(SpreadPaye, ARefusedLoanOfTheLastEmployeeKeepsNoAllowance)
{
    staff("ABC");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    // Employee 1's allowance and loan go through, and so may employee 6's allowance; the insert of
    // employee 6's loan then fails and must take all of it back.
    refuse("qvloan", "l6number", "    6");
    EXPECT_EQ(qv::spreadpaye({30, "501"}), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before) << "employee 1's allowance is not kept without his loan";
    EXPECT_FALSE(dialogs->saw("Spread PAYE with Loan now complete"));
}

} // namespace
