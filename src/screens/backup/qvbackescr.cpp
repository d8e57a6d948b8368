/*
 * Builds the backup dialog and runs its two jobs: zipping the company's database into a chosen
 * folder and sending a listed file to the cloud. A folder choice goes from the drive box or
 * directory list through directtooldDblClick into backupvars(), where folderchosen says whether it
 * may be used; btnzipClick tests that before calling a24newzip. The fields are filled on the first
 * show, with the database connection open for that time. An upload is a thread held in upload_
 * that reports into this dialog through hooks, so endUpload has to run before the dialog goes
 * away.
 */
#include "screens/backup/qvbackescr.h"

#include "backup/cloudupload.h"
#include "backup/localbackup.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "screens/backup/folderlists.h"
#include "screens/backup/qvcloudscreens.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

// <folder>\<name> without a doubled separator at a root.
QString inFolder(const QString& folder, const QString& name)
{
    // The condition is the whole "or" expression: "C:/" and "a.zip" give "C:/a.zip", while
    // "D:/bak" and "a.zip" give "D:/bak/a.zip".
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The connection opened for the work of the activation when the caller had closed it, and closed
// again afterwards (the backup itself runs with it closed).
class OpenForActivation {
public:
    // opened_ records whether this object did the opening, so a connection that was already open
    // stays open afterwards. If open() throws, the destructor does not run and nothing is closed.
    OpenForActivation() : opened_(!dm().ibquorin.isOpen())
    {
        if (opened_)
            dm().ibquorin.open();
    }
    ~OpenForActivation()
    {
        if (!opened_)
            return;
        // An exception leaving a destructor ends the program, so a DbError on closing is shown to
        // the operator instead.
        try {
            dm().closeAll();
            dm().ibquorin.close();
        } catch (const DbError& e) {
            dialogs().error(e.message());
        }
    }

private:
    bool opened_;
};

// The folder of the company's database, where no backup may go.
bool isWorkingFolder(const QString& folder)
{
    const Context& c = ctx();
    // When no database folder is set, the folder holding the database file counts as the working
    // folder.
    return sameFolder(folder, c.dbfolder.isEmpty() ? QFileInfo(c.dbfile).path() : c.dbfolder);
}

// One wording for both refusals: when the folder is picked and when the backup is started.
const QString kWorkingFolderRefused =
    QStringLiteral("You cannot back up to the working Folder - Please choose another backup folder ");

} // namespace

Tqvbacke::Tqvbacke(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvbacke"));
    setWindowTitle(QStringLiteral("Backup Database"));
    buildForm();
}

// A dialog deleted without being closed does not pass through done(), so the upload is ended here
// too. The destructor is defined in this file because unique_ptr needs the complete thread class
// to delete it.
Tqvbacke::~Tqvbacke() { endUpload(); }

void Tqvbacke::buildForm()
{
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    lblversion = makeLabel(this, "lblversion", QString());
    Label7 = makeLabel(this, "Label7", QStringLiteral("Back up Quorin Database (Vavarod.IRU)"));
    // The list comes before the drive box, which keeps the pointer to it for its own handler.
    directto = new DirectoryList(this);
    drvto = new DriveBox(this, directto);
    edtdirectto = makeEdit(this, "edtdirectto", true);
    edtfile = makeEdit(this, "edtfile", false);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtnewfolder = makeEdit(this, "edtnewfolder", false);
    ListView1 = makeFileList(this, {QStringLiteral("Filename"), QStringLiteral("Date"), QStringLiteral("Time"),
                                    QStringLiteral("filepath")});
    btnzip = makeButton(this, "btnzip", QStringLiteral("Regular &Zip Backup"));
    btnsize = makeButton(this, "btnsize", QStringLiteral("&Display Backup Sizes"));
    btncreate = makeButton(this, "btncreate", QStringLiteral("&Create New Sub Folder"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    // btnexit stays hidden and serves as the target of imgexit, whose click is passed on to it and
    // so reaches btnexitClick.
    btnexit->hide();
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.text = QStringLiteral("Exit")});
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait while files are being backed up"));
    lblwait->hide();
    btnUpload = makeImage(this, "btnUpload", QStringLiteral("Click to upload backup to cloud"), {.text = QStringLiteral("Upload")});
    // Hidden until FormActivate has asked whether the cloud beta is joined.
    btnUpload->hide();
    gaugeUploadProgress = makeNamed<QProgressBar>(this, "gaugeUploadProgress");
    UploadLabel = makeLabel(this, "UploadLabel", QStringLiteral("Uploading..."));
    CloudFileName = makeLabel(this, "CloudFileName", QStringLiteral("Backup File"));
    showCloudFileName = makeLabel(this, "showCloudFileName", QString());
    CloudBackupSize = makeLabel(this, "CloudBackupSize", QStringLiteral("Backup Size"));
    showCloudBackupSize = makeLabel(this, "showCloudBackupSize", QString());
    CloudSavePath = makeLabel(this, "CloudSavePath", QStringLiteral("Save Path"));
    showCloudSavePath = makeLabel(this, "showCloudSavePath", QString());
    btnCancelUpload = makeButton(this, "btnCancelUpload", QStringLiteral("Cancel Upload"));
    showUploadDisplay(false);

    auto* grid = new QGridLayout;
    // The shared picker fills rows 0 to 4 and returns 5, so the chosen folder goes in row 5 and
    // the remaining fields follow from there.
    int row = layFolderPicker(this, grid,
                              {edtcompany, edtcompanyname, lblversion, Label7, QStringLiteral("Destination Drive"), drvto,
                               QStringLiteral("Destination Folder (Directory)"), QStringLiteral("Zipped Files in Folder"), directto,
                               ListView1});
    grid->addWidget(edtdirectto, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Backup File Name Prefix"), this), row, 0);
    grid->addWidget(edtfile, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Creating Backup File Name"), this), row, 0);
    grid->addWidget(edtfilename, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Folder Name"), this), row, 0);
    grid->addWidget(edtnewfolder, row++, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnzip, btnsize, btncreate, btnexit, imgexit})
        buttons->addWidget(w);
    buttons->addWidget(btnUpload);
    auto* uploads = new QGridLayout;
    uploads->addWidget(UploadLabel, 0, 0, 1, 2);
    uploads->addWidget(gaugeUploadProgress, 1, 0, 1, 2);
    uploads->addWidget(CloudFileName, 2, 0);
    uploads->addWidget(showCloudFileName, 2, 1);
    uploads->addWidget(CloudBackupSize, 3, 0);
    uploads->addWidget(showCloudBackupSize, 3, 1);
    uploads->addWidget(CloudSavePath, 4, 0);
    uploads->addWidget(showCloudSavePath, 4, 1);
    uploads->addWidget(btnCancelUpload, 5, 0);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(lblwait);
    all->addLayout(buttons);
    all->addLayout(uploads);

    // Runs for a double-click and for a choice in the drive box, since both call setFolder with
    // its default notify. Calls that pass false go round it.
    directto->changed = [this] { directtooldDblClick(); };
    connect(btnzip, &QPushButton::clicked, this, [this] { btnzipClick(); });
    connect(btnsize, &QPushButton::clicked, this, [this] { btnsizeClick(); });
    connect(btncreate, &QPushButton::clicked, this, [this] { btncreateExit(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, btnexit, &QPushButton::click);
    connect(btnUpload, &QToolButton::clicked, this, [this] { btnUploadClick(); });
    connect(btnCancelUpload, &QPushButton::clicked, this, [this] { btnCancelUploadClick(); });
    // editingFinished comes on Enter and also when the field loses focus. The visibility check
    // keeps a hidden field from raising the new folder questions.
    connect(edtnewfolder, &QLineEdit::editingFinished, this, [this] {
        if (edtnewfolder->isVisible())
            edtnewfolderExit();
    });
    // QLineEdit has no signal for gaining focus or for a mouse press, so both are caught in
    // eventFilter.
    edtfile->installEventFilter(this);
    connect(edtfile, &QLineEdit::editingFinished, this, [this] { edtfileExit(); });
    keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnzipClick(); });
}

// A dialog can get several show events, but its fields are to be filled once. The flag is set
// before FormActivate so that another show event during that call cannot start it again.
void Tqvbacke::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

bool Tqvbacke::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtfile) {
        if (event->type() == QEvent::FocusIn)
            edtfileEnter();
        else if (event->type() == QEvent::MouseButtonPress)
            edtfileClick();
    }
    // The event is passed on after the handlers ran, so the field still takes the focus and the
    // cursor as usual.
    return QDialog::eventFilter(watched, event);
}

// Fills the form and sets the starting state in backupvars(). The database work sits in its own
// block, so a connection opened for it is closed again before the folder lists are filled and the
// operator can start a backup.
void Tqvbacke::FormActivate()
{
    Context& c = ctx();
    BackupVars& v = backupvars();
    {
        OpenForActivation open;
        a003startup();
        edtcompany->setText(c.c2comp);
        edtcompanyname->setText(c.c2name);
        lblversion->setText(c.versioncaption);
        b60csvfolder();
        a236updatesscryear();
        v.defaultfolder = backupDefaultFolder();
        p7flag94ToZ();
    }
    v.outfilename = QStringLiteral("quorinm");
    edtfile->setText(v.outfilename);
    // No notification here: directtooldDblClick would answer a default folder that is the working
    // folder with a message while the screen is opening, and it falls back on previousfolder,
    // which is set just below.
    directto->setFolder(v.defaultfolder, false);
    edtdirectto->setText(v.defaultfolder);
    v.previousfolder = v.defaultfolder;
    a41FillListView(v.defaultfolder);
    // The folder shown is the one the zip goes to: it is taken as it stands unless it is the
    // working folder.
    v.folderchosen = isWorkingFolder(v.defaultfolder) ? kN : kY;
    // For the working folder the file name stays empty, and btnzipClick refuses until another
    // folder is chosen.
    if (v.folderchosen == kY)
        edtfilename->setText(zipNameIn(v.defaultfolder));
    btnzip->show();
    directto->setFocus();
    edtnewfolder->hide();
    btnUpload->setVisible(cloudBetaJoined());
}

void Tqvbacke::a41FillListView(const QString& folder) { fillFileList(ListView1, folder); }

// Prefix "quorinm" in D:/bak gives "D:/bak/quorinm.zip".
QString Tqvbacke::zipNameIn(const QString& folder) const { return inFolder(folder, edtfile->text() + QStringLiteral(".zip")); }

// Takes over the folder now shown in directto, or goes back to the previous one if it is the
// working folder. An accepted folder updates the file list, both text fields, previousfolder and
// folderchosen together, because btnzipClick reads the text field and the flag.
void Tqvbacke::directtooldDblClick()
{
    BackupVars& v = backupvars();
    const QString chosen = directto->folder();
    if (isWorkingFolder(chosen)) {
        // Notification must stay off. FormActivate stores the default folder in previousfolder
        // even when it is the working folder, and a notified return to it would call this method
        // again without end.
        directto->setFolder(v.previousfolder, false);
        a41FillListView(v.previousfolder);
        // The folder shown before stays the one used (when it is not the working folder itself).
        v.folderchosen = isWorkingFolder(edtdirectto->text()) || edtdirectto->text().isEmpty() ? kN : kY;
        dialogs().message(kWorkingFolderRefused);
        return;
    }
    a41FillListView(chosen);
    edtdirectto->setText(chosen);
    v.previousfolder = chosen;
    edtfilename->setText(zipNameIn(chosen));
    v.folderchosen = kY;
}

// Swaps the buttons for the wait label and back. edtnewfolder is in the list to be hidden: its
// expression is false whether busy is true or false. The upload button comes back only with the
// beta joined.
void Tqvbacke::setBusy(bool busy)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnzip, imgexit, btnsize, btncreate, edtnewfolder})
        w->setVisible(!busy && w != edtnewfolder);
    btnUpload->setVisible(!busy && cloudBetaJoined());
    lblwait->setVisible(busy);
}

// Leaves at the first check that fails, with nothing written: folder, confirmation, replacement,
// running upload. Only then does a24newzip run. It takes no arguments, so the target is put into
// backupvars() beforehand.
void Tqvbacke::btnzipClick()
{
    Context& c = ctx();
    BackupVars& v = backupvars();
    if (edtdirectto->text().isEmpty()) {
        directto->setFocus();
        return;
    }
    // The text is tested as well as the flag because edtnewfolderExit can put another path in the
    // field without touching folderchosen.
    if (v.folderchosen != kY || isWorkingFolder(edtdirectto->text())) {
        dialogs().message(kWorkingFolderRefused);
        directto->setFocus();
        return;
    }
    v.zipfolder = edtdirectto->text();
    // The name comes from the company code: ABC gives "ABC quorinm.zip". It replaces both the name
    // shown and any outfilename set by edtfileExit.
    v.outfilename = c.c2comp + QStringLiteral(" quorinm");
    const QString zip = inFolder(v.zipfolder, v.outfilename + QStringLiteral(".zip"));
    edtfilename->setText(zip);
    if (!dialogs().okCancel(QStringLiteral("Backing up Data Base to ") + QDir::toNativeSeparators(zip)))
        return;
    // An earlier backup of the same name is replaced only when the operator says so.
    if (const QFileInfo earlier(zip); earlier.exists()) {
        const QString made = earlier.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        if (!dialogs().confirm(QStringLiteral("There is already a backup ") + QDir::toNativeSeparators(zip) +
                               QStringLiteral(" made on ") + made + QStringLiteral(". Do you want to replace it?")))
            return;
    }
    if (uploadRunning()) {
        // The zip would replace the file being sent.
        dialogs().message(QStringLiteral("Please wait until the upload to the cloud has ended or cancel it."));
        return;
    }
    setBusy(true);
    const bool made = a24newzip();
    setBusy(false);
    // When no backup was made the dialog stays open with its buttons back, so the operator can try
    // again or pick another folder.
    if (made)
        accept();
}

// The qv:: prefix selects the free function. Without it the member would call itself without end.
bool Tqvbacke::a24newzip() { return qv::a24newzip(); }

void Tqvbacke::btnsizeClick()
{
    dialogs().message(backupSizesText(edtfile->text(), edtdirectto->text()));
}

void Tqvbacke::hideNewFolder()
{
    edtnewfolder->clear();
    edtnewfolder->hide();
    btnzip->setFocus();
}

// Only opens the name field. The folder is made in edtnewfolderExit, once the operator finishes
// typing.
void Tqvbacke::btncreateExit()
{
    edtnewfolder->clear();
    edtnewfolder->show();
    edtnewfolder->setFocus();
}

// Handles the typed sub-folder name. For an empty or already used name, OK returns to the field
// for another try and Cancel puts the field away. A new name is created only after it is
// confirmed.
void Tqvbacke::edtnewfolderExit()
{
    const QString name = edtnewfolder->text().trimmed();
    if (name.isEmpty()) {
        if (dialogs().okCancel(QStringLiteral("Please enter a New Folder Name ")))
            edtnewfolder->setFocus();
        else
            hideNewFolder();
        return;
    }
    const QString path = inFolder(directto->folder(), name);
    // True for a file of that name as well as for a folder.
    if (QFileInfo::exists(path)) {
        if (dialogs().okCancel(QStringLiteral("Sub Folder already exists ") + name)) {
            edtnewfolder->clear();
            edtnewfolder->setFocus();
        } else {
            hideNewFolder();
        }
        return;
    }
    if (dialogs().okCancel(QStringLiteral("Confirm New Sub Folder Name ") + name)) {
        // mkpath also creates missing parents, so the name "2024/June" makes both levels.
        if (!QDir().mkpath(path)) {
            hideNewFolder();
            dialogs().error(QStringLiteral("Cannot create ") + path);
            return;
        }
        // Notification is off, so the folder and file name fields are set here instead of by
        // directtooldDblClick.
        directto->setFolder(path, false);
        edtdirectto->setText(path);
        edtfilename->setText(inFolder(path, edtfile->text()));
    }
    hideNewFolder();
}

// The prefix is remembered when the field gains focus because a mouse press empties it. If
// "quorinm" is clicked away and nothing is typed, edtfileExit puts "quorinm" back.
void Tqvbacke::edtfileEnter() { prefixOnEntry_ = edtfile->text(); }
void Tqvbacke::edtfileClick() { edtfile->clear(); }

void Tqvbacke::edtfileExit()
{
    const QString t = edtfile->text();
    if (t.isEmpty()) {
        edtfile->setText(prefixOnEntry_);
        return;
    }
    // Typing "May" with D:/bak chosen stores "May" and shows "D:/bak/May.zip".
    backupvars().outfilename = t;
    edtfilename->setText(zipNameIn(edtdirectto->text()));
}

void Tqvbacke::showUploadDisplay(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{UploadLabel, gaugeUploadProgress, CloudFileName, showCloudFileName, CloudBackupSize,
                                                      showCloudBackupSize, CloudSavePath, showCloudSavePath, btnCancelUpload})
        w->setVisible(show);
}

// A thread that has ended stays in upload_ until endUpload removes it, so the pointer alone does
// not tell whether an upload is running.
bool Tqvbacke::uploadRunning() const { return upload_ && !upload_->isFinished(); }

void Tqvbacke::btnUploadClick()
{
    if (uploadRunning()) {
        dialogs().message(QStringLiteral("An upload to the cloud is already running."));
        return;
    }
    QTreeWidgetItem* row = ListView1->currentItem();
    // An item can be current without being selected, so both are tested before its path is used.
    if (!row || !row->isSelected()) {
        dialogs().message(QStringLiteral("Please Choose a Backup File to Upload"));
        return;
    }
    if (!IsInternetAvailable()) {
        dialogs().message(QStringLiteral("No Internet Connection!"));
        return;
    }
    const QString path = row->text(3);
    dialogs().message(path);
    const QFileInfo fi(path);
    UploadLabel->setText(QStringLiteral("Uploading: ") + fi.fileName());
    gaugeUploadProgress->setRange(0, 100);
    gaugeUploadProgress->setValue(0);
    showCloudFileName->setText(fi.fileName());
    showCloudBackupSize->setText(FormatBytes(double(fi.size())));
    // The folder from the part after "files" (ABC\2024\June\Update); elsewhere the whole folder.
    QString folder = fi.absolutePath();
    // For a file in C:/Quorin/files/ABC, "files" starts at 10, so mid(15) leaves "/ABC" and the
    // slash is dropped to give "ABC". The first match counts, and the search is case-sensitive.
    const int at = folder.indexOf(QLatin1String("files"));
    if (at >= 0) {
        folder = folder.mid(at + 5);
        if (folder.startsWith(QLatin1Char('/')))
            folder.remove(0, 1);
    }
    showCloudSavePath->setText(QDir::toNativeSeparators(folder));
    showUploadDisplay(true);
    UploadHooks hooks;
    hooks.token = [] { return GetAuthToken(); };
    hooks.comment = [] { return askCloudBackupComment(); };
    hooks.show = [](const QString& text) { dialogs().message(text); };
    // This hook holds a pointer to the dialog, so the thread must be detached and ended before the
    // dialog is destroyed.
    hooks.progress = [this](int position, const QString& text, int total) { ProgressBarEventHandler(position, text, total); };
    // Clears away an earlier thread that has finished. The check at the top has already turned
    // away a running one.
    endUpload();
    upload_ = std::make_unique<TProgressTHread>(this, path, hooks);
    upload_->start();
}

// Cancelling does not wait for the thread. The upload display goes at once, but uploadRunning()
// stays true until the thread has ended, and a new upload or backup is refused until then.
void Tqvbacke::btnCancelUploadClick()
{
    if (upload_)
        upload_->cancel();
    gaugeUploadProgress->setValue(0);
    showUploadDisplay(false);
}

// The worker's total replaces the starting range of 100, so position 3 of 12 fills a quarter of
// the bar. The text kUploadEnd is a signal to hide the display and is not shown.
void Tqvbacke::ProgressBarEventHandler(int position, const QString& message, int total)
{
    gaugeUploadProgress->setRange(0, total);
    gaugeUploadProgress->setValue(position);
    if (message == kUploadEnd)
        showUploadDisplay(false);
    else
        UploadLabel->setText(message);
}

// Detaches the upload, waits for its thread to end and deletes it. With no upload it returns at
// once, so done() and the destructor can both call it.
void Tqvbacke::endUpload()
{
    if (!upload_)
        return;
    upload_->detach();
    if (!upload_->isFinished()) {
        // The worker may be waiting for this thread: keep its events running until it ends.
        QEventLoop loop;
        connect(upload_.get(), &QThread::finished, &loop, &QEventLoop::quit);
        // The second check comes after the connection: a thread that ended in between would have
        // sent its signal unheard, and the loop would never quit. User input is held back so that
        // no click starts something new while the screen waits.
        if (!upload_->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // finished is emitted from the thread while it is still winding down, and destroying a running
    // QThread is fatal. wait() returns once it has really ended.
    upload_->wait();
    upload_.reset();
}

// QDialog's accept, reject and window close all come through here, so the upload has ended before
// the dialog closes, whichever way it is left.
void Tqvbacke::done(int result)
{
    endUpload();
    QDialog::done(result);
}

} // namespace qv
