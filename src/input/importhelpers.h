#pragma once
// Small helpers several import types share: dates, the "not on file" text and the creation of an
// employee a file names.
#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "input/importfile.h"
#include "input/importjob.h"

#include <QString>

namespace qv::importhelpers {

inline const QString kNotOnFile = QStringLiteral("employee not on file");

// "dd/mm/yyyy" as "yyyy/mm/dd".
inline QString yearFirst(const QString& ddmmyyyy)
{
    return ddmmyyyy.mid(6, 4) + QLatin1Char('/') + ddmmyyyy.mid(3, 2) + QLatin1Char('/') + ddmmyyyy.left(2);
}

// A date field as "dd/mm/yyyy" (empty when the field is empty); false when the line is refused,
// the field named `what`.
inline bool readDate(const QString& t, const QString& what, import::Plan& p, QString& date)
{
    date.clear();
    if (t.isEmpty()) return true;
    const auto d = import::importDate(t);
    if (!d) {
        p.refuse(what + QLatin1Char(' ') + import::quotedText(t) + QStringLiteral(" is not a date"));
        return false;
    }
    date = *d;
    return true;
}

// A basic employee record for a number the operator chose to create (no commit here).
inline void createEmployee(const QString& number, const QString& name, const QString& ppt)
{
    Context& c = ctx();
    c.m1number = number;
    c.m1name = name;
    c.m1first.clear();
    c.m1midname.clear();
    c.m1cost.clear();
    c.m1grade.clear();
    c.m1ppt = ppt;
    c.m1idno.clear();
    c.m1minwage = c.p7flag85 == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    c.d3birth.clear();
    c.d3start.clear();
    c.d3end.clear();
    c.empage = 0;
    b36newman();
    dm().ibquorin.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER) values (?, ?) matching (M2COMP, M2NUMBER)"),
                       {c.c2comp, number});
}

} // namespace qv::importhelpers
