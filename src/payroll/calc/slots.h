#pragma once
// The current employee's earnings (QVEARN) and deductions (QVLESS) held in numbered slots while he
// is worked on: 20 earnings slots and 20 deduction slots (payemp().earnslots, dednslots; entry 0
// unused). A slot's number is the line number (e2seq, l1seq) of its row. A caller loads the slots
// (f237storeallow, f350storeless), adds, finds and clears lines by code, and writes them back
// (f261postearnings, f357postless) before the next employee.
//
// The routines are parameterless: the employee is ctx().m1number of company c2comp (m1cost,
// m1ppt, empstatus stamped on every row touched); codes and amounts pass through allowcode,
// dedncode, rowamount, seqno, anyrows (ctx()) and the slot registers of payemp(). The per-code
// allowance and deduction tables (allowtypes, allowusd, allownecflag, allowrate, dedntype,
// dednusd) are the ones the caller loaded for the company. The employee's currency state is the
// context's: zwgonly, usdmode (paid wholly in US$), bothmode (both currencies), pcentmode
// (percentage split).
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

class Progress;

// Puts qvmastertbl on the current employee (c2comp, m1number) unless it stands there, so that
// the employee tables that follow it hold his rows. False when the employee has no master row.
bool standOnCurrentEmployee();

// ---- earnings ----
// Clears the summary and the slots, loads the QVEARN rows into slots 1, 2, ... (rows of the
// category allowance, the rebuilt COLA line, rounding codes 101/102, empty rows and, with
// automatic cash in lieu, code 8 stay out), stamps every row, builds the earnings summary and
// makes the COLA line.
void f237storeallow();
// Whether an earnings line of `code` with `amount` and `quantity` goes into a slot when
// f237storeallow loads the lines (the rule above; the reports that read the lines without loading
// them take the same lines).
bool earnLineTakesSlot(int code, double amount, double quantity);
// The COLA line: colaamount := cents(g1gcolaamt x daysworked), put in as code q1gcola when above 0.
void f247gcola();
// Replaces the code's line: clears every slot holding allowcode (code 3 excepted), then takes the
// lowest free slot with rowamount and rowqty; newslot (0 when the table is full: the line that does
// not fit is reported for the employee, slotFullText, and kept in linesNotFitted()).
void f241newearn();
// As f241newearn, clearing only slots 11-20 and sparing code 116; newusdslot.
void f242usdstearn();
// Clears every slot holding allowcode; newslot := 0.
void f246zeroiseallow();
// Clears every slot holding one of the automatic codes p7acode1..p7acode4.
void f238clearout();
// Finds allowcode: anyrows, foundslot, freeslot, usedslots, foundamt, foundqty.
void f239findallow();
// Removes repeated codes among slots 1-10: the later slot's QVEARN row is deleted and the slot cleared.
void f244removeduplicates();
void f244deleteearn();     // deletes the employee's QVEARN row numbered seqno, when there is one
// Deletes the company's QVEARN rows of allowcode (each employee's number shown on `progress`).
void f165clearn(Progress* progress = nullptr);
// Writes the slots back when they hold the lines f237storeallow loaded for this employee (else
// nothing): row i holds slot i, rows 1-20 without a slot are deleted, rows above 20
// are left alone; slots marked to keep ("Y") are dropped first.
void f261postearnings();

// ---- automatic allowances ----
// Works out the four automatic amounts and quantities (payemp().autoamt, autoqty, entries 1..4).
void f245newauto();
// f245newauto, then the automatic codes put into the slots for the employee's switches.
void f240autoallow();
// The automatic allowances written straight to QVEARN at free line numbers 1-10.
void f250postallow();
// Free QVEARN line numbers (at most six, below 11): freelines, lineseq := the first (0 when none).
void f251findspace();
void f253free(int from, int to);   // records the numbers from..to as free
void f254where();                   // lineseq := the next free number (0 when none is left)
// Inserts or updates the QVEARN row lineseq with allowcode, rowamount, rowqty.
void f255newearning();

// ---- deductions ----
// Clears the deduction slots and summary, enters the stores value (p7flag102 "Y"), then
// f347lesscostppt.
void f350storeless();
// Loads the QVLESS rows into the next deduction slots, totals short time, stamps every row and
// deletes the loan rows (codes above 500).
void f347lesscostppt();
// Lowest free deduction slot := dedncode, rowamount, dednpcent; newdednslot (0 when full: the line
// is reported as f241newearn reports one).
void f242newdedn();
// Clears deduction slot seqno.
void f243zeroisededn();
// Finds dedncode among deduction slots 1 to 11: anyrows, foundslot, freeslot, usedslots, foundamt.
void f353finddedn();
// Rewrites the employee's QVLESS rows from deduction slots 1 to 10. Lines in slots 11 to 20 have
// no row to go to: then nothing is deleted or written, the lines are reported
// (postLessRefusedText) and false is returned.
bool f357postless();
// Deletes the employee's QVLESS rows of pendingdedn and of every code above 100.
void f163cleardedn();
// Adds pendingdedn / pendingdednamt as a QVLESS row at the first free line number below 11.
void f164addless();
// NEC and union deductions on the council's COLA allowance: f351colnec into the slots,
// f352colaless straight to QVLESS.
void f351colnec();
void f352colaless();
// Deletes the company's QVLESS rows of dedncode.
void f167clless(Progress* progress = nullptr);
// The employee's automatic allowances as a QVASTD row (description astddesc).
void f367postastd();

inline const QString kTooManyDeductions = QStringLiteral("Too many deductions to add amount for ");

// A line that found no free slot: "Earnings lines full - code 45 amount 100.00 not added for Employee
// Number 00001" ("Deduction lines full - ..." for a deduction).
QString slotFullText(bool earnings, int code, double amount, const QString& number);
// f357postless refused: "Deduction lines above 10 cannot be saved (codes 45, 46) - deductions not
// changed for Employee Number 00001".
QString postLessRefusedText(const QList<int>& codes, const QString& number);
// The lines reported as not fitted since the list was last cleared (one text each, as shown), so
// that a run can list them with its other findings at its end.
const QStringList& linesNotFitted();
void clearLinesNotFitted();

} // namespace qv
