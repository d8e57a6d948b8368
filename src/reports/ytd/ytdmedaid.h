#pragma once
// The year-to-date medical aid contributions of the YTD Standard Deductions screen (reports 83 and
// 93), `Tqvqdymedaid` "Standard Dedns by Period": one line per employee the screen's run wrote into
// the work table (QVASTD: employee, dependants and company contributions of the range, A7AMT1 ..
// A7AMT3), by pay point, with their total; the pay-point and company totals are the sums of the
// lines printed.
#include <QString>

namespace qv {

struct YtdMedaidOptions {
    int reportno = 93;        // 83: the US$ contributions (code 83)
    bool specific = false;    // one medical aid only
    QString society;          // its code
    QString payusd;           // "B" converted to US$, "U" US$ only, else ZWG only
};

// "YTD US$" (83) or "YTD ZWG", then " Medical Aid Contributions".
QString ytdMedaidHeading(int reportno);
// "Only " and the society's name, or " All Medical Aids"; then " US$ Code 83" (83), " Converted US$"
// ("B"), " Just US$" ("U") or " Just ZWG".
QString ytdMedaidCaption(const YtdMedaidOptions& o, const QString& societyName);

// Prints (or writes the spreadsheet of, by ctx().printmode) this company's work-table rows. True
// when the report went out.
bool printytdmedaid(const YtdMedaidOptions& o);

} // namespace qv
