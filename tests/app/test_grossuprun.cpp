// A required net pay grossed up to a basic salary ("Calculate Basic Salary" on the monetary details
// screen) and the employee then paid by the ordinary run with that basic, as the screen does it: the
// run must pay the net the search reached, to the cent, in one currency (mode "N") and in two
// (mode "E"), with the pension credits shared under the 2025 cap (q1flag94 "Y") or not.
#include "app/paystepwiring.h"
#include "common/context.h"
#include "common/session.h"
#include "common/startup.h"
#include "company/takeon.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "payroll/controlaccum.h"
#include "payroll/grossup.h"
#include "payroll/oneemployeepay.h"
#include "payroll/paygen.h"
#include "payroll/paysteps.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "support/fixtures.h"

#include <QDir>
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

class GrossUpRun : public ::testing::TestWithParam<Case> {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    ScopedSession session;
    QString ppt, cost;

    void SetUp() override
    {
        QDir().mkpath(filesFolder());
        progress().setProcessEvents(false);
    }
    void TearDown() override
    {
        dm().closeAll();
        if (dm().ibquorin.isOpen())
            dm().ibquorin.rollback();
        dm().ibquorin.close();
    }

    static void exec(const QString& sql, const QVariantList& binds = {}) { dm().ibquorin.exec(sql, binds); }
    static QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return dm().ibquorin.scalar(sql, binds); }
    static long long cents(long double v) { return std::llround(double(v) * 100); }
    static double money(const char* table, const char* prefix, const char* name)
    {
        return scalar(QStringLiteral("select %3 from %1 where %2comp = 'ABC' and %2number = ?")
                          .arg(QLatin1String(table), QLatin1String(prefix), QLatin1String(name)),
                      {kEmp})
            .toDouble();
    }

    // A company of tax year 2025, paid monthly, cross and market rate 25, in currency mode `mode`,
    // with one employee (a man of 40, on NSSA) asked to take home `zwgnet` and `usdnet`.
    void makeCompany(const QString& mode, const QString& flag94, double zwgnet, double usdnet)
    {
        TakeOnChoices base;
        base.code = QStringLiteral("ABC");
        base.paid = QStringLiteral("M");
        base.taxYear = 2025;
        base.name = QStringLiteral("Acme Trading");
        base.password = QStringLiteral("Se cret");
        const QDate today(2026, 12, 14);
        TakeOnChoices ch = setdefaults(base, takeOnPayDate(2025, QStringLiteral("M"), today));
        ch.paid = QStringLiteral("M");
        ASSERT_TRUE(takeonrun(ch, today)) << dialogs->texts().join('|').toStdString();
        ctx().c2comp = QStringLiteral("ABC");
        ASSERT_TRUE(a003startup()) << dialogs->texts().join('|').toStdString();
        ppt = scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'ABC' and p1ppt <> '999'")).toString();
        cost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7flag122 = ?, p7flag75 = 'Y' where p7comp = 'ABC'"), {mode});
        exec(QStringLiteral("update qvquest set q1flag94 = ?, q1greyrate = 25, q1zwlmargin = 0.01"), {flag94});
        if (mode == QLatin1String("E")) {
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y', q1flag77 = 'N'"));
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        }
        Context& c = ctx();
        c.m1number = kEmp;
        c.m1name = QStringLiteral("Moyo");
        c.m1first = QStringLiteral("Tendai");
        c.m1ppt = ppt;
        c.c7ppt = ppt;
        c.m1cost = cost;
        c.m1current = QStringLiteral("Y");
        c.m1absent = QStringLiteral("N");
        c.m1sex = QStringLiteral("M");
        c.endyr = 0;
        c.enddm = 0;
        f25createmaster();
        const bool two = mode == QLatin1String("E");
        exec(QStringLiteral("update qvmaster set m1salary = ?, m1nstsal = ?, m1idno = '63-123401A11', m1pmethod = 'C', m1nstpmethod = 'C', "
                            "m1rate = 0, m1lrate = 0, m1netreqd = ?, m1zwlnetreqd = ?, m1usdnetreqd = ? where m1comp = 'ABC' and m1number = ?"),
             {zwgnet, two ? usdnet : 0.0, two ? 0.0 : zwgnet, two ? zwgnet : 0.0, two ? usdnet : 0.0, kEmp});
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start) values ('ABC', ?, '01/06/1985', '01/01/2020')"),
             {kEmp});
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
