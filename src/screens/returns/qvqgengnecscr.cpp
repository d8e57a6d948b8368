/*
 * Serves the mining, engineering and transport council reports for the current pay period from one
 * class. The constructor's flag picks mining, and FormActivate() tells transport from engineering
 * by the context's callmode. Clicking a council in the grid sets the shared neccode, which
 * checkandrun() uses when one council is asked for. That method holds the whole run: it checks for
 * deductions, asks the user, runs the grades, reads the rows back and sends the layout that fits
 * the industry. Whatever the outcome, it closes the screen.
 */
#include "screens/returns/qvqgengnecscr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "returns/nec/necgrades.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QTableWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

NecGradeScreen::NecGradeScreen(QWidget* parent, bool mining) : QDialog(parent), mining_(mining)
{
    setObjectName(mining ? QStringLiteral("qvqgminenec") : QStringLiteral("qvqgengnec"));
    // For the non-mining screen this title is provisional: FormActivate() replaces it on the first
    // show, once callmode has been read.
    setWindowTitle(mining ? QStringLiteral("NEC Mining Industry Report") : QStringLiteral("NEC Transport Report"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    cmbnec = makeCombo(this, "cmbnec", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("No")});
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    dbgnec = retscr::councilGrid(this);
    edttcount = makeEdit(this, "edttcount", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Company", edtcompany},       {"", edtcompanyname},     {"Tax Year", edttaxyear},  {"Updates This Year", edtupdates},
        {"Pay Period", edtperiod},     {"Specific NEC", cmbnec}, {"NEC Code", edtcode},     {"", edtdesc},
        {"", dbgnec},                  {"Employees to Print", edttcount}, {"Excel  / PDF File Name", edtfilename},
        {"PDF Folder", edtpfolder}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Preview Report (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit Screen (Esc)"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &NecGradeScreen::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &NecGradeScreen::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &NecGradeScreen::btnexitClick);
    connect(cmbnec, &QComboBox::currentTextChanged, this, &NecGradeScreen::cmbnecChange);
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int row, int) { dbgnecCellClick(row); });
    // A click on the council's code or name goes to the grid.
    edtcode->installEventFilter(this);
    edtdesc->installEventFilter(this);
}

void NecGradeScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!created_) {
        created_ = true;
        FormActivate();
    }
}

void NecGradeScreen::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    // Taken here because QDialog would answer Enter by pressing the default button, which could
    // start a report.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void NecGradeScreen::FormActivate()
{
    Context& c = ctx();
    // Read at first show rather than in the constructor. A mining screen ignores callmode, so from
    // here on transport_ and mining_ are never both true.
    transport_ = !mining_ && c.callmode == QLatin1String("R");
    if (!mining_)
        setWindowTitle(transport_ ? QStringLiteral("Current NEC Report for Transport Operating Industry")
                                  : QStringLiteral("Current NEC Report for Engineering Iron & Steel"));
    c.absentmode = QStringLiteral("N");
    try {
        a003startup();
        b58companyfolder();
        retscr::loadCouncils(dbgnec);
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(retscr::updatesOfYear(c.c2comp, c.c2taxyear)));
    edtperiod->setText(QString::number(c.c2period));
    edtpfolder->setText(c.pdffolder);
    // Has to come before vars().filedate is read. For company AB the mining name is "AB Current
    // Mining NEC" followed at once by filedate.
    h44filedate();
    edtfilename->setText(c.c2comp.trimmed() + (mining_ ? QStringLiteral(" Current Mining NEC") : QStringLiteral(" Current Engineering NEC"))
                         + vars().filedate);
    shownec(c.c2nec.trimmed());
    cmbnecChange();
}

void NecGradeScreen::shownec(const QString& code)
{
    Context& c = ctx();
    // neccode is set even when the code is not in qvnec, and the name and address are blanked
    // first. An unknown code therefore gives a blank description, not the details of the council
    // shown before.
    c.neccode = code;
    c.necname.clear();
    necaddr1_.clear();
    necaddr2_.clear();
    try {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2name, n2addr1, n2addr2 from qvnec where n2nec = ?"), {code});
        if (q.next()) {
            c.necname = q.value(0).toString().trimmed();
            necaddr1_ = q.value(1).toString().trimmed();
            necaddr2_ = q.value(2).toString().trimmed();
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtcode->setText(code);
    edtdesc->setText(c.necname);
    retscr::selectCouncil(dbgnec, code);
}

// Only shows or hides the council boxes and the grid. The chosen code stays in neccode, so going
// to "No" and back to "Yes" keeps it, while checkandrun() leaves it out as long as the box says
// "No".
void NecGradeScreen::cmbnecChange()
{
    const bool one = cmbnec->currentText() == QLatin1String("Yes");
    for (QWidget* w : {static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc), static_cast<QWidget*>(dbgnec)})
        w->setVisible(one);
}

void NecGradeScreen::dbgnecCellClick(int row)
{
    // The code can come back empty; the click is then ignored, since shownec() would blank the
    // council.
    const QString code = retscr::councilAt(dbgnec, row);
    if (!code.isEmpty())
        shownec(code);
}

bool NecGradeScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (watched == edtcode || watched == edtdesc)) {
        dbgnec->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// printmode is "P" for preview or "F" for a PDF file and goes unchanged to sendLayout(). Each
// return path calls reject() first, so a new path needs it too or the screen stays open.
void NecGradeScreen::checkandrun(const QString& printmode, const QString& question)
{
    Context& c = ctx();
    bool any = false;
    try {
        // Checked before the question, so the user is not asked to confirm a report that has
        // nothing to show.
        any = nec::necDeductionsInPeriod(dm().ibquorin, c.c2comp, c.c2taxyear, c.c2period);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        reject();
        return;
    }
    if (!any) {
        dialogs().message(QStringLiteral("No NEC Deductions for this Current Pay Period"));
        reject();
        return;
    }
    if (!dialogs().confirm(question)) {
        reject();
        return;
    }
    nec::CurrentGradeOptions o;
    o.comp = c.c2comp;
    o.year = c.c2taxyear;
    o.mining = mining_;
    // Empty means no single council. Otherwise neccode is used, which shownec() has set from the
    // company's council or the clicked row.
    o.council = cmbnec->currentText() == QLatin1String("No") ? QString() : c.neccode;
    try {
        // The end day of the period before the current one, as a day number in the year: in period
        // 4, an end of 31/03/2024 gives 31 + 29 + 31 = 91 for tax year 2024. Text that does not
        // parse, or a date in another year, gives 0. In period 1 the query asks for period 0.
        const QString end = dm().ibquorin
                                .scalar(QStringLiteral("select c3endday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                        {c.c2comp, c.c2taxyear, c.c2period - 1})
                                .toString();
        const QDate d = QDate::fromString(end.trimmed(), QStringLiteral("dd/MM/yyyy"));
        o.leaverDay = d.isValid() && d.year() == c.c2taxyear ? d.dayOfYear() : 0;
    } catch (const DbError& e) {
        dialogs().error(e.message());
        reject();
        return;
    }
    const nec::GradeRunResult r = nec::runCurrentGrades(dm().ibquorin, o, &progress());
    if (!r.ok) {
        dialogs().error(r.failure);
        reject();
        return;
    }
    edttcount->setText(QString::number(r.taken));
    if (r.taken == 0) {
        dialogs().message(QStringLiteral("There are no records to Print"));
        reject();
        return;
    }
    nec::NecCaptions cap;
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.version = c.versioncaption;
    cap.period = QStringLiteral("Pay Period ") + QString::number(c.c2period) + QStringLiteral(" Paydate ") + c.c2paydate;
    cap.updates = QStringLiteral("Pay Updates ") + edtupdates->text();
    cap.year = QStringLiteral("Tax Year ") + QString::number(c.c2taxyear);
    // Both parts are trimmed and joined with nothing between them, so padding cannot put a gap in
    // the address.
    cap.email = c.c2email.trimmed() + c.p7xemail.trimmed();
    cap.necNumber = c.c2necno.trimmed();
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.phone = c.c2phone;
    cap.cell = c.c2cell;
    cap.councilAddress1 = necaddr1_;
    cap.councilAddress2 = necaddr2_;
    std::vector<nec::GradeLine> rows;
    try {
        // Only the company is passed here; the year and council choice went into
        // runCurrentGrades(), which therefore has to come first.
        rows = nec::readNecEngRows(dm().ibquorin, c.c2comp);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        reject();
        return;
    }
    if (mining_) {
        nec::Tqvqgminenecform form;
        form.build(rows, cap, c.p7flag122);
        retscr::sendLayout(printmode, *form.QuickRep2, nullptr, edtfilename->text(), &lastfile_);
    } else {
        nec::Tqvqgengnecform form;
        form.build(rows, cap);
        // Transport and engineering share the form and its rows; they differ in the layout chosen,
        // QuickRep2 for transport and QuickRep1 for engineering.
        retscr::sendLayout(printmode, transport_ ? *form.QuickRep2 : *form.QuickRep1, nullptr, edtfilename->text(), &lastfile_);
    }
    reject();
}

void NecGradeScreen::btnpreviewClick() { checkandrun(QStringLiteral("P"), QStringLiteral("Are you sure you want to Preview this report?")); }
void NecGradeScreen::btnpdfClick() { checkandrun(QStringLiteral("F"), QStringLiteral("Are you sure you want to Create this PDF")); }
void NecGradeScreen::btnexitClick() { reject(); }

void installNecGradeScreens()
{
    // Two names lead to three reports: the first opens for both engineering and transport, which
    // callmode tells apart.
    screens().registerScreen(QStringLiteral("Tqvqgengnec"), [](QWidget* parent) -> QDialog* { return new Tqvqgengnec(parent); });
    screens().registerScreen(QStringLiteral("Tqvqgminenec"), [](QWidget* parent) -> QDialog* { return new Tqvqgminenec(parent); });
}

} // namespace qv
