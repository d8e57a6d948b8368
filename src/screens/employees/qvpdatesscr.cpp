// "Personal Dates" and "Employee Termination Dates".
#include "screens/employees/qvpdatesscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/employeedates.h"
#include "employees/employeesave.h"
#include "employees/lasttransactions.h"
#include "employees/personaldates.h"
#include "employees/personalfields.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/screenregistry.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeescreenhelpers.h"
#include "screens/employees/employeescreentexts.h"
#include "screens/employees/personalrules.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

// An empty picker shows its blank minimum.
using empscr::kBlankDate;

// The order is the order handed to nextInCycle on a double click, and the first text,
// "Resignation", is also the fallback the reason box gives to keptOrReset. Changing a text here
// without changing that fallback would leave the box falling back to something outside the list.
const QStringList& reasonTexts()
{
    static const QStringList t{QStringLiteral("Resignation"), QStringLiteral("Retirement"), QStringLiteral("Death"),
                               QStringLiteral("Fired"),       QStringLiteral("Bad Health"), QStringLiteral("Suspension"),
                               QStringLiteral("Transfer"),    QStringLiteral("Emigrating")};
    return t;
}

// The picker watches its own entry: the date it holds when it gets the focus is its text of entry.
class PickerEntry : public QObject {
public:
    // The picker is made the parent, so the filter lives exactly as long as the picker it watches
    // and needs no delete. Both callbacks come from addPicker and lead back into the screen: one
    // reads the held date, the other runs the exit handling.
    PickerEntry(QDateEdit* p, std::function<QString()> held, std::function<void()> left)
        : QObject(p), held_(std::move(held)), left_(std::move(left))
    {
        p->installEventFilter(this);
    }

protected:
    // The filter only listens. It returns the base result, so the picker still gets its own focus
    // events. The entry text comes from the held date and not from the picker's text, so an empty
    // picker enters as "" rather than as its blank minimum date.
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusIn)
            keepEntryText(static_cast<QWidget*>(watched), held_());
        else if (ev->type() == QEvent::FocusOut)
            left_();
        return QObject::eventFilter(watched, ev);
    }

private:
    // Asked again at each gain of focus, since the date held changes while the screen is open.
    std::function<QString()> held_;
    std::function<void()> left_;
};

} // namespace

// Builds both screens from one class: full_ decides the object name, the title and which controls
// exist. Rows are added to the form in the order of the calls, so moving a call moves its row.
// Code that runs for both screens may use only the controls made outside the full_ blocks, such as
// cmbterm, dtplastworked and dtpenddate.
Tqvpdates::Tqvpdates(bool full, QWidget* parent)
    : PersonalFrame(full ? QStringLiteral("qvpdates") : QStringLiteral("qvdates"),
                    full ? QStringLiteral("Personal Dates") : QStringLiteral("Employee Termination Dates"), parent),
      full_(full)
{
    Context& c = ctx();
    // The handlers are active only while no employee is being loaded. The change handling hangs on
    // textEdited, which Qt emits for typing and not for setText, so filling the edits in
    // showFields does not count as a change.
    auto plainEdit = [this](const char* name, const char* caption, int length) {
        QLineEdit* ed = addEdit(QLatin1String(name), QLatin1String(caption), length);
        wireEdit(ed, EditHandlers{[](TextField& f) { n08enteredit(f); }, [](TextField& f) { n21edtbackchg(f); }, nullptr,
                                  [this] { return !loading(); }});
        connect(ed, &QLineEdit::textEdited, this, [this, ed] {
            if (loading())
                return;
            // The context has one entry text for all controls, and the date exits write it too. It
            // is therefore set to this edit's own text right before n17chg runs.
            ctx().entrytext = entryTextOf(ed);
            LineEditField f(ed);
            n17chg(f);
        });
    };
    // Serves longer lists as well as Yes/No. Both events end in the same callback: its flag is
    // false when the box's text changes, which keeps or resets the text, and true on a double
    // click, which moves it to another entry.
    auto yesNoBox = [this](const char* name, const char* caption, const QStringList& items,
                           std::function<void(QComboBox*, bool)> changed) {
        QComboBox* box = addCombo(QLatin1String(name), QLatin1String(caption), items);
        ComboHandlers h;
        h.enter = [](TextField& f) { n09entercmb(f); };
        h.exit = [](TextField& f) { n19backcolour(f); };
        h.change = [box, changed](TextField&) { changed(box, false); };
        h.dblclick = [box, changed](TextField&) { changed(box, true); };
        h.active = [this] { return !loading(); };
        h.everyText = false;
        wireCombo(box, h);
        return box;
    };

    if (full_) {
        addPicker(QStringLiteral("dtpbirth"), QStringLiteral("Date of Birth"), QStringLiteral("d/M/yyyy"));
        addEdit(QStringLiteral("Edtage"), QStringLiteral("Age on Pay Date"), 0, true);
        plainEdit("edtbirthplace", "Place of Birth", 20);
        plainEdit("edtmusha", "Musha", 20);
        addPicker(QStringLiteral("dtpstart"), QStringLiteral("Date Joined Company"), QStringLiteral("d/M/yyyy"));
        addEdit(QStringLiteral("edtworked"), QStringLiteral("Years Worked"), 0, true);
        addPicker(QStringLiteral("dtpcontract"), QStringLiteral("Start of Contract Date"), QStringLiteral("d/MM/yyyy"));
        addPicker(QStringLiteral("dtppromdate"), QStringLiteral("Promotion Date"), QStringLiteral("d/MM/yyyy"));
    }
    yesNoBox("cmbterm", "Termination Date Known", {kNo, kYes}, [this](QComboBox*, bool t) { termChanged(t); });
    addPicker(QStringLiteral("dtplastworked"), QStringLiteral("Last Working Date"), QStringLiteral("d/M/yyyy"))
        ->setToolTip(QStringLiteral("Final Day at Work"));
    addPicker(QStringLiteral("dtpenddate"), QStringLiteral("Payment Termination Date"), QStringLiteral("d/M/yyyy"))
        ->setToolTip(QStringLiteral("Final Payment Date - this can be later than the Last  Working Date"));
    if (full_) {
        addEdit(QStringLiteral("edtabsent"), QStringLiteral("Absent Flag"), 0, true);
        // The change is counted against the text the box had on entry, so a callback that leaves
        // that text in place does not mark the employee as changed.
        yesNoBox("cmbreason", "Reason For Leaving", reasonTexts(), [](QComboBox* box, bool toggle) {
            const QString before = entryTextOf(box);
            box->setCurrentText(toggle ? nextInCycle(reasonTexts(), box->currentText())
                                       : keptOrReset(reasonTexts(), box->currentText(), QStringLiteral("Resignation")));
            if (box->currentText() != before)
                ctx().changed = Y;
        });
        plainEdit("edtcomment", "Further Comment", 30);
        plainEdit("edtcommentb", "", 50);
        // Each box and its picker must share the name after the first three letters:
        // optionalChanged turns "cmblexpiry" into "dtplexpiry" to find the picker, and showFields
        // builds both names from "lexpiry". The picker gets no caption because the box above it
        // carries one.
        for (const auto& [box, picker, caption] :
             {std::tuple{"cmbldate", "dtpldate", "Licence Date"}, std::tuple{"cmblexpiry", "dtplexpiry", "Licence Expiry Date"},
              std::tuple{"cmbstartpension", "dtpstartpension", "Pension Start Date"},
              std::tuple{"cmbservicedate", "dtpservicedate", "Pension Service Date"}}) {
            yesNoBox(box, caption, {kNo, kYes}, [this](QComboBox* b, bool t) { optionalChanged(b, t); });
            addPicker(QLatin1String(picker), QString(), QStringLiteral("d/MM/yyyy"));
        }
        // leaveShown runs after the text is settled, because it reads the box to decide whether
        // the leave type and the return date are visible.
        yesNoBox("cmblveflag", "On Leave", {kNo, kYes}, [this](QComboBox* box, bool toggle) {
            const QString before = entryTextOf(box);
            box->setCurrentText(toggle ? toggledYesNo(box->currentText())
                                       : keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kNo));
            if (box->currentText() != before)
                ctx().changed = Y;
            leaveShown();
        });
        yesNoBox("cmblvetype", "Leave Type", leaveTypeTexts(), [](QComboBox* box, bool toggle) {
            const QString before = entryTextOf(box);
            box->setCurrentText(toggle ? nextInCycle(leaveTypeTexts(), box->currentText())
                                       : keptOrReset(leaveTypeTexts(), box->currentText(), QStringLiteral("Normal")));
            if (box->currentText() != before)
                ctx().changed = Y;
        });
        addPicker(QStringLiteral("dtpreturn"), QStringLiteral("Return From Leave Date"), QStringLiteral("dd/MM/yyyy"));
    }
    addEdit(QStringLiteral("edtcurrent"), QStringLiteral("Current Employee"), 0, true);
    addEdit(QStringLiteral("edtpaydate"), QStringLiteral("Pay Date"), 0, true);
    if (full_)
        addEdit(QStringLiteral("edtendday"), QStringLiteral("End of Period Date"), 0, true);
    // Both screens fill this from p7lastendday; only the caption differs.
    addEdit(QStringLiteral("edtlastupdate"), full_ ? QStringLiteral("Last End Of Period") : QStringLiteral("Last Pay Date"), 0,
            true);

    if (full_) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // F3, F4 and Esc reach these; the termination screen does not show them.
        for (const char* b : {"btnnext", "btnprior", "btnexit"})
            if (auto* w = findChild<QPushButton*>(QLatin1String(b)))
                w->hide();
    }
    // These two calls come before the context's dates are copied to the page, so the edits show
    // what the calls leave in c2paydate, p7lastendday and c3endday. showFields does not refresh
    // these edits.
    a09endpayday();
    a139checkdate();
    edit("edtpaydate")->setText(c.c2paydate);
    edit("edtlastupdate")->setText(c.p7lastendday);
    if (full_) {
        edit("edtendday")->setText(c.c3endday);
        // Only the visibility depends on the flag. The edit is still filled by showFields and read
        // by writeFields, so a hidden value goes through a save as it was read.
        const bool musha = c.p7flag85 == Y;
        edit("edtmusha")->setVisible(musha);
        label("edtmusha")->setVisible(musha);
        // With "Z" both pension boxes and their pickers are hidden. showFields checks whether a
        // box is visible before it shows the box's picker, so the pickers stay hidden for later
        // employees too.
        const bool pension = c.c2autopension != QLatin1String("Z");
        for (const char* n : {"cmbstartpension", "cmbservicedate"}) {
            combo(n)->setVisible(pension);
            label(n)->setVisible(pension);
        }
        for (const char* n : {"dtpstartpension", "dtpservicedate"})
            setShown(n, pension);
    }
}

// Makes a picker and enters it in both maps. The date to work with is the text in held_, not the
// picker's own date, because a picker always has some date and "none" is shown as kBlankDate. The
// entry in held_ is made before the signals are connected, so the handlers find one from the
// start.
QDateEdit* Tqvpdates::addPicker(const QString& name, const QString& caption, const QString& format)
{
    QDateEdit* p = empscr::makePicker(this, name, format);
    QLabel* lbl = empscr::makeCaption(this, name, caption);
    fieldsForm()->addRow(lbl, p);
    pickers_.insert(name, p);
    held_.insert(p, QString());
    connect(p, &QDateEdit::dateChanged, this, [this, p] { pickerChanged(p); });
    new PickerEntry(p, [this, p] { return held_.value(p); }, [this, p] { pickerLeft(p); });
    return p;
}

// Gives "" both for a picker without a date and for a picker this screen does not have.
QString Tqvpdates::held(const char* name) const
{
    QDateEdit* p = dtp(name);
    return p ? held_.value(p) : QString();
}

// Finds pickers first and boxes second, and does nothing for any other name. Plain edits are not
// covered, which is why reasonShown and the constructor hide those and their labels themselves.
void Tqvpdates::setShown(const char* name, bool on)
{
    QWidget* w = dtp(name);
    if (!w)
        w = combo(name);
    if (!w)
        return;
    w->setVisible(on);
    // The label is looked up through the form row, so the caption goes with its field and no empty
    // caption is left behind.
    if (QLabel* l = fieldsForm()->labelForField(w) ? qobject_cast<QLabel*>(fieldsForm()->labelForField(w)) : nullptr)
        l->setVisible(on);
}

// The way to put a date on the page from code. Signals are blocked so that pickerChanged does not
// take it for the user's change, and the date also becomes the entry text, so leaving the picker
// untouched is no change. A text that gives no valid date is held as "" and shown blank.
void Tqvpdates::showPicker(QDateEdit* p, const QString& date)
{
    const QSignalBlocker block(p);
    const QDate d = pickerDateOf(date);
    held_[p] = d.isValid() ? storedDateText(d) : QString();
    p->setDate(d.isValid() ? d : kBlankDate);
    // A blank picker stands at its minimum date, and its calendar would open at that month; it is
    // turned to the current month instead.
    if (!d.isValid())
        if (QCalendarWidget* cal = p->calendarWidget())
            cal->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    keepEntryText(p, held_.value(p));
}

// ---- tables and showing -------------------------------------------------------------------------

void Tqvpdates::openTables()
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvdatestbl, &d.qvpersonaltbl, &d.qvppttbl})
        t->ensureOpen();
}

void Tqvpdates::closeTables()
{
    Tqvdtm& d = dm();
    // Only these two are closed. The master and pay-point tables, which openTables also opens,
    // stay open.
    d.qvdatestbl.close();
    d.qvpersonaltbl.close();
}

// Fills the page from the context and the tables. The two reading calls come first because the p6
// and d3 values used further down are taken from the context after them. An employee without a row
// in the dates table gets an empty last working date and promotion date.
void Tqvpdates::showFields()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl;
    g25personalfields();
    d05readdates();
    Table& t = dm().qvdatestbl.ensureOpen();
    const bool dates = t.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number});
    const QString lastworked = dates ? t.field("d3lastworked").asString() : QString();

    if (full_) {
        d230reason();
        combo("cmbreason")->setCurrentText(c.reasontext);
        const LeaveBoxes lb = leaveBoxesOf(m.field("m1lveflag").asString());
        combo("cmblveflag")->setCurrentText(lb.onLeave);
        combo("cmblvetype")->setCurrentText(lb.type);
        // A return date stored beside leave code "H" is not shown. The picker is filled before
        // leaveShown, which looks at the date held.
        QString ret = lb.code == QLatin1String("H") ? QString() : m.field("m1returnlve").asString();
        showPicker(dtp("dtpreturn"), ret);
        leaveShown();
        edit("edtabsent")->setText(c.m1absent == Y ? kYes : kNo);

        edit("edtcomment")->setText(c.p6reason);
        edit("edtcommentb")->setText(c.p6reasonb);
        edit("edtmusha")->setText(c.p6musha);
        edit("edtbirthplace")->setText(c.p6birthplace);
        const std::pair<const char*, QString> optional[] = {{"ldate", c.p6ldate},
                                                            {"lexpiry", c.p6lexpiry},
                                                            {"startpension", c.d3startpension},
                                                            {"servicedate", c.d3servicedate}};
        // These four dates have no stored Yes/No of their own: a valid date makes the box "Yes",
        // anything else makes it "No" and hides the picker. isVisible() is true only while the
        // dialog itself is on screen, so it matters whether filling comes before or after showing.
        for (const auto& [n, date] : optional) {
            QDateEdit* p = dtp((QStringLiteral("dtp") + QLatin1String(n)).toLatin1().constData());
            QComboBox* box = combo((QStringLiteral("cmb") + QLatin1String(n)).toLatin1().constData());
            showPicker(p, date);
            const bool has = !held_.value(p).isEmpty();
            box->setCurrentText(has ? kYes : kNo);
            p->setVisible(has && box->isVisible());
        }
        showPicker(dtp("dtpbirth"), c.d3birth);
        showPicker(dtp("dtpstart"), c.d3start);
        showPicker(dtp("dtpcontract"), c.d3contract);
        showPicker(dtp("dtppromdate"), dates ? t.field("d3promdate").asString() : QString());
        edit("Edtage")->setText(QString::number(c.empage));
        edit("edtworked")->setText(QString::number(c.empservice));
    }

    // The end date alone decides whether the employee counts as ended. With an end date but no
    // last working date, the end date stands in for both; without an end date both pickers are
    // cleared, even if a last working date is stored.
    const bool ended = !c.d3end.trimmed().isEmpty();
    combo("cmbterm")->setCurrentText(ended ? kYes : kNo);
    showPicker(dtp("dtpenddate"), ended ? c.d3end : QString());
    showPicker(dtp("dtplastworked"), ended ? (lastworked.trimmed().isEmpty() ? c.d3end : lastworked) : QString());
    setShown("dtpenddate", ended);
    setShown("dtplastworked", ended);
    // Must follow the box and both pickers, because reasonShown and workOutCurrent read them and
    // not the table.
    reasonShown();
    workOutCurrent();
    if (!full_)
        combo("cmbterm")->setFocus();
}

// Works out the current flag from what is on the page and writes d3end, m1exemp and m1current into
// the context, also when an employee is merely shown. With "No" or no end date the employee is
// current and m1exemp is N.
void Tqvpdates::workOutCurrent()
{
    Context& c = ctx();
    c.d3end = held("dtpenddate");
    if (combo("cmbterm")->currentText() == kYes && !c.d3end.isEmpty()) {
        // Runs after d3end has been set from the picker. Afterwards an m1exemp of N or "E" means
        // still current, and any other value means not current.
        z45checkexemp();
        c.m1current = c.m1exemp == N || c.m1exemp == QLatin1String("E") ? Y : N;
    } else {
        c.m1exemp = N;
        c.m1current = Y;
    }
    edit("edtcurrent")->setText(c.m1current == Y ? kYes : kNo);
}

// The reason and comments appear once the end date has been reached by the period. With a period
// ending on 30 June, an end date of 30 June shows them and 1 July hides them. Without a valid
// period end, any valid end date shows them. Hiding does not empty them, and writeFields reads
// them either way.
void Tqvpdates::reasonShown()
{
    if (!full_)
        return;
    const QDate end = pickerDateOf(held("dtpenddate"));
    const QDate periodEnd = pickerDateOf(ctx().c3endday);
    const bool left = combo("cmbterm")->currentText() == kYes && end.isValid() && (!periodEnd.isValid() || end <= periodEnd);
    for (const char* n : {"cmbreason"})
        setShown(n, left);
    for (const char* n : {"edtcomment", "edtcommentb"}) {
        edit(n)->setVisible(left);
        label(n)->setVisible(left);
    }
}

void Tqvpdates::leaveShown()
{
    Context& c = ctx();
    const bool on = combo("cmblveflag")->currentText() == kYes;
    setShown("cmblvetype", on);
    setShown("dtpreturn", on);
    // Switching leave on without a return date proposes the pay date. While an employee is being
    // loaded this is skipped, so showing someone never puts in a date that is not stored. The
    // entry text is set back to empty afterwards, because showPicker has just made the proposed
    // date the entry text.
    if (on && held("dtpreturn").isEmpty() && !loading()) {
        showPicker(dtp("dtpreturn"), c.c2paydate);
        keepEntryText(dtp("dtpreturn"), QString());
    }
}

// ---- editing ------------------------------------------------------------------------------------

void Tqvpdates::pickerChanged(QDateEdit* p)
{
    if (loading())
        return;
    Context& c = ctx();
    const QString text = p->date() == kBlankDate ? QString() : storedDateText(p->date());
    // Stored before the early return below, because enddateExit and lastworkedExit compare this
    // held date with the entry text when the picker is left.
    held_[p] = text;
    const QString name = p->objectName();
    if (name == QLatin1String("dtpenddate") || name == QLatin1String("dtplastworked"))
        return;   // taken in when the picker is left
    if (text == entryTextOf(p))
        return;
    c.changed = Y;
    try {
        // The birth and joining dates also set regenflag, which writeFields passes on to the save,
        // and they refresh the age or years shown beside them. The other pickers that get this far
        // only mark a change.
        if (name == QLatin1String("dtpbirth")) {
            c.regenflag = Y;
            int age = 0;
            d20age(text, age);
            edit("Edtage")->setText(QString::number(age));
        } else if (name == QLatin1String("dtpstart")) {
            c.regenflag = Y;
            int years = 0;
            d20age(text, years);
            edit("edtworked")->setText(QString::number(years));
        }
    } catch (const std::exception& err) {
        dialogs().message(QString::fromUtf8(err.what()));
    }
}

// Only the two termination dates need work on leaving; the other pickers were dealt with in
// pickerChanged.
void Tqvpdates::pickerLeft(QDateEdit* p)
{
    if (loading())
        return;
    if (p == dtp("dtpenddate"))
        enddateExit();
    else if (p == dtp("dtplastworked"))
        lastworkedExit();
}

// Takes in a new end date, or puts the old one back and returns false with the focus on the
// picker. A date equal to the entry text is accepted without a check. False also comes back when
// the last working date is refused against the new end date.
bool Tqvpdates::enddateExit()
{
    Context& c = ctx();
    QDateEdit* p = dtp("dtpenddate");
    const QString before = entryTextOf(p);
    const QString now = held_.value(p);
    if (now == before)
        return true;
    c.entrytext = before;
    QString current;
    // Stays false when d295validend throws, so an error is treated like a refusal and the previous
    // date returns.
    bool ok = false;
    try {
        ok = d295validend(now, current);
    } catch (const std::exception& err) {
        dialogs().message(QString::fromUtf8(err.what()));
    }
    if (!ok) {
        showPicker(p, before);
        p->setFocus();
        return false;
    }
    c.changed = Y;
    c.regenflag = Y;
    // The accepted date becomes the entry text, so leaving the picker again does not repeat the
    // check. The dependent steps follow: the current flag, then the last working date, which is
    // judged against the end date, then the reason fields.
    keepEntryText(p, now);
    workOutCurrent();
    if (!lastworkedExit())
        return false;
    reasonShown();
    return true;
}

// The check runs even when this date itself is unchanged, because enddateExit calls it after the
// end date has moved. If either date is empty there is nothing to compare and the result is true.
bool Tqvpdates::lastworkedExit()
{
    Context& c = ctx();
    QDateEdit* p = dtp("dtplastworked");
    const QString before = entryTextOf(p);
    const QString now = held_.value(p);
    if (now != before)
        c.changed = Y;
    if (now.isEmpty() || held("dtpenddate").isEmpty())
        return true;
    c.entrytext = before;
    if (!d298cflastworking(held("dtpenddate"), now)) {
        showPicker(p, before);
        p->setFocus();
        return false;
    }
    keepEntryText(p, now);
    return true;
}

// A termination date is checked only when its picker is left, so one that still has the focus has
// not been checked yet. This runs the check in place and returns false if the date was refused.
// The focus may be on the picker's inner edit, hence the look at the parent widget.
bool Tqvpdates::checkFocusedBox()
{
    QWidget* f = focusWidget();
    if (loading() || !f)
        return true;
    if (f == dtp("dtpenddate") || f->parentWidget() == dtp("dtpenddate"))
        return enddateExit();
    if (f == dtp("dtplastworked") || f->parentWidget() == dtp("dtplastworked"))
        return lastworkedExit();
    return true;
}

// Settles the Yes/No text first, then sets both pickers, and only then works out the current flag
// and the reason fields, which read the pickers' held dates. The box's entry text is renewed at
// the end of the change so that the next one is measured from here.
void Tqvpdates::termChanged(bool toggle)
{
    Context& c = ctx();
    QComboBox* box = combo("cmbterm");
    const QString before = entryTextOf(box);
    box->setCurrentText(toggle ? toggledYesNo(box->currentText())
                               : keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kNo));
    const bool yes = box->currentText() == kYes;
    if (box->currentText() != before) {
        c.changed = Y;
        c.regenflag = Y;
    }
    // "Yes" puts the last period end day into both pickers; "No" clears them.
    for (const char* n : {"dtpenddate", "dtplastworked"}) {
        showPicker(dtp(n), yes ? c.p7lastendday : QString());
        setShown(n, yes);
    }
    keepEntryText(box, box->currentText());
    workOutCurrent();
    reasonShown();
    if (yes)
        dtp("dtpenddate")->setFocus();
}

void Tqvpdates::optionalChanged(QComboBox* box, bool toggle)
{
    // mid(3) drops "cmb", so "cmbservicedate" leads to "dtpservicedate". The result is used
    // without a null check, so every box wired to this method needs a picker of the matching name.
    QDateEdit* p = dtp((QStringLiteral("dtp") + box->objectName().mid(3)).toLatin1().constData());
    box->setCurrentText(toggle ? toggledYesNo(box->currentText())
                               : keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kNo));
    ctx().changed = Y;
    const bool yes = box->currentText() == kYes;
    p->setVisible(yes);
    // "No" clears the date; "Yes" shows the date held, and a date is held only once one is set.
    showPicker(p, yes ? held_.value(p) : QString());
    if (yes)
        p->setFocus();
}

// ---- saving -------------------------------------------------------------------------------------

bool Tqvpdates::writeFields()
{
    Context& c = ctx();
    PersonalDates d;
    d.terminated = combo("cmbterm")->currentText() == kYes;
    d.end = held("dtpenddate");
    d.lastworked = held("dtplastworked");
    d.full = full_;
    if (full_) {
        d.birth = held("dtpbirth");
        d.start = held("dtpstart");
        d.contract = held("dtpcontract");
        d.promdate = held("dtppromdate");
        d.startpension = held("dtpstartpension");
        d.servicedate = held("dtpservicedate");
        d.ldate = held("dtpldate");
        d.lexpiry = held("dtplexpiry");
        d.leavecode = leaveCodeOf(combo("cmblveflag")->currentText(), combo("cmblvetype")->currentText());
        d.returnlve = held("dtpreturn");
        d.reasontext = combo("cmbreason")->currentText();
        d.comment = edit("edtcomment")->text();
        d.commentb = edit("edtcommentb")->text();
        d.birthplace = edit("edtbirthplace")->text();
        d.musha = edit("edtmusha")->text();
    }
    const QString number = shownNumber();
    const QString failure = saveEmployeeDates(number, d, c.regenflag == Y);
    if (!failure.isEmpty()) {
        // kEmployeeSaveStopped ends the save without a message here; any other failure is shown
        // with the employee's number. Both return false.
        if (failure != kEmployeeSaveStopped)
            dialogs().message(QStringLiteral("Cannot save the dates of Employee ") + number + QStringLiteral(": ") + failure);
        return false;
    }
    return true;
}

// Makes both screens available by name; it has to run before either name is asked for. Each
// request builds a new dialog, which belongs to the parent passed in, or to the caller when there
// is none.
void installPersonalDatesScreens()
{
    screens().registerScreen(QStringLiteral("Tqvpdates"), [](QWidget* parent) -> QDialog* { return new Tqvpdates(parent); });
    screens().registerScreen(QStringLiteral("Tqvdates"), [](QWidget* parent) -> QDialog* { return new Tqvdates(parent); });
}

} // namespace qv
