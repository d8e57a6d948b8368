#pragma once
// "Medical Expenses Report" (Tqvqgmedexp): the medical expenses captured for employees (QVMEDEXP,
// amount not 0) of the current period or of a range of periods of a tax year, optionally of one
// medical-aid society, per pay point and employee, each in its own currency with its US$
// equivalent. The employees (current ones, or those of the tax year) are marked in the work rows in
// one transaction; the expenses are read by one statement and their report columns worked out in
// memory: the captured expenses are never rewritten.
//
// Columns of an expense: local-currency amount (currency letter "R"), US$ amount (any other
// letter), and for a local-currency expense of a period not paid in local currency only, the
// period's exchange rate and the US$ equivalent (the amount divided by the rate, to the cent). A
// period whose rate is 0 gives no US$ equivalent; the run names such periods.
#include "reports/engine/workrowframe.h"

#include <QList>

namespace qv {

class Progress;

struct MedExpOptions {
    bool current = false;        // "Current": the current period of the current tax year; else "YTD"
    int year = 0;                // YTD: the viewed tax year
    int fromperiod = 0, toperiod = 0;
    bool specific = false;       // "Specific Medical Aid"
    QString medaid;              //   the society's code
    bool newPage = false;
};

struct MedExpResult {
    bool ran = false;
    int read = 0, marked = 0, lines = 0;
    QList<int> noRate;           // periods of local-currency expenses without a rate
};

// " Med Exp <year> Per <from>[-<to>]" without the company code.
QString medExpTitle(const MedExpOptions& o);

bool runMedicalExpenses(const MedExpOptions& o, MedExpResult& out, Progress* progress = nullptr);
// The layout of `printmode` ("P"/"F" printed, "E" spreadsheet).
rep::LayoutPtr medExpLayout(const MedExpOptions& o, const QString& printmode, MedExpResult* counts = nullptr);
bool printMedicalExpenses(const MedExpOptions& o, MedExpResult* counts = nullptr);
// The run, then: nobody marked -> kNoMedicalExpenses and nothing out; periods without a rate are
// named; the output in ctx().printmode.
bool medExpPreview(const MedExpOptions& o, MedExpResult& out, Progress* progress = nullptr);

inline const QString kNoMedicalExpenses = QStringLiteral("No Medical Expenses on File for this Period");

} // namespace qv
