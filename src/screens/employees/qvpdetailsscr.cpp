// "Personal Details" (sundry personal information).
#include "screens/employees/qvpdetailsscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/employeesave.h"
#include "employees/personaldetails.h"
#include "employees/personalfields.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/personalrules.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::kYes;
using flagtext::kNo;

// The list is built once, on the first call, and later calls hand out the same object by
// reference. These texts are also what showFields puts in the box and writeFields reads back, so a
// changed spelling has to match what d130language and the save use.
const QStringList& languageTexts()
{
    static const QStringList l{QStringLiteral("English"), QStringLiteral("Shona"), QStringLiteral("Ndebele"),
                               QStringLiteral("Other")};
    return l;
}
const QStringList& kinTexts()
{
    static const QStringList l{QStringLiteral("Wife"), QStringLiteral("Husband"), QStringLiteral("Father"),
                               QStringLiteral("Mother"), QStringLiteral("Aunt"), QStringLiteral("Uncle"),
                               QStringLiteral("Son"), QStringLiteral("Daughter"), QStringLiteral("Other")};
    return l;
}

} // namespace

Tqvpdetails::Tqvpdetails(QWidget* parent) : PersonalFrame(QStringLiteral("qvpdetails"), QStringLiteral("Personal Details"), parent)
{
    // The maximized flag is added to the window's present state with an OR, so other state flags
    // already set on the frame stay set.
    setWindowState(windowState() | Qt::WindowMaximized);
    using H = ComboHandlers::Handler;
    // Makes one combo box and ties its exit, change and double-click rules to it. The active test
    // asks loading() at the moment of the event, so the rules stay quiet while showFields fills
    // the boxes. A rule passed as nullptr, as the change rule of the skill box, leaves that
    // handler empty.
    auto box = [this](const char* name, const char* caption, const QStringList& items, H exit, H change, H dbl) {
        QComboBox* b = addCombo(QLatin1String(name), QLatin1String(caption), items);
        ComboHandlers h;
        h.exit = std::move(exit);
        h.change = std::move(change);
        h.dblclick = std::move(dbl);
        h.enter = [](TextField& f) { n09entercmb(f); };
        h.active = [this] { return !loading(); };
        h.everyText = false;
        wireCombo(b, h);
        return b;
    };
    box("cmbetype", "Employee Type", employmentTypeTexts(),
        [](TextField& f) { n15genflag(f); }, [](TextField& f) { n34chgetype(f); }, [](TextField& f) { n33dbletype(f); });
    box("cmbskilled", "Skill Level", skillTexts(),
        [](TextField& f) {
            // The skill is checked against the list only when it differs from the text on entry.
            // Leaving the box untouched therefore does not mark the screen changed, while an
            // edited text goes through keptOrReset with "Skilled" as the fallback.
            if (f.text() != ctx().entrytext) {
                f.setText(keptOrReset(skillTexts(), f.text(), QStringLiteral("Skilled")));
                ctx().changed = Y;
            }
            n19backcolour(f);
        },
        nullptr, [](TextField& f) { f.setText(nextSkill(f.text())); });
    box("cmbmstat", "Marital Status", maritalTexts(),
        [](TextField& f) { n22cmbbackchg(f); }, [](TextField& f) { n31chgmstat(f); }, [](TextField& f) { n30dblmstat(f); });

    // Makes an edit with the common enter and exit rules and a length passed on to the frame. The
    // returned pointer lets a caller add more, as edtkids does with its key filter.
    auto plain = [this](const char* name, const char* caption, int length) {
        QLineEdit* ed = addEdit(QLatin1String(name), QLatin1String(caption), length);
        wireEdit(ed, EditHandlers{[](TextField& f) { n08enteredit(f); }, [](TextField& f) { n21edtbackchg(f); }, nullptr,
                                  [this] { return !loading(); }});
        // textEdited fires for the operator's typing but not for setText, so filling the edit from
        // the rows does not count as a change. The loading test is a second guard.
        connect(ed, &QLineEdit::textEdited, this, [this, ed] {
            if (loading())
                return;
            // ctx().entrytext is one text shared by the controls of the application. It is set to
            // this edit's own entry text right before n17chg, which would otherwise compare with
            // whatever control wrote it last.
            ctx().entrytext = entryTextOf(ed);
            LineEditField f(ed);
            n17chg(f);
        });
        return ed;
    };
    plain("edtspouse", "Spouse's Name", 30);
    plain("edtkids", "Number of Children", 3)->installEventFilter(this);
    plain("edtzimraname", "Zimra ID Name", 40);
    plain("Edtaddr1", "Address 1", 30);
    plain("Edtaddr2", "Address 2", 30);
    plain("Edtaddr3", "Address 3", 20);
    plain("Edtaddr4", "Address 4", 20);
    plain("edtpostcode", "Post Code", 4);
    addEdit(QStringLiteral("edtphoto"), QStringLiteral("Photo Name"), 0, true)->installEventFilter(this);
    plain("edtcomment", "Comment", 30);
    box("cmblang", "Home Language", languageTexts(),
        [](TextField& f) { n19backcolour(f); }, [](TextField& f) { n37chglang(f); }, [](TextField& f) { n38dchglang(f); });
    box("cmbkintype", "Next of Kin Relationship", kinTexts(),
        [](TextField& f) { n19backcolour(f); }, [](TextField& f) { n66chgkin(f); }, [](TextField& f) { n65dblkin(f); });
    plain("edtkin", "Next of Kin", 30);
    addEdit(QStringLiteral("edtabsent"), QStringLiteral("Absent"), 0, true);
    addEdit(QStringLiteral("edtcurrent"), QStringLiteral("Current Employee"), 0, true);

    // The third column is the document kind handed to openPhoto. The array lives only as long as
    // the constructor, so the loop copies the letter into a QString that the click handler keeps
    // by value.
    const std::tuple<const char*, const char*, const char*> docs[] = {
        {"btnid", "Show Copy of ID", "I"}, {"btnpassport", "Show Copy of Passport", "A"}, {"btndl", "Driver's Licence", "D"}};
    for (const auto& [name, caption, kind] : docs) {
        QPushButton* b = addButton(QLatin1String(name), QLatin1String(caption));
        const QString k = QLatin1String(kind);
        connect(b, &QPushButton::clicked, this, [this, k] { openPhoto(k); });
    }
}

// These tables have to be open before showFields, which reads qvmastertbl without opening it.
void Tqvpdetails::openTables()
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvpersonaltbl, &d.qvppttbl, &d.qvpmastertbl})
        t->ensureOpen();
}

// Closes the personal table alone; the other three opened by openTables stay open.
void Tqvpdetails::closeTables() { dm().qvpersonaltbl.close(); }

// Fills the controls from the master row the table stands on, from the context and from the
// personal row. No locate is done on the master table here, so it must already be on the employee
// when this runs. The description routines take a code from the context and leave its text there,
// which is why each call comes before the box that shows its result.
void Tqvpdetails::showFields()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl;
    c.m1skilled = m.field("m1skilled").asString();
    c.m1lang = m.field("m1lang").asString();
    d108skillname();
    combo("cmbskilled")->setCurrentText(c.skillname);
    edit("edtabsent")->setText(c.m1absent == Y ? kYes : kNo);
    edit("edtcurrent")->setText(c.m1current == Y ? kYes : kNo);

    g25personalfields();   // also the next-of-kin type from the employee's sex when none is stored
    Table& p = dm().qvpersonaltbl.ensureOpen();
    // Some fields, such as p6addr4 and p6comment, are read straight from the row and not from the
    // context, so the row is looked up here. If there is none, txt gives empty texts; without that
    // test the fields of whatever row the table stands on would appear as this employee's.
    const bool found = p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    auto txt = [&](const char* f) { return found ? p.field(f).asString() : QString(); };
    combo("cmbmstat")->setCurrentText(c.mstatname);
    edit("edtspouse")->setText(c.p6spouse);
    edit("edtzimraname")->setText(txt("p6zimraname"));
    edit("Edtaddr1")->setText(c.p6addr1);
    edit("Edtaddr2")->setText(c.p6addr2);
    edit("Edtaddr3")->setText(c.p6addr3);
    edit("Edtaddr4")->setText(txt("p6addr4"));
    edit("edtkids")->setText(QString::number(c.p6kids));
    edit("edtkin")->setText(c.p6kin);
    edit("edtpostcode")->setText(txt("p6postcode").trimmed());
    edit("edtcomment")->setText(txt("p6comment"));
    // The stored photo name has neither folder nor extension. With folder "D:/photos" and name
    // "A12" the edit shows "D:/photos/A12.jpg"; an empty name shows an empty edit and not a bare
    // "/.jpg".
    edit("edtphoto")->setText(c.p6photo.isEmpty() ? QString()
                                                  : c.photofolder + QLatin1Char('/') + c.p6photo + QStringLiteral(".jpg"));
    d103etype();
    combo("cmbetype")->setCurrentText(c.etypename);
    d130language();
    combo("cmblang")->setCurrentText(c.langname);
    // Runs after g25personalfields, which may have set the next-of-kin type from the employee's
    // sex; called earlier it would describe the old code.
    d133kindesc();
    combo("cmbkintype")->setCurrentText(c.kintext);
}

// Collects the texts as they stand on screen and leaves conversion and storing to
// saveSundryDetails. An empty answer means saved and gives true.
bool Tqvpdetails::writeFields()
{
    Context& c = ctx();
    SundryDetails d;
    d.etypename = combo("cmbetype")->currentText();
    d.skillname = combo("cmbskilled")->currentText();
    d.mstatname = combo("cmbmstat")->currentText();
    d.langname = combo("cmblang")->currentText();
    d.kintext = combo("cmbkintype")->currentText();
    d.spouse = edit("edtspouse")->text();
    // The number of children goes over as text, without a check here.
    d.kids = edit("edtkids")->text();
    d.zimraname = edit("edtzimraname")->text();
    d.addr1 = edit("Edtaddr1")->text();
    d.addr2 = edit("Edtaddr2")->text();
    d.addr3 = edit("Edtaddr3")->text();
    d.addr4 = edit("Edtaddr4")->text();
    d.postcode = edit("edtpostcode")->text();
    d.comment = edit("edtcomment")->text();
    d.kin = edit("edtkin")->text();
    const QString number = shownNumber();
    const QString failure = saveSundryDetails(number, d, c.regenflag == Y);
    if (!failure.isEmpty()) {
        // kEmployeeSaveStopped is the one failure for which no message is shown here. The result
        // is still false, so the frame learns that nothing was saved.
        if (failure != kEmployeeSaveStopped)
            dialogs().message(kCannotSavePersonal + number + QStringLiteral(": ") + failure);
        return false;
    }
    return true;
}

bool Tqvpdetails::eventFilter(QObject* watched, QEvent* ev)
{
    // The event type is tested before the cast, because only a KeyPress is sure to be a QKeyEvent
    // here. Returning true swallows a refused key before the edit sees it.
    if (watched == edit("edtkids") && ev->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(ev), NumericSet::Digits))
        return true;
    // The edit is read-only, so a click on it serves as a button. The event ends here once the
    // photo screen has been asked for.
    if (watched == edit("edtphoto") && ev->type() == QEvent::MouseButtonRelease) {
        openPhoto(QStringLiteral("P"));   // the photo itself
        return true;
    }
    // What is not handled above must still reach the frame, which may filter the same controls.
    return PersonalFrame::eventFilter(watched, ev);
}

void installPersonalDetailsScreen()
{
    // The registry keeps a factory and not a dialog, so each opening gets a new screen with the
    // parent it is given.
    screens().registerScreen(QStringLiteral("Tqvpdetails"), [](QWidget* parent) -> QDialog* { return new Tqvpdetails(parent); });
}

} // namespace qv
