#pragma once
// The leave-due file ("Export Leave Due Days", Tqvlveinout): every current employee (absent ones
// included), in employee-number order, with his days of ordinary leave ("LE") due as the leave
// routine works them out for the current period and tax year. Leave due, taken and cash in lieu
// are worked out in memory for the file: no money record, leave transaction or pay line is written
// (the routine's own writes are undone). The file, the company code and "lvedue.csv", is written
// whole under a temporary name and put in place at the end: a failure leaves no file.
#include <QString>

#include <functional>
#include <vector>

namespace qv {

class Progress;

struct LeaveDueOptions {
    QString path;                 // folder and name joined (exports/sheetcells.h joinedPath)
    bool includeCurrent = true;   // "Include Current Leave"
    QString version;              // version caption of the heading line
};

struct LeaveDueLine {
    QString ppt, number, name, first;
    double due = 0, taken = 0, cashInLieu = 0;
};

struct LeaveDueRun {
    std::vector<LeaveDueLine> lines;
};

QString leaveDueFileName();   // company code + "lvedue.csv"

// `afterEmployee` is called after each employee worked out (his position from 1); the tests stop a
// run there. False (told) when the run fails or the file cannot be written.
bool runLeaveDueExport(const LeaveDueOptions& o, LeaveDueRun& out, Progress* progress = nullptr,
                       std::function<void(int)> afterEmployee = {});

} // namespace qv
