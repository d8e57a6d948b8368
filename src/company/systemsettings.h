#pragma once
// The company's payroll settings ("System Settings"): how its people are paid and their time
// counted, the tax year, the automatic statutory deductions, leave, rounding, cash analysis, the
// currency guide and the separate allowance run. They live in five rows: the company row, the
// parameter row, the settings row (q1seq "0"), the annual-leave type "LE" and the company's
// council in QVNEC.
//
// The screen works on a SystemSettings read from the rows and writes it back whole: every check
// first, then the five rows and the pay-generated flag in one transaction, and the company
// context reloaded. What it does not edit is written back as read.
#include <QString>

namespace qv {

struct SystemSettings {
    // Company row.
    int taxyear = 0, pdaysleft = 0, scalea = 0, scaleb = 0;
    QString semester, paid, sw, timehd, otimehd, stimehd, leavehd, leavewa, country, autonssa, autopension, automedaid, autonec, f2, f3, f4,
        f5, f6, f7, nssap, coinall, usebase, nec;
    double normaltime = 0, hpday = 0, lvepp = 0, nssae = 0, nssac = 0, pense = 0, pensc = 0, usdrate = 0;
    // Parameter row.
    double zrate = 0, roundamt = 0, fune = 0, func = 0, unionpcent = 0;
    QString lastendday, flag32, flag41, autofun, flag125;
    // Settings row.
    double uroundamt = 0, unionbpcent = 0;
    int secondbonus = 0, otime1 = 0, otime2 = 0;
    QString flag37, flag43, flag62, flag72, flag75, flag76, flag79, flag89, flag104, compmedaid;
    // Leave type "LE" and the council.
    bool lveFound = false;
    double lveallow = 0;
    double wcif = 0;
    // As the display showed them: the council's WCIF is written only when one of them changed.
    QString necShown;
    double wcifShown = 0;
};

// Reads the five rows of the company (context: c2comp); false when the company row is missing.
bool readSystemSettings(SystemSettings& s);

// ---- code tables ----------------------------------------------------------------------------
// Yes/No/None boxes of the automatic deductions: "Y", "N", "Z".
QString modeCode(const QString& text);   // "No" N, "None" Z, anything else Y
QString modeText(const QString& code);   // "N" No, "Z" None, anything else Yes
// NSSA: the two boxes into C2AUTONSSA ("C" when the company pays all).
QString nssaMode(const QString& autonssaText, const QString& allnssaText);
// C2NSSAP from "Deduct Short Time for NSSA" and "Take NSSA off Pension", and back.
QString nssapCode(const QString& shortTimeText, const QString& offPensionText);
void nssapTexts(const QString& code, QString& shortTimeText, QString& offPensionText);
// C2LEAVEWA from "All / Working Days for Leave" and "Leave Value Calculation", and back.
QString leaveBasisCode(const QString& daysText, const QString& valueText);
void leaveBasisTexts(const QString& code, QString& daysText, QString& valueText);
// When paid: text -> code ("M" for anything else) and code -> text.
QString paidCode(const QString& text);
QString paidText(const QString& code);
// The separate allowance run's switch C2F6 for an allowance code (the code of a switch is
// common/runkind.h's separateAllowanceCode).
QString separateRunFlag(int code);
// The currency guide of staff salaries: the list (the local currency's name by the country shown
// first), a stored code's name (unknown codes: the local name) and a name's code ("Y" the local).
QString localCurrencyName(const QString& countryText);
QString guideText(const QString& code, const QString& localName);
QString guideCode(const QString& text);
// A second-pension percentage in thousandths, to the nearest thousandth of a percent.
int thousandths(double percent);

// A number typed into a box: commas dropped, empty 0. False when it is not a number (the
// operator has been told); the value is then left as it was.
bool readSettingsNumber(const QString& text, double& value);

enum class SettingsSave { Written, Refused, Failed };
// Checks everything, then writes the rows and resets the pay-generated flag in one transaction;
// the company context is reloaded after it.
SettingsSave saveSystemSettings(SystemSettings& s);

} // namespace qv
