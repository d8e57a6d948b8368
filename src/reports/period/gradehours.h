#pragma once
// "Hours Worked by Grade": per pay point and employee grade, the workers, their normal time and
// their overtime under codes 30, 31, 32, 33 and 45, for the current period (current earnings and
// the net time) or a range of updated periods (QVTRAN days, QVYTDALLOW quantities).
//
// Every employee counts under his own grade code and his own pay point, listed or not; no limit on
// the number of grades or pay points. The lines are kept in memory and printed or exported from
// there: the run writes no table (QVNECENG, which the NEC return reads, stays as it is).
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {

struct GradeHoursOptions {
    QString comp;
    bool ytd = true;
    int year = 0, fromperiod = 0, toperiod = 0;
    QString fromppt, toppt;   // empty: all
    bool newPage = true;
};

struct GradeLine {
    QString ppt, pptdesc, grade;
    double workers = 0, normal = 0, c30 = 0, c31 = 0, c32 = 0, c33 = 0, c45 = 0;
    double total() const { return normal + c30 + c31 + c32 + c33 + c45; }
};

struct GradeHoursResult {
    std::vector<GradeLine> lines;   // pay point then grade order; only lines with time
    int counted = 0;                // "Employees to Print"
};

GradeHoursResult gradeHours(const GradeHoursOptions& o);

std::unique_ptr<rep::MemoryRows> gradeRows(const GradeHoursResult& r);
rep::LayoutPtr gradeLayout(const GradeHoursOptions& o, bool sheet);
// The report to ctx().printmode: "P" preview, "F" PDF, "E" the CSV file. False when nothing went
// out ("There are no records to Print" when no line has time).
bool gradeHoursReport(const GradeHoursOptions& o, GradeHoursResult* result = nullptr);

} // namespace qv
