// CILL and leave taken of the pay-period rows rebuilt from allowances 7 and 8 and the leave file,
// and the earlier years' CILL and leave allowance journalised: codes 7 and 8 of a period added,
// F9 twice the same as once, the journal twice the same as once, an existing journal getting the
// sum added, the other company untouched, a refused write keeping nothing.
#include "common/companytest.h"

#include "repairs/cashinlieu.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

namespace {

const QStringList kTables = {"QVTRAN", "QVLTRAN"};

class CashInLieu : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.accesslevel = "Y";
        c.absentmode = "N";
        c.c2paid = "M";
        c.c2taxyear = 2024;
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {comp});
            for (const char* n : {"    1", "    2"}) {
                exec("insert into qvmaster (m1comp, m1number, m1name, m1endyr) values (?, ?, 'Moyo', 0)", {comp, n});
                // Each pay period's history row with a CILL and leave taken (9) that are not those of its
                // allowances 7 and 8 and its leave file, the damage the rebuild mends; bare, as the repairs program
                // links no take-on run to make a company the pay runs could pay.
                for (int p = 1; p <= 3; ++p)
                    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1cill, t1lvetaken, t1lveallow) values (?, ?, 2024, ?, 9, 9, 1.75)",
                         {comp, n, p});
                // A row of 2023, an earlier year whose CILL and leave allowance are journalised.
                exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1cill, t1lvetaken, t1lveallow) values (?, ?, 2023, 5, 4, 0, 1.75)", {comp, n});
                // A row of 2022, another earlier year.
                exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1cill, t1lvetaken, t1lveallow) values (?, ?, 2022, 5, 1, 0, 3)", {comp, n});
            }
            allowance(comp, "    1", 2, 1, 7, 2);
            allowance(comp, "    1", 2, 2, 8, 3);
            allowance(comp, "    1", 3, 1, 8, 1.5);
            allowance(comp, "    9", 2, 1, 7, 4);   // no longer on file
            exec("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty) values (?, '    1', 2024, 2, 'LE', 'T', "
                 "'2024/02/03', 1.5)",
                 {comp});
            exec("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty) values (?, '    1', 2024, 2, 'SI', 'T', "
                 "'2024/02/04', 7)",
                 {comp});
        }
        qv::dm().ibquorin.commit();
    }
    void allowance(const QString& comp, const QString& number, int period, int seq, int code, double qty)
    {
        // A period's allowance row of code 7 or 8 with its quantity only, bare like the history rows
        // above.
        exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty) values (?, ?, 2024, ?, ?, ?, ?)",
             {comp, number, period, seq, code, qty});
    }
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const QString& t : kTables)
            for (const QString& row : qvtest::tableRows(t, false))
                if (row.startsWith(comp + "|")) out << t + ":" + row;
        return out;
    }
    QStringList everything() { return rowsOf("ABC") + rowsOf("XYZ"); }
    // "period:cill:taken" of an employee's 2024 rows.
    QStringList leaveOf(const QString& number)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select t1period, t1cill, t1lvetaken from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 "
                                             "order by t1period",
                                             {number});
        while (q.next()) out << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
        return out;
    }
    void refuse(const QString& table, const QString& column, const QString& number, const char* when)
    {
        exec("create exception refused 'the write is refused'");
        qv::dm().ibquorin.commit();
        exec(QString("create trigger refuse_it for %1 before %4 as begin if (new.%2 = '%3') then exception refused; end").arg(table, column, number, when));
        qv::dm().ibquorin.commit();
    }
};

TEST_F(CashInLieu, CorrectCillAddsCodesSevenAndEightOfAPeriod)
{
    const QStringList xyz = rowsOf("XYZ");
    qv::CillResult r;
    EXPECT_EQ(qv::correctcill(2024, 2, 3, &r), qv::RepairOutcome::Done);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to correct the CILL?"));
    EXPECT_EQ(leaveOf("    1"), QStringList({"1:9:9", "2:5:9", "3:1.5:9"}));
    EXPECT_EQ(leaveOf("    2"), QStringList({"1:9:9", "2:0:9", "3:0:9"}));
    EXPECT_EQ(r.passedOver, QStringList({"9"}));
    EXPECT_TRUE(dialogs->last().contains("9")) << dialogs->last().toStdString();
    EXPECT_EQ(rowsOf("XYZ"), xyz);
}

TEST_F(CashInLieu, RebuildTwiceIsTheSameAsOnce)
{
    const QStringList xyz = rowsOf("XYZ");
    EXPECT_EQ(qv::rebuildcill(2024), qv::RepairOutcome::Done);
    // Period 2: CILL 2 + 3, taken 2 (code 7) + 1.5 (leave taken; sick leave not counted).
    EXPECT_EQ(leaveOf("    1"), QStringList({"1:0:0", "2:5:3.5", "3:1.5:0"}));
    const QStringList once = everything();
    EXPECT_EQ(qv::rebuildcill(2024), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), once);
    EXPECT_EQ(rowsOf("XYZ"), xyz);
}

TEST_F(CashInLieu, JournalTwiceIsTheSameAsOnceAndAnExistingJournalGetsTheSum)
{
    exec("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3comment) values ('ABC', '    2', 2023, 12, "
         "'LE', 'J', '2023/12/31', 10, 'YTD Leave Allow')");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");
    EXPECT_EQ(qv::journalleave(2024), qv::RepairOutcome::Done);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Accumulate and Journal the Leave Allowances & CILL?"));
    EXPECT_DOUBLE_EQ(scalar("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    1' and l3from = '2023/12/30'").toDouble(), -5.0);
    EXPECT_DOUBLE_EQ(scalar("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    1' and l3from = '2023/12/31'").toDouble(), 4.75);
    EXPECT_DOUBLE_EQ(scalar("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    2' and l3from = '2023/12/31'").toDouble(), 14.75)
        << "the existing journal gets the sum added";
    EXPECT_EQ(scalar("select l3period || l3paydate || l3comment from qvltran where l3comp = 'ABC' and l3number = '    1' and l3from = '2023/12/30'")
                  .toString()
                  .simplified(),
              "1230/12/2023YTD CILL");
    EXPECT_DOUBLE_EQ(scalar("select sum(t1cill + t1lveallow) from qvtran where t1comp = 'ABC' and t1year < 2024").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(scalar("select sum(t1cill) from qvtran where t1comp = 'ABC' and t1year = 2024").toDouble(), 54.0) << "the viewed year stays";
    EXPECT_EQ(rowsOf("XYZ"), xyz);
    const QStringList once = everything();
    EXPECT_EQ(qv::journalleave(2024), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), once);
}

TEST_F(CashInLieu, AWeeklyCompanyJournalsInPeriod52)
{
    qv::ctx().c2paid = "W";
    EXPECT_EQ(qv::journalleave(2024), qv::RepairOutcome::Done);
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3period = 52").toInt(), 4);
}

TEST_F(CashInLieu, ARefusedWriteOfTheLastEmployeeKeepsNothing)
{
    const QStringList before = everything();
    refuse("qvltran", "l3number", "    2", "insert");
    EXPECT_EQ(qv::journalleave(2024), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    exec("drop trigger refuse_it");
    qv::dm().ibquorin.commit();
    exec("create trigger refuse_it2 for qvtran before update as begin if (new.t1number = '    2') then exception refused; end");
    qv::dm().ibquorin.commit();
    EXPECT_EQ(qv::rebuildcill(2024), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
}

TEST_F(CashInLieu, ARefusedCorrectionOfTheLastEmployeeKeepsNothing)
{
    const QStringList before = everything();
    refuse("qvtran", "t1number", "    2", "update");
    EXPECT_EQ(qv::correctcill(2024, 1, 3), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
}

} // namespace
