#pragma once
// The predefined reports and exports (numbers 101 to 999): their definitions are written by the
// program into QVREPORT, over the company's row of the number, each time one is asked for, so the
// user report runner and the user-defined import always read the current layout.
//
// Each routine works on the number in hand (ctx().exportno) and the definition in hand
// (userreportdef()); a posted definition leaves both at the number stored (a request for 401 is
// stored as 400), so the caller's next h04locatereport finds it.
#include <QString>

namespace qv {

// k07setupreports: predefbuilt := "Y"; for a predefined number its definition is built and posted
// (one transaction, this company's row only); for an operator with enquiry access it is held in
// hand as posted and read back, and the locate of that number finds it there (predefheld), nothing
// written; any other number sets predefbuilt "N", writes nothing.
void k07setupreports();

// k03blankreport: every column blank (type 5, code 0), widths 1 to 10 60.
void k03blankreport();
// k01postreport: the definition in hand written to the company's row of exportno (edited, or
// inserted when there is none). Blank columns among 1 to 10 are stored, and kept in hand, with
// width 0. The names switch, the calculation operands and signs of an existing row stay.
void k01postreport();
// k56chkcontrols: the columns from the period's control totals (year viewyear, period toperiod,
// the all-pay-points rows "999"): kind 'A' keeps column 1 and puts up to twelve allowance codes in
// columns 2 to 13, kind 'D' up to thirteen deduction codes in columns 1 to 13, in the order of the
// control totals; codes 101 to 110 and from 400 are left out.
void k56chkcontrols(char kind);
// The year-to-date summaries (112, 113), rebuilt by the runner when the period range changes.
void k54ytdallows();
void k55ytddedns();

inline constexpr int kBlankField = 5;
inline constexpr int kPostedWidth = 60;

} // namespace qv
