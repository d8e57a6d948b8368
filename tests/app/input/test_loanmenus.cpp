// The loan import, the deduction adjustment and the cost-centre report opened from their items of
// the main menu, offscreen: each screen's mode follows its item, and the report writes its PDF.
#include "codescreenfixture.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/loanscreens.h"

#include "../reports/pdftext.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using qv::ctx;

namespace {

// Sets up one employee with one loan. The report reaches its cost centre through this chain: the
// loan names the employee, whose cost code ADMIN names the qvcost row.
class LoanMenus : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2paid = 'M', c2poweron = 'N' where c2comp = 'ABC'"));
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1exemp, m1endyr, "
                           "m1enddm, m1cost) values ('ABC', '00010', '  1', 'Moyo', 'Tendai', 'Y', 'N', 'N', 0, 0, 'ADMIN')"));
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1type, d1nstflag) values ('ABC', 501, 'Staff Loan', 'C', 'N')"));
        sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values ('ABC', 'ADMIN', 'Administration')"));
        sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6amt, l6repay, l6bal, l6acnt, l6date, l6taxyear) values "
                           "('ABC', '00010', '      1', 1000, 100, 1000, '501', '01/01/2025', 2025)"));
        // Puts the period and pay date in memory too, with the same date as the qvcompany row.
        qv::Context& c = ctx();
        c.c2period = 3;
        c.c2paydate = QStringLiteral("31/03/2025");
        qv::installLoanScreens();
        // The handlers are shared by the whole program, so the originals are kept here and put
        // back in TearDown. A replacement left behind would refer to a finished test's folder.
        saved = qv::rangeDialogs();
    }
    void TearDown() override
    {
        qv::rangeDialogs() = saved;
        CodeScreenTest::TearDown();
    }
    qv::RangeDialogs saved;
};

TEST_F(LoanMenus, ImportAndAdjustmentItemsOpenTheImportScreenInTheirModes)
{
    // Two items open the same screen. The button caption and the file list show which mode it is
    // in.
    const struct {
        const char* item;
        const char* caption;
        bool fileList;
    } items[] = {{"excelfilesdiscio_otherimportfiles_loantransactionsbyperiod", "&Import Excel File (F9)", true},
                 {"AdjustLoanDeductions1", "Correct Loan Dedns", false}};
    for (const auto& k : items) {
        SCOPED_TRACE(k.item);
        QString caption;
        // Starts at the opposite of the expected value, so the check fails if the body never runs.
        bool list = !k.fileList;
        openItem(k.item, "qvinlntran", [&](QDialog* d) {
            caption = w<QPushButton>(d, "btnread")->text();
            // isHidden looks at the widget's own state, whereas isVisible would also depend on its
            // parents being shown.
            list = !w<QWidget>(d, "flbcurrent")->isHidden();
        });
        EXPECT_EQ(caption, QString::fromLatin1(k.caption));
        EXPECT_EQ(list, k.fileList);
    }
}

TEST_F(LoanMenus, CostCentreReportWritesItsPdfOnF10)
{
    QTemporaryDir dir;
    // Stands in for the folder dialog: it sets the PDF folder to the temporary one and returns
    // true, as if the user had accepted.
    qv::rangeDialogs().showexfolder = [&] {
        ctx().pdffolder = dir.path();
        return true;
    };
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    QString path;
    openItem("costloans", "qvqgloancost", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Current Loan Deductions by Cost Centre"));
        // A status box takes digits only.
        QTest::keyClick(w<QLineEdit>(d, "edttaxyear"), Qt::Key_A);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
        // Clicking the folder box calls the handler above, and the box then shows the chosen path.
        QTest::mouseClick(w<QLineEdit>(d, "edtpfolder"), Qt::LeftButton);
        EXPECT_EQ(w<QLineEdit>(d, "edtpfolder")->text(), dir.path());
        QTest::keyClick(w<QLineEdit>(d, "edtfilename"), Qt::Key_F10);
        // Built while the screen is open, because the name comes from its box. The box holds no
        // extension, so .pdf is added.
        path = dir.filePath(w<QLineEdit>(d, "edtfilename")->text() + QStringLiteral(".pdf"));
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " " << dialogs->texts().join('\n').toStdString();
    const QStringList lines = qvtest::pdfPageLines(path, 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("Cost ADMIN Administration"))) << lines.join('\n').toStdString();
    // Both totals are 1, matching the single employee and loan from SetUp.
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 1 Loans Printed 1"))) << lines.join('\n').toStdString();
}

} // namespace
