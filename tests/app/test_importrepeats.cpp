// A standard import file that names one employee twice for the same value (an allowance, a
// deduction, a master field), on a company the take-on run made and the pay run paid: the second
// line would silently replace the first, so the file is refused with the repeated lines, every
// table of the database as it was. Lines of one employee for different codes of an all-codes
// file are lines of their own and are written.
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include "input/importrun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// SetUp takes on company ABC, makes employees 00010 and 00011 and pays them once, so each import
// meets a company that already has pay run results. run() writes the given bytes to a file and
// imports it. The test then compares two database() snapshots, one from before the import and one
// from after, to show that a refused file changed no table.
class ImportRepeats : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir files;
    int allowance = 0, second = 0;   // allowances the take-on made that take the file's value as their amount
    int deduction = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal assertion inside takeOnCompany() ends only that function, so SetUp has to stop
        // here itself or it would go on without a company.
        if (HasFatalFailure()) return;
        for (const char* n : {"00010", "00011"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // A null a1type is read as '' because in SQL a null is neither in nor not in a list, and
        // the row would drop out. In the same way a null a1bigrate counts as 0 and passes.
        const QString plain = QStringLiteral("from qvallow where a1comp = 'ABC' and a1allow between 1 and 92 and coalesce(a1type, '') not in "
                                             "('O', 'U', 'R', 'C', 'L') and coalesce(a1bigrate, 0) in (0, 1)");
        allowance = scalar(QStringLiteral("select min(a1allow) ") + plain).toInt();
        // The next matching code above the first. If there is none, min() gives null, toInt()
        // gives 0 and the check that second is greater than allowance stops the test.
        second = scalar(QStringLiteral("select min(a1allow) ") + plain + QStringLiteral(" and a1allow > ?"), {allowance}).toInt();
        deduction = scalar(QStringLiteral("select min(d1dedn) from qvdedn where d1comp = 'ABC' and d1dedn between 1 and 80")).toInt();
        ASSERT_GT(allowance, 0);
        ASSERT_GT(second, allowance);
        ASSERT_GT(deduction, 0);
        dm().ibquorin.commit();
        // The run must finish before the first snapshot, or the rows it writes would look like
        // changes made by an import.
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    apptest::Rows database()
    {
        // Whatever is still open is committed first, so a snapshot holds only settled rows and two
        // of them can be compared.
        dm().ibquorin.commit();
        apptest::Rows out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }
    import::ImportResult run(const QString& entry, int code, bool all, const QByteArray& bytes)
    {
        const QString path = files.filePath(QStringLiteral("ABC input.csv"));
        QFile f(path);
        // Every run uses the same path. Truncate drops the previous case's lines, which would
        // otherwise remain behind a shorter file.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the buffered bytes to disk before the import opens the file by its path.
        f.close();
        import::ImportOptions o;
        o.entry = entry;
        o.code = code;
        o.all = all;
        // The files made here start each line with the employee number and have no pay point
        // column.
        o.pptIncluded = false;
        // The test expects exactly one message from each import, so those of earlier runs must go
        // first.
        dialogs->clear();
        const import::ImportResult r = import::runImport(o, path);
        // Committed after a refusal too: anything a refused import had written would then be in
        // the tables and show in the comparison.
        dm().ibquorin.commit();
        return r;
    }
};

TEST_F(ImportRepeats, AnEmployeeTwiceForOneValueIsRefusedWithTheRepeatedLines)
{
    if (HasFatalFailure()) return;
    const QByteArray a = QByteArray::number(allowance), b = QByteArray::number(second);
    struct Case {
        const char* what;
        QString entry;
        int code;
        bool all;
        QByteArray bytes;
        // The refused lines in file order. The whole list is compared, so an extra, missing or
        // reordered line fails the case.
        QStringList refused;
    };
    const std::vector<Case> cases = {
        {"one allowance", QStringLiteral("Allowance"), allowance, false, "No,Amount,Name\n00010,80,Moyo\n00011,5,Moyo\n10,40,Moyo\n",
         {QStringLiteral("Line 4, employee 00010: line 2 is for the same employee; a file gives each one line")}},
        {"all allowances", QStringLiteral("Allowance"), 0, true,
         "No,Code,Amount\n00010," + a + ",80\n00010," + b + ",5\n00010," + a + ",40\n",
         {QStringLiteral("Line 4, employee 00010: line 2 is for the same employee and code %1; a file gives each one line").arg(allowance)}},
        {"one deduction", QStringLiteral("Deduction"), deduction, false, "No,Amount\n00011,12,Moyo\n00011,13,Moyo\n00011,14,Moyo\n",
         {QStringLiteral("Line 3, employee 00011: line 2 is for the same employee; a file gives each one line"),
          QStringLiteral("Line 4, employee 00011: line 2 is for the same employee; a file gives each one line")}},
        {"a master field (the short time)", QStringLiteral("S/Time"), 0, false, "No,Hours\n00010,3\n00010,4\n",
         {QStringLiteral("Line 3, employee 00010: line 2 is for the same employee; a file gives each one line")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so a change is put down to the case that made it.
        const apptest::Rows before = database();
        const import::ImportResult r = run(c.entry, c.code, c.all, c.bytes);
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(r.refused, c.refused) << dialogs->texts().join('\n').toStdString();
        // One message has to carry all the refused lines, however many there are; the loop below
        // looks for each in it.
        ASSERT_EQ(dialogs->texts().size(), 1);
        for (const QString& line : c.refused)
            EXPECT_TRUE(dialogs->texts().first().contains(line)) << dialogs->texts().first().toStdString();
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }
    // One employee with two codes of an all-codes file: both written.
    const import::ImportResult r = run(QStringLiteral("Allowance"), 0, true, "No,Code,Amount\n00010," + a + ",80\n00010," + b + ",5\n");
    EXPECT_TRUE(r.committed) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00010' and e2allow in (?, ?)"),
                     {allowance, second})
                  .toInt(),
              2);
}

} // namespace
