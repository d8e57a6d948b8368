#pragma once
// The company settings record (QVQUEST, one row per company with q1seq "0"): the loader that reads
// it into the company context with its defaults and write-backs, the deduction and medical-aid
// settings, the backup counters and the final-FDS-ready mark.
#include <QString>

namespace qv {

void a33rdquest();          // the settings loader; creates the row when it is missing
void f370rdquest();         // deduction settings q1dcode1..4, q1flag2..5, q1damt1..4
void f372questvalues();     // q1maxmedaid, q1maxdeps
void f373checkback();       // backup counters (q1backmax 0 reads as 10)
// After a backup: the counter back to 0, the time (default: now), date and folder of the backup.
void f377resetback(const QString& backupTime = QString());
void b421yesfdsready();     // q1flag52 := semester
void b422nofdsready();      // q1flag52 := "N"
void b424setallready();     // q1flag52 := "A"
void b423setfdsready();     // writes q1flag52
void b430setpension();      // writes q1flag24 "Y"

} // namespace qv
