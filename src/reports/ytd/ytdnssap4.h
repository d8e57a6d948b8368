#pragma once
// The YTD NSSA P4 by currency of the YTD Standard Deductions screen (report 191), `Tqvqdynssae`
// "YTD NSSA P4": one line per employee the screen's run wrote into the work table (QVASTD: NSSA
// earnings A7AMT1, insurable earnings A7AMT2, NSSA contributions A7AMT3, WCIF A7AMT4, all in ZWG),
// with his NSSA number, ID, birth, start and end dates; under the heading the company's SSR number,
// the number of employees paying NSSA and the company WCIF total (the sum of the lines), and the
// council line. The spreadsheet has the columns of the NSSA P4 upload.
#include <QString>
#include <QStringList>

namespace qv {

// "There are 2 NECs - A and B" when the company's council does not pay every council's WCIF
// ("Company Pays all NEC" "N") and the lines belong to two or more councils; "All NECs Printed"
// when it does not pay them all otherwise; else the council's WCIF percentage, code and name.
QString ytdNssaCouncilLine(const QString& payall, const QStringList& councils, const QString& code, const QString& name, double wcif);

// Prints (or writes the spreadsheet of, by ctx().printmode) this company's work-table rows. True
// when the report went out.
bool printytdnssa();

} // namespace qv
