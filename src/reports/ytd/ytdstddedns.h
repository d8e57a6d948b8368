#pragma once
// The YTD Standard Deductions run (screen Tqvestddedn): a family of year-to-date reports of the
// standard deductions over a range of pay periods of one tax year.
//
// Each report number goes one route (ytdStdRoutes(), a table): the work table, the plain
// transaction filter (the layout reads the history itself), the PAYE calculations export, the
// NSSA adjustments and pension contributions files (reports/ytd/stddednfiles.h), the ZIMRA allowance
// walk. A number whose opener or layout this version lacks says kYtdStdNotAvailable before
// anything runs (ytdStdAvailable(), one table).
//
// The work-table route (runYtdStdWorkTable) reads the company's history of the range with one
// bound, ordered statement and the employees with one more; per employee it adds the rows the
// report needs into the working totals and, at his end, writes one QVASTD row, or the totals into
// his pay-master row (two-currency 90, 92, 94; 2; 5 the chosen allowance's amount and quantity of
// the range in P5AMT1 / P5AMT2), or the NEC grade totals (92 "E"/"T": QVNECENG).
// One qv::RunTransaction covers its own tables only: QVASTD and QVNECENG of this company emptied
// and refilled, the pay-master print marks (P5FMEDAID) and report totals, the QVPPT print marks
// and counts. Employees' dates, names and personal rows are never written: an end date moved to a
// paid period's end is the run's value in memory (YtdStdEmployee::end).
#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace qv {

class Progress;

inline const QString kYtdStdNotAvailable = QStringLiteral("This option is not available in this version of Quorin");
inline const QString kYtdStdNoRecords = QStringLiteral("There are no records to Print / Output");
inline const QString kYtdStdDuplicate = QStringLiteral("Duplicate Index for qvastdtbl - manppt ");
inline const QString kYtdStdRunFailed = QStringLiteral("The report could not be run: ");
inline const QString kYtdStdSeparateRun = QStringLiteral("No Standard Deductions for a Separate Allowance Run");

// The long names and short titles of the standard deduction reports (h36stdnames): numbers 1 to
// 200; a number without an entry has an empty long name and the short title "Quorin".
struct StdReportName {
    QString name, title;
};
StdReportName h36stdnames(int reportno);
inline constexpr int kStdReportCount = 157;

enum class YtdStdRoute {
    WorkTable,      // the work table (QVASTD, pay-master totals or NEC grades)
    TransFilter,    // the layout reads the history of the range itself
    PayeExport,     // 101
    NssaFile,       // 151
    PensionFile,    // 152
    AllowWalk,      // 68
};

// The route of a report number: 90, 92 and 94 go through the work table only while the range
// pays both currencies (rangecurrency "N"); 9, 90, 92, 94 otherwise through the filter.
YtdStdRoute ytdStdRoute(int reportno, const QString& rangecurrency);
// The opener that prints it ("" none: the numbers that fill their rows and print nothing).
QString ytdStdOpener(int reportno, const QString& rangecurrency, const QString& neckind);
// False when the opener or layout of the report is not in this version.
bool ytdStdAvailable(int reportno, const QString& rangecurrency, const QString& neckind);

// The options of one run, as the screen reads its boxes.
struct YtdStdOptions {
    int reportno = 0;
    int year = 0;
    int fromperiod = 1, toperiod = 1;
    QString fromppt, toppt;        // empty: the whole company
    QString firstemp, lastemp;     // used only when fromppt equals toppt
    bool salaries = false;         // "Print Salaries"
    bool compef = false;           // "Print COMPEF total" (mining companies)
    bool specific = false;         // "Specific NEC" / "Specific Medical Aid"
    QString council, society;      // the chosen council or society
    bool usd = false;              // 93: "US$ / ZWG" at "US$"
    QString neckind;               // 92: "S", "B", "C", "E", "T"
    QString printmode = QStringLiteral("P");
    QString rangecurrency = QStringLiteral("Y");
    QString viewmode;              // currency mode of the viewed (last) period
    std::array<QString, 54> periodcurrency{};   // currency mode per period of the year
    double crossrate = 1;          // the viewed period's cross rate
    bool mining = false;           // the company's sector is "Min"
    bool sem2of2019 = false;       // the viewed period is semester 2 of tax year 2019
    // The transaction-filter route: only the pay-master print marks of the employees with rows of
    // the report in the range (the layout sums the history itself); no QVASTD row, no post.
    bool marksonly = false;
    // With the marks only: a QVMASTER condition (currentMasterCondition) the marked employees must
    // meet; empty, every employee of the ranges.
    QString currentcondition;
    // The new-page choice ("Y"/"N") saved in the company's parameter row inside the run's
    // transaction; empty, left alone.
    QString newpage;
    // The specific allowance (5): the chosen allowance code.
    int allowcode = 0;
    // The ZIMRA return (68): the per-period blind and disabled credits of the tax-credit routine.
    double blindcredit = 0, disabledcredit = 0;
};

// The currency mode of every period of `year` as the company-total rows hold it (the company's
// mode where a period has none), read only; and the range's state (rangecurrency): "N" when a
// period of the range paid both currencies, "Z" when one paid ZWG only, else "Y" (US$ only).
std::array<QString, 54> ytdStdPeriodCurrency(int year, const QString& companymode);
QString ytdStdRangeCurrency(const std::array<QString, 54>& modes, int fromperiod, int toperiod);

// The working totals of one employee.
struct YtdStdTotals {
    double btotal1 = 0, total1 = 0, total2 = 0, btotal2 = 0;
    std::array<double, 6> xamt{};   // xamt[1..5]
    std::array<double, 9> amt{};    // amt[1..8]
    double bentotal = 0, payetotal = 0, dednstotal = 0, odednstotal = 0, nettotal = 0, nettimetotal = 0;
    bool hasamounts = false, nssapresent = false, usdshorttime = false;
};

// One employee of the walk with the values the run keeps in memory.
struct YtdStdEmployee {
    QString number, ppt, name, fullname, first, idno, nec, grade, medaid, job, acnt;
    QString end;             // end date, moved to a paid period's end where it lay before it
    bool endmoved = false;
    bool archived = false;   // not in QVMASTER: the name from QVXMASTER or none
    double wcifrate = 0;
    YtdStdTotals t;
};

// The company totals of a run.
struct YtdStdCompanyTotals {
    double compef = 0, earnings = 0, wcif = 0, secondearnings = 0, usdsalary = 0, usdwcif = 0;
};

struct YtdStdResult {
    bool ok = false;
    int read = 0;        // "Records Read"
    int printcount = 0;  // "Employees to Print"
    QList<YtdStdEmployee> employees;   // every employee read, in number order
    YtdStdCompanyTotals company;
    QString error;
};

// The history row amounts the route reads (by name, as the history holds them).
const QStringList& ytdStdTranFields();

// Adds one history row (`v` the values of ytdStdTranFields() in order, `period` its period) into
// the employee's totals by the common rule and the report's rule.
void ytdStdAccumulate(const YtdStdOptions& o, const QList<double>& v, const QString& zimorusd, int period, YtdStdEmployee& e,
                      YtdStdCompanyTotals& company);

// The QVASTD amounts A7AMT1 .. A7AMT17 of an employee (index 0 is A7AMT1).
std::array<double, 17> ytdStdRowAmounts(const YtdStdOptions& o, const YtdStdEmployee& e);

// The ZIMRA return (report 68) in one transaction: this company's QVASTD emptied, then one row per
// employee with allowance rows (QVYTDALLOW) in the year and period range, his allowances by type and
// code, the credits per history row of the range, half his medical aid and half his medical
// expenses of the viewed year and range; every employee written is counted (printcount) and marked
// in his pay-master row for the summary.
bool runYtdStdZimra(const YtdStdOptions& o, YtdStdResult& out, Progress* progress = nullptr);

// The PAYE calculations export's marks (report 101): in one transaction, this company's pay-master
// rows marked "Y" where the employee has a PAYE working of the year and period, "N" otherwise. No
// other field is written (the export reads the tax numbers from the employees' records). False
// when a statement failed: reported, nothing kept, nothing to export.
bool runYtdStdPayeMarks(int year, int period);

// The work-table route in one transaction. False when it failed: reported once, nothing kept.
bool runYtdStdWorkTable(const YtdStdOptions& o, YtdStdResult& out, Progress* progress = nullptr);

} // namespace qv
