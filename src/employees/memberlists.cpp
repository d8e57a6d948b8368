// Cost-centre and medical-aid member lists.
#include "employees/memberlists.h"

#include "codes/defaultrecords.h"
#include "codes/medicalaid.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/employeehelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QObject>
#include <QVariant>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

using employeehelpers::cancelPending;
using employeehelpers::reopen;

// Removes the current company's rows of a list; the components over it are closed first.
void emptyForCompany(const QString& table, const QString& companyColumn, std::initializer_list<Table*> components)
{
    // An edit left open on a component is dropped first, since the delete below goes past the
    // components straight to the database.
    for (Table* t : components) {
        cancelPending(*t);
        t->close();
    }
    // Table and column names cannot be bound as parameters, so they are joined into the statement
    // and must stay literals, as in both calls; the company is bound.
    dm().ibquorin.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + companyColumn + QStringLiteral(" = ?"),
                       {ctx().c2comp});
}

void showEmployee()
{
    Context& c = ctx();
    progress().setCaption(c.m1number.trimmed() + QStringLiteral("  ") + c.m1name.trimmed() + QLatin1Char(' ') + c.m1first.trimmed());
    progress().setCount(c.reccount);
}

// The run's commit; a failure is reported and nothing is kept.
using employeehelpers::commitRun;

} // namespace

// ---------------------------------------------------------------------------------------------
// Cost-centre list

bool b44postcmaster()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    try {
        // Deleting first lets the call be repeated: a second one for the same cost centre and
        // employee still leaves one row. If the insert fails the delete has already run, so the
        // caller must roll back, as b43createcmaster does.
        db.exec(QStringLiteral("delete from QVCMASTER where E3COMP = ? and E3COST = ? and E3NUMBER = ?"), {c.c2comp, c.m1cost, c.m1number});
        db.exec(QStringLiteral("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values (?, ?, ?)"), {c.c2comp, c.m1cost, c.m1number});
    } catch (const DbError&) {
        dialogs().message(QStringLiteral("Posting Error Employee ") + c.m1number + QStringLiteral(" Cost ") + c.m1cost);
        return false;
    }
    // The row was written by SQL, outside the table component, so an open component has to be
    // refreshed to show it.
    if (dm().qvcmastertbl.isActive())
        dm().qvcmastertbl.refresh();
    return true;
}

bool b45writecmaster()
{
    f122readcost();
    return b44postcmaster();
}

// Walks the filtered employees, loading each into the context with e52masterfields before
// b45writecmaster writes the row from there. The emptying belongs to the same transaction as the
// inserts, so a rollback also brings the old list back.
bool b43createcmaster(QObject* Sender)
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    RunTransaction run;
    if (c.staffscope == QLatin1String("C"))
        e28filtercurrentmaster();
    else if (c.staffscope == QLatin1String("Y"))
        e29filterytdmaster();
    else
        e27filterallmaster();
    c.reccount = 0;
    emptyForCompany(QStringLiteral("QVCMASTER"), QStringLiteral("E3COMP"), {&d.qvcmastertbl});
    Table& m = d.qvmastertbl.ensureOpen();
    progress().start(m.recordCount());
    bool ok = true;
    for (m.first(); !m.eof(); m.next()) {
        ++c.reccount;
        e52masterfields();
        if (Sender)
            Sender->setProperty("text", c.m1number);
        showEmployee();
        if (!b45writecmaster()) {
            ok = false;
            break;
        }
    }
    progress().finish();
    if (ok)
        ok = commitRun(run);
    else
        run.rollback();
    // Done after commit and rollback alike, so the components show the rows as the run left them;
    // emptyForCompany had closed qvcmastertbl.
    reopen(m);
    reopen(d.qvcmastertbl);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Medical-aid lists

bool b47writemedmaster()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    try {
        // Inside the try, so that a database error while marking the society and scheme is
        // reported like a refused list row.
        f115setmedaid();
        // Removes just the row with the same four key values; a row listed earlier under another
        // society or scheme stays.
        db.exec(QStringLiteral("delete from QVMEDMASTER where M7COMP = ? and M7MEDAID = ? and M7MSCHEME = ? and M7NUMBER = ?"),
                {c.c2comp, c.medaidcode, c.m1mscheme, c.m1number});
        db.exec(QStringLiteral("insert into QVMEDMASTER (M7COMP, M7MEDAID, M7MSCHEME, M7NUMBER) values (?, ?, ?, ?)"),
                {c.c2comp, c.medaidcode, c.m1mscheme, c.m1number});
    } catch (const DbError&) {
        for (Table* t : {&dm().qvmedaidtbl, &dm().qvmschemetbl})
            if (t->isActive() && t->state() == TableState::Edit)
                t->cancel();
        dialogs().message(QStringLiteral("qvmedcmaster Posting Error Employee ") + c.m1number + QStringLiteral(" medaid ") +
                          c.medaidcode + QStringLiteral(" medscheme ") + c.m1mscheme);
        return false;
    }
    if (dm().qvmedcmastertbl.isActive())
        dm().qvmedcmastertbl.refresh();
    return true;
}

// With tbacount at 4, an empty number or "TBA2" becomes "tba5", so old placeholders are renumbered
// in the order of the current walk. A real number is just cut: 12345678901234 becomes
// 123456789012.
void b355tbamedaid()
{
    Context& c = ctx();
    if (c.m1medaidno.size() > 2 && c.m1medaidno.left(3).compare(QLatin1String("tba"), Qt::CaseInsensitive) == 0)
        c.m1medaidno.clear();
    if (c.m1medaidno.isEmpty()) {
        ++c.tbacount;
        c.m1medaidno = QStringLiteral("tba") + QString::number(c.tbacount);
    }
    c.m1medaidno = c.m1medaidno.left(12);
}

// The number is tidied before foundflag is tested, so tbacount and m1medaidno can change even when
// no row is added. A failed post is told through mspostfailed, which is not cleared here.
void b48writemsmmaster()
{
    Context& c = ctx();
    b355tbamedaid();
    // Set before the lookup, so for these reports numbers from different schemes are compared with
    // each other within a society.
    if (c.reportno == 40 || c.reportno == 43 || c.reportno == 65)
        c.m1mscheme = QStringLiteral("A");
    if (c.foundflag != kY)
        return;
    Table& l = dm().qvmsmcmastertbl.ensureOpen();
    // Looking first separates a duplicate, which is shown and passed over while the rebuild goes
    // on, from a failed post, which stops it.
    if (l.locate(QStringLiteral("m8comp;m8medaid;m8mscheme;m8medaidno"), {c.c2comp, c.medaidkey, c.m1mscheme, c.m1medaidno})) {
        dialogs().message(kDuplicateMedicalAidNumber + c.m1medaidno);
        return;
    }
    try {
        l.insert();
        l.field("m8comp").setString(c.c2comp);
        l.field("m8medaid").setString(c.medaidkey);
        l.field("m8mscheme").setString(c.m1mscheme);
        l.field("m8medaidno").setString(c.m1medaidno);
        l.field("m8number").setString(c.m1number);
        c.willprint = kY;
        l.post();
    } catch (const DbError&) {
        cancelPending(l);
        c.mspostfailed = kY;
    }
}

// Goes on from the current tbacount instead of restarting it, so the new placeholder differs from
// those already given out in the run.
bool b50nexttba()
{
    Context& c = ctx();
    ++c.tbacount;
    c.m1medaidno = QStringLiteral("tba") + QString::number(c.tbacount);
    Table& m = dm().qvmastertbl.ensureOpen();
    bool ok = true;
    if (m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        const QString stored = m.field("m1medaidno").asString();
        // A real number stays in QVMASTER, yet m1medaidno in the context still becomes the
        // placeholder, and b49newtba lists that one.
        if (stored.isEmpty() || stored.left(3).compare(QLatin1String("tba"), Qt::CaseInsensitive) == 0) {
            try {
                m.edit();
                m.field("m1medaidno").setString(c.m1medaidno);
                m.post();
            } catch (const DbError&) {
                cancelPending(m);
                ok = false;
            }
        }
    }
    reopen(m);
    if (!ok) {
        dialogs().message(QStringLiteral("Cannot store Medical Aid Number ") + c.m1medaidno + QStringLiteral(" for Employee ") + c.m1number);
        return false;
    }
    // e49justrdmaster reads the employee again and may bring back the stored number, so the
    // placeholder is kept aside and put back.
    const QString placeholder = c.m1medaidno;
    e49justrdmaster();
    c.m1medaidno = placeholder;
    return true;
}

// The first message must come before b50nexttba, which replaces the number it shows. One
// placeholder is tried; if it is already listed or the insert fails, the result is false.
bool b49newtba()
{
    Context& c = ctx();
    dialogs().message(QStringLiteral("Duplicate Medical Aid Number for Employee ") + c.m1number + QStringLiteral(" - medaid ") +
                      c.medaidcode + QStringLiteral(" medscheme ") + c.m1mscheme + QStringLiteral(" medaidno ") + c.m1medaidno);
    if (!b50nexttba())
        return false;
    // The society's rows, looked up with the society in the key (the list component over the
    // current society shows the same rows).
    Table& l = dm().qvmsmcmastertbl.ensureOpen();
    if (l.locate(QStringLiteral("m8comp;m8medaid;m8mscheme;m8medaidno"), {c.c2comp, c.medaidcode, c.m1mscheme, c.m1medaidno})) {
        dialogs().message(kDuplicateMedicalAidNumber + c.m1medaidno);
        return false;
    }
    bool ok = true;
    try {
        l.insert();
        l.field("m8comp").setString(c.c2comp);
        l.field("m8medaid").setString(c.medaidcode);
        l.field("m8mscheme").setString(c.m1mscheme);
        l.field("m8medaidno").setString(c.m1medaidno);
        l.field("m8number").setString(c.m1number);
        c.willprint = kY;
        l.post();
    } catch (const DbError&) {
        cancelPending(l);
        ok = false;
    }
    if (!ok)
        dialogs().message(QStringLiteral("Still Duplicate Medical Aid Number for Employee ") + c.m1number +
                          QStringLiteral(" medaidno ") + c.m1medaidno);
    // The row went in through qvmsmcmastertbl, so an open qvmsmmastertbl is reopened to show it.
    Table& linked = dm().qvmsmmastertbl;
    if (linked.isActive())
        reopen(linked);
    return ok;
}

// Runs like b43createcmaster, but b48writemsmmaster gives no result, so mspostfailed is read after
// each employee. A duplicate does not set it, and the run goes on without that row.
bool b46createmsmmaster()
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    RunTransaction run;
    c.reccount = 0;
    c.tbacount = 0;
    // Must be cleared before the walk: a "Y" left from an earlier run would stop this one at the
    // first employee.
    c.mspostfailed = kN;
    d.qvcompanytbl.ensureOpen();
    d.qvmedaidtbl.ensureOpen();
    emptyForCompany(QStringLiteral("QVMSMMASTER"), QStringLiteral("M8COMP"), {&d.qvmsmmastertbl, &d.qvmsmcmastertbl});
    if (c.staffscope != QLatin1String("C"))
        e32filterpptman();
    else
        e33fpptandmaster();
    Table& m = d.qvmastertbl.ensureOpen();
    progress().start(m.recordCount());
    bool ok = true;
    for (m.first(); !m.eof(); m.next()) {
        e52masterfields();
        c.foundflag = kY;   // the walk stands on the employee's row
        showEmployee();
        c.medaidcode = m.field("m1medaid").asString();
        b48writemsmmaster();
        if (c.mspostfailed == kY) {
            dialogs().message(QStringLiteral("Cannot list Medical Aid Number ") + c.m1medaidno + QStringLiteral(" for Employee ") +
                              c.m1number);
            ok = false;
            break;
        }
    }
    progress().finish();
    if (ok)
        ok = commitRun(run);
    else
        run.rollback();
    reopen(m);
    reopen(d.qvmsmmastertbl);
    d.qvmsmcmastertbl.close();
    d.qvmedaidtbl.close();
    return ok;
}

} // namespace qv
