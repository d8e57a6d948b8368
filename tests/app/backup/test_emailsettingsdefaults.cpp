// Email Settings opened from the menu on a company made by the take-on run: the boxes open with
// valid settings of their own, so Update at once saves them (it refused the port the screen had
// shown), and what it saved is what the screen shows the next time.
#include "app/qvmenuscr.h"
#include "platform/keyring.h"
#include "screens/backup/backupscreens.h"
#include "screens/common/screenregistry.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class EmailSettingsDefaults : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        qv::dm().ibquorin.commit();
        qv::ctx().accesslevel = QStringLiteral("Y");
        previousKeyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::installBackupScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->reject();
            return 0;
        });
    }
    void TearDown() override
    {
        qv::screens().setModalRunner({});
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        if (previousKeyring) qv::setKeyring(std::move(previousKeyring));
        PayRunCompany::TearDown();
    }
    std::function<void(QDialog*)> drive;
    std::unique_ptr<qv::Keyring> previousKeyring;
};

TEST_F(EmailSettingsDefaults, TheScreensOwnDefaultsSaveAtOnce)
{
    ASSERT_FALSE(HasFatalFailure());
    // Each company's own mail settings as a first save may have left them: no row, a row with no
    // port, a row with port 0 (rows written by the settings screens of earlier releases).
    const struct {
        const char* before;
    } cases[] = {{""}, {"insert into qvemail (e3comp) values ('ABC')"}, {"insert into qvemail (e3comp, e3port) values ('ABC', 0)"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.before);
        exec(QStringLiteral("delete from qvemail where e3comp = 'ABC'"));
        if (*k.before) exec(QString::fromLatin1(k.before));
        qv::dm().ibquorin.commit();
        qv::Tqvmenu menu;
        QString port;
        drive = [&](QDialog* d) {
            port = d->findChild<QLineEdit*>(QStringLiteral("edtport"))->text();
            dialogs->clear();
            d->findChild<QPushButton*>(QStringLiteral("btnupdate"))->click();
        };
        menu.click(QStringLiteral("EmailSettings1"));
        drive = nullptr;
        EXPECT_EQ(port, QStringLiteral("465"));
        for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.contains(QStringLiteral("Nothing was saved"))) << t.toStdString();
        qv::dm().ibquorin.rollback();
        EXPECT_EQ(num(QStringLiteral("select e3port from qvemail where e3comp = 'ABC'")), 465);
    }
}

} // namespace
