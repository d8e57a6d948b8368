// The leave due of the whole company worked out in memory (CompanyLeaveDue) against the leave
// routine itself (b100lvedue, walked per employee inside a savepoint rolled back), employee by
// employee, for a table of mode settings, on a company whose employees have the awkward cases:
// sick leave beside normal leave, cash in lieu and leave pay in the earnings lines before the pay
// update (the walk regenerates the period's rows), a maximum-leave journal and a row of 0 days to
// clean up, past years only, a terminated employee, leave taken ahead of the period and in the next
// year, a balance over the maximum, a stored row on the key of a regenerated one, no money record,
// and a second company with the same employee numbers.
#include "payroll/calc/leavedueset.h"

#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LeaveDueSet : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2024;
        c.actyear = 2024;
        c.workyear = 2024;
        c.c2period = 5;
        c.yearupdates = 4;
        c.fromperiod = 3;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.c2f6 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.p7flag81 = c.p7flag82 = c.p7flag88 = QStringLiteral("N");
        c.allowtypes[8] = QStringLiteral("C");
        c.allowtypes[20] = QStringLiteral("L");
        c.allowlvetype[20] = QStringLiteral("LE");
        c.allowtypes[21] = QStringLiteral("L");
        c.allowlvetype[21] = QStringLiteral("SI");
        c.allowtypes[23] = QStringLiteral("I");
        c.allowlvetype[23] = QStringLiteral("LE");
        c.pptcount = 2;
        c.ppttable[1].pptcode = QStringLiteral("001");
        c.ppttable[1].pptautocill = QStringLiteral("Y");
        c.ppttable[2].pptcode = QStringLiteral("002");
        c.ppttable[2].pptautocill = QStringLiteral("N");

        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            struct Emp {
                const char* number;
                const char* current;
                double days;
                const char* ppt;
            };
            for (const Emp& e : {Emp{"00001", "Y", 22, "001"}, Emp{"00002", "Y", 22, "001"}, Emp{"00003", "Y", 22, "002"},
                                 Emp{"00004", "N", 0, "002"}, Emp{"00005", "Y", 22, "002"}, Emp{"00006", "Y", 22, "001"},
                                 Emp{"00007", "Y", 22, "002"}, Emp{"00008", "Y", 22, ""}})
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", QString::fromLatin1(e.number)}, {"M1NAME", QStringLiteral("Moyo")},
                                                       {"M1FIRST", QStringLiteral("T")}, {"M1PPT", QString::fromLatin1(e.ppt)},
                                                       {"M1CURRENT", QString::fromLatin1(e.current)}, {"M1ABSENT", QStringLiteral("N")},
                                                       {"M1ENDYR", 0}, {"M1DAYS", e.days}, {"M1LRATE", 10}});
            for (const char* n : {"00001", "00002", "00003", "00004", "00005", "00006", "00007"})
                insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", k}, {"M2NUMBER", QString::fromLatin1(n)},
                                                      {"M2LVEALLOW", QString::fromLatin1(n) == QLatin1String("00006") ? 4.25 : 2.5}});
        }
        // 00001: history over two years, cash in lieu in the history, leave taken, a journal, sick leave.
        tran("00001", 2023, 12, 29.5, 0);
        tran("00001", 2024, 1, 2.5, 1.0);
        tran("00001", 2024, 5, 2.5, 0.5);
        leave("00001", 2024, 2, "LE", "T", "2024/02/06", -2);
        leave("00001", 2024, 3, "LE", "J", "2024/03/07", 1.25);
        leave("00001", 2024, 3, "SI", "T", "2024/03/08", -4);
        leave("00001", 2023, 7, "SI", "T", "2023/07/08", -3);
        // 00002: this period's cash in lieu, leave pay and sick leave in the earnings lines; the rows
        // the walk makes again (and a maximum-leave journal, a row of 0 days) already stored.
        tran("00002", 2024, 4, 2.5, 0);
        earn("00002", 1, 8, 3);
        earn("00002", 2, 20, 2);
        earn("00002", 3, 21, 1.5);
        earn("00002", 4, 23, 0.5);
        earn("00002", 5, 8, 0.25);
        leave("00002", 2024, 5, "LE", "C", "2024/05/25", -9);
        leave("00002", 2024, 5, "LE", "L", "2024/05/25", -7);
        leave("00002", 2024, 5, "LE", "J", "2024/05/25", -6, QStringLiteral("Exceeded Maximum Leave Days"));
        leave("00002", 2024, 4, "LE", "T", "2024/04/02", 0);
        leave("00002", 2024, 4, "LE", "T", "2024/04/03", -1);
        leave("00002", 2024, 2, "LE", "C", "2024/02/25", -2);
        // 00003: past years only, a brought-forward row.
        tran("00003", 2022, 6, 15, 0);
        tran("00003", 2023, 6, 15, 2);
        leave("00003", 2022, 1, "LE", "B", "2022/01/01", 10);
        leave("00003", 2023, 8, "LE", "T", "2023/08/01", -5);
        leave("00003", 2023, 8, "SI", "T", "2023/08/09", -2);
        // 00004: terminated.
        tran("00004", 2024, 2, 2.5, 0);
        leave("00004", 2024, 2, "LE", "T", "2024/02/10", -1);
        earn("00004", 1, 8, 1);
        // 00005: leave taken ahead of the period and in the next year.
        tran("00005", 2024, 3, 2.5, 0);
        leave("00005", 2024, 7, "LE", "T", "2024/07/01", -3);
        leave("00005", 2024, 8, "LE", "A", "2024/08/01", -1);
        leave("00005", 2025, 1, "LE", "T", "2025/01/05", -2);
        leave("00005", 2024, 9, "SI", "T", "2024/09/01", -1);
        earn("00005", 1, 20, 1);
        // 00006: over the maximum.
        tran("00006", 2023, 12, 40, 0);
        tran("00006", 2024, 4, 4.25, 0);
        // 00007: a leave-pay row of an earlier actual year on the key the walk writes.
        leaveKeyed("00007", 2024, 5, "LE", "L", "2024/05/25", -4, 2023);
        earn("00007", 1, 20, 1.5);
        earn("00007", 2, 8, 2);
        // 00008: no money record, no pay point.
        leave("00008", 2024, 1, "LE", "T", "2024/01/10", -1);
        // The other company, same numbers.
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "XYZ"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", 1}, {"T1ACTYEAR", 2024},
                                             {"T1LVEALLOW", 77}, {"T1CILL", 5}});
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", "XYZ"}, {"L3NUMBER", "00002"}, {"L3TAXYEAR", 2024}, {"L3PERIOD", 2}, {"L3LVETYPE", "LE"},
                                              {"L3TTYPE", "T"}, {"L3FROM", "2024/02/06"}, {"L3QTY", -9}, {"L3ACTYEAR", 2024}});
        earn("00002", 1, 8, 11, QStringLiteral("XYZ"));
        commit();
    }
    void tran(const char* number, int year, int period, double allow, double cill)
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", QString::fromLatin1(number)}, {"T1YEAR", year}, {"T1PERIOD", period},
                                             {"T1ACTYEAR", year}, {"T1LVEALLOW", allow}, {"T1CILL", cill}});
    }
    void leaveKeyed(const char* number, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty, int actyear,
                    const QString& comment = QString())
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", "ABC"}, {"L3NUMBER", QString::fromLatin1(number)}, {"L3TAXYEAR", year}, {"L3PERIOD", period},
                                              {"L3LVETYPE", lvetype}, {"L3TTYPE", ttype}, {"L3FROM", from}, {"L3QTY", qty},
                                              {"L3ACTYEAR", actyear}, {"L3COMMENT", comment}});
    }
    void leave(const char* number, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty,
               const QString& comment = QString())
    {
        leaveKeyed(number, year, period, lvetype, ttype, from, qty, year, comment);
    }
    void earn(const char* number, int seq, int code, double qty, const QString& comp = QStringLiteral("ABC"))
    {
        addEarn(seq, code, 100, qty, QString::fromLatin1(number), comp);
    }
    QString stored()
    {
        QStringList out;
        for (const char* sql : {"select l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear from qvltran order by 1, 2, 3, 4, 5, 6, 7",
                                "select m2comp, m2number, m2lveallow from qvmoney order by 1, 2"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < 9; ++i)
                    row << q.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
    // What the leave routine leaves in the registers for the employee, nothing of it kept.
    LeaveDueFigures walked(const QString& number)
    {
        Context& c = ctx();
        PayRun& r = payrun();
        const int vy = c.viewyear;
        dm().ibquorin.exec(QStringLiteral("savepoint walk"));
        c.m1number = number;
        e51locatemaster();
        EXPECT_EQ(c.foundflag, QStringLiteral("Y")) << number.toStdString();
        c.viewyear = vy;
        r.lvecurrcill = 0;
        b100lvedue();
        dm().ibquorin.exec(QStringLiteral("rollback to savepoint walk"));
        LeaveDueFigures f;
        f.lvedue = r.lvedue;
        f.lvebf = r.lvebf;
        f.lvetaken = r.lvetaken;
        f.lvejournals = r.lvejournals;
        f.lveallowed = r.lveallowed;
        f.lvecill = r.lvecill;
        f.lvecurrcill = r.lvecurrcill;
        f.lvethisallow = r.lvethisallow;
        f.lvestart = r.lvestart;
        return f;
    }
};

const QStringList kEmployees{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003"), QStringLiteral("00004"),
                             QStringLiteral("00005"), QStringLiteral("00006"), QStringLiteral("00007"), QStringLiteral("00008")};

TEST_F(LeaveDueSet, EveryEmployeeAsTheLeaveRoutineForEachMode)
{
    struct Mode {
        const char* name;
        const char *lvetype, *lvemode, *lveinclude, *addallow, *yearmode, *flag88, *flag82, *callmode;
        int viewyear, lvemax;
    };
    const Mode modes[] = {
        {"listing, before the update", "LE", "A", "N", "Y", "Y", "N", "N", "C", 2024, 30},
        {"listing, after the update", "LE", "A", "N", "Y", "Y", "Y", "N", "C", 2024, 30},
        {"automatic cash in lieu", "LE", "A", "N", "Y", "N", "N", "Y", "C", 2024, 30},
        {"cash in lieu by pay point", "LE", "A", "N", "Y", "W", "N", "P", "C", 2024, 0},
        {"year mode P", "LE", "A", "N", "Y", "P", "N", "Y", "C", 2024, 30},
        {"year mode N", "LE", "A", "N", "Y", "N", "N", "N", "C", 2024, 30},
        {"by period", "LE", "M", "N", "Y", "Y", "N", "N", "C", 2024, 30},
        {"by period, no accrual added", "LE", "M", "N", "N", "Y", "N", "N", "C", 2024, 0},
        {"year to date", "LE", "Y", "N", "Y", "Y", "N", "N", "C", 2024, 30},
        {"year to date, another call", "LE", "Y", "N", "Y", "Y", "N", "N", "XX", 2024, 30},
        {"past year, all", "LE", "A", "N", "Y", "Y", "N", "N", "C", 2023, 30},
        {"past year, by period", "LE", "M", "N", "Y", "Y", "N", "N", "C", 2023, 30},
        {"historical", "LE", "M", "Y", "Y", "Y", "N", "N", "C", 2024, 30},
        {"include A", "LE", "A", "A", "Y", "Y", "N", "N", "C", 2024, 30},
        {"sick leave", "SI", "A", "N", "Y", "Y", "N", "N", "C", 2024, 0},
        {"sick leave, past year by period", "SI", "M", "N", "Y", "Y", "N", "N", "C", 2023, 0},
    };
    Context& c = ctx();
    PayRun& r = payrun();
    const QString before = stored();
    for (const Mode& m : modes) {
        c.lvetype = QString::fromLatin1(m.lvetype);
        c.lvemax = m.lvemax;
        c.viewyear = m.viewyear;
        c.p7flag88 = QString::fromLatin1(m.flag88);
        c.p7flag82 = QString::fromLatin1(m.flag82);
        r.lvemode = QString::fromLatin1(m.lvemode);
        r.lveinclude = QString::fromLatin1(m.lveinclude);
        r.lveaddallow = QString::fromLatin1(m.addallow);
        r.lveyearmode = QString::fromLatin1(m.yearmode);
        r.slotsactive = QStringLiteral("N");
        paygen().callmode = QString::fromLatin1(m.callmode);
        CompanyLeaveDue set;
        set.read();
        int compared = 0;
        for (const QString& n : kEmployees) {
            const std::string at = std::string(m.name) + ", employee " + n.toStdString();
            // The employee without a pay point follows his pay point's cash in lieu: left to the walk.
            EXPECT_EQ(set.needsWalk(n), m.flag82[0] == 'P' && n == QLatin1String("00008") && m.lvetype[0] == 'L' && m.lveinclude[0] == 'N'
                                            && m.viewyear == 2024)
                << at;
            if (set.needsWalk(n))
                continue;
            LeaveDueFigures got;
            ASSERT_TRUE(set.figures(n, got)) << at;
            const LeaveDueFigures want = walked(n);
            EXPECT_EQ(got.lvedue, want.lvedue) << at;
            EXPECT_EQ(got.lvebf, want.lvebf) << at;
            EXPECT_EQ(got.lvetaken, want.lvetaken) << at;
            EXPECT_DOUBLE_EQ(got.lvejournals, want.lvejournals) << at;
            EXPECT_DOUBLE_EQ(got.lveallowed, want.lveallowed) << at;
            EXPECT_DOUBLE_EQ(got.lvecill, want.lvecill) << at;
            EXPECT_EQ(got.lvecurrcill, want.lvecurrcill) << at;
            EXPECT_EQ(got.lvethisallow, want.lvethisallow) << at;
            EXPECT_EQ(got.lvestart, want.lvestart) << at;
            ++compared;
        }
        EXPECT_GE(compared, 7) << m.name;
        LeaveDueFigures none;
        EXPECT_FALSE(set.figures(QStringLiteral("00099"), none)) << m.name;
    }
    commit();
    EXPECT_EQ(stored(), before);   // the in-memory rule writes nothing
}

TEST_F(LeaveDueSet, TheCasesTheFixtureIsForHappen)
{
    // The comparison above proves little unless the awkward paths are taken: spelled out for the
    // listing's settings before the pay update.
    Context& c = ctx();
    PayRun& r = payrun();
    c.lvetype = QStringLiteral("LE");
    c.lvemax = 30;
    c.viewyear = 2024;
    r.lvemode = QStringLiteral("A");
    r.lveinclude = QStringLiteral("N");
    r.lveaddallow = QStringLiteral("Y");
    r.lveyearmode = QStringLiteral("Y");
    r.slotsactive = QStringLiteral("N");
    CompanyLeaveDue set;
    set.read();
    LeaveDueFigures f;
    // 00002: the stored C, L and journal rows of the period give way to this period's: cash in lieu
    // 3.25 (two lines), leave pay 2 + 0.5; the older C row goes too, the 0-day row changes nothing.
    ASSERT_TRUE(set.figures(QStringLiteral("00002"), f));
    EXPECT_EQ(f.lvecurrcill, 3.25);
    EXPECT_DOUBLE_EQ(f.lvetaken, -1 - 2.5);
    EXPECT_DOUBLE_EQ(f.lvedue, -1 - 2.5 + 2.5 - 3.25 + 2.5);
    // 00006: 40 + 4.25 + this period's 4.25 is cut to the maximum by a journal.
    ASSERT_TRUE(set.figures(QStringLiteral("00006"), f));
    EXPECT_EQ(f.lvedue, 30);
    EXPECT_DOUBLE_EQ(f.lvejournals, 30 - 48.5);
    // 00004 (terminated): no accrual; his cash in lieu line of the period counts.
    ASSERT_TRUE(set.figures(QStringLiteral("00004"), f));
    EXPECT_EQ(f.lvethisallow, 0);
    EXPECT_EQ(f.lvecurrcill, 1);
    EXPECT_DOUBLE_EQ(f.lvedue, 2.5 - 1 - 1);
    // 00007: the stored leave-pay row on the walk's key holds this period's 1.5 days instead of 4.
    ASSERT_TRUE(set.figures(QStringLiteral("00007"), f));
    EXPECT_DOUBLE_EQ(f.lvetaken, -1.5);
    // 00005: leave taken ahead and in the next year counts in "all years", with this period's
    // leave pay; the stored A row from the period on is cleared by the walk.
    ASSERT_TRUE(set.figures(QStringLiteral("00005"), f));
    EXPECT_DOUBLE_EQ(f.lvetaken, -3 - 2 - 1);
    // Nothing of XYZ: 00001's history is ABC's alone.
    ASSERT_TRUE(set.figures(QStringLiteral("00001"), f));
    EXPECT_DOUBLE_EQ(f.lveallowed, 2.5 + 2.5 + 29.5 + 2.5);
}

TEST_F(LeaveDueSet, ProRataLeaveIsLeftToTheWalk)
{
    Context& c = ctx();
    PayRun& r = payrun();
    c.p7flag81 = QStringLiteral("Y");
    c.lvetype = QStringLiteral("LE");
    c.viewyear = 2024;
    r.lvemode = QStringLiteral("A");
    r.lveinclude = QStringLiteral("N");
    CompanyLeaveDue set;
    set.read();
    EXPECT_TRUE(set.needsWalk(QStringLiteral("00001")));
    EXPECT_FALSE(set.needsWalk(QStringLiteral("00004")));   // not current: no accrual to work out
    r.lveinclude = QStringLiteral("Y");
    set.read();
    EXPECT_FALSE(set.needsWalk(QStringLiteral("00001")));   // historical: no accrual either
    c.lvetype = QStringLiteral("SI");
    r.lveinclude = QStringLiteral("N");
    set.read();
    EXPECT_FALSE(set.needsWalk(QStringLiteral("00001")));
}

} // namespace
