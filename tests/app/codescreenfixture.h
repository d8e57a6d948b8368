#pragma once
// Two companies (ABC, shown; XYZ, whose rows no screen of ABC may touch) with their parameter
// rows, the code screens installed behind the main menu, and the drivers of a screen opened from
// its menu item offscreen: widgets by name, typing, leaving, choosing, double-clicking, keys.
// The allowance and deduction screen tests, the loan code and the automatic-code tests and the
// reference-table tests share it.
#include "app/qvmenuscr.h"
#include "menufixture.h"
#include "screens/codes/codescreens.h"
#include "screens/common/screenregistry.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <memory>

namespace codetest {

using qvtest::focusIn;
using qvtest::focusOut;
using qvtest::press;

} // namespace codetest

class CodeScreenTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2performname) "
                           "values ('ABC', 'Abc Ltd', 3, 2025, 'Zim', 'Old Perform')"));
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2performname) "
                           "values ('XYZ', 'Xyz Ltd', 3, 2025, 'Zim', 'Xyz Perform')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('XYZ', 'Y', 'N')"));
        qv::Context& c = qv::ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.p7flag87 = QStringLiteral("Y");
        c.salgenread = QStringLiteral("Y");
        c.p7flag88 = QStringLiteral("N");
        c.p7flag89 = QStringLiteral("Y");
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.q1flag57 = QStringLiteral("N");
        c.q1flag25 = QStringLiteral("N");
        c.q1flag60 = QStringLiteral("N");
        c.yearupdates = 3;
        qv::installCodeScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            stillOpen = d->isVisible();
            qv::ctx().changed = QStringLiteral("N");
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

    // A company paying in both currencies (mode "E"), monthly, with its settings rows: the
    // deduction and loan screens' company.
    void bothCurrencyCompany()
    {
        qv::Context& c = qv::ctx();
        c.p7flag122 = QStringLiteral("E");
        c.periodmode = QStringLiteral("E");
        c.yr2020on = true;
        c.c2paid = QStringLiteral("M");
        c.nssacaption = QStringLiteral("NSSA");
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag24) values ('ABC', '0', 'N')"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag24) values ('XYZ', '0', 'N')"));
    }

    // ---- rows of company ABC ----
    void allow(int code, const char* desc, const char* type, const char* usd, const char* grossup = "N")
    {
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1nstflag, "
                           "a1bigrate, a1rate, a1grossup) values ('ABC', ?, ?, ?, ?, 'Y', 'N', ?, 2.5, 2.5, ?)"),
            {code, QString::fromLatin1(desc), QString::fromLatin1(desc).left(12), QString::fromLatin1(type),
             QString::fromLatin1(usd), QString::fromLatin1(grossup)});
    }
    void dedn(int code, const char* desc, const char* type, const char* clear, const char* usd)
    {
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1clear, d1nstflag, d1backdedn, "
                           "d1usdbackdedn, d1percent) values ('ABC', ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
            {code, QString::fromLatin1(desc), QString::fromLatin1(desc).left(12), QString::fromLatin1(type),
             QString::fromLatin1(clear), QString::fromLatin1(usd)});
    }
    // The company totals (pay point "999") of a code in a period of 2025.
    void allowControl(int period, int code, double zwl, double usd)
    {
        sql(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6azwl, c6ausd) "
                           "values ('ABC', '999', 2025, ?, ?, ?, ?, ?)"),
            {period, ++seq, code, zwl, usd});
    }
    void dednControl(int period, int code, double zwl, double usd)
    {
        sql(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode, c6dzwl, c6dusd) "
                           "values ('ABC', '999', 2025, ?, ?, ?, ?, ?)"),
            {period, ++seq, code, zwl, usd});
    }

    // ---- a screen from its menu item ----
    void openItem(const char* item, const char* screen, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(screen));
    }
    template <class W>
    static W* w(QDialog* d, const char* name) { return qvtest::childNamed<W>(d, name); }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    static QComboBox* c(QDialog* d, const char* name) { return w<QComboBox>(d, name); }
    // Entering an edit, typing, leaving it.
    static void type(QLineEdit* edit, const QString& text)
    {
        codetest::focusIn(edit);
        edit->setText(text);
        codetest::focusOut(edit);
    }
    // Typing into a key edit and pressing Enter.
    static void typeKey(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Entering a box, choosing a word from its list, leaving it.
    static void choose(QComboBox* box, const QString& text)
    {
        codetest::focusIn(box);
        box->setCurrentText(text);
        emit box->textActivated(text);
        codetest::focusOut(box);
    }
    // Typing a text into a box and pressing Enter.
    static void typeInto(QComboBox* box, const QString& text)
    {
        codetest::focusIn(box);
        box->setCurrentText(text);
        emit box->lineEdit()->editingFinished();
    }
    static void doubleClick(QComboBox* box)
    {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &dbl);
    }

    // ---- the major-run lock ----
    void lockMajorRun() { sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'")); }
    // Under the lock (multi-user), `save` asks the override question: No, then Yes (the lock
    // cleared, "Press Update to continue") write nothing and keep the edits `shown`; the save
    // after that writes.
    void expectLockRefusal(const std::function<void()>& save, const std::function<QString()>& stored,
                           const std::function<QString()>& shown)
    {
        const QString question = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
        const QString before = stored(), edits = shown();
        for (qv::Answer a : {qv::Answer::No, qv::Answer::Yes}) {
            dialogs->clear();
            dialogs->answer(a);
            save();
            EXPECT_TRUE(dialogs->saw(question)) << dialogs->last().toStdString();
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(shown(), edits);
        }
        EXPECT_EQ(dialogs->last(), QStringLiteral("Press Update to continue"));
        EXPECT_EQ(text(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")), QStringLiteral("N"));
        dialogs->clear();
        save();
        EXPECT_FALSE(dialogs->saw(question));
        EXPECT_NE(stored(), before);
    }

    // ---- what is stored ----
    QString allowRow(int code, const char* comp = "ABC")
    {
        return cells(QStringLiteral("select a1desc, a1short, a1type, a1reg, a1clear, a1bigrate, a1nstflag, a1grossup "
                                    "from qvallow where a1comp = ? and a1allow = ?"),
                     {QString::fromLatin1(comp), code});
    }
    QString dednRow(int code, const char* comp = "ABC")
    {
        return cells(QStringLiteral("select d1desc, d1short, d1type, d1clear, d1cdesc, d1percent, d1nstflag, d1backdedn, "
                                    "d1usdbackdedn from qvdedn where d1comp = ? and d1dedn = ?"),
                     {QString::fromLatin1(comp), code});
    }
    // Every allowance (deduction) row of both companies.
    QString allAllowances()
    {
        return rows(QStringLiteral("select a1comp, a1allow, a1desc, a1type, a1bigrate, a1nstflag from qvallow order by 1, 2"));
    }
    QString allDeductions()
    {
        return rows(QStringLiteral("select d1comp, d1dedn, d1desc, d1type, d1clear, d1nstflag from qvdedn order by 1, 2"));
    }
    // One row's columns joined by "|" ("-" when there is none).
    QString cells(const QString& select, const QVariantList& binds)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(select, binds);
        if (!q.next()) return QStringLiteral("-");
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i) out << q.value(i).toString().trimmed();
        return out.join(QLatin1Char('|'));
    }
    QString rows(const QString& select)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(select);
        while (q.next()) {
            QStringList one;
            for (int i = 0; i < q.record().count(); ++i) one << q.value(i).toString().trimmed();
            out << one.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
    bool stillOpen = false;   // the screen was still open when its drive ended
    int seq = 0;
};
