#pragma once
// `count` taxable local allowance codes of the take-on company ABC, for the tests that give one
// employee more allowance lines than a payslip's first column holds: the take-on's own taxable
// codes among 1 to 79, then as many new ones (from 21 on, the company's own codes) as it takes, each
// a code row as the Allowance Codes screen saves one. Fewer than `count` when 21 to 79 run out.
#include "db/qvdtmscr.h"

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <vector>

namespace qvtest {

inline std::vector<int> taxableAllowanceCodes(std::size_t count)
{
    std::vector<int> codes;
    QSet<int> taken;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select a1allow, a1type from qvallow where a1comp = 'ABC' order by a1allow"));
    while (q.next()) {
        taken.insert(q.value(0).toInt());
        if (q.value(1).toString().trimmed() == QLatin1String("T") && q.value(0).toInt() >= 1 && q.value(0).toInt() <= 79 && codes.size() < count)
            codes.push_back(q.value(0).toInt());
    }
    for (int code = 21; code <= 79 && codes.size() < count; ++code)
        if (!taken.contains(code)) {
            qv::dm().ibquorin.exec(
                QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) values ('ABC', ?, ?, ?, 'T', 'N', 'Y')"),
                {code, QStringLiteral("Extra %1").arg(code), QStringLiteral("X%1").arg(code)});
            codes.push_back(code);
        }
    return codes;
}

} // namespace qvtest
