// Reads of the period history: one period and one figure by currency, the salary check, arrears,
// the twelve-month NSSA look-back into QVTEMP and the twelve-month window, on a company database
// beside another company's rows under the same keys.
#include "payroll/records/tranreads.h"

#include "payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The tests hand values to the routines through two shared places, the context and tranregs(), and
// read the results back from there or from the tables. SetUp therefore puts both into a known
// state before each test.
class TranReads : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00002"));
        // The same employee number in a second company: a read that forgets the company would pick
        // up the XYZ rows that the tests add under equal keys.
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
        Context& c = ctx();
        c.m1name = QStringLiteral("Moyo");
        c.m1first = QStringLiteral("Tendai");
        // Period 5 is also the arrears start that b140startarr falls back to when the parameter is
        // 0.
        c.c2period = 5;
        c.viewperiod = 3;
        // The registers outlive a test, so figures, switches and start periods of the previous one
        // would otherwise leak into this one.
        tranregs() = TranRegisters{};
    }

    // One history row; `extra` names further columns.
    void addTran(int year, int period, const QVariantMap& extra, const QString& number = QStringLiteral("00001"),
                 const QString& comp = QStringLiteral("ABC"))
    {
        QVariantMap cols{{"T1COMP", comp}, {"T1NUMBER", number}, {"T1YEAR", year}, {"T1PERIOD", period}, {"T1ACTYEAR", year}};
        // The extra columns are applied last and so may replace a default, as when a row of tax
        // year 2023 is given T1ACTYEAR 2024.
        for (auto it = extra.begin(); it != extra.end(); ++it) cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVTRAN"), cols);
    }
    // The archive has its own column names, with X4TAXYEAR in place of T1YEAR, and is filled for
    // ABC's employee 00001.
    void addArchive(int year, int period, const QVariantMap& extra)
    {
        QVariantMap cols{{"X4COMP", "ABC"}, {"X4NUMBER", "00001"}, {"X4TAXYEAR", year}, {"X4PERIOD", period}, {"X4ACTYEAR", year}};
        for (auto it = extra.begin(); it != extra.end(); ++it) cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVXTRAN"), cols);
    }
    // CHAR columns come back padded by the server.
    static QString rtrim(QString s)
    {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        // Trailing blanks alone are cut, because the leading ones belong to the value: a pay point
        // is stored as "  1".
        return s;
    }
    // One QVTEMP row as the look-back leaves it; a1 to a5 are t4amt1 to t4amt5. The fields are
    // filled by position in tempRows, so their order has to match the select there.
    struct TempRow {
        int seq;
        QString date;
        double a1, a2, a3, a4, a5;
        QString ppt, name, first;
    };
    // Rows come back in sequence order, so a test can check by index the order in which the
    // look-back wrote them. Rows of all employees of the company are included.
    std::vector<TempRow> tempRows(const QString& comp = QStringLiteral("ABC"))
    {
        commit();
        std::vector<TempRow> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t4seq, t4date1, t4amt1, t4amt2, t4amt3, t4amt4, t4amt5, t4ppt, t4name, "
                                                        "t4field1 from qvtemp where t4comp = ? order by t4seq"),
                                         {comp});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDouble(), q.value(3).toDouble(),
                           q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), rtrim(q.value(7).toString()),
                           q.value(8).toString(), q.value(9).toString()});
        return out;
    }
};

// The parameter holds the period times 100 plus the two-digit year: 1224 gives 1224 / 100 = 12 and
// 1224 % 100 = 24, so period 12 of 2024. A value of 0 means no start is set and gives the current
// period, 5 of 2024.
TEST_F(TranReads, ArrearsStartFromTheParameter)
{
    struct Case {
        int startarr, year, period;
    } cases[] = {{324, 2024, 3}, {1224, 2024, 12}, {0, 2024, 5}, {125, 2025, 1}, {1023, 2023, 10}};
    for (const Case& k : cases) {
        ctx().p7startarr = k.startarr;
        b140startarr();
        EXPECT_EQ(tranregs().arrstartyear, k.year) << k.startarr;
        EXPECT_EQ(tranregs().arrstartperiod, k.period) << k.startarr;
    }
}

TEST_F(TranReads, FigurePickedByCurrencyAndLetter)
{
    // Each figure has its own value, and the size tells the group: units for the plain figures,
    // hundreds for the nst ones (with nststamt 10), thousands for the rt ones. A wrong pick thus
    // shows in the failure message which field was taken.
    TranRegisters::Figures f;
    f.salary = 1, f.netsal = 2, f.gross = 3, f.paye = 4, f.net = 5;
    f.nstsalary = 100, f.nststamt = 10, f.nstgross = 300, f.nstpaye = 400, f.nstnet = 500;
    f.rtsalary = 1000, f.rtgross = 3000, f.rtpaye = 4000, f.rtnet = 5000;
    // Currency Y takes the nst figures, Z the rt figures, and blank or N the plain ones; a letter
    // other than B, S, G or P gives the net. S under Y is the salary less nststamt, 100 - 10 = 90,
    // while under Z it is the same 1000 as B.
    struct Case {
        const char *currency, *letter, *mode;
        double expect;
    } cases[] = {
        {"Y", "B", "E", 100}, {"Y", "S", "E", 90}, {"Y", "G", "N", 300}, {"Y", "P", "E", 400}, {"Y", "X", "E", 500},
        // A period paid in US$ only keeps its US$ pay in the plain figures.
        {"Y", "B", "A", 1}, {"Y", "S", "A", 2}, {"Y", "N", "A", 5},
        {"Z", "B", "E", 1000}, {"Z", "S", "E", 1000}, {"Z", "G", "E", 3000}, {"Z", "P", "A", 4000}, {"Z", "", "E", 5000},
        {"", "B", "E", 1}, {"N", "S", "E", 2}, {"N", "G", "E", 3}, {"N", "P", "E", 4}, {"N", "N", "E", 5},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(pickFigure(f, QLatin1String(k.currency), QLatin1String(k.letter), QLatin1String(k.mode)), k.expect)
            << k.currency << "/" << k.letter << "/" << k.mode;
}

TEST_F(TranReads, OnePeriodIsReadFromThisCompanyAndTheFigurePicked)
{
    addTran(2024, 3, {{"T1GROSS", 1500.0}, {"T1NET", 1100.0}, {"T1NSTGROSS", 150.0}, {"T1NSTNET", 110.0}, {"T1RTGROSS", 3000.0},
                      {"T1DAYS", 22.0}, {"T1PAYDATE", "25/03/2024"}, {"T1VERSION", "7.1"}, {"T1NETSAL", 1400.0},
                      {"T1BANKAMT", 600.0}, {"T1COST", "ADMIN"}, {"T1SEM", "1"}});
    // Same number, year and period in the other company; a 9 in the figures below would mean that
    // this row was read.
    addTran(2024, 3, {{"T1GROSS", 9.0}, {"T1NSTGROSS", 9.0}}, QStringLiteral("00001"), QStringLiteral("XYZ"));
    // The period's totals carry its mode, which b130readtran must report as figuremode E before
    // the figure is picked.
    addTotals(2024, 3, QStringLiteral("E"));
    commit();

    b98readtran();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(ctx().workyear, 2024);
    const auto& f = tranregs().figures;
    EXPECT_DOUBLE_EQ(f.gross, 1500);
    EXPECT_DOUBLE_EQ(f.rtgross, 3000);
    EXPECT_DOUBLE_EQ(f.nstgross, 150);
    EXPECT_DOUBLE_EQ(f.days, 22);
    EXPECT_DOUBLE_EQ(f.netsal, 1400);
    EXPECT_EQ(f.paydate, QStringLiteral("25/03/2024"));
    EXPECT_EQ(f.version, QStringLiteral("7.1"));

    // Currency Y with letter G in mode E selects nstgross, hence the 150 and not the plain gross
    // of 1500.
    tranregs().figurecurrency = QStringLiteral("Y");
    tranregs().figureletter = QStringLiteral("G");
    ctx().p7flag99 = QStringLiteral("N");
    b130readtran();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(tranregs().figuremode, QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(tranregs().chosenfigure, 150);
    EXPECT_DOUBLE_EQ(tranregs().figures.bankamt, 0);   // only read for payee postings
    EXPECT_EQ(tranregs().figures.cost, QStringLiteral("ADMIN"));
    ctx().p7flag99 = QStringLiteral("Y");
    b130readtran();
    EXPECT_DOUBLE_EQ(tranregs().figures.bankamt, 600);

    // A period that is missing leaves every figure at 0.
    ctx().viewperiod = 4;
    // The registers still hold the figures of period 3, so this shows that a failed read clears
    // them and does not leave the last employee's or period's pay behind.
    b130readtran();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(tranregs().chosenfigure, 0);
    EXPECT_DOUBLE_EQ(tranregs().figures.gross, 0);
    b98readtran();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
}

// Salary and net salary are compared to the cent: 1000.004 against 1000.00 counts as equal, 1000
// against 950 does not. Period 3 has a row in XYZ but none in ABC, and a missing row answers N.
TEST_F(TranReads, SalaryCheckComparesCents)
{
    addTran(2024, 1, {{"T1SALARY", 1000.004}, {"T1NETSAL", 1000.0}});
    addTran(2024, 2, {{"T1SALARY", 1000.0}, {"T1NETSAL", 950.0}});
    addTran(2024, 3, {{"T1SALARY", 700.0}, {"T1NETSAL", 950.0}}, QStringLiteral("00001"), QStringLiteral("XYZ"));
    commit();
    struct Case {
        int period;
        const char* expect;
    } cases[] = {{1, "Y"}, {2, "N"}, {3, "N"}};
    for (const Case& k : cases) {
        ctx().viewperiod = k.period;
        b123checktran();
        EXPECT_EQ(tranregs().salarycheck, QLatin1String(k.expect)) << k.period;
    }
}

TEST_F(TranReads, ArrearsCountRowsFromTheStartPeriod)
{
    ctx().p7startarr = 324;
    // Before the start: left out. The prior tax year's row posted in 2024 is left out too.
    addTran(2024, 2, {{"T1NET", 500.0}, {"T1PAYBACK", 50.0}});
    // The tax year in T1YEAR decides, not T1ACTYEAR: this row would add 400 net and 40 paid back
    // if the posting year were used.
    addTran(2023, 12, {{"T1NET", 400.0}, {"T1PAYBACK", 40.0}, {"T1ACTYEAR", 2024}});
    addTran(2024, 3, {{"T1NET", 300.0}, {"T1PAYBACK", 100.0}});
    addTran(2024, 4, {{"T1NET", 200.0}, {"T1PAYBACK", 25.0}});
    addTran(2024, 4, {{"T1NET", 9999.0}}, QStringLiteral("00002"));
    addTran(2024, 4, {{"T1NET", 8888.0}}, QStringLiteral("00001"), QStringLiteral("XYZ"));
    commit();
    // Has to run before the arrears reads, as it turns the parameter into the start year and
    // period they select from.
    b140startarr();
    tranregs().arrearsbf = 1000;
    // Periods 3 and 4 count: paid back 100 + 25 = 125, net 300 + 200 = 500, and the balance is
    // 1000 - 125 + 500 = 1375.
    b135tranarrears();
    EXPECT_DOUBLE_EQ(tranregs().paidback, 125);
    EXPECT_DOUBLE_EQ(tranregs().arrearsnet, 500);
    EXPECT_DOUBLE_EQ(tranregs().outstanding, 1375);

    // This period counts for a current employee once pay is generated.
    Context& c = ctx();
    c.m1current = QStringLiteral("Y");
    c.m1exemp = QStringLiteral("N");
    c.p7flag87 = QStringLiteral("Y");
    tranregs().paidnow = 75;
    tranregs().periodnet = 180;
    // Takes off what is paid now and adds this period's net: 1375 - 75 + 180 = 1480.
    b137arrearbal();
    EXPECT_DOUBLE_EQ(tranregs().outstanding, 1375 - 75 + 180);
    EXPECT_EQ(tranregs().arrearsflag, QStringLiteral("Y"));
    c.p7flag87 = QStringLiteral("N");
    // The balance is worked out anew on each call: it returns to 1375 and does not build on the
    // 1480 left in the register by the call before.
    b137arrearbal();
    EXPECT_DOUBLE_EQ(tranregs().outstanding, 1375);

    // An employee with nothing at all is not reported.
    c.m1number = QStringLiteral("00003");
    // Clears the 1000 brought forward and the amounts of the period, which would otherwise make an
    // employee without history look as if he had arrears. It wipes the start period too, so
    // b140startarr is called again.
    tranregs() = TranRegisters{};
    b140startarr();
    b137arrearbal();
    EXPECT_EQ(tranregs().arrearsflag, QStringLiteral("N"));
}

// The start is period 5 of 2024. ABC's row in period 4 lies before it and the later row belongs to
// XYZ, so the answer is N until ABC gets a row in period 5 itself. That row is another employee's:
// the question is asked for the whole company.
TEST_F(TranReads, AnyArrearsLooksAtThisCompanyOnly)
{
    ctx().p7startarr = 524;
    addTran(2024, 4, {{"T1NET", 1.0}});
    addTran(2024, 6, {{"T1NET", 1.0}}, QStringLiteral("00001"), QStringLiteral("XYZ"));
    commit();
    b140startarr();
    b134anyarrears();
    EXPECT_EQ(tranregs().anyarrears, QStringLiteral("N"));
    addTran(2024, 5, {{"T1NET", 1.0}}, QStringLiteral("00002"));
    commit();
    b134anyarrears();
    EXPECT_EQ(tranregs().anyarrears, QStringLiteral("Y"));
}

TEST_F(TranReads, LookBackWritesTheYearBeforeTheLastPayWithNssa)
{
    Context& c = ctx();
    // The salary also fills T1NSSAI, gross and net, so one number identifies the row. The US$
    // columns hold the same 1.5 and 2.5 in each row, which tells them apart from the local NSSA
    // amounts.
    auto paid = [](double nssae, double nssac, const char* date, double salary) {
        return QVariantMap{{"T1NSSAE", nssae}, {"T1NSSAC", nssac}, {"T1NSSAI", salary}, {"T1PAYDATE", date}, {"T1SALARY", salary},
                           {"T1GROSS", salary}, {"T1NET", salary}, {"T1USDNSSAE", 1.5}, {"T1USDNSSAC", 2.5}};
    };
    addTran(2024, 4, paid(30, 30, "30/04/2024", 1000));   // the last pay date
    addTran(2024, 3, paid(20, 20, "29/03/2024", 900));    // paid in US$ only (mode "A")
    addTran(2024, 2, paid(0, 0, "29/02/2024", 800));      // no NSSA: left out
    addTran(2023, 6, paid(10, 10, "30/06/2023", 700));    // 305 days before: in
    addTran(2023, 4, paid(10, 10, "30/04/2023", 600));    // 366 days before: out
    addTran(2024, 3, paid(55, 55, "29/03/2024", 999), QStringLiteral("00001"), QStringLiteral("XYZ"));
    // 31/05/2023 is 335 days before the last pay date, so the archived row is in. Its month is
    // written with one digit, and the look-back must store the date as 31/05/2023.
    addArchive(2023, 5, {{"X4NSSAE", 5.0}, {"X4NSSAC", 6.0}, {"X4NSSAI", 7.0}, {"X4PAYDATE", "31/5/2023"}, {"X4SALARY", 650.0}});
    // Period 3 is marked as paid in US$ only and period 4 is not, which decides the columns that
    // their NSSA amounts go to below.
    addTotals(2024, 3, QStringLiteral("A"));
    addTotals(2024, 4, QStringLiteral("E"));
    // A row of another employee under the sequence the look-back writes is left alone; its own
    // earlier rows are replaced.
    insertRow(QStringLiteral("QVTEMP"), {{"T4COMP", "ABC"}, {"T4NUMBER", "00001"}, {"T4SEQ", 1}, {"T4AMT1", 123.0}});
    insertRow(QStringLiteral("QVTEMP"), {{"T4COMP", "ABC"}, {"T4NUMBER", "00002"}, {"T4SEQ", 1}, {"T4AMT1", 77.0}});
    commit();
    c.d3birth = QStringLiteral("15/06/1960");
    c.m1ppt = QStringLiteral("  1");
    // With the switch on N the employee's end date is not asked for; the leavers' test below sets
    // it to Y.
    tranregs().lookbackswitch = QStringLiteral("N");
    b120tranlast12();

    EXPECT_EQ(c.lasttrandate, QStringLiteral("30/04/2024"));
    // The 64th and 65th birthdays follow from the birth date: 1960 + 64 = 2024 and 1960 + 65 =
    // 2025, with day and month kept.
    EXPECT_EQ(tranregs().age64date, QStringLiteral("15/06/2024"));
    EXPECT_EQ(tranregs().age65date, QStringLiteral("15/06/2025"));
    const auto rows = tempRows();
    std::vector<TempRow> mine;
    // The two rows inserted beforehand have no name, so the name picks out what the look-back
    // itself wrote.
    for (const auto& r : rows)
        if (r.name == QLatin1String("Moyo")) mine.push_back(r);
    ASSERT_EQ(mine.size(), 4u);
    // QVTRAN in key order, then the archive.
    EXPECT_EQ(mine[0].date, QStringLiteral("30/06/2023"));
    EXPECT_EQ(mine[1].date, QStringLiteral("29/03/2024"));
    EXPECT_EQ(mine[2].date, QStringLiteral("30/04/2024"));
    // The archived row comes last although its date is the earliest, so readers of QVTEMP cannot
    // take the sequence for date order.
    EXPECT_EQ(mine[3].date, QStringLiteral("31/05/2023"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mine[size_t(i)].seq, i + 1);
    EXPECT_EQ(mine[0].first, QStringLiteral("Tendai"));
    EXPECT_EQ(mine[0].ppt, QStringLiteral("  1"));
    // Mode "A": the NSSA amounts are the US$ columns.
    EXPECT_DOUBLE_EQ(mine[1].a1, 0);
    // The 20 comes from T1NSSAE itself: in this mode the plain columns already hold US$, and the
    // 1.5 in T1USDNSSAE is not used.
    EXPECT_DOUBLE_EQ(mine[1].a4, 20);
    EXPECT_DOUBLE_EQ(mine[1].a5, 20);
    EXPECT_DOUBLE_EQ(mine[1].a3, 900);
    // Other modes: local NSSA in 1 and 2, the US$ NSSA in 4 and 5.
    EXPECT_DOUBLE_EQ(mine[2].a1, 30);
    EXPECT_DOUBLE_EQ(mine[2].a2, 30);
    EXPECT_DOUBLE_EQ(mine[2].a4, 1.5);
    EXPECT_DOUBLE_EQ(mine[2].a5, 2.5);
    EXPECT_DOUBLE_EQ(mine[3].a1, 5);
    EXPECT_DOUBLE_EQ(mine[3].a3, 7);
    EXPECT_DOUBLE_EQ(tranregs().lookbacksalary, 1000);
    // The register is left at the last sequence number written, here 4 for four rows.
    EXPECT_EQ(tranregs().lookbackseq, 4);
    // The other employee's row is still there.
    size_t others = 0, stale = 0;
    for (const auto& r : rows) {
        if (r.a1 == 77) ++others;
        // The old row of 123 used sequence 1 of the same employee; it must be gone, not left
        // beside the new rows.
        if (r.a1 == 123) ++stale;
    }
    EXPECT_EQ(others, 1u);
    EXPECT_EQ(stale, 0u);
    EXPECT_TRUE(tempRows(QStringLiteral("XYZ")).empty());
}

TEST_F(TranReads, LookBackOfLeaversOnlyForAnEndDateInTheRange)
{
    Context& c = ctx();
    addTran(2024, 2, {{"T1NSSAE", 10.0}, {"T1NSSAC", 10.0}, {"T1PAYDATE", "29/02/2024"}, {"T1GROSS", 100.0}, {"T1NET", 90.0}});
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"));
    addPeriod(QStringLiteral("ABC"), 2024, 2, QStringLiteral("26/02/2024"), QStringLiteral("29/02/2024"));
    addPeriod(QStringLiteral("ABC"), 2024, 3, QStringLiteral("25/03/2024"), QStringLiteral("31/03/2024"));
    commit();
    // With the switch on Y, rows are written only if the end date falls within the chosen periods,
    // here 2 to 3. The end of period 1 is already outside, the last day of period 3 is still
    // inside, and a blank end date gives no rows.
    tranregs().lookbackswitch = QStringLiteral("Y");
    c.fromperiod = 2;
    c.toperiod = 3;
    struct Case {
        const char* end;
        size_t rows;
    } cases[] = {{"", 0}, {"31/01/2024", 0}, {"15/02/2024", 1}, {"31/03/2024", 1}, {"01/04/2024", 0}};
    for (const Case& k : cases) {
        // Removes the rows of the previous case, which would otherwise be counted in a case that
        // expects 0.
        exec(QStringLiteral("delete from qvtemp"));
        commit();
        c.d3end = QLatin1String(k.end);
        b120tranlast12();
        EXPECT_EQ(tempRows().size(), k.rows) << k.end;
    }
}

TEST_F(TranReads, WindowStartsAtThePreviousYearsPeriodOfTheSameMonth)
{
    const char* ends2023[] = {"31/01/2023", "28/02/2023", "31/03/2023", "30/04/2023"};
    for (int p = 1; p <= 4; ++p) addPeriod(QStringLiteral("ABC"), 2023, p, QString(), QLatin1String(ends2023[p - 1]));
    // With three updates, period 3 of 2024 is looked up. It ends in February, and the period of
    // 2023 ending in that month is period 2, so the window starts there. Months are compared, not
    // days: 29/02 has to meet 28/02.
    addPeriod(QStringLiteral("ABC"), 2024, 3, QString(), QStringLiteral("29/02/2024"));
    // XYZ has no period ending in February 2023; its row must not affect ABC's window.
    addPeriod(QStringLiteral("XYZ"), 2023, 3, QString(), QStringLiteral("31/01/2023"));
    commit();
    // No updates yet gives period 1, and so does 5, for which 2024 has no period on file.
    struct Case {
        int updates, expect;
    } cases[] = {{0, 1}, {3, 2}, {5, 1}};
    for (const Case& k : cases) {
        ctx().yearupdates = k.updates;
        b173last12months();
        EXPECT_EQ(tranregs().windowstart, k.expect) << k.updates;
    }
}

TEST_F(TranReads, UsdMarksAndDependantsAidOfTheYear)
{
    addTran(2024, 1, {{"T1ANYUSD", "Y"}, {"T1MEDAIDDEP", 10.0}, {"T1UMEDAIDDEP", 1.0}, {"T1SEM", "1"}});
    addTran(2024, 2, {{"T1ANYUSD", "N"}, {"T1MEDAIDDEP", 20.0}, {"T1UMEDAIDDEP", 2.0}, {"T1SEM", "2"}});
    addTran(2023, 2, {{"T1ANYUSD", "Y"}, {"T1MEDAIDDEP", 500.0}});
    addTran(2024, 1, {{"T1ANYUSD", "N"}, {"T1MEDAIDDEP", 700.0}}, QStringLiteral("00001"), QStringLiteral("XYZ"));
    commit();
    b127findrtgs();
    EXPECT_EQ(tranregs().periodanyusd[1], QStringLiteral("Y"));
    EXPECT_EQ(tranregs().periodanyusd[2], QStringLiteral("N"));
    // A period without a row keeps an empty mark, which is distinct from a stored N.
    EXPECT_EQ(tranregs().periodanyusd[3], QString());
    // No semester is chosen yet, so both periods of 2024 count: 10 + 20 = 30 local and 1 + 2 = 3
    // in US$.
    b128medaiddep();
    EXPECT_DOUBLE_EQ(tranregs().medaiddeptotal, 30);
    EXPECT_DOUBLE_EQ(tranregs().umedaiddeptotal, 3);
    EXPECT_DOUBLE_EQ(tranregs().medaiddepbyperiod[2], 20);
    EXPECT_DOUBLE_EQ(tranregs().medaiddepbysem[1], 10);
    // Limits the total to semester 2, which leaves the 20 of period 2. The entry of period 1 must
    // go back to 0, so the second call may not keep what the first one filled in.
    tranregs().medaidsemester = 2;
    b128medaiddep();
    EXPECT_DOUBLE_EQ(tranregs().medaiddeptotal, 20);
    EXPECT_DOUBLE_EQ(tranregs().medaiddepbyperiod[1], 0);
}

TEST_F(TranReads, CrossRateConvertsNssaOfUsdOnlyPeriods)
{
    addTotals(2024, 3, QStringLiteral("A"));
    setTotals(2024, 3, QStringLiteral("c7crossrate = ?"), {25.5});
    addTotals(2024, 4, QStringLiteral("E"));
    setTotals(2024, 4, QStringLiteral("c7crossrate = ?"), {26.0}, QStringLiteral("999"));
    commit();
    TranRegisters& r = tranregs();
    r.rowyear = 2024;
    r.rowperiod = 3;
    // The routine converts these registers in place: at 25.5 the 2 becomes 51. Calling it twice
    // for one row would convert twice, which is why the amount is set again before period 4.
    r.rownssae = 10.01;
    r.rownssac = 2;
    b119rtgsamt();
    EXPECT_EQ(ctx().periodmode, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(r.costrate, 25.5);
    EXPECT_DOUBLE_EQ(r.rownssae, 255.25);   // 255.255: the half cent goes down
    EXPECT_DOUBLE_EQ(r.rownssac, 51);
    r.rowperiod = 4;
    r.rownssae = 10;
    b119rtgsamt();
    EXPECT_EQ(ctx().periodmode, QStringLiteral("E"));
    // Mode E means the amount is already in local currency, so the 10 stays as it is.
    EXPECT_DOUBLE_EQ(r.rownssae, 10);
}

TEST_F(TranReads, LookBackMarksAndFilters)
{
    auto paid = [](double nssae, const char* date, double salary) {
        return QVariantMap{{"T1NSSAE", nssae}, {"T1PAYDATE", date}, {"T1SALARY", salary}, {"T1GROSS", salary}, {"T1NET", salary}};
    };
    addTran(2024, 4, paid(30, "30/04/2024", 1000));
    addTran(2024, 3, paid(0, "29/03/2024", 900));
    addTran(2023, 4, paid(10, "30/04/2023", 600));
    addTran(2023, 6, paid(10, "30/06/2023", 700));
    commit();
    b124last12aswas();
    commit();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1year, t1period, t1divideby from qvtran where t1comp = 'ABC' order by "
                                                    "t1year, t1period"));
    std::vector<QString> marks;
    while (q.next()) marks.push_back(q.value(2).toString().trimmed());
    // In order of year and period: 2023/4 is 366 days before the last pay date and gets N, 2023/6
    // is within the year and gets Y, 2024/3 has no NSSA and gets N, and 2024/4 is the last pay
    // itself.
    EXPECT_EQ(marks, (std::vector<QString>{"N", "Y", "N", "Y"}));
    EXPECT_DOUBLE_EQ(tranregs().lookbacksalary, 1000);
    Table& t = dm().qvtrantbl;
    dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {QStringLiteral("ABC"), QStringLiteral("00001")});
    t.ensureOpen();
    // Of the four stored rows the table shows the two marked Y, even before b125last12filter is
    // called; calling it must keep that count.
    EXPECT_EQ(t.recordCount(), 2);
    b125last12filter();
    EXPECT_EQ(t.recordCount(), 2);
}

} // namespace
