/*
 * Serves a family of repair runs from one dialog, with the mode taken from the context's report
 * number. FormActivate loads the company figures and setupMode hides every optional control, then
 * shows those the mode needs. btnfixClick later switches on the same mode to call the repair,
 * passing on what the boxes hold, and closes the screen. Modes 10 and 12 offer btnupdate instead,
 * which removes rows for one employee and leaves the screen open. running_ blocks new actions
 * during a run and lets the shared progress signal through.
 */
#include "screens/repairs/qvfixlvebfscr.h"

#include "codes/systemcodes.h"
#include "common/paypointrange.h"
#include "common/context.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "repairs/currencyconvert.h"
#include "repairs/derivedvalues.h"
#include "repairs/fixmodes.h"
#include "repairs/leavejournals.h"
#include "repairs/loanrepairs.h"
#include "repairs/transferfiles.h"
#include "reports/ytd/transferlayout.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/repairs/repairscreenparts.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QTableWidget* grid(QWidget* parent, const char* name, const QStringList& columns)
{
    return makeGrid(parent, name, columns, {.oneRow = false});
}

// Refills a list from a query. Values go in by position, so the select must name its fields in the
// order of the grid's columns; the click handlers rely on that order as well. Every cell gets an
// item, which is why those handlers can use item() without a null test. Trimming also drops the
// blanks in front of employee numbers, so a number taken from a list must be padded again before
// it is used as a key.
void fill(QTableWidget* g, const QString& sql, const QVariantList& binds)
{
    g->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c = 0; c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(q.value(c).toString().trimmed()));
    }
}

} // namespace

Tqvfixlvebf::Tqvfixlvebf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixlvebf"));
    setWindowTitle(QStringLiteral("Summarise Leave Bfwd"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    int row = 0;
    // form and row are captured by reference, so boxes made here and the controls placed by hand,
    // such as Memo1 and cmbltaken, share one row counter.
    auto box = [&](const char* name, const QString& caption, QLabel** label = nullptr) {
        return captionedBox(this, form, row, name, caption, label);
    };
    edtcompany = box("edtcompany", QStringLiteral("Company"));
    edtcompanyname = box("edtcompanyname", QString());
    Memo1 = makeMemo(this, "Memo1",
                     QStringLiteral("This program will recalculate the\nBrought Forward Leave Days\nand replace previous transactions\n"
                                    "with a new Brought Forward Journal"));
    form->addWidget(Memo1, row++, 0, 1, 2);
    edtscryear = box("edtscryear", QStringLiteral("Tax Year "), &lblscryear);
    edtscryear->setReadOnly(false);
    lblltaken = new QLabel(QStringLiteral("Summarise Leave Taken"), this);
    cmbltaken = makeCombo(this, "cmbltaken", {QStringLiteral("Yes"), QStringLiteral("No")});
    form->addWidget(lblltaken, row, 0);
    form->addWidget(cmbltaken, row++, 1);
    {
        // The shared Yes/No box: any other text is "No", a double-click turns it over.
        ComboHandlers h;
        h.change = n02chgno;
        h.dblclick = n04dblyes;
        wireCombo(cmbltaken, h);
    }
    edtloancode = box("edtloancode", QStringLiteral("Loan Code"), &lblloancode);
    edtlndesc = box("edtlndesc", QString());
    edtcode = box("edtcode", QStringLiteral("Allowance Code"), &lblcode);
    edtdesc = box("edtdesc", QString());
    edtfromperiod = box("edtfromperiod", QStringLiteral("Pay Period From"), &lblfromperiod);
    edtfromdate = box("edtfromdate", QString());
    edttoperiod = box("edttoperiod", QStringLiteral("Pay Period To"), &lbltoperiod);
    edttodate = box("edttodate", QString());
    edtfromyear = box("edtfromyear", QStringLiteral("From Year"), &lblfromyear);
    edttoyear = box("edttoyear", QStringLiteral("To Year"), &lbltoyear);
    edtempno = box("edtempno", QStringLiteral("Employee Number"), &lblempno);
    edtfullname = box("edtfullname", QStringLiteral("Name"), &lblfullname);
    // The pay-point range stays at all pay points (its boxes are never shown); the employee range
    // is shown when that range is a single pay point, except in mode 17.
    edtfromppt = box("edtfromppt", QStringLiteral("From Pay Point"), &lblfromppt);
    edttoppt = box("edttoppt", QStringLiteral("To Pay Point"), &lbltoppt);
    edtfrommanno = box("edtfrommanno", QStringLiteral("From Employee"), &lblfrommanno);
    edttomanno = box("edttomanno", QStringLiteral("To Employee"), &lbltomanno);
    for (QLineEdit* e : {edtfrommanno, edttomanno}) {
        e->setReadOnly(false);
        connect(e, &QLineEdit::editingFinished, this, [e] {
            // Employee numbers are matched as text five characters wide with blanks in front, so
            // "12" becomes three blanks and "12". An empty box stays empty instead of turning into
            // five blanks.
            if (!e->text().trimmed().isEmpty()) e->setText(e->text().trimmed().rightJustified(5, QLatin1Char(' ')));
        });
    }
    edtfilename = box("edtfilename", QStringLiteral("File Name"), &lblfilename);
    edtfolder = box("edtfolder", QStringLiteral("Excel Folder"), &lblfolder);
    // These boxes take typed input. The names and dates beside them are looked up from the input
    // and are not opened for typing.
    for (QLineEdit* e : {edtfromperiod, edttoperiod, edtfromyear, edttoyear, edtempno}) e->setReadOnly(false);
    top->addLayout(form);
    dbgallow = grid(this, "dbgallow", {QStringLiteral("A1ALLOW"), QStringLiteral("A1DESC")});
    dbgloancode = grid(this, "dbgloancode", {QStringLiteral("D1DEDN"), QStringLiteral("D1DESC")});
    dbgmaster = grid(this, "dbgmaster", {QStringLiteral("M1PPT"), QStringLiteral("M1NUMBER"), QStringLiteral("M1FIRST"), QStringLiteral("M1NAME")});
    top->addWidget(dbgallow);
    top->addWidget(dbgloancode);
    top->addWidget(dbgmaster);
    outer->addLayout(top);

    pnlprogress = makeNamed<QWidget>(this, "pnlprogress");
    auto* pg = new QGridLayout(pnlprogress);
    int prow = 0;
    // The same helper for the progress panel, with the panel as parent and its own grid and
    // counter, so the whole group can be shown or hidden through pnlprogress.
    auto pbox = [&](const char* name, const QString& caption, QLabel** label = nullptr, const char* labelName = nullptr) {
        return captionedBox(pnlprogress, pg, prow, name, caption, label, labelName);
    };
    edtstart = pbox("edtstart", QStringLiteral("Start Time"));
    edtcurrent = pbox("edtcurrent", QStringLiteral("Current Time"));
    edtnumber = pbox("edtnumber", QStringLiteral("Employee Number"));
    edtname = pbox("edtname", QString());
    edtread = pbox("edtread", QStringLiteral("Employees Read"), &lblread);
    edttotal = pbox("edttotal", QStringLiteral("Total Employees"), &lbltotal, "lbltotal");
    // Mode 6 reads transactions: the row's US$ salary and period are shown as well.
    edtsalary = pbox("edtsalary", QStringLiteral("US$ Salary"), &lblsalary, "lblsalary");
    edtperiod = pbox("edtperiod", QStringLiteral("Period"), &lblperiod, "lblperiod");
    for (QWidget* w : std::initializer_list<QWidget*>{lblsalary, edtsalary, lblperiod, edtperiod}) w->setVisible(false);
    gaugePaygen = makeNamed<QProgressBar>(pnlprogress, "gaugePaygen");
    pg->addWidget(gaugePaygen, prow++, 0, 1, 2);
    outer->addWidget(pnlprogress);

    auto* buttons = new QHBoxLayout;
    btnfix = makeButton(this, "btnfix", QString());
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Remove Records"), {.hint = QStringLiteral("Update Record (F9)")});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.text = QStringLiteral("Exit")});
    for (QPushButton* b : {btnfix, btnupdate, btnexit})
        buttons->addWidget(b);
    buttons->addWidget(imgexit);
    outer->addLayout(buttons);

    connect(btnfix, &QPushButton::clicked, this, &Tqvfixlvebf::btnfixClick);
    connect(btnupdate, &QPushButton::clicked, this, &Tqvfixlvebf::btnupdateClick);
    // The button and the image share one exit handler, so both obey its running_ test.
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixlvebf::imgexitClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvfixlvebf::imgexitClick);
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) { dbgallowCellClick(r); });
    connect(dbgloancode, &QTableWidget::cellClicked, this, [this](int r, int) { dbgloancodeCellClick(r); });
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int r, int) { dbgmasterCellClick(r); });
    connect(edtempno, &QLineEdit::editingFinished, this, &Tqvfixlvebf::edtempnoExit);
    connect(edtfromperiod, &QLineEdit::editingFinished, this, &Tqvfixlvebf::edtfromperiodExit);
    connect(edtscryear, &QLineEdit::editingFinished, this, &Tqvfixlvebf::edtscryearExit);
    // The box and the member that holds its last accepted year are passed together, which lets one
    // function check both year boxes.
    connect(edtfromyear, &QLineEdit::editingFinished, this, [this] { yearBoxExit(edtfromyear, fromYear_); });
    connect(edttoyear, &QLineEdit::editingFinished, this, [this] { yearBoxExit(edttoyear, toYear_); });
    connect(edttoperiod, &QLineEdit::editingFinished, this, &Tqvfixlvebf::edttoperiodExit);
    // The progress object is shared by the program; without the running_ test, work started
    // elsewhere would write into this screen.
    connect(&progress(), &Progress::changed, this, [this] {
        if (!running_) return;
        const Progress& p = progress();
        edtstart->setText(p.startTimeText());
        edtcurrent->setText(p.currentTimeText());
        edtnumber->setText(captionNumber(p.caption()));
        edtname->setText(captionName(p.caption()));
        edtread->setText(QString::number(p.count()));
        // In mode 6 the caption carries two further parts, salary and period. The total is
        // replaced as well, because this run counts transactions and the figure set by
        // FormActivate counts employees.
        if (mode_ == 6) {
            edtsalary->setText(captionPart(p.caption(), 2));
            edtperiod->setText(captionPart(p.caption(), 3));
            edttotal->setText(QString::number(p.total()));
        }
        // The maximum is never below 1, since a range of 0 to 0 would make Qt show a busy bar. The
        // value is held to the total, so a count of 31 against a total of 30 shows as 30.
        gaugePaygen->setMaximum(int(qMax<qint64>(p.total(), 1)));
        gaugePaygen->setValue(int(qMin(p.count(), p.total())));
    });

    for (QLineEdit* e : {edtfromperiod, edtfromdate, edttoperiod, edttodate, edtscryear, edtfromyear, edttoyear}) e->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { btnfixClick(); });
    keys_->on(ScreenKey::Leave, [this] { imgexitClick(); });
    // The year boxes take digits and signs only.
    for (QLineEdit* e : {edtscryear, edtfromyear, edttoyear, edtfromperiod, edttoperiod}) keepNumberText(e, NumericSet::Amount);
}

bool Tqvfixlvebf::eventFilter(QObject* watched, QEvent* event)
{
    // Without a range dialog, or during a run, the click passes through to the box unchanged. With
    // one, a left click opens the dialog and true is returned, so the box does not get the click
    // as well.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !running_ &&
        rangeDialogs().showperiodrange) {
        if (watched == edtfromperiod || watched == edtfromdate || watched == edttoperiod || watched == edttodate) {
            edtfromperiodClick();
            return true;
        }
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        // The cast holds because watched has just been compared with the two line edits.
        if (watched == edtfromyear || watched == edttoyear) {
            edtyearClick(static_cast<QLineEdit*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tqvfixlvebf::edtfromperiodClick()
{
    // When the dialog returns false nothing is changed. When it returns true the chosen periods
    // are in the context.
    if (!rangeDialogs().showperiodrange()) return;
    const Context& c = ctx();
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    // setText does not emit editingFinished, so the exit handlers are called here to bring the
    // dates, and in modes 7 to 10 the file name, up to date.
    edtfromperiodExit();
    edttoperiodExit();
}

// Takes only the year from the range dialog, then applies the same upper limit as for a typed
// year.
void Tqvfixlvebf::edtscryearClick()
{
    if (!rangeDialogs().showperiodrange()) return;
    edtscryear->setText(QString::number(ctx().viewyear));
    edtscryearExit();
}

void Tqvfixlvebf::edtyearClick(QLineEdit* box)
{
    if (!rangeDialogs().showperiodrange()) return;
    box->setText(QString::number(ctx().viewyear));
    // The chosen year goes through the same check as a typed one; if it is refused, the box
    // returns to the year held in the matching member.
    yearBoxExit(box, box == edtfromyear ? fromYear_ : toYear_);
}

void Tqvfixlvebf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Set-up runs on the first show only. Running it again would overwrite what the user has
    // entered.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Finds the pay day for the context's viewed year. The year typed in edtscryear plays no part
// here.
QString Tqvfixlvebf::periodDate(int period) const
{
    return dm().ibquorin
        .scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                {ctx().c2comp, ctx().viewyear, period})
        .toString()
        .trimmed();
}

// Gives 0 for text that is not a whole number. yearBoxExit refuses that 0, while edtscryearExit
// lets it pass, and btnfixClick parses the text again before using it in mode 1.
int Tqvfixlvebf::yearIn(QLineEdit* box) const
{
    bool ok = false;
    const int y = box->text().trimmed().toInt(&ok);
    return ok ? y : 0;
}

void Tqvfixlvebf::FormActivate()
{
    // Everything below depends on the mode, from the staff count to the controls, so it is read
    // first.
    mode_ = ctx().reportno;
    a003startup();
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.staffscope = QStringLiteral("Y");
    edtscryear->setText(QString::number(c.viewyear));
    pnlprogress->setVisible(false);
    btnexit->setVisible(false);
    // Mode 14 counts all employees of the company. The other modes leave out those who ended
    // before the viewed year: with viewyear 2024, end years of null, 0, 2024 and 2025 count and
    // 2023 does not. The list of bound values must follow the same choice, because the two
    // statements have different numbers of placeholders.
    edttotal->setText(dm().ibquorin
                          .scalar(mode_ == 14 ? QStringLiteral("select count(*) from qvmaster where m1comp = ?")
                                              : QStringLiteral("select count(*) from qvmaster where m1comp = ? and "
                                                               "(coalesce(m1endyr, 0) = 0 or m1endyr >= ?)"),
                                  mode_ == 14 ? QVariantList{c.c2comp} : QVariantList{c.c2comp, c.viewyear})
                          .toString());
    // Mode 1 works by tax year and shows no period boxes. For the rest, the current period is the
    // starting value.
    if (mode_ != 1) {
        edtfromperiod->setText(QString::number(c.c2period));
        edttoperiod->setText(QString::number(c.c2period));
        edtfromdate->setText(periodDate(c.c2period));
        edttodate->setText(periodDate(c.c2period));
    }
    // Comes last because setupMode builds on the period boxes filled above: mode 7 replaces the
    // period, while modes 8 and 10 build their file name from it.
    setupMode();
}

// Turns the shared form into the screen for one mode. A new optional control must be added to the
// list of hidden widgets, or it will show in every mode.
void Tqvfixlvebf::setupMode()
{
    const FixMode* m = fixMode(mode_);
    // A mode that has no entry in the table gets this default title, and btnfixClick then returns
    // without doing anything.
    const QString opening = m ? QString::fromLatin1(m->opening) : QStringLiteral("Summarise Leave Bfwd");
    setWindowTitle(opening);
    btnfix->setText(opening);
    const QList<QWidget*> optional = {Memo1, lblscryear, edtscryear, lblltaken, cmbltaken, lblloancode, edtloancode, edtlndesc,
                                      lblcode, edtcode, edtdesc, lblfromperiod, edtfromperiod, edtfromdate, lbltoperiod, edttoperiod,
                                      edttodate, lblfromyear, edtfromyear, lbltoyear, edttoyear, lblempno, edtempno, lblfullname,
                                      edtfullname, lblfilename, edtfilename, lblfolder, edtfolder, dbgallow, dbgloancode, dbgmaster,
                                      btnupdate, lblfromppt, edtfromppt, lbltoppt, edttoppt, lblfrommanno, edtfrommanno, lbltomanno,
                                      edttomanno};
    for (QWidget* w : optional) w->setVisible(false);
    const Context& c = ctx();
    auto show = [](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) w->setVisible(true);
    };
    // Must follow the hiding loop, because fillRanges decides for itself whether the employee
    // range is shown.
    fillRanges();
    switch (mode_) {
    case 1:
        show({Memo1, lblscryear, edtscryear, lblltaken, cmbltaken});
        // The year starts as the one before the current tax year: with c2taxyear at 2025 the box
        // shows 2024.
        edtscryear->setText(QString::number(c.c2taxyear - 1));
        cmbltaken->setCurrentText(QStringLiteral("Yes"));
        break;
    case 2: show({lblloancode, edtloancode, edtlndesc, lblcode, edtcode, edtdesc}); break;
    case 4: setupSpreadPaye(); break;
    case 6: show({lblfromperiod, edtfromperiod, edtfromdate, lbltoperiod, edttoperiod, edttodate}); break;
    case 7:
        show({lblfromperiod, edtfromperiod, edtfromdate, lblfilename, edtfilename, lblfolder, edtfolder});
        // When no period has been updated yet, yearupdates is 0 and the box starts at period 1.
        edtfromperiod->setText(QString::number(qMax(1, c.yearupdates)));   // the last updated period
        edtfromperiodExit();
        break;
    case 8:
        show({lblfromperiod, edtfromperiod, edtfromdate, lblfilename, edtfilename, lblfolder, edtfolder});
        edtfromperiodExit();
        break;
    case 9:
        show({lblfilename, edtfilename, lblfolder, edtfolder});
        // This mode shows no period box, so the file name is built straight from the current
        // period; the hidden box still holds that period for the run.
        buildfilename(c.c2period);
        break;
    case 10:
        show({lblfromperiod, edtfromperiod, edtfromdate, lblfilename, edtfilename, lblfolder, edtfolder, btnupdate, lblempno, edtempno,
              lblfullname, edtfullname});
        // The visible action in this mode is btnupdate, which needs an employee and a period.
        btnfix->setVisible(false);
        edtfromperiodExit();
        break;
    case 12:
        show({dbgmaster, lblempno, edtempno, lblfullname, edtfullname, lblfromperiod, edtfromperiod, edtfromdate, btnupdate});
        // As in mode 10, the work is started from btnupdate; here the employee can also be picked
        // from the list.
        btnfix->setVisible(false);
        fillMaster();
        edtempno->setFocus();
        break;
    case 16:
        show({lblfromyear, edtfromyear, lbltoyear, edttoyear});
        // The range starts as the two years before the viewed one: for 2025 that is 2023 to 2024.
        // journalYear_ is left alone, so the journals take the viewed year unless a year box is
        // accepted later.
        fromYear_ = c.viewyear - 2;
        toYear_ = c.viewyear - 1;
        edtfromyear->setText(QString::number(fromYear_));
        edttoyear->setText(QString::number(toYear_));
        break;
    // The remaining modes need no input of their own, so they show just the run button and, where
    // it applies, the employee range.
    default: break;
    }
}

// Fills the pay-point and employee ranges and decides whether the employee range is shown. It is
// offered only when the whole company sits on a single pay point.
void Tqvfixlvebf::fillRanges()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // A CHAR key as stored: its blanks in front kept, the server's padding after it dropped.
    auto stored = [](const QVariant& v) {
        // Only the end is cut, because the blanks in front are part of the key: three blanks, "12"
        // and two blanks become three blanks and "12".
        QString t = v.toString();
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        return t;
    };
    // All pay points: the company's first to its last (the totals entry "999" aside).
    const PayPointRange own = companyPayPointRange(db, c.c2comp);
    QString from = stored(own.first), to = stored(own.last);
    // If the first look-up gives no pay point, the lowest and highest found on the employees
    // themselves are used.
    if (from.trimmed().isEmpty()) {
        QSqlQuery m = db.exec(QStringLiteral("select min(m1ppt), max(m1ppt) from qvmaster where m1comp = ?"), {c.c2comp});
        if (m.next()) {
            from = stored(m.value(0));
            to = stored(m.value(1));
        }
    }
    edtfromppt->setText(from);
    edttoppt->setText(to);
    edtfrommanno->clear();
    edttomanno->clear();
    // Two blank ends would also be equal, so blank is ruled out first.
    const bool single = !from.trimmed().isEmpty() && from == to;
    // Modes 7 and 8 still show the employee boxes for a single pay point, but start them empty.
    // The number 99999 is kept out of the range in the query below.
    if (single && mode_ != 7 && mode_ != 8) {
        QSqlQuery e = db.exec(QStringLiteral("select min(m1number), max(m1number) from qvmaster where m1comp = ? and m1ppt = ? and m1number <> '99999'"),
                              {c.c2comp, from});
        if (e.next()) {
            edtfrommanno->setText(stored(e.value(0)));
            edttomanno->setText(stored(e.value(1)));
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblfrommanno, edtfrommanno, lbltomanno, edttomanno}) w->setVisible(single && mode_ != 17);
}

StaffRange Tqvfixlvebf::staffRange() const
{
    // The pay-point range is always all pay points: no condition, so an employee whose pay point
    // is blank or not on the pay-point table is not left out.
    StaffRange r;
    // Hidden boxes can still hold numbers, as in mode 17, so visibility decides whether the range
    // applies. isVisibleTo asks about the box within this dialog and does not depend on the dialog
    // itself being on the screen.
    if (edtfrommanno->isVisibleTo(this)) {
        r.fromEmp = edtfrommanno->text();
        r.toEmp = edttomanno->text();
    }
    return r;
}

// Prepares mode 4: makes sure the loan code exists, fills both code lists and selects a starting
// allowance and loan.
void Tqvfixlvebf::setupSpreadPaye()
{
    const Context& c = ctx();
    try {
        // Done and committed before the lists are read, so a newly made code appears in the loan
        // list. A database error is shown, and the set-up then carries on with the codes there
        // are.
        c37loan501();   // loan code 501 is made when the company has none
        n00commit();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    // The allowances offered are those below 101 and those from 121 to 180: 100 and 121 are
    // listed, 110 and 181 are not.
    fill(dbgallow, QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and ((a1allow < 101) or (a1allow > 120 and a1allow < 181)) "
                                  "order by a1allow"),
         {c.c2comp});
    // Codes above 500 in ascending order, so 501 comes first when it is present.
    fill(dbgloancode, QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn > 500 order by d1dedn"), {c.c2comp});
    for (QWidget* w : std::initializer_list<QWidget*>{dbgallow, dbgloancode, lblcode, edtcode, edtdesc, lblloancode, edtloancode, edtlndesc})
        w->setVisible(true);
    edtcode->setText(QStringLiteral("1"));
    edtdesc->setText(dm().ibquorin.scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = 1"), {c.c2comp}).toString().trimmed());
    // Goes through the click handler so that code, description and loan type are set together, as
    // they are when the user picks a row.
    if (dbgloancode->rowCount() > 0) dbgloancodeCellClick(0);
}

void Tqvfixlvebf::fillMaster()
{
    fill(dbgmaster, QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? order by m1ppt, m1number"),
         {ctx().c2comp});
}

void Tqvfixlvebf::dbgallowCellClick(int row)
{
    // The row is checked because the handler reads the cells directly, and a missing cell would be
    // a null pointer.
    if (row < 0 || row >= dbgallow->rowCount()) return;
    edtcode->setText(dbgallow->item(row, 0)->text());
    edtdesc->setText(dbgallow->item(row, 1)->text());
}

void Tqvfixlvebf::dbgloancodeCellClick(int row)
{
    if (row < 0 || row >= dbgloancode->rowCount()) return;
    edtloancode->setText(dbgloancode->item(row, 0)->text());
    edtlndesc->setText(dbgloancode->item(row, 1)->text());
    // The type is not a column of the list, so it is read separately for the chosen code.
    loanType_ = dm().ibquorin.scalar(QStringLiteral("select d1type from qvdedn where d1comp = ? and d1dedn = ?"),
                                     {ctx().c2comp, edtloancode->text().toInt()})
                    .toString()
                    .trimmed();
}

void Tqvfixlvebf::dbgmasterCellClick(int row)
{
    if (row < 0 || row >= dbgmaster->rowCount()) return;
    edtempno->setText(dbgmaster->item(row, 1)->text());
    // The list holds the number trimmed. The exit handler pads it back to its key form and looks
    // up the name.
    edtempnoExit();
}

// Pads the typed number to five characters, writes it back and looks up the name. An unknown
// number stays in its box with an empty name; an empty box ends the method before anything is
// changed.
void Tqvfixlvebf::edtempnoExit()
{
    const QString number = edtempno->text().trimmed().rightJustified(5, QLatin1Char(' '));
    if (edtempno->text().trimmed().isEmpty()) return;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1first, m1name from qvmaster where m1comp = ? and m1number = ?"),
                                     {ctx().c2comp, number});
    edtempno->setText(number);
    edtfullname->setText(q.next() ? (q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed()).trimmed()
                                  : QString());
}

void Tqvfixlvebf::edtfromperiodExit()
{
    // Text that is not a number gives period 0, and the date is then looked up for that.
    const int period = edtfromperiod->text().toInt();
    edtfromdate->setText(periodDate(period));
    buildfilename(period);
}

// Shows the transfer file for a period. Only the export and import modes, 7 to 10, have one; the
// exit handler calls this in the other modes too, hence the test.
void Tqvfixlvebf::buildfilename(int period)
{
    if (mode_ < 7 || mode_ > 10) return;
    const QString path = transferFilePath(TransferSectionId::Allowances, period, periodDate(period));
    // completeBaseName drops the directory and the last extension, so "/out/pay.05.csv" would show
    // as "pay.05". The other box gets the whole path.
    edtfilename->setText(QFileInfo(path).completeBaseName());
    edtfolder->setText(path);
}

// Lowers a year past the current tax year to that tax year. With c2taxyear at 2025, 2026 is
// reported and replaced by 2025, while 2025 itself is accepted.
void Tqvfixlvebf::edtscryearExit()
{
    // History of the current tax year cannot be brought forward yet.
    const int year = yearIn(edtscryear);
    if (year > ctx().c2taxyear) {
        dialogs().message(QStringLiteral("You are not allowed to Archive for This Year"));
        edtscryear->setText(QString::number(ctx().c2taxyear));
    }
}

// Accepts only years before the current tax year: with c2taxyear at 2025, 2024 passes, and 2025, 0
// or unreadable text is refused. kept refers to the caller's member and changes only on success,
// so after a refusal the box can go back to the last good year.
void Tqvfixlvebf::yearBoxExit(QLineEdit* box, int& kept)
{
    const int year = yearIn(box);
    if (year <= 0 || year > ctx().c2taxyear - 1) {
        dialogs().message(QStringLiteral("Please enter a valid Tax Year"));
        box->setText(QString::number(kept));
        return;
    }
    kept = year;
    journalYear_ = year;   // the journals take the year last chosen
}

void Tqvfixlvebf::edttoperiodExit() { edttodate->setText(periodDate(edttoperiod->text().toInt())); }

void Tqvfixlvebf::showRun(bool running)
{
    running_ = running;
    pnlprogress->setVisible(running);
    // The visibility test keeps the button hidden in modes 10 and 12, where setupMode hid it. It
    // also stays hidden after a run, and btnfixClick closes the screen next.
    btnfix->setVisible(!running && btnfix->isVisible());
    imgexit->setVisible(!running);
}

// Runs the repair of the current mode and closes the screen. The refusal test comes before
// showRun(true), since imgexitClick closes the screen only while running_ is false.
void Tqvfixlvebf::btnfixClick()
{
    if (running_) return;
    const FixMode* m = fixMode(mode_);
    if (!m) return;
    setWindowTitle(QString::fromLatin1(m->run));
    if (fixRefusedByCurrency(mode_)) {
        imgexitClick();
        return;
    }
    const Context& c = ctx();
    if (mode_ == 8 || mode_ == 10 || mode_ == 16) lblread->setText(QStringLiteral("Records Read"));
    if (mode_ == 6) {
        lblsalary->setText(QStringLiteral("US$ Salary"));
        lblperiod->setText(QStringLiteral("Period"));
        lbltotal->setText(QStringLiteral("Records to Read"));
        // The constructor hid these four; the progress handler fills them in this mode alone.
        for (QWidget* w : std::initializer_list<QWidget*>{lblsalary, edtsalary, lblperiod, edtperiod}) w->setVisible(true);
    }
    showRun(true);
    try {
        switch (mode_) {
        case 1: {
            bool ok = false;
            const int year = edtscryear->text().trimmed().toInt(&ok);
            if (!ok) {
                dialogs().message(QStringLiteral("'") + edtscryear->text() + QStringLiteral("' is not a valid integer value"));
                // Leaves the switch without running anything; the lines after the try block then
                // close the screen as usual.
                break;
            }
            // Any choice other than "Yes" means that leave taken is not summarised.
            summariseleavebfwd({year, cmbltaken->currentText() == QLatin1String("Yes"), staffRange()});
            break;
        }
        case 2:
        // Modes 2 and 12 share one repair, which is told the mode. Its staff range is empty unless
        // the employee boxes are on show.
        case 12: removepaidloans(mode_, nullptr, staffRange()); break;
        case 4: spreadpaye({edtcode->text().trimmed().toInt(), edtloancode->text().trimmed()}); break;
        case 7:
        // In mode 9 the period box is hidden but still holds the current period set by
        // FormActivate.
        case 9: exportsections(mode_, edtfromperiod->text().trimmed().toInt()); break;
        case 8:
        case 10: importsections(mode_, edtfromperiod->text().trimmed().toInt()); break;
        case 5: pcentearnings(); break;
        case 6: createallow100(edtfromperiod->text().trimmed().toInt(), edttoperiod->text().trimmed().toInt()); break;
        case 14: converttousd(); break;
        case 15: settaxindicator(); break;
        // journalYear_ stays 0 until a year box has been accepted, and in that case the viewed
        // year is used. With viewyear 2025 and untouched boxes the call gets 2023, 2024 and 2025.
        case 16: archivecill({fromYear_, toYear_, journalYear_ > 0 ? journalYear_ : c.viewyear}); break;
        case 17: converttozwg(nullptr, {}, staffRange()); break;
        default: break;
        }
    } catch (const std::exception& e) {
        // The error is shown and the method goes on, so showRun(false) is still reached. Without
        // that, running_ would stay set and the screen could not be closed.
        dialogs().error(QString::fromUtf8(e.what()));
    }
    showRun(false);
    imgexitClick();
}

// Removes the rows of one employee for the period in the box, then leaves the screen open for the
// next one.
void Tqvfixlvebf::btnupdateClick()
{
    if (running_) return;
    // Looks the employee up again, so that the name passed below belongs to the number now in the
    // box.
    edtempnoExit();
    const QString number = edtempno->text().trimmed();
    if (number.isEmpty()) {
        dialogs().message(QStringLiteral("Please choose an Employee first"));
        return;
    }
    // The number was trimmed for the empty test, so it is padded back to its five-character key
    // here.
    removeperiodrows(number.rightJustified(5, QLatin1Char(' ')), edtfullname->text(), edtfromperiod->text().trimmed().toInt());
    // Only mode 12 shows the employee list, so only there is it read again.
    if (mode_ == 12) fillMaster();
}

// Ends the dialog with accept on every path, so the dialog's result does not tell the caller
// whether a repair ran. During a run the request is ignored.
void Tqvfixlvebf::imgexitClick()
{
    if (running_) return;
    accept();
}

} // namespace qv
