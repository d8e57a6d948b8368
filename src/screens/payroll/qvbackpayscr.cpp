/*
 * Lets the user pick a range of pay periods, checks it and hands it to calcBackPay, showing the
 * progress until the dialog closes itself. The first show runs FormActivate, which fills the boxes
 * and the grid from the shared context; from then on the boxes hold the range, and range() reads
 * them afresh for the check and again for the run. The grid serves both ends of the range: datebox
 * tells which end a clicked row goes to, and gridyear which year the rows belong to. The flags
 * activated, running and closing see to it that loading happens once, that keys and closing are
 * refused during a run, and that the leaving steps are done once.
 */
#include "screens/payroll/qvbackpayscr.h"

#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"
#include "payroll/backpay/backpayrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/payroll/payscreenhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// Oldest year offered. toYears also uses it as a floor for the newest year, so the list has at
// least one entry.
constexpr int kFirstYear = 2009;


} // namespace

// The order matters at the end: the event filter compares against the widget pointers, which have
// no initial values, so it is installed after all the widgets exist. The widgets have the dialog
// as parent and are deleted with it.
Tqvbackpay::Tqvbackpay(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvbackpay"));
    setWindowTitle(kBackPayRunCaption);
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 3);
    top->addLayout(head);

    auto* range = new QGridLayout;
    edtscryear = makeEdit(this, "edtscryear",
                          EditForm{.readOnly = true, .hint = QStringLiteral("Click here to change the From Year")});
    // Made empty, because the years depend on the company's tax year, which FormActivate knows. It
    // must be editable: the wiring below uses its lineEdit(), which is null for a combo box that
    // is not.
    cmbtoyear = makeCombo(this, "cmbtoyear", {}, {.editable = true});
    edtfromperiod = makeEdit(this, "edtfromperiod", false);
    edttoperiod = makeEdit(this, "edttoperiod", false);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    dtpfromdate = makeButton(this, "dtpfromdate", QStringLiteral("..."), {.enterMayPress = true});
    dtptodate = makeButton(this, "dtptodate", QStringLiteral("..."), {.enterMayPress = true});
    range->addWidget(makeLabel(this, "lblscryear", QStringLiteral("From Year")), 0, 0);
    range->addWidget(edtscryear, 0, 1);
    range->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("From Period")), 0, 2);
    range->addWidget(edtfromperiod, 0, 3);
    range->addWidget(edtfromdate, 0, 4);
    range->addWidget(dtpfromdate, 0, 5);
    range->addWidget(makeLabel(this, "lbltoyear", QStringLiteral("To Year")), 1, 0);
    range->addWidget(cmbtoyear, 1, 1);
    range->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("To Period")), 1, 2);
    range->addWidget(edttoperiod, 1, 3);
    range->addWidget(edttodate, 1, 4);
    range->addWidget(dtptodate, 1, 5);
    top->addLayout(range);

    dbgfrom = makeGrid(this, "dbgfrom", {QStringLiteral("Period"), QStringLiteral("Pay Day"), QStringLiteral("Month"), QStringLiteral("End Day")},
                       {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgfrom->setToolTip(QStringLiteral("Click on Pay Period Date you want to change"));
    top->addWidget(dbgfrom);

    auto* options = new QGridLayout;
    lblinhouse = makeLabel(this, "lblinhouse", QStringLiteral("Use In House Rates"));
    cmbinhouse = makeCombo(this, "cmbinhouse", {kYes, kNo}, {.editable = true, .current = kNo});
    lblstd = makeLabel(this, "lblstd", QStringLiteral("Use Standard Method"));
    cmbstd = makeCombo(this, "cmbstd", {kYes, kNo}, {.editable = true, .current = kYes});
    options->addWidget(lblinhouse, 0, 0);
    options->addWidget(cmbinhouse, 0, 1);
    options->addWidget(lblstd, 0, 2);
    options->addWidget(cmbstd, 0, 3);
    top->addLayout(options);

    auto* run = new QGridLayout;
    edtytdemp = makeEdit(this, "edtytdemp", true);
    edtytd = makeEdit(this, "edtytd", true);
    edtempno = makeEdit(this, "edtempno", true);
    edtempname = makeEdit(this, "edtempname", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    const std::pair<const char*, QLineEdit*> fields[] = {{"Employees Read", edtytdemp}, {"Total Employees", edtytd},
                                                         {"Employee", edtempno},        {"Name", edtempname},
                                                         {"Start Time", edtstarttime},  {"Current Time", edtcurrenttime}};
    int col = 0;
    for (const auto& [caption, edit] : fields) {
        // The label's object name is the box's with "edt" replaced by "lbl": edtempno gives
        // lblempno.
        run->addWidget(makeLabel(this, QString(QStringLiteral("lbl") + edit->objectName().mid(3)), QString::fromLatin1(caption)), 0, col);
        run->addWidget(edit, 1, col++);
    }
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    run->addWidget(gaugePaygen, 2, 0, 1, col);
    top->addLayout(run);
    // Hidden until calculate shows the same six. The total in edtytd is left out of the list, as
    // it is known before a run.
    for (QWidget* w : {static_cast<QWidget*>(edtytdemp), static_cast<QWidget*>(edtempno), static_cast<QWidget*>(edtempname),
                       static_cast<QWidget*>(edtstarttime), static_cast<QWidget*>(edtcurrenttime),
                       static_cast<QWidget*>(gaugePaygen)})
        w->hide();

    auto* buttons = new QHBoxLayout;
    btnfix = makeButton(this, "btnfix", QStringLiteral("Calculate Back Pay"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnfix, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);

    connect(btnfix, &QPushButton::clicked, this, &Tqvbackpay::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvbackpay::btnexitClick);
    connect(dtpfromdate, &QPushButton::clicked, this, &Tqvbackpay::dtpfromdateClick);
    connect(dtptodate, &QPushButton::clicked, this, &Tqvbackpay::dtptodateClick);
    connect(dbgfrom, &QTableWidget::cellClicked, this, [this](int row, int) { dbgfromCellClick(row); });
    // The activated signal comes from the user's choice and not from setCurrentText, so
    // cmbtoyearClick can write the year back without calling itself.
    connect(cmbtoyear, &QComboBox::activated, this, &Tqvbackpay::cmbtoyearClick);
    for (QComboBox* b : {cmbinhouse, cmbstd}) {
        // Two signals are needed: activated covers a choice from the list, editingFinished a text
        // typed into the box.
        connect(b, &QComboBox::activated, this, [this, b] { yesNoChange(b); });
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this, b] { yesNoChange(b); });
    }
    // A focused child sees a key before the dialog does, so the filter sits on the children. The
    // line edit inside an editable combo box is an object of its own and has to be listed apart
    // from the combo box.
    for (QObject* o : std::initializer_list<QObject*>{edtscryear, edtfromperiod, edttoperiod, cmbtoyear, cmbtoyear->lineEdit(),
                                                      cmbinhouse->lineEdit(), cmbstd->lineEdit(), edtcompany, edtcompanyname,
                                                      dbgfrom, btnfix, btnexit})
        o->installEventFilter(this);

    progress_ = new Progress(this);
    connect(progress_, &Progress::changed, this, &Tqvbackpay::showprogress);
}

Tqvbackpay::~Tqvbackpay() = default;

// Counts down from the latest of the two years and the floor. Tax year 2024 in calendar year 2025
// gives 2025 down to 2009, 17 entries; two years before 2009 give 2009 alone.
QStringList Tqvbackpay::toYears(int taxyear, int calendaryear)
{
    QStringList years;
    for (int y = std::max({taxyear, calendaryear, kFirstYear}); y >= kFirstYear; --y)
        years << QString::number(y);
    return years;
}

// A dialog gets a show event each time it is shown. The flag keeps a later one from overwriting
// the chosen range, and it is set before the call so that a nested show event cannot start the
// loading again.
void Tqvbackpay::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated) {
        activated = true;
        FormActivate();
    }
}

// Both ends of the range start at the company's current year and period, so an untouched screen
// holds a range of one period.
void Tqvbackpay::FormActivate()
{
    Context& c = ctx();
    a003startup();
    n412mastercount();
    a69rdsalgen();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.c2taxyear));
    cmbtoyear->clear();
    cmbtoyear->addItems(toYears(c.c2taxyear, QDate::currentDate().year()));
    // The tax year need not be the first entry: with tax year 2024 in calendar year 2025 the box
    // would otherwise stand at 2025.
    cmbtoyear->setCurrentText(QString::number(c.c2taxyear));
    edtytd->setText(QString::number(sqlvars().empcountyear));
    cmbstd->setCurrentText(kYes);
    cmbinhouse->setCurrentText(kNo);
    cmbinhouse->hide();
    lblinhouse->hide();
    showperiod(edtfromperiod, edtfromdate, c.c2taxyear, c.c2period);
    showperiod(edttoperiod, edttodate, c.c2taxyear, c.c2period);
    fillpaydates(c.c2taxyear);
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(cmbtoyear)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c.backcolour);
        w->setPalette(p);
    }
}

// gridyear changes together with the rows, so a later click pairs the period with the right year.
// A year without pay dates leaves an empty grid.
void Tqvbackpay::fillpaydates(int year)
{
    gridyear = year;
    dbgfrom->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3period, c3payday, c3mdesc, c3endday from qvcodates where c3comp = ? "
                                                    "and c3year = ? order by c3period"),
                                     {ctx().c2comp, year});
    while (q.next()) {
        const int row = dbgfrom->rowCount();
        dbgfrom->insertRow(row);
        // The column numbers tie the select list to the grid's headings, and dbgfromCellClick
        // reads the period back from column 0; change the order in all three places together.
        for (int col = 0; col < 4; ++col)
            dbgfrom->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
    }
}

// The pay day is looked up in the table and not taken from the grid, because FormActivate calls
// this before the grid is filled. A pay day that is no valid date clears the date box, while the
// period number still shows.
void Tqvbackpay::showperiod(QLineEdit* periodbox, QLineEdit* datebox, int year, int period)
{
    periodbox->setText(QString::number(period));
    const QString payday = dm().ibquorin.scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? "
                                                               "and c3period = ?"),
                                                {ctx().c2comp, year, period})
                               .toString()
                               .trimmed();
    const QDate d = shortTextToDate(payday);
    datebox->setText(d.isValid() ? longDateText(d) : QString());
}

// toInt gives 0 for an empty or non-numeric text, so an unfilled box reaches backPayRangeError as
// 0 and not as an error of its own.
BackPayRange Tqvbackpay::range() const
{
    BackPayRange r;
    r.fromyear = edtscryear->text().trimmed().toInt();
    r.toyear = cmbtoyear->currentText().trimmed().toInt();
    r.fromperiod = edtfromperiod->text().trimmed().toInt();
    r.toperiod = edttoperiod->text().trimmed().toInt();
    return r;
}

// backPayRangeError answers with a text, empty when the range passes. Both ways into calculate go
// through here first.
bool Tqvbackpay::checksok()
{
    const QString error = backPayRangeError(range());
    if (error.isEmpty())
        return true;
    dialogs().message(error);
    edtscryear->setFocus();
    return false;
}

// The check comes before the question, so the user is not asked to confirm a range that would be
// refused.
void Tqvbackpay::btnfixClick()
{
    if (running || !checksok())
        return;
    if (!dialogs().confirm(kBackPayConfirm))
        return;
    calculate();
}

// Relies on the caller having checked the range; nothing is checked again here. The call blocks
// until the calculation ends, and the progress signal repaints the boxes meanwhile.
void Tqvbackpay::calculate()
{
    running = true;
    edtstarttime->setText(progress_->currentTimeText());
    for (QWidget* w : {static_cast<QWidget*>(edtytdemp), static_cast<QWidget*>(edtempno), static_cast<QWidget*>(edtempname),
                       static_cast<QWidget*>(edtstarttime), static_cast<QWidget*>(edtcurrenttime),
                       static_cast<QWidget*>(gaugePaygen)})
        w->show();
    btnfix->hide();
    btnexit->hide();
    calcBackPay(range(), progress_);
    // Must be cleared before leaving. closeEvent ignores a close while running is set, and since
    // btnexitClick would have set closing by then, a second try would return at once and the
    // dialog would stay open.
    running = false;
    btnexitClick();
}

void Tqvbackpay::showprogress()
{
    // At least 1, because a progress bar whose minimum and maximum are both 0 shows a busy
    // animation instead of a value.
    gaugePaygen->setMaximum(int(std::max<qint64>(progress_->total(), 1)));
    gaugePaygen->setValue(int(progress_->count()));
    edtytdemp->setText(QString::number(progress_->count()));
    const QString caption = progress_->caption();
    // Splits the caption at its first space: "1023 FIRST LAST" gives number "1023" and name "FIRST
    // LAST". A caption without a space leaves the name empty.
    edtempno->setText(caption.section(QLatin1Char(' '), 0, 0));
    edtempname->setText(caption.section(QLatin1Char(' '), 1));
    edtstarttime->setText(progress_->startTimeText());
    edtcurrenttime->setText(progress_->currentTimeText());
}

void Tqvbackpay::btnexitClick()
{
    if (closing)
        return;
    // Set before close(), which calls closeEvent: that then skips its own leaving steps, and
    // a70salgen is not run twice.
    closing = true;
    a70salgen();
    ctx().filtertext.clear();
    dm().qvcodatestbl.setFiltered(false);
    close();
}

void Tqvbackpay::closeEvent(QCloseEvent* e)
{
    // The calculation still works with progress_, which belongs to this dialog, so the window may
    // not go before it ends.
    if (running) {
        e->ignore();
        return;
    }
    // Reached when the window is closed by its frame and not through btnexitClick.
    if (!closing) {
        closing = true;
        a70salgen();
        dm().qvcodatestbl.setFiltered(false);
    }
    QDialog::closeEvent(e);
}

// Opens no calendar: it directs the grid's clicks to the from end, and they stay there until the
// other button is pressed.
void Tqvbackpay::dtpfromdateClick()
{
    datebox = QStringLiteral("F");
    dbgfrom->setFocus();
}

void Tqvbackpay::dtptodateClick()
{
    datebox = QStringLiteral("T");
    dbgfrom->setFocus();
}

void Tqvbackpay::dbgfromCellClick(int row)
{
    if (row < 0 || row >= dbgfrom->rowCount() || !dbgfrom->item(row, 0))
        return;
    const int period = dbgfrom->item(row, 0)->text().toInt();
    ctx().viewperiod = period;
    // The date is looked up in gridyear, the year of the clicked row, so the date box shows the
    // pay day the user clicked.
    if (datebox == QLatin1String("T"))
        showperiod(edttoperiod, edttodate, gridyear, period);
    else
        showperiod(edtfromperiod, edtfromdate, gridyear, period);
}

// The grid is filled last, from the box, so it follows whatever year the box holds after the two
// calls.
void Tqvbackpay::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    a231updatestaxyr();
    fillpaydates(edtscryear->text().trimmed().toInt());
}

// The year makes a round trip through the context: the text goes out in yeartext, and viewyear
// comes back and replaces it. The box and the grid therefore show the same year, whatever was
// typed.
void Tqvbackpay::cmbtoyearClick()
{
    Context& c = ctx();
    c.yeartext = cmbtoyear->currentText().trimmed();
    b14chgyear();
    cmbtoyear->setCurrentText(QString::number(c.viewyear));
    fillpaydates(c.viewyear);
}

void Tqvbackpay::cmbtoyearDblClick()
{
    Context& c = ctx();
    c.yeartext = cmbtoyear->currentText().trimmed();
    b12doubleyear();
    cmbtoyear->setCurrentText(QString::number(c.viewyear));
    fillpaydates(c.viewyear);
}

// The box is editable, so any text can arrive. The comparison is case-sensitive, and a text that
// matches neither word becomes No.
void Tqvbackpay::yesNoChange(QComboBox* box)
{
    const QString t = box->currentText().trimmed();
    if (t != kYes && t != kNo)
        box->setCurrentText(kNo);
}

// Any text but Yes turns to Yes, an empty one included.
void Tqvbackpay::yesNoDblClick(QComboBox* box)
{
    box->setCurrentText(box->currentText().trimmed() == kYes ? kNo : kYes);
}

void Tqvbackpay::keyPressEvent(QKeyEvent* e)
{
    // Keys are swallowed during a run; passed on, Escape would reach QDialog, which rejects the
    // dialog on it.
    if (running) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F9:
        // At once, without the question, but never over a range that runs backwards.
        if (checksok())
            calculate();
        return;
    case Qt::Key_Escape:
        btnexitClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next field, as QDialog would press its default button instead.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool Tqvbackpay::eventFilter(QObject* watched, QEvent* e)
{
    // The read-only box acts as a button. The second press of a double click arrives as a
    // different event type, so a double click changes the year once.
    if (e->type() == QEvent::MouseButtonPress && watched == edtscryear) {
        edtscryearClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbtoyear || watched == cmbtoyear->lineEdit()) {
            cmbtoyearDblClick();
            return true;
        }
        if (watched == cmbinhouse->lineEdit() || watched == cmbstd->lineEdit()) {
            yesNoDblClick(watched == cmbstd->lineEdit() ? cmbstd : cmbinhouse);
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (running)
            return true;
        // Sent straight to the dialog's handler and consumed, so that the focused control cannot
        // use these keys for itself.
        if (k->key() == Qt::Key_F9 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
        const bool numeric = watched == edtfromperiod || watched == edttoperiod || watched == cmbtoyear
                             || watched == cmbtoyear->lineEdit();
        // Stops unwanted characters as they are typed. Text that comes in another way, by pasting
        // for example, is still dealt with by toInt in range().
        if (numeric && refuseNumberKey(k, NumericSet::Amount))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
