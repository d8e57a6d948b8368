// Report 23: WCIF and NSSA of one period of the employee in hand.
#include "reports/statutory/nssarecord.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/wcif.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"

#include <QSet>
#include <stdexcept>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

bool past() { return ctx().callmode == QLatin1String("P"); }

using reportshared::modeOf;
using reportshared::twoCurrencies;

// The period's cross rate (local currency per US$): the current period's for scope "C".
long double crossRate(int p)
{
    const Context& c = ctx();
    if (!past())
        return c.c3crossrate;
    return p >= 0 && p < int(c.periodrate.size()) ? c.periodrate[size_t(p)] : 0;
}

// The period's ZiG conversion rate; the fixed rate of the changeover where none is kept.
long double zigRate(int p)
{
    const Context& c = ctx();
    const long double rate = !past() ? c.c3zigrate : p >= 0 && p < int(c.periodconvrate.size()) ? c.periodconvrate[size_t(p)] : 0;
    return rate > 0 ? rate : 2498.7242L;
}

void readNssaRates()
{
    CommonRun& run = commonrun();
    if (run.nssaread)
        return;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c2nssae, c2nssac from qvcompany where c2comp = ?"), {ctx().c2comp});
    if (q.next()) {
        run.c2nssae = q.value(0).toDouble();
        run.c2nssac = q.value(1).toDouble();
    }
    run.nssaread = true;
}

// The employees and periods of viewyear that have year-to-date allowance and deduction rows,
// read once a run.
struct YtdRowKeys {
    QString comp;
    int year = -1;
    const void* run = nullptr;
    QSet<QString> allow, dedn;
    // Whether the employee asked for last has any row at all: most periods of a walk are asked
    // for the same employee one after another, and most employees have none.
    QString lastNumber;
    bool lastAny = false;
    QSet<QString> numbers;   // the stored numbers of every row (reportshared::numberKey)
};
YtdRowKeys& ytdRowKeys()
{
    static thread_local YtdRowKeys keys;
    const Context& c = ctx();
    CommonRun& run = commonrun();
    if (run.ytdkeysread && keys.comp == c.c2comp && keys.year == c.viewyear)
        return keys;
    keys = YtdRowKeys{};
    keys.comp = c.c2comp;
    keys.year = c.viewyear;
    auto load = [&](const QString& sql, QSet<QString>& into) {
        QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp, ytdYear(c.viewyear)});
        while (q.next()) {
            const QString number = reportshared::numberKey(q.value(0));
            into.insert(number + QLatin1Char('|') + QString::number(q.value(1).toInt()));
            keys.numbers.insert(number);
        }
    };
    load(QStringLiteral("select distinct y1number, y1period from qvytdallow where y1comp = ? and y1year = ?"), keys.allow);
    load(QStringLiteral("select distinct y2number, y2period from qvytddedn where y2comp = ? and y2year = ?"), keys.dedn);
    run.ytdkeysread = true;
    return keys;
}

// True for a consultant (employee type "N"; "P" without a personal record). Only the company's
// personal records whose type may read "N" are read, once a run: most employees are none.
bool consultant()
{
    static thread_local QSet<QString> consultants;
    // The employee asked for last: the rule asks once per period of the same one.
    static thread_local QString lastNumber;
    static thread_local bool lastConsultant = false;
    const Context& c = ctx();
    CommonRun& run = commonrun();
    if (!run.typesread) {
        consultants.clear();
        lastNumber.clear();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6number, p6etype from qvpersonal where p6comp = ? and p6etype like '%N%'"),
                                         {c.c2comp});
        while (q.next())
            if (q.value(1).toString().trimmed() == N)
                consultants.insert(reportshared::numberKey(q.value(0)));
        run.typesread = true;
    } else if (!lastNumber.isNull() && c.m1number == lastNumber) {
        return lastConsultant;
    }
    lastNumber = c.m1number;
    lastConsultant = !consultants.isEmpty() && consultants.contains(reportshared::numberKey(c.m1number));
    return lastConsultant;
}

} // namespace

long double nssaUsdShare(long double usd, long double local, long double crossrate)
{
    const long double whole = usd + local / crossrate;
    return whole == 0 ? 0 : usd / whole;
}

void b18wcif()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    auto A = [&run](Amt a) -> long double& { return run.amt[size_t(a)]; };
    const int p = c.viewperiod;
    const QString mode = modeOf(p);
    run.wcifamt = run.usdwcifamt = 0;
    const bool usdReport = request().currencychoice == Y;
    if (!past()) {
        // The current period: the WCIF amounts the pay generation kept in the month-to-date record.
        run.wcifamt = usdReport ? A(Amt::usdwcifamt) : A(Amt::wcifamt);
        run.usdwcifamt = usdReport ? 0 : A(Amt::usdwcifamt);
        run.wcifbase = A(Amt::wcifamt);
        run.usdwcifbase = A(Amt::usdwcifamt);
        return;
    }
    if (c.viewyear < 2025 && mode != QLatin1String("A") && periodZigMark(p) == Y) {
        const long double rate = zigRate(p);
        for (Amt a : {Amt::nssae, Amt::nssac, Amt::netsal, Amt::backpaysal, Amt::zwllvepay})
            A(a) = b10cents(A(a) / rate);
    }
    // The period's regular allowances and short time from the year-to-date rows (an employee and
    // period without such rows is not looked up).
    PayEmployee& e = payemp();
    e.zwgstdedns = e.usdstdedns = e.wcifallow = e.wcifusdallow = e.wcifcompare = 0;
    YtdRowKeys& keys = ytdRowKeys();
    if (keys.lastNumber.isNull() || keys.lastNumber != c.m1number) {
        keys.lastNumber = c.m1number;
        keys.lastAny = keys.numbers.contains(reportshared::numberKey(c.m1number));
    }
    if (keys.lastAny) {
        const QString key = reportshared::numberKey(c.m1number) + QLatin1Char('|') + QString::number(p);
        if (keys.allow.contains(key))
            d363accumallows();
        if (keys.dedn.contains(key))
            d369accumstime();
    }
    WcifHistoryPeriod h;
    WcifPeriod& in = h.in;
    in.mode = mode;
    in.rate = crossRate(p);
    in.netsal = A(Amt::netsal);
    in.usdsal = A(Amt::nstsal);
    in.zwgstdedns = e.zwgstdedns;
    in.usdstdedns = e.usdstdedns;
    in.allow = e.wcifallow;
    in.usdAllow = e.wcifusdallow;
    h.backpaysal = A(Amt::backpaysal);
    h.zwllvepay = A(Amt::zwllvepay);
    h.usdlvepay = A(Amt::usdlvepay);
    h.usbackpay = A(Amt::usbackpay);
    h.usdChoiceB = request().currencychoice == QLatin1String("B");
    const WcifBases bases = wcifHistoryBases(h);
    run.wcifbase = bases.local;
    run.usdwcifbase = bases.usd;
    if (usdReport) {
        run.wcifamt = run.usdwcifbase;
    } else {
        run.wcifamt = run.wcifbase;
        run.usdwcifamt = run.usdwcifbase;
    }
}

void nssaaccum()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    auto A = [&run](Amt a) -> long double& { return run.amt[size_t(a)]; };
    auto row = [&run](int k) -> long double& { return run.rowamt[size_t(k)]; };
    const int p = c.viewperiod;
    const QString mode = modeOf(p);
    long double insurable = A(Amt::nssai);
    if (c.viewyear == 2025 && c.c2period < 11 && twoCurrencies(mode) && A(Amt::usdlvepay) != 0) {
        A(Amt::usdlvepay) = 0;
        A(Amt::zwllvepay) = 0;
    }
    const QString& box = run.boxes.boxes.cmbnostra;
    if (twoCurrencies(mode) && (box == QLatin1String("US$") || box == QLatin1String("ZWG"))) {
        const long double local = A(Amt::salary) + A(Amt::backpaysal) + A(Amt::zwllvepay);
        const long double usd = A(Amt::nstsal) + A(Amt::nststamt) + A(Amt::usdlvepay) + A(Amt::usbackpay);
        const long double rate = crossRate(p);
        if (rate == 0)
            throw std::runtime_error(QStringLiteral("The cross rate of period %1 of %2 is 0: its NSSA earnings cannot be split by currency")
                                         .arg(p)
                                         .arg(c.viewyear)
                                         .toStdString());
        const long double share = nssaUsdShare(usd, local, rate);
        insurable = box == QLatin1String("US$") ? b10cents(insurable * share / rate) : b10cents((1 - share) * insurable);
    }
    if (A(Amt::nssae) != 0 || A(Amt::nssac) != 0 || A(Amt::usdnssae) != 0 || A(Amt::usdnssac) != 0) {
        readNssaRates();
        const long double contrib = b10cents(insurable * (run.c2nssae + run.c2nssac) / 100);
        auto rounded = [&A] {
            A(Amt::nssae) = b10cents(A(Amt::nssae));
            A(Amt::nssac) = b10cents(A(Amt::nssac));
            return A(Amt::nssae) + A(Amt::nssac);
        };
        const bool usdOnly = mode == QLatin1String("A");
        if (box == QLatin1String("Both")) {
            if (usdOnly) {
                row(5) += rounded();
            } else {
                const long double local = rounded();
                row(5) += A(Amt::usdnssae) + A(Amt::usdnssac);
                row(4) += local;
            }
        } else if (box == QLatin1String("ZWG")) {
            if (!usdOnly)
                row(4) += rounded();
        } else if (box == QLatin1String("US$")) {
            row(4) += usdOnly ? rounded() : A(Amt::usdnssae) + A(Amt::usdnssac);
        }
        if (box != QLatin1String("Both") && c.c2paid == QLatin1String("M"))
            row(5) += contrib;
        run.readdone = Y;
        row(3) = insurable;
    }
}

void nssarule()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    auto row = [&run](int k) -> long double& { return run.rowamt[size_t(k)]; };
    run.wcifamt = run.usdwcifamt = 0;
    if (consultant())
        return;
    if (!past())
        c.viewperiod = c.c2period;
    b18wcif();
    row(1) += run.wcifamt;
    run.wcifamttotal += run.wcifamt;
    // The WCIF rate of his council (the councils in use read once a run); the company's own
    // council's rate when his is not among them. Looked up once for his periods: the rule asks
    // for each period of the same employee one after another.
    static thread_local struct {
        bool valid = false;
        QString nec, nst;
        double wcif = 0;
        bool found = false;
    } council;
    if (!run.necread) {
        b91numnec();
        run.necread = true;
        council.valid = false;
    }
    if (!council.valid || council.nec != c.m1nec) {
        // A council found sets his mark: one no council holds tells that none was.
        static const QString unset = QStringLiteral("\x01none");
        c.necwcif = c.companywcif;
        const QString nstBefore = c.empnecnst;
        c.empnecnst = unset;
        b91whichnec();
        const bool found = c.empnecnst != unset;
        if (!found)
            c.empnecnst = nstBefore;
        council = {true, c.m1nec, c.empnecnst, c.necwcif, found};
    } else {
        // As the lookup leaves them: his council's rate and mark, or the company's rate and the
        // mark as it stood.
        c.necwcif = council.found ? council.wcif : c.companywcif;
        if (council.found)
            c.empnecnst = council.nst;
    }
    const long double rate = c.necwcif;
    run.wcif = b10cents(run.wcifamt * rate / 100);
    row(2) += run.wcif;
    run.wcifrun21 += run.wcif;
    run.wcifbasetotal += run.wcifbase;
    row(19) += run.wcifamt;
    row(20) += run.usdwcifamt;
    row(6) += run.usdwcifamt;
    run.usdwcifamttotal += run.usdwcifamt;
    run.usdwcif = b10cents(run.usdwcifamt * rate / 100);
    row(7) += run.usdwcif;
    run.wcifrun22 += run.wcif;
    nssaaccum();
    if (run.wcif > 0 || run.usdwcifamt > 0 || run.readdone == Y)
        c.willprint = Y;
}

} // namespace qv
