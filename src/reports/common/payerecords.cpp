// The PAYE record routines of reports 1, 22, 156 and 157.
#include "reports/common/payerecords.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/pensionlevy.h"
#include "reports/common/coderecords.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/common/payereads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::row;
long double payeRecAmt(Amt a) { return commonrun().amt[size_t(a)]; }
using reportshared::select;
bool everyone() { return commonrun().allflag == Y; }

using reportshared::modeOf;
using reportshared::zigPaid2024;

// The employee's year-to-date rows of the codes in viewyear, fromperiod .. toperiod.
std::vector<YtdDedn> ytdRows(const QString& codes)
{
    const Context& c = ctx();
    std::vector<YtdDedn> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2period, y2dedn, y2amt from qvytddedn where y2comp = ? and y2number = ? and "
                                                    "y2year = ? and y2period >= ? and y2period <= ? and y2dedn in (")
                                         + codes + QStringLiteral(") order by y2period, y2seq"),
                                     {c.c2comp, c.m1number, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), 0, q.value(2).toDouble()});
    return out;
}

// The employee's year-to-date PAYE rows in viewyear, fromperiod .. toperiod, in period order.
const std::vector<YtdDedn>& ytdRows()
{
    const Context& c = ctx();
    std::shared_ptr<PayeYtdRows>& cache = commonrun().payeytd;
    // A row of amount 0 counts only when every employee is listed; otherwise the engine leaves it out.
    const bool zeros = everyone();
    if (!cache || cache->comp != c.c2comp || cache->year != c.viewyear || cache->from != c.fromperiod || cache->to != c.toperiod
        || cache->zeros != zeros) {
        // Read as the run started, on a connection of its own, when read for this very company,
        // year, range and switch; otherwise read here. Rows cut short by an error are not the
        // year's PAYE: the run stops rather than list part of it.
        cache.reset();
        std::shared_ptr<PayeYtdRows> rows = takepayeytdrows(c.c2comp, c.viewyear, c.fromperiod, c.toperiod, zeros);
        if (!rows)
            rows = readpayeytdrows([](const QString& sql, const QVariantList& binds) { return dm().ibquorin.exec(sql, binds); }, {}, c.c2comp,
                                   c.viewyear, c.fromperiod, c.toperiod, zeros);
        cache = std::move(rows);
    }
    static const std::vector<YtdDedn> none;   // an employee without PAYE rows
    const auto it = cache->rows.constFind(reportshared::numberKey(c.m1number));
    return it == cache->rows.constEnd() ? none : *it;
}

// Whether the local PAYE of period `p` of the range is restated in ZWG. The ZWL periods of 2024
// are printed in ZWG once the company pays with ZiG: each period by the mark its own company-total
// row holds, not by the mark of the period the session is in (which, between a close and the next
// generation, has no row and reads as ZWL). Settled once for the run's company, year and range.
bool restatedPeriod(int p)
{
    const Context& c = ctx();
    CommonRun& run = commonrun();
    // The key is made again only when the company, year or range changes (this is asked for every
    // PAYE figure of the range).
    static struct {
        QString comp;
        int year = 0, from = 0, to = 0;
        QString key;
    } last;
    if (last.key.isEmpty() || last.comp != c.c2comp || last.year != c.viewyear || last.from != c.fromperiod || last.to != c.toperiod) {
        last.comp = c.c2comp;
        last.year = c.viewyear;
        last.from = c.fromperiod;
        last.to = c.toperiod;
        last.key = QStringLiteral("%1|%2|%3|%4").arg(c.c2comp).arg(c.viewyear).arg(c.fromperiod).arg(c.toperiod);
    }
    const QString& of = last.key;
    if (run.payerestatedof != of) {
        run.payerestated = c.viewyear == 2024 && zigPaid2024() ? zwlPeriods2024(c.fromperiod, c.toperiod) : std::vector<int>{};
        run.payerestatedof = of;
    }
    return std::find(run.payerestated.begin(), run.payerestated.end(), p) != run.payerestated.end();
}

// A local PAYE figure of period `p` as printed (PAYE 100, its adjustment 131, ZIMRA's local
// figure of the month): restated in ZWG in a restated period.
long double localPaye(int p, long double amount) { return restatedPeriod(p) ? b10cents(amount / 2498.7242L) : amount; }

} // namespace

void ytdpayerecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    const QString& box = run.boxes.boxes.cmbnostra;
    const bool both = box == QLatin1String("Both");
    if (c.callmode == QLatin1String("P")) {
        const int viewperiod = c.viewperiod;
        for (const YtdDedn& d : ytdRows()) {
            if (d.amount == 0 && !everyone())
                continue;
            select();
            c.viewperiod = d.period;
            const QString mode = modeOf(d.period);
            if (mode == QLatin1String("A") || d.code == 111) {
                row(2) += d.amount;
                if (both) {
                    const long double levy = a341aidspart(d.amount);
                    row(7) += levy;
                    row(10) += d.amount - levy;
                } else {
                    row(4) += d.amount;
                }
            } else if (d.code == 100) {
                // 2024 once ZiG was used: the ZWL PAYE of the periods before it in ZWG.
                const long double local = localPaye(d.period, d.amount);
                row(1) += local;
                if (both) {
                    const long double levy = a341aidspart(local);
                    row(3) += levy;
                    row(4) += local - levy;
                }
            }
            if (mode != QLatin1String("A") && d.code == 100 && !both) {
                const long double usd = b05frate(d.amount);
                row(3) += usd;
                row(4) += usd;
            }
        }
        c.viewperiod = viewperiod;
        // "Print Salary": the year's salary beside the PAYE (not on report 1).
        if (run.boxes.boxes.cmbsalary == QLatin1String("Yes") && c.reportno != 1) {
            ytdallowrecord();
            select();
        }
        return;
    }
    readcurrentamounts();
    const long double rtgspaye = payeRecAmt(Amt::rtgspaye), nstpaye = payeRecAmt(Amt::nstpaye);
    row(5) += payeRecAmt(Amt::netsal);
    row(6) += payeRecAmt(Amt::nstsal);
    row(1) += rtgspaye;
    row(2) += nstpaye;
    if (box == QLatin1String("ZWG")) {
        const long double x = b04nstamt(nstpaye);
        row(3) += x;
        row(4) += rtgspaye + x;
    } else if (box == QLatin1String("US$")) {
        const long double x = b05frate(rtgspaye);
        row(3) += x;
        row(4) += nstpaye + x;
    } else {
        const long double local = a341aidspart(rtgspaye), usd = a341aidspart(nstpaye);
        row(3) += local;
        row(4) += rtgspaye - local;
        row(7) += usd;
        row(10) += nstpaye - usd;
    }
    if (rtgspaye != 0 || nstpaye != 0 || everyone())
        select();
}

namespace {

void addPaye(long double amount)
{
    const long double levy = a341aidspart(amount);
    row(1) += amount - levy;
    row(2) += levy;
    row(3) += amount;
    row(9) += amount - levy;
    row(7) += levy;
    row(8) += amount;
}

void addAdjustment(long double amount)
{
    const long double levy = a341aidspart(amount);
    row(4) += amount - levy;
    row(5) += levy;
    row(6) += amount;
    row(9) += amount - levy;
    row(7) += levy;
    row(8) += amount;
}

} // namespace

void payeadjustrecord()
{
    Context& c = ctx();
    const int r = c.reportno;
    for (int k = 1; k <= 9; ++k)
        row(k) = 0;
    c.willprint = N;
    if (c.callmode == QLatin1String("P")) {
        // Report 157 takes the US$ figures: a US$-only period's, and the US$ codes 111 and 132
        // in the others; report 156 the local ones likewise.
        const QString own = r == 157 ? QStringLiteral("A") : N;
        const int payecode = r == 157 ? 111 : 100;
        for (const YtdDedn& d : ytdRows(QStringLiteral("100, 111, 131, 132"))) {
            if (d.amount == 0 && !everyone())
                continue;
            const bool ownPeriod = modeOf(d.period) == own;
            // 2024's ZWL PAYE and adjustments in ZWG beside the ZWG ones (the US$ lines as they are).
            const long double amount = d.code == 100 || d.code == 131 ? localPaye(d.period, d.amount) : (long double)d.amount;
            if ((d.code == 100 || d.code == 111) && (ownPeriod || d.code == payecode)) {
                select();
                addPaye(amount);
            } else if ((d.code == 131 || d.code == 132) && (ownPeriod || d.code == 132)) {
                select();
                addAdjustment(amount);
            }
        }
        return;
    }
    readcurrentamounts();
    const long double nstpaye = payeRecAmt(Amt::nstpaye), rtgspaye = payeRecAmt(Amt::rtgspaye), paye = payeRecAmt(Amt::paye);
    const long double zwgadjust = payeRecAmt(Amt::zwgadjust), usdadjust = payeRecAmt(Amt::usdadjust);
    if (nstpaye == 0 && rtgspaye == 0 && paye == 0 && zwgadjust == 0 && usdadjust == 0)
        return;
    if (!((r == 157 && c.p7flag122 != N) || (r == 156 && c.p7flag122 != QLatin1String("A"))))
        return;
    const bool single = (r == 157 && c.p7flag122 == QLatin1String("A")) || (r == 156 && c.p7flag122 == N);
    const long double payeamt = single ? paye : r == 157 ? nstpaye : rtgspaye;
    if (payeamt != 0 || everyone()) {
        select();
        addPaye(payeamt);
    }
    const long double adjust = r == 157 ? usdadjust : zwgadjust;
    if (adjust != 0 || everyone()) {
        select();
        addAdjustment(adjust);
    }
}


// ---- ZIMRA's PAYE beside the employee's own ---------------------------------------------------

namespace {

// The calendar month of a period of viewyear (0 when unknown).
int monthOf(int p)
{
    const Context& c = ctx();
    return p >= 0 && p < int(c.periodcalmonth.size()) ? c.periodcalmonth[size_t(p)] : 0;
}

std::array<bool, 13>& zimraMonths()
{
    static thread_local std::array<bool, 13> months{};
    return months;
}

} // namespace

void zimracompare()
{
    Context& c = ctx();
    std::array<bool, 13>& marked = zimraMonths();
    marked.fill(false);
    const int viewperiod = c.viewperiod;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select z2month, coalesce(z2zimusd, 0) + coalesce(z2zimuaids, 0), coalesce(z2zimzwg, 0) + "
                                                    "coalesce(z2zimzaids, 0) from qvzimratax where z2comp = ? and z2number = ? and z2year = ? "
                                                    "order by z2month"),
                                     {c.c2comp, c.m1number, c.viewyear});
    while (q.next()) {
        const int month = q.value(0).toInt();
        if (month < 1 || month > 12)
            continue;
        const int period = c.monthperiod[size_t(month)];
        if (period < c.fromperiod || period > c.toperiod || period <= 0)
            continue;
        marked[size_t(month)] = true;
        // ZIMRA's local figure of a 2024 ZWL month restated in ZWG as ours are; its US$ equivalent
        // from the ZWL amount at the period's own rate.
        const long double usd = q.value(1).toDouble(), zwlOrZwg = q.value(2).toDouble(), zwg = localPaye(period, zwlOrZwg);
        c.viewperiod = period;
        const QString mode = modeOf(period);
        select();
        if (mode != N)
            row(13) += usd;
        if (mode != QLatin1String("A"))
            row(14) += zwg;
        if (mode == QLatin1String("A"))
            row(4) += usd;
        else if (mode == N)
            row(6) += zwg;
        else if (mode == QLatin1String("C") || mode == QLatin1String("E")) {
            row(4) += usd;
            row(6) += zwg;
            const long double z = b05frate(zwlOrZwg);
            row(7) += z;
            row(9) += z;
            row(10) += z + usd;
            row(12) += z + usd;
        }
    }
    c.viewperiod = viewperiod;
    // A month of the range without ZIMRA's figures.
    CommonRun& run = commonrun();
    run.zimramissing.clear();
    for (int p = std::max(c.fromperiod, 1); p <= c.toperiod; ++p) {
        const int month = monthOf(p);
        if (month >= 1 && month <= 12 && !marked[size_t(month)])
            run.zimramissing = QStringLiteral("*");
    }
    // The row carries the mark in its print column.
    if (!run.zimramissing.isEmpty())
        c.repprint = run.zimramissing;
}

void zimrapost()
{
    Context& c = ctx();
    const std::array<bool, 13>& marked = zimraMonths();
    const int viewperiod = c.viewperiod;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1paye, t1nstpaye, t1rtpaye from qvtran where t1comp = ? and "
                                                    "t1number = ? and t1year = ? and t1period >= ? and t1period <= ? order by t1period"),
                                     {c.c2comp, c.m1number, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        const int period = q.value(0).toInt();
        const int month = monthOf(period);
        if (month < 1 || month > 12 || !marked[size_t(month)])
            continue;
        const long double paye = q.value(1).toDouble(), nstpaye = q.value(2).toDouble(), rtgspaye = q.value(3).toDouble();
        c.viewperiod = period;
        const QString mode = modeOf(period);
        if (mode == QLatin1String("A")) {
            row(3) += paye;
            row(4) -= paye;
        } else if (mode == N) {
            row(5) += localPaye(period, paye);
            row(6) -= localPaye(period, paye);
        } else if (mode == QLatin1String("C") || mode == QLatin1String("E")) {
            row(3) += nstpaye;
            row(4) -= nstpaye;
            row(5) += localPaye(period, rtgspaye);
            row(6) -= localPaye(period, rtgspaye);
            const long double r = b05frate(rtgspaye);
            row(8) += r;
            row(9) -= r;
            row(11) += r + nstpaye;
            row(12) -= r + nstpaye;
        }
    }
    c.viewperiod = viewperiod;
}

void zimrasplit(bool current)
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    for (int k = 3; k <= 14; ++k)
        row(k) = 0;
    run.zimramissing.clear();
    select();
    // ZIMRA's figures of the employee's year by month (PAYE with the levy), read once.
    std::array<long double, 13> zusd{}, zzwg{};
    std::array<bool, 13> sent{};
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select z2month, coalesce(z2zimusd, 0) + coalesce(z2zimuaids, 0), coalesce(z2zimzwg, 0) + "
                                                        "coalesce(z2zimzaids, 0) from qvzimratax where z2comp = ? and z2number = ? and z2year = ?"),
                                         {c.c2comp, c.m1number, c.viewyear});
        while (q.next()) {
            const int month = q.value(0).toInt();
            if (month < 1 || month > 12)
                continue;
            sent[size_t(month)] = true;
            zusd[size_t(month)] += q.value(1).toDouble();
            zzwg[size_t(month)] += q.value(2).toDouble();
        }
    }
    struct Own {
        int period;
        long double paye, nstpaye, rtgspaye, zwgadjust, usdadjust;
    };
    std::vector<Own> periods;
    if (current) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3paye, m3nstpaye, m3rtgspaye, m3zwgadjust, m3usdadjust from qvmtd "
                                                        "where m3comp = ? and m3number = ?"),
                                         {c.c2comp, c.m1number});
        if (q.next())
            periods.push_back({c.c2period, q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                               q.value(4).toDouble()});
        else
            periods.push_back({c.c2period, 0, 0, 0, 0, 0});
    } else {
        std::map<int, Own> read;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1paye, t1nstpaye, t1rtpaye, t1zwgadjust, t1usdadjust from qvtran "
                                                        "where t1comp = ? and t1number = ? and t1year = ? and t1period >= ? and t1period <= ?"),
                                         {c.c2comp, c.m1number, c.viewyear, c.fromperiod, c.toperiod});
        while (q.next()) {
            Own& o = read[q.value(0).toInt()];
            o.period = q.value(0).toInt();
            o.paye += q.value(1).toDouble();
            o.nstpaye += q.value(2).toDouble();
            o.rtgspaye += q.value(3).toDouble();
            o.zwgadjust += q.value(4).toDouble();
            o.usdadjust += q.value(5).toDouble();
        }
        // Every period of the range, paid or not: ZIMRA's figures of a month stand without ours.
        for (int p = std::max(c.fromperiod, 1); p <= c.toperiod; ++p) {
            auto f = read.find(p);
            periods.push_back(f != read.end() ? f->second : Own{p, 0, 0, 0, 0, 0});
        }
    }
    for (const Own& o : periods) {
        const int month = monthOf(o.period);
        const bool known = month >= 1 && month <= 12;
        if (!known || !sent[size_t(month)])
            run.zimramissing = QStringLiteral("*");
        const long double usdtax = known ? zusd[size_t(month)] : 0, zwgtax = known ? zzwg[size_t(month)] : 0;
        const QString mode = modeOf(o.period);
        // Our own PAYE paid, each currency, and with its adjustment.
        if (mode == QLatin1String("A")) {
            row(3) += o.paye;
            row(8) += o.paye;
        } else if (mode == N) {
            row(5) += localPaye(o.period, o.paye);
            row(11) += localPaye(o.period, o.paye);
        } else {
            row(3) += o.nstpaye;
            row(8) += o.nstpaye;
            row(5) += localPaye(o.period, o.rtgspaye);
            row(11) += localPaye(o.period, o.rtgspaye);
        }
        if (mode != N) {
            row(13) += usdtax;
            row(6) += o.usdadjust;
            row(8) += o.usdadjust;
        }
        if (mode != QLatin1String("A")) {
            row(14) += localPaye(o.period, zwgtax);
            row(7) += localPaye(o.period, o.zwgadjust);
            row(11) += localPaye(o.period, o.zwgadjust);
        }
    }
    // The differences of the range's totals: ZIMRA's less ours, then ours with the adjustments
    // less ZIMRA's.
    row(4) = row(13) - row(3);
    row(9) = row(14) - row(5);
    row(10) = row(8) - row(13);
    row(12) = row(11) - row(14);
    if (!run.zimramissing.isEmpty())
        c.repprint = run.zimramissing;
}

} // namespace qv
