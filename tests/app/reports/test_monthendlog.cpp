// The menu's log step after a pay run with the month-end set's routines installed: the payroll
// summary of the run (the layout by the company's switches, its employees within the pay-point
// range and this company) into the log folder, the PDF folder put back; and the pay run's control
// totals in the log folder.
#include "app/qvmenuscr.h"
#include "app/menuversion.h"
#include "reports/common/monthendset.h"

#include "common/companytest.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "platform/folders.h"
#include "reports/period/controltotals.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Person {
    const char* comp;
    const char* ppt;
    const char* number;
    double gross;
    const char* herenow;
    const char* anynts;
};

// Two pay points of ABC and a company XYZ with the same people.
const Person kPeople[] = {
    {"ABC", "001", "1001", 100, "Y", "N"},   // present, paid
    {"ABC", "001", "1002", 0, "N", "Y"},     // absent, paid only in US$
    {"ABC", "001", "1003", 100, "N", "N"},   // absent, paid
    {"ABC", "002", "2001", 100, "Y", "N"},
    {"ABC", "002", "2002", 0, "N", "Y"},
    {"XYZ", "001", "9001", 100, "Y", "N"},
    {"XYZ", "001", "9002", 0, "N", "Y"},
};

class MonthEndLog : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    int zips = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = c.compfolder = QStringLiteral("ABC");
        c.c2name = QStringLiteral("ABC Holdings");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.c2paid = QStringLiteral("M");
        c.c3finalfds = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.backupactive = QStringLiteral("N");
        c.q1flag20 = QStringLiteral("E");
        addPeriod(QStringLiteral("ABC"), 2024, 6, QStringLiteral("25/06/2024"), QStringLiteral("30/06/2024"));
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* ppt : {"001", "002"}) {
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"),
                     {QString::fromLatin1(comp), QString::fromLatin1(ppt), QStringLiteral("Point ") + QString::fromLatin1(ppt)});
                addTotals(2024, 6, QStringLiteral("N"), QString::fromLatin1(ppt), QString::fromLatin1(comp));
            }
        addTotals(2024, 6, QStringLiteral("N"));
        exec(QStringLiteral("update qvcotots set c7gross = 300, c7net = 300"));
        for (const Person& p : kPeople) {
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fullname, p5gross, p5net, p5herenow, p5anynts) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(p.comp), QString::fromLatin1(p.ppt), QString::fromLatin1(p.number),
                  QStringLiteral("Worker ") + QString::fromLatin1(p.number), p.gross, p.gross, QString::fromLatin1(p.herenow),
                  QString::fromLatin1(p.anynts)});
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt) values (?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(p.comp), QString::fromLatin1(p.number), QStringLiteral("Surname"), QStringLiteral("First"),
                  QString::fromLatin1(p.ppt)});
            // The month's gross and net the summary prints: the company of the log step is made by hand (no
            // take-on, no pay codes), so no pay generation runs on it; XYZ's rows: two companies in one file.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3gross, m3net) values (?, ?, ?, ?)"),
                 {QString::fromLatin1(p.comp), QString::fromLatin1(p.number), p.gross, p.gross});
        }
        exec(QStringLiteral("update qvpmaster set p5endyr = 0, p5absent = 'N'"));
        dm().ibquorin.commit();
        // The run's set has been set up (the pay generation's d03setupfolder).
        monthendset().calledfromrun = QStringLiteral("Y");
        d03setupfolder();
        runLogServices() = {};
        installMenuServices();
        runLogServices().d17logbackup = [this] { ++zips; };   // the zip has tests of its own
    }
    void TearDown() override
    {
        runLogServices() = {};
        const QString sheet = summaryFile(QStringLiteral("csv"));
        if (QFileInfo::exists(sheet))
            QFile::setPermissions(sheet, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        CompanyTest::TearDown();
    }

    QString summaryFile(const QString& ext) const
    {
        return joinPath(ctx().logfolder, QStringLiteral("ABC Current Payroll Summary 250624.") + ext);
    }

    // The employee numbers of ours that stand on the spreadsheet's lines.
    QStringList listed() const
    {
        QFile f(summaryFile(QStringLiteral("csv")));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        const QString text = QString::fromLatin1(f.readAll());
        QStringList out;
        for (const Person& p : kPeople)
            if (text.contains(QString::fromLatin1(p.number)))
                out << QString::fromLatin1(p.number);
        return out;
    }

    void logStep()
    {
        ASSERT_TRUE(menuHooks().logRunBackup);
        menuHooks().logRunBackup();
    }
};

TEST_F(MonthEndLog, TheSummaryOfTheRangeAndCompanyWithItsUsOnlyStaff)
{
    struct Case {
        const char* what;
        const char* p7flag122;
        const char* q1flag41;
        const char* q1flag57;
        const char* from;
        const char* to;
        QStringList numbers;
    } cases[] = {
        // The alternative layout: the present staff with pay and, split-salary, those paid only in US$
        // of the range and of this company alone.
        {"split salary, one pay point", "E", "Y", "Y", "001", "001", {"1001", "1002"}},
        {"split salary, both pay points", "E", "Y", "Y", "001", "002", {"1001", "1002", "2001", "2002"}},
        {"no split salary", "E", "Y", "N", "001", "002", {"1001", "2001"}},
        {"one currency", "N", "N", "Y", "002", "002", {"2001"}},
        // Two currencies on the usual layout: the combined summary of everybody with pay, in
        // either currency (1002 has US$ lines only).
        {"combined", "C", "N", "Y", "001", "001", {"1001", "1002", "1003"}},
    };
    for (const Case& k : cases) {
        Context& c = ctx();
        c.p7flag122 = QLatin1String(k.p7flag122);
        c.q1flag41 = QLatin1String(k.q1flag41);
        c.q1flag57 = QLatin1String(k.q1flag57);
        c.fromppt = QLatin1String(k.from);
        c.toppt = QLatin1String(k.to);
        c.q1flag20 = QStringLiteral("E");
        const QString pdffolder = c.pdffolder;
        QFile::setPermissions(summaryFile(QStringLiteral("csv")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(summaryFile(QStringLiteral("csv")));
        logStep();
        EXPECT_EQ(listed(), k.numbers) << k.what;
        EXPECT_EQ(c.pdffolder, pdffolder) << k.what;
        EXPECT_TRUE(dialogs->texts().isEmpty()) << k.what << dialogs->texts().join('|').toStdString();
    }
    EXPECT_EQ(zips, 5);
}

TEST_F(MonthEndLog, BothFilesTheSheetReadOnlyAndAgain)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("N");
    c.q1flag41 = QStringLiteral("N");
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.q1flag20 = QStringLiteral("B");
    const QString pdffolder = c.pdffolder;
    for (int run = 0; run < 2; ++run) {
        QFile::remove(summaryFile(QStringLiteral("pdf")));
        logStep();
        EXPECT_EQ(listed(), (QStringList{"1001", "2001"})) << run;
        EXPECT_FALSE(QFileInfo(summaryFile(QStringLiteral("csv"))).permissions() & QFileDevice::WriteOwner) << run;
        ASSERT_TRUE(QFileInfo::exists(summaryFile(QStringLiteral("pdf")))) << run;
        const QString pdf = qvtest::pdfLines(summaryFile(QStringLiteral("pdf"))).join(QLatin1Char('\n'));
        EXPECT_TRUE(pdf.contains(QStringLiteral("1001")) && pdf.contains(QStringLiteral("2001")) && !pdf.contains(QStringLiteral("1003")));
        EXPECT_EQ(c.pdffolder, pdffolder);
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(zips, 2);
}

TEST_F(MonthEndLog, NothingButTheZipForTheMaker)
{
    int sent = 0;
    runLogServices().d18brelcovelogbackup = [&] { ++sent; };
    ctx().q1flag20 = QStringLiteral("M");
    logStep();
    ctx().q1flag20 = QStringLiteral("N");
    logStep();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(zips, 0);
    EXPECT_FALSE(QFileInfo::exists(summaryFile(QStringLiteral("csv"))));
}

TEST_F(MonthEndLog, ThePayRunsControlTotalsInTheLogFolder)
{
    Context& c = ctx();
    const QString pdffolder = c.pdffolder;
    d11printcotots();
    EXPECT_TRUE(QFileInfo::exists(joinPath(c.logfolder, QStringLiteral("ABC Control Per 6 250624.pdf"))))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(c.pdffolder, pdffolder);
    // The pay-point control totals likewise.
    c.pdffolder = QStringLiteral("/somewhere/else");
    EXPECT_TRUE(d09pptcotots()) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(QDir(c.logfolder).entryList({QStringLiteral("ABC Ppt Control*.pdf")}, QDir::Files).isEmpty())
        << QDir(c.logfolder).entryList().join('|').toStdString();
    EXPECT_EQ(c.pdffolder, pdffolder);
    // Run by the batch the file goes to the PDF folder.
    monthendset().calledfromrun = QStringLiteral("N");
    d11printcotots();
    EXPECT_TRUE(QFileInfo::exists(joinPath(pdffolder, QStringLiteral("ABC Control Per 6 250624.pdf"))));
}

} // namespace
