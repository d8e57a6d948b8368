// Year-to-date rows from the earnings (split by the US$ percentage), the missing allowance-100
// rows from the US$ salary, and the temporary tax indicator: what each writes, a rerun writing
// nothing, each row with its own employee's cost centre, an employee without the source row
// named and left, the other company untouched, a refused write keeping nothing.
#include "common/companytest.h"

#include "repairs/derivedvalues.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

namespace {

const QStringList kDerivedTables = {"QVYTDALLOW", "QVALLOW", "QVMASTER", "QVMONEY"};

class Derived : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.accesslevel = "Y";
        c.absentmode = "N";
        c.c2period = 3;
        c.p7flag122 = "E";
        c.periodmode = "B";
        c.p7nstamt = 40;
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {comp});
            exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate) values (?, 2024, 3, 25)", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag) values (?, 10, 'Transport', 'Transp', 'T', 'Y')", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag) values (?, 11, 'Housing', 'House', 'T', 'N')", {comp});
            exec("insert into qvmaster (m1comp, m1number, m1name, m1cost, m1ppt, m1endyr, m1taxind, m1nsttaxind) values (?, '    1', 'Moyo', '   CC1', '  1', 0, 'N', 'N')", {comp});
            exec("insert into qvmaster (m1comp, m1number, m1name, m1cost, m1ppt, m1endyr, m1taxind, m1nsttaxind) values (?, '    2', 'Banda', '   CC2', '  2', 0, 'N', 'N')", {comp});
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, '    1', 1, 0, 1000, 0)", {comp});
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, '    1', 2, 10, 100.01, 2)", {comp});
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, '    1', 3, 11, 50, 0)", {comp});
            for (const char* n : {"    1", "    2"}) exec("insert into qvmoney (m2comp, m2number, m2taxamt, m2nsttaxamt) values (?, ?, 7, 8)", {comp, n});
            // Employee 1's month-to-date PAYE in both currencies, bare: the repairs program links no take-on
            // run to make a company the pay runs could pay. Employee 2 has none: he is named.
            exec("insert into qvmtd (m3comp, m3number, m3paye, m3nstpaye) values (?, '    1', 123.45, 12.5)", {comp});
        }
        qv::dm().ibquorin.commit();
    }
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const QString& t : kDerivedTables)
            for (const QString& row : qvtest::tableRows(t, false))
                if (row.startsWith(comp + "|")) out << t + ":" + row;
        return out;
    }
    QStringList everything() { return rowsOf("ABC") + rowsOf("XYZ"); }
    QStringList allowRows(const QString& number)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select y1period, y1seq, y1allow, y1qty, y1amt, y1rtgsamt, y1nstamt, y1cost, y1ppt, y1money from qvytdallow "
                                             "where y1comp = 'ABC' and y1number = ? order by y1period, y1seq",
                                             {number});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 10; ++i) cells << (i >= 3 && i <= 6 ? QString::number(q.value(i).toDouble(), 'f', 2) : q.value(i).toString().trimmed());
            out << cells.join('|');
        }
        return out;
    }
    void refuse(const QString& table, const QString& column, const QString& number, const char* when)
    {
        exec("create exception refused 'the write is refused'");
        qv::dm().ibquorin.commit();
        exec(QString("create trigger refuse_it for %1 before %4 as begin if (new.%2 = '%3') then exception refused; end").arg(table, column, number, when));
        qv::dm().ibquorin.commit();
    }
};

TEST_F(Derived, EarningsBecomeRowsWithTheUsdShareUnderTheCompanionCode)
{
    const QStringList xyz = rowsOf("XYZ");
    EXPECT_EQ(qv::pcentearnings(), qv::RepairOutcome::Done);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Import Earnings?"));
    // 100.01 x 40% = 40.00 US$; the local 60.01 at 25 = 1500.25.
    EXPECT_EQ(allowRows("    1"), QStringList({"3|1|0|0.00|1000.00|0.00|0.00|CC1|1|N", "3|2|10|2.00|1500.25|1500.25|0.00|CC1|1|Y",
                                                "3|3|230|2.00|40.00|0.00|40.00|CC1|1|Y", "3|4|11|0.00|50.00|0.00|0.00|CC1|1|N"}));
    EXPECT_EQ(scalar("select a1nstflag from qvallow where a1comp = 'ABC' and a1allow = 230").toString().trimmed(), "Y");
    EXPECT_EQ(scalar("select a1desc from qvallow where a1comp = 'ABC' and a1allow = 230").toString().trimmed(), "Transp");
    EXPECT_EQ(rowsOf("XYZ"), xyz);
    const QStringList after = everything();
    EXPECT_EQ(qv::pcentearnings(), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), after) << "a rerun writes nothing";
}

TEST_F(Derived, CompanionCodesBefore2022)
{
    EXPECT_EQ(qv::companionCode(10, 2021), 130);
    EXPECT_EQ(qv::companionCode(10, 2022), 230);
}

TEST_F(Derived, Allowance100FromTheUsdSalaryWithEachEmployeesOwnCostCentre)
{
    // History rows of a US$ salary with no allowance-100 rows beside them, the damage the repair mends
    // (employee 9's with no master row); bare, as no take-on run is linked here to make a company for
    // the pay runs.
    for (const char* comp : {"ABC", "XYZ"})
        for (const auto& [n, p, nst] : {std::tuple{"    1", 2, 300.0}, {"    1", 3, 0.0}, {"    2", 2, 250.0}, {"    2", 4, 260.0}, {"    9", 2, 99.0}})
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1nstsalary) values (?, ?, 2024, ?, ?)", {comp, n, p, nst});
    // Employee 2's allowance-100 row of period 4 already there: kept as it is.
    exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('ABC', '    2', 2024, 4, 24, 100, 1)");
    qv::dm().ibquorin.commit();
    const QStringList xyz = rowsOf("XYZ");
    qv::DerivedResult r;
    EXPECT_EQ(qv::createallow100(1, 4, &r), qv::RepairOutcome::Done);
    EXPECT_EQ(allowRows("    1"), QStringList({"2|24|100|0.00|300.00|0.00|300.00|CC1|1|Y"}));
    EXPECT_EQ(allowRows("    2"), QStringList({"2|24|100|0.00|250.00|0.00|250.00|CC2|2|Y", "4|24|100|0.00|1.00|0.00|0.00|||"}));
    EXPECT_EQ(r.passedOver, QStringList({"9 (period 2)"}));
    EXPECT_TRUE(dialogs->last().contains("9 (period 2)")) << dialogs->last().toStdString();
    EXPECT_EQ(rowsOf("XYZ"), xyz);
    const QStringList after = everything();
    EXPECT_EQ(qv::createallow100(1, 4), qv::RepairOutcome::Done);
    EXPECT_EQ(everything(), after);
}

TEST_F(Derived, TaxIndicatorFromTheMonthToDateRecordAndTheEmployeeWithoutOneNamed)
{
    const QStringList xyz = rowsOf("XYZ");
    qv::DerivedResult r;
    EXPECT_EQ(qv::settaxindicator(&r), qv::RepairOutcome::Done);
    EXPECT_EQ(scalar("select m1taxind || m1nsttaxind from qvmaster where m1comp = 'ABC' and m1number = '    1'").toString(), "DD");
    EXPECT_DOUBLE_EQ(scalar("select m2taxamt from qvmoney where m2comp = 'ABC' and m2number = '    1'").toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(scalar("select m2nsttaxamt from qvmoney where m2comp = 'ABC' and m2number = '    1'").toDouble(), 12.5);
    EXPECT_EQ(scalar("select m1taxind || m1nsttaxind from qvmaster where m1comp = 'ABC' and m1number = '    2'").toString(), "NN");
    EXPECT_DOUBLE_EQ(scalar("select m2taxamt from qvmoney where m2comp = 'ABC' and m2number = '    2'").toDouble(), 7.0);
    EXPECT_EQ(r.passedOver, QStringList({"2"}));
    EXPECT_EQ(rowsOf("XYZ"), xyz);
}

TEST_F(Derived, ARefusedWriteOfTheLastEmployeeKeepsNothing)
{
    // Employee 2's month-to-date PAYE, bare like employee 1's, so that his write is the last one.
    exec("insert into qvmtd (m3comp, m3number, m3paye) values ('ABC', '    2', 5)");
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '    2', 1, 0, 10)");
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    refuse("qvmoney", "m2number", "    2", "update");
    EXPECT_EQ(qv::settaxindicator(), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    exec("drop trigger refuse_it");
    qv::dm().ibquorin.commit();
    exec("create trigger refuse_it2 for qvytdallow before insert as begin if (new.y1number = '    2') then exception refused; end");
    qv::dm().ibquorin.commit();
    EXPECT_EQ(qv::pcentearnings(), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Import Earnings now complete"));
}

TEST_F(Derived, ARefusedAllowance100RowOfTheLastEmployeeKeepsNothing)
{
    // History rows of a US$ salary with no allowance-100 rows beside them, the damage the repair mends;
    // bare, as no take-on run is linked here to make a company for the pay runs.
    for (const auto& [n, p] : {std::pair{"    1", 2}, {"    2", 2}})
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1nstsalary) values ('ABC', ?, 2024, ?, 100)", {n, p});
    qv::dm().ibquorin.commit();
    const QStringList before = everything();
    refuse("qvytdallow", "y1number", "    2", "insert");
    EXPECT_EQ(qv::createallow100(1, 12), qv::RepairOutcome::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(dialogs->saw("Correct the Missing Code 100 now complete"));
}

} // namespace
