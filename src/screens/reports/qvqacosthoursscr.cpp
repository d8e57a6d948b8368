/*
 * Fits the shared report frame screen to the overtime report by cost centre: it switches off two
 * range choices, adds one yes/no box and supplies the title, defaults, question and run. The file
 * name and folder boxes are filled from shared state, and are refreshed on show, on a click in the
 * folder box and before a run. A run settles both yes/no boxes, passes the choices to
 * costOvertimeReport and then shows the counts.
 */
#include "screens/reports/qvqacosthoursscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {
using flagtext::kYes;
using flagtext::kNo;
using reportwidgets::settleYes;
} // namespace

Tqvqacosthours::Tqvqacosthours(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqacosthours"), QStringLiteral("Overtime Report by Cost Centre"), parent)
{
    pptRangeShown = false;
    employeeRangeShown = false;
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->setText(QStringLiteral("Change Page for Each Cost Centre"));
    cmbjust = yesNoBox(QStringLiteral("cmbjust"), QStringLiteral("lbljust"), QStringLiteral("Just Print Employees with Overtime"), kNo);
}

QString Tqvqacosthours::fileTitle() const { return QStringLiteral("Current Overtime by Cost "); }

void Tqvqacosthours::activateOptions()
{
    cmbnewpage->setCurrentText(kNo);
    cmbjust->setCurrentText(kNo);
}

void Tqvqacosthours::fileName()
{
    Context& c = ctx();
    // Has to come before the boxes are filled, because the name is read back from
    // vars().outfilename.
    costOvertimeFileName();
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvqacosthours::showEvent(QShowEvent* e)
{
    ReportFrameScreen::showEvent(e);
    fileName();
}

bool Tqvqacosthours::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        for (QComboBox* box : {cmbnewpage, cmbjust})
            if (box && (watched == box || watched == box->lineEdit()))
                settleYes(box);
    }
    // The frame handles the click first; rebuilding afterwards lets the boxes show the folders as
    // they then stand in the context.
    const bool handled = ReportFrameScreen::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonPress && watched == edtfolder)
        fileName();
    return handled;
}

QString Tqvqacosthours::question(const QString& printmode) const
{
    if (printmode == QLatin1String("P"))
        return QStringLiteral("Are you sure you want to Print this Report?");
    return ReportFrameScreen::question(printmode);
}

CostOvertimeOptions Tqvqacosthours::costOptions() const
{
    CostOvertimeOptions o;
    o.newPage = cmbnewpage->currentText() == kYes;
    o.justOvertime = cmbjust->currentText() == kYes;
    return o;
}

bool Tqvqacosthours::runReport()
{
    // A function key can start the run while focus is still in a box, with no FocusOut to settle
    // it, so both are settled before they are read.
    settleYes(cmbnewpage);
    settleYes(cmbjust);
    fileName();
    FrameCounts n;
    const bool sent = costOvertimeReport(costOptions(), n, &runprogress);
    showCounts(n);
    return sent;
}

} // namespace qv
