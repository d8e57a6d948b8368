#pragma once
// The printed NSSA returns (Tqvqknssa's preview and PDF): the NSSA deductions list (report 1), the
// P4 (any other report number; the basic P4 form Tqvqkquicknssa when asked), the two-currency
// deductions and the WCIF breakdown (report 422).
//
// One run: in one transaction it clears this company's print marks of QVPMASTER, walks the
// employees of the ranges as the P4 file does (walkNssa: the same figures, converted the same way),
// writes each included employee's print-work row (made when it is missing, so the print lists what
// the file lists), enters the councils with WCIF earnings in five slots (the company's council
// first; a sixth council stops the run, as its WCIF would be left out of the totals) and writes each
// pay point's counts and WCIF totals to QVPPT; after the commit it fills the layout from the rows it
// wrote. The pay points' WCIF totals are the sums of the printed WCIF column, and the WCIF payable
// is, per pay point and council, that sum at the council's WCIF percentage, so the printed totals,
// the stored pay-point figures and the printed rows agree.
#include "reports/engine/reportrender.h"
#include "returns/nssa/nssap4.h"

#include <QImage>
#include <QStringList>

namespace qv {
class Database;
class Progress;
}

namespace qv::nssa {

struct NssaPrintOptions {
    P4Options walk;                 // company, periods, currency, ranges, council, rates
    int reportNo = 1;               // 1 deductions, 422 WCIF breakdown, any other the P4
    bool basic = false;             // the basic P4 form (`basicformat` "Y")
    bool newPage = false;           // "Change Page for New Pay Point"
    bool totalsOnly = false;        // "Print Totals Only": the pay points' and the report's totals, no employee lines
    QImage logo;                    // the company logo for the page heading (none when null)
    QString companyCode, companyName, companyTin, companyCouncil;  // c2comp, c2name, q1tinnumber, c2nec
    QString heading;                // the period heading ("Pay Date ..." or the range)
    QString mask = QStringLiteral("##,###,###,##0.00");  // the deductions layout's amounts (`amtmask`)
};

// The caption of the screen and the title of the layouts: "Current " or "YTD " and the report.
QString nssaReportTitle(int reportNo, bool current);
// The summary's councils line: "There are <n> NECs <c1> & <c2> ..." for two or more councils
// when all are printed, otherwise "All NECs Printed" (or the chosen council's code and name).
QString nssaCouncilsLine(const QStringList& councils, const QString& chosen, const QString& chosenName);

struct NssaPrintResult {
    bool ok = false;
    QString failure;                // the message of a failed or empty run
    int payingNssa = 0, printed = 0;
    long double totalNssa = 0, insurable = 0, wcifSalary = 0, wcifPayable = 0, usdWcifSalary = 0, usdWcifPayable = 0;
    QStringList councils;           // the councils entered, slot order
    rep::Document doc;
};

NssaPrintResult runNssaPrint(Database& db, const NssaPrintOptions& options, Progress* progress = nullptr);

} // namespace qv::nssa
