#pragma once
// One employee's pay history of one tax year as report rows: his QVTRAN rows of the year (the
// period history) or, for a year that is only in the older history, his QVXTRAN rows. Read with
// bound statements on the current company only; a report reads them and never writes them.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qv {

struct TranSelection {
    QString number;       // the employee number as stored
    int year = 0;         // the tax year (QVTRAN t1year, QVXTRAN x4taxyear)
    int semester = 0;     // 1 or 2: only that semester's QVTRAN rows (t1sem); 0 every row
};

// The QVTRAN rows of the selection in period order. `columns` are QVTRAN column names, each a
// field of the rows under its lower-case name; the fields "t1rel" and "t1pdaysleft" (the period's
// release and pay days left, from the company's total row of the period in QVCOTOTS) and
// "t1currency" (the period's currency letter, QVCODATES) are there as well.
std::unique_ptr<rep::MemoryRows> tranRows(const TranSelection& s, const QStringList& columns);
// The QVXTRAN rows of the employee and year (no semester) in period order, fields as above
// (QVXTRAN names, no looked-up fields).
std::unique_ptr<rep::MemoryRows> xtranRows(const TranSelection& s, const QStringList& columns);

bool anyTranRows(const TranSelection& s);
bool anyXtranRows(const TranSelection& s);
// The grid and the print use the older history: no QVTRAN row of the selection and some QVXTRAN
// row of the year.
bool oldFormatYear(const TranSelection& s);

} // namespace qv
