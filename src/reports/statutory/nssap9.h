#pragma once
// The NSSA P9 claim form: a terminated employee's particulars, the employer's registration and the
// NSSA contributions of the employee's last twelve months. The NSSA P9 screens (one employee) and
// report 41 of the Common Reports (every terminated employee of a range) print it.
//
// Current employee: the employee's rows with NSSA (QVTRAN, then the archive QVXTRAN) paid within 365
// days before the last transaction date are written to the work table QVTEMP (this company and
// employee only, one transaction), when the employee's end date falls in the tax year's period
// range. Rows of a period paid in US$ only ("A") show in the US$ columns. An employee without such
// rows gets no form; the screen says so.
// Former employee: the archived rows (QVXTRAN) are printed as they stand, read only.
#include "reports/engine/engineframe.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace qv {
class Database;
}

namespace qv::nssa {

// "Male" for "M", else "Female".
QString p9SexWord(const QString& sex);
// "Single" for "S" or blank, "Married" "M", "Divorced" "D", "Widowed" "W", else "Separated".
QString p9MaritalWord(const QString& status);
// The 65th birthday (dd/mm/yyyy): the birth date's day and month 65 years on; without a birth date
// the pay date one year on.
QString p9SixtyFifth(const QString& birth, const QString& payDate);
// Whole years from the birth date to `at` (dd/mm/yyyy); 0 when either is not a date.
int p9Age(const QString& birth, const QString& at);

struct P9Particulars {
    QString number, surname, first, nssaNumber, idNumber, job, sex, marital, birth, start, end;
    QString address1, address2, address3, phone;  // the employee's (current employees only)
    int age = 0;
};

struct P9Row {
    QString period, payDate;
    double insurable = 0, employee = 0, employer = 0, usdEmployee = 0, usdEmployer = 0, salary = 0;
    int periodNo = 0;
};

struct P9Result {
    bool ok = false;
    QString failure;
    bool inRange = false;       // the end date falls in the period range (current employees)
    std::vector<P9Row> rows;
    double lastSalary = 0;      // the salary of the row nearest the last transaction date
};

struct P9CurrentOptions {
    QString comp, number, companyMode;
    int year = 0, fromPeriod = 1, toPeriod = 12;
};

// Reads the employee's particulars (current: QVMASTER, QVDATES, QVPERSONAL; former: QVXMASTER, the
// age worked out from the archived birth date at the end date). False when not found.
bool readP9Current(Database& db, const QString& comp, const QString& number, P9Particulars& p);
bool readP9Former(Database& db, const QString& comp, const QString& number, P9Particulars& p);

P9Result runP9Current(Database& db, const P9CurrentOptions& options);
// The look-back alone, read only: the employee's rows with NSSA paid within 365 days before his
// last paid date, oldest first (no range test, nothing written).
P9Result p9LastTwelveMonths(Database& db, const P9CurrentOptions& options);
P9Result readP9FormerRows(Database& db, const QString& comp, const QString& number);

struct P9Captions {
    QString company, companyName, companyNssa, address1, address2, address3, version;
};

// QuickRep1 the current employee's form (QVTEMP columns), QuickRep2 the former employee's
// (archived rows with their period).
class Tqvqnssap9 : public LayoutForm {
public:
    Tqvqnssap9();
    void build(const P9Particulars& p, const P9Result& r, const P9Captions& c, bool former);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// Report 41 of the Common Reports ("NSSA P9 Claim Form", Tqvqnssaallp9): the claim form of every
// employee the run selected, each on a page of his own (QuickRep1).
struct P9Claim {
    P9Particulars particulars;
    P9Result rows;
    QString key;   // his stored number (reportshared::numberKey): each claim is its own employee's
};
class Tqvqnssaallp9 : public LayoutForm {
public:
    Tqvqnssaallp9();
    void build(const std::vector<P9Claim>& claims, const P9Captions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::nssa

namespace qv {
// The opener of report 41 over a range (printnssap9): for each employee the run selected (the
// terminated staff of the range, or every employee of the year with "Terminated Only" at "No"),
// his particulars and the NSSA contributions of his last twelve months (p9LastTwelveMonths, read
// only); an employee without such contributions gets no page.
// Printed only (preview, PDF). True when it went out.
bool printnssap9();
// The Common Reports run's selection of the claim forms: the year's employees marked by the walk.
void claimFormSelection();

} // namespace qv
