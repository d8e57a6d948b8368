/*
 * Imports year-to-date totals from a CSV file picked in a folder list. The first showing loads the
 * heading and defaults, and a click in the list sets the path and the chosen_ flag that
 * btnreadClick() insists on. That method checks the file, asks, gathers the options and runs the
 * import, while a callback stores the latest line in last_ and progress signals copy it to the
 * screen. A successful run sets imported_ and closes the dialog; done(), where closing ends up,
 * then lowers the pay-generated flag once.
 */
#include "screens/input/qvinbfwdscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "input/ytdimport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

Tqvinbfwd::Tqvinbfwd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvinbfwd"));
    setWindowTitle(QStringLiteral("Import YTD Totals"));
    auto* grid = new QGridLayout;
    int row = 0;
    // Each call fills one grid row and moves row on, so the order of the calls below is the order
    // on the screen.
    auto add = [&](const QString& caption, QWidget* w, QWidget* w2 = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(w, row, 1);
        if (w2) grid->addWidget(w2, row, 2);
        ++row;
    };
    auto yesNo = [this](const char* name) {
        QComboBox* b = makeCombo(this, name, {kYes, kNo}, {.editable = true});
        // Any other text becomes "Yes"; a double click turns it over.
        connect(b, &QComboBox::currentTextChanged, this, [b](const QString& t) {
            if (t != kYes && t != kNo) b->setCurrentText(kYes);
        });
        // The mouse events of an editable combo go to its inner line edit, so the filter sits
        // there and eventFilter() compares with lineEdit(), not with the combo.
        b->lineEdit()->installEventFilter(this);
        return b;
    };
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    add(QStringLiteral("Company"), edtcompany, edtcompanyname);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    add(QStringLiteral("Tax Year"), edttaxyear);
    edtupdates = makeEdit(this, "edtupdates", true);
    add(QStringLiteral("Updates This Year"), edtupdates);
    edtperiod = makeEdit(this, "edtperiod", true);
    add(QStringLiteral("Pay Period"), edtperiod);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    add(QStringLiteral("Pay Days Left"), edtpdaysleft);
    edtlines = makeEdit(this, "edtlines", false);
    edtlines->installEventFilter(this);
    add(QStringLiteral("Number of Header Records"), edtlines);
    cmbppt = yesNo("cmbppt");
    add(QStringLiteral("Pay Point included in Input Records"), cmbppt);
    cmbtran = yesNo("cmbtran");
    add(QStringLiteral("Import Transactions"), cmbtran);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfolder->installEventFilter(this);
    add(QStringLiteral("Excel Folder"), edtfolder);
    edtfilename = makeEdit(this, "edtfilename", true);
    add(QStringLiteral("Excel File Name"), edtfilename);
    flbcurrent = makeNamed<QListWidget>(this, "flbcurrent");
    add(QStringLiteral("Files in Folder"), flbcurrent);
    lblmodified = makeLabel(this, "lblmodified", QString());
    lblmodified->hide();
    add(QStringLiteral(""), lblmodified);

    btnread = makeButton(this, "btnread", QStringLiteral("Read &Excel File (F9)"), ButtonForm{.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"), ButtonForm{.enterMayPress = true});
    // Stays hidden: imgexit is the exit control the operator sees, and both are connected to the
    // same close().
    btnexit->hide();
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), ImageForm{.hintIsText = false});
    gaugeimport = makeNamed<QProgressBar>(this, "gaugeimport");
    gaugeimport->hide();
    add(QStringLiteral(""), gaugeimport);
    pnlprogress = makeNamed<QWidget>(this, "pnlprogress");
    auto* shown = new QGridLayout(pnlprogress);
    shown->setContentsMargins(0, 0, 0, 0);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtread = makeEdit(this, "edtread", true);
    int at = 0;
    for (const auto& [caption, box] : {std::pair<const char*, QLineEdit*>{"Employee Number", edtnumber}, {"Name", edtname},
                                       {"Records Read", edtread}}) {
        shown->addWidget(new QLabel(QLatin1String(caption), pnlprogress), at, 0);
        shown->addWidget(box, at++, 1);
    }
    pnlprogress->hide();
    add(QStringLiteral(""), pnlprogress);
    // The run tells at most every 50 ms; the gauge and the line posted last follow then.
    connect(&progress(), &Progress::changed, this, [this] {
        // progress() is shared, so signals from work started elsewhere are ignored unless this
        // screen's own run has its gauge up.
        if (!gaugeimport->isVisible()) return;
        gaugeimport->setValue(progress().percent());
        showprogressfields();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnread);
    buttons->addStretch();
    buttons->addWidget(btnexit);
    buttons->addWidget(imgexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    connect(btnread, &QPushButton::clicked, this, &Tqvinbfwd::btnreadClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    connect(imgexit, &QToolButton::clicked, this, &QDialog::close);
    connect(flbcurrent, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { flbcurrentClick(flbcurrent->row(i)); });
    // An emptied box falls back to "2" on leaving it, so the header count handed to the import is
    // not blank after editing.
    connect(edtlines, &QLineEdit::editingFinished, this, [this] {
        if (edtlines->text().trimmed().isEmpty()) edtlines->setText(QStringLiteral("2"));
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnreadClick(); });
}

bool Tqvinbfwd::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // A press in the box puts "2" back whatever stood there, so another count has to be typed
        // after the click.
        if (watched == edtlines) edtlines->setText(QStringLiteral("2"));
        if (watched == edtfolder) edtfolderClick();
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox* b : {cmbppt, cmbtran})
            if (watched == b->lineEdit()) b->setCurrentText(b->currentText() == kYes ? kNo : kYes);
    }
    // The event is passed on, so the click still places the cursor and focus as usual.
    return QDialog::eventFilter(watched, e);
}

void Tqvinbfwd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Set before the load, so a show event raised later, or during it, cannot reset the options
    // and the chosen file.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvinbfwd::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtlines->setText(QStringLiteral("2"));
    cmbppt->setCurrentText(kYes);
    cmbtran->setCurrentText(kYes);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    // Must precede the reading of csvfolder, from which folder_, the default path and the list
    // follow.
    b58companyfolder();
    folder_ = c.csvfolder;
    showdefaultfile();
}

// Resets the choice for the current folder_, at the start and after a folder change. The default
// name is for display and does not count as chosen: with chosen_ false, btnreadClick() refuses
// until a file in the list is clicked.
void Tqvinbfwd::showdefaultfile()
{
    // For company "01" the box reads "01 inytd", while path_ holds the same name joined to the
    // folder.
    const QString title = ctx().c2comp + QStringLiteral(" inytd");
    edtfilename->setText(title);
    path_ = QDir(folder_).filePath(title);
    chosen_ = false;
    edtfolder->setText(folder_);
    fillFiles();
}

void Tqvinbfwd::fillFiles()
{
    flbcurrent->clear();
    // Subfolders are left out and the names are sorted. Qt matches the filter without regard to
    // case unless told otherwise, so "A.CSV" is listed too.
    flbcurrent->addItems(QDir(folder_).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name));
}

void Tqvinbfwd::flbcurrentClick(int row)
{
    // The row comes from outside this method, and item() would give a null pointer for one out of
    // range.
    if (row < 0 || row >= flbcurrent->count()) return;
    path_ = QDir(folder_).filePath(flbcurrent->item(row)->text());
    edtfilename->setText(path_);
    chosen_ = true;
    const QFileInfo f(path_);
    // Hidden again when the file has gone since the list was filled, so no time from an earlier
    // choice remains.
    lblmodified->setVisible(f.exists());
    if (f.exists()) lblmodified->setText(QStringLiteral("Last Modified ") + f.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

void Tqvinbfwd::edtfolderClick()
{
    const QString chosen = dialogs().folderName(QStringLiteral("Excel Folder"), folder_);
    // An empty answer keeps the folder and the file already chosen; any other drops that choice
    // through showdefaultfile().
    if (chosen.isEmpty()) return;
    folder_ = chosen;
    showdefaultfile();
}

// The checks run from cheapest to last: a choice made, a path present, the file still on disk,
// then the operator's consent. Each refusal leaves the screen open and unchanged.
void Tqvinbfwd::btnreadClick()
{
    if (!chosen_) {
        dialogs().message(kDoubleClickFile);
        flbcurrent->setFocus();
        return;
    }
    if (path_.trimmed().isEmpty()) {
        dialogs().message(kHighlightValidFile);
        return;
    }
    if (!QFileInfo::exists(path_)) {
        dialogs().message(kFileDoesNotExist);
        return;
    }
    if (!dialogs().okCancel(ytdImportQuestion(path_))) {
        btnread->setFocus();
        return;
    }
    YtdImportOptions o;
    // The header count goes over as the text typed; this method neither converts nor checks it.
    o.headerText = edtlines->text();
    // Comparing with No makes Yes the outcome for any other text, in line with the combos' own
    // rule. Note that the "Import Transactions" box sets fixedLayout, not an option of that name.
    o.pptIncluded = cmbppt->currentText() != kNo;
    o.fixedLayout = cmbtran->currentText() != kNo;
    o.path = path_;
    // Called for the lines as they are posted, it just remembers the latest; the boxes are updated
    // from the progress signal, which comes less often.
    o.posting = [this](const YtdImportLine& l) { last_ = {l.number, l.name, l.read}; };
    btnread->hide();
    // Cleared before the gauge is shown, or the first signal could display the last employee of an
    // earlier attempt.
    last_ = {};
    for (QLineEdit* e : {edtnumber, edtname, edtread}) e->clear();
    gaugeimport->setValue(0);
    gaugeimport->show();
    pnlprogress->show();
    const bool done = importytdtotals(o, nullptr, &progress());
    // Once true it stays true, so a later failed attempt cannot cancel the flag work owed for an
    // earlier success.
    imported_ = imported_ || done;
    // Called once more because the last lines may have been posted after the final signal.
    showprogressfields();
    gaugeimport->hide();
    if (!done) pnlprogress->hide();   // nothing was kept: no line to show
    btnread->show();
    // The local done is the import's result; close() makes QDialog reject, which leads to the
    // member done().
    if (done) close();
}

void Tqvinbfwd::showprogressfields()
{
    if (last_.number.isEmpty()) return;   // nothing posted yet
    edtnumber->setText(last_.number);
    edtname->setText(last_.name);
    edtread->setText(QString::number(last_.read));
}

void Tqvinbfwd::done(int r)
{
    // Guards the flag work against a second call of done(); the base call below still runs each
    // time.
    if (!closed_) {
        closed_ = true;
        if (imported_)
            closeimporttables();
    }
    QDialog::done(r);
}

// After an import the pay is no longer generated (the committed run has stored that already); a
// screen left without an import leaves the pay as it was.
void Tqvinbfwd::closeimporttables()
{
    Context& c = ctx();
    // Both values are kept because a failed a70salgen() must leave the context as it was before
    // the attempt.
    const QString flag87 = c.p7flag87, salgenread = c.salgenread;
    try {
        // Set before the call, so a70salgen() runs with the flag already at "N".
        c.p7flag87 = QStringLiteral("N");
        a70salgen();
    } catch (const std::exception& e) {
        c.p7flag87 = flag87;
        c.salgenread = salgenread;
        dialogs().message(QStringLiteral("The pay-generated flag was not written: ") + failureCause(e));
    }
}

void installYtdImportScreen()
{
    // Registers under the class name a function that builds a new dialog per call, so closed_,
    // imported_ and the chosen file never carry over.
    screens().registerScreen(QStringLiteral("Tqvinbfwd"), [](QWidget* parent) -> QDialog* { return new Tqvinbfwd(parent); });
}

} // namespace qv
