#pragma once
// The PAYE working record of the period (QVPAYE): one row per employee, tax year and period with
// the whole PAYE working in both currencies, read by the PAYE screens, enquiries, year-end reports
// and returns. The row of the employee is removed when his calculation starts, so that a period
// worked again never keeps the working of an earlier run.
#include <QString>

namespace qv {

// Removes the QVPAYE row of the current company, employee, tax year and period (none is no error).
void deletepayerow();
// Inside a full run, once the run has started (beginEmptiedTables): reads which employees hold a
// QVPAYE row of the company's period, so that deletepayerow deletes only theirs (runrows.h).
void readpayeholders();
// The first step of an employee's calculation: deletepayerow; in a full run also the receivers'
// bank amounts started at 0 once per walk (clearreceiverbankamts, writeback.h), before any pay of
// the walk is posted.
void preparepayerow();

// Writes the employee's row of the period (deleted first when present): identification and
// period state, bonus and credits, the current-period block (0 and empty in a final-FDS period or
// with no periods left), year to date and forecast, the PAYE working with its currency split (for
// an employee with US$ pay), medical expenses, bonus and severance, the band table
// (writebandfields) and the closing flags. P2TAXABLE is rounded to cents first. False (and the
// failure noted, the row not kept) when the post fails.
bool writepayerow();

inline const QString kPayePostError = QStringLiteral("QvPaye Posting Error Employee Number ");

} // namespace qv
