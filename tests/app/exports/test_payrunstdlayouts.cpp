// The standard layouts that read the pay history (month by month PAYE, NSSA and gross; leave
// allowance) over what the pay run stored: a company made by the take-on run paying in the local
// currency, two employees made through their own routine, one with leave days earned each period,
// two periods paid by pay generation and closed by the pay update (the second started at another
// cross rate) and a third generated. Each period's cell is the history's figure of the period, the
// year column the sum of the employee's periods, the totals line the sum of the lines and the
// history's company sum; converted, each period at the rate it was started at; run twice, the
// same file; another company's history with the same numbers never read; nothing stored written.
// A weekly company's twenty weeks fill the twenty columns; a year of more weeks is refused.
#include "common/startup.h"
#include "exports/quotedline.h"
#include "exports/stdlayouts.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include "support/untimed.h"

using namespace qv;

namespace {

struct PexStaff {
    const char* number;
    const char* surname;
    const char* first;
    double salary;
    bool leave;   // leave days earned each period
};
const PexStaff kPexStaff[] = {
    {"    1", "Moyo", "Tendai", 20000, true},
    {"    9", "Banda", "Chipo", 12000, false},
};

// The fields of every line of a file (no cell here holds a quote followed by a comma).
std::vector<QStringList> pexFields(const QByteArray& bytes)
{
    std::vector<QStringList> out;
    for (QByteArray l : bytes.split('\n')) {
        if (l.isEmpty())
            continue;
        if (l.endsWith('\r'))
            l.chop(1);
        QStringList cells = QString::fromLatin1(l.mid(1, l.size() - 2)).split(QStringLiteral("\",\""));
        for (QString& cell : cells)
            cell.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out.push_back(cells);
    }
    return out;
}

double pexCell(const QString& cell) { return QString(cell).remove(QLatin1Char(',')).toDouble(); }
QString pexAmount(double v) { return QString::number(v, 'f', 2); }

// The month by month layouts and the history's column each shows.
struct PexMonthly {
    int layout;
    const char* column;
    const char* title;
    const char* ytd;
};
const PexMonthly kPexMonthly[] = {
    {6, "t1paye", "Month by Month PAYE", "YTD PAYE"},
    {7, "t1nssae", "Month by Month NSSA", "YTD NSSA"},
    {8, "t1gross", "Month by Month Gross", "YTD Gross"},
};

class PexStdLayoutRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        for (const PexStaff& s : kPexStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromLatin1(s.first), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            // The leave days a period earns, as the wages screen saves them.
            exec(QStringLiteral("update qvmoney set m2lveallow = ? where m2comp = 'ABC' and m2number = ?"), {s.leave ? 2.5 : 0.0, number});
        }
        // The second period started at 30, the others at 25.
        payHistory(2, {QStringLiteral("30")});
        if (HasFatalFailure())
            return;
        ASSERT_NE(cents(rateOf(closedPeriods[0])), cents(rateOf(closedPeriods[1]))) << "the closed periods were started at one rate";
        // Two companies in one file: another company's history of the same employees at ten times
        // the figures, which no layout of ABC may read.
        copyToSecondCompany("QVTRAN", {QStringLiteral("T1PAYE"), QStringLiteral("T1NSSAE"), QStringLiteral("T1GROSS"), QStringLiteral("T1LVEALLOW")}, 10);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    StdLayoutOptions options(int layout) const
    {
        StdLayoutOptions o;
        o.layout = layout;
        o.year = historyYear;
        o.fromPeriod = 1;
        o.toPeriod = 20;
        o.path = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC layout.csv"));
        o.program = QStringLiteral("Quorin Rep 751");
        o.version = QStringLiteral("Version 9");
        o.periodCaption = QStringLiteral("Pay Date ") + ctx().c2paydate;
        o.runDate = QStringLiteral("01/02/2026");
        o.runTime = QStringLiteral("10:00");
        return o;
    }
    QByteArray runLayout(const StdLayoutOptions& o, StdLayoutRun* r = nullptr)
    {
        StdLayoutRun local;
        QFile::remove(o.path);
        EXPECT_TRUE(runStdLayout(o, r ? *r : local)) << o.layout << " " << dialogs->texts().join('|').toStdString();
        QFile f(o.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    double rateOf(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
    // The history's figure of an employee's period, or of the company's when `number` is empty.
    double stored(const char* column, const QString& number, int period)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?%2")
                       .arg(QLatin1String(column), number.isEmpty() ? QString() : QStringLiteral(" and t1number = ?")),
                   number.isEmpty() ? QVariantList{historyYear, period} : QVariantList{historyYear, period, number});
    }
    // Every row of the tables a layout might touch, as text.
    static std::map<QString, QStringList> pexSnapshot()
    {
        std::map<QString, QStringList> out;
        for (const char* t : {"QVTRAN", "QVMTD", "QVMASTER", "QVMONEY", "QVPMASTER", "QVPAYALLOW", "QVPAYDEDN", "QVEARN", "QVLESS", "QVPPT",
                              "QVCODATES", "QVLOAN", "QVLNTRAN"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + QLatin1String(t));
            QStringList rows;
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
            rows.sort();
            out[QLatin1String(t)] = rows;
        }
        return out;
    }
};

// Each period's cell is the employee's history figure of the period (a period never closed shows
// 0.00), his year column their sum; the totals line is the sum of the printed lines and the
// history's company figures; the whole file as the layout writes it, byte for byte; run twice, the
// same file. The other company's rows are in no cell.
TEST_F(PexStdLayoutRun, MonthByMonthCellsAreTheStoredHistoryAndTotalsTheirSums)
{
    using exporttest::line;
    const Context& c = ctx();
    for (const PexMonthly& m : kPexMonthly) {
        SCOPED_TRACE(m.title);
        const StdLayoutOptions o = options(m.layout);
        const QByteArray bytes = runLayout(o);
        QStringList titles{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name"), QString::fromLatin1(m.ytd)};
        for (int p = 1; p <= 20; ++p)
            titles << c.periodpayday[size_t(p)];
        QByteArray expected = line({o.program, o.version, QStringLiteral("ABC ") + c.c2name.trimmed(), o.periodCaption, QString(), QStringLiteral("Run on"),
                                    o.runDate + QLatin1Char(' ') + o.runTime, QString::fromLatin1(m.title)},
                                   24)
                              + line(titles, 24);
        std::array<double, 21> sums{};
        double total = 0;
        int printed = 0;
        for (const PexStaff& s : kPexStaff) {
            const QString number = QString::fromLatin1(s.number);
            QStringList cells;
            double ytd = 0;
            for (int p = 1; p <= 20; ++p) {
                const double v = stored(m.column, number, p);
                ytd += v;
                sums[size_t(p)] += v;
                cells << (p <= 3 || p > 10 ? pexAmount(v) : QLocale(QLocale::English).toString(v, 'f', 2));
            }
            if (cents(ytd) == 0 && std::all_of(cells.begin(), cells.end(), [](const QString& x) { return pexCell(x) == 0; }))
                continue;
            ++printed;
            total += ytd;
            expected += line(QStringList{QStringLiteral("  1"), number, QString::fromLatin1(s.surname), pexAmount(ytd)} + cells, 24);
        }
        ASSERT_GT(printed, 0) << "the history holds figures of the column";
        QStringList totals{QStringLiteral("Totals"), QString(), QString(), pexAmount(total)};
        for (int p = 1; p <= 20; ++p)
            totals << (p == 1 ? QString::number(double(std::llround(sums[1] * 100)) / 100, 'g', 15) : pexAmount(sums[size_t(p)]));
        expected += line(totals, 24);
        EXPECT_EQ(bytes.toStdString(), expected.toStdString());

        // The totals line by its cells: the sum of the lines printed, and the company's history.
        const auto lines = pexFields(bytes);
        ASSERT_GE(lines.size(), 4u);
        const QStringList& tot = lines.back();
        for (int col = 3; col < 24; ++col) {
            double sum = 0;
            for (size_t i = 2; i + 1 < lines.size(); ++i)
                sum += pexCell(lines[i][col]);
            EXPECT_EQ(cents(pexCell(tot[col])), cents(sum)) << "column " << col + 1;
        }
        for (int p : closedPeriods) {
            EXPECT_EQ(cents(pexCell(tot[3 + p])), cents(stored(m.column, QString(), p))) << "period " << p;
            EXPECT_NE(cents(pexCell(tot[3 + p])), 0) << "period " << p;
        }
        EXPECT_EQ(cents(pexCell(tot[3 + openPeriod])), 0) << "the generated period is no history yet";
        EXPECT_EQ(qvtest::untimed(runLayout(o)), qvtest::untimed(bytes)) << "run twice";
    }
}

// Converted, each period's cell is its stored figure at the cross rate that period was started at
// (25, then 30); the year column and the totals the sums of the converted cells. No period is said
// to lack a rate: every period paid was started with one.
TEST_F(PexStdLayoutRun, MonthByMonthConvertedAtTheRateEachPeriodWasStartedAt)
{
    for (const PexMonthly& m : kPexMonthly) {
        SCOPED_TRACE(m.title);
        StdLayoutOptions o = options(m.layout);
        o.convertUsd = true;
        StdLayoutRun r;
        const auto lines = pexFields(runLayout(o, &r));
        EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join('|').toStdString();
        ASSERT_GE(lines.size(), 4u);
        std::array<long long, 21> sums{};
        for (size_t i = 2; i + 1 < lines.size(); ++i) {
            const QString number = lines[i][1];
            SCOPED_TRACE(number.toStdString());
            long long ytd = 0;
            for (int p : closedPeriods) {
                const long long want = std::llround(stored(m.column, number, p) / rateOf(p) * 100);
                EXPECT_EQ(cents(pexCell(lines[i][3 + p])), want) << "period " << p;
                ytd += want;
            }
            EXPECT_EQ(cents(pexCell(lines[i][3])), ytd);
            for (int p = 1; p <= 20; ++p)
                sums[size_t(p)] += cents(pexCell(lines[i][3 + p]));
        }
        for (int p = 1; p <= 20; ++p)
            EXPECT_EQ(cents(pexCell(lines.back()[3 + p])), sums[size_t(p)]) << "period " << p;
        // Converted is not as stored: the figures are ZWG and the rates above 1.
        const double first = stored(m.column, QString(), closedPeriods[0]);
        EXPECT_NE(cents(pexCell(lines.back()[3 + closedPeriods[0]])), cents(first));
    }
}

// The leave allowance layout: one line for each history row of an employee in the range, its
// figure the leave earned that period as the pay update stored it (an employee earning none has
// his rows at 0.00); a narrower range only its periods; byte for byte, and the same run twice.
TEST_F(PexStdLayoutRun, LeaveAllowanceIsOneLinePerStoredPeriodRow)
{
    using exporttest::line;
    const Context& c = ctx();
    ASSERT_GT(cents(stored("t1lveallow", QStringLiteral("    1"), closedPeriods[0])), 0) << "the leave earned reached the history";
    struct Range {
        int from, to;
    };
    for (const Range& range : {Range{1, 20}, Range{closedPeriods[1], closedPeriods[1]}}) {
        SCOPED_TRACE(range.from);
        StdLayoutOptions o = options(20);
        o.fromPeriod = range.from;
        o.toPeriod = range.to;
        QByteArray expected = line({o.program, o.version, QStringLiteral("ABC ") + c.c2name.trimmed(), o.periodCaption, QStringLiteral("Run on"),
                                    o.runDate + QLatin1Char(' ') + o.runTime, QStringLiteral("Leave Allowance")},
                                   7)
                              + line({QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Lve Allow"), QStringLiteral("Name"),
                                      QStringLiteral("First Name")},
                                     7);
        int rows = 0;
        for (const PexStaff& s : kPexStaff) {
            const QString number = QString::fromLatin1(s.number);
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1lveallow from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                            "and t1period between ? and ? order by t1period"),
                                             {number, historyYear, range.from, range.to});
            while (q.next()) {
                ++rows;
                expected += line({QStringLiteral("  1"), number, pexAmount(q.value(0).toDouble()), QString::fromLatin1(s.surname),
                                  QString::fromLatin1(s.first)},
                                 7);
            }
        }
        // Both employees have a row of every period closed in the range, the one earning no leave too.
        EXPECT_EQ(rows, int(std::size(kPexStaff)) * (range.from == range.to ? 1 : int(closedPeriods.size())));
        const QByteArray bytes = runLayout(o);
        EXPECT_EQ(bytes.toStdString(), expected.toStdString());
        EXPECT_EQ(runLayout(o), bytes);
    }
}

// No layout writes anything stored, over the run's own rows.
TEST_F(PexStdLayoutRun, NoLayoutWritesTheRunsRows)
{
    const auto before = pexSnapshot();
    for (int l = 1; l <= 24; ++l) {
        StdLayoutOptions o = options(l);
        o.totals = o.pptHeader = true;
        StdLayoutRun r;
        QFile::remove(o.path);
        runStdLayout(o, r);
    }
    dm().ibquorin.commit();
    EXPECT_EQ(before, pexSnapshot());
}

class PexStdLayoutWeekly : public qvtest::PayRunCompany<> {
protected:
    StdLayoutOptions weeklyOptions(int layout) const
    {
        StdLayoutOptions o;
        o.layout = layout;
        o.year = ctx().c2taxyear;
        o.fromPeriod = 1;
        o.toPeriod = 20;
        o.path = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC weekly.csv"));
        return o;
    }
    double storedWeek(const char* column, int period)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = '    1' and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {ctx().c2taxyear, period});
    }
};

// A weekly company: with twenty weeks closed every week has its column, the eleventh to the
// twentieth after the tenth (each cell the week's stored figure, the totals their sums); once a
// twenty-first week is closed the year has more weeks than the layouts' twenty columns, and each
// month by month layout is refused and says so, with no file written.
TEST_F(PexStdLayoutWeekly, TwentyWeeksFillTheColumnsAndATwentyFirstIsRefused)
{
    takeOnCompany(QStringLiteral("W"));
    ASSERT_FALSE(HasFatalFailure());
    createEmployee(QStringLiteral("    1"), ppt);
    setSalary(QStringLiteral("    1"), 5000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    bool checked = false;
    payHistory(21, {}, [&](int closed) {
        if (closed != 20)
            return;
        ASSERT_EQ(closedPeriods.front(), 1) << "the weekly year starts at its first week";
        for (const PexMonthly& m : kPexMonthly) {
            SCOPED_TRACE(m.title);
            const StdLayoutOptions o = weeklyOptions(m.layout);
            QFile::remove(o.path);
            StdLayoutRun r;
            ASSERT_TRUE(runStdLayout(o, r)) << dialogs->texts().join('|').toStdString();
            QFile f(o.path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const auto lines = pexFields(f.readAll());
            ASSERT_EQ(lines.size(), 4u);   // heading, titles, the employee, the totals
            long long ytd = 0;
            int lateWeeksPaid = 0;   // weeks 11 to 20 with a figure (NSSA stops at the month's ceiling)
            for (int p = 1; p <= 20; ++p) {
                const long long want = cents(storedWeek(m.column, p));
                lateWeeksPaid += p > 10 && want != 0;
                EXPECT_EQ(cents(pexCell(lines[2][3 + p])), want) << "week " << p;
                EXPECT_EQ(cents(pexCell(lines[3][3 + p])), want) << "week " << p;
                ytd += want;
            }
            EXPECT_GT(lateWeeksPaid, 0);
            EXPECT_EQ(cents(pexCell(lines[2][3])), ytd);
            EXPECT_EQ(cents(pexCell(lines[3][3])), ytd);
        }
        checked = true;
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(checked);
    ASSERT_EQ(closedPeriods.back(), 21);
    for (const PexMonthly& m : kPexMonthly) {
        const StdLayoutOptions o = weeklyOptions(m.layout);
        QFile::remove(o.path);
        dialogs->clear();
        StdLayoutRun r;
        EXPECT_FALSE(runStdLayout(o, r)) << m.title;
        EXPECT_FALSE(QFile::exists(o.path)) << m.title;
        EXPECT_TRUE(dialogs->texts().join('|').contains(QStringLiteral("more than 20 pay periods"))) << dialogs->texts().join('|').toStdString();
    }
}

} // namespace
