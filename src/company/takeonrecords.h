#pragma once
// The default reference records of a new company, written for the company of the context
// (c2comp, c2country, the farm switch p7flag85, the NEC work values g1nece and g1necc).
#include <QString>

namespace qv {

// Employee 99999 "Company Totals" in QVMASTER, QVPMASTER and QVDATES (each deleted first).
void writetotalsemployee();
// Leave types LE, SP, FU, ST, SI, PA (Zambia only), MA, TR (each deleted first and inserted).
void writeleavetypes();
void writeleavetype(const QString& type, const QString& desc, const QString& accum, const QString& adesc,
                    const QString& reset, const QString& rdesc, double allow, double max);
// Pay point 999 and the operation's pay points (`district` is cut to 20 characters and kept in
// the context's district value).
void writepaypoints(const QString& district);
void writepaypoint(const QString& code, const QString& name, const QString& autocill);
// Cost centres 1-4 (1-7 for farming) and "zzzzzz", each only when missing.
void writecostcentres();
// The thirteen commercial grades.
void writecommercialgrades();
void writegrade(const QString& grade, const QString& desc, double minwage);
// Medical-aid societies (only when missing) and their schemes.
void writemedaids();
void writeschemes();
void writescheme(const QString& society, const QString& scheme, const QString& desc);

} // namespace qv
