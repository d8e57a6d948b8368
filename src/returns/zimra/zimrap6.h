#pragma once
// The P6 certificates ("Employee's tax Certificate", "Form P6") of one return: one page per QVP6
// row of the return's year code that the ITF16 run stored, within the pay-point range (and, for
// one pay point, the employee range), then a "P6 Totals" page with the sums of every printed
// amount. Built as a report document, previewed or written as a PDF file by the caller.
#include "reports/engine/reportrender.h"

#include <QString>

namespace qv {
class Database;
}

namespace qv::zimra {

// The year code of the return to print: 2022-2024 year x 10 + 1 (semester 1, both currencies),
// + 2 (semester 1, one column), + 3 and + 4 for semester 2; 2021: 2021 for one currency or "Just
// ZWL", else 1921; 2019 and 2020 semester 2: 1919 and 1920; any other year the year itself.
int p6PrintYearCode(int year, int semester, bool bothCurrencies, bool oneCurrencyYear);

struct P6Options {
    QString comp;
    int year = 0;
    int yearCode = 0;
    QString fromPpt, toPpt;        // empty: every pay point
    QString fromEmployee, toEmployee;  // for one pay point (empty: all its employees)
    // The employer named on each certificate: the company, whose return it is; a separate return
    // of one pay point (its own TIN and address) names the pay point by its description when the
    // company prints pay-point names in its report headings (p7flag84 "Y").
    bool payPointAsEmployer = false;
    QString address1, address2, address3;  // the employer's address
    QString yearEndCaption = QStringLiteral("31st December");
    QString semesterCaption;       // "Semester n" or empty
    QString runDate, runTime;
    QString reportRef;             // the program name and report number
};

struct P6Result {
    bool ok = false;
    QString failure;
    int certificates = 0;
    rep::Document document;
};

P6Result buildP6Certificates(Database& db, const P6Options& options);

// The pay points' P6 marks, in one transaction: QVPPT p1print "Y" for a pay point of this company
// with any QVP6 row, else "N"; a p1bpno that is blank becomes the company's ZIMRA client number
// (QVCOMPANY c2zimraclientno). A failure is thrown (DbError) and keeps nothing.
void markP6PayPoints(Database& db, const QString& comp);

} // namespace qv::zimra
