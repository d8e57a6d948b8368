// "Takeon an accidentally Deleted Employee".
#include "screens/employees/qvmdmasterscr.h"

#include "codes/defaultrecords.h"
#include "codes/paypoints.h"
#include "common/context.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/employeetakeon.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/sortorders.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/employeescreentexts.h"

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

} // namespace

// Builds and wires the widgets; the data comes later, in FormActivate. Two fields carry the state
// of the screen: shownNumber_ is the existing employee on view, found_ the deleted one picked up
// by btncreateClick and waiting to be saved. setButtons turns the two into visible or hidden
// controls, so it has to run after either of them changes. The slots of the number edits test
// active_, which keeps them quiet until the first load is complete.
Tqvmdmaster::Tqvmdmaster(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvmdmaster"));
    setWindowTitle(QStringLiteral("Takeon an accidentally Deleted Employee"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", shownOnly());
    edtcompanyname = makeEdit(this, "edtcompanyname", shownOnly());
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    outer->addLayout(top);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* listSide = new QVBoxLayout;
    body->addLayout(listSide, 1);
    // Both lists let Shift and Ctrl pick several rows.
    dbgmaster = makeGrid(this, "dbgmaster",
                         {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                          QStringLiteral("Surname")},
                         {.oneRow = false});
    dbgppt = makeGrid(this, "dbgppt", {QStringLiteral("Pay Point"), QStringLiteral("Description")}, {.oneRow = false});
    dbgppt->hide();
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(dbgppt, 1);

    auto* form = new QFormLayout;
    body->addLayout(form, 1);
    edtempno = makeEdit(this, "edtempno", {.hint = QStringLiteral("Type in the Employee Number")});
    lblempno = new QLabel(QStringLiteral("Employee Number"), this);
    form->addRow(lblempno, edtempno);
    edtnumber = makeEdit(this, "edtnumber", {.maxLength = 5});
    lblnew = makeLabel(this, "lblnew", QStringLiteral("New Number"));
    form->addRow(lblnew, edtnumber);
    Edtfirst = makeEdit(this, "Edtfirst",
                        {.maxLength = 30, .hint = QStringLiteral("First Name(s). 30 Characters here but some reports only show 20")});
    form->addRow(QStringLiteral("First Name"), Edtfirst);
    edtname = makeEdit(this, "edtname", {.maxLength = 35, .hint = QStringLiteral("Surname - Max 35 Characters")});
    form->addRow(QStringLiteral("Surname"), edtname);
    // Read-only, yet Tab still stops at them.
    const QString pptHint =
        QStringLiteral("Most Reports are printed in Pay Point order with Sub totals for each Pay Point.");
    edtppt = makeEdit(this, "edtppt", {.readOnly = true, .hint = pptHint});
    edtpdesc = makeEdit(this, "edtpdesc", {.readOnly = true, .hint = pptHint});
    form->addRow(QStringLiteral("Pay Point"), edtppt);
    form->addRow(QString(), edtpdesc);

    auto* actions = new QHBoxLayout;
    outer->addLayout(actions);
    btncreate = placed(actions, makeButton(this, "btncreate", QStringLiteral("Create New Record")));
    btntakeon = placed(actions, makeButton(this, "btntakeon", QStringLiteral("&Take On Deleted Employee")));
    btnupdate = placed(actions, makeButton(this, "btnupdate", QStringLiteral("Save (F9)")));
    btndelete = placed(actions, makeButton(this, "btndelete", QStringLiteral("Delete"),
                                           {.hint = QStringLiteral("Press F6 to Completely Remove Employee from Database")}));
    btnexit = placed(actions, makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)")));
    imgupdate = placed(actions, makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false}));
    imgexit = placed(actions, makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false}));

    connect(btntakeon, &QPushButton::clicked, this, [this] { btntakeonClick(); });
    connect(btncreate, &QPushButton::clicked, this, [this] { btncreateClick(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { close(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { close(); });
    // editingFinished comes on Enter as well as on loss of focus. Once a deleted employee has been
    // found the search is not repeated, since a second one would overwrite names already corrected
    // on the screen.
    connect(edtnumber, &QLineEdit::editingFinished, this, [this] {
        if (active_ && edtnumber->isVisible() && found_.number.isEmpty())
            btncreateClick();
    });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (active_)
            edtempnoExit();
    });
    // textEdited is raised by typing and not by setText, so filling the boxes from a record does
    // not count as a change.
    for (QLineEdit* e : {Edtfirst, edtname})
        connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = dbgmaster->item(row, 1))
            if (asktosave())
                showEmployee(it->text());
    });
    connect(dbgppt, &QTableWidget::cellClicked, this, [this](int row, int) {
        QTableWidgetItem* it = dbgppt->item(row, 0);
        if (!it)
            return;
        // Picking the pay point already shown is no change and brings up no save question later.
        if (it->text() != edtppt->text())
            changed_ = true;
        showPayPoint(it->text());
        dbgppt->hide();
        // Lifts the height limit that the event filter put on the employee list to make room for
        // the pay points.
        dbgmaster->setMaximumHeight(QWIDGETSIZE_MAX);
        btnupdate->setFocus();
    });
    for (QWidget* w : {static_cast<QWidget*>(edtppt), static_cast<QWidget*>(edtpdesc), static_cast<QWidget*>(edtempno)})
        w->installEventFilter(this);

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] {
        // The key works without the Save button, so it repeats the button's condition: there must
        // be a deleted employee in hand. Enquiry users (access level "E") are kept out as well.
        if (ctx().accesslevel != QLatin1String("E") && !found_.number.isEmpty())
            btnupdateClick();
    });
}

bool Tqvmdmaster::eventFilter(QObject* watched, QEvent* e)
{
    // A mouse press stands in for a click signal, which a line edit does not have. The event is
    // passed on to QDialog afterwards, so the box still gets its focus and cursor.
    if (e->type() == QEvent::MouseButtonPress && active_) {
        if (watched == edtppt || watched == edtpdesc) {
            // The pay points of the company, in a grid below a shrunken employee list.
            dbgppt->setRowCount(0);
            QSqlQuery q = dm().ibquorin.exec(
                QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ? and P1PPT <> '999' order by P1PPT"),
                {ctx().c2comp});
            while (q.next()) {
                const int row = dbgppt->rowCount();
                dbgppt->insertRow(row);
                // Only trailing blanks go. A leading blank is part of the code, and the cell text
                // is later handed unchanged to showPayPoint for the lookup.
                QString ppt = q.value(0).toString();
                while (ppt.endsWith(QLatin1Char(' ')))
                    ppt.chop(1);
                dbgppt->setItem(row, 0, new QTableWidgetItem(ppt));
                dbgppt->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
            }
            dbgmaster->setMaximumHeight(89);
            dbgppt->show();
        } else if (watched == edtempno) {
            // The save question comes before the box is emptied, while the entries it asks about
            // are still on the screen.
            if (asktosave()) {
                edtempno->clear();
                showPayPoint(ctx().firstppt);
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvmdmaster::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // active_ is set at the end of FormActivate, so a dialog hidden and shown again keeps its
    // contents instead of loading afresh.
    if (!active_)
        FormActivate();
}

void Tqvmdmaster::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // The screen starts on freshly read tables.
    Tqvdtm& d = dm();
    // The four tables are closed together before the first is reopened, so none is reopened while
    // another still holds its old rows.
    for (Table* t : {&d.qvmastertbl, &d.qvpmastertbl, &d.qvppttbl, &d.qvdatestbl})
        t->close();
    for (Table* t : {&d.qvmastertbl, &d.qvpmastertbl, &d.qvppttbl, &d.qvdatestbl})
        t->ensureOpen();
    f100firstrecs();
    c.c2showfirst = QStringLiteral("N");
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    btntakeon->setVisible(c.accesslevel != QLatin1String("E"));
    e27filterallmaster();
    fillList();
    // Both state fields and the New Number box are reset before setButtons, which reads them to
    // decide what is visible.
    shownNumber_.clear();
    found_ = {};
    lblnew->hide();
    edtnumber->hide();
    clearNames();
    showPayPoint(c.firstppt);
    setButtons();
    changed_ = false;
    // Set last: until here the edit slots and the event filter ignore what the loading does.
    active_ = true;
}

void Tqvmdmaster::fillList()
{
    // Lists the company's employees through a query of its own, so qvmastertbl is not moved by the
    // reading. Number 99999 is left out here, and edtempnoExit refuses it when typed.
    const Context& c = ctx();
    dbgmaster->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1PPT, M1NUMBER, M1FIRST, M1NAME from QVMASTER "
                                                    "where M1COMP = ? and M1NUMBER <> '99999' order by M1NUMBER"),
                                     {c.c2comp});
    while (q.next()) {
        const int row = dbgmaster->rowCount();
        dbgmaster->insertRow(row);
        for (int i = 0; i < 4; ++i)
            dbgmaster->setItem(row, i, new QTableWidgetItem(q.value(i).toString().trimmed()));
        // The loop above trimmed both ends; the number cell is now rewritten with its leading
        // blanks. A stored "  12" must stay "  12" and not become "12", because a click passes the
        // cell text to showEmployee as the key.
        QString number = q.value(1).toString();
        while (number.endsWith(QLatin1Char(' ')))
            number.chop(1);
        dbgmaster->item(row, 1)->setText(number);
    }
}

void Tqvmdmaster::setButtons()
{
    // Derives visibility from the two state fields. With an employee shown, the number box and
    // Delete appear (Delete not for level "E"); with a deleted employee in hand, Save appears.
    const bool shown = !shownNumber_.isEmpty();
    const bool reactivating = !found_.number.isEmpty();
    // The existing-number box gives way to the New Number box while nobody is shown. Callers must
    // therefore show or hide edtnumber before they call setButtons.
    edtempno->setVisible(shown || !edtnumber->isVisible());
    lblempno->setVisible(edtempno->isVisible());
    btnupdate->setVisible(reactivating);
    imgupdate->setVisible(reactivating);
    btndelete->setVisible(shown && ctx().accesslevel != QLatin1String("E"));
}

void Tqvmdmaster::clearNames()
{
    Edtfirst->clear();
    edtname->clear();
}

void Tqvmdmaster::showPayPoint(const QString& ppt)
{
    // The code goes into the shared m1ppt first, because e14readppt takes no argument and reports
    // through foundflag and pptdescread. An unknown code stays visible with an empty description.
    Context& c = ctx();
    edtppt->setText(ppt);
    c.m1ppt = ppt;
    e14readppt();
    edtpdesc->setText(c.foundflag == QLatin1String("Y") ? c.pptdescread : QString());
}

void Tqvmdmaster::showEmployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    // An employee who cannot be located leaves the boxes and shownNumber_ as they were.
    if (c.foundflag != QLatin1String("Y"))
        return;
    e52masterfields();
    shownNumber_ = c.m1number;
    // Showing an existing employee abandons a take-on in progress; setButtons then hides Save, and
    // edits to the names no longer lead to a save question.
    found_ = {};
    edtnumber->hide();
    lblnew->hide();
    edtempno->setText(c.m1number);
    Edtfirst->setText(c.m1first);
    edtname->setText(c.m1name);
    showPayPoint(c.m1ppt);
    changed_ = false;
    setButtons();
}

void Tqvmdmaster::edtempnoExit()
{
    // An empty box or the number already shown needs no lookup, so tabbing through the box does
    // not reload the employee.
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty() || a24rspacejustify(typed, 5) == shownNumber_)
        return;
    const QString number = a24rspacejustify(typed, 5);
    const int known = dm().ibquorin
                          .scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                  {ctx().c2comp, number})
                          .toInt();
    // Checked by a count before anything on the screen changes. On refusal the box goes back to
    // the shown number, which is empty when nobody is shown.
    if (known == 0 || number == QLatin1String("99999")) {
        dialogs().message(QStringLiteral("Employee Number ") + typed + QStringLiteral(" is not on file"));
        edtempno->setText(shownNumber_);
        return;
    }
    showEmployee(number);
}

bool Tqvmdmaster::asktosave()
{
    // Edits matter only while a deleted employee is in hand; names altered on an existing employee
    // are not saved by this screen, so nothing is asked.
    if (!changed_ || found_.number.isEmpty())
        return true;
    // Cleared before the question, so one set of edits is asked about once, whatever the answer.
    changed_ = false;
    if (dialogs().confirm(kSaveQuestion))
        btnupdateClick();
    return true;
}

void Tqvmdmaster::btntakeonClick()
{
    if (ctx().accesslevel == QLatin1String("E") || !asktosave())
        return;
    // Starts with neither an existing nor a found employee. The New Number box is shown before
    // setButtons runs, so the other number box is seen to be out of use.
    found_ = {};
    shownNumber_.clear();
    lblnew->show();
    edtnumber->show();
    edtnumber->clear();
    edtempno->clear();
    clearNames();
    setButtons();
    edtempno->hide();
    lblempno->hide();
    edtnumber->setFocus();
}

void Tqvmdmaster::btncreateClick()
{
    // findDeletedEmployee returns a refusal text, or an empty string after filling found. A
    // refusal empties the box and returns the focus to it for another try.
    DeletedEmployee found;
    const QString refusal = findDeletedEmployee(edtnumber->text(), found);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        edtnumber->clear();
        edtnumber->setFocus();
        return;
    }
    // Stored only after success, because a non-empty found_.number is what makes Save visible and
    // lets the save key work.
    found_ = found;
    clearNames();
    edtnumber->setText(found.number);
    Edtfirst->setText(found.first);
    edtname->setText(found.surname);
    showPayPoint(found.ppt);
    dbgppt->hide();
    setButtons();
    btnupdate->setFocus();
    // Only corrections made after this point count: a record found and left untouched raises no
    // save question.
    changed_ = false;
}

void Tqvmdmaster::btnupdateClick()
{
    // Number, cost and grade come from the found record, names and pay point from the screen,
    // where the user may have corrected them.
    RetakeOnEntry entry;
    entry.number = found_.number;
    entry.surname = edtname->text();
    entry.first = Edtfirst->text();
    entry.ppt = edtppt->text();
    entry.cost = found_.cost;
    entry.grade = found_.grade;
    const QString refusal = checkRetakeOn(entry);
    dbgppt->hide();
    dbgmaster->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        // The focus goes to the box that can cure the refusal: the surname when it is missing,
        // otherwise whichever number box is on view.
        if (refusal == kTakeOnNoName)
            edtname->setFocus();
        else
            (edtnumber->isVisible() ? edtnumber : edtempno)->setFocus();
        return;
    }
    // When the record is not created, found_ and the boxes stay as they are, so the save can be
    // tried again.
    if (!recreateDeletedEmployee(entry))
        return;
    changed_ = false;
    // found_ is emptied and the list refilled first; the new employee is then shown like an
    // existing one, with Delete in place of Save.
    found_ = {};
    fillList();
    showEmployee(entry.number);
}

void Tqvmdmaster::btndeleteClick()
{
    Context& c = ctx();
    if (shownNumber_.isEmpty())
        return;
    // removeTakeOnEmployee takes no argument, so the shared number and the master row are put on
    // the shown employee before the call.
    c.m1number = shownNumber_;
    e51locatemaster();
    if (!removeTakeOnEmployee())
        return;
    // Cleared after the removal and before setButtons, so that Delete disappears with the
    // employee.
    shownNumber_.clear();
    fillList();
    clearNames();
    edtempno->clear();
    showPayPoint(c.firstppt);
    setButtons();
}

void Tqvmdmaster::done(int r)
{
    // The Exit buttons, Esc and the window's close box end here through QDialog. closed_ keeps the
    // save question and the sort reset to a single run should done be called again.
    if (!closed_) {
        asktosave();
        closed_ = true;
        n198resetsort();
    }
    QDialog::done(r);
}

void installRetakeOnScreen()
{
    screens().registerScreen(QStringLiteral("Tqvmdmaster"), [](QWidget* parent) -> QDialog* {
        return new Tqvmdmaster(parent);
    });
}

} // namespace qv
