// Employee numbers: the number fields' handlers, free-number check, renumbering table, any-staff
// checks and the part-year starter check.
#include "employees/employeenumbers.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/archivedemployees.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeehelpers.h"
#include "platform/dialogs.h"


namespace qv {

namespace {

using employeehelpers::is;
using flagtext::kY;
using flagtext::kN;

// Handles employee numbers typed into fields: brings them to fixed width, reads the employee they
// name or checks that a new number is free, and keeps the table of old and new numbers. Results go
// back through ctx(), mainly m1number, foundflag, typedfound and anyrows, so callers must read
// them before the next call. n13rdempno relies on prevnumber to return to the former employee,
// while n10empno clears a number that is already taken. The staff checks and the part-year check
// set context flags in the same way.
void normalColour(TextField* edit)
{
    if (edit)
        edit->setBackground(ctx().backcolour);
}

// A null field reads as empty text, and setTextOf ignores one, so the handlers also run without a
// field.
QString editTextOf(TextField* edit) { return edit ? edit->text() : QString(); }
void setTextOf(TextField* edit, const QString& text)
{
    if (edit)
        edit->setText(text);
}

Table& newnos() { return dm().qvnewnotbl; }

bool locateNewNo(const QString& oldno)
{
    return newnos().ensureOpen().locate(QStringLiteral("n3comp;n3oldno"), {ctx().c2comp, oldno});
}

using employeehelpers::reopen;

} // namespace

void n11number(TextField* sender, int iWidth)
{
    Context& c = ctx();
    c.typedtext = editTextOf(sender);
    c.resulttext = a24rspacejustify(c.typedtext, iWidth);
    setTextOf(sender, c.resulttext);
}

void n12numberchg(TextField* sender, int iWidth)
{
    Context& c = ctx();
    n11number(sender, iWidth);
    // Compared after the justification, so the width-adjusted text is what counts as changed or
    // not.
    if (editTextOf(sender) != c.entrytext) {
        c.regenflag = kY;
        c.changed = kY;
    }
}

void a77findman()
{
    Context& c = ctx();
    c.archfound = kN;
    c.typedfound = kN;
    // Set to Y before the read, so a80readmaster reports a miss by changing it.
    c.foundflag = kY;
    a80readmaster();
    if (is(c.foundflag, "Y")) {
        c.typedfound = kY;
        return;
    }
    dialogs().message(c.msgtext);
    // The former employee is read again after a miss. That read can alter foundflag, so
    // typedfound, still N, is what tells the caller the typed number failed. prevnumber must be
    // set before the call.
    c.m1number = c.prevnumber;
    a80readmaster();
}

void n13rdempno(TextField* sender)
{
    Context& c = ctx();
    c.foundflag = kY;
    c.prevnumber = c.m1number;
    c.typedtext = editTextOf(sender);
    // Unchanged or empty text reads nothing and leaves foundflag at Y.
    if (c.typedtext == c.entrytext || c.typedtext.isEmpty()) {
        normalColour(sender);
        return;
    }
    c.resulttext = a24rspacejustify(c.typedtext, 5);
    c.m1number = c.resulttext;
    a77findman();
    if (!is(c.typedfound, "Y")) {
        c.foundflag = kN;
        if (sender) {
            sender->clear();
            sender->setFocus();
        }
        c.m1number = c.prevnumber;
    } else if (is(c.absentmode, "N") && is(c.m1absent, "Y") && is(c.showabsent, "N")) {
        // The employee exists but is absent while absentees are hidden, so the entry is refused
        // and the number goes back.
        dialogs().message(kAbsentHidden);
        if (sender) {
            sender->clear();
            sender->setFocus();
        }
        c.m1number = c.prevnumber;
    } else {
        setTextOf(sender, c.resulttext);
        e50locatepmaster();
    }
    normalColour(sender);
}

void n10empno(TextField* sender)
{
    Context& c = ctx();
    c.typedtext = editTextOf(sender);
    if (c.typedtext == QLatin1String("99999")) {
        c.m1number.clear();
        c.anyrows = kN;
        dialogs().message(QStringLiteral("Employee Number ") + c.typedtext + QStringLiteral(" is invalid"));
        if (sender)
            sender->clear();
        return;
    }
    c.m1number = a24rspacejustify(c.typedtext, 5);
    setTextOf(sender, c.m1number);
    if (c.m1number.trimmed().isEmpty())
        return;
    c.anyrows = kN;
    // Under staffscope "C" the filter hides leavers, whose numbers would then look free. The
    // search therefore runs over all employees, and the current-staff filter is put back at the
    // end.
    const bool current = is(c.staffscope, "C");
    if (current)
        e27filterallmaster();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        c.anyrows = kY;
        // Cleared first, so that an end date left from another employee cannot get into the
        // message.
        c.d3end.clear();
        d02readdates();
        c.msgtext = QStringLiteral("Employee Number ") + c.m1number + QStringLiteral(" terminated on ") + c.d3end;
    } else {
        // A number missing from QVMASTER may still belong to an archived employee, which also
        // makes it taken.
        a115rdxmaster();
        if (is(c.archfound, "Y")) {
            c.m1first.remove(QLatin1Char(' '));
            c.m1name.remove(QLatin1Char(' '));
            c.msgtext = QStringLiteral("Employee Number ") + c.m1number + QStringLiteral(" ") + c.m1first + QStringLiteral(" ")
                        + c.m1name + QStringLiteral(" has left the firm and his records have been archived ");
            c.anyrows = kY;
        }
    }
    // A taken number is cleared from context and field; a free one stays in m1number with anyrows
    // at N.
    if (is(c.anyrows, "Y")) {
        dialogs().message(c.msgtext);
        c.m1number.clear();
        if (sender)
            sender->clear();
    }
    if (current)
        e28filtercurrentmaster();
}

void b37readnewno()
{
    Context& c = ctx();
    c.foundflag = kN;
    c.newnumber.clear();
    // Keeps the number asked for, as m1number is replaced by the new one below. Without a
    // renumbering row m1number stays and newnumber is empty.
    c.askednumber = c.m1number;
    if (!locateNewNo(c.m1number))
        return;
    c.foundflag = kY;
    c.newnumber = newnos().field("n3number").asString();
    c.m1number = c.newnumber;
    e51locatemaster();
}

void b29storenewno()
{
    Context& c = ctx();
    // An old number already in the table keeps its first entry.
    if (locateNewNo(c.prevnumber))
        return;
    Table& t = newnos();
    t.append();
    t.field("n3comp").setString(c.c2comp);
    t.field("n3oldno").setString(c.prevnumber);
    t.field("n3number").setString(c.newnumber);
    t.field("n3name").setString(c.m1name);
    t.post();
    reopen(t);
}

void b28newnoname()
{
    Context& c = ctx();
    if (!locateNewNo(c.m1number))
        return;
    Table& t = newnos();
    t.edit();
    t.field("n3name").setString(c.m1name);
    t.post();
    reopen(t);
}

void a84anystaff()
{
    Context& c = ctx();
    e27filterallmaster();
    Table& m = dm().qvmastertbl.ensureOpen();
    c.anystaff = m.isEmpty() ? kN : kY;
    // The table is left closed, so the next user has to open it again.
    m.close();
    c.periodnow = c.c2period;
}

void a83anycurrstaff()
{
    Context& c = ctx();
    // absentmode remains N after the call, and e28filtercurrentmaster leaves staffscope at "C".
    c.absentmode = kN;
    e28filtercurrentmaster();
    Table& m = dm().qvmastertbl.ensureOpen();
    c.anystaff = m.isEmpty() ? kN : kY;
    m.close();
}

void b27checkstart()
{
    Context& c = ctx();
    d03locatedates();
    // An empty start date does not make the employee a part-year starter.
    bool lateStart = false;
    if (!c.d3start.trimmed().isEmpty()) {
        const DateParts s = splitDateParts(c.d3start);
        if (!s.valid)
            throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(c.d3start));
        // With c2taxyear 2024, a start in January 2024 is not late, while February 2024 or any
        // date in 2025 is.
        lateStart = s.year > c.c2taxyear || (s.year == c.c2taxyear && s.month >= 2);
    }
    c.partyear = lateStart || is(c.m1otherjob, "Y");
    // The flag is only switched off here; a full-year employee leaves it as it was.
    if (c.partyear)
        c.fullyearflag = kN;
}

void b21zeroprefix()
{
    Context& c = ctx();
    c.foundflag = kN;
    QString text = c.m1number;
    text.remove(QLatin1Char(' '));
    if (text.isEmpty())
        return;
    // Zeros are added one at a time until an employee is found: "12" is tried as "012", "0012" and
    // "00012", each justified to five. If none exists, m1number keeps the last form tried. A text
    // of five or more characters is not looked up at all.
    while (text.size() < 5) {
        text.prepend(QLatin1Char('0'));
        c.m1number = a22rightjustify(text, 5);
        e51locatemaster();
        if (is(c.foundflag, "Y"))
            break;
    }
}

} // namespace qv
