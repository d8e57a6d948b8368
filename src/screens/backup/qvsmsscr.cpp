/*
 * Sends one typed message, or asks for the account's credit, through smsRequest and shows the
 * reply. Both buttons read the username and token from the boxes at the moment of the click, so a
 * corrected entry counts from the next click on. The company boxes are for display and go into
 * neither request.
 */
#include "screens/backup/qvsmsscr.h"

#include "backup/smsgateway.h"
#include "common/context.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tqvsms::Tqvsms(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvsms"));
    setWindowTitle(QStringLiteral("SMS Capture screen"));
    a003startup();
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtusername = makeEdit(this, "edtusername", false);
    edttoken = makeEdit(this, "edttoken", false);
    // Masks the token on screen only; text() still returns it as typed for the requests.
    edttoken->setEchoMode(QLineEdit::Password);
    edttoken->setToolTip(QStringLiteral("Given when registering on Bilk SMS Web"));
    edtnumber = makeEdit(this, "edtnumber", false);
    memmsg = makeNamed<QPlainTextEdit>(this, "memmsg", QStringLiteral("msg"));
    // Tab moves on to the next field instead of being typed into the message.
    memmsg->setTabChangesFocus(true);
    edtcredit = makeEdit(this, "edtcredit", true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Company"), edtcompany);
    form->addRow(QString(), edtcompanyname);
    form->addRow(QStringLiteral("Username"), edtusername);
    form->addRow(QStringLiteral("Token"), edttoken);
    form->addRow(QStringLiteral("Number"), edtnumber);
    form->addRow(QStringLiteral("Message"), memmsg);
    form->addRow(QStringLiteral("Credit"), edtcredit);
    btnsend = makeButton(this, "btnsend", QStringLiteral("Send"));
    btngetcredit = makeButton(this, "btngetcredit", QStringLiteral("Get Credit"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnsend, btngetcredit, btnexit})
        buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);
    edtcompany->setText(ctx().c2comp);
    edtcompanyname->setText(ctx().c2name);
    connect(btnsend, &QPushButton::clicked, this, [this] { btnsendClick(); });
    connect(btngetcredit, &QPushButton::clicked, this, [this] { btngetcreditClick(); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
}

void Tqvsms::btnsendClick()
{
    // The number goes as it was typed (encoded with the other values).
    const SmsReply r = smsRequest(edtusername->text(), edttoken->text(), QStringLiteral("pv"), edtnumber->text(), memmsg->toPlainText());
    dialogs().message(r.ok ? QStringLiteral("sent") : r.error);
}

// Sends the account alone, without number or message. On failure edtcredit keeps its earlier
// figure. The button is disabled until the reply has been dealt with, so it cannot start a second
// request meanwhile.
void Tqvsms::btngetcreditClick()
{
    btngetcredit->setEnabled(false);
    const SmsReply r = smsRequest(edtusername->text(), edttoken->text(), QStringLiteral("cr"));
    if (r.ok)
        edtcredit->setText(r.credit);
    else
        dialogs().error(QStringLiteral("Could not get credit.\r") + r.error);
    btngetcredit->setEnabled(true);
}

// Enter steps to the next field like Tab, in place of QDialog's own handling, which would press
// the default button. Inside memmsg it does not get this far: the text box takes it as a line
// break.
void Tqvsms::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace qv
