/*
 * Collects the options for a loan cost report, runs the report and sends the result to a preview,
 * a CSV file or a PDF. The constructor builds and wires the widgets, and the first show runs
 * FormActivate to fill in the defaults. Changes to the options go through optionsChanged, which
 * tidies typed text, shows or hides dependent boxes and ends in buildfilename. output() then takes
 * the choices from options() and the target from excelPath() or pdfPath(). The chosen code and
 * minimum balance live in code_ and minbal_ rather than being read back from their boxes, while
 * folders and mode flags come from the shared Context.
 */
#include "screens/input/qvqgloancostscr.h"
#include "screens/common/namedwidgets.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "input/loancapture.h"
#include "input/loancostreport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/inputcontrols.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QStringList kYesNo{QStringLiteral("Yes"), QStringLiteral("No")};

// The match is exact and case-sensitive, so "yes" or an empty box counts as No.
bool isYes(const QComboBox* b) { return b->currentText() == QLatin1String("Yes"); }

} // namespace

Tqvqgloancost::Tqvqgloancost(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqgloancost"));
    setWindowTitle(loanCostTitle());
    auto* top = new QVBoxLayout(this);
    status_.build(this, top);
    // The status boxes take digits and backspace only, as the other screens' do.
    auto* statusKeys = new NumericKeys(this, true);
    for (QLineEdit* e : {status_.edtcompany, status_.edtcompanyname, status_.edttaxyear, status_.edtperiod, status_.edtpaydate})
        e->installEventFilter(statusKeys);

    auto* form = new QFormLayout;
    cmbprint = makeCombo(this, "cmbprint", loanCostOptionTexts(), ComboForm{.editable = true});
    form->addRow(QStringLiteral("Print Option"), cmbprint);
    cmbspecific = makeCombo(this, "cmbspecific", kYesNo, ComboForm{.editable = true, .current = QStringLiteral("No")});
    form->addRow(QStringLiteral("Print Specific Loan Code"), cmbspecific);
    edtloancode = makeEdit(this, "edtloancode", true);
    edtloandesc = makeEdit(this, "edtloandesc", true);
    lblcode = new QLabel(QStringLiteral("Loan Code"), this);
    auto* code = new QHBoxLayout;
    code->addWidget(edtloancode);
    code->addWidget(edtloandesc);
    form->addRow(lblcode, code);
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    form->addRow(QString(), dbgdedn);
    cmbabsent = makeCombo(this, "cmbabsent", kYesNo, ComboForm{.editable = true, .current = QStringLiteral("No")});
    lblabsent = new QLabel(QStringLiteral("Print Absent Employees"), this);
    form->addRow(lblabsent, cmbabsent);
    cmbcurrent = makeCombo(this, "cmbcurrent", kYesNo, ComboForm{.editable = true, .current = QStringLiteral("Yes")});
    lblcurrent = new QLabel(QStringLiteral("Include Current Deduction"), this);
    form->addRow(lblcurrent, cmbcurrent);
    cmbclear = makeCombo(this, "cmbclear", kYesNo, ComboForm{.editable = true, .current = QStringLiteral("No")});
    lblclear = new QLabel(QStringLiteral("Print if Cleared after Current Dedn"), this);
    form->addRow(lblclear, cmbclear);
    edtminbal = makeEdit(this, "edtminbal", false);
    lblminbal = new QLabel(QStringLiteral("Minimum Balance"), this);
    form->addRow(lblminbal, edtminbal);
    cmbnewpage = makeCombo(this, "cmbnewpage", kYesNo, ComboForm{.editable = true, .current = QStringLiteral("No")});
    form->addRow(QStringLiteral("Change Page for New Cost Centre"), cmbnewpage);
    edtfilename = makeEdit(this, "edtfilename", true);
    form->addRow(QStringLiteral("Excel File Name"), edtfilename);
    edtfolder = makeEdit(this, "edtfolder", true);
    form->addRow(QStringLiteral("Excel Folder"), edtfolder);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    form->addRow(QStringLiteral("PDF Folder"), edtpfolder);
    top->addLayout(form);

    auto* prog = new QFormLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edttcount = makeEdit(this, "edttcount", true);
    prog->addRow(QStringLiteral("Employee"), edtnumber);
    prog->addRow(QStringLiteral("Records Read"), edtcount);
    prog->addRow(QStringLiteral("Employees to Print"), edttcount);
    top->addLayout(prog);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    gaugePaygen->hide();
    top->addWidget(gaugePaygen);

    auto* images = new QHBoxLayout;
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    for (QToolButton* b : {imgpreview, imgexcel, imgpdf, imgexit}) images->addWidget(b);
    top->addLayout(images);

    connect(imgpreview, &QToolButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(imgexcel, &QToolButton::clicked, this, [this] { output(QStringLiteral("E")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    // Each combo needs both signals: textActivated covers a pick from the list, editingFinished
    // covers typed text. The filter goes on the inner line edit because in an editable combo that
    // child, not the combo itself, receives the mouse clicks.
    for (QComboBox* b : {cmbprint, cmbspecific, cmbabsent, cmbcurrent, cmbclear, cmbnewpage}) {
        connect(b, &QComboBox::textActivated, this, [this] { optionsChanged(); });
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this] { optionsChanged(); });
        b->lineEdit()->installEventFilter(this);
    }
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) { takeCode(r); });
    connect(edtminbal, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const double v = edtminbal->text().trimmed().toDouble(&ok);
        minbal_ = ok ? v : 0;
        edtminbal->setText(formatFloat(minbal_, QStringLiteral("0.00")));
    });
    for (QLineEdit* e : {edtfolder, edtpfolder, edtminbal}) e->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Spreadsheet, [this] { output(QStringLiteral("E")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
}

// Qt sends a show event each time the dialog reappears; started_ keeps a later one from resetting
// the user's choices to the defaults.
void Tqvqgloancost::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        FormActivate();
    }
}

// Handles double-clicks on the option boxes and single clicks on the balance and folder boxes.
// Returning true swallows the event, so the line edit does not also act on it, for example by
// selecting a word; everything else passes on to QDialog.
bool Tqvqgloancost::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A double-click steps the option or switches Yes and No.
        for (QComboBox* b : {cmbprint, cmbspecific, cmbabsent, cmbcurrent, cmbclear, cmbnewpage})
            if (watched == b->lineEdit()) {
                // The position is looked up from the text, since typed text need not match the
                // combo's current index. Unknown text gives -1, so the step lands on entry 0; with
                // four entries, the last goes from 3 to (3 + 1) % 4 = 0.
                if (b == cmbprint)
                    b->setCurrentIndex((b->findText(b->currentText()) + 1) % b->count());
                else
                    b->setCurrentText(isYes(b) ? QStringLiteral("No") : QStringLiteral("Yes"));
                // Setting a combo from code emits neither textActivated nor editingFinished, so
                // the refresh has to be called here.
                optionsChanged();
                return true;
            }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        Context& c = ctx();
        // A click empties the box ready for a new figure, and the event still reaches the line
        // edit. minbal_ keeps its old value until editing finishes.
        if (watched == edtminbal) {
            edtminbal->clear();
        } else if (watched == edtfolder || watched == edtpfolder) {
            // The folder dialog is a hook that may be unset, so it is tested before anything in
            // the context is changed.
            if (!rangeDialogs().showexfolder) {
                dialogs().message(kScreenNotBuilt);
                return true;
            }
            const bool pdf = watched == edtpfolder;
            c.outfileext = pdf ? QStringLiteral("pdf") : (c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv"));
            // ext_ serves only the Excel path, so a click on the PDF folder must leave it alone;
            // pdfPath() adds its own ending.
            if (!pdf) ext_ = c.outfileext;
            rangeDialogs().showexfolder();
            buildfilename();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Sets the defaults first and calls optionsChanged last, so that visibility, file name and folder
// boxes are worked out from the finished state.
void Tqvqgloancost::FormActivate()
{
    a003startup();
    Context& c = ctx();
    status_.show();
    setWindowTitle(loanCostTitle());
    const std::vector<LoanCode> codes = loanCodes();
    dbgdedn->setRowCount(0);
    for (const LoanCode& lc : codes) appendGridRow(dbgdedn, {QString::number(lc.code), lc.desc});
    // The two boxes and code_ must agree, because options() reads code_ and not the text. This
    // default takes effect only once cmbspecific is Yes.
    edtloancode->setText(QStringLiteral("501"));
    edtloandesc->setText(loanCodeOf(501).desc);
    code_ = 501;
    cmbcurrent->setCurrentText(QStringLiteral("Yes"));
    cmbprint->setCurrentIndex(0);
    c.staffscope = QStringLiteral("C");
    b58companyfolder();
    edtminbal->setText(QStringLiteral("0.00"));
    optionsChanged();
}

// The combos are editable, so any text may arrive here; each is first forced back to a listed
// value, since the tests below and options() rely on it. Current Deduction falls back to Yes, the
// other Yes/No boxes to No.
void Tqvqgloancost::optionsChanged()
{
    if (cmbprint->findText(cmbprint->currentText()) < 0) cmbprint->setCurrentText(QStringLiteral("Outstanding Balances"));
    for (QComboBox* b : {cmbspecific, cmbabsent, cmbclear, cmbnewpage})
        if (b->currentText() != QLatin1String("Yes") && b->currentText() != QLatin1String("No")) b->setCurrentText(QStringLiteral("No"));
    if (cmbcurrent->currentText() != QLatin1String("Yes") && cmbcurrent->currentText() != QLatin1String("No"))
        cmbcurrent->setCurrentText(QStringLiteral("Yes"));
    const QChar option = loanCostOptionLetter(cmbprint->currentText());
    const bool balances = option == QLatin1Char('A');
    // The absent question is dropped for option J and whenever the context's report number is 2.
    const bool absent = option != QLatin1Char('J') && ctx().reportno != 2;
    lblabsent->setVisible(absent);
    cmbabsent->setVisible(absent);
    for (QWidget* w : std::initializer_list<QWidget*>{lblcurrent, cmbcurrent, lblclear, cmbclear}) w->setVisible(balances);
    const bool minimum = balances && !isYes(cmbclear);
    lblminbal->setVisible(minimum);
    edtminbal->setVisible(minimum);
    // minbal_ is passed on by options() whether or not its box shows, so it is zeroed when the
    // option has no balances. Returning to balances starts again from 0.00.
    if (!balances) {
        minbal_ = 0;
        edtminbal->setText(QStringLiteral("0.00"));
    }
    const bool specific = isYes(cmbspecific);
    for (QWidget* w : std::initializer_list<QWidget*>{lblcode, edtloancode, edtloandesc, dbgdedn}) w->setVisible(specific);
    buildfilename();
}

// Keeps code_ and both boxes in step with the clicked row. A row without a code cell is ignored,
// and a code that is not a number becomes 0, which output() refuses when a specific code is
// wanted.
void Tqvqgloancost::takeCode(int row)
{
    if (!dbgdedn->item(row, 0)) return;
    code_ = dbgdedn->item(row, 0)->text().toInt();
    edtloancode->setText(dbgdedn->item(row, 0)->text());
    edtloandesc->setText(dbgdedn->item(row, 1) ? dbgdedn->item(row, 1)->text() : QString());
    buildfilename();
}

// Takes a snapshot of the screen for both the report run and the file name. Code 0 means that no
// specific loan code was asked for.
LoanCostOptions Tqvqgloancost::options() const
{
    LoanCostOptions o;
    o.option = loanCostOptionLetter(cmbprint->currentText());
    o.code = isYes(cmbspecific) ? code_ : 0;
    // A hidden absent box counts as No whatever its text. isVisibleTo asks whether the box would
    // show along with the dialog, so the answer is right even while the dialog itself is not on
    // screen.
    o.absent = cmbabsent->isVisibleTo(this) && isYes(cmbabsent);
    o.includeCurrent = isYes(cmbcurrent);
    o.cleared = isYes(cmbclear);
    o.minbal = minbal_;
    o.newPage = isYes(cmbnewpage);
    o.yearMode = ctx().historymode == QLatin1String("Y");
    return o;
}

// The name depends on the options, so this must run after each change to them. The folder boxes
// are overwritten from the context, which is where a different folder has to be set.
void Tqvqgloancost::buildfilename()
{
    const Context& c = ctx();
    edtfilename->setText(loanCostFileName(options()));
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// Folder "out", name "loans" and ext_ "csv" give out/loans.csv.
QString Tqvqgloancost::excelPath() const { return QDir(edtfolder->text()).filePath(edtfilename->text() + QLatin1Char('.') + ext_); }

QString Tqvqgloancost::pdfPath() const { return QDir(edtpfolder->text()).filePath(edtfilename->text() + QStringLiteral(".pdf")); }

// Mode P previews, F writes a PDF and any other value writes the Excel file. Returns false if the
// user declines, no code is chosen, the run fails or the output cannot be produced.
bool Tqvqgloancost::output(const QString& mode)
{
    const QString question = mode == QLatin1String("P")   ? QStringLiteral("Are you sure you want to Preview this report?")
                             : mode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                          : QStringLiteral("Are you sure you want to create this Excel File?");
    if (!dialogs().confirm(question)) return false;
    const LoanCostOptions o = options();
    // Without this stop, a code of 0 would reach the report looking the same as no specific code.
    if (isYes(cmbspecific) && code_ == 0) {
        dialogs().message(QStringLiteral("Please choose the Loan Code"));
        return false;
    }
    Progress& p = progress();
    gaugePaygen->show();
    // The images stay hidden during the run so that a click cannot start a second one or close the
    // screen.
    for (QToolButton* b : {imgpreview, imgexcel, imgpdf, imgexit}) b->hide();
    // The Progress object is shared and outlives this call, so the connection is dropped after the
    // run; otherwise each run would add another handler.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    LoanCostReport r;
    const bool ran = runloancost(o, mode, r, &p);
    disconnect(conn);
    gaugePaygen->hide();
    for (QToolButton* b : {imgpreview, imgexcel, imgpdf, imgexit}) b->show();
    // Tested only after the gauge and images are restored, so a failed run leaves the screen
    // usable.
    if (!ran) return false;
    edttcount->setText(QString::number(r.employees));
    QString error;
    // A preview returns here, before any path is built or folder created.
    if (mode == QLatin1String("P")) return rep::previewDocument(r.doc, 100);
    const QString path = mode == QLatin1String("F") ? pdfPath() : excelPath();
    // Creates missing parent folders too. Its result is not checked, as a folder that could not be
    // made shows up as a write error below.
    QDir().mkpath(QFileInfo(path).path());
    const bool written = mode == QLatin1String("F") ? rep::writePdf(r.doc, path, &error) : rep::writeCsv(r.doc, path, &error);
    if (!written) {
        dialogs().message(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

} // namespace qv
