/*
 * Drives a dialog that gathers a folder, a year and pay periods and hands them to
 * periodtables::runExport. The first show loads the company's defaults through FormActivate; after
 * that, clicks on the fields open shared range and year dialogs, and the period choices come back
 * through the Context. showRange carries those periods into the fields, and the export reads the
 * fields, so a new period has to reach them before it counts. The path field and the file list are
 * refreshed together when the folder changes.
 */
#include "screens/backup/qvexportscr.h"

#include "backup/periodtables.h"
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "screens/backup/folderlists.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
using flagtext::kYes;
using flagtext::kNo;
} // namespace

Tqvexport::Tqvexport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvexport"));
    setWindowTitle(QStringLiteral("Export"));
    buildForm();
}

void Tqvexport::buildForm()
{
    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference and advances with each call, so the order of the add calls is
    // the order of the rows on screen. The third widget is optional; without it the last column
    // stays empty.
    auto add = [&](QWidget* label, QWidget* w, QWidget* w2 = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        if (w2) grid->addWidget(w2, row, 2);
        ++row;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    add(label(QStringLiteral("Company")), edtcompany, edtcompanyname);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    add(label(QStringLiteral("Pay Period ")), edtfromperiod, edtfromdate);
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To"));
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    add(lbltoperiod, edttoperiod, edttodate);
    cmbslow = makeCombo(this, "cmbslow", {kNo, kYes},
                        {.editable = true, .hint = QStringLiteral("Enter Yes if you want a range of Pay Periods")});
    add(label(QStringLiteral("Pay Period Range")), cmbslow);
    edtscryear = makeEdit(this, "edtscryear", true);
    add(label(QStringLiteral("Year to Report ")), edtscryear);
    directto = makeNamed<DirectoryList>(this, "directto");
    directto->setToolTip(QStringLiteral("Double Click on Preferred Folder"));
    edtdirectto = makeEdit(this, "edtdirectto", true);
    add(label(QStringLiteral("Folder (Directory)")), directto, edtdirectto);
    flbcurrent = makeNamed<QListWidget>(this, "flbcurrent");
    flbcurrent->setToolTip(QStringLiteral("Click the file your selection"));
    edtmodified = makeEdit(this, "edtmodified", true);
    add(label(QStringLiteral("Files Currently In Folder")), flbcurrent, edtmodified);
    edtfilename = makeEdit(this, "edtfilename", true);
    add(label(QStringLiteral("Excel  / PDF File Name")), edtfilename);
    btncreate = makeButton(this, "btncreate", QStringLiteral("&Create New Sub Folder "), {.enterMayPress = true});
    edtnewfolder = makeEdit(this, "edtnewfolder", false);
    add(btncreate, edtnewfolder);

    imgexport = makeButton(this, "imgexport", QStringLiteral("Export Files"),
                           {.enterMayPress = true, .hint = QStringLiteral("Export Files")});
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.enterMayPress = true});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imgexport);
    buttons->addStretch();
    buttons->addWidget(imgexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    directto->changed = [this] { directtoDblClick(); };
    connect(flbcurrent, &QListWidget::itemClicked, this, [this] { flbcurrentClick(); });
    connect(cmbslow, &QComboBox::currentTextChanged, this, [this] { cmbslowChange(); });
    connect(btncreate, &QPushButton::clicked, this, &Tqvexport::btncreateClick);
    // editingFinished comes on Enter and again when the box loses focus. edtnewfolderExit hides
    // the box before it opens a message, so the visibility test keeps the second signal from
    // handling the same name twice.
    connect(edtnewfolder, &QLineEdit::editingFinished, this, [this] {
        if (edtnewfolder->isVisible()) edtnewfolderExit();
    });
    connect(imgexport, &QPushButton::clicked, this, &Tqvexport::imgexportClick);
    connect(imgexit, &QPushButton::clicked, this, &Tqvexport::imgexitClick);
    // QLineEdit has no clicked signal, so these fields are watched through eventFilter. For the
    // combo box it is the inner line edit that is watched, because that widget receives the mouse
    // when the box is editable.
    for (QObject* o : {static_cast<QObject*>(edtfromperiod), static_cast<QObject*>(edtfromdate), static_cast<QObject*>(edttoperiod),
                       static_cast<QObject*>(edttodate), static_cast<QObject*>(edtscryear), static_cast<QObject*>(cmbslow->lineEdit())})
        o->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this] { close(); });
}

bool Tqvexport::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromperiod || watched == edtfromdate) edtfromperiodClick();
        if (watched == edttoperiod || watched == edttodate) edttoperiodClick();
        if (watched == edtscryear) edtscryearClick();
    } else if (e->type() == QEvent::MouseButtonDblClick && watched == cmbslow->lineEdit()) {
        cmbslowDblClick();
    }
    // The event is passed on even after a handler has run, so the field keeps its normal mouse
    // behaviour.
    return QDialog::eventFilter(watched, e);
}

void Tqvexport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the flag limits loading to the first time, so showing
    // it again keeps the operator's choices. It is set before the call because FormActivate can
    // open a message or close the dialog.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvexport::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // A view year of zero or below counts as not set and falls back to the company's tax year.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    a137thisyrlastyr();
    a236updatesscryear();
    // Both ends start on the same period, for example 7 to 7, which agrees with the No given to
    // the range box further down.
    c.fromperiod = c.yearupdates;
    c.toperiod = c.yearupdates;
    edtscryear->setText(QString::number(c.viewyear));
    showRange();
    // The folder is named after compfolder, or after the company code when that is empty. mkpath
    // also succeeds when the folder already exists.
    const QString folder = joinPath(filesFolder(), c.compfolder.isEmpty() ? c.c2comp : c.compfolder);
    QDir().mkpath(folder);
    directto->setFolder(folder, false);
    edtdirectto->setText(directto->folder());
    fillFiles();
    b58companyfolder();
    cmbslow->setCurrentText(kNo);
    // Called directly because setCurrentText sends no signal when the box already shows No, and
    // the "to" fields would then stay visible.
    cmbslowChange();
    edtnewfolder->hide();
    if (!dm().ibquorin.isOpen()) {
        dialogs().message(QStringLiteral("Failed to connect to database"));
        close();
    }
}

// The adapters let n160newrange fill the edit fields without knowing the widgets. They are locals
// and d holds only their addresses, so d must not outlive this call. proposeName comes last
// because it reads the period just written to edtfromperiod.
void Tqvexport::showRange()
{
    LineEditField from(edtfromperiod), to(edttoperiod), fromDate(edtfromdate), toDate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromDate;
    d.showedit4.text = &toDate;
    n160newrange(d);
    proposeName();
}

// A name shown for the operator's information only.
void Tqvexport::proposeName()
{
    // Company AB, year 2024 and period 3 give "ABquorinm 2024 Per 3.csv". Only the starting period
    // appears, even for a range, and the name is not part of the choice passed to runExport.
    const Context& c = ctx();
    edtfilename->setText(c.c2comp + QStringLiteral("quorinm ") + QString::number(c.viewyear) + QStringLiteral(" Per ") + edtfromperiod->text() +
                         QStringLiteral(".csv"));
}

void Tqvexport::fillFiles()
{
    // Cleared first, since addItems appends. The entries are bare file names, so flbcurrentClick
    // has to join them to the folder again.
    flbcurrent->clear();
    flbcurrent->addItems(QDir(directto->folder()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name));
}

// Runs when the folder list reports a change and also from edtnewfolderExit, so the path field
// that the export reads follows both.
void Tqvexport::directtoDblClick()
{
    edtdirectto->setText(directto->folder());
    fillFiles();
}

void Tqvexport::flbcurrentClick()
{
    if (!flbcurrent->currentItem()) return;
    const QFileInfo info(QDir(directto->folder()).filePath(flbcurrent->currentItem()->text()));
    edtmodified->setText(QStringLiteral("Last Modified ") + info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

// kindletter is set before the dialog opens to mark which end is being picked: F here, T in
// edttoperiodClick. If no dialog has been registered, the fields stay as they are.
void Tqvexport::edtfromperiodClick()
{
    ctx().kindletter = QStringLiteral("F");
    if (!rangeDialogs().showperiodrange) return;
    rangeDialogs().showperiodrange();
    // Without a range the end follows the start: moving from period 3 to 5 makes it 5 to 5, not 5
    // to 3.
    if (cmbslow->currentText() != kYes) ctx().toperiod = ctx().fromperiod;
    showRange();
}

void Tqvexport::edttoperiodClick()
{
    ctx().kindletter = QStringLiteral("T");
    if (!rangeDialogs().showperiodrange) return;
    rangeDialogs().showperiodrange();
    showRange();
}

void Tqvexport::edtscryearClick()
{
    LineEditField year(edtscryear);
    n25chgyear(year);
    a312storenstusage();
    // The proposed name contains the view year, so it is rebuilt after the year dialog.
    proposeName();
}

void Tqvexport::cmbslowChange()
{
    // The box is editable, so any text other than Yes or No, even half typed, turns into No. That
    // change calls this handler once more through the signal; the nested call finds No and goes no
    // deeper.
    if (cmbslow->currentText() != kYes && cmbslow->currentText() != kNo) cmbslow->setCurrentText(kNo);
    const bool range = cmbslow->currentText() == kYes;
    lbltoperiod->setVisible(range);
    edttoperiod->setVisible(range);
    edttodate->setVisible(range);
    // The hidden "to" fields are still read by imgexportClick, so they are kept equal to the
    // "from" fields. Text that is not a number gives period 0 in the context.
    if (!range) {
        ctx().toperiod = edtfromperiod->text().toInt();
        edttoperiod->setText(edtfromperiod->text());
        edttodate->setText(edtfromdate->text());
    }
}

// Only the text is switched; the change signal then runs cmbslowChange, which shows or hides the
// fields.
void Tqvexport::cmbslowDblClick() { cmbslow->setCurrentText(cmbslow->currentText() == kYes ? kNo : kYes); }

// Only opens the entry box. The folder is made in edtnewfolderExit, once the operator presses
// Enter or leaves the box.
void Tqvexport::btncreateClick()
{
    edtnewfolder->clear();
    edtnewfolder->show();
    edtnewfolder->setFocus();
}

void Tqvexport::edtnewfolderExit()
{
    const QString name = edtnewfolder->text().trimmed();
    edtnewfolder->hide();
    if (name.isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a New Folder Name "));
        return;
    }
    // The new folder goes below the one now selected. An existing name, a cancelled confirmation
    // or a failed mkpath each return before the selection changes.
    const QString path = QDir(directto->folder()).filePath(name);
    if (QFileInfo::exists(path)) {
        dialogs().message(QStringLiteral("Sub Folder already exists ") + name);
        return;
    }
    if (!dialogs().okCancel(QStringLiteral("Confirm New Sub Folder Name ") + name)) return;
    if (!QDir().mkpath(path)) {
        dialogs().error(QStringLiteral("Cannot create ") + path);
        return;
    }
    directto->setFolder(path, false);
    directtoDblClick();
}

void Tqvexport::imgexportClick()
{
    // The values are taken from what the screen shows, not from the context. range tells runExport
    // whether the two periods are meant as a span.
    periodtables::ExportChoice choice;
    choice.folder = edtdirectto->text();
    choice.fromPeriod = edtfromperiod->text();
    choice.toPeriod = edttoperiod->text();
    choice.range = cmbslow->currentText() == kYes;
    choice.year = edtscryear->text();
    lastWritten_ = periodtables::runExport(choice);
    // Lists the folder again so that newly written csv files appear at once.
    fillFiles();
}

void Tqvexport::imgexitClick() { close(); }

} // namespace qv
