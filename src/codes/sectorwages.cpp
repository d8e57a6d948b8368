/*
 * Loads one sector's minimum wages into the shared wage table and, when asked, posts them as
 * grades. Every loader ends in loadSectorWages, which empties the table, chooses the amounts by
 * pay date, fills the columns, sets the codes and then posts. That order matters, because posting
 * reads the codes and amounts back from the table. Textile branches off early since it chooses by
 * pay frequency. The steps pass data through the context and shared variables rather than through
 * return values.
 */
#include "codes/sectorwages.h"

#include "codes/codehelpers.h"
#include "codes/minwagegrades.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/sharedvars.h"
#include "common/texthelpers.h"

namespace qv {

namespace {

using texthelpers::is;
using codehelpers::kPositions;

// True when the pay date is on or after `effective` ("dd/mm/yyyy").
bool payDateFrom(const char* effective)
{
    // z17comparedates takes its dates from datetext and datetext2 and answers in worknumber, so a
    // call here overwrites all three.
    Context& c = ctx();
    c.datetext = c.c2paydate;
    vars().datetext2 = QString::fromLatin1(effective);
    z17comparedates();
    return vars().worknumber == 1;
}

void fill(const wagedata::Set& set)
{
    Context& c = ctx();
    const bool both = is(c.p7flag122, "E") && is(c.q1flag25, "Y");
    // Columns are bits: a set that fills NewMin and MinWage (3) with UsdPortion (8) in bothOnly
    // gives 11 when both currencies are paid, else 3. Columns outside the mask are not written.
    const unsigned cols = set.fills | (both ? set.bothOnly : 0u);
    int pos = 0;
    for (const wagedata::Amounts& a : set.rows) {
        // Positions count from 1, and rows beyond the size of the table are dropped.
        if (++pos > kPositions)
            break;
        Context::NecWage& w = c.necwagetable[size_t(pos)];
        if (cols & wagedata::NewMin)
            w.newmin = a.newmin;
        if (cols & wagedata::MinWage)
            w.minwage = a.minwage;
        if (cols & wagedata::HortMin)
            w.hortmin = a.hortmin;
        if (cols & wagedata::UsdPortion)
            w.usdportion = a.usdportion;
        if (cols & wagedata::FixedRtgs)
            w.fixedrtgs = a.fixedrtgs;
        if (cols & wagedata::LastMineUsd)
            w.lastmineusd = a.lastmineusd;
    }
}

void setCodes(std::span<const char* const> codes)
{
    Context& c = ctx();
    int pos = 0;
    for (const char* code : codes) {
        if (++pos > kPositions)
            break;
        // Codes are held right-justified to six characters, so "a1" becomes "    a1".
        c.necwagetable[size_t(pos)].grade = QString::fromLatin1(code).rightJustified(6, QLatin1Char(' '));
    }
}

QString gradeName(const wagedata::Sector& s, const QString& code, int pos)
{
    switch (s.naming) {
    case wagedata::Naming::Padded:
        return QStringLiteral("Grade ") + code;
    case wagedata::Naming::MotorA:
        // The number comes from the position, not the code: position 3 is "Grade a3".
        return QStringLiteral("Grade a") + QString::number(pos);
    case wagedata::Naming::Trimmed:
        break;
    }
    return QStringLiteral("Grade ") + code.trimmed();
}

// Posts every position that has a code; the caller's grade is kept.
void postGrades(const wagedata::Sector& s)
{
    Context& c = ctx();
    // The posting steps work through the context, where m1grade is the caller's current grade, so
    // it is saved here and put back after the loop.
    const QString kept = c.m1grade;
    for (int pos = 1; pos <= kPositions; ++pos) {
        const QString code = c.necwagetable[size_t(pos)].grade;
        // The first empty code ends the posting, so codes must fill the positions without a gap. A
        // sector without codes posts nothing.
        if (code.isEmpty())
            break;
        takeWagePosition(pos, gradeName(s, code, pos));
        f134postgrade();
    }
    c.m1grade = kept;
}

void loadTextile(const wagedata::Sector& s)
{
    Context& c = ctx();
    if (!payDateFrom(wagedata::textileEffective))
        return;   // no table before February 2023: no codes, nothing posted
    const bool weekly = is(c.c2paid, "W");
    const bool monthly = is(c.c2paid, "M");
    if (weekly)
        fill(wagedata::textileWeeklySet());
    else if (monthly)
        fill(wagedata::textileMonthlySet());
    // Set for every pay frequency, so the codes are present even when no amounts were filled.
    setCodes(s.codes);
    // Another pay frequency has no amounts: its grades are recognised but not rewritten with zeros.
    if (is(c.changerates, "Y") && (weekly || monthly))
        postGrades(s);
}

void load(const char* code)
{
    if (const wagedata::Sector* s = wagedata::findSector(QString::fromLatin1(code)))
        loadSectorWages(*s);
}

} // namespace

void loadSectorWages(const wagedata::Sector& s)
{
    Context& c = ctx();
    emptyWageTable();
    const QString code = QString::fromLatin1(s.code);
    if (code == QLatin1String("Tex")) {
        loadTextile(s);
        return;
    }
    if (code == QLatin1String("Agr")) {
        // Both farm flags follow the same date test that picks the amounts below.
        c.farmnewrates = payDateFrom(s.effective);
        c.farm2025 = c.farmnewrates;
    }
    // A sector without a date uses its inForce table; the empty text is tested first so that it
    // never reaches the date comparison.
    const bool inForce = *s.effective == '\0' || payDateFrom(s.effective);
    fill(inForce ? s.inForce : s.earlier);
    if (code == QLatin1String("Fur")) {
        // Runs after fill, so this fixed portion replaces any US$ portion that the rows brought
        // for the first 15 positions.
        for (int pos = 1; pos <= 15; ++pos)
            c.necwagetable[size_t(pos)].usdportion = wagedata::furnitureUsdPortion;
    }
    setCodes(s.codes);
    if (is(c.changerates, "Y") || s.postsAlways)
        postGrades(s);
}

void runSectorLoader(const QString& sector)
{
    if (const wagedata::Sector* s = wagedata::findSector(sector))
        loadSectorWages(*s);
}

void f126mininggrades() { load("Min"); }
void f132farmgrades() { load("Agr"); }
void f143horticulture() { load("Hor"); }
void f139timber() { load("Tim"); }
void f517lumber() { load("Lum"); }
void f147truckrates() { load("Tra"); }
void f567engineering() { load("Eng"); }
void f504construction() { load("Con"); }
void f520furniture() { load("Fur"); }
void f525textile() { load("Tex"); }
void f267commercialrates() { load("Com"); }
void f176plasticwages() { load("Pla"); }
void f507motorindustry() { load("Mot"); }
void f503kapenta() { load("Kap"); }
void f514agro() { load("Ago"); }
void f510teaandcoffee() { load("Tea"); }

} // namespace qv
