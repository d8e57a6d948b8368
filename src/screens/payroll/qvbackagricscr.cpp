/*
 * Runs the dialog for back pay on up to three allowances, each in a slot with a Yes/No choice, a
 * code and a rate. settings_ is the shared state: loadsettings() reads it, showslots() writes it
 * to the widgets, and the slot handlers put the user's changes back into it. savesettings() stores
 * it, while btngenClick() hands it to runBackPay() directly, so a run also uses choices that were
 * not saved. changedmark records unsaved edits and decides whether closing asks about them. Mouse,
 * focus and key events of the slot fields pass through eventFilter() first.
 */
#include "screens/payroll/qvbackagricscr.h"

#include "codes/allowcodes.h"
#include "codes/paypoints.h"
#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenhelpers.h"
#include "screens/common/widgetfields.h"
#include "screens/payroll/payscreenhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// Slot rates are shown through a mask with three decimals, a rate just typed through one with two.
const QString kRateMask = QStringLiteral("###,###,##0.###");
const QString kTypedMask = QStringLiteral("###,###,##0.00");


using screenhelpers::setBase;

} // namespace

Tqvbackagric::Tqvbackagric(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvbackagric"));
    setWindowTitle(kBackPayCaption);
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 3);
    top->addLayout(head);

    auto* grid = new QGridLayout;
    for (int k = 1; k <= 3; ++k) {
        const size_t i = size_t(k - 1);
        const QString n = QString::number(k);
        lblallow[i] = makeLabel(this, QString(QStringLiteral("lblallow") + n), backPaySlotCaption(k));
        cmballow[i] = makeCombo(this, QString(QStringLiteral("cmballow") + n), {kYes, kNo}, {.editable = true, .current = kNo});
        edtacode[i] = makeEdit(this, QString(QStringLiteral("edtacode") + n), true);
        edtadesc[i] = makeEdit(this, QString(QStringLiteral("edtadesc") + n), true);
        lblallamt[i] = makeLabel(this, QString(QStringLiteral("lblallamt") + n), QStringLiteral("New Rate"));
        edtallamt[i] = makeEdit(this, QString(QStringLiteral("edtallamt") + n), false);
        grid->addWidget(lblallow[i], k, 0);
        grid->addWidget(cmballow[i], k, 1);
        grid->addWidget(edtacode[i], k, 2);
        grid->addWidget(edtadesc[i], k, 3);
        grid->addWidget(lblallamt[i], k, 4);
        grid->addWidget(edtallamt[i], k, 5);
        // The combo box and its inner line edit are both watched, because in an editable combo box
        // the typing and the clicks in the text go to the line edit. lineEdit() is null for a
        // combo box that is not editable, so the editable option above has to stay.
        for (QObject* o : {static_cast<QObject*>(cmballow[i]), static_cast<QObject*>(cmballow[i]->lineEdit()),
                           static_cast<QObject*>(edtacode[i]), static_cast<QObject*>(edtadesc[i]),
                           static_cast<QObject*>(edtallamt[i])})
            o->installEventFilter(this);
        // activated comes from a user's choice and not from setCurrentText(), so showslots() can
        // set the box without calling back into cmballowChange(). Typed text arrives through
        // editingFinished instead.
        connect(cmballow[i], &QComboBox::activated, this, [this, k] { cmballowChange(k); });
        connect(cmballow[i]->lineEdit(), &QLineEdit::editingFinished, this, [this, k] { cmballowChange(k); });
        connect(edtallamt[i], &QLineEdit::editingFinished, this, [this, k] { edtallamtExit(k); });
    }
    top->addLayout(grid);

    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description")},
                        {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgallow->hide();
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { dbgallowCellClick(row); });
    top->addWidget(dbgallow);

    auto* files = new QGridLayout;
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtfolder->installEventFilter(this);
    edtpfolder->installEventFilter(this);
    files->addWidget(edtfilename, 0, 0, 1, 2);
    files->addWidget(edtfolder, 1, 0);
    files->addWidget(edtpfolder, 1, 1);
    top->addLayout(files);

    auto* run = new QGridLayout;
    edtemployee = makeEdit(this, "edtemployee", true);
    edtread = makeEdit(this, "edtread", true);
    edtprint = makeEdit(this, "edtprint", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    const std::pair<const char*, QLineEdit*> fields[] = {{"Employee", edtemployee},
                                                         {"Records Read", edtread},
                                                         {"Employees to Print", edtprint},
                                                         {"Start Time", edtstarttime},
                                                         {"Current Time", edtcurrenttime}};
    int col = 0;
    for (const auto& [caption, edit] : fields) {
        // The label name is built from the edit's name: "edtemployee" loses its first three
        // letters and becomes "lblemployee". btngenClick() looks the labels up by these names to
        // show them, so renaming an edit here means changing the list there.
        QLabel* l = makeLabel(this, QString(QStringLiteral("lbl") + edit->objectName().mid(3)), QString::fromLatin1(caption));
        run->addWidget(l, 0, col);
        run->addWidget(edit, 1, col++);
        l->hide();
        edit->hide();
    }
    gauge = makeNamed<QProgressBar>(this, "gauge");
    gauge->hide();
    run->addWidget(gauge, 2, 0, 1, col);
    top->addLayout(run);

    auto* buttons = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"));
    btngen = makeButton(this, "btngen", QStringLiteral("&Calculate Back Pay on Allowances (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"));
    for (QPushButton* b : {btnupdate, btngen, btnexit})
        buttons->addWidget(b);
    connect(btnupdate, &QPushButton::clicked, this, &Tqvbackagric::btnupdateClick);
    connect(btngen, &QPushButton::clicked, this, &Tqvbackagric::btngenClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvbackagric::btnexitClick);
    top->addLayout(buttons);

    // runBackPay() receives this object, and its changed signal is what refreshes the run fields
    // through showprogress().
    progress_ = new Progress(this);
    connect(progress_, &Progress::changed, this, &Tqvbackagric::showprogress);
}

Tqvbackagric::~Tqvbackagric() = default;

void Tqvbackagric::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again. The flag limits the set-up to the
    // first one, so a later show does not reload the settings over unsaved edits.
    if (!activated) {
        activated = true;
        FormActivate();
    }
}

void Tqvbackagric::FormActivate()
{
    Context& c = ctx();
    e90filterallow();
    fillallowgrid();
    a69rdsalgen();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    for (QLineEdit* e : edtallamt) setBase(e, c.backcolour);
    e09startppt();
    b58companyfolder();
    showfilename();
    loadsettings();
}

void Tqvbackagric::fillallowgrid()
{
    Table& t = dm().qvallowtbl.ensureOpen();
    // Starting from no rows makes a second call refill the list rather than extend it.
    dbgallow->setRowCount(0);
    for (t.first(); !t.eof(); t.next()) {
        const int row = dbgallow->rowCount();
        dbgallow->insertRow(row);
        // Column 0 holds the plain number and is filled for each row; showgrid() and
        // dbgallowCellClick() read it back with toInt() and without a null check.
        dbgallow->setItem(row, 0, new QTableWidgetItem(QString::number(t.field("a1allow").asInteger())));
        dbgallow->setItem(row, 1, new QTableWidgetItem(t.field("a1desc").asString()));
    }
}

void Tqvbackagric::loadsettings()
{
    // The whole of settings_ is replaced, so edits that were not saved before this call are gone.
    settings_ = loadBackPaySettings();
    showslots();
    dbgallow->hide();
}

void Tqvbackagric::showslots()
{
    // dbgallowCellClick() changes only the code and its text before coming here; description and
    // rate are shown as the slot holds them after this call.
    showBackPaySlots(settings_);
    for (int k = 1; k <= 3; ++k) {
        const size_t i = size_t(k - 1);
        const BackPaySlot& slot = settings_.allows[i];
        cmballow[i]->setCurrentText(slot.used ? kYes : kNo);
        for (QWidget* w : {static_cast<QWidget*>(edtacode[i]), static_cast<QWidget*>(edtadesc[i]),
                           static_cast<QWidget*>(edtallamt[i]), static_cast<QWidget*>(lblallamt[i])})
            w->setVisible(slot.used);
        // The hidden fields of an unused slot keep their old texts. They are written afresh from
        // the slot once it is used again.
        if (!slot.used) continue;
        edtacode[i]->setText(QString::number(slot.code));
        edtadesc[i]->setText(slot.desc);
        edtallamt[i]->setText(formatFloat(slot.newrate, kRateMask));
    }
}

bool Tqvbackagric::savesettings()
{
    for (int k = 1; k <= 3; ++k) {
        BackPaySlot& slot = settings_.allows[size_t(k - 1)];
        slot.used = cmballow[size_t(k - 1)]->currentText() == kYes;
        // The code text comes from the field, which showslots() has filled from slot.code. For an
        // unused slot it is emptied, so no leftover code goes into the save.
        slot.codetext = slot.used ? edtacode[size_t(k - 1)]->text().trimmed() : QString();
    }
    // When storing fails, changedmark stays set and the edits still count as unsaved.
    if (!saveBackPaySettings(settings_)) return false;
    changedmark = false;
    return true;
}

void Tqvbackagric::btnupdateClick()
{
    const Context& c = ctx();
    // With p7flag89 at "N" the settings are saved at once. Otherwise a18checkpower() runs first
    // and p7flag90 is read after it, through the reference, so a value set by that call counts;
    // "Y" leads to a15cannotrun() in place of the save.
    if (c.p7flag89 == QLatin1String("N")) {
        savesettings();
    } else {
        a18checkpower();
        if (c.p7flag90 == QLatin1String("Y"))
            a15cannotrun();
        else
            savesettings();
    }
    // The slots are reread after a refusal as well, so the screen goes back to the stored
    // settings.
    loadsettings();
}

void Tqvbackagric::btngenClick()
{
    if (!dialogs().confirm(kBackPayAsk)) return;
    for (const char* name : {"lblemployee", "lblread", "lblprint", "lblstarttime", "lblcurrenttime"})
        if (QLabel* l = findChild<QLabel*>(QString::fromLatin1(name))) l->show();
    for (QLineEdit* e : {edtemployee, edtread, edtprint, edtstarttime, edtcurrenttime}) e->show();
    gauge->setRange(0, 100);
    gauge->setValue(0);
    gauge->show();
    // While hidden, the button cannot start a second run. It comes back only when the run ends
    // without being done; after a completed run the dialog closes.
    btngen->hide();
    for (int k = 1; k <= 3; ++k) {
        BackPaySlot& slot = settings_.allows[size_t(k - 1)];
        slot.used = cmballow[size_t(k - 1)]->currentText() == kYes;
        // Unlike savesettings(), this leaves the code text of an unused slot as it was; the used
        // flag alone is changed.
        if (slot.used) slot.codetext = edtacode[size_t(k - 1)]->text().trimmed();
    }
    const BackPayResult result = runBackPay(settings_, progress_);
    gauge->hide();
    // showprogress() does not touch this field; the number to print is known from the result,
    // whether or not the run was completed.
    edtprint->setText(QString::number(result.printed));
    if (!result.done) {
        btngen->show();
        return;
    }
    changedmark = false;
    // Set before accept(), so that a close event that follows does not ask about saving.
    closing = true;
    accept();
}

void Tqvbackagric::showprogress()
{
    edtemployee->setText(progress_->caption());
    edtread->setText(QString::number(progress_->count()));
    edtstarttime->setText(progress_->startTimeText());
    edtcurrenttime->setText(progress_->currentTimeText());
    gauge->setValue(progress_->percent());
}

void Tqvbackagric::showfilename()
{
    Context& c = ctx();
    // Called before vars().filedate is read for the name. With company "ABC" and file date "X" the
    // field shows "ABC Agric Backpay X".
    h44filedate();
    edtfilename->setText(c.c2comp + QStringLiteral(" Agric Backpay ") + vars().filedate.trimmed());
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvbackagric::showgrid(int slot)
{
    // The list is shared by the three slots, so this remembers which one a clicked row belongs to.
    currentslot = slot;
    dbgallow->show();
    Context& c = ctx();
    // An empty or non-numeric code gives 0; when no row has the code, the selection stays as it
    // was.
    c.allowcode = edtacode[size_t(slot - 1)]->text().trimmed().toInt();
    for (int row = 0; row < dbgallow->rowCount(); ++row)
        if (dbgallow->item(row, 0)->text().toInt() == c.allowcode) dbgallow->selectRow(row);
    dbgallow->setFocus();
}

void Tqvbackagric::dbgallowCellClick(int row)
{
    // The slot number is used as an index below, so a click without a slot from 1 to 3 is ignored.
    if (currentslot < 1 || currentslot > 3 || row < 0 || row >= dbgallow->rowCount()) return;
    BackPaySlot& slot = settings_.allows[size_t(currentslot - 1)];
    slot.code = dbgallow->item(row, 0)->text().toInt();
    slot.codetext = QString::number(slot.code);
    changedmark = true;
    // This step carries the new code into the code field. Without it, savesettings() would take
    // the old code from there.
    showslots();
    dbgallow->hide();
}

void Tqvbackagric::cmballowChange(int slot)
{
    ComboBoxField box(cmballow[size_t(slot - 1)]);
    // The shared handler works on the box first; slotChosen() then reads whatever text it has left
    // there.
    n02chgno(box);
    slotChosen(slot);
}

void Tqvbackagric::cmballowDblClick(int slot)
{
    ComboBoxField box(cmballow[size_t(slot - 1)]);
    n04dblyes(box);
    slotChosen(slot);
}

void Tqvbackagric::slotChosen(int slot)
{
    BackPaySlot& s = settings_.allows[size_t(slot - 1)];
    const bool used = cmballow[size_t(slot - 1)]->currentText() == kYes;
    // editingFinished may also arrive when nothing was changed, so only a real switch between used
    // and unused marks an edit. Text other than the Yes caption counts as unused, and showslots()
    // then sets the box to No.
    if (used != s.used) changedmark = true;
    s.used = used;
    showslots();
}

// Reads a typed amount into a number and its display text. Blank input is valid and gives 0 with
// an empty text. On input that is no number it shows a message with the text as typed and returns
// false, with the amount at 0.
bool Tqvbackagric::parseamount(const QString& text, long double& amount, QString& shown)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    amount = 0;
    shown.clear();
    if (t.isEmpty()) return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) {
        dialogs().message(text + QStringLiteral(" is an invalid amount "));
        return false;
    }
    amount = v;
    shown = formatFloat(amount, kTypedMask);
    return true;
}

void Tqvbackagric::edtallamtExit(int slot)
{
    QLineEdit* edit = edtallamt[size_t(slot - 1)];
    LineEditField field(edit);
    n18edtback(field);
    // Text equal to entrytext means nothing new was typed. Enter and the loss of focus after it
    // can both lead here; because entrytext is set to the formatted text at the end, the second
    // call stops at this line.
    if (edit->text() == ctx().entrytext) return;
    long double amount = 0;
    QString shown;
    // An invalid amount leaves the slot, changedmark and the typed text alone.
    if (!parseamount(edit->text(), amount, shown)) return;
    changedmark = true;
    // The typed rate is the slot's back-pay rate until the slots are shown again.
    settings_.allows[size_t(slot - 1)].backrate = amount;
    edit->setText(shown);
    ctx().entrytext = shown;
}

bool Tqvbackagric::asksave()
{
    if (!changedmark) return true;
    if (dialogs().okCancel(kSaveChanges)) savesettings();
    // Cleared after either answer, so the same edits are not asked about twice.
    changedmark = false;
    return true;
}

void Tqvbackagric::btnexitClick() { close(); }

void Tqvbackagric::closeEvent(QCloseEvent* e)
{
    if (!closing) asksave();
    // A further close event then skips the question.
    closing = true;
    QDialog::closeEvent(e);
}

// Gives the slot number 1 to 3 of a watched widget, or 0 for a widget outside the slots, such as
// the folder fields.
int Tqvbackagric::slotOf(QObject* o) const
{
    for (int k = 1; k <= 3; ++k) {
        const size_t i = size_t(k - 1);
        if (o == cmballow[i] || o == cmballow[i]->lineEdit() || o == edtacode[i] || o == edtadesc[i] || o == edtallamt[i])
            return k;
    }
    return 0;
}

void Tqvbackagric::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: btnupdate->click(); return;
    // close() leads through closeEvent() and its question about changes, whereas QDialog's own
    // Escape handling calls reject().
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    // Enter moves on to the next field; left to QDialog it could press a default button.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvbackagric::eventFilter(QObject* watched, QEvent* e)
{
    const int slot = slotOf(watched);
    if (watched == edtfolder || watched == edtpfolder) {
        if (e->type() == QEvent::MouseButtonPress) {
            Context& c = ctx();
            // The extension is set before the folder handler runs: "csv" when p7flag109 is "Y",
            // else "xls". showfilename() afterwards brings the folders of the context back into
            // the fields.
            c.outfileext = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("csv") : QStringLiteral("xls");
            LineEditField sender(static_cast<QLineEdit*>(watched));
            n200chgfolder(sender);
            showfilename();
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    // This has to come before the index is worked out, since slot 0 would give an index far
    // outside the arrays.
    if (slot == 0) return QDialog::eventFilter(watched, e);
    const size_t i = size_t(slot - 1);
    const bool box = watched == cmballow[i] || watched == cmballow[i]->lineEdit();
    switch (e->type()) {
    case QEvent::FocusIn:
        if (box) {
            // Keeps the text the box had on entry and highlights the box; the focus-out case below
            // hands it to n19backcolour().
            ctx().entrytext = cmballow[i]->currentText();
            setBase(cmballow[i], ctx().highlightcolour);
        } else if (watched == edtallamt[i]) {
            LineEditField field(edtallamt[i]);
            n08enteredit(field);
        }
        break;
    case QEvent::FocusOut:
        if (box) {
            ComboBoxField field(cmballow[i]);
            n19backcolour(field);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (box) {
            cmballowDblClick(slot);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A press on the code or description opens the list. Returning true keeps the press from
        // the edit, so the focus stays with the list that showgrid() has given it to.
        if (watched == edtacode[i] || watched == edtadesc[i]) {
            showgrid(slot);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F9) {
            btnupdate->click();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // A refused key ends here and never reaches the amount field.
        if (watched == edtallamt[i] && refuseNumberKey(k, NumericSet::Amount)) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The key is consumed below, so the line edit does not see Enter and its own signal
            // for it does not come. The slot handler is therefore called here, before the focus
            // moves on.
            if (box)
                cmballowChange(slot);
            else if (watched == edtallamt[i])
                edtallamtExit(slot);
            focusNextChild();
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
