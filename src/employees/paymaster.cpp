// Pay-master rows: creation, checks against QVMASTER, walks, moves, renames and the removal of
// listed duplicates.
#include "employees/paymaster.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeehelpers.h"
#include "employees/employeenames.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QFile>
#include <QSet>
#include <QTextStream>
#include <vector>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
// Values handed to locate follow this order: company, pay point, employee number.
const QString kKey = QStringLiteral("p5comp;p5ppt;p5number");

Table& pmaster() { return dm().qvpmastertbl; }

// The employee number is not a parameter: it is read from m1number in the context, so a caller
// sets m1number first. On success the table stands on the row, and callers go straight on to edit,
// read or remove it.
bool locateRow(const QString& ppt)
{
    const Context& c = ctx();
    return pmaster().ensureOpen().locate(kKey, {c.c2comp, ppt, c.m1number}, Locate::CaseInsensitive);
}

using employeehelpers::reopen;

// Tests the current row only, so the caller positions the table beforehand. The walks use it to
// pass over rows of other companies.
bool ownRow(Table& t, const char* compField) { return t.field(compField).asString() == ctx().c2comp; }

// Steps the pay-master list in the walking direction; false past either end.
bool stepOn(Table& t)
{
    // A step back from the first row is noticed by an unchanged record number, a step past the
    // last by eof(). Any navdirection other than N walks forward.
    const int before = t.recNo();
    if (ctx().navdirection == N)
        t.prior();
    else
        t.next();
    return t.recNo() != before && !t.eof();
}

// Whether employee m1number of this company is on file under pay point `ppt`, whatever list
// QVMASTER is filtered to.
bool onFileUnder(const QString& ppt)
{
    const Context& c = ctx();
    // Asks the database with its own query, since a locate on qvmastertbl would miss an employee
    // hidden by that table's filter.
    const QVariant stored = dm().ibquorin.scalar(
        QStringLiteral("select M1PPT from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {c.c2comp, c.m1number});
    // No row or a null pay point counts as not on file. Both sides are trimmed, so a stored " 12"
    // matches "12".
    return stored.isValid() && !stored.isNull() && stored.toString().trimmed() == ppt.trimmed();
}

} // namespace

void a64pmasternumber()
{
    Context& c = ctx();
    Table& t = pmaster();
    c.m1number = t.field("p5number").asString();
    c.m1ppt = t.field("p5ppt").asString();
    c.fullnametext = t.field("p5fullname").asString();
    // Keeps the row's own pay point: a65readpmaster compares it with m1ppt after e49justrdmaster
    // has run.
    c.c7ppt = c.m1ppt;
}

// Accepts the row when the employee is found and m1ppt still equals the row's pay point in c7ppt.
// Otherwise a row that onFileUnder confirms is stepped past, and one it does not confirm is
// deleted. For example, a row under 003 whose employee now reads as 005 is removed, and his row
// under 005 is looked for. Walking the list can therefore change data, not just the position.
void a65readpmaster()
{
    Context& c = ctx();
    Table& t = pmaster();
    // A row of another company (an unfiltered list) is passed by, never checked or removed here.
    while (!ownRow(t, "p5comp")) {
        // Ends the search with E when the list is empty or exhausted, so a list without a row of
        // this company cannot loop for ever.
        if (t.isEmpty() || !stepOn(t)) {
            c.foundflag = QStringLiteral("E");
            return;
        }
    }
    a64pmasternumber();
    e49justrdmaster();
    if (c.foundflag == Y && c.m1ppt == c.c7ppt)
        return;
    if (c.foundflag != Y && onFileUnder(c.c7ppt)) {
        // The employee is on file under this pay point, only outside the list (a leaver, an
        // absentee): his row is passed by and kept.
        c.foundflag = stepOn(t) ? N : QStringLiteral("E");
        return;
    }
    const QString found = c.foundflag;
    a90remove();
    // With the last row deleted there is nothing left to go on to, so the walk ends here.
    if (t.eof() || t.isEmpty()) {
        c.foundflag = QStringLiteral("E");
        return;
    }
    c.foundflag = found;
    // The employee may have another row under the pay point now in m1ppt; landing on it accepts
    // it, and a66checkpmaster stops there.
    if (t.locate(kKey, {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive))
        c.foundflag = Y;
}

// The starting X is neither Y nor E, so the loop runs at least once. A row that is not accepted is
// either stepped past or deleted, which brings the walk nearer its end. e52masterfields runs for
// an accepted row only, when the context names that employee.
void a66checkpmaster()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("X");
    while (c.foundflag != Y && c.foundflag != QLatin1String("E"))
        a65readpmaster();
    if (c.foundflag == Y)
        e52masterfields();
}

// Y moves forward and N back; any other navdirection leaves the table where it is and reports N.
// The row landed on is not tested for its company.
void a11nextmaster()
{
    Context& c = ctx();
    Table& t = dm().qvmastertbl.ensureOpen();
    if (c.navdirection == Y) {
        t.next();
        c.foundflag = t.eof() ? QStringLiteral("E") : Y;
    } else if (c.navdirection == N) {
        t.prior();
        c.foundflag = t.bof() ? QStringLiteral("E") : Y;
    } else {
        c.foundflag = N;
    }
}

// The Y set after a step is provisional: a66checkpmaster may walk further in the same direction,
// delete rows on the way, and end with E instead.
void a12nextrec()
{
    Context& c = ctx();
    Table& t = pmaster().ensureOpen();
    if (c.navdirection == Y) {
        t.next();
        c.foundflag = t.eof() ? QStringLiteral("E") : Y;
    } else if (c.navdirection == N) {
        t.prior();
        c.foundflag = t.bof() ? QStringLiteral("E") : Y;
    } else {
        c.foundflag = N;
    }
    if (c.foundflag == Y)
        a66checkpmaster();
}

// An empty pay point is refused before the lookup, with foundflag already N, so the caller sees it
// as a miss.
void a67locatepmaster()
{
    Context& c = ctx();
    c.foundflag = N;
    if (c.m1ppt.isEmpty()) {
        dialogs().message(kPayPointMustHaveValue);
        return;
    }
    if (locateRow(c.m1ppt))
        c.foundflag = Y;
}

// Ends with foundflag Y whether the row was there or has just been added. locateRow runs first,
// both to avoid a second row under the same key and to open the table for the insert.
void a78createpmaster()
{
    Context& c = ctx();
    Table& t = pmaster();
    const bool exists = locateRow(c.m1ppt);
    c.foundflag = Y;
    if (exists)
        return;
    t.insert();
    t.field("p5endyr").setInteger(c.endyr);
    t.field("p5enddm").setInteger(c.enddm);
    t.field("p5startyr").setInteger(c.startyr);
    t.field("p5startdm").setInteger(c.startdm);
    t.field("p5pmethod").setString(c.m1pmethod);
    t.field("p5comp").setString(c.c2comp);
    t.field("p5number").setString(c.m1number);
    t.field("p5ppt").setString(c.m1ppt);
    t.field("p5name").setString(c.m1name);
    t.field("p5firstname").setString(c.m1first);
    t.field("p5midname").setString(c.m1midname);
    t.field("p5cost").setString(c.m1cost);
    t.field("p5grade").setString(c.m1grade);
    t.field("p5exemp").setString(QStringLiteral("E"));
    t.field("p5absent").setString(N);
    t.post();
    reopen(t);
}

// The key fields are written in both cases because a new row needs them. A row added here gets no
// names, dates or payment method, unlike one from a78createpmaster.
void a68absentpmaster()
{
    Context& c = ctx();
    Table& t = pmaster();
    if (locateRow(c.m1ppt))
        t.edit();
    else
        t.insert();
    t.field("p5comp").setString(c.c2comp);
    t.field("p5ppt").setString(c.m1ppt);
    t.field("p5number").setString(c.m1number);
    t.field("p5cost").setString(c.pmcost);
    t.field("p5absent").setString(c.m1absent);
    t.field("p5salary").setFloat(c.m1salary);
    t.field("p5rate").setFloat(c.m1rate);
    t.field("p5days").setFloat(c.m1days);
    t.post();
    reopen(t);
}

// Reads the current row, so the list must already stand on the wanted employee.
void a85linktopmaster()
{
    Context& c = ctx();
    Table& t = pmaster();
    c.m1number = t.field("p5number").asString();
    c.m1ppt = t.field("p5ppt").asString();
    c.m1name = t.field("p5name").asString();
    e51locatemaster();
}

// A row whose employee e51locatemaster does not find is passed over, not deleted as a65readpmaster
// may do. When none is found, m1number and m1ppt keep the values of the last row tried, so a
// caller goes by foundflag or anystaff.
void a87findfirst()
{
    Context& c = ctx();
    c.foundflag = N;
    c.m1number.clear();
    c.m1exemp = Y;
    Table& t = pmaster().ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        if (!ownRow(t, "p5comp"))
            continue;
        c.m1number = t.field("p5number").asString();
        c.m1ppt = t.field("p5ppt").asString();
        e51locatemaster();
        if (c.foundflag == Y)
            break;
    }
    c.anystaff = c.foundflag;
}

// Uses the text e45pstring leaves in filtertext, narrowed to the company, as the list's filter,
// then reads both ends of the list in its current order. A list of one row gives the same employee
// twice. With no rows the operator is told, and the employee numbers, names and range fields are
// left empty.
void a88firstandlast()
{
    Context& c = ctx();
    SharedVars& v = vars();
    Table& t = pmaster().ensureOpen();
    c.pptrangeon = Y;
    c.emprangeon = N;
    c.pptfieldswitch = N;
    c.filtertext.clear();
    // Put back once the filter is set, so a change e45pstring makes to absentmode lasts no longer
    // than that.
    const QString keptAbsent = c.absentmode;
    e45pstring();
    c.filtertext = withCompany(c.filtertext, QStringLiteral("p5"));
    t.setFiltered(false);
    t.setFilter(c.filtertext);
    t.setFiltered(true);
    t.ensureOpen();
    c.absentmode = keptAbsent;

    v.firstemp.clear();
    v.lastemp.clear();
    c.firstempname.clear();
    c.lastempname.clear();
    t.first();
    if (t.eof()) {
        c.msgtext = kNoWorkingEmployees;
        dialogs().message(c.msgtext);
    } else {
        v.firstemp = t.field("p5number").asString();
        c.firstempname = t.field("p5name").asString();
        v.lastemp = v.firstemp;
        t.last();
        v.lastemp = t.field("p5number").asString();
        c.lastempname = t.field("p5name").asString();
    }
    c.rangelastemp = v.lastemp;
    c.rangefirstemp = v.firstemp;
}

// One differing end is enough: with a list from 001 to 010, the choice 001 to 005 gives Y, and 001
// to 010 gives N.
void a86firstandlast()
{
    Context& c = ctx();
    c.pptfieldswitch = N;
    c.emprangeon = N;
    if (c.fromppt != c.pptlistfirst || c.toppt != c.pptlistlast)
        c.pptfieldswitch = Y;
}

// The range covers a single pay point, as toppt is set equal to fromppt. One employee serves as
// both first and last; with no employees both stay empty. If the company has no pay point, all
// four values stay empty.
void a95firsttwo()
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.firstemp.clear();
    v.lastemp.clear();
    c.fromppt.clear();
    c.toppt.clear();
    Table& ppt = dm().qvppttbl.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next())
        if (ownRow(ppt, "p1comp"))
            break;
    if (ppt.eof() || !ownRow(ppt, "p1comp"))
        return;
    c.fromppt = ppt.field("p1ppt").asString();
    Table& rows = dm().qvpmasterptbl.ensureOpen();
    rows.first();
    if (!rows.eof()) {
        v.firstemp = rows.field("p5number").asString();
        rows.next();
        v.lastemp = rows.eof() ? v.firstemp : rows.field("p5number").asString();
    }
    c.toppt = c.fromppt;
}

// A scope outside the listed letters leaves filtertext empty and applies no filter here. For A,
// the condition on 99999 is put into filtertext before e24filteraornpmaster runs.
void g02filterpmaster()
{
    Context& c = ctx();
    c.filtertext.clear();
    const QString& scope = c.staffscope;
    if (scope == Y || scope == QLatin1String("P") || scope == QLatin1String("T")) {
        e23filterytdpmaster();
    } else if (scope == QLatin1String("C")) {
        e22filtercurrentpmaster();
    } else if (scope == QLatin1String("A")) {
        c.filtertext = QStringLiteral("(p5number <> ") + quoted(QStringLiteral("99999")) + QStringLiteral(")");
        e24filteraornpmaster();
    }
}

// The filter is set before positioning, so both ways of positioning work on the filtered list.
// With screenstart N the employee already in the context is looked up again; the first employee is
// sought only if both c2showfirst and screenstart are Y.
void g01alphastart()
{
    Context& c = ctx();
    c.entrytext.clear();
    pmaster().ensureOpen();
    e27filterallmaster();
    g02filterpmaster();
    if (c.screenstart == N)
        a67locatepmaster();
    else if (c.c2showfirst == Y && c.screenstart == Y)
        a87findfirst();
}

void g05changealpha()
{
    pmaster().close();
    g01alphastart();
}

// The QVMASTER counterpart of g01alphastart, with the same rules for positioning. The pay-master
// list loses its filter here, since this screen walks the other table.
void g11startmaster()
{
    Context& c = ctx();
    c.filtertext.clear();
    pmaster().setFiltered(false);
    const QString& scope = c.staffscope;
    if (scope == Y || scope == QLatin1String("P") || scope == QLatin1String("T"))
        e29filterytdmaster();
    else if (scope == QLatin1String("C"))
        e28filtercurrentmaster();
    else if (scope == QLatin1String("A"))
        e27filterallmaster();
    if (c.screenstart == N)
        e49justrdmaster();
    else if (c.c2showfirst == Y && c.screenstart == Y)
        a190firstmaster();
}

// Takes the first row of the company without the second lookup a87findfirst needs, because the row
// is itself the master row. With no such row, m1number and m1ppt stay empty.
void a190firstmaster()
{
    Context& c = ctx();
    c.foundflag = N;
    c.m1number.clear();
    c.m1exemp = Y;
    c.m1ppt.clear();
    Table& t = dm().qvmastertbl.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        if (!ownRow(t, "m1comp"))
            continue;
        c.m1number = t.field("m1number").asString();
        c.m1ppt = t.field("m1ppt").asString();
        c.foundflag = Y;
        break;
    }
    c.anystaff = c.foundflag;
}

void a89openpmaster() { pmaster().open(); }

// Acts on whatever row is current, so the caller positions the table first.
void a90remove() { pmaster().remove(); }

void a196pmasterabsent() {}

// Writes the new pay point to QVMASTER, then lets b82chgnormal replace the pay-master row. The
// caller must have set m1number, c7ppt and oldppt; oldppt is what leads b82chgnormal to the old
// row once m1ppt has been overwritten.
void b80chgpmaster()
{
    Context& c = ctx();
    d90convertdate();
    Table& m = dm().qvmastertbl.ensureOpen();
    // The move is written to this employee's row, wherever the list stands.
    if (m.isEmpty() || m.field("m1comp").asString() != c.c2comp || m.field("m1number").asString() != c.m1number)
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    // Tested again after the locate, because a failed one may leave the table on another employee,
    // whose pay point must not be changed.
    if (!m.isEmpty() && m.field("m1comp").asString() == c.c2comp && m.field("m1number").asString() == c.m1number) {
        m.edit();
        m.field("m1ppt").setString(c.c7ppt);
        m.post();
    }
    c.m1ppt = c.c7ppt;
    b82chgnormal();
}

// The pay point is part of the key, so a move deletes and inserts instead of editing. Moving from
// 001 to 004 removes the row under 001, removes a row already under 004, and adds a fresh one
// under 004. Fields not carried over or set below are lost with the old row.
void b82chgnormal()
{
    Context& c = ctx();
    SharedVars& v = vars();
    a79smallname(v.displayname, v.displayname, 25);
    a79smallname(c.pmfirst, c.pmfirst, 20);
    a79smallname(c.pmcost, c.pmcost, 6);

    Table& t = pmaster().ensureOpen();
    c.oldgrade.clear();   // a grade left from an earlier move is never carried
    // What the old row knew and the screens do not hand over: payment method, full name, long ID.
    QString pmethod = c.m1pmethod, fullname = c.empfullname, longid = c.m1idno;
    // The values are read before remove(), as they go with the row. If there is no old row, those
    // from the context stand.
    if (locateRow(c.oldppt)) {
        c.oldgrade = t.field("p5grade").asString();
        pmethod = t.field("p5pmethod").asString();
        fullname = t.field("p5fullname").asString();
        longid = t.field("p5longid").asString();
        t.remove();
        reopen(t);
    }
    if (c.oldgrade.trimmed().isEmpty())
        c.oldgrade = c.m1grade;
    // Makes room for the insert, so the employee does not end with two rows under one key. If
    // oldppt equals c7ppt, the row has already gone above.
    if (locateRow(c.c7ppt)) {
        t.remove();
        reopen(t);
    }
    t.insert();
    t.field("p5comp").setString(c.c2comp);
    t.field("p5ppt").setString(c.c7ppt);
    t.field("p5number").setString(c.m1number);
    t.field("p5cost").setString(c.pmcost);
    t.field("p5grade").setString(c.oldgrade);
    t.field("p5name").setString(v.displayname);
    t.field("p5firstname").setString(c.pmfirst);
    t.field("p5midname").setString(c.m1midname);
    t.field("p5exemp").setString(c.m1exemp);
    t.field("p5absent").setString(c.m1absent);
    t.field("p5current").setString(c.m1current);
    t.field("p5salary").setFloat(c.m1salary);
    t.field("p5rate").setFloat(c.m1rate);
    t.field("p5days").setFloat(c.m1days);
    t.field("p5endyr").setInteger(c.endyr);
    t.field("p5enddm").setInteger(c.enddm);
    t.field("p5startyr").setInteger(c.startyr);
    t.field("p5startdm").setInteger(c.startdm);
    t.field("p5pmethod").setString(pmethod);
    t.field("p5fullname").setString(fullname);
    t.field("p5longid").setString(longid);
    t.post();
    reopen(t);
    // Puts the list back on the new row after the reopening, for the caller to go on from.
    locateRow(c.c7ppt);
}

// Edits in place: the key is untouched, so the row stays under its pay point. e50locatepmaster
// does the positioning, and cost centre, grade and pay fields are left alone.
void b83newsurname()
{
    Context& c = ctx();
    SharedVars& v = vars();
    a79smallname(v.displayname, v.displayname, 25);
    a79smallname(c.pmfirst, c.pmfirst, 20);
    e50locatepmaster();
    Table& t = pmaster();
    t.edit();
    t.field("p5name").setString(v.displayname);
    t.field("p5firstname").setString(c.pmfirst);
    t.field("p5midname").setString(c.m1midname);
    t.field("p5absent").setString(c.m1absent);
    t.field("p5current").setString(c.m1current);
    t.post();
    reopen(t);
}

// Does nothing when the employee has no row under m1ppt; creating one is left to a78createpmaster.
void f21updatepmaster()
{
    Context& c = ctx();
    if (!locateRow(c.m1ppt))
        return;
    Table& t = pmaster();
    t.edit();
    t.field("p5name").setString(c.m1name);
    t.field("p5firstname").setString(c.m1first);
    t.field("p5nickname").setString(c.m1nickname);
    t.field("p5midname").setString(c.m1midname);
    t.field("p5fullname").setString(c.empfullname);
    t.field("p5exemp").setString(c.m1exemp);
    t.field("p5absent").setString(c.m1absent);
    t.field("p5longid").setString(c.longidno);
    t.post();
}

void f22locatepmaster() { locateRow(ctx().m1ppt); }

void f44readduppmast()
{
    Context& c = ctx();
    const QString path = vars().outfilepath;
    if (!QFile::exists(path)) {
        dialogs().error(QStringLiteral("Duplicate Excel File ") + path + QStringLiteral(" does not exist."));
        return;
    }
    // Set before the reading, so an early exit from f45readduplicates leaves N; Y is set after the
    // commit.
    c.dupsdone = N;
    f45readduplicates();
}

// Works in two passes, first collecting and checking, then deleting. Both overwrite m1ppt and
// m1number in the context, because locateRow reads the number there, so a caller cannot count on
// its current employee afterwards.
void f45readduplicates()
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.dupsdeleted = 0;
    QFile file(v.outfilepath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    Progress& gauge = progress();
    gauge.start(c.c2ytdemp);

    // First the whole file: every listed row must be on file before anything is deleted.
    struct Listed {
        QString ppt, number;
    };
    std::vector<Listed> rows;
    QSet<QString> seen;
    pmaster().setFiltered(false);
    Table& ppts = dm().qvppttbl.ensureOpen();
    Table& masters = dm().qvmastertbl;
    int lineCount = 0;
    const QString sep = c.p7flag109 == QLatin1String("B") ? QStringLiteral(" ") : QStringLiteral(",");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineCount;
        if (lineCount <= 2)
            continue;
        gauge.setCaption(QString::number(lineCount - 1));
        // The added separator ends the last field the way the others end.
        v.importline = line + sep;
        QString field1, field2, field3;
        c12field(field1);
        if (field1.isEmpty() || field1 == QLatin1String("Company Totals"))
            continue;
        c.m1ppt = a22rightjustify(field1, 3);
        // A line whose pay point is not one of this company's is skipped without stopping the run,
        // unlike a missing employee row below.
        if (!ppts.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.m1ppt}))
            continue;
        c12field(field2);
        c12field(field3);
        c.m1number = a22rightjustify(field3, 5);
        gauge.step();
        if (!locateRow(c.m1ppt)) {
            gauge.finish();
            dialogs().message(QStringLiteral("Employee Number ") + c.m1number + QStringLiteral(" Pay Point ") + c.m1ppt
                              + QStringLiteral(" Not deleted"));
            return;
        }
        // The row under the employee's own pay point is the employee's row, not a duplicate.
        const QVariant ownPpt = masters.database().scalar(
            QStringLiteral("select m1ppt from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, c.m1number});
        // A null answer protects nothing, so such a row goes on to the deletion list.
        if (!ownPpt.isNull() && ownPpt.toString().trimmed() == c.m1ppt.trimmed())
            continue;
        const QString key = c.m1ppt + QLatin1Char('|') + c.m1number;
        // A row listed twice is kept once. Otherwise the second pass would delete it, fail to find
        // it again, and give up the whole run.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        rows.push_back({c.m1ppt, c.m1number});
    }
    file.close();

    // Then the deletions, committed together.
    try {
        RunTransaction run;
        Table& t = pmaster();
        t.setFiltered(false);   // a listed row is found by its key whatever list the screen showed
        t.ensureOpen();
        for (const Listed& r : rows) {
            c.m1ppt = r.ppt;
            c.m1number = r.number;
            // The row was there in the first pass but may have gone since; throwing skips the
            // commit for the rows already removed.
            if (!locateRow(r.ppt))
                throw DbError(QStringLiteral("Employee Number ") + r.number + QStringLiteral(" Pay Point ") + r.ppt
                              + QStringLiteral(" Not deleted"));
            t.remove();
            ++c.dupsdeleted;
            gauge.setCount(c.dupsdeleted);
        }
        run.commit();
    } catch (const DbError& e) {
        // Nothing was committed, so the count must not report the rows removed before the failure.
        c.dupsdeleted = 0;
        gauge.finish();
        dialogs().message(e.message());
        return;
    }
    gauge.finish();
    c.dupsdone = Y;
}

} // namespace qv
