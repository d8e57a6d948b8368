// Pay points: the pay-point table and its repairs, look-ups, the single-pay-point flag, the short
// name, the capacity of the table and the pay points that have control totals, on a company
// database that holds a second company whose rows must stay as they are.
#include "codes/paypoints.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

// Fixture for the pay-point routines. They take their input from and leave their results in the
// shared qv::ctx() and qv::vars(), so a test sets context members, calls a routine and then checks
// both the context and the stored qvppt rows.
class PayPointTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The table object is reached through qv::dm() and not owned by the fixture, so its filter
        // is cleared here instead of relying on what an earlier test left behind. A leftover
        // filter would hide rows from the routines.
        qv::dm().qvppttbl.setFiltered(false);
        qv::dm().qvppttbl.setFilter(QString());
        // This is the value the load puts into an empty p1paidhere. Tests that need a pay point
        // with a frequency of its own store something different, such as W.
        qv::ctx().c2paid = QStringLiteral("M");
        // The other company sorts first and carries rows the load would repair in ABC.
        addPayPoint(OTHER, QStringLiteral("7"), {{"P1DESC", QStringLiteral(".Other/Farm")}, {"P1PRINT", QStringLiteral("Y")}});
        // A "999" row for the second company as well, so a routine that looks for "999" without
        // checking the company would find the wrong one.
        addPayPoint(OTHER, QStringLiteral("999"), {{"P1PRINT", QStringLiteral("Y")}});
    }
    // Folds the second company's rows into one value that can be compared before and after a call.
    // The coalesce calls matter: in SQL a null joined with || makes the whole expression null, and
    // list() would then skip that row. Only code, description, print mark and p1nostra are
    // compared.
    QStringList otherRows() { return storedRow(QStringLiteral("select list(p1ppt || '|' || coalesce(p1desc,'') || '|' || coalesce(p1print,'') || '|' || coalesce(p1nostra,'')) from qvppt where p1comp = ?"), {OTHER}); }
    // Reads one column of an ABC row. The column name is pasted in because SQL cannot bind an
    // identifier, while the values are bound. Trimming removes the padding of fixed-width columns
    // but also leading spaces, so this is no use for checking how a code is justified.
    QString pptText(const QString& column, const QString& ppt)
    {
        return scalar(QStringLiteral("select %1 from qvppt where p1comp = ? and p1ppt = ?").arg(column), {ABC, ppt})
            .toString()
            .trimmed();
    }
};

TEST_F(PayPointTest, LoadRepairsRowsAndFillsTheTable)
{
    qv::Context& c = qv::ctx();
    // Supplies the account for a pay point whose bank is 0. Pay point "1" below has bank 0 and
    // branch 3, and the table must end with 5, 12 and 4455667788: the whole account is replaced,
    // so the row's own branch 3 is not kept.
    exec(QStringLiteral("insert into qvcobank (b4comp, b4bank, b4branch, b4acno) values (?, ?, ?, ?)"),
         {ABC, 5, 12, QStringLiteral("4455667788")});
    addPayPoint(ABC, QStringLiteral("1"), {{"P1DESC", QStringLiteral(".North/South Farm")}, {"P1BANK", 0}, {"P1BRANCH", 3},
                                           {"P1PRINT", QStringLiteral("Y")}, {"P1COUNT1", 9}});
    // Has its own bank, percentage, switches and frequency, so it shows that the load leaves
    // filled values alone, where "1" shows the empty ones being filled.
    addPayPoint(ABC, QStringLiteral(" 20"), {{"P1BANK", 7}, {"P1BRANCH", 2}, {"P1BANKACNT", QStringLiteral("991")},
                                             {"P1PCENTSALARY", 50.0}, {"P1NOSTRA", QStringLiteral("Y")},
                                             {"P1SELECTNST", QStringLiteral("N")}, {"P1PAIDHERE", QStringLiteral("W")}});
    addPayPoint(ABC, QStringLiteral("999"));
    const QStringList otherBefore = otherRows();
    // With these flags the 50 percent of " 20" turns pctpptflag to Y.
    // PercentageFlagNeedsBothCurrenciesAndSplitMode uses the same percentage with p7flag122 at N
    // and gets N.
    c.p7flag122 = QStringLiteral("E");
    c.q1flag57 = QStringLiteral("Y");
    c.q1flag80 = QStringLiteral("Y");

    ASSERT_TRUE(qv::e00readppts());

    // Entries in the stored key order: "1" was stored after " 20" and is rewritten as it is read.
    EXPECT_EQ(c.pptcount, 2);
    // A space sorts before a digit, so the stored " 20" is read before "1". The rewritten code "
    // 1" would sort first, but the entry keeps the place in which it was read, so here it is entry
    // 2.
    EXPECT_EQ(c.ppttable[2].pptcode, QStringLiteral("  1"));
    EXPECT_EQ(c.ppttable[2].pptbank, 5);           // bank 0: the company's account
    EXPECT_EQ(c.ppttable[2].pptbranch, 12);
    EXPECT_EQ(c.ppttable[2].pptbankacnt, QStringLiteral("4455667788"));
    EXPECT_DOUBLE_EQ(c.ppttable[2].pptpcent, 100);  // 0 read as 100
    EXPECT_EQ(c.ppttable[2].pptselectnst, QStringLiteral("Y"));
    EXPECT_EQ(c.ppttable[1].pptcode, QStringLiteral(" 20"));
    EXPECT_EQ(c.ppttable[1].pptbank, 7);
    EXPECT_EQ(c.ppttable[1].pptbankacnt, QStringLiteral("991"));
    EXPECT_DOUBLE_EQ(c.ppttable[1].pptpcent, 50);
    EXPECT_EQ(c.ppttable[1].pptselectnst, QStringLiteral("N"));
    // The "999" entry follows the ordinary ones at pptcount + 1 and is not included in pptcount:
    // two pay points, so it stands at index 3.
    EXPECT_EQ(c.ppttable[3].pptcode, QStringLiteral("999"));
    EXPECT_EQ(c.pctpptflag, QStringLiteral("Y"));
    // Only " 20" is listed: its W differs from the company's M, while the empty p1paidhere of "1"
    // was filled with M.
    EXPECT_EQ(c.ownfreqcount, 1);
    EXPECT_EQ(c.ownfreqppt[1], QStringLiteral(" 20"));
    EXPECT_EQ(c.ownfreq[1], QStringLiteral("W"));

    // The stored rows: code right-justified, description cleaned, switches filled, marks reset.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1ppt = ?"), {ABC, QStringLiteral("  1")}).toInt(), 1);
    // The slash becomes a space and the leading dot goes. Because pptText trims, a dot turned into
    // a space would pass here too.
    EXPECT_EQ(pptText(QStringLiteral("p1desc"), QStringLiteral("  1")), QStringLiteral("North South Farm"));
    EXPECT_EQ(pptText(QStringLiteral("p1print"), QStringLiteral("  1")), QStringLiteral("N"));
    EXPECT_EQ(pptText(QStringLiteral("p1count1"), QStringLiteral("  1")), QStringLiteral("0"));
    EXPECT_EQ(pptText(QStringLiteral("p1nostra"), QStringLiteral("  1")), QStringLiteral("N"));
    EXPECT_EQ(pptText(QStringLiteral("p1selectnst"), QStringLiteral("  1")), QStringLiteral("Y"));
    EXPECT_EQ(pptText(QStringLiteral("p1paidhere"), QStringLiteral("  1")), QStringLiteral("M"));
    EXPECT_EQ(pptText(QStringLiteral("p1paidhere"), QStringLiteral(" 20")), QStringLiteral("W"));
    EXPECT_EQ(otherRows(), otherBefore);
}

// The read-only load of an enquiry: the table as the repairing load fills it, no row written (the
// last run's print marks and counts, an unjustified code, an unclean description and empty
// switches all stay).
TEST_F(PayPointTest, ReadOnlyLoadFillsTheSameTableAndWritesNothing)
{
    qv::Context& c = qv::ctx();
    exec(QStringLiteral("insert into qvcobank (b4comp, b4bank, b4branch, b4acno) values (?, ?, ?, ?)"),
         {ABC, 5, 12, QStringLiteral("4455667788")});
    addPayPoint(ABC, QStringLiteral("1"), {{"P1DESC", QStringLiteral(".North/South Farm")}, {"P1BANK", 0}, {"P1BRANCH", 3},
                                           {"P1PRINT", QStringLiteral("Y")}, {"P1COUNT1", 9}, {"P1COUNT2", 4}});
    addPayPoint(ABC, QStringLiteral(" 20"), {{"P1BANK", 7}, {"P1BRANCH", 2}, {"P1BANKACNT", QStringLiteral("991")},
                                             {"P1PCENTSALARY", 50.0}, {"P1NOSTRA", QStringLiteral("Y")},
                                             {"P1SELECTNST", QStringLiteral("N")}, {"P1PAIDHERE", QStringLiteral("W")},
                                             {"P1PRINT", QStringLiteral("Y")}, {"P1COUNT1", 3}});
    addPayPoint(ABC, QStringLiteral("999"), {{"P1PRINT", QStringLiteral("Y")}, {"P1COUNT1", 12}});
    c.p7flag122 = QStringLiteral("E");
    c.q1flag57 = QStringLiteral("Y");
    c.q1flag80 = QStringLiteral("Y");
    // Takes in both companies and every column whose change would show a write. The inner select
    // fixes the row order so that two snapshots can be compared as text, and -1 stands for a null
    // count so that a null changed to 0 is noticed.
    const QString all = QStringLiteral("select list(p1comp || '|' || p1ppt || '|' || coalesce(p1desc,'') || '|' || coalesce(p1print,'') || '|' || "
                                       "coalesce(p1count1,-1) || '|' || coalesce(p1count2,-1) || '|' || coalesce(p1nostra,'') || '|' || "
                                       "coalesce(p1selectnst,'') || '|' || coalesce(p1paidhere,'')) from (select * from qvppt order by p1comp, p1ppt)");
    const QStringList before = storedRow(all, {});

    // The read-only load has to come first. After the repairing load the rows would already be
    // clean, and an unwanted write could go unnoticed.
    ASSERT_TRUE(qv::e00readppts(qv::PptLoad::ReadOnly));
    EXPECT_EQ(storedRow(all, {}), before);
    const int count = c.pptcount;
    // Kept as a copy because the next load refills the same context members; through a reference
    // the table would be compared with itself.
    const auto table = c.ppttable;
    const QString pct = c.pctpptflag;
    const int ownfreq = c.ownfreqcount;

    ASSERT_TRUE(qv::e00readppts());
    // Proves that the rows did need repair. Without it, the earlier check for unchanged rows would
    // also pass on data that gave the load nothing to write.
    EXPECT_NE(storedRow(all, {}), before);   // the repairing load does write
    ASSERT_EQ(count, c.pptcount);
    EXPECT_EQ(count, 2);
    // Runs to count + 1 to take in the "999" entry that pptcount leaves out, so indexes 1 to 3 are
    // compared.
    for (int i = 1; i <= count + 1; ++i) {
        SCOPED_TRACE(i);
        const auto& a = table[size_t(i)];
        const auto& b = c.ppttable[size_t(i)];
        EXPECT_EQ(a.pptcode, b.pptcode);
        EXPECT_EQ(a.pptbank, b.pptbank);
        EXPECT_EQ(a.pptbranch, b.pptbranch);
        EXPECT_EQ(a.pptbankacnt, b.pptbankacnt);
        EXPECT_EQ(a.pptautocill, b.pptautocill);
        EXPECT_EQ(a.pptselectnst, b.pptselectnst);
        EXPECT_DOUBLE_EQ(a.pptpcent, b.pptpcent);
    }
    EXPECT_EQ(pct, c.pctpptflag);
    EXPECT_EQ(ownfreq, c.ownfreqcount);
}

// The pay point has a percentage below 100 and q1flag57 is Y, so p7flag122 at N is what keeps the
// flag at N.
TEST_F(PayPointTest, PercentageFlagNeedsBothCurrenciesAndSplitMode)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"), {{"P1PCENTSALARY", 50.0}});
    c.p7flag122 = QStringLiteral("N");
    c.q1flag57 = QStringLiteral("Y");
    ASSERT_TRUE(qv::e00readppts());
    EXPECT_EQ(c.pctpptflag, QStringLiteral("N"));
}

TEST_F(PayPointTest, LookUpsInTheTable)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"));
    addPayPoint(ABC, QStringLiteral("  2"));
    addPayPoint(ABC, QStringLiteral("999"));
    ASSERT_TRUE(qv::e00readppts());
    ASSERT_EQ(c.pptcount, 2);
    // The two look-ups differ on "999": e03findppt gives its index 3, while e08validppt does not
    // accept it as a pay point. For a code it rejects, e08validppt sets the position to 1 and not
    // 0, so callers must go by foundflag and not by the position.
    struct Case {
        const char* ppt;
        int listindex;
        const char* found;
        int position;
    } cases[] = {
        {"999", 3, "N", 1}, {"  2", 2, "Y", 2}, {"  1", 1, "Y", 1}, {"", 0, "N", 1}, {"  5", 0, "N", 1},
    };
    for (const Case& k : cases) {
        // Both look-ups take the code from c7ppt. e03findppt answers in listindex; e08validppt
        // answers in foundflag and puts the position in both pptindex and worknumber.
        c.c7ppt = QString::fromUtf8(k.ppt);
        qv::e03findppt();
        EXPECT_EQ(c.listindex, k.listindex) << k.ppt;
        qv::e08validppt();
        EXPECT_EQ(c.foundflag, QString::fromUtf8(k.found)) << k.ppt;
        EXPECT_EQ(c.pptindex, k.position) << k.ppt;
        EXPECT_EQ(qv::vars().worknumber, k.position) << k.ppt;
    }
}

// Steps through none, one and two ordinary pay points, giving N, Y and N. "999" is not counted. No
// table load happens between the steps, so the flag has to come from the stored rows and not from
// ppttable.
TEST_F(PayPointTest, OnePayPointFlag)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("999"));
    qv::d330pptflag();
    EXPECT_EQ(c.onepayppt, QStringLiteral("N"));   // none (the other company's do not count)
    addPayPoint(ABC, QStringLiteral("  1"));
    qv::d330pptflag();
    EXPECT_EQ(c.onepayppt, QStringLiteral("Y"));
    addPayPoint(ABC, QStringLiteral("  2"));
    qv::d330pptflag();
    EXPECT_EQ(c.onepayppt, QStringLiteral("N"));
}

TEST_F(PayPointTest, ReadAndShortName)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"), {{"P1DESC", QStringLiteral("MAIN FARM OFFICE")}});
    addPayPoint(ABC, QStringLiteral("  2"), {{"P1DESC", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")}, {"P1PCENTSALARY", 40.0}});
    c.fromppt = QStringLiteral("  1");
    qv::e10shortname();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    // A description with spaces gives its first word. The second one is 25 letters without a space
    // and is cut to its first 18, ending at R.
    EXPECT_EQ(qv::vars().pptshortname, QStringLiteral("MAIN"));
    EXPECT_EQ(c.pptdescshown, QStringLiteral("Main farm office"));
    // The first pay point was given no percentage and reads as 100, in line with the table load;
    // the second keeps its 40.
    EXPECT_DOUBLE_EQ(c.pptpcentread, 100);
    c.fromppt = QStringLiteral("  2");
    qv::e10shortname();
    EXPECT_EQ(qv::vars().pptshortname, QStringLiteral("ABCDEFGHIJKLMNOPQR"));
    EXPECT_DOUBLE_EQ(c.pptpcentread, 40);
    // e14readppt takes its code from m1ppt, where e10shortname used fromppt. On a miss it sets
    // foundflag to N but leaves the fields of the previous read, so pptdescread may only be used
    // after foundflag has been checked.
    c.m1ppt = QStringLiteral("  7");    // only the other company has it
    qv::e14readppt();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(c.pptdescread, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));   // left as it was
}

// b37newppt takes the code from m1ppt and the description from pptdescread. With "  a" stored,
// asking for "  A" adds nothing, so the count stays at 1; "  7" is missing for this company and is
// inserted.
TEST_F(PayPointTest, NewPayPointOnlyWhenMissingInAnyCase)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  a"), {{"P1DESC", QStringLiteral("Old")}});
    c.m1ppt = QStringLiteral("  A");
    c.pptdescread = QStringLiteral("New");
    qv::b37newppt();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = ?"), {ABC}).toInt(), 1);
    c.m1ppt = QStringLiteral("  7");    // the other company has "7", not this one
    qv::b37newppt();
    EXPECT_EQ(pptText(QStringLiteral("p1desc"), QStringLiteral("  7")), QStringLiteral("New"));
}

TEST_F(PayPointTest, TooManyPayPointsLoadNothing)
{
    qv::Context& c = qv::ctx();
    // The "999" entry takes one of the kMaxPptEntries places, leaving kMaxPptEntries - 1 for
    // ordinary pay points. Codes are justified to three characters as the table expects them.
    for (int i = 1; i <= qv::Context::kMaxPptEntries; ++i)   // one more than the table holds besides 999
        addPayPoint(ABC, QString::number(i).rightJustified(3, QLatin1Char(' ')), {{"P1PRINT", QStringLiteral("Y")}});
    addPayPoint(ABC, QStringLiteral("999"));
    EXPECT_FALSE(qv::e00readppts());
    EXPECT_EQ(dialogs->texts(), QStringList{qv::tooManyPptsText()});
    EXPECT_EQ(c.pptcount, 0);
    // Even when the load is refused, "999" stands at pptcount + 1, here index 1, so code that
    // reaches the totals entry that way still finds it.
    EXPECT_EQ(c.ppttable[1].pptcode, QStringLiteral("999"));
    // No print mark was reset to N, so the refusal comes before any row is repaired.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1print = 'N'"), {ABC}).toInt(), 0);

    // One fewer fits.
    exec(QStringLiteral("delete from qvppt where p1comp = ? and p1ppt = ?"), {ABC, QStringLiteral("200")});
    // The row was deleted by direct SQL, outside this table object. Closing it makes the next load
    // read the rows again.
    qv::dm().qvppttbl.close();
    dialogs->clear();
    EXPECT_TRUE(qv::e00readppts());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(c.pptcount, qv::Context::kMaxPptEntries - 1);
    EXPECT_EQ(c.ppttable[size_t(c.pptcount + 1)].pptcode, QStringLiteral("999"));
}

TEST_F(PayPointTest, FiltersShowOnlyTheCompany)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"), {{"P1PRINT", QStringLiteral("Y")}});
    addPayPoint(ABC, QStringLiteral("  2"), {{"P1PRINT", QStringLiteral("N")}});
    addPayPoint(ABC, QStringLiteral("999"));
    // Walks the table through whatever filter is active and puts the company before each code, so
    // a row of the second company would show up in the lists below.
    auto codes = [] {
        QStringList out;
        qv::Table& t = qv::dm().qvppttbl;
        for (t.first(); !t.eof(); t.next())
            out << t.field("p1comp").asString() + t.field("p1ppt").asString();
        return out;
    };
    // e00readppts is not called in this test: the repairing load would reset the print marks to N
    // and leave e07okppt nothing to show.
    qv::e01filterppt();
    EXPECT_EQ(codes(), (QStringList{"ABC  1", "ABC  2"}));
    // Three spaces up to "zzz" spans every code used here. The range filter lets "999" through,
    // unlike e01filterppt.
    c.fromppt = QStringLiteral("   ");
    c.toppt = QStringLiteral("zzz");
    qv::e05pptrange();
    EXPECT_EQ(codes(), (QStringList{"ABC  1", "ABC  2", "ABC999"}));
    // Keeps rows with print mark Y, which drops "  2". The second company's rows are also marked
    // Y, so they stay out by company alone. e07okppt999 adds "999" although it was given no mark
    // here.
    qv::e07okppt();
    EXPECT_EQ(codes(), (QStringList{"ABC  1"}));
    qv::e07okppt999();
    EXPECT_EQ(codes(), (QStringList{"ABC  1", "ABC999"}));
    // Sets the first and last code and the count without "999": "  1", "  2" and 2.
    qv::e09startppt();
    EXPECT_EQ(c.pptlistfirst, QStringLiteral("  1"));
    EXPECT_EQ(c.pptlistlast, QStringLiteral("  2"));
    EXPECT_EQ(c.pptcount, 2);
}

TEST_F(PayPointTest, PayPointsWithControlTotals)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"));
    addPayPoint(ABC, QStringLiteral("  2"));
    addPayPoint(ABC, QStringLiteral("  3"));
    addPayPoint(OTHER, QStringLiteral("  3"));
    // Each pay point tests one condition: "  1" has an amount in period 4, inside 3 to 5; "  2"
    // has the same amount in period 6; "  3" has totals only under the second company. Only "  1"
    // may be shown.
    addTotals(2024, 4, QString(), QStringLiteral("  1"));
    setTotals(2024, 4, QStringLiteral("c7nssa = ?"), {12.5}, QStringLiteral("  1"));
    addTotals(2024, 6, QString(), QStringLiteral("  2"));   // outside the periods
    setTotals(2024, 6, QStringLiteral("c7nssa = ?"), {12.5}, QStringLiteral("  2"));
    addTotals(2024, 4, QString(), QStringLiteral("  3"), OTHER);   // another company's totals
    // Gives the second company an amount above zero, so that its "  3" would qualify if the
    // company were not part of the check.
    exec(QStringLiteral("update qvcotots set c7nssa = 3 where c7comp = ?"), {OTHER});
    c.reportno = 23;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 3;
    c.toperiod = 5;
    c.fromppt = QStringLiteral("   ");
    c.toppt = QStringLiteral("zzz");
    // The start and end of the filter text are checked, including its exact spacing; what stands
    // between them is left open. Report 23 selects on c7nssa.
    const QString usage = qv::e15usagefilter();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("(c7period >= 3) and (c7period <= 5) and (c7taxyear = 2024)")))
        << usage.toStdString();
    EXPECT_TRUE(usage.endsWith(QStringLiteral(" and ((c7nssa   > 0))"))) << usage.toStdString();
    // Marks the pay points that have matching totals with p1print Y and leaves the table filtered
    // to them, so both the visible rows and the stored marks are checked.
    qv::e15payptcheck();
    QStringList shown;
    qv::Table& t = qv::dm().qvppttbl;
    for (t.first(); !t.eof(); t.next())
        shown << t.field("p1comp").asString() + t.field("p1ppt").asString();
    EXPECT_EQ(shown, QStringList{"ABC  1"});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1print = 'Y'"), {ABC}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select p1print from qvppt where p1comp = ? and p1ppt = ?"), {OTHER, QStringLiteral("  3")}).toString().trimmed(),
              QString());
}

} // namespace

namespace {

// The control-total filter of each kind of report parses and selects the rows it should.
TEST_F(PayPointTest, UsageFiltersOfEveryReportKind)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"));
    addPayPoint(ABC, QStringLiteral("  2"));
    addTotals(2024, 5, QString(), QStringLiteral("  1"));
    // The two pay points differ in which amounts they hold: "  1" has c7paye and c7gross, "  2"
    // only c7nstgr. Report 154 therefore marks just "  1", and report 23 marks neither, as no
    // c7nssa was set.
    setTotals(2024, 5, QStringLiteral("c7paye = ?, c7gross = ?"), {10.0, 100.0}, QStringLiteral("  1"));
    addTotals(2024, 5, QString(), QStringLiteral("  2"));
    setTotals(2024, 5, QStringLiteral("c7nstgr = ?"), {20.0}, QStringLiteral("  2"));
    struct Case {
        int report;
        const char* callmode;
        const char* finalfds;
        const char* q1flag57;
        QStringList marked;
    } cases[] = {
        {2, "C", "N", "N", {"  1", "  2"}},
        {23, "C", "N", "N", {}},
        {154, "C", "N", "N", {"  1"}},
        {40, "C", "Y", "N", {"  1"}},
        {40, "C", "N", "Y", {"  1", "  2"}},
        {40, "C", "N", "N", {"  1", "  2"}},
    };
    for (const Case& k : cases) {
        // Clears the marks of the previous case, which would otherwise still show in this one. The
        // table is then closed because the update went round it.
        exec(QStringLiteral("update qvppt set p1print = 'N'"));
        qv::dm().qvppttbl.close();
        c.reportno = k.report;
        c.callmode = QString::fromUtf8(k.callmode);
        c.c3finalfds = QString::fromUtf8(k.finalfds);
        c.q1flag57 = QString::fromUtf8(k.q1flag57);
        c.toperiod = 5;
        c.fromppt = QStringLiteral("   ");
        c.toppt = QStringLiteral("zzz");
        qv::e15payptcheck();
        QStringList shown;
        qv::Table& t = qv::dm().qvppttbl;
        for (t.first(); !t.eof(); t.next())
            shown << t.field("p1ppt").asString();
        EXPECT_EQ(shown, k.marked) << k.report << k.finalfds << k.q1flag57;
    }
}

} // namespace
