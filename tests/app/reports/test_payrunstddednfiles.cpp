// The NSSA adjustments and pension contributions files over what the pay run stored: a company made
// by the take-on run in local currency, US$ only or both, employees through their own routine (one
// whose NSSA is typed on Financial Details below the worked-out figure, one above the insurable
// ceiling with a comma in his surname, one who turns 65 in the month the file is made, one with no
// pay), two periods paid by pay generation and closed by the pay update and a third generated; a
// weekly company too. Each NSSA line is the month's stored NSSA beside the figure at the ceiling;
// each pension line the year's stored deduction-91 rows. The rows no run of this program writes
// (another company's, an archived year, an employee known to nobody) are written by hand, each
// saying so. A write failure and a cross rate of 0 leave no file.
#include "employees/financialdetails.h"
#include "reports/ytd/stddednfiles.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QFile>
#include <QSqlQuery>
#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct NssaMember {
    const char* number;
    const char* surname;
    const char* first;
    const char* birth;
    double local, usd;     // the salaries in a local company; in a US$ company the US$ salary is local / 25
    double typedNssa;      // NSSA typed on Financial Details (0: worked out)
};
const NssaMember kNssaMembers[] = {
    {"    1", "Moyo", "Tendai", "01/02/1980", 10000, 0, 400},
    {"    2", "Banda, Jr", "Jo", "05/05/1970", 20000, 0, 0},
    {"    3", "Old", "Sam", "01/03/1960", 5000, 0, 0},
    {"    5", "Idle", "Pat", "01/01/1990", 0, 0, 0},
};

class NssaFiles : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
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
        const bool us = mode() == QLatin1String("A"), both = mode() == QLatin1String("E");
        for (const NssaMember& m : kNssaMembers) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, ppt, QString::fromLatin1(m.first), QStringLiteral("F"), QString::fromLatin1(m.surname));
            exec(QStringLiteral("update qvdates set d3birth = ? where d3comp = 'ABC' and d3number = ?"), {QString::fromLatin1(m.birth), number});
            double local = m.local, usd = 0;
            if (us) { local = m.local / 25; }
            if (both && number == QLatin1String("    1")) { local = 9000; usd = 40; }
            setSalary(number, local, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            if (m.typedNssa != 0) {
                FinancialRecord r;
                ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
                r.nssafl = QStringLiteral("A");
                r.nssae = r.nssac = us ? m.typedNssa / 25 : m.typedNssa;
                FinancialSaveParts parts;
                parts.nssa = true;
                ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, parts)) << dialogs->texts().join('\n').toStdString();
                dm().ibquorin.commit();
                ASSERT_TRUE(a003startup());
            }
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }

    NssaFileOptions nssa() const
    {
        NssaFileOptions o;
        o.year = historyYear;
        o.fromperiod = closedPeriods.back();
        o.periodcurrency.fill(mode());
        o.viewmode = mode();
        return o;
    }
    static QString readFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll());
    }
    static QString path(const QString& name) { return QDir(qv::filesFolder()).filePath(name); }
    double tran(const QString& number, const char* col, int period) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(col)),
                   {number, historyYear, period});
    }
};

class NssaLocal : public NssaFiles {};
class NssaUsd : public NssaFiles {};
class NssaBoth : public NssaFiles {};

// The month of a monthly payroll: each employee's stored NSSA beside 4.5 % of his pay up to the
// ceiling of 2025 (US$ 700 at 25: 17,500) and the differences; the employee who is 65 at the pay
// date and the one with no pay are not listed. An earlier file of the name is replaced; run
// twice, the same file.
TEST_P(NssaLocal, MonthlyNssaAdjustmentsAtTheCeilingWithoutTheOverAge)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p = closedPeriods.back();
    // What the run stored: the typed 400.00, 4.5 % of the ceiling, and 4.5 % of 5,000 for the
    // employee still 64 when the month was paid.
    EXPECT_EQ(cents(tran(QStringLiteral("    1"), "t1nssae", p)), cents(400));
    EXPECT_EQ(cents(tran(QStringLiteral("    2"), "t1nssae", p)), cents(787.5));
    EXPECT_EQ(cents(tran(QStringLiteral("    3"), "t1nssae", p)), cents(225));
    EXPECT_EQ(cents(tran(QStringLiteral("    5"), "t1nssae", p)), 0);
    const QString file = path(QStringLiteral("ABC YTD NSSA Short.csv"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file");
    }
    const StdFileResult r = writeNssaAdjustments(nssa(), file);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    const QString expected = QStringLiteral("Number,SurName,First Name,ZWG NSSAE,ZWG NSSAC,New ZWG Emp,New ZWG Comp,Diff ZWG Emp,Diff ZWG Comp,Insurable\r\n"
                                            "1,Moyo,Tendai,400.00,400.00,450.00,450.00,50.00,50.00,10000.00\r\n"
                                            "2,\"Banda, Jr\",Jo,787.50,787.50,787.50,787.50,0.00,0.00,17500.00\r\n");
    EXPECT_EQ(readFile(file), expected);
    EXPECT_EQ(r.lines, 2);
    ASSERT_TRUE(writeNssaAdjustments(nssa(), file).ok);
    EXPECT_EQ(readFile(file), expected) << "run twice";
}

// The screen opens the file on the year from its start (period 0) to the last closed period: a
// monthly payroll's month is then that last period, the file the same as for the period alone. A
// month nobody was paid in yet (the generated period, not closed) writes no file and says so.
TEST_P(NssaLocal, QiaTheYearsRangeTakesItsLastMonthAndAnEmptyMonthWritesNoFile)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString expected = QStringLiteral("Number,SurName,First Name,ZWG NSSAE,ZWG NSSAC,New ZWG Emp,New ZWG Comp,Diff ZWG Emp,Diff ZWG Comp,Insurable\r\n"
                                            "1,Moyo,Tendai,400.00,400.00,450.00,450.00,50.00,50.00,10000.00\r\n"
                                            "2,\"Banda, Jr\",Jo,787.50,787.50,787.50,787.50,0.00,0.00,17500.00\r\n");
    NssaFileOptions o = nssa();
    o.fromperiod = 0;
    o.toperiod = closedPeriods.back();
    const QString file = path(QStringLiteral("qia year.csv"));
    dialogs->clear();
    const StdFileResult r = writeNssaAdjustments(o, file);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(readFile(file), expected);

    o.fromperiod = o.toperiod = openPeriod;
    const QString empty = path(QStringLiteral("qia open.csv"));
    dialogs->clear();
    const StdFileResult none = writeNssaAdjustments(o, empty);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.lines, 0);
    const QString said = QStringLiteral("No employee has NSSA to adjust in period %1 of %2: no file was written").arg(openPeriod).arg(historyYear);
    EXPECT_EQ(none.error, said);
    EXPECT_EQ(dialogs->texts(), QStringList{said});
    EXPECT_FALSE(QFile::exists(empty));
}

// A company paying in US$ only: the US$ columns, the insurable earnings in local money at the
// month's cross rate; one employee chosen by pay point and number.
TEST_P(NssaUsd, UsDollarOnlyMonthHasItsPrefixAndLocalValuesAtTheRate)
{
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cents(tran(QStringLiteral("    1"), "t1nssae", closedPeriods.back())), cents(16));
    NssaFileOptions o = nssa();
    o.firstemp = o.lastemp = QStringLiteral("    1");
    o.fromppt = o.toppt = ppt;
    const QString file = path(QStringLiteral("usd.csv"));
    ASSERT_TRUE(writeNssaAdjustments(o, file).ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(readFile(file), QStringLiteral("Number,SurName,First Name,US$ NSSAE,US$ NSSAC,New US$ Emp,New US$ Comp,Diff US$ Emp,Diff US$ Comp,Insurable\r\n"
                                             "1,Moyo,Tendai,16.00,16.00,18.00,18.00,2.00,2.00,10000.00\r\n"));
}

// Both currencies: the first employee's 9,000 and US$ 40 (1,000 at 25) are a US$ share of 0.1 of
// his 10,000 insurable, so his NSSA at the rates is 405.00 and US$ 1.80; his typed NSSA is local
// only, so the US$ columns stored are 0.
TEST_P(NssaBoth, BothCurrenciesSplitTheInsurableEarningsByTheUsDollarShare)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p = closedPeriods.back();
    EXPECT_EQ(cents(tran(QStringLiteral("    1"), "t1nssae", p)), cents(400));
    EXPECT_EQ(cents(tran(QStringLiteral("    1"), "t1usdnssae", p)), 0);
    NssaFileOptions o = nssa();
    o.fromppt = o.toppt = ppt;
    o.firstemp = QStringLiteral("    1");
    o.lastemp = QStringLiteral("    2");
    const QString file = path(QStringLiteral("both.csv"));
    ASSERT_TRUE(writeNssaAdjustments(o, file).ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(readFile(file),
              QStringLiteral("Number,SurName,First Name,ZWG NSSAE,ZWG NSSAC,US$ NSSAE,USD NSSAC,New ZWG Emp,New ZWG Comp,New USD Emp,New USD Comp,"
                             "Diff ZWG Emp,Diff ZWG Comp,Diff USD Emp,Diff USD Comp,Insurable\r\n"
                             "1,Moyo,Tendai,400.00,400.00,0.00,0.00,405.00,405.00,1.80,1.80,5.00,5.00,1.80,1.80,10000.00\r\n"
                             "2,\"Banda, Jr\",Jo,787.50,787.50,0.00,0.00,787.50,787.50,0.00,0.00,0.00,0.00,0.00,0.00,17500.00\r\n"));
}

TEST_P(NssaLocal, AFailedWriteLeavesNoFile)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString file = path(QStringLiteral("missing/folder/file.csv"));
    dialogs->clear();
    const StdFileResult r = writeNssaAdjustments(nssa(), file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(dialogs->texts(), QStringList{kStdFileFailed});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(writePensionContributions(false, file).ok);
    EXPECT_FALSE(QFile::exists(file));
}

// A month whose cross rate is 0 stops the run naming the period. By hand: Start of Pay takes no
// cross rate of 0, so the month's calendar row is given one.
TEST_P(NssaUsd, CrossRateOfNilStopsTheRunNamingThePeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p = closedPeriods.back();
    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, p});
    dm().ibquorin.commit();
    const QString file = path(QStringLiteral("rate.csv"));
    const StdFileResult r = writeNssaAdjustments(nssa(), file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("period %1").arg(p))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// A weekly payroll: the weeks paid in the pay date's month, whatever the range, summed; NSSA typed
// at 80.00 a week (Financial Details sets both shares to it) against 4.5 % of 2,000.00.
class NssaWeekly : public qvtest::PayRunCompany<> {
protected:
    const QString member = QStringLiteral("    1");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("W"));
        if (HasFatalFailure())
            return;
        createEmployee(member, ppt, QStringLiteral("Tendai"), QStringLiteral("F"));
        setSalary(member, 2000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), member, r));
        r.nssafl = QStringLiteral("A");
        r.nssae = 80;
        FinancialSaveParts parts;
        parts.nssa = true;
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), member, r, parts)) << dialogs->texts().join('\n').toStdString();
        payHistory(6);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }
};

TEST_F(NssaWeekly, WeeklyPayrollTakesTheWeeksOfThePayDatesMonth)
{
    ASSERT_FALSE(HasFatalFailure());
    // The closed weeks paid in the month of the pay date.
    const QString month = ctx().c2paydate.mid(2);
    int weeks = 0;
    double nssae = 0, nssac = 0, pay = 0;
    for (int p : closedPeriods) {
        const QString day = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                   {historyYear, p}).toString().trimmed();
        if (day.mid(2) != month)
            continue;
        ++weeks;
        nssae += num(QStringLiteral("select t1nssae from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                     {member, historyYear, p});
        nssac += num(QStringLiteral("select t1nssac from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                     {member, historyYear, p});
        pay += 2000;
    }
    ASSERT_GE(weeks, 2) << ctx().c2paydate.toStdString();
    EXPECT_EQ(cents(nssae), cents(80 * weeks));
    EXPECT_EQ(cents(nssac), cents(80 * weeks));
    NssaFileOptions o;
    o.year = historyYear;
    o.fromperiod = closedPeriods.front();   // whatever the range: the weeks paid in the month
    o.periodcurrency.fill(QStringLiteral("N"));
    o.viewmode = QStringLiteral("N");
    const QString file = QDir(qv::filesFolder()).filePath(QStringLiteral("weekly.csv"));
    ASSERT_TRUE(writeNssaAdjustments(o, file).ok) << dialogs->texts().join('|').toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString lines = QString::fromLatin1(f.readAll());
    auto money2 = [](double v) { return QString::number(v, 'f', 2); };
    EXPECT_EQ(lines.split(QStringLiteral("\r\n")).value(1),
              QStringList({QStringLiteral("1"), QStringLiteral("Moyo"), QStringLiteral("Tendai"), money2(nssae), money2(nssac), money2(0.045 * pay),
                           money2(0.045 * pay), money2(0.045 * pay - nssae), money2(0.045 * pay - nssac), money2(pay)})
                  .join(QLatin1Char(',')))
        << lines.toStdString();
}

// The pension contributions file: the year-to-date deduction-91 rows of each employee, their
// amounts and quantities summed, counted, with the pay dates of his first and last periods; the
// file writes no table.
class PensionFile : public NssaFiles {
protected:
    void SetUp() override
    {
        NssaFiles::SetUp();
        if (HasFatalFailure())
            return;
        // By hand, each for its reason:
        // - employee 4 is known only to the archive (his name with a comma, no sex), with rows of
        //   2009 in the year-to-date table: a year another program wrote;
        exec(QStringLiteral("insert into qvxmaster (x2comp, x2number, x2name, x2first, x2birth, x2start) values ('ABC', '    4', "
                            "'Ncube, Sr', 'Jo', '05/05/1970', '01/01/2000')"));
        for (const auto& [period, day] : {std::pair{1, "31/01/2009"}, std::pair{2, "28/02/2009"}})
            // Archive rows of 2009: a year another program wrote.
            exec(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate) values ('ABC', '    4', 2009, ?, ?)"),
                 {period, QString::fromLatin1(day)});
        // - employee 9 is known to nobody: a stray row no run writes;
        // - 2019 in the archive, another program's year.
        exec(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate) values ('ABC', '    1', 2019, 5, '31/05/2019')"));
        const std::tuple<const char*, int, int, double> rows[] = {{"    4", 2009, 1, 10}, {"    4", 2009, 2, 20}, {"    9", historyYear, 3, 7}};
        int seq = 900;
        for (const auto& [number, year, period, amt] : rows)
            // Rows of 2009 (another program's year) and of employee 9, whom no master knows.
            exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values ('ABC', ?, ?, ?, ?, 91, ?, 0)"),
                 {QString::fromLatin1(number), year, period, ++seq, amt});
        // An archive row: only the archive of another program's years holds it.
        exec(QStringLiteral("insert into qvxytddedn (x8comp, x8number, x8taxyear, x8period, x8seq, x8dedn, x8amt, x8qty) values ('ABC', '    1', 2019, 5, 1, 91, 30, 0)"));
        // - a second company with the same numbers and other figures: one company per file.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1endyr, m1enddm) values ('XYZ', '    4', ?, 'Other', 'Man', 0, 0)"),
             {ppt});
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) "
                            "select 'XYZ', y2number, y2year, y2period, y2seq, y2dedn, 3 * y2amt, y2qty from qvytddedn where y2comp = 'ABC'"));
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) "
                            "select 'XYZ', t1number, t1year, t1period, '15/01/2025' from qvtran where t1comp = 'ABC'"));
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvxytddedn (x8comp, x8number, x8taxyear, x8period, x8seq, x8dedn, x8amt, x8qty) values ('XYZ', '    1', 2019, 5, 1, 91, 90, 0)"));
        dm().ibquorin.commit();
    }
};

TEST_P(PensionFile, CurrentContributionsWithArchiveOnlyAndUnknownEmployees)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList before = qvtest::tableRows(QStringLiteral("qvytddedn"), false);
    const QString file = path(QStringLiteral("pension.csv"));
    const StdFileResult r = writePensionContributions(false, file);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    QString expected = QStringLiteral("Number,SurName,First Name,Sex,DOB,Start Date,First Pension,Last Date,Contributions,Times Paid,First Period,First Year\r\n");
    // The run-made employees: their stored rows of the year (amount and quantity, the company's
    // share, summed) and the pay dates the update posted.
    for (const NssaMember& m : kNssaMembers) {
        const QString number = QString::fromLatin1(m.number);
        const double sum = num(QStringLiteral("select coalesce(sum(y2amt + y2qty), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 91"),
                               {number});
        const int times = scalar(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 91"), {number}).toInt();
        if (times == 0)
            continue;
        auto payday = [&](int p) {
            return scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                          {number, historyYear, p})
                .toString()
                .trimmed();
        };
        expected += QStringList{number.trimmed(), qv::stdFileField(QString::fromLatin1(m.surname)), QString::fromLatin1(m.first), QStringLiteral("F"),
                                QString::fromLatin1(m.birth), QStringLiteral("01/01/2020"), payday(closedPeriods.front()), payday(closedPeriods.back()),
                                QString::number(sum, 'f', 2), QString::number(times), QString::number(closedPeriods.front()), QString::number(historyYear)}
                        .join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    expected += QStringLiteral("4,\"Ncube, Sr\",Jo,M,05/05/1970,01/01/2000,31/01/2009,28/02/2009,20.00,1,1,2009\r\n"
                               "9,No Name,,M,,,,,7.00,1,3,%1\r\n").arg(historyYear);
    EXPECT_EQ(readFile(file), expected);
    // By hand: the first employee's typed 400.00 and the company's 400.00 in each of two periods.
    EXPECT_TRUE(expected.contains(QLatin1String(",1600.00,2,"))) << expected.toStdString();
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvytddedn"), false), before);
    ASSERT_TRUE(writePensionContributions(false, file).ok);
    EXPECT_EQ(readFile(file), expected) << "run twice";
}

TEST_P(PensionFile, ArchivedContributions)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString file = path(QStringLiteral("archive.csv"));
    ASSERT_TRUE(writePensionContributions(true, file).ok);
    EXPECT_EQ(readFile(file),
              QStringLiteral("Number,SurName,First Name,Sex,DOB,Start Date,First Pension,Last Date,Contributions,Times Paid,First Period,First Year\r\n"
                             "1,Moyo,Tendai,F,01/02/1980,01/01/2020,31/05/2019,31/05/2019,30.00,1,5,2019\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Local, NssaLocal, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Usd, NssaUsd, ::testing::Values("A"));
INSTANTIATE_TEST_SUITE_P(Both, NssaBoth, ::testing::Values("E"));
INSTANTIATE_TEST_SUITE_P(Local, PensionFile, ::testing::Values("N"));

} // namespace


