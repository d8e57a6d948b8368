#pragma once
// Layouts made from a table of columns: each column a caption (two heading lines), the field it
// prints, its mask and whether it is summed. One builder walks the table into the printed layout
// (page headings, a pay-point group with "Employees" and "Pay Point Totals", the company totals
// and the end line) and one into the spreadsheet layout (a title line, a heading line, a line per
// row and the totals line). The deduction, pension and salary reports of the Common Reports are
// made this way.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <vector>

namespace qv {

struct LayoutColumn {
    QString name;        // element names: qrh1/qrh2 + name (headings), qrd (detail), qrg (pay point), qrs (company)
    QString head1, head2;
    QString field;
    QString mask;        // "" a text column
    bool summed = false;
    double width = 60;
};
using LayoutColumns = std::vector<LayoutColumn>;

inline const QString kColumnMoney = QStringLiteral("##,###,###,##0.00");
inline const QString kColumnSheetMoney = QStringLiteral("##0.00");

// The printed layout: landscape A4; the pay-point group header "dtbppt" on the fields "ppt" and
// "pptdesc"; its footer with "Employees" and the count, "Pay Point Totals" and the sums; the summary
// with "Company Totals". The title label is `qrlhead`, the conversion caption `qrlusd`, free lines
// under it `qrlnote` and `qrlcurrency` (empty).
rep::LayoutPtr columnPrintedLayout(const QString& objectName, const QString& title, const LayoutColumns& cols);
// The spreadsheet layout: title line (program, version, company, pay date, `qretitle`, "Run on",
// date, time), the column headings (head1 and head2 joined by a blank), a line per row and the
// summary line ("Company Totals", the count, "Employees Printed" and the sums of the summed
// columns, which stand from the fourth column on).
rep::LayoutPtr columnSheetLayout(const QString& objectName, const QString& title, const LayoutColumns& cols);

// The pieces every spreadsheet layout is made of, for builders whose columns are not a
// `LayoutColumns` table. `sheetFrame`: the layout with its title line (as above) and the empty
// bands "chb" (headings), "dtb" (a line per row) and "sb" (totals). `addSheetColumn`: column
// `column` (from 0, `kSheetColumnWidth` apart) with its heading `qreh<name>`, its detail `qred<name>`
// (a text when `mask` is empty, else a number) and, when `summed`, its total `qres<name>`; the
// detail element is returned for a caller that computes it. `addSheetTotalsCaptions`: the totals
// line's "Company Totals", the count of rows and "Employees Printed" in the first three columns.
inline constexpr double kSheetColumnWidth = 50;
rep::LayoutPtr sheetFrame(const QString& objectName, const QString& title);
rep::Element& addSheetColumn(rep::Layout& l, int column, const QString& name, const QString& head, const QString& field,
                             const QString& mask, bool summed);
void addSheetTotalsCaptions(rep::Layout& l);
// A cell of its own at the end of a sheet's title line (after the frame's eight): the company's
// NEC number of the council and union sheets, say. Nothing is added for an empty text.
void addSheetTitleCell(rep::Layout& l, const QString& name, const QString& text);

} // namespace qv
