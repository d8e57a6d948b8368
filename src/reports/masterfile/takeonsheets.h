#pragma once
// The master-file take-on sheets: an employee's master-file details on one page, to check or to
// fill in by hand.
//   Tqvexmaster     "Masterfile Takeon Preview" (A4): QuickRep2 the sheet of each employee of
//                   QVMASTER as its caller filtered it (the sub-record opener filters it to the
//                   employee in hand); QuickRep1 the same sheet for every employee, pay point by
//                   pay point, each pay point on a new page.
//   Tqvblankmaster  "Masterfile Takeon Preview" (Letter): the blank form, the same captions with
//                   dotted lines to write on.
// Each employee's row joins his QVMASTER, QVDATES and QVPERSONAL rows with the names of his grade,
// pay point, cost centre, bank, branch, medical-aid society and scheme (read with bound
// statements, limited to the current company).
#include "reports/engine/engineframe.h"

#include <QString>
#include <memory>

namespace qv {

class Tqvexmaster : public LayoutForm {
public:
    Tqvexmaster();
    // The rows of QuickRep2: every employee of QVMASTER under its current filter.
    void open();
    // The rows of QuickRep1: the same employees in pay-point and number order.
    void openAll();
};

class Tqvblankmaster : public LayoutForm {
public:
    Tqvblankmaster();
};

// The instance variables of the two forms (one of each per session).
struct TakeOnForms {
    std::unique_ptr<Tqvexmaster> qvexmaster;
    std::unique_ptr<Tqvblankmaster> qvblankmaster;
};
TakeOnForms& takeonforms();
Tqvexmaster& createqvexmaster();
Tqvblankmaster& createqvblankmaster();

// The detail labels of the one-employee sheet from the current employee: payment method, bank,
// branch and sort code of both currencies, resident, citizenship and employee-type texts, the
// NSSA and NEC captions and the version. The current employee's method, bank and branch, the
// changed mark and the entry text are as they were afterwards.
void j62extramaster(Tqvexmaster& form);
// Heading mode "X", callmode "C", the heading labels on QuickRep2, then the headings and the
// output of printmode (n114pdatehds). True when the sheet went out.
bool j61setup(Tqvexmaster& form);
// The NSSA and NEC captions and the version of the blank form.
void j63extrablank(Tqvblankmaster& form);

// The sheet of the employee(s) of QVMASTER as filtered: created, filled, sent out, freed.
bool previewtakeonsheet();
// The blank form: created, filled, previewed (printmode "P"), freed.
bool previewblanksheet();
// Every employee of QVMASTER as filtered, pay point by pay point (QuickRep1), to the output of
// printmode; freed afterwards.
bool printalltakeonsheets();

// The end line of the sheets: 61 asterisks, " End of Report ", 62 asterisks.
QString takeOnEndLine();
// "Zimbabwe", "Zambia", ... for the stored citizenship letter (P6FLAG1); "Other" for any other.
QString takeOnCitizen(const QString& p6flag1);

} // namespace qv
