#pragma once
// The pay periods of a tax year as the returns read them: each period's currency usage letter and
// US$ leave-rate mark from the company-total rows (QVCOTOTS, pay point "999"), and its cross rate
// from the pay calendar (QVCODATES; 1 when the period has no rate above 0); in
// tax year 2024 whether it was still paid in ZWL.
#include <QString>
#include <QVariant>
#include <map>
#include <vector>

namespace qv {
class Database;
}

namespace qv::zimra {

struct YearPeriod {
    QString letter;     // c7usenostra (the company's mode when the period has none)
    QString usdlrate;   // c7usdlrate
    double rate = 1.0;  // c3crossrate
    // Tax year 2024 only: the period was still paid in ZWL (c7zigused empty or "N"; periods 1 to 3
    // without a row, or of a company kept on ZWL for them, too), so its amounts are restated in ZiG.
    bool preZig = false;
};

// Periods 0 .. count-1 of the year; rows outside that range are passed over.
std::vector<YearPeriod> readYearPeriods(Database& db, const QString& comp, int year, const QString& companyMode, int count);

// A ZWL amount of a 2024 period restated in ZiG: cents(amount / 2498.7242).
long double zwlToZig(long double amount);
// Whether a year-to-date line of a pre-ZiG 2024 period is restated: a deduction (and any
// allowance but a leave-rate one) in a ZWG-only period, or one that is not a US$ line in a period
// of both currencies; a leave-rate allowance (type "C") outside a US$-only period when its code
// is below 221 and the leave rate was not paid in US$.
bool restatedInZig(const YearPeriod& period, bool allowance, const QString& type, int code, const QString& usdFlag);

// An employee number as the tables hold it: trailing blanks dropped, leading ones kept (a number
// may be right-justified with blanks, "   12"), so that it finds his rows again.
QString numberText(const QVariant& v);

// The pay point of each of the company's pay-master rows (QVPMASTER), by employee number, so that
// a run reaches a row by its whole key instead of searching the company's rows for each employee.
std::map<QString, QString> payMasterPayPoints(Database& db, const QString& comp);

} // namespace qv::zimra
