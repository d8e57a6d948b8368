/*
 * Runs a chosen set of reports in one go. The rows are built from batch::settings(), with a Yes/No
 * box for PDF and, for pairs, one for Excel; showSettings turns the stored choice codes into box
 * texts, and boxCodes turns the texts back into codes. runBatch saves those codes, then lets
 * batch::runSteps work through the reports, reading the boxes and updating the progress lines
 * through two hooks. Pay points, periods and folders are shared through the context, so the
 * screen's own fields display them and are refreshed after each dialog. boxes_ and rowLabels_ are
 * keyed by box name and must be filled before FormCreate runs.
 */
#include "screens/reports/qvqpeportsscr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"
#include "reports/common/monthendset.h"
#include "reports/common/recommendedbatch.h"
#include "reports/engine/reporttitles.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// The flag may be stored with padding, so it is trimmed before the comparison.
bool isZ(const QString& s) { return s.trimmed() == QLatin1String("Z"); }

// A box set to Yes stands out in the highlight colour; other text, including half-typed text, gets
// the normal background.
void colourBox(QComboBox* b)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Base, b->currentText() == kYes ? ctx().highlightcolour : ctx().backcolour);
    b->setPalette(p);
}

// Looks the period up in the calendar of the current tax year, which is why choosePeriod sets the
// viewed year to the same one. A period without a row gives an empty text. The column may arrive
// as a date or as text; a date is formatted, and text is passed on as it is.
QString payDay(int period)
{
    Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C3PAYDAY from QVCODATES where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"),
                                     {c.c2comp, c.c2taxyear, period});
    if (!q.next()) return QString();
    const QVariant v = q.value(0);
    return v.userType() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

} // namespace

Tqvqpeports::Tqvqpeports(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqpeports"));
    setWindowTitle(QStringLiteral("Recommended Reports"));
    // the rows and boxes stand on a page that scrolls on a small display (made before any field)
    auto* page = new QWidget(this);
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    retscr::makePayPointRange(this, {&edtfromppt, &edtfrompptdesc, &edttoppt, &edttopptdesc, &edtfrommanno, &edtfromname, &edttomanno,
                                     &edttoname});
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    // The fields given the filter here are line edits, and the cast in the last branch of
    // eventFilter relies on that.
    for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc, edtfrommanno, edtfromname, edttomanno, edttoname,
                         edtfolder, edtfilename, edtpfolder, edtfromperiod, edttoperiod, edtfromdate, edttodate})
        e->installEventFilter(this);

    auto* rowsGrid = new QGridLayout;
    auto* heading = makeLabel(this, "lblheading", QStringLiteral("Select Reports to Print in Single Run"));
    rowsGrid->addWidget(heading, 0, 0);
    rowsGrid->addWidget(new QLabel(QStringLiteral("PDF"), this), 0, 1);
    rowsGrid->addWidget(new QLabel(QStringLiteral("Excel"), this), 0, 2);
    int r = 1;
    // Makes one Yes/No box, wires it and records it in boxes_ under its name, through which the
    // rest of the screen finds it.
    auto makeBox = [this](const QString& name) {
        QComboBox* b = makeCombo(this, name.toLatin1().constData(), {kYes, kNo}, {.current = kNo});
        b->setEditable(true);
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = n27exitusd;
        h.change = n02chgno;
        h.dblclick = n04dblyes;
        // Runs after the shared handlers, so the colour follows the text they leave. The cmbtarms
        // box also decides whether the period range is shown.
        h.after = [this, b] {
            colourBox(b);
            if (b->objectName() == QLatin1String("cmbtarms")) showTarmsRange();
        };
        wireCombo(b, h);
        boxes_[name] = b;
        return b;
    };
    // One row for each setting. The label is kept under the name of the PDF box, so showRows can
    // hide both with one name; the Excel column is filled for pairs.
    for (const batch::Setting& s : batch::settings()) {
        QLabel* label = makeLabel(this, QStringLiteral("lblrep%1").arg(s.no), s.caption);
        rowLabels_[s.pdfBox] = label;
        rowsGrid->addWidget(label, r, 0);
        rowsGrid->addWidget(makeBox(s.pdfBox), r, 1);
        if (s.kind == batch::Kind::Pair) rowsGrid->addWidget(makeBox(s.excelBox), r, 2);
        ++r;
    }

    retscr::FormRows rows(this);
    rows.line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    rows.line(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    rows.line(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    rows.line(QStringLiteral("From Employee"), edtfrommanno, edtfromname);
    rows.line(QStringLiteral("To Employee"), edttomanno, edttoname);
    rows.line(QStringLiteral("Excel  / PDF File Name"), edtfilename);
    rows.line(QStringLiteral("Excel Folder"), edtfolder);
    rows.line(QStringLiteral("PDF Folder"), edtpfolder);
    // This label is kept because showTarmsRange hides it together with the period boxes.
    lbltarms = rows.line(QStringLiteral("Pay Period From"), edtfromperiod, edtfromdate);
    rows.line(QStringLiteral("Pay Period To"), edttoperiod, edttodate);

    lblwait = makeLabel(this, "lblwait", QStringLiteral("Reading the Standard Print Options"));
    lblstart = makeLabel(this, "lblstart", QString());
    lbltime = makeLabel(this, "lbltime", QString());
    lblcomplete = makeLabel(this, "lblcomplete", batch::kComplete);
    lblcomplete->hide();

    btnpdf = makeButton(this, "btnpdf", QStringLiteral("Create Reports (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create Reports (F10)"), {.clicks = btnpdf});
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"), {.clicks = btnexcel});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.clicks = btnexit});
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnpdf, btnexcel, btnexit, imgpdf, imgexcel, imgexit}) buttons->addWidget(w);
    auto* fields = new QVBoxLayout(page);
    fields->addLayout(rowsGrid);
    fields->addLayout(rows.grid);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollingPage(page), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{lblwait, lblstart, lbltime, lblcomplete}) outer->addWidget(w);
    outer->addLayout(buttons);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqpeports::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqpeports::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqpeports::btnexitClick);
    // Has to come last: it fills and hides widgets made above, and looks the boxes up by name.
    FormCreate();
}

// An unknown name gives null, and unlike operator[] the search does not add an empty entry to the
// map.
QComboBox* Tqvqpeports::box(const QString& name) const
{
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

// Empty until a run has ended, and also while the dialog itself is not on screen, since isVisible
// then gives false.
QString Tqvqpeports::endText() const { return lblcomplete->isVisible() ? lblcomplete->text() : QString(); }

// Brings the screen to its starting state. The startup calls come before the company fields are
// shown, and the employee range is switched off first, so showEmployeeRange hides its boxes.
void Tqvqpeports::FormCreate()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("C");
    c.callmode = QStringLiteral("C");
    c.emprangeon = QStringLiteral("N");
    retscr::guarded([] {
        a003startup();
        b58companyfolder();
    });
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, false); });
    showEmployeeRange();
    showSettings();
    showRows();
    // Both ends start at the current period; showPeriods reads them straight afterwards.
    c.fromperiod = c.toperiod = c.c2period;
    showPeriods();
    // Follows showSettings, because the range depends on the text that the cmbtarms box has been
    // given.
    showTarmsRange();
    c.outfiletitle = c.c2comp + QStringLiteral(" Recommended Reports");
    showFileName();
}

// The counterpart of boxCodes: a stored code becomes one or two Yes/No texts. colourBox is called
// for each box because setting a text it already holds emits no signal, so the change handler
// cannot be relied on to colour it.
void Tqvqpeports::showSettings()
{
    const Context& c = ctx();
    for (const batch::Setting& s : batch::settings()) {
        const batch::Boxes b = batch::boxesOf(s.kind, batch::loadedCode(s.no, c.reportchoice[size_t(s.no)]));
        boxes_[s.pdfBox]->setCurrentText(b.pdf ? kYes : kNo);
        keepEntryText(boxes_[s.pdfBox]);
        colourBox(boxes_[s.pdfBox]);
        if (s.kind == batch::Kind::Pair) {
            boxes_[s.excelBox]->setCurrentText(b.excel ? kYes : kNo);
            keepEntryText(boxes_[s.excelBox]);
            colourBox(boxes_[s.excelBox]);
        }
    }
}

// Hides the rows of functions that the company has marked "Z". This changes visibility and not the
// text, so boxCodes still reads a hidden box and its stored choice is kept. The names used here
// must be among the settings: operator[] on an unknown name would give a null pointer.
void Tqvqpeports::showRows()
{
    const Context& c = ctx();
    auto row = [this](const QString& pdfBox, bool shown) {
        rowLabels_[pdfBox]->setVisible(shown);
        boxes_[pdfBox]->setVisible(shown);
    };
    const bool fun = !isZ(c.p7autofun), pen = !isZ(c.c2autopension), uni = !isZ(c.c2f7), nec = !isZ(c.c2autonec);
    row(QStringLiteral("cmbfun"), fun);
    boxes_[QStringLiteral("cmbefun")]->setVisible(fun);
    for (const char* b : {"cmbpen", "cmbpen2"}) row(QLatin1String(b), pen);
    for (const char* b : {"cmbepen", "cmbepen2"}) boxes_[QLatin1String(b)]->setVisible(pen);
    row(QStringLiteral("cmbunion"), uni);
    boxes_[QStringLiteral("cmbeunion")]->setVisible(uni);
    row(QStringLiteral("cmbnec"), nec);
    boxes_[QStringLiteral("cmbenec")]->setVisible(nec);
    // This row needs two conditions: the nec flag is not "Z" and the sector is "Agr". Its Excel
    // box stays hidden in either case.
    row(QStringLiteral("cmbnecagric"), nec && c.p7sector.trimmed() == QLatin1String("Agr"));
    boxes_[QStringLiteral("cmbenecagric")]->hide();
    // The union row carries the union report's current name.
    QString unionName;
    retscr::guarded([&] { unionName = reportLongTitle(14, QStringLiteral("C")).trimmed(); });
    // The plain word stands in when no title could be read, so the row does not lose its label.
    rowLabels_[QStringLiteral("cmbunion")]->setText(unionName.isEmpty() ? QStringLiteral("Union") : unionName);
}

// An employee range makes sense within one pay point, so the first and last employee are read when
// both ends are equal. The boxes then still need emprangeon at "Y"; with pay points 1 to 3 they
// are hidden whatever that flag says.
void Tqvqpeports::showEmployeeRange()
{
    Context& c = ctx();
    const bool onePpt = c.fromppt == c.toppt;
    if (onePpt) {
        retscr::guarded([] { a88firstandlast(); });
        edtfrommanno->setText(vars().firstemp);
        edttomanno->setText(vars().lastemp);
    }
    const bool shown = onePpt && c.emprangeon == QLatin1String("Y");
    for (QWidget* w : std::initializer_list<QWidget*>{edtfrommanno, edtfromname, edttomanno, edttoname}) w->setVisible(shown);
}

void Tqvqpeports::showFileName()
{
    Context& c = ctx();
    // Called before vars().filedate is read, since the date forms the end of the shown name.
    h44filedate();
    edtfilename->setText(c.outfiletitle + vars().filedate);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvqpeports::showPeriods()
{
    const Context& c = ctx();
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    // The texts start empty, so a period without a calendar row clears its date box and does not
    // leave the date of the period chosen before.
    QString from, to;
    retscr::guarded([&] {
        from = payDay(c.fromperiod);
        to = payDay(c.toperiod);
    });
    edtfromdate->setText(from);
    edttodate->setText(to);
}

// Two conditions must hold: the company's c2paid is not "M" and the cmbtarms box says Yes. With
// either one missing the four boxes and their first label disappear.
void Tqvqpeports::showTarmsRange()
{
    const bool shown = ctx().c2paid.trimmed() != QLatin1String("M") && boxes_[QStringLiteral("cmbtarms")]->currentText() == kYes;
    for (QWidget* w : std::initializer_list<QWidget*>{edtfromperiod, edttoperiod, edtfromdate, edttodate}) w->setVisible(shown);
    lbltarms->setVisible(shown);
}

void Tqvqpeports::edtfrompptClick()
{
    // The last argument is true here and false when the screen opens. The employee boxes follow,
    // as the new range may have become, or ceased to be, a single pay point.
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, true); });
    showEmployeeRange();
}

void Tqvqpeports::choosePeriod(const QString& end)
{
    Context& c = ctx();
    // Tells the dialog which end is being chosen: eventFilter passes "F" for the first period and
    // "T" for the last.
    c.kindletter = end;
    c.viewyear = c.c2taxyear;
    // The dialog is a hook that may be unset, so it is tested before the call. Without it, or when
    // it returns false, the shown periods stay.
    if (!rangeDialogs().showperiodrange || !rangeDialogs().showperiodrange()) return;
    showPeriods();
}

void Tqvqpeports::edtfolderClick()
{
    Context& c = ctx();
    c.outfileext = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    // vars().outfilepath carries the folder both ways: the present one goes in, and the chosen one
    // is taken back when the dialog returns true. A false answer leaves csvfolder unchanged.
    vars().outfilepath = c.csvfolder;
    if (rangeDialogs().showexfolder && rangeDialogs().showexfolder()) c.csvfolder = vars().outfilepath;
    showFileName();
}

// The same exchange as edtfolderClick, but for the PDF folder, so the two outputs can go to
// different places.
void Tqvqpeports::edtpfolderClick()
{
    Context& c = ctx();
    c.outfileext = QStringLiteral("pdf");
    vars().outfilepath = c.pdffolder;
    if (rangeDialogs().showexfolder && rangeDialogs().showexfolder()) c.pdffolder = vars().outfilepath;
    showFileName();
}

bool Tqvqpeports::eventFilter(QObject* watched, QEvent* e)
{
    // A click opens the dialog for the field that was hit. What remains for the last branch are
    // the pay-point and employee boxes, and an empty one among them does nothing.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromperiod || watched == edtfromdate) choosePeriod(QStringLiteral("F"));
        else if (watched == edttoperiod || watched == edttodate) choosePeriod(QStringLiteral("T"));
        else if (watched == edtfolder || watched == edtfilename) edtfolderClick();
        else if (watched == edtpfolder) edtpfolderClick();
        else if (!static_cast<QLineEdit*>(watched)->text().isEmpty()) edtfrompptClick();
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvqpeports::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: btnpdf->click(); return;   // also once the button is hidden after a run
    case Qt::Key_F8: btnexcel->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    // Enter moves to the next field, so it does not reach QDialog, which would press the default
    // button.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Slot 0 pads the array so that a report number can serve as its own index: report 14 is
// codes[14]. Numbers without a setting keep "N".
std::array<QString, 37> Tqvqpeports::boxCodes() const
{
    std::array<QString, 37> codes;
    codes.fill(QStringLiteral("N"));
    for (const batch::Setting& s : batch::settings()) {
        const bool pdf = boxes_.at(s.pdfBox)->currentText() == kYes;
        // The kind is tested first, so the Excel box is looked up for pairs and not for rows that
        // have none. at() is needed because the method is const, and it throws on an unknown name.
        const bool excel = s.kind == batch::Kind::Pair && boxes_.at(s.excelBox)->currentText() == kYes;
        codes[size_t(s.no)] = batch::codeOf(s.kind, pdf, excel);
    }
    return codes;
}

// Carries out one whole run: it fixes the employee range, saves the choices, runs the steps and
// puts the screen and the pay-point range back. The create button and its image stay hidden
// afterwards, while the exit image returns.
void Tqvqpeports::runBatch()
{
    Context& c = ctx();
    const QDateTime started = QDateTime::currentDateTime();
    lblstart->setText(QStringLiteral("Start Time ") + started.toString(QStringLiteral("hh:mm:ss")));
    lbltime->setText(QStringLiteral("Current Time ") + started.toString(QStringLiteral("hh:mm:ss")));
    // With a single pay point the employee range is read afresh and covers that pay point from its
    // first to its last employee.
    if (c.fromppt == c.toppt) {
        retscr::guarded([] { a88firstandlast(); });
        c.rangefirstemp = vars().firstemp;
        c.rangelastemp = vars().lastemp;
    }
    // These are copies, not references, because the context's own values can change during the
    // steps.
    const QString fromppt = c.fromppt, toppt = c.toppt;
    btnpdf->hide();
    imgpdf->hide();
    imgexit->hide();
    lblcomplete->hide();
    // The set writes into the company's own folders, whatever pay run went before it in the
    // session (a run's own reports go to the log folder); the run's mark is given back afterwards,
    // for the menu's log step that follows the run.
    struct RunMark {
        // The member initialiser takes the old mark before the constructor body overwrites it, and
        // the destructor restores it however the function is left, even by an exception.
        QString held = monthendset().calledfromrun;
        RunMark() { monthendset().calledfromrun = flagtext::kN; }
        ~RunMark() { monthendset().calledfromrun = held; }
    } runMark;
    // mkpath creates missing parent folders as well and succeeds when the folder is already there.
    retscr::guarded([] { QDir().mkpath(ctx().csvfolder); });

    // The choices are kept before any report runs, so a run that stops part-way has saved them.
    const std::array<QString, 37> codes = boxCodes();
    bool saved = false;
    retscr::guarded([&] { saved = batch::saveChoices(c.c2comp, codes); });
    // The context takes the new codes after a successful save and otherwise keeps the old ones, so
    // it does not hold choices that were not stored. The loop starts at 1 because slot 0 belongs
    // to no report.
    if (saved)
        for (int i = 1; i <= 36; ++i) c.reportchoice[size_t(i)] = codes[size_t(i)];

    lblwait->show();
    retscr::guarded([] { d03setupfolder(); });
    batch::Hooks hooks;
    // The batch asks for boxes by name; a name that has no box here gives an empty text, which is
    // not Yes.
    hooks.boxText = [this](const QString& name) {
        QComboBox* b = box(name);
        return b ? b->currentText() : QString();
    };
    hooks.before = [this](const batch::Step& s) {
        if (s.refreshTime)
            lbltime->setText(QStringLiteral("Current Time ") + QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
        lblwait->setText(s.text);
        // The steps run on the screen's own thread, so without this the new texts would not be
        // painted until the run ends.
        QApplication::processEvents();
    };
    const batch::Outcome out = batch::runSteps(hooks);
    // Each routine may move the range; the next run starts from the screen's choice again.
    c.fromppt = fromppt;
    c.toppt = toppt;
    imgexit->show();
    lblwait->hide();
    lblcomplete->setText(batch::endMessage(out));
    lblcomplete->show();
    // The end message is on the screen in both cases; an incomplete run also puts it in an error
    // box.
    if (!out.complete()) dialogs().error(batch::endMessage(out));
}

void Tqvqpeports::btnpdfClick()
{
    // Both create buttons start the same run after different questions; the Yes/No boxes decide
    // which files are asked for.
    if (dialogs().confirm(QStringLiteral("Are you sure you want to produce all the above reports?"))) runBatch();
}

void Tqvqpeports::btnexcelClick()
{
    // Each row fixes its own output: the report number another screen left has no say here.
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create these Excel Files?"))) runBatch();
}

void Tqvqpeports::btnexitClick() { reject(); }

void installRecommendedReportsScreen()
{
    // The function makes a new screen at each call, so every opening goes through FormCreate again
    // and reloads the stored choices.
    screens().registerScreen(QStringLiteral("Tqvqpeports"), [](QWidget* parent) -> QDialog* { return new Tqvqpeports(parent); });
}

} // namespace qv
