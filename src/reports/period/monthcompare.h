#pragma once
// Report 44 of the Common Reports, "Month by Month Comparison": for each employee the field chosen
// in "Field to Print" (net basic, gross, PAYE, net pay, an allowance or a deduction code) month by
// month over the viewed year's range, the current period's value and its difference from the
// period before; "Filter Changes" prints only the employees whose value moved by more than the
// minimum percentage (checkfieldchange, coderecords.h).
//
// The record (comparerecord) fills the employee's report row; the row writer stores the twelve
// months, the current value and the difference in his pay-master row (monthCompareColumn), from
// which the layout Tqvqdycfearn prints them.
#include "reports/engine/engineframe.h"

#include <array>
#include <memory>

namespace qv {

// The comparison amount of one history row by the field letter ("N" net pay, any other the
// gross), the row's currency mode and the currency chosen (usd): mode "A" with US$ or mode "N"
// with ZWG the plain figure, modes "E" and "C" the US$ or the ZWG figure, anything else 0.
struct HistoryFigures {
    long double net = 0, nstnet = 0, rtnet = 0, gross = 0, nstgr = 0, rtgross = 0;
};
long double comparisonAmount(const QString& fieldletter, const QString& mode, bool usd, const HistoryFigures& h);

// The month (1 to 12) of a pay day "dd/mm/yyyy"; 0 when it cannot be read.
int payDayMonth(const QString& payday);

// The record of the employee in hand (report 44 over past periods): the month columns of
// ctx().viewyear's periods fromperiod .. toperiod by the month of each period's pay day, the
// previous period's value, the current value once pay is generated, the difference and the
// print decision. Months 1 .. 6 go to rowamt3, 4, 1, 2, 5, 6, months 7 .. 12 and the current
// value to commonrun().monthamt, the difference to rowamt7.
void comparerecord();

// The pay-master column of month k (1 .. 12), 13 the current value, 14 the difference.
QString monthCompareColumn(int k);

class Tqvqdycfearn : public LayoutForm {
public:
    Tqvqdycfearn();
    void open();
    int rowCount() const;
};

struct MonthCompareForms {
    std::unique_ptr<Tqvqdycfearn> form;
};
MonthCompareForms& monthcompareforms();

// The caption of the compared item (the dispatch's currcaption): the currency box and the field,
// wrapped by the percentage filter ("Just ... Increases Above n%" / "All ...  Increases Over n%").
QString monthCompareCaption(const QString& cmbnostra, const QString& cmbwhat, const QString& cmbfilter,
                            const QString& cmbjustincr, double edtpcent);
// prepmonthcompare and its opener: true when the report went out.
bool prepmonthcompare();
bool printmonthcompare();

// The Common Reports run's selection of the comparison: the current staff ("all"), all periods'
// or the year's.
void monthCompareSelection();

} // namespace qv
