#pragma once
// Taking on, saving and removing an employee from the detailed take-on screen ("Detailed Employee
// Takeon"). The screen hands over what it shows as a TakeOnEntry; nothing here reads a widget.
//
// A save checks every field first (the order of its messages is the operator's guide) and writes
// nothing when a check fails. The writes (master, money, pay-master, personal, dates and ID-index
// rows, and the pay-generated flag p7flag87 when pay data changed) are one run: they are kept
// together or, on a failure, none of them, and the failure is reported once. Every row is the
// current company's (c2comp).
#include <QString>
#include <array>

namespace qv {

// The take-on screens: the complete one and its three smaller variants ("Basic Masterfile and
// Links", the farmers' take-on starting with the first name, "Employee Names").
enum class TakeOnVariant { Complete, Basic, Farm, Names };

// What a screen's save writes beyond the fields every take-on screen writes (names, allocation,
// ID, TIN, job, pay, absence, sex, the first two automatic allowances and the housing and
// transport ones, leave rate, initials, edit mode).
struct TakeOnWrites {
    bool midname = false, title = false, dedns = false, personal = false, pmethod = false;
    bool nickname = false, baserate = false, bank = false, category = false;
    bool yearsDirect = false;   // end and start years and days written straight into the master row
    bool leaverData = false;    // the leaver data (d87storedate) written after the dates row
};
const TakeOnWrites& takeOnWrites(TakeOnVariant variant);

struct TakeOnEntry {
    TakeOnVariant variant = TakeOnVariant::Complete;
    QString number;            // the employee's number, right-justified to five places
    bool isNew = false;        // a number just taken on, not yet on file
    QString shownPpt;          // the pay point when the employee was shown (empty for a new one)
    QString shownIdno;         // the ID number when the employee was shown
    bool idAccepted = true;    // the ID check did not refuse the ID typed
    bool payDataChanged = false;

    QString title, surname, first, midname, nickname, inits, job, idno, tinno;
    QString sex;                            // "Male" or "Female"
    QString ppt, cost, grade;
    QString salary, rate, days;             // as typed (the accepted amounts)
    QString minwage = QStringLiteral("No"); // "Yes" / "No"
    QString absent = QStringLiteral("No");
    QString pmethod;                        // the payment method's name
    std::array<QString, 4> autos;           // the four automatic allowance boxes ("Yes" / "No")
    std::array<QString, 4> dedns;           // the four automatic deduction boxes
    QString addr1, addr2, addr3, phone, cell, kin, comment, mstat, spouse, kids;
    QString birth, start;                   // "dd/mm/yyyy"; empty when the employee has none
    bool endKnown = false;
    QString end;                            // the last working day when endKnown

    // The variants' own fields.
    QString baserate;                       // Basic Masterfile: the US$ base rate as typed
    int bank = 0, branch = 0;               // Farm Master: the bank and branch chosen
    QString acnt;                           // Farm Master: the account (or cell phone) number typed
    QString masterman;                      // Farm Master: the employee this one is paid through
    QString cat;                            // Employee Names: the grade category
};

// What a refused save says and the control (object name) that gets the focus. The three empty
// codes are refused without a message.
struct TakeOnCheck {
    bool ok = true;
    QString message;
    QString focus;
};

// The checks of a save, in their order: enquiry access, a refused ID, no number (or the totals
// number 99999), no surname, on Farm Master the account, an empty grade, pay point or cost centre,
// then a pay point the company's pay-point table lacks (or its company-total row "999"), every
// amount and the number of kids (so that nothing the conversions refuse reaches a write).
TakeOnCheck checkTakeOn(const TakeOnEntry& entry);
// The refusal of a pay point the company does not have.
QString takeOnUnknownPayPoint(const QString& ppt);

// Checks the entry (a refusal is said and nothing is written), then writes the employee in one
// run. On success the employee is read again (a80readmaster) and true is returned; a failure is
// reported and every row stays as it was.
bool saveTakeOn(const TakeOnEntry& entry, TakeOnCheck* refused = nullptr);

// Removal of the current employee (m1number) from the take-on screen: refused for enquiry-only
// operators ("Password only allows Operator to Enquire"), otherwise m00removemaster (refused for
// an employee with transactions; asked; one run). True when the employee was removed.
bool removeTakeOnEmployee();

inline const QString kTakeOnNoNumber = QStringLiteral("Please enter an Employee Number");
inline const QString kTakeOnNoName = QStringLiteral("Please enter a Name");
inline const QString kTakeOnIdDuplicated = QStringLiteral("ID Number duplicated - please re-enter");
inline const QString kTakeOnInvalidAmount = QStringLiteral("Invalid Amount");
inline const QString kTakeOnNonNumeric = QStringLiteral("Non Numeric Field");
inline const QString kTakeOnNoCell = QStringLiteral("Please enter an Cell phone Number");
inline const QString kTakeOnNoAccount = QStringLiteral("Please enter an Account Number");

// Farm Master: whether the method (a payment-method letter) needs an account, and whether that
// account is a cell phone number (mobile money under p7flag100 "Y").
bool farmNeedsAccount(const QString& method, const QString& masterman);
bool farmCellAccount(const QString& method, const QString& p7flag100);

// Pure helpers of the take-on fields.
// An amount as typed: commas and blanks dropped, empty 0; false for anything that is not a plain
// number of at least 0 ("--", "1.2.3", "-5").
bool takeOnAmount(const QString& text, double& value);
// The number of kids: a whole number of at least 0 (empty 0).
bool takeOnKids(const QString& text, int& value);
// The initials stored: the initials typed (cut to 3), else the first letter of the first name.
QString takeOnInitials(const QString& typed, const QString& first);
// The initials a variant stores: the complete screen's typed ones; Farm Master and Employee Names
// the first letter of the first name; Basic Masterfile keeps an employee's held initials and gives
// a new one the first letter of the first name.
QString variantInitials(const TakeOnEntry& entry);
// The payment-method letter of a method's name as the method box shows it.
QString takeOnMethodCode(const QString& name);

} // namespace qv
