// Back pay for agricultural allowances: the slot settings, the valuation of an employee and the
// run that posts code-13 lines and QVASTD rows.
#include "payroll/backpay/backpay.h"

#include "common/context.h"
#include "payroll/payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// ---- valuation and free line numbers ------------------------------------------------------

BackPaySettings oneSlot(int slot, int code, const char* type, long double backrate)
{
    // Slot counts from 1 and is stored at index slot - 1. Just the four members set here matter to
    // the valuation tests; the other members and the other two slots keep their default values.
    BackPaySettings s;
    BackPaySlot& k = s.allows[size_t(slot - 1)];
    k.used = true;
    k.code = code;
    k.type = QString::fromLatin1(type);
    k.backrate = backrate;
    return s;
}

// Each row is a code and a quantity. A type D slot multiplies its back-pay rate by the quantity, a
// type T slot adds the rate once for each matching row.
TEST(BackPayValuation, DailyAllowancesByDaysOthersOncePerRow)
{
    // A daily allowance of slot 1 with a normal time of 26: 5 / 26 = 0.192 a day.
    BackPaySettings daily = oneSlot(1, 14, "D", 0.192L);
    // Twenty days of code 14 at 0.192 give 3.84.
    const BackPayLine twenty[] = {{14, 20}};
    EXPECT_DOUBLE_EQ(double(employeeBackPay(daily, twenty, 1).total), 3.84);
    // A monthly allowance paid in periods 1 and 2: twice the back-pay rate.
    BackPaySettings monthly = oneSlot(1, 14, "T", 5);
    // The quantities 1 and 0 make no difference for type T: two rows of code 14 give 2 x 5 = 10.
    // Code 99 belongs to no slot and adds nothing.
    const BackPayLine both[] = {{14, 1}, {14, 0}, {99, 3}};
    const EmployeeBackPay bp = employeeBackPay(monthly, both, 3);
    EXPECT_DOUBLE_EQ(double(bp.slot[0]), 10);
    EXPECT_DOUBLE_EQ(double(bp.total), 10);
    // Slots add up; a slot that is not used counts nothing even when its code matches.
    BackPaySettings three = monthly;
    // The last value is the back-pay rate, so ten days of code 17 give 10 x 0.154 = 1.54.
    three.allows[1] = {true, 17, "17", "Fuel", "D", 0, 0.154L};
    // A row of code 21 follows in the list below. If the used flag were ignored, this slot would
    // add 20 and the total would be 26.54.
    three.allows[2] = {false, 21, "21", "Lights", "T", 0, 20};
    const BackPayLine mixed[] = {{14, 0}, {17, 10}, {21, 1}};
    const EmployeeBackPay m = employeeBackPay(three, mixed, 3);
    EXPECT_DOUBLE_EQ(double(m.slot[1]), 1.54);
    EXPECT_DOUBLE_EQ(double(m.slot[2]), 0);
    // One row of code 14 gives 5, the ten fuel days 1.54 and the unused slot 0.
    EXPECT_DOUBLE_EQ(double(m.total), 6.54);
}

// The answer is the lowest number from 1 to 10 that is not taken, or 0 when all ten are. Numbers
// above 10 fill no place: with 1 to 9 and 11 taken the answer is 10, while 1 to 10 and 15 give 0.
// The lists here are in ascending order.
TEST(BackPayValuation, FreeLineNumbers)
{
    const struct {
        std::vector<int> seqs;
        int free;
    } cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 3}, 2}, {{2, 5}, 1}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, 10},
                 {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}, 0}};
    // For the empty list data() may be a null pointer, so the function must go by the count of 0
    // and not read through it.
    for (const auto& k : cases)
        EXPECT_EQ(freeEarnLine(k.seqs.data(), int(k.seqs.size())), k.free) << k.seqs.size();
}

// ---- on the company database ----------------------------------------------------------------

class BackPay : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        // Daily rates are the monthly amount divided by this, rounded to three decimals: 5 / 26 =
        // 0.192.
        c.c2normaltime = 26;
        c.c2ytdemp = 3;
        c.staffscope = QStringLiteral("C");
        c.absentmode = QStringLiteral("N");
        insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", "ABC"}});
        // A second company whose stored code must survive when the settings of ABC are saved.
        insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", "XYZ"}, {"P7ACCOM", "99"}});
        // Code 14 is the one daily allowance here, so its rates are divided by 26; 17 and 21 are
        // of type T and keep the whole amount.
        allowance(14, "Housing Allowance", "D");
        allowance(17, "Fuel", "T");
        allowance(21, "Lights", "T");
        employee("00001", "  1");
        employee("00002", "  2");
        employee("00003", "  1", "Y");   // absent: still in the run
        // Once committed, these rows are out of reach of a rollback, so a run that fails can undo
        // its own work without taking them away.
        commit();
    }
    void allowance(int code, const char* desc, const char* type)
    {
        // A1BIGRATE is not given, so it is null until a save writes a rate. The settings test
        // relies on this to see which code was written.
        insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", code}, {"A1DESC", desc}, {"A1TYPE", type}});
    }
    void employee(const char* number, const char* ppt, const char* absent = "N")
    {
        // The first names are 27 characters long on purpose: the run test expects the work row to
        // hold the first 20, "Rutendo Chipo Nyasha".
        insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", "ABC"}, {"M1NUMBER", number}, {"M1NAME", QStringLiteral("Moyo")},
                                               {"M1FIRST", QStringLiteral("Rutendo Chipo Nyasha Tsitsi")},
                                               {"M1IDNO", QStringLiteral("63-123456A-42")}, {"M1PPT", ppt},
                                               {"M1ABSENT", absent}, {"M1ENDYR", 0}, {"M1ENDDM", 0}});
    }
    void ytd(const char* number, int period, int seq, int code, double qty, double amt = 10, int year = 2024)
    {
        // The amount can stay at its default because back pay is worked from the quantity or the
        // number of rows, not from what was paid then.
        insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", number}, {"Y1YEAR", year}, {"Y1PERIOD", period},
                                                 {"Y1SEQ", seq}, {"Y1ALLOW", code}, {"Y1QTY", qty}, {"Y1AMT", amt}});
    }
    QVariant value(const QString& sql, const QVariantList& binds = {})
    {
        // Ends the open transaction before reading. This also makes permanent whatever the test
        // had changed up to then, so it must not be called while a change is still meant to be
        // undone.
        commit();
        return scalar(sql, binds);
    }
    // Slots 1 and 3 used with their default codes, slot 2 not used.
    BackPaySettings settings()
    {
        // P7FUEL is left blank, and a slot whose parameter is blank loads as not used. The codes
        // must be stored before the load, since the used flags come from this row.
        exec(QStringLiteral("update qvparam set p7accom = '14', p7light = '21' where p7comp = 'ABC'"));
        commit();
        return loadBackPaySettings();
    }
};

TEST_F(BackPay, SettingsLoadAndSaveTheSameSlotOfEachParameter)
{
    // The row of ABC has no codes yet: each slot loads as not used but still offers its default
    // code.
    BackPaySettings s = loadBackPaySettings();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(s.allows[size_t(k - 1)].used) << k;
        EXPECT_EQ(s.allows[size_t(k - 1)].code, backPayDefaultCode(k)) << k;
    }
    // The codes of slots 1 and 3 are exchanged, so a code saved to the wrong parameter column, or
    // put back to the slot's default, shows up. Text and number are set together, as the slot
    // keeps both.
    s.allows[0].used = true;            // Accommodation
    s.allows[0].codetext = QStringLiteral("21");
    s.allows[0].code = 21;
    s.allows[2].used = true;            // Lights
    s.allows[2].codetext = QStringLiteral("14");
    s.allows[2].code = 14;
    // Works out the rates again for the changed codes. Slot 3 now holds the daily code 14, and its
    // new rate is expected in QVALLOW after the save.
    showBackPaySlots(s);
    ASSERT_TRUE(saveBackPaySettings(s));
    EXPECT_EQ(value(QStringLiteral("select p7accom from qvparam where p7comp = 'ABC'")).toString().trimmed(), "21");
    // A slot that is not used is stored as a blank, which is what makes it load as not used again.
    EXPECT_EQ(value(QStringLiteral("select p7fuel from qvparam where p7comp = 'ABC'")).toString().trimmed(), "");
    EXPECT_EQ(value(QStringLiteral("select p7light from qvparam where p7comp = 'ABC'")).toString().trimmed(), "14");
    EXPECT_EQ(value(QStringLiteral("select p7accom from qvparam where p7comp = 'XYZ'")).toString().trimmed(), "99");
    // Saved twice over, the slots stay where they were.
    for (int round = 0; round < 2; ++round) {
        // The second round loads what the first one saved. Description and type follow the code,
        // not the slot: slot 1 now shows Lights and slot 3 is daily.
        BackPaySettings again = loadBackPaySettings();
        EXPECT_TRUE(again.allows[0].used);
        EXPECT_EQ(again.allows[0].code, 21);
        EXPECT_EQ(again.allows[0].desc, "Lights");
        EXPECT_FALSE(again.allows[1].used);
        EXPECT_EQ(again.allows[2].code, 14);
        EXPECT_EQ(again.allows[2].type, "D");
        ASSERT_TRUE(saveBackPaySettings(again));
    }
    // The daily new rate of slot 3 (55 / 26) is written into its code.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select a1bigrate from qvallow where a1comp = 'ABC' and a1allow = 14")).toDouble(), 2.115);
    // Code 21 is used in slot 1 but is of type T, and the save leaves its rate null.
    EXPECT_TRUE(value(QStringLiteral("select a1bigrate from qvallow where a1comp = 'ABC' and a1allow = 21")).isNull());
}

TEST_F(BackPay, RatesOfTheSlotsAreSetAgainEachTimeTheyAreShown)
{
    BackPaySettings s = settings();
    EXPECT_DOUBLE_EQ(double(s.allows[0].backrate), 0.192);   // 5 / 26, daily
    EXPECT_DOUBLE_EQ(double(s.allows[0].newrate), 0.577);    // 15 / 26
    // Type T is not divided by the normal time, so the whole 20 and 55 stand.
    EXPECT_DOUBLE_EQ(double(s.allows[2].backrate), 20);
    EXPECT_DOUBLE_EQ(double(s.allows[2].newrate), 55);
    // A rate changed by hand does not last: showing the slots works it out afresh, so 7 becomes 20
    // again.
    s.allows[2].backrate = 7;
    showBackPaySlots(s);
    EXPECT_DOUBLE_EQ(double(s.allows[2].backrate), 20);
}

// Employee 00001 gets 3.84 + 40 = 43.84 and 00003 gets 20, while 00002 has rows just for the slot
// that is off. The rows seeded below also cover what must be left out, replaced or kept.
TEST_F(BackPay, RunPostsTheLineAndTheWorkRowOfEachEmployeeWithBackPay)
{
    ytd("00001", 1, 1, 14, 20);        // 20 days at 0.192: 3.84
    ytd("00001", 2, 2, 21, 1);         // Lights: 20
    ytd("00001", 2, 3, 21, 1);         // and again: 20
    ytd("00001", 3, 4, 14, 20);        // period 3: not counted
    ytd("00001", 1, 5, 14, 20, 10, 2023);   // another year
    ytd("00002", 1, 1, 17, 5);         // slot 2 not used
    // The quantity of 0 does not matter for type T: the row alone earns the 20.
    ytd("00003", 1, 1, 21, 0);         // absent employee: 20
    addEarn(1, 5, 100, 0, QStringLiteral("00001"));
    // Must be removed by the run. If it stayed, 00001 would have three lines, and 999 would be
    // paid again beside the new amount.
    addEarn(3, 13, 999, 0, QStringLiteral("00001"));   // the last run's line
    // Work rows left from before: the run clears those of its own company, and the same row under
    // XYZ must stay.
    exec(QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7amt4) values ('ABC', '  9', '00009', 1)"));
    exec(QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7amt4) values ('XYZ', '  9', '00009', 1)"));
    commit();
    const BackPaySettings s = settings();
    const BackPayResult r = runBackPay(s);
    ASSERT_TRUE(r.done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_DOUBLE_EQ(double(r.grandtotal), 63.84);
    // All three employees are counted, but a row is printed just for the two who have back pay.
    EXPECT_EQ(r.employees, 3);
    EXPECT_EQ(r.printed, 2);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Total Backpay generated is 63.84")));

    const auto l = lines(QStringLiteral("QVEARN"), QStringLiteral("00001"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].seq, 2);
    EXPECT_EQ(l[1].code, 13);
    EXPECT_DOUBLE_EQ(l[1].amt, 43.84);
    EXPECT_TRUE(lines(QStringLiteral("QVEARN"), QStringLiteral("00002")).empty());
    // With at(0) a missing line throws and fails the test, where an index past the end would be
    // undefined behaviour.
    EXPECT_DOUBLE_EQ(lines(QStringLiteral("QVEARN"), QStringLiteral("00003")).at(0).amt, 20);

    // Ordered by employee number, so that the rows can be checked one after the other. The first
    // three amounts belong to slots 1 to 3 and the fourth is their sum.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7ppt, a7name, a7first, a7desc, a7amt1, a7amt2, a7amt3, "
                                                    "a7amt4 from qvastd where a7comp = 'ABC' order by a7number"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "00001");
    EXPECT_EQ(q.value(1).toString().trimmed(), "1");
    EXPECT_EQ(q.value(3).toString(), "Rutendo Chipo Nyasha");
    // The description column of the work row carries the identity number.
    EXPECT_EQ(q.value(4).toString(), "63-123456A-42");
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 3.84);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 40);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 43.84);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "00003");
    EXPECT_FALSE(q.next());   // the old row is gone, no row for 00002
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'XYZ'")).toInt(), 1);

    // A second run replaces the line rather than adding one.
    dialogs->clear();
    // The same settings are used again. Were the first run's line not removed, there would be
    // three lines here.
    ASSERT_TRUE(runBackPay(s).done);
    const auto again = lines(QStringLiteral("QVEARN"), QStringLiteral("00001"));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_DOUBLE_EQ(again[1].amt, 43.84);
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")).toInt(), 2);
}

TEST_F(BackPay, AnEmployeeWithoutAFreeLineIsReportedAndLeftOutOfTheTotal)
{
    ytd("00001", 1, 1, 21, 1);
    ytd("00002", 1, 1, 21, 1);
    for (int seq = 1; seq <= 10; ++seq) addEarn(seq, 30 + seq, 1, 0, QStringLiteral("00002"));
    commit();
    const BackPayResult r = runBackPay(settings());
    ASSERT_TRUE(r.done) << dialogs->texts().join(" / ").toStdString();
    // A full set of lines does not fail the run: it still ends as done, and the other employee is
    // posted. The total is 20, not 40, because it counts just what was posted.
    EXPECT_EQ(r.toomany, 1);
    EXPECT_EQ(r.printed, 1);
    EXPECT_DOUBLE_EQ(double(r.grandtotal), 20);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Too Many Allowances (employee 00002)")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Total Backpay generated is 20")));
    EXPECT_EQ(lines(QStringLiteral("QVEARN"), QStringLiteral("00002")).size(), 10u);
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7number = '00002'")).toInt(), 0);
}

TEST_F(BackPay, WithNoSlotInUseNothingIsPosted)
{
    ytd("00001", 1, 1, 14, 20);
    ytd("00001", 1, 2, 21, 1);
    commit();
    // The settings are loaded without storing any code first, so no slot is used, although the
    // default codes 14 and 21 match the rows above.
    const BackPayResult r = runBackPay(loadBackPaySettings());
    ASSERT_TRUE(r.done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_DOUBLE_EQ(double(r.grandtotal), 0);
    EXPECT_EQ(r.printed, 0);
    EXPECT_TRUE(lines(QStringLiteral("QVEARN"), QStringLiteral("00001")).empty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd")).toInt(), 0);
}

TEST_F(BackPay, AFailedRunKeepsNothing)
{
    ytd("00001", 1, 1, 21, 1);
    ytd("00002", 1, 1, 21, 1);
    // The run would replace this line, so finding 999 afterwards shows that the removal was undone
    // as well.
    addEarn(4, 13, 999, 0, QStringLiteral("00001"));
    exec(QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7amt4) values ('ABC', '  9', '00009', 1)"));
    commit();
    BackPaySettings s = settings();
    // The work row of the second employee cannot be written: the run stops there.
    exec(QStringLiteral("create exception qvtest_refused 'refused'"));
    // The exception is committed by itself, before the trigger that names it is created.
    commit();
    // Refuses 00002 alone, so the run can fail with work already done for 00001, and that work has
    // to be undone too.
    exec(QStringLiteral("create trigger qvtest_astd for qvastd before insert as begin if (new.a7number = '00002') then "
                        "exception qvtest_refused; end"));
    commit();
    s.allows[1].used = true;   // Fuel, saved with the run
    // The run also saves the settings, in the same unit of work as the postings: the blank P7FUEL
    // checked at the end shows that this save was undone.
    const BackPayResult r = runBackPay(s);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(dialogs->texts().filter(QStringLiteral("Total Backpay")).size(), 0);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("The back pay could not be posted"))) << dialogs->last().toStdString();
    const auto l = lines(QStringLiteral("QVEARN"), QStringLiteral("00001"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0].amt, 999);
    EXPECT_TRUE(lines(QStringLiteral("QVEARN"), QStringLiteral("00002")).empty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select p7fuel from qvparam where p7comp = 'ABC'")).toString().trimmed(), "");
}

TEST_F(BackPay, ACodeTheParameterRowCannotHoldIsRefused)
{
    BackPaySettings s = settings();
    s.allows[1].used = true;
    // Just the text is changed and the number stays as loaded, so the refusal goes by the text.
    s.allows[1].codetext = QStringLiteral("125");
    EXPECT_FALSE(saveBackPaySettings(s));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Allowance code 125 cannot be kept for Fuel")));
    // The run saves the settings first, so a code that cannot be saved stops it before anything is
    // posted.
    EXPECT_FALSE(runBackPay(s).done);
    EXPECT_EQ(value(QStringLiteral("select p7fuel from qvparam where p7comp = 'ABC'")).toString().trimmed(), "");
}

} // namespace
