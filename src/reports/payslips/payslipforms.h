#pragma once
// The full-size payslip layouts: one boxed payslip per employee, grouped by pay point.
//   Tqvqborderall   "Bordered Payslip "                     one currency per run
//   Tqvqbnstborder  "Bordered Payslip for Both Currencies"  local and US$ halves side by side
//   Tqvqbnewlogo    "New Logo Payslip "                     the bordered payslip with the logo
//                                                           and the signature lines
// QuickRep1 prints the payslips, QuickRep3 the totals pages (company-total rows of the period and
// the control codes under them). The fills set the parts, captions and masks from the payslip
// request (payslips.h) and the company context, and read every row of this company only: the
// pay-master rows chosen by the caller and, per employee, the master, month-to-date, money, dates
// and payslip rows, the banks, branches, cost centres and pay points.
#include "reports/engine/engineframe.h"

#include <QStringList>
#include <vector>

namespace qv {

struct SlipEmployee {
    QString ppt, number;
    QString cost;   // the cost centre of the cost-ordered list (cost-centre payslip)
};

// The rows the payslip layouts print, one per employee in the given order: the employee's master,
// month-to-date, payslip, money and dates rows of this company with the names of the pay point,
// cost centre, banks and branches, and the leave pay periods of the period (l3qty); with `lines`
// also the condensed pay lines (QVPAYLINE), the employee's own payslip-master row (QVPMASTER) and
// payslip-kind row (QVTMASTER).
std::unique_ptr<rep::MemoryRows> payslipRows(const std::vector<SlipEmployee>& emps, bool lines = false);

// While one lives (a run of one payslip per employee), payslipRows reads the company's rows of
// each table once and takes every payslip's rows from them, as a whole run does, instead of
// reading each employee's rows again; the rows are read afresh when the company or period in
// hand changes and when the last one ends.
class PayslipRowCache {
public:
    PayslipRowCache();
    ~PayslipRowCache();
    PayslipRowCache(const PayslipRowCache&) = delete;
    PayslipRowCache& operator=(const PayslipRowCache&) = delete;
};

class PayslipForm : public LayoutForm {
public:
    using LayoutForm::LayoutForm;
    int employeeCount() const { return employees_; }
    bool totalsOn() const { return totalsOn_; }
    // Leaves the totals pages out (a later part of a composite whose first part printed them).
    void dropTotals() { totalsOn_ = false; }

protected:
    int employees_ = 0;
    bool totalsOn_ = false;
};

class Tqvqborderall : public PayslipForm {
public:
    Tqvqborderall();
    // fillborderall: the options into the layout, the employees' rows, and the totals pages of
    // the printed pay points (ranges) when they are asked for.
    void fillborderall(const std::vector<SlipEmployee>& emps, const QStringList& printedPpts, bool ranges);

protected:
    explicit Tqvqborderall(const QString& className);
    void build(bool logo);
    void applyOptions(bool logo);
    void loadRows(const std::vector<SlipEmployee>& emps);
    void buildTotals(const QStringList& printedPpts, bool ranges);
    // The bordered payslip leaves its totals pages out in mode "E"; the twenty-allowance one not.
    bool totalsInModeE_ = false;
};

class Tqvqbnewlogo : public Tqvqborderall {
public:
    Tqvqbnewlogo();
    void filllogo(const std::vector<SlipEmployee>& emps, const QStringList& printedPpts, bool ranges);
};

class Tqvqbnstborder : public PayslipForm {
public:
    Tqvqbnstborder();
    void fillnstborder(const std::vector<SlipEmployee>& emps);

private:
    void build();
    void buildTotals();
};

// The printed text of an amount on the payslips: blank for 0, else "#,##0.00".
QString payslipAmountText(double v);

} // namespace qv
