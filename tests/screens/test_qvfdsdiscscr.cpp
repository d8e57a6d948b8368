// The ITF16 screen driven offscreen: the return of a company beside a second company with the same
// employee numbers, byte for byte with its P6 rows; the ZWG column taken; a pay point missing from
// the pay point table, missing details and YTD totals not ready refuse the run and keep nothing;
// Update keeps the details with the e-mail split over its two fields.
#include "screens/returns/qvfdsdiscscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/outputnotices.h"
#include "common/zwgcolumn.h"
#include "screens/common/rangehandlers.h"
#include "db/qvdtmscr.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Stands for the unused width of a fixed-width text field in the expected records, so a value plus
// its blanks always fills the same number of characters.
QByteArray blanks(int n) { return QByteArray(n, ' '); }
// Expected text of a run of empty amount fields, each twelve digits wide: zeros12(16) is 192
// zeros. A tax record holds 30 such amounts, so the two filled ones are found by position alone.
QByteArray zeros12(int fields) { return QByteArray(12 * fields, '0'); }

// Fixture with two companies whose data is the same in every figure. A statement of the screen
// that forgot the company would count employee 00001 twice or touch the other company's rows, and
// the tests would see it. Each test adds its own rows first, then calls open(), presses buttons by
// object name and reads back the database, the written files and the recorded dialogs.
class FdsDiscScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        addCompany("XYZ", "Xyz Mining", 2025, 3, "31/03/2025");
        addParam("XYZ");
        for (const char* comp : {"ABC", "XYZ"}) {
            // P7FLAG87 starts at 'Y' so that both outcomes can be told apart: a finished run
            // leaves 'N', a refused one leaves 'Y'.
            sql("update QVPARAM set P7FLAG122 = 'N', P7FLAG87 = 'Y', P7TAXYEAR = 2025, P7PADDR1 = '1 Main Road', "
                "P7PADDR2 = 'Msasa', P7PADDR3 = 'Harare' where P7COMP = ?",
                {comp});
            sql("update QVCOMPANY set C2CONTACT = 'T Moyo', C2CELL = '0772000000', C2EMAIL = 'pay@abc.co.zw' where C2COMP = ?",
                {comp});
            // Q1FLAG52 'A' lets the run go ahead; with 'N' the screen asks for the Complete YTD
            // Totals Report instead.
            sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG52, Q1TINNUMBER) values (?, '0', 'A', '2000123456')", {comp});
            sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '001', 'Head Office')", {comp});
            // The same employee number with the same figures in both companies.
            employee(comp, "00001", "001", "Moyo", "Tendai", "63-123456A78");
            sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values (?, '00001', '05/03/1980', '15/01/2025')",
                {comp});
            // Allowance code 0 with 1234.56 comes back as the salary of the P6 row, and deduction
            // code 100 with 100.25 as its PAYE.
            totals(comp, "00001", 1, 0, 1234.56, 100, 100.25);
        }
        // The screen is built without arguments, so the company and the access level reach it
        // through the shared context and must be set before open().
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        qv::zwgcolumn().clear();   // as after start-up: no screen has set it yet
    }
    // The surname is bound twice, once for M1SURNAME and once for M1NAME. The fixed 2 and 0 for
    // M1ZPERIODS and M1UPERIODS return as the last two columns of the spreadsheet row.
    void employee(const QString& comp, const QString& number, const QString& ppt, const QString& surname,
                  const QString& first, const QString& id)
    {
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1SURNAME, M1NAME, M1FIRST, M1IDNO, M1ZPERIODS, M1UPERIODS) "
            "values (?, ?, ?, ?, ?, ?, ?, 2, 0)",
            {comp, number, ppt, surname, surname, first, id});
    }
    // Fills only the first allowance and the first deduction of the row; the other amounts stay
    // unset and must come out as zeros in the return.
    void totals(const QString& comp, const QString& number, int seq, int allow, double allowAmt, int dedn, double dednAmt)
    {
        sql("insert into QVYTDTOTALS (Y10COMP, Y10NUMBER, Y10SEQ, Y10A1CODE, Y10A1AMT, Y10D1CODE, Y10D1AMT) values "
            "(?, ?, ?, ?, ?, ?, ?)",
            {comp, number, seq, allow, allowAmt, dedn, dednAmt});
    }
    // Call it after the test's rows are in place, since opening fills the boxes from the database.
    // Pending events are processed so that the screen is settled before the first look at it. The
    // caller owns the screen, which goes at the end of the test.
    std::unique_ptr<qv::Tqvfdsdisc> open()
    {
        auto s = std::make_unique<qv::Tqvfdsdisc>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // Finds a widget by its object name, which is case sensitive ("Edtemail" has a capital). A
    // wrong name is reported but null is still returned, and the callers use the result at once.
    template <class W>
    W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Worked out anew from the context's folder at each call. The company code, the year, the
    // company name and the currency choice are all part of the file name.
    QString fdsPath() { return QDir(ctx().csvfolder).filePath("ITF16 ABC 2025 Abc Traders Just ZWG.fds"); }
    int p6Rows(const char* comp = "ABC") { return value("select count(*) from qvp6 where p8comp = ?", {comp}).toInt(); }
    QString flag87() { return value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(); }
};

TEST_F(FdsDiscScreen, WritesTheReturnAndItsP6RowsForThisCompanyOnly)
{
    // A row of an earlier run of the same return goes; the other company's stays.
    sql("insert into QVP6 (P8COMP, P8PPT, P8NUMBER, P8YEAR, P8P6NO) values ('ABC', '001', '00009', 2025, 7)");
    // Same year and same employee number as the row the run will write for ABC, so a delete or
    // update that left out the company would hit this one.
    sql("insert into QVP6 (P8COMP, P8PPT, P8NUMBER, P8YEAR, P8P6NO) values ('XYZ', '001', '00001', 2025, 1)");
    auto s = open();
    // SetUp emptied this value, so the "Y" can only come from opening the screen.
    EXPECT_EQ(qv::zwgcolumn(), "Y");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttinnumber")->text(), "2000123456");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbsem")->currentText(), "All");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilepathname")->text(), fdsPath());

    // The click returns when the run is over: the questions raised on the way are answered by the
    // recorder, which keeps their texts in order.
    child<QPushButton>(s.get(), "btncreate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create the ITF16 File for 2025?", qv::writtenNotice(fdsPath())}));
    QFile f(fdsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fdsPath().toStdString();
    // The day of the run and the current period are taken from the clock and the context, not
    // written out; a period of 3 becomes "03".
    const QByteArray header = "HDR" "20251231" "2000123456" "2000123456" + blanks(12) + blanks(19) + "Abc Traders"
                              + blanks(10) + QDate::currentDate().toString("yyyyMMdd").toLatin1() + "02" "00"
                              + QByteArray::number(ctx().c2period).rightJustified(2, '0') + "01"
                              + "0" "0" + blanks(352) + "\r\n";
    // Amounts are written in cents without a point, so 1234.56 is 000000123456 and 100.25 is
    // 000000010025. Dates turn from 05/03/1980 into 19800305, and the ID number loses its hyphens.
    const QByteArray tax = "TAX" + blanks(9) + "1" "001" "00001" + blanks(20) + "Moyo" + blanks(18) + "Tendai"
                           + " 63123456A78" "19800305" "20250115" "20251231" "000000123456" + zeros12(16)
                           + "000000010025" + zeros12(12) + "\r\n";
    // One employee, then the two totals in different units: the salary of 1234.56 appears as 1235
    // in whole dollars, while the PAYE of 100.25 stays in cents as 10025.
    const QByteArray trailer = "TRL000001000000000001235000000000010025\r\n";
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Three records give four pieces, because the last record also ends in a line break. The split
    // removes the "\n" but leaves the "\r", hence the "\n" added back in the comparisons.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].toStdString() + "\n", header.toStdString());
    EXPECT_EQ(lines[1].toStdString() + "\n", tax.toStdString());
    EXPECT_EQ(lines[2].toStdString() + "\n", trailer.toStdString());
    EXPECT_TRUE(lines[3].isEmpty());

    // The FDS spreadsheet beside it: the title rows, his row, the totals; no optional column
    // without a figure ("Benefit" follows "Gratuity").
    QFile sheet(QDir(ctx().csvfolder).filePath("ITF16 ABC 2025 Abc Traders Just ZWG.csv"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = sheet.readAll().split('\n');
    // Twelve lines, with the totals at index 11, and the piece after the last line break.
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[1], "\"Comp Name\",\"Abc Traders\"\r");
    EXPECT_EQ(rows[6], "\"Physical Address\",\"1 Main Road\"\r");
    EXPECT_EQ(rows[9], "\"Number\",\"StartDate\",\"Surname\",\"FirstName\",\"Id No\",\"DOB\",\"Enddate\","
                       "\"Salary / Wages\",\"Bonus\",\"Gratuity\",\"Benefit\",\"PAYE\",\"Annuity\",\"P6 No\",\"Medexp\",\"Ppt\","
                       "\"Just ZWL Periods\",\"Z$ & US$ Periods\"\r");
    // Unlike the fixed-width file, the spreadsheet keeps the hyphens of the ID number, the slashes
    // of the dates and the decimal point.
    EXPECT_EQ(rows[10], "\"00001\",\"15/01/2025\",\"Moyo\",\"Tendai\",\"63-123456A78\",\"05/03/1980\",\"31/12/2025\","
                        "\"1234.56\",\"0.00\",\"0.00\",\"0.00\",\"100.25\",\"0.00\",\"1\",\"0.00\",\"001\",\"2\",\"0\"\r");
    // The totals row ends at "Medexp": 15 cells against the 18 of the heading, with the P6 number
    // left blank.
    EXPECT_EQ(rows[11], "\"Totals\",\"-----\",\"-----\",\"-----\",\"-----\",\"-----\",\"-----\",\"1234.56\",\"0.00\","
                        "\"0.00\",\"0.00\",\"100.25\",\"0.00\",\"\",\"0.00\"\r");
    EXPECT_TRUE(QFile::exists(QDir(ctx().csvfolder).filePath("ITF16 ABC 2025 Abc Traders Just ZWG.xlsx")));

    // One row means that old employee 00009 is gone and 00001 was added. His P6 number below is 1,
    // so numbering starts afresh and does not go on from the old 7.
    EXPECT_EQ(p6Rows(), 1);
    EXPECT_EQ(p6Rows("XYZ"), 1);
    EXPECT_EQ(value("select p8year from qvp6 where p8comp = 'ABC'").toInt(), 2025);  // never 1901
    EXPECT_EQ(value("select p8p6no from qvp6 where p8comp = 'ABC'").toInt(), 1);
    EXPECT_DOUBLE_EQ(value("select p8salary from qvp6 where p8comp = 'ABC'").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(value("select p8paye from qvp6 where p8comp = 'ABC'").toDouble(), 100.25);
    EXPECT_EQ(value("select p8currency from qvp6 where p8comp = 'ABC'").toString().trimmed(), "ZWG");
    EXPECT_EQ(flag87(), "N");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtoutput1")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtpaye1")->text(), "100.25");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtsalary1")->text(), "1,234.56");
    EXPECT_TRUE(s->isVisible());
}

TEST_F(FdsDiscScreen, TwoPassesOfOneYearCodeRewriteTheRowOfTheFirst)
{
    // A year paid in US$ only by a company whose mode is ZWG: both passes run under the year code
    // 2025, so the second meets the P6 row of the first.
    for (int p = 1; p <= 2; ++p) {
        // Two periods of the year, each with its pay date, so that the year has US$ periods to
        // report and the run makes its second pass.
        sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'A')", {p});
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
            {p, p == 1 ? "31/01/2025" : "28/02/2025"});
    }
    // Figures that differ from the 1234.56 of the first amount column, so the salary left in the
    // P6 row tells which pass wrote last.
    sql("update QVYTDTOTALS set Y10AMT3 = 1000, Y10AMT4 = 200 where Y10COMP = 'ABC'");
    auto s = open();
    child<QPushButton>(s.get(), "btncreate")->click();
    // Must hold before first() is called below, which needs a list with at least one entry.
    ASSERT_FALSE(s->lastFiles().isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create the ITF16 File for 2025?",
                                             qv::writtenNotice(s->lastFiles().first())}))
        << "the file both passes wrote, named once";
    // The second pass replaces the row instead of adding one, and it keeps P6 number 1 rather than
    // moving on to 2.
    EXPECT_EQ(p6Rows(), 1);
    EXPECT_EQ(value("select p8p6no from qvp6 where p8comp = 'ABC'").toInt(), 1);
    // the second pass's figures: the first amount column
    EXPECT_DOUBLE_EQ(value("select p8salary from qvp6 where p8comp = 'ABC'").toDouble(), 1234.56);
    EXPECT_EQ(flag87(), "N");
}

TEST_F(FdsDiscScreen, PayPointMissingFromThePayPointTableStopsTheRun)
{
    // Pay point 009 has no row in QVPPT; SetUp adds only 001.
    employee("ABC", "00002", "009", "Banda", "Chipo", "");
    totals("ABC", "00002", 1, 0, 500, 100, 10);
    auto s = open();
    child<QPushButton>(s.get(), "btncreate")->click();
    // Fatal on purpose, since the next check reads the second text by index.
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts()[1], "Employee 00002 is in pay point 009, which is not in the pay point table");
    // Zero also covers employee 00001, whose pay point is in order: one bad employee keeps the
    // whole run from leaving rows, file or changed flag.
    EXPECT_EQ(p6Rows(), 0);
    EXPECT_FALSE(QFile::exists(fdsPath()));
    EXPECT_EQ(flag87(), "Y");
    // Both buttons are on offer again after the refusal, so the user can correct the pay point and
    // try once more or leave.
    EXPECT_TRUE(child<QPushButton>(s.get(), "btncreate")->isVisibleTo(s.get()));
    EXPECT_TRUE(child<QPushButton>(s.get(), "btnexit")->isVisibleTo(s.get()));
}

TEST_F(FdsDiscScreen, MissingDetailsAndTotalsNotReadyRefuseTheRun)
{
    struct Case {
        const char* box;        // emptied before the run ("" none)
        const char* q1flag52;
        const char* message;
    } cases[] = {
        {"edttinnumber", "A", "Please check the Zimra Tin Number for the Company"},
        {"edtpaddr1", "A", "Please enter your Companys Physical Address"},
        {"Edtemail", "A", "Please complete your Email Address"},
        {"edtcontact", "A", "Please complete your Contact name"},
        {"edtcell", "A", "Please complete your Contact Cell Number"},
        {"", "N", "Please run the Complete YTD Totals Report"},
    };
    for (const Case& k : cases) {
        // Written before the screen opens. Each round then opens a new screen, whose boxes are
        // filled again from the stored details, so only one thing is missing at a time.
        sql("update QVQUEST set Q1FLAG52 = ? where Q1COMP = 'ABC'", {QString::fromLatin1(k.q1flag52)});
        auto s = open();
        // An empty name starts with the terminating zero and so empties no box; that case fails on
        // the flag alone.
        if (*k.box)
            child<QLineEdit>(s.get(), k.box)->clear();
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::No);   // do not save the emptied box
        child<QPushButton>(s.get(), "btncreate")->click();
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        // Only the last text is compared, because a question about saving the emptied box may come
        // before the refusal.
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.box;
        EXPECT_FALSE(dialogs->saw("Are you sure you want to Create the ITF16 File for 2025?")) << k.box;
        EXPECT_EQ(p6Rows(), 0) << k.box;
        EXPECT_FALSE(QFile::exists(fdsPath())) << k.box;
    }
}

TEST_F(FdsDiscScreen, UpdateKeepsTheDetailsWithTheEmailSplit)
{
    auto s = open();
    EXPECT_FALSE(child<QPushButton>(s.get(), "btnupdate")->isVisibleTo(s.get()));
    auto* email = child<QLineEdit>(s.get(), "Edtemail");
    email->setText("payroll.department@abctraders.co.zw");   // 35 characters
    // Setting the text from code does not emit textEdited as keystrokes do, so the change handler
    // is called directly. The Update button, hidden until now, must then be visible.
    s->detailChange();
    auto* update = child<QPushButton>(s.get(), "btnupdate");
    ASSERT_TRUE(update->isVisibleTo(s.get()));
    // Changed without a further call of the handler: Update stores every detail, not only the one
    // that made the button appear.
    child<QLineEdit>(s.get(), "edttinnumber")->setText("2000999999");
    update->click();
    // The first 25 characters go to the company row and the remaining 10 to P7XEMAIL in the
    // parameter row.
    EXPECT_EQ(value("select c2email from qvcompany where c2comp = 'ABC'").toString().trimmed(), "payroll.department@abctra");
    EXPECT_EQ(value("select p7xemail from qvparam where p7comp = 'ABC'").toString().trimmed(), "ders.co.zw");
    EXPECT_EQ(value("select q1tinnumber from qvquest where q1comp = 'ABC'").toString().trimmed(), "2000999999");
    EXPECT_EQ(value("select q1tinnumber from qvquest where q1comp = 'XYZ'").toString().trimmed(), "2000123456");
    EXPECT_FALSE(update->isVisibleTo(s.get()));

    // A new screen has to join the two parts again, which shows that nothing was lost at the cut.
    auto again = open();
    EXPECT_EQ(child<QLineEdit>(again.get(), "Edtemail")->text(), "payroll.department@abctraders.co.zw");
}

// A click on a pay-point box, a period box or the folder box opens the report engine's dialog;
// the screen shows its choice (a partial range takes its first pay point's TIN; the return's year
// stays the screen's; the files go to the folder chosen).
TEST_F(FdsDiscScreen, RangePeriodAndFolderDialogs)
{
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC, P1TINNUMBER) values ('ABC', '002', 'Mine', '2000777777')");
    // The dialog callbacks are shared by the whole program. The replacements below hold references
    // to local variables of this test, so the saved set must be put back before it ends.
    const qv::RangeDialogs saved = qv::rangeDialogs();
    QStringList asked;
    // Notes the range the dialog was opened with, then narrows it to pay point 002. Returning true
    // stands for a confirmed choice.
    qv::rangeDialogs().showpprange = [&] {
        asked << "ppt " + ctx().kindletter + " " + ctx().fromppt + "-" + ctx().toppt;
        ctx().fromppt = "002";
        ctx().toppt = "002";
        return true;
    };
    // Sets another year on purpose: the check below that viewyear is still 2025 shows that the
    // screen takes over the periods but not the year.
    qv::rangeDialogs().showperiodrange = [&] {
        asked << "period " + ctx().kindletter;
        ctx().viewyear = 2030;
        ctx().fromperiod = 2;
        ctx().toperiod = 3;
        return true;
    };
    // The ".." in the path makes the difference between the raw and the cleaned folder visible in
    // the boxes.
    const QString folder = QDir(ctx().csvfolder).filePath("../returns");
    qv::rangeDialogs().showexfolder = [&] {
        asked << "folder " + ctx().outfileext;
        ctx().csvfolder = folder;
        return true;
    };
    auto s = open();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edttoppt"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text(), "002");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoppt")->text(), "002");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttinnumber")->text(), "2000777777");

    // The period boxes are clicked only after a part-year return has been chosen. A choice made
    // from code does not emit activated, so the handler is called directly.
    child<QComboBox>(s.get(), "cmbpart")->setCurrentText("Yes");
    s->cmbpartChange();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edttoperiod"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "3");
    EXPECT_EQ(ctx().viewyear, 2025);

    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfolder"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfolder")->text(), QDir::cleanPath(folder));
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilepathname")->text().startsWith(QDir::cleanPath(folder) + "/"));
    // Each dialog was opened once and in this order; the pay points were offered from the first,
    // 001, to the last, 002.
    EXPECT_EQ(asked, QStringList({"ppt Y 001-002", "period T", "folder csv"}));
    qv::rangeDialogs() = saved;
}

} // namespace
