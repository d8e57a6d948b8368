#include "payroll/calc/loans.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "db/database.h"
#include "db/filter.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;
using payhelp::db;

// Types that raise the balance in each walk; every other type lowers it.
bool historyAdds(const QString& t)
{
    return is(t, "M") || is(t, "I") || is(t, "L") || is(t, "J") || is(t, "E") || is(t, "T");
}
bool interestRunAdds(const QString& t)
{
    return is(t, "M") || is(t, "I") || is(t, "J") || is(t, "E") || is(t, "T");
}

using LoanRow = LoanRecord;

template <class Rows>
LoanRow readLoanRow(Rows& q)
{
    LoanRow l;
    // Loan numbers are kept right-justified: only the padding after the number goes.
    QString loanno = q.value(0).toString();
    while (loanno.endsWith(QLatin1Char(' '))) loanno.chop(1);
    l.loanno = loanno;
    l.amt = q.value(1).toDouble();
    l.acnt = q.value(2).toString().trimmed();
    l.repay = q.value(3).toDouble();
    l.pcent = q.value(4).toDouble();
    l.taxyear = q.value(5).toInt();
    l.period = q.value(6).toInt();
    return l;
}

const char* const kLoanColumns = "l6loanno, l6amt, l6acnt, l6repay, l6pcent, l6taxyear, l6period";

// Every loan of the employee, read before any of them is written.
std::vector<LoanRow> employeeLoans()
{
    const Context& c = ctx();
    std::vector<LoanRow> out;
    static const KeyedSelect loans{kLoanColumns, "qvloan", "l6comp", "l6number", "", "l6loanno"};
    KeyRows q = keyedRows(db(), loans, c.c2comp, c.m1number);
    while (q.next()) out.push_back(readLoanRow(q));
    return out;
}

using Tran = LoanTranRecord;

Tran readTran(const QVariant& date, const QVariant& type, const QVariant& taxyear, const QVariant& period, const QVariant& amt)
{
    Tran t;
    t.date = date.toString().trimmed();
    t.type = type.toString().trimmed();
    t.taxyear = taxyear.toInt();
    t.period = period.toInt();
    t.amt = amt.toDouble();
    return t;
}

std::vector<Tran> loanTransactions(const QString& loanno)
{
    const Context& c = ctx();
    std::vector<Tran> out;
    QSqlQuery q = db().exec(QStringLiteral("select l5date, l5type, l5taxyear, l5period, l5amt from qvlntran where l5comp = ? and "
                                           "l5number = ? and l5loanno = ? order by l5date, l5type"),
                            {c.c2comp, c.m1number, loanno});
    while (q.next()) out.push_back(readTran(q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)));
    return out;
}

// A loan number as the engine compares it: the blanks after it do not count.
QString loanKeyText(const QString& loanno)
{
    QString k = loanno;
    while (k.endsWith(QLatin1Char(' '))) k.chop(1);
    return k;
}


// The loan code's type letter, US$ flag, description and percentage from the deduction codes.
struct LoanCodeInfo {
    QString type, usd = QStringLiteral("N"), desc;
    double percent = 0;
};

LoanCodeInfo loanCodeInfo(int code)
{
    const Context& c = ctx();
    LoanCodeInfo info;
    QSqlQuery q = db().exec(QStringLiteral("select d1type, d1nstflag, d1desc, d1percent from qvdedn where d1comp = ? and d1dedn = ?"),
                            {c.c2comp, code});
    if (!q.next()) return info;
    info.type = q.value(0).toString().trimmed();
    QString usd = q.value(1).toString().trimmed();
    if (usd.isEmpty() || is(usd, "R") || (is(usd, "B") && is(c.q1flag25, "N") && is(c.p7flag122, "E")))
        usd = N;
    info.usd = usd;
    info.desc = q.value(2).toString().trimmed();
    info.percent = q.value(3).toDouble();
    return info;
}

void updateLoan(const QString& assignments, QVariantList binds)
{
    const Context& c = ctx();
    binds << c.c2comp << c.m1number << payemp().loanno;
    db().exec(QStringLiteral("update qvloan set ") + assignments + QStringLiteral(" where l6comp = ? and l6number = ? and l6loanno = ?"),
              binds);
}

// Cursors on the loan tables see the rows written here.
void settleLoanCursors()
{
    if (dm().qvloantbl.isActive()) dm().qvloantbl.refresh();
    if (dm().qvlntrantbl.isActive()) dm().qvlntrantbl.refresh();
}

void resetLoanTotals()
{
    PayEmployee& e = payemp();
    e.loanbaltotal = e.loanrepaytotal = e.usdloanbaltotal = e.usdloanrepaytotal = 0;
    e.loannegtotal = e.loanintyear = e.loaninttotal = 0;
    e.loanswithbal = e.loandedncount = e.loanbalcount = 0;
    e.loanlines = {};
}

int periodsAYear()
{
    const QString& paid = ctx().c2paid;
    if (is(paid, "M")) return 12;
    if (is(paid, "W")) return 52;
    return 26;
}

// One counted transaction of the history walk.
void b212addlntran(const Tran& t)
{
    PayEmployee& e = payemp();
    if (historyAdds(t.type)) {
        e.loanbal += t.amt;
        e.loanmovement += t.amt;
        e.loanpaid -= t.amt;
    } else {
        e.loanbal -= t.amt;
        e.loanmovement -= t.amt;
        e.loanpaid += t.amt;
    }
}

} // namespace

LoanRecord readLoanRecord(KeyRows& q) { return readLoanRow(q); }

std::vector<LoanTranRecord> EmployeeLoanTransactions::of(const QString& loanno) const
{
    if (!read) return loanTransactions(loanno);
    const QString k = loanKeyText(loanno);
    for (const auto& [no, trans] : loans)
        if (no == k) return trans;
    return {};
}

namespace {

int loanWalks = 0;   // LoanWalkReads alive

template <class Rows>
void addTransactions(EmployeeLoanTransactions& out, Rows& q)
{
    while (q.next()) {
        const QString loanno = loanKeyText(q.value(0).toString());
        if (out.loans.empty() || out.loans.back().first != loanno) out.loans.emplace_back(loanno, std::vector<Tran>{});
        out.loans.back().second.push_back(readTran(q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)));
    }
}

} // namespace

EmployeeLoanTransactions employeeLoanTransactions()
{
    const Context& c = ctx();
    static const KeyedSelect trans{"l5loanno, l5date, l5type, l5taxyear, l5period, l5amt", "qvlntran", "l5comp", "l5number", "",
                                   "l5loanno, l5date, l5type"};
    EmployeeLoanTransactions out;
    // Their loan numbers, dates and types are compared here as the engine compares them.
    for (const char* column : {"l5loanno", "l5date", "l5type"})
        if (!db().exactTextColumn(QStringLiteral("qvlntran"), QLatin1String(column))) return out;
    out.read = true;
    // Only a loan walk takes them from the company's read: the pay runs, which write other
    // employees' transactions between theirs, read each employee's own.
    if (loanWalks > 0) {
        KeyRows q = keyedRows(db(), trans, c.c2comp, c.m1number);
        addTransactions(out, q);
    } else {
        QSqlQuery q = db().exec(QStringLiteral("select %1 from qvlntran where l5comp = ? and l5number = ? order by %2")
                                    .arg(QLatin1String(trans.columns), QLatin1String(trans.order)),
                                {c.c2comp, c.m1number});
        addTransactions(out, q);
    }
    return out;
}

LoanWalkReads::LoanWalkReads(Database& db) : db_(db), was_(db.readAhead())
{
    db_.setReadAhead(true);
    ++loanWalks;
}

LoanWalkReads::~LoanWalkReads()
{
    --loanWalks;
    if (!was_) db_.setReadAhead(false);
}

QString loanPayDateKey()
{
    const QDate d = shortTextToDate(ctx().c2paydate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString tooManyLoanLinesText(const QString& number, const QString& loanno, int code, double amount)
{
    return QStringLiteral("More than 10 loan repayments for Employee Number %1 - loan %2 (code %3) %4 is deducted without a "
                          "payslip loan line")
        .arg(number, loanno, QString::number(code), QString::number(amount, 'f', 2));
}

void b220loancode()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const QString acnt = e.loanacnt.trimmed();
    bool ok = false;
    const int code = acnt.size() >= 3 ? acnt.left(3).toInt(&ok) : 0;
    e.loancode = ok ? code : 501;
    c.dedncode = e.loancode;
}

namespace {

// The interest-run walk over the loan's transactions (as they stand after the period's generated ones
// were removed).
void accloan(const std::vector<Tran>& trans)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    long double balance = e.loanamt;
    for (const Tran& t : trans) {
        const long double amount = b10cents(t.amt);
        if (interestRunAdds(t.type))
            balance += amount;
        else
            balance -= amount;
        if (is(c.p7flag106, "N") && is(t.type, "I"))
            e.loanintyear += amount;
    }
    balance = b10cents(balance);
    e.loanbal = balance < 0 ? 0 : balance;
}

// b214dellntran's condition on one transaction of the loan in hand.
bool generatedThisPeriod(const Tran& t, const QString& payDateKey)
{
    const Context& c = ctx();
    return t.taxyear == c.c2taxyear && (t.period == c.c2period || t.date == payDateKey)
           && (is(t.type, "I") || is(t.type, "M") || is(t.type, "F") || is(t.type, "T"));
}

} // namespace

void b213accloan() { accloan(loanTransactions(payemp().loanno)); }

void b214dellntran()
{
    const Context& c = ctx();
    db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5taxyear = ? and "
                             "(l5period = ? or l5date = ?) and l5type in ('I', 'M', 'F', 'T')"),
              {c.c2comp, c.m1number, payemp().loanno, c.c2taxyear, c.c2period, loanPayDateKey()});
}

namespace {

// b218writeloantran; `standing`, when given, the loan's transactions as they stand: the key's
// delete is run only when one of them has the key.
void writeloantran(const std::vector<Tran>* standing)
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const QString date = loanPayDateKey();
    // The key is the loan, date and type: a transaction of this type on the pay date is replaced.
    const bool taken = !standing || std::any_of(standing->begin(), standing->end(), [&](const Tran& t) {
        return t.date == date && t.type == e.loantrantype;
    });
    if (taken)
        db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5date = ? and l5type = ?"),
                  {c.c2comp, c.m1number, e.loanno, date, e.loantrantype});
    db().exec(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5trandate, l5amt, l5comment, l5tdesc, "
                             "l5period, l5taxyear, l5actyear, l5bint, l5sem) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {c.c2comp, c.m1number, e.loanno, date, e.loantrantype, c.c2paydate, double(e.loaninterest), e.loantrandesc,
               e.loantrandesc, c.c2period, c.c2taxyear, c.c2taxyear, double(e.loanpcent), QString::number(c.semester)});
}

} // namespace

void b218writeloantran() { writeloantran(nullptr); }

void dropinterestrows()
{
    const Context& c = ctx();
    if (c.p7intdedncode <= 0) return;
    Tqvdtm& d = dm();
    d.ibquorin.exec(QStringLiteral("delete from qvless where l1comp = ? and l1number = ? and l1dedn = ?"),
                    {c.c2comp, c.m1number, c.p7intdedncode});
    if (d.qvlesstbl.isActive()) d.qvlesstbl.refresh();
}

namespace {

// b217loanint; `standing` as for writeloantran.
void loanint(const std::vector<Tran>* standing)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const long double interest = b10cents(b10cents(e.loanbal * e.loanpcent) / periodsAYear() / 100);
    e.loaninterest = interest;
    e.loaninttotal += interest;
    e.pendingdednamt += double(interest);
    if (interest <= 0) return;
    e.loanintyear += interest;
    e.loantrantype = QStringLiteral("I");
    e.loantrandesc = QStringLiteral("Interest");
    writeloantran(standing);
    e.loanbal += interest;
    if (c.p7intdedncode > 0) {
        e.loantrantype = QStringLiteral("T");
        e.loantrandesc = QStringLiteral("Repay Int");
        e.loaninterest = -interest;
        writeloantran(standing);
        e.loaninterest = interest;
        e.loanbal -= interest;
    }
}

} // namespace

void b217loanint() { loanint(nullptr); }

namespace {

// Whether the loan in hand is repaid from his US$ pay: a US$ loan of an employee paid in both
// currencies or by percentage split, or a local one converted for an employee paid this period
// in US$ alone.
bool loanOffUsdPay()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const bool usdloan = is(e.loanusd, "Y");
    return (e.loansfromusdpay && !usdloan) || (usdloan && (c.bothmode || c.pcentmode));
}

} // namespace

namespace {

// b219postlndedn with the loan code's row as read.
void postlndedn(const LoanCodeInfo& info)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    ++e.loandedncount;
    c.d1desc = info.desc;
    e.dednpcent = info.percent;
    if (!is(c.q1flag46, "Y")) return;
    if (e.loandedncount <= 10) {
        PayEmployee::LoanLine& l = e.loanlines[size_t(e.loandedncount)];
        l.code = e.loancode;
        l.loanno = e.loanno.trimmed();   // shown on the payslip
        l.repay = double(e.loanrowamount);
        l.balance = double(e.loanconvbal);
    } else {
        dialogs().message(tooManyLoanLinesText(c.m1number, e.loanno.trimmed(), e.loancode, double(e.loanrowamount)));
    }
    c.dedncode = e.loancode;
    c.rowamount = double(e.loanrowamount);
    f242newdedn();
    // Repaid from his US$ pay (a US$ loan of pay in two currencies, or a local one converted at
    // the cross rate): the line is one of his US$ deductions.
    if (loanOffUsdPay() && e.newdednslot >= 1 && e.newdednslot <= 20)
        e.dednslots[size_t(e.newdednslot)].usdpay = true;
}

} // namespace

void b219postlndedn() { postlndedn(loanCodeInfo(payemp().loancode)); }

void b215calculateinterest()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    resetLoanTotals();
    r.loanproject = Y;
    r.loannetneg = Y;
    e.anyloans = N;
    e.pendingdednamt = 0;
    e.loaninttotal = 0;

    const std::vector<LoanRow> loans = employeeLoans();
    // (An employee without loans has no transactions to read: most of a pay run's employees.)
    const EmployeeLoanTransactions held = loans.empty() ? EmployeeLoanTransactions{} : employeeLoanTransactions();
    // The loan codes' rows, each read once for his loans (nothing here writes them).
    std::vector<std::pair<int, LoanCodeInfo>> codeRows;
    const auto codeInfo = [&codeRows](int code) {
        for (const auto& [known, info] : codeRows)
            if (known == code) return info;
        codeRows.emplace_back(code, loanCodeInfo(code));
        return codeRows.back().second;
    };
    for (const LoanRow& loan : loans) {
        e.loanno = loan.loanno;
        e.loanamt = e.loanbal = loan.amt;
        e.loanacnt = loan.acnt;
        e.loanrepay = e.loanrepayread = loan.repay;
        e.loanpcent = loan.pcent;
        e.loaninterest = 0;
        b220loancode();
        // A run of one loan code leaves the loans of the other codes as they are, their interest
        // transactions of the period included.
        if (is(r.oneloancode, "Y") && e.loancode != r.chosenloancode) continue;
        if (!is(r.oneloancode, "Y") && !is(r.oneloancode, "N")) continue;
        // The loan's transactions as they stand once the period's generated ones are removed: read
        // with the employee's others before the loop, the removal run only when it finds one.
        std::vector<Tran> trans = held.of(loan.loanno);
        if (is(c.p7flag106, "Y")) {
            const QString payDateKey = loanPayDateKey();
            const auto generated = [&](const Tran& t) { return generatedThisPeriod(t, payDateKey); };
            if (!held.read || std::any_of(trans.begin(), trans.end(), generated)) {
                b214dellntran();
                trans.erase(std::remove_if(trans.begin(), trans.end(), generated), trans.end());
                if (!held.read) trans = loanTransactions(e.loanno);
            }
        }
        if (e.loancode >= 500) {
            const LoanCodeInfo info = codeInfo(e.loancode);
            e.loantype = info.type;
            e.loanusd = info.usd;
        } else {
            e.loantype = QStringLiteral("M");
            e.loanusd = N;
        }
        accloan(trans);
        long double repay = e.loanrepay;
        if ((e.loanbal <= 0 && repay > 0) || repay < 0)
            repay = 0;
        else if (e.loanbal < repay)
            repay = e.loanbal;
        e.loanrepay = repay;
        if (repay != e.loanrepayread)
            updateLoan(QStringLiteral("l6repay = ?"), {double(repay)});
        e.loanbal -= repay;
        e.loanrowamount = repay;
        e.loanconvbal = e.loanbal;
        // A company paying in US$ deducts a local-currency loan at the period's cross rate; so does
        // the run for an employee in both currencies whose pay of the period is all in US$: his
        // local pay could bear none of it.
        const bool fromusd = e.loansfromusdpay && !is(e.loanusd, "Y");
        const bool convert = fromusd || (is(c.p7flag122, "A") && is(c.anyzwgperiod, "Y") && !is(e.loanusd, "Y"));
        if (repay > 0) {
            if (convert) {
                e.loanrowamount = b05frate(repay, c.c3crossrate);
                e.loanconvbal = b05frate(e.loanbal, c.c3crossrate);
            }
            postlndedn(codeInfo(e.loancode));
        }

        const bool current = is(c.m1current, "Y");
        if (e.loanbal >= 1 && !is(e.loantype, "N") && is(c.p7flag106, "Y") && current) {
            e.loanpcent = is(e.loantype, "F") ? loan.pcent : c.p7loanint;
            loanint(&trans);
            updateLoan(QStringLiteral("l6bal = ?, l6interest = ?, l6pdupdate = ?, l6endyear = ?, l6cost = ?, l6curr = ?, l6ppt = ?"),
                       {double(e.loanbal), double(e.loaninterest), QString(), 0, c.m1cost, payrun().empstatus, c.m1ppt});
        } else if (current && repay > 0) {
            updateLoan(QStringLiteral("l6ppt = ?, l6cost = ?, l6curr = ?"), {c.m1ppt, c.m1cost, payrun().empstatus});
        }

        // The totals are what is deducted: the converted figures when the loan was converted.
        const long double balance = convert ? b05frate(e.loanbal, c.c3crossrate) : e.loanbal;
        if (loanOffUsdPay()) {
            e.usdloanbaltotal += balance;
            e.usdloanrepaytotal += e.loanrowamount;
        } else {
            e.loanbaltotal += balance;
            e.loanrepaytotal += e.loanrowamount;
        }
    }
    if (e.loanrepaytotal > 0 || e.usdloanrepaytotal > 0) {
        e.anyloans = Y;
        ++e.loanswithbal;
    }
    settleLoanCursors();
}

// ---- balances within a period range ----------------------------------------------------------

void b210loantrans()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const bool asAt = is(payrun().lveinclude, "Y");
    for (const Tran& t : loanTransactions(e.loanno)) {
        e.loanhastrans = Y;
        const bool counted = !asAt || t.taxyear < c.viewyear || (t.taxyear == c.viewyear && t.period <= c.fromperiod);
        if (!counted) continue;
        b212addlntran(t);
        if (t.date > e.loanlastdate) e.loanlastdate = t.date;
    }
}

int loanCodeOf(const QString& acnt)
{
    const QString a = acnt.trimmed();
    bool ok = false;
    const int code = a.size() >= 3 ? a.left(3).toInt(&ok) : 0;
    return ok ? code : 501;
}

LoanFigures loanFigures(const LoanRecord& loan, const std::vector<LoanTranRecord>& trans, const LoanBalanceMode& mode)
{
    LoanFigures f;
    f.repay = loan.repay;
    if (mode.asAt && !(loan.taxyear < mode.viewyear || (loan.taxyear == mode.viewyear && loan.period <= mode.fromperiod)))
        return f;
    f.workedOut = true;
    f.code = loanCodeOf(loan.acnt);
    f.bal = loan.amt;
    for (const LoanTranRecord& t : trans) {
        f.hasTrans = true;
        const bool counted = !mode.asAt || t.taxyear < mode.viewyear || (t.taxyear == mode.viewyear && t.period <= mode.fromperiod);
        if (!counted) continue;
        if (historyAdds(t.type)) {
            f.bal += t.amt;
            f.movement += t.amt;
            f.paid -= t.amt;
        } else {
            f.bal -= t.amt;
            f.movement -= t.amt;
            f.paid += t.amt;
        }
        if (t.date > f.lastdate) f.lastdate = t.date;
    }
    const bool capped = is(mode.project, "Y") || is(mode.project, "R");
    if (capped && !mode.asAt) {
        if (f.bal <= 0 || f.repay < 0)
            f.repay = 0;
        else if (f.bal < f.repay)
            f.repay = f.bal;
    }
    f.hadBalance = f.bal > 0 || f.repay > 0;
    if (is(mode.project, "Y") && !mode.asAt)
        f.bal -= f.repay;
    f.bal = b10cents(f.bal);
    f.repay = b10cents(f.repay);
    if (f.bal <= 0 && !f.lastdate.isEmpty() && f.hasTrans) {
        const QStringList parts = f.lastdate.split(QLatin1Char('/'));
        if (parts.size() == 3) {
            f.pdupdate = parts[2] + QLatin1Char('/') + parts[1] + QLatin1Char('/') + parts[0];
            f.endyear = parts[0].toInt();
        }
        f.pdup = Y;
    }
    return f;
}

LoanFigures b200loanbalfigures(const QString& loanno, const LoanBalanceMode& mode)
{
    const Context& c = ctx();
    QSqlQuery q = db().exec(QStringLiteral("select %1 from qvloan where l6comp = ? and l6number = ? and l6loanno = ?")
                                .arg(QLatin1String(kLoanColumns)),
                            {c.c2comp, c.m1number, loanno});
    if (!q.next()) return {};
    const LoanRow loan = readLoanRow(q);
    return loanFigures(loan, loanTransactions(loan.loanno), mode);
}

namespace {

// b205histloan of the loan's row and its transactions as read.
void histloan(const LoanRow& loan, const std::vector<Tran>& trans)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    e.loanrepay = e.loanrepayread = loan.repay;
    LoanBalanceMode mode;
    mode.project = r.loanproject;
    mode.asAt = is(r.lveinclude, "Y");
    mode.viewyear = c.viewyear;
    mode.fromperiod = c.fromperiod;
    const LoanFigures f = loanFigures(loan, trans, mode);
    if (!f.workedOut)
        return;

    e.loanacnt = loan.acnt;
    b220loancode();
    e.loanamt = loan.amt;
    e.loanbal = f.bal;
    e.loanrepay = f.repay;
    e.loanmovement = f.movement;
    e.loanpaid = f.paid;
    e.loanhastrans = f.hasTrans ? Y : N;
    e.loanlastdate = f.lastdate;
    e.loanpaidup = f.pdup;
    if (f.hadBalance) {
        e.anyloans = Y;
        ++e.loanswithbal;
    }
    // A balance as at an earlier period is reported, never stored over the loan's own balance.
    if (!mode.asAt) {
        updateLoan(QStringLiteral("l6acnt = ?, l6bal = ?, l6repay = ?, l6pdsofar = ?, l6cost = ?, l6curr = ?, l6pdupdate = ?, "
                                  "l6endyear = ?, l6pdup = ?, l6ppt = ?"),
                   {QString::number(e.loancode), double(e.loanbal), double(e.loanrepay), double(e.loanpaid), c.m1cost,
                    payrun().empstatus, f.pdupdate, f.endyear, e.loanpaidup, c.m1ppt});
        settleLoanCursors();
    }

    if (e.loanbal > 0 || is(r.loannetneg, "Y"))
        e.loanbaltotal += e.loanbal;
    else if (e.loanbal < 0)
        e.loannegtotal += e.loanbal;
    if (e.loanbal != 0) ++e.loanbalcount;
    e.loanrepaytotal += e.loanrepay;
}

} // namespace

void b205histloan()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.loanlastdate.clear();
    e.loanpaidup = N;
    e.loanpaid = 0;
    e.loanhastrans = N;
    QSqlQuery q = db().exec(QStringLiteral("select %1 from qvloan where l6comp = ? and l6number = ? and l6loanno = ?")
                                .arg(QLatin1String(kLoanColumns)),
                            {c.c2comp, c.m1number, e.loanno});
    if (!q.next()) return;
    const LoanRow loan = readLoanRow(q);
    histloan(loan, loanTransactions(e.loanno));
}

void b200loanbal() { b205histloan(); }
void b230pduploans() { b200loanbal(); }

void b202allloans()
{
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    resetLoanTotals();
    r.loanproject = Y;
    r.lveinclude = N;
    r.loannetneg = Y;
    e.anyloans = N;
    // The rows and transactions of all his loans read at once: each loan's write touches its own
    // row alone, so they are as a read of each loan in turn would find them.
    const std::vector<LoanRow> loans = employeeLoans();
    // (An employee without loans has no transactions to read: most of a pay run's employees.)
    const EmployeeLoanTransactions held = loans.empty() ? EmployeeLoanTransactions{} : employeeLoanTransactions();
    for (const LoanRow& loan : loans) {
        e.loanno = loan.loanno;
        e.loanlastdate.clear();
        e.loanpaidup = N;
        e.loanpaid = 0;
        e.loanhastrans = N;
        histloan(loan, held.of(loan.loanno));
    }
    if (!loans.empty()) e.anyloans = Y;
}

void b222removelntran()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    while (e.loanbal < 0) {
        const std::vector<Tran> trans = loanTransactions(e.loanno);
        if (trans.empty()) break;
        const Tran& last = trans.back();
        if (!is(last.type, "R")) break;
        db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5date = ? and l5type = ?"),
                  {c.c2comp, c.m1number, e.loanno, last.date, last.type});
        e.loanbal += last.amt;
        if (e.loanbal >= 0) e.loanbal = 0;
    }
    settleLoanCursors();
}

void b221chkloanexcess() { b222removelntran(); }

void b225locatelntran()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    const int n = db().scalar(QStringLiteral("select count(*) from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and "
                                             "l5date = ? and l5type = ?"),
                              {c.c2comp, c.m1number, e.loanno, loanPayDateKey(), e.loantrantype})
                      .toInt();
    c.foundflag = n > 0 ? Y : N;
}

void f146rdloan()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    QSqlQuery q = db().exec(QStringLiteral("select %1 from qvloan where l6comp = ? and l6number = ? and l6loanno = ?")
                                .arg(QLatin1String(kLoanColumns)),
                            {c.c2comp, c.m1number, e.loanno});
    c.foundflag = N;
    if (!q.next()) return;
    const LoanRow loan = readLoanRow(q);
    e.loanamt = loan.amt;
    e.loanacnt = loan.acnt;
    e.loanrepay = e.loanrepayread = loan.repay;
    e.loanpcent = loan.pcent;
    c.foundflag = Y;
}

void e130filterloans()
{
    Table& t = dm().qvloantbl;
    t.setFilter(QStringLiteral("(l6bal > 0) and (l6repay > 0)"));
    t.setFiltered(true);
}

void e133loanfilter()
{
    const Context& c = ctx();
    Table& t = dm().qvloantbl;
    t.setFiltered(false);
    if (is(payrun().oneloancode, "Y")) {
        t.setFilter(QStringLiteral("l6acnt = ") + quoted(QString::number(c.dedncode)));
        t.setFiltered(true);
    }
}

void b216filterlntran() {}

} // namespace qv
