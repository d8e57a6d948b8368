#pragma once
// Archived and former employees: QVXMASTER / QVXPMASTER / QVXTRAN look-ups, the employee-number
// fields of the archive screens, current or archived pay history, and the last pay update.
// (Whether the company has archived employees at all: a112anyarchive, common/archive.h.)
#include "common/textfield.h"
#include <QString>


namespace qv {

void a115rdxmaster();      // archfound; "Employee Archived "; archived fields loaded
void a117xmfields();       // the current QVXMASTER row into the current-employee record
void a118rdxpmaster();     // m1number, m1ppt from the current QVXPMASTER row; a115rdxmaster
void a120locatexpmaster(); // archfound "Y" when QVXPMASTER holds (c2comp, m1ppt, m1number)
void n16rdarchemp(TextField* Sender);   // archive screen: the typed number must be archived
void n300rdxmaster(TextField* Sender);  // archived enquiries: "... is not in the Archive"
void a113anycurrent();     // anycurrtran / anyoldtran of the chosen year
void a111anyoldtrans();    // anyoldtran from QVXTRAN; QVTRAN selected again afterwards
void a114anyold();         // anyoldtran "Y" when filtertable has a row under its filter
// after := ""; earlierflag "Y" when datetwo is before dateone, else "N" (also for an empty date).
void a180cfdates(const QString& dateone, const QString& datetwo, QString& after);
void a109lasttrandate();   // lasttrandate: pay date of the last QVTRAN (else QVXTRAN) row, "None"
// An end date before the last payment becomes the last period's end day (QVDATES); the start and end
// markers are recomputed when a payment was found. False (reported) when a row could not be written.
bool a127fixlasttran();
void a102lastperiod();     // lastupdyear, lastupdperiod: the last tax year and period updated
void a125filtertrandates();
void a100astring();        // shows "astring " + filtertext

inline const QString kEmployeeArchived = QStringLiteral("Employee Archived ");

} // namespace qv
