// The current employee's earnings and deductions in slots: loading, adding, finding, clearing and
// writing back, on a company database beside another company's rows.
#include "payroll/calc/slots.h"

#include "payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The tests move lines between the rows QVEARN and QVLESS and the slots of payemp().
// f237storeallow and f350storeless load rows into slots, the add functions and the helpers below
// change slots, and f261postearnings and f357postless write them back. Input goes through fields
// of ctx() and payemp(), not arguments, so each test must set the code and amount before it calls.
class Slots : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00002"));
        // The same employee number exists in a second company, so a statement that selects by
        // number alone would touch this one's rows and be noticed.
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
        Context& c = ctx();
        // The day count enters the daily amounts: 2.5 a day makes 55 for a full 22 days, and 50
        // when 2 days are short time.
        c.m1days = 22;
        c.c2timehd = c.c2stimehd = QStringLiteral("D");
        // Codes 1 to 299 get plain types and the local currency, so a line enters the special
        // totals only where a test changes its entry. Code 0 means an empty slot and is left out.
        for (int code = 1; code < 300; ++code) {
            c.allowtypes[size_t(code)] = QStringLiteral("T");
            c.allowusd[size_t(code)] = QStringLiteral("N");
            c.allownecflag[size_t(code)] = QStringLiteral("N");
            c.dedntype[size_t(code)] = QStringLiteral("A");
            c.dednusd[size_t(code)] = QStringLiteral("N");
        }
    }
    std::vector<int> slotCodes()
    {
        std::vector<int> out;
        // All twenty slots are taken first and only the empty ones at the end are dropped, so a
        // gap between lines still shows as 0 in the result.
        for (int i = 1; i <= 20; ++i) out.push_back(payemp().earnslots[size_t(i)].code);
        while (!out.empty() && out.back() == 0) out.pop_back();
        return out;
    }
    void add(int code, double amt, double qty = 0)
    {
        ctx().allowcode = code;
        ctx().rowamount = amt;
        // The quantity is set on each call, so one given for an earlier line does not carry over
        // into the next.
        payemp().rowqty = qty;
        f241newearn();
    }
    // This sets the slot directly, without the search for a free one, so a test can leave gaps or
    // fill slots beyond ten.
    void dedn(int slot, int code, double amt)
    {
        payemp().dednslots[size_t(slot)].code = code;
        payemp().dednslots[size_t(slot)].amount = amt;
    }
};

TEST_F(Slots, RowsLoadIntoConsecutiveSlotsAndWriteBackByLineNumber)
{
    // Line numbers 1, 3 and 5 leave gaps on purpose: loading closes them, and the write-back uses
    // the slot numbers 1, 2 and 3.
    addEarn(1, 30, 100);
    addEarn(3, 31, 200, 2);
    addEarn(5, 32, 300);
    addEarn(1, 40, 999, 0, QStringLiteral("00002"));
    addEarn(1, 41, 999, 0, QStringLiteral("00001"), QStringLiteral("XYZ"));
    f237storeallow();
    EXPECT_EQ(slotCodes(), (std::vector<int>{30, 31, 32}));
    EXPECT_EQ(payemp().earnslotcount, 3);
    EXPECT_DOUBLE_EQ(payemp().earnslots[2].quantity, 2);
    // The total of 600 also shows that the 999 rows of the other employee and the other company
    // were not loaded.
    EXPECT_DOUBLE_EQ(payemp().earntotal, 600);

    f261postearnings();
    const auto rows = lines(QStringLiteral("QVEARN"));
    ASSERT_EQ(rows.size(), 3u);
    const int expect[3][2] = {{1, 30}, {2, 31}, {3, 32}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[size_t(i)].seq, expect[i][0]);
        EXPECT_EQ(rows[size_t(i)].code, expect[i][1]);
        EXPECT_EQ(rows[size_t(i)].cost, QStringLiteral("ADMIN"));
        EXPECT_EQ(rows[size_t(i)].curr, QStringLiteral("Y"));
    }
    EXPECT_DOUBLE_EQ(rows[1].qty, 2);
    // Other employees' rows are untouched.
    EXPECT_EQ(lines(QStringLiteral("QVEARN"), QStringLiteral("00002")).size(), 1u);
    EXPECT_EQ(lines(QStringLiteral("QVEARN"), QStringLiteral("00001"), QStringLiteral("XYZ")).front().code, 41);
}

// A row above 20 that went into a slot is written at the slot's number and goes (it would stand,
// and be paid, twice); one that stayed out of the slots stays as it is.
TEST_F(Slots, RowsThatStayOutAreOverwrittenOrDeletedAndRowsAbove20StayUnlessLoaded)
{
    Context& c = ctx();
    c.p7catallow = 50;
    // Cash in lieu, code 8, stays out of the slots because of this Y; the category allowance stays
    // out because its code equals p7catallow.
    payrun().autocill = QStringLiteral("Y");
    addEarn(1, 30, 100);
    addEarn(2, 33, 0, 0);     // empty
    addEarn(3, 101, 5);       // rounding
    addEarn(4, 50, 70);       // category allowance
    addEarn(5, 8, 40);        // cash in lieu, made again automatically
    addEarn(6, 34, 0, 3);     // quantity only: goes in
    addEarn(25, 35, 10);
    addEarn(26, 101, 5);      // rounding above 20: stays out, and stays
    f237storeallow();
    EXPECT_EQ(slotCodes(), (std::vector<int>{30, 34, 35}));
    f261postearnings();
    const auto rows = lines(QStringLiteral("QVEARN"));
    std::vector<std::pair<int, int>> got;
    for (const auto& r : rows) got.emplace_back(r.seq, r.code);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 30}, {2, 34}, {3, 35}, {26, 101}}));
}

TEST_F(Slots, AddingReplacesTheCodeExceptShortTimeAndKeptLinesAreDropped)
{
    // His lines (none yet) loaded, as every run loads them before it adds to them and writes them back.
    f237storeallow();
    add(3, 10);
    add(3, 20);
    add(40, 5);
    add(40, 7);
    // Code 3 is short time and may stand twice, so the second add takes a new slot. Code 40 is
    // replaced, so its later amount of 7 is the one that counts.
    EXPECT_EQ(slotCodes(), (std::vector<int>{3, 3, 40}));
    EXPECT_DOUBLE_EQ(payemp().earnslots[3].amount, 7);
    EXPECT_EQ(payemp().newslot, 3);

    // The run's own line is marked and not written back.
    add(41, 9);
    // newslot is the slot the last add filled, so the mark goes on code 41, which is then missing
    // from the written rows.
    payemp().earnslots[size_t(payemp().newslot)].keep = QStringLiteral("Y");
    f261postearnings();
    std::vector<int> codes;
    for (const auto& r : lines(QStringLiteral("QVEARN"))) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<int>{3, 3, 40}));

    // A full table adds nothing, and the line that does not fit is reported for the employee.
    clearLinesNotFitted();
    // Codes 101 to 120 fill the table. Code 60 is not among them, so no line can be replaced to
    // make room.
    for (int i = 1; i <= 20; ++i) payemp().earnslots[size_t(i)].code = 100 + i;
    // A value other than 0 is set beforehand, so the 0 checked below must come from the failed
    // add.
    payemp().newslot = 5;
    add(60, 1);
    EXPECT_EQ(payemp().newslot, 0);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(payemp().earnslots[size_t(i)].code, 100 + i);
    ctx().allowcode = 116;
    ctx().rowamount = -12.5;
    // Code 116 is already in slot 16, but this function does not clear that code, so the line
    // finds no room although its code is present.
    f242usdstearn();
    EXPECT_EQ(payemp().newusdslot, 0);
    for (int i = 1; i <= 20; ++i) payemp().dednslots[size_t(i)].code = 100 + i;
    payemp().newdednslot = 5;
    ctx().dedncode = 60;
    ctx().rowamount = 33;
    f242newdedn();
    EXPECT_EQ(payemp().newdednslot, 0);
    const QStringList expected{QStringLiteral("Earnings lines full - code 60 amount 1.00 not added for Employee Number 00001"),
                               QStringLiteral("Earnings lines full - code 116 amount -12.50 not added for Employee Number 00001"),
                               QStringLiteral("Deduction lines full - code 60 amount 33.00 not added for Employee Number 00001")};
    // Each refusal is both shown and collected, in the order of the calls, with the amount at two
    // decimals and its sign.
    EXPECT_EQ(dialogs->texts(), expected);
    EXPECT_EQ(linesNotFitted(), expected);
}

// The write-back writes only the lines loaded for the employee it writes, once: without a load
// (a final FDS run loads none), after another employee's load, or a second time, his stored lines
// stay as they are.
TEST_F(Slots, OnlyTheLinesLoadedForTheEmployeeAreWrittenBack)
{
    const struct {
        const char* name;
        const char* loadedFor;   // "" nothing loaded
        bool twice;
    } cases[] = {{"nothing loaded", "", false}, {"another employee's lines loaded", "00002", false}, {"written back twice", "00001", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The rows are deleted and entered again for each case, since an earlier case may have
        // rewritten them.
        dm().ibquorin.exec(QStringLiteral("delete from qvearn"));
        addEarn(1, 30, 100);
        addEarn(2, 31, 200);
        addEarn(1, 40, 999, 0, QStringLiteral("00002"));
        // Emptying both the slots and earnslotsof stands for an employee whose lines were never
        // loaded; earnslotsof is what ties the slots to an employee.
        payemp().earnslots = {};
        payemp().earnslotsof.clear();
        if (*k.loadedFor) {
            ctx().m1number = QString::fromLatin1(k.loadedFor);
            f237storeallow();
            if (k.twice) {
                f261postearnings();
                // The slots are emptied after the first write-back. If the second one ran, it
                // would delete the stored rows and have nothing to put in their place.
                for (auto& slot : payemp().earnslots) slot = PayEmployee::EarnSlot{};
            }
        }
        // The employee is switched only after the load, so in the second case the slots belong to
        // 00002 while 00001 is to be written.
        ctx().m1number = QStringLiteral("00001");
        f261postearnings();
        std::vector<std::pair<int, int>> got;
        for (const auto& r : lines(QStringLiteral("QVEARN"))) got.emplace_back(r.seq, r.code);
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 30}, {2, 31}}));
        EXPECT_EQ(lines(QStringLiteral("QVEARN"), QStringLiteral("00002")).size(), 1u);
    }
}

TEST_F(Slots, UsdShortTimeLineClearsOnlyTheUpperSlots)
{
    PayEmployee& e = payemp();
    // The same code is put in a low and a high slot, so the test can tell which range is cleared:
    // slot 4 keeps it and slot 12 loses it.
    e.earnslots[4].code = 70;
    e.earnslots[12].code = 70;
    e.earnslots[13].code = 116;
    ctx().allowcode = 70;
    ctx().rowamount = 15;
    f242usdstearn();
    EXPECT_EQ(e.earnslots[4].code, 70);
    // The new line takes the first free slot from the start, not the upper slot that was just
    // cleared.
    EXPECT_EQ(e.newusdslot, 1);
    EXPECT_EQ(e.earnslots[1].code, 70);
    EXPECT_EQ(e.earnslots[12].code, 0);
    ctx().allowcode = 116;
    f242usdstearn();
    // Code 116 is exempt from the clearing, so slot 13 keeps it and a second line with that code
    // goes into slot 2.
    EXPECT_EQ(e.earnslots[13].code, 116);
    EXPECT_EQ(e.newusdslot, 2);
}

TEST_F(Slots, FindAllowanceAndZeroise)
{
    add(30, 10, 1);
    add(31, 20, 2);
    add(32, 30, 3);
    ctx().allowcode = 30;
    // Slot 1 becomes free while slots 2 and 3 stay where they are, which leaves a gap at the front
    // for the searches that follow.
    f246zeroiseallow();
    ctx().allowcode = 32;
    f239findallow();
    PayEmployee& e = payemp();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("Y"));
    EXPECT_EQ(e.foundslot, 3);
    // On a hit freeslot is the slot that was found. On a miss, as for code 99 below, it is the
    // first empty one, here slot 1.
    EXPECT_EQ(e.freeslot, 3);
    EXPECT_EQ(e.usedslots, 2);
    EXPECT_DOUBLE_EQ(e.foundamt, 30);
    EXPECT_DOUBLE_EQ(e.foundqty, 3);
    ctx().allowcode = 99;
    f239findallow();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("N"));
    EXPECT_EQ(e.foundslot, 0);
    EXPECT_EQ(e.freeslot, 1);
    EXPECT_EQ(e.usedslots, 2);
}

TEST_F(Slots, FindDeductionLooksAtSlotsOneToEleven)
{
    // Ten filled slots leave only the eleventh and twelfth to tell how far the search goes.
    for (int i = 1; i <= 10; ++i) dedn(i, i, 1);
    dedn(11, 77, 11.5);
    dedn(12, 88, 12);
    PayEmployee& e = payemp();
    ctx().dedncode = 77;
    f353finddedn();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("Y"));
    EXPECT_EQ(e.foundslot, 11);
    EXPECT_DOUBLE_EQ(e.foundamt, 11.5);
    ctx().dedncode = 88;
    f353finddedn();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("N"));
    EXPECT_EQ(e.foundslot, 0);
    EXPECT_EQ(e.usedslots, 11);
    // Slot 12 holds code 88 but is not looked at. With slots 1 to 11 all in use there is no free
    // slot either, and 0 says so.
    EXPECT_EQ(e.freeslot, 0);
}

TEST_F(Slots, DeductionLoadStoresLoansAndShortTime)
{
    Context& c = ctx();
    // Type S marks short time, and the currency flag decides the total: code 96 counts as local
    // and code 116 as US$.
    c.dedntype[96] = QStringLiteral("S");
    c.dedntype[116] = QStringLiteral("S");
    c.dednusd[116] = QStringLiteral("Y");
    c.bothmode = true;
    c.zwgonly = false;
    c.c3crossrate = 25;
    addLess(1, 20, 15);
    addLess(2, 3, 7);
    addLess(3, 96, 250);
    addLess(4, 116, 4);
    addLess(5, 500, 30);
    addLess(6, 501, 60);
    addLess(7, 45, 0);
    const struct {
        const char* flag102;
        std::vector<int> codes;
    } cases[] = {{"N", {20, 3, 96, 116}}, {"Y", {3, 96, 116}}};
    // The load runs twice over the same rows, so the short-time totals must start again from 0, or
    // the second round would double them.
    for (const auto& k : cases) {
        c.p7flag102 = QString::fromLatin1(k.flag102);
        f350storeless();
        std::vector<int> codes;
        for (int i = 1; i <= payemp().dednslotcount; ++i) codes.push_back(payemp().dednslots[size_t(i)].code);
        // With flag Y code 20 stays out of the slots. Code 45 has no amount, and codes 500 and 501
        // do not reach the slots in either case.
        EXPECT_EQ(codes, k.codes) << k.flag102;
        EXPECT_EQ(payemp().dedn3present, QStringLiteral("Y"));
        EXPECT_DOUBLE_EQ(payemp().zwgshorttime, 250);
        EXPECT_DOUBLE_EQ(payemp().usdshorttime, 4);
        // The local short time is converted at the rate of 25 and added to the US$ part: 250 / 25
        // + 4 = 14.
        EXPECT_DOUBLE_EQ(payemp().shorttimetotal, 14);
    }
    std::vector<int> stored;
    for (const auto& r : lines(QStringLiteral("QVLESS"))) {
        stored.push_back(r.code);
        EXPECT_EQ(r.cost, QStringLiteral("ADMIN"));
        EXPECT_EQ(r.curr, QStringLiteral("Y"));
    }
    // The load also changes the table: the row of code 501 is gone, while 500, the empty 45 and
    // the skipped 20 remain, each with its cost centre and currency set.
    EXPECT_EQ(stored, (std::vector<int>{20, 3, 96, 116, 500, 45}));
}

TEST_F(Slots, PostLessWritesTenSlotsAtTheirNumbers)
{
    addLess(1, 60, 5);
    addLess(7, 61, 5, QStringLiteral("00002"));
    for (int i = 1; i <= 10; ++i) dedn(i, 10 + i, i);
    dedn(4, 0, 0);
    // A code without an amount counts as no line, just like the empty slot 4, so numbers 4 and 6
    // are missing from the rows and the later lines do not move up.
    dedn(6, 30, 0);
    EXPECT_TRUE(f357postless());
    std::vector<int> seqs;
    for (const auto& r : lines(QStringLiteral("QVLESS"))) seqs.push_back(r.seq);
    EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 5, 7, 8, 9, 10}));
    EXPECT_EQ(lines(QStringLiteral("QVLESS"), QStringLiteral("00002")).size(), 1u);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(Slots, PostLessRefusesLinesAboveTenBeforeDeletingAnything)
{
    addLess(1, 60, 5);
    addLess(2, 61, 7);
    commit();
    // The stored rows are copied before the attempt, since a refusal must leave them exactly as
    // they were and not only return false.
    const auto before = lines(QStringLiteral("QVLESS"));
    // Eleven lines (a free slot 4 does not make room: a line's number is its slot).
    for (int i = 1; i <= 12; ++i) dedn(i, 10 + i, i);
    dedn(4, 0, 0);
    dedn(12, 0, 0);
    EXPECT_FALSE(f357postless());
    EXPECT_EQ(lines(QStringLiteral("QVLESS")), before);
    // Only the codes above line ten are named. Slot 11 holds code 10 + 11 = 21, and slot 12 was
    // emptied.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Deduction lines above 10 cannot be saved (codes 21) - deductions not "
                                                           "changed for Employee Number 00001")});
    // An empty line above 10 (no amount) is no line: the ten are written.
    dedn(11, 21, 0);
    EXPECT_TRUE(f357postless());
    // Ten slots less the empty fourth make nine, and the two rows stored before are replaced.
    EXPECT_EQ(lines(QStringLiteral("QVLESS")).size(), 9u);
}

TEST_F(Slots, AddLessTakesTheFirstGapAndRefusesLineEleven)
{
    Context& c = ctx();
    addLess(1, 60, 5);
    addLess(2, 61, 5);
    addLess(5, 62, 5);
    payemp().pendingdedn = 70;
    payemp().pendingdednamt = 12.5;
    f164addless();
    auto rows = lines(QStringLiteral("QVLESS"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].seq, 4);
    EXPECT_EQ(rows[2].code, 70);
    EXPECT_EQ(c.anyrows, QStringLiteral("Y"));

    // This fills the numbers of the first ten that are not yet taken, so the next add finds no
    // room.
    for (int i = 3; i <= 10; ++i)
        if (i != 4 && i != 5) addLess(i, 60 + i, 1);
    c.d1desc = QStringLiteral("Canteen");
    // Set back to N because the successful add left Y; still N after the call, it shows that the
    // refused line was not counted as added.
    c.anyrows = QStringLiteral("N");
    f164addless();
    // The message ends with the description in d1desc, so that field must be set before the call.
    EXPECT_TRUE(dialogs->saw(kTooManyDeductions + QStringLiteral("Canteen")));
    EXPECT_EQ(c.anyrows, QStringLiteral("N"));
    EXPECT_EQ(lines(QStringLiteral("QVLESS")).size(), 10u);
}

TEST_F(Slots, ClearDeductionsAndCompanyWideClears)
{
    addLess(1, 60, 5);
    addLess(2, 101, 5);
    addLess(3, 70, 5);
    addLess(1, 70, 5, QStringLiteral("00002"));
    addLess(1, 70, 5, QStringLiteral("00001"), QStringLiteral("XYZ"));
    addEarn(1, 30, 5, 0, QStringLiteral("00002"));
    addEarn(1, 30, 5, 0, QStringLiteral("00001"), QStringLiteral("XYZ"));
    payemp().pendingdedn = 60;
    f163cleardedn();
    std::vector<int> codes;
    for (const auto& r : lines(QStringLiteral("QVLESS"))) codes.push_back(r.code);
    // Clearing the pending code 60 takes the row of code 101 with it; only code 70 is left for
    // this employee.
    EXPECT_EQ(codes, std::vector<int>{70});

    ctx().dedncode = 70;
    // This clear works by code for the whole company, so the rows of both employees go, while the
    // same code in company XYZ stays.
    f167clless();
    ctx().allowcode = 30;
    f165clearn();
    EXPECT_TRUE(lines(QStringLiteral("QVLESS")).empty());
    EXPECT_TRUE(lines(QStringLiteral("QVLESS"), QStringLiteral("00002")).empty());
    EXPECT_TRUE(lines(QStringLiteral("QVEARN"), QStringLiteral("00002")).empty());
    EXPECT_EQ(lines(QStringLiteral("QVLESS"), QStringLiteral("00001"), QStringLiteral("XYZ")).size(), 1u);
    EXPECT_EQ(lines(QStringLiteral("QVEARN"), QStringLiteral("00001"), QStringLiteral("XYZ")).size(), 1u);
}

TEST_F(Slots, RemoveDuplicatesDeletesTheLaterRow)
{
    addEarn(1, 30, 1);
    addEarn(2, 31, 2);
    addEarn(3, 30, 3);
    f237storeallow();
    f244removeduplicates();
    EXPECT_EQ(slotCodes(), (std::vector<int>{30, 31}));
    std::vector<int> seqs;
    for (const auto& r : lines(QStringLiteral("QVEARN"))) seqs.push_back(r.seq);
    EXPECT_EQ(seqs, (std::vector<int>{1, 2}));
}

TEST_F(Slots, AutomaticAllowances)
{
    Context& c = ctx();
    c.p7acode1 = 21;
    c.p7acode2 = 22;
    c.p7acode3 = 23;
    c.p7acode4 = 24;
    // Type D is paid by the day: 22 days less 2 of short time make 20, and 20 x 2.5 = 50. The
    // other codes use their fixed amounts.
    c.allowtypes[22] = QStringLiteral("D");
    c.allowrate[22] = 2.5;
    c.p7allamt1 = 0;
    c.p7allamt3 = 30;
    c.p7allamt4 = -12;
    // The four switches belong to the four codes in this order, so turning off m1housing below
    // removes code 23.
    exec(QStringLiteral("update qvmaster set m1auto1 = 'Y', m1auto2 = 'Y', m1housing = 'Y', m1transport = 'Y' where m1number = '00001'"));
    c.m1salary = 1000;
    c.m1stime = 2;
    f240autoallow();
    // The first code has no positive amount; the negative fourth is added.
    EXPECT_EQ(slotCodes(), (std::vector<int>{22, 23, 24}));
    EXPECT_DOUBLE_EQ(payemp().earnslots[1].amount, 50);
    EXPECT_DOUBLE_EQ(payemp().earnslots[1].quantity, 20);
    EXPECT_DOUBLE_EQ(payemp().earnslots[3].amount, -12);

    // Without a salary in either currency the quantities stay 0: nothing is added.
    for (auto& s : payemp().earnslots) s = PayEmployee::EarnSlot{};
    c.m1salary = 0;
    f240autoallow();
    EXPECT_TRUE(slotCodes().empty());

    // Written straight to free line numbers, with a switch off.
    c.m1salary = 1000;
    exec(QStringLiteral("update qvmaster set m1housing = 'N' where m1number = '00001'"));
    addEarn(1, 30, 5);
    addEarn(3, 31, 5);
    commit();
    f245newauto();
    f250postallow();
    std::vector<std::pair<int, int>> got;
    for (const auto& r : lines(QStringLiteral("QVEARN"))) got.emplace_back(r.seq, r.code);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 30}, {2, 22}, {3, 31}, {4, 24}}));
}

TEST_F(Slots, FreeLineNumbersBelowEleven)
{
    addEarn(1, 30, 1);
    addEarn(2, 31, 1);
    addEarn(5, 32, 1);
    f251findspace();
    PayEmployee& e = payemp();
    EXPECT_EQ(e.freelinecount, 6);
    // The list of free numbers starts at index 1, so the six entries are taken from begin() + 1.
    std::vector<int> free(e.freelines.begin() + 1, e.freelines.begin() + 7);
    EXPECT_EQ(free, (std::vector<int>{3, 4, 6, 7, 8, 9}));
    // f251findspace already sets lineseq to the first free number; each f254where then moves on to
    // the next.
    EXPECT_EQ(e.lineseq, 3);
    f254where();
    EXPECT_EQ(e.lineseq, 4);
    for (int i = 0; i < 4; ++i) f254where();
    EXPECT_EQ(e.lineseq, 9);
    // After the last free number the result is 0, which a caller must take as no room and not as a
    // line number.
    f254where();
    EXPECT_EQ(e.lineseq, 0);
}

TEST_F(Slots, EarningsSummaryByCurrency)
{
    Context& c = ctx();
    c.allowusd[40] = QStringLiteral("Y");
    c.allowtypes[41] = QStringLiteral("X");
    c.allowusd[41] = QStringLiteral("Y");
    c.allowtypes[42] = QStringLiteral("P");
    c.allowusd[42] = QStringLiteral("Y");
    c.allowtypes[43] = QStringLiteral("O");
    c.allowtypes[44] = QStringLiteral("L");
    c.allowusd[44] = QStringLiteral("Y");
    c.allownecflag[30] = QStringLiteral("Y");
    c.seccom = true;
    c.c3crossrate = 20;
    addEarn(1, 30, 100);
    addEarn(2, 40, 50);
    addEarn(3, 41, 25);
    addEarn(4, 42, 10);
    addEarn(5, 43, 60, 4);
    // The row is inserted directly because it needs a value in E2NTSAMT, which the other rows here
    // are entered without.
    insertRow(QStringLiteral("QVEARN"), {{"E2COMP", QStringLiteral("ABC")}, {"E2NUMBER", QStringLiteral("00001")}, {"E2SEQ", 6},
                                         {"E2ALLOW", 44}, {"E2AMT", 30.0}, {"E2NTSAMT", 30.0}});
    c.m1days = 22;
    c.m1stime = 0;
    const struct {
        bool both;
        const char *usdearn, *zwgearn, *zwgshare, *usdshare, *zwgforusd, *usdbackpay;
        double usdtotal, xmas, backpay, leave, zwgleave, usdleave, neczwg, necmixed;
    } cases[] = {
        {true, "Y", "Y", "N", "N", "Y", "Y", 115, 25, 200, 600, 0, 30, 100, 0},
        {false, "N", "Y", "Y", "N", "X", "N", 0, 0, 10, 30, 30, 0, 0, 100},
    };
    for (const auto& k : cases) {
        c.bothmode = k.both;
        c.zwgonly = !k.both;
        f237storeallow();
        const PayEmployee& e = payemp();
        EXPECT_EQ(e.usdearn, QString::fromLatin1(k.usdearn)) << k.both;
        EXPECT_EQ(e.zwgearn, QString::fromLatin1(k.zwgearn)) << k.both;
        EXPECT_EQ(e.zwgshare, QString::fromLatin1(k.zwgshare)) << k.both;
        EXPECT_EQ(e.usdshare, QString::fromLatin1(k.usdshare)) << k.both;
        EXPECT_EQ(e.zwgforusd, QString::fromLatin1(k.zwgforusd)) << k.both;
        EXPECT_EQ(e.usdbackpay, QString::fromLatin1(k.usdbackpay)) << k.both;
        EXPECT_DOUBLE_EQ(e.usdearntotal, k.usdtotal) << k.both;
        EXPECT_DOUBLE_EQ(e.usdxmastotal, k.xmas) << k.both;
        EXPECT_DOUBLE_EQ(e.backpaytotal, k.backpay) << k.both;
        // The 22 days of the month and the quantity 4 of the type O line make 26 in both modes.
        EXPECT_DOUBLE_EQ(e.daysworked, 26) << k.both;
        EXPECT_DOUBLE_EQ(e.leavepaytotal, k.leave) << k.both;
        EXPECT_DOUBLE_EQ(e.zwgleavepaytotal, k.zwgleave) << k.both;
        EXPECT_DOUBLE_EQ(e.usdleavepaytotal, k.usdleave) << k.both;
        EXPECT_DOUBLE_EQ(e.necearnzwg, k.neczwg) << k.both;
        EXPECT_DOUBLE_EQ(e.necearnmixed, k.necmixed) << k.both;
        EXPECT_EQ(e.zwgcodecount, 2) << k.both;
        // These counts follow the flags of the codes and not the mode: 30 and 43 are local, and
        // 40, 41, 42 and 44 are US$.
        EXPECT_EQ(e.usdcodecount, 4) << k.both;
    }
}

TEST_F(Slots, ColaLineIsMadeAgainFromTheGradeRate)
{
    Context& c = ctx();
    c.q1flag26 = QStringLiteral("Y");
    c.q1flag29 = QStringLiteral("Y");
    c.q1gcola = 46;
    c.g1gcolaamt = 2.5;
    c.m1stime = 0;
    addEarn(1, 46, 999);
    addEarn(2, 30, 100);
    f237storeallow();
    // The stored line with 999 is left out of the load and a new one is added after the others, so
    // code 46 moves from first to last: 2.5 x 22 days = 55.
    EXPECT_EQ(slotCodes(), (std::vector<int>{30, 46}));
    EXPECT_DOUBLE_EQ(payemp().earnslots[2].amount, 55);
    EXPECT_DOUBLE_EQ(payemp().colaamount, 55);
    // Kept as entered when the line is not made again.
    c.q1flag29 = QStringLiteral("N");
    f237storeallow();
    EXPECT_EQ(slotCodes(), (std::vector<int>{46, 30}));
    EXPECT_DOUBLE_EQ(payemp().colaamount, 999);
}

TEST_F(Slots, ColaDeductionsIntoSlotsOrRows)
{
    Context& c = ctx();
    c.neccola = QStringLiteral("Y");
    c.neccolallow = 45;
    c.neccolanec = 82;
    c.neccolaunion = 94;
    c.necepcent = 1.5;
    c.p7unionpcent = 2;
    // Both deductions are worked out from this line, so its code must be the one in neccolallow
    // and it must be in the slots first.
    add(45, 333.33);
    f351colnec();
    PayEmployee& e = payemp();
    EXPECT_EQ(e.dednslots[1].code, 82);
    EXPECT_DOUBLE_EQ(e.dednslots[1].amount, 5.0);   // Round(499.995 - 0.05) / 100
    EXPECT_EQ(e.dednslots[2].code, 94);
    EXPECT_DOUBLE_EQ(e.dednslots[2].amount, 6.67);  // Round(666.66 - 0.05) / 100
    // This variant writes the two deductions to QVLESS as rows, where f351colnec put them into
    // slots; no rows were stored before, so both come from this call.
    f352colaless();
    std::vector<int> codes;
    for (const auto& r : lines(QStringLiteral("QVLESS"))) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<int>{82, 94}));
}

} // namespace
