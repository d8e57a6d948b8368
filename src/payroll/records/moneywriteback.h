#pragma once
// The employee's money record (QVMONEY) written back at the end of his pay: leave balances and
// values, the period's contributions (medical aid, NEC, union, pension, funeral, WCIF, NSSA),
// rounding and negative pay carried to the next period, loans and the period's pay split by
// currency. Current employees only; the last step of the write-back.
#include <QString>

namespace qv {

// The amounts the money record keeps, rounded in place: leave days to three decimals, money to cents.
void roundmoney();
// Edits the employee's QVMONEY row (inserted when he has none). The contribution block (savings,
// medical aid in both currencies, NEC, union, pension, funeral, WCIF, NSSA) is written only in an
// ordinary run (c2f6 "N") of an ordinary period (final FDS "N"). False (and the failure noted)
// when the post fails.
bool writemoney();

inline const QString kMoneyPostError = QStringLiteral("Qvmoney Posting Error Employee Number ");

} // namespace qv
