// The loans report on company ABC beside company XYZ with the same loans: which loans each print
// option lists (deductions, outstanding with and without the loans cleared this period, outstanding
// without a deduction, negative balances; historic as at a period), one US$ loan switching to the
// two-currency layouts, nothing to print, and no run writing a loan or an employee.
#include "reports/masterfile/loansreport.h"
#include "reports/common/monthendset.h"
#include "common/sharedvars.h"

#include "payroll/payrolltest.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Companies ABC and XYZ hold identical loans under the same employee numbers, so a report that
// also read XYZ would list each loan twice and double the totals expected for ABC. The helpers
// read a report back in two ways, as loan keys taken from the spreadsheet and as the text of the
// printed pages, while stored() gives a picture of the loan and employee rows to compare before
// and after a run.
class LoansReport : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able"));
        Context& c = ctx();
        c.c2taxyear = 2024;
        // This goes with the repayments dated in periods 1 and 2 below: period 3 is the one in
        // progress, and its deduction still has to come off the balances.
        c.yearupdates = 2;
        c.periodmode = c.p7flag122 = QStringLiteral("N");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            insertRow(QStringLiteral("QVPPT"), {{"P1COMP", k}, {"P1PPT", QStringLiteral("001")}, {"P1DESC", QStringLiteral("Office")}});
            insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", k}, {"D1DEDN", 501}, {"D1DESC", QStringLiteral("Staff Loan")}, {"D1NSTFLAG", QStringLiteral("N")}});
            insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", k}, {"D1DEDN", 505}, {"D1DESC", QStringLiteral("Car Loan")}, {"D1NSTFLAG", QStringLiteral("N")}});
            // The Y in D1NSTFLAG makes a loan on code 510 a US$ loan. No loan uses the code at
            // first; a later test moves one onto it to get a mixture.
            insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", k}, {"D1DEDN", 510}, {"D1DESC", QStringLiteral("Dollar Loan")}, {"D1NSTFLAG", QStringLiteral("Y")}});
            for (const char* n : {"00001", "00002"})
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", QString::fromLatin1(n)}, {"M1NAME", QStringLiteral("Moyo") + QString::fromLatin1(n)},
                                                       {"M1FIRST", QStringLiteral("T")}, {"M1PPT", QStringLiteral("001")}, {"M1CURRENT", QStringLiteral("Y")},
                                                       {"M1ABSENT", QStringLiteral("N")}, {"M1ENDYR", 0}, {"M1FLAG1", QStringLiteral("N")}});
            // 00001 loan 1: 1000 less 200 repaid, 100 a period; loan 2: 50 cleared by this period's 50; loan 3 started in period 3.
            loan(comp, "00001", "1", "501", 1000, 100, 2024, 1);
            tran(comp, "00001", "1", "2024/01/25", 2024, 1, 100);
            tran(comp, "00001", "1", "2024/02/25", 2024, 2, 100);
            loan(comp, "00001", "2", "505", 50, 50, 2024, 1);
            loan(comp, "00001", "3", "501", 400, 40, 2024, 3);
            // 00002 loan 1: 300 outstanding, no deduction; loan 2: overpaid, -50.
            loan(comp, "00002", "1", "501", 300, 0, 2024, 1);
            loan(comp, "00002", "2", "501", 100, 0, 2024, 1);
            tran(comp, "00002", "2", "2024/02/25", 2024, 2, 150);
        }
        commit();
    }
    // The loan number is stored right-justified in seven places, so SQL that names a loan has to
    // pad it the same way. L6BAL goes in as 0 whatever the amount, so the balances expected of the
    // report must come from the amount less the QVLNTRAN rows.
    void loan(const char* comp, const char* number, const char* no, const char* acnt, double amt, double repay, int year, int period)
    {
        insertRow(QStringLiteral("QVLOAN"), {{"L6COMP", QString::fromLatin1(comp)}, {"L6NUMBER", QString::fromLatin1(number)},
                                             {"L6LOANNO", QString::fromLatin1(no).rightJustified(7)}, {"L6ACNT", QString::fromLatin1(acnt)},
                                             {"L6AMT", amt}, {"L6REPAY", repay}, {"L6BAL", 0}, {"L6TAXYEAR", year}, {"L6PERIOD", period},
                                             {"L6DATE", QStringLiteral("01/01/2024")}, {"L6PRINT", QStringLiteral("N")}});
    }
    // A repayment is a positive amount that lowers the balance: 150 against the loan of 100 leaves
    // -50. The date is written year first, unlike L6DATE, and the loan number is padded as in
    // loan() so that the two rows match.
    void tran(const char* comp, const char* number, const char* no, const char* date, int year, int period, double amt)
    {
        insertRow(QStringLiteral("QVLNTRAN"), {{"L5COMP", QString::fromLatin1(comp)}, {"L5NUMBER", QString::fromLatin1(number)},
                                               {"L5LOANNO", QString::fromLatin1(no).rightJustified(7)}, {"L5DATE", QString::fromLatin1(date)},
                                               {"L5TYPE", QStringLiteral("R")}, {"L5AMT", amt}, {"L5TAXYEAR", year}, {"L5PERIOD", period}});
    }
    // The columns chosen include the balance, paid-so-far, print and amount fields of a loan and
    // the flag of an employee, so a run that used them as scratch space would show up in the
    // comparison.
    QString stored()
    {
        commit();
        QStringList out;
        for (const char* sql : {"select l6comp, l6number, l6loanno, l6bal, l6repay, l6pdsofar, l6print, l6usd, l6amt1, l6amt5 from qvloan order by 1, 2, 3",
                                "select m1comp, m1number, m1flag1 from qvmaster order by 1, 2"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                // The second select has three columns. QSqlQuery::value gives an invalid QVariant
                // past the last one, which becomes empty text, so employee rows simply end in
                // empty fields.
                for (int i = 0; i < 10; ++i)
                    row << q.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
    // "employee/loan" of every line of the spreadsheet.
    QStringList listedLoans(const LoansReportOptions& o)
    {
        QStringList out;
        // Mode E takes the spreadsheet layout. The split at commas knows nothing of quotes, so it
        // holds as long as the descriptions and names set up above contain no comma.
        for (const QByteArray& line : rep::csvBytes(rep::render(*loansReportLayout(o, QStringLiteral("E")), false)).split('\n')) {
            const QList<QByteArray> f = line.split(',');
            // Lines of loans begin with the pay point 001, which leaves out the title, heading and
            // total lines. Field 2 is the employee and field 4 the loan; the loan is trimmed so
            // that a padded number still compares as 1.
            if (f.size() > 4 && f[0] == "\"001\"")
                out << QString::fromLatin1(f[2]).remove('"') + QLatin1Char('/') + QString::fromLatin1(f[4]).remove('"').trimmed();
        }
        return out;
    }
    QString printed(const LoansReportOptions& o, const QString& mode = QStringLiteral("P"))
    {
        // The second argument of render is false for the spreadsheet and true for print, matching
        // the call in listedLoans().
        const rep::Document doc = rep::render(*loansReportLayout(o, mode), mode != QLatin1String("E"));
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all.join('\n');
    }
};

TEST_F(LoansReport, EachPrintOptionListsItsLoansAndNothingIsWritten)
{
    const QString before = stored();
    struct Case {
        const char* name;
        const char* option;
        // includeCurrent takes this period's deduction off before the balance is judged, cleared
        // keeps loans that this deduction brings to nothing, and historic looks at the balances as
        // they stood at o.year and o.period.
        bool includeCurrent, cleared, historic;
        QStringList loans;   // "employee/loan" listed
    };
    // Loan 00001/2 shows the difference between the outstanding cases. With the current deduction
    // it is 50 - 50 = 0 and drops out, unless cleared loans are asked for; without the deduction
    // it still stands at 50 and is listed. Loan 00002/2 has no deduction either, but at -50 it
    // belongs to the negative list and not to the one without deductions.
    const Case cases[] = {
        {"deductions", "J", true, false, false, {"00001/1", "00001/2", "00001/3"}},
        {"outstanding", "A", true, false, false, {"00001/1", "00001/3", "00002/1"}},
        {"outstanding and cleared", "A", true, true, false, {"00001/1", "00001/2", "00001/3", "00002/1"}},
        {"outstanding before the deduction", "A", false, false, false, {"00001/1", "00001/2", "00001/3", "00002/1"}},
        {"no deduction", "N", true, false, false, {"00002/1"}},
        {"negative", "M", true, false, false, {"00002/2"}},
        {"historic period 2", "A", false, false, true, {"00001/1", "00001/2", "00002/1"}},
    };
    for (const Case& k : cases) {
        LoansReportOptions o;
        o.loanoption = QString::fromLatin1(k.option);
        o.includeCurrent = k.includeCurrent;
        o.clearedToo = k.cleared;
        o.historic = k.historic;
        // Year and period are set for the cases that are not historic too. Those still list
        // 00001/3, which starts in period 3, so the cut at period 2 applies to the historic case
        // alone.
        o.year = 2024;
        o.period = 2;
        LoansReportResult res;
        ASSERT_TRUE(runLoansReport(o, res)) << k.name;
        EXPECT_EQ(res.loans, k.loans.size()) << k.name;
        EXPECT_EQ(listedLoans(o), k.loans) << k.name;
        EXPECT_EQ(res.loanmix, k.loans.isEmpty() ? QStringLiteral("X") : QStringLiteral("N")) << k.name;
        EXPECT_EQ(stored(), before) << k.name;
    }
}

TEST_F(LoansReport, FiguresOneUsdLoanAndNothingToPrint)
{
    LoansReportOptions o;
    // The other options keep their defaults, which count the current deduction, as the heading
    // checked below confirms. That leaves 00001/1, 00001/3 and 00002/1: two employees and three
    // loans.
    o.loanoption = QStringLiteral("A");
    LoansReportResult res;
    ASSERT_TRUE(runLoansReport(o, res));
    const QString text = printed(o);
    // 1000 less 200 repaid less this period's 100; paid so far 200.
    EXPECT_TRUE(text.contains(QStringLiteral("1,000.00 200.00 100.00 700.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Current Dedn Included"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 Employees Printed 3 Loans Printed Company Totals"))) << text.toStdString();
    EXPECT_EQ(loansReportLayout(o, QStringLiteral("P"))->name, QStringLiteral("QuickRep1"));
    // One US$ loan among them, in a two-currency period: both column sets.
    ctx().periodmode = ctx().p7flag122 = QStringLiteral("B");
    // The literal has six blanks before the 1 to match the padded key; without them no row would
    // be updated and the mixture would stay N. The loans of 00001 remain on code 501, so both
    // currencies occur.
    exec(QStringLiteral("update qvloan set l6acnt = '510' where l6comp = 'ABC' and l6number = '00002' and l6loanno = '      1'"));
    commit();
    ASSERT_TRUE(runLoansReport(o, res));
    EXPECT_EQ(res.loanmix, QStringLiteral("B"));
    EXPECT_EQ(loansReportLayout(o, QStringLiteral("P"))->name, QStringLiteral("QuickRep4"));
    EXPECT_EQ(loansReportLayout(o, QStringLiteral("E"))->name, QStringLiteral("QuickRep3"));
    const QString both = printed(o);
    EXPECT_TRUE(both.contains(QStringLiteral("US$"))) << both.toStdString();
    // A code nobody has: the message, no output.
    o.code = 550;
    const QString before = stored();
    // res still carries the result of the run above, so the zero employees expected below show
    // that an empty report resets it.
    ASSERT_FALSE(loansReportOutput(o, res));
    EXPECT_EQ(dialogs->last(), kNoLoanRecords);
    EXPECT_EQ(res.employees, 0);
    EXPECT_EQ(stored(), before);
}

TEST_F(LoansReport, MonthEndSetWritesTheDeductionsWithoutAScreen)
{
    Context& c = ctx();
    QTemporaryDir dir;
    // The output goes to a temporary folder that is removed when dir leaves scope, so the file has
    // to be read back before the test ends.
    c.csvfolder = c.pdffolder = dir.path();
    c.outfileext = QStringLiteral("csv");
    c.printmode = QStringLiteral("E");
    const QString before = stored();
    // The month-end call asks for no options and takes the file's name and place from the context.
    // It leaves the finished path in outfilepath, from where the test picks it up.
    ASSERT_TRUE(d89loans()) << dialogs->texts().join('|').toStdString();
    const QString file = vars().outfilepath;
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("ABC lndedns Single "))) << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\"00001\",\"Moyo00001\",\"1\"")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\"00002\"")) << bytes.toStdString();   // no deduction this period
    EXPECT_EQ(stored(), before);
}

TEST_F(LoansReport, FileTitles)
{
    LoansReportOptions o;
    // Default options give the deductions title. Only the start of a title is compared; what
    // follows is left open.
    EXPECT_TRUE(loansReportTitle(o).startsWith(QStringLiteral("lndedns Single "))) << loansReportTitle(o).toStdString();
    o.loanoption = QStringLiteral("N");
    o.code = 505;
    EXPECT_TRUE(loansReportTitle(o).startsWith(QStringLiteral("lnbal nodedns Single 505 ")));
    // loanoption is still N here, yet Hist takes the place of nodedns: the historic choice wins in
    // the title. The period mode B likewise turns Single into Both.
    o.historic = true;
    ctx().periodmode = QStringLiteral("B");
    EXPECT_TRUE(loansReportTitle(o).startsWith(QStringLiteral("lnbal Hist Both 505 ")));
}

} // namespace
