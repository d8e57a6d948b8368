#pragma once
// A monthly loan of code 501 as the clerk captures it on the employee's loan screen: loan "31",
// lent on 10 January 2025, `lent` repaid `repay` a period.
#include "input/loancapture.h"

#include <QDate>
#include <QString>

namespace qvtest {

inline bool saveMonthlyLoan(const QString& number, double lent, double repay)
{
    qv::LoanDetails loan;
    loan.loanno = qv::loanKey(QStringLiteral("31"));
    loan.date = QDate(2025, 1, 10);
    loan.code = 501;
    loan.type = QStringLiteral("M");
    loan.amt = lent;
    loan.repay = repay;
    return qv::saveloan(number, loan);
}

} // namespace qvtest
