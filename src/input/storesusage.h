#pragma once
// The stores items of a company (QVSTCODE) and each employee's stores taken in the period
// (QVSTORE), as the Stores Codes and Stores Usage screens keep them.
//
// A stores slot is an item's place in the company's item list in code order (codes/stores.h):
// quantity column k of QVSTORE belongs to the k-th item, column 30 holds the sundry amount in
// money. Each save or delete here is one qv::RunTransaction that also writes the pay-generated flag
// P7FLAG87 "N" when the change alters what the pay run deducts, is refused under enquiry access
// (usage) and while another station's major run holds the company (multi-user mode), and names the
// current company in every statement.
#include <QString>

#include <array>
#include <vector>

namespace qv {

inline constexpr int kSundrySlot = 30;
inline const QString kSundryDesc = QStringLiteral("Sundry Items");
inline const QString kSundryAbbrev = QStringLiteral("Sundry");

struct StoresItem {
    int code = 0;
    QString desc, abbrev;
    double cost = 0, sell = 0;
};

// The stored item code: the number right-justified with blanks to five characters.
QString storesItemKey(int code);

// The first opening of the items screen: a company without items gets items 1 to 29 (no texts,
// no prices) and the sundry item 30; one whose item 31 is missing gets items 31 to 50 and item 30
// written again with its fixed texts. One run; the number of items created (0 when none).
int prepareStoresItems();
// The company's items in code order.
std::vector<StoresItem> storesItems();

// Saves an item (located by company and code: edited, or inserted when missing). The description
// is cut to 20 characters and the heading to 10; item 30 keeps its fixed texts. When the stores
// are kept through the pay (P7FLAG102 "Y") and the save changes a price or whether the item is
// valued at all, P7FLAG87 "N" in the same run. Returns "" when saved, "edtdesc" for an empty
// description ("Please enter an Item Name"), "-" when refused or failed (the operator was told).
QString saveStoresItem(const StoresItem& item);

// The first employee (number) whose stores row holds a quantity in the slot of item `code` or in a
// later slot; "" when none. Deleting the item would move every later item up one slot, so those
// quantities would be charged at other items' prices.
QString storesItemHolder(int code);
// The refusal shown while an item is held.
QString storesItemHeldText(int code, const QString& employee);
// Deletes item `code` of the company; refused while held (storesItemHolder) or under the
// major-run lock. With P7FLAG102 "Y", P7FLAG87 "N" in the same run. True when deleted.
bool deleteStoresItem(int code);

// The employee's 50 stored values (index 1..50; 30 is the sundry amount), all 0 without a row.
std::array<double, 51> storesQuantities(const QString& number);
// The value of a quantity at a price, in cents.
double storesAmount(double qty, double price);

// Writes the employee's 50 values (the row created when missing). `changed`: the operator changed
// something since the employee was shown, so P7FLAG87 "N" in the same run (and P7FLAG87 and
// P7FLAG88 "N" in the context). Returns "" when saved; "edtempno" for enquiry access ("Password
// only allows Operator to Enquire") or no employee ("Please enter an Employee Number"); "-" when
// refused under the lock or failed (told).
QString saveStoresUsage(const QString& number, const std::array<double, 51>& values, bool changed);

inline const QString kStoresEnquiryOnly = QStringLiteral("Password only allows Operator to Enquire");
inline const QString kStoresItemName = QStringLiteral("Please enter an Item Name");
inline const QString kStoresEmployee = QStringLiteral("Please enter an Employee Number");

} // namespace qv
