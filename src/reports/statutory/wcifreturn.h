#pragma once
// The annual return to the Workers Compensation Insurance Fund (Tqvqjwcif "Annual WCIF Return"):
// the year's wages and salaries and the number of workers of the three classes (permanent, part
// time, casual) that the YTD Reports screen works out, with the employer's particulars. The
// printed return (QuickRep1) and its spreadsheet (QuickRep2) are both made ready; the caller's
// output mode picks one. The period texts run from the start of the tax year to the real last day
// of the month of the last period's pay date (payefigures.h wcifPeriodTexts).
#include "reports/engine/engineframe.h"

#include <array>
#include <memory>

namespace qv {

inline const QString kWcifReturnTitle = QStringLiteral("Annual WCIF Return");

// The figures of the three classes: 0 "1. Whole Year", 1 "2. Part Year", 2 "3. Casuals".
struct WcifFigures {
    std::array<long double, 3> amount{}, workers{};
};

class WcifReturnForm : public LayoutForm {
public:
    WcifReturnForm();
    // Fills both reports (prepwcif): version, period texts, figures and totals, conversion
    // caption, employer particulars, logo.
    void prepare(const WcifFigures& f);
};

struct WcifReturnForms {
    std::unique_ptr<WcifReturnForm> form;
};
WcifReturnForms& wcifreturnforms();

// printwcif: the form made and filled, both reports set (currep and excelrep), output by
// ctx().printmode through n120pfore; the form freed. True when the return went out.
bool printwcif(const WcifFigures& f);

} // namespace qv
