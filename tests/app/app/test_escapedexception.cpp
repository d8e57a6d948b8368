// An exception that a handler lets out reaches the program's application object, which tells the
// operator and keeps the program going (it used to end the process, exit code 134); what the
// cut-off handler left uncommitted on the company's connection is rolled back.
#include "app/program.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "menufixture.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace {

class Throwing : public QWidget {
public:
    std::function<void()> onPress;
protected:
    void mousePressEvent(QMouseEvent*) override { onPress(); }
};

TEST_F(MenuDbTest, AnExceptionFromAHandlerIsToldAndTheProgramGoesOn)
{
    ASSERT_NE(qobject_cast<qv::Application*>(QCoreApplication::instance()), nullptr) << "not the program's application object";
    sql(QStringLiteral("insert into qvcompany (c2comp, c2name) values ('ABC', 'Abc Ltd')"));
    // Thrown by a timer's handler and by a mouse handler, inside the real event loop, after an
    // uncommitted write on the company's connection.
    struct Case {
        const char* what;
        std::function<void()> thrower;
        QString told;
    } cases[] = {
        {"database error", [] { throw qv::DbError(QStringLiteral("The database is not connected")); },
         QStringLiteral("The database is not connected")},
        {"any other", [] { throw std::runtime_error("no such period"); }, QStringLiteral("no such period")},
    };
    for (const Case& k : cases) {
        dialogs->clear();
        qv::dm().ibquorin.exec(QStringLiteral("update qvcompany set c2name = 'Half done' where c2comp = 'ABC'"));
        QEventLoop loop;
        bool after = false;
        QTimer::singleShot(0, &loop, [&] { k.thrower(); });
        QTimer::singleShot(10, &loop, [&] {
            after = true;
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(after) << k.what << ": the loop did not go on";
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error), QStringList{k.told}) << k.what;
        EXPECT_EQ(text(QStringLiteral("select c2name from qvcompany where c2comp = 'ABC'")), QStringLiteral("Abc Ltd")) << k.what;

        dialogs->clear();
        Throwing w;
        w.onPress = k.thrower;
        w.show();
        QTest::mouseClick(&w, Qt::LeftButton);
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error), QStringList{k.told}) << k.what;
    }
}

} // namespace
