#pragma once
// The report-name catalogues of the report-selection screens that are not the common reports'
// (those are reports/engine/reporttitles.h): the standard spreadsheet exports (full and short list), the
// standard deduction kinds, the standard deduction reports, the year-to-date return exports and the
// master-file report titles. Each is a set of tables indexed from 1 (index 0 holds nothing) with a
// count of the entries in use that bounds the lists and the step and find operations. A fill
// routine resets its whole catalogue to the defaults first, so entries it does not set keep them.
// File words are taken exactly, trailing blanks included.
#include <QString>
#include <QStringList>

#include <array>

namespace qv {

struct ReportCatalogues {
    static constexpr int kShort = 100;
    static constexpr int kLong = 200;

    // Standard spreadsheet exports: name, staff scope ("C" current, "Y" of the year), range ("Y"
    // the export takes a period range) and file word. Defaults: "", "C", "N", "master".
    std::array<QString, kShort + 1> stdexportnames{}, stdexportscope{}, stdexportrange{}, stdexportfiles{};
    int stdexportcount = 0;
    // Standard deduction kinds and the copy a list box was filled from (0-based).
    std::array<QString, kShort + 1> currstdnames{};
    QStringList currstdpicks;
    int currstdcount = 0;
    // Standard deduction reports; defaults "" and "Quorin".
    std::array<QString, kLong + 1> stddednreportnames{}, stddednreportfiles{};
    int stddednreportcount = 0;
    // Year-to-date return exports; defaults "" and "".
    std::array<QString, kShort + 1> ytdreportnames{}, ytdreportfiles{};
    int ytdreportcount = 0;
    // Master-file report titles by option number (entry 10 is empty: there is no option 10).
    std::array<QString, kShort + 1> moneyreportnames{};
};

ReportCatalogues& reportCatalogues();   // the current session's

// Standard spreadsheet exports: the 24 of the full list, or entries 1, 18 and 19 of it as 1 to 3.
void h30reportnames();
void h31fewnames();
// Step: reportno + 1 below stdexportcount, else 1. Find: the first number whose name equals
// `text`, 1 when none does.
void h32doublestds();
void h33changestds(const QString& text);

// Standard deduction kinds (10 of 100), and a list filled with them (the items, cleared first).
void h34currstddedns();
void h193stddedns(QStringList& items);

void h36stdnames();

// Year-to-date return exports (16 of 100; 1, 4, 5 and 7 empty). The step skips empty entries; the
// find matches only a name that is not empty.
void h40ytdnames();
void h42doubleytds();
void h43changeytds(const QString& text);

// Master-file report titles, entries 1 to 30 by option number.
void h70moneyreports();

} // namespace qv
