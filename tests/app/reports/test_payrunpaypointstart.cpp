// Screens that start at the company's whole list of pay points, over a company made by the take-on
// run (its one pay point "  1" beside the company-total row "999"): the leave report names no pay
// point in its file title, and the loan journal's range is that one pay point, so its employee range
// is offered from the first employee to the last.
#include "common/context.h"
#include "common/startup.h"
#include "screens/input/qvelntranscr.h"
#include "reports/masterfile/leavereport.h"
#include "screens/reports/qvqgleavescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PpsStartRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    3"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    3"), 12500, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("   12"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("   12"), 9100, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    QString box(QWidget* s, const char* name) { return s->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
};

TEST_F(PpsStartRun, LeaveReportOverTheWholeListNamesNoPayPoint)
{
    Tqvqgleave s;
    s.show();
    QApplication::processEvents();
    ASSERT_EQ(box(&s, "edtfromppt"), QStringLiteral("  1"));
    ASSERT_EQ(box(&s, "edttoppt"), QStringLiteral("  1"));
    const QString title = leaveReportTitle(s.leaveOptions());
    EXPECT_TRUE(title.endsWith(QStringLiteral(" By Ppt"))) << title.toStdString();
    EXPECT_FALSE(title.contains(QStringLiteral(" p1"))) << title.toStdString();
}

TEST_F(PpsStartRun, LoanJournalStartsAtTheOnePayPointWithItsEmployeeRange)
{
    Tqvelntran s;
    s.show();
    QApplication::processEvents();
    EXPECT_EQ(box(&s, "edtfromppt"), QStringLiteral("  1"));
    EXPECT_EQ(box(&s, "edttoppt"), QStringLiteral("  1"));
    QLineEdit* from = s.findChild<QLineEdit*>(QStringLiteral("edtfrommanno"));
    QLineEdit* to = s.findChild<QLineEdit*>(QStringLiteral("edttomanno"));
    EXPECT_TRUE(from->isVisible());
    EXPECT_EQ(from->text(), QStringLiteral("    3"));
    EXPECT_EQ(to->text(), QStringLiteral("   12"));
}

} // namespace
