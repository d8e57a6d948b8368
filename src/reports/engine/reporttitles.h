#pragma once
// The titles of the numbered common reports: two catalogues of 200 entries, one for reports over a
// range of periods (callmode "P") and one for the current period (callmode "C"). Each entry has a
// long title (captions and the report-list box) and a short title, the file word that starts the
// output file name. The fill routines reset a catalogue and set its entries; entries 47, 48, 52
// and 55 of the current-period catalogue depend on the request (service letter, net-pay kind) and
// the industry-council caption, so a screen fills the catalogue again each time it sets up its
// report name.
#include <QString>
#include <array>

namespace qv {

struct ReportTitles {
    static constexpr int kEntries = 200;
    // Entries 1..200; entry 0 is not used. An entry not set has an empty title and file word.
    std::array<QString, kEntries + 1> periodreportnames{}, periodreportfiles{};
    std::array<QString, kEntries + 1> currentreportnames{}, currentreportfiles{};
    int periodreportcount = 0;       // entries in use: 160 once filled
    int currentreportcount = 0;      // entries in use: 159 once filled
};
// The catalogues of the current session.
ReportTitles& reportTitles();

// Resets and fills the period-range catalogue.
void h35periodnames();
// Resets and fills the current-period catalogue from neccaption, reportno, netpaykind and the
// request's serviceletter; for report 47 a service with a name of its own puts that name in
// currcaption.
void h45currentnames();
// Step and find over the current-period catalogue: reportno + 1 below the count, else 1; the
// first number whose title equals `title`, else 1.
void h47doublecurrent();
void h48chgcurrent(const QString& title);

// The long and short title of a report in a scope ("P" the period-range catalogue, any other
// letter the current-period one); both catalogues filled first.
QString reportLongTitle(int reportno, const QString& callmode);
QString reportShortTitle(int reportno, const QString& callmode);
// The report name of the Common Reports screen: "Current " and the current-period title for
// callmode "C", "YTD " and the period-range title for any other scope.
QString reportNameCaption(int reportno, const QString& callmode);

// Bank-transfer services. The long name of report 55's service (its file word differs for "V"
// and "W"), and the name of report 47's service; empty for a letter without a name.
QString transferServiceName(const QString& serviceletter);
QString transferServiceFileWord(const QString& serviceletter);
QString report47ServiceName(const QString& serviceletter);

} // namespace qv
