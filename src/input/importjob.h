#pragma once
// Inside the import frame: the run's state shared between the frame (importrun.cpp) and the
// import types (importtypes.cpp).
#include "input/importfile.h"
#include "input/importrun.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace qv {
class Database;
}

namespace qv::import {

struct Employee {
    QString number;
    QString ppt;
    QString cost;
    double rate = 0;
    double days = 0;
    QString minwage;
};

// What the check pass decided for one line.
struct Plan {
    enum Verdict { Write, Skip, Refuse, Silent };   // Silent: a heading or an empty line
    Verdict verdict = Silent;
    int lineNo = 0;
    QString ppt;        // the line's pay point, right-justified to 3 ("" when the line has none)
    QString employee;
    QString reason;
    bool onPayroll = false;   // the line's employee is one of the run's list (whatever its verdict)
    // What the line writes beside its employee, when the file says it, as its refusal names it
    // ("code 12", "loan number 501"); a line of no employee (a cost centre) is keyed by it alone.
    QString key;
    std::function<void(Database&)> write;
    void skip(const QString& why) { verdict = Skip; reason = why; }
    void refuse(const QString& why) { verdict = Refuse; reason = why; }
    void writes(std::function<void(Database&)> w) { verdict = Write; write = std::move(w); }
};

struct Job {
    ImportOptions opt;
    QChar letter;
    QString comp;
    std::vector<Employee> list;            // the run's employee list
    QHash<QString, int> index;             // number -> position in list
    QHash<QString, QString> newNumbers;    // old number -> new number (QVNEWNO)
    QSet<int> fileCodes;                   // codes met in the file ("All" "Yes")
    // Simulated slots of the employees met so far (slot, code), for the check of a free slot.
    QHash<QString, std::vector<std::pair<int, int>>> earn, less;
    // The company's allowance codes (type letter, rate multiplier) and the earnings-line limit.
    std::map<int, std::pair<QString, double>> allowCodes;
    QSet<int> usdCodes;                    // allowance codes paid in US$ (A1NSTFLAG other than "N")
    int earnLimit = 10;
    // Employees a take-on file creates, with the line that creates each.
    QHash<QString, int> created;
    // Work of the type before the lines (in the write pass, after the clearing).
    std::vector<std::function<void(Database&)>> before;
    // What a type's checks look up, read once before the lines: the company's pay points, and
    // keys on file as the lines will find them (loans: employee number and loan number).
    QSet<QString> ppts, keys;
    // Work of the type after the lines (in the write pass, before the pay-generated flag).
    std::vector<std::function<void(Database&)>> after;
};

// The operations of one import type.
struct TypeOps {
    // Before anything is read: a refusal of the whole run ("" to go on); may load what the checks need.
    std::function<QString(Job&)> prepare;
    // The line after its employee was found: read the value fields, decide.
    std::function<void(Job&, const Employee&, LineFields&, Plan&)> check;
    // The clearing, first in the write pass.
    std::function<void(Job&, Database&)> clear;
    bool oldNumbers = false;    // the old-number translation applies (with the option "Yes")
    bool allEmployees = false;  // the list is every employee but 99999 (not the tax year's)
    // A layout of its own: the type reads the whole line (pay point, employee and values, finding
    // the employee with lineEmployee) instead of the frame's pay-point and employee steps, and the
    // header count is counted from the first line (0 reads every line). A line left Silent is
    // neither written nor listed.
    std::function<void(Job&, LineFields&, Plan&)> line = nullptr;
    int header = -1;            // a header count the type always skips, whatever the box says
    bool currentEmployees = false;   // the list is the period's current employees
    // Reads the employee-number field after the pay point (default: the next field).
    std::function<QString(LineFields&)> readNumber = {};
    // The fields in front of the employee number, when the type's layout is not the pay point (if
    // included) and then the number: returns the number ("" passes the line over; a verdict set on
    // the plan is kept).
    std::function<QString(Job&, LineFields&, Plan&)> leading = nullptr;
    // A number not on the list: the type decides (default: skipped, "employee not found").
    std::function<void(Job&, const QString& key, LineFields&, Plan&)> unknown = nullptr;
    // After a check pass without refusals, before anything is written: questions to the operator;
    // may change the plans (their writes and skips) and add work before or after the lines. False
    // stops the run with nothing written.
    std::function<bool(Job&, std::vector<Plan>&)> confirm = nullptr;
    bool majorRun = false;      // the write pass holds the company's major-run lock
    // A line replaces (or is added to) what an earlier line of the same employee and key wrote: a
    // file that holds such lines twice is refused with them, since only one of them could be meant.
    bool oneLineEach = false;
};

// The run with the operations of a type that the list does not carry (a screen of its own); the
// letter of `o.entry` decides the pay-generated flag.
ImportResult runImport(const TypeOps& type, const ImportOptions& o, const QString& path, Progress* progress = nullptr);

// The employee of a file's number: as read, then (but for "[") with leading zeros added one at a
// time; null when not in the run's list.
const Employee* findEmployee(const Job& job, const QString& key);
// The employee of a line's number field, for a layout of its own: null when the field is empty
// (the plan left Silent), longer than 5 (refused), 99999 or not in the run's list (skipped).
const Employee* lineEmployee(const Job& job, const QString& field, Plan& p);

// Readers of a line's value fields shared by the types: false when the line is decided already
// (skipped with "no value" when empty, refused when not a plain number).
QString quotedText(const QString& t);
bool readAmount(LineFields& f, Plan& p, long double& v, bool emptyIsZero = false);

// The ops of a letter; null when the type is not built.
const TypeOps* typeOps(QChar letter);
// The types with files of their own (importbanks.cpp, importmedaid.cpp, importtakeon.cpp).
const TypeOps* bankTypeOps(QChar letter);      // "@", "V", "#"
const TypeOps* medAidTypeOps(QChar letter);    // "M", "~", "F", "Z"
const TypeOps* takeOnTypeOps(QChar letter);    // "[", "]"
const TypeOps* loanOps(QChar letter);          // "G", "L", "N", "H" (importloans.cpp)
const TypeOps* leaveOps(QChar letter);         // "K", "&", "%" (importleave.cpp)

} // namespace qv::import
