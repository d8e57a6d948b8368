#pragma once
// The ZIMRA PAYE remittance advice P2 (report 22 of the Common Reports), Tqvqdzimracurr "Zimra
// PAYE Remittance Advice": the employer's particulars (PART A) and the PAYE paid for the month,
// split into the PAYE proper and the AIDS levy it contains, with the adjustments and the totals
// in the advice's currency and, for two-currency pay, in US$ (PART B). The figures are the
// company-total rows (QVCOTOTS, pay point "999") of this company: the current or a past period's
// row, or every period's row of a range (scope "P"), summed (payefigures.h ZimraAdvice). A period
// without its row prints 0 throughout.
#include "reports/engine/engineframe.h"
#include "reports/statutory/payefigures.h"

#include <memory>

namespace qv {

inline const QString kZimraAdviceTitle = QStringLiteral("Zimra PAYE Remittance Advice");

class ZimraAdviceForm : public LayoutForm {
public:
    ZimraAdviceForm();
};

struct ZimraAdviceForms {
    std::unique_ptr<ZimraAdviceForm> form;
};
ZimraAdviceForms& zimraadviceforms();

// The advice's figures for the request in hand: the company-total rows read (readcotots) and
// accumulated (addzimraadvice). `companyMode` is the company's currency mode, `periodMode` the
// viewed period's.
ZimraAdvice zimraAdviceFigures(const QString& companyMode, const QString& periodMode);

// The opener (printzimraadvice): the rows read, the layout created, its captions and figures
// filled (fillzimraadvice), output by ctx().printmode. True when the advice went out.
bool printzimraadvice();

} // namespace qv
