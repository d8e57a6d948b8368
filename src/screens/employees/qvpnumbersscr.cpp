// "Personal Numbers".
#include "screens/employees/qvpnumbersscr.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/employeesave.h"
#include "employees/personalfields.h"
#include "employees/personalnumbers.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeescreentexts.h"
#include "screens/employees/personalrules.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

using empscr::kIdDuplicated;

// The data edits: name, caption, edit length.
struct NumberEdit {
    // Key for edit() and label() as well as the widget's name; look-ups elsewhere must use the
    // same spelling, including the capital in "Edtnssano".
    const char* name;
    const char* caption;
    // Greatest number of characters the box takes.
    int length;
};
// The boxes are added in this order. The two captions that read just " No" are completed in the
// constructor with the names held in the context.
const NumberEdit kNumberEdits[] = {
    {"edtemail", "Personal E-Mail ", 40},      {"edtbemail", "Company E-Mail ", 30},
    {"edtcell", "Cell Phone", 12},             {"edtwhatsapp", "WhatsApp Number", 12},
    {"edtphone", "Home Phone", 12},            {"edtidno", "Id No", 15},
    {"edttinno", "TIN Number", 12},            {"Edtnssano", " No", 12},
    {"edtnecno", " No", 12},                   {"edtspousecell", "Spouse Cell Phone", 12},
    {"edtkincell", "Next of Kin Cell Number", 12}, {"edtpolicy", "Funeral Policy Number", 12},
    {"Edtmedaidno", "Medical Aid No", 12},     {"edtpensionno", "Pension No", 12},
    {"edtlicence", "Driver's Licence Number", 10}, {"edtlifeinsno", "Life Insurance Number", 12},
    {"edtspouseid", "Spouse Id Number", 15},   {"edtpassport", "Passport Number", 12},
};

} // namespace

// Builds and wires the controls without employee data, which showFields() supplies. The handlers
// ask loading() first, so filling the boxes while it is true does not count as the operator's
// work.
Tqvpnumbers::Tqvpnumbers(QWidget* parent) : PersonalFrame(QStringLiteral("qvpnumbers"), QStringLiteral("Personal Numbers"), parent)
{
    Context& c = ctx();
    for (const NumberEdit& d : kNumberEdits) {
        QLineEdit* ed = addEdit(QLatin1String(d.name), QLatin1String(d.caption), d.length);
        ed->setAlignment(Qt::AlignHCenter);
        // The ID box leaves through idExit() for its own check instead of the common exit handler,
        // and the continue keeps it from getting the typing handler below.
        if (ed == edit("edtidno")) {
            ed->setPlaceholderText(QStringLiteral("Should be unique"));
            wireEdit(ed, EditHandlers{[](TextField& f) { n08enteredit(f); }, [this](TextField&) { idExit(); }, nullptr,
                                      [this] { return !loading(); }});
            continue;
        }
        wireEdit(ed, EditHandlers{[](TextField& f) { n08enteredit(f); }, [](TextField& f) { n21edtbackchg(f); }, nullptr,
                                  [this] { return !loading(); }});
        // entrytext is one value shared by the boxes, so it is set to this box's own entry text
        // before n17chg() runs. Without that the handler could see the text of another box.
        connect(ed, &QLineEdit::textEdited, this, [this, ed] {
            if (loading())
                return;
            ctx().entrytext = entryTextOf(ed);
            LineEditField f(ed);
            n17chg(f);
        });
    }
    edit("edttinno")->setPlaceholderText(QStringLiteral("TaRMS TIN No"));
    // Sends the key presses of this box through eventFilter(), which refuses those that are not
    // allowed in a number.
    edit("edttinno")->installEventFilter(this);
    edit("edtpolicy")->setPlaceholderText(QStringLiteral("Funeral Policy Number"));
    edit("edtlifeinsno")->setPlaceholderText(QStringLiteral("Funeral Policy Number"));
    label("Edtnssano")->setText(c.nssacaption + QStringLiteral(" No"));
    label("edtnecno")->setText(c.neccaption + QStringLiteral(" No"));

    QComboBox* citizen = addCombo(QStringLiteral("cmbcitizen"), QStringLiteral("Citizenship"), citizenTexts());
    ComboHandlers ch;
    ch.enter = [](TextField& f) { n09entercmb(f); };
    ch.change = [](TextField& f) { n36dchgcitizen(f); };
    ch.exit = [](TextField& f) { n36dchgcitizen(f); };
    ch.dblclick = [](TextField& f) { n35dblcitizen(f); };
    // showFields() sets the combo by code; this condition keeps the handlers quiet while the
    // screen is loading.
    ch.active = [this] { return !loading(); };
    ch.everyText = false;
    wireCombo(citizen, ch);
    QComboBox* resident = addCombo(QStringLiteral("cmbresident"), QStringLiteral("Resident"), {QStringLiteral("No"), QStringLiteral("Yes")});
    ComboHandlers rh;
    rh.enter = [](TextField& f) { n09entercmb(f); };
    rh.change = [](TextField& f) { n02chgno(f); };
    rh.exit = [](TextField& f) { n22cmbbackchg(f); };
    rh.dblclick = [](TextField& f) { n04dblyes(f); };
    rh.active = [this] { return !loading(); };
    rh.everyText = false;
    wireCombo(resident, rh);

    // These three boxes are for display: writeFields() does not collect them, so they are not
    // saved from here.
    addEdit(QStringLiteral("edtabsent"), QStringLiteral("Absent"), 0, true);
    addEdit(QStringLiteral("edtcurrent"), QStringLiteral("Current Employee"), 0, true);
    addEdit(QStringLiteral("edtoldno"), QStringLiteral("Old Number"), 7, true);
    if (c.p7flag27 == QLatin1String("Y"))
        setWindowState(windowState() | Qt::WindowMaximized);
    // showFields() fills the old number under the same flag, so box, label and content go
    // together.
    const bool oldNumber = c.p7flag54 == QLatin1String("Y");
    edit("edtoldno")->setVisible(oldNumber);
    label("edtoldno")->setVisible(oldNumber);
}

void Tqvpnumbers::openTables()
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvdatestbl, &d.qvpersonaltbl, &d.qvppttbl, &d.qvidnumbertbl})
        t->ensureOpen();
}

// The master and pay point tables, which openTables() also opens, are left open.
void Tqvpnumbers::closeTables()
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvpersonaltbl, &d.qvdatestbl, &d.qvidnumbertbl})
        t->close();
}

// Fills the boxes from three sources: the context, the master row and the personal row. Several
// context values are worked out by helper calls on the way, so the order of the steps matters.
void Tqvpnumbers::showFields()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl;
    // The ID as loaded is kept twice: here for savePersonalNumbers(), which needs the earlier ID
    // beside the new one, and in the context as oldidno. Setting idvalid to "Y" clears a refusal
    // left from the employee shown before.
    shownId_ = c.m1idno;
    c.oldidno = c.m1idno;
    c.idvalid = QStringLiteral("Y");
    edit("edtidno")->setText(c.m1idno);
    edit("edttinno")->setText(m.field("m1tinno").asString());
    edit("edtpensionno")->setText(c.m1pensionno);
    edit("Edtmedaidno")->setText(c.m1medaidno);
    edit("Edtnssano")->setText(c.m1nssano);
    edit("edtnecno")->setText(c.m1necno);
    edit("edtspousecell")->setText(m.field("m1spousecell").asString());
    edit("edtspouseid")->setText(m.field("m1spouseidno").asString());
    if (c.p7flag54 == QLatin1String("Y"))
        edit("edtoldno")->setText(m.field("m1oldnumber").asString());
    // Any value other than "Y", an empty one included, is shown as "No".
    edit("edtabsent")->setText(c.m1absent == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
    edit("edtcurrent")->setText(c.m1current == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));

    // The personal row: the reader moves a missing long e-mail over and normalises a mobile-money
    // cell number, storing both at once.
    g25personalfields();
    // Must follow the reader above, so that the fields taken from the row match what it has just
    // stored.
    Table& p = dm().qvpersonaltbl.ensureOpen();
    const bool found = p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    // Gives an empty text when the employee has no personal row, so the boxes are blanked and do
    // not keep the previous employee's numbers.
    auto txt = [&](const char* f) { return found ? p.field(f).asString() : QString(); };
    edit("edtphone")->setText(txt("p6phone"));
    edit("edtpassport")->setText(txt("p6passport"));
    edit("edtlicence")->setText(txt("p6licence"));
    edit("edtkincell")->setText(txt("p6kinphone"));
    edit("edtemail")->setText(c.p6longemail);
    // Cut to 12 characters, the length of the box.
    edit("edtcell")->setText(c.cellno.left(12));
    edit("edtbemail")->setText(txt("p6bemail"));
    edit("edtwhatsapp")->setText(txt("p6whatsapp").left(12));
    edit("edtpolicy")->setText(txt("p6policy"));
    edit("edtlifeinsno")->setText(txt("p6lifeinsno"));
    // The code goes into the context first, d111homecountry() follows, and the country name is
    // read last. The visa type, d118resident() and residentyn below keep the same order; turned
    // round, a combo would show the previous employee's value.
    c.p6flag1 = citizenCodeShown(txt("p6flag1"), c.c2country);
    d111homecountry();
    combo("cmbcitizen")->setCurrentText(c.empcountryname);
    c.p6visatype = txt("p6visatype");
    d118resident();
    combo("cmbresident")->setCurrentText(c.residentyn);
}

// The outcome of the check is left in ctx().idvalid, where checkFocusedBox() and saveCheck() read
// it.
void Tqvpnumbers::idExit()
{
    LineEditField f(edit("edtidno"));
    n53enteridno(f);
}

// Covers an action that starts while the cursor is still in the ID box, when its exit handler has
// not run yet. With the focus elsewhere, or during loading, it returns true at once.
bool Tqvpnumbers::checkFocusedBox()
{
    QLineEdit* id = edit("edtidno");
    if (focusWidget() != id || loading())
        return true;
    // An ID unchanged since entry is not checked again, and the earlier verdict in idvalid stands.
    if (id->text() != entryTextOf(id)) {
        ctx().entrytext = entryTextOf(id);
        idExit();
        // The checked text becomes the new entry text, so leaving the box afterwards does not look
        // like another change. It is read afresh because the check works on the box itself.
        keepEntryText(id, id->text());
    }
    return ctx().idvalid != QLatin1String("N");
}

// Stops the save while idvalid is "N" and puts the cursor back in the ID box, where the number can
// be corrected.
bool Tqvpnumbers::saveCheck()
{
    if (ctx().idvalid == QLatin1String("N")) {
        dialogs().message(kIdDuplicated);
        edit("edtidno")->setFocus();
        return false;
    }
    return true;
}

// Gathers the boxes into one record and saves it in a single call. On failure it returns false
// with the boxes and the remembered ID untouched, so the operator can correct and save again.
bool Tqvpnumbers::writeFields()
{
    Context& c = ctx();
    PersonalNumbers n;
    n.idno = edit("edtidno")->text();
    n.tinno = edit("edttinno")->text();
    n.nssano = edit("Edtnssano")->text();
    n.necno = edit("edtnecno")->text();
    n.pensionno = edit("edtpensionno")->text();
    n.medaidno = edit("Edtmedaidno")->text();
    n.spousecell = edit("edtspousecell")->text();
    n.spouseidno = edit("edtspouseid")->text();
    n.email = edit("edtemail")->text();
    n.bemail = edit("edtbemail")->text();
    n.cell = edit("edtcell")->text();
    n.whatsapp = edit("edtwhatsapp")->text();
    n.phone = edit("edtphone")->text();
    n.kincell = edit("edtkincell")->text();
    n.policy = edit("edtpolicy")->text();
    n.licence = edit("edtlicence")->text();
    n.lifeinsno = edit("edtlifeinsno")->text();
    n.passport = edit("edtpassport")->text();
    // The combo shows country names while the record holds a code, so the text is turned back
    // here; showFields() goes the other way.
    n.citizencode = citizenCodeOf(combo("cmbcitizen")->currentText());
    n.resident = combo("cmbresident")->currentText();
    const QString number = shownNumber();
    // An empty result means success. kEmployeeSaveStopped returns false without a message from
    // here; any other text is shown with the employee number in front.
    const QString failure = savePersonalNumbers(number, shownId_, n, c.regenflag == QLatin1String("Y"));
    if (!failure.isEmpty()) {
        if (failure != kEmployeeSaveStopped)
            dialogs().message(kCannotSavePersonal + number + QStringLiteral(": ") + failure);
        return false;
    }
    // The ID just written is now the earlier one. Without this a second save of the same employee
    // would pass on an ID that is no longer stored.
    shownId_ = n.idno;
    c.oldidno = n.idno;
    return true;
}

bool Tqvpnumbers::eventFilter(QObject* watched, QEvent* ev)
{
    // The event type is tested before the cast, which is valid for key events alone. Returning
    // true swallows a refused key before the box sees it; everything else goes to the frame's own
    // filter.
    if (watched == edit("edttinno") && ev->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(ev), NumericSet::Digits))
        return true;
    return PersonalFrame::eventFilter(watched, ev);
}

void installPersonalNumbersScreen()
{
    // The registry gets a factory, so the screen is not built until it is asked for.
    screens().registerScreen(QStringLiteral("Tqvpnumbers"), [](QWidget* parent) -> QDialog* { return new Tqvpnumbers(parent); });
}

} // namespace qv
