#pragma once
// Employee fields kept as one- or three-letter codes and shown as words: one routine turns the
// stored code into the text of the screens' combo boxes, its partner turns the chosen text back
// into the code. Also the name case of the Split Names screen, the title from sex and marital
// status, the payslip layout name and the payment-transfer switch. Codes and texts that a list
// does not hold fall to its "other" rule; nothing here shows a message.
#include <QString>

namespace qv {

// ---- code <-> text pairs (fields of the context) ----
void d100taxind();        // m1taxind -> taxindname ("Normal PAYE" and m1taxind "A" for others)
void d101whattaxind();    // taxindname -> m1taxind (others "A", taxindname2 "Normal PAYE")
void d102nsttaxind();     // taxindname -> nsttaxind (others "A", taxindname "Normal PAYE")
void d103etype();         // p6etype -> etypename
void d104whattype();      // etypename -> p6etype (unknown text: p6etype unchanged)
void d105skilltype();     // skillname -> m1skilled (others "S" salaries company, else "U")
void d108skillname();     // m1skilled -> skillname (empty code first "S"/"U")
void d106mstat();         // p6mstat -> mstatname
void d107whatstat();      // mstatname -> p6mstat
void d111homecountry();   // p6flag1 -> empcountryname
void d117visatype();      // residentyn -> p6visatype
void d118resident();      // p6visatype -> residentyn (empty means resident)
void d130language();      // m1lang -> langname
void d131langcode();      // langname -> m1lang
void d133kindesc();       // kincode (the stored p6kintype) -> kintext
void d134kintype();       // kintext -> kincode
void d140pslipcode();     // pslipname -> p7flag68
void d141pslipname();     // p7flag68 (normalised by p7flag52 and p7flag122) -> pslipname
void d231reasonname();    // m1whyleft -> reasontext (empty: "Resignation", code "R")
void d233whatreason();    // reasontext -> m1whyleft (unknown text: m1whyleft unchanged)

// ---- other routines ----
void d230reason();        // reasontext of the QVMASTER row on which qvmastertbl stands
// Title from sex and marital status; writes m1title and m1sex to the employee's QVMASTER row
// when either changed. Returns false when the row could not be written (the error was shown).
bool d240title();
// Payment-transfer switch p7flag83 from the company totals of the current period.
void d113anytransfers();
// Name case of the Split Names screen (casesurname, casefirst, casethird).
void d121lowercase();
void d122splitnames();
// A text as d127updatenewcase writes the spouse and address lines: lower case.
QString d123firstletter(const QString& text);
// New names into the pay-master row; spouse and address lines of QVPERSONAL through
// d123firstletter. False when a row could not be written (the error was shown, nothing more is
// written).
bool d127updatenewcase();
void d124firstinitial();  // m1inits := the first character of m1first

// Pure helpers of the name case.
QString surnameCase(const QString& text);     // d121lowercase on a surname
QString firstLetterCase(const QString& text); // d121lowercase on first names and job title

} // namespace qv
