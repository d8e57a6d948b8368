// The save and delete of one leave transaction on a real company database: the row, the
// employee's return date and leave flag, the period history's leave taken and the pay-generated
// flag, each save or delete whole. Company XYZ holds rows under the same keys, never touched.
#include "input/leavetrans.h"

#include "common/context.h"
#include "payroll/payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Row {
    QString ttype, from, datefrom, to, paydate, tdesc, ldesc, refer, comment, sem;
    int taxyear = 0, period = 0, actyear = 0;
    double qty = 0, value = 0;
};

class LeaveSave : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Abc Farms"));
        Context& c = ctx();
        c.c2taxyear = 2025;
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25-06-2025");
        c.semester = 2;
        c.p7flag71 = QStringLiteral("N");
        c.p7flag89 = QStringLiteral("N");
        c.p7flag87 = c.salgenread = QStringLiteral("Y");
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag87) values ('ABC', 'Y')"));
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag87) values ('XYZ', 'Y')"));
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
        // period 4 of 2025 is updated: its history row holds the leave taken of its rows
        for (const char* comp : {"ABC", "XYZ"})
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1lvetaken) values (?, '00001', 2025, 4, -7)"),
                 {QString::fromLatin1(comp)});
        dm().ibquorin.commit();
    }

    void addLeave(int period, const char* lvetype, const char* ttype, const char* from, double qty, const char* comp = "ABC")
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", comp}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", 2025}, {"L3PERIOD", period},
                                              {"L3LVETYPE", lvetype}, {"L3TTYPE", ttype}, {"L3FROM", from}, {"L3QTY", qty},
                                              {"L3ACTYEAR", 2024}, {"L3PAYDATE", "25/04/2025"}, {"L3SEM", "1"}});
        dm().ibquorin.commit();
    }

    std::vector<Row> rows(const QString& comp = QStringLiteral("ABC"))
    {
        dm().ibquorin.commit();
        std::vector<Row> out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select l3ttype, l3from, l3datefrom, l3to, l3paydate, l3tdesc, l3ldesc, l3refer, l3comment, l3sem, "
                           "l3taxyear, l3period, l3actyear, l3qty, l3value from qvltran where l3comp = ? "
                           "order by l3taxyear, l3period, l3lvetype, l3ttype, l3from"),
            {comp});
        while (q.next()) {
            Row r;
            QString* texts[] = {&r.ttype, &r.from, &r.datefrom, &r.to, &r.paydate, &r.tdesc, &r.ldesc, &r.refer, &r.comment, &r.sem};
            for (int i = 0; i < 10; ++i)
                *texts[i] = q.value(i).toString().trimmed();
            r.taxyear = q.value(10).toInt();
            r.period = q.value(11).toInt();
            r.actyear = q.value(12).toInt();
            r.qty = q.value(13).toDouble();
            r.value = q.value(14).toDouble();
            out.push_back(r);
        }
        return out;
    }
    double historyTaken(const char* comp = "ABC")
    {
        return scalar(QStringLiteral("select t1lvetaken from qvtran where t1comp = ? and t1number = '00001' and t1year = 2025 and t1period = 4"),
                      {QString::fromLatin1(comp)})
            .toDouble();
    }
    QString master(const char* field, const char* comp = "ABC")
    {
        return scalar(QStringLiteral("select %1 from qvmaster where m1comp = ? and m1number = '00001'").arg(QLatin1String(field)),
                      {QString::fromLatin1(comp)})
            .toString()
            .trimmed();
    }
    QString storedFlag87(const char* comp = "ABC")
    {
        return scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = ?"), {QString::fromLatin1(comp)}).toString().trimmed();
    }

    static LeaveEntry entry(const char* lvetype, const char* ttype, double qty, const char* from, double due = 20)
    {
        LeaveEntry e;
        e.number = QStringLiteral("00001");
        e.lvetype = QString::fromLatin1(lvetype);
        e.ldesc = e.lvetype == QLatin1String("LE") ? QStringLiteral("Normal Leave") : QStringLiteral("Sick Leave");
        e.ttype = QString::fromLatin1(ttype);
        e.qty = qty;
        e.datefrom = QString::fromLatin1(from);
        e.dateto = leaveEndDate(e.datefrom, qty);
        e.refer = QStringLiteral("REF12345");
        e.due = due;
        e.rate = 25;
        return e;
    }
    static LeaveRowKey loaded(int period, const char* ttype, const char* from, double qty)
    {
        return LeaveRowKey{2025, period, QString::fromLatin1(ttype), QString::fromLatin1(from), qty};
    }
};

// ---- adding ----------------------------------------------------------------------------------

struct AddCase {
    const char* name;
    const char* lvetype;
    const char* ttype;
    double qty;
    double due;
    const char* flag71;
    bool saved;
    double stored, value;
    const char* to;         // expected to-date
    const char* leaveflag;  // expected M1LVEFLAG ("" when the employee is not marked on leave)
};

const AddCase kAdds[] = {
    {"ThreeDaysTaken", "LE", "T", 3, 20, "N", true, -3, -75, "12/03/2025", "H"},
    {"TwoAndAHalfDays", "LE", "T", 2.5, 20, "N", true, -2.5, -62.5, "11/03/2025", "H"},
    {"HalfADayMarksNoReturn", "LE", "T", 0.5, 20, "N", true, -0.5, -12.5, "10/03/2025", ""},
    {"NormalLeaveBelowZeroRefused", "LE", "T", 5, 4, "N", false, 0, 0, "", ""},
    {"NormalLeaveBelowZeroAllowedBySwitch", "LE", "T", 5, 4, "Y", true, -5, -125, "14/03/2025", "H"},
    {"OtherLeaveBelowZeroAccepted", "SI", "T", 5, 4, "N", true, -5, -125, "14/03/2025", "I"},
    {"JournalKeepsItsSign", "LE", "J", 1.25, 0, "N", true, 1.25, 31.25, "", ""},
    {"ZeroQuantityRefused", "LE", "J", 0, 20, "N", false, 0, 0, "", ""},
};

class LeaveAdd : public LeaveSave, public ::testing::WithParamInterface<AddCase> {};

TEST_P(LeaveAdd, WritesTheRowAndTheReturnDate)
{
    const AddCase& k = GetParam();
    ctx().p7flag71 = QString::fromLatin1(k.flag71);
    const LeaveSaveOutcome out = saveLeaveTransaction(entry(k.lvetype, k.ttype, k.qty, "10/03/2025", k.due));
    const auto got = rows();
    if (!k.saved) {
        EXPECT_EQ(out.result, LeaveSaveResult::Refused);
        EXPECT_EQ(out.focus, "edtqty");
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(storedFlag87(), "Y");
        EXPECT_EQ(dialogs->last(), k.qty == 0 ? kLeaveEnterQty : kLeaveDueBelowZero);
        return;
    }
    ASSERT_EQ(out.result, LeaveSaveResult::Saved);
    ASSERT_EQ(got.size(), 1u);
    const Row& r = got[0];
    EXPECT_EQ(r.ttype, k.ttype);
    EXPECT_DOUBLE_EQ(r.qty, k.stored);
    EXPECT_DOUBLE_EQ(r.value, k.value);
    EXPECT_EQ(r.from, "2025/03/10");
    EXPECT_EQ(r.datefrom, "10/03/2025");
    if (*k.to) {
        EXPECT_EQ(r.to, k.to);
    }
    EXPECT_EQ(r.taxyear, 2025);
    EXPECT_EQ(r.period, 6);
    EXPECT_EQ(r.actyear, 2025);
    EXPECT_EQ(r.paydate, "25/06/2025");
    EXPECT_EQ(r.sem, "2");
    EXPECT_EQ(r.refer, "REF1234");
    EXPECT_EQ(r.tdesc, leaveTransDesc(QString::fromLatin1(k.ttype)));
    EXPECT_EQ(master("m1lveflag"), k.leaveflag);
    EXPECT_EQ(master("m1returnlve"), *k.leaveflag ? QString::fromLatin1(k.to) : QString());
    EXPECT_EQ(storedFlag87(), "N");
    // the other company is untouched
    EXPECT_TRUE(rows(QStringLiteral("XYZ")).empty());
    EXPECT_EQ(master("m1returnlve", "XYZ"), "");
    EXPECT_EQ(storedFlag87("XYZ"), "Y");
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveAdd, ::testing::ValuesIn(kAdds),
                         [](const ::testing::TestParamInfo<AddCase>& i) { return std::string(i.param.name); });

// ---- changing and deleting -------------------------------------------------------------------

struct ChangeCase {
    const char* name;
    // the stored row of period 4
    const char* ttype;
    double qty;
    // what the dialog saves (delete when newttype is "")
    const char* newttype;
    double newqty;
    const char* newfrom;
    double due;
    // expected
    bool saved;
    double stored;          // the one row's quantity after (0: no row)
    const char* paydate;    // its pay date (kept when updated in place, the current one when replaced)
    double taken;           // T1LVETAKEN of period 4 after (-7 before)
};

const ChangeCase kChanges[] = {
    {"QuantityChangedInPlace", "T", -3, "T", 4, "03/04/2025", 20, true, -4, "25/04/2025", -8},
    {"FromDateChangedReplacesTheRow", "T", -3, "T", 3, "07/04/2025", 20, true, -3, "25/06/2025", -7},
    {"TypeChangedReplacesTheRow", "T", -3, "J", 3, "03/04/2025", 20, true, 3, "25/06/2025", -4},
    {"DueCountsTheChangedRowOnce", "T", -3, "T", 4, "03/04/2025", 2, true, -4, "25/04/2025", -8},
    {"DueStillRefusesTooMuch", "T", -3, "T", 6, "03/04/2025", 2, false, -3, "25/04/2025", -7},
    {"DeleteLeaveTakenGivesItBack", "T", -3, "", 0, "", 20, true, 0, "", -4},
    {"DeleteJournalLeavesTakenAlone", "J", 5, "", 0, "", 20, true, 0, "", -7},
    {"JournalChangedLeavesTakenAlone", "J", 5, "J", 6, "03/04/2025", 20, true, 6, "25/04/2025", -7},
};

class LeaveChange : public LeaveSave, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LeaveChange, ReplacesOrUpdatesTheLoadedRow)
{
    const ChangeCase& k = GetParam();
    for (const char* comp : {"ABC", "XYZ"})
        addLeave(4, "LE", k.ttype, "2025/04/03", k.qty, comp);
    bool done = false;
    if (!*k.newttype) {
        done = deleteLeaveTransaction(QStringLiteral("00001"), QStringLiteral("LE"), loaded(4, k.ttype, "2025/04/03", k.qty));
    } else {
        LeaveEntry e = entry("LE", k.newttype, k.newqty, k.newfrom, k.due);
        e.loaded = loaded(4, k.ttype, "2025/04/03", k.qty);
        done = saveLeaveTransaction(e).result == LeaveSaveResult::Saved;
    }
    EXPECT_EQ(done, k.saved);
    const auto got = rows();
    if (k.stored == 0) {
        EXPECT_TRUE(got.empty());
    } else {
        ASSERT_EQ(got.size(), 1u) << "the loaded row stays beside the new one";
        EXPECT_DOUBLE_EQ(got[0].qty, k.stored);
        EXPECT_EQ(got[0].period, 4);
        EXPECT_EQ(got[0].paydate, k.paydate);
    }
    EXPECT_DOUBLE_EQ(historyTaken(), k.taken);
    EXPECT_EQ(storedFlag87(), k.saved ? "N" : "Y");
    EXPECT_EQ(rows(QStringLiteral("XYZ")).size(), 1u);
    EXPECT_DOUBLE_EQ(historyTaken("XYZ"), -7);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

// ---- failures and access ----------------------------------------------------------------------

TEST_F(LeaveSave, AFailedInsertKeepsTheOldRowAndSaysSo)
{
    addLeave(4, "LE", "T", "2025/04/03", -3);
    exec(QStringLiteral("create exception leave_refused 'leave row refused'"));
    exec(QStringLiteral("create trigger leave_refuse for qvltran before insert as begin exception leave_refused; end"));
    dm().ibquorin.commit();
    LeaveEntry e = entry("LE", "T", 4, "07/04/2025");
    e.loaded = loaded(4, "T", "2025/04/03", -3);
    EXPECT_EQ(saveLeaveTransaction(e).result, LeaveSaveResult::Failed);
    const auto got = rows();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, "2025/04/03");
    EXPECT_DOUBLE_EQ(got[0].qty, -3);
    EXPECT_DOUBLE_EQ(historyTaken(), -7);
    EXPECT_EQ(master("m1returnlve"), "");
    EXPECT_EQ(storedFlag87(), "Y");
    EXPECT_EQ(ctx().p7flag87, "Y");
    ASSERT_FALSE(dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty());
    EXPECT_TRUE(dialogs->last().startsWith("Posting Error 00001 thisperiod 4 fromdate 07/04/2025"));
}

TEST_F(LeaveSave, EnquiryAccessChangesNothing)
{
    addLeave(4, "LE", "T", "2025/04/03", -3);
    ctx().accesslevel = QStringLiteral("E");
    EXPECT_EQ(saveLeaveTransaction(entry("LE", "T", 1, "10/03/2025")).result, LeaveSaveResult::Refused);
    EXPECT_FALSE(deleteLeaveTransaction(QStringLiteral("00001"), QStringLiteral("LE"), loaded(4, "T", "2025/04/03", -3)));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(historyTaken(), -7);
    EXPECT_EQ(storedFlag87(), "Y");
}

TEST_F(LeaveSave, CashInLieuIsNeverSavedHere)
{
    for (const char* type : {"CI", "Ci"}) {
        const LeaveSaveOutcome out = saveLeaveTransaction(entry(type, "J", 1, "10/03/2025"));
        EXPECT_EQ(out.result, LeaveSaveResult::Refused);
        EXPECT_EQ(out.focus, "cmbttype");
        EXPECT_EQ(dialogs->last(), kLeaveCillNotUpdated);
    }
    addLeave(4, "LE", "C", "2025/04/03", -2);
    LeaveEntry e = entry("LE", "J", 1, "03/04/2025");
    e.loaded = loaded(4, "C", "2025/04/03", -2);
    EXPECT_EQ(saveLeaveTransaction(e).result, LeaveSaveResult::Refused);
    EXPECT_EQ(dialogs->last(), kLeaveCannotAmend);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].ttype, "C");
}

TEST(LeaveFlagLetter, FromTheLeaveDescription)
{
    EXPECT_EQ(h81leavetype(QStringLiteral("Sick Leave")), "I");
    EXPECT_EQ(h81leavetype(QStringLiteral("Maternity Leave")), "M");
    EXPECT_EQ(h81leavetype(QStringLiteral("Study Leave")), "U");
    EXPECT_EQ(h81leavetype(QStringLiteral("Funeral Leave")), "F");
    EXPECT_EQ(h81leavetype(QStringLiteral("Special Leave")), "S");
    EXPECT_EQ(h81leavetype(QStringLiteral("Annual Leave")), "H");
}

} // namespace
