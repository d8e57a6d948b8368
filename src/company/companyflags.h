#pragma once
// The company's less common option switches ("Unusual Company Flags"): the catalogue of their
// boxes (stored field and row, caption, how a stored value shows and a shown one is stored, when
// the box is visible, whether a change affects pay), the rules that tie them together, their load
// from the rows and their save.
//
// Like the other settings screens, the boxes follow into the company context at once; only a save
// writes them, and a screen left without one reloads the context from the rows. The save checks
// everything first and writes the company, parameter and settings rows, allowance 90 (the
// performance allowance's name), deduction 98 (the loan name) and the pay-generated flag in one
// transaction.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

enum class FlagRow { Company, Param, Quest };

enum class FlagKind {
    YesWhenY,      // "Yes" only for a stored "Y"
    YesUnlessN,    // "Yes" for anything but a stored "N"
    Letters,       // a list of texts, each with its letter
};

enum class FlagMarks {
    Pay,       // a change marks the screen changed and the pay for regeneration
    Display,   // a change marks the screen changed only
};

struct FlagChoice {
    QString shown;
    QString stored;
};

struct FlagBox {
    QString box;        // "cmbflag53"
    QString field;      // the context's copy and the column ("p7flag53")
    FlagRow row;
    QString caption;
    FlagKind kind;
    FlagMarks marks;
    QList<FlagChoice> choices;   // Letters: in the double-click's order
    QString otherShows;          // Letters: what a stored value outside the list shows
    QString typedDefault;        // Letters: what a typed text outside the list becomes
    bool hidden = false;         // never shown: written back through the same conversion
    QString hint;
};

// Every switch box of the screen.
const QList<FlagBox>& companyFlagBoxes();
const FlagBox* companyFlagBox(const QString& box);
// Stored value -> text shown; text -> stored value; a typed text as the box keeps it; the text a
// double-click gives.
QString flagShown(const FlagBox& b, const QString& stored);
QString flagStored(const FlagBox& b, const QString& text);
QString flagTyped(const FlagBox& b, const QString& text);
QString flagNext(const FlagBox& b, const QString& text);

using FlagTexts = QHash<QString, QString>;   // box or edit name -> text

// What the rules leave on the screen.
struct FlagLayout {
    QHash<QString, bool> shown;   // box or edit name -> visible
};

// The performance allowance: C2USEPERFORM -> the two boxes, and back.
struct PerformTexts {
    QString useperform, nperform;
    bool nperformShown = false;
};
PerformTexts performShown(const QString& c2useperform);
// The first box left: "Y" for "Yes" (the second then "Yes"), else "N".
// The second box left: "Y" for "Yes", else "P".

// The arrears start as stored: the period's digits followed by the tax year's last two.
int arrearsStart(int period, int taxyear);
void splitArrearsStart(int stored, int& period, int& taxyear);
// The pay date of a period of the company's calendar ("" when the year has no such period).
QString arrearsPayDay(int period, int taxyear);
// A start chosen through the period dialogs into the context; a year before 2017 is refused with
// a message and changes nothing.
bool takeArrearsStart(int period, int taxyear);

// Reads the switches of the company, parameter and settings rows into the context (the settings
// row through the settings loader, as the context has it). foundflag "N" when the parameter row
// is missing.
void readCompanyFlags();
// Every box and edit the screen shows, from the context.
FlagTexts companyFlagsToScreen();
// The boxes into the context by the rules; texts the rules set are put back into `texts`.
FlagLayout applyCompanyFlags(FlagTexts& texts);

// The checks of the edits: the value into the context, or a message and false (the context keeps
// its value). `shown` gets the text to show.
bool takeFlagEdit(const QString& edit, const QString& text, QString& shown);

enum class FlagSave { Written, Refused, Failed };
// Saves what the context holds (see the top of this file). `settingsChanged`: a change that
// affects pay was made, so the pay-generated flag is reset in the same transaction.
FlagSave saveCompanyFlags(bool settingsChanged);

} // namespace qv
