// Removal of an employee and the archiving of old transactions, on real company databases.
#include "employees/employeeremoval.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employeerows.h"
#include "employees/employeekeys.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using emptest::EmployeeTest;

using emptest::kAbc;
using emptest::kXyz;
using emptest::kPpt;

using emptest::num;
// Removes blanks at the end only. Codes are right-justified, so the blanks in front belong to the
// value and trimmed() would lose them.
QString rtrim(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Every employee table that removal empties, with its company and employee columns.
struct EmployeeTable {
    const char* table;
    const char* comp;
    const char* number;
};
// These tables are emptied whether or not payments were made. A new table with employee rows
// belongs here too, or the tests will not notice rows left behind in it.
const EmployeeTable kRemoved[] = {
    {"QVMASTER", "M1COMP", "M1NUMBER"}, {"QVPMASTER", "P5COMP", "P5NUMBER"}, {"QVMONEY", "M2COMP", "M2NUMBER"},
    {"QVDATES", "D3COMP", "D3NUMBER"},  {"QVPERSONAL", "P6COMP", "P6NUMBER"}, {"QVEARN", "E2COMP", "E2NUMBER"},
    {"QVLESS", "L1COMP", "L1NUMBER"},   {"QVLTRAN", "L3COMP", "L3NUMBER"},    {"QVLOAN", "L6COMP", "L6NUMBER"},
    {"QVLNTRAN", "L5COMP", "L5NUMBER"}, {"QVMCOST", "C10COMP", "C10NUMBER"},  {"QVIDNUMBER", "I2COMP", "I2NUMBER"},
};
// Emptied only when the employee has no payments; otherwise these rows stay, as do those in
// QVTRAN.
const EmployeeTable kPaye[] = {{"QVPAYE", "P2COMP", "P2NUMBER"}, {"QVNORM", "N1COMP", "N1NUMBER"}};

class EmployeeRemovalTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        dialogs->clear();
        // Both companies start at Y, so a removal in ABC can be seen to switch only its own flag
        // to N.
        insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", kAbc}, {"P7FLAG87", QStringLiteral("Y")}});
        insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", kXyz}, {"P7FLAG87", QStringLiteral("Y")}});
    }

    // An employee with a row in every employee table (two loans, one with transactions).
    void addFullEmployee(const QString& comp, int n, const QString& sex = QStringLiteral("M"))
    {
        const QString no = num(n);
        // The ID number ends in the employee number, so employee 12 gets 63-1234512 here and
        // 631234512, without the dash, in QVIDNUMBER below. That keeps the employees of one
        // company apart.
        addEmployee(comp, no, {{"M1SEX", sex}, {"M1IDNO", QStringLiteral("63-12345%1").arg(n)}});
        addDates(comp, no, QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
        insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", comp}, {"P5PPT", kPpt}, {"P5NUMBER", no}, {"P5NAME", QStringLiteral("Moyo")}});
        insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", comp}, {"M2NUMBER", no}});
        insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", comp}, {"P6NUMBER", no}});
        for (int seq = 1; seq <= 2; ++seq) {
            insertRow(QStringLiteral("QVEARN"), {{"E2COMP", comp}, {"E2NUMBER", no}, {"E2SEQ", seq}});
            insertRow(QStringLiteral("QVLESS"), {{"L1COMP", comp}, {"L1NUMBER", no}, {"L1SEQ", seq}});
        }
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", comp}, {"L3NUMBER", no}, {"L3TAXYEAR", 2024}, {"L3PERIOD", 1},
                                              {"L3LVETYPE", QStringLiteral("AL")}, {"L3TTYPE", QStringLiteral("T")},
                                              {"L3FROM", QStringLiteral("01/01/2024")}});
        // Both loans get one transaction row, so removal has several rows to clear in each loan
        // table.
        for (const char* loan : {"L1", "L2"}) {
            insertRow(QStringLiteral("QVLOAN"), {{"L6COMP", comp}, {"L6NUMBER", no}, {"L6LOANNO", QString::fromLatin1(loan)}});
            insertRow(QStringLiteral("QVLNTRAN"), {{"L5COMP", comp}, {"L5NUMBER", no}, {"L5LOANNO", QString::fromLatin1(loan)},
                                                   {"L5DATE", QStringLiteral("01/02/2024")}, {"L5TYPE", QStringLiteral("L")}});
        }
        insertRow(QStringLiteral("QVPAYE"), {{"P2COMP", comp}, {"P2NUMBER", no}, {"P2TAXYEAR", 2024}, {"P2PERIOD", 1}});
        insertRow(QStringLiteral("QVNORM"), {{"N1COMP", comp}, {"N1NUMBER", no}, {"N1TAXYEAR", 2024}, {"N1PERIOD", 1}});
        insertRow(QStringLiteral("QVMCOST"), {{"C10COMP", comp}, {"C10NUMBER", no}, {"C10COST", QStringLiteral("ADMIN")}});
        // The second cost centre lets the split test delete one row and find the other still
        // there.
        insertRow(QStringLiteral("QVMCOST"), {{"C10COMP", comp}, {"C10NUMBER", no}, {"C10COST", QStringLiteral("SALES")}});
        insertRow(QStringLiteral("QVIDNUMBER"), {{"I2COMP", comp}, {"I2IDNO", QStringLiteral("6312345%1").arg(n)},
                                                 {"I2SEQ", 1}, {"I2NUMBER", no}});
    }
    // Adds one payment whose values can be told apart: the actual year is one below the year, the
    // net is the salary less 10, and the other amounts all differ. A value copied to the wrong
    // archive column therefore shows up in the comparison.
    void addTran(const QString& comp, int n, int year, int period, double salary = 100)
    {
        insertRow(QStringLiteral("QVTRAN"),
                  {{"T1COMP", comp}, {"T1NUMBER", num(n)}, {"T1YEAR", year}, {"T1PERIOD", period}, {"T1ACTYEAR", year - 1},
                   {"T1SALARY", salary}, {"T1NET", salary - 10}, {"T1FUNE", 3.5}, {"T1FUNC", 4.25},
                   {"T1COST", QStringLiteral("SALES")}, {"T1PPT", kPpt}, {"T1LVETAKEN", 2.0}, {"T1CILL", 7.0},
                   {"T1PAYDATE", QStringLiteral("28/02/%1").arg(year)}, {"T1PENSION2C", 6.0}});
    }

    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // company and the number are bound.
    int rows(const char* table, const char* compColumn, const char* numberColumn, const QString& comp, int n)
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2 = ? and %3 = ?")
                          .arg(QLatin1String(table), QLatin1String(compColumn), QLatin1String(numberColumn)),
                      {comp, num(n)})
            .toInt();
    }
    // Row counts of every employee table, for before/after comparisons.
    std::vector<int> allRows(const QString& comp, int n)
    {
        // The counts come in a fixed order: the tables of kRemoved, those of kPaye, then QVTRAN.
        // Two results can therefore be compared position by position, which also proves that no
        // rows were added.
        std::vector<int> out;
        for (const EmployeeTable& t : kRemoved)
            out.push_back(rows(t.table, t.comp, t.number, comp, n));
        for (const EmployeeTable& t : kPaye)
            out.push_back(rows(t.table, t.comp, t.number, comp, n));
        out.push_back(rows("QVTRAN", "T1COMP", "T1NUMBER", comp, n));
        return out;
    }
    // Sets the shared fields as if the employee had been picked on screen. It touches no table.
    void current(int n)
    {
        qv::Context& c = qv::ctx();
        c.m1number = num(n);
        c.m1ppt = kPpt;
        c.m1first = QStringLiteral("Tendai");
        c.m1name = QStringLiteral("Moyo");
    }
    // Makes the database itself refuse a row, which brings on a failure in the middle of a removal
    // or an archive run. The condition is SQL over old. or new. columns. The exception and trigger
    // names are fixed, so one database can take only one call.
    void refuse(const QString& table, const QString& when, const QString& condition)
    {
        exec(QStringLiteral("create exception row_refused 'row refused'"));
        exec(QStringLiteral("create trigger row_refuse for %1 %2 as begin if (%3) then exception row_refused; end")
                 .arg(table, when, condition));
        // The commit puts the trigger in force and closes the set-up, so a later rollback by the
        // code under test cannot remove it.
        qv::dm().ibquorin.commit();
    }
};

// Surrounds the removed employee with a neighbour in the same company and a namesake number in the
// other one. A delete that missed either the company or the number would change one of their
// counts.
TEST_F(EmployeeRemovalTest, RemovalWithoutPaymentsDeletesEveryRowOfTheEmployeeOnly)
{
    addFullEmployee(kAbc, 12);
    addFullEmployee(kAbc, 13);
    addFullEmployee(kXyz, 12);
    const std::vector<int> neighbour = allRows(kAbc, 13);
    const std::vector<int> otherCompany = allRows(kXyz, 12);
    current(12);
    // The answer must be given before the call, because the confirmation is asked inside it.
    dialogs->answer(qv::Answer::Ok);

    EXPECT_TRUE(qv::m00removemaster());

    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Deleting Employee    12")});
    for (const EmployeeTable& t : kRemoved)
        EXPECT_EQ(rows(t.table, t.comp, t.number, kAbc, 12), 0) << t.table;
    // No payments were added, so the PAYE records have to go as well.
    for (const EmployeeTable& t : kPaye)
        EXPECT_EQ(rows(t.table, t.comp, t.number, kAbc, 12), 0) << t.table;
    EXPECT_EQ(allRows(kAbc, 13), neighbour);
    EXPECT_EQ(allRows(kXyz, 12), otherCompany);
    // The next pay-master row is the current employee; the pay counts as not generated.
    qv::Context& c = qv::ctx();
    // Removal moves on to the next pay-master row, here employee 13, and anystaff says that there
    // is one. The flag for generated pay is cleared in the context and in the company's QVPARAM
    // row alike.
    EXPECT_EQ(c.m1number, num(13));
    EXPECT_EQ(c.anystaff, QStringLiteral("Y"));
    EXPECT_EQ(c.p7flag87, QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {kAbc}).toString(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {kXyz}).toString(), QStringLiteral("Y"));
}

// Cancel must stop the removal before the first delete, with the pay flag still at Y.
TEST_F(EmployeeRemovalTest, CancelledConfirmationChangesNothing)
{
    addFullEmployee(kAbc, 12);
    const std::vector<int> before = allRows(kAbc, 12);
    current(12);
    dialogs->answer(qv::Answer::Cancel);

    EXPECT_FALSE(qv::m00removemaster());
    EXPECT_EQ(allRows(kAbc, 12), before);
    EXPECT_EQ(scalar(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {kAbc}).toString(), QStringLiteral("Y"));
}

TEST_F(EmployeeRemovalTest, EmployeeWithPaymentsIsRefusedByName)
{
    struct Case {
        const char* sex;
        const char* message;
    };
    // Only F gives "her"; M and an empty sex both give "him".
    const Case cases[] = {
        {"F", "Cannot Delete Employee Number    12 Rudo Moyo as payments have been made to her"},
        {"M", "Cannot Delete Employee Number    12 Rudo Moyo as payments have been made to him"},
        {"", "Cannot Delete Employee Number    12 Rudo Moyo as payments have been made to him"},
    };
    addFullEmployee(kAbc, 12);
    addTran(kAbc, 12, 2024, 1);
    const std::vector<int> before = allRows(kAbc, 12);
    for (const Case& k : cases) {
        dialogs->clear();
        // Fills in the first name Tendai, so Rudo and the sex of the case have to be set after it.
        current(12);
        qv::ctx().m1first = QStringLiteral("Rudo");
        qv::ctx().m1sex = QString::fromLatin1(k.sex);
        EXPECT_FALSE(qv::m00removemaster());
        // The whole list is compared, so this also proves that the delete confirmation was not
        // asked before the refusal.
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(k.message)}) << k.sex;
        EXPECT_EQ(qv::ctx().anytran, QStringLiteral("Y"));
        EXPECT_EQ(allRows(kAbc, 12), before);
    }
}

TEST_F(EmployeeRemovalTest, RemovalAfterPaymentsKeepsThePayeRecordsAndTransactions)
{
    addFullEmployee(kAbc, 12);
    addTran(kAbc, 12, 2024, 1);
    current(12);
    // m00removemaster would refuse this employee, so the two steps are called directly.
    // m10anytrans comes first, because m03deleteall depends on the anytran flag it sets to decide
    // about the PAYE records.
    qv::m10anytrans();
    EXPECT_TRUE(qv::m03deleteall());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    for (const EmployeeTable& t : kRemoved)
        EXPECT_EQ(rows(t.table, t.comp, t.number, kAbc, 12), 0) << t.table;
    // Each PAYE table started with one row, and that row must survive together with the
    // transaction.
    for (const EmployeeTable& t : kPaye)
        EXPECT_EQ(rows(t.table, t.comp, t.number, kAbc, 12), 1) << t.table;
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kAbc, 12), 1);
}

// The employee lacks most of the usual rows. Removal must neither fail on a missing row nor create
// one on the way, and with the last pay-master row gone anystaff turns to N.
TEST_F(EmployeeRemovalTest, LastPayMasterRowLeavesNoStaffAndMissingRowsAreNotCreated)
{
    addEmployee(kAbc, num(12));   // no dates, personal or pay-master row
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", kAbc}, {"P5PPT", kPpt}, {"P5NUMBER", num(12)}});
    current(12);
    // Set by hand because m10anytrans is not run here.
    qv::ctx().anytran = QStringLiteral("N");
    EXPECT_TRUE(qv::m05deleterecords());
    EXPECT_EQ(qv::ctx().anystaff, QStringLiteral("N"));
    EXPECT_EQ(rows("QVDATES", "D3COMP", "D3NUMBER", kAbc, 12), 0);
    EXPECT_EQ(rows("QVMASTER", "M1COMP", "M1NUMBER", kAbc, 12), 0);
    EXPECT_EQ(rows("QVPMASTER", "P5COMP", "P5NUMBER", kAbc, 12), 0);
}

// The master row is refused while the employee's other rows could be deleted. All of them must
// still be there afterwards, so the deletes have to stand or fall as one transaction.
TEST_F(EmployeeRemovalTest, RefusedDeleteLeavesEveryRow)
{
    addFullEmployee(kAbc, 12);
    addFullEmployee(kAbc, 13);
    refuse(QStringLiteral("QVMASTER"), QStringLiteral("before delete"), QStringLiteral("old.M1NUMBER = '   12'"));
    const std::vector<int> before = allRows(kAbc, 12);
    current(12);
    qv::ctx().anytran = QStringLiteral("N");

    EXPECT_FALSE(qv::m05deleterecords());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Employee Number    12 could not be deleted: ")));
    EXPECT_EQ(allRows(kAbc, 12), before);
    // A failed removal must not move on to employee 13, which is there as the next candidate.
    EXPECT_EQ(qv::ctx().m1number, num(12));
    EXPECT_EQ(scalar(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {kAbc}).toString(), QStringLiteral("Y"));
}

TEST_F(EmployeeRemovalTest, DeleteOfCostCentreSplitKeepsTheOtherCentres)
{
    addFullEmployee(kAbc, 12);
    addFullEmployee(kXyz, 12);
    current(12);
    // m1cost picks the row to delete: ADMIN goes and SALES stays. The same employee number in XYZ
    // keeps both centres.
    qv::ctx().m1cost = QStringLiteral("ADMIN");
    EXPECT_TRUE(qv::m20delmcost());
    // list() joins all remaining centres into one text, so a single comparison shows both what
    // stayed and that nothing else did.
    EXPECT_EQ(scalar(QStringLiteral("select list(trim(C10COST)) from QVMCOST where C10COMP = ? and C10NUMBER = ?"), {kAbc, num(12)})
                  .toString(),
              QStringLiteral("SALES"));
    EXPECT_EQ(rows("QVMCOST", "C10COMP", "C10NUMBER", kXyz, 12), 2);
}

// ---- archiving ----------------------------------------------------------------------------

TEST_F(EmployeeRemovalTest, OldTransactionsMoveWithEveryArchiveFieldAndOtherCompanyStays)
{
    // With viewyear 2024 only that year's row stays. The row of 2101 is expected in the archive
    // too, although it lies after the year in view. The salary carries the year, such as 2122 for
    // 2022, so each archived row can be told apart.
    for (int year : {2022, 2023, 2024, 2101})
        addTran(kAbc, 12, year, 2, 100 + year);
    // Old enough to be archived, but for another employee and another company, so both of these
    // rows must stay where they are.
    addTran(kAbc, 13, 2022, 2);
    addTran(kXyz, 12, 2022, 2);
    // An earlier archived row of the same period is replaced.
    insertRow(QStringLiteral("QVXTRAN"), {{"X4COMP", kAbc}, {"X4NUMBER", num(12)}, {"X4TAXYEAR", 2022}, {"X4PERIOD", 2},
                                          {"X4SALARY", 1.0}, {"X4PRINT", QStringLiteral("Y")}});
    current(12);
    qv::ctx().viewyear = 2024;

    EXPECT_TRUE(qv::m60archivetran());
    EXPECT_TRUE(dialogs->texts().isEmpty());

    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select T1YEAR from QVTRAN where T1COMP = ? and T1NUMBER = ?"), {kAbc, num(12)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2024);
    // A second row here would mean that an archived transaction was also left in the source.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kAbc, 13), 1);
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kXyz, 12), 1);
    EXPECT_EQ(rows("QVXTRAN", "X4COMP", "X4NUMBER", kXyz, 12), 0);

    q = qv::dm().ibquorin.exec(
        QStringLiteral("select X4TAXYEAR, X4PERIOD, X4ACTYEAR, X4SALARY, X4NET, X4FUNE, X4FUNC, X4COST, X4PPT, X4LVETAKEN, "
                       "X4CILL, X4PAYDATE, X4PENSION2C, X4PRINT from QVXTRAN where X4COMP = ? and X4NUMBER = ? order by X4TAXYEAR"),
        {kAbc, num(12)});
    QList<int> years;
    while (q.next()) {
        const int year = q.value(0).toInt();
        years << year;
        EXPECT_EQ(q.value(1).toInt(), 2);
        // Worked from the year of the row: for 2022 the actual year is 2021, the salary 2122 and
        // the net 2112.
        EXPECT_EQ(q.value(2).toInt(), year - 1);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 100.0 + year);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 90.0 + year);
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 3.5);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 4.25);
        EXPECT_EQ(q.value(7).toString().trimmed(), QStringLiteral("SALES"));
        EXPECT_EQ(rtrim(q.value(8).toString()), kPpt);
        EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 2.0);
        EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 7.0);
        EXPECT_EQ(rtrim(q.value(11).toString()), QStringLiteral("28/02/%1").arg(year));
        EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 6.0);
        // Only the earlier archived row had X4PRINT set. A null shows that it was deleted and
        // written anew, and not updated in place.
        EXPECT_TRUE(q.value(13).isNull()) << "the replaced row's own values are gone";
    }
    EXPECT_EQ(years, (QList<int>{2022, 2023, 2101}));

    // Archiving again finds nothing more to move and keeps one archived row per period.
    EXPECT_TRUE(qv::m60archivetran());
    EXPECT_EQ(rows("QVXTRAN", "X4COMP", "X4NUMBER", kAbc, 12), 3);
}

// Period 1 can be archived and period 2 is refused, so the run fails after real work has been
// done. That work must be undone, including the replacement of the archived row for period 1.
TEST_F(EmployeeRemovalTest, RefusedArchiveRowLeavesEveryRow)
{
    for (int period : {1, 2, 3})
        addTran(kAbc, 12, 2023, period);
    insertRow(QStringLiteral("QVXTRAN"), {{"X4COMP", kAbc}, {"X4NUMBER", num(12)}, {"X4TAXYEAR", 2023}, {"X4PERIOD", 1},
                                          {"X4SALARY", 1.0}});
    refuse(QStringLiteral("QVXTRAN"), QStringLiteral("before insert"), QStringLiteral("new.X4PERIOD = 2"));
    current(12);
    qv::ctx().viewyear = 2024;

    EXPECT_FALSE(qv::m60archivetran());
    // The year in the message is the actual year, 2022, not the transaction's year 2023.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Xtran Posting Error for Employee    12 Year 2022 Period 2")});
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kAbc, 12), 3);
    EXPECT_EQ(rows("QVXTRAN", "X4COMP", "X4NUMBER", kAbc, 12), 1);
    // The amount is still 1.0. If the replacement had stayed, the transaction's salary of 100
    // would stand here.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select X4SALARY from QVXTRAN where X4COMP = ? and X4PERIOD = 1"), {kAbc}).toDouble(), 1.0);
}

TEST_F(EmployeeRemovalTest, YearToDateRowsMoveAndReplaceWithinTheCompany)
{
    // Earnings and deductions are archived by twin functions that differ only in table, column
    // prefix and code column. One table of cases therefore runs both through the same steps.
    struct Move {
        const char* source;
        const char* prefix;     // source column prefix
        const char* code;       // source code column
        const char* target;
        const char* tprefix;
        const char* tcode;
        bool (*run)();
        const char* failure;
    };
    const Move moves[] = {
        {"QVYTDEARN", "Y7", "Y7ALLOW", "QVXYTDEARN", "X3", "X3ALLOW", qv::m80archytdearn,
         "xytdearn Posting error Employee Number    12"},
        {"QVYTDLESS", "Y8", "Y8DEDN", "QVXYTDLESS", "X5", "X5DEDN", qv::m86archytdless,
         "xytdless Posting error Employee Number    12"},
    };
    current(12);
    qv::ctx().viewyear = 2024;
    for (const Move& m : moves) {
        SCOPED_TRACE(m.source);
        const QString p = QString::fromLatin1(m.prefix);
        const QString tp = QString::fromLatin1(m.tprefix);
        // Builds the column names from the prefix: with Y7 the company column is Y7COMP and the
        // amount Y7AMT.
        auto addSource = [&](const QString& comp, int year, int code, double amt) {
            insertRow(QString::fromLatin1(m.source), {{p + "COMP", comp}, {p + "NUMBER", num(12)}, {p + "YEAR", year},
                                                      {QString::fromLatin1(m.code), code}, {p + "QTY", 2.0}, {p + "AMT", amt}});
        };
        addSource(kAbc, 2023, 5, 50);
        addSource(kAbc, 2024, 5, 60);
        addSource(kXyz, 2023, 5, 70);
        // Same employee, year and code as the row about to move, so the move must replace it.
        insertRow(QString::fromLatin1(m.target), {{tp + "COMP", kAbc}, {tp + "NUMBER", num(12)}, {tp + "TAXYEAR", 2023},
                                                  {QString::fromLatin1(m.tcode), 5}, {tp + "AMT", 1.0}});
        EXPECT_TRUE(m.run());
        const QString srcCount = QStringLiteral("select count(*) from %1 where %2COMP = ?").arg(QLatin1String(m.source), p);
        // The row of 2024, the year in view, is the one left for ABC.
        EXPECT_EQ(scalar(srcCount, {kAbc}).toInt(), 1);
        EXPECT_EQ(scalar(srcCount, {kXyz}).toInt(), 1);
        const QString target = QStringLiteral("select sum(%2AMT), sum(%2QTY), count(*) from %1 where %2COMP = ?").arg(QLatin1String(m.target), tp);
        QSqlQuery q = qv::dm().ibquorin.exec(target, {kAbc});
        ASSERT_TRUE(q.next());
        // The sum is 50 with one row: the old 1.0 was replaced, since adding to it would give 51.
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 50.0);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.0);
        EXPECT_EQ(q.value(2).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2COMP = ?").arg(QLatin1String(m.target), tp), {kXyz}).toInt(), 0);

        // A refused archive row keeps the source rows.
        addSource(kAbc, 2022, 6, 80);
        // Code 7 is the one refused below, while code 6 could be archived. Neither may end up in
        // the target.
        addSource(kAbc, 2022, 7, 90);
        exec(QStringLiteral("create exception ytd_refused 'ytd refused'"));
        exec(QStringLiteral("create trigger ytd_refuse for %1 before insert as begin if (new.%2 = 7) then exception ytd_refused; end")
                 .arg(QLatin1String(m.target), QLatin1String(m.tcode)));
        qv::dm().ibquorin.commit();
        dialogs->clear();
        EXPECT_FALSE(m.run());
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(m.failure)});
        // Three rows: the one of 2024 left from before and the two just added. The target still
        // has only the row of 2023.
        EXPECT_EQ(scalar(srcCount, {kAbc}).toInt(), 3);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2COMP = ?").arg(QLatin1String(m.target), tp), {kAbc}).toInt(), 1);
        // The next pass creates both names again for the other table, so they have to go. The
        // trigger is dropped first because it uses the exception.
        exec(QStringLiteral("drop trigger ytd_refuse"));
        exec(QStringLiteral("drop exception ytd_refused"));
        qv::dm().ibquorin.commit();
    }
}

// ---- renumbering ----------------------------------------------------------------------------

TEST_F(EmployeeRemovalTest, NewNumberIsWrittenToTheCurrentRowOrEveryRow)
{
    for (int period : {1, 2, 3})
        addTran(kAbc, 12, 2024, period);
    qv::Table& t = qv::dm().qvtrantbl;
    // The filter decides which rows the renumbering can reach, so it has to be on before the table
    // is opened and placed on its first row.
    t.setFilter(QStringLiteral("t1comp = 'ABC'"));
    t.setFiltered(true);
    t.ensureOpen();
    t.first();
    qv::ctx().newempno = num(40);
    // Changes only the row the table stands on, so one of the three transactions goes to 40 and
    // two stay at 12.
    EXPECT_TRUE(qv::n150chgman(t, QStringLiteral("t1")));
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kAbc, 40), 1);
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kAbc, 12), 2);

    qv::ctx().newempno = num(41);
    // Changes every row the filter lets through, whatever its number: the two still at 12 and the
    // one already moved to 40 all become 41.
    EXPECT_TRUE(qv::n153chgyear(t, QStringLiteral("t1")));
    EXPECT_EQ(rows("QVTRAN", "T1COMP", "T1NUMBER", kAbc, 41), 3);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

} // namespace
