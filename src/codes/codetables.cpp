/*
 * Builds small text pieces and lets a routine search a table regardless of its current view. A
 * WholeTable notes the link and filter on construction and restores them when its scope ends, so
 * read found rows inside that scope.
 */
#include "codes/codetables.h"

#include "common/context.h"
#include "db/filter.h"

namespace qv {

QString nameCase(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString companyAnd(const char* field)
{
    return QStringLiteral(" and (") + QLatin1String(field) + QStringLiteral(" = ") + quoted(ctx().c2comp)
           + QStringLiteral(")");
}

WholeTable::WholeTable(Table& t)
    : t_(t), master_(t.masterSource()), masterFields_(t.masterFields()), filter_(t.filter()), filtered_(t.filtered())
{
    t_.setFiltered(false);
    if (master_)
        t_.setMasterSource(nullptr, QString());
    t_.ensureOpen();
}

WholeTable::~WholeTable()
{
    // An exception escaping a destructor would end the program, so failures stop here.
    try {
        if (master_)
            t_.setMasterSource(master_, masterFields_);
        t_.setFilter(filter_);
        t_.setFiltered(filtered_);
    } catch (...) {
        // The table stays as it is; the next open re-reads it.
    }
}

} // namespace qv
