// The old pay generation's posting of an employee: the write-back of his master row (the month-to-date,
// pay-master and money records in their places), and his figures in the totals of his pay point.
#include "payroll/oldpay/oldpaygen.h"

#include "codes/defaultrecords.h"
#include "codes/ledgeraccounts.h"
#include "codes/pptreporttotals.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/text.h"
#include "common/worktables.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "payroll/records/cotaccum.h"
#include "payroll/records/netpayment.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/writeback.h"

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::cashOrCheque;
bool paysSomeoneElse(const QString& masterman)
{
    const QString m = masterman.trimmed();
    return !m.isEmpty() && m != QLatin1String("99999");
}

bool pastPeriodRun() { return is(oldrun().callmode, "P"); }

// The columns he writes, named by literals (found in the cursor by their bytes, no text made per
// value), with their values in order.
using MasterValues = std::vector<std::pair<const char*, QVariant>>;

void updateMasterRow(const MasterValues& values)
{
    const Context& c = ctx();
    // Through the walk's own cursor, on his row: the cursor stays in step with what is written and
    // no other employee's row is read again.
    Table& t = dm().qvmastertbl.ensureOpen();
    try {
        if (t.eof() || t.field("m1number").asString() != c.m1number || t.field("m1comp").asString() != c.c2comp)
            if (!t.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}))
                throw std::runtime_error("the employee's master row is not there");
        t.edit();
        // the repairs of the load first: the run's own values below have the last word
        for (const auto& [column, value] : takemasterrepairs())
            t.field(column).setString(value);
        for (const auto& [column, value] : values)
            t.field(column).set(value);
        // A write of his row alone: the run's whole reads of QVMASTER keep the others' rows.
        const KeyedWritesOf own(QStringLiteral("QVMASTER"), c.m1number);
        t.post();
        // The bank amount is also set by statement for the receiver of another's net (the cursor's
        // copy of his row may be older): it is written whatever the cursor holds.
        for (const auto& [column, value] : values)
            if (std::strcmp(column, "m1bankamt") == 0) {
                dm().ibquorin.exec(QStringLiteral("update qvmaster set m1bankamt = ? where m1comp = ? and m1number = ?"),
                                   {value, c.c2comp, c.m1number});
                break;
            }
    } catch (const std::exception& err) {
        if (t.state() == TableState::Edit)
            t.cancel();
        // A run commits whole or not at all.
        throw std::runtime_error((kMasterPostError + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what())).toStdString());
    }
}

} // namespace

long double receiverBankAmount(bool fullrun, long double stored, long double net, long double othersnet)
{
    // A full run started every receiver at 0 and adds each net once; a one-employee run works the
    // amount out afresh, so that working him again never adds his net a second time.
    return b10cents(fullrun ? stored + net : net + othersnet);
}

void clearbankamounts()
{
    const Context& c = ctx();
    if (!oldrun().fullrun || !is(c.p7flag99, "Y"))
        return;
    dm().ibquorin.exec(QStringLiteral("update qvmaster set m1bankamt = 0 where m1comp = ? and (m1masterman is null or "
                                      "trim(m1masterman) = '' or m1masterman = '99999')"),
                       {c.c2comp});
}

void writeback()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    // 1. The insurable gross of the money record.
    // The ceiling and the pay are taken in the one currency the NSSA is worked in: paid wholly in
    // US$ the local ceiling at the period's rate; in both currencies, whose net salary is held in
    // US$ terms (and a percentage split's, his whole pay in US$ terms), the pay in local currency
    // at that rate.
    long double ceiling = (long double)(e.m2lveperiods + 1) * payrun().nssamaxuse;
    // The net salary is after the period's short time already: only the short-time deductions
    // come off it here.
    long double pay = (long double)e.netsalary - e.shorttimetotal;
    if (c.c3crossrate > 0) {
        if (c.usdmode && is(c.p7flag122, "A"))
            ceiling = b10cents(ceiling / c.c3crossrate);
        else if ((c.bothmode && c.yr2020on && !is(c.q1flag57, "Y")) || c.pcentmode)
            pay = b10cents(pay * c.c3crossrate);
    }
    w.insurable = ceiling > 0 && ceiling < pay ? ceiling : (e.netsalary < 0 ? 0 : pay);
    d90convertdate();
    const bool current = is(c.m1current, "Y");
    if (!current) {
        updateMasterRow({{"m1grade", c.m1grade},
                         {"m1exemp", c.m1exemp},
                         {"m1current", c.m1current},
                         {"m1herenow", r.currentpost},
                         {"m1fds", r.forecastyear},
                         {"m1nec", c.m1nec},
                         {"m1otherjob", c.m1otherjob}});
    } else {
        // The full month-to-date record in a run for the current period; a run for an updated
        // period updates it after the master row (postmaster).
        if (!pastPeriodRun())
            runOldPayStep(QStringLiteral("postmtd"));
        postmaster();
    }
    if (c.m1number.trimmed() != QLatin1String("99999"))
        runOldPayStep(QStringLiteral("postpmaster"));
    if (current)
        runOldPayStep(QStringLiteral("postmoney"));
}

void postmaster()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    const OldPayRun& r = oldrun();
    const PayGen& g = paygen();
    if (!c.m1acno.trimmed().isEmpty() && c.m1acnt.trimmed().isEmpty())
        c93combineacnt();
    QString masteracnt, payeesurname = c.payeesurname;
    if (!cashOrCheque(c.m1pmethod)) {
        c.paybank = c.m1bank;
        c.paybranch = c.m1branch;
        masteracnt = c.m1acnt;
        payeesurname = c.m1name;
    } else {
        c.paybank = c.paybranch = 0;
        payeesurname.clear();
    }
    // The period net of his pay point, and the cash paid to an employee of status "N".
    OldPayRun& run = oldrun();
    for (int place : {run.pptindex, run.totalpptindex}) {
        if (place < 1 || size_t(place) >= run.pptnet.size())
            continue;
        run.pptnet[size_t(place)] += b10cents(w.net.m3net);
        if (is(g.m1status, "N") && w.cashpaid > 0)
            run.pptcashpaid[size_t(place)] += w.cashpaid;
        if (run.pptindex == run.totalpptindex)
            break;
    }
    // The payment (its transfer takes the payee's names where he pays another employee).
    c.payeesurname = payeesurname;
    if (w.net.p2nstnet != 0 || w.net.m3net != 0 || w.net.m3gross != 0 || w.t1nstgross != 0)
        runOldPayStep(QStringLiteral("paymentanalysis"));
    payeesurname = c.payeesurname;
    a182fullname();
    QString payeename, payeefirst;
    a79smallname(payeesurname, payeename, 30);
    a79smallname(c.m1payeefirst, payeefirst, 20);
    // The second form of the account number, made once.
    QString acno;
    if (!c.m1acnt.trimmed().isEmpty() && c.m1acno.trimmed().isEmpty()) {
        const QString acnt = c.m1acnt, before = c.m1acno;
        if (c94acnt15())
            acno = c.worktext.right(15);
        c.m1acnt = acnt;
        c.m1acno = before;
    }
    const bool separate = !is(c.c2f6, "N");
    MasterValues vals;
    vals.reserve(64);
    auto set = [&](const char* col, const QVariant& v) { vals.emplace_back(col, v); };
    auto amt = [&](const char* col, long double v) { set(col, double(v)); };
    set("m1fullname", c.fullnametext.left(30));
    set("m1otherjob", c.m1otherjob);
    set("m1herenow", r.currentpost);
    set("m1current", c.m1current);
    set("m1masterman", is(c.p7flag99, "N") ? QString() : c.m1masterman);
    set("m1payeename", payeename);
    set("m1payeefirst", payeefirst);
    set("m1payeeid", c.m1payeeid);
    set("m1masteracnt", masteracnt);
    set("m1pslip", w.payslipkind);
    amt("m1nstpcent", c.m1nstpcent);
    amt("m1rate", c.m1rate);
    if (is(c.p7flag43, "D") || is(c.p7flag43, "W"))
        amt("m1days", c.m1days);
    amt("m1salary", c.m1salary);
    amt("m1netsal", w.net.m3netsal);
    amt("m1cashallow", c.bothmode && !separate ? w.net.m3earnings + c.m1nstsal + w.t1nstearn + w.p2nstirreg : w.net.m3earnings);
    amt("m1ben", w.p2ben);
    amt("m1gross", w.net.m3gross);
    amt("m1dedns", w.net.p5dedns);
    amt("m1odedns", w.net.p5odedns);
    amt("m1totdedns", w.net.p5totdedns);
    amt("m1paye", w.net.p5paye);
    amt("m1net", w.net.m3net);
    amt("m1backpaysal", w.m1backpaysal);
    amt("m1stamt", c.pcentmode || is(c.q1flag25, "Y") ? w.mtdlocalst : w.t1stamt);
    amt("m1nettime", c.m1nettime);
    amt("m1loanbal", e.loanbaltotal);
    set("m1exemp", c.m1exemp);
    amt("m1lrate", c.m1lrate);
    amt("m1medaidpay", w.medaiddedn);
    set("m1fds", r.forecastyear);
    set("m1paymedaid", g.m1paymedaid);
    set("m1paynec", g.m1paynec);
    set("m1status", g.m1status);
    set("m1acnt", c.m1acnt);
    set("m1acnoxtra", QString());
    if (!acno.isEmpty())
        set("m1acno", acno);
    set("m1pmethod", c.m1pmethod);
    set("m1nstpmethod", c.m1nstpmethod);
    set("m1grade", a22rightjustify(c.m1grade, 6));
    set("m1cost", c.m1cost);
    set("m1nec", c.m1nec);
    set("m1minwage", c.m1minwage);
    set("m1endyr", c.endyr);
    set("m1enddm", c.enddm);
    set("m1startyr", c.startyr);
    set("m1startdm", c.startdm);
    if (!is(g.m1medmember, "N")) {
        set("m1medaid", g.m1medaid.trimmed().isEmpty() ? c.q1compmedaid : g.m1medaid);
        set("m1mscheme", g.m1mscheme.trimmed().isEmpty() ? QStringLiteral("G") : g.m1mscheme);
    } else {
        set("m1medaid", QString());
        set("m1mscheme", QString());
        set("m1medaidno", QString());
    }
    if (is(c.m1taxind, "D"))
        set("m1taxind", QStringLiteral("A"));
    // The bank amount of a receiver of net pay paid into the bank.
    if (is(c.p7flag99, "Y") && !paysSomeoneElse(c.m1masterman) && !cashOrCheque(c.m1pmethod)) {
        const long double stored =
            dm().ibquorin.scalar(QStringLiteral("select m1bankamt from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, c.m1number})
                .toDouble();
        // In a one-employee run the nets of those paid into him by the one rule of both runs.
        const long double others = r.fullrun ? 0 : receiverheld(c.m1number, c.m1number);
        amt("m1bankamt", receiverBankAmount(r.fullrun, stored, w.net.m3net, others));
    }
    updateMasterRow(vals);
    // The payslip's deduction record: of the layouts that print from it, and of every employee in a
    // run for an updated period, whose month-to-date row then takes the short update.
    if (pastPeriodRun()) {
        postpaydedn();
        runOldPayStep(QStringLiteral("postshortmtd"));
    } else if (is(w.payslipkind, "T") || is(w.payslipkind, "B")) {
        postpaydedn();
    }
}

void postemployee()
{
    Context& c = ctx();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    // 1. The write-back.
    writeback();
    // 2. His pay point marked printed, with his count and amounts.
    c.willprint = QStringLiteral("Y");
    c.c7ppt = c.m1ppt;
    e03pptflag();
    // 3.-7. Counts and the QVCOTOTS accumulators of his pay point.
    CototsAccum& a = cototsaccum(c.pptindex);
    const bool current = is(c.m1current, "Y");
    if (is(c.m1exemp, "N") || is(c.m1exemp, "E") || is(c.m1exemp, "B"))
        ++a.year;
    if ((is(c.m1exemp, "E") || is(c.m1exemp, "N")) && current)
        ++a.inuse;
    if (current && c.m1number.trimmed() != QLatin1String("99999"))
        ++a[cot::c7count];
    if (current && r.fullrun)
        runOldPayStep(QStringLiteral("addppttotals"));
    if (is(c.m1exemp, "E") || is(c.m1exemp, "N") || is(c.m1exemp, "C") || current) {
        a[cot::c7medexp] += w.medexp.ymedexp + w.medexp.cmedexp;
        a[cot::c7cmedexp] += w.medexp.cmedexp;
    }
    const NetPay& n = w.net;
    const long double usdsal = c.m1nstsal, usdben = w.p2nstgr, usdgross = w.t1nstgross, usdearn = w.t1nstearn + w.p2nstirreg;
    const long double usdpaye = w.payesplit.nstpaye, usdnet = n.p2nstnet, usddedns = n.usddedns, usdodedns = w.usdotherdedns;
    if (usdsal != 0 || usdben != 0 || usdgross != 0 || usdearn != 0 || usdpaye != 0 || usdnet != 0) {
        if (usdgross != 0 || usdben > 0)
            ++a[cot::c7nstnogross];
        a[cot::c7nstnopaye] += usdpaye != 0 ? 1 : 0;
        a[cot::c7nstnonet] += usdnet != 0 ? 1 : 0;
        a[cot::c7nstnoallows] += usdearn != 0 ? 1 : 0;
        a[cot::c7nstnodedns] += usddedns != 0 ? 1 : 0;
        a[cot::c7nstnoodedns] += usdodedns != 0 ? 1 : 0;
        if (c.usdmode && is(paygen().mixedyear, "Y")) {
            a[cot::c7nstsal] += n.m3netsal;
            a[cot::c7nstallow] += n.m3earnings;
            a[cot::c7nstgr] += n.m3gross;
            a[cot::c7nstnet] += n.m3net;
            a[cot::c7nstdedns] += n.p5dedns;
            a[cot::c7nstodedns] += n.p5odedns;
            a[cot::c7nstpaye] += n.p5paye;
            a[cot::c7nstben] += n.m3ben;
        } else {
            a[cot::c7nstsal] += usdsal;
            a[cot::c7nstallow] += usdearn;
            a[cot::c7nstgr] += usdgross;
            a[cot::c7nstnet] += usdnet;
            a[cot::c7nstdedns] += usddedns;
            a[cot::c7nstodedns] += usdodedns;
            a[cot::c7nstpaye] += usdpaye;
            a[cot::c7nstben] += usdben;
        }
    }
    if (is(c.c2f6, "Y") && usdsal != 0)
        ++a[cot::c7nstnoamt];
    struct Local {
        cot::Amount amount;
        cot::Count count;
        long double value;
    } locals[] = {
        {cot::c7rtsalary, cot::c7rtnosalary, n.m3netsal}, {cot::c7rtallows, cot::c7rtnoallows, n.m3earnings},
        {cot::c7rtgross, cot::c7rtnogross, n.m3gross},    {cot::c7rtben, cot::c7rtnoben, n.m3ben},
        {cot::c7rtdedns, cot::c7rtnodedns, n.p5dedns},    {cot::c7rtodedns, cot::c7rtnoodedns, n.p5odedns},
        {cot::c7rtpaye, cot::c7rtnopaye, n.p5paye},       {cot::c7rtnet, cot::c7rtnonet, n.m3net},
    };
    for (const Local& l : locals) {
        a[l.amount] += l.value;
        if (l.value != 0)
            ++a[l.count];
    }
    // 8. Cost-centre payslips.
    if (is(c.p7flag68, "C")) {
        const long double net = dm().ibquorin.scalar(QStringLiteral("select m1net from qvmaster where m1comp = ? and m1number = ?"),
                                                     {c.c2comp, c.m1number})
                                    .toDouble();
        if (is(c.m1absent, "N") && (w.p2gross > 0 || net > 0)) {
            forgetcostcentres();   // it marks the cost centre in QVCOST
            // The list row goes under his own cost centre, not the one a report's list left behind.
            worklistvars().m1cost = c.m1cost;
            f203writecmaster();
        }
    }
}

} // namespace qv::oldpay
