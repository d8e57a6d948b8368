/*
 * Lets the user pick a backup file and hands it to restoreCompanyDatabase, refusing the folder the
 * live database runs in. The first showEvent runs FormActivate, which takes the mode from the
 * context and fills the list from the default folder. After that edtfolder, previous_ and
 * backupvars().folderchosen work together: entering the folder list withdraws the choice, and
 * taking a folder from it restores the choice. btnzipClick goes on only while the choice stands.
 */
#include "screens/backup/qvrestorescr.h"

#include "backup/localbackup.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/backup/folderlists.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {
using flagtext::kY;
using flagtext::kN;

// Folder of the live database: dbfolder when set, otherwise the directory part of dbfile. With
// dbfolder empty and dbfile /data/acme/pay.iru the result is /data/acme.
QString workingFolder()
{
    const Context& c = ctx();
    return c.dbfolder.isEmpty() ? QFileInfo(c.dbfile).path() : c.dbfolder;
}
} // namespace

Tqvrestore::Tqvrestore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvrestore"));
    setWindowTitle(QStringLiteral("Restore Zipped ") + ctx().progtitle + QStringLiteral(" Data Base"));
    buildForm();
}

void Tqvrestore::buildForm()
{
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    lblversion = makeLabel(this, "lblversion", QString());
    Label2 = makeLabel(this, "Label2", QStringLiteral("Restore Quorin  Database (Vavarod.IRU)"));
    directto = new DirectoryList(this);
    directto->setToolTip(QStringLiteral("Double Click on Preferred Folder"));
    drvto = new DriveBox(this, directto);
    edtfolder = makeEdit(this, "edtfolder", true);
    ListView1 = makeFileList(this, {QStringLiteral("FileName"), QStringLiteral("Date"), QStringLiteral("Time"),
                                    QStringLiteral("Filepath")});
    edtfilename = makeEdit(this, "edtfilename", true);
    lblmodified = makeLabel(this, "lblmodified", QStringLiteral("Last Modified"));
    edtmodified = makeEdit(this, "edtmodified", true);
    btnzip = makeButton(this, "btnzip", QStringLiteral("&Restore Zipped Database (F9)"));
    btncopy = makeButton(this, "btncopy", QStringLiteral("&Copy Back Data Base"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    // Stays hidden: imgexit passes its clicks on to this button, and click() works on a hidden
    // button as long as it is enabled.
    btnexit->hide();
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.text = QStringLiteral("Exit")});
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait while files are being Restored"));
    lblwait->hide();
    hideModified();

    auto* grid = new QGridLayout;
    int row = layFolderPicker(this, grid,
                              {edtcompany, edtcompanyname, lblversion, Label2, QStringLiteral("Backup Drive to Restore from"), drvto,
                               QStringLiteral("Folder to Restore from"), QStringLiteral("Files in Folder"), directto, ListView1});
    grid->addWidget(new QLabel(QStringLiteral("Folder name"), this), row, 0);
    grid->addWidget(edtfolder, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zipped Data Base"), this), row, 0);
    grid->addWidget(edtfilename, row++, 1, 1, 2);
    grid->addWidget(lblmodified, row, 0);
    grid->addWidget(edtmodified, row++, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnzip, btncopy, btnexit, imgexit})
        buttons->addWidget(w);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(lblwait);
    all->addLayout(buttons);

    directto->changed = [this] { directtooldDblClick(); };
    directto->installEventFilter(this);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1SelectItem(); });
    connect(btnzip, &QPushButton::clicked, this, [this] { btnzipClick(); });
    // Both buttons share one handler, which takes the kind of restore from copyBack_ and not from
    // the button pressed.
    connect(btncopy, &QPushButton::clicked, this, [this] { btnzipClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, btnexit, &QPushButton::click);
    keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnzipClick(); });
}

void Tqvrestore::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show fills the screen, so a later hide and show keeps the folder chosen.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

bool Tqvrestore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == directto && event->type() == QEvent::FocusIn)
        directtoEnter();
    return QDialog::eventFilter(watched, event);
}

// A reportno of 2 selects copy-back mode and any other value the zip mode, so it must be set
// before the dialog is first shown; copyBackMode() answers false until then. The default folder
// counts as chosen, so a file in it can be restored without a double click, as long as the folder
// list is not entered.
void Tqvrestore::FormActivate()
{
    Context& c = ctx();
    copyBack_ = c.reportno == 2;
    lblversion->setText(c.versioncaption);
    QString folder;
    // A failure here is shown and leaves folder empty, but the screen still opens.
    try {
        b60csvfolder();
        folder = restoreDefaultFolder();
    } catch (const std::exception& e) {
        dialogs().error(QString::fromLocal8Bit(e.what()));
    }
    directto->setFolder(folder, false);
    fillFileList(ListView1, folder);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    btncopy->setVisible(copyBack_);
    btnzip->setVisible(!copyBack_);
    (copyBack_ ? btncopy : btnzip)->setFocus();
    edtfolder->setText(folder);
    previous_ = folder;
    backupvars().folderchosen = kY;
}

void Tqvrestore::hideModified()
{
    lblmodified->hide();
    edtmodified->hide();
    edtmodified->clear();
}

// Runs when the folder list gets the focus. Tabbing in is enough to withdraw the choice, so a
// folder must then be taken from the list before a restore. previous_ keeps the folder shown, as
// the one to fall back on.
void Tqvrestore::directtoEnter()
{
    backupvars().folderchosen = kN;
    previous_ = edtfolder->text();
}

// Called through directto->changed. The working folder is not accepted: with /backup shown,
// picking the live database's folder puts /backup back in both lists and in edtfolder, and it
// counts as chosen again.
void Tqvrestore::directtooldDblClick()
{
    hideModified();
    const QString chosen = directto->folder();
    if (sameFolder(chosen, workingFolder())) {
        directto->setFolder(previous_, false);
        fillFileList(ListView1, previous_);
        edtfolder->setText(previous_);
        backupvars().folderchosen = kY;
        return;
    }
    edtfolder->setText(chosen);
    fillFileList(ListView1, chosen);
    previous_ = chosen;
    backupvars().folderchosen = kY;
}

void Tqvrestore::ListView1SelectItem()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    // Column 3 is the Filepath column. A file that has gone since the list was filled gives an
    // invalid time, and the box is left empty.
    const QDateTime m = QFileInfo(item->text(3)).lastModified();
    edtmodified->setText(m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString());
    lblmodified->show();
    edtmodified->show();
}

// A failed check leaves the dialog open for another try, while declining the question closes it
// through reject().
void Tqvrestore::btnzipClick()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) {
        dialogs().message(QStringLiteral("Please Select a Backup File to Restore from"));
        return;
    }
    const QString chosen = item->text(3);
    edtfilename->setText(chosen);
    // The test is needed here too, since the default folder set by FormActivate has not passed
    // through directtooldDblClick. The choice is withdrawn, so a folder has to be picked before
    // the next try.
    if (sameFolder(edtfolder->text(), workingFolder())) {
        directto->setFolder(previous_, false);
        fillFileList(ListView1, previous_);
        backupvars().folderchosen = kN;
        dialogs().message(QStringLiteral("You cannot restore from the working Folder - Please choose another restore folder "));
        return;
    }
    if (backupvars().folderchosen != kY) {
        dialogs().message(QStringLiteral("Please Double Click on the Source Directory Grid"));
        return;
    }
    // isFile() is false for a missing path and for a directory, so a file deleted after the list
    // was filled stops here.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) {
        dialogs().message(QStringLiteral("Please Click on the File you want to Restore From"));
        return;
    }
    if (edtfolder->text().isEmpty()) {
        directto->setFocus();
        return;
    }
    if (isServerDatabase(dm().ibquorin.databaseName())) {
        dialogs().message(serverRestoreText());
        return;
    }
    const bool ok = dialogs().okCancel((copyBack_ ? QStringLiteral("Copy Back Backup from ")
                                                  : QStringLiteral("Extracting Zipped Backup from ")) +
                                       chosen);
    if (!ok) {
        reject();
        return;
    }
    // Out of reach of the mouse during the restore; on failure the button for the current mode and
    // imgexit come back below.
    for (QWidget* w : std::initializer_list<QWidget*>{btnzip, btncopy, imgexit})
        w->hide();
    lblwait->setText(QStringLiteral("Please wait while files are being Copied Back from ") + chosen);
    lblwait->show();
    const bool restored =
        restoreCompanyDatabase(copyBack_ ? RestoreKind::DatabaseCopy : RestoreKind::Zip, chosen);
    lblwait->hide();
    if (restored) {
        dialogs().message(QStringLiteral("Recover and Reconnection Complete"));
        accept();
        return;
    }
    (copyBack_ ? btncopy : btnzip)->show();
    imgexit->show();
}

} // namespace qv
