// The NSSA adjustments and pension contributions files, byte for byte, over company "ABC" beside
// "XYZ", whose employees have the same numbers and other figures: the month of a monthly and of a
// weekly payroll, the insurable ceiling, the age limit, the US$-only layout, a comma in a surname,
// the archived file with an employee known only to the archive or to nobody, and a write failure
// that leaves no file.
#include "reports/stddednfiles.h"

#include "common/companytest.h"
#include "common/context.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Both writers are tested against whole files, line ends included. XYZ has the same employee
// numbers with three times the amounts, so one row read from the wrong company changes a figure.
// The tests alter the rows or the context after SetUp, commit, run a writer and compare what
// readFile returns.
class StdFiles : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 3);
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2025;
        // The pay date does more than fill a field: for a weekly payroll its month decides which
        // weeks are taken.
        c.c2paydate = QStringLiteral("31/03/2025");
        c.c2paid = QStringLiteral("M");
        c.c2autonssa = QStringLiteral("Y");
        dm().ibquorin.commit();
    }

    // Employee numbers are stored right-aligned in five characters, and the updates in the tests
    // must use that form. The files show them without the blanks, and the options take them that
    // way too.
    void addCompany(const QString& comp, double k)
    {
        // Each employee has a purpose: 1 is the plain case, 2 has a surname that needs quotes, 3
        // is past the age limit and 5 has no pay rows. Number 4 is left free for the pension
        // tests.
        const std::tuple<const char*, const char*, const char*, const char*> emps[] = {
            {"    1", "Moyo", "Tendai", "01/02/1980"}, {"    2", "Banda, Jr", "Jo", "05/05/1970"}, {"    3", "Old", "Sam", "01/01/1960"},
            {"    5", "Idle", "Pat", "01/01/1990"}};
        for (const auto& [num, name, first, birth] : emps) {
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1sex, m1nssafl, m1endyr, m1enddm) "
                                "values (?, ?, '001', ?, ?, 'F', 'Y', 0, 0)"),
                 {comp, QString::fromLatin1(num), QString::fromLatin1(name), QString::fromLatin1(first)});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start) values (?, ?, ?, '01/01/2020')"),
                 {comp, QString::fromLatin1(num), QString::fromLatin1(birth)});
        }
        for (int p = 1; p <= 3; ++p) {
            // The pay days are 31/01, 28/02 and 31/03/2025. The month is padded to two digits, as
            // the dates are stored as text in that form.
            const QString day = QStringLiteral("%1/%2/2025").arg(p == 2 ? 28 : 31).arg(p, 2, 10, QLatin1Char('0'));
            exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate) values (?, 2025, ?, ?, ?, 25)"),
                 {comp, p, day, day});
        }
        // March: salary and the NSSA deducted.
        const std::tuple<const char*, double, double> march[] = {{"    1", 10000, 400}, {"    2", 20000, 787.5}, {"    3", 5000, 100}};
        // The sequence runs on across the employees, so 1 to 3 are used in period 3. A test that
        // adds a row takes a number beyond them.
        int seq = 0;
        for (const auto& [num, salary, nssa] : march) {
            exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, ?, 2025, 3, ?, 0, ?)"),
                 {comp, QString::fromLatin1(num), ++seq, salary * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae, t1nssac, t1paydate) values (?, ?, 2025, 3, ?, ?, "
                                "'31/03/2025')"),
                 {comp, QString::fromLatin1(num), nssa * k, nssa * k});
        }
    }

    // The file is opened without text mode, so the carriage returns stay in and the comparison
    // covers them. If it cannot be opened, the result is an empty text and the caller's comparison
    // fails as well.
    QString readFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll());
    }

    // Every period gets the same currency mode as the view: N for local currency, A for US$ only
    // and E for both. The range begins at period 3, the only one for which SetUp adds pay.
    NssaFileOptions nssa(const QString& mode)
    {
        NssaFileOptions o;
        o.year = 2025;
        o.fromperiod = 3;
        o.periodcurrency.fill(mode);
        o.viewmode = mode;
        return o;
    }
};

TEST_F(StdFiles, MonthlyNssaAdjustmentsAtTheCeilingWithoutTheOverAge)
{
    const QString path = out.filePath(QStringLiteral("ABC YTD NSSA Short.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is there to be replaced. If the writer appended or left part of it, the
    // comparison below would fail.
    old.write("old file");
    old.close();
    const StdFileResult r = writeNssaAdjustments(nssa(QStringLiteral("N")), path);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    // The ceiling of 2025 is US$ 700 at 25: 17,500. Employee 3 is 65; employee 5 had no earnings.
    EXPECT_EQ(readFile(path), QStringLiteral("Number,SurName,First Name,ZWG NSSAE,ZWG NSSAC,New ZWG Emp,New ZWG Comp,Diff ZWG Emp,Diff ZWG Comp,Insurable\r\n"
                                             "1,Moyo,Tendai,400.00,400.00,450.00,450.00,50.00,50.00,10000.00\r\n"
                                             "2,\"Banda, Jr\",Jo,787.50,787.50,787.50,787.50,0.00,0.00,17500.00\r\n"));
    // The heading is not counted, only the two employees.
    EXPECT_EQ(r.lines, 2);
}

TEST_F(StdFiles, UsDollarOnlyMonthHasItsPrefixAndLocalValuesAtTheRate)
{
    const QString path = out.filePath(QStringLiteral("usd.csv"));
    NssaFileOptions o = nssa(QStringLiteral("A"));
    // One employee only, given as 1 although the table holds it with leading blanks.
    o.firstemp = o.lastemp = QStringLiteral("1");
    o.fromppt = o.toppt = QStringLiteral("001");
    // US$ 400 at the rate of 25 is 10,000 in local currency, the insurable figure in the last
    // column. The new contribution is 4.5 percent of the US$ amount, 18.00, and with 16 already
    // deducted the difference is 2.00.
    exec(QStringLiteral("update qvytdallow set y1amt = 400 where y1comp = 'ABC' and y1number = '    1'"));
    exec(QStringLiteral("update qvtran set t1nssae = 16, t1nssac = 16 where t1comp = 'ABC' and t1number = '    1'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(writeNssaAdjustments(o, path).ok) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(readFile(path), QStringLiteral("Number,SurName,First Name,US$ NSSAE,US$ NSSAC,New US$ Emp,New US$ Comp,Diff US$ Emp,Diff US$ Comp,Insurable\r\n"
                                             "1,Moyo,Tendai,16.00,16.00,18.00,18.00,2.00,2.00,10000.00\r\n"));
}

TEST_F(StdFiles, BothCurrenciesSplitTheInsurableEarningsByTheUsDollarShare)
{
    // Employee 1: 9,000 local and US$ 40 (1,000 at 25): a US$ share of 0.1 of 10,000.
    exec(QStringLiteral("update qvytdallow set y1amt = 9000 where y1comp = 'ABC' and y1number = '    1'"));
    // Sequence 9 keeps clear of the rows from SetUp. The allowance code 100, unlike the 0 of the
    // salary, makes this a US$ amount.
    exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('ABC', '    1', 2025, 3, 9, 100, 40)"));
    exec(QStringLiteral("update qvtran set t1usdnssae = 1.5, t1usdnssac = 1.5 where t1comp = 'ABC' and t1number = '    1'"));
    dm().ibquorin.commit();
    NssaFileOptions o = nssa(QStringLiteral("E"));
    o.fromppt = o.toppt = QStringLiteral("001");
    o.firstemp = QStringLiteral("1");
    o.lastemp = QStringLiteral("2");
    const QString path = out.filePath(QStringLiteral("both.csv"));
    ASSERT_TRUE(writeNssaAdjustments(o, path).ok) << dialogs->texts().join('|').toStdString();
    // Employee 1's full contribution on 10,000 is 450. Nine tenths stay local, 405.00, and the
    // other 45 becomes US$ 1.80 at 25; less the 400 and 1.50 deducted, that leaves 5.00 and 0.30.
    // Employee 2 has no US$ pay, so the whole of the capped 787.50 is local.
    EXPECT_EQ(readFile(path),
              QStringLiteral("Number,SurName,First Name,ZWG NSSAE,ZWG NSSAC,US$ NSSAE,USD NSSAC,New ZWG Emp,New ZWG Comp,New USD Emp,New USD Comp,"
                             "Diff ZWG Emp,Diff ZWG Comp,Diff USD Emp,Diff USD Comp,Insurable\r\n"
                             "1,Moyo,Tendai,400.00,400.00,1.50,1.50,405.00,405.00,1.80,1.80,5.00,5.00,0.30,0.30,10000.00\r\n"
                             "2,\"Banda, Jr\",Jo,787.50,787.50,0.00,0.00,787.50,787.50,0.00,0.00,0.00,0.00,0.00,0.00,17500.00\r\n"));
}

TEST_F(StdFiles, WeeklyPayrollTakesTheWeeksOfThePayDatesMonth)
{
    // The monthly rows of both companies are cleared, as the weekly periods below replace them.
    exec(QStringLiteral("delete from qvcodates"));
    exec(QStringLiteral("delete from qvytdallow"));
    exec(QStringLiteral("delete from qvtran"));
    // Periods 9 to 14, with one pay day in February and one in April around the four in March. A
    // selection that is a week too wide on either side would add another 2,000 to the earnings.
    const char* days[] = {"28/02/2025", "07/03/2025", "14/03/2025", "21/03/2025", "28/03/2025", "04/04/2025"};
    for (int i = 0; i < 6; ++i) {
        const int p = 9 + i;
        exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate) values ('ABC', 2025, ?, ?, ?, 25)"),
             {p, QString::fromLatin1(days[i]), QString::fromLatin1(days[i])});
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('ABC', '    1', 2025, ?, 1, 0, 2000)"),
             {p});
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae, t1nssac) values ('ABC', '    1', 2025, ?, 90, 80)"), {p});
    }
    dm().ibquorin.commit();
    ctx().c2paid = QStringLiteral("W");
    NssaFileOptions o = nssa(QStringLiteral("N"));
    o.fromperiod = 9;   // whatever the range: the four weeks paid in March
    const QString path = out.filePath(QStringLiteral("weekly.csv"));
    ASSERT_TRUE(writeNssaAdjustments(o, path).ok);
    // Four weeks give 4 x 90 = 360 and 4 x 80 = 320 deducted on 4 x 2,000 = 8,000. The new figure
    // is 360 for both sides, so only the company's differs, by 40. value(1) is the line after the
    // heading, and it is empty rather than out of range if the file has no such line.
    EXPECT_EQ(readFile(path).split(QStringLiteral("\r\n")).value(1), QStringLiteral("1,Moyo,Tendai,360.00,320.00,360.00,360.00,0.00,40.00,8000.00"));
}

TEST_F(StdFiles, AFailedWriteLeavesNoFile)
{
    // The folder does not exist, so the file cannot be created.
    const QString path = out.filePath(QStringLiteral("missing/folder/file.csv"));
    const StdFileResult r = writeNssaAdjustments(nssa(QStringLiteral("N")), path);
    EXPECT_FALSE(r.ok);
    // Exactly one message is expected. The check stands before the pension writer's attempt, which
    // could add a message of its own.
    EXPECT_EQ(dialogs->texts(), QStringList{kStdFileFailed});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(writePensionContributions(false, path).ok);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(StdFiles, CrossRateOfNilStopsTheRunNamingThePeriod)
{
    // Only the period being reported loses its rate. Amounts in US$ need it for the insurable
    // column, so the run has to stop rather than work with 0.
    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3period = 3"));
    dm().ibquorin.commit();
    const QString path = out.filePath(QStringLiteral("rate.csv"));
    const StdFileResult r = writeNssaAdjustments(nssa(QStringLiteral("A")), path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("period 3"))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// Adds pension deductions, current and archived, to the data of StdFiles, together with the pay
// dates that the first and last date columns are taken from.
class PensionFile : public StdFiles {
protected:
    void SetUp() override
    {
        StdFiles::SetUp();
        // In XYZ number 4 is an ordinary current employee called Other. A lookup that ignored the
        // company would find that name instead of going to ABC's archive.
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            // Employee 4 is known only to the archive (its name with a comma; no sex).
            if (comp == QLatin1String("ABC"))
                exec(QStringLiteral("insert into qvxmaster (x2comp, x2number, x2name, x2first, x2birth, x2start) values (?, '    4', "
                                    "'Ncube, Sr', 'Jo', '05/05/1970', '01/01/2000')"),
                     {comp});
            else
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1endyr, m1enddm) values (?, '    4', '001', "
                                    "'Other', 'Man', 0, 0)"),
                     {comp});
            // The XYZ dates fall earlier in the same months, so a first date taken over both
            // companies would come out as 15/01/2009 instead of 31/01/2009.
            exec(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate) values (?, '    4', 2009, 1, ?)"),
                 {comp, comp == QLatin1String("ABC") ? QStringLiteral("31/01/2009") : QStringLiteral("15/01/2009")});
            exec(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate) values (?, '    4', 2009, 2, ?)"),
                 {comp, comp == QLatin1String("ABC") ? QStringLiteral("28/02/2009") : QStringLiteral("15/02/2009")});
            exec(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate) values (?, '    1', 2019, 5, '31/05/2019')"),
                 {comp});
            // Employee 1's March row from the base SetUp becomes February, and a January row joins
            // it. The file must then show 31/01/2025 as the first date and 28/02/2025 as the last.
            exec(QStringLiteral("update qvtran set t1paydate = '28/02/2025', t1period = 2 where t1comp = ? and t1number = '    1'"), {comp});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values (?, '    1', 2025, 1, '31/01/2025')"), {comp});
            const double k = comp == QLatin1String("ABC") ? 1 : 3;
            // Code 91 is the deduction that counts. The 999 under code 90 is there to be left out:
            // employee 1's total of 101.00 is the two amounts of 50 and the quantity of 1.
            // Employee 9 has no master row, current or archived.
            const std::tuple<const char*, int, int, double, double, int> rows[] = {
                {"    1", 2025, 1, 50, 0, 91}, {"    1", 2025, 2, 50, 1, 91}, {"    1", 2025, 2, 999, 0, 90},
                {"    4", 2009, 1, 10, 0, 91}, {"    4", 2009, 2, 20, 0, 91}, {"    9", 2025, 3, 7, 0, 91}};
            int seq = 0;
            for (const auto& [num, year, period, amt, qty, code] : rows)
                exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {comp, QString::fromLatin1(num), year, period, ++seq, code, amt * k, qty});
            // The only archived deduction, so the archive file has a single line although employee
            // 4 has archived pay dates too.
            exec(QStringLiteral("insert into qvxytddedn (x8comp, x8number, x8taxyear, x8period, x8seq, x8dedn, x8amt, x8qty) values (?, '    1', 2019, 5, 1, 91, ?, 0)"),
                 {comp, 30 * k});
        }
        dm().ibquorin.commit();
    }
};

TEST_F(PensionFile, CurrentContributionsWithArchiveOnlyAndUnknownEmployees)
{
    // Taken before the run and compared at the end, to show that writing the file leaves the
    // deductions as they were.
    const QStringList before = qvtest::tableRows(QStringLiteral("qvytddedn"), false);
    const QString path = out.filePath(QStringLiteral("pension.csv"));
    const StdFileResult r = writePensionContributions(false, path);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    // Where the sex is not known, as for employees 4 and 9, the column shows M. Employee 9 also
    // gets the name No Name and blank dates, but the contribution is still listed.
    EXPECT_EQ(readFile(path),
              QStringLiteral("Number,SurName,First Name,Sex,DOB,Start Date,First Pension,Last Date,Contributions,Times Paid,First Period,First Year\r\n"
                             "1,Moyo,Tendai,F,01/02/1980,01/01/2020,31/01/2025,28/02/2025,101.00,2,1,2025\r\n"
                             "4,\"Ncube, Sr\",Jo,M,05/05/1970,01/01/2000,31/01/2009,28/02/2009,20.00,1,1,2009\r\n"
                             "9,No Name,,M,,,,,7.00,1,3,2025\r\n"));
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvytddedn"), false), before);
}

TEST_F(PensionFile, ArchivedContributions)
{
    const QString path = out.filePath(QStringLiteral("archive.csv"));
    ASSERT_TRUE(writePensionContributions(true, path).ok);
    // Name, birth and start date come from the current employee, while the amount, the dates of
    // the contributions and the period are those of the archive.
    EXPECT_EQ(readFile(path),
              QStringLiteral("Number,SurName,First Name,Sex,DOB,Start Date,First Pension,Last Date,Contributions,Times Paid,First Period,First Year\r\n"
                             "1,Moyo,Tendai,F,01/02/1980,01/01/2020,31/05/2019,31/05/2019,30.00,1,5,2019\r\n"));
}

} // namespace
