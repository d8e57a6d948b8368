// The loan transaction import: heading lines, the missing last separator, the modes YTD, Journals
// and Current, a second import of the same file, a line over a key the range keeps, Just Delete,
// hostile files refused by line with nothing changed, a failure part way, and the other company
// untouched.
#include "input/loanimport.h"

#include "loantest.h"
#include "platform/dialogs.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const char* const kLoanHead = "Loan Transactions\r\nPay Point,Desc,Number,Surname,Loan,Date,Amount,Type,Refer,Period,Year,Desc,Comment,\r\n";

// Fixture with two companies, ABC and XYZ, holding the same employee 00001 and the same loan 1. An
// import that forgot to select by company would show up in the XYZ rows.
class LoanImport : public loantest::LoanTest {
protected:
    // Holds loans.csv, which file() rewrites. The folder goes with the fixture, and missing.csv is
    // named in it but not created.
    QTemporaryDir dir;
    void SetUp() override
    {
        LoanTest::SetUp();
        addStaff(QStringLiteral("00001"));
        addStaff(QStringLiteral("00002"));
        addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
        // The loan number is stored right-aligned in seven characters, so raw SQL has to quote the
        // padding. Import files and the row listings use the bare "1".
        addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
        addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("501"), 500, 50);
        addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100, QStringLiteral("XYZ"));
        // This year's periods 1 and 2: a repayment and a journal; last year's repayment outside the range.
        addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/01/25"), QStringLiteral("R"), 100, QStringLiteral("ABC"), 1);
        // The journal of 40 lies in 2024 period 2, inside the range 1 to 3 that options() sets, so
        // both the YTD and the Journals mode are expected to remove it.
        addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/10"), QStringLiteral("J"), 40, QStringLiteral("ABC"), 2);
        // Moves the January repayment to tax year 2023, period 12, while its date stays
        // 2024/01/25. The range goes by tax year and period and not by the date, so this row
        // survives the deletes. The statement selects by date alone and relies on no other row
        // having that date yet.
        exec(QStringLiteral("update qvlntran set l5taxyear = 2023, l5period = 12 where l5date = '2024/01/25'"));
        addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 100, QStringLiteral("ABC"), 2);
        addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 100, QStringLiteral("XYZ"), 2);
        // Committed, so that a rollback during a test cannot take the starting rows with it.
        commit();
        ctx().accesslevel = QStringLiteral("Y");
        ctx().p7flag109 = QStringLiteral("N");
    }
    // Writes the headings and the body to the same path each time, so a path returned earlier then
    // leads to the newest body. The local QFile closes when the method returns, which flushes the
    // data before the import opens the file.
    QString file(const QByteArray& body)
    {
        const QString path = dir.filePath(QStringLiteral("loans.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(kLoanHead) + body);
        return path;
    }
    // The replaced range is 2024 periods 1 to 3. The pay date is written dd/mm/yyyy, while the
    // dates inside an import file are yyyy/mm/dd. In the Current mode it supplies the date of the
    // repayments: 25/03/2024 becomes the key date 2024/03/25.
    LoanImportOptions options(const QString& path, LoanImportMode mode = LoanImportMode::Ytd)
    {
        LoanImportOptions o;
        o.mode = mode;
        o.taxyear = 2024;
        o.fromperiod = 1;
        o.toperiod = 3;
        o.paydate = QStringLiteral("25/03/2024");
        o.path = path;
        return o;
    }
    // A snapshot of both companies' loans and transactions, taken before a run and compared
    // afterwards. The pay flag is not part of it, so the tests check that separately.
    QStringList everything() { return loanRows() + tranRows() + loanRows(QStringLiteral("XYZ")) + tranRows(QStringLiteral("XYZ")); }
};

TEST_F(LoanImport, YtdReplacesTheRangeAndASecondImportKeepsOneRowPerKey)
{
    // Employee "1" and loan "1" have to find the stored "00001" and "      1". The first line
    // gives the year as 0 and is still accepted. The second is of type E, which raises the
    // balance: 500 + 25.50 less the deduction of 50 = 475.50.
    const QString path = file("1,Head,1,Moyo,1,2024/03/25,100,R,P3,3,0,Repayment,Pay Update,\r\n"
                              "1,Head,2,Banda,1,2024/03/01,25.5,E,X1,3,2024,Extra,no last separator\r\n"
                              ",,,,,,,,,,,,,\r\n"
                              "Total,,,,,,,,,,,,,\r\n");
    LoanImportResult r;
    ASSERT_TRUE(importloantransactions(options(path), &r)) << dialogs->texts().join('\n').toStdString();
    const QStringList after = tranRows();
    // February's repayment of 100 and journal of 40 are gone with the range. January's repayment
    // stays because it is filed under 2023 period 12.
    EXPECT_EQ(after, (QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|12"), QStringLiteral("00001|1|2024/03/25|R|100.00|3"),
                                  QStringLiteral("00002|1|2024/03/01|E|25.50|3")}));
    commit();
    // The last field is read though no separator follows it.
    EXPECT_EQ(scalar(QStringLiteral("select l5comment from qvlntran where l5comp = 'ABC' and l5number = '00002'")).toString().trimmed(),
              QStringLiteral("no last separator"));
    // The transaction date is held a second time as dd/mm/yyyy text, so 2024/03/01 in the file
    // must give 01/03/2024 here.
    EXPECT_EQ(scalar(QStringLiteral("select l5trandate from qvlntran where l5comp = 'ABC' and l5number = '00002'")).toString().trimmed(),
              QStringLiteral("01/03/2024"));
    // Balances worked out again: 1000 - 100 (last year) - 100, less this period's 100.
    EXPECT_EQ(loanRows(), (QStringList{QStringLiteral("00001|1|1000.00|100.00|700.00|501"), QStringLiteral("00002|1|500.00|50.00|475.50|501")}));
    // The flag stands at "Y" before the import, as the refused runs below show, and a successful
    // import turns it to "N".
    EXPECT_EQ(payFlag(), QStringLiteral("N"));
    EXPECT_EQ(r.skipped.size(), 2);   // the empty line and the total line
    // The rows of the first import lie inside the range, so the second one removes them and writes
    // them again. Without that removal the same keys would be met twice. The result pointer may be
    // left out.
    ASSERT_TRUE(importloantransactions(options(path)));
    EXPECT_EQ(tranRows(), after);
    EXPECT_EQ(tranRows(QStringLiteral("XYZ")), QStringList{QStringLiteral("00001|1|2024/02/25|R|100.00|2")});
}

TEST_F(LoanImport, JournalsKeepRepaymentsAndCurrentReplacesOnlyTheLastPeriods)
{
    // A repayment in the last period, which the Journals run must keep and the Current run must
    // replace.
    addTran(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("R"), 50, QStringLiteral("ABC"), 3);
    commit();
    // In this mode the range loses its journals but keeps its repayments: the 40 of February goes,
    // the 100 of February stays, and the file's journal of 7 is added. The year field is left
    // empty.
    ASSERT_TRUE(importloantransactions(options(file("1,Head,1,Moyo,1,2024/03/02,7,J,,3,,Journal,,\r\n"), LoanImportMode::Journals)));
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|12"), QStringLiteral("00001|1|2024/02/25|R|100.00|2"),
                                       QStringLiteral("00001|1|2024/03/02|J|7.00|3"), QStringLiteral("00002|1|2024/03/25|R|50.00|3")}));
    // A Current line needs nothing after the amount, and its sixth field is not read as a date.
    // The 60 is filed as a repayment of period 3, dated with the pay date, and takes the place of
    // the 50. February's repayment and the March journal of 7 remain.
    ASSERT_TRUE(importloantransactions(options(file("1,Head,2,Banda,1,ignored,60,\r\n"), LoanImportMode::Current)));
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|12"), QStringLiteral("00001|1|2024/02/25|R|100.00|2"),
                                       QStringLiteral("00001|1|2024/03/02|J|7.00|3"), QStringLiteral("00002|1|2024/03/25|R|60.00|3")}));
}

// A key of the range held at amount 0 is not removed with the range: the line writes over it,
// keeping what the line does not give (its interest). Each loan's balance is worked out from its
// own transactions, an employee's two loans apart.
TEST_F(LoanImport, ALineWritesOverAKeyTheRangeKeepsAndEachLoanHasItsOwnBalance)
{
    // A second loan for the same employee: a balance summed by employee alone would mix the
    // repayments of 100 and 30.
    addLoan(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("501"), 300, 30);
    addTran(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("2024/01/20"), QStringLiteral("R"), 30, QStringLiteral("ABC"), 12);
    // Last year's repayment, as the fixture's first one (its rows are this year's).
    exec(QStringLiteral("update qvlntran set l5taxyear = 2023 where l5comp = 'ABC' and l5loanno = '      2'"));
    // Has the key of the file's line below (employee, loan, date and type) but amount 0, so the
    // delete leaves it and the import has to update it instead of inserting a second row.
    addTran(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("R"), 0, QStringLiteral("ABC"), 3);
    // A row's interest is written by no run that leaves its amount at 0: set here to see it kept.
    exec(QStringLiteral("update qvlntran set l5interest = 2.5, l5comment = 'Before' where l5comp = 'ABC' and l5number = '00002'"));
    commit();
    ASSERT_TRUE(importloantransactions(options(file("1,Head,2,Banda,1,2024/03/25,60,R,,3,,Repayment,Paid,\r\n"))))
        << dialogs->texts().join('\n').toStdString();
    // One row for 00002 shows that the line went over the zero row.
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|12"), QStringLiteral("00001|2|2024/01/20|R|30.00|12"),
                                       QStringLiteral("00002|1|2024/03/25|R|60.00|3")}));
    commit();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5interest, l5comment, l5trandate from qvlntran where l5comp = 'ABC' and l5number = '00002'"));
    ASSERT_TRUE(q.next());
    // The file has no interest column, so 2.5 must survive, while the comment "Before" gives way
    // to the line's "Paid".
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 2.5);
    EXPECT_EQ(q.value(1).toString().trimmed(), QStringLiteral("Paid"));
    EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("25/03/2024"));
    // 1000 - 100 = 900 less 100; 300 - 30 = 270 less 30; 500 - 60 = 440 less 50.
    EXPECT_EQ(loanRows(), (QStringList{QStringLiteral("00001|1|1000.00|100.00|800.00|501"), QStringLiteral("00001|2|300.00|30.00|240.00|501"),
                                       QStringLiteral("00002|1|500.00|50.00|390.00|501")}));
    EXPECT_EQ(tranRows(QStringLiteral("XYZ")), QStringList{QStringLiteral("00001|1|2024/02/25|R|100.00|2")});
    // 1000.00 is the balance as the loan was set up. Had the run worked this loan out too, its
    // February repayment and the deduction, 100 each, would have brought it to 800.00.
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")).at(0), QStringLiteral("00001|1|1000.00|100.00|1000.00|501"));
}

TEST_F(LoanImport, JustDeleteEmptiesTheRangeAndWorksOutTheBalances)
{
    // The path is empty because Just Delete reads no file; the mode and the period range still
    // apply.
    LoanImportOptions o = options(QString());
    o.justDelete = true;
    ASSERT_TRUE(importloantransactions(o));
    EXPECT_EQ(tranRows(), QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|12")});
    // January's repayment lies outside the range and still counts: 1000 - 100 less the deduction
    // of 100 = 800.
    EXPECT_EQ(loanRows().at(0), QStringLiteral("00001|1|1000.00|100.00|800.00|501"));
    EXPECT_EQ(tranRows(QStringLiteral("XYZ")).size(), 1);
}

TEST_F(LoanImport, HostileFilesAreRefusedByLineWithNothingChanged)
{
    const struct {
        const char* body;
        const char* refusal;
    } cases[] = {
        {"1,Head,1,Moyo,1,2024/03/25,1O0,R,,3,,R,,\r\n", "Line 3, employee 00001: the amount \"1O0\" is not a number"},
        {"1,Head,1,Moyo,1,2024/03/25,100,R,,3,,R,,\r\n1,Head,1,Moyo,1,2024/03/26,,J,,3,,J,,\r\n", "Line 4, employee 00001: the amount \"\" is not a number"},
        {"1,Head,1,Moyo,1,2024/03/25,100,X,,3,,R,,\r\n", "Line 3, employee 00001: the type \"X\" is not J, E, R or I"},
        {"1,Head,1,Moyo,1,25/03/2024,100,R,,3,,R,,\r\n", "Line 3, employee 00001: the date \"25/03/2024\" is not a date (yyyy/mm/dd)"},
        {"1,Head,1,Moyo,9,2024/03/25,100,R,,3,,R,,\r\n", "Line 3, employee 00001: has no loan 9"},
        {"1,Head,1,Moyo,1,2024/01/25,100,R,,3,,R,,\r\n",
         "Line 3, employee 00001: loan 1 already has this R transaction of 2024/01/25 in tax year 2023 period 12, outside the periods "
         "being replaced"},
        {"1,Head,1,Moyo,1,2024/03/25,100,R,,3,,R,,\r\n1,Head,2,Banda,1,2024/03/25,50,R,,3,,R,,\r\n1,Head,1,Moyo,1,2024/03/25,90,R,,3,,R,,\r\n",
         "Line 5, employee 00001: line 3 is for the same employee and loan number 1, date 2024/03/25 and type R; a file gives each one line"},
    };
    const QStringList before = everything();
    // The cases share one database with no reset between them, so a row wrongly written by one
    // case also fails the comparisons after it.
    for (const auto& k : cases) {
        // Without this, last() could still hold the refusal of the case before.
        dialogs->clear();
        LoanImportResult r;
        EXPECT_FALSE(importloantransactions(options(file(k.body)), &r)) << k.body;
        // The list must hold this one message and no more, so a good line in the same file may not
        // be reported.
        EXPECT_EQ(r.refused, QStringList{QString::fromLatin1(k.refusal)}) << k.body;
        EXPECT_TRUE(dialogs->last().contains(QString::fromLatin1(k.refusal))) << dialogs->last().toStdString();
        EXPECT_EQ(everything(), before) << k.body;
        EXPECT_EQ(payFlag(), QStringLiteral("Y"));
    }
    // "Current" without the last period's pay date: the repayments would have no key date.
    LoanImportOptions current = options(file("1,Head,1,Moyo,1,ignored,60,\r\n"), LoanImportMode::Current);
    // Current dates its repayments from this field, so the run has to stop before the old
    // repayments are deleted.
    current.paydate.clear();
    EXPECT_FALSE(importloantransactions(current));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Period 3 has no pay date: the repayments cannot be dated."));
    EXPECT_EQ(everything(), before);
    // A file that is not there: nothing deleted.
    EXPECT_FALSE(importloantransactions(options(dir.filePath(QStringLiteral("missing.csv")))));
    // Only the end is compared, because the temporary folder has a different name on each run.
    EXPECT_TRUE(dialogs->last().endsWith(QStringLiteral("missing.csv does not exist.")));
    EXPECT_EQ(everything(), before);
}

TEST_F(LoanImport, UnknownEmployeesAreAskedAboutBeforeAnythingIsWritten)
{
    // The answer is set before the import starts, since the question comes up inside the call.
    dialogs->answer(Answer::No);
    LoanImportResult r;
    ASSERT_TRUE(importloantransactions(options(file("1,Head,7,Sibanda,1,2024/03/25,100,R,,3,,R,,\r\n"
                                                    "1,Head,1,Moyo,1,2024/03/25,90,R,,3,,R,,\r\n")),
                                       &r));
    EXPECT_EQ(dialogs->texts().first(),
              QStringLiteral("Employee     7 named Sibanda ppt 1 not on file - Would you like to Create a Basic Employee Record? "));
    // Answering No skips the line instead of refusing the file, so the import returns true and the
    // line for employee 1 is still written.
    EXPECT_EQ(r.skipped, QStringList{QStringLiteral("Line 3, employee 7: not on file")});
    EXPECT_EQ(r.written, 1);
}

TEST_F(LoanImport, AFailurePartWayKeepsNothing)
{
    // The exception is committed first because the trigger below names it.
    exec(QStringLiteral("create exception loan_refused 'refused'"));
    commit();
    // Fires for inserts of employee 00002 alone, so the file's line for 00001 meets no obstacle of
    // its own.
    exec(QStringLiteral("create trigger loan_refuse for qvlntran before insert as begin if (new.l5number = '00002') then exception "
                        "loan_refused; end"));
    commit();
    const QStringList before = everything();
    EXPECT_FALSE(importloantransactions(options(file("1,Head,1,Moyo,1,2024/03/25,100,R,,3,,R,,\r\n"
                                                     "1,Head,2,Banda,1,2024/03/25,50,R,,3,,R,,\r\n"))));
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("The import failed and nothing has been changed")));
    // The snapshot includes February's repayment and journal, which lie in the replaced range, so
    // a delete that was not undone shows here as well as a stray insert.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(payFlag(), QStringLiteral("Y"));
}

// The adjustment spreads the period's loan deduction again over the loans when the loans'
// repayments of the period before add up to it to the cent (10.10 + 20.20 against 30.30, which
// doubles do not give), and leaves an employee whose sums differ by a cent alone.
TEST_F(LoanImport, AdjustmentSpreadsTheDeductionWhenThePreviousRepaymentsAddUpToTheCent)
{
    // Gives both companies pay dates for periods 2 and 3: 25/02/2024 and 25/03/2024. The fixed 0
    // before the period suits one-digit periods; 10 would give "010".
    for (const char* comp : {"ABC", "XYZ"})
        for (int p : {2, 3})
            insertRow(QStringLiteral("QVCODATES"), {{"C3COMP", QString::fromLatin1(comp)}, {"C3YEAR", 2024}, {"C3PERIOD", p},
                                                    {"C3PAYDAY", QStringLiteral("25/0%1/2024").arg(p)}, {"C3SEM", QStringLiteral("1")}});
    const struct {
        const char* number;
        // Compared in cents with the repayments of period 2: 1010 + 2020 = 3030 matches 30.30, but
        // not 30.31.
        double deduction;
        const char* after;   // the employee's repayments of period 3, loan|amount
    } cases[] = {
        {"00003", 30.30, "1|10.10,2|20.20"},   // equal: loan 1's 15.00 replaced, loan 2 written
        {"00004", 30.31, "1|15.00"},           // a cent apart: left alone
    };
    for (const auto& k : cases) {
        const QString n = QString::fromLatin1(k.number);
        // XYZ gets the same employees, loans and amounts, so an adjustment that ignored the
        // company would change its rows too.
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            addStaff(n, comp);
            addLoan(n, QStringLiteral("      1"), QStringLiteral("501"), 1000, 100, comp);
            addLoan(n, QStringLiteral("      2"), QStringLiteral("502"), 500, 50, comp);
            addTran(n, QStringLiteral("      1"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 10.10, comp, 2);
            addTran(n, QStringLiteral("      2"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 20.20, comp, 2);
            // Differs from the 10.10 of the period before, so a replaced amount can be told from
            // one left alone. Loan 2 has no repayment in period 3 and must gain one.
            addTran(n, QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("R"), 15, comp, 3);
            insertRow(QStringLiteral("QVYTDDEDN"), {{"Y2COMP", comp}, {"Y2NUMBER", n}, {"Y2YEAR", 2024}, {"Y2PERIOD", 3}, {"Y2SEQ", 18},
                                                    {"Y2DEDN", 98}, {"Y2AMT", k.deduction}});
        }
    }
    commit();
    const QStringList other = loanRows(QStringLiteral("XYZ")) + tranRows(QStringLiteral("XYZ"));
    LoanAdjustResult r;
    ASSERT_TRUE(adjustdeductions(3, &r)) << dialogs->texts().join('\n').toStdString();
    // The counts are of employees, not loans: 00003 counts once although two repayments are
    // written. Employees 00001 and 00002 were given no deduction here and appear in neither count.
    EXPECT_EQ(r.adjusted, 1);
    EXPECT_EQ(r.left, 1);
    for (const auto& k : cases) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5loanno, l5amt, l5trandate, l5tdesc, l5comment from qvlntran where "
                                                        "l5comp = 'ABC' and l5number = ? and l5period = 3 and l5type = 'R' order by "
                                                        "l5loanno"),
                                         {QString::fromLatin1(k.number)});
        QStringList got;
        while (q.next()) {
            got << QStringLiteral("%1|%2").arg(q.value(0).toString().trimmed()).arg(q.value(1).toDouble(), 0, 'f', 2);
            // Checked for the adjusted employee only, as the row of 00004 comes from the setup and
            // not from the adjustment. The replaced row and the new one must both carry the pay
            // date and the two texts.
            if (QString::fromLatin1(k.number) == QLatin1String("00003")) {
                EXPECT_EQ(q.value(2).toString().trimmed() + q.value(3).toString().trimmed() + q.value(4).toString().trimmed(),
                          QStringLiteral("25/03/2024RepaymentPay Update"));
            }
        }
        EXPECT_EQ(got.join(QLatin1Char(',')), QString::fromLatin1(k.after)) << k.number;
    }
    // The previous repayments kept on the loans; the pay marked not generated; the other company untouched.
    QSqlQuery old = dm().ibquorin.exec(QStringLiteral("select l6oldamt from qvloan where l6comp = 'ABC' and l6number = '00003' order by l6loanno"));
    QStringList olds;
    while (old.next()) olds << QString::number(old.value(0).toDouble(), 'f', 2);
    EXPECT_EQ(olds, (QStringList{QStringLiteral("10.10"), QStringLiteral("20.20")}));
    EXPECT_EQ(payFlag(), QStringLiteral("N"));
    // The flag is kept by company, so adjusting ABC must not mark XYZ.
    EXPECT_EQ(payFlag(QStringLiteral("XYZ")), QStringLiteral("Y"));
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")) + tranRows(QStringLiteral("XYZ")), other);
}

TEST_F(LoanImport, AdjustmentRefusesAPeriodWithoutAPayDate)
{
    const QStringList before = everything();
    // No pay dates are inserted in this test, unlike the one above, so the run stops before it
    // changes the loans or the pay flag.
    EXPECT_FALSE(adjustdeductions(3));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Period 3 of 2024 has no pay date: the loan deductions cannot be corrected."));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(payFlag(), QStringLiteral("Y"));
}

} // namespace
