// The employee transaction spreadsheet over the history the pay run stored: a company made by the
// take-on run, paying in the local currency only or in both currencies, an employee through his
// own routine with a standing allowance (a US$ salary beside the local one in both currencies),
// two periods paid by pay generation and closed by the pay update and a third generated. Each line
// is a period's stored history row with its company-total row's release and pay days left and the
// calendar's currency letter, the totals the sums of the lines; written twice, the same file; a
// second company's history under the same number (by hand: two companies in one file) never
// shows. The converted layout carries the two-currency enquiry's own equivalents, and an employee
// taken out of the payroll by the archive run has his archived history written.
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "payrunmenufixture.h"
#include "periods/archive.h"
#include "reports/amounttexts.h"
#include "reports/ytd/exceltrans.h"
#include "reports/ytd/nsttranwork.h"
#include "reports/engine/reportheads.h"
#include "screens/reports/qvnsttranscr.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kPclTranOne = QStringLiteral("    1");

// A spreadsheet layout: its column heads and the stored columns under them (after the period, its
// pay date, days left and release; "gross-stime" the gross less short time, "currency" the
// calendar's letter).
struct PclTranLayout {
    const char* what;
    QStringList heads;
    QStringList columns;
};

PclTranLayout pclOneCurrencyLayout()
{
    return {"one currency",
            {"Period", "PayDate", "Days Left", "Release", "Salary", "Allowances", "Gross - STime", "Std Dedns", "Sundry Dedns", "PAYE", "Net Pay",
             "Benefits", "Currency"},
            {"t1salary", "t1allows", "gross-stime", "t1dedns", "t1odedns", "t1paye", "t1net", "t1ben", "currency"}};
}
PclTranLayout pclTwoCurrencyLayout()
{
    return {"both currencies",
            {"Period", "PayDate", "Days Left", "Release", "ZWG Salary", "Allowances", "ZWG Gross", "Std Dedns", "Sundry Dedns", "ZWG PAYE",
             "ZWG Net Pay", "Benefits", "US$ Salary", "US$ Allowances", "US$ Gross", "Std Dedns", "Sundry Dedns", "US$ PAYE", "US$ Net Pay",
             "US$ Ben", "Currency"},
            {"t1rtsalary", "t1rtearn", "t1rtgross", "t1rtdedns", "t1rtodedns", "t1rtpaye", "t1rtnet", "t1ben", "t1nstsalary", "t1nstearn",
             "t1nstgross", "t1nstdedns", "t1nstodedns", "t1nstpaye", "t1nstnet", "t1nstben", "currency"}};
}

class PclTranRun : public PayRunMenuTest {
protected:
    // The company paying in `mode`, its employee and its history; the second company's history
    // beside it. A failure fails the test: the caller stops on HasFatalFailure().
    void pclHistory(const QString& mode)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        createEmployee(kPclTranOne, ppt, QStringLiteral("Tendai"));
        setSalary(kPclTranOne, 20000, mode == QLatin1String("E") ? 300 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        // His housing allowance (14) each period, as the earnings screen keeps it.
        addEarning(kPclTranOne, 1, 14, 2500, 0, QStringLiteral("Y"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_GT(pclStoredRows(), 1);
        // Two companies in one file (by hand): the other company's history of the same number, the
        // amounts ten times over.
        copyToSecondCompany("QVTRAN",
                            {QStringLiteral("T1SALARY"), QStringLiteral("T1ALLOWS"), QStringLiteral("T1NET"), QStringLiteral("T1PAYE"),
                             QStringLiteral("T1RTSALARY"), QStringLiteral("T1NSTSALARY"), QStringLiteral("T1RTNET"), QStringLiteral("T1NSTNET")},
                            10);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    int pclStoredRows() const
    {
        return int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"), {kPclTranOne, historyYear}));
    }

    // The spreadsheet of the employee's year: the file's lines without their CR LF; `bytes` the
    // whole file.
    QStringList pclWrite(const QString& periodmode, QByteArray* bytes = nullptr)
    {
        Context& c = ctx();
        c.m1number = kPclTranOne;
        c.m1first = QStringLiteral("Tendai");
        c.m1name = QStringLiteral("Moyo");
        c.viewyear = historyYear;
        c.callmode = QStringLiteral("P");
        c.holdoutput = QStringLiteral("N");
        c.periodmode = periodmode;
        exceltransvars() = ExcelTransVars{};
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("trans.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!prepexceltrans())
            return {QStringLiteral("<not written> ") + dialogs->texts().join(QLatin1Char('|'))};
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        const QByteArray all = f.readAll();
        if (bytes)
            *bytes = all;
        QStringList lines = QString::fromLatin1(all).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The lines the layout should hold: one a stored row of the year, in period order, the totals
    // the sums of the amount columns.
    std::vector<QStringList> pclExpected(const PclTranLayout& layout) const
    {
        std::vector<QStringList> out;
        std::vector<double> sums(layout.columns.size(), 0.0);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? order by t1period"),
                                         {kPclTranOne, historyYear});
        while (q.next()) {
            const int period = q.value(0).toInt();
            auto stored = [&](const QString& column) {
                return scalar(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(column),
                              {kPclTranOne, historyYear, period});
            };
            QSqlQuery total = dm().ibquorin.exec(QStringLiteral("select c7pdaysleft, c7rel from qvcotots where c7comp = 'ABC' and c7ppt = '999' and "
                                                                "c7taxyear = ? and c7period = ?"),
                                                 {historyYear, period});
            EXPECT_TRUE(total.next()) << "the company-total row of period " << period;
            const QVariant daysLeft = total.value(0), release = total.value(1);
            QStringList cells{QString::number(period), stored(QStringLiteral("t1paydate")).toString().trimmed(),
                              daysLeft.isNull() ? QString() : QString::number(daysLeft.toInt()), release.toString().trimmed()};
            for (size_t k = 0; k < size_t(layout.columns.size()); ++k) {
                const QString& col = layout.columns[qsizetype(k)];
                if (col == QLatin1String("currency")) {
                    cells << scalar(QStringLiteral("select c3currency from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                    {historyYear, period})
                                 .toString()
                                 .trimmed();
                    continue;
                }
                const double v = col == QLatin1String("gross-stime") ? stored(QStringLiteral("t1salary")).toDouble() + stored(QStringLiteral("t1allows")).toDouble() -
                                                                          stored(QStringLiteral("t1stamt")).toDouble()
                                                                    : stored(col).toDouble();
                cells << reporttest::sheetMoney(v);
                sums[k] += v;
            }
            out.push_back(cells);
        }
        QStringList totals{QStringLiteral("Totals"), QString(), QString(), QString()};
        for (size_t k = 0; k < size_t(layout.columns.size()); ++k)
            totals << (layout.columns[qsizetype(k)] == QLatin1String("currency") ? QString() : reporttest::sheetMoney(sums[k]));
        out.push_back(totals);
        return out;
    }

    static QString pclQuoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }
};

struct PclTranCase {
    const char* mode;
    PclTranLayout (*layout)();
};

class PclTranLayouts : public PclTranRun, public ::testing::WithParamInterface<PclTranCase> {};

// The layout of the period's currency mode: its title line, its heads, a line per stored row and
// the totals; written twice, the same bytes.
TEST_P(PclTranLayouts, EachLineIsAStoredHistoryRow)
{
    pclHistory(QLatin1String(GetParam().mode));
    if (HasFatalFailure())
        return;
    const PclTranLayout layout = GetParam().layout();
    ASSERT_EQ(layout.heads.size(), layout.columns.size() + 4);
    QByteArray first, second;
    const QStringList lines = pclWrite(QLatin1String(GetParam().mode), &first);
    const Context& c = ctx();
    // The heading's dates: the first and the last pay date of the history written.
    const std::vector<QStringList> rows = pclExpected(layout);
    ASSERT_GE(rows.size(), 3u);
    const QString span = QStringLiteral("From %1 to %2").arg(rows.front().value(1), rows[rows.size() - 2].value(1));
    QStringList title{repvars().progname, c.versioncaption, c.compheading, span,
                      QStringLiteral("Transaction Enquiry"), QStringLiteral("Number"), kPclTranOne, QStringLiteral("Name"), QStringLiteral("Tendai Moyo")};
    while (title.size() < layout.heads.size())
        title << QString();
    QStringList want{pclQuoted(title), pclQuoted(layout.heads)};
    for (const QStringList& cells : rows)
        want << pclQuoted(cells);
    ASSERT_EQ(int(want.size()), pclStoredRows() + 3);
    EXPECT_EQ(lines, want);
    pclWrite(QLatin1String(GetParam().mode), &second);
    EXPECT_EQ(qvtest::untimed(second), qvtest::untimed(first)) << "written twice, the same file";
}

INSTANTIATE_TEST_SUITE_P(Modes, PclTranLayouts,
                         ::testing::Values(PclTranCase{"N", pclOneCurrencyLayout}, PclTranCase{"E", pclTwoCurrencyLayout}),
                         [](const ::testing::TestParamInfo<PclTranCase>& i) { return std::string(i.param.mode); });

// Tax year 2024 in both currencies, its first period paid in ZWL and the second in ZWG: the
// two-currency enquiry's spreadsheet writes the converted layout, the ZWL period's amounts in ZWG
// and its US$ equivalents, each row's stored cross rate to four places and no total of the rates.
TEST_F(PclTranRun, TheConvertedLayoutCarriesTheEnquirysEquivalentsAndEachRowsRate)
{
    zwlCompany2024(
        [&] {
            setCurrencyMode(QStringLiteral("E"));
            createEmployee(kPclTranOne, ppt, QStringLiteral("Tendai"));
        },
        [&](double factor) { setSalary(kPclTranOne, 20000 * factor, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'")); });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(zwlClosed.size(), 1u);
    const int zwl = zwlClosed.front(), zwg = closedPeriods.back();
    auto stored = [&](int period, const char* column) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?").arg(QLatin1String(column)),
                   {kPclTranOne, period});
    };
    ASSERT_GT(stored(zwl, "t1rtsalary"), 1000000) << "paid in ZWL";
    ASSERT_GT(cents(stored(zwl, "t1crossrate")), 0);
    openMenu([] { qv::installNstTranScreen(); });
    if (HasFatalFailure())
        return;
    QString path;
    ctx().m1number = kPclTranOne;
    openFromMenu("ytdenquiries_summarisedtransactionsbothcurrencies", "qvnsttran", [&](QDialog* d) {
        auto* t = static_cast<qv::Tqvnsttran*>(d);
        EXPECT_TRUE(t->combined2024());
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("E"))) << dialogs->last().toStdString();
        path = qv::vars().outfilepath;
    });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    std::vector<QStringList> cells;
    for (const QString& l : lines) {
        QString inner = l.mid(1, l.size() - 2);
        cells.push_back(inner.split(QStringLiteral("\",\"")));
    }
    const QStringList& heads = cells[1];
    ASSERT_EQ(heads.size(), 23) << lines[1].toStdString();
    EXPECT_EQ(heads[4], QStringLiteral("ZWG Salary"));
    EXPECT_EQ(heads[12], QStringLiteral("Gross US$ Equiv"));
    EXPECT_EQ(heads[13], QStringLiteral("PAYE US$ Equiv"));
    EXPECT_EQ(heads[14], QStringLiteral("US$ Salary"));
    EXPECT_EQ(heads[22], QStringLiteral("CrossRate"));
    EXPECT_EQ(cells[2][0], QString::number(zwl));
    EXPECT_EQ(cells[3][0], QString::number(zwg));
    // The ZWL period's salary in ZWG; the ZWG period's as stored; the US$ salaries as stored.
    EXPECT_EQ(cells[2][4], reporttest::sheetMoney(std::round(stored(zwl, "t1rtsalary") / kZwlPerZwg * 100) / 100));
    EXPECT_EQ(cells[3][4], reporttest::sheetMoney(stored(zwg, "t1rtsalary")));
    EXPECT_EQ(cells[2][14], reporttest::sheetMoney(stored(zwl, "t1nstsalary")));
    // Each row's stored cross rate to four places; a rate has no total.
    EXPECT_EQ(cells[2][22], QString::number(stored(zwl, "t1crossrate"), 'f', 4));
    EXPECT_EQ(cells[3][22], QString::number(stored(zwg, "t1crossrate"), 'f', 4));
    EXPECT_EQ(cells[4][0], QStringLiteral("Totals"));
    EXPECT_EQ(cells[4][22], QString());
    int summed = 0;
    for (int col = 4; col < 22; ++col) {
        ASSERT_FALSE(cells[4][col].isEmpty()) << heads[col].toStdString();
        EXPECT_EQ(std::llround(cells[4][col].toDouble() * 100), std::llround(cells[2][col].toDouble() * 100) + std::llround(cells[3][col].toDouble() * 100))
            << heads[col].toStdString();
        ++summed;
    }
    EXPECT_EQ(summed, 18);
}

// A company of 2024 whose employee Rudo left at the end of June and whose year was closed: the
// archive run of 2025 takes her out of the payroll, her history into the archive. The spreadsheet
// of an archived employee writes her archived rows, as stored, without a currency.
TEST_F(PclTranRun, AnArchivedEmployeesSpreadsheetIsHerArchivedHistory)
{
    const QString rudo = QStringLiteral("    2");
    takeOnCompany(QStringLiteral("M"), 2024);
    if (HasFatalFailure())
        return;
    setCurrencyMode(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    createEmployee(kPclTranOne, ppt, QStringLiteral("Tendai"));
    setSalary(kPclTranOne, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
    createEmployee(rudo, ppt, QStringLiteral("Rudo"), QStringLiteral("F"));
    setSalary(rudo, 12000, 0, QStringLiteral("m1pmethod = 'C'"));
    addEarning(rudo, 1, 14, 1500, 0, QStringLiteral("Y"));
    for (int i = 0; i < 12; ++i) {
        const int period = ctx().c2period;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        if (period == 6) {
            // Her leaving day as the employee's dates screen stores it.
            exec(QStringLiteral("update qvdates set d3end = '30/06/2024' where d3comp = 'ABC' and d3number = ?"), {rudo});
            ctx().m1number = rudo;
            dm().qvmastertbl.setFiltered(false);
            e51locatemaster();
            ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
            ASSERT_TRUE(dm().qvdatestbl.ensureOpen().locate(QStringLiteral("d3comp;d3number"), {QStringLiteral("ABC"), rudo}));
            d97movedates();
            dm().ibquorin.commit();
        }
        if (period == 12)
            startNextTaxYear();
        else
            startNextPeriod();
        if (HasFatalFailure())
            return;
    }
    // The first period of 2025 paid and closed: Tendai's history runs into the next year.
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025"), {kPclTranOne}), 1.0);
    historyYear = 2024;
    // Her history as the pay update stored it, before the archive.
    const char* kept[] = {"period", "paydate", "netsal", "allows", "gross", "dedns", "odedns", "paye", "net", "ben"};
    auto rowsOf = [&](const char* table, const char* prefix, const char* year) {
        QStringList cols;
        for (const char* k : kept)
            cols << QLatin1String(prefix) + QLatin1String(k);
        std::vector<QStringList> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3comp = 'ABC' and %3number = ? and %3%4 = 2024 order by %3period")
                                             .arg(cols.join(QStringLiteral(", ")), QLatin1String(table), QLatin1String(prefix), QLatin1String(year)),
                                         {rudo});
        while (q.next()) {
            QStringList cells{QString::number(q.value(0).toInt()), q.value(1).toString().trimmed()};
            for (int i = 2; i < cols.size(); ++i)
                cells << reporttest::sheetMoney(q.value(i).toDouble());
            out.push_back(cells);
        }
        return out;
    };
    const std::vector<QStringList> history = rowsOf("qvtran", "t1", "year");
    ASSERT_EQ(history.size(), 6u);
    dialogs->setDefaultAnswer(Answer::Yes);
    const archive::FormerStaffResult a = archive::archiveFormerEmployees(2025);
    ASSERT_EQ(a.outcome, archive::Outcome::Done) << dialogs->texts().join('\n').toStdString();
    ASSERT_EQ(a.archived, 1);
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ?"), {rudo}), 0.0);
    EXPECT_EQ(rowsOf("qvxtran", "x4", "taxyear"), history) << "the archive holds her history as stored";
    // Two companies in one file (by hand): the other company's archived history of the same
    // number, ten times over.
    copyToSecondCompany("QVXTRAN", {QStringLiteral("X4NETSAL"), QStringLiteral("X4NET"), QStringLiteral("X4GROSS")}, 10);
    dm().ibquorin.commit();

    std::vector<double> sums(8, 0.0);
    QStringList want;
    for (const QStringList& cells : history) {
        want << pclQuoted(cells);
        for (int i = 0; i < 8; ++i)
            sums[size_t(i)] += cells[i + 2].toDouble();
    }
    QStringList totals{QStringLiteral("Totals"), QString()};
    for (double v : sums)
        totals << reporttest::sheetMoney(v);
    want << pclQuoted(totals);

    Context& c = ctx();
    c.m1number = rudo;
    c.m1first = QStringLiteral("Rudo");
    c.m1name = QStringLiteral("Moyo");
    c.viewyear = 2024;
    c.callmode = QStringLiteral("P");
    c.holdoutput = QStringLiteral("N");
    c.periodmode = QStringLiteral("N");
    exceltransvars() = ExcelTransVars{};
    exceltransvars().archived = QStringLiteral("Y");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("archived.csv"));
    dialogs->clear();
    ASSERT_TRUE(prepexceltrans()) << dialogs->texts().join('|').toStdString();
    exceltransvars().archived = QStringLiteral("N");
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), 9) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("\"Transaction Enquiry\",\"Number\",\"    2\",\"Name\",\"Rudo Moyo\""))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("\"Period\",\"PayDate\",\"Net Salary\",\"Allowances\",\"Gross\",\"Std Dedns\",\"Sundry Dedns\","
                                       "\"PAYE\",\"Net Pay\",\"Benefits\""));
    EXPECT_EQ(lines.mid(2), want);

    // Tendai, still paid, has his own 2024 spreadsheet of the twelve periods of that year alone.
    const QStringList his = pclWrite(QStringLiteral("N"));
    ASSERT_EQ(his.size(), 12 + 3) << his.join('\n').toStdString();
    EXPECT_EQ(his[2].section(QLatin1Char(','), 0, 1), QStringLiteral("\"1\",\"%1\"").arg(scalar(QStringLiteral("select t1paydate from qvtran where "
                                                                                                             "t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = 1"),
                                                                                                      {kPclTranOne})
                                                                                                   .toString()
                                                                                                   .trimmed()));
}

} // namespace
