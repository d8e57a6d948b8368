// Pay-point report totals.
#include "codes/pptreporttotals.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

using flagtext::Y;

// Adds the current employee to one entry; the caller decides which entries get it. Headcount and
// the sums move only when willprint is Y, but the report 23 sums build up outside that test, so
// there an employee who is not printed still adds to acntsum1 and acntsum2.
void addInto(Context::PptEntry& e)
{
    Context& c = ctx();
    const SharedVars& v = vars();
    if (c.willprint == Y) {
        e.staffcount += 1;
        e.sum0 += c.repbtotal1;
        e.sum1 += c.repbtotal2;
        if (v.repamt2 != 0)
            e.repamt2count += 1;
        if (c.reportno == 153) {
            // The work amounts start at 2 and the loan sums at 1: workamt2 goes to loansum[1] and
            // workamt9 to loansum[8]. e04updateppt relies on this order.
            const long double amounts[8] = {c.workamt2, c.workamt3, c.workamt4, c.workamt5,
                                            c.workamt6, c.workamt7, c.workamt8, c.workamt9};
            for (int k = 0; k < 8; ++k)
                e.loansum[size_t(k + 1)] += amounts[k];
        }
    }
    if (c.reportno == 23) {
        e.acntsum1 += c.repbtotal2;
        e.acntsum2 += v.repamt2;
    }
}

// Only the current company's rows of QVPPT.
bool locatePpt(Table& t, const QString& code)
{
    return t.locate(QStringLiteral("p1comp;p1ppt"), {ctx().c2comp, code});
}

} // namespace

void e03pptflag()
{
    Context& c = ctx();
    const int totals = c.pptcount + 1;
    c.pptslot = 0;
    vars().worknumber = 0;
    bool inTable = false;
    // The loop runs through the totals entry as well, so an employee whose code equals the totals
    // code is found there. pptslot and worknumber keep the position of the last match.
    for (int i = 1; i <= totals; ++i) {
        Context::PptEntry& e = c.ppttable[size_t(i)];
        if (e.pptcode != c.c7ppt)
            continue;
        inTable = true;
        // Marked before addInto and whatever willprint holds, so an entry can be flagged with a
        // headcount of 0.
        e.pptprinted = Y;
        vars().worknumber = i;
        c.pptslot = i;
        addInto(e);
        if (i != totals)   // the totals entry itself is added once
            addInto(c.ppttable[size_t(totals)]);
    }
    if (!inTable) {
        // A pay point missing from the table still belongs to the company's totals.
        c.ppttable[size_t(totals)].pptprinted = Y;
        addInto(c.ppttable[size_t(totals)]);
    }
}

void e04updateppt()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    const bool periodMode = c.callmode == QLatin1String("P");
    for (int i = 1; i <= c.pptcount; ++i) {
        const Context::PptEntry& e = c.ppttable[size_t(i)];
        // Entries are matched to rows by company and code, not by position, so the order of the
        // rows in QVPPT does not matter.
        if (!locatePpt(t, e.pptcode))
            continue;
        t.edit();
        t.field("p1print").setString(e.pptprinted);
        t.field("p1count1").setInteger(e.staffcount);
        // Report 2 in period mode clears both counts. Otherwise P1COUNT2 takes the number of
        // printed employees with a non-zero repamt2, and P1COUNT3 is left as stored.
        if (c.reportno == 2 && periodMode) {
            t.field("p1count2").setInteger(0);
            t.field("p1count3").setInteger(0);
        } else {
            t.field("p1count2").setInteger(e.repamt2count);
        }
        t.field("p1btotal1").setFloat(double(e.sum0));
        // Loan sums 1 to 6 go to P1AMT1 to P1AMT6, and sums 7 and 8 to the two B totals. This
        // replaces the P1BTOTAL1 written just above from sum0, so the order of the two writes
        // matters.
        if (c.reportno == 153) {
            for (int k = 1; k <= 6; ++k)
                t.field(QStringLiteral("p1amt%1").arg(k)).setFloat(double(e.loansum[size_t(k)]));
            t.field("p1btotal1").setFloat(double(e.loansum[7]));
            t.field("p1btotal2").setFloat(double(e.loansum[8]));
        } else if (c.reportno == 23) {
            t.field("p1total1").setFloat(double(e.sum1));
            t.field("p1total2").setFloat(double(e.acntsum2));
        } else if (c.reportno == 12 && !periodMode) {
            // the stored totals stay
        } else {
            t.field("p1btotal2").setFloat(double(vars().repsum1));
            t.field("p1total1").setFloat(double(e.acntsum1));
            t.field("p1total2").setFloat(0);
        }
        t.post();
    }
    t.close();
    t.open();
}

void e11writepptflag()
{
    Context& c = ctx();
    SharedVars& v = vars();
    Table& t = dm().qvppttbl.ensureOpen();
    if (locatePpt(t, c.c7ppt)) {
        t.edit();
        t.field("p1total1").setFloat(double(v.repamt1));
        t.field("p1total2").setFloat(double(v.repamt2));
        t.field("p1print").setString(Y);
        t.post();
    }
    // Cleared even when the pay point was not found, so its amount cannot run on into the next
    // one.
    v.repamt1 = 0;
}

void e06pptflag()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        // The filter is the caller's and may let in other companies, so their rows are passed over
        // here.
        if (t.field("p1comp").asString() != c.c2comp)
            continue;
        t.edit();
        t.field("p1print").setString(QStringLiteral("N"));
        t.field("p1total1").setFloat(0);
        t.field("p1total2").setFloat(0);
        t.post();
    }
    t.close();
    t.open();
}

void e310postpptcount()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    // Unlike e04updateppt this includes the totals entry, so a stored "999" row gets its headcount
    // too.
    for (int i = 1; i <= c.pptcount + 1; ++i) {
        const Context::PptEntry& e = c.ppttable[size_t(i)];
        if (!locatePpt(t, e.pptcode))
            continue;
        t.edit();
        t.field("p7ytdemp").setInteger(e.pptytdstaff);
        t.post();
    }
}

} // namespace qv
