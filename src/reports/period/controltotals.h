#pragma once
// The company's control sheet of one pay period: the period's company totals (the company-total
// row "999" of QVCOTOTS) and its allowance and deduction control lines (QVCONTROL, pay point
// "999", every line but 96), printed in one currency (QuickRep1) or in both currencies side by
// side (QuickRep2), ending with the signature block. The pay run writes it as a PDF file after
// each run (d11printcotots); the Control Totals screen previews, prints or writes it for any
// period.
#include "reports/engine/engineframe.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace qv {

class Tqvqcototsform : public LayoutForm {
public:
    Tqvqcototsform();
    // Reads the control lines of the period (pay point "999", or ppt when given; line 96 left out)
    // with the letters of their codes.
    void open(int year, int period, const QString& ppt = {});
};

struct ControlTotalsForms {
    std::unique_ptr<Tqvqcototsform> qvqcotots;
};
ControlTotalsForms& controltotalsforms();
Tqvqcototsform& createqvqcotots();
void freeqvqcotots();

// The period as the sheet prints it: its calendar row and company row.
struct ControlPeriod {
    int year = 0, period = 0;
    QString checkdate;                 // the period's pay day
    QString finalfds = QStringLiteral("N"), zfinalfds;
    bool found = false;                // the company row exists
    QVariantMap totals;                // its fields by lower-case name
    QString mode = QStringLiteral("N");   // C7USENOSTRA ("N" when empty)
    QString localcurrency = QStringLiteral("ZWG");
    bool bothcurrencies = false;
};
ControlPeriod readControlPeriod(int year, int period);

// ---- decision rules ----
// The two-currency sheet for a period mode "E" or "C", or "A" with q1flag1 "Y".
bool twoCurrencySheet(const QString& mode, const QString& q1flag1);
// The currency caption: empty in a Final FDS period, then by q1flag41 and the mode.
QString controlCurrencyCaption(const QString& finalfds, const QString& q1flag41, const QString& mode, const QString& localcurrency);
// "Final FDS Run" with " for US$" / " for Just <local> Paydays"; empty outside a Final FDS period.
QString controlFinalCaption(const QString& finalfds, const QString& zfinalfds, bool bothcurrencies, const QString& mode,
                            const QString& localcurrency);
// The split suffix of the file title: " SplitA", " All" or " SplitN".
QString controlFileSuffix(const QString& q1flag91, const QString& q1flag93);
// "Period 6 of 2024 Pay Date 25/06/2024".
QString controlPeriodCaption(int period, int year, const QString& checkdate);

// Prints the sheet of (year, period) to ctx().printmode's output: "P" preview, "F" the PDF file of
// the current file name, any other letter the spreadsheet file of that name. True when it went
// out; failures are reported by the output.
bool printcontroltotals(int year, int period);
// The same sheet set up and left in currep / excelrep without output (the form keeps it). With a
// pay point (ppt, "999" for the company block) it is that pay point's block of the sheet by pay
// point: its own totals row and control lines under "Control Totals by Pay Point".
rep::LayoutPtr preparecontroltotals(int year, int period, const QString& ppt = {});
// The composite report's first member: the current period's sheet set up in comprep1 (and
// currep) for the report engine to join with its other reports; the caller frees the form
// (freeqvqcotots) when the composite is out.
bool compositecotots();

// The currency split of the control lines of tax year 2021, kept before the split fields existed.
// a27checkcontrol: when the period's company row exists and its line 410 (any pay point) has
// neither split field, a30nstcontrol. a30nstcontrol: every line of the period but 96, every pay
// point, whose allowance amount, deduction amount or contribution is not 0 gets its amounts split
// by its code's US$ flag (all in US$ or all in the local currency) with the code's type letter
// and flag. One transaction; lines already split are not touched again.
void a27checkcontrol(int year, int period);
// The same split worked out for one line without writing it (the sheets show unsplit lines of
// 2021 this way): the codes' flags come from loadControlSplitFlags.
struct ControlSplit {
    bool allowance = false, deduction = false;
    QString ausdflag, atype, dusdflag, dtype;
    double ausd = 0, azwl = 0, dusd = 0, dzwl = 0, cusd = 0, czwl = 0;
};
ControlSplit controlSplit(int acode, double aamt, int dcode, double damt, double dqty);
// True when (year, period) is of 2021 and its line 410 has neither split field.
bool unsplitControlLines(int year, int period);
// The codes' US$ flags and types for controlSplit, read without changing a code row.
void loadControlSplitFlags();
void a30nstcontrol(int year, int period);

// Allowance code 0 written as "Net Salary" (type "T", register "Y") when it is missing or
// described otherwise: the sheet's net-salary line.
void ensureNetSalaryCode();

// The month-end set's control sheet of the current period: the PDF file "Control Per " and the
// period in the company's PDF folder, no question asked. The caller's printmode, reportno,
// callmode and file title are left as they were. True when the file was written.
bool d11printcotots();

inline const QString kControlTotalsCaption = QStringLiteral("Control Totals Report for Company ");

} // namespace qv
