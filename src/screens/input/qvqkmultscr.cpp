// The multiple cost centre report screen.
#include "screens/input/qvqkmultscr.h"

#include "common/boxkey.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/multcostreport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// The heading boxes come from the PeriodHeading base, so makePeriodHeading() runs before
// addCostRangeHead() lays them out. The lists, range, file name and folders are filled later, by
// FormActivate() on the first show.
Tqvqkmult::Tqvqkmult(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqkmult"));
    setWindowTitle(QStringLiteral("Multiple Cost Centre Report"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    edtfromcost = makeEdit(this, "edtfromcost", false);
    edttocost = makeEdit(this, "edttocost", false);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", false);
    edtpfolder = makeEdit(this, "edtpfolder", false);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edttcount = makeEdit(this, "edttcount", true);
    dbgfrom = makeGrid(this, "dbgfrom", {QStringLiteral("Cost"), QStringLiteral("Description")});
    dbgto = makeGrid(this, "dbgto", {QStringLiteral("Cost"), QStringLiteral("Description")});
    // The period in hand (tax year, updates this year, period and pay days left), then the range.
    int r = addCostRangeHead(this, g,
                             {edtcompany, {edttaxyear, edtupdates, edtperiod, edtpdaysleft}, edtfromcost, edttocost, dbgfrom, dbgto});
    g->addWidget(new QLabel(QStringLiteral("File Name"), this), r, 0);
    g->addWidget(edtfilename, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Excel Folder"), this), r, 0);
    g->addWidget(edtfolder, r, 1);
    g->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), r, 2);
    g->addWidget(edtpfolder, r++, 3);
    g->addWidget(edtnumber, r, 0);
    g->addWidget(new QLabel(QStringLiteral("Records Read"), this), r, 1);
    g->addWidget(edtcount, r, 2);
    // r was not advanced after the row above, hence r + 1 for this one.
    g->addWidget(new QLabel(QStringLiteral("Employees to Print"), this), r + 1, 1);
    g->addWidget(edttcount, r + 1, 2);
    top->addLayout(g);
    top->addWidget(gaugePaygen);
    auto* bar = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel CSV File (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    for (QWidget* w : std::initializer_list<QWidget*>{btnpreview, btnpdf, btnexcel, btnexit}) bar->addWidget(w);
    bar->addStretch();
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel}) bar->addWidget(b);
    top->addLayout(bar);

    // The button and the image of an output call output() with the same letter, so the two behave
    // alike; a change to one connection needs the same change to the other.
    connect(btnpreview, &QPushButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(btnexcel, &QPushButton::clicked, this, [this] { output(QStringLiteral("E")); });
    connect(imgexcel, &QToolButton::clicked, this, [this] { output(QStringLiteral("E")); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // costs_ and the two grids are filled in the same loop, so the clicked row is also the index
    // into costs_.
    connect(dbgfrom, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < costs_.size()) edtfromcost->setText(costs_.at(row));
    });
    connect(dbgto, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < costs_.size()) edttocost->setText(costs_.at(row));
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    // F10 is the spreadsheet's key (the PDF has its button only).
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("E")); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

// Loads on the first show only. A second FormActivate() would empty the company's work list again
// and append the cost centres to costs_ and the grids a second time.
void Tqvqkmult::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Empties the work list, then fills the grids and boxes. a01rdcompandparam() comes first since the
// later steps use c.c2comp and a parameter flag from the context.
void Tqvqkmult::FormActivate()
{
    Context& c = ctx();
    a01rdcompandparam();
    showPeriodHeading();
    // The work list holds nothing until a run fills it.
    try {
        // Limited to the company in hand, so rows of other companies in QVCMASTER stay. A database
        // error is shown and the screen opens all the same.
        dm().ibquorin.exec(QStringLiteral("delete from QVCMASTER where E3COMP = ?"), {c.c2comp});
        dm().ibquorin.commit();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ? and C1COST <> 'zzzzzz' order by C1COST"),
                                     {c.c2comp});
    while (q.next()) {
        // Trimmed for display, so a code stored as '     1' reads '1'; output() brings back the
        // padded form.
        costs_ << q.value(0).toString().trimmed();
        for (QTableWidget* t : {dbgfrom, dbgto}) appendGridRow(t, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    // value(0) gives an empty string on an empty list, whereas last() needs at least one entry,
    // hence the test in the next line.
    edtfromcost->setText(costs_.value(0));
    edttocost->setText(costs_.isEmpty() ? QString() : costs_.last());
    // p7flag109 decides the extension of the spreadsheet file; output() calls rep::writeCsv() with
    // either one.
    ext_ = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    edtfilename->setText(multCostFileName());
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// The name box holds no extension, so one name serves both kinds of file: folder 'C:/out' and name
// 'ABC' give 'C:/out/ABC.csv' here and, with the same folder, 'C:/out/ABC.pdf' in pdfPath().
QString Tqvqkmult::excelPath() const { return QDir(edtfolder->text()).filePath(edtfilename->text() + QLatin1Char('.') + ext_); }

QString Tqvqkmult::pdfPath() const { return QDir(edtpfolder->text()).filePath(edtfilename->text() + QStringLiteral(".pdf")); }

// Asks, runs the report, then previews or writes it. A mode other than 'P' and 'F' is taken as the
// spreadsheet. False comes back when the question is refused, the run fails or the document is not
// sent, and the screen then stays open for another try.
bool Tqvqkmult::output(const QString& mode)
{
    const QString question = mode == QLatin1String("P")   ? QStringLiteral("Are you sure you want to Preview this Report?")
                             : mode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                          : QStringLiteral("Are you sure you want to Create this Excel File?");
    if (!dialogs().confirm(question)) return false;
    MultReportOptions o;
    // The range in the cost centres' stored, right-justified form.
    o.fromCost = boxKey(edtfromcost->text(), KeyKind::CostCentre);
    o.toCost = boxKey(edttocost->text(), KeyKind::CostCentre);
    const QDateTime now = QDateTime::currentDateTime();
    o.runOn = now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("hh:mm"));
    // p lives on the stack and the lambda refers to it. The connection goes when p is destroyed on
    // return, so no disconnect is needed.
    Progress p;
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtnumber->setText(p.caption());
        edtcount->setText(QString::number(p.count()));
    });
    MultReportRun r;
    // The document and the number printed come back in r, so nothing may be sent before this has
    // succeeded.
    if (!runMultCostReport(o, mode, r, &p)) return false;
    edttcount->setText(QString::number(r.printed));
    bool sent = false;
    if (mode == QLatin1String("P")) {
        sent = rep::previewDocument(r.doc, 100);
    } else {
        const QString path = mode == QLatin1String("F") ? pdfPath() : excelPath();
        // Creates missing folders. If that fails, the writer fails too and its text reaches the
        // user through error.
        QDir().mkpath(QFileInfo(path).path());
        QString error;
        sent = mode == QLatin1String("F") ? rep::writePdf(r.doc, path, &error) : rep::writeCsv(r.doc, path, &error);
        if (!sent) dialogs().error(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
    }
    if (sent) accept();
    return sent;
}

} // namespace qv
