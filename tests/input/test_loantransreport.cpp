// The loan transaction report and the loan re-input file on company ABC beside company XYZ with the
// same employee and loan numbers: the marking (an employee whose last loan has no transaction in the
// range is still printed), the printed lines and totals against the stored rows, the options' loan
// rules as a table, the re-input file byte for byte and read back by the loan-transaction import,
// and that no loan or transaction is ever written.
#include "reports/masterfile/loantransreport.h"

#include "input/loanimport.h"
#include "loantest.h"
#include "payroll/calc/loans.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Loan numbers are kept right-aligned in seven characters. A bare "1" would not equal the stored
// key, and the re-input file prints the spaces too.
const QString kLoan1 = QStringLiteral("      1");
const QString kLoan2 = QStringLiteral("      2");

// Seeds both companies and gives the tests two views of a run: the tables it leaves, through
// stored and markedNumbers, and its output, through text and csv. A run first marks employees in
// qvpmaster; the layout is then built from those marks, so a test calls runLoanTransactions before
// text or csv, and with the same options.
class LoanTransReport : public loantest::LoanTest {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        LoanTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')"), {QString::fromLatin1(comp)});
        for (const char* n : {"00001", "00002", "00003"}) {
            addStaff(QString::fromLatin1(n));
            addStaff(QString::fromLatin1(n), QStringLiteral("XYZ"));
        }
        // 00001: loan 1 (code 501) repaid in periods 1 and 2, interest and a journal in period 3; loan 2
        // (code 502) whose only transaction is of last year: the employee is marked by loan 1.
        addLoan(QStringLiteral("00001"), kLoan1, QStringLiteral("501"), 1000, 100);
        addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/01/25"), QStringLiteral("R"), 100, QStringLiteral("ABC"), 1);
        addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/02/25"), QStringLiteral("R"), 100, QStringLiteral("ABC"), 2);
        addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/03/25"), QStringLiteral("I"), 8.5, QStringLiteral("ABC"), 3);
        addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/03/10"), QStringLiteral("J"), 20, QStringLiteral("ABC"), 3);
        addLoan(QStringLiteral("00001"), kLoan2, QStringLiteral("502"), 300, 30);
        addTran(QStringLiteral("00001"), kLoan2, QStringLiteral("2023/12/25"), QStringLiteral("R"), 30, QStringLiteral("ABC"), 12);
        // Selects by date alone, across both companies, so 2023/12/25 must stay the date of this
        // one row.
        exec(QStringLiteral("update qvlntran set l5taxyear = 2023 where l5date = '2023/12/25'"));
        // 00002: loan 1 paid up in 2023 (never listed), loan 2 of amount 0 with an extra loan in period 2.
        addLoan(QStringLiteral("00002"), kLoan1, QStringLiteral("501"), 200, 0);
        addTran(QStringLiteral("00002"), kLoan1, QStringLiteral("2023/11/25"), QStringLiteral("R"), 200, QStringLiteral("ABC"), 11);
        exec(QStringLiteral("update qvlntran set l5taxyear = 2023 where l5date = '2023/11/25'"));
        addLoan(QStringLiteral("00002"), kLoan2, QStringLiteral("503"), 0, 10);
        addTran(QStringLiteral("00002"), kLoan2, QStringLiteral("2024/02/01"), QStringLiteral("E"), 50, QStringLiteral("ABC"), 2);
        // 00003: a loan without transactions: not printed.
        addLoan(QStringLiteral("00003"), kLoan1, QStringLiteral("501"), 400, 40);
        // The other company: the same numbers, other amounts.
        addLoan(QStringLiteral("00001"), kLoan1, QStringLiteral("501"), 7777, 77, QStringLiteral("XYZ"));
        addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/02/25"), QStringLiteral("R"), 777, QStringLiteral("XYZ"), 2);
        // Fills the text columns of the rows present so far, so it must follow the addTran calls
        // above; rows a test adds later do not get them. l5trandate is l5date turned round,
        // 2024/01/25 becoming 25/01/2024.
        exec(QStringLiteral("update qvlntran set l5tdesc = case l5type when 'R' then 'Repayment' when 'I' then 'Interest' "
                            "when 'J' then 'Journal' else 'Extra' end, l5comment = 'Note ' || l5type, l5refer = 'REF' || l5period, "
                            "l5trandate = substring(l5date from 9 for 2) || '/' || substring(l5date from 6 for 2) || '/' || substring(l5date from 1 for 4)"));
        exec(QStringLiteral("update qvmaster set m1ppt = '001'"));
        commit();
        ctx().viewyear = 2024;
    }
    LoanTransOptions options() const
    {
        LoanTransOptions o;
        o.year = 2024;
        o.fromperiod = 1;
        o.toperiod = 3;
        return o;
    }
    // Snapshot of the loans and transactions of both companies, with no company filter, so a write
    // to either one shows. The commit comes first, so that anything a run left pending is made
    // final and read. The fixed order lets two snapshots be compared as plain lists.
    QStringList stored()
    {
        commit();
        QStringList out;
        for (const char* sql : {"select l6comp, l6number, l6loanno, l6amt, l6bal, l6repay, l6pdup, l6endyear, l6acnt, l6pdsofar from qvloan "
                                "order by 1, 2, 3",
                                "select l5comp, l5number, l5loanno, l5date, l5type, l5amt, l5period from qvlntran order by 1, 2, 3, 4, 5"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    QString text(const LoanTransOptions& o, const QString& mode = QStringLiteral("P"))
    {
        rep::LayoutPtr lay = loanTransLayout(o, mode);
        const rep::Document doc = rep::render(*lay, mode != QLatin1String("E"));
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all.join(QLatin1Char('\n'));
    }
    QByteArray csv(const LoanTransOptions& o)
    {
        rep::LayoutPtr lay = loanTransLayout(o, QStringLiteral("E"));
        return rep::csvBytes(rep::render(*lay, false));
    }
    // Reads the marks a run leaves in the work table: p5fmedaid = 'Y' means the employee is to be
    // printed. The list covers ABC alone, in number order.
    QStringList markedNumbers()
    {
        commit();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }
};

// The three employees read are ABC's; XYZ has three of its own, which would have made six. 00003
// has a loan but no transaction and stays unmarked.
TEST_F(LoanTransReport, MarksAnEmployeeByAnyLoanWithATransactionInTheRangeAndWritesNoLoan)
{
    const QStringList before = stored();
    LoanTransResult r;
    ASSERT_TRUE(runLoanTransactions(options(), r)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.read, 3);
    EXPECT_EQ(r.marked, 2);
    // 00001's last loan has no transaction of 2024: he is printed all the same.
    EXPECT_EQ(markedNumbers(), (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
    EXPECT_EQ(stored(), before);
}

TEST_F(LoanTransReport, PrintedLinesAreTheStoredRowsAndTotalsTheirSums)
{
    LoanTransResult r;
    ASSERT_TRUE(runLoanTransactions(options(), r));
    const QStringList before = stored();
    LoanTransResult n;
    LoanTransOptions o = options();
    o.employeeTotals = true;
    rep::LayoutPtr lay = loanTransLayout(o, QStringLiteral("P"), &n);
    const QString t = text(o);
    // 00001's two loans and 00002's loan of amount 0; the 2023 paid-up loan never.
    EXPECT_EQ(n.loans, 3) << t.toStdString();
    // Loan 1 of 00001 gives four lines, two repayments, the interest and the journal; loan 2 of
    // 00002 gives the extra loan. Loan 2 of 00001 is listed but has no line, its transaction being
    // of 2023.
    EXPECT_EQ(n.lines, 5) << t.toStdString();
    // Balance of loan 1: 1000 - 100 - 100 + 8.5 + 20 - 100 (the standing repayment) = 728.50.
    EXPECT_TRUE(t.contains(QStringLiteral("728.5"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Loan 501"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Head Office")));
    EXPECT_TRUE(t.contains(QStringLiteral("Loan Totals")));
    EXPECT_TRUE(t.contains(QStringLiteral("Employee")));
    // Company totals: original 1000 + 300 + 0; repayments 200; interest 8.5; journals 20 + 50.
    EXPECT_TRUE(t.contains(QStringLiteral("1,300.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("200.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("70.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Company Totals")));
    EXPECT_TRUE(t.contains(QStringLiteral("Loans Printed")));
    EXPECT_TRUE(t.contains(QStringLiteral(" End of Report ")));
    // The last year's repayment, the paid-up loan and the other company print nowhere.
    EXPECT_FALSE(t.contains(QStringLiteral("7,777"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("777.00")));
    EXPECT_FALSE(t.contains(QStringLiteral("25/12/2023")));
    EXPECT_FALSE(t.contains(QStringLiteral("25/11/2023")));
    EXPECT_FALSE(t.contains(QStringLiteral("Moyo00003")));
    EXPECT_EQ(stored(), before);
}

// Each case compares two separate outcomes: which employees the run marks, and how many loans the
// layout then lists for them. The options act differently on the two, so both are needed.
TEST_F(LoanTransReport, TheOptionsChooseTheLoans)
{
    struct Case {
        const char* name;
        bool paidUp, transactions, specific;
        int code;
        QStringList marked;
        int loans;
    };
    // A loan of 00003 paid up this year, so that the paid-up choice shows.
    addTran(QStringLiteral("00003"), kLoan1, QStringLiteral("2024/02/25"), QStringLiteral("R"), 400, QStringLiteral("ABC"), 2);
    commit();
    const QString one = QStringLiteral("00001"), two = QStringLiteral("00002"), three = QStringLiteral("00003");
    // Worked counts: with everything on, 00001 has two loans, 00002 has loan 2 and 00003 has one,
    // which makes 4; outstanding only drops the paid-up loan of 00003, but he stays marked. Code
    // 501 gives 2 with transactions, loan 1 of 00001 and of 00003; without them loan 2 of 00001 is
    // listed as well, though its code is 502, which gives 3.
    const Case cases[] = {
        {"everything", true, true, false, 0, {one, two, three}, 4},
        {"outstanding only", false, true, false, 0, {one, two, three}, 3},
        // Amount-0 loans are left out without transactions; the layout still lists every loan of a marked employee.
        {"no transactions", true, false, false, 0, {one, three}, 3},
        {"code 503 with transactions", true, true, true, 503, {two}, 1},
        // The marking uses the code; the layout lists the marked employee's loans.
        {"code 503 without transactions", true, false, true, 503, {}, 0},
        {"code 502: no transaction in the range", true, true, true, 502, {}, 0},
        {"code 501", true, true, true, 501, {one, three}, 2},
        {"code 501 without transactions", true, false, true, 501, {one, three}, 3},
    };
    // The cases share one database, so a run must also clear the marks of the one before: code 503
    // has to leave 00002 alone, although 00001 and 00003 were marked by the preceding case.
    for (const Case& k : cases) {
        LoanTransOptions o = options();
        o.paidUp = k.paidUp;
        o.transactions = k.transactions;
        o.specific = k.specific;
        o.code = k.code;
        LoanTransResult r;
        ASSERT_TRUE(runLoanTransactions(o, r)) << k.name;
        EXPECT_EQ(markedNumbers(), k.marked) << k.name;
        LoanTransResult n;
        loanTransLayout(o, QStringLiteral("P"), &n);
        EXPECT_EQ(n.loans, k.loans) << k.name;
    }
}

TEST_F(LoanTransReport, TheReinputFileIsReadBackByTheImport)
{
    LoanTransOptions o = options();
    o.reportno = 2;
    LoanTransResult r;
    ASSERT_TRUE(runLoanTransactions(o, r));
    const QByteArray bytes = csv(o);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GE(lines.size(), 2);
    // What follows "Run on" depends on the run, so this line is checked by its start alone.
    EXPECT_TRUE(lines[0].startsWith("\"Quorin\",\"Version\",\"Company\",\"Pay Date\",\"Loan Transaction for Re-Input\",\"Run on\",\""))
        << lines[0].toStdString();
    // The extra 1 steps over the line feed that split took out, so body starts at the column
    // names.
    const QByteArray body = bytes.mid(lines[0].size() + 1);
    // Rows come by employee, loan and date, so the journal of 10 March stands before the interest
    // of 25 March although it was added later. Dates keep the stored year-first form and amounts
    // carry two decimals, which the import has to read.
    const QByteArray expected =
        "\"Ppt\",\"Descr\",\"Man No\",\"Name\",\"Loan No\",\"Date\",\"Amount\",\"Type\",\"Reference\",\"Period\",\"Year\",\"Description\",\"Comment\",\"Loan Code\"\r\n"
        "\"001\",\"Head Office\",\"00001\",\"Moyo00001\",\"      1\",\"2024/01/25\",\"100.00\",\"R\",\"REF1\",\"1\",\"2024\",\"Repayment\",\"Note R\",\"501\"\r\n"
        "\"001\",\"Head Office\",\"00001\",\"Moyo00001\",\"      1\",\"2024/02/25\",\"100.00\",\"R\",\"REF2\",\"2\",\"2024\",\"Repayment\",\"Note R\",\"501\"\r\n"
        "\"001\",\"Head Office\",\"00001\",\"Moyo00001\",\"      1\",\"2024/03/10\",\"20.00\",\"J\",\"REF3\",\"3\",\"2024\",\"Journal\",\"Note J\",\"501\"\r\n"
        "\"001\",\"Head Office\",\"00001\",\"Moyo00001\",\"      1\",\"2024/03/25\",\"8.50\",\"I\",\"REF3\",\"3\",\"2024\",\"Interest\",\"Note I\",\"501\"\r\n"
        "\"001\",\"Head Office\",\"00002\",\"Moyo00002\",\"      2\",\"2024/02/01\",\"50.00\",\"E\",\"REF2\",\"2\",\"2024\",\"Extra\",\"Note E\",\"503\"\r\n";
    EXPECT_EQ(body.toStdString(), QByteArray(expected).toStdString());

    // Read back over this year's transactions: every row as it was.
    const QStringList before = tranRows();
    const QString path = dir.filePath(QStringLiteral("reinput.csv"));
    {
        // The inner block closes the file, and so flushes it, before the import opens the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Last year's rows stay, because before holds them too and the file does not.
    exec(QStringLiteral("delete from qvlntran where l5comp = 'ABC' and l5taxyear = 2024"));
    commit();
    LoanImportOptions in;
    in.taxyear = 2024;
    in.fromperiod = 1;
    in.toperiod = 3;
    // This is the date of period 3; the rows keep their own dates all the same, as the comparison
    // with before shows.
    in.paydate = QStringLiteral("25/03/2024");
    in.path = path;
    LoanImportResult res;
    ASSERT_TRUE(importloantransactions(in, &res)) << (res.refused + dialogs->texts()).join('\n').toStdString();
    EXPECT_EQ(res.written, 5);
    EXPECT_EQ(tranRows(), before);
    // tranRows does not show the text columns, so they are read here. The file carries the
    // year-first date alone, so the import must have rebuilt l5trandate: 2024/01/25 gives
    // 25/01/2024.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5tdesc, l5comment, l5refer, l5trandate from qvlntran where l5comp = 'ABC' "
                                                    "and l5taxyear = 2024 order by l5number, l5loanno, l5date, l5type"));
    QStringList texts;
    while (q.next())
        texts << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                                   q.value(2).toString().trimmed(), q.value(3).toString().trimmed());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Repayment|Note R|REF1|25/01/2024"), QStringLiteral("Repayment|Note R|REF2|25/02/2024"),
                                  QStringLiteral("Journal|Note J|REF3|10/03/2024"), QStringLiteral("Interest|Note I|REF3|25/03/2024"),
                                  QStringLiteral("Extra|Note E|REF2|01/02/2024")}));
}

TEST_F(LoanTransReport, AFailurePartWayKeepsTheWorkRowsAndRunsUnderEnquiryAccess)
{
    // A first run leaves its marks; enquiry access does not stop a report.
    ctx().accesslevel = QStringLiteral("E");
    LoanTransResult r;
    ASSERT_TRUE(runLoanTransactions(options(), r));
    EXPECT_EQ(markedNumbers(), (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
    // Flattens the work tables of both companies into one string. A null in a concatenation makes
    // the whole value null, and list skips nulls, so p5ppt goes through coalesce to keep its row.
    // The commit matters after the failed run: writes not rolled back by then would become final
    // and show as a difference.
    const auto workRows = [&] {
        commit();
        return scalar(QStringLiteral("select list(p5number || p5fmedaid || coalesce(p5ppt, '')) from (select p5number, p5fmedaid, p5ppt from qvpmaster "
                                     "order by p5comp, p5number)")).toString()
               + scalar(QStringLiteral("select list(p1ppt || p1print || p1count1) from (select p1ppt, p1print, p1count1 from qvppt order by p1comp, p1ppt)"))
                     .toString();
    };
    const QString before = workRows();
    const QStringList loans = stored();
    // The work row of the second employee, marked before and not now, cannot be written (a row
    // holding the run's values already is not written again): the run stops and keeps nothing.
    exec(QStringLiteral("create exception w77_refused 'refused'"));
    commit();
    // Refuses any write to a row of 00002, in either company, which makes the run fail during the
    // marking.
    exec(QStringLiteral("create trigger w77_refuse for qvpmaster before insert or update as begin "
                        "if (new.p5number = '00002') then exception w77_refused; end"));
    commit();
    LoanTransOptions o = options();
    // 00002 has its one 2024 transaction in period 2, so a run over period 3 must take its mark
    // away, and that is the write the trigger refuses.
    o.fromperiod = o.toperiod = 3;   // would mark 00001 only
    EXPECT_FALSE(runLoanTransactions(o, r));
    // r was filled by the successful run above, so the failed run has to leave ran false itself.
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(workRows(), before);
    EXPECT_EQ(stored(), loans);
    // The trigger goes first: the exception cannot be dropped while the trigger depends on it.
    exec(QStringLiteral("drop trigger w77_refuse"));
    exec(QStringLiteral("drop exception w77_refused"));
    commit();
}

// Period 5 has no transactions. A run that marks nobody still succeeds, and the file then has the
// title line and the column names.
TEST_F(LoanTransReport, ANobodyRunGivesTheTwoHeadingLinesOnly)
{
    LoanTransOptions o = options();
    o.reportno = 2;
    o.fromperiod = o.toperiod = 5;
    LoanTransResult r;
    ASSERT_TRUE(runLoanTransactions(o, r));
    EXPECT_EQ(r.marked, 0);
    EXPECT_EQ(csv(o).count("\r\n"), 2);
}

TEST_F(LoanTransReport, TheSpreadsheetHasALoanLineTransactionLinesAndATotalLine)
{
    LoanTransResult r;
    ASSERT_TRUE(runLoanTransactions(options(), r));
    const QList<QByteArray> lines = csv(options()).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("\"Ppt\",\"Descr\",\"Man No\",\"Name\",\"Loan No\",\"Loan Type\",\"Description\",\"Date\",\"Original Amt\""));
    EXPECT_EQ(lines[2].trimmed().toStdString(),
              "\"001\",\"Head Office\",\"00001\",\"Moyo00001\",\"      1\",\"501\",\"Loan 501\",\"01/01/2024\",\"1000.00\",\"\",\"\",\"\",\"\",\"\",\"\"");
    // A transaction line leaves the employee columns empty and keeps the loan number, while the
    // loan line and the total line name the employee.
    EXPECT_EQ(lines[3].trimmed().toStdString(),
              "\"\",\"\",\"\",\"\",\"      1\",\"\",\"Repayment\",\"2024/01/25\",\"\",\"\",\"\",\"100.00\",\"\",\"\",\"Note R\"");
    // Loan 1's total line: interest, journals, repayments, the current deduction and the balance.
    EXPECT_EQ(lines[7].trimmed().toStdString(),
              "\"\",\"\",\"00001\",\"Moyo00001\",\"      1\",\"501\",\"Loan 501\",\"01/01/2024\",\"\",\"8.50\",\"20.00\",\"200.00\",\"100.00\",\"728.50\",\"\"");
}

// The figures of b200loanbal worked out without writing agree with what the writing routine stores.
TEST_F(LoanTransReport, LoanFiguresAgreeWithTheStoredBalanceAndWriteNothing)
{
    // The figures function is given a loan number alone; the employee comes from the context, so
    // m1number has to be set first.
    ctx().m1number = QStringLiteral("00001");
    const QStringList before = stored();
    const LoanFigures f = b200loanbalfigures(kLoan1);
    // There is no loan 9: workedOut stays false, which a caller must test before using the other
    // figures.
    const LoanFigures none = b200loanbalfigures(QStringLiteral("      9"));
    EXPECT_FALSE(none.workedOut);
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(f.workedOut);
    EXPECT_EQ(f.code, 501);
    // The writing routine takes no arguments: it reads the loan number and its switches from the
    // pay state, so they are set before the call.
    payemp().loanno = kLoan1;
    payrun().loanproject = QStringLiteral("Y");
    payrun().lveinclude = QStringLiteral("N");
    b200loanbal();
    commit();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6bal, l6repay, l6pdsofar, l6pdup from qvloan where l6comp = 'ABC' and "
                                                    "l6number = '00001' and l6loanno = ?"),
                                     {kLoan1});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), double(f.bal));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), double(f.repay));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), double(f.paid));
    EXPECT_EQ(q.value(3).toString().trimmed(), f.pdup);
    // Ties both routines to a known figure, as they could agree and both be wrong: 1000 - 200 +
    // 8.5 + 20 - 100 = 728.5.
    EXPECT_DOUBLE_EQ(double(f.bal), 728.5);
}

// Passes the loan and its transactions as records, so the rules are tested without stored loans.
// In each case repay is the standing repayment put in and repayOut the one expected back.
TEST_F(LoanTransReport, PaidUpStateAndAsAtBalancesAsATable)
{
    struct Case {
        const char* name;
        double amt, repay;
        std::vector<LoanTranRecord> trans;
        LoanBalanceMode mode;
        double bal, repayOut;
        const char* pdup;
        int endyear;
    };
    // Three modes: stored keeps the defaults and takes the repayment off the balance; asAt leaves
    // out the transaction after period 1 of 2024; capOnly limits the repayment to the balance but
    // does not take it off.
    LoanBalanceMode stored;
    LoanBalanceMode asAt;
    asAt.asAt = true;
    asAt.viewyear = 2024;
    asAt.fromperiod = 1;
    LoanBalanceMode capOnly;
    capOnly.project = QStringLiteral("R");
    const LoanTranRecord r1{QStringLiteral("2024/01/25"), QStringLiteral("R"), 2024, 1, 60};
    const LoanTranRecord r2{QStringLiteral("2024/02/25"), QStringLiteral("R"), 2024, 2, 40};
    // Worked cases: 200 - 60 - 50 = 90. With 100 lent, 60 repaid leaves 40, so the repayment of 50
    // is cut to 40 and the balance ends at 0; capOnly stops at 40. As at period 1 the second
    // repayment is ignored, giving 40 as well, and the repayment stays 50, uncut.
    const Case cases[] = {
        {"outstanding", 200, 50, {r1}, stored, 90, 50, "N", 0},
        // The balance after this period's repayment is 0: paid up in the year of its last transaction.
        {"repayment capped at the balance", 100, 50, {r1}, stored, 0, 40, "Y", 2024},
        {"paid up by its transactions", 100, 50, {r1, r2}, stored, 0, 0, "Y", 2024},
        {"no transactions: never paid up", 0, 0, {}, stored, 0, 0, "N", 0},
        {"capped, not projected", 100, 50, {r1}, capOnly, 40, 40, "N", 0},
        {"as at period 1", 100, 50, {r1, r2}, asAt, 40, 50, "N", 0},
    };
    for (const Case& k : cases) {
        LoanRecord l;
        l.loanno = kLoan1;
        l.acnt = QStringLiteral("5x");
        l.amt = k.amt;
        l.repay = k.repay;
        l.taxyear = 2024;
        l.period = 1;
        const LoanFigures f = loanFigures(l, k.trans, k.mode);
        EXPECT_EQ(f.code, 501) << k.name;
        EXPECT_DOUBLE_EQ(double(f.bal), k.bal) << k.name;
        EXPECT_DOUBLE_EQ(double(f.repay), k.repayOut) << k.name;
        EXPECT_EQ(f.pdup, QString::fromLatin1(k.pdup)) << k.name;
        EXPECT_EQ(f.endyear, k.endyear) << k.name;
    }
}

TEST_F(LoanTransReport, InterestListingTakesLoansWithABalanceAndCountsLoans)
{
    // 00001: interest of periods 2 and 3 on loan 1; 00003: interest of period 3; 00002: a loan whose
    // balance is 0 with interest of period 3 (never listed); the other company's interest.
    addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/02/26"), QStringLiteral("I"), 4, QStringLiteral("ABC"), 2);
    addTran(QStringLiteral("00003"), kLoan1, QStringLiteral("2024/03/25"), QStringLiteral("I"), 5, QStringLiteral("ABC"), 3);
    addLoan(QStringLiteral("00002"), QStringLiteral("      3"), QStringLiteral("501"), 100, 10);
    // 100 + 2 - 102 = 0: the interest below is in the listed period, so the zero balance is what
    // keeps this loan out.
    addTran(QStringLiteral("00002"), QStringLiteral("      3"), QStringLiteral("2024/01/25"), QStringLiteral("R"), 102, QStringLiteral("ABC"), 1);
    addTran(QStringLiteral("00002"), QStringLiteral("      3"), QStringLiteral("2024/03/25"), QStringLiteral("I"), 2, QStringLiteral("ABC"), 3);
    addTran(QStringLiteral("00001"), kLoan1, QStringLiteral("2024/03/25"), QStringLiteral("I"), 99, QStringLiteral("XYZ"), 3);
    commit();
    const QStringList before = stored();
    struct Case {
        const char* name;
        bool all, specific;
        int code;
        QStringList marked;
        int loans, lines;
        const char* total;
    };
    const QString one = QStringLiteral("00001"), three = QStringLiteral("00003");
    // Period 3 has 8.50 from the seeded loan of 00001 and 5 from 00003, 13.50 on two lines. All
    // periods adds the 4 of period 2: three lines and 17.50, but still two loans, as a loan is
    // counted once. Both loans have code 501, so choosing it changes nothing; code 503 has no
    // interest, and the totals line still prints, with 0.00.
    const Case cases[] = {
        {"current period", false, false, 0, {one, three}, 2, 2, "13.50"},
        {"all periods", true, false, 0, {one, three}, 2, 3, "17.50"},
        {"code 501", false, true, 501, {one, three}, 2, 2, "13.50"},
        {"code 503", false, true, 503, {}, 0, 0, "0.00"},
    };
    for (const Case& k : cases) {
        LoanInterestReportOptions o;
        o.year = 2024;
        o.period = 3;
        o.allPeriods = k.all;
        o.specific = k.specific;
        o.code = k.code;
        LoanInterestResult r;
        ASSERT_TRUE(runLoanInterest(o, r)) << k.name;
        EXPECT_EQ(markedNumbers(), k.marked) << k.name;
        LoanInterestResult n;
        rep::LayoutPtr lay = loanInterestLayout(o, &n);
        EXPECT_EQ(n.loans, k.loans) << k.name;
        EXPECT_EQ(n.lines, k.lines) << k.name;
        const rep::Document doc = rep::render(*lay, true);
        const QStringList lines = rep::pageLines(doc, 0);
        const QString t = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(t.contains(QStringLiteral("Company Totals"))) << k.name;
        // The total is the last figure on its line, so the line is found first and its end
        // compared.
        QString totals;
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("Company Totals")))
                totals = l;
        EXPECT_TRUE(totals.endsWith(QString::fromLatin1(k.total))) << k.name << " " << totals.toStdString();
        // The date and period columns are printed when all periods are listed, where one loan may
        // have several lines.
        EXPECT_EQ(t.contains(QStringLiteral("Date Period Code")), k.all) << k.name << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("99.00"))) << k.name;
        EXPECT_FALSE(t.contains(QStringLiteral("Moyo00002"))) << k.name;
    }
    EXPECT_EQ(stored(), before);
}

} // namespace
