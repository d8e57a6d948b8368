#pragma once
// The take-home figure of an employee's transaction history, worked out again from its gross,
// PAYE and standard deductions (t1takehome = t1gross - t1paye - t1dedns) for every period of the
// viewed tax year. The monetary details screen runs it each time it shows an employee.
namespace qv {

// The employee ctx().m1number of company c2comp, tax year ctx().viewyear. Nothing is written when
// the employee has no QVTRAN row in that year (the count comes first). Values are bound; a failing
// statement is a qv::DbError for the caller.
void n440takehomepay();

} // namespace qv
