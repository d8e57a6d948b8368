#pragma once
// The commercial sector council's declaration of staff and NEC dues over a range of pay periods:
// the employees earning less than 455 a month and those earning 455 or more, each group by sex,
// with their gross earnings and the employees' and employer's dues, from the transaction rows with
// NEC dues (QVTRAN). A row is below the threshold when its basic pay is under 455; an employee with
// rows on both sides counts once, in the group below, while each row's amounts go to its own group.
// The employees are those of the tax year, absentees included. Read only: nothing is written.
#include "reports/engine/engineframe.h"

#include <QString>

namespace qv {
class Database;
class Progress;
}

namespace qv::nec {

constexpr double kCommercialThreshold = 455.0;

struct CommercialGroup {
    int male = 0, other = 0;
    long double gross = 0, nece = 0, necc = 0;
    int all() const { return male + other; }
};

struct CommercialFigures {
    bool ok = false;
    QString failure;
    int read = 0, taken = 0;
    CommercialGroup below, above;
};

struct CommercialOptions {
    QString comp;
    int year = 0, fromPeriod = 1, toPeriod = 1;
    QString council;  // the council the return is printed for; empty for every council
};

CommercialFigures runCommercial(Database& db, const CommercialOptions& options, Progress* progress = nullptr);

struct CommercialCaptions {
    QString company, version, period, range, updates, year;
    QString necLine;                 // "NEC Printed: ..." or "Printed for all NECs"
    QString necNumber, address1, address2, address3, phone, cell, email;
    QString councilAddress1, councilAddress2, councilEmail, councilPhone;
};

// The declaration (QuickRep1): its figures written into the labels, no detail lines.
class Tqvqgcommnecform : public LayoutForm {
public:
    Tqvqgcommnecform();
    void build(const CommercialFigures& f, const CommercialCaptions& c);
};

} // namespace qv::nec
