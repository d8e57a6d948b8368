#pragma once
// The first and last transaction (pay) dates of the current employee from the transaction history
// QVTRAN (qvtrantbl, a detail of the employee's QVMASTER row) and, failing that, the archived
// history QVXTRAN; the termination date checked and corrected against them; the last pay date with
// the start and end day numbers stored in QVMASTER and QVPMASTER; the "Paid From" caption of a
// period (vars().paidfromcaption).
//
// Date comparisons are those of z17comparedates. Period end days come from the period calendar
// (yearenddays, filled by a143storedates). Writes stay in the caller's transaction; a failed
// post is shown and stops the routine (false returned).
#include <QString>

namespace qv {

void d294findlasttran();   // lasttrandate, lastyear, lastperiod, lastmonth, anytran (viewed year)
// A termination date before the last paid period becomes the last pay date (endok "N").
void d297cfenddate();
// d297cfenddate; a changed end date into QVDATES; d299storelastpd.
bool d292lastofalltran();
// Exit of the termination-date picker: the picker's date (dd/mm/yyyy). False when the date was
// refused (the message has been shown; the screen puts entrytext back and focuses the picker).
// When accepted, currentText is "Yes" or "No" for the current-employee edit.
bool d295validend(const QString& pickerDate, QString& currentText);
// Exit of the last-day-worked picker; false (message shown) when it lies after the end date.
bool d298cflastworking(const QString& endDate, const QString& lastWorked);
void d296chkenddate();     // endok "N" when d3end falls inside the last paid period
bool d290boftran();        // end date against the employee's last transaction row
bool d299storelastpd();    // m1lastpd / p5lastpd and the day numbers
void d300lasttran();       // lasttrandate: latest period end day of QVTRAN rows (else QVXTRAN)
void d301lastxtran();
void d303trandates();      // widens firsttrandate / lasttrandate by trandate / c3endday
void d304startperiod();    // vars().paidfromcaption and trandate of (viewyear, viewperiod)
void d307lasttrandate();   // lasttrandate: pay date of the latest paid period after 2009 ("None")
void d308lastxtran();      // the same in the archive
// foundflag "Y" when the pay-date text holds only "/" and digits (empty: "N").
void d309checkvaliddate(const QString& paydate);

// The end day of period `period` of tax year `year` from the period calendar ("" when none).
QString periodEndDay(int year, int period);

inline const QString kLastWorkedLater =
    QStringLiteral("The Date Last worked cannot be later than the Payment Termination Date");

} // namespace qv
