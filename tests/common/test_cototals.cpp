// Company totals, control totals, codes in use, bonus runs and release stamps on a company database.
#include "common/codesinuse.h"
#include "common/companytest.h"
#include "common/cototals.h"
#include "common/release.h"
#include "platform/settings.h"
#include "support/fixtures.h"

namespace {

using namespace qv;
using qvtest::CompanyTest;

class Totals : public CompanyTest {
protected:
    // Adds one control row for ABC. The deduction side may be left out and is then 0, and a
    // currency letter left out is stored as NULL, not as an empty string.
    void control(const char* ppt, int year, int period, int seq, int acode, int anum, double aamt, int dcode = 0,
                 int dnum = 0, double damt = 0, const char* amoney = nullptr, const char* dmoney = nullptr)
    {
        // The quantities are fixed in the statement, 1 for the allowance and 2 for the deduction,
        // so the twelve bound values skip those two columns. Keep the list below in step with the
        // question marks.
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt, "
                            "c6aqty, c6dcode, c6dnum, c6damt, c6dqty, c6amoney, c6dmoney) "
                            "values ('ABC', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 2, ?, ?)"),
             {QString::fromLatin1(ppt), year, period, seq, acode, anum, aamt, dcode, dnum, damt,
              amoney ? QVariant(QString::fromLatin1(amoney)) : QVariant(), dmoney ? QVariant(QString::fromLatin1(dmoney)) : QVariant()});
    }
    // A column name cannot be bound as a parameter, so it is joined into the text; pay point and
    // period are bound. A NULL column reads as 0.
    double cotots(const char* column, const char* ppt, int period)
    {
        return scalar(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from qvcotots where c7comp = 'ABC' and "
                                                                                        "c7ppt = ? and c7taxyear = 2024 and c7period = ?"),
                      {QString::fromLatin1(ppt), period})
            .toDouble();
    }
};

TEST_F(Totals, ReadingACompanyTotalRow)
{
    addTotals(2024, 3, QString());
    // The quantities differ so that the sums can be told apart: transferqty is 2 + 3 = 5 and
    // mobileqty is 4 + 5 = 9.
    setTotals(2024, 3, QStringLiteral("c7bank = ?, c7otfrsqty = ?, c7ntfrqty = ?, c7ecoqty = ?, c7textaqty = ?, c7rel = ?, "
                                      "c7zigused = ?, c7cfgross = ?"),
              {10, 2, 3, 4, 5, QStringLiteral("7.9.9.1"), QStringLiteral("Y"), 1234.5});
    addTotals(2024, 4, QString());
    addTotals(2025, 1, QStringLiteral("A"));
    Context& c = ctx();
    // The row is picked by pay point, year and period from the context; 999 is the company total.
    c.c7ppt = QStringLiteral("999");
    c.viewperiod = 3;
    a315readcotots();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.c7bank, 10);
    EXPECT_EQ(c.transferqty, 5);
    EXPECT_EQ(c.mobileqty, 9);
    EXPECT_EQ(c.c7rel, QStringLiteral("7.9.9.1"));
    EXPECT_DOUBLE_EQ(c.c7cfgross, 1234.5);
    EXPECT_EQ(c.zigused, QStringLiteral("Y"));
    EXPECT_EQ(c.localname, QStringLiteral("ZWG"));
    EXPECT_EQ(c.c7usenostra, QStringLiteral("N"));   // empty reads as N
    EXPECT_EQ(c.q1flag67, QStringLiteral("P"));
    EXPECT_EQ(c.periodmode, QStringLiteral("N"));

    // This row has no c7zigused set. In 2024 that reads as N and the local currency is named ZWL.
    c.viewperiod = 4;
    a315readcotots();
    EXPECT_EQ(c.zigused, QStringLiteral("N"));
    EXPECT_EQ(c.localname, QStringLiteral("ZWL"));

    // Here c7zigused is not set either, but in 2025 the answer is Y and ZWG: for a blank flag the
    // year decides.
    c.viewyear = 2025;
    c.viewperiod = 1;
    a315readcotots();
    EXPECT_EQ(c.zigused, QStringLiteral("Y"));
    EXPECT_EQ(c.localname, QStringLiteral("ZWG"));

    c.viewperiod = 9;   // missing: counts cleared, the defaults applied
    a315readcotots();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(c.c7bank, 0);
    EXPECT_EQ(c.transferqty, 0);
    // The year is still 2025, so ZWG is the default even without a row.
    EXPECT_EQ(c.localname, QStringLiteral("ZWG"));
}

TEST_F(Totals, DualPayslipsOfARun)
{
    addTotals(2024, 2, QStringLiteral("E"));
    // Both counts are above zero, as in a run that printed payslips in two currencies.
    setTotals(2024, 2, QStringLiteral("c7rtnosalary = ?, c7nstnoamt = ?"), {3, 4});
    Context& c = ctx();
    c.c7ppt = QStringLiteral("999");
    c.viewperiod = 2;
    c.p7flag68 = QStringLiteral("S");
    c.p7flag122 = QStringLiteral("E");
    a315readcotots();
    EXPECT_EQ(c.dualpayslips, QStringLiteral("Y"));
    // The row stays the same; only p7flag122 changes, so it alone turns the answer to N.
    c.p7flag122 = QStringLiteral("C");
    a315readcotots();
    EXPECT_EQ(c.dualpayslips, QStringLiteral("N"));
}

TEST_F(Totals, CarriedForwardTotalsPerPayPoint)
{
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '001', 'Farm')"));
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '999', 'Totals')"));
    // gross and net hold the figures of the whole period. The rt pair is the local part and the
    // nst pair the US$ part, both used only for a period paid in two currencies.
    struct Row { const char* ppt; int period; double gross, net, rtgross, rtnet, nstgr, nstnet; };
    const Row rows[] = {
        {"001", 1, 100, 80, 0, 0, 0, 0},    {"999", 1, 100, 80, 0, 0, 0, 0},     // period 1 in local currency
        {"001", 2, 50, 40, 0, 0, 0, 0},     {"999", 2, 50, 40, 0, 0, 0, 0},      // period 2 in US$
        {"001", 3, 900, 700, 300, 250, 60, 45}, {"999", 3, 900, 700, 300, 250, 60, 45},   // period 3 in both
        {"001", 4, 1, 1, 1, 1, 1, 1},                                            // not updated yet
    };
    for (const Row& r : rows) {
        addTotals(2024, r.period, QString(), QString::fromLatin1(r.ppt));
        setTotals(2024, r.period, QStringLiteral("c7gross = ?, c7net = ?, c7rtgross = ?, c7rtnet = ?, c7nstgr = ?, c7nstnet = ?"),
                  {r.gross, r.net, r.rtgross, r.rtnet, r.nstgr, r.nstnet}, QString::fromLatin1(r.ppt));
    }
    Context& c = ctx();
    // Period 4 lies beyond this, so its row of ones must be left out; taking it in would make the
    // sums below too high.
    c.yearupdates = 3;
    c.p7flag122 = QStringLiteral("N");
    // One period of each kind: N is local, A is US$ and E is both. The letter decides which
    // columns of a period are added to which total.
    c.periodcurrency[1] = QStringLiteral("N");
    c.periodcurrency[2] = QStringLiteral("A");
    c.periodcurrency[3] = QStringLiteral("E");
    a319accumbfwds();

    ASSERT_EQ(payPointSlots().size(), 2u);
    const CarriedForward& farm = carriedForwardTotals()[0];
    // Period 1 in full plus the local part of period 3: 100 + 300 = 400 gross, and 80 + 250 = 330
    // net.
    EXPECT_DOUBLE_EQ(farm.localGross, 400);
    EXPECT_DOUBLE_EQ(farm.localNet, 330);
    // Period 2 in full plus the US$ part of period 3: 50 + 60 = 110 gross, and 40 + 45 = 85 net.
    EXPECT_DOUBLE_EQ(farm.usdGross, 110);
    EXPECT_DOUBLE_EQ(farm.usdNet, 85);
    // The total adds the c7gross column of each updated period whatever its currency: 100 + 50 +
    // 900 = 1050.
    EXPECT_DOUBLE_EQ(farm.totalGross, 1050);
    // Pay point 001 is the only one beside the company total, so the same figures are expected in
    // both rows.
    for (const char* ppt : {"001", "999"}) {
        EXPECT_DOUBLE_EQ(cotots("c7zwlcfgross", ppt, 3), 400) << ppt;
        EXPECT_DOUBLE_EQ(cotots("c7zwlcfnet", ppt, 3), 330) << ppt;
        EXPECT_DOUBLE_EQ(cotots("c7nstcfgross", ppt, 3), 110) << ppt;
        EXPECT_DOUBLE_EQ(cotots("c7nstcfnet", ppt, 3), 85) << ppt;
        EXPECT_DOUBLE_EQ(cotots("c7cfgross", ppt, 3), 400) << ppt;   // local mode: the local values
        EXPECT_DOUBLE_EQ(cotots("c7cfgross", ppt, 2), 0) << ppt;     // only the last updated period is written
    }
}

TEST_F(Totals, MissingCompanyTotalControlRowsAreRebuilt)
{
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"));
    addPeriod(QStringLiteral("ABC"), 2024, 2, QStringLiteral("25/02/2024"), QStringLiteral("29/02/2024"));
    // period 1: the totals line with code number 200 exists, so the period is left alone
    control("001", 2024, 1, 5, 5, 2, 100);
    control("999", 2024, 1, 200, 0, 0, 0, 200, 1, 10);
    // period 2: two pay points, no company-total rows
    control("001", 2024, 2, 5, 5, 2, 100, 7, 1, 30);
    // This row has no deduction, while the one for 001 has code 7. The rebuilt row must take its
    // deduction code from the row that has one.
    control("002", 2024, 2, 5, 5, 3, 150);
    control("002", 2024, 2, 9, 9, 0, 0);      // no employees: not rebuilt
    e106fixcontrol();
    // Still just the totals line. A rebuild of period 1 would have added a second row, for
    // sequence 5.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcontrol where c6ppt = '999' and c6period = 1")).toInt(), 1);
    // Sequence 5 is rebuilt and sequence 9 is not, which leaves one row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcontrol where c6ppt = '999' and c6period = 2")).toInt(), 1);
    // The pay points are added up: amounts 100 + 150 = 250, and employees 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c6aamt from qvcontrol where c6ppt = '999' and c6period = 2 and c6seq = 5")).toDouble(), 250);
    EXPECT_EQ(scalar(QStringLiteral("select c6anum from qvcontrol where c6ppt = '999' and c6period = 2 and c6seq = 5")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("select c6dnum from qvcontrol where c6ppt = '999' and c6period = 2 and c6seq = 5")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select c6acode from qvcontrol where c6ppt = '999' and c6period = 2 and c6seq = 5")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("select c6dcode from qvcontrol where c6ppt = '999' and c6period = 2 and c6seq = 5")).toInt(), 7);
}

TEST_F(Totals, CurrencyOfEachCodeAndPeriod)
{
    // The allowance and the deduction of one row carry different letters, so a swap of the two
    // sides would show.
    control("999", 2024, 1, 5, 5, 2, 100, 12, 1, 10, "U", "Z");
    control("999", 2024, 3, 5, 5, 2, 100, 0, 0, 0, "Z", nullptr);   // beyond the updates
    Context& c = ctx();
    c.yearupdates = 2;
    e122controlrates();
    // Both tables are indexed by code first and period second.
    EXPECT_EQ(c.allowmoney[5][1], 'U');
    EXPECT_EQ(c.dednmoney[12][1], 'Z');
    // X marks a code without a known currency in a period. Period 2 has no row, and period 3 has
    // one but lies beyond yearupdates.
    EXPECT_EQ(c.allowmoney[5][2], 'X');
    EXPECT_EQ(c.allowmoney[5][3], 'X');
    // A cell far from the rows above: the X must be filled in across the tables, not just where
    // codes occur.
    EXPECT_EQ(c.allowmoney[422][199], 'X');
}

TEST_F(Totals, ControlTotalFilters)
{
    control("001", 2024, 2, 5, 5, 2, 100);
    control("002", 2024, 2, 5, 5, 3, 150);
    control("003", 2024, 2, 5, 5, 3, 150);
    control("002", 2024, 2, 7, 0, 0, 0, 7, 1, 30);
    // Same pay point, period and code but another company; it would raise the counts below if the
    // filter forgot the company.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum) "
                        "values ('XYZ', '002', 2024, 2, 5, 5, 9)"));
    Context& c = ctx();
    c.c2period = 2;
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.codekind = QStringLiteral("A");
    c.allowcode = 5;
    a323currcontrol();
    EXPECT_EQ(c.anyrows, QStringLiteral("Y"));
    // Pay points 001 and 002 with code 5. Pay point 003 is outside the range, and the code 7 row
    // of 002 has no allowance.
    EXPECT_EQ(dm().qvcontroltbl.recordCount(), 2);
    c.allowcode = 6;
    a323currcontrol();
    EXPECT_EQ(c.anyrows, QStringLiteral("N"));

    // This filter is given a range of periods and takes the kind from kindletter, where the call
    // above was given c2period and codekind.
    c.fromperiod = 1;
    c.toperiod = 3;
    c.kindletter = QStringLiteral("A");
    c.allowcode = 5;
    c.toppt = QStringLiteral("003");
    e117filtercontroltotals();
    // Widening the range to pay point 003 brings in its row as well.
    EXPECT_EQ(dm().qvcontroltbl.recordCount(), 3);
    // B turns the filter to the deduction side, where only the row of pay point 002 has code 7.
    c.kindletter = QStringLiteral("B");
    c.dedncode = 7;
    e117filtercontroltotals();
    EXPECT_EQ(dm().qvcontroltbl.recordCount(), 1);
    e119firstcdedn();
    EXPECT_EQ(c.dedncode, 7);

    // Looks for one pay point's row, with the deduction kind and period 2 still set from the steps
    // above.
    c.c7ppt = QStringLiteral("002");
    c.dedncode = 7;
    a325rdcontrol();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
}

TEST_F(Totals, PayPointsWithControlTotals)
{
    // All three pay points exist and are marked for printing, so the single one left below is due
    // to the control totals alone.
    for (const char* p : {"001", "002", "003"})
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1print) values ('ABC', ?, 'Y')"), {QString::fromLatin1(p)});
    control("002", 2024, 2, 5, 5, 3, 150);
    Context& c = ctx();
    c.fromperiod = 1;
    c.toperiod = 3;
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("003");
    c.kindletter = QStringLiteral("A");
    c.allowcode = 5;
    e115checkcontrolppts();
    Table& ppt = dm().qvppttbl;
    ppt.first();
    ASSERT_EQ(ppt.recordCount(), 1);
    EXPECT_EQ(ppt.field(QStringLiteral("p1ppt")).asString(), QStringLiteral("002"));
    // rowamount is left with the amount of the matching control row.
    EXPECT_DOUBLE_EQ(c.rowamount, 150);
}

TEST_F(Totals, BonusWithoutARate)
{
    // Only code 30 has type X. Code 5 is an ordinary allowance in a period whose rate is 1, which
    // must not raise the flag.
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type) values ('ABC', 30, 'X')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type) values ('ABC', 5, 'O')"));
    control("999", 2024, 1, 5, 5, 2, 100);
    control("999", 2024, 2, 30, 30, 2, 100);
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"), 1.0);
    addPeriod(QStringLiteral("ABC"), 2024, 2, QStringLiteral("25/02/2024"), QStringLiteral("29/02/2024"), 8500);
    a327checkxmas();
    EXPECT_EQ(ctx().bonusnorate, QStringLiteral("N"));
    // A rate of 1 counts as no rate. With 8500 the bonus in period 2 was accepted; now the same
    // bonus sets the flag.
    exec(QStringLiteral("update qvcodates set c3crossrate = 1 where c3period = 2"));
    a327checkxmas();
    EXPECT_EQ(ctx().bonusnorate, QStringLiteral("Y"));
}

TEST_F(Totals, CodesInUseAreListedOnce)
{
    // Codes 5 and 12 come back in period 2 and must still be listed once.
    control("999", 2024, 1, 5, 5, 2, 100, 12, 1, 10);
    control("999", 2024, 2, 5, 5, 2, 100, 12, 1, 10);
    control("999", 2024, 2, 110, 110, 1, 10, 95, 1, 10);
    control("999", 2024, 2, 250, 250, 1, 10, 115, 1, 10);
    control("999", 2024, 3, 40, 40, 0, 0, 0, 0, 0);    // no employees
    control("001", 2024, 2, 60, 60, 1, 10);            // a pay point row
    Context& c = ctx();
    c.periodrange = QStringLiteral("Y");
    // A marker value: the routine must leave kindletter as it found it.
    c.kindletter = QStringLiteral("Q");
    m93storecodes();
    EXPECT_EQ(c.allowcodecount, 3);
    // The lists are filled from index 1, in ascending order of code.
    EXPECT_EQ(c.allowcodes[1], 5);
    EXPECT_EQ(c.allowcodes[2], 110);
    EXPECT_EQ(c.allowcodes[3], 250);
    EXPECT_EQ(c.dedncodecount, 3);
    // allowused is indexed by the code itself, unlike allowcodes, which is indexed by position.
    EXPECT_EQ(c.allowused[5], QStringLiteral("Y"));
    EXPECT_EQ(c.allowused[40], QStringLiteral("N"));
    EXPECT_EQ(c.kindletter, QStringLiteral("Q"));

    c.listedcodesonly = QStringLiteral("Y");
    m93storecodes();
    EXPECT_EQ(c.allowcodecount, 2);   // 110 is not a listed allowance code
    // Leaving out 110 closes the gap: 250 moves from position 3 to 2. The lists are therefore
    // rebuilt on each call.
    EXPECT_EQ(c.allowcodes[2], 250);
    EXPECT_EQ(c.dedncodecount, 2);    // 95 is not a listed deduction code
    EXPECT_EQ(c.dedncodes[2], 115);

    c.listedcodesonly = QStringLiteral("N");
    // With the range off, only the period in fromperiod is read. Period 1 has just code 5, so the
    // count falls to 1.
    c.periodrange = QStringLiteral("N");
    c.modeflag = QStringLiteral("Y");
    c.fromperiod = 1;
    m93storecodes();
    EXPECT_EQ(c.allowcodecount, 1);
}

TEST_F(Totals, BonusRunsAndFinalRuns)
{
    Context& c = ctx();
    c.yearupdates = 3;
    c.c2period = 4;
    c.c2paydate = QStringLiteral("25/02/2024");
    c.mixedcurrency = true;
    // Each period gets a totals row, but period 3 is given no c7bonusrun below.
    for (int p = 1; p <= 4; ++p)
        addTotals(2024, p, QStringLiteral("E"));
    setTotals(2024, 1, QStringLiteral("c7bonusrun = 'N'"), {});
    setTotals(2024, 2, QStringLiteral("c7bonusrun = 'Y'"), {});
    setTotals(2024, 4, QStringLiteral("c7bonusrun = 'N'"), {});   // the current period
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"), 1.0, QStringLiteral("Y"));
    // Period 1 gets a separate US$ final flag, U, so that it can be told apart from its c3finalfds
    // of Y.
    exec(QStringLiteral("update qvcodates set c3zfinalfds = 'U' where c3period = 1"));
    addPeriod(QStringLiteral("ABC"), 2024, 2, QStringLiteral("10/02/2024"), QStringLiteral("10/02/2024"));
    addPeriod(QStringLiteral("ABC"), 2024, 3, QStringLiteral("24/02/2024"), QStringLiteral("29/02/2024"), 1.0, QStringLiteral("Y"));
    // A calendar row without a pay day. Its final flag of Y must not be picked up, as the last two
    // checks show.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3finalfds) values ('ABC', 2024, 4, 'Y')"));
    m101anybonuses();
    EXPECT_EQ(c.periodbonusrun[1], QStringLiteral("N"));
    EXPECT_EQ(c.periodbonusrun[2], QStringLiteral("Y"));
    EXPECT_EQ(c.periodbonusrun[4], QStringLiteral("N"));
    // Period 2 is a bonus run and period 3 has no flag, so neither counts as a non-bonus run.
    EXPECT_EQ(c.lastnonbonus, 1);   // period 4 is beyond the updates
    EXPECT_EQ(c.paydatemonth, 2);
    // The current pay date is in February. Periods 2 and 3 are both paid in that month, and period
    // 2 is the earlier.
    EXPECT_EQ(c.firstperiodofmonth, 2);
    EXPECT_EQ(c.periodpaymonth[3], 2);
    EXPECT_EQ(c.periodfinalfds[1], QStringLiteral("Y"));
    EXPECT_EQ(c.periodusdfinal[1], QStringLiteral("U"));
    // Period 3 has no separate US$ flag set here, and the Y of its general final flag is expected.
    EXPECT_EQ(c.periodusdfinal[3], QStringLiteral("Y"));
    EXPECT_EQ(c.periodfinalfds[2], QStringLiteral("N"));
    EXPECT_EQ(c.periodpaymonth[4], 0);   // no pay day: left as it was
    EXPECT_TRUE(c.periodfinalfds[4].isEmpty());
}

TEST_F(Totals, PreZigPeriodsOf2024)
{
    Context& c = ctx();
    c.yearupdates = 6;
    for (int p = 1; p <= 6; ++p) {
        addTotals(2024, p, QStringLiteral("E"));
        setTotals(2024, p, QStringLiteral("c7zigused = ?, c7rel = ?"), {p <= 3 ? QStringLiteral("N") : QStringLiteral("Y"), QStringLiteral("7.9.%1").arg(p)});
    }
    z70version();
    // Index 0 is a filler, so that the array lines up with periods counted from 1. The answer is
    // the reverse of c7zigused.
    const char* expected[] = {"", "Y", "Y", "Y", "N", "N", "N"};
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(c.periodprezig[size_t(p)], QString::fromLatin1(expected[p])) << p;
    EXPECT_EQ(c.anyprezig, QStringLiteral("Y"));
    // The release comes from the last updated period, period 6, and viewperiod is left there.
    EXPECT_EQ(c.relstamp, QStringLiteral("7.9.6"));
    EXPECT_EQ(c.viewperiod, 6);
}

TEST_F(Totals, PreZigPeriodsWithoutRows)
{
    Context& c = ctx();
    c.yearupdates = 5;
    addTotals(2024, 4, QStringLiteral("E"));
    addTotals(2024, 5, QStringLiteral("E"));
    setTotals(2024, 4, QStringLiteral("c7zigused = 'Y'"), {});
    setTotals(2024, 5, QStringLiteral("c7zigused = 'Y'"), {});
    z70version();
    // Periods 1 to 3 have no totals row, and in 2024 a missing row there counts as Y.
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(c.periodprezig[size_t(p)], QStringLiteral("Y")) << p;
    EXPECT_EQ(c.periodprezig[4], QStringLiteral("N"));
    EXPECT_EQ(c.anyprezig, QStringLiteral("Y"));

    // Outside 2024 the question does not arise: each period is marked X, replacing the letters of
    // the call before, and the overall flag goes back to N.
    c.viewyear = 2023;
    z70version();
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(c.periodprezig[size_t(p)], QStringLiteral("X")) << p;
    EXPECT_EQ(c.anyprezig, QStringLiteral("N"));
}

TEST_F(Totals, ConfiguredClientsTreatTheFirstThreePeriodsAsPreZig)
{
    qvtest::TempRoot root;
    // The company is second in the list, in lower case and after a blank, so the match has to
    // split, trim and ignore case.
    setSetting(QStringLiteral("Clients/PreZigCompanies"), QStringLiteral("xyz, abc"));
    Context& c = ctx();
    c.yearupdates = 3;
    for (int p = 1; p <= 3; ++p) {
        addTotals(2024, p, QStringLiteral("E"));
        // The rows say Y, which by itself would give N in periodprezig; only the setting can turn
        // it to Y.
        setTotals(2024, p, QStringLiteral("c7zigused = 'Y'"), {});
    }
    z70version();
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(c.periodprezig[size_t(p)], QStringLiteral("Y")) << p;
    // Emptying the setting takes effect on the next call, and the rows decide again.
    setSetting(QStringLiteral("Clients/PreZigCompanies"), QString());
    z70version();
    EXPECT_EQ(c.periodprezig[1], QStringLiteral("N"));
}

TEST_F(Totals, ReleaseOfA2025PeriodAndOfTheWcifRun)
{
    Context& c = ctx();
    c.viewyear = 2025;
    c.c7rel = QStringLiteral("7.9.9.14");
    z77payeversion();
    EXPECT_EQ(c.payenewrule, QStringLiteral("N"));
    c.c7rel = QStringLiteral("7.9.9.1");
    z77payeversion();
    EXPECT_EQ(c.payenewrule, QStringLiteral("Y"));
    // Same stamp as before, but the rule applies to 2025 and not to 2024.
    c.viewyear = 2024;
    z77payeversion();
    EXPECT_EQ(c.payenewrule, QStringLiteral("N"));

    addTotals(2025, 2, QStringLiteral("A"));
    setTotals(2025, 2, QStringLiteral("c7rel = '7.9.5.3'"), {});
    c.viewyear = 2025;
    c.viewperiod = 2;
    z81wcifversion();
    EXPECT_EQ(c.relstamp, QStringLiteral("7.9.5.3"));
    // The routine chooses the company total row itself; the test does not set c7ppt.
    EXPECT_EQ(c.c7ppt, QStringLiteral("999"));
}

} // namespace
