// The monetary details screen's "Calculate Net Pay" over the program's own pay steps: a company
// made by the take-on run paying in the local currency, two employees made through their own
// routine, the first with an allowance and a deduction line. The screen's run of the one employee
// stores the net the full run stores; a change on the screen is saved first when the operator says
// so and the run takes it (the full run on the same stored figures agrees), left unsaved the run
// takes the stored figures; an absent employee and enquiry access are not calculated; a major
// run's lock held elsewhere is met with the full run's own override question.
#include "common/formatting.h"
#include "common/passwords.h"
#include "common/runlock.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

const QString kQfdWorker = QStringLiteral("   10");
const QString kQfdOther = QStringLiteral("   11");

class QfdWageRun : public qvtest::PayRunCompany<> {
protected:
    int allowCode = 0;   // a regular taxable allowance of the take-on's codes

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        allowCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'T' and a1allow between 1 and 91 "
                                          "and a1allow not in (10, 15) and coalesce(a1reg, 'Y') <> 'N' and coalesce(a1desc, '') <> ''"))
                        .toInt();
        ASSERT_GT(allowCode, 0);
        createEmployee(kQfdWorker, ppt, QStringLiteral("Tendai"));
        setSalary(kQfdWorker, 30000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(kQfdWorker, 1, allowCode, 2000, 0, QStringLiteral("N"));
        addDeduction(kQfdWorker, 1, 21, 250, QStringLiteral("N"));
        createEmployee(kQfdOther, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kQfdOther, 26000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().calledfrom = QStringLiteral("N");
        ctx().m1number = kQfdWorker;
    }
    std::unique_ptr<Tqvwage> open()
    {
        auto s = std::make_unique<Tqvwage>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <typename T>
    static T* w(QWidget* s, const char* name)
    {
        T* x = s->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    // The operator types into a box and leaves it.
    static void type(Tqvwage* s, const char* name, const QString& text)
    {
        QLineEdit* box = w<QLineEdit>(s, name);
        box->setText(text);
        s->leaveBox(box);
    }
    // The full run of everyone, committed as its screen commits it; the net it stored for `number`.
    double fullRunNet(const QString& number = kQfdWorker)
    {
        EXPECT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        return storedNet(number);
    }
    static double storedNet(const QString& number = kQfdWorker) { return money("qvmtd", "m3", number, "m3net"); }
    static int mtdRows(const QString& number) { return scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number = ?"), {number}).toInt(); }
    // The month-to-date rows of the run before removed, so that what is read is what the next run wrote.
    static void clearMonthToDate()
    {
        exec(QStringLiteral("delete from qvmtd where m3comp = 'ABC'"));
        dm().ibquorin.commit();
    }
    static QString shownMoney(double v) { return formatFloat(v, QStringLiteral("##,###,###,##0.00")); }
};

TEST_F(QfdWageRun, NetPayOfOneEmployeeEqualsTheFullRun)
{
    const double full = fullRunNet();
    ASSERT_GT(cents(full), 0);
    clearMonthToDate();
    ASSERT_TRUE(a003startup());
    ctx().m1number = kQfdWorker;
    auto s = open();
    ASSERT_EQ(w<QLineEdit>(s.get(), "edtempno")->text(), kQfdWorker);
    dialogs->clear();
    w<QPushButton>(s.get(), "btnpaye")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(mtdRows(kQfdWorker), 1);
    EXPECT_EQ(mtdRows(kQfdOther), 0) << "the one employee only";
    EXPECT_EQ(cents(storedNet()), cents(full));
    EXPECT_FALSE(w<QLineEdit>(s.get(), "edtnetpay")->isHidden());
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtnetpay")->text(), shownMoney(full));
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), "N") << "the lock is released";

    // A change on the screen is saved first (answered Yes) and the run uses it.
    type(s.get(), "edtamt1", "3000");
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    w<QPushButton>(s.get(), "btnpaye")->click();
    dm().ibquorin.commit();
    EXPECT_EQ(dialogs->texts(), QStringList{kWageSaveQuestion});
    EXPECT_EQ(cents(money("qvearn", "e2", kQfdWorker, "e2amt")), 300000) << "saved";
    const double changed = storedNet();
    EXPECT_GT(cents(changed), cents(full)) << "a larger allowance, a larger net";
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtnetpay")->text(), shownMoney(changed));
    s->close();
    // The full run on the figures saved stores the same net.
    clearMonthToDate();
    EXPECT_EQ(cents(fullRunNet()), cents(changed));
}

TEST_F(QfdWageRun, AnsweringNoRunsOnTheStoredFigures)
{
    const double full = fullRunNet();
    ASSERT_GT(cents(full), 0);
    clearMonthToDate();
    ASSERT_TRUE(a003startup());
    ctx().m1number = kQfdWorker;
    auto s = open();
    type(s.get(), "edtamt1", "3000");
    dialogs->clear();
    dialogs->answer(Answer::No);
    w<QPushButton>(s.get(), "btnpaye")->click();
    dm().ibquorin.commit();
    EXPECT_EQ(dialogs->texts(), QStringList{kWageSaveQuestion});
    EXPECT_EQ(cents(storedNet()), cents(full)) << "the stored allowance, not the one typed";
    EXPECT_EQ(cents(money("qvearn", "e2", kQfdWorker, "e2amt")), 200000);
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtamt1")->text(), "2,000.00") << "the employee as stored, after the run";
    s->close();
}

TEST_F(QfdWageRun, AbsentEmployeesAndEnquiryAccessAreNotCalculated)
{
    // Absent, as the employee screen saves it.
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {kQfdWorker});
    dm().ibquorin.commit();
    auto s = open();
    dialogs->clear();
    w<QPushButton>(s.get(), "btnpaye")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{"This Employee    10 Moyo is Absent"});
    w<QPushButton>(s.get(), "btncalcsalary")->click();
    EXPECT_EQ(dialogs->texts().size(), 2);
    EXPECT_EQ(mtdRows(kQfdWorker), 0);
    s->close();

    exec(QStringLiteral("update qvmaster set m1absent = 'N' where m1comp = 'ABC' and m1number = ?"), {kQfdWorker});
    dm().ibquorin.commit();
    ctx().accesslevel = QStringLiteral("E");
    dialogs->clear();
    auto enquiry = open();
    w<QPushButton>(enquiry.get(), "btnpaye")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{kEnquireOnly});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")).toInt(), 0);
    enquiry->close();
}

// Another station's major run holds the lock (taken on a connection of its own, committed, as the
// real lock is taken). "Calculate Net Pay" meets it with the full run's override question and
// gives the full run's messages: No leaves everything as it was and the lock held; Yes overrides
// the lock and the employee is calculated with the net the full run stores.
TEST_F(QfdWageRun, AHeldRunLockIsMetWithTheFullRunsOverrideQuestion)
{
    const QString file = dm().ibquorin.databaseName();
    const auto lockHeld = [] {
        dm().ibquorin.commit();
        return scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed() == QLatin1String("Y");
    };
    const auto holdLock = [&] { ASSERT_EQ(tryMajorRunLock(file, QStringLiteral("ABC")), RunLockAnswer::Taken); };
    const double full = fullRunNet();
    ASSERT_GT(cents(full), 0);
    ASSERT_FALSE(lockHeld());

    // What the full run says to each answer.
    std::map<Answer, QStringList> fullRun;
    for (Answer a : {Answer::No, Answer::Yes}) {
        clearMonthToDate();
        if (!lockHeld())
            holdLock();
        ASSERT_TRUE(lockHeld());
        installPaySteps();
        resetPayGen();
        dialogs->clear();
        dialogs->answer(a);
        startPayGeneration();
        dm().ibquorin.commit();
        fullRun[a] = dialogs->texts();
        EXPECT_EQ(lockHeld(), a == Answer::No);
        if (a == Answer::No)
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")).toInt(), 0) << "nothing calculated";
    }
    ASSERT_FALSE(fullRun[Answer::No].isEmpty());
    ASSERT_NE(fullRun[Answer::No], fullRun[Answer::Yes]);

    clearMonthToDate();
    ASSERT_TRUE(a003startup());
    ctx().m1number = kQfdWorker;
    auto s = open();
    holdLock();
    dialogs->clear();
    dialogs->answer(Answer::No);
    w<QPushButton>(s.get(), "btnpaye")->click();
    EXPECT_EQ(dialogs->texts(), fullRun[Answer::No]);
    EXPECT_EQ(mtdRows(kQfdWorker), 0) << "nothing calculated";
    EXPECT_TRUE(lockHeld()) << "the other run's lock stands";

    dialogs->clear();
    dialogs->answer(Answer::Yes);
    w<QPushButton>(s.get(), "btnpaye")->click();
    dm().ibquorin.commit();
    EXPECT_EQ(dialogs->texts(), fullRun[Answer::Yes]);
    EXPECT_EQ(mtdRows(kQfdWorker), 1);
    EXPECT_EQ(mtdRows(kQfdOther), 0) << "the one employee only";
    EXPECT_EQ(cents(storedNet()), cents(full));
    EXPECT_FALSE(w<QLineEdit>(s.get(), "edtnetpay")->isHidden());
    EXPECT_FALSE(lockHeld()) << "overridden, then released when the calculation ended";
    s->close();
}

} // namespace
