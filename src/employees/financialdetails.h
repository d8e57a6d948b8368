#pragma once
// The financial details of one employee: how and where the net pay is paid (pay methods, the main,
// US$ and alternative account sets, the net-pay recipient) and the tax and statutory switches the
// pay run reads. One record gathers the columns of the employee's QVMASTER row, his QVMONEY row and
// the cell number of his QVPERSONAL row; it is read and written with bound statements, and written
// in one transaction together with the period's pay-generated flag (QVPARAM P7FLAG87 "N"), so a
// save keeps every row or none. The rules that turn box texts into stored codes are plain
// functions here, so they are tested without a window.
#include <QString>

namespace qv {

struct FinancialRecord {
    // QVMASTER: payment
    QString pmethod, nstpmethod;
    int bank = 0, branch = 0, nstbank = 0, nstbranch = 0, altbank = 0, altbr = 0;
    QString acnt, acno, acnoxtra, nstacnt, altacnt, atype, whichacnt;
    QString masterman, masteracnt, payeename, payeeid, payeefirst, nonempcell;
    // QVMASTER: tax, statutory and pay options
    QString taxind, nssafl, penfl, unionfl, paynec, nec, autopen, deductfun, otherjob, status, flag3;
    QString minwage, blind, disabled, dept;
    // QVMONEY
    bool moneyfound = false;
    double taxamt = 0, nsttaxamt = 0, zwgadjust = 0, usdadjust = 0, nssae = 0, nssac = 0, penpcent = 0;
    double fune = 0, func = 0;
    QString whichunion;
    // QVPERSONAL
    bool personalfound = false;
    QString cell;
};

// Which optional columns a save writes.
struct FinancialSaveParts {
    bool altAccount = false;    // M1ALTACNT, M1ALTBANK, M1ALTBR (two accounts per employee)
    bool dept = false;          // M1DEPT (departments in use)
    bool cell = false;          // QVPERSONAL P6CELL (mobile money paid to the cell number)
    bool taxamt = false;        // M2TAXAMT (changed since it was loaded)
    bool nssa = false;          // M2NSSAE and M2NSSAC (temporary NSSA changed since it was loaded)
    bool penpcent = false;      // M2PENPCENT (percentage held per employee)
};

// Reads the record of employee `number` of company `comp`; false when the employee is not on file.
// A missing money or personal row leaves its part empty (moneyfound / personalfound false).
bool readFinancialRecord(const QString& comp, const QString& number, FinancialRecord& rec);

// Writes the record in one transaction: QVMASTER (M1ACNO and M1ACNOXTRA emptied), QVMONEY (the row
// is created when missing), QVPERSONAL P6CELL when asked, and the period's pay-generated flag
// (P7FLAG87 "N"). When one write fails nothing is kept: the failure is shown as "Cannot save the
// financial details of Employee <number>: <reason>" and false is returned. On success
// ctx().p7flag87 and the flag last written to QVPARAM (salgenread) are "N".
bool saveFinancialRecord(const QString& comp, const QString& number, const FinancialRecord& rec,
                         const FinancialSaveParts& parts);

// ---- rules of the boxes ----
bool isMobileMethod(const QString& pm);   // "E" EcoCash, "Z" ZB Bank
bool isCashMethod(const QString& pm);     // "C" Cash, "Q" Cheque
// Caption of the main account box for pay method `pm` (p7flag100 "Y": cell numbers are accounts).
QString accountCaption(const QString& pm, const QString& p7flag100);
// The main pay-method box's double-click: the next name of the list, "Cash" after "Cheque".
QString nextMainPayMethod(const QString& name);
// The US$ pay-method box's own seven names and its double-click.
const QStringList& usdPayMethodNames();
QString nextUsdPayMethod(const QString& name);

// An amount box's text read: every "," removed; empty gives 0 and `empty`; false when the text is
// no number.
bool readAmountText(const QString& text, double& value, bool& empty);
// "##,###,###,##0.00"
QString formatOverrideAmount(double value);
// A first-pension percentage is accepted from 0 to 50.
bool pensionPercentAllowed(double value);
// The tax indicator stored: B with both override amounts 0 becomes A.
QString storedTaxIndicator(const QString& code, double zwgAmount, double usdAmount);
// Tax indicator codes with override amounts: B, C and D.
bool taxIndicatorHasAmounts(const QString& code);
// The list texts of the tax indicator, in the order of the box (A to E).
const QStringList& taxIndicatorTexts();
// M1AUTOPEN from the three pension boxes.
QString autopenCode(bool deductPension, bool firstPension, bool secondPension);
// M1STATUS from the "Early Paid" text ("Already Paid" "Y", "To Be Paid Early" "E", else "N").
QString earlyStatusCode(const QString& text);
QString earlyStatusText(const QString& code);

// The checks of a master employee (the recipient of this employee's net pay), in order; empty when
// he is accepted, else the failure text after "Employee No <number> ".
struct MasterEmployee {
    bool found = false;
    QString masterman, absent, pmethod, acnt, cell;
};
QString masterEmployeeFailure(const MasterEmployee& master, const QString& pm, const QString& p7flag100);
// The master employee `number` read for those checks (with his bank and branch, surname, first name).
struct MasterEmployeeRow : MasterEmployee {
    QString name, first;
    int bank = 0, branch = 0;
};
MasterEmployeeRow readMasterEmployee(const QString& comp, const QString& number);

// The save checks of a recipient who is not an employee (kind "E"): the message and the box to go
// to, or an empty message.
struct SaveRefusal {
    QString message;
    QString box;
};
SaveRefusal nonEmployeeRefusal(const QString& acnt, const QString& payeeName, const QString& payeeId,
                               const QString& pm, const QString& p7flag100);

inline const QString kEnterEmployeeNumber = QStringLiteral("Please enter an Employee Number");
inline const QString kSaveChangesQuestion = QStringLiteral("Do you want to save the changes you made? ");
inline const QString kNoBranches = QStringLiteral("Branches not yet set up for this Bank");
// The screen's own refusal of a bad amount (the amount formatter's message is kInvalidAmount).
inline const QString kFinancialInvalidAmount = QStringLiteral("Invalid Amount");
inline const QString kInvalidPercentage = QStringLiteral("Invalid Percentage");
inline const QString kCannotSaveFinancial = QStringLiteral("Cannot save the financial details of Employee ");

} // namespace qv
