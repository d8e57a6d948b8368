// The conversions of stored local amounts: to ZWG at the period's ZiG rate (2498.7242 when it has
// none) and to US$ at the cross rate; local codes only, half a cent down, minimum-wage salaries
// kept, m2negbf left by the ZWG conversion; a second run refused before any change (also when
// the converted employee is the last), the other company untouched, a refused write keeping
// nothing.
#include "common/companytest.h"

#include "repairs/currencyconvert.h"
#include "support/fixtures.h"
#include "support/childrun.h"
#include "support/tablerows.h"

#include <QFile>
#include <csignal>

namespace {

// The tables a conversion may change, and so the ones a snapshot compares. QVQUEST is among them
// because its q1flag84 is the mark of a done conversion; QVCOMPANY is not, so a lock left in
// c2poweron does not show up as a difference.
const QStringList kConvertTables = {"QVEARN", "QVLESS", "QVMASTER", "QVMONEY", "QVQUEST"};

// Two companies get identical rows, so a statement that forgets to filter by company changes XYZ
// as well and shows up in its snapshot. The amounts are multiples of 2498.7242 where an exact
// quotient is wanted: 24987.242 gives 10 and 4997.4484 gives 2.
class Conversion : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.accesslevel = "Y";
        c.absentmode = "N";
        // Must match the c3period of the qvcodates rows below, as that row supplies the period's
        // rate.
        c.c2period = 4;
        c.p7flag122 = "E";
        c.periodmode = "B";
        c.q1flag57 = "N";
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {comp});
            exec("insert into qvquest (q1comp, q1seq, q1flag84) values (?, '0', 'N')", {comp});
            // A c3zigrate of 0 stands for a period without a rate, which makes the conversion fall
            // back on 2498.7242; a test that wants a real rate updates this row.
            exec("insert into qvcodates (c3comp, c3year, c3period, c3zigrate) values (?, 2024, 4, 0)", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values (?, 10, 'Local', 'N')", {comp});
            // The flag decides what is converted: 'N' marks a local code (10, 20), whose amounts
            // are divided, and 'Y' a dollar code (11, 21), whose amounts stay as they are.
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values (?, 11, 'Dollar', 'Y')", {comp});
            exec("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 20, 'Local', 'N')", {comp});
            exec("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 21, 'Dollar', 'Y')", {comp});
            // At 2498.7242 this salary becomes 1000 and the rate 5, so both columns can be checked
            // without rounding playing a part.
            employee(comp, "    1", 2498724.20, 12493.621, "N");
            employee(comp, "    2", 1249.3621, 0, "N");       // half a cent: goes down
            employee(comp, "    3", 4997448.40, 0, "Y");       // a minimum-wage grade
            for (const char* n : {"    1", "    2", "    3"}) {
                exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, ?, 1, 10, 24987.242)", {comp, n});
                exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, ?, 2, 11, 100)", {comp, n});
                // Allowance 100 has no qvallow row here. The US$ conversion removes these rows and
                // adds the US$ salary to m1salary instead.
                exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, ?, 3, 100, 50)", {comp, n});
                exec("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values (?, ?, 1, 20, 4997.4484)", {comp, n});
                exec("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values (?, ?, 2, 21, 30)", {comp, n});
                exec("insert into qvmoney (m2comp, m2number, m2negbf, m2roundbf) values (?, ?, 2498.7242, 1.5)", {comp, n});
            }
        }
        // The rows must be committed before a test starts: a rollback after a refused write would
        // otherwise take them too, and the child process of the kill test could not see them.
        qv::dm().ibquorin.commit();
    }
    // Gives the employee a US$ salary of 10 in m1nstsal, which the US$ conversion adds to the
    // converted salary. The m1zwl columns start at 0, meaning not yet converted; a stored value
    // there is enough to have a ZWG run refused.
    void employee(const QString& comp, const QString& number, double salary, double rate, const QString& minwage)
    {
        exec("insert into qvmaster (m1comp, m1number, m1name, m1salary, m1rate, m1minwage, m1nstsal, m1endyr, m1zwlsalary, m1zwlrate) "
             "values (?, ?, 'Moyo', ?, ?, ?, 10, 0, 0, 0)",
             {comp, number, salary, rate, minwage});
    }
    // Relies on the company being the first column of a row's text; the "|" after it keeps a code
    // from matching a longer one that begins alike. The table name is put in front so that equal
    // rows of two tables stay distinguishable.
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const QString& t : kConvertTables)
            for (const QString& row : qvtest::tableRows(t, false))
                if (row.startsWith(comp + "|")) out << t + ":" + row;
        return out;
    }
    QStringList everything() { return rowsOf("ABC") + rowsOf("XYZ"); }
    // A null or non-numeric value reads as 0, so a comparison with 0.0 does not tell a null column
    // from a stored zero.
    double num(const QString& sql) { return scalar(sql).toDouble(); }
    // Makes the database itself reject updates of one employee's master row, while the other
    // employees' updates still go through. That way the failure comes in the middle of a run, with
    // earlier writes to undo. The number must be given padded as it is stored, for example "
    // 2".
    void refuseMaster(const QString& number)
    {
        exec("create exception refused 'the write is refused'");
        // The exception is committed before the trigger is created, since the trigger's body
        // refers to it by name.
        qv::dm().ibquorin.commit();
        exec(QString("create trigger refuse_it for qvmaster before update as begin if (new.m1number = '%1') then exception refused; end").arg(number));
        qv::dm().ibquorin.commit();
    }
};

TEST_F(Conversion, ToZwgAtTheDivisorWhenThePeriodHasNoRate)
{
    // Taken before the run, to show at the end that the company not being converted kept its rows.
    const QStringList xyz = rowsOf("XYZ");
    qv::ConversionResult r;
    EXPECT_EQ(qv::converttozwg(&r), qv::RepairOutcome::Done);
    EXPECT_DOUBLE_EQ(r.rate, 2498.7242);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Convert ZWL Salaries to ZIG?"));
    EXPECT_TRUE(dialogs->saw("Convert ZWL Salaries to ZIG now complete"));
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 1000.0);
    EXPECT_DOUBLE_EQ(num("select m1rate from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 5.0);
    // The amounts before conversion are kept in the m1zwl columns, unrounded.
    EXPECT_DOUBLE_EQ(num("select m1zwlsalary from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 2498724.20);
    EXPECT_DOUBLE_EQ(num("select m1zwlrate from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 12493.621);
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    2'"), 0.5) << "half a cent goes down";
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    3'"), 4997448.40) << "minimum wage kept";
    // No old salary is stored for a salary that was not converted, so a minimum-wage employee
    // cannot serve as a sign of an earlier run.
    EXPECT_DOUBLE_EQ(num("select m1zwlsalary from qvmaster where m1comp = 'ABC' and m1number = '    3'"), 0.0);
    // Only the salary of a minimum-wage employee is exempt; his local earnings are divided like
    // anyone else's.
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    3' and e2seq = 1"), 10.0);
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    3' and e2seq = 2"), 100.0);
    EXPECT_DOUBLE_EQ(num("select l1amt from qvless where l1comp = 'ABC' and l1number = '    1' and l1seq = 1"), 2.0);
    EXPECT_DOUBLE_EQ(num("select l1amt from qvless where l1comp = 'ABC' and l1number = '    1' and l1seq = 2"), 30.0);
    EXPECT_DOUBLE_EQ(num("select m2negbf from qvmoney where m2comp = 'ABC' and m2number = '    1'"), 2498.7242) << "pay generation divides it";
    EXPECT_EQ(scalar("select q1flag84 from qvquest where q1comp = 'ABC'").toString().trimmed(), "Y");
    EXPECT_EQ(rowsOf("XYZ"), xyz);
}

TEST_F(Conversion, ToZwgAtThePeriodsRate)
{
    exec("update qvcodates set c3zigrate = 13.5 where c3comp = 'ABC'");
    qv::dm().ibquorin.commit();
    qv::ConversionResult r;
    EXPECT_EQ(qv::converttozwg(&r), qv::RepairOutcome::Done);
    // 1249.3621 / 13.5 = 92.5453, which is more than half a cent above 92.54 and so goes up to
    // 92.55.
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    2'"), 92.55);
}

TEST_F(Conversion, ToZwgOverTheEmployeeRangeOnly)
{
    qv::ConversionResult r;
    // The last two members of the range are the first and last employee number, given without the
    // padding of the stored "    2".
    EXPECT_EQ(qv::converttozwg(&r, {}, qv::StaffRange{QString(), QString(), "2", "2"}), qv::RepairOutcome::Done);
    EXPECT_EQ(r.employees, 1);
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    2'"), 0.5);
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 2498724.20) << "outside the range";
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    1' and e2seq = 1"), 24987.242);
}

TEST_F(Conversion, ASecondZwgRunIsRefusedBeforeAnyChange)
{
    ASSERT_EQ(qv::converttozwg(), qv::RepairOutcome::Done);
    const QStringList after = everything();
    // Refused by the company's mark, and by the last employee's stored ZWL salary alone.
    for (bool markCleared : {false, true}) {
        SCOPED_TRACE(markCleared);
        if (markCleared) {
            exec("update qvquest set q1flag84 = 'N' where q1comp = 'ABC'");
            // With the mark back to 'N' and the other stored salaries cleared, employee 2 alone
            // shows the earlier run. Employee 3 has no stored salary, so a check that stops at the
            // first employee would miss it.
            exec("update qvmaster set m1zwlsalary = 0, m1zwlrate = 0 where m1comp = 'ABC' and m1number <> '    2'");
            exec("update qvmaster set m1zwlsalary = 1 where m1comp = 'ABC' and m1number = '    2'");
            qv::dm().ibquorin.commit();
        }
        const QStringList before = everything();
        dialogs->clear();
        EXPECT_EQ(qv::converttozwg(), qv::RepairOutcome::NothingToDo);
        EXPECT_EQ(everything(), before);
        // The exact list shows that the refusal is the only text, so it comes before the question
        // whether to convert.
        EXPECT_EQ(dialogs->texts(), QStringList({"It looks like you have already converted ZWL to ZIG"}));
    }
    Q_UNUSED(after);
}

TEST_F(Conversion, ARefusedWriteOfTheLastEmployeeKeepsNothing)
{
    const QStringList before = everything();
    // Employee 2 is the last whose salary this conversion changes, as employee 3 is on minimum
    // wage; employee 1's writes must be undone with his.
    refuseMaster("    2");
    EXPECT_EQ(qv::converttozwg(), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Convert ZWL Salaries to ZIG now complete"));
}

TEST_F(Conversion, ARefusedWriteOfTheLastEmployeeKeepsNothingOfTheUsdConversion)
{
    qv::ctx().c3crossrate = 2;
    const QStringList before = everything();
    // Employee 3 can be the refused one here because the US$ conversion does update his master
    // row.
    refuseMaster("    3");
    EXPECT_EQ(qv::converttousd(), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before) << "nor the mark: a rerun is still possible";
    EXPECT_FALSE(dialogs->saw("Convert RTGS to US$ now complete"));
}

TEST_F(Conversion, ALockHeldElsewhereRunsNothing)
{
    exec("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    // Answers are used up in the order the dialogs appear, so the confirmation has to be queued
    // before the override.
    dialogs->answer(qv::Answer::Yes);   // the question
    dialogs->answer(qv::Answer::No);    // no override
    EXPECT_EQ(qv::converttozwg(), qv::RepairOutcome::Held);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(dialogs->saw("This is not permitted as a Major program is being run. Override (Yes/No)")) << dialogs->texts().join('|').toStdString();
}

// The child's part of the kill test: the conversion on the parent's file, killed after the second
// employee's writes.
TEST(ConversionChild, RunAndDie)
{
    const QByteArray db = qgetenv("QV_CONVERT_CHILD_DB");
    // Without the variable the test is skipped, which lets an ordinary run of the whole suite pass
    // over it.
    if (db.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(db));
    qv::dm().ibquorin.open();
    qv::Context& c = qv::ctx();
    c.c2comp = "ABC";
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    c.c2period = 4;
    c.accesslevel = "Y";
    c.absentmode = "N";
    c.q1flag57 = "N";
    auto scripted = std::make_unique<qv::ScriptedDialogs>();
    // Nobody queues answers in the child, so the confirmation must be answered Yes by default for
    // the conversion to start.
    scripted->setDefaultAnswer(qv::Answer::Yes);
    qv::setDialogs(std::move(scripted));
    qv::converttozwg(nullptr, [](int employees) {
        // SIGKILL cannot be caught, so no destructor or rollback code runs; what has not been
        // committed must be lost by itself.
        if (employees == 2) std::raise(SIGKILL);
    });
    FAIL() << "the run was not stopped";
}

TEST_F(Conversion, AKilledRunLeavesEveryTableAndARerunConvertsAsOnce)
{
    const QStringList before = everything();
    const QString dbfile = qv::dm().ibquorin.databaseName();
    // The fixture lets go of the database while the child works on the same file, and reopens it
    // afterwards to look at the result.
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    const int status = qvtest::runChildTest("ConversionChild.RunAndDie", "QV_CONVERT_CHILD_DB", QFile::encodeName(dbfile));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    qv::dm().ibquorin.open();
    // Two employees had been written when the child died, yet nothing of them is found: the writes
    // are not committed employee by employee. The lock, in contrast, is committed before them and
    // stays.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(scalar("select c2poweron from qvcompany where c2comp = 'ABC'").toString().trimmed(), "Y") << "only the lock remains";
    dialogs->answer(qv::Answer::Yes);   // the question
    dialogs->answer(qv::Answer::Yes);   // override the lock the dead run left
    // Overriding the lock does not go on to convert: this call still returns Held, and it takes
    // the next one to do the work.
    EXPECT_EQ(qv::converttozwg(), qv::RepairOutcome::Held);
    qv::dm().ibquorin.commit();
    EXPECT_EQ(qv::converttozwg(), qv::RepairOutcome::Done);
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 1000.0);
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    3' and e2seq = 1"), 10.0);
}

TEST_F(Conversion, ToUsdAtTheCrossRate)
{
    qv::ctx().c3crossrate = 2;
    // Rows beyond the first ten deduction and twenty earnings slots are converted as well.
    exec("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '    1', 12, 20, 50)");
    // Sequence numbers 12 and 22 lie past those slots; at a cross rate of 2 the 50 becomes 25 and
    // the 80 becomes 40.
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '    1', 22, 10, 80)");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");
    EXPECT_EQ(qv::converttousd(), qv::RepairOutcome::Done);
    EXPECT_DOUBLE_EQ(num("select l1amt from qvless where l1comp = 'ABC' and l1number = '    1' and l1seq = 12"), 25.0);
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    1' and e2seq = 22"), 40.0);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Convert RTGS to US$?"));
    // 2498724.20 / 2 = 1249362.10, plus the US$ salary of 10.
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    1'"), 1249362.10 + 10);
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    1' and e2seq = 1"), 12493.62);
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    1' and e2seq = 2"), 100.0);
    // The allowance-100 rows go, as the US$ salary is now part of m1salary and would otherwise be
    // counted twice.
    EXPECT_EQ(scalar("select count(*) from qvearn where e2comp = 'ABC' and e2allow = 100").toInt(), 0);
    EXPECT_DOUBLE_EQ(num("select l1amt from qvless where l1comp = 'ABC' and l1number = '    1' and l1seq = 1"), 2498.72);
    // Unlike the ZWG conversion, this one converts the amounts brought forward: 2498.7242 / 2 =
    // 1249.3621, rounded to 1249.36.
    EXPECT_DOUBLE_EQ(num("select m2negbf from qvmoney where m2comp = 'ABC' and m2number = '    1'"), 1249.36);
    EXPECT_DOUBLE_EQ(num("select m2roundbf from qvmoney where m2comp = 'ABC' and m2number = '    1'"), 0.75);
    EXPECT_EQ(rowsOf("XYZ"), xyz);
    // A second run is refused before any change.
    const QStringList after = everything();
    dialogs->clear();
    EXPECT_EQ(qv::converttousd(), qv::RepairOutcome::NothingToDo);
    EXPECT_EQ(dialogs->texts(), QStringList({"It looks like you have already converted ZWL to US$"}));
    EXPECT_EQ(everything(), after);
}

// At a rate of 1 nothing is divided, but amounts are still cut to cents (24987.242 to 24987.24)
// and the salary of 1249.36 gains the US$ 10.
TEST_F(Conversion, ToUsdWithACrossRateOfOneOnlyRoundsAndAddsTheUsdSalary)
{
    qv::ctx().c3crossrate = 0;   // read as 1
    EXPECT_EQ(qv::converttousd(), qv::RepairOutcome::Done);
    EXPECT_DOUBLE_EQ(num("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '    2'"), 1249.36 + 10);
    EXPECT_DOUBLE_EQ(num("select e2amt from qvearn where e2comp = 'ABC' and e2number = '    2' and e2seq = 1"), 24987.24);
}

} // namespace
