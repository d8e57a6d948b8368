// Archives over rows no run of this program writes: former employees of years no run of today pays
// and with damaged end years into the archive and back, the bulk move of old and damaged years
// with a column the archive lacks, the removal of old years and of old company totals, a column
// type with no archive type. Each run acts on this company only (a second company in the same file
// keeps every row) and commits whole: a failure part-way leaves every table as it was. The runs
// over a history the pay run made are in tests/app/employees/test_payrunarchive.cpp.
#include "common/companytest.h"
#include "common/context.h"
#include "periods/archive.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace qv::archive;

// Every table the archive runs touch.
const QStringList kTables = {"QVMASTER", "QVPMASTER", "QVDATES", "QVMONEY", "QVPERSONAL", "QVEARN", "QVLESS", "QVLOAN",
                             "QVLNTRAN", "QVTRAN", "QVXMASTER", "QVXPMASTER", "QVXTRAN", "QVYTDALLOW", "QVYTDDEDN",
                             "QVXYTDALLOW", "QVXYTDDEDN", "QVYTDEARN", "QVYTDLESS", "QVPAYE", "QVYTDMONEY", "QVNORM",
                             "QVCONTROL", "QVCOTOTS", "QVCODATES", "QVYTDCALLOW", "QVYTDCDEDN", "QVCNTR", "QVMEDEXP"};

class ArchiveTest : public qvtest::CompanyTest {
public:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        stepHook() = nullptr;
        for (const char* comp : {"ABC", "XYZ"}) {
            insert("QVCOMPANY", {{"C2COMP", comp}, {"C2NAME", "Co"}, {"C2TAXYEAR", 2024}, {"C2POWERON", "N"}});
            insert("QVPARAM", {{"P7COMP", comp}, {"P7FLAG87", "Y"}});
        }
        commit();
    }
    void TearDown() override
    {
        stepHook() = nullptr;
        CompanyTest::TearDown();
    }

    void insert(const QString& table, const QVariantMap& cols)
    {
        QStringList names, marks;
        QVariantList binds;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }
    void commit() { qv::dm().ibquorin.commit(); }
    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }
    QString txt(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }

    std::map<QString, QStringList> snapshot()
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kTables)
            s[t] = qvtest::tableRows(t, false);
        return s;
    }
    std::map<QString, QStringList> snapshotOf(const QString& comp)
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kTables) {
            QStringList rows;
            for (const QString& r : qvtest::tableRows(t, false))
                if (r.startsWith(comp + '|')) rows << r;
            s[t] = rows;
        }
        return s;
    }

    void employee(const QString& comp, const QString& number, int endyr, const QList<int>& historyYears)
    {
        // A former employee of years no run of today pays (2019 to 2023 lie three or more years
        // before today, where Start of Pay starts no period), or with an end year no run writes
        // (2101, 99999: damaged masters the archive takes out too), with every master field filled.
        insert("QVMASTER", {{"M1COMP", comp}, {"M1NUMBER", number}, {"M1NAME", "Moyo " + number},
                            {"M1FIRST", "Tendai Tafadzwa Kudakwashe"}, {"M1PPT", "  1"}, {"M1COST", "ADMIN"},
                            {"M1GRADE", "G1"}, {"M1SEX", "F"}, {"M1IDNO", "63-1234567X" + number.right(2)},
                            {"M1JOB", "Clerk"}, {"M1SALARY", 1234.567}, {"M1RATE", 12.345678}, {"M1DAYS", 22.0},
                            {"M1ENDYR", endyr}, {"M1ENDDM", 120}, {"M1WHYLEFT", "R"}, {"M1BLIND", "N"},
                            {"M1DISABLED", "Y"}, {"M1OTHERJOB", "N"}, {"M1PENSIONNO", "P" + number},
                            {"M1MEDAIDNO", "MA" + number}, {"M1NECNO", "NE" + number}, {"M1NSSANO", "NS" + number}});
        insert("QVPMASTER", {{"P5COMP", comp}, {"P5PPT", "  1"}, {"P5NUMBER", number}, {"P5NAME", "Moyo"}});
        insert("QVDATES", {{"D3COMP", comp}, {"D3NUMBER", number}, {"D3BIRTH", "01/02/1980"}, {"D3START", "15/03/2010"},
                           {"D3END", "30/04/2020"}});
        insert("QVMONEY", {{"M2COMP", comp}, {"M2NUMBER", number}});
        insert("QVEARN", {{"E2COMP", comp}, {"E2NUMBER", number}, {"E2SEQ", 1}, {"E2ALLOW", 5}, {"E2AMT", 10.0}});
        insert("QVLOAN", {{"L6COMP", comp}, {"L6NUMBER", number}, {"L6LOANNO", "1"}});
        insert("QVLNTRAN", {{"L5COMP", comp}, {"L5NUMBER", number}, {"L5LOANNO", "1"}, {"L5DATE", "25/01/2020"}, {"L5TYPE", "R"}});
        int period = 1;
        for (int y : historyYears) {
            for (int p = 1; p <= 2; ++p)
                // His history of such a year (and of 2101, a damaged year no run pays).
                insert("QVTRAN", {{"T1COMP", comp}, {"T1NUMBER", number}, {"T1YEAR", y}, {"T1PERIOD", period++},
                                  {"T1ACTYEAR", y}, {"T1PAYDATE", "25/01/" + QString::number(y)}, {"T1GROSS", 1000.25 + p},
                                  {"T1NET", 800.5}, {"T1PAYE", 99.75}, {"T1NSSAE", 35.0}});
            // The year's allowance line of the same year.
            insert("QVYTDALLOW", {{"Y1COMP", comp}, {"Y1NUMBER", number}, {"Y1YEAR", y}, {"Y1PERIOD", 1}, {"Y1SEQ", 1},
                                  {"Y1ALLOW", 5}, {"Y1AMT", 50.0}, {"Y1SEM", "1"}});
            // Its year total.
            insert("QVYTDEARN", {{"Y7COMP", comp}, {"Y7NUMBER", number}, {"Y7YEAR", y}, {"Y7ALLOW", 5}, {"Y7AMT", 50.0}});
            // The year's PAYE working row.
            insert("QVPAYE", {{"P2COMP", comp}, {"P2NUMBER", number}, {"P2TAXYEAR", y}, {"P2PERIOD", 1}});
        }
        // A PAYE working row of 2008, before the years the archive keeps such rows for: no run of
        // this program pays a year before 2009.
        insert("QVPAYE", {{"P2COMP", comp}, {"P2NUMBER", number}, {"P2TAXYEAR", 2008}, {"P2PERIOD", 1}});
    }

    // The employees of the archive test: Y = 2023.
    void staff()
    {
        employee("ABC", "00001", 2020, {2019, 2020});   // archived
        employee("ABC", "00002", 2021, {2021});         // archived (right after 00001)
        employee("ABC", "00003", 2023, {2022});         // ended in Y: not read
        employee("ABC", "00004", 2020, {2020, 2023});   // history from Y on: read, left
        employee("ABC", "00005", 0, {2019});            // end year 0: never
        employee("ABC", "00006", 99999, {2019});        // a far end year: archived like one before Y
        employee("ABC", "00007", 2101, {2101});         // above 2100: archived with its history
        employee("ABC", "99999", 2000, {});             // the company totals record: never
        employee("XYZ", "00001", 2020, {2019, 2020});   // the other company
        commit();
    }
};

TEST_F(ArchiveTest, FormerEmployeesGoToTheArchiveFieldByField)
{
    staff();
    const auto other = snapshotOf("XYZ");
    const int tranBefore = count("select count(*) from QVTRAN where T1COMP = 'ABC'");

    const FormerStaffResult r = archiveFormerEmployees(2023);
    ASSERT_EQ(r.outcome, Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(r.read, 5);       // 1, 2, 4, 6, 7
    EXPECT_EQ(r.archived, 4);   // all but 4
    ASSERT_EQ(r.left.size(), 1u);
    EXPECT_EQ(r.left[0].number, "00004");
    EXPECT_EQ(leftBehindMessage(1, "2023"),
              "There were 1 Employees that had Transactions after 2023 and were therefore not deleted");

    // What stays current and what went.
    QStringList current;
    for (const QString& row : qvtest::tableRows("QVMASTER", false))
        if (row.startsWith("ABC|")) current << row.section('|', 1, 1);
    EXPECT_EQ(current, QStringList({"00003", "00004", "00005", "99999"}));
    EXPECT_EQ(count("select count(*) from QVPMASTER where P5COMP = 'ABC'"), 4);
    EXPECT_EQ(count("select count(*) from QVDATES where D3COMP = 'ABC'"), 4);
    EXPECT_EQ(count("select count(*) from QVMONEY where M2COMP = 'ABC'"), 4);
    EXPECT_EQ(count("select count(*) from QVLNTRAN where L5COMP = 'ABC'"), 4);

    // The archive master, field by field.
    QSqlQuery x = qv::dm().ibquorin.exec(
        "select X2NAME, X2FIRST, X2PPT, X2COST, X2GRADE, X2SEX, X2IDNO, X2JOB, X2BLIND, X2DISABLED, X2OTHERJOB, X2SALARY, "
        "X2RATE, X2DAYS, X2PENSIONNO, X2MEDAIDNO, X2NECNO, X2NSSANO, X2ENDDATE, X2START, X2BIRTH, X4REASON, X4ENDYR, "
        "X4ENDDM, X2ACNO from QVXMASTER where X2COMP = 'ABC' and X2NUMBER = '00001'");
    ASSERT_TRUE(x.next());
    EXPECT_EQ(x.value(0).toString(), "Moyo 00001");
    EXPECT_EQ(x.value(1).toString(), "Tendai Tafadzwa Kudakwashe");
    EXPECT_EQ(x.value(2).toString(), "  1");
    EXPECT_EQ(x.value(3).toString(), "ADMIN");
    EXPECT_EQ(x.value(4).toString(), "G1");
    EXPECT_EQ(x.value(5).toString(), "F");
    EXPECT_EQ(x.value(6).toString(), "63-1234567X01");
    EXPECT_EQ(x.value(7).toString(), "Clerk");
    EXPECT_EQ(x.value(8).toString(), "N");
    EXPECT_EQ(x.value(9).toString(), "Y");
    EXPECT_EQ(x.value(10).toString(), "N");
    EXPECT_DOUBLE_EQ(x.value(11).toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(x.value(12).toDouble(), 12.3457);
    EXPECT_DOUBLE_EQ(x.value(13).toDouble(), 22.0);
    EXPECT_EQ(x.value(14).toString(), "P00001");
    EXPECT_EQ(x.value(15).toString(), "MA00001");
    EXPECT_EQ(x.value(16).toString(), "NE00001");
    EXPECT_EQ(x.value(17).toString(), "NS00001");
    EXPECT_EQ(x.value(18).toString().trimmed(), "30/04/2020");
    EXPECT_EQ(x.value(19).toString().trimmed(), "15/03/2010");
    EXPECT_EQ(x.value(20).toString().trimmed(), "01/02/1980");
    EXPECT_EQ(x.value(21).toString().trimmed(), "R");
    EXPECT_EQ(x.value(22).toInt(), 2020);
    EXPECT_EQ(x.value(23).toInt(), 120);
    EXPECT_TRUE(x.value(24).isNull());
    EXPECT_EQ(txt("select X3FIRSTNAME from QVXPMASTER where X3COMP = 'ABC' and X3NUMBER = '00001'"), "Tendai Tafadzwa Kuda");
    EXPECT_EQ(count("select count(*) from QVXPMASTER where X3COMP = 'ABC'"), 4);

    // History: nothing lost, the rows before Y and above 2100 in the archive.
    const int tranAfter = count("select count(*) from QVTRAN where T1COMP = 'ABC'");
    const int archived = count("select count(*) from QVXTRAN where X4COMP = 'ABC'");
    EXPECT_EQ(tranBefore, tranAfter + archived);
    EXPECT_EQ(archived, 4 + 2 + 2 + 2);   // 00001 two years, 00002, 00006, 00007
    EXPECT_DOUBLE_EQ(scalar("select X4GROSS from QVXTRAN where X4COMP = 'ABC' and X4NUMBER = '00001' and X4TAXYEAR = 2019 "
                            "and X4PERIOD = 2").toDouble(), 1002.25);
    EXPECT_EQ(count("select count(*) from QVXTRAN where X4NUMBER = '00007' and X4TAXYEAR = 2101"), 2);
    // Old year rows deleted; PAYE working rows of 2009..2100 stay.
    EXPECT_EQ(count("select count(*) from QVYTDALLOW where Y1COMP = 'ABC' and Y1NUMBER = '00001'"), 0);
    EXPECT_EQ(count("select count(*) from QVYTDEARN where Y7COMP = 'ABC' and Y7NUMBER = '00002'"), 0);
    EXPECT_EQ(count("select count(*) from QVPAYE where P2COMP = 'ABC' and P2NUMBER = '00001'"), 2);
    EXPECT_EQ(txt("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");

    // The other company is untouched.
    EXPECT_EQ(snapshotOf("XYZ"), other);
    EXPECT_EQ(txt("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y");

    // A second run finds nothing more to archive (00004 still has history from 2023 on).
    const FormerStaffResult again = archiveFormerEmployees(2023);
    EXPECT_EQ(again.outcome, Outcome::Done);
    EXPECT_EQ(again.read, 1);
    EXPECT_EQ(again.archived, 0);

    // Back into the payroll.
    qv::ctx().c2normaltime = 173.33;
    qv::ctx().p7flag85 = "N";
    ASSERT_EQ(returnEmployee("00001"), Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    QSqlQuery m = qv::dm().ibquorin.exec(
        "select M1NAME, M1FIRST, M1SALARY, M1RATE, M1DAYS, M1PPT, M1COST, M1GRADE, M1ENDYR, M1ENDDM, M1STARTYR, M1STARTDM, "
        "M1INITS, M1NICKNAME, M1CURRENT, M1ABSENT, M1IDNO from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00001'");
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toString().trimmed(), "Moyo 00001");
    EXPECT_DOUBLE_EQ(m.value(2).toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(m.value(3).toDouble(), 12.3457);
    EXPECT_DOUBLE_EQ(m.value(4).toDouble(), 173.33);
    EXPECT_EQ(m.value(5).toString().trimmed(), "1");
    EXPECT_TRUE(m.value(5).toString().startsWith("  1"));
    EXPECT_EQ(m.value(8).toInt(), 2020);
    EXPECT_EQ(m.value(9).toInt(), 120);
    EXPECT_EQ(m.value(10).toInt(), 2010);
    EXPECT_EQ(m.value(11).toInt(), 74);   // 15 March 2010
    EXPECT_EQ(m.value(12).toString().trimmed(), "");
    EXPECT_EQ(m.value(13).toString().trimmed(), "");
    EXPECT_EQ(m.value(14).toString().trimmed(), "Y");
    EXPECT_EQ(m.value(15).toString().trimmed(), "N");
    EXPECT_EQ(m.value(16).toString().trimmed(), "63-1234567X01");
    EXPECT_EQ(count("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '00001' and P5PPT = '  1'"), 1);
    EXPECT_EQ(count("select count(*) from QVIDNUMBER where I2COMP = 'ABC' and I2NUMBER = '00001'"), 1);
    EXPECT_EQ(txt("select D3START from QVDATES where D3COMP = 'ABC' and D3NUMBER = '00001'"), "15/03/2010");
    EXPECT_EQ(txt("select D3END from QVDATES where D3COMP = 'ABC' and D3NUMBER = '00001'"), "30/04/2020");
    EXPECT_EQ(count("select count(*) from QVXMASTER where X2COMP = 'ABC' and X2NUMBER = '00001'"), 0);
    EXPECT_EQ(count("select count(*) from QVXPMASTER where X3COMP = 'ABC' and X3NUMBER = '00001'"), 0);
    EXPECT_EQ(count("select count(*) from QVXTRAN where X4COMP = 'ABC' and X4NUMBER = '00001'"), 4);   // stays archived
    EXPECT_EQ(snapshotOf("XYZ"), other);
}

TEST(ArchiveColumns, OnlyTheLeadingPrefixIsReplacedAndTypesAreOnesTheServerTakes)
{
    EXPECT_EQ(archiveColumnName("T1AMT1", "T1", "X4"), "X4AMT1");
    EXPECT_EQ(archiveColumnName("T1GROSS", "T1", "X4"), "X4GROSS");
    EXPECT_EQ(archiveColumnName("M1M1X", "M1", "X2"), "X2M1X");
    EXPECT_EQ(archiveColumnName("OTHER", "T1", "X4"), "OTHER");
    struct Case {
        int type, sub, scale, len;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{{14, 0, 0, 6, "CHAR(6)"},
                                                     {37, 0, 0, 30, "VARCHAR(30)"},
                                                     {7, 0, 0, 0, "INTEGER"},
                                                     {8, 0, 0, 0, "INTEGER"},
                                                     {16, 0, 0, 0, "BIGINT"},
                                                     {23, 0, 0, 0, "BOOLEAN"},
                                                     {27, 0, 0, 0, "DOUBLE PRECISION"},
                                                     {10, 0, 0, 0, "FLOAT"},
                                                     {12, 0, 0, 0, "TIMESTAMP"},
                                                     {35, 0, 0, 0, "TIMESTAMP"},
                                                     {261, 1, 0, 0, "BLOB SUB_TYPE TEXT"},
                                                     {261, 0, 0, 0, "BLOB"},
                                                     {8, 0, -2, 0, ""},
                                                     {16, 0, -4, 0, ""},
                                                     {99, 0, 0, 0, ""}})
        EXPECT_EQ(archiveColumnType(c.type, c.sub, c.scale, c.len), QString(c.text)) << c.type;
}

TEST_F(ArchiveTest, TheBulkMoveCopiesOldRowsOfThisCompanyOnce)
{
    // The history's T1AMT1 (the prefix twice) is not in the archive; nor is a text column.
    exec("alter table QVTRAN add T1NOTE VARCHAR(17)");
    commit();
    qv::dm().ibquorin.forgetMeta();
    for (const char* comp : {"ABC", "XYZ"})
        for (int y : {0, 2019, 2022, 2023, 2024})
            // Bare history rows of year 0 (damaged), of 2019 to 2023 (no run of today pays them)
            // and of 2024, with the added text column no run writes.
            insert("QVTRAN", {{"T1COMP", comp}, {"T1NUMBER", "00001"}, {"T1YEAR", y}, {"T1PERIOD", 1}, {"T1GROSS", 500.5},
                              {"T1AMT1", 7.25}, {"T1NOTE", "n" + QString::number(y)}});
    commit();
    const auto other = snapshotOf("XYZ");

    const MoveResult r = bulkMove(MoveKind::Transactions, 2023);
    ASSERT_EQ(r.outcome, Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_TRUE(r.addedColumns.contains("QVXTRAN.X4AMT1 DOUBLE PRECISION")) << r.addedColumns.join(", ").toStdString();
    EXPECT_TRUE(r.addedColumns.contains("QVXTRAN.X4NOTE VARCHAR(17)"));
    EXPECT_EQ(r.moved, 2);
    EXPECT_EQ(count("select count(*) from QVXTRAN where X4COMP = 'ABC'"), 2);
    EXPECT_DOUBLE_EQ(scalar("select X4AMT1 from QVXTRAN where X4COMP = 'ABC' and X4TAXYEAR = 2019").toDouble(), 7.25);
    EXPECT_EQ(txt("select X4NOTE from QVXTRAN where X4COMP = 'ABC' and X4TAXYEAR = 2022"), "n2022");
    QStringList kept;
    QSqlQuery q = qv::dm().ibquorin.exec("select T1YEAR from QVTRAN where T1COMP = 'ABC' order by T1YEAR");
    while (q.next()) kept << q.value(0).toString();
    EXPECT_EQ(kept, QStringList({"0", "2023", "2024"}));
    EXPECT_EQ(snapshotOf("XYZ"), other);

    // A second run changes nothing.
    const auto after = snapshot();
    const MoveResult again = bulkMove(MoveKind::Transactions, 2023);
    EXPECT_EQ(again.outcome, Outcome::Done);
    EXPECT_TRUE(again.addedColumns.isEmpty());
    EXPECT_EQ(again.moved, 0);
    EXPECT_EQ(snapshot(), after);
}

// Rows of each table of the removal in the years Y-1, Y, above 2100 and 0, for both companies.
TEST_F(ArchiveTest, RemovalOfOldYearsByTable)
{
    struct Table {
        const char* name;
        const char* insertSql;   // comp, year
        bool majors;
        bool above2100;          // rows above 2100 go too
    };
    const Table tables[] = {
        // Bare rows of years no run pays, each table's keys only: year 0, 2020 to 2023 (three or
        // more years before today, where Start of Pay starts no period), 2101 and 3000 (damaged
        // years the removal takes out too), beside 2024.
        {"QVTRAN", "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) values (?, '00001', ?, 1)", true, true},
        {"QVYTDALLOW", "insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ) values (?, '00001', ?, 1, 1)", true, true},
        {"QVYTDDEDN", "insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ) values (?, '00001', ?, 1, 1)", true, true},
        {"QVYTDEARN", "insert into QVYTDEARN (Y7COMP, Y7NUMBER, Y7YEAR, Y7ALLOW) values (?, '00001', ?, 1)", false, true},
        {"QVYTDLESS", "insert into QVYTDLESS (Y8COMP, Y8NUMBER, Y8YEAR, Y8DEDN) values (?, '00001', ?, 1)", false, true},
        {"QVCONTROL", "insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ) values (?, '  1', ?, 1, 1)", false, true},
        {"QVCOTOTS", "insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD) values (?, '999', ?, 1)", false, true},
        {"QVCODATES", "insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD) values (?, ?, 1)", true, true},
        {"QVYTDCALLOW", "insert into QVYTDCALLOW (Y6COMP, Y6YEAR, Y6ALLOW) values (?, ?, 1)", false, true},
        {"QVCNTR", "insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD) values (?, 'ADMIN', ?, 1)", false, true},
        {"QVPAYE", "insert into QVPAYE (P2COMP, P2NUMBER, P2TAXYEAR, P2PERIOD) values (?, '00001', ?, 1)", true, true},
        {"QVMEDEXP", "insert into QVMEDEXP (M5COMP, M5NUMBER, M5YEAR, M5PERIOD, M5DATE, M5REFER) values (?, '00001', ?, 1, '01/01/2020', 'R1')", true, true},
        {"QVYTDCDEDN", "insert into QVYTDCDEDN (Y7COMP, Y7YEAR, Y7DEDN) values (?, ?, 1)", false, true},
        {"QVYTDMONEY", "insert into QVYTDMONEY (Y3COMP, Y3NUMBER, Y3YEAR) values (?, '00001', ?)", true, false},
        {"QVNORM", "insert into QVNORM (N1COMP, N1NUMBER, N1TAXYEAR, N1PERIOD) values (?, '00001', ?, 1)", true, false},
    };
    const int majors = 2023, minors = 2021;
    const QList<int> years = {0, 2020, 2021, 2022, 2023, 2024, 2101, 3000};
    for (const Table& t : tables)
        for (const char* comp : {"ABC", "XYZ"})
            for (int y : years) exec(t.insertSql, {comp, y});
    commit();
    const auto other = snapshotOf("XYZ");

    const RemovalResult r = removeOldRecords(majors, minors);
    ASSERT_EQ(r.outcome, Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    for (const Table& t : tables) {
        const int cut = t.majors ? majors : minors;
        int expected = 0;
        for (int y : years)
            if (!(y < cut) && !(t.above2100 && y > 2100)) ++expected;
        const QString comp = QString(t.insertSql).section('(', 1, 1).section(',', 0, 0).trimmed();
        EXPECT_EQ(count(QString("select count(*) from %1 where %2 = 'ABC'").arg(t.name, comp)), expected) << t.name;
    }
    EXPECT_EQ(snapshotOf("XYZ"), other);

    // Nothing old is left: the second run issues no DELETE at all.
    const RemovalResult again = removeOldRecords(majors, minors);
    EXPECT_EQ(again.outcome, Outcome::Done);
    EXPECT_TRUE(again.deletes.isEmpty()) << again.deletes.join(" / ").toStdString();
}

TEST_F(ArchiveTest, OldCompanyTotalsByYear)
{
    for (const char* comp : {"ABC", "XYZ"}) {
        for (int y : {0, 2020, 2021, 2022, 3000}) {
            // Company totals of years no run pays (0, 2020 to 2022 and 3000, see above), the keys
            // and the working year only, in both companies (two companies in one file).
            exec("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACTYEAR) values (?, '  1', ?, 1, 1, ?)",
                 {comp, y, y});
            // The company-total row of the same year.
            exec("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7ACTYEAR) values (?, '999', ?, 1, ?)", {comp, y, y});
            exec("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD) values (?, ?, 1)", {comp, y});
            // The year's earnings totals of the company.
            exec("insert into QVYTDCALLOW (Y6COMP, Y6YEAR, Y6ALLOW) values (?, ?, 1)", {comp, y});
            // And its deduction totals.
            exec("insert into QVYTDCDEDN (Y7COMP, Y7YEAR, Y7DEDN) values (?, ?, 1)", {comp, y});
        }
        // Empty year fields (the pay run always writes the working year: a damaged row).
        exec("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ) values (?, '  2', 2022, 1, 1)", {comp});
        // The same damage on a company-total row.
        exec("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD) values (?, '998', 2022, 1)", {comp});
    }
    // Employee-level rows are not touched: a bare history row of 2019, a year no run of today pays.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) values ('ABC', '00001', 2019, 1)");
    commit();
    const auto other = snapshotOf("XYZ");

    ASSERT_EQ(deleteOldTotals(2021), Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    auto years = [&](const QString& sql) {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(sql);
        while (q.next()) out << (q.value(0).isNull() ? QString("null") : q.value(0).toString());
        return out;
    };
    // Y itself goes, Y+1 stays; the control rows of year 0 have year field 0 (<= Y) and go.
    EXPECT_EQ(years("select C6ACTYEAR from QVCONTROL where C6COMP = 'ABC' order by C6ACTYEAR"), QStringList({"2022", "3000"}));
    EXPECT_EQ(years("select C7ACTYEAR from QVCOTOTS where C7COMP = 'ABC' order by C7ACTYEAR"), QStringList({"2022", "3000"}));
    EXPECT_EQ(years("select C3YEAR from QVCODATES where C3COMP = 'ABC' order by C3YEAR"), QStringList({"2022", "3000"}));
    EXPECT_EQ(years("select Y6YEAR from QVYTDCALLOW where Y6COMP = 'ABC' order by Y6YEAR"), QStringList({"2022"}));
    EXPECT_EQ(years("select Y7YEAR from QVYTDCDEDN where Y7COMP = 'ABC' order by Y7YEAR"), QStringList({"2022"}));
    EXPECT_EQ(count("select count(*) from QVTRAN"), 1);
    EXPECT_EQ(snapshotOf("XYZ"), other);
}

} // namespace

namespace {

// A source column whose type has no archive type (a scaled NUMERIC) stops the move before any
// column is added or any row copied.
TEST_F(ArchiveTest, AnUnmappedColumnTypeStopsTheMoveBeforeAnything)
{
    exec("alter table QVTRAN add T1NOTE VARCHAR(17)");
    exec("alter table QVTRAN add T1SCALED NUMERIC(15, 2)");
    commit();
    qv::dm().ibquorin.forgetMeta();
    // A bare history row of 2019, a year no run of today pays, for the move to take.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) values ('ABC', '00001', 2019, 1)");
    commit();
    const auto before = snapshot();
    const MoveResult r = bulkMove(MoveKind::Transactions, 2023);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_TRUE(dialogs->last().startsWith("Error getting type for column T1SCALED")) << dialogs->last().toStdString();
    EXPECT_EQ(count("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'QVXTRAN' and "
                    "trim(RDB$FIELD_NAME) in ('X4NOTE', 'X4SCALED')"),
              0);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
