// The period calendar of the viewed tax year, built from QVCODATES into the context.
#include "common/calendar.h"

#include "common/context.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/runkind.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

#include <QStringList>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// `last` is the highest index allowed, which differs between the tables: 200 or 100. The lower
// test matters as well, because a negative period cast to size_t would become a huge index.
bool inTable(int p, int last) { return p >= 0 && p <= last; }

// One table object with one filter and one position, shared by the functions below: a filter or
// locate in one of them changes what the next one reads.
Table& codates() { return dm().qvcodatestbl; }

// The pay day as the date normaliser gives it ("dd/mm/yyyy", day and month put right); empty when
// the stored text is not a date.
QString normalisedPayDay(const QString& stored)
{
    const DateParts d = splitDateParts(stored);
    return d.valid ? dateText(d) : QString();
}

// A stored date text with its separators adapted to the program's ("/").
QString adaptedSeparators(const QString& stored)
{
    // Only trims and swaps separators, so "5-3-2024" becomes "5/3/2024"; unlike normalisedPayDay
    // it checks nothing and keeps a text that is no date.
    QString s = stored.trimmed();
    s.replace(QLatin1Char('-'), QLatin1Char('/'));
    return s;
}

// Gives each period a neutral value, a rate of 1.0 for instance, so that a period without a
// calendar row does not keep the figures of the year viewed before.
void resetPeriodTables(Context& c)
{
    c.periodpayday.fill(QString());
    c.periodpaytext.fill(QString());
    c.periodpayshort.fill(QString());
    c.periodendday.fill(QString());
    c.periodsemester.fill(1);
    c.periodmonth.fill(0);
    c.monthperiod.fill(0);
    c.periodmonthno.fill(1);
    c.periodcalmonth.fill(20);
    c.periodrate.fill(1.0);
    c.periodconvrate.fill(1.0);
}

void fillPeriodCombo()
{
    Context& c = ctx();
    // Needs both the flag in the context and a control that has registered itself. With 3 updates
    // the list is 0, 1, 2, 3 and 3 is preselected.
    if (c.fillperiods != Y || !yearControls().fillPeriods)
        return;
    QStringList items;
    for (int p = 0; p <= c.yearupdates; ++p)
        items << QString::number(p);
    yearControls().fillPeriods(items, QString::number(c.yearupdates));
}

void showViewYear()
{
    if (yearControls().showYear)
        yearControls().showYear(QString::number(ctx().viewyear));
}

void showSemesterText(const QString& text)
{
    if (yearControls().setSemesterText)
        yearControls().setSemesterText(text);
}

} // namespace

// z13separatedate takes no arguments, so text and register pass through the context and stay
// overwritten afterwards. A text it cannot convert gives default parts instead of an exception;
// otherwise the parts are read from the context's text, not from the argument.
DateParts splitIntoRegister(const QString& text, int reg)
{
    Context& c = ctx();
    c.datetext = text;
    c.datereg = reg;
    try {
        z13separatedate();
    } catch (const ConversionError&) {
        return {};
    }
    return splitDateParts(c.datetext);
}

YearControls& yearControls() { return currentSession().yearControls(); }

void e70filtercodates()
{
    codates().applyFilter(withCompany(QStringLiteral("c3year = ") + QString::number(ctx().viewyear), QStringLiteral("c3")));
}

void a132filtercodates()
{
    // There is no lower bound, so a row for period 0 stays visible.
    codates().applyFilter(withCompany(QStringLiteral("c3year = ") + QString::number(ctx().viewyear) + QStringLiteral(" and c3period <= ")
                                          + QString::number(ctx().yearupdates),
                                      QStringLiteral("c3")));
}

void a139checkdate()
{
    // The filter must come first, because a143storedates walks whatever rows the table currently
    // shows.
    e70filtercodates();
    a143storedates();
}

void a153janday1()
{
    Context& c = ctx();
    c.yearstart = yearStartText(c.viewyear);
    c.yearstartdate = yearStartDateText(c.viewyear);
}

void e165whichyear()
{
    Context& c = ctx();
    const YearClass y = yearClassOf(c.viewyear);
    c.yr2020on = y.yr2020on;
    c.yr2020to2023 = y.yr2020to2023;
    c.yr2022to2023 = y.yr2022to2023;
    c.yr2022to2024 = y.yr2022to2024;
    c.yr2024 = y.yr2024;
    c.yr2019to2022 = y.yr2019to2022;
}

// `rate` goes in as the stored rate and is changed only when the result is true. The period's pay
// day must already be in periodpaytext, which is why a143storedates fills that before calling.
bool a146correctrates(int period, double& rate)
{
    Context& c = ctx();
    const DateParts pay = splitDateParts(inTable(period, 200) ? c.periodpaytext[size_t(period)] : QString());
    // Period 0 has no predecessor and counts as following a rate of 1.0; the same holds when the
    // period before lies outside the table.
    const double previous = inTable(period - 1, 100) ? c.periodrate[size_t(period - 1)] : 1.0;
    const std::optional<double> set = default2024Rate(period, rate, pay.month, pay.day, previous);
    if (!set)
        return false;
    rate = *set;
    return true;
}

// Rebuilds the period tables in one walk over the filtered rows, then chooses the period range
// from what the walk gathered. It can also write to QVCODATES: a month or a 2024 rate found wrong
// is stored when mayCorrectStoredRows allows it.
void a143storedates()
{
    Context& c = ctx();
    Table& t = codates();
    t.ensureOpen();

    // preparation
    c.earliestyear = 2100;
    SemesterRanges r;
    int lastStored = 0;
    // Without two semesters, or with the choice switched off, the range starts out reaching to the
    // last updated period.
    if (!c.twosem || c.semesterchoice == N)
        r.semto = c.yearupdates;
    for (int row = 1; row <= 20; ++row)
        for (int col = 1; col <= 100; ++col)
            c.yearenddays[size_t(row)][size_t(col)].clear();
    c.periodcount = 0;
    c.viewperiod = 0;
    c.fromperiod = 0;
    c.toperiod = 1;
    resetPeriodTables(c);
    c.ratecount = 0;
    c.anycurrencyflag = N;
    c.nofinalperiod = 0;
    // Has to precede the next line, which takes period 0's pay day from yearstart.
    a153janday1();
    c.periodpayday[0] = normalisedPayDay(c.yearstart);
    c.periodmonth[0] = 1;
    a236updatesscryear();
    {
        const DateParts pay = splitDateParts(c.c2paydate);
        // c3finalfds and c3sem are the context's values from before the walk; the row values read
        // below go into locals and do not alter them.
        c.semester = currentSemesterOf(c.viewyear, c.twosem, c.c3finalfds, c.c3sem.toInt(), pay.month, pay.day,
                                       c.yr2022to2023, c.semesterchoice);
    }

    // the rows of the year, in period order
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field(QStringLiteral("c3period")).asInteger();
        c.workyear = t.field(QStringLiteral("c3year")).asInteger();
        QString endday = t.field(QStringLiteral("c3endday")).asString();
        c.checkdate = endday;
        const QString sem = t.field(QStringLiteral("c3sem")).asString();
        const QString finalfds = t.field(QStringLiteral("c3finalfds")).asString();
        QString payday = t.field(QStringLiteral("c3payday")).asString();
        // Overwritten at each such row, so the last one walked remains.
        if (finalfds == N)
            c.nofinalperiod = p;
        // A period 0 row without a pay day stands for the start of the year; the end day is
        // replaced with it.
        if (payday.isEmpty() && p == 0) {
            payday = c.yearstart;
            endday = c.yearstart;
        }

        // Must run before a147startend, which reads the semester stored here for the period.
        a145whichsem(p, payday, finalfds, sem.toInt());

        // Period 0 and periods beyond the last update do not widen a semester's range.
        if (p >= 1 && p <= c.yearupdates && c.twosem)
            a147startend(p, splitDateParts(endday), r);

        if (inTable(p, 200)) {
            // Day and month only: "25/01/2024" gives "25/01".
            c.periodpayshort[size_t(p)] = payday.left(5);
            // Read again from the row, because `endday` may have been replaced by the start of the
            // year.
            c.periodendday[size_t(p)] = t.field(QStringLiteral("c3endday")).asString();
        }

        // month number in line with the end day
        int month = t.field(QStringLiteral("c3month")).asInteger();
        const QString storedMonth = t.field(QStringLiteral("c3month")).asString();
        const DateParts end = splitDateParts(endday);
        // The text test finds months that differ as written, the number test below decides about
        // storing. A month that differs only in form, 1 against 01, leads to no write.
        if (end.valid && storedMonth != monthPartAsWritten(endday)) {
            if (end.month != month && mayCorrectStoredRows(c.workyear)) {
                t.edit();
                t.field(QStringLiteral("c3month")).set(end.month);
                t.post();
            }
            // Outside the inner test, so the tables get the corrected month even when the row may
            // not be changed.
            month = end.month;
        }
        if (inTable(p, 100)) {
            c.periodmonthno[size_t(p)] = month;
            c.periodcalmonth[size_t(p)] = month;
        }

        // The count stays 0 through a period 0 row, so the next row overwrites these two. With
        // rows 0, 1, 2 firstperiod ends as 1; it stays 0 only when there is no later period.
        if (c.periodcount == 0) {
            c.firstperiod = p;
            c.firstpaydate = payday;
        }
        if (p >= 1)
            ++c.periodcount;

        const QString normal = normalisedPayDay(payday);
        // Set at each row, so after the walk it holds the pay day of the last one.
        c.startpaydate = normal;
        if (inTable(p, 200)) {
            c.periodpaytext[size_t(p)] = normal;
            // Entry 0 keeps the start of the year set before the walk.
            if (p >= 1)
                c.periodpayday[size_t(p)] = normal;
        }

        // end day by the year of its calendar row
        const QString yearEnd = (endday.isEmpty() || p == 0)
                                    ? QStringLiteral("31/12/") + QString::number(c.workyear)
                                    : endday;
        if (c.workyear > 2000) {
            // The 2100 from the preparation is only a ceiling: a first row of 2023 brings it down
            // to 2023.
            c.earliestyear = std::min(c.earliestyear, c.workyear);
            c.enddayrow = c.workyear - 2000;
            storeYearEndDay(c.yearenddays, lastStored, c.workyear, p, yearEnd);
        }

        // currency and rate
        const QString currency = t.field(QStringLiteral("c3currency")).asString();
        if (!currency.isEmpty() && currency != Y)
            c.anycurrencyflag = Y;
        double rate = t.field(QStringLiteral("c3crossrate")).asFloat();
        // The order of the tests matters: a146correctrates has already changed `rate` when the
        // permission to store is asked, so the corrected rate is used below even if the row stays
        // as it is.
        if (c.workyear == 2024 && a146correctrates(p, rate) && mayCorrectStoredRows(c.workyear)) {
            t.edit();
            t.field(QStringLiteral("c3crossrate")).set(rate);
            t.post();
        }
        if (inTable(p, 100)) {
            // A stored rate of 1.0 or less counts as none and periodcrossrate takes its place: 0
            // falls back to it, 25 is kept.
            c.periodrate[size_t(p)] = rate > 1.0 ? rate : c.periodcrossrate;
            c.periodconvrate[size_t(p)] = c.periodrate[size_t(p)];
        }
        ++c.ratecount;
    }

    // completion
    if (inTable(c.yearupdates, 100))
        c.periodconvrate[0] = c.periodconvrate[size_t(c.yearupdates)];
    // Comes after the walk, when the ranges are complete, and before the dates below, which are
    // looked up by the fromperiod and toperiod it sets.
    a144semrange(r);
    if (c.periodcount > 0 && c.yearupdates >= 1) {
        c.fromdatetext = inTable(c.fromperiod, 200) ? c.periodpayday[size_t(c.fromperiod)] : QString();
        c.todatetext = inTable(c.toperiod, 200) ? c.periodpayday[size_t(c.toperiod)] : QString();
    } else {
        // Nothing to look up, so the range begins at the company's pay date in its own tax year,
        // else at the start of the viewed year.
        c.fromdatetext = c.viewyear == c.c2taxyear ? c.c2paydate : c.yearstart;
        c.todatetext = c.c2paydate;
    }
    // 'Y' when no period is updated yet or the updates end before the chosen range begins: 5
    // updates with semfrom 7 give 'Y'.
    c.p7flag6 = (c.yearupdates == 0 || c.yearupdates < c.semfrom) ? Y : N;
    if (c.p7flag6 != c.storedp7flag6)
        c.answerflag = N;
}

void a145whichsem(int period, const QString& payday, const QString& finalfds, int storedSem)
{
    Context& c = ctx();
    const DateParts pay = splitDateParts(payday);
    if (inTable(period, 200)) {
        c.periodmonth[size_t(period)] = pay.month;
        // Judged by workyear, so the caller has to set that for the row first, as the walk in
        // a143storedates does.
        c.periodsemester[size_t(period)] = periodSemesterOf(c.workyear, pay.month, pay.day, finalfds, storedSem);
    }
    // When several pay days fall in one month, the period handled last stays. A month outside 1 to
    // 12 is left out, which protects the index.
    if (pay.month >= 1 && pay.month <= 12)
        c.monthperiod[size_t(pay.month)] = period;
}

void a144semrange(const SemesterRanges& r)
{
    Context& c = ctx();
    // Range and semester may both come back changed and replace the context's values; the bounds
    // of the two semesters are copied over as they were gathered.
    const RangeChoice range = chooseSemesterRange(r, c.fromperiod, c.toperiod, c.semester, c.viewyear, c.yearupdates,
                                                  c.c2period, c.bysemester, c.semesterchoice);
    c.semfrom = range.semfrom;
    c.semto = range.semto;
    c.fromperiod = range.fromperiod;
    c.toperiod = range.toperiod;
    c.semester = range.semester;
    c.sem1from = r.sem1from;
    c.sem1to = r.sem1to;
    c.sem2from = r.sem2from;
    c.sem2to = r.sem2to;
}

void a147startend(int period, const DateParts& endDay, SemesterRanges& ranges)
{
    Context& c = ctx();
    // A period outside the table counts as semester 1, the same value the table is reset to.
    const int sem = inTable(period, 200) ? c.periodsemester[size_t(period)] : 1;
    extendSemesterRanges(ranges, period, sem, endDay, c.semester, c.viewyear, c.yearupdates, c.bysemester);
}

void a136perioddates()
{
    Context& c = ctx();
    c.periodpayday.fill(QString());
    c.periodendday.fill(QString());
    // Only a default: if the year has a row for period 0, the walk below overwrites it.
    c.periodpayday[0] = QStringLiteral("01/01/") + QString::number(c.viewyear);
    e70filtercodates();
    Table& t = codates();
    // 199 marks that no row has been seen. The first row's period replaces it, and a year without
    // rows ends on 0.
    c.fromperiod = 199;
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field(QStringLiteral("c3period")).asInteger();
        if (inTable(p, 200)) {
            c.periodpayday[size_t(p)] = adaptedSeparators(t.field(QStringLiteral("c3payday")).asString());
            c.periodendday[size_t(p)] = t.field(QStringLiteral("c3endday")).asString();
        }
        if (c.fromperiod == 199)
            c.fromperiod = p;
    }
    if (c.fromperiod == 199)
        c.fromperiod = 0;
}

void a130readcodates()
{
    Context& c = ctx();
    Table& t = codates();
    // Reads the row the table stands on, so the caller must have positioned it; nothing is located
    // or checked here.
    c.viewperiod = t.field(QStringLiteral("c3period")).asInteger();
    c.fromdatetext = adaptedSeparators(t.field(QStringLiteral("c3payday")).asString());
}

void j69locatecodates()
{
    Context& c = ctx();
    Table& t = codates();
    t.ensureOpen();
    const bool found = t.locate(QStringLiteral("c3comp;c3year;c3period"), {c.c2comp, c.viewyear, c.viewperiod});
    c.foundflag = found ? Y : N;
}

void j70readcodates()
{
    Context& c = ctx();
    // The values that hold when the period has no row. c3zfinalfds, c3sem, backperiod and
    // codatepayday get no default, so they then keep what an earlier read left.
    c.c3finalfds = N;
    c.c3lastpayrun = N;
    c.c3currency = Y;
    c.c3crossrate = 1;
    j69locatecodates();
    if (c.foundflag == Y) {
        Table& t = codates();
        c.c3finalfds = t.field(QStringLiteral("c3finalfds")).asString();
        c.c3zfinalfds = t.field(QStringLiteral("c3zfinalfds")).asString();
        const QString lastpayrun = t.field(QStringLiteral("c3lastpayrun")).asString();
        c.c3currency = t.field(QStringLiteral("c3currency")).asString();
        c.c3crossrate = t.field(QStringLiteral("c3crossrate")).asFloat();
        c.backperiod = t.field(QStringLiteral("c3backperiod")).asInteger();
        c.c3sem = t.field(QStringLiteral("c3sem")).asString();
        c.codatepayday = t.field(QStringLiteral("c3payday")).asString();
        // A stored 'Y' counts only in an ordinary run; otherwise the context gets 'N' whether or
        // not the row may be changed.
        if (lastpayrun == Y && isOrdinaryRun(c.c2f6)) {
            c.c3lastpayrun = Y;
        } else {
            c.c3lastpayrun = N;
            // The stored mark is cleared only by a run on its own period, never by a report.
            if (lastpayrun != N && mayCorrectStoredRows(c.viewyear)) {
                t.edit();
                t.field(QStringLiteral("c3lastpayrun")).set(N);
                t.post();
            }
        }
    }
    // 'Y' and 'N' in c3currency are marks, not a currency, so a rate of 25 beside 'Y' still gives
    // 1.0. A rate of zero or below gives 1.0 as well.
    c.convrate = (c.c3currency != N && c.c3currency != Y && c.c3crossrate > 0) ? c.c3crossrate : 1.0;
    // An empty stored mark is turned into 'N', so tests against 'N' also hold for rows never
    // filled in.
    if (c.c3finalfds.isEmpty())
        c.c3finalfds = N;
}

void j71codatepaydate()
{
    Context& c = ctx();
    Table& t = codates();
    t.ensureOpen();
    // Looks under workyear, not viewyear as j69locatecodates does. When there is no such row
    // c2paydate keeps its value, so the caller has to look at foundflag.
    if (t.locate(QStringLiteral("c3comp;c3year;c3period"), {c.c2comp, c.workyear, c.viewperiod})) {
        c.c2paydate = t.field(QStringLiteral("c3payday")).asString();
        c.foundflag = Y;
    } else {
        c.foundflag = N;
    }
}

void a134checkyear()
{
    Context& c = ctx();
    a236updatesscryear();
    // With nothing updated in the current tax year the view moves back one year, 2024 to 2023. If
    // that year has no updates either, the view returns to the current one.
    if (c.yearupdates == 0 && c.viewyear == c.c2taxyear) {
        c.viewyear = c.c2taxyear - 1;
        a236updatesscryear();
        if (c.yearupdates == 0) {
            c.viewyear = c.c2taxyear;
            c.actyear = c.c2taxyear;
        }
    }
    // The year shown and the calendar wait until viewyear is settled; the period list comes last.
    showViewYear();
    a139checkdate();
    fillPeriodCombo();
}

void a137thisyrlastyr()
{
    Context& c = ctx();
    // Put aside before the year is tried, and put back into c2paydate when the view moves to last
    // year.
    c.lastlogpaydate = c.c2paydate;
    a236updatesscryear();
    // Stricter than a134checkyear: lastyearok must be 'Y' as well, and either p7flag87 is 'N' or
    // the call mode is "P".
    if (c.yearupdates == 0 && c.viewyear == c.c2taxyear && c.lastyearok == Y
        && (c.p7flag87 == N || c.callmode == QLatin1String("P"))) {
        c.viewyear = c.c2taxyear - 1;
        a236updatesscryear();
        if (c.yearupdates > 0) {
            c.prevyearupdates = c.yearupdates;
            c.c2paydate = c.lastlogpaydate;
        } else {
            c.viewyear = c.c2taxyear;
        }
    }
    c.actyear = c.viewyear;
    // The year flags must be set before a139checkdate, because the calendar walk passes
    // yr2022to2023 on when it works out the current semester.
    e165whichyear();
    c.taxsemester = 1;
    a139checkdate();
    if (c.viewyear != c.c2taxyear)
        a312storenstusage();
    showViewYear();

    // semester controls
    YearControls& controls = yearControls();
    if (c.bysemester == Y && c.yr2022to2024) {
        if (controls.showSemester)
            controls.showSemester(true);
        // Any one of three cases shows "All": the choice is off, the period is final with "U" in
        // c3zfinalfds, or periodmode is on and the period is not final.
        if (c.semesterchoice == N || (c.c3finalfds == Y && c.c3zfinalfds == QLatin1String("U"))
            || (c.periodmode != N && c.c3finalfds == N)) {
            showSemesterText(QStringLiteral("All"));
        } else if (c.c3finalfds == Y) {
            const int sem = c.c3sem.toInt();
            // A text that is no number converts to 0, which is taken as semester 1.
            c.semester = sem == 0 ? 1 : sem;
            showSemesterText(QString::number(c.semester));
        } else {
            showSemesterText(QString::number(c.semester));
        }
    } else if (c.semesterchoice == Y) {
        showSemesterText(QStringLiteral("All"));
        // Outside 2022 to 2024, or without bysemester, a choice left from another year is switched
        // off so that it does not carry over.
        c.semesterchoice = N;
    }
    fillPeriodCombo();
}

void b12doubleyear()
{
    Context& c = ctx();
    // The new text goes back into the context before it is converted, so yeartext and viewyear
    // agree when a231updatestaxyr runs.
    c.yeartext = yearTextBack(c.yeartext);
    c.viewyear = c.yeartext.toInt();
    a231updatestaxyr();
}

void b14chgyear()
{
    Context& c = ctx();
    // Checked before the conversion, since toInt turns a text that is no number into year 0.
    c.yeartext = yearTextChecked(c.yeartext);
    c.viewyear = c.yeartext.toInt();
    a231updatestaxyr();
}

void a220semtoactyear() { ctx().actyear = ctx().viewyear; }

} // namespace qv
