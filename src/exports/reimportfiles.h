#pragma once
// The earnings and deductions files for re-import ("Current Earnings and Deductions", Tqvecurrentpay):
// one line per employee with his identity, his period totals and ten earnings slots (code,
// quantity, amount) and ten deduction slots (code, amount), meant to be edited in a spreadsheet
// and read back by the period file import. The current run reads the current pay (QVEARN, QVLESS,
// QVMTD) of the pay-master rows in the chosen ranges; the year-to-date run one past period of a
// tax year (QVYTDALLOW, QVYTDDEDN, QVTRAN) of the employees paid in it.
//
// The slots and the period totals are records of the run's own, in memory: nothing stored is
// written (the current period's payslip lines and month-to-date figures stay as pay generation
// left them, and the commas of a surname or a description are blanked in the file only, which the
// period import could not read otherwise). A source row goes into the
// slot of its sequence number; code 99 is left out; a row with a sequence outside 1 to 10, or one
// that a later row of the same slot replaces, finds no place in the file and is named in `unplaced`
// (employee, code, amount), which the screen shows at the end of the run.
#include <QString>
#include <QStringList>

namespace qv {

class Progress;

struct ReimportOptions {
    bool yearToDate = false;   // the "YTD Earnings and Dedns" run
    int year = 0, period = 0;  // the year-to-date run's tax year and period
    QString fromPpt, toPpt;    // pay-point range (empty: all)
    QString fromEmp, toEmp;    // employee range (empty: all)
    QString folder;
    QString program, version;  // product and version captions
    QString periodDate;        // the period's pay date as the screen shows it
    QString payDay;            // dd/mm/yyyy of the file names' stamp ("" none)
    QString runOn;             // run date and time
};

struct ReimportRun {
    int employees = 0;
    QStringList files;         // written, earnings first
    QStringList unplaced;      // rows that found no slot
};

// company code + "callows "/"cdedns " (current) or "yallows "/"ydedns " (year to date) + the stamp
// (a blank and ddmmyy of payDay, or a single blank) + ".csv".
QString reimportFileName(bool yearToDate, bool earnings, const QString& payDay);

// Writes both files. False (told) when a file cannot be written: a file not written is absent.
bool runReimportFiles(const ReimportOptions& o, ReimportRun& out, Progress* progress = nullptr);

} // namespace qv
