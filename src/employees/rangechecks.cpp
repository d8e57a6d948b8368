// Range checks and employee flags.
#include "employees/rangechecks.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "employees/employeenames.h"
#include "payments/sortcodes.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

namespace qv {

namespace {
using flagtext::Y;
using flagtext::N;
} // namespace

// Leaves the answer in willprint: "N" outside the range, "R" inside it, "Y" for number 99999
// whatever the range. The employee bounds count only when the range is a single m1ppt value: from
// "01" to "03" they are ignored, while from "02" to "02" with firstemp "00100" employee "00050"
// gets "N". Employee numbers compare as text, so "100" comes before "20" and equal lengths matter.
void e100checkrange()
{
    Context& c = ctx();
    const SharedVars& v = vars();
    c.willprint = N;
    if (c.m1number == QLatin1String("99999")) {
        c.willprint = Y;
        return;
    }
    if (c.m1ppt < c.fromppt || c.m1ppt > c.toppt)
        return;
    // An employee range without an end (none picked) does not bound that side.
    if (c.fromppt == c.toppt && c.fromppt == c.m1ppt
        && ((!v.firstemp.isEmpty() && c.m1number < v.firstemp) || (!v.lastemp.isEmpty() && c.m1number > v.lastemp)))
        return;
    c.willprint = QStringLiteral("R");
}

// Copies the master row of m1number into the joint fields. m1masteracnt starts as the current
// m1acnt and is replaced only when the row is found. Callers must test foundflag first: on "N" the
// names are empty and msgtext holds the reason.
void e140readjoints()
{
    Context& c = ctx();
    c.foundflag = N;
    c.m1masteracnt = c.m1acnt;
    c.jointmasterman.clear();
    c.longidno.clear();
    c.jointname.clear();
    c.jointfirst.clear();
    c.jointsurname.clear();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        c.msgtext = QStringLiteral("Invalid Employee Number ") + c.m1number;
        return;
    }
    c.foundflag = Y;
    c.jointname = m.field("m1name").asString();
    c.jointsurname = c.jointname;
    c.jointfirst = m.field("m1first").asString();
    c.jointmasterman = m.field("m1masterman").asString();
    c.m1masteracnt = m.field("m1acnt").asString();
    c.jointbank = m.field("m1bank").asInteger();
    c.jointbranch = m.field("m1branch").asInteger();
    c.jointabsent = m.field("m1absent").asString();
    c.jointcurrent = m.field("m1current").asString();
    c.jointpmethod = m.field("m1pmethod").asString();
    c.longidno = m.field("m1idno").asString();
    c.jointppt = m.field("m1ppt").asString();
    c.jointcost = m.field("m1cost").asString();
    // Emptied first, because an employee may have no QVPERSONAL row and would otherwise show the
    // previous one's cell number.
    c.jointcell.clear();
    Table& p = dm().qvpersonaltbl.ensureOpen();
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive))
        c.jointcell = p.field("p6cell").asString();
    // His full name; the current employee's names are left as they were.
    const QString name = c.m1name, first = c.m1first;
    // a182fullname takes its input from the context, so the joint names are lent to m1name and
    // m1first for the call and the saved copies put back after it.
    c.m1name = c.jointname;
    c.m1first = c.jointfirst;
    a182fullname();
    c.m1name = name;
    c.m1first = first;
}

// Turns the ten automatic flags of the row under the master cursor into plain "Y" or "N", in the
// context and in the table. kindletter becomes "Y" as soon as one of the six in `allow` is not
// "Y": a blank m1auto3 sets it and is itself stored as "N". The `dedn` flags do not affect
// kindletter. An empty table counts as success.
bool e152moremaster()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (m.isEmpty())
        return true;
    c.kindletter = N;
    // The pointer lists and the column-name lists are matched by index, so both must keep the same
    // order, and the loop limits 6 and 4 must follow their lengths.
    QString* const allow[] = {&c.m1auto1, &c.m1auto2, &c.m1auto3, &c.m1auto4, &c.m1housing, &c.m1transport};
    QString* const dedn[] = {&c.m1dauto1, &c.m1dauto2, &c.m1dauto3, &c.m1dauto4};
    static const char* const kAllow[] = {"m1auto1", "m1auto2", "m1auto3", "m1auto4", "m1housing", "m1transport"};
    static const char* const kDedn[] = {"m1dauto1", "m1dauto2", "m1dauto3", "m1dauto4"};
    for (int i = 0; i < 6; ++i)
        *allow[i] = m.field(kAllow[i]).asString();
    for (int i = 0; i < 4; ++i)
        *dedn[i] = m.field(kDedn[i]).asString();
    for (QString* s : allow)
        if (*s != Y)
            c.kindletter = Y;
    for (QString* s : allow)
        if (*s != Y)
            *s = N;
    for (QString* s : dedn)
        if (*s != Y)
            *s = N;
    try {
        m.edit();
        for (int i = 0; i < 6; ++i)
            m.field(kAllow[i]).setString(*allow[i]);
        for (int i = 0; i < 4; ++i)
            m.field(kDedn[i]).setString(*dedn[i]);
        m.post();
    } catch (const DbError& e) {
        // An edit left open by the failed post is dropped, so the table is back in browsing before
        // the error is shown.
        if (m.state() == TableState::Edit)
            m.cancel();
        dialogs().error(e.message());
        return false;
    }
    return true;
}

namespace {
// Shared by the count and the update, so both pick the same employees. The columns carry their
// table name because the text also stands inside a subquery beside qvpmaster.
QString absentCondition(const QString& letter, const QString& comp)
{
    return QStringLiteral("qvmaster") + QStringLiteral(".") + QStringLiteral("m1absent") + QStringLiteral(" = ") + quoted(letter)
           + QStringLiteral(" and qvmaster.m1comp = ") + quoted(comp);
}
} // namespace

// Copies one absent letter from qvmaster to qvpmaster. For "Y" it sets p5absent to "Y" on the
// company's rows whose p5number belongs to an employee with m1absent "Y"; rows without such an
// employee keep their value, which is why the caller runs it once per letter.
QString resetAbsentStatement(const QString& letter, const QString& comp)
{
    return QStringLiteral("UPDATE ") + QStringLiteral("qvpmaster") + QStringLiteral(" SET ") + QStringLiteral("p5absent")
           + QStringLiteral("= ") + quoted(letter) + QStringLiteral(" where qvpmaster.p5comp = ") + quoted(comp)
           + QStringLiteral(" and exists (Select ") + QStringLiteral("m1number") + QStringLiteral(" from ")
           + QStringLiteral("qvmaster") + QStringLiteral(" where ") + QStringLiteral("qvmaster") + QStringLiteral(".")
           + QStringLiteral("m1number") + QStringLiteral("=") + QStringLiteral("qvpmaster") + QStringLiteral(".")
           + QStringLiteral("p5number") + QStringLiteral(" and ") + absentCondition(letter, comp) + QStringLiteral(")");
}

// Runs the count and the update for "Y" and then "N" in a single transaction, so a failure on the
// second letter also undoes the first.
bool e160resetabsent()
{
    Context& c = ctx();
    SqlVars& v = sqlvars();
    try {
        RunTransaction run;
        for (const QString& letter : {Y, N}) {
            v.sqltable = QStringLiteral("qvmaster");
            v.sqlfield = QStringLiteral("m1number");
            v.sqlwhere = QStringLiteral(" where ") + absentCondition(letter, c.c2comp);
            v.sqlwherebinds.clear();
            if (!n410sqlcount())
                return false;
            // No employee has this letter, so the update is skipped and the next letter is still
            // tried.
            if (v.sqlcount < 1)
                continue;
            // The values are already quoted into the text, so binds left from an earlier statement
            // must be emptied.
            v.sqltext = resetAbsentStatement(letter, c.c2comp);
            v.sqlbinds.clear();
            if (!n403sqlnoamt())
                return false;   // shown; the run is rolled back
        }
        run.commit();
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    return true;
}

// Builds the filter in c.filtertext step by step. The absent condition is joined with "and" after
// e36masterdate, onto whatever text is there by then, and e30filtermaster must come last because
// it uses the finished text.
void e68masterflag4()
{
    Context& c = ctx();
    c.filtertext = QStringLiteral("m1flag4 = ") + quoted(Y);
    c.staffscope = QStringLiteral("C");
    e36masterdate();
    if (c.absentmode == N)
        c.filtertext += QStringLiteral(" and (m1absent = ") + quoted(N) + QStringLiteral(")");
    e30filtermaster();
}

// Sets m1flag4 to "N" on the company's rows among those the master table currently shows, all or
// none: the commit comes only after the last row. reccount counts changed rows only, so the gauge
// can end below its total when other companies' rows are in view.
bool e69clearflag4()
{
    Context& c = ctx();
    Progress& gauge = progress();
    Table& m = dm().qvmastertbl.ensureOpen();
    try {
        RunTransaction run;
        gauge.start(m.recordCount());
        c.reccount = 0;
        for (m.first(); !m.eof(); m.next()) {
            if (m.field("m1comp").asString() != c.c2comp)
                continue;   // another company's row: never changed
            ++c.reccount;
            gauge.setCaption(m.field("m1number").asString() + QLatin1Char(' ') + m.field("m1name").asString());
            gauge.setCount(c.reccount);
            m.edit();
            m.field("m1flag4").setString(N);
            m.post();
        }
        run.commit();
    } catch (const DbError& e) {
        // The open edit is cancelled and the gauge closed before the message, so neither is left
        // hanging while the operator reads it.
        if (m.state() == TableState::Edit)
            m.cancel();
        gauge.finish();
        dialogs().error(e.message());
        return false;
    }
    gauge.finish();
    return true;
}

void d410picksortcode() {}

// Fills in the sort code of each table entry. Entries count from 1, and the second limit keeps the
// index within the table if pptcount is larger. f277sortcode works through the context, so m1bank
// and m1branch of the current employee are overwritten here and must be read again if needed.
void d400pptsortcode()
{
    Context& c = ctx();
    for (int i = 1; i <= c.pptcount && i <= Context::kMaxPptEntries; ++i) {
        Context::PptEntry& e = c.ppttable[size_t(i)];
        c.m1bank = e.pptbank;
        c.m1branch = e.pptbranch;
        f277sortcode();
        e.pptsortcode = c.empsortcode;
    }
}

} // namespace qv
