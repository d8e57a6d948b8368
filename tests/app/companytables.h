#pragma once
// The tables of the company database that the whole-run tests compare before and after a run.
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <map>

namespace apptest {

using Rows = std::map<QString, QStringList>;   // table -> its company rows, each as text, sorted

// Every user table of the database, sorted.
inline QStringList allTables()
{
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                                        "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

} // namespace apptest
