// The cost allocation's valuation handed to the run's split-cost and daily-cost steps.
#include "payroll/paygen/costsplitsources.h"

#include "payroll/calc/costsplit.h"
#include "payroll/rules/payrun.h"

namespace qv {

SplitCostTotals splitcostrows()
{
    // Must run first, because the hours, column totals and first cost centre read below come from
    // this valuation.
    f207addmcost();
    const PayEmployee& e = payemp();
    const PayRun& r = payrun();
    SplitCostTotals out;
    out.hours = e.mchourstotal;
    for (int k = 1; k <= 7; ++k) {
        out.columns[size_t(k)] = e.mccoltotals[size_t(k)];
        out.multipliers[size_t(k)] = double(r.mcmult[size_t(k)]);
    }
    // Without the "Y" mark, or with a first cost centre of blanks alone, costcentre keeps its
    // default.
    if (e.mcowncost == QLatin1String("Y") && !e.mcfirstcost.trimmed().isEmpty())
        out.costcentre = e.mcfirstcost;
    return out;
}

DailyCostTotals dailycostrows()
{
    a255anydcosts();
    const PayEmployee& e = payemp();
    DailyCostTotals out;
    out.anyrows = e.anydcost == QLatin1String("Y");
    out.days = e.daysworked;
    out.amount = e.dcostamt;
    return out;
}

void installCostSplitSources()
{
    // The lambdas capture nothing: each call values the rows of the employee then in payemp(), so
    // one installation serves successive employees.
    CostSplitSources& s = costsplitsources();
    s.splitrows = [] { return splitcostrows(); };
    s.dailyrows = [] { return dailycostrows(); };
}

} // namespace qv
