/*
 * Drives the wage distribution and age distribution reports from one dialog, with ages_ choosing
 * the variant. FormCreate() loads the company, year, last period and pay-point range into the
 * shared context and the boxes; clicks on those boxes change the context through the retscr
 * choosers, after which showFileName() rebuilds the file name. Both output buttons go through
 * output(), which checks for updates, asks, runs the report with wageOptions() and closes the
 * dialog. The context holds the chosen year, periods and pay points, while currency and separation
 * are read from their combo boxes.
 */
#include "screens/reports/qvqdistributionscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Shown both at opening and when an output is requested for a year without updates.
const QString kNoUpdates = QStringLiteral("No Pay Updates Run this Year ");

} // namespace

// The whole form is built before FormCreate() runs, because that method fills, hides and shows the
// boxes and labels made here.
Tqvqdistribution::Tqvqdistribution(QWidget* parent, bool ages) : QDialog(parent), ages_(ages)
{
    setObjectName(ages ? QStringLiteral("Tqvqages") : QStringLiteral("Tqvqdistribution"));
    setWindowTitle(ages ? QStringLiteral("Age Distribution") : QStringLiteral("Wage Distribution"));
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    edttoppt = makeEdit(this, "edttoppt", true);
    edttopptdesc = makeEdit(this, "edttopptdesc", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    cmbnostra = makeCombo(this, "cmbnostra", {QStringLiteral("US$"), QStringLiteral("ZIG")}, {.current = QStringLiteral("US$")});
    cmbseparateppts = makeCombo(this, "cmbseparateppts", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("Yes")});
    // Typing is possible in both boxes, so their texts need checking after an edit; the handlers
    // below do that.
    for (QComboBox* b : {cmbnostra, cmbseparateppts}) b->setEditable(true);
    ComboHandlers currency;
    // Nothing is corrected while typing, since a partial entry such as "US" would otherwise be
    // replaced before it is complete. The check waits for the after handler.
    currency.change = [](TextField&) {};
    currency.after = [this] {
        // Only the two exact texts are kept; "usd" becomes "ZIG". The file name follows because it
        // ends with the currency.
        if (cmbnostra->currentText() != QLatin1String("US$") && cmbnostra->currentText() != QLatin1String("ZIG"))
            cmbnostra->setCurrentText(QStringLiteral("ZIG"));
        showFileName();
    };
    currency.dblclick = [this](TextField&) {
        // A toggle: "US$" turns to "ZIG", and any other text turns to "US$".
        cmbnostra->setCurrentText(cmbnostra->currentText() == QLatin1String("US$") ? QStringLiteral("ZIG") : QStringLiteral("US$"));
    };
    wireCombo(cmbnostra, currency);
    ComboHandlers separate;
    separate.change = n02chgno;
    separate.dblclick = n04dblyes;
    separate.after = [this] { showFileName(); };
    wireCombo(cmbseparateppts, separate);
    // These nine boxes are the ones eventFilter() tells apart. Its last branch takes whatever is
    // not a year or period box as a pay-point box, so another box added here needs its own branch
    // there.
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate, edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc})
        e->installEventFilter(this);

    retscr::FormRows rows(this);
    rows.line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    rows.line(QStringLiteral("Year to View"), edtscryear);
    rows.line(QStringLiteral("Pay Period From"), edtfromperiod, edtfromdate);
    rows.line(QStringLiteral("Pay Period To"), edttoperiod, edttodate);
    rows.line(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    rows.line(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    lblnostra = rows.line(QStringLiteral("US$ / ZIG"), cmbnostra);
    lblseparate = rows.line(QStringLiteral("Separate Pay Points"), cmbseparateppts);
    rows.line(QStringLiteral("Excel  / PDF File Name"), edtfilename);
    rows.line(QStringLiteral("PDF Folder"), edtpfolder);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Preview Report (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit Screen (Esc)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnpreview, btnpdf, btnexit}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.grid);
    outer->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqdistribution::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqdistribution::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqdistribution::btnexitClick);
    FormCreate();
}

// Counts for the viewed year, not the tax year, so the answer can change once another year is
// chosen.
int Tqvqdistribution::updates() const { return retscr::updatesOfYear(ctx().c2comp, ctx().viewyear); }

// Prepares the context and then the boxes, in an order that matters: startup comes before the
// company fields are read, the year before updates() uses it, and the pay-point range before it is
// remembered as the full one.
void Tqvqdistribution::FormCreate()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("Y");
    c.callmode = QStringLiteral("P");
    retscr::guarded([] {
        a003startup();
        b58companyfolder();
    });
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    // Starting at 0 means that a count that is never assigned is treated as a year without
    // updates.
    int last = 0;
    retscr::guarded([&] { last = updates(); });
    // The number of updates serves as the last period number, so the screen opens on that single
    // period: 7 updates give period 7 to 7.
    c.fromperiod = c.toperiod = last;
    retscr::showRange(retscr::rangeBoxes(edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate));
    if (last == 0) {
        dialogs().message(kNoUpdates);
        for (QWidget* w : std::initializer_list<QWidget*>{edtfromperiod, edtfromdate}) w->hide();
    }
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, false); });
    // Remembers the opening range. showFileName() and wageOptions() compare against it to tell
    // whether the user has narrowed the pay points.
    firstppt_ = c.fromppt;
    lastppt_ = c.toppt;
    const QString mode = c.p7flag122.trimmed();
    cmbnostra->setCurrentText(mode == QLatin1String("N") ? QStringLiteral("ZIG") : QStringLiteral("US$"));
    // The currency box is offered only for wages and only when the flag is neither "A" nor "N".
    // When hidden it still holds the text set above, which wageOptions() reads.
    const bool both = mode != QLatin1String("A") && mode != QLatin1String("N");
    cmbnostra->setVisible(both && !ages_);
    lblnostra->setVisible(both && !ages_);
    // The age variant is fixed at "No", as its box is hidden and cannot be changed by the user.
    cmbseparateppts->setCurrentText(ages_ ? QStringLiteral("No") : QStringLiteral("Yes"));
    cmbseparateppts->setVisible(!ages_);
    lblseparate->setVisible(!ages_);
    showFileName();
}

QString Tqvqdistribution::fileName() const { return edtfilename->text(); }

// Rebuilds the name from the context and boxes, so it has to be called after each change to them.
// Company X1, year 2024, periods 3 to 5 gives "X1 Ages 2024 period 3 - 5.pdf" for ages; a single
// period drops the " - 5".
void Tqvqdistribution::showFileName()
{
    const Context& c = ctx();
    if (ages_) {
        QString name = c.c2comp + QStringLiteral(" Ages ") + QString::number(c.viewyear) + QStringLiteral(" period ") + QString::number(c.fromperiod);
        if (c.toperiod != c.fromperiod) name += QStringLiteral(" - ") + QString::number(c.toperiod);
        edtfilename->setText(name + QStringLiteral(".pdf"));
        edtpfolder->setText(c.pdffolder);
        return;
    }
    QString name = c.c2comp + QStringLiteral(" Distribution ") + QString::number(c.viewyear);
    // Pay points appear only when the range differs from the opening one. Points 10 to 20, periods
    // 3 to 5, separated and in US$ give "X1 Distribution 2024 Ppt 10-20 period 3 - 5 -  By Ppt
    // US$.pdf".
    if (c.fromppt != firstppt_ || c.toppt != lastppt_) {
        name += QStringLiteral(" Ppt ") + c.fromppt;
        if (c.toppt != c.fromppt) name += QLatin1Char('-') + c.toppt;
    }
    name += QStringLiteral(" period ") + QString::number(c.fromperiod);
    if (c.toperiod != c.fromperiod) name += QStringLiteral(" - ") + QString::number(c.toperiod);
    if (cmbseparateppts->currentText() == QLatin1String("Yes")) name += QStringLiteral(" -  By Ppt");
    name += QLatin1Char(' ') + cmbnostra->currentText();
    edtfilename->setText(name + QStringLiteral(".pdf"));
    edtpfolder->setText(c.pdffolder);
}

// Takes periods and pay points from the context. With the full opening range, fromppt and toppt
// keep the defaults of WageOptions, so the report receives limits only after the user has narrowed
// the range.
WageOptions Tqvqdistribution::wageOptions() const
{
    const Context& c = ctx();
    WageOptions o;
    o.comp = c.c2comp;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    if (c.fromppt != firstppt_ || c.toppt != lastppt_) {
        o.fromppt = c.fromppt;
        o.toppt = c.toppt;
    }
    o.usd = cmbnostra->currentText() == QLatin1String("US$");
    o.separate = cmbseparateppts->currentText() == QLatin1String("Yes");
    return o;
}

// Three paths lead to the closing reject(): no updates, a refused question and a finished run. The
// update count is taken again here because the viewed year may have changed since opening.
void Tqvqdistribution::output(const QString& printmode, const QString& question)
{
    Context& c = ctx();
    if (updates() == 0) {
        dialogs().message(kNoUpdates);
        c.fromperiod = c.toperiod = 0;
    } else if (dialogs().confirm(question)) {
        c.printmode = printmode;
        QString base = edtfilename->text();
        // The title is stored without its extension; 4 is the length of ".pdf".
        if (base.endsWith(QStringLiteral(".pdf"))) base.chop(4);
        c.outfiletitle = base;
        // Both output buttons disappear before the report starts; they are not shown again because
        // the dialog closes afterwards.
        btnpreview->hide();
        btnpdf->hide();
        retscr::guarded([&] {
            if (ages_)
                ageDistributionReport(wageOptions(), c.c2paydate, &last_);
            else
                wageDistributionReport(wageOptions(), &last_);
        });
    }
    reject();   // the screen closes after every run
}

void Tqvqdistribution::btnpreviewClick() { output(QStringLiteral("P"), QStringLiteral("Are you sure you want to Preview this report?")); }
void Tqvqdistribution::btnpdfClick() { output(QStringLiteral("F"), QStringLiteral("Are you sure you want to Create this PDF?")); }
void Tqvqdistribution::btnexitClick() { reject(); }

// A press opens the matching chooser and then refreshes the file name. The event is still passed
// on, so the box also handles the click itself.
bool Tqvqdistribution::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const retscr::RangeBoxes b = retscr::rangeBoxes(edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate);
        if (watched == edtscryear) {
            retscr::chooseYear(b);
            showFileName();
        } else if (watched == edtfromperiod || watched == edtfromdate) {
            // An empty period box opens no chooser. The second argument tells the two ends apart:
            // false for the from boxes, true for the to boxes.
            if (!static_cast<QLineEdit*>(watched)->text().isEmpty()) retscr::chooseRange(b, false);
            showFileName();
        } else if (watched == edttoperiod || watched == edttodate) {
            if (!static_cast<QLineEdit*>(watched)->text().isEmpty()) retscr::chooseRange(b, true);
            showFileName();
        } else {
            // The same call as in FormCreate(), but with true as its last argument. firstppt_ and
            // lastppt_ stay as they were, so the new range can be compared with the full one.
            retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, true); });
            showFileName();
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Function keys go through the buttons, so keyboard and mouse share one path. Enter moves to the
// next field; left to QDialog it could press a default button and start an output.
void Tqvqdistribution::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Registers one class under two names, which match the object names set in the constructor. The
// second factory passes true for the age variant. Each call creates a new dialog under the given
// parent.
void installWageDistributionScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqdistribution"), [](QWidget* parent) -> QDialog* { return new Tqvqdistribution(parent); });
    screens().registerScreen(QStringLiteral("Tqvqages"), [](QWidget* parent) -> QDialog* { return new Tqvqdistribution(parent, true); });
}

} // namespace qv
