#pragma once
// The save of a grade with the company-wide values kept beside it (the minimum-wage basis and
// sector in QVPARAM, the NEC US$ switches in QVQUEST, the pay date in QVCOMPANY and QVCODATES).
// The minimum-wage basis is the unit of every grade's amounts: a save that changes it converts
// every other grade of the company in the same transaction, so no grade is left in the old unit.
#include <QString>
#include <optional>

namespace qv {

// One grade as the screen shows it (amounts already in the basis being saved).
struct GradeValues {
    QString code;                 // stored form, right-justified to 6
    QString desc;
    double newmin = 0, usdportion = 0, rtgsportion = 0, mining = 0, ourmin = 0, hortmin = 0, bonusrate = 0;
    double nece = 0, gcolaamt = 0;
    QString exclude = QStringLiteral("N"), minflag = QStringLiteral("N");
};

// The company-wide values saved with every grade.
struct GradeSettings {
    QString basis;                // p7flag97: "R" rate, "S" salary
    QString sector;               // p7sector, three letters
    QString q1flag61, q1flag73, q1flag86;
    double q1pcentusd = 0;
    QString paydate;              // "dd/mm/yyyy"
};

// An amount of one basis in the other: salary = rate x normal time, to cents; rate = salary /
// normal time, to four decimals. Empty when the normal time is not above 0. Same basis: unchanged.
std::optional<double> convertGradeAmount(double amount, const QString& from, const QString& to, double normaltime);

// The checks of a grade save: "" when it may go on, else the message. An empty description, and a
// change of basis while the company's normal time (c2normaltime) is 0, are refused.
QString gradeSaveRefusal(const GradeValues& grade, const GradeSettings& settings);

// Writes the grade (edited or inserted), the company's other grades converted when the stored
// basis differs from settings.basis, QVPARAM (basis, sector and, when `changed` or the basis,
// sector, pay date or a US$ switch changed, p7flag87 "N"), QVQUEST and the pay date, all inside the caller's
// transaction; a failure throws and the caller's transaction keeps none of it. Returns how many
// other grades were converted. The context's p7flag97, p7sector, q1 switches and pay date follow
// the rows only once the caller has committed (applyGradeSettings).
int writeGradeSave(const GradeValues& grade, const GradeSettings& settings, bool changed, bool* payNotGenerated);

// A grade (stored code) still named by this company's employees (M1GRADE): the refusal of its
// delete, else "".
QString gradeInUse(const QString& code);

// The context after a committed save: the settings, and p7flag87 "N" when the save marked it.
void applyGradeSettings(const GradeSettings& settings, bool payNotGenerated);

} // namespace qv
