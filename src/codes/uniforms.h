#pragma once
// Uniform sizes (QVUSIZE, key U2COMP;U2ITEM;U2SIZE): the sizes offered for each of the seven
// uniform items, numbered 1, 2, 3 ... within an item.
namespace qv {

// Replaces the company's sizes by the 42 default rows (gum boots, overalls, hat, shirt, shoes,
// coat, gloves), then closes and re-opens the table. Sizes the company added are lost; nothing is
// asked. Rows of any other company in the file are left alone.
void j79createsizes();
// Writes one row from u2item, u2size, u2desc and u2sdesc: the company's row of that item and size
// number is updated when it exists, else added; posted.
void j80usizes();

} // namespace qv
