// The routines that work on screen controls: the date picker with its edit, and the "new page for
// each pay point" combo.
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/session.h"
#include "screens/common/datecontrols.h"
#include "screens/common/paramcontrols.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::vars;

TEST(DateControls, PickerAndEditShowTheDate)
{
    qv::ScopedSession session;
    QDateEdit picker;
    QLineEdit edit;
    ctx().backcolour = QColor(10, 20, 30);
    ctx().datetext = QStringLiteral("07-03-2025");
    qv::a163showdtp(&picker, &edit);
    EXPECT_EQ(picker.date(), QDate(2025, 3, 7));
    EXPECT_EQ(vars().datetext2, "07/03/2025");
    EXPECT_EQ(edit.text(), "07 March 2025");
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(vars().datevalue, QDate(2025, 3, 7));

    picker.setDate(QDate(2024, 12, 25));
    qv::a162date(&picker, &edit);
    EXPECT_EQ(edit.text(), "25 December 2024");
    EXPECT_EQ(ctx().datetext, "25 December 2024");

    // No picker: no date, and the edit is left alone.
    qv::a162date(nullptr, &edit);
    EXPECT_EQ(vars().datetext2, "");
    EXPECT_EQ(edit.text(), "25 December 2024");
}

// Over several pay points in a preview the change is confirmed; declined, the combo goes back to
// "No". (The stored switch already equals the answer in each case, so no row is written.)
TEST(ParamControls, NewPagePerPayPointCombo)
{
    struct Case {
        const char* combo;
        const char* printmode;
        qv::Answer answer;
        const char* stored;
        const char* comboAfter;
        const char* answerflag;
        bool asked;
    };
    const Case cases[] = {
        {"Yes", "P", qv::Answer::No, "N", "No", "N", true},     // declined: back to "No"
        {"Yes", "F", qv::Answer::Yes, "Y", "Yes", "Y", true},   // confirmed
        {"Yes", "E", qv::Answer::No, "Y", "Yes", "Y", false},   // Excel: not asked
        {"No", "P", qv::Answer::Yes, "N", "No", "N", false},    // "No" needs no question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combo) + " " + c.printmode);
        qv::ScopedSession session;
        qvtest::ScriptedDialogsGuard dialogs;
        dialogs->answer(c.answer);
        ctx().printmode = QLatin1String(c.printmode);
        ctx().fromppt = QStringLiteral("001");
        ctx().toppt = QStringLiteral("009");
        ctx().p7flag61 = QLatin1String(c.stored);
        QComboBox combo;
        combo.addItems({QStringLiteral("Yes"), QStringLiteral("No")});
        combo.setCurrentText(QLatin1String(c.combo));
        qv::b86postchgppt(&combo);
        EXPECT_EQ(combo.currentText(), QLatin1String(c.comboAfter));
        EXPECT_EQ(ctx().answerflag, QLatin1String(c.answerflag));
        EXPECT_EQ(dialogs->saw(QStringLiteral("Are you sure you want to change page for each new Pay Point?")), c.asked);
    }
}

} // namespace
