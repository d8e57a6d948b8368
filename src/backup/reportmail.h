#pragma once
// The report e-mail: the PDF of the report just written from the Common Reports screen, sent to
// the maker's fixed report mailbox (a setting, kMailReportSetting, its sender and recipient)
// through the e-mail settings in force. No send-log line is written.
#include <QString>

namespace qv {

// The PDF beside the report's output: `pdffolder`, then `outfilename` with its own extension (the
// last, whatever it is) turned into "pdf", as the report output names its PDF; folder names and
// the rest of the name are kept.
QString reportPdfPath(const QString& pdffolder, const QString& outfilename);

// Sends the current report's PDF (in `pdffolder`, ctx().pdffolder when empty, named after
// vars().outfilename); a failure is "Error Sending Email" and the error text. True when it went.
bool emailreport(const QString& pdffolder = {});

} // namespace qv
