#pragma once
// Leave due of the current employee for one leave type, the maximum-leave journal, cash in lieu of
// leave (allowance code 8) and the leave transactions (QVLTRAN) of the current period.
//
// Parameterless, as the leave routines have always been: the employee is ctx().m1number of c2comp,
// the leave type ctx().lvetype with its maximum ctx().lvemax, the viewed year ctx().viewyear; the
// mode, row and result registers are the leave block of payrun() (payrun.h); the leave-day values
// are ctx().m1lrate (ZWG) and payemp().usdleaverate (US$, leaverates.h).
//
// Each leave type keeps its own days: the leave-pay lines of the period are written as one
// "Other Leave" transaction per leave type.
#include <QString>

namespace qv {

struct KeyedSelect;   // db/keyedread.h

// Leave due (lvedue and its parts) with the current mode registers; the maximum-leave journal;
// the results rounded to three decimals.
void b100lvedue();
// The walk of b100lvedue (steps 1 to 6).
void b99leavedue();
// The QVLTRAN part of the walk, and the QVTRAN part (normal leave only).
void b107lvetrans();
void b103tranleave();
// This period's accrual, the automatic cash-in-lieu decision and the cash-in-lieu line.
void b104workoutcill();
// The period's cash-in-lieu, leave-pay and other-leave days from the earnings lines, and their
// transactions.
void b105currentcill();
// Its read of the employee's earnings lines (code and quantity in line order) when the slots are
// not loaded: writes of his lines that leave those columns and rows as they are may spare it
// (KeyedWritesOf).
const KeyedSelect& earninglinesread();
// Removes the current period's generated leave transactions before they are made again.
void b109delcurrentmaxleave();
// Whether a row is a maximum-leave journal of the current tax year from lvestart on.
bool b154maxleave(const QString& ttype, const QString& lvetype, int period, int actyear, const QString& comment);
// The cash-in-lieu line (code 8) into the earnings slots.
void b114autocill();
// autocill decided as the pay run decides it; slotsactive := "Y" (monetary details screen).
void b117setupcill();
// autocill from the employee's pay point (the first pay point with that code decides).
void e19findautocill();
// Writes one QVLTRAN row from the row registers (edited when its key exists, else inserted).
void b112writeltran();
// Reads the QVLTRAN row (c2comp, m1number, lvetaxyear, rowperiod, lvetype, lvettype, lvefrom) into
// the registers; foundflag "Y" when found (b96readltran), and the filter text of a leave type
// (b95filterltran).
void b96readltran();
void b95filterltran();

// "yyyy/mm/dd" of a "dd/mm/yyyy" date text (the key form of QVLTRAN l3from).
QString leaveKeyDate(const QString& ddmmyyyy);

inline const QString kExceededMaxLeave = QStringLiteral("Exceeded Maximum Leave Days");

} // namespace qv
