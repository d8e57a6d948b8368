#pragma once
// Currency mode and currency usage: which currency each period of the viewed tax year was paid
// in, the year's summary switches, the captions that name a mode, whether an allowance code is
// paid in US$ in a period, conversion rates and the final FDS marks per currency.
//
// Usage letters: "N" all in the local currency, "A" all in US$, "E" both currencies, "C" (any
// other) the local part is a percentage of the US$ gross; "B" as a year's mode: periods differ.
#include <QString>
#include <array>
#include <functional>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Decision rules (no database, no context)
// ---------------------------------------------------------------------------------------------

// The letter a company-total row without one is given: "N" when the period's cross rate is 1 or
// less or the year is before 2019; "A" when the company mode and the year's mode are both "A";
// "C" when the company mode is "C"; otherwise "E".
QString decideUsageLetter(double periodcrossrate, int viewyear, const QString& p7flag122,
                          const QString& periodmode);
// The year's mode after one more period: the first letter, "B" as soon as one differs.
QString nextPeriodMode(const QString& periodmode, const QString& letter);
// "X" none in "A" or "E" yet; "A" / "E" only that letter met; "Y" both met.
QString nextUsageSummary(const QString& summary, const QString& letter);
// Usage of a range: "Y" US$ only; "Z" US$ and local-only periods; "N" some period in both
// currencies or by percentage.
QString nextRangeUsage(const QString& rangeusage, const QString& letter);
// True unless the year's mode is "N" or "A" and equals the company mode.
bool isMixedCurrency(const QString& periodmode, const QString& p7flag122);

// Captions of a mode letter: the company-mode caption (a54currentcurrency) or the caption of
// the letter used in a period (a53currencyused). `p7nstamt` gives the percentage of mode "C".
QString modeCaption(const QString& letter, double p7nstamt, bool usedInPeriod);
QString companyModeCaption(const QString& p7flag122, const QString& q1flag57, const QString& q1flag1,
                           double p7nstamt, const QString& sectorname);

// Whether allowance `code` is paid in US$ in a period (b23currencyused): "Y" or "N".
struct CodeCurrencyInput {
    int code = 0;
    QString usage;        // U: the period's usage letter
    QString separate;     // S: the period's separate-currencies mark
    QString type;         // K: the code's type letter
    QString usdflag;      // F: the code's US$ flag
    int maxallowcode = 0; // M: the highest ordinary allowance code of the year
    QString q1flag60;
};
QString codeInUsd(const CodeCurrencyInput& in);

// Whether the viewed period's final FDS run is required (a357checkforzero): false when its mark
// in the settings is "Z" (not required).
bool finalRunRequired(const QString& c3sem, const QString& c3zfinalfds, const QString& finalfds1,
                      const QString& finalfds2, const QString& finalfdsusd);

// The final FDS marks as the settings record gives them (empty read as "N"); in tax years 2022 and
// 2023 a local-only year marks the US$ run "Z" and a US$-only year the two local runs.
struct FinalFdsMarks {
    QString finalfds1, finalfds2, finalfdsusd;
};
FinalFdsMarks finalFdsMarks(const QString& q1flag68, const QString& q1flag69, const QString& q1flag70,
                            int c2taxyear, const QString& periodmode);

// ---------------------------------------------------------------------------------------------
// Routines on the company context and the data module
// ---------------------------------------------------------------------------------------------

void a312storenstusage();
void a313chkusage(const QString& letter);
void a303currentusd();
void a308locatecotots();
void a169anyrtgs();
void a171anycotots();
void b23currencyused();
void b24separate2024();
void h52moneyused();
void a53currencyused();
void a54currentcurrency();
void a353updatequest();
void a357checkforzero();

} // namespace qv
