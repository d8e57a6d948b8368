// Employee filters of QVMASTER and QVPMASTER.
#include "employees/employeefilters.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/formatting.h"
#include "common/periodsleft.h"
#include "common/sharedvars.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeehelpers.h"
#include "employees/paymaster.h"

#include <QDate>

namespace qv {

namespace {

using employeehelpers::is;
QString num(int n) { return QString::number(n); }
// Filters built here leave this employee number out by putting it, quoted, into a "<>" condition.
const QString k99999 = QStringLiteral("99999");

// Day of the year of a "dd/mm/yyyy" text (0 for an empty text; a text that is not a date is a
// conversion error). The year goes to `year` when given.
int dayOfYearText(const QString& text, int* year = nullptr)
{
    // The year is zeroed before the empty check, so a caller that passes `year` reads 0 for an
    // empty text and not a leftover value.
    if (year)
        *year = 0;
    if (text.trimmed().isEmpty())
        return 0;
    const DateParts d = splitDateParts(text);
    // Parts that split well can still name no real day: 31/02/2024 gives an invalid QDate and ends
    // in the conversion error below.
    const QDate q = d.valid ? QDate(d.year, d.month, d.day) : QDate();
    if (!q.isValid())
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    if (year)
        *year = d.year;
    return dayOfYearOf(q);
}

// The end day of a period of the viewed year ("" outside the table).
QString periodEnd(int period)
{
    // The bounds check lets callers ask for any period number. The empty text returned outside the
    // table becomes day 0 in dayOfYearText.
    const Context& c = ctx();
    return (period >= 0 && period < int(c.periodendday.size())) ? c.periodendday[size_t(period)] : QString();
}

// Day of the year of the last period end, 0 when that end lies in a year before the viewed one.
int lastEndDay()
{
    Context& c = ctx();
    int year = 0;
    const int day = dayOfYearText(c.p7lastendday, &year);
    // With viewyear 2023, a last end of 31/03/2023 gives day 90; with viewyear 2024 it gives 0, so
    // a "day > 0" test then takes everyone who ended in 2024. An empty last end has year 0 and
    // also gives 0.
    return year < c.viewyear ? 0 : day;
}

// Joins conditions without a leading "and" when the text is still empty. It adds no brackets, so a
// part that contains an "or" must bring its own.
void appendAnd(QString& text, const QString& part)
{
    if (!text.isEmpty())
        text += QStringLiteral(" and ");
    text += part;
}

} // namespace

// ---- QVMASTER ----

void e36masterdate()
{
    Context& c = ctx();
    // The caller's filter is narrowed whole (andCondition brackets it, so an "or" in it stays
    // inside); the conditions of this routine are built on their own first.
    const QString caller = c.filtertext;
    // This first condition means the text is never empty, which is why the rest here, and callers
    // afterwards, can append " and ..." without a check.
    c.filtertext = QStringLiteral("(m1number <> ") + quoted(k99999) + QStringLiteral(")");
    // Day 0 is the default and stands for the whole year: "m1enddm > 0" keeps everybody who left
    // during it. Scope "P", a "Y" range from period 1 and a "C" view of a year before c2taxyear
    // all stay at 0.
    c.dayofyear = 0;
    if (is(c.staffscope, "C")) {
        if (c.viewyear >= c.c2taxyear)
            c.dayofyear = lastEndDay();
    } else if (is(c.staffscope, "Y")) {
        // The boundary is the end of the period before the range. For a range from period 4 it is
        // the end of period 3, so someone who left during period 4 is still included.
        if (c.fromperiod > 1)
            c.dayofyear = dayOfYearText(periodEnd(c.fromperiod - 1));
    }
    c.worktext.clear();
    if (is(c.staffscope, "C") || is(c.staffscope, "Y") || is(c.staffscope, "P")) {
        const QString year = num(c.viewyear);
        // One bracket stays open here and both branches below must close it. For 2024 and day 90
        // the result is "((m1endyr = 0) or (m1endyr > 2024)or ((m1endyr = 2024) and (m1enddm >
        // 90)))". End year 0 means no end date.
        c.worktext = QStringLiteral("((m1endyr = 0) or (m1endyr > ") + year + QStringLiteral(")");
        if (is(c.c3finalfds, "Y")) {
            c.worktext += QStringLiteral("or ((m1endyr = ") + year + QStringLiteral(") and (m1enddm > ") + num(c.dayofyear)
                          + QStringLiteral("))");
            if (c.fromperiod < c.toperiod && is(c.c3zfinalfds, "R")) {
                c.dayofyear = dayOfYearText(periodEnd(c.toperiod));
                c.worktext += QStringLiteral("or ((m1endyr = ") + year + QStringLiteral(") and (m1enddm <= ")
                              + num(c.dayofyear) + QStringLiteral("))");
            }
            c.worktext += QStringLiteral(")");
        } else {
            c.worktext += QStringLiteral("or ((m1endyr = ") + year + QStringLiteral(") and (m1enddm > ") + num(c.dayofyear)
                          + QStringLiteral(")))");
        }
    }
    // With a scope other than C, Y or P, worktext is empty and leavers are not filtered out.
    if (!c.worktext.isEmpty())
        c.filtertext += QStringLiteral(" and ") + c.worktext;
    c.filtertext = andCondition(caller, c.filtertext);
}

// Last step of the QVMASTER filters: adds the company condition, applies the text and remembers
// it. Unlike the QVPMASTER versions, it stores the text with the company condition back in
// filtertext.
void e30filtermaster()
{
    Context& c = ctx();
    c.filtertext = withCompany(c.filtertext, QStringLiteral("m1"));
    applyFilter(&dm().qvmastertbl, c.filtertext);
    c.lastmasterfilter = c.filtertext;
}

// Replaces whatever filter text was there and ignores staffscope and absentmode, so leavers and
// absent employees are included.
void e27filterallmaster()
{
    ctx().filtertext = QStringLiteral("(m1number <> ") + quoted(k99999) + QStringLiteral(")");
    e30filtermaster();
}

// Shared by e28filtercurrentmaster and e29filterytdmaster. It uses staffscope as it finds it, so
// the scope must be set before the call.
static void currentMaster()
{
    Context& c = ctx();
    c.filtertext.clear();
    e36masterdate();
    if (is(c.absentmode, "N"))
        c.filtertext += QStringLiteral(" and (m1absent = ") + quoted(QStringLiteral("N")) + QStringLiteral(")");
    e30filtermaster();
}

// Gives the condition of e28filtercurrentmaster, without the company part, and applies nothing.
// The four context fields that e36masterdate works in are put back, so a caller's half-built
// filter survives.
QString currentMasterCondition()
{
    Context& c = ctx();
    const QString filtertext = c.filtertext, worktext = c.worktext, staffscope = c.staffscope;
    const int dayofyear = c.dayofyear;
    c.filtertext.clear();
    c.staffscope = QStringLiteral("C");
    QString condition;
    try {
        e36masterdate();
        condition = c.filtertext;
        if (is(c.absentmode, "N"))
            condition += QStringLiteral(" and (m1absent = ") + quoted(QStringLiteral("N")) + QStringLiteral(")");
    } catch (...) {
        // Building the condition can throw on a period end that is not a date; the context has to
        // be restored on that path too before the error goes on.
        c.filtertext = filtertext, c.worktext = worktext, c.staffscope = staffscope, c.dayofyear = dayofyear;
        throw;
    }
    c.filtertext = filtertext, c.worktext = worktext, c.staffscope = staffscope, c.dayofyear = dayofyear;
    return condition;
}

void e28filtercurrentmaster()
{
    ctx().staffscope = QStringLiteral("C");
    currentMaster();
}

void e29filterytdmaster() { currentMaster(); }

// Narrows the text already in filtertext by scope, range and absence, but does not apply it;
// e34mfilter is the variant that starts empty and applies.
void e35mfilterplus()
{
    Context& c = ctx();
    e36masterdate();
    if (is(c.pptrangeon, "Y")) {
        QString range;
        // Employee numbers limit the list only inside a single ppt. If fromppt and toppt differ,
        // or either switch is off, firstemp and lastemp are ignored and the whole ppt range is
        // taken.
        if (c.fromppt == c.toppt && is(c.emprangeon, "Y") && is(c.pptfieldswitch, "Y"))
            range = QStringLiteral("(m1number >= ") + quoted(vars().firstemp) + QStringLiteral(") and (m1number <= ")
                    + quoted(vars().lastemp) + QStringLiteral(") and (m1ppt = ") + quoted(c.fromppt) + QStringLiteral(")");
        else
            range = QStringLiteral("(m1ppt >= ") + quoted(c.fromppt) + QStringLiteral(") and (m1ppt <= ") + quoted(c.toppt)
                    + QStringLiteral(")");
        c.filtertext += QStringLiteral(" and ") + range;
    }
    if (is(c.absentmode, "N"))
        c.filtertext += QStringLiteral(" and (m1absent = ") + quoted(QStringLiteral("N")) + QStringLiteral(")");
}

void e34mfilter()
{
    ctx().filtertext.clear();
    e35mfilterplus();
    e30filtermaster();
}

// Leaves staffscope as the caller set it, unlike the two routines below, which fix it to "Y" and
// "C".
void e31filtermasterppts()
{
    Context& c = ctx();
    c.pptrangeon = QStringLiteral("Y");
    c.emprangeon = QStringLiteral("N");
    e34mfilter();
}

void e32filterpptman()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("Y");
    c.pptrangeon = QStringLiteral("Y");
    c.emprangeon = QStringLiteral("Y");
    e34mfilter();
}

void e33fpptandmaster()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("C");
    c.pptrangeon = QStringLiteral("Y");
    c.emprangeon = QStringLiteral("Y");
    e34mfilter();
}

// ---- QVPMASTER ----

void e38pmnotots()
{
    // Continues the worktext that e38pmasterdate began with one bracket still open. For scope "C",
    // 2024 and day 90 it becomes "(((p5endyr = 0) or (p5endyr > 2024)) or ((p5endyr = 2024) and
    // (p5enddm > 90)))", the last bracket being added when worktext is joined to filtertext.
    Context& c = ctx();
    if (is(c.staffscope, "Y")) {
        // An empty end day of the period before the range reads as day 0.
        c.dayofyear = c.fromperiod > 1 ? dayOfYearText(periodEnd(c.fromperiod - 1)) : 0;
    } else if (is(c.staffscope, "P") || is(c.staffscope, "T")) {
        c.dayofyear = 0;
    } else if (is(c.staffscope, "C")) {
        c.dayofyear = lastEndDay();
    }
    // Scope "U" gets no day condition: its "p5endyr <> 0" already takes leavers of whatever year.
    if (is(c.staffscope, "C") || is(c.staffscope, "P") || is(c.staffscope, "Y") || is(c.staffscope, "T"))
        c.worktext += QStringLiteral(" or ((p5endyr = ") + num(c.viewyear) + QStringLiteral(") and (p5enddm > ")
                      + num(c.dayofyear) + QStringLiteral("))");
    if (!c.worktext.isEmpty())
        appendAnd(c.filtertext, c.worktext + QStringLiteral(")"));
    appendAnd(c.filtertext, QStringLiteral("(p5number <> ") + quoted(k99999) + QStringLiteral(") "));
}

void e38pmasterdate()
{
    // Adds to filtertext without clearing it, but does clear worktext. Anything a caller holds in
    // worktext must be moved to filtertext first.
    Context& c = ctx();
    const QString year = num(c.viewyear);
    c.worktext.clear();
    if (is(c.staffscope, "T"))
        c.worktext = QStringLiteral("(((p5endyr = ") + year + QStringLiteral("))");
    else if (is(c.staffscope, "U"))
        c.worktext = QStringLiteral("(((p5endyr <> 0))");
    else if (is(c.staffscope, "C") || is(c.staffscope, "Y") || is(c.staffscope, "P"))
        c.worktext = QStringLiteral("(((p5endyr = 0) or (p5endyr > ") + year + QStringLiteral("))");
    e38pmnotots();
}

void e20filterpmaster() { applyFilter(&dm().qvpmastertbl, withCompany(ctx().filtertext, QStringLiteral("p5"))); }

// p7flag1 chooses which of the three QVPMASTER tables gets the filter: "P", "C", or the main one
// for other values. The company condition goes only into the applied text, not back into
// filtertext.
void e24filteraornpmaster()
{
    Context& c = ctx();
    Table* t = &dm().qvpmastertbl;
    if (is(c.p7flag1, "P"))
        t = &dm().qvpmasterptbl;
    else if (is(c.p7flag1, "C"))
        t = &dm().qvpmasterpctbl;
    applyFilter(t, withCompany(c.filtertext, QStringLiteral("p5")));
}

void e21endpmaster()
{
    // Selects leavers up to c.dayofyear, which is not worked out here and must be set before the
    // call. The scope and table flag set below stay changed afterwards.
    Context& c = ctx();
    const QString year = num(c.viewyear);
    c.staffscope = QStringLiteral("Y");
    c.p7flag1 = QStringLiteral("P");
    c.filtertext = QStringLiteral("(p5endyr > 0)");
    if (is(c.allperiods, "N")) {
        c.filtertext += QStringLiteral(" and (p5endyr = ") + year + QStringLiteral(")");
        // The day limit applies only in the current tax year; for another viewed year, everyone
        // who left in it is taken.
        if (c.viewyear == c.c2taxyear)
            c.filtertext += QStringLiteral(" and (p5enddm <= ") + num(c.dayofyear) + QStringLiteral(")");
    } else {
        // Leavers of earlier years are taken whole, those of the viewed year only up to the day:
        // for 2024 and day 90, an end on day 300 of 2023 passes but day 91 of 2024 does not.
        c.filtertext += QStringLiteral(" and ((p5endyr < ") + year + QStringLiteral(") or ((p5endyr = ") + year
                        + QStringLiteral(") and (p5enddm <= ") + num(c.dayofyear) + QStringLiteral(")))");
    }
    c.filtertext += QStringLiteral(" and (p5startyr <= ") + year + QStringLiteral(")");
    e24filteraornpmaster();
}

// Unlike currentMasterCondition, this leaves the condition in filtertext and the scope at "C";
// e22filtercurrentpmaster depends on that.
QString currentPmasterCondition()
{
    Context& c = ctx();
    c.filtertext.clear();
    c.staffscope = QStringLiteral("C");
    e38pmasterdate();
    if (is(c.absentmode, "N"))
        c.filtertext += QStringLiteral(" and (p5absent = ") + quoted(QStringLiteral("N")) + QStringLiteral(")");
    c.filtertext += QStringLiteral(" and (p5number <> ") + quoted(k99999) + QStringLiteral(")");
    return c.filtertext;
}

void e22filtercurrentpmaster()
{
    // The returned text is not needed, as e24filteraornpmaster reads the same text from
    // filtertext.
    currentPmasterCondition();
    e24filteraornpmaster();
}

void e23filterytdpmaster()
{
    ctx().filtertext.clear();
    e38pmasterdate();
    e24filteraornpmaster();
}

void e45pstring()
{
    Context& c = ctx();
    // As e36masterdate: the caller's filter is narrowed whole by the conditions built here.
    const QString caller = c.filtertext;
    c.filtertext.clear();
    c.worktext.clear();
    if (is(c.pptrangeon, "Y")) {
        if (c.fromppt == c.toppt && is(c.emprangeon, "Y") && is(c.pptfieldswitch, "Y"))
            c.worktext = QStringLiteral("(p5number >= ") + quoted(vars().firstemp) + QStringLiteral(") and (p5number <= ")
                         + quoted(vars().lastemp) + QStringLiteral(") and (p5ppt = ") + quoted(c.fromppt)
                         + QStringLiteral(")");
        else
            c.worktext = QStringLiteral("(p5ppt >= ") + quoted(c.fromppt) + QStringLiteral(") and (p5ppt <= ")
                         + quoted(c.toppt) + QStringLiteral(")");
    }
    // The range has to move into filtertext now, because e38pmasterdate clears worktext for its
    // own conditions.
    if (!c.worktext.isEmpty())
        appendAnd(c.filtertext, c.worktext);
    e38pmasterdate();
    // "N" drops employees marked absent and "X" drops those marked not absent; other modes add no
    // condition.
    if (is(c.absentmode, "N"))
        c.filtertext += QStringLiteral(" and (p5absent <> ") + quoted(QStringLiteral("Y")) + QStringLiteral(")");
    else if (is(c.absentmode, "X"))
        c.filtertext += QStringLiteral(" and (p5absent <> ") + quoted(QStringLiteral("N")) + QStringLiteral(")");
    c.filtertext = andCondition(caller, c.filtertext);
}

void e43filterpmaster()
{
    e45pstring();
    e24filteraornpmaster();
}

void e42allpmasterp()
{
    ctx().p7flag1 = QStringLiteral("P");
    e43filterpmaster();
}

// Starts from an empty filter and keeps the table chosen by p7flag1, whereas e39emplprange keeps
// the caller's filter text and always uses the "P" table.
void e37filternrange()
{
    Context& c = ctx();
    c.pptrangeon = QStringLiteral("Y");
    c.emprangeon = QStringLiteral("Y");
    c.filtertext.clear();
    e43filterpmaster();
}

void e39emplprange()
{
    Context& c = ctx();
    c.pptrangeon = QStringLiteral("Y");
    c.emprangeon = QStringLiteral("Y");
    e42allpmasterp();
}

void e44noprange()
{
    Context& c = ctx();
    c.pptrangeon = QStringLiteral("N");
    c.emprangeon = QStringLiteral("N");
    e42allpmasterp();
}

void e40nopfrange()
{
    Context& c = ctx();
    // This text takes the place of the caller's filter, and e45pstring then narrows it by scope
    // and absence.
    c.filtertext = QStringLiteral("(p5fmedaid = ") + quoted(QStringLiteral("Y")) + QStringLiteral(")");
    c.pptrangeon = QStringLiteral("N");
    c.emprangeon = QStringLiteral("N");
    e42allpmasterp();
}

void e41filterallpmasterp()
{
    Context& c = ctx();
    c.filtertext = QStringLiteral("(p5fmedaid = ") + quoted(QStringLiteral("Y")) + QStringLiteral(")");
    c.pptrangeon = QStringLiteral("Y");
    c.emprangeon = QStringLiteral("Y");
    e42allpmasterp();
}

// ---- switching ----

void e25swapfilter()
{
    Context& c = ctx();
    dm().qvcompanytbl.ensureOpen();
    c.absentmode = is(c.optionyn, "N") ? QStringLiteral("N") : QStringLiteral("Y");
    c.c2showfirst = QStringLiteral("N");
    // The number is kept across the refilter and read again, so the user stays on the same
    // employee. If the new filter no longer holds that employee, the first one is looked up
    // instead.
    const QString keep = c.m1number;
    g11startmaster();
    c.m1number = keep;
    a80readmaster();
    if (!is(c.foundflag, "Y"))
        a87findfirst();
}

void e26swapyear()
{
    Context& c = ctx();
    c.c2showfirst = QStringLiteral("N");
    const QString keep = c.m1number;
    // Both tables must be refiltered for the new year before the employee is read again, or the
    // lookup would run against the old selection.
    e29filterytdmaster();
    e23filterytdpmaster();
    c.m1number = keep;
    a80readmaster();
    if (!is(c.foundflag, "Y"))
        a87findfirst();
}

void e47storenewno()
{
    Context& c = ctx();
    Table& p = dm().qvpmastertbl.ensureOpen();
    // Saved before e48justreadpm runs, for e46recallno to return to. With no row in the table, an
    // empty number is saved.
    c.recallno = p.isEmpty() ? QString() : p.field("p5number").asString();
    e48justreadpm();
}

void e46recallno()
{
    ctx().m1number = ctx().recallno;
    e48justreadpm();
}

} // namespace qv
