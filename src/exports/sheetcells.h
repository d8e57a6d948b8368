#pragma once
// Cells of the export files: a text that a spreadsheet would take for a formula (it begins with
// "=", "+", "-" or "@", or a tab or carriage return) gets an apostrophe in front, so that opening
// the file never runs it; amounts are never guarded. The employee lists of the exports, the
// shared file-name rule and the writing of a sheet to its path.
#include "reports/engine/sheetlayout.h"

#include <QString>

namespace qv {

QString guardedText(const QString& text);

// The folder and the file name joined as a path: a folder that already ends in a separator (a
// drive's root) gets none added.
QString joinedPath(const QString& folder, const QString& name);

// Renders the design over the rows and writes it as the engine's spreadsheet: under a temporary
// name, put in place when complete (a failure leaves no file of that name). False with the reason.
bool writeSheetFile(const SheetDesign& design, rep::MemoryRows& rows, const QString& path, QString& error);

} // namespace qv
