// The saves of the stores items and of the employees' stores usage, each one run.
#include "input/storesusage.h"

#include "codes/stores.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::qtyColumn;

// Settles what the data module's cursors hold on the stores tables before a run writes them, and
// reads them afresh after.
void settleStoresTables(bool refresh)
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvstoretbl, &d.qvcstoretbl, &d.qvstcodetbl}) {
        // A table that is not open has no pending edit to post and no rows on show to reread.
        if (!t->isActive()) continue;
        if (refresh)
            t->refresh();
        else
            t->postPending();
    }
}

// Runs `write` in one run; with `payFlag` the pay-generated flag is written "N" in the same run
// and, once committed, in the context. False when it failed (told with `failure`).
bool runStores(const QString& failure, bool payFlag, const std::function<void()>& write)
{
    Context& c = ctx();
    // Pending edits are posted before the transaction opens, so that they cannot land later on top
    // of what the run wrote.
    settleStoresTables(false);
    try {
        RunTransaction run;
        write();
        // The flag shares the transaction with the rows: if this update throws, the commit is not
        // reached for the changes of `write` either.
        if (payFlag)
            db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        // Unwinding has already destroyed `run` when the handler starts, so the tables are reread
        // outside the transaction, before the error is shown.
        settleStoresTables(true);
        dialogs().error(failure + QLatin1Char('\n') + e.message());
        return false;
    }
    settleStoresTables(true);
    // The context follows the database only after the commit, so a failed run leaves p7flag87 and
    // its copy salgenread as they were.
    if (payFlag) {
        c.p7flag87 = QStringLiteral("N");
        c.salgenread = c.p7flag87;
    }
    return true;
}

// Only an exact "Y" counts; with an empty flag or another letter, item saves and deletes leave the
// pay-generated flag alone.
bool storesThroughPay() { return ctx().p7flag102 == QLatin1String("Y"); }

void insertItem(int code, const QString& desc, const QString& abbrev)
{
    // Empty texts go in as NULL. Cost and selling price are not named, so they take the columns'
    // defaults; storesItems reads a NULL as an empty text or as 0.
    db().exec(QStringLiteral("insert into QVSTCODE (S4COMP, S4ITEM, S4DESC, S4ABBREV) values (?, ?, ?, ?)"),
              {ctx().c2comp, storesItemKey(code), desc.isEmpty() ? QVariant() : QVariant(desc),
               abbrev.isEmpty() ? QVariant() : QVariant(abbrev)});
}

// The company's item codes in code order (the slots).
QStringList itemKeys()
{
    // Padding on the left makes text order number order: code 2 sorts before code 10, where the
    // bare texts would put "10" before "2".
    QSqlQuery q = db().exec(QStringLiteral("select S4ITEM from QVSTCODE where S4COMP = ? order by S4ITEM"), {ctx().c2comp});
    // Each key is brought to the five-character form of storesItemKey, because storesItemHolder
    // finds its code by exact match.
    QStringList out;
    while (q.next()) out << q.value(0).toString().left(5).rightJustified(5, QLatin1Char(' '));
    return out;
}

} // namespace

// Code 7 becomes four blanks and "7", code 31 three blanks and "31". A bare "7" would not be found
// in the list of itemKeys.
QString storesItemKey(int code) { return QString::number(code).rightJustified(5, QLatin1Char(' ')); }

int prepareStoresItems()
{
    const Context& c = ctx();
    const int items = db().scalar(QStringLiteral("select count(*) from QVSTCODE where S4COMP = ?"), {c.c2comp}).toInt();
    const bool has31 =
        db().scalar(QStringLiteral("select count(*) from QVSTCODE where S4COMP = ? and S4ITEM = ?"), {c.c2comp, storesItemKey(31)}).toInt()
        > 0;
    // Item 31 stands for the whole block 31 to 50: once it exists nothing is written, even if a
    // later code is missing.
    if (items > 0 && has31) return 0;
    int created = 0;
    const bool done = runStores(QStringLiteral("The stores items could not be created."), false, [&] {
        // An empty company gets 30 items and the run ends there. Item 31 is then still missing, so
        // the next call takes the steps below, adds 31 to 50 and returns 20.
        if (items == 0) {
            for (int code = 1; code < kSundrySlot; ++code) insertItem(code, QString(), QString());
            insertItem(kSundrySlot, kSundryDesc, kSundryAbbrev);
            created = kSundrySlot;
            return;
        }
        // Each code is looked up on its own, since some of the block may exist already; those keep
        // their texts and prices and are not counted.
        for (int code = 31; code <= kStoresPositions; ++code)
            if (db().scalar(QStringLiteral("select count(*) from QVSTCODE where S4COMP = ? and S4ITEM = ?"), {c.c2comp, storesItemKey(code)})
                    .toInt()
                == 0) {
                insertItem(code, QString(), QString());
                ++created;
            }
        // On an existing item 30 only the two texts are rewritten, so its prices stay; a missing
        // one is inserted. Neither case adds to `created`.
        db().exec(QStringLiteral("update or insert into QVSTCODE (S4DESC, S4ABBREV, S4COMP, S4ITEM) values (?, ?, ?, ?) matching (S4COMP, S4ITEM)"),
                  {kSundryDesc, kSundryAbbrev, c.c2comp, storesItemKey(kSundrySlot)});
    });
    // `created` may have been counted up before a later statement failed, so it is returned only
    // for a committed run.
    return done ? created : 0;
}

std::vector<StoresItem> storesItems()
{
    QSqlQuery q = db().exec(QStringLiteral("select S4ITEM, S4DESC, S4ABBREV, S4COST, S4SELL from QVSTCODE where S4COMP = ? order by S4ITEM"),
                            {ctx().c2comp});
    std::vector<StoresItem> out;
    while (q.next()) {
        StoresItem i;
        // The padding is trimmed before the conversion; a key that is no number gives code 0.
        i.code = q.value(0).toString().trimmed().toInt();
        i.desc = q.value(1).toString().trimmed();
        i.abbrev = q.value(2).toString().trimmed();
        i.cost = q.value(3).toDouble();
        i.sell = q.value(4).toDouble();
        out.push_back(i);
    }
    return out;
}

QString saveStoresItem(const StoresItem& item)
{
    const Context& c = ctx();
    StoresItem s = item;
    // The fixed texts are set before the check for an empty description, so item 30 passes it
    // whatever the caller sent.
    if (s.code == kSundrySlot) {
        s.desc = kSundryDesc;
        s.abbrev = kSundryAbbrev;
    }
    s.desc = s.desc.trimmed().left(20);
    s.abbrev = s.abbrev.trimmed().left(10);
    // Tested after the trim, so a description of blanks alone is refused as well.
    if (s.desc.isEmpty()) {
        dialogs().message(kStoresItemName);
        return QStringLiteral("edtdesc");
    }
    if (majorRunLocked()) return QStringLiteral("-");
    const QString key = storesItemKey(s.code);
    QSqlQuery q = db().exec(QStringLiteral("select S4DESC, S4SELL from QVSTCODE where S4COMP = ? and S4ITEM = ?"), {c.c2comp, key});
    // The stored row is read before it is overwritten, to compare with the new one. A selling
    // price going from 5.00 to 5.50 counts as a revaluation; a change of cost or heading alone
    // does not.
    const bool found = q.next();
    // What the pay deducts changes with a new item, a new selling price or an item that starts or
    // stops being valued (an item without description is valued at nothing).
    const bool revalues =
        !found || q.value(1).toDouble() != s.sell || q.value(0).toString().trimmed().isEmpty() != s.desc.isEmpty();
    // The select is closed before the run writes to the same table.
    q.finish();
    // One list serves both statements below, because each names S4COMP and S4ITEM last; a column
    // added to one must be added to the other in the same place.
    const QVariantList fields{s.desc, s.abbrev.isEmpty() ? QVariant() : QVariant(s.abbrev), s.cost, s.sell, c.c2comp, key};
    const bool ok = runStores(QStringLiteral("Stores item ") + QString::number(s.code) + QStringLiteral(" was not saved."),
                              revalues && storesThroughPay(), [&] {
                                  if (found)
                                      db().exec(QStringLiteral("update QVSTCODE set S4DESC = ?, S4ABBREV = ?, S4COST = ?, S4SELL = ? "
                                                               "where S4COMP = ? and S4ITEM = ?"),
                                                fields);
                                  else
                                      db().exec(QStringLiteral("insert into QVSTCODE (S4DESC, S4ABBREV, S4COST, S4SELL, S4COMP, S4ITEM) "
                                                               "values (?, ?, ?, ?, ?, ?)"),
                                                fields);
                              });
    return ok ? QString() : QStringLiteral("-");
}

QString storesItemHolder(int code)
{
    const QStringList keys = itemKeys();
    // The slot is the place in the list, not the code: with items 1, 2 and 5 on file, code 5 has
    // slot 3 and columns 3 to 50 are searched. A code not on file gives -1 + 1 = 0.
    const int slot = int(keys.indexOf(storesItemKey(code))) + 1;
    // Slot 0 (no such item) and places past the last quantity column have no column to search, so
    // nobody holds them.
    if (slot < 1 || slot > kStoresPositions) return QString();
    QStringList held;
    for (int k = slot; k <= kStoresPositions; ++k) held << qtyColumn(k) + QStringLiteral(" <> 0");
    // The brackets keep the company condition over the whole chain of ORs; without them, rows of
    // other companies would match from the second column on.
    QSqlQuery q = db().exec(QStringLiteral("select S3NUMBER from QVSTORE where S3COMP = ? and (") + held.join(QStringLiteral(" or "))
                                + QStringLiteral(") order by S3NUMBER"),
                            {ctx().c2comp});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString storesItemHeldText(int code, const QString& employee)
{
    return QStringLiteral("Item %1 cannot be deleted: employee %2 holds stores in it or in a later item, and each later item "
                          "would move up one place and be charged at another item's price. Clear the stores usage first.")
        .arg(code)
        .arg(employee);
}

bool deleteStoresItem(int code)
{
    // The holder is looked up first, so the operator is told which employee stands in the way
    // before the lock is asked about.
    const QString holder = storesItemHolder(code);
    if (!holder.isEmpty()) {
        dialogs().message(storesItemHeldText(code, holder));
        return false;
    }
    if (majorRunLocked()) return false;
    // Unlike saveStoresItem, a delete does not compare prices: when stores go through the pay,
    // even an item without a price sets the flag.
    return runStores(QStringLiteral("Stores item ") + QString::number(code) + QStringLiteral(" was not deleted."), storesThroughPay(), [&] {
        db().exec(QStringLiteral("delete from QVSTCODE where S4COMP = ? and S4ITEM = ?"), {ctx().c2comp, storesItemKey(code)});
    });
}

std::array<double, 51> storesQuantities(const QString& number)
{
    // Index 0 belongs to no column and stays 0, so that index k is slot k; the query's values
    // count from 0, hence k - 1 below.
    std::array<double, 51> out{};
    QStringList cols;
    for (int k = 1; k <= kStoresPositions; ++k) cols << qtyColumn(k);
    QSqlQuery q = db().exec(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from QVSTORE where S3COMP = ? and S3NUMBER = ?"),
                            {ctx().c2comp, number});
    if (q.next())
        for (int k = 1; k <= kStoresPositions; ++k) out[size_t(k)] = q.value(k - 1).toDouble();
    return out;
}

// Only the product is rounded, not the price: 4 at 0.125 gives 0.50, which a price cut to cents
// first would miss.
double storesAmount(double qty, double price) { return double(b10cents((long double)qty * price)); }

QString saveStoresUsage(const QString& number, const std::array<double, 51>& values, bool changed)
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kStoresEnquiryOnly);
        return QStringLiteral("edtempno");
    }
    if (number.trimmed().isEmpty()) {
        dialogs().message(kStoresEmployee);
        return QStringLiteral("edtempno");
    }
    if (majorRunLocked()) return QStringLiteral("-");
    QStringList sets, cols, marks;
    QVariantList binds;
    // The three lists and the binds are filled in the same slot order, so value k meets column k
    // in the update and in the insert. values[0] is not written.
    for (int k = 1; k <= kStoresPositions; ++k) {
        sets << qtyColumn(k) + QStringLiteral(" = ?");
        cols << qtyColumn(k);
        marks << QStringLiteral("?");
        binds << values[size_t(k)];
    }
    const bool ok = runStores(QStringLiteral("Stores Posting Error Employee Number ") + number, changed, [&] {
        // The row is looked for inside the run, so the choice between update and insert belongs to
        // the same transaction as the write.
        const int rows = db().scalar(QStringLiteral("select count(*) from QVSTORE where S3COMP = ? and S3NUMBER = ?"), {c.c2comp, number}).toInt();
        // The binds follow the placeholders: the update has the quantities first and the key last,
        // the insert the key first.
        if (rows > 0)
            db().exec(QStringLiteral("update QVSTORE set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where S3COMP = ? and S3NUMBER = ?"),
                      binds + QVariantList{c.c2comp, number});
        else
            db().exec(QStringLiteral("insert into QVSTORE (S3COMP, S3NUMBER, ") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?, ")
                          + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      QVariantList{c.c2comp, number} + binds);
    });
    if (!ok) return QStringLiteral("-");
    // runStores has already dealt with P7FLAG87; P7FLAG88 is changed here in the context only, and
    // only after the commit.
    if (changed) c.p7flag88 = QStringLiteral("N");
    return QString();
}

} // namespace qv
