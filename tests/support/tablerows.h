#pragma once
// A table's rows as text on the data module's connection, for comparing what a run left behind
// with what was there before it.
#include "db/qvdtmscr.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace qvtest {

// Every row of `table` as "a|b|c", sorted: money to the cent, a null amount as 0, texts without
// their padding. With `dropEmpty`, a row whose amounts are all nothing is left out.
inline QStringList tableRows(const QString& table, bool dropEmpty)
{
    QStringList out;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + table);
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QStringList cells;
        bool anything = false;
        for (int i = 0; i < rec.count(); ++i) {
            if (rec.field(i).metaType().id() == QMetaType::Double) {
                const long long c = std::llround(q.value(i).toDouble() * 100);
                anything = anything || c != 0;
                cells << QString::number(c);
            } else {
                cells << q.value(i).toString().trimmed();
            }
        }
        if (dropEmpty && !anything) continue;
        out << cells.join('|');
    }
    out.sort();
    return out;
}

} // namespace qvtest
