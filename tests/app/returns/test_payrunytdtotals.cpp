// The Complete YTD Totals over what the pay run stored: a company made by the take-on run paying in
// one currency (local only, or US$ only), employees made through their own routine (a surname with
// an apostrophe and first names with a comma, a number of two digits), a housing allowance, ten
// hours of overtime by the allowance generation (a line stored by its hours, no amount) and short
// time, two periods paid by pay generation and closed by the pay update and a third generated.
// Each code line of an employee is the sum of his year-to-date lines of the code, his gross the
// gross the history stored, each pay point's and the company's totals the sums of their
// employees' lines; run twice, the same file.
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/ytdvalues.h"
#include "input/adgen.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimraytdtotals.h"
#include "reports/ytd/ytdtotalslayout.h"
#include "support/payruncompany.h"
#include "p6company.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

using namespace qv;

namespace {

// The local non-taxable earnings of one period, which the history's local gross holds and the
// totals list apart, on their Non Taxables line.
double ytdLocalNonTaxable(const QString& number, int year, int period)
{
    return qv::dm().ibquorin
        .scalar(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow y join qvallow a on a.a1comp = y.y1comp and a.a1allow = y.y1allow "
                               "where y.y1comp = 'ABC' and y.y1number = ? and y.y1year = ? and y.y1period = ? and a.a1type = 'N' and "
                               "coalesce(a.a1nstflag, 'N') <> 'Y'")
                    .arg(qv::ytdAllowValue(QStringLiteral("y."))),
                {number, year, period})
        .toDouble();
}


struct YtdStaff {
    const char* number;
    const char* surname;
    const char* first;
    double salary;      // local, or US$ in a US$-only company
    bool housing;       // allowance 14 every period
};
const YtdStaff kYtdStaff[] = {
    {"    1", "O\u2019Neil", "Mary, Ann", 20000, true},
    {"   12", "Banda", "Chipo", 12000, false},
};

// One QVYTDTOTALS line as "code:b1/b2/b3/b4|code:b1/b2/b3/b4".
QString ytdTotalsLine(const QString& number, int seq)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y10a1code, y10a1amt, y10amt2, y10amt3, y10amt4, y10d1code, y10d1amt, y10amt5, "
                                                    "y10amt6, y10amt7 from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = ?"),
                                     {number, seq});
    if (!q.next())
        return QStringLiteral("none");
    auto side = [&](int at) {
        if (q.value(at).isNull())
            return QStringLiteral("-");
        QStringList b;
        for (int i = 1; i <= 4; ++i)
            b << QString::number(q.value(at + i).toDouble(), 'f', 2);
        return q.value(at).toString() + QLatin1Char(':') + b.join(QLatin1Char('/'));
    };
    return side(0) + QLatin1Char('|') + side(5);
}

QString ytdAmount(double v) { return QString::number(v, 'f', 2); }

class PayRunYtdTotals : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    // The PAYE code the pay update posts: the US$ PAYE in a US$-only company.
    int payeCode() const { return mode() == QLatin1String("A") ? 111 : 100; }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = 1")).toString().trimmed(), QStringLiteral("O"))
            << "the take-on's code 1 is overtime";
        for (const YtdStaff& s : kYtdStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromUtf8(s.first), QStringLiteral("F"), QString::fromUtf8(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1stime = 2"));
            if (s.housing)
                addEarning(number, 1, 14, mode() == QLatin1String("A") ? 50 : 1234.50, 0, mode() == QLatin1String("A") ? QStringLiteral("Y") : QStringLiteral("N"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // Ten hours of overtime for everyone, by the allowance generation: the lines keep the
        // hours and no amount.
        AdgenRequest gen;
        gen.option = 1;
        gen.code = 1;
        gen.amount = 10;
        const AdgenOutcome out = runAdgen(gen);
        ASSERT_TRUE(out.ran) << out.failure.toStdString() << dialogs->texts().join('|').toStdString();
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }

    zimra::YtdTotalsOptions options()
    {
        zimra::YtdTotalsOptions o = qvtest::closedPeriodsYtdTotals(historyYear, closedPeriods.front(), closedPeriods.back());
        o.spreadsheet = true;
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC YTD Totals.csv"));
        return o;
    }
    double rateOfPeriod(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
    static QByteArray fileText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The stored year-to-date figures of the range, by code: the value of each earnings line (its
    // amount, or the value pay generation gave a line stored by its quantity) and each deduction.
    std::map<int, double> storedAllowances(const QString& number)
    {
        std::map<int, double> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1allow, sum(%1) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                                        "and y1period between ? and ? group by y1allow")
                                             .arg(ytdAllowValue()),
                                         {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        const std::set<int> apart = nonTaxableCodes();
        while (q.next())
            if (q.value(1).toDouble() != 0)
                out[apart.count(q.value(0).toInt()) ? kNonTaxablesLine : q.value(0).toInt()] += q.value(1).toDouble();
        return out;
    }
    // The totals list the non-taxable earnings (the local net rounded up among them) together on
    // their own line, apart from the gross.
    static constexpr int kNonTaxablesLine = 419;
    std::set<int> nonTaxableCodes()
    {
        std::set<int> codes;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow from qvallow where a1comp = 'ABC' and a1type = 'N'"));
        while (q.next())
            codes.insert(q.value(0).toInt());
        return codes;
    }
    std::map<int, double> storedDeductions(const QString& number)
    {
        std::map<int, double> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2dedn, sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? "
                                                        "and y2period between ? and ? group by y2dedn"),
                                         {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next())
            if (q.value(1).toDouble() != 0)
                out[q.value(0).toInt()] = q.value(1).toDouble();
        return out;
    }
    double storedTran(const QString& number, const char* field)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                       .arg(QLatin1String(field)),
                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
    }
    // The code lines of an employee's work rows, allowance side and deduction side, by code.
    struct Sides {
        std::map<int, double> allowances, deductions;
    };
    Sides workLines(const QString& number)
    {
        Sides s;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y10a1code, y10a1amt, y10d1code, y10d1amt from qvytdtotals where y10comp = 'ABC' "
                                                        "and y10number = ? and y10seq < 100"),
                                         {number});
        while (q.next()) {
            if (!q.value(0).isNull())
                s.allowances[q.value(0).toInt()] += q.value(1).toDouble();
            if (!q.value(2).isNull())
                s.deductions[q.value(2).toInt()] += q.value(3).toDouble();
        }
        return s;
    }
};

// Each employee's code lines are his stored year-to-date lines of the range, code by code (the
// overtime by its hours at the value pay generation gave it); his gross line the history's gross,
// his net line the gross less his deductions; the pay point's and the company's totals the sums
// of the employees' lines; the file's cells the same figures; run twice, the same file.
TEST_P(PayRunYtdTotals, LinesAreTheStoredYearToDateAndTotalsTheirSums)
{
    const zimra::YtdTotalsOptions o = options();
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.viewMode, mode());
    EXPECT_EQ(r.employeesWithRows, 2);
    const QByteArray text = fileText(o.csvPath);
    const QList<QByteArray> rows = text.split('\n');
    ASSERT_EQ(rows.size(), 5) << text.constData();
    double companyGross = 0, companyNet = 0;
    for (const YtdStaff& s : kYtdStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        const std::map<int, double> allowances = storedAllowances(number), deductions = storedDeductions(number);
        ASSERT_TRUE(allowances.count(1)) << "the overtime of his hours was paid";
        EXPECT_GT(allowances.at(1), 0);
        EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1allow = 1"), {number})), 0)
            << "the overtime line is stored by its hours";
        const Sides lines = workLines(number);
        for (const auto& [code, amount] : allowances)
            EXPECT_EQ(ytdAmount(lines.allowances.count(code) ? lines.allowances.at(code) : 0), ytdAmount(amount)) << "allowance " << code;
        for (const auto& [code, amount] : lines.allowances)
            EXPECT_TRUE(allowances.count(code)) << "allowance " << code << " " << amount;
        double dedns = 0;
        for (const auto& [code, amount] : deductions) {
            if (code == 96)
                continue;   // short time, printed only when asked
            dedns += amount;
            EXPECT_EQ(ytdAmount(lines.deductions.count(code) ? lines.deductions.at(code) : 0), ytdAmount(amount)) << "deduction " << code;
        }
        // The code lines pair the n-th allowance with the n-th deduction: as many lines as the
        // longer side has codes.
        const size_t dednCodes = deductions.size() - deductions.count(96);
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq < 100"), {number}),
                  double(std::max(allowances.size(), dednCodes)));
        double gross = 0, others = 0;
        for (const auto& [code, amount] : allowances) {
            if (code == kNonTaxablesLine)
                continue;
            gross += amount;
            if (code != 0)
                others += amount;
        }
        const double apart = allowances.count(kNonTaxablesLine) ? allowances.at(kNonTaxablesLine) : 0;
        EXPECT_EQ(cents(gross + apart), cents(storedTran(number, "t1gross"))) << "the history's gross, its non-taxables listed apart";
        EXPECT_EQ(ytdTotalsLine(number, 102), QStringLiteral("409:%1/0.00/0.00/0.00|409:%2/0.00/0.00/0.00").arg(ytdAmount(others), ytdAmount(dedns)));
        EXPECT_EQ(ytdTotalsLine(number, 103), QStringLiteral("410:%1/0.00/0.00/0.00|410:%2/0.00/0.00/0.00").arg(ytdAmount(gross), ytdAmount(gross - dedns)));
        companyGross += gross;
        companyNet += gross - dedns;
        // His line of the file: number, pay point, surname, first names, then his salary and gross.
        QByteArray mine;
        for (const QByteArray& l : rows)
            if (l.startsWith(number.toLatin1() + ','))
                mine = l;
        ASSERT_FALSE(mine.isEmpty()) << text.constData();
        mine.replace("\"Mary, Ann\"", "Mary Ann");
        const QList<QByteArray> cells = mine.split(',');
        ASSERT_GT(cells.size(), 12) << mine.constData();
        EXPECT_EQ(cents(cells[4].toDouble()), cents(allowances.count(0) ? allowances.at(0) : 0)) << mine.constData();
        EXPECT_EQ(cents(cells[7].toDouble()), cents(gross)) << mine.constData();
        EXPECT_EQ(cents(cells[11].toDouble()), cents(gross - dedns)) << mine.constData();
    }
    EXPECT_TRUE(text.contains(",O\x92Neil,\"Mary, Ann\",")) << text.constData();
    // The pay point's rows and the company's (pay point "999") are the sums of the lines.
    auto total = [&](const QString& payPoint, int code, const char* field) {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvallp where a3comp = 'ABC' and a3ppt = ? and a3allow = ?").arg(QLatin1String(field)),
                   {payPoint, code});
    };
    for (const QString& payPoint : {ppt, QStringLiteral("999")}) {
        SCOPED_TRACE(payPoint.toStdString());
        EXPECT_EQ(cents(total(payPoint, 410, "a3amt")), cents(companyGross));
        EXPECT_EQ(cents(total(payPoint, 410, "a3qty")), cents(companyNet));
    }
    // Run again: the same file and the same work rows.
    const double rowsBefore = num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'"));
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    EXPECT_EQ(fileText(o.csvPath), text);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), rowsBefore);
}

// The run's marks and counts on the work tables of a one-currency run: each employee's period
// count in his currency, his pay-master mark, one QVALLP row a code holding both sides (none in
// QVDEDP), the file's two heading lines; a second company's work rows and marks stand untouched.
TEST_P(PayRunYtdTotals, MarksCountsAndTheOtherCompanysRowsStand)
{
    // A second company's work rows and marks: the take-on run makes one company, so two companies
    // in one file are written here.
    exec(QStringLiteral("insert into qvytdtotals (y10comp, y10number, y10seq) values ('B02', '    1', 1)"));
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvallp (a3comp, a3ppt, a3number, a3allow, a3seq) values ('B02', '999', '99999', 0, 1)"));
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1uperiods, m1zperiods) values ('B02', '    1', ?, 'Other', 7, 7)"), {ppt});
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values ('B02', ?, '    1', 'N')"), {ppt});
    const zimra::YtdTotalsOptions o = options();
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const bool usd = mode() == QLatin1String("A");
    for (const YtdStaff& s : kYtdStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        EXPECT_EQ(field("qvmaster", "m1", number, usd ? "m1uperiods" : "m1zperiods").toInt(), 2);
        EXPECT_EQ(field("qvmaster", "m1", number, usd ? "m1zperiods" : "m1uperiods").toInt(), 0);
        EXPECT_EQ(text("qvpmaster", "p5", number, "p5fmedaid"), QStringLiteral("Y"));
    }
    // One currency: the company's row of the salary holds the salaries, the pay point's row of
    // PAYE its PAYE, both on the QVALLP row of the code.
    double salaries = 0, paye = 0;
    for (const YtdStaff& s : kYtdStaff) {
        salaries += storedAllowances(QString::fromLatin1(s.number))[0];
        paye += storedDeductions(QString::fromLatin1(s.number))[payeCode()];
    }
    EXPECT_GT(paye, 0);
    EXPECT_EQ(cents(num(QStringLiteral("select a3amt from qvallp where a3comp = 'ABC' and a3ppt = '999' and a3allow = 0"))), cents(salaries));
    EXPECT_EQ(cents(num(QStringLiteral("select a3qty from qvallp where a3comp = 'ABC' and a3ppt = ? and a3allow = ?"), {ppt, payeCode()})), cents(paye));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvdedp where d4comp = 'ABC'")), 0.0);
    const QList<QByteArray> rows = fileText(o.csvPath).split('\n');
    ASSERT_GE(rows.size(), 3);
    // The columns are named after the local currency in either single currency; the credit's after
    // the company's.
    const QByteArray tag = "Z";
    EXPECT_EQ(rows[0], "Number,Pay Point,Surname,First Name,Net Salary J" + tag + ",Earn J" + tag + " ,Ben J" + tag + ",Gross J" + tag
                           + ",Gr + Ben J" + tag + ",PAYE 100 J" + tag + ",Dedns J" + tag + ",Net J" + tag + ",Net + Ben J" + tag + ",Med Exp J"
                           + tag + ",Age Credit " + (usd ? "U" : "Z") + "\r")
        << rows[0].constData();
    EXPECT_TRUE(rows[1].startsWith("--,--,--,--,")) << rows[1].constData();
    // The second company: nothing of it touched.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'B02'")), 1.0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvallp where a3comp = 'B02'")), 1.0);
    EXPECT_EQ(num(QStringLiteral("select m1uperiods + m1zperiods from qvmaster where m1comp = 'B02'")), 14.0);
    EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5comp = 'B02'")).toString().trimmed(), QStringLiteral("N"));
}

// A second company holding a copy of this company's rows under its own code gives the same file
// (its own name apart) and as many work rows: the run reads this company's rows only.
TEST_P(PayRunYtdTotals, SecondCompanyWithTheSameRowsGivesTheSameFile)
{
    const zimra::YtdTotalsOptions o = options();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    const QByteArray mine = fileText(o.csvPath);
    // The take-on run makes one company, so a second company in the same file is a copy of this
    // one's rows under the code "B02", written here table by table.
    const struct {
        const char* table;
        const char* comp;
    } tables[] = {{"QVCOTOTS", "C7COMP"},   {"QVCODATES", "C3COMP"}, {"QVCONTROL", "C6COMP"}, {"QVMASTER", "M1COMP"},
                  {"QVPMASTER", "P5COMP"},  {"QVPPT", "P1COMP"},     {"QVALLOW", "A1COMP"},   {"QVDEDN", "D1COMP"},
                  {"QVYTDALLOW", "Y1COMP"}, {"QVYTDDEDN", "Y2COMP"}, {"QVDATES", "D3COMP"}};
    for (const auto& t : tables) {
        QStringList columns;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                                                        "order by rdb$field_position"),
                                         {QString::fromLatin1(t.table)});
        while (q.next())
            columns << q.value(0).toString();
        ASSERT_FALSE(columns.isEmpty()) << t.table;
        QStringList values = columns;
        values.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(t.comp))), QStringLiteral("'B02'"));
        exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = 'ABC'")
                 .arg(QLatin1String(t.table), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), QLatin1String(t.comp)));
    }
    zimra::YtdTotalsOptions b = o;
    b.comp = QStringLiteral("B02");
    b.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("B02 YTD Totals.csv"));
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, b).ok);
    EXPECT_EQ(fileText(b.csvPath), mine);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'B02'")),
              num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")));
    // And this company's run again gives its own file as before.
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    EXPECT_EQ(fileText(o.csvPath), mine);
}

// Short time (deduction 96, as the pay update posted it) is booked only when asked for.
TEST_P(PayRunYtdTotals, ShortTimeOnlyWhenAsked)
{
    const QString number = QStringLiteral("   12");
    const double shortTime = storedDeductions(number)[96];
    ASSERT_GT(shortTime, 0) << "the pay update posted his short time";
    const double companyShortTime = shortTime + storedDeductions(QStringLiteral("    1"))[96];
    zimra::YtdTotalsOptions o = options();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10d1code = 96")), 0.0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvallp where a3comp = 'ABC' and a3allow = 96")), 0.0);
    const QString without = ytdTotalsLine(number, 102);
    const double salary = workLines(number).allowances[0];
    o.printShortTime = true;
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    EXPECT_EQ(cents(workLines(number).deductions[96]), cents(shortTime));
    // The short time is booked beside the salary on the allowance side too.
    EXPECT_EQ(cents(workLines(number).allowances[0]), cents(salary + shortTime));
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(a3qty), 0) from qvallp where a3comp = 'ABC' and a3ppt = '999' and a3allow = 96"))),
              cents(companyShortTime));
    EXPECT_NE(ytdTotalsLine(number, 102), without);
}

// A run that fails keeps nothing: the work rows of the last run stand, the marks and counts of the
// employees read before the failure are not kept, and no file is written.
TEST_P(PayRunYtdTotals, FailureKeepsNothingAndWritesNoFile)
{
    zimra::YtdTotalsOptions o = options();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    const double rows = num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'"));
    QFile::remove(o.csvPath);
    exec(QStringLiteral("update qvmaster set m1uperiods = 7, m1zperiods = 7 where m1comp = 'ABC' and m1number = '    1'"));
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = 'ABC'"));
    // A line without a semester (the pay update writes every line's; a year another program wrote
    // may carry none), which a run that fails does not give one.
    exec(QStringLiteral("update qvytdallow set y1sem = null where y1comp = 'ABC' and y1number = '    1' and y1period = ? and y1allow = 0"),
         {closedPeriods.back()});
    // A deduction code outside the codes in the year of the second employee: no run of this
    // program posts one (a year another program wrote), so it is written here.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2sem) values ('ABC', '   12', ?, ?, 99, 520, 10, '1')"),
         {historyYear, closedPeriods.front()});
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Employee    12"))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(QStringLiteral("520"))) << r.failure.toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), rows);
    EXPECT_EQ(field("qvmaster", "m1", QStringLiteral("    1"), "m1uperiods").toInt(), 7);
    EXPECT_EQ(text("qvpmaster", "p5", QStringLiteral("    1"), "p5fmedaid"), QStringLiteral("N"));
    EXPECT_TRUE(scalar(QStringLiteral("select y1sem from qvytdallow where y1comp = 'ABC' and y1number = '    1' and y1period = ? and y1allow = 0"),
                       {closedPeriods.back()})
                    .toString()
                    .trimmed()
                    .isEmpty());
    EXPECT_FALSE(QFile::exists(o.csvPath));
}

// A run without a tax year builds nothing: the last run's work rows stand and the parameters keep
// their year.
TEST_P(PayRunYtdTotals, WithoutATaxYearNothingIsTouched)
{
    zimra::YtdTotalsOptions o = options();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    const double rows = num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'"));
    const int year = scalar(QStringLiteral("select p7taxyear from qvparam where p7comp = 'ABC'")).toInt();
    o.year = 0;
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("No tax year"))) << r.failure.toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), rows);
    EXPECT_EQ(scalar(QStringLiteral("select p7taxyear from qvparam where p7comp = 'ABC'")).toInt(), year);
}

// The ITF16 file built from the totals: one TAX record and one P6 row an employee, each with his
// gross and PAYE of the totals, the trailer their sums; a second run replaces the rows of its year
// code; a second company's P6 row stands. An employee's credit of line 105 reaches his P6 row.
TEST_P(PayRunYtdTotals, Itf16FromTheTotals)
{
    // Over 55, as Personal Details keeps the birth date.
    exec(QStringLiteral("update qvdates set d3birth = '01/06/1960' where d3comp = 'ABC' and d3number = '    1'"));
    // A second company's P6 row: the take-on run makes one company, so it is written here.
    exec(QStringLiteral("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8salary) values ('B02', ?, '    1', 20250, 5)"), {ppt});
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, options()).ok);
    zimra::Itf16Options o = qvtest::itf16Return(historyYear, mode());
    const zimra::Itf16Result r = zimra::runItf16(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.passes.size(), 1u);
    EXPECT_EQ(r.passes[0].records, 2);
    const int code = r.passes[0].yearCode;
    long long grossUnits = 0, payeUnits = 0;
    for (const YtdStaff& s : kYtdStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select y10a1amt from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 103"), {number});
        ASSERT_TRUE(t.next());
        const double gross = t.value(0).toDouble();
        const double paye = storedDeductions(number)[payeCode()];
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8number = ? and p8year = ?"), {number, code}), 1.0);
        EXPECT_EQ(cents(num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = ?"), {number})), cents(gross));
        EXPECT_EQ(cents(num(QStringLiteral("select p8paye from qvp6 where p8comp = 'ABC' and p8number = ?"), {number})), cents(paye));
        grossUnits += cents(gross);
        payeUnits += cents(paye);
    }
    // His credit of line 105 on his P6 row.
    QSqlQuery c = dm().ibquorin.exec(QStringLiteral("select y10a1amt + y10amt4 from qvytdtotals where y10comp = 'ABC' and y10number = '    1' and y10seq = 105"));
    ASSERT_TRUE(c.next()) << "no credit line for the employee over 55";
    EXPECT_GT(c.value(0).toDouble(), 0);
    EXPECT_EQ(cents(num(QStringLiteral("select p8overage from qvp6 where p8comp = 'ABC' and p8number = '    1'"))), cents(c.value(0).toDouble()));
    QFile fds(r.passes[0].path);
    ASSERT_TRUE(fds.open(QIODevice::ReadOnly)) << r.passes[0].path.toStdString();
    const QByteArray all = fds.readAll();
    EXPECT_TRUE(all.endsWith(zimra::itf16TrailerRecord(2, grossUnits, payeUnits, historyYear).bytes)) << all.right(60).constData();
    EXPECT_EQ(num(QStringLiteral("select p8salary from qvp6 where p8comp = 'B02'")), 5.0);
    ASSERT_TRUE(zimra::runItf16(dm().ibquorin, o).ok);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC'")), 2.0);

    // An employee on a pay point no row of the pay points holds stops the file whole: the pay
    // point screens never leave an employee on one, so his work row's pay point is written here.
    exec(QStringLiteral("update qvmaster set m1ppt = '  9' where m1comp = 'ABC' and m1number = '   12'"));
    exec(QStringLiteral("update qvp6 set p8salary = 5 where p8comp = 'ABC' and p8number = '    1'"));
    const QStringList before = QDir(o.folder).entryList({QStringLiteral("*.fds")});
    for (const QString& f : before)
        QFile::remove(QDir(o.folder).filePath(f));
    const zimra::Itf16Result stopped = zimra::runItf16(dm().ibquorin, o);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.failure.contains(QStringLiteral("Employee    12"))) << stopped.failure.toStdString();
    EXPECT_TRUE(stopped.failure.contains(QStringLiteral("9"))) << stopped.failure.toStdString();
    EXPECT_EQ(num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = '    1'")), 5.0);
    EXPECT_TRUE(QDir(o.folder).entryList({QStringLiteral("*.fds")}).isEmpty());
}

// The credits of an employee over 55 over the year so far (periods 1 and 2, both updated) while
// period 3 is generated and not yet updated: the whole year's rule, one credit of 75 US$ for each
// updated period, in a local-only company at the period's rate. The generated period's company
// totals made the run take period 3 as updated, and the range as part of the year, where a
// US$-only company's credit came to nothing.
TEST_P(PayRunYtdTotals, CreditsOfTheYearSoFarWhileTheNextPeriodIsGenerated)
{
    ASSERT_EQ(ctx().c2period, 3);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = 3"), {historyYear}),
              1.0)
        << "pay generation wrote the generated period's company totals";
    // Over 55, as Personal Details keeps the birth date.
    exec(QStringLiteral("update qvdates set d3birth = '01/06/1960' where d3comp = 'ABC' and d3number = '    1'"));
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, options()).ok);
    const bool usd = mode() == QLatin1String("A");
    const double credit = usd ? 75 * 2 : 75 * rateOfPeriod(1) + 75 * rateOfPeriod(2);
    EXPECT_EQ(ytdTotalsLine(QStringLiteral("    1"), 105).section(QLatin1Char('|'), 0, 0), QStringLiteral("420:%1/0.00/0.00/0.00").arg(ytdAmount(credit)));
    EXPECT_EQ(ytdTotalsLine(QStringLiteral("   12"), 105), QStringLiteral("none"));
    EXPECT_EQ(cents(num(QStringLiteral("select a3amt from qvallp where a3comp = 'ABC' and a3ppt = '999' and a3allow = 420"))), cents(credit));
}

// The credits by age and range: none at 55 on 31 December, one credit when he turns 56 on that
// day; over part of the year (period 2 alone) one period's credit at its rate in local currency.
TEST_P(PayRunYtdTotals, CreditsByAgeAndRange)
{
    const bool usd = mode() == QLatin1String("A");
    const struct {
        const char* what;
        const char* birth;
        int from;
        double credit;   // the employee's line 105 allowance side; 0: no line
    } cases[] = {
        {"55 on 31 December", "01/01/1970", 1, 0},
        {"56 on 31 December", "31/12/1969", 1, usd ? 150 : 75 * rateOfPeriod(1) + 75 * rateOfPeriod(2)},
        {"part of the year", "31/12/1969", 2, usd ? 0 : 75 * rateOfPeriod(2)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The birth date as Personal Details keeps it.
        exec(QStringLiteral("update qvdates set d3birth = ? where d3comp = 'ABC' and d3number = '    1'"), {QString::fromLatin1(k.birth)});
        zimra::YtdTotalsOptions o = options();
        o.fromPeriod = k.from;
        ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
        const QString line = ytdTotalsLine(QStringLiteral("    1"), 105);
        if (k.credit == 0)
            EXPECT_EQ(line, QStringLiteral("none"));
        else
            EXPECT_EQ(line.section(QLatin1Char('|'), 0, 0), QStringLiteral("420:%1/0.00/0.00/0.00").arg(ytdAmount(k.credit)));
    }
}

// A year-to-date line without a semester is given semester 1 and kept so; the run finds a number
// right-justified with blanks ("   12") in every table it reads and writes.
TEST_P(PayRunYtdTotals, BlankSemesterAndJustifiedNumbers)
{
    // The pay update writes each line's semester; a line of a year another program wrote may
    // carry none, so one line's semester is cleared here.
    exec(QStringLiteral("update qvytdallow set y1sem = null where y1comp = 'ABC' and y1number = '   12' and y1period = ? and y1allow = 0"),
         {closedPeriods.back()});
    const zimra::YtdTotalsOptions o = options();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    EXPECT_EQ(scalar(QStringLiteral("select y1sem from qvytdallow where y1comp = 'ABC' and y1number = '   12' and y1period = ? and y1allow = 0"),
                     {closedPeriods.back()})
                  .toString()
                  .trimmed(),
              QStringLiteral("1"));
    EXPECT_EQ(cents(workLines(QStringLiteral("   12")).allowances[0]), cents(storedAllowances(QStringLiteral("   12"))[0]));
    EXPECT_EQ(text("qvpmaster", "p5", QStringLiteral("   12"), "p5fmedaid"), QStringLiteral("Y"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10number = '12'")), 0.0);
    bool found = false;
    for (const QByteArray& l : fileText(o.csvPath).split('\n'))
        found = found || l.startsWith("   12,  1,Banda,Chipo,");
    EXPECT_TRUE(found) << fileText(o.csvPath).constData();
    // No benefits: no benefit line; the gross-plus-benefits line is written for the file.
    EXPECT_EQ(ytdTotalsLine(QStringLiteral("   12"), 101), QStringLiteral("none"));
    EXPECT_NE(ytdTotalsLine(QStringLiteral("   12"), 104), QStringLiteral("none"));
}

// The YTD Totals layout over the run's work tables: each employee's lines as the work rows hold
// them, the company's totals the sums of the employees' printed lines, the name with its comma in
// one cell; the printed pages carry the pay point's and the company's totals; laid out twice, the
// same text.
TEST_P(PayRunYtdTotals, LayoutOfTheWorkTables)
{
    zimra::YtdTotalsOptions o = options();
    o.spreadsheet = false;
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    rep::YtdTotalsLayoutOptions l;
    l.comp = QStringLiteral("ABC");
    l.companyName = QStringLiteral("Acme Trading");
    l.viewYear = historyYear;
    l.periodMode = mode();
    l.rangeCaption = QStringLiteral("Periods 1 to 2");
    l.semesterCaption = rep::ytdSemesterCaption(historyYear, false, 0);
    l.version = QStringLiteral("V1");
    l.runDate = QStringLiteral("14/12/2026");
    l.updates = QStringLiteral("2");
    const QByteArray csv = rep::ytdTotalsLayoutCsv(dm().ibquorin, l);
    EXPECT_EQ(rep::ytdTotalsLayoutCsv(dm().ibquorin, l), csv);
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_GT(lines.size(), 4) << csv.constData();
    EXPECT_EQ(lines[0], "Toskane,Year to Date Totals,Acme Trading,Employee Range,Periods 1 to 2,Screen Year " + QByteArray::number(historyYear) +
                            ",V1,14/12/2026\r");
    EXPECT_EQ(lines[1], "Pay Point,Desc,Number,Name,Allowance,Descr,Amount,Deduction,Descr,Amount\r");
    // Employee lines: pay point, description, number, name, then each side's code, description
    // and amount; the company's: "999" and the sides.
    std::map<QString, double> employeeAllow, employeeDedn, companyAllow, companyDedn;
    std::map<QString, int> printedLines;
    bool company = false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line == "Company Totals") {
            company = true;
            continue;
        }
        line.replace("\"Mary, Ann O\x92Neil\"", "Mary Ann O'Neil");
        const QList<QByteArray> c = line.split(',');
        ASSERT_EQ(c.size(), 10) << line.constData();
        // A side is shown only where its amount is not 0.
        for (const int at : {4, 7}) {
            EXPECT_EQ(c[at].isEmpty(), c[at + 2].isEmpty()) << line.constData();
            if (!c[at + 2].isEmpty())
                EXPECT_NE(cents(c[at + 2].toDouble()), 0) << line.constData();
        }
        if (!company)
            ++printedLines[QString::fromLatin1(c[2])];
        auto& allow = company ? companyAllow : employeeAllow;
        auto& dedn = company ? companyDedn : employeeDedn;
        if (!c[4].isEmpty())
            allow[QString::fromLatin1(c[4])] += c[6].toDouble();
        if (!c[7].isEmpty())
            dedn[QString::fromLatin1(c[7])] += c[9].toDouble();
    }
    ASSERT_TRUE(company) << csv.constData();
    EXPECT_TRUE(csv.contains(",\"Mary, Ann O\x92Neil\",")) << csv.constData();
    // Each of an employee's work rows is one printed line.
    for (const YtdStaff& s : kYtdStaff) {
        const QString number = QString::fromLatin1(s.number);
        const int printed = printedLines[number] + printedLines[number.trimmed()];
        EXPECT_GT(printed, 0) << s.number;
        EXPECT_EQ(double(printed), num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10number = ?"), {number})) << s.number;
    }
    for (const auto& [code, amount] : employeeAllow) {
        if (code == QLatin1String("411"))
            continue;   // gross and benefits: written for the company's totals only
        EXPECT_EQ(cents(companyAllow[code]), cents(amount)) << "allowance " << code.toStdString();
    }
    for (const auto& [code, amount] : employeeDedn)
        EXPECT_EQ(cents(companyDedn[code]), cents(amount)) << "deduction " << code.toStdString();
    double gross = 0;
    for (const YtdStaff& s : kYtdStaff) {
        const QString number = QString::fromLatin1(s.number);
        gross += storedTran(number, "t1gross");
        for (const int period : closedPeriods)
            gross -= ytdLocalNonTaxable(number, historyYear, period);   // listed apart, on the Non Taxables line
    }
    EXPECT_EQ(cents(companyAllow[QStringLiteral("410")]), cents(gross));
    EXPECT_EQ(cents(employeeAllow[QStringLiteral("410")]), cents(gross)) << "the employees' printed gross lines";
    // Printed: a page for the pay point and one for the company's totals.
    const rep::Document doc = rep::buildYtdTotalsDocument(dm().ibquorin, l);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QStringList page1 = rep::pageLines(doc, 0);
    EXPECT_TRUE(page1.contains(QStringLiteral("Employees 2"))) << page1.join('|').toStdString();
    EXPECT_EQ(page1.value(2), QStringLiteral("Periods 1 to 2   All Semesters"));
    EXPECT_TRUE(page1.contains(QString::fromUtf8("Employee 1 Mary, Ann O\u2019Neil"))) << page1.join('|').toStdString();
    EXPECT_EQ(rep::pageLines(doc, 1).value(4), QStringLiteral("Company Totals"));
    const QString grossLine = QStringLiteral("410 Gross Pay %1").arg(QLocale(QLocale::English).toString(gross, 'f', 2));
    EXPECT_TRUE(rep::pageLines(doc, 1).join('|').contains(grossLine)) << rep::pageLines(doc, 1).join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(OneCurrency, PayRunYtdTotals, ::testing::Values("N", "A"));

// Both currencies: period 1 paid in local currency only at the cross rate 25, period 2 in both at
// 20 (a US$ salary beside the local one), both closed by the runs, period 3 generated. The code
// lines fall into the four buckets: the local-only period's in "Just ZWG", the local lines of the
// period of both currencies in "Joint ZWG" and, at its rate, "Conv ZWG", the US$ lines in "Just
// US$". The gross line's buckets are the history's local gross of each period and its US$ gross,
// the deductions of the period of both currencies converted as its gross is; the company's totals
// the sums of the employees' lines; each employee has one period of each kind (the US$ salary
// makes its period a US$ one: without it the period counted as local only, its deductions went
// unconverted and the converted net came out at -4,230.00).
class PayRunYtdTotalsBoth : public qvtest::PayRunCompany<> {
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
        for (const YtdStaff& s : kYtdStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromUtf8(s.first), QStringLiteral("F"), QString::fromUtf8(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        payHistory(2, {QStringLiteral("20")}, [this](int closed) {
            if (closed != 1)
                return;
            setCurrencyMode(QStringLiteral("E"));
            for (const YtdStaff& s : kYtdStaff)
                setSalary(QString::fromLatin1(s.number), s.salary, 400, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }
    double tran(const QString& number, int period, const char* field)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(field)),
                   {number, historyYear, period});
    }
    std::array<double, 4> buckets(const QString& number, int seq, bool allowance)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = ?")
                                             .arg(allowance ? QStringLiteral("y10a1amt, y10amt2, y10amt3, y10amt4")
                                                            : QStringLiteral("y10d1amt, y10amt5, y10amt6, y10amt7")),
                                         {number, seq});
        std::array<double, 4> b{};
        if (q.next())
            for (int i = 0; i < 4; ++i)
                b[size_t(i)] = q.value(i).toDouble();
        return b;
    }
};

TEST_F(PayRunYtdTotalsBoth, BucketsLinesAndTotals)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 2"), {historyYear});
    ASSERT_EQ(cents(rate), 2000);
    zimra::YtdTotalsOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = historyYear;
    o.fromPeriod = 1;
    o.toPeriod = 2;
    o.companyMode = ctx().p7flag122;
    o.q1flag91 = ctx().q1flag91;
    o.q1flag93 = ctx().q1flag93;
    o.spreadsheet = true;
    o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC YTD Totals both.csv"));
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_NE(r.viewMode, QStringLiteral("A"));
    EXPECT_NE(r.viewMode, QStringLiteral("N"));
    std::array<double, 4> company{};
    for (const YtdStaff& s : kYtdStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        // The gross line (103, code 410): each bucket the history's gross.
        const std::array<double, 4> gross = buckets(number, 103, true);
        // The history's gross holds the non-taxable earnings, which the totals list apart.
        const double local1 = tran(number, 1, "t1gross") - ytdLocalNonTaxable(number, historyYear, 1);
        const double local2 = tran(number, 2, "t1gross") - ytdLocalNonTaxable(number, historyYear, 2);
        EXPECT_EQ(cents(gross[0]), cents(local1)) << "the local-only period's gross";
        EXPECT_EQ(cents(gross[1]), cents(local2)) << "the local gross of the period of both currencies";
        EXPECT_LE(std::llabs(cents(gross[2]) - cents(local2 / rate)), 2) << "converted at the period's rate";
        EXPECT_EQ(cents(gross[3]), cents(tran(number, 2, "t1nstgross"))) << "the US$ gross";
        EXPECT_GT(gross[3], 0);
        // The net's converted bucket is the converted gross less the converted deductions: the
        // period's local deductions are converted at its rate as its gross is.
        const std::array<double, 4> dedns = buckets(number, 102, false), net = buckets(number, 103, false);
        EXPECT_LE(std::llabs(cents(dedns[2]) - cents(dedns[1] / rate)), 5) << "the deductions converted";
        EXPECT_EQ(cents(net[2]), cents(gross[2]) - cents(dedns[2]));
        EXPECT_GT(net[2], 0);
        for (int i = 0; i < 4; ++i)
            company[size_t(i)] += gross[size_t(i)];
        // The salary line: the local salaries of each period in their buckets.
        const std::array<double, 4> salary = buckets(number, 1, true);
        EXPECT_EQ(cents(salary[0]), cents(tran(number, 1, "t1salary")));
        EXPECT_EQ(cents(salary[1]), cents(tran(number, 2, "t1salary")));
        EXPECT_EQ(field("qvmaster", "m1", number, "m1zperiods").toInt(), 1);
        EXPECT_EQ(field("qvmaster", "m1", number, "m1uperiods").toInt(), 1);
    }
    // The company's gross (QVALLP of pay point "999") is the sum of the employees' gross lines.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a3amt, a3amt2, a3amt3, a3amt4 from qvallp where a3comp = 'ABC' and a3ppt = '999' and a3allow = 410"));
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cents(q.value(i).toDouble()), cents(company[size_t(i)])) << "bucket " << i + 1;
    // Deductions stand in QVDEDP in two currencies: the company's total deductions of the joint
    // bucket are the employees' sums.
    double dedns = 0;
    for (const YtdStaff& s : kYtdStaff)
        dedns += buckets(QString::fromLatin1(s.number), 102, false)[1];
    EXPECT_EQ(cents(num(QStringLiteral("select d4damt2 from qvdedp where d4comp = 'ABC' and d4ppt = '999' and d4dedn = 409"))), cents(dedns));
    // The file: one line an employee after the two heading lines; run again, the same file.
    QFile f(o.csvPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    EXPECT_EQ(text.split('\n').size(), 5) << text.constData();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// Tax year 2024, period 1 paid in ZWL and period 2 in ZWG by the runs: period 1's lines are
// restated in ZiG (cents of the amount over the fixed ZiG rate) before they are added up; period
// 2's keep their amounts.
class PayRunYtdTotalsZwl : public qvtest::PayRunCompany<> {
protected:
    const QString number = QStringLiteral("    1");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        createEmployee(number, ppt, QStringLiteral("Tendai"));
        setSalary(number, 1000 * kDefaultZigRate, 0, QStringLiteral("m1pmethod = 'C'"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        // Period 1 was paid before ZiG came in: its company-total row carries the mark of the
        // release that paid it. This program marks every period it pays as paid with ZiG, so no
        // run of it can make this mark; it is the one value of the history the test writes itself.
        exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = 2024 and c7period = 1"));
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setSalary(number, 700, 0, QStringLiteral("m1pmethod = 'C'"));
        payAndClosePeriod();
    }
};

TEST_F(PayRunYtdTotalsZwl, ZwlPeriodRestatedInZig)
{
    if (HasFatalFailure())
        return;
    auto ytd = [&](int period, const char* table, const char* code, int value) {
        return num(QStringLiteral("select coalesce(sum(%1amt), 0) from %2 where %1comp = 'ABC' and %1number = ? and %1year = 2024 and %1period = ? and %3 = ?")
                       .arg(QLatin1String(table) == QLatin1String("qvytdallow") ? QStringLiteral("y1") : QStringLiteral("y2"), QLatin1String(table),
                            QLatin1String(code)),
                   {number, period, value});
    };
    const double zwlSalary = ytd(1, "qvytdallow", "y1allow", 0), zigSalary = ytd(2, "qvytdallow", "y1allow", 0);
    const double zwlPaye = ytd(1, "qvytddedn", "y2dedn", 100), zigPaye = ytd(2, "qvytddedn", "y2dedn", 100);
    ASSERT_EQ(cents(zwlSalary), cents(1000 * kDefaultZigRate));
    ASSERT_EQ(cents(zigSalary), 70000);
    zimra::YtdTotalsOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = 2024;
    o.fromPeriod = 1;
    o.toPeriod = 2;
    o.companyMode = QStringLiteral("N");
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    auto restated = [](double v) { return std::llround(v / kDefaultZigRate * 100) / 100.0; };
    const QString line = ytdTotalsLine(number, 1);
    EXPECT_EQ(line.section(QLatin1Char('|'), 0, 0), QStringLiteral("0:%1/0.00/0.00/0.00").arg(ytdAmount(restated(zwlSalary) + zigSalary)));
    if (zwlPaye + zigPaye != 0)
        EXPECT_TRUE(line.contains(QStringLiteral("100:%1/").arg(ytdAmount(restated(zwlPaye) + zigPaye))) ||
                    ytdTotalsLine(number, 2).contains(QStringLiteral("100:%1/").arg(ytdAmount(restated(zwlPaye) + zigPaye))))
            << line.toStdString() << " " << ytdTotalsLine(number, 2).toStdString();
}

} // namespace
