#pragma once
// The record-repair screens installed behind the main menu, with the menu's start-up readers
// stubbed out. Each test writes its own rows in `addRows` (ABC is the company shown, "ABC Ltd");
// a screen opened from its menu item is recorded in `screenName`, driven by `drive`, and
// `openAfter` says whether it was still open when the drive ended (it is closed after).
// The staff correction, adjust-leave, ID-number and name-fix tests share it.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "menufixture.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"

#include <QApplication>
#include <QDialog>
#include <functional>
#include <memory>

class RepairScreenTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        addRows();
        qv::ctx().c2name = QStringLiteral("ABC Ltd");
        qv::installRecordRepairScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            openAfter = d->isVisible();
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // The test's own rows, written before the screens are installed and the menu is made.
    virtual void addRows() = 0;

    // Clicks the menu item `item`; `body` drives the screen it opens.
    void open(const char* item, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
    bool openAfter = false;
};
