/*
 * Turns an employee's stored pay rows for the viewed year into US$ figures and screen totals, and
 * can store the converted values back. convertperiods reads the rows and the per-period currency
 * use, then passes them to convertHistoryRows with a lookup that supplies each period's rate and
 * mode from the context. That walk touches no database; it returns the totals and one converted
 * row per history row. The earnings lines are gathered next, and the updates run last, inside a
 * single transaction. The context's calendar arrays, viewed year and cross rate must be loaded
 * before the call.
 */
#include "payroll/records/payeconversions.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/runtransaction.h"
#include "common/ytdvalues.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/usdperiods.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

using payhelp::is;

int convMonthOf(const QString& date)
{
    // dd/mm/yyyy; anything else has no month
    const QStringList parts = date.trimmed().split(QLatin1Char('/'));
    // Text without a slash, an empty date included, gives month 0, which passes no threshold in
    // historyRowSemester, so such a row counts as semester 1.
    if (parts.size() < 2) return 0;
    bool ok = false;
    const int m = parts[1].toInt(&ok);
    return ok ? m : 0;
}

using payhelp::cents;

} // namespace

int historyRowSemester(int taxyear, const QString& paydate)
{
    // For 2024, "31/03/2024" gives month 3 and semester 1, while "01/04/2024" gives month 4 and
    // semester 2. The year inside the date is not looked at; only taxyear picks the rule.
    const int month = convMonthOf(paydate);
    if (taxyear == 2024 && month > 3) return 2;
    if ((taxyear == 2022 || taxyear == 2023) && month > 7) return 2;
    return 1;
}

double convertAtRate(double amount, double rate)
{
    // Written as a negated test so that a NaN rate also ends here; it keeps the division below
    // from ever seeing 0.
    if (!(rate > 0)) return 0;
    return cents((long double)amount / (long double)rate);
}

// A row takes at most one of three branches, tested in order: paid in US$, two-currency, then
// local only. The result depends on row order, because lastletter and bothlow keep what the latest
// row set.
PayeConversionTotals convertHistoryRows(const std::vector<PayeHistoryRow>& rows, int taxyear, int screenperiod,
                                        int screensem, const std::function<PayePeriodFacts(int)>& facts)
{
    PayeConversionTotals t;
    for (const PayeHistoryRow& r : rows) {
        t.gridshown = true;
        double convgross = 0, convpaye = 0;
        const PayePeriodFacts f = facts(r.period);
        t.lastletter = r.letter;
        const int rowsem = historyRowSemester(taxyear, r.paydate);
        // For these rows the plain gross and ben columns are used as the US$ figures in place of
        // the nst ones, and the converted amounts stay 0.
        const bool usdrow = is(f.mode, "A") && (is(r.letter, "U") || is(r.letter, "A"));
        double usgross = r.nstgross, usben = r.nstben;
        if (usdrow) {
            usgross = r.gross;
            usben = r.ben;
            t.usdshown = true;
        } else if (f.rate > 0 && !is(f.mode, "N") && (is(r.letter, "U") || r.nstgross != 0)) {
            // With rtgross 900, rtben 100 and a rate of 25, convgross becomes 1000 / 25 = 40. The
            // two true totals also take in rows at or after the screen period, unlike the grid
            // totals below.
            t.bothshown = true;
            t.truezwlgross += r.rtgross + r.rtben;
            t.truezwlpaye += r.rtpaye;
            convgross = convertAtRate(r.rtgross + r.rtben, f.rate);
            convpaye = convertAtRate(r.rtpaye, f.rate);
            // Assigned afresh, not accumulated: it sees only the local-only rows already walked,
            // so one that follows the last two-currency row does not change it.
            t.bothlow = t.justzwlgross != 0 || t.justzwlpaye != 0;
        } else if (is(r.letter, "Z") && rowsem == screensem && r.period < screenperiod) {
            t.justzwlgross += r.gross + r.ben;
            t.justzwlpaye += is(f.mode, "A") ? r.rtpaye : r.paye;
        }
        // The screen period itself is left out: with screenperiod 5, periods up to 4 are summed.
        if (r.period < screenperiod) {
            t.gridpaye += convpaye;
            t.gridusdpaye += r.nstpaye;
            t.gridgross += convgross;
            t.gridusdgross += usgross + usben;
            t.zroundall += r.roundall;
            t.uroundall += r.uroundall;
        }
        // Added for rows outside the screen range and for unconverted ones too, so a write
        // replaces an earlier conversion with 0 where none applies now.
        t.rows.push_back({r.period, convgross, convpaye, f.usenostra});
    }
    return t;
}

PayeConversionResult convertperiods(const QString& number, int screenperiod, int screensem, bool write)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    PayeConversionResult result;
    const int year = c.viewyear;

    std::vector<PayeHistoryRow> rows;
    {
        // The period order matters to the walk, and the values below are read by their position in
        // this select list.
        QSqlQuery q = db.exec(QStringLiteral("select t1period, t1paydate, t1zimorusd, t1gross, t1ben, t1paye, t1rtgross, "
                                             "t1rtben, t1rtpaye, t1nstgross, t1nstben, t1nstpaye, t1roundall, t1uroundall "
                                             "from qvtran where t1comp = ? and t1number = ? and t1year = ? order by t1period"),
                              {c.c2comp, number, year});
        while (q.next()) {
            PayeHistoryRow r;
            r.period = q.value(0).toInt();
            r.paydate = q.value(1).toString().trimmed();
            r.letter = q.value(2).toString().trimmed();
            r.gross = q.value(3).toDouble();
            r.ben = q.value(4).toDouble();
            r.paye = q.value(5).toDouble();
            r.rtgross = q.value(6).toDouble();
            r.rtben = q.value(7).toDouble();
            r.rtpaye = q.value(8).toDouble();
            r.nstgross = q.value(9).toDouble();
            r.nstben = q.value(10).toDouble();
            r.nstpaye = q.value(11).toDouble();
            r.roundall = q.value(12).toDouble();
            r.uroundall = q.value(13).toDouble();
            rows.push_back(r);
        }
    }
    QHash<int, QString> usenostra;
    {
        QSqlQuery q = db.exec(QStringLiteral("select c7period, c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' "
                                             "and c7taxyear = ?"),
                              {c.c2comp, year});
        while (q.next()) usenostra.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    }
    // A period outside the calendar arrays keeps rate 0 and an empty mode, so its row can be
    // neither a US$ nor a two-currency row.
    auto facts = [&](int p) {
        PayePeriodFacts f;
        if (p >= 0 && p < int(c.periodrate.size())) f.rate = c.periodrate[size_t(p)];
        if (p >= 0 && p < int(c.periodcurrency.size())) f.mode = c.periodcurrency[size_t(p)];
        f.usenostra = usenostra.value(p);
        return f;
    };
    result.totals = convertHistoryRows(rows, year, screenperiod, screensem, facts);

    // Without a write the totals are still complete, and written and failed both stay false.
    if (!write || !is(c.accesslevel, "Y")) return result;

    // The earnings lines of the period, in a company paying in both currencies.
    struct LineValue {
        int seq = 0;
        double value = 0;
    };
    // At most one of the two lists is filled: earn for the current period, ytd for another one.
    std::vector<LineValue> earn, ytd;
    const double rate = c.c3crossrate;
    if (is(c.p7flag122, "E")) {
        QHash<int, QString> nstflag;
        QSqlQuery codes = db.exec(QStringLiteral("select a1allow, a1nstflag from qvallow where a1comp = ?"), {c.c2comp});
        while (codes.next()) nstflag.insert(codes.value(0).toInt(), codes.value(1).toString().trimmed());
        if (screenperiod == c.c2period && year == c.c2taxyear) {
            QSqlQuery q = db.exec(QStringLiteral("select e2seq, e2allow, e2amt, e2ntsamt from qvearn where e2comp = ? and "
                                                 "e2number = ? order by e2seq"),
                                  {c.c2comp, number});
            while (q.next()) {
                const int code = q.value(1).toInt();
                const QString flag = nstflag.value(code);
                // These lines already hold their value in e2ntsamt, so it is taken undivided. A
                // line flagged "N" is divided instead: 500 at a rate of 25 gives 20. Lines that
                // fit neither case are not listed and keep their stored value.
                if (is(flag, "B") || (code == 8 && is(c.q1flag34, "Y")))
                    earn.push_back({q.value(0).toInt(), q.value(3).toDouble()});
                else if (is(flag, "N"))
                    earn.push_back({q.value(0).toInt(), convertAtRate(q.value(2).toDouble(), rate)});
            }
        } else {
            QSqlQuery q = db.exec(QStringLiteral("select y1seq, y1allow, ") + ytdAllowValue() + QStringLiteral(" from qvytdallow where y1comp = ? and y1number = ? "
                                                 "and y1year = ? and y1period = ? order by y1seq"),
                                  {c.c2comp, number, year, screenperiod});
            while (q.next()) {
                const int code = q.value(1).toInt();
                // Code 0 is converted whatever its flag; other codes need "N".
                if (code == 0 || is(nstflag.value(code), "N"))
                    ytd.push_back({q.value(0).toInt(), convertAtRate(q.value(2).toDouble(), rate)});
            }
        }
    }

    try {
        // Declared inside the try block, so it is gone before the handler shows its message.
        RunTransaction run;
        for (const PayeConvertedRow& r : result.totals.rows)
            db.exec(QStringLiteral("update qvtran set t1convertedpaye = ?, t1convertedgross = ?, t1usenostra = ? where "
                                   "t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                    {r.convertedpaye, r.convertedgross, r.usenostra.isEmpty() ? QVariant() : QVariant(r.usenostra),
                     c.c2comp, number, year, r.period});
        for (const LineValue& l : earn)
            db.exec(QStringLiteral("update qvearn set e2convertedamt = ? where e2comp = ? and e2number = ? and e2seq = ?"),
                    {l.value, c.c2comp, number, l.seq});
        if (!ytd.empty())
            forgetytdallowrows();
        for (const LineValue& l : ytd)
            db.exec(QStringLiteral("update qvytdallow set y1justrtgs = ? where y1comp = ? and y1number = ? and y1year = ? "
                                   "and y1period = ? and y1seq = ?"),
                    {l.value, c.c2comp, number, year, screenperiod, l.seq});
        run.commit();
        // Reached only once the commit has returned, so a failing commit leaves it false.
        result.written = true;
    } catch (const DbError& e) {
        // The failure goes no further than this message; the caller still receives the totals.
        result.failed = true;
        dialogs().message(QStringLiteral("The US$ conversions of Employee ") + number + QStringLiteral(" were not saved: ")
                          + e.message());
    }
    return result;
}

} // namespace qv
