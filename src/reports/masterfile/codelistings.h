#pragma once
// "Print All Allowances" (Tqvqallb) and "Print All Sundry Deductions" (Tqvqdedb): every listed
// allowance or deduction line grouped by its code, with its pay point, employee, quantity, period and
// amounts in the local currency and in US$, a totals line per code and the company totals; "Totals
// Only" prints the totals lines alone.
//
// The current mode lists the standing lines of the current employees (QVEARN, QVLESS), the period
// mode their year-to-date lines (QVYTDALLOW, QVYTDDEDN; lines of amount 0 left out) of one period or
// a range of the viewed year. The run rebuilds this company's listing table (QVALLP or QVDEDP: one row
// per line listed) and sets the company's switch P7FLAG35 or P7FLAG36 "Y", in one transaction; the
// layouts then print exactly the rows the run listed, by code, pay point, employee, period and
// sequence (a period-mode row keeps its line's sequence in its period). In period mode the engine
// writes the rows of most lines itself (one pass over the lines, the currency of each code and
// period worked out here by the line rule); the lines it cannot list as they stand it returns from
// the same pass, and they are listed here. Allowance codes 104 to 120, 181 to 220 and from 408 on
// are never listed; code 0 is "Net Salary".
//
// The run is a function of the options, so the month-end set runs it with no window.
#include "reports/engine/engineframe.h"
#include "reports/engine/workrowframe.h"

#include <QString>

namespace qv {

class Progress;

struct CodeListingOptions {
    bool deductions = false;             // Tqvqdedb; else Tqvqallb
    QString callmode = QStringLiteral("C");   // "C" the current period, "P" a period or range
    int year = 0;                        // the viewed tax year (period mode)
    int fromperiod = 0, toperiod = 0;    // the range (period mode)
    bool totalsOnly = false;
    bool newPage = false;                // "Change Page for Each Allowance" / "... Deduction"
    bool basic = false;                  // deductions, current mode: "Basic CSV Layout for Reimport"
    bool convert = false;                // allowances, 2024: ZWL amounts of the old currency in ZWG
    FrameOptions ranges;                 // deductions: the pay-point and employee range of the period mode
};

struct CodeListingResult {
    bool ran = false;
    int read = 0;      // employees read
    int posted = 0;    // listing rows written
};

// The listed allowance codes: 0, 1-103, 121-180, 221-407.
bool listedAllowanceCode(int code);

// The file title without the company code: "All Current Allowances Per 6 250624", "YTD Deductions Per
// 1-7 250724 Totals", with " ZWG" for a converted 2024 allowance listing.
QString codeListingTitle(const CodeListingOptions& o);

// The run (the listing table and the switch, one transaction). False when it failed (reported;
// nothing kept).
bool runCodeListing(const CodeListingOptions& o, CodeListingResult& out, Progress* progress = nullptr);

// The layout of the options filled from the listing table and sent to ctx().printmode's output
// ("P" preview, "F" PDF, "E" spreadsheet) under the current file name. True when it went out.
bool printCodeListing(const CodeListingOptions& o);

// The two together: the screens' run and the month-end set's (a30preview).
bool codeListingPreview(const CodeListingOptions& o, CodeListingResult& out, Progress* progress = nullptr);

// The layout chosen for the options and the output mode, filled (for tests and the screens).
rep::LayoutPtr codeListingLayout(const CodeListingOptions& o, const QString& printmode, rep::MemoryRows*& rows);

inline const QString kNetSalary = QStringLiteral("Net Salary");

} // namespace qv
