#pragma once
// The standard deductions export ("CSV files for Reimport"): one standard deduction kind of every
// current employee (absent employees left out) with the employee's and the company's share, as
// the re-import sheet, the preview or a PDF (reports/ytd/stddedlayouts.h).
//
// Mode "C" reads the current month-to-date figures (QVMTD); mode "P" sums the kind's fields of the
// transaction history (QVTRAN) over the chosen tax year and period range. A period paid in US$
// only also gives the kind's amounts it keeps in the US$ columns (the US$ medical aid), which are
// then in the company's one currency; in any other period they are another currency and stay off. An employee is listed
// when either share is non-zero (Union, Savings and ShortTime: the employee's share); the PAYE
// kind lists no one. "Specific NEC only" keeps the employees of one council (for MedicalAid, of
// one society). The work rows (QVASTD, this company's only) are rebuilt in one qv::RunTransaction
// before anything is output; a failure keeps nothing and is reported as one.
#include "reports/engine/reportrender.h"
#include "reports/ytd/stddedlayouts.h"

#include <QString>
#include <QStringList>

namespace qv {

class Progress;

struct StdDednKind {
    QString name;
    int code = 0;
    QString mtdEmployee, mtdCompany;    // expressions over QVMTD ("" none)
    QString tranEmployee, tranCompany;  // the same over QVTRAN
    // The kind's amounts that a period paid in US$ only (currency mode "A") keeps in the US$
    // columns, its own currency then: added to the shares above for such periods ("" none).
    QString usdMtdEmployee, usdMtdCompany, usdTranEmployee, usdTranCompany;
};

// The ten kinds in list order (Funeral ... PAYE); the screen opens on the third, Pension.
const std::vector<StdDednKind>& stdDednKinds();

struct StdDednExportOptions {
    int kind = 2;                 // position in stdDednKinds()
    QChar mode = QLatin1Char('C');
    bool specific = false;        // "Specific NEC only" / "Specific Medical Aid"
    QString council;              // the council or society chosen (its code)
    QString councilName;
    QString fromPpt, toPpt;       // the pay-point range ("" both: all pay points)
    int year = 0, fromPeriod = 0, toPeriod = 0;   // mode "P"
    StdDednHeads heads;           // program, version, period, updates, run date and time
};

struct StdDednExportRun {
    bool ran = false;             // the work rows were written
    int listed = 0;               // employees with a work row
    rep::Document doc;
};

// The run and the layout of the output mode ("P" preview, "F" PDF, "E" the re-import sheet).
// False when nothing is to be output: a separate allowance run, no qualifying employee, or a
// failure (each told through qv::dialogs()).
bool runStdDednExport(const StdDednExportOptions& o, const QString& outputMode, StdDednExportRun& out, Progress* progress = nullptr);

// Company code, " ", the mode letter, " ", the kind's name, then the date stamp of the pay date.
QString stdDednFileName(int kind, QChar mode);
// "CSV files for Reimport" and " Current Period" or " Year to Date".
QString stdDednCaption(QChar mode);

inline const QString kNoStdDednSeparateRun = QStringLiteral("No Deductions for a Separate Allowance Run");
inline const QString kNoRecordsToPrint = QStringLiteral("There are no records to Print / Output");
inline const QString kStdDednTitle = QStringLiteral("Current Deductions for ");

} // namespace qv
