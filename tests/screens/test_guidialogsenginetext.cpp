// The program's message boxes show the engine's own words in the program's words: what the box
// says is the clerk's text of the message, and a message of the program's own is shown as it is.
#include "platform/enginetext.h"
#include "screens/common/guidialogs.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The text of the box the call shows, closed as soon as it is up.
QString boxText(const std::function<void()>& show)
{
    QString seen;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            box->done(0);
        }
    });
    t.start();
    show();
    return seen;
}

TEST(GuiDialogsEngineText, TheBoxesShowTheClerksText)
{
    qvtest::TempRoot root;
    qv::GuiDialogs d;
    const QString engine = QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nT1NSTAMT\nselect t1nstamt from qvtran");
    const QString own = QStringLiteral("Zip Backup Created in /backups");
    for (const bool asError : {true, false}) {
        SCOPED_TRACE(asError ? "error" : "message");
        auto say = [&](const QString& text) { return boxText([&] { asError ? d.error(text) : d.message(text); }); };
        const QString shown = say(engine);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(qv::holdsEngineText(shown)) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The database could not work on the QVTRAN records"))) << shown.toStdString();
        EXPECT_EQ(say(own), own);
    }
}

} // namespace
