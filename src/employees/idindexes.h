#pragma once
// The ID-number index (QVIDNUMBER, key I2COMP;I2IDNO;I2SEQ) and the bank-account index
// (QVBANKACNO, key B6COMP;B6BANK;B6BRANCH;B6ACNO;B6SEQ): every ID number or account with the
// employees that carry it, numbered by a sequence per ID or account. Duplicates are reported
// (iddup, acnook and the messages), never refused: the calling screen decides.
//
// IDs are kept in index form: upper case, letters and digits only, at most 12 characters, padded
// with blanks to 12 ("63-123456 X 42" -> "63123456X42 "). "tba..." IDs are placeholders and are
// not indexed. Every search and the rebuild touch only the current company's rows. A failed post
// or delete is shown to the operator and stops the routine (false returned).
//
// While p7flag39 is "I" the ID index is switched off for the company.
#include <QString>

namespace qv {

// ---- ID normal form ----
void d29shortidno();       // blanks, "/" and "-" removed from m1idno; d28upperidno
// Index form of m1idno; a long ID needs the operator's consent (idvalid "N" when refused).
void d30idno();
void d42tba();             // a "tba" placeholder (any case) empties m1idno
void d46expandid();        // idkey := the printed form of m1idno (dash after two when iddash 1)
// newno := the integer value of before; 0 when empty or not a number.
void d40integer(const QString& before, int& newno);

// ---- ID index ----
void d32idnumber();        // search for idkey (kindletter "Y": stop on the employee's own row)
void d43readid();          // iddup, askednumber, displayname of (c2comp, m1idno, seqno)
bool d42writeid();         // the current employee's row under (m1idno, seqno)
bool d45createid();        // add the current employee under the next free sequence number
void d44createid();        // has no effect
bool d41deleteoldid();     // delete the row on which qvidnumbertbl stands
bool d33chgidnumber();     // move the employee's entry from oldidno to longidno
bool d38updateidno();      // d33chgidnumber when the ID changed and the index is on
void d35checkid();         // duplicate check of a typed ID; msgtext names the first holder
// Names and end date of employee idfirstman into displayname and idfirstmanend; the current
// employee and his dates are read back afterwards.
void d36findfirstman();
void d37checkidnumber();   // offers the rebuild when the company's index is empty
// Rebuilds the company's ID index for all (or, staffscope "C", the current) employees. One run:
// a failure is shown and nothing of the rebuild is kept. False then.
bool d41makeidtbl();

// ---- bank-account index ----
void d53findbankacnt();    // search for (m1bank, m1branch, acnokey)
void d55checkacno();       // duplicate check of a typed account; acnook "N" when used elsewhere
void d62readacno();        // acnoexists, askednumber, displayname of (.., acnokey, seqno)
bool d61writeacno();       // the current employee's row under (acnokey, seqno)
bool d58deloldacno();      // delete the row on which qvbankacnotbl stands
bool d54chgacno();         // move the employee's entry from oldacno to acnokey
void e64readacno();        // foundflag "Y" when (.., m1acnt, seqno) exists
bool e65createacno();      // the employee's account under the first free sequence 1..101

// ---- bank record identifier ----
void d01recid();           // recidshort, recid9 from recidtext

// Pure helpers.
QString idIndexForm(const QString& idno);    // the index form (12 characters) of an accepted ID
QString printedId(const QString& idno, bool dash);   // d46expandid on a text

inline const QString kLongIdQuestion =
    QStringLiteral("ID Number has more than 12 Characters excluding dashes. Ignore?");
inline const QString kNoIdRowsQuestion =
    QStringLiteral("There are no records in the ID Number table. Would you like to recreate them?");

} // namespace qv
