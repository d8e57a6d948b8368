// The control-lines spreadsheet over what the pay generation stored: a company made by the take-on
// run, in local currency only and in both currencies, three employees through their own routine
// (a bonus, a deduction), the period generated. By pay point (report 2) every line of the file is a
// control row the run left for that pay point, in its order, with the row's own figures; writing
// the file twice gives the same bytes and stores nothing. The company's lines (report 1) over a
// period paid and closed at the rate 25 and the next generated at 12.5, in each of the four
// currency modes: each line its company-total row, converted at the period's own rate in one
// currency, US$ and local columns side by side in two; the split switch leaves out the PAYE lines.
#include "common/sharedvars.h"
#include "reports/period/controlexcel.h"
#include "support/payruncompany.h"

#include "controlsheetfile.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

// A stored line's code as the file writes it: a side without a code (a line with fewer allowance
// than deduction codes, or the other way) is blank, not code 0.
QString cxlCodeCell(const QVariant& code) { return code.isNull() ? QString() : QString::number(code.toInt()); }

class CxlRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool both() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 12500, both() ? 220 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9100, both() ? 90 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    2"), 1, 4, 1500, 0, QStringLiteral("Y"));
        addDeduction(QStringLiteral("    1"), 1, 6, 70, QStringLiteral("N"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
    }
    QString write(int reportno)
    {
        return qvtest::writeControlSheet(*dialogs, ctx().c2taxyear, ctx().c2period, reportno, QStringLiteral("control.csv"));
    }
    static QStringList cells(const QString& line) { return line.mid(1, line.size() - 2).split(QStringLiteral("\",\"")); }
    static double amount(const QString& cell) { return QString(cell).remove(QLatin1Char(',')).toDouble(); }
    static QStringList table(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(CxlRun, EachLineOfAPayPointIsItsStoredControlRow)
{
    const QStringList before = table(QStringLiteral("select * from qvcontrol order by c6ppt, c6seq"));
    const QString file = write(2);
    QStringList lines = file.split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    ASSERT_GE(lines.size(), 3) << file.toStdString();
    // The pay point's lines, in the order of the stored rows (codes 96 and up but 100 left out).
    std::vector<QStringList> mine;
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList c = cells(lines[i]);
        if (c.size() > 2 && c[0] == ppt.trimmed())
            mine.push_back(c);
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6acode, c6aamt, c6dcode, c6damt, c6ausd, c6azwl, c6dusd, c6dzwl from qvcontrol "
                                                    "where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? and c6period = ? order by c6seq"),
                                     {ppt, ctx().c2taxyear, ctx().c2period});
    size_t n = 0;
    while (q.next()) {
        ASSERT_LT(n, mine.size()) << "a stored row without its line\n" << file.toStdString();
        const QStringList& c = mine[n++];
        EXPECT_EQ(c[2], cxlCodeCell(q.value(0))) << c.join(',').toStdString();
        if (!both()) {
            // Pay point, name, code, description, type, staff, quantity, amount, then the deduction.
            EXPECT_EQ(cents(amount(c[7])), cents(q.value(1).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(c[8], cxlCodeCell(q.value(2))) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[13])), cents(q.value(3).toDouble())) << c.join(',').toStdString();
        } else {
            // Pay point, name, code, description, staff, quantity, US$ and local allowance, then
            // the deduction's code, description, staff, US$ and local contribution and deduction.
            EXPECT_EQ(cents(amount(c[6])), cents(q.value(4).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[7])), cents(q.value(5).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(c[8], cxlCodeCell(q.value(2))) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[12])), cents(q.value(6).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[14])), cents(q.value(7).toDouble())) << c.join(',').toStdString();
        }
    }
    EXPECT_GT(n, 3u);
    EXPECT_EQ(n, mine.size()) << "a line without its stored row\n" << file.toStdString();
    EXPECT_EQ(qvtest::untimed(write(2)), qvtest::untimed(file)) << "written twice";
    EXPECT_EQ(table(QStringLiteral("select * from qvcontrol order by c6ppt, c6seq")), before) << "the file stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Modes, CxlRun, ::testing::Values("N", "E"));

// The company's lines (report 1) over a run-made history: period 1 paid and closed at the cross
// rate 25, period 2 started through Start of Pay at the rate 12.5 and generated, in each currency
// mode. In one currency every line is the company-total control row the run left, in its order,
// with its amounts converted at the period's stored rate (divided in the local currency, times
// it in US$), to the cent; in both currencies the row's US$ and local columns side by side.
class PyaCxlCompanyRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool two() const { return mode() == QLatin1String("E") || mode() == QLatin1String("C"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        const bool usd = mode() == QLatin1String("E") || mode() == QLatin1String("C");
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), mode() == QLatin1String("A") ? 900 : 32500, usd ? 260 : 0,
                  QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), mode() == QLatin1String("A") ? 450 : 9100, usd ? 90 : 0,
                  QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    2"), 1, 4, mode() == QLatin1String("A") ? 75 : 1500, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    1"), 1, 6, mode() == QLatin1String("A") ? 7 : 70, QStringLiteral("N"));
        payHistory(1, {QStringLiteral("12.5")});
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
    }
    QString write(int period, int reportno = 1)
    {
        return qvtest::writeControlSheet(*dialogs, historyYear, period, reportno, QStringLiteral("control company.csv"));
    }
    static QStringList table(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList pyaCells(const QString& line) { return line.mid(1, line.size() - 2).split(QStringLiteral("\",\"")); }
    static long long pyaCents(const QString& cell) { return std::llround(QString(cell).remove(QLatin1Char(',')).toDouble() * 100); }
    static QStringList pyaLines(const QString& file)
    {
        QStringList lines = file.split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
    // The converted amount to the cent, by hand: the local currency over the rate, US$ times it,
    // an exact half cent of an amount above 0 going down as every rounding of the program does.
    long long converted(double amount, double rate) const
    {
        const long double cents = (mode() == QLatin1String("A") ? (long double)amount * rate : (long double)amount / rate) * 100;
        return std::llround(cents - 0.01L);
    }
};

TEST_P(PyaCxlCompanyRun, EachCompanyLineIsItsStoredRowConvertedAtThePeriodsRate)
{
    // Two companies in one file: the other company's control and total rows at ten times the
    // figures, never read.
    copyToSecondCompany("QVCONTROL", {QStringLiteral("C6AAMT"), QStringLiteral("C6DAMT"), QStringLiteral("C6AUSD"), QStringLiteral("C6AZWL"),
                                      QStringLiteral("C6CUSD"), QStringLiteral("C6DUSD"), QStringLiteral("C6CZWL"), QStringLiteral("C6DZWL")},
                        10);
    copyToSecondCompany("QVCOTOTS", {QStringLiteral("C7CROSSRATE")}, 10);
    dm().ibquorin.commit();
    const QStringList before = table(QStringLiteral("select * from qvcontrol order by c6comp, c6taxyear, c6period, c6ppt, c6seq"));
    const std::vector<int> periods{closedPeriods.at(0), openPeriod};
    for (int period : periods) {
        SCOPED_TRACE("period " + std::to_string(period));
        const double rate = num(QStringLiteral("select c7crossrate from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                               "and c7period = ?"),
                                {historyYear, period});
        ASSERT_EQ(std::llround(rate * 100), period == openPeriod ? 1250 : 2500) << "the rate the period was started at";
        ASSERT_EQ(scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                        "and c7period = ?"),
                         {historyYear, period})
                      .toString()
                      .trimmed(),
                  mode());
        const QString file = write(period);
        const QStringList lines = pyaLines(file);
        ASSERT_GE(lines.size(), 3) << file.toStdString();
        const QString rateText = QString::number(rate, 'g', 10);
        EXPECT_TRUE(lines[0].contains((two() ? QStringLiteral("\"US$ Rate ") : QStringLiteral("\"Currency Rate ")) + rateText + "\",\"Printing Period "
                                      + QString::number(period) + "\""))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("\"Control Totals\""))) << lines[0].toStdString();
        if (!two())
            EXPECT_EQ(lines[1], QStringLiteral("\"Code\",\"Desc\",\"Type\",\"Staff\",\"Qty\",\"Amt\",\"Code\",\"Desc\",\"Type\",\"Staff\",\"Comp Amt\","
                                               "\"Amt\",\"Converted Allowance\",\"Converted Dedn\""));
        else
            EXPECT_EQ(lines[1], QStringLiteral("\"Pay Point\",\"Name\",\"Code\",\"Desc\",\"Staff\",\"Qty\",\"US$ Allow\",\"ZWL Allow\",\"Code\",\"Desc\","
                                               "\"Staff\",\"US$ Comp Amt\",\"US$ Dedn\",\"ZWL Comp Dedn\",\"ZWL Dedn\""));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6acode, c6aamt, c6dcode, c6damt, c6ausd, c6azwl, c6cusd, c6dusd, c6czwl, c6dzwl, "
                                                        "c6anum, c6dnum from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                                                        "and c6period = ? and c6seq <> 96 order by c6seq"),
                                         {historyYear, period});
        int n = 2;
        long long allowances = 0;
        while (q.next()) {
            ASSERT_LT(n, lines.size()) << "a stored row without its line\n" << file.toStdString();
            const QStringList c = pyaCells(lines[n++]);
            const QString shown = c.join(',');
            EXPECT_EQ(c[two() ? 2 : 0], cxlCodeCell(q.value(0))) << shown.toStdString();
            if (!two()) {
                ASSERT_EQ(c.size(), 14) << shown.toStdString();
                EXPECT_EQ(c[3], QString::number(q.value(10).toInt())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[5]), cents(q.value(1).toDouble())) << shown.toStdString();
                EXPECT_EQ(c[6], cxlCodeCell(q.value(2))) << shown.toStdString();
                EXPECT_EQ(c[9], QString::number(q.value(11).toInt())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[11]), cents(q.value(3).toDouble())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[12]), converted(q.value(1).toDouble(), rate)) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[13]), converted(q.value(3).toDouble(), rate)) << shown.toStdString();
                allowances += cents(q.value(1).toDouble());
            } else {
                ASSERT_EQ(c.size(), 15) << shown.toStdString();
                EXPECT_EQ(c[0], QStringLiteral("-----")) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[6]), cents(q.value(4).toDouble())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[7]), cents(q.value(5).toDouble())) << shown.toStdString();
                EXPECT_EQ(c[8], cxlCodeCell(q.value(2))) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[11]), cents(q.value(6).toDouble())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[12]), cents(q.value(7).toDouble())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[13]), cents(q.value(8).toDouble())) << shown.toStdString();
                EXPECT_EQ(pyaCents(c[14]), cents(q.value(9).toDouble())) << shown.toStdString();
                allowances += cents(q.value(4).toDouble()) + cents(q.value(5).toDouble());
            }
        }
        EXPECT_GT(n, 4) << file.toStdString();
        EXPECT_EQ(n, lines.size()) << "a line without its stored row\n" << file.toStdString();
        EXPECT_GT(allowances, 0) << "the run's salaries are on the lines";
        EXPECT_EQ(qvtest::untimed(write(period)), qvtest::untimed(file)) << "written twice";
    }
    EXPECT_EQ(table(QStringLiteral("select * from qvcontrol order by c6comp, c6taxyear, c6period, c6ppt, c6seq")), before)
        << "the file stores nothing";
}

// With the company's split switch on, the PAYE amounts (deduction codes 100 and 111) stay out of
// the file and nothing else does: a PAYE line alone on its line is not written, an allowance
// sharing the line with it is written as it stands with the deduction side blank, the total
// deductions line is the stored total less the PAYE left out, and every other line is as written
// without the switch.
TEST_P(PyaCxlCompanyRun, TheSplitSwitchLeavesOutThePayeLinesAlone)
{
    const int period = closedPeriods.at(0);
    const int all = scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                                          "and c6period = ? and c6seq <> 96"),
                           {historyYear, period})
                        .toInt();
    const int paye = scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                                           "and c6period = ? and c6seq <> 96 and c6dcode in (100, 111)"),
                            {historyYear, period})
                         .toInt();
    const int alone = scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                                            "and c6period = ? and c6seq <> 96 and c6dcode in (100, 111) and c6acode is null"),
                             {historyYear, period})
                          .toInt();
    ASSERT_GT(paye, 0) << "the run deducted PAYE";
    ctx().q1flag41 = QStringLiteral("N");
    const QStringList whole = pyaLines(write(period));
    ctx().q1flag41 = QStringLiteral("Y");
    const QStringList split = pyaLines(write(period));
    ctx().q1flag41 = QStringLiteral("N");
    EXPECT_EQ(whole.size(), all + 2);
    ASSERT_EQ(split.size(), all - alone + 2);
    const int acode = two() ? 2 : 0, dcode = two() ? 8 : 6;
    // The deduction amounts of a line: US$ and local contribution and deduction, or contribution
    // and amount.
    const std::vector<int> amounts = two() ? std::vector<int>{11, 12, 13, 14} : std::vector<int>{10, 11};
    std::vector<long long> leftOut(amounts.size(), 0);
    int j = 2;
    for (int i = 2; i < split.size(); ++i, ++j) {
        QStringList w = pyaCells(whole.value(j));
        const auto isPaye = [&](const QStringList& c) { return c.value(dcode) == QLatin1String("100") || c.value(dcode) == QLatin1String("111"); };
        while (isPaye(w) && w.value(acode).isEmpty() && j + 1 < whole.size()) {
            for (size_t k = 0; k < amounts.size(); ++k) leftOut[k] += pyaCents(w.value(amounts[k]));
            w = pyaCells(whole.value(++j));
        }
        const QStringList c = pyaCells(split[i]);
        EXPECT_FALSE(isPaye(c)) << split[i].toStdString();
        ASSERT_EQ(c.size(), w.size()) << split[i].toStdString();
        for (int k = 0; k < dcode; ++k)
            EXPECT_EQ(c[k], w[k]) << "the allowance side as stored\n" << split[i].toStdString() << "\n" << whole[j].toStdString();
        if (isPaye(w)) {
            EXPECT_EQ(c[dcode], QString()) << split[i].toStdString();
            EXPECT_EQ(c[dcode + 1], QString()) << split[i].toStdString();
            for (size_t k = 0; k < amounts.size(); ++k) {
                leftOut[k] += pyaCents(w.value(amounts[k]));
                EXPECT_EQ(pyaCents(c[amounts[k]]), 0) << split[i].toStdString();
            }
        } else if (w[dcode] == QLatin1String("409")) {
            for (size_t k = 0; k < amounts.size(); ++k)
                EXPECT_EQ(pyaCents(c[amounts[k]]), pyaCents(w[amounts[k]]) - leftOut[k]) << split[i].toStdString();
        } else {
            EXPECT_EQ(split[i], whole[j]);
        }
    }
    EXPECT_EQ(j, whole.size()) << "every line of the file without the switch";
    EXPECT_GT(leftOut.back(), 0) << "the PAYE left out of the total deductions";
}

INSTANTIATE_TEST_SUITE_P(Modes, PyaCxlCompanyRun, ::testing::Values("N", "A", "E", "C"));

} // namespace
