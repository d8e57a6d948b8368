#pragma once
// The default pay codes a new company starts with, written for the company of the context
// (c2comp, c2country, the farm switch p7flag85 and the captions of a150captions).
#include <QString>
#include <vector>

namespace qv {

// Deduction codes through c33writededn (edited when present, else inserted), then loan code 501
// (c37loan501). Codes 15, 101 and 102 only for Zimbabwe.
void writededns();
void writededn(int code, const QString& desc, const QString& shortName, const QString& type, const QString& clear);
// The deduction codes writededns writes for a country, in its order.
const std::vector<int>& takeOnDeductionCodes(const QString& country);
// Company deduction components (deleted when present and inserted again); 91 is "NAPSA" for
// Zambia, "NSSF" for Kenya, else "NSSA".
void writedcomps();
void writedcomp(int code, const QString& desc, const QString& shortName);
// Allowance codes (deleted when present and inserted again); 21 and 22 only for farming.
void a15allow();
void writeallow(int code, const QString& desc, const QString& shortName, const QString& type, const QString& clear,
                const QString& reg, double rate);
// Code conversions of the split input, inserted only when missing.
void writecodes();
void writecode(int incoming, int code);

} // namespace qv
