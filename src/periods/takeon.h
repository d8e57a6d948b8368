#pragma once
// The year-to-date take-on: an employee's brought-forward figures of a tax year, held as period 0
// of the history (QVTRAN), of the earnings and deduction lines (QVYTDALLOW, QVYTDDEDN) and added
// into the year totals, so that the year's reports and returns include pay this system never
// generated. Three writers make a period 0: the single-currency screen (Tqvbfwd, entry and
// zeroise), the two-currency screen (Tqvbfboth) and the file import (Tqvinbfwd); the history row
// carries which one (T1TAKEON "S", "B", "I") because each adds to different totals:
//   - every writer: the employee's and the company's year totals per code (QVYTDEARN, QVYTDCALLOW,
//     QVYTDLESS, QVYTDCDEDN) by the period-0 lines' amounts (and deduction quantities); an
//     earnings line also by its local and US$ parts (Y1RTGSAMT, Y1NSTAMT), as the pay update adds
//     a line's parts (the company's only for codes other than 0): the two-currency screen's lines
//     each in its own currency, the others' in the currency of the code (US$ for a code paid in
//     US$ or in a company paying in US$ alone, local for the salary, code 0, and the rest);
//   - the screens: the company totals of period 0 (QVCOTOTS) of the employee's pay point and of
//     "999"; the import: those of "999" only, with its pension, NSSA, NEC, union, medical aid and
//     rounding, and the control totals of period 0 (QVCONTROL, pay point "999", codes 0 to 100);
//   - the single-currency screen only: the employee's and the company's year pay totals
//     (QVYTDMONEY, QVYTDCOMP).
// Saving or importing an employee's take-on replaces the period 0 whole: what the old period-0
// rows added to every total comes out, then the new rows go in and add theirs. So the totals
// always hold the updated periods plus the period-0 rows, however often a take-on is saved,
// changed, deleted or imported again. A history row without the mark (written before it existed)
// is taken as the two-currency screen's, the entry the menu offers.
//
// Everything is under the viewed tax year; the history row's pay date is the take-on's own (the
// year's period-0 calendar pay day, else 1 January), the company's pay date is not touched.
#include "periods/payupdaterows.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace qv::takeon {

enum class Kind { Single, Both, Import };

// One period-0 earnings or deduction line.
struct Entry {
    bool earnings = true;
    int code = 0, seq = 0;
    long double amount = 0, quantity = 0;
    QString side;     // the two-currency screen's: "N" local, "Y" US$; "" for the others
    QString type;     // the allowance type letter (two-currency screen's earnings)
};

// An employee's take-on as it is to be written.
struct TakeOn {
    QString number, ppt, cost;
    int year = 0;
    Kind kind = Kind::Single;
    QString payDate;
    updaterows::Values tran;        // the history row's figures (its keys and marks are added)
    std::vector<Entry> entries;
};

// ---- the single-currency screen ----
struct SingleFigures {
    long double salary = 0, bonus = 0, allows = 0, benefit = 0, paye = 0, aids = 0, medaide = 0, medaidc = 0, pensione = 0,
                pensionc = 0, nssae = 0, nssac = 0, nece = 0, necc = 0, odedns = 0;
    long double gross() const { return salary + allows + bonus; }
    long double dedns() const { return nssae + medaide + pensione + nece; }
    long double net() const { return gross() - dedns() - paye - odedns; }
    // Zeroise: the history's own figures that an entry works out from the parts (the negatives of
    // their sums), written as they are so that every figure of the year ends at 0 also where the
    // parts do not give the whole (a union in the deductions, short time, the NSSA ceiling).
    struct Own {
        long double gross = 0, net = 0, dedns = 0, netsal = 0, nssai = 0, medaidtot = 0;
    };
    std::optional<Own> own;
};
// The AIDS levy inside a PAYE that includes it: its 3/103 part, to cents.
long double aidsLevyOf(long double paye);
// The employee's period-0 figures of the year (all 0 and `found` false without a row).
SingleFigures loadSingle(const QString& number, int year, bool* found = nullptr);
// Zeroise: the negatives of what the employee's updated periods of the year hold, the AIDS levy
// included (period 0 is not summed: saving these leaves the year at 0). `grossSum`, `netSum`: the
// sums of T1GROSS, T1NET.
SingleFigures zeroiseFigures(const QString& number, int year, long double* grossSum = nullptr, long double* netSum = nullptr);
TakeOn singleTakeOn(const QString& number, int year, SingleFigures f);

// ---- the two-currency screen ----
struct CurrencyFigures {
    long double salary = 0, bonus = 0, regular = 0, irregular = 0, benefit = 0, paye = 0, medaide = 0, medaidc = 0, pensione = 0,
                pensionc = 0, nssae = 0, nssac = 0, nece = 0, necc = 0, unionamt = 0, odedns = 0;
    long double earnings() const { return regular + irregular; }
    long double gross() const { return salary + regular + bonus + irregular; }
    long double dedns() const { return nssae + medaide + pensione + nece + unionamt; }
    long double net() const { return gross() - dedns() - paye - odedns; }
};
struct BothFigures {
    CurrencyFigures usd, zwg;
};
BothFigures loadBoth(const QString& number, int year, bool* found = nullptr);
// The figures combined in the local currency, a US$ amount at `crossrate` to cents.
struct Combined {
    long double salary = 0, earnings = 0, benefit = 0, paye = 0, gross = 0, net = 0, dedns = 0, odedns = 0;
};
Combined combine(const BothFigures& f, long double crossrate);
TakeOn bothTakeOn(const QString& number, int year, const BothFigures& f, long double crossrate);

// ---- writing ----
// Company-level and employee-level additions gathered over a run and written once at its end
// (an import of many employees adds to the same company rows line after line).
class Postings {
public:
    void add(const QString& table, const updaterows::Values& keys, const updaterows::Values& adds, const updaterows::Values& sets = {});
    void flush();   // writes every gathered addition (a row is inserted when missing)
    // True when a single-currency earnings line of `code` is in US$ (read once per run).
    bool usdEarnings(int code);

private:
    bool lettersRead_ = false;
    bool allUsd_ = false;
    std::map<int, bool> usdCodes_;
    struct Pending {
        QString table;
        updaterows::Values keys, sets;
        std::map<QString, long double> adds;
        std::vector<QString> order;
    };
    std::map<QString, Pending> rows_;
};

// Inside a run's transaction: takes the employee's old period 0 out of every total and deletes
// it; then (replace) writes the new one and adds it. The totals go to `p`.
void removeTakeOn(const QString& number, int year, Postings& p);
void replaceTakeOn(const TakeOn& t, Postings& p);

// Whole runs: one transaction under the company's major-run lock, with the pay-generated flag
// "N"; "" when committed, else the failure (nothing kept). A lock held elsewhere gives kLockHeld.
QString saveTakeOn(const TakeOn& t);
QString deleteTakeOn(const QString& number, int year);

// The take-on codes (allowances 92 and 94, deduction 1), made when missing.
void ensureTakeOnCodes();
// The pay date of a take-on of the year: the year's period-0 calendar pay day, else 1 January.
QString takeOnPayDate(int year);

inline const QString kLockHeld = QStringLiteral("Another station is running a major run for this company. Please try later.");

} // namespace qv::takeon
