#pragma once
// Grades and categories beyond the single-grade read (grades.h): a new grade, the rewrite of a
// grade under its right-justified code, the grade list of the pay runs with its look-up, the
// category read (QVCAT, key C11COMP;C11GRADE;C11CAT), and the print marks that report runs set on
// the company's grades (G1PRINT) and cost centres (C1PRINT).
//
// Grade codes are six characters, right-justified ("  WGR1", "    a1"). A grade is one grade
// whatever the letter case it is kept in: a code is never written beside the same code in another
// case.
#include <QString>

namespace qv {

// Makes the company's grade whose code equals `code` in any letter case the current row of
// qvgradetbl; false (cursor unmoved) when the company has none.
bool locateGradeAnyCase(const QString& code);

// Creates the grade m1grade named "Grade " and the code (without its blanks) when the company
// has no grade of that code in any letter case; an existing grade is left untouched. An empty
// code, or one longer than six characters, creates nothing (the latter is reported).
void b38newgrade();

// Rewrites the grade kept under m1grade under its right-justified code: every field of the row
// is carried over (the name and the NEC amounts from g1desc, g1nece and g1necc), the grade under
// the right-justified code (in any letter case) is updated or created, the old row is deleted and
// m1grade becomes the right-justified code. Nothing changes when m1grade is not a grade of the
// company or is already right-justified.
void f128amendgrade();

// Fills gradelist with the company's grades in key order (each read by f130readgrade, so the grade
// variables hold the last one afterwards); grades kept under codes that are not right-justified
// are first rewritten (f128amendgrade), so each grade is listed once. Columns four and five: the
// previous and the in-force minimum; on a farm whose pay is split (farmzwg), per hour when the
// minimums are salaries (p7flag97 "S": divided by c2normaltime, four decimals) and column five
// then times 325 (cents). Such a company without normal hours is told so and gets an empty list:
// false is returned and the caller stops.
bool f136numgrades();

// Looks m1grade up in gradelist (exact comparison): gradeposition (0 when missing), g1desc,
// g1nece, g1newmin, g1minwage (emptied first), gradediffvalue (column five - column four, cents)
// and gradedescshown.
void f137findgrade();

// foundflag "N", category name and day amounts emptied; locates (c2comp, m1grade, m1cat) in any
// letter case and, when found, foundflag "Y" and f291rdcat.
void f290locatecat();
// The current QVCAT row into m1cat, m1grade, c11desc and c11day0 .. c11day6.
void f291rdcat();

// Report print marks; the code of the grade or cost centre to mark is in m1cost. Only the current
// company's rows are touched, and the filters name the company.
void f204cleargprint();    // G1PRINT "N" on every grade of the company
void f206postgprint();     // G1PRINT "Y" on the grade m1cost (none: nothing)
void f206filtergrade();    // qvgradetbl narrowed to the company's marked grades
void f204clearcprint();    // C1PRINT "N" on every cost centre of the company (filter off first)
void f205writec1print();   // C1PRINT "Y" on the cost centre m1cost (none: nothing)
void f206filtercost();     // qvcosttbl narrowed to the company's marked cost centres but "zzzzzz"

inline const QString kNoNormalHours =
    QStringLiteral("The normal hours per period are not set for this company, so the grade minimums "
                   "cannot be turned into hourly rates. Please set the normal hours first.");
QString gradeCodeTooLong(const QString& code);   // "Grade code longer than 6 characters: " + code

} // namespace qv
