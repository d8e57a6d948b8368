/*
 * Stores the employee's money figures of the pay run in two steps that share the registers of
 * payemp() and ctx(). The first step rounds those registers in place; the second copies them, with
 * some fields from paygen() and payrun(), into the row of qvmoneytbl. The copying step rounds only
 * the medical-aid total itself, so the rounding has to run first for the stored figures to be
 * rounded. Which blocks are written depends on the kind of run, the kind of period and the
 * currencies the employee earned in; a block passed over leaves its stored fields untouched.
 */
#include "payroll/records/moneywriteback.h"

#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/paygen/paygen.h"
#include "payroll/calc/netrounding.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/runrows.h"

#include <exception>

namespace qv {

namespace {

using flagtext::kY;
using payhelp::isNo;

// The work is done in long double whatever the register's type, so the double and the long double
// registers share one rounding rule.
template <typename T> void roundToCents(T& v) { v = T(b10cents((long double)v)); }
template <typename T> void threedec(T& v) { v = T(b11threedec((long double)v)); }

} // namespace

void roundmoney()
{
    // The registers themselves change here, so whatever reads them afterwards sees the rounded
    // figures.
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    threedec(e.m2lvedue);
    threedec(e.m2lvebf);
    threedec(e.m2lvetaken);
    threedec(e.cashlieudays);
    threedec(r.lvejournals);
    // One list can hold pointers of one type only: the long double registers go through this loop,
    // the double ones through the next. A new register belongs in the list of its own type.
    for (long double* v : {&e.leavevalue, &e.p2aids, &e.m2savings, &e.m2nece, &e.m2necc, &e.m2usdnece, &e.m2usdnecc,
                           &e.m2union, &e.m2usdunion, &e.m2zunionb, &e.m2uunionb, &e.m2pensione, &e.m2pensionc,
                           &e.m2penue, &e.m2penuc, &e.pension2e, &e.pension2c, &e.m2fune, &e.m2func, &e.wcifbase,
                           &e.m2nssae, &e.m2nssac, &e.m2nssai, &e.m2rtnssae, &e.m2rtnssac, &e.m2rtnssai, &e.m2nssaue,
                           &e.m2nssauc, &e.insurable, &e.usdrounding, &e.m2nstnegall, &e.loanbaltotal,
                           &e.loanrepaytotal, &e.usdpayeamt, &e.usdgross, &e.usdirregearn,
                           &e.zwgearnings, &e.zwggross, &e.usdotherdedns, &e.zwgotherdedns, &e.usddedns, &e.usdnet,
                           &e.allcurrpaye, &e.usdportion, &e.zwgdedns, &e.zwgpayeamt, &e.zwgnet})
        roundToCents(*v);
    for (double* v : {&e.lvetakenvalue, &e.m2roundall, &e.m2negall, &e.usdsalary, &e.zwgsalary, &e.p2ben, &e.t1nstben, &e.usdregearn,
                      &e.zwgtotal, &c.m2medaide, &c.m2medaidc, &c.m2medaiddep, &c.m2nstmedaide, &c.m2nstmedaidc,
                      &c.m2umedaiddep})
        roundToCents(*v);
}

bool writemoney()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const PayGen& g = paygen();
    const PayRun& r = payrun();
    // A final FDS switch that was never set counts as "N", so the period is then an ordinary one.
    const bool ordinaryperiod = isNo(c.c3finalfds);
    const bool ordinaryrun = isOrdinaryRun(c.c2f6);
    const bool contributions = ordinaryrun && ordinaryperiod;
    const bool earnings = e.anyearn == kY;
    // The rounding of the period is shown for every employee with pay, a salary alone included:
    // the employee the rounding steps put it into the gross for.
    const bool roundedpay = hasperiodpay();
    const bool twocurr = c.bothmode || c.pcentmode;

    Table& t = dm().qvmoneytbl.ensureOpen();
    try {
        // locatemoney() also positions the table, so edit() works on this employee's row. The key
        // fields are set only for a new row.
        if (locatemoney()) {
            t.edit();
        } else {
            // A new employee has no money row yet: the period's figures start one.
            t.insert();
            t.field("m2comp").setString(c.c2comp);
            t.field("m2number").setString(c.m1number);
        }
        // Narrows to double for the field and does not round.
        auto set = [&t](const char* f, long double v) { t.field(f).setFloat(double(v)); };
        set("m2lvedue", e.m2lvedue);
        set("m2lvebf", e.m2lvebf);
        set("m2lvetaken", e.m2lvetaken);
        set("m2cashlieu", e.cashlieudays);
        set("m2leavejnl", r.lvejournals);
        set("m2lveval", e.leavevalue);
        set("m2ltakenval", e.lvetakenvalue);
        set("m2aids", e.p2aids);
        // Outside this block the stored contributions keep their earlier values instead of being
        // overwritten with 0. Some columns hold something other than their name says: m2gratuity
        // and m2taxable take the second pension's two amounts, and m2wcif the WCIF base.
        // m2medaidtot adds the three m2medaid amounts without the m2nst and m2umed ones: 40.00,
        // 60.00 and 25.50 give 125.50.
        if (contributions) {
            set("m2saveback", e.m2savings);
            t.field("m2autopension").setString(g.m1autopen);
            set("m2medaide", c.m2medaide);
            set("m2medaidc", c.m2medaidc);
            set("m2medaiddep", c.m2medaiddep);
            set("m2medaidtot", b10cents((long double)c.m2medaide + c.m2medaidc + c.m2medaiddep));
            set("m2nstmedaide", c.m2nstmedaide);
            set("m2nstmedaidc", c.m2nstmedaidc);
            set("m2umedaiddep", c.m2umedaiddep);
            set("m2nece", e.m2nece);
            set("m2necc", e.m2necc);
            set("m2usdnece", e.m2usdnece);
            set("m2usdnecc", e.m2usdnecc);
            set("m2union", e.m2union);
            set("m2usdunion", e.m2usdunion);
            set("m2zunionb", e.m2zunionb);
            set("m2uunionb", e.m2uunionb);
            set("m2pensione", e.m2pensione);
            set("m2pensionc", e.m2pensionc);
            set("m2penue", e.m2penue);
            set("m2penuc", e.m2penuc);
            set("m2gratuity", e.pension2e);
            set("m2taxable", e.pension2c);
            set("m2fune", e.m2fune);
            set("m2func", e.m2func);
            set("m2wcif", e.wcifbase);
            set("m2nssae", e.m2nssae);
            set("m2nssac", e.m2nssac);
            set("m2nssai", e.m2nssai);
            set("m2rtnssae", e.m2rtnssae);
            set("m2rtnssac", e.m2rtnssac);
            set("m2rtnssai", e.m2rtnssai);
        }
        set("m2wgross", e.insurable);
        // Without pay in the period the stored rounding stays as it was. The US$ rounding is kept
        // only for an employee paid in two currencies.
        if (ordinaryperiod && roundedpay && ordinaryrun) {
            set("m2roundall", e.m2roundall);
            if (twocurr)
                set("m2uroundall", e.usdrounding);
        }
        set("m2negall", e.m2negall);
        set("m2nstnegall", e.m2nstnegall);
        // The carried amount is this period's negative pay with its sign turned: 25.40 is stored
        // as -25.40, and subtracting from 0 keeps a zero from becoming -0. An employee without
        // earnings keeps the amounts brought forward that he had.
        if (earnings) {
            // For two currencies each side moves only when there were earnings in it: with US$
            // earnings alone, m2nstnegbf is replaced and m2negbf stays. With one currency both are
            // replaced.
            if (!twocurr || e.usdearn == kY)
                set("m2nstnegbf", 0 - e.m2nstnegall);
            if (!twocurr || e.zwgearn == kY)
                set("m2negbf", 0 - e.m2negall);
        }
        set("m2loanbal", e.loanbaltotal);
        set("m2loanamt", e.loanrepaytotal);
        set("m2cdedns", g.dedns);
        t.field("m2lveflag").setString(g.m1lveflag);
        t.field("m2returnlve").setString(g.m1returnlve);
        set("m2nstpaye", e.usdpayeamt);
        // This test leaves out the kind of run, so a separate allowance run writes these figures
        // too. The local benefits are what is left after the US$ part: 300 in all with 120 in US$
        // gives 180.
        if (ordinaryperiod) {
            set("m2nstgross", e.usdgross);
            set("m2nstearn", e.usdregearn + e.usdirregearn);
            set("m2nstsalary", e.usdsalary);
            // The US$ medical aid belongs to the contribution block: a separate allowance run
            // leaves the stored figures alone instead of writing them as 0.
            set("m2rtsalary", e.zwgsalary);
            set("m2rtearn", e.zwgearnings);
            set("m2rtben", (long double)e.p2ben - e.t1nstben);
            set("m2rtgross", e.zwggross);
            set("m2nstodedns", e.usdotherdedns);
            set("m2rtodedns", e.zwgotherdedns);
            set("m2nstben", e.t1nstben);
            set("m2nssaue", e.m2nssaue);
            set("m2nssauc", e.m2nssauc);
        }
        set("m2nstdedns", e.usddedns);
        set("m2nstnet", e.usdnet);
        set("m2nstallpaye", e.allcurrpaye);
        set("m2nstportion", e.usdportion);
        set("m2rtdedns", e.zwgdedns);
        set("m2rtpaye", e.zwgpayeamt);
        set("m2rtnet", e.zwgnet);
        set("m2totrtgs", e.zwgtotal);
        t.field("m2cost").setString(c.m1cost);
        t.field("m2curr").setString(r.empstatus);
        t.field("m2zimorusd").setString(g.paycurrency);
        t.post();
        // Noted only once the post has gone through, so a failed post leaves no mark.
        noteMoneyMarkWritten(c.m1number);
    } catch (const std::exception&) {
        // Drops the pending edit or insert, so the shared table is not left in the middle of this
        // row for the next employee. The exception ends here: the caller learns of the failure
        // from the result and the noted message.
        t.cancel();
        noteRunFailure(c.m1number, kMoneyPostError + c.m1number);
        return false;
    }
    return true;
}

} // namespace qv
