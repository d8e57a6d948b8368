#pragma once
// The current employee: the QVMASTER row of (c2comp, m1number) copied into the context's
// current-employee record, and the companions that read the employee's pay-master row, personal
// row and a few personal fields. Results go to ctx().foundflag and ctx().msgtext.
//
// Loading repairs a few stored values in place (pay point and grade widths, an empty cost centre,
// an empty pension number); those posts stay in the caller's transaction. Nothing else a read
// does is written: the second-currency salary that the company's settings do not allow is zeroed
// in memory only.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace qv {

// Full read used when an operator types a number: leaving rules and the not-found messages.
void a80readmaster();
// Second half of a80readmaster, with qvmastertbl standing on the employee.
void a81masterfields();
// Locate (c2comp, m1number) and load it without messages; foundflag "Y" when the row exists.
void e51locatemaster();
// Copy the row on which qvmastertbl stands into the current-employee record.
void e52masterfields();
// The master columns e52masterfields reads (the key's company and number among them): a walk
// whose every step reads no other column of the row declares only these on qvmastertbl.
const QStringList& e52columns();
// The load of a report walk (the Common Reports walk of the reports whose record checks read the
// employee's load alone): the fields its range check, record checks, period rules and row writer
// read, each filled as e52masterfields fills it, with the same repairs (held or posted alike), the
// same edit-mode reset and the same currency, days and salary work: m1number, m1ppt, m1name,
// m1first (without full stops), m1grade, m1cost, m1pensionno, m1days, m1nettime, m1stime, m1stamt,
// m1rate, m1salary, m1nstsal, m1nstrate, m1net, m1minwage, m1inhouse, m1nec, m1medaid, m1pmethod,
// m1acnt, m1editmode, kindletter, editallowed and the currency switches of e162anynostra. The
// other fields of the current employee are left as they stand. Reads only e52walkcolumns().
void e52walkfields();
const QStringList& e52walkcolumns();
// The load of the PAYE listing's walk (report 1), whose record check reads the employee's number
// alone and whose row writer the number, pay point and names: m1number, m1ppt, m1name, m1first
// (without full stops), m1grade, m1cost and m1pensionno filled and repaired as e52walkfields does
// them, kindletter, m1editmode and editallowed as there; no salary, days or currency work. Reads
// only e52payewalkcolumns().
void e52payewalkfields();
const QStringList& e52payewalkcolumns();
// A caller that writes the master row itself (the pay run) holds the repairs of e52masterfields:
// they are then set on the row with its own fields (takemasterrepairs) in one write, or posted on
// their own (postmasterrepairs) when the caller writes nothing to the row.
using MasterRepairs = QList<std::pair<const char*, QString>>;
void holdmasterrepairs(bool on);
// Holds the repairs while it lives (released on the way out, an exception included).
class MasterRepairsHeld {
public:
    MasterRepairsHeld() { holdmasterrepairs(true); }
    ~MasterRepairsHeld() { holdmasterrepairs(false); }
    MasterRepairsHeld(const MasterRepairsHeld&) = delete;
    MasterRepairsHeld& operator=(const MasterRepairsHeld&) = delete;
};
MasterRepairs takemasterrepairs();     // the held repairs, cleared
// A walk of loads that writes no pay point, grade or cost centre holds the company's first records
// while on: the first load that needs them reads them (f100firstrecs), the others take what it
// found (the first pay point, cost centre and grade, their descriptions, the grade's rate, a pay
// point count of 0 without a pay point). Loads under a grade list by number ("a1" grades) read
// them each time. Off drops what was held.
void holdfirstrecords(bool on);
void postmasterrepairs();              // posts the held repairs on the employee's row, if any
// Locate and load only the names, pay point, grade and sex; "Invalid Employee Number" when missing.
void e49justrdmaster();
// e49justrdmaster, then the pay-master row (e50locatepmaster) when found.
void e48justreadpm();
// Position qvpmastertbl on (c2comp, m1ppt, m1number), creating the row when it is missing.
void e50locatepmaster();
// When foundflag is "Y": repamt3, repamt4, repamt5 into m1amount1, m1amount2, m1oldamount; post.
void e53masteramts();
// anystaff "Y" when QVMASTER holds any employee other than 99999 (m1number left at the last read).
void e54anystaff();
// m1inits cleaned for printing: five characters (capitals, blanks and full stops kept).
void e55inits();
// Has no effect (kept for its callers).
void e56salaryrate();
// Read (or create) the employee's QVPERSONAL row: p6etype, p6visatype.
void e57personalrec();
// sexname "Male" for m1sex "M", else "Female".
void e58sexname();
// p6longservice from the QVPERSONAL row when it exists ("N" when empty).
void e60readpersonal();
// idkey := the first 15 characters of m1idno, upper-cased.
void d28upperidno();

// Pure helpers.
QString cleanInitials(const QString& inits);        // e55inits
QString upperIdKey(const QString& idno);            // d28upperidno

// Texts of this topic.
inline const QString kEmployeeNotFound = QStringLiteral("Employee Not Found");
inline const QString kIncompleteMasterfile = QStringLiteral("Incomplete Masterfile Record ");
inline const QString kInvalidEmployeeNumber = QStringLiteral("Invalid Employee Number");

} // namespace qv
