// The standard deductions export ("CSV files for Reimport") over what the pay run stored: a
// company made by the take-on run working out pension, NSSA, the council levy, union dues and
// funeral insurance automatically, a medical aid by amounts, a second pay point, three employees
// through their own routine (one with every standard deduction, one with none, one at the second
// pay point with NSSA alone), two periods paid by pay generation and closed by the pay update and
// a third generated, in local currency and in both. For each kind the current sheet lists exactly
// the employees whose month-to-date shares are not both nought, each with his stored shares; the
// year-to-date sheet sums his stored history over the period range chosen; the company total is
// the sum of the printed lines and of the stored figures; run twice, the same file; the sheet read
// back by the import posts each employee's amount to the cent.
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "input/stddedexport.h"
#include "input/stddedimport.h"
#include "reports/engine/reportoutput.h"
#include "stddednstaff.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The kinds the company's pay works out, by their place in the list, with the stored columns of
// the employee's and of the company's share, written out here as the month-to-date record and
// the history name them (t1/m3 left off).
struct QinKind {
    int kind;
    const char* name;
    const char* employee;   // "a+b" adds two columns
    const char* company;    // "" none
};
const QinKind kQinKinds[] = {
    {0, "Funeral", "fune", "func"},
    {2, "Pension", "pensione", "pensionc"},
    {3, "NSSA", "nssae", "nssac"},
    {4, "NEC", "nece", "necc"},
    {5, "MedicalAid", "medaide+medaiddep", "medaidc"},
    {6, "Union", "union", ""},
};

QString qinColumns(const char* terms, const QString& prefix)
{
    if (!*terms)
        return QStringLiteral("0");
    QStringList parts;
    for (const QString& p : QString::fromLatin1(terms).split(QLatin1Char('+')))
        parts << QStringLiteral("coalesce(%1%2, 0)").arg(prefix, p);
    return parts.join(QStringLiteral(" + "));
}

QString qinCell(double v) { return QString::number(v, 'f', 2); }

class QinStdExportRun : public qvtest::StdDednCompany {
protected:
    QTemporaryDir folder;

    // The first employee's US$ salary at the cross rate 25 (none in local currency only).
    double qinUsdPay() const { return mode() == QLatin1String("N") ? 0 : 20000.0 / 25 * 25; }
    void SetUp() override
    {
        PayRunCompany::SetUp();
        stdDednCompany();
        if (HasFatalFailure())
            return;
        stdDednStaff(false, false);
        if (HasFatalFailure())
            return;
        // A second salary for the first employee from the second period on, so that each period's
        // history carries figures of its own and a range's sum shows which periods it took.
        payHistory(2, {}, [](int closed) {
            if (closed == 1)
                exec(QStringLiteral("update qvmaster set m1salary = 24000, m1rate = ? where m1comp = 'ABC' and m1number = '    1'"), {24000.0 / 22});
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own,
        // so no run makes another company's rows beside these; the month-to-date records and the
        // history copied as company "XYZ"'s with ten times every share the export reads.
        const QStringList mtdShares{"M3FUNE", "M3FUNC", "M3PENSIONE", "M3PENSIONC", "M3NSSAE", "M3NSSAC", "M3NECE",
                                    "M3NECC", "M3MEDAIDE", "M3MEDAIDDEP", "M3MEDAIDC", "M3UNION"};
        QStringList tranShares;
        for (const QString& c : mtdShares)
            tranShares << QStringLiteral("T1") + c.mid(2);
        copyToSecondCompany("QVMTD", mtdShares, 10);
        copyToSecondCompany("QVTRAN", tranShares, 10);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    StdDednExportOptions options(int kind, bool yearToDate = false, int from = 0, int to = 0) const
    {
        StdDednExportOptions o;
        o.kind = kind;
        o.heads.program = QStringLiteral("Quorin");
        o.heads.version = QStringLiteral("Version 9");
        o.heads.period = QStringLiteral("Period");
        o.heads.runDate = QStringLiteral("14/12/2026");
        o.heads.runTime = QStringLiteral("10:00");
        if (yearToDate) {
            o.mode = QLatin1Char('P');
            o.year = historyYear;
            o.fromPeriod = from;
            o.toPeriod = to;
        }
        return o;
    }

    // The stored shares of each current employee of the company, pay point by pay point, as
    // "ppt|number|employee|company", nought rows left out: from the month-to-date records, or
    // from the history of periods `from` to `to` summed.
    QStringList storedShares(const QinKind& k, bool yearToDate, int from = 0, int to = 0) const
    {
        QString sql;
        QVariantList binds;
        if (yearToDate) {
            sql = QStringLiteral("select m1ppt, m1number, sum(%1), sum(%2) from qvmaster join qvtran on t1comp = m1comp and t1number = m1number "
                                 "where m1comp = 'ABC' and t1year = ? and t1period between ? and ? group by m1ppt, m1number order by m1ppt, m1number")
                      .arg(qinColumns(k.employee, QStringLiteral("t1")), qinColumns(k.company, QStringLiteral("t1")));
            binds = {historyYear, from, to};
        } else {
            sql = QStringLiteral("select m1ppt, m1number, %1, %2 from qvmaster join qvmtd on m3comp = m1comp and m3number = m1number "
                                 "where m1comp = 'ABC' order by m1ppt, m1number")
                      .arg(qinColumns(k.employee, QStringLiteral("m3")), qinColumns(k.company, QStringLiteral("m3")));
        }
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        QStringList out;
        while (q.next()) {
            const double e = q.value(2).toDouble(), c = q.value(3).toDouble();
            if (cents(e) == 0 && cents(c) == 0)
                continue;
            out << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString().left(3), q.value(1).toString().left(5), qinCell(e), qinCell(c));
        }
        return out;
    }
    // The work rows the export left, as storedShares gives them.
    QStringList workRows(const QString& comp = QStringLiteral("ABC")) const
    {
        dm().ibquorin.commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select A7PPT, A7NUMBER, A7AMT2, A7AMT3 from QVASTD where A7COMP = ? order by A7PPT, A7NUMBER"), {comp});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString().left(3), q.value(1).toString().left(5), qinCell(q.value(2).toDouble()),
                                                     qinCell(q.value(3).toDouble()));
        return out;
    }
    // The sheet's detail lines as storedShares gives them, and its company totals line's cells.
    static QStringList sheetLines(const QByteArray& bytes, QStringList* totals)
    {
        QStringList out;
        const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < lines.size(); ++i) {
            QString l = lines[i];
            l = l.mid(1, l.size() - 2);
            const QStringList cells = l.split(QStringLiteral("\",\""));
            if (cells.value(0) == QLatin1String("Company Totals")) {
                *totals = cells;
                continue;
            }
            out << QStringLiteral("%1|%2|%3|%4").arg(cells.value(0), cells.value(1), cells.value(2), cells.value(4));
        }
        return out;
    }
    static double column(const QStringList& rows, int at)
    {
        double sum = 0;
        for (const QString& r : rows)
            sum += r.split(QLatin1Char('|')).value(at).toDouble();
        return sum;
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    static void writeFile(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The export and its sheet: the work rows equal the stored shares, the sheet's lines the same,
    // its company totals the sums of its lines and its count their number; run again, the same
    // bytes; the other company's work rows untouched.
    void expectSheetIsStored(const QinKind& k, const StdDednExportOptions& o, const QStringList& stored, QByteArray* sheet)
    {
        SCOPED_TRACE(k.name);
        ASSERT_FALSE(stored.isEmpty()) << "the run made no " << k.name << " shares";
        const QStringList otherBefore = workRows(QStringLiteral("XYZ"));
        StdDednExportRun run;
        ASSERT_TRUE(runStdDednExport(o, QStringLiteral("E"), run)) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(run.listed, stored.size());
        EXPECT_EQ(workRows(), stored);
        *sheet = rep::csvBytes(run.doc);
        QStringList totals;
        QStringList printed = sheetLines(*sheet, &totals);
        // The sheet prints the numbers and pay points as stored (justified), the amounts in cents.
        EXPECT_EQ(printed, stored);
        ASSERT_EQ(totals.size(), 8) << sheet->toStdString();
        EXPECT_EQ(totals[2], qinCell(column(printed, 2)));
        EXPECT_EQ(totals[4], qinCell(column(printed, 3)));
        EXPECT_EQ(totals[2], qinCell(column(stored, 2)));
        EXPECT_EQ(totals[4], qinCell(column(stored, 3)));
        EXPECT_EQ(totals[6], QString::number(printed.size()));
        StdDednExportRun again;
        ASSERT_TRUE(runStdDednExport(o, QStringLiteral("E"), again));
        EXPECT_EQ(rep::csvBytes(again.doc), *sheet);
        EXPECT_EQ(workRows(QStringLiteral("XYZ")), otherBefore);
    }
};

class QinStdExportLocal : public QinStdExportRun {};

// The current sheet of each kind: its employees and shares the month-to-date records of the
// period generated (the employee with no deductions on no sheet, the third employee on NSSA's
// alone).
TEST_P(QinStdExportLocal, CurrentSheetOfEachKindIsTheMonthToDateRecords)
{
    ASSERT_FALSE(HasFatalFailure());
    // By hand: 5 % of 24,000 this period for the first employee's pension, and of his US$ 800 at
    // the cross rate 25 when he is paid in both currencies.
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    1"), "m3pensione")), cents(0.05 * (24000 + qinUsdPay())));
    for (const QinKind& k : kQinKinds) {
        const QStringList stored = storedShares(k, false);
        QByteArray sheet;
        expectSheetIsStored(k, options(k.kind), stored, &sheet);
        if (HasFatalFailure())
            return;
        // The first employee has every deduction: he is on every sheet; the third employee only on
        // NSSA's.
        EXPECT_TRUE(sheet.contains("\"  1\",\"    1\"")) << k.name;
        EXPECT_EQ(sheet.contains("\"    3\""), QByteArray(k.name) == "NSSA") << k.name << sheet.toStdString();
        EXPECT_FALSE(sheet.contains("\"    2\"")) << k.name << sheet.toStdString();
    }
}

// The year-to-date sheet sums each employee's stored history over the range: both closed periods,
// each alone (the first employee's pension differs between them), and the generated period,
// which has no history yet, lists no one.
TEST_P(QinStdExportLocal, YearToDateSheetSumsTheStoredHistoryOfTheRange)
{
    ASSERT_FALSE(HasFatalFailure());
    const int first = closedPeriods.front(), last = closedPeriods.back();
    // By hand: 5 % of 20,000 and of 24,000, each with his US$ 800 at 25 when paid in both currencies.
    EXPECT_EQ(cents(num(QStringLiteral("select sum(t1pensione) from qvtran where t1comp = 'ABC' and t1number = '    1' and t1year = ?"), {historyYear})),
              cents(0.05 * (20000 + qinUsdPay()) + 0.05 * (24000 + qinUsdPay())));
    const struct {
        int from, to;
    } ranges[] = {{first, last}, {first, first}, {last, last}};
    for (const QinKind& k : kQinKinds) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(QStringLiteral("%1 to %2").arg(r.from).arg(r.to).toStdString());
            QByteArray sheet;
            expectSheetIsStored(k, options(k.kind, true, r.from, r.to), storedShares(k, true, r.from, r.to), &sheet);
            if (HasFatalFailure())
                return;
        }
    }
    const QinKind& pension = kQinKinds[1];
    EXPECT_NE(storedShares(pension, true, first, first), storedShares(pension, true, last, last));
    dialogs->clear();
    StdDednExportRun run;
    EXPECT_FALSE(runStdDednExport(options(pension.kind, true, openPeriod, openPeriod), QStringLiteral("E"), run));
    EXPECT_TRUE(dialogs->saw(kNoRecordsToPrint));
    EXPECT_EQ(workRows(), QStringList());
}

// Each kind's current sheet read back by the standard deductions import posts, for each employee
// listed, his employee share as the year's period-22 row of the kind's code, to the cent, and the
// code's year total with it; the sheet's own company totals line posts nothing.
TEST_P(QinStdExportLocal, EachKindsSheetReadBackPostsTheStoredSharesToTheCent)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const QinKind& k : kQinKinds) {
        SCOPED_TRACE(k.name);
        const QStringList stored = storedShares(k, false);
        StdDednExportRun run;
        ASSERT_TRUE(runStdDednExport(options(k.kind), QStringLiteral("E"), run));
        const QString file = path(QString::fromLatin1(k.name) + QStringLiteral(".csv"));
        writeFile(file, rep::csvBytes(run.doc));
        import::StdDednImportOptions io;
        io.code = stdDednKinds()[size_t(k.kind)].code;
        dialogs->clear();
        const auto r = import::runStdDednImport(io, file);
        if (dm().ibquorin.inTransaction())
            dm().ibquorin.commit();
        ASSERT_TRUE(r.committed) << r.message.toStdString();
        int posted = 0;
        for (const QString& row : stored) {
            const QStringList cells = row.split(QLatin1Char('|'));
            const double share = cells[2].toDouble();
            const QVariant amt = scalar(QStringLiteral("select y2amt from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? "
                                                       "and y2period = 22 and y2dedn = ?"),
                                        {cells[1], historyYear, io.code});
            if (cents(share) == 0) {
                EXPECT_FALSE(amt.isValid()) << cells[1].toStdString();   // nought writes nothing
                continue;
            }
            ++posted;
            EXPECT_EQ(cents(amt.toDouble()), cents(share)) << cells[1].toStdString();
            EXPECT_EQ(cents(num(QStringLiteral("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and y2dedn = ?"),
                                {cells[1], historyYear, io.code})),
                      cents(num(QStringLiteral("select y8amt from qvytdless where y8comp = 'ABC' and y8number = ? and y8year = ? and y8dedn = ?"),
                                {cells[1], historyYear, io.code})))
                << cells[1].toStdString();
        }
        EXPECT_EQ(r.written, posted);
        EXPECT_GT(posted, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, QinStdExportLocal, ::testing::Values("N", "E"));

} // namespace
