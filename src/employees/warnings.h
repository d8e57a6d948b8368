#pragma once
// Disciplinary warnings (QVWARNING): at most one per employee, tax year and pay period, with the
// offence's nature and description (five lines of 50), the action taken (three lines of 50), who
// authorised it with that person's cell number, a reference and the date. Every read and write is
// the current company's; a save or a deletion is one run.
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

struct Warning {
    int year = 0, period = 0;
    QString date;          // "dd/mm/yyyy"
    QString nature, refer, author;
    QString cell;          // the three parts joined (4 + 3 + 3 characters)
    QString description;   // the five description lines joined
    QString action;        // the three action lines joined
    QString job;           // shown, never written here
};

inline constexpr int kWarningDescriptionLimit = 250;
inline constexpr int kWarningActionLimit = 150;

// The employee's warnings in key order (year, period).
QList<Warning> employeeWarnings(const QString& number);
bool warningExists(const QString& number, int year, int period);

// The length a text is checked by: every character it stores (trailing blanks are padding).
int warningTextCount(const QString& text);
// The question offered for a text over its limit ("This Comment is " + count + ...).
QString warningCondenseQuestion(bool description, int count);
// The text cut into `parts` lines of 50 characters, padded with blanks; what is past the last line
// is dropped.
QStringList warningLines(const QString& text, int parts);
// The cell number in its three parts of 4, 3 and 3 characters (a shorter one fills from the left).
QStringList warningCellParts(const QString& cell);

// The save's checks: enquiry access, then the nature, description and author required. The
// refusal's text, or "".
QString checkWarning(const Warning& w);
// Writes the warning of the employee (inserted, or the existing one of its year and period
// overwritten) in one run; with stations sharing the company (p7flag89 not "N") not while a major
// run holds it. A refusal or a failure is said; true when written.
bool saveWarning(const QString& number, const Warning& w);
// Deletes the employee's warning of that year and period in one run; true when deleted.
bool deleteWarning(const QString& number, int year, int period);

inline const QString kWarningRequired = QStringLiteral("Please enter all Details with *");
inline const QString kWarningOverwrite = QStringLiteral("Do you want to overwrite the Existing Warning?");
inline const QString kWarningDeleting = QStringLiteral("Deleting Warning ");
inline const QString kWarningCannotDelete = QStringLiteral("Cannot Delete Warning ");

} // namespace qv
