#pragma once
// "Allowances and Deductions By Period": one employee's year-to-date allowance lines (QVYTDALLOW)
// and deduction lines (QVYTDDEDN) of one tax year, with the columns that tell each line's
// currency worked out in memory, the enquiry's option filters, its file title and its four
// layouts (preview/PDF and comma-separated, allowances then deductions, one composite).
//
// Nothing here writes a stored figure: the lines are read with bound values, derived in memory and
// printed from memory. The enquiry also serves the PAYE calculation screens ("SeeYTD"), which
// preview the employee's allowances of a range of periods (previewPayeYtdAllowances).
#include "reports/engine/reportlayout.h"

#include <QString>
#include <vector>

namespace qv::ytdenq {

// One year-to-date line (allowance or deduction).
struct YtdLine {
    int year = 0, period = 0, seq = 0, code = 0;
    double qty = 0, amt = 0;
    QString sem, money;                       // Y1SEM, Y1MONEY as the pay update recorded them
    // Look-ups: the code's description, regular flag, US$ flag and back-pay code; the period's pay
    // date; this company's total row ("999") of the line's year and period: release, cross rate and
    // currency letter (hasCotots false when the period has no such row).
    QString desc, reg, nstflag, backpay, paydate, rel, usenostra;
    double crossrate = 0;
    bool hasCotots = false;
    // Derived in memory.
    QString type;      // the code's type letter ("T" for code 0; on the PAYE path also for 100)
    QString moved;     // the currency letter of the line's period
    QString stddedn;   // deductions: "Y" on a standard deduction
    double nstamt = 0, justzwg = 0, zwgamt = 0, zwgusd = 0, nontax = 0;
    bool convShown = true;   // false: the period has no rate, so no "ZWG Conv"
};

struct YtdLines {
    QString comp, number;
    int year = 0;
    std::vector<YtdLine> allows, dedns;
};

// The enquiry's options as its boxes hold them.
struct YtdOptions {
    bool allPeriods = false;                 // "All Periods"
    int period = 0;                          // the shown period (one-period view)
    QString semester = QStringLiteral("All");// "1", "2" or "All"
    bool xmas = false;                       // "Just Xmas Bonuses"
    bool justPaye = false;                   // "Just PAYE"
    bool justStdDedns = false;               // "Just Std Dedns"
    bool taxable = true;                     // "Just Taxable Earnings"
    QString currency = QStringLiteral("All");// "Just ZWG", "Just US$", "Both Currencies", "All"
    QString periodmode;                      // the viewed period's currency letter
};

// The deduction codes that count as standard deductions, and those "Just PAYE" keeps.
bool standardDeduction(int code);
bool payeDeduction(int code);
// "N", "A", "E" for the three currency choices; empty for "All" (or anything else).
QString currencyLetter(const QString& choice);

// The employee's lines of `year` with their look-ups, in key order. Reads only.
YtdLines readYtdLines(const QString& comp, const QString& number, int year);

// The context's tables of `year` that the derivation reads: the pay updates of the year, the
// currency letter, rate and ZiG mark of each period, the per-code and per-period US$ flags and
// the code tables. Sets viewyear. Reads only.
void loadYearTables(int year);

// The derived columns of every line (the enquiry's refresh), in memory; loadYearTables first.
// The employee's US$ periods are worked out afresh for this employee alone.
void deriveYtdLines(YtdLines& lines);
// The PAYE path's derivation of the allowance lines up to `toperiod`: the type letter ("T" for
// codes 0 and 100), the non-taxable amount, the period's letter, the ZWG columns as above and the
// US$ column by the year-to-date currency split of the pay rules.
void derivePayeLines(YtdLines& lines, int toperiod);

// Whether a line is shown under the options.
bool allowShown(const YtdLine& l, const YtdOptions& o);
bool dednShown(const YtdLine& l, const YtdOptions& o);
std::vector<YtdLine> shownAllows(const YtdLines& lines, const YtdOptions& o);
std::vector<YtdLine> shownDedns(const YtdLines& lines, const YtdOptions& o);

// The file title: code and number, the first 16 characters of the surname, "  YTD allow ", the
// year and the options.
QString fileTitle(const QString& comp, const QString& number, const QString& name, int year, const YtdOptions& o,
                  const QString& periodText);

// The rate caption of a period (the one-period view): "Paid in US$ Rate", "ZWG Rate used" or
// "US$/ZWG Rate", a blank and the rate; empty when the period has no company-total row.
QString rateCaption(const QString& c7usenostra, const QString& q1flag41, double crossrate, bool hasRow);

// The heading of the lines printed: "Period 3", or "All Periods " with " Sem 2" for one semester.
QString fromCaption(bool allPeriods, int period, const QString& semester);
// The days-left heading: "Pay Days Left " and the days, or after a final FDS run "Final FDS Run "
// with its semester (two-semester years, unless the run covered both currencies) and its currencies.
QString daysLeftCaption(const QString& c3finalfds, bool twosem, const QString& c3zfinalfds, const QString& c3sem,
                        const QString& periodmode, int c2pdaysleft);

// ---- layouts ----
struct YtdHeadings {
    QString companyName, compheading, version, prog, yearCaption, updatesCaption;
    QString from, date, daysleft;    // "Period 3" / "All Periods  Sem 2", the pay date caption, days left
    bool xmas = false;               // prints "Just Xmas Bonuses"
    bool allPeriods = false;         // the Period and Pay Date columns of the allowance layout
    bool suppressCurrency = false;   // the viewed period's letter is "N" or "A"
    QString empNumber, empPpt, empFirst, empName;
};

// The rows a layout prints (kept alive with it).
struct YtdReport {
    rep::LayoutPtr allowLayout, dednLayout;
    std::shared_ptr<rep::MemoryRows> allowRows, dednRows;
};
// QuickRep1 and QuickRep3 (sheet false) or QuickRep2 and QuickRep4 (sheet true) over the lines.
YtdReport buildYtdReport(const std::vector<YtdLine>& allows, const std::vector<YtdLine>& dedns, const YtdHeadings& h,
                         bool sheet);

// The PAYE calculation screens' preview of the employee's year-to-date allowances of `year`,
// periods `fromperiod` to `toperiod` (the semester of `period` up to it, or 1 to it when
// `moneyletter` is "A"). Sets fromperiod, toperiod, viewyear and viewperiod; previews QuickRep1
// headed "Periods <from> to <to>". False when nothing could be shown.
bool previewPayeYtdAllowances(const QString& number, int year, int period, const QString& moneyletter);

} // namespace qv::ytdenq
