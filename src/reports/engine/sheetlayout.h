#pragma once
// A plain spreadsheet layout for the report engine: heading lines of fixed texts, one line of
// column headings and one detail line per row, each column at its own print position, so that
// the engine's spreadsheet output (reportoutput.h) gives one cell per column. Text columns print
// the field as it is; amount columns print the number plainly (no mask: "1234.5", "0") or with
// the column's mask; an optional last line of fixed texts (a totals line) follows the rows.
#include "reports/engine/reportlayout.h"

#include <QStringList>
#include <vector>

namespace qv {

struct SheetColumn {
    SheetColumn(QString h, QString f, bool amt = false, QString m = {}) : head(std::move(h)), field(std::move(f)), amount(amt), mask(std::move(m)) {}
    SheetColumn(const char* h, const char* f, bool amt = false) : SheetColumn(QString::fromLatin1(h), QString::fromLatin1(f), amt) {}
    QString head;
    QString field;
    bool amount = false;
    QString mask;        // amounts: "" prints the number plainly
};

struct SheetDesign {
    QString name;
    bool landscape = false;
    std::vector<QStringList> headings;   // lines of cells above the column headings
    std::vector<SheetColumn> columns;
    QStringList lastLine;                // cells of a line after the rows ("" none)
};

// The number as the sheets print it without a mask.
QString plainAmount(double v);

rep::LayoutPtr sheetLayout(const SheetDesign& design);

} // namespace qv
