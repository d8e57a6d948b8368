// Uniform names, subscriptions and the arrears take-on on a real company database (company ABC
// beside company XYZ with the same employee numbers): each save one run, a failure forced part way
// leaves everything as before, the other company untouched.
#include "codes/uniformtitles.h"
#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "input/arrears.h"
#include "input/subscriptions.h"
#include "input/uniformnames.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class SubsArrearsTakeOn : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = ctx();
        c.c2period = 3;
        c.c2paydate = QStringLiteral("31/03/2024");
        c.semester = 1;
        c.accesslevel = QStringLiteral("Y");
        c.p7flag89 = QStringLiteral("N");
        c.p7flag87 = c.salgenread = QStringLiteral("Y");
        c.p7startarr = 124;   // period 1 of 2024
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values (?, 'Co', 2024, 3, 'N')", {comp});
            exec("insert into QVPARAM (P7COMP, P7FLAG87) values (?, 'Y')", {comp});
            for (const char* n : {"    1", "    2"})
                exec("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1CURRENT, M1EXEMP, M1ARREARS, M1PDNOW, M1NET) "
                     "values (?, ?, 'Moyo', '  1', 'Y', 'N', 100, 0, 250)",
                     {comp, n});
            exec("insert into QVTITLE (T3COMP, T3TYPE, T3CODE, T3NAME) values (?, '2', 'Uni', 'Old')", {comp});
            exec("insert into QVSUBS (S1COMP, S1NUMBER, S1YEAR, S1PERIOD, S1AMT) values (?, '    1', 2024, 1, 5)", {comp});
            // The period's company-total row holding only the arrears already taken on (20), to which the
            // arrears take-on adds: the company here is made of bare rows, not by the take-on, and no pay
            // run is made on it (the arrears over a run-made company are in tests/app/reports/test_payrunarrears.cpp).
            // The same row in the other company (two companies in one file).
            exec("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7ARREARS) values (?, '999', 2024, 3, 20)", {comp});
        }
        commit();
    }
    void commit() { qv::dm().ibquorin.commit(); }
    QString rows(const QString& sql)
    {
        commit();
        QSqlQuery q = qv::dm().ibquorin.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join(';');
    }
    QString flag87(const char* comp = "ABC") { return rows(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = '%1'").arg(comp)); }
    void resetFlag()
    {
        exec("update QVPARAM set P7FLAG87 = 'Y'");
        commit();
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    }
    // Every row a take-on here may write, of one company.
    QString all(const char* comp)
    {
        const QString c = QString::fromLatin1(comp);
        return rows("select M1NUMBER, M1ARREARS, M1PDNOW from QVMASTER where M1COMP = '" + c + "' order by 1") + '/'
               + rows("select C7PPT, C7ARREARS from QVCOTOTS where C7COMP = '" + c + "' order by 1") + '/'
               + rows("select T3TYPE, T3NAME from QVTITLE where T3COMP = '" + c + "' order by 1") + '/'
               + rows("select S1NUMBER, S1YEAR, S1PERIOD, S1AMT, S2REFER, S2DATE, S2NSTFLAG from QVSUBS where S1COMP = '" + c + "' order by 1, 3")
               + '/' + flag87(comp);
    }
    // A statement of `table` that meets `condition` fails inside the database.
    void failWhen(const char* table, const char* condition)
    {
        exec("create exception QVTEST_FORCED 'forced failure'");
        commit();
        exec(QStringLiteral("create trigger QVTEST_FAIL for %1 before insert or update as begin if (%2) then exception QVTEST_FORCED; end")
                 .arg(QString::fromLatin1(table), QString::fromLatin1(condition)));
        commit();
    }
    void lockHeld()
    {
        ctx().p7flag89 = QStringLiteral("Y");
        exec("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
        commit();
        dialogs->answer(qv::Answer::No);
    }
};

// ---- uniform names ----

TEST_F(SubsArrearsTakeOn, UniformNamesAreSavedTogetherAndTheTitlesFollow)
{
    const QString other = all("XYZ");
    ASSERT_TRUE(qv::saveUniformNames({"Boots", "", "Cap", "Shirt", "Wellingtons", "Gloves", "Coat"}));
    EXPECT_EQ(rows("select T3TYPE, T3NAME from QVTITLE where T3COMP = 'ABC' order by 1"), "1|Boots;2|;3|Cap;4|Shirt;5|Wellington;6|Gloves;7|Coat");
    EXPECT_EQ(qv::uniformTitle(1), "Boots");
    EXPECT_EQ(qv::uniformTitle(2), "") << "an empty name is stored and shown empty";
    EXPECT_EQ(qv::uniformNames()[4], "Wellington");
    EXPECT_EQ(all("XYZ"), other);
}

TEST_F(SubsArrearsTakeOn, AUniformNameThatFailsLeavesEveryNameAsBefore)
{
    const QString before = all("ABC");
    failWhen("QVTITLE", "new.T3TYPE = '5'");
    EXPECT_FALSE(qv::saveUniformNames({"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(all("ABC"), before);
}

// ---- subscriptions ----

TEST_F(SubsArrearsTakeOn, SubscriptionAmountsAreReadAsTyped)
{
    struct Case {
        const char* typed;
        double value;
    };
    for (const Case& k : {Case{"1,234.5", 1234.5}, Case{"12.345", 12.34}, Case{"", 0}, Case{"-3", -3}, Case{"0.005", 0}}) {
        const auto v = qv::subsAmount(QString::fromLatin1(k.typed));
        ASSERT_TRUE(v.has_value()) << k.typed;
        EXPECT_DOUBLE_EQ(*v, k.value) << k.typed;
    }
    EXPECT_EQ(qv::subsAmountText(1234.5), "1,234.5");
    for (const char* bad : {"1.2.3", "1..2", "12a", "$5"}) {
        dialogs->clear();
        EXPECT_FALSE(qv::subsAmount(QString::fromLatin1(bad)).has_value()) << bad;
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(bad) + "is an invalid amount ");
    }
}

TEST_F(SubsArrearsTakeOn, SubscriptionSaveAndDeleteEachMarkThePayAndKeepTheOtherCompany)
{
    const QString other = all("XYZ");
    resetFlag();
    qv::Subscription s{"    1", 3, "1,234.5", "REF1234X", "15/03/2024", true};
    ASSERT_EQ(qv::saveSubscription(s), QString());
    EXPECT_EQ(rows("select S1PERIOD, S1YEAR, S1ACTYEAR, S1SEM, S1AMT, S2REFER, S2DATE, S2NSTFLAG from QVSUBS where S1COMP = 'ABC' order by 1"),
              "1|2024|0|0|5|||;3|2024|2024|1|1234.5|REF1234|15/03/2024|Y");
    EXPECT_EQ(flag87(), "N");
    // Saved again: the one row updated.
    s.amountText = "12.345";
    s.usd = false;
    ASSERT_EQ(qv::saveSubscription(s), QString());
    EXPECT_EQ(rows("select S1AMT, S2NSTFLAG from QVSUBS where S1COMP = 'ABC' and S1PERIOD = 3"), "12.34|N");
    // The delete marks the pay to be generated again: the run totals these rows.
    resetFlag();
    EXPECT_TRUE(qv::deleteSubscription("    1", 3));
    EXPECT_EQ(rows("select count(*) from QVSUBS where S1COMP = 'ABC'"), "1");
    EXPECT_EQ(flag87(), "N");
    resetFlag();
    EXPECT_FALSE(qv::deleteSubscription("    1", 3)) << "no row shown: nothing deleted";
    EXPECT_EQ(flag87(), "Y");
    EXPECT_EQ(all("XYZ"), other);
}

TEST_F(SubsArrearsTakeOn, SubscriptionRefusalsStoreNothing)
{
    const QString before = all("ABC");
    qv::Subscription s{"    2", 3, "10", "R", "15/03/2024", false};
    s.amountText = "1.2.3";
    EXPECT_EQ(qv::saveSubscription(s), "edtamt");
    s.amountText = "";
    EXPECT_EQ(qv::saveSubscription(s), "edtamt");
    EXPECT_EQ(dialogs->last(), "Please Enter Amount");
    s.amountText = "10";
    s.number = "";
    EXPECT_EQ(qv::saveSubscription(s), "edtempno");
    EXPECT_EQ(dialogs->last(), "Please Enter an Employee Number");
    s.number = "    2";
    lockHeld();
    EXPECT_EQ(qv::saveSubscription(s), "-");
    EXPECT_FALSE(qv::deleteSubscription("    1", 1));
    exec("update QVCOMPANY set C2POWERON = 'N'");
    commit();
    EXPECT_EQ(all("ABC"), before);
}

// ---- arrears ----

TEST_F(SubsArrearsTakeOn, ArrearsChangesAddToThePayPointsAndTheCompanysControlTotals)
{
    const QString other = all("XYZ");
    resetFlag();
    struct Step {
        double initial;
        const char* cotots;   // pay point "  1", then "999"
    };
    // 100.00 to 150.00 adds 50.00 (the pay point's row made); saved again without moving on adds
    // nothing more; back to 100.00 takes the 50.00 off again.
    for (const Step& s : {Step{150, "1|50;999|70"}, Step{150, "1|50;999|70"}, Step{100, "1|0;999|20"}, Step{100.005, "1|0;999|20"}}) {
        ASSERT_EQ(qv::saveArrears("    1", s.initial, 30), QString());
        EXPECT_EQ(rows("select C7PPT, C7ARREARS from QVCOTOTS where C7COMP = 'ABC' and C7TAXYEAR = 2024 and C7PERIOD = 3 order by 1"), s.cotots)
            << s.initial;
    }
    EXPECT_EQ(rows("select M1ARREARS, M1PDNOW from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'"), "100|30");
    EXPECT_EQ(flag87(), "N");
    EXPECT_EQ(all("XYZ"), other);
}

TEST_F(SubsArrearsTakeOn, ArrearsAreKeptOnceHistoryExistsAndNotStoredUnderTheLockOrOnFailure)
{
    const QString before = all("ABC");
    lockHeld();
    EXPECT_EQ(qv::saveArrears("    1", 500, 10), "-");
    EXPECT_EQ(all("ABC"), before);
    exec("update QVCOMPANY set C2POWERON = 'N'");
    commit();
    ctx().p7flag89 = QStringLiteral("N");
    ctx().accesslevel = QStringLiteral("E");
    EXPECT_EQ(qv::saveArrears("    1", 500, 10), "edtempno");
    ctx().accesslevel = QStringLiteral("Y");
    EXPECT_EQ(qv::saveArrears("", 500, 10), "edtempno");
    EXPECT_EQ(dialogs->last(), qv::kArrearsEmployee);
    // A failure between the employee's row and the company's control totals.
    failWhen("QVCOTOTS", "new.C7PPT = '999'");
    EXPECT_EQ(qv::saveArrears("    1", 500, 10), "-");
    EXPECT_EQ(all("ABC"), before);
    exec("drop trigger QVTEST_FAIL");
    commit();
    // History from the arrears start on: the initial arrears stand, paid this month is stored.
    // One history row of another employee from the arrears start on: any such row marks the arrears as
    // running, which is all the take-on reads (no pay run is made on this bare-row company).
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1NET, T1PAYBACK) values ('ABC', '    2', 2024, 2, 2024, 1, 0)");
    commit();
    EXPECT_TRUE(qv::arrearsHistoryExists());
    ASSERT_EQ(qv::saveArrears("    1", 500, 10), QString());
    EXPECT_EQ(rows("select M1ARREARS, M1PDNOW from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'"), "100|10");
    EXPECT_EQ(rows("select C7ARREARS from QVCOTOTS where C7COMP = 'ABC' and C7PPT = '999'"), "20");
}

TEST_F(SubsArrearsTakeOn, ArrearsPositionBeforeAndAfterPayGeneration)
{
    EXPECT_FALSE(qv::arrearsHistoryExists());
    // History of the arrears start on (and one row before it, not counted).
    for (const auto& [period, net, back] : {std::tuple{1, 100.0, 50.0}, std::tuple{2, 200.0, 150.0}})
        // By hand: a net and a payback of their own in each period, so that the sums show which rows
        // were taken (no pay run is made on this bare-row company; the arrears report over run-made
        // history is in tests/app/reports/test_payrunarrears.cpp).
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1NET, T1PAYBACK) values ('ABC', '    1', 2024, ?, 2024, ?, ?)",
             {period, net, back});
    // A period of the year before the arrears start, which must not count: a 2023 year paid and closed
    // would need a company taken on a year earlier, and this one is made of bare rows.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1NET, T1PAYBACK) values ('ABC', '    1', 2023, 12, 2023, 999, 999)");
    // Another company's history under the same number (two companies in one file).
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1NET, T1PAYBACK) values ('XYZ', '    1', 2024, 2, 2024, 999, 999)");
    commit();
    ctx().p7flag87 = QStringLiteral("N");
    auto p = qv::arrearsPosition("    1", 1000, 100);
    EXPECT_DOUBLE_EQ(p.extranet, 300);
    EXPECT_DOUBLE_EQ(p.paidtodate, 200);
    EXPECT_FALSE(p.showCurrent);
    EXPECT_DOUBLE_EQ(p.outstanding, 1100);
    ctx().p7flag87 = QStringLiteral("Y");
    p = qv::arrearsPosition("    1", 1000, 100);
    EXPECT_TRUE(p.showCurrent);
    EXPECT_DOUBLE_EQ(p.currentnet, 250);
    EXPECT_DOUBLE_EQ(p.outstanding, 1250);
}

TEST_F(SubsArrearsTakeOn, TheArrearsHelpPanel)
{
    const qv::HelpPanel p = qv::j03arrears1();
    const QStringList lines = p.text();
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(p.height(), 231);
    EXPECT_EQ(lines[0], "Arrears Owing to Staff from Past Pay Days");
    EXPECT_EQ(lines[1], "1. Initial Set Up    ");
    QStringList headings;
    for (const QString& l : lines)
        if (!l.startsWith(' ') && l != lines[0]) headings << l;
    EXPECT_EQ(headings, (QStringList{"1. Initial Set Up    ", "2. Monthly Procedure ", "3. Excel Input       ", "4. Pay Update"}));
    EXPECT_EQ(p.width, 660);
}

} // namespace
