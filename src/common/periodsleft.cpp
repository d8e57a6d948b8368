// Pay periods in the year and pay periods left, on the company context.
#include "common/periodsleft.h"

#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/settings.h"

namespace qv {

namespace {

// Splits a date text into date register 1 with the shared date splitter.
DateParts splitIntoRegister1(const QString& text) { return splitIntoRegister(text, 1); }

// An invalid split gives a null date, for which isoWeekOf and dayOfYearOf return 0.
QDate dateOf(const DateParts& d) { return d.valid ? QDate(d.year, d.month, d.day) : QDate(); }

} // namespace

namespace {

// Matches without regard to case or surrounding spaces; a blank company code matches nothing. Each
// list part is split at commas again because a quoted setting arrives as one string, so both "A,B"
// and A,B give two codes.
bool readFortnightlyRule(const QString& comp)
{
    // Codes separated by commas: the settings reader gives a list when they are not quoted.
    QStringList codes;
    for (const QString& part : setting(QStringLiteral("Clients/FortnightlyPeriodsLeft")).toStringList())
        codes += part.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& code : codes)
        if (!comp.trimmed().isEmpty() && code.trimmed().compare(comp.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The answer held by the live FortnightlyRuleHeld scopes, for the company it was read for.
struct FortnightlyRuleAnswer {
    int scopes = 0;
    bool held = false;
    QString comp;
    bool answer = false;
};
// The answer is kept with the current session, so scopes in one session do not affect the answers
// held in another.
FortnightlyRuleAnswer& fortnightlyRuleAnswer() { return currentSession().kept<FortnightlyRuleAnswer>(); }

} // namespace

// Outside any FortnightlyRuleHeld scope this reads the setting on every call and holds nothing. A
// held answer is reused only for exactly the same company text.
bool isFortnightlyRuleCompany(const QString& comp)
{
    FortnightlyRuleAnswer& h = fortnightlyRuleAnswer();
    if (h.scopes > 0 && h.held && h.comp == comp)
        return h.answer;
    const bool answer = readFortnightlyRule(comp);
    if (h.scopes > 0) {
        h.held = true;
        h.comp = comp;
        h.answer = answer;
    }
    return answer;
}

FortnightlyRuleHeld::FortnightlyRuleHeld() { ++fortnightlyRuleAnswer().scopes; }

FortnightlyRuleHeld::~FortnightlyRuleHeld()
{
    FortnightlyRuleAnswer& h = fortnightlyRuleAnswer();
    if (--h.scopes == 0)
        h = FortnightlyRuleAnswer{};
}

// Builds the input for standardPeriodsLeft from the company pay date. The year flags are copied
// from the context only after e165whichyear has run. An invalid pay date goes in as week 0.
int a58stdpdaysleft()
{
    Context& c = ctx();
    e165whichyear();
    const DateParts pay = splitIntoRegister1(c.companypaydate);
    c.pdmonth = pay.month;
    StdPeriodsLeftInput in;
    in.taxpaid = c.taxpaid;
    in.month = pay.month;
    in.week = isoWeekOf(dateOf(pay));
    in.cumulative = c.cumulativetax != QLatin1String("N");
    in.yr2024 = c.yr2024[1];
    in.yr2022to2023 = c.yr2022to2023;
    in.taxcurrency = c.taxcurrency;
    in.p7flag122 = c.p7flag122;
    return standardPeriodsLeft(in);
}

// Sets c2pdaysleft by collecting the figures that decidePeriodsLeft chooses from. taxpaid is read
// only after e183whenpaid, so keep that call ahead of the input.
void a60pdaysleft()
{
    Context& c = ctx();
    const DateParts pay = splitIntoRegister1(c.companypaydate);
    c.pdmonth = pay.month;
    e183whenpaid();

    PeriodsLeftInput in;
    in.c3finalfds = c.c3finalfds;
    in.c3lastpayrun = c.c3lastpayrun;
    in.cumulativetax = c.cumulativetax;
    in.taxpaid = c.taxpaid;
    in.q1flag80 = c.q1flag80;
    in.m1otherjob = c.m1otherjob;
    in.specialFortnightlyCompany = isFortnightlyRuleCompany(c.c2comp);
    in.viewyear = c.viewyear;
    in.yearupdates = c.yearupdates;
    const bool finalDone = c.c3finalfds == QLatin1String("Y");
    const bool periodByPeriod = c.cumulativetax == QLatin1String("N");
    // The standard count and the calendar row are looked up only when the decision will use them.
    // These conditions repeat the order of cases in decidePeriodsLeft, so a change to one must be
    // made in the other, or it would work with a count left at 0.
    if (!finalDone && !periodByPeriod) {
        if (c.taxpaid == QLatin1String("M") || c.q1flag80 == QLatin1String("Y")) {
            in.standardCount = a58stdpdaysleft();
        } else if (!(in.specialFortnightlyCompany && c.taxpaid == QLatin1String("F") && c.viewyear == 2024
                     && c.m1otherjob == QLatin1String("N"))) {
            // viewperiod is moved to the current period for the calendar lookup and stays there
            // afterwards. Without a calendar row storedCount remains 0, and decidePeriodsLeft then
            // applies its lower limit.
            c.viewperiod = c.c2period;
            j69locatecodates();
            if (c.foundflag == QLatin1String("Y"))
                in.storedCount = dm().qvcodatestbl.field(QStringLiteral("c3pdaysleft")).asInteger();
        }
    }
    c.c2pdaysleft = decidePeriodsLeft(in);
}

void a50weeksleft()
{
    splitIntoRegister1(ctx().c2paydate);
    a60pdaysleft();
}

// Works on datetext alone, without loading the date register; a text that is no valid date gives 0
// for both figures.
void d85dayofyr()
{
    Context& c = ctx();
    const QDate d = dateOf(splitDateParts(c.datetext));
    c.dayofyear = dayOfYearOf(d);
    c.weekofyear = isoWeekOf(d);
}

// Sets periodsinyear from the short-year table only, so it becomes 0 for a tax year outside 2007
// to 2009.
void d13prevnorm()
{
    Context& c = ctx();
    const DateParts pay = splitIntoRegister1(c.c2paydate);
    c.periodsinyear = shortYearPeriods(c.c2taxyear, c.c2paid, pay.month);
}

// Sets the periods and months of the year, then refreshes the periods left through a50weeksleft.
// monthsinyear keeps its old value when the rule returns 0 months, as it does for the short years.
void d11normal()
{
    Context& c = ctx();
    const DateParts pay = splitIntoRegister1(c.c2paydate);
    const PeriodsInYear p = periodsInTaxYear(c.c2paid, pay.month, c.twosem, c.periodmode, c.c2taxyear);
    c.periodsinyear = p.periods;
    if (p.months > 0)
        c.monthsinyear = p.months;
    c.periodsinyeartext = QString::number(c.periodsinyear);
    a50weeksleft();
}

// Answers through foundflag: "N" means fewer periods left than the month allows. For a weekly
// company in month 3 the minimum is 36, so 35 gives "N" and 36 gives "Y". Where there is no
// minimum the answer is "Y".
void a63weeklydays()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("Y");
    const int minimum = minimumPeriodsLeft(c.c2paid, c.month1, c.twosem);
    if (minimum > 0 && c.c2pdaysleft < minimum)
        c.foundflag = QStringLiteral("N");
}

} // namespace qv
