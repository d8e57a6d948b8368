// The currency usage of a take-on's period 0 in a company paying both currencies: the company made
// by the take-on run, set to both currencies on its Currency Flags screen, an employee through his
// own routine, his brought-forward figures typed on the two-currency take-on screen from its menu
// item (a US$ salary beside a local one). Period 0's company totals carry the company's usage, and
// Allowances and Deductions By Period shows the US$ salary of period 0 as US$, the local salary
// as local money; nothing of either is taken as "Just ZWG".
#include "app/qvmenuscr.h"
#include "reports/ytd/ytdallowenq.h"
#include "screens/common/screenregistry.h"
#include "screens/periods/qvbfwdscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPmnTakenOn = QStringLiteral("    1");

class PmnTakeOnBoth : public qvtest::PayRunCompany<> {
protected:
    int year = 0;
    std::unique_ptr<Tqvmenu> menu;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kPmnTakenOn, ppt);
        setSalary(kPmnTakenOn, 20000, 600, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        year = ctx().c2taxyear;
        installTakeOnScreens();
        screens().setModalRunner([](QDialog* d) {
            d->show();
            QApplication::processEvents();
            // The salaries typed and saved as the clerk saves them.
            const auto type = [d](const char* name, const QString& text) {
                auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(name));
                ASSERT_NE(e, nullptr) << name;
                e->setText(text);
                emit e->editingFinished();
            };
            type("edtempno", QStringLiteral("1"));
            type("edtsalary", QStringLiteral("500"));
            type("edtnstsal", QStringLiteral("150"));
            auto* save = d->findChild<QPushButton*>(QStringLiteral("btnupdate"));
            EXPECT_NE(save, nullptr);
            if (save)
                save->click();
            if (d->isVisible())
                d->close();
            return 0;
        });
        dialogs->setDefaultAnswer(Answer::Ok);
        menu = std::make_unique<Tqvmenu>();
        menu->click(QStringLiteral("Employees|Seldom Used|Takeon YTD Totals"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : screens().names())
            screens().unregisterScreen(n);
        screens().setModalRunner({});
        PayRunCompany::TearDown();
    }
};

TEST_F(PmnTakeOnBoth, PeriodZeroTotalsCarryTheCompanysUsage)
{
    ASSERT_FALSE(HasFatalFailure());
    // Saved: the history row of period 0 holds the US$ salary.
    ASSERT_EQ(cents(num(QStringLiteral("select t1nstsalary from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = 0"),
                        {kPmnTakenOn, year})),
              15000)
        << dialogs->texts().join('|').toStdString();
    // The company's row and the pay point's.
    for (const QString& point : {QStringLiteral("999"), ppt}) {
        SCOPED_TRACE(point.toStdString());
        EXPECT_EQ(scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = ? and c7period = 0"),
                         {point, year})
                      .toString()
                      .trimmed(),
                  QStringLiteral("E"));
    }
}

TEST_F(PmnTakeOnBoth, EnquiryShowsTheUsdTakeOnSalaryAsUsd)
{
    ASSERT_FALSE(HasFatalFailure());
    ytdenq::loadYearTables(year);
    EXPECT_EQ(ctx().periodcurrency[0], QStringLiteral("E"));
    ytdenq::YtdLines l = ytdenq::readYtdLines(QStringLiteral("ABC"), kPmnTakenOn, year);
    ytdenq::deriveYtdLines(l);
    bool usdSalary = false, localSalary = false;
    for (const ytdenq::YtdLine& a : l.allows) {
        if (a.period != 0)
            continue;
        SCOPED_TRACE(a.code);
        if (a.code == 100) {
            usdSalary = true;
            EXPECT_EQ(cents(a.amt), 15000);
            EXPECT_EQ(cents(a.nstamt), 15000);
            EXPECT_EQ(cents(a.justzwg), 0);
        } else if (a.code == 0) {
            localSalary = true;
            EXPECT_EQ(cents(a.amt), 50000);
            // Local money beside US$: "ZWG Both", not "Just ZWG".
            EXPECT_EQ(cents(a.nstamt), 0);
            EXPECT_EQ(cents(a.justzwg), 0);
            EXPECT_EQ(cents(a.zwgamt), 50000);
        }
    }
    EXPECT_TRUE(usdSalary && localSalary);
}

} // namespace
