// The employee's dates record and the service dates.
#include "employees/employeedates.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/periodsleft.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeehelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"

#include <QDate>

namespace qv {

namespace {

using employeehelpers::is;

// An empty date: no text, blanks only or the empty mask "//".
bool emptyDate(const QString& d)
{
    const QString t = d.trimmed();
    return t.isEmpty() || t == QLatin1String("//") || t == QLatin1String("/  /");
}

Table& dates() { return dm().qvdatestbl; }

// The employee's row of the dates table (a detail of the current QVMASTER row).
bool locateDates()
{
    Context& c = ctx();
    Table& t = dates().ensureOpen();
    return t.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number});
}

// Puts the dates table into edit state on the employee's row, or inserts the row when it is
// missing (company and number set here as well as by the detail link).
void editOrInsertDates(bool found)
{
    Context& c = ctx();
    Table& t = dates();
    if (found) {
        t.edit();
    } else {
        t.append();
        t.field("d3comp").setString(c.c2comp);
        t.field("d3number").setString(c.m1number);
    }
}

// A date text split for the day numbers; a text that is not a date is a conversion error.
DateParts requireDate(const QString& text)
{
    const DateParts d = splitDateParts(text);
    if (!d.valid || d.month < 1 || d.month > 12 || d.day < 1)
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

// "dd/mm/yyyy" of parts whose month part was above 12 turned round already.
int dayOfYear(const DateParts& d)
{
    const QDate q(d.year, d.month, d.day);
    if (!q.isValid())
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(dateText(d)));
    return dayOfYearOf(q);
}

// Completed years from `from` to the date text `to` (both may be empty: 0).
int yearsTo(const QString& from, const DateParts& to)
{
    if (emptyDate(from))
        return 0;
    const DateParts f = requireDate(from);
    return completedYears(f.year, f.month, f.day, to.year, to.month, to.day);
}

} // namespace

// ---- ages ----

int completedYears(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay)
{
    if (toYear <= fromYear)
        return 0;
    int years = toYear - fromYear;
    if (toMonth < fromMonth || (toMonth == fromMonth && toDay < fromDay))
        --years;
    return years < 0 ? 0 : years;
}

void d22calcage()
{
    Context& c = ctx();
    vars().ageyears = completedYears(c.year1, c.month1, c.day1, c.year2, c.month2, c.day2);
}

void d20age(const QString& adate, int& yrs)
{
    Context& c = ctx();
    yrs = 0;
    vars().ageyears = 0;
    // An empty date has no age: 0, never a conversion error.
    if (emptyDate(adate))
        return;
    requireDate(adate);
    if (!splitIntoRegister(c.c2paydate, 2).valid)
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(c.c2paydate));
    splitIntoRegister(adate, 1);
    d22calcage();
    yrs = vars().ageyears;
}

void d24yearendage()
{
    Context& c = ctx();
    const DateParts pay = requireDate(c.c2paydate);
    vars().yearendage = yearsTo(c.d3birth, DateParts{31, 12, pay.year, true});
}

void d25workedlastyear()
{
    Context& c = ctx();
    c.empservice = yearsTo(c.d3start, DateParts{31, 12, c.viewyear, true});
}

void d07yrsworked()
{
    Context& c = ctx();
    Table& t = dates().ensureOpen();
    c.d3start = t.isEmpty() ? QString() : t.field("d3start").asString();
    d20age(c.d3start, c.empservice);
}

// ---- reading and writing the row ----

void d02readdates()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    if (locateDates()) {
        c.d3end = dates().field("d3end").asString();
        c.foundflag = QStringLiteral("Y");
    }
}

void d03locatedates()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    c.d3birth.clear();
    c.d3start.clear();
    c.d3end.clear();
    if (locateDates()) {
        Table& t = dates();
        c.foundflag = QStringLiteral("Y");
        c.d3birth = t.field("d3birth").asString();
        c.d3end = t.field("d3end").asString();
        c.d3start = t.field("d3start").asString();
        c.d3startpension = t.field("d3startpension").asString();
        c.d3servicedate = t.field("d3servicedate").asString();
        c.d3lastincrease = t.field("d3lastincrease").asString();
        c.d3contract = t.field("d3contract").asString();
        c.d3promdate = t.field("d3promdate").asString();
        c.d3lastworked = t.field("d3lastworked").asString();
    }
    // An empty birth or start date stays empty (no made-up date is stored); the promotion and
    // pension start dates follow a known start date.
    if (!emptyDate(c.d3start)) {
        if (emptyDate(c.d3promdate)) {
            c.d3promdate = c.d3start;
            c.dateschanged = QStringLiteral("Y");
        }
        if (emptyDate(c.d3startpension)) {
            c.d3startpension = c.d3start;
            c.dateschanged = QStringLiteral("Y");
        }
    }
    if (c.foundflag != QLatin1String("Y")) {
        c.dateschanged = QStringLiteral("Y");
        d04updatedates();
        c.foundflag = QStringLiteral("N");
    }
}

void d04updatedates()
{
    Context& c = ctx();
    d02readdates();
    editOrInsertDates(c.foundflag == QLatin1String("Y"));
    Table& t = dates();
    t.field("d3comp").setString(c.c2comp);
    t.field("d3number").setString(c.m1number);
    t.field("d3birth").setString(c.d3birth);
    t.field("d3start").setString(c.d3start);
    t.field("d3end").setString(c.d3end);
    t.field("d3age").setInteger(c.empage);
    t.post();
}

void d05readdates()
{
    Context& c = ctx();
    c.d3birth.clear();
    c.d3start.clear();
    c.d3end.clear();
    c.d3startpension.clear();
    c.d3servicedate.clear();
    c.d3contract.clear();
    c.age65date.clear();
    c.empage = 0;
    c.empservice = 0;
    c.dobvalid = QStringLiteral("N");
    vars().dateconverted = QStringLiteral("N");
    c.dateschanged = QStringLiteral("N");
    d03locatedates();
    if (c.foundflag != QLatin1String("Y")) {
        dialogs().message(kSomethingWrongWithRecord);
        return;
    }
    d08numdob();
    if (c.dobvalid == QLatin1String("Y"))
        d06datefields();
}

void d08numdob()
{
    Context& c = ctx();
    c.dobvalid = QStringLiteral("Y");
    c.d3birth.replace(QLatin1Char('.'), QLatin1Char('/'));
    for (const QChar ch : std::as_const(c.d3birth)) {
        if (ch == QLatin1Char(' ') || (ch >= QLatin1Char('/') && ch <= QLatin1Char('9')))
            continue;
        c.dobvalid = QStringLiteral("N");
        break;
    }
}

void d06datefields()
{
    Context& c = ctx();
    QString changed;
    // A date already in the common form "dd/mm/yyyy" with a month of 1 to 12 comes back from
    // a05checkpaydate as it is, unchanged, and its check leaves in the context only what the check of
    // the next such date writes over again (the check text, the split parts and date register 1).
    // Such a date is taken as it is; only the last one of a run of them is checked, before the next
    // other date is and before the ages, so the context ends as the checks one by one leave it.
    const QString* unchecked = nullptr;
    auto checkHeld = [&] {
        if (!unchecked)
            return;
        QString out, heldChanged;
        a05checkpaydate(*unchecked, out, heldChanged);
        unchecked = nullptr;
    };
    auto normalise = [&](QString& date) {
        if (emptyDate(date)) {
            date.clear();
            return;
        }
        int day = 0, month = 0, year = 0;
        if (plainDateNumbers(date, day, month, year) && month <= 12) {
            unchecked = &date;
            return;
        }
        checkHeld();
        QString out;
        a05checkpaydate(date, out, changed);
        if (changed == QLatin1String("Y"))
            c.dateschanged = QStringLiteral("Y");
        date = out;
    };
    normalise(c.d3birth);
    normalise(c.d3start);
    if (emptyDate(c.d3contract) && !emptyDate(c.d3start)) {
        c.d3contract = c.d3start;
        c.dateschanged = QStringLiteral("Y");
    }
    normalise(c.d3contract);
    normalise(c.d3end);
    normalise(c.d3startpension);
    normalise(c.d3servicedate);
    checkHeld();
    d20age(c.d3birth, c.empage);
    c.empservice = 0;
    if (!emptyDate(c.d3start))
        d20age(c.d3start, c.empservice);
    if (c.dateschanged == QLatin1String("Y"))
        d10writedates();
}

namespace {
struct HeldDatesWrite {
    bool holding = false;
    bool owed = false;
};
HeldDatesWrite& held() { return currentSession().kept<HeldDatesWrite>(); }
} // namespace

void holddateswrite(bool on)
{
    held().holding = on;
    if (on)
        held().owed = false;
}

bool takeheldateswrite()
{
    const bool owed = held().owed;
    held().owed = false;
    return owed;
}

void d10writedates()
{
    Context& c = ctx();
    d02readdates();
    const bool found = c.foundflag == QLatin1String("Y");
    // A missing row is still inserted here: only an update of the row can wait for the holder.
    if (found && held().holding) {
        held().owed = true;
        return;
    }
    editOrInsertDates(found);
    Table& t = dates();
    setnormaliseddates(t);
    t.post();
}

void setnormaliseddates(Table& t)
{
    const Context& c = ctx();
    t.field("d3birth").setString(c.d3birth);
    t.field("d3age").setInteger(c.empage);
    t.field("d3start").setString(c.d3start);
    t.field("d3end").setString(c.d3end);
    t.field("d3worked").setInteger(c.empservice);
    t.field("d3startpension").setString(c.d3startpension);
    t.field("d3contract").setString(c.d3contract);
    t.field("d3servicedate").setString(c.d3servicedate);
    t.field("d3promdate").setString(c.d3promdate);
}

void d09readmeddates()
{
    Context& c = ctx();
    c.dateschanged = QStringLiteral("N");
    Table& t = dates().ensureOpen();
    if (!t.isEmpty()) {
        c.d3stopmed = t.field("d3stopmed").asString();
        c.d3joinmed = t.field("d3joinmed").asString();
        c.d3end = t.field("d3end").asString();
        c.d3start = t.field("d3start").asString();
        if (emptyDate(c.d3joinmed) && !emptyDate(c.d3start)) {
            c.d3joinmed = c.d3start;
            c.dateschanged = QStringLiteral("Y");
        }
        if (!emptyDate(c.d3end) && emptyDate(c.d3stopmed)) {
            c.d3stopmed = c.d3end;
            c.dateschanged = QStringLiteral("Y");
        }
        if (c.dateschanged == QLatin1String("Y")) {
            t.edit();
            t.field("d3joinmed").setString(c.d3joinmed);
            t.field("d3stopmed").setString(c.d3stopmed);
            t.post();
            t.close();
            t.open();
        }
    }
    e48justreadpm();
}

void d27checkenddate()
{
    Context& c = ctx();
    c.willprint = QStringLiteral("Y");
    d05readdates();
    if (emptyDate(c.d3end))
        return;
    const DateParts end = requireDate(c.d3end);
    const DateParts pay = requireDate(c.c2paydate);
    if (end.year < pay.year) {
        c.msgtext = QStringLiteral("Termination Date ") + c.d3end + QStringLiteral(" for Employee Number ") + c.m1number
                    + QStringLiteral(" is Invalid - Please Correct in Personal Details");
        c.willprint = QStringLiteral("X");
    }
}

void d88clothingnec()
{
    Context& c = ctx();
    if (c.servicetoyearend == QLatin1String("Y"))
        d25workedlastyear();
    else
        d07yrsworked();
    if (c.empservice >= 10)
        c.grademinrate = double((long double)c.grademinrate * 1.05L);
}

// ---- day numbers and the leaving state ----

void d90convertdate()
{
    Context& c = ctx();
    c.endyr = 0;
    c.enddm = 0;
    c.startyr = c.c2taxyear;
    c.startdm = 0;
    c.datereg = 1;
    if (!emptyDate(c.d3end)) {
        const DateParts d = requireDate(c.d3end);   // a month part above 12 is turned round
        splitIntoRegister(c.d3end, 1);
        c.endyr = d.year;
        c.d3end = dateText(d);
        c.enddm = dayOfYear(d);
    }
    if (!emptyDate(c.d3start)) {
        const DateParts d = requireDate(c.d3start);
        splitIntoRegister(c.d3start, 1);
        c.startyr = d.year;
        c.d3start = dateText(d);
        c.startdm = dayOfYear(d);
    }
}

void d86startend()
{
    Context& c = ctx();
    c.m1exemp = QStringLiteral("N");
    if (!emptyDate(c.d3end))
        z45checkexemp();
    c.m1current = (is(c.m1exemp, "N") && is(c.m1absent, "N")) ? QStringLiteral("Y") : QStringLiteral("N");
    d90convertdate();

    Table& m = dm().qvmastertbl;
    m.edit();
    const int oldMyr = m.field("m1endyr").asInteger();
    const int oldMdm = m.field("m1enddm").asInteger();
    m.field("m1endyr").setInteger(c.endyr);
    m.field("m1enddm").setInteger(c.enddm);
    m.field("m1startyr").setInteger(c.startyr);
    m.field("m1startdm").setInteger(c.startdm);
    m.field("m1exemp").setString(c.m1exemp);
    m.field("m1current").setString(c.m1current);
    m.post();

    e50locatepmaster();
    Table& p = dm().qvpmastertbl;
    p.edit();
    const int oldPyr = p.field("p5endyr").asInteger();
    const int oldPdm = p.field("p5enddm").asInteger();
    p.field("p5startyr").setInteger(c.startyr);
    p.field("p5startdm").setInteger(c.startdm);
    p.field("p5endyr").setInteger(c.endyr);
    p.field("p5enddm").setInteger(c.enddm);
    p.field("p5exemp").setString(c.m1exemp);
    p.field("p5absent").setString(c.m1absent);
    p.field("p5current").setString(c.m1current);
    p.post();

    if (oldMyr != c.endyr || oldMdm != c.enddm || oldPyr != c.endyr || oldPdm != c.enddm)
        ++c.enddatefixes;
}

void d87storedate()
{
    Context& c = ctx();
    d86startend();
    const bool found = locateDates();
    editOrInsertDates(found);
    Table& t = dates();
    t.field("d3end").setString(c.d3end);
    t.field("d3left").setString(c.m1exemp);
    t.post();
}

void d93chkenddate()
{
    Context& c = ctx();
    c.m1exemp = QStringLiteral("N");
    Table& t = dates().ensureOpen();
    c.d3end = t.isEmpty() ? QString() : t.field("d3end").asString();
    if (!emptyDate(c.d3end))
        z45checkexemp();
}

void d97movedates()
{
    Context& c = ctx();
    c.datereg = 1;
    c.endyr = 0;
    c.enddm = 0;
    c.willprint = QStringLiteral("Y");
    Table& t = dates().ensureOpen();
    c.d3end = t.isEmpty() ? QString() : t.field("d3end").asString();
    c.d3start = t.isEmpty() ? QString() : t.field("d3start").asString();
    d87storedate();
}

} // namespace qv
