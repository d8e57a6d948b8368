#include "payroll/records/netpayment.h"

#include "common/amounts.h"
#include "common/notebreakdown.h"
#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "employees/employeenames.h"
#include "employees/personalfields.h"
#include "payments/cobank.h"
#include "payments/transferposting.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/runrows.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using payhelp::is;

// The receiving employee's number as it is stored: the padding after it goes, the blanks before
// it stay (the number "    1" is not the number "1").
QString receiverNumber(const QString& masterman)
{
    QString n = masterman;
    while (n.endsWith(QLatin1Char(' ')))
        n.chop(1);
    return n;
}

bool oneOf(const QString& s, std::initializer_list<const char*> list)
{
    for (const char* v : list)
        if (s == QLatin1String(v)) return true;
    return false;
}

// The columns written at pptindex and the company column (once when they are the same).
template <typename F>
void atPptAndCompany(F f)
{
    const int ppt = ctx().pptindex, company = companycolumn();
    if (ppt >= 0 && ppt < 202) f(size_t(ppt));
    if (company != ppt && company >= 0 && company < 202) f(size_t(company));
}

void addGroup(bool usd, PayRun::PayGroup group, long double amount)
{
    PayRun& r = payrun();
    atPptAndCompany([&](size_t i) {
        (usd ? r.pptusdpaycount : r.pptpaycount)[i][group] += 1;
        (usd ? r.pptusdpaytotal : r.pptpaytotal)[i][group] += amount;
    });
}

QString statusOf() { return paygen().m1status.isEmpty() ? ctx().m1status : paygen().m1status; }

} // namespace

void zwganalysis()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    const QString& m = c.m1pmethod;
    const bool cashOrCheque = oneOf(m, {"C", "Q"});
    if (c.p7minbank > 0 && g.netpay > c.p7minbank && !cashOrCheque)
        addGroup(false, PayRun::AboveMinimum, g.netpay);
    else if (oneOf(m, {"Y", "S", "N"}))
        addGroup(false, PayRun::Banks, g.netpay);
    else if (is(m, "B"))
        addGroup(false, PayRun::Transfer, g.netpay);
    else if (is(m, "E"))
        addGroup(false, PayRun::EcoCash, g.netpay);
    else if (oneOf(m, {"T", "M", "Z"}))
        addGroup(false, PayRun::Mobile, g.netpay);
    else if (cashOrCheque) {
        // With the US$ coinage on, the local cash is counted with the banks; it is the local net
        // either way (the US$ net is counted on the US$ side alone).
        if (is(c.q1flag37, "Y"))
            addGroup(false, PayRun::Banks, g.netpay);
        else
            addGroup(false, PayRun::Cash, g.netpay);
    } else
        addGroup(false, PayRun::Other, g.netpay);
}

void usdanalysis()
{
    const QString& m = ctx().m1nstpmethod;
    const long double net = payemp().usdnet;
    if (oneOf(m, {"Q", "Y", "S", "N"}))
        addGroup(true, PayRun::Banks, net);
    else if (is(m, "B"))
        addGroup(true, PayRun::Transfer, net);
    else if (is(m, "E"))
        addGroup(true, PayRun::EcoCash, net);
    else if (oneOf(m, {"T", "M", "Z"}))
        addGroup(true, PayRun::Mobile, net);
    else if (is(m, "C"))
        addGroup(true, PayRun::Cash, net);
    else
        addGroup(true, PayRun::Other, net);
}

void coinage(double amount)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    e.coincount = {};
    e.coinamt = {};
    e.coinrem = 0;
    const bool statusN = is(statusOf(), "N");
    const NoteBreakdown notes = breakIntoNotes(amount, firstNoteIndex(c.p7flag69));
    for (int d = 1; d <= 7; ++d) {
        const int count = notes.count[size_t(d)];
        const long double value = notes.amount[size_t(d)];
        if (count == 0) continue;
        e.coincount[size_t(d)] = count;
        e.coinamt[size_t(d)] = double(value);
        if (statusN) {
            r.statusncoincount[size_t(d)] += count;
            r.statusncoinamt[size_t(d)] += value;
        }
        atPptAndCompany([&](size_t i) {
            r.pptcoincount[i][size_t(d)] += count;
            r.pptcoinamt[i][size_t(d)] += value;
        });
    }
    const long double left = notes.loose;
    e.coinrem = double(b10cents(e.coinrem + left));
    if (statusN) r.statusncoinrem += left;
    r.companycoinrem += left;
    atPptAndCompany([&](size_t i) { r.pptcoinrem[i] += left; });
    writecoin();
}

void writecoin()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    Database& db = dm().ibquorin;
    try {
        const QVariantList key{c.c2comp, c.m1number};
        QVariantList binds;
        for (int d = 1; d <= 7; ++d) binds << e.coincount[size_t(d)];
        for (int d = 1; d <= 7; ++d) binds << e.coinamt[size_t(d)];
        binds << e.coinrem;
        // A full run emptied QVCOIN as it started: the employee's first row of the run is written whole.
        if (knownAbsent(QStringLiteral("QVCOIN"), c.m1number)) {
            noteWritten(QStringLiteral("QVCOIN"), c.m1number);
            db.exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z50k, c4z20k, c4z10k, c4z5k, c4z1k, c4z5c, c4z1c,"
                                   " c4zamt1, c4zamt2, c4zamt3, c4zamt4, c4zamt5, c4zamt6, c4zamt7, c4rem)"
                                   " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    key + binds);
            return;
        }
        const bool exists = db.scalar(QStringLiteral("select count(*) from qvcoin where c4comp = ? and c4number = ?"), key).toInt() > 0;
        if (!exists)
            db.exec(QStringLiteral("insert into qvcoin (c4comp, c4number) values (?, ?)"), key);
        binds << c.c2comp << c.m1number;
        db.exec(QStringLiteral("update qvcoin set c4z50k = ?, c4z20k = ?, c4z10k = ?, c4z5k = ?, c4z1k = ?, c4z5c = ?, c4z1c = ?,"
                               " c4zamt1 = ?, c4zamt2 = ?, c4zamt3 = ?, c4zamt4 = ?, c4zamt5 = ?, c4zamt6 = ?, c4zamt7 = ?,"
                               " c4rem = ? where c4comp = ? and c4number = ?"),
                binds);
    } catch (const DbError& err) {
        noteRunFailure(c.m1number, QStringLiteral("Qvcoin Posting Error Employee Number ") + c.m1number + QLatin1Char(' ') + err.message());
    }
}

void analysepayment()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    const PayEmployee& e = payemp();
    PayRun& r = payrun();
    // 2. Net pay to the cent.
    g.netpay = double(b10cents(g.netpay));
    // 3. The pay point's gross and net.
    if (e.zwggross != 0 || g.netpay != 0 || e.usdnet != 0 || e.usdroundzwg != 0) {
        atPptAndCompany([&](size_t i) {
            r.pptgrosstotal[i] += e.zwggross + e.usdroundzwg;
            r.pptnettotal[i] += g.netpay;
        });
    }
    const bool statusN = is(statusOf(), "N");
    // 4. The US$ side. An employee paid wholly in US$ is paid his one net on the local side's
    //    methods (his US$ figures are that same pay): it is analysed and coined once, there.
    const long double usdsidenet = c.usdmode && !c.zwgonly ? 0 : e.usdnet;
    if (usdsidenet > 0 && statusN) usdanalysis();
    // 5. The local side.
    if (statusN && (g.netpay > 0 || e.usdnet > 0)) zwganalysis();
    // 6. Coinage, the first matching case.
    const bool cashPaid = is(c.m1pmethod, "C");
    const bool coinOn = !is(c.c2coinall, "Z");
    if (cashPaid && usdsidenet > 0 && coinOn && is(c.q1flag37, "Y"))
        coinage(double(usdsidenet));
    else if (is(c.q1flag37, "A") && usdsidenet > 0 && !oneOf(c.m1pmethod, {"C", "Q"}))
        coinage(double(usdsidenet));
    else if (cashPaid && g.netpay > 0 && coinOn)
        coinage(g.netpay);
    // 7. The company's net.
    r.companynet += g.netpay;
}

namespace {

using payhelp::hasMaster;
bool noAccount()
{
    const Context& c = ctx();
    return c.m1acnt.trimmed().isEmpty() && c.m1acno.trimmed().isEmpty();
}
bool sameAccount(const QString& a, const QString& b)
{
    QString x = a, y = b;
    x.remove(QLatin1Char(' '));
    y.remove(QLatin1Char(' '));
    return !x.isEmpty() && x.compare(y, Qt::CaseInsensitive) == 0;
}
using payhelp::noBlanks;
using payhelp::hasUsdAccount;
using payhelp::k99999;
void stopRun(const QString& reason)
{
    paygen().stoprun = QStringLiteral("Y");
    noteRunFailure(ctx().m1number, reason);
}


} // namespace

bool paysintoreceiver(const QString& pmethod)
{
    return !payhelp::cashOrCheque(pmethod);
}

long double receiverheld(const QString& master, const QString& without)
{
    // The rule of paysintoreceiver, on the stored methods.
    const QVariant held = dm().ibquorin.scalar(
        QStringLiteral("select sum(m1net) from qvmaster where m1comp = ? and m1current = 'Y' and m1herenow = 'Y' and"
                       " coalesce(trim(m1pmethod), '') not in ('C', 'Q') and ((upper(m1number) = upper(?)) or"
                       " (upper(m1masterman) = upper(?) and upper(m1number) <> upper(?))) and upper(m1number) <> upper(?)"),
        {ctx().c2comp, master, master, master, without});
    return (long double)held.toDouble();
}

long double receiverbankamount(const QString& receiver, long double stored, long double net, bool fullrun)
{
    return b10cents(fullrun ? stored + net : receiverheld(receiver, receiver) + net);
}

void creditreceiver(const QString& master, const QString& payer, long double net, bool fullrun)
{
    if (fullrun)
        dm().ibquorin.exec(QStringLiteral("update qvmaster set m1bankamt = coalesce(m1bankamt, 0) + ? where m1comp = ? and upper(m1number) = upper(?)"),
                           {double(b10cents(net)), ctx().c2comp, master});
    else
        dm().ibquorin.exec(QStringLiteral("update qvmaster set m1bankamt = ? where m1comp = ? and upper(m1number) = upper(?)"),
                           {double(b10cents(receiverheld(master, payer) + net)), ctx().c2comp, master});
}

bool f280cellacnt()
{
    Context& c = ctx();
    TransferPost& t = transferpost();
    const bool cellAccount = (!hasMaster(t.m1masterman) && is(c.p7flag100, "Y") && (c.secagr || c.sechor))
                             || (is(cobank().tfrletter, "E") && is(c.p7flag112, "Y"));
    if (cellAccount) {
        g25personalfields();
        const bool mobile = oneOf(t.pmethod, {"E", "Z"});
        t.acnt = normalisedCell(mobile ? c.cellno : t.acnt, t.pmethod);
    }
    t.acnt = noBlanks(t.acnt);
    if (!t.acnt.isEmpty()) t.acnt = noBlanks(f283preacnt(t.acnt));
    return !t.acnt.isEmpty();
}

void paytomaster()
{
    Context& c = ctx();
    const QString number = c.m1number;
    const QString master = receiverNumber(c.m1masterman);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1masterman, m.m1acnt, m.m1bank, m.m1branch, m.m1absent, m.m1pmethod,"
                                                    " m.m1idno, m.m1name, m.m1first, m.m1ppt, m.m1cost, p.p6cell from qvmaster m"
                                                    " left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number"
                                                    " where m.m1comp = ? and upper(m.m1number) = upper(?)"),
                                     {c.c2comp, master});
    if (!q.next()) {
        c.m1masterman.clear();
        return;
    }
    auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
    if (hasMaster(text(0))) {
        stopRun(QStringLiteral("Employee ") + number
                + QStringLiteral(" has his Net Pay paid to someone else. Please correct and Rerun the Pay Generation"));
        return;
    }
    c.jointmasterman = text(0);
    c.m1masteracnt = text(1);
    c.jointbank = q.value(2).toInt();
    c.jointbranch = q.value(3).toInt();
    c.jointabsent = text(4);
    c.jointpmethod = text(5);
    c.longidno = text(6);
    c.jointname = c.jointsurname = text(7);
    c.jointfirst = text(8);
    c.jointppt = text(9);
    c.jointcost = text(10);
    c.jointcell = text(11);
}

void posttransfer(bool local)
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    TransferPost& t = transferpost();
    const bool payee = is(c.p7flag99, "Y");
    const bool master = payee && hasMaster(c.m1masterman);
    t = TransferPost{};

    // 1-2. The payee and the texts of the row.
    QString surname = master ? c.jointsurname : c.m1name;
    QString first = master ? c.jointfirst : c.m1first;
    t.field1 = master ? c.longidno : c.m1idno;
    a182fullname();
    t.fullname = c.fullnametext;
    t.m1number = c.m1number;
    t.acnt = c.m1acnt;
    if (payee) {
        surname = noBlanks(surname);
        first = noBlanks(first);
        if (master) {
            t.fullname = first + QLatin1Char(' ') + surname;
            t.m1masterman = c.m1masterman.trimmed();
            t.acnt = c.m1masteracnt;
        } else {
            t.m1masterman = QStringLiteral("99999");
        }
    }
    t.field2 = first;
    t.field3 = surname;
    t.bank = c.m1bank;
    t.branch = c.m1branch;
    t.ppt = c.m1ppt;
    t.cost = c.m1cost;
    t.cell = c.cellno;
    t.sex = c.m1sex;
    t.status = g.m1status.isEmpty() ? c.m1status : g.m1status;
    t.pmethod = c.m1pmethod;
    t.localnet = g.netpay;
    t.usdnet = double(e.usdnet);
    t.cashpaid = g.cashpaid;
    const QString ownacnt = t.acnt;

    // 3. The account (a mobile-money account from the cell number where the company uses one).
    const bool hasAccount = f280cellacnt();
    const TransferPost base = t;

    // 4. The local-currency transfer.
    if (local && !oneOf(c.m1pmethod, {"C", "Q"}) && (is(c.p7flag100, "N") || hasAccount) && g.netpay > 0) {
        if (c.usdmode && !is(c.m1whichacnt, "Y") && hasUsdAccount(e.m1nstacnt, e.m1nstbank, e.m1nstbranch)) {
            t.acnt = noBlanks(e.m1nstacnt);
            t.bank = e.m1nstbank;
            t.branch = e.m1nstbranch;
            t.nstflag = QStringLiteral("Y");
        }
        f275posttrfr();
    }

    // A wholly US$ employee paid into his US$ account.
    if (!local && c.usdmode) {
        if (hasUsdAccount(e.m1nstacnt, e.m1nstbank, e.m1nstbranch)) {
            t = base;
            t.acnt = noBlanks(e.m1nstacnt);
            t.bank = e.m1nstbank;
            t.branch = e.m1nstbranch;
            t.pmethod = c.m1nstpmethod;
            t.nstflag = QStringLiteral("Y");
            f275posttrfr();
        }
        return;
    }

    // 5. The US$ transfer, in a row of its own.
    if (e.usdnet > 0 && !c.usdmode && !c.zwgonly && !oneOf(c.m1nstpmethod, {"C", "Q"})) {
        if (sameAccount(e.m1nstacnt.trimmed(), ownacnt)) {
            stopRun(QStringLiteral("Please correct the duplicate account numbers for this Employee")
                    + QStringLiteral(" and then Rerun the Pay Generation"));
            return;
        }
        postusdtransfer(base, master || !oneOf(c.m1pmethod, {"C", "Q"}));
    }
}

void postusdtransfer(const TransferPost& base, bool localTransfer)
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    TransferPost& t = transferpost();
    t = base;
    t.nstflag = QStringLiteral("Y");
    if (hasUsdAccount(e.m1nstacnt, e.m1nstbank, e.m1nstbranch)) {
        // A US$ amount is credited to a US$ account: his own, in a row of his own even when his
        // local pay goes to a receiving employee.
        if (hasMaster(t.m1masterman)) {
            t.m1masterman = k99999;
            t.field1 = c.m1idno;
            t.field2 = noBlanks(c.m1first);
            t.field3 = noBlanks(c.m1name);
            t.fullname = c.fullnametext;
        }
        t.acnt = noBlanks(e.m1nstacnt);
        t.bank = e.m1nstbank;
        t.branch = e.m1nstbranch;
        t.pmethod = c.m1nstpmethod;
        f275posttrfr();
    } else if (localTransfer) {
        // No US$ account: through the account his local pay is paid into, as his local pay is paid.
        f275posttrfr();
    } else {
        c.m1nstpmethod = QStringLiteral("C");
    }
}

QString settledpmethod()
{
    const Context& c = ctx();
    if (is(c.p7flag100, "Y") && hasMaster(c.m1masteracnt) && oneOf(c.m1pmethod, {"E", "Z"}))
        return c.cellno.trimmed().isEmpty() ? QStringLiteral("C") : c.m1pmethod;
    if (noAccount() && (is(c.p7flag99, "N") || !hasMaster(c.m1masterman)))
        return QStringLiteral("C");
    return c.m1pmethod;
}

void settlepayment()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    const bool master = hasMaster(c.m1masterman);
    // 1. No account: paid in cash.
    c.m1pmethod = settledpmethod();
    // 3. Both methods cash or cheque: nothing to transfer.
    if (oneOf(c.m1pmethod, {"C", "Q"}) && oneOf(c.m1nstpmethod, {"C", "Q"})) return;
    // 5. Pay to the receiving employee.
    if (is(c.p7flag99, "Y")) {
        if (master) {
            paytomaster();
            if (is(g.stoprun, "Y")) return;
            if (hasMaster(c.m1masterman)) {
                if (!c.jointabsent.isEmpty() && !is(c.jointabsent, "N")) c.m1pmethod = QStringLiteral("C");
                else if (!c.jointpmethod.isEmpty()) c.m1pmethod = c.jointpmethod;
                // His net goes into the receiver's account only when he is not paid in cash or by
                // cheque after all, as the stored methods say in a one-employee run.
                if (paysintoreceiver(c.m1pmethod)) {
                    try {
                        creditreceiver(receiverNumber(c.m1masterman), c.m1number, g.netpay, g.fullrun);
                    } catch (const DbError&) {
                        noteRunFailure(c.m1number, QStringLiteral("Master File Posting Error Employee Number ") + c.m1number);
                    }
                }
            }
        } else if (is(c.p7flag100, "N") && noAccount()) {
            c.m1pmethod = QStringLiteral("C");
        }
    }
    // 6. Nothing left to transfer in either currency.
    if (oneOf(c.m1pmethod, {"C", "Q"}) && oneOf(c.m1nstpmethod, {"C", "Q"})) return;
    // 7. Which transfers.
    const bool local = c.zwgonly || hasMaster(c.m1masterman) || (c.usdmode && is(c.m1whichacnt, "N"))
                       || (!c.bothmode && !c.pcentmode) || g.netpay != 0;
    if (local) {
        posttransfer(true);
    } else if (!oneOf(c.m1nstpmethod, {"C", "Q"})
               && ((c.usdmode && is(c.m1whichacnt, "Y")) || ((c.bothmode || c.pcentmode) && e.usdnet != 0))) {
        posttransfer(false);
    }
}

void withdrawtransfers()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    const QString number = c.m1number;
    // His own rows under his own number hold his pay alone.
    db.exec(QStringLiteral("delete from qvbtransfer where b7comp = ? and b7empno = ? and b7number = ?"), {c.c2comp, number, number});
    if (!is(c.p7flag99, "Y")) {
        db.exec(QStringLiteral("delete from qvbtransfer where b7comp = ? and b7empno = ? and b7number = '99999'"), {c.c2comp, number});
        return;
    }

    // Net pay paid to employees: a row holds the pay of everyone paid into one account, under the
    // receiver's number or, for pay into one's own account, under "99999" (two employees sharing an
    // account share the row). Only his share goes, in each currency: the stored record still holds
    // what the last run paid him and how, and his month-to-date row his US$ net.
    QSqlQuery q = db.exec(QStringLiteral("select e.m1net, e.m1pmethod, e.m1nstpmethod, e.m1bank, e.m1branch, e.m1acnt, e.m1nstbank,"
                                         " e.m1nstbranch, e.m1nstacnt, e.m1masterman, r.m1number, r.m1bank, r.m1branch, r.m1acnt,"
                                         " r.m1masterman, (select max(m3nstnet) from qvmtd where m3comp = e.m1comp and m3number ="
                                         " e.m1number), p.p5pmethod, p.p5nstpmethod, p.p5number from qvmaster e left join qvmaster r"
                                         " on r.m1comp = e.m1comp and upper(r.m1number) = upper(e.m1masterman) left join qvpmaster p"
                                         " on p.p5comp = e.m1comp and p.p5number = e.m1number where e.m1comp = ? and e.m1number = ?"),
                          {c.c2comp, number});
    if (!q.next())
        return;
    auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
    const double net = double(b10cents((long double)q.value(0).toDouble()));
    const double usdnet = double(b10cents((long double)q.value(15).toDouble()));
    const QString receiver = text(10);
    const bool paysReceiver = hasMaster(text(9)) && !receiver.isEmpty() && receiver != number.trimmed() && !hasMaster(text(14));
    // The US$ pay went to his own US$ account when he has one, else through his local account.
    const bool usdOwnAccount = hasUsdAccount(text(8), q.value(6).toInt(), q.value(7).toInt());
    const auto account = [](const QString& a) {
        QString acnt = noBlanks(a);
        if (!acnt.isEmpty())
            acnt = noBlanks(f283preacnt(acnt));
        return acnt.left(16);
    };
    // His own US$ account is posted as it stands, without the prefix.
    const auto usdAccount = [](const QString& a) { return noBlanks(a).left(16); };
    const auto takeOut = [&](const QString& rownumber, int bank, int branch, const QString& acnt, const char* nst, double amount) {
        if (amount <= 0 || acnt.isEmpty())
            return;
        const QString where = QStringLiteral(" where b7comp = ? and b7number = ? and b7bank = ? and b7branch = ? and upper(b7acnt) ="
                                             " upper(?) and coalesce(b7nst, 'N') = ?");
        const QVariantList key{c.c2comp, rownumber, bank, branch, acnt, QString::fromLatin1(nst)};
        db.exec(QStringLiteral("update qvbtransfer set b7net = b7net - ?") + where, QVariantList{amount} + key);
        db.exec(QStringLiteral("delete from qvbtransfer") + where + QStringLiteral(" and b7net < 0.005"), key);
    };
    // How the last run paid him: his pay-master row of that run, else his record.
    const bool ranBefore = !q.value(18).isNull();
    const bool localTransfer = !oneOf(ranBefore ? text(16) : text(1), {"C", "Q"});
    const bool usdTransfer = !oneOf(ranBefore ? text(17) : text(2), {"C", "Q"});
    if (paysReceiver) {
        const int bank = q.value(11).toInt(), branch = q.value(12).toInt();
        if (localTransfer)
            takeOut(receiver, bank, branch, account(text(13)), "N", net);
        if (usdTransfer && usdOwnAccount)
            takeOut(QStringLiteral("99999"), q.value(6).toInt(), q.value(7).toInt(), usdAccount(text(8)), "Y", usdnet);
        else if (usdTransfer)
            takeOut(receiver, bank, branch, account(text(13)), "Y", usdnet);
        // The receiver is owed what the others pay into him; this employee's new net, if he still
        // pays into him, is added when he is paid.
        db.exec(QStringLiteral("update qvmaster set m1bankamt = ? where m1comp = ? and upper(m1number) = upper(?)"),
                {double(b10cents(receiverheld(receiver, number))), c.c2comp, receiver});
    } else if (!hasMaster(text(9))) {
        if (localTransfer)
            takeOut(QStringLiteral("99999"), q.value(3).toInt(), q.value(4).toInt(), account(text(5)), "N", net);
        if (usdTransfer && usdOwnAccount)
            takeOut(QStringLiteral("99999"), q.value(6).toInt(), q.value(7).toInt(), usdAccount(text(8)), "Y", usdnet);
        else if (usdTransfer && localTransfer)
            takeOut(QStringLiteral("99999"), q.value(3).toInt(), q.value(4).toInt(), account(text(5)), "Y", usdnet);
    }
}

void paymentanalysis()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    if ((g.fullrun || !g.basicfromnet) && (!oneOf(c.m1pmethod, {"C", "Q"}) || !oneOf(c.m1nstpmethod, {"C", "Q"}))) {
        try {
            settlepayment();
        } catch (const DbError& err) {
            noteRunFailure(c.m1number, err.message());
        }
    }
    analysepayment();
}

} // namespace qv
