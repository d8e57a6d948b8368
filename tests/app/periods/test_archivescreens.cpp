// The archive screens opened from their real items of the main menu, offscreen (the bulk move by
// its class name, as no item is bound to it): former employees into the archive and back, the
// removal of old years in both modes, the old company totals, the archived history enquiry with
// its "Archived" print read back with pdftotext. Company XYZ in the same file keeps every row, and
// a run that fails shows no closing message.
#include "inputmenufixture.h"
#include "../reports/pdftext.h"
#include "periods/archive.h"
#include "common/sharedvars.h"
#include "reports/engine/reportheads.h"
#include "screens/common/rangehandlers.h"
#include "screens/periods/archivedscreens.h"
#include "screens/periods/archivescreens.h"
#include "support/tablerows.h"
#include "app/previewviewers.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

using qv::ctx;

namespace {

const QStringList kTables = {"QVMASTER", "QVPMASTER", "QVDATES", "QVTRAN", "QVXMASTER", "QVXPMASTER", "QVXTRAN",
                             "QVYTDALLOW", "QVYTDMONEY", "QVCONTROL", "QVCOTOTS", "QVCODATES", "QVYTDCALLOW", "QVYTDCDEDN"};

class ArchiveScreens : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installArchiveScreens();
        qv::archive::stepHook() = nullptr;
        sql("insert into qvcompany (c2comp, c2name, c2taxyear, c2poweron) values ('QQQ', 'Unused', 2025, 'N')");
    }
    void TearDown() override
    {
        qv::archive::stepHook() = nullptr;
        InputMenuTest::TearDown();
    }

    void former(const char* comp, const char* number, int endyr, const QList<int>& years, const char* ppt = "  1")
    {
        sql("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1endyr, m1enddm, m1salary) values (?, ?, ?, ?, 'Rudo', ?, 40, 500)",
            {comp, number, ppt, QString("Ncube") + number, endyr});
        sql("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, ?, ?, 'Ncube')", {comp, ppt, number});
        sql("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end) values (?, ?, '01/01/1970', '01/02/2001', '09/02/2022')",
            {comp, number});
        for (int y : years)
            for (int p : {1, 2})
                // A former employee's history of old years (2022 and 2023 lie three or more years
                // before today, where Start of Pay starts no period, so no run of this program pays
                // them): what the archive moves, in a company of bare rows with no calendar.
                sql("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1paydate, t1salary, t1netsal, t1gross, "
                    "t1net, t1paye) values (?, ?, ?, ?, ?, ?, 1234.5, 1200.25, 1300.75, 987.65, 111.1)",
                    {comp, number, y, y, p, QString("28/0%1/%2").arg(p).arg(y)});
    }
    // ABC: 00020 and 00021 archivable before 2024, 00022 with history of 2024; XYZ: the same 00020.
    void formerStaff()
    {
        former("ABC", "00020", 2022, {2022, 2023});
        former("ABC", "00021", 2023, {2023}, "  2");
        former("ABC", "00022", 2022, {2022, 2024});
        former("XYZ", "00020", 2022, {2022, 2023});
    }
    std::map<QString, QStringList> rowsOf(const QString& comp)
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kTables) {
            QStringList rows;
            for (const QString& r : qvtest::tableRows(t, false))
                if (r.startsWith(comp + '|')) rows << r;
            s[t] = rows;
        }
        return s;
    }
    std::map<QString, QStringList> everything()
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kTables) s[t] = qvtest::tableRows(t, false);
        return s;
    }
    QStringList pdfLines()
    {
        const QString pdf = qv::repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        return qvtest::pdfPageLines(pdf, 1);
    }
};

using apptest::hasLine;

TEST_F(ArchiveScreens, ArchiveTerminatedStaffAndBringOneBack)
{
    formerStaff();
    const auto other = rowsOf("XYZ");
    QString exitCaption;
    int leftRows = -1;
    openFromMenu("Deletestaff1", "Tqvdelete", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtyear")->text(), "2024");
        EXPECT_TRUE(w<QWidget>(d, "rundisplay")->isHidden());
        codetest::press(e(d, "edtcompany"), Qt::Key_F9);   // at once, without the question
        exitCaption = w<QPushButton>(d, "btnexit")->text();
        auto* grid = w<QTableWidget>(d, "dbgmaster");
        leftRows = grid->isHidden() ? 0 : grid->rowCount();
        EXPECT_EQ(e(d, "edtread")->text(), "3");
        EXPECT_EQ(e(d, "edtarchived")->text(), "2");
    });
    EXPECT_EQ(exitCaption, "Archive Complete");
    EXPECT_EQ(leftRows, 1);
    EXPECT_TRUE(dialogs->saw(qv::archive::leftBehindMessage(1, "2024")));
    EXPECT_EQ(count("select count(*) from qvxmaster where x2comp = 'ABC'"), 2);
    EXPECT_EQ(count("select count(*) from qvxtran where x4comp = 'ABC'"), 6);
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1number in ('00020', '00021')"), 0);
    EXPECT_EQ(rowsOf("XYZ"), other);

    // The archived employees: the first shown; F9 brings it back, the next one follows.
    QString first, after;
    openFromMenu("marchive", "Tqvmarchive", [&](QDialog* d) {
        first = e(d, "edtempno")->text();
        EXPECT_EQ(e(d, "edtsurname")->text(), "Ncube00020");
        EXPECT_EQ(e(d, "edtend")->text(), "09/02/2022");
        dialogs->answer(qv::Answer::Yes);
        codetest::press(e(d, "edtcompany"), Qt::Key_F9);
        after = d->isVisible() ? e(d, "edtempno")->text() : QString();
    });
    EXPECT_EQ(first, "00020");
    EXPECT_EQ(after, "00021");
    EXPECT_TRUE(dialogs->saw(qv::archive::returnQuestion("00020")));
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = '00020'"), "Ncube00020");
    EXPECT_EQ(count("select count(*) from qvxmaster where x2comp = 'ABC' and x2number = '00020'"), 0);
    EXPECT_EQ(count("select count(*) from qvxtran where x4comp = 'ABC' and x4number = '00020'"), 4);
    EXPECT_EQ(rowsOf("XYZ"), other);

    // A typed number that is a current employee is refused; the one shown stays.
    openFromMenu("marchive", "Tqvmarchive", [&](QDialog* d) {
        CodeScreenTest::typeKey(e(d, "edtempno"), "00020");
        EXPECT_TRUE(dialogs->saw("Employee Number 00020 has not been archived "));
        EXPECT_EQ(static_cast<qv::Tqvmarchive*>(d)->shownNumber(), "00021");
        CodeScreenTest::typeKey(e(d, "edtempno"), "00077");
        EXPECT_TRUE(dialogs->saw("Employee Number 00077 is not in the Database"));
        // Enquiry-only access: F9 does nothing.
        ctx().accesslevel = "E";
        const auto before = everything();
        codetest::press(e(d, "edtcompany"), Qt::Key_F9);
        EXPECT_EQ(everything(), before);
        ctx().accesslevel = "Y";
    });
}

TEST_F(ArchiveScreens, AFailedArchiveRunSaysNoComplete)
{
    formerStaff();
    const auto before = everything();
    qv::archive::stepHook() = [](const QString& s) {
        if (s == "QVMASTER") throw std::runtime_error("the master could not be removed");
    };
    QString exitCaption;
    openFromMenu("Deletestaff1", "Tqvdelete", [&](QDialog* d) {
        dialogs->answer(qv::Answer::Ok);
        w<QPushButton>(d, "btngen")->click();
        exitCaption = w<QPushButton>(d, "btnexit")->text();
    });
    EXPECT_TRUE(dialogs->saw(qv::archive::formerStaffQuestion(2024)));
    EXPECT_TRUE(dialogs->saw("the master could not be removed"));
    EXPECT_NE(exitCaption, "Archive Complete");
    EXPECT_EQ(everything(), before);
}

// The Remove A Pay Point item kept under "not used anymore" removes the pay point as its twin under
// On Advisement from Brelcove does, after the same question; it never opens the archive of
// terminated staff, whose run deletes employees of every pay point.
TEST_F(ArchiveScreens, TheOldRemovePayPointItemRemovesOnlyThePayPointAndOpensNoArchive)
{
    formerStaff();
    former("ABC", "00025", 2022, {2022}, "  5");
    const auto before = rowsOf("ABC");
    const auto other = rowsOf("XYZ");
    opened.clear();
    const QStringList asked{"Pay Point to remove", "Do you want to Remove a Pay Point for all Tables\nPay Point: 5"};
    dialogs->clear();
    dialogs->answerText("5");
    dialogs->answer(qv::Answer::No);
    menu->click("RemoveAPayPoint1");
    EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();
    EXPECT_EQ(dialogs->texts(), asked);
    EXPECT_EQ(rowsOf("ABC"), before);

    dialogs->clear();
    dialogs->answerText("5");
    menu->click("RemoveAPayPoint1");
    EXPECT_EQ(dialogs->texts().mid(0, 2), asked);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialogs->saw("Pay Point Removal complete")) << dialogs->texts().join('|').toStdString();
    const auto after = rowsOf("ABC");
    for (const QString& t : kTables) {
        SCOPED_TRACE(t.toStdString());
        QStringList kept = before.at(t);
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](const QString& r) { return r.contains("00025"); }), kept.end());
        if (t == "QVMASTER" || t == "QVPMASTER")   // the fixture's history rows carry no pay point
            EXPECT_EQ(after.at(t), kept) << "the rows of pay point 5 go, the others stay";
    }
    EXPECT_EQ(rowsOf("XYZ"), other);
}

TEST_F(ArchiveScreens, RemovalOfOldYearsInItsModes)
{
    const struct {
        const char* item;
        const char* button;
        bool minors;
        int majors, minorsYear;
    } items[] = {{"DeleteTransactions1", "Archive Past Transactions (F9)", false, 2024, 2024},
                 {"AllowancesandDeductions1", "Archive Past Transactions (F9)", false, 2024, 2024},
                 {"RemoveOldRecords1", "Delete Old Transactions (F9)", true, 2019, 2023}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        QString button, majors, minors;
        bool minorsShown = false;
        openFromMenu(it.item, "Tqvdeltran", [&](QDialog* d) {
            button = w<QPushButton>(d, "btngen")->text();
            majors = e(d, "edtscryear")->text();
            minors = e(d, "edtminoryear")->text();
            minorsShown = !e(d, "edtminoryear")->isHidden();
        });
        EXPECT_EQ(button, it.button);
        EXPECT_EQ(majors, QString::number(it.majors));
        EXPECT_EQ(minorsShown, it.minors);
        if (it.minors) {
            EXPECT_EQ(minors, QString::number(it.minorsYear));
        }
    }
    // A run from the Past Transactions item: history before 2024 goes, of this company only;
    // this year's take-on money totals stay.
    for (const char* comp : {"ABC", "XYZ"})
        for (int y : {2023, 2024, 2025}) {
            // Bare rows of three years (the keys the removal reads), 2023 a year no run of today
            // pays (see former()), in both companies (two companies in one file) ...
            sql("insert into qvtran (t1comp, t1number, t1year, t1period) values (?, '00010', ?, 1)", {comp, y});
            // ... with the year's money totals, which stay.
            sql("insert into qvytdmoney (y3comp, y3number, y3year) values (?, '00010', ?)", {comp, y});
        }
    const auto other = rowsOf("XYZ");
    bool closed = false;
    openFromMenu("DeleteTransactions1", "Tqvdeltran", [&](QDialog* d) {
        codetest::press(e(d, "edtcompany"), Qt::Key_F9);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs->saw("Removal of Old records Complete"));
    EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'ABC'"), 2);
    EXPECT_EQ(count("select count(*) from qvytdmoney where y3comp = 'ABC'"), 2);
    EXPECT_EQ(rowsOf("XYZ"), other);
}

TEST_F(ArchiveScreens, OldControlTotals)
{
    for (const char* comp : {"ABC", "XYZ"})
        for (int y : {2013, 2014, 2015}) {
            sql("insert into qvcodates (c3comp, c3year, c3period) values (?, ?, 1)", {comp, y});
            // Control totals of 2013 to 2015, years long before any this program can start.
            sql("insert into qvytdcallow (y6comp, y6year, y6allow) values (?, ?, 1)", {comp, y});
        }
    const auto other = rowsOf("XYZ");
    QString year;
    QString title;
    openFromMenu("DeleteOldControlTotals1", "Tqvdelcomp", [&](QDialog* d) {
        title = d->windowTitle();
        year = e(d, "edtscryear")->text();
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
    });
    EXPECT_EQ(title, "Delete Old Control Totals");   // named as the menu item, not as the archive of ex-employees
    EXPECT_EQ(year, "2014");
    EXPECT_TRUE(dialogs->saw(qv::archive::kDeleteTotalsQuestion));
    EXPECT_EQ(count("select count(*) from qvcodates where c3comp = 'ABC'"), 1);
    EXPECT_EQ(count("select count(*) from qvytdcallow where y6comp = 'ABC'"), 1);
    EXPECT_EQ(rowsOf("XYZ"), other);
}

TEST_F(ArchiveScreens, TheBulkMoveByItsClassName)
{
    formerStaff();
    const auto other = rowsOf("XYZ");
    QDialog* d = qv::screens().create("Tqvnewarchive", nullptr);
    ASSERT_NE(d, nullptr);
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(e(d, "edttoyear")->text(), "2025");
    dialogs->answer(qv::Answer::Ok);
    w<QPushButton>(d, "btnArchiveTransactions")->click();
    EXPECT_TRUE(dialogs->saw(qv::archive::moveQuestion(qv::archive::MoveKind::Transactions, "2025")));
    EXPECT_TRUE(dialogs->saw("archive complete")) << dialogs->last().toStdString();
    EXPECT_FALSE(w<QToolButton>(d, "imgexit")->isHidden());
    EXPECT_TRUE(w<QLabel>(d, "lblarchivestatus")->isHidden());
    delete d;
    EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'ABC'"), 0);   // every year before 2025
    EXPECT_EQ(count("select count(*) from qvxtran where x4comp = 'ABC'"), 10);
    EXPECT_EQ(rowsOf("XYZ"), other);
}

TEST_F(ArchiveScreens, ArchivedTransactionsPrintAndNameEachEmployeesFile)
{
    formerStaff();
    ASSERT_EQ(qv::archive::archiveFormerEmployees(2024).outcome, qv::archive::Outcome::Done);
    QStringList files, first, empty;
    int rows = -1;
    openFromMenu("ytdenquiries_archivedemployees_transactionenquiry", "Tqvatran", [&](QDialog* d) {
        auto* t = static_cast<qv::Tqvatran*>(d);
        EXPECT_EQ(d->windowTitle(), "Archived Employees Summarised Transactions");
        EXPECT_EQ(e(d, "edtscryear")->text(), "2023");
        EXPECT_EQ(t->shownNumber(), "00020");
        rows = w<QTableWidget>(d, "dbgxtran")->rowCount();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output("F")) << dialogs->last().toStdString();
        files << qv::repvars().pdffile;
        first = pdfLines();
        codetest::press(e(d, "edtcompany"), Qt::Key_F3);   // the next archived employee
        EXPECT_EQ(t->shownNumber(), "00021");
        ASSERT_TRUE(t->output("F"));
        files << qv::repvars().pdffile;
        // F8 in the summarised kind writes the spreadsheet (of a "Zim" company) and leaves the
        // archived rows as stored.
        const QStringList archived = qvtest::tableRows("QVXTRAN", false);
        ASSERT_TRUE(t->output("E")) << dialogs->last().toStdString();
        EXPECT_EQ(qvtest::tableRows("QVXTRAN", false), archived);
        EXPECT_TRUE(QFileInfo::exists(qv::vars().outfilepath)) << qv::vars().outfilepath.toStdString();
        EXPECT_TRUE(qv::vars().outfilepath.contains("ABC YTD Trans-00021-"));
    });
    EXPECT_EQ(rows, 2);
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files[0], files[1]);
    EXPECT_TRUE(files[0].endsWith("ABC YTD Trans-00020-31032025.pdf")) << files[0].toStdString();
    EXPECT_TRUE(files[1].endsWith("ABC YTD Trans-00021-31032025.pdf")) << files[1].toStdString();
    EXPECT_TRUE(hasLine(first, "Archived")) << first.join('\n').toStdString();
    // The archived layout prints whole units.
    EXPECT_TRUE(hasLine(first, "1 28/01/2023 1,200 1,301 111 988")) << first.join('\n').toStdString();
    EXPECT_TRUE(hasLine(first, "Totals 2,401 0 2,602 0 0 222 0 1,975")) << "the totals";
}

TEST_F(ArchiveScreens, AnArchivedEmployeeWithoutRowsInTheYearPrintsEmpty)
{
    formerStaff();
    ASSERT_EQ(qv::archive::archiveFormerEmployees(2024).outcome, qv::archive::Outcome::Done);
    QStringList lines;
    int rows = -1;
    openFromMenu("ytdenquiries_archivedemployees_transactionenquiry", "Tqvatran", [&](QDialog* d) {
        auto* t = static_cast<qv::Tqvatran*>(d);
        codetest::press(e(d, "edtcompany"), Qt::Key_F3);
        codetest::press(e(d, "edtcompany"), Qt::Key_F4);   // next and back
        EXPECT_EQ(t->shownNumber(), "00020");
        CodeScreenTest::typeKey(e(d, "edtempno"), "00099");
        EXPECT_TRUE(dialogs->saw("Employee Number 00099 is not in the Archive"));
        EXPECT_EQ(t->shownNumber(), "00020");
        // 2021, a year without archived rows, chosen in the year dialog.
        qv::rangeDialogs().showperiodrange = [] {
            ctx().viewyear = 2021;
            return true;
        };
        t->edtscryearClick();
        rows = w<QTableWidget>(d, "dbgxtran")->rowCount();
        ASSERT_TRUE(t->output("F"));
        lines = pdfLines();
        qv::rangeDialogs().showperiodrange = nullptr;
    });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(hasLine(lines, "Archived")) << lines.join('\n').toStdString();
    EXPECT_FALSE(hasLine(lines, "28/01/"));
}

} // namespace

namespace {

// Kinds 2 to 4 (set by a program-wide value, no menu item) show the current history of the year;
// F8 writes nothing in them.
TEST_F(ArchiveScreens, TheOtherKindsShowTheCurrentHistoryAndWriteNoSpreadsheet)
{
    formerStaff();
    ASSERT_EQ(qv::archive::archiveFormerEmployees(2024).outcome, qv::archive::Outcome::Done);
    // A period of 2023 left in the current history after the archive, a year no run of today pays
    // (see former()).
    sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1medaide, t1medaiddep, t1medaidc) "
        "values ('ABC', '00020', 2023, 5, '28/05/2023', 10.5, 2.25, 7)");
    ctx().enquirykind = 4;
    std::unique_ptr<QDialog> d(qv::screens().create("Tqvatran", nullptr));
    ASSERT_NE(d, nullptr);
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(d->windowTitle(), "Archived Employees Medical Aid Transactions");
    auto* grid = w<QTableWidget>(d.get(), "dbgxtran");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "5");
    EXPECT_EQ(grid->item(0, 6)->text(), "19.75");
    EXPECT_TRUE(w<QToolButton>(d.get(), "imgexcel")->isHidden());
    EXPECT_FALSE(static_cast<qv::Tqvatran*>(d.get())->output("E"));
    ctx().enquirykind = 1;
}

} // namespace

namespace {

// The minors box has a year choice of its own: the dialog's year becomes the minors year, the
// majors year stays, and a year after the tax year falls back to it.
TEST_F(ArchiveScreens, TheMinorsYearIsChosenOnItsOwn)
{
    int chosen = 2021;
    qv::rangeDialogs().showperiodrange = [&] {
        ctx().viewyear = chosen;
        return true;
    };
    QString majors, minors, refusedMinors;
    openFromMenu("RemoveOldRecords1", "Tqvdeltran", [&](QDialog* d) {
        auto* t = static_cast<qv::Tqvdeltran*>(d);
        t->edtminoryearClick();
        majors = e(d, "edtscryear")->text();
        minors = e(d, "edtminoryear")->text();
        chosen = 2030;
        t->edtminoryearClick();
        refusedMinors = e(d, "edtminoryear")->text();
    });
    qv::rangeDialogs().showperiodrange = nullptr;
    EXPECT_EQ(majors, "2019");
    EXPECT_EQ(minors, "2021");
    EXPECT_EQ(refusedMinors, "2025");
    EXPECT_TRUE(dialogs->saw(qv::archive::kNotThisYear));
}

} // namespace
