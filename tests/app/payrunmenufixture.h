#pragma once
// The screens of a company made by the take-on run (tests/support/payruncompany.h) opened from
// their menu items, offscreen: the caller's screens installed behind the main menu, every screen
// the menu (or a screen) opens recorded by name in `opened` and driven by `drive`; the widgets of
// a screen by name; stored rows read back as text.
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <memory>

class PayRunMenuTest : public qvtest::PayRunCompany<> {
protected:
    // The main menu over the company as it stands, with full access, the screens `install`
    // registers behind it. Called once the company's history is made.
    void openMenu(const std::function<void()>& install)
    {
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::ctx().accesslevel = QStringLiteral("Y");
        saved = qv::menuHooks();
        hooked = true;
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::menuHooks().reloadCompany = [] {};
        install();
        qv::screens().setModalRunner([this](QDialog* d) {
            opened << d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive)
                drive(d);
            if (d->isVisible())
                d->reject();
            return d->result();
        });
        menu = std::make_unique<qv::Tqvmenu>();
        menu->FormActivate();
    }
    void TearDown() override
    {
        menu.reset();
        qv::screens().setModalRunner({});
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        if (hooked)
            qv::menuHooks() = saved;
        PayRunCompany::TearDown();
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

    template <class W>
    static W* w(QDialog* d, const char* name) { return qvtest::childNamed<W>(d, name); }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    static QComboBox* c(QDialog* d, const char* name) { return w<QComboBox>(d, name); }
    // Entering a box, choosing a word from its list, leaving it.
    static void choose(QComboBox* box, const QString& text)
    {
        qvtest::focusIn(box);
        box->setCurrentText(text);
        emit box->textActivated(text);
        qvtest::focusOut(box);
    }
    // A mouse click released on the widget (the range boxes open their dialogs on it).
    static void click(QWidget* widget)
    {
        QMouseEvent ev(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &ev);
    }
    // The rows of `select`, each row's fields trimmed and joined by "|", the rows by ";".
    static QString rows(const QString& select, const QVariantList& binds = {})
    {
        QStringList all;
        QSqlQuery q = qv::dm().ibquorin.exec(select, binds);
        while (q.next()) {
            QStringList one;
            for (int i = 0; i < q.record().count(); ++i)
                one << q.value(i).toString().trimmed();
            all << one.join(QLatin1Char('|'));
        }
        return all.join(QLatin1Char(';'));
    }

    qv::MenuHooks saved;
    bool hooked = false;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QStringList opened;
};
