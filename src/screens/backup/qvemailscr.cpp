#include "screens/backup/qvemailscr.h"

#include "common/context.h"
#include "common/mailsettings.h"
#include "common/startup.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The captions of the modes 1 to 9 (mode 5 keeps the form's own).
QString modeCaption(int mode)
{
    switch (mode) {
    case 2: return QStringLiteral("SMS Settings");
    case 3: case 9: return QStringLiteral("Email Backup of Payroll Database");
    case 4: return QStringLiteral("Send an SMS");
    case 6: return QStringLiteral("Email Report PDF");
    case 7: return QStringLiteral("Email Spreadsheet");
    case 8: return QStringLiteral("Send Brelcove an Email ");
    default: return QStringLiteral("Email Settings");
    }
}

int entryOf(const QString& name)
{
    const MailSettings& s = mailvars();
    for (int i = 1; i <= s.guycount && i < s.guynames.size(); ++i)
        if (s.guynames[i] == name) return i;
    return 0;
}

} // namespace

void h203loadguys(QComboBox& combo, int entry, QLineEdit* addressBox)
{
    MailSettings& s = mailvars();
    const QSignalBlocker quiet(&combo);
    combo.clear();
    for (int i = 1; i <= s.guycount && i < s.guynames.size(); ++i) combo.addItem(s.guynames[i]);
    const bool inList = entry >= 1 && entry <= s.guycount && entry < s.guynames.size();
    const QString name = inList ? s.guynames[entry] : QString();
    combo.setCurrentIndex(inList ? entry - 1 : -1);
    if (combo.isEditable()) combo.setEditText(name);
    if (addressBox) addressBox->setText(inList && entry < s.guyaddresses.size() ? s.guyaddresses[entry] : QString());
    s.emailtoname = name;
    combo.setMaxVisibleItems(qMax(1, s.guycount));
}

QString originatorName(const QString& choice, const QString& contact, QString* shown)
{
    const MailSettings& s = mailvars();
    int entry = entryOf(choice.trimmed());
    if (entry == 0) entry = 1;
    const QString name = entry < s.guynames.size() ? s.guynames[entry] : QString();
    if (shown) *shown = name;
    return entry <= 7 ? name : contact.trimmed();
}

Tqvemail::Tqvemail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvemail"));
    a003startup();   // the company's contact details and e-mail addresses as stored
    const Context& c = ctx();
    mode_ = c.reportno;
    setWindowTitle(modeCaption(mode_));
    auto* grid = new QGridLayout;
    auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setMaxLength(length);
        return e;
    };
    edtcompany = edit("edtcompany", 3);
    edtcompanyname = edit("edtcompanyname", 40);
    grid->addWidget(new QLabel(QStringLiteral("Company"), this), 0, 0);
    grid->addWidget(edtcompany, 0, 1);
    grid->addWidget(edtcompanyname, 0, 2);
    cmbrecipient = new QComboBox(this);
    cmbrecipient->setObjectName(QStringLiteral("cmbrecipient"));
    cmbrecipient->setEditable(true);
    edtrecipient = edit("edtrecipient", 45);
    grid->addWidget(new QLabel(QStringLiteral("Recipient"), this), 1, 0);
    grid->addWidget(cmbrecipient, 1, 1);
    grid->addWidget(edtrecipient, 1, 2);
    cmborigin = new QComboBox(this);
    cmborigin->setObjectName(QStringLiteral("cmborigin"));
    cmborigin->setEditable(true);
    edtorigin = edit("edtorigin", 20);
    grid->addWidget(new QLabel(QStringLiteral("Originator"), this), 2, 0);
    grid->addWidget(cmborigin, 2, 1);
    grid->addWidget(edtorigin, 2, 2);
    lblnotbuilt = new QLabel(kScreenNotBuilt, this);
    lblnotbuilt->setObjectName(QStringLiteral("lblnotbuilt"));
    btnexit = new QPushButton(QStringLiteral("E&xit Screen (Esc)"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(lblnotbuilt);
    outer->addWidget(btnexit);

    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    h200emailguys();
    h203loadguys(*cmbrecipient, 6, edtrecipient);
    // The originator: the first seven staff names and "Operator", the contact person named.
    {
        const QSignalBlocker quiet(cmborigin);
        const MailSettings& s = mailvars();
        for (int i = 1; i <= 7 && i <= s.guycount && i < s.guynames.size(); ++i)
            if (!s.guynames[i].isEmpty()) cmborigin->addItem(s.guynames[i]);
        cmborigin->addItem(QStringLiteral("Operator"));
        cmborigin->setCurrentText(QStringLiteral("Operator"));
        edtorigin->setText(c.c2contact.trimmed().left(20));
    }
    connect(cmbrecipient, &QComboBox::currentTextChanged, this, [this] { cmbrecipientChange(); });
    connect(cmborigin, &QComboBox::currentTextChanged, this, [this] { cmboriginChange(); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    cmbrecipient->lineEdit()->installEventFilter(this);
}

void Tqvemail::cmbrecipientChange()
{
    if (filling_) return;
    int entry = entryOf(cmbrecipient->currentText().trimmed());
    if (entry == 0) entry = 1;
    filling_ = true;
    h203loadguys(*cmbrecipient, entry, edtrecipient);
    filling_ = false;
    MailSettings& s = mailvars();
    s.emailto = edtrecipient->text();
}

void Tqvemail::cmbrecipientDblClick()
{
    const MailSettings& s = mailvars();
    int entry = entryOf(cmbrecipient->currentText().trimmed()) + 1;
    if (entry > s.guycount) entry = 1;
    filling_ = true;
    h203loadguys(*cmbrecipient, entry, edtrecipient);
    filling_ = false;
    mailvars().emailto = edtrecipient->text();
}

void Tqvemail::cmboriginChange()
{
    if (filling_) return;
    QString shown;
    const QString name = originatorName(cmborigin->currentText(), ctx().c2contact, &shown).left(20);
    if (cmborigin->currentText().trimmed() != QLatin1String("Operator") && shown != cmborigin->currentText().trimmed()) {
        filling_ = true;
        cmborigin->setCurrentText(shown);
        filling_ = false;
    }
    edtorigin->setText(name);
    // The sender's name that closes the payslip e-mails from now on.
    mailvars().emailoriginator = name;
}

bool Tqvemail::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cmbrecipient->lineEdit() && e->type() == QEvent::MouseButtonDblClick) {
        cmbrecipientDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
