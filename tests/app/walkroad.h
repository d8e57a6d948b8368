#pragma once
// The road of a test that walks the program as a new user walks it, through its own windows and
// their real modal loops (the program's main flow run in-process on the offscreen platform, the
// operator's steps taken by zero-delay timers on the window in front): the operator's hands (a box
// typed into and left, a message answered, the menu in front again after a screen) and the steps
// every walk starts and ends with (F7 and the take-on of a new company, Start of Pay).
#include "app/program.h"
#include "app/qvmenuscr.h"
#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

// A window as a failure names it: its class, name, title and, for a message, its text.
inline QString describeWindow(QWidget* w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QString d = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() + QStringLiteral(" \"") +
                w->windowTitle() + QLatin1Char('"');
    if (auto* box = qobject_cast<QMessageBox*>(w))
        d += QStringLiteral(": ") + box->text();
    return d;
}

inline bool namedWindow(QWidget* w, const char* name) { return w && w->objectName() == QLatin1String(name) && w->isVisible(); }

template <class T> T* walkChild(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(c, nullptr) << name << " in " << describeWindow(w).toStdString();
    return c;
}

// The operator enters a box, types (or, in a list box, picks an item: both signals of a real pick)
// and leaves it.
inline void typeInto(QLineEdit* e, const QString& text)
{
    if (!e)
        return;
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(e, &in);
    e->setText(text);
    emit e->textEdited(text);
    emit e->editingFinished();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
}
inline void typeInto(QComboBox* b, const QString& text)
{
    if (!b)
        return;
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(b, &in);
    const int i = b->findText(text);
    if (i >= 0) {
        b->setCurrentIndex(i);
        emit b->activated(i);
        emit b->textActivated(text);
    } else {
        b->setCurrentText(text);
    }
    if (b->lineEdit())
        emit b->lineEdit()->editingFinished();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(b, &out);
}

// The operator of one walk: the steps are put on `driver`, then `walk()` runs the program.
struct WalkRoad {
    ModalDriver driver;
    QStringList menuBack;   // after each screen: was the menu shown again with the program running
    QStringList messages;   // every message box answered on the way, in order
    QString log;
    int result = -1;

    static bool menuShown(QWidget* w) { return namedWindow(w, "qvmenu") && qobject_cast<qv::Tqvmenu*>(w); }
    static qv::Tqvmenu* menu(QWidget* w) { return qobject_cast<qv::Tqvmenu*>(w); }

    // A message box in front whose text starts so.
    static bool box(QWidget* w, const QString& starts)
    {
        auto* b = qobject_cast<QMessageBox*>(w);
        return b && b->isVisible() && b->text().startsWith(starts);
    }
    void press(QWidget* w, QMessageBox::StandardButton button)
    {
        auto* b = qobject_cast<QMessageBox*>(w);
        if (!b)
            return;
        messages << b->text();
        if (QAbstractButton* x = b->button(button))
            x->click();
        else if (QAbstractButton* d = b->defaultButton())
            d->click();
    }
    // Steps that wait for a message box and answer it.
    void answer(const QString& starts, QMessageBox::StandardButton button)
    {
        driver.then("message " + starts, [starts](QWidget* w) { return box(w, starts); },
                    [this, button](QWidget* w) { press(w, button); });
    }
    // The menu in front again after a screen: noted, then `next` is run on it.
    void backAtMenu(const QString& after, std::function<void(qv::Tqvmenu*)> next)
    {
        driver.then("menu after " + after, [](QWidget* w) { return menuShown(w); },
                    [this, after, next](QWidget* w) {
                        menuBack << after;
                        next(menu(w));
                    });
    }
    // F7 on the start screen: the take-on of company `comp` for tax year `year`; the menu is
    // shown after it (logged on, no password).
    void takeOn(const QString& year, const QString& comp, const QString& name)
    {
        driver.then("start screen", [](QWidget* w) { return namedWindow(w, "qvinitial"); },
                    [](QWidget* w) { QTest::keyClick(walkChild<QLineEdit>(w, "edtcomp"), Qt::Key_F7); });
        answer(QStringLiteral("Confirm you want to call up the Company Takeon program"), QMessageBox::Yes);
        driver.then("take-on screen", [](QWidget* w) { return namedWindow(w, "qvnewcomp"); },
                    [](QWidget* w) { QTest::mouseClick(walkChild<QLineEdit>(w, "edtscryear"), Qt::LeftButton); });
        driver.then("tax year", [](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; },
                    [year](QWidget* w) {
                        auto* d = static_cast<QInputDialog*>(w);
                        d->setTextValue(year);
                        d->accept();
                    });
        driver.then("take-on screen again", [](QWidget* w) { return namedWindow(w, "qvnewcomp"); },
                    [comp, name](QWidget* w) {
                        typeInto(walkChild<QLineEdit>(w, "edtcomp"), comp);
                        typeInto(walkChild<QLineEdit>(w, "edtname"), name);
                        walkChild<QPushButton>(w, "btnupdate")->click();
                    });
    }
    // A Start of Pay: the period's rate when it is asked for, the contact details when they are.
    void startOfPay(const QString& which, const QString& rate)
    {
        driver.then("start of pay " + which, [](QWidget* w) { return namedWindow(w, "qvcodates"); },
                    [rate](QWidget* w) {
                        auto* r = walkChild<QLineEdit>(w, "edtcrossrate");
                        if (r && r->isVisible())
                            typeInto(r, rate);
                        auto* contact = walkChild<QLineEdit>(w, "edtcontact");
                        if (contact && contact->isVisible()) {
                            typeInto(contact, QStringLiteral("Joe Banda"));
                            typeInto(walkChild<QLineEdit>(w, "edtcell"), QStringLiteral("0772123456"));
                            typeInto(walkChild<QLineEdit>(w, "edtemail"), QStringLiteral("joe@acme.co.zw"));
                        }
                        walkChild<QPushButton>(w, "btnstart")->click();
                    });
    }
    // The program run with the steps taken: a step that waits `waitMs` ends the program (99),
    // naming the step and the window in front.
    void walk(int waitMs = 30000)
    {
        driver.start([this] {
            log += QStringLiteral("stuck waiting for: ") + driver.waitingFor() + QStringLiteral("; in front: ") +
                   describeWindow(ModalDriver::front());
            QCoreApplication::exit(99);
        }, waitMs);
        result = qv::runProgram({QStringLiteral("quorin")});
        driver.stop();
    }
    // What a failed walk prints: where it stuck, the steps taken and the messages answered.
    std::string story() const
    {
        return (log + QStringLiteral("\ntaken: ") + driver.taken().join(QStringLiteral(" / ")) + QStringLiteral("\nmessages: ") +
                messages.join(QStringLiteral(" / ")))
            .toStdString();
    }
};

} // namespace qvtest
