// "Reset US$ Flags" from its menu item, on a file holding two companies: the capture type, the
// code grids of this company, deduction codes looked up by typing (three digits cut to two) and by
// the grid, the allowance code looked up only when its text changed; Save, its image and F9 write
// nothing, nor does reading a code whose stored row would need mending.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "menufixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

using qv::ctx;

namespace {

const char* const kFixMoneyItem = "S&undry Options|not used anymore|Reset US$ Flags";

class FixMoney : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2paydate, c2country) "
                               "values (?, ?, 3, 2025, '31/03/2025', 'Zim')"),
                {c, c + QStringLiteral(" Ltd")});
            sql(QStringLiteral("insert into qvparam (p7comp) values (?)"), {c});
        }
        // Code 12 stored as type "T": a read that mends as it reads would make it "P".
        for (const auto& [code, desc, type] : {std::tuple{1, "Basic Salary", "S"}, {12, "Arrears", "T"}})
            sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1rate) values ('ABC', ?, ?, ?, 5)"),
                {code, QString::fromLatin1(desc), QString::fromLatin1(type)});
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('XYZ', 7, 'Other Allowance', 'T')"));
        for (const auto& [comp, code, desc] :
             {std::tuple{"ABC", 1, "PAYE"}, {"ABC", 13, "Pension"}, {"XYZ", 13, "XYZ Pension"}, {"XYZ", 77, "XYZ Only"}})
            sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, ?, ?, 'R')"),
                {QString::fromLatin1(comp), code, QString::fromLatin1(desc)});
        // A history line with the currency flag "X", which no run writes (the pay update stores the
        // month's pay currency, "Z" or "U"): the reads below must leave it as stored, not mend it.
        sql(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2zimorusd) "
                           "values ('ABC', '    1', 2025, 1, 1, 13, 50, 'X')"));
        ctx().c2name = QStringLiteral("ABC Ltd");
        qv::installRecordRepairScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            stillOpen = d->isVisible();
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
    // Every stored row the screen could touch, as text.
    QStringList rows()
    {
        QStringList out;
        for (const char* q : {"select a1comp || a1allow || a1desc || a1type || coalesce(a1rate, 0) from qvallow",
                              "select d1comp || d1dedn || d1desc || coalesce(d1nstflag, '') from qvdedn",
                              "select y2comp || y2number || y2dedn || y2amt || coalesce(y2zimorusd, '') from qvytddedn"}) {
            QSqlQuery query = qv::dm().ibquorin.exec(QString::fromLatin1(q));
            while (query.next()) out << query.value(0).toString();
        }
        out.sort();
        return out;
    }
    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
    // Types `text` into a code edit and leaves it.
    static void enter(QLineEdit* e, const QString& text)
    {
        focus(e, QEvent::FocusIn);
        e->setText(text);
        focus(e, QEvent::FocusOut);
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
    bool stillOpen = true;
};

TEST_F(FixMoney, LooksCodesUpAndSavesNothing)
{
    const QStringList before = rows();
    drive = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Correct US$ Flags in YTD Transactions"));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtcompany"))->text(), QStringLiteral("ABC"));
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("cmballded"));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        EXPECT_EQ(items, QStringList({QStringLiteral("Allowance"), QStringLiteral("Deduction")}));
        EXPECT_EQ(combo->currentText(), QStringLiteral("Allowance"));

        // This company's codes only.
        auto* dedns = d->findChild<QTableWidget*>(QStringLiteral("dbgdedn"));
        auto* allows = d->findChild<QTableWidget*>(QStringLiteral("dbgallow"));
        ASSERT_EQ(dedns->rowCount(), 2);
        EXPECT_EQ(dedns->item(1, 1)->text(), QStringLiteral("Pension"));
        ASSERT_EQ(allows->rowCount(), 2);
        EXPECT_EQ(allows->item(0, 1)->text(), QStringLiteral("Basic Salary"));

        // A deduction code by typing: three digits are cut to two, and code 13 is looked up.
        auto* dedn = d->findChild<QLineEdit*>(QStringLiteral("edtdedn"));
        auto* desc = d->findChild<QLineEdit*>(QStringLiteral("edtdesc"));
        enter(dedn, QStringLiteral("131"));
        EXPECT_EQ(dedn->text(), QStringLiteral("13"));
        EXPECT_EQ(desc->text(), QStringLiteral("Pension"));
        EXPECT_EQ(ctx().dedncode, 13);
        // A code this company does not hold (another company's) leaves the description as it was.
        enter(dedn, QStringLiteral("77"));
        EXPECT_EQ(desc->text(), QStringLiteral("Pension"));
        // By the grid.
        emit dedns->cellClicked(0, 0);
        EXPECT_EQ(desc->text(), QStringLiteral("PAYE"));
        EXPECT_EQ(dedn->text(), QStringLiteral("1"));

        // An allowance code is looked up when its text changed, and only then.
        auto* allow = d->findChild<QLineEdit*>(QStringLiteral("edtallowcode"));
        enter(allow, QStringLiteral("12"));
        EXPECT_EQ(ctx().allowcode, 12);
        EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
        EXPECT_EQ(ctx().a1desc.trimmed(), QStringLiteral("Arrears"));
        ctx().a1desc = QStringLiteral("untouched");
        focus(allow, QEvent::FocusIn);
        focus(allow, QEvent::FocusOut);
        EXPECT_EQ(ctx().a1desc, QStringLiteral("untouched"));
        // Digits only.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(allow, &letter);
        EXPECT_EQ(allow->text(), QStringLiteral("12"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));

        // The capture type toggles on a double click.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &dbl);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Deduction"));

        // Save, its image and F9 do nothing and leave the screen open.
        d->findChild<QPushButton*>(QStringLiteral("btnupdate"))->click();
        d->findChild<QToolButton*>(QStringLiteral("imgupdate"))->click();
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(d, &f9);
        EXPECT_TRUE(d->isVisible());

        // Esc closes.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    };
    menu->click(QString::fromLatin1(kFixMoneyItem));
    EXPECT_EQ(screenName, QStringLiteral("qvfixmoney"));
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
}

} // namespace
