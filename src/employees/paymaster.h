#pragma once
// Pay-master rows (QVPMASTER, key P5COMP;P5PPT;P5NUMBER): one row per employee under the pay point
// held in the employee's M1PPT, repeating the fields that lists in pay-point order need. Locates use
// (c2comp, pay point, m1number), case-insensitive. Nothing here commits except f44readduppmast;
// the calling screen or run commits. Rows of other companies are never changed.
#include <QString>

namespace qv {

void a64pmasternumber();   // m1number, m1ppt, fullnametext from the current row; c7ppt := m1ppt
void a65readpmaster();     // check the current row against QVMASTER; foundflag "Y", "N" or "E"
void a66checkpmaster();    // a65readpmaster until accepted or exhausted; loads the employee
void a11nextmaster();      // one step of qvmastertbl in navdirection; foundflag "Y", "E" or "N"
void a12nextrec();         // one step of qvpmastertbl; a66checkpmaster when it lands on a row
void a67locatepmaster();   // the employee's row under m1ppt; "Pay Point must have a value "
void a78createpmaster();   // the employee's row when missing (an existing row is left as it is)
void a68absentpmaster();   // cost centre, absence, salary, rate and days into the employee's row
void a85linktopmaster();   // employee of the current row found and loaded (e51locatemaster)
void a87findfirst();       // first pay-master row whose employee exists; anystaff
void a88firstandlast();    // first and last employee of the chosen pay-point range
void a86firstandlast();    // pptfieldswitch "Y" when the chosen range is not the whole list
void a95firsttwo();        // default range: first pay point and its first two employees
void g01alphastart();      // employee screen started on the pay-master list
void g02filterpmaster();   // pay-master list filtered by staffscope
void g05changealpha();     // list closed and started again
void g11startmaster();     // employee screen started on QVMASTER
void a190firstmaster();    // first employee of QVMASTER under its filter; anystaff
void a89openpmaster();
void a90remove();          // deletes the current pay-master row
void a196pmasterabsent();  // has no effect
void b80chgpmaster();      // the employee moves to the pay point in c7ppt (old one in oldppt)
void b82chgnormal();       // the employee's row replaced by one under c7ppt
void b83newsurname();      // names and flags of the employee's row rewritten
void f21updatepmaster();   // names, full name, leaving and absence flags, long ID into the row
void f22locatepmaster();   // positions only
// Removes the pay-master rows listed in the file outfilepath (vars()): pay point in field 1,
// employee number in field 3, two heading lines. The whole file is checked first; a listed row
// that is not on file stops it before anything is deleted. A row under the employee's own pay
// point (M1PPT) is never deleted. The deletions are committed together; dupsdone "Y" then.
void f44readduppmast();
void f45readduplicates();  // the reading and deleting of f44readduppmast

inline const QString kPayPointMustHaveValue = QStringLiteral("Pay Point must have a value ");
inline const QString kNoWorkingEmployees = QStringLiteral("No working Employees within Selected Range");

} // namespace qv
