// The daily cost reports screen.
#include "screens/input/qvqkdailyscr.h"

#include "common/boxkey.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/dailycost.h"
#include "input/dailywork.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

// Builds the widgets and wires them but reads no data: the grids, the range and the day are filled
// by FormActivate() on the first show. makePeriodHeading() has to run before addCostRangeHead(),
// which is handed the heading boxes (edtcompany and the rest) that come from the PeriodHeading
// base.
Tqvqkdaily::Tqvqkdaily(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqkdaily"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    edtfromcost = makeEdit(this, "edtfromcost", false);
    edttocost = makeEdit(this, "edttocost", false);
    edtday = makeEdit(this, "edtday", EditForm{.hint = QStringLiteral("Day of the Month for Daily Costing")});
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", false);
    edtpfolder = makeEdit(this, "edtpfolder", false);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    cmbspecific = makeCombo(this, "cmbspecific", {QStringLiteral("Yes"), QStringLiteral("No")});
    cmbselect = makeCombo(this, "cmbselect", {QStringLiteral("All"), QStringLiteral("Cash Paid"), QStringLiteral("Net")});
    cmbpmethod = makeCombo(this, "cmbpmethod", {QStringLiteral("All")});
    dbgfrom = makeGrid(this, "dbgfrom", {QStringLiteral("Cost"), QStringLiteral("Description")});
    dbgto = makeGrid(this, "dbgto", {QStringLiteral("Cost"), QStringLiteral("Description")});
    // The period in hand (tax year, updates this year, period and pay days left), then the range.
    int r = addCostRangeHead(this, g,
                             {edtcompany, {edttaxyear, edtupdates, edtperiod, edtpdaysleft}, edtfromcost, edttocost, dbgfrom, dbgto});
    g->addWidget(new QLabel(QStringLiteral("Specific Day"), this), r, 0);
    g->addWidget(cmbspecific, r, 1);
    g->addWidget(edtday, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("All / Cash / Net"), this), r, 0);
    g->addWidget(cmbselect, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Payment Method"), this), r, 2);
    g->addWidget(cmbpmethod, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("File Name"), this), r, 0);
    g->addWidget(edtfilename, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Excel Folder"), this), r, 0);
    g->addWidget(edtfolder, r, 1);
    g->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), r, 2);
    g->addWidget(edtpfolder, r++, 3);
    g->addWidget(edtnumber, r, 0);
    g->addWidget(new QLabel(QStringLiteral("Daily Records"), this), r, 1);
    g->addWidget(edtcount, r, 2);
    top->addLayout(g);
    top->addWidget(gaugePaygen);
    auto* bar = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel CSV File (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnpreview, btnpdf, btnexcel, btnexit}) bar->addWidget(w);
    top->addLayout(bar);

    connect(btnpreview, &QPushButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(btnexcel, &QPushButton::clicked, this, [this] { output(QStringLiteral("E")); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // Row n of either grid is costs_ item n, because FormActivate() appends to the three together;
    // sorting or filtering one grid would break that. The test keeps a row without an entry from
    // reaching at().
    connect(dbgfrom, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < costs_.size()) edtfromcost->setText(costs_.at(row));
    });
    connect(dbgto, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < costs_.size()) edttocost->setText(costs_.at(row));
    });
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { edtday->setVisible(cmbspecific->currentText() == QLatin1String("Yes")); });
    connect(cmbselect, &QComboBox::currentTextChanged, this, [this] { buildfilename(); });
    stepOnDoubleClick(cmbselect, {QStringLiteral("All"), QStringLiteral("Cash Paid"), QStringLiteral("Net")}, [this] { buildfilename(); });
    // The payment method: the shared handlers (a double-click steps to the next method).
    ComboHandlers pm;
    pm.change = [](TextField& f) { n86chgpmethod(f); };
    pm.dblclick = [](TextField& f) { n87dblpmethod(f); };
    pm.active = [this] { return activated_; };
    wireCombo(cmbpmethod, std::move(pm));
    EditHandlers dh;
    dh.exit = [](TextField&) {};
    dh.after = [this] { dayExit(); };
    wireEdit(edtday, std::move(dh));
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    // F10 is the spreadsheet's key (the PDF has its button only).
    keys->on(ScreenKey::Pdf, [this] {
        if (report_ != 3) output(QStringLiteral("E"));
    });
    keys->on(ScreenKey::Leave, [this] { reject(); });
    edtfolder->installEventFilter(this);
    edtpfolder->installEventFilter(this);
}

// A mouse release in either folder box opens the folder dialog. Both folders are then read back
// from the context, whichever box was clicked, and the file name is rebuilt. Returning true ends
// the event here; other events go on to QDialog.
bool Tqvqkdaily::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && (watched == edtfolder || watched == edtpfolder)) {
        if (!rangeDialogs().showexfolder) {
            dialogs().message(kScreenNotBuilt);
            return true;
        }
        Context& c = ctx();
        const bool pdf = watched == edtpfolder;
        c.outfileext = pdf ? QStringLiteral("pdf") : ext_;
        rangeDialogs().showexfolder();
        edtfolder->setText(c.csvfolder);
        edtpfolder->setText(c.pdffolder);
        buildfilename();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// FormActivate() appends to costs_ and the grids without emptying them, so a second run would
// double the entries. The flag limits it to the first show, and is set before the call so that a
// show event arriving meanwhile does not start it again.
void Tqvqkdaily::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Order matters: a01rdcompandparam() comes before the company code and the p7 flags are read from
// the context, report_ is settled before the widgets that depend on it, and buildfilename() comes
// last since it uses report_ and the cmbselect text.
void Tqvqkdaily::FormActivate()
{
    Context& c = ctx();
    a01rdcompandparam();
    // A number outside 1 to 3 falls back to 1, so 0 or 4 opens the report by employee.
    report_ = c.reportno >= 1 && c.reportno <= 3 ? c.reportno : 1;
    setWindowTitle(report_ == 1 ? QStringLiteral("Daily Costs by Employee") : QStringLiteral("Daily Costs by Cost Centre"));
    showPeriodHeading();
    // The 'zzzzzz' record is kept out of the list, so costs_.last() is the highest of the other
    // codes and the default range runs from the first to the last cost centre listed.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ? and C1COST <> 'zzzzzz' order by C1COST"),
                                     {c.c2comp});
    while (q.next()) {
        costs_ << q.value(0).toString().trimmed();
        for (QTableWidget* t : {dbgfrom, dbgto}) appendGridRow(t, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    if (costs_.isEmpty()) dialogs().message(QStringLiteral("No Cost Centres"));
    // With no cost centres the range still gets two ends, '     1' and 'zzzzzz'. Otherwise the
    // boxes hold trimmed codes, and output() turns them into keys again with boxKey().
    edtfromcost->setText(costs_.isEmpty() ? QStringLiteral("     1") : costs_.first());
    edttocost->setText(costs_.isEmpty() ? QStringLiteral("zzzzzz") : costs_.last());
    cmbspecific->setCurrentText(report_ == 2 ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Set directly as well, because a combo that already reads the wanted text sends no
    // currentTextChanged.
    edtday->setVisible(report_ == 2);
    edtday->setText(QString::number(dailyDay()));
    keepEntryText(edtday);
    // Offered when p7flag87 is 'Y' and not for the conversion. While it is hidden, output() uses
    // 'All'.
    cmbselect->setVisible(c.p7flag87 == QLatin1String("Y") && report_ != 3);
    cmbpmethod->clear();
    cmbpmethod->addItems(paymentMethodItems(true));
    cmbpmethod->setCurrentText(QStringLiteral("All"));
    ext_ = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    if (report_ == 3) {
        btnpreview->setText(QStringLiteral("Convert Daily Table"));
        btnpdf->hide();
        btnexcel->hide();
    }
    buildfilename();
}

// Company, title, file date, then the cash or net suffix: company 'ABC' with report 2 and 'Cash
// Paid' gives 'ABC Daily Costs by Cost', the date and ' Cash'. h44filedate() is called before
// vars().filedate is read. The extension is left off because excelPath() and pdfPath() add their
// own.
void Tqvqkdaily::buildfilename()
{
    const Context& c = ctx();
    h44filedate();
    QString name = c.c2comp.trimmed() + QStringLiteral(" Daily Costs") + (report_ == 1 ? QStringLiteral(" by Employee") : QStringLiteral(" by Cost"))
                   + QLatin1Char(' ') + vars().filedate.trimmed();
    if (cmbselect->currentText() == QLatin1String("Cash Paid")) name += QStringLiteral(" Cash");
    if (cmbselect->currentText() == QLatin1String("Net")) name += QStringLiteral(" Net");
    edtfilename->setText(name);
}

// Takes over a changed day. A result of 0 or less from readDailyDay() counts as no day and the
// stored one is kept. The box is rewritten from dailyDay() in both cases, so a refused entry
// disappears, and the new entry text is kept for the next comparison.
void Tqvqkdaily::dayExit()
{
    if (!differsFromEntry(edtday)) return;
    const int day = readDailyDay(edtday->text());
    if (day > 0) setDailyDay(day);
    edtday->setText(QString::number(dailyDay()));
    keepEntryText(edtday);
}

// QDir::filePath() joins the two: folder 'C:/out' and name 'ABC' give 'C:/out/ABC.csv'. An
// absolute name in the file box would be used without the folder.
QString Tqvqkdaily::excelPath() const { return QDir(edtfolder->text()).filePath(edtfilename->text() + QLatin1Char('.') + ext_); }

QString Tqvqkdaily::pdfPath() const { return QDir(edtpfolder->text()).filePath(edtfilename->text() + QStringLiteral(".pdf")); }

bool Tqvqkdaily::output(const QString& mode)
{
    // A shortcut key does not move the focus, so without this call the run would miss a day still
    // being typed.
    if (focusWidget() == edtday) dayExit();
    const QString question = report_ == 3 || mode == QLatin1String("P") ? QStringLiteral("Are you sure you want to Preview this report?")
                             : mode == QLatin1String("F")             ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                                      : QStringLiteral("Are you sure you want to Create this Excel File?");
    if (!dialogs().confirm(question)) return false;
    // Progress is local and the lambda refers to it. The connection ends when p is destroyed on
    // return, so no disconnect is needed.
    Progress p;
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtnumber->setText(p.caption());
        edtcount->setText(QString::number(p.count()));
    });
    if (report_ == 3) {
        DailyConvertResult r;
        if (!convertDailyTable(r, &p)) return false;
        edtcount->setText(QString::number(r.records));
        for (QPushButton* b : {btnpreview, btnpdf, btnexcel}) b->hide();
        return true;
    }
    DailyRunOptions o;
    o.reportNo = report_;
    o.specificDay = cmbspecific->currentText() == QLatin1String("Yes");
    o.day = dailyDay();
    // isVisibleTo(this) asks whether the combo itself was hidden, whatever the state of the
    // dialog, so a hidden choice cannot narrow the run.
    o.select = cmbselect->isVisibleTo(this) ? cmbselect->currentText() : QStringLiteral("All");
    o.pmethod = cmbpmethod->currentText() == QLatin1String("All") ? QStringLiteral("All") : paymentMethodCode(cmbpmethod->currentText(), true);
    DailyRunResult r;
    // The valuation goes first because the document is made from its outcome. The options carry no
    // cost centre range; that is applied in dailyCostDocument(), so changing the range affects
    // what is reported and not what is passed to the valuation.
    if (!runDailyValuation(o, r, &p)) return false;
    edtcount->setText(QString::number(r.marked));
    const QDateTime now = QDateTime::currentDateTime();
    const rep::Document doc = dailyCostDocument(o, mode, boxKey(edtfromcost->text(), KeyKind::CostCentre), boxKey(edttocost->text(), KeyKind::CostCentre),
                                                now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("hh:mm")));
    if (mode == QLatin1String("P")) return rep::previewDocument(doc, 100);
    const QString path = mode == QLatin1String("F") ? pdfPath() : excelPath();
    // Creates missing folders. If that fails, the write below fails as well and its message
    // reaches the user.
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    const bool written = mode == QLatin1String("F") ? rep::writePdf(doc, path, &error) : rep::writeCsv(doc, path, &error);
    if (!written) dialogs().error(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
    else reportFileWritten(path, mode != QLatin1String("F"));
    return written;
}

} // namespace qv
