// The loan types of the standard import:
//   "G" new loans with their amounts, repayments and balances;
//   "L" the repayment of every loan replaced (loans the file does not name repay 0);
//   "N" the loan transaction history, after the clearing chosen (all, this tax year's, none);
//   "H" the CABS building society's layout: the balances of the CABS loans written off by journal,
//       then each line's "CABS A" loan.
// Loan numbers are kept right-justified in 7 (loanKey). A line naming a loan number that cannot be
// written (taken, too long, or a loan the employee does not have) refuses the file.
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/text.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "input/loancapture.h"
#include "payroll/loans.h"
#include "payroll/payrun.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace qv::import {

namespace {

// A whole number field (an empty one reads 0).
bool readWhole(LineFields& f, Plan& p, int& v)
{
    const QString t = f.next();
    if (t.isEmpty()) {
        v = 0;
        return true;
    }
    const auto n = plainWhole(t);
    if (!n) {
        p.refuse(quotedText(t) + QStringLiteral(" is not a whole number"));
        return false;
    }
    v = *n;
    return true;
}

// The loan-number field as kept; false when the line is decided (skipped when empty, refused when
// longer than 7).
bool readLoanNo(LineFields& f, Plan& p, QString& loanno)
{
    const QString t = f.next();
    if (t.isEmpty()) {
        p.skip(QStringLiteral("no loan number"));
        return false;
    }
    if (QString(t).remove(QLatin1Char(' ')).size() > 7) {
        p.refuse(QStringLiteral("loan number ") + quotedText(t) + QStringLiteral(" is longer than 7 characters"));
        return false;
    }
    loanno = loanKey(t);
    return true;
}

QString loanId(const QString& number, const QString& loanno) { return number + QLatin1Char('|') + loanno; }

// The loans on file and the company's pay points.
QString prepareLoanBook(Job& job)
{
    Database& db = dm().ibquorin;
    QSqlQuery q = db.exec(QStringLiteral("select L6NUMBER, L6LOANNO from QVLOAN where L6COMP = ?"), {job.comp});
    while (q.next()) job.keys.insert(loanId(q.value(0).toString().left(5), q.value(1).toString().left(7)));
    q = db.exec(QStringLiteral("select P1PPT from QVPPT where P1COMP = ?"), {job.comp});
    while (q.next()) job.ppts.insert(q.value(0).toString().left(3));
    job.opt.pptIncluded = true;   // these files always begin with the pay point
    return QString();
}

bool pptOnFile(const Job& job, Plan& p)
{
    if (job.ppts.contains(p.ppt)) return true;
    p.skip(QStringLiteral("pay point ") + p.ppt.trimmed() + QStringLiteral(" not on file"));
    return false;
}

// A date field as "dd/mm/yyyy"; false when the line is refused.
bool readLoanDate(LineFields& f, Plan& p, QString& date, bool emptyAllowed)
{
    const QString t = f.next();
    if (t.isEmpty() && emptyAllowed) {
        date.clear();
        return true;
    }
    const auto d = importDate(t);
    if (!d) {
        p.refuse(quotedText(t) + QStringLiteral(" is not a date"));
        return false;
    }
    date = *d;
    return true;
}

using importhelpers::yearFirst;

// ---- "G" ----
// pay point, employee number, name, loan number, date, loan account, reference, amount, repayment,
// balance, period, comment, tax year (not used), loan type, one more.

void checkNewLoan(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    if (!pptOnFile(job, p)) return;
    f.next();   // the name
    QString loanno, date, refer, comment, type;
    int acnt = 0, period = 0, year = 0;
    long double amt = 0, repay = 0, bal = 0;
    if (!readLoanNo(f, p, loanno) || !readLoanDate(f, p, date, true) || !readWhole(f, p, acnt)) return;
    refer = f.next().left(7);
    if (!readAmount(f, p, amt, true) || !readAmount(f, p, repay, true) || !readAmount(f, p, bal, true) || !readWhole(f, p, period)) return;
    comment = f.next().left(40);
    if (!readWhole(f, p, year)) return;
    type = f.next().left(1);
    QSet<QString>& loans = job.keys;
    if (loans.contains(loanId(e.number, loanno))) {
        // Taken: the same number with "A" after it, its first blank dropped.
        QString other = loanno + QLatin1Char('A');
        const int blank = other.indexOf(QLatin1Char(' '));
        if (blank >= 0) other.remove(blank, 1);
        if (other.size() > 7 || loans.contains(loanId(e.number, other)))
            return p.refuse(QStringLiteral("Invalid Loan Number ") + loanno.trimmed());
        loanno = other;
    }
    loans.insert(loanId(e.number, loanno));
    const QString comp = job.comp, number = e.number;
    const int taxyear = ctx().c2taxyear;
    const QVariantList binds{comp,       number, loanno, date, date, double(b09fourdec(amt)), comment, QString::number(acnt), period, taxyear,
                             refer,      double(b09fourdec(repay)), type, double(b09fourdec(bal))};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6DATE, L6START, L6AMT, L6COMMENT, L6ACNT, L6PERIOD, "
                               "L6TAXYEAR, L6REFER, L6REPAY, L6TYPE, L6BAL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                binds);
    });
}

// ---- "L" ----
// pay point, employee number, repayment, surname, first name, loan number, date (not used), one more.

QString prepareRepayments(Job& job)
{
    prepareLoanBook(job);
    job.before.push_back([&job](Database& db) {
        for (const Employee& e : job.list)
            db.exec(QStringLiteral("update QVLOAN set L6REPAY = 0 where L6COMP = ? and L6NUMBER = ?"), {job.comp, e.number});
    });
    return QString();
}

void checkRepayment(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    if (!pptOnFile(job, p)) return;
    long double repay = 0;
    QString loanno;
    if (!readAmount(f, p, repay, true)) return;
    f.next();   // surname
    f.next();   // first name
    if (!readLoanNo(f, p, loanno)) return;
    if (!job.keys.contains(loanId(e.number, loanno)))
        return p.refuse(QStringLiteral("Loan Number ") + loanno.trimmed() + QStringLiteral(" does not exist"));
    const QString comp = job.comp, number = e.number;
    const double r = double(b10cents(repay));
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update QVLOAN set L6REPAY = ? where L6COMP = ? and L6NUMBER = ? and L6LOANNO = ?"), {r, comp, number, loanno});
    });
}

// ---- "N" ----
// pay point, a field not used, employee number, name, loan number, date, amount, transaction type,
// period, tax year, description, reference, comment, one more.

QString prepareTransactions(Job& job)
{
    const QString& t = job.opt.trans;
    if (t != QLatin1String("All") && t != QLatin1String("YTD") && t != QLatin1String("None"))
        return QStringLiteral("Remove Existing Trans must be All, YTD or None");
    prepareLoanBook(job);
    job.before.push_back([&job](Database& db) {
        if (job.opt.trans == QLatin1String("All"))
            db.exec(QStringLiteral("delete from QVLNTRAN where L5COMP = ?"), {job.comp});
        else if (job.opt.trans == QLatin1String("YTD"))
            db.exec(QStringLiteral("delete from QVLNTRAN where L5COMP = ? and L5TAXYEAR = ?"), {job.comp, ctx().c2taxyear});
    });
    return QString();
}

void checkTransaction(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    if (!pptOnFile(job, p)) return;
    f.next();   // the name
    QString loanno, date;
    long double amt = 0;
    int period = 0, year = 0;
    if (!readLoanNo(f, p, loanno) || !readLoanDate(f, p, date, false) || !readAmount(f, p, amt, true)) return;
    const QString type = f.next();
    static const QString kTypes = QStringLiteral("REJITMLF");
    if (type.size() != 1 || !kTypes.contains(type))
        return p.refuse(QStringLiteral("transaction type ") + quotedText(type) + QStringLiteral(" is not one of R, E, J, I, T, M, L, F"));
    if (!readWhole(f, p, period) || !readWhole(f, p, year)) return;
    const QString tdesc = f.next().left(10), refer = f.next().left(7), comment = f.next().left(40);
    if (!job.keys.contains(loanId(e.number, loanno)))
        return p.refuse(QStringLiteral("Loan Number ") + loanno.trimmed() + QStringLiteral(" does not exist"));
    const QVariantList binds{job.comp, e.number, loanno, yearFirst(date), type, date, double(b10cents(amt)), comment, period, year, tdesc, refer};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update or insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5TRANDATE, L5AMT, L5COMMENT, "
                               "L5PERIOD, L5TAXYEAR, L5TDESC, L5REFER, L5SEM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1') "
                               "matching (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE)"),
                binds);
    });
}

// ---- "H" ----
// employee number, loan amount, a field not used, repayment, first name, surname, one more.

inline const QString kCabsLoan = QStringLiteral("CABS A");

QString prepareCabs(Job& job)
{
    job.opt.pptIncluded = false;
    if (loanPayDateKey().isEmpty()) return QStringLiteral("The pay date of the period is not set: the CABS journals cannot be dated.");
    job.before.push_back([&job](Database& db) {
        Context& c = ctx();
        PayEmployee& pe = payemp();
        PayRun& pr = payrun();
        for (const Employee& e : job.list) {
            QSqlQuery q = db.exec(QStringLiteral("select L6LOANNO from QVLOAN where L6COMP = ? and L6NUMBER = ? and L6ACNT = '501' order by L6LOANNO"),
                                  {job.comp, e.number});
            QStringList loans;
            while (q.next()) loans << q.value(0).toString().left(7);
            if (loans.isEmpty() || !loadLoanEmployee(e.number)) continue;
            pr.loanproject = QStringLiteral("N");
            pr.lveinclude = QStringLiteral("N");
            pr.loannetneg = QStringLiteral("Y");
            for (const QString& loanno : loans) {
                pe.loanno = loanno;
                b200loanbal();
                const long double balance = pe.loanbal;
                if (balance <= 0 || pe.loancode != 501) continue;
                db.exec(QStringLiteral("update or insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5TYPE, L5DATE, L5TRANDATE, L5AMT, L5COMMENT, "
                                       "L5PERIOD, L5TAXYEAR, L5ACTYEAR, L5REFER, L5INTEREST, L5TDESC, L5SEM) "
                                       "values (?, ?, ?, 'J', ?, ?, ?, 'Clear CABS Loan', ?, ?, ?, 'CABS', 0, 'Journal', '1') "
                                       "matching (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE)"),
                        {job.comp, e.number, loanno, loanPayDateKey(), c.c2paydate, double(-balance), c.c2period, c.viewyear, c.viewyear});
                // The loan row carries the balance after its journal.
                b200loanbal();
            }
        }
    });
    return QString();
}

void checkCabs(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    long double amt = 0, repay = 0;
    if (!readAmount(f, p, amt, true)) return;
    f.next();
    if (!readAmount(f, p, repay, true)) return;
    const Context& c = ctx();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const double a = double(b10cents(amt)), r = double(b10cents(repay));
    const QVariantList binds{job.comp, e.number, loanKey(kCabsLoan), today, today, a, 501, c.c2period, c.c2taxyear, r, a};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update or insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6DATE, L6START, L6AMT, L6COMMENT, L6ACNT, L6PERIOD, "
                               "L6TAXYEAR, L6REPAY, L6TYPE, L6BAL, L6REFER) values (?, ?, ?, ?, ?, ?, 'CABS Loan Amount', ?, ?, ?, ?, 'M', ?, 'CABS') "
                               "matching (L6COMP, L6NUMBER, L6LOANNO)"),
                binds);
    });
}

} // namespace

const TypeOps* loanOps(QChar letter)
{
    static const TypeOps newLoans = [] {
        TypeOps t{prepareLoanBook, checkNewLoan, nullptr};
        t.header = 2;
        return t;
    }();
    static const TypeOps repayments = [] {
        TypeOps t{prepareRepayments, checkRepayment, nullptr};
        t.header = 2;
        return t;
    }();
    static const TypeOps transactions = [] {
        TypeOps t{prepareTransactions, checkTransaction, nullptr};
        t.header = 2;
        t.readNumber = [](LineFields& f) {
            f.next();   // a field not used
            return f.next();
        };
        return t;
    }();
    static const TypeOps cabs = [] {
        TypeOps t{prepareCabs, checkCabs, nullptr};
        t.currentEmployees = true;
        return t;
    }();
    switch (letter.unicode()) {
    case 'G': return &newLoans;
    case 'L': return &repayments;
    case 'N': return &transactions;
    case 'H': return &cabs;
    default: return nullptr;
    }
}

} // namespace qv::import
