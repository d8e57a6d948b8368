/*
 * Collects the choices for reading payroll sections from files, runs sections::readSections with
 * them and shows how the run goes. FormActivate sets the starting values on the first show, and
 * the change handlers then keep dependent fields in step. btnreadClick turns the boxes into
 * ReaderOptions through options() and starts the reader, which reports back through lineRead. That
 * stores the latest figures in shown_, and showProgress, connected to the shared progress object,
 * writes them to the screen.
 */
#include "screens/backup/qvsplitscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {
using flagtext::kYes;
using flagtext::kNo;
// Anything but the exact text of kYes counts as No, including a half-typed entry.
bool yes(const QComboBox* b) { return b->currentText() == kYes; }
} // namespace

Tqvsplit::Tqvsplit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvsplit"));
    setWindowTitle(QStringLiteral("Read Excel Files splitting a Toskane Payroll"));
    buildForm();
    connect(&progress(), &Progress::changed, this, &Tqvsplit::showProgress);
}

void Tqvsplit::buildForm()
{
    // three columns: the options, the section groups with the file name, the progress of a run
    QGridLayout* grids[3] = {new QGridLayout, new QGridLayout, new QGridLayout};
    int rows[3] = {0, 0, 0};
    int col = 0;
    // A No/Yes box whose typed keys the screen sees first.
    const auto yesNo = [this](const char* name) {
        QComboBox* b = makeCombo(this, name, {kNo, kYes}, {.editable = true});
        b->lineEdit()->installEventFilter(this);
        return b;
    };
    // Adds a captioned row to the column that col names at the time of the call. col is captured
    // by reference, so setting it to 1 or 2 further down moves the later rows to that column; each
    // column counts its own rows.
    auto add = [&](const QString& caption, QWidget* w, QWidget* w2 = nullptr) {
        QGridLayout* g = grids[col];
        int& row = rows[col];
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(w, row, 1);
        if (w2) g->addWidget(w2, row, 2);
        ++row;
    };
    cmbclear = yesNo("cmbclear");
    add(QStringLiteral("Clear Existing Files"), cmbclear);
    edtincomp = makeEdit(this, "edtincomp", EditForm{.maxLength = 3});
    add(QStringLiteral("Input Company Code"), edtincomp);
    cmboneppt = yesNo("cmboneppt");
    add(QStringLiteral("Write to New Pay Point"), cmboneppt);
    dbgppt = makeNamed<QTableWidget>(this, "dbgppt", 0, 2);
    dbgppt->setHorizontalHeaderLabels({QStringLiteral("Ppt"), QStringLiteral("Name")});
    dbgppt->setMaximumHeight(110);
    edtppt = makeEdit(this, "edtppt", true);
    edtpdesc = makeEdit(this, "edtpdesc", true);
    add(QStringLiteral("Specific Pay Point"), edtppt, edtpdesc);
    grids[0]->addWidget(dbgppt, rows[0]++, 1, 1, 2);
    cmbnewno = yesNo("cmbnewno");
    add(QStringLiteral("Renumber Imported Staff"), cmbnewno);
    edtnewno = makeEdit(this, "edtnewno", false);
    edtnewno->installEventFilter(this);
    add(QStringLiteral("First New Number"), edtnewno);
    cmbsuffix = yesNo("cmbsuffix");
    add(QStringLiteral("Do Files have a suffix?"), cmbsuffix);
    edtsuffix = makeEdit(this, "edtsuffix", false);
    add(QStringLiteral("File Extension"), edtsuffix);
    cmball = yesNo("cmball");
    add(QStringLiteral("Import all tables"), cmball);
    cmbytd = yesNo("cmbytd");
    add(QStringLiteral("Import YTD"), cmbytd);
    cmbtable = yesNo("cmbtable");
    add(QStringLiteral("Delete New Number Table"), cmbtable);
    col = 1;
    const std::pair<const char*, QString> groups[] = {{"cmbmaster", "Masterfile"}, {"cmbtrans", "Transactions"}, {"cmbcurrent", "Current Earnings"},
                                                      {"cmbytdallow", "YTD Allowances"}, {"cmbytddedn", "YTD Deductions"}, {"cmbmoney", "YTD Money"},
                                                      {"cmbleave", "Leave Transactions"}, {"cmbother", "Other Tables"}, {"cmbstart", "Start Date"}};
    // Matched with groups by position: the first entry of each is cmbmaster. A new section needs
    // an entry in both at the same index, a higher loop bound, and a place in the box lists of
    // FormActivate and cmballChange and in options().
    QComboBox** targets[] = {&cmbmaster, &cmbtrans, &cmbcurrent, &cmbytdallow, &cmbytddedn, &cmbmoney, &cmbleave, &cmbother, &cmbstart};
    for (int i = 0; i < 9; ++i) {
        *targets[i] = yesNo(groups[i].first);
        add(groups[i].second, *targets[i]);
    }
    edtfilename = makeEdit(this, "edtfilename", true);
    add(QStringLiteral("File Name"), edtfilename);
    col = 2;
    edtfile = makeEdit(this, "edtfile", true);
    add(QStringLiteral("File Name"), edtfile);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtnewnumber = makeEdit(this, "edtnewnumber", true);
    add(QStringLiteral("Employee Number"), edtnumber, edtnewnumber);
    edtname = makeEdit(this, "edtname", true);
    add(QStringLiteral("Name"), edtname);
    edtcount = makeEdit(this, "edtcount", true);
    add(QStringLiteral("Employees Read"), edtcount);
    edtempcount = makeEdit(this, "edtempcount", true);
    add(QStringLiteral("Number of Employees"), edtempcount);
    edtreccount = makeEdit(this, "edtreccount", true);
    add(QStringLiteral("Number of Transactions"), edtreccount);
    edtperiod = makeEdit(this, "edtperiod", true);
    add(QStringLiteral("Period"), edtperiod);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    add(QStringLiteral("Start Time"), edtstarttime, edtcurrenttime);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    grids[2]->addWidget(gaugePaygen, rows[2]++, 0, 1, 3);
    dbgmaster = makeNamed<QTableWidget>(this, "dbgmaster", 0, 3);
    dbgmaster->setMaximumHeight(150);
    dbgmaster->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Pay Point"), QStringLiteral("Name")});
    grids[2]->addWidget(dbgmaster, rows[2]++, 0, 1, 3);
    btnread = makeButton(this, "btnread", QStringLiteral("Read &Excel Input Files (F9)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit"), {.enterMayPress = true});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnread);
    buttons->addStretch();
    buttons->addWidget(btnexit);
    auto* columns = new QHBoxLayout;
    for (QGridLayout* g : grids) {
        auto* box = new QVBoxLayout;
        box->addLayout(g);
        box->addStretch();
        columns->addLayout(box);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    connect(btnread, &QPushButton::clicked, this, &Tqvsplit::btnreadClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    connect(cmball, &QComboBox::currentTextChanged, this, &Tqvsplit::cmballChange);
    connect(cmboneppt, &QComboBox::currentTextChanged, this, &Tqvsplit::cmbonepptChange);
    connect(cmbnewno, &QComboBox::currentTextChanged, this, &Tqvsplit::cmbnewnoChange);
    connect(cmbsuffix, &QComboBox::currentTextChanged, this, &Tqvsplit::cmbsuffixChange);
    connect(cmbmaster, &QComboBox::currentTextChanged, this, &Tqvsplit::cmbmasterChange);
    for (QComboBox* b : {cmbytd, cmbtable})
        connect(b, &QComboBox::currentTextChanged, this, [b] {
            // Setting kNo fires this handler again, but that text passes the test, so it ends
            // there.
            if (b->currentText() != kYes && b->currentText() != kNo) b->setCurrentText(kNo);
        });
    connect(edtincomp, &QLineEdit::editingFinished, this, &Tqvsplit::buildFileName);
    connect(edtsuffix, &QLineEdit::editingFinished, this, &Tqvsplit::buildFileName);
    connect(dbgppt, &QTableWidget::cellClicked, this, [this](int r, int) {
        edtppt->setText(dbgppt->item(r, 0)->text());
        edtpdesc->setText(dbgppt->item(r, 1)->text());
        buildFileName();
    });
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this] {
        if (!progress().running()) close();
    });
    keys_->on(ScreenKey::Save, [this] { btnreadClick(); });
}

// A double click in a Yes/No box flips it: kYes becomes kNo, any other text becomes kYes, and the
// event still goes on to the line edit. In edtnewno a key that refuseNumberKey turns down is
// swallowed by returning true and does not reach the field.
bool Tqvsplit::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox* b : findChildren<QComboBox*>())
            if (b->lineEdit() == watched) b->setCurrentText(b->currentText() == kYes ? kNo : kYes);
    } else if (e->type() == QEvent::KeyPress && watched == edtnewno) {
        if (refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount)) return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvsplit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// The nine section boxes are first set to No, then cmball goes to Yes and cmballChange sets them
// to Yes, so the screen starts with all nine on and hidden. The handlers are also called directly,
// because a box that already holds the new text sends no change signal and its dependent fields
// would not be updated.
void Tqvsplit::FormActivate()
{
    Context& c = ctx();
    a003startup();
    cmbclear->setCurrentText(kNo);
    edtincomp->setText(c.c2comp);
    cmboneppt->setCurrentText(kYes);
    cmbnewno->setCurrentText(kNo);
    edtnewno->setText(QStringLiteral("1010"));
    cmbsuffix->setCurrentText(kNo);
    cmbytd->setCurrentText(kNo);
    cmbtable->setCurrentText(kNo);
    for (QComboBox* b : {cmbmaster, cmbtrans, cmbcurrent, cmbytdallow, cmbytddedn, cmbmoney, cmbleave, cmbother, cmbstart}) b->setCurrentText(kNo);
    cmball->setCurrentText(kYes);
    cmballChange();
    cmbnewnoChange();
    cmbsuffixChange();
    dbgppt->setRowCount(0);
    // Lists the pay points of the current company in code order; the first becomes the starting
    // choice. With none found, edtppt and edtpdesc are left as they are.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("SELECT P1PPT, P1DESC FROM QVPPT WHERE P1COMP = ? ORDER BY P1PPT"), {c.c2comp});
    while (q.next()) {
        const int r = dbgppt->rowCount();
        dbgppt->insertRow(r);
        dbgppt->setItem(r, 0, new QTableWidgetItem(q.value(0).toString()));
        dbgppt->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    if (dbgppt->rowCount() > 0) {
        edtppt->setText(dbgppt->item(0, 0)->text());
        edtpdesc->setText(dbgppt->item(0, 1)->text());
    }
    cmbonepptChange();
    for (QWidget* w : std::initializer_list<QWidget*>{edtfile, edtnumber, edtnewnumber, edtname, edtcount, edtempcount, edtreccount, edtperiod, edtstarttime,
                                                      edtcurrenttime, gaugePaygen})
        w->hide();
    buildFileName();
}

// Yes sets the nine section boxes to Yes and hides them. Going back to No shows them still at Yes,
// so the user starts from a full selection and takes sections away. cmbtable therefore disappears
// at that moment, as cmbmaster is Yes, and returns once cmbmaster is set to No. Hiding a box does
// not change its value, and options() reads hidden boxes too.
void Tqvsplit::cmballChange()
{
    if (cmball->currentText() != kYes && cmball->currentText() != kNo) return;
    const bool all = yes(cmball);
    for (QComboBox* b : {cmbmaster, cmbtrans, cmbcurrent, cmbytdallow, cmbytddedn, cmbmoney, cmbleave, cmbother, cmbstart}) {
        b->setVisible(!all);
        if (all) b->setCurrentText(kYes);
    }
    cmbytd->setVisible(all);
    cmbnewno->setVisible(all);
    edtnewno->setVisible(all && yes(cmbnewno));
    cmbtable->setVisible(all || !yes(cmbmaster));
}

void Tqvsplit::cmbmasterChange()
{
    if (!yes(cmball)) cmbtable->setVisible(!yes(cmbmaster));
}

// An unknown text falls back to Yes here, while cmbnewno and cmbsuffix fall back to No.
void Tqvsplit::cmbonepptChange()
{
    if (cmboneppt->currentText() != kNo && cmboneppt->currentText() != kYes) cmboneppt->setCurrentText(kYes);
    const bool show = yes(cmboneppt);
    for (QWidget* w : std::initializer_list<QWidget*>{dbgppt, edtppt, edtpdesc}) w->setVisible(show);
}

void Tqvsplit::cmbnewnoChange()
{
    if (cmbnewno->currentText() != kYes && cmbnewno->currentText() != kNo) cmbnewno->setCurrentText(kNo);
    // With cmball at No, cmbnewno is off the screen, so edtnewno stays hidden even when cmbnewno
    // holds Yes.
    edtnewno->setVisible(yes(cmbnewno) && cmbnewno->isVisible());
}

void Tqvsplit::cmbsuffixChange()
{
    if (cmbsuffix->currentText() != kYes && cmbsuffix->currentText() != kNo) cmbsuffix->setCurrentText(kNo);
    edtsuffix->setVisible(yes(cmbsuffix));
    buildFileName();
}

sections::ReaderOptions Tqvsplit::options() const
{
    sections::ReaderOptions o;
    o.clear = yes(cmbclear);
    o.inputCompany = edtincomp->text().trimmed();
    o.writeToNewPpt = yes(cmboneppt);
    o.renumber = yes(cmbnewno);
    o.firstNewNumber = edtnewno->text().trimmed().toInt();
    // toInt() gives 0 for an empty, non-numeric or out-of-range entry, so these and negative
    // numbers become 1010, the value FormActivate starts with. 2000 stays 2000; 12.5 is no integer
    // and gives 1010.
    if (o.firstNewNumber <= 0) o.firstNewNumber = 1010;
    o.suffix = yes(cmbsuffix);
    o.suffixText = edtsuffix->text().trimmed();
    o.allTables = yes(cmball);
    o.importYtd = yes(cmbytd);
    o.deleteNewNumbers = yes(cmbtable);
    o.master = yes(cmbmaster);
    o.trans = yes(cmbtrans);
    o.current = yes(cmbcurrent);
    o.ytdallow = yes(cmbytdallow);
    o.ytddedn = yes(cmbytddedn);
    o.money = yes(cmbmoney);
    o.leave = yes(cmbleave);
    o.other = yes(cmbother);
    o.start = yes(cmbstart);
    return o;
}

// Shows the name the reader would use for the master section under the present options. It is for
// display; options() does not read edtfilename.
void Tqvsplit::buildFileName()
{
    const sections::ReaderOptions o = options();
    edtfilename->setText(sections::readerFileName(QStringLiteral("master"), o));
}

// Writes shown_ on every call, but the caption, clock and gauge only during a run. btnreadClick
// calls it once more after the reader returns, so the last figures appear even without a further
// signal.
void Tqvsplit::showProgress()
{
    const Progress& p = progress();
    edtnumber->setText(shown_.number);
    edtnewnumber->setText(shown_.newNumber);
    edtname->setText(shown_.name);
    edtcount->setText(QString::number(shown_.linesRead));
    edtempcount->setText(QString::number(shown_.masterEmployees));
    edtreccount->setText(QString::number(shown_.employees));
    edtperiod->setText(shown_.period);
    if (!p.running()) return;
    edtfile->setText(p.caption());
    edtcurrenttime->setText(p.currentTimeText());
    // The maximum is at least 1, as a QProgressBar with a range of 0 to 0 shows a busy bar. The
    // value is capped at it: total 0 and count 3 give 1 of 1, total 200 and count 250 give 200 of
    // 200.
    gaugePaygen->setMaximum(int(qMax<qint64>(1, p.total())));
    gaugePaygen->setValue(int(qMin(p.count(), qMax<qint64>(1, p.total()))));
}

// Called by the reader through o.shown. It replaces shown_ without drawing it, which is left to
// showProgress. A table row is added only for a line with employeeMade set.
void Tqvsplit::lineRead(const sections::ReaderShown& s)
{
    shown_ = s;
    if (!s.employeeMade) return;
    // the employees the master file made: number, pay point, name
    const int row = dbgmaster->rowCount();
    dbgmaster->insertRow(row);
    const QString cells[] = {s.newNumber, s.ppt, s.name};
    for (int c = 0; c < 3; ++c) dbgmaster->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void Tqvsplit::btnreadClick()
{
    // A hidden btnread means a run is under way, so F9 cannot start another. The activated_ test
    // lets the method run on a dialog that was never shown, where the button is not visible
    // either.
    if (!btnread->isVisible() && activated_) return;
    btnread->hide();
    btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtfile, edtnumber, edtnewnumber, edtname, edtcount, edtempcount, edtreccount, edtperiod, edtstarttime,
                                                      edtcurrenttime, gaugePaygen})
        w->show();
    edtstarttime->setText(progress().startTimeText());
    // Without these resets a second run would begin with the last run's figures and add its
    // employees below the old rows.
    shown_ = {};
    dbgmaster->setRowCount(0);
    sections::ReaderOptions o = options();
    o.shown = [this](const sections::ReaderShown& s) { lineRead(s); };
    const sections::ReadResult r = sections::readSections(o);
    showProgress();
    btnread->show();
    btnexit->show();
    // Only a committed read closes the dialog; otherwise it stays open with its figures and both
    // buttons back, ready for another try.
    if (r.committed) close();
}

} // namespace qv
