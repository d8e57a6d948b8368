// "Delete Duplicate Pay Points in Masterfile" from its menu item, on a file holding two companies
// with the same employee numbers: each employee keeps his pay-master row at his master pay point,
// whatever order the rows were stored in; the surplus rows are listed in QVTEMP; an employee
// without a master record keeps every row; the other company's rows and list are untouched; No
// and a lock held elsewhere change nothing.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "menufixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using qv::Answer;
using qv::ctx;

namespace {

const char* const kDuplicatesItem = "S&undry Options|not used anymore|Delete Duplicate Pay Points in Masterfile";
const QString kDuplicatesQuestion = QStringLiteral("Are you sure you want to remove duplicate Pmaster Records?");

class PmasterDuplicates : public MenuDbTest {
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
            sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values (?, ?, 3, 2025, 'Zim')"),
                {c, c + QStringLiteral(" Ltd")});
            sql(QStringLiteral("insert into qvparam (p7comp) values (?)"), {c});
            // Employee 1 at pay point 1, his rows stored 1 then 2; employee 2 at pay point 1, his
            // rows stored 2 then 1; employee 3 at pay point 2 with rows at 1, 2 and 3; employee 4
            // has no master record.
            for (const auto& [number, ppt] : {std::pair{"    1", "  1"}, {"    2", "  1"}, {"    3", "  2"}})
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1surname) values (?, ?, ?, 'Moyo')"),
                    {c, QString::fromLatin1(number), QString::fromLatin1(ppt)});
            for (const auto& [number, ppt] : {std::pair{"    1", "  1"}, {"    1", "  2"}, {"    2", "  2"}, {"    2", "  1"},
                                              {"    3", "  1"}, {"    3", "  2"}, {"    3", "  3"}, {"    4", "  1"}, {"    4", "  2"}})
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, ?, ?, ?)"),
                    {c, QString::fromLatin1(ppt), QString::fromLatin1(number), c + QStringLiteral(" ") + QString::fromLatin1(ppt)});
        }
        sql(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4name) values ('XYZ', '    9', 1, 'kept')"));
        sql(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4name) values ('ABC', '    9', 1, 'old list')"));
        ctx().c2name = QStringLiteral("ABC Ltd");
        qv::installRecordRepairScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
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
    // Opens the menu item and presses F9 on its screen.
    void pressF9()
    {
        drive = [](QDialog* d) {
            QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QApplication::sendEvent(d, &f9);
        };
        menu->click(QString::fromLatin1(kDuplicatesItem));
        drive = nullptr;
        EXPECT_EQ(screenName, QStringLiteral("qvfixpmaster"));
    }
    // "number:ppt" of one company's pay-master rows, in that order.
    QStringList rows(const char* comp)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select trim(p5number), trim(p5ppt) from qvpmaster where p5comp = ? "
                                                            "order by p5number, p5ppt"),
                                             {QString::fromLatin1(comp)});
        while (q.next()) out << q.value(0).toString() + ':' + q.value(1).toString();
        return out;
    }
    // "number:seq:ppt" of one company's list.
    QStringList listed(const char* comp)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select trim(t4number), t4seq, trim(t4ppt) from qvtemp where t4comp = ? "
                                                            "order by t4number, t4seq"),
                                             {QString::fromLatin1(comp)});
        while (q.next()) out << q.value(0).toString() + ':' + q.value(1).toString() + ':' + q.value(2).toString();
        return out;
    }

    const QStringList all{"1:1", "1:2", "2:1", "2:2", "3:1", "3:2", "3:3", "4:1", "4:2"};
    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
};

TEST_F(PmasterDuplicates, EachEmployeeKeepsTheRowAtHisMasterPayPoint)
{
    dialogs->answer(Answer::Yes);
    pressF9();
    EXPECT_TRUE(dialogs->saw(kDuplicatesQuestion)) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    // Employee 2's row at his pay point was stored last: it is still the one kept. Employee 4 has
    // no master record: his surplus row is listed and left.
    EXPECT_EQ(rows("ABC"), QStringList({"1:1", "2:1", "3:2", "4:1", "4:2"}));
    EXPECT_EQ(listed("ABC"), QStringList({"1:1:2", "2:1:2", "3:1:1", "3:2:3", "4:1:2"}));
    EXPECT_EQ(rows("XYZ"), all);
    EXPECT_EQ(listed("XYZ"), QStringList({"9:1:"}));
}

TEST_F(PmasterDuplicates, NoOrALockHeldElsewhereChangesNothing)
{
    dialogs->answer(Answer::No);
    pressF9();
    EXPECT_EQ(rows("ABC"), all);
    EXPECT_EQ(listed("ABC"), QStringList({"9:1:"}));

    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    dialogs->clear();
    dialogs->answer(Answer::Yes);   // the question
    dialogs->answer(Answer::No);    // no override
    pressF9();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows("ABC"), all);
    EXPECT_EQ(listed("ABC"), QStringList({"9:1:"}));
}

// A refused delete fails the run whole: the list and every row stay as they were, one message.
TEST_F(PmasterDuplicates, ARefusedDeleteKeepsEverything)
{
    sql(QStringLiteral("create exception pmaster_refused 'refused'"));
    sql(QStringLiteral("create trigger pmaster_refuse for qvpmaster before delete as begin "
                       "if (old.p5number = '    3' and old.p5ppt = '  3') then exception pmaster_refused; end"));
    dialogs->answer(Answer::Yes);
    pressF9();
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows("ABC"), all);
    EXPECT_EQ(listed("ABC"), QStringList({"9:1:"}));
}

} // namespace
