#pragma once
// The company switches, names and amounts that the Company Parameters screen maintains: the
// catalogue of its boxes (stored field, caption, values shown and letters stored, what an empty
// or unexpected value shows, how a change marks the pay), the rules that tie the boxes together,
// and the read and write of the parameter record (QVPARAM) and the settings record (QVQUEST).
// The screen holds only widgets: every rule here works on the box texts by box name, so it runs
// and is tested without a window.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

enum class SwitchKind {
    YesKind,       // shows "Yes" only for a stored "Y"
    NoKind,        // shows "No" only for a stored "N"
    SalariedKind,  // "Yes" for "Y", "No" for "N", otherwise "Yes" for a salaried company
    Letters,       // a list of texts, each with its letter
};

enum class SwitchMarks {
    Plain,               // a change marks the screen changed
    Regen,               // ... and the pay for regeneration
    RegenOnChange,       // typed or picked changes mark the pay, a double-click does not
    RegenOnDoubleClick,  // a double-click marks the pay, a typed change does not
};

struct SwitchChoice {
    QString shown;
    QString stored;
};

enum class SwitchGroup { CommonFlags, OtherOptions, BankingDetails, PayslipOptions, ThirdColumn };

struct SwitchBox {
    QString box;            // "cmbflag17"
    QString field;          // the context's copy ("p7flag17")
    QString caption;        // as on the screen
    SwitchGroup group;
    SwitchKind kind;
    SwitchMarks marks;
    QList<SwitchChoice> choices;   // Letters: in the order a double-click steps through them
    QString emptyShows;            // Letters: shown for an empty or unknown letter
    QString typedDefault;          // Letters: what a text outside the list becomes
    bool hidden = false;
    bool keepUnknown = false;      // a text outside the list leaves the stored letter as it is
    QString hint;
};

// Every Yes/No and letter box of the screen, in screen order within each group.
const QList<SwitchBox>& switchBoxes();
const SwitchBox* switchBox(const QString& box);

// Stored letter -> the text the box shows.
QString switchShown(const SwitchBox& b, const QString& stored);
// A typed or picked text as the box keeps it ("Yes"/"No", or a text of the list).
QString switchTyped(const SwitchBox& b, const QString& text);
// The text a double-click gives.
QString switchNext(const SwitchBox& b, const QString& text);
// Text -> the letter stored; `current` is kept where the box keeps unknown texts.
QString switchStored(const SwitchBox& b, const QString& text, const QString& current);

// ---- boxes with lists of their own --------------------------------------------------------
// Payslip kinds: the names offered, text -> letter (other texts "B") and letter -> name (other
// letters "Bordered").
QStringList payslipKinds();
QString payslipCode(const QString& name);
QString payslipName(const QString& code);
// The layout a stored payslip type letter prints as: "D" and "P" have no layout of their own and
// are bordered ("B"); every other letter is its own. The pay run prepares its payslip records and
// the Payslips screen prints by this one mapping.
QString payslipLayoutLetter(const QString& stored);
// Regeneration after a change of payslip kind: false only when the old letter is one of A, B, C,
// K, L, M, N and the new one of A, B, C, K, L, N.
bool payslipChangeMarksPay(const QString& oldCode, const QString& newCode);
// Standard payment method: the texts accepted, the double-click cycle (which passes "IceCash",
// a text outside the list), text -> letter and letter -> text.
QStringList standardMethods();
QString standardMethodTyped(const QString& text);
QString standardMethodNext(const QString& text);
QString standardMethodCode(const QString& text);
QString standardMethodName(const QString& code);
// Grid font: "8", "9", "10"; a typed text outside them becomes "10"; a double-click steps 8-9-10.
QString fontTyped(const QString& text);
QString fontNext(const QString& text);
// The short name of a loan code: the non-blank characters among the first twelve.
QString loanShortName(const QString& loanName);
// Report and screen orders: captions and letters ("N", "S", "F", then "A", "B", "C").
QStringList printOrderCaptions(bool onePayPoint);
QStringList screenOrderCaptions(bool onePayPoint, bool nicknames);
QString orderLetter(int index);          // 0-based index of the caption
int orderIndex(const QString& letter);   // unknown letters give 0
// "Y" when the company has exactly one pay point besides "999".
bool onePayPoint();

// ---- the screen's rules ------------------------------------------------------------------
using SwitchTexts = QHash<QString, QString>;   // box name -> text

// What the rules leave visible or enabled.
struct SwitchLayout {
    bool payslipEnabled = true;
    bool levyRows = true;          // Mandev and Standards Levy (country "Zim")
    bool benefitRow = true, shortTimeRow = true, codeNumbersRow = true;
    bool logoSignatureRow = false, blankCommentRow = false;
    bool jointAccountsRow = true;
    bool dualRow = true, dualMethodRow = false;
    bool colaRows = false;         // cost-of-living code, grade and pension rows
    bool otherJobEnabled = true;   // the other-job switch can be set only for tax years from 2020 with tables
    bool pensionNames = true, funeralName = true;
};

// Whether the viewed tax year lets the other-job switch be set: 2020 on, a year after the last
// built-in tables included (it works with those tables carried forward).
bool otherJobYear(int year);

// The box texts from the company context (every box of the catalogue, the payslip kind, the
// payment method, the font, the orders and the names).
SwitchTexts switchestoscreen();
// The box texts into the company context with the screen's rules; forced texts are put back into
// `texts` (the payslip kind, the dual-payment box). Returns the layout the rules leave.
SwitchLayout screentoswitches(SwitchTexts& texts);

// Reads the fields of the company's QVPARAM row that the screen shows into the context (nothing
// when the row is missing; foundflag), raises a font below 8 to 8, and sets pslipatload,
// showidatload and loannameatload.
void readCoParams();

// The outcome of a save.
enum class CoParamSave { Written, NoLoanName, RunLocked, Failed };
// Saves the screen's values (already in the context through screentoswitches): refused with the
// message "Please enter a Description for the Loan Name" when the loan name is empty, or when the
// multi-user switch is on and a major run holds the lock (the operator is asked about an
// override). Otherwise the parameter record, deduction code 98 when the loan name changed and the
// settings record are written and committed together; when one of them cannot be written nothing
// is kept, the failure is shown and the outcome is Failed. After a write the settings record is
// read back into the context and the colours recomputed.
// The names are cut to their widths; P7FLAG104 and P7FLAG105 are written "Y", Q1FLAG41 and
// Q1FLAG57 "N" (every save switches the split-salary US$ mode off).
CoParamSave coParamSave();
// Deduction 98 of the company takes the loan name and its short name (posted, not committed).
void renameloancode();

} // namespace qv
