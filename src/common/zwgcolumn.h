#pragma once
// The currency-column switch of the year-end and fund returns: "Y" they take the local-currency
// (ZWG) column of a currency pair, "N" the US$ column. Empty from start-up until a screen sets it;
// the ITF16 screen sets "Y" when it opens.
#include <QString>

namespace qv {

QString& zwgcolumn();

} // namespace qv
