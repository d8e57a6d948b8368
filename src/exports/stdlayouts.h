#pragma once
// The standard spreadsheet layouts ("Standard Excel Files", Tqvexstd): the list of the 24 layouts
// (and the short list of three), the file name of a layout and the run that writes one layout's file
// through the report engine's spreadsheet output.
//
// Every run reads and nothing stored is written: the employees' slots, totals and marks are kept
// in memory; the absence flag and the US$ payment method are read from the employee's master
// record (QVMASTER), never copied into the pay-master rows. Each layout selects its employees by
// the options given (pay-point and employee ranges, absent staff), never by what an earlier run
// left. Amounts are written as they are (a negative amount as a negative number).
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class Progress;

struct StdLayoutName {
    QString name;
    QChar scope;      // 'C' current staff, 'Y' staff of the tax year
    QString title;    // file title
    bool periods;     // the layout covers a range of periods
};

// The full list (h30reportnames), 24 entries, and the short list (h31fewnames), 3 entries; entries
// 2 and 3 of the short list are layouts 18 and 19.
const std::vector<StdLayoutName>& stdLayoutNames();
const std::vector<StdLayoutName>& stdLayoutFewNames();
int stdLayoutOfShortEntry(int entry);   // 1 -> 1, 2 -> 18, 3 -> 19

struct StdLayoutOptions {
    int layout = 1;                 // 1 to 24
    QChar inputKind = QLatin1Char('B');   // layout 1: 'B' blank, 'A' allowance, 'D' deduction
    int code = 0;                   // layout 1 A/D: the allowance or deduction code
    bool includeAbsent = true;
    bool convertUsd = false;
    bool pptHeader = false, totals = false;   // layouts 10, 11, 15
    int year = 0, fromPeriod = 1, toPeriod = 200;
    QString fromPpt, toPpt, fromEmp, toEmp;   // empty: all
    QString path;
    QString program, version;       // product and version captions
    QString periodCaption;          // "Pay Date " and the current period's pay day
    QString runDate, runTime;
};

struct StdLayoutRun {
    int employees = 0;              // detail lines of employees written
    QStringList notes;              // rows without a place, periods not converted
};

// The file name (without the folder): company code, a blank, the title (layout 1: "Current " + the
// kind, the code, " with Absent"/" no Absent"), " Per a to b" for period layouts, the date stamp of
// `payDate`, " Ppt x" or " Ppt x-y" for a narrower pay-point range, "." + ext.
QString stdLayoutFileName(const StdLayoutOptions& o, const QString& payDate, bool narrowRange, const QString& ext);

// Whether tax year `year` has pay periods paid in a second currency: the currency letters of its
// company-total rows (periods 1 to `updates`; a row without a letter takes the one its cross rate
// gives) fold into the year's mode, which is neither "N" (local only) nor "A" (US$ only); a year
// without updates takes the company's currency mode. Reads only.
bool yearPaysTwoCurrencies(int year, int updates);

// Writes the layout's file to o.path, replacing an existing one (a failed write leaves it as it
// was). False (told) when the layout is refused or the file cannot be written.
bool runStdLayout(const StdLayoutOptions& o, StdLayoutRun& out, Progress* progress = nullptr);

} // namespace qv
