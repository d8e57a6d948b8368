#pragma once
// Taking an accidentally deleted employee on again ("Takeon an accidentally Deleted Employee"): the
// number must not be on file and must have pay history in this company; the pay point comes from
// his last history row, the names and cost centre from his pay-point index row when it survived.
// The new master row gets the defaults of a new employee; it, the pay-point index row, the dates
// and the pay-generated flag p7flag87 are written in one run.
#include <QString>

namespace qv {

struct DeletedEmployee {
    QString number;            // right-justified to five places
    QString ppt, cost, grade;  // the pay point of the last history row; cost centre and grade
    QString surname, first;    // from the pay-point index row (empty without one)
    int year = 0;              // the tax year of the last history row
    bool payMasterFound = false;
};

// Looks the typed number up. Returns the refusal ("Please enter the Employee Number", "Employee
// Number Already Exists", "No Details Found for this Number") or "" with `found` filled. Every
// read is this company's.
QString findDeletedEmployee(const QString& typed, DeletedEmployee& found);

struct RetakeOnEntry {
    QString number;             // the number found (empty until one was found)
    QString surname, first, ppt;
    QString cost, grade;
};

// The save's checks, in order; "" when the entry may be written.
QString checkRetakeOn(const RetakeOnEntry& entry);

// Checks (a refusal is said), the major-run lock in multi-user mode, then creates the employee in
// one run. True when written; a failure is reported and nothing is kept.
bool recreateDeletedEmployee(const RetakeOnEntry& entry);

inline const QString kRetakeNoNumber = QStringLiteral("Please enter the Employee Number");
inline const QString kRetakeExists = QStringLiteral("Employee Number Already Exists");
inline const QString kRetakeNoDetails = QStringLiteral("No Details Found for this Number");
inline const QString kRetakeNotChosen = QStringLiteral("Please enter the Employee to be reactivated");

} // namespace qv
