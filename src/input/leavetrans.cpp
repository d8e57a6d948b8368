// The save and delete of one leave transaction, each one run.
#include "input/leavetrans.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "payroll/calc/leavedue.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSqlQuery>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::three;

// Picks one stored row by its full key. The placeholders are filled by position from keyValues, so
// the two must keep the same order.
const QString kWhere = QStringLiteral(" where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = ? "
                                      "and l3ttype = ? and l3from = ?");

// The company is taken from the context at the time of the call; everything else comes from the
// caller.
QVariantList keyValues(const QString& number, const QString& lvetype, int year, int period, const QString& ttype,
                       const QString& from)
{
    return {ctx().c2comp, number, year, period, lvetype, ttype, from};
}

// The stored quantity of a row, or none.
std::optional<double> storedQty(const QVariantList& key)
{
    // An empty result means there is no such row, which callers must tell apart from a stored
    // quantity of 0: it decides between update and insert, and whether a delete has anything to
    // do.
    QSqlQuery q = db().exec(QStringLiteral("select l3qty from qvltran") + kWhere, key);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

// Moves the leave taken of the history row of `year` and `period` by `delta`, when that period
// has one (an updated period).
void moveLeaveTaken(const QString& number, int year, int period, double delta)
{
    // Journals and brought-forward rows that replace no leave taken arrive here with 0 and cost no
    // query.
    if (delta == 0)
        return;
    const QVariantList key{ctx().c2comp, number, year, period};
    QSqlQuery q = db().exec(QStringLiteral("select t1lvetaken from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                            key);
    // A period without a history row is not an error; the leave transaction is then saved or
    // deleted on its own.
    if (!q.next())
        return;
    const double taken = three(q.value(0).toDouble() + delta);
    // The new value is bound ahead of the four key values because the set clause precedes the
    // where clause.
    db().exec(QStringLiteral("update qvtran set t1lvetaken = ? where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
              QVariantList{taken} + key);
}

QString payDateText() { return QString(ctx().c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')); }

// An exact, case-sensitive comparison: "t" is not leave taken.
bool isType(const QString& t, const char* letter) { return t == QLatin1String(letter); }

} // namespace

// Returns a reference to the session's own copy, so what one screen writes is what the next caller
// in that session reads.
LeaveDialogState& leavedialog() { return currentSession().kept<LeaveDialogState>(); }

QString leaveTransDesc(const QString& ttype)
{
    if (isType(ttype, "T"))
        return QStringLiteral("Leave Taken");
    if (isType(ttype, "B"))
        return QStringLiteral("Bfwd");
    return QStringLiteral("Journal");
}

// The description has to match a table entry exactly after trimming, case included, so "sick
// leave" gives H and not I.
QString h81leavetype(const QString& ldesc)
{
    static const struct {
        const char* desc;
        const char* letter;
    } kLetters[] = {{"Normal Leave", "H"}, {"Maternity Leave", "M"}, {"Study Leave", "U"},
                    {"Funeral Leave", "F"}, {"Special Leave", "S"}, {"Sick Leave", "I"}};
    const QString d = ldesc.trimmed();
    for (const auto& l : kLetters)
        if (d == QLatin1String(l.desc))
            return QString::fromLatin1(l.letter);
    return QStringLiteral("H");
}

// The first day counts as a day of leave: 3 days from 01/03/2024 end on 03/03/2024. The fraction
// is cut off, so 2.5 days end on 02/03/2024. An unreadable date comes back unchanged.
QString leaveEndDate(const QString& datefrom, double qty)
{
    const QDate from = QDate::fromString(datefrom.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const int whole = int(qty);
    if (!from.isValid() || whole < 1)
        return datefrom;
    return from.addDays(whole - 1).toString(QStringLiteral("dd/MM/yyyy"));
}

// Works in two stages. The checks come first and return before anything is written, some naming
// the control to go back to; then all writes happen inside one run. The order of the checks
// decides which message the operator sees when several apply.
LeaveSaveOutcome saveLeaveTransaction(const LeaveEntry& e)
{
    Context& c = ctx();
    Dialogs& d = dialogs();
    const LeaveSaveOutcome refused{LeaveSaveResult::Refused, QString()};
    if (c.accesslevel == QLatin1String("E"))
        return refused;

    const QString ttype = e.ttype.trimmed();
    const QString lvetype = e.lvetype.trimmed();
    const double qty = three(e.qty);
    // The due before this row: a changed row's own quantity is in the due already.
    double due = e.due - (e.loaded ? e.loaded->qty : 0);
    if (isType(ttype, "T"))
        due -= qty;
    else if (isType(ttype, "J"))
        due += qty;

    auto knownType = [](const QString& t) { return isType(t, "T") || isType(t, "J") || isType(t, "B"); };
    if (e.loaded && (!knownType(e.loaded->ttype) || !knownType(ttype))) {
        d.message(kLeaveCannotAmend);
        return refused;
    }
    // The limit applies to "LE" alone, and p7flag71 set to "Y" lifts it.
    if (three(due) < 0 && c.p7flag71 != QLatin1String("Y") && lvetype == QLatin1String("LE")) {
        d.message(kLeaveDueBelowZero);
        return {LeaveSaveResult::Refused, QStringLiteral("edtqty")};
    }
    if (qty == 0) {
        d.message(kLeaveEnterQty);
        return {LeaveSaveResult::Refused, QStringLiteral("edtqty")};
    }
    if (lvetype.compare(QLatin1String("CI"), Qt::CaseInsensitive) == 0 || isType(ttype, "C")) {
        d.message(kLeaveCillNotUpdated);
        return {LeaveSaveResult::Refused, QStringLiteral("cmbttype")};
    }
    const QDate fromDate = QDate::fromString(e.datefrom.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The last check on the entry itself; beyond it the type is T, J or B and the from-date is a
    // real date, which the key built below relies on.
    if (lvetype.isEmpty() || ttype.isEmpty() || !knownType(ttype) || !fromDate.isValid()) {
        d.message(QStringLiteral("type = ") + lvetype + QStringLiteral(" date = ") + e.datefrom + QStringLiteral("ttype = ") + ttype);
        return refused;
    }
    // Asked after the entry checks, so the operator gets the major-run question only for an entry
    // that would otherwise be saved.
    if (majorRunLocked())
        return refused;

    // A changed row stays in the year and period it was loaded from, even when the current period
    // has moved on; only a new row takes the current ones.
    const int year = e.loaded ? e.loaded->taxyear : c.c2taxyear;
    const int period = e.loaded ? e.loaded->period : c.c2period;
    const QString from = leaveKeyDate(e.datefrom);
    const QString dateto = e.dateto.trimmed().isEmpty() ? e.datefrom.trimmed() : e.dateto.trimmed();
    // The run changes context fields held in memory, which a database rollback does not bring
    // back, so their values are kept for the catch block.
    const QString flag87 = c.p7flag87, salgenread = c.salgenread;
    // Quantity and value take the same sign. At a rate of 250.50, 1.5 days taken are stored as
    // -1.5 with a value of -375.75, and a journal of 1.5 as 1.5 and 375.75.
    const double stored = isType(ttype, "T") ? -qty : qty;
    double value = double(b10cents((long double)e.rate * qty));
    if (isType(ttype, "T"))
        value = -value;
    try {
        RunTransaction run;
        // Collects the stored, negative quantities of every leave-taken row this save removes or
        // overwrites, for the history adjustment further down.
        double oldTaken = 0;
        // The row as it was loaded goes when its type or from-date changed.
        if (e.loaded && (e.loaded->ttype != ttype || e.loaded->from != from)) {
            const QVariantList oldKey = keyValues(e.number, lvetype, year, period, e.loaded->ttype, e.loaded->from);
            if (const auto old = storedQty(oldKey)) {
                if (isType(e.loaded->ttype, "T"))
                    oldTaken += *old;
                db().exec(QStringLiteral("delete from qvltran") + kWhere, oldKey);
            }
        }
        const QVariantList key = keyValues(e.number, lvetype, year, period, ttype, from);
        // Looked up after the old row is gone. A row can already exist under the new key even when
        // adding, and it is then overwritten rather than duplicated.
        const auto existing = storedQty(key);
        if (existing && isType(ttype, "T"))
            oldTaken += *existing;
        // The order serves both statements below: these ten values come first, followed by the key
        // for the update or by the remaining columns for the insert. The texts are cut to fixed
        // lengths.
        const QVariantList fields{ttype, from, e.datefrom.trimmed(), dateto, stored, value, leaveTransDesc(ttype).left(15),
                                  e.ldesc.trimmed().left(15), e.comment.trimmed().left(40), e.refer.trimmed().left(7)};
        if (existing) {
            db().exec(QStringLiteral("update qvltran set l3ttype = ?, l3from = ?, l3datefrom = ?, l3to = ?, l3qty = ?, l3value = ?, "
                                     "l3tdesc = ?, l3ldesc = ?, l3comment = ?, l3refer = ?")
                          + kWhere,
                      fields + key);
        } else {
            db().exec(QStringLiteral("insert into qvltran (l3ttype, l3from, l3datefrom, l3to, l3qty, l3value, l3tdesc, l3ldesc, "
                                     "l3comment, l3refer, l3comp, l3number, l3taxyear, l3period, l3lvetype, l3paydate, l3sem, "
                                     "l3actyear) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      fields + QVariantList{c.c2comp, e.number, year, period, lvetype, payDateText(), QString::number(c.semester),
                                            c.c2taxyear});
        }
        // Moves the history by the difference only. Changing 3 days taken to 5 gives -5 - (-3) =
        // -2; turning those 3 days into a journal gives 0 - (-3) = 3, which takes them out again.
        moveLeaveTaken(e.number, year, period, (isType(ttype, "T") ? stored : 0) - oldTaken);
        // Leave of less than one whole day, such as 0.5, leaves the employee's flag and return
        // date alone.
        if (isType(ttype, "T") && int(qty) > 0) {
            const int n = db().exec(QStringLiteral("update qvmaster set m1lveflag = ?, m1returnlve = ? where m1comp = ? and m1number = ?"),
                                    {h81leavetype(e.ldesc), dateto, c.c2comp, e.number})
                              .numRowsAffected();
            // Thrown inside the run, so an employee missing from the master file also undoes the
            // transaction row and the history change above.
            if (n != 1)
                throw DbError(QStringLiteral("Employee ") + e.number + QStringLiteral(" is not on file"));
        }
        c.p7flag87 = QStringLiteral("N");
        a70salgen();
        run.commit();
    } catch (const DbError& err) {
        c.p7flag87 = flag87;
        c.salgenread = salgenread;
        d.error(QStringLiteral("Posting Error ") + e.number + QStringLiteral(" thisperiod ") + QString::number(period)
                + QStringLiteral(" fromdate ") + e.datefrom + QLatin1Char('\n') + err.message());
        return {LeaveSaveResult::Failed, QString()};
    }
    return {LeaveSaveResult::Saved, QString()};
}

// Mirrors the save in small: the stored row is read first because its quantity is needed after the
// row is gone.
bool deleteLeaveTransaction(const QString& number, const QString& lvetype, const LeaveRowKey& key)
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E"))
        return false;
    if (majorRunLocked())
        return false;
    const QString flag87 = c.p7flag87, salgenread = c.salgenread;
    try {
        RunTransaction run;
        const QVariantList k = keyValues(number, lvetype.trimmed(), key.taxyear, key.period, key.ttype, key.from);
        const auto stored = storedQty(k);
        if (!stored) {
            dialogs().message(QStringLiteral("Nothing to Delete"));
            // Leaves before any write and without a commit, and the context fields have not been
            // touched yet.
            return false;
        }
        db().exec(QStringLiteral("delete from qvltran") + kWhere, k);
        // Only leave taken is in the period's leave taken.
        if (isType(key.ttype, "T"))
            moveLeaveTaken(number, key.taxyear, key.period, -*stored);
        c.p7flag87 = QStringLiteral("N");
        a70salgen();
        run.commit();
    } catch (const DbError& err) {
        c.p7flag87 = flag87;
        c.salgenread = salgenread;
        dialogs().error(QStringLiteral("Leave Transaction Delete Error Employee Number ") + number + QLatin1Char('\n') + err.message());
        return false;
    }
    return true;
}

} // namespace qv
