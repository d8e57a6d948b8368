#pragma once
// "NEC Agricultural Industry" return (Tqvqgagricnec, report 70): the employees who pay NEC counted
// in four groups (citizen male, citizen female, ex-patriate male, ex-patriate female) with their
// basic pay and the employee's and employer's NEC, in ZWG and, for a two-currency company, in US$,
// for the current period (month-to-date rows) or a range of periods (the pay lines of the tax
// year). Nothing is written: the totals are held in memory and printed on the council's form.
//
// The council's four address lines are program settings (Nec/AgricultureAddress1 .. 4), empty by
// default.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>
#include <array>

namespace qv {

class Progress;

struct AgricNecOptions {
    bool periods = false;            // callmode "P": a range of periods of `year`
    int year = 0, fromperiod = 0, toperiod = 0;
    bool specific = false;           // "Specific NEC": only the employees of `nec`
    QString nec, necname;            // the council counted and named (the company's unless another is picked)
    bool includeAbsent = false;      // showabsent: "Y" for the period return
};

struct AgricNecTotals {
    // Per group 0..3: citizen male, citizen female, ex-patriate male, ex-patriate female.
    std::array<long double, 4> necE{}, necC{}, basic{}, usdNecE{}, usdNecC{}, usdBasic{};
    std::array<int, 4> staff{}, usdStaff{};
    int read = 0, printed = 0, withEmployee = 0, withEmployer = 0;
    QStringList noSex;               // employees with NEC whose sex is neither "M" nor "F"
    bool twoCurrencies = false;
};

// Checks the current period's control totals for NEC deductions (codes 92, then 82).
bool agricNecDeductionsThisPeriod();
// The employee pass. False when it could not be read (reported).
bool runAgricNec(const AgricNecOptions& o, AgricNecTotals& out, Progress* progress = nullptr);
rep::LayoutPtr agricNecLayout(const AgricNecOptions& o, const AgricNecTotals& t);
// The return to ctx().printmode: "There are no records to Print" when nobody counted; an employee
// of neither sex is named in a message and counted nowhere. True when it went out.
bool agricNecOutput(const AgricNecOptions& o, AgricNecTotals& out, Progress* progress = nullptr);
QString agricNecTitle(const AgricNecOptions& o);   // "<callmode> Agric NEC"

inline const QString kNoAgricRecords = QStringLiteral("There are no records to Print");
inline const QString kNoNecDeductions = QStringLiteral("No NEC Deductions for this Current Pay Period");

} // namespace qv
