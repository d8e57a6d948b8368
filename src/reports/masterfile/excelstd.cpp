/*
 * Turns one of the form's three layouts into a report sheet and writes it as a spreadsheet file.
 * The heading cells become labels with their text fixed while the sheet is built; the detail cells
 * become elements whose text is worked out for the row the table stands on when the engine
 * renders. The adapter class lets the engine step through the table directly, so the rows are not
 * copied first.
 */
#include "reports/masterfile/excelstd.h"

#include "common/context.h"
#include "common/excel.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/table.h"
#include "reports/engine/reportoutput.h"

#include <memory>

namespace qv {

namespace {

// The data set of a layout as the engine's cursor.
class ExcelStdTableRows : public rep::RowSource {
public:
    explicit ExcelStdTableRows(Table& t) : t_(t) {}
    void first() override
    {
        // The table may still be closed when the engine starts, so it is opened before the move to
        // the first row.
        t_.ensureOpen();
        t_.first();
    }
    bool eof() const override { return t_.eof(); }
    void next() override { t_.next(); }
    QVariant value(const QString& field) const override { return t_.field(field).asString(); }

private:
    Table& t_;
};

QString excelStdCellText(const ExcelStdCell& cell, Table* dataSet)
{
    // A cell's function wins over its field, and the field over its fixed text; a field cell
    // without a data set falls back to the text.
    if (cell.value) return cell.value();
    if (!cell.field.isEmpty() && dataSet) return dataSet->field(cell.field).asString();
    return cell.text;
}

// A line of cells as a band: the cells that are on, one position each.
void addCells(rep::Band& band, const std::vector<ExcelStdCell>& cells, Table* dataSet, bool fixed)
{
    int column = 0;
    for (const ExcelStdCell& cell : cells) {
        if (!cell.enabled) continue;
        const QString name = QStringLiteral("c%1").arg(column);
        // The name and the position use the same number, and a switched-off cell takes none: with
        // the second of three cells off, the others become c0 at 0 and c1 at 10.
        const double left = 10.0 * column++;
        if (fixed || (!cell.value && cell.field.isEmpty())) {
            band.add(rep::Element::label(name, left, 0, fixed ? excelStdCellText(cell, dataSet) : cell.text, 10));
            continue;
        }
        rep::Element e = rep::Element::text(name, left, 0, QString(), 10);
        // The cell is captured by copy because the lambda outlives this loop. It reads the table
        // itself, which works because the engine's row source moves that same table.
        e.calc = [cell, dataSet](const rep::RowSource&) { return QVariant(excelStdCellText(cell, dataSet)); };
        band.add(e);
    }
}

} // namespace

void b300writeexcel()
{
    // The form goes when this routine ends, whatever happens.
    std::unique_ptr<Tqvexcelstd> form = std::move(currentSession().excelForm());
    // The form was moved out of the session above, so a second call without a new form ends here.
    if (!form) throw ExportError(QStringLiteral("There is no Standard Excel Input File to write"));
    const int report = ctx().reportno;
    ExcelStdLayout& layout = (report == 23 || report == 24) ? form->QuickRep3 : (report == 1 || report == 21) ? form->QuickRep2 : form->QuickRep1;
    currentSession().lastExcelReport() = layout.name;

    rep::Layout sheet(layout.name);
    addCells(sheet.addBand(QStringLiteral("title"), rep::BandKind::Title, 12), layout.title, layout.dataSet, true);
    std::unique_ptr<ExcelStdTableRows> rows;
    if (layout.dataSet) {
        // Held outside this block because the sheet has just a raw pointer to it, and it must last
        // until the render below.
        rows = std::make_unique<ExcelStdTableRows>(*layout.dataSet);
        sheet.rows = rows.get();
        addCells(sheet.addBand(QStringLiteral("detail"), rep::BandKind::Detail, 12), layout.detail, layout.dataSet, false);
    }
    const rep::Document doc = rep::render(sheet, false);
    const QString path = vars().outfilepath;
    QString error;
    if (!rep::writeCsv(doc, path, &error)) throw ExportError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
}

} // namespace qv
