// Leave history brought forward as journals, and the archived CILL as journals: what each run
// writes, that a rerun keeps (or writes nothing), that the second company with the same numbers
// stays as it was, and that a refused write leaves every table as before.
#include "common/companytest.h"

#include "repairs/leavejournals.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QRegularExpression>

namespace {

// QVMASTER and QVXTRAN are included so that a run which altered the employees or the archives it
// reads from would fail the comparisons too.
const QStringList kJournalTables = {"QVLTRAN", "QVTRAN", "QVMASTER", "QVXTRAN"};

// The members are protected so that the tests, and the fixture for the archives derived from this
// one below, can use them.
class LeaveJournals : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    // Leaves two employees in each company without any leave history and commits nothing. Each
    // test adds its own history and must commit before the run, so that a rollback there does not
    // remove it.
    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::ctx().accesslevel = "Y";
        qv::ctx().absentmode = "N";
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {comp});
            addEmployee(comp, "    1", "Moyo");
            addEmployee(comp, "    2", "Banda");
        }
    }

    // An end year of 0 and an absent flag of N are the plain state. The test of leavers and
    // absentees changes these two columns afterwards to have employees passed over.
    void addEmployee(const QString& comp, const QString& number, const QString& name)
    {
        exec("insert into qvmaster (m1comp, m1number, m1name, m1endyr, m1absent) values (?, ?, ?, 0, 'N')", {comp, number, name});
    }
    // l3comment is not filled, and that null is how the tests tell these original rows from the
    // journals of a run, which carry a comment.
    void addLeave(const QString& comp, const QString& number, int year, int period, const QString& lvetype, const QString& ttype,
                  const QString& from, double qty)
    {
        exec("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {comp, number, year, period, lvetype, ttype, from, qty, year});
    }
    // Taken leave, journals and leave periods are 1 in each row. The pay date is the 25th of the
    // period, so period 6 of 2023 gives 25/06/2023, the day its CILL journal must carry.
    void addTran(const QString& comp, const QString& number, int year, int period, double lveallow, double cill)
    {
        // A pay-period row of the history the journals are made from (its leave allowance and CILL), bare:
        // the repairs program links no take-on run to make a company the pay runs could pay.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate, t1lveallow, t1cill, t1lvetaken, "
             "t1lvejnls, t1lveperiods) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1)",
             {comp, number, year, period, year, QString("%1/%2/%3").arg(25).arg(period, 2, 10, QChar('0')).arg(year), lveallow, cill});
    }
    // The damaged history of one employee: 2023's leave and pay-period rows, one row of 2024.
    void damage(const QString& comp, const QString& number)
    {
        // The T row becomes a journal of 5 on its own, while the J row of 2 and the B row of 1 are
        // folded together into one B journal of 3.
        addLeave(comp, number, 2023, 3, "LE", "T", "2023/03/01", 5);
        addLeave(comp, number, 2023, 4, "LE", "J", "2023/04/01", 2);
        addLeave(comp, number, 2023, 5, "LE", "B", "2023/05/01", 1);
        // This row stays because it is sick leave, the next because its quantity is 0, and the one
        // after because it belongs to the chosen year 2024.
        addLeave(comp, number, 2023, 6, "SI", "T", "2023/06/01", 4);
        addLeave(comp, number, 2023, 7, "LE", "T", "2023/07/01", 0);
        addLeave(comp, number, 2024, 2, "LE", "T", "2024/02/01", 6);
        // Twelve allowances of 1.75 make the 21.000 of the allowance journal; the CILL of 3 in
        // period 6 becomes a journal of -3.000.
        for (int p = 1; p <= 12; ++p) addTran(comp, number, 2023, p, 1.75, p == 6 ? 3 : 0);
        addTran(comp, number, 2024, 1, 1.75, 2);
    }
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const QString& t : kJournalTables)
            for (const QString& row : qvtest::tableRows(t, false))
                if (row.startsWith(comp + "|")) out << t + ":" + row;
        return out;
    }
    // The rows of both companies, for tests where nothing at all may differ between two moments.
    QStringList everything()
    {
        QStringList out;
        for (const QString& t : kJournalTables) out << qvtest::tableRows(t, false);
        return out;
    }
    // "type|period|from|qty" of the employee's journals of year 2024 written by the run.
    QStringList journals(const QString& comp, const QString& number, int year = 2024)
    {
        QStringList out;
        // The condition on l3comment leaves out the rows written by addLeave. The order by type,
        // period and date is fixed, so the expected lists must be written in the same order.
        QSqlQuery q = qv::dm().ibquorin.exec(
            "select l3ttype, l3period, l3from, l3qty, l3comment, l3to from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? "
            "and l3comment is not null order by l3ttype, l3period, l3from",
            {comp, number, year});
        while (q.next())
            out << QStringList{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString().trimmed(),
                               QString::number(q.value(3).toDouble(), 'f', 3), q.value(4).toString().trimmed(), q.value(5).toString().trimmed()}
                       .join('|');
        return out;
    }
    // Call this after the fixture and the snapshot are written: from then on each insert, update
    // or delete for this number in the table fails, in either company and for the test itself too.
    void refuseWritesOf(const QString& table, const QString& column, const QString& number)
    {
        exec("create exception refused 'the write is refused'");
        qv::dm().ibquorin.commit();
        // On a delete there is no new row, so coalesce falls back to the old number; without it
        // deletes would pass.
        exec(QString("create trigger refuse_it for %1 before insert or update or delete as begin "
                     "if (coalesce(new.%2, old.%2) = '%3') then exception refused; end")
                 .arg(table, column, number));
        qv::dm().ibquorin.commit();
    }
};

TEST_F(LeaveJournals, BringForwardFoldsTheEarlierYearsIntoJournalsOfTheChosenYear)
{
    damage("ABC", "    1");
    damage("XYZ", "    1");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");

    qv::LeaveJournalResult r;
    EXPECT_EQ(qv::summariseleavebfwd(qv::LeaveBfwdOptions{2024, true, {}}, &r), qv::RepairOutcome::Done);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Summarise Leave Bfwd?"));
    EXPECT_TRUE(dialogs->saw("Summarise Leave Bfwd now complete"));
    // B is 2 + 1, J is 12 x 1.75 and T is 5, all in period 0 and dated the first day of the chosen
    // year. The CILL keeps its own period 6 and pay date in 2023, although its tax year is 2024
    // like the others.
    EXPECT_EQ(journals("ABC", "    1"), QStringList({"B|0|2024/01/01|3.000|Accum Journals|01/01/2024",
                                                      "J|0|2024/01/01|21.000|Accum Allowance|01/01/2024",
                                                      "J|6|2023/06/25|-3.000|Archive CILL|01/01/2024",
                                                      "T|0|2024/01/01|5.000|Accum Lve Taken|01/01/2024"}));
    // Kept: sick leave, a 0 row, the chosen year's row; the 2024 pay row untouched.
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3number = '    1' and l3comment is null").toInt(), 3);
    // Before the run these columns held 21 + 3 + 36 = 60 over the twelve rows. They must be
    // cleared, or the same leave would count both there and in the journals.
    EXPECT_EQ(scalar("select sum(t1lveallow + t1cill + t1lvejnls + t1lvetaken + t1lveperiods) from qvtran where t1comp = 'ABC' "
                     "and t1year = 2023").toDouble(), 0.0);
    EXPECT_EQ(scalar("select t1cill from qvtran where t1comp = 'ABC' and t1year = 2024").toDouble(), 2.0);
    // The other employee had no history: a leave-allowance journal of 0, nothing else.
    EXPECT_EQ(journals("ABC", "    2"), QStringList({"J|0|2024/01/01|0.000|Accum Allowance|01/01/2024"}));
    EXPECT_EQ(rowsOf("XYZ"), xyz) << "the other company's employee with the same number";

    // A rerun finds nothing left to fold and keeps the accumulated leave allowance.
    const QStringList after = everything();
    // The figures of 2023 are 0 by now, so an allowance worked out afresh would be 0 as well;
    // equal tables prove that the journal of 21 was not overwritten with it.
    EXPECT_EQ(qv::summariseleavebfwd(qv::LeaveBfwdOptions{2024, true, {}}), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), after);
}

TEST_F(LeaveJournals, LeaversOfEarlierYearsAndAbsenteesAreLeftAlone)
{
    addEmployee("ABC", "    3", "Left");
    addEmployee("ABC", "    4", "Away");
    // The end year 2023 lies before the chosen year 2024, which makes him a leaver of an earlier
    // year.
    exec("update qvmaster set m1endyr = 2023 where m1comp = 'ABC' and m1number = '    3'");
    exec("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '    4'");
    damage("ABC", "    3");
    damage("ABC", "    4");
    qv::dm().ibquorin.commit();
    // The filter is needed because employees 1 and 2 of ABC do get journals in this run; only the
    // leave and pay-period rows of 3 and 4 have to stay the same.
    const QStringList before = rowsOf("ABC").filter(QRegularExpression("^QV(L)?TRAN:ABC\\|[34]\\|"));
    EXPECT_EQ(qv::summariseleavebfwd(qv::LeaveBfwdOptions{2024, true, {}}), qv::RepairOutcome::Done);
    EXPECT_EQ(rowsOf("ABC").filter(QRegularExpression("^QV(L)?TRAN:ABC\\|[34]\\|")), before);
    // Two employees with 6 leave rows and 13 pay-period rows each, 38 in all. Without this count a
    // pattern that matched nothing would make the comparison above pass on two empty lists.
    EXPECT_EQ(before.size(), 2 * (6 + 13));
}

// With the second option false the allowance and the CILL are still turned into journals, but no B
// or T journal is written and all six old leave rows remain.
TEST_F(LeaveJournals, WithoutSummaryTheOldLeaveRowsStay)
{
    damage("ABC", "    1");
    qv::dm().ibquorin.commit();
    EXPECT_EQ(qv::summariseleavebfwd(qv::LeaveBfwdOptions{2024, false, {}}), qv::RepairOutcome::Done);
    EXPECT_EQ(journals("ABC", "    1"), QStringList({"J|0|2024/01/01|21.000|Accum Allowance|01/01/2024",
                                                      "J|6|2023/06/25|-3.000|Archive CILL|01/01/2024"}));
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3number = '    1' and l3comment is null").toInt(), 6);
}

TEST_F(LeaveJournals, ARefusedWriteOfTheLastEmployeeKeepsNothing)
{
    damage("ABC", "    1");
    damage("ABC", "    2");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    // Employee 1 can be written and employee 2 cannot, so equal tables afterwards mean that the
    // work already done for the first was rolled back as well.
    refuseWritesOf("qvltran", "l3number", "    2");
    EXPECT_EQ(qv::summariseleavebfwd(qv::LeaveBfwdOptions{2024, true, {}}), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Summarise Leave Bfwd now complete"));
}

TEST_F(LeaveJournals, NoAtTheQuestionChangesNothing)
{
    damage("ABC", "    1");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    // The answer is scripted before the run, as the question is asked inside it. Declined sets
    // this ending apart from Failed, though neither changes a row.
    dialogs->answer(qv::Answer::No);
    EXPECT_EQ(qv::summariseleavebfwd(qv::LeaveBfwdOptions{2024, true, {}}), qv::RepairOutcome::Declined);
    EXPECT_EQ(everything(), before);
}

class ArchivedCill : public LeaveJournals {
protected:
    // The archive's pay date is the 28th of its period, unlike the 25th in the pay-period rows, so
    // an expected date shows which table it came from.
    void addArchive(const QString& comp, const QString& number, int year, int period, double cill, double lveallow)
    {
        exec("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate, x4cill, x4lveallow) values (?, ?, ?, ?, ?, ?, ?)",
             {comp, number, year, period, QString("28/%1/%2").arg(period, 2, 10, QChar('0')).arg(year), cill, lveallow});
    }
    void archives(const QString& comp)
    {
        addArchive(comp, "    1", 2022, 3, 4, 1.2345);   // three decimals: 1.234
        addArchive(comp, "    1", 2023, 3, 1.5, 1.75);
        // A CILL of 0 gives no journal of its own, but the allowance still counts, and as the
        // latest archive row it supplies the closing date 28/04/2023.
        addArchive(comp, "    1", 2023, 4, 0, 1.75);
        addArchive(comp, "    2", 2023, 1, 0, 0);
        addArchive(comp, "    2", 2021, 1, 9, 9);   // outside the years asked
    }
};

TEST_F(ArchivedCill, JournalsOfTheArchivesAndARerunWritesNothing)
{
    archives("ABC");
    archives("XYZ");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");

    qv::LeaveJournalResult r;
    EXPECT_EQ(qv::archivecill({2022, 2023, 2024}, &r), qv::RepairOutcome::Done);
    EXPECT_TRUE(dialogs->saw("Import Archived CILL now complete"));
    // The allowance is cut to three decimals row by row: 1.234 + 1.75 + 1.75 = 4.734. Its journal
    // is dated 2021/12/31, the day before the first year asked, and each CILL keeps the period and
    // pay date of its archive row.
    EXPECT_EQ(journals("ABC", "    1"), QStringList({"J|0|2021/12/31|4.734|Leave Allowance|28/04/2023",
                                                      "J|3|2022/03/28|-4.000|Archive CILL|28/03/2022",
                                                      "J|3|2023/03/28|-1.500|Archive CILL|28/03/2023"}));
    // Archive rows with nothing in them still give an allowance journal of 0, and the 9 days of
    // 2021 are not in it.
    EXPECT_EQ(journals("ABC", "    2"), QStringList({"J|0|2021/12/31|0.000|Leave Allowance|28/01/2023"}));
    // Three journals for employee 1 and one for employee 2. The next run uses the same result
    // object, so the 0 expected there also shows that the count starts again.
    EXPECT_EQ(r.written, 4);
    EXPECT_EQ(rowsOf("XYZ"), xyz);

    const QStringList after = everything();
    EXPECT_EQ(qv::archivecill({2022, 2023, 2024}, &r), qv::RepairOutcome::Done);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(everything(), after);
}

TEST_F(ArchivedCill, AFormerEmployeeNoLongerOnFileStopsWithNothingWritten)
{
    archives("ABC");
    // The archive names a number that ABC has no employee for. A lookup without the company would
    // find the one added to XYZ and let the run go on.
    addArchive("ABC", "    7", 2023, 2, 5, 1);
    addEmployee("XYZ", "    7", "Other company");   // on file, but in another company
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    EXPECT_EQ(qv::archivecill({2022, 2023, 2024}), qv::RepairOutcome::NothingToDo);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(dialogs->last().contains("Employee 7 ")) << dialogs->last().toStdString();
    EXPECT_FALSE(dialogs->saw("Import Archived CILL now complete"));
}

TEST_F(ArchivedCill, ARefusedJournalOfTheLastEmployeeKeepsNothing)
{
    archives("ABC");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    // Employee 1's journals are accepted before this refusal is met, so the run has written rows
    // to give back.
    refuseWritesOf("qvltran", "l3number", "    2");
    EXPECT_EQ(qv::archivecill({2022, 2023, 2024}), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Import Archived CILL now complete"));
}

} // namespace
