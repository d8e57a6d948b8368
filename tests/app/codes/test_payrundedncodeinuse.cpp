// The Deduction Codes screen, opened from its menu item, over a company made by the take-on run
// whose employee had a deduction paid by pay generation and closed by the pay update: the code
// now holds the year-to-date total the update stored, and its deletion is refused for that total
// (the first of the code's uses the screen names), the code row kept.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "screens/codes/codescreens.h"
#include "screens/common/screenregistry.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

const QString kQpcPaid = QStringLiteral("    1");

class QpcDednCodeInUse : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        createEmployee(kQpcPaid, ppt);
        setSalary(kQpcPaid, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        qv::installCodeScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
        // A deduction code of the clerk's own range, the first one free, taken on through the
        // screen, and deducted from the employee's pay.
        for (code = 21; code <= 80 && codeRows(code) > 0;)
            ++code;
        ASSERT_LE(code, 80) << "no free code of the clerk's range";
        onScreen([&](QDialog* d) {
            auto* take = d->findChild<QPushButton*>(QStringLiteral("btntakeon"));
            ASSERT_NE(take, nullptr);
            take->click();
            auto* typed = d->findChild<QLineEdit*>(QStringLiteral("edtdedn"));
            ASSERT_NE(typed, nullptr);
            typed->setText(QString::number(code));
            emit typed->editingFinished();
            auto* desc = d->findChild<QLineEdit*>(QStringLiteral("edtdesc"));
            ASSERT_NE(desc, nullptr);
            qvtest::focusIn(desc);
            desc->setText(QStringLiteral("Club Fund"));
            qvtest::focusOut(desc);
            qvtest::press(desc, Qt::Key_F9);
        });
        ASSERT_EQ(codeRows(code), 1) << dialogs->texts().join('|').toStdString();
        addDeduction(kQpcPaid, 1, code, 50, QStringLiteral("N"));
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        PayRunCompany::TearDown();
    }
    void onScreen(std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        screenName.clear();
        menu->click(QStringLiteral("setdedn"));
        drive = nullptr;
        qv::dm().ibquorin.commit();
        EXPECT_EQ(screenName, QStringLiteral("qvdedn"));
    }
    // Deletes the code on the screen (F6, the question answered OK) and gives what was said.
    QStringList deleteCode(int code)
    {
        QStringList said;
        onScreen([&](QDialog* d) {
            auto* key = d->findChild<QLineEdit*>(QStringLiteral("edtdeduct"));
            auto* desc = d->findChild<QLineEdit*>(QStringLiteral("edtdesc"));
            ASSERT_NE(key, nullptr);
            ASSERT_NE(desc, nullptr);
            key->setText(QString::number(code));
            emit key->editingFinished();
            dialogs->clear();
            dialogs->answer(qv::Answer::Ok);
            qvtest::press(desc, Qt::Key_F6);
            said = dialogs->texts();
        });
        return said;
    }
    static int codeRows(int code)
    {
        return scalar(QStringLiteral("select count(*) from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {code}).toInt();
    }
    static long long companyTotal(int code)
    {
        return cents(num(QStringLiteral("select coalesce(sum(y7amt), 0) from qvytdcdedn where y7comp = 'ABC' and y7dedn = ?"), {code}));
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
    int code = 0;
};

TEST_F(QpcDednCodeInUse, ACodeWithTheYtdTotalThePayUpdateStoredIsNotDeleted)
{
    ASSERT_EQ(codeRows(code), 1);
    EXPECT_EQ(companyTotal(code), 0) << "nothing closed yet";
    // Before the pay the employee's line alone holds the code.
    const QStringList early = deleteCode(code);
    EXPECT_FALSE(early.filter(QStringLiteral("Cannot Delete this code as employees have it in their pay")).isEmpty())
        << early.join('|').toStdString();
    EXPECT_TRUE(early.filter(QStringLiteral("YTD Totals")).isEmpty()) << early.join('|').toStdString();
    ASSERT_EQ(codeRows(code), 1);
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    // The company total the update stored is the employee's history line of the code.
    const long long line = cents(num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? "
                                                    "and y2dedn = ?"),
                                     {kQpcPaid, code}));
    EXPECT_EQ(line, 5000);
    EXPECT_EQ(companyTotal(code), line);
    const QStringList said = deleteCode(code);
    EXPECT_FALSE(said.filter(QStringLiteral("Cannot Delete this code as it has YTD Totals")).isEmpty()) << said.join('|').toStdString();
    EXPECT_EQ(codeRows(code), 1);
    EXPECT_EQ(companyTotal(code), line);
}

} // namespace
