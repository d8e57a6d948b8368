// The company take-on screen driven offscreen by widget name: the defaults of the type of
// operation and country, Update in take-on mode, and existing-company mode behind the company
// password writing only the boxes that were changed.
#include "common/context.h"
#include "company/takeon.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "platform/passwordhash.h"
#include "screens/common/rangehandlers.h"
#include "screens/company/qvnewcompscr.h"
#include "reports/engine/rangerules.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

// Runs the company take-on screen in a temporary root with a fixed date, then reads the stored
// rows back through the shared connection dm().ibquorin. The mode depends on what is there when
// the screen is shown: with no company it opens for take-on, and after takeOn() it opens on that
// existing company. Dialog replies are scripted before the action that asks for them. The widgets
// are reached as members of the screen and left with a real Return key, which sets off their exit
// handling.
class NewCompTest : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    // A fixed day keeps the default tax year, 2026, and the choice of pay period independent of
    // the clock.
    const QDate today{2026, 12, 14};

    // The files folder exists but is empty at the start, so a test can take an empty listing as
    // proof that nothing was created.
    void SetUp() override { QDir().mkpath(qv::filesFolder()); }
    void TearDown() override
    {
        // Tables are closed before the connection they use. Both steps come before the members are
        // destroyed, so the database is no longer open when the temporary root goes.
        dm().closeAll();
        dm().ibquorin.close();
    }

    // Returns the first row as a map from upper-case column name to value, so lookups must use
    // upper case. Without a row the map is empty, and a lookup then reads as empty text or 0.
    static QVariantMap row(const QString& sql)
    {
        QSqlQuery q = dm().ibquorin.exec(sql);
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return m;
    }
    // Stored text may carry padding, so blanks at both ends are left out of the comparison.
    static QString text(const QVariant& v) { return v.toString().trimmed(); }

    // Types into a combo box and leaves it with Enter.
    static void choose(QComboBox* box, const QString& item)
    {
        box->setFocus();
        box->setEditText(item);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // setText() passes by the key handling of the box, so a text that could not be typed, such as
    // "8a", can still be put in to test what happens on leaving.
    static void type(QLineEdit* edit, const QString& t)
    {
        edit->setFocus();
        edit->setText(t);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Creates a company through the take-on engine instead of the screen; setdefaults() completes
    // the choices not given here. Call it before showing the screen under test, which then opens
    // in existing-company mode. An empty password makes a company that opens without asking for
    // one.
    void takeOn(const QString& code, const QString& password)
    {
        qv::TakeOnChoices ch;
        ch.code = code;
        ch.name = QStringLiteral("Live Company");
        ch.taxYear = 2026;
        ch.password = password;
        ASSERT_TRUE(qv::takeonrun(qv::setdefaults(ch, today), today));
    }
};

TEST_F(NewCompTest, TakeOnModeShowsDefaultsAndUpdateCreatesTheCompany)
{
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    EXPECT_EQ(s.mode(), qv::Tqvnewcomp::Mode::TakeOn);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Quorin Payroll Company Takeon"));
    EXPECT_EQ(s.cmbcountry->currentText(), QStringLiteral("Zimbabwe"));
    EXPECT_EQ(s.cmbfarmer->currentText(), QStringLiteral("Commercial"));
    EXPECT_EQ(s.edtscryear->text(), QStringLiteral("2026"));
    EXPECT_EQ(s.cmbsw->currentText(), QStringLiteral("Salaries"));
    EXPECT_EQ(s.edtwcif->text(), QStringLiteral("1.2"));
    EXPECT_EQ(s.edthpday->text(), QStringLiteral("7.5"));
    EXPECT_EQ(s.edtnssae->text(), QStringLiteral("4.5"));
    EXPECT_EQ(s.lblname->text(), QStringLiteral("Company Name"));   // the box holds the company's name
    EXPECT_FALSE(s.edtdistrict->isVisible());

    // Farmer in Zambia.
    choose(s.cmbfarmer, QStringLiteral("Farmer"));
    EXPECT_EQ(s.lblname->text(), QStringLiteral("Farm Name"));
    EXPECT_TRUE(s.edtdistrict->isVisible());
    EXPECT_EQ(s.cmbsw->currentText(), QStringLiteral("Wages"));
    EXPECT_EQ(s.edtwcif->text(), QStringLiteral("1.38"));
    choose(s.cmbcountry, QStringLiteral("Zambia"));
    EXPECT_EQ(s.cmbpaid->currentText(), QStringLiteral("Monthly"));
    // Zambia allows monthly pay here, so the box is set and locked instead of leaving a choice.
    EXPECT_FALSE(s.cmbpaid->isEnabled());
    EXPECT_EQ(s.edtwcif->text(), QStringLiteral("0"));
    EXPECT_FALSE(s.cmbnssap->isVisible());

    // Nothing is written before Update.
    type(s.edtcomp, QStringLiteral("zf"));
    EXPECT_TRUE(QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // Update without a name only focuses the name.
    s.btnupdate->click();
    EXPECT_TRUE(QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(s.isVisible());

    type(s.edtname, QStringLiteral("Kafue Farm"));
    type(s.edtdistrict, QStringLiteral("Chongwe"));
    s.edtpassword->setText(QStringLiteral("ab cd"));
    // F9 from within a field does the same as the Update button. The password was set without
    // leaving its box, so the save has to read the box itself.
    QTest::keyClick(s.edtname, Qt::Key_F9);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Accepted);

    const QVariantMap co = row(QStringLiteral("select * from QVCOMPANY"));
    EXPECT_EQ(text(co["C2COMP"]), "ZF");
    EXPECT_EQ(text(co["C2NAME"]), "Kafue Farm");
    EXPECT_DOUBLE_EQ(co["C2ROUNDAMT"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(co["C2WCIF"].toDouble(), 0);
    // The country is stored as the first three letters of its name, Zambia as Zam.
    EXPECT_EQ(text(co["C2COUNTRY"]), "Zam");
    EXPECT_EQ(text(co["C2LEAVEWA"]), "B");
    // The password is stored in a form that passwordMatches() checks, not as typed. "ab cd"
    // matches ABCD, since blanks are dropped and case is ignored.
    EXPECT_TRUE(qv::passwordMatches(QStringLiteral("ABCD"), text(co["C2PASSWORD"])));
    const QVariantMap p = row(QStringLiteral("select * from QVPARAM"));
    EXPECT_EQ(text(p["P7FLAG85"]), "Y");
    EXPECT_EQ(text(p["P7DISTRICT"]), "Chongwe");
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from QVDEDN where D1DEDN in (15, 101, 102)")).toInt(), 0);
    EXPECT_EQ(text(row(QStringLiteral("select D6DESC from QVDCOMP where D6CODE = 91"))["D6DESC"]), "NAPSA");
    EXPECT_TRUE(QFile::exists(qv::joinPath(qv::joinPath(qv::filesFolder(), QStringLiteral("ZF")), QStringLiteral("vavarod.iru"))));
}

TEST_F(NewCompTest, HorticultureStaysChosen)
{
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    choose(s.cmbfarmer, QStringLiteral("Horticulture"));
    // Leaving another box runs the screen's exit handling once more; the choice must survive that
    // and not fall back to another type of operation.
    type(s.edtdistrict, QStringLiteral("Marondera"));
    EXPECT_EQ(s.cmbfarmer->currentText(), QStringLiteral("Horticulture"));
    type(s.edtcomp, QStringLiteral("HOR"));
    type(s.edtname, QStringLiteral("Rose Growers"));
    s.btnupdate->click();
    EXPECT_EQ(s.result(), QDialog::Accepted) << dialogs->texts().join('|').toStdString();
    // The type is stored by its first three letters. P7FLAG85 tells the two farming types apart: Y
    // for Farmer in the test above, N for Horticulture here.
    EXPECT_EQ(text(row(QStringLiteral("select C2NEC from QVCOMPANY"))["C2NEC"]), "Hor");
    const QVariantMap p = row(QStringLiteral("select P7FLAG85, P7SECTOR from QVPARAM"));
    EXPECT_EQ(text(p["P7FLAG85"]), "N");
    EXPECT_EQ(text(p["P7SECTOR"]), "All");
    // Farming records: three pay points besides the total, no medical aid.
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from QVPPT")).toInt(), 4);
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from QVMEDAID")).toInt(), 0);
}

TEST_F(NewCompTest, TaxYearComesFromTheBoxAndIsTypedUpToNextYear)
{
    // A new company has no pay calendar to choose from: the year is typed (no database needed).
    ctx().c2taxyear = 0;
    ctx().viewyear = 2019;   // left by an earlier company: not the default
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    EXPECT_EQ(s.edtscryear->text(), QStringLiteral("2026"));
    // Scripted before the click, because clicking the year box asks for the year at once and waits
    // for the reply.
    dialogs->answerText(QStringLiteral("2025"));   // the operator picks the year before
    QTest::mouseClick(s.edtscryear, Qt::LeftButton);
    EXPECT_EQ(s.edtscryear->text(), QStringLiteral("2025"));
    type(s.edtcomp, QStringLiteral("Y25"));
    type(s.edtname, QStringLiteral("Year Ltd"));
    s.btnupdate->click();
    ASSERT_EQ(s.result(), QDialog::Accepted) << dialogs->texts().join('|').toStdString();
    const QVariantMap co = row(QStringLiteral("select C2TAXYEAR, C2PAYDATE from QVCOMPANY"));
    EXPECT_EQ(co["C2TAXYEAR"].toInt(), 2025);
    // Today lies outside 2025: period 1 of the calendar.
    EXPECT_EQ(text(co["C2PAYDATE"]), "27/01/2025");
}

// The code becomes a folder name, so it must be checked before anything is created: the message
// quotes the code as typed and the files folder is still empty.
TEST_F(NewCompTest, InvalidCodeIsRefusedAndTheScreenStaysOpen)
{
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    type(s.edtcomp, QStringLiteral("a:b"));
    type(s.edtname, QStringLiteral("Colon Ltd"));
    s.btnupdate->click();
    EXPECT_EQ(dialogs->last(), qv::invalidCodeMessage(QStringLiteral("a:b")));
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(NewCompTest, NumberBoxesRefuseOtherKeys)
{
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    s.edthpday->setFocus();
    s.edthpday->clear();
    // Sent key by key, unlike type(), so each one passes the key check of the box. The 8 is taken;
    // the x is refused with a message and the 8 stays.
    QTest::keyClicks(s.edthpday, QStringLiteral("8x"));
    EXPECT_EQ(s.edthpday->text(), QStringLiteral("8"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
}

// The number boxes left through the shared number handler: a changed number shown again with up
// to two decimals (surplus ones cut off), thousands separated; an empty box stays empty; a text that is no number refused with the screen's message.
TEST_F(NewCompTest, NumberBoxesLeftWithTheirNumbersShownAgain)
{
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    // One visit to a box: the text put in, the text expected after leaving, and the expected
    // message, empty when the box must be left in silence.
    struct Case {
        QLineEdit* edit;
        QString typed, shown, message;
    };
    // 8.125 becomes 8.12, where rounding would give 8.13. The trailing zero of 7.50 goes, while
    // the comma of 1,234 is read as a separator. A refused text stays in the box for the operator
    // to correct.
    const Case cases[] = {
        {s.edthpday, "8.125", "8.12", ""},
        {s.edtleavedays, "1,234", "1,234", ""},
        {s.edtpense, "7.50", "7.5", ""},
        {s.edtwcif, "", "", ""},
        {s.edtpensc, "1..2", "1..2", "Please enter a number"},
        {s.edthpday, "8a", "8a", "Please enter a number"},
    };
    for (const Case& k : cases) {
        dialogs->clear();
        type(k.edit, k.typed);
        EXPECT_EQ(k.edit->text(), k.shown) << k.edit->objectName().toStdString() << " " << k.typed.toStdString();
        // value(0) gives an empty string when there was no dialog, so a message that did not come
        // shows as a failed comparison and not as an index error.
        if (k.message.isEmpty())
            EXPECT_TRUE(dialogs->texts().isEmpty()) << k.typed.toStdString();
        else
            EXPECT_EQ(dialogs->texts().value(0), k.message) << k.typed.toStdString();
    }
}

// The Yes/No/None switches left (typed, or double-clicked): the text put back into the list, its
// letter taken ("No" N, "None" Z, anything else Y) and a changed switch marked, the pay to be
// generated again; a switch left as it was marks nothing.
TEST_F(NewCompTest, SwitchBoxesLeftTakeTheirLetterAndMarkAChange)
{
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    // The focus events are sent directly, so entry and exit run at known moments and do not depend
    // on the window being active.
    const auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(w, &e);
    };
    struct Case {
        QComboBox* box;
        QString start, typed;   // typed empty: double-clicked instead
        QString shown, letter;
        // Whether both the changed flag and the regenerate flag must be "Y" after the box is left.
        bool marked;
    };
    // The two "Perhaps" rows show how a change is judged. The text becomes "Yes" in both, which is
    // a change from "No" but not from "Yes". The double-click rows follow the round Yes, No, None
    // and back to Yes.
    const Case cases[] = {
        {s.cmbautomedaid, "Yes", "None", "None", "Z", true},
        {s.cmbautonec, "None", "No", "No", "N", true},
        {s.cmbautofun, "No", "No", "No", "N", false},
        {s.cmbautounion, "No", "Perhaps", "Yes", "Y", true},
        {s.cmbautofun, "Yes", "Perhaps", "Yes", "Y", false},   // put back to the text of entry
        {s.cmbautopension, "Yes", "", "No", "N", true},
        {s.cmbautomedaid, "None", "", "Yes", "Y", true},
        {s.cmbautonec, "No", "", "None", "Z", true},
    };
    for (const Case& k : cases) {
        const std::string what = k.box->objectName().toStdString() + " " + k.start.toStdString() + " -> " +
                                 (k.typed.isEmpty() ? std::string("double-click") : k.typed.toStdString());
        // The start text must be in the box before the FocusIn, because the text on entry is what
        // the result is compared with on leaving.
        k.box->setEditText(k.start);
        focus(k.box, QEvent::FocusIn);
        // Cleared after the entry and before the change, so a "Y" found later can come from this
        // visit alone.
        ctx().changed = ctx().regenflag = QStringLiteral("N");
        ctx().resulttext.clear();
        if (k.typed.isEmpty()) {
            // Sent to the line edit inside the combo box, since that is the widget which receives
            // the mouse in an editable box.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(k.box->lineEdit(), &dbl);
        } else {
            k.box->setEditText(k.typed);
        }
        // The letter and the change marks are checked after this exit, for a typed text and for a
        // double-click alike.
        focus(k.box, QEvent::FocusOut);
        EXPECT_EQ(k.box->currentText(), k.shown) << what;
        EXPECT_EQ(ctx().resulttext, k.letter) << what;
        EXPECT_EQ(ctx().changed, k.marked ? "Y" : "N") << what;
        EXPECT_EQ(ctx().regenflag, k.marked ? "Y" : "N") << what;
    }
    // Automatic pension "No": no pension percentages to type.
    EXPECT_TRUE(s.edtpense->isHidden());
}

TEST_F(NewCompTest, ExistingCompanyWritesOnlyTheChangedBoxesAfterThePassword)
{
    takeOn(QStringLiteral("ABC"), QStringLiteral("pw"));
    // A live company: values the screen shows differently, another station's lock.
    dm().ibquorin.exec(QStringLiteral("update QVCOMPANY set C2PAID = 'B', C2COUNTRY = 'Moz', C2POWERON = 'Y', "
                                      "C2SEMESTER = '2', C2LEAVEWA = 'B', C2PENSIONNO = 'P-1'"));
    dm().ibquorin.commit();
    // Both rows are copied after the direct update and before the screen opens, so a later
    // difference can come from the screen alone.
    const QVariantMap coBefore = row(QStringLiteral("select * from QVCOMPANY"));
    const QVariantMap pBefore = row(QStringLiteral("select * from QVPARAM"));

    // The screen asks for the password while it is being shown, so the reply is scripted first.
    // "PW" opens a company whose password was given as "pw".
    dialogs->answerText(QStringLiteral("PW"));
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    EXPECT_EQ(s.mode(), qv::Tqvnewcomp::Mode::Existing);
    EXPECT_TRUE(s.accessGranted());
    EXPECT_TRUE(s.edtcomp->isReadOnly());
    EXPECT_EQ(s.edtcomp->text(), QStringLiteral("ABC"));
    // A stored letter is shown as its word, B as BiMonthly, while the country appears as it is
    // stored.
    EXPECT_EQ(s.cmbpaid->currentText(), QStringLiteral("BiMonthly"));
    EXPECT_EQ(s.cmbcountry->currentText(), QStringLiteral("Moz"));
    // Passwords are never shown.
    for (QLineEdit* e : {s.edtpassword, s.edtsuperpass, s.edtpwda, s.edtpwdb})
        EXPECT_TRUE(e->text().isEmpty());

    type(s.edtname, QStringLiteral("Renamed Company"));
    // Set without leaving the box, so Update has to notice the new password from the box's
    // content.
    s.edtpwdb->setText(QStringLiteral("enq"));
    // Boxes visited and left as they were change nothing.
    choose(s.cmbleavewa, s.cmbleavewa->currentText());
    s.btnupdate->click();
    EXPECT_EQ(s.result(), QDialog::Accepted) << dialogs->texts().join('|').toStdString();

    QVariantMap co = row(QStringLiteral("select * from QVCOMPANY"));
    QVariantMap p = row(QStringLiteral("select * from QVPARAM"));
    // take() removes the column from the map once it is checked. With the changed columns gone
    // from both sides, the rest of the two rows can be compared whole, so an unexpected write to
    // another column shows up.
    EXPECT_EQ(text(co.take(QStringLiteral("C2NAME"))), "Renamed Company");
    EXPECT_TRUE(qv::passwordMatches(QStringLiteral("ENQ"), text(p.take(QStringLiteral("P7PWDB")))));
    QVariantMap coExpected = coBefore, pExpected = pBefore;
    coExpected.remove(QStringLiteral("C2NAME"));
    pExpected.remove(QStringLiteral("P7PWDB"));
    EXPECT_EQ(co, coExpected);
    EXPECT_EQ(p, pExpected);
}

TEST_F(NewCompTest, ExistingCompanyChangesAreStoredAsLetters)
{
    takeOn(QStringLiteral("ABC"), QString());
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    // With no password on the company the screen grants access without asking, so no reply is
    // scripted.
    ASSERT_TRUE(s.accessGranted());
    choose(s.cmbpaid, QStringLiteral("Weekly"));
    choose(s.cmbautomedaid, QStringLiteral("None"));
    choose(s.cmbautofun, QStringLiteral("Yes"));
    s.btnupdate->click();
    ASSERT_EQ(s.result(), QDialog::Accepted) << dialogs->texts().join('|').toStdString();
    const QVariantMap co = row(QStringLiteral("select * from QVCOMPANY"));
    // The words become letters on saving: Weekly is stored as W and None as Z. Changing to weekly
    // pay also sets C2MONTHEND to N.
    EXPECT_EQ(text(co["C2PAID"]), "W");
    EXPECT_EQ(text(co["C2MONTHEND"]), "N");
    EXPECT_EQ(text(co["C2AUTOMEDAID"]), "Z");
    EXPECT_DOUBLE_EQ(co["C2LVEPP"].toDouble(), 22);   // working days: the normal time
    // The lock column, Y in the test above where another station held it, is N after this screen
    // has finished.
    EXPECT_EQ(text(co["C2POWERON"]), "N");
    EXPECT_EQ(text(row(QStringLiteral("select P7AUTOFUN from QVPARAM"))["P7AUTOFUN"]), "Y");
    // The password box was left empty, and Update must not store a password made from that.
    EXPECT_TRUE(text(co["C2PASSWORD"]).isEmpty());
}

TEST_F(NewCompTest, ExistingCompanyWithoutThePasswordShowsNothingAndWritesNothing)
{
    takeOn(QStringLiteral("ABC"), QStringLiteral("pw"));
    // The whole row is kept, so the last check notices a write to whichever column.
    const QVariantMap before = row(QStringLiteral("select * from QVCOMPANY"));
    dialogs->answerText(QStringLiteral("wrong"));
    qv::Tqvnewcomp s;
    s.setToday(today);
    s.show();
    EXPECT_FALSE(s.accessGranted());
    EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid password"));
    // The boxes stay unfilled after a wrong password, so the company's details are not shown.
    EXPECT_TRUE(s.edtname->text().isEmpty());
    EXPECT_FALSE(s.btnupdate->isEnabled());
    // A disabled button ignores click(), so the handler is called directly: it must refuse by
    // itself, even when reached without the button.
    s.btnupdateClick();
    EXPECT_EQ(row(QStringLiteral("select * from QVCOMPANY")), before);
}

} // namespace
