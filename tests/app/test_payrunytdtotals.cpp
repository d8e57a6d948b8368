// The Complete YTD Totals over what the pay run stored: a company made by the take-on run paying in
// one currency (local only, or US$ only), employees made through their own routine (a surname with
// an apostrophe and first names with a comma, a number of two digits), a housing allowance, ten
// hours of overtime by the allowance generation (a line stored by its hours, no amount) and short
// time, two periods paid by pay generation and closed by the pay update and a third generated.
// Each code line of an employee is the sum of his year-to-date lines of the code, his gross the
// gross the history stored, each pay point's and the company's totals the sums of their
// employees' lines; run twice, the same file.
#include "common/sharedvars.h"
#include "common/ytdvalues.h"
#include "input/adgen.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimraytdtotals.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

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
        Context& c = ctx();
        zimra::YtdTotalsOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromPeriod = closedPeriods.front();
        o.toPeriod = closedPeriods.back();
        o.companyMode = c.p7flag122;
        o.q1flag91 = c.q1flag91;
        o.q1flag93 = c.q1flag93;
        o.paysMonthly = c.c2paid == QLatin1String("M");
        o.spreadsheet = true;
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC YTD Totals.csv"));
        return o;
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
        while (q.next())
            if (q.value(1).toDouble() != 0)
                out[q.value(0).toInt()] = q.value(1).toDouble();
        return out;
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
        double gross = 0, others = 0;
        for (const auto& [code, amount] : allowances) {
            gross += amount;
            if (code != 0)
                others += amount;
        }
        EXPECT_EQ(cents(gross), cents(storedTran(number, "t1gross"))) << "the history's gross";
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

INSTANTIATE_TEST_SUITE_P(OneCurrency, PayRunYtdTotals, ::testing::Values("N", "A"));

} // namespace
