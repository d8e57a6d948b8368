/*
 * Runs one of two maintenance jobs on employee data from a report-style screen that produces no
 * report file. The constructor fixes which job it is, activateOptions() hides the frame's output
 * controls and fills the staff totals, and btncreateClick() passes the letter from scope() to the
 * job, shows its counts and closes the screen. F9 and the button lead to the same method, and
 * busy_ keeps a second start out while a job is running.
 */
#include "screens/reports/qvqgidnoscr.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {
// The positions matter: scope(), the default in activateOptions() and the double click in
// eventFilter() go by index, so reordering these texts changes which employees a run takes.
const QStringList kScopes{QStringLiteral("Current Employees Only"), QStringLiteral("This Year to Date"), QStringLiteral("All Staff")};
}

Tqvqgidno::Tqvqgidno(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqgidno"), QStringLiteral("Duplicate Bank Account Number Check"), parent)
{
    // Read once while the screen is built, so the Context must hold the report number beforehand.
    // A value other than 3, such as 0 or 5, gives report 2.
    reportno_ = ctx().reportno == 3 ? 3 : 2;
    auto* g = new QGridLayout;
    auto* l = makeLabel(this, "lblall", QStringLiteral("Current or YTD Employees"));
    cmball = makeCombo(this, "cmball", kScopes, {.editable = true});
    g->addWidget(l, 0, 0);
    g->addWidget(cmball, 0, 1);
    auto* lc = makeLabel(this, "lblcurrent", QStringLiteral("Total Current Staff"));
    edtcurrent = makeEdit(this, "edtcurrent", true);
    auto* ly = makeLabel(this, "lblytd", QStringLiteral("Employees in Data Base"));
    edtytd = makeEdit(this, "edtytd", true);
    g->addWidget(lc, 1, 0);
    g->addWidget(edtcurrent, 1, 1);
    g->addWidget(ly, 2, 0);
    g->addWidget(edtytd, 2, 1);
    btncreate = makeButton(this, "btncreate", reportno_ == 3 ? QStringLiteral("&Move End Dates") : QStringLiteral("Create &Bank Account No Master"),
                           {.enterMayPress = true});
    g->addWidget(btncreate, 3, 0, 1, 2);
    options->addLayout(g, optionRows++, 0, 1, 3);
    connect(btncreate, &QPushButton::clicked, this, [this] { btncreateClick(); });
    cmball->installEventFilter(this);
    if (cmball->lineEdit())
        cmball->lineEdit()->installEventFilter(this);
}

void Tqvqgidno::activateOptions()
{
    const Context& c = ctx();
    setWindowTitle(reportno_ == 3 ? QStringLiteral("Move End Date to Masterfile") : QStringLiteral("Duplicate Bank Account Number Check"));
    cmball->setCurrentText(kScopes[2]);
    // No preview, PDF or spreadsheet: the job writes no file.
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel),
                       static_cast<QWidget*>(btnpreview), static_cast<QWidget*>(btnpdf), static_cast<QWidget*>(btnexcel), static_cast<QWidget*>(cmbnewpage)})
        w->hide();
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("lblnewpage")))
        w->hide();
    if (reportno_ == 3)
        lblcount->setText(QStringLiteral("Dates Changed"));
    // Master number 99999 is left out of the current staff count. The data base total on the next
    // line comes from the Context instead of a query.
    edtcurrent->setText(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1current = 'Y' and m1number <> '99999'"), {c.c2comp}).toString());
    edtytd->setText(QString::number(c.c2ytdemp));
}

QString Tqvqgidno::scope() const
{
    const int k = int(kScopes.indexOf(cmball->currentText()));
    // Text outside the list has index -1 and ends at A, as "All Staff" with index 2 does.
    return k == 0 ? QStringLiteral("C") : k == 1 ? QStringLiteral("Y") : QStringLiteral("A");
}

void Tqvqgidno::btncreateClick()
{
    // A second call during a run returns here. The flag is cleared before btnexitClick() below, so
    // the screen no longer counts as busy when it closes.
    if (busy_)
        return;
    busy_ = true;
    btncreate->hide();
    btnexit->hide();
    for (QWidget* w : {static_cast<QWidget*>(lblnumber), static_cast<QWidget*>(edtnumber), static_cast<QWidget*>(edtname),
                       static_cast<QWidget*>(lblempcount), static_cast<QWidget*>(edtempcount), static_cast<QWidget*>(lblcount),
                       static_cast<QWidget*>(edttcount)})
        w->show();
    if (reportno_ == 3)
        moveDatesToMaster(scope(), result_, &runprogress);
    else
        clearBankAccountTestFile(scope(), result_, &runprogress);
    // Both jobs fill the same result_, so this serves either report; for report 3 the label beside
    // the changed count reads "Dates Changed".
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.changed;
    showCounts(n);
    btncreate->show();
    btnexit->show();
    busy_ = false;
    btnexitClick();
}

void Tqvqgidno::keyPressEvent(QKeyEvent* e)
{
    if (busy_) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F9: btncreateClick(); return;
    case Qt::Key_F5:
    case Qt::Key_F8:
    case Qt::Key_F10: e->accept(); return;   // nothing is previewed or written to a file
    default: ReportFrameScreen::keyPressEvent(e);
    }
}

bool Tqvqgidno::eventFilter(QObject* watched, QEvent* e)
{
    // With the focus in the scope box F9 would reach that box first. It is handed to the screen's
    // key handler, and returning true keeps the box from handling it too.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    if ((watched == cmball || watched == cmball->lineEdit())) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            const int k = int(kScopes.indexOf(cmball->currentText()));
            // Steps through the scopes in a circle: index 0 goes to 1, 1 to 2, and 2 or unlisted
            // text back to 0.
            cmball->setCurrentText(k == 0 ? kScopes[1] : k == 1 ? kScopes[2] : kScopes[0]);
            return true;
        }
        // There is no return here, because the focus-out event must still reach the normal
        // handling after the text is put right.
        if (e->type() == QEvent::FocusOut && !kScopes.contains(cmball->currentText()))
            cmball->setCurrentText(kScopes[0]);
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
