// The leave transaction report on company ABC beside company XYZ: the leave due is the leave
// routine's, worked out without keeping what it writes (the maximum-leave journal), the employee,
// leave and allowance lines are the stored rows of the year and type, another leave type prints
// "Total Taken" without allowance lines, and nothing of the other company appears.
#include "reports/masterfile/leavetrans.h"

#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Company ABC is in period 5 of 2024. XYZ has the same employee numbers but amounts found nowhere
// in ABC (77 and -9), so a line taken from the wrong company can be recognised in the print.
class LeaveTrans : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able"));
        Context& c = ctx();
        c.c2period = 5;
        c.yearupdates = 4;
        c.c2paydate = QStringLiteral("25/05/2024");
        // p7flag88 "N" stands for the time before this period's pay update; a later test switches
        // it to "Y".
        c.p7flag81 = c.p7flag82 = c.p7flag88 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            insertRow(QStringLiteral("QVPPT"), {{"P1COMP", k}, {"P1PPT", QStringLiteral("001")}, {"P1DESC", QStringLiteral("Office")}});
            // The maximum is low enough to be passed: 29.5 brought forward plus the allowance of
            // 2.5 is 32 against 30. That makes the leave routine write its maximum-leave journal,
            // which the report must not keep.
            insertRow(QStringLiteral("QVLVETYPE"), {{"L2COMP", k}, {"L2LVETYPE", QStringLiteral("LE")}, {"L2DESC", QStringLiteral("Normal Leave")}, {"L2MAX", 30}});
            for (const char* n : {"00001", "00002"})
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", QString::fromLatin1(n)}, {"M1NAME", QStringLiteral("Moyo") + QString::fromLatin1(n)},
                                                       {"M1FIRST", QStringLiteral("T")}, {"M1PPT", QStringLiteral("001")}, {"M1CURRENT", QStringLiteral("Y")},
                                                       {"M1ABSENT", QStringLiteral("N")}, {"M1ENDYR", 0}, {"M1DAYS", 22}, {"M1LRATE", 10}});
            // Only 00001 gets a money record; 00002 has none.
            insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", k}, {"M2NUMBER", QStringLiteral("00001")}, {"M2LVEALLOW", 2.5}});
        }
        // 00001: 29.5 days brought forward from 2023 and leave taken and a journal in 2024; another type.
        tran("ABC", 2023, 12, 29.5, 0);
        tran("ABC", 2024, 1, 2.5, 1.0);
        leave("ABC", 2024, 2, "LE", "T", "2024/02/06", -2, "Annual");
        leave("ABC", 2024, 3, "LE", "J", "2024/03/07", 1.25, "Journal");
        leave("ABC", 2024, 3, "SI", "T", "2024/03/08", -4, "Sick");
        tran("XYZ", 2024, 1, 77, 0);
        leave("XYZ", 2024, 2, "LE", "T", "2024/02/06", -9, "Other");
        commit();
    }
    // Adds a pay transaction of 00001 holding the leave allowance and the cash in lieu. The pay
    // date is built from the period, padded to two digits: period 1 of 2024 gives 25/01/2024, the
    // date the journal listing is checked for.
    void tran(const char* comp, int year, int period, double allow, double cill)
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", QString::fromLatin1(comp)}, {"T1NUMBER", QStringLiteral("00001")}, {"T1YEAR", year},
                                             {"T1PERIOD", period}, {"T1ACTYEAR", year}, {"T1LVEALLOW", allow}, {"T1CILL", cill},
                                             {"T1PAYDATE", QStringLiteral("25/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year)}});
    }
    // Adds a leave transaction, for 00001 only; rows of 00002 are inserted directly. L3LDESC
    // receives the type code and not a description, so a printed line shows "LE LE".
    void leave(const char* comp, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty, const char* desc)
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", QString::fromLatin1(comp)}, {"L3NUMBER", QStringLiteral("00001")}, {"L3TAXYEAR", year},
                                              {"L3PERIOD", period}, {"L3LVETYPE", QString::fromLatin1(lvetype)}, {"L3TTYPE", QString::fromLatin1(ttype)},
                                              {"L3FROM", QString::fromLatin1(from)}, {"L3QTY", qty}, {"L3ACTYEAR", year},
                                              {"L3TDESC", QString::fromLatin1(desc)}, {"L3LDESC", QString::fromLatin1(lvetype)}});
    }
    // Takes a snapshot of the leave, pay transaction and money rows. The commit comes first so
    // that writes a run left pending are kept and show up as a difference, instead of going
    // unnoticed. Sorting by the leading columns makes two snapshots comparable as text.
    QString stored()
    {
        commit();
        QStringList out;
        for (const char* sql : {"select l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3comment from qvltran order by 1, 2, 3, 4, 5, 6, 7",
                                "select t1comp, t1number, t1year, t1period, t1lveallow, t1cill from qvtran order by 1, 2, 3, 4",
                                "select m2comp, m2number, m2lveallow from qvmoney order by 1, 2"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                // Nine is the width of the first query. For the narrower ones QSqlQuery::value
                // gives an invalid value past the last column, which adds the same empty text each
                // time.
                for (int i = 0; i < 9; ++i)
                    row << q.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
    // Renders the layout and joins the lines of all pages, so the checks do not depend on where a
    // page breaks.
    QStringList printed(const LeaveTransOptions& o, const QString& mode = QStringLiteral("P"))
    {
        QStringList all;
        const rep::Document doc = rep::render(*leaveTransLayout(o, mode), mode != QLatin1String("E"));
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
};

TEST_F(LeaveTrans, LeaveDueOfTheLeaveRoutineAndNothingWritten)
{
    // What the leave routine gives for 00001, worked out and undone here.
    Context& c = ctx();
    PayRun& r = payrun();
    // These are the inputs the routine reads from the shared context and pay run. They must match
    // what the report sets for itself, or the two dues would differ for a reason that has nothing
    // to do with the report.
    c.lvetype = QStringLiteral("LE");
    c.lvemax = 30;
    c.viewyear = 2024;
    r.lvemode = QStringLiteral("A");
    r.lveinclude = QStringLiteral("N");
    r.lveaddallow = QStringLiteral("Y");
    r.slotsactive = QStringLiteral("N");
    c.m1number = QStringLiteral("00001");
    // Comes after m1number is set and before b100lvedue, which works on the employee located here.
    e51locatemaster();
    b100lvedue();
    // Copied now because r refers to the shared pay run, whose fields the report's own run may
    // overwrite.
    const double due = r.lvedue, bf = r.lvebf;
    // Undoes the journal the routine has just written. Without it stored() would commit that
    // journal and the comparison after the run would start from the wrong rows.
    dm().ibquorin.rollback();
    const QString before = stored();

    LeaveTransOptions o;
    o.year = 2024;
    LeaveTransResult res;
    ASSERT_TRUE(runLeaveTransactions(o, res)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(stored(), before);   // the maximum-leave journal the routine writes is not kept
    // Both employees of ABC are read, but only 00001 has anything to print; 00002 has no leave or
    // allowance rows.
    EXPECT_EQ(res.read, 2);
    EXPECT_EQ(res.marked, 1);
    LeaveTransResult n;
    // Built only for the line count it puts into n; the layout itself is dropped.
    leaveTransLayout(o, QStringLiteral("P"), &n);
    EXPECT_EQ(n.lines, 3);   // two leave lines and the allowance of 2024 (the 2023 one is of another year)
    const QStringList lines = printed(o);
    const QString text = lines.join('\n');
    // The due is compared as printed, with three decimals, while the amount brought forward has
    // two.
    const QString dueText = QString::number(due, 'f', 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Leave Due ") + dueText)) << dueText.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Br Fwd ") + QString::number(bf, 'f', 2))) << text.toStdString();
    // Period 2, the type, its L3LDESC, the transaction type, the description and the quantity, as
    // one line.
    EXPECT_TRUE(text.contains(QStringLiteral("2 LE LE T Annual -2.000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-2.000")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.250")));
    EXPECT_TRUE(text.contains(QStringLiteral("Leave Allowance")));
    EXPECT_TRUE(text.contains(QStringLiteral("CILL /")));   // before this period's pay update
    EXPECT_FALSE(text.contains(QStringLiteral("Sick")));
    EXPECT_FALSE(text.contains(QStringLiteral("77")));
    EXPECT_FALSE(text.contains(QStringLiteral("-9.000")));
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00002")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 Employees Printed")));
    // The spreadsheet: the employee line, then his leave and allowance lines.
    const QList<QByteArray> sheet = rep::csvBytes(rep::render(*leaveTransLayout(o, QStringLiteral("E")), false)).split('\n');
    // Asserted and not just expected, since sheet[2] is read next and a shorter list would be read
    // past its end.
    ASSERT_GE(sheet.size(), 4);
    EXPECT_TRUE(sheet[2].startsWith("\"001\",\"Office\",\"00001\",\"Moyo00001\",\"Br Fwd\"")) << sheet[2].toStdString();
}

TEST_F(LeaveTrans, AnotherLeaveTypePrintsTotalTakenWithoutAllowances)
{
    LeaveTransOptions o;
    o.year = 2024;
    o.lvetype = QStringLiteral("SI");
    o.lvedesc = QStringLiteral("Sick Leave");
    LeaveTransResult res;
    ASSERT_TRUE(runLeaveTransactions(o, res));
    // Of ABC only 00001 has an SI row, the -4 of period 3, which is therefore the whole total.
    EXPECT_EQ(res.marked, 1);
    const QString text = printed(o).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Total Taken -4.000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Leave Allowance")));
    EXPECT_FALSE(text.contains(QStringLiteral("Br Fwd")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sick Leave")));
}

TEST_F(LeaveTrans, EachEmployeesFiguresAreTheRoutinesBeforeAndAfterThePayUpdate)
{
    // 00002 has this period's cash in lieu in his earnings lines and no money record: before the
    // update the routine makes the period's CILL row again (undone), after it the row stands as
    // posted. The report's employee lines are the routine's figures in both states.
    Context& c = ctx();
    PayRun& r = payrun();
    // Makes allowance 8 a cash in lieu one, so that the E2ALLOW 8 lines below count as such.
    c.allowtypes[8] = QStringLiteral("C");
    insertRow(QStringLiteral("QVEARN"), {{"E2COMP", QStringLiteral("ABC")}, {"E2NUMBER", QStringLiteral("00002")}, {"E2SEQ", 1}, {"E2ALLOW", 8},
                                         {"E2AMT", 20}, {"E2QTY", 2}});
    // The same line in the other company with 50 instead of 2: if it were read, the current
    // allowance of 00002 would be far off.
    insertRow(QStringLiteral("QVEARN"), {{"E2COMP", QStringLiteral("XYZ")}, {"E2NUMBER", QStringLiteral("00002")}, {"E2SEQ", 1}, {"E2ALLOW", 8},
                                         {"E2AMT", 20}, {"E2QTY", 50}});
    leave("ABC", 2024, 5, "LE", "C", "2024/05/25", -7, "CILL");   // a stale CILL row of the period
    commit();
    const QString before = stored();
    // "N" is before the pay update and "Y" after it. The wanted lines are worked out anew for each
    // state, as the routine's figures depend on it.
    for (const char* updated : {"N", "Y"}) {
        c.p7flag88 = QString::fromLatin1(updated);
        // The routine's figures, worked out and undone.
        QStringList want;
        for (const char* n : {"00001", "00002"}) {
            c.lvetype = QStringLiteral("LE");
            c.lvemax = 30;
            c.viewyear = 2024;
            r.lvemode = QStringLiteral("A");
            r.lveinclude = QStringLiteral("N");
            r.lveaddallow = QStringLiteral("Y");
            r.slotsactive = QStringLiteral("N");
            // Both employees go through the same pay run, so the cash in lieu of one would
            // otherwise stay for the next.
            r.lvecurrcill = 0;
            c.m1number = QString::fromLatin1(n);
            e51locatemaster();
            b100lvedue();
            // The current allowance on the employee line is the period's cash in lieu and
            // allowance together, which the routine keeps in two fields.
            want << QStringLiteral("001 %1 Moyo%1 Br Fwd %2 Curr Allow %3 Leave Due %4")
                        .arg(QString::fromLatin1(n), QString::number(r.lvebf, 'f', 2), QString::number(r.lvecurrcill + r.lvethisallow, 'f', 3),
                             QString::number(r.lvedue, 'f', 3));
            // Inside the loop, so that the second employee is worked out on the stored rows and
            // not on what the first one made the routine write.
            dm().ibquorin.rollback();
        }
        LeaveTransOptions o;
        o.year = 2024;
        LeaveTransResult res;
        ASSERT_TRUE(runLeaveTransactions(o, res)) << updated;
        // 00002 still has no leave rows of his own; his cash in lieu is enough for him to be
        // marked, in both states.
        EXPECT_EQ(res.marked, 2) << updated;
        const QString text = printed(o).join('\n');
        for (const QString& line : want)
            EXPECT_TRUE(text.contains(line)) << updated << "\n" << line.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("CILL /")), c.p7flag88 == QLatin1String("N")) << updated;
        EXPECT_EQ(stored(), before) << updated;
    }
}

TEST_F(LeaveTrans, AFailurePartWayKeepsTheWorkRowsAndRunsUnderEnquiryAccess)
{
    // Enquiry access must not stop the report, although it writes work rows: this first run has to
    // succeed.
    ctx().accesslevel = QStringLiteral("E");
    LeaveTransOptions o;
    o.year = 2024;
    LeaveTransResult res;
    ASSERT_TRUE(runLeaveTransactions(o, res));
    EXPECT_EQ(res.marked, 1);
    // Reads the work rows of both tables as one text. In SQL a null makes the whole concatenation
    // null and list() skips nulls, so without the coalesce a row with no p5ppt would vanish from
    // the text. The commit has the same purpose as in stored().
    const auto workRows = [&] {
        commit();
        return scalar(QStringLiteral("select list(p5comp || p5number || p5fmedaid || coalesce(p5ppt, '')) from (select p5comp, p5number, p5fmedaid, p5ppt "
                                     "from qvpmaster order by p5comp, p5number)"))
                   .toString()
               + scalar(QStringLiteral("select list(p1comp || p1ppt || p1print || p1count1) from (select p1comp, p1ppt, p1print, p1count1 from qvppt "
                                       "order by p1comp, p1ppt)"))
                     .toString();
    };
    // Taken after the successful run, so it holds that run's marks. The failing run has to leave
    // exactly these behind, not cleared or half-renewed ones.
    const QString rows = workRows();
    const QString before = stored();
    // The work row of the second employee cannot be written (he now has leave taken, so his row
    // changes: a row holding the run's values already is not written again): the run stops, keeps
    // nothing and prints nothing.
    exec(QStringLiteral("create exception lt_refused 'refused'"));
    commit();
    exec(QStringLiteral("create trigger lt_refuse for qvpmaster before insert or update as begin "
                        "if (new.p5number = '00002') then exception lt_refused; end"));
    commit();
    // 00001 gets a new row too, so his work row has something to change before 00002 is refused,
    // and the undoing is really put to the proof.
    leave("ABC", 2024, 4, "LE", "T", "2024/04/09", -1, "Annual");
    insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", QStringLiteral("ABC")}, {"L3NUMBER", QStringLiteral("00002")}, {"L3TAXYEAR", 2024},
                                          {"L3PERIOD", 4}, {"L3LVETYPE", QStringLiteral("LE")}, {"L3TTYPE", QStringLiteral("T")},
                                          {"L3FROM", QStringLiteral("2024/04/10")}, {"L3QTY", -1}, {"L3ACTYEAR", 2024},
                                          {"L3TDESC", QStringLiteral("Annual")}, {"L3LDESC", QStringLiteral("LE")}});
    commit();
    const QString changed = stored();
    EXPECT_FALSE(leaveTransPreview(o, res));
    // res still comes from the successful run, so the failing one must not leave an earlier
    // success standing in it.
    EXPECT_FALSE(res.ran);
    EXPECT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(workRows(), rows);
    EXPECT_EQ(stored(), changed);
    // Shows that the snapshot does react to the rows added above, so the equality before it means
    // something.
    EXPECT_NE(changed, before);
    // The trigger goes first, because Firebird does not drop an exception that a trigger still
    // uses.
    exec(QStringLiteral("drop trigger lt_refuse"));
    exec(QStringLiteral("drop exception lt_refused"));
    commit();
}

// ABC has five leave rows from 2024 on: the first three, the -3 and the one of 2025. Journals
// lists all five, leave taken included; Allowances lists the single allowance of 2024, as that of
// 2023 is below the year; All gives 5 + 1 = 6. With all types off, normal true keeps the four LE
// rows and false the one SI row.
TEST_F(LeaveTrans, JournalListingByKindAsATable)
{
    leave("ABC", 2024, 4, "LE", "J", "2024/04/30", -3, "Journal");
    // The date picks out the row just added. Its comment is what the listing of the maximum kind
    // is checked for.
    exec(QStringLiteral("update qvltran set l3comment = ? where l3from = '2024/04/30'"), {kExceededMaxLeave});
    leave("ABC", 2025, 3, "LE", "J", "2025/03/01", 0.5, "Journal");   // a later year: listed (the year is a lower bound)
    commit();
    const QStringList before = QStringList{stored()};
    struct Case {
        const char* name;
        LeaveJournalKind kind;
        bool all, normal;
        int lines;
    };
    const Case cases[] = {
        {"journals", LeaveJournalKind::Journals, true, true, 5},
        {"allowances", LeaveJournalKind::Allowances, true, true, 1},
        {"all", LeaveJournalKind::All, true, true, 6},
        {"maximum", LeaveJournalKind::Maximum, true, true, 2},
        {"normal leave only", LeaveJournalKind::Journals, false, true, 4},
        {"other types only", LeaveJournalKind::Journals, false, false, 1},
    };
    for (const Case& k : cases) {
        qv::LeaveJournalOptions o;   // the report's, not the leave file import's
        o.year = 2024;
        o.fromperiod = 1;
        o.toperiod = 12;
        o.kind = k.kind;
        o.allTypes = k.all;
        o.normalLeave = k.normal;
        int n = 0;
        // The count is filled while the layout is being built, before anything is rendered.
        rep::LayoutPtr lay = leaveJournalLayout(o, &n);
        EXPECT_EQ(n, k.lines) << k.name;
        const QString text = rep::pageLines(rep::render(*lay, true), 0).join('\n');
        EXPECT_FALSE(text.contains(QStringLiteral("-9.000"))) << k.name;   // the other company
        if (k.kind == LeaveJournalKind::Allowances) {
            EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001 1.00 1 25/01/2024 Normal Leave Leave Allowance 2.500"))) << text.toStdString();
        }
        if (k.kind == LeaveJournalKind::Maximum) {
            EXPECT_TRUE(text.contains(kExceededMaxLeave)) << text.toStdString();
        }
    }
    // Checked once after all the cases: building and rendering the listings must leave the stored
    // rows as they were.
    EXPECT_EQ(QStringList{stored()}, before);
}

} // namespace
