/*
 * Reads and changes an employee's loans in qvloan and their transactions in qvlntran for the
 * company held in the context. Loan numbers come in as typed and pass through loanKey before they
 * reach a statement. A change makes its refusals first, then writes the loan rows and the
 * company's p7flag87 in one RunTransaction, and after the commit brings the flag in memory and the
 * open cursors into line. workLoanBalance takes another path: it loads the employee, sets the
 * shared payemp() and payrun() state, lets the balance routine work on it and leaves the pay flag
 * alone. Database errors inside these transactions are shown as a message and returned as failure.
 */
#include "input/loancapture.h"

#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using inputhelpers::db;

QString cut(const QString& s, int n) { return s.left(n); }
QString trimmed(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

// loanOf reads these columns by position, 0 to 10, so a column added or moved here has to be moved
// there as well.
const char* const kLoanColumns = "l6loanno, l6date, l6acnt, l6type, l6amt, l6repay, l6pcent, l6bal, l6interest, l6refer, l6comment";

// Expects a row selected with kLoanColumns and already stepped onto with next(). A stored date
// that is not in dd/MM/yyyy form gives an invalid QDate, and a null amount reads as 0.
LoanDetails loanOf(const QSqlQuery& q)
{
    LoanDetails d;
    // Only the padding at the end goes: the leading blanks are part of the key and are needed to
    // find the row again.
    d.loanno = storedKey(q.value(0).toString());
    d.date = QDate::fromString(trimmed(q, 1), QStringLiteral("dd/MM/yyyy"));
    d.code = loanCodeFromText(trimmed(q, 2));
    d.type = trimmed(q, 3);
    d.amt = q.value(4).toDouble();
    d.repay = q.value(5).toDouble();
    d.pcent = q.value(6).toDouble();
    d.bal = q.value(7).toDouble();
    d.interest = q.value(8).toDouble();
    d.refer = trimmed(q, 9);
    d.comment = trimmed(q, 10);
    return d;
}

// The refusals every change makes first: enquiry-only access, and a major run holding the lock.
bool mayChange()
{
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquiryOnly);
        return false;
    }
    return !majorRunLocked();
}

// Runs inside the caller's transaction, before its commit, so the flag and the loan change are
// kept or dropped together.
void payMustBeGenerated(const QString& comp)
{
    db().exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {comp});
}

// Called only after the commit. Set earlier, the context would say "N" even when the database had
// dropped the change. Both fields get the same letter.
void payMarkedInMemory()
{
    Context& c = ctx();
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
}

// Brings the loan and transaction cursors up to date with what was just committed. A cursor that
// is not active is left alone, so nothing is opened here.
void settleCursors()
{
    if (dm().qvloantbl.isActive()) dm().qvloantbl.refresh();
    if (dm().qvlntrantbl.isActive()) dm().qvlntrantbl.refresh();
}

} // namespace

// The blanks around the typed text go first, so "12" and " 12 " give the same key: five blanks and
// then 12.
QString loanKey(const QString& typed) { return a22rightjustify(typed.trimmed(), 7); }

QString storedKey(const QString& value)
{
    // Cuts from the end only. "     12  " becomes "     12", whereas trimmed() would also take the
    // blanks in front and the key would no longer match a right-justified number.
    QString v = value;
    while (v.endsWith(QLatin1Char(' '))) v.chop(1);
    return v;
}

int loanCodeFromText(const QString& acnt)
{
    // "502 Car" gives 502. A text shorter than three characters, such as "50", is not converted at
    // all, so ok stays false and the result is 501, as it is for "5A1", where the conversion
    // fails. The range 500 to 550 is not tested here.
    const QString t = acnt.trimmed();
    bool ok = false;
    const int code = t.size() >= 3 ? t.left(3).toInt(&ok) : 0;
    return ok ? code : 501;
}

bool loadLoanEmployee(const QString& typed)
{
    Context& c = ctx();
    const QString number = storedKey(typed);
    // A run that walks the company's loans reads the master rows with them (LoanWalkReads).
    static const KeyedSelect master{"m1name, m1first, m1cost, m1ppt, m1current, m1absent", "qvmaster", "m1comp", "m1number", "", ""};
    KeyRows q = keyedRows(db(), master, c.c2comp, number);
    // Leaves before the context is touched, so after a false result it still holds the employee
    // loaded before. Callers must test the result before they use m1number and the other fields.
    if (!q.next()) return false;
    const auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
    c.m1number = number;
    c.m1name = text(0);
    c.m1first = text(1);
    // Cost centre and pay point are taken with their padding, unlike the names and the two flags
    // around them.
    c.m1cost = q.value(2).toString();
    c.m1ppt = q.value(3).toString();
    c.m1current = text(4);
    c.m1absent = text(5);
    // Absence is tested first and wins: an employee with both flags at "Y" gets "A". "Y" needs
    // current without absent, and "N" is what remains.
    payrun().empstatus = c.m1absent == QLatin1String("Y") ? QStringLiteral("A")
                                                          : (c.m1current == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}

// An employee without loans gives an empty list, the same result as an employee number that is not
// on file.
std::vector<LoanDetails> employeeLoans(const QString& number)
{
    std::vector<LoanDetails> out;
    QSqlQuery q = db().exec(QStringLiteral("select %1 from qvloan where l6comp = ? and l6number = ? order by l6loanno")
                                .arg(QLatin1String(kLoanColumns)),
                            {ctx().c2comp, number});
    while (q.next()) out.push_back(loanOf(q));
    return out;
}

bool readLoan(const QString& number, const QString& loanno, LoanDetails& out)
{
    QSqlQuery q = db().exec(QStringLiteral("select %1 from qvloan where l6comp = ? and l6number = ? and l6loanno = ?")
                                .arg(QLatin1String(kLoanColumns)),
                            {ctx().c2comp, number, loanKey(loanno)});
    // `out` is written only when the row is found, so the caller's earlier contents survive a
    // false result.
    if (!q.next()) return false;
    out = loanOf(q);
    return true;
}

// The result 0 is also a possible balance, so a caller who must tell a paid-up loan from a failure
// has to pass `ok`.
double workLoanBalance(const QString& number, const QString& loanno, const QString& loanproject, bool* ok)
{
    // Set to false before anything else, so the early returns below need not touch it. It turns
    // true only after the commit.
    if (ok) *ok = false;
    if (!loadLoanEmployee(number)) return 0;
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    try {
        RunTransaction run;
        // f146rdloan gets no arguments: the loan number goes to it through payemp() and its answer
        // comes back in foundflag, so this line must come before the call.
        e.loanno = loanKey(loanno);
        f146rdloan();
        if (ctx().foundflag != QLatin1String("Y")) return 0;
        // The three modes are shared state of the pay run, set afresh before b200loanbal because
        // an earlier calculation may have left others. They are not put back afterwards.
        r.loanproject = loanproject;
        r.lveinclude = QStringLiteral("N");
        r.loannetneg = QStringLiteral("Y");
        b200loanbal();
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("Cannot work out the balance of Loan No. ") + loanno.trimmed() + QStringLiteral(": ")
                          + failureCause(err));
        return 0;
    }
    // Reached only when the balance routine's writes are committed. The refresh lets open cursors
    // show the loan row as rewritten.
    settleCursors();
    if (ok) *ok = true;
    return double(e.loanbal);
}

LoanCode loanCodeOf(int code)
{
    LoanCode c;
    QSqlQuery q = db().exec(QStringLiteral("select d1type, d1desc from qvdedn where d1comp = ? and d1dedn = ?"), {ctx().c2comp, code});
    // A code that is not on file comes back as a LoanCode with code 0 and empty texts, which is
    // how the caller can tell.
    if (!q.next()) return c;
    c.code = code;
    c.type = trimmed(q, 0);
    c.desc = trimmed(q, 1);
    return c;
}

std::vector<LoanCode> loanCodes()
{
    std::vector<LoanCode> out;
    QSqlQuery q = db().exec(QStringLiteral("select d1dedn, d1type, d1desc from qvdedn where d1comp = ? and d1dedn > 499 and "
                                           "d1dedn < 551 order by d1dedn"),
                            {ctx().c2comp});
    while (q.next()) out.push_back({q.value(0).toInt(), trimmed(q, 1), trimmed(q, 2)});
    return out;
}

std::vector<LoanTransaction> loanTransactions(const QString& number, const QString& loanno)
{
    std::vector<LoanTransaction> out;
    // l5date holds the date as text with the year first, so ordering by that text is ordering by
    // time. l5trandate, with the day first, would not sort that way.
    QSqlQuery q = db().exec(QStringLiteral("select l5date, l5type, l5trandate, l5refer, l5comment, l5tdesc, l5amt, l5taxyear, "
                                           "l5period from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? order by "
                                           "l5date, l5type"),
                            {ctx().c2comp, number, loanKey(loanno)});
    while (q.next()) {
        LoanTransaction t;
        t.date = trimmed(q, 0);
        t.type = trimmed(q, 1);
        t.trandate = trimmed(q, 2);
        t.refer = trimmed(q, 3);
        t.comment = trimmed(q, 4);
        t.tdesc = trimmed(q, 5);
        t.amt = q.value(6).toDouble();
        t.taxyear = q.value(7).toInt();
        t.period = q.value(8).toInt();
        out.push_back(t);
    }
    return out;
}

// Writes in two steps: a missing row is first inserted with its key and amount, then one update
// fills the other fields for new and existing loans alike. A field added to the update therefore
// reaches both cases.
bool saveloan(const QString& number, const LoanDetails& d)
{
    if (!mayChange()) return false;
    const Context& c = ctx();
    const QString comp = c.c2comp;
    const QString loanno = loanKey(d.loanno);
    const QString date = d.date.toString(QStringLiteral("dd/MM/yyyy"));
    try {
        RunTransaction run;
        // The employee is looked up inside the transaction. The return leaves before the commit,
        // with nothing written yet.
        if (!db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number = ?"), {comp, number}).toInt()) {
            dialogs().message(QStringLiteral("Invalid Employee Number"));
            return false;
        }
        const bool exists = db().scalar(QStringLiteral("select count(*) from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"),
                                        {comp, number, loanno})
                                .toInt()
                            > 0;
        // This is the only place where l6amt is written. For a loan already on file, d.amt is
        // ignored.
        if (!exists)
            db().exec(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6amt) values (?, ?, ?, ?)"),
                      {comp, number, loanno, d.amt});
        // The original amount of a loan on file stays as it is: it is changed by a journal.
        db().exec(QStringLiteral("update qvloan set l6date = ?, l6start = ?, l6comment = ?, l6acnt = ?, l6period = ?, l6taxyear = ?, "
                                 "l6repay = ?, l6pcent = ?, l6type = ?, l6bal = ?, l6refer = ?, l6pdupdate = '', l6endyear = 0 "
                                 "where l6comp = ? and l6number = ? and l6loanno = ?"),
                  {date, date, cut(d.comment, 40), QString::number(d.code), c.c2period, c.c2taxyear, d.repay, d.pcent,
                   d.type.isEmpty() ? QStringLiteral("M") : d.type.left(1), d.bal, cut(d.refer, 7), comp, number, loanno});
        // Must stand before the commit: a saved loan without the flag would leave pay figures
        // standing that were worked out from the old loan.
        payMustBeGenerated(comp);
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("Cannot save Loan No. ") + loanno.trimmed() + QStringLiteral(": ") + failureCause(err));
        return false;
    }
    payMarkedInMemory();
    settleCursors();
    return true;
}

bool deleteloan(const QString& number, const QString& loanno)
{
    // Tested before loanKey pads the number, since a padded empty number would no longer look
    // empty.
    if (loanno.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please call up Loan you want to delete first"));
        return false;
    }
    // Access is tested here by itself and not through mayChange, because the run lock is asked for
    // later, after the question to the operator.
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquiryOnly);
        return false;
    }
    const QString comp = ctx().c2comp;
    const QString key = loanKey(loanno);
    // Asked before the confirmation, so the operator is not made to confirm a deletion that will
    // be refused anyway.
    if (db().scalar(QStringLiteral("select count(*) from qvlntran where l5comp = ? and l5number = ? and l5loanno = ?"), {comp, number, key})
            .toInt()
        > 0) {
        dialogs().message(QStringLiteral("Cannot Delete Loan No. ") + loanno.trimmed()
                          + QStringLiteral(" as there are Loan Transactions for it"));
        return false;
    }
    if (!dialogs().confirm(QStringLiteral("Confirm you want to delete Loan Number ") + loanno.trimmed())) return false;
    // Asked after the confirmation, so a major run that began while the question stood open is
    // still noticed.
    if (majorRunLocked()) return false;
    try {
        RunTransaction run;
        // Checked again inside the transaction: a transaction written meanwhile keeps the loan.
        if (db().scalar(QStringLiteral("select count(*) from qvlntran where l5comp = ? and l5number = ? and l5loanno = ?"),
                        {comp, number, key})
                .toInt()
            > 0) {
            dialogs().message(QStringLiteral("Cannot Delete Loan No. ") + loanno.trimmed()
                              + QStringLiteral(" as there are Loan Transactions for it"));
            return false;
        }
        db().exec(QStringLiteral("delete from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"), {comp, number, key});
        payMustBeGenerated(comp);
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("Cannot delete Loan No. ") + loanno.trimmed() + QStringLiteral(": ") + failureCause(err));
        return false;
    }
    payMarkedInMemory();
    settleCursors();
    return true;
}

bool deleteallloans()
{
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquiryOnly);
        return false;
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to delete All Loans in the System?"))) return false;
    if (!dialogs().confirm(QStringLiteral("Have you Backed Up your Data Base before this is done?"))) return false;
    const QString comp = ctx().c2comp;
    try {
        RunTransaction run;
        // Takes the major-run lock where the other changes only test it, because this one touches
        // the loans of the whole company. Without the lock nothing is deleted.
        if (!run.takeMajorRunLock()) return false;
        // Transactions and loans go in the same commit, so no transaction is left without its loan
        // if the second statement fails.
        db().exec(QStringLiteral("delete from qvlntran where l5comp = ?"), {comp});
        db().exec(QStringLiteral("delete from qvloan where l6comp = ?"), {comp});
        payMustBeGenerated(comp);
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("Cannot delete the Loans: ") + failureCause(err));
        return false;
    }
    payMarkedInMemory();
    settleCursors();
    return true;
}

QString journalTypeText(const QString& type)
{
    if (type == QLatin1String("E")) return QStringLiteral("Extra Loan");
    if (type == QLatin1String("R")) return QStringLiteral("Repayment");
    if (type == QLatin1String("I")) return QStringLiteral("Interest");
    // The fallback covers "J" and also a type not named above, so an unknown letter is shown as a
    // journal.
    return QStringLiteral("Journal");
}

bool savejournal(const QString& number, const LoanJournal& j)
{
    // Repayments ("R") and interest ("I") are turned away here before any read, so they cannot be
    // overwritten from the screen.
    if (j.type != QLatin1String("J") && j.type != QLatin1String("E")) {
        dialogs().message(QStringLiteral("Transaction cannot be amended"));
        return false;
    }
    if (!mayChange()) return false;
    const Context& c = ctx();
    const QString comp = c.c2comp;
    const QString loanno = loanKey(j.loanno);
    // One date is kept in two forms. 5 March 2024 is "2024/03/05" in the key l5date, which sorts
    // by time, and "05/03/2024" in l5trandate.
    const QString key = j.date.toString(QStringLiteral("yyyy/MM/dd"));
    const QString shown = j.date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString semester = QString::number(c.semester);
    try {
        RunTransaction run;
        if (!db().scalar(QStringLiteral("select count(*) from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"),
                         {comp, number, loanno})
                 .toInt()) {
            dialogs().message(QStringLiteral("Loan No. ") + loanno.trimmed() + QStringLiteral(" is not on file for this Employee"));
            return false;
        }
        // These five values are the whole key. As the type belongs to it, a journal and an extra
        // loan on the same date are two rows, while two journals on one date share a row and the
        // later one replaces the earlier.
        const QVariantList keyBinds{comp, number, loanno, key, j.type};
        if (!db().scalar(QStringLiteral("select count(*) from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and "
                                        "l5date = ? and l5type = ?"),
                         keyBinds)
                 .toInt())
            db().exec(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type) values (?, ?, ?, ?, ?)"), keyBinds);
        // The period comes from the context but both year columns come from the journal, so the
        // two need not belong together. The order of the values must follow the question marks,
        // the five key values last.
        db().exec(QStringLiteral("update qvlntran set l5trandate = ?, l5amt = ?, l5comment = ?, l5period = ?, l5taxyear = ?, "
                                 "l5actyear = ?, l5refer = ?, l5interest = ?, l5tdesc = ?, l5sem = ? where l5comp = ? and "
                                 "l5number = ? and l5loanno = ? and l5date = ? and l5type = ?"),
                  {shown, j.amt, cut(j.comment, 40), c.c2period, j.taxyear, j.taxyear, cut(j.refer, 7), j.interest,
                   journalTypeText(j.type), semester, comp, number, loanno, key, j.type});
        payMustBeGenerated(comp);
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("Cannot save the transaction of Loan No. ") + loanno.trimmed() + QStringLiteral(": ")
                          + failureCause(err));
        return false;
    }
    payMarkedInMemory();
    settleCursors();
    return true;
}

} // namespace qv
