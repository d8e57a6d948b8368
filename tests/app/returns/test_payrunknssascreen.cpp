// The NSSA returns screen driven offscreen by widget name over what the pay run stored: a company
// made by the take-on run with its NSSA number as Company Details keeps it, an employee made
// through his own routine, two periods paid by pay generation and closed by the pay update and a
// third generated, in both currencies (or the local one alone). Captions, the currency box by the
// company's mode and report, the default ranges; the PDF (read back by pdftotext) and the P4
// workbook after their questions (F10, F8) with the contributions the run stored, nothing on No,
// F8 idle on "Both"; the separate allowance run refused with its message; the month-end set's P4
// in the box's default currency; a year paid in US$ alone chosen with the year box.
#include "common/outputnotices.h"
#include "common/paystate.h"
#include "payroll/calc/nssa.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/qvqknssascr.h"
#include "support/payruncompany.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQfdNssaMoyo = QStringLiteral("    1");

QString qfdNssaMoney(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class QfdNssaRun : public qvtest::PayRunCompany<> {
protected:
    // The company paid `paid` in `mode`, its employee at 1,000 local and (in both currencies)
    // US$ 200 a period, two periods closed and the third generated; the screen's menu row
    // settings of the Current NSSA P4. A failure fails the test.
    void makeCompany(const QString& mode = QStringLiteral("E"), const QString& paid = QStringLiteral("M"))
    {
        takeOnCompany(paid);
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        companyNumber();
        createEmployee(kQfdNssaMoyo, ppt, QStringLiteral("Tendai"));
        setSalary(kQfdNssaMoyo, 1000, mode == QLatin1String("E") ? 200 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        menuRow();
    }
    // The company's NSSA number as Company Details keeps it.
    static void companyNumber() { exec(QStringLiteral("update qvcompany set c2nssano = '12 345' where c2comp = 'ABC'")); }
    void menuRow(int reportno = 2, const QString& callmode = QStringLiteral("C"))
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().reportno = reportno;
        ctx().callmode = callmode;
        ctx().periodrange = QStringLiteral("N");
        dialogs->clear();   // the pay run's own notices
    }
    std::unique_ptr<Tqvqknssa> open()
    {
        auto s = std::make_unique<Tqvqknssa>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    static W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void key(QWidget* s, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    }
    static QStringList items(QComboBox* b)
    {
        QStringList out;
        for (int i = 0; i < b->count(); ++i)
            out << b->itemText(i);
        return out;
    }
    // The stored month-to-date field of the employee.
    static double mtd(const char* column) { return money("qvmtd", "m3", kQfdNssaMoyo, column); }
    double rateOf(int period) const
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
    // The US$ insurable earnings of the generated period: its stored insurable earnings by the
    // share of its pay in US$ at its rate, in US$.
    double usdInsurable() const
    {
        const double rate = rateOf(openPeriod), usd = mtd("m3nstsal"), local = mtd("m3salary");
        return std::llround(mtd("m3nssai") * (usd / (usd + local / rate)) / rate * 100) / 100.0;
    }
    // The pay date of the generated period as the file names give it.
    QString payStamp() const
    {
        const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                      {historyYear, openPeriod})
                                   .toString()
                                   .trimmed();
        return QDate::fromString(payday, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    }
};

TEST_F(QfdNssaRun, CurrentP4AsPdfAndWorkbookAfterTheirQuestions)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    const double contributions = mtd("m3usdnssae") + mtd("m3usdnssac");
    ASSERT_GT(cents(contributions), 0);
    ASSERT_GT(cents(usdInsurable()), 0);
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "Current NSSA P4");
    auto* zimd = child<QComboBox>(s.get(), "cmbzimd");
    EXPECT_EQ(items(zimd), (QStringList{"ZWG", "US$", "Both"}));
    EXPECT_EQ(zimd->currentText(), "US$");
    EXPECT_TRUE(zimd->isVisible());
    EXPECT_FALSE(child<QLineEdit>(s.get(), "edtscryear")->isVisible());

    // No: nothing is written.
    dialogs->answer(Answer::No);
    key(s.get(), Qt::Key_F10);
    EXPECT_FALSE(QFile::exists(s->pdfPath()));
    EXPECT_EQ(dialogs->texts(), QStringList{"Are you sure you want to Create this PDF  in US$"});

    // F8: the P4 workbook, its text deleted; the US$ share of the stored insurable earnings and
    // the US$ contributions the run stored.
    dialogs->answer(Answer::Yes);
    key(s.get(), Qt::Key_F8);
    const QString xlsx = s->excelPath().chopped(4) + ".xlsx";
    EXPECT_TRUE(QFile::exists(xlsx)) << xlsx.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(s->excelPath()));
    EXPECT_TRUE(s->excelPath().endsWith("ABC Current NSSA P4 " + payStamp() + " SSR 12345 - US$ .csv")) << s->excelPath().toStdString();
    Workbook book;
    ASSERT_TRUE(readXlsx(xlsx, book));
    EXPECT_EQ(cents(book.sheets.front().cell(2, 11).toDouble()), cents(usdInsurable()));
    EXPECT_EQ(cents(book.sheets.front().cell(2, 12).toDouble()), cents(contributions));

    // F10 Yes: the PDF with the same total, and the screen closes.
    dialogs->answer(Answer::Yes);
    key(s.get(), Qt::Key_F10);
    ASSERT_TRUE(QFile::exists(s->pdfPath())) << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfPageLines(s->pdfPath(), 1).join('\n');
    EXPECT_TRUE(text.contains("Current NSSA P4")) << text.toStdString();
    EXPECT_TRUE(text.contains("Company NSSA Number 12 345"));
    EXPECT_TRUE(text.contains("NSSA Payable " + qfdNssaMoney(contributions))) << text.toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

// "Print Totals Only" reaches the print: the totals without the employee lines. The company logo
// goes on the heading; one that cannot be loaded is told and the PDF is made without it.
TEST_F(QfdNssaRun, TotalsOnlyAndTheCompanyLogo)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    const double contributions = mtd("m3usdnssae") + mtd("m3usdnssac");
    auto pdfImages = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        p.waitForFinished(30000);
        return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;  // two heading lines
    };
    const QString broken = QDir::temp().filePath(QStringLiteral("qfd-nssa-broken-logo.jpg"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    ctx().logofile = broken;
    auto s = open();
    auto* totals = child<QComboBox>(s.get(), "cmbtotals");
    totals->setCurrentText("Yes");
    emit totals->lineEdit()->editingFinished();
    dialogs->answer(Answer::Yes);
    key(s.get(), Qt::Key_F10);
    ASSERT_TRUE(QFile::exists(s->pdfPath())) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().value(1), "No Company Logo Available " + broken);
    const QString text = qvtest::pdfPageLines(s->pdfPath(), 1).join('\n');
    EXPECT_TRUE(text.contains("Only Totals Printed")) << text.toStdString();
    EXPECT_FALSE(text.contains("Moyo")) << text.toStdString();
    EXPECT_TRUE(text.contains("NSSA Payable " + qfdNssaMoney(contributions))) << text.toStdString();
    EXPECT_EQ(pdfImages(s->pdfPath()), 0);
    QFile::remove(s->pdfPath());

    const QString logo = QDir::temp().filePath(QStringLiteral("qfd-nssa-logo.png"));
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(logo));
    ctx().logofile = logo;
    auto t = open();
    key(t.get(), Qt::Key_F10);
    ASSERT_TRUE(QFile::exists(t->pdfPath())) << dialogs->texts().join('|').toStdString();
    // Each PDF named once as it is written.
    EXPECT_EQ(dialogs->texts().size(), 5) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().count(writtenNotice(t->pdfPath(), false)), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last(), writtenNotice(t->pdfPath(), false));
    const QString full = qvtest::pdfPageLines(t->pdfPath(), 1).join('\n');
    EXPECT_TRUE(full.contains("Moyo")) << full.toStdString();
    EXPECT_TRUE(full.contains("NSSA Payable " + qfdNssaMoney(contributions))) << "the lines and the totals-only print, one total";
    EXPECT_EQ(pdfImages(t->pdfPath()), 1);
    ctx().logofile.clear();
    QFile::remove(broken);
    QFile::remove(logo);
}

// During a run the screen shows the employee being read and the records read so far, as the
// run's progress tells it.
TEST_F(QfdNssaRun, EmployeeAndRecordsReadDuringTheRun)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    auto s = open();
    auto* number = child<QLineEdit>(s.get(), "edtnumber");
    auto* count = child<QLineEdit>(s.get(), "edtcount");
    auto* start = child<QLineEdit>(s.get(), "edtstarttime");
    auto* now = child<QLineEdit>(s.get(), "edtcurrenttime");
    QStringList seen, times;
    // Queued: read after the screen has taken the step (the run lets the window's events in).
    auto conn = QObject::connect(&progress(), &Progress::changed, s.get(), [&] {
        seen << number->text() + '|' + count->text();
        times << start->text() + '|' + now->text();
    }, Qt::QueuedConnection);
    dialogs->answer(Answer::Yes);
    key(s.get(), Qt::Key_F8);
    QObject::disconnect(conn);
    // Each step shows a master row of the company the run reads ("number surname first") and the
    // count read so far; at the end the last of the return's order (by surname) and the count of
    // the employees: the take-on's company-totals row is no employee of the return.
    ASSERT_FALSE(seen.isEmpty());
    const QStringList rows = {QStringLiteral("1 Moyo Tendai")};
    for (const QString& step : seen) {
        const QStringList parts = step.split('|');
        ASSERT_EQ(parts.size(), 2) << step.toStdString();
        EXPECT_TRUE(rows.contains(parts[0])) << step.toStdString();
        EXPECT_GE(parts[1].toInt(), 1) << step.toStdString();
    }
    EXPECT_EQ(number->text(), "1 Moyo Tendai");
    EXPECT_EQ(count->text(), QString::number(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number <> '99999'"))));
    // The run's start and the time of its latest step, as hh:mm:ss.
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\|\\d\\d:\\d\\d:\\d\\d$"));
    ASSERT_FALSE(times.isEmpty());
    for (const QString& t : times)
        EXPECT_TRUE(clock.match(t).hasMatch()) << t.toStdString();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttcount")->text(), "1");
}

TEST_F(QfdNssaRun, F8DoesNothingWhileTheCurrencyIsBoth)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    auto s = open();
    auto* zimd = child<QComboBox>(s.get(), "cmbzimd");
    zimd->setCurrentText("Both");
    key(s.get(), Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_FALSE(QFile::exists(s->excelPath()));
}

TEST_F(QfdNssaRun, SeparateAllowanceRunHasNoNssaReturn)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    // A separate allowance run: nothing in this program starts one (its run-kind mark is only read
    // and carried), so the mark a company brought from elsewhere holds is written here by hand.
    exec(QStringLiteral("update qvcompany set c2f6 = 'Y' where c2comp = 'ABC'"));
    menuRow();
    auto s = open();
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{"No NSSA Deductions for a Separate Allowance Run"});
    EXPECT_FALSE(QFile::exists(s->pdfPath()));
    // The month-end set skips it without a word.
    auto m = std::make_unique<Tqvqknssa>();
    EXPECT_FALSE(m->monthEnd());
    EXPECT_FALSE(d53currnssap4());
    EXPECT_EQ(dialogs->texts().size(), 1);
}

// The month-end set's P4, run on its own (outside the set, which names its files itself) and by
// the set's routine: the workbook in the currency box's default, the US$ for a company paying both
// currencies, the local one for a company paying it alone, with the contributions the run stored.
struct QfdMonthEndCase {
    const char* mode;
    const char* name;
    const char* employee;   // the stored contribution fields, the employee's and the company's
    const char* company;
};
const QfdMonthEndCase kQfdMonthEndBoth = {"E", " - US$ .csv", "m3usdnssae", "m3usdnssac"};
const QfdMonthEndCase kQfdMonthEndLocal = {"N", " - ZWG .csv", "m3nssae", "m3nssac"};

class QfdNssaMonthEnd : public QfdNssaRun {
protected:
    void check(const QfdMonthEndCase& c)
    {
        makeCompany(QString::fromLatin1(c.mode));
        ASSERT_FALSE(HasFatalFailure());
        const double contributions = mtd(c.employee) + mtd(c.company);
        ASSERT_GT(cents(contributions), 0);
        dialogs->clear();
        ctx().reportno = 1;  // whatever the last screen left
        auto m = std::make_unique<Tqvqknssa>();
        ASSERT_TRUE(m->monthEnd()) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(m->excelPath().endsWith(QString::fromLatin1(c.name))) << m->excelPath().toStdString();
        const QString workbook = m->excelPath().chopped(4) + ".xlsx";
        Workbook book;
        ASSERT_TRUE(readXlsx(workbook, book));
        EXPECT_EQ(cents(book.sheets.front().cell(2, 12).toDouble()), cents(contributions));
        // The set's routine writes the same workbook.
        ASSERT_TRUE(QFile::remove(workbook));
        ctx().reportno = 1;
        ASSERT_TRUE(d53currnssap4());
        EXPECT_TRUE(QFile::exists(workbook));
        EXPECT_EQ(dialogs->texts(), QStringList({writtenNotice(workbook, true), writtenNotice(workbook, true)}));
    }
};

TEST_F(QfdNssaMonthEnd, BothCurrenciesTakeTheUsDollarDefault) { check(kQfdMonthEndBoth); }
TEST_F(QfdNssaMonthEnd, TheLocalCurrencyAloneTakesTheZwgDefault) { check(kQfdMonthEndLocal); }

// A company paid in ZWG only sees no currency box and reports in ZWG, with the basic-salary choice
// and no month-to-date figures.
TEST_F(QfdNssaRun, LocalCurrencyCompanyHasNoCurrencyBox)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    auto s = open();
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbzimd")->isVisible());
    EXPECT_EQ(s->currencyLetter(), "Z");
    EXPECT_TRUE(child<QComboBox>(s.get(), "cmbbasic")->isVisible());
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbexport")->isVisible());
}

// A weekly payroll's YTD P4 starts with a range, and offers the month-to-date figures, which name
// the file.
TEST_F(QfdNssaRun, WeeklyYtdP4OffersTheMonthToDateFigures)
{
    makeCompany(QStringLiteral("N"), QStringLiteral("W"));
    ASSERT_FALSE(HasFatalFailure());
    menuRow(91, QStringLiteral("P"));
    auto w = open();
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbrange")->currentText(), "Yes");
    auto* mtdBox = child<QComboBox>(w.get(), "cmbexport");
    ASSERT_TRUE(mtdBox->isVisible());
    mtdBox->setCurrentText("Yes");
    emit mtdBox->lineEdit()->editingFinished();
    EXPECT_TRUE(child<QLineEdit>(w.get(), "edtfilename")->text().startsWith("NSSA P4 Extras ")) << child<QLineEdit>(w.get(), "edtfilename")->text().toStdString();
}

// With two councils the specific choice is offered; choosing the other council on its grid names it
// in the file and a run for it with nobody in it says so.
TEST_F(QfdNssaRun, SpecificCouncil)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    // A second council, as the NEC screen saves one (a code table row).
    exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('QF2', 'Commercial', 2) matching (n2nec)"));
    menuRow();
    auto s = open();
    auto* only = child<QComboBox>(s.get(), "cmbneconly");
    ASSERT_TRUE(only->isVisible());
    only->setCurrentText("Yes");
    emit only->lineEdit()->editingFinished();
    auto* grid = child<QTableWidget>(s.get(), "dbgnec");
    ASSERT_TRUE(grid->isVisible());
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text().trimmed() == "QF2")
            row = r;
    ASSERT_GE(row, 0);
    emit grid->cellClicked(row, 0);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtnec")->text(), "QF2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtwcif")->text(), "2");
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith("ABC Current NSSA P4 QF2 "));
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(dialogs->texts().value(1), "No NSSA Deductions for QF2 Commercial");
    EXPECT_FALSE(QFile::exists(s->pdfPath()));
}

// The period boxes open the Pay Period Range dialog and take its choice; the pay-point boxes the
// Pay Point / Employee Range dialog.
TEST_F(QfdNssaRun, RangeDialogsFillTheBoxes)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    const RangeDialogs saved = rangeDialogs();
    const QString payPoint = ppt;
    rangeDialogs().showperiodrange = [] {
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        return true;
    };
    rangeDialogs().showpprange = [payPoint] {
        ctx().fromppt = payPoint;
        ctx().toppt = payPoint;
        return true;
    };
    menuRow(91, QStringLiteral("P"));
    auto s = open();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfromperiod"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbrange")->currentText(), "Yes");
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().contains(" 2025 Per 1-2 SSR 12345 ")) << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfromppt"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text().trimmed(), payPoint.trimmed());
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfrommanno")->isVisible());
    rangeDialogs() = saved;
}

// The year box opens the shared year chooser; the chosen year's periods are read again: its pay
// updates give the range, its currencies the currency box (a year paid in US$ only offers no
// "Both"), and the file is named for it. The period boxes ask the dialog for their end. The
// company's 2024 was paid in US$ alone, all twelve months, then 2025 in both currencies.
TEST_F(QfdNssaRun, YearChooserRebuildsCurrenciesAndRange)
{
    takeOnCompany(QStringLiteral("M"), 2024);
    ASSERT_FALSE(HasFatalFailure());
    setCurrencyMode(QStringLiteral("A"));
    ASSERT_FALSE(HasFatalFailure());
    companyNumber();
    createEmployee(kQfdNssaMoyo, ppt, QStringLiteral("Tendai"));
    setSalary(kQfdNssaMoyo, 200, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'"));
    for (int month = 1; month <= 12; ++month) {
        payAndClosePeriod();
        ASSERT_FALSE(HasFatalFailure()) << month;
        if (month < 12)
            startNextPeriod();
        ASSERT_FALSE(HasFatalFailure()) << month;
    }
    startNextTaxYear();
    ASSERT_FALSE(HasFatalFailure());
    setCurrencyMode(QStringLiteral("E"));
    ASSERT_FALSE(HasFatalFailure());
    setSalary(kQfdNssaMoyo, 1000, 200, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'"));
    payHistory(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(historyYear, 2025);
    menuRow(91, QStringLiteral("P"));

    const RangeDialogs saved = rangeDialogs();
    QStringList asked;
    rangeDialogs().showperiodrange = [&asked] {
        asked << ctx().kindletter;
        if (ctx().kindletter == "G") {
            ctx().viewyear = 2024;
            a231updatestaxyr();
        } else {
            ctx().fromperiod = 3;
            ctx().toperiod = 3;
        }
        return true;
    };
    auto s = open();
    auto* zimd = child<QComboBox>(s.get(), "cmbzimd");
    EXPECT_EQ(items(zimd), (QStringList{"ZWG", "US$", "Both"}));
    zimd->setCurrentText("ZWG");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");

    QTest::mouseClick(child<QLineEdit>(s.get(), "edtscryear"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"G"});
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtscryear")->text(), "2024");
    EXPECT_EQ(items(zimd), (QStringList{"ZWG", "US$"}));
    EXPECT_EQ(zimd->currentText(), "ZWG");   // the choice stays while it is offered
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "12");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "12");
    const QString name = child<QLineEdit>(s.get(), "edtfilename")->text();
    EXPECT_TRUE(name.contains(" 2024 Per 12 SSR 12345 - ZWG ")) << name.toStdString();

    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfromperiod"), Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{"G", "B"}));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtscryear")->text(), "2024");
    rangeDialogs() = saved;
}

TEST_F(QfdNssaRun, YtdWcifBreakdownAndYearEndRanges)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    menuRow(422, QStringLiteral("P"));
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "YTD WCIF Breakdown");
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbzimd")->isVisible());
    EXPECT_EQ(s->currencyLetter(), "B");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbrange")->currentText(), "No");
    EXPECT_FALSE(child<QLineEdit>(s.get(), "edttoperiod")->isVisible());

    ctx().reportno = 91;
    ctx().periodrange = QStringLiteral("Y");
    auto y = open();
    EXPECT_EQ(y->windowTitle(), "YTD NSSA P4");
    EXPECT_EQ(child<QLineEdit>(y.get(), "edtfromperiod")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(y.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(y.get(), "cmbrange")->currentText(), "Yes");
}

} // namespace
