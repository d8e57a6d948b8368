/*
 * Runs the loan transaction correction for the current company and shows how far it has got. The
 * first showing loads the heading and the employee count; a company without loans is dealt with
 * there and the dialog closes itself. Otherwise the button wraps the member correcttransactions()
 * with a gauge, a start time and hidden buttons, and closes on success, while the Save key calls
 * that member alone. The member ties the shared progress object to the boxes for the length of one
 * run of the qv function of the same name.
 */
#include "screens/input/qvfixlntranscr.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/loanrepairs.h"
#include "platform/progress.h"
#include "screens/common/screenkeys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {


} // namespace

Tqvfixlntran::Tqvfixlntran(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixlntran"));
    setWindowTitle(QStringLiteral("Correct Loan Transactions"));
    auto* top = new QVBoxLayout(this);
    auto* status = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    status->addWidget(edtcompany);
    status->addWidget(edtcompanyname);
    top->addLayout(status);
    Memo2 = makeMemo(this, "Memo2",
                     QStringLiteral("This program checks that all loan transactions were written correctly in recent pay updates: "
                                    "the loan repayments of this tax year are rebuilt from the loan deductions of each pay update.\n"
                                    "Please click the button to correct the Loan Transactions."));
    top->addWidget(Memo2);
    lblnone = makeLabel(this, "lblnone", QStringLiteral("You have no loans so Please press Escape to continue"));
    lblnone->hide();
    top->addWidget(lblnone);
    auto* prog = new QFormLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtloanno = makeEdit(this, "edtloanno", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtytdemp = makeEdit(this, "edtytdemp", true);
    edtytd = makeEdit(this, "edtytd", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    prog->addRow(QStringLiteral("Employee"), edtnumber);
    prog->addRow(QString(), edtname);
    prog->addRow(QStringLiteral("Loan Number"), edtloanno);
    prog->addRow(QStringLiteral("Loan Transaction Period"), edtperiod);
    prog->addRow(QStringLiteral("Employees Read"), edtytdemp);
    prog->addRow(QStringLiteral("Total Employees"), edtytd);
    prog->addRow(QStringLiteral("Start Time"), edtstarttime);
    prog->addRow(QStringLiteral("Current Time"), edtcurrenttime);
    top->addLayout(prog);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    gaugePaygen->setRange(0, 100);
    gaugePaygen->hide();
    top->addWidget(gaugePaygen);
    auto* buttons = new QHBoxLayout;
    btnfix = makeButton(this, "btnfix", QStringLiteral("Correct Loan Transactions"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnfix, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);

    connect(btnfix, &QPushButton::clicked, this, [this] { btnfixClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    // Goes straight to the run: this path does not show the gauge, set the start time, hide the
    // buttons or close the dialog.
    keys->on(ScreenKey::Save, [this] { correcttransactions(); });
}

void Tqvfixlntran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later show events must not repeat the load: without loans it would run the correction and
    // queue the closing again.
    if (!started_) {
        started_ = true;
        FormActivate();
    }
}

void Tqvfixlntran::FormActivate()
{
    // Comes before the context is read, since the company and tax year below also steer both
    // counts.
    a003startup();
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // Leaves out number 99999 and anyone whose m1endyr lies before the tax year. An m1endyr equal
    // to the tax year is counted, one below it is not, and zero or null is counted as having no
    // end year.
    edtytd->setText(dm().ibquorin
                        .scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number <> '99999' and "
                                               "(m1endyr = 0 or m1endyr is null or m1endyr >= ?)"),
                                {c.c2comp, c.c2taxyear})
                        .toString());
    if (dm().ibquorin.scalar(QStringLiteral("select count(*) from qvloan where l6comp = ?"), {c.c2comp}).toInt() == 0) {
        // Nothing to correct: the run only marks the company as checked.
        lblnone->show();
        btnfix->hide();
        // The qv:: prefix is needed: without it the name would find the member function, which
        // hides the free one.
        qv::correcttransactions();
        // Queued so that the rejection waits until the show event has returned to the event loop,
        // instead of closing a dialog that is still being shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

bool Tqvfixlntran::correcttransactions()
{
    Progress& p = progress();
    // The connection lasts for one run. Left in place, it would be joined by another on the next
    // run and each signal would update the boxes twice.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtytdemp->setText(QString::number(p.count()));
        edtcurrenttime->setText(p.currentTimeText());
    });
    QStringList leftOver;
    const LoanCorrection r = qv::correcttransactions(&leftOver, &p);
    disconnect(conn);
    // NoLoans returns false like a failure; the label made visible here is how btnfixClick() tells
    // the two apart.
    if (r == LoanCorrection::NoLoans) {
        lblnone->show();
        btnfix->hide();
    }
    return r == LoanCorrection::Done;
}

void Tqvfixlntran::btnfixClick()
{
    edtstarttime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
    edtcurrenttime->setText(edtstarttime->text());
    gaugePaygen->show();
    // Both buttons go for the length of the run, so neither a second run nor an exit can be
    // clicked during it.
    btnfix->hide();
    btnexit->hide();
    const bool done = correcttransactions();
    // With lblnone visible there is nothing to retry, so just the exit button returns; after a
    // failure both do.
    if (!done) {
        // The failure has been shown; the operator can try again or leave.
        btnfix->setVisible(!lblnone->isVisible());
        btnexit->show();
        return;
    }
    accept();
}

} // namespace qv
