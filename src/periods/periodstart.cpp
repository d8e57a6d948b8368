// The start of a pay period and the pay calendar's stores.
#include "periods/periodstart.h"

#include "common/context.h"
#include "common/cototals.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "periods/periodhelpers.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

using periodhelp::db;

// Expects a counting query and answers whether its first value is above 0. It lets a routine ask
// before an update, because an update that matches no row ends without an error.
bool exists(const QString& sql, const QVariantList& binds) { return db().scalar(sql, binds).toInt() > 0; }

bool calendarRowExists(const QString& comp, int year, int period)
{
    return exists(QStringLiteral("select count(*) from QVCODATES where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"),
                  {comp, year, period});
}

// The calendar's cursor reads the rows again after a direct store (it may hold the old ones).
void refreshCalendarCursor()
{
    Table& t = dm().qvcodatestbl;
    // A table that is not open holds no rows to go stale, so it stays closed.
    if (t.isActive())
        t.refresh();
}

// Runs `store` in a transaction of its own and commits it; a failure is shown once.
template <typename F>
bool storeAtOnce(F store)
{
    // Only a DbError is caught and turned into false; any other exception goes on to the caller.
    // `run` lives inside the try block, so the transaction object is gone before the message waits
    // for the operator.
    try {
        RunTransaction run;
        store();
        run.commit();
    } catch (const DbError& e) {
        dialogs().message(e.message());
        return false;
    }
    refreshCalendarCursor();
    return true;
}

// rowOf() reads these columns by position, from 0 for C3COMP up to 19 for C3MONTH. A column put
// anywhere but at the end shifts the numbers after it.
const char* const kRowColumns =
    "C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3LASTPAYRUN, C3SEM, C3MONTHEND, C3MDESC, C3CROSSRATE, "
    "C3USDRATE, C3ZRATE, C3ZIGRATE, C3CURRENCY, C3FOREX, C3FINALFDS, C3ZFINALFDS, C3PDAYSLEFT, C3USENOSTRA, C3MONTH";

// `q` must stand on a row of a kRowColumns query. A null column overwrites the default in
// PeriodRecord: texts become empty and numbers 0. A null C3CROSSRATE therefore gives 0 and not 1,
// and a null C3ZIGRATE gives 0, which saveperiodrecord() turns into the default rate again.
PeriodRecord rowOf(const QSqlQuery& q)
{
    auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
    PeriodRecord r;
    r.comp = text(0);
    r.year = q.value(1).toInt();
    r.period = q.value(2).toInt();
    r.payDay = text(3);
    r.endDay = text(4);
    r.lastPayRun = text(5);
    r.semester = text(6);
    r.monthEnd = text(7);
    r.mdesc = text(8);
    r.crossRate = q.value(9).toDouble();
    r.usdRate = q.value(10).toDouble();
    r.zrate = q.value(11).toDouble();
    r.zigRate = q.value(12).toDouble();
    r.currency = text(13);
    r.forex = text(14);
    r.finalFds = text(15);
    r.zfinalFds = text(16);
    r.pdaysLeft = q.value(17).toInt();
    r.currencyMode = text(18);
    r.month = q.value(19).toInt();
    return r;
}

// `condition` goes into the statement as it stands, so it must be fixed text with one ? for each
// value in `binds`. Callers depend on the order by C3PERIOD: lastperiodrecord() takes the last
// element as the highest period.
std::vector<PeriodRecord> readRows(const QString& condition, const QVariantList& binds)
{
    std::vector<PeriodRecord> rows;
    QSqlQuery q = db().exec(QStringLiteral("select ") + QLatin1String(kRowColumns) + QStringLiteral(" from QVCODATES where ")
                                + condition + QStringLiteral(" order by C3PERIOD"),
                            binds);
    while (q.next())
        rows.push_back(rowOf(q));
    return rows;
}

} // namespace

std::optional<PeriodRecord> readperiodrecord(const QString& comp, int year, int period)
{
    const auto rows = readRows(QStringLiteral("C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"), {comp, year, period});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<PeriodRecord> lastperiodrecord(const QString& comp, int year)
{
    // With periods 0, 1 and 2 stored the answer is 2; a year that has only its opening record
    // answers with period 0.
    const auto rows = yearrecords(comp, year);
    if (rows.empty())
        return std::nullopt;
    return rows.back();
}

std::vector<PeriodRecord> yearrecords(const QString& comp, int year)
{
    return readRows(QStringLiteral("C3COMP = ? and C3YEAR = ?"), {comp, year});
}

void savecompany(const StartValues& v)
{
    const PeriodRecord& p = v.period;
    // Without this test the update below would change nothing for a missing company and the start
    // would carry on. Undoing is left to the caller's transaction.
    if (!exists(QStringLiteral("select count(*) from QVCOMPANY where C2COMP = ?"), {p.comp}))
        throw DbError(QStringLiteral("The company record of ") + p.comp + QStringLiteral(" is missing"));
    db().exec(QStringLiteral("update QVCOMPANY set C2USEBASE = ?, C2USDRATE = ?, C2PDAYSLEFT = ?, C2PERIOD = ?, "
                             "C2TAXYEAR = ?, C2MONTHEND = ?, C2PAYDATE = ?, C2AMONTH = ? where C2COMP = ?"),
              {v.salaryCurrency.isEmpty() ? QStringLiteral("Y") : v.salaryCurrency, p.usdRate, p.pdaysLeft, p.period,
               p.year, p.monthEnd, p.payDay, v.month, p.comp});
    // The contact columns are touched only on request, so other starts leave them as stored. The
    // address is cut to 45 characters before splitEmail() sees it, and only the first part that
    // comes back goes to C2EMAIL.
    if (v.writeContact)
        db().exec(QStringLiteral("update QVCOMPANY set C2EMAIL = ?, C2CONTACT = ?, C2CELL = ? where C2COMP = ?"),
                  {splitEmail(v.email.left(45)).first, v.contact.left(30), v.cell.left(12), p.comp});
}

void saveperiodrecord(const PeriodRecord& r)
{
    // A rate of 0 or below, such as rowOf() gives for a null column, is stored as the default.
    const double zig = r.zigRate > 0 ? r.zigRate : kDefaultZigRate;
    const QVariantList values{r.payDay, r.endDay,   r.lastPayRun, r.semester, r.monthEnd,  r.mdesc,
                              r.crossRate, r.usdRate, r.zrate,    r.currency, r.forex,     r.finalFds,
                              r.zfinalFds, r.pdaysLeft, r.currencyMode, zig};
    // One list serves both statements, so the two must name their columns in the same order: the
    // 16 values with `zig` last, then company, year and period. Those three fill the where clause
    // of the update and the last columns of the insert.
    QVariantList binds = values;
    binds << r.comp << r.year << r.period;
    if (calendarRowExists(r.comp, r.year, r.period)) {
        db().exec(QStringLiteral("update QVCODATES set C3PAYDAY = ?, C3ENDDAY = ?, C3LASTPAYRUN = ?, C3SEM = ?, "
                                 "C3MONTHEND = ?, C3MDESC = ?, C3CROSSRATE = ?, C3USDRATE = ?, C3ZRATE = ?, "
                                 "C3CURRENCY = ?, C3FOREX = ?, C3FINALFDS = ?, C3ZFINALFDS = ?, C3PDAYSLEFT = ?, "
                                 "C3USENOSTRA = ?, C3ZIGRATE = ? where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"),
                  binds);
    } else {
        db().exec(QStringLiteral("insert into QVCODATES (C3PAYDAY, C3ENDDAY, C3LASTPAYRUN, C3SEM, C3MONTHEND, C3MDESC, "
                                 "C3CROSSRATE, C3USDRATE, C3ZRATE, C3CURRENCY, C3FOREX, C3FINALFDS, C3ZFINALFDS, "
                                 "C3PDAYSLEFT, C3USENOSTRA, C3ZIGRATE, C3COMP, C3YEAR, C3PERIOD) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  binds);
    }
}

// Only the row with Q1SEQ '0' is written. The two switch texts pass through marketRateSwitch() and
// salaryRateSwitch(), so the columns hold what those return and not the texts as given.
void savesettingsrates(const QString& comp, const SettingsRates& s)
{
    // A company without a settings record keeps none: the write is skipped.
    db().exec(QStringLiteral("update QVQUEST set Q1GREYRATE = ?, Q1AUCTIONRATE = ?, Q1FLAG55 = ?, Q1FLAG58 = ? "
                             "where Q1COMP = ? and Q1SEQ = '0'"),
              {s.greyRate, s.auctionRate, marketRateSwitch(s.q1flag55), salaryRateSwitch(s.q1flag58), comp});
}

void saveperiod(const PeriodRecord& row, const SettingsRates& settings)
{
    saveperiodrecord(row);
    savesettingsrates(row.comp, settings);
}

void saveparam(const StartValues& v)
{
    const QString& comp = v.period.comp;
    // When saveparameters() gets here the company and calendar rows are already written; this
    // throw is what makes startperiod() give them up too.
    if (!exists(QStringLiteral("select count(*) from QVPARAM where P7COMP = ?"), {comp}))
        throw DbError(QStringLiteral("The parameter record of company ") + comp
                      + QStringLiteral(" is missing - the pay period was not started"));
    db().exec(QStringLiteral("update QVPARAM set P7LASTENDDAY = ?, P7FOREX = ?, P7ZRATE = ?, P7FLAG87 = 'N', "
                             "P7FLAG88 = 'N' where P7COMP = ?"),
              {v.lastEndDay, v.period.forex, v.period.zrate, comp});
    if (v.writeDayNo)
        db().exec(QStringLiteral("update QVPARAM set P7DAYNO = ? where P7COMP = ?"), {v.dayNo, comp});
}

void saveparameters(const StartValues& v)
{
    // savecompany() goes first, so a missing company record stops the start before a calendar row
    // is inserted.
    savecompany(v);
    saveperiod(v.period, v.settings);
    saveparam(v);
}

StartOutcome startperiod(const StartValues& in)
{
    if (majorRunLocked())
        return StartOutcome::Refused;
    // The copy takes the corrected rates, so the records and the context below get the same
    // values.
    StartValues v = in;
    // An interbank rate of 0 or 0.85 becomes 1; one of 13.5 stays.
    v.period.crossRate = std::max(1.0, v.period.crossRate);
    if (v.period.zigRate <= 0)
        v.period.zigRate = kDefaultZigRate;
    try {
        RunTransaction run;
        run.ownPeriod();
        saveparameters(v);
        run.commit();
    } catch (const DbError& e) {
        dialogs().message(e.message());
        refreshCalendarCursor();
        return StartOutcome::Failed;
    }
    refreshCalendarCursor();

    // The context changes only after the commit, so a failed start leaves the session on the
    // period it had. A value newly written by the start that the context also holds needs its own
    // line here.
    Context& c = ctx();
    const PeriodRecord& p = v.period;
    c.c2taxyear = p.year;
    c.c2period = p.period;
    c.c2paydate = p.payDay;
    c.companypaydate = p.payDay;
    c.c2pdaysleft = p.pdaysLeft;
    c.c2monthend = p.monthEnd;
    c.c2usebase = v.salaryCurrency;
    c.c2usdrate = p.usdRate;
    c.p7flag87 = QStringLiteral("N");
    c.p7flag88 = QStringLiteral("N");
    c.p7zrate = p.zrate;
    c.p7forex = p.forex;
    c.p7lastendday = v.lastEndDay;
    if (v.writeDayNo)
        c.p7dayno = v.dayNo;
    c.q1greyrate = v.settings.greyRate;
    c.q1auctionrate = v.settings.auctionRate;
    return StartOutcome::Started;
}

bool updatepastrate(const QString& comp, int year, int period, double crossRate, const QString& currencyMode)
{
    // Asked first because the update below would match nothing for a missing row and still be
    // reported as stored.
    if (!calendarRowExists(comp, year, period)) {
        dialogs().message(QStringLiteral("There is no pay date record for period ") + QString::number(period));
        return false;
    }
    return storeAtOnce([&] {
        db().exec(QStringLiteral("update QVCODATES set C3CROSSRATE = ?, C3USENOSTRA = ? "
                                 "where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"),
                  {std::max(1.0, crossRate), currencyMode, comp, year, period});
    });
}

bool checkbonusrates()
{
    // This call has to come before the test: the answer is read from the context's mark once the
    // check has run.
    a327checkxmas();
    if (ctx().bonusnorate != QLatin1String("Y"))
        return false;
    dialogs().message(QStringLiteral("Please enter an Interbank Rate for all Pay Periods") + QStringLiteral(" with Christmas Bonuses"));
    return true;
}

bool storeperiodrecord(const PeriodRecord& row)
{
    return storeAtOnce([&] { saveperiodrecord(row); });
}

bool storeopeningrecord(const QString& comp, int year, const QString& c2paid, const PeriodRecord& current)
{
    const QString day1 = QStringLiteral("01/01/") + QString::number(year);
    const int left = openingPaysLeft(c2paid);
    return storeAtOnce([&] {
        if (calendarRowExists(comp, year, 0)) {
            db().exec(QStringLiteral("update QVCODATES set C3PAYDAY = ?, C3ENDDAY = ?, C3PDAYSLEFT = ? "
                                     "where C3COMP = ? and C3YEAR = ? and C3PERIOD = 0"),
                      {day1, day1, left, comp, year});
            // This leaves only the lambda; storeAtOnce() still commits the update and reads the
            // cursor again.
            return;
        }
        // A new opening row takes its mdesc, crossRate, usdRate and currency from `current`.
        // Columns not named here, such as C3ZRATE, C3ZIGRATE and C3USENOSTRA, get the table's
        // defaults.
        db().exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3PDAYSLEFT, "
                                 "C3LASTPAYRUN, C3SEM, C3MONTHEND, C3MDESC, C3FINALFDS, C3CROSSRATE, C3USDRATE, "
                                 "C3CURRENCY) values (?, ?, 0, ?, ?, ?, 'N', '1', 'Y', ?, 'N', ?, ?, ?)"),
                  {comp, year, day1, day1, left, current.mdesc, current.crossRate, current.usdRate, current.currency});
    });
}

bool storezigrate(const QString& comp, int year, int period, double zigRate)
{
    return storeAtOnce([&] {
        db().exec(QStringLiteral("update QVCODATES set C3ZIGRATE = ? where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"),
                  {zigRate, comp, year, period});
    });
}

bool deleteperiodrecord(const QString& comp, int year, int period)
{
    // Deleting a period that has no row is no failure: the commit goes through and the answer is
    // true.
    return storeAtOnce([&] {
        db().exec(QStringLiteral("delete from QVCODATES where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"),
                  {comp, year, period});
    });
}

} // namespace qv
