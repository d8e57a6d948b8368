// The built-in allowance codes, deduction codes and company deduction components, and the routines
// that write them.
#include "codes/systemcodes.h"

#include "codes/allowcodes.h"
#include "codes/codehelpers.h"
#include "codes/dedncodes.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSet>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// A null pointer becomes an empty text, which is how a missing typeCaption reaches the test in
// writeAllow.
QString latin1Text(const char* s) { return s ? QString::fromLatin1(s) : QString(); }
using codehelpers::yesNo;

// ---- allowance codes ------------------------------------------------------------------------

struct BuiltInAllow {
    int code;
    const char* desc;
    const char* shortName;   // the writer keeps the first 12 characters
    const char* type;
    const char* reg;
    const char* clear;
    // Must not be null, unlike the same field of BuiltInDedn: builtInUsdAllowance looks at its
    // first letter directly.
    const char* usd;
    const char* typeCaption;   // nullptr: the caption of the type
};
// Code 93's regular and clear flags and the type captions of 80 and 93 are our own choice.
const BuiltInAllow kBuiltInAllows[] = {
    {80, "US$ Backpay", "US$ Backpay", "T", "N", "Y", "Y", nullptr},
    {93, "Interim Increase", "Interim Incr", "T", "Y", "N", "N", nullptr},
    {94, "Cost of Living", "Hardship", "T", "Y", "N", "N", "Taxable"},
    {95, "US$ Rounding", "US$ Roundall", "T", "Y", "Y", "Y", "Taxable"},
    {100, "US$ Salary", "US$ Sal", "T", "Y", "Y", "Y", "Taxable"},
    {101, "ZWG Roundup", "ZWG Roundup", "N", "N", "Y", "N", "Non Taxable"},
    {102, "US$ Rounddown", "US$ Rounddown", "N", "N", "Y", "Y", "Non Taxable"},
    {103, "US$ Service", "US$ Service", "T", "N", "Y", "Y", "Taxable"},
    {104, "Bfwd ZWG Earnings", "B/F ZWG Earn", "T", "N", "Y", "N", "Taxable"},
    {105, "Bfwd ZWG Benefit", "B/F ZWG Ben", "B", "N", "Y", "N", "Taxable"},
    {106, "Bfwd US$ Earnings", "B/F US$ Earn", "T", "N", "Y", "Y", "Taxable"},
    {107, "Bfwd US$ Benefit", "B/F US$ Ben", "B", "N", "Y", "Y", "Taxable"},
    {108, "Reg Bfwd ZWG Earn", "Reg B/F ZWG", "T", "Y", "Y", "N", "Taxable"},
    {109, "Reg Bfwd US$ Earn", "Reg B/F US$", "T", "Y", "Y", "Y", "Taxable"},
    {110, "ZWG Xmas Bonus", "ZWG Xmas", "X", "N", "Y", "N", "Xmas Bonus"},
    {111, "US$ Xmas Bonus", "US$ Xmas", "X", "N", "Y", "Y", "Xmas Bonus"},
    {408, "Total Benefits", "Total Ben", "B", "N", "Y", "N", "Benefit"},
    {409, "Total Allowances", "Total Allow", "T", "N", "Y", "N", "Taxable"},
    {410, "Gross Pay", "Gross Pay", "T", "N", "Y", "N", "Taxable"},
    {411, "Gross + Benefits", "Gross + Ben", "T", "N", "Y", "N", "Taxable"},
};

// Fills the current-allowance fields of the context and lets f94newallow write from them, so
// whatever allowance the caller had there is replaced. The rate is set to 0 so that none is
// carried over from an earlier code.
void writeAllow(int code, const QString& desc, const QString& shortName, const QString& type, const QString& reg,
                const QString& clear, const QString& usd, const QString& typeCaption)
{
    Context& c = ctx();
    c.allowcode = code;
    c.a1desc = desc;
    c.a1short = shortName;
    c.a1type = type;
    c.regflag = reg;
    c.clearflag = clear;
    c.usdflag = usd;
    c.a1bigrate = 0;
    c.regcaption = yesNo(reg);
    c.clearcaption = yesNo(clear);
    // A caption given by the set wins over the one of the type: code 105 has type "B" but is
    // captioned "Taxable", while code 80 gives none and gets the caption of "T".
    c.typecaption = typeCaption.isEmpty() ? allowTypeCaption(type) : typeCaption;
    f94newallow();
}

// ---- deduction codes ------------------------------------------------------------------------

enum class When { Missing, Always };
struct BuiltInDedn {
    int code;
    const char* desc;
    const char* shortName;
    const char* type;
    const char* clear;
    const char* usd;   // nullptr: not given by the set; written as "N"
    // Missing leaves a row the company already has, with any changes made to it; Always writes the
    // built-in values again on each run of the set. Only writeDedn looks at this field.
    When when;
};

// The deduction check, in the order it writes (409-422 last).
const BuiltInDedn kCheckDedns[] = {
    {81, "US$ NSSA", "US$ NSSA", "P", "N", "Y", When::Missing},
    {82, "US$ NEC", "US$ NEC", "B", "N", "Y", When::Missing},
    {83, "US$ Medaid", "US$ Medaid", "M", "N", "Y", When::Missing},
    {84, "US$ Pension", "US$ Pension", "P", "Y", "Y", When::Missing},
    {93, "Medical Aid", "Med Aid", "A", "N", "N", When::Missing},
    {100, "PAYE", "PAYE", "A", "Y", "N", When::Missing},
    {111, "US$ PAYE", "US$ PAYE", "A", "Y", "Y", When::Missing},
    {113, "2nd Medical Aid", "2nd MedAid", "A", "Y", "N", When::Missing},
    {114, "US$ Loan", "US$ Loan", "A", "Y", "Y", When::Missing},
    {115, "US$ Union", "US$ Union", "B", "Y", "Y", When::Missing},
    {116, "US$ Shorttime", "US$ S/Time", "S", "Y", "Y", When::Missing},
    {117, "US$ NegAll", "US$ NegAll", "A", "Y", "Y", When::Always},
    {118, "US$ NegBfwd", "US$ NegBfwd", "A", "Y", "Y", When::Always},
    {119, "2nd US$ Med Aid", "2nd US$ Med", "A", "Y", "Y", When::Missing},
    {121, "US$ Workmens Comp", "US$ WCIF", "A", "Y", "Y", When::Missing},
    {122, "US$ Manpower Dev", "US$ Mandev", "A", "Y", "Y", When::Missing},
    {123, "US$ Standards Dev", "US$ Stds", "A", "Y", "Y", When::Missing},
    {124, "US$ Funeral", "US$ Funeral", "A", "N", "Y", When::Missing},
    {125, "2nd ZWG Union", "ZWG Union", "B", "N", "B", When::Missing},
    {126, "US$ UnionB", "US$ UnionB", "B", "N", "B", When::Missing},
    {127, "US$ Leave Prov", "US$ Lve Prov", "A", "Y", "Y", When::Missing},
    {128, "3rd US$ Med Aid", "3rd US$ Med", "A", "Y", "Y", When::Missing},
    {129, "4th US$ Med Aid", "4th US$ Med", "A", "Y", "Y", When::Missing},
    {130, "Savings", "Savings", "A", "N", "Y", When::Missing},
    {131, "ZWG PAYE Adjust", "ZWG PAYE Adj", "A", "Y", "N", When::Always},
    {132, "US$ PAYE Adjust", "US$ PAYE Adj", "A", "Y", "Y", When::Always},
    {133, "ZWG PAYE Adjust", "ZWG PAYE Adj", "A", "Y", "N", When::Always},
    {134, "US$ PAYE Adjust", "US$ PAYE Adj", "A", "Y", "Y", When::Always},
    {135, "US$ BF Sundry", "US$ BF Sundr", "A", "Y", "Y", When::Always},
};
// Codes 409 to 411 also exist among the allowances under other names; the two kinds are kept in
// separate tables, so they do not clash.
const BuiltInDedn kTotalDedns[] = {
    {409, "Total Deductions", "Tot Dedns", "A", "Y", "N", When::Missing},
    {410, "Net Pay", "Net Pay", "A", "Y", "N", When::Missing},
    {411, "Net + Benefits", "Net + Ben", "A", "Y", "N", When::Missing},
    {420, "Medical Expenses", "Med Exp", "A", "Y", "N", When::Missing},
    {421, "Overall Net", "Overall Net", "A", "Y", "N", When::Missing},
    {422, "Tot Net/Ben", "Tot Net/Ben", "A", "Y", "N", When::Missing},
};
// The set of 101-111, written unconditionally with US$ flag "N".
const BuiltInDedn kSet101[] = {
    {101, "PAYE Excl Aids", "PAYE", "A", "Y", "N", When::Always},
    {102, "AIDS Levy", "AIDS", "A", "Y", "N", When::Always},
    {103, "Leave Taken", "Leave Taken", "A", "Y", "N", When::Always},
    {105, "Bonus Provision", "Bonus Prov", "A", "Y", "N", When::Always},
    {106, "Leave Provision", "Leave Prov", "A", "Y", "N", When::Always},
    {107, "Leave Recovery", "Leave Rec", "A", "Y", "N", When::Always},
    {108, "Manpower Development", "Mandev Fund", "A", "Y", "N", When::Always},
    {109, "Standards Levy", "Stds Levy", "A", "Y", "N", When::Always},
    {110, "Workmens Comp", "WCIF", "A", "Y", "N", When::Always},
    {111, "US$ PAYE", "US$ PAYE", "A", "Y", "N", When::Always},
};
// Codes 105 and 107 are also in kSet101 with the same names and letters. Here they are written
// only when missing, so running both sets in either order gives the same two rows.
const BuiltInDedn kProvisionDedns[] = {
    {85, "US$ Rounding", " US$ RoundBf", "A", "N", nullptr, When::Missing},
    {86, "Funeral Insurance", " Funeral Ins", "A", "N", nullptr, When::Missing},
    {105, "Bonus Provision", "Bonus Prov", "A", "Y", nullptr, When::Missing},
    {107, "Leave Recovery", "Leave Rec", "A", "Y", nullptr, When::Missing},
};
// The levy lines: the component and the deduction code.
const BuiltInDedn kLevyDedns[] = {
    {108, "Manpower Development", "Mandev Fund", "A", "Y", nullptr, When::Missing},
    {109, "Standards Levy", "Stds Levy", "A", "Y", nullptr, When::Missing},
    {110, "Workmens Comp", "WCIF", "A", "Y", nullptr, When::Missing},
};
const BuiltInDedn kStoresDedn = {20, "Stores", "      Stores", "A", "Y", nullptr, When::Always};
// c37loan501 does its own lookup and does not go through writeDedn, so the When given here is not
// consulted.
const BuiltInDedn kStandardLoan = {501, "Standard Loan", "Std Loan", "M", "N", nullptr, When::Missing};

struct BuiltInComp {
    int code;
    const char* desc;
    const char* shortName;
};
// The leave provision is component 96 here but deduction 106 in the deduction table. Component 86
// doubles as the mark that c32chgleaveprov tests to see whether this set still has to be written.
const BuiltInComp kLeaveComps[] = {
    {86, "Funeral", "Funeral"},
    {96, "Leave Provision", "Leave Prov"},
    {105, "Bonus Provision", "Bonus Prov"},
    {107, "Leave Recovery", "Leave Rec"},
};

// Run this before dednExists: a row hidden by a filter would look missing, and its code would be
// written again.
void dednTableUnfiltered()
{
    Table& t = dm().qvdedntbl;
    t.setFiltered(false);
    t.ensureOpen();
}

// A hit also leaves the table standing on the row found; c32chgleaveprov relies on this to edit
// deduction 106.
bool dednExists(int code)
{
    return dm().qvdedntbl.ensureOpen().locate(QStringLiteral("d1comp;d1dedn"), {ctx().c2comp, code});
}

// Only fills the current-deduction fields of the context; c33writededn or c35writedcomp does the
// writing. The US$ flag is passed separately because some sets leave it open.
void setDedn(const BuiltInDedn& d, const QString& usd)
{
    Context& c = ctx();
    c.dedncode = d.code;
    c.d1desc = latin1Text(d.desc);
    c.d1short = latin1Text(d.shortName);
    c.d1type = latin1Text(d.type);
    c.d1clear = latin1Text(d.clear);
    c.usdflag = usd;
    c.d1percent = 0;
}

// Writes one built-in deduction code as its set gives it; a flag the set leaves open is "N" and
// the percentage of basic is always 0, never what the current-deduction record held before.
// Returns whether it wrote; the table is read again after the write only when `reread`.
bool writeDedn(const BuiltInDedn& d, bool reread = true)
{
    // Rows marked Always skip the lookup altogether, because the test of When comes first.
    if (d.when == When::Missing && dednExists(d.code))
        return false;
    // Code 85 has no flag in its set and gets "N"; code 125 keeps its own "B".
    setDedn(d, d.usd ? latin1Text(d.usd) : N);
    c33writededn(reread);
    return true;
}

// The table is read again once, after the last code written, not after each.
template <size_t Size>
void writeAll(const BuiltInDedn (&set)[Size])
{
    bool wrote = false;
    // writeDedn must stand first in this expression: with wrote in front, the short-circuit would
    // skip every code after the first one written.
    for (const BuiltInDedn& d : set)
        wrote = writeDedn(d, false) || wrote;
    // Makes up for the rereads left out in the loop. One at the end is enough because no set
    // passed here names a code twice, so no lookup depends on a row written moments before.
    if (wrote) {
        Table& t = dm().qvdedntbl;
        t.close();
        t.open();
    }
}

} // namespace

QString builtInAllowName(int code)
{
    for (const BuiltInAllow& a : kBuiltInAllows)
        if (a.code == code) return latin1Text(a.desc);
    return QString();
}

// On false facts is left untouched, so the caller has to test the result before using it.
bool builtInAllowFacts(int code, BuiltInAllowFacts& facts)
{
    for (const BuiltInAllow& a : kBuiltInAllows)
        if (a.code == code) {
            // The order follows the members name, type, reg, usd; the clear flag sits between the
            // last two in the table and is passed over.
            facts = {latin1Text(a.desc), QString::fromLatin1(a.type), QString::fromLatin1(a.reg), QString::fromLatin1(a.usd)};
            return true;
        }
    return false;
}

bool builtInUsdAllowance(int code)
{
    for (const BuiltInAllow& a : kBuiltInAllows)
        if (a.code == code)
            return a.usd[0] == 'Y';
    return false;
}

void f95allow93()
{
    Table& t = dm().qvallowtbl;
    t.setFiltered(false);
    t.ensureOpen();
    for (const BuiltInAllow& a : kBuiltInAllows) {
        // f52read1allow takes its code from the context and answers in foundflag, so the code has
        // to be set first.
        ctx().allowcode = a.code;
        f52read1allow();
        if (ctx().foundflag == Y)
            continue;
        writeAllow(a.code, latin1Text(a.desc), latin1Text(a.shortName), latin1Text(a.type), latin1Text(a.reg),
                   latin1Text(a.clear), latin1Text(a.usd), latin1Text(a.typeCaption));
    }
    t.close();
    t.open();
}

void c30checkdcomp()
{
    dednTableUnfiltered();
    ctx().usdflag = N;
    // Code 103 stands for the whole set of 101-111: when it exists, other codes missing from that
    // set are not filled in by c31compdedns. The call comes before the check's own codes, so a 111
    // written there counts as present below and keeps that set's values.
    if (!dednExists(103))
        c31compdedns();
    writeAll(kCheckDedns);
    // Code 135 is written on each call and sets the flag to "Y"; without this reset it would stay
    // so when 409-422 all exist already.
    ctx().usdflag = N;
    writeAll(kTotalDedns);
}

void c31compdedns()
{
    dednTableUnfiltered();
    writeAll(kSet101);
}

void c34provisiondedns()
{
    dednTableUnfiltered();
    writeAll(kProvisionDedns);
}

void c32chgleaveprov()
{
    Table& comps = dm().qvdcomptbl;
    comps.setFiltered(false);
    comps.ensureOpen();
    // Component 86 is taken as proof that the changeover was done, so a later call neither renames
    // deduction 106 nor writes the components again.
    if (comps.locate(QStringLiteral("d6comp;d6code"), {ctx().c2comp, 86}))
        return;
    dednTableUnfiltered();
    if (dednExists(106)) {
        Table& t = dm().qvdedntbl;
        // Edits the row that dednExists has just located, so nothing may move the table in
        // between. Only the two names change; the type and flags stay as the company has them.
        t.edit();
        t.field("d1desc").setString(QStringLiteral("Leave Provision"));
        t.field("d1short").setString(QStringLiteral("Leave Prov"));
        t.post();
        t.close();
        t.open();
    }
    c38createdcomp();
}

// Writes all four components without looking for existing ones; c32chgleaveprov calls it only
// after finding component 86 absent.
void c38createdcomp()
{
    Context& c = ctx();
    dm().qvdcomptbl.setFiltered(false);
    for (const BuiltInComp& k : kLeaveComps) {
        c.dedncode = k.code;
        c.d1desc = latin1Text(k.desc);
        c.d1short = latin1Text(k.shortName);
        c35writedcomp();
    }
}

void c43checkdcomp()
{
    Context& c = ctx();
    dm().qvdcomptbl.setFiltered(false);
    dednTableUnfiltered();
    for (const BuiltInDedn& d : kLevyDedns) {
        c.dedncode = d.code;
        c44readdcomp();
        // The component alone decides: when it is found, the deduction code is not looked at, even
        // if that row is missing.
        if (c.foundflag == Y)
            continue;
        // One filling of the context serves both writes below, so the component and the deduction
        // get the same code and names.
        setDedn(d, N);
        c35writedcomp();
        c33writededn();
    }
}

void c37loan501()
{
    // Not the result of a lookup: the flag is "N" even when deduction 501 exists, and the current
    // deduction becomes 501 in both cases.
    ctx().foundflag = N;
    setDedn(kStandardLoan, N);
    dednTableUnfiltered();
    if (!dednExists(kStandardLoan.code))
        c33writededn();
}

void c39storesdedn()
{
    dednTableUnfiltered();
    writeDedn(kStoresDedn);
}

void c28extradedns()
{
    dednTableUnfiltered();
    // Twelve lines in each of two adjoining runs: i = 2 writes 383 and 395. A thirteenth pass
    // would take the first run to 393, where the second begins.
    for (int i = 0; i < 12; ++i) {
        writeDedn({381 + i, "ZWG Jan PAYE Adjust", "ZWG Jan PAYE", "A", "Y", "N", When::Always});
        writeDedn({393 + i, "US$ PAYE Adjust", "YS$ PAYE Adj", "A", "Y", "N", When::Always});
    }
}

// c110firstblank writes its code with type "R", the type counted here, so once it has created one
// a further call adds no second. The count goes through SQL and does not depend on the filter of
// qvallowtbl, which is left closed either way.
void c111anybackincr()
{
    const QVariant n = dm().ibquorin.scalar(
        QStringLiteral("select count(*) from qvallow where a1comp = ? and a1type = 'R'"), {ctx().c2comp});
    if (n.toInt() == 0)
        c110firstblank();
    dm().qvallowtbl.close();
}

void c110firstblank()
{
    Context& c = ctx();
    QSet<int> used;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow from qvallow where a1comp = ?"), {c.c2comp});
    while (q.next())
        used.insert(q.value(0).toInt());
    int free = 0;
    // 0 can mean "none found" because the search starts at 21, and it also ends the loop at the
    // first hit. Codes 81-120 are passed over, the stretch where built-in codes such as 93-95 and
    // 100-111 lie. With 21 and 22 used the result is 23; with all of 21-80 used, the next tried is
    // 121.
    for (int code = 21; code <= 180 && free == 0; ++code)
        if ((code <= 80 || code >= 121) && !used.contains(code))
            free = code;
    if (free == 0) {
        dialogs().message(kNoFreeBackpayCode);
        return;
    }
    dm().qvallowtbl.setFiltered(false);
    writeAllow(free, QStringLiteral("Backpay Increase"), QStringLiteral("Backpay Incr"), QStringLiteral("R"), N, Y, N,
               QStringLiteral("Back Pay Rate"));
}

} // namespace qv
