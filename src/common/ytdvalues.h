#pragma once
// Figures of the year-to-date lines the pay run stores, for the readers of the history.
//
// The value of a year-to-date earnings line (QVYTDALLOW) for the readers that take one figure per
// line. A line stored with an amount keeps it in Y1AMT. A line stored by its quantity alone (the
// allowance generation gives an overtime code its hours and no amount) keeps Y1AMT 0: pay
// generation valued it into its local amount (Y1RTGSAMT), or for a US$ line its US$ amount
// (Y1NSTAMT), and that is its value.
#include <QString>

namespace qv {

// The line's value as an SQL expression over the columns of QVYTDALLOW; `alias` is the table's
// alias with its dot ("y.") or empty.
inline QString ytdAllowValue(const QString& alias = QString())
{
    const QString amt = alias + QStringLiteral("y1amt"), rtgs = alias + QStringLiteral("y1rtgsamt"), nst = alias + QStringLiteral("y1nstamt");
    return QStringLiteral("(case when coalesce(%1, 0) <> 0 then %1 when coalesce(%2, 0) <> 0 then %2 else coalesce(%3, 0) end)").arg(amt, rtgs, nst);
}

// The same value of a year's total per code (QVYTDEARN "y7", QVYTDCALLOW "y6"): the pay update adds
// each line's amount, local and US$ amounts into the code's total, so a code paid by quantity
// alone (overtime by its hours) has its value in the local or US$ total and 0 in the amount.
// `prefix` is the columns' prefix, with the table's alias and dot before it where there is one.
inline QString ytdTotalValue(const QString& prefix)
{
    const QString amt = prefix + QStringLiteral("amt"), rtgs = prefix + QStringLiteral("rtgsamt"), nst = prefix + QStringLiteral("nstamt");
    return QStringLiteral("(case when coalesce(%1, 0) <> 0 then %1 when coalesce(%2, 0) <> 0 then %2 else coalesce(%3, 0) end)").arg(amt, rtgs, nst);
}

// The US$ back pay of a history row (QVTRAN), as an SQL expression over the row `tran` (the
// table's name or alias): the pay update keeps no US$ back pay in the history (only the local one,
// T1BACKPAYSAL), so it is the period's year-to-date lines of the back-pay codes (types "P" and
// "R") paid in US$ (the code's US$ flag "Y"), as pay generation took them into the period's US$
// back pay. A period paid in US$ only ("A") or in ZWG only ("N") has none: its back pay is all in
// the local one.
inline QString tranUsdBackPay(const QString& tran)
{
    return QStringLiteral("(select coalesce(sum(y.y1nstamt), 0) from qvytdallow y join qvallow a on a.a1comp = y.y1comp and "
                          "a.a1allow = y.y1allow where y.y1comp = %1.t1comp and y.y1number = %1.t1number and y.y1year = %1.t1year and "
                          "y.y1period = %1.t1period and a.a1type in ('P', 'R') and a.a1nstflag = 'Y' and not exists (select 1 from "
                          "qvcotots c where c.c7comp = %1.t1comp and c.c7ppt = '999' and c.c7taxyear = %1.t1year and "
                          "c.c7period = %1.t1period and c.c7usenostra in ('A', 'N')))")
        .arg(tran);
}

} // namespace qv
