// The old pay generation's payment of an employee: how each currency's net is paid, the bank or
// mobile-money transfers, the payment analysis of his pay point, net pay paid to another employee and
// the notes and coins of cash pay (QVCOIN).
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/text.h"
#include "common/notebreakdown.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payments/transferposting.h"
#include "payroll/records/netpayment.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipfields.h"

#include <stdexcept>

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::cashOrCheque;
bool named(const QString& masterman)
{
    const QString m = masterman.trimmed();
    return !m.isEmpty() && m != QLatin1String("99999");
}
using payhelp::noBlanks;

OldPayRun::PayAnalysis* analysisAt(int place)
{
    OldPayRun& r = oldrun();
    if (place < 1)
        return nullptr;
    if (size_t(place) >= r.payanalysis.size())
        r.payanalysis.resize(size_t(place) + 1);
    return &r.payanalysis[size_t(place)];
}

template <class F> void atPptAndCompany(F f)
{
    const OldPayRun& r = oldrun();
    for (int place : {r.pptindex, r.totalpptindex}) {
        if (OldPayRun::PayAnalysis* a = analysisAt(place))
            f(*a);
        if (r.pptindex == r.totalpptindex)
            break;
    }
}

} // namespace

int localPayGroup(const QString& method, bool overlimit)
{
    if (overlimit && !cashOrCheque(method))
        return 0;
    const QString m = method.trimmed();
    if (m == QLatin1String("Y") || m == QLatin1String("S") || m == QLatin1String("N"))
        return 1;
    if (m == QLatin1String("B"))
        return 2;
    if (m == QLatin1String("E"))
        return 3;
    if (m == QLatin1String("T") || m == QLatin1String("M") || m == QLatin1String("Z"))
        return 4;
    if (cashOrCheque(m))
        return 6;
    return 5;
}

CoinBreakdown coinsOf(long double amount, const QString& country, const QString& p7flag69)
{
    CoinBreakdown o;
    // Zimbabwe starts at the note p7flag69 names; elsewhere the analysis starts at the first. An
    // eighth denomination (Kenya, Zambia) is not set by the run: it is passed over, never divided by.
    const int first = is(country, "Zim") ? firstNoteIndex(p7flag69.trimmed()) : 1;
    const NoteBreakdown n = breakIntoNotes(amount, first);
    for (int d = 1; d <= 7; ++d) {
        o.count[size_t(d)] = n.count[size_t(d)];
        o.value[size_t(d)] = n.amount[size_t(d)];
    }
    o.remainder = b10cents(n.loose);
    return o;
}

void coinage(long double amount)
{
    const Context& c = ctx();
    OldPayRun& r = oldrun();
    const CoinBreakdown b = coinsOf(amount, c.c2country, c.p7flag69);
    const bool statusN = is(paygen().m1status, "N");
    for (int d = 1; d <= 7; ++d) {
        if (statusN) {
            r.statusncoins[size_t(d)] += b.count[size_t(d)];
            r.statusncoinvalue[size_t(d)] += b.value[size_t(d)];
        }
        atPptAndCompany([&](OldPayRun::PayAnalysis& a) {
            a.coins[size_t(d)] += b.count[size_t(d)];
            a.coinvalue[size_t(d)] += b.value[size_t(d)];
        });
    }
    r.coinremainder += b.remainder;
    if (statusN)
        r.statusncoinremainder += b.remainder;
    // The row's column names, made once (not per employee).
    static const QString kCounts[] = {QString(), QStringLiteral("c4z50k"), QStringLiteral("c4z20k"), QStringLiteral("c4z10k"),
                                      QStringLiteral("c4z5k"), QStringLiteral("c4z1k"), QStringLiteral("c4z5c"), QStringLiteral("c4z1c")};
    static const QString kAmounts[] = {QString(), QStringLiteral("c4zamt1"), QStringLiteral("c4zamt2"), QStringLiteral("c4zamt3"),
                                       QStringLiteral("c4zamt4"), QStringLiteral("c4zamt5"), QStringLiteral("c4zamt6"), QStringLiteral("c4zamt7")};
    RowFields f;
    f.reserve(15);
    for (int d = 1; d <= 7; ++d) {
        f.emplace_back(kCounts[d], b.count[size_t(d)]);
        f.emplace_back(kAmounts[d], double(b.value[size_t(d)]));
    }
    f.emplace_back(QStringLiteral("c4rem"), double(b.remainder));
    try {
        writeemployeerow(QStringLiteral("QVCOIN"), QStringLiteral("C4"), f, &dm().qvcointbl);
    } catch (const std::exception& err) {
        throw std::runtime_error(
            (QStringLiteral("Qvcoin Posting Error Employee Number ") + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what()))
                .toStdString());
    }
}

void payothermaster()
{
    Context& c = ctx();
    // The receiver by his number as stored (right-justified: "    1" is not "1").
    const QString payer = c.m1number, payee = withoutTrailingSpace(c.m1masterman);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1masterman, m.m1net, m.m1current, m.m1herenow, m.m1acnt, m.m1bank, m.m1branch, "
                                                    "m.m1absent, m.m1pmethod, m.m1idno, m.m1name, m.m1first, m.m1ppt, m.m1cost, p.p6cell "
                                                    "from qvmaster m left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
                                                    "where m.m1comp = ? and m.m1number = ?"),
                                     {c.c2comp, payee});
    if (!q.next()) {
        // No such employee: nothing is paid over.
        c.m1masterman.clear();
        return;
    }
    if (named(q.value(0).toString()))
        throw std::runtime_error((QStringLiteral("Employee ") + payer.trimmed() + kPaidToSomeoneElse).toStdString());
    // The payee's joint record: his account, bank, method, names and ID receive this pay.
    auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
    c.jointmasterman = text(0);
    c.m1masteracnt = text(4);
    c.jointbank = q.value(5).toInt();
    c.jointbranch = q.value(6).toInt();
    c.jointabsent = text(7);
    c.jointpmethod = text(8);
    c.longidno = text(9);
    c.jointname = c.jointsurname = text(10);
    c.jointfirst = text(11);
    c.jointppt = text(12);
    c.jointcost = text(13);
    c.jointcell = text(14);
}

void oldposttransfer()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    TransferPost& t = transferpost();
    const bool payee = is(c.p7flag99, "Y") && named(c.m1masterman);
    t = TransferPost{};
    a182fullname();
    t.m1number = c.m1number;
    t.fullname = c.fullnametext;
    t.field1 = c.m1idno;
    t.field2 = c.m1first;
    t.field3 = c.m1name;
    t.acnt = c.m1acnt;
    if (is(c.p7flag99, "Y"))
        t.m1masterman = payee ? c.m1masterman.trimmed() : QStringLiteral("99999");
    if (payee) {
        // The payee's ID, names and account in their place.
        t.field1 = c.longidno;
        t.field2 = noBlanks(c.jointfirst);
        t.field3 = noBlanks(c.jointsurname);
        t.fullname = t.field2 + QLatin1Char(' ') + t.field3;
        t.acnt = c.m1masteracnt;
    }
    t.bank = c.m1bank;
    t.branch = c.m1branch;
    t.ppt = c.m1ppt;
    t.cost = c.m1cost;
    t.cell = c.cellno;
    t.sex = c.m1sex;
    t.status = paygen().m1status;
    t.pmethod = c.m1pmethod;
    t.localnet = double(w.net.m3net);
    t.usdnet = double(w.net.p2nstnet);
    t.cashpaid = double(w.cashpaid);
    const bool hasAccount = f280cellacnt();
    const TransferPost base = t;
    // The local net.
    if (!cashOrCheque(c.m1pmethod) && (is(c.p7flag100, "N") || hasAccount) && w.net.m3net > 0) {
        if (c.usdmode && is(c.m1whichacnt, "Y") && !e.m1nstacnt.trimmed().isEmpty() && e.m1nstbank != 0 && e.m1nstbranch != 0) {
            t.acnt = noBlanks(e.m1nstacnt);
            t.bank = e.m1nstbank;
            t.branch = e.m1nstbranch;
            t.nstflag = QStringLiteral("Y");
        }
        f275posttrfr();
    }
    // The US$ net, in a row of its own.
    if (w.net.p2nstnet > 0 && (c.bothmode || c.pcentmode) && !cashOrCheque(c.m1nstpmethod)) {
        const QString usdacnt = noBlanks(e.m1nstacnt), own = noBlanks(c.m1acnt);
        // Only accounts that are set can be the same account.
        if (!usdacnt.isEmpty() && usdacnt == own)
            throw std::runtime_error(
                (QStringLiteral("Please correct the duplicate account numbers for this Employee") + QStringLiteral(" and then Rerun the Pay Generation")
                 + QStringLiteral(" (") + c.m1number.trimmed() + QStringLiteral(")"))
                    .toStdString());
        postusdtransfer(base, payee || !cashOrCheque(c.m1pmethod));
    }
}

QString paidbymethod()
{
    const Context& c = ctx();
    const bool noaccount = c.m1acnt.trimmed().isEmpty() && c.m1acno.trimmed().isEmpty();
    if (noaccount && (is(c.p7flag99, "N") || !named(c.m1masterman)))
        return QStringLiteral("C");
    // Mobile money needs a cell number.
    if (is(c.p7flag100, "Y") && (is(c.m1pmethod, "E") || is(c.m1pmethod, "Z")) && named(c.m1masteracnt) && c.cellno.trimmed().isEmpty())
        return QStringLiteral("C");
    return c.m1pmethod;
}

void paymethod()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    const OldWork& w = oldwork();
    const bool noaccount = c.m1acnt.trimmed().isEmpty() && c.m1acno.trimmed().isEmpty();
    c.m1pmethod = paidbymethod();
    if (cashOrCheque(c.m1pmethod) && cashOrCheque(c.m1nstpmethod))
        return;
    if (is(c.p7flag99, "Y") && named(c.m1masterman)) {
        payothermaster();
        // Paid as the payee is paid: in cash when he is away, else by his method.
        if (named(c.m1masterman)) {
            if (!c.jointabsent.isEmpty() && !is(c.jointabsent, "N"))
                c.m1pmethod = QStringLiteral("C");
            else if (!c.jointpmethod.isEmpty())
                c.m1pmethod = c.jointpmethod;
            // His net into the payee's bank amount, once: a full run adds it to what the walk has
            // gathered (the payee's own write adds his), a one-employee run works it out afresh.
            if (paysintoreceiver(c.m1pmethod))
                creditreceiver(c.m1masterman.trimmed(), c.m1number, w.net.m3net, oldrun().fullrun);
        }
    } else if (is(c.p7flag99, "Y") && is(c.p7flag100, "N") && noaccount) {
        c.m1pmethod = QStringLiteral("C");
    }
    if (c.usdmode && is(c.m1whichacnt, "Y") && (e.m1nstacnt.trimmed().isEmpty() || e.m1nstbank == 0 || e.m1nstbranch == 0))
        c.m1nstpmethod = QStringLiteral("C");
    if (!cashOrCheque(c.m1pmethod) || !cashOrCheque(c.m1nstpmethod)) {
        payeedetails();
        oldposttransfer();
    }
}

void payeedetails()
{
    Context& c = ctx();
    if (is(c.p7flag99, "Y") && named(c.m1masterman)) {
        c.payeesurname = c.jointsurname;
        c.m1payeefirst = c.jointfirst;
        c.m1payeeid = c.longidno;
    } else {
        c.payeesurname = c.m1name;
        c.m1payeefirst = c.m1first;
        c.m1payeeid = c.m1idno;
    }
}

void paymentanalysis()
{
    Context& c = ctx();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    // A run of one employee pays him as a full run does: his transfers are posted again.
    if (!cashOrCheque(c.m1pmethod) || !cashOrCheque(c.m1nstpmethod))
        paymethod();
    // An employee paid wholly in US$ is paid his one net on the local side's methods (his US$
    // figures are that same pay): it is analysed and coined once, there.
    const bool wholeusd = c.usdmode && !c.zwgonly;
    const long double net = b10cents(w.net.m3net), usdnet = wholeusd ? 0 : w.net.p2nstnet;
    if (w.net.m3gross != 0 || net != 0 || usdnet != 0 || w.uroundlocal != 0)
        atPptAndCompany([&](OldPayRun::PayAnalysis& a) {
            a.gross += w.net.m3gross + w.uroundlocal;
            a.net += net;
        });
    if (usdnet > 0) {
        const int k = is(c.m1nstpmethod, "Q") ? 0 : is(c.m1nstpmethod, "C") ? 1 : 2;
        atPptAndCompany([&](OldPayRun::PayAnalysis& a) {
            ++a.usdcount[size_t(k)];
            a.usdtotal[size_t(k)] += usdnet;
        });
    }
    if (is(paygen().m1status, "N") && (net > 0 || usdnet > 0)) {
        // Over the company's transfer limit (p7minbank, when set): a group of its own, totalling the
        // local net as every local group does (never the US$ net, another currency).
        const bool overlimit = c.p7minbank > 0 && net > (long double)c.p7minbank;
        const int g = localPayGroup(c.m1pmethod, overlimit);
        const long double total = g == 6 && is(c.q1flag37, "Y") && !wholeusd ? usdnet : net;
        atPptAndCompany([&](OldPayRun::PayAnalysis& a) {
            ++a.count[size_t(g)];
            a.total[size_t(g)] += total;
        });
    }
    // The US$ net is coined where the settings coin US$; the net of an employee paid wholly in US$
    // (no US$ net of its own) as every local net is.
    if (!wholeusd && is(c.m1pmethod, "C") && !is(c.c2coinall, "Z") && is(c.q1flag37, "Y")) {
        if (usdnet > 0)
            coinage(usdnet);
    } else if (!wholeusd && is(c.q1flag37, "A") && !cashOrCheque(c.m1pmethod)) {
        if (usdnet > 0)
            coinage(usdnet);
    } else if (is(c.m1pmethod, "C") && !is(c.c2coinall, "Z")) {
        if (net > 0)
            coinage(net);
    }
    r.runnet += net;
}

} // namespace qv::oldpay
