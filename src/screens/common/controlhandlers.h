#pragma once
// The shared behaviour of a screen's edits and combo boxes: a screen calls these from its own
// enter, exit, change and double-click handlers with the control (the `Sender`), so that every
// screen colours, checks and marks its fields the same way. State lives in the context:
// entrytext (the text on entry), changed, regenflag, resulttext, boxtext, validamount, intvalue,
// the lists choicelist / fieldlist with choiceno / fieldno / listcount, kintext and kincode.
// The rules themselves are plain functions in controlrules.h.
//
// A screen calls an enter handler on a control before its exit or change handler (entrytext is
// only meaningful between the two). changed and regenflag are only ever set to "Y" here.
#include "screens/common/controlfields.h"

namespace qv {

// ---- entry and exit ----
void n08enteredit(TextField& edit);       // entrytext := text; focus colour
void n09entercmb(TextField& box);         // focus colour; entrytext := text
void n18edtback(TextField& edit);         // normal colour
void n19backcolour(TextField& box);       // normal colour
void n21edtbackchg(TextField& edit);      // changed "Y" when the text differs from entrytext; normal colour
void n22cmbbackchg(TextField& box);       // as n21edtbackchg
void n06changed(TextField& control);      // as n21edtbackchg
void n17chg(TextField& edit);             // changed "Y" when the text is not empty and differs; normal colour
void n17aquachg(TextField& edit);         // as n17chg, highlight colour
void n27exitusd(TextField& box);          // as n17chg; highlight colour when the text is "Yes"
void n14edtgen(TextField& control);       // settings field: a differing text sets regenflag and changed
void n15genflag(TextField& control);      // as n14edtgen
void n03clear(TextField& control);        // empties the text

// ---- amount, integer and ID-number edits ----
// The amount read and reformatted with 2 (n41chgamt4: 4) decimals: resulttext the formatted text,
// validamount "Y"/"N" (a bad amount is reported by the amount formatter). A text that differs
// from entrytext marks changed and regenflag and is replaced by the formatted text; an unchanged
// text is left exactly as typed. Normal colour.
void n40chgamt(TextField& edit);
void n41chgamt4(TextField& edit);
// A changed text: intvalue := its whole number and changed "Y"; a text that is not a whole number
// gets the conversion message (conversionFailedMessage) and changes nothing. Normal colour.
void n42(TextField& edit);
// A changed text is read with 2 decimals and shown with the mask "###,##0.##"; the amount-entry
// change mark (vars().madechange) becomes "Y". Normal colour.
void n280floatvalue(TextField& edit);
// editamt := the work amount of editfield (every "," and blank removed, empty 0); a text that is
// not a number shows the conversion message and gives 0. False then.
bool n281strtofloat(const QString& editfield, long double& editamt);
// The ID number of the current employee (m1idno) from the edit: checked (d30idno) and, while the
// ID index is on (p7flag39 not "I"), looked up for another holder (d35checkid), whose message is
// asked with " - do you want re-enter ID No?" appended; Yes to re-enter. Refused: the edit gets
// entrytext back and the focus; accepted: changed and regenflag "Y". Normal colour.
void n53enteridno(TextField& edit);

// ---- code edits: the code in `code`, its description shown in `desc` ----
// An unchanged or empty code: foundflag "X". Otherwise the code right-justified to its width
// (grade 6, pay point 3, cost centre 6) into m1grade / m1ppt / m1cost and looked up; not found:
// foundflag "N", the code of entry back in the variable and the edit, and the focus; found:
// foundflag "Y", the justified code and its description shown, changed and regenflag "Y" and the
// pick-list grid (when given) hidden.
void n240exitgrade(TextField& code, TextField& desc, GridField* picklist = nullptr);
void n245exitppt(TextField& code, TextField& desc, GridField* picklist = nullptr);
void n250exitcost(TextField& code, TextField& desc, GridField* picklist = nullptr);

// ---- fixed-list boxes: double-click (step to the next entry) and change (reset) ----
void n04dblyes(TextField& box);           // "Yes" -> "No", anything else "Yes"; then n05nory
void n01chgyes(TextField& box);           // not "Yes"/"No": "Yes"; then n05nory
void n02chgno(TextField& box);            // not "Yes"/"No": "No"; then n05nory
void n05nory(TextField& box);             // resulttext := first letter; changed "Y" when it differs
void n24dblgen(TextField& box);           // settings box: toggle, result, regen mark, normal colour
void n26chggen(TextField& box);           // settings box: reset to "No", result, regen mark
void n55dblyesnone(TextField& box);       // "Yes" -> "No" -> "None" -> "Yes"
void n54yesnonone(TextField& box);        // not in the list: "Yes"
void n56yesnoneflag(TextField& box);      // resulttext := "N" for "No", "Z" for "None", else "Y"
void n30dblmstat(TextField& box);
void n31chgmstat(TextField& box);
void n33dbletype(TextField& box);
void n34chgetype(TextField& box);         // only a text that differs from entrytext: marks, reset
void n35dblcitizen(TextField& box);
void n36dchgcitizen(TextField& box);
void n38dchglang(TextField& box);
void n37chglang(TextField& box);          // only a text that differs from entrytext: marks, reset
void n60dblpayslip(TextField& box);
void n61chgpayslip(TextField& box);       // only a text that differs from entrytext: changed, reset
void n65dblkin(TextField& box);           // both: kintext := text, kincode from it (d134kintype)
void n66chgkin(TextField& box);

// ---- a screen's own fixed list (its texts, in cycle order) ----
// Change: a text not in the list (compared exactly) becomes `reset`.
void resetUnlisted(TextField& box, const QStringList& entries, const QString& reset);
// Double-click: the entry after the text; the first after the last one and for a text not in the list.
void stepInList(TextField& box, const QStringList& entries);

// ---- list choosers over choicelist (f180/f182) and fieldlist (n84/n85) ----
void f180chgitem(TextField& box);
void f182dblitem(TextField& box);
void n84chgfield(TextField& box);
void n85dblclick(TextField& box);

// ---- screen set-up and display ----
void n80gridfont(GridField& grid);        // font size p7font, then n79justfont
void n79justfont(GridField& grid);        // style by p7flag40, yellow text, gradient style
// Update button and its image shown and focused while editallowed is "Y", else hidden and the
// navigator focused.
void b347showhide(ShownControl& sImg, ShownControl& sBtn, ShownControl* snav);
void b352updatebtn(ShownControl& sImg, ShownControl& sBtn);

// The four display edits of an employee screen (any may be missing).
struct DisplayEdits {
    TextField* showedit1 = nullptr;   // employee number
    TextField* showedit2 = nullptr;   // surname
    TextField* showedit3 = nullptr;   // first name
    TextField* showedit4 = nullptr;   // record counter
};
void n134shownoread(const DisplayEdits& edits);    // number, surname, first name, reccount
void n130rdmastshow(const DisplayEdits& edits);    // e52masterfields, then n134shownoread
void n131justshowname(const DisplayEdits& edits);  // as n130rdmastshow without the first name
void n161shownames(const DisplayEdits& edits);     // normal colour on the four
void n23first(TextField& control);                 // the known-as name of the employee
// The four icon images: shown when p7flag23 is "A" (n137showicon), or always (n274) / never (n275).
void n137showicon(ShownControl* images[4]);
void n274show4icons(ShownControl* images[4]);
void n275hide4icons(ShownControl* images[4]);
void n45size(const TextField& control, int iWidth);  // resulttext := the first iWidth characters
// Commits, reopens QVCOMPANY and re-reads the current employee with his pay-master row.
void n50commit();

// Diagnostic message boxes for tracing a calculation: the caption followed by " a ", the first
// value, " b ", the second and so on. Amounts read "#,###,##0.##" (n47show: six decimals).
// n48see and n49show speak only for one employee: when `number` is not empty and is the current
// employee's number.
QString diagnosticText(const QString& caption, const QStringList& values);
void n46show1(const QString& caption, std::initializer_list<long double> amounts);
void n47show(const QString& caption, std::initializer_list<long double> amounts);
void n48see(const QString& caption, const QString& number, std::initializer_list<long double> amounts);
void n49show(const QString& caption, const QString& number, std::initializer_list<int> values);
// Kept for the screens that still call it: it does nothing.
void n51justalpnum();

} // namespace qv
