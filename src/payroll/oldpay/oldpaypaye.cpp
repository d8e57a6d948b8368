// The old pay generation's PAYE working record (QVPAYE) of a taxed employee: rebuilt whole from the
// run's working values, with its band fields from the saved band split.
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/oldpay/oldpayliterals.h"
#include "payroll/oldpay/oldpaytotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/paygen.h"
#include "payroll/records/payerecord.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/rowinsert.h"
#include "payroll/rules/runrows.h"

#include <QHash>

#include <exception>

namespace qv::oldpay {

namespace {

using oldhelp::is;

// A QVPAYE column named by a literal: the literal's name in upper case and the position found for
// it, checked at each use by a plain comparison with the column's stored name (a position that no
// longer names it is looked up again). The row's hundred and fifty values are set without a
// case-blind comparison of names each.
// The stored name last matched is kept too: while the table's description is the same, its name
// is the very text kept (a shared copy), and the check is a comparison of two addresses.
struct PayeColumn {
    // Filled on the first use that misses the quick check, and never changed after that, so the
    // literal is upper-cased once however many rows are written.
    QString upper;
    // Holding this copy keeps the shared text alive, so its address cannot be reused by another
    // string while it is being compared.
    QString matched;
    // Minus one means not found yet. A failed lookup leaves it at minus one, so the next use of
    // the name searches again.
    int at = -1;
};

// Tries three steps, cheapest first: the same text address at the remembered position, then an
// equal name at that position, then a fresh search of the table's columns. Whichever succeeds, the
// value handed back is bound to the caller's row, so only the position is carried from one row to
// the next.
RowInsert::Value payeField(RowInsert& row, const TableMeta& meta, const char* name)
{
    // Static, so what is learnt for one employee's row serves the next employee's too.
    static LiteralChain<PayeColumn> known;
    PayeColumn& k = known.get(name, [](const char*) { return PayeColumn{}; });
    if (k.at >= 0 && size_t(k.at) < meta.columns.size()) {
        const QString& stored = meta.columns[size_t(k.at)].name;
        // Equal address and equal length mean the same shared text, so no characters are read. A
        // table description loaded again fails here even if its names are unchanged, and falls to
        // the full comparison below.
        if (stored.constData() == k.matched.constData() && stored.size() == k.matched.size())
            return RowInsert::Value(&row, k.at);
    }
    if (k.upper.isEmpty())
        k.upper = QString::fromLatin1(name).toUpper();
    // The size test must come before the indexing: a description with fewer columns than before
    // would otherwise be read past its end.
    if (k.at < 0 || size_t(k.at) >= meta.columns.size() || meta.columns[size_t(k.at)].name != k.upper) {
        k.at = meta.find(k.upper);
        if (k.at < 0) {
            k.matched.clear();
            return row.field(name);   // refused as the row refuses an unknown name
        }
    }
    // Taken again even when the position was still right, so that after a reloaded description the
    // address check succeeds from the next use on.
    k.matched = meta.columns[size_t(k.at)].name;
    return RowInsert::Value(&row, k.at);
}

} // namespace

// All four conditions must hold for the subtraction; otherwise the local irregular amount is
// returned as given. With a bonus of 1000, of which 300 is US$, and 50 of other irregular
// allowances, the result is 1000 - 300 + 50 = 750.
long double rtgsIrregularOf(const RtgsIrregularInput& in)
{
    // The run's line carries its US$ amount as the US$ bonus whatever the code's kind, so the bonus
    // and the other irregular allowances less it are what the run pays in local currency.
    if (in.separaterun && in.bothcurr && in.usdlines > 0 && in.sepbonus.trimmed() == QLatin1String("X"))
        return in.bonus - in.usdbonus + in.otherirreg;
    return in.localirreg;
}

long double otherTaxFreeOf(const BonusWork& b, bool localonly)
{
    return localonly ? b.convlocal : b.convlocal + b.convusd;
}

// Adds local and US$ bonuses of the earlier first-semester periods, then this run's own. If
// periods 1 to 6 are the first semester, period 3 gives periods 1 and 2 plus this bonus, while
// period 8 gives periods 1 to 6 and leaves this bonus out.
long double firstSemesterBonusOf(const YtdAllows& y, const std::array<int, 201>& periodsemester, int period, long double thisbonus)
{
    // A period outside the table counts as not in the first semester, so it adds nothing and is
    // never used as an index.
    auto first = [&periodsemester](int p) { return p >= 0 && size_t(p) < periodsemester.size() && periodsemester[size_t(p)] == 1; };
    long double sum = 0;
    // Stops short of the current period, whose bonus comes in as the argument; including it here
    // would count it twice if the table already held it.
    for (int p = 1; p < period && size_t(p) < y.periodlocalbonus.size(); ++p)
        if (first(p))
            sum += y.periodlocalbonus[size_t(p)] + y.periodusdbonus[size_t(p)];
    if (first(period))
        sum += thisbonus;
    return sum;
}

// Running totals from index 1, with index 0 left at zero: band taxes of 10, 20 and 30 give 10, 30
// and 60. For 2008 the seventh total may be replaced by the seventh band's own tax plus a fixed
// amount.
std::array<long double, 9> cumulativeBandTaxes(const std::array<long double, 12>& bandtax, int actyear, const QString& semkey,
                                               const QString& p7flag21)
{
    std::array<long double, 9> cum{};
    // For 2006 entries 6 to 8 stay zero, and the caller does not write them.
    const int last = actyear == 2006 ? 5 : 8;
    long double sum = 0;
    for (int i = 1; i <= last; ++i) {
        sum += bandtax[size_t(i)];
        cum[size_t(i)] = sum;
    }
    if (actyear == 2008) {
        const QString k = semkey.trimmed(), f = p7flag21.trimmed();
        // Minus one means no replacement, which differs from zero: key 8 with an unlisted flag
        // gives zero, and the seventh total then becomes the seventh band's tax alone.
        long double add = -1;
        if (k == QLatin1String("8"))
            add = f == QLatin1String("M") ? 83375.0L : f == QLatin1String("B") ? 83.375L : f == QLatin1String("T") ? 0.08L : 0;
        else if (k == QLatin1String("7"))
            add = f == QLatin1String("M") ? 371.25L : f == QLatin1String("B") ? 0.37L : 0;
        // Key 7 with flag M and a seventh band tax of 100 gives 471.25. The eighth total keeps the
        // plain running sum, as the loop has already finished.
        if (add >= 0)
            cum[7] = bandtax[7] + add;
    }
    return cum;
}

// Needs the employee's working values, PAYE split and saved bands to be complete, since it mostly
// copies them. It also changes a few of them in the shared work, so it is not a pure write.
void postpaye()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    const OldPayRun& r = oldrun();
    // Changed in the shared work and not just in the row, so whatever reads it afterwards sees the
    // figure that was written.
    w.tax.p2taxable = b10cents(w.tax.p2taxable);
    // The earlier row must go before the new one is inserted. This stands outside the try block,
    // so a failure here keeps its own message.
    deletepayerow();
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool separate = !is(c.c2f6, "N");
    const bool usdpart = c.bothmode || c.pcentmode || c.usdmode;
    // When true, the regular columns tested against it below are written as zero; the work behind
    // them is left as it is.
    const bool noregular = c.c2pdaysleft < 1 || finalfds;
    const PayeSplit& ps = w.payesplit;
    try {
        RowInsert t(dm().ibquorin, QStringLiteral("QVPAYE"));
        const TableMeta& meta = dm().ibquorin.meta(QStringLiteral("QVPAYE"));
        auto amt = [&t, &meta](const char* f, long double v) { payeField(t, meta, f).setFloat(double(v)); };
        auto txt = [&t, &meta](const char* f, const QString& v) { payeField(t, meta, f).setString(v); };
        auto num = [&t, &meta](const char* f, qint64 v) { payeField(t, meta, f).setInteger(v); };
        txt("p2comp", c.c2comp);
        txt("p2number", c.m1number);
        num("p2taxyear", c.c2taxyear);
        num("p2period", c.c2period);
        txt("p2zimraway", c.q1flag94);
        num("p2pdaysleft", c.c2pdaysleft);
        num("p2dpdaysleft", w.divisor);
        txt("p2moneyused", r.payemode);
        num("p2zwlperiods", e.zwlperiods);
        num("p2usperiods", e.usperiods);
        amt("p2utaxfree", w.bonus.firstusd + w.bonus.secondusd);
        amt("p2ztaxfree", w.bonus.firstlocal + w.bonus.secondlocal);
        // Both amounts are changed in the work, though only the first has a column here. Without
        // the flag that column is not set.
        if (is(c.q1flag67, "Y")) {
            w.bonus.pcentxbonus = b10cents(w.bonus.pcentxbonus);
            w.bonus.companion = b10cents(w.bonus.companion);
            amt("p2pcentxbonus", w.bonus.pcentxbonus);
        }
        // The tax-free amounts converted at the period's rate; the local one alone when he is taxed
        // in local currency.
        amt("p2otherxbonus", otherTaxFreeOf(w.bonus, !is(c.q1flag67, "Y") && is(c.taxcurrency, "Z")));
        amt("P2ZMEDCRED", w.cred.zmedcred);
        amt("P2UMEDCRED", w.cred.umedcred);
        amt("p2nontaxable", w.ytda.p2nontaxable);
        if (c.c2pdaysleft == 1 && !separate)
            amt("p2irreg", w.p2irreg);
        // Short time: as deductions from the gross.
        const long double stusd = w.m3nststamt, stlocal = w.mtdlocalst;
        // With both currencies, 20 of US$ and 30 of local short time give -50 in total, -20 and
        // -30. Only the total is zeroed when there is no regular pay.
        if (c.bothmode) {
            amt("p2shorttime", noregular ? 0 : -(stusd + stlocal));
            amt("p2ushort", -stusd);
            amt("p2zshort", -stlocal);
        } else {
            amt("p2shorttime", noregular ? 0 : -w.t1stamt);
        }
        // Allowances of 500 with 120 irregular and 80 bonus leave 300 regular.
        const long double regallow = w.t1allows - w.p2irreg - w.p2bonus;
        amt("p2reggross", noregular ? 0 : w.regincome);
        amt("p2regugross", w.usdregincome);
        // Taken as the remainder, so the US$ and local parts add up to the regular income: 1000
        // with 400 in US$ leaves 600.
        amt("p2regzgross", w.regincome - w.usdregincome);
        amt("p2salary", noregular ? 0 : e.netsalary);
        amt("p2nstsal", c.m1nstsal);
        amt("P2RTGSALLOW", w.rtgsallow);
        amt("p2regallow", noregular ? 0 : regallow);
        amt("P2RTGSSAL", e.zwgnetsal);
        // Only a positive rounding is taken off: 200 + 50 - 5 = 245. A negative one is ignored,
        // not added back.
        amt("p2nstallow", separate ? regallow : w.t1nstearn + w.p2nstirreg - (w.uroundall > 0 ? w.uroundall : 0));
        amt("p2ben", w.p2ben);
        amt("p2pension", noregular ? 0 : w.cred.p2pension);
        amt("p2nec", noregular ? 0 : w.cred.p2nec);
        // NSSA: the period's, the earlier periods', the forecast's and the year's.
        const long double extranssa = b10cents(w.forecastpays * (long double)e.m2nssae);
        amt("p2nssa", e.m2nssae);
        amt("p2ytdnssa", w.ytdd.p2ytdnssa);
        amt("p2extranssa", extranssa);
        // With 40 earlier, 10 now and 30 forecast, the year's figure is 80; with no forecast year,
        // or in a final run, it is the forecast's 30 alone.
        amt("p2expnssa", b10cents(!is(r.forecastyear, "N") && !finalfds ? w.ytdd.p2ytdnssa + e.m2nssae + extranssa : extranssa));
        amt("p2medaid", noregular ? 0 : w.cred.p2medaidded);
        amt("p2taxable", w.tax.p2taxable);
        amt("p2naids", w.tax.p2naids);
        amt("p2gross", w.p2gross);
        amt("p2net", w.net.p2net);
        amt("p2nstpaye", ps.nstpaye);
        amt("p2preaddback", ps.nstpaye + ps.nstaddback);
        amt("p2prezwladdback", ps.zpaye + ps.zwladdback);
        amt("p2zwladdback", ps.zwladdback);
        amt("p2nstaddback", ps.nstaddback);
        amt("p2nstnet", w.net.p2nstnet);
        amt("p2extragross", w.p2extragross);
        amt("p2extraugross", b10cents(w.forecastpays * w.usdregincome));
        amt("p2extrazgross", b10cents(w.forecastpays * (w.regincome - w.usdregincome)));
        amt("p2ytdgross", w.p2ytdgross);
        amt("p2expgross", w.expgross);
        txt("p2zimorusd", c.taxcurrency);
        amt("p2iregallow", w.divisor <= 1 && !is(r.forecastyear, "N") ? 0 : w.p2irreg);
        amt("p2nstgr", w.t1nstgross + w.p2nstgr);
        amt("p2nstirreg", c.pcentmode ? w.p2nstirreg + w.splitusdirreg : w.p2nstirreg + b05frate(w.p2rtgsirreg, c.c3crossrate));
        RtgsIrregularInput ri;
        ri.separaterun = !is(c.c2f6, "N");
        ri.bothcurr = c.bothmode;
        // Lines count from 1, and the second test guards against a count larger than the list.
        // Negative US$ amounts count too.
        for (int i = 1; i <= w.linecount && i < int(w.lines.size()); ++i)
            ri.usdlines += w.lines[size_t(i)].usd != 0 ? 1 : 0;
        ri.sepbonus = c.c2sepbonus;
        ri.bonus = w.p2bonus;
        ri.usdbonus = w.t1usdbonus;
        ri.otherirreg = w.otherirreg;
        ri.localirreg = w.p2rtgsirreg;
        amt("P2rtgsirreg", rtgsIrregularOf(ri));
        amt("p2csubs", payrun().substhis);
        amt("p2ysubs", payrun().subsearlier);
        amt("p2payeafter", w.tax.p2payeafter);
        amt("p2payebefore", w.tax.p2payebefore);
        amt("p2ytdpaye", w.ytdd.p2ytdpaye);
        amt("p2zytdpaye", w.ytdd.p2zytdpaye);
        amt("p2nytdpaye", w.ytdd.p2nytdpaye);
        amt("p2ytdnincome", w.ytdd.p2ytdnincome);
        amt("p2upencred", w.upencred);
        amt("p2zpencred", w.zpencred);
        amt("p2taxcredits", oldcategories().taxcredits);   // his blind, aged and disabled credits of the period
        amt("p2totusd", w.totusd);
        amt("p2totrtgs", w.totrtgs);
        // Held as a fraction and stored as a percentage: 0.25 is written as 25.
        amt("p2nstprata", w.p2nstprata * 100);
        amt("p2totzwl", w.totrtgs - w.totusd);
        amt("p2paye", ps.p2paye);
        amt("p2zpaye", ps.zpaye);
        amt("p2aids", ps.levy);
        amt("p2expregpaye", w.tax.p2expregpaye);
        amt("p2payeleft", w.tax.p2payeleft);
        amt("p2regpaye", w.tax.p2regpaye);
        amt("p2iregpaye", w.tax.p2iregpaye);
        amt("p2netpaye", w.tax.p2netpaye);
        // In a run with none of these modes the columns are left unset, not written as zero.
        if (usdpart) {
            amt("p2nexpregpaye", w.mixed.nexpregpaye);
            amt("p2zexpregpaye", w.mixed.zexpregpaye);
            amt("p2zimpaye", w.mixed.zimpaye);
            amt("p2zpayeleft", w.mixed.zpayeleft);
            amt("p2npayeleft", w.mixed.npayeleft);
            amt("p2zregpaye", w.mixed.zregpaye);
            amt("p2nregpaye", w.mixed.nregpaye);
            amt("p2niregpaye", w.irregsplit.usd);
            amt("p2ziregpaye", w.irregsplit.local);
            amt("p2ytdzincome", w.ytda.p2ytdzincome);
        }
        amt("p2extrapension", w.cred.p2extrapension);
        amt("p2ytdpension", w.ytdd.p2ytdpension);
        amt("p2exppension", w.cred.p2exppension);
        amt("p2nstpendedn", w.cred.p2nstpendedn);
        amt("p2extranec", w.cred.p2extranec);
        amt("p2ytdnec", w.ytdd.p2ytdnec);
        amt("p2expnec", w.cred.p2expnec);
        amt("p2extramedaid", w.cred.p2extramedaid);
        amt("p2expmedaid", w.cred.p2expmedaid);
        amt("p2ytdmedaid", w.ytdd.p2ytdmedaid);
        // The same amount as p2medaid, but kept even when there is no regular pay.
        amt("P2MEDAIDDED", w.cred.p2medaidded);
        amt("P2MEDAIDCREDIT", w.cred.p2medaidcredit);
        amt("p2cmedexp", w.cred.cmedexp);
        amt("p2ymedexp", w.cred.ymedexp);
        amt("p2medexp", !is(r.forecastyear, "N") ? w.medexp.medexp : w.cred.cmedexp);
        amt("P2CMEDEXPT", w.cred.p2cmedexpt);
        amt("p2zcmedexp", w.cred.p2zcmedexp);
        amt("p2ucmedexp", w.cred.p2ucmedexp);
        amt("p2bonus", w.p2bonus);
        amt("p2ctaxfreeb", w.bonus.ctaxfree);
        amt("p2ctbonus", w.bonus.ctbonus);
        amt("p2amt6", w.taxfreebonus);
        amt("p2fbonus", firstSemesterBonusOf(w.ytda, c.periodsemester, c.c2period, w.p2bonus));
        amt("p2ytdbonus", w.ytda.yearlocalbonus + w.ytda.yearusdbonus);
        amt("p2ytaxfreeb", w.bonus.ytaxfree);
        amt("p2ytbonus", w.bonus.ytbonus);
        amt("p2ytdsever", w.ytdsever);
        amt("p2ytsever", w.ytsever);
        amt("p2ytaxfrees", w.ytaxfrees);
        txt("p2fds", r.forecastyear);
        num("p2sem", r.semester);
        num("p2actyear", c.c2taxyear);
        // The band fields of the saved split.
        const std::array<long double, 9> cum = cumulativeBandTaxes(w.savedbandtax, c.c2taxyear, r.taxsemkey, c.p7flag21);
        // Named by literals: their columns are found once a session, not by a name made for each.
        static const char* const kRamt[] = {"p2ramt1", "p2ramt2", "p2ramt3", "p2ramt4",  "p2ramt5", "p2ramt6",
                                            "p2ramt7", "p2ramt8", "p2ramt9", "p2ramt10", "p2ramt11"};
        static const char* const kTamt[] = {"p2tamt1", "p2tamt2", "p2tamt3", "p2tamt4",  "p2tamt5", "p2tamt6",
                                            "p2tamt7", "p2tamt8", "p2tamt9", "p2tamt10", "p2tamt11"};
        static const char* const kCumtax[] = {"p2cumtax1", "p2cumtax2", "p2cumtax3", "p2cumtax4",
                                              "p2cumtax5", "p2cumtax6", "p2cumtax7", "p2cumtax8"};
        // Bands count from 1 and the name lists from 0, hence the i - 1.
        for (int i = 1; i <= 11; ++i) {
            amt(kRamt[i - 1], w.savedbandamt[size_t(i)]);
            amt(kTamt[i - 1], w.savedbandtax[size_t(i)]);
        }
        for (int i = 1; i <= 8; ++i)
            if (c.c2taxyear != 2006 || i <= 5)
                amt(kCumtax[i - 1], cum[size_t(i)]);
        // Falls back to 1, never zero: a factor of 12 is written only when the forecast flag is Y.
        amt("p2makeannual", is(r.forecastyear, "Y") && e.yfactor > 0 ? e.yfactor : 1);
        txt("p2finalpayday", e.finalpayday);
        txt("p2belowfreebonus", w.bonus.ctbonus <= 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        num("p2otherperiods", e.otherperiods);
        num("p2periodsworked", e.ytdperiods);
        notePayeRowWritten();
        t.post();
    } catch (const std::exception&) {
        // A run commits whole or not at all: a record that cannot be written fails the run.
        throw std::runtime_error((kPayePostError + c.m1number).toStdString());
    }
}

} // namespace qv::oldpay
