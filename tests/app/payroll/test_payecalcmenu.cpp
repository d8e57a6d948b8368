// The menu's "PAYE Calculation" item: it opens the forecasting or the averaging screen by the
// company's setting, through the screen registry, for an operator who may only enquire too.
#include "app/menurepairs.h"
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"

#include <QDialog>

using qv::ctx;

namespace {

// Drives the real menu against a seeded company and records which screen it opens. SetUp empties
// four menu hooks, adds company ABC without employees, and registers plain dialogs under three
// screen names. The modal runner notes each dialog's object name in `shown` instead of running it,
// so a click returns at once and the tests compare names. Hooks and registry outlive a test, so
// TearDown puts them back.
class PayeCalcMenuTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        savedHooks = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::menuHooks().reloadCompany = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
        ctx().c2period = 3;
        ctx().c2country = QStringLiteral("Zim");
        ctx().p7flag87 = QStringLiteral("Y");
        ctx().p7flag88 = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("N");
        for (const char* name : {"Tqvpayeallnewcalc", "Tqvpayezimracalc", "Tqvpayaveragecalc"}) {
            const QString n = QString::fromLatin1(name);
            // Captures the name by value, because the factory is called long after this loop's
            // variable has gone.
            qv::screens().registerScreen(n, [n](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(n);
                return d;
            });
        }
        qv::screens().setModalRunner([this](QDialog* d) {
            shown << d->objectName();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the replaced hooks and the runner that points at this fixture
        // are still in place.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = savedHooks;
        MenuDbTest::TearDown();
    }

    qv::MenuHooks savedHooks;
    std::unique_ptr<qv::Tqvmenu> menu;
    QStringList shown;
};

// SetUp adds no qvmaster row, so the click must end in the message with nothing recorded.
TEST_F(PayeCalcMenuTest, NoEmployeesNoScreen)
{
    menu->click(QStringLiteral("Pay Run|PAYE Calculation"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please take on employees first")));
}

TEST_F(PayeCalcMenuTest, TheSettingChoosesForecastingOrAveragingAndEnquiryMayLook)
{
    // One employee is enough to get past the refusal checked in the test above.
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name) values ('ABC', '00001', 'Moyo')"));
    struct Case {
        const char* flag100;
        const char* access;
        const char* screen;
    } cases[] = {{"N", "Y", "Tqvpayezimracalc"}, {"Y", "Y", "Tqvpayaveragecalc"}, {"N", "E", "Tqvpayezimracalc"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag100);
        // Both recorders accumulate, so without clearing them the second case would still hold the
        // first case's screen.
        shown.clear();
        dialogs->clear();
        ctx().q1flag100 = QString::fromLatin1(k.flag100);
        ctx().accesslevel = QString::fromLatin1(k.access);
        menu->show();
        menu->click(QStringLiteral("Pay Run|PAYE Calculation"));
        // Comparing the whole list also fails on a second screen or none; the dialog texts then
        // show what the menu said.
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(k.screen)}) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
