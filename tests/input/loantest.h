/*
 * Sets up two companies with loan codes, lets a test add staff, loans and loan transactions
 * through small insert helpers, and reads them back as lines of text. SetUp leaves the staff and
 * loan tables to the test, which picks the numbers and may use the same ones in both companies.
 * The helpers write to ABC unless told otherwise, and the readers take one company at a time, so a
 * check on XYZ is a separate call. Readers commit before they select. Settings live both in the
 * shared context and in the QVPARAM rows.
 */
#pragma once
// Company ABC beside company XYZ, each with the same employee and loan numbers, for the loan
// capture, journal, interest and import runs: rows put in and read back by plain statements.
#include "common/context.h"
#include "common/runlock.h"
#include "db/qvdtmscr.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>
#include <QStringList>

namespace loantest {

class LoanTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able Mining"));
        exec(QStringLiteral("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2paydate, c2paid, c2poweron) values "
                            "('XYZ', 'Other', 2024, 3, '25/03/2024', 'M', 'N')"));
        // Both companies get the same flag and loan interest of 12, so a difference between them
        // after a run comes from the run and not from the setup.
        for (const char* comp : {"ABC", "XYZ"})
            exec(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7loanint) values (?, 'Y', 12)"), {QString::fromLatin1(comp)});
        qv::Context& c = qv::ctx();
        // This and p7loanint repeat what the QVPARAM rows hold. Changing the context in a test
        // leaves the rows as they are, and payFlag() reads the row.
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag89 = QStringLiteral("N");
        c.p7flag106 = QStringLiteral("Y");
        c.p7loanint = 12;
        c.p7intdedncode = 0;
        c.q1flag46 = QStringLiteral("N");
        c.semester = 1;
        // Three codes of different types in each company, so a test can put a loan on 501, 502 or
        // 503 without adding a code first.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            addCode(501, QStringLiteral("C"), co);
            addCode(502, QStringLiteral("N"), co);
            addCode(503, QStringLiteral("F"), co);
        }
        commit();
    }

    void addCode(int code, const QString& type, const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", comp}, {"D1DEDN", code}, {"D1TYPE", type}, {"D1NSTFLAG", QStringLiteral("N")},
                                             {"D1DESC", QStringLiteral("Loan %1").arg(code)}});
    }
    // The number is stored as passed and also forms the ID and the surname, blanks included: "
    // 1" gives the ID "ID    1". The defaults make a current employee who is not absent and has no
    // end year.
    void addStaff(const QString& number, const QString& comp = QStringLiteral("ABC"), const QString& current = QStringLiteral("Y"),
                  const QString& absent = QStringLiteral("N"))
    {
        insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", comp}, {"M1NUMBER", number}, {"M1IDNO", QStringLiteral("ID") + number},
                                               {"M1NAME", QStringLiteral("Moyo") + number}, {"M1FIRST", QStringLiteral("Tendai")},
                                               {"M1CURRENT", current}, {"M1ABSENT", absent}, {"M1ENDYR", 0}, {"M1PPT", QStringLiteral("  1")},
                                               {"M1COST", QStringLiteral("ADMIN")}});
    }
    // The balance starts as the full amount: a loan of 1200 repaid at 100 has L6BAL 1200. The
    // account is text where addCode() takes a number, so a loan on code 501 is given "501". The
    // percentage comes after the company, so a test that sets it must name the company too.
    void addLoan(const QString& number, const QString& loanno, const QString& acnt, double amt, double repay,
                 const QString& comp = QStringLiteral("ABC"), double pcent = 0)
    {
        insertRow(QStringLiteral("QVLOAN"), {{"L6COMP", comp}, {"L6NUMBER", number}, {"L6LOANNO", loanno}, {"L6ACNT", acnt},
                                             {"L6AMT", amt}, {"L6REPAY", repay}, {"L6BAL", amt}, {"L6PCENT", pcent},
                                             {"L6TAXYEAR", 2024}, {"L6PERIOD", 1}, {"L6DATE", QStringLiteral("01/01/2024")}});
    }
    // Adds the transaction row alone and leaves QVLOAN untouched: after a transaction of 100 on a
    // loan of 1200 the stored balance is still 1200. A test that needs the two to agree must set
    // the balance itself. The tax year is fixed at 2024; only the period can be chosen.
    void addTran(const QString& number, const QString& loanno, const QString& date, const QString& type, double amt,
                 const QString& comp = QStringLiteral("ABC"), int period = 1)
    {
        insertRow(QStringLiteral("QVLNTRAN"), {{"L5COMP", comp}, {"L5NUMBER", number}, {"L5LOANNO", loanno}, {"L5DATE", date},
                                               {"L5TYPE", type}, {"L5AMT", amt}, {"L5TAXYEAR", 2024}, {"L5PERIOD", period}});
    }

    // Every loan row of a company as text, one line a loan: number, loan, amount, deduction, balance.
    QStringList loanRows(const QString& comp = QStringLiteral("ABC"))
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select l6number, l6loanno, l6amt, l6repay, l6bal, l6acnt from qvloan "
                                                            "where l6comp = ? order by l6number, l6loanno"),
                                             {comp});
        // The sixth field is the account. Loan "7" of employee "    1", added with 1200, 100 and
        // "501", reads "1|7|1200.00|100.00|1200.00|501": text is trimmed at both ends and money
        // has two decimals, so expected lines must be written that way.
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                       .arg(q.value(2).toDouble(), 0, 'f', 2)
                       .arg(q.value(3).toDouble(), 0, 'f', 2)
                       .arg(q.value(4).toDouble(), 0, 'f', 2)
                       .arg(q.value(5).toString().trimmed());
        return out;
    }
    // Every transaction of a company as text: number, loan, key date, type, amount, period.
    QStringList tranRows(const QString& comp = QStringLiteral("ABC"))
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select l5number, l5loanno, l5date, l5type, l5amt, l5period from qvlntran "
                                                            "where l5comp = ? order by l5number, l5loanno, l5date, l5type"),
                                             {comp});
        // The four text fields go into one arg() call, so a percent sign in one of them isn't
        // taken for a later placeholder; the amount and period then fill %5 and %6. A transaction
        // of 50 in period 1 ends in "|50.00|1".
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                            q.value(3).toString().trimmed())
                       .arg(q.value(4).toDouble(), 0, 'f', 2)
                       .arg(q.value(5).toInt());
        return out;
    }
    // Reads the flag from the company's QVPARAM row and not from the context, so it shows what a
    // run has written to the database.
    QString payFlag(const QString& comp = QStringLiteral("ABC"))
    {
        commit();
        return scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = ?"), {comp}).toString().trimmed();
    }
};

} // namespace loantest
