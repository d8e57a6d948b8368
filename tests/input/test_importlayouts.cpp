// The import types whose files have layouts of their own: bank and branch numbers, cost centres,
// both bank accounts, medical aid, personal dates, uniforms, new employees and period histories.
// Each runs beside a second company with the same numbers and codes that must stay untouched.
#include "importtest.h"

using namespace importtest;
using qv::import::ImportOptions;

namespace {

// Every table these imports write, with its company column.
const std::vector<std::pair<QString, QString>> kMore = {
    {"QVCOST", "C1COMP"}, {"QVUNIFORM", "U1COMP"}, {"QVTRAN", "T1COMP"}, {"QVYTDALLOW", "Y1COMP"}, {"QVYTDDEDN", "Y2COMP"}, {"QVQUEST", ""}};

// Fixture for the layout tests. They share one pattern: prepare rows, commit, take a snapshot, run
// an import, then compare single fields for ABC and the whole snapshot for XYZ. Because SetUp
// gives both companies the same keys, a statement that forgot its company condition would change
// XYZ and fail the comparison.
class ImportLayoutTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The keys below are stored right-justified: pay point 1 as two blanks and a 1, cost
        // centre 12 as four blanks and 12. Lookups made with the bare number from a file only
        // match if the import pads it in the same way.
        ImportTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Farm')", {comp});
            exec("insert into QVBNK (B3COMP, B3BANK, B3NAME) values (?, 10, 'Bank')", {comp});
            exec("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) values (?, 10, 5, 'Branch')", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, '    12', 'Old')", {comp});
        }
        commit();
    }
    // Reads a whole table as one text per row, with the cells joined by a bar. Selecting every
    // column means that a change in a column no test names still shows up in a comparison.
    QStringList all(const QString& table, const QString& compCol, const QString& comp)
    {
        commit();
        QString sql = "select * from " + table;
        QVariantList binds;
        // The company condition is added only when the table has a company column and a company is
        // asked for. QVQUEST has none, so it is read whole even for everything("XYZ"), and a test
        // comparing that snapshot also requires QVQUEST to stay as it was.
        if (!compCol.isEmpty() && !comp.isEmpty()) {
            sql += " where " + compCol + " = ?";
            binds << comp;
        }
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            out << cells.join('|');
        }
        // The query has no order by, so the database may return the same rows in another order.
        // Sorting the texts makes two snapshots differ only when the contents differ.
        out.sort();
        return out;
    }
    // Adds the tables of kMore to the snapshot of the base fixture. Without a company it covers
    // the rows of both, which is what the refusal tests compare before and after. An import that
    // writes a further table needs that table in kMore, or a stray write there goes unseen.
    std::map<QString, QStringList> everything(const QString& comp = QString())
    {
        auto s = snapshot(comp);
        for (const auto& [t, col] : kMore) s[t] = all(t, col, comp);
        return s;
    }
    // Keeps the first six characters of the code untrimmed, so the padding is part of the result:
    // code 12 must come back as "    12:Workshop". Only the description is trimmed.
    QStringList costs(const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select C1COST, C1DESC from QVCOST where C1COMP = ? order by C1COST", {comp});
        while (q.next()) out << q.value(0).toString().left(6) + ":" + q.value(1).toString().trimmed();
        return out;
    }
    // The column text goes into the statement as it is, so a caller may pass an expression such as
    // several columns joined with ||. The employee number is bound and must have its stored form,
    // five characters wide: "   45" and "00045" are two different employees.
    QString master(const QString& col, const QString& n, const QString& comp = "ABC")
    {
        return text("select " + col + " from QVMASTER where M1COMP = ? and M1NUMBER = ?", {comp, n});
    }
};

TEST_F(ImportLayoutTest, BankAndBranchNumbers)
{
    // Branch 6 is added for ABC alone. It has to come before the XYZ snapshot is taken and be
    // committed, like the other preparation.
    exec("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) values ('ABC', 10, 6, 'Other')");
    commit();
    const auto other = everything("XYZ");
    // Header count 0 reads the first line; a pay point not on file skips its line.
    ImportOptions o = opts();
    o.headerLines = 0;
    // The fields are pay point, employee, bank and branch. Blanks before the pay point in the
    // third line do no harm: employee 3 still gets branch 6.
    auto r = run("Bank No", "1,1,10,5,x\n9,2,10,5,x\n  1,3,10,6,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1BANK", "    1"), "10");
    EXPECT_EQ(master("M1BRANCH", "    1"), "5");
    EXPECT_EQ(master("M1BRANCH", "    3"), "6");
    EXPECT_EQ(master("M1BRANCH", "    2"), "0");
    // A pay point that is not found costs only its own line. The run still commits the other two,
    // and employee 2 keeps branch 0. An unknown bank or branch, tested next, stops the whole file
    // instead.
    EXPECT_EQ(r.skipped, QStringList({"Line 2, employee 2: pay point \"9\" not found"}));
    EXPECT_EQ(everything("XYZ"), other);
}

TEST_F(ImportLayoutTest, AnUnknownBankOrBranchRefusesTheWholeFile)
{
    struct Case {
        const char* name;
        QByteArray line;
        const char* reason;
    };
    // Bank and branch are judged as a pair: branch 5 exists under bank 10 but is refused with bank
    // 11. An empty branch counts as 0 and fails that lookup, while "5a" is rejected earlier as
    // text that is no number, with a different reason.
    const Case cases[] = {
        {"unknown bank", "1,2,11,5,x\n", "Line 3, employee 2: Invalid Bank 11 and / or Branch 5"},
        {"branch of another bank", "1,2,10,7,x\n", "Line 3, employee 2: Invalid Bank 10 and / or Branch 7"},
        {"empty branch", "1,2,10,,x\n", "Line 3, employee 2: Invalid Bank 10 and / or Branch 0"},
        {"branch not a number", "1,2,10,5a,x\n", "Line 3, employee 2: branch \"5a\" is not a whole number"},
        {"long employee number", "1,123456,10,5,x\n", "Line 3, employee 123456: employee number \"123456\" is longer than 5 characters"},
    };
    for (const Case& c : cases) {
        const auto before = everything();
        const auto r = run("Bank No", QByteArray("Ppt,No,Bank,Branch\n1,1,10,5,x\n") + c.line, opts());
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_EQ(r.refused, QStringList({c.reason})) << c.name;
        EXPECT_EQ(everything(), before) << c.name;   // line 2 was good and is not written either
    }
}

TEST_F(ImportLayoutTest, CostCentresAreRightJustifiedAndTheCountLineSkipped)
{
    const auto other = everything("XYZ");
    const auto r = run("Cost Centres", "Code,Name\n12,Workshop,x\nA 7,Stores,x\n,Blank,x\n3,Cost Centres Printed,x\n", opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // The list is compared whole. Code 12 replaces the description "Old" in the existing row
    // instead of adding a second one, "A 7" loses its inner blank and is padded to "    A7", and
    // neither the line without a code nor the "Cost Centres Printed" line leaves a row.
    EXPECT_EQ(costs(), QStringList({"    12:Workshop", "    A7:Stores"}));
    EXPECT_EQ(everything("XYZ"), other);
    // The cost centres leave the pay generated.
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "Y");
    const auto before = everything();
    const auto bad = run("Cost Centres", "Code,Name\n1234567,Long,x\n", opts());
    EXPECT_EQ(bad.refused, QStringList({"Line 2: cost centre \"1234567\" is longer than 6 characters"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(ImportLayoutTest, BothBankAccounts)
{
    // Gives the fields that the run must clear or overwrite a value first, since an expected blank
    // or 0 would prove nothing if the field had been empty from the start.
    exec("update QVMASTER set M1NSTACNT = 'USD9', M1NSTPMETHOD = 'B', M1BANK = 3, M1NSTBANK = 3 where M1COMP = 'ABC'");
    commit();
    const auto other = everything("XYZ");
    // Two header lines always, whatever the box says; a "Company" line is a heading.
    ImportOptions o = opts();
    o.headerLines = 0;
    // The first line is shaped like a valid data line for employee 1 on purpose. If the header
    // count of 0 were obeyed, account 111 would be stored and the check for "OLD" below would
    // fail.
    const QByteArray file = "1,-,1,Moyo,-,10,-,5,111,C,20,-,2,-,222,,x\n"
                            "h2\n"
                            "Company,-,No,Name,-,Bank\n"
                            "ABC,-,2,Moyo,-,10,-,5,333,,0,-,0,-,,C,x\n"
                            "ABC,-,3,Moyo,-,10,-,5,,Q,10,-,5,,,x\n";
    const auto r = run("Both Accounts", file, o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1ACNT", "    1"), "OLD");   // the first two lines are headers
    EXPECT_EQ(master("M1ACNT", "    2"), "333");
    // The payment method field for the first account is empty in this line; with account 333
    // given, the method ends up as B. The second account is empty and its method C is taken from
    // the line.
    EXPECT_EQ(master("M1PMETHOD", "    2"), "B");
    EXPECT_EQ(master("M1BANK", "    2") + "/" + master("M1BRANCH", "    2"), "10/5");
    EXPECT_EQ(master("M1NSTACNT", "    2"), "");
    EXPECT_EQ(master("M1NSTPMETHOD", "    2"), "C");
    // Employee 3 has no account in the file: not written, but cleared as every listed employee.
    EXPECT_EQ(r.skipped, QStringList({"Line 5, employee 3: no account number"}));
    // The line for employee 3 carries bank 10 and branch 5 for both accounts, yet none of it may
    // arrive. The values set at the start are gone too: USD9 becomes empty, method B becomes C and
    // both banks go from 3 to 0.
    EXPECT_EQ(master("M1NSTACNT", "    3"), "");
    EXPECT_EQ(master("M1NSTPMETHOD", "    3"), "C");
    EXPECT_EQ(master("M1BANK", "    3") + "/" + master("M1NSTBANK", "    3"), "0/0");
    EXPECT_EQ(everything("XYZ"), other);

    const auto before = everything();
    // Both lines are wrong in different ways and both reasons are expected, so checking must go on
    // after the first bad line. The account has 17 digits, one over the limit.
    const auto bad = run("Both Accounts", "h1\nh2\nABC,-,1,Moyo,-,10,-,5,12345678901234567,,0,-,0,-,,,x\n"
                                          "ABC,-,2,Moyo,-,10,-,5,,Z,0,-,0,-,55,,x\n",
                         opts());
    EXPECT_EQ(bad.refused, QStringList({"Line 3, employee 1: account \"12345678901234567\" is longer than 16 characters",
                                        "Line 4, employee 2: payment method \"Z\" is not B, C, Q or P"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(ImportLayoutTest, MedicalAid)
{
    // Starts from amounts other than 0 so that clearing is visible. M2NSTMEDAIDE gets 7 to show
    // which of the two imports touches it: the plain one must leave it, the US$ one must clear or
    // replace it.
    exec("update QVMONEY set M2MEDAIDE = 9, M2MEDAIDC = 9, M2MEDAIDDEP = 9, M2MEDAIDTOT = 18, M2NSTMEDAIDE = 7 where M2COMP = 'ABC'");
    exec("update QVMONEY set M2MEDAIDE = 9, M2MEDAIDC = 9 where M2COMP = 'XYZ'");
    commit();
    const auto other = everything("XYZ");
    // Joins the amounts as plain numbers, so 40 compares as "40" however many decimals the column
    // holds. An employee without a row gives an empty text, which cannot be mistaken for
    // "0/0/0/0".
    auto money = [&](const QString& n, const QString& cols = "M2MEDAIDE, M2MEDAIDC, M2MEDAIDDEP, M2MEDAIDTOT") {
        commit();
        QSqlQuery q = qv::dm().ibquorin.exec("select " + cols + " from QVMONEY where M2COMP = 'ABC' and M2NUMBER = ?", {n});
        QStringList out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i) out << QString::number(q.value(i).toDouble());
        return out.join('/');
    };
    struct Case {
        const char* automatic;
        bool withNumber;
        const char* payMedAid;   // of employee 1 after the run
        const char* medAidNo;
    };
    // With the automatic switch "Y" or "N" the pay flag is set and the number not stored.
    const Case cases[] = {{"Y", true, "Y", ""}, {"N", true, "A", ""}, {"Z", true, "", "MA100"}, {"Z", false, "", ""}};
    for (const Case& c : cases) {
        // Each case starts from an empty flag and number. Otherwise the "Y" or "A" left by an
        // earlier case would still be there when "Z" expects both to be empty.
        exec("update QVMASTER set M1PAYMEDAID = '', M1MEDAIDNO = '' where M1COMP = 'ABC'");
        commit();
        qv::ctx().c2automedaid = c.automatic;
        ImportOptions o = opts();
        // This option tells the import that the file has a number column after the employee. It
        // must agree with the file built below, because that column moves the name and the three
        // amounts one place to the right.
        o.negative = c.withNumber;   // "Medical Aid No"
        o.headerLines = 0;           // two header lines are skipped whatever the box says
        const QByteArray file = c.withNumber ? "1,MA000,Moyo,1,1,1,x\nh2\n1,MA100,Moyo,40,60,10,x\n2,MA200,Moyo,0,0,0,x\n77,MA7,Moyo,5,5,5,x\n"
                                             : "1,Moyo,1,1,1,x\nh2\n1,Moyo,40,60,10,x\n2,Moyo,0,0,0,x\n77,Moyo,5,5,5,x\n";
        const auto r = run("Medical Aid", file, o);
        ASSERT_TRUE(r.committed) << r.message.toStdString();
        // The fields are employee 40, company 60 and dependants 10. The total is employee plus
        // dependants, 40 + 10 = 50, and leaves the company share out.
        EXPECT_EQ(money("    1"), "40/60/10/50") << c.automatic;
        EXPECT_EQ(money("    3"), "0/0/0/0") << c.automatic;   // cleared: not in the file
        EXPECT_EQ(money("    2"), "0/0/0/0") << c.automatic;   // all three 0: skipped, cleared
        // Every employee is listed, the one who left last year too.
        EXPECT_EQ(money("   77"), "5/5/5/10") << c.automatic;
        EXPECT_EQ(master("M1PAYMEDAID", "    1"), c.payMedAid) << c.automatic;
        EXPECT_EQ(master("M1MEDAIDNO", "    1"), c.medAidNo) << c.automatic;
        EXPECT_EQ(money("    3", "M2NSTMEDAIDE"), "7");   // the other currency is not touched
    }
    EXPECT_EQ(everything("XYZ"), other);

    // US$: the tax year's employees only; a line of employee and dependants 0 with a company share is written.
    const auto r = run("US$ Medical Aid", "h1\nh2\n1,Moyo,0,25,0,x\n2,Moyo,0,0,0,x\n77,Moyo,5,5,5,x\n", opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // Only a line whose three amounts are all 0 is passed over. Here the company share of 25 is
    // enough for the line to be written, with the zeros beside it.
    EXPECT_EQ(money("    1", "M2NSTMEDAIDE, M2NSTMEDAIDC, M2UMEDAIDDEP"), "0/25/0");
    EXPECT_EQ(money("    3", "M2NSTMEDAIDE"), "0");
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 2: 0 writes nothing", "Line 5, employee 77: employee not found"}));
    // The US$ run has columns of its own, so the amounts from the earlier runs must still stand.
    EXPECT_EQ(money("    1"), "40/60/10/50");
    EXPECT_EQ(everything("XYZ"), other);
}

TEST_F(ImportLayoutTest, PersonalDates)
{
    // An end date is put on file because the data line leaves one date empty. The empty field must
    // not erase what is stored, so D3END is expected to come back as 01/01/2020.
    exec("update QVDATES set D3END = '01/01/2020' where D3COMP = 'ABC'");
    commit();
    const auto other = everything("XYZ");
    const auto r = run("Personal Dates",
                       "h1\nh2\n1,1,1/2/2001,3-4-1970,5/6/2002,,7/8/2003,9/10/2004,N,123,x\n8,2,1/1/2001,,,,,,N,1,x\n", opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // Days come first, with either a slash or a hyphen between the parts, and single digits are
    // padded: 3-4-1970 is stored as 03/04/1970. The service date 9/10/2004 likewise keeps its
    // order.
    EXPECT_EQ(text("select D3START || '|' || D3BIRTH || '|' || D3CONTRACT || '|' || D3STARTPENSION || '|' || D3SERVICEDATE || '|' || D3END "
                   "from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    1'"),
              "01/02/2001|03/04/1970|05/06/2002|07/08/2003|09/10/2004|01/01/2020");
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 2: pay point \"8\" not found"}));
    // Personal dates leave the pay generated.
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "Y");
    EXPECT_EQ(everything("XYZ"), other);

    const auto before = everything();
    const auto bad = run("Personal Dates", "h1\nh2\n1,1,31/02/2001,,,,,,N,1,x\n", opts());
    EXPECT_EQ(bad.refused, QStringList({"Line 3, employee 1: start date \"31/02/2001\" is not a date"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(ImportLayoutTest, Uniforms)
{
    // Employee 1 already has a uniform row and employee 2 has none, so the run has to update one
    // and insert the other. The shoes are there to show that importing boots leaves a different
    // garment alone.
    exec("insert into QVUNIFORM (U1COMP, U1NUMBER, U1SHOES, U1QSHOES) values ('ABC', '    1', '9', 1)");
    exec("insert into QVUNIFORM (U1COMP, U1NUMBER, U1SHOES, U1QSHOES) values ('XYZ', '    1', '9', 1)");
    commit();
    const auto other = everything("XYZ");
    ImportOptions o = opts(0, true);
    o.garment = "Gumboots";
    const auto r = run("Uniforms", "Ppt,No,Size,Qty\n1,1,8,2,x\n1,2,L,1,x\n1,3,,4,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    auto uniform = [&](const QString& n) {
        return text("select U1SHOES || '/' || U1QSHOES || '/' || U1BOOTS || '/' || U1QBOOTS from QVUNIFORM where U1COMP = 'ABC' and U1NUMBER = ?", {n});
    };
    EXPECT_EQ(uniform("    1"), "9     /1/8     /2");   // the other garments as they were
    // Only the boots columns are joined for this new row. In SQL a null in any part of || makes
    // the whole result null, and no shoes were given for employee 2.
    EXPECT_EQ(text("select U1BOOTS || '/' || U1QBOOTS from QVUNIFORM where U1COMP = 'ABC' and U1NUMBER = '    2'"), "L     /1");
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 3: no size"}));
    EXPECT_EQ(everything("XYZ"), other);

    const auto before = everything();
    o.garment = "Coat";
    const auto bad = run("Uniforms", "Ppt,No,Size,Qty\n1,1,8,2.5,x\n1,2,8,,x\n1,3,1234567,1,x\n", o);
    // A missing size merely skips its line, as above, but a missing quantity refuses the file,
    // with the same reason as a fraction. The size limit is six characters, which is also the
    // width the stored sizes are padded to.
    EXPECT_EQ(bad.refused, QStringList({"Line 2, employee 1: quantity \"2.5\" is not a whole number",
                                        "Line 3, employee 2: quantity \"\" is not a whole number",
                                        "Line 4, employee 3: size \"1234567\" is longer than 6 characters"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(ImportLayoutTest, HostileAmountsInTheOwnLayoutsRefuseTheFile)
{
    struct Case {
        const char* entry;
        QByteArray file;
        const char* reason;
    };
    // Amounts are taken only as plain digits: a currency sign, a thousands separator and an
    // exponent each refuse the file instead of being read as some other amount. The remaining
    // cases go one character over a limit, 6 for 5 in the employee number and 13 for 12 in the
    // medical aid number.
    const Case cases[] = {
        {"Medical Aid", "h1\nh2\n1,Moyo,$40,0,0,x\n", "Line 3, employee 1: \"$40\" is not a plain number within 999,999,999.99"},
        {"Medical Aid", "h1\nh2\n1,Moyo,\"1,500.00\",0,0,x\n", "Line 3, employee 1: a field opens a quote that a later field closes (a separator inside quotes)"},
        {"US$ Medical Aid", "h1\nh2\n1,Moyo,0,1e5,0,x\n", "Line 3, employee 1: \"1e5\" is not a plain number within 999,999,999.99"},
        {"Medical Aid", "h1\nh2\n123456,Moyo,1,1,1,x\n", "Line 3, employee 123456: employee number \"123456\" is longer than 5 characters"},
        {"Medical Aid", "h1\nh2\n1,MA12345678901,Moyo,1,1,1,x\n", "Line 3, employee 1: medical aid number \"MA12345678901\" is longer than 12 characters"},
    };
    for (const Case& c : cases) {
        const auto before = everything();
        ImportOptions o = opts();
        // Only the last file holds "MA", so only that one is read with the number column. A new
        // case must keep capital MA out of its text unless it has that column.
        o.negative = QByteArray(c.file).contains("MA");   // "Medical Aid No"
        const auto r = run(c.entry, c.file, o);
        EXPECT_FALSE(r.committed) << c.entry;
        EXPECT_EQ(r.refused, QStringList({c.reason})) << c.entry;
        EXPECT_EQ(everything(), before) << c.entry;
    }
}

// Fixture for the imports that can create employees. These need a current pay date, period and
// release number, which end up in the rows they write, so fixed values keep the expected results
// the same on whatever day the tests run.
class TakeOnTest : public ImportLayoutTest {
protected:
    void SetUp() override
    {
        ImportLayoutTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2paydate = "31/03/2024";
        c.c2period = 3;
        c.releaseno = "7.2";
    }
};

TEST_F(TakeOnTest, HrSystemEmployeesAreCreatedNeverChanged)
{
    const auto other = everything("XYZ");
    const QByteArray file = "Ppt,Cost,No,First,Surname\n"
                            "1,12,45,Tendai,Moyo,63-1234567A89,123456,15/06/1990,01/02/2020,A1,1500.50,F,10,5,ACC1,-,x\n"
                            "2,7,46,Rudo,Dube,,,,,,,,0,0,,-,x\n"
                            "1,12,1,Old,Name,,,,,,999,,,,,-,x\n"
                            "Pay Point,x,47,x,y\n"
                            "1234,x,48,x,y\n";
    // A number on two lines would be two people for one employee: the file is refused.
    {
        const auto before = everything();
        const auto twice = run("HR System Employees", file + "1,12,46,Again,Dube,,,,,,,,,,,-,x\n", opts());
        EXPECT_FALSE(twice.committed);
        EXPECT_EQ(twice.refused, QStringList({"Line 7, employee 46: line 3 is for the same employee; a file gives each one line"}));
        EXPECT_EQ(everything(), before);
    }
    const auto r = run("HR System Employees", file, opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // 45 is created as itself, beside the employee stored as 00045.
    EXPECT_EQ(master("trim(M1NAME) || '|' || trim(M1FIRST) || '|' || M1PPT || '|' || M1COST || '|' || M1GRADE || '|' || M1TINNO || '|' || M1SEX", "   45"),
              "Moyo|Tendai|  1|    12|    A1|      123456|F");
    EXPECT_DOUBLE_EQ(master("M1SALARY", "   45").toDouble(), 1500.5);
    EXPECT_EQ(master("trim(M1ACNT) || '|' || M1PMETHOD || '|' || M1NSTPMETHOD || '|' || M1BANK || '|' || M1BRANCH", "   45"), "ACC1|B|P|10|5");
    // Age and years worked are whole years completed by the pay date, 31/03/2024. Born 15/06/1990
    // the employee is still 33, and from 01/02/2020 four years are complete.
    EXPECT_EQ(text("select D3BIRTH || '|' || D3START || '|' || D3AGE || '|' || D3WORKED from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   45'"),
              "15/06/1990|01/02/2020|33|4");
    // A new employee needs a row in QVPMASTER as well as in QVMASTER, under the same number and
    // pay point.
    EXPECT_EQ(text("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   45' and P5PPT = '  1'"), "1");
    // No account: paid "P" in both currencies.
    EXPECT_EQ(master("M1PMETHOD || M1NSTPMETHOD", "   46"), "PP");
    EXPECT_DOUBLE_EQ(master("M1SALARY", "    1").toDouble(), 1040);   // on file: not changed
    EXPECT_EQ(master("M1NAME", "00045"), "Moyo");
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 1: already on file"}));
    EXPECT_EQ(everything("XYZ"), other);

    const auto before = everything();
    const auto bad = run("HR System Employees",
                         "h\n1,1234567,50,A,B,,,,,,,,,,,-,x\n1,1,51,A,B,,,31/02/1990,,,,,,,,-,x\n1,1,52,A,B,,,,,,,,,,12345678901234567,-,x\n"
                         "1,1,53,A,B,,,,,,1e3,,,,,-,x\n1,1,54,A,B,,1234567890123,,,,,,,,,-,x\n",
                         opts());
    EXPECT_EQ(bad.refused, QStringList({"Line 2, employee 50: cost centre \"1234567\" is longer than 6 characters",
                                        "Line 3, employee 51: birth date \"31/02/1990\" is not a date",
                                        "Line 4, employee 52: account \"12345678901234567\" is longer than 16 characters",
                                        "Line 5, employee 53: \"1e3\" is not a plain number within 999,999,999.99",
                                        "Line 6, employee 54: TIN number \"1234567890123\" is longer than 12 characters"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(TakeOnTest, PeriodHistoryDates)
{
    struct Case {
        const char* birth;
        const char* stored;
    };
    // Two-digit years are placed in a century: 85 and 30 become 1985 and 1930, 25 becomes 2025. A
    // day or month outside its range is replaced by 01, so 45.02.1980 gives 01/02/1980 and
    // 12.13.1980 gives 12/01/1980.
    const Case cases[] = {{"31.01.85", "31/01/1985"}, {"15/02/30", "15/02/1930"}, {"15.02.25", "15/02/2025"}, {"45.02.1980", "01/02/1980"},
                          {"12.13.1980", "12/01/1980"}};
    int n = 60;
    for (const Case& c : cases) {
        // Each case takes a number of its own, 61 to 65, so each birth date is stored by creating
        // an employee and none meets a record from the case before.
        ++n;
        const auto r = run("Period Transaction", QByteArray("h\n1,") + QByteArray::number(n) + ",Moyo,Ann," + c.birth + "," + c.birth
                                                     + ",,01/01/2020,100,0,0,0,0,0,100,x\n",
                           opts());
        ASSERT_TRUE(r.committed) << c.birth << r.message.toStdString();
        EXPECT_EQ(text("select D3BIRTH from QVDATES where D3COMP = 'ABC' and D3NUMBER = ?", {QString::number(n).rightJustified(5)}), c.stored) << c.birth;
    }
    const auto before = everything();
    // Here day and month are each within range but the date does not exist, and that is refused,
    // not replaced by 01.
    const auto bad = run("Period Transaction", "h\n1,70,Moyo,Ann,,31/02/1985,,01/01/2020,100,0,0,0,0,0,100,x\n", opts());
    EXPECT_EQ(bad.refused, QStringList({"Line 2, employee 70: birth date \"31/02/1985\" is not a date"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(TakeOnTest, PeriodHistoryRowsAndTheirReplacement)
{
    // Allowance 0 of type G is the one the gross amount is booked under; the Y1ALLOW and Y1TYPE
    // checks below expect it. The cost centre CC is set so that it can be followed into the
    // allowance and deduction rows.
    exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 0, 'Gross', 'G')");
    exec("update QVMASTER set M1COST = '    CC' where M1COMP = 'ABC' and M1NUMBER = '    1'");
    commit();
    const auto other = everything("XYZ");
    // Gross, NSSA, NEC, pension, other deductions, PAYE, net.
    const QByteArray file = "Ppt,No\n"
                            "1,1,Moyo,Ann,,,,,1000,30,5,20,15,100,830,x\n"
                            "2,90,*Dube*,Tom*,63 123/45-a,01.02.1990,A1,05/01/2023,500,10,0,0,0,0,490,x\n";
    auto r = run("Period Transaction", file, opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // Returns the one QVTRAN row for 2024, period 3. The amounts are cast to integers to keep the
    // expected text short, so the files in this test use whole amounts.
    auto history = [&](const QString& n) {
        return text("select T1PPT || '|' || T1SEM || '|' || cast(T1GROSS as integer) || '|' || cast(T1DEDNS as integer) || '|' || cast(T1ODEDNS as integer) "
                    "|| '|' || cast(T1PAYE as integer) || '|' || cast(T1NET as integer) || '|' || T1PAYDATE || '|' || T1VERSION from QVTRAN "
                    "where T1COMP = 'ABC' and T1NUMBER = ? and T1YEAR = 2024 and T1PERIOD = 3",
                    {n});
    };
    // Lists the deduction rows in sequence order as sequence:deduction:amount:quantity:cost
    // centre. Comparing the full list also catches a row that should not be there.
    auto ytdDedns = [&](const QString& n) {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select Y2SEQ, Y2DEDN, Y2AMT, Y2QTY, Y2COST from QVYTDDEDN where Y2COMP = 'ABC' and Y2NUMBER = ? "
                                             "and Y2YEAR = 2024 and Y2PERIOD = 3 order by Y2SEQ",
                                             {n});
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4:%5").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble())
                       .arg(q.value(4).toString().trimmed());
        return out;
    };
    // The 55 is NSSA 30 + NEC 5 + pension 20. Other deductions 15 and PAYE 100 have columns of
    // their own, and 1000 - 55 - 15 - 100 gives the net of 830.
    EXPECT_EQ(history("    1"), "  1|1|1000|55|15|100|830|31/03/2024|7.2");
    EXPECT_EQ(text("select Y1SEQ || '|' || Y1ALLOW || '|' || cast(Y1AMT as integer) || '|' || Y1COST || '|' || Y1TYPE || '|' || Y1ACTYEAR || '|' || Y1MONEY "
                   "|| '|' || Y1ZIMORUSD from QVYTDALLOW where Y1COMP = 'ABC' and Y1NUMBER = '    1'"),
              "3|0|1000|    CC|G|2024|Y|U");
    // Pension and NSSA and NEC carry their amount as quantity; PAYE 0 writes no row.
    EXPECT_EQ(ytdDedns("    1"), QStringList({"1:21:15:0:CC", "11:90:20:20:CC", "12:91:30:30:CC", "13:92:5:5:CC", "20:111:100:0:CC"}));
    // Employee 90 is created with the line's details.
    EXPECT_EQ(master("trim(M1NAME) || '|' || trim(M1FIRST) || '|' || M1PPT || '|' || M1GRADE || '|' || trim(M1IDNO) || '|' || M1CURRENT || '|' || M1TAXIND || '|' || "
                     "M1STARTYR || '|' || M1STARTDM",
                     "   90"),
              "Dube|Tom|  2|    A1|6312345A|Y|A|2023|5");
    EXPECT_EQ(text("select D3BIRTH || '|' || D3START || '|' || D3AGE || '|' || D3WORKED from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   90'"),
              "01/02/1990|05/01/2023|34|1");
    // Of the deductions only NSSA is above 0 for this employee, so there is a single row. Its cost
    // centre is empty because the line brings none for a new employee.
    EXPECT_EQ(ytdDedns("   90"), QStringList({"12:91:10:10:"}));
    EXPECT_EQ(everything("XYZ"), other);

    // Run again: the period's rows are replaced, a deduction now 0 loses its row.
    r = run("Period Transaction", "h\n1,1,Moyo,Ann,,,,,1200,30,5,20,15,0,1130,x\n", opts());
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(history("    1"), "  1|1|1200|55|15|0|1130|31/03/2024|7.2");
    EXPECT_EQ(ytdDedns("    1"), QStringList({"1:21:15:0:CC", "11:90:20:20:CC", "12:91:30:30:CC", "13:92:5:5:CC"}));
    // Counted without year or period, so a second row left anywhere by the repeated run would
    // show.
    EXPECT_EQ(value("select count(*) from QVTRAN where T1COMP = 'ABC' and T1NUMBER = '    1'").toInt(), 1);
    EXPECT_EQ(value("select count(*) from QVYTDALLOW where Y1COMP = 'ABC' and Y1NUMBER = '    1'").toInt(), 1);
}

TEST_F(TakeOnTest, AnEmployeeOnFileOutsideTheYearIsRefused)
{
    const auto before = everything();
    // 77 left last year: not in the list, and not taken on again.
    const auto r = run("Period Transaction", "h\n1,77,Moyo,Ann,,,,,100,0,0,0,0,0,100,x\n1,2,Moyo,Ann,,,,,100,0,0,0,0,0,100,x\n", opts());
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({"Line 2, employee 77: employee 77 is on file but not among this tax year's employees"}));
    EXPECT_EQ(everything(), before);
}

TEST_F(TakeOnTest, AFailureInTheWritePassKeepsNoCreatedEmployee)
{
    const auto before = everything();
    ImportOptions o = opts();
    o.afterWrite = [](int line) {
        if (line == 3) throw qv::DbError("forced failure");
    };
    const auto r = run("HR System Employees", "h\n1,1,50,A,B,,,,,,,,,,,-,x\n1,1,51,A,B,,,,,,,,,,,-,x\n", o);
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(r.message.startsWith("The import failed and nothing has been changed"));
    EXPECT_EQ(everything(), before);
    // The same for the period history, where one line creates the employee and writes the period's
    // rows; the failure must take back both.
    o.afterWrite = [](int line) {
        if (line == 2) throw qv::DbError("forced failure");
    };
    EXPECT_FALSE(run("Period Transaction", "h\n1,50,Moyo,Ann,,,,,100,10,0,0,0,0,90,x\n", o).committed);
    EXPECT_EQ(everything(), before);
}

// Names longer than the record's fields are cut to them, never failing the run.
TEST_F(TakeOnTest, LongNamesAreCutToTheirFields)
{
    const QString surname = QString("Mutasa-Chiwenga-Makoni-Nyathi").repeated(2), first = QString("Tinotenda").repeated(5);
    // The two layouts order the names differently: this one has the first name before the surname,
    // the period history has the surname first. Swapping them would make the prefix checks fail.
    auto r = run("HR System Employees", ("h\n1,1,50," + first + "," + surname + ",,,,,,,,,,,-,x\n").toUtf8(), opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    r = run("Period Transaction", ("h\n1,51," + surname + "," + first + ",,,,,100,0,0,0,0,0,100,x\n").toUtf8(), opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    for (const char* n : {"   50", "   51"}) {
        // The test does not fix the field width; it asks for a beginning of the surname. An empty
        // name would pass that too, so the next check demands at least 25 of the 58 characters.
        EXPECT_TRUE(surname.startsWith(master("trim(M1NAME)", n))) << n;
        EXPECT_GE(master("trim(M1NAME)", n).size(), 25) << n;
        EXPECT_TRUE(surname.startsWith(text("select trim(P5NAME) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = ?", {n}))) << n;
    }
}

} // namespace
