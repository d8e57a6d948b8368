// The year-to-date re-import files and the standard layouts opened from their menu items, offscreen,
// over what the pay run stored: a company made by the take-on run, employees through their own
// routine (one of them joining after the first period), periods paid by pay generation and closed
// by the pay update, the next one generated. The year-to-date files of a period list those the
// period paid, with the figures its history stored; the current-PAYE layout is the month-to-date
// PAYE the generation stored; "Convert Amts to US$" is offered by the viewed year's own periods,
// whatever the company pays in today.
#include "payrunmenufixture.h"
#include "screens/common/rangehandlers.h"
#include "screens/exports/exportscreens.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQpaFirst = QStringLiteral("    1");   // paid from the first period
const QString kQpaLater = QStringLiteral("    2");   // joins in the second

// A key as the files write it: its leading blanks kept, the server's padding after it dropped.
QString qpaKey(QString key)
{
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

// The cells of a CSV line, without the quotes.
QStringList qpaCells(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.size() < 2)
        return {};
    return QString::fromLatin1(line.mid(1, line.size() - 2)).split(QStringLiteral("\",\""));
}

QByteArray qpaBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Tax year 2025 paying in the local currency only: "    1" paid in period 1, both in period 2,
// period 3 generated; the export screens behind the main menu.
class QpaExportsRun : public PayRunMenuTest {
protected:
    QTemporaryDir qpaOut;

    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        ASSERT_TRUE(qpaOut.isValid());
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kQpaFirst, ppt, QStringLiteral("Tendai"));
        setSalary(kQpaFirst, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        // His housing allowance each period, as the earnings screen keeps it.
        addEarning(kQpaFirst, 1, 14, 1500, 0, QStringLiteral("Y"));
        payHistory(2, {}, [this](int closed) {
            if (closed != 1)
                return;
            createEmployee(kQpaLater, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Dube"));
            setSalary(kQpaLater, 9000, 0, QStringLiteral("m1pmethod = 'C'"));
        });
        if (HasFatalFailure())
            return;
        openMenu([] { installExportScreens(); });
    }
    int qpaPaidIn(int period) const
    {
        return int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"), {historyYear, period}));
    }
    // The period dialog of the year-to-date screen, opened by a click in its period, answered
    // with `period` of `year`.
    static void qpaChoosePeriod(QDialog* d, int year, int period)
    {
        RangeDialogs& rd = rangeDialogs();
        const auto held = rd.showperiodrange;
        rd.showperiodrange = [year, period] {
            ctx().viewyear = year;
            ctx().fromperiod = ctx().toperiod = period;
            return true;
        };
        click(e(d, "edtfromperiod"));
        rd.showperiodrange = held;
    }
};

// The year-to-date item opens on the last closed period; each period chosen writes the files of
// those it paid, each line with the salary, gross and net the history stored for him; the first
// period leaves out the employee who joined after it. Written twice, the same lines.
TEST_F(QpaExportsRun, YearToDateFilesOfTheChosenPeriodListThosePaidWithTheirStoredFigures)
{
    ASSERT_EQ(qpaPaidIn(closedPeriods[0]), 1);
    ASSERT_EQ(qpaPaidIn(closedPeriods[1]), 2);
    const QString before = rows(QStringLiteral("select t1number, t1period, t1salary, t1net from qvtran where t1comp = 'ABC' order by 1, 2"));
    struct Case {
        int period;
        QStringList numbers;
    };
    const Case cases[] = {{closedPeriods[0], {kQpaFirst}}, {closedPeriods[1], {kQpaFirst, kQpaLater}}, {closedPeriods[0], {kQpaFirst}}};
    QList<QByteArray> firstWritten;
    int run = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.period);
        const QString folder = qpaOut.filePath(QStringLiteral("run%1").arg(++run));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString caption, shownPeriod, shownYear;
        openFromMenu("YTDEarningsforReimport1", "qvecurrentpay", [&](QDialog* d) {
            caption = d->windowTitle();
            EXPECT_TRUE(e(d, "edtfromperiod")->isVisible());
            shownYear = e(d, "edtscryear")->text();
            shownPeriod = e(d, "edtfromperiod")->text();
            qpaChoosePeriod(d, historyYear, k.period);
            EXPECT_EQ(e(d, "edtfromperiod")->text(), QString::number(k.period));
            e(d, "edtfolder")->setText(folder);
            w<QPushButton>(d, "btnexcel")->click();
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(caption, QStringLiteral("Export of details for a Specific Period"));
        EXPECT_EQ(shownYear, QString::number(historyYear));
        EXPECT_EQ(shownPeriod, QString::number(closedPeriods.back()));   // the last closed period
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 2) << files.join(',').toStdString() << dialogs->texts().join('|').toStdString();
        ASSERT_TRUE(files[0].startsWith(QStringLiteral("ABCyallows "))) << files[0].toStdString();
        const QList<QByteArray> lines = qpaBytes(QDir(folder).filePath(files[0])).split('\n');
        // Two heading lines, one line an employee paid, the empty end.
        ASSERT_EQ(lines.size(), 3 + k.numbers.size()) << qpaBytes(QDir(folder).filePath(files[0])).toStdString();
        for (int i = 0; i < k.numbers.size(); ++i) {
            const QString& number = k.numbers[i];
            SCOPED_TRACE(number.toStdString());
            const QStringList cells = qpaCells(lines[2 + i]);
            ASSERT_GT(cells.size(), 19) << lines[2 + i].toStdString();
            EXPECT_EQ(cells[0], qpaKey(ppt));
            EXPECT_EQ(cells[1], scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed());
            EXPECT_EQ(cells[2], number);
            EXPECT_EQ(cells[3], text("qvmaster", "m1", number, "m1name"));
            const auto stored = [&](const char* column) {
                return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                               .arg(QLatin1String(column)),
                           {number, historyYear, k.period});
            };
            EXPECT_GT(stored("t1salary"), 0);
            EXPECT_EQ(cents(cells[10].toDouble()), cents(stored("t1salary"))) << lines[2 + i].toStdString();
            EXPECT_EQ(cents(cells[11].toDouble()), cents(stored("t1allows"))) << lines[2 + i].toStdString();
            EXPECT_EQ(cents(cells[13].toDouble()), cents(stored("t1gross"))) << lines[2 + i].toStdString();
            EXPECT_EQ(cents(cells[19].toDouble()), cents(stored("t1net"))) << lines[2 + i].toStdString();
        }
        if (firstWritten.isEmpty()) {
            firstWritten = lines;
        } else if (k.period == cases[0].period) {
            EXPECT_EQ(lines.mid(2), firstWritten.mid(2));   // the same period again: the same lines
        }
    }
    EXPECT_EQ(rows(QStringLiteral("select t1number, t1period, t1salary, t1net from qvtran where t1comp = 'ABC' order by 1, 2")), before);
}

// The standard layouts: Cancel writes nothing, a double click moves to the next layout, layout 1
// with an allowance names its file by the code, F1 the short list; its "Curr RTGS PAYE" entry
// writes each employee of the generated period with the PAYE the generation stored, and the
// pay-master rows it reads stay as they were.
TEST_F(QpaExportsRun, StandardLayoutsShortListCancelAndCurrentPayeFromTheGeneratedPeriod)
{
    // Marks no run writes (an absence code "Q", a payment method "Z"), so that a layout writing
    // the pay-master rows back shows.
    exec(QStringLiteral("update qvpmaster set p5absent = 'Q', p5nstpmethod = 'Z' where p5comp = 'ABC'"));
    dm().ibquorin.commit();
    const QString pmaster = rows(QStringLiteral("select p5number, p5absent, p5nstpmethod from qvpmaster where p5comp = 'ABC' order by 1"));
    const QString payDate = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    ASSERT_EQ(payDate.size(), 6) << ctx().c2paydate.toStdString();
    QString file, allowanceName;
    int fullCount = 0, shortCount = 0;
    dialogs->answer(Answer::Cancel);
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        auto* s = static_cast<Tqvexstd*>(d);
        fullCount = c(d, "cmbstdreport")->count();
        e(d, "edtfolder")->setText(qpaOut.path());
        // Cancel: nothing written.
        qvtest::press(c(d, "cmbstdreport"), Qt::Key_F10);
        EXPECT_TRUE(QDir(qpaOut.path()).entryList(QDir::Files).isEmpty());
        // A double click moves to the next layout; back to the first.
        QTest::mouseDClick(c(d, "cmbstdreport"), Qt::LeftButton);
        EXPECT_EQ(s->layout(), 2);
        c(d, "cmbstdreport")->setCurrentIndex(0);
        // Layout 1 with the housing allowance, absent staff left out.
        c(d, "cmbxtra")->setCurrentText(QStringLiteral("Allowance"));
        auto* grid = w<QTableWidget>(d, "dbgcodes");
        ASSERT_GT(grid->rowCount(), 0);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QLatin1String("14"))
                emit grid->cellClicked(r, 0);
        EXPECT_EQ(c(d, "cmbabsent")->currentText(), QStringLiteral("No"));
        allowanceName = e(d, "edtfilename")->text();
        // F1: the short list; its second entry writes layout 18.
        qvtest::press(c(d, "cmbstdreport"), Qt::Key_F1);
        shortCount = c(d, "cmbstdreport")->count();
        c(d, "cmbstdreport")->setCurrentIndex(1);
        EXPECT_EQ(s->layout(), 18);
        file = s->outfilepath();
        dialogs->answer(Answer::Ok);
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(fullCount, 24);
    EXPECT_EQ(shortCount, 3);
    // The company's one pay point is the whole range: the names carry it.
    EXPECT_EQ(allowanceName, QStringLiteral("ABC Current Allowance 14 no Absent ") + payDate + QStringLiteral(" Ppt 1.csv"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral(" You are about to export Information to ") + file));
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("ABC RTGS Curr PAYE ") + payDate + QStringLiteral(" Ppt 1.csv"));
    const QByteArray bytes = qpaBytes(file);
    EXPECT_TRUE(bytes.startsWith("\"Pay Point\",\"Number\",\"\",\"Curr ZWG PAYE\",\"Name\",\"FirstName\"\r\n")) << bytes.toStdString();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4) << bytes.toStdString();   // the captions, the two employees, the empty end
    double paye = 0;
    for (int i = 0; i < 2; ++i) {
        const QString number = i == 0 ? kQpaFirst : kQpaLater;
        SCOPED_TRACE(number.toStdString());
        const double stored = money("qvmtd", "m3", number, "m3paye");
        paye += stored;
        const QStringList cells = qpaCells(lines[1 + i]);
        ASSERT_GE(cells.size(), 5) << lines[1 + i].toStdString();
        EXPECT_EQ(cells[0], qpaKey(ppt));
        EXPECT_EQ(cells[1], number);
        EXPECT_EQ(cells[2], QString::number(stored, 'f', 2));
        EXPECT_EQ(cells[4], text("qvmaster", "m1", number, "m1name"));
    }
    EXPECT_GT(paye, 0) << "the generation worked out PAYE";
    EXPECT_EQ(rows(QStringLiteral("select p5number, p5absent, p5nstpmethod from qvpmaster where p5comp = 'ABC' order by 1")), pmaster);
}

// Tax year 2024 paid in the local currency only, all twelve periods closed; 2025's first period
// paid in both currencies, its second in the local currency only, its third started paying both
// again and generated.
class QpaUsdOffer : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kQpaFirst, ppt, QStringLiteral("Tendai"));
        setSalary(kQpaFirst, 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        for (int period = 1; period <= 12; ++period) {
            if (period > 1) {
                startNextPeriod();
                if (HasFatalFailure())
                    return;
            }
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
        }
        startNextTaxYear();
        if (HasFatalFailure())
            return;
        for (const char* mode : {"E", "N", "E"}) {
            const QString m = QString::fromLatin1(mode);
            setCurrencyMode(m);
            if (HasFatalFailure())
                return;
            setSalary(kQpaFirst, 20000, m == QLatin1String("E") ? 300 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (ctx().c2period == 3) {
                generatePeriod();
                if (HasFatalFailure())
                    return;
                break;
            }
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(ctx().c2taxyear, 2025);
        ASSERT_EQ(ctx().c2period, 3);
        openMenu([] { installExportScreens(); });
    }
    QString qpaPaidIn(int year) const
    {
        return rows(QStringLiteral("select c7period, c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? order by 1"),
                    {year});
    }
};

TEST_F(QpaUsdOffer, ConvertToUsdIsOfferedWhenTheViewedYearsPeriodsPaidASecondCurrency)
{
    // What the runs stored: the currency each closed period was paid in.
    ASSERT_EQ(qpaPaidIn(2025).section(';', 0, 1), QStringLiteral("1|E;2|N"));
    ASSERT_EQ(qpaPaidIn(2024).count(QStringLiteral("|N")), 12) << qpaPaidIn(2024).toStdString();
    ASSERT_EQ(qpaPaidIn(2024).count(QStringLiteral("|E")), 0) << qpaPaidIn(2024).toStdString();
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));   // the company pays both currencies today
    struct Seen {
        bool shown;
        QString text;
    };
    std::vector<Seen> seen;
    auto look = [&](QDialog* d, int entry) {
        c(d, "cmbstdreport")->setCurrentIndex(entry - 1);
        seen.push_back({c(d, "cmbusd")->isVisible(), c(d, "cmbusd")->currentText()});
    };
    auto year = [&](QDialog* d, int y) {
        e(d, "edtscryear")->setText(QString::number(y));
        emit e(d, "edtscryear")->editingFinished();
        seen.push_back({c(d, "cmbusd")->isVisible(), c(d, "cmbusd")->currentText()});
    };
    // 2025: a period paid in both currencies.
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        look(d, 2);   // master file: offered, "Yes"
        look(d, 5);   // bank accounts: never
        look(d, 6);   // month by month PAYE: offered
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].shown);
    EXPECT_EQ(seen[0].text, QStringLiteral("Yes"));
    EXPECT_FALSE(seen[1].shown);
    EXPECT_EQ(seen[1].text, QStringLiteral("No"));
    EXPECT_TRUE(seen[2].shown);

    // Another year typed for a layout over periods: that year's own periods decide. 2024 was paid
    // in the local currency only: not offered, although the company pays both today.
    seen.clear();
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        look(d, 11);   // loan transactions, 2025: offered
        year(d, 2024);
        year(d, 2025);
        look(d, 6);    // month by month PAYE, 2025
        year(d, 2024);
    });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[0].shown);
    EXPECT_FALSE(seen[1].shown);
    EXPECT_EQ(seen[1].text, QStringLiteral("No"));
    EXPECT_TRUE(seen[2].shown);
    EXPECT_EQ(seen[2].text, QStringLiteral("Yes"));
    EXPECT_TRUE(seen[3].shown);
    EXPECT_FALSE(seen[4].shown);
    EXPECT_EQ(seen[4].text, QStringLiteral("No"));
    // Looking stores nothing.
    EXPECT_EQ(qpaPaidIn(2025).section(';', 0, 1), QStringLiteral("1|E;2|N"));
}

} // namespace
