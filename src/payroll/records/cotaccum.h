#pragma once
// The company-total accumulators of a pay run: per pay-point index (1..pptcount, and the company
// column pptcount + 1 for "999") one count or one amount per QVCOTOTS field, named after the field
// it feeds, from which the company totals (companytotals.h) are written after the employee loop.
//
// The employee loop adds to them at the employee's pay-point index (ctx().pptindex) in four steps:
//   startcounts               the payslip kind and the statistics counts (first step of the
//                             deductions pass of a current employee)
//   addcountcategories        the pay point's employee counts and the write-back currency totals
//                             (the employee's month-to-date figures), for every employee written back
//   accumulatecompanytotals   the money and count accumulators with the run's NEC codes (full run)
//   addarrears                the arrears (runendposting.h), when arrears are kept (p7flag114 "Y")
// Totals that other steps of the run keep in registers of their own (payment methods, starters,
// leavers and absentees, cash paid, gross and net, leave paid in advance) are taken over by the
// company totals when they are written (takeotherparts).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <utility>
#include <vector>

namespace qv {

// The count fields of QVCOTOTS (integers in the accumulators).
#define QV_COTOTS_COUNTS(X)                                                                                              \
    X(c7count) X(c7male) X(c7female) X(c7age1) X(c7age2) X(c7age3) X(c7nprint) X(c7bprint) X(c7uprint) X(c7fds)        \
    X(c7normal) X(c7otherjob) X(c7blind) X(c7disabled) X(c7aged) X(c7taxdir) X(c7basic) X(c7shorttime) X(c7basicchg)     \
    X(c7paye) X(c7pension) X(c7nec) X(c7union) X(c7savings) X(c7medaid) X(c7fun) X(c7loans) X(c7nssa) X(c7nonssa)        \
    X(c7early) X(c7new) X(c7left) X(c7absent) X(c7cash) X(c7chq) X(c7bank) X(c7ecoqty) X(c7textaqty) X(c7otfrsqty)       \
    X(c7ntfrqty) X(c7nstnocash) X(c7nstnochq) X(c7nstnobank) X(c7nstecoqty) X(c7nsttextaqty) X(c7nstotfrsqty)            \
    X(c7nstnogross) X(c7nstnoamt) X(c7nstnopaye) X(c7nstnonet) X(c7nstnoallows) X(c7nstnodedns) X(c7nstnoodedns)         \
    X(c7rtnosalary) X(c7rtnoallows) X(c7rtnogross) X(c7rtnodedns) X(c7rtnoodedns) X(c7rtnopaye) X(c7rtnonet)             \
    X(c7rtnoben) X(c7oleave) X(c7shift) X(c7nleave) X(c7nstnoben)

// The money fields of QVCOTOTS (extended amounts in the accumulators). Of the employer levies,
// c7mandev, c7stds and c7wcif (and their US$ twins) hold the levy payable and c7mandevamt,
// c7stdsamt and c7wcifamt the pay it is worked on, as QVMTD keeps M3WCIF and M3WCIFAMT; the
// control-stage levy step (installControlLevies, controltotals.h) adds them for each pay point.
#define QV_COTOTS_AMOUNTS(X)                                                                                             \
    X(c7salary) X(c7netsal) X(c7stamt) X(c7qtystime) X(c7allows) X(c7ben) X(c7dedns) X(c7odedns) X(c7leaveval)          \
    X(c7payeamt) X(c7aidsamt) X(c7payenoaids) X(c7nssaamt) X(c7nssauamt) X(c7nssai) X(c7pensionamt) X(c7necamt)          \
    X(c7unionamt) X(c7savingsamt) X(c7medaidamt) X(c7funamt) X(c7loanamt) X(c7loanbal) X(c7usloanamt) X(c7usloanbal)     \
    X(c7loanint) X(c7earlyamt) X(c7roundall) X(c7roundbf) X(c7uroundall) X(c7uroundbf) X(c7bfwd) X(c7pdnow) X(c7cfwd)    \
    X(c7arrears) X(c7mandev) X(c7mandevamt) X(c7usdmandev) X(c7usdmandevamt) X(c7stds) X(c7stdsamt) X(c7usdstds)         \
    X(c7usdstdsamt) X(c7wcif) X(c7wcifamt) X(c7usdwcif) X(c7usdwcifamt) X(c7gross) X(c7net) X(c7cashamt) X(c7chqamt)      \
    X(c7bankamt) X(c7ecoamt) X(c7textaamt) X(c7otfrsamt) X(c7ntframt) X(c7nstcashamt) X(c7nstchqamt) X(c7nstbankamt)     \
    X(c7nstecoamt) X(c7nsttextaamt) X(c7nstotfrsamt) X(c7cashpd) X(c7medexp) X(c7cmedexp) X(c7nstsal) X(c7nstallow)      \
    X(c7nstgr) X(c7nstdedns) X(c7nstodedns) X(c7nstpaye) X(c7nstnet) X(c7nstben) X(c7rtsalary) X(c7rtallows)             \
    X(c7rtgross) X(c7rtdedns) X(c7rtodedns) X(c7rtpaye) X(c7rtnet) X(c7rtben) X(c7zwgadjust) X(c7usdadjust)              \
    X(c7bfgross) X(c7bfnet) X(c7nstbfgross) X(c7nstbfnet) X(c7zwlbfgross) X(c7zwlbfnet)

namespace cot {
#define QV_COTOTS_ENUM(name) name,
enum Count : int { QV_COTOTS_COUNTS(QV_COTOTS_ENUM) kCounts };
enum Amount : int { QV_COTOTS_AMOUNTS(QV_COTOTS_ENUM) kAmounts };
#undef QV_COTOTS_ENUM
// The field name ("c7male") of a count or an amount.
const char* nameOf(Count f);
const char* nameOf(Amount f);
} // namespace cot

// One pay point's accumulators (or the company sums).
struct CototsAccum {
    std::array<int, cot::kCounts> n{};
    std::array<long double, cot::kAmounts> a{};
    int inuse = 0;    // current employees whose m1exemp is "E" or "N" (the pay point has a row)
    int year = 0;     // employees whose m1exemp is "N", "E" or "B" (QVPPT p7ytdemp)
    bool anynst = false, anyrtgs = false;   // an employee was paid in US$ / in ZWG
    int& operator[](cot::Count f) { return n[size_t(f)]; }
    long double& operator[](cot::Amount f) { return a[size_t(f)]; }
    int operator[](cot::Count f) const { return n[size_t(f)]; }
    long double operator[](cot::Amount f) const { return a[size_t(f)]; }
};

struct CompanyTotalsAccum {
    static constexpr int kColumns = 202;
    std::vector<CototsAccum> ppt = std::vector<CototsAccum>(kColumns);   // by pay-point index
    CototsAccum company;                       // the company sums of the last company-total write
    // The run's NEC codes beside the company's own (c2nec): four places, "" when free.
    std::array<QString, 4> runnecs{};
};

CompanyTotalsAccum& companyaccum();
// The accumulators of a pay-point index (an index outside the table: a scratch entry never read).
CototsAccum& cototsaccum(int index);
// Every accumulator to 0 and the run's NEC codes to the councils in use (ctx().necslot2..5); called
// with the run's control accumulators before the employee loop.
void clearcompanyaccum();

// ---- the steps of the employee loop ---------------------------------------------------------------
// The deductions pass's first step: setpayslipkind, then countstatistics.
void startcounts();
// The employee's payslip kind ("B", "T", "Y" or "M") in linesregs().payslipkind (earninglines.h),
// the register the payslip steps of the run read.
void setpayslipkind();
// Payslip kind, sex, age band, tax basis, tax credits and tax directive counts of the employee.
void countstatistics();
// The money and count accumulators of a current employee written back in a full run, with the
// run's NEC codes.
void accumulatecompanytotals();
// The pay point's employee counts (year, in use, current) and the employee's month-to-date figures
// in US$ and ZWG (the write-back currency totals), for every employee written back.
void addcountcategories();
// The four arrears accumulators of every pay point to 0.
void cleararrearstotals();

// The employee's month-to-date figures as the write-back left them in QVMTD (0 when he has no row).
struct MtdFigures {
    double netsal = 0, earnings = 0, ben = 0, gross = 0, dedns = 0, odedns = 0, paye = 0, net = 0;
    double nstsal = 0, nststamt = 0, nstallow = 0, nstgr = 0, nstnet = 0, nstdedns = 0, nstodedns = 0, nstpaye = 0, nstben = 0;
    double ymedexp = 0, cmedexp = 0, zwgadjust = 0, usdadjust = 0;
    double stime = 0, stqty = 0, aids = 0;
    double pensione = 0, nssae = 0, nssac = 0, nssai = 0, usdnssae = 0, usdnssac = 0;
    double nece = 0, union_ = 0, savings = 0;
    double medaide = 0, medaidc = 0, medaiddep = 0, nstmedaide = 0, nstmedaidc = 0, umedaiddep = 0;
    double fune = 0, func = 0, loanamt = 0, loanbal = 0, usdloanamt = 0, usdloanbal = 0;
    double roundall = 0, roundbf = 0, uroundall = 0, uroundbf = 0;
    bool found = false;
};
MtdFigures readmtdfigures();
// The QVMTD row the write-back has just written whole for the employee in hand (column -> value, as
// bound to its INSERT): the figures are kept as the table stores them, and addcountcategories takes
// them instead of reading the row back, when nothing else has written QVMTD since.
void keepwrittenmtd(const std::vector<std::pair<const char*, QVariant>>& written);
// The same for a row that was inserted (no row of his was there): the columns not written hold
// their default, null, read as 0.
void keepinsertedmtd(const std::vector<std::pair<QString, QVariant>>& written);
// Forgets them: every other write of QVMTD in a run calls it before writing.
void forgetwrittenmtd();
// After the write-back: the rows may have changed (readmtdfigures reads afresh), and the row kept
// as it was written for the employee in hand, with nothing written to QVMTD since, is taken as read.
void takewrittenmtd();

// The decision rules (no database): the payslip kind and the age band of the statistics.
struct PayslipKindInput {
    bool pcentsplit = false, bothcurr = false, allusd = false;
    QString p7flag68;
    int loadedcount = 0;
    double usdsalary = 0;
};
QString payslipKindOf(const PayslipKindInput& in);
// 1 under 30, 2 for 30 to 39, 3 for 40 to 54; 0 from 55 on (no band).
int ageBandOf(int age);

} // namespace qv
