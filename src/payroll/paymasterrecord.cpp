/*
 * Writes one employee's result for the period to the row of qvpmastertbl keyed by company, pay
 * point and number. The figures come from the shared registers of ctx(), paygen() and payemp(), so
 * the employee must be worked out before writepaymaster() runs; with call mode "XX" the period's
 * amounts come from his master row instead. readlastgross() has to run earlier, because the row
 * takes its last gross from the register filled there. medicalaidpaid() supplies the sum behind
 * one of the deduction flags. A failed post is undone and noted against the employee, and the
 * caller gets false.
 */
#include "payroll/paymasterrecord.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "payroll/paygen.h"
#include "payroll/payrun.h"

#include <exception>

namespace qv {

namespace {

const QString kY = QStringLiteral("Y");
const QString kN = QStringLiteral("N");

bool is(const QString& s, const char* v) { return s.trimmed() == QLatin1String(v); }
// The test is exact, without rounding: an amount of 0.001 still counts as present.
bool nonzero(long double v) { return v != 0; }
QString yn(bool b) { return b ? kY : kN; }

// The text is trimmed before it is cut, so leading blanks do not use up the width of the column.
QString capitalCut(const QString& text, int width)
{
    QString out;
    a79capname(text.trimmed(), out, width);
    return out;
}

} // namespace

// The cast on the first part makes the whole sum long double, and it is rounded once at the end:
// three parts of 10.004 give 30.01, where rounding each part first would give 30.00.
double medicalaidpaid()
{
    const Context& c = ctx();
    return double(b10cents((long double)c.m2medaide + c.m2medaidc + c.m2medaiddep));
}

// Takes the last figures from the transaction row of period yearupdates. With yearupdates 3 in tax
// year 2024 that is 2024, period 3; with 0 or less it is 2023, period 0. If there is no such row,
// lastgross and lastsalary keep what they held, as nothing is cleared here.
void readlastgross()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    int year = c.c2taxyear, period = c.yearupdates;
    if (period <= 0) {
        year = c.c2taxyear - 1;
        period = 0;
    }
    Table& t = dm().qvtrantbl.ensureOpen();
    if (!t.locate(QStringLiteral("t1comp;t1number;t1year;t1period"), {c.c2comp, c.m1number, year, period}))
        return;
    if (is(c.c2country, "Zam"))
        e.lastgross = t.field("t1gross").asFloat();
    e.lastsalary = t.field("t1salary").asFloat();
}

bool writepaymaster()
{
    Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    const bool rebuild = g.callmode == QLatin1String("XX");
    Table& m = dm().qvmastertbl.ensureOpen();
    // The master table is not positioned here: the caller must have left it on the employee. On
    // another number, or at the end of the table, the readers below give empty text and 0, so
    // another employee's figures are not copied.
    const bool masterrow = !m.eof() && m.field("m1number").asString() == c.m1number;
    auto mtext = [&](const char* f) { return masterrow ? m.field(f).asString().trimmed() : QString(); };
    auto mamt = [&](const char* f) { return masterrow ? m.field(f).asFloat() : 0.0; };

    d90convertdate();
    a182fullname();

    // The period's pay: the run's own figures, or in the rebuild the ones the master row holds.
    const double gross = rebuild ? mamt("m1gross") : g.gross;
    const double paye = rebuild ? mamt("m1paye") : g.paye;
    const double usdpaye = rebuild ? mamt("m1nstpaye") : double(e.p2nstpaye);
    const double net = rebuild ? mamt("m1net") : g.netpay;
    const double dedns = rebuild ? mamt("m1dedns") : g.dedns;
    const double odedns = rebuild ? mamt("m1odedns") : g.otherdedns;
    const double totdedns = rebuild ? mamt("m1totdedns") : g.totaldedns;
    const double cashpd = rebuild ? mamt("m1cashpd") : g.cashpaid;
    // A rebuild keeps the stored mark, since it reads the period's pay from the master row and not
    // from the run's switches.
    const QString herenow = rebuild ? mtext("m1herenow") : yn(c.m1current == kY && g.currentpay == kY);
    const bool current = c.m1current == kY;
    // An empty Final FDS switch counts as "N".
    const bool ordinary = is(c.c3finalfds, "N") || c.c3finalfds.trimmed().isEmpty();
    const bool separate = isSeparateAllowanceRun(c.c2f6);

    const QString failed = kPmasterPostError + c.m1number;
    Table& p = dm().qvpmastertbl.ensureOpen();
    try {
        // A new row goes at the end of the cursor: one put in the middle would move every later
        // row's place in the locate index, for every employee of the run.
        if (p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive))
            p.edit();
        else
            p.append();
        auto set = [&p](const char* f, const QVariant& v) { p.field(f).set(v); };
        set("p5comp", c.c2comp);
        set("p5number", c.m1number);
        set("p5ppt", c.m1ppt);
        set("p5name", capitalCut(c.m1name, 25));
        set("p5firstname", capitalCut(c.m1first, 20));
        set("p5fullname", c.fullnametext);
        set("p5cost", c.m1cost);
        set("p5grade", a22rightjustify(c.m1grade, 6));
        set("p5exemp", c.m1exemp);
        set("p5absent", c.m1absent);
        set("p5bank", c.m1bank);
        set("p5branch", c.m1branch);
        set("p5acnt", c.payacnt.trimmed().isEmpty() ? c.m1acnt : c.payacnt);
        set("p5pmethod", c.m1pmethod);
        set("p5nstpmethod", c.m1nstpmethod);
        set("p5oldnumber", rebuild ? mtext("m1oldnumber") : g.m1oldnumber);
        set("p5nickname", c.m1nickname);
        set("p5skilled", c.m1skilled);
        set("p5anyrtgs", e.zwgearn);
        // An employee paid wholly in US$ is paid in US$ lines alone, his salary with them: the
        // payslips of such a company are chosen by this mark.
        set("p5anynts", c.usdmode ? kY : e.usdearn);
        set("p5gross", gross);
        set("p5paye", paye);
        set("p5nstpaye", usdpaye);
        set("p5zwgadjust", double(e.m2zwgadjust));
        set("p5usdadjust", double(e.m2usdadjust));
        set("p5net", net);
        set("p5dedns", dedns);
        set("p5odedns", odedns);
        set("p5totdedns", totdedns);
        // Outside this case the fields below are not touched, so a row being edited keeps the
        // rate, days and salary of its earlier post.
        if (current && ordinary && !rebuild) {
            set("p5rate", c.m1rate);
            set("p5days", double(b10cents(c.m1days)));
            set("p5salary", c.m1salary);
            set("p5stamt", c.bothmode ? double(e.totshortamt) : c.m1stamt);
            set("p5netsal", e.netsalary);
            set("p5cashallow", g.cashallow);
            set("p5ben", e.p2ben);
            set("p5mnet", double(e.zwgnet));
        }
        set("p5cashpd", cashpd);
        set("p5lastgross", g.basicfromnet && is(c.c2country, "Zam") ? e.lastgross : 0.0);
        set("p5herenow", herenow);
        set("p5current", c.m1current);

        // Deduction-present flags: all "N", then "Y" for what the period deducted.
        const char* flags[] = {"p5fsave", "p5floan", "p5fmedical", "p5fmedexp", "p5fmedaid", "p5fnssa",
                               "p5fpension", "p5fpen2", "p5fpenu", "p5fnec", "p5funion"};
        // The row may come from an earlier run of the period, so the flags are cleared first;
        // otherwise a deduction that has since stopped would keep its "Y".
        for (const char* f : flags)
            set(f, kN);
        if (current && ordinary && !separate && !rebuild) {
            if (e.anyloans == kY)
                set("p5floan", kY);
            if (nonzero(e.p2cmedexp))
                set("p5fmedexp", kY);
            if (nonzero(c.m2medaide))
                set("p5fmedaid", kY);
            // This flag is wider than p5fmedaid, which looks at m2medaide alone: with m2medaide 0
            // and m2medaidc 50, p5fmedical is "Y" and p5fmedaid stays "N".
            if (nonzero(medicalaidpaid()) || nonzero(c.m2nstmedaide) || nonzero(c.m2nstmedaidc))
                set("p5fmedical", kY);
            set("p5fnssa", yn(nonzero(e.m2nssae) || nonzero(e.m2nssac) || nonzero(e.m2nssaue) || nonzero(e.m2nssauc)));
            if (nonzero(e.m2pensione) || nonzero(e.m2pensionc))
                set("p5fpension", kY);
            if (nonzero(e.pension2e) || nonzero(e.pension2c))
                set("p5fpen2", kY);
            if (nonzero(e.m2penue) || nonzero(e.m2penuc))
                set("p5fpenu", kY);
            if (nonzero(e.m2nece) || nonzero(e.m2necc) || nonzero(e.m2usdnece) || nonzero(e.m2usdnecc))
                set("p5fnec", kY);
            if (nonzero(e.m2union) || nonzero(e.m2usdunion) || nonzero(e.m2zunionb) || nonzero(e.m2uunionb))
                set("p5funion", kY);
        }
        set("p5sepbonus", e.sepbonusmark);
        set("p5empmedaid", g.m1medaid.isEmpty() ? c.m1medaid : g.m1medaid);
        set("p5empnec", c.m1nec);
        set("p5endyr", c.endyr);
        set("p5enddm", c.enddm);
        set("p5startyr", c.startyr);
        set("p5startdm", c.startdm);
        set("p5pmethod", c.m1pmethod);
        set("p5pslip", mtext("m1pslip"));
        set("p5longid", c.m1idno);
        set("p5idno", c.m1idno.trimmed().left(12));
        set("p5tinno", c.m1tinno);
        p.post();
    } catch (const std::exception&) {
        // Cancelling drops the half-filled row and takes the shared table out of its edit state
        // before the next employee uses it.
        p.cancel();
        noteRunFailure(c.m1number, failed);
        return false;
    }
    return true;
}

} // namespace qv
