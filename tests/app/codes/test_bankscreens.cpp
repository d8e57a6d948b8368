// The bank tables as a clerk keeps them, each screen opened from its main-menu item and driven
// offscreen by widget name and key: banks, their branches and the company's paying accounts.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/codes/codescreens.h"
#include "screens/codes/qvbranchscr.h"
#include "screens/codes/qvcobankscr.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>

using qv::Answer;
using qv::ctx;

namespace {

using qvtest::focusIn;
using qvtest::focusOut;
using qvtest::press;

// A test's steps travel through open(): it keeps them in drive and clicks the menu item, and the
// runner installed in SetUp shows the screen, calls drive and closes the screen again. What the
// keys did to the tables is then judged by comparing the text from banks() and branches(), which
// cover both companies, or by single queries. The session in ctx() and the stored company rows are
// set up separately, so a test can make them disagree and see which one a screen reads.
class BankScreens : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        saved = qv::menuHooks();
        // With these hooks emptied, the menu does not replace session values through them, and
        // ctx() keeps what is set by hand below.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('XYZ', 'Xyz Ltd', 3, 2025, 'Zim')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88, p7flag89) values ('ABC', 'Y', 'N', 'Y')"));
        ctx().c2name = QStringLiteral("Abc Ltd");
        ctx().c2country = QStringLiteral("Zim");
        ctx().p7flag87 = QStringLiteral("Y");
        ctx().p7flag88 = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("Y");
        // Banks: 3 Stanbic (no stored length, so five-digit codes on the branch screen), 5 CBZ with
        // two branches, 7 Nedbank (seven digits) with one; another company's bank 5 stays apart.
        bank(3, "Stanbic", "", "");
        bank(5, "C B Z", "", "7");
        bank(7, "Nedbank", "N", "7");
        sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('XYZ', 5, 'Other CBZ')"));
        branch(5, 1, "Harare", "0006101", "", "12345");
        branch(5, 2, "Bulawayo", "0006102", "OLD1", "");
        branch(7, 1, "Mutare", "1810001", "", "");
        sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('XYZ', 5, 1, 'Other', '1')"));
        qv::installCodeScreens();
        // Takes the place of a modal loop, which would wait for a user. Pending events are
        // processed before the steps start, so that the screen has finished opening. The runner
        // captures this fixture, so TearDown has to remove it.
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            // Closed as Esc closes it, the changes left behind dropped.
            ctx().changed = QStringLiteral("N");
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The registry and the hooks outlive the fixture, so everything SetUp put there is taken
        // out: the menu first, then the screens, the runner that points at this object, and the
        // replaced hooks. Left in place, they would reach into the next test.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // The last three values are fixed at R, BIC and F, which is why the rows compared later carry
    // them. The bank screen shows F as "First Bank".
    void bank(int number, const char* name, const char* qacnt, const char* length)
    {
        sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name, b3qacnt, b3sortlength, b3recid, b3bic, b3bnumber) "
                           "values ('ABC', ?, ?, ?, ?, 'R', 'BIC', 'F')"),
            {number, QString::fromLatin1(name), QString::fromLatin1(qacnt), QString::fromLatin1(length)});
    }
    // acnt goes to b1acnt, the older account column, and longacnt to b1longacnt, the one a branch
    // save fills.
    void branch(int bankNo, int number, const char* name, const char* sort, const char* acnt, const char* longacnt)
    {
        sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode, b1acnt, b1longacnt) "
                           "values ('ABC', ?, ?, ?, ?, ?, ?)"),
            {bankNo, number, QString::fromLatin1(name), QString::fromLatin1(sort), QString::fromLatin1(acnt),
             QString::fromLatin1(longacnt)});
    }
    // Opens the menu item and drives its screen with `body`.
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        // The click runs the screen to its end, so the steps may capture the test's locals by
        // reference; drive is emptied afterwards so that they cannot run again. Clearing
        // screenName first makes an item that opens nothing fail the name check, instead of
        // passing on the previous screen's name.
        drive = std::move(body);
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(expected)) << item;
    }
    template <class W>
    static W* w(QDialog* d, const char* name) { return qvtest::childNamed<W>(d, name); }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    // Sends the focus events of entering and leaving the box. typeKey() emits editingFinished
    // instead, which setText alone does not do, and serves for the bank and branch numbers.
    static void type(QLineEdit* edit, const QString& text)
    {
        focusIn(edit);
        edit->setText(text);
        focusOut(edit);
    }
    static void typeKey(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Every bank and branch row of both companies, committed.
    QString banks()
    {
        // Rows are split by ";" and cells by "|", for example ABC|7|Nedbank|R|BIC|N|7|F. The fixed
        // order by company and bank lets two readings be compared as plain strings.
        QStringList rows;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
            "select b3comp, b3bank, b3name, b3recid, b3bic, b3qacnt, b3sortlength, b3bnumber from qvbnk order by 1, 2"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i) cells << q.value(i).toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    // The last two cells are the older and the long account, so a branch with only the older one
    // reads ABC|5|2|Bulawayo|0006102|OLD1| with nothing after the final bar.
    QString branches()
    {
        QStringList rows;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
            "select b1comp, b1bank, b1branch, b1name, b1sortcode, b1acnt, b1longacnt from qvbranch order by 1, 2, 3"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i) cells << q.value(i).toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
};

} // namespace

// ---- banks ----

TEST_F(BankScreens, BankNumbersTakenOnFoundAndRefused)
{
    const QString before = banks();
    open("setbank", "qvbank", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtoldbank")->text(), QStringLiteral("3"));
        EXPECT_EQ(e(d, "edtcompanyname")->text(), QStringLiteral("Abc Ltd"));
        EXPECT_EQ(w<QTableWidget>(d, "dbgbank")->rowCount(), 3);
        // The edges of the range and one number in use: 0 and 81 are refused without a message, 80
        // is taken, and 5 is refused because ABC already has it.
        struct Case {
            const char* typed;
            bool accepted;
            const char* message;
        } cases[] = {{"0", false, ""}, {"81", false, ""}, {"5", false, "Bank Number 5 already exists"}, {"80", true, ""}};
        for (const Case& k : cases) {
            dialogs->clear();
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtbank"), QString::fromLatin1(k.typed));
            // An accepted number hides the entry box; a refused one leaves it open and emptied for
            // another try.
            EXPECT_EQ(e(d, "edtbank")->isVisibleTo(d), !k.accepted) << k.typed;
            if (!k.accepted) {
                EXPECT_EQ(e(d, "edtbank")->text(), QString()) << k.typed;
            }
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
        }
        EXPECT_EQ(ctx().m1bank, 80);
        // Typed into the bank number: found, or "Invalid Bank" with the bank shown before kept.
        typeKey(e(d, "edtoldbank"), QStringLiteral("7"));
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Nedbank"));
        typeKey(e(d, "edtoldbank"), QStringLiteral("9"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Bank"));
        EXPECT_EQ(e(d, "edtoldbank")->text(), QStringLiteral("7"));
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Nedbank"));
    });
    // Number 80 was taken on but not saved, so no row appears.
    EXPECT_EQ(banks(), before);
}

TEST_F(BankScreens, ANewBankKeepsTheShownSettingsAndCbzIsPrefixedByDefault)
{
    open("setbank", "qvbank", [&](QDialog* d) {
        typeKey(e(d, "edtoldbank"), QStringLiteral("5"));
        // "C B Z" without a stored prefix flag shows Yes; Stanbic without one shows No.
        EXPECT_EQ(w<QComboBox>(d, "cmbqacnt")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(w<QComboBox>(d, "cmbtransfer")->currentText(), QStringLiteral("First Bank"));
        EXPECT_EQ(w<QComboBox>(d, "cmbsortlength")->currentText(), QStringLiteral("7"));
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtbank"), QStringLiteral("12"));
        type(e(d, "edtdesc"), QStringLiteral("Kariba Savings Bank"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        typeKey(e(d, "edtoldbank"), QStringLiteral("3"));
        EXPECT_EQ(w<QComboBox>(d, "cmbqacnt")->currentText(), QStringLiteral("No"));
    });
    // Bank 5 has no stored prefix flag, yet the new row gets Y: the save writes the "Yes" that was
    // shown, not the empty value behind it. R, BIC, 7 and F come over from bank 5 too.
    EXPECT_TRUE(banks().contains(QStringLiteral("ABC|12|Kariba Savings Bank|R|BIC|Y|7|F"))) << banks().toStdString();
}

TEST_F(BankScreens, ARefusedKeyThenF9AndF6ChangeNoRow)
{
    // Branches are compared as well, because deleting a bank takes its branches with it.
    const QString before = banks() + branches();
    open("setbank", "qvbank", [&](QDialog* d) {
        typeKey(e(d, "edtoldbank"), QStringLiteral("7"));
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtbank"), QStringLiteral("5"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Bank Number 5 already exists"));
        // The reply is lined up before the key, since a box would be answered while press() runs.
        // Ok would confirm a save or a delete if one were offered, so unchanged rows mean the
        // refused number left nothing to act on: neither bank 5, which was typed, nor bank 7,
        // which was shown before.
        dialogs->answer(Answer::Ok);
        press(e(d, "edtbank"), Qt::Key_F9);
        dialogs->answer(Answer::Ok);
        press(e(d, "edtbank"), Qt::Key_F6);
    });
    EXPECT_EQ(banks() + branches(), before);
    open("setbranch", "qvbranch", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvbranch*>(d);
        s->chooseBank(5);
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtbranch"), QStringLiteral("2"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Branch Number 2 already exists"));
        type(e(d, "edtdesc"), QStringLiteral("Written over"));
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F9);
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F6);
        typeKey(e(d, "edtbranch"), QStringLiteral("81"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Choose Branch Number < 81"));
    });
    EXPECT_EQ(banks() + branches(), before);
}

TEST_F(BankScreens, TheOverrideQuestionThenASecondUpdateSaves)
{
    // This flag in the stored company row is what makes a save ask about the running Major
    // program.
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    open("setbank", "qvbank", [&](QDialog* d) {
        type(e(d, "edtdesc"), QStringLiteral("Stanbic Bank"));
        // The save question on F3 runs the save with its lock test: nothing is written.
        dialogs->answer(Answer::Ok);   // save the changes
        dialogs->answer(Answer::No);   // no override
        press(e(d, "edtdesc"), Qt::Key_F3);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
        EXPECT_EQ(e(d, "edtoldbank")->text(), QStringLiteral("3"));
        dialogs->clear();
        // Yes to the override does not save by itself: the screen asks for Update once more, and
        // the table is read in between to prove that nothing was written. The second click then
        // saves without another reply being lined up.
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Press Update to continue"));
        EXPECT_FALSE(banks().contains(QStringLiteral("Stanbic Bank")));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_TRUE(banks().contains(QStringLiteral("ABC|3|Stanbic Bank|"))) << banks().toStdString();
}

TEST_F(BankScreens, DeletingABankTakesItsBranchesAndTheReceiverListShowsOnlyWhileEdited)
{
    open("setbank", "qvbank", [&](QDialog* d) {
        auto* list = w<QListWidget>(d, "Memo1");
        EXPECT_FALSE(list->isVisibleTo(d));
        focusIn(e(d, "edtrecid"));
        EXPECT_TRUE(list->isVisibleTo(d));
        EXPECT_EQ(list->count(), 21);
        EXPECT_TRUE(list->item(20)->text().startsWith(QStringLiteral("Textacash")));
        focusOut(e(d, "edtrecid"));
        EXPECT_FALSE(list->isVisibleTo(d));
        typeKey(e(d, "edtoldbank"), QStringLiteral("5"));
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Deleting Bank 5")));
        // With bank 5 gone, the screen moves on to the next one, 7.
        EXPECT_EQ(e(d, "edtoldbank")->text(), QStringLiteral("7"));
    });
    EXPECT_FALSE(banks().contains(QStringLiteral("ABC|5|")));
    // The whole table is spelled out: both of ABC's branches under bank 5 are gone, while XYZ's
    // branch under the same bank number stays.
    EXPECT_EQ(branches(), QStringLiteral("ABC|7|1|Mutare|1810001||;XYZ|5|1|Other|1||"));
    EXPECT_TRUE(banks().contains(QStringLiteral("XYZ|5|Other CBZ")));
}

// ---- branches ----

TEST_F(BankScreens, SortCodesAreHeldWithTheBanksLength)
{
    // Spaces are dropped and the code is then padded on the left with zeros to the bank's length:
    // "12 3" at bank 5 becomes 123, then 0000123. Bank 3 has no stored length and uses five, so
    // 123 becomes 00123 and six digits are too many. At bank 7 seven digits pass unchanged and
    // eight are refused, not cut.
    struct Case {
        int bank;
        const char* typed;
        const char* stored;   // "" refused
    } cases[] = {{3, "123", "00123"}, {5, "6101", "0006101"}, {5, "12 3", "0000123"}, {7, "1234567", "1234567"},
                 {7, "12345678", ""},  {3, "123456", ""}};
    for (const Case& k : cases) {
        const QString before = branches();
        open("setbranch", "qvbranch", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvbranch*>(d);
            // A failed ASSERT leaves only this lambda; the checks after open() still run for the
            // case.
            ASSERT_TRUE(s->chooseBank(k.bank));
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtbranch"), QStringLiteral("9"));
            type(e(d, "edtdesc"), QStringLiteral("New"));
            // From here on a message can only come from the sort code or the save; for a refused
            // code it must still be the last one after F9.
            dialogs->clear();
            type(e(d, "edtsortcode"), QString::fromLatin1(k.typed));
            if (*k.stored) {
                EXPECT_EQ(e(d, "edtsortcode")->text(), QString::fromLatin1(k.stored)) << k.typed;
            }
            press(e(d, "edtdesc"), Qt::Key_F9);
            if (!*k.stored) {
                EXPECT_EQ(dialogs->last(), qv::sortCodeTooLongText(k.bank == 3 ? 5 : 7)) << k.typed;
            }
        });
        const QString row = QStringLiteral("ABC|%1|9|New|%2||").arg(k.bank).arg(QString::fromLatin1(k.stored));
        if (*k.stored) {
            EXPECT_TRUE(branches().contains(row)) << k.typed << " " << branches().toStdString();
            // Number 9 is freed again, since each case takes on that same branch.
            sql(QStringLiteral("delete from qvbranch where b1comp = 'ABC' and b1branch = 9"));
        } else {
            EXPECT_EQ(branches(), before) << k.typed;
        }
    }
}

TEST_F(BankScreens, ABranchSaveReplacesTheRowAndAFailedOneKeepsIt)
{
    open("setbranch", "qvbranch", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvbranch*>(d);
        s->chooseBank(5);
        w<QTableWidget>(d, "dbgbranch");
        s->chooseKey(QStringLiteral("2"));
        // The older account shows while the row has no long one; the save moves it over.
        EXPECT_EQ(e(d, "edtacnt")->text(), QStringLiteral("OLD1"));
        EXPECT_EQ(e(d, "edtbrnch")->text(), QStringLiteral("2"));
        type(e(d, "edtdesc"), QStringLiteral("Bulawayo Main"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_TRUE(branches().contains(QStringLiteral("ABC|5|2|Bulawayo Main|0006102||OLD1"))) << branches().toStdString();

    // The trigger makes the database itself fail the write, and only for a branch named "Refused",
    // so rows with other names still go in.
    sql(QStringLiteral("create exception QV_TEST_REFUSED 'refused by the test'"));
    sql(QStringLiteral("create trigger QV_TEST_BRANCH for QVBRANCH before insert or update as begin "
                       "if (new.B1NAME = 'Refused') then exception QV_TEST_REFUSED; end"));
    const QString before = branches();
    open("setbranch", "qvbranch", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvbranch*>(d);
        s->chooseBank(5);
        type(e(d, "edtdesc"), QStringLiteral("Refused"));
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Bank Branch Table Posting Error ")));
    });
    // Had the save removed the old row and then failed without restoring it, the row would be
    // missing here.
    EXPECT_EQ(branches(), before);
}

TEST_F(BankScreens, DeletingTheLastBranchOfABankClosesTheScreen)
{
    bool closed = false;
    open("setbranch", "qvbranch", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvbranch*>(d);
        s->chooseBank(7);
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Mutare"));
        EXPECT_EQ(e(d, "edtbankdesc")->text(), QStringLiteral("Nedbank"));
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Deleting Branch 1")));
        // Read inside the steps, because the runner closes a screen that is still open as soon as
        // they end; checked later, the screen would be closed either way.
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(branches().contains(QStringLiteral("ABC|7|")));
}

// ---- company bank accounts ----

TEST_F(BankScreens, CompanyBankFirstRowAndWashAccountMadeWhenMissing)
{
    open("setcobank", "qvcobank", [&](QDialog* d) {
        // No row yet: set 1 stands on the first bank and its first branch (none for Stanbic).
        EXPECT_EQ(e(d, "edtbname1")->text(), QStringLiteral("Stanbic"));
        EXPECT_EQ(e(d, "edtbranch1")->text(), QStringLiteral("0"));
        auto* s = static_cast<qv::Tqvcobank*>(d);
        // Choosing a bank brings its first branch and that branch's sort code along, here Harare
        // and 0006101. Choosing branch 2 then replaces both, which is why 0006102 is the code
        // stored.
        ASSERT_TRUE(s->chooseBank(5));
        EXPECT_EQ(e(d, "edtbrname1")->text(), QStringLiteral("Harare"));
        EXPECT_EQ(e(d, "edtsortcode")->text(), QStringLiteral("0006101"));
        ASSERT_TRUE(s->chooseBranch(2));
        // Sixteen characters is the longest account the screen accepts; the next test has one of
        // 20 refused.
        type(e(d, "edtacno"), QStringLiteral("1234567890123456"));
        type(e(d, "edtwashacnt"), QStringLiteral("WASH-1"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(text("select b4bank || '|' || b4branch || '|' || trim(b4sortcode) || '|' || trim(b4acnt) || '|' || trim(b4name) from qvcobank "
                   "where b4comp = 'ABC'"),
              QStringLiteral("5|2|0006102|1234567890123456|C B Z"));
    // ABC had no qvquest row, so the save has made one to hold the wash account.
    EXPECT_EQ(text("select q1washacnt from qvquest where q1comp = 'ABC' and q1seq = '0'"), QStringLiteral("WASH-1"));
}

TEST_F(BankScreens, CompanyBankOlderAccountsSetsSwitchedOffAndTheFileId)
{
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1washacnt) values ('ABC', '0', 'W0')"));
    // The second and third accounts are given only in the older columns b4bacno and b4cacno.
    // b4bacnt and b4cacnt, which a save fills, are left out of the insert, so the screen has to
    // fall back to the older ones.
    sql(QStringLiteral("insert into qvcobank (b4comp, b4bank, b4branch, b4acnt, b4bbank, b4bbranch, b4bacno, b4cbank, "
                       "b4cbranch, b4cacno, b4curr3, b4fileid) values ('ABC', 5, 1, 'MAIN', 7, 1, 'OLDER2', 5, 2, "
                       "'12345678901234567890', 'Y', 12)"));
    open("setcobank", "qvcobank", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtbacno")->text(), QStringLiteral("OLDER2"));
        EXPECT_EQ(e(d, "edtcacno")->text(), QStringLiteral("12345678901234567890"));
        EXPECT_EQ(w<QComboBox>(d, "cmbthird")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(e(d, "edtfileid")->text(), QStringLiteral("12"));
        // An account of 20 characters is refused naming its set, never cut to 16.
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(dialogs->last(), QStringLiteral("The account of the Third Bank has more than 16 characters"));
        EXPECT_EQ(text("select b4cacnt from qvcobank where b4comp = 'ABC'"), QString());
        // The third set switched off; the File ID 12 typed as 13.
        auto* third = w<QComboBox>(d, "cmbthird");
        third->setCurrentText(QStringLiteral("No"));
        EXPECT_FALSE(w<QWidget>(d, "pnlset3")->isVisibleTo(d));
        focusIn(e(d, "edtfileid"));
        e(d, "edtfileid")->setText(QStringLiteral("13"));
        focusOut(e(d, "edtfileid"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // In SQL one null operand makes the whole || result null, hence the coalesce around an account
    // that may be empty. The second account has moved to b4bacnt and the third set's bank and
    // branch are 0, while b4curr3 keeps its Y.
    EXPECT_EQ(text("select trim(b4bacnt) || '|' || b4cbank || '|' || b4cbranch || '|' || trim(coalesce(b4cacnt, '')) || '|' || "
                   "b4curr3 || '|' || b4fileid from qvcobank where b4comp = 'ABC'"),
              QStringLiteral("OLDER2|0|0||Y|13"));
    EXPECT_EQ(text("select q1washacnt from qvquest where q1comp = 'ABC' and q1seq = '0'"), QStringLiteral("W0"));

    // Untouched, or emptied, the File ID keeps what the pay update stored meanwhile.
    for (const char* typed : std::initializer_list<const char*>{"", nullptr}) {
        open("setcobank", "qvcobank", [&](QDialog* d) {
            // Changed behind the open screen, after it has read the row. On the first pass the box
            // opened with 13 while the table moves to 14, and the save must end with 14 in both.
            sql(QStringLiteral("update qvcobank set b4fileid = 14 where b4comp = 'ABC'"));
            if (typed) {
                focusIn(e(d, "edtfileid"));
                e(d, "edtfileid")->setText(QString::fromLatin1(typed));
                focusOut(e(d, "edtfileid"));
            }
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_EQ(e(d, "edtfileid")->text(), QStringLiteral("14"));
        });
        EXPECT_EQ(value("select b4fileid from qvcobank where b4comp = 'ABC'").toInt(), 14);
    }
}

TEST_F(BankScreens, CompanyBankReadsTheStoredCompanyOncePerOpening)
{
    // The session name is made to differ from the stored one, so "Abc Ltd" can only have come from
    // the company row.
    ctx().c2name = QStringLiteral("Left Behind");
    open("setcobank", "qvcobank", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtcompanyname")->text(), QStringLiteral("Abc Ltd"));
        type(e(d, "edtacno"), QStringLiteral("TYPED"));
        // Shown again (a message box gave the focus back): what was typed stays.
        d->hide();
        // A second show must not load the stored row again, which would overwrite the account just
        // typed.
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(e(d, "edtacno")->text(), QStringLiteral("TYPED"));
    });
}

TEST_F(BankScreens, AFailedCompanyBankPostWritesNoWashAccount)
{
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1washacnt) values ('ABC', '0', 'W0')"));
    sql(QStringLiteral("create exception QV_TEST_REFUSED 'refused by the test'"));
    // This trigger turns down every insert and update on the table, whatever the row holds.
    sql(QStringLiteral("create trigger QV_TEST_COBANK for QVCOBANK before insert or update as begin "
                       "exception QV_TEST_REFUSED; end"));
    open("setcobank", "qvcobank", [&](QDialog* d) {
        type(e(d, "edtwashacnt"), QStringLiteral("W1"));
        dialogs->clear();
        press(e(d, "edtwashacnt"), Qt::Key_F9);
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Posting Error Company Bank File")));
    });
    // The wash account is kept in another table, qvquest, so it has to stand or fall with the bank
    // row: when that fails, W1 must not be stored on its own.
    EXPECT_EQ(count("select count(*) from qvcobank"), 0);
    EXPECT_EQ(text("select q1washacnt from qvquest where q1comp = 'ABC' and q1seq = '0'"), QStringLiteral("W0"));
}

TEST_F(BankScreens, TheReceiverListShowsOnlyForZimbabweWhileAReceiverIdIsEdited)
{
    for (const char* country : {"Zim", "Bot"}) {
        // The screen reads the company as stored when it opens.
        sql(QStringLiteral("update qvcompany set c2country = ? where c2comp = 'ABC'"), {QString::fromLatin1(country)});
        // The session says "Zim" on both passes, so on the "Bot" pass a screen that went by the
        // session would show the list.
        ctx().c2country = QStringLiteral("Zim");
        open("setcobank", "qvcobank", [&](QDialog* d) {
            auto* list = w<QListWidget>(d, "memrecid");
            EXPECT_FALSE(list->isVisibleTo(d));
            focusIn(e(d, "edtrecid"));
            EXPECT_EQ(list->isVisibleTo(d), QLatin1String(country) == QLatin1String("Zim")) << country;
            focusOut(e(d, "edtrecid"));
            EXPECT_FALSE(list->isVisibleTo(d));
        });
    }
}
