#pragma once
// ZIMRA's PAYE figures of one employee and month (QVZIMRATAX, keyed by company, employee, tax year
// and calendar month) as the amendment screen reads and saves them. A saved row always holds each
// currency's total as its PAYE plus AIDS levy, and a save marks the company's pay as not generated
// (QVPARAM p7flag87 "N"), since pay generation reads ZIMRA's figures; row and mark are one run.
#include <QString>
#include <map>

namespace qv {
class Database;
}

namespace qv::zimra {

struct ZimraMonthFigures {
    long double usd = 0, uaids = 0;   // Z2ZIMUSD, Z2ZIMUAIDS
    long double zwg = 0, zaids = 0;   // Z2ZIMZWG, Z2ZIMZAIDS
    long double usdTotal() const { return usd + uaids; }
    long double zwgTotal() const { return zwg + zaids; }
};

// The row of (comp, number, year, month); `found` false and all figures 0 without one.
ZimraMonthFigures readZimraMonth(Database& db, const QString& comp, const QString& number, int year, int month,
                                 bool* found = nullptr);
// The employee's rows of the year by month.
std::map<int, ZimraMonthFigures> readZimraYear(Database& db, const QString& comp, const QString& number, int year);

// Writes the row (edits it when it exists, else creates it) and marks pay not generated, in one
// transaction. "" when saved, else "qvzimrataxtbl Posting error Employee Number ..." with the
// cause; then nothing is kept.
QString saveZimraMonth(Database& db, const QString& comp, const QString& number, int year, int month,
                       const ZimraMonthFigures& figures);

} // namespace qv::zimra
