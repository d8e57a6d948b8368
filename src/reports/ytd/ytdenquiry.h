#pragma once
// The year-to-date totals enquiries: one employee's or the company's money totals of a tax year
// (QVYTDMONEY, QVYTDCOMP), the company's totals per allowance and deduction code (QVYTDCALLOW,
// QVYTDCDEDN), an employee's totals per code (QVYTDEARN, QVYTDLESS) and the employees with a
// total on one code; and the print forms of those lists. Every read is of the current company
// only, with its values bound; nothing here writes to the database (a year without a company
// row reads as not found and stays without one).
#include "reports/engine/engineframe.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {

// One row of QVYTDMONEY (Y3...) or QVYTDCOMP (Y4...).
struct YtdMoney {
    bool found = false;
    double salary = 0, stamt = 0, allows = 0, ben = 0, dedns = 0, odedns = 0, paye = 0, nstpaye = 0;
    double pensione = 0, pensionc = 0, medaide = 0, medaidc = 0, medaiddep = 0, nssae = 0, nssac = 0;
    double nece = 0, necc = 0, fune = 0, func = 0, unionamt = 0, savings = 0, cdedns = 0;

    // Some period of the year paid both currencies (or a share of the gross in US$): the row's
    // salary, gross, deductions, PAYE and net are then local money and NSTPAYE is the US$ PAYE
    // beside them. In a year paid in one currency the row's PAYE and NSTPAYE are of that one
    // currency (a company paying US$ only keeps its PAYE in NSTPAYE).
    bool twoCurrencies = false;

    // The summary's sums, worked in extended precision, each in the currency of the row's gross:
    // the US$ PAYE of a two-currency year stands apart (usdPaye) and never comes off local pay.
    long double netsal() const { return (long double)salary - stamt; }
    long double gross() const { return netsal() + allows; }
    long double bengross() const { return gross() + ben; }
    long double summaryPaye() const { return twoCurrencies ? (long double)paye : (long double)paye + nstpaye; }
    long double usdPaye() const { return twoCurrencies ? (long double)nstpaye : 0.0L; }
    long double totdedns() const { return (long double)dedns + odedns + summaryPaye(); }
    long double net() const { return gross() - dedns - odedns - summaryPaye(); }
};

YtdMoney readEmployeeYtd(const QString& number, int year);   // QVYTDMONEY of the current company
YtdMoney readCompanyYtd(int year);                           // QVYTDCOMP of the current company

// One code's total: the company's (QVYTDCALLOW / QVYTDCDEDN) or an employee's (QVYTDEARN / QVYTDLESS).
struct YtdCodeTotal {
    int code = 0;
    QString desc, type, typedesc, currency;   // description; allowance type letter, its text and US$ flag
    double qty = 0, amt = 0, rtgsamt = 0, nstamt = 0;
};

// "All Deductions", "Standard only", "Short Time only", "All Except PAYE", "All Except Short Time", "Sundry only".
const QStringList& dednSelections();
// Whether deduction code `code` is shown under the selection `choice` (an unknown text: all).
bool dednSelected(const QString& choice, int code);

// The company's non-zero totals of the year: allowances (salary, code 0, left out when
// `excludeSalary`), deductions of the selection.
std::vector<YtdCodeTotal> companyAllowTotals(int year, bool excludeSalary);
std::vector<YtdCodeTotal> companyDednTotals(int year, const QString& selection);

// An employee's totals of the year per allowance and per deduction (zero lines too).
std::vector<YtdCodeTotal> employeeAllowTotals(const QString& number, int year);
std::vector<YtdCodeTotal> employeeDednTotals(const QString& number, int year);

// The employees with a non-zero total of one code in the year.
struct CodeEmployee {
    QString number, ppt, name;
    double qty = 0, amt = 0;
};
std::vector<CodeEmployee> allowEmployees(int code, int year);   // QVYTDEARN
std::vector<CodeEmployee> dednEmployees(int code, int year);    // QVYTDLESS

// The code tables of the by-employee screens: allowances up to 100, deductions up to 130.
constexpr int kMaxAllowListed = 100, kMaxDednListed = 130;
std::vector<YtdCodeTotal> allowanceCodes(int maxCode);
std::vector<YtdCodeTotal> deductionCodes(int maxCode);

// The viewed year's last company-total row: its US$ rate (C7CROSSRATE) and currency letter (C7USENOSTRA).
struct YearRate {
    bool found = false;
    double rate = 0;
    QString currency;
};
YearRate lastYearRate(int year);

// Tqvqytdcodes, "Company Year to Date Allowances" (QuickRep1).
class YtdCodesForm : public LayoutForm {
public:
    YtdCodesForm();
    void open(std::vector<YtdCodeTotal> lines);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// Tqvqytdcdedns, "Company Year to Date Company Deductions" (QuickRep1).
class YtdCdednsForm : public LayoutForm {
public:
    YtdCdednsForm();
    void open(std::vector<YtdCodeTotal> lines);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The print of Tqvytdearn: "Employee YTD Allowance Totals " of one employee (QuickRep1).
class YtdEarnForm : public LayoutForm {
public:
    YtdEarnForm();
    void open(const QString& number, const QString& first, const QString& surname, std::vector<YtdCodeTotal> lines, const YearRate& rate);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The prints of Tqvytdad ("Allowance by Employee Report") and Tqvytdda ("YTD Deductions by
// Employee "): the employees of one code; `companyColumn` prints the quantity column (the
// company's part of a deduction, captioned "Company").
class YtdCodeEmployeesForm : public LayoutForm {
public:
    explicit YtdCodeEmployeesForm(bool deductions);
    void open(int code, const QString& desc, std::vector<CodeEmployee> lines, bool quantityColumn);

private:
    bool deductions_;
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv
