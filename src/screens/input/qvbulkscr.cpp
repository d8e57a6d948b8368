#include "screens/input/qvbulkscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "platform/dialogs.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QString two(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
double number(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

} // namespace

Tqvbulk::Tqvbulk(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvbulk"));
    setWindowTitle(QStringLiteral("Bulk Input"));
    a003startup();
    try {
        bulkPrepare();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    const Context& c = ctx();
    const bool wages = c.c2sw != QLatin1String("S");
    auto* top = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto add = [&](QLabel* l, QWidget* a, QWidget* b = nullptr, QWidget* d = nullptr) {
        form->addWidget(l, row, 0);
        form->addWidget(a, row, 1);
        if (b) form->addWidget(b, row, 2);
        if (d) form->addWidget(d, row, 3);
        ++row;
    };
    edtcompany = lineEdit(this, "edtcompany", true);
    edtcompanyname = lineEdit(this, "edtcompanyname", true);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    add(label("lblcompany", QStringLiteral("Company")), edtcompany, edtcompanyname);
    edtyear = lineEdit(this, "edtyear", true);
    edtperiod = lineEdit(this, "edtperiod", true);
    edtpaydate = lineEdit(this, "edtpaydate", true);
    edtyear->setText(QString::number(c.viewyear));
    edtperiod->setText(QString::number(c.viewperiod));
    edtpaydate->setText(c.c2paydate);
    add(label("lblyear", QStringLiteral("Tax Year")), edtyear, edtperiod, edtpaydate);
    cmballded = new QComboBox(this);
    cmballded->setObjectName(QStringLiteral("cmballded"));
    cmballded->addItems({QStringLiteral("Allowance"), QStringLiteral("Deduction"), QStringLiteral("Short Time"),
                         QStringLiteral("Leave Journal")});
    if (wages) cmballded->addItem(QStringLiteral("Days Worked"));
    cmballded->setCurrentText(wages ? QStringLiteral("Days Worked") : QStringLiteral("Allowance"));
    add(label("lblallded", QStringLiteral("Select Capture type")), cmballded);
    edtallowcode = lineEdit(this, "edtallowcode");
    edtdedn = lineEdit(this, "edtdedn");
    edtdesc = lineEdit(this, "edtdesc", true);
    add(label("lblcode", QStringLiteral("Code")), edtallowcode, edtdedn, edtdesc);
    edtempno = lineEdit(this, "edtempno", true);
    edtname = lineEdit(this, "edtname", true);
    edtfirst = lineEdit(this, "edtfirst", true);
    edtgrade = lineEdit(this, "edtgrade", true);
    add(label("lblempno", QStringLiteral("Employee Number")), edtempno, edtname, edtfirst);
    add(label("lblgrade", QStringLiteral("Grade")), edtgrade);
    lbldays = label("lbldays", QStringLiteral("Quantity"));
    edtqty = lineEdit(this, "edtqty");
    add(lbldays, edtqty);
    lblamt = label("lblamt", QStringLiteral("Amount"));
    edtamt = lineEdit(this, "edtamt");
    add(lblamt, edtamt);
    lblrate = label("lblrate", QStringLiteral("Unit Rate"));
    edtrate = lineEdit(this, "edtrate", true);
    add(lblrate, edtrate);
    edtsalrate = lineEdit(this, "edtsalrate", true);
    add(label("lblsalrate", QStringLiteral("Rate of Pay")), edtsalrate);
    cmbauto = new QComboBox(this);
    cmbauto->setObjectName(QStringLiteral("cmbauto"));
    cmbauto->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    add(label("lblauto", QStringLiteral("Automatic Call Up")), cmbauto);
    top->addLayout(form);
    auto makeGrid = [this](const char* name) {
        auto* g = new QTableWidget(0, 2, this);
        g->setObjectName(QString::fromLatin1(name));
        g->setHorizontalHeaderLabels({QStringLiteral("Cd"), QStringLiteral("Description")});
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    dbgallow = makeGrid("dbgallow");
    dbgdedn = makeGrid("dbgdedn");
    top->addWidget(dbgallow);
    top->addWidget(dbgdedn);
    auto* buttons = new QHBoxLayout;
    btnupdate = new QPushButton(QStringLiteral("Save (F9)"), this);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    btnnext = new QPushButton(QStringLiteral("&Next Employee (F3)"), this);
    btnnext->setObjectName(QStringLiteral("btnnext"));
    btnprior = new QPushButton(QStringLiteral("P&rior Employee (F4)"), this);
    btnprior->setObjectName(QStringLiteral("btnprior"));
    btnexit = new QPushButton(QStringLiteral("E&xit Program (Esc)"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    for (QPushButton* b : {btnupdate, btnnext, btnprior, btnexit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    fillList(dbgallow, QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ? and A1ALLOW <> 0 and A1TYPE <> 'G' "
                                      "and A1TYPE <> 'D' order by A1ALLOW"));
    fillList(dbgdedn, QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? and D1DEDN <> 0 and D1DEDN < 90 "
                                     "order by D1DEDN"));
    if (dbgallow->rowCount() > 0) takeCode(true, dbgallow->item(0, 0)->text().toInt());
    if (dbgdedn->rowCount() > 0) takeCode(false, dbgdedn->item(0, 0)->text().toInt());
    // the current staff who are not absent, in number order
    AdgenRequest current;
    current.option = 13;
    try {
        for (const AdgenEmployee& e : adgenSelect(current)) staff_ << e.number;
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }

    connect(cmballded, &QComboBox::currentTextChanged, this, [this] { arrange(); showEmployee(); });
    connect(cmbauto, &QComboBox::currentTextChanged, this, [this] { showEmployee(); });
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) { takeCode(true, dbgallow->item(r, 0)->text().toInt()); showEmployee(); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) { takeCode(false, dbgdedn->item(r, 0)->text().toInt()); showEmployee(); });
    connect(edtqty, &QLineEdit::editingFinished, this, [this] { edtqtyExit(); });
    connect(edtamt, &QLineEdit::editingFinished, this, [this] {
        if (!edtamt->text().trimmed().isEmpty()) edtamt->setText(two(number(edtamt->text())));
    });
    connect(btnupdate, &QPushButton::clicked, this, &Tqvbulk::save);
    connect(btnnext, &QPushButton::clicked, this, [this] { step(1); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(-1); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { save(); });
    keys->on(ScreenKey::Next, [this] { step(1); });
    keys->on(ScreenKey::Prior, [this] { step(-1); });

    arrange();
    at_ = staff_.isEmpty() ? -1 : 0;
    showEmployee();
}

BulkType Tqvbulk::type() const
{
    const QString t = cmballded->currentText();
    if (t == QLatin1String("Deduction")) return BulkType::Deduction;
    if (t == QLatin1String("Short Time")) return BulkType::ShortTime;
    if (t == QLatin1String("Leave Journal")) return BulkType::LeaveJournal;
    if (t == QLatin1String("Days Worked")) return BulkType::DaysWorked;
    return BulkType::Allowance;
}

void Tqvbulk::fillList(QTableWidget* g, const QString& sql)
{
    try {
        QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
        while (q.next()) {
            const int r = g->rowCount();
            g->insertRow(r);
            g->setItem(r, 0, new QTableWidgetItem(QString::number(q.value(0).toInt())));
            g->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

void Tqvbulk::takeCode(bool allowance, int code)
{
    if (allowance) {
        allowcode_ = code;
        edtallowcode->setText(QString::number(code));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select A1TYPE, A1BIGRATE, A1DESC, A1MAYFLAG from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                         {ctx().c2comp, code});
        if (q.next()) {
            allowType_ = q.value(0).toString().trimmed();
            allowRate_ = q.value(1).toDouble();
            edtdesc->setText(q.value(2).toString().trimmed());
            gradeBase_ = q.value(3).toString().trimmed() == QLatin1String("Y");
        }
    } else {
        dedncode_ = code;
        edtdedn->setText(QString::number(code));
    }
    arrange();
}

void Tqvbulk::arrange()
{
    const BulkType t = type();
    const bool a = t == BulkType::Allowance, d = t == BulkType::Deduction;
    edtallowcode->setVisible(a);
    dbgallow->setVisible(a);
    edtdedn->setVisible(d);
    dbgdedn->setVisible(d);
    edtdesc->setVisible(a || d);
    const bool plain = a && allowRate_ == 0 && allowType_ != QLatin1String("O") && allowType_ != QLatin1String("C")
                       && allowType_ != QLatin1String("L");
    const bool qty = (a && !plain) || t == BulkType::ShortTime || t == BulkType::DaysWorked || t == BulkType::LeaveJournal;
    lbldays->setVisible(qty);
    edtqty->setVisible(qty);
    const Context& c = ctx();
    if (t == BulkType::ShortTime)
        lbldays->setText(c.c2stimehd == QLatin1String("D") ? QStringLiteral("Enter Days") : QStringLiteral("Enter Hours"));
    else if (t == BulkType::DaysWorked)
        lbldays->setText(c.c2timehd == QLatin1String("D") ? QStringLiteral("Enter Days") : QStringLiteral("Enter Hours"));
    else if (t == BulkType::LeaveJournal)
        lbldays->setText(QStringLiteral("Enter Days"));
    else
        lbldays->setText(QStringLiteral("Quantity"));
    lblamt->setVisible(t != BulkType::LeaveJournal);
    edtamt->setVisible(t != BulkType::LeaveJournal);
    edtamt->setReadOnly(!(plain || d));
    lblamt->setText(t == BulkType::DaysWorked ? QStringLiteral("Basic Wage") : QStringLiteral("Amount"));
    const bool rated = a && !plain && allowType_ != QLatin1String("L") && allowType_ != QLatin1String("C");
    lblrate->setVisible(rated);
    edtrate->setVisible(rated);
    lblrate->setText(allowType_ == QLatin1String("O") ? QStringLiteral("Overtime Rate") : QStringLiteral("Unit Rate"));
    edtrate->setText(QString::number(allowRate_));
}

void Tqvbulk::showEmployee()
{
    if (at_ < 0 || at_ >= staff_.size()) return;
    const Context& c = ctx();
    const QString number = staff_.at(at_);
    const BulkEmployee emp = bulkEmployee(number);
    if (!emp.found) return;
    edtempno->setText(number);
    edtname->setText(emp.name);
    edtfirst->setText(emp.first);
    edtgrade->setText(emp.grade);
    rate_ = emp.rate;
    leaveRate_ = emp.leaveRate;
    overtimeBase_ = emp.overtimeBase;
    gradeMinRate_ = emp.gradeMinRate;
    edtsalrate->setText(QString::number(rate_));
    edtqty->clear();
    edtamt->clear();
    switch (type()) {
    case BulkType::Allowance: {
        QSqlQuery l = dm().ibquorin.exec(QStringLiteral("select E2QTY, E2AMT from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ?"),
                                         {c.c2comp, number, allowcode_});
        if (l.next()) {
            edtqty->setText(two(l.value(0).toDouble()));
            edtamt->setText(two(l.value(1).toDouble()));
        }
        break;
    }
    case BulkType::Deduction: {
        QSqlQuery l = dm().ibquorin.exec(QStringLiteral("select L1AMT from QVLESS where L1COMP = ? and L1NUMBER = ? and L1DEDN = ?"),
                                         {c.c2comp, number, dedncode_});
        if (l.next()) edtamt->setText(two(l.value(0).toDouble()));
        break;
    }
    case BulkType::ShortTime:
        edtqty->setText(two(emp.stime));
        edtamt->setText(two(c.c2sw == QLatin1String("S") ? emp.salary : emp.stamt));
        break;
    case BulkType::DaysWorked: edtqty->setText(two(emp.days)); break;
    case BulkType::LeaveJournal: break;
    }
    if (type() != BulkType::Deduction && !edtqty->text().isEmpty()) workOut();
}

void Tqvbulk::workOut()
{
    const Context& c = ctx();
    BulkAmountInput in;
    in.type = type();
    in.allowType = allowType_;
    in.allowRate = allowRate_;
    in.qty = number(edtqty->text());
    in.typedAmount = number(edtamt->text());
    in.rate = rate_;
    in.leaveRate = leaveRate_;
    in.overtimeBase = overtimeBase_;
    in.gradeMinRate = gradeMinRate_;
    in.gradeBase = gradeBase_;
    in.timeUnit = c.c2timehd;
    in.shortTimeUnit = c.c2stimehd;
    in.overtimeUnit = c.c2otimehd;
    in.hoursPerDay = c.c2hpday;
    const BulkAmount a = bulkAmount(in);
    needsHoursPerDay_ = a.needsHoursPerDay;
    if (a.needsHoursPerDay) dialogs().message(kBulkHoursPerDayText);
    if (in.type != BulkType::LeaveJournal) edtamt->setText(two(a.amount));
}

void Tqvbulk::edtqtyExit()
{
    const double q = number(edtqty->text());
    if (bulkQuantityRefused(type(), q)) {
        dialogs().message(kBulkMaxDaysText);
        edtqty->setText(two(0));
        edtqty->setFocus();
        return;
    }
    edtqty->setText(two(q));
    workOut();
}

void Tqvbulk::save()
{
    if (at_ < 0 || at_ >= staff_.size()) return;
    const BulkType t = type();
    if ((t == BulkType::Allowance && allowcode_ == 0) || (t == BulkType::Deduction && dedncode_ == 0)) {
        (t == BulkType::Allowance ? dbgallow : dbgdedn)->setFocus();
        return;
    }
    if (edtqty->isVisible() && bulkQuantityRefused(t, number(edtqty->text()))) {
        edtqtyExit();
        return;
    }
    if (edtqty->isVisible()) workOut();
    BulkEntry e;
    e.number = staff_.at(at_);
    e.type = t;
    e.code = t == BulkType::Allowance ? allowcode_ : dedncode_;
    e.qty = number(edtqty->text());
    e.amount = number(edtamt->text());
    e.usesQuantity = t == BulkType::Allowance && edtqty->isVisible();
    e.needsHoursPerDay = needsHoursPerDay_;
    if (!bulkSave(e)) return;
    if (cmbauto->currentText() == QLatin1String("Yes"))
        step(1);
    else
        showEmployee();
}

void Tqvbulk::step(int by)
{
    const int next = at_ + by;
    if (next < 0 || next >= staff_.size()) {
        accept();
        return;
    }
    at_ = next;
    showEmployee();
}

} // namespace qv
