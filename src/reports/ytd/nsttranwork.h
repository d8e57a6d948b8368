#pragma once
// The work columns and totals of the two-currency transaction enquiry (Tqvnsttran): one employee's
// period history of the viewed tax year as the enquiry shows it, US$ and ZWG side by side.
//
// Everything here is worked out in memory from the stored rows and the viewed year's period tables:
// the enquiry changes no stored figure. The stored rows are read with one bound statement; the
// period facts (release, pay days left, currency letter) once per year. The view's values of a row
// are the stored ones with three corrections of the view's own (they never reach the table):
//   - a two-currency row of mode "C" without its ZWG split gets the split derived from its totals
//     (ZWG salary net salary less US$ salary, earnings allowances less US$ earnings, benefits,
//     net, gross and PAYE each less the US$ part);
//   - in the summarised view a row of a US$ period shows no US$ gross (it is counted from its main
//     amounts) and, in both two-currency views, no ZWG split.
// Amounts of 2024 periods paid in ZWL are shown in ZWG: divided by 2498.7242 and rounded to cents.
// A period without a positive cross rate is not converted into US$: its rows keep no US$
// equivalent, count in no converted total and are named in `norate`.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace qv {

// The enquiry's views (ctx().enquirykind) and their report numbers.
constexpr int kNstSummarised = 1, kNstNssa = 2, kNstMedAid = 4, kNstPension = 5;
int nstReportNo(int view);   // 2, 91, 93, 90; 0 for another view

// ZWL per ZWG.
inline constexpr long double kZwlPerZwg = 2498.7242L;

// One QVTRAN row: the stored amounts (after the view's corrections) and the work columns.
struct NstRow {
    int period = 0;
    QString paydate, version, zimorusd;
    // looked up per period: release stamp, pay days left, currency letter of the calendar
    QString rel, currency;
    int pdaysleft = 0;
    double nettime = 0;
    double salary = 0, netsal = 0, allows = 0, stamt = 0, gross = 0, ben = 0, net = 0, paye = 0, dedns = 0, odedns = 0;
    double pensione = 0, pensionc = 0, pension2e = 0, pension2c = 0, unionamt = 0, zunionb = 0, savings = 0;
    double medaide = 0, medaidc = 0, medaiddep = 0, medaidtot = 0;
    double nssae = 0, nssac = 0, nssai = 0, nece = 0, necc = 0, roundall = 0;
    double nstsalary = 0, nstearn = 0, nstben = 0, nstgross = 0, nstpaye = 0, nstnet = 0, nstdedns = 0, nstodedns = 0;
    double nstmedaide = 0, nstmedaidc = 0, umedaiddep = 0;
    double usdnssae = 0, usdnssac = 0, usdnece = 0, usdnecc = 0, penue = 0, penuc = 0, usdunion = 0, uunionb = 0, uroundall = 0;
    double rtsalary = 0, rtearn = 0, rtben = 0, rtgross = 0, rtdedns = 0, rtodedns = 0, rtpaye = 0, rtnet = 0;
    double rtnssai = 0, rtnssae = 0, rtnssac = 0;
    double crossrate = 0;   // t1crossrate as stored
    std::array<double, 16> amt{};   // amt[1]..amt[15]: T1AMT1..T1AMT15 of the view
    bool converted = false;         // its ZWG amounts are shown as US$ equivalents
    bool derived = false;           // its ZWG split was derived (mode "C")
};

// The viewed year's period tables the work needs (index = period).
struct NstPeriods {
    std::array<QString, 201> mode{};       // currency mode: "N" ZWG, "A" US$, "E"/"C" both
    std::array<double, 201> rate{};        // the period's cross rate
    std::array<QString, 201> zwl{};        // 2024: "Y" paid in ZWL, "N" not, "X" no company row
    std::array<QString, 201> usdpaye{};    // "Y": the period's tax deductions count as US$
    bool zwlinuse = false;                 // 2024 with ZWL amounts
    // looked up for the grids and prints
    std::array<QString, 201> rel{}, currency{};
    std::array<int, 201> pdaysleft{};
};

struct NstOptions {
    int view = kNstSummarised;
    int viewyear = 0;
    bool combined2024 = false;     // 2024 with every semester shown
    QString q1flag91 = QStringLiteral("Y"), q1flag93 = QStringLiteral("N");
};

struct NstTotals {
    long double usdgrossben = 0, equivgross = 0, nstgrossben = 0, nstpaye = 0, convusdgross = 0, convusdpaye = 0;
    long double zwggrossben = 0, zwgpaye = 0, usdben = 0, totgrossben = 0, totpaye = 0, totnet = 0, totben = 0;
    long double ytdroundall = 0, ytduroundall = 0;
    bool zwgamounts = false, usdamounts = false;
    std::vector<int> norate;   // periods of rows left unconverted for want of a positive cross rate
};

// The row is one of a 2024 period paid in ZWL.
bool nstZwlRow(const NstPeriods& p, int period);
// An amount of the row in ZWG: a ZWL row's divided by 2498.7242 and rounded to cents.
double nstZwg(bool zwlRow, double amount);

// The work columns T1AMT1..T1AMT12 of every row for the view, with usdgrossben (the preparation).
void nstPrepare(std::vector<NstRow>& rows, const NstPeriods& p, const NstOptions& o, NstTotals& t);
// Views 1 and 4, after the preparation: T1AMT13..T1AMT15, the flags and the report totals.
void nstTwoCurrencyPass(std::vector<NstRow>& rows, const NstPeriods& p, const NstOptions& o, NstTotals& t);
// The mode-"C" split derivation, before the preparation (views 1 and 4).
void nstDeriveSplits(std::vector<NstRow>& rows, const NstPeriods& p);
// All of it in order for the view.
NstTotals nstWork(std::vector<NstRow>& rows, const NstPeriods& p, const NstOptions& o);

// ---- reading ----
// The employee's QVTRAN rows of the year (one semester when `semester` is 1 or 2) in period order,
// current company, one bound statement; the looked-up period facts from `p`.
std::vector<NstRow> nstReadRows(const QString& number, int year, int semester, const NstPeriods& p);
// The release, pay days left, currency letter and cross rate (as the calendar holds it: a period
// without a calendar row has none) of every period of the year, one grouped read each of the
// company rows and the calendar (current company).
void nstReadPeriodFacts(int year, NstPeriods& p);

// The rates the period calendar gives (ctx().periodrate after the calendar build of `year`, index =
// period) for the periods stored without a rate above 1. The calendar gives such a period the 2024
// default of its month when its stored rate is exactly 1 (a rate of that period's own), otherwise
// the rate of the period read last, which the enquiry makes the company's current period: that one
// is taken only for a period of the current tax year (`currentYear`) that was not paid in ZWL, the
// currency the current rate is not in. A period the calendar gives no rate above 1 keeps its
// stored one (no positive rate: not converted, named).
void nstCalendarRates(NstPeriods& p, const std::array<double, 101>& calendar, int year, bool currentYear);

// ---- rows for the grids and prints ----
// The rows as report rows: every field under its lower-case QVTRAN name ("t1period", "t1amt14",
// "t1rel", "t1pdaysleft", "t1currency", ...). Unknown names read as invalid.
std::unique_ptr<rep::MemoryRows> nstMemoryRows(const std::vector<NstRow>& rows, const QStringList& fields);
// The rows for the transaction spreadsheet (reports/ytd/exceltrans.h, its workrows): as nstZwgRows
// below, except that its US$-equivalent columns "t1amt10" and "t1amt11" carry the enquiry's
// equivalents of the row's ZWG gross and PAYE (T1AMT14, T1AMT15).
std::unique_ptr<rep::MemoryRows> nstSpreadsheetRows(const std::vector<NstRow>& rows, const NstPeriods& p, const QStringList& fields);
// The rows in ZWG for a print of the stored amounts: as nstMemoryRows, except that the local
// amounts of a row paid in ZWL (every stored amount but the US$ ones and the work columns) are
// shown in ZWG, divided by 2498.7242 and rounded to cents.
std::unique_ptr<rep::MemoryRows> nstZwgRows(const std::vector<NstRow>& rows, const NstPeriods& p, const QStringList& fields);
// One field of a row by its QVTRAN name (case does not matter); an invalid value when unknown.
QVariant nstField(const NstRow& r, const QString& field);

} // namespace qv
