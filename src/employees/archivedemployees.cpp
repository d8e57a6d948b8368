// Archived and former employees: look-ups in QVXMASTER and QVXPMASTER, the archive screens'
// employee-number fields, current and archived pay history, and the last pay update.
#include "employees/archivedemployees.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeehelpers.h"
#include "employees/lasttransactions.h"
#include "platform/dialogs.h"

#include <functional>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

void setBackground(TextField* e, const QColor& colour)
{
    if (e)
        e->setBackground(colour);
}

// The archive screens' number fields: `notArchived` gives the refusal for a number not archived.
void readArchivedNumber(TextField* sender, const std::function<QString(const QString&)>& notArchived)
{
    // An empty or unchanged entry returns below with foundflag still "Y", so it counts as accepted
    // and leaves m1number alone.
    Context& c = ctx();
    c.foundflag = Y;
    c.prevnumber = c.m1number;
    c.typedtext = sender ? sender->text() : QString();
    if (c.typedtext == c.entrytext || c.typedtext.isEmpty()) {
        setBackground(sender, c.backcolour);
        return;
    }
    c.resulttext = a24rspacejustify(c.typedtext, 5);
    c.m1number = c.resulttext;
    // On a hit this also replaces the current-employee fields with the archived row's values; on a
    // miss only archfound changes.
    a115rdxmaster();
    if (c.archfound == Y) {
        if (sender)
            sender->setText(c.resulttext);
        // Must follow a115rdxmaster, whose hit loaded the m1ppt that is part of this key. It sets
        // archfound anew, so afterwards archfound speaks for QVXPMASTER, while foundflag keeps the
        // result for the typed number.
        a120locatexpmaster();
    } else {
        // The message is built while m1number still holds the refused number; the previous one is
        // put back further down.
        c.msgtext = notArchived(c.m1number);
        dialogs().message(c.msgtext);
        c.foundflag = N;
        if (sender) {
            sender->clear();
            sender->setFocus();
        }
        c.m1number = c.prevnumber;
    }
    setBackground(sender, c.backcolour);
}

QDate dateOf(const QString& text) { return shortTextToDate(text.trimmed()); }

// True when date `a` is earlier than date `b` (both "dd/mm/yyyy").
using employeehelpers::earlierDate;

// Does nothing on a table with no open edit or insert, so an error handler can call it without
// knowing how far the work got.
void cancelEdit(Table& t)
{
    if (t.state() == TableState::Edit || t.state() == TableState::Insert)
        t.cancel();
}

} // namespace

// Looks up (c2comp, m1number) and leaves the cursor on the row that a117xmfields then reads. On a
// miss the employee fields keep what they held before, so callers must test archfound before using
// them.
void a115rdxmaster()
{
    Context& c = ctx();
    c.archfound = N;
    Table& t = dm().qvxmastertbl.ensureOpen();
    if (t.locate(QStringLiteral("x2comp;x2number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        c.msgtext = kEmployeeArchived;
        c.archfound = Y;
        a117xmfields();
    }
}

// Reads whatever row the QVXMASTER cursor is on and neither opens nor searches the table, so a
// successful locate has to come first.
void a117xmfields()
{
    Context& c = ctx();
    Table& t = dm().qvxmastertbl;
    c.m1number = t.field("x2number").asString();
    c.m1name = t.field("x2name").asString();
    c.m1first = t.field("x2first").asString();
    c.m1ppt = t.field("x2ppt").asString();
    c.d3birth = t.field("x2birth").asString();
    c.d3start = t.field("x2start").asString();
    c.d3end = t.field("x2enddate").asString();
    c.m1idno = t.field("x2idno").asString();
    c.m1cost = t.field("x2cost").asString();
    c.m1grade = t.field("x2grade").asString();
    c.m1sex = t.field("x2sex").asString();
    c.m1job = t.field("x2job").asString();
    c.m1rate = t.field("x2rate").asFloat();
    c.m1salary = t.field("x2salary").asFloat();
    // Taken from the context's c2normaltime, not from the archived row.
    c.m1days = c.c2normaltime;
    c.m1whyleft = t.field("x4reason").asString();
    // One missing date is enough to replace all three: with a birth date present but no start
    // date, a matching row overwrites birth, start and end alike, even with blanks. Without a
    // matching row the values read above stay.
    if (c.d3start.isEmpty() || c.d3birth.isEmpty()) {
        Table& d = dm().qvdatesctbl.ensureOpen();
        if (d.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
            c.d3birth = d.field("d3birth").asString();
            c.d3start = d.field("d3start").asString();
            c.d3end = d.field("d3end").asString();
        }
    }
}

// The number from the current QVXPMASTER row is the key for a115rdxmaster. When that finds the
// employee, m1ppt is overwritten with x2ppt, so x3ppt lasts only on a miss.
void a118rdxpmaster()
{
    Context& c = ctx();
    Table& t = dm().qvxpmastertbl;
    c.m1number = t.field("x3number").asString();
    c.m1ppt = t.field("x3ppt").asString();
    a115rdxmaster();
}

void a120locatexpmaster()
{
    Context& c = ctx();
    c.archfound = N;
    if (dm().qvxpmastertbl.ensureOpen().locate(QStringLiteral("x3comp;x3ppt;x3number"), {c.c2comp, c.m1ppt, c.m1number},
                                               Locate::CaseInsensitive))
        c.archfound = Y;
}

void n16rdarchemp(TextField* Sender)
{
    // Called only after the archive look-up has failed. The second look-up, in QVMASTER, just
    // chooses the wording, but it does move that table's cursor on a hit.
    readArchivedNumber(Sender, [](const QString& number) {
        const Context& c = ctx();
        const bool current = dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, number},
                                                                  Locate::CaseInsensitive);
        return QStringLiteral("Employee Number ") + number
               + (current ? QStringLiteral(" has not been archived ") : QStringLiteral(" is not in the Database"));
    });
}

void n300rdxmaster(TextField* Sender)
{
    readArchivedNumber(Sender, [](const QString& number) {
        return QStringLiteral("Employee Number ") + number + QStringLiteral(" is not in the Archive");
    });
}

// Archived rows are looked at only when there are no current ones. With anycurrtran "Y",
// anyoldtran "N" therefore means not checked rather than none.
void a113anycurrent()
{
    Context& c = ctx();
    c.anycurrtran = N;
    c.anyoldtran = N;
    z28transem();
    Table& t = dm().qvtrantbl.ensureOpen();
    if (!t.isEmpty()) {
        c.anycurrtran = Y;
        return;
    }
    a111anyoldtrans();
}

// Points the shared filtertable and tranprefix at the archive before a114anyold, which tests
// whichever table filtertable names. Both end on QVTRAN and "t1" whatever they held on entry.
void a111anyoldtrans()
{
    SharedVars& v = vars();
    v.filtertable = &dm().qvxtrantbl;
    v.tranprefix = QStringLiteral("x4");
    z58filterxtranyr();
    a114anyold();
    v.filtertable = &dm().qvtrantbl;
    v.tranprefix = QStringLiteral("t1");
}

void a114anyold()
{
    Context& c = ctx();
    c.anyoldtran = N;
    Table* t = vars().filtertable;
    if (t && !t->ensureOpen().isEmpty())
        c.anyoldtran = Y;
}

// The comparison is strict: 05/03/2020 then 04/03/2020 gives "Y", while equal or invalid dates
// give "N". `after` must not be the same string as either date, because it is cleared before they
// are read.
void a180cfdates(const QString& dateone, const QString& datetwo, QString& after)
{
    after.clear();
    Context& c = ctx();
    c.earlierflag = N;
    if (dateone.trimmed().isEmpty() || datetwo.trimmed().isEmpty())
        return;
    const QDate one = dateOf(dateone), two = dateOf(datetwo);
    if (one.isValid() && two.isValid() && two < one)
        c.earlierflag = Y;
}

// Filters are switched off first, so the last row is the last of the whole table in its own order,
// not of one employee's rows. The tables are left unfiltered and positioned there.
void a109lasttrandate()
{
    Context& c = ctx();
    c.lasttrandate = QStringLiteral("None");
    Table& t = dm().qvtrantbl;
    t.setFiltered(false);
    t.ensureOpen();
    if (!t.isEmpty()) {
        t.last();
        c.lasttrandate = t.field("t1paydate").asString();
        return;
    }
    Table& x = dm().qvxtrantbl;
    x.setFiltered(false);
    x.ensureOpen();
    if (!x.isEmpty()) {
        x.last();
        c.lasttrandate = x.field("x4paydate").asString();
    }
}

// Returns true without touching any dates when no last payment date is found. Otherwise an end
// date of 15/03/2020 with a last payment on 31/03/2020 becomes 31/03/2020; a blank or later end
// date stays.
bool a127fixlasttran()
{
    Context& c = ctx();
    d300lasttran();
    if (c.lasttrandate.trimmed().isEmpty())
        return true;
    Table& dates = dm().qvdatestbl;
    Table& master = dm().qvmastertbl;
    Table& pmaster = dm().qvpmastertbl;
    try {
        if (!c.d3end.trimmed().isEmpty() && earlierDate(c.d3end, c.lasttrandate)) {
            dates.ensureOpen();
            if (dates.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
                dates.edit();
                dates.field("d3end").setString(c.lasttrandate);
                dates.post();
            }
            // The markers below are worked out from the corrected end date.
            c.d3end = c.lasttrandate;
        }
        // Runs even when the end date needed no correction. It stands inside the try so that a
        // DbError here also cancels edits left open on the three tables.
        d86startend();
    } catch (const DbError& e) {
        cancelEdit(dates);
        cancelEdit(master);
        cancelEdit(pmaster);
        dialogs().error(e.message());
        return false;
    }
    return true;
}

// Each a237chkperiod call depends on the filtertext set just before it, and its result is read
// from yearupdates. With c2taxyear 2024 and no updates, 2023 is tried once; for 2007 or earlier
// there is no step back and the period stays 0.
void a102lastperiod()
{
    Context& c = ctx();
    dm().qvcntrcomptbl.ensureOpen();
    c.lastupdyear = c.c2taxyear;
    c.filtertext = QStringLiteral("c8taxyear = ") + QString::number(c.lastupdyear);
    a237chkperiod();
    if (c.yearupdates == 0 && c.lastupdyear > 2007) {
        c.lastupdyear = c.c2taxyear - 1;
        c.filtertext = QStringLiteral("c8taxyear = ") + QString::number(c.lastupdyear);
        a237chkperiod();
    }
    c.lastupdperiod = c.yearupdates;
    dm().qvcntrcomptbl.close();
}

// The QVTRAN and QVPMASTER filters are switched off before a143storedates runs, and nothing here
// switches them on again.
void a125filtertrandates()
{
    dm().qvtrantbl.setFiltered(false);
    e27filterallmaster();
    dm().qvpmastertbl.setFiltered(false);
    a143storedates();
}

void a100astring() { dialogs().message(QStringLiteral("astring ") + ctx().filtertext); }

} // namespace qv
