// The employee's dates in the pay run, the service lines and the minimum wage.
#include "payroll/paygen/rundates.h"

#include "codes/gradecategories.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeedates.h"
#include "employees/sectorminimums.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/leavedue.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/serviceallowances.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using payhelp::db;
using payhelp::is;
bool emptyDate(const QString& d) { return !splitDateParts(d).valid; }

// The pay point's count and the company column's, each raised by 1.
void countUp(std::array<int, 201>& counts)
{
    const int idx = ctx().pptindex;
    const int company = companycolumn();
    if (idx >= 0 && idx < int(counts.size()))
        ++counts[idx];
    if (company >= 0 && company < int(counts.size()) && company != idx)
        ++counts[company];
}

// The long-service award as the employee's stored earnings line of the award code: the code's
// row is rewritten, or a free line below 11 is taken.
void postAward(int code, double amount)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const QVariant seq = db().scalar(QStringLiteral("select min(e2seq) from qvearn where e2comp = ? and e2number = ? and e2allow = ?"),
                                     {c.c2comp, c.m1number, code});
    if (!seq.isNull() && seq.toInt() > 0) {
        e.lineseq = seq.toInt();
    } else {
        f251findspace();
    }
    if (e.lineseq <= 0) {
        dialogs().message(slotFullText(true, code, amount, c.m1number));
        return;
    }
    c.allowcode = code;
    c.rowamount = amount;
    e.rowqty = 0;
    f255newearning();
}

} // namespace

QString monthLetter(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return QString(QChar(QLatin1Char('a').unicode() + month - 1));
}

void employeedates()
{
    Context& c = ctx();
    c.m1exemp = QStringLiteral("N");
    // The dates row is written once, by the dates step, with the normalised dates of the read.
    holddateswrite(true);
    try {
        d05readdates();
    } catch (...) {
        holddateswrite(false);
        throw;
    }
    holddateswrite(false);
    if (c.foundflag == QLatin1String("Y")) {
        paygen().datesok = QStringLiteral("Y");
        datesstep();
    } else {
        paygen().datesok = QStringLiteral("N");
    }
}

void datesstep()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    d24yearendage();
    e.startletter = QStringLiteral(" ");
    e.leaverletter = QStringLiteral(" ");
    if (!emptyDate(c.d3start)) {
        startletter();
    } else {
        c.d3start = c.p7lastendday;
        c.m1exemp = QStringLiteral("N");
    }
    if (!is(c.p7flag46, "N") && c.p7longaward > 0) {
        d73longservice();
        if (e.lsaward > 0)
            postAward(c.p7longaward, double(b10cents(e.lsaward)));
    }
    if (!emptyDate(c.d3end))
        leaverletter();

    // the record was read (employeedates calls this step only then): write it back through the
    // dates cursor, with the normalised dates the read left to this write, in one post of the row
    const bool normalised = takeheldateswrite();
    Table& t = dm().qvdatestbl.ensureOpen();
    try {
        if (t.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number})) {
            t.edit();
            if (normalised)
                setnormaliseddates(t);
            t.field("d3birth").setString(c.d3birth);
            t.field("d3age").setInteger(vars().yearendage);
            t.field("d3start").setString(c.d3start);
            t.field("d3end").setString(c.d3end);
            t.field("d3worked").setInteger(c.empservice);
            t.field("d3startpension").setString(c.d3startpension);
            t.field("d3servicedate").setString(c.d3servicedate);
            t.field("d3lastincrease").setString(c.d3lastincrease);
            t.field("d3left").setString(e.leaverletter);
            t.field("d3absent").setString(e.startletter);
            t.post();
        }
    } catch (const DbError&) {
        if (t.state() == TableState::Edit)
            t.cancel();
        runWriteFailed(c.m1number, kDatesPostError + c.m1number);
    }
    if (is(c.m1absent, "Y") && (is(c.m1exemp, "E") || is(c.m1exemp, "N")))
        countUp(payrun().pptabsentees);
    splitIntoRegister(c.c2paydate, 1);
}

void startletter()
{
    Context& c = ctx();
    const DateParts last = splitIntoRegister(c.p7lastendday, 1);
    const DateParts start = splitIntoRegister(c.d3start, 2);
    if (!start.valid || start.year != c.c2taxyear)
        return;
    payemp().startletter = monthLetter(start.month);
    // a start after the last end-of-pay day (the whole date compared: a last end day in December of
    // the year before counts every start of the tax year)
    const bool after = !last.valid || start.year > last.year
                       || (start.year == last.year && (start.month > last.month || (start.month == last.month && start.day > last.day)));
    if (after && is(c.c3finalfds, "N"))
        countUp(payrun().pptstarters);
}

void leaverletter()
{
    Context& c = ctx();
    const DateParts end = splitIntoRegister(c.d3end, 3);
    z45checkexemp();
    if (is(c.m1exemp, "E"))
        countUp(payrun().pptleavers);
    if (!is(c.m1exemp, "N"))
        payemp().leaverletter = end.year != c.c2taxyear ? QStringLiteral("u") : monthLetter(end.month);
}

void minimumwage()
{
    const Context& c = ctx();
    f137findgrade();
    if (is(c.m1minwage, "Y") || c.p7sector.trimmed() == QLatin1String("Min"))
        d80minwage();
}

void gratuityline()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    d70gratuity();
    c.rowamount = double(b10cents(e.gratuity));
    e.rowqty = c.empservice;
    f241newearn();
}

void serviceallowance()
{
    // A farming operation (p7flag85 "Y") works the farm service allowance, any other company the
    // scale (or its fixed percentage), as the Monetary Details screen works it.
    if (is(ctx().p7flag85, "Y"))
        d176farmservice();
    else
        d173service();
}

void clearruncounts()
{
    PayRun& r = payrun();
    r.pptstarters = {};
    r.pptleavers = {};
    r.pptabsentees = {};
    r.curempcount = 0;
    r.controlsleftout.clear();
}

PayDaysLeft paydaysleft()
{
    Context& c = ctx();
    PayDaysLeft out;
    out.periodsleft = c.c2pdaysleft;
    const DateParts pay = splitIntoRegister(c.c2paydate, 1);
    out.monthsleft = c.monthsinyear - pay.month + 1;
    if (!is(c.c2paid, "M")) {
        a63weeklydays();
        if (c.foundflag == QLatin1String("N"))
            out.warning = kTooLow;
    }
    return out;
}

void leavetakenvalue()
{
    payemp().lvetakenvalue += double(b10cents((long double)payrun().lvetaken * ctx().m1lrate));
}

} // namespace qv
