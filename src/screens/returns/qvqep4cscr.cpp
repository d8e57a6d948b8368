/*
 * Lets the user pick joiners or leavers and one pay period, then runs the P4 list for them and
 * previews it or writes a PDF. The first show fills the boxes from the shared context and works
 * out the highest period allowed. A change of period or of the list choice rebuilds the output
 * file name, and a period counts only once cmbperiodExit() has accepted it into period_. Both
 * output buttons ask first and then meet in run(), which does the database run, fills the captions
 * and sends the layout out. The screen stays open afterwards, so another period can follow.
 */
#include "screens/returns/qvqep4cscr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "returns/nssa/nssap4c.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

Tqvqep4c::Tqvqep4c(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqep4c"));
    setWindowTitle(QStringLiteral("NSSA P4 "));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    cmbnew = makeCombo(this, "cmbnew", {QStringLiteral("New Employees"), QStringLiteral("Terminated Employees")}, {.current = QStringLiteral("New Employees")});
    cmbperiod = makeEdit(this, "cmbperiod", false);
    watchNumberKeys(cmbperiod, NumericSet::Digits);   // the period box: digits and backspace only
    lblmonth = makeLabel(this, "lblmonth", QString());
    edtfilename = makeEdit(this, "edtfilename", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Company", edtcompany},       {"", edtcompanyname},           {"Tax Year", edttaxyear},
        {"Pay Updates", edtupdates},   {"Pay Date", edtpaydate},       {"New Employees or \nTerminated Employees", cmbnew},
        {"Month Number (1-12)", cmbperiod}, {"", lblmonth},            {"Excel  / PDF File Name", edtfilename},
        {"PDF Folder", edtpfolder}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqep4c::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqep4c::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqep4c::btnexitClick);
    connect(cmbperiod, &QLineEdit::editingFinished, this, &Tqvqep4c::cmbperiodExit);
    connect(cmbnew, &QComboBox::currentTextChanged, this, &Tqvqep4c::choiceChange);
}

void Tqvqep4c::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again whenever the dialog is hidden and shown, so the flag keeps a
    // later one from resetting the chosen period. It is set before the call, so a show event
    // arriving during FormCreate() cannot start it again.
    if (!created_) {
        created_ = true;
        FormCreate();
    }
}

void Tqvqep4c::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    // Enter moves on to the next box. Passed to QDialog it would press the default button instead.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvqep4c::FormCreate()
{
    Context& c = ctx();
    try {
        a003startup();
        b58companyfolder();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    const int updates = retscr::updatesOfYear(c.c2comp, c.c2taxyear);
    edtupdates->setText(QString::number(updates));
    edtpaydate->setText(c.c2paydate);
    edtpfolder->setText(c.pdffolder);
    // The current period may be chosen until its pay update is done.
    lastperiod_ = c.p7flag88 != QLatin1String("N") && !c.p7flag88.isEmpty() ? updates : updates + 1;
    // With 4 updates the limit is 5 while p7flag88 is empty or "N", and 4 for another value. With
    // 0 updates and such another value it would be 0, so it is raised to 1 to keep the range from
    // being empty.
    if (lastperiod_ < 1)
        lastperiod_ = 1;
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Starts on the month of the pay date, held to the limit: 25/06/2024 gives 6, or 5 when
    // lastperiod_ is 5. A pay date that does not parse gives 1.
    period_ = pay.isValid() ? std::min(pay.month(), lastperiod_) : 1;
    cmbperiod->setText(QString::number(period_));
    // setText() does not emit editingFinished, so the check is called directly to fill the month
    // name and the file name.
    cmbperiodExit();
}

void Tqvqep4c::cmbperiodExit()
{
    bool ok = false;
    const int p = cmbperiod->text().toInt(&ok);
    // Text that is empty or not a number, or a period outside 1 to lastperiod_, puts back the last
    // accepted period. So period_ stays valid, and run() can use it without checking again.
    if (!ok || p < 1 || p > lastperiod_) {
        dialogs().message(QStringLiteral("Invalid Pay Period"));
        cmbperiod->setText(QString::number(period_));
        cmbperiod->setFocus();
        return;
    }
    period_ = p;
    QString endDay;
    try {
        endDay = dm().ibquorin
                     .scalar(QStringLiteral("select c3endday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                             {ctx().c2comp, ctx().c2taxyear, p})
                     .toString();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    lblmonth->setText(nssa::p4cMonthName(p, endDay));
    makefilename();
}

void Tqvqep4c::choiceChange() { makefilename(); }

void Tqvqep4c::makefilename()
{
    const bool terminated = cmbnew->currentText() == QLatin1String("Terminated Employees");
    // Has to run before vars().filedate is read in the name below.
    h44filedate();
    // For company AB and period 3 the new-employee name is "AB P4C Per 3", then filedate with no
    // space added, then " New". Terminated employees get P4D and " Terminated".
    edtfilename->setText(ctx().c2comp.trimmed() + (terminated ? QStringLiteral(" P4D") : QStringLiteral(" P4C")) + QStringLiteral(" Per ")
                         + QString::number(period_) + vars().filedate + (terminated ? QStringLiteral(" Terminated") : QStringLiteral(" New")));
}

bool Tqvqep4c::run(const QString& printmode)
{
    Context& c = ctx();
    nssa::P4cOptions o;
    o.comp = c.c2comp;
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.year = c.c2taxyear;
    o.period = period_;
    o.terminated = cmbnew->currentText() == QLatin1String("Terminated Employees");
    // The run is finished before any caption or layout is made; on failure its message is shown
    // and no output is sent.
    const nssa::P4cResult r = nssa::runP4c(dm().ibquorin, o, &progress());
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    nssa::P4cCaptions cap;
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.nssaNumber = c.c2nssano.trimmed();
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.payDate = c.c2paydate;
    cap.updates = edtupdates->text();
    cap.period = QString::number(period_);
    cap.version = c.versioncaption;
    cap.terminated = o.terminated;
    // The form is local, so its layout must be sent before run() returns.
    nssa::Tqvqep4cform form;
    form.build(r, cap);
    return retscr::sendLayout(printmode, *form.QuickRep1, nullptr, edtfilename->text(), &lastfile_);
}

void Tqvqep4c::btnpreviewClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to view this report?")))
        run(QStringLiteral("P"));
}

void Tqvqep4c::btnpdfClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        run(QStringLiteral("F"));
}

void Tqvqep4c::btnexitClick() { reject(); }

void installP4cScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqep4c"), [](QWidget* parent) -> QDialog* { return new Tqvqep4c(parent); });
}

} // namespace qv
