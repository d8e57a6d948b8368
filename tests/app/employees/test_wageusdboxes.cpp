// Monetary Details of a company made by the take-on run paying both currencies with an additional
// US$ salary: the US$ salary and rate boxes stand whatever the employee is paid so far (only in
// US$, only locally, nothing yet, both), stay while a salary is typed as 0, and a US$ salary typed
// there is the one a save stores.
#include "common/context.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using qv::ctx;

namespace {

class WageUsdBoxes : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        struct Who {
            const char* number;
            double zwg, usd;
        };
        for (const Who& w : {Who{"00001", 0, 1600}, Who{"00002", 22000, 0}, Who{"00003", 0, 0}, Who{"00004", 11000, 500}}) {
            createEmployee(QString::fromLatin1(w.number), ppt);
            setSalary(QString::fromLatin1(w.number), w.zwg, w.usd, QStringLiteral("m1pmethod = 'C'"));
        }
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));
        ctx().accesslevel = QStringLiteral("Y");
        ctx().calledfrom = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("N");
    }
    std::unique_ptr<qv::Tqvwage> open(const QString& number)
    {
        ctx().m1number = number;
        ctx().savedemp = number;
        auto s = std::make_unique<qv::Tqvwage>();
        s->show();
        QApplication::processEvents();
        // The employee asked for by his number, as the clerk types it.
        type(s.get(), "edtempno", number);
        return s;
    }
    static QLineEdit* box(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static void type(qv::Tqvwage* s, const char* name, const QString& text)
    {
        QLineEdit* e = box(s, name);
        e->setFocus();
        QApplication::processEvents();
        e->setText(text);
        s->leaveBox(e);
        QApplication::processEvents();
    }
};

TEST_F(WageUsdBoxes, TheUsdSalaryBoxesStandForEveryEmployee)
{
    struct Case {
        const char* number;
        const char* shown;   // the US$ salary the box shows
    };
    for (const Case& k : {Case{"00001", "1,600.00"}, Case{"00002", "0.00"}, Case{"00003", "0.00"}, Case{"00004", "500.00"}}) {
        auto s = open(QString::fromLatin1(k.number));
        ASSERT_EQ(box(s.get(), "edtempno")->text().trimmed(), QString::fromLatin1(k.number));
        for (const char* name : {"edtusdsal", "edtnstrate"})
            EXPECT_TRUE(box(s.get(), name)->isVisibleTo(s.get())) << k.number << " " << name;
        EXPECT_EQ(box(s.get(), "edtusdsal")->text().trimmed(), QString::fromLatin1(k.shown)) << k.number;
        // A salary typed as 0 leaves the boxes where they are.
        type(s.get(), "edtsalary", QStringLiteral("0"));
        type(s.get(), "edtusdsal", QStringLiteral("0"));
        EXPECT_TRUE(box(s.get(), "edtusdsal")->isVisibleTo(s.get())) << k.number << " after 0";
        s->close();
    }
}

TEST_F(WageUsdBoxes, AUsdSalaryTypedForAnEmployeeWithNoneIsStored)
{
    const QString number = QStringLiteral("00003");
    auto s = open(number);
    ASSERT_TRUE(box(s.get(), "edtusdsal")->isVisibleTo(s.get()));
    ASSERT_FALSE(box(s.get(), "edtusdsal")->isReadOnly());
    type(s.get(), "edtusdsal", QStringLiteral("700"));
    EXPECT_TRUE(box(s.get(), "edtusdsal")->isVisibleTo(s.get())) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(box(s.get(), "edtusdsal")->text().trimmed(), QStringLiteral("700.00")) << dialogs->texts().join('|').toStdString();
    dialogs->clear();
    s->findChild<QPushButton*>(QStringLiteral("btnupdate2"))->click();
    EXPECT_EQ(cents(money("qvmaster", "m1", number, "m1nstsal")), 70000) << dialogs->texts().join('|').toStdString();
}

// With "Additional US$ Salary" off on Currency Flags the boxes are not offered, and the screen says
// why, naming the switch; with it on nothing is said.
TEST_F(WageUsdBoxes, WithoutTheAdditionalUsdSalaryTheScreenSaysWhy)
{
    const auto label = [](QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblnousdsal")); };
    {
        auto s = open(QStringLiteral("00004"));
        ASSERT_NE(label(s.get()), nullptr);
        EXPECT_FALSE(label(s.get())->isVisibleTo(s.get()));
        s->close();
    }
    setCurrencyMode(QStringLiteral("E"), false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ctx().q1flag25, QStringLiteral("N"));
    auto s = open(QStringLiteral("00004"));
    EXPECT_FALSE(box(s.get(), "edtusdsal")->isVisibleTo(s.get()));
    ASSERT_TRUE(label(s.get())->isVisibleTo(s.get()));
    EXPECT_TRUE(label(s.get())->text().contains(QStringLiteral("\"Additional US$ Salary\" is off on Currency Flags"))) << label(s.get())->text().toStdString();
}

} // namespace
