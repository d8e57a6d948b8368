#pragma once
// The US$ conversions of an employee's history that the PAYE calculation screens keep up to date
// each time they show an employee or change period: per QVTRAN row of the viewed tax year the
// row's local-currency PAYE and gross in US$ (t1convertedpaye, t1convertedgross) and the
// currency use of the company-total row of its period (t1usenostra); in a company paying in both
// currencies (p7flag122 "E") also the US$ value of the period's earnings lines (QVEARN
// e2convertedamt for the current period, QVYTDALLOW y1justrtgs for a past one). The totals shown
// beside the history grid come out of the same walk.
//
// The totals are worked out for every operator; the values are written only for an operator with
// full access (accesslevel "Y"), all of one employee in one transaction.
#include <QString>
#include <functional>
#include <vector>

namespace qv {

// One history row as the conversions read it.
struct PayeHistoryRow {
    int period = 0;
    QString paydate;   // dd/mm/yyyy
    QString letter;    // t1zimorusd
    double gross = 0, ben = 0, paye = 0;
    double rtgross = 0, rtben = 0, rtpaye = 0;
    double nstgross = 0, nstben = 0, nstpaye = 0;
    double roundall = 0, uroundall = 0;
};

// What the walk needs to know of a period of the viewed year.
struct PayePeriodFacts {
    double rate = 0;     // the period's cross rate in the calendar
    QString mode;        // the period's currency mode ("N", "A", "C", "E", ...)
    QString usenostra;   // c7usenostra of the period's company-total row
};

struct PayeConvertedRow {
    int period = 0;
    double convertedgross = 0, convertedpaye = 0;
    QString usenostra;
};

struct PayeConversionTotals {
    // Rows before the screen period.
    double gridusdgross = 0, gridgross = 0, gridusdpaye = 0, gridpaye = 0;
    double uroundall = 0, zroundall = 0;
    // Every two-currency row of the year.
    double truezwlgross = 0, truezwlpaye = 0;
    // ZWG-only rows of the screen period's semester before the screen period.
    double justzwlgross = 0, justzwlpaye = 0;
    bool gridshown = false;    // "Grid Gross" / "Grid PAYE" (any row walked)
    bool usdshown = false;     // the "US$" column (a US$ row met)
    bool bothshown = false;    // every totals caption (a two-currency row met)
    // "ZWG in Both" stands below the "Just ZWG" line: a "Just ZWG" total was not 0 when the last
    // two-currency row was met.
    bool bothlow = false;
    QString lastletter;        // t1zimorusd of the last row walked ("" when none)
    std::vector<PayeConvertedRow> rows;
};

// The semester of a history row: 2 in tax year 2024 from April, in 2022 and 2023 from August; else 1.
int historyRowSemester(int taxyear, const QString& paydate);

// The walk over the rows (in table order) without the database.
PayeConversionTotals convertHistoryRows(const std::vector<PayeHistoryRow>& rows, int taxyear, int screenperiod,
                                        int screensem, const std::function<PayePeriodFacts(int period)>& facts);

// The US$ value of a local-currency amount at a rate; 0 when the rate is 0 or below.
double convertAtRate(double amount, double rate);

struct PayeConversionResult {
    PayeConversionTotals totals;
    bool written = false;   // the values were written (full access, committed)
    bool failed = false;    // the write failed and was undone (the failure has been reported)
};

// The walk for employee `number` of the viewed tax year (ctx().viewyear) and screen period, with
// the calendar of the viewed year in the context (periodrate, periodcurrency) and c3crossrate of
// the viewed period for the earnings lines. Writes the values when `write` is true and the
// operator has full access.
PayeConversionResult convertperiods(const QString& number, int screenperiod, int screensem, bool write = true);

} // namespace qv
