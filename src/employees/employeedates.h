#pragma once
// The employee's dates record (QVDATES, one row per employee, a detail of qvmasterds), the age and
// completed years of service, and the start and end day numbers that QVMASTER and QVPMASTER keep
// for the employee filters. Dates are "dd/mm/yyyy" texts; an empty date stays empty.
#include <QString>

namespace qv {

class Table;

void d02readdates();      // foundflag, d3end of the stored row
void d03locatedates();    // read with defaults; creates a missing row (foundflag "N" then)
void d04updatedates();    // write birth, start, end and age (insert when missing)
void d05readdates();      // the full read of the employee screens
void d06datefields();     // normalise the dates, age and service; write when changed
void d07yrsworked();      // empservice from d3start to c2paydate
void d08numdob();         // dobvalid: the birth date holds only digits, blanks and slashes
void d09readmeddates();   // medical-aid join and stop dates
void d10writedates();     // write the dates, age and service
// A caller that writes the employee's dates row itself (the pay run) holds d10writedates' post while
// the dates are read: the normalised dates are then set on the row with its own fields, one write.
void holddateswrite(bool on);
bool takeheldateswrite();                 // true once when a held write is owed (and clears it)
void setnormaliseddates(Table& t);        // d10writedates' fields on the row in edit
// Completed years from `adate` to c2paydate into `yrs` (and vars().ageyears); 0 for an empty date.
void d20age(const QString& adate, int& yrs);
void d22calcage();        // registers 1 (earlier) and 2 (later) -> vars().ageyears
void d24yearendage();     // vars().yearendage: age at 31 December of the pay date's year
void d25workedlastyear(); // empservice up to 31 December of viewyear
void d27checkenddate();   // willprint "X" and msgtext when the end date's year is before the pay date's
void d88clothingnec();    // clothing council: minimum rate x 1.05 from 10 years of service
void d90convertdate();    // d3end, d3start normalised; endyr, enddm, startyr, startdm
void d86startend();       // leaving state, current flag and day numbers into QVMASTER and QVPMASTER
void d87storedate();      // d86startend, then d3end and d3left into QVDATES
void d93chkenddate();     // m1exemp from the current QVDATES row's end date
void d97movedates();      // d87storedate for the current QVDATES row

// Pure helper: completed years from one date to a later one, as d22calcage counts them.
int completedYears(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay);

inline const QString kSomethingWrongWithRecord = QStringLiteral("Looks like there is something wrong with this record!");

} // namespace qv
