// Upkeep of the leave transactions: the 2008 brought-forward row, clearing generated rows, sums and
// removals by SQL, the leave due of every employee and the period's cash in lieu of leave.
#include "payroll/calc/leavemaintenance.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>

namespace qv {

namespace {

using payhelp::db;
using payhelp::three;

// The type argument is only text for the message: b110removeltran passes several types joined with
// commas, or an empty text when it was given none.
void reportPostError(const QString& number, const QString& lvetype, const QString& ttype)
{
    dialogs().message(kLeavePostError + number.trimmed() + QStringLiteral(" leave type ") + lvetype.trimmed()
                      + QStringLiteral(" thistype ") + ttype.trimmed());
}

// " and col in (?, ?, ...)" with the values bound.
QString inList(const QString& column, const QStringList& values, QVariantList& binds)
{
    // The values are appended to binds in the order of their marks, so the returned clause must
    // follow the clauses already bound and come before any bound later. An empty list would give
    // "in ()", so a caller with an optional list tests it first, as b110removeltran does.
    QStringList marks;
    for (const QString& v : values) {
        marks << QStringLiteral("?");
        binds << v;
    }
    return QStringLiteral(" and ") + column + QStringLiteral(" in (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

const QStringList kUpTo2008Types{QStringLiteral("J"), QStringLiteral("B"), QStringLiteral("T")};
const QStringList kGeneratedTypes{QStringLiteral("C"), QStringLiteral("L")};

} // namespace

bool b1492008lvebf()
{
    const Context& c = ctx();
    const QString lt = QStringLiteral("LE");
    const QString bfType = QStringLiteral("B");
    const QString from = QStringLiteral("2009/01/01");
    const QString date = QStringLiteral("01/01/2009");
    try {
        RunTransaction run;
        QVariantList binds{c.c2comp, c.m1number, lt, 2008};
        // inList adds the three types to binds while this text is built. From here on the text and
        // its values belong together, and the select and the delete below use both unchanged, so
        // the rows added up are the rows removed.
        const QString where = QStringLiteral(" from qvltran where l3comp = ? and l3number = ? and l3lvetype = ? and l3actyear <= ?")
                              + inList(QStringLiteral("l3ttype"), kUpTo2008Types, binds);
        QSqlQuery q = db().exec(QStringLiteral("select l3qty") + where, binds);
        int rows = 0;
        long double total = 0;
        while (q.next()) {
            // Each row is rounded before it is added, so the total is a sum of figures as they
            // count elsewhere: 10.5, 2.25 and -0.75 give 12.
            total += three(q.value(0).toDouble());
            ++rows;
        }
        // Nothing has been written at this point, so leaving without a commit loses nothing. A
        // second call for the same employee normally ends here, because the row written below has
        // actual year 2009 and is not gathered again.
        if (rows == 0)
            return true;
        db().exec(QStringLiteral("delete") + where, binds);

        // The order of these seven values serves twice: it matches the conditions of keyWhere and
        // the first seven columns of the insert. A change to one needs the same change in the
        // other two.
        const QVariantList key{c.c2comp, c.m1number, 2009, 1, lt, bfType, from};
        const QString keyWhere = QStringLiteral(" where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and "
                                                "l3lvetype = ? and l3ttype = ? and l3from = ?");
        QSqlQuery found = db().exec(QStringLiteral("select l3qty from qvltran") + keyWhere, key);
        if (found.next()) {
            // The 2009 brought-forward row is there already: the gathered days are added to it.
            const double qty = three(found.value(0).toDouble() + total);
            // The value is worked out again from all the days at the current m1lrate, not added to
            // the stored value: 4 days there and 3.5 gathered become 7.5 days times m1lrate. The
            // employee's leave rate must therefore be set before the call. The texts and dates of
            // the row stay as they are.
            db().exec(QStringLiteral("update qvltran set l3qty = ?, l3value = ?") + keyWhere,
                      QVariantList{qty, double(b10cents((long double)c.m1lrate * qty))} + key);
        } else {
            const double qty = three(total);
            // The row is inserted even when the gathered days cancel out: 5 and -5 leave a
            // brought-forward row of 0 days.
            db().exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, "
                                     "l3datefrom, l3to, l3paydate, l3sem, l3actyear, l3qty, l3value, l3tdesc, l3ldesc, "
                                     "l3comment, l3refer) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      key + QVariantList{date, date, date, QStringLiteral("1"), 2009, qty,
                                         double(b10cents((long double)c.m1lrate * qty)), QStringLiteral("Journal"),
                                         QStringLiteral("Normal Leave"), kLeaveBfwd2008, QStringLiteral("Bfwd")});
        }
        run.commit();
        return true;
    } catch (const DbError&) {
        reportPostError(c.m1number, lt, bfType);
        return false;
    }
}

bool b97cleardebris()
{
    const Context& c = ctx();
    try {
        RunTransaction run;
        QVariantList binds{c.c2comp, c.m1number, QStringLiteral("LE")};
        QString sql = QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3lvetype = ?")
                      + inList(QStringLiteral("l3ttype"), kGeneratedTypes, binds);
        // With p7flag88 "Y" no further condition is added and the generated rows of every period
        // go. Otherwise the coalesce matters: a null year or period would make the negated
        // comparison unknown and keep the row, while read as 0 it is compared like any other
        // value.
        if (c.p7flag88 != QLatin1String("Y")) {
            // Before the pay update the current period's rows are the run's own: they stay.
            sql += QStringLiteral(" and not (coalesce(l3actyear, 0) = ? and coalesce(l3period, 0) = ?)");
            binds << c.viewyear << c.c2period;
        }
        db().exec(sql, binds);
        run.commit();
        return true;
    } catch (const DbError&) {
        reportPostError(c.m1number, QStringLiteral("LE"), QStringLiteral("C"));
        return false;
    }
}

// One statement yields both sums, and the "L" days count in each: 5 days of "L" and 2 of "T" give
// lvepaydays 5 and lvetaken 7. A database error is not caught here and reaches the caller.
void b108leavepayortaken()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    // The first "L" belongs to the mark inside the sum, which stands before the where clause; the
    // values are bound by position, so it has to lead the list.
    QVariantList binds{QStringLiteral("L"), c.c2comp, c.m1number, c.lvetype.trimmed()};
    QString sql = QStringLiteral("select sum(case when l3ttype = ? then l3qty else 0 end), sum(l3qty) from qvltran "
                                 "where l3comp = ? and l3number = ? and l3lvetype = ?")
                  + inList(QStringLiteral("l3ttype"), {QStringLiteral("L"), QStringLiteral("T")}, binds);
    if (r.lvemode != QLatin1String("A")) {
        sql += QStringLiteral(" and l3actyear = ?");
        binds << c.viewyear;
    }
    QSqlQuery q = db().exec(sql, binds);
    r.lvepaydays = r.lvetaken = 0;
    if (q.next()) {
        r.lvepaydays = three(q.value(0).toDouble());
        r.lvetaken = three(q.value(1).toDouble());
    }
}

// Company and employee always limit the delete; each further condition narrows it only when filled
// in. A caller who sets none of them removes all leave rows of that employee.
int b110removeltran(const LeaveRowConditions& w)
{
    const Context& c = ctx();
    const QString number = w.number.isEmpty() ? c.m1number : w.number;
    QVariantList binds{c.c2comp, number};
    QString where = QStringLiteral(" from qvltran where l3comp = ? and l3number = ?");
    // Clause and value are added in one step, so the marks in the text and the list of values
    // cannot get out of order.
    auto add = [&](const char* clause, const QVariant& v) {
        where += QLatin1String(clause);
        binds << v;
    };
    if (!w.lvetype.trimmed().isEmpty())
        add(" and l3lvetype = ?", w.lvetype.trimmed());
    if (!w.ttypes.isEmpty())
        where += inList(QStringLiteral("l3ttype"), w.ttypes, binds);
    if (w.taxyear != 0)
        add(" and l3taxyear = ?", w.taxyear);
    if (w.actyear != 0)
        add(" and l3actyear = ?", w.actyear);
    if (w.period != 0)
        add(" and l3period = ?", w.period);
    if (!w.refer.trimmed().isEmpty())
        add(" and l3refer = ?", w.refer.trimmed());
    try {
        RunTransaction run;
        // The count comes first because it is the result. It uses the same conditions and the same
        // transaction as the delete, and 0 is a success, distinct from the -1 of a failure.
        const int rows = db().scalar(QStringLiteral("select count(*)") + where, binds).toInt();
        if (rows > 0)
            db().exec(QStringLiteral("delete") + where, binds);
        run.commit();
        return rows;
    } catch (const DbError&) {
        reportPostError(number, w.lvetype, w.ttypes.join(QLatin1Char(',')));
        return -1;
    }
}

// b100lvedue works on the current employee and leaves its results in registers, so the walk makes
// each employee current in turn and copies the results out. The caller's number and slotsactive
// are kept at the start for that reason.
QList<EmployeeLeaveDue> b141sqlleave()
{
    Context& c = ctx();
    PayRun& r = payrun();
    const QString keepNumber = c.m1number;
    const QString keepSlots = r.slotsactive;
    QList<EmployeeLeaveDue> out;
    bool failed = false;

    QStringList numbers;
    {
        // All numbers are read before the walk starts, in a block of their own, so this query is
        // gone when the walk begins to write.
        QSqlQuery q = db().exec(QStringLiteral("select m1number from qvmaster where m1comp = ? and m1number <> ? order by m1number"),
                                {c.c2comp, QStringLiteral("99999")});
        while (q.next())
            numbers << q.value(0).toString();
    }
    progress().start(numbers.size(), QString());
    try {
        RunTransaction run;
        // The earnings slots hold no line of these employees: their lines are read from QVEARN.
        r.slotsactive = QStringLiteral("N");
        for (const QString& number : numbers) {
            c.m1number = number;
            e51locatemaster();
            progress().setCaption(c.m1number.trimmed() + QStringLiteral(" ") + c.m1first.trimmed() + QStringLiteral(" ")
                                  + c.m1name.trimmed());
            progress().breathe();
            // A number whose master record is not found gets no entry, so the result can be
            // shorter than the list of numbers.
            if (c.foundflag != QLatin1String("Y"))
                continue;
            b100lvedue();
            // The figures must be copied now, as the next pass overwrites the registers.
            out.append({c.m1number, r.lvedue, r.lvebf, r.lvetaken, r.lvejournals, r.lveallowed});
        }
        run.commit();
    } catch (const DbError&) {
        reportPostError(c.m1number, c.lvetype, r.lvettype);
        // Figures gathered before the failure rest on rows that are not kept, so none are handed
        // out.
        out.clear();
        failed = true;
    }
    progress().finish();
    // This stands after the catch so that it runs on success and on a database error alike.
    r.slotsactive = keepSlots;
    c.m1number = keepNumber;
    if (!failed && !keepNumber.isEmpty())
        e51locatemaster();
    return out;
}

bool b115writecill()
{
    Context& c = ctx();
    PayRun& r = payrun();
    r.lvettype = QStringLiteral("C");
    r.rowlvetype = QStringLiteral("LE");
    r.lvetdesc = QStringLiteral("CILL");
    r.lverefer = QStringLiteral("CILL");
    r.lvecomment.clear();
    r.lvetaxyear = c.c2taxyear;
    // The sign is turned because days paid out reduce the leave: 3 days in lieu are posted as -3.
    // The test below uses the rounded figure, so 0.0004 of a day counts as none and leads to the
    // removal.
    r.lveqty = -r.lvecurrcill;
    if (three(r.lveqty) != 0) {
        const int keepView = c.viewperiod;
        const int keepWork = c.workyear;
        // The viewed period and work year point to the run's own only while the row is posted.
        // b116postltran answers a database error with false instead of throwing it, so the two
        // lines that put them back are reached in that case too.
        c.viewperiod = c.c2period;
        c.workyear = c.c2taxyear;
        const bool ok = b116postltran();
        c.viewperiod = keepView;
        c.workyear = keepWork;
        return ok;
    }
    // No cash in lieu this period: a row written by an earlier calculation goes.
    LeaveRowConditions w;
    w.lvetype = r.rowlvetype;
    w.ttypes = QStringList{r.lvettype};
    w.taxyear = c.c2taxyear;
    w.period = c.c2period;
    // The reference keeps the removal to rows of this kind; a "C" row of the same period with
    // another reference stays.
    w.refer = r.lverefer;
    return b110removeltran(w) >= 0;
}

// The caller must have filled the leave registers first, as b115writecill does; nothing is set
// here.
bool b116postltran()
{
    const Context& c = ctx();
    const PayRun& r = payrun();
    try {
        RunTransaction run;
        b112writeltran();
        run.commit();
        return true;
    } catch (const DbError&) {
        reportPostError(c.m1number, r.rowlvetype, r.lvettype);
        return false;
    }
}

// The table must already stand on the wanted row. The registers overwritten here include those
// b115writecill fills for posting, so reading a row between filling and posting would change what
// is written. The period goes to the context, the rest to payrun().
void b94ltranfields()
{
    Context& c = ctx();
    PayRun& r = payrun();
    Table& t = dm().qvltrantbl;
    r.lvefrom = t.field("l3from").asString().trimmed();
    r.rowlvetype = t.field("l3lvetype").asString().trimmed();
    c.rowperiod = t.field("l3period").asInteger();
    r.lvedatefrom = t.field("l3datefrom").asString().trimmed();
    r.lveto = t.field("l3to").asString().trimmed();
    r.lvettype = t.field("l3ttype").asString().trimmed();
    r.lveqty = t.field("l3qty").asFloat();
    r.lvecomment = t.field("l3comment").asString().trimmed();
    r.lverefer = t.field("l3refer").asString().trimmed();
}

} // namespace qv
