#pragma once
// The employee screens opened from their main-menu items, offscreen, in place of their modal
// loops: the screen the item opens shown and handed to the test's `drive`, then closed without its
// changes; a screen the driven one opens in turn noted in `nested` (by name and the photo kind it
// was asked for) and not run. The widgets of a screen by name, and a box chosen as the operator
// chooses. `Fixture` is the test's own fixture, with the database open.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/employeescreens.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace qvtest {

template <class Fixture>
class EmployeeMenuScreens : public Fixture {
protected:
    // The employee screens registered behind a main menu of their own.
    void openEmployeeMenu()
    {
        qv::installEmployeeScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            if (screen) {   // a screen opened from the one being driven: noted, not run
                nested << d->objectName() + QLatin1Char(':') + qv::ctx().photokind;
                return 0;
            }
            screenName = d->objectName();
            d->show();
            d->activateWindow();
            QApplication::processEvents();
            screen = d;
            if (drive) drive(d);
            qv::ctx().changed = QStringLiteral("N");
            if (d->isVisible()) d->reject();
            screen = nullptr;
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    // The menu gone and the screens with it.
    void closeEmployeeMenu()
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
    }
    // Clicks the menu item `item`, `body` driving the screen it opens, which should be `expected`.
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(expected)) << item;
    }

    template <typename T = QLineEdit>
    static T* w(QDialog* d, const char* name)
    {
        T* x = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    // The focus arriving in a box, as the operator enters it.
    static void focusInto(QWidget* x)
    {
        x->setFocus();
        qvtest::focusIn(x);
    }
    // Chooses a text in a box as the operator does (typed and confirmed).
    static void choose(QDialog* d, const char* name, const QString& text)
    {
        QComboBox* box = w<QComboBox>(d, name);
        focusInto(box);
        box->setCurrentText(text);
        emit box->lineEdit()->editingFinished();
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QDialog* screen = nullptr;
    QString screenName;
    QStringList nested;
};

} // namespace qvtest
