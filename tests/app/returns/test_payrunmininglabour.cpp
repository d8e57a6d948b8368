// The monthly mining labour return over what the pay run stored: a company made by the take-on
// run, employees made through their own routine (men and women, born in Zimbabwe, R.S.A., the
// U.K. and where no column is, a sex the return counts among the men), joining and marked absent
// from period to period, four periods paid by pay generation and closed by the pay update and a
// fifth generated. An employee counts once when a row of his in the range (or his month-to-date
// record) has a gross above 0; the gross and employer contributions are the sums of those rows as
// the history stores them.
#include "employees/currentemployee.h"
#include "returns/stats/mininglabour.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <array>

using namespace qv;

namespace {

// A number as stored, without the blanks the server pads a fixed-width column with.
QString miningKey(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

struct MiningStaff {
    const char* number;
    const char* sex;
    const char* born;   // the country-of-birth code of the personal record; nullptr: none
    double salary;
};
// "    1" paid in periods 1 to 3 and 5 (absent in 4); "    2" joins in period 2 and is absent from
// period 4; "    3" paid in 1 to 3; "    4" absent throughout; "    5" joins in period 4.
const MiningStaff kMiningStaff[] = {
    {"    1", "M", nullptr, 20000}, {"    2", "F", "S", 15000}, {"    3", "X", "Q", 12000},
    {"    4", "M", "Y", 10000},     {"    5", "F", "U", 18000},
};

class PayRunMiningLabour : public qvtest::PayRunCompany<> {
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
        add(kMiningStaff[0]);
        add(kMiningStaff[2]);
        add(kMiningStaff[3]);
        absent(QStringLiteral("    4"), true);
        payHistory(4, {}, [this](int closed) {
            if (closed == 1)
                add(kMiningStaff[1]);
            if (closed == 3) {
                absent(QStringLiteral("    1"), true);
                absent(QStringLiteral("    2"), true);
                absent(QStringLiteral("    3"), true);
                add(kMiningStaff[4]);
            }
            if (closed == 4)
                absent(QStringLiteral("    1"), false);
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        dm().ibquorin.commit();
    }
    void add(const MiningStaff& s)
    {
        const QString number = QString::fromLatin1(s.number);
        createEmployee(number, ppt, QString(), QString::fromLatin1(s.sex));
        setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        if (s.born) {
            // The country of birth as Personal Details keeps it, on the personal row its routine makes.
            ctx().m1number = number;
            e57personalrec();
            exec(QStringLiteral("update qvpersonal set p6flag1 = ? where p6comp = 'ABC' and p6number = ?"), {QString::fromLatin1(s.born), number});
        }
    }
    // A second company with the same numbers and other figures in the range and the current period:
    // the take-on run makes one company, so two companies in one file are written here.
    void addSecondCompany()
    {
        for (const MiningStaff& s : kMiningStaff) {
            // Second company's row: the take-on gives each company a file of its own.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1sex, m1current) values ('XYZ', ?, ?, 'N', 'F', 'Y')"),
                 {QString::fromLatin1(s.number), ppt});
            for (int p = 1; p <= 4; ++p)
                // Second company's row: the take-on gives each company a file of its own.
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross, t1pensionc) values ('XYZ', ?, ?, ?, ?, 99999, 99)"),
                     {QString::fromLatin1(s.number), historyYear, p, ppt});
            // Second company's row: the take-on gives each company a file of its own.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3gross, m3pensionc) values ('XYZ', ?, 5000, 5)"), {QString::fromLatin1(s.number)});
        }
    }
    // The absent mark as the employee screen keeps it.
    static void absent(const QString& number, bool yes)
    {
        exec(QStringLiteral("update qvmaster set m1absent = ? where m1comp = 'ABC' and m1number = ?"), {yes ? QStringLiteral("Y") : QStringLiteral("N"), number});
    }
    stats::MiningOptions range(int from, int to) const
    {
        stats::MiningOptions o;
        o.comp = QStringLiteral("ABC");
        o.range = true;
        o.year = historyYear;
        o.fromPeriod = from;
        o.toPeriod = to;
        return o;
    }
    // The stored gross and employer contributions of the rows with a gross above 0, and whose.
    struct Paid {
        double gross = 0, contributions = 0;
        std::vector<QString> numbers;
    };
    Paid stored(int from, int to, const QString& except = QString())
    {
        Paid p;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1gross, coalesce(t1pensionc, 0) + coalesce(t1pension2c, 0) + coalesce(t1medaidc, 0) + "
                                                        "coalesce(t1nssac, 0) + coalesce(t1necc, 0) + coalesce(t1func, 0) "
                                                        "from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ? and t1gross > 0 "
                                                        "order by t1number"),
                                         {historyYear, from, to});
        while (q.next()) {
            const QString number = miningKey(q.value(0));
            if (number == except)
                continue;
            p.gross += q.value(1).toDouble();
            p.contributions += q.value(2).toDouble();
            if (p.numbers.empty() || p.numbers.back() != number)
                p.numbers.push_back(number);
        }
        return p;
    }
};

// Periods 1 to 3: "    1", "    2" and "    3" counted once each however many periods they were
// paid (the sex "X" among the men), the gross and contributions of every paid row; a row of no
// positive gross and another tax year's row left out, a second company's rows too; Zimbabwe and
// R.S.A. in their columns, the country no column names in none.
TEST_F(PayRunMiningLabour, RangeCountsEachEmployeeOnceAndAddsEveryPaidRow)
{
    // A history row of a negative gross with employer contributions, and a row of another tax
    // year: no run of this take-on company pays a negative gross or a year before its first, so
    // both are written here.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross, t1pensionc, t1nssac) values ('ABC', '    4', ?, 1, ?, 0, 9, 9)"),
         {historyYear, ppt});
    // A negative gross: no run of this company pays one.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross, t1pensionc, t1nssac) values ('ABC', '    4', ?, 2, ?, -5, 1, 1)"),
         {historyYear, ppt});
    addSecondCompany();
    // Another tax year: before this company's first.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross) values ('ABC', '    4', ?, 2, ?, 999)"),
         {historyYear - 1, ppt});
    const Paid paid = stored(1, 3);
    ASSERT_EQ(paid.numbers, (std::vector<QString>{QStringLiteral("    1"), QStringLiteral("    2"), QStringLiteral("    3")}));
    EXPECT_GT(paid.contributions, 0);
    const stats::MiningFigures m = stats::countMiningStaff(dm().ibquorin, range(1, 3));
    EXPECT_EQ(m.read, 5);
    EXPECT_EQ(m.total, 3);
    EXPECT_EQ(m.male, 2);
    EXPECT_EQ(m.female, 1);
    EXPECT_EQ(cents(double(m.gross)), cents(paid.gross));
    EXPECT_EQ(cents(double(m.contributions)), cents(paid.contributions));
    const std::array<int, stats::kCountries> countries{1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(m.countries, countries);
    EXPECT_EQ(m.expatriates(), 2);
    // Run again: the same figures.
    const stats::MiningFigures again = stats::countMiningStaff(dm().ibquorin, range(1, 3));
    EXPECT_EQ(again.total, m.total);
    EXPECT_EQ(cents(double(again.gross)), cents(double(m.gross)));
}

// A range of one period, and the employees chosen by a condition on the master rows.
TEST_F(PayRunMiningLabour, RangeEndsAndMasterFilter)
{
    addSecondCompany();
    stats::MiningOptions o = range(4, 4);
    stats::MiningFigures m = stats::countMiningStaff(dm().ibquorin, o);
    const Paid four = stored(4, 4);
    ASSERT_EQ(four.numbers, (std::vector<QString>{QStringLiteral("    5")}));
    EXPECT_EQ(m.total, 1);
    EXPECT_EQ(m.countries[5], 1);
    EXPECT_EQ(cents(double(m.gross)), cents(four.gross));
    o = range(2, 2);
    o.masterFilter = QStringLiteral("m1number <> '    2'");
    m = stats::countMiningStaff(dm().ibquorin, o);
    const Paid two = stored(2, 2, QStringLiteral("    2"));
    ASSERT_EQ(two.numbers, (std::vector<QString>{QStringLiteral("    1"), QStringLiteral("    3")}));
    EXPECT_EQ(m.read, 4);
    EXPECT_EQ(m.total, 2);
    EXPECT_EQ(cents(double(m.gross)), cents(two.gross));
    EXPECT_EQ(cents(double(m.contributions)), cents(two.contributions));
}

// The current period walks the year's staff and counts those whose month-to-date record of the
// generated period has a gross above 0: "    1" back from his absence and "    5".
TEST_F(PayRunMiningLabour, CurrentPeriodWalksTheYearsStaffAndCountsThoseWithAPositiveGross)
{
    // A month-to-date record of no gross with an employer contribution: the run writes none for an
    // absent employee, so it is written here.
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3gross, m3pensionc) values ('ABC', '    4', 0, 5)"));
    addSecondCompany();
    double gross = 0, contributions = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3gross, coalesce(m3pensionc, 0) + coalesce(m3pension2c, 0) + coalesce(m3medaidc, 0) + "
                                                    "coalesce(m3nssac, 0) + coalesce(m3necc, 0) + coalesce(m3func, 0) from qvmtd "
                                                    "where m3comp = 'ABC' and m3gross > 0 order by m3number"));
    std::vector<QString> paid;
    while (q.next()) {
        paid.push_back(miningKey(q.value(0)));
        gross += q.value(1).toDouble();
        contributions += q.value(2).toDouble();
    }
    ASSERT_EQ(paid, (std::vector<QString>{QStringLiteral("    1"), QStringLiteral("    5")}));
    stats::MiningOptions o;
    o.comp = QStringLiteral("ABC");
    const stats::MiningFigures m = stats::countMiningStaff(dm().ibquorin, o);
    EXPECT_EQ(m.read, 5);
    EXPECT_EQ(m.total, 2);
    EXPECT_EQ(m.male, 1);
    EXPECT_EQ(m.female, 1);
    EXPECT_EQ(cents(double(m.gross)), cents(gross));
    EXPECT_EQ(cents(double(m.contributions)), cents(contributions));
    EXPECT_EQ(m.countries[0], 1);
    EXPECT_EQ(m.countries[5], 1);
    EXPECT_EQ(m.expatriates(), 1);
}

} // namespace
