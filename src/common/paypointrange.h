#pragma once
// The company's own pay points, first and last in code order.
#include <QString>

namespace qv {

class Database;

struct PayPointRange {
    QString first, last;   // as stored (right-justified); both empty when the company has none
};

// The lowest and highest pay point of company `comp` on file, leaving out the company-total row
// "999", which is no one's pay point: the whole list a range box starts from.
PayPointRange companyPayPointRange(Database& db, const QString& comp);

} // namespace qv
