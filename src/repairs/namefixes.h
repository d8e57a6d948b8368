#pragma once
// "Split / Swap / Adjust Surname" and "Work out Last Pay Date", each one repair run of the open
// company (lock, one transaction, "Are you sure you want to " and the run's text first).
//
// Both touch employees only: the company-totals row 99999 keeps its name and dates.
//
// Name fixes, for the employees of a pay-point range in ID-number order: split the surname at its
// first blank (the rest becomes the first name; with useSurname false the two fields are exchanged
// first), upper or lower case (upper wins; both start from the stored fields, lower case also
// re-cases the job and the spouse and address lines), swap surname and first name. The master row
// takes the surname (35 characters), the first name (20; the surname when empty) and its initial;
// after a swap, split or lower case the pay-master row at his pay point takes the surname (25),
// first name and full name (nickname when p7flag74 is "Y", else first name, a blank, the surname;
// 45 characters).
//
// Last pay dates: for every employee of the history, the pay date of the highest period of his
// latest year becomes QVDATES d3lastworked; with setEnd, when its year is before the termination
// year, also d3end, his master and pay-master end fields following it.
#include "repairs/repairrun.h"

#include <QString>
#include <functional>

namespace qv {

struct NameFixOptions {
    bool split = false, useSurname = true, lower = false, upper = false, swap = false, inits = false;
    QString fromppt, toppt;   // the pay-point range
};

// The run's text as the question and the button show it; empty when no action is chosen.
QString nameFixText(const NameFixOptions& o);
QString lastPayText(bool setEnd);

struct NameFixResult {
    int read = 0;
};
using NameFixShow = std::function<void(const QString& number, const QString& surname, const QString& first, int read)>;
RepairOutcome fixnames(const NameFixOptions& o, NameFixResult* result = nullptr, const NameFixShow& show = {});

struct LastPayResult {
    int read = 0, written = 0, ended = 0;
};
using LastPayShow = std::function<void(const QString& number, const QString& paydate, int read)>;
RepairOutcome lastpaydates(bool setEnd, int terminationYear, LastPayResult* result = nullptr, const LastPayShow& show = {});

} // namespace qv
