#include "payroll/records/writeback.h"

#include "codes/ledgeraccounts.h"
#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "common/text.h"
#include "db/keyedread.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/records/moneywriteback.h"
#include "payroll/records/netpayment.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/records/paymasterrecord.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"

#include <QHash>
#include <exception>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::trimmedIs;
using payhelp::db;

struct WriteBackCalls {
    QHash<QString, std::function<void()>> routines;
};

WriteBackCalls& calls() { return currentSession().kept<WriteBackCalls>(); }

void call(const char* name)
{
    const QString key = QString::fromLatin1(name);
    const auto it = calls().routines.constFind(key);
    if (it == calls().routines.constEnd() || !*it)
        throw PayStepMissing(key);
    const std::function<void()> routine = *it;
    routine();
}

using payhelp::hasMaster;
using payhelp::cashOrCheque;

// The master row of the employee in hand, positioned for editing.
Table& masterRow()
{
    const Context& c = ctx();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (m.eof() || m.field("m1number").asString() != c.m1number || m.field("m1comp").asString() != c.c2comp)
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number});
    return m;
}

} // namespace

void installWriteBackCall(const QString& name, std::function<void()> routine)
{
    if (routine)
        calls().routines.insert(name, std::move(routine));
    else
        calls().routines.remove(name);
}

void insurableearnings()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const long double periods = e.m2lveperiods + 1;
    const long double ceiling = payrun().nssamaxuse * periods;
    const long double pay = (long double)c.netsal - e.shorttimetotal;
    if (ceiling > 0 && ceiling < pay)
        e.insurable = ceiling;
    else
        e.insurable = c.netsal < 0 ? 0 : pay;
}

void clearreceiverbankamts()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayRun& r = payrun();
    if (!g.fullrun || c.p7flag99 != kY)
        return;
    // A new walk starts its row count again.
    if (r.bankamtwalk != 0 && g.recordcount > r.bankamtwalk) {
        r.bankamtwalk = g.recordcount;
        return;
    }
    r.bankamtwalk = g.recordcount;
    db().exec(QStringLiteral("update qvmaster set m1bankamt = 0 where m1comp = ? and (m1masterman is null or "
                             "trim(m1masterman) = '' or m1masterman = '99999')"),
              {c.c2comp});
}

void employeecashtotals()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    e.coinagenet = b10cents(g.netpay);
    // The cash paid is what the employee was paid in cash in the period (his cash advances, kept
    // as his month-to-date cash paid), not his net pay: an employee not paid early adds it.
    if (trimmedIs(g.m1status, "N") && g.cashpaid != 0) {
        PayRun& r = payrun();
        const int company = qBound(0, companycolumn(), 201);
        r.pptcashnet[size_t(qBound(0, c.pptindex, 201))] += g.cashpaid;
        if (company != c.pptindex)
            r.pptcashnet[size_t(company)] += g.cashpaid;
    }
}

bool writemaster()
{
    Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();

    if (!c.m1acno.trimmed().isEmpty() && c.m1acnt.trimmed().isEmpty())
        c93combineacnt();
    if (!cashOrCheque(c.m1pmethod)) {
        c.paybank = c.m1bank;
        c.paybranch = c.m1branch;
        c.m1masteracnt = c.m1acnt;
        // The payee is the employee himself, unless his pay goes to someone else: then the surname
        // the banking screen keeps stays (taking his own lost the payee's name at the first run).
        c.payeesurname = c.m1masterman.trimmed().isEmpty() ? c.m1name : c.m1payeename;
    } else {
        c.paybank = 0;
        c.paybranch = 0;
        c.m1masteracnt.clear();
        c.payeesurname.clear();
    }
    employeecashtotals();
    if (e.usdnet != 0 || e.coinagenet != 0 || e.zwggross != 0 || e.usdgross != 0)
        call("netpaypayment");
    const QString payeename = c.payeesurname.left(30);
    const QString payeefirst = c.m1payeefirst.left(20);
    a182fullname();

    // The second form of the account number, made once from the account number.
    QString acno;
    Table& m = masterRow();
    const bool acnoempty = m.field("m1acno").asString().trimmed().isEmpty();
    if (!c.m1acnt.trimmed().isEmpty() && acnoempty) {
        const QString acnt = c.m1acnt, acnoBefore = c.m1acno;
        if (c94acnt15()) {
            acno = c.worktext;
            // The zero-filled transfer width can be wider than the column: only leading zeros go.
            while (acno.size() > 15 && acno.startsWith(QLatin1Char('0')))
                acno.remove(0, 1);
        }
        c.m1acnt = acnt;
        c.m1acno = acnoBefore;
    }

    const QString failed = kMasterPostError + c.m1number;
    try {
        // The stored bank amount matters only to a receiver of net pay paid into the bank.
        const bool receiver = c.p7flag99 == kY && !hasMaster(c.m1masterman) && !cashOrCheque(c.m1pmethod);
        m.edit();
        // the repairs of the load first: the run's own values below have the last word
        for (const auto& [column, value] : takemasterrepairs())
            m.field(column).setString(value);
        auto set = [&m](const char* f, const QVariant& v) { m.field(f).set(v); };
        auto amt = [&m](const char* f, long double v) { m.field(f).setFloat(double(v)); };
        set("m1fullname", c.fullnametext);
        set("m1otherjob", g.otherjobflag);
        set("m1herenow", kY);
        set("m1current", c.m1current);
        set("m1masterman", c.p7flag99 == kN ? QString() : c.m1masterman);
        set("m1payeename", payeename);
        set("m1payeefirst", payeefirst);
        set("m1payeeid", c.m1payeeid);
        set("m1masteracnt", c.m1masteracnt);
        // The payslip kind of the run: the pay-master row takes it over, and the payslip's
        // deduction record is written by it below.
        if (!linesregs().payslipkind.isEmpty())
            set("m1pslip", linesregs().payslipkind);
        amt("m1nstpcent", c.m1nstpcent);
        amt("m1rate", c.m1rate);
        if (trimmedIs(c.p7flag43, "D") || trimmedIs(c.p7flag43, "W"))
            amt("m1days", c.m1days);
        amt("m1salary", c.m1salary);
        amt("m1netsal", c.netsal);
        const bool ordinaryrun = isOrdinaryRun(c.c2f6);
        amt("m1cashallow", c.bothmode && ordinaryrun ? e.zwgearnings + e.usdsalary + e.usdregearn + e.usdirregearn
                                                      : (long double)g.cashallow);
        amt("m1ben", e.p2ben);
        amt("m1gross", g.gross);
        amt("m1dedns", g.dedns);
        amt("m1paye", g.paye);
        amt("m1odedns", g.otherdedns);
        amt("m1totdedns", g.totaldedns);
        amt("m1net", g.netpay);
        amt("m1backpaysal", e.backpaysal);
        amt("m1stamt", c.pcentmode || trimmedIs(c.q1flag25, "Y") ? (long double)c.m1stamt : e.totshortamt);
        amt("m1nettime", c.m1nettime);
        amt("m1loanbal", e.loanbaltotal);
        set("m1exemp", c.m1exemp);
        amt("m1lrate", c.m1lrate);
        amt("m1medaidpay", medicalaidpaid());
        set("m1fds", g.forecastpay);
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
        if (g.m1medmember != kN) {
            set("m1medaid", g.m1medaid.trimmed().isEmpty() ? c.q1compmedaid : g.m1medaid);
            set("m1mscheme", g.m1mscheme.trimmed().isEmpty() ? QStringLiteral("G") : g.m1mscheme);
        } else {
            set("m1medaid", QString());
            set("m1mscheme", QString());
            set("m1medaidno", QString());
        }
        {
            // A write of his row alone: the run's whole reads of QVMASTER keep the others' rows.
            const KeyedWritesOf own(QStringLiteral("QVMASTER"), m.field("m1number").value());
            m.post();
        }
        // The receiver's bank amount is written by a statement of its own, as the pay of the others
        // paid into him is (paytomaster): the row held above does not see their statements, and an
        // amount equal to the one it holds would not be written at all.
        if (receiver) {
            const double stored = db().scalar(QStringLiteral("select m1bankamt from qvmaster where m1comp = ? and m1number = ?"),
                                              {c.c2comp, c.m1number}).toDouble();
            const KeyedWritesOf own(QStringLiteral("QVMASTER"), c.m1number);
            db().exec(QStringLiteral("update qvmaster set m1bankamt = ? where m1comp = ? and m1number = ?"),
                      {double(receiverbankamount(c.m1number, stored, g.netpay, g.fullrun)), c.c2comp, c.m1number});
        }
    } catch (const std::exception&) {
        m.cancel();
        noteRunFailure(c.m1number, failed);
        return false;
    }

    const QString pslip = m.field("m1pslip").asString().trimmed();
    if (g.callmode == QLatin1String("C") && (pslip == QLatin1String("T") || pslip == QLatin1String("B"))) {
        call("payslipextralines");
    } else if (g.callmode == QLatin1String("P")) {
        call("payslipextralines");
        call("shortmtd");
    }
    return true;
}

bool writeleavermaster()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    a182fullname();
    Table& m = masterRow();
    try {
        m.edit();
        for (const auto& [column, value] : takemasterrepairs())
            m.field(column).setString(value);
        m.field("m1fullname").set(c.fullnametext);
        m.field("m1grade").set(a22rightjustify(c.m1grade, 6));
        m.field("m1exemp").set(c.m1exemp);
        m.field("m1current").set(c.m1current);
        m.field("m1herenow").set(kN);
        m.field("m1fds").set(g.forecastpay);
        m.field("m1nec").set(c.m1nec);
        m.field("m1otherjob").set(g.otherjobflag);
        const KeyedWritesOf own(QStringLiteral("QVMASTER"), m.field("m1number").value());
        m.post();
    } catch (const std::exception&) {
        m.cancel();
        noteRunFailure(c.m1number, kMasterPostError + c.m1number);
        return false;
    }
    return true;
}

void writeback()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    insurableearnings();
    d90convertdate();
    const bool current = c.m1current == kY;
    if (!current) {
        writeleavermaster();
    } else {
        if (g.callmode == QLatin1String("C"))
            call("writemtd");
        writemaster();
    }
    if (c.m1number.trimmed() != QLatin1String("99999"))
        writepaymaster();
    if (current) {
        roundmoney();
        writemoney();
    }
}

} // namespace qv
