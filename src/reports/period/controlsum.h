#pragma once
// Report 52 over the stored control totals of the pay runs (QVCONTROL). Two modes, by the menu
// item's sub-option (request().menuoption):
//  "Y" ("YTD Control Totals"): the company's control rows of viewyear, fromperiod .. toperiod and
//      fromppt .. toppt summed per code line into one column, one work row per line with an
//      amount into QVTEMP for the layout; 2024 periods still paid in ZWL count in ZWG.
//  "N" ("Sum up Control Totals"): for each period of the range and each pay point of the company
//      (the company-total pay point "999" too), the total lines 408 to 413 worked out again from
//      the detail rows and written back into the stored total rows, in the currency the period's
//      rows are stored in; a recomputed 0 is written too.
// Both run on the data module's connection inside the run's transaction; every statement names
// the company. Neither touches the context's period rates.
#include <QString>

#include <array>
#include <vector>

namespace qv {

// One QVCONTROL row as the summing reads it.
struct ControlRow {
    QString ppt;
    int period = 0, seq = 0;
    bool hasacode = false, hasdcode = false;
    int acode = 0, dcode = 0;
    int anum = 0, dnum = 0;
    long double aqty = 0;
    long double aamt = 0, damt = 0, dqty = 0;            // combined allowance, deduction, company
    long double azwg = 0, ausd = 0, dzwg = 0, dusd = 0, czwg = 0, cusd = 0;
};

// The totals of one code line (0 .. 407 the codes; 408 .. 413 the total lines).
struct ControlLineSum {
    int anum = 0, dnum = 0;
    long double aqty = 0;
    long double azwg = 0, ausd = 0, dzwg = 0, dusd = 0, czwg = 0, cusd = 0;
    bool anyAmount() const { return azwg != 0 || ausd != 0 || dzwg != 0 || dusd != 0 || czwg != 0 || cusd != 0; }
};

inline constexpr int kControlLines = 415;   // lines 0 .. 414
inline constexpr int kControlMaxPayPoints = 200;

// One summing pass (sumcontrols) over rows of one column.
class ControlSummer {
public:
    // `periodmode(p)`: the currency mode of period p ("A" US$ only, "N" local only, else both);
    // `typeOf(code)`: the allowance code's type letter ("B" benefits; code 0 is "T");
    // `convert(p)`: local amounts of period p restated in ZWG (2024 before the ZiG change).
    struct Rules {
        std::vector<QString> periodmodes;   // by period
        std::vector<QString> allowtypes;    // by allowance code 0 .. 407
        std::vector<bool> convertperiods;   // by period; empty: no restatement
    };
    explicit ControlSummer(Rules rules);
    // Adds one row; rows whose codes are all missing or not below 408 only count as read.
    void add(const ControlRow& row);
    // "Y" when some row had a code below 408 (the pass has output).
    bool anyCode() const { return anycode_; }
    const ControlLineSum& line(int n) const { return lines_[size_t(n)]; }
    QString lastppt;   // the pay point of the last row read

private:
    QString periodMode(int p) const;
    Rules rules_;
    std::array<ControlLineSum, kControlLines> lines_{};
    bool anycode_ = false;
};

// The run of report 52 (controltotals) in the mode of request().menuoption. False with `refusal`
// when the company's pay points do not fit the summing columns (nothing written); database
// failures throw.
bool controltotals(QString& refusal);

// The text shown when the correction has been committed.
inline const QString kControlCorrectionComplete = QStringLiteral("Control totals correction complete");

struct CommonRunBoxes;
// The Common Reports run's walk of report 52: the control totals instead of the employees (a
// refusal shown and thrown as FailureShown).
bool controlTotalsWalk(const CommonRunBoxes&);

} // namespace qv
