#pragma once
// The year-to-date amounts of the employee in hand and the forecast of his year for PAYE: the
// year-to-date allowance and deduction rows of the tax year given a currency by their own period
// and converted where needed, the PAYE adjustments against ZIMRA's imported figures, the tax-free
// bonus limits with their sharing between ZWG and US$, the exempt and taxable parts of the bonus,
// and the year's taxable income with the forecast of the periods still to come.
//
// Inputs: the company context (viewed year, period tables, code tables), paygen() (forecastpay,
// usdpaye, paycurrency, mixedyear, pptsfordays) and payemp() (the US$ periods of b31anyusd and
// b35anyusddedns). Results: the year-to-date block of payemp() (payrun.h).
#include <QString>

namespace qv {

void readytdallowances();
void readytddeductions();
void zimradifferences();
void bonuslimits();
void bonuscurrencysplit();
// The exempt parts of the bonus in each currency (the first part of the bonus exemption).
void bonusexemptsplit();
void bonusexemption();
// The year's gross for PAYE (the step "ytdgross" of the deductions pass): the bonus limits and
// their sharing, the regular gross of the period (regulargross, payerun.h), the bonus exemption,
// the year-to-date and the expected gross.
void forecastincome();
void forecastremaining();

// The step "readytdamounts": the year-to-date allowances read when the employee's tax is set up.
void readytdamounts();

// The currency of a year-to-date allowance row ("Y" US$, "N" ZWG) and its amount in the
// employee's tax currency, as the reads above give them (viewperiod is left as it was).
QString ytdrowcurrency(int period, int code, long double amount);
long double ytdrowamount(int period, int code, long double amount, const QString& rowcurrency);

} // namespace qv
