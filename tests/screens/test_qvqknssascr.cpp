// The NSSA returns screen driven offscreen from its menu rows' settings: captions, the currency box
// by the company's mode and report, the default ranges; the PDF (read back by pdftotext) and the P4
// workbook after their questions (F10, F8), nothing on No, F8 idle on "Both"; the separate allowance
// run refused with its message; the month-end set's P4 in the box's default currency.
#include "screens/returns/qvqknssascr.h"

#include "common/context.h"
#include "common/outputnotices.h"
#include "common/paystate.h"
#include "platform/progress.h"
#include "common/loaderfixture.h"
#include "platform/spreadsheet.h"
#include "screens/common/rangehandlers.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QRegularExpression>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class NssaScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2NSSANO = '12 345', C2NEC = 'E01', C2F6 = 'N' where C2COMP = 'ABC'");
        sql("update QVPARAM set P7FLAG122 = 'E'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        sql("insert into QVNEC (N2NEC, N2NAME, N2WCIF) values ('E01', 'Engineering', 1.5)");
        const char* const paydays[] = {"31/01/2025", "28/02/2025", "31/03/2025"};
        for (int p = 1; p <= 3; ++p) {
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3SEM) values "
                "('ABC', 2025, ?, ?, ?, 25, '1')",
                {p, QString::fromLatin1(paydays[p - 1]), QString::fromLatin1(paydays[p - 1])});
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'E')", {p});
        }
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
                {p, QString::fromLatin1(paydays[p - 1])});
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1NSSANO, M1NEC, M1CURRENT) values "
            "('ABC', '00001', '001', 'Moyo', 'Tendai', 'N1', 'E01', 'Y')");
        sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6ETYPE) values ('ABC', '00001', 'P')");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('ABC', '00001', '05/03/1980', '01/01/2020')");
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '001', '00001', 'Moyo')");
        // March: 6,000 insurable in both currencies, US$ 200 of 1,000 local + 200 US$ pay.
        sql("insert into QVMTD (M3COMP, M3NUMBER, M3NSSAE, M3NSSAC, M3NSSAI, M3USDNSSAE, M3USDNSSAC, M3SALARY, M3NETSAL, "
            "M3NSTSAL) values ('ABC', '00001', 40, 40, 6000, 5, 5, 1000, 900, 200)");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().reportno = 2;
        ctx().callmode = "C";
        ctx().periodrange = "N";
    }
    std::unique_ptr<qv::Tqvqknssa> open()
    {
        auto s = std::make_unique<qv::Tqvqknssa>();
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
    void key(QWidget* s, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    }
    QStringList items(QComboBox* b)
    {
        QStringList out;
        for (int i = 0; i < b->count(); ++i)
            out << b->itemText(i);
        return out;
    }
};

TEST_F(NssaScreen, CurrentP4AsPdfAndWorkbookAfterTheirQuestions)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "Current NSSA P4");
    auto* zimd = child<QComboBox>(s.get(), "cmbzimd");
    EXPECT_EQ(items(zimd), (QStringList{"ZWG", "US$", "Both"}));
    EXPECT_EQ(zimd->currentText(), "US$");
    EXPECT_TRUE(zimd->isVisible());
    EXPECT_FALSE(child<QLineEdit>(s.get(), "edtscryear")->isVisible());

    // No: nothing is written.
    dialogs->answer(qv::Answer::No);
    key(s.get(), Qt::Key_F10);
    EXPECT_FALSE(QFile::exists(s->pdfPath()));
    EXPECT_EQ(dialogs->texts(), QStringList{"Are you sure you want to Create this PDF  in US$"});

    // F8: the P4 workbook, its text deleted.
    dialogs->answer(qv::Answer::Yes);
    key(s.get(), Qt::Key_F8);
    const QString xlsx = s->excelPath().chopped(4) + ".xlsx";
    EXPECT_TRUE(QFile::exists(xlsx)) << xlsx.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(s->excelPath()));
    EXPECT_TRUE(s->excelPath().endsWith("ABC Current NSSA P4 310325 SSR 12345 - US$ .csv")) << s->excelPath().toStdString();
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(xlsx, book));
    // US$ share 200 / (200 + 1000 / 25) = 5/6 of 6,000 at 25: 200.00 insurable, 9% of it 18.00.
    EXPECT_EQ(book.sheets.front().cell(2, 11).toDouble(), 200.0);
    EXPECT_EQ(book.sheets.front().cell(2, 12).toDouble(), 18.0);

    // F10 Yes: the PDF, and the screen closes.
    dialogs->answer(qv::Answer::Yes);
    key(s.get(), Qt::Key_F10);
    ASSERT_TRUE(QFile::exists(s->pdfPath())) << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfPageLines(s->pdfPath(), 1).join('\n');
    EXPECT_TRUE(text.contains("Current NSSA P4")) << text.toStdString();
    EXPECT_TRUE(text.contains("Company NSSA Number 12 345"));
    EXPECT_TRUE(text.contains("NSSA Payable 18.00")) << text.toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

// "Print Totals Only" reaches the print: the totals without the employee lines. The company logo
// goes on the heading; one that cannot be loaded is told and the PDF is made without it.
TEST_F(NssaScreen, TotalsOnlyAndTheCompanyLogo)
{
    auto pdfImages = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        p.waitForFinished(30000);
        return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;  // two heading lines
    };
    const QString broken = QDir::temp().filePath(QStringLiteral("nssa-broken-logo.jpg"));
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
    dialogs->answer(qv::Answer::Yes);
    key(s.get(), Qt::Key_F10);
    ASSERT_TRUE(QFile::exists(s->pdfPath())) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().value(1), "No Company Logo Available " + broken);
    const QString text = qvtest::pdfPageLines(s->pdfPath(), 1).join('\n');
    EXPECT_TRUE(text.contains("Only Totals Printed")) << text.toStdString();
    EXPECT_FALSE(text.contains("Moyo")) << text.toStdString();
    EXPECT_TRUE(text.contains("NSSA Payable 18.00")) << text.toStdString();
    EXPECT_EQ(pdfImages(s->pdfPath()), 0);
    QFile::remove(s->pdfPath());

    const QString logo = QDir::temp().filePath(QStringLiteral("nssa-logo.png"));
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(logo));
    ctx().logofile = logo;
    auto t = open();
    key(t.get(), Qt::Key_F10);
    ASSERT_TRUE(QFile::exists(t->pdfPath())) << dialogs->texts().join('|').toStdString();
    // Each PDF named once as it is written.
    EXPECT_EQ(dialogs->texts().size(), 5) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().count(qv::writtenNotice(t->pdfPath(), false)), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(t->pdfPath(), false));
    EXPECT_TRUE(qvtest::pdfPageLines(t->pdfPath(), 1).join('\n').contains("Moyo"));
    EXPECT_EQ(pdfImages(t->pdfPath()), 1);
    ctx().logofile.clear();
    QFile::remove(broken);
    QFile::remove(logo);
}

// During a run the screen shows the employee being read and the records read so far, as the
// run's progress tells it.
TEST_F(NssaScreen, EmployeeAndRecordsReadDuringTheRun)
{
    auto s = open();
    auto* number = child<QLineEdit>(s.get(), "edtnumber");
    auto* count = child<QLineEdit>(s.get(), "edtcount");
    auto* start = child<QLineEdit>(s.get(), "edtstarttime");
    auto* now = child<QLineEdit>(s.get(), "edtcurrenttime");
    QStringList seen, times;
    // Queued: read after the screen has taken the step (the run lets the window's events in).
    auto conn = QObject::connect(&qv::progress(), &qv::Progress::changed, s.get(), [&] {
        seen << number->text() + '|' + count->text();
        times << start->text() + '|' + now->text();
    }, Qt::QueuedConnection);
    dialogs->answer(qv::Answer::Yes);
    key(s.get(), Qt::Key_F8);
    QObject::disconnect(conn);
    EXPECT_TRUE(seen.contains("00001 Moyo Tendai|1")) << seen.join(", ").toStdString();
    // The run's start and the time of its latest step, as hh:mm:ss.
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\|\\d\\d:\\d\\d:\\d\\d$"));
    ASSERT_FALSE(times.isEmpty());
    for (const QString& t : times)
        EXPECT_TRUE(clock.match(t).hasMatch()) << t.toStdString();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttcount")->text(), "1");
}

TEST_F(NssaScreen, F8DoesNothingWhileTheCurrencyIsBoth)
{
    auto s = open();
    auto* zimd = child<QComboBox>(s.get(), "cmbzimd");
    zimd->setCurrentText("Both");
    key(s.get(), Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_FALSE(QFile::exists(s->excelPath()));
}

TEST_F(NssaScreen, SeparateAllowanceRunHasNoNssaReturn)
{
    sql("update QVCOMPANY set C2F6 = 'Y' where C2COMP = 'ABC'");
    auto s = open();
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{"No NSSA Deductions for a Separate Allowance Run"});
    EXPECT_FALSE(QFile::exists(s->pdfPath()));
    // The month-end set skips it without a word.
    auto m = std::make_unique<qv::Tqvqknssa>();
    EXPECT_FALSE(m->monthEnd());
    EXPECT_FALSE(qv::d53currnssap4());
    EXPECT_EQ(dialogs->texts().size(), 1);
}

TEST_F(NssaScreen, MonthEndP4TakesTheCurrencyBoxDefault)
{
    struct Case {
        const char* mode;
        const char* name;
        double contributions;
    } cases[] = {{"E", " - US$ .csv", 18.0}, {"N", " - ZWG .csv", 80.0}};
    // Run on its own (outside the month-end set, which names its files itself) each run names its workbook.
    QStringList named;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        sql("update QVPARAM set P7FLAG122 = ?", {QString::fromLatin1(c.mode)});
        sql("update QVCOTOTS set C7USENOSTRA = ?", {QString::fromLatin1(c.mode)});
        ctx().reportno = 1;  // whatever the last screen left
        auto m = std::make_unique<qv::Tqvqknssa>();
        ASSERT_TRUE(m->monthEnd()) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(m->excelPath().endsWith(QString::fromLatin1(c.name))) << m->excelPath().toStdString();
        qv::Workbook book;
        ASSERT_TRUE(qv::readXlsx(m->excelPath().chopped(4) + ".xlsx", book));
        EXPECT_EQ(book.sheets.front().cell(2, 12).toDouble(), c.contributions);
        // The set's routine writes the same workbook.
        const QString workbook = m->excelPath().chopped(4) + ".xlsx";
        ASSERT_TRUE(QFile::remove(workbook));
        ctx().reportno = 1;
        ASSERT_TRUE(qv::d53currnssap4());
        EXPECT_TRUE(QFile::exists(workbook));
        named << qv::writtenNotice(workbook, true) << qv::writtenNotice(workbook, true);
    }
    EXPECT_EQ(dialogs->texts(), named);
}

// A company paid in ZWG only sees no currency box and reports in ZWG; a weekly payroll's YTD P4
// starts with a range, and offers the month-to-date figures, which name the file.
TEST_F(NssaScreen, CurrencyBoxAndWeeklyOptions)
{
    sql("update QVPARAM set P7FLAG122 = 'N'");
    auto s = open();
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbzimd")->isVisible());
    EXPECT_EQ(s->currencyLetter(), "Z");
    EXPECT_TRUE(child<QComboBox>(s.get(), "cmbbasic")->isVisible());
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbexport")->isVisible());

    sql("update QVCOMPANY set C2PAID = 'W' where C2COMP = 'ABC'");
    ctx().reportno = 91;
    ctx().callmode = "P";
    auto w = open();
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbrange")->currentText(), "Yes");
    auto* mtd = child<QComboBox>(w.get(), "cmbexport");
    ASSERT_TRUE(mtd->isVisible());
    mtd->setCurrentText("Yes");
    emit mtd->lineEdit()->editingFinished();
    EXPECT_TRUE(child<QLineEdit>(w.get(), "edtfilename")->text().startsWith("NSSA P4 Extras ")) << child<QLineEdit>(w.get(), "edtfilename")->text().toStdString();
}

// With two councils the specific choice is offered; choosing the other council on its grid names it
// in the file and a run for it with nobody in it says so.
TEST_F(NssaScreen, SpecificCouncil)
{
    sql("insert into QVNEC (N2NEC, N2NAME, N2WCIF) values ('C02', 'Commercial', 2)");
    auto s = open();
    auto* only = child<QComboBox>(s.get(), "cmbneconly");
    ASSERT_TRUE(only->isVisible());
    only->setCurrentText("Yes");
    emit only->lineEdit()->editingFinished();
    auto* grid = child<QTableWidget>(s.get(), "dbgnec");
    ASSERT_TRUE(grid->isVisible());
    emit grid->cellClicked(0, 0);   // C02 sorts first
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtnec")->text(), "C02");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtwcif")->text(), "2");
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith("ABC Current NSSA P4 C02 "));
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnpdf")->click();
    EXPECT_EQ(dialogs->texts().value(1), "No NSSA Deductions for C02 Commercial");
    EXPECT_FALSE(QFile::exists(s->pdfPath()));
}

// The period boxes open the Pay Period Range dialog and take its choice; the pay-point boxes the
// Pay Point / Employee Range dialog.
TEST_F(NssaScreen, RangeDialogsFillTheBoxes)
{
    const qv::RangeDialogs saved = qv::rangeDialogs();
    qv::rangeDialogs().showperiodrange = [] {
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        return true;
    };
    qv::rangeDialogs().showpprange = [] {
        ctx().fromppt = "001";
        ctx().toppt = "001";
        return true;
    };
    ctx().reportno = 91;
    ctx().callmode = "P";
    auto s = open();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfromperiod"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbrange")->currentText(), "Yes");
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().contains(" 2025 Per 1-2 SSR 12345 ")) << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfromppt"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text(), "001");
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfrommanno")->isVisible());
    qv::rangeDialogs() = saved;
}

// The year box opens the shared year chooser; the chosen year's periods are read again: its pay
// updates give the range, its currencies the currency box (a year paid in US$ only offers no
// "Both"), and the file is named for it. The period boxes ask the dialog for their end.
TEST_F(NssaScreen, YearChooserRebuildsCurrenciesAndRange)
{
    const char* const paydays[] = {"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024"};
    for (int p = 1; p <= 4; ++p) {
        sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3SEM) values "
            "('ABC', 2024, ?, ?, ?, 13, '1')",
            {p, QString::fromLatin1(paydays[p - 1]), QString::fromLatin1(paydays[p - 1])});
        sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2024, ?, 'A')", {p});
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2024, ?, ?)",
            {p, QString::fromLatin1(paydays[p - 1])});
    }
    const qv::RangeDialogs saved = qv::rangeDialogs();
    QStringList asked;
    qv::rangeDialogs().showperiodrange = [&asked] {
        asked << ctx().kindletter;
        if (ctx().kindletter == "G") {
            ctx().viewyear = 2024;
            qv::a231updatestaxyr();
        } else {
            ctx().fromperiod = 3;
            ctx().toperiod = 3;
        }
        return true;
    };
    ctx().reportno = 91;
    ctx().callmode = "P";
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
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "4");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "4");
    const QString name = child<QLineEdit>(s.get(), "edtfilename")->text();
    EXPECT_TRUE(name.contains(" 2024 Per 4 SSR 12345 - ZWG ")) << name.toStdString();

    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfromperiod"), Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{"G", "B"}));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtscryear")->text(), "2024");
    qv::rangeDialogs() = saved;
}

TEST_F(NssaScreen, YtdWcifBreakdownAndYearEndRanges)
{
    ctx().reportno = 422;
    ctx().callmode = "P";
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "YTD WCIF Breakdown");
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbzimd")->isVisible());
    EXPECT_EQ(s->currencyLetter(), "B");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbrange")->currentText(), "No");
    EXPECT_FALSE(child<QLineEdit>(s.get(), "edttoperiod")->isVisible());

    ctx().reportno = 91;
    ctx().periodrange = "Y";
    auto y = open();
    EXPECT_EQ(y->windowTitle(), "YTD NSSA P4");
    EXPECT_EQ(child<QLineEdit>(y.get(), "edtfromperiod")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(y.get(), "edttoperiod")->text(), "2");
    EXPECT_EQ(child<QComboBox>(y.get(), "cmbrange")->currentText(), "Yes");
}

} // namespace
