// Saving a grade with the company-wide values beside it: the minimum-wage basis converting every
// other grade of the company, a normal time of 0 refused before any division, the pay-generated
// switch, and a save whose QVQUEST write fails keeping none of its rows.
#include "codes/gradesave.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv;

// Runs a grade save end to end against the test database. SetUp stores company ABC with three
// grades and its parameter, quest and period rows. Each test builds what a screen would hold with
// shown() and settings(), passes it to save(), and reads the result back as text through grades()
// and param(). The database rows and the global context are checked separately, because save()
// updates the context only after its commit.
class GradeSave : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        exec(QStringLiteral("update or insert into qvcompany (c2comp, c2name, c2period, c2paydate) values ('ABC', 'Abc', 3, "
                            "'25/03/2024') matching (c2comp)"));
        // The pay-generated switch p7flag87 starts at Y, so a save that marks pay as not generated
        // shows up as N. Basis R is Rate.
        exec(QStringLiteral("update or insert into qvparam (p7comp, p7flag97, p7sector, p7flag87) values ('ABC', 'R', 'Agr', 'Y') "
                            "matching (p7comp)"));
        exec(QStringLiteral("update or insert into qvquest (q1comp, q1seq, q1flag61, q1flag73, q1flag86, q1pcentusd) "
                            "values ('ABC', '0', 'N', 'N', 'N', 0) matching (q1comp, q1seq)"));
        addPeriod(QStringLiteral("ABC"), 2024, 3, QStringLiteral("25/03/2024"), QStringLiteral("31/03/2024"));
        Context& c = ctx();
        c.c2period = 3;
        // The factor between the two bases: a rate of 2.5 times 195 gives a salary of 487.5.
        c.c2normaltime = 195;
        grade("ABC", "    a1", 2.5);
        grade("ABC", "    a2", 2.6667);
        grade("ABC", "    a3", 1);
        // The same code and amount under another company: a conversion that forgot to filter by
        // company would change this row.
        grade("XYZ", "    a2", 2.6667);
    }
    // Puts one amount in all seven amount columns, so a conversion that misses a column leaves an
    // odd value in the text of grades().
    void grade(const char* comp, const char* code, double amount)
    {
        exec(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1newmin, g1usdportion, g1rtgsportion, g1mining, "
                            "g1hortmin, g1ourmin, g1bonusrate) values (?, ?, 'Grade', ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(code), amount, amount, amount, amount, amount, amount, amount});
    }
    // Every grade: company, code, and its seven amounts.
    QString grades()
    {
        // Rows are ordered by company and code, and cells are trimmed, so the whole table compares
        // as one string: the code "    a1" reads as a1.
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral(
            "select g1comp, g1grade, g1newmin, g1usdportion, g1rtgsportion, g1mining, g1hortmin, g1ourmin, g1bonusrate "
            "from qvgrade order by 1, 2"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 9; ++i) cells << q.value(i).toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
    QString param(const char* column)
    {
        // A column name cannot be a bound parameter, so it is put into the statement text. Pass
        // only literal column names.
        return dm().ibquorin.scalar(QStringLiteral("select %1 from qvparam where p7comp = 'ABC'").arg(QLatin1String(column)))
            .toString()
            .trimmed();
    }
    // With basis R and the default sector these equal the rows of SetUp, so a test changes just
    // the setting it is about.
    GradeSettings settings(const char* basis, const char* sector = "Agr")
    {
        GradeSettings s;
        s.basis = QString::fromLatin1(basis);
        s.sector = QString::fromLatin1(sector);
        s.q1flag61 = QStringLiteral("N");
        s.q1flag73 = QStringLiteral("N");
        s.q1flag86 = QStringLiteral("N");
        s.paydate = QStringLiteral("25/03/2024");
        return s;
    }
    // The save as a screen makes it: the checks, then one transaction.
    int save(const GradeValues& g, const GradeSettings& s, bool changed, QString* refusal = nullptr)
    {
        const QString why = gradeSaveRefusal(g, s);
        if (refusal) *refusal = why;
        if (!why.isEmpty()) return -1;
        bool marked = false;
        RunTransaction run;
        const int n = writeGradeSave(g, s, changed, &marked);
        run.commit();
        // Runs after the commit. When writeGradeSave throws, neither the commit nor this line is
        // reached, so the context keeps its old settings.
        applyGradeSettings(s, marked);
        return n;
    }
    GradeValues shown(const char* code, double amount)
    {
        GradeValues g;
        g.code = QString::fromLatin1(code);
        g.desc = QStringLiteral("Grade");
        g.newmin = g.usdportion = g.rtgsportion = g.mining = g.hortmin = g.ourmin = g.bonusrate = amount;
        return g;
    }
};

// Rates are rounded to four decimals and salaries to two, so a round trip can drift: 520 / 195
// gives 2.6667, and 2.6667 * 195 = 520.0065 gives 520.01. A normal time of 0 or less yields no
// value, but only where a conversion is needed: S to S returns 100 even at 0.
TEST_F(GradeSave, AmountsConvertBetweenRateAndSalary)
{
    struct Case {
        double amount;
        const char* from;
        const char* to;
        double normaltime;
        std::optional<double> expected;
    } cases[] = {{520, "S", "R", 195, 2.6667}, {2.5, "R", "S", 195, 487.5}, {2.6667, "R", "S", 195, 520.01},
                 {100, "S", "S", 0, 100},      {100, "S", "R", 0, std::nullopt}, {100, "R", "S", -1, std::nullopt}};
    for (const Case& k : cases)
        EXPECT_EQ(convertGradeAmount(k.amount, QString::fromLatin1(k.from), QString::fromLatin1(k.to), k.normaltime), k.expected)
            << k.amount << k.from << k.to;
}

TEST_F(GradeSave, ABasisChangedToSalaryConvertsEveryGradeOfTheCompany)
{
    // The screen shows a1 converted already (2.5 as 487.5); the others are converted by the save.
    EXPECT_EQ(save(shown("    a1", 487.5), settings("S"), true), 2);
    // a1 is stored as typed, a2 becomes 2.6667 * 195 = 520.01 and a3 becomes 1 * 195 = 195. The
    // grade of XYZ keeps its rate.
    EXPECT_EQ(grades(), QStringLiteral("ABC|a1|487.5|487.5|487.5|487.5|487.5|487.5|487.5;"
                                       "ABC|a2|520.01|520.01|520.01|520.01|520.01|520.01|520.01;"
                                       "ABC|a3|195|195|195|195|195|195|195;"
                                       "XYZ|a2|2.6667|2.6667|2.6667|2.6667|2.6667|2.6667|2.6667"));
    EXPECT_EQ(param("p7flag97"), QStringLiteral("S"));
    EXPECT_EQ(param("p7flag87"), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag97, QStringLiteral("S"));
    // The same basis again converts nothing; back to Rate converts the others again.
    EXPECT_EQ(save(shown("    a1", 487.5), settings("S"), false), 0);
    // The way back divides: a3 is 195 / 195 = 1. The screen again supplies a1 already converted,
    // so the count is 2 and not 3.
    EXPECT_EQ(save(shown("    a1", 2.5), settings("R"), true), 2);
    EXPECT_TRUE(grades().contains(QStringLiteral("ABC|a3|1|1|1|1|1|1|1"))) << grades().toStdString();
}

TEST_F(GradeSave, ANormalTimeOfZeroRefusesABasisChangeBeforeAnyWrite)
{
    // Only the context is changed here, and the refusal has to come from gradeSaveRefusal, since
    // save() opens its transaction after that check.
    ctx().c2normaltime = 0;
    const QString before = grades();
    QString refusal;
    EXPECT_EQ(save(shown("    a1", 2.5), settings("S"), true, &refusal), -1);
    EXPECT_EQ(refusal, QStringLiteral("The company's normal time is 0: the grades cannot be converted between Rate and Salary"));
    EXPECT_EQ(grades(), before);
    EXPECT_EQ(param("p7flag97"), QStringLiteral("R"));
    // The basis kept: the save goes on without a conversion.
    EXPECT_EQ(save(shown("    a1", 3), settings("R"), true), 0);
}

TEST_F(GradeSave, ADescriptionIsRequired)
{
    GradeValues g = shown("    a1", 2.5);
    // Blanks alone count as no description, so the check must trim before it tests for empty.
    g.desc = QStringLiteral("  ");
    QString refusal;
    EXPECT_EQ(save(g, settings("R"), true, &refusal), -1);
    EXPECT_EQ(refusal, QStringLiteral("Please enter a Grade Description"));
}

// The first case saves what is already stored and must leave the switch at Y. Each later case
// differs from it in one value only, so a failure points to the one setting whose change went
// unnoticed.
TEST_F(GradeSave, PayIsMarkedNotGeneratedWhenTheSaveChangesWhatPayReads)
{
    struct Case {
        bool changed;
        const char* basis;
        const char* sector;
        const char* paydate;
        const char* flag;
        const char* usd = "NNN";   // q1flag61, q1flag73, q1flag86 as saved
        double pcent = 0;
    } cases[] = {{false, "R", "Agr", "25/03/2024", "Y"}, {true, "R", "Agr", "25/03/2024", "N"},
                 {false, "R", "Min", "25/03/2024", "N"}, {false, "R", "Agr", "26/03/2024", "N"},
                 {false, "S", "Agr", "25/03/2024", "N"},
                 // The US$ switches are read by the pay run too.
                 {false, "R", "Agr", "25/03/2024", "N", "YNN"}, {false, "R", "Agr", "25/03/2024", "N", "NYN"},
                 {false, "R", "Agr", "25/03/2024", "N", "NNY"}, {false, "R", "Agr", "25/03/2024", "N", "NNN", 40}};
    for (const Case& k : cases) {
        // Each case starts from the same stored settings, or the change saved by one case would
        // count as no change in the next. Grade amounts and the context are not put back; the loop
        // checks only the switch.
        exec(QStringLiteral("update qvparam set p7flag87 = 'Y', p7flag97 = 'R', p7sector = 'Agr'"));
        exec(QStringLiteral("update qvcompany set c2paydate = '25/03/2024'"));
        exec(QStringLiteral("update qvquest set q1flag61 = 'N', q1flag73 = 'N', q1flag86 = 'N', q1pcentusd = 0"));
        GradeSettings s = settings(k.basis, k.sector);
        s.paydate = QString::fromLatin1(k.paydate);
        s.q1flag61 = QString(QLatin1Char(k.usd[0]));
        s.q1flag73 = QString(QLatin1Char(k.usd[1]));
        s.q1flag86 = QString(QLatin1Char(k.usd[2]));
        s.q1pcentusd = k.pcent;
        save(shown("    a1", 2.5), s, k.changed);
        EXPECT_EQ(param("p7flag87"), QString::fromLatin1(k.flag)) << k.changed << k.basis << k.sector << k.paydate << k.usd << k.pcent;
    }
    // The last case saves 25/03/2024, so the period must show that pay day even though an earlier
    // case saved 26/03/2024.
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = 2024 and c3period = 3"))
                  .toString()
                  .trimmed(),
              QStringLiteral("25/03/2024"));
}

TEST_F(GradeSave, ASaveFailingOnItsQuestWriteKeepsNoRow)
{
    exec(QStringLiteral("create exception quest_refused 'refused'"));
    // SetUp has already stored the quest row, so the save updates it and fires this trigger, which
    // makes the write fail inside the transaction.
    exec(QStringLiteral("create trigger quest_refuse for qvquest before update as begin exception quest_refused; end"));
    // Firebird applies new metadata at commit, so the trigger has to be committed before the save
    // can run into it.
    dm().ibquorin.commit();
    const QString before = grades();
    bool failed = false;
    try {
        // Basis and sector both change, so grade rows and parameters are all at stake when the
        // transaction is left without a commit.
        save(shown("    a1", 487.5), settings("S", "Min"), true);
    } catch (const DbError&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(grades(), before);
    EXPECT_EQ(param("p7flag97"), QStringLiteral("R"));
    EXPECT_EQ(param("p7sector"), QStringLiteral("Agr"));
    EXPECT_EQ(param("p7flag87"), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag97, QString());   // the context follows only a committed save
}

} // namespace
