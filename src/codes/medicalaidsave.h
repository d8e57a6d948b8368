#pragma once
// The saves and deletes of the medical-aid societies (QVMEDAID) and schemes (QVMSCHEME) as the
// Medical Aid Societies and Medical Aid Schemes screens make them: the checks (a row still named
// by this company's employees is not deleted; a contribution that is not a number is not stored),
// then the row and the pay-generated switch written in the caller's one transaction.
#include <QString>
#include <optional>

namespace qv {

class Table;

// The society code that can never be deleted.
inline const QString kCimasCode = QStringLiteral("CIM");

struct MedicalAidSociety {
    QString code;                          // as stored (three characters)
    QString name, phone;
    QString usdflag = QStringLiteral("N"); // "Y" paid in US$
};

struct MedicalAidScheme {
    QString society;                       // as stored (three characters)
    QString scheme;                        // one character
    QString desc;
    // The employee's and the company's contribution for the member, spouse, each child, each dependant.
    double self = 0, spouse = 0, kids = 0, deps = 0;
    double cself = 0, cspouse = 0, ckids = 0, cdeps = 0;
    QString medcode;                       // the society's code of the scheme, right-justified to 7
    QString curr = QStringLiteral("N");    // "Y" paid in US$
};

// A contribution as typed: thousands commas dropped, an empty text 0, kept to the cent it is shown
// with ("1,250.5" -> 1250.5, "1.239" -> 1.24). Empty when what is left is not a number.
std::optional<double> contributionValue(const QString& typed);
// A contribution as the screen shows it: "##,###,###,##0.00".
QString contributionText(double value);
// The total of the employee's and the company's contribution: "##,###,###,##0.##".
QString contributionTotalText(double employee, double company);

// The society into QVMEDAID's row in edit or insert (name cut to 30, phone to 12, US$ flag "Y" or
// "N"). True when the US$ flag differs from the one stored (a new society counts from "N"): the
// society's members are then paid in the other currency and pay must be generated again.
bool writeSocietyRow(Table& t, const MedicalAidSociety& s);
// The scheme's fields after its key into QVMSCHEME's row in edit or insert; M6PRINT and M6NSTAMT
// are left as stored.
void writeSchemeRow(Table& t, const MedicalAidScheme& s);
// The period's pay must be generated again: QVPARAM's P7FLAG87 "N" for the company, in the
// caller's transaction. The context follows (payNotGeneratedApplied) only once it committed.
void markPayNotGenerated(const QString& comp);
void payNotGeneratedApplied();

// Why a society or scheme of the current company may not be deleted, or "" when it may. A society
// is still in use while employees name it as their own or their spouse's society; a scheme while
// employees name it as their first or second scheme of its society, or their spouse's. Bound
// counts over this company's employees only.
QString societyUndeletable(const QString& code);
QString schemeUndeletable(const QString& society, const QString& scheme);

} // namespace qv
