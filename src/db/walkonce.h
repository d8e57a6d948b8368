#pragma once
// qv::WalkOnce: a cursor that a run walks once, from its first row forward, lets go of the rows
// it has passed. While a WalkOnce lasts on a cursor without a master:
// - the rows before the current one keep their place (positions, the locate index) but give back
//   their values;
// - an exact locate reads forward only as far as the row it finds (the first row with the key,
//   as a locate over every row finds it); one whose row was let go, a partial locate, and first()
//   after rows were let go read the cursor's SELECT again and look there;
// - prior() onto a row let go and lookup() when rows were let go fail with a DbError (nothing in a
//   walk goes back: a walk that needs to must not use a WalkOnce);
// - when the engine sorted the whole result before handing out its first row (its plan is one
//   SORT), a changed row is posted without reading the rest first: the open SELECT cannot hand
//   out that row again, and the rest comes as it was when the SELECT ran. When the plan sorts
//   nothing (rows come as the engine reads them, in an index's order), a changed row whose
//   columns of the ORDER BY are unchanged is posted so too (it keeps its place behind the walk);
//   the rest is read as the walk reaches it. Otherwise the rest is read first, as always.
// When the WalkOnce ends while rows are let go, the cursor is closed (it opens again on its next
// use) unless it holds an edit or kept updates; then it stays as above until it reads again.
#include <QStringList>

namespace qv {

class Table;

// The values of `column` of the rows a walk of `t` meets, in the cursor's order, without trailing
// blanks (as the cursor holds them). When the cursor's SELECT has no other condition than its
// filter (no master, nothing waiting to be posted), the engine reads that column alone with that
// condition and order, and the cursor reads no row for it; otherwise the cursor is walked. With a
// WalkOnce on the cursor the walk then reads each row once, as it comes to it.
QStringList walkKeys(Table& t, const char* column);

class WalkOnce {
public:
    explicit WalkOnce(Table& t);
    ~WalkOnce();
    WalkOnce(const WalkOnce&) = delete;
    WalkOnce& operator=(const WalkOnce&) = delete;

    // For tests and benchmarks: rows of the cursor now holding their values, and whether the
    // engine's plan of its last SELECT sorted the whole result.
    static int rowsHeld(const Table& t);
    static bool sortedWhole(const Table& t);

private:
    Table* t_;
};

} // namespace qv
