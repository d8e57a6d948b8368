#pragma once
// The start of a pay period and the other stores of the pay calendar: the period's calendar row
// (QVCODATES), the company record (QVCOMPANY), the rate settings (QVQUEST) and the parameter record
// (QVPARAM). A start writes the four in one transaction, whole or not at all, and is refused
// while a major run holds the company's lock; every other store commits at once.
//
// The routines take the period's values as the Company Pay Dates screen shows them; they speak to
// the operator only through qv::dialogs().
#include "periods/paycalendar.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

// One QVCODATES row as the calendar writes it.
struct PeriodRecord {
    QString comp;
    int year = 0;
    int period = 0;
    QString payDay, endDay;                  // "dd/mm/yyyy"
    QString lastPayRun = QStringLiteral("N");
    QString semester = QStringLiteral("1");
    QString monthEnd = QStringLiteral("Y");  // C3MONTHEND
    QString mdesc = QStringLiteral("Yes");   // C3MDESC
    double crossRate = 1;                    // C3CROSSRATE
    double usdRate = 0;                      // C3USDRATE
    double zrate = 0;                        // C3ZRATE
    double zigRate = kDefaultZigRate;        // C3ZIGRATE
    QString currency = QStringLiteral("Y");  // C3CURRENCY
    QString forex;                           // C3FOREX
    QString finalFds = QStringLiteral("N");
    QString zfinalFds = QStringLiteral("N");
    int pdaysLeft = 0;
    QString currencyMode;                    // C3USENOSTRA
    int month = 0;                           // C3MONTH: read, never written by the calendar
};

// ---- reads of the calendar (company `comp`) ----
std::optional<PeriodRecord> readperiodrecord(const QString& comp, int year, int period);
// The row of the highest period of the year.
std::optional<PeriodRecord> lastperiodrecord(const QString& comp, int year);
// Every row of the year in period order.
std::vector<PeriodRecord> yearrecords(const QString& comp, int year);

// The rate settings a start writes back to QVQUEST.
struct SettingsRates {
    double greyRate = 0;      // Q1GREYRATE, the market rate
    double auctionRate = 0;   // Q1AUCTIONRATE
    QString q1flag55;         // "Use Market Rate for Overtime / CILL"
    QString q1flag58;         // "Rate to Use for Salaries"
};

// Everything a start writes.
struct StartValues {
    PeriodRecord period;
    SettingsRates settings;
    QString salaryCurrency = QStringLiteral("Y");   // C2USEBASE
    int month = 0;                                  // C2AMONTH
    QString lastEndDay;                             // P7LASTENDDAY
    bool writeDayNo = false;                        // daily costing (P7FLAG43 "D")
    int dayNo = 0;                                  // P7DAYNO
    bool writeContact = false;                      // the first start since the screen opened
    QString contact, cell, email;                   // as typed (cut to 30, 12 and 45 characters)
};

enum class StartOutcome { Started, Refused, Failed };

// ---- the parts of a start (each writes within the caller's transaction) ----
// The company record: period, tax year, pay date, month-end mark (that of the period started),
// pays left, month, salary currency and the period's market rate; the contact details when asked.
// Throws DbError when the company has no record.
void savecompany(const StartValues& v);
// The calendar row (inserted when missing) and the rate settings (skipped when the company has
// no settings record).
void saveperiod(const PeriodRecord& row, const SettingsRates& settings);
void saveperiodrecord(const PeriodRecord& row);
void savesettingsrates(const QString& comp, const SettingsRates& settings);
// The parameter record: last end day, forex flag, the period's rate, the day of month for daily
// costing, and the pay-generated and pay-updated flags "N". Throws DbError when it is missing.
void saveparam(const StartValues& v);
// The three in their order, as one step of a start.
void saveparameters(const StartValues& v);

// Opens the period: refused while a major run holds the lock; otherwise the four records in one
// transaction (the interbank rate at least 1), and the company context follows the written values.
// A failure is shown and leaves every record as it was.
StartOutcome startperiod(const StartValues& v);

// Stores a corrected interbank rate and the currency mode on an updated period's calendar row.
// False (and the failure shown) when it could not be stored or the row does not exist.
bool updatepastrate(const QString& comp, int year, int period, double crossRate, const QString& currencyMode);

// A bonus paid in a period of the company's tax year whose interbank rate is 1 or less: shows
// "Please enter an Interbank Rate for all Pay Periods with Christmas Bonuses" and answers true.
bool checkbonusrates();

// ---- the calendar screen's own stores, each committed at once; false after a failure shown ----
bool storeperiodrecord(const PeriodRecord& row);
// The opening record (period 0) of a year: pay date and end day 01/01, pays left by frequency;
// an existing row gets only those three fields.
bool storeopeningrecord(const QString& comp, int year, const QString& c2paid, const PeriodRecord& current);
bool storezigrate(const QString& comp, int year, int period, double zigRate);
bool deleteperiodrecord(const QString& comp, int year, int period);

} // namespace qv
