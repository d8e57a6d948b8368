#pragma once
// Small helpers the period sources share: the database, the company's code and the flag test. A
// source names the ones it uses (`using periodhelp::db;` in its file-local namespace).
#include "common/context.h"
#include "db/qvdtmscr.h"

#include <QString>

namespace qv::periodhelp {

inline Database& db() { return dm().ibquorin; }

inline QString comp() { return ctx().c2comp; }

// The stored flag, without its blanks, is the letter.
inline bool is(const QString& s, const char* v) { return s.trimmed() == QLatin1String(v); }

} // namespace qv::periodhelp
