// Employee numbers with letters, taken on through the employee take-on save in a company made by the
// take-on run, and paid by pay generation. A number is one employee whatever the case of its
// letters: "   a1" beside "   A1" is refused (at another pay point too), while "   a1" on its own is
// an employee like any other and is paid.
#include "employees/employeetakeon.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class LetterNumbers : public qvtest::PayRunCompany<> {
protected:
    QString grade, second = QStringLiteral("  2");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // A second pay point as the pay-point screen saves it (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        grade = scalar(QStringLiteral("select min(g1grade) from qvgrade where g1comp = 'ABC'")).toString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    TakeOnEntry entry(const QString& number, const QString& payPoint, const QString& surname) const
    {
        TakeOnEntry e;
        e.number = number;
        e.isNew = true;
        e.payDataChanged = true;
        e.surname = surname;
        e.first = QStringLiteral("Tendai");
        e.sex = QStringLiteral("Male");
        e.ppt = payPoint;
        e.cost = cost;
        e.grade = grade.isEmpty() ? QStringLiteral("     1") : grade;
        e.salary = QStringLiteral("10,000.00");
        e.rate = QStringLiteral("0.00");
        e.days = QStringLiteral("22.00");
        e.pmethod = QStringLiteral("Cash");
        e.autos = {QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")};
        e.dedns = {QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")};
        e.birth = QStringLiteral("01/06/1985");
        e.start = QStringLiteral("01/01/2020");
        return e;
    }
    bool save(const TakeOnEntry& e)
    {
        dialogs->clear();
        const bool ok = saveTakeOn(e);
        dm().ibquorin.commit();
        EXPECT_TRUE(a003startup());
        return ok;
    }
    static double count(const char* table, const char* prefix, const QString& number)
    {
        return num(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                   {number});
    }
};

// The second number of another letter case is refused with the number check's message, at either
// pay point, and nothing of it is written; the run pays the one employee.
TEST_F(LetterNumbers, TheSameNumberInAnotherCaseIsRefused)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString upper = QStringLiteral("   A1"), lower = QStringLiteral("   a1");
    ASSERT_TRUE(save(entry(upper, ppt, QStringLiteral("Moyo")))) << dialogs->texts().join('\n').toStdString();
    for (const QString& payPoint : {ppt, second}) {
        EXPECT_FALSE(save(entry(lower, payPoint, QStringLiteral("Dube")))) << payPoint.toStdString();
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Employee Number    a1 terminated on ")}) << dialogs->texts().join('\n').toStdString();
        for (const auto& [t, p] : {std::pair{"qvmaster", "m1"}, {"qvmoney", "m2"}, {"qvdates", "d3"}, {"qvpmaster", "p5"}})
            EXPECT_EQ(count(t, p, lower), 0) << t;
    }
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(count("qvpmaster", "p5", upper), 1);
    EXPECT_EQ(count("qvmtd", "m3", upper), 1);
    EXPECT_GT(money("qvmaster", "m1", upper, "m1net"), 0);
}

// A number with small letters on its own is taken on and paid: his pay-master row, month-to-date
// record and net.
TEST_F(LetterNumbers, ASmallLetterNumberAloneIsPaid)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString lower = QStringLiteral("   a1");
    ASSERT_TRUE(save(entry(lower, second, QStringLiteral("Dube")))) << dialogs->texts().join('\n').toStdString();
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(count("qvpmaster", "p5", lower), 1);
    EXPECT_EQ(count("qvmtd", "m3", lower), 1);
    EXPECT_GT(money("qvmtd", "m3", lower, "m3net"), 0);
    EXPECT_GT(money("qvmaster", "m1", lower, "m1net"), 0);
}

} // namespace
