#pragma once
// "Import of Standard Deductions": one deduction code's amounts per employee read from a CSV file
// (the re-import file the standard deductions export writes) and posted as the employee's
// year-to-date deduction of the current tax year, on the import frame (importrun.h): the file is
// checked whole and then written in one transaction.
//
// Line, in the export's order: pay point (when "Pay Point included in Input Records" is "Yes"),
// employee number, employee amount, surname, and for codes below 94 the company amount (read,
// never posted); anything after is ignored. The first `headerLines` lines are skipped (0 reads
// every line). A line without a number (the export's totals line among them) is passed over; an
// amount of 0 replaces the amount imported before (listed, writing nothing, when there is none);
// a second line of one employee refuses the file; an empty surname is listed and not posted; an amount or
// company amount that is not a plain number refuses the file. With one pay point chosen, lines of
// employees of other pay points are listed and not posted. A number not on file is offered, after
// a clean check, for a basic employee record; No lists the line.
//
// Posting one line: the employee's period-22 row of that code (the lowest sequence from 4 up that
// holds it) takes the new amount, or a new row is added at sequence 4, or the next free sequence
// of period 22 when 4 holds another code; the code's year total (QVYTDLESS Y8AMT) moves by the new
// amount less the amount replaced, so it stays the sum of the code's rows and a file imported
// twice posts once.
#include "input/importrun.h"

namespace qv {
class Progress;
}

namespace qv::import {

struct StdDednImportOptions {
    int code = 90;               // the deduction to post
    int headerLines = 2;         // "Number of Header Records"
    bool pptIncluded = true;     // "Pay Point included in Input Records"
    bool specificPpt = false;    // "Specific Pay Point"
    QString ppt;                 // that pay point
    std::function<void(int)> afterWrite;   // after each line written (tests stop a run there)
};

ImportResult runStdDednImport(const StdDednImportOptions& o, const QString& path, Progress* progress = nullptr);

// "Employee <number> named <surname> ppt <pay point> not on file - Would you like to Create a Basic Employee Record? "
QString stdDednCreateQuestion(const QString& number, const QString& surname, const QString& ppt);
// "You are about to Import Deductions from <path>"
QString stdDednConfirmText(const QString& path);

inline constexpr int kStdDednPeriod = 22;
inline constexpr int kStdDednSeq = 4;

} // namespace qv::import
