#pragma once
// The current payslips of a pay run as the Payslips screen asks for them, written to a PDF, and
// the PDF read back as text: its pages, the lines that show a figure (the amounts as
// support/printedamount.h prints them); the request of a closed period's past payslips.
#include "common/context.h"
#include "platform/folders.h"
#include "reports/payslips/pastslips.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "support/printedamount.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QLatin1Char>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace qvtest {

// Each page's text, its lines joined.
inline std::vector<QString> slipPages(const QString& pdf)
{
    std::vector<QString> pages;
    for (int p = 1; p <= pdfPageCount(pdf); ++p)
        pages.push_back(pdfPageLines(pdf, p).join(QLatin1Char('\n')));
    return pages;
}
// The pages one after another, each closed by a line "----".
inline QString slipWhole(const std::vector<QString>& pages)
{
    QString all;
    for (const QString& p : pages)
        all += p + QStringLiteral("\n----\n");
    return all;
}
inline QString slipWhole(const QString& pdf) { return slipWhole(slipPages(pdf)); }

// The lines of `text` that hold `part` whole: at a line's start or after a blank, and at its end
// or before a blank.
inline int slipLinesShowing(const QString& text, const QString& part)
{
    int n = 0;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if ((QLatin1Char(' ') + l + QLatin1Char(' ')).contains(QLatin1Char(' ') + part + QLatin1Char(' ')))
            ++n;
    return n;
}

// The run's current payslips as one PDF, as the Payslips screen asks for them: every employee,
// the layout `layout` (the stored one when empty), `more` setting further options before the run.
// The PDF's path.
inline QString currentPayslips(qv::ScriptedDialogs& dialogs, const QString& layout = QString(), const std::function<void()>& more = {})
{
    qv::Context& c = qv::ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(c.pdffolder);
    qv::resetPayslipRequest();
    qv::loadStoredPayslipOptions();
    qv::payslipreq().earlychoice = QStringLiteral("A");
    if (!layout.isEmpty())
        qv::payslipreq().typeletter = layout;
    if (more)
        more();
    dialogs.clear();
    EXPECT_TRUE(qv::b67preview()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    return qv::payslipreq().pdffile;
}

// The past payslips of company "ABC"'s closed period `period` of tax year `year`, paid in `mode`,
// of the pay points `fromPpt` to `toPpt` (the company-total row "999" by default: every pay point
// from the first), every employee.
inline qv::PastSlipRequest pastSlipRequest(int year, int period, const QString& mode, const QString& fromPpt,
                                           const QString& toPpt = QStringLiteral("999"))
{
    qv::PastSlipRequest rq;
    rq.comp = QStringLiteral("ABC");
    rq.year = year;
    rq.period = period;
    rq.mode = mode;
    rq.fromppt = fromPpt;
    rq.toppt = toPpt;
    return rq;
}

} // namespace qvtest
