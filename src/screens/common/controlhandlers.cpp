/*
 * Carries out the field behaviour that screens share, working on abstract controls and on the one
 * shared context. An enter handler stores the text in entrytext; the exit, change or double-click
 * handler that follows compares against it, corrects or rejects the text, and leaves its results
 * and change marks in the context. Since there is a single entrytext, a control's exit handler has
 * to run before the next control's enter handler overwrites it. The later functions set up grids,
 * buttons and display edits from context values, and build diagnostic messages.
 */
#include "screens/common/controlhandlers.h"

#include "codes/defaultrecords.h"
#include "codes/grades.h"
#include "codes/paypoints.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/boxkey.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeenames.h"
#include "employees/idindexes.h"
#include "platform/dialogs.h"
#include "screens/common/controlrules.h"

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

void markChanged() { ctx().changed = kY; }
// Sets both marks, so a caller never needs markChanged as well; markChanged alone leaves regenflag
// as it was.
void markRegen()
{
    ctx().changed = kY;
    ctx().regenflag = kY;
}

void normal(TextField& f) { f.setBackground(ctx().backcolour); }

void resetUnlisted(TextField& box, FixedList list, const QString& reset)
{
    // The qualified name picks the public overload that takes the entry texts themselves; this one
    // only turns a FixedList into those texts.
    qv::resetUnlisted(box, fixedListEntries(list), reset);
}

void stepInList(TextField& box, FixedList list) { qv::stepInList(box, fixedListEntries(list)); }

void amountExit(TextField& edit, int decimals)
{
    Context& c = ctx();
    const QString text = edit.text();
    QString after, good;
    long double value = 0;
    // The formatter runs even when the text is unchanged, so resulttext and validamount describe
    // this edit after every exit. Only a changed text is marked and overwritten, and that happens
    // whether or not the amount was good.
    c01formatamt(text, after, value, good, decimals);
    c.resulttext = after;
    c.validamount = good;
    if (text != c.entrytext) {
        markRegen();
        edit.setText(after);
    }
    normal(edit);
}

// A code edit: look the justified code up with `lookup`, which sets foundflag and leaves the
// description in the context.
void codeExit(TextField& code, TextField& desc, GridField* picklist, KeyKind kind, QString Context::*variable,
              void (*lookup)(), const QString& (*description)())
{
    Context& c = ctx();
    // Starts from "not found", so the lookup only has to report success; an answer other than "Y"
    // is treated as a failure below.
    c.foundflag = kN;
    normal(code);
    const QString text = code.text();
    if (text == c.entrytext || text.isEmpty()) {
        // "X" lets the caller tell "nothing looked up" from "N". The context variable, the
        // description and the pick list keep what they had.
        c.foundflag = QStringLiteral("X");
        return;
    }
    const QString justified = boxKey(text, kind);
    // The lookup takes no arguments, so the justified code must be in the context before it is
    // called.
    c.*variable = justified;
    lookup();
    if (c.foundflag != kY) {
        c.foundflag = kN;
        // On failure the variable goes back to the text of entry exactly as it stood in the edit,
        // not re-justified. The description and the pick list are not touched, and nothing is
        // marked as changed.
        c.*variable = c.entrytext;
        code.setText(c.entrytext);
        code.setFocus();
        return;
    }
    code.setText(justified);
    desc.setText(description());
    markRegen();
    if (picklist) picklist->setVisible(false);
}

// The array parameter is really a pointer, so the caller must supply four entries; an entry may be
// null and is then skipped.
void showImages(ShownControl* images[4], bool visible)
{
    for (int i = 0; i < 4; ++i)
        if (images[i]) images[i]->setVisible(visible);
}

void showIn(TextField* edit, const QString& text)
{
    if (!edit) return;
    edit->setText(text);
    edit->setBackground(ctx().backcolour);
}

} // namespace

// ---- entry and exit ----

void n08enteredit(TextField& edit)
{
    ctx().entrytext = edit.text();
    edit.setBackground(ctx().editcolour);
}

void n09entercmb(TextField& box)
{
    box.setBackground(ctx().editcolour);
    ctx().entrytext = box.text();
}

void n18edtback(TextField& edit) { normal(edit); }
void n19backcolour(TextField& box) { normal(box); }

// Emptying a filled field counts as a change here, whereas n17chg ignores an empty text. The mark
// is not taken back if the text later returns to its old value.
void n21edtbackchg(TextField& edit)
{
    if (edit.text() != ctx().entrytext) markChanged();
    normal(edit);
}

void n22cmbbackchg(TextField& box) { n21edtbackchg(box); }
void n06changed(TextField& control) { n21edtbackchg(control); }

void n17chg(TextField& edit)
{
    const QString text = edit.text();
    if (!text.isEmpty() && text != ctx().entrytext) markChanged();
    normal(edit);
}

void n17aquachg(TextField& edit)
{
    n17chg(edit);
    // Has to follow n17chg, which ends by setting the normal colour.
    edit.setBackground(ctx().highlightcolour);
}

void n27exitusd(TextField& box)
{
    n17chg(box);
    if (box.text() == QLatin1String("Yes")) box.setBackground(ctx().highlightcolour);
}

void n14edtgen(TextField& control)
{
    if (control.text() != ctx().entrytext) markRegen();
    normal(control);
}

void n15genflag(TextField& control) { n14edtgen(control); }

void n03clear(TextField& control) { control.clear(); }

// ---- amount, integer and ID-number edits ----

void n40chgamt(TextField& edit) { amountExit(edit, 2); }
void n41chgamt4(TextField& edit) { amountExit(edit, 4); }

// A text that cannot be read stays in the edit, and intvalue keeps its earlier value; the user
// sees only the message.
void n42(TextField& edit)
{
    Context& c = ctx();
    const QString text = edit.text();
    if (text != c.entrytext) {
        int value = 0;
        if (readWholeNumber(text, value)) {
            c.intvalue = value;
            markChanged();
        } else {
            dialogs().message(conversionFailedMessage(text));
        }
    }
    normal(edit);
}

void n280floatvalue(TextField& edit)
{
    Context& c = ctx();
    const QString text = edit.text();
    if (text != c.entrytext) {
        // Set before the text is read, so an unreadable amount also counts as a change. This
        // handler uses madechange instead of changed and regenflag, and leaves an amount that is
        // not good as typed.
        vars().madechange = kY;
        QString after, good;
        long double value = 0;
        c01formatamt(text, after, value, good, 2);
        c.validamount = good;
        if (good == kY) edit.setText(formatFloat(value, QStringLiteral("###,##0.##")));
    }
    normal(edit);
}

bool n281strtofloat(const QString& editfield, long double& editamt)
{
    if (readWorkAmount(editfield, editamt)) return true;
    dialogs().message(conversionFailedMessage(editfield));
    // Clears whatever the failed read left in the caller's variable; the return value is what
    // separates this 0 from a genuine zero amount.
    editamt = 0;
    return false;
}

void n53enteridno(TextField& edit)
{
    Context& c = ctx();
    c.idvalid = kY;
    const QString text = edit.text();
    // Stored before the early return and before the checks, which take no arguments and so depend
    // on the context.
    c.m1idno = text;
    if (text == c.entrytext || text.isEmpty()) {
        normal(edit);
        return;
    }
    d30idno();
    if (c.idvalid == kY && c.p7flag39 != QLatin1String("I")) {
        // Reset first, so a duplicate found for an earlier number cannot raise the question again.
        c.iddup = kN;
        d35checkid();
        if (c.iddup == kY && dialogs().confirm(c.msgtext + QStringLiteral(" - do you want re-enter ID No?")))
            c.idvalid = kN;
    }
    if (c.idvalid == kN) {
        c.m1idno = c.entrytext;
        edit.setText(c.entrytext);
        edit.setFocus();
    } else {
        markRegen();
    }
    normal(edit);
}

// ---- code edits ----

namespace {
// codeExit gets these as functions, not values, so the description is read only after the lookup
// has filled the context.
const QString& gradeDescription() { return ctx().g1desc; }
const QString& pptDescription() { return ctx().pptdescread; }
const QString& costDescription() { return ctx().costdesc; }
} // namespace

void n240exitgrade(TextField& code, TextField& desc, GridField* picklist)
{
    codeExit(code, desc, picklist, KeyKind::Grade, &Context::m1grade, &f129locategrade, &gradeDescription);
}

void n245exitppt(TextField& code, TextField& desc, GridField* picklist)
{
    codeExit(code, desc, picklist, KeyKind::PayPoint, &Context::m1ppt, &e14readppt, &pptDescription);
}

void n250exitcost(TextField& code, TextField& desc, GridField* picklist)
{
    codeExit(code, desc, picklist, KeyKind::CostCentre, &Context::m1cost, &f122readcost, &costDescription);
}

// ---- fixed-list boxes ----

void n05nory(TextField& box)
{
    Context& c = ctx();
    const QString text = box.text();
    c.boxtext = text;
    // The result is set even when the text is unchanged: "Yes" gives "Y" and "No" gives "N".
    // Colour is left alone.
    c.resulttext = firstLetter(text);
    if (text != c.entrytext) markChanged();
}

void n04dblyes(TextField& box)
{
    // Toggles before n05nory, so result and mark follow the new text. Entered as "Yes", a first
    // double-click gives "No" and marks the change; a second gives "Yes" again, but the mark
    // stays.
    box.setText(toggledYesNo(box.text()));
    n05nory(box);
}

void n01chgyes(TextField& box)
{
    resetUnlisted(box, FixedList::YesNo, QStringLiteral("Yes"));
    n05nory(box);
}

void n02chgno(TextField& box)
{
    resetUnlisted(box, FixedList::YesNo, QStringLiteral("No"));
    n05nory(box);
}

namespace {
// Same result as n05nory, but a difference also sets regenflag, as settings boxes need.
void settingsBoxResult(TextField& box)
{
    Context& c = ctx();
    const QString text = box.text();
    c.boxtext = text;
    c.resulttext = firstLetter(text);
    if (text != c.entrytext) markRegen();
}
} // namespace

void n24dblgen(TextField& box)
{
    box.setText(toggledYesNo(box.text()));
    settingsBoxResult(box);
    normal(box);
}

void n26chggen(TextField& box)
{
    resetUnlisted(box, FixedList::YesNo, QStringLiteral("No"));
    settingsBoxResult(box);
}

void n55dblyesnone(TextField& box) { stepInList(box, FixedList::YesNoNone); }
void n54yesnonone(TextField& box) { resetUnlisted(box, FixedList::YesNoNone, QStringLiteral("Yes")); }
// "No" and "None" begin with the same letter, so the first-letter rule of n05nory could not tell
// them apart.
void n56yesnoneflag(TextField& box) { ctx().resulttext = yesNoNoneFlag(box.text()); }

void n30dblmstat(TextField& box) { stepInList(box, FixedList::MaritalStatus); }
void n31chgmstat(TextField& box) { resetUnlisted(box, FixedList::MaritalStatus, QStringLiteral("Single")); }

void n33dbletype(TextField& box) { stepInList(box, FixedList::EmploymentType); }

void n34chgetype(TextField& box)
{
    if (box.text() == ctx().entrytext) return;
    // Marks before resetting, so the typed text decides. Entered as "Permanent" and changed to
    // "Perm", the box returns to "Permanent" but the change stays marked.
    markRegen();
    resetUnlisted(box, FixedList::EmploymentType, QStringLiteral("Permanent"));
}

void n35dblcitizen(TextField& box) { stepInList(box, FixedList::Citizen); }
void n36dchgcitizen(TextField& box) { resetUnlisted(box, FixedList::Citizen, QStringLiteral("Zimbabwe")); }

void n38dchglang(TextField& box) { stepInList(box, FixedList::Language); }

void n37chglang(TextField& box)
{
    if (box.text() == ctx().entrytext) return;
    markRegen();
    resetUnlisted(box, FixedList::Language, QStringLiteral("English"));
}

void n60dblpayslip(TextField& box) { stepInList(box, FixedList::Payslip); }

void n61chgpayslip(TextField& box)
{
    if (box.text() == ctx().entrytext) return;
    // Sets changed only; unlike the employment type and language boxes, it leaves regenflag alone.
    markChanged();
    resetUnlisted(box, FixedList::Payslip, QStringLiteral("Bordered"));
}

namespace {
// Call this after the box has its final text, because the kin code is worked out from kintext.
void kinFromBox(TextField& box)
{
    ctx().kintext = box.text();
    d134kintype();
}
} // namespace

void n65dblkin(TextField& box)
{
    stepInList(box, FixedList::Kin);
    kinFromBox(box);
}

void n66chgkin(TextField& box)
{
    resetUnlisted(box, FixedList::Kin, QStringLiteral("Wife"));
    kinFromBox(box);
}

// ---- a screen's own fixed list ----

void resetUnlisted(TextField& box, const QStringList& entries, const QString& reset)
{
    const QString now = box.text();
    const QString kept = keptOrReset(entries, now, reset);
    // A listed text is not written back, so a change handler can call this repeatedly without
    // rewriting the box.
    if (kept != now) box.setText(kept);
}

void stepInList(TextField& box, const QStringList& entries) { box.setText(nextInCycle(entries, box.text())); }

// ---- list choosers ----

void f180chgitem(TextField& box)
{
    Context& c = ctx();
    // The chosen number indexes the list directly, and it is stored before the box is corrected to
    // that entry's text.
    c.choiceno = chosenOnChange(c.choicelist, c.listcount, box.text());
    if (box.text() != c.choicelist[c.choiceno]) box.setText(c.choicelist[c.choiceno]);
}

void f182dblitem(TextField& box)
{
    Context& c = ctx();
    c.choiceno = chosenOnDoubleClick(c.choicelist, c.listcount, box.text());
    box.setText(c.choicelist[c.choiceno]);
}

void n84chgfield(TextField& box)
{
    Context& c = ctx();
    c.fieldno = chosenOnChange(c.fieldlist, c.listcount, box.text());
    if (box.text() != c.fieldlist[c.fieldno]) box.setText(c.fieldlist[c.fieldno]);
}

void n85dblclick(TextField& box)
{
    Context& c = ctx();
    // Position 0 means "not in the list", so entries count from 1. An unlisted text selects the
    // first field but leaves the box's text as it is, where f182dblitem always writes the chosen
    // entry.
    if (listIndexOf(c.fieldlist, c.listcount, box.text()) == 0) {
        c.fieldno = 1;
        return;
    }
    c.fieldno = chosenOnDoubleClick(c.fieldlist, c.listcount, box.text());
    box.setText(c.fieldlist[c.fieldno]);
}

// ---- screen set-up and display ----

void n80gridfont(GridField& grid)
{
    grid.setFontSize(ctx().p7font);
    n79justfont(grid);
}

void n79justfont(GridField& grid)
{
    const GridFontStyle style = gridFontStyle(ctx().p7flag40);
    grid.setFontStyle(style.bold, style.italic);
    grid.setFontColour(QColor(Qt::yellow));
    grid.setGradientStyle(true);
}

void b347showhide(ShownControl& sImg, ShownControl& sBtn, ShownControl* snav)
{
    const bool allowed = ctx().editallowed == kY;
    // Visibility is settled before focus, so the button is already shown when it receives it. With
    // editing refused and no navigator given, focus stays where it was.
    sBtn.setVisible(allowed);
    sImg.setVisible(allowed);
    if (allowed)
        sBtn.setFocus();
    else if (snav)
        snav->setFocus();
}

// Unlike b347showhide, this also weighs anystaff and q1flag64, and it never moves the focus.
void b352updatebtn(ShownControl& sImg, ShownControl& sBtn)
{
    const Context& c = ctx();
    const bool shown = updateButtonShown(c.editallowed, c.anystaff, c.q1flag64);
    sBtn.setVisible(shown);
    sImg.setVisible(shown);
}

void n134shownoread(const DisplayEdits& edits)
{
    const Context& c = ctx();
    showIn(edits.showedit1, c.m1number);
    showIn(edits.showedit2, c.m1name);
    showIn(edits.showedit3, c.m1first);
    showIn(edits.showedit4, QString::number(c.reccount));
}

void n130rdmastshow(const DisplayEdits& edits)
{
    e52masterfields();
    n134shownoread(edits);
}

void n131justshowname(const DisplayEdits& edits)
{
    // Runs first so that the edits show the values it leaves in the context.
    e52masterfields();
    const Context& c = ctx();
    showIn(edits.showedit1, c.m1number);
    showIn(edits.showedit2, c.m1name);
    showIn(edits.showedit4, QString::number(c.reccount));
}

void n161shownames(const DisplayEdits& edits)
{
    for (TextField* e : {edits.showedit1, edits.showedit2, edits.showedit3, edits.showedit4})
        if (e) e->setBackground(ctx().backcolour);
}

void n23first(TextField& control)
{
    const Context& c = ctx();
    control.setText(knownAsName(c.m1nickname, c.m1first, c.m1name));
}

void n137showicon(ShownControl* images[4])
{
    // Only ever shows the images: with another flag value they keep their present state, so hiding
    // them takes n275hide4icons.
    if (ctx().p7flag23 == QLatin1String("A")) showImages(images, true);
}

void n274show4icons(ShownControl* images[4]) { showImages(images, true); }
void n275hide4icons(ShownControl* images[4]) { showImages(images, false); }

void n45size(const TextField& control, int iWidth) { a79smallname(control.text(), ctx().resulttext, iWidth); }

void n50commit()
{
    // The commit comes before the reopening, so the company table is read again with the committed
    // data; the employee is re-read last.
    n00commit();
    Table& company = dm().qvcompanytbl;
    company.close();
    company.open();
    e48justreadpm();
}

QString diagnosticText(const QString& caption, const QStringList& values)
{
    QString text = caption;
    // Caption "Tax" with values 10 and 20 gives "Tax a 10 b 20". After 26 values the letters start
    // again at "a".
    for (qsizetype i = 0; i < values.size(); ++i)
        text += QLatin1Char(' ') + QChar(QLatin1Char('a').unicode() + int(i % 26)) + QLatin1Char(' ') + values[i];
    return text;
}

namespace {

QStringList amountTexts(std::initializer_list<long double> amounts, const QString& mask)
{
    QStringList texts;
    for (long double a : amounts)
        texts << formatFloat(a, mask);
    return texts;
}

// The empty check matters when no employee is loaded: an empty number would otherwise equal an
// empty m1number and the message would appear.
bool forCurrentEmployee(const QString& number) { return !number.isEmpty() && number == ctx().m1number; }

} // namespace

void n46show1(const QString& caption, std::initializer_list<long double> amounts)
{
    dialogs().message(diagnosticText(caption, amountTexts(amounts, QStringLiteral("#,###,##0.##"))));
}

void n47show(const QString& caption, std::initializer_list<long double> amounts)
{
    dialogs().message(diagnosticText(caption, amountTexts(amounts, QStringLiteral("#,###,##0.######"))));
}

void n48see(const QString& caption, const QString& number, std::initializer_list<long double> amounts)
{
    if (forCurrentEmployee(number))
        dialogs().message(diagnosticText(caption, amountTexts(amounts, QStringLiteral("#,###,##0.##"))));
}

void n49show(const QString& caption, const QString& number, std::initializer_list<int> values)
{
    if (!forCurrentEmployee(number))
        return;
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    dialogs().message(diagnosticText(caption, texts));
}

void n51justalpnum() {}

} // namespace qv
