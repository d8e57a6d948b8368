// The GUI dialogs: Qt's standard boxes, whose default button never consents to a question.
#include "screens/common/guidialogs.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Once the box is up: records its text and takes its default button, as Enter would.
void pressDefaultWhenShown(QString& text, QString& button)
{
    QTimer::singleShot(0, [&text, &button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            pressDefaultWhenShown(text, button);
            return;
        }
        text = box->text();
        QPushButton* b = box->defaultButton();
        button = b ? b->text() : QStringLiteral("(none)");
        if (b)
            b->click();
        else
            box->reject();
    });
}

TEST(GuiDialogs, TheDefaultButtonOfAQuestionNeverConsents)
{
    qv::GuiDialogs d;
    struct Case {
        QString text;
        std::function<bool()> ask;   // true when the answer consented
    };
    const Case cases[] = {
        {QStringLiteral("Delete?"), [&] { return d.confirm(QStringLiteral("Delete?")); }},
        {QStringLiteral("Overwrite?"), [&] { return d.okCancel(QStringLiteral("Overwrite?")); }},
        {QStringLiteral("Save?"), [&] { return d.yesNoCancel(QStringLiteral("Save?")) != qv::Answer::Cancel; }},
    };
    for (const Case& c : cases) {
        QString shown, button;
        pressDefaultWhenShown(shown, button);
        EXPECT_FALSE(c.ask()) << c.text.toStdString() << " default " << button.toStdString();
        EXPECT_EQ(shown, c.text);
    }
}

TEST(GuiDialogs, MessagesShowTheirText)
{
    qv::GuiDialogs d;
    QString shown, button;
    pressDefaultWhenShown(shown, button);
    d.message(QStringLiteral("Saved"));
    EXPECT_EQ(shown, "Saved");
    pressDefaultWhenShown(shown, button);
    d.error(QStringLiteral("Invalid password"));
    EXPECT_EQ(shown, "Invalid password");
}

} // namespace
