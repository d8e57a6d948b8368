// The P6 screen over the P6 rows the ITF16 run writes from what the pay run stored, driven
// offscreen by widget name: a company made by the take-on run paying the local currency, an
// employee made through his own routine, two periods paid by pay generation and closed by the pay
// update and a third generated, the year-to-date totals and the ITF16 run over the closed periods.
// The screen opens on the return's year and names the file after it; its PDF holds a certificate
// per row of that return (not another year's) and the totals, with the employer's physical address
// and the figures the row holds; opening marks the pay points that have rows.
#include "common/startup.h"
#include "common/outputnotices.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/qvqpp6scr.h"
#include "p6company.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::zimra;

namespace {

const QString kQsbP6Moyo = QStringLiteral("    1");

class QsbP6ScreenRun : public P6ReturnCompany {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnP6Company();
        if (HasFatalFailure())
            return;
        // The company's physical address as Company Details keeps it; the company as the employer
        // of its returns, as the ITF16 screen saves it.
        exec(QStringLiteral("update qvparam set p7flag84 = 'Y', p7paddr1 = '1 Main Road', p7paddr2 = 'Msasa' where p7comp = 'ABC'"));
        // A second pay point, without employees, as the Pay Points screen saves one (a code table
        // row): marked to print and with a BP number of its own.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1bpno) values ('ABC', '  2', 'Mine', 'Y', '555')"));
        createEmployee(kQsbP6Moyo, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Moyo"));
        setSalary(kQsbP6Moyo, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        // The return of the one pay point.
        runP6Return(1, ppt, ppt);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(scalar(QStringLiteral("select p7flag70 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
        copyReturnToYearBefore(QStringLiteral("Wrongyear"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    std::unique_ptr<Tqvqpp6> open()
    {
        auto s = std::make_unique<Tqvqpp6>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

TEST_F(QsbP6ScreenRun, PdfOfTheLastReturnsYear)
{
    const double salary = num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = ? and p8year = ?"), {kQsbP6Moyo, yearCode});
    ASSERT_GT(cents(salary), 0);
    auto s = open();
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtscryear"))->text(), QString::number(historyYear));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(), QStringLiteral("ABC P6s %1").arg(historyYear));
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    s->findChild<QPushButton*>(QStringLiteral("btnpdf"))->click();
    ASSERT_TRUE(QFile::exists(s->lastFile())) << s->lastFile().toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Are you sure you want to Create this PDF?"), writtenNotice(s->lastFile(), false)}));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), s->lastFile(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count(QStringLiteral("Employee's tax Certificate")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Wrongyear"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Year Ended 31st December %1").arg(historyYear))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 Main Road"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(salary, 'f', 2))) << salary << "\n" << text.toStdString();
}

// Opening marks the pay points: the one with rows of the return to print, with the company's BP
// number; the other not, keeping its own.
TEST_F(QsbP6ScreenRun, OpeningMarksThePayPoints)
{
    auto s = open();
    EXPECT_EQ(scalar(QStringLiteral("select p1print || '|' || trim(p1bpno) from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString(),
              QStringLiteral("Y|200012"));
    EXPECT_EQ(scalar(QStringLiteral("select p1print || '|' || trim(p1bpno) from qvppt where p1comp = 'ABC' and p1ppt = '  2'")).toString(),
              QStringLiteral("N|555"));
}

} // namespace

namespace {

// A click in the PDF folder box opens the shared folder dialog for PDF files; the folder chosen
// is shown and the certificates are written there.
TEST_F(QsbP6ScreenRun, ThePdfFolderBoxChangesWhereTheCertificatesGo)
{
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    RangeDialogs& rd = rangeDialogs();
    const auto before = rd.showexfolder;
    QString askedFor;
    rd.showexfolder = [&] {
        askedFor = ctx().outfileext;
        ctx().pdffolder = chosen.path();
        return true;
    };
    auto s = open();
    auto* folder = s->findChild<QLineEdit*>(QStringLiteral("edtpfolder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->toolTip(), QStringLiteral("Click here if you want to Change the Folder for the PDF File"));
    EXPECT_NE(folder->text(), chosen.path());
    QTest::mouseClick(folder, Qt::LeftButton);
    rd.showexfolder = before;
    EXPECT_EQ(askedFor, QStringLiteral("pdf"));
    EXPECT_EQ(folder->text(), chosen.path());
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    s->findChild<QPushButton*>(QStringLiteral("btnpdf"))->click();
    EXPECT_EQ(s->lastFile(), QDir(chosen.path()).filePath(QStringLiteral("ABC P6s %1.pdf").arg(historyYear)));
    EXPECT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
}

} // namespace
