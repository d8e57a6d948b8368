#pragma once
// The NEC minimum-wage tables of the sectors, one loader per sector code (p7sector). A loader
// empties the wage table (minwagegrades.h), picks the table in force at the pay date or the one
// before it, fills the table's columns (a column marked for both currencies only when the
// company pays both, p7flag122 "E", with an additional US$ salary, q1flag25 "Y"), sets the grade
// codes and, when changerates is "Y", posts the grades (Mining on every load). The amounts are
// data (sectorwages_data.cpp); the walk below is the same for every sector.
#include <QString>

#include <span>

namespace qv {

namespace wagedata {

// Columns of the wage table.
enum Column : unsigned { NewMin = 1, MinWage = 2, HortMin = 4, UsdPortion = 8, FixedRtgs = 16, LastMineUsd = 32 };

// One position's amounts (a column the table does not fill holds 0 and is not used).
struct Amounts {
    double newmin, minwage, hortmin, usdportion, fixedrtgs, lastmineusd;
};

// One dated table: the columns it fills, those filled only with both currencies, its rows.
struct Set {
    unsigned fills = 0;
    unsigned bothOnly = 0;
    std::span<const Amounts> rows;
};

// How a posted grade is named.
enum class Naming {
    Trimmed,   // "Grade " followed by the code without blanks ("Grade a1", "Grade 1a")
    Padded,    // "Grade " followed by the six-character code (f580setgraderate)
    MotorA     // "Grade a" followed by the number ("Grade a1" .. "Grade a11")
};

struct Sector {
    const char* code;                   // p7sector
    const char* name;
    const char* effective;              // "dd/mm/yyyy"; "" when the table has no date
    Set inForce, earlier;               // pay dates on or after / before the effective date
    std::span<const char* const> codes; // grade codes without their leading blanks (none: no grades)
    Naming naming = Naming::Trimmed;
    bool postsAlways = false;           // Mining: every load posts
};

// The sectors in the order the loader choice compares them.
std::span<const Sector> sectors();
// The sector of a code (exact comparison), nullptr when it has no table.
const Sector* findSector(const QString& code);

// Textile: a table per pay frequency from 01/02/2023, earlier pay dates have none.
extern const char* const textileEffective;
const Set& textileWeeklySet();
const Set& textileMonthlySet();
// Furniture: the US$ portion of every position.
constexpr double furnitureUsdPortion = 90.00;

} // namespace wagedata

// Runs the loader of `sector` (exact code); a code without a table loads nothing.
void runSectorLoader(const QString& sector);
// Loads a sector's table as described above.
void loadSectorWages(const wagedata::Sector& sector);

// The loaders by sector.
void f126mininggrades();     // "Min"
void f132farmgrades();       // "Agr" (sets farmnewrates: pay date on or after 01/06/2025)
void f143horticulture();     // "Hor"
void f139timber();           // "Tim"
void f517lumber();           // "Lum"
void f147truckrates();       // "Tra"
void f567engineering();      // "Eng"
void f504construction();     // "Con"
void f520furniture();        // "Fur"
void f525textile();          // "Tex" (weekly or monthly table by c2paid)
void f267commercialrates();  // "Com"
void f176plasticwages();     // "Pla" (no codes, posts nothing)
void f507motorindustry();    // "Mot"
void f503kapenta();          // "Kap"
void f514agro();             // "Ago"
void f510teaandcoffee();     // "Tea"

} // namespace qv
