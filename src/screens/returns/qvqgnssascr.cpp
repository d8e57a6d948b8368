/*
 * Collects the choices for the NSSA report by period, runs it and sends it to preview, PDF or
 * spreadsheet. The first show loads the company, the full period range of the year and the
 * councils; clicks on the boxes then change the ranges, partly through values exchanged with the
 * dialogs in the shared context. The three output buttons differ only in their question and the
 * mode letter they give to run, which reads the boxes afresh, executes the calculation and builds
 * the layouts. The WCIF percentage is the one report value kept in a member, wcifPercent_, which
 * showcouncil keeps in step with the council shown.
 */
#include "screens/returns/qvqgnssascr.h"

#include "screens/common/namedwidgets.h"
#include "screens/common/screenfit.h"

#include "common/captions.h"
#include "common/boxkey.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "returns/nssa/nssabyperiod.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QEvent>
#include <QTableWidget>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

Tqvqgnssa::Tqvqgnssa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqgnssa"));
    setWindowTitle(QStringLiteral("NSSA Report  by Period"));
    auto* top = new QVBoxLayout(this);
    // The fields stand on a page that scrolls on a small display, made before them so that they
    // keep their tab order on it; the buttons stay in view below.
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edttoppt = makeEdit(this, "edttoppt", true);
    edtfrommanno = makeEdit(this, "edtfrommanno", true);
    edttomanno = makeEdit(this, "edttomanno", true);
    // The year and the ranges are chosen in the report engine's dialogs, opened by a click.
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate, edtfromppt, edttoppt, edtfrommanno, edttomanno})
        e->installEventFilter(this);
    const QStringList yn{QStringLiteral("Yes"), QStringLiteral("No")};
    // The starting values are set before the change signals are connected further down, so no
    // handler runs during construction; FormActivate calls cmbneconlyChange itself for that
    // reason.
    cmbsal = makeCombo(this, "cmbsal", yn, {.current = QStringLiteral("Yes")});
    cmbtotals = makeCombo(this, "cmbtotals", yn, {.current = QStringLiteral("No")});
    cmbnewpage = makeCombo(this, "cmbnewpage", yn, {.current = QStringLiteral("No")});
    cmbneconly = makeCombo(this, "cmbneconly", yn, {.current = QStringLiteral("No")});
    cmbusd = makeCombo(this, "cmbusd", yn, {.current = QStringLiteral("No")});
    dbgnec = retscr::councilGrid(this);
    edtnec = makeEdit(this, "edtnec", true);
    edtnecdesc = makeEdit(this, "edtnecdesc", true);
    edtwcif = makeEdit(this, "edtwcif", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    // The order of this table is the order on the screen. An empty caption marks a box that
    // continues the one above it, such as the company name or the date of a period.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Company", edtcompany},          {"", edtcompanyname},
        {"Year to View", edtscryear},     {"Pay Period From", edtfromperiod},
        {"", edtfromdate},                {"Pay Period To", edttoperiod},
        {"", edttodate},                  {"From Pay Point", edtfromppt},
        {"To Pay Point", edttoppt},       {"From Employee", edtfrommanno},
        {"To Employee", edttomanno},      {"Print Salaries", cmbsal},
        {"Print Totals Only", cmbtotals}, {"Change Page for New Pay Point", cmbnewpage},
        {"Specific NEC only", cmbneconly}, {"NEC Code", edtnec},
        {"", edtnecdesc},                 {"", dbgnec},
        {"WCIF %age", edtwcif},           {"Convert Amts to US$", cmbusd},
        {"Excel File Name", edtfilename}, {"Excel Folder", edtfolder},
        {"PDF Folder", edtpfolder}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    // The stretch of 1 gives spare height to the page, so the button row keeps its natural height.
    top->addWidget(scrollingPage(page), 1);
    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel File"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqgnssa::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqgnssa::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqgnssa::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqgnssa::btnexitClick);
    connect(cmbneconly, &QComboBox::currentTextChanged, this, &Tqvqgnssa::cmbneconlyChange);
    // Salaries have no separate choice when only totals are printed. Hiding the combo leaves its
    // value alone, and run still reads it.
    connect(cmbtotals, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { cmbsal->setVisible(t != QLatin1String("Yes")); });
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int row, int) { dbgnecCellClick(row); });
    // Pressing the council's code or name moves the focus to the grid, where the council is really
    // chosen.
    edtnec->installEventFilter(this);
    edtnecdesc->installEventFilter(this);
}

void Tqvqgnssa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loads once only; a repeated show would otherwise reset the ranges the user has picked.
    if (!created_) {
        created_ = true;
        FormActivate();
    }
}

void Tqvqgnssa::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_F8: btnexcel->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvqgnssa::FormActivate()
{
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    try {
        a003startup();
        edtcompany->setText(c.c2comp);
        edtcompanyname->setText(c.c2name);
        // A year already chosen elsewhere is taken over. The result is written back so that the
        // context and the box name the same year.
        const int year = c.viewyear > 0 ? c.viewyear : c.c2taxyear;
        edtscryear->setText(QString::number(year));
        c.viewyear = year;
        const int updates = retscr::updatesOfYear(c.c2comp, year);
        // The screen opens on the whole year: 7 updates give periods 1 to 7, and a year without
        // updates gives 0 to 0.
        c.fromperiod = updates > 0 ? 1 : 0;
        c.toperiod = updates;
        retscr::showRange(rangeBoxes());
        retscr::loadCouncils(dbgnec);
        // For such a company the page change is fixed: the combo is set to Yes and hidden, and run
        // still reads Yes from it. The same flag sets payPointNssa in the captions.
        if (c.p7flag84 == QLatin1String("Y")) {
            cmbnewpage->setCurrentText(QStringLiteral("Yes"));
            cmbnewpage->setVisible(false);
        }
        // Counts the different councils among the company's employees, leaving out null and blank
        // codes. Below two there is nothing to choose between, so the selector is hidden and stays
        // at No.
        const int councils = dm().ibquorin
                                 .scalar(QStringLiteral("select count(distinct m1nec) from qvmaster where m1comp = ? "
                                                        "and trim(coalesce(m1nec, '')) <> ''"),
                                         {c.c2comp})
                                 .toInt();
        cmbneconly->setVisible(councils >= 2);
        showcouncil(c.c2nec.trimmed());
    } catch (const DbError& e) {
        // An error skips the rest of the block above, but the folders, the council state, the
        // employee range and the file name are still set below.
        dialogs().error(e.message());
    }
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    // Puts the council boxes into the state that belongs to the combo's value, as no change signal
    // has done so yet. With No they are disabled and show the company's own council.
    cmbneconlyChange();
    showemployeerange();
    makefilename();
}

bool Tqvqgnssa::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, e);
    if (watched == edtscryear) {
        edtscryearClick();
        // Returning true consumes the press, so the box itself does not act on it as well.
        return true;
    }
    if (watched == edtfromperiod || watched == edtfromdate || watched == edttoperiod || watched == edttodate) {
        // The flag says which end of the range was pressed; the date boxes count as part of their
        // period.
        pickperiods(watched == edttoperiod || watched == edttodate);
        return true;
    }
    for (QLineEdit* b : {edtfromppt, edttoppt, edtfrommanno, edttomanno})
        if (watched == b) {
            pickppts(b);
            return true;
        }
    // While the council choice is off the grid is disabled, and the press falls through to the
    // normal handling.
    if ((watched == edtnec || watched == edtnecdesc) && dbgnec->isEnabled()) {
        dbgnec->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// The values are matched by position, so this order must follow the members of RangeBoxes: year,
// from, to, then the two dates.
retscr::RangeBoxes Tqvqgnssa::rangeBoxes() const { return {edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate}; }

void Tqvqgnssa::edtscryearClick() { retscr::chooseYear(rangeBoxes()); }

void Tqvqgnssa::pickperiods(bool to) { retscr::chooseRange(rangeBoxes(), to); }

// The report engine's pay-point and employee range dialog, started at the ranges shown; the
// employee range is offered only while one pay point is chosen.
void Tqvqgnssa::pickppts(QLineEdit* b)
{
    Context& c = ctx();
    // The dialog is a hook that may be unset. It is tested before anything in the context is
    // changed, and the user is told instead.
    if (!rangeDialogs().showpprange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // The dialog takes its starting values from shared state, so the boxes are copied there first.
    // The boxes hold trimmed text, and boxKey turns it back into a pay-point key.
    c.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    c.toppt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    vars().firstemp = edtfrommanno->text();
    vars().lastemp = edttomanno->text();
    // Tells the dialog which box was pressed: N and Y for the first and last pay point, A and B
    // for the first and last employee.
    c.kindletter = b == edtfromppt ? QStringLiteral("N") : b == edttoppt ? QStringLiteral("Y") : b == edtfrommanno ? QStringLiteral("A") : QStringLiteral("B");
    try {
        // When the dialog returns false the boxes keep their former ranges, since they are
        // refilled only below.
        if (!rangeDialogs().showpprange())
            return;
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return;
    }
    edtfromppt->setText(c.fromppt.trimmed());
    edttoppt->setText(c.toppt.trimmed());
    edtfrommanno->setText(vars().firstemp.trimmed());
    edttomanno->setText(vars().lastemp.trimmed());
    showemployeerange();
}

void Tqvqgnssa::showemployeerange()
{
    // A single pay point needs a non-blank start and an equal end. The two are compared as keys,
    // not as typed text. Two blank boxes do not count as one pay point.
    const bool one = !edtfromppt->text().trimmed().isEmpty() && boxKey(edtfromppt->text(), KeyKind::PayPoint) == boxKey(edttoppt->text(), KeyKind::PayPoint);
    edtfrommanno->setVisible(one);
    edttomanno->setVisible(one);
    if (!one) {
        // Hidden boxes are emptied too, because run reads them whether visible or not; an old
        // employee range would otherwise still limit the report.
        edtfrommanno->clear();
        edttomanno->clear();
    }
}

void Tqvqgnssa::dbgnecCellClick(int row)
{
    const QString code = retscr::councilAt(dbgnec, row);
    // Two kinds of click are ignored: on a row that yields no code, and while the report is not
    // limited to one council.
    if (!code.isEmpty() && cmbneconly->currentText() == QLatin1String("Yes"))
        showcouncil(code);
}

void Tqvqgnssa::showcouncil(const QString& code)
{
    edtnec->setText(code);
    retscr::selectCouncil(dbgnec, code);
    // Name and percentage are cleared before the query, so an unknown code or a failed query
    // leaves an empty name and 0.00, not the values of the previous council.
    edtnecdesc->clear();
    wcifPercent_ = 0;
    try {
        // Both sides are upper-cased, so the case of the code does not matter; only the first
        // matching row is used.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2name, n2wcif from qvnec where upper(n2nec) = upper(?)"), {code});
        if (q.next()) {
            edtnecdesc->setText(q.value(0).toString().trimmed());
            wcifPercent_ = (long double)q.value(1).toDouble();
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtwcif->setText(QString::number(double(wcifPercent_), 'f', 2));
}

void Tqvqgnssa::cmbneconlyChange()
{
    const bool one = cmbneconly->currentText() == QLatin1String("Yes");
    for (QWidget* w : {static_cast<QWidget*>(edtnec), static_cast<QWidget*>(edtnecdesc), static_cast<QWidget*>(edtwcif),
                       static_cast<QWidget*>(dbgnec)})
        w->setEnabled(one);
    // Going back to No restores the company's own council, so the code, the name and wcifPercent_
    // do not stay on the council picked before.
    if (!one)
        showcouncil(ctx().c2nec.trimmed());
}

void Tqvqgnssa::makefilename()
{
    // Must come first, as it prepares the filedate used in the next line. For company AB the name
    // is "AB YTD NSSA" followed by that text.
    h44filedate();
    edtfilename->setText(ctx().c2comp.trimmed() + QStringLiteral(" YTD NSSA") + vars().filedate);
}

bool Tqvqgnssa::run(const QString& printmode)
{
    Context& c = ctx();
    const int year = edtscryear->text().toInt();
    // A year without updates ends the screen before the calculation is started.
    if (retscr::updatesOfYear(c.c2comp, year) == 0) {
        dialogs().message(QStringLiteral("No Pay Updates Run this Year "));
        reject();
        return false;
    }
    nssa::ByPeriodOptions o;
    o.comp = c.c2comp;
    // A company without a currency mode is run as N.
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.year = year;
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    o.fromPpt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    o.toPpt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    // Pads an employee number on the left to five characters: "42" becomes three blanks and 42. An
    // empty box stays empty and is not turned into five blanks, and longer text is left uncut.
    auto emp = [](const QLineEdit* e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() ? t : t.rightJustified(5, QLatin1Char(' '));
    };
    o.fromEmployee = emp(edtfrommanno);
    o.toEmployee = emp(edttomanno);
    const bool one = cmbneconly->currentText() == QLatin1String("Yes");
    // The chosen council is passed only when the report is limited to one; the company's own
    // council goes along in either case.
    o.chosenCouncil = one ? edtnec->text().trimmed() : QString();
    o.companyCouncil = c.c2nec.trimmed();
    o.toUsd = cmbusd->currentText() == QLatin1String("Yes");
    const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, o, &progress());
    // On failure the calculation's own message is shown and the dialog stays open; no layout is
    // built.
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    c.q1flag52 = QStringLiteral("N");  // the run replaced the year-to-date totals of the company
    // A missing percentage is a warning only: the report goes on after the message.
    if (!r.missingCouncils.isEmpty())
        dialogs().message(QStringLiteral("No WCIF percentage for NEC ") + r.missingCouncils.join(QStringLiteral(", "))
                          + QStringLiteral(": the WCIF of its employees is shown as 0"));
    nssa::ByPeriodCaptions cap;
    // A blank heading is replaced by code and name, for example "AB" and "Mill" give "AB Mill".
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.version = c.versioncaption;
    cap.range = QStringLiteral("Pay Periods ") + QString::number(o.fromPeriod) + QStringLiteral(" to ") + QString::number(o.toPeriod);
    cap.year = QStringLiteral("Tax Year ") + QString::number(year);
    cap.updates = QStringLiteral("Pay Updates ") + QString::number(retscr::updatesOfYear(c.c2comp, year));
    cap.companyNssa = c.c2nssano.trimmed();
    cap.payPointNssa = c.p7flag84 == QLatin1String("Y");
    cap.totalsOnly = cmbtotals->currentText() == QLatin1String("Yes");
    cap.salaries = cmbsal->currentText() == QLatin1String("Yes");
    cap.usd = o.toUsd;
    if (one) {
        cap.councilCode = edtnec->text().trimmed();
        cap.councilName = edtnecdesc->text();
    }
    cap.councilPercent = wcifPercent_;
    // A blank mask is not copied, so the captions keep their default one.
    if (!c.amtmask.trimmed().isEmpty())
        cap.amountMask = c.amtmask;
    nssa::Tqvqgnssaform form;
    form.build(r, cap);
    // The band exists only after build and the page setting must be in place before the layout is
    // sent, so it is changed between the two. A layout without this band is left as it is.
    if (rep::Band* g = form.QuickRep1->findBand(QStringLiteral("dtbppt")))
        g->forceNewPage = cmbnewpage->currentText() == QLatin1String("Yes");
    // The name is made again at output, so its date part belongs to this run and not to the
    // opening of the screen.
    makefilename();
    // The form is a local that still owns both layouts, so they are valid only during this call.
    // The last argument receives the name that lastFile() hands out.
    return retscr::sendLayout(printmode, *form.QuickRep1, form.QuickRep2.get(), edtfilename->text(), &lastfile_);
}

// The three output handlers ignore the result of run, so the dialog stays open for another report
// unless run itself closes it.
void Tqvqgnssa::btnpreviewClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to preview this report?")))
        run(QStringLiteral("P"));
}

void Tqvqgnssa::btnpdfClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        run(QStringLiteral("F"));
}

void Tqvqgnssa::btnexcelClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?")))
        run(QStringLiteral("E"));
}

void Tqvqgnssa::btnexitClick() { reject(); }

void installNssaPeriodScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqgnssa"), [](QWidget* parent) -> QDialog* { return new Tqvqgnssa(parent); });
}

} // namespace qv
