// The rules of the old pay run that need no database: its start checks, the semester of the tax
// table, the pension ceiling of the year, the pays left, an employee's status, names and dates marks.
#include "payroll/oldpay/oldpaygen.h"

#include "common/dates.h"
#include "common/flagtexts.h"
#include "employees/employeenames.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/runchecks.h"
#include "common/amounts.h"
#include "payroll/rules/pensionlevy.h"

namespace qv::oldpay {

namespace {
using flagtext::kY;
using flagtext::kN;
using oldhelp::is;
} // namespace

// The checks run in order and the first that fails gives the message. An empty result means either
// that the run may start or that it must stop without a word; only silent tells these apart, so a
// caller passing null cannot.
QString startCheckMessage(const StartCheckInput& in, bool* silent)
{
    if (silent)
        *silent = false;
    const QDate pay = shortTextToDate(in.paydate);
    const QDate lastEnd = shortTextToDate(in.lastendday);
    const bool ordinary = !is(in.finalfds, "Y");
    // An unreadable date skips this check. Equal dates pass here and are caught further down, once
    // the year has had an update.
    if (ordinary && pay.isValid() && lastEnd.isValid() && pay < lastEnd)
        return kLastEndDateWrong;
    if (is(in.currencymode, "N") && is(in.marketrateflag, "Y") && in.marketrate <= 1)
        return kSetMarketRate;
    // A final run needs the cross rate only when zfinalfds is U; an ordinary run needs it whenever
    // neither mode is N.
    if (in.crossrate <= kOldRunRateFloor && !is(in.currencymode, "N") && !is(in.periodmode, "N")
        && (ordinary || is(in.zfinalfds, "U")))
        return kSetIntermarketRate;
    if (in.auctionrate <= 1 && !is(in.currencymode, "N") && in.mining)
        return kSetAuctionRate;
    if (in.country == QLatin1String("Zim") && pay.isValid() && pay.year() != in.taxyear)
        return incompatibleYearMessage(in.taxyear, in.paydate, pay.year());
    if (in.yearupdates == in.startperiod)
        return kAddOnePeriod;
    if (!in.costcentres)
        return kNoCostCentres;
    if (in.stoprun) {
        if (silent)
            *silent = true;
        return QString();
    }
    if (in.pptunnamed)
        return kNamePayPoints;
    if (in.fullrun && is(in.payupdated, "Y"))
        return kRunStartOfPay;
    if (in.lastendday == in.paydate && in.yearupdates >= 1 && ordinary)
        return samePayDateMessage(in.paydate, in.lastendday);
    if (in.period > kOldRunMaxPeriod)
        return kPeriodTooHigh;
    return QString();
}

// Without two semesters, or in period mode A, the result keeps its default values.
Semesters taxTableSemester(int taxyear, bool twosem, const QString& periodmode, const QString& paydate,
                           const QString& finalfds, const QString& zfinalfds, int periodsem)
{
    Semesters s;
    if (!twosem || is(periodmode, "A"))
        return s;
    // The second semester starts on the pay generation's date of the year.
    const QDate pay = shortTextToDate(paydate);
    const QDate split = shortTextToDate(semesterStartDate(taxyear));
    // A pay date on the split date itself is already in semester 2; an unreadable date on either
    // side gives 1.
    s.semester = (pay.isValid() && split.isValid() && pay >= split) ? 2 : 1;
    // In a final run the pay date does not choose the tax semester: U gives 1, otherwise periodsem
    // decides and anything but 2 counts as 1.
    if (!is(finalfds, "Y"))
        s.taxsemester = s.semester;
    else
        s.taxsemester = is(zfinalfds, "U") ? 1 : (periodsem == 2 ? 2 : 1);
    return s;
}

// The pay currency matters only from 2022 on, and the cross rate only after 2024, where the
// ceiling is twelve monthly caps. Years before 2007 hand back the current figure unchanged.
double maxPensionOf(int taxyear, const QString& payecurr, int actyear, const QString& p7flag21, double current,
                    double crossrate)
{
    const bool usd = is(payecurr, "U");
    if (taxyear == 2023 || taxyear == 2024)
        return usd ? 3000 : 1500000;
    if (taxyear == 2022)
        return usd ? 3000 : 390000;
    if (taxyear == 2020 || taxyear == 2021)
        return 240000;
    if (taxyear > 2024)
        return (double)(12 * monthlyUsdPensionCapIn(payecurr, crossrate));
    if (taxyear >= 2010 && taxyear <= 2019)
        return 5400;
    if (taxyear == 2009)
        return 3600;
    if (taxyear == 2008) {
        if (actyear == 5008 || actyear == 4008 || actyear == 6008 || is(p7flag21, "Y"))
            return 0;
        return actyear == 7008 ? 8625000 : 2875000;
    }
    if (taxyear == 2007)
        return actyear == 1007 ? 150000 : (actyear == 3007 ? 300000 : 450000);
    return current;
}

int paysLeftOf(bool finalfds, const QString& forecastyear, const QString& paid, bool twosem, const QString& payecurr,
               int paymonth, int companydays)
{
    if (finalfds)
        return 0;
    // Anything but N, a blank included, takes the company's own count.
    if (!is(forecastyear, "N"))
        return companydays;
    const bool weekly = is(paid, "W"), fortnightly = is(paid, "F");
    // The two semesters add up to the full year: 35 and 17 weeks make 52, 17 and 9 fortnights 26,
    // 7 and 5 months 12. Month 7 still belongs to the first.
    if (twosem && !is(payecurr, "U")) {
        if (paymonth > 7)
            return weekly ? 17 : (fortnightly ? 9 : 5);
        return weekly ? 35 : (fortnightly ? 17 : 7);
    }
    return weekly ? 52 : (fortnightly ? 26 : 12);
}

StatusDecision currentDecision(const StatusInput& in)
{
    StatusDecision d;
    d.current = in.current;
    if (is(in.otherjob, "Y") && is(in.finalfds, "Y"))
        d.current = kN;
    d.currentpost = d.current == kY ? kY : kN;
    // Absence changes m2curr but not currentpost: a current employee who is absent gets A and Y.
    // With other exemp values both marks are N, though the text may still read Current.
    if (is(in.exemp, "N") || is(in.exemp, "E")) {
        d.m2curr = is(in.absent, "Y") ? QStringLiteral("A") : (d.current == kY ? kY : kN);
    } else {
        d.m2curr = kN;
        d.currentpost = kN;
    }
    d.text = is(in.absent, "Y") ? QStringLiteral("Absent")
                                : (d.current == kY ? QStringLiteral("Current") : QStringLiteral("Terminated"));
    return d;
}

// The order decides: a final run looks at the forecast flag alone, and no pays left gives Y before
// status E or Y is looked at.
QString postingKind(bool finalfds, const QString& forecastyear, int paysleft, const QString& status, const QString& current)
{
    if (finalfds)
        return is(forecastyear, "Y") ? kY : kN;
    if (paysleft == 0)
        return kY;
    if (is(status, "E"))
        return QStringLiteral("E");
    if (is(status, "Y"))
        return QStringLiteral("P");
    return is(current, "Y") ? kY : kN;
}

Names cleanNames(const QString& surname, const QString& first)
{
    Names n;
    // Quotes go before the trim, so blanks that stood just inside them are removed too.
    a79capname(QString(surname).remove(QLatin1Char('"')).trimmed(), n.surname, 35);
    a79capname(QString(first).remove(QLatin1Char('"')).trimmed(), n.first, 30);
    return n;
}

// Out-of-range counts are dropped to 0, not clamped: 6 gives 0, not 5.
int keptLeavePeriods(int periods) { return (periods >= 0 && periods <= 5) ? periods : 0; }

bool countsOnLeave(int periods, int paysleft) { return periods >= 1 && periods <= 5 && paysleft > 0; }

int dednClassOf(const QString& clear)
{
    const QString t = clear.trimmed();
    // The size test comes first, so a blank text is never indexed; 12 or a letter gives class 0.
    if (t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('5'))
        return t.toInt();
    return 0;
}

WeekOfMonth weekOfMonthOf(const QString& monthend)
{
    const QString v = monthend.trimmed();
    static const QStringList noMonthEnd{QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("2"),
                                        QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    WeekOfMonth out;
    // Month end is whatever is not listed, so a blank counts, and so do the letters B to E: 3 and
    // C both give week 3, but only C is a month end.
    out.monthend = !noMonthEnd.contains(v);
    static const char* const kWeeks[] = {"1", "2B", "3C", "4D", "5E"};
    if (v.size() == 1)
        for (int w = 0; w < 5; ++w)
            if (QByteArray(kWeeks[w]).contains(v.at(0).toLatin1()))
                out.week = w + 1;
    return out;
}

IndicatorTax taxByIndicator(const IndicatorInput& in)
{
    IndicatorTax out;
    const QString ind = in.taxind.trimmed();
    long double tax = in.tax;
    // Tested first, so a final run drops the tax of every indicator except A, fixed amounts
    // included.
    if (in.finalfds.trimmed() == QLatin1String("Y") && ind != QLatin1String("A")) {
        tax = 0;
    } else if (ind == QLatin1String("C") || ind == QLatin1String("D")) {
        tax = in.taxamt;
        if (in.bothcurr) {
            out.directive = true;
            out.usdpaye = in.nsttaxamt;
            out.localpaye = in.taxamt;
        }
    } else if (ind == QLatin1String("B")) {
        tax += in.taxamt;
    } else if (ind == QLatin1String("E")) {
        // The tax passed in is replaced: gross 1000 with benefits 200 gives 240.
        tax = (in.gross + in.benefits) * 0.2L;
    }
    // Rounded before the levy is taken, so the levy belongs to the tax actually returned.
    out.tax = b10cents(tax);
    // The levy contained in the tax: its 3/103 part, to the cent.
    out.levy = a341aidspart(out.tax);
    return out;
}

SeveranceParts severanceParts(long double period, long double earlier, long double low, long double high)
{
    SeveranceParts out;
    out.total = period + earlier;
    // Below the lower limit the whole of this period's amount is tax free, and the method returns
    // before taxable is set.
    if (out.total < low) {
        out.taxfree = period;
        return out;
    }
    const long double third = out.total / 3;
    // The tax-free part is a third of the total, held between the limits. With limits 300 and
    // 1000, a total of 600 frees 300, 1500 frees 500 and 6000 frees 1000. Where severance finds no
    // tax row both limits are 0, so a positive total is wholly taxable.
    if (low > third)
        out.taxfree = low;
    else if (third > high)
        out.taxfree = high;
    else
        out.taxfree = third;
    out.taxable = out.total - out.taxfree;
    return out;
}

} // namespace qv::oldpay
