// What a bench's run left written, one table at a time, so that two builds can be compared byte
// for byte (the benches' --dump).
#pragma once

#include "db/database.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace benchdump {

// Every row of `table` in `order`, one line each, values separated by "|".
inline void dumpTable(QFile& out, qv::Database& db, const QString& table, const QString& order)
{
    QSqlQuery q = db.exec(QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + order);
    out.write(QStringLiteral("== %1\n").arg(table).toUtf8());
    while (q.next()) {
        QStringList values;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        out.write(values.join(QLatin1Char('|')).toUtf8() + '\n');
    }
}

} // namespace benchdump
