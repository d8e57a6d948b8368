// The old pay generation screen's run: the last end-of-period date picked on the screen is the date
// the start checks and the starter counts go by (and the one the run stores), the counters show the
// current staff, the employees in the file and the pay point, and a separate allowance run says so.
#include "common/dates.h"
#include "payroll/oldpay/oldpaygen.h"
#include "platform/progress.h"
#include "screens/payroll/qvoldpaygenscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace qv;

namespace {

class OldPayScreenRun : public qvtest::PayRunCompany<> {
protected:
    QDate paydate;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        paydate = shortTextToDate(ctx().c2paydate);
        ASSERT_TRUE(paydate.isValid()) << ctx().c2paydate.toStdString();
        createEmployee(QStringLiteral("00001"), ppt);
        createEmployee(QStringLiteral("00002"), ppt);
        setSalary(QStringLiteral("00001"), 5000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(QStringLiteral("00002"), 6000, 0, QStringLiteral("m1pmethod = 'C'"));
        // 00002 started twenty days before the pay date, after the stored last end of period.
        exec(QStringLiteral("update qvdates set d3start = ? where d3comp = 'ABC' and d3number = '00002'"),
             {paydate.addDays(-20).toString(QStringLiteral("dd/MM/yyyy"))});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_LT(shortTextToDate(ctx().p7lastendday), paydate.addDays(-20)) << ctx().p7lastendday.toStdString();
        installPaySteps();
        resetPayGen();
    }

    // The screen opened, the date `picked` chosen (none: the stored one stays), and F9's button.
    void runScreen(std::optional<QDate> picked, Tqvoldpaygen& screen)
    {
        dialogs->clear();
        screen.show();
        QApplication::processEvents();
        if (picked)
            screen.dtpendday->setDate(*picked);
        screen.btngen->click();
        dm().ibquorin.commit();
    }

    static double starters(const QString& payPoint)
    {
        return num(QStringLiteral("select coalesce(c7new, 0) from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = ? and c7period = ?"),
                   {payPoint, ctx().c2taxyear, ctx().c2period});
    }
};

TEST_F(OldPayScreenRun, ThePickedEndOfPeriodDateIsTheOneTheRunGoesBy)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString stored = ctx().p7lastendday;
    const struct {
        const char* name;
        int pickedDaysFromPayDate;   // 0: nothing picked
        bool refused;
        double starters;
    } cases[] = {
        {"after the pay date", 1, true, 0},
        {"after the starter's start", -10, false, 0},
        {"nothing picked", 0, false, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<QDate> picked;
        if (k.pickedDaysFromPayDate != 0)
            picked = paydate.addDays(k.pickedDaysFromPayDate);
        {
            Tqvoldpaygen screen;
            runScreen(picked, screen);
        }
        const QString texts = dialogs->texts().join('\n');
        EXPECT_EQ(texts.contains(QStringLiteral("Last End of Pay Date is incorrect")), k.refused) << texts.toStdString();
        if (k.refused) {
            EXPECT_EQ(scalar(QStringLiteral("select p7lastendday from qvparam where p7comp = 'ABC'")).toString().trimmed(), stored.trimmed());
            continue;
        }
        EXPECT_EQ(starters(ppt), k.starters) << texts.toStdString();
        EXPECT_EQ(starters(QStringLiteral("999")), k.starters);
        const QString expectStored = picked ? picked->toString(QStringLiteral("dd/MM/yyyy")) : stored.trimmed();
        EXPECT_EQ(shortTextToDate(scalar(QStringLiteral("select p7lastendday from qvparam where p7comp = 'ABC'")).toString()),
                  shortTextToDate(expectStored));
        // The next case starts from the stored date again.
        exec(QStringLiteral("update qvparam set p7lastendday = ? where p7comp = 'ABC'"), {stored});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
}

TEST_F(OldPayScreenRun, TheCountersAndTheSeparateRunCaption)
{
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* c2f6;
        const char* caption;   // "" hidden
    } cases[] = {{"N", ""}, {"1", "Separate Allowance Run for Code 71 - Performance Award"}};
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    addEarning(QStringLiteral("00001"), 1, 71, 1000, 0, QStringLiteral("N"));
    const QString pptName = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.c2f6);
        exec(QStringLiteral("update qvcompany set c2f6 = ? where c2comp = 'ABC'"), {QString::fromLatin1(k.c2f6)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        Tqvoldpaygen screen;
        runScreen(std::nullopt, screen);
        EXPECT_EQ(oldpay::oldrun().runcompleted, QStringLiteral("Y")) << dialogs->texts().join('\n').toStdString();
        // The run's control totals report named once, after its commit, in the run's own words.
        const QString posted = QStringLiteral("The pay generation is posted; the control totals report is in ");
        QStringList told;
        for (const QString& t : dialogs->texts())
            if (t.startsWith(posted)) told << t;
        ASSERT_EQ(told.size(), 1) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(QDir::fromNativeSeparators(told.first().mid(posted.size()))).isFile()) << told.first().toStdString();
        EXPECT_FALSE(dialogs->texts().join('\n').contains(QStringLiteral("PDF file written: "))) << "said once";
        EXPECT_EQ(screen.edtcount->text(), QStringLiteral("2")) << "current staff";
        EXPECT_EQ(screen.edtytd->text(), QString::number(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC'"))))
            << "employees in the file";
        EXPECT_EQ(screen.edtppt->text().trimmed(), ppt.trimmed());
        EXPECT_EQ(screen.edtpdesc->text(), pptName);
        EXPECT_EQ(screen.lblseparate->text(), QString::fromLatin1(k.caption));
        EXPECT_EQ(screen.lblseparate->isVisibleTo(&screen), *k.caption != 0);
    }
}

// During the run the employee boxes show the employee in hand: each one's number beside his own
// first name, surname and ID number as his record keeps them once the run has read it, never
// another's.
TEST_F(OldPayScreenRun, TheEmployeeBoxesShowTheEmployeeInHand)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvmaster set m1first = 'Rudo', m1name = 'Moyo', m1idno = '63-111111A11' where m1comp = 'ABC' and m1number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1first = 'Tinashe', m1name = 'Ncube', m1idno = '63-222222B22' where m1comp = 'ABC' and m1number = '00002'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    Tqvoldpaygen screen;
    std::set<QString> shown;   // number|first|surname|ID, as the boxes showed them together
    QObject watcher;
    QObject::connect(&progress(), &Progress::changed, &watcher, [&] {
        const QString number = screen.edtnumber->text().trimmed();
        if (!number.isEmpty())
            shown.insert(QStringList{number, screen.edtfirst->text(), screen.edtname->text(), screen.edtidno->text()}.join(QLatin1Char('|')));
    });
    runScreen(std::nullopt, screen);
    ASSERT_EQ(oldpay::oldrun().runcompleted, QStringLiteral("Y")) << dialogs->texts().join('\n').toStdString();
    const std::set<QString> expected{QStringLiteral("00001|Rudo|Moyo|63-111111A11"), QStringLiteral("00002|Tinashe|Ncube|63-222222B22")};
    for (const QString& e : expected) EXPECT_EQ(shown.count(e), 1u) << e.toStdString();
    for (const QString& s : shown) {
        const QString number = s.section(QLatin1Char('|'), 0, 0);
        // Before his record is read his number stands alone.
        if ((number == QLatin1String("00001") || number == QLatin1String("00002")) && s != number + QStringLiteral("|||"))
            EXPECT_EQ(expected.count(s), 1u) << "another's names beside " << s.toStdString();
    }
    EXPECT_TRUE(screen.edtfirst->isVisibleTo(&screen));
}

} // namespace
