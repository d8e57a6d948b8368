// The two-currency enquiry's work columns and totals (reports/ytd/nsttranwork.h), worked out in memory:
// ZWL rows of 2024 in ZWG, the columns of each view by currency mode, the derived split of a
// mode-"C" row, the US$ equivalents, the report totals against sums by hand, and a period without
// a cross rate; then the bound read of one employee's rows from a company database.
#include "reports/ytd/nsttranwork.h"
#include "reports/ytd/nsttranprint.h"

#include "common/amounts.h"
#include "common/companytest.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace qv;

namespace {

// Works out the enquiry's columns and totals from rows built by hand, then checks the read that
// supplies such rows from a database. The usual path is to build an NstPeriods with each period's
// mode and rate, build NstRow values that point into it by period number, and pass both to
// nstWork, which changes the rows in place and returns the totals. The helper here marks the
// periods it is given as not paid in ZWL and not US$ tax periods; tests override those marks where
// they matter. Rates, field lookup, summary lines and print rows are tested through their own
// functions.
NstPeriods periods(std::initializer_list<std::tuple<int, const char*, double>> list)
{
    NstPeriods p;
    for (const auto& [period, mode, rate] : list) {
        p.mode[size_t(period)] = QString::fromLatin1(mode);
        p.rate[size_t(period)] = rate;
        p.zwl[size_t(period)] = QStringLiteral("X");
        p.usdpaye[size_t(period)] = QStringLiteral("N");
    }
    return p;
}

// 2025 is the default year because it lies outside both year-dependent cases tested below: the
// combined semesters of 2024 and the years before 2022.
NstOptions options(int view, int year = 2025)
{
    NstOptions o;
    o.view = view;
    o.viewyear = year;
    return o;
}

// Expected totals are divided in long double and rounded by b10cents before they are narrowed to
// double, so that the comparison is made on cents and not on an unrounded quotient.
double nstCents(long double v) { return double(b10cents(v)); }

TEST(NstTranWork, ZwlRowsOf2024AreShownInZwgAndOthersAsStored)
{
    // The first case implies a divisor of 2498724.20 / 1000 = 2498.7242. The second follows from
    // it: 12345.67 / 2498.7242 = 4.9408, shown as 4.94. The last three must come through
    // unchanged, each because a different condition is missing.
    const struct {
        const char* why;
        bool zwlinuse;
        const char* zwl;
        double stored, shown;
    } cases[] = {
        {"paid in ZWL", true, "Y", 2498724.20, 1000.00},
        {"paid in ZWL, cents rounded", true, "Y", 12345.67, 4.94},
        {"paid in ZiG", true, "N", 12345.67, 12345.67},
        {"no company row", true, "X", 12345.67, 12345.67},
        {"no ZWL in use (another year)", false, "Y", 12345.67, 12345.67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (int view : {kNstSummarised, kNstNssa, kNstMedAid, kNstPension}) {
            SCOPED_TRACE(view);
            // The cross rate of 25 plays no part in the ZWL conversion; it is there to be found in
            // column 12 below.
            NstPeriods p = periods({{1, "E", 25}});
            p.zwlinuse = c.zwlinuse;
            p.zwl[1] = QString::fromLatin1(c.zwl);
            NstRow r;
            r.period = 1;
            // The fields behind the checked columns get one and the same amount, so a single
            // expected value serves each view.
            r.rtsalary = r.rtpaye = r.rtgross = c.stored;
            r.nssae = r.nssai = r.medaide = r.pensione = r.unionamt = c.stored;
            std::vector<NstRow> rows{r};
            nstWork(rows, p, options(view, 2024));
            const auto& a = rows[0].amt;
            switch (view) {
            case kNstSummarised:
                EXPECT_DOUBLE_EQ(a[1], c.shown);
                EXPECT_DOUBLE_EQ(a[7], c.shown);
                EXPECT_DOUBLE_EQ(a[4], c.shown);
                break;
            case kNstNssa:
                EXPECT_DOUBLE_EQ(a[1], c.shown);
                EXPECT_DOUBLE_EQ(a[3], c.shown);
                EXPECT_DOUBLE_EQ(a[6], 0) << "no US$ NSSA stored";
                break;
            case kNstMedAid: EXPECT_DOUBLE_EQ(a[1], c.shown); break;
            default:
                EXPECT_DOUBLE_EQ(a[1], c.shown);
                EXPECT_DOUBLE_EQ(a[8], c.shown);
                break;
            }
            EXPECT_DOUBLE_EQ(a[12], 25) << "every view carries the period's rate";
        }
    }
}

TEST(NstTranWork, EachViewFillsItsColumnsByTheRowsMode)
{
    // period 1 US$ ("A"), 2 both ("E"), 3 the percentage mode ("C"), 4 ZWG ("N")
    const NstPeriods p = periods({{1, "A", 20}, {2, "E", 25}, {3, "C", 40}, {4, "N", 30}});
    // The amounts are chosen so that a column filled from a neighbouring field shows up: nssae is
    // 45 and nssac 46, for example. Gross also differs from salary plus earnings in the ZWG split,
    // 1200 against 800 + 200.
    NstRow r;
    r.netsal = 900;
    r.allows = 300;
    r.gross = 1200;
    r.ben = 60;
    r.net = 1000;
    r.paye = 150;
    r.nstsalary = 10;
    r.nstearn = 5;
    r.nstgross = 15;
    r.nstben = 1;
    r.nstnet = 12;
    r.nstpaye = 2;
    r.rtsalary = 800;
    r.rtearn = 200;
    r.rtben = 40;
    r.rtgross = 1000;
    r.rtdedns = 30;
    r.rtodedns = 20;
    r.rtpaye = 100;
    r.rtnet = 850;
    r.nssae = 45;
    r.nssac = 46;
    r.nssai = 900;
    r.nece = 7;
    r.necc = 8;
    r.usdnssae = 1.5;
    r.usdnssac = 1.6;
    r.usdnece = 0.7;
    r.usdnecc = 0.8;
    r.medaide = 70;
    r.medaidc = 71;
    r.medaiddep = 72;
    r.nstmedaide = 3;
    r.nstmedaidc = 4;
    r.umedaiddep = 5;
    r.pensione = 50;
    r.pensionc = 51;
    r.pension2e = 52;
    r.pension2c = 53;
    r.penue = 2.5;
    r.penuc = 2.6;
    r.unionamt = 9;
    r.usdunion = 0.9;
    r.zunionb = 6;
    r.uunionb = 0.6;
    // nstWork changes its rows, so each view below starts from a fresh copy of these.
    std::vector<NstRow> base;
    for (int period : {1, 2, 3, 4}) {
        NstRow x = r;
        x.period = period;
        // A split of zeros is what makes nstWork derive one for the mode "C" row; the other rows
        // keep their stored split.
        if (period == 3)
            x.rtsalary = x.rtearn = x.rtben = x.rtgross = x.rtpaye = x.rtnet = 0;   // no split stored
        base.push_back(x);
    }

    {
        SCOPED_TRACE("view 1");
        std::vector<NstRow> rows = base;
        const NstTotals t = nstWork(rows, p, options(kNstSummarised));
        // US$ period: no ZWG columns, no second US$ gross, no ZWG split
        for (int k = 1; k <= 8; ++k)
            EXPECT_DOUBLE_EQ(rows[0].amt[size_t(k)], 0) << k;
        // The row's own fields are cleared here, not just its work columns, so code that reads the
        // row after nstWork no longer finds the stored values.
        EXPECT_DOUBLE_EQ(rows[0].nstgross, 0);
        EXPECT_DOUBLE_EQ(rows[0].rtgross, 0);
        EXPECT_DOUBLE_EQ(rows[0].rtsalary, 0);
        EXPECT_FALSE(rows[0].converted);
        // both currencies: the stored split, converted at 25
        EXPECT_DOUBLE_EQ(rows[1].amt[1], 800);
        EXPECT_DOUBLE_EQ(rows[1].amt[4], 1000);
        EXPECT_DOUBLE_EQ(rows[1].amt[8], 850);
        EXPECT_TRUE(rows[1].converted);
        EXPECT_DOUBLE_EQ(rows[1].amt[13], 25);
        // (1200 + 60) / 25 = 50.4. The equivalent starts from the row's whole gross and benefits,
        // not from the split gross of 1000 shown in column 4.
        EXPECT_DOUBLE_EQ(rows[1].amt[14], double(b09fourdec((1200.0L + 60) / 25)));
        EXPECT_DOUBLE_EQ(rows[1].amt[15], 4);
        // mode "C" without a split: derived from the totals less the US$ parts, then converted
        EXPECT_TRUE(rows[2].derived);
        // 900 - 10 = 890. The columns that follow work the same way, for example 1200 - 15 = 1185
        // for gross and 150 - 2 = 148 for PAYE.
        EXPECT_DOUBLE_EQ(rows[2].amt[1], 890) << "net salary less US$ salary";
        EXPECT_DOUBLE_EQ(rows[2].amt[2], 295) << "allowances less US$ earnings";
        EXPECT_DOUBLE_EQ(rows[2].amt[3], 59);
        EXPECT_DOUBLE_EQ(rows[2].amt[4], 1185);
        EXPECT_DOUBLE_EQ(rows[2].amt[7], 148);
        EXPECT_DOUBLE_EQ(rows[2].amt[8], 988);
        EXPECT_TRUE(rows[2].converted);
        // (1200 + 59) / 40 = 31.475: the whole gross, but the derived benefits of 59 and not the
        // stored 60.
        EXPECT_DOUBLE_EQ(rows[2].amt[14], double(b09fourdec((1200.0L + 59) / 40)));
        // The derived PAYE of 148 at 40.
        EXPECT_DOUBLE_EQ(rows[2].amt[15], 3.7);
        // ZWG period: its split as stored, nothing converted
        EXPECT_DOUBLE_EQ(rows[3].amt[1], 800);
        EXPECT_FALSE(rows[3].converted);
        EXPECT_DOUBLE_EQ(rows[3].amt[13], 0);
        EXPECT_DOUBLE_EQ(rows[3].amt[14], 0);
        EXPECT_TRUE(t.zwgamounts);
        // 50.4 + 31.475 = 81.875; the US$ and ZWG periods add nothing.
        EXPECT_DOUBLE_EQ(double(t.equivgross), rows[1].amt[14] + rows[2].amt[14]);
        // usdgrossben: the US$ row by its own split (800 + 200 differs from 1200) plus benefits,
        // the others by their US$ gross and benefits
        EXPECT_DOUBLE_EQ(double(t.usdgrossben), (800 + 200 + 60) + 3 * (15 + 1));
        // a second pass over the derived rows finds their split and changes nothing
        std::vector<NstRow> again = rows;
        // The first pass stored the derived split in the row. If the second derived it again, the
        // US$ part would come off twice and column 1 would fall from 890 to 880.
        nstWork(again, p, options(kNstSummarised));
        EXPECT_DOUBLE_EQ(again[2].amt[1], rows[2].amt[1]);
        EXPECT_DOUBLE_EQ(again[2].amt[14], rows[2].amt[14]);
    }
    {
        SCOPED_TRACE("view 2");
        std::vector<NstRow> rows = base;
        nstWork(rows, p, options(kNstNssa));
        // In a US$ period the plain fields hold US$ amounts, so they move to the US$ columns 6 to
        // 9 and the ZWG columns beside them stay 0.
        const auto& us = rows[0].amt;
        EXPECT_DOUBLE_EQ(us[1], 0);
        EXPECT_DOUBLE_EQ(us[4], 0);
        EXPECT_DOUBLE_EQ(us[3], 900) << "insurable NSSA in every mode";
        EXPECT_DOUBLE_EQ(us[6], 45) << "a US$ period's NSSA is US$";
        EXPECT_DOUBLE_EQ(us[9], 8);
        const auto& both = rows[1].amt;
        EXPECT_DOUBLE_EQ(both[1], 45);
        EXPECT_DOUBLE_EQ(both[5], 8);
        EXPECT_DOUBLE_EQ(both[6], 1.5);
        EXPECT_DOUBLE_EQ(both[9], 0.8);
        for (const NstRow& x : rows)
            EXPECT_EQ(x.amt[13] + x.amt[14] + x.amt[15], 0) << "no US$ equivalents in view 2";
        // Period 3 is the mode "C" row that view 1 derives a split for; here its zeros have to
        // survive.
        EXPECT_DOUBLE_EQ(rows[2].rtgross, 0) << "no split derived in view 2";
    }
    {
        SCOPED_TRACE("view 4");
        std::vector<NstRow> rows = base;
        const NstTotals t = nstWork(rows, p, options(kNstMedAid));
        EXPECT_DOUBLE_EQ(rows[0].amt[1], 70);
        EXPECT_DOUBLE_EQ(rows[0].amt[5], 3);
        EXPECT_FALSE(rows[0].converted) << "a US$ period is not converted";
        EXPECT_DOUBLE_EQ(rows[1].amt[7], 5);
        EXPECT_TRUE(rows[1].converted);
        // (70 + 72) / 25 = 5.68. The medaidc amount of 71 shows in neither the sum nor a second
        // equivalent.
        EXPECT_DOUBLE_EQ(rows[1].amt[14], double(b09fourdec((70.0L + 72) / 25)));
        EXPECT_DOUBLE_EQ(rows[1].amt[15], 0);
        EXPECT_DOUBLE_EQ(rows[3].amt[1], 70) << "ZWG period: the three ZWG parts";
        EXPECT_DOUBLE_EQ(rows[3].amt[5], 0) << "and no US$ parts";
        // Unlike view 1, this view converts a ZWG period too, which is why such a period needs a
        // cross rate here: 142 / 30 = 4.7333.
        EXPECT_TRUE(rows[3].converted);
        EXPECT_DOUBLE_EQ(rows[3].amt[14], double(b09fourdec((70.0L + 72) / 30)));
        EXPECT_TRUE(t.zwgamounts);
        EXPECT_TRUE(t.usdamounts);
    }
    {
        SCOPED_TRACE("view 5");
        std::vector<NstRow> rows = base;
        nstWork(rows, p, options(kNstPension));
        const auto& us = rows[0].amt;
        EXPECT_DOUBLE_EQ(us[1], 0);
        // The stored pension moves from column 1 to column 6, and the union amount from column 8
        // to column 9, as the next check shows.
        EXPECT_DOUBLE_EQ(us[6], 50) << "a US$ period's pension is US$";
        EXPECT_DOUBLE_EQ(us[9], 9);
        EXPECT_DOUBLE_EQ(us[10], 0);
        const auto& both = rows[1].amt;
        EXPECT_DOUBLE_EQ(both[1], 50);
        EXPECT_DOUBLE_EQ(both[5], 53);
        EXPECT_DOUBLE_EQ(both[6], 2.5);
        // When both currencies are paid, the ZWG amounts and the US$ ones stand side by side:
        // union 9 and 0.9, then zunionb 6 and uunionb 0.6.
        EXPECT_DOUBLE_EQ(both[8], 9);
        EXPECT_DOUBLE_EQ(both[9], 0.9);
        EXPECT_DOUBLE_EQ(both[10], 6);
        EXPECT_DOUBLE_EQ(both[11], 0.6);
        for (const NstRow& x : rows)
            EXPECT_EQ(x.amt[13] + x.amt[14] + x.amt[15], 0);
    }
}

// Rows of a year: period, mode, rate, gross, ben, rtgross, rtpaye, paye, net, rtnet, nst gross,
// nst ben, nst paye, roundall, uroundall, US$ tax period.
struct Line {
    int period;
    const char* mode;
    double rate, gross, ben, rtgross, rtpaye, paye, net, rtnet, nstgross, nstben, nstpaye, roundall, uroundall;
    const char* usdpaye;
};

// Each period stands for one way of being counted: 1 converted to US$, 2 kept in ZWG although it
// has a rate, 3 already in US$, 4 in ZWG only. PAYE and the split's PAYE differ in periods 1 and
// 2, so a total shows which of them it was summed from.
const Line kYear[] = {
    {1, "E", 25, 2500, 50, 2500, 250, 260, 2000, 1900, 100, 2, 10, 25, 0.25, "Y"},
    {2, "E", 20, 2000, 40, 2000, 200, 210, 1700, 1600, 80, 1, 8, 10, 0.10, "N"},
    {3, "A", 1, 300, 5, 0, 0, 30, 250, 0, 300, 5, 30, 0.3, 0.05, "Y"},
    {4, "N", 30, 3000, 60, 3000, 300, 300, 2500, 2400, 0, 0, 0, 4, 0, "N"},
};

// Fills p for the four periods as well as returning their rows, so a test that wants another rate
// or mode must set it after this call. zimorusd goes to each row and decides which group of totals
// they feed: "U" with the flags below the converted and ZWG ones, "" the single-currency ones.
std::vector<NstRow> yearRows(NstPeriods& p, const char* zimorusd)
{
    std::vector<NstRow> rows;
    for (const Line& l : kYear) {
        p.mode[size_t(l.period)] = QString::fromLatin1(l.mode);
        p.rate[size_t(l.period)] = l.rate;
        p.usdpaye[size_t(l.period)] = QString::fromLatin1(l.usdpaye);
        NstRow r;
        r.period = l.period;
        r.zimorusd = QString::fromLatin1(zimorusd);
        r.gross = l.gross;
        r.ben = l.ben;
        r.rtgross = l.rtgross;
        r.rtpaye = l.rtpaye;
        r.paye = l.paye;
        r.net = l.net;
        r.rtnet = l.rtnet;
        r.nstgross = l.nstgross;
        r.nstben = l.nstben;
        r.nstpaye = l.nstpaye;
        r.roundall = l.roundall;
        r.uroundall = l.uroundall;
        rows.push_back(r);
    }
    return rows;
}

TEST(NstTranWork, TheTotalsAreTheSumsOfTheirRows)
{
    {
        SCOPED_TRACE("US$ rows of the split mode B: converted and ZWG totals");
        NstPeriods p;
        std::vector<NstRow> rows = yearRows(p, "U");
        NstOptions o = options(kNstSummarised);
        o.q1flag91 = QStringLiteral("N");
        o.q1flag93 = QStringLiteral("Y");
        // The US$ gross with benefits comes to 188. Period 3's nstgross is cleared by nstWork, but
        // its benefits of 5 and PAYE of 30 still count.
        const NstTotals t = nstWork(rows, p, o);
        // every row's US$ gross with benefits (the US$ period's gross is its main amount: 0 here)
        EXPECT_DOUBLE_EQ(double(t.nstgrossben), (100 + 2) + (80 + 1) + (0 + 5) + 0);
        EXPECT_DOUBLE_EQ(double(t.nstpaye), 10 + 8 + 30);
        // period 1 is a US$ tax period: converted at 25
        EXPECT_DOUBLE_EQ(double(t.convusdgross), nstCents((2500.0L + 50) / 25));
        // 250 / 25 = 10, taken from the split's PAYE; the row's full PAYE of 260 would give 10.40.
        EXPECT_DOUBLE_EQ(double(t.convusdpaye), nstCents(250.0L / 25));
        EXPECT_DOUBLE_EQ(double(t.usdben), 50);
        // periods 2 and 4 count in ZWG; period 4 (mode "N") by its totals less the US$ parts
        EXPECT_DOUBLE_EQ(double(t.zwgpaye), 200 + 300);
        EXPECT_DOUBLE_EQ(double(t.zwggrossben), (2000 + 40) + (3000 + 60));
        EXPECT_DOUBLE_EQ(double(t.totben), 40 + 60);
        EXPECT_DOUBLE_EQ(double(t.totgrossben), 0);
        // 1.00 + 0.50 + 0.30 + 4.00 = 5.80. The two periods paid in both currencies are converted
        // and rounded to cents one by one; the US$ period and the ZWG period go in as stored.
        EXPECT_DOUBLE_EQ(double(t.ytdroundall), nstCents(25.0L / 25) + nstCents(10.0L / 20) + 0.3 + 4);
        EXPECT_DOUBLE_EQ(double(t.ytduroundall), 0.25 + 0.10 + 0.05);
        // Both periods paid in two currencies have an equivalent, whether or not they are US$ tax
        // periods.
        EXPECT_DOUBLE_EQ(double(t.equivgross), rows[0].amt[14] + rows[1].amt[14]);
        EXPECT_TRUE(t.norate.empty());
    }
    {
        SCOPED_TRACE("one currency's rows: the single-currency totals");
        NstPeriods p;
        std::vector<NstRow> rows = yearRows(p, "");
        const NstTotals t = nstWork(rows, p, options(kNstSummarised));
        // The full PAYE of three periods, 770. Period 3 is left out because its amounts are US$.
        EXPECT_DOUBLE_EQ(double(t.totpaye), 260 + 210 + 300);
        EXPECT_DOUBLE_EQ(double(t.totgrossben), (2500 + 50) + (2000 + 40) + (3000 + 60));
        // Net is summed from the split's net, unlike PAYE and gross, which come from the row's
        // full amounts.
        EXPECT_DOUBLE_EQ(double(t.totnet), 1900 + 1600 + 2400);
        EXPECT_DOUBLE_EQ(double(t.totben), 50 + 40 + 60);
        // The two groups of totals exclude each other: rows counted in the single-currency totals
        // must not show up as converted or ZWG amounts too.
        EXPECT_DOUBLE_EQ(double(t.convusdgross + t.zwggrossben + t.zwgpaye), 0);
    }
    {
        SCOPED_TRACE("2024 with both semesters: the single-currency totals from the ZWG columns");
        NstPeriods p;
        std::vector<NstRow> rows = yearRows(p, "");
        for (NstRow& r : rows) {
            // A benefit unlike the stored 50, 40 and 60, so that the totals show which field they
            // were summed from.
            r.rtben = 7;
        }
        NstOptions o = options(kNstSummarised, 2024);
        o.combined2024 = true;
        const NstTotals t = nstWork(rows, p, o);
        // 750 from the split's PAYE, where the same rows gave 770 from the full PAYE above.
        EXPECT_DOUBLE_EQ(double(t.totpaye), 250 + 200 + 300);
        EXPECT_DOUBLE_EQ(double(t.totgrossben), (2500 + 7) + (2000 + 7) + (3000 + 7));
        EXPECT_DOUBLE_EQ(double(t.totnet), 1900 + 1600 + 2400);
        // Three periods at 7. Period 3 has been given a 7 as well, and counting it would make 28.
        EXPECT_DOUBLE_EQ(double(t.totben), 21);
    }
}

TEST(NstTranWork, BeforeTwentyTwentyTwoAndInModeNTheZwgPartIsTheTotalLessTheUsPart)
{
    // Each pair meets just one of the two conditions: an early year with mode "E", then a late
    // year with mode "N".
    for (const auto& [year, mode] : {std::pair{2021, "E"}, {2025, "N"}}) {
        SCOPED_TRACE(year);
        NstPeriods p = periods({{1, mode, 20}});
        // Makes the period a US$ tax period, which sends its ZWG part to the converted totals
        // checked below.
        p.usdpaye[1] = QStringLiteral("Y");
        NstRow r;
        r.period = 1;
        r.zimorusd = QStringLiteral("U");
        r.gross = 2200;
        r.ben = 30;
        r.paye = 330;
        r.nstgross = 40;
        r.nstben = 2;
        r.nstpaye = 6;
        r.rtgross = 2000;
        r.rtpaye = 300;
        std::vector<NstRow> rows{r};
        NstOptions o = options(kNstSummarised, year);
        o.q1flag91 = QStringLiteral("N");
        o.q1flag93 = QStringLiteral("Y");
        const NstTotals t = nstWork(rows, p, o);
        // 2200 - 40 + 30 - 2 = 2188, and 2188 / 20 = 109.40. The PAYE is 324 / 20 = 16.20, whereas
        // the stored split's 300 would give 15.00.
        EXPECT_DOUBLE_EQ(double(t.convusdgross), nstCents((2200.0L - 40 + 30 - 2) / 20));
        EXPECT_DOUBLE_EQ(double(t.convusdpaye), nstCents((330.0L - 6) / 20)) << "the ZWG PAYE: PAYE less the US$ PAYE";
    }
}

TEST(NstTranWork, APeriodWithoutACrossRateIsNotConvertedAndIsNamed)
{
    for (double rate : {0.0, -5.0}) {
        SCOPED_TRACE(rate);
        NstPeriods p;
        std::vector<NstRow> rows = yearRows(p, "U");
        // Has to follow yearRows, which writes period 1's rate of 25.
        p.rate[1] = rate;
        NstOptions o = options(kNstSummarised);
        o.q1flag91 = QStringLiteral("N");
        o.q1flag93 = QStringLiteral("Y");
        const NstTotals t = nstWork(rows, p, o);
        EXPECT_FALSE(rows[0].converted);
        EXPECT_EQ(rows[0].amt[13] + rows[0].amt[14] + rows[0].amt[15], 0);
        // Periods 2 to 4 keep their rates, so the list holds just the one that could not be
        // converted.
        EXPECT_EQ(t.norate, std::vector<int>{1});
        EXPECT_DOUBLE_EQ(double(t.convusdgross), 0) << "no ZWG amount counted as US$";
        EXPECT_DOUBLE_EQ(double(t.convusdpaye), 0);
        // 0.50 + 0.30 + 4.00 = 4.80, which is 1.00 less than with period 1's rate in place.
        EXPECT_DOUBLE_EQ(double(t.ytdroundall), nstCents(10.0L / 20) + 0.3 + 4) << "its ZWG rounding not added to US$ ones";
        EXPECT_DOUBLE_EQ(double(t.equivgross), rows[1].amt[14]);
    }
    {
        SCOPED_TRACE("medical aid of a ZWG period");
        // This view converts a ZWG period, so a rate of 0 has to be caught here as well and the
        // period named.
        NstPeriods p = periods({{2, "N", 0}});
        NstRow r;
        r.period = 2;
        r.medaide = 30;
        std::vector<NstRow> rows{r};
        const NstTotals t = nstWork(rows, p, options(kNstMedAid));
        EXPECT_FALSE(rows[0].converted);
        EXPECT_DOUBLE_EQ(rows[0].amt[14], 0);
        EXPECT_EQ(t.norate, std::vector<int>{2});
        // Dividing 30 by a rate of 0 would give infinity, which would then spoil the whole total.
        EXPECT_TRUE(std::isfinite(double(t.equivgross)));
    }
}

// A calendar value of 1 counts as no rate. A stored rate of 0 or less is replaced only in the
// current year and only if the period was not paid in ZWL. A stored 1 in 2024 is replaced
// regardless of both, as the two cases with defaults show.
TEST(NstTranWork, APeriodStoredWithoutARateTakesTheCalendarsWhenItIsItsOwn)
{
    const struct {
        const char* why;
        double stored, calendar;
        int year;
        bool currentYear;
        const char* zwl;
        double rate;
    } cases[] = {
        {"its own stored rate", 25, 30, 2024, true, "N", 25},
        {"stored at 0: the current period's rate", 0, 26, 2024, true, "N", 26},
        {"stored below 0: the current period's rate", -5, 26, 2025, true, "", 26},
        {"paid in ZWL: no ZiG rate", 0, 26, 2024, true, "Y", 0},
        {"another year: no current rate", 0, 26, 2023, false, "", 0},
        {"2024 at 1: the default of its month", 1, 13.4823, 2024, false, "N", 13.4823},
        {"2024 at 1, paid in ZWL: the ZWL default", 1, 5903.39, 2024, true, "Y", 5903.39},
        {"the calendar has no rate either", 0, 1, 2024, true, "N", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        NstPeriods p;
        p.rate[4] = k.stored;
        p.zwl[4] = QString::fromLatin1(k.zwl);
        // Period 5 has a rate of its own beside a different calendar value of 31, so an overwrite
        // would show.
        p.rate[5] = 30;
        // Indexed by period number, like the rates in p, and filled with 1 so that the other
        // periods have no calendar rate.
        std::array<double, 101> calendar{};
        calendar.fill(1.0);
        calendar[4] = k.calendar;
        calendar[5] = 31;
        nstCalendarRates(p, calendar, k.year, k.currentYear);
        EXPECT_DOUBLE_EQ(p.rate[4], k.rate);
        EXPECT_DOUBLE_EQ(p.rate[5], 30) << "a stored rate stays";
    }
}

// Names are matched without regard to case. The work columns are reached by number up to amt[15];
// a number past the end or an unknown name gives an invalid value, not a zero.
TEST(NstTranWork, RowFieldsReadByTheirTableNames)
{
    NstRow r;
    r.period = 7;
    r.rtpaye = 12.5;
    r.amt[14] = 3.25;
    r.rel = QStringLiteral("R7");
    EXPECT_EQ(nstField(r, QStringLiteral("T1PERIOD")).toInt(), 7);
    EXPECT_DOUBLE_EQ(nstField(r, QStringLiteral("t1rtpaye")).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(nstField(r, QStringLiteral("T1AMT14")).toDouble(), 3.25);
    EXPECT_EQ(nstField(r, QStringLiteral("t1rel")).toString(), QStringLiteral("R7"));
    EXPECT_FALSE(nstField(r, QStringLiteral("t1amt16")).isValid());
    EXPECT_FALSE(nstField(r, QStringLiteral("nosuch")).isValid());
    // amt[10] is not set above, so the 3.25 read from t1amt10 can only have come from amt[14].
    const auto sheet = nstSpreadsheetRows({r}, NstPeriods{}, {QStringLiteral("t1amt10"), QStringLiteral("t1amt14")});
    EXPECT_DOUBLE_EQ(sheet->at(0, QStringLiteral("t1amt10")).toDouble(), 3.25) << "the spreadsheet's equivalent column";
}

TEST(NstTranWork, ThePrintsSummaryShowsTheLinesWhoseTotalsApply)
{
    NstTotals t;
    // Captures t by reference, so each call works from the totals as they stand at that moment:
    // empty at first, filled in later.
    auto texts = [&](bool converted) {
        QStringList out;
        for (const NstSummaryLine& l : nstSummaryLines(t, converted))
            out << l.text();
        return out;
    };
    EXPECT_TRUE(texts(false).isEmpty()) << "no totals, no lines";
    t.usdamounts = true;
    t.zwgamounts = true;
    t.nstgrossben = 102;
    t.nstpaye = 10;
    t.convusdgross = 50.5;
    t.convusdpaye = 5;
    t.zwggrossben = 2040;
    t.zwgpaye = 200;
    t.ytdroundall = 1.5;
    t.usdgrossben = 300;
    t.equivgross = 60;
    t.ytduroundall = 0.25;
    t.norate = {3, 4};
    // The whole list is compared, so the order of the lines counts too. Total US$ adds the actual
    // and the converted amounts: 102 + 50.50 = 152.50 for gross and 10 + 5 = 15.00 for PAYE.
    EXPECT_EQ(texts(false), (QStringList{"Both Gross + Ben Both PAYE", "Actual US$ 102.00 10.00",
                                         "Total US$ Total US$ Gross 152.50 Total US$ PAYE 15.00",
                                         "Equivalent US$ Total ZWG Gross 2,040.00 Total ZWG PAYE 200.00",
                                         "Total ZWG Equiv US$ Gross 50.50 EquivUS$ PAYE 5.00", "YTD Rounding Up 1.50",
                                         "US$ YTD Rounding Amt 0.25", "No Cross Rate Not converted: period 3, 4"}));
    const QStringList converted = texts(true);
    // The equivalent gross less the rounding, 60 - 1.50 = 58.50; the US$ line likewise takes 300 -
    // 0.25 = 299.75.
    EXPECT_TRUE(converted.contains(QStringLiteral("YTD Rounding Up 1.50 Z$ Gross - Round 58.50")));
    EXPECT_TRUE(converted.contains(QStringLiteral("US$ YTD Rounding Amt 0.25 US$ Gross - Round 299.75")));
}

TEST(NstTranWork, PrintRowsOfZwlPeriodsAreInZwgAndOnlyTheirLocalAmounts)
{
    // Both periods have a cross rate of 0, so the ZWL conversion checked here cannot depend on it.
    // The two rows differ only in their period, and through it in the zwl mark.
    NstPeriods p = periods({{1, "N", 0}, {4, "N", 0}});
    p.zwlinuse = true;
    p.zwl[1] = QStringLiteral("Y");
    p.zwl[4] = QStringLiteral("N");
    NstRow zwl;
    zwl.period = 1;
    zwl.salary = zwl.unionamt = 2498724.20;
    zwl.nstsalary = 7;
    zwl.uunionb = 3;
    NstRow zig = zwl;
    zig.period = 4;
    // t1union reads the row's unionamt, so the field name and the table name differ here.
    const auto rows = nstZwgRows({zwl, zig}, p, {QStringLiteral("t1period"), QStringLiteral("t1salary"), QStringLiteral("t1union"),
                                                 QStringLiteral("t1nstsalary"), QStringLiteral("t1uunionb")});
    EXPECT_EQ(rows->at(0, QStringLiteral("t1period")).toInt(), 1);
    EXPECT_DOUBLE_EQ(rows->at(0, QStringLiteral("t1salary")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(rows->at(0, QStringLiteral("t1union")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(rows->at(0, QStringLiteral("t1nstsalary")).toDouble(), 7) << "US$ amounts as they are";
    EXPECT_DOUBLE_EQ(rows->at(0, QStringLiteral("t1uunionb")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows->at(1, QStringLiteral("t1salary")).toDouble(), 2498724.20) << "a ZiG period as stored";
}

// Gives the read test a company database; the tests above it need none.
class NstTranRead : public qvtest::CompanyTest {};

TEST_F(NstTranRead, OneEmployeesRowsOfTheYearAndSemesterWithTheirPeriodFacts)
{
    // By hand: a row of 2023 (a year Start of Pay no longer starts) and a period without its
    // calendar row (every period a run pays has one), beside another company's rows under the
    // same numbers (two companies in one file); app_payrunnsttran reads the run's own rows.
    for (const char* comp : {"ABC", "XYZ"})
        for (const auto& [number, year, period, sem] :
             {std::tuple{"00010", 2024, 1, "1"}, {"00010", 2024, 9, "2"}, {"00010", 2023, 1, "1"}, {"00011", 2024, 1, "1"}})
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1sem, t1rtpaye, t1nstgross) "
                                "values (?, ?, ?, ?, '31/01/2024', ?, ?, 5)"),
                 {QString::fromLatin1(comp), QString::fromLatin1(number), year, period, QString::fromLatin1(sem),
                  QString::fromLatin1(comp) == QLatin1String("ABC") ? 100.0 * period : 999.0});
    // Period 9's company-total rows of both companies, with marks of their own, as above.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7rel, c7pdaysleft) values ('ABC', '999', 2024, 9, 'R9', 11)"));
    // Two companies in one file: the other company's row of the same period.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7rel, c7pdaysleft) values ('XYZ', '999', 2024, 9, 'XX', 99)"));
    // By hand: period 9's calendar row with a rate of its own and none for period 1, so that the read
    // shows a period without its calendar row (every period a run pays has one).
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3currency, c3crossrate) values ('ABC', 2024, 9, 'E', 26.5)"));
    NstPeriods p;
    // Must run before nstReadRows, which is handed p. The inserts above set no t1rel, so the
    // release seen on a row further down comes from these facts.
    nstReadPeriodFacts(2024, p);
    EXPECT_EQ(p.rel[9], QStringLiteral("R9"));
    // 11 is ABC's mark; the other company's row for the same period would give 99.
    EXPECT_EQ(p.pdaysleft[9], 11);
    EXPECT_EQ(p.currency[9], QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(p.rate[9], 26.5) << "the calendar's own rate";
    EXPECT_DOUBLE_EQ(p.rate[1], 0) << "no calendar row: no rate";

    // Semester 0 takes both semesters, in period order. The 2023 row and employee 00011's row have
    // to stay out, which leaves two.
    std::vector<NstRow> all = nstReadRows(QStringLiteral("00010"), 2024, 0, p);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].period, 1);
    EXPECT_EQ(all[1].period, 9);
    // 100 times the period number gives 900 for period 9, while each of the other company's rows
    // holds 999.
    EXPECT_DOUBLE_EQ(all[1].rtpaye, 900) << "this company's row";
    EXPECT_DOUBLE_EQ(all[1].nstgross, 5);
    EXPECT_EQ(all[1].rel, QStringLiteral("R9"));
    EXPECT_EQ(all[1].paydate, QStringLiteral("31/01/2024"));
    // With semester 2 the period 1 row, stored under semester 1, drops out.
    std::vector<NstRow> second = nstReadRows(QStringLiteral("00010"), 2024, 2, p);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].period, 9);
    // An employee without rows gives an empty result, not an error.
    EXPECT_TRUE(nstReadRows(QStringLiteral("00012"), 2024, 0, p).empty());
}

} // namespace
