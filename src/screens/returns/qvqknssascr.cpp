/*
 * Lets the operator set up the NSSA return for the current period or, when the context's callmode
 * is "P", for a range of periods of a chosen year, and runs it as a preview, a PDF or a
 * spreadsheet. The boxes are filled once, at first activation; after that a changed option goes
 * through optionsChanged and periodsChanged to buildfilename, so that visibility, period range and
 * file name agree. A run goes from a35preview, which asks, to run, which gathers the boxes into
 * one set of options and hands it to the spreadsheet or the print engine. The choosers, the
 * startup routines and this form pass values to one another through the shared context, so values
 * must be put there before a call and read back after it. The month-end entry takes the same path
 * without showing the form or asking.
 */
#include "screens/returns/qvqknssascr.h"

#include "common/captions.h"
#include "common/boxkey.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/paystate.h"
#include "common/calendar.h"
#include "common/currency.h"
#include "common/excel.h"
#include "common/paramrec.h"
#include "common/runkind.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "returns/nssa/nssadeductions.h"
#include "returns/nssa/nssap4.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTime>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Exact, case-sensitive match: an empty flag matches none of the letters tested below and so takes
// the "other" branch.
bool is(const QString& s, const char* t) { return s == QLatin1String(t); }

// Reads the text shown, since the boxes can be typed into; whatever is not exactly "Yes" counts as
// no.
bool yes(const QComboBox* b) { return b->currentText() == QLatin1String("Yes"); }

// Serves both as the items of the option boxes and as the list of valid answers that
// optionsChanged checks typed text against.
const QStringList kYesNo{QStringLiteral("Yes"), QStringLiteral("No")};

// A handler's work: a failure is told to the operator and goes no further.
template <class F>
void nssaGuarded(F&& work)
{
    // Exceptions must not run out of a handler into Qt's event loop, so the output buttons, the
    // choosers and the first activation work inside this. Only types derived from std::exception
    // are caught.
    try {
        work();
    } catch (const std::exception& e) {
        dialogs().error(QStringLiteral("The NSSA return could not be run: ") + failureCause(e));
    }
}

} // namespace

// Makes the widgets and connections only and reads nothing from the context. The form can
// therefore be made before the report number and call mode are set, as monthEnd does.
Tqvqknssa::Tqvqknssa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqknssa"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 4);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    // The pairs copy the pointers, so the five boxes must already exist here. A caption goes in
    // row 1 and its box below it in row 2; the column moves on only after both are placed.
    const std::pair<const char*, QLineEdit*> status[] = {{"Tax Year", edttaxyear}, {"Pay Updates this Year", edtupdates},
                                                         {"Pay Days Left", edtpdaysleft}, {"Period", edtperiod},
                                                         {"Pay Date", edtpaydate}};
    int col = 0;
    for (const auto& [caption, e] : status) {
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), 1, col);
        head->addWidget(e, 2, col++);
    }
    top->addLayout(head);

    auto* form = new QGridLayout;
    int row = 0;
    // One call fills one grid row: label, field and, if given, a second field beside it. The row
    // counter is shared by reference, so the order of the calls is the order on the screen.
    auto add = [&](QLabel* label, QWidget* w, QWidget* beside = nullptr) {
        form->addWidget(label, row, 0);
        form->addWidget(w, row, 1);
        if (beside)
            form->addWidget(beside, row, 2);
        ++row;
    };
    auto label = [&](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    edtscryear = makeEdit(this, "edtscryear", true);
    // The label is kept in a member while being passed on, because optionsChanged hides and shows
    // it together with its box. Labels made without a member stay visible.
    add(lblyear = label("Year to Report "), edtscryear);
    cmbrange = makeCombo(this, "cmbrange", {QStringLiteral("No"), QStringLiteral("Yes")}, {.editable = true, .current = QStringLiteral("No")});
    add(lblrange = label("Print a Range of Periods"), cmbrange);
    edtfromperiod = makeEdit(this, "edtfromperiod", false);
    add(lblfrom = label("Pay Period From"), edtfromperiod);
    edttoperiod = makeEdit(this, "edttoperiod", false);
    add(lblto = label("Pay Period To"), edttoperiod);
    edtfromppt = makeEdit(this, "edtfromppt", false);
    add(label("From Pay Point"), edtfromppt);
    edttoppt = makeEdit(this, "edttoppt", false);
    add(label("To Pay Point"), edttoppt);
    edtfrommanno = makeEdit(this, "edtfrommanno", false);
    add(lblfromman = label("From Employee"), edtfrommanno);
    edttomanno = makeEdit(this, "edttomanno", false);
    add(lbltoman = label("To Employee"), edttomanno);
    cmbneconly = makeCombo(this, "cmbneconly", kYesNo, {.editable = true, .current = QStringLiteral("No")});
    add(lblneconly = label("Specific NEC only"), cmbneconly);
    edtnec = makeEdit(this, "edtnec", true);
    edtnecdesc = makeEdit(this, "edtnecdesc", true);
    add(lblnec = label("NEC Code"), edtnec, edtnecdesc);
    dbgnec = makeGrid(this, "dbgnec", {QStringLiteral("Code"), QStringLiteral("Name")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgnec->setMaximumHeight(120);
    // The grid has no label and spans the field column and the one beside it. It must advance the
    // row itself, or the next add would land on top of it.
    form->addWidget(dbgnec, row++, 1, 1, 2);
    edtwcif = makeEdit(this, "edtwcif", true);
    add(lblwcif = label("WCIF %age"), edtwcif);
    // Starting items only: fillCurrencies empties and refills this box, with "Both" added where
    // that is offered.
    cmbzimd = makeCombo(this, "cmbzimd", {QStringLiteral("ZWG"), QStringLiteral("US$")}, {.editable = true, .current = QStringLiteral("ZWG")});
    add(lblzimd = label("Print in ZWG or US$"), cmbzimd);
    cmbbasic = makeCombo(this, "cmbbasic", kYesNo, {.editable = true, .current = QStringLiteral("No")});
    cmbbasic->setToolTip(QStringLiteral("For Excel option only"));
    add(lblbasic = label("Basic Format"), cmbbasic);
    cmbtotals = makeCombo(this, "cmbtotals", kYesNo, {.editable = true, .current = QStringLiteral("No")});
    cmbtotals->setToolTip(QStringLiteral("For Excel option only"));
    add(label("Print Totals Only"), cmbtotals);
    cmbexport = makeCombo(this, "cmbexport", kYesNo, {.editable = true, .current = QStringLiteral("No")});
    add(lblexport = label("Export MTD Figures"), cmbexport);
    cmbnewpage = makeCombo(this, "cmbnewpage", kYesNo, {.editable = true, .current = QStringLiteral("No")});
    add(label("Change Page for New Pay Point"), cmbnewpage);
    cmbdiffwcif = makeCombo(this, "cmbdiffwcif", kYesNo, {.editable = true, .current = QStringLiteral("No")});
    cmbdiffwcif->hide();
    edtfilename = makeEdit(this, "edtfilename", true);
    add(label("Excel File Name"), edtfilename);
    edtfolder = makeEdit(this, "edtfolder", true);
    add(label("Excel Folder"), edtfolder);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    add(label("PDF Folder"), edtpfolder);
    top->addLayout(form);

    auto* prog = new QHBoxLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edttcount = makeEdit(this, "edttcount", true);
    prog->addWidget(new QLabel(QStringLiteral("Employee"), this));
    prog->addWidget(edtnumber);
    prog->addWidget(new QLabel(QStringLiteral("Records Read"), this));
    prog->addWidget(edtcount);
    prog->addWidget(new QLabel(QStringLiteral("Employees to Print"), this));
    prog->addWidget(edttcount);
    top->addLayout(prog);
    auto* times = new QHBoxLayout;
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    times->addWidget(new QLabel(QStringLiteral("Start Time"), this));
    times->addWidget(edtstarttime);
    times->addWidget(new QLabel(QStringLiteral("Current Time"), this));
    times->addWidget(edtcurrenttime);
    top->addLayout(times);
    // Seen only while run is working, when it takes the place of the buttons.
    gauge = makeNamed<QProgressBar>(this, "gauge");
    gauge->hide();
    top->addWidget(gauge);

    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel File (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit  (Esc)"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);

    // The three output buttons differ only in the letter they pass: P previews, F writes the PDF,
    // E writes the spreadsheet.
    connect(btnpreview, &QPushButton::clicked, this, [this] { nssaGuarded([this] { a35preview(QStringLiteral("P")); }); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { nssaGuarded([this] { a35preview(QStringLiteral("F")); }); });
    connect(btnexcel, &QPushButton::clicked, this, [this] { nssaGuarded([this] { a35preview(QStringLiteral("E")); }); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // Both signals come from the operator's actions and not from setCurrentText, so optionsChanged
    // can correct these boxes without calling itself again. The line edit is connected too, to
    // catch typed text.
    for (QComboBox* b : {cmbrange, cmbneconly, cmbzimd, cmbbasic, cmbtotals, cmbexport, cmbnewpage}) {
        connect(b, &QComboBox::textActivated, this, [this] { optionsChanged(); });
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this] { optionsChanged(); });
    }
    // setText does not send editingFinished, so periodsChanged may write the To box without
    // starting itself again.
    for (QLineEdit* e : {edtfromperiod, edttoperiod, edtfromppt, edttoppt, edtfrommanno, edttomanno})
        connect(e, &QLineEdit::editingFinished, this, [this] { periodsChanged(); });
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int r, int) { takeCouncil(r); });
    // A line edit has no clicked signal, so the dialog watches the mouse events of the boxes that
    // open a chooser.
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod, edtfromppt, edttoppt, edtfrommanno, edttomanno, edtfolder, edtpfolder})
        e->installEventFilter(this);
}

// The release of any mouse button on a watched box opens its chooser. Returning true keeps that
// release from the box itself; other events go on to QDialog.
bool Tqvqknssa::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease)
        for (QLineEdit* box : {edtscryear, edtfromperiod, edttoperiod, edtfromppt, edttoppt, edtfrommanno, edttomanno, edtfolder, edtpfolder})
            if (watched == box) {
                nssaGuarded([&] { chooseRange(box); });
                return true;
            }
    return QDialog::eventFilter(watched, e);
}

// Opens the chooser that belongs to the clicked box. The current values go into the context, the
// dialog changes them there, and they are copied back to the boxes. The dialogs are hooks that may
// be unset, so each is tested before it is called.
void Tqvqknssa::chooseRange(QLineEdit* box)
{
    Context& c = ctx();
    RangeDialogs& d = rangeDialogs();
    if (box == edtscryear) {
        if (!is(c.callmode, "P"))
            return;
        // The shared year chooser; the chosen year's periods, their currencies and its default
        // range follow.
        const bool chooser = bool(d.showperiodrange);
        const int shown = edtscryear->text().toInt();
        // The year on screen is put into the context first, so that the comparison after the
        // chooser can tell whether another one was picked.
        c.viewyear = shown;
        LineEditField year(edtscryear);
        n25chgyear(year);
        // An unchanged year stops here because yearChanged resets the range: with 2023 on screen
        // and 2023 picked again, periods 3 to 5 stay as entered.
        if (!chooser || c.viewyear <= 0 || c.viewyear == shown)
            return;
        yearChanged();
        return;
    }
    if (box == edtfromperiod || box == edttoperiod) {
        if (!is(c.callmode, "P"))
            return;
        if (!d.showperiodrange) {
            dialogs().message(kScreenNotBuilt);
            return;
        }
        c.viewyear = edtscryear->text().toInt();
        c.fromperiod = edtfromperiod->text().toInt();
        c.toperiod = edttoperiod->text().toInt();
        // T for the To box; the From box sends F when a range is printed and B when it stands for
        // a single period.
        c.kindletter = box == edttoperiod ? QStringLiteral("T") : yes(cmbrange) ? QStringLiteral("F") : QStringLiteral("B");
        c.entrytext = box->text();
        // A cancelled choice leaves the boxes as they were.
        if (!d.showperiodrange())
            return;
        edtscryear->setText(QString::number(c.viewyear));
        edtfromperiod->setText(QString::number(c.fromperiod));
        edttoperiod->setText(QString::number(c.toperiod));
        // Without this, a choice of 3 to 6 while the box says No would be cut back to 3 to 3,
        // because optionsChanged ends in periodsChanged, which copies From into To.
        if (c.toperiod != c.fromperiod)
            cmbrange->setCurrentText(QStringLiteral("Yes"));
        optionsChanged();
        return;
    }
    if (box == edtfolder || box == edtpfolder) {
        if (!d.showexfolder) {
            dialogs().message(kScreenNotBuilt);
            return;
        }
        // The extension tells the folder dialog which of the two folders is wanted.
        c.outfileext = box == edtpfolder ? QStringLiteral("pdf") : QStringLiteral("csv");
        d.showexfolder();
        // Copies the folders back from the context into their boxes; the dialog's own result is
        // not looked at.
        buildfilename();
        return;
    }
    // The pay points, and inside one pay point the employees.
    if (!d.showpprange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // The period chooser uses the same context field with other letters, so it is set anew for
    // each call: N and Y for the pay point boxes, A and B for the employee boxes.
    c.kindletter = box == edtfromppt ? QStringLiteral("N") : box == edttoppt ? QStringLiteral("Y") : box == edtfrommanno ? QStringLiteral("A") : QStringLiteral("B");
    c.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    c.toppt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    if (!d.showpprange())
        return;
    edtfromppt->setText(c.fromppt.trimmed());
    edttoppt->setText(c.toppt.trimmed());
    // The employee boxes are filled only when one of them was clicked. After a pay point choice
    // they keep their text, which walkOptions ignores while they are hidden.
    if (box == edtfrommanno || box == edttomanno) {
        edtfrommanno->setText(vars().firstemp.trimmed());
        edttomanno->setText(vars().lastemp.trimmed());
    }
    optionsChanged();
}

void Tqvqknssa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Activation happens once in the form's life, so showing it again keeps the operator's
    // choices. The flag is set before the call, so a failed activation is not repeated at the next
    // show.
    if (!activated_) {
        activated_ = true;
        nssaGuarded([this] { FormActivate(); });
    }
}

void Tqvqknssa::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_F8:
        // F8 does nothing while the currency letter is B, which includes report 422 whatever the
        // currency box holds.
        if (currencyLetter() != QLatin1String("B"))
            btnexcel->click();
        return;
    case Qt::Key_Escape: btnexit->click(); return;
    // Enter moves to the next field, as in a data entry form; left to QDialog it could press a
    // default button instead.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Fills the form from the context. The order matters: the call mode settles the range mode, that
// and the year settle the currencies and the default range, and optionsChanged comes last because
// it derives visibility and file name from all of them.
void Tqvqknssa::FormActivate()
{
    a003startup();
    Context& c = ctx();
    // An empty mode becomes "C". In this form only "P" means a range run; other values behave as
    // the current period.
    if (c.callmode.isEmpty())
        c.callmode = QStringLiteral("C");
    const bool range = is(c.callmode, "P");
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    setWindowTitle(nssa::nssaReportTitle(c.reportno, !range));
    // Must be known before defaultRange, which then starts the range at period 1; walkOptions uses
    // it again for the run.
    wholeYear_ = range && is(c.periodrange, "Y");
    // A year already chosen elsewhere is kept; zero falls back to the company's tax year.
    if (c.viewyear == 0)
        c.viewyear = c.c2taxyear;

    // Councils: the grid and the specific choice only when there are two or more.
    dbgnec->setRowCount(0);
    // The grid takes at most the first twenty councils in code order.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select first 20 n2nec, n2name, n2wcif from qvnec order by n2nec"));
    while (q.next()) {
        const int r = dbgnec->rowCount();
        dbgnec->insertRow(r);
        dbgnec->setItem(r, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgnec->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        // The council's rate travels as hidden data on the code cell, so that takeCouncil can show
        // it without another query.
        dbgnec->item(r, 0)->setData(Qt::UserRole, QString::number(q.value(2).toDouble()));
        // The company's own council is preselected. The row's cells and rate must be in place by
        // now, since takeCouncil reads them back from the grid; the file name it builds on the way
        // is replaced when activation ends.
        if (q.value(0).toString().trimmed() == c.c2nec.trimmed())
            takeCouncil(r);
    }
    councilCount_ = dbgnec->rowCount();
    // Set again after the loop so that the company's code is shown even when the grid has no such
    // council.
    chosenCouncil_ = c.c2nec.trimmed();
    edtnec->setText(chosenCouncil_);
    cmbneconly->setCurrentText(QStringLiteral("No"));

    fillCurrencies(true);

    // Periods.
    edtscryear->setText(QString::number(c.viewyear));
    defaultRange();
    cmbnewpage->setCurrentText(is(c.p7flag61, "Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
    edtfromppt->clear();
    edttoppt->clear();
    edtfrommanno->clear();
    edttomanno->clear();
    b58companyfolder();
    optionsChanged();
}

// Currencies: "Both" where the period (or the viewed period of a range) is paid in both. The box
// starts at its default, or keeps its choice while that is still offered.
void Tqvqknssa::fillCurrencies(bool toDefault)
{
    const Context& c = ctx();
    const QString mode = is(c.callmode, "P") ? c.periodmode : c.p7flag122;
    // Saved before clear, which empties the box.
    const QString was = cmbzimd->currentText();
    cmbzimd->clear();
    cmbzimd->addItems({QStringLiteral("ZWG"), QStringLiteral("US$")});
    // Modes A and N offer one currency at a time; any other mode, an empty one included, also gets
    // "Both". Report 422 has it in every mode.
    if ((!is(mode, "A") && !is(mode, "N")) || c.reportno == 422)
        cmbzimd->addItem(QStringLiteral("Both"));
    if (!toDefault && cmbzimd->findText(was) >= 0)
        cmbzimd->setCurrentText(was);
    else
        cmbzimd->setCurrentText(c.reportno == 422 ? QStringLiteral("Both") : is(c.p7flag122, "N") ? QStringLiteral("ZWG") : QStringLiteral("US$"));
}

// The range a run starts with: the current period; for a range run the last updated period of the
// viewed year (the whole year so far at year end), a range for payrolls paid more often than monthly.
void Tqvqknssa::defaultRange()
{
    const Context& c = ctx();
    const bool range = is(c.callmode, "P");
    const int last = c.yearupdates;
    // With 7 updates done, a whole-year run starts as 1 to 7 and another range run as 7 to 7.
    // Outside range mode both ends are the current period.
    edtfromperiod->setText(QString::number(range ? (wholeYear_ ? 1 : last) : c.c2period));
    edttoperiod->setText(QString::number(range ? last : c.c2period));
    // A whole-year run needs "Yes" here, or periodsChanged would overwrite its last period with 1.
    cmbrange->setCurrentText(wholeYear_ || (range && !is(c.c2paid, "M")) ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Another year chosen: its pay updates are counted by the chooser; its periods' currencies are
// read again, and the currency box and the range follow them.
void Tqvqknssa::yearChanged()
{
    // The chosen year's own pay updates and calendar, so that its range is its updated periods.
    a236updatesscryear();
    a139checkdate();
    // Shown only after the recount above, since the context's count still belonged to the previous
    // year until then. defaultRange below takes the last period from the same count.
    edtupdates->setText(QString::number(ctx().yearupdates));
    a312storenstusage();
    edtscryear->setText(QString::number(ctx().viewyear));
    // The operator's currency is kept if the new year still offers it: "Both" survives only where
    // "Both" is an item again.
    fillCurrencies(false);
    defaultRange();
    optionsChanged();
}

// Corrects typed text, then decides which options are visible. Visibility is more than looks:
// buildfilename and walkOptions ask it for the council, the export and the employee range, so a
// hidden choice counts as not made.
void Tqvqknssa::optionsChanged()
{
    const Context& c = ctx();
    for (QComboBox* b : {cmbrange, cmbneconly, cmbbasic, cmbtotals, cmbexport, cmbnewpage})
        if (!kYesNo.contains(b->currentText()))
            b->setCurrentText(QStringLiteral("No"));
    // Text that is not on offer falls back to the first item, ZWG.
    if (cmbzimd->findText(cmbzimd->currentText()) < 0)
        cmbzimd->setCurrentIndex(0);
    const bool range = is(c.callmode, "P");
    for (QWidget* w : std::initializer_list<QWidget*>{lblyear, edtscryear, lblrange, cmbrange, lblfrom, edtfromperiod})
        w->setVisible(range);
    lblto->setVisible(range && yes(cmbrange));
    edttoperiod->setVisible(range && yes(cmbrange));
    const bool several = councilCount_ >= 2;
    lblneconly->setVisible(several);
    cmbneconly->setVisible(several);
    // A council can be singled out only when there are at least two to choose from, whatever the
    // hidden box still says.
    const bool specific = several && yes(cmbneconly);
    for (QWidget* w : std::initializer_list<QWidget*>{lblnec, edtnec, edtnecdesc, dbgnec})
        w->setVisible(specific);
    // Rates are held per council, so one is shown only when there is a single council or one has
    // been picked.
    lblwcif->setVisible(!several || specific);
    edtwcif->setVisible(!several || specific);
    // Nothing to choose for a company with flag N, nor for report 422, which runs in both
    // currencies.
    const bool currencyBox = !is(c.p7flag122, "N") && c.reportno != 422;
    lblzimd->setVisible(currencyBox);
    cmbzimd->setVisible(currencyBox);
    const bool basic = !range && (is(c.p7flag122, "N") || is(c.p7flag122, "A"));
    lblbasic->setVisible(basic);
    cmbbasic->setVisible(basic);
    lblexport->setVisible(!is(c.c2paid, "M"));
    cmbexport->setVisible(!is(c.c2paid, "M"));
    // Employees can be narrowed only inside one pay point. The comparison is made on keys rather
    // than on typed text, and the empty test is needed because two blank boxes would otherwise
    // count as the same pay point.
    const bool onePpt = !edtfromppt->text().trimmed().isEmpty() && boxKey(edtfromppt->text(), KeyKind::PayPoint) == boxKey(edttoppt->text(), KeyKind::PayPoint);
    for (QWidget* w : std::initializer_list<QWidget*>{lblfromman, edtfrommanno, lbltoman, edttomanno})
        w->setVisible(onePpt);
    periodsChanged();
}

// The To box is hidden for a single period but is still read for the file name and the run, so it
// must follow From: with From 4 and an old To of 6, the run becomes 4 to 4.
void Tqvqknssa::periodsChanged()
{
    if (!yes(cmbrange))
        edttoperiod->setText(edtfromperiod->text());
    buildfilename();
}

// Makes a grid row the chosen council, with its name and rate, and renews the file name, which may
// carry the council's code. A row without a code cell is ignored.
void Tqvqknssa::takeCouncil(int row)
{
    if (!dbgnec->item(row, 0))
        return;
    chosenCouncil_ = dbgnec->item(row, 0)->text();
    edtnec->setText(chosenCouncil_);
    edtnecdesc->setText(dbgnec->item(row, 1) ? dbgnec->item(row, 1)->text() : QString());
    edtwcif->setText(dbgnec->item(row, 0)->data(Qt::UserRole).toString());
    buildfilename();
}

// Turns the box into the letter the engines take: B for both, U for US$, Z for anything else.
// Report 422 gives B without looking at the box, which is hidden for it.
QString Tqvqknssa::currencyLetter() const
{
    if (ctx().reportno == 422)
        return QStringLiteral("B");
    const QString t = cmbzimd->currentText();
    return t == QLatin1String("Both") ? QStringLiteral("B") : t == QLatin1String("US$") ? QStringLiteral("U") : QStringLiteral("Z");
}

// Gathers the parts of the name from the boxes and the context and leaves the composing to
// p4FileName. It runs after each change of options and again at the start of a run, so the name on
// screen is the one used.
void Tqvqknssa::buildfilename()
{
    const Context& c = ctx();
    nssa::P4NameParts p;
    p.title = c.reportno == 1 ? QStringLiteral("NSSA") : c.reportno == 422 ? QStringLiteral("WCIF Breakdown") : QStringLiteral("NSSA P4");
    p.current = !is(c.callmode, "P");
    p.companyCode = c.c2comp;
    p.basic = yes(cmbbasic) && (is(c.p7flag122, "N") || is(c.p7flag122, "A"));
    // isVisibleTo asks whether the box would show if the dialog did. Plain isVisible would be
    // false throughout a month-end run, where the form itself is not shown.
    p.councilCode = cmbneconly->isVisibleTo(this) && yes(cmbneconly) ? chosenCouncil_ : QString();
    p.extras = cmbexport->isVisibleTo(this) && yes(cmbexport);
    // Keep this call directly before the stamp is read from the shared variables.
    h44filedate();
    p.dateStamp = vars().filedate;
    p.year = edtscryear->text().toInt();
    p.fromPeriod = edtfromperiod->text().toInt();
    p.toPeriod = edttoperiod->text().toInt();
    p.nssaNumber = c.c2nssano;
    p.currency = currencyLetter();
    // The name is built with the csv ending; pdfPath swaps it for the PDF.
    p.extension = QStringLiteral("csv");
    edtfilename->setText(nssa::p4FileName(p));
    // The folders come from the context each time, so a new folder has to be stored there; text
    // set only in these boxes would be overwritten here.
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

QString Tqvqknssa::excelPath() const { return QDir(edtfolder->text()).filePath(edtfilename->text()); }

// Replaces only what follows the last dot, so "a.b.csv" becomes "a.b.pdf". A name with no dot, or
// with its only dot in front, is kept whole and gets the ending added.
QString Tqvqknssa::pdfPath() const
{
    QString name = edtfilename->text();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        name = name.left(dot);
    return QDir(edtpfolder->text()).filePath(name + QStringLiteral(".pdf"));
}

// Freezes the boxes and the context into one set of options, used alike by the spreadsheet and the
// print run. A typed range can count as the whole year: 1 to 7 does when 7 updates are done, but 1
// to 5 with 5 updates does not, as the end must lie beyond 5.
nssa::P4Options Tqvqknssa::walkOptions() const
{
    Context& c = ctx();
    nssa::P4Options o;
    o.comp = c.c2comp;
    // An empty company flag is treated as N.
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.current = !is(c.callmode, "P");
    o.currentPeriod = c.c2period;
    o.currentPayDate = c.c2paydate;
    // For the current period the year and period boxes are ignored, as they are hidden and may
    // hold other values.
    o.year = o.current ? c.c2taxyear : edtscryear->text().toInt();
    o.fromPeriod = o.current ? c.c2period : edtfromperiod->text().toInt();
    o.toPeriod = o.current ? c.c2period : edttoperiod->text().toInt();
    // The whole year so far behaves as the year-end return.
    o.wholeYear = !o.current && (wholeYear_ || (o.toPeriod == c.yearupdates && o.fromPeriod < 2 && o.toPeriod > 5));
    o.currency = currencyLetter();
    o.reportNo = c.reportno;
    o.monthly = is(c.c2paid, "M");
    // Called just before the two percentages are read from the pay run state, so the order of
    // these lines must stay.
    a126nssapcent();
    o.employeePercent = payrun().nssaepcent;
    o.employerPercent = payrun().nssacpcent;
    o.fromPpt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    o.toPpt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    // Employee numbers left over from an earlier single pay point do not limit a wider run.
    if (edtfrommanno->isVisibleTo(this)) {
        o.fromEmployee = edtfrommanno->text().trimmed();
        o.toEmployee = edttomanno->text().trimmed();
    }
    o.chosenCouncil = cmbneconly->isVisibleTo(this) && yes(cmbneconly) ? chosenCouncil_ : QString();
    o.companyNssaNumber = c.c2nssano;
    o.payPointNssa = is(c.p7flag84, "Y");
    o.idDash = c.iddash == 1;
    o.zigRate = c.c3zigrate;
    o.exportMtd = cmbexport->isVisibleTo(this) && yes(cmbexport);
    o.csvPath = excelPath();
    return o;
}

// The gate before a run: refuses a separate allowance run, asks for confirmation and only then
// records the output letter in the context. In a month-end run it does the same without message or
// question. False means refused, declined or failed.
bool Tqvqknssa::a35preview(const QString& printmode)
{
    Context& c = ctx();
    if (isSeparateAllowanceRun(c.c2f6)) {
        if (!monthEnd_)
            dialogs().message(QStringLiteral("No NSSA Deductions for a Separate Allowance Run"));
        return false;
    }
    if (!monthEnd_) {
        QString question = is(printmode, "P")   ? QStringLiteral("Are you sure you want to Preview this report ")
                           : is(printmode, "F") ? QStringLiteral("Are you sure you want to Create this PDF ")
                                                : QStringLiteral("Are you sure you want to Create this Excel File ");
        // The currency is named in the question only for a preview or PDF of a company with flag C
        // or E.
        if (!is(printmode, "E") && (is(c.p7flag122, "C") || is(c.p7flag122, "E"))) {
            const QString cur = currencyLetter();
            question += cur == QLatin1String("B") ? QStringLiteral(" in Both Currencies") : cur == QLatin1String("U") ? QStringLiteral(" in US$") : QStringLiteral(" in ZWG");
        }
        if (!dialogs().confirm(question))
            return false;
    }
    c.printmode = printmode;
    return run(printmode);
}

// Does the run itself and returns true only when the output was produced. A finished preview or
// PDF closes the dialog; a spreadsheet, or a failure reported by the engine, leaves it open for
// another try.
bool Tqvqknssa::run(const QString& printmode)
{
    Context& c = ctx();
    // Must come before walkOptions, which takes the spreadsheet path from the boxes filled here.
    buildfilename();
    const nssa::P4Options w = walkOptions();
    if (!is(printmode, "E")) {
        // The page-change choice is the company's switch; the question may turn it down.
        c.fromppt = w.fromPpt;
        c.toppt = w.toPpt;
        b86postchgppt(cmbnewpage->currentText());
    }
    Progress& p = progress();
    gauge->show();
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
        b->hide();
    edtnumber->clear();
    edtcount->clear();
    edtstarttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    edtcurrenttime->setText(edtstarttime->text());
    // The progress object outlives this run, so the connection is kept in order to be cut
    // afterwards; otherwise a further run would update the boxes once more per earlier run.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gauge->setValue(p.percent());
        edtcurrenttime->setText(p.currentTimeText());
        // Until something has been counted, the caption is not shown as an employee.
        if (p.count() > 0)
            edtnumber->setText(p.caption());
        edtcount->setText(QString::number(p.count()));
    });
    // Puts the screen back after the work. The return paths below all pass through it, before any
    // message is shown.
    auto done = [&] {
        disconnect(conn);
        gauge->hide();
        for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
            b->show();
    };
    if (is(printmode, "E")) {
        // Tested before the walk starts, so that a long run does not end in a file that cannot be
        // replaced.
        if (f600IsFileOpen(w.csvPath)) {
            done();
            dialogs().message(QStringLiteral("A file with the same name is already open. Please close it before creating a new file."));
            return false;
        }
        QDir().mkpath(QFileInfo(w.csvPath).path());
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, w, &p);
        done();
        if (!r.ok) {
            dialogs().error(r.failure);
            return false;
        }
        edttcount->setText(QString::number(r.lines));
        // The path comes from the result, because the file delivered is the xlsx one and not the
        // csv name shown on the screen.
        reportFileWritten(r.xlsxPath, true);
        return true;
    }
    nssa::NssaPrintOptions o;
    o.walk = w;
    o.reportNo = c.reportno;
    // The basic layout needs a current-period run, a visible box saying "Yes" and a single
    // currency; with letter B it is off.
    o.basic = !w.current ? false : (yes(cmbbasic) && cmbbasic->isVisibleTo(this) && !is(w.currency, "B"));
    // Taken from the answer and not from the box, since the question asked above may have turned
    // the page change down.
    o.newPage = is(c.answerflag, "Y");
    o.totalsOnly = yes(cmbtotals);
    // The company logo; one that cannot be loaded is told and the return goes on without it.
    if (!c.logofile.isEmpty()) {
        o.logo = QImage(c.logofile);
        if (o.logo.isNull()) {
            dialogs().message(QStringLiteral("No Company Logo Available ") + c.logofile);
            // Forgetting the name spares the operator the same message on the next run.
            c.logofile.clear();
        }
    }
    o.companyCode = c.c2comp;
    o.companyName = c.c2name;
    o.companyTin = c.q1tinnumber;
    o.companyCouncil = c.c2nec;
    // An empty mask leaves the print options' own default in place.
    if (!c.amtmask.isEmpty())
        o.mask = c.amtmask;
    // Reads for example "Tax Year 2023 Periods 1 to 7" for a range run, and gives the pay date for
    // the current period.
    o.heading = w.current ? QStringLiteral("Pay Date ") + c.c2paydate
                          : QStringLiteral("Tax Year ") + QString::number(w.year) + QStringLiteral(" Periods ") + QString::number(w.fromPeriod)
                                + QStringLiteral(" to ") + QString::number(w.toPeriod);
    const nssa::NssaPrintResult r = nssa::runNssaPrint(dm().ibquorin, o, &p);
    done();
    if (!r.ok) {
        dialogs().message(r.failure);
        return false;
    }
    edttcount->setText(QString::number(r.printed));
    if (is(printmode, "P")) {
        // The preview shows the document held in memory; no PDF is written for it.
        rep::previewDocument(r.doc, 100);
        accept();
        return true;
    }
    QString error;
    const QString path = pdfPath();
    // Creates the folder if it is missing, so that a first run into a new folder can write its
    // file.
    QDir().mkpath(QFileInfo(path).path());
    if (!rep::writePdf(r.doc, path, &error)) {
        dialogs().message(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
        return false;
    }
    reportFileWritten(path, false);
    accept();
    return true;
}

// Runs report 2 for the current period on a form that need not be shown. Report number and call
// mode are set before activation, which reads both, and they stay changed in the context
// afterwards.
bool Tqvqknssa::monthEnd(const QString& printmode)
{
    Context& c = ctx();
    c.reportno = 2;
    c.callmode = QStringLiteral("C");
    monthEnd_ = true;
    // Activates by hand because no show event will come; the flag stops a later one from doing it
    // again. Unlike in showEvent, an exception here goes on to the caller.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
    // The currency box as it opens: ZWG for a company paid in ZWG only, else US$ (never a
    // currency the return does not know, which would report no contributions).
    cmbzimd->setCurrentText(is(c.p7flag122, "N") ? QStringLiteral("ZWG") : QStringLiteral("US$"));
    cmbneconly->setCurrentText(QStringLiteral("No"));
    cmbbasic->setCurrentText(QStringLiteral("No"));
    // The boxes above were set by code, which sends no signals, so visibility and file name must
    // be renewed explicitly.
    optionsChanged();
    // Only F gives a PDF; any other letter, P included, gives the spreadsheet, so a month-end run
    // does not stop at a preview.
    const bool ok = a35preview(is(printmode, "F") ? QStringLiteral("F") : QStringLiteral("E"));
    monthEnd_ = false;
    return ok;
}

// Month-end entry without the screen: the form lives only for this call, and the output follows
// the print mode already in the context.
bool d53currnssap4()
{
    Tqvqknssa form;
    return form.monthEnd(ctx().printmode);
}

// The name given here is the key under which the registry finds the screen. A dialog made with a
// parent is owned by it in the usual Qt way.
void installNssaScreens()
{
    screens().registerScreen(QStringLiteral("Tqvqknssa"), [](QWidget* parent) -> QDialog* { return new Tqvqknssa(parent); });
}

} // namespace qv
