/*
 * Runs a dialog that edits four yes/no slots for the company in the context, each with a code and
 * a default amount. One shared class does the work, and a layout built by one of the two functions
 * near the end supplies the queries, captions, rules and writer that differ. The first show fills
 * the pick grid and loads the slots into values_; slotRule then redraws a slot from values_ after
 * each change. A click on a slot opens the grid, a click on a row stores its code, and save hands
 * a copy of values_ to the layout's writer and loads again.
 */
#include "screens/codes/qvparamscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/codes/refscreen.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// English grouping turns 1234.5 into "1,234.50", which is why amountLeft strips commas before it
// parses the text again.
QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }


} // namespace

AutoSlotScreen::AutoSlotScreen(AutoSlotLayout layout, QWidget* parent) : QDialog(parent), layout_(std::move(layout))
{
    // The layout argument has been moved from by now, so the body must read layout_.
    setObjectName(layout_.objectName);
    setWindowTitle(layout_.title);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { save(); });
    edtcompany = makeEdit(this, QStringLiteral("edtcompany"), true);
    edtcompanyname = makeEdit(this, QStringLiteral("edtcompanyname"), true);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* form = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        Slot& s = slots_[size_t(i)];
        s.box = makeCombo(this, layout_.boxPrefix + n, {kYes, kNo});
        s.code = makeEdit(this, QStringLiteral("edtacode") + n, true);
        s.desc = makeEdit(this, QStringLiteral("edtadesc") + n, true);
        s.amount = makeEdit(this, layout_.amountPrefix + n, false);
        form->addWidget(new QLabel(layout_.slotCaption + n, this), i, 0);
        form->addWidget(s.box, i, 1);
        form->addWidget(s.code, i, 2);
        form->addWidget(s.desc, i, 3);
        form->addWidget(s.amount, i, 4);
        for (QLineEdit* e : {s.code, s.desc, s.amount}) e->installEventFilter(this);
        connect(s.box, &QComboBox::currentTextChanged, this, [this, i] {
            // load() sets the boxes while loaded_ is false. Without this test each change would
            // run slotRule before the other values are read.
            if (!loaded_) return;
            values_[size_t(i)].on = slots_[size_t(i)].box->currentText() == kYes;
            slotRule(i);
        });
        connect(s.amount, &QLineEdit::editingFinished, this, [this, i] { amountLeft(i); });
    }
    outer->addLayout(form);
    grid_ = makeGrid(this, layout_.gridName, {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Type")},
                     {.rowHeads = true});
    // eventFilter needs the grid's FocusOut to know when to hide it.
    grid_->installEventFilter(this);
    grid_->hide();
    outer->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"),
                           {.enterMayPress = true, .hint = QStringLiteral("Save (F9)")});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), {.enterMayPress = true});
    btnexit->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
}

void AutoSlotScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A later show keeps the slots as they were left, since loaded_ stays true after the first
    // load.
    if (loaded_) return;
    edtcompany->setText(ctx().c2comp);
    edtcompanyname->setText(ctx().c2name);
    fillGrid();
    load();
}

void AutoSlotScreen::fillGrid()
{
    QSqlQuery q = dm().ibquorin.exec(layout_.gridSql, {ctx().c2comp});
    grid_->setRowCount(0);
    while (q.next()) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        // The text is trimmed because chooseSlot finds a code by exact comparison with its number
        // as text.
        for (int col = 0; col < 3; ++col)
            grid_->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
    }
}

void AutoSlotScreen::load()
{
    loaded_ = false;
    QSqlQuery q = dm().ibquorin.exec(layout_.loadSql, {ctx().c2comp});
    const bool found = q.next();
    // loadSql must give four codes and then four amounts: slot 2, for example, takes columns 2 and
    // 6. Without a settings row all slots are off, with code and amount 0.
    for (int i = 0; i < 4; ++i) {
        AutoSlot& v = values_[size_t(i)];
        v.code = found ? q.value(i).toInt() : 0;
        v.amount = found ? q.value(i + 4).toDouble() : 0;
        // The switch is not read from the row but derived from the code, so a slot stored with
        // code 0 comes back as "No" even if its box read "Yes" before.
        v.on = v.code > 0;
        slots_[size_t(i)].box->setCurrentText(v.on ? kYes : kNo);
        slots_[size_t(i)].amount->setText(amountText(v.amount));
    }
    loaded_ = true;
    for (int i = 0; i < 4; ++i) slotRule(i);
    grid_->hide();
}

// Redraws one slot from values_ and looks up its description and type again, so it must run after
// any change to the slot's switch or code.
void AutoSlotScreen::slotRule(int slot)
{
    Slot& s = slots_[size_t(slot)];
    AutoSlot& v = values_[size_t(slot)];
    // A slot switched off shows nothing, or (layouts that keep it) its code until the save.
    const bool shown = v.on || (layout_.offSlotKeepsCode && v.code > 0);
    // The amount starts hidden and only the last line can show it, so the early return leaves all
    // three edits hidden. save() relies on this visibility.
    s.amount->hide();
    s.code->setVisible(shown);
    s.desc->setVisible(shown);
    // An off slot leaves here with its code still in values_, so switching the box back to "Yes"
    // brings the same code up again.
    if (!shown) return;
    QString desc, type;
    bool found = false;
    if (v.code > 0) {
        QSqlQuery q = dm().ibquorin.exec(layout_.descSql, {ctx().c2comp, v.code});
        found = q.next();
        if (found) {
            desc = q.value(0).toString().trimmed();
            type = q.value(1).toString().trimmed();
        }
    }
    // A code no longer on file is shown, and saved, as 0.
    if (!found) v.code = 0;
    s.code->setText(QString::number(v.code));
    s.desc->setText(desc);
    // With allowances, code 0 or a type "D" code hides the amount. Deductions show it for each
    // slot that is shown, as they set no noAmount rule, and an empty function must not be called.
    s.amount->setVisible((v.code > 0 || layout_.offSlotKeepsCode) && !(layout_.noAmount && layout_.noAmount(type)));
}

void AutoSlotScreen::chooseSlot(int slot)
{
    // chooseRow gets only a row number, so the slot it belongs to is remembered here.
    current_ = slot;
    grid_->show();
    // The grid stands on the slot's present code when it lists it.
    const QString code = QString::number(values_[size_t(slot)].code);
    grid_->clearSelection();
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (grid_->item(r, 0) && grid_->item(r, 0)->text() == code) {
            grid_->selectRow(r);
            break;
        }
    // Without the focus the grid would get no FocusOut and would stay open when the user moves on.
    grid_->setFocus();
}

void AutoSlotScreen::chooseRow(int row)
{
    const int code = grid_->item(row, 0) ? grid_->item(row, 0)->text().toInt() : 0;
    // The grid closes whether or not the code is accepted; after a refusal the slot keeps its
    // former code.
    grid_->hide();
    const QString refusal = layout_.refusal ? layout_.refusal(code) : QString();
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return;
    }
    values_[size_t(current_)].code = code;
    slotRule(current_);
}

bool AutoSlotScreen::amountLeft(int slot)
{
    QLineEdit* e = slots_[size_t(slot)].amount;
    QString text = e->text();
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('+'));
    double v = 0;
    bool ok = true;
    if (!text.trimmed().isEmpty()) v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) {
        // Not a number: the amount keeps its previous value.
        dialogs().message(QStringLiteral("'") + e->text() + QStringLiteral("' is not a valid amount"));
        e->setText(amountText(values_[size_t(slot)].amount));
        return false;
    }
    values_[size_t(slot)].amount = v;
    e->setText(amountText(v));
    return true;
}

bool AutoSlotScreen::save()
{
    const QString comp = ctx().c2comp;
    bool missing = false;
    AutoSlots autos = values_;
    const SaveOutcome outcome = guardedSave(
        [&] {
            // F9 does not move the focus, so an amount still being typed has not been through
            // editingFinished. Each visible amount is therefore read again, and the first bad one
            // stops the save. Hidden amounts keep their loaded value.
            for (int i = 0; i < 4; ++i)
                if (slots_[size_t(i)].amount->isVisible() && !amountLeft(i)) return false;
            // The copy is taken again here because amountLeft may just have changed values_.
            autos = values_;
            return true;
        },
        [&] {
            // The writer reports a missing settings row by returning false; the throw turns that
            // into an error so it cannot pass for a finished write.
            if (!layout_.write(comp, autos)) {
                missing = true;
                throw DbError(QStringLiteral("The company's settings record is missing: nothing was saved"));
            }
        },
        QString());
    Q_UNUSED(missing);
    // A refused or failed save keeps the edits on the screen; a save shows what is stored.
    if (outcome != SaveOutcome::Saved) return false;
    load();
    return true;
}

bool AutoSlotScreen::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the grid hides it (a message box or a pop-up taking the focus is no leave).
    if (watched == grid_ && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) grid_->hide();
    }
    // The press opens the grid for the slot and still goes on to the base class, so the edit
    // receives its click as usual.
    if (e->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 4; ++i)
            if (watched == slots_[size_t(i)].code || watched == slots_[size_t(i)].desc) chooseSlot(i);
    return QDialog::eventFilter(watched, e);
}

namespace {

AutoSlotLayout allowanceLayout()
{
    AutoSlotLayout s;
    s.objectName = QStringLiteral("qvparam");
    s.title = QStringLiteral("Automatic Allowances");
    s.boxPrefix = QStringLiteral("cmballow");
    s.amountPrefix = QStringLiteral("edtallamt");
    s.slotCaption = QStringLiteral("Allowance ");
    s.gridName = QStringLiteral("dbgallow");
    s.gridSql = QStringLiteral("select A1ALLOW, A1DESC, A1TDESC from QVALLOW where A1COMP = ? and ((A1ALLOW > 0 and "
                               "A1ALLOW < 91) or A1ALLOW = 94) and A1TYPE in ('T', 'B', 'N', 'D') order by A1ALLOW");
    // The column order matters, since load() reads by position.
    s.loadSql = QStringLiteral("select P7ACODE1, P7ACODE2, P7ACODE3, P7ACODE4, P7ALLAMT1, P7ALLAMT2, P7ALLAMT3, P7ALLAMT4 "
                               "from QVPARAM where P7COMP = ?");
    s.descSql = QStringLiteral("select A1DESC, A1TYPE from QVALLOW where A1COMP = ? and A1ALLOW = ?");
    // The type tested is the A1TYPE letter from descSql, not the A1TDESC text that the grid shows.
    s.noAmount = [](const QString& type) { return type == QLatin1String("D"); };
    s.refusal = [](int code) {
        const Context& c = ctx();
        // The context is read when a row is clicked, not when the layout is built. If p7catallow
        // is 12, picking 12 is refused unless p7flag119 is "N".
        if (c.p7flag119 != QLatin1String("N") && code == c.p7catallow)
            return QStringLiteral("This allowance cannot be set as Automatic");
        return QString();
    };
    s.write = writeAutoAllowances;
    return s;
}

// Sets neither noAmount nor refusal; the shared class tests both for being empty before it calls
// them.
AutoSlotLayout deductionLayout()
{
    AutoSlotLayout s;
    s.objectName = QStringLiteral("qvautodedn");
    s.title = QStringLiteral("Automatic Deductions");
    s.boxPrefix = QStringLiteral("cmbdedn");
    s.amountPrefix = QStringLiteral("edtdedamt");
    s.slotCaption = QStringLiteral("Deduction ");
    s.gridName = QStringLiteral("dbgdedn");
    s.gridSql = QStringLiteral("select D1DEDN, D1DESC, D1TDESC from QVDEDN where D1COMP = ? and D1DEDN < 500 order by D1DEDN");
    s.loadSql = QStringLiteral("select Q1DCODE1, Q1DCODE2, Q1DCODE3, Q1DCODE4, Q1DAMT1, Q1DAMT2, Q1DAMT3, Q1DAMT4 "
                               "from QVQUEST where Q1COMP = ? and Q1SEQ = '0'");
    s.descSql = QStringLiteral("select D1DESC, D1TYPE from QVDEDN where D1COMP = ? and D1DEDN = ?");
    s.write = writeAutoDeductions;
    s.offSlotKeepsCode = true;
    return s;
}

} // namespace

Tqvparam::Tqvparam(QWidget* parent) : AutoSlotScreen(allowanceLayout(), parent) {}

Tqvautodedn::Tqvautodedn(QWidget* parent) : AutoSlotScreen(deductionLayout(), parent) {}

} // namespace qv
