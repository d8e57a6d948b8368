/*
 * Encodes cells and rows as code page 1252 CSV and turns a finished text into a workbook. Delivery
 * reads the template first, writes the text, converts it, lays the template's headings over the
 * first row and removes the text at the end. Failures in conversion or heading copy remove both
 * files.
 */
#include "returns/zimra/zimrafiles.h"

#include "platform/spreadsheet.h"
#include "reports/engine/reportoutput.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv::zimra {

QByteArray csvCell(const QString& text)
{
    // A comma would otherwise split the cell, and a quote would end it early. The text 5" pipe,
    // blue becomes "5"" pipe, blue".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))) {
        QString q = text;
        q.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return rep::toCp1252(QLatin1Char('"') + q + QLatin1Char('"'));
    }
    return rep::toCp1252(text);
}

QByteArray csvRow(const QStringList& cells)
{
    QByteArray out;
    for (int i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += csvCell(cells[i]);
    }
    return out + "\r\n";
}

bool fitsCp1252(const QString& text)
{
    for (const QChar c : text) {
        // The conversion marks a character it lacks with a question mark, so a genuine one must be
        // skipped or it would count as missing.
        if (c == QLatin1Char('?'))
            continue;
        if (rep::toCp1252(QString(c)) == "?")
            return false;
    }
    return true;
}

QString deliverWorkbook(const QByteArray& text, const QString& csvPath, const QString& templatePath,
                        QString* workbookPath, QString* notice)
{
    // ZIMRA's template only dresses the heading row: one that is not installed (a new
    // installation has none) or cannot be read leaves the text's own headings, and the return
    // goes on; the operator is told why the headings are the program's.
    Workbook templ;
    bool withTemplate = false;
    QString told;
    if (!templatePath.isEmpty()) {
        QString error;
        if (!QFileInfo::exists(templatePath))
            told = QStringLiteral("The template ") + QDir::toNativeSeparators(templatePath)
                   + QStringLiteral(" is not installed: the workbook has the program's own headings");
        else if (!readXlsx(templatePath, templ, &error) || templ.sheets.empty())
            told = QStringLiteral("The template ") + QDir::toNativeSeparators(templatePath) + QStringLiteral(" could not be read (")
                   + (error.isEmpty() ? QStringLiteral("it has no sheet") : error)
                   + QStringLiteral("): the workbook has the program's own headings");
        else
            withTemplate = true;
    }
    if (!told.isEmpty())
        qWarning().noquote() << told;
    // Set even when empty, which clears a text left from an earlier call; it is filled before
    // writing starts, so it also stands when delivery fails.
    if (notice)
        *notice = told;
    const QString xlsx = changeFileExt(csvPath, QStringLiteral(".xlsx"));
    QSaveFile f(csvPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return QStringLiteral("Could not write ") + csvPath;
    QString error;
    Workbook book;
    // The order matters: the workbook is read back only after a successful conversion, and `book`
    // is what the headings are copied into.
    if (!csvToXlsx(csvPath, xlsx, &error) || !readXlsx(xlsx, book, &error) || book.sheets.empty()) {
        QFile::remove(csvPath);
        QFile::remove(xlsx);
        return QStringLiteral("Error converting to xlsx: ") + error;
    }
    if (withTemplate) {
        const Worksheet& t = templ.sheets.front();
        Worksheet& s = book.sheets.front();
        // Covers as many columns as the template has: with eight, cells 1 to 8 of row 1 are
        // replaced and later headings stay. Data rows are not touched.
        for (int c = 1; c <= t.columnCount(); ++c)
            s.setCell(1, c, t.cell(1, c));
        if (!writeXlsx(xlsx, book, &error)) {
            QFile::remove(csvPath);
            QFile::remove(xlsx);
            return QStringLiteral("Error copying columns: ") + error;
        }
    }
    // The text goes only once its workbook is in place.
    QFile::remove(csvPath);
    if (workbookPath)
        *workbookPath = xlsx;
    return QString();
}

} // namespace qv::zimra
