#pragma once
// Small helpers that the code-table routines share: the name case of descriptions, the company
// condition of their filters and a cursor seen without its master link.
#include "db/table.h"

#include <QString>

namespace qv {

// Lower case with the first character in upper case ("HEAD OFFICE" -> "Head office"); "" stays "".
QString nameCase(const QString& text);

// " and (<field> = '<company>')": the current company's condition appended to a filter text.
QString companyAnd(const char* field);

// While it lives, `t` shows every row of its table (its master link is taken off) and its
// filter is off; both are given back afterwards, with the table re-read.
class WholeTable {
public:
    explicit WholeTable(Table& t);
    ~WholeTable();
    WholeTable(const WholeTable&) = delete;
    WholeTable& operator=(const WholeTable&) = delete;

private:
    Table& t_;
    Table* master_;
    QString masterFields_;
    QString filter_;
    bool filtered_;
};

} // namespace qv
