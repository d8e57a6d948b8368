/*
 * Edits the uniform sizes and quantities of one employee at a time, working through a list of
 * employees that is read once, when the dialog is first shown. activate() loads the size lists,
 * the captions and the employees; from then on current_, an index into employees_, decides whose
 * values are shown and saved. showEmployee() fills the boxes from storage, the event filter tidies
 * the quantities and raises the shared mark ctx().changed, and askSave() reads that mark before a
 * step, the exit button or a click in the number box. Both writes pass through lockedWrite(), and
 * a completed one is followed by showing an employee again as stored.
 */
#include "screens/employees/qvuniformscr.h"

#include "codes/uniforms.h"
#include "codes/uniformtitles.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/employeescreentexts.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using empscr::kSaveQuestion;

// The rows of the screen in the order of the uniform row, with the size list each box offers and
// the default caption (the company's title of the same number replaces it).
struct Item {
    const char* box;
    const char* quantity;
    // The u2item number of the size list in qvusize, not the position of the row: shoes stand
    // first on the screen but take their sizes from list 5.
    int list;
    const char* caption;
};
// The array index ties everything together: entry i is also sizes[i] and quantities[i] of
// UniformValues and title number i + 1. Reordering the entries alone would show and save the sizes
// under another item.
const Item kItems[7] = {{"cmbshoes", "edtqshoes", 5, "Shoes"},     {"cmboveralls", "edtqover", 2, "Overalls"},
                        {"cmbhat", "edtqhat", 3, "Hat"},           {"cmbshirt", "edtqshirt", 4, "Shirt"},
                        {"cmbboots", "edtqboots", 1, "Gum Boots"}, {"cmbgloves", "edtqgloves", 7, "Gloves"},
                        {"cmbcoat", "edtqcoat", 6, "Coat"}};

// The write under the major-run lock test, as one transaction: false when refused or failed (the
// failure is shown once).
bool lockedWrite(const std::function<void()>& write)
{
    try {
        // A held lock ends the attempt with false and no message from this function, while a
        // DbError from the test itself lands in the catch below and is reported like a failed
        // write.
        if (majorRunLocked()) return false;
        RunTransaction run;
        write();
        // Reached only when write() returned normally. A DbError leaves the block first, so the
        // transaction object goes out of scope without its commit.
        run.commit();
    } catch (const DbError& e) {
        dialogs().message(failureCause(e));
        return false;
    }
    return true;
}

// Counts the fills in progress. While the count is above 0 the focus-out and number handlers take
// a change of text as the program's own and not as typing. The destructor lowers it on each way
// out, and a count, unlike a flag, stays right if fills are nested.
struct Loading {
    explicit Loading(int& n) : n_(n) { ++n_; }
    ~Loading() { --n_; }
    int& n_;
};

} // namespace

Tqvuniform::Tqvuniform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvuniform"));
    setWindowTitle(QStringLiteral("Employee Uniform Sizes"));
    keys_ = new ScreenKeys(this);
    // The save key moves on to the next employee even in single-employee mode, whereas the Update
    // button passes false there and closes the screen after a good save.
    keys_->on(ScreenKey::Save, [this] { save(true); });
    keys_->on(ScreenKey::Delete, [this] { emptyTable(); });
    keys_->on(ScreenKey::Next, [this] { step(true); });
    keys_->on(ScreenKey::Prior, [this] { step(false); });
    edtcompany = makeEdit(this, QStringLiteral("edtcompany"), false);
    edtcompanyname = makeEdit(this, QStringLiteral("edtcompanyname"), false);
    edtfirst = makeEdit(this, QStringLiteral("edtfirst"), false);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edtfirst}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtempno = makeEdit(this, QStringLiteral("edtempno"), {.maxLength = 5});
    dblpname = makeCombo(this, "dblpname", {}, {.visibleItems = 40});
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name")},
                          {.oneRow = false, .rowHeads = true});
    for (int i = 0; i < 7; ++i) {
        labels_[size_t(i)] = makeLabel(this, QStringLiteral("lblitem") + QString::number(i + 1),
                                       QString::fromLatin1(kItems[i].caption));
        // The boxes are editable, so a size that is missing from the company's list can still be
        // typed, up to six characters; save() reads the current text and not the chosen entry.
        QComboBox* box = makeCombo(this, kItems[i].box, {}, {.editable = true});
        box->lineEdit()->setMaxLength(6);
        sizes_[size_t(i)] = box;
        quantities_[size_t(i)] = makeEdit(this, QString::fromLatin1(kItems[i].quantity), false);
        quantities_[size_t(i)]->installEventFilter(this);
    }
    edtempno->installEventFilter(this);
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Clear Table"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Employee"), this), 0, 0);
    form->addWidget(edtempno, 0, 1);
    form->addWidget(edtfirst, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    form->addWidget(dblpname, 1, 1, 1, 2);
    for (int i = 0; i < 7; ++i) {
        form->addWidget(labels_[size_t(i)], i + 2, 0);
        form->addWidget(sizes_[size_t(i)], i + 2, 1);
        form->addWidget(quantities_[size_t(i)], i + 2, 2);
    }
    outer->addLayout(form);
    outer->addWidget(dbgpmaster, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnupdate, btnnext, btnprior, btndelete, btnexit}) buttons->addWidget(b);
    // These four buttons are wired below but stay hidden; next, prior and clearing the table are
    // reached through the screen keys set up above.
    for (QPushButton* b : {btnnext, btnprior, btndelete, btnexit}) b->hide();
    outer->addLayout(buttons);

    // The button moves on after a save; for the one employee of single-employee mode it closes.
    connect(btnupdate, &QPushButton::clicked, this, [this] {
        if (save(!singleEmployee())) {
            if (singleEmployee()) leaveScreen(false);
        }
    });
    connect(btnnext, &QPushButton::clicked, this, [this] { step(true); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(false); });
    connect(btndelete, &QPushButton::clicked, this, [this] { emptyTable(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { leaveScreen(true); });
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) { showEmployee(row); });
    connect(dblpname, &QComboBox::activated, this, [this](int row) { showEmployee(row); });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text();
        // An empty box or an unchanged number is no request to move: the number of the employee on
        // screen is put back. This also restores the number after a click has emptied the box and
        // nothing was typed.
        if (typed.trimmed().isEmpty() || typed == numberOnEntry_) {
            if (current_ >= 0) edtempno->setText(employees_[current_].number.trimmed());
            return;
        }
        // employees_ holds the numbers as stored, padding included, so the typed text is brought
        // to the same five-character form before it is compared; a typed 12 would otherwise not
        // match a padded 12.
        const QString number = a22rightjustify(typed, 5);
        for (int i = 0; i < employees_.size(); ++i)
            if (employees_[i].number == number) {
                showEmployee(i);
                return;
            }
        dialogs().message(QStringLiteral("Employee ") + typed.trimmed() + QStringLiteral(" does not exist"));
        if (current_ >= 0) edtempno->setText(employees_[current_].number.trimmed());
    });
}

void Tqvuniform::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again. activate() appends to employees_ and
    // to the name box without clearing them, so a second run would list everybody twice.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

void Tqvuniform::activate()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // The size lists, created with the default sizes the first time.
    if (db.scalar(QStringLiteral("select count(*) from qvusize where u2comp = ?"), {c.c2comp}).toInt() == 0) {
        try {
            RunTransaction run;
            j79createsizes();
            run.commit();
        } catch (const DbError& e) {
            dialogs().message(failureCause(e));
        }
    }
    for (QComboBox* b : sizes_) b->clear();
    QSqlQuery q = db.exec(QStringLiteral("select u2item, u2sdesc from qvusize where u2comp = ? order by u2item, u2size"), {c.c2comp});
    // A size goes to the box whose list number equals its u2item; rows of a list that none of the
    // seven items uses are passed over.
    while (q.next())
        for (int i = 0; i < 7; ++i)
            if (kItems[i].list == q.value(0).toInt()) sizes_[size_t(i)]->addItem(q.value(1).toString().trimmed());
    // The company's titles for the items.
    h187settitles();
    for (int i = 0; i < 7; ++i) labels_[size_t(i)]->setText(uniformTitle(i + 1));
    // The pay-master list of the company's current employees, in pay point and number order; a
    // row whose employee is gone or has moved to another pay point is not offered.
    const QString remembered = c.m1number;
    const QString current = withCompany(currentPmasterCondition(), QStringLiteral("p5"));
    QSqlQuery m = db.exec(QStringLiteral("select p5ppt, p5number, p5name, m1first from qvpmaster "
                                         "join qvmaster on m1comp = p5comp and m1number = p5number and m1ppt = p5ppt "
                                         "where ") + current + QStringLiteral(" order by p5ppt, p5number"));
    while (m.next())
        employees_ << Employee{m.value(0).toString(), m.value(1).toString(), m.value(2).toString().trimmed(),
                               m.value(3).toString().trimmed()};
    dbgpmaster->setRowCount(int(employees_.size()));
    // The grid rows, the entries of the name box and employees_ are filled in one order, so a
    // clicked row or a chosen name is passed to showEmployee() directly as an index. Sorting one
    // of them alone would break that.
    for (int r = 0; r < employees_.size(); ++r) {
        dbgpmaster->setItem(r, 0, new QTableWidgetItem(employees_[r].ppt.trimmed()));
        dbgpmaster->setItem(r, 1, new QTableWidgetItem(employees_[r].number.trimmed()));
        dbgpmaster->setItem(r, 2, new QTableWidgetItem(employees_[r].name));
        dblpname->addItem(employees_[r].name);
    }
    // Stays -1, which shows an empty screen, when the one remembered employee is not in the list,
    // when the list is empty, or when the company's c2showfirst is N.
    int first = -1;
    if (singleEmployee()) {
        // Opened for one employee: that employee is shown.
        for (int i = 0; i < employees_.size() && first < 0; ++i)
            if (employees_[i].number.trimmed() == remembered.trimmed()) first = i;
    } else if (c.c2showfirst.trimmed() != kN && !employees_.isEmpty()) {
        first = 0;
    }
    showEmployee(first);
}

bool Tqvuniform::singleEmployee() const { return ctx().calledfrom == QLatin1String("T"); }

void Tqvuniform::showEmployee(int index)
{
    Loading loading(loading_);
    // Any index outside the list becomes -1, the state in which no employee is shown and save()
    // refuses.
    current_ = index >= 0 && index < employees_.size() ? index : -1;
    UniformValues v;
    if (current_ >= 0) {
        const Employee& e = employees_[current_];
        edtempno->setText(e.number.trimmed());
        edtfirst->setText(e.first);
        dblpname->setCurrentIndex(current_);
        v = readUniform(e.number);
    } else {
        edtempno->clear();
        edtfirst->clear();
        dblpname->setCurrentIndex(-1);
    }
    for (int i = 0; i < 7; ++i) {
        sizes_[size_t(i)]->setCurrentText(v.sizes[size_t(i)]);
        quantities_[size_t(i)]->setText(QString::number(v.quantities[size_t(i)]));
    }
    // Filling the boxes is no edit, so the mark is lowered last; whatever was typed for the
    // employee before is no longer asked about after this.
    ctx().changed = kN;
}

bool Tqvuniform::eventFilter(QObject* watched, QEvent* e)
{
    for (int i = 0; i < 7; ++i) {
        QLineEdit* q = quantities_[size_t(i)];
        if (watched != q) continue;
        if (e->type() == QEvent::MouseButtonPress) q->clear();
        // The text on entry is what the leaving check compares with. Focus arrives before the
        // click that empties the box, so the old quantity is still there to be kept.
        if (e->type() == QEvent::FocusIn) quantityOnEntry_[size_t(i)] = q->text();
        // Whole numbers only.
        if (e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Digits)) return true;
        if (e->type() == QEvent::FocusOut && !loading_) {
            const QString typed = q->text().trimmed();
            bool ok = false;
            // An empty box counts as 0, and a text that does not convert, such as a number too
            // large for an int, falls back to the quantity on entry. With 3 on entry, leaving the
            // box empty gives 0 and marks a change, while typing 03 gives 3 again and marks none.
            const int n = typed.isEmpty() ? 0 : typed.toInt(&ok);
            const int shown = typed.isEmpty() || ok ? n : quantityOnEntry_[size_t(i)].toInt();
            if (QString::number(shown) != quantityOnEntry_[size_t(i)]) ctx().changed = kY;
            q->setText(QString::number(shown));
        }
    }
    if (watched == edtempno && e->type() == QEvent::FocusIn) numberOnEntry_ = edtempno->text();
    if (watched == edtempno && e->type() == QEvent::MouseButtonPress) {
        // The box is emptied for a new number only when the screen may go on; after a failed or
        // refused save the number stays with the values that are still unsaved.
        if (askSave()) edtempno->clear();
    }
    return QDialog::eventFilter(watched, e);
}

bool Tqvuniform::askSave()
{
    Context& c = ctx();
    if (c.changed != kY) return true;
    // The mark is lowered before the question, so answering No drops it and the same edits are not
    // asked about twice. If the save then fails it is raised again, and the caller is told to
    // stay.
    c.changed = kN;
    if (!dialogs().confirm(kSaveQuestion)) return true;
    if (save(false)) return true;
    c.changed = kY;
    return false;
}

bool Tqvuniform::save(bool advance)
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(QStringLiteral("Password only allows Operator to Enquire"));
        edtempno->setFocus();
        return false;
    }
    if (current_ < 0) {
        dialogs().message(QStringLiteral("Please enter an Employee Number"));
        return false;
    }
    UniformValues v;
    for (int i = 0; i < 7; ++i) {
        v.sizes[size_t(i)] = sizes_[size_t(i)]->currentText().trimmed();
        v.quantities[size_t(i)] = quantities_[size_t(i)]->text().trimmed().toInt();
    }
    const QString number = employees_[current_].number;
    // On a refusal or failure the boxes are left as typed and the change mark is not touched, so
    // the operator can try again.
    if (!lockedWrite([&] { writeUniform(number, v); })) return false;
    c.changed = kN;
    // After the last employee there is nobody to move to, and the same one is read back and shown.
    if (advance && current_ + 1 < employees_.size())
        showEmployee(current_ + 1);
    else
        showEmployee(current_);
    return true;
}

bool Tqvuniform::emptyTable()
{
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(QStringLiteral("Password only allows Operator to Enquire"));
        return false;
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Empty this Table? "))) return false;
    const bool emptied = lockedWrite([] { emptyUniforms(); });
    // Runs after a failure or a held lock too: the boxes then show what the table really contains,
    // and sizes typed but not saved are gone.
    showEmployee(current_);
    return emptied;
}

bool Tqvuniform::step(bool forward)
{
    if (!askSave()) return false;
    // With nobody shown current_ is -1, so stepping forward gives 0 and opens the first employee,
    // while stepping back gives -2 and closes the screen.
    const int next = current_ + (forward ? 1 : -1);
    if (next < 0 || next >= employees_.size()) {
        // Past either end the screen closes.
        leaveScreen(false);
        return false;
    }
    showEmployee(next);
    return true;
}

void Tqvuniform::leaveScreen(bool ask)
{
    if (ask && !askSave()) return;
    QDialog::reject();
}

void installUniformScreen()
{
    // The screen is created by its registered name, a new dialog for each request, owned through
    // the parent that is passed in.
    screens().registerScreen(QStringLiteral("Tqvuniform"), [](QWidget* parent) -> QDialog* { return new Tqvuniform(parent); });
}

} // namespace qv
