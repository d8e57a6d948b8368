// The loan journal file, compared byte for byte with one written by hand: initial loan with a
// journal of the year before, the months, one loan code only, an employee without counted loans
// left out, a total holding a comma quoted; and the other company's loans left out.
#include "input/loanjournalfile.h"

#include "loantest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LoanJournalFile : public loantest::LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        addStaff(QStringLiteral("00001"));
        addStaff(QStringLiteral("00002"));
        addStaff(QStringLiteral("00003"));
        addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
        // 00001: loan 1 (code 501) 2,000 with a journal of last year and repayments this year.
        addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 2000, 100);
        tran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("15/12/2023"), QStringLiteral("J"), 500);
        tran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("25/01/2024"), QStringLiteral("R"), 100);
        tran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("25/02/2024"), QStringLiteral("E"), 1250.5);
        // 00001: loan 2 of code 502 (left out with code 501 chosen).
        addLoan(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("502"), 300, 30);
        // 00002: a loan with an original amount of 0 is never counted.
        addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("501"), 0, 0);
        tran(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("25/01/2024"), QStringLiteral("E"), 80);
        // 00003: no loans. The other company has the same employee and loan.
        addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 999, 9, QStringLiteral("XYZ"));
        commit();
        ctx().c2name = QStringLiteral("Able Mining");
        ctx().releaseno = QStringLiteral("7.9.9.20");
        ctx().accesslevel = QStringLiteral("Y");
    }
    void tran(const QString& number, const QString& loanno, const QString& shown, const QString& type, double amt)
    {
        const QDate d = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
        insertRow(QStringLiteral("QVLNTRAN"), {{"L5COMP", QStringLiteral("ABC")}, {"L5NUMBER", number}, {"L5LOANNO", loanno},
                                               {"L5DATE", d.toString(QStringLiteral("yyyy/MM/dd"))}, {"L5TYPE", type}, {"L5AMT", amt},
                                               {"L5TRANDATE", shown}, {"L5TAXYEAR", d.year()}, {"L5PERIOD", d.month()}});
    }
};

TEST_F(LoanJournalFile, FileIsWrittenAsBuiltByHand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ABCLoanJnl.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file that is replaced\r\n");
    }
    LoanJournalOptions o;
    o.taxyear = 2024;
    o.code = 501;
    o.runOn = QDateTime(QDate(2024, 3, 26), QTime(9, 5));
    ASSERT_TRUE(writeLoanJournal(o, path)) << dialogs->texts().join('\n').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Balance: 2000 + 500 - 100 + 1250.50 = 3650.50, less this period's deduction of 100.
    const QByteArray expected =
        "Toskane,Version 7.9.9.20,Able Mining,Pay Date,25/03/2024,Run on,26/03/2024 09:05,Loan Transaction Journal\r\n"
        "Pay Point,Desc,Number,Name,Initial Loan,Jan,Feb,March,April,May,June,July,Aug,Sept,Oct,Nov,Dec,Tot Dedns,Balance\r\n"
        "1,Head Office,00001,Tendai Moyo00001,2500.00,100.00,1250.50,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,\"1,350.5\","
        "3550.50\r\n"
        "Company Totals,1,Employees Printed,,2500.00,100.00,1250.50,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,,3550.50\r\n";
    EXPECT_EQ(f.readAll(), expected);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ABCLoanJnl.csv")});
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")), QStringList{QStringLiteral("00001|1|999.00|9.00|999.00|501")});
}

// The file is in code page 1252, as the other spreadsheet outputs: "í" and "ó" are one byte each.
TEST_F(LoanJournalFile, FileIsInCodePage1252)
{
    ctx().c2name = QStringLiteral("Minería Able");
    exec(QStringLiteral("update qvmaster set m1first = ? where m1comp = 'ABC' and m1number = '00001'"), {QStringLiteral("Chipó")});
    commit();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ABCLoanJnl.csv"));
    LoanJournalOptions o;
    o.taxyear = 2024;
    o.code = 501;
    o.runOn = QDateTime(QDate(2024, 3, 26), QTime(9, 5));
    ASSERT_TRUE(writeLoanJournal(o, path)) << dialogs->texts().join('\n').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Toskane,Version 7.9.9.20,Miner\xED" "a Able,Pay Date")) << bytes.left(80).toStdString();
    EXPECT_TRUE(bytes.contains(",Chip\xF3 Moyo")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\xC3")) << bytes.toStdString();
}

} // namespace
