#pragma once
// Names cut to their columns, the full name and the payslip name, the split into four words, the
// payee index QVALPHA with its five-character keys, the ID-number table QVIDMASTER, and the two
// bulk copies between QVMASTER and QVPMASTER.
#include <QString>

namespace qv {

// after := the first iMaxlength characters of before (all of it when shorter).
void a79smallname(const QString& before, QString& after, int iMaxlength);
// As a79smallname with the first character upper-cased; empty for an empty text or length 0.
void a79capname(const QString& before, QString& after, int iMaxlength);
void a182fullname();       // fullnametext from m1first (dots removed from it) and m1name, to 30
void a187pslipfullname();  // fullnametext for the payslip (known-as name when p7flag74 "Y")
void a183splitname();      // namepart1..4 from fullnametext; repeats dropped; fullnametext rebuilt
QString a184nextname();    // the next word of fullnametext from namepos
void a159alphaindex();     // letters and digits of vars().displayname appended to indexkey
void a171findalpha();      // indexkey from displayname, then othername (m1first); digits fill up
// The current employee's payee row (the caller sets displayname and the run's amounts). Every
// similar payee gets the next free sequence. False when the row could not be written (the
// message "Duplicate Index for Employee ..." has been shown).
bool a194createamaster();
void a75writeid();         // the employee's QVIDMASTER row (ID numbers of 1 to 12 characters)
void a91readid();          // employee of the current QVIDMASTER row read (a80readmaster)
void a93findid();          // QVIDMASTER positioned on (c2comp, m1number)
// Every employee's ID number into its pay-master rows, then q1flag21 := "Y". One transaction:
// a failed statement is shown, stops the copy, undoes it and leaves q1flag21 as it was.
void f550postidno();
// Every pay-master row's payment method into QVMASTER, in one transaction like f550postidno.
void f540copyacnt();
// A "-" after the second character of every line from the third on that is longer than two
// characters and has none; the file is written back.
void a370AddDashToIDNumbers(const QString& FileName);

// Pure helpers.
QString payeeKey(const QString& first, const QString& second);   // a171findalpha on two texts

inline const QString kDuplicateIndex = QStringLiteral("Duplicate Index for Employee ");
inline const QString kDuplicateIdNumber = QStringLiteral("Duplicate ID Number ");

} // namespace qv
