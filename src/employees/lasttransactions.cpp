// Last transaction dates and end-date checks.
#include "employees/lasttransactions.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/employeedates.h"
#include "employees/employeehelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"

#include <QDate>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
// Marks a search that found no date: d307lasttrandate sets it before its walk. Readers of
// lasttrandate must test for it besides the empty text, as d299storelastpd does, or the word would
// be stored as a pay date.
const QString kNone = QStringLiteral("None");
// Line feed, carriage return, line feed, carriage return.
const QString kBreakPair = QStringLiteral("\n\r\n\r");
// The earliest tax year the period calendar holds.
constexpr int kCalendarFirstYear = 2000;

using employeehelpers::earlierDate;

// The transaction tables are details of the employee's QVMASTER row: stand on it.
void standOnEmployee()
{
    Context& c = ctx();
    dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
}

int yearOf(Table& t, const char* field) { return t.field(field).isNull() ? 0 : t.field(field).asInteger(); }

// Stands in for the previous period's end day when the period is the first of its year: 2015 gives
// 01/01/2015.
QString firstOfJanuary(int year) { return QStringLiteral("01/01/") + QString::number(year).rightJustified(4, QLatin1Char('0')); }

bool writeEndDate()
{
    Context& c = ctx();
    Table& t = dm().qvdatestbl.ensureOpen();
    if (!t.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number}))
        return true;
    try {
        t.edit();
        t.field("d3end").setString(c.d3end);
        t.post();
    } catch (const DbError& e) {
        // The error may come from edit() itself, before the table is in Edit state, so the state
        // is tested before cancelling.
        if (t.state() == TableState::Edit)
            t.cancel();
        dialogs().error(e.message());
        return false;
    }
    return true;
}

} // namespace

QString periodEndDay(int year, int period)
{
    const Context& c = ctx();
    const int row = year - kCalendarFirstYear;
    // Rows count from the first calendar year, so 2015 is row 15. The row is tested before
    // yearenddays[0] is read, so an empty calendar also ends in the empty text.
    if (row < 0 || size_t(row) >= c.yearenddays.size() || period < 0 || size_t(period) >= c.yearenddays[0].size())
        return {};
    return c.yearenddays[size_t(row)][size_t(period)];
}

// Compares the pay dates of the rows left by z30filtertran instead of relying on their order, and
// leaves the results in the context for d297cfenddate and d296chkenddate. It also resets changed,
// so a caller that wants changed "Y" must set it after this call.
void d294findlasttran()
{
    Context& c = ctx();
    c.maxyear = 0;
    c.changed = N;
    c.lasttrandate.clear();
    c.foundflag = N;
    c.lastyear = 0;
    c.lastperiod = 0;
    c.anytran = N;
    c.lastmonth = 0;
    standOnEmployee();
    z30filtertran();
    Table& t = dm().qvtrantbl.ensureOpen();
    t.first();
    if (!t.eof())
        c.anytran = Y;
    for (; !t.eof(); t.next()) {
        const int actyear = yearOf(t, "t1actyear");
        const int year = actyear > 0 ? actyear : t.field("t1year").asInteger();
        // viewperiod follows the walk and ends on the last row visited; lastperiod holds the
        // period that belongs to lasttrandate.
        c.viewperiod = t.field("t1period").asInteger();
        const QString paydate = t.field("t1paydate").asString();
        // An equal date also replaces the one held, so of two rows paid on 28/02/2015 the later in
        // table order gives lastyear and lastperiod.
        if (c.lasttrandate.isEmpty() || !earlierDate(paydate, c.lasttrandate)) {
            c.lasttrandate = paydate;
            c.lastyear = year;
            c.lastperiod = c.viewperiod;
        }
    }
    const DateParts d = splitIntoRegister(c.lasttrandate, 1);
    if (d.valid)
        c.lastmonth = d.month;
}

// Compares with the end day of the period before the last paid one, not with the last pay date. If
// period 3 of 2015 was paid last and period 2 ended on 28/02/2015, an end date of 28/02/2015
// stands, while 27/02/2015 is replaced by lasttrandate and sets changed.
void d297cfenddate()
{
    Context& c = ctx();
    c.endok = Y;
    d294findlasttran();
    // Without a transaction there is no paid period to hold the end date against.
    if (c.lastyear <= 2000 || c.anytran != Y || c.lasttrandate.trimmed().isEmpty())
        return;
    c.workyear = c.lastyear - 2000;
    c.viewperiod = c.lastperiod;
    c.periodstartday = c.lastperiod > 1 ? periodEndDay(c.lastyear, c.lastperiod - 1) : firstOfJanuary(c.lastyear);
    // Without a calendar entry there is nothing to compare with, and the end date stays as it is.
    if (c.periodstartday.isEmpty())
        return;
    if (earlierDate(c.d3end, c.periodstartday)) {
        c.d3end = c.lasttrandate;
        c.changed = Y;
        c.endok = N;
    }
}

// An employee without transactions still reaches d299storelastpd, which then writes the day
// numbers and keeps the stored pay date. A failed QVDATES write stops before the master rows are
// touched.
bool d292lastofalltran()
{
    Context& c = ctx();
    d297cfenddate();
    if (c.changed == Y && !writeEndDate())
        return false;
    return d299storelastpd();
}

bool d295validend(const QString& pickerDate, QString& currentText)
{
    Context& c = ctx();
    c.endok = Y;
    c.d3end = pickerDate;
    if (c.d3end == c.entrytext)
        return true;
    // d297cfenddate overwrites d3end when it refuses the date, so the user's choice is kept aside
    // for the message.
    c.enteredend = c.d3end;
    d297cfenddate();
    if (c.endok == N) {
        c.msgtext = c.enteredend + QStringLiteral(" is an Invalid Date.") + kBreakPair
                    + QStringLiteral("The Last Pay Date for this Employee was ") + c.lasttrandate + QStringLiteral(".")
                    + kBreakPair + QStringLiteral("Please Reenter this Termination Date");
        dialogs().message(c.msgtext);
        c.d3end = c.entrytext;
        return false;
    }
    // Set after the check, because d294findlasttran clears changed on the way.
    c.changed = Y;
    c.regenflag = Y;
    z45checkexemp();
    if (c.m1exemp == N || c.m1exemp == QLatin1String("E")) {
        currentText = QStringLiteral("Yes");
        c.m1current = Y;
    } else {
        currentText = QStringLiteral("No");
        c.m1current = N;
    }
    return true;
}

// Equal dates pass: with an end date of 31/03/2015, a last day worked of 31/03/2015 is accepted
// and 01/04/2015 refused. On refusal d3end keeps the new end date and d3lastworked goes back to
// entrytext.
bool d298cflastworking(const QString& endDate, const QString& lastWorked)
{
    Context& c = ctx();
    c.lastworkedok = Y;
    c.d3end = endDate;
    c.d3lastworked = lastWorked;
    if (earlierDate(c.d3end, c.d3lastworked)) {
        c.lastworkedok = N;
        dialogs().message(kLastWorkedLater + kBreakPair + QStringLiteral("Please correct it"));
        c.d3lastworked = c.entrytext;
        return false;
    }
    return true;
}

// With a last pay date of 31/03/2015 and a previous period ending on 28/02/2015, there are three
// results: 31/03/2015 or later stands, 15/03/2015 is kept but sets endok "N", and 28/02/2015 or
// earlier becomes 31/03/2015 with changed "Y" and endok still "Y".
void d296chkenddate()
{
    Context& c = ctx();
    c.endok = Y;
    d294findlasttran();
    if (c.lasttrandate.isEmpty())
        return;
    c.workyear = c.lastyear - 2000;
    c.c3endday = periodEndDay(c.lastyear, c.lastperiod);
    if (!earlierDate(c.d3end, c.lasttrandate))
        return;
    c.periodstartday = c.lastperiod > 1 ? periodEndDay(c.lastyear, c.lastperiod - 1) : firstOfJanuary(c.lastyear);
    // The arguments are the other way round from d297cfenddate, so a date equal to periodstartday
    // goes to the correction branch.
    if (earlierDate(c.periodstartday, c.d3end)) {
        c.endok = N;
    } else {
        c.d3end = c.lasttrandate;
        c.changed = Y;
    }
}

// Takes the last row in table order as the last payment, where d294findlasttran compares pay
// dates. A null year, or one not above 2000, gives true with neither the end date nor the master
// rows written.
bool d290boftran()
{
    Context& c = ctx();
    c.maxyear = 0;
    c.changed = N;
    c.lasttrandate.clear();
    c.foundflag = N;
    standOnEmployee();
    Table& t = dm().qvtrantbl;
    t.setFiltered(false);
    t.ensureOpen();
    t.last();
    if (t.isEmpty())
        return true;
    c.viewyear = yearOf(t, "t1actyear");
    c.viewperiod = t.field("t1period").asInteger();
    c.lasttrandate = t.field("t1paydate").asString();
    c.c3endday.clear();
    c.periodstartday.clear();
    if (c.viewyear > 2000) {
        c.maxyear = c.viewyear;
        c.workyear = c.viewyear - 2000;
        c.c3endday = periodEndDay(c.viewyear, c.viewperiod);
        c.periodstartday = c.viewperiod > 1 ? periodEndDay(c.viewyear, c.viewperiod - 1) : firstOfJanuary(c.viewyear);
        // With a pay date of 31/03/2015 and periodstartday 28/02/2015, an end date of 15/03/2015
        // is raised to 31/03/2015, and 27/02/2015 is left alone.
        if (earlierDate(c.d3end, c.lasttrandate) && !earlierDate(c.d3end, c.periodstartday)) {
            c.d3end = c.lasttrandate;
            c.changed = Y;
        }
        if (!d299storelastpd())
            return false;
    }
    if (c.changed == Y)
        return writeEndDate();
    return true;
}

// A missing row in either table is no failure, and the other table is still tried. False can come
// after QVMASTER has been posted, so the caller has to roll back to keep the two in step.
bool d299storelastpd()
{
    Context& c = ctx();
    d90convertdate();
    // Without a last pay date found the stored one is kept.
    const bool found = !c.lasttrandate.trimmed().isEmpty() && c.lasttrandate != kNone;
    // The stored year is that of the pay date itself, 31/03/2015 giving 2015, not lastyear from
    // the transaction row; a text that does not split into a date gives 0.
    const DateParts pay = splitDateParts(c.lasttrandate);
    const int lastyr = pay.valid ? pay.year : 0;
    Table& m = dm().qvmastertbl.ensureOpen();
    if (m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        try {
            m.edit();
            if (found) {
                m.field("m1lastpd").setString(c.lasttrandate);
                m.field("m1lastyr").setInteger(lastyr);
            }
            m.field("m1endyr").setInteger(c.endyr);
            m.field("m1enddm").setInteger(c.enddm);
            m.field("m1startyr").setInteger(c.startyr);
            m.field("m1startdm").setInteger(c.startdm);
            m.post();
        } catch (const DbError& e) {
            if (m.state() == TableState::Edit)
                m.cancel();
            dialogs().error(e.message());
            return false;
        }
    }
    Table& p = dm().qvpmastertbl.ensureOpen();
    if (p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive)) {
        try {
            p.edit();
            if (found) {
                p.field("p5lastpd").setString(c.lasttrandate);
                p.field("p5lastyr").setInteger(lastyr);
            }
            p.field("p5startyr").setInteger(c.startyr);
            p.field("p5startdm").setInteger(c.startdm);
            p.field("p5endyr").setInteger(c.endyr);
            p.field("p5enddm").setInteger(c.enddm);
            p.post();
        } catch (const DbError& e) {
            if (p.state() == TableState::Edit)
                p.cancel();
            dialogs().error(e.message());
            return false;
        }
    }
    return true;
}

namespace {
// One walk of d300lasttran / d301lastxtran over the employee's rows.
void latestEndDay(Table& t, const char* yearField, const char* periodField, int firstYear)
{
    Context& c = ctx();
    for (t.first(); !t.eof(); t.next()) {
        const int year = yearOf(t, yearField);
        c.viewyear = year;
        c.viewperiod = t.field(periodField).asInteger();
        c.workyear = year - 2000;
        // Rows of an older year than the highest seen are passed over. After 2015 period 1, a row
        // of 2014 period 12 no longer counts, whatever the row order.
        if (year >= c.maxyear && year > 0) {
            c.maxyear = year;
            // Cleared first, so that a row without a calendar entry does not offer the end day of
            // the row before.
            c.c3endday.clear();
            if (year > 1999 && year >= firstYear)
                c.c3endday = periodEndDay(year, c.viewperiod);
            if (!c.c3endday.isEmpty() && (c.lasttrandate.isEmpty() || !earlierDate(c.c3endday, c.lasttrandate)))
                c.lasttrandate = c.c3endday;
        }
    }
}
} // namespace

// lasttrandate becomes a period end day here, not a pay date as in d294findlasttran and
// d307lasttrandate.
void d300lasttran()
{
    Context& c = ctx();
    c.maxyear = 0;
    c.lasttrandate.clear();
    c.firsttrandate.clear();
    c.foundflag = N;
    standOnEmployee();
    Table& t = dm().qvtrantbl.ensureOpen();
    t.setFiltered(false);
    latestEndDay(t, "t1actyear", "t1period", 0);
    if (c.lasttrandate.isEmpty())
        d301lastxtran();
}

// Resets neither lasttrandate nor maxyear; the caller must have set both. If the QVTRAN walk saw
// 2015 but found no end day, archive rows before 2015 are passed over.
void d301lastxtran()
{
    standOnEmployee();
    Table& t = dm().qvxtrantbl.ensureOpen();
    t.setFiltered(false);
    latestEndDay(t, "x4actyear", "x4period", kCalendarFirstYear);
}

// Works on the trandate and c3endday that d304startperiod leaves. That routine empties both for a
// period missing from QVCODATES, and an empty value moves neither limit.
void d303trandates()
{
    Context& c = ctx();
    if (!c.trandate.isEmpty() && (c.firsttrandate.isEmpty() || earlierDate(c.trandate, c.firsttrandate)))
        c.firsttrandate = c.trandate;
    if (!c.c3endday.isEmpty() && !earlierDate(c.c3endday, c.lasttrandate))
        c.lasttrandate = c.c3endday;
}

// For a period ending on 28/02/2015 after one that ended on 31/01/2015, trandate becomes "1/2/15"
// and the caption "Paid From 1/2/15-28/2 /15". If the period is not found, the caption keeps its
// earlier text.
void d304startperiod()
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.trandate.clear();
    c.c3endday.clear();
    c.foundflag = N;
    Table& t = dm().qvcodatestbl.ensureOpen();
    if (!t.locate(QStringLiteral("c3comp;c3year;c3period"), {c.c2comp, c.viewyear, c.viewperiod}))
        return;
    c.foundflag = Y;
    c.c3endday = t.field("c3endday").asString();
    c.c2paydate = t.field("c3payday").asString();
    const DateParts end = splitIntoRegister(c.c3endday, 1);
    const QString yy = QString::number(end.year).rightJustified(4, QLatin1Char('0')).mid(2, 2);
    v.paidfromcaption = QStringLiteral("-") + QString::number(end.day) + QLatin1Char('/') + QString::number(end.month)
                        + QStringLiteral(" /") + yy;
    // Kept when no earlier row of the company gives an end day: the first of the month in which
    // the period ends.
    QString start = QStringLiteral("1/") + QString::number(end.month) + QStringLiteral(" /") + yy;
    t.prior();
    // The previous period of the same company (the table may hold other companies' rows).
    if (!t.bof() && t.field("c3comp").asString() == c.c2comp) {
        const QString prevEnd = t.field("c3endday").asString();
        const DateParts p = splitDateParts(prevEnd);
        if (!prevEnd.isEmpty() && p.valid) {
            const QDate next = QDate(p.year, p.month, p.day).addDays(1);
            start = QString::number(next.day()) + QLatin1Char('/') + QString::number(next.month()) + QLatin1Char('/') + yy;
        }
    }
    v.paidfromcaption = QStringLiteral("Paid From ") + start + v.paidfromcaption;
    c.trandate = start;
}

// Tests characters, not the date, so 99/99/9999 passes. The slash comes directly before the digit
// 0 in character order, so one range covers it and the ten digits.
void d309checkvaliddate(const QString& paydate)
{
    Context& c = ctx();
    c.foundflag = paydate.isEmpty() ? N : Y;
    for (QChar ch : paydate)
        if (ch < QLatin1Char('/') || ch > QLatin1Char('9'))
            c.foundflag = N;
}

namespace {
// A paid row: a valid pay date, some gross, net or PAYE, and the NSSA contribution when asked for.
bool countsAsPaid(int year, const QString& paydate, double gross, double net, double paye, double nssae)
{
    Context& c = ctx();
    if (year < c.maxyear || year <= 0)
        return false;
    // Overwrites foundflag for this row, which is why d307lasttrandate sets it again after its
    // walk.
    d309checkvaliddate(paydate);
    if (c.foundflag != Y)
        return false;
    if (gross == 0 && net == 0 && paye == 0)
        return false;
    return c.needsnssa == N || nssae > 0;
}
// In a walk from the end the first accepted row of a year stays: of 2014/12, 2015/1 and 2015/2,
// the date of 2015/2 is taken, 2015/1 does not replace it, and countsAsPaid refuses 2014/12.
void takeRow(int year, const QString& paydate)
{
    Context& c = ctx();
    if (c.lasttrandate == kNone || year > c.maxyear) {
        c.lasttrandate = paydate;
        c.maxyear = year;
    }
}
} // namespace

void d307lasttrandate()
{
    Context& c = ctx();
    c.lasttrandate = kNone;
    c.foundflag = N;
    c.maxyear = 0;
    c.workyear = 0;
    standOnEmployee();
    Table& t = dm().qvtrantbl;
    t.setFiltered(false);
    t.setFilter(QStringLiteral("t1actyear > 2009"));
    t.setFiltered(true);
    t.ensureOpen();
    for (t.last(); !t.bof() && !t.isEmpty(); t.prior()) {
        c.workyear = yearOf(t, "t1actyear");
        const QString paydate = t.field("t1paydate").asString();
        // A period paid in both currencies keeps the US$ side apart: an employee paid there only
        // in US$ has his pay in the US$ columns.
        const double gross = t.field("t1gross").asFloat() != 0 ? t.field("t1gross").asFloat() : t.field("t1nstgross").asFloat();
        const double net = t.field("t1net").asFloat() != 0 ? t.field("t1net").asFloat() : t.field("t1nstnet").asFloat();
        const double paye = t.field("t1paye").asFloat() != 0 ? t.field("t1paye").asFloat() : t.field("t1nstpaye").asFloat();
        if (countsAsPaid(c.workyear, paydate, gross, net, paye, t.field("t1nssae").asFloat()))
            takeRow(c.workyear, paydate);
    }
    t.setFiltered(false);
    if (c.lasttrandate == kNone)
        d308lastxtran();
    c.foundflag = c.lasttrandate == kNone ? N : Y;
}

// Relies on the caller for lasttrandate and maxyear. d307lasttrandate hands them over as "None"
// and 0, so the first row that counts is taken; with another text in lasttrandate, takeRow would
// need a year above maxyear.
void d308lastxtran()
{
    standOnEmployee();
    Table& t = dm().qvxtrantbl;
    t.setFiltered(false);
    t.setFilter(QStringLiteral("x4taxyear > 2009"));
    t.setFiltered(true);
    t.ensureOpen();
    // Rows that do not count (a period below the tax threshold with no PAYE, no NSSA when it is
    // asked for) are passed over; the walk ends at the latest row that counts.
    for (t.last(); !t.bof() && !t.isEmpty(); t.prior()) {
        const int year = yearOf(t, "x4taxyear");
        const QString paydate = t.field("x4paydate").asString();
        if (countsAsPaid(year, paydate, t.field("x4gross").asFloat(), t.field("x4net").asFloat(),
                         t.field("x4paye").asFloat(), t.field("x4nssae").asFloat())) {
            takeRow(year, paydate);
            break;
        }
    }
    t.setFiltered(false);
}

} // namespace qv
