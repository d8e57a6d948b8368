#pragma once
// Stores items (QVSTCODE, key S4COMP;S4ITEM) and the employees' quantities taken (QVSTORE, one row
// per employee with fifty quantity columns S3QTY1..S3QTY50). An item's position is its place in
// the company's item list in key order, 1 to 50; quantity column k belongs to the item at
// position k. The item list, the quantities and their values live in the company context.
namespace qv {

// The number of items the quantity columns can hold.
inline constexpr int kStoresPositions = 50;
// Column S3QTY30 holds the sundry amount: money typed per employee, never priced. It is read into
// storeamt[30] (storeqty[30] stays 0) and written back from there.
inline constexpr int kSundryPosition = 30;

// firstitemflag "Y" with firstitemcode and firstitemdesc of the company's first item (qvstcodetbl
// with its filter off), else "N" and both empty.
void f148firstitem();
// Empties positions 1..50 and listcount, then gives the company's items positions 1, 2, ... in
// key order. An item with a description: choicelist (the code's fourth and fifth characters, a
// blank, the description), storeitemsell, storeitemdesc, storeitemabbrev (S4ABBREV, or the first
// ten characters of the description), and listcount counts it; an item without one keeps its
// position empty. Items past the fiftieth cannot be held: storesbeyond counts them and the
// operator is told which (msgtext holds the text); nothing of them is loaded.
void f152read50items();
// Locates item s4item of the company (exact); foundflag; when found, f156itemfields.
void f155locateitem();
// s4item, s4desc, s4abbrev, s4cost, s4sell from the current qvstcodetbl row.
void f156itemfields();
// Empties storeqty and storeamt, then reads S3QTY1..S3QTY50 of the current stores row (the sundry
// amount of column 30 into storeamt[30]):
// qvcstoretbl when storesallmode is "Y" (m1number := its employee), else qvstoretbl (the row of
// the current employee). No row reads as no quantities.
void f154storefields();
// Writes storeqty 1..50 (the sundry column from storeamt[30]) into the current employee's qvstoretbl row (inserted for the employee when
// it has none) and posts.
void f153poststores();
// storeamt[storepos] := storeqty[storepos] x the position's selling price, in cents (b10cents);
// the sundry position keeps its amount.
void f160storesamt();
// f154storefields, then values every position and totals them in storesvalue; in the
// all-employees mode the total is written to S3VALUE of the current qvcstoretbl row.
void f157valuestores();
// Asks "Are you sure you want to Clear the Stores Usage File?"; Yes deletes the company's QVSTORE
// rows in one run, No leaves them. True when the rows were cleared; a failure is reported and
// leaves every row.
bool f174clearstores();
// True when the company has fewer than fifty items, so one more can take a position; otherwise
// the operator is told that the list is full and false is returned (an item-maintenance screen
// asks before it adds an item).
bool storesItemRoom();

} // namespace qv
