#pragma once
// The files the ZIMRA returns hand over: comma-separated text in code page 1252 with CR LF line
// ends (a cell holding a comma or a double quote is quoted, so it stays one cell), and the
// workbook made from such a text, its heading row taken from ZIMRA's template when one is given.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv::zimra {

// One cell / one line of the text (the line with its CR LF).
QByteArray csvCell(const QString& text);
QByteArray csvRow(const QStringList& cells);
// True when every character of the text has a place in code page 1252.
bool fitsCp1252(const QString& text);

// Writes the text to csvPath, makes the workbook beside it (".xlsx") and, with a template, copies
// the first row of the template's first sheet over the workbook's first row. A template that is
// not installed or cannot be read leaves the workbook the text's own heading row; the reason goes
// into `notice` (for the operator's message) and to the console. The text is deleted only once the workbook is in place; on a failure neither
// file is kept and the reason is returned ("" when all went well).
QString deliverWorkbook(const QByteArray& text, const QString& csvPath, const QString& templatePath,
                        QString* workbookPath = nullptr, QString* notice = nullptr);

} // namespace qv::zimra
