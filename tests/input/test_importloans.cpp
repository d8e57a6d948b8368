// The loan imports of the standard import ("G" new loans, "L" repayments, "N" loan transactions,
// "H" CABS loans) beside a second company with the same employee and loan numbers.
#include "importbooktest.h"

using namespace importtest;
using qv::import::ImportOptions;

namespace {

// Runs the loan entries of the standard import against loans and transactions put in by hand with
// loan and loanTran, then reads QVLOAN and QVLNTRAN back as text rows. Where a run commits,
// company XYZ holds a loan with a number also used in ABC, and its books are compared before and
// after, so a statement that forgot the company would show. Refusals are checked by their message
// and by ABC's books staying as they were.
class ImportLoansTest : public ImportBookTest {};

const QByteArray kTwoHeads = "Ppt,No,Name\nx,y,z\n";

TEST_F(ImportLoansTest, NewLoans)
{
    // Employee 1 already has loan 100, so the file's new loan 100 is stored beside it as 100A.
    loan("    1", "    100", 900, 90);
    loan("    1", "    100", 900, 90, "501", "XYZ");
    commit();
    const auto other = books("XYZ");
    const auto r = run("Loan Deductions", kTwoHeads
                                              + "1,1,Moyo,100,1/3/2024,502,REF12345,1000,100,1000,3,For a car,2024,M,x\n"   // taken: 100A
                                                "1,2,Dube,200,,503,R,500.12345,50,400,2,,2024,F,x\n"
                                                "9,3,Sibanda,300,1/3/2024,501,R,10,1,10,3,,2024,M,x\n"    // pay point 9 not on file
                                                "1,123,Ncube,,1/3/2024,501,R,10,1,10,3,,2024,M,x\n",      // no loan number
                         opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // The loan on file keeps its figures. References are cut to seven characters (REF12345 to
    // REF1234), amounts kept to four decimals (500.12345 as 500.1234), an empty date stays empty,
    // and period and year come from the line.
    EXPECT_EQ(list("select L6NUMBER, L6LOANNO, L6DATE, L6ACNT, L6REFER, L6AMT, L6REPAY, L6BAL, L6PERIOD, L6TAXYEAR, L6COMMENT, L6TYPE "
                   "from QVLOAN where L6COMP = 'ABC' order by L6NUMBER, L6LOANNO"),
              QStringList({"    1|    100||501||900|90|900|1|2024||", "    1|   100A|01/03/2024|502|REF1234|1000|100|1000|3|2024|For a car|M",
                           "    2|    200||503|R|500.1234|50|400|2|2024||F"}));
    EXPECT_EQ(r.skipped, QStringList({"Line 5, employee 3: pay point 9 not on file", "Line 6, employee 123: no loan number"}));
    EXPECT_EQ(books("XYZ"), other);

    // The number and its "A" form both taken: the whole file is refused.
    const auto before = books();
    const auto again = run("Loan Deductions", kTwoHeads + "1,2,Dube,300,,503,R,5,5,5,2,,2024,F,x\n1,1,Moyo,100,,502,R,5,5,5,3,,2024,M,x\n", opts());
    EXPECT_FALSE(again.committed);
    EXPECT_EQ(again.refused, QStringList({"Line 4, employee 1: Invalid Loan Number 100"}));
    EXPECT_EQ(books(), before);
}

TEST_F(ImportLoansTest, LoanLinesThatCannotBeWrittenRefuseTheFile)
{
    // Seven characters fill the loan number, so adding the A would make eight and no form is left
    // to fall back on.
    loan("    1", "1234567", 100, 10);
    // Loan 100 exists so that the repayment and transaction cases that name it fail on their
    // formula, type or date, not on a missing loan.
    loan("    1", "    100", 100, 10);
    commit();
    const BadLine cases[] = {
        {"A form longer than 7", "Loan Deductions", "1,1,Moyo,1234567,,501,R,5,5,5,3,,2024,M,x\n", "Invalid Loan Number 1234567"},
        {"loan number longer than 7", "Loan Deductions", "1,1,Moyo,12345678,,501,R,5,5,5,3,,2024,M,x\n", "longer than 7"},
        {"no real date", "Loan Deductions", "1,1,Moyo,200,31/02/2024,501,R,5,5,5,3,,2024,M,x\n", "is not a date"},
        {"account not whole", "Loan Deductions", "1,1,Moyo,200,,50x,R,5,5,5,3,,2024,M,x\n", "is not a whole number"},
        {"amount with a currency sign", "Loan Deductions", "1,1,Moyo,200,,501,R,$5,5,5,3,,2024,M,x\n", "is not a plain number"},
        {"repayment of a loan not on file", "Loans", "1,1,25,Moyo,T,999,x,x\n", "Loan Number 999 does not exist"},
        {"repayment a formula", "Loans", "1,1,=A2,Moyo,T,100,x,x\n", "is not a plain number"},
        {"transaction of a loan not on file", "Loan Transactions", "1,x,1,Moyo,999,05/03/2024,5,J,3,2024,J,R,C,x\n",
         "Loan Number 999 does not exist"},
        {"transaction type unknown", "Loan Transactions", "1,x,1,Moyo,100,05/03/2024,5,Q,3,2024,J,R,C,x\n", "is not one of"},
        {"transaction date", "Loan Transactions", "1,x,1,Moyo,100,5/3,5,J,3,2024,J,R,C,x\n", "is not a date"},
        {"CABS amount", "CABS Loans", "1,1e3,x,100,John,Moyo,x\n", "is not a plain number"},
    };
    for (const BadLine& c : cases) {
        const QByteArray good = c.entry == "CABS Loans" ? "2,10,x,1,Jo,Dube,x\n" : "";
        ASSERT_NO_FATAL_FAILURE(
            expectRefusedWhole(c, (c.entry == "CABS Loans" ? QByteArray("No,Amount\n") : kTwoHeads) + good + c.line, opts()));
    }
}

TEST_F(ImportLoansTest, RepaymentsAreTheFilesAndEveryOtherLoanRepaysNothing)
{
    loan("    1", "    100", 900, 50);
    loan("    1", "    101", 900, 30);
    loan("    2", "    200", 900, 20);
    loan("   77", "    700", 900, 10);   // not on this year's list: untouched
    loan("    1", "    100", 900, 50, "501", "XYZ");
    commit();
    const auto other = books("XYZ");
    // Employee 3's line has no loan number and a repayment of 0: it neither refuses the file nor
    // creates a loan.
    const auto r = run("Loans", kTwoHeads + "1,1,75.5,Moyo,T,100,1/1/24,x\n1,3,0,Ncube,T,,1/1/24,x\n", opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // Loan 101 of a listed employee and loan 200 of an unlisted one both drop to 0, since no line
    // names them.
    EXPECT_EQ(list("select L6NUMBER, L6LOANNO, L6REPAY from QVLOAN where L6COMP = 'ABC' order by L6NUMBER, L6LOANNO"),
              QStringList({"    1|    100|75.5", "    1|    101|0", "    2|    200|0", "   77|    700|10"}));
    EXPECT_EQ(books("XYZ"), other);
}

TEST_F(ImportLoansTest, TransactionsAfterEachClearing)
{
    loan("    1", "    100", 900, 50);
    loan("    1", "    100", 900, 50, "501", "XYZ");
    loanTran("    1", "    100", "2023/06/30", "R", 50, 2023);
    loanTran("    1", "    100", "2024/01/31", "R", 50, 2024);
    loanTran("    1", "    100", "2024/01/31", "R", 50, 2024, "XYZ");
    commit();
    const auto other = books("XYZ");
    const QByteArray file = kTwoHeads + "1,x,1,Moyo,100,05/03/2025,250,J,3,2024,Journal,REF,Comment,x\n";
    struct Case {
        QString trans;
        QStringList rows;
    };
    // The 2025 date is stored as given, sortable in L5DATE and day first in L5TRANDATE, while
    // period 3 of 2024 comes from the line's own columns. The late date also puts this row last in
    // the ordering.
    const QString newRow = "    1|    100|2025/03/05|J|05/03/2025|250|3|2024|Journal|REF|Comment|1";
    // All clears both old rows, YTD the one of tax year 2024, None neither; the new row is added
    // in each case.
    const Case cases[] = {
        {"All", {newRow}},
        {"YTD", {"    1|    100|2023/06/30|R||50|1|2023||||", newRow}},
        {"None", {"    1|    100|2023/06/30|R||50|1|2023||||", "    1|    100|2024/01/31|R||50|1|2024||||", newRow}},
    };
    for (const Case& c : cases) {
        // Each pass starts from the same two old rows. Only ABC is emptied, so the books of XYZ
        // taken before the loop remain a valid comparison.
        exec("delete from QVLNTRAN where L5COMP = 'ABC'");
        loanTran("    1", "    100", "2023/06/30", "R", 50, 2023);
        loanTran("    1", "    100", "2024/01/31", "R", 50, 2024);
        commit();
        ImportOptions o = opts();
        o.trans = c.trans;
        ASSERT_TRUE(run("Loan Transactions", file, o).committed) << c.trans.toStdString();
        EXPECT_EQ(list("select L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5TRANDATE, L5AMT, L5PERIOD, L5TAXYEAR, L5TDESC, L5REFER, L5COMMENT, L5SEM "
                       "from QVLNTRAN where L5COMP = 'ABC' order by L5DATE"),
                  c.rows)
            << c.trans.toStdString();
        EXPECT_EQ(books("XYZ"), other) << c.trans.toStdString();
    }
}

// A CABS import touches the loans "CABS A" only: a loan of account 501 under another number (as
// Loan Capture gives every new loan) keeps its balance and gets no journal. The CABS loan of a
// current employee the file leaves out is written off by journal; a line's employee without one
// gets a new loan of the line's amount.
TEST_F(ImportLoansTest, CabsJournalsTouchOnlyCabsLoans)
{
    // The write-off is for current employees, so all are made current and the result does not hang
    // on how the fixture marks them.
    exec("update QVMASTER set M1CURRENT = 'Y'");
    loan("    1", "   5010", 500, 100);
    loanTran("    1", "   5010", "2024/01/31", "R", 200, 2024);   // balance 300
    loan("    2", "   5020", 80, 10);                              // balance 80
    loan("    2", "  CABSA", 100, 10);
    loanTran("    2", "  CABSA", "2024/01/31", "R", 20, 2024);     // CABS balance 80
    loan("    3", "  CABSA", 50, 10);
    loanTran("    3", "  CABSA", "2024/01/31", "R", 50, 2024);     // paid up: no journal
    loan("    2", "    600", 100, 10, "600");
    loan("    1", "   5010", 500, 100, "501", "XYZ");
    commit();
    const auto other = books("XYZ");
    const QStringList untouched = list("select L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6BAL, L6ACNT from QVLOAN where L6COMP = 'ABC' "
                                       "and L6LOANNO <> '  CABSA' order by L6NUMBER, L6LOANNO");
    const auto r = run("CABS Loans", "No,Amount\n1,1000,x,100,John,Moyo,x\n", opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // Employee 2 has repaid 20 of 100, so his journal is -80, dated on the pay date. Employee 3
    // has repaid all 50 and gets none, and neither do the loans under other numbers.
    EXPECT_EQ(list("select L5NUMBER, L5LOANNO, L5DATE, L5TRANDATE, L5AMT, L5COMMENT, L5PERIOD, L5TAXYEAR, L5ACTYEAR, L5REFER, L5TDESC "
                   "from QVLNTRAN where L5COMP = 'ABC' and L5TYPE = 'J' order by L5NUMBER"),
              QStringList({"    2|  CABSA|2024/03/31|31/03/2024|-80|Clear CABS Loan|3|2024|2024|CABS|Journal"}));
    EXPECT_EQ(list("select L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6BAL, L6ACNT from QVLOAN where L6COMP = 'ABC' and L6LOANNO <> '  CABSA' "
                   "order by L6NUMBER, L6LOANNO"),
              untouched);
    // A new CABS loan takes the day of the run for its date and start, not the pay date, so the
    // expected text cannot be a constant.
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(list("select L6NUMBER, L6DATE, L6START, L6AMT, L6REPAY, L6BAL, L6ACNT, L6TYPE, L6REFER, L6COMMENT from QVLOAN "
                   "where L6COMP = 'ABC' and L6LOANNO = '  CABSA' and L6NUMBER = '    1'"),
              QStringList({"    1|" + today + "|" + today + "|1000|100|1000|501|M|CABS|CABS Loan Amount"}));
    // L6AMT keeps the amount lent; repayments and the write-off show in L6BAL: 100 - 20 - 80 and
    // 50 - 50 both give 0.
    EXPECT_EQ(list("select L6NUMBER, L6AMT, L6BAL from QVLOAN where L6COMP = 'ABC' and L6LOANNO = '  CABSA' and L6NUMBER <> '    1' "
                   "order by L6NUMBER"),
              QStringList({"    2|100|0", "    3|50|0"}));
    EXPECT_EQ(books("XYZ"), other);
}

// Two lines for one employee would leave only the last: the file is refused with both.
TEST_F(ImportLoansTest, CabsEmployeeTwiceIsRefused)
{
    exec("update QVMASTER set M1CURRENT = 'Y'");
    commit();
    const auto before = books();
    const auto r = run("CABS Loans", "No,Amount\n1,1000,x,100,John,Moyo,x\n2,10,x,1,Jo,Dube,x\n1,500,x,50,John,Moyo,x\n", opts());
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({"Line 4, employee 1: line 2 is for the same employee; a file gives each one line"}));
    EXPECT_EQ(books(), before);
}

} // namespace
