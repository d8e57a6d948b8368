#pragma once
// The current pay spreadsheets ("Excel File Current Earnings"): one of five comma-separated files
// of the period from the employees' pay-master rows (QVPMASTER, pay point then number) with their
// master, money and cost-centre records:
//   1 the input sheet to fill in and import ("Input"; every selected row, its amount empty),
//   2 the current earnings ("Current Earn"; rows of employees here now, P5HERENOW "Y"),
//   3 the standard deductions ("Current Dedn"),
//   4 the net pay ("Current Net Advances"; a positive net, of the chosen pay method unless "A" all),
//   5 the leave due ("Leavedue").
// Selected rows: the employees current in the period, of the chosen pay point (or all), absent
// ones left out (the input sheet keeps them when asked). Before the input sheet each employee's
// absent flag is copied to his pay-master rows (one transaction, this company only).
#include <QString>

namespace qv {

struct CurrentPayOptions {
    int report = 1;               // 1 to 5
    QString ppt;                  // one pay point; "" all
    QString payMethod = QStringLiteral("A");   // the net-pay file's method code; "A" all
    bool includeAbsent = false;   // the input sheet's "Include Absent Staff"
    QString folder;
    QString extension = QStringLiteral("csv");
    QString program, version, period, runOn;   // the first heading line
};

// The file word of a report ("Input", "Current Earn", ...).
QString currentPayWord(int report);
// Company code, " ", the word, " ", the date stamp of the pay date, ".", the extension.
QString currentPayFileName(int report, const QString& extension);

struct CurrentPayRun {
    int rows = 0;
    QString path;
};

// Writes the file whole. False when it could not be written (told).
bool runCurrentPay(const CurrentPayOptions& o, CurrentPayRun& out);

} // namespace qv
