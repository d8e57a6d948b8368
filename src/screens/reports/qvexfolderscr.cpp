/*
 * Lets the user choose the output folder by drive, by directory list or by making a sub-folder,
 * and holds the choice in reportRanges().excelfolder while the dialog is open. FormActivate has to
 * run first: it loads that field from the context's PDF or CSV folder and sets pdfmode_, which
 * later decides where the folder is written back. Moves go through setDirectory, which refills the
 * list, and then takeDirectory, which passes directory_ on to the shared field, the box and the
 * output path. done() writes the folder to the context whatever the result code, so leaving by Esc
 * keeps the choice as well.
 */
#include "screens/reports/qvexfolderscr.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportrequest.h"
#include "screens/common/namedwidgets.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace qv {

namespace {

const QString kUp = QStringLiteral("..");

using reportwidgets::is;

// A new sub-folder is one folder name: not empty, no path separator, not "." or "..".
bool oneFolderName(const QString& name)
{
    const QString n = name.trimmed();
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && n != QLatin1String(".")
           && n != kUp;
}

} // namespace

Tqvexfolder::Tqvexfolder(QWidget* parent)
    : RangeFrame(QStringLiteral("qvexfolder"), QStringLiteral("Change Excel Folder"), parent)
{
    auto* form = new QGridLayout;
    lbldrive = makeLabel(this, "lbldrive", QStringLiteral("Destination Drive"));
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives())
        drives << drive.absolutePath();
    dbcdrive = makeCombo(this, "dbcdrive", drives,
                         {.hint = QStringLiteral("Only Change this folder if you want to Save file to an external drive")});
    lbldirectory = makeLabel(this, "lbldirectory", QStringLiteral("Directory"));
    directto = makeNamed<QListWidget>(this, "directto");
    directto->setToolTip(QStringLiteral("Double Click on Preferred Folder"));
    lblfolder = makeLabel(this, "lblfolder", QStringLiteral("Destination Folder"));
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfolder->setToolTip(QStringLiteral("Folder for Saving Files"));
    btnnewfolder = makeButton(this, "btnnewfolder", QStringLiteral("&Create New Sub Folder"), {.enterMayPress = true});
    edtnewfolder = makeEdit(this, "edtnewfolder", false);
    // Hidden means that no new name is being asked for; edtnewfolderExit tests this before it does
    // anything.
    edtnewfolder->hide();
    cmbfiletype = makeCombo(this, "cmbfiletype", {});
    cmbfiletype->hide();

    form->addWidget(lbldrive, 0, 0);
    form->addWidget(dbcdrive, 0, 1);
    form->addWidget(lblfolder, 1, 0);
    form->addWidget(edtfolder, 1, 1);
    form->addWidget(lbldirectory, 2, 0);
    form->addWidget(directto, 2, 1);
    form->addWidget(btnnewfolder, 3, 0);
    form->addWidget(edtnewfolder, 3, 1);
    body->addLayout(form, 1);

    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), {.enterMayPress = true});
    btnexit->hide();
    body->addWidget(imgexit, 0, Qt::AlignRight);
    connect(imgexit, &QToolButton::clicked, btnexit, &QPushButton::click);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);

    // activated is emitted for the user's choice only, so setCurrentIndex in setDirectory does not
    // come back here and throw the list to the drive's root.
    connect(dbcdrive, &QComboBox::activated, this, [this](int) { dbcdriveChange(); });
    connect(directto, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { directtoClick(); });
    connect(directto, &QListWidget::itemDoubleClicked, this, &Tqvexfolder::directtoDblClick);
    connect(btnnewfolder, &QPushButton::clicked, this, &Tqvexfolder::btnnewfolderClick);
    directto->installEventFilter(this);
    edtfolder->installEventFilter(this);
    edtnewfolder->installEventFilter(this);
}

void Tqvexfolder::FormActivate()
{
    Context& c = ctx();
    showCompanyAndStatus();
    colourBox(edtfolder);
    colourBox(edtnewfolder);
    // Taken once and kept, because storefolder changes outfileext and still has to know which of
    // the two folders this dialog was opened for.
    pdfmode_ = is(c.outfileext, "pdf");
    setWindowTitle(pdfmode_ ? QStringLiteral("Change PDF Folder") : QStringLiteral("Change Excel Folder"));
    ReportRanges& r = reportRanges();
    r.excelfolder = pdfmode_ ? c.pdffolder : c.csvfolder;
    setDirectory(r.excelfolder);
    edtfolder->setText(r.excelfolder);
    cmbfiletype->clear();
    cmbfiletype->addItem(QStringLiteral("All files (*.") + c.outfileext + QStringLiteral(")|*.") + c.outfileext);
}

// An empty folder leaves an empty list and an empty directory_, and a double click then does
// nothing until a drive is chosen.
void Tqvexfolder::setDirectory(const QString& folder)
{
    directory_ = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    directto->clear();
    if (directory_.isEmpty())
        return;
    QDir dir(directory_);
    if (!dir.isRoot())
        directto->addItem(kUp);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        directto->addItem(sub);
    // The drive is matched by prefix: "D:/Reports" selects "D:/". With no match the box keeps its
    // former drive.
    for (int i = 0; i < dbcdrive->count(); ++i)
        if (directory_.startsWith(dbcdrive->itemText(i)))
            dbcdrive->setCurrentIndex(i);
}

void Tqvexfolder::takeDirectory()
{
    ReportRanges& r = reportRanges();
    r.excelfolder = directory_;
    edtfolder->setText(r.excelfolder);
    makefilepath();
}

// Adds a separator only where the folder lacks one: "D:/Out" with "a.csv" gives "D:/Out/a.csv",
// while "D:/" gives "D:/a.csv". With no folder the user is told and the former outfilepath stays.
void Tqvexfolder::makefilepath()
{
    const QString& folder = reportRanges().excelfolder;
    if (folder.isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a valid Drive"));
        return;
    }
    const bool ends = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    vars().outfilepath = folder + (ends ? QString() : QStringLiteral("/")) + vars().outfilename;
}

void Tqvexfolder::dbcdriveChange()
{
    setDirectory(dbcdrive->currentText());
    takeDirectory();
}

// A single click takes the folder being listed, not the row clicked; entering a row needs the
// double click.
void Tqvexfolder::directtoClick() { takeDirectory(); }

void Tqvexfolder::directtoDblClick(QListWidgetItem* item)
{
    if (!item || directory_.isEmpty())
        return;
    // cd and cdUp leave the QDir where it was when they fail, so a folder that has vanished just
    // lists the present one again.
    QDir dir(directory_);
    if (item->text() == kUp)
        dir.cdUp();
    else
        dir.cd(item->text());
    setDirectory(dir.absolutePath());
    takeDirectory();
}

void Tqvexfolder::btnnewfolderClick()
{
    edtnewfolder->clear();
    edtnewfolder->show();
    edtnewfolder->setFocus();
}

void Tqvexfolder::hideNewFolder()
{
    edtnewfolder->clear();
    edtnewfolder->hide();
}

// Runs when the name box loses focus. The dialogs below take the focus themselves and would call
// this again, so asking_ blocks the nested call; hiding the box within hideNewFolder is covered
// the same way.
void Tqvexfolder::edtnewfolderExit()
{
    if (asking_ || edtnewfolder->isHidden() || closing())
        return;
    asking_ = true;
    const QString name = edtnewfolder->text().trimmed();
    ReportRanges& r = reportRanges();
    const QString path = joinPath(r.excelfolder, name);
    if (!oneFolderName(name)) {
        // OK returns to the box for another try, Cancel gives up the new folder.
        if (dialogs().okCancel(QStringLiteral("Please enter a New Folder Name ") + name))
            edtnewfolder->setFocus();
        else
            hideNewFolder();
    } else if (QFileInfo(path).exists()) {
        if (dialogs().okCancel(QStringLiteral("Sub Folder already exists ") + name)) {
            edtnewfolder->clear();
            edtnewfolder->setFocus();
        } else {
            hideNewFolder();
        }
    } else if (dialogs().okCancel(QStringLiteral("Confirm New Sub Folder Name ") + name)) {
        if (!QDir().mkpath(path)) {
            dialogs().error(QStringLiteral("Cannot create ") + path);
            // This early return passes by the reset at the end; with asking_ left on, no later
            // name would ever be handled.
            asking_ = false;
            return;
        }
        setDirectory(path);
        r.excelfolder = directory_;
        edtfolder->setText(directory_);
        vars().outfilepath = joinPath(directory_, vars().outfilename);
        hideNewFolder();
    } else {
        hideNewFolder();
    }
    asking_ = false;
}

void Tqvexfolder::storefolder()
{
    Context& c = ctx();
    const QString& folder = reportRanges().excelfolder;
    if (pdfmode_)
        c.pdffolder = folder;
    else
        c.csvfolder = folder;
    c.outfileext = is(c.p7flag109, "Y") ? QStringLiteral("xls") : QStringLiteral("csv");
}

void Tqvexfolder::done(int result)
{
    // Stores once even if done() is reached again.
    if (!stored_) {
        stored_ = true;
        storefolder();
    }
    RangeFrame::done(result);
}

bool Tqvexfolder::eventFilter(QObject* watched, QEvent* e)
{
    // The list also loses focus while the dialog closes; the two tests keep that from taking the
    // folder again.
    if (watched == directto && e->type() == QEvent::FocusOut && isVisible() && !closing())
        takeDirectory();
    else if (watched == edtfolder && e->type() == QEvent::MouseButtonPress)
        directto->setFocus();
    else if (watched == edtnewfolder && e->type() == QEvent::FocusOut)
        edtnewfolderExit();
    return RangeFrame::eventFilter(watched, e);
}

} // namespace qv
