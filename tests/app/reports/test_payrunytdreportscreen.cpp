// The YTD Reports screen over what the pay run stored: a company made by the take-on run paying in
// US$ only, two employees made through their own routine, two periods paid by pay generation and
// closed by the pay update and a third generated. The Complete YTD Totals spreadsheet's lines are
// each employee's stored year to date, its PDF prints them under the company's totals and marks
// the totals ready; the TaRMS return's workbook and its original layout carry each employee's
// stored salaries of the range. Run twice, the same file.
#include "common/outputnotices.h"
#include "common/connect.h"
#include "common/context.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "reports/user/reportcatalogues.h"
#include "screens/common/rangehandlers.h"
#include "common/startup.h"
#include "screens/returns/qveytdreportscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "platform/spreadsheet.h"

using namespace qv;

namespace {

struct PscYtdStaff {
    const char* number;
    const char* surname;
    const char* first;
    const char* tin;
    double salary;   // US$
};
const PscYtdStaff kPscYtdStaff[] = {
    {"    1", "Moyo", "Tendai", "2000111111", 1200},
    {"    2", "Banda", "Chipo", "2000222222", 850.5},
};

class PscYtdScreenRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        for (const PscYtdStaff& s : kPscYtdStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromLatin1(s.first), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            // The TIN and ID number as the employee screen saves them.
            exec(QStringLiteral("update qvmaster set m1tinno = ?, m1idno = ? where m1comp = 'ABC' and m1number = ?"),
                 {QString::fromLatin1(s.tin), QStringLiteral("63-12345%1A78").arg(number.trimmed()), number});
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().reportno = 2;
    }

    void TearDown() override
    {
        rangeDialogs() = {};
        setWebLinkOpener({});
        PayRunCompany::TearDown();
    }
    // A further employee made through his own routine, with his TIN as the employee screen saves it.
    void pscEmployee(const QString& number, const QString& surname, const QString& first, const QString& tin)
    {
        createEmployee(number, ppt, first, QStringLiteral("M"), surname);
        exec(QStringLiteral("update qvmaster set m1tinno = ? where m1comp = 'ABC' and m1number = ?"), {tin, number});
        dm().ibquorin.commit();
    }
    // The current pay date as the employee lists name their files: ddmmyy.
    static QString payDateKey()
    {
        const QStringList d = ctx().c2paydate.trimmed().split(QLatin1Char('/'));
        return d.size() == 3 ? d[0] + d[1] + d[2].right(2) : QString();
    }
    QString range() const
    {
        return closedPeriods.front() == closedPeriods.back()
                   ? QString::number(closedPeriods.back())
                   : QString::number(closedPeriods.front()) + QLatin1Char('-') + QString::number(closedPeriods.back());
    }
    // The employee's stored year to date of allowance code `code` over the closed periods.
    double storedAllow(const QString& number, int code)
    {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                  "and y1allow = ? and y1period between ? and ?"),
                   {number, historyYear, code, closedPeriods.front(), closedPeriods.back()});
    }
    // The employee's stored salaries of the closed periods in the history, US$ and local.
    double storedSalary(const QString& number)
    {
        return num(QStringLiteral("select coalesce(sum(coalesce(t1nstsalary, 0) + coalesce(t1netsal, 0)), 0) from qvtran "
                                  "where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?"),
                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
    }
    std::unique_ptr<Tqveytdreport> openScreen()
    {
        auto s = std::make_unique<Tqveytdreport>();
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
    QString csvPath(const QString& name) { return QDir(ctx().csvfolder).filePath(name + QStringLiteral(".csv")); }
    int totalsRows() { return scalar(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")).toInt(); }
    QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The spreadsheet of the year's closed periods after its question (No leaves nothing): each
// employee's line his stored salary of the range, his gross plus benefits and his net the sums and
// differences of his own cells; run twice, the same file.
TEST_F(PscYtdScreenRun, SpreadsheetLinesAreTheStoredYearToDate)
{
    auto s = openScreen();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtrepname")->text(), "Complete YTD Totals");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), QString::number(closedPeriods.front()));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), QString::number(closedPeriods.back()));
    const QString name = QStringLiteral("ABC YTD Totals %1 Per %2").arg(historyYear).arg(range());
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), name);

    dialogs->clear();
    dialogs->answer(Answer::No);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(totalsRows(), 0);
    EXPECT_FALSE(QFile::exists(csvPath(name)));

    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    const QString file = csvPath(name);
    const QByteArray first = readAll(file);
    ASSERT_FALSE(first.isEmpty()) << file.toStdString() << " " << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().last(), writtenNotice(file));
    EXPECT_GT(totalsRows(), 0);
    EXPECT_EQ(s->result(), QDialog::Accepted);

    const QList<QByteArray> lines = first.split('\n');
    ASSERT_EQ(lines.size(), 2 + int(std::size(kPscYtdStaff)) + 1) << first.toStdString();
    for (const PscYtdStaff& st : kPscYtdStaff) {
        const QString number = QString::fromLatin1(st.number);
        SCOPED_TRACE(number.toStdString());
        QStringList cells;
        for (const QByteArray& l : lines)
            if (l.startsWith(number.toLatin1() + ','))
                cells = QString::fromLatin1(l.trimmed()).split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 15) << "his one line";
        EXPECT_EQ(cells[1], ppt.trimmed().rightJustified(3, QLatin1Char(' '))) << "the pay point as stored";
        EXPECT_EQ(cells[2], QLatin1String(st.surname));
        EXPECT_EQ(cells[3], QLatin1String(st.first));
        const double salary = storedAllow(number, 0);
        ASSERT_GT(cents(salary), 0) << "the run stored his salary";
        EXPECT_EQ(cents(cells[4].toDouble()), cents(salary)) << "his salary cell";
        EXPECT_EQ(cents(cells[4].toDouble()), cents(storedSalary(number))) << "the history's salaries of the range";
        EXPECT_EQ(cents(cells[8].toDouble()), cents(cells[7].toDouble() + cells[6].toDouble())) << "gross plus benefits";
        EXPECT_EQ(cents(cells[11].toDouble()), cents(cells[7].toDouble() - cells[10].toDouble())) << "net: gross less deductions";
        EXPECT_EQ(cents(cells[12].toDouble()), cents(cells[11].toDouble() + cells[6].toDouble())) << "net plus benefits";
    }

    // Again: the same file.
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(readAll(file), first);
}

// The PDF after its question (No leaves nothing) runs the totals with the ready mark and the
// company's tax year, prints each employee with his stored salary and the company's totals, and
// the screen stays open.
TEST_F(PscYtdScreenRun, PdfPrintsTheStoredFiguresAndSetsTheReadyMarkAndTaxYear)
{
    exec(QStringLiteral("update qvquest set q1flag52 = 'N' where q1comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7taxyear = ? where p7comp = 'ABC'"), {historyYear - 1});
    dm().ibquorin.commit();
    auto s = openScreen();
    dialogs->clear();
    dialogs->answer(Answer::No);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(totalsRows(), 0);
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(s->lastFile(), QDir(ctx().pdffolder).filePath(QStringLiteral("ABC YTD Totals %1 Per %2.pdf").arg(historyYear).arg(range())));
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this PDF?", "Are you sure you want to Create this PDF?",
                                             writtenNotice(s->lastFile())}));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), s->lastFile(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The words as printed, each run of blanks one blank: how far apart pdftotext sets two words
    // depends on the font's widths, not on what the page says.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    double company = 0;
    for (const PscYtdStaff& st : kPscYtdStaff) {
        const QString number = QString::fromLatin1(st.number);
        const double salary = storedAllow(number, 0);
        company += salary;
        EXPECT_TRUE(text.contains(QStringLiteral("Employee ") + number.trimmed())) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(st.first) + QLatin1Char(' ') + QLatin1String(st.surname))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(salary, 'f', 2))) << salary << " " << text.toStdString();
    }
    const int totalsAt = text.indexOf(QStringLiteral("Company Totals"));
    ASSERT_GE(totalsAt, 0) << text.toStdString();
    EXPECT_TRUE(text.mid(totalsAt).contains(QLocale(QLocale::English).toString(company, 'f', 2))) << company << " " << text.toStdString();
    EXPECT_GT(totalsRows(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select q1flag52 from qvquest where q1comp = 'ABC'")).toString().trimmed(), "A");
    EXPECT_EQ(scalar(QStringLiteral("select p7taxyear from qvparam where p7comp = 'ABC'")).toInt(), historyYear);
    EXPECT_TRUE(s->isVisible());
}

class PscTarmsScreenRun : public PscYtdScreenRun {
protected:
    void SetUp() override
    {
        PscYtdScreenRun::SetUp();
        if (HasFatalFailure())
            return;
        ctx().reportno = 10;
        ctx().periodrange = QStringLiteral("Y");
        ctx().ytdexportflag = QStringLiteral("N");
    }
};

// The year's return after its question: the check version's workbook, one row an employee with
// his TIN, ID number, name and currency, his salary the stored salaries of the closed periods.
TEST_F(PscTarmsScreenRun, YearExportCarriesTheStoredSalaries)
{
    auto s = openScreen();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), QString::number(closedPeriods.front()));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), QString::number(closedPeriods.back()));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbempno")->currentText(), "Yes");
    const QString name = QStringLiteral("ABC TaRMS %1 Per %2 with IDs FDS EmpNo").arg(historyYear).arg(range());
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), name);
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                             "Tarms Export Complete!\n" + writtenNotice(s->lastFile())}));
    EXPECT_FALSE(QFile::exists(csvPath(name)));
    Workbook book;
    ASSERT_TRUE(readXlsx(s->lastFile(), book));
    const Worksheet& sheet = book.sheets.at(0);
    EXPECT_EQ(cellText(sheet.cell(1, 5)), "Employee No");   // the check version keeps its own headings
    int found = 0;
    for (int row = 2; row <= 1 + int(std::size(kPscYtdStaff)); ++row) {
        for (const PscYtdStaff& st : kPscYtdStaff) {
            if (cellText(sheet.cell(row, 1)) != QLatin1String(st.tin))
                continue;
            ++found;
            const QString number = QString::fromLatin1(st.number);
            SCOPED_TRACE(number.toStdString());
            EXPECT_EQ(cellText(sheet.cell(row, 2)), QStringLiteral("63-12345%1A78").arg(number.trimmed()));
            EXPECT_EQ(cellText(sheet.cell(row, 3)), QLatin1String(st.first) + QLatin1Char(' ') + QLatin1String(st.surname));
            EXPECT_EQ(cellText(sheet.cell(row, 4)), "USD");
            const double salary = storedSalary(number);
            ASSERT_GT(cents(salary), 0);
            EXPECT_EQ(cents(sheet.cell(row, 7).toDouble()), cents(salary));
        }
    }
    EXPECT_EQ(found, int(std::size(kPscYtdStaff)));
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

// The original layout stores each employee's record of the return, his salary the stored
// salaries of the range, and lists them in the CSV folder.
TEST_F(PscTarmsScreenRun, OriginalLayoutStoresTheStoredSalaries)
{
    ctx().ytdexportflag = QStringLiteral("Y");
    auto s = openScreen();
    const QString name = QStringLiteral("ABC TaRMS %1 Per %2 with IDNos FDS EmpNo").arg(historyYear).arg(range());
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), name);
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    EXPECT_EQ(s->lastFile(), csvPath(name));
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                             "Zimra Export Upload Complete!\n" + writtenNotice(s->lastFile())}));
    EXPECT_TRUE(QFile::exists(s->lastFile()));
    for (const PscYtdStaff& st : kPscYtdStaff) {
        const QString number = QString::fromLatin1(st.number);
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5comp = 'ABC' and p5number = ?"), {number}).toString().trimmed(), "Y");
        const double salary = storedSalary(number);
        ASSERT_GT(cents(salary), 0);
        EXPECT_EQ(cents(num(QStringLiteral("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = ?"), {number})), cents(salary));
    }
    EXPECT_EQ(s->result(), QDialog::Accepted);
}


// The report's name and its file name's short name are the catalogue's of the year-to-date returns.
TEST_F(PscYtdScreenRun, NamesComeFromTheReturnsCatalogue)
{
    h40ytdnames();
    const ReportCatalogues& names = reportCatalogues();
    for (int report : {2, 10, 11, 12, 13, 14, 15, 16}) {
        SCOPED_TRACE(report);
        ctx().reportno = report;
        auto s = openScreen();
        ASSERT_FALSE(names.ytdreportnames[size_t(report)].isEmpty());
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtrepname")->text(), names.ytdreportnames[size_t(report)]);
        if (report != 10)   // the TaRMS return names its file by its own rule
            EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith("ABC " + names.ytdreportfiles[size_t(report)]))
                << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    }
}

// Each report offers the outputs it has and no other: none answers "not in this version".
TEST_F(PscYtdScreenRun, OnlyTheReportsOwnOutputsAreOffered)
{
    struct Case {
        int report;
        bool preview, pdf, excel;
    } cases[] = {{2, true, true, true},    {10, false, false, true}, {11, false, false, true}, {14, false, false, true},
                 {12, false, false, false}, {13, false, false, false}, {15, false, false, false}, {16, false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        ctx().reportno = k.report;
        auto s = openScreen();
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
TEST_F(PscYtdScreenRun, ThePeriodBoxesOpenThePeriodRangeDialog)
{
    const int last = closedPeriods.back();
    QStringList kinds;
    bool accept = true;
    rangeDialogs().showperiodrange = [&] {
        kinds << ctx().kindletter;
        ctx().fromperiod = last;
        ctx().toperiod = openPeriod + 3;   // past the updates
        return accept;
    };
    auto s = openScreen();
    ASSERT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), QString::number(closedPeriods.front()));
    ASSERT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), QString::number(last));
    const auto click = [](QWidget* w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    accept = false;
    click(child<QLineEdit>(s.get(), "edtfromperiod"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), QString::number(closedPeriods.front())) << "cancelled";
    accept = true;
    click(child<QLineEdit>(s.get(), "edttoperiod"));
    EXPECT_EQ(kinds, (QStringList{"F", "T"}));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), QString::number(last));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), QString::number(last));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), QStringLiteral("ABC YTD Totals %1 Per %2").arg(historyYear).arg(last));
}

TEST_F(PscYtdScreenRun, ShortTimeAndSemesterInTheFileName)
{
    auto s = openScreen();
    auto* shorttime = child<QComboBox>(s.get(), "cmbshorttime");
    shorttime->setCurrentText("Yes");
    s->cmbshorttimeChange();
    auto* sem = child<QComboBox>(s.get(), "cmbsem");
    sem->setCurrentText("1");
    s->cmbsemChange();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(),
              QStringLiteral("ABC YTD Totals %1 Per %2 Semester 1 STime").arg(historyYear).arg(range()));
    auto* whole = child<QComboBox>(s.get(), "cmbrange");
    whole->setCurrentText("No");
    s->cmbrangeChange();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), QString::number(closedPeriods.back()));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(),
              QStringLiteral("ABC YTD Totals %1 Per %2 STime").arg(historyYear).arg(closedPeriods.back()));
}

// The report's own controls: the TaRMS return's FAQ button opens its help article (the address a
// setting) and F1 shows and hides its help panel; report 11's check version offers the ID sort;
// report 2's PDF goes into the PDF folder the box names.
TEST_F(PscYtdScreenRun, TheReportsOwnHelpSortAndFolder)
{
    QStringList opened;
    setWebLinkOpener([&](const QString& link) { opened << link; });
    ctx().reportno = 10;
    {
        auto s = openScreen();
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
    setWebLinkOpener({});
    ctx().reportno = 11;
    {
        auto s = openScreen();
        EXPECT_FALSE(child<QPushButton>(s.get(), "btnfaq")->isVisible());
        auto* idno = child<QComboBox>(s.get(), "cmbidno");
        EXPECT_FALSE(idno->isVisible());
        child<QComboBox>(s.get(), "cmbempno")->setCurrentText("Yes");
        s->cmbshorttimeChange();
        EXPECT_TRUE(idno->isVisible());
    }
    ctx().reportno = 2;
    auto s = openScreen();
    QLineEdit* folder = child<QLineEdit>(s.get(), "edtpfolder");
    ASSERT_TRUE(folder->isVisible());
    const QString chosen = QDir(ctx().csvfolder).filePath("chosen pdf");
    folder->setText(chosen);
    emit folder->editingFinished();
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(QFileInfo(s->lastFile()).absolutePath(), QFileInfo(chosen).absoluteFilePath()) << s->lastFile().toStdString();
    EXPECT_TRUE(QFile::exists(s->lastFile()));
}

// A run shows its status: the year's employees before it, its start and current time as
// hh:mm:ss, the employees it created, and the gauge only while it runs.
TEST_F(PscYtdScreenRun, TheRunShowsItsStatus)
{
    auto s = openScreen();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtytdcount")->text(), QString::number(std::size(kPscYtdStaff)));
    auto* gauge = s->findChild<QWidget*>("gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->isVisible());
    bool gaugeShown = false;
    auto conn = QObject::connect(&progress(), &Progress::changed, s.get(), [&] { gaugeShown = gaugeShown || gauge->isVisible(); });
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    QObject::disconnect(conn);
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const char* name : {"edtstarttime", "edtcurrenttime"})
        EXPECT_TRUE(clock.match(child<QLineEdit>(s.get(), name)->text()).hasMatch()) << name;
    EXPECT_EQ(s->findChild<QLabel*>("lblcount")->text(), "Employees Created");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcount")->text(), QString::number(std::size(kPscYtdStaff)));
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_TRUE(gaugeShown) << "the gauge while the run steps";
}

TEST_F(PscYtdScreenRun, DuplicateTinsRefuseTheRun)
{
    pscEmployee(QStringLiteral("    3"), QStringLiteral("Dube"), QStringLiteral("Ann"), QStringLiteral("2000111111"));
    pscEmployee(QStringLiteral("    4"), QStringLiteral("Ncube"), QStringLiteral("Sam"), QString());
    pscEmployee(QStringLiteral("    5"), QStringLiteral("Sibanda"), QStringLiteral("Joe"), QString());
    auto s = openScreen();
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts()[1], "Duplicate TIN Numbers found:\n\nTIN: 2000111111 - Ann Dube\n"
                                   "TIN: 2000111111 - Tendai Moyo\n\nPlease correct these before creating the TaRMS report");
    EXPECT_EQ(totalsRows(), 0);
    EXPECT_FALSE(QFile::exists(csvPath(QStringLiteral("ABC YTD Totals %1 Per %2").arg(historyYear).arg(range()))));
    EXPECT_EQ(s->result(), QDialog::Rejected);
}

TEST_F(PscYtdScreenRun, FailedRunIsReportedOnceAndKeepsNothing)
{
    // A year-to-date line of a deduction code the company has no code row for: every code the
    // pay update posts has its row, so no run makes this line; it is written by hand.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2sem) "
                        "values ('ABC', '    1', ?, ?, 99, 520, 10, '1')"),
         {historyYear, closedPeriods.back()});
    dm().ibquorin.commit();
    auto s = openScreen();
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts()[1].contains("deduction code 520")) << dialogs->texts()[1].toStdString();
    EXPECT_EQ(totalsRows(), 0);
    EXPECT_FALSE(QFile::exists(csvPath(QStringLiteral("ABC YTD Totals %1 Per %2").arg(historyYear).arg(range()))));
    EXPECT_TRUE(s->isVisible());
}

TEST_F(PscYtdScreenRun, EmployeeListsForZimra)
{
    const QString date = payDateKey();
    ASSERT_EQ(date.size(), 6) << ctx().c2paydate.toStdString();
    // Report 14: the TIN template under the pay date's name.
    ctx().reportno = 14;
    auto s = openScreen();
    EXPECT_EQ(s->windowTitle(), "Tin Number Template");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ABC Tin No Template -  " + date);
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    const QByteArray list = readAll(csvPath("ABC Tin No Template -  " + date));
    ASSERT_FALSE(list.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = list.split('\n');
    EXPECT_EQ(rows.value(0), "Pay Point,Employee,Tin Number, Zimra Name,First Name,Last Name\r");
    // The list's pay point without its blanks, the employee's number as stored.
    EXPECT_TRUE(rows.contains(QStringLiteral("%1,    1,2000111111,,Tendai,Moyo\r").arg(ppt.trimmed()).toLatin1())) << list.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("%1,    2,2000222222,,Chipo,Banda\r").arg(ppt.trimmed()).toLatin1())) << list.toStdString();
    EXPECT_EQ(rows.size(), 2 + int(std::size(kPscYtdStaff))) << list.toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    s.reset();

    // Report 11, check version: its own headings in a workbook; the text goes.
    ctx().reportno = 11;
    auto t = openScreen();
    child<QComboBox>(t.get(), "cmbempno")->setCurrentText("Yes");
    t->cmbshorttimeChange();
    EXPECT_EQ(child<QLineEdit>(t.get(), "edtfilename")->text(), "ABC Zimra Upload -  " + date + " EmpNo");
    child<QPushButton>(t.get(), "btnexcel")->click();
    EXPECT_EQ(dialogs->texts().last(), "Zimra Export Upload Complete!\n" + writtenNotice(t->lastFile()));
    EXPECT_FALSE(QFile::exists(csvPath("ABC Zimra Upload -  " + date + " EmpNo")));
    Workbook book;
    ASSERT_TRUE(readXlsx(t->lastFile(), book));
    EXPECT_EQ(cellText(book.sheets.at(0).cell(1, 1)), "Pay Point");
    QStringList surnames;
    for (int row = 2; row <= 1 + int(std::size(kPscYtdStaff)); ++row)
        surnames << cellText(book.sheets.at(0).cell(row, 6));
    surnames.sort();
    EXPECT_EQ(surnames, (QStringList{"Banda", "Moyo"}));
    t.reset();

    // Report 12: the chosen list beside the employees, nothing stored.
    ctx().reportno = 12;
    auto u = openScreen();
    {
        QDir().mkpath(ctx().csvfolder);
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
    EXPECT_EQ(child<QLineEdit>(u.get(), "edtfilename")->text(), "ABC Zimra Tin Nos -  " + date);
    child<QPushButton>(u.get(), "btnread")->click();
    const QByteArray out = readAll(csvPath("ABC Zimra Tin Nos -  " + date));
    ASSERT_FALSE(out.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(out.split('\n').value(1), QStringLiteral("%1,    1,3000111111,TENDAI MOYO,63-123451A78,Tendai,Moyo\r").arg(ppt.trimmed()).toLatin1())
        << out.toStdString();
    EXPECT_EQ(text("qvmaster", "m1", QStringLiteral("    1"), "m1tinno"), "2000111111");
}

TEST_F(PscYtdScreenRun, PayeAmountsImportFromTheChosenFile)
{
    ctx().reportno = 15;
    // The adjustments as Monetary Details saves them.
    exec(QStringLiteral("update qvmoney set m2zwgadjust = 5, m2usdadjust = 6 where m2comp = 'ABC' and m2number = '    1'"));
    dm().ibquorin.commit();
    b58companyfolder();
    QDir().mkpath(ctx().csvfolder);
    const QString path = QDir(ctx().csvfolder).filePath("zimra paye.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Ppt,Number,ZWG,US$,Name,\r\n");
    f.write(QStringLiteral("%1,    1,\"1,200.00\",7.5,Moyo,\r\n%1,   77,1,1,Ghost,\r\n").arg(ppt).toLatin1());
    f.close();
    auto s = openScreen();
    EXPECT_EQ(s->windowTitle(), "Importing Zimra PAYE Amounts");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbadjustamts")->currentText(), "US$");   // a US$ company
    child<QComboBox>(s.get(), "cmbadjustamts")->setCurrentText("Both");
    auto* list = child<QListWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    s->ListView1Click();
    dialogs->clear();
    dialogs->answer(Answer::No);
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(cents(money("qvmoney", "m2", QStringLiteral("    1"), "m2zwgadjust")), 500);
    child<QPushButton>(s.get(), "btnread")->click();
    ASSERT_EQ(dialogs->texts().size(), 3) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts()[0], "You are about to Import Zimra PAYE Amounts from " + path);
    EXPECT_TRUE(dialogs->texts()[2].startsWith("1 Zimra PAYE Amounts imported\n\nNot on file:\nLine 3: employee")) << dialogs->texts()[2].toStdString();
    EXPECT_EQ(cents(money("qvmoney", "m2", QStringLiteral("    1"), "m2zwgadjust")), 120000);
    EXPECT_EQ(cents(money("qvmoney", "m2", QStringLiteral("    1"), "m2usdadjust")), 750);
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

TEST_F(PscYtdScreenRun, CalculatedPayeImportFromZimrasWorkbook)
{
    ctx().reportno = 16;
    b58companyfolder();
    QDir().mkpath(ctx().csvfolder);
    Workbook book;
    book.sheets.emplace_back();
    const QVariantList head{"TIN", "Name", "Year", "Month", "PAYE USD", "PAYE ZWG", "AIDS USD", "AIDS ZWG"};
    const QVariantList line{"2000111111", "Moyo", double(historyYear), "February", 100.0, 0.0, 3.0, 0.0};
    for (int c = 0; c < 8; ++c) {
        book.sheets[0].setCell(1, c + 1, head[c]);
        book.sheets[0].setCell(2, c + 1, line[c]);
    }
    const QString path = QDir(ctx().csvfolder).filePath("tarms paye.xlsx");
    ASSERT_TRUE(writeXlsx(path, book));
    auto s = openScreen();
    auto* list = child<QListWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    s->ListView1Click();
    dialogs->clear();
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"You are about to Import Import Zimra PAYE Amounts from Employee Earnings File from " + path,
                                             "ZIMRA CSV import complete."}));
    EXPECT_EQ(cents(num(QStringLiteral("select z2zimrausd from qvzimratax where z2comp = 'ABC' and z2number = '    1' and z2year = ? "
                                       "and z2month = 2"),
                        {historyYear})),
              10300);
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

TEST_F(PscYtdScreenRun, TinNumbersImportFromTheChosenFile)
{
    ctx().reportno = 13;
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '    1'")).toInt(), 1)
        << "the employee's routine made his personal details";
    b58companyfolder();
    QDir().mkpath(ctx().csvfolder);
    const QString path = QDir(ctx().csvfolder).filePath("tins.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Ppt,Number,Tin,Zimra Name,Surname,\r\n");
    f.write(QStringLiteral("%1,    1,2000999999,MOYO TENDAI,Moyo,\r\n").arg(ppt).toLatin1());
    f.close();
    auto s = openScreen();
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbempno")->currentText(), "Yes");
    auto* list = child<QListWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    s->ListView1Click();
    dialogs->clear();
    child<QPushButton>(s.get(), "btnread")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"You are about to Import Tin Number spreadsheet from " + path, "1 Tin Numbers imported"}));
    EXPECT_EQ(text("qvmaster", "m1", QStringLiteral("    1"), "m1tinno"), "2000999999");
    EXPECT_EQ(text("qvpersonal", "p6", QStringLiteral("    1"), "p6zimraname"), "MOYO TENDAI");
}

// A new installation has none of ZIMRA's templates: the upload version is still made, its
// workbook headed by the program's own headings, and the run says it is complete and that the
// template is not installed.
TEST_F(PscTarmsScreenRun, WithoutZimrasTemplatesTheReturnKeepsItsOwnHeadings)
{
    for (const char* name : {"paye_template_2.xlsx", "paye_template_3.xlsx"})
        QFile::remove(QDir(progFolder()).filePath(QString::fromLatin1(name)));
    for (const char* ids : {"Yes", "No"}) {
        SCOPED_TRACE(ids);
        dialogs->clear();
        auto s = openScreen();
        child<QComboBox>(s.get(), "cmbempno")->setCurrentText("No");
        child<QComboBox>(s.get(), "cmbtemplate")->setCurrentText(QString::fromLatin1(ids));
        dialogs->answer(Answer::Yes);
        child<QPushButton>(s.get(), "btnexcel")->click();
        const QString templ = QDir::toNativeSeparators(QDir(progFolder()).filePath(
            QLatin1String(ids) == QLatin1String("Yes") ? QStringLiteral("paye_template_3.xlsx") : QStringLiteral("paye_template_2.xlsx")));
        EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this Excel File?",
                                                 "Tarms Export Complete!\nThe template " + templ +
                                                     " is not installed: the workbook has the program's own headings\n" +
                                                     writtenNotice(s->lastFile())}));
        Workbook book;
        ASSERT_TRUE(readXlsx(s->lastFile(), book));
        const Worksheet& sheet = book.sheets.at(0);
        QStringList tins{cellText(sheet.cell(2, 1)), cellText(sheet.cell(3, 1))};
        tins.sort();
        EXPECT_EQ(tins, (QStringList{"2000111111", "2000222222"}));
        EXPECT_EQ(cellText(sheet.cell(1, QLatin1String(ids) == QLatin1String("Yes") ? 5 : 4)),
                  "Current Salary, wages, fees, Commissions etc (regular earnings)");
    }
}

// The month-end set's TaRMS return: the menu item's switches whatever was left (the current period
// of a monthly payroll), no question, no window; duplicate TINs refuse it as on the screen.
TEST_F(PscTarmsScreenRun, TheMonthEndSetsReturnWithoutTheQuestion)
{
    ctx().reportno = 2;
    ctx().ytdexportflag = QStringLiteral("Y");
    // The installation's template of the return with ID numbers.
    Workbook templ;
    templ.sheets.emplace_back();
    templ.sheets[0].name = QStringLiteral("Sheet1");
    templ.sheets[0].setCell(1, 1, "TIN");
    QDir().mkpath(progFolder());
    ASSERT_TRUE(writeXlsx(QDir(progFolder()).filePath("paye_template_3.xlsx"), templ));
    dialogs->clear();
    Tqveytdreport form;
    ASSERT_TRUE(form.monthEndTarms()) << dialogs->texts().join('|').toStdString();
    // Outside the month-end set, which names its files itself, the return names its workbook.
    EXPECT_EQ(dialogs->texts(), QStringList({"Tarms Export Complete!\n" + writtenNotice(form.lastFile())}));
    EXPECT_EQ(ctx().ytdexportflag, "N");
    EXPECT_FALSE(form.isVisible());
    Workbook book;
    ASSERT_TRUE(readXlsx(form.lastFile(), book)) << form.lastFile().toStdString();
    // The current period of a monthly payroll, on the installation's template.
    EXPECT_EQ(QFileInfo(form.lastFile()).fileName(), QStringLiteral("ABC TaRMS %1 Per %2 with IDs FDS.xlsx").arg(historyYear).arg(openPeriod));
    EXPECT_EQ(cellText(book.sheets.at(0).cell(1, 1)), "TIN");
    // Two employees with one TIN: said so, nothing written.
    pscEmployee(QStringLiteral("    3"), QStringLiteral("Dube"), QStringLiteral("Ann"), QStringLiteral("2000111111"));
    dialogs->clear();
    ASSERT_TRUE(QFile::remove(form.lastFile()));
    EXPECT_FALSE(d95tarms());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("TIN")) << dialogs->last().toStdString();
    EXPECT_FALSE(QFile::exists(form.lastFile()));
}

} // namespace
