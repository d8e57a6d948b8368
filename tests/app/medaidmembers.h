#pragma once
// The members of a medical aid in a company made by the take-on run paying both currencies: a
// second pay point as the Pay Points screen saves one, each member through the employee routine at
// his pay point and cost centre, his society, membership and ID numbers as Personal Details keeps
// them and his amounts (local employee, dependants, company, then the same in US$) as Monetary
// Details keeps them; a member without a society is no member.
#include "support/payruncompany.h"

#include <QString>

namespace qvtest {

struct MedAidMember {
    const char* number;
    bool secondPayPoint;   // the second pay point, "  2"
    const char* first;
    const char* medaid;    // the society; empty: no member
    const char* cost;
    double aid[6];
};

class MedAidMembersCompany : public PayRunCompany<> {
protected:
    QString second;

    // The company and `members`; a failure fails the test: the caller stops on HasFatalFailure().
    template <size_t N>
    void makeMembers(const MedAidMember (&members)[N])
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // A second pay point as the Pay Points screen saves one (a code table row).
        second = QStringLiteral("  2");
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        for (const MedAidMember& m : members) {
            const QString number = QString::fromLatin1(m.number);
            const QString held = cost;
            cost = QString::fromLatin1(m.cost);
            createEmployee(number, m.secondPayPoint ? second : ppt, QString::fromLatin1(m.first), QStringLiteral("F"));
            cost = held;
            setSalary(number, 22000, 100, QStringLiteral("m1pmethod = 'C'"));
            // The society, membership number and ID number as the Personal Details screen keeps
            // them; Rudo is no member.
            exec(QStringLiteral("update qvmaster set m1medaid = ?, m1mscheme = 'G', m1medaidno = ?, m1paymedaid = 'A', m1self = 'Y', "
                                "m1medmember = ?, m1idno = ? where m1comp = 'ABC' and m1number = ?"),
                 {QString::fromLatin1(m.medaid), QStringLiteral("MA") + number.trimmed(), *m.medaid ? QStringLiteral("Y") : QStringLiteral("N"),
                  QStringLiteral("63-00") + number.trimmed(), number});
            // The amounts as Monetary Details keeps them.
            exec(QStringLiteral("update qvmoney set m2medaide = ?, m2medaiddep = ?, m2medaidc = ?, m2nstmedaide = ?, m2umedaiddep = ?, "
                                "m2nstmedaidc = ? where m2comp = 'ABC' and m2number = ?"),
                 {m.aid[0], m.aid[1], m.aid[2], m.aid[3], m.aid[4], m.aid[5], number});
        }
    }
};

} // namespace qvtest
