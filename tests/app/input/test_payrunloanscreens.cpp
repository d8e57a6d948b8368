// The loan repair screens over what the pay run stored, opened through the screen registry as the
// menu opens them and driven offscreen by widget name: a company made by the take-on run, an
// employee made through his own routine with loans saved as Loan Capture saves them, and periods
// paid by pay generation and closed by the pay update (which records the loan deduction and posts
// each loan's repayment). "Correct Loan Transactions" rebuilds the year's repayments from the
// deductions the pay updates recorded; "Adjust Loan Deductions" puts back a period's repayment
// from its recorded deduction.
#include "common/startup.h"
#include "input/loancapture.h"
#include "input/loanimport.h"
#include "screens/common/screenregistry.h"
#include "screens/input/loanscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace qv;

namespace {

const QString kQsbBorrower = QStringLiteral("   10");

class QsbLoanRepairRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        createEmployee(kQsbBorrower, ppt, QStringLiteral("Tendai"));
        setSalary(kQsbBorrower, 5000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    // A loan of `amt` repaid by `repay` a period, saved as Loan Capture saves it.
    void takeLoan(const char* loanno, double amt, double repay)
    {
        LoanDetails loan;
        loan.loanno = loanKey(QLatin1String(loanno));
        loan.date = QDate(ctx().c2taxyear, 1, 10);
        loan.code = 501;
        loan.type = QStringLiteral("M");
        loan.amt = amt;
        loan.repay = repay;
        ASSERT_TRUE(saveloan(kQsbBorrower, loan)) << dialogs->texts().join('|').toStdString();
    }
    // The employee's loan transactions: loan, date, type, amount.
    static QStringList trans()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5loanno, l5date, l5type, l5amt from qvlntran where l5comp = 'ABC' and l5number = ? "
                                                        "order by l5loanno, l5date, l5type"),
                                         {kQsbBorrower});
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed())
                       .arg(q.value(3).toDouble(), 0, 'f', 2);
        return out;
    }
    static QString line(const char* loanno, const QString& date, const char* type, double amt)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(loanno), date, QLatin1String(type)).arg(amt, 0, 'f', 2);
    }
    // The loan deduction the pay update recorded for `period`, and the period's pay date as the
    // repayments are keyed.
    double deduction(int period)
    {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? "
                                  "and y2period = ? and y2dedn = 98"),
                   {kQsbBorrower, historyYear, period});
    }
    QString payKey(int period)
    {
        const QString day = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                   {historyYear, period})
                                .toString()
                                .trimmed();
        return QDate::fromString(day, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyy/MM/dd"));
    }
    static std::unique_ptr<QDialog> openByName(const char* name)
    {
        installLoanScreens();
        std::unique_ptr<QDialog> s(screens().create(QString::fromLatin1(name), nullptr));
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
};

// Two loans (30 at 25 a period, 200 at 25), a period paid and closed (its deduction 50, each loan
// repaid 25), then a journal of this year on the second loan. The correction drops this year's
// transactions, the journal too, and spreads the recorded deduction over the loans in loan order,
// each up to its balance: 30 to the first, the 20 left to the second. The screen closes.
TEST_F(QsbLoanRepairRun, CorrectionRebuildsTheYearsRepaymentsFromTheRecordedDeductions)
{
    takeLoan("1", 30, 25);
    takeLoan("2", 200, 25);
    if (HasFatalFailure())
        return;
    payHistory(1);
    if (HasFatalFailure())
        return;
    const int period = closedPeriods.front();
    const QString key = payKey(period);
    ASSERT_EQ(cents(deduction(period)), 5000);
    ASSERT_EQ(trans(), (QStringList{line("1", key, "R", 25), line("2", key, "R", 25)})) << "the repayments the pay update posted";
    LoanJournal j;
    j.loanno = loanKey(QStringLiteral("2"));
    j.date = QDate::fromString(key, QStringLiteral("yyyy/MM/dd")).addDays(-5);
    j.type = QStringLiteral("J");
    j.amt = 40;
    j.refer = QStringLiteral("J1");
    j.taxyear = historyYear;
    ASSERT_TRUE(savejournal(kQsbBorrower, j)) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(trans().size(), 3);
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    auto s = openByName("Tqvfixlntran");
    ASSERT_NE(s, nullptr);
    s->show();
    QApplication::processEvents();
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("lblnone"))->isHidden());
    dialogs->clear();
    s->findChild<QPushButton*>(QStringLiteral("btnfix"))->click();
    EXPECT_EQ(trans(), (QStringList{line("1", key, "R", 30), line("2", key, "R", 20)})) << dialogs->texts().join('\n').toStdString();
    EXPECT_FALSE(s->isVisible());
}

// A loan repaid 80 a period, two periods paid and closed; the second period's repayment deleted
// afterwards. "Adjust Loan Deductions" of the last period asks, puts it back at the deduction the
// pay update recorded for the period (the repayment of the period before), leaves the first
// period's as it was, and closes.
TEST_F(QsbLoanRepairRun, AdjustmentPutsBackTheLastPeriodsRepaymentFromItsRecordedDeduction)
{
    takeLoan("1", 1000, 80);
    if (HasFatalFailure())
        return;
    payHistory(2);
    if (HasFatalFailure())
        return;
    const int first = closedPeriods.front(), last = closedPeriods.back();
    ASSERT_EQ(cents(deduction(first)), 8000);
    ASSERT_EQ(cents(deduction(last)), 8000);
    const QStringList posted{line("1", payKey(first), "R", 80), line("1", payKey(last), "R", 80)};
    ASSERT_EQ(trans(), posted) << "the repayments the pay update posted";
    // The last period's repayment deleted by the import screen's "Just Delete" run of that period.
    LoanImportOptions del;
    del.justDelete = true;
    del.taxyear = historyYear;
    del.fromperiod = last;
    del.toperiod = last;
    LoanImportResult gone;
    dialogs->clear();
    ASSERT_TRUE(importloantransactions(del, &gone)) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(gone.deleted, 1);
    ASSERT_EQ(trans(), QStringList{posted.front()});
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ctx().reportno = 2;
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    auto s = openByName("Tqvinlntran");
    ASSERT_NE(s, nullptr);
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QPushButton*>(QStringLiteral("btnread"))->text(), QStringLiteral("Correct Loan Dedns"));
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("flbcurrent"))->isHidden());
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("cmbtask"))->isHidden());
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblfrom"))->text(), QStringLiteral("Specific Pay Period"));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtfromperiod"))->text(), QString::number(last));
    s->findChild<QPushButton*>(QStringLiteral("btnread"))->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You are about to Correct Loan Deductions"))) << dialogs->texts().join('\n').toStdString();
    EXPECT_FALSE(s->isVisible()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(trans(), posted);
}

} // namespace
