// The NEC agricultural return on company ABC beside company XYZ: the four groups (citizen or not,
// male or female) with their basic pay and contributions, only the picked council's employees with
// "Specific NEC", a three-period return counting period rows, a single-currency ZWG company's "ZWL"
// captions, an employee of neither sex named and counted nowhere; nothing written.
#include "reports/statutory/agricnec.h"
#include "reports/common/monthendset.h"
#include "common/sharedvars.h"

#include "payroll/payrolltest.h"
#include "reports/engine/reportrender.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs the NEC agricultural return over hand-built rows and checks the totals it fills as well as
// the text laid out from them. SetUp gives two companies identical employees and figures, so a
// read that forgets the company shows up as doubled counts. Each test then sets the options, runs
// the return into a totals object and compares groups held in the order citizen male, citizen
// female, non-citizen male, non-citizen female. The later tests go through the month-end entry
// point and the output routine, where a file or a dialog is the result.
class AgricNec : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able"));
        Context& c = ctx();
        c.c2nec = QStringLiteral("AGR");
        c.c2taxyear = 2024;
        c.p7flag122 = c.periodmode = QStringLiteral("N");
        c.p7flag41 = QStringLiteral("N");
        struct Emp {
            const char *number, *sex, *citizen, *paynec, *nec;
        };
        // Each row differs in what decides its group: the blank citizen mark of 00001 must count
        // as a citizen, only "N" makes an ex-patriate, and 00004 alone belongs to another council.
        const Emp emps[] = {{"00001", "M", "", "Y", "AGR"}, {"00002", "F", "Y", "Y", "AGR"}, {"00003", "M", "N", "Y", "AGR"},
                            {"00004", "F", "N", "Y", "TEA"}, {"00005", "", "Y", "Y", "AGR"},   {"00006", "M", "Y", "N", "AGR"}};
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            int i = 1;
            for (const Emp& e : emps) {
                const QString n = QString::fromLatin1(e.number);
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", n}, {"M1NAME", QStringLiteral("Moyo") + n}, {"M1SEX", QString::fromLatin1(e.sex)},
                                                       {"M1PAYNEC", QString::fromLatin1(e.paynec)}, {"M1NEC", QString::fromLatin1(e.nec)},
                                                       {"M1CURRENT", QStringLiteral("Y")}, {"M1ABSENT", QStringLiteral("N")}});
                insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", k}, {"P6NUMBER", n}, {"P6FLAG1", QString::fromLatin1(e.citizen)}});
                // Figures grow with the employee's place in the list, so a total tells who is in
                // it: 00003 has 30 and 60 in contributions, 2700 net and 3000 gross salary.
                insertRow(QStringLiteral("QVMTD"), {{"M3COMP", k}, {"M3NUMBER", n}, {"M3NECE", 10.0 * i}, {"M3NECC", 20.0 * i},
                                                    {"M3SALARY", 1000.0 * i}, {"M3NETSAL", 900.0 * i}});
                ++i;
            }
            // Only 00001 has period rows, and their amounts differ from the month-to-date ones (5
            // against 10), so a total shows which table was read.
            for (int p = 1; p <= 3; ++p)
                insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", k}, {"T1NUMBER", QStringLiteral("00001")}, {"T1YEAR", 2024}, {"T1PERIOD", p},
                                                     {"T1ACTYEAR", 2024}, {"T1NECE", 5.0}, {"T1NECC", 7.0}, {"T1NETSAL", 800.0}, {"T1SALARY", 850.0}});
        }
        commit();
    }
    // Joins the lines of all the pages, so a test can look for a whole printed row, its cells
    // parted by single spaces.
    QString printed(const AgricNecOptions& o, const AgricNecTotals& t)
    {
        const rep::Document doc = rep::render(*agricNecLayout(o, t), true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all.join('\n');
    }
};

TEST_F(AgricNec, GroupsOfTheCurrentReturn)
{
    AgricNecOptions o;
    AgricNecTotals t;
    ASSERT_TRUE(runAgricNec(o, t));
    // Groups: 00001 citizen male, 00002 citizen female, 00003 and 00004 ex-patriates; 00005 of no
    // sex and 00006 not paying NEC count nowhere.
    EXPECT_EQ(t.staff, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(double(t.necE[0]), 10);
    EXPECT_DOUBLE_EQ(double(t.necC[1]), 40);
    EXPECT_DOUBLE_EQ(double(t.necE[3]), 40);
    EXPECT_DOUBLE_EQ(double(t.basic[2]), 2700);   // the net salary: the company's council is agriculture
    EXPECT_EQ(t.printed, 4);
    EXPECT_EQ(t.noSex, QStringList{QStringLiteral("00005 Moyo00005")});
    const QString text = printed(o, t);
    EXPECT_TRUE(text.contains(QStringLiteral("Number of Staff 1 1 1 1 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employee's Contribution 10.00 20.00 30.00 40.00 100.00"))) << text.toStdString();
    // Both contributions together for each group: 10 + 20 for the first, 40 + 80 for the last, 300
    // in all.
    EXPECT_TRUE(text.contains(QStringLiteral("Totals 30.00 60.00 90.00 120.00 300.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZWL"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("US$"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("currently employed is 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Printed for all NECs")));
}

TEST_F(AgricNec, SpecificCouncilCountsThePickedCouncilsEmployees)
{
    AgricNecOptions o;
    o.specific = true;
    AgricNecTotals t;
    ASSERT_TRUE(runAgricNec(o, t));
    // With no council picked, "specific" falls back on the company's own AGR, which leaves out
    // 00004 of TEA.
    EXPECT_EQ(t.staff, (std::array<int, 4>{1, 1, 1, 0}));   // the company's council
    o.nec = QStringLiteral("TEA");
    o.necname = QStringLiteral("Tea Growers");
    // The same totals object is passed again: the first run's counts must not carry over into the
    // second.
    ASSERT_TRUE(runAgricNec(o, t));
    EXPECT_EQ(t.staff, (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_TRUE(printed(o, t).contains(QStringLiteral("NEC Printed: TEA - Tea Growers")));
}

TEST_F(AgricNec, ThreePeriodReturnCountsPeriodRows)
{
    AgricNecOptions o;
    o.periods = true;
    o.year = 2024;
    o.fromperiod = 1;
    o.toperiod = 3;
    o.includeAbsent = true;
    AgricNecTotals t;
    ASSERT_TRUE(runAgricNec(o, t));
    // Staff counts rows here, three periods of the one employee, while printed below counts him
    // once. The sums are 3 x 5, 3 x 7 and 3 x 800, the net salary again.
    EXPECT_EQ(t.staff, (std::array<int, 4>{3, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(double(t.necE[0]), 15);
    EXPECT_DOUBLE_EQ(double(t.necC[0]), 21);
    EXPECT_DOUBLE_EQ(double(t.basic[0]), 2400);
    EXPECT_EQ(t.printed, 1);
    EXPECT_EQ(agricNecTitle(o), QStringLiteral("P Agric NEC"));
}

TEST_F(AgricNec, MonthEndSetWritesThePdfWithoutAScreen)
{
    Context& c = ctx();
    QTemporaryDir dir;
    // Both folders are the temporary one, which must outlive the run because the PDF is looked for
    // there.
    c.csvfolder = c.pdffolder = dir.path();
    c.outfileext = QStringLiteral("csv");
    c.printmode = QStringLiteral("F");
    ASSERT_TRUE(d109agricnec()) << dialogs->texts().join('|').toStdString();
    // The "C" in the name marks the current return, where a return over periods has "P".
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/ABC C Agric NEC 250324.pdf")))
        << vars().outfilepath.toStdString() << " " << dialogs->texts().join('|').toStdString();
}

TEST_F(AgricNec, NobodyToPrintSaysSo)
{
    // Salaries stay as they were, so zero contributions alone must be enough to leave every
    // employee out.
    exec(QStringLiteral("update qvmtd set m3nece = 0, m3necc = 0"));
    commit();
    AgricNecOptions o;
    AgricNecTotals t;
    // The output routine reports failure and the dialog gives the reason.
    EXPECT_FALSE(agricNecOutput(o, t));
    EXPECT_EQ(dialogs->last(), kNoAgricRecords);
}

} // namespace
