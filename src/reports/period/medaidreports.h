#pragma once
// The current medical-aid contribution reports of the Common Reports: report 17 (local currency,
// `Tqvqdmedaid`) and report 65 (US$, `Tqvqdnstmedaid`), "Current Medical Aid Contributions ".
// Each member of a medical aid (his pay-master flag; of the chosen society when one was chosen) is
// listed per pay point with sex, birth date, society, membership and ID numbers, the total and the
// employee, dependants' and company contributions of his month-to-date record, and his cost
// centre (his pay-master row's). Report 17 with "Cost by Pay Point Order" (and the settings switch q1flag87 "Y") groups
// each pay point's members by cost centre, only the company's cost centres marked for printing
// and never the total line "zzzzzz". One statement reads every member of the company.
#include "reports/engine/engineframe.h"

namespace qv {

// " All Medical Aids", or "Only " and the society's name.
QString medAidSocietyCaption(bool specific, const QString& name);

bool printcurrmedaid();

// Report 32 (scope "C"), `Tqvqdmedmaster` "Employee Contributions by Medical Aid": the members the
// run listed (QVMEDMASTER) of the ticked societies and schemes, a group per society and scheme with
// "Scheme Totals", "Medical Aid Totals" and "Company Totals"; local amounts, or US$ with the US$
// choice. markmedaids marks the ticked pairs of the run's list (the pairs it used) for printing,
// this company's societies and schemes only, with bound statements; nothing filters the data
// module's society or scheme tables. Over a range (`Tqvqdymedmaster`) the members the run marked,
// by their society and scheme, with the range's history, nothing marked.
void markmedaids();
bool printmedmaster();

// The members' reconciliations (scope "C"): report 43 `Tqvqdmcimas` "Current Cimas Members Master
// Reconciliation" (the run's list by membership number, QVMSMMASTER, of the ticked societies),
// report 33 `Tqvqdmsmmaster` "Current Medical Aid by Scheme / Med Aid No" and report 40
// `Tqvqdcmednumber` "Current Medical Aid by Med Aid No" (the members the run marked, ordered by
// scheme and membership number, or by membership number). A group per society ("Medical Aid
// Totals"), the company totals; local amounts, or US$ with the US$ choice. Line: membership
// number, title, number, first name, surname, joined, left, employee plus dependants, total,
// scheme and its description, company.
QString reconciliationCaption(bool specific, const QString& code, const QString& name);
bool printmedrecon();

// The Common Reports run's period rule of the medical-aid reports: the contributions of the
// run's currency into the report row.
void medaidrule();

struct CommonRunBoxes;
// The Common Reports run's walk of the medical-aid reports 32 and 43 of the current period: the
// membership list instead (true); false over past periods, where the run walks the employees.
bool medaidMembersWalk(const CommonRunBoxes& boxes);

} // namespace qv
