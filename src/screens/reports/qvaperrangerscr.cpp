/*
 * Lets the operator change the viewed year or one end of the pay period range. FormActivate loads
 * the calendar of the year and uses kindletter to decide between a year-only form and a grid for
 * the first or last period. A period can be clicked in the grid or typed in a box, and either way
 * the result goes into the shared context before the dialog closes. The two ways differ when the
 * ends would cross: a click moves the other end along, while a typed period is dropped. Changing
 * the year keeps the period numbers of the range as they were.
 */
#include "screens/reports/qvaperrangerscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/paystate.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/rangerules.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/widgetfields.h"
#include "screens/reports/reportwidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace qv {

namespace {


using reportwidgets::is;
// The bounds are inclusive and guard the index into periodpayday, which therefore needs at least
// 201 entries. The period boxes take three characters, so a typed 999 is possible and has to be
// stopped here.
bool inPeriodTable(int p) { return p >= 0 && p <= 200; }

void setBase(QWidget* w, const QColor& colour)
{
    // The palette is copied, changed in its Base colour alone and set back, so the widget's other
    // colours stay.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

} // namespace

Tqvaperrange::Tqvaperrange(QWidget* parent)
    : RangeFrame(QStringLiteral("qvaperrange"), QStringLiteral("Pay Period Range"), parent)
{
    auto* form = new QGridLayout;
    lblyear = makeLabel(this, "lblyear", QStringLiteral("Enter Year to View"));
    cmbyear = makeCombo(this, "cmbyear", {}, {.hint = QStringLiteral("This is the Calendar Year")});
    form->addWidget(lblyear, 0, 0);
    form->addWidget(cmbyear, 0, 1);

    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From"));
    edtfromperiod = makeEdit(this, "edtfromperiod", {.maxLength = 3});
    lblfromdate = makeLabel(this, "lblfromdate", QStringLiteral("From Date"));
    edtfromdate = makeEdit(this, "edtfromdate", true);
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To"));
    edttoperiod = makeEdit(this, "edttoperiod", {.maxLength = 3});
    lbltodate = makeLabel(this, "lbltodate", QStringLiteral("To Date"));
    edttodate = makeEdit(this, "edttodate", true);
    form->addWidget(lblfromperiod, 1, 0);
    form->addWidget(edtfromperiod, 1, 1);
    form->addWidget(lblfromdate, 1, 2);
    form->addWidget(edtfromdate, 1, 3);
    form->addWidget(lbltoperiod, 2, 0);
    form->addWidget(edttoperiod, 2, 1);
    form->addWidget(lbltodate, 2, 2);
    form->addWidget(edttodate, 2, 3);
    body->addLayout(form);

    const QStringList headings{QStringLiteral("C3PERIOD"), QStringLiteral("C3PAYDAY"), QStringLiteral("C3MDESC"),
                               QStringLiteral("C3ENDDAY")};
    // Column order matters beyond display: the click handlers take the period from column 0, and
    // the last-period handler takes the pay day from column 1.
    dbgfromperiod = grid(QStringLiteral("dbgfromperiod"), headings);
    dbgtoperiod = grid(QStringLiteral("dbgtoperiod"), headings);
    for (QTableWidget* g : {dbgfromperiod, dbgtoperiod}) {
        g->setToolTip(QStringLiteral("Click on Pay Period Date you want to change"));
        body->addWidget(g, 1);
    }
    body->addStretch();

    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Range (Esc)"), {.enterMayPress = true});
    btnexit->hide();
    body->addWidget(imgexit, 0, Qt::AlignRight);
    // The image passes its click to the hidden button, so both share one way out; click() works on
    // a hidden button as long as it is enabled.
    connect(imgexit, &QToolButton::clicked, btnexit, &QPushButton::click);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);

    // The activated signal comes from a choice by the operator and not from setCurrentIndex, so
    // the code below can set the shown year without starting cmbyearChange again.
    connect(cmbyear, &QComboBox::activated, this, [this](int) { cmbyearChange(); });
    connect(dbgfromperiod, &QTableWidget::cellClicked, this, [this](int row, int) { dbgfromperiodCellClick(row); });
    connect(dbgtoperiod, &QTableWidget::cellClicked, this, [this](int row, int) { dbgtoperiodCellClick(row); });
    connect(edtfromperiod, &QLineEdit::editingFinished, this, &Tqvaperrange::edtfromperiodExit);
    connect(edttoperiod, &QLineEdit::editingFinished, this, &Tqvaperrange::edttoperiodExit);

    // Keys of the form and every control: digits and backspace are typed, any other character is
    // refused; the boxes show the focus in editcolour.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    cmbyear->view()->viewport()->installEventFilter(this);
}

// Sets up the form from the context each time it is activated. "G" leaves only the year to choose,
// "T" opens the grid for the last period, and "F" or "B" the grid for the first. Another letter
// shows the range in the boxes and opens no grid.
void Tqvaperrange::FormActivate()
{
    Context& c = ctx();
    // 1. colours, company boxes, the year list
    for (QWidget* w : std::initializer_list<QWidget*>{cmbyear, edtfromperiod, edtfromdate, edttoperiod, edttodate})
        colourBox(w);
    years_ = periodYearList(c.c2taxyear, QDate::currentDate().year());
    cmbyear->clear();
    cmbyear->addItems(years_);
    cmbyear->setMaxVisibleItems(int(years_.size()));
    // 2. the calendar of the viewed year
    e70filtercodates();
    // 3. status boxes; the list shows the viewed year
    showCompanyAndStatus();
    c.yeartext = QString::number(c.viewyear);
    // If the viewed year is not in the list, indexOf gives -1 and the combo box shows no
    // selection.
    cmbyear->setCurrentIndex(int(years_.indexOf(c.yeartext)));

    // 6. grid style by pay frequency
    for (QTableWidget* g : {dbgfromperiod, dbgtoperiod}) {
        GridWidgetField style(g);
        if (is(c.c2paid, "M")) {
            n80gridfont(style);
            // The height is room for a number of rows plus the heading: with rows of 30 and a
            // heading of 25 pixels, a monthly payroll gets 12 * 30 + 25 = 385, and the other
            // frequencies 20 * 30 + 25 = 625.
            g->setMinimumHeight(12 * g->verticalHeader()->defaultSectionSize() + g->horizontalHeader()->height());
        } else {
            n79justfont(style);
            g->setMinimumHeight(20 * g->verticalHeader()->defaultSectionSize() + g->horizontalHeader()->height());
        }
    }

    // 4. year only
    if (is(c.kindletter, "G")) {
        // the calendar is refreshed; only the year is chosen, the range stays as it was
        const int from = c.fromperiod, to = c.toperiod;
        // The range is held in locals across this call and written back, so whatever the call does
        // to the two ends does not last.
        a139checkdate();
        c.fromperiod = from;
        c.toperiod = to;
        for (QWidget* w : std::initializer_list<QWidget*>{edtfromperiod, edtfromdate, edttoperiod, edttodate, lblfromperiod,
                                                          lblfromdate, lbltoperiod, lbltodate})
            w->hide();
        cmbyear->setFocus();
        return;
    }
    // 5. the range and the grid of the end being chosen
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edtfromdate->setText(payDayOf(c.fromperiod));
    edttodate->setText(payDayOf(c.toperiod));
    if (is(c.kindletter, "T")) {
        // The text shown in the box is remembered, so that leaving the box unchanged is not taken
        // as a new entry. The "F" and "B" branch does the same for the first period.
        c.entrytext = QString::number(c.toperiod);
        c.workyear = c.viewyear;
        c.viewperiod = c.toperiod;
        showPeriodGrid(dbgtoperiod, c.toperiod);
    } else if (is(c.kindletter, "F") || is(c.kindletter, "B")) {
        c.entrytext = QString::number(c.fromperiod);
        c.workyear = c.viewyear;
        c.viewperiod = c.fromperiod;
        showPeriodGrid(dbgfromperiod, c.fromperiod);
    }
}

// Gives an empty text for a period outside the table instead of reading past its end.
QString Tqvaperrange::payDayOf(int period)
{
    return inPeriodTable(period) ? ctx().periodpayday[std::size_t(period)] : QString();
}

// Copies the calendar rows the table currently offers, dropping the old grid rows first so that
// repeated calls do not add up. The period is written as a plain number, for example "7", which is
// the form showPeriodGrid searches for.
void Tqvaperrange::fillGrid(QTableWidget* g)
{
    g->setRowCount(0);
    Table& t = dm().qvcodatestbl;
    t.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        g->setItem(r, 0, new QTableWidgetItem(QString::number(t.field("c3period").asInteger())));
        g->setItem(r, 1, new QTableWidgetItem(t.field("c3payday").asString()));
        g->setItem(r, 2, new QTableWidgetItem(t.field("c3mdesc").asString()));
        g->setItem(r, 3, new QTableWidgetItem(t.field("c3endday").asString()));
    }
}

void Tqvaperrange::showPeriodGrid(QTableWidget* g, int period)
{
    fillGrid(g);
    const int row = findGridRow(g, QString::number(period));
    // A period missing from the calendar leaves the grid open without a row selected here.
    if (row >= 0)
        g->selectRow(row);
    g->show();
    g->setFocus();
}

void Tqvaperrange::cmbyearChange()
{
    Context& c = ctx();
    // only the year is chosen: the pay updates are recounted and the pay days of the year rebuilt,
    // the chosen range stays as it was
    const int from = c.fromperiod, to = c.toperiod;
    // The new year is stored as text and number before the calls below, since the recount and the
    // rebuilt pay days are meant for that year.
    c.yeartext = chosenYear(cmbyear->currentText(), years_);
    c.viewyear = c.yeartext.toInt();
    a231updatestaxyr();
    cmbyear->setCurrentIndex(int(years_.indexOf(c.yeartext)));
    a136perioddates();
    c.fromperiod = from;
    c.toperiod = to;
    closeWithChoice();
}

// Reached from the event filter rather than from a signal. It works like cmbyearChange, but takes
// its year from yearOneBack and refreshes through a139checkdate. The range is again held aside and
// put back before closing.
void Tqvaperrange::cmbyearDblClick()
{
    Context& c = ctx();
    const int from = c.fromperiod, to = c.toperiod;
    c.yeartext = yearOneBack(cmbyear->currentText(), years_);
    c.viewyear = c.yeartext.toInt();
    a231updatestaxyr();
    cmbyear->setCurrentIndex(int(years_.indexOf(c.yeartext)));
    a139checkdate();
    c.fromperiod = from;
    c.toperiod = to;
    closeWithChoice();
}

void Tqvaperrange::dbgfromperiodCellClick(int row)
{
    Context& c = ctx();
    const int period = gridText(dbgfromperiod, row, 0).toInt();
    Table& t = dm().qvcodatestbl;
    // The table is placed on the clicked period first, because a130readcodates takes no argument
    // and the period is then picked up from viewperiod. If the row cannot be found, nothing is
    // stored and the dialog stays open.
    if (!t.ensureOpen().locate(QStringLiteral("c3comp;c3year;c3period"), {c.c2comp, c.viewyear, period}))
        return;
    a130readcodates();
    c.fromperiod = c.viewperiod;
    // the range stays in order: a first period past the last one takes the last one along
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    closeWithChoice();
}

// Takes period and pay day straight from the grid, with no look-up in the table. A last period
// before the first one pulls the first one back: with 5 to 8, a click on 3 gives 3 to 3.
void Tqvaperrange::dbgtoperiodCellClick(int row)
{
    Context& c = ctx();
    c.viewperiod = gridText(dbgtoperiod, row, 0).toInt();
    c.todatetext = gridText(dbgtoperiod, row, 1);
    c.toperiod = c.viewperiod;
    if (c.fromperiod > c.toperiod)
        c.fromperiod = c.toperiod;
    closeWithChoice();
}

// Checks a typed period and fetches its pay day, returning true only if the look-up reports it as
// found. Text that is not a number, or a period outside 0 to 200, is turned down before the
// look-up. The output values may be written even when the result is false, so callers must test
// the result first.
bool Tqvaperrange::typedPeriod(const QString& text, int& period, QString& payday)
{
    Context& c = ctx();
    bool ok = false;
    period = text.toInt(&ok);
    if (!ok || !inPeriodTable(period))
        return false;
    // The pay-day look-up reads the pay date into the company's pay date; the company keeps its own.
    const QString companyPayDate = c.c2paydate;
    // The look-up has no parameters: year and period go in through the context, and the answer
    // comes back in c2paydate and foundflag. viewperiod stays at the typed period afterwards, even
    // if it is refused.
    c.workyear = c.viewyear;
    c.viewperiod = period;
    j71codatepaydate();
    payday = c.c2paydate;
    c.c2paydate = companyPayDate;
    return is(c.foundflag, "Y");
}

// Handles a typed first period once editing ends. With a range of 5 to 8, typing 6 gives 6 to 8
// and closes with a choice. Typing 10 is past the last period, so it is dropped without a message
// and the dialog closes without a choice; a period with no pay date does the same after a message.
void Tqvaperrange::edtfromperiodExit()
{
    Context& c = ctx();
    const QString text = edtfromperiod->text().trimmed();
    // Editing can also finish because the dialog is being hidden, and the visibility test keeps
    // that from closing it a second time. Empty or unchanged text leaves the dialog open.
    if (!isVisible() || text.isEmpty() || text == c.entrytext)
        return;
    int period = 0;
    QString payday;
    bool taken = false;
    if (!typedPeriod(text, period, payday)) {
        dialogs().message(QStringLiteral("No Pay Date for Pay Period ") + text);
    } else if (period <= c.toperiod) {
        c.fromperiod = period;
        taken = true;
    }
    // The box is rewritten from the stored range, so a refused entry disappears and the old period
    // returns.
    edtfromperiod->setText(QString::number(c.fromperiod));
    edtfromdate->setText(taken ? payday : payDayOf(c.fromperiod));
    dbgfromperiod->hide();
    if (taken)
        closeWithChoice();
    else
        closeWithoutChoice();
}

// The mirror of edtfromperiodExit for the last period: with a range of 5 to 8, typing 7 gives 5 to
// 7, while 4 is below the first period and is dropped. The first period is never moved here,
// unlike after a click in the grid.
void Tqvaperrange::edttoperiodExit()
{
    Context& c = ctx();
    const QString text = edttoperiod->text().trimmed();
    if (!isVisible() || text.isEmpty() || text == c.entrytext)
        return;
    int period = 0;
    QString payday;
    bool taken = false;
    if (!typedPeriod(text, period, payday)) {
        dialogs().message(QStringLiteral("No Pay Date for Pay Period ") + text);
    } else if (period >= c.fromperiod) {
        c.toperiod = period;
        taken = true;
    }
    edttoperiod->setText(QString::number(c.toperiod));
    edttodate->setText(taken ? payday : payDayOf(c.toperiod));
    dbgtoperiod->hide();
    if (taken)
        closeWithChoice();
    else
        closeWithoutChoice();
}

bool Tqvaperrange::eventFilter(QObject* watched, QEvent* e)
{
    const Context& c = ctx();
    switch (e->type()) {
    case QEvent::KeyPress: {
        // Returning true swallows the refused key, so it reaches neither the control nor the
        // dialog's own handling.
        if (refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Digits)) return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched == edtfromperiod || watched == edttoperiod) {
            // Both period boxes share this one remembered text. That works because Qt sends the
            // focus-out of the old box, and with it the end of its editing, before the focus-in of
            // the next one overwrites the text.
            ctx().entrytext = static_cast<QLineEdit*>(watched)->text().trimmed();
            setBase(static_cast<QWidget*>(watched), c.editcolour);
        } else if (watched == cmbyear) {
            setBase(cmbyear, c.editcolour);
        }
        break;
    case QEvent::FocusOut:
        if (watched == edtfromperiod || watched == edttoperiod) {
            LineEditField field(static_cast<QLineEdit*>(watched));
            n18edtback(field);
        } else if (watched == cmbyear) {
            ComboBoxField field(cmbyear);
            n19backcolour(field);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == cmbyear) {
            cmbyearDblClick();
            // The handler has already closed the dialog with its choice, so the double-click is
            // not passed on to the combo box.
            return true;
        }
        break;
    default:
        break;
    }
    // Focus events go on to the base class, and the line edit still gets its own focus handling,
    // which its editingFinished signal depends on.
    return RangeFrame::eventFilter(watched, e);
}

} // namespace qv
