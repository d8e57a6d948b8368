#pragma once
// The standard import: one file of one kind (the import type, a letter) checked whole and then
// written in one transaction.
//
// Every import of the program runs through this frame: the file is looked over whole and then read
// a line at a time (importfile.h, ImportLines), the lines are cut by the shared field readers
// (a line of more than kValueLimit values is refused), each line's employee is found once here,
// and then
//   1. the check pass asks each line the type's questions and records a write, a skip (with its
//      reason) or a refusal; nothing is written. It keeps the lines that write (none once a line
//      is refused) and the keys of the test of repeated lines, and lists the others as it goes;
//   2. when a line is refused, nothing is written: one message gives the count and every refused
//      line; otherwise the write pass is one qv::RunTransaction: the type's clearing, its marks
//      made before the lines, the lines, and the pay-generated flag P7FLAG87 "N" (not for "C",
//      "F", "I", "U", "V");
//   3. after the commit one message lists the lines that carried an employee number and were
//      skipped, with the reason.
// An import type supplies only its layout, its check of a line and its write (importtypes.cpp).
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSaveFile;

namespace qv {
class Progress;
}

namespace qv::import {

// One entry of the type list, in list order.
struct ImportType {
    QString entry;     // the list text
    QChar letter;
    int header = 1;    // default number of header records
    QString phrase;    // text after "You are about to " (empty: the generic phrase)
    bool built = false;
};

const std::vector<ImportType>& importTypes();   // the full list (38 entries)
QStringList fullTypeList();                     // h73inputnames: the entries as the list shows them
QStringList basicTypeList();                    // h75basicinout: "Allowance", "Days Worked", "Deduction", "Salary"
// The letter and default header count of a list text (maptype): an unknown text is "S", 1.
ImportType mapType(const QString& entry);

struct ImportOptions {
    QString entry;              // the list text chosen
    int headerLines = 1;        // "Number of Header Records"
    bool pptIncluded = true;    // "Pay Point included in Input Records"
    bool remove = true;         // "Remove Existing Amounts for other staff"
    bool all = false;           // "All Allowances" / "All Deductions"
    int code = 0;               // the allowance or deduction chosen in the grid
    bool negative = false;      // the per-type option ("Reverse PAYE Amounts", "Use Old Employee Numbers")
    bool specificPpt = false;   // "Specific Pay Point"
    QString ppt;                // that pay point
    QString garment = QStringLiteral("Overalls");   // "Garment Type " of a uniform import
    QString trans = QStringLiteral("All");   // loan transactions cleared first: "All", "YTD" (this tax year's) or "None"
    // The pay period (and its tax year) a leave-allowance import ("%") writes into; 0 takes the
    // context's: the last period of the chosen range, of the tax year viewed.
    int period = 0;
    int year = 0;
    bool fromButton = true;     // the button also rebuilds the ID index after "U" (in the import's transaction)
    // Called after each line written in the write pass (its number in the file); the tests stop a
    // run there.
    std::function<void(int)> afterWrite;
    // Called with each line written (its number in the file and the employee it was written to,
    // as stored): the screen's progress boxes.
    std::function<void(int, const QString&)> lineWritten;
};

struct ImportResult {
    bool committed = false;
    int written = 0;            // lines written
    // "Line n, employee xxxxx: reason" and "Line n: reason", the first kHeldLines of each; the
    // counts are of all of them.
    QStringList skipped;
    QStringList refused;
    int skippedCount = 0, refusedCount = 0;
    QString message;            // what the operator was shown at the end ("" when nothing)
};

// The confirmation: "You are about to " + the type's phrase + " from " + path.
QString confirmText(const ImportOptions& o, const QString& path, const QString& chosenDesc);

// The run, without the screen: the lock test, the file, both passes and the messages (shown
// through qv::dialogs()). `progress` moves the gauge.
ImportResult runImport(const ImportOptions& o, const QString& path, Progress* progress = nullptr);

// Slot choice of an earnings line: the employee's rows (slot, code) in slot order; rows of the
// same code are to be deleted; the slot the line takes, 0 when none is free.
int earningsSlot(const std::vector<std::pair<int, int>>& rows, int code, int limit);
// The same for a deduction line (the walk stops at the first slot found; limit 10).
int deductionSlot(const std::vector<std::pair<int, int>>& rows, int code);

// Texts.
inline const QString kAboutTo = QStringLiteral("You are about to ");
inline const QString kAutomaticAllowance = QStringLiteral("Cannot import an Automatic Allowance");
inline const QString kHoursPerDay = QStringLiteral("Please Correct Company Hours Per Day");
inline const QString kMajorRunHeld = QStringLiteral("Another station is running a major run for this company. Please try later.");
// A file with no line under its header: "The file <path> holds no line to import. Nothing has
// been changed."
QString noLineText(const QString& path);
// "Remove Existing Amounts" when no line of the file names an employee of the payroll: the
// existing amounts are kept.
QString nothingToReplaceText(const QString& path);
// A message's list of lines: the lines themselves up to kListedLines; a longer list gives its
// first kListedLines lines and the count, and is written whole to `fileName` in the company's
// folder, named in the text (or the reason it could not be written).
inline constexpr int kListedLines = 100;
inline const QString kRefusedLinesFile = QStringLiteral("import refused lines.txt");
inline const QString kSkippedLinesFile = QStringLiteral("import skipped lines.txt");
QString listedLines(const QStringList& lines, const QString& fileName);
// The same list made a line at a time, holding no more than the message needs: every line is
// counted, the first kHeldLines are kept (held()), and once the list is longer than kListedLines
// each line goes to its file as it comes.
inline constexpr int kHeldLines = 100000;
class LineList {
public:
    explicit LineList(const QString& fileName);
    ~LineList();
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;
    void add(const QString& line);
    int size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    const QStringList& held() const { return held_; }
    // The message's list, as listedLines gives it (the file, when written, is kept).
    QString text();

private:
    QString path() const;
    QString fileName_;
    QStringList held_;
    int count_ = 0;
    std::unique_ptr<QSaveFile> file_;
    bool written_ = false;
};
inline const QString kNotBuilt = QStringLiteral("This kind of import is not available yet.");
inline const QString kIdIndexFailed = QStringLiteral("The ID index could not be rebuilt: the ID numbers were not imported and nothing has been changed.");

} // namespace qv::import
