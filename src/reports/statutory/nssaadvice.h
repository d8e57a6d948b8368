#pragma once
// The NSSA remittance advice (form P4 A, report 23 of the Common Reports): Tqvqdnssacurr for the
// current period and Tqvqdnssaytd for a range. A line per employee the run selected (NSSA number,
// insurable earnings, NSSA contributions, WCIF base and WCIF, and the US$ ones for a two-currency
// advice), pay-point bands by the "Excel Pay Point Totals" box, and the heading and totals block:
// contribution month and due date of the (last) period, the counts, the NSSA contributions (POBS),
// the WCIF due (APWCS) and their sum. The WCIF due is each council's WCIF base at that council's
// rate, rounded to the cent and summed (payefigures.h wcifDue); the employees' councils are their
// master councils, an unknown one taken at the company council's rate.
#include "reports/engine/engineframe.h"
#include "reports/statutory/payefigures.h"

#include <memory>

namespace qv {

inline const QString kNssaAdviceTitle = QStringLiteral("NSSA Remittance Advice");

// The advice's totals over the lines of the run (local and US$), for the layout and the tests.
struct NssaAdviceTotals {
    int nssaCount = 0, wcifCount = 0, usdNssaCount = 0, usdWcifCount = 0;
    long double insurable = 0, nssa = 0, wcifBase = 0, wcifDue = 0;
    long double usdNssa = 0, usdWcifBase = 0, usdWcifDue = 0;
};

class NssaAdviceForm : public LayoutForm {
public:
    explicit NssaAdviceForm(bool range);
    // Reads the lines of the run and works out the totals.
    NssaAdviceTotals open();
    int rowCount() const;
};

struct NssaAdviceForms {
    std::unique_ptr<NssaAdviceForm> form;
};
NssaAdviceForms& nssaadviceforms();

// The openers: printnssacurr (scope "C") and printnssaytd (other scopes). `payusd` "Y" prints the
// local columns in the US$ format, "B" adds the US$ block. True when the advice went out.
bool printnssacurr();
bool printnssaytd();
bool printnssaadvice();

} // namespace qv
