// The YTD Reports screen for the Complete YTD Totals, driven offscreen: its period range and file
// name, the spreadsheet run after its question, the duplicate TIN refusal, a failed run reported
// once with nothing kept, and the printed forms not offered.
#include "screens/returns/qveytdreportscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"
#include "reports/commonrun.h"
#include "reports/reportcatalogues.h"
#include "screens/common/rangehandlers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class YtdReportsScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG122 = 'A', P7FLAG87 = 'Y'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        const char* const paydays[] = {"31/01/2025", "28/02/2025", "31/03/2025"};
        for (int p = 1; p <= 3; ++p) {
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3SEM) values "
                "('ABC', 2025, ?, ?, ?, 1, '1')",
                {p, QString::fromLatin1(paydays[p - 1]), QString::fromLatin1(paydays[p - 1])});
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'A')",
                {p});
        }
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
                {p, QString::fromLatin1(paydays[p - 1])});
        employee("00001", "Moyo", "Tendai", "2000111111");
        sql("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1SEM) values "
            "('ABC', '00001', 2025, 1, 1, 0, 1200, '1')");
        sql("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1SEM) values "
            "('ABC', '00001', 2025, 2, 1, 0, 1234.5, '1')");
        sql("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2SEM) values "
            "('ABC', '00001', 2025, 1, 2, 100, 100.25, '1')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().reportno = 2;
    }
    void employee(const QString& number, const QString& surname, const QString& first, const QString& tin)
    {
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1SURNAME, M1NAME, M1FIRST, M1TINNO) values "
            "('ABC', ?, '001', ?, ?, ?, ?)",
            {number, surname, surname, first, tin});
    }
    std::unique_ptr<qv::Tqveytdreport> open()
    {
        auto s = std::make_unique<qv::Tqveytdreport>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString csvPath(const QString& name) { return QDir(ctx().csvfolder).filePath(name + ".csv"); }
    int totalsRows() { return value("select count(*) from qvytdtotals where y10comp = 'ABC'").toInt(); }
};

// The report's name and its file name's short name are the catalogue's of the year-to-date returns.
TEST_F(YtdReportsScreen, NamesComeFromTheReturnsCatalogue)
{
    qv::h40ytdnames();
    const qv::ReportCatalogues& names = qv::reportCatalogues();
    for (int report : {2, 10, 11, 12, 13, 14, 15, 16}) {
        SCOPED_TRACE(report);
        ctx().reportno = report;
        auto s = open();
        ASSERT_FALSE(names.ytdreportnames[size_t(report)].isEmpty());
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtrepname")->text(), names.ytdreportnames[size_t(report)]);
        if (report != 10)   // the TaRMS return names its file by its own rule
            EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith("ABC " + names.ytdreportfiles[size_t(report)]))
                << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    }
}

// Each report offers the outputs it has and no other: none answers "not in this version".
TEST_F(YtdReportsScreen, OnlyTheReportsOwnOutputsAreOffered)
{
    struct Case {
        int report;
        bool preview, pdf, excel;
    } cases[] = {{2, true, true, true},    {10, false, false, true}, {11, false, false, true}, {14, false, false, true},
                 {12, false, false, false}, {13, false, false, false}, {15, false, false, false}, {16, false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        ctx().reportno = k.report;
        auto s = open();
        EXPECT_EQ(child<QPushButton>(s.get(), "btnpreview")->isVisible(), k.preview);
        EXPECT_EQ(child<QPushButton>(s.get(), "btnpdf")->isVisible(), k.pdf);
        EXPECT_EQ(child<QPushButton>(s.get(), "btnexcel")->isVisible(), k.excel);
        EXPECT_TRUE(child<QPushButton>(s.get(), "btnexit")->isVisible());
        if (!k.excel) {
            // Their keys do nothing either.
            dialogs->clear();
            for (int key : {Qt::Key_F5, Qt::Key_F10, Qt::Key_F8}) {
                QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(s.get(), &e);
            }
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        }
        // The year box is shown but for the employee lists read from ZIMRA's file and report 11.
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtscryear")->isVisible(), k.report != 11 && k.report != 12);
    }
}

// The period boxes open the period-range dialog for their end of the range; the range chosen names
// the file, held to the year's updated periods; cancelled, nothing changes.
TEST_F(YtdReportsScreen, ThePeriodBoxesOpenThePeriodRangeDialog)
{
    const auto saved = qv::rangeDialogs();
    QStringList kinds;
    bool accept = true;
    qv::rangeDialogs().showperiodrange = [&] {
        kinds << ctx().kindletter;
        ctx().fromperiod = 2;
        ctx().toperiod = 9;   // past the updates
        return accept;
    };
    auto s = open();
    ASSERT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "1");
    ASSERT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "2");
    const auto click = [](QWidget* w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    accept = false;
    click(child<QLineEdit>(s.get(), "edtfromperiod"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "1") << "cancelled";
    accept = true;
    click(child<QLineEdit>(s.get(), "edttoperiod"));
    EXPECT_EQ(kinds, (QStringList{"F", "T"}));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC YTD Totals 2025 Per 2");
    qv::rangeDialogs() = saved;
}

TEST_F(YtdReportsScreen, SpreadsheetOfTheYearAfterTheQuestion)
{
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtrepname")->text(), "Complete YTD Totals");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC YTD Totals 2025 Per 1-2");

    dialogs->answer(qv::Answer::No);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(totalsRows(), 0);
    EXPECT_TRUE(s->isVisible());

    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    const QString file = csvPath("ABC YTD Totals 2025 Per 1-2");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "00001,001,Moyo,Tendai,2434.5,0,0,2434.5,2434.5,100.25,100.25,2334.25,2334.25,0,0\r");
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                             "Are you sure you want to Create this Excel File?", qv::writtenNotice(file)}));
    EXPECT_GT(totalsRows(), 0);
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

TEST_F(YtdReportsScreen, ShortTimeAndSemesterInTheFileName)
{
    auto s = open();
    auto* shorttime = child<QComboBox>(s.get(), "cmbshorttime");
    shorttime->setCurrentText("Yes");
    s->cmbshorttimeChange();
    auto* sem = child<QComboBox>(s.get(), "cmbsem");
    sem->setCurrentText("1");
    s->cmbsemChange();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC YTD Totals 2025 Per 1-2 Semester 1 STime");
    auto* range = child<QComboBox>(s.get(), "cmbrange");
    range->setCurrentText("No");
    s->cmbrangeChange();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC YTD Totals 2025 Per 2 STime");
}

// The report's own controls: the TaRMS return's FAQ button opens its help article (the address a
// setting) and F1 shows and hides its help panel; report 11's check version offers the ID sort;
// report 2's PDF goes into the PDF folder the box names.
TEST_F(YtdReportsScreen, TheReportsOwnHelpSortAndFolder)
{
    QStringList opened;
    qv::setWebLinkOpener([&](const QString& link) { opened << link; });
    ctx().reportno = 10;
    {
        auto s = open();
        QPushButton* faq = child<QPushButton>(s.get(), "btnfaq");
        ASSERT_TRUE(faq->isVisible());
        faq->click();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.value(0).startsWith("https://")) << opened.join('|').toStdString();
        QLabel* help = s->findChild<QLabel*>("lblhelp");
        ASSERT_NE(help, nullptr);
        EXPECT_FALSE(help->isVisible());
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(s.get(), &f1);
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(help->text().startsWith("This program produces an export for ZIMRA Paye Remittance via TaRMS"));
        QApplication::sendEvent(s.get(), &f1);
        EXPECT_FALSE(help->isVisible());
    }
    qv::setWebLinkOpener({});
    ctx().reportno = 11;
    {
        auto s = open();
        EXPECT_FALSE(child<QPushButton>(s.get(), "btnfaq")->isVisible());
        auto* idno = child<QComboBox>(s.get(), "cmbidno");
        EXPECT_FALSE(idno->isVisible());
        child<QComboBox>(s.get(), "cmbempno")->setCurrentText("Yes");
        s->cmbshorttimeChange();
        EXPECT_TRUE(idno->isVisible());
    }
    ctx().reportno = 2;
    auto s = open();
    QLineEdit* folder = child<QLineEdit>(s.get(), "edtpfolder");
    ASSERT_TRUE(folder->isVisible());
    const QString chosen = QDir(ctx().csvfolder).filePath("chosen pdf");
    folder->setText(chosen);
    emit folder->editingFinished();
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(QFileInfo(s->lastFile()).absolutePath(), QFileInfo(chosen).absoluteFilePath()) << s->lastFile().toStdString();
    EXPECT_TRUE(QFile::exists(s->lastFile()));
}

// A run shows its status: the year's employees before it, its start and current time as
// hh:mm:ss, the employees it created, and the gauge only while it runs.
TEST_F(YtdReportsScreen, TheRunShowsItsStatus)
{
    employee("00002", "Banda", "Chipo", "2000222222");
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtytdcount")->text(), "2");
    auto* gauge = s->findChild<QWidget*>("gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->isVisible());
    bool gaugeShown = false;
    auto conn = QObject::connect(&qv::progress(), &qv::Progress::changed, s.get(), [&] { gaugeShown = gaugeShown || gauge->isVisible(); });
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    QObject::disconnect(conn);
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const char* name : {"edtstarttime", "edtcurrenttime"})
        EXPECT_TRUE(clock.match(child<QLineEdit>(s.get(), name)->text()).hasMatch()) << name;
    EXPECT_EQ(s->findChild<QLabel*>("lblcount")->text(), "Employees Created");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcount")->text(), "2");
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_TRUE(gaugeShown) << "the gauge while the run steps";
}

TEST_F(YtdReportsScreen, DuplicateTinsRefuseTheRun)
{
    employee("00002", "Banda", "Chipo", "2000111111");
    employee("00003", "Dube", "Ann", "");
    employee("00004", "Ncube", "Sam", "");
    auto s = open();
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts()[1], "Duplicate TIN Numbers found:\n\nTIN: 2000111111 - Chipo Banda\n"
                                   "TIN: 2000111111 - Tendai Moyo\n\nPlease correct these before creating the TaRMS report");
    EXPECT_EQ(totalsRows(), 0);
    EXPECT_FALSE(QFile::exists(csvPath("ABC YTD Totals 2025 Per 1-2")));
    EXPECT_EQ(s->result(), QDialog::Rejected);
}

TEST_F(YtdReportsScreen, FailedRunIsReportedOnceAndKeepsNothing)
{
    sql("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2SEM) values "
        "('ABC', '00001', 2025, 2, 3, 520, 10, '1')");
    auto s = open();
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts()[1].contains("deduction code 520")) << dialogs->texts()[1].toStdString();
    EXPECT_EQ(totalsRows(), 0);
    EXPECT_FALSE(QFile::exists(csvPath("ABC YTD Totals 2025 Per 1-2")));
    EXPECT_TRUE(s->isVisible());
}

TEST_F(YtdReportsScreen, PdfOfTheTotalsSetsTheReadyMarkAndTaxYear)
{
    sql("update QVQUEST set Q1FLAG52 = 'N' where Q1COMP = 'ABC'");
    sql("update QVPARAM set P7TAXYEAR = 2024 where P7COMP = 'ABC'");
    auto s = open();
    dialogs->answer(qv::Answer::No);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(totalsRows(), 0);
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(s->lastFile(), QDir(ctx().pdffolder).filePath("ABC YTD Totals 2025 Per 1-2.pdf"));
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this PDF?", "Are you sure you want to Create this PDF?",
                                             qv::writtenNotice(s->lastFile())}));
    QProcess p;
    p.start("pdftotext", {"-layout", s->lastFile(), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The words as printed, each run of blanks one blank: how far apart pdftotext sets two words
    // depends on the font's widths, not on what the page says.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains("Employee 00001") && text.contains("Tendai Moyo")) << text.toStdString();
    EXPECT_TRUE(text.contains("2,434.50")) << text.toStdString();
    EXPECT_TRUE(text.contains("Company Totals")) << text.toStdString();
    EXPECT_GT(totalsRows(), 0);
    EXPECT_EQ(value("select q1flag52 from qvquest where q1comp = 'ABC'").toString().trimmed(), "A");
    EXPECT_EQ(value("select p7taxyear from qvparam where p7comp = 'ABC'").toInt(), 2025);
    EXPECT_TRUE(s->isVisible());  // the screen stays open after a printed run
}

TEST_F(YtdReportsScreen, EmployeeListsForZimra)
{
    sql("update QVMASTER set M1CURRENT = 'Y'");
    // Report 14: the TIN template under the pay date's name.
    ctx().reportno = 14;
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "Tin Number Template");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC Tin No Template -  310325");
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    QFile f(csvPath("ABC Tin No Template -  310325"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(f.readAll(), "Pay Point,Employee,Tin Number, Zimra Name,First Name,Last Name\r\n"
                           "001,00001,2000111111,,Tendai,Moyo\r\n");
    EXPECT_EQ(s->result(), QDialog::Accepted);
    s.reset();

    // Report 11, check version: its own headings in a workbook; the text goes.
    ctx().reportno = 11;
    auto t = open();
    child<QComboBox>(t.get(), "cmbempno")->setCurrentText("Yes");
    t->cmbshorttimeChange();
    EXPECT_EQ(child<QLineEdit>(t.get(), "edtfilename")->text(), "ABC Zimra Upload -  310325 EmpNo");
    child<QPushButton>(t.get(), "btnexcel")->click();
    EXPECT_EQ(dialogs->texts().last(), "Zimra Export Upload Complete!\n" + qv::writtenNotice(t->lastFile()));
    EXPECT_FALSE(QFile::exists(csvPath("ABC Zimra Upload -  310325 EmpNo")));
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(t->lastFile(), book));
    EXPECT_EQ(qv::cellText(book.sheets.at(0).cell(1, 1)), "Pay Point");
    EXPECT_EQ(qv::cellText(book.sheets.at(0).cell(2, 6)), "Moyo");
    t.reset();

    // Report 12: the chosen list beside the employees, nothing stored.
    ctx().reportno = 12;
    auto u = open();
    {
        QFile l(csvPath("zimra list"));
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.write("3000111111,TENDAI MOYO\r\n");
    }
    u->FormActivate();
    auto* files = child<QListWidget>(u.get(), "ListView1");
    ASSERT_TRUE(files->isVisible());
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < files->count(); ++i)
        if (files->item(i)->text().startsWith("zimra list.csv"))
            item = files->item(i);
    ASSERT_NE(item, nullptr);
    files->setCurrentItem(item);
    u->ListView1Click();
    EXPECT_EQ(child<QLineEdit>(u.get(), "edtfilename")->text(), "ABC Zimra Tin Nos -  310325");
    child<QPushButton>(u.get(), "btnread")->click();
    QFile out(csvPath("ABC Zimra Tin Nos -  310325"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(out.readAll().split('\n').at(1), "001,00001,3000111111,TENDAI MOYO,,Tendai,Moyo\r");
    EXPECT_EQ(value("select m1tinno from qvmaster where m1number = '00001'").toString(), "2000111111");
}

} // namespace

namespace {

class TarmsScreen : public YtdReportsScreen {
protected:
    void SetUp() override
    {
        YtdReportsScreen::SetUp();
        ctx().reportno = 10;
        ctx().periodrange = "Y";
        ctx().ytdexportflag = "N";
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL) values ('ABC', '00001', 2025, 1, 1200)");
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL) values ('ABC', '00001', 2025, 2, 34.5)");
        sql("update QVMASTER set M1IDNO = '63-123456A78' where M1NUMBER = '00001'");
    }
};

TEST_F(TarmsScreen, YearExportWritesTheWorkbookAfterTheQuestion)
{
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbempno")->currentText(), "Yes");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC TaRMS 2025 Per 1-2 with IDs FDS EmpNo");
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                             "Tarms Export Complete!\n" + qv::writtenNotice(s->lastFile())}));
    EXPECT_FALSE(QFile::exists(csvPath("ABC TaRMS 2025 Per 1-2 with IDs FDS EmpNo")));
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(s->lastFile(), book));
    const qv::Worksheet& sheet = book.sheets.at(0);
    EXPECT_EQ(qv::cellText(sheet.cell(1, 5)), "Employee No");   // the check version keeps its own headings
    EXPECT_EQ(qv::cellText(sheet.cell(2, 1)), "2000111111");
    EXPECT_EQ(qv::cellText(sheet.cell(2, 2)), "63-123456A78");
    EXPECT_EQ(qv::cellText(sheet.cell(2, 3)), "Tendai Moyo");
    EXPECT_EQ(qv::cellText(sheet.cell(2, 4)), "USD");
    EXPECT_DOUBLE_EQ(sheet.cell(2, 7).toDouble(), 1234.5);   // periods 1 and 2, US$ only
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

// A new installation has none of ZIMRA's templates: the upload version is still made, its
// workbook headed by the program's own headings, and the run says it is complete.
TEST_F(TarmsScreen, WithoutZimrasTemplatesTheReturnKeepsItsOwnHeadings)
{
    for (const char* name : {"paye_template_2.xlsx", "paye_template_3.xlsx"})
        QFile::remove(QDir(qv::progFolder()).filePath(QString::fromLatin1(name)));
    for (const char* ids : {"Yes", "No"}) {
        SCOPED_TRACE(ids);
        dialogs->clear();
        auto s = open();
        child<QComboBox>(s.get(), "cmbempno")->setCurrentText("No");
        child<QComboBox>(s.get(), "cmbtemplate")->setCurrentText(QString::fromLatin1(ids));
        dialogs->answer(qv::Answer::Yes);
        child<QPushButton>(s.get(), "btnexcel")->click();
        EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                                 "Tarms Export Complete!\n" + qv::writtenNotice(s->lastFile())}));
        qv::Workbook book;
        ASSERT_TRUE(qv::readXlsx(s->lastFile(), book));
        const qv::Worksheet& sheet = book.sheets.at(0);
        EXPECT_EQ(qv::cellText(sheet.cell(2, 1)), "2000111111");
        EXPECT_EQ(qv::cellText(sheet.cell(1, QLatin1String(ids) == QLatin1String("Yes") ? 5 : 4)),
                  "Current Salary, wages, fees, Commissions etc (regular earnings)");
    }
}

// The month-end set's TaRMS return: the menu item's switches whatever was left (the current period
// of a monthly payroll), no question, no window; duplicate TINs refuse it as on the screen.
TEST_F(TarmsScreen, TheMonthEndSetsReturnWithoutTheQuestion)
{
    ctx().reportno = 2;
    ctx().ytdexportflag = "Y";
    // The installation's template of the return with ID numbers.
    qv::Workbook templ;
    templ.sheets.emplace_back();
    templ.sheets[0].name = "Sheet1";
    templ.sheets[0].setCell(1, 1, "TIN");
    QDir().mkpath(qv::progFolder());
    ASSERT_TRUE(qv::writeXlsx(QDir(qv::progFolder()).filePath("paye_template_3.xlsx"), templ));
    qv::Tqveytdreport form;
    ASSERT_TRUE(form.monthEndTarms()) << dialogs->texts().join('|').toStdString();
    // Outside the month-end set, which names its files itself, the return names its workbook.
    EXPECT_EQ(dialogs->texts(), QStringList({"Tarms Export Complete!\n" + qv::writtenNotice(form.lastFile())}));
    EXPECT_EQ(ctx().ytdexportflag, "N");
    EXPECT_FALSE(form.isVisible());
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(form.lastFile(), book)) << form.lastFile().toStdString();
    // The current period of a monthly payroll, on the installation's template.
    EXPECT_EQ(QFileInfo(form.lastFile()).fileName(), "ABC TaRMS 2025 Per 3 with IDs FDS.xlsx");
    EXPECT_EQ(qv::cellText(book.sheets.at(0).cell(1, 1)), "TIN");
    // Two employees with one TIN: said so, nothing written.
    employee("00002", "Banda", "Chipo", "2000111111");
    dialogs->clear();
    ASSERT_TRUE(QFile::remove(form.lastFile()));
    EXPECT_FALSE(qv::d95tarms());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("TIN")) << dialogs->last().toStdString();
    EXPECT_FALSE(QFile::exists(form.lastFile()));
}

TEST_F(TarmsScreen, OriginalLayoutStoresTheRecordsAndListsThem)
{
    ctx().ytdexportflag = "Y";
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC TaRMS 2025 Per 1-2 with IDNos FDS EmpNo");
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(s->lastFile(), csvPath("ABC TaRMS 2025 Per 1-2 with IDNos FDS EmpNo"));
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                             "Zimra Export Upload Complete!\n" + qv::writtenNotice(s->lastFile())}));
    EXPECT_TRUE(QFile::exists(s->lastFile()));
    EXPECT_EQ(value("select p5fmedaid from qvpmaster where p5comp = 'ABC' and p5number = '00001'").toString().trimmed(), "Y");
    EXPECT_DOUBLE_EQ(value("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = '00001'").toDouble(), 1234.5);
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

} // namespace

namespace {

TEST_F(YtdReportsScreen, PayeAmountsImportFromTheChosenFile)
{
    ctx().reportno = 15;
    sql("insert into QVMONEY (M2COMP, M2NUMBER, M2ZWGADJUST, M2USDADJUST) values ('ABC', '00001', 5, 6)");
    qv::b58companyfolder();
    QDir().mkpath(ctx().csvfolder);
    const QString path = QDir(ctx().csvfolder).filePath("zimra paye.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Ppt,Number,ZWG,US$,Name,\r\n001,00001,\"1,200.00\",7.5,Moyo,\r\n001,00077,1,1,Ghost,\r\n");
    f.close();
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "Importing Zimra PAYE Amounts");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbadjustamts")->currentText(), "US$");   // a US$ company
    child<QComboBox>(s.get(), "cmbadjustamts")->setCurrentText("Both");
    auto* list = child<QListWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    s->ListView1Click();
    dialogs->answer(qv::Answer::No);
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(value("select m2zwgadjust from qvmoney where m2number = '00001'").toDouble(), 5.0);
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({"You are about to Import Zimra PAYE Amounts from " + path,
                           "You are about to Import Zimra PAYE Amounts from " + path,
                           "1 Zimra PAYE Amounts imported\n\nNot on file:\nLine 3: employee 00077 is not on file"}));
    EXPECT_EQ(value("select m2zwgadjust from qvmoney where m2number = '00001'").toDouble(), 1200.0);
    EXPECT_EQ(value("select m2usdadjust from qvmoney where m2number = '00001'").toDouble(), 7.5);
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

} // namespace

namespace {

TEST_F(YtdReportsScreen, CalculatedPayeImportFromZimrasWorkbook)
{
    ctx().reportno = 16;
    qv::b58companyfolder();
    QDir().mkpath(ctx().csvfolder);
    qv::Workbook book;
    book.sheets.emplace_back();
    const QVariantList head{"TIN", "Name", "Year", "Month", "PAYE USD", "PAYE ZWG", "AIDS USD", "AIDS ZWG"};
    const QVariantList line{"2000111111", "Moyo", 2025.0, "February", 100.0, 0.0, 3.0, 0.0};
    for (int c = 0; c < 8; ++c) {
        book.sheets[0].setCell(1, c + 1, head[c]);
        book.sheets[0].setCell(2, c + 1, line[c]);
    }
    const QString path = QDir(ctx().csvfolder).filePath("tarms paye.xlsx");
    ASSERT_TRUE(qv::writeXlsx(path, book));
    auto s = open();
    auto* list = child<QListWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    s->ListView1Click();
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"You are about to Import Import Zimra PAYE Amounts from Employee Earnings File from " + path,
                                             "ZIMRA CSV import complete."}));
    EXPECT_EQ(value("select z2zimrausd from qvzimratax where z2comp = 'ABC' and z2number = '00001' and z2year = 2025 "
                    "and z2month = 2").toDouble(),
              103.0);
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

} // namespace

namespace {

TEST_F(YtdReportsScreen, TinNumbersImportFromTheChosenFile)
{
    ctx().reportno = 13;
    sql("insert into QVPERSONAL (P6COMP, P6NUMBER) values ('ABC', '00001')");
    qv::b58companyfolder();
    QDir().mkpath(ctx().csvfolder);
    const QString path = QDir(ctx().csvfolder).filePath("tins.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Ppt,Number,Tin,Zimra Name,Surname,\r\n001,00001,2000999999,MOYO TENDAI,Moyo,\r\n");
    f.close();
    auto s = open();
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbempno")->currentText(), "Yes");
    auto* list = child<QListWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    s->ListView1Click();
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"You are about to Import Tin Number spreadsheet from " + path,
                                             "1 Tin Numbers imported"}));
    EXPECT_EQ(value("select m1tinno from qvmaster where m1number = '00001'").toString(), "2000999999");
    EXPECT_EQ(value("select p6zimraname from qvpersonal where p6number = '00001'").toString(), "MOYO TENDAI");
}

} // namespace
