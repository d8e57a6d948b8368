// Allowance and deduction generation and the global changes: the rounding, line-number and
// overtime rules; every field-change option on a small company beside a second company with the
// same employee numbers; the lines of options 1 to 7; a run that fails part way and a run refused
// while another holds the major-run lock leave every table as it was.
#include "input/adgen.h"

#include "common/runlock.h"
#include "employees/employeerows.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace qv;

namespace {

// ---- the rules ----

struct RoundCase {
    // A step of 0 stands for no rounding: 12.345 comes back as 12.345.
    double amount, step, expected;
};

// Rounding goes up to the next multiple of the step and leaves exact multiples alone: 12.30 by 10
// gives 20, 20.00 by 10 stays 20. Up means towards plus infinity, so -12.30 by 1 gives -12 and not
// -13.
TEST(AdgenRules, RoundUpToTheNextMultiple)
{
    // 1000 * 1.1 is a hair above 1100 in binary floating point. A bare ceiling would turn it into
    // 1101, or 1110 with step 10, so roundUpTo() has to tolerate a tiny excess. The 1100.0000001
    // case sets how much it must at least forgive, while 12.30 must still go up to 13.
    const RoundCase cases[] = {
        {12.30, 1, 13},     {12.00, 1, 12},      {13.00, 1, 13},       {12.30, 0, 12.30},  {12.345, 0, 12.345},
        {12.30, 10, 20},    {20.00, 10, 20},     {1234.20, 1, 1235},   {1000.00, 1, 1000}, {1000 * 1.1, 1, 1100},
        {1000 * 1.1, 10, 1100}, {1100.0000001, 1, 1100}, {1001.00, 1, 1001}, {0.01, 100, 100}, {-12.30, 1, -12},
        {0, 10, 0},
    };
    for (const RoundCase& c : cases)
        EXPECT_DOUBLE_EQ(roundUpTo(c.amount, c.step), c.expected) << c.amount << " step " << c.step;
}

// The result is the lowest unused line number from 1 to 10, and 0 means there is no room. The list
// need not be sorted: {4, 2, 1} gives 3. Numbers above 10 take up no place, so 1 to 9 with 15
// still gives 10, and 1 to 11 gives 0.
TEST(AdgenRules, FreeLineNumber)
{
    struct Case {
        QList<int> seqs;
        int expected;
    } cases[] = {
        {{}, 1}, {{1, 2, 4}, 3}, {{4, 2, 1}, 3}, {{1, 2, 3}, 4}, {{2}, 1}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 15}, 10}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(freeSequence(c.seqs), c.expected);
}

// The plain product is 10 x 5 x 1.5 = 75. With normal time in days and overtime in hours it is
// divided by the hours per day (75 / 8), the other way round it is multiplied (75 x 8), and with
// equal units it stands. Hours per day of 0 or less cannot convert, so 75 comes back unconverted
// and the flag is raised.
TEST(AdgenRules, OvertimeValueByUnits)
{
    struct Case {
        const char* normal;
        const char* ot;
        double hpd, expected;
        bool unconverted;
    } cases[] = {
        {"D", "D", 8, 10 * 5 * 1.5, false},      {"H", "H", 8, 75, false},  {"D", "H", 8, 75.0 / 8, false},
        {"H", "D", 8, 75.0 * 8, false},          {"D", "H", 0, 75, true},   {"H", "D", -1, 75, true},
    };
    for (const Case& c : cases) {
        // Starts false for each case, so a flag raised by an earlier case cannot carry over into
        // the next.
        bool unconverted = false;
        EXPECT_DOUBLE_EQ(overtimeValue(10, 5, 1.5, QString::fromLatin1(c.normal), QString::fromLatin1(c.ot), c.hpd, &unconverted),
                         c.expected);
        EXPECT_EQ(unconverted, c.unconverted);
    }
}

// The numbering has gaps on purpose in the expected list: 2, 10, 15 and 32 are not options. An
// option added to the table must be added here too, in its place in the order.
TEST(AdgenRules, OptionsTableIsWholeAndInOrder)
{
    QList<int> numbers;
    // A set drops duplicates, so comparing its size with the number of options proves that no two
    // options share a radio name.
    QSet<QString> radios;
    for (const AdgenOption& o : adgenOptions()) {
        numbers << o.number;
        radios.insert(QString::fromLatin1(o.radio));
        EXPECT_NE(o.apply, nullptr) << o.number;
    }
    const QList<int> expected{1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                              25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41};
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(radios.size(), expected.size());
}

// ---- the small company ----

class Adgen : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        Context& c = ctx();
        // The tax year has to agree with the M1ENDYR of 2024 given to employee 00003 in
        // addStaff(), which is what makes that employee one who left this year.
        c.c2taxyear = c.viewyear = 2024;
        c.c3finalfds = QStringLiteral("N");
        c.fromperiod = c.toperiod = 1;
        c.p7flag43 = QStringLiteral("N");
        c.p7flag100 = QStringLiteral("N");
        c.p7acode1 = 5;
        // With normal time and overtime both in days, the overtime worked out for option 4 needs
        // no conversion by the 8 hours per day.
        c.c2timehd = c.c2otimehd = QStringLiteral("D");
        c.c2hpday = 8;
        // Both companies get identical staff, so an update that forgets the company condition
        // shows up as a change in XYZ. Runs are expected to touch ABC only.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            // C2POWERON is the major-run lock, and N means free. P7FLAG87 starts at Y so that a
            // run clearing it can be seen.
            insertRow("QVCOMPANY", {{"C2COMP", co}, {"C2POWERON", "N"}});
            insertRow("QVPARAM", {{"P7COMP", co}, {"P7FLAG87", "Y"}});
            addStaff(co);
        }
    }

    // Makes one employee with a row in each table the options write to or read from. The values in
    // extra go on last, so they replace a default or add a column.
    void staff(const QString& comp, const QString& number, const QString& ppt, const QString& grade, const QString& method,
               const QString& acnt, const QString& paymedaid, const QVariantMap& extra = {})
    {
        // These defaults differ from what the options write, because an option that stores the
        // value already there would show no change in the snapshots. A default changed here may
        // need the expected lists changed too.
        QVariantMap m{{"M1PPT", ppt},         {"M1GRADE", grade},     {"M1PMETHOD", method},   {"M1BANK", 5},
                      {"M1BRANCH", 6},        {"M1ACNT", acnt},       {"M1ACNO", "X1"},       {"M1ACNOXTRA", "X2"},
                      {"M1PAYMEDAID", paymedaid}, {"M1PENFL", "N"},   {"M1NEC", "OLD"},       {"M1MINWAGE", "N"},
                      {"M1OTHERJOB", "N"},    {"M1NSSAFL", "N"},      {"M1TAXIND", "A"},      {"M1PAYE", 100.0},
                      {"M1RATE", 100.0},      {"M1STIME", 0.0},       {"M1STAMT", 0.0},       {"M1AUTO1", "N"},
                      {"M1AUTO2", "N"},       {"M1HOUSING", "N"},     {"M1TRANSPORT", "N"},   {"M1DAYSOFF", 2},
                      {"M1NSTPMETHOD", "C"},  {"M1WHICHACNT", "N"},   {"M1NSTSAL", 0.0},      {"M1NSTRATE", 0.0}};
        for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
        addEmployee(comp, number, m);
        // The amounts to be cleared or replaced start above zero for the same reason: the tax
        // amounts of 7 differ from both the PAYE of 100 and either US$ figure that option 19 can
        // store.
        insertRow("QVMONEY", {{"M2COMP", comp}, {"M2NUMBER", number}, {"M2NEGBF", 5.0}, {"M2NEGALL", 5.0}, {"M2TAXAMT", 7.0},
                              {"M2NSTTAXAMT", 7.0}, {"M2ROUNDBF", 1.0}, {"M2LVEALLOW", 0.0}, {"M2NSTNEGBF", 5.0},
                              {"M2NSTNEGALL", 5.0}, {"M2MEDAIDE", 3.0}, {"M2MEDAIDC", 3.0}, {"M2MEDAIDDEP", 3.0},
                              {"M2MEDAIDTOT", 3.0}, {"M2MOVED", "N"}});
        // Option 19 reads the US$ PAYE from here. The table is not part of snapshot(), so a change
        // to it would not be reported by changes().
        insertRow("QVMTD", {{"M3COMP", comp}, {"M3NUMBER", number}, {"M3NSTPAYE", 40.0}});
        insertRow("QVDATES", {{"D3COMP", comp}, {"D3NUMBER", number}, {"D3STARTPENSION", "01/01/2020"},
                              {"D3START", "01/01/2020"}, {"D3CONTRACT", "01/01/2020"}, {"D3MOVED", "N"}});
        insertRow("QVPERSONAL", {{"P6COMP", comp}, {"P6NUMBER", number}, {"P6LEXPIRY", "01/01/2030"}, {"P6CELL", ""},
                                 {"P6MOVED", "N"}});
        insertRow("QVPMASTER", {{"P5COMP", comp}, {"P5PPT", ppt}, {"P5NUMBER", number}, {"P5PMETHOD", method}, {"P5BANK", 5},
                                {"P5BRANCH", 6}, {"P5NSTPMETHOD", "C"}, {"P5MOVED", "N"}});
        insertRow("QVEARN", {{"E2COMP", comp}, {"E2NUMBER", number}, {"E2SEQ", 1}, {"E2ALLOW", 40}, {"E2AMT", 10.0},
                             {"E2MOVED", "N"}});
    }

    // Every value of the tables a run may change, keyed "company number[/line] TABLE.COLUMN".
    QMap<QString, QString> snapshot()
    {
        // The positions count from 0 in the table's own column order, because the query is a
        // select *. QVPMASTER has the pay point between company and number, hence 2 there.
        struct T {
            const char* table;
            const char* order;
            int number, line;   // column positions of the employee number and line number (-1: none)
        };
        static const T tables[] = {{"QVMASTER", "M1COMP, M1NUMBER", 1, -1},       {"QVMONEY", "M2COMP, M2NUMBER", 1, -1},
                                   {"QVDATES", "D3COMP, D3NUMBER", 1, -1},        {"QVPERSONAL", "P6COMP, P6NUMBER", 1, -1},
                                   {"QVPMASTER", "P5COMP, P5PPT, P5NUMBER", 2, -1}, {"QVEARN", "E2COMP, E2NUMBER, E2SEQ", 1, 2},
                                   {"QVLESS", "L1COMP, L1NUMBER, L1SEQ", 1, 2},   {"QVPARAM", "P7COMP", -1, -1}};
        QMap<QString, QString> values;
        // A new table that an option writes to must be listed above, or its changes go unnoticed.
        // QVCOMPANY is left out, so the tests that care about the lock read it directly.
        for (const T& t : tables) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1 order by %2")
                                                 .arg(QLatin1String(t.table), QLatin1String(t.order)));
            while (q.next()) {
                const QSqlRecord rec = q.record();
                // The line number goes into the key for the two line tables, giving for example
                // "ABC 00001/1 QVEARN.E2AMT". Without it an employee's second line would overwrite
                // the first in the map.
                QString key = rec.value(0).toString().trimmed();
                if (t.number >= 0) key += QLatin1Char(' ') + rec.value(t.number).toString().trimmed();
                if (t.line >= 0) key += QLatin1Char('/') + rec.value(t.line).toString();
                for (int i = 0; i < rec.count(); ++i)
                    values.insert(key + QLatin1Char(' ') + QLatin1String(t.table) + QLatin1Char('.') + rec.fieldName(i).toUpper(),
                                  rec.value(i).toString());
            }
        }
        return values;
    }
    // Company ABC's staff as SetUp made them.
    void resetCompany()
    {
        // QVLESS is cleared although addStaff() writes nothing to it, since a run can add
        // deduction lines. QVMTD is cleared too, otherwise staff() would insert its rows a second
        // time.
        static const char* const tables[][2] = {{"QVMASTER", "M1"}, {"QVMONEY", "M2"}, {"QVMTD", "M3"}, {"QVDATES", "D3"},
                                                {"QVPERSONAL", "P6"}, {"QVPMASTER", "P5"}, {"QVEARN", "E2"}, {"QVLESS", "L1"}};
        for (const auto& t : tables)
            exec(QStringLiteral("delete from %1 where %2COMP = 'ABC'").arg(QLatin1String(t[0]), QLatin1String(t[1])));
        addStaff(QStringLiteral("ABC"));
        // Without a company condition this sets the flag back to Y for both companies, ready for
        // the next case.
        exec("update QVPARAM set P7FLAG87 = 'Y'");
    }
    void addStaff(const QString& co)
    {
        // 00001 current, 00002 current on another grade and method with a long account,
        // 00003 left this year, 00004 absent, 00005 on another pay point, 99999 never taken.
        staff(co, "00001", "  1", "  WGR1", "C", "1234567890", "Y");
        // The 16-character account is what puts this employee in longAccounts for option 29.
        // Method B also matters: setting method B changes nothing here, and the bank option
        // filtered on B finds only this one.
        staff(co, "00002", "  1", "  WGR2", "B", "1234567890123456", "N");
        staff(co, "00003", "  1", "  WGR1", "B", "1234567890", "Y", {{"M1ENDYR", 2024}, {"M1ENDDM", 10}});
        staff(co, "00004", "  1", "  WGR1", "B", "1234567890", "Y", {{"M1ABSENT", "Y"}});
        // Another pay point shows that a run is not limited to one, and the method T, held by
        // nobody else, gives the option 16 filter exactly one match.
        staff(co, "00005", "  2", "  WGR1", "T", "1234567890", "Y");
        // By its other fields this is an ordinary current employee on grade WGR1, so only the
        // number 99999 can keep it out of a run.
        staff(co, "99999", "  1", "  WGR1", "B", "1234567890", "Y");
    }
    // What changed between two snapshots ("ABC 00001 QVMASTER.M1ABSENT" for each value changed,
    // added or removed), without the pay-generated flag.
    static QStringList changes(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
    {
        QSet<QString> keys;
        for (auto it = before.begin(); it != before.end(); ++it) keys.insert(it.key());
        for (auto it = after.begin(); it != after.end(); ++it) keys.insert(it.key());
        QStringList out;
        for (const QString& k : keys)
            if (before.value(k, QStringLiteral("<none>")) != after.value(k, QStringLiteral("<none>")) && !k.endsWith(".P7FLAG87"))
                out << k;
        // The set has no fixed order, so the result is sorted and callers must sort the list they
        // compare it with.
        out.sort();
        return out;
    }
    // The counterpart of changes(), which skips this flag: almost every run is meant to alter it,
    // so it is checked by itself for either company.
    QString flag87(const char* comp)
    {
        return scalar(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {QString::fromLatin1(comp)}).toString().trimmed();
    }
};

// The entries in changed carry no company, as the test puts "ABC " in front. A case that does not
// name longAccounts expects none.
struct OptionCase {
    const char* name;
    AdgenRequest request;
    QStringList changed;   // "number TABLE.COLUMN" in company ABC
    QStringList longAccounts = {};
};

// Starts from the request's own defaults and lets the optional function fill in what the option
// needs, so a bare req(8) is a complete request.
AdgenRequest req(int option, std::function<void(AdgenRequest&)> set = {})
{
    AdgenRequest r;
    r.option = option;
    if (set) set(r);
    return r;
}

// Pairs each number with each field, so two numbers and three fields give six entries.
QStringList each(std::initializer_list<const char*> numbers, std::initializer_list<const char*> fields)
{
    QStringList out;
    for (const char* n : numbers)
        for (const char* f : fields) out << QString::fromLatin1(n) + QLatin1Char(' ') + QString::fromLatin1(f);
    return out;
}

// The lists are exact: a column too many, an employee missed or any change in XYZ fails the case.
// The company is rebuilt after each option, so the cases do not depend on one another.
TEST_F(Adgen, EveryFieldOptionChangesWhomItShouldAndNoOtherCompany)
{
    // The helpers return a function that outlives the call, so they capture by value. The captured
    // text pointers refer to string literals, which stay valid.
    const auto amount = [](double a) { return [a](AdgenRequest& r) { r.amount = a; }; };
    const auto text = [](const char* t) { return [t](AdgenRequest& r) { r.text = QString::fromLatin1(t); }; };
    const auto method = [](const char* m) { return [m](AdgenRequest& r) { r.newMethod = QString::fromLatin1(m); }; };
    // Most options change only current staff: 00001, 00002 and 00005. Changes to 00003, who left
    // this year, are expected for 8, 9, 12, 21 and 27, and to the absent 00004 for 12 and 38. An
    // employee who already holds the new value is missing from the list. Setting method B leaves
    // out 00002, who has it, and alters bank and branch for 00001 (from C) but not for 00005 (from
    // T). Option 28 lists M1PAYMEDAID only for 00002, the one who started at N.
    const std::vector<OptionCase> cases{
        {"8 absent", req(8), each({"00001", "00002", "00003", "00005"}, {"QVMASTER.M1ABSENT"})},
        {"9 days", req(9, amount(20)), each({"00001", "00002", "00003", "00005"}, {"QVMASTER.M1DAYS"})},
        {"11 short time", req(11, amount(3)), each({"00001", "00002", "00005"}, {"QVMASTER.M1STIME"})},
        {"12 council", req(12, text("NEW")), each({"00001", "00002", "00003", "00004", "00005"}, {"QVMASTER.M1NEC"})},
        {"13 minimum wage", req(13), each({"00001", "00002", "00005"}, {"QVMASTER.M1MINWAGE"})},
        {"14 other job", req(14), each({"00001", "00002", "00005"}, {"QVMASTER.M1OTHERJOB"})},
        {"16 method", req(16, method("B")),
         each({"00001"}, {"QVMASTER.M1BANK", "QVMASTER.M1BRANCH", "QVMASTER.M1PMETHOD", "QVPMASTER.P5PMETHOD"})
             + each({"00005"}, {"QVMASTER.M1PMETHOD", "QVPMASTER.P5PMETHOD"})},
        {"16 method filtered", req(16, [](AdgenRequest& r) { r.newMethod = "E"; r.methodFilter = "T"; }),
         each({"00005"}, {"QVMASTER.M1PMETHOD", "QVPMASTER.P5PMETHOD"})},
        {"17 negative pay", req(17), each({"00001", "00002", "00005"}, {"QVMONEY.M2NEGALL", "QVMONEY.M2NEGBF"})},
        {"18 nssa", req(18), each({"00001", "00002", "00005"}, {"QVMASTER.M1NSSAFL"})},
        {"19 tax override", req(19, amount(1)),
         each({"00001", "00002", "00005"}, {"QVMASTER.M1TAXIND", "QVMONEY.M2NSTTAXAMT", "QVMONEY.M2TAXAMT"})},
        {"20 rounding", req(20), each({"00001", "00002", "00005"}, {"QVMONEY.M2ROUNDBF"})},
        {"21 start pension", req(21), each({"00001", "00002", "00003", "00005"}, {"QVDATES.D3STARTPENSION"})},
        {"22 licence", req(22), each({"00001", "00002", "00005"}, {"QVPERSONAL.P6LEXPIRY"})},
        {"23 grade", req(23, [](AdgenRequest& r) { r.grade = "  WGR1"; r.toGrade = "  WGR9"; }),
         each({"00001", "00005"}, {"QVMASTER.M1GRADE"})},
        {"24 salary", req(24, amount(3000)), each({"00001", "00002", "00005"}, {"QVMASTER.M1RATE", "QVMASTER.M1SALARY"})},
        {"25 leave allowance", req(25, amount(4.5)), each({"00001", "00002", "00005"}, {"QVMONEY.M2LVEALLOW"})},
        {"26 bank", req(26, [](AdgenRequest& r) { r.bank = 7; r.branch = 8; r.newMethod = "B"; }),
         each({"00002"}, {"QVMASTER.M1BANK", "QVMASTER.M1BRANCH", "QVPMASTER.P5BANK", "QVPMASTER.P5BRANCH"})},
        {"27 account", req(27),
         each({"00001", "00002", "00003", "00005"}, {"QVMASTER.M1ACNO", "QVMASTER.M1ACNOXTRA", "QVMASTER.M1ACNT"})},
        {"28 flags", req(28),
         each({"00001", "00005"}, {"QVMASTER.M1PENFL"}) + each({"00002"}, {"QVMASTER.M1PAYMEDAID", "QVMASTER.M1PENFL"})},
        {"29 cell", req(29, method("A")), each({"00001", "00005"}, {"QVPERSONAL.P6CELL"}), {"00002"}},
        {"30 start", req(30, text("15/06/2024")), each({"00001", "00002", "00005"}, {"QVDATES.D3START"})},
        {"31 automatic", req(31), each({"00001", "00002", "00005"}, {"QVMASTER.M1AUTO1"})},
        {"33 absent days", req(33), each({"00001", "00002", "00005"}, {"QVMASTER.M1DAYSOFF"})},
        {"34 contract", req(34, text("15/06/2024")), each({"00001", "00002", "00005"}, {"QVDATES.D3CONTRACT"})},
        {"35 moved", req(35),
         each({"00001", "00002", "00005"}, {"QVDATES.D3MOVED", "QVMONEY.M2MOVED", "QVPERSONAL.P6MOVED", "QVPMASTER.P5MOVED"})
             + QStringList{"00001/1 QVEARN.E2MOVED", "00002/1 QVEARN.E2MOVED", "00005/1 QVEARN.E2MOVED"}},
        {"36 usd negative pay", req(36), each({"00001", "00002", "00005"}, {"QVMONEY.M2NSTNEGALL", "QVMONEY.M2NSTNEGBF"})},
        {"37 usd method", req(37, method("E")),
         each({"00001", "00002", "00005"}, {"QVMASTER.M1NSTPMETHOD", "QVPMASTER.P5NSTPMETHOD"})},
        {"38 usd account", req(38), each({"00001", "00002", "00004", "00005"}, {"QVMASTER.M1WHICHACNT"})},
        {"39 usd salary", req(39, amount(50)), each({"00001", "00002", "00005"}, {"QVMASTER.M1NSTSAL"})},
        {"40 medical aid", req(40),
         each({"00001", "00002", "00005"},
              {"QVMONEY.M2MEDAIDC", "QVMONEY.M2MEDAIDDEP", "QVMONEY.M2MEDAIDE", "QVMONEY.M2MEDAIDTOT"})},
        {"41 medical tables", req(41), each({"00001", "00005"}, {"QVMASTER.M1PAYMEDAID"})},
    };
    for (const OptionCase& oc : cases) {
        SCOPED_TRACE(oc.name);
        // Taken just before the run, so that the rebuild after the previous case is not counted as
        // a change.
        const auto before = snapshot();
        const AdgenOutcome out = runAdgen(oc.request);
        ASSERT_TRUE(out.ran) << out.failure.toStdString();
        QStringList expected;
        for (const QString& c : oc.changed) expected << QStringLiteral("ABC ") + c;
        expected.sort();
        EXPECT_EQ(changes(before, snapshot()), expected);
        EXPECT_EQ(out.longAccounts, oc.longAccounts);
        EXPECT_EQ(flag87("ABC"), "N");
        EXPECT_EQ(flag87("XYZ"), "Y") << "the other company's pay stays generated";
        resetCompany();
        // Commits the rebuilt rows, so that a rollback in a later run could not undo them.
        dm().ibquorin.commit();
    }
}

// The rate is the salary divided by the employee's days: 3000 / 22 for 00001, about 136.36.
TEST_F(Adgen, ResetSalaryWritesTheAmountAndItsRate)
{
    // With no days there is nothing to divide by, and the rate must come out as 0 while the run
    // still succeeds.
    exec("update QVMASTER set M1DAYS = 0 where M1COMP = 'ABC' and M1NUMBER = '00002'");
    ASSERT_TRUE(runAdgen(req(24, [](AdgenRequest& r) { r.amount = 3000; })).ran);
    EXPECT_DOUBLE_EQ(scalar("select M1SALARY from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00001'").toDouble(), 3000);
    EXPECT_DOUBLE_EQ(scalar("select M1RATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00001'").toDouble(), 3000.0 / 22);
    EXPECT_DOUBLE_EQ(scalar("select M1RATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00002'").toDouble(), 0);
    ASSERT_TRUE(runAdgen(req(24)).ran) << "0 clears both, for all staff but the absent";
    // 00003 is not excluded here, so an amount of 0 also clears the employee who left this year,
    // whom an amount of 3000 does not touch.
    EXPECT_EQ(scalar("select count(*) from QVMASTER where M1COMP = 'ABC' and (M1SALARY <> 0 or M1RATE <> 0) "
                     "and M1NUMBER not in ('00004', '99999')").toInt(), 0);
    // The absent employee keeps the salary of 2200 given when the row was made, through both runs.
    EXPECT_EQ(scalar("select M1SALARY from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00004'").toDouble(), 2200);
}

TEST_F(Adgen, TaxOverrideFreezesThePayeOfBothCurrencies)
{
    // ZWG-only company (mode "N"): no US$ PAYE in the period; both-currency company (mode "E"):
    // the period's US$ PAYE.
    const QString mode = ctx().p7flag122;
    // The usd figure is used twice: it is written as the period's US$ PAYE and then expected back
    // as the frozen amount.
    const struct {
        const char* mode;
        double usd;
    } cases[] = {{"N", 0.0}, {"E", 40.0}};
    // The company is not rebuilt between the modes, so the second run works on staff already
    // overridden and must replace the frozen 0 with 40.
    for (const auto& [m, usd] : cases) {
        SCOPED_TRACE(m);
        ctx().p7flag122 = QString::fromLatin1(m);
        exec("update QVMTD set M3NSTPAYE = ?", {usd});
        ASSERT_TRUE(runAdgen(req(19, [](AdgenRequest& r) { r.amount = 1; })).ran);
        // The 100 is the M1PAYE that staff() stores.
        EXPECT_DOUBLE_EQ(scalar("select M2TAXAMT from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '00001'").toDouble(), 100);
        EXPECT_DOUBLE_EQ(scalar("select M2NSTTAXAMT from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '00001'").toDouble(), usd);
        EXPECT_EQ(scalar("select M1TAXIND from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00001'").toString().trimmed(), "D");
    }
    // Puts the mode back before the last run, which no longer depends on it.
    ctx().p7flag122 = mode;
    // Answering no takes the override off again: the indicator returns to A and both frozen
    // amounts go to 0, tested as one sum.
    ASSERT_TRUE(runAdgen(req(19, [](AdgenRequest& r) { r.amount = 1; r.yes = false; })).ran);
    EXPECT_EQ(scalar("select M1TAXIND from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '00001'").toString().trimmed(), "A");
    EXPECT_DOUBLE_EQ(scalar("select M2TAXAMT + M2NSTTAXAMT from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '00001'").toDouble(), 0);
}

// ---- the lines of options 1 to 7 ----

class AdgenLines : public Adgen {
protected:
    // Codes 40 and 41 carry plain amounts, 42 is counted in days and 1 is overtime at a rate of
    // 1.5. They are defined for ABC only. The type decides whether an option fills in the quantity
    // or the amount of a line.
    void SetUp() override
    {
        Adgen::SetUp();
        insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 40}, {"A1DESC", "Base"}, {"A1TYPE", "T"}, {"A1BIGRATE", 0.0}});
        insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 41}, {"A1DESC", "Bonus"}, {"A1TYPE", "T"}, {"A1BIGRATE", 0.0}});
        insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 42}, {"A1DESC", "Days"}, {"A1TYPE", "D"}, {"A1BIGRATE", 0.0}});
        insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 1}, {"A1DESC", "Overtime"}, {"A1TYPE", "O"}, {"A1BIGRATE", 1.5}});
    }
    QString lines(const char* table, const char* number)
    {
        const bool earn = QLatin1String(table) == QLatin1String("QVEARN");
        QSqlQuery q = dm().ibquorin.exec(
            earn ? QStringLiteral("select E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = 'ABC' and E2NUMBER = ? order by E2SEQ")
                 : QStringLiteral("select L1SEQ, L1DEDN, 0, L1AMT from QVLESS where L1COMP = 'ABC' and L1NUMBER = ? order by L1SEQ"),
            {QString::fromLatin1(number)});
        QStringList out;
        // The default number format drops trailing zeros, so 5.50 reads as 5.5 in the expected
        // texts.
        while (q.next())
            out << QStringLiteral("%1:%2 q%3 a%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
        return out.join(QStringLiteral(", "));
    }
};

TEST_F(AdgenLines, OptionsOneToSevenWriteTheirLines)
{
    // Short time of 34.20 makes the basis of option 7 a round 1200. The stored rate of 10 is
    // deliberately not salary / days, so a run that used it would give a different overtime
    // figure.
    exec("update QVMASTER set M1SALARY = 1234.2, M1DAYS = 22, M1STAMT = 34.2, M1RATE = 10 where M1COMP = 'ABC'");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00001', 2, 1, 4, 0)");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00001', 4, 41, 0, 9)");
    exec("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '00001', 1, 30, 55)");
    struct Case {
        const char* name;
        AdgenRequest r;
        const char* table;
        const char* expected;   // employee 00001's lines after the run
    } cases[] = {
        {"1 standard", req(1, [](AdgenRequest& r) { r.code = 41; r.amount = 75; }), "QVEARN", "1:40 q0 a10, 2:1 q4 a0, 3:41 q0 a75"},
        {"1 days allowance", req(1, [](AdgenRequest& r) { r.code = 42; r.amount = 5; }), "QVEARN",
         "1:40 q0 a10, 2:1 q4 a0, 3:42 q22 a0, 4:41 q0 a9"},
        {"3 percent of salary, up to 10", req(3, [](AdgenRequest& r) { r.code = 41; r.amount = 10; r.roundStep = 10; }), "QVEARN",
         "1:40 q0 a10, 2:1 q4 a0, 3:41 q0 a130"},
        // salary 1234.20 + overtime 4 x 56.10 (the salary over 22 days, as the rate routines work it
        // out; the stored rate of 10 lags) x 1.5 = 1570.80; 10% = 157.08, up to 158
        {"4 percent of basic and overtime", req(4, [](AdgenRequest& r) { r.code = 41; r.amount = 10; r.roundStep = 1; }), "QVEARN",
         "1:40 q0 a10, 2:1 q4 a0, 3:41 q0 a158"},
        {"5 percent of an allowance", req(5, [](AdgenRequest& r) { r.code = 41; r.baseCode = 40; r.amount = 50; }), "QVEARN",
         "1:40 q0 a10, 2:1 q4 a0, 3:41 q0 a5"},
        {"6 percent of a deduction", req(6, [](AdgenRequest& r) { r.allowance = false; r.code = 31; r.baseCode = 30; r.amount = 10; r.roundStep = 0; }),
         "QVLESS", "1:30 q0 a55, 2:31 q0 a5.5"},
        {"7 percent of basic less short time, deduction unrounded",
         req(7, [](AdgenRequest& r) { r.allowance = false; r.code = 32; r.amount = 1.5; }), "QVLESS", "1:30 q0 a55, 2:32 q0 a18"},
        {"1 deduction 0 removes", req(1, [](AdgenRequest& r) { r.allowance = false; r.code = 30; r.amount = 0; }), "QVLESS", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdgenOutcome out = runAdgen(c.r);
        ASSERT_TRUE(out.ran);
        EXPECT_EQ(lines(c.table, "00001"), QString::fromLatin1(c.expected));
        // put employee 00001's lines back
        exec("delete from QVEARN where E2COMP = 'ABC' and E2NUMBER = '00001'");
        // resetCompany() would not do here: it makes the master rows anew and would lose the
        // salary, days, short time and rate set at the start of the test. Only 00001's lines are
        // compared, so only those are restored.
        exec("delete from QVLESS where L1COMP = 'ABC' and L1NUMBER = '00001'");
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00001', 1, 40, 0, 10)");
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00001', 2, 1, 4, 0)");
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00001', 4, 41, 0, 9)");
        exec("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '00001', 1, 30, 55)");
    }
}

TEST_F(AdgenLines, AmountZeroRemovesTheCodeFromAllStaffAndFullLinesAreCounted)
{
    for (int seq = 2; seq <= 10; ++seq)
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00002', ?, 50, 0, 1)", {seq});
    // The run counts the employee without room and carries on with the others. It does not fail,
    // and 00002's existing lines do not include code 41 to make way.
    const AdgenOutcome full = runAdgen(req(1, [](AdgenRequest& r) { r.code = 41; r.amount = 20; }));
    ASSERT_TRUE(full.ran);
    EXPECT_EQ(full.tooMany, 1) << "employee 00002 has lines 1 to 10";
    EXPECT_EQ(scalar("select count(*) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 41").toInt(), 2) << "00001 and 00005";
    EXPECT_EQ(adgenTooManyText(1), "There were 1 employee(s) that had too many Allowances or Deductions");
    // Gives code 41 to the employee who left, in both companies. The earlier run passed this
    // employee by, so only a removal that covers all of ABC's staff can bring the count to 0.
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '00003', 2, 41, 0, 1)");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('XYZ', '00003', 2, 41, 0, 1)");
    ASSERT_TRUE(runAdgen(req(1, [](AdgenRequest& r) { r.code = 41; r.amount = 0; })).ran);
    EXPECT_EQ(scalar("select count(*) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 41").toInt(), 0) << "former staff too";
    // The same number and code in the other company must survive the removal.
    EXPECT_EQ(scalar("select count(*) from QVEARN where E2COMP = 'XYZ' and E2ALLOW = 41").toInt(), 1);
}

// ---- whole or nothing ----

TEST_F(Adgen, AFailureAtTheThirdEmployeeLeavesEveryTableAsItWas)
{
    // The exception and the trigger must be committed before they can act on the updates that
    // follow.
    exec("create exception ADGEN_BOOM 'refused'");
    // 00005 is the third one a run takes, after 00001 and 00002, as 00003 and 00004 are passed
    // over by these options. Two employees have been updated by the time the trigger refuses, so
    // there is real work to undo.
    exec("create trigger ADGEN_FAIL for QVMASTER before update as begin if (new.M1NUMBER = '00005') then exception ADGEN_BOOM; end");
    dm().ibquorin.commit();
    // One option that sets a flag and one that writes amounts. Nothing is rebuilt between them,
    // because the first failure must itself leave the tables fit for the second.
    for (const AdgenRequest& r : {req(13), req(24, [](AdgenRequest& x) { x.amount = 10; })}) {
        const auto before = snapshot();
        const AdgenOutcome out = runAdgen(r);
        EXPECT_FALSE(out.ran);
        EXPECT_FALSE(out.failure.isEmpty());
        EXPECT_TRUE(dialogs->saw(out.failure)) << "reported once";
        EXPECT_TRUE(changes(before, snapshot()).isEmpty()) << changes(before, snapshot()).join(", ").toStdString();
        // changes() leaves this flag out, so it is checked here: pay still counts as generated
        // when the run came to nothing.
        EXPECT_EQ(flag87("ABC"), "Y");
        // A lock left behind would refuse the next run, including the second pass of this loop.
        EXPECT_EQ(scalar("select C2POWERON from QVCOMPANY where C2COMP = 'ABC'").toString().trimmed(), "N") << "lock released";
    }
}

TEST_F(Adgen, RefusedWhileAnotherRunHoldsTheLock)
{
    // The lock is taken by database name and not through this connection, so the company rows from
    // SetUp() are committed first to be there for it.
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::takeMajorRunLock(dm().ibquorin.databaseName(), "ABC"));
    const auto before = snapshot();
    const AdgenOutcome out = runAdgen(req(13));
    // The request is the same option 13 that succeeds elsewhere, so the lock is the only thing
    // that can stop it.
    EXPECT_FALSE(out.ran);
    EXPECT_TRUE(changes(before, snapshot()).isEmpty());
    EXPECT_EQ(flag87("ABC"), "Y");
}

// Nothing is run here: adgenCheck() gives the message that stops a request, and adgenQuestion()
// the text to confirm it.
TEST_F(Adgen, ChecksAndQuestion)
{
    insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 1}, {"A1DESC", "Overtime"}, {"A1TYPE", "O"}, {"A1BIGRATE", 1.5}});
    insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 42}, {"A1DESC", "Days"}, {"A1TYPE", "D"}, {"A1BIGRATE", 0.0}});
    // An empty message means the request may go ahead. The limit of 1000000 applies to quantities:
    // 1000001 is refused for code 1, an overtime code, but passes for code 2, which has no such
    // type. Options 5 and 6 share the rule that the two codes must differ, each with its own word
    // for them. For option 26 a bank without a branch is not enough.
    struct Case {
        AdgenRequest r;
        const char* message;
    } checks[] = {
        {req(3, [](AdgenRequest& r) { r.code = 1; r.amount = 5; }), "Allowance Code has rate - please change code"},
        {req(5, [](AdgenRequest& r) { r.code = 2; r.baseCode = 3; }), "Please enter a Percentage"},
        {req(6, [](AdgenRequest& r) { r.allowance = false; r.code = 3; r.baseCode = 3; r.amount = 1; }),
         "Deduction Codes Must be Different - please change one"},
        {req(26, [](AdgenRequest& r) { r.bank = 1; }), "You enter a valid Bank and Branch"},
        {req(5, [](AdgenRequest& r) { r.code = 3; r.baseCode = 3; r.amount = 1; }),
         "Allowance Codes Must be Different - please change one"},
        {req(1, [](AdgenRequest& r) { r.code = 1; r.amount = 1000001; }), "Maximum Quantity Allowed is 1000000"},
        {req(1, [](AdgenRequest& r) { r.code = 2; r.amount = 1000001; }), ""},
    };
    for (const Case& c : checks) EXPECT_EQ(adgenCheck(c.r), QString::fromLatin1(c.message));
    // The amount, the yes or no and the method name are passed as display text, and the option
    // decides which of them is used. Option 3 adds the percent sign itself.
    EXPECT_EQ(adgenQuestion(req(3), "10.00", "Yes", "Cash"), "Are you sure you want to Generate Amounts of 10.00%?");
    // For a days allowance the question leaves the amount out, even though one is passed.
    EXPECT_EQ(adgenQuestion(req(1, [](AdgenRequest& r) { r.code = 42; }), "5.00", "Yes", "Cash"),
              "Are you sure you want to Generate Amounts?");
    EXPECT_EQ(adgenQuestion(req(13), "", "Yes", "Cash"), "Are you sure you want to Set Minimum Wage to Yes?");
    EXPECT_EQ(adgenQuestion(req(16), "", "Yes", "Cash"), "Are you sure you want to Set Payment Method to Cash?");
    // Grades are stored with leading spaces, which the question trims off.
    EXPECT_EQ(adgenQuestion(req(23, [](AdgenRequest& r) { r.grade = "  WGR1"; r.toGrade = "  WGR9"; }), "", "Yes", "Cash"),
              "Are you sure you want to Change Grade from WGR1 to WGR9?");
    EXPECT_EQ(adgenQuestion(req(26, [](AdgenRequest& r) { r.bank = 7; r.branch = 8; }), "", "", ""),
              "Are you sure you want to Change Employee Bank and Branch to Bank 7 Branch 8?");
    EXPECT_EQ(adgenQuestion(req(9), "20.00", "", ""), "Are you sure you want to Reset Days per Period to 20.00?");
    // An empty question tells the caller that there is nothing to confirm yet. Option 40 needs no
    // amount and so still gets its question.
    EXPECT_EQ(adgenQuestion(req(24), "", "", ""), "") << "an amount is required";
    EXPECT_EQ(adgenQuestion(req(40), "", "", ""), "Are you sure you want to Clear ZWG Medical Aid?");
}

} // namespace
