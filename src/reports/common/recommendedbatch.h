#pragma once
// The recommended reports of a pay run in one batch: the company's stored choices (QVQUEST
// Q1REP1..Q1REP36, one letter each), the fixed order of the month-end routines the batch calls with
// their output modes, and the run itself. The routines are installed by name (the application wires
// the ones this build has); a chosen step whose routine is missing, or whose routine reports that
// nothing went out, is named at the end instead of the completion message.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace qv::batch {

// ---- the stored choices ----
enum class Kind { Single, Pair };
struct Setting {
    int no;             // Q1REP<no>
    QString caption;    // the row's caption
    Kind kind;
    QString pdfBox;     // the single box, or the PDF box of a pair
    QString excelBox;   // the Excel box of a pair (empty for a single)
};
const std::vector<Setting>& settings();   // Q1REP1 .. Q1REP23 in screen order

// The code as loaded: an empty field reads "F" for settings 1 and 3, "N" for every other.
QString loadedCode(int no, const QString& stored);
// The boxes of a code: single "F" Yes; pair "F" PDF, "B" both, "E" Excel; anything else No.
struct Boxes {
    bool pdf = false;
    bool excel = false;
};
Boxes boxesOf(Kind kind, const QString& code);
// The code of the boxes: single Yes "F", No "N"; pair Yes/Yes "B", Yes/No "F", No/Yes "E", No/No "N".
QString codeOf(Kind kind, bool pdf, bool excel);

// Writes Q1REP1..Q1REP36 (codes 24..36 always "N") of the company's settings row. False when the
// row does not exist: nothing is written.
bool saveChoices(const QString& comp, const std::array<QString, 37>& codes);

// ---- the steps ----
struct Step {
    int no;
    QString box;          // the box whose text must read exactly "Yes"
    QString mode;         // printmode "F" (PDF) or "E" (spreadsheet)
    int reportno;         // 0: left as it is
    int exportno;         // 0: left as it is
    QString text;         // the progress line
    QString routine;      // the month-end routine called
    bool refreshTime;     // the current time is refreshed before the step
};
const std::vector<Step>& steps();

// The routines by name; true when the step's file or output went out. Unset names are routines
// this build does not have.
using Routine = std::function<bool()>;
std::map<QString, Routine>& routines();

// Whether the routine produces nothing by its own rule in the current company (the levy and the
// NSSA P4 only when C2F6 is "N"): such a step is passed over and is no failure.
bool skippedByRule(const QString& routine);

struct Outcome {
    std::vector<int> ran;         // steps called
    std::vector<int> skipped;     // passed over by their routine's rule
    QStringList failed;           // "<progress text>: <why>" of every step that produced nothing
    QStringList written;          // the files the steps wrote, in the order written
    bool complete() const { return failed.isEmpty(); }
};

struct Hooks {
    std::function<QString(const QString& box)> boxText;        // the text of a box by name
    std::function<void(const Step&)> before;                   // progress line, times
};

// Runs the steps in order: for each whose box reads "Yes", sets printmode, reportno, exportno and
// the report-list mode of the step, then calls its routine. A routine that throws is a failed step
// and the batch goes on.
Outcome runSteps(const Hooks& hooks);

inline const QString kComplete = QStringLiteral("Creation of Reports now Complete");
// The end line: the completion message and the files written, or the steps that produced nothing.
QString endMessage(const Outcome& o);

} // namespace qv::batch
