// "Currency Flags" from its menu item on a company made by the take-on run: the payment currency
// changed, the question on amounts that change currency, the save of both records in one go, the
// context reloaded so that the next pay run pays in the new mode, and nothing unsaved left behind.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using qv::ctx;
using qv::dm;

namespace {

const QString kSave = QStringLiteral("Do you want to save the changes you made? ");

class CurrencyFlagsMenu : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        createEmployee(QStringLiteral("00001"), ppt);
        setSalary(QStringLiteral("00001"), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(QStringLiteral("00001"), 1, 14, 2500, 0, QStringLiteral("N"));
        // A second company in the same file, which no save here may touch.
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag122, p7flag87, p7nstamt) values ('XYZ', 'E', 'Y', 7)"));
        exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag63, q1flag96) values ('XYZ', '0', 'N', 'Y')"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().p7flag89 = QStringLiteral("N");
        qv::installCompanyScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (drive)
                drive(d);
            if (d->isVisible())
                d->close();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        PayRunCompany::TearDown();
    }

    // Opens the item; `how` acts on the screen while it is up.
    void openCurrencyFlags(std::function<void(QDialog*)> how)
    {
        drive = std::move(how);
        menu->click(QStringLiteral("Set Up Files|Company Set Up|Currency Flags"));
        drive = nullptr;
    }
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void choose(QWidget* screen, const char* box, const QString& text)
    {
        auto* b = child<QComboBox>(screen, box);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(b->lineEdit(), &in);
        b->setCurrentText(text);
        emit b->lineEdit()->editingFinished();
    }
    static void type(QWidget* screen, const char* edit, const QString& text)
    {
        auto* e = child<QLineEdit>(screen, edit);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(e, &in);
        e->setText(text);
        emit e->editingFinished();
    }
    static void save(QWidget* screen) { child<QPushButton>(screen, "btnupdate")->click(); }
    static QString stored(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }
    static QString mode() { return stored(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")); }
    static QString salgen() { return stored(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    void expectOtherCompanyUntouched()
    {
        EXPECT_EQ(stored(QStringLiteral("select p7flag122 || p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("EY"));
        EXPECT_EQ(num(QStringLiteral("select p7nstamt from qvparam where p7comp = 'XYZ'")), 7);
        EXPECT_EQ(stored(QStringLiteral("select q1flag63 || q1flag96 from qvquest where q1comp = 'XYZ'")), QStringLiteral("NY"));
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
};

// ZWG to US$ with a salary and a ZWG earning entered: the save says how many employees hold such
// amounts and names the conversion; No keeps ZWG, Yes stores US$ without touching the amounts, and
// the next pay generation pays in US$.
TEST_F(CurrencyFlagsMenu, ZwgToUsdAsksAndTheNextRunPaysInUsd)
{
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    ASSERT_EQ(mode(), QStringLiteral("N"));
    openCurrencyFlags([&](QDialog* s) {
        EXPECT_EQ(child<QComboBox>(s, "cmbusd")->currentText(), QStringLiteral("ZWG"));
        choose(s, "cmbusd", QStringLiteral("US$"));
        EXPECT_EQ(ctx().changed, QStringLiteral("Y"));   // a change of mode is a change
        dialogs->answer(qv::Answer::No);
        save(s);
        EXPECT_EQ(child<QComboBox>(s, "cmbusd")->currentText(), QStringLiteral("ZWG"));
        dialogs->answer(qv::Answer::Cancel);   // leaving: not saved
    });
    const QStringList asked = dialogs->texts(qv::ScriptedDialogs::Kind::Confirm);
    ASSERT_EQ(asked.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("1 employee holds"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Convert ZWL to US$")));
    EXPECT_EQ(mode(), QStringLiteral("N"));
    EXPECT_EQ(salgen(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("N"));

    dialogs->clear();
    openCurrencyFlags([&](QDialog* s) {
        choose(s, "cmbusd", QStringLiteral("US$"));
        // US$ only: no pay point choice, no levy in both currencies, no forex generator.
        for (const char* hidden : {"cmbselectnst", "cmbusdstds", "cmbforexearner", "edtzwlmargin"})
            EXPECT_FALSE(child<QWidget>(s, hidden)->isVisibleTo(s)) << hidden;
        dialogs->answer(qv::Answer::Yes);
        save(s);
        EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    });
    EXPECT_FALSE(dialogs->saw(kSave));
    EXPECT_EQ(mode(), QStringLiteral("A"));
    EXPECT_EQ(salgen(), QStringLiteral("N"));
    // Nothing converted.
    EXPECT_EQ(num(QStringLiteral("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '00001'")), 30000);
    EXPECT_EQ(num(QStringLiteral("select e2amt from qvearn where e2comp = 'ABC' and e2number = '00001'")), 2500);
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("A"));
    expectOtherCompanyUntouched();

    ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('|').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(stored(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                    "and c7period = ?"),
                     {ctx().c2taxyear, ctx().c2period}),
              QStringLiteral("A"));

    // Back to ZWG: asked again, now of amounts read as ZWG.
    dialogs->clear();
    openCurrencyFlags([&](QDialog* s) {
        EXPECT_EQ(child<QComboBox>(s, "cmbusd")->currentText(), QStringLiteral("US$"));
        choose(s, "cmbusd", QStringLiteral("ZWG"));
        dialogs->answer(qv::Answer::Yes);
        save(s);
    });
    ASSERT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).size(), 1);
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm)[0].contains(QStringLiteral("read as ZWG")));
    EXPECT_EQ(mode(), QStringLiteral("N"));
}

// No one holds amounts: nothing to ask. A change of mode, then Esc: the save question; Cancel
// leaves the stored mode and the context as stored.
TEST_F(CurrencyFlagsMenu, AModeChangeThenEscAsksToSaveAndCancelLeavesNothing)
{
    exec(QStringLiteral("update qvmaster set m1salary = 0, m1rate = 0 where m1comp = 'ABC'"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    dm().ibquorin.commit();
    openCurrencyFlags([&](QDialog* s) {
        choose(s, "cmbusd", QStringLiteral("Both Currencies"));
        choose(s, "cmbzimradiffs", QStringLiteral("Yes"));
        EXPECT_EQ(ctx().p7flag122, QStringLiteral("E"));   // the context follows the screen
        EXPECT_EQ(ctx().q1flag96, QStringLiteral("Y"));
        dialogs->answer(qv::Answer::Cancel);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(child<QComboBox>(s, "cmbusd")->lineEdit(), &esc);
    });
    EXPECT_TRUE(dialogs->saw(kSave));
    EXPECT_EQ(mode(), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("N"));
    EXPECT_EQ(ctx().q1flag96, QStringLiteral("N"));   // read again from the stored settings

    // OK to the question saves, without a question on amounts (no one holds any).
    dialogs->clear();
    openCurrencyFlags([&](QDialog* s) {
        choose(s, "cmbusd", QStringLiteral("US$"));
        dialogs->answer(qv::Answer::Ok);
        s->close();
    });
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_EQ(mode(), QStringLiteral("A"));
}

// "%age of Gross": the US$ percentage is offered; 101 and a text that is no amount are refused and
// the percentage keeps its value; a good one is saved with the mode.
TEST_F(CurrencyFlagsMenu, TheUsdPercentageIsCheckedAndSaved)
{
    openCurrencyFlags([&](QDialog* s) {
        auto* amt = child<QLineEdit>(s, "edtamt");
        EXPECT_FALSE(amt->isVisibleTo(s));
        choose(s, "cmbusd", QStringLiteral("%age of Gross"));
        ASSERT_TRUE(amt->isVisibleTo(s));
        type(s, "edtamt", QStringLiteral("40"));
        type(s, "edtamt", QStringLiteral("101"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Invalid %age - Please reenter")));
        EXPECT_EQ(amt->text(), QStringLiteral("40.00"));
        type(s, "edtamt", QStringLiteral("4o"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("4ois an invalid amount ")));
        EXPECT_EQ(amt->text(), QStringLiteral("40.00"));
        EXPECT_EQ(ctx().p7nstamt, 40);
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        save(s);
    });
    EXPECT_EQ(mode(), QStringLiteral("C"));
    EXPECT_EQ(num(QStringLiteral("select p7nstamt from qvparam where p7comp = 'ABC'")), 40);
    expectOtherCompanyUntouched();
}

// "Split US$ Salary" chosen and saved is stored as both currencies with the split salary switch
// (q1flag57) on, and the screen opened again shows it; "Both Currencies" saved after it turns the
// switch off again.
TEST_F(CurrencyFlagsMenu, SplitUsdSalaryIsSavedAsChosen)
{
    const QString split = QStringLiteral("select q1flag57 from qvquest where q1comp = 'ABC' and q1seq = '0'");
    for (const char* choice : {"Split US$ Salary", "Both Currencies"}) {
        SCOPED_TRACE(choice);
        openCurrencyFlags([&](QDialog* s) {
            choose(s, "cmbusd", QString::fromLatin1(choice));
            dialogs->setDefaultAnswer(qv::Answer::Yes);
            save(s);
        });
        dm().ibquorin.commit();
        const bool on = QLatin1String(choice) == QLatin1String("Split US$ Salary");
        EXPECT_EQ(mode(), QStringLiteral("E"));
        EXPECT_EQ(stored(split), on ? QStringLiteral("Y") : QStringLiteral("N"));
        ASSERT_TRUE(qv::a003startup());
        EXPECT_EQ(ctx().q1flag57, on ? QStringLiteral("Y") : QStringLiteral("N"));
        QString shown;
        openCurrencyFlags([&](QDialog* s) { shown = child<QComboBox>(s, "cmbusd")->currentText(); });
        EXPECT_EQ(shown, QString::fromLatin1(choice));
    }
    expectOtherCompanyUntouched();
}

// The settings record cannot be written: nothing of the save is kept, the pay-generated flag
// neither, and the operator's choice stays on screen.
TEST_F(CurrencyFlagsMenu, AFailedWriteOfTheSettingsKeepsNothing)
{
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1salary = 0, m1rate = 0 where m1comp = 'ABC'"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception quest_refused 'settings refused'"));
    exec(QStringLiteral("create trigger quest_refuse for qvquest before update as begin exception quest_refused; end"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    openCurrencyFlags([&](QDialog* s) {
        choose(s, "cmbusd", QStringLiteral("US$"));
        choose(s, "cmbzimradiffs", QStringLiteral("Yes"));
        save(s);
        EXPECT_EQ(child<QComboBox>(s, "cmbusd")->currentText(), QStringLiteral("US$"));
        dialogs->answer(qv::Answer::Cancel);
    });
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).join('|').startsWith(QStringLiteral("The currency flags were not saved")))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("N"));
    EXPECT_EQ(salgen(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
}

// A farming company with farm grades is told that ZWG is kept as both currencies.
TEST_F(CurrencyFlagsMenu, AFarmWithFarmGradesIsToldZwgIsStoredAsBothCurrencies)
{
    exec(QStringLiteral("update qvparam set p7sector = 'Agr', p7flag85 = 'Y', p7flag122 = 'E' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1salary = 0, m1rate = 0 where m1comp = 'ABC'"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    openCurrencyFlags([&](QDialog* s) {
        EXPECT_EQ(child<QComboBox>(s, "cmbusd")->currentText(), QStringLiteral("Both Currencies"));
        choose(s, "cmbusd", QStringLiteral("ZWG"));
        save(s);
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("A farming company with farm grades is paid in both currencies: "
                                            "ZWG is stored as Both Currencies.")));
    EXPECT_EQ(mode(), QStringLiteral("E"));
}

} // namespace
