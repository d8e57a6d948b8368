// The e-mail settings walkthrough offscreen: the step texts in order, the drawing on screen when
// each box is answered, Cancel ending it at once, and the form freed however it ends; opened by
// its registered name it runs its steps once shown.
#include "screens/reports/qvehelpscr.h"

#include "platform/dialogs.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportscreens.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Answers the step boxes from a script, noting the step whose drawing the form shows at each.
class StepDialogs : public ScriptedDialogs {
public:
    std::vector<int> shown;
    std::vector<QPointer<Tqvehelp>> forms;
    bool okCancel(const QString& text) override
    {
        int step = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tqvehelp*>(w)) {
                step = f->shownStep();
                forms.push_back(f);
                EXPECT_TRUE(f->isVisible());
            }
        shown.push_back(step);
        return ScriptedDialogs::okCancel(text);
    }
};

class EmailHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto d = std::make_unique<StepDialogs>();
        steps = d.get();
        previous = setDialogs(std::move(d));
    }
    void TearDown() override { setDialogs(std::move(previous)); }
    StepDialogs* steps = nullptr;
    std::unique_ptr<Dialogs> previous;

    static bool anyFormLeft()
    {
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tqvehelp*>(w)) return true;
        return false;
    }
};

} // namespace

TEST_F(EmailHelp, CancelAtStepOneLeavesImageOneAndFreesTheForm)
{
    steps->answer(Answer::Cancel);
    showemailhelp();
    EXPECT_EQ(steps->texts(), QStringList{QStringLiteral("Step 1 - Click on File at top of Outlook Express. ")});
    EXPECT_EQ(steps->shown, std::vector<int>{1});
    EXPECT_EQ(emailStepAnswer(), QStringLiteral("N"));
    ASSERT_EQ(steps->forms.size(), 1u);
    EXPECT_TRUE(steps->forms.front().isNull());
    EXPECT_FALSE(anyFormLeft());
}

// OK at each step up to one answered Cancel: the steps shown, each on its own drawing.
TEST_F(EmailHelp, EachStepOnItsOwnDrawingUntilCancel)
{
    for (int cancelAt = 2; cancelAt <= 7; ++cancelAt) {
        steps->clear();
        steps->shown.clear();
        steps->forms.clear();
        for (int s = 1; s < cancelAt; ++s) steps->answer(Answer::Ok);
        steps->answer(Answer::Cancel);
        showemailhelp();
        const int last = std::min(cancelAt, 6);
        QStringList texts;
        std::vector<int> drawings;
        for (int s = 1; s <= last; ++s) {
            texts << emailStepText(s);
            drawings.push_back(s);
        }
        EXPECT_EQ(steps->texts(), texts) << cancelAt;
        EXPECT_EQ(steps->shown, drawings) << cancelAt;
        EXPECT_EQ(emailStepAnswer(), cancelAt == 7 ? QStringLiteral("Y") : QStringLiteral("N")) << cancelAt;
        EXPECT_FALSE(anyFormLeft()) << cancelAt;
        while (steps->pendingAnswers()) steps->okCancel(QString());   // an unused Cancel
    }
    EXPECT_EQ(emailStepText(6), QStringLiteral("Step 6 - Note Outgoing Server (SMTP) /Port and type of encrypted connection"));
}

TEST_F(EmailHelp, OkSixTimesEndsOnImageSix)
{
    for (int s = 0; s < 6; ++s) steps->answer(Answer::Ok);
    showemailhelp();
    EXPECT_EQ(steps->shown, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(steps->texts().size(), 6);
    EXPECT_EQ(emailStepAnswer(), QStringLiteral("Y"));
    EXPECT_FALSE(anyFormLeft());
    // The last drawing is Image6 and only it is shown at the end of the steps.
    Tqvehelp form;
    form.show();
    for (int s = 0; s < 6; ++s) steps->answer(Answer::Ok);
    runemailsteps(form);
    EXPECT_EQ(form.shownStep(), 6);
    EXPECT_FALSE(form.Image6->isHidden());
    for (QLabel* l : {form.Image1, form.Image2, form.Image3, form.Image4, form.Image5}) EXPECT_TRUE(l->isHidden());
}

TEST_F(EmailHelp, OpenedByItsRegisteredNameRunsItsSteps)
{
    installReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvehelp")));
    steps->answer(Answer::Ok);
    steps->answer(Answer::Cancel);
    QDialog* d = screens().create(QStringLiteral("Tqvehelp"), nullptr);
    ASSERT_NE(d, nullptr);
    const int result = d->exec();
    delete d;
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(steps->shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(steps->texts(), (QStringList{emailStepText(1), emailStepText(2)}));
    for (const QString& n : screens().names()) screens().unregisterScreen(n);
}
