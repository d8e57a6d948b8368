// The amendment of ZIMRA's PAYE figures opened from its menu item, offscreen, beside a second
// company holding the same employee numbers and months: the month found first, an edit and its
// total, the save (the row and the pay-not-generated mark, nothing of the other company), the next
// employee, a month without a row created by an amount typed into an empty box, the month box's
// checks, the question before a move or leaving with changes, a refused save keeping nothing.
#include "codescreenfixture.h"
#include "common/formatting.h"
#include "common/outputnotices.h"
#include "screens/returns/qvqkzimrapayescr.h"
#include "screens/returns/qvzimrapayescr.h"

#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/screenregistry.h"

#include "../reports/pdftext.h"
#include "app/previewviewers.h"

#include <QFile>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using qv::ctx;

namespace {

// Fixture for tests that work on an open dialog and then read the tables back. Both companies
// start with identical rows, so a statement that forgets the company in its condition shows up as
// a change in XYZ.
class ZimraPayeScreen : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        // There is no where clause, so both companies get the same pay date and flags.
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2showfirst = 'Y', c2poweron = 'N'"));
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            // Three periods per company, paid on 28/01, 28/02 and 28/03/2025. They set the highest
            // month the amendment accepts: 3 plus one, so 4.
            for (int p = 1; p <= 3; ++p)
                sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, '999', 2025, ?, ?)"),
                    {co, p, QStringLiteral("28/0%1/2025").arg(p)});
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1tinno, m1idno, m1current, m1endyr, m1enddm) values "
                               "(?, '00001', '001', 'Moyo', 'Rudo', '2000111222', '63-123456A78', 'Y', 0, 0)"),
                {co});
            // 00002 has no tax or identity number and gets no qvzimratax row below, so he stands
            // for the employee whose amount boxes must come up empty.
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1endyr, m1enddm) values "
                               "(?, '00002', '001', 'Banda', 'Tino', 'Y', 0, 0)"),
                {co});
            // March is the only month with figures. The totals agree with their parts, 100 + 3 =
            // 103 and 2000 + 60 = 2060, so a later mismatch comes from the screen.
            sql(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimrausd, "
                               "z2zimzwg, z2zimzaids, z2zimrazwg) values (?, '00001', 2025, 3, 100, 3, 103, 2000, 60, 2060)"),
                {co});
        }
        // The shared context is filled by hand to agree with the rows above: period 3 of 2025.
        ctx().c2period = 3;
        ctx().c2taxyear = 2025;
        ctx().viewyear = 2025;
        ctx().c2showfirst = QStringLiteral("Y");
        qv::installZimraPayeScreens();
    }

    // The six amounts as one text joined by "|": US$ tax, aids and total, then the same three in
    // ZWG. They come unformatted, 1500 and not 1,500.00, and a month without a row gives "-".
    QString row(const char* comp, const char* number, int month)
    {
        return cells(QStringLiteral("select z2zimusd, z2zimuaids, z2zimrausd, z2zimzwg, z2zimzaids, z2zimrazwg from qvzimratax "
                                    "where z2comp = ? and z2number = ? and z2year = 2025 and z2month = ?"),
                     {QString::fromLatin1(comp), QString::fromLatin1(number), month});
    }
    // The mark starts as "Y" for both companies, and a successful save turns it to "N" for the
    // company saved.
    QString payGenerated(const char* comp)
    {
        return text(QStringLiteral("select p7flag87 from qvparam where p7comp = ?"), {QString::fromLatin1(comp)});
    }
    // Takes every column in a fixed order, so two calls give equal text only if nothing of XYZ
    // changed between them.
    QString xyz() { return rows(QStringLiteral("select * from qvzimratax where z2comp = 'XYZ' order by z2number, z2month")); }
    // The body receives the open dialog. Tests read the tables after this returns, so they count
    // on the body having run by then.
    void open(std::function<void(QDialog*)> body) { openItem("AmendZimraPAYEFigures1", "Tqvzimrapaye", std::move(body)); }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
};

TEST_F(ZimraPayeScreen, EditSaveMarksPayNotGeneratedAndShowsTheNextEmployee)
{
    // Taken before the dialog opens, so the comparison at the end covers everything the screen
    // does.
    const QString other = xyz();
    open([&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbmonth")->currentText(), "3");   // the latest month with figures
        EXPECT_EQ(c(d, "cmbmonth")->count(), 4);            // up to the updates plus one
        EXPECT_EQ(d->findChild<QLabel*>("lblmonth")->text(), "March");
        EXPECT_EQ(e(d, "edtempno")->text(), "00001");
        EXPECT_EQ(e(d, "edttinno")->text(), "2000111222");
        EXPECT_EQ(e(d, "edtidno")->text(), "63-123456A78");
        EXPECT_EQ(e(d, "edtzimusd")->text(), "100.00");
        EXPECT_EQ(e(d, "edtzimrausd")->text(), "103.00");
        EXPECT_EQ(e(d, "edtzimrazwg")->text(), "2,060.00");
        // The total must follow at once, before any save: 1500 + 3 aids = 1,503.00. The ZWG side
        // has to stay as it was.
        type(e(d, "edtzimusd"), "1500");
        EXPECT_EQ(e(d, "edtzimusd")->text(), "1,500.00");
        EXPECT_EQ(e(d, "edtzimrausd")->text(), "1,503.00");
        // A total cannot be typed.
        EXPECT_TRUE(e(d, "edtzimrausd")->isReadOnly());
        // One click both saves and moves on, so the boxes checked next already belong to 00002.
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(e(d, "edtempno")->text(), "00002");
        // Empty, not 0.00: the screen keeps a missing row apart from a row of zeros.
        EXPECT_EQ(e(d, "edtzimusd")->text(), "");   // no row for him
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(row("ABC", "00001", 3), "1500|3|1503|2000|60|2060");
    EXPECT_EQ(payGenerated("ABC"), "N");
    // The copy of the mark in the shared context has to change with the table, or code reading the
    // context would still see the old value.
    EXPECT_EQ(ctx().p7flag87, "N");
    EXPECT_EQ(payGenerated("XYZ"), "Y");
    EXPECT_EQ(xyz(), other);
}

TEST_F(ZimraPayeScreen, AmountTypedIntoAnEmptyBoxCreatesTheMonth)
{
    open([&](QDialog* d) {
        // February has no row for him, so the boxes start empty and the save has to insert instead
        // of update.
        typeInto(c(d, "cmbmonth"), "2");
        EXPECT_EQ(d->findChild<QLabel*>("lblmonth")->text(), "February");
        EXPECT_EQ(e(d, "edtzimzwg")->text(), "");
        // The total adds a box that was empty a moment ago: 250.5 + 7.52 = 258.02.
        type(e(d, "edtzimzwg"), "250.5");
        type(e(d, "edtzaids"), "7.52");
        EXPECT_EQ(e(d, "edtzimrazwg")->text(), "258.02");
        // F9 pressed in an amount box saves, including the amount just typed there.
        key(e(d, "edtzaids"), Qt::Key_F9);
    });
    // The US$ boxes were never touched, and the new row holds 0 for them.
    EXPECT_EQ(row("ABC", "00001", 2), "0|0|0|250.5|7.52|258.02");
    EXPECT_EQ(row("XYZ", "00001", 2), "-");
    EXPECT_EQ(payGenerated("ABC"), "N");
}

TEST_F(ZimraPayeScreen, MonthBoxTakesOnlyAMonthUpToTheUpdatesPlusOne)
{
    // With three periods updated the limit is 4: 5 is just above it, 0 just below the range, 13 no
    // month at all, while 4 and 1 are the two ends that must pass. The name is read only for
    // accepted entries.
    const struct {
        const char* typed;
        bool refused;
        const char* name;
    } cases[] = {{"5", true, ""}, {"0", true, ""}, {"13", true, ""}, {"4", false, "April"}, {"1", false, "January"}};
    open([&](QDialog* d) {
        for (const auto& k : cases) {
            SCOPED_TRACE(k.typed);
            // Messages of the previous entry go first, so that saw() answers for this one alone.
            dialogs->clear();
            typeInto(c(d, "cmbmonth"), QString::fromLatin1(k.typed));
            // The message begins with the value typed. Comparing with the flag checks both
            // directions: a wrong month is refused and a good one raises no refusal.
            EXPECT_EQ(dialogs->saw(QString::fromLatin1(k.typed) + qv::kInvalidMonth), k.refused);
            if (!k.refused) {
                EXPECT_EQ(d->findChild<QLabel*>("lblmonth")->text(), QString::fromLatin1(k.name));
                // Neither April nor January has a row, so March's 100.00 must not linger in the
                // box.
                EXPECT_EQ(e(d, "edtzimusd")->text(), "");
            }
        }
        // A letter is dropped with its message, in the month and in an amount.
        for (QWidget* box : {static_cast<QWidget*>(c(d, "cmbmonth")->lineEdit()), static_cast<QWidget*>(e(d, "edtuaids"))}) {
            dialogs->clear();
            // The month's box is the line edit inside the combo, so its text is read through the
            // combo. The value is kept to show that the refused letter left no trace.
            const QString before = box == e(d, "edtuaids") ? e(d, "edtuaids")->text() : c(d, "cmbmonth")->currentText();
            box->setFocus();
            QTest::keyClicks(box, "x");
            EXPECT_TRUE(dialogs->saw("Non Numeric Field"));
            const QString after = box == e(d, "edtuaids") ? e(d, "edtuaids")->text() : c(d, "cmbmonth")->currentText();
            EXPECT_EQ(after, before);
        }
    });
}

// The dialog is opened three times on the same March row, and each part starts from what the one
// before it stored.
TEST_F(ZimraPayeScreen, ChangesAreAskedAboutBeforeAnotherMonthAndBeforeLeaving)
{
    // Another month: Yes keeps the change under the month it was made in.
    open([&](QDialog* d) {
        type(e(d, "edtuaids"), "4");
        dialogs->clear();
        // The answer has to be set before the month is typed, because the move itself raises the
        // question.
        dialogs->answer(qv::Answer::Yes);
        typeInto(c(d, "cmbmonth"), "1");
        EXPECT_TRUE(dialogs->saw(qv::kSaveChanges));
    });
    // Aids 4 makes the US$ total 104, stored under March although the box already said 1 when the
    // question came.
    EXPECT_EQ(row("ABC", "00001", 3), "100|4|104|2000|60|2060");
    EXPECT_EQ(row("ABC", "00001", 1), "-");

    // Esc with changes: No keeps nothing, Yes saves.
    for (const qv::Answer a : {qv::Answer::No, qv::Answer::Yes}) {
        // No has to come before Yes: the first pass must leave ZWG aids at 60, which it could not
        // show once the second had stored 61.
        open([&](QDialog* d) {
            type(e(d, "edtzaids"), "61");
            dialogs->clear();
            dialogs->answer(a);
            key(e(d, "edtzaids"), Qt::Key_Escape);
            EXPECT_TRUE(dialogs->saw(qv::kSaveChanges));
            // The screen closes after either answer; only what is stored differs.
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(row("ABC", "00001", 3), a == qv::Answer::Yes ? "100|4|104|2000|61|2061" : "100|4|104|2000|60|2060");
    }
    EXPECT_EQ(row("XYZ", "00001", 3), "100|3|103|2000|60|2060");
}

// There are two employees, so the second move goes past the end. The first move uses the button
// and the second F3, which covers both ways of moving on.
TEST_F(ZimraPayeScreen, PastTheLastEmployeeTheScreenCloses)
{
    open([&](QDialog* d) {
        w<QPushButton>(d, "btnnext")->click();
        EXPECT_EQ(e(d, "edtempno")->text(), "00002");
        key(e(d, "edtempno"), Qt::Key_F3);
        EXPECT_FALSE(d->isVisible());
    });
}

TEST_F(ZimraPayeScreen, RefusedSaveKeepsNeitherRowNorMark)
{
    sql(QStringLiteral("create exception zimra_refused 'refused'"));
    // The trigger makes the database itself refuse any insert or update of the figures, so the
    // failure arises while the row is being written, after the screen's own checks.
    sql(QStringLiteral("create trigger zimra_refuse for qvzimratax before insert or update as begin exception zimra_refused; end"));
    open([&](QDialog* d) {
        type(e(d, "edtzimusd"), "90");
        dialogs->clear();
        w<QPushButton>(d, "BitBtn1")->click();
        // Only the start is compared, since the text goes on after the month. "record found Y"
        // fits 00001, who already has a March row.
        EXPECT_TRUE(dialogs->last().startsWith("qvzimrataxtbl Posting error Employee Number 00001 record found Y Year 2025 Month 3 "))
            << dialogs->last().toStdString();
        EXPECT_EQ(e(d, "edtempno")->text(), "00001");   // stays on him
    });
    EXPECT_EQ(row("ABC", "00001", 3), "100|3|103|2000|60|2060");
    // The mark must still be "Y": a save that set it apart from the row would leave pay marked as
    // not generated with no change behind it.
    EXPECT_EQ(payGenerated("ABC"), "Y");
}

TEST_F(ZimraPayeScreen, MajorRunLockRefusesTheSave)
{
    open([&](QDialog* d) {
        type(e(d, "edtzimusd"), "90");
        // The lock is taken after the screen is open and an amount typed, so it is the save that
        // meets it and not the opening.
        lockMajorRun();
        // The helper gets the click, the stored row and the typed text as functions, so it can
        // evaluate each when it needs to.
        expectLockRefusal([&] { w<QPushButton>(d, "btnupdate")->click(); }, [&] { return row("ABC", "00001", 3); },
                          [&] { return e(d, "edtzimusd")->text(); });
    });
}

// "Zimra PAYE Amounts": ABC's employees in two pay points (one absent, one without figures for the
// month), XYZ with the same numbers and other figures.
class ZimraPayePrint : public ZimraPayeScreen {
protected:
    qvtest::TempRoot root;   // the files go under a folder of the test's own
    void SetUp() override
    {
        // The base set-up comes first: it adds the two employees and the March figures that the
        // rows below build on.
        ZimraPayeScreen::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')"), {co});
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Farm')"), {co});
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1tinno, m1current, m1absent, m1endyr, "
                               "m1enddm) values (?, '00003', '002', 'Dube', 'Sipho', '2000333444', 'Y', 'Y', 0, 0)"),
                {co});
            // The full name here differs from the surname in qvmaster. The sheet's Name column
            // shows this one, "Moyo Rudo", beside the first name "Rudo" from qvmaster.
            const struct {
                const char *ppt, *number, *full, *absent;
            } pm[] = {{"001", "00001", "Moyo Rudo", "N"}, {"001", "00002", "Banda Tino", "N"}, {"002", "00003", "Dube Sipho", "Y"}};
            for (const auto& r : pm)
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fullname, p5absent, p5endyr) values (?, ?, ?, ?, ?, 0)"),
                    {co, QString::fromLatin1(r.ppt), QString::fromLatin1(r.number), QString::fromLatin1(r.full), QString::fromLatin1(r.absent)});
        }
        // ABC: 00001 months 1 and 3 (month 3 from the fixture), 00003 month 3; XYZ other figures.
        sql(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimrausd, z2zimzwg, "
                           "z2zimzaids, z2zimrazwg) values ('ABC', '00001', 2025, 1, 10, 0.3, 10.3, 200, 6, 206)"));
        sql(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimrausd, z2zimzwg, "
                           "z2zimzaids, z2zimrazwg) values ('ABC', '00003', 2025, 3, 1234.5, 37.04, 1271.54, 0, 0, 0)"));
        // 777 occurs nowhere in ABC's figures, so finding it in ABC's output would mean that XYZ's
        // rows were read.
        sql(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimrausd, z2zimzwg, "
                           "z2zimzaids, z2zimrazwg) values ('XYZ', '00002', 2025, 3, 777, 7, 784, 0, 0, 0)"));
        for (int p = 1; p <= 3; ++p)
            sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3endday) values ('ABC', 2025, ?, ?)"),
                {p, QStringLiteral("2%1/0%2/2025").arg(p == 2 ? 8 : p == 1 ? 1 : 1).arg(p)});
        // Dube Sipho is absent and still expected in the sheet, so the print must not be governed
        // by this leftover value.
        ctx().absentmode = QStringLiteral("N");   // left by another screen: absentees hidden there
    }
    void print(std::function<void(QDialog*)> body) { openItem("zimratarms_printzimrapaye", "Tqvqkzimrapaye", std::move(body)); }
};

TEST_F(ZimraPayePrint, SpreadsheetOfOneMonthByteForByte)
{
    // Declared outside the body because the file is examined after the dialog has finished.
    QString file;
    print([&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbmonth")->currentText(), "3");
        // The name has two spaces before "Month" for a single month, but one for a range of
        // months. The comparisons are exact, so the spacing counts.
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Zimra PAYE 2025  Month 3 March");
        key(e(d, "edtfilename"), Qt::Key_F8);
        file = static_cast<qv::Tqvqkzimrapaye*>(d)->lastFile();
    });
    ASSERT_TRUE(file.startsWith(root.path()));
    ASSERT_TRUE(file.endsWith("/ABC Zimra PAYE 2025  Month 3 March.csv")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().count(qv::writtenNotice(file, true)), 1) << "the sheet named once: " << dialogs->texts().join('|').toStdString();
    QFile f(file);
    // Opened without text mode, so the CRLF line ends reach the comparison unchanged.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray company = (ctx().compheading.trimmed().isEmpty() ? QStringLiteral("ABC Abc Ltd") : ctx().compheading).toLatin1();
    // 00002 has no figures: his amounts are blank, yet he counts among the 3 employees printed.
    // Dube's stored zeros print as 0.00. The US$ totals are 100 + 1,234.50 = 1,334.50, 3 + 37.04 =
    // 40.04 and 103 + 1,271.54 = 1,374.54.
    const QByteArray expected =
        "\"Toskane\",\"" + company + "\",\"Zimra PAYE figures\",\"Printed for Year 2025 and Month 3 March\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Zimra\",\"Quorin\",\"Diff\",\"Zimra\",\"Quorin\",\"Diff\"\r\n"
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Tin Number\",\"ID Number\",\"US$ excl Aids\",\"US$ Aids\",\"US$ Paye\","
        "\"ZWG Excl Aids\",\"ZWG Aids\",\"ZWG PAYE\"\r\n"
        "\"001\",\"Head Office\",\"00001\",\"Moyo Rudo\",\"Rudo\",\"2000111222\",\"63-123456A78\",\"100.00\",\"3.00\",\"103.00\",\"2,000.00\",\"60.00\",\"2,060.00\"\r\n"
        "\"001\",\"Head Office\",\"00002\",\"Banda Tino\",\"Tino\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"002\",\"Farm\",\"00003\",\"Dube Sipho\",\"Sipho\",\"2000333444\",\"\",\"1,234.50\",\"37.04\",\"1,271.54\",\"0.00\",\"0.00\",\"0.00\"\r\n"
        "\"3\",\"Company Totals\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"1,334.50\",\"40.04\",\"1,374.54\",\"2,000.00\",\"60.00\",\"2,060.00\"\r\n";
    EXPECT_EQ(f.readAll(), expected);
}

TEST_F(ZimraPayePrint, AllMonthsPdfSumsTheMonthsAndRefusesASpreadsheet)
{
    QString file;
    print([&](QDialog* d) {
        // Yes switches from one month to all of them up to the last with figures, and the proposed
        // file name follows.
        choose(c(d, "cmbrange"), "Yes");
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Zimra PAYE 2025 Month 1 to 3");
        dialogs->clear();
        // F8 asks for the spreadsheet, which this range does not offer. The same dialog must then
        // still produce the PDF with F10.
        key(e(d, "edtfilename"), Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw(qv::kNotYetAvailable));
        key(e(d, "edtfilename"), Qt::Key_F10);
        file = static_cast<qv::Tqvqkzimrapaye*>(d)->lastFile();
    });
    ASSERT_TRUE(file.startsWith(root.path()));
    ASSERT_TRUE(file.endsWith("/ABC Zimra PAYE 2025 Month 1 to 3.pdf")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(file, false)) << "the PDF named: " << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfPageLines(file, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains("YTD Zimra PAYE Figures")) << text.toStdString();
    EXPECT_TRUE(text.contains("Printed for Year 2025")) << text.toStdString();
    // 00001: months 1 and 3 summed.
    EXPECT_TRUE(text.contains("110.00")) << text.toStdString();
    // The ZWG total of 00001 over both months: 2,060 + 206.
    EXPECT_TRUE(text.contains("2,266.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pay Point Totals")) << text.toStdString();
    EXPECT_TRUE(text.contains("Company Totals")) << text.toStdString();
    // 110 for 00001 plus 1,234.50 for 00003; 00002 adds nothing.
    EXPECT_TRUE(text.contains("1,344.50")) << text.toStdString();   // US$ excl Aids of the company
    EXPECT_FALSE(text.contains("777")) << text.toStdString();
}

// The limit here is stricter than in the amendment: 4 is refused because March is the last month
// with figures, and a print has no use for a month yet to be entered.
TEST_F(ZimraPayePrint, MonthAboveTheLastWithFiguresIsRefused)
{
    print([&](QDialog* d) {
        for (const char* m : {"4", "0"}) {
            dialogs->clear();
            typeInto(c(d, "cmbmonth"), QString::fromLatin1(m));
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(m) + qv::kInvalidMonth));
        }
        // After the refusals a valid month must still be taken, with both the label and the file
        // name following it.
        typeInto(c(d, "cmbmonth"), "1");
        EXPECT_EQ(d->findChild<QLabel*>("lblmonth")->text(), "January");
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Zimra PAYE 2025  Month 1 January");
    });
}

TEST_F(ZimraPayePrint, YearWithoutFiguresClosesTheScreen)
{
    // Only ABC's rows go. XYZ keeps its own, so the check for figures has to look at the company
    // and not just at the year.
    sql(QStringLiteral("delete from qvzimratax where z2comp = 'ABC'"));
    print([&](QDialog* d) {
        dialogs->clear();
        key(e(d, "edtfilename"), Qt::Key_F5);
        // The screen opens even without figures, and the message comes when F5 is pressed. The
        // text is matched exactly, with its two spaces before "PAYE".
        EXPECT_TRUE(dialogs->saw("It does not look like you have imported the Zimra  PAYE figures for 2025 for Month 1"))
            << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(d->isVisible());
    });
}

} // namespace
