#pragma once
// A report test over company "ABC" beside a second company "XYZ" whose employees have the same
// numbers and ten times the figures, so a report that strays into the other company shows it at
// once. The fixture adds both companies through the test's own addCompany(comp, k), k being 1 for
// "ABC" and 10 for "XYZ", and sets the context every such report run starts from: tax year 2025,
// period 3 paid on 25/03/2025 after two updated periods, pay points 001 to 002, a cross rate of 25,
// local-currency mode and output to a temporary folder. A test sets its own flags after
// setUpCompanies() and commits.
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>

namespace qvtest {

class TwoCompanyReportTest : public CompanyTest {
protected:
    ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    // One company's rows; called for "ABC" (k = 1) and then "XYZ" (k = 10).
    virtual void addCompany(const QString& comp, double k) = 0;

    void setUpCompanies()
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        qv::Context& c = qv::ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Farming");
        c.compheading = QStringLiteral("Abc Farming (Pvt) Ltd");
        c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2025");
        c.yearupdates = 2;
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.absentmode = QStringLiteral("N");
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("002");
        c.c3crossrate = 25;
        c.pdffolder = out.path();
        c.csvfolder = out.path();
    }

    // Report `reportno` of the current period through the Common Reports, as a spreadsheet (print
    // mode "E") or a PDF, written as "ABC <title>" in the output folder after an earlier one is
    // removed: the file made, or empty when the run stopped.
    QString runCurrent(int reportno, const QString& printmode, const QString& title, const qv::CommonRunBoxes& boxes = {})
    {
        qv::Context& c = qv::ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = title;
        qv::vars().outfilename = QStringLiteral("ABC %1.csv").arg(title);
        qv::vars().outfilepath = out.filePath(qv::vars().outfilename);
        QFile::remove(qv::vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC %1.pdf").arg(title)));
        if (!qv::runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? qv::vars().outfilepath : qv::repvars().pdffile;
    }
};

} // namespace qvtest
