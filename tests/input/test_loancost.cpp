// The loan cost-centre report and the loan marks it sets: the marks of employees with recent loans
// (this company only), the selection rule of the four print options, and the report itself by its
// extracted text: lines, cost-centre and company totals, "Not on file" cost centres, 422 cost
// centres, a specific code and the loan-name title, and the balances worked out from each loan's
// transactions with marks that follow the print from run to run.
#include "common/bulkresets.h"
#include "input/loancostreport.h"
#include "reports/engine/reportoutput.h"

#include "../reports/pdftext.h"
#include "loantest.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LoanCost : public loantest::LoanTest {
protected:
    QStringList marked(const QString& comp)
    {
        commit();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number from qvmaster where m1comp = ? and m1flag1 = 'Y' order by m1number"),
                                         {comp});
        while (q.next()) out << q.value(0).toString().trimmed();
        return out;
    }
    void addCost(const QString& cost, const QString& desc)
    {
        insertRow(QStringLiteral("QVCOST"), {{"C1COMP", QStringLiteral("ABC")}, {"C1COST", cost}, {"C1DESC", desc}});
    }
    void setCost(const QString& number, const QString& cost)
    {
        exec(QStringLiteral("update qvmaster set m1cost = ? where m1comp = 'ABC' and m1number = ?"), {cost, number});
    }
    // The report as a PDF, read back by pdftotext: every page's lines.
    QStringList pdfLines(const LoanCostOptions& o, LoanCostReport* report = nullptr)
    {
        LoanCostReport r;
        EXPECT_TRUE(runloancost(o, QStringLiteral("F"), r)) << dialogs->texts().join('\n').toStdString();
        const QString path = dir.filePath(QStringLiteral("loans.pdf"));
        QString error;
        EXPECT_TRUE(rep::writePdf(r.doc, path, &error)) << error.toStdString();
        QStringList out;
        const int pages = qvtest::pdfPageCount(path);
        for (int p = 1; p <= pages; ++p) out << qvtest::pdfPageLines(path, p);
        if (report) *report = r;
        return out;
    }
    QTemporaryDir dir;
};

// The money amounts at the end of a line, in cents.
std::vector<qint64> amountsOf(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("(-?[\\d,]+\\.\\d\\d)"));
    std::vector<qint64> out;
    for (auto it = re.globalMatch(line); it.hasNext();) {
        QString t = it.next().captured(1);
        t.remove(QLatin1Char(','));
        out.push_back(qint64(std::llround(t.toDouble() * 100)));
    }
    return out;
}

// Employees with a loan of the viewed year or the two before are marked; an older loan does not
// mark; a mark set before stays; the other company's employees with the same numbers are untouched.
TEST_F(LoanCost, LoanMarksAreSetOnThisCompanysEmployeesWithRecentLoansOnly)
{
    for (const char* n : {"00001", "00002", "00003", "00004"})
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) addStaff(QString::fromLatin1(n), comp);
    const struct {
        const char* number;
        int taxyear;
    } loans[] = {{"00001", 2024}, {"00002", 2022}, {"00003", 2021}};
    for (const auto& l : loans)
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            addLoan(QString::fromLatin1(l.number), QStringLiteral("      1"), QStringLiteral("501"), 100, 10, comp);
            exec(QStringLiteral("update qvloan set l6taxyear = ? where l6comp = ? and l6number = ?"),
                 {l.taxyear, comp, QString::fromLatin1(l.number)});
        }
    exec(QStringLiteral("update qvmaster set m1flag1 = 'Y' where m1comp = 'ABC' and m1number = '00004'"));
    exec(QStringLiteral("update qvmaster set m1flag1 = 'N' where m1comp = 'XYZ'"));
    commit();
    ctx().c2comp = QStringLiteral("ABC");
    ctx().viewyear = 2024;
    n498setloanflag();
    EXPECT_EQ(marked(QStringLiteral("ABC")), (QStringList{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00004")}));
    EXPECT_EQ(marked(QStringLiteral("XYZ")), QStringList{});
}

// Both currencies: the employees walked are those marked for a loan of the last two years (a 2021
// loan is not), US$ and ZWG loans in their own columns, the spreadsheet grouped by pay point.
TEST_F(LoanCost, BothCurrenciesWalkTheMarkedEmployeesAndSplitTheColumns)
{
    exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 502"));
    addCost(QStringLiteral("ADMIN"), QStringLiteral("Administration"));
    for (const char* n : {"00001", "00002", "00003"}) addStaff(QString::fromLatin1(n));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
    addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("502"), 500, 7);
    addLoan(QStringLiteral("00003"), QStringLiteral("      1"), QStringLiteral("501"), 300, 30);
    exec(QStringLiteral("update qvloan set l6taxyear = 2021 where l6comp = 'ABC' and l6number = '00003'"));
    commit();
    ctx().singlecurrency = QStringLiteral("N");
    ctx().periodmode = QStringLiteral("B");
    ctx().viewyear = 2024;
    LoanCostOptions o;
    LoanCostReport r;
    ASSERT_TRUE(runloancost(o, QStringLiteral("E"), r));
    EXPECT_EQ(r.loans, 2);
    const QString csv = QString::fromLatin1(rep::csvBytes(r.doc));
    EXPECT_TRUE(csv.contains(QLatin1String("\"ZWG Current Dedn\""))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QLatin1String("\"US$ Current Dedn\"")));
    EXPECT_TRUE(csv.contains(QLatin1String("\"Pay Point Totals\"")));
    EXPECT_FALSE(csv.contains(QLatin1String("Moyo00003")));
    // Company totals: 100.00 in ZWG and 7.00 in US$, each in its own column.
    QString totals;
    for (const QString& line : csv.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("\"Company Totals\""))) totals = line;
    EXPECT_TRUE(totals.contains(QLatin1String("\"100.00\""))) << totals.toStdString();
    EXPECT_TRUE(totals.contains(QLatin1String("\"7.00\""))) << totals.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select l6usd from qvloan where l6comp = 'ABC' and l6number = '00002'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(marked(QStringLiteral("ABC")), (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
}

// The two-currency print counts each cost centre's employees in its footer: an employee with two
// loans counts once.
TEST_F(LoanCost, BothCurrenciesPrintCountsEachCostCentresEmployees)
{
    exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 502"));
    addCost(QStringLiteral("ADMIN"), QStringLiteral("Administration"));
    for (const char* n : {"00001", "00002"}) addStaff(QString::fromLatin1(n));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
    addLoan(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("502"), 300, 25.5);
    addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("501"), 400, 40);
    commit();
    ctx().singlecurrency = QStringLiteral("N");
    ctx().periodmode = QStringLiteral("B");
    ctx().viewyear = 2024;
    LoanCostOptions o;
    LoanCostReport r;
    const QStringList lines = pdfLines(o, &r);
    EXPECT_EQ(r.loans, 3);
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 2"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 2 Loans Printed 3"))) << lines.join('\n').toStdString();
}

// The selection rule of the four options, at its edges.
TEST(LoanCostSelection, EachOptionPrintsTheLoansItNames)
{
    const struct {
        char option;
        bool includeCurrent, cleared;
        double minbal, bal, repay;
        bool printed;
    } cases[] = {
        {'J', true, false, 0, 500, 50, true},    {'J', true, false, 0, 500, 0, false},  // deductions only
        {'N', true, false, 0, 10, 0, true},      {'N', true, false, 0, 10, 5, false},   {'N', true, false, 0, 0, 0, false},
        {'M', true, false, 0, -0.01, 0, true},   {'M', true, false, 0, 0, 0, false},
        {'A', false, false, 100, 100, 0, true},  {'A', false, false, 100, 99.99, 0, false},   // minimum balance to the cent
        {'A', true, true, 0, 0, 50, true},       {'A', true, false, 0, 0, 50, false},   // cleared this period
        {'A', true, false, 0, -5, 0, true},      {'A', true, false, 100, -5, 0, false},
    };
    for (const auto& k : cases) {
        LoanCostOptions o;
        o.option = QLatin1Char(k.option);
        o.includeCurrent = k.includeCurrent;
        o.cleared = k.cleared;
        o.minbal = k.minbal;
        EXPECT_EQ(selectloan(o, k.bal, k.repay), k.printed) << k.option << " bal " << k.bal << " repay " << k.repay << " min " << k.minbal;
    }
}

// Deductions by cost centre: lines, cost-centre totals, an employee whose cost centre is not on
// file printed under its code as "Not on file" and counted, company totals equal to the lines;
// the marks kept and the stored balances not changed.
TEST_F(LoanCost, TotalsAreTheLinesPrintedIncludingCostCentresNotOnFile)
{
    addCost(QStringLiteral("ADMIN"), QStringLiteral("Administration"));
    for (const char* n : {"00001", "00002", "00003", "00004"}) addStaff(QString::fromLatin1(n));
    setCost(QStringLiteral("00003"), QStringLiteral("GHOST"));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
    addLoan(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("502"), 300, 25.5);
    addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("501"), 400, 40);
    addLoan(QStringLiteral("00003"), QStringLiteral("      1"), QStringLiteral("503"), 200, 20);
    addLoan(QStringLiteral("00004"), QStringLiteral("      1"), QStringLiteral("501"), 200, 0);   // no deduction: not printed
    // The same numbers in the other company.
    addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 999, 99, QStringLiteral("XYZ"));
    commit();
    const QStringList storedBefore = loanRows();
    const QStringList other = loanRows(QStringLiteral("XYZ"));
    LoanCostOptions o;
    LoanCostReport r;
    const QStringList lines = pdfLines(o, &r);
    EXPECT_EQ(r.loans, 4);
    EXPECT_EQ(r.employees, 3);
    QStringList details, costTotals;
    QString company, ghost;
    for (const QString& l : lines) {
        if (l.contains(QLatin1String("Moyo0000"))) details << l;
        if (l.startsWith(QLatin1String("Cost Centre Totals"))) costTotals << l;
        if (l.startsWith(QLatin1String("Company Totals"))) company = l;
        if (l.startsWith(QLatin1String("Cost GHOST"))) ghost = l;
    }
    ASSERT_EQ(details.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(ghost, QStringLiteral("Cost GHOST Not on file"));
    qint64 sum = 0;
    for (const QString& d : details) sum += amountsOf(d).back();
    EXPECT_EQ(sum, 18550);
    ASSERT_EQ(costTotals.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(amountsOf(costTotals[0]).back() + amountsOf(costTotals[1]).back(), sum);
    EXPECT_EQ(amountsOf(company).back(), sum) << company.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 3 Loans Printed 4"))) << lines.join('\n').toStdString();
    // "Just Print Deductions": the loan amount and balance columns are not printed.
    EXPECT_FALSE(lines.join('\n').contains(QLatin1String("Balance")));
    // The marks: loans printed, employees printing; the stored figures and the other company as they were.
    EXPECT_EQ(scalar(QStringLiteral("select l6print from qvloan where l6comp = 'ABC' and l6number = '00004'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select l6print from qvloan where l6comp = 'ABC' and l6number = '00003'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(marked(QStringLiteral("ABC")), (QStringList{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}));
    EXPECT_EQ(loanRows(), storedBefore);
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")), other);
    EXPECT_EQ(marked(QStringLiteral("XYZ")), QStringList{});
}

// "Outstanding Balances": each loan's balance worked out from its own transactions as the balance
// routine works it out (repayments off; extra loans, interest and "L" on), the current deduction
// capped and taken off, nothing stored; the marks follow what is printed from run to run, a loan of
// another code keeping its own.
TEST_F(LoanCost, OutstandingBalancesFromEachLoansTransactionsAndMarksThatFollowThePrint)
{
    addCode(505, QStringLiteral("C"));
    addCost(QStringLiteral("ADMIN"), QStringLiteral("Administration"));
    addStaff(QStringLiteral("00001"));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
    addLoan(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("501"), 300, 30);
    addLoan(QStringLiteral("00001"), QStringLiteral("      3"), QStringLiteral("505"), 400, 40);
    const struct {
        const char* loanno;
        const char* date;
        const char* type;
        double amt;
    } trans[] = {{"      1", "2024/01/25", "R", 100},   {"      1", "2024/02/10", "E", 50}, {"      1", "2024/02/25", "I", 12.34},
                 {"      1", "2024/02/26", "L", 10},    {"      2", "2024/01/25", "R", 290}};
    for (const auto& t : trans)
        addTran(QStringLiteral("00001"), QString::fromLatin1(t.loanno), QString::fromLatin1(t.date), QString::fromLatin1(t.type), t.amt);
    // The same numbers in the other company, with a repayment of their own.
    addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100, QStringLiteral("XYZ"));
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/01/25"), QStringLiteral("R"), 500, QStringLiteral("XYZ"));
    commit();
    const QStringList stored = loanRows();
    const auto print = [this](const char* loanno) {
        return scalar(QStringLiteral("select l6print from qvloan where l6comp = 'ABC' and l6number = '00001' and l6loanno = ?"),
                      {QString::fromLatin1(loanno)})
            .toString()
            .trimmed();
    };
    LoanCostOptions o;
    o.option = QLatin1Char('A');
    // The 505 loan alone first: 400 less 40 = 360 printed, the 501 loans not looked at.
    o.code = 505;
    QStringList lines = pdfLines(o);
    EXPECT_EQ(print("      3"), QStringLiteral("Y"));
    EXPECT_EQ(print("      1"), QString());
    o.code = 501;
    lines = pdfLines(o);
    QStringList details;
    for (const QString& l : lines)
        if (l.contains(QLatin1String("Moyo00001"))) details << l;
    // Loan 1: 1000 - 100 + 50 + 12.34 + 10 = 972.34, less the 100 deducted: 872.34; paid to date
    // 100 - 50 - 12.34 - 10 = 27.66. Loan 2: 300 - 290 = 10, the deduction capped at 10: 0, not printed.
    ASSERT_EQ(details.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(amountsOf(details[0]), (std::vector<qint64>{100000, 2766, 10000, 87234})) << details[0].toStdString();
    EXPECT_EQ(loanRows(), stored);
    EXPECT_EQ(print("      1"), QStringLiteral("Y"));
    EXPECT_EQ(print("      2"), QStringLiteral("N"));
    EXPECT_EQ(print("      3"), QStringLiteral("Y"));   // another code: not looked at
    EXPECT_EQ(marked(QStringLiteral("ABC")), QStringList{QStringLiteral("00001")});

    // Loan 1 repaid down to its deduction: 972.34 - 872.34 = 100, less 100 = 0. Nothing is printed.
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/03/20"), QStringLiteral("R"), 872.34);
    commit();
    lines = pdfLines(o);
    EXPECT_FALSE(lines.join('\n').contains(QLatin1String("Moyo00001"))) << lines.join('\n').toStdString();
    EXPECT_EQ(print("      1"), QStringLiteral("N"));
    EXPECT_EQ(print("      2"), QStringLiteral("N"));
    EXPECT_EQ(print("      3"), QStringLiteral("Y"));
    EXPECT_EQ(marked(QStringLiteral("ABC")), QStringList{});

    // Every loan with a deduction printed ("Just Print Deductions", every code): 100, 10 and 40, all
    // three marked alike.
    o.option = QLatin1Char('J');
    o.code = 0;
    lines = pdfLines(o);
    details.clear();
    for (const QString& l : lines)
        if (l.contains(QLatin1String("Moyo00001"))) details << l;
    ASSERT_EQ(details.size(), 3) << lines.join('\n').toStdString();
    for (const char* loanno : {"      1", "      2", "      3"}) EXPECT_EQ(print(loanno), QStringLiteral("Y")) << loanno;
    EXPECT_EQ(marked(QStringLiteral("ABC")), QStringList{QStringLiteral("00001")});
    EXPECT_EQ(loanRows(), stored);
}

// 422 cost centres, one loan each: every cost centre is totalled and the company total is all of
// them.
TEST_F(LoanCost, FourHundredAndTwentyTwoCostCentresAreAllTotalled)
{
    for (int i = 1; i <= 422; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString cost = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        addCost(cost, QStringLiteral("Centre %1").arg(i));
        addStaff(n);
        setCost(n, cost);
        addLoan(n, QStringLiteral("      1"), QStringLiteral("501"), 100, 1);
    }
    commit();
    LoanCostOptions o;
    LoanCostReport r;
    const QStringList lines = pdfLines(o, &r);
    int costTotals = 0;
    QString company, last;
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1String("Cost Centre Totals"))) {
            ++costTotals;
            last = l;
        }
        if (l.startsWith(QLatin1String("Company Totals"))) company = l;
    }
    EXPECT_EQ(costTotals, 422);
    EXPECT_EQ(amountsOf(last).back(), 100) << last.toStdString();
    EXPECT_EQ(amountsOf(company).back(), 42200) << company.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Cost C422 Centre 422")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 422 Loans Printed 422")));
}

// "Outstanding Balances" with the current deduction excluded and a minimum of 100: 100.00 printed,
// 99.99 not; a specific code 505 prints only loans of that code; the loan name titles the report.
TEST_F(LoanCost, MinimumBalanceSpecificCodeAndLoanNameTitle)
{
    addCode(505, QStringLiteral("C"));
    addCost(QStringLiteral("ADMIN"), QStringLiteral("Administration"));
    for (const char* n : {"00001", "00002", "00003"}) addStaff(QString::fromLatin1(n));
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("505"), 100, 10);
    addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("505"), 99.99, 10);
    addLoan(QStringLiteral("00003"), QStringLiteral("      1"), QStringLiteral("501"), 500, 10);
    commit();
    ctx().p7loanname = QStringLiteral("Staff Advance");
    EXPECT_EQ(loanCostTitle(), QStringLiteral("Staff Advance Current Deductions by Cost Centre"));
    LoanCostOptions o;
    o.option = QLatin1Char('A');
    o.includeCurrent = false;
    o.minbal = 100;
    o.code = 505;
    const QStringList lines = pdfLines(o);
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains(QLatin1String("Staff Advance Current Deductions by Cost Centre"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Just printed 505 Loan 505")));
    EXPECT_TRUE(text.contains(QLatin1String("Current Dedn Excluded")));
    EXPECT_TRUE(text.contains(QLatin1String("Moyo00001")));
    EXPECT_FALSE(text.contains(QLatin1String("Moyo00002")));
    EXPECT_FALSE(text.contains(QLatin1String("Moyo00003")));
}

} // namespace
