#include "screens/reports/qvqhtranscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace qv {

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

QLineEdit* shown(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The year set-up talks to this screen's year and semester boxes while it runs, and to whatever
// they were before once it is done (the screen may be gone when another screen asks).
class YearBoxes {
public:
    YearBoxes(QLineEdit* year, QLabel* lbl, QComboBox* sem) : held_(yearControls())
    {
        YearControls& y = yearControls();
        y.showYear = [year](const QString& t) { year->setText(t); };
        y.showSemester = [lbl, sem](bool on) {
            if (lbl)
                lbl->setVisible(on);
            if (sem)
                sem->setVisible(on);
        };
        y.setSemesterText = [sem](const QString& t) {
            if (!sem)
                return;
            const QSignalBlocker b(sem);
            sem->setCurrentText(t);
        };
        y.fillPeriods = nullptr;
    }
    ~YearBoxes() { yearControls() = held_; }

private:
    YearControls held_;
};

} // namespace

Tqvqhtran::Tqvqhtran(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqhtran"), QStringLiteral("YTD Transaction Report"), parent)
{
    // The report is a PDF: no spreadsheet output and no Excel folder.
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(edtfolder),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblfolder")))})
        if (w)
            w->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));

    lblsem = label(this, QStringLiteral("lblsem"), QStringLiteral("Semester"));
    cmbsem = new QComboBox(this);
    cmbsem->setObjectName(QStringLiteral("cmbsem"));
    cmbsem->setEditable(true);
    cmbsem->setInsertPolicy(QComboBox::NoInsert);
    cmbsem->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")});
    cmbsem->setCurrentText(QStringLiteral("All"));
    edtscryear = shown(this, QStringLiteral("edtscryear"));
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = shown(this, QStringLiteral("edtfromperiod"));
    edtfromdate = shown(this, QStringLiteral("edtfromdate"));
    edttoperiod = shown(this, QStringLiteral("edttoperiod"));
    edttodate = shown(this, QStringLiteral("edttodate"));
    auto* periods = new QGridLayout;
    periods->addWidget(label(this, QStringLiteral("lblscryear"), QStringLiteral("Year to View")), 0, 0);
    periods->addWidget(edtscryear, 0, 1);
    periods->addWidget(lblsem, 0, 2);
    periods->addWidget(cmbsem, 0, 3);
    periods->addWidget(label(this, QStringLiteral("lblfromperiod"), QStringLiteral("Pay Period From")), 1, 0);
    periods->addWidget(edtfromperiod, 1, 1);
    periods->addWidget(edtfromdate, 1, 2, 1, 2);
    periods->addWidget(label(this, QStringLiteral("lbltoperiod"), QStringLiteral("Pay Period To")), 2, 0);
    periods->addWidget(edttoperiod, 2, 1);
    periods->addWidget(edttodate, 2, 2, 1, 2);
    options->addLayout(periods, optionRows++, 0, 1, 2);
    cmbtrans = yesNoBox(QStringLiteral("cmbtrans"), QStringLiteral("lbltrans"), QStringLiteral("Print Transactions"), kYes);
    connect(cmbsem, &QComboBox::currentTextChanged, this, [this] { cmbsemChange(); });
    connect(cmbtrans, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbtrans); });
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbnewpage); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate), static_cast<QWidget*>(cmbsem)})
        w->installEventFilter(this);
    cmbsem->lineEdit()->installEventFilter(this);
}

void Tqvqhtran::activateOptions()
{
    Context& c = ctx();
    cmbnewpage->setCurrentText(kNo);
    cmbtrans->setCurrentText(kYes);
    c.callmode = QStringLiteral("P");
    c.outfileext = QStringLiteral("pdf");
    yearSetUp();
}

void Tqvqhtran::yearSetUp()
{
    Context& c = ctx();
    c.lastyearok = QStringLiteral("Y");
    c.semallok = QStringLiteral("Y");
    c.semshowrange = QStringLiteral("Y");
    c.semchosen = QStringLiteral("Y");
    lblsem->hide();
    cmbsem->hide();
    {
        const YearBoxes boxes(edtscryear, lblsem, cmbsem);
        a137thisyrlastyr();
    }
    edtscryear->setText(QString::number(c.viewyear));
    if (!cmbsem->isHidden()) {
        cmbsemChange();
        return;
    }
    c.semchosen = QStringLiteral("N");
    const int last = std::max(1, c.yearupdates);
    if (c.toperiod < 1 || c.toperiod > last || c.fromperiod > c.toperiod || c.fromperiod < 0) {
        c.fromperiod = 1;
        c.toperiod = last;
    }
    showPeriods();
}

void Tqvqhtran::showPeriods()
{
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
    buildFileName();
}

QString Tqvqhtran::fileTitle() const
{
    const Context& c = ctx();
    return ytdTranTitle(c.viewyear, c.twosem, !cmbsem->isHidden() && c.semchosen.trimmed() == QLatin1String("Y"), c.semester, c.periodmode);
}

void Tqvqhtran::cmbsemChange()
{
    ComboBoxField box(cmbsem);
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showcombo.box = &box;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    {
        const QSignalBlocker b(cmbsem);
        n164chgsem(d);
    }
    showPeriods();
}

void Tqvqhtran::cmbsemDblClick()
{
    ComboBoxField box(cmbsem);
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showcombo.box = &box;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    {
        const QSignalBlocker b(cmbsem);
        n165dblsem(d);
    }
    showPeriods();
}

void Tqvqhtran::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    yearSetUp();
}

void Tqvqhtran::periodBoxClick(bool from)
{
    Context& c = ctx();
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    rangeDialogs().showperiodrange();
    showPeriods();
}

YtdTranOptions Tqvqhtran::tranOptions() const
{
    const Context& c = ctx();
    YtdTranOptions o;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    o.ranges = frameOptions();
    o.printTrans = cmbtrans->currentText() == kYes;
    o.newPage = cmbnewpage->currentText() == kYes;
    o.periodmode = c.periodmode;
    return o;
}

bool Tqvqhtran::runReport()
{
    settleYesNo(cmbtrans);
    settleYesNo(cmbnewpage);
    FrameCounts n;
    const bool ok = ytdTranReport(tranOptions(), n, &runprogress);
    showCounts(n);
    // The screen closes after every run, whatever the output.
    btnexit->click();
    return ok;
}

void Tqvqhtran::keyPressEvent(QKeyEvent* e)
{
    // Only the preview has a key; the PDF is the image's alone and there is no spreadsheet.
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqhtran::eventFilter(QObject* watched, QEvent* e)
{
    if (!cmbsem)   // still being built
        return ReportFrameScreen::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonDblClick && (watched == cmbsem || watched == cmbsem->lineEdit())) {
        cmbsemDblClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
    }
    if (watched == cmbsem || watched == cmbsem->lineEdit()) {
        // The semester box is no Yes/No box: only the keys of the screen pass through the frame.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_F5:
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter: keyPressEvent(k); return true;
            default: return false;
            }
        }
        return false;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

Tqvqkdedns::Tqvqkdedns(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqkdedns"), QStringLiteral("Current Standard Deductions"), parent), reportno_(ctx().reportno == 2 ? 2 : 1)
{
    // No Excel folder box; the PDF folder is only shown.
    for (QWidget* w : {static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblfolder")))})
        if (w)
            w->hide();
    edtpfolder->removeEventFilter(this);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));
    btnexcel->setText(QStringLiteral("Excel"));
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbnewpage); });
}

QString Tqvqkdedns::fileTitle() const
{
    return reportno_ == 2 ? QStringLiteral("Current Comp Std Dedns") : QStringLiteral("Current Std Dedns");
}

StdDednOptions Tqvqkdedns::dednOptions() const
{
    StdDednOptions o;
    o.reportno = reportno_;
    o.ranges = frameOptions();
    o.newPage = cmbnewpage->currentText() == kYes;
    return o;
}

bool Tqvqkdedns::runReport()
{
    Context& c = ctx();
    const QString mode = c.printmode;
    const QString ask = mode == QLatin1String("E") ? QStringLiteral("Are you sure you want to create this Excel File?")
                        : mode == QLatin1String("F") ? kPdfQuestion
                                                     : kPreviewQuestion;
    bool sent = false;
    if (dialogs().confirm(ask)) {
        settleYesNo(cmbnewpage);
        sent = stdDednReport(dednOptions());
    }
    // A preview or a PDF closes the screen, whatever the answer; the spreadsheet leaves it open.
    if (mode != QLatin1String("E"))
        btnexit->click();
    return sent;
}

void Tqvqkdedns::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

Tqvqcototgn::Tqvqcototgn(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqcototgn"), QStringLiteral("Control Totals Bfwd / Cfwd Totals"), parent)
{
    pptRangeShown = false;
    employeeRangeShown = false;
    cmbnewpage->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));
    btnexcel->setText(QStringLiteral("Create &Excel File"));
    edtscryear = shown(this, QStringLiteral("edtscryear"));
    edtpaydate = shown(this, QStringLiteral("edtpaydate"));
    dbgcodate = new QTableWidget(0, 2, this);
    dbgcodate->setObjectName(QStringLiteral("dbgcodate"));
    dbgcodate->setHorizontalHeaderLabels({QStringLiteral("Period"), QStringLiteral("Pay Date")});
    dbgcodate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgcodate->setToolTip(QStringLiteral("Click on Pay Period Date you want to change"));
    lblnostra = label(this, QStringLiteral("lblnostra"), QStringLiteral("US$ Amounts"));
    cmbnostra = yesNoBox(QStringLiteral("cmbnostra"), QStringLiteral("lblnostra2"), QString(), kNo);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnostra2")))
        l->hide();
    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("lblscryear"), QStringLiteral("Tax Year")), 0, 0);
    grid->addWidget(edtscryear, 0, 1);
    grid->addWidget(label(this, QStringLiteral("lblpaydate"), QStringLiteral("Current Pay Date")), 1, 0);
    grid->addWidget(edtpaydate, 1, 1);
    grid->addWidget(lblnostra, 2, 0);
    grid->addWidget(cmbnostra, 2, 1);
    grid->addWidget(dbgcodate, 3, 0, 1, 2);
    options->addLayout(grid, optionRows++, 0, 1, 2);
    edtscryear->installEventFilter(this);
    connect(cmbnostra, &QComboBox::currentTextChanged, this, [this] { cmbnostraChange(); });
}

void Tqvqcototgn::activateOptions()
{
    Context& c = ctx();
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.viewyear));
    yearSetUp();
}

void Tqvqcototgn::yearSetUp()
{
    Context& c = ctx();
    c.viewyear = edtscryear->text().toInt();
    {
        const YearBoxes boxes(edtscryear, nullptr, nullptr);
        a137thisyrlastyr();
    }
    edtscryear->setText(QString::number(c.viewyear));
    a312storenstusage();
    c.callmode = QStringLiteral("C");
    const QString mode = c.periodmode.trimmed();
    const bool both = (mode != QLatin1String("N") && mode != QLatin1String("A")) || mode != c.p7flag122.trimmed();
    {
        const QSignalBlocker b(cmbnostra);
        cmbnostra->setCurrentText(both ? kYes : kNo);
    }
    cmbnostra->setVisible(both);
    lblnostra->setVisible(both);
    imgexcel->setVisible(true);
    // The viewed year's calendar.
    dbgcodate->setRowCount(0);
    for (int p = 1; p < int(c.periodpayday.size()); ++p) {
        const QString payday = c.periodpayday[size_t(p)];
        if (payday.isEmpty())
            continue;
        const int row = dbgcodate->rowCount();
        dbgcodate->insertRow(row);
        dbgcodate->setItem(row, 0, new QTableWidgetItem(QString::number(p)));
        dbgcodate->setItem(row, 1, new QTableWidgetItem(payday));
    }
    buildFileName();
}

QString Tqvqcototgn::fileTitle() const
{
    return QStringLiteral(" YTD Bfwd - Cfwd") + (!cmbnostra->isHidden() && cmbnostra->currentText() == kYes ? QStringLiteral(" US$") : QString());
}

void Tqvqcototgn::cmbnostraChange()
{
    settleYesNo(cmbnostra);
    imgexcel->setVisible(cmbnostra->currentText() == kYes);
    buildFileName();
}

void Tqvqcototgn::edtscryearClick()
{
    Context& c = ctx();
    c.kindletter = QStringLiteral("G");
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    rangeDialogs().showperiodrange();
    edtscryear->setText(QString::number(c.viewyear));
    yearSetUp();
}

QString Tqvqcototgn::question(const QString& printmode) const
{
    return printmode == QLatin1String("E") ? QString() : ReportFrameScreen::question(printmode);
}

bool Tqvqcototgn::runReport()
{
    const QString mode = ctx().printmode;
    const bool usd = !cmbnostra->isHidden() && cmbnostra->currentText() == kYes;
    const bool sent = bfcfReport(ctx().viewyear, usd);
    // The comma-separated file closes the screen.
    if (mode == QLatin1String("E"))
        btnexit->click();
    return sent;
}

void Tqvqcototgn::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqcototgn::eventFilter(QObject* watched, QEvent* e)
{
    if (edtscryear && watched == edtscryear && e->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

void installPayRunCheckScreens()
{
    screens().registerScreen(QStringLiteral("Tqvqcototgn"), [](QWidget* parent) -> QDialog* { return new Tqvqcototgn(parent); });
    screens().registerScreen(QStringLiteral("Tqvqkdedns"), [](QWidget* parent) -> QDialog* { return new Tqvqkdedns(parent); });
    screens().registerScreen(QStringLiteral("Tqvqhtran"), [](QWidget* parent) -> QDialog* { return new Tqvqhtran(parent); });
}

} // namespace qv
