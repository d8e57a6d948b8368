#pragma once
// The NSSA report by period: for each employee of the ranges, the WCIF salary (net salary plus back
// pay), insurable earnings and employee and employer NSSA of a range of pay periods of a tax year,
// from the transaction history, with the WCIF contribution at the employee's council percentage.
//
// The run works on this company only, in one transaction: it replaces the company's rows of
// QVYTDTOTALS (one row per employee with a WCIF salary or NSSA; the Complete YTD Totals keep their
// rows in the same table, so the run also marks the company's totals as not ready for the ITF16
// file, q1flag52 "N"), marks the pay-master print rows and writes the pay points' WCIF totals and
// counts to QVPPT. The history is only read: each row's WCIF base stays in the run's sums, and
// t1insure keeps the insurable earnings the pay update stored. The printed and spreadsheet layouts
// are built from the figures of that committed run; nothing is written to a file here.
//
// Periods in US$ only ("A") or "B" are converted to the local currency at their own rate, each
// row's WCIF base, insurable earnings and both NSSA shares alike (their amounts are US$); a rate
// of 0 there stops the run (naming the employee and period), as does a sixth council, whose WCIF
// would otherwise fall out of the pay points' totals. With "Convert Amts to US$" the report is in
// US$ instead: the periods of the other modes are divided by their own rate, the US$ periods are
// taken as they are, and the pay points' first running total (p1btotal1) holds their US$ WCIF
// salary (0 in a local-currency run).
#include "reports/engine/engineframe.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qv {
class Database;
class Progress;
}

namespace qv::nssa {

struct ByPeriodOptions {
    QString comp;
    QString companyMode;           // p7flag122: the mode of a period without a letter of its own
    int year = 0, fromPeriod = 1, toPeriod = 1;
    QString fromPpt, toPpt, fromEmployee, toEmployee;  // empty: no limit
    QString chosenCouncil;         // "Specific NEC only": its code; empty for every council
    QString companyCouncil;        // c2nec
    bool toUsd = false;            // "Convert Amts to US$"
};

struct ByPeriodLine {
    QString ppt, number, name, first, nssaNumber, idNumber, council;
    long double wcifSalary = 0, insurable = 0, employeeNssa = 0, employerNssa = 0, wcif = 0;
    bool paysNssa = false;
};

struct ByPeriodPayPoint {
    QString ppt, desc, nssaNumber;
    int printed = 0, payingNssa = 0, wcifEmployees = 0;
    long double wcif = 0;          // the pay point's WCIF, each council's total at its own rate
    long double usdWcifSalary = 0; // its WCIF salary when the run is in US$, else 0 (p1btotal1)
};

struct ByPeriodResult {
    bool ok = false;
    QString failure;
    std::vector<ByPeriodLine> lines;       // in pay-point and employee order
    std::vector<ByPeriodPayPoint> payPoints;
    std::vector<QString> councils;         // the councils met, the company's first
    QStringList missingCouncils;           // councils of WCIF employees without a QVNEC record (WCIF 0)
    long double companyWcif = 0;
    int payingNssa = 0;
    long double singleRate = 0;            // the rate of a one-period range in mode "A" or "B", else 0
};

// Conversion of one row amount of a period: multiplied by the rate in modes "A" and "B" (a rate of
// 1 leaves it as it is); throws std::runtime_error when such a period has no rate above 0. In US$
// (`toUsd`) the other way round: modes "A" and "B" as they are, every other mode divided by the
// rate and rounded to cents, a rate of 0 there stopping the run.
long double byPeriodAmount(long double amount, const QString& mode, long double rate, bool toUsd = false);

ByPeriodResult runNssaByPeriod(Database& db, const ByPeriodOptions& options, Progress* progress = nullptr);

// The layout form: QuickRep1 printed (grouped by pay point), QuickRep2 the spreadsheet.
struct ByPeriodCaptions {
    QString company, version, range, updates, year, companyNssa;
    bool payPointNssa = false;     // p7flag84 "Y": the pay point's NSSA number in its heading
    bool totalsOnly = false, salaries = true;
    QString councilCode, councilName;  // the chosen council; empty for all
    bool usd = false;              // the amounts are in US$ ("Convert Amts to US$")
    long double councilPercent = 0;
    QString amountMask = QStringLiteral("###,###,##0.00");
};

class Tqvqgnssaform : public LayoutForm {
public:
    Tqvqgnssaform();
    void build(const ByPeriodResult& r, const ByPeriodCaptions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows1_, rows2_;
};

} // namespace qv::nssa
