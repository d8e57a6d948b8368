#pragma once
// The boxes of a year's money totals shared by the employee and company year-to-date enquiries
// (Tqvytd, Tqvytdcomp): the summary from salary to net pay and the employee's and company's
// contributions, filled from one QVYTDMONEY or QVYTDCOMP row.
#include "reports/ytd/ytdenquiry.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

struct YtdSummaryBoxes {
    QLineEdit *edtsalary = nullptr, *edtstamt = nullptr, *edtnetsal = nullptr, *edtallows = nullptr, *edtben = nullptr;
    QLineEdit *edtgross = nullptr, *edtbengross = nullptr, *edtdedns = nullptr, *edtodedns = nullptr, *edtpaye = nullptr;
    QLineEdit *edttotdedns = nullptr, *edtnet = nullptr;
    QLineEdit* edtnstpaye = nullptr;   // the US$ PAYE of a year of two currencies, apart from the local summary
    QLabel* lblnstpaye = nullptr;
    QLineEdit *edtpensione = nullptr, *edtpensionc = nullptr, *edtmedaide = nullptr, *edtmedaidc = nullptr, *edtmedaiddep = nullptr;
    QLineEdit *edtnssae = nullptr, *edtnssac = nullptr, *edtnece = nullptr, *edtnecc = nullptr, *edtfune = nullptr, *edtfunc = nullptr;
    QLineEdit *edtunion = nullptr, *edtsavings = nullptr, *edtcdedns = nullptr;
    QLabel *lblnssa = nullptr, *lblnec = nullptr;
    bool company = false;

    // The boxes and their captions into `grid` from row `row` on; `company` adds "Total Company"
    // and puts the dependants' medical aid in a third column.
    void build(QWidget* parent, QGridLayout* grid, int row, bool forCompany);
    void clear();                      // a year without totals: every amount box empty
    void fill(const YtdMoney& m);
    void showUsdPaye(bool shown);      // the US$ PAYE box and its caption
    void countryRule();                // NEC hidden in Zambia, the company's NEC in Kenya; the captions
};

} // namespace qv
