// The loan types of the standard import:
//   "G" new loans with their amounts, repayments and balances;
//   "L" the repayment of every loan replaced (loans the file does not name repay 0);
//   "N" the loan transaction history, after the clearing chosen (all, this tax year's, none);
//   "H" the CABS building society's layout: each employee's loan "CABS A" brought to the file's
//       amount by journal (a new one made), those the file leaves out written off.
// Loan numbers are kept right-justified in 7 (loanKey). A line naming a loan number that cannot be
// written (taken, too long, or a loan the employee does not have) refuses the file, and so does a
// line of an employee and loan (for "N" and the transaction's date and type) an earlier line has.
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/text.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "input/loancapture.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

#include <map>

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
    p.key = QStringLiteral("loan number ") + loanno.trimmed();   // as the file names it, before any "A"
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
    p.key = QStringLiteral("loan number ") + loanno.trimmed();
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
    p.key = QStringLiteral("loan number ") + loanno.trimmed() + QStringLiteral(", date ") + date + QStringLiteral(" and type ") + type;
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
//
// The file gives each employee's CABS loan as it now stands: the loan "CABS A" is brought to the
// file's amount by one journal on the period's pay date ("CABS" its reference), and the loan of a
// current employee the file leaves out is written off the same way. The loan row keeps its
// original amount and its history, so that its amount with its transactions always gives its
// balance. The balance the journal starts from leaves out a CABS journal of the same pay date, so
// the same file imported again in the period writes the same journal again: nothing changes. No
// other loan (a captured loan of code 501 among them) is touched.

inline const QString kCabsLoan = QStringLiteral("CABS A");
inline const QString kCabsRefer = QStringLiteral("CABS");

// The CABS loan of an employee before the import: its balance without this pay date's CABS journal.
struct CabsLoan {
    long double balance = 0;
};

// The loans "CABS A" of the run's employees, read in the check pass; empty in `why` when every one
// can take its journal.
std::map<QString, CabsLoan> readCabsLoans(const Job& job, QString& why)
{
    std::map<QString, CabsLoan> out;
    Database& db = dm().ibquorin;
    const QString loanno = loanKey(kCabsLoan), payKey = loanPayDateKey();
    for (const Employee& e : job.list) {
        QSqlQuery q = db.exec(QStringLiteral("select L6AMT, L6ACNT, L6REPAY, L6PCENT, L6TAXYEAR, L6PERIOD from QVLOAN "
                                             "where L6COMP = ? and L6NUMBER = ? and L6LOANNO = ?"),
                              {job.comp, e.number, loanno});
        if (!q.next()) continue;
        LoanRecord loan;
        loan.loanno = loanno;
        loan.amt = q.value(0).toDouble();
        loan.acnt = q.value(1).toString().trimmed();
        loan.repay = q.value(2).toDouble();
        loan.pcent = q.value(3).toDouble();
        loan.taxyear = q.value(4).toInt();
        loan.period = q.value(5).toInt();
        q.finish();
        std::vector<LoanTranRecord> trans;
        QSqlQuery t = db.exec(QStringLiteral("select L5DATE, L5TYPE, L5TAXYEAR, L5PERIOD, L5AMT, L5REFER from QVLNTRAN "
                                             "where L5COMP = ? and L5NUMBER = ? and L5LOANNO = ? order by L5DATE, L5TYPE"),
                              {job.comp, e.number, loanno});
        while (t.next()) {
            LoanTranRecord r;
            r.date = t.value(0).toString().trimmed();
            r.type = t.value(1).toString().trimmed();
            r.taxyear = t.value(2).toInt();
            r.period = t.value(3).toInt();
            r.amt = t.value(4).toDouble();
            if (r.date == payKey && r.type == QLatin1String("J")) {
                // The journal of this pay date is the import's own, replaced by this run; any other
                // journal there would be lost under it.
                if (t.value(5).toString().trimmed() == kCabsRefer) continue;
                why = QStringLiteral("Employee ") + e.number + QStringLiteral(": loan ") + kCabsLoan + QStringLiteral(" already has a journal dated ") +
                      ctx().c2paydate + QStringLiteral(" that is not the CABS import's.");
                return {};
            }
            trans.push_back(r);
        }
        LoanBalanceMode plain;
        plain.project = QStringLiteral("N");
        out[e.number].balance = loanFigures(loan, trans, plain).bal;
    }
    return out;
}

// The journal that takes the CABS loan of `number` from `from` to `to` on the pay date (none, and
// an earlier one of the date removed, when they are the same); then the loan row's balance and
// paid-up state worked out again from its history.
void writeCabsJournal(Database& db, const QString& comp, const QString& number, long double from, long double to)
{
    const Context& c = ctx();
    const QString loanno = loanKey(kCabsLoan);
    const double amt = double(b10cents(to - from));
    if (amt == 0) {
        db.exec(QStringLiteral("delete from QVLNTRAN where L5COMP = ? and L5NUMBER = ? and L5LOANNO = ? and L5DATE = ? and L5TYPE = 'J' "
                               "and L5REFER = ?"),
                {comp, number, loanno, loanPayDateKey(), kCabsRefer});
    } else {
        const QString comment = to == 0 ? QStringLiteral("Clear CABS Loan") : QStringLiteral("CABS Loan Amount");
        db.exec(QStringLiteral("update or insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5TYPE, L5DATE, L5TRANDATE, L5AMT, L5COMMENT, "
                               "L5PERIOD, L5TAXYEAR, L5ACTYEAR, L5REFER, L5INTEREST, L5TDESC, L5SEM) "
                               "values (?, ?, ?, 'J', ?, ?, ?, ?, ?, ?, ?, ?, 0, 'Journal', '1') "
                               "matching (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE)"),
                {comp, number, loanno, loanPayDateKey(), c.c2paydate, amt, comment, c.c2period, c.viewyear, c.viewyear, kCabsRefer});
    }
}

// The loan row's balance, repayment cap and paid-up fields from its amount and history (the
// balance routine, without this period's repayment taken off).
void storeCabsBalance(const QString& number)
{
    if (!loadLoanEmployee(number)) return;
    PayRun& pr = payrun();
    pr.loanproject = QStringLiteral("N");
    pr.lveinclude = QStringLiteral("N");
    pr.loannetneg = QStringLiteral("Y");
    payemp().loanno = loanKey(kCabsLoan);
    b200loanbal();
}

struct CabsRun {
    bool loaded = false;
    QString why;                 // a loan that cannot take its journal
    std::map<QString, CabsLoan> loans;
    QHash<QString, int> lines;   // employee -> the line that names him
};

CabsRun& cabsRun()
{
    static CabsRun r;
    return r;
}

// The CABS loans read once, when the employee list is in hand; false with the reason when one of
// them cannot take its journal.
bool loadCabsLoans(const Job& job, QString& why)
{
    CabsRun& run = cabsRun();
    if (!run.loaded) {
        run.loaded = true;
        run.loans = readCabsLoans(job, run.why);
    }
    why = run.why;
    return why.isEmpty();
}

QString prepareCabs(Job& job)
{
    job.opt.pptIncluded = false;
    if (loanPayDateKey().isEmpty()) return QStringLiteral("The pay date of the period is not set: the CABS journals cannot be dated.");
    cabsRun() = CabsRun();
    // The loans of the employees the file leaves out are written off after the lines.
    job.after.push_back([&job](Database& db) {
        const CabsRun& r = cabsRun();
        for (const auto& [number, loan] : r.loans) {
            if (r.lines.contains(number)) continue;
            writeCabsJournal(db, job.comp, number, loan.balance, loan.balance > 0 ? 0 : loan.balance);
            storeCabsBalance(number);
        }
    });
    return QString();
}

// After the check pass: a file with no line that reached its check still writes the loans off.
bool confirmCabs(Job& job, std::vector<Plan>&)
{
    QString why;
    if (loadCabsLoans(job, why)) return true;
    dialogs().message(why);
    return false;
}

void checkCabs(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    long double amt = 0, repay = 0;
    if (!readAmount(f, p, amt, true)) return;
    f.next();
    if (!readAmount(f, p, repay, true)) return;
    if (amt < 0 || repay < 0) return p.refuse(QStringLiteral("a CABS loan amount or repayment below 0"));
    QString why;
    if (!loadCabsLoans(job, why)) return p.refuse(why);
    CabsRun& run = cabsRun();
    if (!run.lines.contains(e.number)) run.lines.insert(e.number, p.lineNo);   // a second line refuses the file
    const Context& c = ctx();
    const QString comp = job.comp, number = e.number;
    const long double to = b10cents(amt);
    const double r = double(b10cents(repay));
    if (const auto it = run.loans.find(number); it != run.loans.end()) {
        const long double from = it->second.balance;
        return p.writes([=](Database& db) {
            writeCabsJournal(db, comp, number, from, to);
            db.exec(QStringLiteral("update QVLOAN set L6REPAY = ? where L6COMP = ? and L6NUMBER = ? and L6LOANNO = ?"),
                    {r, comp, number, loanKey(kCabsLoan)});
            storeCabsBalance(number);
        });
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QVariantList binds{comp, number, loanKey(kCabsLoan), today, today, double(to), 501, c.c2period, c.c2taxyear, r, double(to), kCabsRefer};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6DATE, L6START, L6AMT, L6COMMENT, L6ACNT, L6PERIOD, "
                               "L6TAXYEAR, L6REPAY, L6TYPE, L6BAL, L6REFER) values (?, ?, ?, ?, ?, ?, 'CABS Loan Amount', ?, ?, ?, ?, 'M', ?, ?)"),
                binds);
        storeCabsBalance(number);
    });
}

} // namespace

const TypeOps* loanOps(QChar letter)
{
    static const TypeOps newLoans = [] {
        TypeOps t{prepareLoanBook, checkNewLoan, nullptr};
        t.header = 2;
        t.oneLineEach = true;   // a line twice would take the loan on twice
        return t;
    }();
    static const TypeOps repayments = [] {
        TypeOps t{prepareRepayments, checkRepayment, nullptr};
        t.header = 2;
        t.oneLineEach = true;
        return t;
    }();
    static const TypeOps transactions = [] {
        TypeOps t{prepareTransactions, checkTransaction, nullptr};
        t.header = 2;
        t.oneLineEach = true;
        t.readNumber = [](LineFields& f) {
            f.next();   // a field not used
            return f.next();
        };
        return t;
    }();
    static const TypeOps cabs = [] {
        TypeOps t{prepareCabs, checkCabs, nullptr};
        t.currentEmployees = true;
        t.oneLineEach = true;
        t.confirm = confirmCabs;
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
