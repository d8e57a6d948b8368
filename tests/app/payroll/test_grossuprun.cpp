// A required net pay grossed up to a basic salary ("Calculate Basic Salary" on the monetary details
// screen) and the employee then paid by the ordinary run with that basic, as the screen does it: the
// run must pay the net the search reached, to the cent, in one currency (mode "N") and in two
// (mode "E"), with the pension credits shared under the 2025 cap (q1flag94 "Y") or not.
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/grossup.h"
#include "payroll/paygen/oneemployeepay.h"
#include "support/payruncompany.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kEmp = QStringLiteral("00001");

struct Case {
    const char* mode;
    const char* flag94;
    double zwgnet, usdnet;
};

class GrossUpRun : public qvtest::PayRunCompany<::testing::TestWithParam<Case>> {
protected:
    static double money(const char* table, const char* prefix, const char* name) { return PayRunCompany::money(table, prefix, kEmp, name); }

    // A company of tax year 2025, paid monthly, cross and market rate 25, in currency mode `mode`,
    // with one employee (a man of 40, on NSSA) asked to take home `zwgnet` and `usdnet`.
    void makeCompany(const QString& mode, const QString& flag94, double zwgnet, double usdnet)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = ?, p7flag75 = 'Y' where p7comp = 'ABC'"), {mode});
        exec(QStringLiteral("update qvquest set q1flag94 = ?, q1greyrate = 25, q1zwlmargin = 0.01"), {flag94});
        if (mode == QLatin1String("E")) {
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y', q1flag77 = 'N'"));
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        }
        createEmployee(kEmp, ppt, QStringLiteral("Tendai"));
        const bool two = mode == QLatin1String("E");
        exec(QStringLiteral("update qvmaster set m1salary = ?, m1nstsal = ?, m1idno = '63-123401A11', m1pmethod = 'C', m1nstpmethod = 'C', "
                            "m1rate = 0, m1lrate = 0, m1netreqd = ?, m1zwlnetreqd = ?, m1usdnetreqd = ? where m1comp = 'ABC' and m1number = ?"),
             {zwgnet, two ? usdnet : 0.0, two ? 0.0 : zwgnet, two ? zwgnet : 0.0, two ? usdnet : 0.0, kEmp});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        installPaySteps();
    }
};

TEST_P(GrossUpRun, TheRunPaysTheNetTheSearchReached)
{
    const Case& k = GetParam();
    const std::string at = std::string("mode ") + k.mode + " q1flag94 " + k.flag94;
    makeCompany(QLatin1String(k.mode), QLatin1String(k.flag94), k.zwgnet, k.usdnet);
    dialogs->clear();
    // The settings as the run loads them keep the net-pay option off and the 2025 method on; the
    // employee's first step puts the case's switches back for his pay.
    const QString flag94 = QLatin1String(k.flag94);
    installPayStep(QStringLiteral("findpptindex"), [flag94] {
        ctx().p7flag75 = QStringLiteral("Y");
        ctx().q1flag94 = flag94;
        findpptindex();
    });
    ASSERT_EQ(runOneEmployeePay(kEmp, OneEmployeeRun::BasicFromNet), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const GrossUpResult r = grossupresult();
    ASSERT_EQ(runOneEmployeePay(kEmp, OneEmployeeRun::NetPay), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    ASSERT_EQ(r.end, GrossUpResult::End::Tolerance) << at;
    const bool two = std::string(k.mode) == "E";
    EXPECT_EQ(r.twoCurrencies, two) << at;
    // The local net the run pays before its rounding to the rounding amount.
    const double zwgnet = money("QVMTD", "M3", "M3NET") - money("QVMTD", "M3", "M3ROUNDALL");
    if (!two) {
        EXPECT_EQ(cents(money("QVMASTER", "M1", "M1SALARY")), cents(r.basic)) << at;
        EXPECT_EQ(cents(zwgnet), cents(r.computednet)) << at;
        EXPECT_LE(std::fabs(zwgnet - k.zwgnet), 0.01 + 1e-9) << at << ": the run pays " << zwgnet;
    } else {
        EXPECT_EQ(cents(money("QVMASTER", "M1", "M1SALARY")), cents(r.zwgbasic)) << at;
        EXPECT_EQ(cents(money("QVMASTER", "M1", "M1NSTSAL")), cents(r.usdbasic)) << at;
        const double usdnet = money("QVMTD", "M3", "M3NSTNET");
        EXPECT_EQ(cents(usdnet), cents(r.computedusdnet)) << at;
        EXPECT_EQ(cents(zwgnet), cents(r.computedzwgnet)) << at;
        // US$ to a cent; the local currency to the margin, raised to 5 in two currencies.
        EXPECT_LE(std::fabs(usdnet - k.usdnet), 0.01 + 1e-9) << at << ": the run pays US$ " << usdnet;
        EXPECT_LE(std::fabs(zwgnet - k.zwgnet), 5 + 1e-9) << at << ": the run pays " << zwgnet;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GrossUpRun,
                         ::testing::Values(Case{"N", "Y", 20000, 0}, Case{"N", "N", 20000, 0}, Case{"E", "Y", 8000, 500},
                                           Case{"E", "N", 8000, 500}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string("Mode") + i.param.mode + "Flag94" + i.param.flag94;
                         });

} // namespace
