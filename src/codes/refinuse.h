#pragma once
// Whether a reference row of the current company (c2comp) is still named by other rows: the
// refusal a delete shows, or "" when the row is free. Every count is one bound query over this
// company's rows only; another company's use never blocks.
#include <QString>

namespace qv {

// A cost centre (stored key, right-justified to 6) named by employees (M1COST).
QString costCentreInUse(const QString& cost);
// A department (stored key) named by cost centres (C1DEPT) or employees (M1DEPT).
QString departmentInUse(const QString& dept);
// A pay point (stored key) named by employees (M1PPT) or pay-point master rows (P5PPT).
QString payPointInUse(const QString& ppt);

} // namespace qv

namespace qv {

// A leave type (as stored) named by allowance codes (A1LVETYPE) or leave transactions (L3LVETYPE).
QString leaveTypeInUse(const QString& type);

} // namespace qv
