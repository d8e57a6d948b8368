#pragma once
// The sort-order box of the employee screens and report screens: which orders a kind of list
// offers, the index field names of the table behind the list for each order, the one-letter
// order saved in the company settings (p7flag103 for lists of kinds "V", "F" and "I", q1flag16
// for the others) and the field an employee look-up box shows.
//
// Kinds of list (listtype): "I" employee screens (master file, dates, personal details,
// transactions), "V" and "F" other employee screens ("F" offers the account order), "P" report
// print order, "Q" payslips by pay point, "T" the payslip work list.
//
// Order letters: "N" 1, "S" 2, "F" 3, "A" 4, "B" 5, "C" 6, "D" the account order, "I" the
// ID-number order. The account and ID-number orders stand after the orders the box offers: at
// 7 when the six number and name orders are offered, at 4 when only the three by pay point are;
// a saved "D" or "I" selects that order wherever it stands, and a list that does not offer it
// starts at order 1.
#include "screens/common/controlfields.h"

#include <QString>
#include <array>

namespace qv {

class Table;

// ---- the order tables (plain functions) ----
enum class SortTable { PayMaster, Master };

struct SortOrders {
    std::array<QString, 101> captions{};   // elements 1..choicecount offered in the box
    std::array<QString, 101> indexes{};    // index field names of caption k
    int choicecount = 0;                   // orders offered
    int listcount = 0;                     // orders the change and double-click handlers step through
};
struct SortSettings {
    QString listtype;                      // kind of list
    QString onepayppt;                     // "Y": one pay point besides 999
    QString p7flag74;                      // "Y": known-as names instead of first names
    QString q1flag21;                      // "Y": the ID-number order on lists of kind "I"
};
// The orders a box of this kind offers over the pay-master table (n219sortoptions with
// n216sorttypes) or over QVMASTER (n229msortoptions, for kind "P" n228pmasteroptions, with
// n227msorttypes).
SortOrders sortOrdersFor(SortTable table, const SortSettings& s);
// The orders of the payslip work list QVTMASTER (n220tsortoptions).
SortOrders workListOrders();
// The element of the box chosen by a saved letter (n214sortnumber): 1..6 for "N" .. "C", the
// account or ID-number element for "D" and "I" when the box offers it, else 1.
int orderNumberOf(const QString& letter, const SortOrders& orders, const QString& listtype);
// The element whose index field names a choice sets: for kind "Q" the one three further on.
int indexElementOf(const QString& listtype, int choiceno);
// The letter stored for the box text (n210sortvalue); "N" when the text is no caption.
QString orderLetterOf(const QString& boxtext, const SortOrders& orders, const SortSettings& s);
// True for the kinds whose letter is saved in p7flag103 ("V", "F", "I").
bool savedInEmployeeSetting(const QString& listtype);
// The field a look-up box over the pay-master rows shows (n192listfield), by the saved letter.
QString payMasterListField(const QString& p7flag103, const QString& p7flag74);
// The field a look-up box over QVMASTER shows (n231mlistfield).
QString masterListField(const QString& q1flag101, const QString& p7flag103, const QString& p7flag74);

// ---- the sort box of a screen ----
// The screen gives its kind of list in ctx().listtype first. The box's captions go to choicelist
// with their index field names in indexlist; choiceno, choicecount and listcount are set; the
// table whose index field names the box sets is named in ctx().sorttablename. The label of the
// box (plbl) is not used.
void n199startsort(ListBox& pcmb, LabelField* plbl, LookupBox* plook);   // pay-master lists
void n218acntsort(ListBox& pcmb, LabelField* plbl, LookupBox* plook);    // list field only for "V", "F"
// The employee remembered before a sub-record screen opened made current again and QVCOMPANY
// reopened (j44recall), then as n199startsort.
void n194restartsort(ListBox& pcmb, LabelField* plbl, LookupBox* plook);
void n196setprsort(ListBox& pcmb, LabelField* plbl, LookupBox* plook);   // payslips by pay point ("Q")
void n225startmsort(ListBox& pcmb, LabelField* plbl, LookupBox* plook);  // over QVMASTER
void n223startmsort(ListBox& pcmb, LabelField* plbl);                    // pay-master rows of the pay point
void n198resetsort();                                                    // QVMASTER by employee number
// Change and double-click handlers of the box.
void n193chgsort(ListBox& pcmb, LookupBox* plook);     // pay-master lists; the letter is stored
void n195dblsort(ListBox& pcmb, LookupBox* plook);
void n232chgorder(ListBox& pcmb, LookupBox* plook);    // master-table lists
void n233dblorder(ListBox& pcmb, LookupBox* plook);
void n235chgorder(ListBox& pcmb);                      // the table already in sorttablename
void n236dblorder(ListBox& pcmb);
// Selects the current employee in the look-up box and sets its list field; with full names on
// (q1flag101 "Y") the employee's full name is rebuilt and stored in QVMASTER first.
void n238showname(LookupBox& plook);
// The stored letter of the box's text (n210sortvalue) into p7flag103 or q1flag16 (in memory).
void n210sortvalue(const QString& boxtext);
// The table the sort box works on (nullptr when none is named).
Table* sortTable();

} // namespace qv
