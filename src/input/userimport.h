#pragma once
// "Import User Defined CSV File": a CSV file whose columns are described by one of the company's
// user report layouts (QVREPORT), on the import frame (one check pass, then one write transaction).
//
// A line holds the pay point (when included), the employee number (or, numbers generated, none;
// in a Period layout with the ID option, the ID number), surname and first name when the layout
// includes names, then one field per layout column 1 to 11 that is not Blank. A current layout
// writes master, personal and date fields, the current earnings, deductions and statutory amounts;
// a Period layout (R2MY "P") writes the history of the current period: year-to-date rows and the
// period's QVTRAN record, whose combined figures (t1gross, t1allows, t1dedns, t1paye, t1net,
// t1salary, t1netsal) in the two-currency modes "E" and "C" are the local side's, as the pay update
// writes them, the US$ figures standing apart in the t1nst columns; the row records the period's
// cross rate (its QVCODATES row, 1 without one).
//
// Refused lines (nothing is written when one is): a generated number already on file, an employee
// twice in a Period file, an earnings or deduction column with no free sequence, an account whose
// digits pass 16, a Bank, Branch or Kids text that is no whole number, an Auto Allow letter other
// than y or n, an amount that is no number. Columns of a statutory code without a QVMONEY field
// write nothing and are listed after the run.
#include "input/importrun.h"
#include "reports/user/reportdefs.h"

#include <QString>

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

struct UserImportOptions {
    UserReportDef layout;          // the layout in hand (h04repnames)
    int headerLines = 2;           // "Number of Header Records"
    bool ppt = true;               // "Pay Point included in Input Records"
    bool create = false;           // "Create Employee Numbers " (layout 10)
    int start = 3, incr = 3;       // "ReNumber Blanks from", "Increment for New Nos"
    bool newTables = false;        // "Create New Tables" (layout 10)
    bool remove = false;           // "Remove Existing Amounts for other staff" (layouts 1 to 9)
    bool useId = false;            // "Use Id No to Read Masterfile" (Period layouts)
    bool usDate = false;           // "Change Dates from US to UK format"
    std::function<void(int)> afterWrite;
};

ImportResult runUserImport(const UserImportOptions& o, const QString& path, Progress* progress = nullptr);

inline const QString kUserEntry = QStringLiteral("User Defined CSV File");
// The confirmation of a run.
QString userConfirmText(const UserReportDef& layout, const QString& path);

} // namespace qv::import
