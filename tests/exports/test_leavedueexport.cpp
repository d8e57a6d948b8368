// The leave-due file of company ABC beside company XYZ with the same numbers: byte for byte, the days
// the leave routine gives for each current employee (current leave included or not), nothing stored
// changes, and a run that fails part-way leaves no file.
#include "exports/leavedueexport.h"
#include "exports/sheetcells.h"

#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Both companies hold the same employee numbers, and the export's result is checked against
// routineDue, which asks the leave routine directly. The expected days therefore follow the
// routine's own rules, with one total also worked out by hand.
class LeaveDueExport : public paytest::PayrollTest {
protected:
    // Each test gets its own fixture object and so its own folder, which is deleted with it. A
    // file written by one test cannot satisfy or upset the other.
    QTemporaryDir dir;

    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able"));
        Context& c = ctx();
        c.c2name = QStringLiteral("Able Ltd");
        c.c2taxyear = 2024;
        c.c2period = 5;
        c.yearupdates = 4;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.p7flag81 = c.p7flag82 = c.p7flag88 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.c2normaltime = 22;
        c.c2leavewa = QStringLiteral("A");
        c.c2lvepp = 22;
        // XYZ gets the same rows as ABC, so a query that forgot the company would return extra
        // employees or count the leave twice.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            insertRow(QStringLiteral("QVLVETYPE"), {{"L2COMP", k}, {"L2LVETYPE", QStringLiteral("LE")}, {"L2DESC", QStringLiteral("Normal Leave")}, {"L2MAX", 0}});
            // The numbers go in out of order, so the order in the file has to come from the export
            // and not from the order of insertion.
            for (const char* n : {"00002", "00001", "00003"}) {
                const QString num = QString::fromLatin1(n);
                // 00002 is absent but still current. 00003 has the end year 2023, before the tax
                // year 2024, and so must not appear in the file.
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", num}, {"M1NAME", QStringLiteral("Moyo") + num},
                                                       {"M1FIRST", QStringLiteral("T")}, {"M1PPT", QStringLiteral("  1")},
                                                       {"M1CURRENT", QStringLiteral("Y")}, {"M1ABSENT", num == "00002" ? QStringLiteral("Y") : QStringLiteral("N")},
                                                       {"M1ENDYR", num == "00003" ? 2023 : 0}, {"M1DAYS", 22}, {"M1SALARY", 2200}});
                // The stored 99 days differ from what the routine works out, so an export that
                // copied M2LVEDUE would be seen at once.
                insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", k}, {"M2NUMBER", num}, {"M2LVEALLOW", 2.5}, {"M2LVEDUE", 99}, {"M2LVETAKEN", 0}, {"M2CASHLIEU", 0}});
            }
            // 00001: 10 days brought forward, 2 taken, a journal of 1.25.
            insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", k}, {"T1NUMBER", QStringLiteral("00001")}, {"T1YEAR", 2023}, {"T1PERIOD", 12},
                                                 {"T1ACTYEAR", 2023}, {"T1LVEALLOW", 10}, {"T1CILL", 0}, {"T1PAYDATE", QStringLiteral("25/12/2023")}});
            // Leave taken is stored as a negative quantity and the journal with its own sign, so
            // the balance is a plain sum: 10 - 2 + 1.25 = 9.25.
            leave(comp, 2024, 2, "T", "2024/02/06", -2);
            leave(comp, 2024, 3, "J", "2024/03/07", 1.25);
        }
        // A name that begins with an equals sign and contains quotes tests two things at once: the
        // apostrophe put in front of it and the doubling of the quotes.
        exec(QStringLiteral("update QVMASTER set M1NAME = '=HYPERLINK(\"x\")' where M1COMP = 'ABC' and M1NUMBER = '00002'"));
        // The rows must be committed here, because routineDue ends with a rollback that would
        // otherwise take them away.
        commit();
    }
    // Adds one leave row for employee 00001. The year serves as both the tax year and L3ACTYEAR,
    // and the caller chooses the sign of the quantity.
    void leave(const char* comp, int year, int period, const char* ttype, const char* from, double qty)
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", QString::fromLatin1(comp)}, {"L3NUMBER", QStringLiteral("00001")}, {"L3TAXYEAR", year},
                                              {"L3PERIOD", period}, {"L3LVETYPE", QStringLiteral("LE")}, {"L3TTYPE", QString::fromLatin1(ttype)},
                                              {"L3FROM", QString::fromLatin1(from)}, {"L3QTY", qty}, {"L3ACTYEAR", year},
                                              {"L3TDESC", QStringLiteral("t")}, {"L3LDESC", QStringLiteral("LE")}});
    }
    // Returns the four tables as one text for comparison before and after a run. Sorting by the
    // leading columns keeps the text independent of the order in which the database returns the
    // rows.
    QString stored()
    {
        commit();
        QStringList out;
        for (const char* sql : {"select * from QVLTRAN order by 1, 2, 3, 4, 5, 6, 7", "select * from QVMONEY order by 1, 2",
                                "select * from QVEARN order by 1, 2, 3", "select * from QVTRAN order by 1, 2, 3, 4"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
    // The leave routine's own answer for one employee, with the current-leave switches given.
    double routineDue(const QString& number, const QString& sw)
    {
        Context& c = ctx();
        PayRun& r = payrun();
        c.viewyear = c.c2taxyear;
        c.lvetype = QStringLiteral("LE");
        c.lvemax = 0;
        r.lvemode = QStringLiteral("M");
        r.lveinclude = QStringLiteral("N");
        // One switch sets both fields: Y brings in this period's allowance of 2.5, N leaves it
        // out.
        r.lveaddallow = r.slotsactive = sw;
        c.m1number = number;
        // The number must be in the context before the master is located, and the master located
        // before the leave is worked out.
        e51locatemaster();
        b100lvedue();
        const double due = r.lvedue;
        // The result is already copied, so the rollback can undo whatever the routine wrote, and
        // the export then starts from the same rows.
        dm().ibquorin.rollback();
        return due;
    }
    // A file that cannot be opened gives an empty array, which fails the comparison with the
    // expected text.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LeaveDueExport, FileByteForByteWithTheRoutinesDaysAndNothingStored)
{
    EXPECT_EQ(leaveDueFileName(), QStringLiteral("ABClvedue.csv"));
    for (const bool current : {true, false}) {
        const QString sw = current ? QStringLiteral("Y") : QStringLiteral("N");
        const double due1 = routineDue(QStringLiteral("00001"), sw), due2 = routineDue(QStringLiteral("00002"), sw);
        // Taken after the routine has been called, so that a difference can only come from the
        // export.
        const QString before = stored();
        LeaveDueOptions o;
        // Both passes use the same path, so the second run has to replace the first file: 9.25
        // days must stand where 11.75 stood.
        o.path = joinedPath(dir.path(), leaveDueFileName());
        o.includeCurrent = current;
        o.version = QStringLiteral("Version 9");
        LeaveDueRun run;
        ASSERT_TRUE(runLeaveDueExport(o, run)) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(stored(), before);
        // The current employees, the absent one included, the leaver of last year not; by number.
        ASSERT_EQ(run.lines.size(), 2u);
        EXPECT_DOUBLE_EQ(run.lines[0].due, due1);
        EXPECT_DOUBLE_EQ(run.lines[1].due, due2);
        // 10 brought forward, 2 taken, a journal of 1.25; this period's 2.5 only with current leave.
        EXPECT_DOUBLE_EQ(due1, current ? 11.75 : 9.25);
        // Fifteen significant digits in the g format print 11.75 without trailing zeros. The pay
        // point keeps its leading blanks, and the lines end in CR LF.
        const QByteArray expected = "\"Toskane\",\"Version 9\",\"Able Ltd\",\"Pay Date\",\"25/05/2024\"\r\n"
                                    "\"Pay Point\",\"Number\",\"Leave Days\",\"Name\",\"FirstName\"\r\n"
                                    "\"  1\",\"00001\",\"" + QString::number(due1, 'g', 15).toLatin1() + "\",\"Moyo00001\",\"T\"\r\n"
                                    "\"  1\",\"00002\",\"" + QString::number(due2, 'g', 15).toLatin1() + "\",\"'=HYPERLINK(\"\"x\"\")\",\"T\"\r\n";   // the quotes inside a field doubled
        EXPECT_EQ(bytesOf(o.path), expected);
    }
}

TEST_F(LeaveDueExport, AFailureAtAnEmployeeLeavesNoFile)
{
    const QString before = stored();
    LeaveDueOptions o;
    // The folder is given with a slash at its end, and the joined path must still contain just
    // one.
    o.path = joinedPath(dir.path() + QLatin1Char('/'), leaveDueFileName());
    EXPECT_EQ(o.path, dir.path() + QStringLiteral("/ABClvedue.csv"));
    LeaveDueRun run;
    // The callback throws when it is handed 2, so the run breaks off part-way through the two
    // employees. The exception must be caught inside the export, which answers false.
    EXPECT_FALSE(runLeaveDueExport(o, run, nullptr, [](int n) {
        if (n == 2) throw std::runtime_error("forced");
    }));
    EXPECT_FALSE(QFile::exists(o.path));
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("no file was written"))) << dialogs->last().toStdString();
    // The failed run must leave the stored rows as they were, just like a successful one.
    EXPECT_EQ(stored(), before);
}

} // namespace
