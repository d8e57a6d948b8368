#pragma once
// The NSSA P4 contribution file: a comma-separated return, one line per employee with NSSA or WCIF
// figures, in code page 1252 with CR LF line ends, delivered as a workbook of the same name.
//
// Two layouts: the standard one (currency "ZWG" or "US$", 15 heading cells, 14 detail fields) and
// the two-currency one ("Both", 21 heading cells, 20 detail fields, the month-to-date columns
// optional). Text fields with a width are right-justified with blanks, a longer value whole; amounts
// "##0.00". A field holding a comma or a double quote is quoted (inner quotes doubled) so that it
// stays one cell; a character that code page 1252 lacks is refused with the employee and the field
// named (the file never holds a "?" standing for a letter).
//
// The run reads the stored NSSA and pay figures of the current period (QVMTD) or of each period of a
// range (QVTRAN) of this company, converts them to the report currency by the period's currency
// mode (QVCOTOTS c7usenostra: "A" US$, "N" ZWG, "E"/"C" both) at the run's one rate (QVCODATES
// c3crossrate of the current period or of the range's last period; a period of both currencies
// splits its insurable earnings between the currencies at its own rate, as the pay run split its
// contributions) and writes the file only after
// its reading transaction has committed: the text first, then the workbook beside it, then the
// text is deleted. A failure anywhere leaves no file of the run.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace qv {
class Database;
class Progress;
}

namespace qv::nssa {

// "##0.00" and "##0.0000": no thousands separator, a leading "-" when negative.
QString p4Amount(long double amount);
QString p4Rate(long double rate);

// One written line, or why it could not be written.
struct P4Line {
    QByteArray bytes;  // the line with its CR LF
    QString error;
    bool ok() const { return error.isEmpty(); }
};

struct P4Employee {
    QString ssrNumber, number, nssaNumber, idNumber, period, birth, surname, firstNames, start, end;
    // standard layout
    long double insurable = 0, totalNssa = 0, wcifSalary = 0;
    // two-currency layout
    long double employeeNssa = 0, employerNssa = 0, employeeUsdNssa = 0, employerUsdNssa = 0, localWcif = 0,
                usdWcif = 0;
    bool withMtd = false;
    long double mtdSalary = 0, mtdAllowances = 0, mtdInsurable = 0;
};

P4Line p4HeaderLine(bool bothCurrencies, long double rate, bool exportMtd);
P4Line p4DetailLine(const P4Employee& e, bool bothCurrencies);

// The parts of the file name; see p4FileName.
struct P4NameParts {
    QString title = QStringLiteral("NSSA P4");  // "NSSA P4", "NSSA" (report 1) or "WCIF Breakdown" (report 422)
    bool current = true;                        // a current-period run: "<code> Current <title>"
    QString companyCode;
    bool basic = false;                         // " Basic " after the title
    QString councilCode;                        // "Specific NEC only": the council
    bool extras = false;                        // "Export MTD Figures"
    QString dateStamp;                          // " ddmmyy"
    int year = 0, fromPeriod = 0, toPeriod = 0; // range runs
    QString nssaNumber;                         // the company's, blanks dropped
    QString currency;                           // "Z", "U" or "B"
    QString extension = QStringLiteral("csv");
};
// The file name in the export folder. Characters that cannot stand in a file name (path separators,
// ":*?\"<>|" and control characters) are dropped from the NSSA number and the council code, so the
// name is always one name in the folder.
QString p4FileName(const P4NameParts& parts);

// One stored period row of an employee (QVMTD or QVTRAN), as the accumulation reads it.
struct P4Row {
    QString mode;  // the period's currency mode
    int month = 0; // month of the pay date (whole-year runs)
    long double periodRate = 0;  // the period's own rate (whole-year rebuild before 2024)
    long double nssae = 0, nssac = 0, nssai = 0, usdNssae = 0, usdNssac = 0;
    long double salary = 0, netsal = 0, usdSalary = 0, usdStamt = 0;
    long double shortd = 0, shortud = 0, backpay = 0, usBackpay = 0, usdLeave = 0, zwlLeave = 0;
    long double regZwl = 0, regUsd = 0, regBoth = 0;
};

struct P4Rules {
    QString currency = QStringLiteral("Z");  // "Z", "U" or "B"
    long double rate = 1;                    // the run's one rate
    long double employeePercent = 0, employerPercent = 0;
    bool monthly = true;
    int reportNo = 2;
    int year = 0;
    int currentPeriod = 0;                   // the company's current period (the 2025 leave-pay rule)
};

// The figures of one employee, accumulated row by row.
struct P4Accum {
    long double employeeNssa = 0, employerNssa = 0, employeeUsdNssa = 0, employerUsdNssa = 0;
    long double singleUsdEmployee = 0, singleUsdEmployer = 0, totalNssa = 0, insurable = 0;
    long double localWcif = 0, usdWcif = 0;      // WCIF salaries
    long double reportWcif = 0;                  // the WCIF salary in a single-currency report's currency
    // The WCIF breakdown: net bases, regular allowances, the US$ salary equivalent, and whether the
    // regular allowances were taken into the WCIF amount of any row.
    long double localNetBase = 0, usdNetBase = 0, regZwl = 0, regUsd = 0, regBoth = 0, usdEquivalent = 0;
    bool regular = false;
    long double runningLocalWcif = 0, runningUsdWcif = 0;  // the employee's WCIF amounts so far
    bool include = false, paysNssa = false;
    QString lastMode;
    std::array<long double, 13> monthInsurable{}, monthLocalNssa{}, monthUsdNssa{}, monthRate{};
};

// Adds one row (throws std::runtime_error naming the fault when a row needs a rate of 0).
void p4AccumulateRow(P4Accum& a, const P4Row& row, const P4Rules& rules);
// Whole-year runs after the employee's last row: the insurable earnings as the sum of the twelve
// months (rebuilt from each month's contributions before 2024; throws when the combined
// percentage is 0 there).
void p4WholeYearInsurable(P4Accum& a, const P4Rules& rules);
// The standard layout's WCIF field: each row's WCIF salary in the report's currency (a range that
// mixes periods of different currencies never sets one currency's amounts in the other's column).
long double p4WcifSalary(const P4Accum& a, const P4Rules& rules);

struct P4Options {
    QString comp;
    QString companyMode;          // p7flag122: the mode of a period without a letter of its own
    int year = 0;
    bool current = true;          // QVMTD of currentPeriod; else QVTRAN fromPeriod..toPeriod of year
    int currentPeriod = 0;
    int fromPeriod = 0, toPeriod = 0;
    bool wholeYear = false;
    QString currency = QStringLiteral("Z");
    int reportNo = 2;
    bool monthly = true;
    long double employeePercent = 0, employerPercent = 0;
    QString fromPpt, toPpt, fromEmployee, toEmployee;  // empty: no limit
    QString chosenCouncil;        // "Specific NEC only": its code, else empty
    QString companyNssaNumber;    // c2nssano
    bool payPointNssa = false;    // p7flag84 "Y": a pay point's NSSA number, when it has one
    bool idDash = false;
    long double zigRate = 0;      // c3zigrate: ZWL to ZiG for the 2024 periods paid in ZWL (0: the fixed rate)
    QString currentPayDate;       // c2paydate ("dd/mm/yyyy"): the period of a current run
    bool exportMtd = false;       // "Export MTD Figures" (payrolls paid more often than monthly, two-currency layout)
    QString csvPath;              // the text file; the workbook goes beside it as ".xlsx"
};

struct P4Result {
    bool ok = false;
    QString failure;
    int lines = 0;                // detail lines written
    long double rate = 0;
    QString xlsxPath;
    QByteArray text;              // the text as written (before conversion)
};

P4Result runP4(Database& db, const P4Options& options, Progress* progress = nullptr);

// One employee of the ranges as a return run walks him: the P4 line's fields (the SSR number and
// the period filled), his pay point and council, and his accumulated figures.
struct NssaEmployee {
    P4Employee line;
    QString ppt, council;
    bool computed = false;  // employment type not "N" and, with a chosen council, of that council
    P4Accum acc;
};
struct NssaWalk {
    long double rate = 0;   // the run's one rate
    QString periodText;     // "yymm" of the current pay date or of the range's last pay day
    QString payDay;         // that date ("dd/mm/yyyy")
    bool usdOnly = false;   // every period of the run was paid in US$ only (mode "A")
    std::vector<NssaEmployee> employees;  // surname and first names order
};
// A key column as stored (employee number, pay point): the blanks the server pads a CHAR column
// with removed, leading blanks kept, so the value finds its rows again.
QString nssaKey(const QVariant& value);

// Reads this company's periods, employees and their stored NSSA and pay rows and accumulates each
// employee; inside the caller's transaction. Throws std::runtime_error naming the employee and the
// fault (a rate of 0 to convert by, a rebuild with no percentage), DbError on a database failure.
NssaWalk walkNssa(Database& db, const P4Options& options, Progress* progress = nullptr);

} // namespace qv::nssa
