#pragma once
// The reader of a company's section files ("Read Excel Files splitting a Toskane Payroll"): the
// files of another company (files/<input code>/csv under the root, "<code> <section> <tax year>
// <suffix>.csv") read into the current company, optionally after clearing its employee data and
// renumbering the imported employees, all sections or chosen groups of them.
//
// A run reads every file it needs before anything is written and refuses it whole when one is
// missing (naming the file), when a transaction line's period is above 99 or the lines name more
// than 99 cost centres, and when a line is cut short (fewer values than the writer writes) or
// holds a value the run cannot read as it stands (an amount
// that is no number or no sane amount, a whole number that is none, an employee number longer
// than five characters, an employee twice in the master, personal, money or start file: every
// such line named by file and line, the first hundred listed), or when a file of the set lacks
// whole lines its other files tell of (an employee of the master file without his personal,
// money or year-to-date money line, or one of those without a master line). When the history's
// lines of a pay point and period do not add to the gross, net and PAYE of their control line, it
// asks once, naming both files, the first such pay point and period and both figures, whether to
// read the set anyway (No, the default, reads nothing). Then the clearing, the company-totals employee and every section are one
// run transaction: the first failed post rolls everything back and is reported with its file and
// line. Every statement carries this company. A line whose employee is not on file (or whose two
// numbers both exist) is skipped and listed at the end. Later sections follow this run's number
// pairs (renumbered or "1"-prefixed) only. A replaced transaction row takes its old amounts out of
// the control totals, the control rows, the cost-centre totals and the year totals before the new
// ones go in; the control-totals section replaces the control rows it carries.
#include <QString>
#include <QStringList>

#include <functional>

namespace qv::sections {

// What the screen shows of the line just read: the number read and the number it is filed under,
// the name, the period, the lines read of the file, the employees met in it and, for the master
// file, whether the line made an employee (the screen lists him).
struct ReaderShown {
    QString section, number, newNumber, name, ppt, period;
    int linesRead = 0;
    int employees = 0;
    int masterEmployees = 0;   // employees made from the master file so far
    bool employeeMade = false;
};

struct ReaderOptions {
    bool clear = false;               // "Clear Existing Files"
    QString inputCompany;             // "Input Company Code"
    bool writeToNewPpt = true;        // "Write to New Pay Point" (shown, applied nowhere)
    bool renumber = false;            // "Renumber Imported Staff"
    int firstNewNumber = 1010;        // "First New Number"
    bool suffix = false;              // "Do Files have a suffix?"
    QString suffixText;               // "File Extension"
    bool allTables = true;            // "Import all tables"
    bool importYtd = false;           // "Import YTD"
    bool deleteNewNumbers = false;    // "Delete New Number Table"
    // the section groups of the per-table run
    bool master = false, trans = false, current = false, ytdallow = false, ytddedn = false, money = false, leave = false,
         other = false, start = false;
    // Called after each line handled (section word, line number of the file); the tests stop a
    // run there.
    std::function<void(const QString&, int)> afterLine;
    // Called after each line handled with what the screen shows of it.
    std::function<void(const ReaderShown&)> shown;
};

// The folder and the name of a section's file.
QString readerFolder(const ReaderOptions& o);
QString readerFileName(const QString& section, const ReaderOptions& o);
// The steps of a run in order: section words, "costcentres" (the cost-centre totals) and
// "leavecleanup".
QStringList runSteps(const ReaderOptions& o);

// A company code as the input company: one to three letters or digits.
bool isCompanyCode(const QString& code);

struct ReadResult {
    bool committed = false;
    QStringList skipped;   // "<file>, line <n>, number <number>: <why>"
    QString failure;       // the reason nothing was kept
};

// The click of "Read Excel Input Files (F9)": asks "Do you want to Input this information? " and
// runs on Yes. Nothing is written before the answer.
ReadResult readSections(const ReaderOptions& o);

} // namespace qv::sections
