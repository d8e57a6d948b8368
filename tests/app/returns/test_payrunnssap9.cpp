// The NSSA P9 claim form over what the pay run stored: a company made by the take-on run, its
// employees made through their own routine (Moyo born 15 June 1960), period 1 paid in the local
// currency, period 2 in US$ only, period 3 in the local currency again, each paid by pay generation
// and closed by the pay update, period 4 generated; Moyo's leaving day in period 3 recorded on the
// Dates screen once period 3 was paid. The look-back rows are his stored history, the US$ period's
// NSSA in the US$ columns; the work rows are the form's rows, its printed totals their sums; the
// form of an employee who is not leaving in the range has no rows.
#include "common/startup.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "periods/archive.h"
#include "reports/statutory/nssap9.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"
#include "support/printedamount.h"
#include "leavingday.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::nssa;

namespace {

const QString kRtnP9Moyo = QStringLiteral("    1");
const QString kRtnP9Still = QStringLiteral("    2");


class PayRunNssaP9 : public qvtest::PayRunCompany<> {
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
        createEmployee(kRtnP9Moyo, ppt, QStringLiteral("Rudo"), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(kRtnP9Moyo, 10000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'"));
        // The birth date as Personal Details keeps it.
        exec(QStringLiteral("update qvdates set d3birth = '15/06/1960' where d3comp = 'ABC' and d3number = ?"), {kRtnP9Moyo});
        createEmployee(kRtnP9Still, ppt, QStringLiteral("Ann"), QStringLiteral("F"), QStringLiteral("Still"));
        setSalary(kRtnP9Still, 8000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N2'"));
        dm().ibquorin.commit();
        payHistory(3, {QStringLiteral("20"), QStringLiteral("25")}, [this](int closed) {
            if (closed == 1) {
                setCurrencyMode(QStringLiteral("A"));
                setSalary(kRtnP9Moyo, 400, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                setSalary(kRtnP9Still, 320, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            if (closed == 2) {
                setCurrencyMode(QStringLiteral("N"));
                setSalary(kRtnP9Moyo, 12000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                setSalary(kRtnP9Still, 8000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            if (closed == 3) {
                // Moyo's leaving day, in period 3, recorded once period 3 was paid.
                storeEnd(kRtnP9Moyo, QStringLiteral("15/03/2025"));
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The leaving day as the Dates screen keeps it, stored with the screen's own routine, and
    // read back as stored.
    void storeEnd(const QString& number, const QString& end)
    {
        qvtest::storeLeavingDay(number, end);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(text("qvdates", "d3", number, "d3end"), end.trimmed());
    }

    // The range of periods 1 to the current one (the periods started hold their end days).
    P9CurrentOptions options(const QString& number, int from = 1, int to = 4)
    {
        return P9CurrentOptions{QStringLiteral("ABC"), number, ctx().p7flag122, historyYear, from, to};
    }
    QString modeOf(int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, period})
            .toString()
            .trimmed();
    }
};

// Moyo's form: one row per period he paid NSSA, in period order, the local periods' contributions in
// the local columns and the US$ period's in the US$ columns, the insurable earnings and salary as
// stored; the last salary his last period's. The work rows hold the rows, a second company's are
// never touched, and the printed totals are the rows' sums; run twice, the same rows.
TEST_F(PayRunNssaP9, LookBackRowsAreTheStoredHistory)
{
    ASSERT_EQ(modeOf(2), QStringLiteral("A"));
    // A second company's work row of the same number: the take-on run makes one company, so two
    // companies in one file are written here.
    exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4amt1) values ('B01', ?, 1, 99)"), {kRtnP9Moyo});
    const P9Result r = runP9Current(dm().ibquorin, options(kRtnP9Moyo));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_TRUE(r.inRange);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1paydate, t1nssai, t1nssae, t1nssac, t1salary from qvtran "
                                                    "where t1comp = 'ABC' and t1number = ? and t1year = ? order by t1period"),
                                     {kRtnP9Moyo, historyYear});
    std::vector<P9Row> expected;
    while (q.next()) {
        P9Row row;
        row.periodNo = q.value(0).toInt();
        row.payDate = q.value(1).toString().trimmed();
        row.insurable = q.value(2).toDouble();
        const bool usd = modeOf(row.periodNo) == QLatin1String("A");
        (usd ? row.usdEmployee : row.employee) = q.value(3).toDouble();
        (usd ? row.usdEmployer : row.employer) = q.value(4).toDouble();
        row.salary = q.value(5).toDouble();
        expected.push_back(row);
    }
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_GT(expected[1].usdEmployee, 0);
    ASSERT_EQ(r.rows.size(), expected.size());
    double sums[5] = {};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const P9Row& a = r.rows[i];
        const P9Row& e = expected[i];
        EXPECT_EQ(a.periodNo, e.periodNo);
        EXPECT_EQ(a.payDate, e.payDate);
        EXPECT_EQ(cents(a.insurable), cents(e.insurable));
        EXPECT_EQ(cents(a.employee), cents(e.employee));
        EXPECT_EQ(cents(a.employer), cents(e.employer));
        EXPECT_EQ(cents(a.usdEmployee), cents(e.usdEmployee));
        EXPECT_EQ(cents(a.usdEmployer), cents(e.usdEmployer));
        EXPECT_EQ(cents(a.salary), cents(e.salary));
        sums[0] += e.insurable;
        sums[1] += e.employee;
        sums[2] += e.employer;
        sums[3] += e.usdEmployee;
        sums[4] += e.usdEmployer;
    }
    EXPECT_EQ(cents(r.lastSalary), cents(expected.back().salary));
    // The work rows are the form's rows.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtemp where t4comp = 'ABC' and t4number = ?"), {kRtnP9Moyo}), 3.0);
    const char* columns[] = {"t4amt3", "t4amt1", "t4amt2", "t4amt4", "t4amt5"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cents(num(QStringLiteral("select sum(%1) from qvtemp where t4comp = 'ABC' and t4number = ?").arg(QLatin1String(columns[i])),
                            {kRtnP9Moyo})),
                  cents(sums[i]))
            << columns[i];
    EXPECT_EQ(num(QStringLiteral("select sum(t4amt1) from qvtemp where t4comp = 'B01'")), 99.0);

    // The printed totals are the rows' sums.
    P9Particulars p;
    ASSERT_TRUE(readP9Current(dm().ibquorin, QStringLiteral("ABC"), kRtnP9Moyo, p));
    Tqvqnssap9 form;
    form.build(p, r, P9Captions{}, false);
    const QStringList lines = rep::pageLines(rep::render(*form.QuickRep1), 0);
    const QString totals = QStringLiteral("Totals %1 %2 %3 %4 %5")
                               .arg(qvtest::printedAmount(sums[0]), qvtest::printedAmount(sums[1]), qvtest::printedAmount(sums[2]), qvtest::printedAmount(sums[3]), qvtest::printedAmount(sums[4]));
    EXPECT_TRUE(lines.contains(totals)) << totals.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Sex Male"))) << lines.join('\n').toStdString();

    // Run again: the same rows, the work rows replaced, not added to.
    const P9Result again = runP9Current(dm().ibquorin, options(kRtnP9Moyo));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.rows.size(), r.rows.size());
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtemp where t4comp = 'ABC' and t4number = ?"), {kRtnP9Moyo}), 3.0);
}

// Leaving after the range's last period is outside it; an employee who has not left has no form
// rows, and the work rows of his own last form (made while he was leaving, his leaving day since
// taken off on the Dates screen) are gone.
TEST_F(PayRunNssaP9, EmployeeNotLeavingInTheRangeHasNoRows)
{
    EXPECT_FALSE(runP9Current(dm().ibquorin, options(kRtnP9Moyo, 1, 2)).inRange);
    storeEnd(kRtnP9Still, QStringLiteral("20/03/2025"));
    if (HasFatalFailure())
        return;
    dm().ibquorin.commit();
    const P9Result leaving = runP9Current(dm().ibquorin, options(kRtnP9Still));
    ASSERT_TRUE(leaving.ok) << leaving.failure.toStdString();
    ASSERT_TRUE(leaving.inRange);
    ASSERT_GT(num(QStringLiteral("select count(*) from qvtemp where t4comp = 'ABC' and t4number = ?"), {kRtnP9Still}), 0.0);
    storeEnd(kRtnP9Still, QString());
    if (HasFatalFailure())
        return;
    dm().ibquorin.commit();
    const P9Result s = runP9Current(dm().ibquorin, options(kRtnP9Still));
    ASSERT_TRUE(s.ok) << s.failure.toStdString();
    EXPECT_FALSE(s.inRange);
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtemp where t4comp = 'ABC' and t4number = ?"), {kRtnP9Still}), 0.0);
}


// Two tax years as the runs made them: "ABC" taken on for 2024, local currency only, every month
// of 2024 and the first three of 2025 paid by pay generation and closed by the pay update, each
// next period started through Start of Pay (period 1 of 2025 opening the new tax year); April 2025
// paid in both currencies, Ncube paid in US$ alone. Moyo leaves on 15 March 2025, Ncube on 30 April
// 2025, Banda (born 20 July 1960, a woman) on 30 June 2024, each leaving day recorded once his last
// period was paid; the archive run then takes Banda out of the payroll.
class PayRunNssaP9Years : public PayRunNssaP9 {
protected:
    const QString ncube = QStringLiteral("    3"), banda = QStringLiteral("    4");
    void SetUp() override
    {
        qvtest::PayRunCompany<>::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'");
        createEmployee(kRtnP9Moyo, ppt, QStringLiteral("Rudo"), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(kRtnP9Moyo, 10000, 0, pay);
        createEmployee(ncube, ppt, QStringLiteral("Sipho"), QStringLiteral("M"), QStringLiteral("Ncube"));
        setSalary(ncube, 9000, 0, pay);
        createEmployee(banda, ppt, QStringLiteral("Joy"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(banda, 8000, 0, pay);
        // The birth dates as Personal Details keeps them.
        exec(QStringLiteral("update qvdates set d3birth = '15/06/1960' where d3comp = 'ABC' and d3number = ?"), {kRtnP9Moyo});
        exec(QStringLiteral("update qvdates set d3birth = '20/07/1960' where d3comp = 'ABC' and d3number = ?"), {banda});
        for (int i = 0; i < 16; ++i) {
            const int year = ctx().c2taxyear, period = ctx().c2period;
            if (year == 2025 && period == 4) {
                // April 2025 in both currencies: Ncube paid in US$ alone.
                setCurrencyMode(QStringLiteral("E"));
                if (HasFatalFailure())
                    return;
                setSalary(ncube, 0, 400, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                dm().ibquorin.commit();
            }
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            if (year == 2024 && period == 6)
                storeEnd(banda, QStringLiteral("30/06/2024"));
            if (year == 2025 && period == 3)
                storeEnd(kRtnP9Moyo, QStringLiteral("15/03/2025"));
            if (year == 2025 && period == 4)
                storeEnd(ncube, QStringLiteral("30/04/2025"));
            if (HasFatalFailure())
                return;
            dm().ibquorin.commit();
            if (year == 2025 && period == 4)
                break;
            if (year == 2024 && period == 12)
                startNextTaxYear();
            else
                startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(ctx().c2taxyear, 2025);
        historyYear = 2025;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    int rowsOf(const QString& number, int year) { return int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"), {number, year})); }
};

// Moyo's last pay is 31 March 2025: the look-back takes the twelve months back from it, April
// 2024 to March 2025, and leaves out March 2024, 365 days before; the printed totals are the
// rows' sums.
TEST_F(PayRunNssaP9Years, LookBackOfTheLastTwelveMonthsAcrossTheTaxYears)
{
    ASSERT_EQ(rowsOf(kRtnP9Moyo, 2024), 12);
    ASSERT_EQ(rowsOf(kRtnP9Moyo, 2025), 3);
    const P9Result r = runP9Current(dm().ibquorin, options(kRtnP9Moyo, 1, 4));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_TRUE(r.inRange);
    ASSERT_EQ(r.rows.size(), 12u);
    const QString first = scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = 4"),
                                 {kRtnP9Moyo})
                              .toString()
                              .trimmed();
    const QString last = scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = 3"),
                                {kRtnP9Moyo})
                             .toString()
                             .trimmed();
    EXPECT_EQ(r.rows.front().payDate, first);
    EXPECT_EQ(r.rows.back().payDate, last);
    const QDate lastDay = QDate::fromString(last, QStringLiteral("dd/MM/yyyy"));
    const QDate march = QDate::fromString(scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 "
                                                               "and t1period = 3"),
                                                 {kRtnP9Moyo})
                                              .toString()
                                              .trimmed(),
                                          QStringLiteral("dd/MM/yyyy"));
    ASSERT_GE(march.daysTo(lastDay), 365);
    ASSERT_LT(QDate::fromString(first, QStringLiteral("dd/MM/yyyy")).daysTo(lastDay), 365);
    double sums[3] = {};
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1nssai, t1nssae, t1nssac from qvtran where t1comp = 'ABC' and t1number = ? and "
                                                    "((t1year = 2024 and t1period >= 4) or t1year = 2025)"),
                                     {kRtnP9Moyo});
    while (q.next())
        for (int i = 0; i < 3; ++i)
            sums[i] += q.value(i).toDouble();
    ASSERT_GT(cents(sums[1]), 0);
    EXPECT_EQ(cents(num(QStringLiteral("select sum(t4amt1) from qvtemp where t4comp = 'ABC' and t4number = ?"), {kRtnP9Moyo})), cents(sums[1]));
    P9Particulars p;
    ASSERT_TRUE(readP9Current(dm().ibquorin, QStringLiteral("ABC"), kRtnP9Moyo, p));
    Tqvqnssap9 form;
    form.build(p, r, P9Captions{}, false);
    const QStringList lines = rep::pageLines(rep::render(*form.QuickRep1), 0);
    const QString totals = QStringLiteral("Totals %1 %2 %3").arg(qvtest::printedAmount(sums[0]), qvtest::printedAmount(sums[1]), qvtest::printedAmount(sums[2]));
    EXPECT_TRUE(lines.join('\n').contains(totals)) << totals.toStdString() << "\n" << lines.join('\n').toStdString();
}

// Ncube's April 2025 was paid in US$ alone (its local gross, net and PAYE 0): it is still his last
// pay, so the look-back runs from it and April 2024 falls out of the twelve months.
TEST_F(PayRunNssaP9Years, APeriodPaidOnlyInUsdIsTheLastPay)
{
    ASSERT_EQ(cents(num(QStringLiteral("select t1gross from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = 4"), {ncube})), 0);
    ASSERT_GT(cents(num(QStringLiteral("select t1nstgross from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = 4"), {ncube})), 0);
    const P9Result r = runP9Current(dm().ibquorin, options(ncube, 1, 4));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_TRUE(r.inRange);
    ASSERT_FALSE(r.rows.empty());
    const QString may = scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = 5"), {ncube})
                            .toString()
                            .trimmed();
    EXPECT_EQ(r.rows.front().payDate, may);
}

// Banda, who left in June 2024 and was taken out of the payroll by the archive run: her
// particulars from the archive, her age at her leaving day from the archived birth date, her rows
// and last salary the archived history's, the printed totals their sums.
TEST_F(PayRunNssaP9Years, FormerEmployeeFromTheArchive)
{
    dialogs->setDefaultAnswer(Answer::Yes);
    const archive::FormerStaffResult a = archive::archiveFormerEmployees(2025);
    ASSERT_EQ(a.outcome, archive::Outcome::Done) << dialogs->texts().join('\n').toStdString();
    ASSERT_EQ(a.archived, 1);
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = ?"), {banda}), 0.0);
    P9Particulars p;
    EXPECT_FALSE(readP9Former(dm().ibquorin, QStringLiteral("B01"), banda, p));
    ASSERT_TRUE(readP9Former(dm().ibquorin, QStringLiteral("ABC"), banda, p));
    EXPECT_EQ(p.age, 63);
    const P9Result r = readP9FormerRows(dm().ibquorin, QStringLiteral("ABC"), banda);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select x4nssai, x4nssae, x4nssac, x4salary from qvxtran where x4comp = 'ABC' and x4number = ? "
                                                    "order by x4taxyear, x4period"),
                                     {banda});
    double sums[3] = {}, last = 0;
    int n = 0;
    while (q.next()) {
        ++n;
        for (int i = 0; i < 3; ++i)
            sums[i] += q.value(i).toDouble();
        last = q.value(3).toDouble();
    }
    ASSERT_EQ(n, 6);
    ASSERT_EQ(r.rows.size(), 6u);
    ASSERT_GT(cents(last), 0);
    EXPECT_EQ(cents(r.lastSalary), cents(last));
    Tqvqnssap9 form;
    form.build(p, r, P9Captions{}, true);
    const QStringList lines = rep::pageLines(rep::render(*form.QuickRep2), 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Age 63"))) << lines.join('\n').toStdString();
    // The last salary printed without thousands separators.
    EXPECT_TRUE(lines.contains(QStringLiteral("Last Salary ") + QString::number(last, 'f', 2))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Totals %1 %2 %3").arg(qvtest::printedAmount(sums[0]), qvtest::printedAmount(sums[1]), qvtest::printedAmount(sums[2]))))
        << lines.join('\n').toStdString();
}

} // namespace
