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

class ImportLayoutTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Farm')", {comp});
            exec("insert into QVBNK (B3COMP, B3BANK, B3NAME) values (?, 10, 'Bank')", {comp});
            exec("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) values (?, 10, 5, 'Branch')", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, '    12', 'Old')", {comp});
        }
        commit();
    }
    QStringList all(const QString& table, const QString& compCol, const QString& comp)
    {
        commit();
        QString sql = "select * from " + table;
        QVariantList binds;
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
        out.sort();
        return out;
    }
    std::map<QString, QStringList> everything(const QString& comp = QString())
    {
        auto s = snapshot(comp);
        for (const auto& [t, col] : kMore) s[t] = all(t, col, comp);
        return s;
    }
    QStringList costs(const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select C1COST, C1DESC from QVCOST where C1COMP = ? order by C1COST", {comp});
        while (q.next()) out << q.value(0).toString().left(6) + ":" + q.value(1).toString().trimmed();
        return out;
    }
    QString master(const QString& col, const QString& n, const QString& comp = "ABC")
    {
        return text("select " + col + " from QVMASTER where M1COMP = ? and M1NUMBER = ?", {comp, n});
    }
};

TEST_F(ImportLayoutTest, BankAndBranchNumbers)
{
    exec("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) values ('ABC', 10, 6, 'Other')");
    commit();
    const auto other = everything("XYZ");
    // Header count 0 reads the first line; a pay point not on file skips its line.
    ImportOptions o = opts();
    o.headerLines = 0;
    auto r = run("Bank No", "1,1,10,5,x\n9,2,10,5,x\n  1,3,10,6,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1BANK", "    1"), "10");
    EXPECT_EQ(master("M1BRANCH", "    1"), "5");
    EXPECT_EQ(master("M1BRANCH", "    3"), "6");
    EXPECT_EQ(master("M1BRANCH", "    2"), "0");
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
    exec("update QVMASTER set M1NSTACNT = 'USD9', M1NSTPMETHOD = 'B', M1BANK = 3, M1NSTBANK = 3 where M1COMP = 'ABC'");
    commit();
    const auto other = everything("XYZ");
    // Two header lines always, whatever the box says; a "Company" line is a heading.
    ImportOptions o = opts();
    o.headerLines = 0;
    const QByteArray file = "1,-,1,Moyo,-,10,-,5,111,C,20,-,2,-,222,,x\n"
                            "h2\n"
                            "Company,-,No,Name,-,Bank\n"
                            "ABC,-,2,Moyo,-,10,-,5,333,,0,-,0,-,,C,x\n"
                            "ABC,-,3,Moyo,-,10,-,5,,Q,10,-,5,,,x\n";
    const auto r = run("Both Accounts", file, o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1ACNT", "    1"), "OLD");   // the first two lines are headers
    EXPECT_EQ(master("M1ACNT", "    2"), "333");
    EXPECT_EQ(master("M1PMETHOD", "    2"), "B");
    EXPECT_EQ(master("M1BANK", "    2") + "/" + master("M1BRANCH", "    2"), "10/5");
    EXPECT_EQ(master("M1NSTACNT", "    2"), "");
    EXPECT_EQ(master("M1NSTPMETHOD", "    2"), "C");
    // Employee 3 has no account in the file: not written, but cleared as every listed employee.
    EXPECT_EQ(r.skipped, QStringList({"Line 5, employee 3: no account number"}));
    EXPECT_EQ(master("M1NSTACNT", "    3"), "");
    EXPECT_EQ(master("M1NSTPMETHOD", "    3"), "C");
    EXPECT_EQ(master("M1BANK", "    3") + "/" + master("M1NSTBANK", "    3"), "0/0");
    EXPECT_EQ(everything("XYZ"), other);

    const auto before = everything();
    const auto bad = run("Both Accounts", "h1\nh2\nABC,-,1,Moyo,-,10,-,5,12345678901234567,,0,-,0,-,,,x\n"
                                          "ABC,-,2,Moyo,-,10,-,5,,Z,0,-,0,-,55,,x\n",
                         opts());
    EXPECT_EQ(bad.refused, QStringList({"Line 3, employee 1: account \"12345678901234567\" is longer than 16 characters",
                                        "Line 4, employee 2: payment method \"Z\" is not B, C, Q or P"}));
    EXPECT_EQ(everything(), before);
}

} // namespace
