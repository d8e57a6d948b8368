#pragma once
// The company's currency mode and the options that hang on it ("Currency Flags"): the texts of the
// screen's boxes, the rules that decide from them which options are offered, and the save of the
// parameter record (QVPARAM) and the settings record (QVQUEST, q1seq "0").
//
// The rules work on the box texts by box name (a screen holds only the widgets) and follow the
// boxes into the company context at once; what the context holds is written only by a save, and a
// screen left without one reloads the context from the rows. A change of mode converts nothing:
// amounts already entered are read in the new mode's currency from the next run, so a save that
// changes the mode says first how many employees hold such amounts and lets the operator keep the
// stored mode.
#include <QHash>
#include <QString>
#include <QStringList>

namespace qv {

using CurrencyTexts = QHash<QString, QString>;   // box or edit name -> text

// The payment currency box: its items, the mode letter of a text (with the companion switches of
// the settings record it sets in the context) and the text of a stored mode.
QStringList currencyModeItems();
QString currencyModeText(const QString& mode, const QString& q1flag57, const QString& q1flag41);
QString currencyModeTyped(const QString& text);   // a text outside the items becomes "ZWG"
QString currencyModeNext(const QString& text);    // the double-click's step
// The leave-rate box: "Just ZWG", "Split ZWG/US$", "Just US$" for "N", "Y", "U".
QStringList leaveRateItems();
QString leaveRateTyped(const QString& text);
QString leaveRateNext(const QString& text);

// A farming company's grades are farm grades (agriculture and horticulture).
bool farmGradeSwitch();

// What the rules leave on the screen.
struct CurrencyLayout {
    QHash<QString, bool> shown;       // box or edit name -> visible
    bool addUsdSalaryEnabled = true;  // "Additional US$ Salary" may be changed
    QString salaryInUsdCaption;       // "Pay Salary in US$" or "Use US$ Guide for ZWG Salary"
};

// Every box and edit the screen shows from the context, by name.
CurrencyTexts currencyTextsFromContext();
// The boxes into the context by the screen's rules. Texts the rules set are put back into `texts`
// (the additional US$ salary of a farm company paying its basic salary in US$).
CurrencyLayout evaluateCurrency(CurrencyTexts& texts);

// A percentage typed into an edit: `ok` false (the operator has been told) for a text that is not
// an amount or, with `upTo100`, for one outside 0 to 100; then the setting keeps its old value.
struct PercentEntry {
    bool ok = false;
    double value = 0;
    QString shown;   // "###,##0.00"
};
PercentEntry readPercent(const QString& text, bool upTo100);
// The ZWL margin: a whole amount, not negative ("Amount cannot be Negative").
PercentEntry readMargin(const QString& text);

// How many employees of the company hold amounts that a change of mode from `from` to `to` makes
// read in the other currency: into or out of "A" salaries, rates, negative and rounding amounts
// carried forward and the current lines of local-currency codes; from "E" or "C" to "N" the
// current lines of US$ codes.
int employeesHoldingAmountsFor(const QString& from, const QString& to);
// The question asked before such a save ("" when no one holds such amounts).
QString modeChangeQuestion(const QString& from, const QString& to, int employees);

enum class CurrencySave {
    Written,
    Refused,     // nothing written: a row missing, the major-run lock, or the operator kept the mode
    ModeKept,    // nothing written: the operator answered No to the mode change
    Failed,      // nothing written: the database refused it (the operator has been told)
};
// Saves what the context holds: the lock test under the multi-user switch, both rows present,
// a farm company's "ZWG" stored as both currencies, the question on a mode change; then the two
// rows and the pay-generated flag (reset when a setting that changes pay was marked) in one
// transaction, and the company context reloaded (parameters, settings and currency usage).
// `storedMode` is the mode as read from the row when the screen loaded.
CurrencySave saveCurrencyFlags(const QString& storedMode);

} // namespace qv
