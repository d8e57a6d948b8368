// Deduction codes and company deduction components: filters, writers and loads.
#include "codes/dedncodes.h"

#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/texthelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"


namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

using texthelpers::is;

QString dednCompanyCondition() { return QStringLiteral("(d1comp = ") + quoted(ctx().c2comp) + QLatin1Char(')'); }

// The brackets around `codes` matter: without them an "or" inside the condition would let in rows
// of other companies.
void dednFilterTo(const QString& codes)
{
    ctx().filtertext = dednCompanyCondition() + QStringLiteral(" and (") + codes + QLatin1Char(')');
    e97filterdedntbl();
}

constexpr int kBackDednSlots = 400;   // two pairs for each of the codes 1-199 at most

// f61storededn forces the flag of these codes to "Y", whatever the row holds.
bool alwaysUsd(int code)
{
    static const int codes[] = {81, 82, 83, 84, 85, 111, 114, 115, 116, 121, 127};
    for (int k : codes)
        if (k == code)
            return true;
    return false;
}

void addBackPair(int code, int backcode)
{
    Context& c = ctx();
    // The test comes before the increment, so the highest element used is 400. Pairs start at
    // element 1, and a count of 0 means there are none.
    if (c.backdedncount >= kBackDednSlots) {
        dialogs().message(QStringLiteral("More than %1 backpay deduction codes - Contact Quorin Support").arg(kBackDednSlots));
        return;
    }
    ++c.backdedncount;
    c.backdednfrom[size_t(c.backdedncount)] = code;
    c.backdednto[size_t(c.backdedncount)] = backcode;
}

} // namespace

// Case "N" takes its caption from the context. Any type not listed, an empty one or "M" included,
// reads as "Pension".
QString dednTypeCaption(const QString& type)
{
    const QString t = type.trimmed();
    if (is(t, "S")) return QStringLiteral("Short Time");
    if (is(t, "B")) return QStringLiteral("Before Tax");
    if (is(t, "C")) return QStringLiteral("Cash Advance");
    if (is(t, "N")) return ctx().nssacaption;
    if (is(t, "A")) return QStringLiteral("After Tax");
    if (is(t, "U")) return QStringLiteral("Union");
    return QStringLiteral("Pension");
}

void f18dedntdesc() { ctx().dedntypecaption = dednTypeCaption(ctx().d1type); }

// The filter stays on after the call, so later users of qvdedntbl see only these rows until it is
// replaced or switched off.
void e97filterdedntbl()
{
    Table& t = dm().qvdedntbl;
    t.setFiltered(false);
    t.setFilter(ctx().filtertext);
    t.setFiltered(true);
    t.ensureOpen();
}

void e92filteralldedns()
{
    dednFilterTo(QStringLiteral("(d1dedn >= 1 and d1dedn <= 95 and d1dedn <> 87 and d1dedn <> 89) or (d1dedn = 114) or "
                            "(d1dedn = 125) or (d1dedn >= 141 and d1dedn <= 180)"));
}

void e93filterdedn() { dednFilterTo(QStringLiteral("d1dedn >= 1 and d1dedn <= 80")); }

void e94firstdedn()
{
    e93filterdedn();
    ctx().dedncode = 1;
    Table& t = dm().qvdedntbl;
    t.first();
    // With no code from 1 to 80 nothing is loaded, and the deduction fields keep their former
    // values.
    if (!t.eof())
        f63ldednfields();
}

void e95filterdedn111() { dednFilterTo(QStringLiteral("d1dedn < 408")); }

void f60readdedn()
{
    // The range is wider than the tables need: f61storededn skips codes above 199, and rows with
    // code 0 pass the filter and are removed there.
    e95filterdedn111();
    f61storededn();
}

void f59backdedns()
{
    Context& c = ctx();
    if (c.d1backdedn > 0)
        addBackPair(c.dedncode, c.d1backdedn);
    // The US$ back code belongs to the US$ counterpart of 90, 92 or 94, not to the code itself.
    // Code 90 with back codes 30 and 31 gives the pairs 90 to 30 and 84 to 31. For other codes it
    // is ignored.
    if (c.d1usdbackdedn > 0) {
        if (c.dedncode == 90)
            addBackPair(84, c.d1usdbackdedn);
        else if (c.dedncode == 92)
            addBackPair(82, c.d1usdbackdedn);
        else if (c.dedncode == 94)
            addBackPair(115, c.d1usdbackdedn);
    }
}

void f61storededn()
{
    Context& c = ctx();
    c.backdednfrom.fill(0);
    c.backdednto.fill(0);
    c.backdedncount = 0;
    // A code without a row keeps these defaults: type "A", local currency, no texts. The arrays
    // need at least 421 elements.
    for (size_t i = 0; i <= 420; ++i) {
        c.dedncodetext[i].clear();
        if (i <= 199)   // the loan codes' descriptions at 211-259 are the loan load's
            c.dedndesc[i].clear();
        c.dednshort[i].clear();
        c.dedntype[i] = QStringLiteral("A");
        // This also resets the loan flags at 211-259, so f58storeloantype must run after this
        // load, not before it.
        c.dednusd[i] = N;
        c.dednpercent[i] = 0;
    }
    Table& t = dm().qvdedntbl.ensureOpen();
    t.first();
    while (!t.eof()) {
        // The company is tested here as well, so the load does not depend on which filter is in
        // force.
        if (t.field("d1comp").asString() != c.c2comp) {
            t.next();
            continue;
        }
        const int code = t.field("d1dedn").asInteger();
        if (code == 0) {
            t.remove();   // the next row becomes current
            continue;
        }
        if (code < 1 || code > 199) {
            t.next();
            continue;
        }
        bool changed = false;
        // The row goes into edit mode at the first correction only, so a row that is already right
        // is not written. The post must come before the move to the next row.
        auto set = [&](const char* field, const QVariant& v) {
            if (!changed)
                t.edit();
            changed = true;
            t.field(field).set(v);
        };
        const QString desc = t.field("d1desc").asString();
        if (code == 85 && desc != QLatin1String("US$ Rounding"))
            set("d1desc", QStringLiteral("US$ Rounding"));
        if (code == 111 && desc != QLatin1String("US$ PAYE"))
            set("d1desc", QStringLiteral("US$ PAYE"));
        QString type = t.field("d1type").asString().trimmed();
        // These two codes are held at type "M", and the correction is saved in the row.
        if ((code == 83 || code == 93) && !is(type, "M")) {
            type = QStringLiteral("M");
            set("d1type", type);
        }
        c.dedntype[size_t(code)] = type;

        if (is(c.p7sector, "Min")) {
            // f59backdedns reads its input from the context, so dedncode and both back codes are
            // set for each row and do not keep the caller's values.
            c.dedncode = code;
            c.d1backdedn = t.field("d1backdedn").asInteger();
            c.d1usdbackdedn = t.field("d1usdbackdedn").asInteger();
            if (c.d1backdedn > 0 || c.d1usdbackdedn > 0)
                f59backdedns();
        }

        const QString stored = t.field("d1nstflag").asString().trimmed();
        QString usd = (stored.isEmpty() || is(stored, "R")) ? N : stored;
        // The first matching rule wins, so the order counts. Code 85 of type "U" is "Y" because
        // the fixed list comes first, while code 195 of type "U" is "N" because the union test
        // comes before the one for codes above 190.
        if (alwaysUsd(code))
            usd = Y;
        else if (is(type, "U"))
            usd = N;
        else if (code == 91 && (is(c.p7flag122, "E") || is(c.p7flag122, "C")))
            usd = QStringLiteral("B");
        else if (code == 90 && is(c.p7flag122, "A"))
            usd = N;
        else if (code > 190)
            usd = Y;
        else if (code == 3 || code == 96 || code == 100)
            usd = N;
        // An empty or "R" flag differs from the "N" it is read as, so it is corrected in the table
        // too.
        if (usd != stored)
            set("d1nstflag", usd);
        c.dednusd[size_t(code)] = usd;

        QString shortName = t.field("d1short").asString();
        if (shortName.startsWith(QLatin1Char(' '))) {
            while (shortName.startsWith(QLatin1Char(' ')))
                shortName.remove(0, 1);
            set("d1short", shortName);
        }
        c.dednshort[size_t(code)] = shortName;
        c.d1percent = t.field("d1percent").asFloat();
        // Only union deductions keep a percentage in the table; the others stay at the 0 set
        // above.
        if (is(type, "U"))
            c.dednpercent[size_t(code)] = c.d1percent;
        // The name from the company parameters replaces the short name in memory only; the row
        // keeps its own.
        if (code == 96)
            c.dednshort[size_t(code)] = c.p7stimename.left(12);
        c.dedncodetext[size_t(code)] = QString::number(code);
        c.dedndesc[size_t(code)] = t.field("d1desc").asString().trimmed();
        if (changed)
            t.post();
        t.next();
    }
}

void f58storeloantype()
{
    Context& c = ctx();
    c.foundflag = Y;
    for (int code = 501; code <= 549; ++code) {   // a loan code deleted since the last load keeps no flag
        // Loan codes are stored 290 lower: 501 goes to element 211 and 549 to 259, clear of the
        // ordinary codes up to 199.
        c.dednusd[size_t(code - 290)] = N;
        c.dedndesc[size_t(code - 290)].clear();
    }
    dednFilterTo(QStringLiteral("d1dedn > 500"));
    Table& t = dm().qvdedntbl;
    bool refused = false;
    for (t.first(); !t.eof(); t.next()) {
        const int code = t.field("d1dedn").asInteger();
        if (code >= 550) {
            refused = true;   // no place in the tables: told below, once
            continue;
        }
        QString usd = t.field("d1nstflag").asString().trimmed();
        // "B" falls back to local currency only when both settings hold. Unlike f61storededn, this
        // load does not write the corrected flag back.
        if (usd.isEmpty() || is(usd, "R") || (is(usd, "B") && is(c.q1flag25, "N") && is(c.p7flag122, "E")))
            usd = N;
        c.dednusd[size_t(code - 290)] = usd;
        c.dedndesc[size_t(code - 290)] = t.field("d1desc").asString().trimmed();
    }
    if (refused) {
        // The codes that fit have been loaded all the same; "N" tells the caller that at least one
        // did not.
        c.foundflag = N;
        dialogs().message(kLoanCodeMessage);
    }
}

void f96firstdedn()
{
    Context& c = ctx();
    const QVariant any = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvdedn where d1comp = ?"), {c.c2comp});
    dm().qvdedntbl.ensureOpen();
    // This is a yes/no mark, not a number of rows: 250 rows also give 1. The count is a query of
    // its own, so a filter on the table does not affect it.
    c.dednrowcount = any.toInt() > 0 ? 1 : 0;
}

void f97firstdcomp()
{
    Context& c = ctx();
    const QVariant any = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvdcomp where d6comp = ?"), {c.c2comp});
    dm().qvdcomptbl.ensureOpen();
    c.dcomprowcount = any.toInt() > 0 ? 1 : 0;
}

void c44readdcomp()
{
    Context& c = ctx();
    c.foundflag = N;
    Table& t = dm().qvdcomptbl;
    t.setFiltered(false);
    t.ensureOpen();
    if (!t.locate(QStringLiteral("d6comp;d6code"), {c.c2comp, c.dedncode}))
        return;
    c.d6desc = t.field("d6desc").asString();
    // A row with a blank description counts as not found. When there is no row at all, d6desc
    // keeps its former text.
    if (!c.d6desc.trimmed().isEmpty())
        c.foundflag = Y;
}

// This sets fields of the current row, so the caller must already have it in edit or insert mode
// and post it afterwards, as c33writededn does.
void c36description()
{
    Context& c = ctx();
    Table& t = dm().qvdedntbl;
    if (c.dedncode < 501) {
        t.field("d1cdesc").setString(is(c.d1clear, "Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
        t.field("d1tdesc").setString(dednTypeCaption(c.d1type));
    } else {
        // For loan codes d1cdesc is left as it is.
        t.field("d1tdesc").setString(QStringLiteral("Interest on Bal"));
    }
}

void c33writededn(bool reread)
{
    Context& c = ctx();
    Table& t = dm().qvdedntbl.ensureOpen();
    if (t.locate(QStringLiteral("d1comp;d1dedn"), {c.c2comp, c.dedncode}))
        t.edit();
    else
        t.insert();
    t.field("d1comp").setString(c.c2comp);
    t.field("d1dedn").setInteger(c.dedncode);
    t.field("d1type").setString(c.d1type);
    t.field("d1desc").setString(c.d1desc);
    t.field("d1clear").setString(c.d1clear);
    t.field("d1short").setString(c.d1short);
    // The currency flag comes from usdflag, so the caller must set that before the write.
    t.field("d1nstflag").setString(c.usdflag);
    t.field("d1percent").setFloat(c.d1percent);
    c36description();
    t.post();
    // Without the reread the table stays open as the post left it.
    if (!reread)
        return;
    t.close();
    t.open();
}

void c35writedcomp()
{
    Context& c = ctx();
    Table& t = dm().qvdcomptbl;
    t.ensureOpen();
    if (t.locate(QStringLiteral("d6comp;d6code"), {c.c2comp, c.dedncode}))
        t.edit();
    else
        t.insert();
    t.field("d6comp").setString(c.c2comp);
    t.field("d6code").setInteger(c.dedncode);
    // The texts are those of the deduction code, d1desc and d1short, so they must be loaded before
    // the call; d6desc is not used here.
    t.field("d6desc").setString(c.d1desc);
    t.field("d6short").setString(c.d1short);
    t.post();
    t.close();
    t.open();
}

} // namespace qv
