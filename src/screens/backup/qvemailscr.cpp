/*
 * Runs one dialog that serves as mail settings, SMS settings, test SMS and several kinds of
 * e-mail, the mode being taken from the shared context. The constructor builds the boxes for every
 * mode, showMode() reveals those the mode needs, and fillBoxes() loads the company's stored
 * settings. A send goes from form() through the entry check and a confirmation to transmitEmail(),
 * with mode 9 first making a new backup in sendBackup(). The staff list, the chosen recipient and
 * the "changed" mark live in mailvars(), shared with the rest of the program. The filling_ flag
 * tells the change handlers that the program, not the user, is setting a box.
 */
#include "screens/backup/qvemailscr.h"


#include "backup/localbackup.h"
#include "backup/smsgateway.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/mailsettings.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace qv {

// quorin.ini key of the page that offers the TLS libraries for download.
inline const QString kTlsDownloadSetting = QStringLiteral("mail/tlsdownloadpage");

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;
const QString kSaveChanges = QStringLiteral("Do you want to save the changes you made? ");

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

// The caption of the send button. The modes that get an empty text here are those in which
// showMode() leaves that button hidden.
QString sendCaption(int mode)
{
    switch (mode) {
    case 3: return QStringLiteral("Email Backup");
    case 6: return QStringLiteral("Email Report PDF");
    case 7: return QStringLiteral("Email Spreadsheet");
    case 8: return QStringLiteral("Send us an Email");
    case 9: return QStringLiteral("Email Backup to Brelcove");
    default: return {};
    }
}

// True for the modes that send an e-mail. Mode 4 is not among them, as it sends an SMS. A new
// mailing mode must be added here as well as in sendCaption() and showMode(), or its CC boxes and
// the download button stay hidden.
bool sends(int mode) { return mode == 3 || mode == 6 || mode == 7 || mode == 8 || mode == 9; }

// Position of a name in the staff list, counted from 1, with slot 0 skipped; 0 means not found.
// The match is exact, including case, and the first of two equal names wins. Both the count and
// the list size bound the loop, so a count larger than the list does no harm.
int entryOf(const QString& name)
{
    const MailSettings& s = mailvars();
    for (int i = 1; i <= s.guycount && i < s.guynames.size(); ++i)
        if (s.guynames[i] == name) return i;
    return 0;
}

} // namespace

// Returns a reference to the stored function, so a caller can assign another backup maker.
// sendBackup() relies on two things from it: true for success, and the path of the finished file
// left in backupvars().lastzip.
std::function<bool()>& emailBackupMaker()
{
    static std::function<bool()> maker = [] { return d18brelcovelogbackup(); };
    return maker;
}

// Refills a combo from the staff list and selects one entry, where entry 6 is combo row 5. An
// entry outside the list leaves the combo text, the address box and emailtoname blank. The combo's
// signals are blocked throughout, so its change handler does not run and a caller must update
// whatever else depends on the choice.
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
    // Written whichever combo is being filled. A caller loading the CC combo has to put the
    // recipient's name back afterwards.
    s.emailtoname = name;
    combo.setMaxVisibleItems(qMax(1, s.guycount));
}

// Turns the originator choice into the name to send under. A choice that is not in the staff list
// counts as entry 1. Entries 1 to 7 give their own name and later ones give the contact person:
// entry 3 returns the third name, entry 8 the contact. The list name goes to shown in both cases.
QString originatorName(const QString& choice, const QString& contact, QString* shown)
{
    const MailSettings& s = mailvars();
    int entry = entryOf(choice.trimmed());
    if (entry == 0) entry = 1;
    const QString name = entry < s.guynames.size() ? s.guynames[entry] : QString();
    if (shown) *shown = name;
    return entry <= 7 ? name : contact.trimmed();
}

// Order matters here: the widgets are made first, then the staff list and opening choices are
// loaded, then showMode(), attachmentPicker() and fillBoxes() set them up, and the signals are
// connected after that.
Tqvemail::Tqvemail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvemail"));
    a003startup();   // the company's contact details and e-mail addresses as stored
    Context& c = ctx();
    // Read once, so the caller must set reportno before creating the screen; a later change to it
    // does not alter an open one.
    mode_ = c.reportno;
    setWindowTitle(modeCaption(mode_));

    auto* grid = new QGridLayout;
    int row = 0;
    // A labelled row: the label is shown and hidden with its first box.
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        QLabel* l = makeLabel(this, a->objectName() + QStringLiteral("label"), caption);
        l->setBuddy(a);
        grid->addWidget(l, row, 0);
        grid->addWidget(a, row, 1);
        if (b) grid->addWidget(b, row, 2);
        ++row;
    };

    edtcompany = makeEdit(this, "edtcompany", {.maxLength = 3, .readOnly = true});
    edtcompanyname = makeEdit(this, "edtcompanyname", {.maxLength = 40, .readOnly = true});
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    lblversion = makeLabel(this, "lblversion", c.versioncaption);
    grid->addWidget(lblversion, row++, 1);

    edtfrom = makeEdit(this, "edtfrom", {.maxLength = 45});
    line(QStringLiteral("Originating Email Address"), edtfrom);
    edtserver = makeEdit(this, "edtserver", {.maxLength = 35});
    line(QStringLiteral("Outgoing Mail Server"), edtserver);
    edtport = makeEdit(this, "edtport", {.maxLength = 25});
    line(QStringLiteral("Port"), edtport);
    edtuser = makeEdit(this, "edtuser", {.maxLength = 35});
    line(QStringLiteral("User Name"), edtuser);
    edtpassword = makeEdit(this, "edtpassword", false);
    edtpassword->setEchoMode(QLineEdit::Password);
    line(QStringLiteral("Password"), edtpassword);
    cmbsslmethod = makeCombo(this, "cmbsslmethod", {QStringLiteral("No TLS"), QStringLiteral("Implicit"), QStringLiteral("Required"), QStringLiteral("Explicit")}, {.editable = true});
    line(QStringLiteral("SSL Method"), cmbsslmethod);
    cmbsslversion = makeCombo(this, "cmbsslversion", {QStringLiteral("SSL v2"), QStringLiteral("SSL v23"), QStringLiteral("SSL v3"), QStringLiteral("TLS v1"), QStringLiteral("TLS")}, {.editable = true});
    line(QStringLiteral("SSL Version"), cmbsslversion);
    edtsmstoken = makeEdit(this, "edtsmstoken", false);
    edtsmstoken->setEchoMode(QLineEdit::Password);
    edtsmstoken->setMinimumWidth(400);
    line(QStringLiteral("SMS Token"), edtsmstoken);
    edtsmsuser = makeEdit(this, "edtsmsuser", {.maxLength = 35});
    edtsmsuser->setMinimumWidth(200);
    line(QStringLiteral("SMS User Name"), edtsmsuser);
    btncredit = makeButton(this, "btncredit", QStringLiteral("&Find out Credit"));
    btnsendsms = makeButton(this, "btnsendsms", QStringLiteral("Send an &SMS"));
    grid->addWidget(btncredit, row, 1);
    grid->addWidget(btnsendsms, row++, 2);
    lblcredit = makeLabel(this, "lblcredit", QStringLiteral("Credit"));
    edtcredit = makeEdit(this, "edtcredit", true);
    grid->addWidget(lblcredit, row, 0);
    grid->addWidget(edtcredit, row++, 1);

    edtourmail = makeEdit(this, "edtourmail", {.maxLength = 45});
    line(QStringLiteral("Our Email Address"), edtourmail);
    edtcell = makeEdit(this, "edtcell", {.maxLength = 12});
    line(QStringLiteral("Cell Number"), edtcell);
    edtcontact = makeEdit(this, "edtcontact", {.maxLength = 30});
    line(QStringLiteral("Contact Person"), edtcontact);

    cmborigin = makeCombo(this, "cmborigin", {}, {.editable = true});
    edtorigin = makeEdit(this, "edtorigin", {.maxLength = 20, .readOnly = true});
    line(QStringLiteral("Originator"), cmborigin, edtorigin);
    edtsubject = makeEdit(this, "edtsubject", {.maxLength = 80});
    line(QStringLiteral("Subject"), edtsubject);
    cmbrecipient = makeCombo(this, "cmbrecipient", {}, {.editable = true});
    edtrecipient = makeEdit(this, "edtrecipient", {.maxLength = 45, .readOnly = true});
    line(QStringLiteral("Recipient"), cmbrecipient, edtrecipient);
    cmbanycc = makeCombo(this, "cmbanycc", {kYes, kNo}, {.editable = true});
    line(QStringLiteral("Send CC Email"), cmbanycc);
    cmbccopy = makeCombo(this, "cmbccopy", {}, {.editable = true});
    edtccaddr = makeEdit(this, "edtccaddr", {.maxLength = 45, .readOnly = true});
    line(QStringLiteral("CC Recipient"), cmbccopy, edtccaddr);
    cmbaddattach = makeCombo(this, "cmbaddattach", {kYes, kNo}, {.editable = true});
    line(QStringLiteral("Add an Attachment"), cmbaddattach);
    cmbattachtype = makeCombo(this, "cmbattachtype", {QStringLiteral("Backup"), QStringLiteral("PDF"), QStringLiteral("CSV")}, {.editable = true});
    line(QStringLiteral("Attachment Type"), cmbattachtype);
    edtfolder = makeEdit(this, "edtfolder", true);
    line(QStringLiteral("Folder"), edtfolder);
    lstfolders = makeNamed<QListWidget>(this, "lstfolders");
    lstfiles = makeNamed<QListWidget>(this, "lstfiles");
    lstfiles->setMinimumHeight(200);
    grid->addWidget(lstfolders, row, 1);
    grid->addWidget(lstfiles, row++, 2);
    edtfilename = makeEdit(this, "edtfilename", true);
    line(QStringLiteral("File Name"), edtfilename);
    edtattachname = makeEdit(this, "edtattachname", {.maxLength = 45, .readOnly = true});
    lbllastmod = makeLabel(this, "lbllastmod", QString());
    line(QStringLiteral("Attachment"), edtattachname, lbllastmod);
    lbladdcomment = makeLabel(this, "lbladdcomment", QStringLiteral("Add a Comment"));
    grid->addWidget(lbladdcomment, row++, 0);
    memmessage = makeNamed<QPlainTextEdit>(this, "memmessage");
    // Without this, Tab would type a tab character into the message instead of leaving the box as
    // the hint beside it promises.
    memmessage->setTabChangesFocus(true);
    memhint = makeMemo(this, "memhint", QStringLiteral("Press Tab to exit Comment box once message complete"));
    memhint->setMaximumHeight(50);
    grid->addWidget(memmessage, row, 1);
    grid->addWidget(memhint, row++, 2);
    lblprogress = makeLabel(this, "lblprogress", QString());
    grid->addWidget(lblprogress, row++, 1);

    btnemail = makeButton(this, "btnemail", sendCaption(mode_));
    btncontacts = makeButton(this, "btncontacts", QStringLiteral("Change Contact Details"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update (F9)"));
    btndll = makeButton(this, "btndll", QStringLiteral("Download DLL Files to initiate Email"));
    imgf1 = makeNamed<QToolButton>(this, "imgf1");
    imgf1->setText(QStringLiteral("Help"));
    imgexit = makeNamed<QToolButton>(this, "imgexit");
    imgexit->setText(QStringLiteral("Exit"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnemail, btncontacts, btnupdate, btndll, imgf1, imgexit, btnexit})
        buttons->addWidget(w);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    // The port box takes digits only.
    edtport->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtport));
    // The filter sees a key before the box does, so a wrong key can be answered with a beep or
    // message instead of being dropped silently by the validator.
    edtport->installEventFilter(this);
    // In an editable combo the double-click lands on the inner line edit, so the filter goes there
    // and not on the combo.
    for (QComboBox* b : {cmbrecipient, cmbanycc, cmbccopy, cmbaddattach, cmbattachtype})
        b->lineEdit()->installEventFilter(this);

    // Opening.
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    {
        const QSignalBlocker q1(cmbanycc);
        cmbanycc->setCurrentText(mode_ == 9 ? kYes : kNo);
    }
    b58companyfolder();
    h200emailguys();
    // Recipient and CC both open on entry 6, or blank when the list is shorter. Loading the CC
    // combo also writes emailtoname, which is why it is set from the recipient again below.
    h203loadguys(*cmbrecipient, 6, edtrecipient);
    mailvars().emailto = edtrecipient->text();
    h203loadguys(*cmbccopy, 6, edtccaddr);
    mailvars().emailtoname = cmbrecipient->currentText();
    // The originator: the first seven staff names and "Operator", the contact person named.
    {
        const QSignalBlocker quiet(cmborigin);
        const MailSettings& s = mailvars();
        // Blank names among the first seven are left out, so a row number in this combo need not
        // match the staff list; cmboriginChange() therefore looks the choice up by name.
        for (int i = 1; i <= 7 && i <= s.guycount && i < s.guynames.size(); ++i)
            if (!s.guynames[i].isEmpty()) cmborigin->addItem(s.guynames[i]);
        cmborigin->addItem(QStringLiteral("Operator"));
        cmborigin->setCurrentText(QStringLiteral("Operator"));
        edtorigin->setText(c.c2contact.trimmed().left(20));
    }
    {
        const QSignalBlocker q2(cmbaddattach);
        cmbaddattach->setCurrentText(kNo);
        const QSignalBlocker q3(cmbattachtype);
        // Must be set before attachmentPicker() runs, since that reads this combo to pick the
        // folder and the file filter.
        cmbattachtype->setCurrentText(mode_ == 6 ? QStringLiteral("PDF") : mode_ == 7 ? QStringLiteral("CSV") : QStringLiteral("Backup"));
    }
    showMode();
    if (sends(mode_) && mode_ != 8)
        attachmentPicker();
    if (mode_ == 3)
        edtsubject->setText(QStringLiteral("Quorin Backup for ") + c.c2name.trimmed());
    else if (mode_ == 6)
        edtsubject->setText(QStringLiteral("Quorin Reports for ") + c.c2name.trimmed() + QStringLiteral(" PayDate ") + c.c2paydate);
    else if (mode_ == 7)
        edtsubject->setText(QStringLiteral("Excel Files for ") + c.c2name.trimmed() + QStringLiteral(" PayDate ") + c.c2paydate);
    else if (mode_ == 9)
        edtsubject->setText(QStringLiteral("Latest Quorin Backup ") + c.c2name.trimmed());
    fillBoxes();

    // Connected after the opening values are in place, so setting them up does not run the change
    // handlers.
    connect(cmbrecipient, &QComboBox::currentTextChanged, this, [this] { cmbrecipientChange(); });
    connect(cmborigin, &QComboBox::currentTextChanged, this, [this] { cmboriginChange(); });
    connect(cmbanycc, &QComboBox::currentTextChanged, this, [this] { cmbanyccChange(); });
    connect(cmbccopy, &QComboBox::currentTextChanged, this, [this] { cmbccopyChange(); });
    connect(cmbaddattach, &QComboBox::currentTextChanged, this, [this] { cmbaddattachChange(); });
    connect(cmbattachtype, &QComboBox::currentTextChanged, this, [this] { cmbattachtypeChange(); });
    // A folder is entered when it is activated (double-click or Enter).
    connect(lstfolders, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) {
        // The path is built before folderChange() clears the list, which deletes the item i points
        // to.
        if (i) folderChange(QDir(edtfolder->text()).absoluteFilePath(i->text()));
    });
    connect(lstfiles, &QListWidget::currentRowChanged, this, [this] { fileChange(); });
    connect(btncontacts, &QPushButton::clicked, this, [this] { btncontactsClick(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnemail, &QPushButton::clicked, this, [this] { btnemailClick(); });
    connect(btncredit, &QPushButton::clicked, this, [this] { btncreditClick(); });
    connect(btnsendsms, &QPushButton::clicked, this, [this] { btnsendsmsClick(); });
    connect(btndll, &QPushButton::clicked, this, [this] { btndllClick(); });
    connect(imgf1, &QToolButton::clicked, this, [this] { imgf1Click(); });
    connect(imgexit, &QToolButton::clicked, this, &QDialog::close);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    // textEdited fires for typing and not for setText(), so fillBoxes() can load these boxes
    // without marking a change. The two combos below have no such signal in use:
    // currentTextChanged also fires for changes made by the program, hence their test of filling_.
    for (QLineEdit* e : {edtfrom, edtserver, edtport, edtuser, edtpassword, edtsmstoken, edtsmsuser, edtourmail, edtcell, edtcontact})
        connect(e, &QLineEdit::textEdited, this, [] { mailvars().changed = Y; });
    for (QComboBox* b : {cmbsslmethod, cmbsslversion})
        connect(b, &QComboBox::currentTextChanged, this, [this] {
            if (!filling_) mailvars().changed = Y;
        });
    mailvars().changed = N;
    if (mode_ == 8)
        edtsubject->setFocus();
    else if (mode_ == 9)
        memmessage->setFocus();
}

// Hides the mode-dependent widgets, then shows the set for the current mode. A widget missing from
// the list below is not hidden by the loop; cmbanycc and btncontacts are two such, so mode 9 hides
// them itself.
void Tqvemail::showMode()
{
    const std::initializer_list<QWidget*> optional{
        edtfrom, edtserver, edtport, edtuser, edtpassword, cmbsslmethod, cmbsslversion, edtsmstoken, edtsmsuser, btncredit,
        btnsendsms, lblcredit, edtcredit, edtourmail, edtcell, edtcontact, btnupdate, cmborigin, edtorigin, edtsubject,
        cmbrecipient, cmbccopy, edtccaddr, cmbaddattach, cmbattachtype, edtfolder, lstfolders, lstfiles, edtfilename,
        edtattachname, lbllastmod, memmessage, btnemail, btndll, lblprogress};
    for (QWidget* w : optional) w->hide();
    auto show = [this](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) w->show();
    };
    switch (mode_) {
    case 1: show({edtfrom, edtserver, edtport, edtuser, edtpassword, cmbsslmethod, cmbsslversion, btnupdate}); break;
    case 2:
        show({edtsmstoken, edtsmsuser, btncredit, btnupdate});
        setTabOrder(edtsmstoken, edtsmsuser);
        break;
    case 3: case 6: case 7:
        show({cmborigin, edtorigin, edtsubject, cmbrecipient, edtfolder, lstfolders, lstfiles, edtfilename, edtattachname, memmessage,
              btnemail});
        break;
    case 4: show({btnsendsms, btncredit}); break;
    case 8: show({cmborigin, edtorigin, edtsubject, cmbrecipient, cmbaddattach, memmessage, btnemail}); break;
    case 9:
        show({edtsubject, cmbrecipient, memmessage, btnemail});
        // In mode 9 the subject is fixed. Tab passes over the subject and the recipient, and the
        // message box takes the focus by a click.
        edtsubject->setReadOnly(true);
        edtsubject->setFocusPolicy(Qt::NoFocus);
        cmbrecipient->setFocusPolicy(Qt::NoFocus);
        memmessage->setFocusPolicy(Qt::ClickFocus);
        cmbanycc->hide();
        btncontacts->hide();
        break;
    default: break;
    }
    if (mode_ == 5) btnupdate->hide();
    // The TLS libraries: offered for download only when the mail client has none.
    btndll->setVisible(sends(mode_) && !httpHasTls());
    // Has to follow the hiding and showing above, because it decides on the two CC boxes from the
    // current answer. setContactPanel() then closes the contact boxes and takes Update away unless
    // mode 1 or 2, or an open settings panel, needs it.
    cmbanyccChange();
    setContactPanel(false);
    // The settings panel of modes 3 and 4 opens when the company's own account has no row yet.
    f400rdesettings();
    settingsShown_ = false;
    if ((mode_ == 3 || mode_ == 4) && ctx().q1flag8 == N && mailvars().foundflag == N)
        setSettingsPanel(true);
}

// Shows or hides the account boxes that modes 3 and 4 normally keep out of sight. In other modes
// just the flag changes. setContactPanel() reads that flag so that closing the contact boxes does
// not remove an Update button the settings still need.
void Tqvemail::setSettingsPanel(bool shown)
{
    settingsShown_ = shown;
    if (mode_ == 3) {
        for (QWidget* w : std::initializer_list<QWidget*>{edtfrom, edtserver, edtport, edtuser, edtpassword, cmbsslmethod, cmbsslversion, imgf1,
                                                          btnupdate})
            w->setVisible(shown);
    } else if (mode_ == 4) {
        for (QWidget* w : std::initializer_list<QWidget*>{edtsmstoken, edtsmsuser}) w->setVisible(shown);
    }
}

// Opens or closes the three contact boxes. Update appears with them and goes with them, except
// where account settings are on show too: in mode 1, closing the panel leaves the button. The
// caption of btncontacts follows the state, so it names what the next click does.
void Tqvemail::setContactPanel(bool shown)
{
    contactShown_ = shown;
    for (QWidget* w : std::initializer_list<QWidget*>{edtourmail, edtcell, edtcontact}) w->setVisible(shown);
    if (shown) btnupdate->show();
    else if (!(mode_ == 1 || mode_ == 2 || settingsShown_)) btnupdate->hide();
    btncontacts->setText(shown ? QStringLiteral("Hide Contact Details") : QStringLiteral("Change Contact Details"));
}

void Tqvemail::fillBoxes()
{
    const Context& c = ctx();
    const MailSettings& s = mailvars();
    // Raised until the end of the method, so that setting the two SSL combos does not mark the
    // settings as changed.
    filling_ = true;
    // The company's own row, never the built-in account's host, mailbox or password.
    CompanyMailRow row;
    const bool found = readCompanyMailRow(row);
    edtfrom->setText(c.compemail.trimmed());
    edtserver->setText(row.server);
    edtuser->setText(row.user);
    // A row without a usable port (none, or 0) shows the standard one, so that the screen's own
    // settings save as they stand.
    const int storedPort = row.port.toInt();
    // A stored "587" is shown as it is. "70000" fails the range test, and text that is not a
    // number converts to 0 and fails it too, so both show 465.
    edtport->setText(found && storedPort >= 1 && storedPort <= 65535 ? row.port : QStringLiteral("465"));
    // An empty method falls back to the one in mailvars(), an empty version to the fixed "TLS v1".
    cmbsslmethod->setCurrentText(found && !row.sslmethod.isEmpty() ? row.sslmethod : s.sslmethod);
    cmbsslversion->setCurrentText(found && !row.sslversion.isEmpty() ? row.sslversion : QStringLiteral("TLS v1"));
    // The stored password is not put in the box, not even masked; the placeholder just says that
    // one is kept. The SMS token below is treated the same way, so an empty box does not mean that
    // nothing is stored.
    edtpassword->clear();
    edtpassword->setPlaceholderText(row.passwordKept ? QStringLiteral("(kept; type to change)") : QString());
    edtsmsuser->setText(row.smsuser);
    edtsmstoken->clear();
    edtsmstoken->setPlaceholderText(row.tokenKept ? QStringLiteral("(kept; type to change)") : QString());
    edtourmail->setText(c.compemail.trimmed());
    edtcell->setText(c.c2cell.trimmed());
    edtcontact->setText(c.c2contact.trimmed());
    // With the built-in account in force the mail boxes of the send modes are not edited here.
    const bool builtIn = c.q1flag8 != N;
    if (mode_ == 3) {
        // The flag is passed on as it is, so a refill also makes the boxes editable again when the
        // built-in account is no longer in force.
        for (QLineEdit* e : {edtfrom, edtserver, edtuser, edtport}) e->setReadOnly(builtIn);
        if (builtIn) edtpassword->hide();
    }
    filling_ = false;
}

// Takes a snapshot of the boxes for the check, the confirmation and the message. Later edits to
// the boxes do not reach a form already taken.
EmailForm Tqvemail::form() const
{
    EmailForm f;
    f.mode = mode_;
    f.fromAddress = edtfrom->text();
    f.contact = edtcontact->text();
    f.cell = edtcell->text();
    f.subject = edtsubject->text();
    // Mode 9 does not show the originator boxes, so the contact person is used directly, cut to
    // the 20 characters edtorigin holds.
    f.originator = mode_ == 9 ? ctx().c2contact.trimmed().left(20) : edtorigin->text();
    f.message = memmessage->toPlainText().left(500);
    f.contactPanelOpen = contactShown_;
    f.fileChosen = fileChosen_;
    // The yes/no answer counts in mode 8 alone. The other sending modes have no such question and
    // attach a file in any case.
    f.addAttachment = mode_ == 8 && cmbaddattach->currentText() == kYes;
    f.attachType = cmbattachtype->currentText();
    f.filePath = edtfilename->text();
    f.folderBox = edtfolder->text();
    f.recipientName = cmbrecipient->currentText();
    f.recipientAddress = edtrecipient->text();
    f.ccYes = cmbanycc->currentText() == kYes;
    return f;
}

// A typed token wins, so it can be tried before it is saved; an empty box falls back to the stored
// one, read afresh. Blanks are removed from the typed token only: with removeBlanks "12 34"
// becomes "1234", and a box holding just blanks counts as empty. A stored token is returned
// unaltered.
QString Tqvemail::tokenFromBox(bool removeBlanks) const
{
    QString t = edtsmstoken->text();
    if (removeBlanks) t.remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        f400rdesettings();
        t = mailvars().smstoken;
    }
    return t;
}

// Brings the address and emailto into line with the chosen name. Text that matches no staff name
// is replaced by entry 1. h203loadguys() sets emailtoname on the way.
void Tqvemail::cmbrecipientChange()
{
    if (filling_) return;
    int entry = entryOf(cmbrecipient->currentText().trimmed());
    if (entry == 0) entry = 1;
    filling_ = true;
    h203loadguys(*cmbrecipient, entry, edtrecipient);
    filling_ = false;
    mailvars().emailto = edtrecipient->text();
}

// Steps to the next name and wraps round: with eight names, 3 goes to 4 and 8 goes back to 1. An
// unknown name looks up as 0 and so also lands on 1.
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

// "Operator" stays in the combo as typed, while another text that is not in the staff list is
// replaced by the first name. The name to send under goes to edtorigin, cut to 20 characters.
void Tqvemail::cmboriginChange()
{
    if (filling_) return;
    QString shown;
    const QString name = originatorName(cmborigin->currentText(), ctx().c2contact, &shown).left(20);
    if (cmborigin->currentText().trimmed() != QLatin1String("Operator") && shown != cmborigin->currentText().trimmed()) {
        // setCurrentText() emits the very signal that led here; the flag makes that nested call
        // return at once.
        filling_ = true;
        cmborigin->setCurrentText(shown);
        filling_ = false;
    }
    edtorigin->setText(name);
    // The sender's name that closes the payslip e-mails from now on.
    mailvars().emailoriginator = name;
}

void Tqvemail::cmbanyccChange()
{
    if (filling_) return;
    const QString t = cmbanycc->currentText();
    // An answer other than the two offered becomes Yes.
    if (t != kYes && t != kNo) {
        filling_ = true;
        cmbanycc->setCurrentText(kYes);
        filling_ = false;
    }
    // The CC boxes appear for a Yes in modes 3, 6, 7 and 8. Mode 9 starts with Yes as well, but
    // neither the question nor these boxes are shown there.
    const bool yes = cmbanycc->currentText() == kYes && mode_ != 9 && sends(mode_);
    cmbccopy->setVisible(yes);
    edtccaddr->setVisible(yes);
    if (cmbanycc->currentText() == kYes) emailccno_ = 1;
}

// Goes through setCurrentText() so that the change signal runs cmbanyccChange(), which updates the
// CC boxes.
void Tqvemail::cmbanyccDblClick() { cmbanycc->setCurrentText(cmbanycc->currentText() == kYes ? kNo : kYes); }

void Tqvemail::cmbccopyChange()
{
    if (filling_) return;
    int entry = entryOf(cmbccopy->currentText().trimmed());
    if (entry == 0) entry = 1;
    // h203loadguys() overwrites emailtoname with the CC name; the main recipient's name is saved
    // here and put back after the call.
    const QString keepName = mailvars().emailtoname;
    filling_ = true;
    h203loadguys(*cmbccopy, entry, edtccaddr);
    filling_ = false;
    mailvars().emailtoname = keepName;
    emailccno_ = entry;
    emailccaddr_ = edtccaddr->text();
}

void Tqvemail::setAttachmentShown(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edtattachname, lstfolders, lstfiles, cmbattachtype, edtfolder, edtfilename})
        w->setVisible(shown);
}

void Tqvemail::cmbaddattachChange()
{
    if (filling_) return;
    const QString t = cmbaddattach->currentText();
    if (t != kYes && t != kNo) {
        filling_ = true;
        cmbaddattach->setCurrentText(kYes);
        filling_ = false;
    }
    setAttachmentShown(mode_ != 9 && cmbaddattach->currentText() == kYes);
    // Goes back to "Backup" under the flag, so the type handler does not react and the picker runs
    // once, from the call below. It runs for a No as well; what keeps the file out of the message
    // then is addAttachment in form().
    filling_ = true;
    cmbattachtype->setCurrentText(QStringLiteral("Backup"));
    filling_ = false;
    attachmentPicker();
}

void Tqvemail::cmbaddattachDblClick() { cmbaddattach->setCurrentText(cmbaddattach->currentText() == kYes ? kNo : kYes); }

void Tqvemail::cmbattachtypeChange()
{
    if (filling_) return;
    const QString t = cmbattachtype->currentText();
    if (t != QLatin1String("Backup") && t != QLatin1String("PDF") && t != QLatin1String("CSV")) {
        filling_ = true;
        cmbattachtype->setCurrentText(QStringLiteral("Backup"));
        filling_ = false;
    }
    attachmentPicker();
}

// Cycles from Backup to PDF to CSV and round again; the change signal then runs the picker.
void Tqvemail::cmbattachtypeDblClick()
{
    const QString t = cmbattachtype->currentText();
    cmbattachtype->setCurrentText(t == QLatin1String("Backup") ? QStringLiteral("PDF") : t == QLatin1String("PDF") ? QStringLiteral("CSV") : QStringLiteral("Backup"));
}

// Points the folder and file lists at the place for the chosen type. filter_ must be set before
// folderChange(), which lists the files through it. For PDF and CSV no file counts as chosen until
// the user picks one; the backup branch puts in a default name and returns early.
void Tqvemail::attachmentPicker()
{
    Context& c = ctx();
    const QString type = cmbattachtype->currentText();
    QString folder;
    if (type == QLatin1String("PDF")) {
        folder = c.pdffolder;
        filter_ = QStringLiteral("*.pdf");
    } else if (type == QLatin1String("CSV")) {
        folder = c.csvfolder;
        filter_ = QStringLiteral("*.") + c.outfileext;
    } else {
        const QString ext = c.p7flag94 == QLatin1String("C") ? QStringLiteral(".gdb") : QStringLiteral(".zip");
        filter_ = QStringLiteral("*") + ext;
        b60csvfolder();
        if (mode_ == 9) {
            b59logfolder();
            folder = c.logfolder;
        } else {
            // p7flag88 is tested first: when it is Y the letter is "Y" whatever p7flag87 holds.
            // The letter is set before b61subfolders() runs, and outfolder is read after it.
            c.kindletter = c.p7flag88 == Y ? QStringLiteral("Y") : c.p7flag87 != N ? QStringLiteral("N") : QStringLiteral("A");
            b61subfolders();
            folder = c.outfolder;
        }
        folderChange(folder);
        // The default backup name counts as chosen.
        edtfilename->setText(joinPath(folder, QStringLiteral("quorinm") + ext));
        fileChosen_ = true;
        return;
    }
    folderChange(folder);
}

// Moves both lists to another folder and drops the earlier file choice. edtfolder is set before
// listFiles() is called because that method reads the folder from the box.
void Tqvemail::folderChange(const QString& folder)
{
    Context& c = ctx();
    // Resolves the ".." row: activating it in C:/data/zip asks for C:/data/zip/.., which becomes
    // C:/data here.
    const QString f = QDir::cleanPath(folder);
    c.csvfolder = f;
    edtfolder->setText(f);
    lstfolders->clear();
    // Added by hand, since the listing below leaves out the dot entries; it is the way up to the
    // parent folder.
    lstfolders->addItem(QStringLiteral(".."));
    for (const QString& d : QDir(f).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) lstfolders->addItem(d);
    listFiles();
    edtfilename->setText(lstfiles->currentItem() ? joinPath(f, lstfiles->currentItem()->text()) : QString());
    fileChosen_ = false;
}

void Tqvemail::listFiles()
{
    // Clearing and refilling the list must not run fileChange() through the current-row signal, as
    // that would count a file as chosen without the user's doing.
    const QSignalBlocker quiet(lstfiles);
    lstfiles->clear();
    for (const QString& n : QDir(edtfolder->text()).entryList({filter_}, QDir::Files, QDir::Name)) lstfiles->addItem(n);
}

void Tqvemail::fileChange()
{
    QListWidgetItem* item = lstfiles->currentItem();
    // With no current row the previous choice stays as it was.
    if (!item) return;
    const QString path = joinPath(edtfolder->text(), item->text());
    edtfilename->setText(path);
    // This box holds 45 characters, so a long path is cut for display. The send takes the full
    // path from edtfilename.
    edtattachname->setText(path.left(45));
    vars().outfilepath = path;
    const QFileInfo fi(path);
    lbllastmod->setVisible(fi.exists());
    if (fi.exists()) lbllastmod->setText(QStringLiteral("Last Modified ") + fi.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    fileChosen_ = true;
}

void Tqvemail::btncontactsClick() { setContactPanel(!contactShown_); }

// Gathers the boxes and hands them to saveEmailSettings() to store. Besides the button and F9, it
// is reached from the port box's Escape and from the save questions asked on sending and on
// closing.
void Tqvemail::btnupdateClick()
{
    EmailSettingsForm f;
    f.mode = mode_;
    f.ourEmail = edtourmail->text();
    f.contact = edtcontact->text();
    f.cell = edtcell->text();
    f.server = edtserver->text();
    f.user = edtuser->text();
    f.password = edtpassword->text();
    f.sslmethod = cmbsslmethod->currentText();
    f.sslversion = cmbsslversion->currentText();
    f.port = edtport->text();
    f.smsuser = edtsmsuser->text();
    f.smstoken = edtsmstoken->text();
    // With the built-in account in force the send screen's mail boxes are not the company's to store.
    if (mode_ == 3 && ctx().q1flag8 != N) f.mode = 6;
    // On any result but Written the boxes keep what was typed and the changed mark stays, so the
    // user can correct and try again. After a save, the settings are read back and shown, which
    // empties the password and token boxes.
    if (saveEmailSettings(f) != EmailSave::Written) return;
    f400rdesettings();
    fillBoxes();
    mailvars().changed = N;
}

// Checks, confirms and sends, in that order. A refused entry or a No to the confirmation returns
// with the screen still open and nothing sent. Past the confirmation the screen closes at the end,
// whatever became of the send.
void Tqvemail::btnemailClick()
{
    const EmailForm f = form();
    takeEmailForm(f);
    if (const std::optional<EntryRefusal> refusal = emailEntryCheck(f)) {
        dialogs().message(refusal->text);
        // The panel is switched before the focus is set: the box at fault may be one of the
        // contact boxes, and a hidden box fails the visibility test below.
        if (refusal->togglePanel) setContactPanel(!contactShown_);
        if (QWidget* w = findChild<QWidget*>(refusal->focus); w && w->isVisible()) w->setFocus();
        return;
    }
    // Asked while the contact panel is open. The message still uses the form taken at the start,
    // not the boxes as refilled by the save.
    if (contactShown_ && mailvars().changed == Y && dialogs().confirm(kSaveChanges)) btnupdateClick();
    QString sizeText;
    if (mode_ == 8 && f.addAttachment) sizeText = n310showsizes(f.filePath);
    const Recipient r = findRecipient(f.recipientName, f.recipientAddress, mailvars().emailtoname);
    MailSettings& s = mailvars();
    s.emailto = r.to;
    s.emailtoname = r.name;
    if (!dialogs().confirm(emailConfirmationText(f, r, sizeText))) return;

    // Keeps a second click from starting another send while this one is under way; the exit image
    // is hidden for the same stretch.
    btnemail->setEnabled(false);
    btncontacts->hide();
    imgexit->hide();
    if (mode_ == 9) {
        sendBackup(f, r);
    } else {
        // An empty path means no attachment, which happens in mode 8 alone, when the user answered
        // No.
        const QString attach = (mode_ == 8 && !f.addAttachment) ? QString() : f.filePath;
        const MailMessage m = emailScreenMessage(f, r, attach);
        // With the built-in account the TLS mode comes from the settings in memory, otherwise from
        // the combo as it stands, saved or not.
        const int tls = ctx().q1flag8 != N ? tlsModeNumber(mailvars().sslmethod) : tlsModeNumber(cmbsslmethod->currentText());
        if (mode_ == 8) s.emailsubject = edtsubject->text();
        transmitEmail(m, mode_, tls, r.name);
        lblprogress->hide();
    }
    btnemail->setEnabled(true);
    // Tells closeEvent() to skip its save question, which was already put above if it was due.
    closing_ = true;
    close();
}

// Makes a new backup and mails that file, so the path comes from the maker's lastzip and not from
// the file boxes. It can stop at three points: no backup made, a file that cannot be sent by
// e-mail, or a No from the user. btnemailClick() closes the screen after each of them.
void Tqvemail::sendBackup(const EmailForm& f, const Recipient& r)
{
    Context& c = ctx();
    c.q1flag20 = QStringLiteral("M");
    lblprogress->setText(QStringLiteral("Creating Log file for Email Backup"));
    lblprogress->show();
    // Paints at once; an ordinary update would wait for the event loop, which does not run again
    // until this work lets it.
    lblprogress->repaint();
    if (!emailBackupMaker()()) return;
    const QString path = backupvars().lastzip;
    const QString size = n310showsizes(path);
    if (!backupSendable(path)) {
        dialogs().message(QStringLiteral("The File Size of ") + path + size + QStringLiteral(" which cannot be sent by email") +
                          QStringLiteral(" Please contact Brelcove for help with using the alternative WeTransfer"));
        return;
    }
    if (!dialogs().confirm(QStringLiteral("The backup is now complete. \n\rThe File Size of ") + path + size +
                           QStringLiteral("\n\r Are you sure you want to Continue")))
        return;
    lblprogress->setText(QStringLiteral("Sending Backup via Email"));
    lblprogress->setStyleSheet(QStringLiteral("color: black"));
    MailSettings& s = mailvars();
    s.emailsubject = edtsubject->text();
    // The form was taken before the backup existed, so a copy gets the real path and the caller's
    // form stays as it was.
    EmailForm withFile = f;
    withFile.filePath = path;
    const MailMessage m = emailScreenMessage(withFile, r, path);
    transmitEmail(m, 9, tlsModeNumber(c.q1flag8 != N ? s.sslmethod : cmbsslmethod->currentText()), r.name);
    lblprogress->hide();
}

// Asks the SMS service for the remaining credit, using the typed token or else the stored one,
// without blanks if typed. The result boxes start hidden and are shown here. On an error the box
// keeps its earlier text.
void Tqvemail::btncreditClick()
{
    btncredit->setEnabled(false);
    lblcredit->show();
    edtcredit->show();
    const SmsReply r = smsRequest(edtsmsuser->text().trimmed(), tokenFromBox(true), QStringLiteral("cr"));
    if (!r.ok)
        dialogs().error(QStringLiteral("Could not get credit.\r") + r.error);
    else
        edtcredit->setText(r.credit);
    btncredit->setEnabled(true);
}

// Sends a test message. The number and text come from the program's settings, not from boxes on
// the screen, and without a number no request is made. Unlike the credit request, it leaves blanks
// in a typed token.
void Tqvemail::btnsendsmsClick()
{
    const QString number = setting(kSmsTestNumberSetting).toString().trimmed();
    const QString text = setting(kSmsTestTextSetting, QStringLiteral("Quorin test message")).toString();
    if (number.isEmpty()) {
        dialogs().message(QStringLiteral("No number is set up for the test message."));
        return;
    }
    const SmsReply r = smsRequest(edtsmsuser->text().trimmed(), tokenFromBox(false), QStringLiteral("pv"), number, text);
    dialogs().message(r.ok ? QStringLiteral("sent ok") : r.error);
}

void Tqvemail::btndllClick()
{
    // n75rdweb() takes no argument, so the page address is passed through the shared context and
    // must be set before the call.
    ctx().weblink = setting(kTlsDownloadSetting, QStringLiteral("https://www.quorin.co.zw/downloads")).toString().trimmed();
    n75rdweb();
}

void Tqvemail::imgf1Click()
{
    // The walkthrough of the mail client's settings (the report engine's help form), when this
    // build has it.
    if (QDialog* help = screens().create(QStringLiteral("Tqvehelp"), this)) {
        // The form is a child of this screen, but it is deleted at once; otherwise each click on
        // Help would leave one more in memory until this screen goes.
        screens().runModal(help);
        delete help;
        return;
    }
    dialogs().message(QStringLiteral("The e-mail settings help is not in this version of the program."));
}

// Handles double-clicks in the combo boxes and keys in the port box. Returning true ends the event
// there, so a double-click moves to the next choice instead of selecting a word.
bool Tqvemail::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbrecipient->lineEdit()) { cmbrecipientDblClick(); return true; }
        if (watched == cmbanycc->lineEdit()) { cmbanyccDblClick(); return true; }
        if (watched == cmbaddattach->lineEdit()) { cmbaddattachDblClick(); return true; }
        if (watched == cmbattachtype->lineEdit()) { cmbattachtypeDblClick(); return true; }
        if (watched == cmbccopy->lineEdit()) {
            // Steps on with wrap-round like the recipient box, but through setCurrentText(), so
            // that cmbccopyChange() runs and restores the recipient's name.
            int entry = entryOf(cmbccopy->currentText().trimmed()) + 1;
            if (entry > mailvars().guycount) entry = 1;
            cmbccopy->setCurrentText(mailvars().guynames.value(entry));
            return true;
        }
    }
    if (watched == edtport && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // In the port box Escape saves the settings. The key is consumed here, so it does not
        // reach keyPressEvent(), which would close the screen.
        if (k->key() == Qt::Key_Escape) {
            btnupdateClick();
            return true;
        }
        // The message only when the company's messages are on (q1flag8 "N"); the beep always.
        if (refuseNumberKey(k, NumericSet::Digits, ctx().q1flag8 == N ? nonNumericField() : QString()))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Escape uses close() rather than the base class's reject(), so that closeEvent() runs and can ask
// about unsaved changes. Enter moves to the next box, except in the message box, which takes the
// key itself as a new line.
void Tqvemail::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F9: btnupdateClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Offers to save when the contact panel is open and something was changed. The screen closes
// whatever the answer, and also when the save is refused. closing_ is cleared again so that the
// question works if the same dialog is shown once more.
void Tqvemail::closeEvent(QCloseEvent* e)
{
    if (!closing_ && contactShown_ && mailvars().changed == Y && dialogs().confirm(kSaveChanges)) btnupdateClick();
    closing_ = false;
    QDialog::closeEvent(e);
}

} // namespace qv
