#pragma once
// Calculation release stamps: the release of the running program, and the stamps stored on the
// company-total rows read back into the flags that the calculation, report and conversion
// routines test.
#include <QString>
#include <QStringList>
#include <array>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Decision rules (no database, no context)
// ---------------------------------------------------------------------------------------------

// The release number of a file version: its first nine characters.
QString releaseOf(const QString& fileVersion);
// A 2025 period paid by a release of the newer PAYE rule: 7.9.1 to 7.9.8, 7.9.9.1, 7.9.9.10 to
// 7.9.9.12 and 7.9.9.2 to 7.9.9.9, not 7.9.9.13 to 7.9.9.19. The digits tested are the 1st, 3rd,
// 5th and 7th characters and the one after the 7th (the second digit of a two-digit last part); a
// character past the end reads as a blank.
bool isNewPayeRule(const QString& stamp);
// A stamp of an old release: 5th character "1" and 7th "1" or "2".
bool isOldRelease(const QString& stamp);

// The client companies whose first three 2024 periods are always treated as paid before ZiG:
// company codes from the setting "Clients/PreZigCompanies" (comma separated; empty by default).
bool isPreZigCompany(const QString& comp);

// ---------------------------------------------------------------------------------------------
// Routines on the company context and the data module
// ---------------------------------------------------------------------------------------------

void a40release();
void z70version();
void z77payeversion();
void z81wcifversion();

} // namespace qv
