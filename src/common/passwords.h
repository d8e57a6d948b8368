#pragma once
// The company's passwords: the company password (C2PASSWORD), the supervisor password
// (C2SUPERPASS) and the two second passwords (P7PWDA in use / P7PWDB enquiry only). They are kept
// as salted hashes (platform/passwordhash.h) once the columns are wide enough to hold one; a
// database whose columns are still six characters keeps them as they are until the upgrade has
// widened the columns, and the checks compare them the same way (case and blanks ignored).
#include <QString>

namespace qv {

// What an operator whose password allows enquiries only is told when he tries to change anything.
inline const QString kEnquireOnly = QStringLiteral("Password only allows Operator to Enquire");

// True while the operator is logged on with enquiry access (accesslevel "E"): a report or enquiry
// he runs keeps its work in its work tables or in a transaction it rolls back, and stored figures
// and flags stand.
bool enquiryOnly();

// True when the password columns can hold a hash.
bool passwordColumnsWide();

// Replaces clear passwords of the current company by their hashes (nothing when the columns are
// still narrow). Committed. Returns how many values were converted.
int hashStoredPasswords();

// The access letter for the password typed at log-on: "Y" when it matches the company password
// (or the company has none), "E" when it matches the second password while one is in use, else "N".
QString logonAccess(const QString& typed);

// Stores new passwords (hashed) in the current company's rows and the context, committed at once
// (with whatever else the data module had pending). Throw qv::DbError when the columns are still
// too narrow for a hash (nothing is written then).
void setCompanyPassword(const QString& plain);
void setSupervisorPassword(const QString& plain);
void setSecondPasswords(const QString& inUse, const QString& enquiry);

} // namespace qv
