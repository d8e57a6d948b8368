// The medical expenses report on company ABC beside company XYZ: each expense's columns (local
// amount, the period's rate and US$ equivalent, US$ amount) by currency letter and period mode, a
// period without a rate named, the society choice, the spreadsheet's amount columns and total line,
// "Current" against "YTD", and the captured expenses never rewritten.
#include "reports/masterfile/medexpreport.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

// Both companies get the same employee numbers, pay point and medical aid codes, so a query that
// forgets the company condition shows up as doubled counts or as XYZ's amount of 999.
class MedExpReport : public qvtest::CompanyTest {
protected:
    // Borrowed pointer: ownership goes to setDialogs in SetUp, so it is good only until TearDown
    // puts the earlier dialogs back.
    ScriptedDialogs* dialogs_ = nullptr;
    void SetUp() override
    {
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs_ = d.get();
        // setDialogs hands back the dialogs that were in place; they are kept here so TearDown can
        // reinstate them.
        held_ = setDialogs(std::move(d));
        Context& c = ctx();
        // The context's year and period matter for the "Current" choice; the ytd() options carry
        // their own year and range.
        c.c2taxyear = 2024;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2024");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvparam (p7comp) values (?)"), {k});
            exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values (?, 'AAA', 'Alpha Society')"), {k});
            exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values (?, 'BBB', 'Beta Society')"), {k});
            for (const char* n : {"1001", "1002", "1003"})
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1absent, m1endyr, m1enddm) "
                                    "values (?, ?, ?, 'F', ?, '001', 'N', 0, 0)"),
                     {k, QString::fromLatin1(n), QStringLiteral("Name") + QString::fromLatin1(n), QStringLiteral("Full") + QString::fromLatin1(n)});
        }
        // Period 1 paid in local currency only; period 2 in both at 25; period 3 in both without a rate.
        const std::tuple<int, const char*, double> periods[] = {{1, "N", 1}, {2, "B", 25}, {3, "B", 0}};
        // Only ABC gets period rows. The mode and rate of these rows decide which expense lines
        // carry a rate and an equivalent.
        for (const auto& [p, mode, rate] : periods)
            exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3usenostra, c3crossrate) values ('ABC', 2024, ?, ?, ?, ?)"),
                 {p, QStringLiteral("25/0%1/2024").arg(p), QString::fromLatin1(mode), rate});
        // Employee 1001 has local amounts of 100 and 250 and one US$ amount of 40; employee 1002
        // has 60 local and 7 under the letter X, which counts as US$. The expected totals below
        // are built from these five.
        expense("ABC", "1001", 1, "R1", 100, "R", "AAA");
        expense("ABC", "1001", 2, "R2", 250, "R", "AAA");
        expense("ABC", "1001", 2, "N2", 40, "N", "AAA");
        expense("ABC", "1002", 3, "R3", 60, "R", "BBB");
        expense("ABC", "1002", 2, "X2", 7, "X", "BBB");
        expense("ABC", "1003", 2, "Z", 0, "R", "AAA");   // amount 0: neither listed nor marked
        expense("XYZ", "1001", 2, "O", 999, "R", "AAA");
        // Once committed, the seeded rows outlive a rollback made by the code under test.
        dm().ibquorin.commit();
    }
    void TearDown() override
    {
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    // The period is also written into both dates, year first in m5date and day first in
    // m5datefrom. The fixed "0" before it limits the helper to periods 1 to 9.
    void expense(const char* comp, const char* number, int period, const char* refer, double amt, const char* curr, const char* medaid)
    {
        exec(QStringLiteral("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5date, m5refer, m5amt, m5medaid, m5curr, m5datefrom) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), period, QStringLiteral("2024/0%1/10").arg(period), QString::fromLatin1(refer), amt,
              QString::fromLatin1(medaid), QString::fromLatin1(curr), QStringLiteral("10/0%1/2024").arg(period)});
    }
    MedExpOptions ytd() const
    {
        MedExpOptions o;
        o.year = 2024;
        o.fromperiod = 1;
        o.toperiod = 3;
        return o;
    }
    // Reads the rows of both companies into one string to compare before and after a run. A null
    // m5amt1 or m5amt4 becomes -1, because a null in a concatenation would make the whole row null
    // and list() would skip it.
    QString stored() { return scalar(QStringLiteral("select list(m5number || m5refer || m5amt || '/' || coalesce(m5amt1, -1) || '/' || coalesce(m5amt4, -1)) from qvmedexp")).toString(); }
    std::unique_ptr<Dialogs> held_;
};

TEST_F(MedExpReport, ColumnsByCurrencyAndPeriodAndTotals)
{
    const QString before = stored();
    ctx().printmode = QStringLiteral("P");
    MedExpResult r;
    // The run has to come before medExpLayout: it marks the employees to print, and the layout is
    // then built from the stored rows.
    ASSERT_TRUE(runMedicalExpenses(ytd(), r));
    // Three of ABC's employees are read, but 1003 has only an amount of 0 and so is not marked.
    EXPECT_EQ(r.read, 3);
    EXPECT_EQ(r.marked, 2);
    // Period 1 is not named although it shows no rate, because it is paid in local currency only;
    // period 3 is paid in both and has a rate of 0.
    EXPECT_EQ(r.noRate, QList<int>{3});
    MedExpResult n;
    rep::LayoutPtr lay = medExpLayout(ytd(), QStringLiteral("P"), &n);
    EXPECT_EQ(n.lines, 5);
    const QStringList lines = rep::pageLines(rep::render(*lay, true), 0);
    // Compares whole lines, not fragments. A rate or equivalent printed by mistake after "ZWL 60"
    // would make the line differ, which is how the missing columns are checked.
    const auto has = [&](const char* l) { return lines.contains(QString::fromLatin1(l)); };
    const std::string all = lines.join('\n').toStdString();
    EXPECT_TRUE(has("1001 1 10/01/2024 R1 AAA Alpha Society ZWL 100")) << all;      // local only: no rate, no equivalent
    // 250 at the period's rate of 25 gives the equivalent of 10.
    EXPECT_TRUE(has("1001 2 10/02/2024 R2 AAA Alpha Society ZWL 250 25 10")) << all;
    EXPECT_TRUE(has("1001 2 10/02/2024 N2 AAA Alpha Society US$ 40")) << all;
    EXPECT_TRUE(has("1002 3 10/03/2024 R3 BBB Beta Society ZWL 60")) << all;        // no rate: no equivalent
    EXPECT_TRUE(has("1002 2 10/02/2024 X2 BBB Beta Society US$ 7")) << all;
    // 100 + 250 = 350 local; the equivalent of 10 comes from period 2 alone, since period 1 has
    // none; 40 is the US$ amount.
    EXPECT_TRUE(has("Employee Total 350 10 40")) << all;
    EXPECT_TRUE(has("Employee Total 60 7")) << all;
    // Local 350 + 60 = 410, equivalent 10, US$ 40 + 7 = 47.
    EXPECT_TRUE(has("2 Employees Printed 410 10 47")) << all;
    EXPECT_FALSE(QString::fromStdString(all).contains(QStringLiteral("999")));
    EXPECT_EQ(stored(), before);
}

TEST_F(MedExpReport, AFailurePartWayKeepsTheWorkRowsAndPrintsNothingUnderEnquiryAccess)
{
    // A first run under enquiry access leaves its marks; then the work row of one employee cannot
    // be written: the run stops, keeps nothing, prints nothing and says so once.
    ctx().accesslevel = QStringLiteral("E");
    // Commits before reading, so a change that a failed run left pending would become permanent
    // and show in the comparison. The inner selects fix the row order, which keeps the two strings
    // comparable.
    const auto workRows = [&] {
        dm().ibquorin.commit();
        return scalar(QStringLiteral("select list(p5comp || p5number || p5fmedaid || coalesce(p5ppt, '')) from (select p5comp, p5number, p5fmedaid, p5ppt "
                                     "from qvpmaster order by p5comp, p5number)"))
                   .toString()
               + scalar(QStringLiteral("select list(p1comp || p1ppt || p1print || p1count1) from (select p1comp, p1ppt, p1print, p1count1 from qvppt "
                                       "order by p1comp, p1ppt)"))
                     .toString();
    };
    ctx().printmode = QStringLiteral("P");
    MedExpResult r;
    ASSERT_TRUE(runMedicalExpenses(ytd(), r));
    EXPECT_EQ(r.marked, 2);
    const QString rows = workRows();
    const QString before = stored();
    exec(QStringLiteral("create exception medexp_refused 'refused'"));
    // The exception is committed before the trigger that names it is created.
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger medexp_refuse for qvpmaster before insert or update as begin "
                        "if (new.p5number = '1002') then exception medexp_refused; end"));
    dm().ibquorin.commit();
    auto& shown = dynamic_cast<ScriptedDialogs&>(dialogs());
    shown.clear();
    MedExpOptions o = ytd();
    // With period 1 alone, employee 1002 loses the mark of the first run, so that work row has to
    // change and the trigger refuses it.
    o.toperiod = 1;   // would mark 1001 only
    EXPECT_FALSE(medExpPreview(o, r));
    // r still holds the result of the successful run, so the failed run has to reset it.
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(shown.texts().size(), 1) << shown.texts().join('\n').toStdString();
    EXPECT_EQ(workRows(), rows);
    EXPECT_EQ(stored(), before);
    // The trigger goes first, because the exception cannot be dropped while a trigger depends on
    // it.
    exec(QStringLiteral("drop trigger medexp_refuse"));
    exec(QStringLiteral("drop exception medexp_refused"));
    dm().ibquorin.commit();
}

TEST_F(MedExpReport, SpreadsheetPutsEveryAmountInAColumnAndTotalsThem)
{
    MedExpResult r;
    ASSERT_TRUE(runMedicalExpenses(ytd(), r));
    // Splitting on the line feed alone leaves a carriage return at the end of a piece, hence
    // trimmed() in the comparisons.
    const QList<QByteArray> lines = rep::csvBytes(rep::render(*medExpLayout(ytd(), QStringLiteral("E")), false)).split('\n');
    // Two heading lines, five expenses at indexes 2 to 6, the total at 7 and one more piece after
    // it.
    ASSERT_EQ(lines.size(), 9) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[1].trimmed().toStdString(),
              "\"PayPt\",\"Desc\",\"Number\",\"Name\",\"Period\",\"Pay Date\",\"Reference\",\"Medical Aid\",\"Name\",\"Amount\",\"US$\"");
    // Lines in period order: a letter other than "R" is in the US$ column.
    EXPECT_EQ(lines[5].trimmed().toStdString(),
              "\"001\",\"Office\",\"1002\",\"Name1002\",\"2\",\"10/02/2024\",\"X2\",\"BBB\",\"Beta Society\",\"\",\"7.00\"");
    // Local 100 + 250 + 60 = 410 and US$ 40 + 7 = 47. The sheet has no column for the equivalent.
    EXPECT_EQ(lines[7].trimmed().toStdString(), "\"2\",\"Employees Printed\",\"Company Totals\",\"\",\"\",\"\",\"\",\"\",\"\",\"410.00\",\"47.00\"");
}

TEST_F(MedExpReport, SocietyChoiceCurrentScopeAndNobody)
{
    MedExpOptions o = ytd();
    o.specific = true;
    o.medaid = QStringLiteral("BBB");
    MedExpResult r;
    ASSERT_TRUE(runMedicalExpenses(o, r));
    // Only 1002 has expenses with society BBB.
    EXPECT_EQ(r.marked, 1);
    MedExpResult n;
    // The layout itself is not needed here; the call is made for the line count, which is R3 and
    // X2.
    medExpLayout(o, QStringLiteral("P"), &n);
    EXPECT_EQ(n.lines, 2);
    // Current: the current period (3) of the current tax year only.
    MedExpOptions cur;
    cur.current = true;
    // A year other than the context's, to show that "Current" ignores it: the title below still
    // says 2024 and period 3.
    cur.year = 2023;
    ASSERT_TRUE(runMedicalExpenses(cur, r));
    // 1002 is the only employee with an expense in period 3.
    EXPECT_EQ(r.marked, 1);
    EXPECT_EQ(medExpTitle(cur), QStringLiteral("Med Exp 2024 Per 3"));
    EXPECT_EQ(medExpTitle(ytd()), QStringLiteral("Med Exp 2024 Per 1-3"));
    // Nobody: the message, nothing out.
    MedExpOptions none = ytd();
    none.specific = true;
    none.medaid = QStringLiteral("ZZZ");
    ctx().printmode = QStringLiteral("P");
    EXPECT_FALSE(medExpPreview(none, r));
    // The message is read from the scripted dialogs, which record what would have been shown on
    // screen.
    EXPECT_EQ(dialogs_->texts().last(), kNoMedicalExpenses);
}

} // namespace
