#pragma once
// Small helpers the company set-up sources share. A source names the ones it uses
// (`using companyhelp::str;` in its file-local namespace).
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace qv::companyhelp {

// The flag holds exactly the letter (no trimming).
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

// Column i of the row, as text without its blanks.
inline QString str(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

} // namespace qv::companyhelp
