// The year-to-date code summary files of reports 112 (allowances) and 113 (deductions) over a
// history the pay run made: a company made by the take-on run with a second pay point, employees
// through their own routine (a recurring allowance, a negative one, a one-off allowance of a code
// the summary does not list, a deduction of a listed code and one of a code it does not list, a
// salary too small for PAYE), two periods paid by pay generation and closed by the pay update and a
// third generated. Each line is the employee's year-to-date sums as the pay update posted them, in
// the columns the company's control totals of the range carry; the totals line is the sum of the
// lines and the company's control totals of the range; run twice, the same file. Also: an empty
// code list, the work rows of the preview modes (this company's only, each employee's values from
// 0), a write failing mid-file and a run killed part-way, each leaving the previous file whole.
#include "reports/ytd/ytdcodesummary.h"
#include "support/childrun.h"
#include "support/payruncompany.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kRich = QStringLiteral("    1"), kSmall = QStringLiteral("    2"), kOther = QStringLiteral("    3"), kLow = QStringLiteral("    4");

class PayRunCodeSummary : public qvtest::PayRunCompany<> {
protected:
    QString second;
    QTemporaryDir dir;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // A second pay point as the Pay Points screen saves one (a code table row).
        second = QStringLiteral("  2");
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        // 20,000 with a recurring allowance 12 of 150.50 and a deduction 5 of 12.50.
        staff(kRich, ppt, 20000);
        addEarning(kRich, 1, 12, 150.5, 0, QStringLiteral("N"));
        addDeduction(kRich, 1, 5, 12.5, QStringLiteral("N"));
        // 300, too little for PAYE, with a deduction 85 of 10.
        staff(kSmall, ppt, 300);
        addDeduction(kSmall, 1, 85, 10, QStringLiteral("N"));
        // At the second pay point: 11,000 less 20 under allowance 12, a one-off 44 under 92 (a code
        // the summary does not list) and a deduction 88 of 3 (nor that one).
        staff(kOther, second, 11000);
        addEarning(kOther, 1, 12, -20, 0, QStringLiteral("N"));
        addEarning(kOther, 2, 92, 44, 0, QStringLiteral("N"));
        addDeduction(kOther, 1, 88, 3, QStringLiteral("N"));
        // 300 and nothing more: no listed deduction of his is other than 0.
        staff(kLow, second, 300);
        // In the second period a housing allowance 14 of 250 for the employee at the second pay point.
        payHistory(2, {}, [this](int closed) {
            if (closed == 1)
                addEarning(kOther, 3, 14, 250, 0, QStringLiteral("N"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }

    void staff(const QString& number, const QString& payPoint, double salary)
    {
        createEmployee(number, payPoint);
        setSalary(number, salary, 0, QStringLiteral("m1pmethod = 'C'"));
    }

    CodeSummaryOptions options(int report, const QString& mode = QStringLiteral("E"), int to = 0)
    {
        CodeSummaryOptions o;
        o.report = report;
        o.year = historyYear;
        o.fromperiod = closedPeriods.front();
        o.toperiod = to ? to : closedPeriods.back();
        o.printmode = mode;
        o.path = QDir(dir.path()).filePath(QStringLiteral("ABC All YTD.csv"));
        return o;
    }
    static QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // The employee's stored year-to-date sum of `code` over periods `from`..`to` (allowances for
    // 112, deductions for 113), of company `comp`.
    static double stored(int report, const QString& number, int code, int year, int from, int to, const QString& comp = QStringLiteral("ABC"))
    {
        return num(report == 112 ? QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = ? and y1number = ? and "
                                                  "y1allow = ? and y1year = ? and y1period between ? and ?")
                                 : QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = ? and y2number = ? and "
                                                  "y2dedn = ? and y2year = ? and y2period between ? and ?"),
                   {comp, number, code, year, from, to});
    }
    // The company's control total of `code` over the range (the company-total row "999").
    static double control(int report, int code, int year, int from, int to)
    {
        return num(report == 112 ? QStringLiteral("select coalesce(sum(c6aamt), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and "
                                                  "c6acode = ? and c6anum > 0 and c6taxyear = ? and c6period between ? and ?")
                                 : QStringLiteral("select coalesce(sum(c6damt), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and "
                                                  "c6dcode = ? and c6dnum > 0 and c6taxyear = ? and c6period between ? and ?"),
                   {code, year, from, to});
    }
    // A value as the file writes it: at most two decimals, no trailing zeros.
    static QString plain(double v)
    {
        QString s = QString::number(std::round(v * 100) / 100, 'f', 2);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }

    // The file the summary should write from what the run stored: a line per employee (pay point
    // and number order) whose columns do not all come to 0, and the totals.
    QByteArray expectedFile(const CodeSummaryOptions& o, const std::vector<int>& codes, const std::vector<std::pair<QString, QString>>& staff)
    {
        std::vector<int> columns = codes;
        QString head = o.report == 112 ? QStringLiteral("Ppt,Number,Salary,") : QStringLiteral("Ppt,Number,");
        if (o.report == 112)
            columns.insert(columns.begin(), 0);
        for (int c : codes)
            head += QStringLiteral("  Cd %1,").arg(c);
        QByteArray out = head.toLatin1() + "\r\n";
        std::vector<double> totals(columns.size(), 0);
        for (const auto& [payPoint, number] : staff) {
            QString line = payPoint + QLatin1Char(',') + number + QLatin1Char(',');
            double rowtotal = 0;
            for (size_t i = 0; i < columns.size(); ++i) {
                const double v = stored(o.report, number, columns[i], o.year, o.fromperiod, o.toperiod);
                totals[i] += v;
                rowtotal += v;
                line += plain(v) + QLatin1Char(',');
            }
            if (cents(rowtotal) != 0)
                out += line.toLatin1() + "\r\n";
        }
        QStringList t;
        for (double v : totals)
            t << plain(v);
        out += (QStringLiteral(",end,") + t.join(QLatin1Char(','))).toLatin1() + "\r\n";
        return out;
    }
    // The pay points as the file writes them: the stored code without the blanks after it ("  1").
    std::vector<std::pair<QString, QString>> everyone() const
    {
        auto code = [](QString s) {
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
            return s;
        };
        return {{code(ppt), kRich}, {code(ppt), kSmall}, {code(second), kOther}, {code(second), kLow}};
    }

    // The last line's values after ",end,", and the sum of each value column over the other lines.
    static void totalsAgainstLines(const QByteArray& bytes, std::vector<double>* totals, std::vector<double>* sums)
    {
        QList<QByteArray> lines = bytes.split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        ASSERT_GE(lines.size(), 2);
        for (const QByteArray& v : lines.last().trimmed().mid(5).split(','))
            totals->push_back(v.toDouble());
        sums->assign(totals->size(), 0);
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].trimmed().split(',');
            for (size_t c = 0; c < totals->size(); ++c)
                (*sums)[c] += f.value(qsizetype(c) + 2).toDouble();
        }
    }
};

// The allowances file over the closed periods: the salary and the listed allowance codes the
// control totals carry (92 is carried but not listed), each employee's sums as posted, the
// employee with nothing but a small salary listed with it; the totals line the sum of the lines and
// the company's control totals; a range of the first period alone leaves the second's amounts out.
// Run twice, the same file.
TEST_F(PayRunCodeSummary, AllowancesFileIsThePostedYearToDate)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    // By hand: 20,000 and 150.50 twice; 11,000 less 20 twice, 250 once.
    EXPECT_EQ(cents(stored(112, kRich, 0, historyYear, p1, p2)), cents(40000));
    EXPECT_EQ(cents(stored(112, kRich, 12, historyYear, p1, p2)), cents(301));
    EXPECT_EQ(cents(stored(112, kOther, 12, historyYear, p1, p2)), cents(-40));
    EXPECT_EQ(cents(stored(112, kOther, 14, historyYear, p1, p2)), cents(250));
    EXPECT_EQ(cents(stored(112, kOther, 92, historyYear, p1, p2)), cents(44));

    const CodeSummaryOptions o = options(112);
    const CodeSummaryResult r = a120longsumm(o);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(r.codes, (std::vector<int>{12, 14}));
    EXPECT_EQ(r.printed, 4);
    const QByteArray bytes = file(o.path);
    EXPECT_EQ(bytes.toStdString(), expectedFile(o, r.codes, everyone()).toStdString());
    EXPECT_TRUE(bytes.startsWith("Ppt,Number,Salary,  Cd 12,  Cd 14,\r\n  1,    1,40000,301,0,\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("Cd 92")) << bytes.toStdString();
    std::vector<double> totals, sums;
    totalsAgainstLines(bytes, &totals, &sums);
    ASSERT_EQ(totals.size(), 3u);
    const int columns[] = {0, 12, 14};
    for (size_t i = 0; i < totals.size(); ++i) {
        EXPECT_EQ(cents(totals[i]), cents(sums[i])) << "code " << columns[i];
        EXPECT_EQ(cents(totals[i]), cents(control(112, columns[i], historyYear, p1, p2))) << "code " << columns[i];
    }
    ASSERT_TRUE(a120longsumm(o).ok);
    EXPECT_EQ(qvtest::untimed(file(o.path)), qvtest::untimed(bytes)) << "run twice";

    // The first period alone: no housing allowance yet, so no column for it.
    const CodeSummaryOptions first = options(112, QStringLiteral("E"), p1);
    const CodeSummaryResult r1 = a120longsumm(first);
    ASSERT_TRUE(r1.ok);
    EXPECT_EQ(r1.codes, std::vector<int>{12});
    EXPECT_EQ(file(first.path).toStdString(), expectedFile(first, r1.codes, everyone()).toStdString());
    EXPECT_TRUE(file(first.path).contains("  1,    1,20000,150.5,\r\n")) << file(first.path).toStdString();
}

// The deductions file: the listed deduction codes the control totals carry (88 is not listed,
// nor the NSSA and the funds the run writes above 100), the same count of values on every line,
// the employee whose listed deductions come to 0 not listed; the totals the sum of the lines and
// the control totals.
TEST_F(PayRunCodeSummary, DeductionsFileHasAsManyValuesOnEveryLine)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    EXPECT_EQ(cents(stored(113, kRich, 5, historyYear, p1, p2)), cents(25));
    EXPECT_EQ(cents(stored(113, kSmall, 85, historyYear, p1, p2)), cents(20));
    EXPECT_EQ(cents(stored(113, kOther, 88, historyYear, p1, p2)), cents(6));
    EXPECT_EQ(cents(stored(113, kLow, 100, historyYear, p1, p2)), 0) << "no PAYE on 300";

    const CodeSummaryOptions o = options(113);
    const CodeSummaryResult r = a120longsumm(o);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(std::count(r.codes.begin(), r.codes.end(), 88), 0);
    for (int code : {5, 85, 100})
        EXPECT_EQ(std::count(r.codes.begin(), r.codes.end(), code), 1) << code;
    const QByteArray bytes = file(o.path);
    EXPECT_EQ(bytes.toStdString(), expectedFile(o, r.codes, everyone()).toStdString());
    EXPECT_FALSE(bytes.contains(",    4,")) << bytes.toStdString();
    for (QByteArray line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        line.chop(1);
        const QList<QByteArray> f = line.split(',');
        const qsizetype values = line.startsWith(",end,") ? f.size() - 2 : f.size() - 3;
        EXPECT_EQ(values, qsizetype(r.codes.size())) << line.toStdString();
    }
    std::vector<double> totals, sums;
    totalsAgainstLines(bytes, &totals, &sums);
    ASSERT_EQ(totals.size(), r.codes.size());
    for (size_t i = 0; i < totals.size(); ++i) {
        EXPECT_EQ(cents(totals[i]), cents(sums[i])) << "code " << r.codes[i];
        EXPECT_EQ(cents(totals[i]), cents(control(113, r.codes[i], historyYear, p1, p2))) << "code " << r.codes[i];
    }
    ASSERT_TRUE(a120longsumm(o).ok);
    EXPECT_EQ(qvtest::untimed(file(o.path)), qvtest::untimed(bytes)) << "run twice";
}

// No code in the list: the salary alone (112) or no column (113). The control totals are taken
// away by hand: every period the runs pay writes its control totals, so no run leaves a paid
// range without them.
TEST_F(PayRunCodeSummary, AnEmptyCodeListKeepsTheSalaryAloneOrNoColumn)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("delete from qvcontrol where c6comp = 'ABC'"));
    dm().ibquorin.commit();
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    QByteArray salaries = "Ppt,Number,Salary,\r\n";
    double all = 0;
    for (const auto& [payPoint, number] : everyone()) {
        const double s = stored(112, number, 0, historyYear, p1, p2);
        all += s;
        salaries += (payPoint + QLatin1Char(',') + number + QLatin1Char(',') + plain(s) + QStringLiteral(",\r\n")).toLatin1();
    }
    salaries += (QStringLiteral(",end,") + plain(all) + QStringLiteral("\r\n")).toLatin1();
    EXPECT_EQ(cents(all), cents(2 * (20000 + 300 + 11000 + 300)));
    const struct {
        int report;
        QByteArray bytes;
    } cases[] = {{112, salaries}, {113, "Ppt,Number,\r\n,end,\r\n"}};
    for (const auto& k : cases) {
        const CodeSummaryOptions o = options(k.report);
        ASSERT_TRUE(a120longsumm(o).ok);
        EXPECT_EQ(file(o.path).toStdString(), k.bytes.toStdString()) << k.report;
    }
}

// The columns are the codes of this company's company-total control rows: a pay point's row
// carrying a code the company-total row lacks, and a second company's company-total row, add none.
TEST_F(PayRunCodeSummary, TheColumnsAreThoseOfThisCompanysTotalRows)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front();
    // By hand: the runs write a pay point's control rows and the company-total rows together, so
    // no run leaves a code on one and not the other; and the take-on gives each company a
    // database file of its own, so no run writes a second company's rows here.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt, c6dcode, c6dnum) "
                        "values ('ABC', ?, ?, ?, 900, 40, 1, 7, 7, 1)"),
         {ppt, historyYear, p1});
    // A pay point's control row without its company row: the runs write both together.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt, c6dcode, c6dnum) "
                        "values ('XYZ', '999', ?, ?, 900, 41, 1, 9, 9, 1)"),
         {historyYear, p1});
    dm().ibquorin.commit();
    const struct {
        int report;
        int notThere[2];
    } cases[] = {{112, {40, 41}}, {113, {7, 9}}};
    for (const auto& k : cases) {
        const CodeSummaryOptions o = options(k.report);
        const CodeSummaryResult r = a120longsumm(o);
        ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
        for (int code : k.notThere)
            EXPECT_EQ(std::count(r.codes.begin(), r.codes.end(), code), 0) << k.report << " code " << code;
        if (k.report == 112)
            EXPECT_EQ(r.codes, (std::vector<int>{12, 14}));
        EXPECT_EQ(file(o.path).toStdString(), expectedFile(o, r.codes, everyone()).toStdString()) << k.report;
    }
}

QStringList summaryWorkRows()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5comp, p5number, p5amt1, p5amt2, p5amt3, p5amt4, p5amt5, p5fmedaid from qvpmaster "
                                                    "where p5number <> '99999' order by p5comp, p5number"));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 8; ++i)
            cells << q.value(i).toString().trimmed();
        rows << cells.join('|');
    }
    return rows;
}

// The preview mode: the file holds the heading and the totals, each employee's values go into his
// work row from 0 (nothing of one employee's carries to the next) with the print mark, and a
// second company's work rows stand as they were.
TEST_F(PayRunCodeSummary, PreviewModeFillsTheWorkRowsOfThisCompanyOnly)
{
    ASSERT_FALSE(HasFatalFailure());
    // A second company's work rows and history beside this one's, with the same numbers: the
    // take-on gives each company a database file of its own, so no run writes these rows here.
    for (const QString& number : {kRich, kSmall, kOther}) {
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr, p5amt1, p5amt5, p5fmedaid) "
                            "values ('XYZ', ?, ?, 'Name', 0, 77, 77, 'Y')"),
             {ppt, number});
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('XYZ', ?, ?, ?, 1, 12, 5000)"),
             {number, historyYear, closedPeriods.front()});
    }
    dm().ibquorin.commit();
    const CodeSummaryOptions sheet = options(112);
    ASSERT_TRUE(a120longsumm(sheet).ok);
    const QByteArray full = file(sheet.path);
    EXPECT_EQ(full.toStdString(), expectedFile(sheet, {12, 14}, everyone()).toStdString()) << "the other company's 5,000 not counted";
    const QByteArray totalsLine = full.mid(full.lastIndexOf(",end,"));

    const CodeSummaryOptions o = options(112, QStringLiteral("P"));
    ASSERT_TRUE(a120longsumm(o).ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(file(o.path), QByteArray("Ppt,Number,Salary,  Cd 12,  Cd 14,\r\n") + totalsLine);
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    QStringList expected;
    for (const QString& number : {kRich, kSmall, kOther, kLow}) {
        QStringList cells{QStringLiteral("ABC"), number.trimmed()};
        for (int code : {0, 12, 14})
            cells << plain(stored(112, number, code, historyYear, p1, p2));
        cells << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("Y");
        expected << cells.join('|');
    }
    for (const QString& number : {kRich, kSmall, kOther})
        expected << QStringLiteral("XYZ|%1|77|0|0|0|77|Y").arg(number.trimmed());
    EXPECT_EQ(summaryWorkRows(), expected);
    // 00002 earns nothing but his salary: his allowance columns are 0, not 00001's.
    EXPECT_EQ(summaryWorkRows().value(1), QStringLiteral("ABC|2|600|0|0|0|0|Y"));
}

TEST_F(PayRunCodeSummary, AWriteFailingMidFileLeavesTheOldFile)
{
    ASSERT_FALSE(HasFatalFailure());
    const CodeSummaryOptions o = options(112);
    {
        QFile old(o.path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file\r\n");
    }
    summaryWriteFault() = [](int line) { return line < 3; };
    const CodeSummaryResult r = a120longsumm(o);
    summaryWriteFault() = nullptr;
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot Create File "))) << dialogs->last().toStdString();
    EXPECT_EQ(file(o.path), QByteArray("old file\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ABC All YTD.csv")}) << "no temporary file left";
}

// The child's part of the kill test: the preview-mode run on the parent's file over the periods
// the parent gives, killed after the second employee's work row.
TEST(PayRunCodeSummaryChild, RunAndDie)
{
    const QByteArray db = qgetenv("QV_PAYRUNCODESUMMARY_CHILD_DB"), path = qgetenv("QV_PAYRUNCODESUMMARY_CHILD_FILE");
    if (db.isEmpty())
        GTEST_SKIP() << "started only by the kill test";
    ScopedSession session;
    qvtest::ScriptedDialogsGuard dialogs;
    progress().setProcessEvents(false);
    dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(db));
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    ASSERT_TRUE(a003startup());
    const QList<QByteArray> range = qgetenv("QV_PAYRUNCODESUMMARY_CHILD_RANGE").split(',');
    ASSERT_EQ(range.size(), 3);
    CodeSummaryOptions o;
    o.report = 112;
    o.year = range[0].toInt();
    o.fromperiod = range[1].toInt();
    o.toperiod = range[2].toInt();
    o.printmode = QStringLiteral("P");
    o.path = QString::fromLocal8Bit(path);
    o.afterRow = [](int row) {
        if (row == 2)
            std::raise(SIGKILL);
    };
    a120longsumm(o);
    FAIL() << "the run was not stopped";
}

TEST_F(PayRunCodeSummary, AKilledRunLeavesTheWorkRowsAndTheFileAndARerunFinishes)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList before = summaryWorkRows();
    const CodeSummaryOptions o = options(112, QStringLiteral("P"));
    const QString dbfile = dm().ibquorin.databaseName();
    dm().closeAll();
    dm().ibquorin.close();
    qputenv("QV_PAYRUNCODESUMMARY_CHILD_FILE", QFile::encodeName(o.path));
    qputenv("QV_PAYRUNCODESUMMARY_CHILD_RANGE", QStringLiteral("%1,%2,%3").arg(o.year).arg(o.fromperiod).arg(o.toperiod).toLatin1());
    const int status = qvtest::runChildTest("PayRunCodeSummaryChild.RunAndDie", "QV_PAYRUNCODESUMMARY_CHILD_DB", QFile::encodeName(dbfile));
    qunsetenv("QV_PAYRUNCODESUMMARY_CHILD_FILE");
    qunsetenv("QV_PAYRUNCODESUMMARY_CHILD_RANGE");
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    dm().ibquorin.open();
    EXPECT_EQ(summaryWorkRows(), before);
    EXPECT_FALSE(QFile::exists(o.path));
    ASSERT_TRUE(a120longsumm(o).ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(summaryWorkRows().first(), QStringLiteral("ABC|1|40000|301|0|0|0|Y"));
}

} // namespace
