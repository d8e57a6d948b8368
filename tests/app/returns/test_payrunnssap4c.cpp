// The NSSA P4C list of additions and terminations over what the pay run stored: a company made by
// the take-on run, its employees made through their own routine with their start and leaving dates
// stored as the Dates screen stores them, period 1 paid in the local currency, period 2 in US$ only
// and period 3 in the local currency again, each paid by pay generation and closed by the pay
// update, and period 4 generated. Each period lists the employees who joined (or left) in its
// window; each line's Total MTD Contribution is the NSSA the run left on the employee's money
// record, its Total YTD NSSA the year's history up to the period in the period's currency (a period
// of the other currency at its own rate), both stored on the master record; the printed summary
// is the sum of the lines; run twice, the same list.
#include "common/amounts.h"
#include "common/startup.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "reports/engine/reportrender.h"
#include "returns/nssa/nssap4c.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

struct RtnP4cStaff {
    const char* number;
    const char* surname;
    const char* start;
    const char* end;   // nullptr: still working
    double zwg;        // the local salary; a twenty-fifth of it in the US$ period
};
// Dube started in 2020 and is on no list; Moyo joined on the year's first day and Ncube on the last
// day of period 1, both additions of period 1; Phiri on the first day of period 2 and Sibanda on
// its last day, additions of period 2; Sibanda left on the last day of period 3.
const RtnP4cStaff kRtnP4cStaff[] = {
    {"    1", "Dube", "01/01/2020", nullptr, 9000},     {"    2", "Moyo", "01/01/2025", nullptr, 10000},
    {"    3", "Ncube", "31/01/2025", nullptr, 12000},   {"    4", "Phiri", "01/02/2025", nullptr, 8000},
    {"    5", "Sibanda", "28/02/2025", "31/03/2025", 15000},
};

long long rtnCents(long double v) { return std::llround(v * 100); }

class PayRunNssaP4c : public qvtest::PayRunCompany<> {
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
        for (const RtnP4cStaff& s : kRtnP4cStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.zwg, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N") + number.trimmed() + QLatin1Char('\''));
            storeDates(number, QString::fromLatin1(s.start), QString());
        }
        dm().ibquorin.commit();
        payHistory(3, {QStringLiteral("26"), QStringLiteral("27")}, [this](int closed) {
            if (closed == 1) {
                // Period 2 in US$ only: the salaries in US$.
                setCurrencyMode(QStringLiteral("A"));
                for (const RtnP4cStaff& s : kRtnP4cStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg / 25, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            if (closed == 2) {
                setCurrencyMode(QStringLiteral("N"));
                for (const RtnP4cStaff& s : kRtnP4cStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            if (closed == 3)
                // Sibanda's leaving day recorded once period 3 was paid.
                for (const RtnP4cStaff& s : kRtnP4cStaff)
                    if (s.end)
                        storeDates(QString::fromLatin1(s.number), QString::fromLatin1(s.start), QString::fromLatin1(s.end));
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(openPeriod, 4);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The employee's start and leaving dates as the Dates screen keeps them, then stored with the
    // screen's own routine: the day numbers and the leaving state on the master record.
    void storeDates(const QString& number, const QString& start, const QString& end)
    {
        exec(QStringLiteral("update qvdates set d3start = ?, d3end = ? where d3comp = 'ABC' and d3number = ?"), {start, end, number});
        ctx().m1number = number;
        e51locatemaster();
        ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
        ASSERT_TRUE(dm().qvdatestbl.ensureOpen().locate(QStringLiteral("d3comp;d3number"), {QStringLiteral("ABC"), number}));
        d97movedates();
        const QDate s = QDate::fromString(start, QStringLiteral("dd/MM/yyyy"));
        ASSERT_EQ(field("qvmaster", "m1", number, "m1startyr").toInt(), s.year());
        ASSERT_EQ(field("qvmaster", "m1", number, "m1startdm").toInt(), s.dayOfYear());
        if (!end.isEmpty())
            ASSERT_EQ(field("qvmaster", "m1", number, "m1enddm").toInt(), QDate::fromString(end, QStringLiteral("dd/MM/yyyy")).dayOfYear());
    }

    nssa::P4cOptions options(int period, bool terminated = false)
    {
        nssa::P4cOptions o;
        o.comp = QStringLiteral("ABC");
        o.companyMode = ctx().p7flag122;
        o.year = historyYear;
        o.period = period;
        o.terminated = terminated;
        return o;
    }
    QString modeOf(int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, period})
            .toString()
            .trimmed();
    }
    double rateOf(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
    // The year's NSSA of the employee up to `period` from his stored history, in the currency of
    // `period` (US$ when it was paid in US$ only), a period of the other currency at its own rate.
    long double storedYtd(const QString& number, int period, int* converted = nullptr)
    {
        const QString mode = modeOf(period);
        const bool usd = mode == QLatin1String("A");
        long double sum = 0;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1nssae + t1nssac from qvtran where t1comp = 'ABC' and t1number = ? "
                                                        "and t1year = ? and t1period <= ? order by t1period"),
                                         {number, historyYear, period});
        while (q.next()) {
            const int p = q.value(0).toInt();
            const long double amount = q.value(1).toDouble();
            if ((modeOf(p) == QLatin1String("A")) == usd) {
                sum += amount;
                continue;
            }
            if (converted)
                ++*converted;
            sum += usd ? b05frate(amount, rateOf(p)) : b04nstamt(amount, rateOf(p));
        }
        return sum;
    }
    long double storedMtd(const QString& number)
    {
        return num(QStringLiteral("select m2nssae + m2nssac from qvmoney where m2comp = 'ABC' and m2number = ?"), {number});
    }
    static QStringList numbersOf(const nssa::P4cResult& r)
    {
        QStringList out;
        for (const nssa::P4cLine& l : r.lines)
            out << l.number;
        return out;
    }
};

// The windows of each period: an addition's start (a termination's leaving day) after the end of
// the period before and on or before the period's own end, the year's first day in period 1. Each
// line's amounts are the stored NSSA: this month's from the money record, the year's from the
// history converted into the period's currency, and the master record holds what was listed.
TEST_F(PayRunNssaP4c, EachPeriodListsItsAdditionsAndTerminationsWithTheStoredNssa)
{
    ASSERT_EQ(modeOf(1), QStringLiteral("N"));
    ASSERT_EQ(modeOf(2), QStringLiteral("A"));
    ASSERT_EQ(modeOf(3), QStringLiteral("N"));
    ASSERT_EQ(rtnCents(rateOf(1)), 2500);
    ASSERT_EQ(rtnCents(rateOf(2)), 2600);
    ASSERT_EQ(rtnCents(rateOf(3)), 2700);
    const struct {
        int period;
        bool terminated;
        QStringList numbers;
    } cases[] = {
        {1, false, {"2", "3"}}, {2, false, {"4", "5"}}, {3, false, {}}, {3, true, {"5"}}, {2, true, {}}, {4, false, {}},
    };
    int converted = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "period " << k.period << (k.terminated ? " terminated" : " new"));
        const nssa::P4cResult r = nssa::runP4c(dm().ibquorin, options(k.period, k.terminated));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(numbersOf(r), k.numbers);
        for (const nssa::P4cLine& l : r.lines) {
            const QString number = l.number.rightJustified(5, QLatin1Char(' '));
            SCOPED_TRACE(number.toStdString());
            const long double ytd = storedYtd(number, k.period, &converted);
            EXPECT_EQ(rtnCents(l.ytd), rtnCents(ytd));
            EXPECT_EQ(rtnCents(l.mtd), rtnCents(storedMtd(number)));
            EXPECT_EQ(rtnCents(money("qvmaster", "m1", number, "m1amount1")), rtnCents(l.mtd));
            EXPECT_EQ(rtnCents(money("qvmaster", "m1", number, "m1amount2")), rtnCents(l.ytd));
            EXPECT_EQ(l.nssaNumber, QStringLiteral("N") + l.number);
        }
    }
    // Some history was paid and converted: the lists are not of empty figures.
    EXPECT_GT(converted, 0);
    EXPECT_GT(rtnCents(storedYtd(QStringLiteral("    3"), 2)), 0);
    EXPECT_GT(rtnCents(storedMtd(QStringLiteral("    3"))), 0);
}

// Period 2 was paid in US$ only: the year's NSSA of an addition of period 2 is his US$ period 2
// with period 1's local NSSA at period 1's rate of 25; period 3's (local) takes period 2's US$ NSSA
// at its rate of 26. The printed summary is the count and the sums of the lines; run twice, the
// same list and the same stored amounts.
TEST_F(PayRunNssaP4c, YearsNssaOfAUsPeriodConvertsTheLocalPeriodsAtTheirOwnRates)
{
    const QString ncube = QStringLiteral("    3");
    const auto tran = [&](int p) {
        return (long double)num(QStringLiteral("select t1nssae + t1nssac from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                               "and t1period = ?"),
                                {ncube, historyYear, p});
    };
    ASSERT_GT(tran(1), 0);
    ASSERT_GT(tran(2), 0);
    // Ncube's start corrected on the Dates screen to the first day of period 2: the list of period 2
    // now holds him, his year's history taken in US$.
    storeDates(ncube, QStringLiteral("01/02/2025"), QString());
    if (HasFatalFailure())
        return;
    dm().ibquorin.commit();
    nssa::P4cResult r = nssa::runP4c(dm().ibquorin, options(2));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(numbersOf(r), (QStringList{"3", "4", "5"}));
    EXPECT_EQ(rtnCents(r.lines[0].ytd), rtnCents(b05frate(tran(1), 25) + tran(2)));
    // And to the first day of period 3: the list of period 3 takes his history in the local currency.
    storeDates(ncube, QStringLiteral("01/03/2025"), QString());
    if (HasFatalFailure())
        return;
    dm().ibquorin.commit();
    r = nssa::runP4c(dm().ibquorin, options(3));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(numbersOf(r), QStringList{"3"});
    EXPECT_EQ(rtnCents(r.lines[0].ytd), rtnCents(tran(1) + b04nstamt(tran(2), 26) + tran(3)));

    // The printed list: one line per employee, the count and the sums of both amounts under them.
    r = nssa::runP4c(dm().ibquorin, options(2));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    long double mtd = 0, ytd = 0;
    for (const nssa::P4cLine& l : r.lines) {
        mtd += l.mtd;
        ytd += l.ytd;
    }
    ASSERT_GT(rtnCents(mtd), 0);
    const auto printed = [](const nssa::P4cResult& res) {
        nssa::Tqvqep4cform form;
        form.build(res, nssa::P4cCaptions{});
        QStringList lines = rep::pageLines(rep::render(*form.QuickRep1), 0);
        // The run's own time on the heading.
        lines.removeIf([](const QString& l) { return l.contains(QStringLiteral("Run on")); });
        return lines;
    };
    const QStringList lines = printed(r);
    const QString summary = QStringLiteral("%1 Employees Printed %2 %3")
                                .arg(r.lines.size())
                                .arg(QLocale(QLocale::English).toString(double(mtd), 'f', 2))
                                .arg(QLocale(QLocale::English).toString(double(ytd), 'f', 2));
    EXPECT_TRUE(lines.contains(summary)) << summary.toStdString() << "\n" << lines.join('\n').toStdString();
    for (const nssa::P4cLine& l : r.lines)
        EXPECT_TRUE(lines.join('\n').contains(l.surname)) << l.surname.toStdString();
    const nssa::P4cResult again = nssa::runP4c(dm().ibquorin, options(2));
    ASSERT_TRUE(again.ok) << again.failure.toStdString();
    EXPECT_EQ(printed(again), lines);
    for (const nssa::P4cLine& l : again.lines)
        EXPECT_EQ(rtnCents(money("qvmaster", "m1", l.number.rightJustified(5, QLatin1Char(' ')), "m1amount2")), rtnCents(l.ytd)) << l.number.toStdString();
}

// A second company's employee of the same number and start, with his own history: the take-on
// run makes one company, so two companies in one file are written here. He is never on this
// company's list, his history never in its sums, and his master record is never written.
TEST_F(PayRunNssaP4c, SecondCompanyWithTheSameNumbersIsNeverReadNorWritten)
{
    const nssa::P4cResult before = nssa::runP4c(dm().ibquorin, options(1));
    ASSERT_TRUE(before.ok) << before.failure.toStdString();
    // Two companies in one file: the second company's master record, as its own take-on would keep it.
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1startyr, m1startdm, m1endyr, m1enddm, "
                        "m1amount1, m1amount2) values ('B01', '    2', ?, 'Zulu', 'Extra', 'N9', 2025, 10, 0, 0, -1, -1)"),
         {ppt});
    // Two companies in one file: the second company's history row of the same number and period.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae, t1nssac) values ('B01', '    2', ?, 1, 4000, 4000)"),
         {historyYear});
    const nssa::P4cResult r = nssa::runP4c(dm().ibquorin, options(1));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.lines.size(), before.lines.size());
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        EXPECT_EQ(r.lines[i].surname, before.lines[i].surname);
        EXPECT_EQ(rtnCents(r.lines[i].ytd), rtnCents(before.lines[i].ytd));
        EXPECT_EQ(rtnCents(r.lines[i].mtd), rtnCents(before.lines[i].mtd));
    }
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'B01' and (m1amount1 <> -1 or m1amount2 <> -1)")), 0.0);
}

// A period of the other currency stored without its rate stops the list, naming the period, and
// nothing is stored on the master records.
TEST_F(PayRunNssaP4c, RateOfZeroStopsTheListAndStoresNothing)
{
    // Each period here was started at its rate: a calendar row without its rate is written here.
    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = ? and c3period = 1"), {historyYear});
    // Amounts no list stores, so that any amount the stopped run stored shows.
    exec(QStringLiteral("update qvmaster set m1amount1 = -1, m1amount2 = -1 where m1comp = 'ABC'"));
    const nssa::P4cResult r = nssa::runP4c(dm().ibquorin, options(2));   // the US$ period 2 needs period 1's rate
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("period 1"))) << r.failure.toStdString();
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and (m1amount1 <> -1 or m1amount2 <> -1)")), 0.0);
}

} // namespace
