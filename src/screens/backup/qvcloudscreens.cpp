/*
 * Holds the dialogs around the cloud service: logging in, adding a comment to an upload, switching
 * the beta on or off with a token check and logout, and browsing and restoring stored backups. The
 * dialogs ask and report, while the requests, token storage and parsing sit in functions they
 * call. The restore dialog fetches a token and a first listing when it is first shown, then uses
 * that token for each folder it opens and for the restore. The login and comment dialogs are
 * created by name through the screen registry, so they must be registered before their helper
 * functions are called.
 */
#include "screens/backup/qvcloudscreens.h"

#include "common/context.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Shared by the login and restore dialogs.
const QString kNoInternet = QStringLiteral("No Internet Connection!");

// Makes the exit button for the login, settings and restore dialogs. It is a child of the dialog,
// which deletes it, and a click rejects the dialog.
QToolButton* exitImage(QDialog* d)
{
    QToolButton* b = makeImage(d, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    b->setText(QStringLiteral("Exit"));
    QObject::connect(b, &QToolButton::clicked, d, &QDialog::reject);
    return b;
}

} // namespace

// ---- Connect To Cloud ------------------------------------------------------------------------

TCloudLogin::TCloudLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CloudLogin"));
    setWindowTitle(QStringLiteral("Connect To Cloud"));
    UsernameInput = makeEdit(this, "UsernameInput", {.maxLength = 25});
    PasswordInput = makeEdit(this, "PasswordInput", false);
    PasswordInput->setEchoMode(QLineEdit::Password);
    ConnectBtn = makeButton(this, "ConnectBtn", QStringLiteral("Connect"));
    imgexit = exitImage(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Username"), this), 0, 0);
    grid->addWidget(UsernameInput, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 0);
    grid->addWidget(PasswordInput, 1, 1);
    grid->addWidget(ConnectBtn, 2, 1);
    grid->addWidget(imgexit, 2, 2);
    connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtnClick(); });
    new ScreenKeys(this);
}

// Tries the login and reports the outcome. Without internet the dialog stays open and keeps what
// was typed. The other outcomes clear the password and accept the dialog, so Accepted means that
// the attempt is over, not that the login worked.
void TCloudLogin::ConnectBtnClick()
{
    const LoginOutcome out = cloudLogin(UsernameInput->text(), PasswordInput->text());
    switch (out.result) {
    case LoginResult::NoInternet:
        dialogs().message(kNoInternet);
        return;   // the screen stays open
    case LoginResult::Refused:
        dialogs().message(QStringLiteral("Failed to authenticate."));
        break;
    case LoginResult::LoggedIn:
        dialogs().message(QStringLiteral("Logged in successfully!"));
        break;
    // Both kinds of failure show the error text they carry; without one the dialog closes
    // silently.
    case LoginResult::ConnectionFailed:
    case LoginResult::Failed:
        if (!out.error.isEmpty())
            dialogs().error(out.error);
        break;
    }
    PasswordInput->clear();
    accept();
}

// Opens the login dialog and returns when it is closed. It has no parent, so the unique_ptr owns
// and deletes it. If the registry gives back no dialog, nothing is shown. The outcome is not
// returned.
void showCloudLogin()
{
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("TCloudLogin"), nullptr));
    if (d)
        screens().runModal(d.get());
}

// ---- Add Backup Comment ----------------------------------------------------------------------

TCloudBackupComment::TCloudBackupComment(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CloudBackupComment"));
    setWindowTitle(QStringLiteral("Add Backup Comment"));
    EditComment = makeEdit(this, "EditComment", {.maxLength = 150, .hint = QStringLiteral("Add deatials about the backup")});
    btnOK = makeButton(this, "btnOK", QStringLiteral("OK "));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("Backup Comment "), this));
    row->addWidget(EditComment);
    row->addWidget(btnOK);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    new ScreenKeys(this);
}

QString TCloudBackupComment::GetComment() const { return EditComment->text(); }

// Asks for the comment of an upload; the backup screen passes it to the worker as a hook. The
// result is empty when the dialog is cancelled, when nothing was typed and when the screen could
// not be created, so a caller cannot tell these apart.
QString askCloudBackupComment()
{
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("TCloudBackupComment"), nullptr));
    // The registry returns a plain QDialog, and the cast gives access to GetComment. It yields
    // null for a missing dialog as well as for one of another class.
    auto* c = dynamic_cast<TCloudBackupComment*>(d.get());
    if (!c)
        return QString();
    // The text is read while d still owns the dialog, because the edit field goes with it on
    // return.
    return screens().runModal(c) == QDialog::Accepted ? c->GetComment() : QString();
}

// ---- Cloud Settings --------------------------------------------------------------------------

Tqvcloudsettings::Tqvcloudsettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcloudsettings"));
    setWindowTitle(QStringLiteral("Cloud Settings"));
    JoinCloudDemo =
        makeCombo(this, "JoinCloudDemo", {QStringLiteral("No"), QStringLiteral("Yes")},
                  {.hint = QStringLiteral("Set Yes if you want to join the Beta for the Cloud Backups System. ")});
    btnCheckLogin = makeButton(this, "btnCheckLogin", QStringLiteral("Check Connection"),
                               {.hint = QStringLiteral("See if you're still connected for cloud backups")});
    btnLogout = makeButton(this, "btnLogout", QStringLiteral("Logout"));
    imgexit = exitImage(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Cloud Backups Beta"), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Join Cloud Backups Beta"), this), 1, 0);
    grid->addWidget(JoinCloudDemo, 1, 1);
    grid->addWidget(btnCheckLogin, 2, 0);
    grid->addWidget(btnLogout, 2, 1);
    grid->addWidget(imgexit, 3, 1);
    // currentTextChanged also fires when FormActivate sets the stored value. Until activated_ is
    // set such changes are ignored, so opening the screen does not write the setting.
    connect(JoinCloudDemo, &QComboBox::currentTextChanged, this, [this] {
        if (activated_)
            JoinCloudDemoChange();
    });
    JoinCloudDemo->installEventFilter(this);
    connect(btnCheckLogin, &QPushButton::clicked, this, [this] { btnCheckLoginClick(); });
    connect(btnLogout, &QPushButton::clicked, this, [this] { btnLogoutClick(); });
    new ScreenKeys(this);
}

void Tqvcloudsettings::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        // The flag is set after FormActivate, unlike in the backup and restore screens, because
        // the combo box handler uses it to tell the first filling from a change by the operator.
        FormActivate();
        activated_ = true;
    }
}

bool Tqvcloudsettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == JoinCloudDemo && event->type() == QEvent::MouseButtonDblClick) {
        JoinCloudDemoDblClick();
        // The double-click is used up here, so the combo box does not act on it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tqvcloudsettings::FormActivate()
{
    QPalette p = JoinCloudDemo->palette();
    p.setColor(QPalette::Base, ctx().backcolour);
    JoinCloudDemo->setPalette(p);
    JoinCloudDemo->setCurrentText(cloudBetaJoined() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Saves the choice at once; there is no separate save button. Text other than Yes or No is
// ignored. The backup screen reads the setting through cloudBetaJoined() to decide whether to show
// its upload button.
void Tqvcloudsettings::JoinCloudDemoChange()
{
    const QString t = JoinCloudDemo->currentText();
    if (t != QLatin1String("Yes") && t != QLatin1String("No"))
        return;
    if (!setCloudBetaJoined(t == QLatin1String("Yes")))
        dialogs().error(QStringLiteral("The file ") + cloudMarkerFile() + QStringLiteral(" could not be changed."));
}

// Flips the answer. Setting the text fires currentTextChanged, which saves it through
// JoinCloudDemoChange, so nothing is saved here.
void Tqvcloudsettings::JoinCloudDemoDblClick()
{
    const QString t = JoinCloudDemo->currentText();
    if (t == QLatin1String("No"))
        JoinCloudDemo->setCurrentText(QStringLiteral("Yes"));
    else if (t == QLatin1String("Yes"))
        JoinCloudDemo->setCurrentText(QStringLiteral("No"));
}

// Checks the token stored on this device. Without one the login dialog opens straight away and no
// check is made. A token found invalid also leads to the login, while a failed check only shows
// its error, since it says nothing about the token.
void Tqvcloudsettings::btnCheckLoginClick()
{
    const QString token = storedCloudToken();
    if (token.isEmpty()) {
        dialogs().message(QStringLiteral("You are not logged in on this device. Please log in to your account."));
        showCloudLogin();
        return;
    }
    const TokenCheckOutcome out = checkCloudToken(token);
    switch (out.result) {
    case TokenCheck::Valid:
        dialogs().message(QStringLiteral("You are still connected."));
        break;
    case TokenCheck::Invalid:
        dialogs().message(QStringLiteral("You are no longer logged in. Please re-enter your credentials."));
        showCloudLogin();
        break;
    // This outcome ends the check without a message.
    case TokenCheck::NotAnObject:
        break;
    case TokenCheck::BadAnswer:
    case TokenCheck::Failed:
        dialogs().error(out.error);
        break;
    }
}

// Three outcomes are told apart: the token was forgotten, it failed with a reason in error, or it
// failed without one and gets the general text.
void Tqvcloudsettings::btnLogoutClick()
{
    QString error;
    if (forgetCloudToken(&error))
        dialogs().message(QStringLiteral("Your device has been logged out."));
    else if (!error.isEmpty())
        dialogs().error(QStringLiteral("Error: ") + error);
    else
        dialogs().message(QStringLiteral("Failed to log out, please try again."));
}

// ---- Restore Cloud Backups -------------------------------------------------------------------

TCloudRestore::TCloudRestore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CloudRestore"));
    setWindowTitle(QStringLiteral("Restore Cloud Backups"));
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    lblversion = makeLabel(this, "lblversion", QString());
    ExplainerMemo = makeMemo(this, "ExplainerMemo", QString());
    auto* lblCloudPath = makeLabel(this, "lblCloudPath", QStringLiteral("Cloud Location "));
    edtCloudPath = makeEdit(this, "edtCloudPath", true);
    auto* Label4 = makeLabel(this, "Label4", QStringLiteral("Cloud Folders (Directories)"));
    lstChildDirectories = makeNamed<QListWidget>(this, "lstChildDirectories");
    auto* Label6 = makeLabel(this, "Label6", QStringLiteral("Files in Folder"));
    ListView1 = makeNamed<QTreeWidget>(this, "ListView1");
    ListView1->setRootIsDecorated(false);
    // The column order is shared with FillListView, and btnRestoreClick reads the name from column
    // 0 and the id from column 5. Moving a column means changing all three.
    ListView1->setColumnCount(7);
    ListView1->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Uploader"), QStringLiteral("Date"), QStringLiteral("Time"),
                                QStringLiteral("Size"), QStringLiteral("id"), QStringLiteral("CloudPath")});
    ListView1->setColumnHidden(5, true);
    ListView1->setColumnHidden(6, true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lblExtract = makeLabel(this, "lblExtract", QStringLiteral("Extract to "));
    edtExtract = makeEdit(this, "edtExtract", true);
    lblExtract->hide();
    edtExtract->hide();
    btnRestore = makeButton(this, "btnRestore", QStringLiteral("Restore Selected Backup"));
    lblRetrievingFolder = makeLabel(this, "lblRetrievingFolder", QStringLiteral("Retrieving Folder Contents..."));
    lblRetrievingFolder->hide();
    ProgressLabel = makeLabel(this, "ProgressLabel", QString());
    ProgressLabel->hide();
    gaugeProgress = makeNamed<QProgressBar>(this, "gaugeProgress");
    gaugeProgress->setRange(0, 100);
    gaugeProgress->hide();
    imgexit = exitImage(this);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(edtcompany, row, 0);
    grid->addWidget(edtcompanyname, row, 1);
    grid->addWidget(lblversion, row++, 2);
    grid->addWidget(lblCloudPath, row, 0);
    grid->addWidget(edtCloudPath, row++, 1, 1, 2);
    grid->addWidget(Label4, row, 0);
    grid->addWidget(Label6, row++, 1);
    grid->addWidget(lstChildDirectories, row, 0);
    grid->addWidget(ListView1, row++, 1, 1, 2);
    grid->addWidget(ExplainerMemo, row++, 0, 1, 3);
    grid->addWidget(lblExtract, row, 0);
    grid->addWidget(edtExtract, row++, 1, 1, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(lblRetrievingFolder);
    all->addWidget(ProgressLabel);
    all->addWidget(gaugeProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRestore);
    buttons->addWidget(imgexit);
    all->addLayout(buttons);

    connect(lstChildDirectories, &QListWidget::itemDoubleClicked, this, [this] { changeDirectory(); });
    // The extract fields are hidden first on each change of selection and shown again only if a
    // row is selected, so a cleared selection leaves them hidden.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        ListView1Change();
        if (!ListView1->selectedItems().isEmpty())
            ListView1OnSelectItem();
    });
    connect(btnRestore, &QPushButton::clicked, this, [this] { btnRestoreClick(); });
    new ScreenKeys(this);
}

void TCloudRestore::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        // Set before FormActive, which can show message boxes, so that another show event
        // meanwhile does not load the listing twice.
        activated_ = true;
        FormActive();
    }
}

// Rejects the dialog from the event loop instead of at once. FormActive runs inside the show
// event, before the modal loop has started, and a direct reject() there would have no loop to end.
// The timer is tied to this dialog and does not fire once it is gone.
void TCloudRestore::closeLater() { QTimer::singleShot(0, this, &QDialog::reject); }

// Fills the company fields, then gets the token and the first listing. Without internet, a token
// or a listing there is nothing to browse, so each of these failures closes the screen.
void TCloudRestore::FormActive()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    lblversion->setText(c.versioncaption);
    ExplainerMemo->setPlainText(
        QStringLiteral("This program will get a selected backup, download it from the cloud, and restore it to your \"Quorin\\files\" folder.\n\n"
                       "Please select a backup file to restore from the \"Files in Folder\" table above.\n\n"
                       "You can change the folder you are viewing by selecting a folder from the \"Cloud Folders\" dropdown or the folder list below it.\n\n"));
    if (!IsInternetAvailable()) {
        dialogs().message(kNoInternet);
        closeLater();
        return;
    }
    lblRetrievingFolder->show();
    // Kept for the life of the dialog: changeDirectory and btnRestoreClick send this same token.
    token_ = GetAuthToken();
    if (token_.isEmpty()) {
        closeLater();
        return;
    }
    const auto client = CreateHttpClient();
    const CloudReply r = requestCloudListing(*client, token_, c.c2comp, QString());
    if (!r.ok) {
        dialogs().message(QStringLiteral("Failed to connect to the cloud."));
        closeLater();
        return;
    }
    ParseDirectoryResponse(r.body);
    lblRetrievingFolder->hide();
}

// Shows one listing reply: the folder tree, the path and the files. A reply that is not an object
// leaves the previous contents in place.
void TCloudRestore::ParseDirectoryResponse(const QByteArray& reply)
{
    const CloudListing l = parseCloudListing(reply);
    if (!l.isObject)
        return;
    lstChildDirectories->clear();
    lstChildDirectories->addItems(cloudTreeLines(l));
    const QString path = l.segments.join(QLatin1Char('\\'));
    edtCloudPath->setText(path);
    // Marks the line of the open folder. Segments ABC and 2024 show the path ABC\2024 and select
    // row 1. Selecting a row in code is no double-click, so this does not request the folder
    // again.
    if (!l.segments.isEmpty())
        lstChildDirectories->setCurrentRow(int(l.segments.size()) - 1);
    FillListView(l.files);
    // A reply can carry an error along with its contents, so the error is shown after the lists
    // are filled.
    if (!l.error.isEmpty())
        dialogs().error(l.error);
}

// Rebuilds the file list with the values in header order. The id is stored as text in a hidden
// column and turned back into a number for the restore.
void TCloudRestore::FillListView(const std::vector<CloudFile>& files)
{
    ListView1->clear();
    for (const CloudFile& f : files)
        ListView1->addTopLevelItem(new QTreeWidgetItem(
            QStringList{f.file, f.user, f.date, f.time, FormatBytes(f.filesize), QString::number(f.id), f.savepath}));
}

// Opens the folder that was double-clicked. Its cloud path is worked out from the lines of the
// whole tree and the row number, then made relative to the company code. A failed request closes
// the screen.
void TCloudRestore::changeDirectory()
{
    lblExtract->hide();
    edtExtract->hide();
    const int selected = lstChildDirectories->currentRow();
    if (selected < 0)
        return;
    QStringList lines;
    for (int i = 0; i < lstChildDirectories->count(); ++i)
        lines << lstChildDirectories->item(i)->text();
    const QString code = ctx().c2comp;
    const QString relative = cloudRelativePath(cloudPathOfLine(lines, selected), code);
    // With code ABC, the relative path 2024\June shows as ABC\2024\June, and an empty one shows as
    // ABC alone.
    edtCloudPath->setText(relative.isEmpty() ? code : code + QLatin1Char('\\') + relative);
    lblRetrievingFolder->show();
    const auto client = CreateHttpClient();
    // A null relative path is turned into an empty one, so opening a folder does not send the null
    // string that FormActive uses for the first listing.
    const CloudReply r = requestCloudListing(*client, token_, code, relative.isNull() ? QStringLiteral("") : relative);
    if (!r.ok) {
        dialogs().message(QStringLiteral("Failed to load folder. \r\n") + r.error);
        closeLater();
        return;
    }
    ParseDirectoryResponse(r.body);
    lblRetrievingFolder->hide();
}

void TCloudRestore::ListView1OnSelectItem()
{
    // A cloud restore replaces this company's database, whatever the backup is called.
    const Context& c = ctx();
    // Without a database folder the folder of the database file is shown, so D:/data/abc.db gives
    // D:/data. The field is for the operator to see; btnRestoreClick does not read it.
    edtExtract->setText(c.dbfolder.isEmpty() ? QFileInfo(c.dbfile).path() : c.dbfolder);
    lblExtract->show();
    edtExtract->show();
}

void TCloudRestore::ListView1Change()
{
    lblExtract->hide();
    edtExtract->hide();
}

// Downloads and restores the selected backup. A missing selection, no internet or a refused
// confirmation leaves the screen as it was. Once the restore has started the dialog closes either
// way, and its result says whether the database was replaced.
void TCloudRestore::btnRestoreClick()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    // The current row may not be selected, and a restore must act on a row the operator can see is
    // chosen.
    if (!item || !item->isSelected()) {
        dialogs().message(QStringLiteral("Please Choose a Backup File to Restore"));
        return;
    }
    const QString name = item->text(0);
    const qint64 id = item->text(5).toLongLong();
    if (!IsInternetAvailable()) {
        dialogs().message(kNoInternet);
        return;
    }
    if (!dialogs().okCancel(QStringLiteral("Are you sure you want to restore ") + name + QStringLiteral("?")))
        return;
    // Stops a second restore from being started during this one. It is not enabled again because
    // both ways out below close the dialog.
    btnRestore->setEnabled(false);
    ProgressLabel->setText(QStringLiteral("Downloading ") + name + QStringLiteral("... "));
    ProgressLabel->show();
    gaugeProgress->setValue(0);
    gaugeProgress->show();
    const auto client = CreateHttpClient();
    // The first callback moves the bar, whose range is 0 to 100, and the second shows the number
    // of the retry. Both use this dialog's widgets, so it has to stay alive until the call
    // returns.
    const CloudRestoreOutcome out = restoreCloudBackup(
        *client, token_, id, [this](int p) { gaugeProgress->setValue(p); },
        [this, name](int k) { ProgressLabel->setText(QStringLiteral("Retrying to download ") + name + QStringLiteral(" attempt: ") + QString::number(k)); });
    // The error text decides what is shown, and out.restored alone decides how the dialog closes.
    if (!out.error.isEmpty()) {
        dialogs().error(out.error);
        ProgressLabel->setText(QStringLiteral("Download Failed."));
    } else {
        ProgressLabel->hide();
    }
    gaugeProgress->hide();
    // The screen closes accepted only when the company was restored.
    if (out.restored) {
        dialogs().message(QStringLiteral("Restored File ") + name);
        accept();
    } else {
        reject();
    }
}

} // namespace qv
