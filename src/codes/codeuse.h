#pragma once
// Whether an allowance, deduction or loan code is in use in a company, and whether a code's
// currency setting may still change in a tax year. Every value reaches the queries bound.
#include <QString>

namespace qv {

enum class CodeKind { Allowance, Deduction, Loan };

// The first use of `code` by company `comp` that keeps it from being deleted, as the message the
// operator reads ("" when it is free): year-to-date totals of any kept year, a period line, an
// automatic allowance slot, another code's back-pay code, a loan account. Other companies' rows
// never count.
QString codeInUse(CodeKind kind, const QString& comp, int code);

// The currency letters as the pay run reads them: "Y" US$, "J" US$ only (allowances), "B" both,
// anything else local currency. True when moving `code` from `stored` to `wanted` would
// reclassify amounts already in the company totals (pay point "999") of an updated period
// (1..updates) of `year`: moving to US$ while local amounts exist, moving back to local while US$
// amounts exist, or (a move to or from "B") while amounts of the currency dropped exist.
bool currencyChangeRefused(CodeKind kind, const QString& comp, int year, int updates, int code,
                           const QString& stored, const QString& wanted);

// True when `code` has amounts in the company totals (pay point "999") of an updated period
// (1..updates) of `year`: a change of its type (or regular mark) would take them at the new type.
bool amountsInUpdatedPeriods(CodeKind kind, const QString& comp, int year, int updates, int code);
// The question asked before such a change; `what` names the code ("Allowance Code 30").
QString typeChangeQuestion(const QString& what);

// Loans of loan code `code` in company `comp` that still have a balance.
bool loanBalancesOutstanding(const QString& comp, int code);

extern const QString kCurrencyUsedText;   // "This Code has already been used this Year with ..."

} // namespace qv
