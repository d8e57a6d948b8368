#pragma once
// Employee filters: the filter texts of QVMASTER and QVPMASTER built in ctx().filtertext and applied
// to the data module's components (filter off, text, filter on). Every filter leaves employee 99999
// out and carries the company condition; values go in through qv::quoted.
//
// Inputs: staffscope, viewyear, c2taxyear, p7lastendday, periodendday[], fromperiod, toperiod,
// c3finalfds, c3zfinalfds, fromppt, toppt, vars().firstemp, vars().lastemp, pptrangeon, emprangeon,
// pptfieldswitch, absentmode, allperiods, p7flag1 (which pay-master component e24 filters).
#include "common/filters.h"   // withCompany

#include <QString>

namespace qv {

// ---- QVMASTER (all end with e30filtermaster) ----
void e27filterallmaster();      // every employee but 99999
void e28filtercurrentmaster();  // current staff (staffscope := "C") and absentees by absentmode
void e29filterytdmaster();      // as e28 with the caller's staffscope
void e34mfilter();              // filtertext := ""; e35mfilterplus
void e31filtermasterppts();     // pay-point range only
void e32filterpptman();         // staffscope "Y", pay-point and employee range
void e33fpptandmaster();        // staffscope "C", pay-point and employee range
void e30filtermaster();         // appends the company, applies to qvmastertbl, lastmasterfilter
void e35mfilterplus();          // leaver window, range, absentees (extends filtertext)
void e36masterdate();           // leaver window of QVMASTER (extends filtertext)
// The condition e33fpptandmaster takes current staff by (leaver window of staffscope "C" and the
// absentees by absentmode), without the ranges and the company; nothing in the context changes.
QString currentMasterCondition();

// ---- QVPMASTER (all end with e24filteraornpmaster) ----
void e21endpmaster();           // leavers of the viewed year
void e22filtercurrentpmaster(); // current staff
// The condition e22filtercurrentpmaster filters QVPMASTER by (without the company), also left in
// filtertext; staffscope := "C".
QString currentPmasterCondition();
void e23filterytdpmaster();     // leaver window of the caller's staffscope
void e43filterpmaster();        // e45pstring
void e42allpmasterp();          // p7flag1 := "P"; e43filterpmaster
void e37filternrange();         // ranges on, filtertext := ""
void e39emplprange();           // ranges on, the caller's filtertext
void e44noprange();             // ranges off
void e40nopfrange();            // medical-aid members, ranges off
void e41filterallpmasterp();    // medical-aid members, ranges on
void e20filterpmaster();        // filtertext on qvpmastertbl
void e24filteraornpmaster();    // filtertext (with the company) on the component chosen by p7flag1
void e45pstring();              // range, leaver window, absentees (extends filtertext)
void e38pmasterdate();          // leaver window of QVPMASTER and the exclusion of 99999
void e38pmnotots();             // the day part of e38pmasterdate

// ---- switching (employee screens) ----
void e25swapfilter();           // absentees shown or not (optionyn), list rebuilt, employee re-read
void e26swapyear();             // year-to-date filters, employee re-read
void e47storenewno();           // recallno := p5number of qvpmastertbl; e48justreadpm
void e46recallno();             // m1number := recallno; e48justreadpm

} // namespace qv
