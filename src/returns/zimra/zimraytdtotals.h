#pragma once
// The Complete YTD Totals run (report 2 of the YTD Reports screen): for each employee of the
// ranges every allowance and deduction code of the chosen periods of the tax year, split into the
// four currency buckets, with his total lines, medical expenses, tax credits and the pay-point and company
// totals. It fills the work tables QVYTDTOTALS (one row per printed line of an employee), QVALLP
// and QVDEDP (employee "99999" rows per pay point and for the company as pay point "999"), the
// employees' period counts (m1zperiods, m1uperiods) and the pay-master run marks (p5fmedaid "Y",
// p5field1 the end-date note) and, for a printed run, the ready mark and tax year, all in one
// transaction; the spreadsheet text (one line per employee)
// is written only after that commit, in place of an older file of the same name.
//
// The run is a function of its options: it reads the company's period letters (QVCOTOTS
// c7usenostra of the company-total rows, "A" US$ only, "N" ZWG only, others both), the rates
// (QVCODATES c3crossrate), the per-code, per-period currency flags of the company-total control
// rows (QVCONTROL c6amoney / c6dmoney), the code tables and the year-to-date rows of this company
// only, through bound statements on the given connection.
#include <QString>
#include <array>

namespace qv {
class Database;
class Progress;
}

namespace qv::zimra {

enum Bucket { JustZwg = 0, JointZwg = 1, ConvZwg = 2, JustUsd = 3 };
using Buckets = std::array<long double, 4>;

struct YtdTotalsOptions {
    QString comp;                 // the company
    int year = 0;                 // the tax year viewed
    int fromPeriod = 1, toPeriod = 1;
    int semester = 0;             // 0 all semesters, 1 or 2 a single semester
    bool semesterFilter = false;  // rows chosen by their semester (y1sem) instead of the period range
    bool printShortTime = false;  // "Print Short Time": deduction codes 96 and 116 booked
    QString fromPpt, toPpt;       // pay-point range (empty: no limit)
    QString fromEmployee, toEmployee;  // employee range (empty: no limit)
    QString companyMode;          // P7FLAG122, the company's currency mode letter
    QString q1flag91 = QStringLiteral("N"), q1flag93 = QStringLiteral("N");
    bool paysMonthly = true;      // c2paid "M"
    bool spreadsheet = false;     // the "E" output: the per-employee text file
    QString csvPath;              // where that file goes (written after the commit)
    // The printed run: the final-FDS-ready mark (QVQUEST q1flag52 of the settings row "0") set to
    // it and QVPARAM p7taxyear to the year, in the run's transaction. Empty leaves both.
    QString readyMark;
};

struct YtdTotalsResult {
    bool ok = false;
    QString failure;              // why nothing was kept (empty when ok)
    int employees = 0;            // employees read inside the ranges
    int employeesWithRows = 0;    // employees that got lines
    QString viewMode;             // "A", "N" or another letter: both currencies
    bool wideAmounts = false;     // a company total above 100,000,000
};

// The run. Everything it writes is committed together or not at all; a failure is returned with
// its reason and nothing of the run is kept (nor any file written).
YtdTotalsResult runYtdTotals(Database& db, const YtdTotalsOptions& options, Progress* progress = nullptr);

// The bucket of one amount (exposed for the table test): see the rules in the source.
struct BucketInput {
    QString viewMode;      // the viewed period's mode
    QString letter;        // the row's period letter
    QString flag;          // the row's currency flag ("Y" US$, "N" local, "B", "J", ...)
    QString type;          // allowance type letter
    int code = 0;
    bool allowance = true;
    QString q1flag91 = QStringLiteral("N"), q1flag93 = QStringLiteral("N");
    int usdAllowFrom = 220;
    long double amount = 0, rate = 1;
};
Buckets bucketsOf(const BucketInput& in);

// The period counts of one employee: ZWG-only and mixed periods, scaled to twelve for a company
// that does not pay monthly (no periods at all stay 0 and 0).
struct PeriodCounts {
    int zwgOnly = 0, mixed = 0;
};
PeriodCounts periodCounts(const QString& viewMode, int zwgPeriods, int usdPeriods, bool paysMonthly);

// The ".csv" text of the spreadsheet's two heading lines (single-currency form or the 48-cell form).
QByteArray ytdTotalsHeadings(bool singleCurrency, const QString& viewMode);

} // namespace qv::zimra
