// "Contract Letter".
#include "screens/employees/qvcontractscr.h"

#include "codes/defaultrecords.h"
#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/passwords.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/contracts.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "employees/employeetakeon.h"
#include "platform/dialogs.h"
#include "reports/masterfile/contractletters.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/employees/employeenavigator.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeelists.h"
#include "employees/employeerefresh.h"
#include "screens/employees/employeescreentexts.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using empscr::kSaveQuestion;
// Shows one employee's contract details for editing, saves them, and previews the contract letter
// or makes a PDF of it in one of four kinds held in mode_. The first show runs FormActivate, which
// chooses the kind and fills the list. Moves between employees go through showEmployeeNumber,
// which loads the shared context, and showEmployee, which copies it into the widgets. Edits set
// changed_, and asktosave turns that into the save question. While loading_ is true, the handlers
// ignore changes that the code itself makes to the widgets.
const QString kPreviewQuestion = QStringLiteral("Are you sure you want to Preview this report?");
using empscr::kPdfQuestion;
using empscr::kNoDate;

// Mode 1 has no case of its own and takes the default caption; FormActivate keeps the mode within
// 1 to 4.
QString captionOf(int mode)
{
    switch (mode) {
    case 2: return QStringLiteral("Farm Labourers Contract");
    case 3: return QStringLiteral("Permanent Farm Contract");
    case 4: return QStringLiteral("Client Contract Letter");
    default: return QStringLiteral("Catering Industry Contract");
    }
}

} // namespace

// Only widgets and connections are made here, and no data is read. Signals can arrive before the
// first show, which is why several handlers test active_ or loading_.
Tqvcontract::Tqvcontract(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcontract"));
    setWindowTitle(QStringLiteral("Contract Letter"));
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* listSide = new QVBoxLayout;
    body->addLayout(listSide, 1);
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                   QStringLiteral("Surname")}, {.oneRow = false});
    dbggrade = makeGrid(this, "dbggrade", {QStringLiteral("Grade"), QStringLiteral("Description")}, {.oneRow = false});
    dbggrade->hide();
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(makeEmployeeNavigator(
        this, QStringLiteral("DBNav1"), [this](const QString& which) { navigatorClick(which); }, NavigatorButtons::Tool));
    listSide->addWidget(dbggrade, 1);

    auto* form = new QFormLayout;
    body->addLayout(form, 1);
    // A field and its caption as a row of the form, both kept by name.
    auto addField = [&](const char* name, const QString& caption, int max, bool readOnly = false) {
        QLineEdit* ed = makeEdit(this, name, readOnly ? shownOnly(max) : EditForm{.maxLength = max});
        // The label's name swaps the three-letter prefix: "edtidno" becomes "lblidno" and "Edtage"
        // becomes "lblage".
        QLabel* l = makeLabel(this, QString(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3)), caption);
        form->addRow(l, ed);
        edits_.insert(QLatin1String(name), ed);
        labels_.insert(QLatin1String(name), l);
        ed->installEventFilter(this);
        return ed;
    };
    // A picker's caption is unnamed unless the screen shows or hides it by name.
    auto addPicker = [&](const char* name, const QString& caption, QAnyStringView captionName = {}) {
        QDateEdit* p = makeDate(this, name, QStringLiteral("dd/MM/yyyy"));
        p->setMinimumDate(kNoDate);
        // Qt shows this text in place of the date when the date equals the minimum. As kNoDate is
        // the minimum, a picker without a date looks blank.
        p->setSpecialValueText(QStringLiteral(" "));
        QLabel* l = makeLabel(this, captionName, caption);
        form->addRow(l, p);
        pickers_.insert(QLatin1String(name), p);
        labels_.insert(QLatin1String(name), l);
        return p;
    };
    addField("edtcompany", QStringLiteral("Company"), 0, true);
    addField("edtcompanyname", QString(), 0, true);
    addField("edttaxyear", QStringLiteral("Tax Year"), 0, true);
    addField("edtupdates", QStringLiteral("Updates This Year"), 0, true);
    addField("edtperiod", QStringLiteral("Pay Period"), 0, true);
    addField("edtpdaysleft", QStringLiteral("Pay Days Left"), 0, true);
    addField("edtempno", QStringLiteral("Employee Number"), 5);
    dblpname = makeCombo(this, "dblpname", {});
    form->addRow(QStringLiteral("Name"), dblpname);
    addField("edtname", QStringLiteral("Surname"), 35);
    addField("edtfirst", QStringLiteral("First Name"), 20);
    addField("edtidno", QStringLiteral("Id No"), 15);
    addField("edtjob", QStringLiteral("Job Title"), 30);
    addField("edtgrade", QStringLiteral("Grade"), 6);
    addPicker("dtpbirth", QStringLiteral("Date of Birth"));
    addField("Edtage", QStringLiteral("Age on Pay Date"), 0, true);
    addField("edtbirthplace", QStringLiteral("Place of Birth"), 20);
    addField("edtmusha", QStringLiteral("Musha (Village)"), 20);
    addField("edtkin", QStringLiteral("Next of Kin"), 30);
    addField("edtcell", QStringLiteral("Cell Phone"), 12);
    // The contract's dates and the files in a second column.
    auto* form2 = new QFormLayout;
    body->addLayout(form2, 1);
    // addField and addPicker hold form by reference, so this assignment sends all later rows to
    // the second column.
    form = form2;
    // This picker only displays the end date on file; the operator enters a new one in dtpnewterm.
    addPicker("dtpterm", QStringLiteral("End of Contract"), "lblterm")->setEnabled(false);
    lblterm = labels_.value(QStringLiteral("dtpterm"));
    addPicker("dtpnewstart", QStringLiteral("Start of Contract Date"));
    addPicker("dtpnewterm", QStringLiteral("End of Contract"));
    cmbnewdates = makeCombo(this, "cmbnewdates", {QStringLiteral("No"), QStringLiteral("Yes")});
    form->addRow(QStringLiteral("Use New Contract Dates"), cmbnewdates);
    addPicker("dtpexjobfrom", QStringLiteral("Last Job From Date"));
    addPicker("dtpexjobto", QStringLiteral("Last Job Ended"));
    cmbcasual = makeCombo(this, "cmbcasual", {QStringLiteral("Permanent"), QStringLiteral("Casual")});
    lblcasual = new QLabel(QStringLiteral("Permanent or Casual Employee"), this);
    form->addRow(lblcasual, cmbcasual);
    addField("edtfilename", QStringLiteral("Excel  / PDF File Name"), 0, true);
    addField("edtpfolder", QStringLiteral("PDF Folder"), 0, true);

    auto* actions = new QHBoxLayout;
    outer->addLayout(actions);
    btnupdate = placed(actions, makeButton(this, "btnupdate", QStringLiteral("Save (F9)")));
    btnblank = placed(actions, makeButton(this, "btnblank", QStringLiteral("Print Blank Contract (F8)")));
    imgpreview = placed(actions, makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"), {.hintIsText = false}));
    imgpdf = placed(actions,
                    makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"), {.hintIsText = false}));
    imgexit = placed(actions, makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false}));

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnblank, &QPushButton::clicked, this, [this] { btnblankClick(); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { print(QStringLiteral("P")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { print(QStringLiteral("F")); });
    connect(imgexit, &QToolButton::clicked, this, [this] { close(); });
    // The save question comes before the move, because showing another employee overwrites the
    // boxes and clears changed_.
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = dbgmaster->item(row, 1))
            if (asktosave())
                showEmployeeNumber(it->data(Qt::UserRole).toString());
    });
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0)
            showEmployeeNumber(dblpname->itemData(i).toString());
    });
    connect(dbggrade, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = dbggrade->item(row, 0)) {
            // setText does not emit textEdited, so a grade picked from the list has to set
            // changed_ here, and the comparison must come before the box is overwritten.
            if (it->text() != e("edtgrade")->text())
                changed_ = true;
            e("edtgrade")->setText(it->text());
        }
        dbggrade->hide();
    });
    connect(e("edtempno"), &QLineEdit::editingFinished, this, [this] {
        if (!active_ || loading_)
            return;
        QLineEdit* ed = e("edtempno");
        const QString typed = ed->text().trimmed();
        // An emptied box goes back to the employee shown. After a mouse click in the box
        // shownNumber_ is empty too, so the box stays empty.
        if (typed.isEmpty()) {
            ed->setText(shownNumber_);
            return;
        }
        const QString number = a24rspacejustify(typed, 5);
        // The same number is not loaded again, which would replace unsaved edits with the values
        // on file.
        if (number == shownNumber_)
            return;
        Context& c = ctx();
        c.prevnumber = shownNumber_;
        c.m1number = number;
        a77findman();
        // The number must also be the one typed: if the search ends on another number, the box
        // returns to the employee shown.
        if (c.foundflag == QLatin1String("Y") && c.m1number == number)
            showEmployeeNumber(number);
        else
            ed->setText(shownNumber_);
    });
    // textEdited comes from the operator's typing and not from setText. The first name and the
    // identity number are missing from this list because their own handlers below decide whether a
    // change counts.
    for (const char* n : {"edtname", "edtjob", "edtgrade", "edtbirthplace", "edtmusha", "edtkin", "edtcell"})
        connect(e(n), &QLineEdit::textEdited, this, [this] {
            if (!loading_)
                changed_ = true;
        });
    connect(e("edtfirst"), &QLineEdit::editingFinished, this, [this] {
        // A changed first name that is not empty becomes the first name and its initial.
        const QString t = e("edtfirst")->text().trimmed();
        if (!loading_ && !t.isEmpty() && t != first_) {
            first_ = t;
            inits_ = t.left(1);
            changed_ = true;
        }
    });
    connect(e("edtidno"), &QLineEdit::editingFinished, this, [this] {
        if (!loading_ && active_)
            idExit();
    });
    connect(dtp("dtpbirth"), &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (loading_)
            return;
        // A picker set back to kNoDate counts as no birth date: the age goes blank and save()
        // passes an empty text.
        birthEntered_ = d != kNoDate;
        changed_ = true;
        int age = 0;
        if (birthEntered_)
            d20age(d.toString(QStringLiteral("dd/MM/yyyy")), age);
        e("Edtage")->setText(birthEntered_ ? QString::number(age) : QString());
    });
    // Each picker of the new contract counts as set only when the operator changes it: a save
    // writes that date alone.
    for (const auto& [n, set] : {std::pair{"dtpnewstart", &newStartSet_}, std::pair{"dtpnewterm", &newEndSet_}})
        connect(dtp(n), &QDateEdit::dateChanged, this, [this, set = set] {
            if (loading_)
                return;
            *set = true;
            changed_ = true;
        });
    for (const char* n : {"dtpexjobfrom", "dtpexjobto"})
        connect(dtp(n), &QDateEdit::dateChanged, this, [this] {
            if (!loading_)
                changed_ = true;
        });
    // cmbcasual has no such handler because it is not part of what save() writes; it only chooses
    // an argument of the printed letter.
    connect(cmbnewdates, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    e("edtgrade")->installEventFilter(this);
    cmbnewdates->installEventFilter(this);
    cmbcasual->installEventFilter(this);

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
    keys->on(ScreenKey::Preview, [this] { print(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { print(QStringLiteral("F")); });
    keys->on(ScreenKey::Spreadsheet, [this] { btnblankClick(); });   // F8
    keys->on(ScreenKey::Next, [this] { step(true); });
    keys->on(ScreenKey::Prior, [this] { step(false); });
}

bool Tqvcontract::eventFilter(QObject* watched, QEvent* ev)
{
    if (!active_)
        return QDialog::eventFilter(watched, ev);
    if (ev->type() == QEvent::MouseButtonDblClick && (watched == cmbnewdates || watched == cmbcasual)) {
        // A double-click on either box takes its other value.
        auto* box = static_cast<QComboBox*>(watched);
        ComboBoxField f(box);
        stepInList(f, watched == cmbnewdates ? QStringList{QStringLiteral("No"), QStringLiteral("Yes")}
                                             : QStringList{QStringLiteral("Permanent"), QStringLiteral("Casual")});
        // The double-click ends here, so the box does not handle it as well. A change of
        // cmbnewdates still sets changed_ through its own signal.
        return true;
    }
    if (ev->type() == QEvent::MouseButtonPress && watched == e("edtempno")) {
        // A click in the number edit empties it and the details: no employee is shown until one
        // is found again.
        loading_ = true;
        // loading_ is set around this because clearDetails moves the date pickers, and their
        // handlers would otherwise mark the emptied screen as changed.
        e("edtempno")->clear();
        clearDetails();
        shownNumber_.clear();
        loading_ = false;
    } else if (ev->type() == QEvent::FocusIn && watched == e("edtgrade")) {
        // The grades are read again each time the box gets the focus, so the list shows the table
        // as it is now; a click on a grade hides it.
        dbggrade->setRowCount(0);
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select G1GRADE, G1DESC from QVGRADE where G1COMP = ? order by G1GRADE"), {ctx().c2comp});
        while (q.next()) {
            const int row = dbggrade->rowCount();
            dbggrade->insertRow(row);
            dbggrade->setItem(row, 0, new QTableWidgetItem(withoutTrailingBlanks(q.value(0).toString())));
            dbggrade->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        }
        dbggrade->show();
    }
    return QDialog::eventFilter(watched, ev);
}

void Tqvcontract::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    if (!active_)
        FormActivate();
}

void Tqvcontract::FormActivate()
{
    Context& c = ctx();
    loading_ = true;
    // A report number outside 1 to 4 falls back to 1: 3 stays 3, while 0 or 7 gives the catering
    // contract.
    mode_ = c.reportno >= 1 && c.reportno <= 4 ? c.reportno : 1;
    // The company fields and the PDF folder are copied from the context after these calls, so the
    // calls must stay ahead of the setText lines.
    a003startup();
    f100firstrecs();
    b58companyfolder();
    setWindowTitle(captionOf(mode_));
    e("edtcompany")->setText(c.c2comp);
    e("edtcompanyname")->setText(c.c2name);
    e("edttaxyear")->setText(QString::number(c.c2taxyear));
    e("edtupdates")->setText(c.updatescaption);
    e("edtperiod")->setText(QString::number(c.c2period));
    e("edtpdaysleft")->setText(QString::number(c.c2pdaysleft));
    e("edtpfolder")->setText(c.pdffolder);
    // One box serves two columns: in mode 4 it holds the last employer, in the other modes the
    // village. showEmployee picks the column by the same test.
    labels_.value(QStringLiteral("edtmusha"))->setText(mode_ == 4 ? QStringLiteral("Last Employer") : QStringLiteral("Musha (Village)"));
    for (const char* n : {"dtpexjobfrom", "dtpexjobto"}) {
        dtp(n)->setVisible(mode_ == 4);
        labels_.value(QLatin1String(n))->setVisible(mode_ == 4);
    }
    cmbcasual->setVisible(mode_ == 2);
    lblcasual->setVisible(mode_ == 2);
    cmbcasual->setCurrentText(QStringLiteral("Casual"));
    cmbnewdates->setCurrentText(QStringLiteral("Yes"));
    // Both offered dates start at the pay date. They are suggestions held for the whole screen,
    // not values of one employee, and the flags below record whether the operator changed either
    // picker.
    newStart_ = c.c2paydate;
    newEnd_ = c.c2paydate;
    newStartSet_ = newEndSet_ = false;
    // The scope is set before the filter runs and the list is filled after it, since the grid
    // takes its rows from the filtered table.
    c.staffscope = QStringLiteral("Y");
    e29filterytdmaster();
    fillList();
    loading_ = false;
    active_ = true;
    Table& m = dm().qvmastertbl.ensureOpen();
    // With an empty list nobody is shown: shownNumber_ stays empty, and print() then does nothing.
    if (!m.isEmpty() && dbgmaster->rowCount() > 0)
        showEmployeeNumber(dbgmaster->item(0, 1)->data(Qt::UserRole).toString());
}

void Tqvcontract::fillList()
{
    // The grid and the name box are filled together from the same table, so a number shown in one
    // can be found in the other.
    fillEmployeeGrid(dm().qvmastertbl.ensureOpen(), dbgmaster, dblpname);
}

void Tqvcontract::setPicker(QDateEdit* p, const QString& date)
{
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // An empty or unreadable text becomes kNoDate, which the picker shows as blank; pickerText
    // turns it back into an empty text.
    p->setDate(d.isValid() ? d : kNoDate);
}

QString Tqvcontract::pickerText(QDateEdit* p) const
{
    return p->date() == kNoDate ? QString() : p->date().toString(QStringLiteral("dd/MM/yyyy"));
}

void Tqvcontract::fileName(const QString& number, const QString& surname)
{
    Context& c = ctx();
    // A blank contract passes "Blank" and no surname, giving the title "Contract Blank " with its
    // closing blank; the file date and ".pdf" follow it.
    c.outfiletitle = QStringLiteral("Contract ") + number + QLatin1Char(' ') + surname;
    h44filedate();
    vars().outfilename = c.outfiletitle + vars().filedate + QStringLiteral(".pdf");
    e("edtfilename")->setText(vars().outfilename);
}

void Tqvcontract::showEmployeeNumber(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    // When the employee is not found, the boxes and shownNumber_ keep what they had.
    if (c.foundflag != QLatin1String("Y"))
        return;
    e52masterfields();
    // The number is taken from the context after the fields were read, so shownNumber_ matches the
    // record that showEmployee is about to display.
    shownNumber_ = c.m1number;
    showEmployee();
}

void Tqvcontract::showEmployee()
{
    Context& c = ctx();
    loading_ = true;
    e("edtempno")->setText(shownNumber_);
    dblpname->setCurrentIndex(dblpname->findData(shownNumber_));
    e("edtname")->setText(c.m1name);
    e("edtfirst")->setText(c.m1first);
    // An employee without a first name on file gets neither the box nor its caption, so the first
    // name cannot be typed here for him.
    const bool hasFirst = !c.m1first.trimmed().isEmpty();
    e("edtfirst")->setVisible(hasFirst);
    labels_.value(QStringLiteral("edtfirst"))->setVisible(hasFirst);
    first_ = c.m1first;
    inits_ = c.m1inits;
    e("edtidno")->setText(c.m1idno);
    // This is the value idExit compares with; a number just read from file counts as accepted
    // without a check.
    shownIdno_ = c.m1idno;
    idAccepted_ = true;
    e("edtjob")->setText(c.m1job);
    e("edtgrade")->setText(c.m1grade);
    // The dates must be read before the d3 fields are used below, or they would still be those of
    // the employee shown before.
    d05readdates();
    birthEntered_ = !c.d3birth.trimmed().isEmpty();
    setPicker(dtp("dtpbirth"), c.d3birth);
    int age = 0;
    if (birthEntered_)
        d20age(c.d3birth, age);
    e("Edtage")->setText(birthEntered_ ? QString::number(age) : QString());
    // Without an end date the picker is hidden and its caption alone says that the end is unknown.
    const bool ended = !c.d3end.trimmed().isEmpty();
    setPicker(dtp("dtpterm"), c.d3end);
    dtp("dtpterm")->setVisible(ended);
    lblterm->setText(ended ? QStringLiteral("End of Contract") : QStringLiteral("End of Contract Unknown"));
    // The offered dates are shown for each employee, but the flags go back to false, so seeing a
    // date in the picker does not count as entering it.
    setPicker(dtp("dtpnewstart"), newStart_);
    setPicker(dtp("dtpnewterm"), newEnd_);
    newStartSet_ = newEndSet_ = false;
    QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select P6CELL, P6KIN, P6BIRTHPLACE, P6EXEMPLOYER, P6MUSHA, P6EXJOBFROM, "
                                                    "P6EXJOBTO from QVPERSONAL where P6COMP = ? and P6NUMBER = ?"),
                                     {c.c2comp, shownNumber_});
    const bool found = p.next();
    // Without a personal record each text is empty, so nothing of the previous employee stays in
    // these boxes.
    auto txt = [&](int i) { return found ? withoutTrailingBlanks(p.value(i).toString()) : QString(); };
    e("edtcell")->setText(txt(0));
    e("edtkin")->setText(txt(1));
    e("edtbirthplace")->setText(txt(2));
    e("edtmusha")->setText(mode_ == 4 ? txt(3) : txt(4));
    if (mode_ == 4) {
        setPicker(dtp("dtpexjobfrom"), txt(5));
        setPicker(dtp("dtpexjobto"), txt(6));
    }
    fileName(shownNumber_, c.m1name);
    loading_ = false;
    // Cleared last, once all boxes are filled, so that a freshly shown employee does not raise the
    // save question.
    changed_ = false;
}

void Tqvcontract::clearDetails()
{
    for (const char* n : {"edtname", "edtfirst", "edtjob", "edtidno", "Edtage", "edtmusha", "edtbirthplace", "edtcell", "edtkin"})
        e(n)->clear();
    // Today's date is only a starting point for the picker. birthEntered_ is set false right after
    // it, so save() passes no birth date unless the operator picks one.
    dtp("dtpbirth")->setDate(QDate::currentDate());
    birthEntered_ = false;
    setPicker(dtp("dtpnewstart"), newStart_);
    setPicker(dtp("dtpnewterm"), newEnd_);
    newStartSet_ = newEndSet_ = false;
    changed_ = false;
}

void Tqvcontract::idExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtidno");
    // Typing the original number back also lifts an earlier refusal, without running the check
    // again.
    if (ed->text() == shownIdno_) {
        idAccepted_ = true;
        return;
    }
    c.entrytext = shownIdno_;
    c.oldidno = shownIdno_;
    // The answer comes back through the context, so it is preset to "Y" and read after the call. A
    // refused number leaves idAccepted_ false, and save() hands that on to checkContract.
    c.idvalid = QStringLiteral("Y");
    LineEditField f(ed);
    n53enteridno(f);
    idAccepted_ = c.idvalid != QLatin1String("N");
    if (idAccepted_)
        changed_ = true;
}

bool Tqvcontract::save()
{
    ContractEntry entry;
    entry.mode = mode_;
    entry.number = shownNumber_;
    entry.surname = e("edtname")->text();
    // The first name and initial come from the members, not from the box: an emptied box leaves
    // the former name in place.
    entry.first = first_;
    entry.inits = inits_;
    entry.grade = e("edtgrade")->text();
    entry.idno = e("edtidno")->text();
    entry.shownIdno = shownIdno_;
    entry.idAccepted = idAccepted_;
    entry.job = e("edtjob")->text();
    entry.cell = e("edtcell")->text();
    entry.kin = e("edtkin")->text();
    entry.birthplace = e("edtbirthplace")->text();
    // In mode 4 this text is the last employer; the mode in the entry tells the two meanings
    // apart.
    entry.village = e("edtmusha")->text();
    entry.exjobfrom = pickerText(dtp("dtpexjobfrom"));
    entry.exjobto = pickerText(dtp("dtpexjobto"));
    // The picker may show today's date after clearDetails, so birthEntered_ decides whether its
    // date counts.
    entry.birth = birthEntered_ ? pickerText(dtp("dtpbirth")) : QString();
    entry.useNewDates = cmbnewdates->currentText() == QLatin1String("Yes");
    entry.newStartSet = newStartSet_;
    entry.newEndSet = newEndSet_;
    entry.newStart = pickerText(dtp("dtpnewstart"));
    entry.newEnd = pickerText(dtp("dtpnewterm"));
    // The check runs before anything is written, and its text serves twice: as the message to the
    // operator and to choose the box that gets the focus.
    const QString refusal = checkContract(entry);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        if (refusal == kTakeOnIdDuplicated)
            e("edtidno")->setFocus();
        else if (refusal == kTakeOnNoName)
            e("edtname")->setFocus();
        else
            e("edtempno")->setFocus();
        return false;
    }
    if (!saveContract(entry))
        return false;
    // The dates saved are offered for the next employee; saved, they are set no longer.
    if (entry.useNewDates && newStartSet_)
        newStart_ = entry.newStart;
    if (entry.useNewDates && newEndSet_)
        newEnd_ = entry.newEnd;
    newStartSet_ = newEndSet_ = false;
    changed_ = false;
    return true;
}

void Tqvcontract::btnupdateClick()
{
    if (!save())
        return;
    // save() has cleared changed_, so this step asks no question. After the last employee of the
    // list it closes the screen.
    step(true);
}

bool Tqvcontract::asktosave()
{
    if (!changed_)
        return true;
    // Cleared before the question so that it is asked once. When a step runs past the end and
    // closes the screen, done() calls this method again and finds nothing to ask.
    changed_ = false;
    if (dialogs().okCancel(kSaveQuestion))
        save();
    return true;
}

int Tqvcontract::shownRow() const
{
    for (int r = 0; r < dbgmaster->rowCount(); ++r)
        if (dbgmaster->item(r, 1)->data(Qt::UserRole).toString() == shownNumber_)
            return r;
    // A result of -1 means that nobody is shown or that the employee is not in the grid; the
    // callers must allow for it.
    return -1;
}

void Tqvcontract::readAfresh()
{
    if (shownNumber_.isEmpty())
        return;
    // Stations sharing the company: what the others wrote is read before the next employee
    // (nothing happens unless p7flag89 is "Y").
    Tqvdtm& d = dm();
    ctx().m1number = shownNumber_;
    refreshEmployeeForOtherStations({&d.qvdatestbl, &d.qvparamtbl, &d.qvpersonaltbl, &d.qvidnumbertbl, &d.qvpmastertbl});
}

void Tqvcontract::step(bool next)
{
    if (!asktosave())
        return;
    // The save question comes first, so the refresh and the move start after any write of the
    // current edits.
    readAfresh();
    const int row = shownRow();
    const int to = next ? row + 1 : row - 1;
    // With 10 rows, Next from row 9 gives 10 and closes; Prior from row 0 gives -1 and closes as
    // well. An employee who is not in the grid also ends here.
    if (row < 0 || to < 0 || to >= dbgmaster->rowCount()) {
        close();   // past either end the screen closes
        return;
    }
    showEmployeeNumber(dbgmaster->item(to, 1)->data(Qt::UserRole).toString());
}

// The navigator: first, prior, next or last of the list; at either end it stays.
void Tqvcontract::navigatorClick(const QString& which)
{
    const int rows = dbgmaster->rowCount();
    if (rows == 0 || !asktosave())
        return;
    readAfresh();
    const int row = shownRow();
    // With 5 rows, Next on row 4 gives min(5, 4) and stays on row 4. With nobody shown the row is
    // -1, so Next gives 0 and Prior gives max(-2, 0), both the first employee.
    const int to = which == QLatin1String("First") ? 0
                   : which == QLatin1String("Last") ? rows - 1
                   : which == QLatin1String("Next") ? std::min(row + 1, rows - 1)
                                                    : std::max(row - 1, 0);
    showEmployeeNumber(dbgmaster->item(to, 1)->data(Qt::UserRole).toString());
}

void Tqvcontract::print(const QString& printmode)
{
    Context& c = ctx();
    if (shownNumber_.isEmpty())
        return;
    if (!dialogs().confirm(printmode == QLatin1String("F") ? kPdfQuestion : kPreviewQuestion))
        return;
    // Copied before printing so that the employee can be found again once the letter is made and
    // the filter has changed.
    const QString number = shownNumber_;
    c.printmode = printmode;
    // The surname comes from the box, so the file name follows an edit that has not been saved
    // yet.
    fileName(number, e("edtname")->text());
    // The choice is passed in all modes, though its box is visible only in mode 2; in the others
    // it stays at the preset "Casual" and gives "Y".
    printContractLetter(mode_, number, cmbcasual->currentText() == QLatin1String("Casual") ? QStringLiteral("Y") : QStringLiteral("N"));
    // The list takes every employee afterwards; the employee shown is read again.
    e27filterallmaster();
    showEmployeeNumber(number);
}

void Tqvcontract::btnblankClick()
{
    Context& c = ctx();
    // May be empty, since a blank contract needs no employee; in that case nobody is shown again
    // afterwards.
    const QString number = shownNumber_;
    c.printmode = QStringLiteral("P");
    fileName(QStringLiteral("Blank"), QString());
    printContractLetter(mode_, QStringLiteral("99999"),
                        cmbcasual->currentText() == QLatin1String("Casual") ? QStringLiteral("Y") : QStringLiteral("N"));
    e27filterallmaster();
    // Showing the employee again also puts his own file name back in place of the blank
    // contract's.
    if (!number.isEmpty())
        showEmployeeNumber(number);
}

void Tqvcontract::done(int r)
{
    // Closing by Esc, by the exit image or by stepping past the end leads here. closed_ keeps a
    // second call from asking the save question again.
    if (!closed_) {
        asktosave();
        closed_ = true;
    }
    QDialog::done(r);
}

void installContractScreen()
{
    // Tqvcontract is created under this name for all four kinds of letter; the kind is read from
    // the context's reportno when the screen is first shown.
    screens().registerScreen(QStringLiteral("Tqvcontract"), [](QWidget* parent) -> QDialog* { return new Tqvcontract(parent); });
}

} // namespace qv
