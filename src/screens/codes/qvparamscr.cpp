#include "screens/codes/qvparamscr.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/codes/refscreen.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QEvent>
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

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

QString basisWord(const QString& letter)
{
    if (letter == QLatin1String("G")) return QStringLiteral("By Grade");
    if (letter == QLatin1String("I")) return QStringLiteral("By Individual");
    return QStringLiteral("By Company");
}

} // namespace

Tqvparam::Tqvparam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvparam"));
    setWindowTitle(QStringLiteral("Automatic Allowances"));
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { save(); });
    auto edit = [this](const QString& name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        return e;
    };
    edtcompany = edit(QStringLiteral("edtcompany"), true);
    edtcompanyname = edit(QStringLiteral("edtcompanyname"), true);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    outer->addLayout(top);
    auto* form = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        Slot& s = slots_[size_t(i)];
        s.box = new QComboBox(this);
        s.box->setObjectName(QStringLiteral("cmballow") + n);
        s.box->addItems({kYes, kNo});
        s.code = edit(QStringLiteral("edtacode") + n, true);
        s.desc = edit(QStringLiteral("edtadesc") + n, true);
        s.amount = edit(QStringLiteral("edtallamt") + n, false);
        form->addWidget(new QLabel(QStringLiteral("Allowance ") + n, this), i, 0);
        form->addWidget(s.box, i, 1);
        form->addWidget(s.code, i, 2);
        form->addWidget(s.desc, i, 3);
        form->addWidget(s.amount, i, 4);
        for (QLineEdit* e : {s.code, s.desc, s.amount}) e->installEventFilter(this);
        connect(s.box, &QComboBox::currentTextChanged, this, [this, i] {
            if (!loaded_) return;
            values_[size_t(i)].on = slots_[size_t(i)].box->currentText() == kYes;
            slotRule(i);
        });
        connect(s.amount, &QLineEdit::editingFinished, this, [this, i] { amountLeft(i); });
    }
    outer->addLayout(form);
    cmbhousing = new QComboBox(this);
    cmbhousing->setObjectName(QStringLiteral("cmbhousing"));
    cmbtransport = new QComboBox(this);
    cmbtransport->setObjectName(QStringLiteral("cmbtransport"));
    for (QComboBox* b : {cmbhousing, cmbtransport}) {
        b->addItems({QStringLiteral("By Company"), QStringLiteral("By Grade"), QStringLiteral("By Individual")});
        b->hide();
    }
    dbgallow = new QTableWidget(0, 3, this);
    dbgallow->setObjectName(QStringLiteral("dbgallow"));
    dbgallow->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Type")});
    dbgallow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgallow->hide();
    outer->addWidget(dbgallow, 1);
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    btnupdate = new QPushButton(QStringLiteral("Update"), this);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    btnupdate->setToolTip(QStringLiteral("Save (F9)"));
    btnexit = new QPushButton(QStringLiteral("E&xit Program (Esc)"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    btnexit->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
}

void Tqvparam::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (loaded_) return;
    edtcompany->setText(ctx().c2comp);
    edtcompanyname->setText(ctx().c2name);
    fillGrid();
    load();
}

void Tqvparam::fillGrid()
{
    // The company's allowances that may be nominated.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select A1ALLOW, A1DESC, A1TDESC from QVALLOW where A1COMP = ? and ((A1ALLOW > 0 and A1ALLOW < 91) "
                       "or A1ALLOW = 94) and A1TYPE in ('T', 'B', 'N', 'D') order by A1ALLOW"),
        {ctx().c2comp});
    dbgallow->setRowCount(0);
    while (q.next()) {
        const int row = dbgallow->rowCount();
        dbgallow->insertRow(row);
        for (int col = 0; col < 3; ++col)
            dbgallow->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
    }
}

void Tqvparam::load()
{
    loaded_ = false;
    const QString comp = ctx().c2comp;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select P7ACODE1, P7ALLAMT1, P7ACODE2, P7ALLAMT2, P7ACODE3, P7ALLAMT3, P7ACODE4, P7ALLAMT4, "
                       "P7FLAG79, P7FLAG80 from QVPARAM where P7COMP = ?"),
        {comp});
    const bool found = q.next();
    for (int i = 0; i < 4; ++i) {
        AutoSlot& v = values_[size_t(i)];
        v.code = found ? q.value(i * 2).toInt() : 0;
        v.amount = found ? q.value(i * 2 + 1).toDouble() : 0;
        v.on = v.code > 0;
        slots_[size_t(i)].box->setCurrentText(v.on ? kYes : kNo);
        slots_[size_t(i)].amount->setText(amountText(v.amount));
    }
    housing_ = autoBasis(found ? q.value(8).toString().trimmed() : QString());
    transport_ = autoBasis(found ? q.value(9).toString().trimmed() : QString());
    cmbhousing->setCurrentText(basisWord(housing_));
    cmbtransport->setCurrentText(basisWord(transport_));
    loaded_ = true;
    for (int i = 0; i < 4; ++i) slotRule(i);
    dbgallow->hide();
}

void Tqvparam::slotRule(int slot)
{
    Slot& s = slots_[size_t(slot)];
    AutoSlot& v = values_[size_t(slot)];
    s.amount->hide();
    s.code->setVisible(v.on);
    s.desc->setVisible(v.on);
    if (!v.on) return;
    const QVariant type = v.code > 0 ? dm().ibquorin.scalar(
                                           QStringLiteral("select A1TYPE from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                           {ctx().c2comp, v.code})
                                     : QVariant();
    if (v.code > 0 && type.isNull()) v.code = 0;
    s.code->setText(QString::number(v.code));
    s.desc->setText(v.code > 0 ? dm().ibquorin.scalar(QStringLiteral("select A1DESC from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                                      {ctx().c2comp, v.code}).toString().trimmed()
                               : QString());
    s.amount->setVisible(v.code > 0 && type.toString().trimmed() != QLatin1String("D"));
}

void Tqvparam::chooseSlot(int slot)
{
    current_ = slot;
    dbgallow->show();
}

void Tqvparam::chooseRow(int row)
{
    const int code = dbgallow->item(row, 0) ? dbgallow->item(row, 0)->text().toInt() : 0;
    dbgallow->hide();
    const Context& c = ctx();
    if (c.p7flag119 != QLatin1String("N") && code == c.p7catallow) {
        dialogs().message(QStringLiteral("This allowance cannot be set as Automatic"));
        return;
    }
    if (!autoAllowanceAllowed(c.c2comp, code)) return;
    values_[size_t(current_)].code = code;
    slotRule(current_);
}

bool Tqvparam::amountLeft(int slot)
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

bool Tqvparam::save()
{
    const QString comp = ctx().c2comp;
    bool missing = false;
    const SaveOutcome outcome = guardedSave(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (slots_[size_t(i)].amount->isVisible() && !amountLeft(i)) return false;
            missing = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVPARAM where P7COMP = ?"), {comp}).toInt() == 0;
            if (missing) dialogs().message(QStringLiteral("The company's parameter record is missing: nothing was saved"));
            return !missing;
        },
        [&] { writeAutoAllowances(comp, values_, housing_, transport_); },
        QStringLiteral("The automatic allowances were not saved"));
    load();
    return outcome == SaveOutcome::Saved;
}

bool Tqvparam::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 4; ++i)
            if (watched == slots_[size_t(i)].code || watched == slots_[size_t(i)].desc) chooseSlot(i);
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
