// The year-to-date transaction enquiry over two tax years the pay run stored: a company made by
// the take-on run for 2024 paying in the local currency, two employees made through their own
// routine and paid in cash (their nets rounded up), the first paid the take-on's housing benefit
// each period; the twelve periods of 2024 paid by pay generation and closed by the pay update,
// 2025 started through Start of Pay, its period 1 paid in both currencies (a raised salary and
// US$ salaries, the US$ nets rounded up too), period 2 in the local currency again, both closed,
// and period 3 generated. The summary of the year prints the employee's own year totals of his
// roundings, his benefits and his gross with them; another year chosen shows and prints that
// year's lines alone, by semester in 2024; a year moved into the older history by the Archive
// Screen shows the older history's grid and prints "Archived" in the summarised and
// standard-deduction modes. PDFs are read back with pdftotext.
#include "../reports/pdftext.h"
#include "app/previewviewers.h"
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "payrunmenufixture.h"
#include "support/printedamount.h"
#include "twolocalstaff.h"
#include "reports/engine/reportheads.h"
#include "screens/input/ytdtranscr.h"
#include "screens/periods/archivescreens.h"

#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

using namespace qv;

namespace {

using apptest::hasLine;

const QString kQytFirst = QStringLiteral("    1"), kQytSecond = QStringLiteral("    2");

class QytTranYears : public qvtest::TwoLocalStaff<PayRunMenuTest> {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        localCompany(2024);
        if (HasFatalFailure()) return;
        tendaiAndRudo(kQytFirst, 20000.37, kQytSecond, 12000.11);
        // The take-on's housing benefit (15) each period, as the earnings screen keeps it.
        addEarning(kQytFirst, 1, 15, 400, 0, QStringLiteral("N"));
        for (int period = 1; period <= 12; ++period) {
            payAndClosePeriod();
            if (HasFatalFailure()) return;
            if (period == 12)
                startNextTaxYear();
            else
                startNextPeriod();
            if (HasFatalFailure()) return;
        }
        // 2025's first period paid in both currencies, the US$ nets rounded up to whole dollars
        // (System Settings), his salary raised and both given a US$ salary as Monetary Details
        // saves them; from period 2 on the local currency alone again.
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure()) return;
        SystemSettings s;
        ASSERT_TRUE(readSystemSettings(s));
        s.uroundamt = 1;
        s.flag43 = QStringLiteral("Y");
        ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        setSalary(kQytFirst, 22500.43, 320.65, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setSalary(kQytSecond, 12000.11, 200.35, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(2, {}, [this](int closed) {
            if (closed == 1) setCurrencyMode(QStringLiteral("N"));
        });
        if (HasFatalFailure()) return;
        ASSERT_EQ(historyYear, 2025);
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
        openMenu([] {
            installTranEnquiryScreen();
            installArchiveScreens();
        });
        if (HasFatalFailure()) return;
        ctx().m1number = kQytFirst;
        dialogs->clear();
    }

    static double qytSum(const QString& number, int year, const char* expr)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?").arg(QLatin1String(expr)),
                   {number, year});
    }
    static double qytStored(const QString& number, int year, int period, const char* column) { return tranField(number, year, period, QLatin1String(column)); }
    static double qytRounding(const QString& number, int year, int code)
    {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and y1allow = ?"),
                   {number, year, code});
    }
    // The Archive Screen, opened as the clerk opens it, moving the history of every year before
    // the one it offers (the company's tax year) into the older history. Empty when it says it
    // is complete, else what it said.
    QString runArchiveScreen()
    {
        std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvnewarchive"), nullptr));
        if (!d) return QStringLiteral("<no Archive Screen>");
        d->show();
        QApplication::processEvents();
        if (e(d.get(), "edttoyear")->text() != QLatin1String("2025")) return QStringLiteral("<year ") + e(d.get(), "edttoyear")->text() + QLatin1Char('>');
        dialogs->clear();
        dialogs->answer(Answer::Ok);
        w<QPushButton>(d.get(), "btnArchiveTransactions")->click();
        d.reset();
        dm().ibquorin.commit();
        if (!a003startup()) return QStringLiteral("<no company>");
        return dialogs->saw(QStringLiteral("archive complete")) ? QString() : dialogs->texts().join(QLatin1Char('|'));
    }
    // The summary's lines of `periods`: each begins with its period and the calendar's pay day
    // and ends with the stored salary, allowances, gross less short time, deductions, sundry
    // deductions, PAYE, net and benefits; the totals line holds their sums, each equal to the sum
    // of the printed lines and to the stored sum of the year.
    static void qytExpectSummaryLines(const QStringList& lines, const QString& number, int year, const std::vector<int>& periods)
    {
        static const char* const kCols[] = {"t1salary", "t1allows", "t1salary + t1allows - t1stamt", "t1dedns", "t1odedns", "t1paye", "t1net", "t1ben"};
        const QString all = lines.join('\n');
        std::vector<long long> printedSums(std::size(kCols), 0);
        QStringList totals{QStringLiteral("Totals")};
        for (const char* col : kCols)
            totals << qvtest::printedAmount(qytSum(number, year, col));
        int seen = 0;
        for (int p : periods) {
            SCOPED_TRACE(p);
            const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {year, p})
                                       .toString()
                                       .trimmed();
            QStringList amounts;
            for (const char* col : kCols)
                amounts << qvtest::printedAmount(qytStored(number, year, p, col));
            const QString head = QString::number(p) + QLatin1Char(' ') + payday + QLatin1Char(' ');
            QString found;
            for (const QString& l : lines)
                if (l.startsWith(head))
                    found = l;
            ASSERT_FALSE(found.isEmpty()) << head.toStdString() << '\n' << all.toStdString();
            EXPECT_TRUE(found.endsWith(QLatin1Char(' ') + amounts.join(QLatin1Char(' ')))) << found.toStdString() << "\nstored " << amounts.join(' ').toStdString();
            const QStringList cells = found.split(QLatin1Char(' '));
            for (size_t k = 0; k < std::size(kCols); ++k)
                printedSums[k] += std::llround(QString(cells[cells.size() - qsizetype(std::size(kCols)) + qsizetype(k)]).remove(QLatin1Char(',')).toDouble() * 100);
            ++seen;
        }
        EXPECT_EQ(seen, int(periods.size()));
        // No other line of a period.
        const QRegularExpression periodLine(QStringLiteral("^\\d+ \\d\\d/\\d\\d/\\d{4} "));
        int periodLines = 0;
        for (const QString& l : lines)
            if (periodLine.match(l).hasMatch())
                ++periodLines;
        EXPECT_EQ(periodLines, int(periods.size())) << all.toStdString();
        EXPECT_TRUE(lines.contains(totals.join(QLatin1Char(' ')))) << totals.join(' ').toStdString() << '\n' << all.toStdString();
        QStringList printed{QStringLiteral("Totals")};
        for (long long v : printedSums)
            printed << qvtest::printedAmount(double(v) / 100);
        EXPECT_EQ(printed, totals) << "the totals are the sums of the printed lines";
    }
    // The print without its run time line (the minute may turn between two prints).
    static QStringList qytWithoutRunTime(QStringList lines)
    {
        lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Run on ")); });
        return lines;
    }
};

// The summary of the year the company is in: each period's line of the employee as the update
// stored it and their totals, the sums of the lines; under them his own year totals of the local
// rounding (99) and of the US$ one (95, paid in period 1 in both currencies), his benefits and
// his gross with them. The other employee's roundings and a second company's rows never count;
// printed twice, the same text.
TEST_F(QytTranYears, TheSummaryPrintsTheEmployeesOwnRoundingsBenefitsAndTotals)
{
    // Two companies in one file (by hand): company XYZ's copy of the history and of the year's
    // allowance lines, ten times over, under the same employee numbers.
    copyToSecondCompany("QVTRAN", {QStringLiteral("T1SALARY"), QStringLiteral("T1ALLOWS"), QStringLiteral("T1NET"), QStringLiteral("T1BEN")}, 10);
    copyToSecondCompany("QVYTDALLOW", {QStringLiteral("Y1AMT")}, 10);
    if (HasFatalFailure()) return;
    dm().ibquorin.commit();

    const double round99 = qytRounding(kQytFirst, 2025, 99), round95 = qytRounding(kQytFirst, 2025, 95);
    ASSERT_GT(cents(round99), 0) << "his nets of 2025 rounded up";
    ASSERT_GT(cents(round95), 0) << "his US$ net of period 1 rounded up";
    ASSERT_GT(cents(qytRounding(kQytSecond, 2025, 99)), 0) << "the other employee's roundings beside his";
    ASSERT_GT(cents(qytRounding(kQytSecond, 2025, 95)), 0);

    QStringList printed[2];
    int gridRows = -1;
    QStringList gridNets;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        auto* t = static_cast<Tqvtran*>(d);
        EXPECT_EQ(t->shownEmployee(), kQytFirst);
        EXPECT_EQ(e(d, "edtscryear")->text(), QStringLiteral("2025"));
        EXPECT_FALSE(t->oldFormat());
        auto* grid = w<QTableWidget>(d, "dbgtran");
        gridRows = grid->rowCount();
        for (int r = 0; r < gridRows; ++r)
            gridNets << grid->item(r, 11)->text();
        for (QStringList& text : printed) {
            dialogs->answer(Answer::Yes);
            ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
            text = qvtest::pdfLines(repvars().pdffile);
        }
    });
    EXPECT_EQ(gridRows, 2);
    EXPECT_EQ(gridNets, (QStringList{qvtest::printedAmount(qytStored(kQytFirst, 2025, 1, "t1net")), qvtest::printedAmount(qytStored(kQytFirst, 2025, 2, "t1net"))}));
    const QStringList& lines = printed[0];
    const QString all = lines.join('\n');
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Summarised Transaction Enquiry"))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Employee Number 1 Tendai Moyo"))) << all.toStdString();
    EXPECT_FALSE(hasLine(lines, QStringLiteral("Archived")));
    qytExpectSummaryLines(lines, kQytFirst, 2025, {1, 2});
    EXPECT_TRUE(hasLine(lines, QStringLiteral("YTD Round Amt ") + qvtest::printedAmount(round99))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Rounding Allowance ") + qvtest::printedAmount(round95))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Total Benefits ") + qvtest::printedAmount(qytSum(kQytFirst, 2025, "t1ben")))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Gross + Benefits ") + qvtest::printedAmount(qytSum(kQytFirst, 2025, "t1salary + t1allows - t1stamt + t1ben"))))
        << all.toStdString();
    // None of another year's lines: 2024's nets differ from 2025's (his salary was raised).
    EXPECT_FALSE(all.contains(qvtest::printedAmount(qytStored(kQytFirst, 2024, 1, "t1net")))) << all.toStdString();
    EXPECT_EQ(qytWithoutRunTime(printed[1]), qytWithoutRunTime(printed[0]));
}

// Another year chosen: its periods as the update stored them, in the semester chosen (2024 has
// two, the pay update stamping each period with the calendar's); the print of the whole year its
// twelve lines with their totals, none of 2025's, and that year's own roundings.
TEST_F(QytTranYears, AnotherYearChosenShowsAndPrintsItsOwnStoredPeriods)
{
    QStringList lines;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        auto* t = static_cast<Tqvtran*>(d);
        auto* grid = w<QTableWidget>(d, "dbgtran");
        t->changeYear(2024);
        EXPECT_EQ(e(d, "edtscryear")->text(), QStringLiteral("2024"));
        EXPECT_FALSE(w<QWidget>(d, "cmbsem")->isHidden()) << "2024 has two semesters";
        for (const char* sem : {"1", "2", "All"}) {
            SCOPED_TRACE(sem);
            c(d, "cmbsem")->setCurrentText(QString::fromLatin1(sem));
            const bool whole = QLatin1String(sem) == QLatin1String("All");
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1net from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 "
                                                            "and (t1sem = ? or ? = 1) order by t1period"),
                                             {kQytFirst, QString::fromLatin1(sem), whole ? 1 : 0});
            QStringList want, shown;
            while (q.next())
                want << q.value(0).toString() + QLatin1Char(' ') + qvtest::printedAmount(q.value(1).toDouble());
            for (int r = 0; r < grid->rowCount(); ++r)
                shown << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 11)->text();
            EXPECT_EQ(shown, want);
            EXPECT_EQ(want.size() == 12, whole) << want.join(QLatin1Char(';')).toStdString();
            EXPECT_FALSE(want.isEmpty());
        }
        dialogs->answer(Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        lines = qvtest::pdfLines(repvars().pdffile);
    });
    const QString all = lines.join('\n');
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Tax Year 2024"))) << all.toStdString();
    qytExpectSummaryLines(lines, kQytFirst, 2024, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const double round99 = qytRounding(kQytFirst, 2024, 99);
    ASSERT_GT(cents(round99), 0);
    EXPECT_TRUE(hasLine(lines, QStringLiteral("YTD Round Amt ") + qvtest::printedAmount(round99))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Rounding Allowance 0.00"))) << "no US$ rounding in 2024\n" << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Total Benefits ") + qvtest::printedAmount(qytSum(kQytFirst, 2024, "t1ben")))) << all.toStdString();
    EXPECT_FALSE(all.contains(qvtest::printedAmount(qytStored(kQytFirst, 2025, 1, "t1net")))) << "2025's line\n" << all.toStdString();
}

// 2024 moved into the older history by the Archive Screen: the year is only there now, so the
// enquiry shows the mode's older-history grid and prints the "Archived" layout, its lines the
// figures the update stored (the summary in whole units), its totals their sums; a second
// company's archived rows never show. 2025, still in the period history, shows as before.
TEST_F(QytTranYears, AYearMovedIntoTheOlderHistoryShowsItsGridAndPrintsArchived)
{
    // What the pay update stored for the second employee's 2024, before the move.
    const char* const kept[] = {"t1period", "t1paydate", "t1netsal", "t1allows", "t1gross", "t1dedns", "t1odedns", "t1paye", "t1ben", "t1net", "t1nssae"};
    std::vector<std::vector<QVariant>> history;
    {
        QStringList cols;
        for (const char* k : kept)
            cols << QLatin1String(k);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 order by t1period")
                                             .arg(cols.join(QStringLiteral(", "))),
                                         {kQytSecond});
        while (q.next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < cols.size(); ++i)
                row.push_back(q.value(i));
            history.push_back(row);
        }
    }
    ASSERT_EQ(history.size(), 12u);
    const int rowsOf2025 = int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = 2025")));
    ASSERT_EQ(rowsOf2025, 4);

    ASSERT_EQ(runArchiveScreen(), QString());
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = 2024")), 0.0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvxtran where x4comp = 'ABC' and x4taxyear = 2024")), 24.0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = 2025")), double(rowsOf2025));
    // Two companies in one file (by hand): company XYZ's copy of the older history, ten times over.
    copyToSecondCompany("QVXTRAN", {QStringLiteral("X4NETSAL"), QStringLiteral("X4NET"), QStringLiteral("X4GROSS"), QStringLiteral("X4NSSAE")}, 10);
    if (HasFatalFailure()) return;
    dm().ibquorin.commit();

    auto at = [&](size_t row, const char* col) {
        for (size_t i = 0; i < std::size(kept); ++i)
            if (QLatin1String(kept[i]) == QLatin1String(col))
                return history[row][i];
        ADD_FAILURE() << col;
        return QVariant();
    };
    const QLocale english(QLocale::English);
    auto whole = [&](double v) { return english.toString(qlonglong(std::llround(v))); };

    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        bool old2024 = false, old2025 = true, archiveGrid = false, currentGrid = true;
        QStringList gridCells, lines;
        QString shown;
        openFromMenu(mode == 1 ? "ytdenquiries_singlecurrencytransactions" : "ytdenquiries_othertransactions_standarddeductions", "qvtran",
                     [&](QDialog* d) {
                         auto* t = static_cast<Tqvtran*>(d);
                         w<QPushButton>(d, "btnnext")->click();
                         shown = t->shownEmployee();
                         t->changeYear(2024);
                         c(d, "cmbsem")->setCurrentText(QStringLiteral("All"));
                         old2024 = t->oldFormat();
                         archiveGrid = !w<QWidget>(d, mode == 1 ? "dbgxtran" : "dbgxntran")->isHidden();
                         currentGrid = !w<QWidget>(d, mode == 1 ? "dbgtran" : "dbgntran")->isHidden();
                         auto* grid = w<QTableWidget>(d, mode == 1 ? "dbgxtran" : "dbgxntran");
                         // The net (mode 1) or the NSSA (mode 3) of each period.
                         for (int r = 0; r < grid->rowCount(); ++r)
                             gridCells << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 5)->text();
                         dialogs->answer(Answer::Yes);
                         ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
                         lines = qvtest::pdfLines(repvars().pdffile);
                         t->changeYear(2025);
                         old2025 = t->oldFormat();
                     });
        EXPECT_EQ(shown, kQytSecond);
        EXPECT_TRUE(old2024);
        EXPECT_TRUE(archiveGrid);
        EXPECT_FALSE(currentGrid);
        EXPECT_FALSE(old2025) << "2025 is still in the period history";
        QStringList wantCells;
        for (size_t r = 0; r < history.size(); ++r)
            wantCells << at(r, "t1period").toString() + QLatin1Char(' ') + qvtest::printedAmount(at(r, mode == 1 ? "t1net" : "t1nssae").toDouble());
        EXPECT_EQ(gridCells, wantCells);

        const QString text = lines.join('\n');
        EXPECT_TRUE(hasLine(lines, QStringLiteral("Archived"))) << text.toStdString();
        EXPECT_TRUE(hasLine(lines, QStringLiteral("Employee Number 2 Rudo Banda"))) << text.toStdString();
        EXPECT_TRUE(hasLine(lines, QStringLiteral("Tax Year 2024"))) << text.toStdString();
        // Each period's line and the totals. The summary prints whole units: its totals are the
        // stored sums rounded, not the sums of the rounded lines.
        const std::vector<const char*> cols = mode == 1 ? std::vector<const char*>{"t1netsal", "t1allows", "t1gross", "t1dedns", "t1odedns", "t1paye", "t1ben", "t1net"}
                                                        : std::vector<const char*>{"t1nssae"};
        std::vector<double> sums(cols.size(), 0.0);
        for (size_t r = 0; r < history.size(); ++r) {
            QStringList cells{at(r, "t1period").toString(), at(r, "t1paydate").toString().trimmed()};
            for (size_t k = 0; k < cols.size(); ++k) {
                const double v = at(r, cols[k]).toDouble();
                sums[k] += v;
                cells << (mode == 1 ? whole(v) : qvtest::printedAmount(v));
            }
            const QString want = mode == 1 ? cells.join(QLatin1Char(' ')) : cells.join(QLatin1Char(' ')).replace(cells.last(), QStringLiteral("0.00 0.00 ") + cells.last() + QStringLiteral(" 0.00 0.00"));
            EXPECT_TRUE(lines.contains(want)) << want.toStdString() << '\n' << text.toStdString();
        }
        QStringList totals{QStringLiteral("Totals")};
        if (mode == 3) totals << QStringLiteral("0.00") << QStringLiteral("0.00");
        for (double v : sums)
            totals << (mode == 1 ? whole(v) : qvtest::printedAmount(v));
        if (mode == 3) totals << QStringLiteral("0.00") << QStringLiteral("0.00");
        EXPECT_TRUE(lines.contains(totals.join(QLatin1Char(' ')))) << totals.join(QLatin1Char(' ')).toStdString() << '\n' << text.toStdString();
        EXPECT_FALSE(text.contains(whole(10 * at(0, "t1net").toDouble()))) << "the other company's row\n" << text.toStdString();
    }
}

} // namespace
