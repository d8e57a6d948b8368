#pragma once
// The period's clocked time read from a time clock's export, on the import frame.
//
// EziTime (fixed columns: number 6-10, normal time 14-24, overtime at 1.5 26-36 and at 2 38-48,
// each nine columns of hours and two of minutes rounded up to the quarter hour) and Baztech (CSV
// with one heading line: number in field 2, then surname, first name, days worked, overtime at 1.5
// and at 2, a further figure and the short time). Each employee found gets his days worked (and,
// with "Show Short Time", the normal time and his short time, never below 0) and is present in QVMASTER and his
// pay point's QVPMASTER row; when any overtime, further or short-time figure is not zero, the two
// overtime codes get their quantities and amounts (the employee's rate times the hours times 1.5 or
// 2, turned into the normal-time unit) or, for a zero figure, lose their lines; EziTime also drops
// the lines of the automatic allowance codes then. "Assume Absent" first marks every employee not
// gone before this tax year absent with no days (in the same transaction).
//
// Time Link ("timeclk.csv", one heading line: number, name, a field not used, days clocked,
// overtime at 1.5 and at 2): each employee found is present with his stored days and a short time
// of those less the days clocked (0 when he clocked more); his lines of codes 0, 1 and 2 in lines 1-10 are replaced by
// overtime codes 1 and 2. With the marking, every other employee not gone before this tax year is
// marked absent with no days.
//
// Both refuse the run when the normal-time and overtime units differ and hours per day is not
// above 0, and refuse a line whose figures cannot be read, that is cut short (an EziTime line of
// fewer than 48 columns, a CSV line of fewer fields than its layout), whose overtime finds no free
// line, or that names an employee an earlier line of the file named: the clocks give one line an
// employee for the period, so the second would replace the first. The absent marking runs only
// for a file that names an employee of the payroll; a file with no line is refused by name.
#include "input/importrun.h"

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

enum class ClockLayout { EziTime, Baztech };

struct ClockOptions {
    ClockLayout layout = ClockLayout::EziTime;
    bool showShortTime = true;     // "Show Short Time"
    bool assumeAbsent = false;     // "Assume Absent if no Record?"
    int code1 = 0, code2 = 0;      // the overtime codes at rate 1.5 and 2 (kept in the company's QVQUEST row)
    std::function<void(int)> afterWrite;
};

ImportResult runClockImport(const ClockOptions& o, const QString& path, Progress* progress = nullptr);
ImportResult runTimeLinkImport(bool markAbsent, const QString& path, Progress* progress = nullptr, std::function<void(int)> afterWrite = {});

// EziTime's eleven columns of time: hours (nine) and minutes (two) rounded up to the quarter hour;
// none when a part is not a whole number (blank parts read 0).
std::optional<long double> clockTime(const QString& columns);

} // namespace qv::import
