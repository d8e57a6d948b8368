#pragma once
// "NSSA Employee Master" (Tqvqsnssamaster), report 37 of the Common Reports, a spreadsheet only:
// one line per employee the run selected, in pay-point order, with the particulars NSSA registers
// an employee by: identity and NSSA numbers, birth and start dates (QVDATES), and the texts the
// run's record routine left in his pay-master row (marital status, sex, home country, whether the
// home country is one of the listed ones, employment type) with his first salary (p6total1),
// summed. The master and dates fields are read with one statement each for the company.
#include "reports/engine/engineframe.h"

namespace qv {

inline const QString kNssaMasterTitle = QStringLiteral("NSSA Employee Master");

class NssaMasterForm : public LayoutForm {
public:
    NssaMasterForm();
    void open();
    int rowCount() const;
};

// The opener (excelnssamaster): print mode "E", the lines read, the spreadsheet written. True when
// it was.
bool excelnssamaster();

} // namespace qv
