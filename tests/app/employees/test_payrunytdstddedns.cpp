// The YTD Standard Deductions run's work-table route over what the pay run stored: a company made
// by the take-on run working both pension funds, the council levy and union dues out
// automatically, employees made through their
// own routine at two pay points, periods 1 and 2 paid in the local currency only and period 3 in
// both (the company's currency changed on Currency Flags between them, US$ salaries and a US$
// medical aid added), each paid by pay generation and closed by the pay update, period 4
// generated. One employee has a leaving date in period 1 and is paid to the end of the range,
// one has short time, one was paid in period 1 only and is then archived by the archive run (his
// history stays, his master is in the archive only). Each QVASTD row and pay-master post is the
// stored history of its employee summed as the report sums it, the company's totals the sums of
// the rows and of the history; the run writes none of the employees' stored records, a second
// company's rows stay as they were, and a run that fails part way keeps nothing.
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/employeefilters.h"
#include "employees/financialdetails.h"
#include "input/mexp.h"
#include "periods/archive.h"
#include "reports/ytd/ytdstddedns.h"
#include "support/payruncompany.h"
#include "pensionsettings.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace qv;

namespace {

struct YsdMember {
    const char* number;
    const char* first;
    const char* surname;
    bool secondPoint;
    double salary, usd;   // the US$ salary from period 3
    bool firstFund, secondFund;
};
const YsdMember kYsdMembers[] = {
    {"    1", "Tendai", "Moyo", false, 20000, 800, true, true},
    {"    2", "Rudo", "Moyo", false, 9000, 360, false, false},    // the leaver with short time
    {"    3", "Farai", "Moyo", true, 16000, 640, true, false},
    {"    4", "Jo", "Banda", true, 10000, 0, false, true},       // paid in period 1, then archived
};
const QString kYsdLeaver = QStringLiteral("    2"), kYsdArchived = QStringLiteral("    4"), kYsdUnknown = QStringLiteral("    5");

// A stored number without the blanks its column pads it with on the right (its justified form
// kept).
QString ysdKey(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

class YsdRun : public qvtest::PayRunCompany<> {
protected:
    QString second = QStringLiteral("  2");
    QString council;   // the take-on's council

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) {
            qvtest::bothPensionFunds(s);
            s.autonec = QStringLiteral("Y");
            s.f7 = QStringLiteral("Y");
            s.unionpcent = 1;
        });
        if (HasFatalFailure())
            return;
        // The company's council levy and WCIF rate as the NEC screen saves them.
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        ASSERT_FALSE(council.trimmed().isEmpty());
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0, n2wcif = 1.5 where n2nec = ?"),
             {council});
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        for (const YsdMember& m : kYsdMembers) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, m.secondPoint ? second : ppt, QString::fromLatin1(m.first), QStringLiteral("M"), QString::fromLatin1(m.surname));
            setSalary(number, m.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4'"));
        }
        // The third employee's earnings lines: a Christmas bonus (type "X"), the car and housing
        // benefits and a telephone benefit (type "B").
        int seq = 0;
        for (const auto& [code, amount] : {std::pair{4, 500.0}, {10, 300.0}, {15, 200.0}, {84, 100.0}})
            addEarning(QStringLiteral("    3"), ++seq, code, amount, 0, QStringLiteral("N"));
        // The first employee's medical aid by amounts of his money record, Cimas General.
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1medmember = 'Y' "
                            "where m1comp = 'ABC' and m1number = '    1'"));
        exec(QStringLiteral("update qvmoney set m2medaide = 20, m2medaidc = 30 where m2comp = 'ABC' and m2number = '    1'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const YsdMember& m : kYsdMembers) {
            const QString number = QString::fromLatin1(m.number);
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            const bool deduct = m.firstFund || m.secondFund;
            r.penfl = deduct ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(deduct, m.firstFund, m.secondFund);
            // The council levy of everyone but the archived employee; union dues of the fund members.
            r.paynec = number != kYsdArchived ? QStringLiteral("Y") : QStringLiteral("N");
            r.unionfl = m.firstFund ? QStringLiteral("Y") : QStringLiteral("N");
            r.whichunion = QStringLiteral("A");
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        // Two days of short time for the leaver in every period (the pay update clears it at each
        // close).
        exec(QStringLiteral("update qvmaster set m1stime = 2 where m1comp = 'ABC' and m1number = ?"), {kYsdLeaver});
        payHistory(3, {}, [this](int closed) {
            exec(QStringLiteral("update qvmaster set m1stime = 2 where m1comp = 'ABC' and m1number = ?"), {kYsdLeaver});
            if (closed == 3)
                // The leaver's leaving date, in period 1, recorded late on the Dates screen once
                // the three periods were paid.
                exec(QStringLiteral("update qvdates set d3end = '10/01/2025' where d3comp = 'ABC' and d3number = ?"), {kYsdLeaver});
            if (closed == 1) {
                // The archived employee left at the end of 2024 (his termination as the Dates
                // screen saves it) and the archive run takes ex-employees of before 2025 out.
                exec(QStringLiteral("update qvmaster set m1current = 'N', m1endyr = 2024, m1enddm = 366 where m1comp = 'ABC' and m1number = ?"),
                     {kYsdArchived});
                exec(QStringLiteral("update qvdates set d3end = '31/12/2024' where d3comp = 'ABC' and d3number = ?"), {kYsdArchived});
                dm().ibquorin.commit();
                dialogs->setDefaultAnswer(Answer::Yes);
                ASSERT_EQ(archive::bulkMove(archive::MoveKind::Employees, 2025).outcome, archive::Outcome::Done)
                    << dialogs->texts().join('\n').toStdString();
                ASSERT_TRUE(a003startup());
            }
            if (closed == 2) {
                // From period 3 both currencies: the US$ salaries and the US$ medical aid.
                setCurrencyMode(QStringLiteral("E"));
                // The NEC code kept in both currencies, as the Deduction Codes screen saves it.
                exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 92, 'NEC', 'B') "
                                    "matching (d1comp, d1dedn)"));
                for (const YsdMember& m : kYsdMembers)
                    if (QString::fromLatin1(m.number) != kYsdArchived)
                        setSalary(QString::fromLatin1(m.number), m.salary, m.usd,
                                  QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4'"));
                setUsdMedicalAid(QStringLiteral("    1"), 3, 4);
                dm().ibquorin.commit();
            }
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        // By hand: a number whose history stands in neither the masters nor the archive (no run
        // leaves history behind a number it removes whole), paid the second fund in period 2.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1zimorusd, t1salary, t1pension2e, t1pension2c) "
                            "values ('ABC', ?, 2025, 2, 'X', 200, 1, 2)"),
             {kYsdUnknown});
        ysdOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // A second company "XYZ" in the same file with the same numbers, ten times the history and
    // work rows of its own: two companies in one file, which no run makes (the take-on gives each
    // company a database file of its own).
    static void ysdOtherCompany()
    {
        for (const auto& [table, prefix] : {std::pair{"qvmaster", "m1"}, {"qvpmaster", "p5"}, {"qvtran", "t1"}, {"qvppt", "p1"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            const QString pre = QLatin1String(prefix);
            for (const QString& col : cols)
                picks << (col == pre + QLatin1String("comp") ? QStringLiteral("'XYZ'")
                          : pre == QLatin1String("t1") && col.startsWith(QLatin1String("t1")) && ysdAmount(col) ? col + QStringLiteral(" * 10")
                                                                                                                : col);
            // Two companies in one file: no run writes another company's rows here.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), pre));
        }
        // Its own work row, which no run of ABC may touch (two companies in one file).
        exec(QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7name, a7amt1) values ('XYZ', '  1', '    1', 'Old', 5)"));
    }
    static bool ysdAmount(const QString& col)
    {
        static const QStringList amounts{"salary", "nstsalary", "netsal", "pensione", "pensionc", "pension2e", "pension2c", "penue", "penuc",
                                         "stamt", "stime", "nststamt", "medaide", "medaidc", "medaiddep", "nstmedaide", "nstmedaidc",
                                         "nece", "necc", "usdnece", "usdnecc", "union", "usdunion", "nssae", "nssac", "nssai", "usdnssae",
                                         "usdnssac", "backpaysal"};
        return amounts.contains(col.mid(2));
    }

    // The options as the YTD Standard Deductions screen reads them over periods 1 to 3.
    YtdStdOptions options(int reportno) const
    {
        YtdStdOptions o;
        o.reportno = reportno;
        o.year = historyYear;
        o.fromperiod = closedPeriods.front();
        o.toperiod = closedPeriods.back();
        o.periodcurrency = ytdStdPeriodCurrency(historyYear, ctx().p7flag122);
        o.rangecurrency = ytdStdRangeCurrency(o.periodcurrency, o.fromperiod, o.toperiod);
        o.viewmode = o.periodcurrency[size_t(o.toperiod)];
        o.crossrate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                          {historyYear, o.toperiod});
        return o;
    }

    // The employee's (or, empty, the company's) sum of `expr` over the range's history.
    double stored(const QString& expr, const QString& number = QString()) const
    {
        QVariantList binds{historyYear, closedPeriods.front(), closedPeriods.back()};
        if (!number.isNull())
            binds << number;
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?")
                           .arg(expr) +
                       (number.isNull() ? QString() : QStringLiteral(" and t1number = ?")),
                   binds);
    }
    // The numbers of the range's history, as stored.
    QStringList historyNumbers() const
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select distinct t1number from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ? "
                                                        "order by t1number"),
                                         {historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next())
            out << ysdKey(q.value(0));
        return out;
    }

    // This company's QVASTD rows by number as stored: "ppt|name|amt1|..|amt4" (amounts in cents).
    std::map<QString, QString> astdRows() const
    {
        std::map<QString, QString> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7ppt, a7name, a7amt1, a7amt2, a7amt3, a7amt4 from qvastd where a7comp = 'ABC'"));
        while (q.next()) {
            EXPECT_FALSE(out.count(ysdKey(q.value(0)))) << "two rows for " << q.value(0).toString().toStdString();
            QStringList cells{q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
            for (int i = 3; i < 7; ++i)
                cells << QString::number(cents(q.value(i).toDouble()));
            out[ysdKey(q.value(0))] = cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QString row(const QString& ppt, const QString& name, std::initializer_list<double> amounts)
    {
        QStringList cells{ppt.trimmed(), name};
        for (double a : amounts)
            cells << QString::number(cents(a));
        return cells.join(QLatin1Char('|'));
    }
    // The pay point and name of an employee: his master's, else the archive's, else none.
    QString pointOf(const QString& number) const
    {
        const QVariant m = scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {number});
        if (m.isValid() && !m.isNull())
            return m.toString().trimmed();
        return scalar(QStringLiteral("select x2ppt from qvxmaster where x2comp = 'ABC' and x2number = ?"), {number}).toString().trimmed();
    }

    static QStringList marked()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next())
            out << ysdKey(q.value(0));
        return out;
    }
    // The employees' stored records and the other company's rows, which no run here writes.
    static QStringList storedTables()
    {
        QStringList all;
        for (const char* t : {"qvdates", "qvmaster", "qvpersonal", "qvtran", "qvxmaster", "qvmtd"})
            all << qvtest::tableRows(QString::fromLatin1(t), false);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5comp, p5number, p5tinno, p5fmedaid from qvpmaster where p5comp = 'XYZ' order by 1, 2"));
        while (q.next())
            all << q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString();
        all << qvtest::tableRows(QStringLiteral("qvastd"), false).filter(QStringLiteral("XYZ|"));
        return all;
    }
};

// The run's own history: the currency changed between periods 2 and 3, the archived employee's
// master in the archive only with his period-1 history, the leaver paid in all three periods.
TEST_F(YsdRun, TheHistoryIsTheRunsOwn)
{
    ASSERT_FALSE(HasFatalFailure());
    const YtdStdOptions o = options(88);
    EXPECT_EQ(o.periodcurrency[1], QStringLiteral("N"));
    EXPECT_EQ(o.periodcurrency[2], QStringLiteral("N"));
    EXPECT_EQ(o.periodcurrency[3], QStringLiteral("E"));
    EXPECT_EQ(o.rangecurrency, QStringLiteral("N"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = ?"), {kYsdArchived}), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvxmaster where x2comp = 'ABC' and x2number = ?"), {kYsdArchived}), 1);
    EXPECT_GT(stored(QStringLiteral("t1pension2e"), kYsdArchived), 0);
    for (int p : closedPeriods)
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                      {kYsdLeaver, historyYear, p}),
                  1)
            << p;
    EXPECT_GT(stored(QStringLiteral("t1stamt"), kYsdLeaver), 0);
    EXPECT_GT(stored(QStringLiteral("t1nststamt"), kYsdLeaver), 0);
    EXPECT_GT(stored(QStringLiteral("t1nstsalary"), QStringLiteral("    1")), 0);
    EXPECT_GT(stored(QStringLiteral("t1nece"), QStringLiteral("    1")), 0);
    EXPECT_GT(stored(QStringLiteral("t1usdnece"), QStringLiteral("    1")), 0);
    EXPECT_GT(stored(QStringLiteral("t1union"), QStringLiteral("    1")), 0);
    EXPECT_GT(stored(QStringLiteral("t1nssae"), kYsdLeaver), 0);
    EXPECT_GT(stored(QStringLiteral("t1nstmedaide"), QStringLiteral("    1")), 0);
}

// Report 88 (the second fund): a row per employee with second-fund history in the range, his
// summed employee and company contributions; the archived employee under his archive name and pay
// point, the unknown number by number alone; nobody without contributions. The rows add up to the
// company's history. The employees' records and the other company's rows stay as they were.
TEST_F(YsdRun, SecondPensionRowsAreTheHistorySumsAndArchivedEmployeesStandAlone)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList before = storedTables();
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(88), r)) << dialogs->texts().join('|').toStdString();
    std::map<QString, QString> want;
    for (const QString& n : historyNumbers()) {
        const double e = stored(QStringLiteral("t1pension2e"), n), c = stored(QStringLiteral("t1pension2c"), n);
        if (e == 0 && c == 0)
            continue;
        QString name;
        if (n == kYsdArchived)
            name = QStringLiteral("Jo Banda");
        else if (n == kYsdUnknown)
            name = n.trimmed();
        else
            name = text("qvmaster", "m1", n, "m1first") + QLatin1Char(' ') + text("qvmaster", "m1", n, "m1name");
        want[n] = row(n == kYsdUnknown ? QString() : pointOf(n), name, {0, e, c, 0});
    }
    EXPECT_EQ(want.size(), 3u);   // 1, the archived 4 and the unknown 5
    EXPECT_EQ(astdRows(), want);
    EXPECT_EQ(r.printcount, int(want.size()));
    long long e = 0, c = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7amt2, a7amt3 from qvastd where a7comp = 'ABC'"));
    while (q.next()) {
        e += cents(q.value(0).toDouble());
        c += cents(q.value(1).toDouble());
    }
    EXPECT_EQ(e, cents(stored(QStringLiteral("t1pension2e"))));
    EXPECT_EQ(c, cents(stored(QStringLiteral("t1pension2c"))));
    // Marked: those of them with a pay-master row (the archive run leaves the archived
    // employee's), the member of the second fund and the archived employee.
    QStringList pay;
    for (const auto& [n, line] : want)
        if (num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = ?"), {n}) > 0)
            pay << n;
    EXPECT_EQ(pay, (QStringList{QStringLiteral("    1"), kYsdArchived}));
    EXPECT_EQ(marked(), pay);
    EXPECT_EQ(storedTables(), before);
}

// Report 90 over a range that paid both currencies: each member's pay-master row holds his local
// contributions, his US$ ones, his local and US$ salaries summed, and, for a mining company with
// "Print COMPEF total", 2.2 % of each period's local salary; the company's COMPEF the sum of the
// employees'. No QVASTD row.
TEST_F(YsdRun, PensionInBothCurrenciesPostsThePayMasterWithCompefSummed)
{
    ASSERT_FALSE(HasFatalFailure());
    YtdStdOptions o = options(90);
    ASSERT_EQ(o.rangecurrency, QStringLiteral("N"));
    o.compef = true;
    o.mining = true;
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    QStringList want;
    long long companyCompef = 0;
    for (const QString& n : historyNumbers()) {
        const double e = stored(QStringLiteral("t1pensione"), n), c = stored(QStringLiteral("t1pensionc"), n);
        const double ue = stored(QStringLiteral("t1penue"), n), uc = stored(QStringLiteral("t1penuc"), n);
        if (e == 0 && c == 0 && ue == 0 && uc == 0)
            continue;
        long long compef = 0;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1salary from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                        "and t1period between ? and ?"),
                                         {n, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next())
            compef += std::llround(q.value(0).toDouble() * 0.022 * 100);
        companyCompef += compef;
        want << QStringList{n.trimmed(),
                            QString::number(cents(e)),
                            QString::number(cents(c)),
                            QString::number(cents(ue)),
                            QString::number(cents(stored(QStringLiteral("t1salary"), n))),
                            QString::number(cents(stored(QStringLiteral("t1nstsalary"), n))),
                            QString::number(compef)}
                    .join(QLatin1Char('|'));
    }
    EXPECT_EQ(want.size(), 2) << want.join('\n').toStdString();   // the members of the first fund
    QStringList got;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, p6total1, p6total2, p5amt1, p5amt3, p5amt4, p5amt7 from qvpmaster "
                                                    "where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
    while (q.next()) {
        QStringList cells{q.value(0).toString().trimmed()};
        for (int i = 1; i < 7; ++i)
            cells << QString::number(cents(q.value(i).toDouble()));
        got << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(cents(r.company.compef), companyCompef);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")), 0);
}

// Report 96 (short time): a row for the employee with short time, his local short-time amount,
// the time lost and his US$ short time of the two-currency period, each summed over the range.
// Report 93 of the medical-aid society: the member's own and his company's contributions summed,
// in the local currency or, asked for US$, the US$ ones.
TEST_F(YsdRun, ShortTimeAndMedicalAidRowsAreTheHistorySums)
{
    ASSERT_FALSE(HasFatalFailure());
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(96), r)) << dialogs->texts().join('|').toStdString();
    const QString leaverName = QStringLiteral("Rudo Moyo");
    EXPECT_EQ(astdRows(), (std::map<QString, QString>{{kYsdLeaver, row(ppt, leaverName, {0, stored(QStringLiteral("t1stamt"), kYsdLeaver),
                                                                                        stored(QStringLiteral("t1stime"), kYsdLeaver),
                                                                                        stored(QStringLiteral("t1nststamt"), kYsdLeaver)})}}));
    bool usdShortTime = false;
    for (const YtdStdEmployee& e : r.employees)
        if (ysdKey(e.number) == kYsdLeaver)
            usdShortTime = e.t.usdshorttime;
    EXPECT_TRUE(usdShortTime);

    const QString member = QStringLiteral("    1");
    YtdStdOptions o = options(93);
    o.specific = true;
    o.society = text("qvmaster", "m1", member, "m1medaid");
    ASSERT_FALSE(o.society.isEmpty());
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    const QString name = QStringLiteral("Tendai Moyo");
    EXPECT_EQ(astdRows(), (std::map<QString, QString>{{member, row(ppt, name, {stored(QStringLiteral("t1medaide"), member),
                                                                                stored(QStringLiteral("t1medaiddep"), member),
                                                                                stored(QStringLiteral("t1medaidc"), member), 0})}}));
    EXPECT_GT(stored(QStringLiteral("t1medaide"), member), 0);
    o.usd = true;
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(astdRows(), (std::map<QString, QString>{{member, row(ppt, name, {stored(QStringLiteral("t1nstmedaide"), member),
                                                                                stored(QStringLiteral("t1umedaiddep"), member),
                                                                                stored(QStringLiteral("t1nstmedaidc"), member), 0})}}));
    EXPECT_GT(stored(QStringLiteral("t1nstmedaide"), member), 0);
}

// The leaver's leaving date lies before a period he was paid in: the run moves it to that
// period's end in its own memory, and his stored dates and the pay date stay.
TEST_F(YsdRun, EndDateBeforeAPaidPeriodMovesInMemoryOnly)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList before = storedTables();
    const QString paydate = ctx().c2paydate;
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(88), r)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ctx().c2paydate, paydate);
    const YtdStdEmployee* leaver = nullptr;
    for (const YtdStdEmployee& e : r.employees)
        if (ysdKey(e.number) == kYsdLeaver)
            leaver = &e;
    ASSERT_NE(leaver, nullptr);
    EXPECT_TRUE(leaver->endmoved);
    const QString lastEnd = scalar(QStringLiteral("select c3endday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                   {historyYear, closedPeriods.back()})
                                .toString()
                                .trimmed();
    ASSERT_FALSE(lastEnd.isEmpty());
    EXPECT_EQ(leaver->end, lastEnd);
    EXPECT_EQ(text("qvdates", "d3", kYsdLeaver, "d3end"), QStringLiteral("10/01/2025"));
    EXPECT_EQ(storedTables(), before);
}

// A run that fails part way (a statement refused at the archived employee's row) keeps the last
// run's work rows, marks and counts, and its new-page choice, and says so once.
TEST_F(YsdRun, AFailureMidWalkKeepsTheWorkTablesAsTheyWere)
{
    ASSERT_FALSE(HasFatalFailure());
    ctx().printmode = QStringLiteral("P");
    auto savedNewPage = [] { return scalar(QStringLiteral("select p7flag61 from qvparam where p7comp = 'ABC'")).toString().trimmed(); };
    YtdStdOptions first = options(88);
    first.newpage = QStringLiteral("Y");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(first, r)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(savedNewPage(), QStringLiteral("Y"));
    const QStringList astd = qvtest::tableRows(QStringLiteral("qvastd"), false);
    const QStringList pmaster = qvtest::tableRows(QStringLiteral("qvpmaster"), false);
    const QStringList points = qvtest::tableRows(QStringLiteral("qvppt"), false);
    ASSERT_FALSE(astd.filter(QStringLiteral("ABC|")).isEmpty());
    exec(QStringLiteral("create exception ysdfail 'forced failure'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger ysdastd for qvastd before insert as begin if (new.a7number = '    4') then exception ysdfail; end"));
    dm().ibquorin.commit();
    YtdStdOptions failing = options(88);
    failing.newpage = QStringLiteral("N");
    dialogs->clear();
    ASSERT_FALSE(runYtdStdWorkTable(failing, r));
    EXPECT_EQ(dialogs->texts().filter(kYtdStdRunFailed).size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(savedNewPage(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag61, QStringLiteral("Y"));
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvastd"), false), astd);
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvpmaster"), false), pmaster);
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvppt"), false), points);
}

// The filter route of report 90 over the local-currency periods (the layout sums the history
// itself): only the pay-master marks of the members with first-fund history in the range; of
// current staff, the one who left in January is out, and with absentees left out the absent one
// too. Their termination and absence as the Dates and Employee screens save them.
TEST_F(YsdRun, FilterRouteOfCurrentStaffMarksOnlyTheCurrentEmployees)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString absent = QStringLiteral("    1"), left = QStringLiteral("    3");
    exec(QStringLiteral("update qvmaster set m1endyr = 2025, m1enddm = 31 where m1comp = 'ABC' and m1number = ?"), {left});
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {absent});
    dm().ibquorin.commit();
    QStringList members;
    for (const QString& n : historyNumbers())
        if (cents(num(QStringLiteral("select coalesce(sum(abs(t1pensione)) + sum(abs(t1pensionc)), 0) from qvtran where t1comp = 'ABC' "
                                     "and t1number = ? and t1year = ? and t1period between 1 and 2"),
                      {n, historyYear})) > 0)
            members << n;
    ASSERT_EQ(members, (QStringList{absent, left}));
    Context& c = ctx();
    struct Case {
        const char* staffscope;
        const char* absentmode;
        QStringList marked;
    };
    const Case cases[] = {
        {"P", "Y", {absent, left}},   // every employee of the ranges
        {"Y", "Y", {absent}},         // current: the leaver is out
        {"Y", "N", {}},               // and the absentee too
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(k.staffscope), QLatin1String(k.absentmode)).toStdString());
        c.staffscope = QString::fromLatin1(k.staffscope);
        c.absentmode = QString::fromLatin1(k.absentmode);
        YtdStdOptions o = options(90);
        o.toperiod = 2;
        o.rangecurrency = ytdStdRangeCurrency(o.periodcurrency, o.fromperiod, o.toperiod);
        o.viewmode = o.periodcurrency[2];
        ASSERT_NE(o.rangecurrency, QStringLiteral("N"));
        ASSERT_EQ(ytdStdRoute(90, o.rangecurrency), YtdStdRoute::TransFilter);
        o.marksonly = true;
        if (c.staffscope == QLatin1String("Y"))
            o.currentcondition = currentMasterCondition();
        YtdStdResult r;
        ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(marked(), k.marked);
        EXPECT_EQ(c.staffscope, QString::fromLatin1(k.staffscope));
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")), 0);
    }
}

// The payroll summary (2) of one employee over the range: his pay-master row holds, summed, the
// local figures of each period (of a two-currency period its local side), and the US$ figures of
// the two-currency period; nobody else is marked.
TEST_F(YsdRun, PayrollSummaryPostsTheLocalSideAndTheUsdFigures)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1");
    YtdStdOptions o = options(2);
    o.fromppt = o.toppt = ppt;
    o.firstemp = o.lastemp = n1.trimmed();
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(marked(), QStringList{n1});
    struct Post {
        const char* column;
        const char* local;    // a one-currency period's column
        const char* both;     // a two-currency period's local-side column
        const char* usd;      // a two-currency period's US$ column
    };
    const Post posts[] = {
        {"p6btotal1", "t1netsal", "t1rtsalary", nullptr}, {"p6total2", "t1allows", "t1rtearn", nullptr},
        {"p6btotal2", "t1gross", "t1rtgross", nullptr},   {"p5amt9", "t1ben", "t1rtben", nullptr},
        {"p5amt10", "t1paye", "t1rtpaye", nullptr},      {"p5amt11", "t1dedns", "t1rtdedns", nullptr},
        {"p5amt13", "t1net", "t1rtnet", nullptr},        {"p5amt1", nullptr, nullptr, "t1nstsalary"},
        {"p5amt4", nullptr, nullptr, "t1nstgross"},      {"p5amt7", nullptr, nullptr, "t1nstpaye"},
        {"p5amt8", nullptr, nullptr, "t1nstnet"},
    };
    for (const Post& k : posts) {
        long long want = 0;
        for (int p : closedPeriods) {
            const bool both = o.periodcurrency[size_t(p)] == QLatin1String("E");
            const char* col = both ? (k.usd ? k.usd : k.both) : k.local;
            if (!col)
                continue;
            want += cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                                  .arg(QLatin1String(col)),
                              {n1, historyYear, p}));
        }
        EXPECT_EQ(cents(money("qvpmaster", "p5", n1, k.column)), want) << k.column;
    }
    EXPECT_GT(cents(money("qvpmaster", "p5", n1, "p5amt1")), 0);
    EXPECT_GT(cents(money("qvpmaster", "p5", n1, "p6btotal1")), 0);
}

// The PAYE calculations export's marks (101): the pay-master rows of this company's employees with
// a PAYE working of the year and period the run stored are marked, the others not, the other
// company's marks and the employees' stored records as they were; a statement that fails keeps
// the marks and says so.
TEST_F(YsdRun, PayeMarksOfThisCompanyOnlyAndNothingElseWritten)
{
    ASSERT_FALSE(HasFatalFailure());
    const int period = closedPeriods.back();
    // The other company's PAYE workings: two companies in one file.
    exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2paye) select 'XYZ', p2number, p2taxyear, p2period, p2paye "
                        "from qvpaye where p2comp = 'ABC'"));
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5comp = 'XYZ'"));
    dm().ibquorin.commit();
    QStringList want;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select distinct p2number from qvpaye where p2comp = 'ABC' and p2taxyear = ? and p2period = ? "
                                                    "and p2number in (select p5number from qvpmaster where p5comp = 'ABC') order by p2number"),
                                     {historyYear, period});
    while (q.next())
        want << ysdKey(q.value(0));
    ASSERT_FALSE(want.isEmpty());
    const QStringList before = storedTables();
    ASSERT_TRUE(runYtdStdPayeMarks(historyYear, period)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(marked(), want);
    EXPECT_FALSE(marked().contains(kYsdArchived));   // paid in period 1 only
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid <> 'Y'")), 0);
    EXPECT_EQ(storedTables(), before);
    // A statement that fails keeps the marks as they were.
    exec(QStringLiteral("create exception ysdpayefail 'forced failure'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger ysdpm for qvpmaster before update as begin if (new.p5fmedaid = 'Y' and new.p5number = '    4') "
                        "then exception ysdpayefail; end"));
    dm().ibquorin.commit();
    dialogs->clear();
    EXPECT_FALSE(runYtdStdPayeMarks(historyYear, closedPeriods.front()));
    EXPECT_EQ(marked(), want);
    EXPECT_EQ(dialogs->texts().filter(kYtdStdRunFailed).size(), 1) << dialogs->texts().join('|').toStdString();
}

// The employee's master field, or his archive record's when he is archived.
QString ysdMasterOrArchive(const QString& number, const char* field)
{
    const QString f = QLatin1String(field);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1%1 from qvmaster where m1comp = 'ABC' and m1number = ?").arg(f), {number});
    if (q.next())
        return q.value(0).toString().trimmed();
    q = dm().ibquorin.exec(QStringLiteral("select x2%1 from qvxmaster where x2comp = 'ABC' and x2number = ?").arg(f), {number});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Report 91 (NSSA P4): after the walk each pay point holds the count of its employees with
// earnings or NSSA, of those paying NSSA, their NSSA earnings (each period's net salary with its
// back pay and the US$ salary at the report's cross rate) and its WCIF: per council the earnings
// at the council's rate, cut to cents. A second council (its code row as the NEC screen saves
// it) for the leaver; the other company's pay points as they were.
TEST_F(YsdRun, NssaP4WritesEachPayPointsWcifByCouncilAfterTheWalk)
{
    ASSERT_FALSE(HasFatalFailure());
    // A second council, its code row as the NEC screen saves it.
    exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('N2', 'Council Two', 2) matching (n2nec)"));
    exec(QStringLiteral("update qvmaster set m1nec = 'N2' where m1comp = 'ABC' and m1number = ?"), {kYsdLeaver});
    exec(QStringLiteral("update qvppt set p1total1 = 99, p1count2 = 9 where p1comp = 'XYZ'"));
    dm().ibquorin.commit();
    const YtdStdOptions o = options(91);
    struct Point {
        int count = 0, nssa = 0;
        std::map<QString, long long> earnings;   // by council, in cents
        long long total = 0;
    };
    std::map<QString, Point> want;
    long long companyWcif = 0;
    for (const QString& n : historyNumbers()) {
        const QString nec = ysdMasterOrArchive(n, "nec");
        const double rate = nec.isEmpty() ? 0 : num(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {nec});
        long long earnings = 0, usd = 0;
        bool nssa = false;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1netsal, t1backpaysal, t1nstsalary, t1nssae, t1nssac, t1usdnssae, t1usdnssac from qvtran "
                                                        "where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?"),
                                         {n, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next()) {
            const long long row = cents(q.value(0).toDouble() + q.value(1).toDouble()) + std::llround(q.value(2).toDouble() * o.crossrate * 100);
            earnings += row;
            usd += cents(q.value(2).toDouble());
            companyWcif += std::llround(double(row) * rate / 100);
            nssa = nssa || q.value(3).toDouble() != 0 || q.value(4).toDouble() != 0 || q.value(5).toDouble() != 0 || q.value(6).toDouble() != 0;
        }
        if (!(std::llround(double(earnings) * rate / 100) > 0 || usd > 0 || nssa))
            continue;
        Point& p = want[n == kYsdUnknown ? QString() : ysdMasterOrArchive(n, "ppt")];
        ++p.count;
        p.nssa += nssa ? 1 : 0;
        p.earnings[nec] += earnings;
        p.total += earnings;
    }
    ASSERT_EQ(want.size(), 2u);   // both pay points
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    for (const auto& [point, p] : want) {
        SCOPED_TRACE(point.toStdString());
        long long wcif = 0;
        for (const auto& [nec, e] : p.earnings)
            wcif += std::llround(double(e) * (nec.isEmpty() ? 0 : num(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {nec})) / 100);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1print, p1count1, p1count2, p1total1, p1total2, p1btotal1 from qvppt "
                                                        "where p1comp = 'ABC' and trim(p1ppt) = ?"),
                                         {point});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("Y"));
        EXPECT_EQ(q.value(1).toInt(), p.count);
        EXPECT_EQ(q.value(2).toInt(), p.nssa);
        EXPECT_EQ(cents(q.value(3).toDouble()), wcif);
        EXPECT_EQ(cents(q.value(4).toDouble()), p.total);
        EXPECT_EQ(cents(q.value(5).toDouble()), p.total);
    }
    EXPECT_EQ(cents(r.company.wcif), companyWcif);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvppt where p1comp = 'XYZ' and p1total1 = 99 and p1count2 = 9")),
              num(QStringLiteral("select count(*) from qvppt where p1comp = 'XYZ'")));
}

// Report 92 of one council over the range of both currencies: only the employees of that council
// are marked, each pay-master row his local and US$ levies and salaries summed; report 94 the
// union dues and the number of his periods in the range; report 92 of the engineering industry
// the grade table of this company rebuilt from the levies, the other company's left.
TEST_F(YsdRun, NecOfOneCouncilUnionPeriodCountsAndTheEngineeringGrades)
{
    ASSERT_FALSE(HasFatalFailure());
    // The leaver moved to a second council (its code row as the NEC screen saves it).
    exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('N2', 'Council Two', 2) matching (n2nec)"));
    exec(QStringLiteral("update qvmaster set m1nec = 'N2' where m1comp = 'ABC' and m1number = ?"), {kYsdLeaver});
    dm().ibquorin.commit();
    auto post = [](const QString& n, const char* col) { return cents(money("qvpmaster", "p5", n, col)); };
    YtdStdOptions o = options(92);
    ASSERT_EQ(o.rangecurrency, QStringLiteral("N"));
    o.specific = true;
    o.council = QStringLiteral("N2");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(marked(), QStringList{kYsdLeaver});
    const std::pair<const char*, const char*> nec[] = {{"p6total1", "t1nece"}, {"p6total2", "t1necc"}, {"p5amt1", "t1usdnece"},
                                                       {"p5amt2", "t1usdnecc"}, {"p5amt3", "t1salary"}, {"p5amt4", "t1nstsalary"}};
    for (const auto& [col, sum] : nec)
        EXPECT_EQ(post(kYsdLeaver, col), cents(stored(QLatin1String(sum), kYsdLeaver))) << col;
    EXPECT_GT(post(kYsdLeaver, "p6total1"), 0);

    o = options(94);
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    QStringList members;
    for (const QString& n : historyNumbers())
        if (cents(stored(QStringLiteral("abs(t1union) + abs(t1usdunion)"), n)) > 0)
            members << n;
    EXPECT_EQ(members, (QStringList{QStringLiteral("    1"), QStringLiteral("    3")}));
    EXPECT_EQ(marked(), members);
    for (const QString& n : members) {
        EXPECT_EQ(post(n, "p6total1"), cents(stored(QStringLiteral("t1union"), n))) << n.toStdString();
        EXPECT_EQ(post(n, "p6total2"), cents(stored(QStringLiteral("t1usdunion"), n))) << n.toStdString();
        EXPECT_EQ(post(n, "p5amt7"), 100 * num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                               "and t1period between ? and ?"),
                                               {n, historyYear, closedPeriods.front(), closedPeriods.back()}))
            << n.toStdString();
    }

    // Another company's grade row (two companies in one file).
    exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2nece) values ('XYZ', 'G4', 9, 99)"));
    // A grade row of an earlier run, of a grade no employee here has.
    exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2nece) values ('ABC', 'OLD', 9, 99)"));
    dm().ibquorin.commit();
    o = options(92);
    o.neckind = QStringLiteral("E");
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    int count = 0;
    long long e = 0, c = 0;
    for (const QString& n : historyNumbers()) {
        const long long ne = cents(stored(QStringLiteral("t1nece"), n)), nc = cents(stored(QStringLiteral("t1necc"), n));
        if (ne <= 0 && nc <= 0)
            continue;
        EXPECT_EQ(ysdMasterOrArchive(n, "grade"), QStringLiteral("G4")) << n.toStdString();
        ++count;
        e += ne;
        c += nc;
    }
    EXPECT_EQ(count, 3);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(n2grade), n2count, n2nece, n2necc from qvneceng where n2comp = 'ABC'"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(cents(q.value(2).toDouble())).arg(cents(q.value(3).toDouble()));
    EXPECT_EQ(rows, QStringList{QStringLiteral("G4|%1|%2|%3").arg(count).arg(e).arg(c)});
    EXPECT_EQ(num(QStringLiteral("select n2nece from qvneceng where n2comp = 'XYZ'")), 99);
}

// The ZIMRA return (68) over the range: a row per employee with allowance rows of the year to date
// the pay update stored, each allowance in the column of its code's type, taxable flag and
// currency (every row in exactly one), the per-row credits of a blind employee over 55 at the
// year's end, half his medical aid of each currency and half his medical expenses of the range
// (entered through the Medical Expenses routine, one of them after the range). Every employee
// written is counted and marked; the other company's work row stays.
TEST_F(YsdRun, ZimraReturnARowPerEmployeeWithCreditsCodesAndMedical)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1");
    // His birth and blindness as the Dates and Employee screens save them.
    exec(QStringLiteral("update qvdates set d3birth = '01/06/1969' where d3comp = 'ABC' and d3number = ?"), {n1});
    exec(QStringLiteral("update qvmaster set m1blind = 'Y' where m1comp = 'ABC' and m1number = ?"), {n1});
    dm().ibquorin.commit();
    const std::tuple<int, const char*, double> expenses[] = {{2, "ZWG", 40}, {3, "US$", 10}, {4, "ZWG", 99}};
    int refer = 0;
    for (const auto& [period, currency, amount] : expenses) {
        MedExpense e;
        e.number = n1;
        e.year = historyYear;
        e.period = period;
        e.date = QStringLiteral("01/02/2025");
        e.refer = QString::number(++refer);
        e.amount = amount;
        e.medaid = QStringLiteral("CIM");
        e.currency = QString::fromLatin1(currency);
        ASSERT_EQ(saveMedicalExpense(e), QString()) << dialogs->texts().join('|').toStdString();
    }
    dm().ibquorin.commit();
    YtdStdOptions o = options(68);
    ASSERT_EQ(o.viewmode, QStringLiteral("E"));
    o.blindcredit = 100;
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdZimra(o, r)) << dialogs->texts().join('|').toStdString();

    struct Code {
        QString type, reg, usd;
    };
    std::map<int, Code> codes;
    QSqlQuery c = dm().ibquorin.exec(QStringLiteral("select a1allow, a1type, a1reg, a1nstflag from qvallow where a1comp = 'ABC'"));
    while (c.next())
        codes[c.value(0).toInt()] = {c.value(1).toString().trimmed(), c.value(2).toString().trimmed(), c.value(3).toString().trimmed()};
    // The column of a code: the US$ columns for a US$ code in a range viewed in both currencies.
    auto column = [&](int code) {
        const Code k = codes.count(code) ? codes[code] : Code{};
        const bool reg = k.reg != QLatin1String("N");
        if (!k.usd.isEmpty() && k.usd != QLatin1String("N") && code != 0)
            return k.type == QLatin1String("X") ? 11 : k.type == QLatin1String("G") ? 14 : code == 15 ? 15 : code == 10 ? 16 : code == 83 ? 17
                   : k.type == QLatin1String("B") ? 12 : reg ? 10 : 13;
        return k.type == QLatin1String("X") ? 2 : k.type == QLatin1String("S") ? 3 : k.type == QLatin1String("G") ? 5 : code == 15 ? 6 : code == 10 ? 7
               : code == 83 ? 8 : k.type == QLatin1String("B") ? 9 : reg ? 1 : 4;
    };
    std::map<QString, std::array<long long, 23>> want;
    QSqlQuery a = dm().ibquorin.exec(QStringLiteral("select y1number, y1allow, sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1year = ? "
                                                    "and y1period between ? and ? group by y1number, y1allow"),
                                     {historyYear, closedPeriods.front(), closedPeriods.back()});
    while (a.next())
        want[ysdKey(a.value(0))][size_t(column(a.value(1).toInt()))] += cents(a.value(2).toDouble());
    ASSERT_GE(want.size(), 3u);
    for (auto& [n, amt] : want) {
        const int rows = int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?"),
                                 {n, historyYear, closedPeriods.front(), closedPeriods.back()}));
        if (n == n1)
            amt[18] = (75 + 100) * 100LL * rows;
        amt[19] = std::llround(stored(QStringLiteral("t1medaide"), n) * 100 / 2);
        amt[22] = std::llround(stored(QStringLiteral("t1nstmedaide"), n) * 100 / 2);
        if (n == n1) {
            amt[20] = 2000;
            amt[21] = 500;
        }
    }
    EXPECT_GT(want[n1][1], 0);    // the local salary, regular
    EXPECT_GT(want[n1][10], 0);   // the US$ salary of period 3
    const QString n3 = QStringLiteral("    3");
    for (int col : {2, 6, 7, 9})    // the bonus, housing, car and other benefits
        EXPECT_GT(want[n3][size_t(col)], 0) << col;
    std::map<QString, std::array<long long, 23>> got;
    QStringList cols;
    for (int i = 1; i <= 22; ++i)
        cols << QStringLiteral("a7amt%1").arg(i);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, %1 from qvastd where a7comp = 'ABC'").arg(cols.join(QStringLiteral(", "))));
    while (q.next()) {
        std::array<long long, 23> amt{};
        for (int i = 1; i <= 22; ++i)
            amt[size_t(i)] = cents(q.value(i).toDouble());
        got[ysdKey(q.value(0))] = amt;
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.printcount, int(want.size()));
    QStringList pay;
    for (const auto& [n, amt] : want)
        if (num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = ?"), {n}) > 0)
            pay << n;
    EXPECT_EQ(marked(), pay);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvastd where a7comp = 'XYZ'")), 1);
}

} // namespace
