// The arrears take-on: the position of an employee and the save with the control totals.
#include "input/arrears.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "payroll/records/tranreads.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using inputhelpers::db;

// Adds to the total already held for this pay point, tax year and period, so the caller passes a
// difference, not a new balance. A missing row is inserted with the change as its first value; a
// null total counts as 0.
void addControlArrears(const QString& ppt, double change)
{
    const Context& c = ctx();
    // The order follows the placeholders of the where text and the first four insert columns; the
    // change goes before the key in the update and after it in the insert.
    const QVariantList key{c.c2comp, ppt, c.c2taxyear, c.c2period};
    const QString where = QStringLiteral(" where C7COMP = ? and C7PPT = ? and C7TAXYEAR = ? and C7PERIOD = ?");
    if (db().scalar(QStringLiteral("select count(*) from QVCOTOTS") + where, key).toInt() > 0)
        db().exec(QStringLiteral("update QVCOTOTS set C7ARREARS = coalesce(C7ARREARS, 0) + ?") + where, QVariantList{change} + key);
    else
        db().exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7ARREARS) values (?, ?, ?, ?, ?)"),
                  key + QVariantList{change});
}

} // namespace

std::pair<double, double> storedArrears(const QString& number)
{
    QSqlQuery q = db().exec(QStringLiteral("select M1ARREARS, M1PDNOW from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {ctx().c2comp, number});
    // An employee without a row gives the same zeros as one with nothing owed, so the caller
    // cannot tell them apart.
    if (!q.next()) return {0, 0};
    return {q.value(0).toDouble(), q.value(1).toDouble()};
}

bool arrearsHistoryExists()
{
    // The answer is not returned by these routines but read from the shared registers, so it has
    // to be picked up straight after them.
    b140startarr();
    b134anyarrears();
    return tranregs().anyarrears == QLatin1String("Y");
}

// The balance routines take their input from the context and the shared registers, so the employee
// is put in there for the calculation. The three context fields are put back at the end; the
// registers keep this employee's figures.
ArrearsPosition arrearsPosition(const QString& number, double initial, double paidnow)
{
    Context& c = ctx();
    TranRegisters& r = tranregs();
    ArrearsPosition p;
    p.initial = initial;
    p.paidnow = paidnow;
    QSqlQuery q = db().exec(QStringLiteral("select M1CURRENT, M1EXEMP, M1NET from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {c.c2comp, number});
    const bool found = q.next();
    const QString saved = c.m1number, current = c.m1current, exemp = c.m1exemp;
    c.m1number = number;
    // No row means empty codes and a net pay of 0, which also keeps showCurrent false.
    c.m1current = found ? q.value(0).toString().trimmed() : QString();
    c.m1exemp = found ? q.value(1).toString().trimmed() : QString();
    r.periodnet = found ? q.value(2).toDouble() : 0;
    r.arrearsbf = initial;
    r.paidnow = paidnow;
    b140startarr();
    b137arrearbal();
    // Has to be worked out before the context fields are put back below, since it reads this
    // employee's codes from them.
    p.showCurrent = c.m1current == QLatin1String("Y") && c.p7flag87 == QLatin1String("Y")
                    && (c.m1exemp == QLatin1String("N") || c.m1exemp == QLatin1String("E"));
    p.currentnet = p.showCurrent ? r.periodnet : 0;
    p.extranet = r.arrearsnet;
    p.paidtodate = r.paidback;
    p.outstanding = r.outstanding;
    c.m1number = saved;
    c.m1current = current;
    c.m1exemp = exemp;
    return p;
}

QString saveArrears(const QString& number, double initial, double paidnow)
{
    Context& c = ctx();
    if (number.trimmed().isEmpty()) {
        dialogs().message(kArrearsEmployee);
        return QStringLiteral("edtempno");
    }
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kArrearsEnquiryOnly);
        return QStringLiteral("edtempno");
    }
    if (majorRunLocked()) return QStringLiteral("-");
    const bool fixed = arrearsHistoryExists();
    Tqvdtm& d = dm();
    // Edits still waiting in the open tables are posted first, so that the select below reads them
    // as stored.
    for (Table* t : {&d.qvmastertbl, &d.qvcototstbl})
        if (t->isActive()) t->postPending();
    try {
        RunTransaction run;
        QSqlQuery q = db().exec(QStringLiteral("select M1ARREARS, M1PPT from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {c.c2comp, number});
        // Thrown inside the try, so a missing employee ends in the same refresh and error message
        // as a database failure.
        if (!q.next()) throw DbError(QStringLiteral("Employee ") + number + QStringLiteral(" is not on file."));
        const double stored = q.value(0).toDouble();
        const QString ppt = q.value(1).toString().left(3);
        q.finish();
        // With history present the typed initial is ignored and the change comes out as 0.
        // Otherwise, with 100 stored and 150.004 typed, now is 150 and the change 50; saving the
        // same again finds 150 stored and leaves the totals alone.
        const double now = fixed ? stored : double(b10cents((long double)initial));
        db().exec(QStringLiteral("update QVMASTER set M1ARREARS = ?, M1PDNOW = ? where M1COMP = ? and M1NUMBER = ?"), {now, paidnow, c.c2comp, number});
        const double change = double(b10cents((long double)now - stored));
        if (change != 0) {
            addControlArrears(ppt, change);
            // Pay point 999 takes the change as well; without the test an employee placed on 999
            // would be counted twice.
            if (ppt != QLatin1String("999")) addControlArrears(QStringLiteral("999"), change);
        }
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        for (Table* t : {&d.qvmastertbl, &d.qvcototstbl})
            if (t->isActive()) t->refresh();
        dialogs().error(QStringLiteral("The arrears of employee ") + number + QStringLiteral(" were not saved: ") + e.message());
        return QStringLiteral("-");
    }
    for (Table* t : {&d.qvmastertbl, &d.qvcototstbl})
        if (t->isActive()) t->refresh();
    // The copies in memory follow only after the commit, so a failed save leaves them as they
    // were.
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    return QString();
}

HelpPanel j03arrears1()
{
    HelpPanel p;
    p.title = QStringLiteral("Arrears Owing to Staff from Past Pay Days");
    p.positions = 9;
    p.width = 660;
    p.top = 4;
    p.left = 520;
    auto at = [&p](int position, const QString& heading, const QString& line) {
        // Positions count from 1 and the arrays from 0, so position 9 fills element 8. An empty
        // heading marks a line that carries on the topic above it.
        p.headings[size_t(position - 1)] = heading;
        p.lines[size_t(position - 1)] = line;
    };
    at(1, QStringLiteral("Initial Set Up    "), QStringLiteral("Set the unusual company flag that records arrears in wage payments to Yes"));
    at(2, QString(), QStringLiteral("Enter the first pay period for arrears, then capture each employee's amount owed on this screen"));
    at(3, QStringLiteral("Monthly Procedure "), QStringLiteral("Run pay generation as usual"));
    at(4, QString(), QStringLiteral("Check the net pay and the arrears owing on the Monetary Details screen"));
    at(5, QString(), QStringLiteral("Enter here the amount to be paid back to each employee this month"));
    at(6, QString(), QStringLiteral("Print the Arrears Report to see what is still owed"));
    at(7, QStringLiteral("Excel Input       "), QStringLiteral("Create the standard Excel input file and import it with the type Arrears or Arrears Payments"));
    at(8, QString(), QStringLiteral("Run pay generation again after an import"));
    at(9, QStringLiteral("Pay Update"), QStringLiteral("The pay update updates the arrears balance and clears the payment for the next period"));
    return p;
}

} // namespace qv
