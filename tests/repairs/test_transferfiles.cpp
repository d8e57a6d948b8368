// The period transfer files: written byte for byte as laid out, read back to the rows they were
// written from (a name with a comma, a sequence of 24, a leave period count), every file checked
// before anything is deleted, the other company untouched, a refused write keeping nothing.
#include "common/companytest.h"

#include "repairs/transferfiles.h"
#include "reports/ytd/transferlayout.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QDate>
#include <QFile>

namespace {

using S = qv::TransferSectionId;

// Seeds the same pay rows for two companies, ABC and XYZ, and runs the transfer files out and back
// in for ABC. Each test exports period 3 first or sets up its own period, then changes the files
// or the rows, imports, and compares with a snapshot of the three tables. The snapshot holds both
// companies, so a statement that forgot its company filter shows up as a changed XYZ row.
// Questions put to the user are answered by the scripted dialogs, so the Yes has to be set before
// the call that asks.
class TransferFiles : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    qvtest::TempRoot root;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.accesslevel = "Y";
        c.c2name = "ABC Ltd";
        c.compfolder = "ABC";
        c.versiontext = "7.1.0";
        c.releaseno = "7.1.0";
        // One later than the period 3 the tests pass in, so that a routine using the current
        // period can be told from one using its argument.
        c.c2period = 4;
        // Both companies get the same employee numbers, periods and sequences, so only the company
        // column tells their rows apart.
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {comp});
            exec("insert into qvcodates (c3comp, c3year, c3period, c3payday) values (?, 2024, 3, '25/03/2024')", {comp});
            // Numbers are stored padded to five characters and written to the files bare ("    1"
            // becomes 1). The comma in the name forces the quotes in the expected lines.
            exec("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Smith, Jr')", {comp});
            exec("insert into qvmaster (m1comp, m1number, m1name) values (?, '    2', 'Banda')", {comp});
            // The period's rows in both companies, bare and with figures chosen so that each field of the files
            // laid out below shows (half a cent, a sequence of 24): the repairs program links no take-on run to
            // make a company the pay runs could pay. Employee 1's salary.
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1cost, y1ppt, y1nstamt, "
                 "y1rtgsamt, y1money, y1sem, y1actyear) values (?, '    1', 2024, 3, 1, 0, 0, 1000.5, '   CC1', '  1', 0, 1000.5, 'N', '1', 2024)",
                 {comp});
            // His allowance at sequence 24, in US$, with a quantity.
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1cost, y1ppt, y1nstamt, "
                 "y1rtgsamt, y1money, y1sem, y1actyear) values (?, '    1', 2024, 3, 24, 100, 1.5, 50, '   CC1', '  1', 50, 0, 'Y', '1', 2024)",
                 {comp});
            // Employee 2's salary, with no cost centre.
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1ppt, y1nstamt, y1rtgsamt, "
                 "y1money, y1sem, y1actyear) values (?, '    2', 2024, 3, 1, 0, 0, 800, '  1', 0, 800, 'N', '1', 2024)",
                 {comp});
            // His salary of period 2, outside the period transferred.
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    2', 2024, 2, 1, 0, 700)", {comp});
            // Employee 1's PAYE.
            exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2cost, y2ppt, y2meddep, y2ntsamt, "
                 "y2rtgsamt, y2money, y2sem, y2actyear) values (?, '    1', 2024, 3, 1, 100, 0, 100.25, '   CC1', '  1', 0, 0, 100.25, 'N', '1', 2024)",
                 {comp});
            // Each one's history row of the period, every field the files carry set to a figure of its own
            // (a leave period count of 24 among them).
            for (const char* number : {"    1", "    2"})
                exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1gross, t1paye, t1net, t1nstsalary, t1nstpaye, "
                     "t1medaide, t1medaiddep, t1medaidtot, t1ppt, t1cost, t1crossrate, t1version, t1lveallow, t1lveperiods, t1zimorusd, t1cill, "
                     "t1sem, t1actyear, t1paydate, t1monthend, t1divideby) values (?, ?, 2024, 3, 1000.5, 1050.5, 99.99, 950.51, 50, 5.5, "
                     "10, 2.5, 12.5, '  1', '   CC1', 25.5, '7.1.0', 1.75, 24, 'Z', 0, '1', 2024, '25/03/2024', 'Y', 'Y')",
                     {comp, number});
        }
        // Rows left uncommitted would be lost to a rollback on this connection, and the
        // comparisons after a failed import would then mean nothing.
        qv::dm().ibquorin.commit();
    }
    // Relies on the company being the first column of the row text, ended by a bar. The table name
    // goes in front so that like rows of two tables stay distinct.
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const char* t : {"QVYTDALLOW", "QVYTDDEDN", "QVTRAN"})
            for (const QString& row : qvtest::tableRows(t, false))
                if (row.startsWith(comp + "|")) out << QString(t) + ":" + row;
        return out;
    }
    QStringList everything() { return rowsOf("ABC") + rowsOf("XYZ"); }
    // Fixed to period 3 and its pay date; the files of another period need their own name.
    QString path(S id) { return qv::transferFilePath(id, 3, "25/03/2024"); }
    // A file that cannot be opened reads as empty, so a missing export fails the comparison of its
    // contents.
    QByteArray read(S id)
    {
        QFile f(path(id));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file, so text to be added must be joined to what was read before. The
    // file is closed when the function ends, which puts the bytes in place before an import reads
    // them. A failed open ends this helper only, not the test calling it.
    void write(S id, const QByteArray& bytes)
    {
        QFile f(path(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The run date is today's, so the expected line is built at the moment of comparison and
    // cannot be a constant.
    QByteArray heading(const char* title)
    {
        return QByteArray("Quorin,Version 7.1.0,ABC Ltd,Pay Date 25/03/2024,") + title + ",Run on " +
               QDate::currentDate().toString("dd/MM/yyyy").toLatin1() + ",Period 3,Year 2024\r\n";
    }
    // Mode 7 leaves the four files that the tests read back through path().
    void exportAll()
    {
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(qv::exportsections(7, 3));
    }
    // Makes the database refuse any insert of one employee into one table, while deletes still go
    // through. The number must be in its stored, padded form, as the trigger compares it with the
    // column.
    void refuse(const QString& table, const QString& column, const QString& number)
    {
        exec("create exception refused 'the write is refused'");
        // Committed on its own so that the exception exists when the trigger naming it is created.
        qv::dm().ibquorin.commit();
        exec(QString("create trigger refuse_it for %1 before insert as begin "
                     "if (new.%2 = '%3') then exception refused; end")
                 .arg(table, column, number));
        qv::dm().ibquorin.commit();
    }
};

TEST_F(TransferFiles, TheFilesAreNamedAndWrittenAsLaidOut)
{
    EXPECT_TRUE(path(S::Allowances).endsWith("/files/ABC/csv/ABC Missing Allowances - Period 3 -  250324.csv")) << path(S::Allowances).toStdString();
    exportAll();
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Export Missing Transactions?"));
    EXPECT_TRUE(dialogs->saw("Export Missing Transactions now complete"));
    // Employee 2's missing cost centre gives an empty field between two commas, and his 700 of
    // period 2 must not appear. XYZ's equal rows would show as doubled lines.
    EXPECT_EQ(read(S::Allowances), heading("Missing Allowances") +
                                       "Empl No,Name,Sequence,Allowances,Qty,Amount,Cost Centre,Pay Point,US$,RTGS,Currency\r\n"
                                       "1,\"Smith, Jr\",1,0,0.00,1000.50,CC1,1,0.00,1000.50,N\r\n"
                                       "1,\"Smith, Jr\",24,100,1.50,50.00,CC1,1,50.00,0.00,Y\r\n"
                                       "2,Banda,1,0,0.00,800.00,,1,0.00,800.00,N\r\n");
    EXPECT_EQ(read(S::Deductions), heading("Missing Deductions") +
                                       "Empl No,Name,Sequence,Deduction,Qty,Amount,Cost Centre,Pay Point,medaid dep,US$,RTGS,Currency\r\n"
                                       "1,\"Smith, Jr\",1,100,0.00,100.25,CC1,1,0.00,0.00,100.25,N\r\n");
    // Heading, column names and two employees make four lines; the fifth piece is the empty text
    // after the last line feed. Splitting on the line feed leaves the carriage return at the end
    // of each line.
    const QList<QByteArray> missing = read(S::MissingTransactions).split('\n');
    ASSERT_EQ(missing.size(), 5);
    // Columns the seed row left unset come out as 0.00, so a figure written under a neighbour's
    // heading is seen at once.
    EXPECT_EQ(missing[2], "1,\"Smith, Jr\",1000.50,0.00,0.00,0.00,1050.50,0.00,0.00,99.99,950.51,0.00,50.00,0.00,0.00,0.00,0.00,0.00,5.50,"
                          "0.00,0.00,0.00,0.00,0.00,0.00,10.00,2.50,0.00,0.00,0.00,1,CC1,25.50,7.1.0\r");
    const QList<QByteArray> extra = read(S::ExtraTransactions).split('\n');
    ASSERT_EQ(extra.size(), 5);
    // The leave period count is written as 24, without decimals, between amounts that have two.
    EXPECT_EQ(extra[3], "2,Banda,0.00,0.00,0.00,0.00,0.00,1.75,24,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,Z,"
                        "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r");
}

TEST_F(TransferFiles, ModeNineWritesTheAllowancesOfTheCurrentPeriodOnly)
{
    // Only period 3 has a pay date from the set-up. This row supplies the 250424 in the file name;
    // period 4 has no allowance rows, and the file is written all the same.
    exec("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2024, 4, '25/04/2024')");
    qv::dm().ibquorin.commit();
    dialogs->answer(qv::Answer::Yes);
    qv::TransferExport r;
    // Period 3 is passed, yet the file is that of period 4, the current one.
    ASSERT_TRUE(qv::exportsections(9, 3, &r));
    ASSERT_EQ(r.written.size(), 1);
    EXPECT_TRUE(r.written[0].endsWith("ABC Missing Allowances - Period 4 -  250424.csv")) << r.written[0].toStdString();
}

TEST_F(TransferFiles, ExportDeleteImportGivesTheRowsBack)
{
    exportAll();
    const QStringList before = everything();
    // The allowances are deleted by period because employee 2's row of period 2 is in no file and
    // could not come back. The other two tables hold period 3 only.
    for (const char* t : {"delete from qvytdallow where y1comp = 'ABC' and y1period = 3", "delete from qvytddedn where y2comp = 'ABC'",
                          "delete from qvtran where t1comp = 'ABC'"})
        exec(t);
    qv::dm().ibquorin.commit();
    dialogs->answer(qv::Answer::Yes);
    qv::TransferImport r;
    EXPECT_EQ(qv::importsections(8, 3, &r), qv::RepairOutcome::Done);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Import Missing Transactions?"));
    EXPECT_TRUE(dialogs->saw("Import Missing Transactions now complete")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(everything(), before);
    // Importing again over the rows replaces them: still the same rows.
    dialogs->answer(qv::Answer::Yes);
    // The rows are now present, so an import that only added would leave doubles or fail on them.
    EXPECT_EQ(qv::importsections(8, 3), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), before);
}

TEST_F(TransferFiles, TheRebuiltRowTakesThePeriodsPayDateAndTheRelease)
{
    exportAll();
    // Plants a wrong date and release in the row that stays, employee 1's, so that neither can be
    // copied unnoticed into the rebuilt row of employee 2.
    exec("update qvtran set t1paydate = '01/01/2000', t1version = 'old' where t1comp = 'ABC'");
    exec("delete from qvtran where t1comp = 'ABC' and t1number = '    2'");
    qv::dm().ibquorin.commit();
    // A later pay date in the context: the rebuilt row must carry 25/03/2024, the date of the
    // period imported.
    qv::ctx().c2paydate = "25/04/2024";
    dialogs->answer(qv::Answer::Yes);
    EXPECT_EQ(qv::importsections(8, 3), qv::RepairOutcome::Done);
    EXPECT_EQ(scalar("select t1paydate from qvtran where t1comp = 'ABC' and t1number = '    2'").toString().trimmed(), "25/03/2024");
    EXPECT_EQ(scalar("select t1version from qvtran where t1comp = 'ABC' and t1number = '    2'").toString().trimmed(), "7.1.0");
    EXPECT_EQ(scalar("select t1lveperiods from qvtran where t1comp = 'ABC' and t1number = '    2'").toInt(), 24);
}

TEST_F(TransferFiles, AMissingFileOrABadLineRefusesWithNothingDeleted)
{
    exportAll();
    const QByteArray good = read(S::Deductions);
    const QStringList before = everything();
    struct Case {
        const char* what;
        QByteArray deductions;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"a short line", good + "2,Banda,1,100\r\n", "line 4: 4 fields where 12 are needed"},
        {"an exponent", good + "2,Banda,1,100,0,1e5,,1,0,0,0,N\r\n", "line 4: \"1e5\" is not an amount (Amount)"},
        {"a sequence with decimals", good + "2,Banda,1.00,100,0,5,,1,0,0,0,N\r\n", "line 4: \"1.00\" is not a whole number (Sequence)"},
        {"a missing file", QByteArray(), "does not exist"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Empty contents stand for the file being removed.
        if (k.deductions.isEmpty())
            QFile::remove(path(S::Deductions));
        else
            write(S::Deductions, k.deductions);
        // Clears the earlier dialogs so that last() and saw() judge this case alone.
        dialogs->clear();
        // Were the question asked after all, this Yes would let the import go ahead and the checks
        // below would catch it.
        dialogs->answer(qv::Answer::Yes);
        EXPECT_EQ(qv::importsections(8, 3), qv::RepairOutcome::Failed);
        // The allowances file is sound in each case, so unchanged rows show that one bad file
        // holds back the others too.
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(dialogs->last().contains(k.named)) << dialogs->last().toStdString();
        EXPECT_FALSE(dialogs->saw("Are you sure you want to Import Missing Transactions?"));
    }
}

TEST_F(TransferFiles, AnEmployeeNotOnFileIsPassedOverAndNamed)
{
    exportAll();
    write(S::Allowances, read(S::Allowances) + "7,Gone,1,0,0,5,,1,0,5,N\r\n");
    dialogs->answer(qv::Answer::Yes);
    qv::TransferImport r;
    EXPECT_EQ(qv::importsections(10, 3, &r), qv::RepairOutcome::Done);
    EXPECT_EQ(r.passedOver, QStringList({"ABC Missing Allowances - Period 3 -  250324.csv line 6: employee 7 is not on file"}));
    EXPECT_TRUE(dialogs->last().contains("employee 7 is not on file"));
    EXPECT_EQ(scalar("select count(*) from qvytdallow where y1comp = 'ABC' and y1number = '    7'").toInt(), 0);
}

TEST_F(TransferFiles, ARefusedRowOfTheLastEmployeeKeepsEveryRow)
{
    exportAll();
    const QStringList before = everything();
    // Employee 2 has the last line of the allowances file, so the refusal is meant to come when
    // employee 1's rows have already been replaced. The equal snapshots show that this work is
    // undone as well.
    refuse("qvytdallow", "y1number", "    2");
    dialogs->answer(qv::Answer::Yes);
    EXPECT_EQ(qv::importsections(8, 3), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Import Missing Transactions now complete"));
}

} // namespace
