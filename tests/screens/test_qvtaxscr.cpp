// The Tax Tables screen, offscreen and driven by widget name: it opens on the company's set, shows
// a chosen year, semester, currency and frequency, takes no letters into its amount boxes and
// refuses a year without tables.
#include "screens/codes/qvtaxscr.h"

#include "codes/taxyears.h"
#include "common/context.h"
#include "common/loaderfixture.h"
#include "screens/codes/codescreens.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace {

using qv::ctx;

// Opens the screen on a company made to measure for the test and reads it as a user would, through
// the texts and the visibility of named widgets. open() writes the company and builds the screen,
// choose() and typeYear() change what it shows, and text() and shown() read the result. The screen
// also writes the viewed year into the shared context, which some tests check beside the widgets.
class TaxTablesScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        ctx().c2comp = QStringLiteral("ABC");
    }
    void TearDown() override
    {
        // The screen goes first, while the things LoaderTest set up are still there.
        screen.reset();
        LoaderTest::TearDown();
    }

    // A company of the tax year, pay date and frequency, paying in ZWG ("N") or not; the screen
    // opened on it.
    void open(int taxyear, const QString& paydate, const QString& paid, const QString& p7flag122)
    {
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), taxyear, 3, paydate);
        // There is no where clause, so all company rows change; a test that calls open() more than
        // once empties the tables in between.
        sql(QStringLiteral("update QVCOMPANY set C2PAID = ?"), {paid});
        addParam(QStringLiteral("ABC"));
        sql(QStringLiteral("update QVPARAM set P7FLAG122 = ?"), {p7flag122});
        // Built after the rows are written, because it picks its year, currency, semester and
        // frequency from them.
        screen = std::make_unique<qv::Tqvtax>();
        screen->show();
    }

    template <typename T = QWidget>
    T* w(const QString& name)
    {
        T* found = screen->findChild<T*>(name);
        // EXPECT is used because the ASSERT macros return without a value and so need a void
        // function. The name in the message tells which widget was not found.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) { return w<QLineEdit>(name)->text(); }
    // Asks for the widget's own hidden state, which unlike isVisible() does not depend on the
    // parents being shown.
    bool shown(const QString& name) { return !w(name)->isHidden(); }
    void choose(const QString& combo, const QString& item)
    {
        QComboBox* c = w<QComboBox>(combo);
        const int i = c->findText(item);
        // A missing item ends this helper only; the test that called it goes on, with the failure
        // recorded.
        ASSERT_GE(i, 0) << item.toStdString();
        // Choosing the item that is already current sends no change signal, so a test that wants
        // the tables shown again has to go by way of another item.
        c->setCurrentIndex(i);
    }
    void typeYear(const QString& year)
    {
        QComboBox* c = w<QComboBox>(QStringLiteral("cmbtaxyear"));
        c->setEditText(year);
        // Setting the text does not finish the edit, so the signal that Enter or leaving the box
        // would send is raised by hand.
        emit c->lineEdit()->editingFinished();
    }

    std::unique_ptr<qv::Tqvtax> screen;
};

TEST_F(TaxTablesScreen, OpensOnTheCompanysSetAndShowsAChosenYear)
{
    open(2025, QStringLiteral("31/03/2025"), QStringLiteral("M"), QStringLiteral("N"));
    EXPECT_EQ(screen->windowTitle(), "Tax Tables ");
    EXPECT_EQ(text("edtcompany"), "ABC");
    EXPECT_EQ(text("edtcompanyname"), "Abc Traders");
    EXPECT_EQ(w<QLabel>("lblhead")->text(), "Tax Tables for Zimbabwe");
    QComboBox* years = w<QComboBox>("cmbtaxyear");
    // The years 2015 to 2026, both included, newest first: 2026 - 2015 + 1 = 12.
    ASSERT_EQ(years->count(), 12);
    EXPECT_EQ(years->itemText(0), "2026");
    EXPECT_EQ(years->itemText(11), "2015");
    EXPECT_EQ(years->currentText(), "2025");
    EXPECT_EQ(w<QComboBox>("cmbusd")->currentText(), "ZWG");
    EXPECT_EQ(w<QComboBox>("cmbpptpaid")->currentText(), "Monthly");
    EXPECT_EQ(w<QLabel>("lblbands")->text(), "Monthly Tax Bands");

    // The 2025 ZWG monthly set: 2,800; 8,400; 28,000; 56,000; 84,000 at the standard rates.
    struct Row {
        // Held as the texts on screen, thousands commas included, so the formatting is checked
        // along with the figures.
        const char *from, *to, *pc, *range, *tax, *cumtax;
    };
    // The range runs from the previous upper limit, not from the "from" figure, which is that
    // limit plus 1. In the second band 8,400 - 2,800 = 5,600, at 20% gives 1,120; the third band
    // adds 19,600 at 25% = 4,900, which makes the cumulative tax 6,020.
    const Row rows[] = {
        {"1", "2,800", "0", "2,800", "0", "0"},
        {"2,801", "8,400", "20", "5,600", "1,120", "1,120"},
        {"8,401", "28,000", "25", "19,600", "4,900", "6,020"},
        {"28,001", "56,000", "30", "28,000", "8,400", "14,420"},
        {"56,001", "84,000", "35", "28,000", "9,800", "24,220"},
    };
    // Counts from 1 because the widget names do; the array is read at r - 1.
    for (int r = 1; r <= 5; ++r) {
        const Row& e = rows[r - 1];
        const QString n = QString::number(r);
        EXPECT_EQ(text("edtfrom" + n), e.from) << r;
        EXPECT_EQ(text("edtto" + n), e.to) << r;
        EXPECT_EQ(text("edtpc" + n), e.pc) << r;
        EXPECT_EQ(text("edtrange" + n), e.range) << r;
        EXPECT_EQ(text("edtr" + n), e.tax) << r;
        EXPECT_EQ(text("edtcumtax" + n), e.cumtax) << r;
    }
    // The open top band shows its lower limit and rate only; no seventh row.
    EXPECT_EQ(text("edtfrom6"), "84,001");
    EXPECT_EQ(text("edtpc6"), "40");
    EXPECT_TRUE(shown("edtfrom6"));
    // A band without an upper limit has no full range to tax, so its upper limit and cumulative
    // tax boxes are hidden.
    EXPECT_FALSE(shown("edtto6"));
    EXPECT_FALSE(shown("edtcumtax6"));
    EXPECT_FALSE(shown("edtfrom7"));
    // The US$ limits go with the 2025 local set.
    EXPECT_EQ(text("edtblind"), "75");
    EXPECT_EQ(text("edtagecredit"), "75");
    EXPECT_EQ(text("edtdisabled"), "75");
    EXPECT_EQ(text("edtmaxpension"), "3,000");
    EXPECT_EQ(text("edttaxfreebonus"), "700");
    EXPECT_EQ(text("edtlowsever"), "3,200");
    EXPECT_EQ(text("edthighsever"), "15,100");
    EXPECT_TRUE(shown("memocars2024"));
    EXPECT_TRUE(shown("Memo4"));

    // 2015: eight rows, the eighth above 20,000 at 50%, and the limits of 2015.
    choose("cmbtaxyear", "2015");
    // The choice goes into the shared context as well as onto the screen.
    EXPECT_EQ(ctx().viewyear, 2015);
    EXPECT_EQ(text("edtto7"), "20,000");
    EXPECT_EQ(text("edtfrom8"), "20,001");
    EXPECT_EQ(text("edtpc7"), "45");
    EXPECT_EQ(text("edtpc8"), "50");
    EXPECT_TRUE(shown("edtfrom8"));
    EXPECT_FALSE(shown("edtto8"));
    EXPECT_EQ(text("edtr2"), "240");
    EXPECT_EQ(text("edtmaxpension"), "5,400");
    EXPECT_EQ(text("edttaxfreebonus"), "1,000");
    EXPECT_FALSE(shown("memocars2024"));

    // Weekly US$ in 2023.
    choose("cmbtaxyear", "2023");
    choose("cmbusd", "US$");
    choose("cmbpptpaid", "Weekly");
    EXPECT_EQ(w<QLabel>("lblbands")->text(), "Weekly Tax Bands");
    // The weekly limits are a month's limits times 12 and divided by 52: 100 gives 23.08, and
    // 3,000 gives 692.31 in the fifth row.
    EXPECT_EQ(text("edtto1"), "23.08");
    EXPECT_EQ(text("edtto5"), "692.31");
    EXPECT_TRUE(shown("Memo2022u"));
    // The company's own frequency is not changed by the screen.
    EXPECT_EQ(ctx().c2paid, "M");

    // Exit by the picture.
    w<QToolButton>("imgexit")->click();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
}

// The currency box and semester follow the company's mode and pay date.
TEST_F(TaxTablesScreen, OpensOnTheSemesterAndCurrencyOfThePayDate)
{
    struct Case {
        const char* paydate;
        const char* p7flag122;
        const char* currency;
        const char* semester;
        const char* firstUpper;
    };
    // The second case changes only the pay date and the third only the flag. March 2024 opens on
    // semester 1 in ZWL and May on semester 2 in ZWG, while flag "E" with the same May date opens
    // on US$.
    const Case cases[] = {
        {"15/05/2024", "N", "ZWG", "2", "1,356"},
        {"15/03/2024", "N", "ZWL", "1", "750,000"},
        {"15/05/2024", "E", "US$", "2", "100"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.paydate + std::string(" ") + k.p7flag122);
        // open() adds company ABC and its parameters again for the next case, so the rows of the
        // last one are removed first.
        sql(QStringLiteral("delete from QVCOMPANY"));
        sql(QStringLiteral("delete from QVPARAM"));
        open(2024, QString::fromLatin1(k.paydate), QStringLiteral("M"), QString::fromLatin1(k.p7flag122));
        EXPECT_EQ(w<QComboBox>("cmbusd")->currentText(), k.currency);
        EXPECT_EQ(w<QComboBox>("cmbsemester")->currentText(), k.semester);
        EXPECT_EQ(text("edtto1"), k.firstUpper);
        // Under US$ the semester box is hidden, yet it still holds the semester, as the check on
        // its text shows.
        EXPECT_EQ(shown("cmbsemester"), QString::fromLatin1(k.currency) != "US$");
        // Closed before the next round deletes the rows it was opened on.
        screen.reset();
    }
}

// A frequency chosen while viewing a year shows that year's set of the frequency (2022 local
// triweekly pay is the monthly set, never spread), and monthly shows the monthly set again.
TEST_F(TaxTablesScreen, FrequencyShowsTheViewedYearsSet)
{
    open(2022, QStringLiteral("31/03/2022"), QStringLiteral("M"), QStringLiteral("N"));
    EXPECT_EQ(w<QComboBox>("cmbsemester")->currentText(), "1");
    EXPECT_EQ(text("edtto1"), "25,000");
    choose("cmbpptpaid", "Triweekly");
    EXPECT_EQ(text("edtto1"), "25,000");
    EXPECT_EQ(text("edtto5"), "500,000");
    // Triweekly is still chosen here, so the new year has to be looked up under that frequency.
    choose("cmbtaxyear", "2021");
    EXPECT_EQ(text("edtto1"), "10,000");
    choose("cmbpptpaid", "Monthly");
    // Must stay on the 2021 figure. Going back to the company's own year, 2022, would show 25,000.
    EXPECT_EQ(text("edtto1"), "10,000");
    EXPECT_EQ(text("edtmaxpension"), "240,000");
    // 2019 semester 2 local: six rows; the sixth and seventh upper limits empty.
    choose("cmbtaxyear", "2019");
    ctx().semester = 2;
    choose("cmbsemester", "2");
    EXPECT_EQ(text("edtto1"), "700");
    EXPECT_TRUE(shown("edtfrom6"));
    EXPECT_FALSE(shown("edtfrom7"));
    // The sixth row is the open top band: the row is there, its upper limit is empty, and the
    // seventh row is hidden.
    EXPECT_EQ(text("edtto6"), "");
    EXPECT_TRUE(shown("Memo3"));
}

TEST_F(TaxTablesScreen, AmountBoxesTakeNoLetters)
{
    open(2025, QStringLiteral("31/03/2025"), QStringLiteral("M"), QStringLiteral("N"));
    QLineEdit* box = w<QLineEdit>("edtto1");
    const QString before = box->text();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent() delivers the key before it returns, so the box can be checked on the next line.
    QApplication::sendEvent(box, &letter);
    EXPECT_EQ(box->text(), before);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message), QStringList{"Non Numeric Field"});
    // Emptied so that the check after the digit sees only what the digit caused.
    dialogs->clear();
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(box, &digit);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // Nothing typed is kept: the set is shown again from the tables.
    choose("cmbpptpaid", "Weekly");
    // The way through Weekly makes this a real change of item; choosing Monthly while it was
    // current would not bring the tables back over the typed 7.
    choose("cmbpptpaid", "Monthly");
    EXPECT_EQ(box->text(), before);
}

// A year before the first built-in one is refused with its message and no figures of another
// year stay on screen; a year after the last built-in one shows the last year's tables with a note.
TEST_F(TaxTablesScreen, YearsBeforeTheTablesAreRefusedAndLaterYearsCarryTheLastForward)
{
    open(2025, QStringLiteral("31/03/2025"), QStringLiteral("M"), QStringLiteral("N"));
    const QStringList boxes = {"edtfrom", "edtto", "edtpc", "edtrange", "edtr", "edtcumtax"};
    const QStringList limits = {"edtblind", "edtagecredit", "edtdisabled", "edtmaxpension", "edttaxfreebonus",
                                "edtlowsever", "edthighsever"};
    // Gathers 8 rows of 6 boxes and 7 limits, 55 texts in all. Hidden boxes are read too, so a
    // figure left behind in one would show up as a difference.
    const auto shownFigures = [&] {
        QStringList all;
        for (int r = 1; r <= 8; ++r)
            for (const QString& b : boxes)
                all << text(b + QString::number(r));
        for (const QString& l : limits)
            all << text(l);
        return all;
    };
    choose("cmbtaxyear", "2026");
    const QStringList in2026 = shownFigures();
    // Makes sure that the figures kept for comparison are a filled set, as two empty ones would
    // also be equal.
    ASSERT_EQ(text("edtto1"), "2,800");

    enum class Seen { Refused, BuiltIn, CarriedForward };
    // The years lie around both ends of the tables: 2014 is just before the first year, 2015 and
    // 2026 are the first and last, 2027 is just after, and 2030 is further on.
    const struct {
        int year;
        Seen seen;
    } cases[] = {{2014, Seen::Refused},        {2015, Seen::BuiltIn},        {2019, Seen::BuiltIn},
                 {2024, Seen::BuiltIn},        {2026, Seen::BuiltIn},        {2027, Seen::CarriedForward},
                 {2030, Seen::CarriedForward}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.year);
        // Each round starts from a filled year without the note, so whatever the typed year clears
        // or shows is its own doing. The dialogs are emptied after this choice for the same
        // reason.
        choose("cmbtaxyear", "2024");
        dialogs->clear();
        // Typed and not chosen, because 2014, 2027 and 2030 are not in the list of a 2025 company.
        typeYear(QString::number(k.year));
        QLabel* note = w<QLabel>("lblcarried");
        switch (k.seen) {
        case Seen::Refused:
            EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error), QStringList{qv::noTaxTablesMessage(k.year)});
            EXPECT_TRUE(qv::noTaxTablesMessage(k.year).contains(QString::number(k.year)));
            // The refused year is taken out of the box too, so the screen names no year beside the
            // empty figures.
            EXPECT_EQ(w<QComboBox>("cmbtaxyear")->currentText(), "");
            for (const char* name : {"edtto1", "edtpc2", "edtfrom1", "edtmaxpension", "edtblind"})
                EXPECT_EQ(text(QString::fromLatin1(name)), "") << name;
            EXPECT_TRUE(note->isHidden());
            break;
        case Seen::BuiltIn:
            EXPECT_TRUE(dialogs->texts().isEmpty());
            EXPECT_EQ(w<QComboBox>("cmbtaxyear")->currentText(), QString::number(k.year));
            EXPECT_FALSE(text("edtto1").isEmpty());
            EXPECT_TRUE(note->isHidden());
            break;
        case Seen::CarriedForward:
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(w<QComboBox>("cmbtaxyear")->currentText(), QString::number(k.year));
            EXPECT_EQ(ctx().viewyear, k.year);
            // All the figures must match those of 2026, not just the first limit.
            EXPECT_EQ(shownFigures(), in2026);
            EXPECT_FALSE(note->isHidden());
            // The wording is spelled out here, which pins the text itself. arg() fills both %1
            // places with the same year.
            EXPECT_EQ(note->text(),
                      QStringLiteral("This version has no PAYE tax tables of its own for the tax year %1: the 2026 "
                                     "tables are carried forward and used for %1")
                          .arg(k.year));
            break;
        }
    }
}

// A company in 2027 opens on 2027, at the top of the year list, with the 2026 tables and the note.
TEST_F(TaxTablesScreen, ACompanyIn2027OpensOnItsYearWithTheCarriedTables)
{
    open(2027, QStringLiteral("31/01/2027"), QStringLiteral("M"), QStringLiteral("N"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    QComboBox* years = w<QComboBox>("cmbtaxyear");
    EXPECT_EQ(years->itemText(0), "2027");
    EXPECT_EQ(years->itemText(1), "2026");
    EXPECT_EQ(years->currentText(), "2027");
    EXPECT_FALSE(w<QLabel>("lblcarried")->isHidden());
    // Compared with the shared function that makes the note, whose words the test before this one
    // checks in full.
    EXPECT_EQ(w<QLabel>("lblcarried")->text(), qv::carriedForwardNote(2027));
    // The 2026 (2025) ZWG monthly set.
    EXPECT_EQ(text("edtto1"), "2,800");
    EXPECT_EQ(text("edtto5"), "84,000");
    EXPECT_EQ(text("edtmaxpension"), "3,000");
}

// 2026 keeps the 2025 tables: a 2026 company opens on 2026 and sees the 2025 sets and limits, and
// 2026 typed into the year box stays 2026.
TEST_F(TaxTablesScreen, Year2026ShowsThe2025Tables)
{
    open(2026, QStringLiteral("31/03/2026"), QStringLiteral("W"), QStringLiteral("N"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    QComboBox* years = w<QComboBox>("cmbtaxyear");
    EXPECT_EQ(years->itemText(0), "2026");
    EXPECT_EQ(years->currentText(), "2026");
    EXPECT_EQ(ctx().viewyear, 2026);
    EXPECT_EQ(w<QComboBox>("cmbusd")->currentText(), "ZWG");
    EXPECT_EQ(w<QLabel>("lblbands")->text(), "Weekly Tax Bands");

    const QStringList boxes = {"edtfrom", "edtto", "edtpc", "edtrange", "edtr", "edtcumtax"};
    const QStringList limits = {"edtblind", "edtagecredit", "edtdisabled", "edtmaxpension", "edttaxfreebonus",
                                "edtlowsever", "edthighsever"};
    const auto shownFigures = [&] {
        QStringList all;
        // Six rows are enough here, as the 2025 sets end with the open sixth band.
        for (int r = 1; r <= 6; ++r)
            for (const QString& b : boxes)
                all << text(b + QString::number(r));
        for (const QString& l : limits)
            all << text(l);
        return all;
    };
    // The 2025 ZWG weekly set: 646.15; 1,938.46; 6,461.54; 12,923.08; 19,384.62.
    EXPECT_EQ(text("edtto1"), "646.15");
    // The monthly limit of 84,000 times 12 and divided by 52.
    EXPECT_EQ(text("edtto5"), "19,384.62");
    // The next band starts one whole unit above the limit in a weekly set as well: 19,384.62 + 1.
    EXPECT_EQ(text("edtfrom6"), "19,385.62");
    // The same 3,000 as in the monthly set, so this limit is not divided by the pay frequency.
    EXPECT_EQ(text("edtmaxpension"), "3,000");
    const QStringList in2026 = shownFigures();
    choose("cmbtaxyear", "2025");
    EXPECT_EQ(shownFigures(), in2026);
    // Two currencies by four frequencies, so eight sets are compared between the two years.
    for (const char* currency : {"US$", "ZWG"}) {
        choose("cmbusd", currency);
        for (const char* paid : {"Weekly", "Fortnightly", "Monthly", "Triweekly"}) {
            SCOPED_TRACE(std::string(currency) + " " + paid);
            // After the first round the box stands on 2026 from the typing below, so it is put
            // back to 2025 before that year's figures are read.
            choose("cmbtaxyear", "2025");
            choose("cmbpptpaid", paid);
            const QStringList in2025 = shownFigures();
            typeYear(QStringLiteral("2026"));
            EXPECT_EQ(years->currentText(), "2026");
            EXPECT_EQ(ctx().viewyear, 2026);
            EXPECT_EQ(shownFigures(), in2025);
        }
    }
    // No message came up at any point, so 2026 was accepted as a year with tables in all these
    // combinations.
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(TaxTablesScreen, MenuOpensItByName)
{
    qv::installCodeScreens();
    ASSERT_TRUE(qv::screens().has(QStringLiteral("Tqvtax")));
    // Made without a parent, so the pointer here is its sole owner and deletes it.
    std::unique_ptr<QDialog> made(qv::screens().create(QStringLiteral("Tqvtax"), nullptr));
    EXPECT_NE(dynamic_cast<qv::Tqvtax*>(made.get()), nullptr);
}

} // namespace
