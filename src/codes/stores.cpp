// Stores items and the employees' quantities taken.
#include "codes/stores.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QStringList>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// f154storefields reads and f153poststores writes through this one name, which keeps their columns
// in step; position 7 gives "s3qty7", without a leading zero.
QString qtyField(int pos) { return QStringLiteral("s3qty") + QString::number(pos); }

// The item table with its filter off, open, its rows read afresh.
Table& itemTable()
{
    Table& t = dm().qvstcodetbl;
    // With the filter off the rows of other companies show too, so the callers compare s4comp
    // themselves.
    t.setFiltered(false);
    if (t.isActive())
        t.refresh();
    return t.ensureOpen();
}

// The display text of an item: the code's fourth and fifth characters, a blank and the description.
QString itemText(const QString& code, const QString& desc)
{
    // mid counts from 0, so "ABC07" gives "07"; a code of three characters or fewer gives nothing
    // and the text starts with the blank.
    return code.mid(3, 2).trimmed() + QLatin1Char(' ') + desc;
}

} // namespace

void f148firstitem()
{
    Context& c = ctx();
    Table& t = itemTable();
    c.firstitemflag = N;
    c.firstitemcode.clear();
    c.firstitemdesc.clear();
    for (t.first(); !t.eof(); t.next()) {
        if (t.field("s4comp").asString() != c.c2comp)
            continue;
        c.firstitemflag = Y;
        c.firstitemcode = t.field("s4item").asString();
        c.firstitemdesc = t.field("s4desc").asString();
        return;
    }
}

void f152read50items()
{
    Context& c = ctx();
    // The walk below fills only positions whose item has a description; without this pass an old
    // price could stay behind and be used by f160storesamt.
    for (int i = 1; i <= kStoresPositions; ++i) {
        c.choicelist[size_t(i)].clear();
        c.storeitemdesc[size_t(i)].clear();
        c.storeitemabbrev[size_t(i)].clear();
        c.storeitemsell[size_t(i)] = 0;
    }
    c.listcount = 0;
    c.storesbeyond = 0;
    QStringList beyond;

    Table& t = itemTable();
    int pos = 0;
    for (t.first(); !t.eof(); t.next()) {
        if (t.field("s4comp").asString() != c.c2comp)
            continue;
        // The position is taken before the description is looked at, so an item without one still
        // uses up its quantity column. If the first and third items have descriptions and the
        // second has none, positions 1 and 3 are filled and listcount is 2, so listcount is no
        // upper bound for the positions in use.
        ++pos;
        const QString code = t.field("s4item").asString();
        const QString desc = t.field("s4desc").asString();
        if (pos > kStoresPositions) {
            ++c.storesbeyond;
            beyond << (code.trimmed() + (desc.isEmpty() ? QString() : QLatin1Char(' ') + desc));
            continue;
        }
        if (desc.isEmpty())
            continue;
        const auto p = size_t(pos);
        c.choicelist[p] = itemText(code, desc);
        c.storeitemsell[p] = t.field("s4sell").asFloat();
        c.storeitemdesc[p] = desc;
        const QString abbrev = t.field("s4abbrev").asString();
        c.storeitemabbrev[p] = abbrev.isEmpty() ? desc.left(10) : abbrev;
        ++c.listcount;
    }

    // The item names go in with the last arg, so a percent sign in a description cannot be taken
    // for a place marker.
    if (c.storesbeyond > 0) {
        // The quantity columns end at the fiftieth item: the items after it have nowhere to go.
        c.msgtext = QStringLiteral("The stores list holds %1 items but only the first %2 can be used; "
                                   "these items are not loaded: %3. Remove or combine items so that no more "
                                   "than %2 remain.")
                        .arg(pos)
                        .arg(kStoresPositions)
                        .arg(beyond.join(QStringLiteral(", ")));
        dialogs().message(c.msgtext);
    }
}

void f156itemfields()
{
    Context& c = ctx();
    Table& t = dm().qvstcodetbl;
    c.s4item = t.field("s4item").asString();
    c.s4desc = t.field("s4desc").asString();
    c.s4abbrev = t.field("s4abbrev").asString();
    c.s4cost = t.field("s4cost").asFloat();
    c.s4sell = t.field("s4sell").asFloat();
}

void f155locateitem()
{
    Context& c = ctx();
    Table& t = itemTable();
    // On a miss only this flag tells: the other s4 fields keep their earlier values, so test it
    // before using them.
    c.foundflag = N;
    if (t.locate(QStringLiteral("s4comp;s4item"), {c.c2comp, c.s4item})) {
        c.foundflag = Y;
        f156itemfields();
    }
}

void f154storefields()
{
    Context& c = ctx();
    // Emptied before the early return below, so that a missing row does not leave the previous
    // employee's quantities standing.
    c.storeqty.fill(0);
    c.storeamt.fill(0);
    const bool all = c.storesallmode == Y;
    Table& t = (all ? dm().qvcstoretbl : dm().qvstoretbl).ensureOpen();
    if (t.isEmpty() || t.eof())
        return;
    if (all)
        c.m1number = t.field("s3number").asString();
    for (int i = 1; i <= kStoresPositions; ++i)
        c.storeqty[size_t(i)] = t.field(qtyField(i)).asFloat();
    // Column 30 holds the sundry amount in money, not a quantity to be priced.
    c.storeamt[kSundryPosition] = c.storeqty[kSundryPosition];
    c.storeqty[kSundryPosition] = 0;
}

// Writes to qvstoretbl whatever storesallmode says, and takes all fifty columns from the context,
// so the arrays must already hold this employee's figures.
void f153poststores()
{
    Context& c = ctx();
    Table& t = dm().qvstoretbl.ensureOpen();
    if (t.isEmpty()) {
        t.append();
        t.field("s3comp").setString(c.c2comp);
        t.field("s3number").setString(c.m1number);
    } else {
        t.edit();
    }
    // The sundry money has to come from storeamt: f154storefields leaves 0 in storeqty there, and
    // writing that would wipe the amount.
    for (int i = 1; i <= kStoresPositions; ++i)
        t.field(qtyField(i)).setFloat(i == kSundryPosition ? c.storeamt[size_t(i)] : c.storeqty[size_t(i)]);
    t.post();
}

void f160storesamt()
{
    Context& c = ctx();
    // The range test keeps the array index valid; the sundry position is left out because pricing
    // its zero quantity would overwrite the money.
    if (c.storepos < 1 || c.storepos > kStoresPositions || c.storepos == kSundryPosition)
        return;
    const auto p = size_t(c.storepos);
    c.storeamt[p] = double(b10cents((long double)c.storeqty[p] * c.storeitemsell[p]));
}

// Prices come from storeitemsell, so f152read50items must have run for the same company. storepos
// hands each position to f160storesamt and ends at 50. Stores worth 7.50 and a sundry amount of
// 4.00 total 11.50.
void f157valuestores()
{
    Context& c = ctx();
    f154storefields();
    long double total = 0;
    for (int i = 1; i <= kStoresPositions; ++i) {
        c.storepos = i;
        f160storesamt();
        total += c.storeamt[size_t(i)];
    }
    c.storesvalue = double(total);
    if (c.storesallmode == Y) {
        Table& t = dm().qvcstoretbl;
        if (t.isActive() && !t.isEmpty() && !t.eof()) {
            t.edit();
            t.field("s3value").setFloat(c.storesvalue);
            t.post();
        }
    }
}

bool f174clearstores()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Clear the Stores Usage File?")))
        return false;
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvstoretbl, &d.qvcstoretbl})
        if (t->isActive())
            t->postPending();
    RunTransaction run;
    try {
        d.ibquorin.exec(QStringLiteral("delete from QVSTORE where S3COMP = ?"), {ctx().c2comp});
        run.commit();
    } catch (const DbError& e) {
        run.rollback();
        dialogs().error(QStringLiteral("The Stores Usage File was not cleared: ") + e.message());
        return false;
    }
    // The delete went through SQL, past the table objects, so the open ones are refreshed to drop
    // the deleted rows.
    for (Table* t : {&d.qvstoretbl, &d.qvcstoretbl})
        if (t->isActive())
            t->refresh();
    return true;
}

bool storesItemRoom()
{
    Context& c = ctx();
    Table& t = itemTable();
    int count = 0;
    for (t.first(); !t.eof(); t.next())
        if (t.field("s4comp").asString() == c.c2comp)
            ++count;
    // Items without a description count as well, since f152read50items gives them a position too:
    // 49 leave room, 50 do not.
    if (count < kStoresPositions)
        return true;
    c.msgtext = QStringLiteral("The stores list already holds %1 items, the most that can be used. "
                               "Remove or combine items before adding another.")
                    .arg(count);
    dialogs().message(c.msgtext);
    return false;
}

} // namespace qv
