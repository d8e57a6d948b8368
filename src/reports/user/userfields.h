#pragma once
// The field catalogue of user reports: what a column of type 4 (master file), 6 (dates), 8
// (uniforms) or 9 (pay totals) names by its code. Each entry has its long name, the list text the
// definition screen offers ("n - name"), the field it reads in lower case, the source table it is
// read from and its default printed width; date entries also a short heading, pay totals an upper
// and a lower heading word (an empty upper word prints an empty line).
//
// Rebuilt by h12userfields before every use: the pay-total fields follow the report type in hand
// (userreportdef().reptype): "M" and "S" read the month-to-date totals QVMTD, every other type
// the transaction history QVTRAN. An entry whose field no table holds has an empty field name.
// The uniform item titles are codes/uniformtitles.h.
#include <QString>

#include <array>

namespace qv {

// Source table numbers of an entry.
enum UserFieldSource {
    kSourceMaster = 1,     // QVMASTER
    kSourceMtd = 2,        // QVMTD
    kSourcePayMaster = 3,  // QVPMASTER
    kSourceDates = 4,      // QVDATES
    kSourcePersonal = 5,   // QVPERSONAL
    kSourceTran = 6,       // QVTRAN
    kSourceUniform = 8,    // QVUNIFORM
};

struct UserField {
    QString listText;   // "n - name"
    QString name;       // long name
    QString heading;    // dates: the column heading
    QString upper, lower;   // pay totals: the heading words
    QString field;      // lower case; empty when no table holds one
    int source = 0;
    int width = 0;
};

inline constexpr int kMasterFields = 42;
inline constexpr int kDateFields = 8;
inline constexpr int kUniformFields = 14;
inline constexpr int kPayTotalFields = 38;

struct UserFieldCatalogue {
    std::array<UserField, 43> master{};   // 1 to 42
    std::array<UserField, 11> dates{};    // 1 to 8 (0 to 10 kept)
    std::array<UserField, 15> uniform{};  // 1 to 14
    std::array<UserField, 39> totals{};   // 1 to 38
    std::array<int, 11> typeWidth{};      // default width by field type 1 to 10
};

UserFieldCatalogue& userfields();   // the current session's

// The whole catalogue: masternames, datenames, uniformnames, mtdnames in this order.
void h12userfields();
void h10masternames();
void h26datenames();
void h25uniformnames();
// Pay-total names and headings, then h28mtdfields.
void h27mtdnames();
// Pay-total field names and sources by the report type in hand.
void h28mtdfields();

} // namespace qv
