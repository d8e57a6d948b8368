// Medical-aid societies and schemes as a clerk keeps them, each screen opened from its main-menu
// item and driven offscreen by widget name and key, on a database that holds a second company.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/codes/codescreens.h"
#include "screens/codes/qvmschemescr.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <functional>

using qv::Answer;
using qv::ctx;

namespace {

using qvtest::focusIn;
using qvtest::focusOut;
using qvtest::press;

// Both lock tests, for societies and for schemes, expect this exact text, including the question
// it ends with.
const QString kLocked = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");

// The tests go through the real menu and the registered screens; only the modal loop is replaced.
// open() stores the test's body in drive and clicks the menu item, and the runner set in SetUp
// shows the dialog, runs the body on it and closes it before the click returns. Checks on stored
// rows after open() therefore see what the closed screen left behind.
class MedicalAidScreens : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // The hooks are shared by the whole process. They are copied before being replaced by
        // empty functions, and TearDown puts them back so that later tests do not run with the
        // empty ones.
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('XYZ', 'Xyz Ltd', 3, 2025, 'Zim')"));
        // Both companies start with pay marked as generated, so a test can tell a save that marks
        // only ABC from one that marks every company.
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('XYZ', 'Y', 'N')"));
        // With the reading hooks emptied, the context is filled by hand and has to agree with the
        // rows inserted above.
        qv::Context& c = ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2country = QStringLiteral("Zim");
        c.p7flag87 = QStringLiteral("Y");
        c.salgenread = QStringLiteral("Y");
        c.p7flag88 = QStringLiteral("N");
        c.p7flag89 = QStringLiteral("Y");
        c.p7flag122 = QStringLiteral("N");
        // In mode N the US$ boxes are hidden. The test that needs the society box visible sets
        // mode E itself.
        c.periodmode = QStringLiteral("N");
        // Societies CIM and MAS (US$) with schemes A and B of MAS; another company's MAS and its scheme.
        society("ABC", "CIM", "Cimas", "N");
        society("ABC", "MAS", "Masca", "Y");
        society("XYZ", "MAS", "Theirs", "N");
        // ZZZ exists only for XYZ, so seeing it in a grid would mean the company filter is gone.
        society("XYZ", "ZZZ", "Only theirs", "N");
        scheme("ABC", "MAS", "A", "Basic", 10);
        scheme("ABC", "MAS", "B", "Family", 20);
        scheme("XYZ", "MAS", "C", "Theirs", 30);
        qv::installCodeScreens();
        // This stands in for the blocking modal loop. It notes which screen came up, lets pending
        // events run so the dialog is laid out, and then hands the dialog to the body.
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            // A body may end with an edit left unsaved. Clearing the changed mark lets the dialog
            // close without dealing with that edit, and a body that has already closed the screen
            // skips the reject.
            ctx().changed = QStringLiteral("N");
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the screens and hooks it was built with are still in place.
        // The base tear-down comes last, the reverse of SetUp.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner captures this fixture, so leaving it registered would let the next test call
        // into a destroyed object.
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // The phone number is the same for each society made here, which is why "04-123" turns up in
    // the expected rows.
    void society(const char* comp, const char* code, const char* name, const char* usd)
    {
        sql(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name, m4phone, m4usdflag) values (?, ?, ?, '04-123', ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(usd)});
    }
    // The company's part is twice the member's own: Family has 20 and 40, so its total shows as
    // 60. The 7 in m6nstamt is there to be noticed if a save fails to keep it. The spouse,
    // children and dependant amounts are not given and read back as 0.
    void scheme(const char* comp, const char* society, const char* code, const char* desc, double self)
    {
        sql(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6self, m6cself, m6curr, m6nstamt, m6print) "
                           "values (?, ?, ?, ?, ?, ?, 'N', 7, 'Y')"),
            {QString::fromLatin1(comp), QString::fromLatin1(society), QString::fromLatin1(code), QString::fromLatin1(desc), self,
             self * 2});
    }
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        // The name is cleared so that an item which opens nothing fails the check below instead of
        // passing on the name left by an earlier screen. In that case the body never runs.
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(expected)) << item;
    }
    void societies(std::function<void(QDialog*)> body) { open("MedicalAids1", "qvmedaid", std::move(body)); }
    void schemes(std::function<void(QDialog*)> body) { open("MedicalAidSchemes1", "qvmscheme", std::move(body)); }
    // The scheme screen standing on society MAS (the first society is CIM).
    void masSchemes(std::function<void(QDialog*)> body)
    {
        // Capturing the body by reference works because the click runs the dialog to its end
        // before schemes() returns.
        schemes([&](QDialog* d) {
            EXPECT_EQ(e(d, "edtmedaid")->text(), QStringLiteral("CIM"));
            clickRow(w<QTableWidget>(d, "dbgmedaid"), QStringLiteral("MAS"));
            body(d);
        });
    }
    template <class W>
    static W* w(QDialog* d, const char* name) { return qvtest::childNamed<W>(d, name); }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    // setText alone does not emit editingFinished or move the focus. The focus events around it
    // make the screen treat the text as a field entered and left, which is when amounts are
    // checked and formatted.
    static void type(QLineEdit* edit, const QString& text)
    {
        focusIn(edit);
        edit->setText(text);
        focusOut(edit);
    }
    // Key fields are answered by editingFinished, the signal a line edit gives on Enter, so it is
    // emitted directly and no focus event is sent.
    static void typeKey(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The key is compared exactly, including case, which keeps "mas" apart from "MAS". The signal
    // is emitted without a mouse event. A missing key is recorded as a failure, but the test goes
    // on with the screen on its old row.
    static void clickRow(QTableWidget* grid, const QString& key)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == key) {
                emit grid->cellClicked(r, 0);
                return;
            }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
    static QStringList keysOf(QTableWidget* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
        return out;
    }
    // Every row of a query, cells joined by "|", keys in brackets with their blanks.
    QString rows(const char* query)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(query));
        while (q.next()) {
            QStringList cells;
            // Each cell is trimmed, so a key whose blanks matter has to be wrapped in brackets by
            // the query itself: "Z" padded to three places survives as "[Z  ]".
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
    // Sorted by company and code, with a null phone or flag read as empty, so two snapshots can be
    // compared as plain strings.
    QString societyRows()
    {
        return rows("select m4comp, '[' || m4medaid || ']', trim(m4name), trim(coalesce(m4phone, '')), coalesce(m4usdflag, '') "
                    "from qvmedaid order by 1, 2");
    }
    // The order puts ABC, MAS, scheme A first, which the tests that use startsWith depend on. The
    // four member amounts come before the four company amounts, each as self, spouse, children and
    // dependants.
    QString schemeRows()
    {
        return rows("select m6comp, m6medaid, m6scheme, trim(m6desc), m6self, m6spouse, m6kids, m6deps, m6cself, m6cspouse, "
                    "m6ckids, m6cdeps, '[' || coalesce(m6medcode, '') || ']', m6curr, m6nstamt, m6print from qvmscheme order by 1, 2, 3");
    }
    // This reads only the stored flag; the copy in the context is checked separately where it
    // matters.
    QString payGenerated() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // Set only while open() is running; the runner skips it when it is empty.
    std::function<void(QDialog*)> drive;
    QString screenName;
};

} // namespace

// ---- societies ----

TEST_F(MedicalAidScreens, SocietiesOfThisCompanyTakenOnAsTypedAndFoundAgain)
{
    societies([&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgmedaid");
        // MAS appears once although XYZ has one too, and ZZZ does not appear at all.
        EXPECT_EQ(keysOf(grid), (QStringList{QStringLiteral("CIM"), QStringLiteral("MAS")}));
        EXPECT_EQ(e(d, "edtmedicalaid")->text(), QStringLiteral("CIM"));
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Cimas"));
        // Taken-on codes: an existing one is refused; case is kept, so "mas" is not "MAS".
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtmedaid"), QStringLiteral("MAS"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Record already exists"));
        // A refused key leaves the field open, so the next code can be typed without pressing the
        // take-on button again.
        EXPECT_TRUE(e(d, "edtmedaid")->isVisibleTo(d));
        typeKey(e(d, "edtmedaid"), QStringLiteral("mas"));
        EXPECT_FALSE(e(d, "edtmedaid")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtmedicalaid")->text(), QStringLiteral("mas"));
        type(e(d, "edtname"), QStringLiteral("Lower case society"));
        type(e(d, "edtphone"), QStringLiteral("0242-700700"));
        press(e(d, "edtphone"), Qt::Key_F9);
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtmedaid"), QStringLiteral("Z"));
        type(e(d, "edtname"), QStringLiteral("Zed"));
        // This society is saved with the button and the one before it with F9, so both ways of
        // saving are covered.
        w<QPushButton>(d, "btnupdate")->click();
        // The four are CIM, MAS, mas and Z. Only their number is checked here, not their order.
        EXPECT_EQ(keysOf(grid).size(), 4);
        clickRow(grid, QStringLiteral("mas"));
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Lower case society"));
        EXPECT_EQ(e(d, "edtphone")->text(), QStringLiteral("0242-700700"));
    });
    const QString all = societyRows();
    EXPECT_TRUE(all.contains(QStringLiteral("ABC|[mas]|Lower case society|0242-700700|N"))) << all.toStdString();
    // The code is stored padded to three characters. No phone was typed, so that field is empty,
    // and the flag is N although its box was hidden.
    EXPECT_TRUE(all.contains(QStringLiteral("ABC|[Z  ]|Zed||N"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("XYZ|[MAS]|Theirs|04-123|N"))) << all.toStdString();
    EXPECT_EQ(payGenerated(), QStringLiteral("Y"));   // no US$ flag changed
}

TEST_F(MedicalAidScreens, ASocietySaveThatChangesItsUsdFlagMarksPayNotGenerated)
{
    // Pay is marked as not generated only where the stored flag really changes: CIM goes from N to
    // Y and MAS from Y to N. A new name alone leaves it at Y in each of the three modes tried.
    struct Case {
        const char* periodmode;
        const char* society;
        const char* name;      // typed into the name, "" left alone
        const char* usd;       // chosen in the box, "" left alone
        const char* stored;    // the society's US$ flag afterwards
        const char* pay;       // p7flag87 afterwards
    } cases[] = {
        {"E", "CIM", "", "Yes", "Y", "N"},          // changed: the society's members are paid in US$ now
        {"E", "MAS", "", "No", "N", "N"},
        {"E", "MAS", "Masca Two", "", "Y", "Y"},    // the name alone leaves pay as generated
        {"N", "MAS", "Masca Two", "", "Y", "Y"},    // the hidden box keeps what is stored
        {"A", "CIM", "Cimas Two", "", "N", "Y"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.periodmode) + " " + k.society);
        // Each round starts from the same flags, because the round before may have changed them.
        // The update covers both companies, so the XYZ check at the end of the round has a known
        // start.
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
        sql(QStringLiteral("update qvmedaid set m4usdflag = 'N' where m4comp = 'ABC' and m4medaid = 'CIM'"));
        sql(QStringLiteral("update qvmedaid set m4usdflag = 'Y' where m4comp = 'ABC' and m4medaid = 'MAS'"));
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
        ctx().periodmode = QString::fromLatin1(k.periodmode);
        societies([&](QDialog* d) {
            auto* box = w<QComboBox>(d, "cmbnstflag");
            // Of the modes tried here, only E shows the box.
            EXPECT_EQ(box->isVisibleTo(d), *k.periodmode == 'E');
            clickRow(w<QTableWidget>(d, "dbgmedaid"), QString::fromLatin1(k.society));
            if (*k.name) type(e(d, "edtname"), QString::fromLatin1(k.name));
            if (*k.usd) {
                // The choice is framed by focus events like a typed field, so the screen sees the
                // box entered, changed and left.
                focusIn(box);
                box->setCurrentText(QString::fromLatin1(k.usd));
                focusOut(box);
            }
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(text(QStringLiteral("select m4usdflag from qvmedaid where m4comp = 'ABC' and m4medaid = ?"),
                       {QString::fromLatin1(k.society)}),
                  QString::fromLatin1(k.stored));
        EXPECT_EQ(payGenerated(), QString::fromLatin1(k.pay));
        // The running session works from the context and later ones from the table, so the save
        // has to change both alike.
        EXPECT_EQ(ctx().p7flag87, QString::fromLatin1(k.pay));
        EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("Y"));
    }
}

TEST_F(MedicalAidScreens, SocietiesInUseAndCimasAreNotDeleted)
{
    // The rows build on each other and must keep their order. The second adds an ABC employee on
    // MAS, the third moves MAS from him to his spouse, and the fourth removes him, which frees the
    // society. CIM is refused with no employee on it at all.
    struct Case {
        const char* key;
        const char* use;       // a statement run first, "" none
        const char* message;   // "" deleted
    } cases[] = {
        {"CIM", "", "Cannot Remove Cimas"},
        {"MAS", "insert into qvmaster (m1comp, m1number, m1medaid, m1mscheme) values ('ABC', '    1', 'MAS', 'A')",
         "Cannot Delete Medical Aid MAS: it is used by 1 employee"},
        {"MAS", "update qvmaster set m1medaid = '', m1medaidwife = 'MAS' where m1comp = 'ABC'",
         "Cannot Delete Medical Aid MAS: it is used by 1 employee for their spouse"},
        // Another company's employees name MAS too: only this company's count.
        {"MAS", "delete from qvmaster where m1comp = 'ABC'", ""},
    };
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1medaid, m1medaidwife) values ('XYZ', '    1', 'MAS', 'MAS')"));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + k.use);
        if (*k.use) sql(QString::fromLatin1(k.use));
        dialogs->clear();
        societies([&](QDialog* d) {
            clickRow(w<QTableWidget>(d, "dbgmedaid"), QString::fromLatin1(k.key));
            // The Yes is queued before F6 in every round, so a society that stays was kept by the
            // check and not by an unanswered question.
            dialogs->answer(Answer::Yes);
            press(e(d, "edtname"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message));
            } else {
                EXPECT_TRUE(dialogs->saw(QStringLiteral("Deleting Medical Aid ") + QString::fromLatin1(k.key)));
            }
        });
        // The closing bracket makes the match cover the whole code and not just its beginning.
        const bool stays = societyRows().contains(QStringLiteral("ABC|[") + QString::fromLatin1(k.key) + QLatin1Char(']'));
        EXPECT_EQ(stays, *k.message != 0);
    }
    // The deleted society's schemes stay; another company's society of the same code too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmscheme where m6comp = 'ABC' and m6medaid = 'MAS'")), 2);
    EXPECT_TRUE(societyRows().contains(QStringLiteral("XYZ|[MAS]")));
}

TEST_F(MedicalAidScreens, AnEnquiryOnlyOperatorChangesNoSociety)
{
    const QString before = societyRows();
    societies([&](QDialog* d) {
        // The level is lowered after the screen has opened, so the refusal must come from the
        // check made at the save and not from one made on opening.
        ctx().accesslevel = QStringLiteral("E");
        type(e(d, "edtname"), QStringLiteral("Renamed"));
        press(e(d, "edtname"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Password only allows Operator to Enquire"));
        dialogs->answer(Answer::Yes);
        press(e(d, "edtname"), Qt::Key_F6);
    });
    EXPECT_EQ(societyRows(), before);
}

TEST_F(MedicalAidScreens, ASocietySaveUnderTheMajorRunLockWritesNothing)
{
    // The lock is a flag on the company's own row, set here as a running Major program would leave
    // it.
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    const QString before = societyRows();
    societies([&](QDialog* d) {
        type(e(d, "edtname"), QStringLiteral("Renamed"));
        // Answers are used in the order they are queued: the first goes to the save question and
        // the second to the lock question that the save then raises.
        dialogs->answer(Answer::Yes);   // save the changes (Exit asks)
        dialogs->answer(Answer::No);    // no override
        w<QPushButton>(d, "btnexit")->click();
        EXPECT_TRUE(dialogs->saw(kLocked));
    });
    EXPECT_EQ(societyRows(), before);
}

// ---- schemes ----

TEST_F(MedicalAidScreens, SchemeAmountsAreShownToTheCentAndStoredAsShown)
{
    // All rounds edit scheme A, each overwriting the last. 7.125 is exactly half a cent and goes
    // up to 7.13, which is also what is stored, so the total with the company's 100 is 107.13 and
    // not 107.125. An empty amount counts as 0.
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
        const char* total;     // with the company's 100
    } cases[] = {{"1,250.5", "1,250.50", "1250.5", "1,350.5"},
                 {"", "0.00", "0", "100"},
                 {"7.125", "7.13", "7.13", "107.13"},
                 {"1250", "1,250.00", "1250", "1,350"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        masSchemes([&](QDialog* d) {
            EXPECT_EQ(e(d, "edtmedaid")->text(), QStringLiteral("MAS"));
            EXPECT_EQ(e(d, "edtmeddesc")->text(), QStringLiteral("Masca"));
            EXPECT_EQ(e(d, "edtscheme")->text(), QStringLiteral("A"));
            type(e(d, "edtspouse"), QString::fromLatin1(k.typed));
            EXPECT_EQ(e(d, "edtspouse")->text(), QString::fromLatin1(k.shown));
            type(e(d, "edtcspouse"), QStringLiteral("100"));
            // The total is worked out as soon as the amount is left, before any save, and is shown
            // without trailing zeros: 1,250.50 and 100 give "1,350.5".
            EXPECT_EQ(e(d, "edttspouse")->text(), QString::fromLatin1(k.total));
            w<QPushButton>(d, "btnupdate")->click();
        });
        const QString all = schemeRows();
        // The fields after Basic are 10 for the member, the typed spouse amount, two zeros, then
        // the company's 20 and its 100 for the spouse.
        EXPECT_TRUE(all.startsWith(QStringLiteral("ABC|MAS|A|Basic|10|") + QString::fromLatin1(k.stored) + QStringLiteral("|0|0|20|100|")))
            << all.toStdString();
    }
}

TEST_F(MedicalAidScreens, ASchemeIsTakenOnWithItsCodeJustifiedAndEverySaveMarksPayNotGenerated)
{
    masSchemes([&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgscheme");
        EXPECT_EQ(keysOf(grid), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        w<QPushButton>(d, "btnnew")->click();
        typeKey(e(d, "edtmscheme"), QStringLiteral("B"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Scheme B already exists"));
        typeKey(e(d, "edtmscheme"), QStringLiteral("C"));   // another company has a C of its MAS
        EXPECT_EQ(e(d, "edtscheme")->text(), QStringLiteral("C"));
        type(e(d, "edtdesc"), QStringLiteral("Comprehensive"));
        type(e(d, "edtself"), QStringLiteral("55.5"));
        type(e(d, "edtcself"), QStringLiteral("44.5"));
        // 55.5 and 44.5 add up to 100, shown without decimals although the two parts have them.
        EXPECT_EQ(e(d, "edttself")->text(), QStringLiteral("100"));
        focusIn(e(d, "edtmedcode"));
        e(d, "edtmedcode")->setText(QStringLiteral("123"));
        focusOut(e(d, "edtmedcode"));
        // The code is moved to the right of a seven-character field, so "123" gets four blanks in
        // front.
        EXPECT_EQ(e(d, "edtmedcode")->text(), QStringLiteral("    123"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(keysOf(grid), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        // Scheme A has no code of its own, so an empty field shows that C's was not left standing.
        // Going back to C then shows that the leading blanks survived the save.
        clickRow(grid, QStringLiteral("A"));
        EXPECT_EQ(e(d, "edtmedcode")->text(), QString());
        clickRow(grid, QStringLiteral("C"));
        EXPECT_EQ(e(d, "edtmedcode")->text(), QStringLiteral("    123"));
        EXPECT_EQ(e(d, "edtself")->text(), QStringLiteral("55.50"));
    });
    EXPECT_TRUE(schemeRows().contains(QStringLiteral("ABC|MAS|C|Comprehensive|55.5|0|0|0|44.5|0|0|0|[    123]|N|0|")))
        << schemeRows().toStdString();
    // A new C under ABC's MAS must not touch the C that XYZ keeps under the same society code.
    EXPECT_TRUE(schemeRows().contains(QStringLiteral("XYZ|MAS|C|Theirs|30|")));
    EXPECT_EQ(payGenerated(), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));

    // An unchanged scheme saved marks it too; its hidden US$ flag and the untouched fields stay.
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
    // The flag is set straight in the table because its box is hidden in mode N, and the snapshot
    // is taken afterwards so that it includes the Y.
    sql(QStringLiteral("update qvmscheme set m6curr = 'Y' where m6comp = 'ABC' and m6scheme = 'B'"));
    const QString before = schemeRows();
    masSchemes([&](QDialog* d) {
        clickRow(w<QTableWidget>(d, "dbgscheme"), QStringLiteral("B"));
        EXPECT_FALSE(w<QComboBox>(d, "cmbnostra")->isVisibleTo(d));
        // The hidden box still loads the stored flag. If it did not, F9 would write back whatever
        // the box held and the comparison below would fail.
        EXPECT_EQ(w<QComboBox>(d, "cmbnostra")->currentText(), QStringLiteral("Yes"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(schemeRows(), before);
    EXPECT_EQ(payGenerated(), QStringLiteral("N"));
}

TEST_F(MedicalAidScreens, AnAmountThatIsNotANumberIsRefusedAndF9SavesWhatIsShown)
{
    const QString before = schemeRows();
    masSchemes([&](QDialog* d) {
        // Leaving the amount: refused, the amount before comes back.
        type(e(d, "edtkids"), QStringLiteral("1.2.3"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        EXPECT_EQ(e(d, "edtkids")->text(), QStringLiteral("0.00"));
        // Saving from inside the amount, not left: refused, nothing written.
        dialogs->clear();
        // The field is entered but not left, so the check made on leaving has not run and F9 has
        // to make it itself.
        focusIn(e(d, "edtdeps"));
        e(d, "edtdeps")->setText(QStringLiteral("4..5"));
        press(e(d, "edtdeps"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
    });
    // The second bad amount was still in the field when the screen closed, and neither the row nor
    // the pay flag shows any trace of it.
    EXPECT_EQ(schemeRows(), before);
    EXPECT_EQ(payGenerated(), QStringLiteral("Y"));
    masSchemes([&](QDialog* d) {
        focusIn(e(d, "edtdeps"));
        e(d, "edtdeps")->setText(QStringLiteral("2,345.6"));
        press(e(d, "edtdeps"), Qt::Key_F9);
    });
    // The thousands separator is dropped on storing: "2,345.6" becomes 2345.6 in the fourth
    // amount, just before the company's 20.
    EXPECT_TRUE(schemeRows().startsWith(QStringLiteral("ABC|MAS|A|Basic|10|0|0|2345.6|20|"))) << schemeRows().toStdString();
}

TEST_F(MedicalAidScreens, TheSchemeSaveQuestionUnderTheMajorRunLockWritesNothing)
{
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    const QString before = schemeRows();
    masSchemes([&](QDialog* d) {
        type(e(d, "edtdesc"), QStringLiteral("Renamed"));
        dialogs->answer(Answer::Yes);   // save the changes
        dialogs->answer(Answer::No);    // no override
        // Moving to another society with an edited scheme raises the save question, so the lock is
        // met here without F9 or Exit.
        clickRow(w<QTableWidget>(d, "dbgmedaid"), QStringLiteral("CIM"));
        EXPECT_TRUE(dialogs->saw(kLocked));
        EXPECT_EQ(e(d, "edtmedaid")->text(), QStringLiteral("MAS"));   // the screen stays where it is
    });
    EXPECT_EQ(schemeRows(), before);
    // Scheme saves mark pay as not generated, so both copies still being Y shows that the refused
    // save stopped before that step as well.
    EXPECT_EQ(payGenerated(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
}

TEST_F(MedicalAidScreens, SocietiesChosenShowTheirOwnSchemesOnly)
{
    // CIM has no scheme in the common set-up, so it gets one here to tell the two societies' lists
    // apart.
    scheme("ABC", "CIM", "X", "Cimas X", 5);
    schemes([&](QDialog* d) {
        auto* societies = w<QTableWidget>(d, "dbgmedaid");
        auto* grid = w<QTableWidget>(d, "dbgscheme");
        EXPECT_EQ(keysOf(societies), (QStringList{QStringLiteral("CIM"), QStringLiteral("MAS")}));
        clickRow(societies, QStringLiteral("CIM"));
        EXPECT_EQ(keysOf(grid), QStringList{QStringLiteral("X")});
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Cimas X"));
        // The two navigators are separate: DBNav1 steps through the societies, here from CIM to
        // MAS, and DBNavigator1 through the schemes of the society shown.
        w<QPushButton>(d, "DBNav1Next")->click();
        EXPECT_EQ(e(d, "edtmedaid")->text(), QStringLiteral("MAS"));
        w<QPushButton>(d, "DBNavigator1Last")->click();
        EXPECT_EQ(e(d, "edtscheme")->text(), QStringLiteral("B"));
        EXPECT_EQ(e(d, "edtself")->text(), QStringLiteral("20.00"));
        // The member's 20 and the company's 40 make 60.
        EXPECT_EQ(e(d, "edttself")->text(), QStringLiteral("60"));
    });
}

TEST_F(MedicalAidScreens, SchemesInUseAreNotDeleted)
{
    // One employee is changed from row to row, so the order matters. He holds A first as his
    // scheme, then as his second scheme, then only through his spouse, since his own society is
    // now CIM. B is therefore free although his scheme field still says B. In the last row the
    // spouse's society is emptied, and the A left in the spouse's scheme field no longer counts.
    struct Case {
        const char* key;
        const char* use;
        const char* message;   // "" deleted
    } cases[] = {
        {"A", "insert into qvmaster (m1comp, m1number, m1medaid, m1mscheme) values ('ABC', '    1', 'MAS', 'A')",
         "Cannot Delete Scheme A of Medical Aid MAS: it is used by 1 employee"},
        {"A", "update qvmaster set m1mscheme = 'B', m1mscheme2 = 'A' where m1comp = 'ABC'",
         "Cannot Delete Scheme A of Medical Aid MAS: it is used by 1 employee"},
        {"A", "update qvmaster set m1medaid = 'CIM', m1medaidwife = 'MAS', m1mschemewife = 'A' where m1comp = 'ABC'",
         "Cannot Delete Scheme A of Medical Aid MAS: it is used by 1 employee for their spouse"},
        // CIM's scheme A is not MAS's: the employee above does not keep B.
        {"B", "", ""},
        {"A", "update qvmaster set m1medaidwife = '' where m1comp = 'ABC'", ""},
    };
    // Another company's employees name MAS A and B: they never block.
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1medaid, m1mscheme, m1mscheme2) values ('XYZ', '    1', 'MAS', 'A', 'B')"));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + k.use);
        if (*k.use) sql(QString::fromLatin1(k.use));
        // Cleared each round so that a message from an earlier scheme cannot satisfy this round's
        // check.
        dialogs->clear();
        masSchemes([&](QDialog* d) {
            clickRow(w<QTableWidget>(d, "dbgscheme"), QString::fromLatin1(k.key));
            dialogs->answer(Answer::Yes);
            press(e(d, "edtdesc"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message));
            } else {
                EXPECT_TRUE(dialogs->saw(QStringLiteral("Deleting Scheme Number ") + QString::fromLatin1(k.key)));
            }
        });
        const bool stays = schemeRows().contains(QStringLiteral("ABC|MAS|") + QString::fromLatin1(k.key) + QLatin1Char('|'));
        // An empty message stands for a deletion, so the row must be there exactly when a message
        // was expected.
        EXPECT_EQ(stays, *k.message != 0);
    }
    EXPECT_TRUE(schemeRows().contains(QStringLiteral("XYZ|MAS|C|")));
}
