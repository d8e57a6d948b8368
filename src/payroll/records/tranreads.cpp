/*
 * Reads an employee's pay history and derives figures from it: single periods, arrears, the
 * twelve-month NSSA look-back, the twelve-month window and medical aid totals. The functions take
 * their selection from the context (company, employee, viewed year and period) and pass results to
 * each other through the registers of tranregs(), so the order of calls matters. For arrears, the
 * start period is set before the sums are taken. For the look-back, b121flagtran finds the last
 * transaction date, then b122writelast goes through the current and the archive table and
 * b122postastd stores each accepted row in qvtemp.
 */
#include "payroll/records/tranreads.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/lasttransactions.h"
#include "payroll/rules/payhelpers.h"

#include <QDate>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::db;

// A null column reads as 0 here and as an empty text in the next helper, so rows with gaps need no
// separate test.
double num(const QSqlQuery& q, int i) { return q.value(i).toDouble(); }
QString text(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

// The currency mode and cross rate of a period, from the company totals of pay point "999".
struct PeriodState {
    bool found = false;
    // "N" stands both for a period without a totals row and for a row whose mode is blank; only
    // found tells the two apart.
    QString mode = N;
    double rate = 0;
};
PeriodState periodState(int year, int period)
{
    PeriodState s;
    QSqlQuery q = db().exec(QStringLiteral("select c7usenostra, c7crossrate from qvcotots where c7comp = ? and c7ppt = '999' "
                                           "and c7taxyear = ? and c7period = ?"),
                            {ctx().c2comp, year, period});
    if (q.next()) {
        s.found = true;
        s.mode = text(q, 0).isEmpty() ? N : text(q, 0);
        s.rate = num(q, 1);
    }
    return s;
}

// The end day ("dd/mm/yyyy") of a period of the company's calendar; "" when there is none.
QString endDayOf(int year, int period)
{
    return db()
        .scalar(QStringLiteral("select c3endday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                {ctx().c2comp, year, period})
        .toString()
        .trimmed();
}

// Returns 0 for a text that is not a date, which b173last12months relies on to skip such periods.
int monthOf(const QString& date)
{
    const QDate d = shortTextToDate(date);
    return d.isValid() ? d.month() : 0;
}

// A date text normalised to "dd/mm/yyyy" (z14zerofilldate), the context's datetext left as it was.
QString normalisedDate(const QString& date)
{
    Context& c = ctx();
    const QString saved = c.datetext;
    c.datetext = date;
    z14zerofilldate();
    const QString out = c.datetext;
    c.datetext = saved;
    return out;
}

// For a birth on 29 February, addYears gives 28 February in a common year: 29/02/1960 plus 65
// years is 28/02/2025, while plus 64 it stays 29/02/2024.
QString birthday(const QDate& birth, int years) { return shortDateText(birth.addYears(years)); }

} // namespace

// One set of registers is kept by the current session, so every function here sees what the one
// before it left. A function that fills r.figures or the row registers overwrites the earlier
// contents.
TranRegisters& tranregs() { return currentSession().kept<TranRegisters>(); }

// ---- one period ------------------------------------------------------------------------------

double pickFigure(const TranRegisters::Figures& f, const QString& currency, const QString& letter, const QString& mode)
{
    // An empty letter becomes a null character, which matches none of the tests and so ends at the
    // net figure, as any unknown letter does.
    const QChar l = letter.isEmpty() ? QChar() : letter.at(0);
    // In mode "A" currency "Y" falls through to the plain columns at the end; b122postastd
    // likewise takes the plain NSSA amounts as the second currency's in that mode.
    if (currency == Y && mode != QLatin1String("A")) {
        if (l == u'B') return f.nstsalary;
        if (l == u'S') return f.nstsalary - f.nststamt;
        if (l == u'G') return f.nstgross;
        if (l == u'P') return f.nstpaye;
        return f.nstnet;
    }
    if (currency == QLatin1String("Z")) {
        // This group has no separate salary after deductions, so "B" and "S" give the same figure.
        if (l == u'B' || l == u'S') return f.rtsalary;
        if (l == u'G') return f.rtgross;
        if (l == u'P') return f.rtpaye;
        return f.rtnet;
    }
    if (l == u'B') return f.salary;
    if (l == u'S') return f.netsal;
    if (l == u'G') return f.gross;
    if (l == u'P') return f.paye;
    return f.net;
}

// The short read of a period: fields it does not select stay at their cleared values, so code that
// needs salary or net must use b130readtran.
void b98readtran()
{
    Context& c = ctx();
    TranRegisters& r = tranregs();
    // Cleared before the query, so that a missing row leaves empty figures and foundflag "N"
    // rather than those of the employee or period read before.
    r.figures = TranRegisters::Figures{};
    c.foundflag = N;
    QSqlQuery q = db().exec(QStringLiteral("select t1year, t1gross, t1rtgross, t1nstgross, t1days, t1medaide, t1paydate, t1version, "
                                           "t1netsal from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                            {c.c2comp, c.m1number, c.viewyear, c.viewperiod});
    if (!q.next()) return;
    TranRegisters::Figures& f = r.figures;
    f.year = q.value(0).toInt();
    // The period is not among the selected columns; the where clause has already fixed it.
    f.period = c.viewperiod;
    c.workyear = f.year;
    f.gross = num(q, 1);
    f.rtgross = num(q, 2);
    f.nstgross = num(q, 3);
    f.days = num(q, 4);
    f.medaide = num(q, 5);
    f.paydate = text(q, 6);
    f.version = text(q, 7);
    f.netsal = num(q, 8);
    c.foundflag = Y;
}

void b130readtran()
{
    Context& c = ctx();
    TranRegisters& r = tranregs();
    r.figures = TranRegisters::Figures{};
    r.chosenfigure = 0;
    c.foundflag = N;
    // The values below are fetched by position, 0 to 34 in the order of this list. A column put in
    // the middle shifts every later one, so add new ones at the end.
    QSqlQuery q = db().exec(
        QStringLiteral("select t1actyear, t1period, t1paydate, t1version, t1days, t1cost, t1salary, t1netsal, t1gross, t1net, t1paye, "
                       "t1nstsalary, t1nststamt, t1nstgross, t1nstnet, t1nstpaye, t1rtsalary, t1rtgross, t1rtnet, t1rtpaye, t1bankamt, "
                       "t1medaide, t1nssae, t1nssac, t1nssai, t1usdnssae, t1usdnssac, t1payback, t1divideby, t1anyusd, t1medaiddep, "
                       "t1umedaiddep, t1nstmedaide, t1sem, t1year from qvtran where t1comp = ? and t1number = ? and t1year = ? and "
                       "t1period = ?"),
        {c.c2comp, c.m1number, c.viewyear, c.viewperiod});
    r.figuremode = periodState(c.viewyear, c.viewperiod).mode;
    if (q.next()) {
        TranRegisters::Figures& f = r.figures;
        f.actyear = q.value(0).toInt();
        f.period = q.value(1).toInt();
        f.paydate = text(q, 2);
        f.version = text(q, 3);
        f.days = num(q, 4);
        f.cost = text(q, 5);
        f.salary = num(q, 6);
        f.netsal = num(q, 7);
        f.gross = num(q, 8);
        f.net = num(q, 9);
        f.paye = num(q, 10);
        f.nstsalary = num(q, 11);
        f.nststamt = num(q, 12);
        f.nstgross = num(q, 13);
        f.nstnet = num(q, 14);
        f.nstpaye = num(q, 15);
        f.rtsalary = num(q, 16);
        f.rtgross = num(q, 17);
        f.rtnet = num(q, 18);
        f.rtpaye = num(q, 19);
        // Without the setting the bank amount stays at its cleared value, even when the row holds
        // one.
        if (c.p7flag99 == Y) f.bankamt = num(q, 20);
        f.medaide = num(q, 21);
        f.nssae = num(q, 22);
        f.nssac = num(q, 23);
        f.nssai = num(q, 24);
        f.usdnssae = num(q, 25);
        f.usdnssac = num(q, 26);
        f.payback = num(q, 27);
        f.divideby = text(q, 28);
        f.anyusd = text(q, 29);
        f.medaiddep = num(q, 30);
        f.umedaiddep = num(q, 31);
        f.nstmedaide = num(q, 32);
        f.sem = text(q, 33);
        f.year = q.value(34).toInt();
        c.foundflag = Y;
    }
    // Runs for a missing row too, and then picks from the cleared figures. The currency and letter
    // registers must be set before the call.
    r.chosenfigure = pickFigure(r.figures, r.figurecurrency, r.figureletter, r.figuremode);
}

// Both amounts go through b10cents before they are compared, so the test is made on the treated
// values. A missing row gives "N", although both amounts would then be equal at nought.
void b123checktran()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    QSqlQuery q = db().exec(QStringLiteral("select t1salary, t1netsal from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                           "and t1period = ?"),
                            {c.c2comp, c.m1number, c.viewyear, c.viewperiod});
    const bool found = q.next();
    const long double salary = b10cents(found ? num(q, 0) : 0);
    const long double netsal = b10cents(found ? num(q, 1) : 0);
    r.salarycheck = found && salary == netsal ? Y : N;
}

// ---- arrears --------------------------------------------------------------------------------

void b140startarr()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    // A setting of 1123 means period 11 of 2023, and 524 means period 5 of 2024. Nought or less
    // starts the arrears at the company's current year and period.
    const int v = c.p7startarr;
    if (v <= 0) {
        r.arrstartyear = c.c2taxyear;
        r.arrstartperiod = c.c2period;
    } else {
        // The last two digits are the year; what stands before them (one digit or two) the period.
        r.arrstartperiod = v / 100;
        r.arrstartyear = 2000 + v % 100;
    }
}

// A row must pass the start test by t1actyear and again by t1year. With 2023 and 11, a row with
// 2024 in both years passes whatever its period, and one with 2023 in both passes from period 11
// on. Only numbers go into the text, so it needs no quoting.
QString arrearsFilter(int year, int period)
{
    const QString y = QString::number(year), p = QString::number(period);
    return QStringLiteral("((t1actyear > %1) or ((t1actyear = %1) and (t1period >= %2))) and ((t1year > %1) or ((t1year = %1) and "
                          "(t1period >= %2)))")
        .arg(y, p);
}

// Looks at the whole company rather than one employee, and needs the start period from
// b140startarr.
void b134anyarrears()
{
    TranRegisters& r = tranregs();
    const int count = db()
                          .scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and ") +
                                      arrearsFilter(r.arrstartyear, r.arrstartperiod),
                                  {ctx().c2comp})
                          .toInt();
    r.anyarrears = count > 0 ? Y : N;
}

// Expects arrstartyear, arrstartperiod and arrearsbf to be set by the caller. A sum over no rows
// comes back as null and reads as 0, so an employee without history keeps arrearsbf as his
// outstanding amount.
void b135tranarrears()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    QSqlQuery q = db().exec(QStringLiteral("select sum(t1payback), sum(t1net) from qvtran where t1comp = ? and t1number = ? and ") +
                                arrearsFilter(r.arrstartyear, r.arrstartperiod),
                            {c.c2comp, c.m1number});
    r.paidback = r.arrearsnet = 0;
    if (q.next()) {
        r.paidback = num(q, 0);
        r.arrearsnet = num(q, 1);
    }
    r.outstanding = r.arrearsbf - r.paidback + r.arrearsnet;
}

void b137arrearbal()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    b135tranarrears();
    double thisnet = 0;
    // The current period counts only for an employee who meets all three conditions; for others
    // paidnow is not taken off either. With 350 outstanding, 100 paid now and a period net of 30,
    // the result is 280. The registers periodnet and paidnow must be filled beforehand.
    if (c.m1current == Y && c.p7flag87 == Y && (c.m1exemp == N || c.m1exemp == QLatin1String("E"))) {
        thisnet = r.periodnet;
        r.outstanding = r.outstanding - r.paidnow + thisnet;
    }
    // A negative outstanding amount does not set the flag by itself; one of the five figures has
    // to be above nought.
    r.arrearsflag = (r.paidback > 0 || r.arrearsnet > 0 || thisnet > 0 || r.outstanding > 0 || r.paidnow > 0) ? Y : N;
}

// ---- twelve-month NSSA look-back ------------------------------------------------------------

void b120tranlast12()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    const QDate birth = shortTextToDate(c.d3birth);
    if (birth.isValid()) {
        r.age64date = birthday(birth, 64);
        r.age65date = birthday(birth, 65);
    } else {
        // Without a birth date both age dates are put a year after the pay date, so neither has
        // been reached on that pay day.
        const QDate pay = shortTextToDate(c.c2paydate);
        r.age64date = r.age65date = pay.isValid() ? shortDateText(pay.addYears(1)) : QString();
    }
    // Any switch but "Y" runs the look-back for every employee; with "Y" it runs only for one
    // whose end date falls in the chosen periods.
    if (r.lookbackswitch != Y) {
        b121flagtran();
        return;
    }
    const QDate end = shortTextToDate(c.d3end);
    if (!end.isValid()) return;
    // The range opens at the end day of the period before the first one, and that day itself is
    // excluded. For periods 4 to 6 the end date must be after the end of period 3 and no later
    // than the end of period 6.
    const QString from = c.fromperiod <= 1 ? QStringLiteral("01/01/") + QString::number(c.viewyear) : endDayOf(c.viewyear, c.fromperiod - 1);
    const QDate rangeStart = shortTextToDate(from);
    const QDate rangeEnd = shortTextToDate(endDayOf(c.viewyear, c.toperiod));
    if (rangeStart.isValid() && rangeEnd.isValid() && end > rangeStart && end <= rangeEnd) b121flagtran();
}

void b121flagtran()
{
    Context& c = ctx();
    TranRegisters& r = tranregs();
    r.lookbackseq = 0;
    r.lookbacksalary = 0;
    // Starts above the largest distance b122writelast accepts (364), so the first accepted row
    // always replaces it.
    r.lookbackdays = 366;
    d307lasttrandate();
    if (c.lasttrandate.isEmpty() || c.lasttrandate == QLatin1String("None")) return;
    // The prefix selects the table and its column names in b122writelast. The sequence is reset
    // once, before both passes, so the archive rows are numbered on from the current ones instead
    // of replacing them.
    r.lookbackprefix = QStringLiteral("t1");
    b122writelast();
    r.lookbackprefix = QStringLiteral("x4");
    b122writelast();
    // The rows went in through separate statements, so an open component is opened again to read
    // them.
    Table& t = dm().qvtemptbl;
    if (t.isActive()) {
        t.close();
        t.open();
    }
}

void b126nssatranfilter()
{
    TranRegisters& r = tranregs();
    const QString& p = r.lookbackprefix;
    r.lookbackfilter = QStringLiteral("((") + p + QStringLiteral("nssae > 0) or (") + p + QStringLiteral("nssac > 0))") +
                       QStringLiteral(" and ( ") + p + QStringLiteral("number = ") + quoted(ctx().m1number) + QStringLiteral(")");
}

// Goes through one table, chosen by lookbackprefix, and posts each row with NSSA paid less than
// 365 days before the last transaction. It also keeps the salary of the row nearest to that date.
// It needs c.lasttrandate, and returns before touching the table when that is not a date.
void b122writelast()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    const bool archive = r.lookbackprefix == QLatin1String("x4");
    const QDate last = shortTextToDate(c.lasttrandate);
    if (!last.isValid()) return;
    b126nssatranfilter();
    Table& t = archive ? dm().qvxtranctbl : dm().qvtranctbl;
    const QString p = r.lookbackprefix;
    t.setFiltered(false);
    t.setFilter(withCompany(r.lookbackfilter, p));
    t.setFiltered(true);
    t.ensureOpen();
    auto f = [&](const char* name) { return t.field(p + QLatin1String(name)).asFloat(); };
    for (t.first(); !t.eof(); t.next()) {
        const QString paydate = t.field(p + QStringLiteral("paydate")).asString().trimmed();
        const double nssae = f("nssae"), nssac = f("nssac");
        if (paydate.isEmpty() || (nssae <= 0 && nssac <= 0)) continue;
        const QDate pay = shortTextToDate(normalisedDate(paydate));
        if (!pay.isValid()) continue;
        const qint64 days = pay.daysTo(last);
        // With a last transaction on 31/12/2023, a payment on 01/01/2023 is 364 days back and
        // counts; one on 31/12/2022 is 365 days back and does not.
        if (days >= 365) continue;
        // The archive's year column does not follow the pattern of prefix and common name, so it
        // is named in full.
        r.rowyear = t.field(archive ? QStringLiteral("x4taxyear") : QStringLiteral("t1year")).asInteger();
        r.rowperiod = t.field(p + QStringLiteral("period")).asInteger();
        r.rowpaydate = shortDateText(pay);
        r.rownssae = nssae;
        r.rownssac = nssac;
        r.rownssai = f("nssai");
        r.rowusdnssae = archive ? 0 : f("usdnssae");
        r.rowusdnssac = archive ? 0 : f("usdnssac");
        r.rowsalary = f("salary");
        // The comparison is strict and lookbackdays runs on from the first table to the second, so
        // on equal dates the row read first keeps its salary.
        if (days < r.lookbackdays) {
            r.lookbackdays = int(days);
            r.lookbacksalary = r.rowsalary;
        }
        b122postastd();
    }
    // The table component is shared through the data module, so the employee's filter is taken off
    // again for its next user.
    t.setFiltered(false);
    t.setFilter(QString());
}

// Stores the row registers as the next sequence number. The delete beforehand lets a repeated
// look-back replace the row of that number instead of adding a second one.
void b122postastd()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    const QString mode = periodState(r.rowyear, r.rowperiod).mode;
    ++r.lookbackseq;
    db().exec(QStringLiteral("delete from qvtemp where t4comp = ? and t4number = ? and t4seq = ?"), {c.c2comp, c.m1number, r.lookbackseq});
    double amt1 = 0, amt2 = 0, amt4 = 0, amt5 = 0;
    if (mode != QLatin1String("A")) {
        amt1 = r.rownssae;
        amt2 = r.rownssac;
        amt4 = r.rowusdnssae;
        amt5 = r.rowusdnssac;
    } else {
        // In mode "A" the plain columns hold the second currency's amounts, so they go to t4amt4
        // and t4amt5, and the first two amounts stay 0.
        amt4 = r.rownssae;
        amt5 = r.rownssac;
    }
    db().exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4ppt, t4name, t4field1, t4date1, t4amt1, t4amt2, t4amt3, "
                             "t4amt4, t4amt5) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {c.c2comp, c.m1number, r.lookbackseq, c.m1ppt, c.m1name.left(30), c.m1first.left(30), r.rowpaydate, amt1, amt2, r.rownssai,
               amt4, amt5});
}

// Converts the row registers in place, so call it once for each row read: a second call would
// multiply again. In mode "A" an amount of 12.50 at a rate of 1.2 becomes 15.00; in other modes
// the amounts stay as they are. A period without a totals row has mode "N" and is left alone.
void b119rtgsamt()
{
    Context& c = ctx();
    TranRegisters& r = tranregs();
    const PeriodState s = periodState(r.rowyear, r.rowperiod);
    r.costrate = s.rate;
    c.periodmode = s.mode;
    if (s.mode == QLatin1String("A")) {
        r.rownssae = double(b10cents((long double)r.rownssae * s.rate));
        r.rownssac = double(b10cents((long double)r.rownssac * s.rate));
    }
}

// ---- twelve-month window ----------------------------------------------------------------------

void b173last12months()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    // When the calendar gives no end day for the last updated period, the month falls back to
    // January, so only periods of the year before that end in January can move the start.
    int month = monthOf(endDayOf(c.viewyear, c.yearupdates));
    if (month == 0) month = 1;
    r.windowstart = 1;
    if (c.yearupdates <= 0) return;
    QSqlQuery q = db().exec(QStringLiteral("select c3period, c3endday from qvcodates where c3comp = ? and c3year = ? and c3period <= ? "
                                           "order by c3period"),
                            {c.c2comp, c.viewyear - 1, c.yearupdates});
    // The periods come in ascending order and each match overwrites the one before, so the last
    // match stands. If period 3 ends in March this year but ended on 02/04 last year, it is passed
    // over and the window starts at period 2.
    while (q.next()) {
        const int m = monthOf(text(q, 1));
        if (m > 0 && m <= month) r.windowstart = q.value(0).toInt();
    }
}

// ---- further reads ----------------------------------------------------------------------------

void b124last12aswas()
{
    Context& c = ctx();
    TranRegisters& r = tranregs();
    r.lookbacksalary = 0;
    d307lasttrandate();
    const QDate last = shortTextToDate(c.lasttrandate);
    struct Source {
        const char* table;
        const char* prefix;
        const char* yearField;
        const char* markField;
    };
    const Source sources[2] = {{"qvtran", "t1", "t1year", "t1divideby"}, {"qvxtran", "x4", "x4taxyear", "x4print"}};
    // Declared outside the loop, so the salary kept is that of the newest payment across both
    // tables.
    QDate latest;
    for (const Source& s : sources) {
        const QString p = QLatin1String(s.prefix);
        QSqlQuery q = db().exec(QStringLiteral("select %1, %2period, %2paydate, %2nssae, %2nssac, %2salary from %3 where %2comp = ? "
                                               "and %2number = ? and %1 <= ?")
                                    .arg(QLatin1String(s.yearField), p, QLatin1String(s.table)),
                                {c.c2comp, c.m1number, c.viewyear});
        struct Mark {
            int year, period;
            bool in;
        };
        // The marks are gathered first and written afterwards, so that the table is not updated
        // while its rows are still being read.
        std::vector<Mark> marks;
        while (q.next()) {
            const QDate pay = shortTextToDate(normalisedDate(text(q, 2)));
            const bool withNssa = num(q, 3) > 0 || num(q, 4) > 0;
            // A missing or unreadable date counts as 365 days, which the test below rejects. That
            // test also rejects payments later than the last transaction.
            const qint64 days = pay.isValid() && last.isValid() ? pay.daysTo(last) : 365;
            const bool in = withNssa && days >= 0 && days < 365;
            if (in && (!latest.isValid() || pay > latest)) {
                latest = pay;
                r.lookbacksalary = num(q, 5);
            }
            marks.push_back({q.value(0).toInt(), q.value(1).toInt(), in});
        }
        // Every row read is written, with "N" as well as "Y", so marks left by an earlier
        // look-back do not survive in the years up to the viewed one.
        for (const Mark& m : marks)
            db().exec(QStringLiteral("update %1 set %2 = ? where %3comp = ? and %3number = ? and %4 = ? and %3period = ?")
                          .arg(QLatin1String(s.table), QLatin1String(s.markField), p, QLatin1String(s.yearField)),
                      {m.in ? Y : N, c.c2comp, c.m1number, m.year, m.period});
    }
    // Shows the marked rows only, so it has to follow the updates above; the refresh makes an open
    // component read the new marks.
    Table& t = dm().qvtrantbl;
    t.setFiltered(false);
    t.setFilter(QStringLiteral("(t1divideby = ") + quoted(Y) + QStringLiteral(") and (") + QStringLiteral("t1actyear <= ") +
                QString::number(c.viewyear) + QStringLiteral(")"));
    t.setFiltered(true);
    if (t.isActive()) t.refresh();
}

// The same selection without the limit on the year. It relies on marks already written by
// b124last12aswas and leaves the filter on the shared component.
void b125last12filter()
{
    Table& t = dm().qvtrantbl;
    t.setFiltered(false);
    t.setFilter(QStringLiteral("t1divideby = ") + quoted(Y));
    t.setFiltered(true);
    if (t.isActive()) t.refresh();
}

void b127findrtgs()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    r.periodanyusd.fill(QString());
    QSqlQuery q = db().exec(QStringLiteral("select t1period, t1anyusd from qvtran where t1comp = ? and t1number = ? and t1year = ?"),
                            {c.c2comp, c.m1number, c.viewyear});
    while (q.next()) {
        const int period = q.value(0).toInt();
        // The range test guards the fixed-size array: a period outside it is ignored, and a period
        // without a row keeps the empty text set above.
        if (period >= 0 && period < TranRegisters::kPeriods) r.periodanyusd[size_t(period)] = text(q, 1);
    }
}

// Clears all the totals and then hands each row to b129accumytd through r.figures. Whatever
// b98readtran or b130readtran had left in those figures is lost, so read the period again
// afterwards if it is still needed.
void b128medaiddep()
{
    const Context& c = ctx();
    TranRegisters& r = tranregs();
    r.medaiddepbyperiod.fill(0);
    r.umedaiddepbyperiod.fill(0);
    r.medaiddepbysem.fill(0);
    r.umedaiddepbysem.fill(0);
    r.medaiddeptotal = r.umedaiddeptotal = 0;
    QSqlQuery q = db().exec(QStringLiteral("select t1period, t1sem, t1medaiddep, t1umedaiddep from qvtran where t1comp = ? and "
                                           "t1number = ? and t1year = ? order by t1period"),
                            {c.c2comp, c.m1number, c.viewyear});
    while (q.next()) {
        TranRegisters::Figures& f = r.figures;
        f = TranRegisters::Figures{};
        f.period = q.value(0).toInt();
        f.sem = text(q, 1);
        f.medaiddep = num(q, 2);
        f.umedaiddep = num(q, 3);
        b129accumytd();
    }
}

void b129accumytd()
{
    TranRegisters& r = tranregs();
    const TranRegisters::Figures& f = r.figures;
    // Any semester text but "2", a blank one included, counts as semester 1.
    const int sem = f.sem == QLatin1String("2") ? 2 : 1;
    // A medaidsemester of 0 takes both semesters; otherwise rows of the other one are left out of
    // every total, the period figures included.
    if (r.medaidsemester != 0 && r.medaidsemester != sem) return;
    // A period outside the array is skipped here only; its amounts still go into the semester and
    // overall totals below.
    if (f.period >= 0 && f.period < TranRegisters::kPeriods) {
        r.medaiddepbyperiod[size_t(f.period)] += f.medaiddep;
        r.umedaiddepbyperiod[size_t(f.period)] += f.umedaiddep;
    }
    r.medaiddepbysem[size_t(sem)] += f.medaiddep;
    r.umedaiddepbysem[size_t(sem)] += f.umedaiddep;
    r.medaiddeptotal += f.medaiddep;
    r.umedaiddeptotal += f.umedaiddep;
}

} // namespace qv
