#pragma once
// Loading the PAYE band set of a tax year into the band variables of the context ("PAYE bands
// and tax years" in common/context.h). The PAYE preparation loads the set before each working;
// the Tax Tables screen calls the year routines directly to show a set.
//
// Inputs: viewyear, semester, taxcurrency ("U" the US$ set, "Z" the local one), taxpaid (set
// from c2paid or the employee's pay point by e183whenpaid), c2taxyear, c2paydate, q1flag41,
// periodmode, yr2022to2024, zwgonly.
//
// A tax year after the last built-in one works with the last built-in year's tables (carried
// forward: the routine runs with viewyear set to that year, and viewyear is given back).
// A tax year before the first built-in one is never worked with empty or stale bands: the load clears
// every band, rate and limit, reports the year in msgtext and returns false, and the caller stops.
#include <QString>

namespace qv {

// The first and last tax year with built-in tables; whether a year has tables of its own; whether
// it has tables to work with (its own, or the last built-in year's carried forward).
int firstTaxTableYear();
int lastTaxTableYear();
bool hasBuiltInTaxTables(int year);
bool hasTaxTables(int year);
// The year whose tables a year works with (itself, or the last built-in year); 0 when none.
int taxTableYearOf(int year);
// True for a year after the last built-in one (its tables are the last built-in year's).
bool taxTablesCarriedForward(int year);
// "This version has no PAYE tax tables of its own for the tax year <year>: the <last> tables are
// carried forward and used for <year>"
QString carriedForwardNote(int year);
// "There are no built-in PAYE tax tables for the tax year <year> ..." (a year before the first).
QString noTaxTablesMessage(int year);

// Loads the set of viewyear: register 1 := c2paydate; bands 1-8 cleared; taxpaid by
// e183whenpaid; then the routine of the year. False (foundflag "N", msgtext naming the year,
// every band, rate and limit 0) when the year has no tables; else true, foundflag "Y".
bool a07thistaxyear();
// a07thistaxyear, and when the year has no tables the operator is told (msgtext) before the
// caller stops. Use it where the bands are first needed.
bool loadTaxYearOrTell();
// Runs the routine of a year directly, as the Tax Tables screen does (the bands are not cleared
// first; a later year runs the last built-in year's); false, with nothing written, when the year
// has no tables.
bool loadYearRoutine(int year);
// splitcredit := taxcredit.
void a64splitcredits();

// The year routines: each writes the set of viewyear chosen by semester, currency and frequency,
// and its limits. They do not clear the bands first.
void a4772015();        // 2015 to 2018
void a4762019();
void a479new2020();
void a490both2021();
void a596both2022();
void a67zim2023();
void a269zim2024();
void a340zim2025();     // 2025 and 2026 (the 2026 budget kept the 2025 bands, credits and limits)
// The bands alone (no limits) of 2023, 2024 and 2025 (2026) for taxcurrency, taxpaid and semester.
void a114change2023bands();
void a295change2024bands();
void a350change2025bands();
// The US$ monthly set of viewyear (the one to 2021, or the one from 2022).
void a5702019usd();
// The 2023 semester-2 local monthly set.
void a125zwl2023sem2();

// The 2022 conversion of a monthly local set for weekly and fortnightly pay: yearmonths and
// yearperiods of semester and frequency, then the upper limits of bands 1-6 times yearmonths /
// yearperiods (to the cent), widths and full-band taxes again. Runs only for taxpaid "W" or "F",
// periodmode other than "N" and "A", and yr2022to2024 set.
void periodpair();
void convert2022();

// Lower limits (1, then the upper limit below + 1) of bands 1-8 and the cumulative tax of bands
// 1-8 from the loaded set, as the Tax Tables screen shows them.
void deriveBandDisplay();

} // namespace qv
