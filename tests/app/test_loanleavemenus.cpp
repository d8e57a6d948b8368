// The loan, leave, medical-aid and subscription listings opened from their items of the main menu,
// offscreen: each item opens its screen (the recapture item with report 2), No to a question
// changes nothing, and the recapture item's F9 writes the re-input file at once.
#include "inputmenufixture.h"
#include "common/sharedvars.h"
#include "screens/reports/qvqylntranscr.h"
#include "support/widgetevents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using qv::ctx;

namespace {

// Fixture that puts one employee's loan and one repayment in company ABC on top of what
// InputMenuTest prepares, installs the loan report screens and activates the menu. The tests then
// go through openFromMenu, which takes the item, the expected screen and a body that works on the
// open dialog.
class LoanLeaveMenus : public InputMenuTest {
protected:
    void SetUp() override
    {
        // The base goes first: the update that follows needs an ABC row in qvparam to change, and
        // menu is used below without being made here.
        InputMenuTest::SetUp();
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Office')"));
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 501, 'Staff Loan', 'N')"));
        // Loan number and employee must match the qvlntran row below to the character: the loan
        // number is padded with spaces to seven places, and account 501 is the deduction added
        // above.
        sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6amt, l6repay, l6taxyear, l6period, l6date) "
                           "values ('ABC', '00010', '      1', '501', 500, 50, 2025, 1, '01/01/2025')"));
        sql(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5amt, l5taxyear, l5period) "
                           "values ('ABC', '00010', '      1', '2025/01/31', 'R', 50, 2025, 1)"));
        // The flag is held twice, in the stored row and in the context, and both are set before
        // FormActivate.
        ctx().p7flag87 = QStringLiteral("Y");
        qv::installLoanReportScreens();
        menu->FormActivate();
    }
};

TEST_F(LoanLeaveMenus, EveryItemOpensItsScreen)
{
    const std::pair<const char*, const char*> items[] = {
        {"loantranrep", "qvqylntran"},       {"loanintrep", "qvqkloanint"},      {"lvetrans", "qvqgltran"},
        {"lvejnlrep", "qvqglptran"},         {"medexprep", "qvqgmedexp"},        {"MedicalExpensesReport1", "qvqgmedexp"},
        {"NameOrder1", "qvqkamedaid"},       {"EmployeeNameOrder1", "qvqfmedaid"}, {"EmployeeOrder1", "qvqfmedaida"},
        {"reports_reportsbyperiod_seldomused_subs", "qvqgsubs"}};
    for (const auto& [item, screen] : items)
        openFromMenu(item, screen, [](QDialog*) {});
}

TEST_F(LoanLeaveMenus, RecaptureItemWritesTheFileAtOnceAndNoLeavesTheReportUnrun)
{
    // Number and mark of the pay-master rows are taken before the question, so that a run going
    // ahead in spite of No would show as a difference.
    const QString before = rows(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC'"));
    openFromMenu("loantranrep", "qvqylntran", [&](QDialog* d) {
        // The answer is queued before the click, because the question comes up while
        // btnpreviewClick is still running.
        dialogs->answer(qv::Answer::No);
        static_cast<qv::Tqvqylntran*>(d)->btnpreviewClick();
    });
    EXPECT_EQ(rows(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC'")), before);
    QString path;
    openFromMenu("ExcelTransforRecapture1", "qvqylntran", [&](QDialog* d) {
        EXPECT_EQ(ctx().reportno, 2);
        // Opening a file for writing does not create missing folders, so the folder is made before
        // F9.
        QDir().mkpath(QFileInfo(qv::vars().outfilepath).path());
        path = qv::vars().outfilepath;
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("cmbtrans")), Qt::Key_F9);
    });
    QFile f(path);
    // A file that cannot be opened ends the test here and shows the last message as the likely
    // reason.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString() << " " << dialogs->last().toStdString();
    const QByteArray bytes = f.readAll();
    // Built from the seeded repayment: 50 is written as 50.00 and the loan number keeps its
    // padding.
    EXPECT_TRUE(bytes.contains("\"00010\",\"Moyo00010\",\"      1\",\"2025/01/31\",\"50.00\",\"R\"")) << bytes.toStdString();
}

} // namespace
