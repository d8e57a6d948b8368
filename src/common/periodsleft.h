#pragma once
// Pay periods in the tax year and pay periods left: the figures that cumulative PAYE works with.
//
// The tables are plain functions first (no database, no context); the routines under the Parts'
// names below them work on the company context.
#include <QDate>
#include <QString>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Decision rules (no database, no context)
// ---------------------------------------------------------------------------------------------

// Weeks grouped by three (tri-weekly): weeks 1-3 give 1 ... weeks 52-53 give 18; week 0 gives 18.
int triWeekGroup(int week);
// Weeks grouped by two (fortnightly, bi-weekly): weeks 1-2 give 1 ... 51-52 give 26; 53 or 0 give 26.
int twoWeekGroup(int week);

// The standard count of pay periods left (the current one included) from the pay month, the ISO
// week of the pay date and the frequency used for the tax tables.
struct StdPeriodsLeftInput {
    QString taxpaid;          // "M", "W", "T", else fortnightly / bi-weekly
    int month = 0;            // month of the company pay date
    int week = 0;             // ISO week of the company pay date
    bool cumulative = true;   // cumulativetax not "N"
    bool yr2024 = false;      // viewed tax year 2024
    bool yr2022to2023 = false;
    QString taxcurrency;      // "Z" local-currency tax tables
    QString p7flag122;        // company currency mode
};
int standardPeriodsLeft(const StdPeriodsLeftInput& in);

// Which figure a run uses (a60pdaysleft): 0 after the final FDS run, 1 for an employee taxed
// period by period, the standard count, the figure stored on the calendar row, or the fortnightly
// rule of the configured client companies; never below 1 unless the period is the last pay run
// or its final FDS run is done.
struct PeriodsLeftInput {
    QString c3finalfds, c3lastpayrun;
    QString cumulativetax, taxpaid, q1flag80, m1otherjob;
    bool specialFortnightlyCompany = false;   // one of the configured client companies
    int viewyear = 0, yearupdates = 0;
    int standardCount = 0;                    // standardPeriodsLeft of the pay date
    int storedCount = 0;                      // C3PDAYSLEFT of the current period's calendar row
};
int decidePeriodsLeft(const PeriodsLeftInput& in);

// Pay periods in the tax year (d11normal / d13prevnorm).
struct PeriodsInYear {
    int periods = 0;
    int months = 0;           // monthsinyear; 0 when the case leaves it unchanged
};
PeriodsInYear periodsInTaxYear(const QString& c2paid, int month, bool twosem, const QString& periodmode,
                               int companyTaxYear);
// Tax years 2007 to 2009 by the pay month; 0 for any other year.
int shortYearPeriods(int taxYear, const QString& c2paid, int month);

// The least pay periods left that a weekly or fortnightly company may have in a month
// (a63weeklydays); 0 when there is no minimum (December, other frequencies, or May to July of a
// two-semester year).
int minimumPeriodsLeft(const QString& c2paid, int month, bool twosem);

// ISO week (Monday first, week 1 holds the first Thursday) and day of the year of a date.
int isoWeekOf(const QDate& d);
int dayOfYearOf(const QDate& d);

// ---------------------------------------------------------------------------------------------
// Routines on the company context and the data module
// ---------------------------------------------------------------------------------------------

// The client companies whose fortnightly 2024 payroll follows its own periods-left rule: company
// codes from the setting "Clients/FortnightlyPeriodsLeft" (comma separated; empty by default).
bool isFortnightlyRuleCompany(const QString& comp);

// For the time of a pay run's walk of its employees: isFortnightlyRuleCompany answers from the
// setting as read the first time it is asked for a company inside the scope, instead of reading the
// settings for every employee. Asked for another company, it reads again and holds that answer.
// Scopes nest; the answer is dropped when the outermost one ends, so the next run reads afresh.
class FortnightlyRuleHeld {
public:
    FortnightlyRuleHeld();
    ~FortnightlyRuleHeld();
    FortnightlyRuleHeld(const FortnightlyRuleHeld&) = delete;
    FortnightlyRuleHeld& operator=(const FortnightlyRuleHeld&) = delete;
};

void a60pdaysleft();
int a58stdpdaysleft();
void a50weeksleft();
void d85dayofyr();
void d11normal();
void d13prevnorm();
void a63weeklydays();

} // namespace qv
