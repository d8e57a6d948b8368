#include "payroll/rules/payebands.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/table.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/rules/rowinsert.h"

namespace qv {

namespace {

constexpr int kBands = 8;
constexpr int kStoredBands = 11;

using payhelp::is;

// One band of the walk: takes `amount` of the remainder at rate `rate`.
void takeBand(PayEmployee& e, int band, long double amount, long double rate, bool marginal)
{
    const auto b = size_t(band);
    e.bandamt[b] = amount;
    e.bandtaxamt[b] = bandtax(amount, rate);
    if (marginal)
        e.bandmarginal = rate;
    e.bandtotal += e.bandtaxamt[b];
    e.bandremain -= amount;
}

// Bands 3 onward: the whole remainder when it fits or the band has no limit (width 0).
long double openBandAmount(long double remaining, long double width)
{
    return (width == 0 || remaining <= width) ? remaining : width;
}

} // namespace

long double bandtax(long double amount, long double rate)
{
    return amount * rate / 100.0L;
}

long double taxbands(long double taxable)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.bandamt = {};
    e.bandtaxamt = {};
    e.bandtotal = 0;
    e.bandmarginal = 0;
    e.bandremain = taxable;
    if (taxable <= 0)
        return 0;
    const auto width = [&](int b) { return (long double)c.bandwidth[size_t(b)]; };
    const auto rate = [&](int b) { return (long double)c.bandrate[size_t(b)]; };

    takeBand(e, 1, std::min(e.bandremain, width(1)), rate(1), false);
    if (e.bandremain > 0)
        takeBand(e, 2, std::min(e.bandremain, width(2)), rate(2), true);
    const int lastOpen = c.actyear == 2006 ? 5 : 7;
    for (int b = 3; b <= lastOpen; ++b)
        if (e.bandremain > 0)
            takeBand(e, b, openBandAmount(e.bandremain, width(b)), rate(b), true);
    if (c.actyear != 2006 && e.bandremain > 0)
        takeBand(e, kBands, e.bandremain, rate(kBands), true);

    // The tables' rule: the pay at the rate of the band it reaches less that band's deduct, the
    // deduct (what the lower bands' lower rates save) printed to the cent for a pay period. The
    // set in force is the period's set made annual by yfactor (b51annualamts), so the deduct is
    // rounded at the period's scale and taken yfactor times. The difference from the walk's sum
    // (under half a cent a period) goes to the band reached, so the bands still add up to the total.
    // A pay at a limit reaches the band below it, whatever binary noise the walk left over.
    int reached = 1;
    for (int b = 1; b <= kBands; ++b)
        if (e.bandamt[size_t(b)] > 1e-9L)
            reached = b;
    const long double periods = e.yfactor > 0 ? e.yfactor : 1;
    const long double atRate = taxable * rate(reached) / 100.0L;
    const long double deduct = periods * taxcents((atRate - e.bandtotal) / periods);
    const long double tabled = atRate - deduct;
    e.bandtaxamt[size_t(reached)] += tabled - e.bandtotal;
    e.bandtotal = tabled;
    return e.bandtotal;
}

namespace {

// The band columns by number (entry 0 unused), named by literals: a row finds a literal's column
// once per session, where a name made per employee would be made and looked up every time.
const char* const kBandAmounts[kStoredBands + 1] = {nullptr,    "p2ramt1",  "p2ramt2", "p2ramt3", "p2ramt4", "p2ramt5",
                                                    "p2ramt6",  "p2ramt7",  "p2ramt8", "p2ramt9", "p2ramt10", "p2ramt11"};
const char* const kBandTaxes[kStoredBands + 1] = {nullptr,   "p2tamt1", "p2tamt2", "p2tamt3", "p2tamt4",  "p2tamt5",
                                                  "p2tamt6", "p2tamt7", "p2tamt8", "p2tamt9", "p2tamt10", "p2tamt11"};
const char* const kCumulativeTaxes[kBands + 1] = {nullptr,      "p2cumtax1", "p2cumtax2", "p2cumtax3", "p2cumtax4",
                                                  "p2cumtax5",  "p2cumtax6", "p2cumtax7", "p2cumtax8"};

template <class Row>
void writebands(Row& payerow)
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const auto put = [&](const char* name, long double v) { payerow.field(name).setFloat(double(v)); };
    for (int n = 1; n <= kStoredBands; ++n)
        put(kBandAmounts[n], e.bandamt[size_t(n)]);
    std::array<long double, 9> cum{};
    for (int n = 1; n <= kBands; ++n)
        cum[size_t(n)] = payerow.field(kCumulativeTaxes[n]).asFloat();
    cum[1] = e.bandtaxamt[1];
    if (c.actyear == 2006) {
        for (int n = 2; n <= 5; ++n)
            cum[size_t(n)] = cum[size_t(n - 1)] + e.bandtaxamt[size_t(n)];
        cum[8] = cum[5] + e.bandtaxamt[8];   // bands 6 and 7 keep what the record holds
    } else {
        for (int n = 2; n <= kBands; ++n)
            cum[size_t(n)] = cum[size_t(n - 1)] + e.bandtaxamt[size_t(n)];
    }
    if (c.viewyear == 2008) {
        const long double t7 = e.bandtaxamt[7];
        if (c.taxsemester == 8) {
            if (is(c.p7flag21, "M"))
                cum[7] = t7 + 83375;
            else if (is(c.p7flag21, "B"))
                cum[7] = t7 + 83.375L;
            else if (is(c.p7flag21, "T"))
                cum[7] = t7 + 0.08L;
        } else if (c.taxsemester == 7) {
            if (is(c.p7flag21, "M"))
                cum[7] = t7 + 371.25L;
            else if (is(c.p7flag21, "B"))
                cum[7] = t7 + 0.37L;
        }
    }
    for (int n = 1; n <= kStoredBands; ++n)
        put(kBandTaxes[n], e.bandtaxamt[size_t(n)]);
    for (int n = 1; n <= kBands; ++n)
        put(kCumulativeTaxes[n], cum[size_t(n)]);
}

} // namespace

void writebandfields(Table& payerow) { writebands(payerow); }
void writebandfields(RowInsert& payerow) { writebands(payerow); }

void applytaxindicator()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    long double p = e.payeworking;
    const QString& ind = c.m1taxind;
    if (is(c.c3finalfds, "Y") && !is(ind, "A")) {
        p = 0;
    } else if (!is(ind, "C") && !is(ind, "D")) {
        if (is(ind, "B"))
            p += e.m2taxamt;
        else if (is(ind, "E"))
            p = e.grossbenefits * 0.2L;
    } else {
        p = e.m2taxamt;
        if (c.bothmode)
            e.p2nstpaye = e.m2nsttaxamt;
    }
    e.payeworking = b10cents(p);
    // The levy contained in a PAYE amount that already includes it: that of the rounded tax it holds.
    if (is(c.q1flag94, "N"))
        e.aidslevy = a341aidspart(e.payeworking);
}

} // namespace qv
