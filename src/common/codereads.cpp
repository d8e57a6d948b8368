// Reads of allowance and deduction codes and of the employee's tax pay frequency.
#include "common/codereads.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

using texthelpers::is;

// Types whose stored rate is kept; for others allowRowMends clears it and f50readallow leaves 0.
bool carriesRate(const QString& type) { return is(type, "D") || is(type, "O") || is(type, "T") || is(type, "N"); }

// The same ranges stand in the query of f50readallow; change both together.
bool ordinaryAllowance(int code)
{
    return (code >= 1 && code <= 103) || (code >= 121 && code <= 180) || (code >= 221 && code <= 421);
}

} // namespace

// The two mode tests outrank the row: "A" with "A" gives Y even for an empty flag, and "N" with
// "N" gives N even for a stored Y.
QString usdFlagOf(const QString& stored)
{
    const Context& c = ctx();
    if (is(c.periodmode, "A") && is(c.p7flag122, "A"))
        return Y;
    if ((is(c.periodmode, "N") && is(c.p7flag122, "N")) || stored.isEmpty())
        return N;
    return stored;
}

// When the code is not found only a1desc is emptied; the other allowance fields keep the values of
// the last code read, so check foundflag first. A successful read may also correct the stored row,
// through e89allowfields.
void e88readallow()
{
    Context& c = ctx();
    c.foundflag = N;
    c.a1desc.clear();
    Table& t = dm().qvallowtbl.ensureOpen();
    if (!t.locate(QStringLiteral("a1comp;a1allow"), {c.c2comp, c.allowcode}))
        return;
    c.foundflag = Y;
    e89allowfields();
}

AllowRowMends allowRowMends(int code, const QString& type, double rate, const QString& reg, const QString& rdesc)
{
    AllowRowMends m;
    m.backPayType = code == 12 && !is(type, "P");
    // The rate is judged by the corrected type. Code 12 with type T and rate 5 becomes type P,
    // which carries no rate, so both mends come out of one pass.
    const QString typeAfter = m.backPayType ? QStringLiteral("P") : type;
    m.rateCleared = rate != 0 && !carriesRate(typeAfter);
    // An empty rdesc in the result means the stored text needs no change.
    if (is(reg, "N") && rdesc == QLatin1String("Yes"))
        m.rdesc = QStringLiteral("No");
    else if (is(reg, "Y") && rdesc == QLatin1String("No"))
        m.rdesc = QStringLiteral("Yes");
    return m;
}

// Works on the current row of the allowance table, which the caller must have placed. The mends
// are applied to the context only and returned, so a caller can read a row without writing to it.
AllowRowMends e89allowvalues()
{
    Context& c = ctx();
    Table& t = dm().qvallowtbl;
    c.a1desc = t.field("a1desc").asString();
    c.allowcode = t.field("a1allow").asInteger();
    c.a1short = t.field("a1short").asString();
    c.a1type = t.field("a1type").asString();
    // Anything but "N", an empty field too, counts as yes here, but only in 2019 and 2020. The two
    // flags below need an explicit "Y".
    c.xmasflag = (!is(t.field("a1allxmas").asString(), "N") && (c.viewyear == 2019 || c.viewyear == 2020)) ? Y : N;
    c.useforrate = is(t.field("a1useforrate").asString(), "Y") ? Y : N;
    c.mayflag = is(t.field("a1mayflag").asString(), "Y") ? Y : N;
    c.usdflag = usdFlagOf(t.field("a1nstflag").asString().trimmed());
    c.codeflag = c.usdflag;
    c.usdpcent = t.field("a1nstpcent").asFloat();
    // A percentage of zero or less is read as the full 100.
    if (c.usdpcent <= 0)
        c.usdpcent = 100;
    c.a1bigrate = t.field("a1bigrate").asFloat();
    c.a1reg = t.field("a1reg").asString();
    const AllowRowMends m = allowRowMends(c.allowcode, c.a1type, c.a1bigrate, c.a1reg, t.field("a1rdesc").asString());
    if (m.backPayType)
        c.a1type = QStringLiteral("P");
    if (m.rateCleared)
        c.a1bigrate = 0;
    // Copied after the mends, so a1rate and allowtype agree with the corrected type and rate.
    c.a1rate = c.a1bigrate;
    c.allowtype = c.a1type;
    auto orDefault = [&t](const char* field, const char* dflt) {
        const QString v = t.field(field).asString().trimmed();
        return v.isEmpty() ? QString::fromLatin1(dflt) : v;
    };
    c.a1backpaycode = t.field("a1backpaycode").asInteger();
    c.graderate = orDefault("a1graderate", "F");
    c.grossupflag = orDefault("a1grossup", "N");
    c.bentype = orDefault("a1bentype", "S");
    c.a1lvetype = orDefault("a1lvetype", "LE");
    c.necflag = orDefault("a1necflag", "N");
    return m;
}

// Writes to the row that is current now, so the table must not move between e89allowvalues and
// this call. Without a mend the row is never put into edit.
void writeAllowMends(const AllowRowMends& m)
{
    if (!m.any())
        return;
    Table& t = dm().qvallowtbl;
    t.edit();
    if (m.backPayType) {
        t.field("a1type").setString(QStringLiteral("P"));
        t.field("a1tdesc").setString(QStringLiteral("Back Pay"));
    }
    if (m.rateCleared)
        t.field("a1bigrate").setFloat(0);
    if (!m.rdesc.isEmpty())
        t.field("a1rdesc").setString(m.rdesc);
    t.post();
}

void e89allowfields()
{
    writeAllowMends(e89allowvalues());
}

// Unlike the allowance read, this never writes to the table. foundflag turns Y only once the
// fields are loaded.
void f62read1dedn()
{
    Context& c = ctx();
    c.foundflag = N;
    c.d1desc.clear();
    Table& t = dm().qvdedntbl.ensureOpen();
    if (!t.locate(QStringLiteral("d1comp;d1dedn"), {c.c2comp, c.dedncode}))
        return;
    f63ldednfields();
    c.foundflag = Y;
}

void f63ldednfields()
{
    Context& c = ctx();
    Table& t = dm().qvdedntbl;
    c.dedncode = t.field("d1dedn").asInteger();
    c.d1desc = t.field("d1desc").asString();
    c.d1short = t.field("d1short").asString();
    c.d1type = t.field("d1type").asString();
    c.d1clear = t.field("d1clear").asString();
    QString stored = t.field("d1nstflag").asString().trimmed();
    // "R" is turned into N before the mode rules, so the flag never comes out as "R", though the
    // "A" modes can still make it Y.
    if (is(stored, "R"))
        stored = N;
    c.usdflag = usdFlagOf(stored);
    c.codeflag = c.usdflag;
    c.d1backdedn = t.field("d1backdedn").asInteger();
    c.d1usdbackdedn = t.field("d1usdbackdedn").asInteger();
    c.d1percent = t.field("d1percent").asFloat();
    f64loanchoice();
}

void f64loanchoice()
{
    Context& c = ctx();
    // Code 7 becomes "7" followed by nine blanks.
    c.dednchoice = QString::number(c.dedncode).leftJustified(10, QLatin1Char(' '));
}

// Loads the allowance codes of the company into tables indexed by code. All entries are reset
// first, so codes the company lacks do not keep values of the company read before.
void f50readallow()
{
    Context& c = ctx();
    for (size_t i = 0; i < c.allowtypes.size(); ++i) {
        c.allowdesc[i].clear();
        c.allowshort[i].clear();
        c.allowtypes[i] = QStringLiteral("T");
        c.allowusd[i] = N;
        c.allowrate[i] = 0;
    }
    // The US$ rounding, the US$ salary and the US$ rounddown are US$ lines whether or not the
    // company keeps a row for them (a company taken on keeps none until a code screen writes the
    // built-in codes): a year-to-date US$ salary is never read as local pay.
    for (const int code : {95, 100, 102})
        if (code < int(c.allowusd.size()))
            c.allowusd[size_t(code)] = Y;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select a1allow, a1desc, a1short, a1type, a1nstflag, a1bigrate from qvallow where a1comp = ? "
                       "and ((a1allow between 1 and 103) or (a1allow between 121 and 180) or (a1allow between 221 and 421)) "
                       "order by a1allow"),
        {c.c2comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        // The size test keeps a code beyond the tables from being written outside them.
        if (!ordinaryAllowance(code) || code >= int(c.allowtypes.size()))
            continue;
        const size_t i = size_t(code);
        c.allowdesc[i] = q.value(1).toString().trimmed();
        c.allowshort[i] = q.value(2).toString().trimmed();
        QString type = q.value(3).toString().trimmed();
        if (type.isEmpty())
            type = QStringLiteral("T");
        const bool taxable = is(type, "T") || is(type, "Z");
        if ((code == 95 || code == 99) && taxable)
            type = N;
        else if ((code == 105 || code == 107) && taxable)
            type = QStringLiteral("B");
        // Code 1 is type O whatever the row says, and its rate below is fixed at 1.5, so the
        // stored rate has no effect.
        if (code == 1)
            type = QStringLiteral("O");
        c.allowtypes[i] = type;

        QString usd = q.value(4).toString().trimmed();
        if (usd.isEmpty() || (is(c.periodmode, "N") && is(c.p7flag122, "N")))
            usd = N;
        // These cases come after the mode test on purpose: codes 95, 100 and 102 end as Y even
        // where "N" with "N" has just set N.
        if (code == 8 && !is(c.periodmode, "A") && !is(c.periodmode, "N") && is(c.q1flag60, "N"))
            usd = is(c.q1flag34, "U") ? Y : N;
        else if (code == 95 || code == 100 || code == 102)
            usd = Y;
        else if (is(usd, "B") && is(c.p7flag122, "A"))
            usd = Y;
        if (code == 104 || code == 105)
            usd = N;
        c.allowusd[i] = usd;

        if (code == 1)
            c.allowrate[i] = 1.5;
        else if (code != 91 && carriesRate(type))
            c.allowrate[i] = q.value(5).toDouble();
        if (code == 90)
            c.allowshort[i] = c.c2performname;
    }
    c.benefitscaption = QStringLiteral("Benefits");
    c.totalallowcaption = QStringLiteral("Total Allowances");
    c.grosscaption = QStringLiteral("Gross Pay");
    c.grossbencaption = QStringLiteral("Gross Pay + Ben");
    // Set last, as the mark by which ensureAllowTables knows whose codes are loaded.
    c.allowtablescomp = c.c2comp;
}

void ensureAllowTables()
{
    // An empty company always reloads, since it would otherwise match the empty mark of tables not
    // yet filled. Only a change of company is noticed; after changed codes or modes call
    // f50readallow directly.
    if (ctx().allowtablescomp != ctx().c2comp || ctx().c2comp.isEmpty())
        f50readallow();
}

void readOwnFrequencies()
{
    Context& c = ctx();
    c.ownfreqcount = 0;
    c.ownfreqcomp.clear();
    if (!is(c.q1flag80, "Y"))
        return;
    // Noted before the query, so a company without any differing pay point is not read again for
    // each employee by e183whenpaid.
    c.ownfreqcomp = c.c2comp;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p1ppt, p1paidhere from qvppt where p1comp = ? and p1ppt <> '999' order by p1ppt"),
        {c.c2comp});
    // Entries start at 1 and slot 0 stays unused, so one less than the array size fits.
    const int most = int(c.ownfreqppt.size()) - 1;
    while (q.next() && c.ownfreqcount < most) {
        const QString freq = q.value(1).toString().trimmed();
        // Only pay points that differ from the company are listed; one that is missing from the
        // list means c2paid applies.
        if (freq.isEmpty() || freq == c.c2paid)
            continue;
        ++c.ownfreqcount;
        c.ownfreqppt[size_t(c.ownfreqcount)] = q.value(0).toString().trimmed();
        c.ownfreq[size_t(c.ownfreqcount)] = freq;
    }
}

// The company frequency is the default, replaced only when the employee's pay point has its own
// entry. The list is read once per company, so a later change to a pay point or to c2paid needs
// readOwnFrequencies again.
void e183whenpaid()
{
    Context& c = ctx();
    c.ownfreqfound = N;
    c.taxpaid = c.c2paid;
    if (!is(c.q1flag80, "Y"))
        return;
    if (c.ownfreqcomp != c.c2comp)
        readOwnFrequencies();
    const QString ppt = c.m1ppt.trimmed();
    for (int i = 1; i <= c.ownfreqcount; ++i) {
        if (c.ownfreqppt[size_t(i)] == ppt) {
            c.taxpaid = c.ownfreq[size_t(i)];
            c.ownfreqfound = Y;
            return;
        }
    }
}

} // namespace qv
