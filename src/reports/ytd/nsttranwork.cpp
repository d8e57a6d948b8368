// The two-currency enquiry's work columns and totals, in memory.
#include "reports/ytd/nsttranwork.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportshared.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace qv {

namespace {

// Ties a QVTRAN column name to the NstRow member that holds it. Reading the table, looking up a
// field by name and picking the amounts to convert all go through this pairing.
struct Money {
    const char* name;
    double NstRow::*member;
};

// The stored amounts read for the enquiry, by their QVTRAN names.
const std::vector<Money>& moneyFields()
{
    // The order is free, because the select list and the values read back both follow it. Names
    // must be in lower case, since nstField compares them with a lowered name. A new US$ column
    // also needs a look at the name tests in nstZwgRows.
    static const std::vector<Money> m = {
        {"t1nettime", &NstRow::nettime},     {"t1salary", &NstRow::salary},       {"t1netsal", &NstRow::netsal},
        {"t1allows", &NstRow::allows},       {"t1stamt", &NstRow::stamt},         {"t1gross", &NstRow::gross},
        {"t1ben", &NstRow::ben},             {"t1net", &NstRow::net},             {"t1paye", &NstRow::paye},
        {"t1dedns", &NstRow::dedns},         {"t1odedns", &NstRow::odedns},       {"t1pensione", &NstRow::pensione},
        {"t1pensionc", &NstRow::pensionc},   {"t1pension2e", &NstRow::pension2e}, {"t1pension2c", &NstRow::pension2c},
        {"t1union", &NstRow::unionamt},      {"t1zunionb", &NstRow::zunionb},     {"t1savings", &NstRow::savings},
        {"t1medaide", &NstRow::medaide},     {"t1medaidc", &NstRow::medaidc},     {"t1medaiddep", &NstRow::medaiddep},
        {"t1medaidtot", &NstRow::medaidtot}, {"t1nssae", &NstRow::nssae},         {"t1nssac", &NstRow::nssac},
        {"t1nssai", &NstRow::nssai},         {"t1nece", &NstRow::nece},           {"t1necc", &NstRow::necc},
        {"t1roundall", &NstRow::roundall},   {"t1nstsalary", &NstRow::nstsalary}, {"t1nstearn", &NstRow::nstearn},
        {"t1nstben", &NstRow::nstben},       {"t1nstgross", &NstRow::nstgross},   {"t1nstpaye", &NstRow::nstpaye},
        {"t1nstnet", &NstRow::nstnet},       {"t1nstdedns", &NstRow::nstdedns},   {"t1nstodedns", &NstRow::nstodedns},
        {"t1nstmedaide", &NstRow::nstmedaide}, {"t1nstmedaidc", &NstRow::nstmedaidc}, {"t1umedaiddep", &NstRow::umedaiddep},
        {"t1usdnssae", &NstRow::usdnssae},   {"t1usdnssac", &NstRow::usdnssac},   {"t1usdnece", &NstRow::usdnece},
        {"t1usdnecc", &NstRow::usdnecc},     {"t1penue", &NstRow::penue},         {"t1penuc", &NstRow::penuc},
        {"t1usdunion", &NstRow::usdunion},   {"t1uunionb", &NstRow::uunionb},     {"t1uroundall", &NstRow::uroundall},
        {"t1rtsalary", &NstRow::rtsalary},   {"t1rtearn", &NstRow::rtearn},       {"t1rtben", &NstRow::rtben},
        {"t1rtgross", &NstRow::rtgross},     {"t1rtdedns", &NstRow::rtdedns},     {"t1rtodedns", &NstRow::rtodedns},
        {"t1rtpaye", &NstRow::rtpaye},       {"t1rtnet", &NstRow::rtnet},         {"t1rtnssai", &NstRow::rtnssai},
        {"t1rtnssae", &NstRow::rtnssae},     {"t1rtnssac", &NstRow::rtnssac},     {"t1crossrate", &NstRow::crossrate},
    };
    return m;
}

// The periods the arrays of NstPeriods are indexed with, 0 to 200. Test a period from the database
// with this before using it as an index.
bool inPeriods(int period) { return period >= 0 && period <= 200; }

// Returns a reference, so a period outside the range gets a static empty string and not a
// temporary that would be gone on return.
const QString& nstWorkModeOf(const NstPeriods& p, int period)
{
    static const QString none;
    return inPeriods(period) ? p.mode[size_t(period)] : none;
}

// A period outside the range gives 0, which the two-currency pass treats as having no rate.
double rateOf(const NstPeriods& p, int period) { return inPeriods(period) ? p.rate[size_t(period)] : 0.0; }

using reportshared::is;

// Keeps each period once and in ascending order, as the summary prints them. One row can report
// its period twice in a pass, and several rows can share one: 7, 3, 7 becomes 3, 7.
void noRate(NstTotals& t, int period)
{
    if (std::find(t.norate.begin(), t.norate.end(), period) == t.norate.end()) {
        t.norate.push_back(period);
        std::sort(t.norate.begin(), t.norate.end());
    }
}

} // namespace

int nstReportNo(int view)
{
    switch (view) {
    case kNstSummarised: return 2;
    case kNstNssa: return 91;
    case kNstMedAid: return 93;
    case kNstPension: return 90;
    default: return 0;
    }
}

// Tells whether the period's local amounts are still in ZWL. Both the general switch and the
// period's own "Y" are needed.
bool nstZwlRow(const NstPeriods& p, int period) { return p.zwlinuse && inPeriods(period) && is(p.zwl[size_t(period)], "Y"); }

// Divides a ZWL amount by kZwlPerZwg and rounds it with b10cents; other amounts come back
// untouched. Do not apply it twice to the same value, as nothing marks an amount as already
// divided.
double nstZwg(bool zwlRow, double amount)
{
    if (!zwlRow)
        return amount;
    return double(b10cents(static_cast<long double>(amount) / kZwlPerZwg));
}

// Fills the ZWG side of mode "C" rows that have none by taking the US$ part from the whole: gross
// 1000 with nstgross 400 gives rtgross 600. It has to run before nstPrepare, which copies these
// fields into the work columns.
void nstDeriveSplits(std::vector<NstRow>& rows, const NstPeriods& p)
{
    for (NstRow& r : rows) {
        // A stored ZWG gross wins over a derived one. It also keeps a second call from changing a
        // row whose derived gross is not 0.
        if (!is(nstWorkModeOf(p, r.period), "C") || r.rtgross != 0)
            continue;
        r.rtsalary = r.netsal - r.nstsalary;
        r.rtearn = r.allows - r.nstearn;
        r.rtben = r.ben - r.nstben;
        r.rtnet = r.net - r.nstnet;
        r.rtgross = r.gross - r.nstgross;
        r.rtpaye = r.paye - r.nstpaye;
        // Tells the two-currency pass to take rtben as the row's benefits, because ben still holds
        // both currencies.
        r.derived = true;
    }
}

// Fills the work columns t1amt1 to t1amt12 for the chosen view; the same number means different
// things in different views. It also changes rows, so start again from freshly read rows when
// switching views.
void nstPrepare(std::vector<NstRow>& rows, const NstPeriods& p, const NstOptions& o, NstTotals& t)
{
    t.usdgrossben = 0;
    t.equivgross = 0;
    for (NstRow& r : rows) {
        // Clears what another view left, so columns a branch does not set print as 0.
        r.amt.fill(0);
        // The period's rate, in each view and also for rows that are not converted. Column 13 is
        // set later and only on converted rows.
        r.amt[12] = rateOf(p, r.period);
        const QString& mode = nstWorkModeOf(p, r.period);
        const bool usd = is(mode, "A");
        const bool zwl = nstZwlRow(p, r.period);
        auto z = [zwl](double v) { return nstZwg(zwl, v); };
        auto& a = r.amt;
        switch (o.view) {
        case kNstSummarised:
            if (usd) {
                long double gross = r.gross;
                // When the parts do not add up to the stored gross, the parts count: 700 + 200
                // against a gross of 1000 gives 900. This must happen before nstTwoCurrencyPass,
                // which sets these parts to 0 on mode "A" rows.
                if (r.rtsalary + r.rtearn != r.gross)
                    gross = static_cast<long double>(r.rtsalary) + r.rtearn;
                t.usdgrossben += gross + r.ben;
                // A US$ period's gross is its main amount; the view shows no second US$ gross.
                r.nstgross = 0;
            } else {
                a[1] = z(r.rtsalary);
                a[2] = z(r.rtearn);
                a[3] = z(r.rtben);
                a[4] = z(r.rtgross);
                a[5] = z(r.rtdedns);
                a[6] = z(r.rtodedns);
                a[7] = z(r.rtpaye);
                a[8] = z(r.rtnet);
                t.usdgrossben += static_cast<long double>(r.nstgross) + r.nstben;
            }
            break;
        case kNstNssa:
            // In a US$ period the plain NSSA and NEC fields hold US$, so the local columns stay 0
            // and the same fields go to columns 6 to 9 below. In other periods those columns come
            // from the separate US$ fields.
            if (!usd) {
                a[1] = z(r.nssae);
                a[2] = z(r.nssac);
                a[4] = z(r.nece);
                a[5] = z(r.necc);
            }
            a[3] = z(r.nssai);
            a[6] = usd ? r.nssae : r.usdnssae;
            a[7] = usd ? r.nssac : r.usdnssac;
            a[8] = usd ? r.nece : r.usdnece;
            a[9] = usd ? r.necc : r.usdnecc;
            break;
        case kNstMedAid:
            // Only the last of the three cases fills the US$ columns 5 to 7. A ZWL period outside
            // mode "A", or a mode "N" period, shows local amounts alone.
            if (zwl && !usd) {
                a[1] = z(r.medaide);
                a[2] = z(r.medaidc);
                a[3] = z(r.medaiddep);
            } else if (is(mode, "N")) {
                a[1] = r.medaide;
                a[2] = r.medaidc;
                a[3] = r.medaiddep;
            } else {
                a[1] = z(r.medaide);
                a[2] = z(r.medaidc);
                a[3] = z(r.medaiddep);
                a[5] = r.nstmedaide;
                a[6] = r.nstmedaidc;
                a[7] = r.umedaiddep;
            }
            break;
        case kNstPension:
            if (!usd) {
                a[1] = z(r.pensione);
                a[2] = z(r.pensionc);
                a[4] = z(r.pension2e);
                a[5] = z(r.pension2c);
                a[8] = z(r.unionamt);
                a[10] = r.zunionb;
                a[11] = r.uunionb;
            }
            // The same choice as for NSSA: a US$ period has its US$ pension and union amounts in
            // the plain fields, other periods in the separate ones.
            a[6] = usd ? r.pensione : r.penue;
            a[7] = usd ? r.pensionc : r.penuc;
            a[9] = usd ? r.unionamt : r.usdunion;
            break;
        default: break;
        }
    }
}

// Decides row by row whether the local amounts can be shown in US$, fills columns 13 to 15, and
// adds the row either to the single-currency totals or to the two-currency ones. It builds on the
// columns and the two gross totals nstPrepare left, so it must follow it.
void nstTwoCurrencyPass(std::vector<NstRow>& rows, const NstPeriods& p, const NstOptions& o, NstTotals& t)
{
    // These two survive the reset below. equivgross is added to further on, so a second pass
    // without nstPrepare in between would count the equivalents twice.
    const long double usdgrossben = t.usdgrossben, equivgross = t.equivgross;
    t = NstTotals{};
    t.usdgrossben = usdgrossben;
    t.equivgross = equivgross;
    const bool view1 = o.view == kNstSummarised, view4 = o.view == kNstMedAid;
    if (!view1 && !view4)
        return;
    // With q1flag91 "N", q1flag93 decides: "Y" sends each row outside mode "A" through the
    // two-currency branch, "N" lets mode "E" and "N" rows count as single-currency there.
    const bool splitB = is(o.q1flag91, "N") && is(o.q1flag93, "Y");
    const bool splitS = is(o.q1flag91, "N") && is(o.q1flag93, "N");
    for (NstRow& r : rows) {
        r.converted = false;
        const QString& mode = nstWorkModeOf(p, r.period);
        const long double rate = rateOf(p, r.period);
        // Guards the divisions below; a rate of 0 means the period has none.
        const bool hasRate = rate > 0;
        // The row's benefits: a derived split's own ZWG benefits.
        const long double benefits = r.derived ? r.rtben : r.ben;
        // A local copy, so that conversion changes the total only and the row keeps its stored
        // rounding.
        long double roundall = r.roundall;
        bool roundallCounts = true;
        t.nstgrossben += static_cast<long double>(r.nstgross) + r.nstben;
        t.nstpaye += r.nstpaye;
        const bool zwgMed = r.medaide != 0 || r.medaiddep != 0 || r.medaidc != 0;
        const bool usdMed = r.nstmedaide != 0 || r.umedaiddep != 0 || r.nstmedaidc != 0;

        bool wantConvert = false;
        if (is(mode, "N")) {
            if (view1 && r.gross != 0)
                t.zwgamounts = true;
            else if (view4 && zwgMed) {
                t.zwgamounts = true;
                wantConvert = true;
            }
        } else if (is(mode, "A")) {
            if ((view1 && r.nstgross != 0) || (!view1 && view4 && zwgMed))
                t.usdamounts = true;
        } else if (is(mode, "E") || is(mode, "C")) {
            if (view1 && r.rtgross != 0)
                wantConvert = true;
            else if (view4 && zwgMed) {
                t.zwgamounts = true;
                wantConvert = true;
            } else if (view4 && usdMed)
                t.usdamounts = true;
        }
        // Wanting a conversion is not enough: without a rate the row stays unconverted and its
        // period goes to the list for the summary.
        if (wantConvert) {
            if (hasRate) {
                r.converted = true;
                if (view1)
                    roundall = b05frate(roundall, rate);
            } else {
                noRate(t, r.period);
                // A ZWG rounding of a two-currency row cannot join the US$ roundings unconverted.
                if (view1)
                    roundallCounts = false;
            }
        }
        if (!r.converted && nstZwlRow(p, r.period))
            roundall = nstZwg(true, double(roundall));   // a ZWL rounding in ZWG, as the ZWG columns
        if (roundallCounts)
            t.ytdroundall += roundall;
        t.ytduroundall += r.uroundall;

        // nstPrepare has cleared these already; doing it here too keeps old equivalents from
        // surviving when the pass runs again on the same rows.
        auto& a = r.amt;
        a[13] = a[14] = a[15] = 0;
        if (r.converted) {
            a[13] = double(rate);
            // With medaide 600, medaiddep 200 and a rate of 8 this gives 100. The company part
            // medaidc is not in the equivalent.
            if (view4)
                a[14] = double(b09fourdec((static_cast<long double>(r.medaide) + r.medaiddep) / rate));
            else {
                a[14] = double(b09fourdec((static_cast<long double>(r.gross) + benefits) / rate));
                // A ZWG PAYE of 400 at a rate of 8 gives 50.
                a[15] = double(b09fourdec(static_cast<long double>(r.rtpaye) / rate));
            }
            t.equivgross += a[14];
        }

        // A US$ period has no local side, so its ZWG fields are emptied and it skips the totals
        // below. Its US$ amounts, its roundings and the amount flags were dealt with above, so the
        // order matters.
        if (is(mode, "A")) {
            r.rtsalary = r.rtearn = r.rtben = r.rtnet = r.rtgross = r.rtnssai = r.rtnssae = r.rtnssac = 0;
            continue;
        }

        // Adds the row to the totals of the summary's "just" line. For the combined 2024 view it
        // takes the work columns, which nstPrepare has already brought to ZWG; a sum of the stored
        // amounts would mix ZWL and ZWG periods.
        auto single = [&] {
            if (o.combined2024) {
                t.totpaye += a[7];
                t.totgrossben += static_cast<long double>(a[4]) + a[3];
                t.totnet += a[8];
                t.totben += a[3];
            } else {
                t.totpaye += r.paye;
                t.totgrossben += static_cast<long double>(r.gross) + r.ben;
                t.totnet += r.rtnet;
                t.totben += r.ben;
            }
        };
        // Only rows marked "U", or all that get here under splitB, go on to the two-currency
        // totals. The others end as single-currency rows.
        if (!(is(r.zimorusd, "U") || splitB)) {
            single();
            continue;
        }
        long double zwggross = 0, zwgpaye = 0;
        if (o.viewyear < 2022 || is(mode, "N")) {
            // Here the ZWG part is what remains after the US$ part: gross 1000 less 200, plus
            // benefits 50 less 10, gives 840.
            zwggross = static_cast<long double>(r.gross) - r.nstgross + r.ben - r.nstben;
            zwgpaye = static_cast<long double>(r.paye) - r.nstpaye;
        } else {
            zwggross = r.rtgross + benefits;
            zwgpaye = r.rtpaye;
        }
        const long double convgross = hasRate ? b05frate(zwggross, rate) : 0;
        const long double convpaye = hasRate ? b05frate(zwgpaye, rate) : 0;
        auto addConverted = [&] {
            // Without a rate both converted amounts are 0. Listing the period makes the shortfall
            // visible on the print.
            if (!hasRate) {
                noRate(t, r.period);
                return;
            }
            t.convusdgross += convgross;
            t.convusdpaye += convpaye;
        };
        // t.usdamounts knows only the rows up to and including this one, so the result depends on
        // the row order; nstReadRows delivers them by period.
        if (!t.usdamounts && (is(mode, "E") || is(mode, "N")) && (is(o.q1flag91, "Y") || splitS)) {
            single();
        } else if (o.combined2024) {
            addConverted();
            t.zwgpaye += a[7];
            t.zwggrossben += static_cast<long double>(a[4]) + a[3];
            t.totben += a[3];
        } else if (!is(inPeriods(r.period) ? p.usdpaye[size_t(r.period)] : QString(), "Y")) {
            // The period's usdpaye is not "Y", so its amounts go into the ZWG totals as they stand
            // and need no rate.
            t.zwgpaye += r.rtpaye;
            t.zwggrossben += static_cast<long double>(r.gross) + benefits;
            t.totben += benefits;
        } else {
            addConverted();
            t.usdben += benefits;
        }
    }
}

// Runs the steps in the order they depend on each other: derive the splits, fill the work columns,
// then total. The NSSA and pension views need only the middle step, so the pass totals stay at
// their defaults for them.
NstTotals nstWork(std::vector<NstRow>& rows, const NstPeriods& p, const NstOptions& o)
{
    NstTotals t;
    const bool pass = o.view == kNstSummarised || o.view == kNstMedAid;
    if (pass)
        nstDeriveSplits(rows, p);
    nstPrepare(rows, p, o, t);
    if (pass)
        nstTwoCurrencyPass(rows, p, o, t);
    return t;
}

// Fills missing cross rates from the calendar. Call it after nstReadPeriodFacts, which resets the
// rates to the stored ones. Entry 0 and periods above 100 are not touched.
void nstCalendarRates(NstPeriods& p, const std::array<double, 101>& calendar, int year, bool currentYear)
{
    for (size_t x = 1; x < calendar.size(); ++x) {
        const double stored = p.rate[x];
        const double given = calendar[x];
        // A stored rate above 1 is kept, and a calendar rate of 1 or less counts as not given.
        // Stored 13.2 stays 13.2 whatever the calendar has.
        if (stored > 1 || given <= 1)
            continue;
        // In 2024 a stored 1 is taken for an unset rate and replaced even when 2024 is no longer
        // the current year. Otherwise only the current year is filled, and there only periods not
        // in ZWL: a stored 0 in an earlier year stays 0.
        const bool ownDefault = year == 2024 && stored == 1;
        if (!ownDefault && (!currentYear || is(p.zwl[x], "Y")))
            continue;
        p.rate[x] = given;
    }
}

// Reads one employee's rows for a year in period order. Call nstReadPeriodFacts first, because
// release, days left and currency are copied from p into each row here. A failed query throws
// DbError with the statement in its text.
std::vector<NstRow> nstReadRows(const QString& number, int year, int semester, const NstPeriods& p)
{
    // Built once from moneyFields, so the column positions used when reading cannot drift from the
    // table.
    static const QString columns = [] {
        QString s = QStringLiteral("t1period, t1paydate, t1version, t1zimorusd");
        for (const Money& m : moneyFields())
            s += QStringLiteral(", ") + QString::fromLatin1(m.name);
        return s;
    }();
    // Any semester other than 1 or 2 means the whole year; the condition and its fourth value must
    // then both be left out.
    const bool oneSem = semester == 1 || semester == 2;
    QSqlQuery& q = dm().ibquorin.prepared(QStringLiteral("select ") + columns +
                                          QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = ?") +
                                          (oneSem ? QStringLiteral(" and t1sem = ?") : QString()) + QStringLiteral(" order by t1period"));
    q.bindValue(0, ctx().c2comp);
    q.bindValue(1, number);
    q.bindValue(2, year);
    if (oneSem)
        q.bindValue(3, QString::number(semester));
    if (!q.exec())
        throw DbError(q.lastError().text() + QLatin1Char('\n') + q.lastQuery());
    std::vector<NstRow> rows;
    const std::vector<Money>& money = moneyFields();
    while (q.next()) {
        NstRow r;
        r.period = q.value(0).toInt();
        r.paydate = q.value(1).toString().trimmed();
        r.version = q.value(2).toString().trimmed();
        r.zimorusd = q.value(3).toString().trimmed();
        // The 4 skips the period, pay date, version and zimorusd columns, so money[0] is read from
        // column 4. Change it together with the head of the select list. A database null becomes
        // 0.
        for (size_t i = 0; i < money.size(); ++i)
            r.*(money[i].member) = q.value(int(i) + 4).toDouble();
        // A row with a period out of range is still returned, only without these period facts.
        if (inPeriods(r.period)) {
            r.rel = p.rel[size_t(r.period)];
            r.pdaysleft = p.pdaysleft[size_t(r.period)];
            r.currency = p.currency[size_t(r.period)];
        }
        rows.push_back(std::move(r));
    }
    q.finish();
    return rows;
}

// Loads release, days left, currency and rate per period for the company and year. The arrays are
// emptied first, so a period without a row does not keep values from an earlier year. The other
// members of p are left as they are.
void nstReadPeriodFacts(int year, NstPeriods& p)
{
    p.rel.fill(QString());
    p.currency.fill(QString());
    p.pdaysleft.fill(0);
    const QString comp = ctx().c2comp;
    QSqlQuery c = dm().ibquorin.exec(QStringLiteral("select c7period, c7rel, c7pdaysleft from qvcotots where c7comp = ? and c7taxyear = ? "
                                                    "and c7ppt = '999'"),
                                     {comp, year});
    while (c.next()) {
        const int period = c.value(0).toInt();
        if (!inPeriods(period))
            continue;
        p.rel[size_t(period)] = c.value(1).toString().trimmed();
        p.pdaysleft[size_t(period)] = c.value(2).toInt();
    }
    p.rate.fill(0);
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select c3period, c3currency, c3crossrate from qvcodates where c3comp = ? and c3year = ?"),
                                     {comp, year});
    while (d.next()) {
        const int period = d.value(0).toInt();
        if (!inPeriods(period))
            continue;
        p.currency[size_t(period)] = d.value(1).toString().trimmed();
        p.rate[size_t(period)] = d.value(2).toDouble();
    }
}

// Looks a value up by field name, ignoring case. An unknown name gives an invalid QVariant and no
// error, so a misspelt field shows up only as an empty value.
QVariant nstField(const NstRow& r, const QString& field)
{
    const QString f = field.toLower();
    if (f == QLatin1String("t1period"))
        return r.period;
    if (f == QLatin1String("t1paydate"))
        return r.paydate;
    if (f == QLatin1String("t1version"))
        return r.version;
    if (f == QLatin1String("t1zimorusd"))
        return r.zimorusd;
    if (f == QLatin1String("t1rel"))
        return r.rel;
    if (f == QLatin1String("t1pdaysleft"))
        return r.pdaysleft;
    if (f == QLatin1String("t1currency"))
        return r.currency;
    if (f.startsWith(QLatin1String("t1amt"))) {
        bool ok = false;
        // "t1amt14" leaves "14" after the five-letter prefix. The range test keeps an odd name
        // from reading outside the work columns.
        const int n = f.mid(5).toInt(&ok);
        if (ok && n >= 1 && n <= 15)
            return r.amt[size_t(n)];
        return {};
    }
    for (const Money& m : moneyFields())
        if (f == QLatin1String(m.name))
            return r.*(m.member);
    return {};
}

// Copies the rows into a memory table with the given fields. Names and values are walked in the
// same order, which is what puts each value under its own name.
std::unique_ptr<rep::MemoryRows> nstMemoryRows(const std::vector<NstRow>& rows, const QStringList& fields)
{
    QStringList lower;
    for (const QString& f : fields)
        lower << f.toLower();
    auto out = std::make_unique<rep::MemoryRows>(lower);
    for (const NstRow& r : rows) {
        QVariantList v;
        v.reserve(lower.size());
        for (const QString& f : lower)
            v << nstField(r, f);
        out->append(std::move(v));
    }
    return out;
}

} // namespace qv

namespace qv {

// Like nstMemoryRows, but on ZWL periods the stored local amounts are turned into ZWG. The work
// columns pass through as they are, since nstPrepare has already converted them.
std::unique_ptr<rep::MemoryRows> nstZwgRows(const std::vector<NstRow>& rows, const NstPeriods& p, const QStringList& fields)
{
    QStringList lower;
    for (const QString& f : fields)
        lower << f.toLower();
    // the local amounts among the fields: stored money that is neither US$ nor a work column
    std::vector<bool> local;
    for (const QString& f : lower) {
        bool money = false;
        for (const Money& m : moneyFields())
            money = money || f == QLatin1String(m.name);
        // The US$ fields whose names begin with neither t1nst nor t1usd. One that is missing here
        // would be divided as if it were ZWL.
        static const QStringList usdOnes = {QStringLiteral("t1umedaiddep"), QStringLiteral("t1uunionb"), QStringLiteral("t1uroundall"),
                                            QStringLiteral("t1penue"), QStringLiteral("t1penuc")};
        const bool usd = f.startsWith(QLatin1String("t1nst")) || f.startsWith(QLatin1String("t1usd")) || usdOnes.contains(f);
        // For t1gross this is true, for t1nstgross and t1penue false. The net time and the cross
        // rate are in the money table too but must not be divided.
        local.push_back(money && !usd && f != QLatin1String("t1nettime") && f != QLatin1String("t1crossrate"));
    }
    auto out = std::make_unique<rep::MemoryRows>(lower);
    for (const NstRow& r : rows) {
        const bool zwl = nstZwlRow(p, r.period);
        QVariantList v;
        v.reserve(lower.size());
        for (int i = 0; i < lower.size(); ++i) {
            const QVariant x = nstField(r, lower[i]);
            v << (zwl && local[size_t(i)] ? QVariant(nstZwg(true, x.toDouble())) : x);
        }
        out->append(std::move(v));
    }
    return out;
}

// Puts the US$ equivalents, work columns 14 and 15, under the names t1amt10 and t1amt11. If
// neither field is asked for, the converted rows go back unchanged.
std::unique_ptr<rep::MemoryRows> nstSpreadsheetRows(const std::vector<NstRow>& rows, const NstPeriods& p, const QStringList& fields)
{
    std::unique_ptr<rep::MemoryRows> zwg = nstZwgRows(rows, p, fields);
    const int at10 = zwg->fieldIndex(QStringLiteral("t1amt10")), at11 = zwg->fieldIndex(QStringLiteral("t1amt11"));
    if (at10 < 0 && at11 < 0)
        return zwg;
    auto out = std::make_unique<rep::MemoryRows>(zwg->fields());
    for (int r = 0; r < zwg->count(); ++r) {
        QVariantList v;
        for (const QString& f : zwg->fields())
            v << zwg->at(r, f);
        // Row r of the memory table is row r of the input, because nstZwgRows adds exactly one per
        // row in order. Leaving out rows there would pair the equivalents with the wrong period.
        if (at10 >= 0)
            v[at10] = rows[size_t(r)].amt[14];
        if (at11 >= 0)
            v[at11] = rows[size_t(r)].amt[15];
        out->append(std::move(v));
    }
    return out;
}

} // namespace qv
