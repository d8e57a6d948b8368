// The cash in lieu of leave of the last three periods (report 58) over two tax years and of a wage
// earner, and the payee index (report 57) of the Common Reports run, beside a second company whose
// employees have the same numbers and ten times the figures: the amounts worked by hand, the index
// rows of this company only, and the scheme list's used mark. Report 58 over the pay run's own
// figures, across a change of tax year too: tests/app/reports/test_payruncommonrecords.cpp.
#include "reports/common/commonrecords.h"
#include "reports/common/commonrun.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "employees/employeenames.h"
#include "support/fixtures.h"
#include "reports/employeenumbers.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using reporttest::E1;
using reporttest::E2;
using reporttest::E3;

class CommonRecords : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
        c.c2period = 3;
        c.yearupdates = 2;
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.absentmode = QStringLiteral("N");
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("002");
        c.printmode = QStringLiteral("P");
        // A salaried company whose leave is 30 days a period, in days as its time is.
        c.c2sw = QStringLiteral("S");
        c.c2leavewa = QStringLiteral("A");
        c.c2lvepp = 30;
        c.c2leavehd = QStringLiteral("D");
        c.c2timehd = QStringLiteral("D");
        c.q1flag36 = QStringLiteral("N");
        commonrun() = CommonRun{};
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k)
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            // By hand: the pay points of two companies in one file.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        struct Emp {
            QString number, pmethod, payeefirst, payeename;
            double days, net;
        };
        const Emp emps[] = {{E1, QStringLiteral("T"), QStringLiteral("Rudo"), QStringLiteral("Chiwara"), 22, 40},
                            {E2, QStringLiteral("C"), QString(), QString(), 0, 600},
                            {E3, QStringLiteral("B"), QString(), QString(), 22, 300}};
        for (const Emp& e : emps) {
            // By hand: two companies' employees under the same numbers, their payees and days
            // chosen for the index and the wage earner's rate.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1salary, m1days, m1net, m1pmethod, m1acnt, m1payeefirst, m1payeename, m1bankamt) values (?, ?, '001', "
                                "'Moyo', 'Tendai', 'Y', 'N', 0, 0, 9999, ?, ?, ?, '123', ?, ?, ?)"),
                 {comp, e.number, e.days, e.net * k, e.pmethod, e.payeefirst, e.payeename, e.net * k});
            // The mark a run before left on his work row.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p5current) values (?, '001', ?, 'Moyo', "
                                "'Q', 'Y')"),
                 {comp, e.number});
        }
        for (int period = 1; period <= 3; ++period) {
            // By hand: two companies' calendars in one file, which no run makes (the take-on gives
            // each company a database file of its own).
            exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3finalfds) values (?, 2025, ?, 'N')"), {comp, period});
            // The salary of the period: 3000, 3300 and 3600 (a leave rate of 100, 110 and 120 a day).
            for (const QString& number : {E1, E2})
                // By hand: the period's pay chosen round for the wage earner's rate in days and
                // in hours, beside the second company's ten times it.
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1netsal) values (?, ?, 2025, ?, ?, ?)"),
                     {comp, number, period, (2700 + 300 * period) * k, (2700 + 300 * period) * k});
        }
        // An index row a run before left.
        exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq, a9number) values (?, 'OLDXX', 1, '    9')"), {comp});
    }

    static long long cents(const QVariant& v) { return std::llround(v.toDouble() * 100); }
};

// A wage earner's expected CILL comes from the period's pay over his days, in the company's unit
// of time: 3600 over 20 days is 180 a day (22.50 an hour of an eight-hour day); 22 days (176
// hours) of it over the 30 days of leave a period is a leave rate of 132, and two days 264.
TEST_F(CommonRecords, CillOfAWageEarnerByTheCompanysTime)
{
    Context& c = ctx();
    c.c2sw = QStringLiteral("W");
    c.m1number = E1;
    c.m1days = 20;
    c.m1rate = 5;
    const struct {
        const char* time;
        double normaltime;
    } cases[] = {{"D", 22}, {"H", 176}};
    for (const auto& k : cases) {
        c.c2timehd = QLatin1String(k.time);
        c.c2hpday = 8;
        c.c2normaltime = k.normaltime;
        EXPECT_DOUBLE_EQ(double(cillexpected(2025, 3, 2)), 264) << k.time;
        EXPECT_DOUBLE_EQ(c.m1rate, 5) << k.time;
    }
}

// Report 57 through the run: an index row for each employee paid by transfer or bank with a net,
// under his payee first name ("First Name Order" "Yes") or payee name, his surname without one
// (the key filled up from his first name); the cash employee has none; the other company's rows
// are untouched and this company's old ones gone.
TEST_F(CommonRecords, Report57IndexesThePayees)
{
    Context& c = ctx();
    c.reportno = 57;
    c.callmode = QStringLiteral("C");
    struct Case {
        const char* order;
        const char* e1name;
    } cases[] = {{"Yes", "Rudo"}, {"No", "Chiwara"}};
    for (const Case& k : cases) {
        CommonRunBoxes boxes;
        boxes.boxes.cmbsalary = QLatin1String(k.order);
        ASSERT_TRUE(preparerun(boxes)) << commonrun().message.toStdString() << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().printcount, 2) << k.order;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a9number, a9alpha, a9amt1 from qvalpha where a9comp = 'ABC' order by a9number"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed() + QLatin1Char(' ')
                        + QString::number(cents(q.value(2)));
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1 ") + payeeKey(QLatin1String(k.e1name), QStringLiteral("Rudo")) + QStringLiteral(" 4000"),
                                     QStringLiteral("3 ") + payeeKey(QStringLiteral("Moyo"), QStringLiteral("Tendai")) + QStringLiteral(" 30000")}))
            << k.order;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'XYZ'")).toInt(), 1);
    }
}

// An employee paid through another carries that employee's cell number on his index row, never
// the one an earlier read left.
TEST_F(CommonRecords, Report57PayeeThroughAnotherTakesHisCell)
{
    Context& c = ctx();
    exec(QStringLiteral("update qvmaster set m1masterman = '    1', m1masteracnt = '77 88' where m1comp = 'ABC' and m1number = ?"), {E3});
    exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values ('ABC', ?, '0772111222')"), {E1});
    exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values ('ABC', ?, '0719999999')"), {E3});
    exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values ('XYZ', ?, '0733333333')"), {E1});
    dm().ibquorin.commit();
    c.p7flag99 = QStringLiteral("Y");
    c.jointcell = QStringLiteral("0000000000");
    c.reportno = 57;
    c.callmode = QStringLiteral("C");
    ASSERT_TRUE(preparerun({})) << commonrun().message.toStdString() << dialogs->texts().join('|').toStdString();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a9number, a9cell, a9acnt, a9field2 from qvalpha where a9comp = 'ABC' order by a9number"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                            q.value(3).toString().trimmed()}
                    .join(QLatin1Char(' '));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1 0772111222 123 Yes"), QStringLiteral("3 0772111222 7788 Other")}));
}

TEST(OptionReader, FieldLetterOfReport44)
{
    const struct {
        const char* box;
        const char* letter;
    } cases[] = {{"PAYE", "P"}, {"Gross", "G"}, {"Net Pay", "N"}, {"Net Basic", "B"}, {"Basic", "B"},
                 {"Allowance", "A"}, {"Deduction", "D"}, {"", "N"}, {"Overtime", "N"}};
    for (const auto& k : cases)
        EXPECT_EQ(fieldletterfromwhat(QLatin1String(k.box)), QLatin1String(k.letter)) << k.box;
}

TEST(MedaidSchemeList, FirstEqualKeyIsMarked)
{
    std::vector<MedaidScheme> list{{QStringLiteral("CIMAS01")}, {QStringLiteral("PSMAS02")}, {QStringLiteral("PSMAS02")}};
    EXPECT_TRUE(markmedscheme(list, QStringLiteral("PSMAS02")));
    EXPECT_EQ(list[0].used, QStringLiteral("N"));
    EXPECT_EQ(list[1].used, QStringLiteral("Y"));
    EXPECT_EQ(list[2].used, QStringLiteral("N"));
    EXPECT_FALSE(markmedscheme(list, QStringLiteral("OTHER01")));
    // A list whose first key is empty is left as it is.
    std::vector<MedaidScheme> empty{{QString()}, {QStringLiteral("CIMAS01")}};
    EXPECT_FALSE(markmedscheme(empty, QStringLiteral("CIMAS01")));
    EXPECT_EQ(empty[1].used, QStringLiteral("N"));
}

} // namespace
