// The names of the uniform items.
#include "codes/uniformtitles.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

// Keeps the seven item titles in one static array shared by all callers. h187settitles fills it
// from the defaults and the company's own rows, and uniformTitle reads it by item number. The
// titles start empty and do not follow a change of c2comp, so the fill must run again for another
// company.
std::array<QString, 7>& uniformTitles()
{
    static std::array<QString, 7> titles;
    return titles;
}

QString uniformTitle(int item)
{
    if (item < 1 || item > 7) return QString();
    return uniformTitles()[size_t(item - 1)];
}

QString h190readtitle(int item)
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select T3NAME from QVTITLE where T3COMP = ? and T3TYPE = ? and T3CODE = 'Uni'"),
        {c.c2comp, QString::number(item)});
    if (!q.next()) return QString();
    c.foundflag = QStringLiteral("Y");
    return q.value(0).toString().trimmed();
}

void h187settitles()
{
    static const char* const kDefaults[7] = {"Shoes", "Overalls", "Hat", "Shirt", "Boots", "Gloves", "Coat"};
    std::array<QString, 7>& titles = uniformTitles();
    for (int i = 0; i < 7; ++i) {
        titles[size_t(i)] = QString::fromLatin1(kDefaults[i]);
        const QString title = h190readtitle(i + 1);
        // An empty result can mean no row or a blank name; only foundflag tells them apart.
        if (ctx().foundflag == QLatin1String("Y")) titles[size_t(i)] = title;
    }
}

} // namespace qv
