// The salary increase: its formulas by choice, salary or rate and days; who is changed and which
// currency pair; a decrease that would leave pay below 0 refused whole; a failure at the third
// employee and a run refused under another run's lock leave everything as it was.
#include "input/incrbasic.h"

#include "common/runlock.h"
#include "employees/employeerows.h"

#include <QSqlQuery>

using namespace qv;

namespace {

// One row of the formula table: the request, the pair and days before, and the pair expected
// after. With salary true the salary is changed and the rate follows as salary / days; with false
// the rate is changed and the salary follows as rate * days.
struct PairCase {
    const char* name;
    bool salary;
    IncrBy by;
    bool decrease;
    double value;
    bool roundUp;
    double days, salaryIn, rateIn;
    double salaryOut, rateOut;
};

TEST(IncrBasicRules, Formulas)
{
    // Zero days gives 0 for the derived side, never a division: 100 + 10 is salary 110 with rate
    // 0. The old value of the derived side is not used: 1000 at 10% over 22 days gives 1100 and
    // 1100 / 22 = 50, whatever the 45 was. "1001.00 stays" guards the rounding up: a trace of
    // floating point error in 1000 * 1.001 must not push the salary to 1002.
    const PairCase cases[] = {
        {"10% of salary", true, IncrBy::Percentage, false, 10, false, 22, 1000, 45, 1100, 50},
        {"10% rounded stays", true, IncrBy::Percentage, false, 10, true, 22, 1000, 45, 1100, 50},
        {"1357.62 up to 1358", true, IncrBy::Percentage, false, 10, true, 0, 1234.20, 9, 1358, 0},
        {"1001.00 stays", true, IncrBy::Percentage, false, 0.1, true, 10, 1000, 0, 1001, 100.1},
        {"decrease 10%", true, IncrBy::Percentage, true, 10, false, 20, 1000, 0, 900, 45},
        {"amount", true, IncrBy::Amount, false, 50, false, 20, 1000, 0, 1050, 52.5},
        {"amount decrease", true, IncrBy::Amount, true, 50, false, 20, 1000, 0, 950, 47.5},
        {"fixed ignores decrease", true, IncrBy::Fixed, true, 3000, false, 22, 1000, 0, 3000, 136.3636},
        {"rate 10%", false, IncrBy::Percentage, false, 10, true, 22, 2200, 100, 2420, 110},
        {"rate amount", false, IncrBy::Amount, false, 5, false, 22, 2200, 100, 2310, 105},
        {"rate fixed, no days", false, IncrBy::Fixed, false, 12.5, false, 0, 2200, 100, 0, 12.5},
        {"salary, no days", true, IncrBy::Amount, false, 10, false, 0, 100, 7, 110, 0},
    };
    for (const PairCase& c : cases) {
        IncrRequest r;
        r.salary = c.salary;
        r.by = c.by;
        r.decrease = c.decrease;
        r.value = c.value;
        r.roundUp = c.roundUp;
        const IncrPair p = increasedPair({c.salaryIn, c.rateIn}, c.days, r);
        EXPECT_DOUBLE_EQ(p.salary, c.salaryOut) << c.name;
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the expected 136.3636
        // holds only if 3000 / 22 = 136.363636... is rounded to four decimals.
        EXPECT_DOUBLE_EQ(p.rate, c.rateOut) << c.name;
    }
}

// Gives companies ABC and XYZ the same seven employees with the same pay, so a change that reaches
// the wrong company or the wrong employee shows in the text made by pay().
class IncrBasic : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = c.viewyear = 2024;
        c.c3finalfds = QStringLiteral("N");
        c.fromperiod = c.toperiod = 1;
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            insertRow("QVCOMPANY", {{"C2COMP", co}, {"C2POWERON", "N"}});
            // The flag starts at "Y" because a completed run leaves "N"; a refused run can then be
            // told from a completed one.
            insertRow("QVPARAM", {{"P7COMP", co}, {"P7FLAG87", "Y"}});
            // 00001, 00002, 00005 and 00006 changed; 00003 on the minimum wage, 00004 status "E"
            for (const char* n : {"00001", "00002", "00003", "00004", "00005", "00006", "99999"}) {
                const QString number = QString::fromLatin1(n);
                // Both pairs agree with the 20 days: 1000 / 20 = 50 and 100 / 20 = 5. 99999 has
                // the same values as 00001 and yet is expected to stay unchanged, so it is the
                // number that keeps it out. 00006 is alone in grade G2 for the run on one grade.
                addEmployee(co, number, {{"M1SALARY", 1000.0}, {"M1RATE", 50.0}, {"M1DAYS", 20.0}, {"M1NSTSAL", 100.0},
                                         {"M1NSTRATE", 5.0}, {"M1MINWAGE", number == "00003" ? "Y" : "N"},
                                         {"M1STATUS", number == "00004" ? "E" : "N"}, {"M1GRADE", number == "00006" ? "G2" : "G1"}});
                // The second copy of the pay, which a run must keep in step with M1SALARY and
                // M1RATE.
                insertRow("QVPMASTER", {{"P5COMP", co}, {"P5PPT", "  1"}, {"P5NUMBER", number}, {"P5SALARY", 1000.0}, {"P5RATE", 50.0}});
            }
        }
    }
    // Puts the pay of a company into one line to compare whole, an employee reading "00001:1000/50
    // $100/5 p1000/50": salary/rate, the $ pair from the M1NST columns, then the QVPMASTER copy
    // after p. The order by number keeps two readings comparable. The join drops an employee
    // without a QVPMASTER row.
    QString pay(const char* comp)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M.M1NUMBER, M.M1SALARY, M.M1RATE, M.M1NSTSAL, M.M1NSTRATE, P.P5SALARY, "
                                                        "P.P5RATE from QVMASTER M join QVPMASTER P on P.P5COMP = M.M1COMP and "
                                                        "P.P5NUMBER = M.M1NUMBER where M.M1COMP = ? order by M.M1NUMBER"),
                                         {QString::fromLatin1(comp)});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2/%3 $%4/%5 p%6/%7")
                       .arg(q.value(0).toString().trimmed())
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble())
                       .arg(q.value(5).toDouble())
                       .arg(q.value(6).toDouble());
        return out.join(QStringLiteral(" "));
    }
    QString flag87(const char* comp)
    {
        return scalar(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {QString::fromLatin1(comp)}).toString().trimmed();
    }
};

TEST_F(IncrBasic, WhoChangesAndWhichCurrency)
{
    const QString unchanged = "1000/50 $100/5 p1000/50";
    // Hidden must act as Zig does. The p pair follows the first pair and not the $ pair, so under
    // Usd it stays at 1000/50.
    struct Case {
        IncrCurrency currency;
        const char* changed;   // of 00001
    } cases[] = {
        {IncrCurrency::Hidden, "1100/55 $100/5 p1100/55"},
        {IncrCurrency::Zig, "1100/55 $100/5 p1100/55"},
        {IncrCurrency::Usd, "1000/50 $110/5.5 p1000/50"},
        {IncrCurrency::Both, "1100/55 $110/5.5 p1100/55"},
    };
    // Read once before the loop. It stays valid because the resets below, which touch both
    // companies, write the starting values again.
    const QString other = pay("XYZ");
    for (const Case& c : cases) {
        // Without the resets the cases would build on each other: a second 10% would make 1100
        // into 1210.
        exec("update QVMASTER set M1SALARY = 1000, M1RATE = 50, M1NSTSAL = 100, M1NSTRATE = 5");
        exec("update QVPMASTER set P5SALARY = 1000, P5RATE = 50");
        // Only the flag of ABC is set back; that of XYZ has to stay "Y" through all the runs by
        // itself.
        exec("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'");
        // The fields left alone show the defaults: an increase, by percentage, of the salary, for
        // all grades.
        IncrRequest r;
        r.value = 10;
        r.currency = c.currency;
        const IncrOutcome out = runIncrease(r);
        ASSERT_TRUE(out.ran) << out.failure.toStdString();
        EXPECT_EQ(out.changed, 4);
        const QString ch = QString::fromLatin1(c.changed);
        EXPECT_EQ(pay("ABC"), QStringLiteral("00001:%1 00002:%1 00003:%2 00004:%2 00005:%1 00006:%1 99999:%2").arg(ch, unchanged));
        EXPECT_EQ(pay("XYZ"), other);
        EXPECT_EQ(flag87("ABC"), "N");
        EXPECT_EQ(flag87("XYZ"), "Y");
    }
    IncrRequest oneGrade;
    oneGrade.value = 10;
    oneGrade.allGrades = false;
    oneGrade.grade = "G2";
    // The last case left four salaries at 1100. Without this reset 00006 would go to 1210 and the
    // other three would still be counted at 1100.
    exec("update QVMASTER set M1SALARY = 1000, M1RATE = 50, M1NSTSAL = 100, M1NSTRATE = 5");
    ASSERT_TRUE(runIncrease(oneGrade).ran);
    EXPECT_EQ(scalar("select count(*) from QVMASTER where M1COMP = 'ABC' and M1SALARY = 1100").toInt(), 1);
}

TEST_F(IncrBasic, PayBelowZeroIsRefusedAndNamed)
{
    // 30 - 40 is below 0 for these two, while the others would come to 960. The run must still
    // refuse everyone, and list both numbers, not just the first found.
    exec("update QVMASTER set M1SALARY = 30 where M1COMP = 'ABC' and M1NUMBER in ('00002', '00006')");
    const QString before = pay("ABC");
    IncrRequest r;
    r.by = IncrBy::Amount;
    r.decrease = true;
    r.value = 40;
    const IncrOutcome out = runIncrease(r);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.negative, QStringList({"00002", "00006"}));
    EXPECT_TRUE(dialogs->saw(out.failure));
    EXPECT_EQ(pay("ABC"), before);
    IncrRequest pc;
    pc.decrease = true;
    // Just above the limit. The percentage is refused by its own message, before any employee's
    // pay comes into it.
    pc.value = 100.01;
    EXPECT_FALSE(runIncrease(pc).ran);
    EXPECT_EQ(dialogs->last(), "A Decrease cannot be more than 100%");
    EXPECT_EQ(pay("ABC"), before);
    EXPECT_EQ(flag87("ABC"), "Y");
}

TEST_F(IncrBasic, FailureAtTheThirdEmployeeAndLockHeldChangeNothing)
{
    exec("create exception INCR_BOOM 'refused'");
    // In number order 00005 is the third of the four to be changed, so 00001 and 00002 may already
    // be written when the exception comes. The comparison with before then shows that those writes
    // were undone.
    exec("create trigger INCR_FAIL for QVMASTER before update as begin if (new.M1NUMBER = '00005') then exception INCR_BOOM; end");
    // Firebird puts the new trigger into effect at the commit, so it has to come before the run.
    dm().ibquorin.commit();
    const QString before = pay("ABC");
    IncrRequest r;
    r.value = 10;
    IncrOutcome out = runIncrease(r);
    EXPECT_FALSE(out.ran);
    EXPECT_TRUE(dialogs->saw(out.failure));
    EXPECT_EQ(pay("ABC"), before);
    EXPECT_EQ(flag87("ABC"), "Y");
    // With the trigger gone, the lock is the only thing left that can stop the same request.
    exec("drop trigger INCR_FAIL");
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::takeMajorRunLock(dm().ibquorin.databaseName(), "ABC"));
    out = runIncrease(r);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(pay("ABC"), before);
    EXPECT_EQ(flag87("ABC"), "Y");
}

} // namespace
