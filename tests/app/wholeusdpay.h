#pragma once
// The month-to-date figures of an employee paid wholly in US$ as a pay run (the new one or the
// old one) stored them, in cents, and what every such employee's figures answer: gross less every
// deduction is his net, and his US$ side, his PAYE working and his money record are that same pay.

#include "db/qvdtmscr.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>

namespace qvtest {

inline long long wholeUsdCents(const QString& sql, const QVariantList& binds)
{
    return std::llround(qv::dm().ibquorin.scalar(sql, binds).toDouble() * 100);
}

inline long long wholeUsdMtd(const QString& number, const char* column)
{
    return wholeUsdCents(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(column)), {number});
}

struct WholeUsdPay {
    long long gross = 0, dedns = 0, odedns = 0, tax = 0, net = 0;
};

inline WholeUsdPay wholeUsdPay(const QString& number)
{
    return {wholeUsdMtd(number, "m3gross"), wholeUsdMtd(number, "m3dedns"), wholeUsdMtd(number, "m3odedns"), wholeUsdMtd(number, "m3paye"),
            wholeUsdMtd(number, "m3net")};
}

// The checks, for the employee's PAYE working of tax year `year`, period `period`.
inline void expectWholeUsdPayAddsUp(const QString& number, const WholeUsdPay& p, int year, int period)
{
    // The company's own figures: gross less every deduction is the net.
    EXPECT_EQ(p.gross - p.dedns - p.odedns - p.tax, p.net);
    EXPECT_EQ(wholeUsdMtd(number, "m3totdedns"), p.dedns + p.odedns + p.tax);
    // The US$ figures: the same pay, adding up.
    const long long usdgross = wholeUsdMtd(number, "m3nstgr"), usdnet = wholeUsdMtd(number, "m3nstnet"), usdpaye = wholeUsdMtd(number, "m3nstpaye");
    const long long usddedns = wholeUsdMtd(number, "m3nstdedns"), usdodedns = wholeUsdMtd(number, "m3nstodedns");
    EXPECT_EQ(usdgross - usddedns - usdodedns - usdpaye, usdnet);
    EXPECT_EQ(wholeUsdMtd(number, "m3nsttotdedns"), usddedns + usdodedns + usdpaye);
    EXPECT_EQ(usdgross, p.gross);
    EXPECT_EQ(usdpaye, p.tax);
    EXPECT_EQ(usddedns, p.dedns);
    EXPECT_EQ(usdodedns, p.odedns);
    EXPECT_EQ(usdnet, p.net);
    EXPECT_EQ(wholeUsdMtd(number, "m3prnstgross"), p.gross);
    // The PAYE working record and the money record carry the same US$ figures.
    const auto working = [&](const char* column) {
        return wholeUsdCents(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?")
                                 .arg(QLatin1String(column)),
                             {number, year, period});
    };
    EXPECT_EQ(working("p2nstpaye"), p.tax);
    EXPECT_EQ(working("p2nstnet"), p.net);
    EXPECT_EQ(working("p2nstgr"), p.gross);
    const auto money = [&](const char* column) {
        return wholeUsdCents(QStringLiteral("select %1 from qvmoney where m2comp = 'ABC' and m2number = ?").arg(QLatin1String(column)), {number});
    };
    EXPECT_EQ(money("m2nstgross"), p.gross);
    EXPECT_EQ(money("m2nstpaye"), p.tax);
    EXPECT_EQ(money("m2nstnet"), p.net);
}

} // namespace qvtest
