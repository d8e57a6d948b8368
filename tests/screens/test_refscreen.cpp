// The shape every reference-table screen shares, driven offscreen on a small pay-point screen
// built on it: keys justified to their width, new and existing keys, save with the checks and the
// lock test in one committed transaction, delete, stepping, the save question, the numeric filter,
// and the states in which a save or delete must touch no row (a refused or pending new key).
#include "screens/codes/refscreen.h"

#include "common/context.h"
#include "common/startup.h"
#include "common/loaderfixture.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using qv::ctx;
using qv::Answer;

namespace {

// Pay points on the shape: key P1PPT (3 characters, right-justified), one field P1DESC.
class PayPoints : public qv::RefScreen {
public:
    // Without a reload function the shape gets an empty one, and the screen works with the company
    // already in the context.
    explicit PayPoints(std::function<bool()> reload = {})
    {
        auto* l = new QVBoxLayout(this);
        // No pointer is kept to the two company boxes and this class never fills them, so the base
        // can reach them only as child widgets, by the object names given here.
        auto edit = [&](const char* name) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            l->addWidget(e);
            return e;
        };
        edit("edtcompany");
        edit("edtcompanyname");
        edtppt = edit("edtppt");
        edtnewppt = edit("edtnewppt");
        edtdesc = edit("edtdesc");
        edtcount = edit("edtcount");
        grid = new QTableWidget(0, 2, this);
        grid->setObjectName(QStringLiteral("dbgppt"));
        l->addWidget(grid);
        btnexit = new QPushButton(QStringLiteral("Exit"), this);
        btnexit->setObjectName(QStringLiteral("btnexit"));
        l->addWidget(btnexit);
        // The shape is filled completely before setShape hands it over, together with widgets that
        // must exist by then. The table belongs to the shared data module; the screen only points
        // at it.
        qv::RefShape s;
        s.table = &qv::dm().qvppttbl;
        s.keyFields = QStringLiteral("p1comp;p1ppt");
        // Right-justified to three characters, a typed 5 is looked up and stored as two blanks and
        // a 5.
        s.justify = qv::KeyJustify::RightJustify;
        s.keyWidth = 3;
        // The missing-key text receives what the operator typed, while the next two receive the
        // stored key and trim it, so the question reads "Delete Pay Point 5" without the padding.
        s.missingText = [](const QString& typed) { return QStringLiteral("Invalid Pay Point ") + typed; };
        s.deleteQuestion = [](const QString& key) { return QStringLiteral("Delete Pay Point ") + key.trimmed(); };
        s.postErrorText = [](const QString& key) { return QStringLiteral("Pay Point not saved ") + key.trimmed(); };
        // With this set, an operator whose access level is E is refused a save; the enquiry test
        // below relies on it.
        s.refuseEnquiry = true;
        s.reloadContext = std::move(reload);
        setShape(s, edtppt, edtnewppt, grid, btnexit);
        // Tracking is what turns the context's changed flag to Y when the description is altered,
        // and that flag brings up the save question.
        trackEdit(edtdesc);
        numericEdit(edtcount, qv::NumericSet::Digits);
    }
    // Counts the runs of onActivate, so a test can tell a first opening from a mere showing again.
    int activations = 0;
    // The widgets are children of the screen and are destroyed with it; these pointers do not own
    // them.
    QLineEdit *edtppt, *edtnewppt, *edtdesc, *edtcount;
    QTableWidget* grid;
    QPushButton* btnexit;

protected:
    void loadRow(qv::Table& t) override { edtdesc->setText(t.field("p1desc").asString()); }
    void clearRow(bool) override { edtdesc->clear(); }
    // A false result stops the save before anything is written, and the message tells the operator
    // why. Only the description is checked here, as the key is the shape's own business.
    bool checkRow() override
    {
        if (edtdesc->text().isEmpty()) {
            qv::dialogs().message(QStringLiteral("Please enter a Description"));
            return false;
        }
        return true;
    }
    void writeRow(qv::Table& t) override { t.field("p1desc").setString(edtdesc->text()); }
    // Gives the columns after the key, which the shape puts in column 0; the description therefore
    // lands in column 1.
    QStringList gridColumns(qv::Table& t) const override { return {t.field("p1desc").asString()}; }
    QWidget* firstField() const override { return edtdesc; }
    void onActivate() override { ++activations; }
};

using qvtest::focusIn;
using qvtest::focusOut;
// Types a text into a data field as the operator does: enters it, types, leaves it.
void type(QLineEdit* e, const QString& text)
{
    // QLineEdit sends no textEdited for setText, so the focus events around it give a tracked edit
    // the entry and the leaving it would see from an operator.
    focusIn(e);
    e->setText(text);
    focusOut(e);
}
void typeKey(QLineEdit* e, const QString& text)
{
    e->setText(text);
    // The key boxes act when editing is finished. Setting the text does not send that signal, so
    // it is emitted here.
    emit e->editingFinished();
}
using qvtest::press;

// Three pay points of ABC and one of XYZ are stored before the screen opens on ABC. The tests then
// compare the committed rows with that start.
class RefShapeTest : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // Another company's pay point of the same key must never be touched.
        addCompany(QStringLiteral("XYZ"));
        // Keys are inserted already padded, as the screen would store them. Both companies have
        // the key "  5", so a write or delete that looked at the pay point alone would show up in
        // the XYZ row.
        for (const auto& [comp, ppt, desc] : {std::tuple{"ABC", "  1", "Head Office"}, std::tuple{"ABC", "  5", "Mine"},
                                              std::tuple{"ABC", " 12", "Farm"}, std::tuple{"XYZ", "  5", "Other Mine"}})
            sql(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, ?, ?)"),
                {QString::fromLatin1(comp), QString::fromLatin1(ppt), QString::fromLatin1(desc)});
        ctx().c2comp = QStringLiteral("ABC");
        ctx().c2name = QStringLiteral("Abc Traders");
        ctx().accesslevel = QStringLiteral("Y");
        ctx().p7flag89 = QStringLiteral("N");
        // The context must be complete before this, because the screen takes its company and first
        // row from it when shown.
        screen = std::make_unique<PayPoints>();
        screen->show();
        // Lets the events queued by the showing run, so that a test begins with the first row
        // loaded.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The screen goes first, while the data module its shape points into is still as the test
        // left it.
        screen.reset();
        LoaderTest::TearDown();
    }
    // The pay points as committed, read on a connection of their own ("ppt=desc;...").
    QString committed()
    {
        // A second connection sees only what has been committed, so a row still waiting in the
        // screen's transaction would not appear. It needs a connection name of its own, or Qt
        // would replace the existing connection of that name.
        qv::Database other(QStringLiteral("refshape-check"));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        QStringList rows;
        QSqlQuery q = other.exec(QStringLiteral("select P1COMP, P1PPT, P1DESC from QVPPT order by P1COMP, P1PPT"));
        while (q.next()) {
            // Only trailing blanks are removed. The leading ones are the justification under test
            // and must stay visible in the result.
            QString ppt = q.value(1).toString();
            while (ppt.endsWith(QLatin1Char(' '))) ppt.chop(1);
            rows << q.value(0).toString().trimmed() + QLatin1Char(':') + ppt + QLatin1Char('=') + q.value(2).toString().trimmed();
        }
        other.close();
        return rows.join(QLatin1Char(';'));
    }
    // The order follows the text of the key: a blank sorts before a digit, so "  5" comes before "
    // 12".
    const QString kStart = QStringLiteral("ABC:  1=Head Office;ABC:  5=Mine;ABC: 12=Farm;XYZ:  5=Other Mine");
    std::unique_ptr<PayPoints> screen;
};

} // namespace

TEST(RefShapeRules, KeysAreJustifiedToTheirWidth)
{
    // Right-justifying drops blanks and a plus sign, cuts to the width and pads on the left: "1 2"
    // gives " 12" and "12345" gives "123". Space-justifying keeps the plus, so "+12" at width 4
    // becomes " +12". The number form has no padding or leading zero: "07" gives "7". Input with
    // nothing usable in it gives an empty key, not a row of blanks.
    struct Case {
        const char* typed;
        int width;
        qv::KeyJustify how;
        const char* stored;
    } cases[] = {
        {"12", 3, qv::KeyJustify::RightJustify, " 12"},  {"1 2", 3, qv::KeyJustify::RightJustify, " 12"},
        {"+12", 3, qv::KeyJustify::RightJustify, " 12"}, {"ADMIN", 6, qv::KeyJustify::RightJustify, " ADMIN"},
        {"12345", 3, qv::KeyJustify::RightJustify, "123"}, {"  ", 3, qv::KeyJustify::RightJustify, ""},
        {"+", 3, qv::KeyJustify::RightJustify, ""},      {"+12", 4, qv::KeyJustify::SpaceJustify, " +12"},
        {"1 2", 3, qv::KeyJustify::SpaceJustify, " 12"}, {" 7", 2, qv::KeyJustify::Number, "7"},
        {"07", 2, qv::KeyJustify::Number, "7"},          {"x", 2, qv::KeyJustify::Number, ""},
        {"", 2, qv::KeyJustify::Number, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(qv::justifiedKey(QString::fromLatin1(k.typed), k.width, k.how), QString::fromLatin1(k.stored)) << k.typed;
}

TEST(RefShapeRules, NumericSets)
{
    // Each row gives one character and whether each of the five sets lets it through. The sets
    // differ in small ways: a comma passes for Amount and Code but not for Signed, a plus or minus
    // for Amount and Signed but not for Code, and Backspace everywhere except in
    // DigitsNoBackspace.
    struct Case {
        char c;
        bool amount, code, sign, digits, digitsOnly;
    } cases[] = {{'5', true, true, true, true, true},      {'\b', true, true, true, true, false},
                 {'+', true, false, true, false, false},    {',', true, true, false, false, false},
                 {'-', true, false, true, false, false},    {'.', true, true, true, false, false},
                 {'a', false, false, false, false, false},  {' ', false, false, false, false, false}};
    for (const Case& k : cases) {
        const QChar c = QLatin1Char(k.c);
        EXPECT_EQ(qv::numericKeyAllowed(c, qv::NumericSet::Amount), k.amount) << k.c;
        EXPECT_EQ(qv::numericKeyAllowed(c, qv::NumericSet::Code), k.code) << k.c;
        EXPECT_EQ(qv::numericKeyAllowed(c, qv::NumericSet::Signed), k.sign) << k.c;
        EXPECT_EQ(qv::numericKeyAllowed(c, qv::NumericSet::Digits), k.digits) << k.c;
        EXPECT_EQ(qv::numericKeyAllowed(c, qv::NumericSet::DigitsNoBackspace), k.digitsOnly) << k.c;
    }
    // QChar::isDigit is true for this character, so a filter built on it would fail here; only 0
    // to 9 may count as digits.
    EXPECT_FALSE(qv::numericKeyAllowed(QChar(0x0663), qv::NumericSet::Digits));   // another script's digit
}

TEST_F(RefShapeTest, OpensOnTheFirstRowOfTheCompanyOnceAndListsOnlyItsRows)
{
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("edtcompany"))->text(), QStringLiteral("ABC"));
    EXPECT_EQ(screen->shownKey(), QStringLiteral("  1"));
    EXPECT_EQ(screen->edtdesc->text(), QStringLiteral("Head Office"));
    // Three rows, not four: the XYZ pay point is left out although it is in the same table.
    EXPECT_EQ(screen->grid->rowCount(), 3);
    EXPECT_EQ(screen->grid->item(1, 1)->text(), QStringLiteral("Mine"));
    // A message box handing the focus back, or the screen shown again, does not start it afresh.
    screen->chooseKey(QStringLiteral("  5"));
    // The activation event is sent directly, because offscreen there is no window manager to hand
    // the focus back.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(screen.get(), &activate);
    screen->hide();
    screen->show();
    QApplication::processEvents();
    // The one activation is that of the fixture's first showing. A second would have gone back to
    // the first row and lost the chosen "  5".
    EXPECT_EQ(screen->activations, 1);
    EXPECT_EQ(screen->shownKey(), QStringLiteral("  5"));
}

TEST_F(RefShapeTest, AScreenThatReloadsTheCompanyDoesSoOnceAndClosesWhenTheCompanyIsGone)
{
    int reloads = 0;
    // The result of the reload decides whether the screen opens: true lets it go on to its first
    // row, false closes it.
    const auto reload = [&reloads] {
        ++reloads;
        return qv::a003startup();
    };
    // What another screen left in the context gives way to the company as stored.
    ctx().c2name = QStringLiteral("Left Behind");
    // A second screen is built because the fixture's own has no reload function.
    PayPoints again(reload);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("edtcompanyname"))->text(), QStringLiteral("Abc Traders"));
    EXPECT_EQ(again.shownKey(), QStringLiteral("  1"));
    again.chooseKey(QStringLiteral("  5"));
    again.hide();
    again.show();
    QApplication::processEvents();
    // Hiding and showing again must not reload, or the screen would lose its place and read the
    // company twice.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(again.activations, 1);
    EXPECT_EQ(again.shownKey(), QStringLiteral("  5"));
    again.hide();

    // No company NOP is stored, so the reload fails. The screen must then close before onActivate
    // runs and leave the pay points alone.
    ctx().c2comp = QStringLiteral("NOP");
    dialogs->clear();
    PayPoints gone(reload);
    gone.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Company NOP does not exist"));
    EXPECT_FALSE(gone.isVisible());
    EXPECT_EQ(gone.activations, 0);
    EXPECT_EQ(committed(), kStart);
}

TEST_F(RefShapeTest, ExistingKeysAreFoundJustifiedAndAMissingOneKeepsTheRowShown)
{
    // The cases run in order on one screen, so each starts from the row the last one left. The
    // missing 9 and the empty entry both expect " 12", found by the third case, to stay; only the
    // 9 brings a message.
    struct Case {
        const char* typed;
        const char* shown;
        const char* message;
    } cases[] = {{"5", "  5", ""}, {"+12", " 12", ""}, {"1 2", " 12", ""}, {"9", " 12", "Invalid Pay Point 9"}, {"", " 12", ""}};
    for (const Case& k : cases) {
        dialogs->clear();
        typeKey(screen->edtppt, QString::fromLatin1(k.typed));
        EXPECT_EQ(screen->shownKey(), QString::fromLatin1(k.shown)) << k.typed;
        // The box shows the key trimmed while shownKey keeps its padding. After a refused 9 it
        // returns to 12, so that it does not name a row that is not shown.
        EXPECT_EQ(screen->edtppt->text(), QString::fromLatin1(k.shown).trimmed()) << k.typed;
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
    }
    EXPECT_EQ(screen->edtdesc->text(), QStringLiteral("Farm"));
}

// What Save (F9) and Delete (F6) do in each state of the key entry: a refused or pending new key
// never lets them touch another row.
TEST_F(RefShapeTest, SaveAndDeleteInEachKeyState)
{
    // The second and third texts are what the operator types before the key is pressed. An empty
    // rows text means that the committed rows must equal the start, and an empty message that no
    // box came up at all.
    struct Case {
        const char* what;
        const char* newKey;     // typed into the key-entry edit after the take-on ("" none)
        const char* desc;       // typed into the description afterwards
        int key;                // F9 or F6
        const char* rows;       // committed afterwards
        const char* message;    // the last message
    } cases[] = {
        {"refused key, F9", "5", "", Qt::Key_F9, "", "Record already exists"},
        {"refused key, F6", "5", "", Qt::Key_F6, "", "Record already exists"},
        {"refused key typed over, F9", "1", "Changed", Qt::Key_F9, "", "Record already exists"},
        {"key still being typed, F6", "", "", Qt::Key_F6, "", ""},
        {"pending key, F6", "7", "", Qt::Key_F6, "", ""},
        {"pending key, F9 without a description", "7", "", Qt::Key_F9, "", "Please enter a Description"},
        {"pending key, F9", "7", "Quarry", Qt::Key_F9, "ABC:  7=Quarry", ""},
    };
    for (const Case& k : cases) {
        // A new screen for each case keeps a refused or pending key of one case out of the next.
        screen = std::make_unique<PayPoints>();
        screen->show();
        QApplication::processEvents();
        // Pay point 12 is on show before the take-on, so a save or delete that fell back on the
        // old row would change or remove Farm.
        screen->chooseKey(QStringLiteral(" 12"));
        dialogs->clear();
        screen->takeOn();
        EXPECT_TRUE(screen->edtnewppt->isVisibleTo(screen.get())) << k.what;
        // An empty key is not typed at all: no editingFinished is sent, and the entry stays open
        // as if the operator were still in it.
        if (*k.newKey) typeKey(screen->edtnewppt, QString::fromLatin1(k.newKey));
        if (*k.desc) type(screen->edtdesc, QString::fromLatin1(k.desc));
        // A Yes is ready for any question. If a delete were wrongly offered it would therefore go
        // through and be seen in the rows.
        dialogs->answer(Answer::Yes);
        press(screen->edtdesc, k.key);
        QString expected = kStart;
        if (*k.rows) {
            QStringList rows = kStart.split(QLatin1Char(';'));
            // The new "  7" sorts between "  5" and " 12", hence position 2 in the list.
            rows.insert(2, QString::fromLatin1(k.rows));
            expected = rows.join(QLatin1Char(';'));
        }
        EXPECT_EQ(committed(), expected) << k.what;
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.what;
        EXPECT_FALSE(dialogs->saw(QStringLiteral("Delete Pay Point 12"))) << k.what;
    }
}

TEST_F(RefShapeTest, ASaveIsCommittedAtOnceUnderEveryMultiUserSwitch)
{
    // Each pass writes a different text, from "Mine N" to "Mine S", so a save that did nothing
    // could not pass on the result of the one before.
    for (const char* flag : {"N", "Y", "S"}) {
        ctx().p7flag89 = QString::fromLatin1(flag);
        screen->chooseKey(QStringLiteral("  5"));
        const QString desc = QStringLiteral("Mine ") + QString::fromLatin1(flag);
        type(screen->edtdesc, desc);
        EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
        press(screen->edtdesc, Qt::Key_F9);
        // Seen by another connection: nothing is left for a later commit that a crash would lose.
        EXPECT_TRUE(committed().contains(QStringLiteral("ABC:  5=") + desc)) << flag;
        EXPECT_TRUE(committed().contains(QStringLiteral("XYZ:  5=Other Mine"))) << flag;
        // The flag falls back to N only through the save, so a later step does not ask about
        // changes already stored.
        EXPECT_EQ(ctx().changed, QStringLiteral("N"));
        EXPECT_EQ(screen->edtdesc->text(), desc);
    }
}

TEST_F(RefShapeTest, TheLockRefusesSaveAndDeleteUntilOverridden)
{
    // Two things make the lock here: the multi-user switch in the context and the power-on mark in
    // the stored company row.
    ctx().p7flag89 = QStringLiteral("Y");
    sql(QStringLiteral("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'"));
    screen->chooseKey(QStringLiteral("  5"));
    type(screen->edtdesc, QStringLiteral("Open Pit"));
    const QString question = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
    // No: nothing written, the lock stays.
    dialogs->answer(Answer::No);
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(dialogs->last(), question);
    EXPECT_EQ(committed(), kStart);
    // Delete is refused the same way.
    dialogs->answer(Answer::Yes);   // the delete confirmation
    dialogs->answer(Answer::No);    // the override question
    // A delete asks for its own confirmation first and meets the lock second, so it uses up two
    // answers in that order, and the No to the override leaves the row in place.
    EXPECT_FALSE(screen->deleteRow());
    EXPECT_EQ(committed(), kStart);
    // Yes clears the lock and asks for Update again; the second Update saves.
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    // Even with a Yes this save returns false: it only lifts the lock. The typed text must
    // survive, because the operator presses Update again with it.
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(dialogs->texts(), (QStringList{question, QStringLiteral("Press Update to continue")}));
    EXPECT_EQ(committed(), kStart);
    EXPECT_EQ(screen->edtdesc->text(), QStringLiteral("Open Pit"));
    // No answer is queued for this one, as the lock is gone and no question should come.
    EXPECT_TRUE(screen->save());
    EXPECT_TRUE(committed().contains(QStringLiteral("ABC:  5=Open Pit")));
}

TEST_F(RefShapeTest, AFailedWriteKeepsEveryRowAndIsReportedOnce)
{
    // The database itself does the refusing. "Refused" is a filled description and passes
    // checkRow, so the error comes only when the row is posted.
    sql(QStringLiteral("create exception QV_TEST_REFUSED 'refused by the test'"));
    sql(QStringLiteral("create trigger QV_TEST_PPT for QVPPT before insert or update as begin "
                       "if (new.P1DESC = 'Refused') then exception QV_TEST_REFUSED; end"));
    screen->chooseKey(QStringLiteral("  5"));
    type(screen->edtdesc, QStringLiteral("Refused"));
    dialogs->clear();
    EXPECT_FALSE(screen->save());
    ASSERT_EQ(dialogs->texts().size(), 1);
    // Only the first line of the message is compared. What follows the line break is left open, so
    // the test does not depend on the wording of the database error.
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Pay Point not saved 5\n"))) << dialogs->last().toStdString();
    EXPECT_EQ(committed(), kStart);
    // The typed text stays on the screen to be mended; a new key that fails is not inserted either.
    EXPECT_EQ(screen->edtdesc->text(), QStringLiteral("Refused"));
    // The failed save leaves the change pending, so the take-on asks about it first and needs this
    // answer.
    dialogs->answer(Answer::No);   // the save question of the take-on: the refused change dropped
    screen->takeOn();
    typeKey(screen->edtnewppt, QStringLiteral("8"));
    type(screen->edtdesc, QStringLiteral("Refused"));
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(committed(), kStart);
    // After a failed insert the key 8 is still pending. That is why the corrected description can
    // be saved below without typing the key again.
    EXPECT_EQ(screen->state(), qv::RefScreen::State::Pending);
    type(screen->edtdesc, QStringLiteral("Yard"));
    EXPECT_TRUE(screen->save());
    EXPECT_TRUE(committed().contains(QStringLiteral("ABC:  8=Yard")));
}

TEST_F(RefShapeTest, DeleteAsksRemovesTheShownRowAndShowsTheNext)
{
    // A middle row is chosen so that there is one on either side, and the row shown after the
    // delete tells which way the screen moved.
    screen->chooseKey(QStringLiteral("  5"));
    dialogs->answer(Answer::No);
    EXPECT_FALSE(screen->deleteRow());
    EXPECT_EQ(committed(), kStart);
    dialogs->answer(Answer::Yes);
    // F6 must take the same path as deleteRow, with the same question.
    press(screen->edtdesc, Qt::Key_F6);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Delete Pay Point 5")));
    EXPECT_EQ(committed(), QStringLiteral("ABC:  1=Head Office;ABC: 12=Farm;XYZ:  5=Other Mine"));
    EXPECT_EQ(screen->shownKey(), QStringLiteral(" 12"));
    // The last row deleted: the one before it is shown.
    dialogs->answer(Answer::Yes);
    EXPECT_TRUE(screen->deleteRow());
    EXPECT_EQ(screen->shownKey(), QStringLiteral("  1"));
    // Two of the three rows are gone, so one left in the grid shows that the list was filled again
    // after each delete.
    EXPECT_EQ(screen->grid->rowCount(), 1);
}

TEST_F(RefShapeTest, StepsAskTheSaveQuestionAndStopAtTheEnds)
{
    // F4 steps back and F3 forward. On the first row F4 has nowhere to go and the row stays.
    press(screen->edtdesc, Qt::Key_F4);
    EXPECT_EQ(screen->shownKey(), QStringLiteral("  1"));
    press(screen->edtdesc, Qt::Key_F3);
    EXPECT_EQ(screen->shownKey(), QStringLiteral("  5"));
    // A change answered No is dropped; answered Yes it is saved before the step.
    type(screen->edtdesc, QStringLiteral("Dropped"));
    // No drops the text but still lets the step happen: the screen moves on to 12 and "Mine" stays
    // stored.
    dialogs->answer(Answer::No);
    press(screen->edtdesc, Qt::Key_F3);
    EXPECT_EQ(dialogs->last(), QStringLiteral("Do you want to save the changes you made? "));
    EXPECT_EQ(screen->shownKey(), QStringLiteral(" 12"));
    EXPECT_EQ(committed(), kStart);
    type(screen->edtdesc, QStringLiteral("Orchard"));
    dialogs->answer(Answer::Yes);
    press(screen->edtdesc, Qt::Key_F4);
    EXPECT_EQ(screen->shownKey(), QStringLiteral("  5"));
    // Orchard must be stored under 12, the row it was typed on, and not under 5, the row stepped
    // to.
    EXPECT_TRUE(committed().contains(QStringLiteral("ABC: 12=Orchard")));
    // A save refused by the screen's checks keeps the screen on its row.
    screen->chooseKey(QStringLiteral(" 12"));
    type(screen->edtdesc, QString());
    // Set by hand, so that the save question is sure to come for the emptied description.
    ctx().changed = QStringLiteral("Y");
    dialogs->answer(Answer::Yes);
    EXPECT_FALSE(screen->step(false));
    EXPECT_EQ(screen->shownKey(), QStringLiteral(" 12"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a Description"));
    // Past the end nothing moves.
    ctx().changed = QStringLiteral("N");
    screen->chooseKey(QStringLiteral(" 12"));
    // True steps forward. On the last row it returns false and loads nothing.
    EXPECT_FALSE(screen->step(true));
    EXPECT_EQ(screen->shownKey(), QStringLiteral(" 12"));
}

TEST_F(RefShapeTest, APendingKeyIsLostWhenAnotherRowIsTakenAndAnEnquiryOperatorSavesNothing)
{
    screen->takeOn();
    typeKey(screen->edtnewppt, QStringLiteral("9"));
    EXPECT_EQ(screen->state(), qv::RefScreen::State::Pending);
    // The accepted key already stands in the ordinary key box, though no row with it exists until
    // a save.
    EXPECT_EQ(screen->edtppt->text(), QStringLiteral("9"));
    screen->chooseKey(QStringLiteral("  5"));
    // Choosing an existing row gives up the pending 9, and nothing of it is written.
    EXPECT_EQ(screen->state(), qv::RefScreen::State::Showing);
    EXPECT_EQ(committed(), kStart);
    ctx().accesslevel = QStringLiteral("E");
    type(screen->edtdesc, QStringLiteral("Enquiry"));
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(dialogs->last(), QStringLiteral("Password only allows Operator to Enquire"));
    EXPECT_EQ(committed(), kStart);
}

TEST_F(RefShapeTest, NumericEditsRefuseOtherKeys)
{
    screen->edtcount->setText(QStringLiteral("12"));
    // The cursor goes to the end, so a typed character would be added after the 2.
    screen->edtcount->setCursorPosition(2);
    press(screen->edtcount, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
    EXPECT_EQ(screen->edtcount->text(), QStringLiteral("12"));
    dialogs->clear();
    // The 3 makes 123 and Backspace brings it back to 12. Both belong to the Digits set and must
    // pass without a message.
    press(screen->edtcount, Qt::Key_3, QStringLiteral("3"));
    press(screen->edtcount, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(screen->edtcount->text(), QStringLiteral("12"));
}
