/*
 * Holds the arithmetic and wording behind the tax and social security returns, working from its
 * arguments alone. The free functions keep no state; ZimraAdvice is the one accumulator. Its
 * constructor fixes the scope and the two currency modes, which decide the columns add reads from
 * each company-total row. Rows should be added in period order, because the staff counts are
 * overwritten by each row while the amounts are summed.
 */
#include "reports/statutory/payefigures.h"

#include "common/amounts.h"
#include "common/dates.h"
#include "payroll/rules/pensionlevy.h"


namespace qv {

AidsSplit aidsSplit(long double paye)
{
    AidsSplit s;
    s.levy = a341aidspart(paye);
    // The PAYE proper is what remains after the rounded levy and is not rounded by itself, so the
    // two parts add up to the total.
    s.excl = paye - s.levy;
    s.total = paye;
    return s;
}

namespace {
// Sums the three parts as they stand. Splitting the summed total again could give a levy some
// cents away from the sum of the rows' levies.
void addTo(AidsSplit& to, const AidsSplit& s)
{
    to.excl += s.excl;
    to.levy += s.levy;
    to.total += s.total;
}
} // namespace

DueMonth duemonth(const QDate& paydate)
{
    DueMonth d;
    // An invalid date gives two empty texts. For a valid one only month and year count; the day of
    // the pay date plays no part.
    if (!paydate.isValid())
        return d;
    const int month = paydate.month(), year = paydate.year();
    d.monthCaption = monthName(month + 12) + QLatin1Char(' ') + QString::number(year);
    const int next = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;
    d.dueDate = QStringLiteral("10 / ") + QString::number(next) + QStringLiteral(" / ") + QString::number(nextYear);
    return d;
}

QString dayOrdinal(int day)
{
    // The last two digits are tested first: 12 stays "12th" and 111 gives 11, so "111th", while 22
    // falls through to its last digit 2 and becomes "22nd".
    const int tens = day % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        switch (day % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return QString::number(day) + QString::fromLatin1(suffix);
}

WcifTexts wcifPeriodTexts(int year, const QDate& lastPayDate)
{
    WcifTexts t;
    // For 2009 both texts are fixed and the last pay date is not looked at.
    if (year == 2009) {
        t.period = QStringLiteral("During the period 1st February, 2009 to 31st December, 2009");
        t.range = QStringLiteral("1/2/2009 - 31/12/2009");
        return t;
    }
    // Only the month of the pay date is used, the year being the argument; without a valid date
    // the range runs to December. Year 2024 with a February date gives 29 days and the range
    // 1/1/2024 - 29/2/2024.
    const int month = lastPayDate.isValid() ? lastPayDate.month() : 12;
    const int last = QDate(year, month, 1).daysInMonth();
    const QString y = QString::number(year);
    t.range = QStringLiteral("1/1/") + y + QStringLiteral(" - ") + QString::number(last) + QLatin1Char('/') + QString::number(month)
              + QLatin1Char('/') + y;
    t.period = QStringLiteral("During the period 1st January, ") + y + QStringLiteral(" to ") + dayOrdinal(last) + QLatin1Char(' ')
               + monthName(month + 12) + QStringLiteral(", ") + y;
    return t;
}

long double wcifDue(const std::vector<CouncilWcif>& councils)
{
    long double due = 0;
    // Rounded per council before adding. Two councils with base 10.10 at 1.25 give 0.12625 each,
    // so 0.13 + 0.13 = 0.26, where rounding the sum would give 0.25. No councils give 0.
    for (const CouncilWcif& c : councils)
        due += b10cents(c.base * c.rate / 100.0L);
    return due;
}

ZimraAdvice::ZimraAdvice(bool scopeP, const QString& companyMode, const QString& periodMode)
    : scopeP_(scopeP), companyMode_(companyMode), periodMode_(periodMode)
{
}

bool ZimraAdvice::singleCurrency() const { return mode() == QLatin1String("A") || mode() == QLatin1String("N"); }

// Under scope P this is the exact opposite of singleCurrency. By company mode it is not: a mode
// other than A, N, E or C is neither, and add then sums the local columns without the US$ ones.
bool ZimraAdvice::twoCurrency() const
{
    if (scopeP_)
        return periodMode_ != QLatin1String("A") && periodMode_ != QLatin1String("N");
    return companyMode_ == QLatin1String("E") || companyMode_ == QLatin1String("C");
}

QString ZimraAdvice::currencyCaption() const { return mode() == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG"); }

// The company's mode decides in both scopes. A US$-only period of a two-currency company under
// scope P therefore answers true while the US$ sums stay at 0.
bool ZimraAdvice::showsUsdPaid() const
{
    if (scopeP_)
        return companyMode_ != QLatin1String("N") && companyMode_ != QLatin1String("A");
    return companyMode_ == QLatin1String("E") || companyMode_ == QLatin1String("C");
}

void ZimraAdvice::add(const AdviceRow& r)
{
    ++rows_;
    const bool single = singleCurrency();
    // The single-currency PAYE is the row's whole PAYE, whose levy the run stored: printed as
    // stored (the sum of the employees' levies, not the 3/103 of their sum). The local part of a
    // two-currency row takes the stored levy when it is the levy of that same PAYE (the run keeps
    // the local PAYE and its levy in the row's PAYE columns); otherwise it is split.
    AidsSplit p = aidsSplit(single ? r.payeamt : r.rtpaye);
    if (r.levystored && (single || b10cents(r.rtpaye) == b10cents(r.payeamt))) {
        p.levy = r.aidsamt;
        p.excl = r.payenoaids;
        p.total = r.payeamt;
    }
    addTo(paid, p);
    addTo(total, p);
    // Adjustments have no stored levy and are split here. In a two-currency mode this is the ZWG
    // adjustment and the US$ one goes to its own sums below, so neither is counted twice. A local
    // PAYE of 103.00 with an adjustment of 10.30 gives a total of 110.00 + 3.30 = 113.30.
    const AidsSplit a = aidsSplit(mode() == QLatin1String("A") ? r.usdadjust : r.zwgadjust);
    addTo(adjustment, a);
    addTo(total, a);
    if (twoCurrency()) {
        AidsSplit up = aidsSplit(r.nstpaye);
        // Only levy and remainder are replaced; the total is already the row's US$ PAYE.
        if (r.usdlevystored) {
            up.levy = r.usdaids;
            up.excl = r.nstpaye - r.usdaids;
        }
        addTo(usdPaid, up);
        addTo(usdTotal, up);
        const AidsSplit ua = aidsSplit(r.usdadjust);
        addTo(usdAdjustment, ua);
        addTo(usdTotal, ua);
    }
    // A range's gross is summed like its PAYE; the staff counts are the last period's.
    if (single) {
        gross += r.gross + r.ben;
    } else {
        gross += r.rtgross + r.rtben;
        usdGross += r.nstgr + r.nstben;
    }
    payers = r.paye;
    staff = r.count;
}

QString ZimraAdvice::staffText(bool allStaff) const
{
    return QStringLiteral("Number of Staff      ") + QString::number(allStaff ? staff : payers);
}

PayeFileKind payeFileKind(const QString& periodMode, const std::vector<QString>& marks)
{
    PayeFileKind k;
    if (marks.empty()) {
        k.error = QStringLiteral("There are no PAYE workings for this period ");
        return k;
    }
    bool allZ = true;
    for (const QString& m : marks) {
        // The first unknown mark ends the check, an empty mark included, and leaves suffix and
        // mark empty.
        if (m != QLatin1String("U") && m != QLatin1String("Z") && m != QLatin1String("A")) {
            k.error = QStringLiteral("A PAYE working is marked \"") + m + QStringLiteral("\", which is neither U, Z nor A ");
            return k;
        }
        allZ = allZ && m == QLatin1String("Z");
    }
    // The period's mode goes before the marks, so a US$ period gets " US$" even when its workings
    // are all marked Z.
    if (periodMode == QLatin1String("A")) {
        k.suffix = QStringLiteral(" US$");
        k.mark = QStringLiteral("A");
    } else if (allZ) {
        k.suffix = QStringLiteral(" ZWG");
        k.mark = QStringLiteral("Z");
    } else {
        k.suffix = QStringLiteral(" Both");
        k.mark = QStringLiteral("U");
    }
    return k;
}

} // namespace qv
