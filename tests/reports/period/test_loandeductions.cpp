// Report 34 through the Common Reports spreadsheet run over a company beside a second company with
// the same employee and loan numbers and ten times the amounts. The current file lists the loans
// whose worked-out balance and repayment are both above 0 (never a paid-up loan or one without a
// repayment); the range file lists every loan with its transactions summed by kind. Both byte for
// byte; nothing is written to the loans and the data module's loan table keeps no filter.
#include "reports/common/commonrun.h"
#include "reports/period/loandeductions.h"
#include "reports/engine/reportheads.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture for three tests that share one set of rows: addCompany() writes a company's employees,
// loans, transactions and pay periods, run() produces the report file, and title() and
// storedLoans() give the tests something to compare it with. The two file tests work through
// run(), while the last one calls loanrecord() directly on the same rows.
class LoanDeductions : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        // The rows are written first and committed afterwards, so the seeded data is no longer
        // part of an open transaction when a test starts.
        setUpCompanies();
        dm().ibquorin.commit();
    }

    // Only the money amounts are multiplied by k; employee numbers, loan numbers, dates and codes
    // are the same for each company. A row picked up from the wrong company therefore shows as an
    // extra line or as a wrong amount, such as 1000.00 in place of 100.00.
    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // Employee numbers are padded with spaces to five characters. The loan and transaction
        // rows below use the same padded text, so keep the padding identical in all three lists.
        const std::pair<const char*, const char*> emps[] = {{"    1", "001"}, {"    2", "001"}, {"    3", "002"}};
        const char* firsts[] = {"Tendai", "Rudo", "Farai"};
        // Steps through firsts alongside emps, so both arrays need the same length and order.
        int i = 0;
        for (const auto& [number, ppt] : emps) {
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                                "values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0)"),
                 {comp, QString::fromLatin1(number), QString::fromLatin1(ppt), QString::fromLatin1(firsts[i])});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, 'Q', 'Y', 0, 0, 'N')"),
                 {comp, QString::fromLatin1(ppt), QString::fromLatin1(number), QString::fromLatin1(firsts[i])});
            ++i;
        }
        // Loan dates are day first, the form in which the report's files show them; the
        // transaction dates further down are year first.
        struct Loan {
            const char *number, *loanno, *date, *acnt;
            double amt, repay, bal;
        };
        // 1/L1 is being repaid; 1/L2 is paid up; 2/L4 has no repayment; 3/L3 is being repaid with
        // interest and a journal.
        const Loan loans[] = {{"    1", "L1", "01/01/2025", "502", 1000, 100, 700},
                              {"    1", "L2", "05/01/2025", "503", 100, 0, 0},
                              {"    2", "L4", "07/01/2025", "502", 500, 0, 500},
                              {"    3", "L3", "10/01/2025", "503", 2000, 250, 1800}};
        for (const Loan& l : loans)
            exec(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6date, l6acnt, l6amt, l6repay, l6bal, l6taxyear, l6period) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, 2025, 1)"),
                 {comp, QString::fromLatin1(l.number), QString::fromLatin1(l.loanno), QString::fromLatin1(l.date), QString::fromLatin1(l.acnt),
                  l.amt * k, l.repay * k, l.bal * k});
        struct Tran {
            const char *number, *loanno, *date, *type;
            int period;
            double amt;
        };
        // Together with the loan amounts these give the stored balances: amount plus interest and
        // journals less repayments. L1 is 1000 - 150 - 150 = 700, and L3 is 2000 + 30 + 20 - 250 =
        // 1800. Change a transaction and the loan's balance and the expected files must follow.
        const Tran trans[] = {{"    1", "L1", "2025/01/21", "R", 1, 150}, {"    1", "L1", "2025/02/22", "R", 2, 150},
                              {"    1", "L2", "2025/01/21", "R", 1, 100}, {"    3", "L3", "2025/01/21", "R", 1, 250},
                              {"    3", "L3", "2025/01/21", "I", 1, 30},  {"    3", "L3", "2025/02/22", "J", 2, 20}};
        for (const Tran& t : trans)
            exec(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt) "
                                "values (?, ?, ?, ?, ?, 2025, ?, ?)"),
                 {comp, QString::fromLatin1(t.number), QString::fromLatin1(t.loanno), QString::fromLatin1(t.date), QString::fromLatin1(t.type),
                  t.period, t.amt * k});
        // The codes match l6acnt on the loans, and the range file prints these texts in its
        // Description column.
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 502, 'Staff Loan')"), {comp});
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 503, 'Car Loan')"), {comp});
        // Gives 21/01/2025, 22/02/2025 and 23/03/2025. The first two are the dates in the range
        // title, the third is the pay date in the current title.
        for (int period = 1; period <= 3; ++period)
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
    }

    // Runs the report and returns the file's bytes with the run date and time masked. A scope of
    // "C" gives the current file and "P" the range file over periods 1 to 2; pptTotals "Yes" gives
    // the current file its eight-column layout without the Desc column.
    QByteArray run(const QString& scope, const QString& pptTotals)
    {
        Context& c = ctx();
        c.reportno = 34;
        c.callmode = scope;
        c.fromperiod = 1;
        c.toperiod = 2;
        c.printmode = QStringLiteral("E");
        c.outfileext = QStringLiteral("csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Loans.csv"));
        // Tests call run() more than once on the same path. With the old file gone, a run that
        // writes nothing fails at the open below instead of passing on earlier output.
        QFile::remove(vars().outfilepath);
        CommonRunBoxes b;
        b.cmbppt = pptTotals;
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value. The dialog texts are added to the failure message.
        EXPECT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const int at = bytes.indexOf(stamp);
        // The ten characters of the date are followed by a quote, comma and quote and then a
        // five-character time, hence the 8. The outer quotes stay, leaving "DATE","TIME" as
        // title() expects. Without a date match the bytes are returned unchanged.
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, "DATE\",\"TIME");
        return bytes;
    }

    // The title line; the date cell reads the pay date of the current period or the range's dates.
    QByteArray title(int columns, const QString& date = QStringLiteral("Pay Date 23/03/2025")) const
    {
        const Context& c = ctx();
        // Eight cells are filled and the rest of the row is padded with empty ones: 9 columns add
        // one, 11 add three, 8 add none.
        return QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"Current Loan Deductions\",\"Run on\",\"DATE\",\"TIME\"")
                   .arg(repvars().progname, c.versioncaption, c.compheading, date)
                   .toLatin1()
               + QByteArray(",\"\"").repeated(columns - 8) + "\r\n";
    }

    QString storedLoans() const
    {
        // This local list hides the fixture's out, which run() uses for its file path.
        QStringList out;
        // Reads the loans of both companies in a fixed order, so the texts taken before and after
        // the runs can be compared directly.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6comp, l6number, l6loanno, l6bal, l6repay from qvloan order by 1, 2, 3"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble());
        return out.join(QLatin1Char('|'));
    }
};

// The expected balances are the stored ones less one repayment: L1 700 - 100 = 600 and L3 1800 -
// 250 = 1550. L4 is left out although it still owes 500, since its repayment is 0.
TEST_F(LoanDeductions, CurrentFileListsOnlyLoansWithABalanceAndARepayment)
{
    const QString before = storedLoans();
    const QByteArray plain = run(QStringLiteral("C"), QStringLiteral("No"));
    EXPECT_EQ(plain.toStdString(),
              (title(9) +
               "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Loan Number\",\"Loan Date\",\"Deduction\",\"Balance\"\r\n"
               "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"L1\",\"01/01/2025\",\"100.00\",\"600.00\"\r\n"
               "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"L3\",\"10/01/2025\",\"250.00\",\"1550.00\"\r\n")
                  .toStdString());
    const QByteArray ppt = run(QStringLiteral("C"), QStringLiteral("Yes"));
    EXPECT_EQ(ppt.toStdString(),
              (title(8) +
               "\"Pay Point\",\"Deduction\",\"Number\",\"Name\",\"First Name\",\"Loan Number\",\"Loan Date\",\"Balance\"\r\n"
               "\"001\",\"100.00\",\"1\",\"Moyo\",\"Tendai\",\"L1\",\"01/01/2025\",\"600.00\"\r\n"
               "\"002\",\"250.00\",\"3\",\"Moyo\",\"Farai\",\"L3\",\"10/01/2025\",\"1550.00\"\r\n")
                  .toStdString());
    // Nothing written; the loans of every employee are read again afterwards.
    EXPECT_EQ(storedLoans(), before);
    EXPECT_FALSE(dm().qvloantbl.filtered());
    EXPECT_FALSE(dm().qvlntrantbl.filtered());
}

TEST_F(LoanDeductions, RangeFileSumsEachLoansTransactionsByKind)
{
    struct Case {
        const char* updated;   // p7flag88
        // Declared in the order of the file's rows, by employee and then loan, which puts L4 of
        // employee 2 before L3 of employee 3.
        const char *bal1, *bal2, *bal4, *bal3;
    };
    // Before the update the balance is the stored one less the repayment still to come.
    const Case cases[] = {{"Y", "700.00", "0.00", "500.00", "1800.00"}, {"N", "600.00", "0.00", "500.00", "1550.00"}};
    // Only the balance column differs between the two passes. With "N", L1 drops from 700 to 600
    // and L3 from 1800 to 1550, while L2 and L4 have no repayment to take off.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.updated);
        ctx().p7flag88 = QString::fromLatin1(k.updated);
        const QByteArray file = run(QStringLiteral("P"), QStringLiteral("No"));
        // Dedns to Date sums the "R" transactions, 150 + 150 = 300 for L1, while Current Dedn is
        // the loan's own repayment. L4 has no transactions and is still listed, with zeros.
        const QByteArray expect =
            title(11, QStringLiteral("From 21/01/2025 to 22/02/2025")) +
            "\"Number\",\"Name\",\"Loan Number\",\"Loan Code\",\"Description\",\"Date\",\"Interest\",\"Journals\",\"Dedns to Date\","
            "\"Current Dedn\",\"Balance\"\r\n"
            "\"1\",\"Moyo\",\"L1\",\"502\",\"Staff Loan\",\"01/01/2025\",\"0.00\",\"0.00\",\"300.00\",\"100.00\",\"" + QByteArray(k.bal1) + "\"\r\n"
            "\"1\",\"Moyo\",\"L2\",\"503\",\"Car Loan\",\"05/01/2025\",\"0.00\",\"0.00\",\"100.00\",\"0.00\",\"" + QByteArray(k.bal2) + "\"\r\n"
            "\"2\",\"Moyo\",\"L4\",\"502\",\"Staff Loan\",\"07/01/2025\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"" + QByteArray(k.bal4) + "\"\r\n"
            "\"3\",\"Moyo\",\"L3\",\"503\",\"Car Loan\",\"10/01/2025\",\"30.00\",\"20.00\",\"250.00\",\"250.00\",\"" + QByteArray(k.bal3) + "\"\r\n";
        EXPECT_EQ(file.toStdString(), expect.toStdString());
    }
}

TEST_F(LoanDeductions, RecordSelectsAtTheFirstLoanBeingRepaid)
{
    Context& c = ctx();
    // Employee 1 is selected through L1 even though L2 is paid up, employee 2 has only a loan
    // without a repayment, and employee 9 has no loan at all.
    const std::pair<const char*, const char*> cases[] = {{"    1", "Y"}, {"    2", "N"}, {"    3", "Y"}, {"    9", "N"}};
    for (const auto& [number, selected] : cases) {
        c.m1number = QString::fromLatin1(number);
        // A value that is neither answer, so loanrecord() has to set "Y" or "N" itself and a
        // result left from the previous employee can't pass.
        c.willprint = QStringLiteral("?");
        loanrecord();
        EXPECT_EQ(c.willprint, QLatin1String(selected)) << number;
    }
}

} // namespace
