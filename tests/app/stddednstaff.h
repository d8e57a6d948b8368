#pragma once
// The standard deductions of a company made by the take-on run (tests/support/payruncompany.h),
// in the payment currency of the test's parameter ("N", "A" or "E"): pension, NSSA, the council
// levy, union dues and funeral insurance worked out automatically as System Settings and Company
// Parameters save them, the council's rates as the councils screen stores them, a second pay point,
// and three employees made through their own routine with their deductions saved as Financial
// Details saves them: one with every standard deduction and a medical aid by amounts, one with
// none, one at the second pay point with NSSA alone.
#include "common/startup.h"
#include "company/systemsettings.h"
#include "pensionsettings.h"
#include "db/qvdtmscr.h"
#include "employees/financialdetails.h"
#include "support/payruncompany.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

struct StdDednMember {
    const char* number;
    const char* first;
    bool secondPoint;
    double salary;
    bool all;    // every standard deduction; otherwise NSSA alone
    bool none;   // not even NSSA
};
inline const StdDednMember kStdDednMembers[] = {
    {"    1", "Tendai", false, 20000, true, false},
    {"    2", "Rudo", false, 300, false, true},   // too little for PAYE: a whole net, no rounding carried
    {"    3", "Farai", true, 16000, false, false},
};

class StdDednCompany : public PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString second;   // the second pay point

    QString mode() const { return QString::fromLatin1(GetParam()); }

    // The company taken on in the parameter's currency; the council levy (1.5 % of the employee,
    // 2 % of the company), union dues at 1 % and the first pension fund (5 % and 7 %) worked out
    // automatically, `more` changing further settings before they are saved; funeral insurance
    // (0.5 % and 0.25 %); with US$ paid, the NEC deduction kept in both currencies as the
    // Deduction Codes screen saves it; the second pay point. A failure fails the test: the
    // caller stops on HasFatalFailure().
    void stdDednCompany(const std::function<void(qv::SystemSettings&)>& more = {})
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        saveSettings(*dialogs, [&](qv::SystemSettings& s) {
            s.autonec = QStringLiteral("Y");
            s.f7 = QStringLiteral("Y");
            s.unionpcent = 1;
            firstPensionFund(s);
            if (more)
                more(s);
        });
        if (HasFatalFailure())
            return;
        const QString council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0 where n2nec = ?"), {council});
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        if (mode() != QLatin1String("N"))
            exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 92, 'NEC', 'B') matching (d1comp, d1dedn)"));
        second = QStringLiteral("  2");
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
    }

    // The three employees of kStdDednMembers, on grade G4, paid in cash, with a US$ salary at the
    // cross rate beside the local one when US$ is paid. The one with every deduction pays the
    // medical aid by amounts of his money record (with US$ amounts too when `usdMedicalAid` and US$
    // is paid) and both pension funds when `secondFund`, the first alone otherwise. A failure fails
    // the test: the caller stops on HasFatalFailure().
    void stdDednStaff(bool secondFund, bool usdMedicalAid)
    {
        const bool usdToo = mode() != QLatin1String("N");
        for (const StdDednMember& m : kStdDednMembers) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, m.secondPoint ? second : ppt, QString::fromLatin1(m.first));
            setSalary(number, m.salary, usdToo ? m.salary / 25 : 0,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4', m1deductfun = '%1'").arg(m.all ? "Y" : "N"));
            if (m.all) {
                exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medmember = 'Y', m1self = 'Y' where m1comp = 'ABC' and m1number = ?"), {number});
                exec(QStringLiteral("update qvmoney set m2medaide = 20, m2medaiddep = 5, m2medaidc = 30 where m2comp = 'ABC' and m2number = ?"), {number});
                if (usdToo && usdMedicalAid)
                    exec(QStringLiteral("update qvmoney set m2nstmedaide = 3, m2nstmedaidc = 4 where m2comp = 'ABC' and m2number = ?"), {number});
            }
            qv::dm().ibquorin.commit();
            ASSERT_TRUE(qv::a003startup());
            qv::FinancialRecord r;
            ASSERT_TRUE(qv::readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.paynec = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.unionfl = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.whichunion = QStringLiteral("A");
            r.penfl = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = qv::autopenCode(m.all, true, secondFund);
            if (m.none)
                r.nssafl = QStringLiteral("N");
            ASSERT_TRUE(qv::saveFinancialRecord(QStringLiteral("ABC"), number, r, qv::FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
            qv::dm().ibquorin.commit();
            ASSERT_TRUE(qv::a003startup());
        }
    }
};

} // namespace qvtest
