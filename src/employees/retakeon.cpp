// Taking an accidentally deleted employee on again.
#include "employees/retakeon.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/passwords.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeecreate.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "employees/employeesave.h"
#include "employees/employeetakeon.h"
#include "employees/employeehelpers.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

using employeehelpers::cut;

// Only blanks at the right end go. Leading blanks must stay, because a stored number such as "
// 12" is right-justified and its blanks are part of the key.
QString trimmedRight(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// Runs inside runEmployeeSave, called by recreateDeletedEmployee after its checks. It fills the
// context as the current employee, has f25createmaster make the master row from it, then completes
// the master, pay-point index and date data. The order matters, since the later steps look up or
// work on rows made by the earlier ones.
void writeRetakeOn(const RetakeOnEntry& e)
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    c.m1number = e.number;
    c.m1name = cut(e.surname, 35);
    c.m1first = cut(e.first, 30);
    c.m1midname.clear();
    c.m1nickname.clear();
    c.m1ppt = e.ppt;
    c.c7ppt = e.ppt;
    c.m1cost = e.cost;
    c.m1grade = e.grade;
    c.m1inits = c.m1first.isEmpty() ? QString() : c.m1first.left(1);
    c.m1absent = N;
    c.m1current = Y;
    c.m1sex = QStringLiteral("M");
    c.m1pinno.clear();
    c.d3birth.clear();
    c.d3start.clear();
    c.d3end.clear();
    f25createmaster();

    Table& m = d.qvmastertbl.ensureOpen();
    // The new row is looked up again before it is edited, because edit works on the row the table
    // stands on. When f25createmaster left no such row, the throw ends the save before another
    // employee's row could be changed.
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, e.number}, Locate::CaseInsensitive))
        throw DbError(QStringLiteral("Employee Number ") + e.number + QStringLiteral(" was not created"));
    m.edit();
    m.field("m1grade").setString(e.grade);
    m.field("m1inits").setString(c.m1inits);
    m.field("m1name").setString(c.m1name);
    m.field("m1first").setString(c.m1first);
    m.post();

    // The pay-point index row: the surviving one takes the names, else a new one is written.
    Table& pm = d.qvpmastertbl.ensureOpen();
    // A surviving index row keeps its own p5cost and p5grade; only the names and the three status
    // flags below are written to it. A new row needs its key, cost centre and grade as well.
    if (pm.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, e.ppt, e.number}, Locate::CaseInsensitive)) {
        pm.edit();
    } else {
        pm.insert();
        pm.field("p5comp").setString(c.c2comp);
        pm.field("p5ppt").setString(e.ppt);
        pm.field("p5number").setString(e.number);
        pm.field("p5cost").setString(e.cost);
        pm.field("p5grade").setString(QStringLiteral("0"));
    }
    // The names are held shorter here than in the master row: 25 and 20 characters against 35 and
    // 30. A surname of 30 characters is whole in the master and loses its last five here.
    pm.field("p5name").setString(cut(e.surname, 25));
    pm.field("p5firstname").setString(cut(e.first, 20));
    pm.field("p5current").setString(Y);
    pm.field("p5absent").setString(N);
    pm.field("p5exemp").setString(N);
    pm.post();

    // The leaver data (none: he is current again), on the rows just written.
    m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, e.number}, Locate::CaseInsensitive);
    d87storedate();

    c.p7flag87 = N;
    a70salgen();
}

} // namespace

// Only reads. `found` is emptied first and filled after the last refusal, so a refusal leaves it
// empty. It serves the first lookup as well as the repeated check in recreateDeletedEmployee.
QString findDeletedEmployee(const QString& typed, DeletedEmployee& found)
{
    Context& c = ctx();
    found = {};
    if (typed.trimmed().isEmpty())
        return kRetakeNoNumber;
    const QString typedNumber = a24rspacejustify(typed.trimmed(), 5);
    Database& db = dm().ibquorin;
    // A number is one employee whatever the case of its letters ("a1" is "A1").
    if (db.scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and upper(M1NUMBER) = upper(?)"), {c.c2comp, typedNumber})
            .toInt()
        > 0)
        return kRetakeExists;
    // His last history row of this company; he comes back under the number as it was stored.
    QSqlQuery h = db.exec(QStringLiteral("select first 1 T1PPT, T1YEAR, T1NUMBER from QVTRAN where T1COMP = ? and upper(T1NUMBER) = upper(?) "
                                         "order by T1YEAR desc, T1PERIOD desc"),
                          {c.c2comp, typedNumber});
    // The newest year wins, then the newest period within it: period 2 of 2021 comes before period
    // 12 of 2020.
    if (!h.next())
        return kRetakeNoDetails;
    // Trailing blanks are dropped before the padding, otherwise "12   " would already fill five
    // places and stay left-justified. It becomes "   12", the form the index row is looked up by
    // below.
    const QString number = trimmedRight(h.value(2).toString()).rightJustified(5, QLatin1Char(' '));
    found.number = number;
    found.ppt = trimmedRight(h.value(0).toString());
    found.year = h.value(1).toInt();
    // Defaults for an employee without an index row. The grade keeps its default even when the row
    // is found, as the query below does not read one.
    found.cost = c.firstcost;
    found.grade = c.firstgrade;
    QSqlQuery p = db.exec(QStringLiteral("select P5COST, P5NAME, P5FIRSTNAME from QVPMASTER "
                                         "where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
                          {c.c2comp, found.ppt, number});
    if (p.next()) {
        found.payMasterFound = true;
        found.cost = trimmedRight(p.value(0).toString());
        found.surname = trimmedRight(p.value(1).toString());
        found.first = trimmedRight(p.value(2).toString());
    }
    return QString();
}

// The number is filled only by a successful lookup, so an empty one means no employee was chosen.
// A first name is not asked for, but a surname is, which matters when no index row supplied one.
QString checkRetakeOn(const RetakeOnEntry& e)
{
    if (ctx().accesslevel == QLatin1String("E"))
        return kEnquireOnly;
    if (e.number.trimmed().isEmpty())
        return kRetakeNotChosen;
    if (e.surname.trimmed().isEmpty())
        return kTakeOnNoName;
    return QString();
}

bool recreateDeletedEmployee(const RetakeOnEntry& entry)
{
    const QString refusal = checkRetakeOn(entry);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    if (majorRunLocked())
        return false;
    // The number may have been taken meanwhile.
    DeletedEmployee again;
    // `again` only receives the lookup's result and is not used further; what gets written is the
    // entry as the caller passed it.
    const QString still = findDeletedEmployee(entry.number, again);
    if (!still.isEmpty()) {
        dialogs().message(still);
        return false;
    }
    const QString failure = runEmployeeSave([&] { writeRetakeOn(entry); });
    if (!failure.isEmpty()) {
        // A save that ended with kEmployeeSaveStopped gets no message here, but still counts as
        // not written.
        if (failure != kEmployeeSaveStopped)
            dialogs().message(QStringLiteral("Employee Number ") + entry.number.trimmed()
                              + QStringLiteral(" could not be saved: ") + failure);
        return false;
    }
    // m1number is set again before the read so that the context ends up on the employee just
    // created.
    ctx().m1number = entry.number;
    a80readmaster();
    return true;
}

} // namespace qv
