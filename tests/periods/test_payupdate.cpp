// The pay update on a small company: what a run posts (history, year-to-date lines and totals,
// company totals, cost centres), that it is one transaction (a refused, failed or killed run
// leaves every table as it was), and the edge cases of the postings.
#include "common/companytest.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "periods/payupdate.h"
#include "support/childrun.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Key = std::pair<QString, int>;   // employee, code
using Sums = std::map<Key, double>;

// The tables that snapshot() copies and expectSame() compares. A table has to stand in this list
// for the refusal, failure and kill tests to notice a change in it, so a table that the run newly
// writes belongs here as well.
const QStringList kWatched = {
    "QVTRAN",   "QVYTDALLOW", "QVYTDDEDN", "QVYTDEARN", "QVYTDLESS", "QVYTDCOMP", "QVYTDCALLOW", "QVYTDCDEDN",
    "QVCNTR",   "QVCOST",     "QVLNTRAN",  "QVOLDMUTUAL", "QVMONEY", "QVEARN",    "QVLESS",      "QVMASTER",
    "QVMCOST",  "QVSTORE",    "QVDAYMAN",  "QVPARAM",   "QVQUEST",   "QVCOBANK",  "QVCOTOTS",    "QVCOMPANY",
    "QVSERVICE", "QVPERSONAL",
};

// Builds a small payroll company row by row, runs the update on it and compares the tables
// afterwards. The helpers write through the same connection that the checks read from. Several
// tests call TearDown() and SetUp() in a loop to give each case a fresh company, so set-up must
// not rely on running once for each test.
class PayUpdateTest : public qvtest::CompanyTest {
public:
    qvtest::ScriptedDialogsGuard dialogs;

    // The update's state is reached through payupdate() and not held by the fixture, so it is
    // reset for each test; otherwise counts or a hook could carry over. Access level "E" meets a
    // held lock with a plain refusal, while the kill test switches to "Y" to override one.
    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::update::resetPayUpdate();
        qv::ctx().accesslevel = QStringLiteral("E");
    }

    // Columns missing from the map are left to the table's defaults. Table and column names go
    // into the statement as text and only the values are bound, so names must come from the test
    // itself.
    void insert(const QString& table, const QVariantMap& cols)
    {
        QStringList names, marks;
        QVariantList binds;
        // Names, marks and values are collected in the same pass, which keeps the nth value under
        // the nth column whatever order the map gives. Two columns produce "(C1COMP,C1COST) values
        // (?,?)".
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }
    // The binds are used up in reading order, so values for marks in the assignments come before
    // those for marks in the condition.
    void set(const QString& table, const QString& assignments, const QString& where, const QVariantList& binds)
    {
        exec(QStringLiteral("update %1 set %2 where %3").arg(table, assignments, where), binds);
    }
    // Ends the open transaction. Rows committed here survive a rollback by the run, so a refused
    // or failed update cannot take the prepared company away with it.
    void commit() { qv::dm().ibquorin.commit(); }
    // A null reads as 0 here, so a check for 0 cannot tell an empty field from a zero. Where that
    // matters the tests count rows or ask scalar() for isNull().
    double num(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }
    // Trailing blanks are removed so that padded columns compare with short literals; a null reads
    // as empty text.
    QString txt(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }

    // The company: 2024, period 3 of a monthly payroll at the month end, pay generated.
    void company(const QString& comp = QStringLiteral("ABC"))
    {
        // Two updates are done and period 3 is due, with nine pays left. The running gross of 1000
        // and net of 800 are the opening figures that the later checks add to.
        insert("QVCOMPANY", {{"C2COMP", comp}, {"C2NAME", "Test Co"}, {"C2TAXYEAR", 2024}, {"C2PERIOD", 3},
                             {"C2PAYDATE", "25/03/2024"}, {"C2PAID", "M"}, {"C2MONTHEND", "Y"}, {"C2PDAYSLEFT", 9},
                             {"C2UPDATES", 2}, {"C2F6", "N"}, {"C2BFGROSS", 1000.0}, {"C2BFNET", 800.0}, {"C2POWERON", "N"},
                             {"C2SW", "S"}, {"C2PENSIONNO", "CP1"}});
        // p7flag87 = "Y" with p7flag88 = "N" means generated and not yet updated, which is the
        // state the run asks for. The refusal tests change one of the two to be turned away.
        insert("QVPARAM", {{"P7COMP", comp}, {"P7FLAG87", "Y"}, {"P7FLAG88", "N"}, {"P7FLAG122", "N"}, {"P7FLAG48", "N"},
                           {"P7FLAG114", "N"}, {"P7FLAG102", "N"}, {"P7FLAG44", "N"}});
        insert("QVQUEST", {{"Q1COMP", comp}, {"Q1SEQ", "0"}, {"Q1FLAG52", "1"}});
        addPeriod(comp, 2024, 3, "25/03/2024", "31/03/2024");
        insert("QVCOBANK", {{"B4COMP", comp}, {"B4FILEID", 5}});
        addTotals(2024, 3, "N", "999", comp);
    }

    // Writes the master, dates and personal rows but no month-to-date row. An employee without a
    // later call of mtd() is therefore read by the run and not posted.
    void employee(const QString& number, const QString& cost, const QVariantMap& master = {}, const QString& comp = "ABC")
    {
        QVariantMap m{{"M1COMP", comp}, {"M1NUMBER", number}, {"M1IDNO", "ID" + number}, {"M1NAME", "Moyo"}, {"M1ABSENT", "N"},
                      {"M1CURRENT", "Y"}, {"M1ENDYR", 0}, {"M1COST", cost}, {"M1PPT", "  1"}, {"M1STATUS", "N"}, {"M1TAXIND", "A"}};
        // Assigning by key lets the caller replace a default as well as add a column: {"M1ABSENT",
        // "Y"} overrides the "N" above.
        for (auto it = master.begin(); it != master.end(); ++it) m[it.key()] = it.value();
        insert("QVMASTER", m);
        insert("QVDATES", {{"D3COMP", comp}, {"D3NUMBER", number}, {"D3BIRTH", "01/02/1985"}, {"D3START", "01/01/2010"}});
        insert("QVPERSONAL", {{"P6COMP", comp}, {"P6NUMBER", number}});
    }
    // A QVMONEY row is written even when no money columns are given, so an employee with
    // month-to-date figures has both records.
    void mtd(const QString& number, const QVariantMap& mtdcols, const QVariantMap& money = {}, const QString& comp = "ABC")
    {
        QVariantMap m{{"M3COMP", comp}, {"M3NUMBER", number}};
        for (auto it = mtdcols.begin(); it != mtdcols.end(); ++it) m[it.key()] = it.value();
        insert("QVMTD", m);
        QVariantMap y{{"M2COMP", comp}, {"M2NUMBER", number}};
        for (auto it = money.begin(); it != money.end(); ++it) y[it.key()] = it.value();
        insert("QVMONEY", y);
    }
    // amt is the whole line, and rtgs and nts are its local and US$ shares: 105 with shares 100
    // and 5. The shares are not derived from amt, so a caller testing a split must pass all three.
    // The sequence given here comes back as y1seq of the posted line.
    void earn(const QString& number, int seq, int code, double amt, double qty = 0, double rtgs = 0, double nts = 0)
    {
        insert("QVEARN", {{"E2COMP", "ABC"}, {"E2NUMBER", number}, {"E2SEQ", seq}, {"E2ALLOW", code}, {"E2AMT", amt},
                          {"E2QTY", qty}, {"E2RTGSAMT", rtgs}, {"E2NTSAMT", nts}});
    }
    void less(const QString& number, int seq, int code, double amt)
    {
        insert("QVLESS", {{"L1COMP", "ABC"}, {"L1NUMBER", number}, {"L1SEQ", seq}, {"L1DEDN", code}, {"L1AMT", amt}});
    }
    // clear decides whether the input line is deleted after the run: "Y" removes it and "N" leaves
    // it standing for the next period.
    void allowCode(int code, const QString& clear = "N", const QString& type = "T", const QString& nst = "N")
    {
        insert("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", code}, {"A1CLEAR", clear}, {"A1TYPE", type}, {"A1NSTFLAG", nst}});
    }
    // Besides "Y" and "N", a deduction's clear mark can name the week or the part of the month in
    // which it is due, as the weekly payroll test shows. An nst of "B" marks a deduction taken in
    // both currencies.
    void dednCode(int code, const QString& clear = "N", const QString& nst = "N")
    {
        insert("QVDEDN", {{"D1COMP", "ABC"}, {"D1DEDN", code}, {"D1CLEAR", clear}, {"D1NSTFLAG", nst}});
    }

    // The company of the invariant: two posted employees with more than twenty earnings codes and
    // fifty deduction codes, codes outside 0-340, a loan code above 500, an employee without a
    // month-to-date record, an absent one, year totals brought forward and a second company.
    void invariantCompany()
    {
        company();
        // The second company has no employees, but gets input rows below with the same employee
        // number. They show whether the run limits its deletions to its own company.
        company("XYZ");
        for (const char* c : {"ADMIN", "SALES"}) insert("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", c}});
        // Code 5 alone is cleared after the run, so employee 00002, who has codes 1 and 5, must be
        // left with one earnings line.
        for (int code = 1; code <= 25; ++code) allowCode(code, code == 5 ? "Y" : "N");
        allowCode(400);
        // Odd codes clear and even ones stay. Of the 52 lines given to 00001, 26 are therefore
        // expected to remain.
        for (int code = 1; code <= 55; ++code) dednCode(code, code % 2 ? "Y" : "N");
        dednCode(86);
        employee("00001", "ADMIN", {{"M1GROSS", 5000.0}});
        employee("00002", "SALES", {{"M1GROSS", 1000.0}});
        employee("00003", "SALES");
        employee("00004", "SALES", {{"M1ABSENT", "Y"}});
        // Each amount is ten times its code, so an amount posted under the wrong code shows up at
        // once in the comparison.
        for (int code = 1; code <= 22; ++code) earn("00001", code, code, code * 10.0, 1);
        earn("00001", 23, 400, 7);
        for (int code = 1; code <= 52; ++code) less("00001", code, code, code);
        less("00001", 60, 450, 3);
        // Codes from 500 up are not posted as deductions. This line must appear neither in the
        // period's lines nor in the year totals, and must still stand among the inputs after the
        // run.
        less("00001", 61, 600, 50);
        // Several of these figures become lines of their own with fixed codes. The net salary of
        // 2900 is posted as earnings code 0 and the positive rounding of 0.5 as code 99; the short
        // time of 100 becomes deduction 96 and the PAYE of 700 deduction 100.
        mtd("00001", {{"M3GROSS", 5000.0}, {"M3NET", 3000.0}, {"M3EARNINGS", 2000.0}, {"M3SALARY", 3000.0}, {"M3NETSAL", 2900.0},
                      {"M3STIME", 100.0}, {"M3PAYE", 700.0}, {"M3RTGSPAYE", 700.0}, {"M3DEDNS", 300.0}, {"M3ODEDNS", 50.0},
                      {"M3NSSAE", 45.0}, {"M3NSSAC", 45.0}, {"M3ROUNDALL", 0.5}, {"M3ROUNDBF", 0.25}, {"M3FUNE", 2.0}},
            {{"M2AIDS", 21.0}, {"M2LOANAMT", 40.0}});
        earn("00002", 1, 1, 100);
        earn("00002", 2, 5, 50);
        less("00002", 1, 3, 10);
        less("00002", 2, 4, 6);
        // The rounding is negative here and goes to earnings code 101, where the other employee's
        // positive one goes to 99. The two employees together cover both signs.
        mtd("00002", {{"M3GROSS", 1000.0}, {"M3NET", 800.0}, {"M3NETSAL", 900.0}, {"M3SALARY", 900.0}, {"M3ROUNDALL", -0.3},
                      {"M3PAYE", 100.0}, {"M3RTGSPAYE", 100.0}, {"M3EARNINGS", 150.0}});
        // The absent employee has figures on purpose large enough to be seen: 999 would disturb
        // the company and cost centre totals if he were posted.
        mtd("00004", {{"M3GROSS", 999.0}, {"M3NET", 999.0}});
        // Totals brought forward make adding distinguishable from replacing. The employee's
        // earnings code 1 has to become 500 + 10 = 510 and the company's 1000 + 10 + 100 = 1110.
        insert("QVYTDEARN", {{"Y7COMP", "ABC"}, {"Y7NUMBER", "00001"}, {"Y7YEAR", 2024}, {"Y7ALLOW", 1}, {"Y7AMT", 500.0}});
        insert("QVYTDLESS", {{"Y8COMP", "ABC"}, {"Y8NUMBER", "00001"}, {"Y8YEAR", 2024}, {"Y8DEDN", 1}, {"Y8AMT", 100.0}});
        insert("QVYTDCALLOW", {{"Y6COMP", "ABC"}, {"Y6YEAR", 2024}, {"Y6ALLOW", 1}, {"Y6AMT", 1000.0}});
        insert("QVYTDCDEDN", {{"Y7COMP", "ABC"}, {"Y7YEAR", 2024}, {"Y7DEDN", 1}, {"Y7AMT", 200.0}});
        insert("QVYTDCOMP", {{"Y4COMP", "ABC"}, {"Y4YEAR", 2024}, {"Y4GROSS", 10000.0}, {"Y4NET", 7000.0}});
        // Period inputs of both companies, and the pension table of the last update.
        for (const char* c : {"ABC", "XYZ"}) {
            insert("QVSTORE", {{"S3COMP", c}, {"S3NUMBER", "00001"}, {"S3QTY1", 2.0}});
            insert("QVDAYMAN", {{"D9COMP", c}, {"D9NUMBER", "00001"}, {"D9DAY", 1}, {"D9COST", "ADMIN"}, {"D9AMT", 5.0}});
            insert("QVMCOST", {{"C10COMP", c}, {"C10NUMBER", "00001"}, {"C10COST", "ADMIN"}, {"C10AMT", 9.0}});
            insert("QVOLDMUTUAL", {{"M7COMP", c}, {"M7NUMBER", "00009"}});
        }
        commit();
    }

    // Every row of the table, as text, in a fixed order.
    QStringList rows(const QString& table)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + table);
        while (q.next()) {
            QStringList cells;
            // Trimming and the text form make a null and an empty string look alike, so a change
            // between those two is not seen by the comparison.
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        // The select has no order, and the database may return the rows differently after a run.
        // Sorting the text makes the lists comparable while still keeping duplicate rows apart.
        out.sort();
        return out;
    }
    // Commits before reading. On the first call this fixes the prepared company; on the second,
    // anything a run left pending on this connection becomes part of the copy and shows up as a
    // difference.
    std::map<QString, QStringList> snapshot()
    {
        commit();
        std::map<QString, QStringList> s;
        for (const QString& t : kWatched) s[t] = rows(t);
        return s;
    }
    // Walks the tables of the first copy and takes each from the second with at(), which throws if
    // it is absent. Both maps must therefore come from snapshot().
    void expectSame(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
    {
        for (const auto& [table, r] : before) EXPECT_EQ(r, after.at(table)) << table.toStdString();
    }

    // The query must select an employee number, a code and an amount, in that order. Rows with the
    // same pair are added together, so a line split in two passes here and has to be caught by a
    // count.
    Sums sums(const QString& sql, const QVariantList& binds = {})
    {
        Sums out;
        QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
        while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toInt()}] += q.value(2).toDouble();
        return out;
    }

    // The invariant of a run of period 3: every year total moved by exactly the period's lines,
    // and the lines are the period's inputs and figures.
    void expectInvariant()
    {
        commit();
        // The period's earnings entries: the QVEARN lines and the system lines made from QVMTD.
        Sums earnings;
        // The expected lines are rebuilt from the inputs of invariantCompany(), not read from the
        // database. A change to the figures there has to be repeated here.
        for (int code = 1; code <= 22; ++code) earnings[{"00001", code}] += code * 10.0;
        earnings[{"00001", 400}] += 7;
        earnings[{"00001", 99}] += 0.5;
        earnings[{"00001", 0}] += 2900;
        earnings[{"00002", 1}] += 100;
        earnings[{"00002", 5}] += 50;
        earnings[{"00002", 101}] += -0.3;
        earnings[{"00002", 0}] += 900;
        Sums deductions;
        for (int code = 1; code <= 52; ++code) deductions[{"00001", code}] += code;
        deductions[{"00001", 450}] += 3;
        deductions[{"00001", 86}] += 2;     // funeral
        deductions[{"00001", 91}] += 45;    // NSSA
        deductions[{"00001", 96}] += 100;   // short time
        deductions[{"00001", 98}] += 40;    // loan
        deductions[{"00001", 99}] += 0.25;  // rounding brought forward
        deductions[{"00001", 100}] += 700;  // PAYE
        deductions[{"00002", 3}] += 10;
        deductions[{"00002", 4}] += 6;
        deductions[{"00002", 100}] += 100;

        // Whole maps are compared, so an extra line fails the test just as a missing one does;
        // this is how the unposted code 600 is checked. The amounts must match exactly, without a
        // tolerance.
        const Sums allowLines = sums("select y1number, y1allow, y1amt from qvytdallow where y1comp = 'ABC' and y1year = 2024 and y1period = 3");
        const Sums dednLines = sums("select y2number, y2dedn, y2amt from qvytddedn where y2comp = 'ABC' and y2year = 2024 and y2period = 3");
        EXPECT_EQ(allowLines, earnings);
        EXPECT_EQ(dednLines, deductions);

        Sums earnBefore{{{"00001", 1}, 500}}, lessBefore{{{"00001", 1}, 100}};
        Sums earnExpected = earnBefore, lessExpected = lessBefore;
        // Rounding under code 99 is a line of the period but does not enter the employee's year
        // earnings, while the negative rounding under 101 does. For these inputs 0.5 stays out and
        // -0.3 goes in.
        for (const auto& [k, v] : earnings)
            if (k.second != 98 && k.second != 99) earnExpected[k] += v;
        for (const auto& [k, v] : deductions)
            if (k.second < 500) lessExpected[k] += v;
        EXPECT_EQ(sums("select y7number, y7allow, y7amt from qvytdearn where y7comp = 'ABC' and y7year = 2024"), earnExpected);
        EXPECT_EQ(sums("select y8number, y8dedn, y8amt from qvytdless where y8comp = 'ABC' and y8year = 2024"), lessExpected);

        // The company's totals take each code, 99 included, unlike the employees' totals above.
        // The empty employee number gives them the same key type, so sums() can be used with a
        // constant '' as its first column.
        Sums callow{{{"", 1}, 1000}}, cdedn{{{"", 1}, 200}};
        for (const auto& [k, v] : earnings) callow[{"", k.second}] += v;
        for (const auto& [k, v] : deductions) cdedn[{"", k.second}] += v;
        EXPECT_EQ(sums("select '', y6allow, y6amt from qvytdcallow where y6comp = 'ABC' and y6year = 2024"), callow);
        EXPECT_EQ(sums("select '', y7dedn, y7amt from qvytdcdedn where y7comp = 'ABC' and y7year = 2024"), cdedn);

        // The year stood at 10000 gross and 7000 net. The two posted employees add 5000 + 1000 and
        // 3000 + 800, which gives 16000 and 10800; the absent one's 999 must not appear.
        EXPECT_DOUBLE_EQ(num("select y4gross from qvytdcomp where y4comp = 'ABC' and y4year = 2024"), 16000);
        EXPECT_DOUBLE_EQ(num("select y4net from qvytdcomp where y4comp = 'ABC' and y4year = 2024"), 10800);
        EXPECT_DOUBLE_EQ(num("select y4paye from qvytdcomp where y4comp = 'ABC' and y4year = 2024"), 800);
        EXPECT_DOUBLE_EQ(num("select y4aids from qvytdcomp where y4comp = 'ABC' and y4year = 2024"), 21);
        // Cost centres: each its own employees, the total line everyone.
        const QString cntr = "select %1 from qvcntr where c8comp = 'ABC' and c8cost = ? and c8taxyear = 2024 and c8period = 3";
        // "zzzzzz" is the cost centre code of the company's total line, so its 6000 must equal the
        // 5000 and 1000 of the real centres. Its c8stds of 15 is 0.25% of that 6000.
        EXPECT_DOUBLE_EQ(num(cntr.arg("c8gross"), {"ADMIN"}), 5000);
        EXPECT_DOUBLE_EQ(num(cntr.arg("c8gross"), {"SALES"}), 1000);
        EXPECT_DOUBLE_EQ(num(cntr.arg("c8gross"), {"zzzzzz"}), 6000);
        EXPECT_DOUBLE_EQ(num(cntr.arg("c8net"), {"zzzzzz"}), 3800);
        EXPECT_DOUBLE_EQ(num(cntr.arg("c8stds"), {"zzzzzz"}), 15);
        EXPECT_EQ(txt(cntr.arg("c8paydate"), {"zzzzzz"}), "25/03/2024");
        // History: one row per posted employee.
        EXPECT_EQ(rows("QVTRAN").size(), 2);
        EXPECT_DOUBLE_EQ(num("select t1gross from qvtran where t1number = '00001' and t1year = 2024 and t1period = 3"), 5000);
        EXPECT_DOUBLE_EQ(num("select t1paye from qvtran where t1number = '00002'"), 100);
        EXPECT_EQ(txt("select t1monthend from qvtran where t1number = '00002'"), "Y");
        // The company moved on; flags, bank file number, lock.
        EXPECT_EQ(txt("select c2period from qvcompany where c2comp = 'ABC'"), "4");
        EXPECT_EQ(txt("select c2updates from qvcompany where c2comp = 'ABC'"), "3");
        EXPECT_EQ(txt("select c2pdaysleft from qvcompany where c2comp = 'ABC'"), "8");
        EXPECT_EQ(txt("select c2lastupdate from qvcompany where c2comp = 'ABC'"), "25/03/2024");
        EXPECT_EQ(txt("select c2poweron from qvcompany where c2comp = 'ABC'"), "N");
        // The running figures grow by what was posted: 1000 + 6000 = 7000 gross and 800 + 3800 =
        // 4600 net.
        EXPECT_DOUBLE_EQ(num("select c2bfgross from qvcompany where c2comp = 'ABC'"), 7000);
        EXPECT_DOUBLE_EQ(num("select c2bfnet from qvcompany where c2comp = 'ABC'"), 4600);
        // Both flags are read as one text: "N" for generated and "Y" for updated. Pay must be
        // generated again before another update can run.
        EXPECT_EQ(txt("select p7flag87 || p7flag88 from qvparam where p7comp = 'ABC'"), "NY");
        EXPECT_EQ(txt("select q1flag52 from qvquest where q1comp = 'ABC'"), "N");
        EXPECT_EQ(txt("select b4fileid from qvcobank where b4comp = 'ABC'"), "6");
        // The value depends on when the test runs, so only its length is checked.
        EXPECT_EQ(txt("select c7endupdate from qvcotots where c7comp = 'ABC' and c7period = 3").size(), 8);
        // Inputs: cleared lines gone, standing ones kept; the loan line stays.
        EXPECT_EQ(num("select count(*) from qvearn where e2number = '00002'"), 1);   // code 5 clears
        // The 26 even codes are left, since the odd ones clear.
        EXPECT_EQ(num("select count(*) from qvless where l1number = '00001' and l1dedn between 1 and 52"), 26);
        EXPECT_EQ(num("select count(*) from qvless where l1number = '00001' and l1dedn = 600"), 1);
        // This company's period tables are emptied; the other company's stay.
        for (const QString t : {"QVSTORE", "QVDAYMAN", "QVMCOST", "QVOLDMUTUAL"}) {
            const QString col = t == "QVSTORE" ? "s3comp" : t == "QVDAYMAN" ? "d9comp" : t == "QVMCOST" ? "c10comp" : "m7comp";
            // The other company's single row is the control: a delete without a company condition
            // would still pass the first check and fail the second.
            EXPECT_EQ(num(QString("select count(*) from %1 where %2 = 'ABC'").arg(t, col)), 0) << t.toStdString();
            EXPECT_EQ(num(QString("select count(*) from %1 where %2 = 'XYZ'").arg(t, col)), 1) << t.toStdString();
        }
        // Nobody else was posted.
        EXPECT_EQ(num("select count(*) from qvytdallow where y1number in ('00003', '00004')"), 0);
    }
};

// A full run on the mixed company. The last dialog is printed on failure because a refused or
// failed run gives its reason there.
TEST_F(PayUpdateTest, RunPostsThePeriodAndMovesTheCompanyOn)
{
    invariantCompany();
    EXPECT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->last().toStdString();
    expectInvariant();
    // The two counts separate being read from being posted. 00001, 00002 and 00003 are read, and
    // 00003 drops out for want of month-to-date figures.
    EXPECT_EQ(qv::update::payupdate().readcount, 3);    // the absent employee is not read
    EXPECT_EQ(qv::update::payupdate().postedcount, 2);  // the one without month-to-date figures is not posted
    EXPECT_EQ(qv::ctx().p7flag88, "Y");
    EXPECT_EQ(qv::ctx().yearupdates, 3);
}

// Each case spoils one condition of a company that could otherwise be updated, then checks the
// outcome, the message and that no watched table changed.
TEST_F(PayUpdateTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(PayUpdateTest&)> setup;
        QString message;
    };
    const std::vector<Case> cases = {
        {"pay not generated", [](PayUpdateTest& t) { t.set("QVPARAM", "p7flag87 = 'N'", "p7comp = 'ABC'", {}); }, qv::update::kRunPayGeneration},
        {"already updated", [](PayUpdateTest& t) { t.set("QVPARAM", "p7flag88 = 'Y'", "p7comp = 'ABC'", {}); }, qv::update::kUpdateAlreadyDone},
        {"history row there",
         [](PayUpdateTest& t) {
             // The history row belongs to the second employee, so a check that looked at the first
             // one alone would miss it.
             t.insert("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", "00002"}, {"T1YEAR", 2024}, {"T1PERIOD", 3}});
         },
         qv::update::kUpdateTwice},
        {"lock held", [](PayUpdateTest& t) { t.set("QVCOMPANY", "c2poweron = 'Y'", "c2comp = 'ABC'", {}); },
         "This is not permitted as a Major program is being run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set up once, so each pass first tears that down and builds a
        // new company. Without this the change made by one case would still be there in the next.
        TearDown();
        SetUp();
        invariantCompany();
        c.setup(*this);
        // Taken after the case's own change, which it also commits; the comparison is with the
        // spoiled company and not with the original one.
        const auto before = snapshot();
        dialogs->clear();
        EXPECT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Refused);
        EXPECT_TRUE(dialogs->saw(c.message)) << dialogs->last().toStdString();
        // The period's stores and daily costs are still there for the run that follows.
        expectSame(before, snapshot());
    }
}

// A post refused part-way (the history and year-to-date rows are sent in blocks, after the
// employee who wrote them): the update fails with the post's message for him, nothing is kept.
TEST_F(PayUpdateTest, FailedPostPartWayChangesNothing)
{
    // One case for each of five tables that are written for every employee. The employee-number
    // column is named because the trigger has to tell whose row is arriving.
    const struct {
        const char* table;
        const char* number;   // the table's employee-number column
        QString message;
    } cases[] = {{"qvtran", "t1number", qv::update::kTranPostError},
                 {"qvytdallow", "y1number", qv::update::kYtdAllowPostError},
                 {"qvytdearn", "y7number", qv::update::kYtdEarnPostError},
                 {"qvytddedn", "y2number", qv::update::kYtdDednPostError},
                 {"qvytdless", "y8number", qv::update::kYtdLessPostError}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        TearDown();
        SetUp();
        invariantCompany();
        exec("create exception qvtest_refused 'refused'");
        // The exception is committed before the trigger that refers to it is created, and the
        // trigger is committed in turn so that it is in force when the run inserts.
        commit();
        // Only rows of 00002 are refused. Those of 00001 go through, so the run fails with work
        // already done and has something to roll back.
        exec(QStringLiteral("create trigger qvtest_refuse for %1 before insert as begin if (new.%2 = '00002') then exception qvtest_refused; end")
                 .arg(QLatin1String(c.table), QLatin1String(c.number)));
        commit();
        const auto before = snapshot();
        dialogs->clear();
        EXPECT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Failed);
        // Stops the case if there is not exactly one dialog, since the checks below read the last
        // one and would otherwise judge the wrong text.
        ASSERT_EQ(dialogs->texts().size(), 1);
        // The message must name the employee whose row was refused. Rows are sent in blocks, so by
        // the time of the refusal the run may already be busy with somebody else.
        EXPECT_TRUE(dialogs->last().startsWith(c.message + "00002 ")) << dialogs->last().toStdString();
        EXPECT_TRUE(dialogs->last().contains("refused")) << dialogs->last().toStdString();
        EXPECT_TRUE(dialogs->last().contains("nothing of this run was kept")) << dialogs->last().toStdString();
        expectSame(before, snapshot());
        // The flag in memory must not say "updated" either, or it would disagree with the database
        // after the rollback.
        EXPECT_EQ(qv::ctx().p7flag88 == "Y", false);
    }
}

// The child's part of the kill test: run on the parent's file and die after the first employee.
TEST(PayUpdateChild, RunAndDie)
{
    // The variable is set by the kill test alone. In an ordinary run of the whole suite it is
    // empty and the test skips itself, because it would otherwise end the test program.
    const QByteArray file = qgetenv("QV_PAYUPDATE_CHILD_DB");
    if (file.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(file));
    qv::dm().ibquorin.open();
    qv::Context& c = qv::ctx();
    // There is no fixture here to choose the company and year, so the context is filled by hand.
    // The values must match the company that the parent has built.
    c.c2comp = "ABC";
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    // The hook is called with the number of employees posted so far. SIGKILL cannot be caught, so
    // no destructor, rollback or release of the lock gets a chance to run; the process dies with
    // its transaction open.
    qv::update::payupdate().afterEmployee = [](int posted) {
        if (posted == 1) std::raise(SIGKILL);
    };
    qv::update::startPayUpdate();
    // Reached only if the run returned. The child then ends normally, and the parent's check for a
    // death by SIGKILL fails too.
    FAIL() << "the run was not stopped";
}

// Runs the update in a child process that dies after one employee, then looks at the file from
// here. The posting must be gone, the lock must remain, and a later run must give the same result
// as an undisturbed one.
TEST_F(PayUpdateTest, KilledRunLeavesEverythingButTheLockAndARerunPostsOnce)
{
    invariantCompany();
    auto before = snapshot();
    const QString file = qv::dm().ibquorin.databaseName();
    // The parent lets go of the file before the child opens it, so that the child is the only one
    // working on it. The name is read beforehand because the connection is needed again
    // afterwards.
    qv::dm().closeAll();
    qv::dm().ibquorin.close();

    const int status = qvtest::runChildTest("PayUpdateChild.RunAndDie", "QV_PAYUPDATE_CHILD_DB", QFile::encodeName(file));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;

    qv::dm().ibquorin.open();
    auto after = snapshot();
    // Only the lock stands: the company row differs in the mark and the station holding it alone.
    EXPECT_EQ(txt("select c2poweron from qvcompany where c2comp = 'ABC'"), "Y");
    EXPECT_NE(txt("select coalesce(c2powerholder, '') from qvcompany where c2comp = 'ABC'"), "") << "the killed run's station holds it";
    // The holder is remembered, the lock taken off for one reading of the company table, and then
    // put back. With the lock removed the company row has to equal the earlier copy; putting it
    // back leaves the state that the next part of the test needs.
    const QString holder = txt("select c2powerholder from qvcompany where c2comp = 'ABC'");
    exec("update qvcompany set c2poweron = 'N', c2powerholder = null where c2comp = 'ABC'");
    after["QVCOMPANY"] = rows("QVCOMPANY");
    qv::dm().ibquorin.exec(QStringLiteral("update qvcompany set c2poweron = 'Y', c2powerholder = ? where c2comp = 'ABC'"), {holder});
    commit();
    expectSame(before, after);

    // The next try meets the lock; full access overrides it, and the run then posts once.
    qv::ctx().accesslevel = "Y";
    dialogs->clear();
    // The answer is given before the call, as the question about overriding the lock comes up
    // while startPayUpdate() is running.
    dialogs->answer(qv::Answer::Yes);
    // Overriding only releases the lock and still returns Refused. The update has to be started a
    // second time to post anything.
    EXPECT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Refused);
    EXPECT_TRUE(dialogs->saw("Press Update to continue"));
    EXPECT_EQ(txt("select c2poweron from qvcompany where c2comp = 'ABC'"), "N");
    EXPECT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->last().toStdString();
    // The same totals as after an undisturbed run: had the first employee's lines survived the
    // kill, they would now be counted twice.
    expectInvariant();
}

// Days and months are filled to two digits and a year of two digits gets its century: 05 becomes
// 2005 and 85 becomes 1985. Empty text gives eight zeros, and a full date comes back unchanged.
TEST_F(PayUpdateTest, ZeroFilledDates)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"1/2/05", "01/02/2005"}, {"1/2/85", "01/02/1985"}, {"", "00000000"}, {"15/11/1990", "15/11/1990"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(qv::update::zerofilldate(in), out) << in.toStdString();
}

// One employee with the given figures in a company with the given switches, run once.
class PayUpdateEdge : public PayUpdateTest {
protected:
    // Nothing is committed here, so a test can still change switches or add lines before run()
    // commits everything together.
    void oneEmployee(const QVariantMap& master, const QVariantMap& mtdcols, const QVariantMap& money = {})
    {
        company();
        insert("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", "ADMIN"}});
        employee("00001", "ADMIN", master);
        mtd("00001", mtdcols, money);
    }
    // An ASSERT inside a helper leaves only the helper. After a failed run the calling test goes
    // on, and its later failures are consequences of the first. The second commit lets the checks
    // read in a new transaction.
    void run()
    {
        commit();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->last().toStdString();
        commit();
    }
};

TEST_F(PayUpdateEdge, OutstandingBalanceNeverBelowZero)
{
    // The payment of 150 is larger than the 100 owed. The balance stops at 0 instead of going to
    // -50, while the history keeps the full 150.
    oneEmployee({{"M1OUTSTBAL", 100.0}, {"M1PDNOW", 150.0}}, {{"M3NET", 30.0}, {"M3GROSS", 30.0}});
    set("QVPARAM", "p7flag114 = 'Y'", "p7comp = 'ABC'", {});
    run();
    EXPECT_DOUBLE_EQ(num("select m1outstbal from qvmaster where m1number = '00001'"), 0);
    EXPECT_DOUBLE_EQ(num("select m1pdnow from qvmaster where m1number = '00001'"), 0);
    EXPECT_DOUBLE_EQ(num("select t1payback from qvtran where t1number = '00001'"), 150);
}

// The pension record holds whole cents, so 12.34 is written as 1234, and its pay date is turned
// round to year/month/day. The birth date lacks its zeros and the start date is null, which
// exercises both branches of the zero filling.
TEST_F(PayUpdateEdge, PensionRecordInCentsWithZeroFilledDates)
{
    oneEmployee({{"M1PENSIONNO", "P77"}}, {{"M3PENSIONE", 12.34}, {"M3PENSIONC", 5.0}, {"M3SALARY", 1000.0}, {"M3GROSS", 1000.0}});
    set("QVPARAM", "p7flag48 = 'Y'", "p7comp = 'ABC'", {});
    set("QVDATES", "d3birth = '1/2/05', d3start = null", "d3number = '00001'", {});
    run();
    EXPECT_DOUBLE_EQ(num("select m7pensione from qvoldmutual where m7comp = 'ABC'"), 1234);
    EXPECT_DOUBLE_EQ(num("select m7pensionc from qvoldmutual where m7comp = 'ABC'"), 500);
    EXPECT_DOUBLE_EQ(num("select m7salary from qvoldmutual where m7comp = 'ABC'"), 100000);
    EXPECT_EQ(txt("select m7birth from qvoldmutual where m7comp = 'ABC'"), "01/02/2005");
    EXPECT_EQ(txt("select m7join from qvoldmutual where m7comp = 'ABC'"), "00000000");
    EXPECT_EQ(txt("select m7paydate from qvoldmutual where m7comp = 'ABC'"), "2024/03/25");
    // The history keeps the amounts themselves.
    EXPECT_DOUBLE_EQ(num("select t1pensione from qvtran where t1number = '00001'"), 12.34);
}

// The contributions are taken once for the period and once more for each leave period, so 2 leave
// periods multiply them by 3: 10 becomes 30 and 1.5 becomes 4.5. The count of leave periods must
// be back at 0 afterwards, or the next run would multiply again.
TEST_F(PayUpdateEdge, LeavePeriodsMultiplyTheContributions)
{
    oneEmployee({}, {{"M3NSSAE", 10.0}, {"M3NSSAC", 10.0}, {"M3NECE", 2.0}, {"M3FUNE", 1.5}, {"M3PENSIONE", 4.0}, {"M3GROSS", 500.0}},
                {{"M2LVEPERIODS", 2}, {"M2MEDAIDE", 3.0}});
    run();
    const QString t = "select %1 from qvtran where t1number = '00001'";
    EXPECT_DOUBLE_EQ(num(t.arg("t1nssae")), 30);
    EXPECT_DOUBLE_EQ(num(t.arg("t1nssac")), 30);
    EXPECT_DOUBLE_EQ(num(t.arg("t1nece")), 6);
    EXPECT_DOUBLE_EQ(num(t.arg("t1fune")), 4.5);
    EXPECT_DOUBLE_EQ(num(t.arg("t1medaide")), 9);
    EXPECT_DOUBLE_EQ(num(t.arg("t1pensione")), 4);   // the pension fund itself is not multiplied
    EXPECT_DOUBLE_EQ(num("select y8amt from qvytdless where y8dedn = 91"), 30);
    EXPECT_EQ(txt("select m2lveperiods from qvmoney where m2number = '00001'"), "0");
}

// A final run adds net, PAYE and the levy to the year but neither gross nor allowances. It also
// leaves the date of the last update unset.
TEST_F(PayUpdateEdge, FinalFdsPeriodAddsNoGrossOrAllowances)
{
    oneEmployee({}, {{"M3GROSS", 500.0}, {"M3EARNINGS", 100.0}, {"M3NET", 400.0}, {"M3RTGSPAYE", 50.0}, {"M3DEDNS", 20.0}},
                {{"M2AIDS", 1.5}});
    earn("00001", 1, 1, 100);
    // The code would clear after an ordinary run. That the earnings line is still there at the end
    // shows that the clearing step is left out, and not merely that nothing was due to clear.
    allowCode(1, "Y");
    set("QVCODATES", "c3finalfds = 'Y', c3zfinalfds = 'R', c3sem = '1'", "c3comp = 'ABC'", {});
    run();
    const QString y = "select %1 from qvytdcomp where y4comp = 'ABC' and y4year = 2024";
    EXPECT_DOUBLE_EQ(num(y.arg("coalesce(y4gross, 0)")), 0);
    EXPECT_DOUBLE_EQ(num(y.arg("coalesce(y4allows, 0)")), 0);
    EXPECT_DOUBLE_EQ(num(y.arg("y4net")), 400);
    EXPECT_DOUBLE_EQ(num(y.arg("y4paye")), 50);
    EXPECT_DOUBLE_EQ(num(y.arg("y4aids")), 1.5);
    // The local PAYE of 50 is stored with its sign reversed, in the field chosen by the run's
    // currency "R" and semester 1.
    EXPECT_DOUBLE_EQ(num("select t1zwlsem1ffds from qvtran where t1number = '00001'"), -50);
    EXPECT_EQ(num("select count(*) from qvytdallow"), 0);      // no earnings posting
    EXPECT_EQ(num("select count(*) from qvearn"), 1);          // no earnings clearing
    EXPECT_EQ(txt("select c2lastupdate from qvcompany where c2comp = 'ABC'"), "");
    EXPECT_EQ(txt("select q1flag68 from qvquest where q1comp = 'ABC'"), "Y");
}

// Of the deduction of 100, 40 stays in US$ and the other 60 is converted at the rate of 25, giving
// 1500 local. The US$ part becomes a line of its own, with 220 added to both its sequence and its
// code: 5 becomes 225 and 7 becomes 227.
TEST_F(PayUpdateEdge, BothCurrencyDeductionSplitsAtTheCrossRate)
{
    oneEmployee({}, {{"M3GROSS", 3000.0}});
    set("QVPARAM", "p7flag122 = 'C', p7nstamt = 40", "p7comp = 'ABC'", {});
    set("QVCODATES", "c3crossrate = 25", "c3comp = 'ABC'", {});
    dednCode(7, "N", "B");
    less("00001", 5, 7, 100);
    run();
    const QString d = "select y2dedn, y2amt from qvytddedn where y2number = '00001' and y2seq = ?";
    EXPECT_EQ(scalar(d, {5}).toInt(), 7);
    EXPECT_DOUBLE_EQ(num("select y2amt from qvytddedn where y2seq = 5"), 1500);
    EXPECT_EQ(txt("select y2dedn from qvytddedn where y2seq = 225"), "227");
    EXPECT_DOUBLE_EQ(num("select y2amt from qvytddedn where y2seq = 225"), 40);
    // The year totals keep the two parts under separate codes, as amounts in different currencies
    // must not be added together.
    EXPECT_DOUBLE_EQ(num("select y8amt from qvytdless where y8dedn = 7"), 1500);
    EXPECT_DOUBLE_EQ(num("select y8amt from qvytdless where y8dedn = 227"), 40);
    EXPECT_DOUBLE_EQ(num("select y7amt from qvytdcdedn where y7dedn = 227"), 40);
}

TEST_F(PayUpdateEdge, BothCurrencyEarningsSplitUnderTheOffsetCountTheLineOnce)
{
    // A line of 100 local and 5 US$ in currency mode "C", in a normal run (code 1) and as the bonus
    // line of a separate bonus run (code 4): two lines, each with its own share, and year totals
    // (the employee's and the company's, local and US$) that hold the line once.
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus run" : "normal run");
        TearDown();
        SetUp();
        oneEmployee({}, {{"M3GROSS", 105.0}});
        set("QVPARAM", "p7flag122 = 'C'", "p7comp = 'ABC'", {});
        const int code = bonus ? 4 : 1;
        // A bonus run posts an employee only if his pay-master row is flagged, so that row is
        // needed here; its P5PPT has to match the master's, blanks included.
        if (bonus) {
            set("QVCOMPANY", "c2f6 = 'Y'", "c2comp = 'ABC'", {});
            insert("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "00001"}, {"P5SEPBONUS", "Y"}});
        }
        allowCode(code);
        earn("00001", 1, code, 105, 0, 100, 5);
        run();
        const QString line = "select %1 from qvytdallow where y1allow = ?";
        // Each tuple gives the code, the amount and its local and US$ shares. The US$ line sits
        // 220 above the local one, so code 4 has its other half at 224.
        for (const auto& [c, amt, rtgs, nst] :
             std::vector<std::tuple<int, double, double, double>>{{code, 100, 100, 0}, {code + 220, 5, 0, 5}}) {
            EXPECT_DOUBLE_EQ(num(line.arg("y1amt"), {c}), amt) << c;
            EXPECT_DOUBLE_EQ(num(line.arg("y1rtgsamt"), {c}), rtgs) << c;
            EXPECT_DOUBLE_EQ(num(line.arg("y1nstamt"), {c}), nst) << c;
        }
        const QVariantList codes{code, code + 220};
        // Adding over both codes shows whether the line was counted once. If the whole 105 had
        // been added to either half as well, the sum would exceed 105.
        EXPECT_DOUBLE_EQ(num("select sum(y7amt) from qvytdearn where y7allow in (?, ?)", codes), 105);
        EXPECT_DOUBLE_EQ(num("select sum(y7rtgsamt) from qvytdearn where y7allow in (?, ?)", codes), 100);
        EXPECT_DOUBLE_EQ(num("select sum(y7nstamt) from qvytdearn where y7allow in (?, ?)", codes), 5);
        EXPECT_DOUBLE_EQ(num("select sum(y6rtgsamt) from qvytdcallow where y6allow in (?, ?)", codes), 100);
        EXPECT_DOUBLE_EQ(num("select sum(y6nstamt) from qvytdcallow where y6allow in (?, ?)", codes), 5);
    }
}

TEST_F(PayUpdateEdge, BonusRunRoundingPostedWhateverTheUsdHalf)
{
    // A bonus run in currency mode "C" posts the period's rounding (and the rounding brought
    // forward) when the bonus line has a US$ half and when it has none.
    for (const double usd : {6.0, 0.0}) {
        SCOPED_TRACE(usd);
        TearDown();
        SetUp();
        // The gross follows the US$ half, so the figures agree with the line in both passes. The
        // negative rounding belongs under earnings code 101 and the rounding brought forward under
        // deduction 99.
        oneEmployee({}, {{"M3GROSS", 700.0 + usd}, {"M3ROUNDALL", -0.35}, {"M3ROUNDBF", 0.3}});
        set("QVPARAM", "p7flag122 = 'C', p7flag125 = 'Y'", "p7comp = 'ABC'", {});
        set("QVCOMPANY", "c2f6 = 'Y'", "c2comp = 'ABC'", {});
        insert("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "00001"}, {"P5SEPBONUS", "Y"}});
        allowCode(4);
        earn("00001", 1, 4, 700 + usd, 0, 700, usd);
        run();
        EXPECT_DOUBLE_EQ(num("select y1amt from qvytdallow where y1allow = 4"), 700);
        // With no US$ half there must be no line at all, not a line of zero.
        EXPECT_EQ(num("select count(*) from qvytdallow where y1allow = 224"), usd != 0 ? 1 : 0);
        // The sum would be -0.70 if each half of the bonus line posted the rounding, and 0 if a
        // missing half suppressed it.
        EXPECT_DOUBLE_EQ(num("select sum(y1amt) from qvytdallow where y1allow = 101"), -0.35);
        EXPECT_DOUBLE_EQ(num("select y7amt from qvytdearn where y7allow = 101"), -0.35);
        EXPECT_DOUBLE_EQ(num("select sum(y2amt) from qvytddedn where y2dedn = 99"), 0.3);
    }
}

// Two lines made by the run itself, stores under code 20 and the union balance under 125. Both are
// expected, so neither may take the other's place in the period or in the year totals.
TEST_F(PayUpdateEdge, StoresLineAndUnionBalanceBothStay)
{
    oneEmployee({}, {{"M3GROSS", 100.0}, {"M3STORESVALUE", 12.0}, {"M3ZUNIONB", 3.0}});
    set("QVPARAM", "p7flag102 = 'Y'", "p7comp = 'ABC'", {});
    run();
    EXPECT_DOUBLE_EQ(num("select y2amt from qvytddedn where y2dedn = 20"), 12);
    EXPECT_DOUBLE_EQ(num("select y2amt from qvytddedn where y2dedn = 125"), 3);
    EXPECT_EQ(txt("select y2seq from qvytddedn where y2dedn = 20"), "41");
    EXPECT_DOUBLE_EQ(num("select y8amt from qvytdless where y8dedn = 125"), 3);
    EXPECT_DOUBLE_EQ(num("select y7amt from qvytdcdedn where y7dedn = 20"), 12);
}

// Rows of the period and of the year that stand before the run: the period's earnings line of a
// sequence is added to and its deduction line replaced, the year's lines are added to; the other
// employee's rows, standing or not, are his own.
TEST_F(PayUpdateEdge, StandingRowsAreAddedToOrReplaced)
{
    company();
    insert("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", "ADMIN"}});
    allowCode(1);
    // All three employees have equal figures, so any difference in the results comes from the rows
    // that stood before. 00001 has none and serves as the plain case.
    for (const QString n : {"00001", "00002", "00003"}) {
        employee(n, "ADMIN");
        mtd(n, {{"M3GROSS", 100.0}, {"M3PAYE", 30.0}});
        earn(n, 1, 1, 100);
    }
    const auto ytdallow = [&](const QString& n, int seq, double amt) {
        insert("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", n}, {"Y1YEAR", 2024}, {"Y1PERIOD", 3}, {"Y1SEQ", seq}, {"Y1ALLOW", 1},
                              {"Y1AMT", amt}});
    };
    const auto ytddedn = [&](const QString& n, int seq, double amt) {
        insert("QVYTDDEDN", {{"Y2COMP", "ABC"}, {"Y2NUMBER", n}, {"Y2YEAR", 2024}, {"Y2PERIOD", 3}, {"Y2SEQ", seq}, {"Y2DEDN", 100},
                             {"Y2AMT", amt}});
    };
    // Sequence 1 is the one that the run posts for the earnings line, so 5 has to become 105. The
    // row at sequence 7 must keep its 9.
    ytdallow("00002", 1, 5);
    ytdallow("00002", 7, 9);   // a sequence the run does not post
    // The run posts PAYE at sequence 20, so this 7 is replaced by 30. For 00003 the standing row
    // is at 21 and does not meet the posted one; both remain and add up to 34.
    ytddedn("00002", 20, 7);
    ytddedn("00003", 21, 4);
    // 00002 has a total for the current year, which grows from 50 to 80. The total of 00003
    // belongs to the year before, so it must keep its 60 while a new row starts at 30.
    insert("QVYTDLESS", {{"Y8COMP", "ABC"}, {"Y8NUMBER", "00002"}, {"Y8YEAR", 2024}, {"Y8DEDN", 100}, {"Y8AMT", 50.0}});
    insert("QVYTDLESS", {{"Y8COMP", "ABC"}, {"Y8NUMBER", "00003"}, {"Y8YEAR", 2023}, {"Y8DEDN", 100}, {"Y8AMT", 60.0}});
    insert("QVYTDEARN", {{"Y7COMP", "ABC"}, {"Y7NUMBER", "00002"}, {"Y7YEAR", 2024}, {"Y7ALLOW", 1}, {"Y7AMT", 200.0}});
    run();
    const QString allow = "select y1amt from qvytdallow where y1number = ? and y1period = 3 and y1seq = ?";
    EXPECT_DOUBLE_EQ(num(allow, {"00001", 1}), 100);
    EXPECT_DOUBLE_EQ(num(allow, {"00002", 1}), 105);
    EXPECT_DOUBLE_EQ(num(allow, {"00002", 7}), 9);
    EXPECT_DOUBLE_EQ(num(allow, {"00003", 1}), 100);
    const QString dedn = "select y2amt from qvytddedn where y2number = ? and y2period = 3 and y2seq = ?";
    EXPECT_DOUBLE_EQ(num(dedn, {"00001", 20}), 30);
    EXPECT_DOUBLE_EQ(num(dedn, {"00002", 20}), 30);
    // A count of 1 shows that the standing line was replaced and not joined by a second one for
    // the same sequence.
    EXPECT_DOUBLE_EQ(num("select count(*) from qvytddedn where y2number = '00002'"), 1);
    EXPECT_DOUBLE_EQ(num("select sum(y2amt) from qvytddedn where y2number = '00003'"), 34);
    const QString less = "select y8amt from qvytdless where y8number = ? and y8year = ? and y8dedn = 100";
    EXPECT_DOUBLE_EQ(num(less, {"00001", 2024}), 30);
    EXPECT_DOUBLE_EQ(num(less, {"00002", 2024}), 80);
    EXPECT_DOUBLE_EQ(num(less, {"00003", 2024}), 30);
    EXPECT_DOUBLE_EQ(num(less, {"00003", 2023}), 60);
    const QString earn = "select y7amt from qvytdearn where y7number = ? and y7year = 2024 and y7allow = 1";
    EXPECT_DOUBLE_EQ(num(earn, {"00001"}), 100);
    EXPECT_DOUBLE_EQ(num(earn, {"00002"}), 300);
    EXPECT_DOUBLE_EQ(num("select count(*) from qvytdearn where y7number = '00002'"), 1);
}

// The company's year totals: each posted employee's figures added to the row of the year, whether
// it stood with figures, stood with none (null) or did not stand; another year's row stays.
TEST_F(PayUpdateEdge, CompanyYearTotalsAddEveryPostedEmployee)
{
    struct Case {
        const char* name;
        bool stands;
        QVariant gross;
        double expected;
    };
    // The null is given the type double, so the column is written as a null and not left out.
    // Adding to a null in SQL gives null again, so this row would stay empty if the run did not
    // treat it as 0. The standing figure gives 10.25 + 100.1 + 200.2 = 310.55.
    const std::vector<Case> cases = {{"none", false, {}, 300.3}, {"null", true, QVariant(QMetaType(QMetaType::Double)), 300.3},
                                     {"figures", true, 10.25, 310.55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        company();
        insert("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", "ADMIN"}});
        employee("00001", "ADMIN");
        mtd("00001", {{"M3GROSS", 100.1}, {"M3NET", 90.0}});
        employee("00002", "ADMIN");
        mtd("00002", {{"M3GROSS", 200.2}, {"M3NET", 150.0}});
        insert("QVYTDCOMP", {{"Y4COMP", "ABC"}, {"Y4YEAR", 2023}, {"Y4GROSS", 7.0}});
        if (c.stands) insert("QVYTDCOMP", {{"Y4COMP", "ABC"}, {"Y4YEAR", 2024}, {"Y4GROSS", c.gross}, {"Y4NET", 1.0}});
        run();
        const QString y = "select %1 from qvytdcomp where y4comp = 'ABC' and y4year = 2024";
        EXPECT_DOUBLE_EQ(num(y.arg("y4gross")), c.expected);
        // Both cases with a standing row start with a net of 1, so 90 + 150 becomes 241 there and
        // 240 where the run makes the row itself.
        EXPECT_DOUBLE_EQ(num(y.arg("y4net")), c.stands ? 241 : 240);
        EXPECT_DOUBLE_EQ(num(y.arg("count(*)")), 1);
        EXPECT_DOUBLE_EQ(num("select y4gross from qvytdcomp where y4comp = 'ABC' and y4year = 2023"), 7);
    }
}

// With no cost centres at all, the run creates the total line's centre itself. The second period
// then finds it already there, and must use it without failing or adding another.
TEST_F(PayUpdateEdge, CompanyWithoutCostCentresUpdatesTwoPeriods)
{
    company();
    employee("00001", "ADMIN");
    mtd("00001", {{"M3GROSS", 100.0}, {"M3NET", 90.0}});
    run();
    EXPECT_EQ(txt("select c1cost from qvcost where c1comp = 'ABC'"), "zzzzzz");
    EXPECT_DOUBLE_EQ(num("select c8gross from qvcntr where c8cost = 'zzzzzz' and c8period = 3"), 100);
    EXPECT_EQ(qv::ctx().yearupdates, 3);
    // The next period: started and generated again.
    set("QVPARAM", "p7flag87 = 'Y', p7flag88 = 'N'", "p7comp = 'ABC'", {});
    set("QVCOMPANY", "c2paydate = '25/04/2024'", "c2comp = 'ABC'", {});
    addPeriod("ABC", 2024, 4, "25/04/2024", "30/04/2024");
    run();
    // One total line for each of the two periods; the first period's line must not be overwritten
    // by the second run.
    EXPECT_EQ(num("select count(*) from qvcntr where c8cost = 'zzzzzz'"), 2);
    EXPECT_EQ(txt("select c2period from qvcompany where c2comp = 'ABC'"), "5");
    EXPECT_EQ(qv::ctx().yearupdates, 4);
}

// Only the row that agrees in company, year, sequence 60 and code 100 may go. Each of the other
// rows differs from it in exactly one of these, so a condition dropped from the delete is caught
// by its own row.
TEST_F(PayUpdateTest, DeletionOfTheUsdSalaryLinesStaysInTheCompanyAndYear)
{
    struct Row {
        const char* comp;
        int year, seq, code;
        bool stays;
    };
    const Row cases[] = {{"ABC", 2023, 60, 100, false}, {"ABC", 2023, 61, 100, true}, {"ABC", 2023, 60, 99, true},
                         {"ABC", 2022, 60, 100, true},  {"XYZ", 2023, 60, 100, true}};
    // The counter numbers the rows 00001, 00002 and so on, and the number is how each is found
    // again. It has to be set back to 0 before the second loop, which must walk the table in the
    // same order.
    int n = 0;
    for (const Row& r : cases)
        insert("QVYTDALLOW", {{"Y1COMP", r.comp}, {"Y1NUMBER", QString("%1").arg(++n, 5, 10, QChar('0'))}, {"Y1YEAR", r.year},
                              {"Y1PERIOD", 1}, {"Y1SEQ", r.seq}, {"Y1ALLOW", r.code}});
    // The deletion step is called directly and not through startPayUpdate(), so the year it works
    // on has to be set first.
    qv::update::payupdate().year = 2023;
    qv::update::n681deletenstsal();
    n = 0;
    for (const Row& r : cases)
        EXPECT_EQ(num("select count(*) from qvytdallow where y1number = ?", {QString("%1").arg(++n, 5, 10, QChar('0'))}),
                  r.stays ? 1 : 0)
            << r.comp << r.year << " " << r.seq << " " << r.code;
}

} // namespace

namespace {

TEST_F(PayUpdateEdge, SeparateBonusRunPostsOnlyFlaggedEmployeesAndClearsTheBonusLines)
{
    // Both employees have an ordinary line, a bonus line and a loan. The only difference between
    // them is the pay-master row, which decides who is posted.
    company();
    insert("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", "ADMIN"}});
    set("QVCOMPANY", "c2f6 = 'Y'", "c2comp = 'ABC'", {});
    allowCode(1);
    allowCode(4);
    for (const char* n : {"00001", "00002"}) {
        // The master's gross differs from the period's figures.
        employee(n, "ADMIN", {{"M1GROSS", 777.0}});
        mtd(n, {{"M3GROSS", 500.0}, {"M3NET", 450.0}, {"M3NETSAL", 300.0}});
        earn(n, 1, 1, 100);
        earn(n, 2, 4, 500);
        insert("QVLOAN", {{"L6COMP", "ABC"}, {"L6NUMBER", n}, {"L6LOANNO", "L1"}, {"L6REPAY", 20.0}});
    }
    // Only the first has a pay-master row flagged for the bonus; the second has none at all.
    insert("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "00001"}, {"P5SEPBONUS", "Y"}});
    run();
    EXPECT_EQ(num("select count(*) from qvtran"), 1);
    // The period has a net salary of 300, but a bonus run leaves it out of the history. The gross
    // of 500 in the next check comes from the period's figures and not from the master's 777.
    EXPECT_DOUBLE_EQ(num("select t1netsal from qvtran where t1number = '00001'"), 0);
    EXPECT_DOUBLE_EQ(num("select t1gross from qvtran where t1number = '00001'"), 500);
    EXPECT_DOUBLE_EQ(num("select y1amt from qvytdallow where y1number = '00001' and y1allow = 4"), 500);
    EXPECT_EQ(num("select count(*) from qvytdallow where y1allow = 1"), 0);
    EXPECT_EQ(num("select count(*) from qvytdallow where y1number = '00002'"), 0);
    EXPECT_EQ(num("select count(*) from qvlntran"), 0);   // no loans in a bonus run
    // The bonus lines of the flagged employee go; the standing lines stay.
    EXPECT_EQ(num("select count(*) from qvearn where e2number = '00001' and e2allow = 4"), 0);
    EXPECT_EQ(num("select count(*) from qvearn where e2allow = 1"), 2);
    // The switch for the separate run goes back to "N", so the next update is an ordinary one
    // unless it is set again.
    EXPECT_EQ(txt("select c2f6 from qvcompany where c2comp = 'ABC'"), "N");
    // The running gross and net grow by the period's figures of the one employee posted.
    EXPECT_DOUBLE_EQ(num("select c2bfgross from qvcompany where c2comp = 'ABC'"), 1500);
    // 800 + 450 = 1250. Adding the second employee as well would give 1700.
    EXPECT_DOUBLE_EQ(num("select c2bfnet from qvcompany where c2comp = 'ABC'"), 1250);
}

// A loan with a repayment of 20 gives one transaction, and the loan whose repayment is 0 gives
// none. The date is stored as year/month/day, unlike the company's pay date.
TEST_F(PayUpdateEdge, LoanRepaymentsOfANormalPeriod)
{
    oneEmployee({}, {{"M3GROSS", 500.0}});
    insert("QVLOAN", {{"L6COMP", "ABC"}, {"L6NUMBER", "00001"}, {"L6LOANNO", "L1"}, {"L6REPAY", 20.0}});
    insert("QVLOAN", {{"L6COMP", "ABC"}, {"L6NUMBER", "00001"}, {"L6LOANNO", "L2"}, {"L6REPAY", 0.0}});
    run();
    EXPECT_EQ(num("select count(*) from qvlntran"), 1);
    EXPECT_DOUBLE_EQ(num("select l5amt from qvlntran where l5loanno = 'L1'"), 20);
    EXPECT_EQ(txt("select l5date from qvlntran"), "2024/03/25");
    EXPECT_EQ(txt("select l5type || l5tdesc from qvlntran"), "RRepayment");
}

} // namespace

namespace {

TEST_F(PayUpdateEdge, CostCentreTotalsLeviesAndTheTotalLine)
{
    company();
    set("QVCOMPANY", "c2paydate = '25/04/2024', c2nec = 'ENG'", "c2comp = 'ABC'", {});
    // The levy rate of 2 is a percentage and is found through the company's c2nec, so both rows
    // must carry the same code.
    insert("QVNEC", {{"N2NEC", "ENG"}, {"N2WCIF", 2.0}});
    for (const char* c : {"ADMIN", "SALES", "YARD"}) insert("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", c}});
    employee("00001", "ADMIN");
    mtd("00001", {{"M3GROSS", 1000.0}, {"M3BEN", 100.0}, {"M3NSSAC", 30.0}, {"M3PENSIONC", 15.0}, {"M3MEDAIDC", 5.0}, {"M3NET", 900.0}});
    employee("00002", "SALES");
    // The gross is exactly 1000 above the ceiling, so a levy worked out on the whole gross would
    // be 20 too high.
    mtd("00002", {{"M3GROSS", 6010.83}, {"M3NET", 5000.0}});   // above the NSSA ceiling of April 2024 (5010.83)
    employee("00003", "NOWHERE");                               // a cost centre the company does not have
    mtd("00003", {{"M3GROSS", 10.0}, {"M3NET", 10.0}});
    run();
    const QString c = "select %1 from qvcntr where c8cost = ? and c8period = 3";
    EXPECT_DOUBLE_EQ(num(c.arg("c8stds"), {"ADMIN"}), 2.5);
    // 11.5 is 1% of 1150: the gross of 1000, the benefits of 100 and the company contributions of
    // 30 + 15 + 5. The first levy, 2.5, is 0.25% of the gross alone.
    EXPECT_DOUBLE_EQ(num(c.arg("c8mandev"), {"ADMIN"}), 11.5);
    EXPECT_DOUBLE_EQ(num(c.arg("c8cdedns"), {"ADMIN"}), 50);
    EXPECT_DOUBLE_EQ(num(c.arg("c8wcif"), {"ADMIN"}), 20);
    EXPECT_NEAR(num(c.arg("c8wcif"), {"SALES"}), 5010.83 * 2 / 100, 1e-9);
    EXPECT_EQ(num("select count(*) from qvcntr where c8cost = 'YARD'"), 0);   // nobody posted there
    // The total line counts everyone, the employee of an unknown cost centre too.
    EXPECT_NEAR(num(c.arg("c8gross"), {"zzzzzz"}), 7020.83, 1e-9);
    // 900 + 5000 + 10 = 5910. The 10 comes from the employee whose cost centre does not exist, so
    // the total cannot be had by adding up the centres.
    EXPECT_NEAR(num(c.arg("c8net"), {"zzzzzz"}), 5910, 1e-9);
}

TEST_F(PayUpdateEdge, DeductionsDueByTheMonthOfAWeeklyPayroll)
{
    struct Case {
        const char* monthend;
        const char* clear;
        bool posted;
    };
    // A digit is due when it equals the company's week mark. "M" is due only at the month end, "U"
    // only outside it, and "N" at both; the last row shows "N" outside the month end.
    const Case cases[] = {{"2", "2", true}, {"3", "2", false}, {"N", "2", false}, {"Y", "M", true}, {"N", "M", false},
                          {"Y", "U", false}, {"N", "U", true},  {"N", "N", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.monthend) + "/" + k.clear);
        TearDown();
        SetUp();
        oneEmployee({}, {{"M3GROSS", 100.0}, {"M3NECE", 4.0}});
        set("QVCOMPANY", "c2paid = 'W', c2monthend = ?, c2f3 = 'Y'", "c2comp = 'ABC'", {k.monthend});
        dednCode(9, k.clear);
        less("00001", 1, 9, 12);
        run();
        EXPECT_EQ(num("select count(*) from qvytddedn where y2dedn = 9"), k.posted ? 1 : 0);
        // Outside the month end of a weekly payroll the NEC is taken only at the month end.
        const bool monthEnd = QString(k.monthend) == "Y";
        EXPECT_DOUBLE_EQ(num("select t1nece from qvtran where t1number = '00001'"), monthEnd ? 4 : 0);
    }
}

TEST_F(PayUpdateEdge, PayeOfTheHistoryRowByCurrencyMode)
{
    // Gross 100 and deductions 5 on the local side; PAYE 4 local and 3 US$. In both currencies (and a
    // percentage split) the row's PAYE and take-home are the local side's, as its gross is: the 3
    // US$ stay in t1nstpaye and are never added to local amounts.
    struct Case {
        const char* mode;
        double paye;
        double takehome;
        bool nstFields;
    };
    // The take-home of 88 is 100 - 5 - 4 - 3, with both PAYE parts taken off. In "E" and "C" only
    // the local 4 comes off, giving 91. The PAYE column follows the mode too: 10 in "N", 3 in "A"
    // and 4 in the others.
    const Case cases[] = {{"N", 10, 88, false}, {"A", 3, 88, false}, {"E", 4, 91, true}, {"C", 4, 91, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        TearDown();
        SetUp();
        oneEmployee({}, {{"M3GROSS", 100.0}, {"M3DEDNS", 5.0}, {"M3PAYE", 10.0}, {"M3RTGSPAYE", 4.0}, {"M3NSTPAYE", 3.0},
                         {"M3NSTNET", 9.0}});
        set("QVPARAM", "p7flag122 = ?", "p7comp = 'ABC'", {k.mode});
        run();
        EXPECT_DOUBLE_EQ(num("select t1paye from qvtran where t1number = '00001'"), k.paye);
        EXPECT_DOUBLE_EQ(num("select t1takehome from qvtran where t1number = '00001'"), k.takehome);
        // isNull() is needed because num() would read an empty field as 0. In modes "N" and "A"
        // the US$ net must be left unset, although the month-to-date row holds 9.
        EXPECT_EQ(scalar("select t1nstnet from qvtran where t1number = '00001'").isNull(), !k.nstFields);
    }
}

// After posting, the marks and amounts that applied to this period alone go back to their starting
// values, while balances are kept or carried over. Each field starts with a value different from
// the expected one, unless it is meant to stay as it is.
TEST_F(PayUpdateEdge, CarryForwardsAndMasterReset)
{
    oneEmployee({{"M1TAXIND", "D"}, {"M1STATUS", "Y"}, {"M1STIME", 2.0}, {"M1NSSAFL", "A"}},
                {{"M3GROSS", 100.0}, {"M3ROUNDALL", 0.4}, {"M3NEGALL", 7.0}, {"M3ANYPAY", "N"}},
                {{"M2ROUNDALL", 1.5}, {"M2TAXAMT", 33.0}, {"M2LVETAKEN", 2.0}, {"M2LVEDUE", 12.5}, {"M2NEGALL", 7.0}});
    run();
    const QString m = "select %1 from qvmaster where m1number = '00001'";
    EXPECT_EQ(txt(m.arg("m1taxind")), "A");
    EXPECT_EQ(txt(m.arg("m1nssafl")), "Y");
    EXPECT_EQ(txt(m.arg("m1status")), "N");
    EXPECT_DOUBLE_EQ(num(m.arg("m1stime")), 0);
    // This is the end date of the period, not the pay date.
    EXPECT_EQ(txt(m.arg("m1lastpd")), "31/03/2024");
    const QString y = "select %1 from qvmoney where m2number = '00001'";
    EXPECT_DOUBLE_EQ(num(y.arg("m2roundall")), 1.5);   // nothing paid: the rounding stays as it was
    EXPECT_DOUBLE_EQ(num(y.arg("m2taxamt")), 0);       // a tax directive's amount is cleared
    EXPECT_DOUBLE_EQ(num(y.arg("m2lvetaken")), 0);
    // The leave due keeps its 12.5 while the leave taken in the period is cleared.
    EXPECT_DOUBLE_EQ(num(y.arg("m2lvedue")), 12.5);
    EXPECT_DOUBLE_EQ(num(y.arg("m2negall")), 0);
    // The 7 is carried into the next period with its sign reversed, and the field it came from is
    // emptied so that it is not counted twice.
    EXPECT_DOUBLE_EQ(num(y.arg("m2negbf")), -7);
}

} // namespace
