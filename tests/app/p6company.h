#pragma once
// The year-to-date totals and the ITF16 return of a company made by the take-on run
// (tests/support/payruncompany.h) over what the pay run stored, and the P6 rows the ITF16 run
// writes: "ABC" paying the local currency with the ZIMRA numbers Company Details keeps, its
// history paid and closed by the caller, then the totals and the return over the closed periods.
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimraytdtotals.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

// The year-to-date totals of company "ABC" over periods `from` to `to` of tax year `year`, in the
// company's own mode as its context holds it, without a spreadsheet.
inline qv::zimra::YtdTotalsOptions closedPeriodsYtdTotals(int year, int from, int to)
{
    const qv::Context& c = qv::ctx();
    qv::zimra::YtdTotalsOptions t;
    t.comp = QStringLiteral("ABC");
    t.year = year;
    t.fromPeriod = from;
    t.toPeriod = to;
    t.companyMode = c.p7flag122;
    t.q1flag91 = c.q1flag91;
    t.q1flag93 = c.q1flag93;
    t.paysMonthly = c.c2paid == QLatin1String("M");
    t.spreadsheet = false;
    return t;
}

// The ITF16 return of company "ABC" (named Acme, TIN 2000123456) for tax year `year` in
// `periodMode`, run on 14 December 2026 in the current period, its files in the files folder.
inline qv::zimra::Itf16Options itf16Return(int year, const QString& periodMode)
{
    qv::zimra::Itf16Options o;
    o.comp = QStringLiteral("ABC");
    o.companyCode = QStringLiteral("ABC");
    o.companyName = QStringLiteral("Acme");
    o.year = year;
    o.periodMode = periodMode;
    o.tinAtChoice = o.tinOnScreen = QStringLiteral("2000123456");
    o.runDate = QDate(2026, 12, 14);
    o.currentPeriod = qv::ctx().c2period;
    o.folder = qv::filesFolder();
    return o;
}

} // namespace qvtest

class P6ReturnCompany : public qvtest::PayRunCompany<> {
protected:
    int yearCode = 0;   // the year code of the return the ITF16 run wrote

    // The company taken on, paying the local currency (saved through Currency Flags), with its BP
    // number 200012 and TIN 2000123456 as Company Details keeps them. A failure fails the test:
    // the caller stops on HasFatalFailure().
    void takeOnP6Company()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvcompany set c2zimraclientno = '200012' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1tinnumber = '2000123456' where q1comp = 'ABC' and q1seq = '0'"));
    }

    // The year-to-date totals of the closed periods of payHistory, then the ITF16 return of the
    // history's year (of the pay points `fromPpt` to `toPpt`, which the run keeps as the range of
    // its return; every pay point when empty), as the company's employer; one pass expected, with
    // `rows` P6 rows under its year code, which is kept in `yearCode`. A failure fails the test:
    // the caller stops on HasFatalFailure().
    void runP6Return(int rows, const QString& fromPpt = QString(), const QString& toPpt = QString())
    {
        const qv::zimra::YtdTotalsResult totals =
            qv::zimra::runYtdTotals(qv::dm().ibquorin, qvtest::closedPeriodsYtdTotals(historyYear, closedPeriods.front(), closedPeriods.back()));
        ASSERT_TRUE(totals.ok) << totals.failure.toStdString();
        qv::zimra::Itf16Options o = qvtest::itf16Return(historyYear, qv::ctx().p7flag122);
        o.fromPpt = fromPpt;
        o.toPpt = toPpt;
        const qv::zimra::Itf16Result r = qv::zimra::runItf16(qv::dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        ASSERT_EQ(r.passes.size(), 1u);
        yearCode = r.passes[0].yearCode;
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8year = ?"), {yearCode}), rows);
    }

    // The return's rows copied under the year before's code, each with the salary 9999, the PAYE
    // 999 and the name `name`.
    void copyReturnToYearBefore(const QString& name)
    {
        // A return of a year before the take-on year, which no run of this company made (its
        // history begins with the year it was taken on for).
        exec(QStringLiteral("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8p6no, p8salary, p8paye, p8name) "
                            "select p8comp, p8ppt, p8number, ?, p8p6no, 9999, 999, cast(? as varchar(30)) from qvp6 where p8comp = 'ABC' and p8year = ?"),
             {yearCode - 1, name, yearCode});
    }
};
