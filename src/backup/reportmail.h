#pragma once
// The report e-mail: the PDF of the report just written from the Common Reports screen, sent to
// the maker's fixed report mailbox (a setting, kMailReportSetting, its sender and recipient)
// through the e-mail settings in force. No send-log line is written.
#include <QString>

namespace qv {

// The PDF beside the report's output: `pdffolder`, then `outfilename` with its extension
// `outfileext` (the last one only, case as given) turned into "pdf"; folder names are kept.
QString reportPdfPath(const QString& pdffolder, const QString& outfilename, const QString& outfileext);

// Sends the current report's PDF (ctx().pdffolder, vars().outfilename, ctx().outfileext); a
// failure is "Error Sending Email" and the error text. True when it went.
bool emailreport();

} // namespace qv
