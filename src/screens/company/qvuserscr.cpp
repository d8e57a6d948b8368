// "Users" and "Change Password".
#include "screens/company/qvuserscr.h"

#include "db/qvdtmscr.h"
#include "db/serverusers.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Both dialogs take their password boxes from here. Only the display is masked: text() still
// returns what was typed, which is what the save handlers pass on.
QLineEdit* secretBox(QWidget* parent, const char* name)
{
    QLineEdit* e = makeEdit(parent, name, false);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

// ---- Users ------------------------------------------------------------------------------------

Tqvuser::Tqvuser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvuser"));
    setWindowTitle(QStringLiteral("Users"));
    txtUserName = makeEdit(this, "txtUserName", false);
    txtPassword = secretBox(this, "txtPassword");
    txtConfirm = secretBox(this, "txtConfirm");
    btnNewSave = makeButton(this, "btnNewSave", QStringLiteral("New"));
    btnDelete = makeButton(this, "btnDelete", QStringLiteral("Delete"));
    btnChngePwd = makeButton(this, "btnChngePwd", QStringLiteral("Change Pwd"));
    lstUsers = makeNamed<QListWidget>(this, "lstUsers");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Username"), txtUserName);
    form->addRow(QStringLiteral("Password"), txtPassword);
    form->addRow(QStringLiteral("Confirm Password"), txtConfirm);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNewSave, btnDelete, btnChngePwd})
        buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    v->addWidget(lstUsers, 1);
    connect(btnNewSave, &QPushButton::clicked, this, &Tqvuser::btnNewSaveClick);
    connect(btnDelete, &QPushButton::clicked, this, &Tqvuser::btnDeleteClick);
    connect(btnChngePwd, &QPushButton::clicked, this, &Tqvuser::btnChngePwdClick);
    // Ending in browsing() leaves the three boxes disabled until New or Change Pwd is pressed.
    browsing();
}

// A dialog gets a show event each time it is shown again, so shown_ limits the server check and
// the first filling of the list to the first one.
void Tqvuser::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    if (!ServerUsers(dm().ibquorin).onServer()) {
        dialogs().message(kUsersNeedServer);
        // Queued, so that the reject runs from the event loop once the show is over; a direct call
        // would hide the dialog in the middle of its own show event.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    ListUsers();
}

// The resting state, reached at the start, after a successful save and on Escape. The two captions
// double as the mode: the click handlers compare them with "New" and "Change Pwd", so a caption
// reworded here must be reworded there too. Clearing the boxes also drops any password typed but
// not saved.
void Tqvuser::browsing()
{
    for (QLineEdit* e : {txtUserName, txtPassword, txtConfirm}) {
        e->clear();
        e->setEnabled(false);
    }
    btnNewSave->setText(QStringLiteral("New"));
    btnChngePwd->setText(QStringLiteral("Change Pwd"));
}

// Clearing first keeps names from doubling on a refresh. It also drops the selection, so Delete
// and Save Pwd find no user until one is picked again.
void Tqvuser::ListUsers()
{
    lstUsers->clear();
    lstUsers->addItems(ServerUsers(dm().ibquorin).list());
}

// One button, two steps. With the caption at "New", a press empties and enables the boxes and
// turns the caption to "Save"; the next press adds the user and, on Done, relists and returns to
// "New".
void Tqvuser::btnNewSaveClick()
{
    if (btnNewSave->text() == QLatin1String("New")) {
        // Ends a password change left half-way, putting "Save Pwd" back to "Change Pwd" before the
        // boxes open for a new user.
        browsing();
        for (QLineEdit* e : {txtUserName, txtPassword, txtConfirm})
            e->setEnabled(true);
        btnNewSave->setText(QStringLiteral("Save"));
        txtUserName->setFocus();
        return;
    }
    // On a result other than Done the caption stays "Save" too, so the next press tries again with
    // the corrected entries.
    if (ServerUsers(dm().ibquorin).add(txtUserName->text(), txtPassword->text(), txtConfirm->text()) != UserAction::Done)
        return;   // the boxes stay as they are
    ListUsers();
    browsing();
}

void Tqvuser::btnDeleteClick()
{
    // A list's current item need not be selected, so both are tested; with no selected user an
    // empty name goes to remove().
    QListWidgetItem* it = lstUsers->currentItem();
    if (ServerUsers(dm().ibquorin).remove(it && it->isSelected() ? it->text() : QString()) == UserAction::Done)
        ListUsers();
}

// Works in two steps like New, but opens the password boxes only. The user is read from the list
// at the second press, so the one selected then gets the password, whoever was selected at the
// first.
void Tqvuser::btnChngePwdClick()
{
    if (btnChngePwd->text() == QLatin1String("Change Pwd")) {
        for (QLineEdit* e : {txtPassword, txtConfirm}) {
            e->clear();
            e->setEnabled(true);
        }
        btnChngePwd->setText(QStringLiteral("Save Pwd"));
        txtPassword->setFocus();
        return;
    }
    QListWidgetItem* it = lstUsers->currentItem();
    if (ServerUsers(dm().ibquorin).setPassword(it && it->isSelected() ? it->text() : QString(), txtPassword->text(),
                                               txtConfirm->text())
        != UserAction::Done)
        return;
    // No relisting here: the names have not changed, and the selection survives.
    browsing();
}

// QDialog itself answers Escape by rejecting, so the key is taken before the base class sees it.
void Tqvuser::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        browsing();   // back to browsing; the screen stays open
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- Change Password ------------------------------------------------------------------------

Tqvchgepwd::Tqvchgepwd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvchgepwd"));
    setWindowTitle(QStringLiteral("Change Password"));
    txtCurrent = secretBox(this, "txtCurrent");
    txtPassword = secretBox(this, "txtPassword");
    txtConfirm = secretBox(this, "txtConfirm");
    btnSave = makeButton(this, "btnSave", QStringLiteral("Save"));
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("Cancel"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Current Password"), txtCurrent);
    form->addRow(QStringLiteral("New Password"), txtPassword);
    form->addRow(QStringLiteral("Confirm Password"), txtConfirm);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &Tqvchgepwd::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Same first-show check as in the users dialog, with no list to load afterwards.
void Tqvchgepwd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    if (!ServerUsers(dm().ibquorin).onServer()) {
        dialogs().message(kUsersNeedServer);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

// The dialog closes on Done only; otherwise it stays open with all three entries in place for
// another try.
void Tqvchgepwd::btnSaveClick()
{
    if (ServerUsers(dm().ibquorin).changeOwn(txtCurrent->text(), txtPassword->text(), txtConfirm->text()) == UserAction::Done)
        accept();
}

} // namespace qv
