// Hostile files as one table, across every kind of import: each bad value, key, date, slot or
// loan number is refused with its line, after a good line where the layout allows one, and every
// table of the database is as it was before the run.
#include "importbooktest.h"

#include <QSqlQuery>

using namespace importtest;
using qv::import::ImportOptions;

namespace {

class ImportHostileTest : public ImportBookTest {
protected:
    void SetUp() override
    {
        ImportBookTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVBNK (B3COMP, B3BANK, B3NAME) values (?, 10, 'Bank')", {comp});
            exec("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) values (?, 10, 5, 'Branch')", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, '    12', 'Old')", {comp});
        }
        loan("    1", "    100", 100, 10);
        loan("    1", "   5010", 500, 100);
        for (int i = 1; i <= 10; ++i) earn("    3", i, 200 + i, 1);   // employee 3 has no free earnings line
        commit();
    }

    // Every row of every table of the database, table by table.
    std::map<QString, QStringList> database()
    {
        commit();
        std::map<QString, QStringList> out;
        QStringList tables;
        QSqlQuery t = qv::dm().ibquorin.exec(
            "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null");
        while (t.next()) tables << t.value(0).toString();
        for (const QString& table : tables) {
            QStringList rows;
            QSqlQuery q = qv::dm().ibquorin.exec("select * from " + table);
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                rows << cells.join('|');
            }
            rows.sort();
            out[table] = rows;
        }
        return out;
    }
};

TEST_F(ImportHostileTest, EveryKindRefusesItsBadLineAndChangesNoTable)
{
    const QByteArray twoHeads = "Ppt,No,Name\nx,y,z\n";
    struct Case {
        const char* entry;
        QByteArray file;
        const char* refused;   // the start of the one refused line's text
        int code = 0;
        bool ppt = false;
    };
    const Case cases[] = {
        // values
        {"Allowance", "No\n1,5,x\n2,$5,x\n", "Line 3, employee 2: \"$5\" is not a plain number", 12},
        {"Allowance", "No\n1,5,x\n2,\"1,500.00\",x\n", "Line 3, employee 2: a field opens a quote", 12},
        {"Deduction", "No\n1,5,x\n2,5..5,x\n", "Line 3, employee 2: \"5..5\" is not a plain number", 7},
        {"Days Worked", "h\n1,20,x\n2,2x,x\n", "Line 3, employee 2: \"2x\" is not a plain number"},
        {"S/Time", "h\n1,2,x\n2,=A1,x\n", "Line 3, employee 2: \"=A1\" is not a plain number"},
        {"T1PAYE", "h\n2,1e2,x\n", "Line 2, employee 2: \"1e2\" is not a plain number"},
        {"Salary", "h1\nh2\n1,3000,x\n2,1000000000,x\n", "Line 4, employee 2: \"1000000000\" is not a plain number"},
        {"US$ Salary", "h1\nh2\n2,12a,x\n", "Line 3, employee 2: \"12a\" is not a plain number"},
        {"ZWG PAYE", "h\n1,1-2,x\n", "Line 2, employee 1: \"1-2\" is not a plain number"},
        {"US$ PAYE", "h\n1,\"1,5\",x\n", "Line 2, employee 1: a field opens a quote"},
        {"Roster Layout", "h\n1,5x,x\n", "Line 2, employee 1: \"5x\" is not a plain number"},
        {"Client Time Sheet", "h\n1,Moyo,A,20,$22,0,0,e\n", "Line 2, employee 1: \"$22\" is not a plain number"},
        {"Leave Jnl", "h\n1,2,x\n2,=B2,x\n", "Line 3, employee 2: \"=B2\" is not a plain number"},
        {"Leave Allow", "h1\nh2\n1,1e3,x\n", "Line 3, employee 1: \"1e3\" is not a plain number"},
        {"Medical Aid", "h1\nh2\n1,Moyo,$40,0,0,x\n", "Line 3, employee 1: \"$40\" is not a plain number"},
        {"US$ Medical Aid", "h1\nh2\n1,Moyo,0,1e5,0,x\n", "Line 3, employee 1: \"1e5\" is not a plain number"},
        {"Uniforms", "Ppt,No,Size,Qty\n1,1,8,2.5,x\n", "Line 2, employee 1: quantity \"2.5\" is not a whole number", 0, true},
        {"Period Transaction", "Ppt,No\n1,1,Moyo,Ann,,,,,1e3,30,5,20,15,100,830,x\n", "Line 2, employee 1: \"1e3\" is not a plain number"},
        {"CABS Loans", "No,Amount\n2,10,x,1,Jo,Dube,x\n1,1e3,x,100,John,Moyo,x\n", "Line 3, employee 1: \"1e3\" is not a plain number"},
        {"Loans", twoHeads + "1,1,=A2,Moyo,T,100,x,x\n", "Line 3, employee 1: \"=A2\" is not a plain number"},
        // keys
        {"Salary", "h1\nh2\n123456,3000,x\n", "Line 3, employee 123456: employee number \"123456\" is longer than 5 characters"},
        {"Leave Taken", "Ppt\n1,123456,3,02/05/2025,,R,,Moyo,x\n", "Line 2, employee 123456: employee number \"123456\" is longer", 0, true},
        {"Grade", "h\n1,ABCDEFG,x\n", "Line 2, employee 1: grade \"ABCDEFG\" is longer than 6 characters"},
        {"Cost Centres", "Code,Name\n12,Workshop,x\n1234567,Long,x\n", "Line 3: cost centre \"1234567\" is longer than 6 characters"},
        {"NSSA Number", "h\n1,1234567890123,x\n", "Line 2, employee 1: NSSA number \"1234567890123\" is longer than 12 characters"},
        {"Pension Number", "h\n1,P1234567890123,x\n", "Line 2, employee 1: pension number \"P1234567890123\" is longer than 12 characters"},
        {"ID Number", "h\n1,63-1234567A89-0000,x\n", "Line 2, employee 1: ID number \"63-1234567A89-0000\" is longer than 15 characters"},
        {"Account No", "h\n1,12345678901234567,Moyo,,Payee,x\n", "Line 2, employee 1: account \"12345678901234567\" is longer than 16"},
        {"US$ Account", "h\n1,12.5,x\n", "Line 2, employee 1: account \"12.5\" is not a number"},
        {"Both Accounts", "h1\nh2\nABC,-,1,Moyo,-,10,-,5,12345678901234567,,0,-,0,-,,,x\n",
         "Line 3, employee 1: account \"12345678901234567\" is longer than 16"},
        {"Bank No", "Ppt,No,Bank,Branch\n1,1,10,5,x\n1,2,11,5,x\n", "Line 3, employee 2: Invalid Bank 11 and / or Branch 5", 0, true},
        {"Absent", "h\n1,Yes,x\n", "Line 2, employee 1: \"Yes\" is neither Y nor N"},
        {"Other Job", "h\n1,Y,x\n2,no,x\n", "Line 3, employee 2: \"no\" is neither Y nor N"},
        // dates
        {"Start Date", "h\n1,1/2/85,x\n2,29/02/2023,x\n", "Line 3, employee 2: \"29/02/2023\" is not a date"},
        {"End Date", "h\n1,32/1/2024,x\n", "Line 2, employee 1: \"32/1/2024\" is not a date"},
        {"Date of Birth", "h\n1,1990-13-01,x\n", "Line 2, employee 1: \"1990-13-01\" is not a date"},
        {"Personal Dates", "h1\nh2\n1,1,31/02/2001,,,,,,N,1,x\n", "Line 3, employee 1: "},
        {"Leave Taken", "Ppt\n1,1,3,30/02/2025,,R,,Moyo,x\n", "Line 2, employee 1: \"30/02/2025\" is not a date", 0, true},
        {"HR System Employees", "h\n1,1,51,A,B,,,31/02/1990,,,,,,,,-,x\n", "Line 2, employee 51: birth date"},
        {"Loan Transactions", twoHeads + "1,x,1,Moyo,100,5/3,5,J,3,2024,J,R,C,x\n", "Line 3, employee 1: \"5/3\" is not a date"},
        // slots and loan numbers
        {"Allowance", "No\n1,5,x\n3,5,x\n", "Line 3, employee 3: no free earnings line for allowance 12", 12},
        {"Client Time Sheet", "h\n3,Moyo,A,20,22,4,0,e\n", "Line 2, employee 3: no free earnings line for allowance 1"},
        {"Loan Deductions", twoHeads + "1,1,Moyo,12345678,,501,R,5,5,5,3,,2024,M,x\n", "Line 3, employee 1: loan number \"12345678\" is longer than 7"},
        {"Loans", twoHeads + "1,1,25,Moyo,T,999,x,x\n", "Line 3, employee 1: Loan Number 999 does not exist"},
        {"Loan Transactions", twoHeads + "1,x,1,Moyo,999,05/03/2024,5,J,3,2024,J,R,C,x\n", "Line 3, employee 1: Loan Number 999 does not exist"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.entry) + ": " + k.file.toStdString());
        dialogs->clear();
        const auto before = database();
        ImportOptions o = opts(k.code, k.ppt);
        const auto r = run(k.entry, k.file, o);
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.refused.size(), 1) << r.message.toStdString();
        if (r.refused.size() != 1) continue;
        EXPECT_TRUE(r.refused[0].startsWith(QString::fromUtf8(k.refused))) << r.refused[0].toStdString();
        EXPECT_TRUE(dialogs->last().startsWith("The file was not imported: 1 line(s) refused. Nothing has been changed.\n"));
        EXPECT_TRUE(dialogs->last().contains(r.refused[0]));
        EXPECT_EQ(database(), before);
    }
}

} // namespace
