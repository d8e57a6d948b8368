#include "returns/nssa/nssap4.h"

#include "common/ytdvalues.h"
#include "common/amounts.h"
#include "common/release.h"
#include "common/startup.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "employees/idindexes.h"
#include "payroll/calc/wcif.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"
#include "reports/engine/reportoutput.h"
#include "returns/returntext.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace qv::nssa {

namespace {

using returns::is;
bool mixed(const QString& mode) { return is(mode, "E") || is(mode, "C"); }

QString fixed(long double amount, int decimals)
{
    const long double scale = decimals == 2 ? 100.0L : 10000.0L;
    const long long units = std::llround(amount * scale);
    if (units == 0)
        return decimals == 2 ? QStringLiteral("0.00") : QStringLiteral("0.0000");
    const long long whole = std::llabs(units) / (long long)scale, part = std::llabs(units) % (long long)scale;
    return (units < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + QLatin1Char('.')
           + QString::number(part).rightJustified(decimals, QLatin1Char('0'));
}

bool fitsCp1252(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))   // ASCII and the Latin-1 letters: the same in 1252
            continue;
        if (rep::toCp1252(QString(c)) == "?")
            return false;
    }
    return true;
}

// Builds a line field by field; the first field that cannot be written is kept as the error.
class LineBuilder {
public:
    explicit LineBuilder(QString who) : who_(std::move(who)) {}
    void field(const QString& name, const QString& value, int width = 0)
    {
        if (!fitsCp1252(value) && error_.isEmpty())
            error_ = who_ + QStringLiteral(": ") + name + QStringLiteral(" \"") + value
                     + QStringLiteral("\" holds a character that the file cannot carry");
        const QString v = width > 0 ? value.rightJustified(width, QLatin1Char(' ')) : value;
        fields_ << csvField(v);
    }
    P4Line finish() const
    {
        P4Line l;
        l.error = error_;
        if (l.ok())
            l.bytes = rep::toCp1252(fields_.join(QLatin1Char(','))) + "\r\n";
        return l;
    }

private:
    QString who_, error_;
    QStringList fields_;
};

// "dd/mm/yyyy" as the four-character period text "yymm"; empty for a malformed date.
QString periodText(const QString& date)
{
    const QStringList parts = date.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3 || parts[2].size() != 4)
        return QString();
    return parts[2].mid(2, 2) + parts[1].rightJustified(2, QLatin1Char('0'));
}

// The month of a "dd/mm/yyyy" date; 0 when it is not one.
int monthOf(const QString& date)
{
    const QString d = date.trimmed();
    if (d.size() != 10 || d[2] != QLatin1Char('/') || d[5] != QLatin1Char('/'))
        return 0;
    const QChar a = d[3], b = d[4];
    if (!a.isDigit() || !b.isDigit())
        return 0;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

QString oneName(const QString& part)
{
    QString out;
    for (const QChar c : part)
        if (c.unicode() >= 0x20 && !QStringLiteral("\\/:*?\"<>|").contains(c))
            out += c;
    return out;
}

void needRate(long double rate, const char* why)
{
    if (rate <= 0)
        throw std::runtime_error(std::string("The exchange rate of the report is 0, so ") + why
                                 + " cannot be converted. Enter the period's rate first.");
}

} // namespace

QString p4Amount(long double amount) { return fixed(amount, 2); }
QString p4Rate(long double rate) { return fixed(rate, 4); }

P4Line p4HeaderLine(bool bothCurrencies, long double rate, bool exportMtd)
{
    LineBuilder b(QStringLiteral("Heading"));
    for (const char* t : {"SSRNumber", "WorksNumber", "SSNNumber", "NationalIDNumber", "Period", "BirthDate", "Surname",
                          "Firstname", "StartDate", "EndDate"})
        b.field(QStringLiteral("Heading"), QString::fromLatin1(t));
    if (bothCurrencies) {
        for (const char* t : {"Empl NSSA", "Comp NSSA", "Empl US$ NSSA", "Comp US$ NSSA", "Insurable", "ZWG APWCS", "US$ APWCS"})
            b.field(QStringLiteral("Heading"), QString::fromLatin1(t));
        b.field(QStringLiteral("Rate"), p4Rate(rate));
        b.field(QStringLiteral("Heading"), exportMtd ? QStringLiteral("MTD Salary") : QString());
        b.field(QStringLiteral("Heading"), exportMtd ? QStringLiteral("MTD Allowances") : QString());
        b.field(QStringLiteral("Heading"), exportMtd ? QStringLiteral("Insurable") : QString());
    } else {
        for (const char* t : {"POBSInsurableEarnings", "POBSContributions", "BasicAPWCS", "ActualInsurableEarnings"})
            b.field(QStringLiteral("Heading"), QString::fromLatin1(t));
        b.field(QStringLiteral("Rate"), p4Rate(rate));
    }
    return b.finish();
}

P4Line p4DetailLine(const P4Employee& e, bool bothCurrencies)
{
    LineBuilder b(QStringLiteral("Employee ") + e.number.trimmed());
    b.field(QStringLiteral("SSR number"), e.ssrNumber, 15);
    b.field(QStringLiteral("Employee number"), e.number, 5);
    b.field(QStringLiteral("NSSA number"), e.nssaNumber, 12);
    b.field(QStringLiteral("ID number"), e.idNumber, 12);
    b.field(QStringLiteral("Period"), e.period, 4);
    b.field(QStringLiteral("Date of birth"), e.birth, 10);
    b.field(QStringLiteral("Surname"), e.surname);
    b.field(QStringLiteral("First names"), e.firstNames);
    b.field(QStringLiteral("Start date"), e.start, 10);
    b.field(QStringLiteral("End date"), e.end.trimmed().isEmpty() ? QStringLiteral("31/12/9999") : e.end, 10);
    if (bothCurrencies) {
        b.field(QStringLiteral("Employee NSSA"), p4Amount(e.employeeNssa));
        b.field(QStringLiteral("Employer NSSA"), p4Amount(e.employerNssa));
        b.field(QStringLiteral("Employee US$ NSSA"), p4Amount(e.employeeUsdNssa));
        b.field(QStringLiteral("Employer US$ NSSA"), p4Amount(e.employerUsdNssa));
        b.field(QStringLiteral("Insurable"), p4Amount(e.insurable));
        b.field(QStringLiteral("ZWG APWCS"), p4Amount(e.localWcif));
        b.field(QStringLiteral("US$ APWCS"), p4Amount(e.usdWcif));
        b.field(QStringLiteral("MTD salary"), e.withMtd ? p4Amount(e.mtdSalary) : QString());
        b.field(QStringLiteral("MTD allowances"), e.withMtd ? p4Amount(e.mtdAllowances) : QString());
        b.field(QStringLiteral("MTD insurable"), e.withMtd ? p4Amount(e.mtdInsurable) : QString());
    } else {
        b.field(QStringLiteral("Insurable"), p4Amount(e.insurable));
        b.field(QStringLiteral("Total NSSA"), p4Amount(e.totalNssa));
        b.field(QStringLiteral("WCIF salary"), p4Amount(e.wcifSalary));
        b.field(QStringLiteral("Insurable"), p4Amount(e.insurable));
    }
    return b.finish();
}

QString p4FileName(const P4NameParts& p)
{
    QString title = p.title;
    if (p.current) {
        title = p.companyCode.trimmed() + QStringLiteral(" Current ") + p.title;
        if (p.basic)
            title += QStringLiteral(" Basic ");
    }
    if (!p.councilCode.trimmed().isEmpty())
        title += QLatin1Char(' ') + oneName(p.councilCode.trimmed());
    if (p.extras)
        title += QStringLiteral(" Extras");
    QString name = title + p.dateStamp;
    if (!p.current) {
        name += QLatin1Char(' ') + QString::number(p.year) + QStringLiteral(" Per ") + QString::number(p.fromPeriod);
        if (p.toPeriod != p.fromPeriod)
            name += QLatin1Char('-') + QString::number(p.toPeriod);
    }
    QString nssa = p.nssaNumber;
    nssa.remove(QLatin1Char(' '));
    name += QStringLiteral(" SSR ") + oneName(nssa.trimmed());
    name += is(p.currency, "Z") ? QStringLiteral(" - ZWG ") : is(p.currency, "B") ? QStringLiteral(" - Both ") : QStringLiteral(" - US$ ");
    return name + QLatin1Char('.') + p.extension;
}

void p4AccumulateRow(P4Accum& a, const P4Row& in, const P4Rules& r)
{
    P4Row row = in;
    const QString& mode = row.mode;
    const bool zwg = is(r.currency, "Z"), usd = is(r.currency, "U"), both = is(r.currency, "B");
    const long double rate = r.rate;
    if (mixed(mode))
        needRate(rate, "a period paid in both currencies");
    if (is(mode, "A") && zwg)
        needRate(rate, "a period paid in US$ in a ZWG report");
    // A period paid in ZWG only goes into a US$ report at the rate, as a US$ one goes into a ZWG
    // report: its ZWG figures are never added to US$ ones as they stand.
    const bool zwgIntoUsd = usd && is(mode, "N");
    if (zwgIntoUsd)
        needRate(rate, "a period paid in ZWG only in a US$ report");
    a.lastMode = mode;

    // Leave pay of mixed periods of 2025 before period 11 is not counted.
    if (row.usdLeave != 0 && r.year == 2025 && r.currentPeriod < 11 && mixed(mode)) {
        row.usdLeave = 0;
        row.zwlLeave = 0;
    }
    const long double localPay = row.salary + row.backpay + row.zwlLeave;
    const long double usdPay = row.usdSalary + row.usdStamt + row.usdLeave + row.usBackpay;
    // A period of both currencies splits its insurable earnings by the share of its pay in US$ at
    // the rate it was paid at, as the pay run split its contributions: at another period's rate
    // the US$ earnings and the employer's US$ share worked out from them are not what was paid.
    const long double splitRate = mixed(mode) && row.periodRate > 0 ? row.periodRate : rate;
    const long double divisor = splitRate > 0 ? usdPay + localPay / splitRate : 0;
    const long double usdShare = divisor != 0 ? usdPay / divisor : 0;

    // WCIF amounts of the row.
    WcifPeriod w;
    w.mode = mode;
    w.rate = rate > 0 ? rate : 1;
    w.netsal = row.netsal;
    w.usdsal = row.usdSalary;
    w.zwgstdedns = row.shortd;
    w.usdstdedns = row.shortud;
    w.allow = row.regZwl;
    w.usdAllow = row.regUsd;
    const WcifBase base = wcifBaseOf(w);
    long double local = base.local, usdAmt = base.usd;
    if (!(both && is(mode, "A")))
        local += row.backpay + row.zwlLeave;
    if (is(mode, "A"))
        usdAmt += row.backpay + row.zwlLeave;
    else if (mixed(mode))
        usdAmt += row.usdLeave + row.usBackpay;
    // A period paid in US$ only goes into a ZWG report at the rate: its WCIF earnings as its
    // contributions and insurable earnings.
    if (zwg && is(mode, "A"))
        local = b10cents(local * rate);
    a.localNetBase += row.netsal - row.shortd + row.backpay + row.zwlLeave;
    a.usdNetBase += row.usdSalary - row.shortud + row.usdLeave + row.usBackpay;
    a.regZwl += row.regZwl;
    a.regUsd += row.regUsd;
    a.regBoth += row.regBoth;
    a.usdEquivalent += base.usdEquivalent;
    a.regular = a.regular || base.regular;
    a.runningLocalWcif += local;
    a.runningUsdWcif += usdAmt;
    if (a.runningLocalWcif != 0 || a.runningUsdWcif != 0) {
        a.include = true;
        a.localWcif += local;
        a.usdWcif += usdAmt;
        // The single-currency WCIF salary, row by row in the report's currency: ZWG takes the local
        // amount (a US$-only period's at the rate), US$ a US$-only period's amount and a mixed
        // period's US$ part, a period paid in ZWG only its local amount at the rate.
        if (zwg)
            a.reportWcif += local;
        else if (usd && is(mode, "A"))
            a.reportWcif += local;
        else if (usd && mixed(mode))
            a.reportWcif += usdAmt;
        else if (zwgIntoUsd)
            a.reportWcif += b10cents(local / rate);
    }

    if (row.nssae == 0 && row.nssac == 0 && row.usdNssae == 0 && row.usdNssac == 0 && row.nssai == 0)
        return;
    a.paysNssa = true;
    a.include = true;
    long double insurable = row.nssai;
    if (usd && mixed(mode))
        insurable = b10cents(insurable * usdShare / splitRate);
    else if (zwg && mixed(mode))
        insurable = b10cents((1 - usdShare) * insurable);
    const long double combined = r.employeePercent + r.employerPercent;
    if (r.monthly && usd && mixed(mode)) {
        const long double total = b10cents(combined * insurable / 100);
        row.usdNssac = total - row.usdNssae;
    }
    if (is(mode, "A") && zwg)
        insurable = b10cents(insurable * rate);
    if (zwgIntoUsd)
        insurable = b10cents(insurable / rate);
    if (both) {
        if (is(mode, "A")) {
            a.employeeUsdNssa += row.nssae;
            a.employerUsdNssa += row.nssac;
        } else {
            a.employeeNssa += row.nssae;
            a.employerNssa += row.nssac;
            a.employeeUsdNssa += row.usdNssae;
            a.employerUsdNssa += row.usdNssac;
        }
    } else {
        a.singleUsdEmployee += row.usdNssae;
        a.singleUsdEmployer += row.usdNssac;
    }
    const long double rowTotal = b10cents(insurable * combined / 100);
    auto add = [&](long double e, long double c) {
        a.employeeNssa += e;
        a.employerNssa += c;
        a.totalNssa += e + c;
    };
    if (both) {
        if (r.monthly && r.reportNo == 2)
            a.totalNssa += rowTotal;
    } else if (zwg && is(mode, "A")) {
        add(b10cents(row.nssae * rate), b10cents(row.nssac * rate));
    } else if (zwg) {
        add(row.nssae, row.nssac);
    } else if (zwgIntoUsd) {
        add(b10cents(row.nssae / rate), b10cents(row.nssac / rate));
    } else if (is(mode, "A")) {
        add(row.nssae, row.nssac);
    } else {
        add(row.usdNssae, row.usdNssac);
    }
    if (row.month >= 1 && row.month <= 12) {
        a.monthLocalNssa[size_t(row.month)] += row.nssae + row.nssac;
        a.monthUsdNssa[size_t(row.month)] += row.usdNssae + row.usdNssac;
        a.monthRate[size_t(row.month)] = row.periodRate;
        a.monthInsurable[size_t(row.month)] = insurable;
    }
    a.insurable = insurable;
}

void p4WholeYearInsurable(P4Accum& a, const P4Rules& r)
{
    const long double combined = r.employeePercent + r.employerPercent;
    long double sum = 0;
    for (int m = 1; m <= 12; ++m) {
        if (r.year < 2024) {
            const long double contributions = a.monthUsdNssa[size_t(m)] * a.monthRate[size_t(m)] + a.monthLocalNssa[size_t(m)];
            if (contributions == 0)
                continue;
            if (combined == 0)
                throw std::runtime_error("The NSSA percentages of the year add up to 0, so the insurable earnings "
                                         "cannot be rebuilt from the contributions.");
            sum += b10cents(contributions / (combined / 100));
        } else {
            sum += a.monthInsurable[size_t(m)];
        }
    }
    a.insurable = sum;
}

long double p4WcifSalary(const P4Accum& a, const P4Rules&)
{
    return a.reportWcif;
}

namespace {

class P4Run {
public:
    P4Run(Database& db, const P4Options& o, Progress* p) : db_(db), o_(o), progress_(p) {}
    P4Result run();
    NssaWalk walk();

private:
    P4Rules rulesOf(long double rate) const;
    struct Period {
        QString mode, payday;
        long double rate = 0;
        bool preZig = false;  // 2024: the period was still paid in ZWL
        bool totals = false;  // the period has its company-total row
    };
    void readPeriods();
    Period period(int p) const
    {
        auto it = periods_.find(p);
        Period out = it == periods_.end() ? Period{} : it->second;
        if (out.mode.isEmpty())
            out.mode = o_.companyMode;
        return out;
    }
    struct EmployeeRows {
        std::vector<P4Row> rows;
        std::vector<int> periods;
        long double startLocal = 0, startUsd = 0;  // the month's WCIF amounts carried (current run)
    };
    void readRows();
    std::unordered_map<QString, EmployeeRows> rows_;

    Database& db_;
    const P4Options& o_;
    Progress* progress_;
    std::map<int, Period> periods_;
    struct YtdSums {
        long double regZwl = 0, regUsd = 0, shortd = 0, shortud = 0;
    };
    void readYtd();
    std::map<QString, std::map<int, YtdSums>> ytd_;   // employee -> period -> sums (range runs)
    struct Allow {
        QString type, reg, usd;
        bool counts() const  // an NSSA-able type, regular
        {
            return (type == QLatin1String("D") || type == QLatin1String("L") || type == QLatin1String("M") || type == QLatin1String("T")
                    || type == QLatin1String("U"))
                   && reg == QLatin1String("Y");
        }
    };
    void readAllowCodes();
    std::map<int, Allow> allows_;
    struct MtdSums {
        long double salary = 0, usdSalary = 0, allowances = 0;
    };
    void readMtd(const QString& payDay, int lastPeriod, long double rate);
    std::map<QString, MtdSums> mtd_;   // employee -> the month's weeks
    P4Result result_;
};

void P4Run::readPeriods()
{
    QSqlQuery q = db_.exec(QStringLiteral("select c7period, c7usenostra, c7zigused from qvcotots where c7comp = ? "
                                          "and c7ppt = '999' and c7taxyear = ?"),
                           {o_.comp, o_.year});
    while (q.next()) {
        Period& p = periods_[q.value(0).toInt()];
        p.mode = q.value(1).toString().trimmed();
        p.totals = true;
        const QString zig = q.value(2).toString().trimmed();
        p.preZig = o_.year == 2024 && (zig.isEmpty() || zig == QLatin1String("N"));
    }
    // The first three periods of 2024 were paid in ZWL everywhere.
    if (o_.year == 2024)
        for (int p = 1; p <= 3; ++p)
            periods_[p].preZig = periods_[p].preZig || isPreZigCompany(o_.comp) || !periods_[p].totals;
    QSqlQuery r = db_.exec(QStringLiteral("select c3period, c3crossrate, c3payday from qvcodates where c3comp = ? and c3year = ?"),
                           {o_.comp, o_.year});
    while (r.next()) {
        Period& p = periods_[r.value(0).toInt()];
        p.rate = r.value(1).isNull() ? 0 : (long double)r.value(1).toDouble();
        p.payday = r.value(2).toString().trimmed();
    }
}

// The regular allowances of the NSSA-able types (local, US$) and the short-time deductions
// (local, US$) of each employee and period of the range, by the codes' types and currency flags
// as the code tables keep them: an allowance counts when its type is one the insurable earnings
// take (D, L, M, T, U; Z as T; 95 and 99 taxable are not, 105 and 107 taxable are benefits) and it
// is regular (a type S never, a type B always; an allowance above 220 as its code less 220); in a
// period of one currency, or for a local code, it is local; a code in both currencies gives its
// local part; a US$ code its amount in US$. Short time is type S less codes 96 and 116, local by
// the code's currency flag.
void P4Run::readAllowCodes()
{
    std::map<int, Allow>& allows = allows_;
    QSqlQuery aq = db_.exec(QStringLiteral("select a1allow, a1type, a1reg, a1nstflag from qvallow where a1comp = ?"), {o_.comp});
    while (aq.next()) {
        const int code = aq.value(0).toInt();
        Allow a{aq.value(1).toString().trimmed(), aq.value(2).toString().trimmed(), aq.value(3).toString().trimmed()};
        if (a.type.isEmpty() || is(a.type, "Z"))
            a.type = QStringLiteral("T");
        if ((code == 95 || code == 99) && is(a.type, "T"))
            a.type = QStringLiteral("N");
        else if ((code == 105 || code == 107) && is(a.type, "T"))
            a.type = QStringLiteral("B");
        if (is(a.type, "S"))
            a.reg = QStringLiteral("N");
        else if (is(a.type, "B"))
            a.reg = QStringLiteral("Y");
        if (a.usd.isEmpty())
            a.usd = QStringLiteral("N");
        if (code == 95 || code == 100 || code == 102 || (is(a.usd, "B") && is(o_.companyMode, "A")))
            a.usd = QStringLiteral("Y");
        if (code == 104 || code == 105)
            a.usd = QStringLiteral("N");
        allows[code] = a;
    }
    for (auto& [code, a] : allows)
        if (code > 220 && allows.count(code - 220) && !allows[code - 220].reg.isEmpty())
            a.reg = allows[code - 220].reg;
}

void P4Run::readYtd()
{
    const std::map<int, Allow>& allows = allows_;
    std::map<int, QString> shortTime;   // code -> US$ flag, short-time codes only
    QSqlQuery dq = db_.exec(QStringLiteral("select d1dedn, d1type, d1nstflag from qvdedn where d1comp = ?"), {o_.comp});
    while (dq.next()) {
        const int code = dq.value(0).toInt();
        const QString type = dq.value(1).toString().trimmed();
        QString usd = dq.value(2).toString().trimmed();
        if (usd.isEmpty() || is(usd, "R") || is(type, "U") || code == 3 || code == 100)
            usd = QStringLiteral("N");
        if (code > 190)
            usd = QStringLiteral("Y");
        if (is(type, "S") && code != 96 && code != 116)
            shortTime[code] = usd;
    }
    const int year = o_.year == 2009 ? 3009 : o_.year;
    QSqlQuery yq = db_.exec(QStringLiteral("select y1number, y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(", y1rtgsamt, y1money from qvytdallow "
                                           "where y1comp = ? and y1year = ? and y1period >= ? and y1period <= ?"),
                            {o_.comp, year, o_.fromPeriod, o_.toPeriod});
    while (yq.next()) {
        const int code = yq.value(2).toInt();
        const auto a = allows.find(code);
        if (code <= 0 || code == 95 || code == 99 || code == 100 || a == allows.end())
            continue;
        if (!a->second.counts())
            continue;
        const int per = yq.value(1).toInt();
        const Period p = period(per);
        long double amount = yq.value(3).toDouble();
        if (p.preZig && !is(yq.value(5).toString().trimmed(), "A"))
            amount = b10cents(amount / (o_.zigRate > 0 ? o_.zigRate : (long double)kDefaultZigRate));
        YtdSums& y = ytd_[nssaKey(yq.value(0))][per];
        if (is(p.mode, "A") || is(p.mode, "N") || is(a->second.usd, "N"))
            y.regZwl += amount;
        else if (is(a->second.usd, "B"))
            y.regZwl += yq.value(4).toDouble();
        else
            y.regUsd += amount;
    }
    QSqlQuery sq = db_.exec(QStringLiteral("select y2number, y2period, y2dedn, y2amt from qvytddedn "
                                           "where y2comp = ? and y2year = ? and y2period >= ? and y2period <= ?"),
                            {o_.comp, year, o_.fromPeriod, o_.toPeriod});
    while (sq.next()) {
        const auto st = shortTime.find(sq.value(2).toInt());
        if (st == shortTime.end())
            continue;
        YtdSums& y = ytd_[nssaKey(sq.value(0))][sq.value(1).toInt()];
        (is(st->second, "N") ? y.shortd : y.shortud) += sq.value(3).toDouble();
    }
}

// The month-to-date columns of a payroll paid more often than monthly: the salary and the regular
// NSSA-able allowances of the weeks whose pay day falls in the month of the return's pay day, up to
// its last period, from this company's year-to-date allowances; a US$-only week's salary, the US$
// salary lines (95, 100) and a US$ allowance of a week of both currencies at the return's rate.
void P4Run::readMtd(const QString& payDay, int lastPeriod, long double rate)
{
    const QStringList parts = payDay.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return;
    std::vector<int> weeks;
    for (const auto& [p, per] : periods_) {
        const QStringList d = per.payday.split(QLatin1Char('/'));
        if (p >= 1 && p <= lastPeriod && d.size() == 3 && d[1].toInt() == parts[1].toInt() && d[2] == parts[2])
            weeks.push_back(p);
    }
    if (weeks.empty())
        return;
    const int year = o_.year == 2009 ? 3009 : o_.year;
    QSqlQuery q = db_.exec(QStringLiteral("select y1number, y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(", y1money from qvytdallow "
                                          "where y1comp = ? and y1year = ? and y1period >= ? and y1period <= ?"),
                           {o_.comp, year, weeks.front(), weeks.back()});
    auto times = [rate](long double x) { return b10cents(x * rate); };
    while (q.next()) {
        const int per = q.value(1).toInt();
        if (std::find(weeks.begin(), weeks.end(), per) == weeks.end())
            continue;
        const Period p = period(per);
        const int code = q.value(2).toInt();
        const QString money = q.value(4).toString().trimmed();
        long double amount = q.value(3).toDouble();
        if (p.preZig && !is(money, "A"))
            amount = b10cents(amount / (o_.zigRate > 0 ? o_.zigRate : (long double)kDefaultZigRate));
        MtdSums& m = mtd_[nssaKey(q.value(0))];
        if (code == 0) {
            if (is(p.mode, "A")) {
                amount = times(amount);
                m.usdSalary += amount;
            }
            m.salary += amount;
            continue;
        }
        if (code == 95 || code == 100) {
            m.salary += times(amount);
            m.usdSalary += times(amount);
            continue;
        }
        const auto a = allows_.find(code);
        if (a == allows_.end() || !a->second.counts())
            continue;
        const bool convert = is(p.mode, "A") || (is(money, "Y") && mixed(p.mode));
        m.allowances += convert ? times(amount) : amount;
    }
}

// Every stored row of the run, read once for the company: QVMTD for a current run, the QVTRAN rows
// of the range in period order per employee for a range run.
void P4Run::readRows()
{
    auto d = [](const QSqlQuery& q, int i) { return (long double)q.value(i).toDouble(); };
    if (o_.current) {
        QSqlQuery q = db_.exec(
            QStringLiteral("select m3nssae, m3nssac, m3nssai, m3usdnssae, m3usdnssac, m3salary, m3netsal, m3nstsal, "
                           "m3nststamt, m3shortdamt, m3shortudamt, m3backpaysal, m3usbackpay, m3usdlvepay, m3zwllvepay, "
                           "m3regzwlallow, m3regusdallow, m3regbothallow, m3wcifamt, m3usdwcifamt, m3number from qvmtd "
                           "where m3comp = ?"),
            {o_.comp});
        const Period p = period(o_.currentPeriod);
        while (q.next()) {
            EmployeeRows& e = rows_[nssaKey(q.value(20))];
            e.rows.push_back(P4Row{p.mode, monthOf(o_.currentPayDate), p.rate, d(q, 0), d(q, 1), d(q, 2), d(q, 3), d(q, 4), d(q, 5),
                                   d(q, 6), d(q, 7), d(q, 8), d(q, 9), d(q, 10), d(q, 11), d(q, 12), d(q, 13), d(q, 14), d(q, 15),
                                   d(q, 16), d(q, 17)});
            e.startLocal = d(q, 18);
            e.startUsd = d(q, 19);
        }
        return;
    }
    QSqlQuery q = db_.exec(
        QStringLiteral("select t1nssae, t1nssac, t1nssai, t1usdnssae, t1usdnssac, t1salary, t1netsal, t1nstsalary, "
                       "t1nststamt, t1shortdamt, t1shortudamt, t1backpaysal, %1, t1usdlvepay, t1zwllvepay, "
                       "t1regzwlallow, t1regusdallow, t1regbothallow, t1period, t1paydate, t1number from qvtran t "
                       "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?")
            .arg(tranUsdBackPay(QStringLiteral("t"))),
        {o_.comp, o_.year, o_.fromPeriod, o_.toPeriod});
    rows_.reserve(4096);
    const YtdSums none;
    while (q.next()) {
        const QString number = nssaKey(q.value(20));
        const int per = q.value(18).toInt();
        const Period p = period(per);
        P4Row row{p.mode, monthOf(q.value(19).toString()), p.rate, d(q, 0), d(q, 1), d(q, 2), d(q, 3), d(q, 4),
                  d(q, 5), d(q, 6), d(q, 7), d(q, 8), d(q, 9), d(q, 10), d(q, 11), d(q, 12), d(q, 13), d(q, 14),
                  d(q, 15), d(q, 16), d(q, 17)};
        // A 2024 period still paid in ZWL goes into a ZWG report at the ZiG conversion rate: its
        // contributions, pay and short time, and its insurable earnings with them, so the line
        // never sets ZWL earnings beside ZiG contributions.
        if (p.preZig && !is(p.mode, "A") && is(o_.currency, "Z")) {
            const long double zig = o_.zigRate > 0 ? o_.zigRate : (long double)kDefaultZigRate;
            for (long double* v : {&row.nssae, &row.nssac, &row.nssai, &row.salary, &row.netsal, &row.shortd})
                *v = b10cents(*v / zig);
        }
        // The period's own regular allowances and short time, from the year-to-date tables.
        const auto emp = ytd_.find(number);
        const YtdSums* y = &none;
        if (emp != ytd_.end()) {
            const auto sums = emp->second.find(per);
            if (sums != emp->second.end())
                y = &sums->second;
        }
        row.regZwl = y->regZwl;
        row.regUsd = y->regUsd;
        if (mixed(p.mode))
            row.regBoth = b10cents(p.rate > 0 ? y->regZwl / p.rate : 0) + y->regUsd;
        row.shortd = y->shortd;
        row.shortud = y->shortud;
        EmployeeRows& e = rows_[number];
        if (e.rows.empty()) {
            const size_t span = size_t(std::max(1, o_.toPeriod - o_.fromPeriod + 1));
            e.rows.reserve(span);
            e.periods.reserve(span);
        }
        e.periods.push_back(per);
        e.rows.push_back(std::move(row));
    }
    // Each employee's rows in period order.
    for (auto& [number, e] : rows_) {
        if (std::is_sorted(e.periods.begin(), e.periods.end()))
            continue;
        std::vector<size_t> order(e.rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return e.periods[a] < e.periods[b]; });
        std::vector<P4Row> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(e.rows[i]);
        e.rows = std::move(sorted);
    }
}

NssaWalk P4Run::walk()
{
    NssaWalk out;
    readPeriods();
    readAllowCodes();
    if (!o_.current)
        readYtd();
    readRows();
    const Period last = period(o_.current ? o_.currentPeriod : o_.toPeriod);
    const P4Rules rules = rulesOf(last.rate);
    out.rate = last.rate;
    out.payDay = o_.current ? o_.currentPayDate : last.payday;
    out.periodText = periodText(out.payDay);
    if (o_.exportMtd && !o_.monthly)
        readMtd(out.payDay, o_.current ? o_.currentPeriod : o_.toPeriod, last.rate);
    out.usdOnly = true;
    for (int p = o_.current ? o_.currentPeriod : o_.fromPeriod; p <= (o_.current ? o_.currentPeriod : o_.toPeriod); ++p)
        if (p > 0 && !is(period(p).mode, "A"))
            out.usdOnly = false;

    std::map<QString, QString> pptNssa;
    QSqlQuery pq = db_.exec(QStringLiteral("select p1ppt, p1nssano from qvppt where p1comp = ?"), {o_.comp});
    while (pq.next())
        pptNssa[nssaKey(pq.value(0))] = pq.value(1).toString().trimmed();

    // The employees of the ranges; their employment type and dates read once for the company.
    std::unordered_map<QString, QString> etypeOf;
    QSqlQuery tq = db_.exec(QStringLiteral("select p6number, p6etype from qvpersonal where p6comp = ?"), {o_.comp});
    while (tq.next())
        etypeOf[nssaKey(tq.value(0))] = tq.value(1).toString().trimmed();
    struct Dates {
        QString birth, start, end;
    };
    std::unordered_map<QString, Dates> datesOf;
    QSqlQuery dq = db_.exec(QStringLiteral("select d3number, d3birth, d3start, d3end from qvdates where d3comp = ?"), {o_.comp});
    while (dq.next())
        datesOf[nssaKey(dq.value(0))] = {dq.value(1).toString().trimmed(), dq.value(2).toString().trimmed(),
                                                     dq.value(3).toString().trimmed()};
    // "99999" holds the company's totals, no one's pay: it is neither walked nor counted.
    QString sql = QStringLiteral("select m1number, m1ppt, m1name, m1first, m1nssano, m1idno, m1nec from qvmaster "
                                 "where m1comp = ? and m1number <> '99999'");
    QVariantList binds{o_.comp};
    auto range = [&](const char* cond, const QString& v) {
        if (!v.isEmpty()) {
            sql += QString::fromLatin1(cond);
            binds << v;
        }
    };
    range(" and m1ppt >= ?", o_.fromPpt);
    range(" and m1ppt <= ?", o_.toPpt);
    range(" and m1number >= ?", o_.fromEmployee);
    range(" and m1number <= ?", o_.toEmployee);
    QSqlQuery eq = db_.exec(sql, binds);
    std::vector<QString> etypes;
    while (eq.next()) {
        NssaEmployee w;
        P4Employee& e = w.line;
        e.number = nssaKey(eq.value(0));
        e.surname = eq.value(2).toString().trimmed();
        e.firstNames = eq.value(3).toString().trimmed();
        e.nssaNumber = eq.value(4).toString().trimmed();
        e.idNumber = eq.value(5).toString().trimmed().isEmpty() ? QString() : printedId(eq.value(5).toString(), o_.idDash);
        const auto dates = datesOf.find(e.number);
        if (dates != datesOf.end()) {
            e.birth = dates->second.birth;
            e.start = dates->second.start;
            e.end = dates->second.end;
        }
        w.ppt = nssaKey(eq.value(1));
        w.council = eq.value(6).toString().trimmed();
        out.employees.push_back(std::move(w));
    }
    // Surname, first names, number: the order of the return.
    std::sort(out.employees.begin(), out.employees.end(), [](const NssaEmployee& a, const NssaEmployee& b) {
        if (a.line.surname != b.line.surname)
            return a.line.surname < b.line.surname;
        if (a.line.firstNames != b.line.firstNames)
            return a.line.firstNames < b.line.firstNames;
        return a.line.number < b.line.number;
    });
    for (const NssaEmployee& w : out.employees) {
        const auto t = etypeOf.find(w.line.number);
        etypes.push_back(t != etypeOf.end() ? t->second : QString());
    }
    if (progress_)
        progress_->start(qint64(out.employees.size()), QStringLiteral("NSSA"));
    for (size_t i = 0; i < out.employees.size(); ++i) {
        NssaEmployee& w = out.employees[i];
        P4Employee& e = w.line;
        if (progress_)
            progress_->breathe(e.number.trimmed() + QLatin1Char(' ') + e.surname + QLatin1Char(' ') + e.firstNames);
        const auto ppt = pptNssa.find(w.ppt);
        e.ssrNumber = (o_.payPointNssa && ppt != pptNssa.end() && !ppt->second.isEmpty()) ? ppt->second : o_.companyNssaNumber;
        e.period = out.periodText;
        if (is(etypes[i], "N"))
            continue;
        if (!o_.chosenCouncil.isEmpty() && w.council != o_.chosenCouncil)
            continue;
        w.computed = true;
        P4Accum& a = w.acc;
        const auto found = rows_.find(e.number);
        static const EmployeeRows noRows;
        const EmployeeRows& er = found != rows_.end() ? found->second : noRows;
        a.runningLocalWcif = er.startLocal;
        a.runningUsdWcif = er.startUsd;
        for (const P4Row& row : er.rows) {
            try {
                p4AccumulateRow(a, row, rules);
            } catch (const std::runtime_error& err) {
                throw std::runtime_error(QStringLiteral("Employee %1: %2").arg(e.number, QString::fromStdString(err.what())).toStdString());
            }
        }
        if (!o_.current && o_.wholeYear) {
            try {
                p4WholeYearInsurable(a, rules);
            } catch (const std::runtime_error& err) {
                throw std::runtime_error(QStringLiteral("Employee %1: %2").arg(e.number, QString::fromStdString(err.what())).toStdString());
            }
        }
        e.insurable = a.insurable;
        e.totalNssa = a.totalNssa;
        e.wcifSalary = p4WcifSalary(a, rules);
        e.employeeNssa = a.employeeNssa;
        e.employerNssa = a.employerNssa;
        e.employeeUsdNssa = a.employeeUsdNssa;
        e.employerUsdNssa = a.employerUsdNssa;
        e.localWcif = a.localWcif;
        e.usdWcif = a.usdWcif;
        if (o_.exportMtd && !o_.monthly) {
            // The month-to-date columns, for an employee with insurable earnings.
            e.withMtd = true;
            const auto m = mtd_.find(e.number);
            if (a.insurable > 0 && m != mtd_.end()) {
                e.mtdSalary = m->second.salary;
                e.mtdAllowances = m->second.allowances;
                e.mtdInsurable = m->second.allowances >= m->second.salary ? m->second.salary + m->second.allowances
                                                                          : m->second.salary - m->second.usdSalary;
            }
        }
    }
    if (progress_)
        progress_->finish();
    return out;
}

P4Rules P4Run::rulesOf(long double rate) const
{
    P4Rules rules;
    rules.currency = o_.currency;
    rules.rate = rate;
    rules.employeePercent = o_.employeePercent;
    rules.employerPercent = o_.employerPercent;
    rules.monthly = o_.monthly;
    rules.reportNo = o_.reportNo;
    rules.year = o_.year;
    rules.currentPeriod = o_.currentPeriod;
    return rules;
}

P4Result P4Run::run()
{
    const bool both = is(o_.currency, "B");
    QByteArray text;
    try {
        RunTransaction tx(db_);
        const NssaWalk w = walk();
        result_.rate = w.rate;
        const P4Line header = p4HeaderLine(both, w.rate, o_.exportMtd && !o_.monthly);
        if (!header.ok())
            throw std::runtime_error(header.error.toStdString());
        text = header.bytes;
        for (const NssaEmployee& e : w.employees) {
            if (!e.computed || !e.acc.include)
                continue;
            const P4Line line = p4DetailLine(e.line, both);
            if (!line.ok())
                throw std::runtime_error(line.error.toStdString());
            text += line.bytes;
            ++result_.lines;
        }
        tx.commit();
    } catch (const DbError& e) {
        result_.failure = e.message();
        return result_;
    } catch (const std::exception& e) {
        result_.failure = QString::fromStdString(e.what());
        return result_;
    }

    // The files, after the commit: the text, the workbook beside it, then the text goes.
    result_.text = text;
    const QString xlsx = changeFileExt(o_.csvPath, QStringLiteral(".xlsx"));
    QFile::remove(o_.csvPath);
    QSaveFile f(o_.csvPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        result_.failure = QStringLiteral("The file ") + o_.csvPath + QStringLiteral(" could not be written: ") + f.errorString();
        return result_;
    }
    QFile::remove(xlsx);
    QString error;
    if (!csvToXlsx(o_.csvPath, xlsx, &error) || !QFile::exists(xlsx)) {
        result_.failure = QStringLiteral("Error converting to xlsx: ") + error + QStringLiteral(" (the text file ")
                          + o_.csvPath + QStringLiteral(" is kept)");
        return result_;
    }
    QFile::remove(o_.csvPath);
    result_.xlsxPath = xlsx;
    result_.ok = true;
    return result_;
}

} // namespace

QString nssaKey(const QVariant& value)
{
    QString s = value.toString();
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

P4Result runP4(Database& db, const P4Options& options, Progress* progress)
{
    return P4Run(db, options, progress).run();
}

NssaWalk walkNssa(Database& db, const P4Options& options, Progress* progress)
{
    return P4Run(db, options, progress).walk();
}

} // namespace qv::nssa
