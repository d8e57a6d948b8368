// The labour-statistics and levy screens opened from their menu items, offscreen, beside a second
// company with the same employee numbers: the mining labour return of a range of periods and of the
// current period (absentees counted whatever another screen left), and its refusals.
#include "codescreenfixture.h"
#include "screens/returns/qvqkmandevscr.h"
#include "screens/returns/qvqquarterscr.h"
#include "screens/returns/statsscreens.h"
#include "common/sharedvars.h"

#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "support/fixtures.h"

#include "../reports/pdftext.h"
#include "app/previewviewers.h"

#include <QDir>

#include <QFile>
#include <QLabel>
#include <QTest>
#include <map>

using qv::ctx;

namespace {

using apptest::CapturedPreview;

// The text of a document's first page, one line per printed height, cells joined by "|".
QStringList pageLines(const qv::rep::Document& doc)
{
    std::map<int, QStringList> lines;
    if (!doc.pages.empty())
        for (const auto& it : doc.pages[0].items)
            if (it.kind == qv::rep::PageItem::Kind::Text && !it.text.trimmed().isEmpty())
                lines[int(it.rect.top() * 10)] << it.text.trimmed();
    QStringList out;
    for (const auto& [top, cells] : lines) out << cells.join(QLatin1Char('|'));
    return out;
}

// Gives both companies the same three employees and three updated periods, with period 4 in hand.
// Previews are copied into doc, so a test presses a key and then reads the page as text.
class StatsScreens : public CodeScreenTest {
protected:
    // Files written by the screens are expected below this folder; the spreadsheet tests check
    // that the path starts with it.
    qvtest::TempRoot root;
    // Filled by the viewer through a pointer, and still empty if no preview was made, which the
    // refusal test relies on.
    qv::rep::Document doc;

    void SetUp() override
    {
        CodeScreenTest::SetUp();
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2poweron = 'N'"));
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            // Amounts of XYZ are a hundred times those of ABC, so a row taken from the wrong
            // company changes a total beyond mistaking: 1000 becomes 100,000.
            const double k = co == "ABC" ? 1 : 100;
            for (int p = 1; p <= 3; ++p) {
                // Gives 31/01, 28/02 and 31/03. The zero before the month is fixed text, so the
                // pattern holds for single-digit months.
                const QString day = QStringLiteral("%1/0%2/2025").arg(p == 2 ? 28 : 31).arg(p);
                sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, '999', 2025, ?, ?)"),
                    {co, p, day});
                sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values (?, 2025, ?, ?, ?)"),
                    {co, p, day, day});
            }
            // The second employee is absent and carries another flag1 than the first. These two
            // are the ones paid in the range, which puts them in different columns of the
            // nationality line of the mining return.
            const struct {
                const char *number, *sex, *absent, *flag1;
            } staff[] = {{"00001", "M", "N", "Y"}, {"00002", "F", "Y", "L"}, {"00003", "F", "N", "Y"}};
            for (const auto& s : staff) {
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1sex, m1current, m1absent, m1endyr, m1enddm) "
                                   "values (?, ?, '001', 'N', ?, 'Y', ?, 0, 0)"),
                    {co, QString::fromLatin1(s.number), QString::fromLatin1(s.sex), QString::fromLatin1(s.absent)});
                sql(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6flag1) values (?, ?, ?)"),
                    {co, QString::fromLatin1(s.number), QString::fromLatin1(s.flag1)});
            }
            // 1 paid in periods 1 and 2, 2 (absent) in period 2; 3 in the current period only.
            const struct {
                // For ABC the gross adds up to 1000 + 1000 + 500.25 = 2,500.25 and the pension to
                // 50 + 50 + 25 = 125. The expected lines of the mining and quarterly tests come
                // from these rows, so a change here has to be carried into them.
                const char* number;
                int period;
                double gross, pension;
            } tran[] = {{"00001", 1, 1000, 50}, {"00001", 2, 1000, 50}, {"00002", 2, 500.25, 25}};
            for (const auto& t : tran)
                sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross, t1pensionc) "
                                   "values (?, ?, 2025, ?, '001', ?, ?)"),
                    {co, QString::fromLatin1(t.number), t.period, t.gross * k, t.pension * k});
            // Employee 00003 has current pay and no transaction, so the range reports leave this
            // employee out and the current-period report finds nobody else.
            sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3gross, m3nssac) values (?, '00003', ?, ?)"), {co, 800 * k, 40 * k});
        }
        // The screens take their period, year and range from this shared context, so it has to be
        // set before a menu item is opened.
        ctx().c2period = 4;
        ctx().c2taxyear = 2025;
        ctx().viewyear = 2025;
        ctx().fromperiod = 1;
        ctx().toperiod = 3;
        ctx().absentmode = QStringLiteral("N");   // left by another screen: absentees hidden there
        qv::installStatsScreens();
        qv::rep::setReportViewer(std::make_unique<CapturedPreview>(&doc));
    }
    // The viewer points at doc, a member of this fixture, so it is removed before the fixture goes
    // away.
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        CodeScreenTest::TearDown();
    }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
};

TEST_F(StatsScreens, MiningReturnOfARangeFromItsMenuItem)
{
    openItem("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        EXPECT_TRUE(e(d, "edtfromperiod")->isVisible());
        // The range boxes open with the periods 1 and 3 put into the context by the set-up.
        EXPECT_EQ(e(d, "edtfromperiod")->text(), "1");
        EXPECT_EQ(e(d, "edttoperiod")->text(), "3");
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    const QStringList lines = pageLines(doc);
    const QString text = lines.join('\n');
    // Employee 00001 has two transactions in the range and still counts as one person.
    EXPECT_TRUE(lines.contains("(a) Male|1")) << text.toStdString();
    EXPECT_TRUE(lines.contains("(b) Female|1")) << text.toStdString();   // the absentee counted
    EXPECT_TRUE(lines.contains("Total Staff|2")) << text.toStdString();
    EXPECT_TRUE(lines.contains("(a) Gross Salaries, Wages, Allowances etc (See Note 4)|2,500.25")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Societies but not Workmen's Compensation (See Note 5)|125.00")) << text.toStdString();
    // The sum of the two lines above: 2,500.25 + 125.00 = 2,625.25.
    EXPECT_TRUE(lines.contains("Total Cost to the Employer of  Employees Earnings (i.e. sum of items (a) to (e))|2,625.25"))
        << text.toStdString();
    EXPECT_TRUE(lines.contains("included in the total figure provided in section 2 above (See Note 7)|1")) << text.toStdString();
    EXPECT_TRUE(lines.contains("1|0|0|1|0|0|0|2")) << text.toStdString();   // Zimbabwean, ..., Malawi, ..., Total
    // The absentee was counted, yet the shared mode must read as it did before, because other
    // screens go by it.
    EXPECT_EQ(ctx().absentmode, "N");
}

// The same screen class opened from another menu item: it shows no range and takes its figures
// from the current pay in qvmtd instead of the transactions.
TEST_F(StatsScreens, MiningReturnOfTheCurrentPeriodFromItsMenuItem)
{
    openItem("reports_currentdeductions_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        EXPECT_FALSE(e(d, "edtfromperiod")->isVisible());
        key(e(d, "edtcompany"), Qt::Key_F5);
    });
    const QStringList lines = pageLines(doc);
    const QString text = lines.join('\n');
    // Employee 00003 is the one with a qvmtd row at this point, hence one person with 800 gross
    // and 40 in contributions.
    EXPECT_TRUE(lines.contains("Total Staff|1")) << text.toStdString();
    EXPECT_TRUE(lines.contains("(a) Gross Salaries, Wages, Allowances etc (See Note 4)|800.00")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Societies but not Workmen's Compensation (See Note 5)|40.00")) << text.toStdString();
}

// Stands in for the printer: it copies the document, since the reference need not outlast the
// call, and returns true so that the screen carries on as after a successful print. The target is
// not owned.
class CapturedPrinter : public qv::rep::ReportPrinter {
public:
    explicit CapturedPrinter(qv::rep::Document* out) : out_(out) {}
    bool print(const qv::rep::Document& doc, QString*) override
    {
        *out_ = doc;
        return true;
    }

private:
    qv::rep::Document* out_;
};

TEST_F(StatsScreens, MiningReturnPrintedOnF8ClosesTheScreen)
{
    qv::rep::setReportPrinter(std::make_unique<CapturedPrinter>(&doc));
    openItem("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_FALSE(d->isVisible());
        // Two people counted out of three transaction rows read, as 00001 was paid twice.
        EXPECT_EQ(e(d, "edttcount")->text(), "2");
        EXPECT_EQ(e(d, "edtread")->text(), "3");
    });
    // The fixture's tear-down clears the viewer but not the printer, which also points at doc, so
    // the test removes it itself.
    qv::rep::setReportPrinter(nullptr);
    EXPECT_TRUE(pageLines(doc).contains("Total Staff|2")) << pageLines(doc).join('\n').toStdString();
}

TEST_F(StatsScreens, MiningReturnWithNothingToCountOrNoUpdates)
{
    // The rows of XYZ stay, so an empty result also shows that the other company's pay is not
    // counted.
    sql(QStringLiteral("delete from qvmtd where m3comp = 'ABC'"));
    // Print with nothing counted: said, the screen stays; preview: said, the screen closes.
    openItem("reports_currentdeductions_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        // Clears earlier messages, so the check below can be met only by what the key press brings
        // up.
        dialogs->clear();
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw("There are no records to Print"));
        EXPECT_TRUE(d->isVisible());
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(doc.pages.empty());
    // Without updates the range screen has no period to offer; it says so on preview and closes.
    sql(QStringLiteral("delete from qvcntr where c8comp = 'ABC'"));
    openItem("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        dialogs->clear();
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
        EXPECT_FALSE(d->isVisible());
    });
    // The opening range of 1 to 3 has been overwritten in the shared context, so a later report
    // does not inherit periods that have no update.
    EXPECT_EQ(ctx().fromperiod, 0);
    EXPECT_EQ(ctx().toperiod, 0);
    EXPECT_TRUE(doc.pages.empty());
}

// The levies of the current period: pay point 001 has totals in period 4, 002 none; 00002 is
// absent, 00004 no longer current; XYZ holds the same numbers.
class MandevScreen : public StatsScreens {
protected:
    void SetUp() override
    {
        StatsScreens::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            const double k = co == "ABC" ? 1 : 100;
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')"), {co});
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Farm')"), {co});
            sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross) values (?, '001', 2025, 4, 1)"), {co});
            // Of these four, 00001 alone passes all the tests of the report: present, current, and
            // at a pay point with totals in period 4.
            const struct {
                const char *ppt, *number, *absent, *current;
            } pm[] = {{"001", "00001", "N", "Y"}, {"001", "00002", "Y", "Y"}, {"001", "00004", "N", "N"}, {"002", "00003", "N", "Y"}};
            for (const auto& r : pm)
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fullname, p5absent, p5current, p5herenow, "
                                   "p5endyr) values (?, ?, ?, 'Name', ?, ?, ?, 'Y', 0)"),
                    {co, QString::fromLatin1(r.ppt), QString::fromLatin1(r.number), QStringLiteral("Employee ") + QString::fromLatin1(r.number),
                     QString::fromLatin1(r.absent), QString::fromLatin1(r.current)});
            // 00003 is missing from this list because the base set-up has already given it a qvmtd
            // row; its gross is changed by the updates below.
            for (const char* number : {"00001", "00002", "00004"})
                sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3gross, m3ben, m3pensionc, m3func, m3mandev, m3stds, m3nstgr, "
                                   "m3usdmandev) values (?, ?, ?, 10, 20, 2, 11.32, 5.66, 50, 0.5)"),
                    {co, QString::fromLatin1(number), 1000 * k});
            sql(QStringLiteral("update qvmtd set m3gross = 900 where m3number = '00003'"));
        }
        // Must come after the loop. The update inside it names no company, so the pass for XYZ
        // sets ABC back to 900 as well; done here, ABC ends at 700 and XYZ at 900.
        sql(QStringLiteral("update qvmtd set m3gross = 700 where m3comp = 'ABC' and m3number = '00003'"));
    }
    void open(std::function<void(QDialog*)> body) { openItem("reports_currentdeductions_mandevstdslevy", "Tqvqkmandev", std::move(body)); }
    // Returns a marker text for a file that cannot be opened, so that a failed check tells a
    // missing file from an empty one.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
};

TEST_F(MandevScreen, SpreadsheetStaysOpenAndPreviewCloses)
{
    QString file;
    open([&](QDialog* d) {
        // F8 writes a spreadsheet on this screen and leaves it open, unlike the mining return,
        // where the same key prints and closes.
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(d->isVisible());
        // The cast depends on the class name that openItem was given; the two have to stay the
        // same class.
        file = static_cast<qv::Tqvqkmandev*>(d)->lastFile();
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Current Mandev and Stds Levies ZIG" + qv::vars().filedate);
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(file.startsWith(root.path())) << file.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(file.endsWith(".csv"));
    // Four lines each end in a newline, so the split gives five parts and the last one is empty.
    const QList<QByteArray> rows = read(file).split('\n');
    // Titles, captions, 00001 (the absentee, the former employee and pay point 002 left out), totals.
    ASSERT_EQ(rows.size(), 5) << read(file).toStdString();
    // The 22 is the pension of 20 plus the 2 of m3func, and 1,032 is 1000 gross + 10 benefits +
    // 22.
    EXPECT_TRUE(rows[2].startsWith("\"001\",\"Head Office\",\"00001\",\"Name\",\"\",\"\",\"1,000\",\"10\",\"22\",\"1,032\",\"11.32\""))
        << rows[2].toStdString();
    EXPECT_TRUE(rows[3].startsWith("\"-----\",\"Company Totals\",\"1\",\"Employees Printed\"")) << rows[3].toStdString();
    const QStringList lines = pageLines(doc);
    EXPECT_TRUE(lines.join('\n').contains("Current Mandev & Stds Levy")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.join('\n').contains("Stds Levy")) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains("Total US$")) << lines.join('\n').toStdString();   // one currency
    EXPECT_EQ(ctx().absentmode, "N");
}

TEST_F(MandevScreen, BothCurrenciesPrintTheTwoCurrencyLayout)
{
    // The setting is changed both in the loaded context and in its table, so the two agree
    // whichever one is read.
    ctx().p7flag122 = QStringLiteral("E");
    sql(QStringLiteral("update qvparam set p7flag122 = 'E'"));
    open([&](QDialog* d) {
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Current Mandev and Stds Levies Both Currencies" + qv::vars().filedate);
    });
    const QString text = pageLines(doc).join('\n');
    EXPECT_TRUE(text.contains("Total US$")) << text.toStdString();
    EXPECT_TRUE(text.contains("1,032")) << text.toStdString();
}

// The month-end set's call: no screen, the range it set kept, the output it named.
TEST_F(MandevScreen, MonthEndSetWritesThePdfOfItsRange)
{
    // Pay point 002 has no totals in period 4, so the chosen range holds nobody to print and the
    // PDF is still written with its totals line.
    ctx().fromppt = QStringLiteral("002");
    ctx().toppt = QStringLiteral("002");
    ctx().printmode = QStringLiteral("F");
    ASSERT_TRUE(qv::d45mandev()) << dialogs->texts().join('|').toStdString();
    const QString file = QDir(ctx().pdffolder).filePath("ABC Current Mandev and Stds Levies ZIG" + qv::vars().filedate + ".pdf");
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const QString text = qvtest::pdfPageLines(file, 1).join('\n');
    EXPECT_TRUE(text.contains("Current Mandev & Stds Levy")) << text.toStdString();
    EXPECT_FALSE(text.contains("Employee 00001")) << text.toStdString();   // pay point 001 is outside the range
    EXPECT_TRUE(text.contains("Company Totals")) << text.toStdString();
    // A separate allowance run: no levy file and no message.
    ASSERT_TRUE(QFile::remove(file));
    // The PDF of the first call has been deleted just above; otherwise the check that no file
    // exists would find the old one.
    ctx().c2f6 = QStringLiteral("Y");
    dialogs->clear();
    EXPECT_FALSE(qv::d45mandev());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
}

// The quarterly statistics of the first quarter: the transaction rows of the base fixture (00001
// male, 00002 absent and female) paid in January and February, in ZWG only.
class QuarterScreen : public StatsScreens {
protected:
    void SetUp() override
    {
        StatsScreens::SetUp();
        for (const char* comp : {"ABC", "XYZ"})
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')"), {QString::fromLatin1(comp)});
        // Period 1 gets a January pay day and the other rows one in February, which places all the
        // transactions in the first quarter. March has none, although it belongs to the quarter.
        sql(QStringLiteral("update qvtran set t1actyear = 2025, t1paydate = case t1period when 1 then '31/01/2025' else '28/02/2025' end"));
        // A marker row of the other company. The run must leave its 77 alone, which is checked
        // after the spreadsheet has been written.
        sql(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z20k) values ('XYZ', 'Perms', 77)"));
    }
    void open(std::function<void(QDialog*)> body)
    {
        openItem("reports_reportsbyperiod_govtstats_quarterlystats", "Tqvqquarter", std::move(body));
    }
};

TEST_F(QuarterScreen, SpreadsheetOfTheFirstQuarterFromItsMenuItem)
{
    QString file;
    open([&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbquarter")->currentText(), "1");   // the last update's pay day is in March
        EXPECT_EQ(c(d, "cmbcombine")->currentText(), "Combine");
        EXPECT_EQ(c(d, "cmbnostra")->currentText(), "ZWG");
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Quarterly Stats1 2025 Combine ZWG");
        EXPECT_EQ(d->findChild<QLabel*>("lblfrom")->text(), "Salary Statistics for the period from January to March");
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(d->isVisible());   // the screen stays for another run
        file = static_cast<qv::Tqvqquarter*>(d)->lastFile();
    });
    ASSERT_TRUE(file.startsWith(root.path())) << file.toStdString() << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(file.endsWith("/ABC Quarterly Stats1 2025 Combine ZWG.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray csv = f.readAll();
    const int run = csv.indexOf("\"Run on ");
    // A missing stamp gives -1, and the replacement below would then work from a wrong position,
    // so the test stops here.
    ASSERT_GT(run, 0);
    // The run date changes daily, so the cell is overwritten with fixed text. Its length is 19:
    // two quotes, the 7 characters of "Run on " and a date of 10.
    csv.replace(run, 19, "\"Run on dd/mm/yyyy\"");
    // Amounts are in whole units: 1000 + 1000 for the man, and 500.25 shown as 500 for the woman.
    // With pensions of 100 and 25 the total is 2,625. Employee 00003 has no transaction and is
    // missing from the counts.
    const QByteArray expected =
        "\"Toskane\",\"" + ctx().versioncaption.toLatin1() + "\",\"ABC\",\"Abc Ltd\",\"Salary Statistics for the period from January to March of 2025\","
        "\"Quarterly Stats\",\"Run on dd/mm/yyyy\",\"Printed Pay Points 001\",\"\",\"\",\"\",\"\"\r\n"
        "\"Empl Type\",\"Male\",\"Female\",\"Wages M\",\"Wages F\",\"Pen/MAid M\",\"Pen/MAid F\",\"Housing M\",\"Housing F\","
        "\"Benefits M\",\"Benefits F\",\"Total\"\r\n"
        "\"Direc\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r\n"
        "\"Perms\",\"1\",\"1\",\"2,000\",\"500\",\"100\",\"25\",\"0\",\"0\",\"0\",\"0\",\"2,625\"\r\n"
        "\"Temps\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r\n"
        "\"Casul\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r\n"
        "\"Contr\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r\n"
        "\"Totals\",\"1\",\"1\",\"2,000\",\"500\",\"100\",\"25\",\"0\",\"0\",\"0\",\"0\",\"2,625\"\r\n";
    EXPECT_EQ(csv.toStdString(), expected.toStdString());
    EXPECT_EQ(text(QStringLiteral("select c4z20k from qvcoin where c4comp = 'XYZ' and c4number = 'Perms'")), "77");
    EXPECT_EQ(ctx().absentmode, "N");
}

TEST_F(QuarterScreen, OptionBoxesAndAYearWithoutUpdates)
{
    open([&](QDialog* d) {
        // A quarter that is not in the list is refused and the box goes back to 1.
        typeInto(c(d, "cmbquarter"), "7");
        EXPECT_EQ(c(d, "cmbquarter")->currentText(), "1");
        choose(c(d, "cmbquarter"), "3");
        EXPECT_EQ(d->findChild<QLabel*>("lblfrom")->text(), "Salary Statistics for the period from July to September");
        choose(c(d, "cmbcombine"), "Separate");
        choose(c(d, "cmbnostra"), "US$");
        // The file name follows the three boxes, so quarter 3, "Separate" and "US$" all appear in
        // it.
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Quarterly Stats3 2025 Separate US$");
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        const QString t = pageLines(doc).join('\n');
        EXPECT_TRUE(t.contains("Salary Statistics for the period from July to September of 2025")) << t.toStdString();
        // No transaction falls in July to September, yet the report is still printed, with zeros
        // in its eleven columns.
        EXPECT_TRUE(t.contains("Totals|0|0|0|0|0|0|0|0|0|0|0")) << t.toStdString();
    });
    // XYZ keeps its updates, so the refusal shows that the screen looks for those of the company
    // in hand.
    sql(QStringLiteral("delete from qvcntr where c8comp = 'ABC'"));
    open([&](QDialog* d) {
        dialogs->clear();
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
        EXPECT_FALSE(d->isVisible());
    });
}

} // namespace
