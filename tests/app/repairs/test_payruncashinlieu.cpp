// The CILL corrections over what the pay run stored: a company made by the take-on run paying in
// the local currency, employees made through their own routine, one paid two days of cash in lieu
// of leave (allowance 8) in the first period, two periods paid by pay generation and closed by the
// pay update and a third generated. "Correct CILL" and its rebuild (F9) find the CILL the pay
// update wrote: every history row keeps its figures; run twice, the same.
#include "common/startup.h"
#include "repairs/cashinlieu.h"
#include "repairs/repairrun.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PayRunCashInLieu : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (const char* n : {"    1", "   12"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // Two days of cash in lieu of leave for employee 1, paid once.
        addEarning(QStringLiteral("    1"), 1, 8, 1800, 2, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().viewyear = historyYear;
    }
    // "number:period:cill:taken" of every history row of the year.
    QStringList qrpLeaveColumns()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1period, coalesce(t1cill, 0), coalesce(t1lvetaken, 0) from qvtran "
                                                        "where t1comp = 'ABC' and t1year = ? order by t1number, t1period"),
                                         {historyYear});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toString().trimmed())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toDouble(), 0, 'f', 2)
                       .arg(q.value(3).toDouble(), 0, 'f', 2);
        return out;
    }
};

TEST_F(PayRunCashInLieu, TheCorrectionsFindTheCillThePayUpdateWrote)
{
    if (HasFatalFailure())
        return;
    const QStringList written = qrpLeaveColumns();
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0], QStringLiteral("1:%1:2.00:0.00").arg(closedPeriods.front())) << written.join(' ').toStdString();
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        CillResult r;
        ASSERT_EQ(correctcill(historyYear, closedPeriods.front(), closedPeriods.back(), &r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(r.passedOver.isEmpty()) << r.passedOver.join(',').toStdString();
        EXPECT_EQ(qrpLeaveColumns(), written);
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        ASSERT_EQ(rebuildcill(historyYear), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(qrpLeaveColumns(), written);
    }
}

} // namespace
