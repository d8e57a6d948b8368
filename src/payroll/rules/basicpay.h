#pragma once
// The period's basic pay of the current employee in the two currencies, the take-on screens'
// salary and rate, the stored salary or rate, the rate difference to the last period and the
// period of the pay date. They work on the context (company, period, current employee) and the
// employee registers of payrun.h. Salary and rate through the days (d75manrate), days worked
// (d211daysworked) and the in-house rate (d77hperate) are in payrules_basic.h.
#include <QString>
#include <QStringList>

namespace qv {

class TextField;

// The period's basic salary (netsalary, payesalary, zwgsalary, usdsalary, the short-time amounts,
// the NEC bases and the currency markers); runs d181whichsalary, d182splitmakeup when the salary
// is split by pay point, and d183shorttime when there is short time.
void d180payesalary();
// salarycurr: the currency of the taxable salary; currency mode "N" clears m1nstsal.
void d181whichsalary();
// Split-salary mode: the pay point's US$ share of the base paid in US$, the rest in the local
// currency at the period's cross rate (m1salary, m1rate, m1nstsal, m1nstrate, fullsalary, netsalary).
void d182splitmakeup();
// Short-time amounts in both currencies (runs only when m1stime is not 0).
void d183shorttime();
// Shared handler of the take-on screens: the in-house rate (q1flag42 "Y"), salary and rate through
// the days, both shown in the two controls, and the leave rate m1lrate.
void d76calcrate(TextField* salarybox, TextField* ratebox);
// d75manrate, and when salary or rate changed, m1rate (waged) or m1salary (salaried) stored in the
// employee's QVMASTER row. A failed post says so ("Qvmaster Posting Error Employee Number ...").
void d207fixsalrate();
// diffrate := m1rate less the rate of the employee's last updated period of the viewed year.
void f138diffrate();
// One earnings line as f455qty values it: its code, quantity, amount as entered and rate.
struct EarnLineValues {
    int code = 0;
    double qty = 0, amount = 0, rate = 0;
};
// Values one earnings line from its quantity by its code's type and rate (leave pay at the leave
// rate, back-pay rate at the rate difference, overtime at the in-house rate in the unit of
// overtime, ...); a quantity above 99999 wipes the line. The amount is rounded to cents; a zero
// amount clears `amounttext`. Hours per day not above 0 with differing time units says "Please
// Correct Company Hours Per Day" and leaves the overtime amount unconverted.
void f455qty(EarnLineValues& line, QString& amounttext);
// viewperiod := the period of the viewed tax year whose pay day is the company's pay date (the
// first period of the year when none is).
void d196whichmonth();

// The companies whose US$ salary is rounded to cents before the period's pay is worked out
// (program setting "Clients/UsdSalaryCentsCompanies", company codes separated by commas; empty by
// default).
QStringList usdSalaryCentsCompanies();

} // namespace qv
