// The period file import: earnings and deductions files of a whole period.
#include "importtest.h"
#include "input/periodimport.h"
#include "db/dberror.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::import::PeriodFile;

namespace {

// The eight leading fields of a line.
QByteArray lead(const char* number, const char* surname = "Moyo", const char* ppt = "1", const char* cost = "", const char* grade = "")
{
    // Pay point, its description, number, surname, cost centre, its description, grade and ID
    // number. The closing comma lets the caller append the next field directly.
    return QByteArray(ppt) + ",Head Office," + number + "," + surname + "," + cost + ",Cost," + grade + ",ID1,";
}

// An earnings line: rate, days, salary, PAYE, groups (code, qty, amount) and the leave allowance.
QByteArray earnLine(const QByteArray& leading, double rate, double days, double salary, double paye,
                    std::vector<std::tuple<int, double, double>> groups, double leave = 0)
{
    // Default number formatting keeps six significant digits, so test amounts must stay within
    // that. The constants 1 to 5 and 6 to 8 fill the columns on either side of PAYE.
    QByteArray s = leading + QByteArray::number(rate) + "," + QByteArray::number(days) + "," + QByteArray::number(salary) + ",1,2,3,4,5,"
                   + QByteArray::number(paye) + ",6,7,8";
    // The line has exactly ten groups: missing ones become 0,0,0 and any beyond ten would be
    // dropped. This keeps the leave allowance in its column however few groups a test gives.
    groups.resize(10, {0, 0, 0});
    for (const auto& [c, q, a] : groups) s += "," + QByteArray::number(c) + "," + QByteArray::number(q) + "," + QByteArray::number(a);
    return s + "," + QByteArray::number(leave) + "\n";
}

// A deductions line: the eleven statutory amounts 1..11, the pairs, rounding 12.5 and short time.
QByteArray dednLine(const QByteArray& leading, std::vector<std::pair<int, double>> pairs, const char* stime = "3")
{
    QByteArray s = leading + "1,2,3,4,5,6,7,8,9,10,11";
    for (const auto& [c, a] : pairs) s += "," + QByteArray::number(c) + "," + QByteArray::number(a);
    // Filling up to ten pairs keeps the closing columns in place; more than ten would push them to
    // the right.
    for (std::size_t i = pairs.size(); i < 10; ++i) s += ",,";   // empty pairs
    return s + ",0,12.5,0," + stime + "\n";
}

const QByteArray kPeriodHead = "Period file\nPpt,Desc,Number\n";

// Imports files built by the helpers above into ABC and compares the slots, the master and money
// records and the absent marks. earnings and deductions return rows that start with the slot:
// 1:5:2:30 is slot 1, code 5, quantity 2, amount 30, and a deduction row such as 1:21:15 has no
// quantity. After a refused or failed run, snapshot must give the same as before it.
class PeriodImportTest : public ImportTest {
protected:
    qv::import::ImportResult period(PeriodFile kind, const QByteArray& bytes, std::function<void(int)> afterWrite = {})
    {
        const auto r = qv::import::runPeriodImport(kind, 2, file(bytes), nullptr, std::move(afterWrite));
        commit();
        return r;
    }
    QString absent(const QString& n) { return text("select M1ABSENT from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?", {n}); }
    QString pabsent(const QString& n) { return text("select P5ABSENT from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = ?", {n}); }
};

TEST_F(PeriodImportTest, EarningsReplaceThePeriodAndMarkTheUnlistedAbsent)
{
    // Employee 3 is not in the file and loses these earnings; employee 1 is in it and loses slot
    // 4, because the file replaces the period's earnings as a whole.
    earn("    3", 1, 12, 500);
    earn("    1", 4, 5, 99);
    earn("    3", 1, 12, 500, "XYZ");
    commit();
    const auto xyz = snapshot("XYZ");
    // 0045 finds the employee stored as 00045. A group's place in the line decides its slot: the
    // first goes to slot 1 and the third to slot 3.
    const auto r = period(PeriodFile::Earnings, kPeriodHead + earnLine(lead("1"), 50, 20, 1000, 120.5, {{5, 2, 30}, {0, 0, 0}, {12, 1, 44.25}}, 17)
                                                   + earnLine(lead("0045"), 10, 26, 260, 0, {}));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(earnings("    1"), QStringList({"1:5:2:30", "3:12:1:44.25"}));   // group 2 (code 0) leaves its slot free
    EXPECT_TRUE(earnings("    3").isEmpty());
    EXPECT_EQ(value("select M1SALARY from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'").toDouble(), 1000);
    EXPECT_EQ(value("select M1RATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'").toDouble(), 50);
    EXPECT_EQ(value("select M1DAYS from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'").toDouble(), 20);
    EXPECT_EQ(text("select M1TAXIND from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'"), "D");
    EXPECT_EQ(value("select M2TAXAMT from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 120.5);
    EXPECT_EQ(value("select M2LVEALLOW from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 17);
    EXPECT_EQ(value("select P5SALARY from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'").toDouble(), 1000);
    for (const char* n : {"    1", "00045"}) {
        EXPECT_EQ(absent(n), "N") << n;
        EXPECT_EQ(pabsent(n), "N") << n;
    }
    for (const char* n : {"    2", "    3", "  123"}) {
        EXPECT_EQ(absent(n), "Y") << n;
        EXPECT_EQ(pabsent(n), "Y") << n;
    }
    EXPECT_EQ(absent("   77"), "N");   // left before the tax year: not marked
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(snapshot("XYZ"), xyz);
}

TEST_F(PeriodImportTest, DeductionsWriteTheStatutoryAmountsAndTheCurrentPairsOnly)
{
    less("    2", 1, 7, 80);
    // The 4 is not in the file, stays and enters the medical aid total below, while the 9 is
    // expected to be 0 after the import.
    exec("update QVMONEY set M2MEDAIDDEP = 4, M2ROUNDALL = 9 where M2NUMBER = '    1'");
    commit();
    // Code 0 with an amount is written (3:0:4), and so is 96. Codes 90 and 88 leave slots 2 and 6
    // empty; 97 carries 0, so the message does not list it.
    const auto r = period(PeriodFile::Deductions, kPeriodHead + dednLine(lead("1"), {{21, 15}, {90, 33}, {0, 4}, {96, 6}, {97, 0}, {88, 2}}));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(deductions("    1"), QStringList({"1:21:15", "3:0:4", "4:96:6"}));
    // Employee 2 is not in the file, yet his old deduction is cleared, although he is not marked
    // absent.
    EXPECT_TRUE(deductions("    2").isEmpty());
    const char* cols[] = {"M2PENSIONE", "M2PENSIONC", "M2GRATUITY", "M2TAXABLE", "M2NSSAE", "M2NSSAC", "M2MEDAIDE", "M2MEDAIDC",
                          "M2NECE", "M2NECC", "M2UNION"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(value(QString("select %1 from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").arg(cols[i])).toDouble(), i + 1) << cols[i];
    // The total is M2MEDAIDE, 7, plus the stored M2MEDAIDDEP, 4; M2MEDAIDC, 8, is left out.
    EXPECT_EQ(value("select M2MEDAIDTOT from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 7 + 4);
    EXPECT_EQ(value("select M2ROUNDBF from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 12.5);
    EXPECT_EQ(value("select M2ROUNDALL from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 0);
    EXPECT_EQ(value("select M1STIME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'").toDouble(), 3);
    // The pairs written nowhere (88 to 95, above 96) are listed when they carry an amount.
    EXPECT_TRUE(r.message.contains("Line 3, employee 1: not written: code 90 (33.00), code 88 (2.00)")) << r.message.toStdString();
    EXPECT_EQ(absent("    2"), "N");   // a deductions file marks nobody absent
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
}

TEST_F(PeriodImportTest, BadFilesChangeNothing)
{
    // Old rows of an employee that none of the bad files names, so that clearing the period and
    // then refusing the file would show.
    earn("    3", 1, 12, 500);
    less("    3", 1, 7, 80);
    commit();
    const auto before = snapshot();
    const QByteArray good = earnLine(lead("2"), 1, 1, 1, 0, {});
    // The replacements damage one field: ",1,1,1," is rate, days and salary, so days becomes R1,
    // and code 21 becomes 21.5. 45 and 00045 count as one employee, and 123456 is longer than the
    // five characters of a number.
    struct Case {
        const char* name;
        PeriodFile kind;
        QByteArray body;
    } cases[] = {
        {"second line of one employee", PeriodFile::Earnings, good + earnLine(lead("2"), 1, 1, 1, 0, {{5, 1, 1}})},
        {"same employee with leading zeros", PeriodFile::Earnings, earnLine(lead("45"), 1, 1, 1, 0, {}) + earnLine(lead("00045"), 1, 1, 1, 0, {})},
        {"amount not a number", PeriodFile::Earnings, good + earnLine(lead("1"), 1, 1, 1, 0, {}).replace(",1,1,1,", ",1,R1,1,")},
        {"code not whole", PeriodFile::Deductions, dednLine(lead("1"), {{21, 1}}).replace(",21,", ",21.5,")},
        {"number too long", PeriodFile::Deductions, dednLine(lead("123456"), {})},
        {"grade too long", PeriodFile::Earnings, good + earnLine(lead("1", "Moyo", "1", "", "1234567"), 1, 1, 1, 0, {})},
        {"short time not a number", PeriodFile::Deductions, dednLine(lead("1"), {}, "3h")},
    };
    for (const auto& c : cases) {
        const auto r = period(c.kind, kPeriodHead + c.body);
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_FALSE(r.refused.isEmpty()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    // A missing file: nobody is marked absent, nothing cleared.
    const auto r = qv::import::runPeriodImport(PeriodFile::Earnings, 2, dir.filePath("none.csv"));
    commit();
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PeriodImportTest, AFailureInTheWritePassLeavesEveryTableAsItWas)
{
    earn("    3", 1, 12, 500);
    commit();
    const auto before = snapshot();
    const auto r = period(PeriodFile::Earnings, kPeriodHead + earnLine(lead("1"), 1, 1, 1, 0, {{5, 1, 1}}) + earnLine(lead("2"), 1, 1, 1, 0, {}),
                          [](int line) {
                              if (line == 4) throw qv::DbError(QStringLiteral("disk full"));
                          });
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
    // A run adds the pay points its lines name, so the failure has to take this one back too.
    EXPECT_EQ(value("select count(*) from QVPPT where P1COMP = 'ABC' and P1PPT = '  1'").toInt(), 0);
}

TEST_F(PeriodImportTest, UnknownEmployeesAreCreatedOnYesAndPassedOverOnNo)
{
    // Yes is used for 501 and No for 502. No answer is queued for 503, whose surname is empty.
    dialogs->answer(qv::Answer::Yes);
    dialogs->answer(qv::Answer::No);
    const auto r = period(PeriodFile::Earnings, kPeriodHead + earnLine(lead("501", "Dube", "7", "ADM", "G4"), 30, 10, 300, 5, {{5, 1, 9}})
                                                   + earnLine(lead("502", "Ncube", "8", "FIN", "G5"), 30, 10, 300, 5, {})
                                                   + earnLine(lead("503", ""), 1, 1, 1, 0, {}));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_TRUE(dialogs->saw("Employee 501 named Dube ppt 7 not on file - Would you like to Create a Basic Employee Record? "));
    EXPECT_EQ(text("select M1NAME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  501'"), "Dube");
    EXPECT_EQ(text("select M1PPT from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  501'"), "  7");
    EXPECT_EQ(text("select M1IDNO from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  501'"), "ID1");
    EXPECT_EQ(value("select M1SALARY from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  501'").toDouble(), 300);
    EXPECT_EQ(earnings("  501"), QStringList({"1:5:1:9"}));
    EXPECT_EQ(value("select P5SALARY from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '  501' and P5PPT = '  7'").toDouble(), 300);
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  502'").toInt(), 0);
    EXPECT_EQ(r.skipped.size(), 1);
    // Pay points, cost centres and grades of every line are added, also for the line passed over.
    EXPECT_EQ(text("select P1DESC from QVPPT where P1COMP = 'ABC' and P1PPT = '  8'"), "Head Office");
    // Cost centres and grades are stored right-justified in six characters, pay points in three.
    EXPECT_EQ(text("select C1DESC from QVCOST where C1COMP = 'ABC' and C1COST = '   FIN'"), "Cost");
    EXPECT_EQ(value("select count(*) from QVGRADE where G1COMP = 'ABC' and G1GRADE = '    G5'").toInt(), 1);
    EXPECT_EQ(value("select count(*) from QVPPT where P1COMP = 'XYZ'").toInt(), 0);
}

} // namespace

namespace {

TEST_F(PeriodImportTest, TheLastColumnIsReadWithOrWithoutAClosingSeparator)
{
    for (const char* end : {"\n", ",\n", "\r\n"}) {
        QByteArray line = dednLine(lead("1"), {}, "4.5");
        // The helper's own newline is taken off so that each ending can be tried: a newline alone,
        // a closing separator, and a carriage return, which must not become part of 4.5.
        line.chop(1);
        const auto r = period(PeriodFile::Deductions, kPeriodHead + line + end);
        ASSERT_TRUE(r.committed) << r.message.toStdString();
        EXPECT_EQ(value("select M1STIME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'").toDouble(), 4.5) << end;
        // Reset, so that a pass that did not read the column could not succeed on the value left
        // by the pass before.
        exec("update QVMASTER set M1STIME = 0");
        commit();
    }
}

} // namespace
