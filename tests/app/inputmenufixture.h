#pragma once
// A monthly-paid Zimbabwean company in period 3 of 2025 with employees 00010 (the current one) and
// 00011, the leave screens installed behind the main menu. Every screen the menu (or a screen)
// opens is recorded by name in `opened` and driven by `drive`; screens opened from inside a screen
// go through the same runner. The input-menu and year-to-date enquiry tests share it; each writes
// the control rows of its updated periods.
#include "codescreenfixture.h"
#include "screens/input/leavescreens.h"

#include <QStringList>

class InputMenuTest : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2paid = 'M', c2poweron = 'N' where c2comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7flag89 = 'N', p7flag122 = 'N', p7flag4 = 'N' where p7comp = 'ABC'"));
        for (const char* n : {"00010", "00011"})
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1exemp, "
                               "m1rate, m1endyr, m1enddm) values ('ABC', ?, '  1', ?, 'Tendai', 'Y', 'N', 'N', 40, 0, 0)"),
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n)});
        qv::Context& c = qv::ctx();
        c.c2country = QStringLiteral("Zim");
        c.c2period = 3;
        c.c2paid = QStringLiteral("M");
        c.c2paydate = QStringLiteral("31/03/2025");
        // period 3 is current: periods 1 and 2 are updated
        c.yearupdates = 2;
        c.m1number = QStringLiteral("00010");
        qv::installLeaveScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            opened << d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->reject();
            return d->result();
        });
    }

    // Clicks the menu item `item` and expects it to open `screen` first.
    void openFromMenu(const char* item, const char* screen, std::function<void(QDialog*)> body)
    {
        opened.clear();
        drive = std::move(body);
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        ASSERT_FALSE(opened.isEmpty()) << item << " opened nothing; said " << dialogs->last().toStdString();
        EXPECT_EQ(opened.first(), QString::fromLatin1(screen)) << item;
    }

    QStringList opened;
};
