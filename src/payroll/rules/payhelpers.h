#pragma once
// Small helpers the pay run's sources share: the database, the tests of the stored one-letter flags,
// the roundings to the stored decimals and the look-ups in the code tables of the context. A source
// names the ones it uses in its file-local namespace (`using payhelp::is;`), so that two sources
// compiled as one file see the same function and not two of the same name.
#include "common/amounts.h"
#include "common/context.h"
#include "common/runkind.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "db/walkonce.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <initializer_list>

namespace qv::payhelp {

inline Database& db() { return dm().ibquorin; }

// ---- flags --------------------------------------------------------------------------------------

// The flag holds exactly the letter (a blank around it counts).
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }
// The flag, without its blanks, is the letter.
inline bool trimmedIs(const QString& s, const char* v) { return QStringView(s).trimmed() == QLatin1String(v); }
// A blank flag or "N" (blanks around it ignored).
inline bool isNo(const QString& s)
{
    const QStringView t = QStringView(s).trimmed();
    return t.isEmpty() || t == QLatin1String("N");
}
// Paid in cash ("C") or by cheque ("Q"), blanks ignored.
inline bool cashOrCheque(const QString& method) { return trimmedIs(method, "C") || trimmedIs(method, "Q"); }

// The company is in the agricultural or the horticultural sector.
inline bool agricsector(const Context& c) { return c.secagr || c.sechor; }
// C2F6 marks an ordinary run (see isOrdinaryRun).
inline bool ordinaryRun(const Context& c) { return isOrdinaryRun(c.c2f6); }
// C3FINALFDS is set (not empty as stored) and not "N".
inline bool finalFds(const Context& c) { return !c.c3finalfds.isEmpty() && !is(c.c3finalfds, "N"); }
// C3FINALFDS without its blanks is set and not "N".
inline bool trimmedFinalFds() { return !isNo(ctx().c3finalfds); }

// An account number without its blanks.
inline QString noBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// A US$ account of the employee's own: account, bank and branch all set.
inline bool hasUsdAccount(const QString& acnt, int bank, int branch) { return !noBlanks(acnt).isEmpty() && bank != 0 && branch != 0; }

// A pay-master receiver is named (not blank and not "99999").
inline bool hasMaster(const QString& masterman)
{
    const QString m = masterman.trimmed();
    return !m.isEmpty() && m != QLatin1String("99999");
}

inline const QString k999 = QStringLiteral("999");       // the pay point of the company's totals
inline const QString k99999 = QStringLiteral("99999");   // the pay master's company-total row

// ---- amounts ------------------------------------------------------------------------------------

inline double cents(long double v) { return double(b10cents(v)); }
inline double fourdec(long double v) { return double(b09fourdec(v)); }
inline double three(long double v) { return double(b11threedec(v)); }

// a / b, 0 when b is 0.
inline long double over(long double a, long double b) { return b == 0 ? 0 : a / b; }

// The period's cross rate.
inline long double rate() { return ctx().c3crossrate; }
// A rate that is not positive converts one to one.
inline long double usableRate(long double rate) { return rate > 0 ? rate : 1; }
// The ZiG rate of the period (the fixed one when the period has none).
inline long double zigRate() { return ctx().c3zigrate > 0 ? (long double)ctx().c3zigrate : (long double)kDefaultZigRate; }

// The US$ difference a gross-up accepts.
inline constexpr long double kUsdTolerance = 0.01L;

// The employee's short time in the units of his normal time (hours or days).
inline long double shortTimeInNormalUnits(const Context& c)
{
    long double q = c.m1stime;
    if (c.c2stimehd != c.c2timehd && c.c2hpday > 0)
        q = is(c.c2stimehd, "H") ? q / c.c2hpday : q * c.c2hpday;
    return q;
}

// ---- tables -------------------------------------------------------------------------------------

// Entry i of a table, or an empty entry outside it.
template <typename A>
const auto& at(const A& a, int i)
{
    static const typename A::value_type none{};
    return (i >= 0 && size_t(i) < a.size()) ? a[size_t(i)] : none;
}

// The text of a code (0 and up) in a code table of the context, without its blanks.
inline QString codeText(const std::array<QString, 423>& table, int code)
{
    return code >= 0 && code < int(table.size()) ? table[size_t(code)].trimmed() : QString();
}
// The same as stored (blanks kept).
template <typename A>
QString rawCodeText(const A& table, int code)
{
    return code >= 0 && code < int(table.size()) ? table[size_t(code)] : QString();
}
// As stored, of the codes 1 and up (code 0 has none).
template <typename A>
QString rawCodeTextFrom1(const A& table, int code)
{
    return code > 0 && code < int(table.size()) ? table[size_t(code)] : QString();
}

// The stored US$ flag of an allowance code.
inline QString allowUsdFlag(int code) { return at(ctx().allowusd, code); }

// The employee numbers of the pay master, walked once.
inline QStringList walkNumbers() { return walkKeys(dm().qvmastertbl, "m1number"); }

} // namespace qv::payhelp
