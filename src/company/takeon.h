#pragma once
// The take-on of a new company and the rewrite of an existing company's basic settings.
//
// The take-on screen gathers a TakeOnChoices (starting from takeOnDefaults for the type of
// operation and country chosen) and hands it to takeonrun, which writes nothing until the operator
// has pressed Update and then writes everything in one transaction: the company folder and a new
// database when there is none, the company and parameter records, period 1 of the tax year, the
// default deduction codes, components, allowance codes, code conversions, the company-totals
// employee, leave types, councils, grades, pay points, cost centres, banks, medical-aid societies
// and schemes. A database is only taken on while it holds no company data. The settings record is
// made at the company's first start, not here.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace qv {

// Types of operation as the screen lists them.
inline const QString kCommercial = QStringLiteral("Commercial");
inline const QString kFarmer = QStringLiteral("Farmer");
inline const QString kHorticulture = QStringLiteral("Horticulture");

struct TakeOnChoices {
    QString code;                          // company code as typed (1-3 letters or digits)
    QString operation = kCommercial;       // kCommercial, kFarmer, kHorticulture
    QString district;                      // farming operations
    QString name;                          // company (or farm) name
    QString country = QStringLiteral("Zim");   // "Zim", "Zam", "Bot", "Ken"
    int taxYear = 0;
    QString sw = QStringLiteral("S");      // C2SW
    QString paid = QStringLiteral("M");    // C2PAID: "W", "F", "M", "B"
    QString timehd = QStringLiteral("D"), otimehd = QStringLiteral("H"), stimehd = QStringLiteral("D"),
            leavehd = QStringLiteral("D");
    QString leavewa = QStringLiteral("W"); // C2LEAVEWA: "W", "A", "B"
    double normaltime = 22, hpday = 7.5, leavedays = 22;
    double nssae = 0, nssac = 0;           // NSSA percentages for the tax year
    double pense = 0, pensc = 0, wcif = 1.2;
    double roundamt = 1;                   // C2ROUNDAMT / P7ROUNDAMT
    QString autonssa = QStringLiteral("Y"), autopension = QStringLiteral("Y"), automedaid = QStringLiteral("Y"),
            autonec = QStringLiteral("Y"), autounion = QStringLiteral("N"), autofun = QStringLiteral("N"),
            nssap = QStringLiteral("N");
    QString password, superpass, pwda, pwdb;   // as typed; stored as salted hashes
};

// ---- rules (no database) ----------------------------------------------------------------------

// The company code as stored: upper case; empty when the text is not 1-3 letters or digits.
QString takeOnCode(const QString& typed);

// The farm switch of a type of operation during the run: "Y" for Farmer and Horticulture.
bool farmingOperation(const QString& operation);

// The defaults of a type of operation and a country (setdefaults), applied over `base`: salaries
// or wages, monthly pay, time units, normal time, leave, hours per day, WCIF, the automatic
// switches, the NSSA percentages of the tax year and month of `payDate`, the rounding amount.
// For Kenya the automatic NEC switch keeps its value in `base`.
TakeOnChoices setdefaults(const TakeOnChoices& base, const QDate& payDate);

// The pay date of a new company: today when it lies in the tax year, else the calendar's date
// for period 1 of that year.
QDate takeOnPayDate(int taxYear, const QString& paid, const QDate& today);

// The NEC code of the type of operation: "Com", "Agr" (Farmer) or "Hor" (Horticulture).
QString takeOnNecCode(const QString& operation);

// ---- the run -------------------------------------------------------------------------------------

// The step the run is in (writecompany, writeparams, ...), given to the step hook. Tests use the
// hook to make a step fail.
std::function<void(const QString& step)>& takeOnStepHook();

// The full run of Update in take-on mode. Returns true when the company was created (everything
// committed and the database named vavarod.iru in files/<CODE>); false when it was refused or
// failed, which has been reported: then nothing of the run is kept.
// On return the data module is connected to the company's database when it was created, and not
// connected when the run made a database that it then removed.
bool takeonrun(const TakeOnChoices& choices, const QDate& today);

// The messages of a refused take-on.
QString invalidCodeMessage(const QString& typed);
inline const QString kDatabaseNotEmpty =
    QStringLiteral("This database already holds company records: a new company can only be taken on into an empty database");

// ---- an existing company --------------------------------------------------------------------

// What the take-on screen in existing-company mode changed: only the fields whose boxes changed.
// Column names of QVCOMPANY and QVPARAM with their new values; passwords as typed (hashed here).
struct CompanyEdits {
    QVariantMap company;   // QVCOMPANY columns
    QVariantMap param;     // QVPARAM columns
    std::optional<QString> password, superpass, pwda, pwdb;
    bool empty() const { return company.isEmpty() && param.isEmpty() && !password && !superpass && !pwda && !pwdb; }
};

// Writes the edits to the current company's records (c2comp) in one transaction. Returns false
// (reported) when it failed; nothing is kept then.
bool writeCompanyEdits(const CompanyEdits& edits);

} // namespace qv
