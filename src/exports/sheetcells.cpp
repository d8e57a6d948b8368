/*
 * Turns a prepared sheet design and its rows into a CSV file: the design becomes a layout, the
 * layout is rendered to a document, and the document is written to the path. The helpers guard
 * single cells and join paths.
 */
#include "exports/sheetcells.h"

#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

QString guardedText(const QString& text)
{
    if (text.isEmpty()) return text;
    const QChar c = text.front();
    if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') || c == QLatin1Char('\t')
        || c == QLatin1Char('\r'))
        return QLatin1Char('\'') + text;
    return text;
}

QString joinedPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool writeSheetFile(const SheetDesign& design, rep::MemoryRows& rows, const QString& path, QString& error)
{
    rep::LayoutPtr l = sheetLayout(design);
    // The layout holds only a pointer, so the rows must outlive the render below.
    l->rows = &rows;
    const rep::Document doc = rep::render(*l, false);
    const QString dir = QFileInfo(path).absolutePath();
    // An existing folder also counts as made.
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("the folder cannot be made");
        return false;
    }
    return rep::writeCsv(doc, path, &error);
}

} // namespace qv
