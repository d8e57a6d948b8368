// The named-control makers: each control named and parented as asked, and each form field doing
// what it says (length, read-only and Tab, tooltip, whole numbers, list rows and starting text,
// Enter pressing a button, a date's calendar, an image's text, grid picking and heads), and placed()
// putting a made control at the end of its row.
#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs as a table: each row pairs a form with the state the finished edit must have, and the loop
// makes one edit per row and reads it back through Qt's own getters. Fields a row leaves out of
// its form keep their defaults, so the empty form on the first row pins what the defaults mean.
// The combo, date, image and grid makers are tested the same way, by reading back the made
// control.
TEST(NamedWidgets, EditFormsTakeEffect)
{
    QWidget screen;
    struct Case {
        const char* name;
        qv::EditForm form;
        int maxLength;
        bool readOnly;
        Qt::FocusPolicy focus;
        const char* hint;
        int wholeUpTo;   // 0: no validator
    };
    // Taken from a fresh QLineEdit, so rows that set no length are held to Qt's own default and
    // not to a number copied here.
    const int plainLength = QLineEdit().maxLength();
    const Case cases[] = {
        {"edtplain", {}, plainLength, false, Qt::StrongFocus, "", 0},
        {"edtlength", {.maxLength = 5}, 5, false, Qt::StrongFocus, "", 0},
        {"edtshown", qv::shownOnly(), plainLength, true, Qt::NoFocus, "", 0},
        {"edtshownlength", qv::shownOnly(12), 12, true, Qt::NoFocus, "", 0},
        {"edtreadonly", {.readOnly = true, .hint = QStringLiteral("Read only, Tab stops")}, plainLength, true,
         Qt::StrongFocus, "Read only, Tab stops", 0},
        {"edtyear", {.wholeUpTo = 9999}, plainLength, false, Qt::StrongFocus, "", 9999},
    };
    for (const Case& c : cases) {
        QLineEdit* e = qv::makeEdit(&screen, c.name, c.form);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e->objectName(), QLatin1String(c.name));
        EXPECT_EQ(e->parent(), &screen);
        EXPECT_EQ(e->maxLength(), c.maxLength);
        EXPECT_EQ(e->isReadOnly(), c.readOnly);
        // Read-only and Tab are separate settings: shownOnly() gives a read-only box that takes no
        // focus, while .readOnly alone leaves the box a Tab stop, so its text can still be reached
        // from the keyboard.
        EXPECT_EQ(e->focusPolicy(), c.focus);
        EXPECT_EQ(e->toolTip(), QString::fromLatin1(c.hint));
        // The cast gives null both when there is no validator and when there is one of another
        // type, so the branch below asks validator() itself before it accepts that none was set.
        const auto* v = qobject_cast<const QIntValidator*>(e->validator());
        if (c.wholeUpTo == 0) {
            EXPECT_EQ(e->validator(), nullptr);
            continue;
        }
        // Has to be an ASSERT: it leaves the test on null, where an EXPECT would go on to
        // dereference v.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->bottom(), 0);
        EXPECT_EQ(v->top(), c.wholeUpTo);
        // The box takes only a whole number in range.
        for (const QString& typed : {QStringLiteral("2025"), QStringLiteral("12a"), QStringLiteral("-1"), QStringLiteral("10000")}) {
            // validate() takes its text by non-const reference and may change it, so it gets a
            // copy and typed stays intact for the comparison and the message.
            QString t = typed;
            int pos = 0;
            const bool acceptable = v->validate(t, pos) == QValidator::Acceptable;
            // With a range of 0 to 9999, only "2025" passes: "12a" is not a number, "-1" is under
            // the bottom and "10000" is one over the top. Intermediate and Invalid both count as
            // refused.
            EXPECT_EQ(acceptable, typed == QLatin1String("2025")) << typed.toStdString();
        }
    }
}

TEST(NamedWidgets, ComboFormsTakeEffect)
{
    QWidget screen;
    const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    QComboBox* plain = qv::makeCombo(&screen, "cmbplain", yesNo);
    EXPECT_EQ(plain->objectName(), QStringLiteral("cmbplain"));
    EXPECT_FALSE(plain->isEditable());
    EXPECT_EQ(plain->currentText(), QStringLiteral("Yes"));   // Qt's own: the first item
    EXPECT_EQ(plain->maxVisibleItems(), QComboBox().maxVisibleItems());
    EXPECT_TRUE(plain->toolTip().isEmpty());

    QComboBox* listed = qv::makeCombo(&screen, "cmblisted", yesNo, qv::listOnly());
    EXPECT_TRUE(listed->isEditable());
    // An editable QComboBox would by default add typed text to its rows on Enter; NoInsert keeps
    // the list as it was given.
    EXPECT_EQ(listed->insertPolicy(), QComboBox::NoInsert);

    QComboBox* chosen = qv::makeCombo(&screen, "cmbchosen", yesNo,
                                      {.visibleItems = 40, .current = QStringLiteral("No"), .hint = QStringLiteral("Pick one")});
    EXPECT_EQ(chosen->currentText(), QStringLiteral("No"));
    // The index shows that the starting text picked the real second row, and did not just appear
    // as text.
    EXPECT_EQ(chosen->currentIndex(), 1);
    EXPECT_EQ(chosen->maxVisibleItems(), 40);
    EXPECT_EQ(chosen->toolTip(), QStringLiteral("Pick one"));

    // An editable list starts with any text it is given, listed or not.
    QComboBox* typed = qv::makeCombo(&screen, "cmbtyped", yesNo, {.editable = true, .current = QStringLiteral("Maybe")});
    EXPECT_EQ(typed->currentText(), QStringLiteral("Maybe"));
    // Still the two rows given: "Maybe" sits in the edit part only and is not added to the list.
    EXPECT_EQ(typed->count(), 2);
}

TEST(NamedWidgets, DateFormsTakeEffect)
{
    QWidget screen;
    struct Case {
        const char* name;
        const char* format;
        qv::DateForm form;
        bool calendar;
        const char* shown;   // 5 March 2026 as the box shows it
    };
    // Day 5 and month 3 are both single digits and differ, so the shown text tells dd/MM from d/M
    // and would also reveal a swapped day and month.
    const Case cases[] = {
        {"dtpfrom", "dd/MM/yyyy", {}, true, "05/03/2026"},
        {"dtpdate", "d/M/yyyy", {.calendar = false}, false, "5/3/2026"},
    };
    for (const Case& c : cases) {
        QDateEdit* d = qv::makeDate(&screen, c.name, QString::fromLatin1(c.format), c.form);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d->objectName(), QLatin1String(c.name));
        EXPECT_EQ(d->parent(), &screen);
        EXPECT_EQ(d->calendarPopup(), c.calendar);
        d->setDate(QDate(2026, 3, 5));
        EXPECT_EQ(d->text(), QString::fromLatin1(c.shown));
    }
}

TEST(NamedWidgets, ButtonsAndPlacing)
{
    QDialog screen;   // Qt presses a dialog's auto-default button on Enter
    auto* row = new QHBoxLayout(&screen);
    // placed() hands back the control it was given, still as a QPushButton*, so making, placing
    // and keeping the pointer fit in one expression.
    QPushButton* save = qv::placed(row, qv::makeButton(&screen, "btnupdate", QStringLiteral("Save (F9)")));
    QPushButton* exit =
        qv::placed(row, qv::makeButton(&screen, "btnexit", QStringLiteral("E&xit"), {.enterMayPress = true, .hint = QStringLiteral("Leave")}));
    EXPECT_EQ(save->objectName(), QStringLiteral("btnupdate"));
    EXPECT_EQ(save->text(), QStringLiteral("Save (F9)"));
    // Under a dialog a QPushButton is auto-default unless told otherwise, so false here proves the
    // maker turned it off. With a plain QWidget as the parent this check would pass without the
    // maker doing anything.
    EXPECT_FALSE(save->autoDefault());
    EXPECT_TRUE(save->toolTip().isEmpty());
    EXPECT_TRUE(exit->autoDefault());
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Leave"));
    // Stops the test if an item is missing, since itemAt() returns null past the end and the next
    // lines dereference it.
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget(), save);
    EXPECT_EQ(row->itemAt(1)->widget(), exit);
    EXPECT_EQ(row->stretch(0), 0);
    // Tab follows the order the controls were made in.
    EXPECT_EQ(save->nextInFocusChain(), exit);
}

TEST(NamedWidgets, ImageFormsTakeEffect)
{
    QWidget screen;
    QPushButton* target = qv::makeButton(&screen, "btnexit", QStringLiteral("E&xit"));
    int pressed = 0;
    QObject::connect(target, &QPushButton::clicked, [&pressed] { ++pressed; });
    struct Case {
        const char* name;
        qv::ImageForm form;
        const char* text;   // what the image shows; the hint is always its tooltip
    };
    // The hint doubles as the text by default, hintIsText = false leaves the text empty, and a
    // text of its own wins in either case.
    const Case cases[] = {
        {"imgplain", {}, "Exit Screen (Esc)"},
        {"imgtiponly", {.hintIsText = false}, ""},
        {"imgowntext", {.text = QStringLiteral("Exit")}, "Exit"},
        {"imgowntextnohint", {.hintIsText = false, .text = QStringLiteral("Exit")}, "Exit"},
        {"imgclicks", {.hintIsText = false, .clicks = target}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton* b = qv::makeImage(&screen, c.name, QStringLiteral("Exit Screen (Esc)"), c.form);
        EXPECT_EQ(b->objectName(), QLatin1String(c.name));
        EXPECT_EQ(b->parent(), &screen);
        EXPECT_EQ(b->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(b->toolTip(), QStringLiteral("Exit Screen (Esc)"));
        // The count runs on across rows, so each row is judged by its own difference.
        const int before = pressed;
        b->click();
        // click() emits at once, so the press has reached the target before this line: one press
        // for the row that names a target, none for the others.
        EXPECT_EQ(pressed - before, c.form.clicks ? 1 : 0);
    }
}

TEST(NamedWidgets, GridFormsTakeEffect)
{
    QWidget screen;
    const QStringList heads{QStringLiteral("Code"), QStringLiteral("Description")};
    struct Case {
        const char* name;
        qv::GridForm form;
        QAbstractItemView::SelectionBehavior picks;
        QAbstractItemView::SelectionMode mode;
        bool rowHeads;
        bool stretchLast;
        const char* hint;
    };
    // pickRows and oneRow act apart: dbgheads turns off only oneRow, so it still selects whole
    // rows but allows several, while dbgcells turns off both and selects single cells, also
    // several.
    const Case cases[] = {
        {"dbgplain", {}, QAbstractItemView::SelectRows, QAbstractItemView::SingleSelection, false, false, ""},
        {"dbgcells", {.pickRows = false, .oneRow = false}, QAbstractItemView::SelectItems,
         QAbstractItemView::ExtendedSelection, false, false, ""},
        {"dbgheads", {.oneRow = false, .rowHeads = true, .hint = QStringLiteral("Click on Required Code")},
         QAbstractItemView::SelectRows, QAbstractItemView::ExtendedSelection, true, false, "Click on Required Code"},
        {"dbgwide", {.stretchLast = true}, QAbstractItemView::SelectRows, QAbstractItemView::SingleSelection, false, true,
         ""},
    };
    for (const Case& c : cases) {
        QTableWidget* g = qv::makeGrid(&screen, c.name, heads, c.form);
        EXPECT_EQ(g->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(g->parentWidget(), &screen);
        EXPECT_EQ(g->columnCount(), 2) << c.name;
        EXPECT_EQ(g->horizontalHeaderItem(1)->text(), QStringLiteral("Description")) << c.name;
        EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers) << c.name;   // never edited in place
        EXPECT_EQ(g->selectionBehavior(), c.picks) << c.name;
        EXPECT_EQ(g->selectionMode(), c.mode) << c.name;
        // Asks isHidden() and not isVisible(), because the screen is never shown and isVisible()
        // would be false for every grid, with or without row heads.
        EXPECT_EQ(!g->verticalHeader()->isHidden(), c.rowHeads) << c.name;
        EXPECT_EQ(g->horizontalHeader()->stretchLastSection(), c.stretchLast) << c.name;
        EXPECT_EQ(g->toolTip(), QString::fromLatin1(c.hint)) << c.name;
    }
}

} // namespace
