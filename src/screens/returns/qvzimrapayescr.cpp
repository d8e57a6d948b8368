/*
 * Lets the user view and correct one employee's monthly PAYE and Aids figures in US$ and ZWG.
 * Choosing an employee leads to showemployee(), which calls loadmonth() for the month's figures
 * and showyear() for the grid of the year. Typed amounts pass through amountExit() into figures_,
 * which saverow() stores under number_, year_ and month_. Those three must go on naming the month
 * being edited, so askandsave() has to run before a move changes them. numbers_ ties the employee
 * grid and the name list together by row. The last function registers this screen along with
 * related ones.
 */
#include "screens/returns/qvzimrapayescr.h"

#include "screens/returns/qvqkzimrapayescr.h"
#include "screens/returns/qvoldmutualscr.h"
#include "screens/returns/qvpensionadminfilescr.h"
#include "screens/returns/qvzblifescr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "platform/dialogs.h"
#include "reports/common/commonqueries.h"
#include "screens/common/controlrules.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenhelpers.h"
#include "screens/returns/returnscreenparts.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using retscr::db;

// One mask serves the boxes and the year grid, so an amount looks the same after typing as after
// loading. amountExit() depends on this because it compares box texts.
const QString kAmountMask = QStringLiteral("###,##0.00");

QString shown(long double v) { return formatFloat(v, kAmountMask); }

// A handler's reads: a failure is shown, never left to leave the handler.
template <class F>
bool zimraGuarded(F&& work)
{
    // Work done before an exception stays done, so a variable filled inside needs a usable value
    // beforehand. The result tells the caller whether the work reached its end.
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        dialogs().message(failureCause(e));
        return false;
    }
}

// Strips the padding at the end only. Leading spaces belong to the number: "   12  " becomes "
// 12", where trimmed() would give "12", and the searches in numbers_ for a justified number would
// then miss it.
QString padless(QString s)
{
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

} // namespace

// Creates and connects the widgets without reading data. The order of the calls to line and money
// below is the order of the rows on screen, as both advance the same row counter r.
Tqvzimrapaye::Tqvzimrapaye(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvzimrapaye"));
    setWindowTitle(QStringLiteral("Amend Zimra PAYE Figures"));
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtyear = makeEdit(this, "edtyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    cmbmonth = makeCombo(this, "cmbmonth", {}, {.editable = true, .visibleItems = 12});
    lblmonth = makeLabel(this, "lblmonth", QString());
    edtempno = makeEdit(this, "edtempno", false);
    edtempno->setToolTip(QStringLiteral("Type in the Employee Number"));
    edtempno->setMaxLength(5);
    dblpname = makeCombo(this, "dblpname", {}, {.visibleItems = 40, .hint = QStringLiteral("Click on Drop Down Arrow to see list of Employees")});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")}, {.current = QStringLiteral("Number")});
    edtfirst = makeEdit(this, "edtfirst", true);
    edttinno = makeEdit(this, "edttinno", true);
    edttinno->setToolTip(QStringLiteral("TaRMS TIN No"));
    edtidno = makeEdit(this, "edtidno", true);
    edtidno->setToolTip(QStringLiteral("In Zimbabwe this is generally 12 digits plus a dash just before the single letter"));
    // Makes one right-aligned amount box. A typed box is editable and reports to amountExit() when
    // editing ends; the others are read-only and show results. Both kinds get the event filter.
    auto amount = [this](const char* name, bool typed) {
        QLineEdit* e = makeEdit(this, name, !typed);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        if (typed) connect(e, &QLineEdit::editingFinished, this, [this, e] { amountExit(e); });
        return e;
    };
    edtzimusd = amount("edtzimusd", true);
    edtuaids = amount("edtuaids", true);
    edtzimrausd = amount("edtzimrausd", false);
    edtzimzwg = amount("edtzimzwg", true);
    edtzaids = amount("edtzaids", true);
    edtzimrazwg = amount("edtzimrazwg", false);
    edtsftusd = amount("edtsftusd", false);
    edtsftzwg = amount("edtsftzwg", false);
    cmbmonth->installEventFilter(this);
    // In an editable combo box the inner line edit receives the typing, so it needs the filter as
    // well. lineEdit() would be null if cmbmonth had not been made editable.
    cmbmonth->lineEdit()->installEventFilter(this);
    edtempno->installEventFilter(this);
    edtscryear->installEventFilter(this);

    auto* grid = new QGridLayout;
    int r = 0;
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(a, r, 1);
        if (b) grid->addWidget(b, r, 2);
        ++r;
    };
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    line(QStringLiteral("Tax Year"), edtyear);
    line(QStringLiteral("Pay Period"), edtperiod);
    line(QStringLiteral("Pay Date"), edtpaydate);
    line(QStringLiteral("Tax Year"), edtscryear);
    line(QStringLiteral("Month"), cmbmonth, lblmonth);
    line(QStringLiteral("Employee"), edtempno, dblpname);
    line(QStringLiteral("Sort"), cmbsort);
    line(QStringLiteral("First Name"), edtfirst);
    line(QStringLiteral("TIN"), edttinno, edtidno);
    // Works like line, but also collects the captions by currency, so that FormActivate can hide a
    // caption together with its box.
    auto money = [&](const QString& caption, QLineEdit* e, QList<QLabel*>& labels) {
        auto* l = new QLabel(caption, this);
        labels << l;
        grid->addWidget(l, r, 0);
        grid->addWidget(e, r++, 1);
    };
    money(QStringLiteral("US$ Amount excl Aids"), edtzimusd, usdLabels_);
    money(QStringLiteral("US$ Aids"), edtuaids, usdLabels_);
    money(QStringLiteral("Net US$ PAYE"), edtzimrausd, usdLabels_);
    money(QStringLiteral("ZWG Amount excl Aids"), edtzimzwg, zwgLabels_);
    money(QStringLiteral("ZWG Aids"), edtzaids, zwgLabels_);
    money(QStringLiteral("Net ZWG PAYE"), edtzimrazwg, zwgLabels_);
    line(QStringLiteral("Net Quorin US$ PAYE"), edtsftusd);
    line(QStringLiteral("Net Quorin ZWG PAYE"), edtsftzwg);

    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")},
                         {.oneRow = false});
    dbgzimratax = makeGrid(this, "dbgzimratax",
                           {QStringLiteral("Mth"), QStringLiteral("Zimra US$"), QStringLiteral("US$ Aids"), QStringLiteral("Total US$"),
                            QStringLiteral("Zimra ZWG"), QStringLiteral("ZWG Aids"), QStringLiteral("Total ZWG")},
                           {.oneRow = false});

    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Subs (F9)"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("Save (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgupdate = makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* nav = new QHBoxLayout(DBNav1);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        const char* caption;
        int where;   // -2 first, -1 prior, 1 next, 2 last
    } navs[] = {{"navfirst", "|<", -2}, {"navprior", "<", -1}, {"navnext", ">", 1}, {"navlast", ">|", 2}};
    for (const auto& n : navs) {
        auto* b = placed(nav, makeNamed<QToolButton>(DBNav1, QLatin1String(n.name)));
        b->setText(QLatin1String(n.caption));
        // Copied so that the lambda owns its value; navs is gone once the constructor returns.
        const int where = n.where;
        connect(b, &QToolButton::clicked, this, [this, where] {
            if (numbers_.isEmpty()) return;
            askandsave();
            int row = int(numbers_.indexOf(number_));
            // The move stays within the list. With 3 employees, "next" on row 2 gives 3, which is
            // clamped to 2, so the last employee is shown again; step() closes the screen in that
            // case. An employee not in the list counts as row -1, from which both "next" and
            // "prior" arrive at row 0.
            row = where == -2 ? 0 : where == 2 ? int(numbers_.size()) - 1 : std::clamp(row + where, 0, int(numbers_.size()) - 1);
            showemployee(numbers_[row]);
        });
    }

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{DBNav1, btnnext, btnprior, btnupdate, BitBtn1, btnexit, imgupdate, imgexit})
        buttons->addWidget(w);
    auto* grids = new QVBoxLayout;
    // The employees above their figures, in about the proportion 450 to 240.
    grids->addWidget(dbgmaster, 15);
    grids->addWidget(dbgzimratax, 8);
    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addLayout(grids);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(buttons);

    connect(btnnext, &QPushButton::clicked, this, &Tqvzimrapaye::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &Tqvzimrapaye::btnpriorClick);
    connect(btnupdate, &QPushButton::clicked, this, &Tqvzimrapaye::saveifallowed);
    connect(BitBtn1, &QPushButton::clicked, this, &Tqvzimrapaye::saveifallowed);
    connect(imgupdate, &QToolButton::clicked, this, &Tqvzimrapaye::saveifallowed);
    connect(btnexit, &QPushButton::clicked, this, &Tqvzimrapaye::closescreen);
    connect(imgexit, &QToolButton::clicked, this, &Tqvzimrapaye::closescreen);
    connect(edtempno, &QLineEdit::editingFinished, this, &Tqvzimrapaye::edtempnoExit);
    // Picking a month from the list can reach cmbmonthExit through both of these signals. After a
    // valid pick the second call finds the month already held and does nothing.
    connect(cmbmonth->lineEdit(), &QLineEdit::editingFinished, this, &Tqvzimrapaye::cmbmonthExit);
    connect(cmbmonth, &QComboBox::activated, this, [this](int) { cmbmonthExit(); });
    connect(cmbsort, &QComboBox::currentTextChanged, this, &Tqvzimrapaye::cmbsortChange);
    connect(dblpname, &QComboBox::activated, this, &Tqvzimrapaye::dblpnameClick);
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmasterCellClick(row); });
    // A click on the year's figures does not choose a month. It offers to save and then reloads
    // the employee, which also drops changes the user declined to save.
    connect(dbgzimratax, &QTableWidget::cellClicked, this, [this](int, int) {
        askandsave();
        if (!number_.isEmpty()) showemployee(number_);
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { saveifallowed(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Leave, [this] { closescreen(); });
}

void Tqvzimrapaye::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// The month after the last update may be edited too, up to 12: with 4 updates the limit is 5, and
// with 12 it stays 12. cmbmonthExit() applies the same limits to a typed month.
int Tqvzimrapaye::monthLimit() const { return std::min(12, ctx().yearupdates + 1); }

void Tqvzimrapaye::FormActivate()
{
    Context& c = ctx();
    zimraGuarded([] { a003startup(); });
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    // year_ is what reads and saves use; the box edtscryear only shows it until loadmonth() takes
    // it back from there.
    year_ = c.viewyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtyear->setText(QString::number(c.viewyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    b62months();
    cmbmonth->clear();
    for (int m = 1; m <= std::max(1, monthLimit()); ++m) cmbmonth->addItem(QString::number(m));
    ZimraMonth latest;
    zimraGuarded([&] { latest = n484anyzimra(); });
    month_ = latest.month;
    cmbmonth->setEditText(QString::number(month_));
    lblmonth->setText(monthName(month_ + 12));
    edtscryear->setText(QString::number(year_));
    clearAmounts();
    // The currency boxes of the period's mode: US$ unless ZWG only, ZWG unless US$ only.
    const bool usd = c.periodmode != QLatin1String("N"), zwg = c.periodmode != QLatin1String("A");
    for (QWidget* w : std::initializer_list<QWidget*>{edtzimusd, edtuaids, edtzimrausd}) w->setVisible(usd);
    for (QLabel* l : usdLabels_) l->setVisible(usd);
    for (QWidget* w : std::initializer_list<QWidget*>{edtzimzwg, edtzaids, edtzimrazwg}) w->setVisible(zwg);
    for (QLabel* l : zwgLabels_) l->setVisible(zwg);
    zimraGuarded([this] { fillEmployees(); });
    if (c.c2showfirst.trimmed() != QLatin1String("N") && !numbers_.isEmpty()) {
        // The employee last used in the context is shown when the list has that number, otherwise
        // the first one. With c2showfirst "N" or an empty list nobody is loaded and the cursor
        // waits in the number box.
        const QString current = a24rspacejustify(c.m1number.trimmed(), 5);
        showemployee(numbers_.contains(current) ? current : numbers_.first());
    } else {
        edtempno->setFocus();
    }
    changed_ = false;
}

// Fills the grid, the name list and numbers_ in one pass, so row i means the same employee in all
// three. The other methods index them by that row, so an entry added to or skipped in just one of
// them would show the wrong employee.
void Tqvzimrapaye::fillEmployees()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("Y");
    e29filterytdmaster();
    // m1number closes each of the orders, so employees with the same name keep a definite
    // sequence.
    const QString order = cmbsort->currentText() == QLatin1String("Surname")      ? QStringLiteral("m1name, m1first, m1number")
                          : cmbsort->currentText() == QLatin1String("First Name") ? QStringLiteral("m1first, m1name, m1number")
                                                                                  : QStringLiteral("m1number");
    // The query runs before the lists are cleared. If it throws, the old lists stay whole and
    // still match each other.
    QSqlQuery q = db().exec(QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where ") + c.lastmasterfilter
                            + QStringLiteral(" order by ") + order);
    dbgmaster->setRowCount(0);
    numbers_.clear();
    const QSignalBlocker block(dblpname);
    dblpname->clear();
    while (q.next()) {
        const QString number = padless(q.value(1).toString());
        appendGridRow(dbgmaster, {q.value(0).toString().trimmed(), number, q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
        dblpname->addItem(q.value(3).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed());
        numbers_ << number;
    }
}

void Tqvzimrapaye::clearAmounts()
{
    for (QLineEdit* e : {edtzimusd, edtuaids, edtzimrausd, edtzimzwg, edtzaids, edtzimrazwg, edtsftusd, edtsftzwg}) e->clear();
}

// Makes number the current employee, but only once the record has been found. After a failed query
// or a missing record the former employee, the boxes and the context are left as they were.
// Callers have to settle unsaved changes first, because loadmonth() discards them.
void Tqvzimrapaye::showemployee(const QString& number)
{
    QSqlQuery q;
    if (!zimraGuarded([&] {
            q = db().exec(QStringLiteral("select m1first, m1name, m1nickname, m1tinno, m1idno from qvmaster where m1comp = ? and m1number = ?"),
                          {ctx().c2comp, number});
        })
        || !q.next())
        return;
    number_ = number;
    // The shared context follows the screen, so code that works from m1number sees the employee
    // shown here.
    ctx().m1number = number;
    edtempno->setText(number.trimmed());
    // The employee may be absent from the list, and then the old selection stays. Selecting a row
    // from code does not emit cellClicked, so this does not lead back into dbgmasterCellClick.
    const int row = int(numbers_.indexOf(number));
    if (row >= 0) {
        dbgmaster->selectRow(row);
        const QSignalBlocker block(dblpname);
        dblpname->setCurrentIndex(row);
    }
    // The arguments are nickname, first name and surname, which is not the column order of the
    // query, hence the indexes 2, 0, 1.
    edtfirst->setText(knownAsName(q.value(2).toString().trimmed(), q.value(0).toString().trimmed(), q.value(1).toString().trimmed()));
    edttinno->setText(q.value(3).toString().trimmed());
    edtidno->setText(q.value(4).toString().trimmed());
    // The order matters: loadmonth() takes the year from its box into year_, and showyear() reads
    // by year_.
    loadmonth();
    showyear();
}

// Takes year and month from the boxes, and they become the key of the next save. What was typed
// for the former key is lost here, so askandsave() has to come before this call.
void Tqvzimrapaye::loadmonth()
{
    clearAmounts();
    year_ = edtscryear->text().toInt();
    month_ = cmbmonth->currentText().trimmed().toInt();
    figures_ = {};
    changed_ = false;
    if (number_.isEmpty()) return;
    bool found = false;
    if (!zimraGuarded([&] { figures_ = zimra::readZimraMonth(db(), ctx().c2comp, number_, year_, month_, &found); })) figures_ = {};
    // Without a stored row the amount boxes stay empty instead of showing zeros. An amount can
    // still be typed into them, and saving then uses the key just set.
    if (found) showrow();
}

void Tqvzimrapaye::showrow()
{
    // While loading_ is set amountExit() returns at once, so figures put into the boxes here are
    // not taken for typed ones and do not set changed_.
    loading_ = true;
    edtzimusd->setText(shown(figures_.usd));
    edtuaids->setText(shown(figures_.uaids));
    edtzimzwg->setText(shown(figures_.zwg));
    edtzaids->setText(shown(figures_.zaids));
    showTotals();
    loading_ = false;
    edtscryear->setText(QString::number(year_));
    cmbmonth->setEditText(QString::number(month_));
    lblmonth->setText(monthName(month_ + 12));
    changed_ = false;
}

// The totals come from figures_, not from the box texts, so a new amount has to be in figures_
// before this is called.
void Tqvzimrapaye::showTotals()
{
    edtzimrausd->setText(shown(figures_.usdTotal()));
    edtzimrazwg->setText(shown(figures_.zwgTotal()));
}

void Tqvzimrapaye::showyear()
{
    dbgzimratax->setRowCount(0);
    if (number_.isEmpty()) return;
    // The map is sorted by its key, so the grid lists the months in ascending order. If the read
    // fails the map stays empty and the grid, already cleared, shows nothing.
    std::map<int, zimra::ZimraMonthFigures> rows;
    zimraGuarded([&] { rows = zimra::readZimraYear(db(), ctx().c2comp, number_, year_); });
    for (const auto& [m, f] : rows)
        appendGridRow(dbgzimratax, {QString::number(m), shown(f.usd), shown(f.uaids), shown(f.usdTotal()), shown(f.zwg),
                                    shown(f.zaids), shown(f.zwgTotal())});
}

bool Tqvzimrapaye::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool amountBox = edit && (edit == edtzimusd || edit == edtuaids || edit == edtzimzwg || edit == edtzaids
                                    || edit == edtzimrausd || edit == edtzimrazwg || edit == edtsftusd || edit == edtsftzwg);
    const bool monthBox = watched == cmbmonth || watched == cmbmonth->lineEdit();
    // Returning true swallows a key that refuseNumberKey rejects, so it does not reach the box.
    // Accepted keys carry on to the tests below and then to the box.
    if ((amountBox || monthBox) && e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount))
        return true;
    // Remembers the text on entry, which lets amountExit() tell a real change from merely passing
    // through the box.
    if (amountBox && e->type() == QEvent::FocusIn) entered_ = edit->text();
    if (monthBox && e->type() == QEvent::FocusIn) monthEntered_ = cmbmonth->currentText();
    if (watched == edtempno && e->type() == QEvent::MouseButtonPress) {
        // A number is to be typed: the changes shown are asked about, the boxes cleared.
        askandsave();
        edtempno->clear();
        clearAmounts();
    } else if (watched == edtscryear && e->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
    }
    return QDialog::eventFilter(watched, e);
}

// Turns the typed text into a number and stores it in the member of figures_ that belongs to the
// box. Text that c01formatamt does not answer with "Y" leaves figures_ as it was and sends the
// cursor back to the box.
void Tqvzimrapaye::amountExit(QLineEdit* edit)
{
    if (loading_ || edit->text() == entered_) return;
    // An amount typed into an empty box is taken like any other.
    QString after, good;
    long double value = 0;
    c01formatamt(edit->text(), after, value, good, 2);
    if (good != QLatin1String("Y")) {
        edit->setFocus();
        return;
    }
    if (edit == edtzimusd) figures_.usd = value;
    else if (edit == edtuaids) figures_.uaids = value;
    else if (edit == edtzimzwg) figures_.zwg = value;
    else if (edit == edtzaids) figures_.zaids = value;
    loading_ = true;
    edit->setText(shown(value));
    showTotals();
    loading_ = false;
    // editingFinished comes on Return and again when the box loses focus. After typing 250 and
    // Return the box is rewritten in the mask's form and that text is kept here, so the second
    // signal ends at the first test.
    entered_ = edit->text();
    changed_ = true;
}

// The path of the save buttons and F9. With p7flag89 at "N" the check is skipped; otherwise
// a18checkpower runs and a p7flag90 of "Y" refuses the save. A successful save moves on to the
// next employee, which closes the screen after the last one.
void Tqvzimrapaye::saveifallowed()
{
    if (number_.isEmpty()) return;
    Context& c = ctx();
    if (c.p7flag89 != QLatin1String("N")) {
        bool locked = false;
        zimraGuarded([&] {
            a18checkpower();
            locked = c.p7flag90 == QLatin1String("Y");
        });
        if (locked) {
            a15cannotrun();
            return;
        }
    }
    if (saverow()) btnnextClick();
}

// Stores figures_, not the box texts, under the key that loadmonth() set. An empty text from
// saveZimraMonth means success; any other text is shown and false is returned, which keeps
// saveifallowed() on the same employee.
bool Tqvzimrapaye::saverow()
{
    changed_ = false;
    Context& c = ctx();
    const QString failure = zimra::saveZimraMonth(db(), c.c2comp, number_, year_, month_, figures_);
    if (!failure.isEmpty()) {
        dialogs().message(failure);
        return false;
    }
    // The save marked pay not generated in the parameter row; the context follows it.
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    // Reads the year again so that the grid shows the figures just saved.
    showyear();
    return true;
}

// Has to run before number_, year_ or month_ changes, since saverow() files the figures under
// them. Declining only drops the mark: the amounts stay in figures_ and the boxes until the caller
// loads something else or closes.
void Tqvzimrapaye::askandsave()
{
    if (changed_ && !number_.isEmpty() && dialogs().confirm(kSaveChanges)) saverow();
    changed_ = false;
}

void Tqvzimrapaye::step(int direction)
{
    askandsave();
    int row = int(numbers_.indexOf(number_));
    // With nobody current, "next" starts at the first row and "prior" at the last. With 3
    // employees, "next" on row 2 gives 3 and ends the screen; an empty list ends it in either
    // direction.
    row = row < 0 ? (direction > 0 ? 0 : int(numbers_.size()) - 1) : row + direction;
    if (row < 0 || row >= numbers_.size()) {
        // Past either end of the list the screen closes.
        closing_ = true;
        close();
        return;
    }
    showemployee(numbers_[row]);
}

void Tqvzimrapaye::btnnextClick() { step(1); }
void Tqvzimrapaye::btnpriorClick() { step(-1); }

void Tqvzimrapaye::cmbmonthExit()
{
    const QString text = cmbmonth->currentText().trimmed();
    if (text.isEmpty() || text.toInt() == month_) return;
    bool ok = false;
    const int m = text.toInt(&ok);
    // With 4 updates this year months 1 to 5 pass and 6 is refused. Text that is no whole number
    // fails through ok.
    if (!ok || m <= 0 || m > ctx().yearupdates + 1 || m > 12) {
        dialogs().message(text + kInvalidMonth);
        cmbmonth->setFocus();
        return;
    }
    // The changes of the month held are saved under that month before the new one is loaded.
    askandsave();
    // Set here because loadmonth() renews the month name only when it finds a stored row. The grid
    // needs no refresh, as the year has not changed.
    lblmonth->setText(monthName(m + 12));
    loadmonth();
}

// Changes are saved under the old year_ before the box is handed over for a new one. loadmonth()
// then takes the new year from the box, and showyear() depends on that.
void Tqvzimrapaye::edtscryearClick()
{
    askandsave();
    LineEditField year(edtscryear);
    n25chgyear(year);
    zimraGuarded([] { a312storenstusage(); });
    loadmonth();
    showyear();
}

void Tqvzimrapaye::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    // Leaving the box without a new number must not reload the employee, as that would discard
    // typed amounts.
    if (typed.isEmpty() || typed == number_.trimmed()) return;
    // Brought to the five-character form in which numbers_ holds the numbers; the bare typed text
    // could miss a padded entry.
    const QString number = a24rspacejustify(typed, 5);
    if (!numbers_.contains(number)) {
        Context& c = ctx();
        c.prevnumber = number_;
        c.m1number = number;
        zimraGuarded([] { a77findman(); });   // says why when the number is not on file
        // a77findman needed the typed number in the context. Since that number was not taken, the
        // context goes back to the employee still on the screen.
        c.m1number = number_;
        edtempno->clear();
        edtempno->setFocus();
        return;
    }
    askandsave();
    showemployee(number);
}

void Tqvzimrapaye::dbgmasterCellClick(int row)
{
    if (row < 0 || row >= numbers_.size()) return;
    askandsave();
    showemployee(numbers_[row]);
}

// The index in the name list can be used as a grid row because fillEmployees() fills both in the
// same order.
void Tqvzimrapaye::dblpnameClick(int index) { dbgmasterCellClick(index); }

// Changes the order of the list but keeps the employee. showemployee() is deliberately not part of
// this path's work: number_, figures_ and changed_ stay untouched, so amounts not yet saved
// survive a new sort order. Before the first show there is nothing to sort, hence the test of
// activated_.
void Tqvzimrapaye::cmbsortChange()
{
    if (!activated_) return;
    zimraGuarded([this] { fillEmployees(); });
    if (!number_.isEmpty()) {
        const int row = int(numbers_.indexOf(number_));
        if (row >= 0) dbgmaster->selectRow(row);
    }
}

void Tqvzimrapaye::closescreen()
{
    // Leaving asks about changes as a move does.
    askandsave();
    // A failure here is shown as a message and the screen still closes.
    zimraGuarded([] { a70salgen(); });
    closing_ = true;
    close();
}

// Esc and the window's close button can arrive here directly. The first pass goes to
// closescreen(), which asks about changes, sets closing_ and calls close(); that leads back here,
// and the second pass ends the dialog. Without the flag the two would call each other without end.
void Tqvzimrapaye::reject()
{
    if (!closing_) {
        closescreen();
        return;
    }
    QDialog::reject();
}

// One call registers the whole group, the ZB Life screen among them, so a caller of this function
// need not install those screens separately.
void installZimraPayeScreens()
{
    installZimraPayePrintScreen();
    installZbLifeScreen();
    installOldMutualScreen();
    installPensionAdminFileScreen();
    screens().registerScreen(QStringLiteral("Tqvzimrapaye"), [](QWidget* parent) -> QDialog* { return new Tqvzimrapaye(parent); });
}

} // namespace qv
