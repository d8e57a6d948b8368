// The shared key check of the number boxes, driven through a dialog's boxes by name: which keys
// each set lets through, what is shown for a refused key, and the edited-text form.
#include "screens/common/numberkeys.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sends made-up key presses straight to line edits and reads two outcomes: the messages the
// scripted dialogs recorded and the text left in the box. The first test builds a dialog with one
// box per key set and runs a table of keys through them. Two others call the judging functions on
// bare key events with no widget, and the last covers the form that judges text after an edit. The
// recorder keeps its messages from one press to the next, so a test must clear it or compare
// counts to tie a message to a key.
const QString kNonNumeric = QStringLiteral("Non Numeric Field");

// A dialog with one number box of each set.
struct NumberBoxes {
    // Parent of the layout and the boxes, so they are destroyed with it and nothing here deletes
    // them.
    QDialog dialog;
    NumberBoxes()
    {
        auto* layout = new QVBoxLayout(&dialog);
        const std::pair<const char*, qv::NumericSet> boxes[] = {
            {"edtamount", qv::NumericSet::Amount}, {"edtcode", qv::NumericSet::Code}, {"edtsigned", qv::NumericSet::Signed},
            {"edtdigits", qv::NumericSet::Digits}, {"edtfileid", qv::NumericSet::DigitsNoBackspace}};
        for (const auto& [name, set] : boxes) {
            auto* e = new QLineEdit(&dialog);
            // The object name is the key that box() searches by; a box without it could not be
            // found.
            e->setObjectName(QLatin1String(name));
            layout->addWidget(e);
            qv::watchNumberKeys(e, set);
        }
    }
    // Gives null for a name the constructor did not set, and callers use the result unchecked, so
    // the names in the tests must match the list above.
    QLineEdit* box(const char* name) { return dialog.findChild<QLineEdit*>(QLatin1String(name)); }
};

// Delivery is synchronous: the filters and the box have finished with the event when this returns,
// so a test can check the result at once. That is also why the event may live on the stack. The
// box needs neither focus nor a visible window.
void pressKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers held = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, held, text);
    QApplication::sendEvent(w, &e);
}

TEST(NumberKeys, EachSetLetsItsKeysThrough)
{
    struct Key {
        const char* what;
        int key;
        QString text;
        Qt::KeyboardModifiers held;
        // Passed in the Amount, Code, Signed, Digits and DigitsNoBackspace boxes.
        bool amount, code, sign, digits, digitsOnly;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Plus and minus pass in Amount and Signed, the comma in Amount and Code, the point in those
    // three but in neither digit set. The Arabic-Indic 3 is a digit to Unicode, so its row fails
    // if the check turns to QChar::isDigit. Enter, Esc, Tab and Delete carry control characters as
    // text and still pass; Backspace does too, except in the last set. Alt+a is judged by its
    // letter, while Ctrl+V goes through.
    const Key keys[] = {
        {"7", Qt::Key_7, QStringLiteral("7"), none, true, true, true, true, true},
        {"+", Qt::Key_Plus, QStringLiteral("+"), none, true, false, true, false, false},
        {",", Qt::Key_Comma, QStringLiteral(","), none, true, true, false, false, false},
        {"-", Qt::Key_Minus, QStringLiteral("-"), none, true, false, true, false, false},
        {".", Qt::Key_Period, QStringLiteral("."), none, true, true, true, false, false},
        {"a", Qt::Key_A, QStringLiteral("a"), none, false, false, false, false, false},
        {"blank", Qt::Key_Space, QStringLiteral(" "), none, false, false, false, false, false},
        {"/", Qt::Key_Slash, QStringLiteral("/"), none, false, false, false, false, false},
        {"Arabic-Indic 3", Qt::Key_unknown, QString(QChar(0x0663)), none, false, false, false, false, false},
        {"Alt+a", Qt::Key_A, QStringLiteral("a"), Qt::AltModifier, false, false, false, false, false},
        {"Backspace", Qt::Key_Backspace, QStringLiteral("\b"), none, true, true, true, true, false},
        {"Enter", Qt::Key_Return, QStringLiteral("\r"), none, true, true, true, true, true},
        {"Esc", Qt::Key_Escape, QString(QChar(27)), none, true, true, true, true, true},
        {"Tab", Qt::Key_Tab, QStringLiteral("\t"), none, true, true, true, true, true},
        {"Delete", Qt::Key_Delete, QString(QChar(127)), none, true, true, true, true, true},
        {"Left", Qt::Key_Left, QString(), none, true, true, true, true, true},
        {"F9", Qt::Key_F9, QString(), none, true, true, true, true, true},
        {"Ctrl+V", Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier, true, true, true, true, true},
        {"Ctrl+C as typed", Qt::Key_C, QString(QChar(3)), Qt::ControlModifier, true, true, true, true, true},
    };
    qvtest::ScriptedDialogsGuard dialogs;
    NumberBoxes screen;
    for (const Key& k : keys) {
        const std::pair<const char*, bool> boxes[] = {
            {"edtamount", k.amount}, {"edtcode", k.code}, {"edtsigned", k.sign}, {"edtdigits", k.digits}, {"edtfileid", k.digitsOnly}};
        for (const auto& [name, passes] : boxes) {
            SCOPED_TRACE(std::string(k.what) + " in " + name);
            QLineEdit* box = screen.box(name);
            // The previous key may have edited the box, as 7 turns 12 into 127, so every press
            // starts from the same text.
            box->setText(QStringLiteral("12"));
            box->setCursorPosition(2);
            // Drops what earlier keys reported; otherwise one refusal would fail the keys that
            // follow it.
            dialogs->clear();
            pressKey(box, k.key, k.text, k.held);
            if (passes) {
                // The text is not compared for a key that passes, because the outcome differs by
                // key: Backspace shortens it, Left leaves it alone.
                EXPECT_TRUE(dialogs->texts().isEmpty());
            } else {
                EXPECT_EQ(dialogs->texts(), QStringList{kNonNumeric});
                EXPECT_EQ(box->text(), QStringLiteral("12"));   // the key went no further
            }
        }
    }
    // A character let through reaches the box.
    QLineEdit* amount = screen.box("edtamount");
    amount->setText(QStringLiteral("12"));
    amount->setCursorPosition(2);
    // The text goes from 12 to 12-, back to 12 on Backspace, then to 123.
    pressKey(amount, Qt::Key_Minus, QStringLiteral("-"));
    pressKey(amount, Qt::Key_Backspace, QStringLiteral("\b"));
    pressKey(amount, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(amount->text(), QStringLiteral("123"));
}

TEST(NumberKeys, EveryCharacterOfAKeyIsJudged)
{
    // One key event can carry several characters, as input methods do. 45 passes because both are
    // digits; 4x is refused for its x although it starts with a digit.
    QKeyEvent twoDigits(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("45"));
    QKeyEvent digitAndLetter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("4x"));
    EXPECT_FALSE(qv::numberKeyRefused(&twoDigits, qv::NumericSet::Digits));
    EXPECT_TRUE(qv::numberKeyRefused(&digitAndLetter, qv::NumericSet::Digits));
}

TEST(NumberKeys, TheMessageIsTheCallersAndMayBeNone)
{
    qvtest::ScriptedDialogsGuard dialogs;
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    // An empty message silences the report but not the refusal: the result is still true.
    EXPECT_TRUE(qv::refuseNumberKey(&letter, qv::NumericSet::Digits, QString()));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    const QString whole = QStringLiteral("This must be a positive Numeric Value with no decimals");
    EXPECT_TRUE(qv::refuseNumberKey(&point, qv::NumericSet::Digits, whole));
    EXPECT_EQ(dialogs->texts(), QStringList{whole});
    // The same point passes in the Amount set, so the count below stays at the one message from
    // the Digits refusal.
    EXPECT_FALSE(qv::refuseNumberKey(&point, qv::NumericSet::Amount, whole));
    EXPECT_EQ(dialogs->texts().size(), 1);
}

TEST(NumberKeys, EditedTextKeepsItsNumberCharacters)
{
    qvtest::ScriptedDialogsGuard dialogs;
    QDialog dialog;
    auto* year = new QLineEdit(&dialog);
    year->setObjectName(QStringLiteral("edtscryear"));
    qv::keepNumberText(year, qv::NumericSet::Amount, false);
    // Fetched by name after the call, so the presses go to whichever box answers to edtscryear
    // from then on.
    QLineEdit* box = dialog.findChild<QLineEdit*>(QStringLiteral("edtscryear"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("20"));   // set from code: not judged
    box->setCursorPosition(2);
    pressKey(box, Qt::Key_2, QStringLiteral("2"));
    // A minus after the digits is kept: characters are judged one by one, not whether 202- reads
    // as a number.
    pressKey(box, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(box->text(), QStringLiteral("202-"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    pressKey(box, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("202-"));
    EXPECT_EQ(dialogs->texts(), QStringList{kNonNumeric});
    box->setText(QStringLiteral("2a0"));   // set from code: left alone
    EXPECT_EQ(box->text(), QStringLiteral("2a0"));
    // Still the one message from the x, so putting 2a0 in from code raised none.
    EXPECT_EQ(dialogs->texts().size(), 1);
}

} // namespace
