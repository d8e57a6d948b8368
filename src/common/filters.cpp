/*
 * Builds filter texts in ctx().filtertext from the year, periods and ranges held in the context,
 * and puts them on tables through applyFilter. Some routines only leave the text behind for a
 * later call, such as z29perstring followed by z33transtring, while others build and apply in one
 * go. Because the text is shared, each routine that starts it afresh discards what an earlier one
 * left. Those working on vars().filtertable need that pointer set beforehand.
 */
#include "common/filters.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/texthelpers.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/table.h"

namespace qv {

namespace {
using texthelpers::num;
using flagtext::Y;
} // namespace

QString tranYearText(int viewyear) { return QStringLiteral("t1year = ") + num(viewyear); }

QString tranPeriodText(int viewyear, int fromperiod, int toperiod)
{
    return tranYearText(viewyear) + QStringLiteral(" and t1period >= ") + num(fromperiod) + QStringLiteral(" and t1period <= ") + num(toperiod);
}

int ytdYear(int viewyear) { return viewyear == 2009 ? 3009 : viewyear; }

void applyFilter(Table* table, const QString& text)
{
    // A null table comes from vars().filtertable when no routine has chosen one; the error carries
    // the filter text to show which request it was.
    if (!table) throw DbError(QStringLiteral("No table has been chosen for the filter \"%1\"").arg(text));
    // Filtering is off while the text changes, so the table is not filtered by a half-made change,
    // and a table that was unfiltered before ends up filtered.
    table->setFiltered(false);
    table->setFilter(text);
    table->setFiltered(true);
}

QString andCondition(const QString& filter, const QString& condition)
{
    // A filter of blanks counts as empty; otherwise the result would start with empty brackets.
    if (filter.trimmed().isEmpty()) return condition;
    return QStringLiteral("(") + filter + QStringLiteral(") and ") + condition;
}

QString withCompany(const QString& filter, const QString& prefix)
{
    // With prefix "t6" the condition is on the column t6comp.
    return andCondition(filter, QStringLiteral("(") + prefix + QStringLiteral("comp = ") + quoted(ctx().c2comp) + QStringLiteral(")"));
}

void z28tstring() { ctx().filtertext = tranYearText(ctx().viewyear); }

void z28transem(Tqvdtm& d)
{
    Context& c = ctx();
    c.filtertext = tranYearText(c.viewyear);
    // The semester narrows the year only when two semesters are in use and the operator's choice
    // is "Y"; otherwise the whole year is shown.
    if (c.twosem && c.semesterchoice == Y) c.filtertext += QStringLiteral(" and t1sem = ") + num(c.semester);
    applyFilter(&d.qvtrantbl, c.filtertext);
}

void z29perstring()
{
    Context& c = ctx();
    c.filtertext = tranPeriodText(c.viewyear, c.fromperiod, c.toperiod);
}

void z30filtertran(Tqvdtm& d)
{
    z28tstring();
    applyFilter(&d.qvtrantbl, ctx().filtertext);
}

void z32tranperiod(Tqvdtm& d)
{
    z29perstring();
    applyFilter(&d.qvtrantbl, ctx().filtertext);
}

void z33transtring(Tqvdtm& d) { applyFilter(&d.qvtrantbl, ctx().filtertext); }

// Extends whatever filtertext holds and leaves the longer text there, so the caller must set or
// clear it before each call or the conditions pile up. With an empty text, year 2024 and periods 3
// to 3 it gives "t1year = 2024 and t1period = 3"; periods 3 to 5 give the two-sided range instead.
void z31tranpptfilter(Tqvdtm& d)
{
    Context& c = ctx();
    Table& t = d.qvtranpptbl;
    t.setIndexFieldNames(QStringLiteral("T1COMP;T1PPT"));
    if (!c.filtertext.trimmed().isEmpty())
        c.filtertext += QStringLiteral(" and t1year = ") + num(c.viewyear);
    else
        c.filtertext = tranYearText(c.viewyear);
    if (c.fromperiod == c.toperiod)
        c.filtertext += QStringLiteral(" and t1period = ") + num(c.fromperiod);
    else
        c.filtertext += QStringLiteral(" and t1period >= ") + num(c.fromperiod) + QStringLiteral(" and t1period <= ") + num(c.toperiod);
    if (!t.isActive()) t.open();
    applyFilter(&t, c.filtertext);
}

void z31tranfilter()
{
    Context& c = ctx();
    SharedVars& v = vars();
    // The period part is also kept by itself in periodfilter, without the conditions that
    // filtertext already had.
    v.periodfilter = QStringLiteral(" (t1year = ") + num(c.viewyear) + QStringLiteral(")") + QStringLiteral(" and (t1period >= ") +
                     num(c.fromperiod) + QStringLiteral(") and (t1period <= ") + num(c.toperiod) + QStringLiteral(")");
    if (!c.filtertext.isEmpty())
        c.filtertext = c.filtertext + QStringLiteral(" and ") + v.periodfilter;
    else
        c.filtertext = v.periodfilter;
    applyFilter(v.filtertable, c.filtertext);
}

void z31tranpfilter(Tqvdtm& d)
{
    // The choice outlasts the call: later routines that use filtertable work on qvtranptbl until
    // another table is chosen.
    vars().filtertable = &d.qvtranptbl;
    z31tranfilter();
}

void z34filtertranc(Tqvdtm& d)
{
    Context& c = ctx();
    c.filtertext = tranYearText(c.viewyear);
    if (vars().rangemode == QStringLiteral("P"))
        c.filtertext += QStringLiteral(" and t1period >= ") + num(c.fromperiod) + QStringLiteral(" and t1period <= ") + num(c.toperiod);
    applyFilter(&d.qvtranctbl, c.filtertext);
}

void z37filtersemtranc(Tqvdtm& d) { z34filtertranc(d); }

void z35ytdallowst()
{
    Context& c = ctx();
    c.filtertext = QStringLiteral("y1year = ") + num(ytdYear(c.viewyear)) + QStringLiteral(" and y1number = ") + quoted(c.m1number);
}

void z36ytddednst() { ctx().filtertext = QStringLiteral("y2year = ") + num(ytdYear(ctx().viewyear)); }

void z58filterxtranyr()
{
    Context& c = ctx();
    // The pay history is selected here by t1actyear, whereas z59filterperiod uses t1year. Any
    // prefix other than "t1" is taken as the archive.
    if (vars().tranprefix == QStringLiteral("t1"))
        c.filtertext = QStringLiteral("t1actyear = ") + num(c.viewyear);
    else
        c.filtertext = QStringLiteral("x4taxyear = ") + num(c.viewyear);
    applyFilter(vars().filtertable, c.filtertext);
}

void z59filterperiod()
{
    Context& c = ctx();
    const QString& p = vars().tranprefix;
    c.filtertext = p == QStringLiteral("t1") ? QStringLiteral("t1year = ") + num(c.viewyear) : QStringLiteral("x4taxyear = ") + num(c.viewyear);
    // The period column is named from the prefix, so "x4" with periods 1 to 6 gives "x4period >= 1
    // and x4period <= 6". The prefix must therefore belong to the table in filtertable.
    c.filtertext += QStringLiteral(" and ") + p + QStringLiteral("period >= ") + num(c.fromperiod) + QStringLiteral(" and ") + p +
                    QStringLiteral("period <= ") + num(c.toperiod);
    applyFilter(vars().filtertable, c.filtertext);
}

void z60filtertable() { applyFilter(vars().filtertable, ctx().filtertext); }

void z42filtertbl(Table& ftable) { applyFilter(&ftable, ctx().filtertext); }

void z65filtertmaster(Tqvdtm& d)
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.filtertable = &d.qvtmastertbl;
    c.filtertext = QStringLiteral("t6ppt >= ") + quoted(c.fromppt) + QStringLiteral(" and t6ppt <= ") + quoted(c.toppt);
    // The employee range counts only when the range is a single pay point; across several pay
    // points firstemp and lastemp are ignored.
    if (c.fromppt == c.toppt)
        c.filtertext += QStringLiteral(" and t6number >= ") + quoted(v.firstemp) + QStringLiteral(" and t6number <= ") + quoted(v.lastemp);
    // The list holds every company's employees: only this company's are taken.
    c.filtertext = withCompany(c.filtertext, QStringLiteral("t6"));
    applyFilter(v.filtertable, c.filtertext);
}

} // namespace qv
