// The separate-bonus mark of the pay master row (P5SEPBONUS): the mark the earnings pass leaves for
// the employee is stored, and a later working without a separate bonus clears it again.
#include "payroll/records/paymasterrecord.h"

#include "common/context.h"
#include "employees/currentemployee.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Seeds one employee in QVMASTER, makes him the located one and sets the pay-run state, so that
// the test can call writepaymaster() repeatedly for the same key. mark() then reads the value back
// from the database, trimmed so that a padded column still compares equal.
class PayMasterSepBonus : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", "ABC"}, {"M1NUMBER", "00001"}, {"M1PPT", "  1"},
                                               {"M1IDNO", "63-1234567-X-42"}, {"M1NAME", "Moyo"}, {"M1FIRST", "Tendai"},
                                               {"M1CURRENT", "Y"}});
        commit();
        Context& c = ctx();
        c.m1number = QStringLiteral("00001");
        e51locatemaster();
        // A fatal failure in SetUp makes gtest skip the test body, so no mark is tried without a
        // located employee.
        ASSERT_EQ(c.foundflag, QStringLiteral("Y"));
        c.c3finalfds = QStringLiteral("N");
        c.m1current = QStringLiteral("Y");
        paygen().callmode = QStringLiteral("C");
        paygen().currentpay = QStringLiteral("Y");
    }

    QString mark()
    {
        commit();
        return scalar(QStringLiteral("select p5sepbonus from qvpmaster where p5comp = 'ABC' and p5number = '00001'"))
            .toString()
            .trimmed();
    }
};

TEST_F(PayMasterSepBonus, MarkIsStoredAndCleared)
{
    // The cases share one pay master row that is not removed between them, so their order counts:
    // the second has to overwrite the "Y" of the first with "N", and the fourth does the same
    // outside a separate run.
    struct Case {
        const char* separaterun;
        const char* mark;
    } cases[] = {{"Y", "Y"}, {"Y", "N"}, {"N", "Y"}, {"N", "N"}};
    for (const Case& k : cases) {
        ctx().c2f6 = QLatin1String(k.separaterun);
        payemp().sepbonusmark = QLatin1String(k.mark);
        ASSERT_TRUE(writepaymaster());
        EXPECT_EQ(mark(), QLatin1String(k.mark)) << "separate run " << k.separaterun << ", mark " << k.mark;
    }
}

} // namespace
