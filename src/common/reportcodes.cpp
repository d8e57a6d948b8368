/*
 * Keeps a company's built-in report rows in line with two fixed tables, and works out tax credits.
 * Each writer walks its table, lets editOrInsert put the dataset into edit or insert state, fills
 * the fields, posts and reopens before the next code, so a repeated call rewrites the same rows
 * instead of adding more. The credit side stands apart: annualTaxCredit picks a figure from its
 * arguments alone, and c19credits feeds it from the shared context and stores the results in the
 * context and shared variables.
 */
#include "common/reportcodes.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/tablehelpers.h"
#include "db/dberror.h"
#include "db/table.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

struct DednCode {
    int code;
    const char* desc;
    const char* shortName;
    const char* usdflag;   // nullptr: the stored flag stays ("N" for a new row)
};
const DednCode kMexpCodes[] = {
    {418, "Medaid Dependents", "Medaid Dep", nullptr},
    {420, "Medical Expenses", "Med Expense", nullptr},
    {421, "Overall Net", "Real Net", nullptr},
    {422, "Original WCIF", "Orig WCIF", "N"},
    {423, "Original US$ WCIF", "Orig US$WCIF", "Y"},
    {424, "Extra WCIF", "Extra WCIF", "N"},
    {425, "Extra US$ WCIF", "Xtra US$WCIF", "Y"},
};

struct AllowCode {
    int code;
    const char* desc;
    const char* shortName;
};
const AllowCode kTaxCreditCodes[] = {
    {419, "Non Taxables", "Non Taxables"},
    {420, "Tax Credit", "Tax Credit"},
    {421, "Overall Gross", "Real Gross"},
    {422, "Total Gross + Ben", "Tot Gr+Ben"},
};

// Positions the table on (company, code): edit when the row exists, insert otherwise. Returns
// true when it existed.
bool editOrInsert(Table& t, const QString& keys, int code)
{
    // The table must be open and is left in edit or insert state, so the caller has to post or
    // cancel. An inserted row has no keys yet, which is why both callers write company and code
    // themselves.
    const QString& comp = ctx().c2comp;
    if (t.locate(keys, {comp, code})) {
        t.edit();
        return true;
    }
    t.insert();
    return false;
}

using tablehelpers::reopen;

} // namespace

// There is no handler here, unlike in c18taxcredit: a DbError ends the loop and reaches the
// caller, with the later codes unwritten.
void c17writemexp(Tqvdtm& d)
{
    Table& t = d.qvdedntbl;
    if (!t.isActive()) t.open();
    for (const DednCode& c : kMexpCodes) {
        const bool existed = editOrInsert(t, QStringLiteral("d1comp;d1dedn"), c.code);
        t.field(QStringLiteral("d1comp")).setString(ctx().c2comp);
        t.field(QStringLiteral("d1dedn")).setInteger(c.code);
        t.field(QStringLiteral("d1type")).setString(QStringLiteral("A"));
        t.field(QStringLiteral("d1desc")).setString(QString::fromLatin1(c.desc));
        t.field(QStringLiteral("d1clear")).setString(Y);
        t.field(QStringLiteral("d1short")).setString(QString::fromLatin1(c.shortName));
        // Codes 422 to 425 have their flag forced on each call. The other three keep a flag
        // already stored and get "N" only when the row is new or the flag is empty.
        if (c.usdflag)
            t.field(QStringLiteral("d1nstflag")).setString(QString::fromLatin1(c.usdflag));
        else if (!existed || t.field(QStringLiteral("d1nstflag")).asString().isEmpty())
            t.field(QStringLiteral("d1nstflag")).setString(N);
        t.field(QStringLiteral("d1percent")).setFloat(0);
        t.field(QStringLiteral("d1cdesc")).setString(QStringLiteral("Yes"));
        t.field(QStringLiteral("d1tdesc")).setString(QStringLiteral("After Tax"));
        t.post();
        reopen(t);
    }
}

void c18taxcredit(Tqvdtm& d)
{
    Table& t = d.qvallowtbl;
    t.setFiltered(false);
    if (!t.isActive()) t.open();
    for (const AllowCode& c : kTaxCreditCodes) {
        // One try per code, so a failure on 420 still lets 421 and 422 be written.
        try {
            const bool existed = editOrInsert(t, QStringLiteral("a1comp;a1allow"), c.code);
            t.field(QStringLiteral("a1comp")).setString(ctx().c2comp);
            t.field(QStringLiteral("a1allow")).setInteger(c.code);
            t.field(QStringLiteral("a1type")).setString(N);
            t.field(QStringLiteral("a1reg")).setString(N);
            t.field(QStringLiteral("a1rate")).setFloat(0);
            t.field(QStringLiteral("a1bigrate")).setFloat(0);
            t.field(QStringLiteral("a1desc")).setString(QString::fromLatin1(c.desc));
            t.field(QStringLiteral("a1clear")).setString(Y);
            t.field(QStringLiteral("a1short")).setString(QString::fromLatin1(c.shortName).left(12));
            t.field(QStringLiteral("a1rdesc")).setString(QStringLiteral("No"));
            t.field(QStringLiteral("a1tdesc")).setString(QStringLiteral("Non Taxable"));
            t.field(QStringLiteral("a1cdesc")).setString(QStringLiteral("Yes"));
            if (!existed || t.field(QStringLiteral("a1nstflag")).asString().isEmpty()) t.field(QStringLiteral("a1nstflag")).setString(N);
            t.post();
        } catch (const DbError&) {
            // Drops the half-filled row before the table is reopened for the next code. The state
            // is tested because the error may have come before edit or insert began.
            if (t.state() == TableState::Edit || t.state() == TableState::Insert) t.cancel();
            dialogs().message(kAllowPostingError + QString::number(c.code));
        }
        reopen(t);
    }
}

// The years 2019 to 2021 must be tested before the general 2010 rule, which would otherwise give
// them 900. In 2020 and 2021 mode "A" wins over the period counts. With counting on, kind "N" and
// count1 6, both years give 75 * 6 = 450; with another kind and count2 3, 2020 gives 2250 and 2021
// gives 18000.
long double annualTaxCredit(int viewyear, int semester, const QString& p7flag122, const QString& periodmode,
                            const PeriodCounts& counts, long double previous)
{
    const QString A = QStringLiteral("A");
    if (viewyear == 2019) {
        if (semester == 1) return 525;
        return p7flag122 == A ? 375 : 3000;
    }
    if (viewyear == 2020) {
        if (periodmode == A) return 375;
        if (counts.counting) return counts.countkind == N ? 75.0L * counts.count1 : 750.0L * counts.count2;
        return semester == 1 ? 5250 : 3750;
    }
    if (viewyear == 2021) {
        if (periodmode == A) return 375;
        if (counts.counting) return counts.countkind == N ? 75.0L * counts.count1 : 6000.0L * counts.count2;
        return 72000;
    }
    if (viewyear >= 2010) return 900;
    return previous;
}

void c19credits(const QString& m1blind, const QString& m1disabled, const PeriodCounts& counts)
{
    Context& c = ctx();
    SharedVars& v = vars();
    // The stored credit goes in as the previous value, so a year before 2010 leaves it unchanged.
    v.annualcredit = annualTaxCredit(c.viewyear, c.semester, c.p7flag122, c.periodmode, counts, v.annualcredit);
    // A credit of 900 gives about 17.3077 a week; workamt keeps that figure and rowamount the
    // result of b10cents.
    const long double weekly = v.annualcredit / 52;
    c.workamt = double(weekly);
    c.rowamount = double(b10cents(weekly));
    // Cleared first so that the credits of the employee handled before do not carry over. Each one
    // that applies is the full annual credit.
    v.blindcredit = 0;
    v.disabledcredit = 0;
    v.eldercredit = 0;
    if (m1blind == Y) v.blindcredit = v.annualcredit;
    if (m1disabled == Y) v.disabledcredit = v.annualcredit;
    // Must run before the test below, which reads yearendage; an age of exactly 55 earns no
    // elderly credit.
    c21yearendage();
    if (v.yearendage > 55) v.eldercredit = v.annualcredit;
}

} // namespace qv
