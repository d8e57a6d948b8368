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
    double rate = 0;
    double days = 0;
    QString minwage;
};

// What the check pass decided for one line.
struct Plan {
    enum Verdict { Write, Skip, Refuse, Silent };   // Silent: a heading or an empty line
    Verdict verdict = Silent;
    int lineNo = 0;
    QString employee;
    QString reason;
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
    int earnLimit = 10;
    // Work of the type before the lines (in the write pass, after the clearing).
    std::vector<std::function<void(Database&)>> before;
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
};

// The run with the operations of a type that the list does not carry (a screen of its own); the
// letter of `o.entry` decides the pay-generated flag.
ImportResult runImport(const TypeOps& type, const ImportOptions& o, const QString& path, Progress* progress = nullptr);

// The ops of a letter; null when the type is not built.
const TypeOps* typeOps(QChar letter);

} // namespace qv::import
