// The arrears take-on screen opened from its item of the main menu over what the pay run stored: a
// company made by the take-on run keeping arrears from period 1 of its year, two employees made
// through their own routine with arrears taken on, a period paid by pay generation and closed by
// the pay update and the next one started. Before the update wrote history the initial arrears
// are typed; once it has, they are read-only while "Paid this Month" is still typed and saved.
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "screens/input/storesscr.h"
#include "screens/input/subsarrearsscr.h"
#include "payrunmenufixture.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const char* const kQpbArrearsStaff[] = {"    1", "    2"};

class QpbArrearsRun : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        // Arrears kept from period 1 of 2025 on, as the Company Flags screen saves them.
        exec(QStringLiteral("update qvparam set p7flag114 = 'Y', p7startarr = 125 where p7comp = 'ABC'"));
        for (const char* n : kQpbArrearsStaff) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt);
            setSalary(number, 15000, 0, QStringLiteral("m1pmethod = 'C', m1arrears = 100, m1pdnow = 0"));
        }
        openMenu(installStoresScreens);
    }
    // The arrears screen opened from its menu item with the first employee in hand, `body` run on
    // it while it is shown.
    void qpbOpenArrears(const std::function<void(QDialog*)>& body)
    {
        ctx().m1number = QString::fromLatin1(kQpbArrearsStaff[0]);
        openFromMenu("Arrearstab", "qvarrears", body);
    }
    static void qpbType(QLineEdit* edit, const QString& text)
    {
        qvtest::focusIn(edit);
        edit->setText(text);
        qvtest::focusOut(edit);
    }
    static QString qpbArrears(const char* number)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1arrears, m1pdnow from qvmaster where m1comp = 'ABC' and m1number = ?"),
                                         {QString::fromLatin1(number)});
        return q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QStringLiteral("-");
    }
    // The control totals of arrears of the period in hand, per pay point.
    static QString qpbArrearsTotals()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7ppt, c7arrears from qvcotots where c7comp = 'ABC' and c7taxyear = ? and c7period = ? "
                                                        "order by c7ppt"),
                                         {ctx().c2taxyear, ctx().c2period});
        QStringList out;
        while (q.next()) out << q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString();
        return out.join(QLatin1Char(';'));
    }
    // The history rows of the arrears range, as the arrears screen looks for them.
    static int qpbHistoryRows()
    {
        return scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = 2025 and t1period >= 1")).toInt();
    }
};

TEST_F(QpbArrearsRun, InitialArrearsAreReadOnlyOnceThePayUpdateHasWrittenHistory)
{
    // No history yet: the initial arrears are typed.
    ASSERT_EQ(qpbHistoryRows(), 0);
    bool readOnlyBefore = true;
    qpbOpenArrears([&](QDialog* d) { readOnlyBefore = e(d, "edtarrears")->isReadOnly(); });
    EXPECT_FALSE(readOnlyBefore);

    payAndClosePeriod();
    if (HasFatalFailure()) return;
    startNextPeriod();
    if (HasFatalFailure()) return;
    ASSERT_EQ(qpbHistoryRows(), 2) << "the update's history of period 1";
    const QString second = qpbArrears(kQpbArrearsStaff[1]);
    const QString totals = qpbArrearsTotals();
    bool readOnly = false, paidTyped = false;
    qpbOpenArrears([&](QDialog* d) {
        readOnly = e(d, "edtarrears")->isReadOnly();
        paidTyped = !e(d, "edtpdnow")->isReadOnly();
        qpbType(e(d, "edtpdnow"), QStringLiteral("40"));
        qvtest::childNamed<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(paidTyped);
    EXPECT_EQ(qpbArrears(kQpbArrearsStaff[0]), QStringLiteral("100|40")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(qpbArrears(kQpbArrearsStaff[1]), second);
    // The initial arrears did not change: no control total of arrears moves.
    EXPECT_EQ(qpbArrearsTotals(), totals);
}

} // namespace
