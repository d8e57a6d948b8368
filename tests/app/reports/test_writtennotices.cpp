// A run that writes a file says what it made and where, in one message naming the file, and a
// write that fails says so with nothing after it claiming the file: on a company made by the
// take-on run with two employees, the Pay Generation screen's run (its control totals report) and
// the Payslips screen's PDF, each once into a folder that takes the file and once into one that
// cannot (a plain file stands where the folder should be); then a table of the screens that write
// their files themselves (the Excel payslip, the NSSA P4 workbook and PDF), each into the
// company's folder and into one that cannot take the file.
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "reports/payslips/payslips.h"
#include "screens/payroll/qvpaygenscr.h"
#include "screens/reports/qvqpslipmenuscr.h"
#include "screens/returns/qvqknssascr.h"
#include "support/payruncompany.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using qv::ctx;
using qv::dm;

namespace {

class WrittenNotices : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        for (const char* number : {"  123", "  124"}) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::installPaySteps();
    }

    QString all() { return dialogs->texts().join(QStringLiteral(" | ")); }

    // The texts shown that start so.
    QStringList shown(const QString& starts)
    {
        QStringList out;
        for (const QString& t : dialogs->texts())
            if (t.startsWith(starts)) out << t;
        return out;
    }

    // The Pay Generation screen's run button, the run's work committed as the menu commits it.
    void generateFromScreen()
    {
        qv::resetPayGen();
        dialogs->clear();
        auto s = std::make_unique<qv::Tqvpaygen>();
        s->show();
        QApplication::processEvents();
        s->btngen->click();
        QApplication::processEvents();
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }

    // A plain file where the folder `folder` was, so nothing can be written into it.
    static void blockFolder(const QString& folder)
    {
        QDir(folder).removeRecursively();
        QFile f(folder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << folder.toStdString();
        f.write("not a folder");
    }

    // The Payslips screen's PDF of everyone, into `folder` as chosen on the screen; `beforeRun`
    // is done once the folder is chosen.
    void payslipsFromScreen(const QString& folder, const std::function<void()>& beforeRun = {})
    {
        dialogs->clear();
        ctx().callmode = QStringLiteral("C");
        ctx().ytdpayslips = QStringLiteral("N");
        auto s = std::make_unique<qv::Tqvqpslipmenu>();
        s->show();
        QApplication::processEvents();
        dialogs->answerText(folder);
        s->edtpfolderClick();
        s->cmbearly->setCurrentText(QStringLiteral("Print All"));
        if (beforeRun) beforeRun();
        dialogs->answer(qv::Answer::Yes);   // "Are you sure you want to Create this PDF?"
        s->imgpdf->click();
        QApplication::processEvents();
    }
};

TEST_F(WrittenNotices, PayGenerationNamesItsControlTotalsReportOnceAndAFailedReportIsNotCalledWritten)
{
    generateFromScreen();
    ASSERT_FALSE(HasFatalFailure());
    const QString posted = QStringLiteral("The pay generation is posted; the control totals report is in ");
    const QStringList told = shown(posted);
    ASSERT_EQ(told.size(), 1) << all().toStdString();
    const QString file = QDir::fromNativeSeparators(told.first().mid(posted.size()));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".pdf"))) << file.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_TRUE(shown(QStringLiteral("PDF file written: ")).isEmpty()) << "the run's one message names the file: " << all().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("Error ")).isEmpty()) << all().toStdString();

    // The same run again with its report folder made unwritable: the pay is posted, the report's
    // failure is said, and nothing says the report was written.
    const QString folder = QFileInfo(file).absolutePath();
    blockFolder(folder);
    ASSERT_FALSE(HasFatalFailure());
    generateFromScreen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(shown(posted).isEmpty()) << all().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("PDF file written: ")).isEmpty()) << all().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("Error Cannot Create PDF File ")).isEmpty() &&
                 shown(QStringLiteral("The pay generation is posted; the control totals report was not written")).isEmpty())
        << "the failure is said: " << all().toStdString();
    EXPECT_TRUE(QFileInfo(folder).isFile()) << "nothing was written in its place";
}

TEST_F(WrittenNotices, ThePayslipPdfIsNamedWhereItWasWrittenAndAFailedOneOnlySaysItFailed)
{
    ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << all().toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());

    const QString folder = root.file(QStringLiteral("slips"));
    ASSERT_TRUE(QDir().mkpath(folder));
    payslipsFromScreen(folder);
    const QString pdf = qv::payslipreq().pdffile;
    ASSERT_FALSE(pdf.isEmpty()) << all().toStdString();
    EXPECT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
    EXPECT_TRUE(pdf.startsWith(folder)) << pdf.toStdString();
    const QStringList told = shown(QStringLiteral("PDF file written: "));
    ASSERT_EQ(told, QStringList{qv::writtenNotice(pdf, false)}) << all().toStdString();
    EXPECT_EQ(dialogs->last(), told.first()) << "nothing follows it: " << all().toStdString();

    const QString blocked = root.file(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // The folder chosen while it stood; the run finds a file in its place.
    payslipsFromScreen(blocked, [&] { blockFolder(blocked); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(shown(QStringLiteral("Error Cannot Create PDF File ")).isEmpty()) << all().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("PDF file written: ")).isEmpty()) << all().toStdString();
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

// The screens that write their own files, each run once into the company's folder for it, giving
// the file it says it made.
struct OwnFileScreen {
    const char* name;
    std::function<QString()> run;
};

TEST_F(WrittenNotices, ScreensThatWriteTheirOwnFilesNameTheFileOnceAndAFailedOneOnlySaysItFailed)
{
    ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << all().toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    // The company's NSSA number, as the company screen keeps it: the P4 heads its file with it.
    exec(QStringLiteral("update qvcompany set c2nssano = '12 345' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());

    auto nssa = [this](const char* button, bool workbook) {
        auto s = std::make_unique<qv::Tqvqknssa>();
        s->show();
        QApplication::processEvents();
        dialogs->answer(qv::Answer::Yes);   // "Are you sure you want to Create this ..."
        s->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        QApplication::processEvents();
        return workbook ? s->excelPath().chopped(4) + QStringLiteral(".xlsx") : s->pdfPath();
    };
    const OwnFileScreen screens[] = {
        {"Excel payslip",
         [this] {
             ctx().callmode = QStringLiteral("C");
             ctx().ytdpayslips = QStringLiteral("N");
             auto s = std::make_unique<qv::Tqvqpslipmenu>();
             s->show();
             QApplication::processEvents();
             s->cmbearly->setCurrentText(QStringLiteral("Print All"));
             dialogs->answer(qv::Answer::Yes);   // "Are you sure you want to create this Excel File?"
             s->imgexcel->click();
             QApplication::processEvents();
             return qv::vars().outfilepath;
         }},
        {"NSSA P4 workbook", [&] { return nssa("btnexcel", true); }},
        {"NSSA P4 PDF", [&] { return nssa("btnpdf", false); }},
    };
    const QString written = QStringLiteral(" file written: ");
    for (const OwnFileScreen& screen : screens) {
        SCOPED_TRACE(screen.name);
        dialogs->clear();
        const QString file = screen.run();
        ASSERT_FALSE(file.isEmpty()) << all().toStdString();
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString() << " " << all().toStdString();
        QStringList told;
        for (const QString& t : dialogs->texts())
            if (t.contains(written)) told << t;
        ASSERT_EQ(told, QStringList{qv::writtenNotice(file)}) << all().toStdString();
        EXPECT_EQ(dialogs->last(), told.first()) << "nothing follows it: " << all().toStdString();

        // The same screen with a plain file where its folder should be; the folder comes back for
        // the next screen.
        const QString folder = QFileInfo(file).absolutePath();
        blockFolder(folder);
        ASSERT_FALSE(HasFatalFailure());
        dialogs->clear();
        screen.run();
        EXPECT_FALSE(all().contains(written)) << all().toStdString();
        EXPECT_FALSE(dialogs->texts().isEmpty()) << "the failure is said";
        EXPECT_TRUE(QFileInfo(folder).isFile()) << "nothing was written in its place";
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
}

} // namespace
