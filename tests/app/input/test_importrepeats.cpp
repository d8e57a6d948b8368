// A standard import file that names one employee twice for the same value (an allowance, a
// deduction, a master field), on a company the take-on run made and the pay run paid: the second
// line would silently replace the first, so the file is refused with the repeated lines, every
// table of the database as it was. Lines of one employee for different codes of an all-codes
// file are lines of their own and are written. The other kinds (loans, leave, bank details, medical
// aid, personal dates, uniforms, the take-on files, the client time sheet) refuse the same way, and so
// do the time clocks' files (EziTime, Baztech, Time Link), which give each employee one line for the
// period.
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include "input/importrun.h"
#include "input/loancapture.h"
#include "input/timeclock.h"
#include "payroll/calc/loans.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

// A run of a kind with a screen of its own (the time clocks) on the file at a path.
using OwnImport = std::function<import::ImportResult(const QString& path)>;

// An EziTime line of normal time alone: the number in columns 6-10, then normal time, overtime at
// 1.5 and at 2, each nine columns of hours and two of minutes.
QByteArray repeatEziLine(const char* number, int hours)
{
    const auto time = [](int h) { return QByteArray::number(h).rightJustified(9, ' ') + "00"; };
    return "     " + QByteArray(number).rightJustified(5, ' ') + "   " + time(hours) + " " + time(0) + " " + time(0) + "\r\n";
}

class ImportRepeats : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir files;
    int allowance = 0, second = 0;   // allowances the take-on made that take the file's value as their amount
    int deduction = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        for (const char* n : {"00010", "00011"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        const QString plain = QStringLiteral("from qvallow where a1comp = 'ABC' and a1allow between 1 and 92 and coalesce(a1type, '') not in "
                                             "('O', 'U', 'R', 'C', 'L') and coalesce(a1bigrate, 0) in (0, 1)");
        allowance = scalar(QStringLiteral("select min(a1allow) ") + plain).toInt();
        second = scalar(QStringLiteral("select min(a1allow) ") + plain + QStringLiteral(" and a1allow > ?"), {allowance}).toInt();
        deduction = scalar(QStringLiteral("select min(d1dedn) from qvdedn where d1comp = 'ABC' and d1dedn between 1 and 80")).toInt();
        ASSERT_GT(allowance, 0);
        ASSERT_GT(second, allowance);
        ASSERT_GT(deduction, 0);
        dm().ibquorin.commit();
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    apptest::Rows database()
    {
        dm().ibquorin.commit();
        apptest::Rows out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }
    import::ImportResult run(const QString& entry, int code, bool all, const QByteArray& bytes)
    {
        import::ImportOptions o;
        o.entry = entry;
        o.code = code;
        o.all = all;
        o.pptIncluded = false;
        return run(o, bytes);
    }
    import::ImportResult run(const import::ImportOptions& o, const QByteArray& bytes, const OwnImport& own = nullptr)
    {
        const QString path = files.filePath(QStringLiteral("ABC input.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        dialogs->clear();
        const import::ImportResult r = own ? own(path) : import::runImport(o, path);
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
        const apptest::Rows before = database();
        const import::ImportResult r = run(c.entry, c.code, c.all, c.bytes);
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(r.refused, c.refused) << dialogs->texts().join('\n').toStdString();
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

namespace {

// Every other kind of the standard import whose line writes one row or value of an employee (and
// of its key: a loan, a transaction's date and type, a from date; a cost centre alone): the same
// employee and key on a second line refuses the file, naming both lines, and every table stays as
// it was. The other lines of each file are good ones, so the repeat is the only refusal.
TEST_F(ImportRepeats, EveryKindRefusesASecondLineOfOneEmployeeAndKey)
{
    if (HasFatalFailure()) return;
    ASSERT_EQ(ppt.left(3), QStringLiteral("  1"));   // the files name it "1"
    // A loan the capture screen saves, for the repayment and transaction files.
    LoanDetails loan;
    loan.loanno = loanKey(QStringLiteral("100"));
    loan.date = QDate(2025, 1, 10);
    loan.type = QStringLiteral("M");
    loan.amt = 500;
    loan.repay = 50;
    ASSERT_TRUE(saveloan(QStringLiteral("00010"), loan)) << dialogs->texts().join('|').toStdString();
    dm().ibquorin.commit();
    const QString bank = scalar(QStringLiteral("select first 1 b1bank from qvbranch where b1comp = 'ABC' order by b1bank, b1branch")).toString();
    const QString branch =
        scalar(QStringLiteral("select min(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank.toInt()}).toString();
    ASSERT_FALSE(bank.isEmpty());
    const QByteArray bb = bank.toLatin1() + "," + branch.toLatin1();
    const QString paid = ctx().c2paydate;
    ASSERT_FALSE(paid.isEmpty());

    struct Case {
        const char* entry;
        bool ppt;   // "Pay Point included in Input Records"
        QByteArray bytes;
        QString refused;
        OwnImport own = nullptr;   // a kind with a screen of its own, run instead of the entry
    };
    // The clocks with their absent marking, which a refused file must not leave behind either.
    const auto clock = [](import::ClockLayout layout) -> OwnImport {
        return [layout](const QString& path) {
            import::ClockOptions o;
            o.layout = layout;
            o.assumeAbsent = true;
            return import::runClockImport(o, path);
        };
    };
    const OwnImport timeLink = [](const QString& path) { return import::runTimeLinkImport(true, path); };
    const QString same = QStringLiteral("is for the same employee; a file gives each one line");
    const std::vector<Case> cases = {
        {"Loan Deductions", true,
         "h\nh\n1,00010,Moyo,700,01/03/2025,501,R1,1000,100,1000,1,c,2025,M,x\n1,00011,Moyo,700,01/03/2025,501,R1,900,90,900,1,c,2025,M,x\n"
         "1,00010,Moyo,700,01/03/2025,501,R1,1000,100,1000,1,c,2025,M,x\n1,00010,Moyo,701,01/03/2025,501,R1,80,8,80,1,c,2025,M,x\n",
         QStringLiteral("Line 5, employee 00010: line 3 is for the same employee and loan number 700; a file gives each one line")},
        {"Loans", true, "h\nh\n1,00010,40,Moyo,T,100,,x\n1,00010,60,Moyo,T,100,,x\n",
         QStringLiteral("Line 4, employee 00010: line 3 is for the same employee and loan number 100; a file gives each one line")},
        {"Loan Transactions", true,
         "h\nh\n1,x,00010,Moyo,100,05/03/2025,20,R,1,2025,d,r,c,x\n1,x,00010,Moyo,100,06/03/2025,20,R,1,2025,d,r,c,x\n"
         "1,x,00010,Moyo,100,05/03/2025,25,R,1,2025,d,r,c,x\n",
         QStringLiteral("Line 5, employee 00010: line 3 is for the same employee and loan number 100, date 05/03/2025 and type R; a file gives "
                        "each one line")},
        {"CABS Loans", false, "No,Amount\n00010,1000,x,100,T,Moyo,x\n00011,600,x,60,T,Moyo,x\n00010,900,x,90,T,Moyo,x\n",
         QStringLiteral("Line 4, employee 00010: line 2 ") + same},
        {"Leave Taken", true,
         "h\n1,00010,2,05/03/2025,06/03/2025,r,c,n,x\n1,00010,1,10/03/2025,10/03/2025,r,c,n,x\n1,00010,3,05/03/2025,07/03/2025,r,c,n,x\n",
         QStringLiteral("Line 4, employee 00010: line 2 is for the same employee and from date 05/03/2025; a file gives each one line")},
        {"Leave Jnl", false, "No,Days\n00010,2,x\n00011,1,x\n10,-3,x\n", QStringLiteral("Line 4, employee 00010: line 2 ") + same},
        {"Bank No", false, "h\n1,00010," + bb + ",x\n1,00010," + bb + ",x\n", QStringLiteral("Line 3, employee 00010: line 2 ") + same},
        {"Cost Centres", false, "h\nC1,Packing,x\nC2,Sales,x\nC1,Dispatch,x\n",
         QStringLiteral("Line 4: line 2 is for the same cost centre C1; a file gives each one line")},
        {"Both Accounts", false, "h\nh\nABC,x,00010,Moyo,x,0,x,0,12345,B,0,x,0,x,,C,x\nABC,x,00010,Moyo,x,0,x,0,99999,B,0,x,0,x,,C,x\n",
         QStringLiteral("Line 4, employee 00010: line 3 ") + same},
        {"Account No", false, "No,Account\n00010,12345,Moyo,,,x\n00010,54321,Moyo,,,x\n", QStringLiteral("Line 3, employee 00010: line 2 ") + same},
        {"Absent", false, "No,Flag\n00010,Y,x\n00010,N,x\n", QStringLiteral("Line 3, employee 00010: line 2 ") + same},
        {"Medical Aid", false, "h\nh\n00010,Moyo,40,60,10,x\n00010,Moyo,41,60,10,x\n", QStringLiteral("Line 4, employee 00010: line 3 ") + same},
        {"US$ Medical Aid", false, "h\nh\n00010,Moyo,4,6,1,x\n00010,Moyo,4,6,1,x\n", QStringLiteral("Line 4, employee 00010: line 3 ") + same},
        {"Personal Dates", false, "h\n1,00010,01/01/2020,01/06/1985,,,,,N,,x\n1,00010,01/02/2020,01/06/1985,,,,,N,,x\n",
         QStringLiteral("Line 3, employee 00010: line 2 ") + same},
        {"Uniforms", false, "h\n00010,L,2,x\n00010,M,1,x\n", QStringLiteral("Line 3, employee 00010: line 2 ") + same},
        {"HR System Employees", false, "h\n1,,45,Tendai,Moyo,,,,,,,,,,,-,x\n1,,46,Rudo,Dube,,,,,,,,,,,-,x\n1,,45,Farai,Ncube,,,,,,,,,,,-,x\n",
         QStringLiteral("Line 4, employee 45: line 2 ") + same},
        {"Period Transaction", false,
         "h\n1,00010,Moyo,T,,01/06/1985,,01/01/2020,1000,10,5,20,0,100,865,x\n1,00010,Moyo,T,,01/06/1985,,01/01/2020,900,10,5,20,0,90,775,x\n",
         QStringLiteral("Line 3, employee 00010: line 2 ") + same},
        {"Client Time Sheet", false, "h\n000010,Moyo,x,8,22,0,0,x\n000011,Moyo,x,8,22,0,0,x\n000010,Moyo,x,8,20,0,0,x\n",
         QStringLiteral("Line 4, employee 00010: line 2 ") + same},
        // The clocks: the employee's second line would replace his days and short time (and his
        // overtime lines), whatever either holds; "10" is the same employee as "00010".
        {"EziTime", false, repeatEziLine("00010", 160) + repeatEziLine("00011", 165) + repeatEziLine("10", 150),
         QStringLiteral("Line 3, employee 00010: line 1 ") + same, clock(import::ClockLayout::EziTime)},
        {"Baztech", false, "x,No,Surname,First,Days,OT1,OT2,More,ST\na,00010,Moyo,T,20,0,0,0,2\na,00011,Moyo,T,22,0,0,0,0\na,10,Moyo,T,20,0,0,0,2\n",
         QStringLiteral("Line 4, employee 00010: line 2 ") + same, clock(import::ClockLayout::Baztech)},
        {"Time Link", false, "No,Name,x,Days,OT1,OT2\n00010,Moyo,x,20,0,0\n00011,Moyo,x,21,0,0\n00010,Moyo,x,19,1,0\n",
         QStringLiteral("Line 4, employee 00010: line 2 ") + same, timeLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        import::ImportOptions o;
        o.entry = QString::fromLatin1(c.entry);
        o.pptIncluded = c.ppt;
        o.trans = QStringLiteral("None");
        const apptest::Rows before = database();
        const import::ImportResult r = run(o, c.bytes, c.own);
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(r.refused, QStringList{c.refused}) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(dialogs->texts().first().contains(c.refused)) << dialogs->texts().first().toStdString();
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }

    // One employee's two transactions of one loan on different dates are lines of their own:
    // both written.
    import::ImportOptions o;
    o.entry = QStringLiteral("Loan Transactions");
    o.trans = QStringLiteral("None");
    const import::ImportResult r = run(o, "h\nh\n1,x,00010,Moyo,100,05/03/2025,20,R,1,2025,d,r,c,x\n1,x,00010,Moyo,100,06/03/2025,20,R,1,2025,d,r,c,x\n");
    EXPECT_TRUE(r.committed) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvlntran where l5comp = 'ABC' and l5number = '00010' and l5loanno = ?"), {loan.loanno}).toInt(),
              2);
}

} // namespace
