#pragma once
// The quarterly employment statistics: for one calendar quarter of a year and a pay-point range,
// per type of employment, the male and the other employees and their wages, employer's pension and
// medical aid contributions, housing and other benefits, from the transaction history (QVTRAN, by
// the month of each row's pay date) and the year-to-date allowance rows (QVYTDALLOW), in US$ or
// ZWG, separately or combined at each period's rate. The run writes five rows of the work table
// QVCOIN for the company (emptied first) in one transaction; the layouts print them.
#include "reports/engine/engineframe.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace qv {
class Database;
}

namespace qv::stats {

// A transaction row's amounts the statistics read.
struct QuarterTran {
    long double gross = 0, rtgross = 0, nstgross = 0;
    long double pensionc = 0, penuc = 0, medaidc = 0, nstmedaidc = 0, nssac = 0, usdnssac = 0, pension2c = 0;
};

// Wages and the four employer parts: pension, medical aid, NSSA, second pension.
struct QuarterWages {
    long double wages = 0, pension = 0, medicalAid = 0, nssa = 0, pension2 = 0;
    long double contributions() const { return pension + medicalAid + nssa + pension2; }
};

// The wages and parts of one row: `combine` "Combine" (else "Separate"), `usd` "US$" (else
// "ZWG"), the period's mode letter ("A" US$ only, "N" ZWG only, any other both) and rate.
QuarterWages convertWages(const QuarterTran& t, bool combine, bool usd, const QString& mode, long double rate);

struct QuarterAllowance {
    int code = 0;
    QString type, usdFlag, benefitType;   // A1TYPE, A1NSTFLAG, A1BENTYPE
    long double amount = 0;               // Y1AMT
};
// Housing (first) and other benefits of a period's allowance rows.
std::pair<long double, long double> addBenefits(const std::vector<QuarterAllowance>& rows, bool combine, bool usd, const QString& mode,
                                                long double rate);

// The quarter (1 to 4) of a pay date "dd/mm/yyyy"; 0 when it has no month.
int quarterOf(const QString& payDate);

// The five work rows, in this order, and the employment types each takes.
inline const std::array<QString, 5> kQuarterRows{QStringLiteral("Direc"), QStringLiteral("Perms"), QStringLiteral("Temps"),
                                                  QStringLiteral("Casul"), QStringLiteral("Contr")};
// The row of an employment type code (-1: none; "P", "N", "F" and empty are permanent).
int quarterRowOf(const QString& type);

struct QuarterRow {
    QString number;
    int male = 0, other = 0;
    std::array<long double, 2> wages{}, pensions{}, housing{}, benefits{};   // [0] male, [1] other
    long double total() const;
};

struct QuarterOptions {
    QString comp;
    int year = 0, quarter = 1;
    bool combine = true, usd = false;
    QString fromPpt, toPpt;
    QString companyMode;       // p7flag122: the mode of a period without its own letter
    QString masterFilter;      // condition on QVMASTER choosing the employees (already quoted)
};

struct QuarterResult {
    bool ok = false;
    QString failure;
    int read = 0, counted = 0;
    std::array<QuarterRow, 5> rows;
};

// Fills the statistics and writes them to QVCOIN (the company's rows replaced), with the
// employees' missing or blank employment types stored as permanent, all in one transaction. With
// enquiry access that transaction is rolled back: the rows are only in the result.
QuarterResult runQuarterStats(Database& db, const QuarterOptions& o);
// The company's five work rows as stored.
std::array<QuarterRow, 5> readQuarterRows(Database& db, const QString& comp);

struct QuarterCaptions {
    QString company, code, version, quarter, head, ppt, address1, address2, address3, phone, cell, contact, email;
};

// QuickRep1 printed, QuickRep2 the spreadsheet.
class Tqvqquarterform : public LayoutForm {
public:
    Tqvqquarterform();
    void build(const std::array<QuarterRow, 5>& rows, const QuarterCaptions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::stats
