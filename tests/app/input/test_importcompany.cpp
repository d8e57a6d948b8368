// Imports of the standard import run on a company the take-on run made, its employees made as the
// employee screen makes them: every table of the company compared before and after, so that an
// import is seen to write what its file says and nothing else.
#include "employees/currentemployee.h"
#include "employees/idindexes.h"
#include "input/importrun.h"
#include "input/stddedimport.h"
#include "input/userimport.h"
#include "periods/payupdate.h"
#include "input/loancapture.h"
#include "input/loanjournalfile.h"
#include "payroll/calc/loans.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace qv;

namespace {

const QString kFirst = QStringLiteral("00001"), kSecond = QStringLiteral("00002"), kThird = QStringLiteral("00003");

class ImportOnTakenOnCompany : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        for (const QString& n : {kFirst, kSecond, kThird}) {
            createEmployee(n, ppt);
            setSalary(n, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // Each employee read once, as his screen reads him: the read fills his blank fields
        // (pension number "n/a" ...) there and then, not in the middle of an import.
        for (const QString& n : {kFirst, kSecond, kThird}) {
            ctx().m1number = n;
            e51locatemaster();
        }
        dm().ibquorin.commit();
    }

    // Every table of the database, each as its sorted rows.
    static std::map<QString, QStringList> everyTable()
    {
        if (dm().ibquorin.inTransaction()) dm().ibquorin.commit();
        std::map<QString, QStringList> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                                        "where rdb$system_flag = 0 and rdb$view_blr is null"));
        QStringList names;
        while (q.next()) names << q.value(0).toString();
        q.finish();
        for (const QString& t : names) out[t] = qvtest::tableRows(t, false);
        return out;
    }
    // The rows a run added and removed, table by table ("+row" / "-row"); the tables it left alone
    // are not named.
    static std::map<QString, QStringList> changes(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
    {
        std::map<QString, QStringList> out;
        for (const auto& [table, rows] : after) {
            const QStringList was = before.count(table) ? before.at(table) : QStringList();
            QStringList d;
            for (const QString& r : was)
                if (!rows.contains(r)) d << QStringLiteral("-") + r;
            for (const QString& r : rows)
                if (!was.contains(r)) d << QStringLiteral("+") + r;
            if (!d.isEmpty()) out[table] = d;
        }
        return out;
    }
    static std::string show(const std::map<QString, QStringList>& m)
    {
        QStringList out;
        for (const auto& [t, rows] : m) out << t + QStringLiteral(": ") + rows.join(QStringLiteral("\n  "));
        return out.join('\n').toStdString();
    }
    static QStringList tablesOf(const std::map<QString, QStringList>& m)
    {
        QStringList out;
        for (const auto& [t, rows] : m) out << t;
        return out;
    }

    import::ImportResult importFile(const QString& entry, const QByteArray& bytes, import::ImportOptions o)
    {
        const QString path = folder.filePath(QStringLiteral("import.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        o.entry = entry;
        dialogs->clear();
        const auto r = import::runImport(o, path);
        if (dm().ibquorin.inTransaction()) dm().ibquorin.commit();
        return r;
    }
    static QString cell(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }
};

// A Leave Taken file dated with two-digit years: "25" is 2025, the year the company pays in, and
// the leave row is the only row the import adds.
TEST_F(ImportOnTakenOnCompany, LeaveTakenWithATwoDigitYearIsThisCentury)
{
    import::ImportOptions o;
    o.pptIncluded = false;
    o.headerLines = 1;
    const auto before = everyTable();
    const auto r = importFile(QStringLiteral("Leave Taken"), "Ppt,No,Days,From,To\n1,1,3,02/05/25,04/05/25,REF1,Annual,Moyo,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString() << r.refused.join('|').toStdString();
    const auto after = everyTable();
    const auto d = changes(before, after);
    EXPECT_EQ(tablesOf(d), QStringList({"QVLTRAN"})) << show(d);
    ASSERT_EQ(d.at("QVLTRAN").size(), 1);
    EXPECT_EQ(cell("select l3from from qvltran where l3comp = 'ABC' and l3number = ?", {kFirst}), "2025/05/02");
    EXPECT_EQ(cell("select l3datefrom from qvltran where l3comp = 'ABC' and l3number = ?", {kFirst}), "02/05/2025");
    EXPECT_EQ(cell("select l3to from qvltran where l3comp = 'ABC' and l3number = ?", {kFirst}), "04/05/2025");

    // A date the rule cannot place refuses the file, with its line; nothing is written.
    const auto again = everyTable();
    const auto bad = importFile(QStringLiteral("Leave Taken"), "Ppt,No,Days\n1,2,1,02/05/25,,R,,Moyo,x\n1,3,1,31/02/25,,R,,Moyo,x\n", o);
    EXPECT_FALSE(bad.committed);
    ASSERT_EQ(bad.refused.size(), 1);
    EXPECT_TRUE(bad.refused[0].startsWith("Line 3")) << bad.refused[0].toStdString();
    const auto left = changes(again, everyTable());
    EXPECT_TRUE(left.empty()) << show(left);
}

// Every loan's stored balance is what its amount and its transactions give.
void expectBalancesFromHistory()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6number, l6loanno, l6bal from qvloan where l6comp = 'ABC'"));
    std::vector<std::tuple<QString, QString, double>> loans;
    while (q.next()) loans.emplace_back(q.value(0).toString().left(5), q.value(1).toString().left(7), q.value(2).toDouble());
    q.finish();
    for (const auto& [number, loanno, bal] : loans) {
        ctx().m1number = number;
        LoanBalanceMode plain;
        plain.project = QStringLiteral("N");
        const LoanFigures f = b200loanbalfigures(loanno, plain);
        EXPECT_EQ(std::llround(double(f.bal) * 100), std::llround(bal * 100)) << number.toStdString() << " " << loanno.toStdString();
    }
}

// The CABS file imported twice changes nothing the second time; a later file brings each CABS
// loan to its amount by journal, writes off the CABS loan of an employee it leaves out, and never
// touches the loan Loan Capture gave the first employee (code 501 like every new loan).
TEST_F(ImportOnTakenOnCompany, CabsFileTwiceThenAmended)
{
    LoanDetails captured;
    captured.loanno = loanKey(QStringLiteral("100"));
    captured.date = QDate(2025, 1, 10);
    captured.code = 501;
    captured.type = QStringLiteral("M");
    captured.amt = 500;
    captured.repay = 50;
    ASSERT_TRUE(saveloan(kFirst, captured)) << dialogs->texts().join('|').toStdString();
    // The capture screen works the balance out once the loan is saved.
    bool worked = false;
    EXPECT_EQ(workLoanBalance(kFirst, captured.loanno, QStringLiteral("N"), &worked), 500);
    ASSERT_TRUE(worked);
    const QStringList capturedRow = qvtest::tableRows(QStringLiteral("qvloan"), false);
    ASSERT_EQ(capturedRow.size(), 1);

    import::ImportOptions o;
    o.headerLines = 1;
    const QByteArray file = "No,Amount,x,Repay,First,Surname\n1,1000,x,100,Tendai,Moyo,x\n2,600,x,60,Tendai,Moyo,x\n";
    const auto before = everyTable();
    auto r = importFile(QStringLiteral("CABS Loans"), file, o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    const auto first = everyTable();
    auto d = changes(before, first);
    EXPECT_EQ(tablesOf(d), QStringList({"QVLOAN"})) << show(d);
    EXPECT_EQ(d["QVLOAN"].size(), 2) << show(d);
    for (const QString& row : d["QVLOAN"]) EXPECT_TRUE(row.startsWith("+")) << row.toStdString();
    const QString cabs = loanKey(QStringLiteral("CABS A"));
    const auto loanCell = [&](const QString& number, const char* column) {
        return num(QStringLiteral("select %1 from qvloan where l6comp = 'ABC' and l6number = ? and l6loanno = ?").arg(QLatin1String(column)),
                   {number, cabs});
    };
    EXPECT_EQ(loanCell(kFirst, "l6bal"), 1000);
    EXPECT_EQ(loanCell(kFirst, "l6repay"), 100);
    EXPECT_EQ(loanCell(kSecond, "l6bal"), 600);
    expectBalancesFromHistory();

    // The same file again: not a row changes.
    r = importFile(QStringLiteral("CABS Loans"), file, o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    d = changes(first, everyTable());
    EXPECT_TRUE(d.empty()) << show(d);
    expectBalancesFromHistory();

    // 200 paid back by hand (a journal of Loan Journals), then the bank's new figure for the first
    // employee; the second is no longer on the file.
    LoanJournal paid;
    paid.loanno = cabs;
    paid.date = QDate(2025, 1, 20);
    paid.type = QStringLiteral("J");
    paid.amt = -200;
    paid.comment = QStringLiteral("Paid in cash");
    paid.taxyear = 2025;
    ASSERT_TRUE(savejournal(kFirst, paid)) << dialogs->texts().join('|').toStdString();
    r = importFile(QStringLiteral("CABS Loans"), "No,Amount\n1,1200,x,120,Tendai,Moyo,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(loanCell(kFirst, "l6amt"), 1000);
    EXPECT_EQ(loanCell(kFirst, "l6bal"), 1200);
    EXPECT_EQ(loanCell(kFirst, "l6repay"), 120);
    EXPECT_EQ(num("select l5amt from qvlntran where l5comp = 'ABC' and l5number = ? and l5loanno = ? and l5refer = 'CABS'", {kFirst, cabs}), 400);
    EXPECT_EQ(loanCell(kSecond, "l6bal"), 0);
    EXPECT_EQ(num("select l5amt from qvlntran where l5comp = 'ABC' and l5number = ? and l5loanno = ? and l5refer = 'CABS'", {kSecond, cabs}), -600);
    expectBalancesFromHistory();
    // The captured loan: its row as Loan Capture left it, no transaction of its own.
    const QStringList now = qvtest::tableRows(QStringLiteral("qvloan"), false);
    EXPECT_TRUE(now.contains(capturedRow[0])) << now.join('\n').toStdString();
    EXPECT_EQ(num("select count(*) from qvlntran where l5comp = 'ABC' and l5loanno = ?", {captured.loanno}), 0);
}

// The standard deductions re-import of pension: a corrected file with 0 clears the first
// employee's amount and his year total with it; a file naming an employee twice is refused, both
// lines named, and not a row changes.
TEST_F(ImportOnTakenOnCompany, StdDednReimportZeroClearsAndADuplicateIsRefused)
{
    const auto stdDedns = [&](const QByteArray& bytes) {
        const QString path = folder.filePath(QStringLiteral("pension.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        dialogs->clear();
        import::StdDednImportOptions o;
        o.code = 90;
        const auto r = import::runStdDednImport(o, path);
        if (dm().ibquorin.inTransaction()) dm().ibquorin.commit();
        return r;
    };
    const QByteArray head = "Pension\nPpt,No,Amount,Name,Company\n";
    const auto before = everyTable();
    auto r = stdDedns(head + "1,1,150,Moyo,0,\n1,2,60,Moyo,0,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    const auto first = everyTable();
    auto d = changes(before, first);
    EXPECT_EQ(tablesOf(d), QStringList({"QVYTDDEDN", "QVYTDLESS"})) << show(d);
    const auto total = [&](const QString& number) {
        return num("select y8amt from qvytdless where y8comp = 'ABC' and y8year = 2025 and y8dedn = 90 and y8number = ?", {number});
    };
    EXPECT_EQ(total(kFirst), 150);

    r = stdDedns(head + "1,1,0,Moyo,0,\n1,2,60,Moyo,0,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    const auto second = everyTable();
    d = changes(first, second);
    EXPECT_EQ(tablesOf(d), QStringList({"QVYTDDEDN", "QVYTDLESS"})) << show(d);
    EXPECT_EQ(total(kFirst), 0);
    EXPECT_EQ(total(kSecond), 60);
    EXPECT_EQ(num("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 90", {kFirst}), 0);

    r = stdDedns(head + "1,1,150,Moyo,0,\n1,2,70,Moyo,0,\n1,1,0,Moyo,0,\n");
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({"Line 5, employee 00001: also on line 3"}));
    d = changes(second, everyTable());
    EXPECT_TRUE(d.empty()) << show(d);
}

// "ID Number" rebuilds the ID index in the import's own transaction: the new number is indexed,
// and a rebuild that fails keeps none of the import.
TEST_F(ImportOnTakenOnCompany, IdNumbersAndTheirIndexCommitTogether)
{
    import::ImportOptions o;
    o.pptIncluded = false;
    o.headerLines = 1;
    const auto before = everyTable();
    auto r = importFile(QStringLiteral("ID Number"), "No,ID\n1,63-555555B55,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    const auto first = everyTable();
    const auto d = changes(before, first);
    for (const QString& t : tablesOf(d)) EXPECT_TRUE(t == "QVMASTER" || t == "QVIDNUMBER") << show(d);
    EXPECT_EQ(cell("select m1idno from qvmaster where m1comp = 'ABC' and m1number = ?", {kFirst}), "63-555555B55");
    EXPECT_EQ(num("select count(*) from qvidnumber where i2comp = 'ABC' and i2number = ? and i2idno = ?", {kFirst, idIndexForm("63-555555B55")}), 1);

    // No run makes the index refuse a row: a trigger of the test's own stands for a write that
    // fails part way through the rebuild (a full disc, a lost connection).
    exec(QStringLiteral("create exception qv_test_no_index 'the index refuses this row'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qv_test_no_index for qvidnumber before insert as begin "
                        "if (new.i2idno starting with '77') then exception qv_test_no_index; end"));
    dm().ibquorin.commit();
    r = importFile(QStringLiteral("ID Number"), "No,ID\n2,77-777777C77,x\n", o);
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(dialogs->saw(import::kIdIndexFailed)) << dialogs->texts().join('|').toStdString();
    const auto left = changes(first, everyTable());
    EXPECT_TRUE(left.empty()) << show(left);
    EXPECT_EQ(cell("select m1idno from qvmaster where m1comp = 'ABC' and m1number = ?", {kSecond}), "63-123400002A11");
}

// The loan journal file of a loan captured for "Chipó": in code page 1252, one byte for the "ó".
TEST_F(ImportOnTakenOnCompany, LoanJournalFileIsInCodePage1252)
{
    const QString number = QStringLiteral("00004");
    createEmployee(number, ppt, QStringLiteral("Chipó"));
    setSalary(number, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
    dm().ibquorin.commit();
    LoanDetails loan;
    loan.loanno = loanKey(QStringLiteral("7"));
    loan.date = QDate(2025, 1, 10);
    loan.code = 501;
    loan.type = QStringLiteral("M");
    loan.amt = 800;
    loan.repay = 80;
    ASSERT_TRUE(saveloan(number, loan)) << dialogs->texts().join('|').toStdString();
    LoanJournalOptions o;
    o.taxyear = 2025;
    o.runOn = QDateTime(QDate(2025, 1, 27), QTime(8, 0));
    const QString path = folder.filePath(QStringLiteral("ABCLoanJnl.csv"));
    ASSERT_TRUE(writeLoanJournal(o, path)) << dialogs->texts().join('|').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(",00004,Chip\xF3 Moyo,")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\xC3\xB3")) << bytes.toStdString();
}

} // namespace

// An import reads its employees (a Leave Taken line works out the employee's leave rate as the
// leave screen does), and such a read fills a blank pension number with "n/a" when a screen does
// it. An import stores none of that: a refused file changes no table at all, and a file that goes
// through writes its leave rows alone.
TEST_F(ImportOnTakenOnCompany, AnImportsReadsOfItsEmployeesWriteNothing)
{
    // Written by hand: every employee the screens made has been read and so filled; a blank
    // pension number is what an employee taken over from an older file or another program has.
    dm().ibquorin.exec(QStringLiteral("update qvmaster set m1pensionno = '' where m1comp = 'ABC' and m1number in (?, ?)"), {kSecond, kThird});
    dm().ibquorin.commit();
    import::ImportOptions o;
    o.pptIncluded = false;
    o.headerLines = 1;
    const auto before = everyTable();
    const auto refused = importFile(QStringLiteral("Leave Taken"), "Ppt,No,Days\n1,2,1,02/05/25,,R,,Moyo,x\n1,3,1,31/02/25,,R,,Moyo,x\n", o);
    EXPECT_FALSE(refused.committed);
    ASSERT_EQ(refused.refused.size(), 1);
    auto d = changes(before, everyTable());
    EXPECT_TRUE(d.empty()) << show(d);

    const auto r = importFile(QStringLiteral("Leave Taken"), "Ppt,No,Days\n1,2,1,02/05/25,,R,,Moyo,x\n1,3,1,03/05/25,,R,,Moyo,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString() << r.refused.join('|').toStdString();
    d = changes(before, everyTable());
    EXPECT_EQ(tablesOf(d), QStringList({"QVLTRAN"})) << show(d);
    EXPECT_EQ(cell("select m1pensionno from qvmaster where m1comp = 'ABC' and m1number = ?", {kSecond}), "");
}

// "Create New Tables" on layout 10 removes every employee of the company with all of his rows: a
// number the file creates again starts without the old holder's earnings, deductions, loan,
// personal row or history. The earnings and deductions come from a user import, the loan from
// Loan Capture, the history from a pay run and update of the period. A refused file removes nothing.
TEST_F(ImportOnTakenOnCompany, CreateNewTablesTakesEveryRowOfTheRemovedEmployees)
{
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());

    const int allowCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1allow between 1 and 99 "
                                                "and coalesce(a1type, '') not in ('O', 'C', 'L', 'R', 'D')")).toInt();
    const int dednCode = scalar(QStringLiteral("select min(d1dedn) from qvdedn where d1comp = 'ABC' and d1dedn between 1 and 80")).toInt();
    ASSERT_GT(allowCode, 0);
    ASSERT_GT(dednCode, 0);
    const auto writeFile = [&](const QByteArray& bytes) {
        const QString path = folder.filePath(QStringLiteral("user.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    };
    import::UserImportOptions current;
    current.layout.exportno = 5;
    current.layout.repname = QStringLiteral("Amounts");
    current.layout.reptype = QStringLiteral("M");
    current.layout.includenames = QStringLiteral("N");
    current.layout.column[1].fieldtype = 1;
    current.layout.column[1].code = allowCode;
    current.layout.column[2].fieldtype = 2;
    current.layout.column[2].code = dednCode;
    current.ppt = false;
    auto r = import::runUserImport(current, writeFile("Amounts\nNo\n00001,150,20,End\n00003,75,10,End\n"));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    LoanDetails loan;
    loan.loanno = loanKey(QStringLiteral("100"));
    loan.date = QDate(2025, 1, 10);
    loan.code = 501;
    loan.type = QStringLiteral("M");
    loan.amt = 500;
    loan.repay = 50;
    ASSERT_TRUE(saveloan(kThird, loan)) << dialogs->texts().join('|').toStdString();
    dm().ibquorin.commit();
    const auto rowsOf = [](const char* table, const char* prefix, const QString& number) {
        return scalar(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                      {number}).toInt();
    };
    const std::pair<const char*, const char*> standing[] = {{"QVEARN", "e2"}, {"QVLESS", "l1"},   {"QVLOAN", "l6"},
                                                            {"QVTRAN", "t1"}, {"QVPERSONAL", "p6"}, {"QVMONEY", "m2"}};
    for (const auto& [table, prefix] : standing) {
        if (QLatin1String(table) != QLatin1String("QVLOAN")) EXPECT_GT(rowsOf(table, prefix, kFirst), 0) << table;
        EXPECT_GT(rowsOf(table, prefix, kThird), 0) << table;
    }

    import::UserImportOptions fresh;
    fresh.layout.exportno = 10;
    fresh.layout.repname = QStringLiteral("New Employee Details");
    fresh.layout.reptype = QStringLiteral("M");
    fresh.layout.includenames = QStringLiteral("Y");
    fresh.layout.column[1].fieldtype = 4;
    fresh.layout.column[1].code = 6;   // first name
    fresh.ppt = false;
    fresh.newTables = true;
    // A refused file (a number of six characters) removes no one.
    const auto before = everyTable();
    r = import::runUserImport(fresh, writeFile("New\nNo\n00001,Banda,Ann,Ann,End\n123456,Phiri,Joe,Joe,End\n"));
    EXPECT_FALSE(r.committed);
    auto d = changes(before, everyTable());
    EXPECT_TRUE(d.empty()) << show(d);

    r = import::runUserImport(fresh, writeFile("New\nNo\n00001,Banda,Ann,Ann,End\n00002,Phiri,Joe,Joe,End\n"));
    ASSERT_TRUE(r.committed) << r.message.toStdString() << r.refused.join('|').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(cell("select m1name from qvmaster where m1comp = 'ABC' and m1number = ?", {kFirst}), "Banda");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC'")).toInt(), 2);
    for (const auto& [table, prefix] : standing) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rowsOf(table, prefix, kThird), 0);
        if (QLatin1String(table) == QLatin1String("QVMONEY")) {
            // The created employee's own new row, with nothing of the old holder's pay.
            EXPECT_EQ(rowsOf(table, prefix, kFirst), 1);
            EXPECT_EQ(num(QStringLiteral("select coalesce(m2nssae, 0) from qvmoney where m2comp = 'ABC' and m2number = ?"), {kFirst}), 0);
        } else {
            EXPECT_EQ(rowsOf(table, prefix, kFirst), 0);
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvlntran where l5comp = 'ABC'")).toInt(), 0);
}

// A Period layout on a ZWG company (mode "N") whose employee also has a US$ salary: the history
// row of the period holds each currency in its own columns and the combined figures in ZWG, the
// US$ side converted at the period's rate of 25; the run writes the period's history rows and
// nothing else.
TEST_F(ImportOnTakenOnCompany, PeriodLayoutInAZwgCompanyConvertsTheUsdSide)
{
    exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1nstsal = 40 where m1comp = 'ABC' and m1number = ?"), {kFirst});
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(ctx().p7flag122, "N");
    import::UserImportOptions o;
    o.layout.exportno = 20;
    o.layout.repname = QStringLiteral("History");
    o.layout.reptype = QStringLiteral("P");
    o.layout.includenames = QStringLiteral("N");
    o.layout.column[1].fieldtype = 1;   // allowance 0: the ZWG salary
    o.layout.column[1].code = 0;
    o.layout.column[2].fieldtype = 2;   // deduction 100: the ZWG PAYE
    o.layout.column[2].code = 100;
    o.layout.column[3].fieldtype = 2;   // deduction 111: the US$ PAYE
    o.layout.column[3].code = 111;
    o.ppt = false;
    const QString path = folder.filePath(QStringLiteral("history.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("History\nNo\n00001,1000,150,2,End\n");
    f.close();
    const auto before = everyTable();
    const auto r = import::runUserImport(o, path);
    ASSERT_TRUE(r.committed) << r.message.toStdString() << r.refused.join('|').toStdString();
    const auto d = changes(before, everyTable());
    for (const QString& t : tablesOf(d))
        EXPECT_TRUE(t == "QVTRAN" || t == "QVYTDALLOW" || t == "QVYTDDEDN" || t == "QVPARAM") << t.toStdString() << "\n" << show(d);
    const auto tran = [&](const char* col) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(col)),
                   {kFirst, ctx().c2taxyear, ctx().c2period});
    };
    EXPECT_EQ(cents(tran("t1nstsalary")), cents(40));
    EXPECT_EQ(cents(tran("t1rtgross")), cents(1000));
    EXPECT_EQ(cents(tran("t1salary")), cents(1000 + 40 * 25));
    EXPECT_EQ(cents(tran("t1gross")), cents(2000));
    EXPECT_EQ(cents(tran("t1paye")), cents(150 + 2 * 25));
    EXPECT_EQ(cents(tran("t1net")), cents(2000 - 200));
    EXPECT_EQ(cents(tran("t1crossrate")), cents(25));
}
