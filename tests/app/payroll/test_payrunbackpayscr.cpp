// The Calculate Back Pay screen over what the pay run stored, driven offscreen by widget name: a
// company made by the take-on run, an employee made through his own routine on a salary of
// 3,000.00, two periods paid by pay generation and closed by the pay update, the third generated,
// then his salary raised to 3,500.00. The range boxes as it opens, the to-year list, the range
// checks of the button and of F9, the question, the pay-date grid and the period boxes' key
// filter; the back pay is the rise over the salary each closed period of the range was paid.
#include "common/startup.h"
#include "payroll/backpay/backpayrun.h"
#include "screens/payroll/qvbackpayscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

const QString kQsbRaised = QStringLiteral("    1");
constexpr double kQsbSalaryNow = 3500;

class QsbBackPayRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        createEmployee(kQsbRaised, ppt, QStringLiteral("Tendai"));
        setSalary(kQsbRaised, 3000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        // The rise, as Monetary Details saves the new salary.
        setSalary(kQsbRaised, kQsbSalaryNow, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    std::unique_ptr<Tqvbackpay> open()
    {
        auto s = std::make_unique<Tqvbackpay>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    static W* child(Tqvbackpay& s, const char* name)
    {
        W* w = s.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void key(QWidget* w, int k, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    static QVariant backPayLine()
    {
        return scalar(QStringLiteral("select e2amt from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = 12"), {kQsbRaised});
    }
    // The rise over each closed period's stored salary, the periods he worked days in.
    double storedRise()
    {
        double sum = 0;
        int periods = 0;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1salary, t1days from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"),
                                         {kQsbRaised, historyYear});
        while (q.next())
            if (q.value(1).toDouble() > 0) {
                sum += std::max(0.0, kQsbSalaryNow - q.value(0).toDouble());
                ++periods;
            }
        EXPECT_EQ(periods, int(closedPeriods.size()));
        return sum;
    }
    QString longPayDay(int period)
    {
        const QString day = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                   {historyYear, period})
                                .toString()
                                .trimmed();
        return QLocale(QLocale::English).toString(QDate::fromString(day, QStringLiteral("dd/MM/yyyy")), QStringLiteral("d MMMM yyyy"));
    }
};

TEST_F(QsbBackPayRun, OpensOnTheCurrentPeriodWithYearsUpToNow)
{
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(*s, "edtcompanyname")->text(), ctx().c2name);
    EXPECT_EQ(child<QLineEdit>(*s, "edtscryear")->text(), QString::number(historyYear));
    EXPECT_EQ(child<QComboBox>(*s, "cmbtoyear")->currentText(), QString::number(historyYear));
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromperiod")->text(), QString::number(openPeriod));
    EXPECT_EQ(child<QLineEdit>(*s, "edttoperiod")->text(), QString::number(openPeriod));
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromdate")->text(), longPayDay(openPeriod));
    EXPECT_EQ(child<QTableWidget>(*s, "dbgfrom")->rowCount(),
              scalar(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = ?"), {historyYear}).toInt());
    EXPECT_FALSE(child<QComboBox>(*s, "cmbinhouse")->isVisible());
    EXPECT_EQ(child<QComboBox>(*s, "cmbstd")->currentText(), QStringLiteral("Yes"));
    // The year list reaches the later of the tax year and this year, down to 2009.
    QComboBox* years = child<QComboBox>(*s, "cmbtoyear");
    EXPECT_EQ(years->itemText(0).toInt(), std::max(historyYear, QDate::currentDate().year()));
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("2009"));
    EXPECT_EQ(Tqvbackpay::toYears(2027, 2026).first(), QStringLiteral("2027"));
    EXPECT_EQ(Tqvbackpay::toYears(2024, 2026).first(), QStringLiteral("2026"));
    EXPECT_EQ(Tqvbackpay::toYears(2024, 2026).size(), 2026 - 2009 + 1);
}

TEST_F(QsbBackPayRun, ButtonAndF9RefuseARangeThatRunsBackwards)
{
    auto s = open();
    child<QLineEdit>(*s, "edtfromperiod")->setText(QString::number(openPeriod));
    child<QLineEdit>(*s, "edttoperiod")->setText(QString::number(closedPeriods.front()));
    dialogs->clear();
    child<QPushButton>(*s, "btnfix")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{kFromPeriodLater});
    dialogs->clear();
    // F9 skips the question, not the checks.
    child<QComboBox>(*s, "cmbtoyear")->setCurrentText(QString::number(historyYear - 1));
    key(child<QLineEdit>(*s, "edtfromperiod"), Qt::Key_F9);
    EXPECT_EQ(dialogs->texts(), QStringList{kFromYearLater});
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(backPayLine().isValid());
}

// The button asks; No changes nothing. Yes writes the back-pay line: the rise over the salary each
// closed period of the range was paid; the period's pay must be generated again.
TEST_F(QsbBackPayRun, ButtonAsksFirstAndRunsOnYes)
{
    const double rise = storedRise();
    ASSERT_EQ(cents(rise), 100000);
    auto s = open();
    child<QLineEdit>(*s, "edtfromperiod")->setText(QString::number(closedPeriods.front()));
    dialogs->clear();
    dialogs->answer(Answer::No);
    child<QPushButton>(*s, "btnfix")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{kBackPayConfirm});
    EXPECT_FALSE(backPayLine().isValid());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    dialogs->answer(Answer::Yes);
    child<QPushButton>(*s, "btnfix")->click();
    EXPECT_EQ(cents(backPayLine().toDouble()), cents(rise)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_FALSE(s->isVisible());
}

// F9 runs at once; a range of the last closed period alone counts that period only.
TEST_F(QsbBackPayRun, F9RunsWithoutTheQuestion)
{
    const double rise = storedRise();
    auto s = open();
    child<QLineEdit>(*s, "edtfromperiod")->setText(QString::number(closedPeriods.back()));
    dialogs->clear();
    key(child<QLineEdit>(*s, "edttoperiod"), Qt::Key_F9);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(cents(backPayLine().toDouble()), cents(rise / 2));
    EXPECT_FALSE(s->isVisible());
}

TEST_F(QsbBackPayRun, PayDateGridSetsTheMarkedPeriod)
{
    auto s = open();
    s->dtpfromdateClick();
    s->dbgfromCellClick(0);
    s->dtptodateClick();
    s->dbgfromCellClick(1);
    const int first = child<QTableWidget>(*s, "dbgfrom")->item(0, 0)->text().toInt();
    const int second = child<QTableWidget>(*s, "dbgfrom")->item(1, 0)->text().toInt();
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromperiod")->text(), QString::number(first));
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromdate")->text(), longPayDay(first));
    EXPECT_EQ(child<QLineEdit>(*s, "edttoperiod")->text(), QString::number(second));
    EXPECT_EQ(child<QLineEdit>(*s, "edttodate")->text(), longPayDay(second));
    const BackPayRange r = s->range();
    EXPECT_EQ(r.fromperiod, first);
    EXPECT_EQ(r.toperiod, second);
}

TEST_F(QsbBackPayRun, PeriodBoxesTakeNumbersOnly)
{
    auto s = open();
    QLineEdit* box = child<QLineEdit>(*s, "edttoperiod");
    dialogs->clear();
    key(box, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    dialogs->clear();
    key(box, Qt::Key_5, QStringLiteral("5"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

} // namespace
