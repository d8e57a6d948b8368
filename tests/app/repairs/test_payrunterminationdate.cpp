// The termination date on the Dates and Terminations screens, opened from their menu items, over
// a company made by the take-on run whose employee was paid in period 1 by pay generation and the
// pay update, the company moved on to period 2 through Start of Pay: an end date before the start
// of his last paid period is refused with that period's stored pay date, also when F9 is pressed
// in the picker itself, and nothing is saved.
#include "common/context.h"
#include "employeemenuscreens.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <memory>

using qv::ctx;

namespace {

const QString kQpcNumber = QStringLiteral("    1");

class QpcTerminationDate : public qvtest::EmployeeMenuScreens<qvtest::PayRunCompany<>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        createEmployee(kQpcNumber, ppt);
        setSalary(kQpcNumber, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        payAndClosePeriod();
        ASSERT_FALSE(HasFatalFailure());
        startNextPeriod();
        ASSERT_FALSE(HasFatalFailure());
        openEmployeeMenu();
    }
    void TearDown() override
    {
        closeEmployeeMenu();
        PayRunCompany::TearDown();
    }
    // The screen the item opens driven by `body`, what it saved committed as its screen commits.
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        EmployeeMenuScreens::open(item, expected, std::move(body));
        qv::dm().ibquorin.commit();
    }
    static QString endDate()
    {
        return scalar(QStringLiteral("select coalesce(trim(d3end), '') from qvdates where d3comp = 'ABC' and d3number = ?"), {kQpcNumber})
            .toString();
    }
};

TEST_F(QpcTerminationDate, AnEndBeforeTheLastPaidPeriodIsRefusedWithItsStoredPayDate)
{
    // The pay date the pay update stored for the period it closed.
    const QString lastPay =
        scalar(QStringLiteral("select trim(t1paydate) from qvtran where t1comp = 'ABC' and t1number = ? and t1period = 1"), {kQpcNumber})
            .toString();
    ASSERT_FALSE(lastPay.isEmpty());
    const QDate paid = QDate::fromString(lastPay, QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(paid.isValid()) << lastPay.toStdString();
    // Before the first of January of the paid period's year: before the period began.
    const QDate tooEarly(paid.year() - 1, 12, 15);
    const QString tooEarlyText = tooEarly.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(endDate(), QString());
    for (const char* item : {"Dates1", "terminations"}) {
        SCOPED_TRACE(item);
        dialogs->clear();
        open(item, item[0] == 'D' ? "qvpdates" : "qvdates", [&](QDialog* d) {
            EXPECT_EQ(w(d, "edtempno")->text(), kQpcNumber);
            choose(d, "cmbterm", QStringLiteral("Yes"));
            QDateEdit* picker = w<QDateEdit>(d, "dtpenddate");
            const QDate shownBefore = picker->date();
            focusInto(picker);
            picker->setDate(tooEarly);
            qvtest::press(picker, Qt::Key_F9);
            const QStringList refused = dialogs->texts().filter(QStringLiteral("is an Invalid Date."));
            ASSERT_EQ(refused.size(), 1) << dialogs->texts().join('|').toStdString();
            EXPECT_TRUE(refused.first().startsWith(tooEarlyText + QStringLiteral(" is an Invalid Date."))) << refused.first().toStdString();
            EXPECT_TRUE(refused.first().contains(QStringLiteral("The Last Pay Date for this Employee was ") + lastPay + QLatin1Char('.')))
                << refused.first().toStdString();
            EXPECT_TRUE(refused.first().endsWith(QStringLiteral("Please Reenter this Termination Date")));
            // The picker is put back to what it showed; the employee stays on the screen.
            EXPECT_EQ(picker->date(), shownBefore);
            EXPECT_NE(picker->date(), tooEarly);
            EXPECT_EQ(w(d, "edtempno")->text(), kQpcNumber);
            ctx().changed = QStringLiteral("N");
        });
        EXPECT_EQ(endDate(), QString());
    }
}

} // namespace
