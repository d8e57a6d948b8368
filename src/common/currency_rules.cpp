// Decision rules of the currency mode and usage (no database, no context).
#include "common/currency.h"

#include "common/flagtexts.h"
#include "common/texthelpers.h"

namespace qv {

namespace {
using texthelpers::is;
using flagtext::Y;
using flagtext::N;
} // namespace

// The rate and year test outranks the modes: a rate of 1.0 gives "N" even when the company mode is
// "C".
QString decideUsageLetter(double periodcrossrate, int viewyear, const QString& p7flag122,
                          const QString& periodmode)
{
    if (periodcrossrate <= 1.0 || viewyear < 2019)
        return N;
    if (is(p7flag122, "A") && is(periodmode, "A"))
        return QStringLiteral("A");
    if (is(p7flag122, "C"))
        return QStringLiteral("C");
    return QStringLiteral("E");
}

// Folded over the periods from an empty mode: letters N, N, A, N give "N", "N", "B", "B".
QString nextPeriodMode(const QString& periodmode, const QString& letter)
{
    if (periodmode.isEmpty())
        return letter;
    if (letter != periodmode)
        return QStringLiteral("B");
    return periodmode;
}

// Start from "X": letters N, E, N, A give "X", "E", "E", "Y". No branch leaves "Y", and an empty
// summary stays empty.
QString nextUsageSummary(const QString& summary, const QString& letter)
{
    if (is(summary, "X")) {
        if (is(letter, "A") || is(letter, "E"))
            return letter;
    } else if (is(summary, "A")) {
        if (is(letter, "E"))
            return Y;
    } else if (is(summary, "E")) {
        if (is(letter, "A"))
            return Y;
    }
    return summary;
}

// Start from "Y": letters A, N, A give "Y", "Z", "Z", and a later "E" gives "N", which no further
// letter changes. An empty letter leaves the result as it was.
QString nextRangeUsage(const QString& rangeusage, const QString& letter)
{
    if (is(letter, "N"))
        return is(rangeusage, "Y") ? QStringLiteral("Z") : rangeusage;
    if (!letter.isEmpty() && !is(letter, "A"))
        return N;
    return rangeusage;
}

bool isMixedCurrency(const QString& periodmode, const QString& p7flag122)
{
    return !((is(periodmode, "N") || is(periodmode, "A")) && periodmode == p7flag122);
}

QString modeCaption(const QString& letter, double p7nstamt, bool usedInPeriod)
{
    if (is(letter, "N"))
        return usedInPeriod ? QStringLiteral("All Payments in ZWG") : QStringLiteral("Payments in ZWG");
    if (is(letter, "A"))
        return usedInPeriod ? QStringLiteral("All Payments in US$") : QStringLiteral("Payments in US$");
    if (is(letter, "E"))
        return QStringLiteral("Both Currencies used");
    // Any other letter ends here, an empty one too. The local share is what `p7nstamt` leaves of
    // 100: 30 gives "ZWG is 70.00% of US$ Gross ".
    return QStringLiteral("ZWG is ") + QString::number(100.0 - p7nstamt, 'f', 2) + QStringLiteral("% of US$ Gross ");
}

QString companyModeCaption(const QString& p7flag122, const QString& q1flag57, const QString& q1flag1,
                           double p7nstamt, const QString& sectorname)
{
    // An empty mode is read as "N" because modeCaption would otherwise give the percentage
    // caption.
    const QString mode = p7flag122.isEmpty() ? N : p7flag122;
    QString caption = is(q1flag57, "Y") ? QStringLiteral("Split Salary US$") : modeCaption(mode, p7nstamt, false);
    if ((is(mode, "N") || is(mode, "E")) && is(q1flag1, "Y"))
        caption = QStringLiteral("Select ") + caption;
    if (!sectorname.isEmpty())
        caption += QStringLiteral(" - ") + sectorname;
    return caption;
}

// The first test that matches decides, so the order matters: the special codes are settled before
// the general comparison with `maxallowcode`.
QString codeInUsd(const CodeCurrencyInput& in)
{
    const QString& u = in.usage;
    const QString& s = in.separate;
    const QString& k = in.type;
    const int code = in.code;
    const int m = in.maxallowcode;
    if (is(u, "A") && is(s, "Y"))
        return Y;
    if (is(u, "C") || (is(u, "E") && is(s, "Y") && (is(k, "O") || is(k, "C")))) {
        if (code == 128 && is(k, "C"))
            return Y;
        if (code == 8 && is(k, "C") && is(in.q1flag60, "N"))
            return N;
        // With usage "C" and M = 120, code 40 gives "N" here, while 95, 100 and 121 go on to the
        // "Y" below.
        if (code < m + 1 && code != 95 && code != 100 && is(u, "C"))
            return N;
        // Must stay before the next test: with flag "B" and type "O", codes 95 and 100 also give
        // "N" when they are not above M.
        if (code < m + 1 && is(u, "E") && is(in.usdflag, "B") && is(k, "O"))
            return N;
        if (code > m || code == 95 || code == 100)
            return Y;
        return N;
    }
    if (is(u, "E") && code == 8 && is(in.q1flag60, "Y"))
        return Y;
    if (is(u, "E") && code == 8)
        return N;
    if (code == 0 && is(u, "E"))
        return N;
    if (is(u, "N") || is(s, "N"))
        return N;
    // Flag "B" leaves the answer to the code's range, "N" up to M and "Y" above it; any other flag
    // is itself the answer.
    if (is(in.usdflag, "B"))
        return code < m + 1 ? N : Y;
    return in.usdflag;
}

bool finalRunRequired(const QString& c3sem, const QString& c3zfinalfds, const QString& finalfds1,
                      const QString& finalfds2, const QString& finalfdsusd)
{
    if (is(c3sem, "1") && is(c3zfinalfds, "R") && is(finalfds1, "Z"))
        return false;
    if (is(c3sem, "2") && is(c3zfinalfds, "R") && is(finalfds2, "Z"))
        return false;
    if (is(c3zfinalfds, "U") && is(finalfdsusd, "Z"))
        return false;
    return true;
}

FinalFdsMarks finalFdsMarks(const QString& q1flag68, const QString& q1flag69, const QString& q1flag70,
                            int c2taxyear, const QString& periodmode)
{
    FinalFdsMarks m;
    m.finalfds1 = q1flag68.isEmpty() ? N : q1flag68;
    m.finalfds2 = q1flag69.isEmpty() ? N : q1flag69;
    m.finalfdsusd = q1flag70.isEmpty() ? N : q1flag70;
    // Done after the defaults, so "Z" replaces whatever the settings held. Modes other than "N"
    // and "A" leave the marks alone.
    if (c2taxyear == 2022 || c2taxyear == 2023) {
        if (is(periodmode, "N"))
            m.finalfdsusd = QStringLiteral("Z");
        else if (is(periodmode, "A"))
            m.finalfds1 = m.finalfds2 = QStringLiteral("Z");
    }
    return m;
}

} // namespace qv
