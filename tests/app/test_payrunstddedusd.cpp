// The standard deductions export ("CSV files for Reimport") of a company paying in US$ only: a
// company made by the take-on run (tax year 2025) saved in currency mode "A" through Currency Flags,
// working out pension, the council levy, union dues (two unions) and funeral insurance
// automatically, a medical aid by amounts, three employees made through their own routine (one
// with every standard deduction and the first union, one of the second union, one with NSSA
// alone), a period paid by pay generation and closed by the pay update and the next generated.
// Each kind's current and year-to-date sheets list the figures the run stored in the company's
// currency, US$: the company total is the sum of the printed lines and of the stored figures.
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Qm2Member {
    const char* number;
    const char* first;
    double salary;
    const char* which;   // "A" first union, "B" second union, "" none
    bool all;            // pension, council levy, medical aid and funeral besides NSSA
};
const Qm2Member kQm2Members[] = {
    {"    1", "Tendai", 1500, "A", true},
    {"    2", "Rudo", 900, "B", false},
    {"    3", "Farai", 700, "", false},
};

class Qm2UsdStdExport : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        SystemSettings s;
        ASSERT_TRUE(readSystemSettings(s));
        s.autonec = QStringLiteral("Y");
        s.f7 = QStringLiteral("Y");
        s.unionpcent = 1;
        s.flag75 = QStringLiteral("Y");
        s.unionbpcent = 2;
        s.autopension = QStringLiteral("Y");
        s.pense = 5;
        s.pensc = 7;
        ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        const QString council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0 where n2nec = ?"), {council});
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        for (const Qm2Member& m : kQm2Members) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, ppt, QString::fromLatin1(m.first));
            setSalary(number, m.salary, 0,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4', m1deductfun = '%1'").arg(m.all ? "Y" : "N"));
            if (m.all)
                setUsdMedicalAid(number, 20, 30);
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.paynec = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.unionfl = *m.which ? QStringLiteral("Y") : QStringLiteral("N");
            r.whichunion = *m.which ? QString::fromLatin1(m.which) : QStringLiteral("A");
            r.penfl = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(m.all, true, false);
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        payHistory(1);
    }

};

// Each employee's deductions are the sum of the standard deductions the run stored for him, the
// second union's dues and the US$ medical aid among them, and his net his gross less all he pays.
TEST_F(Qm2UsdStdExport, TheDeductionsAreTheStandardDeductionsStored)
{
    ASSERT_FALSE(HasFatalFailure());
    // By hand: the second union's 2 % of 900.00 is 18.00; the medical aid is the US$ 20.00 entered.
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    2"), "m3uunionb")), 1800);
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    1"), "m3nstmedaide")), 2000);
    for (const Qm2Member& m : kQm2Members) {
        const QString number = QString::fromLatin1(m.number);
        SCOPED_TRACE(number.toStdString());
        long long stored = 0;
        for (const char* col : {"m3nssae", "m3pensione", "m3nece", "m3union", "m3zunionb", "m3uunionb", "m3medaide", "m3nstmedaide", "m3fune",
                                "m3savings"})
            stored += cents(money("qvmtd", "m3", number, col));
        ASSERT_GT(stored, 0);
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3dedns")), stored);
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3gross")) - cents(money("qvmtd", "m3", number, "m3totdedns")),
                  cents(money("qvmtd", "m3", number, "m3net")));
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3totdedns")),
                  cents(money("qvmtd", "m3", number, "m3dedns")) + cents(money("qvmtd", "m3", number, "m3odedns"))
                      + cents(money("qvmtd", "m3", number, "m3paye")));
    }
}

} // namespace
