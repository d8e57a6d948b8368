#pragma once
// "Employee Leave Enquiry" (the leave capture screen's print form Tqvqlvecap): the leave
// transactions of the employee and leave type the screen shows, for normal leave also the pay
// periods that carried leave allowance or cash in lieu, and the figures. QuickRep1 is the printed
// layout (preview and PDF), QuickRep2 the spreadsheet layout.
#include "reports/engine/engineframe.h"

#include <QString>
#include <vector>

namespace qv {

struct LeavePrintData {
    QString company, employee, surname, paydate, period, updates, screenyear;
    QString ltypedesc;            // the leave type's description; blank for normal leave
    bool normal = true;           // normal leave: the period rows and their totals
    bool allYears = false;        // "Show All Years": no brought-forward line
    bool showCurrentAllow = false;
    double bf = 0, taken = 0, cill = 0, journals = 0, curallow = 0;
    double normaldue = 0;         // "Normal Leave Due" (M1AMOUNT1)
    struct Tran {
        QString lvetype, ldesc, comment, from, to, tdesc, paydate, ttype;
        int actyear = 0, period = 0;
        double qty = 0;
    };
    std::vector<Tran> trans;
    struct Period {
        int period = 0, actyear = 0;
        QString paydate;
        double lveallow = 0, cill = 0;
    };
    std::vector<Period> periods;
};

// The rows of the employee ctx().m1number and type ctx().lvetype as the capture screen lists
// them (quantity not 0; of the viewed year unless `allYears`; another type's rows written in
// the viewed year) and, for normal leave, the pay periods with leave allowance or cash in lieu.
void readLeavePrintRows(LeavePrintData& d);

class LeaveEnquiryForm : public LayoutForm {
public:
    LeaveEnquiryForm();
    void build(const LeavePrintData& d);

private:
    std::unique_ptr<rep::MemoryRows> rows1_, rows2_;
};

inline const QString kLeaveEndLine = QString(40, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(40, QLatin1Char('*'));

} // namespace qv
