/*
 * Runs the dialog that reads table files from a folder into the company's data, or justifies their
 * columns, with the work itself done in periodtables. The first show fills the fields from the
 * Context through FormActivate; later clicks open the period and year dialogs, and both actions
 * then take their period and year from the fields. The two long jobs share one gauge through
 * ProgressBarEventHandler, one by a callback and the other by a signal connected just for the run.
 */
#include "screens/backup/qvimportscr.h"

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
#include "platform/progress.h"
#include "screens/backup/folderlists.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
using flagtext::kYes;
using flagtext::kNo;
} // namespace

Tqvimport::Tqvimport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvimport"));
    setWindowTitle(QStringLiteral("Import Tables"));
    buildForm();
}

void Tqvimport::buildForm()
{
    CaptionedGrid rows(this);
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    rows.add(QStringLiteral("Company"), edtcompany, edtcompanyname);
    edtfromperiod = makeEdit(this, "edtfromperiod", false);
    rows.add(QStringLiteral("Pay Period"), edtfromperiod);
    edtscryear = makeEdit(this, "edtscryear", false);
    rows.add(QStringLiteral("Year to Report "), edtscryear);
    cmbytd = makeCombo(this, "cmbytd", {kYes, kNo}, {.editable = true});
    rows.add(QStringLiteral("YTD Totals Only"), cmbytd);
    directto = makeNamed<DirectoryList>(this, "directto");
    edtdirectto = makeEdit(this, "edtdirectto", true);
    rows.add(QStringLiteral("Folder (Directory)"), directto, edtdirectto);
    flbcurrent = makeNamed<QListWidget>(this, "flbcurrent");
    // The list is for viewing only. No file is picked here: the import is given a folder, a period
    // and a year.
    flbcurrent->setEnabled(false);
    rows.add(QStringLiteral("Files Currently In Folder"), flbcurrent);
    edtfolder = makeEdit(this, "edtfolder", true);
    rows.add(QStringLiteral("Excel Folder"), edtfolder);
    btnjustifycolumns = makeButton(this, "btnjustifycolumns", QStringLiteral("Justify Columns "), {.enterMayPress = true});
    lbljustify = makeLabel(this, "lbljustify", QStringLiteral("Please wait while the columns are justified  "));
    rows.addRow(btnjustifycolumns, lbljustify);
    gaugeImportProgress = makeNamed<QProgressBar>(this, "gaugeImportProgress");
    gaugeImportProgress->setTextVisible(true);
    imgimport = makeButton(this, "imgimport", QStringLiteral("Import"), {.enterMayPress = true});
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.enterMayPress = true});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imgimport);
    buttons->addStretch();
    buttons->addWidget(imgexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.layout());
    outer->addWidget(gaugeImportProgress);
    outer->addLayout(buttons);
    // The gauge stays hidden until ProgressBarEventHandler gets its first report, and the label
    // shows only while columns are being justified.
    gaugeImportProgress->hide();
    lbljustify->hide();

    directto->changed = [this] { directtoChange(); };
    connect(cmbytd, &QComboBox::currentTextChanged, this, [this] { cmbytdChange(); });
    connect(btnjustifycolumns, &QPushButton::clicked, this, &Tqvimport::btnjustifycolumnsClick);
    connect(imgimport, &QPushButton::clicked, this, &Tqvimport::imgimportClick);
    connect(imgexit, &QPushButton::clicked, this, &Tqvimport::imgexitClick);
    // Clicks on line edits are caught through eventFilter, as QLineEdit has no signal for them;
    // the combo box is watched by way of its inner line edit.
    for (QObject* o : {static_cast<QObject*>(edtfromperiod), static_cast<QObject*>(edtscryear), static_cast<QObject*>(cmbytd->lineEdit())})
        o->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this] { close(); });
}

bool Tqvimport::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromperiod) edtfromperiodClick();
        if (watched == edtscryear) edtscryearClick();
    } else if (e->type() == QEvent::MouseButtonDblClick && watched == cmbytd->lineEdit()) {
        cmbytdDblClick();
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvimport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Defaults are loaded on the first show only, so hiding and showing the dialog again does not
    // undo the operator's choices. The flag goes up first because FormActivate may itself close
    // the dialog.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvimport::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // Zero or a negative number means no year is being viewed yet, so the company's own tax year
    // is taken.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    cmbytd->setCurrentText(kYes);
    a137thisyrlastyr();
    a236updatesscryear();
    // The import works on one period, but both ends in the shared context are set so that no older
    // range is left there.
    c.fromperiod = c.yearupdates;
    c.toperiod = c.yearupdates;
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    // Uses compfolder, or the company code if that is empty, and creates the folder when needed so
    // that the list has something to open.
    const QString folder = joinPath(filesFolder(), c.compfolder.isEmpty() ? c.c2comp : c.compfolder);
    QDir().mkpath(folder);
    directto->setFolder(folder, false);
    edtdirectto->setText(directto->folder());
    // edtfolder is filled here only and goes on showing the company's folder, while edtdirectto
    // follows the folder list in directtoChange.
    edtfolder->setText(directto->folder());
    fillFiles();
    b58companyfolder();
    // Checked after the fields are filled; without an open database the operator gets a message
    // and the dialog closes.
    if (!dm().ibquorin.isOpen()) {
        dialogs().message(QStringLiteral("Failed to connect to database"));
        close();
    }
}

void Tqvimport::fillFiles()
{
    flbcurrent->clear();
    // The trailing star also lets in names with something after the extension, so both "a.csv" and
    // "a.csv.old" are listed.
    flbcurrent->addItems(QDir(directto->folder()).entryList({QStringLiteral("*.csv*")}, QDir::Files, QDir::Name));
}

void Tqvimport::directtoChange()
{
    edtdirectto->setText(directto->folder());
    fillFiles();
}

// Marks the pick as a "from" period, then copies only fromperiod back to the screen. With no
// period dialog registered, the field keeps its text.
void Tqvimport::edtfromperiodClick()
{
    ctx().kindletter = QStringLiteral("F");
    if (!rangeDialogs().showperiodrange) return;
    rangeDialogs().showperiodrange();
    edtfromperiod->setText(QString::number(ctx().fromperiod));
}

void Tqvimport::edtscryearClick()
{
    LineEditField year(edtscryear);
    n25chgyear(year);
    a312storenstusage();
}

void Tqvimport::cmbytdChange()
{
    // Typed text other than Yes or No becomes No. The correction fires the change signal again,
    // and the second call stops because the text is now valid.
    if (cmbytd->currentText() != kYes && cmbytd->currentText() != kNo) cmbytd->setCurrentText(kNo);
}

void Tqvimport::cmbytdDblClick() { cmbytd->setCurrentText(cmbytd->currentText() == kYes ? kNo : kYes); }

void Tqvimport::ProgressBarEventHandler(int position, int total)
{
    gaugeImportProgress->setMinimum(0);
    // The maximum is kept at 1 or more because a QProgressBar whose minimum and maximum are both 0
    // shows a busy animation. A total of 0 thus gives a range of 0 to 1.
    gaugeImportProgress->setMaximum(qMax(1, total));
    gaugeImportProgress->setValue(position);
    gaugeImportProgress->show();
}

void Tqvimport::btnjustifycolumnsClick()
{
    lbljustify->show();
    // The callback's number is treated as a percentage, so a report of 40 sets the gauge to 40 of
    // 100.
    periodtables::justifyColumns(edtfromperiod->text(), edtscryear->text(), [this](int g) { ProgressBarEventHandler(g, 100); });
    lbljustify->hide();
}

void Tqvimport::imgimportClick()
{
    periodtables::ImportChoice choice;
    choice.folder = directto->folder();
    choice.period = edtfromperiod->text();
    choice.year = edtscryear->text();
    choice.ytdOnly = cmbytd->currentText();
    // Ties the gauge to the shared progress object for this run only. Without the disconnect
    // below, each further import would add one more connection, and progress from other work would
    // move this gauge too.
    const auto binding = connect(&progress(), &Progress::changed, this,
                                 [this] { ProgressBarEventHandler(int(progress().count()), int(qMax<qint64>(1, progress().total()))); });
    periodtables::runImport(choice);
    disconnect(binding);
    // The folder is read again after the run, so the list matches what is on disk by then.
    fillFiles();
}

void Tqvimport::imgexitClick() { close(); }

} // namespace qv
