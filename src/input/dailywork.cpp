// Daily work by cost centre: the day register, the cost centres' rates and the save of a quantity.
#include "input/dailywork.h"

#include "common/text.h"
#include "common/boxkey.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using inputhelpers::db;

// Day 0 stands for "never set"; dailyDay() turns it into 1 on reading, so the register itself
// needs no start value.
struct DayRegister {
    int day = 0;
};

// The session owns the register and hands back the same object on each call, so a day written
// through this reference is the one later reads see.
DayRegister& dayRegister() { return currentSession().kept<DayRegister>(); }

} // namespace

int dailyDay()
{
    const int d = dayRegister().day;
    return d < 1 ? 1 : d;
}

void setDailyDay(int day) { dayRegister().day = day; }

// 0 can serve as the refusal because valid days start at 1. Blank text fails the conversion as
// "12.5" does and gets the message, while "31" converts and comes back as 0 silently.
int readDailyDay(const QString& text)
{
    bool whole = false;
    const int day = text.trimmed().toInt(&whole);
    if (!whole) {
        dialogs().message(kDailyDayWhole);
        return 0;
    }
    return day >= 1 && day <= kDailyLastDay ? day : 0;
}

// The code is filled in even when the centre is not on file, so a caller can still name it; the
// other fields then keep their defaults, and isTask() is false.
DailyCostCentre dailyCostCentre(const QString& code)
{
    DailyCostCentre out;
    out.code = boxKey(code, KeyKind::CostCentre);   // a typed code or a stored key, in its stored form
    QSqlQuery q = db().exec(QStringLiteral("select C1DESC, C1UNIT, C1TASK, C1CBUDG, C1MBUDG, C1YBUDG from QVCOST where C1COMP = ? and C1COST = ?"),
                            {ctx().c2comp, out.code});
    // An empty code counts as not found whatever the query returned.
    if (out.code.isEmpty() || !q.next()) return out;
    out.found = true;
    out.desc = q.value(0).toString().trimmed();
    out.unit = q.value(1).toString().trimmed();
    out.task = q.value(2).toString().trimmed();
    // Read by position: the select list puts C1CBUDG (quantity) before C1MBUDG (amount), and both
    // must change together.
    out.taskQty = q.value(3).toDouble();
    out.taskAmt = q.value(4).toDouble();
    out.taskRate = q.value(5).toDouble();
    return out;
}

bool dailyAnyTask()
{
    return db().scalar(QStringLiteral("select count(*) from QVCOST where C1COMP = ? and C1TASK = 'Y' and C1COST <> 'zzzzzz'"), {ctx().c2comp}).toInt()
           > 0;
}

QString dailyQtyCaption(const DailyCostCentre& c, const QString& timeUnit)
{
    if (c.task != QLatin1String("N")) return QStringLiteral("Quantity");
    return timeUnit == QLatin1String("D") ? QStringLiteral("Days") : QStringLiteral("Hours");
}

QString dailyRateCaption(const DailyCostCentre& c, const QString& timeUnit)
{
    if (c.task != QLatin1String("N")) return QStringLiteral("Task Rate");
    return timeUnit == QLatin1String("D") ? QStringLiteral("Daily Rate") : QStringLiteral("Hourly Rate");
}

double dailyShownRate(const DailyCostCentre& c, double employeeRate) { return c.isTask() ? c.taskRate : employeeRate; }

// Works from the task amount and quantity, not from the taskRate that dailyShownRate() gives. With
// amount 50 for a task quantity of 4, a typed 3 gives 3 x 50 / 4 = 37.5. Multiplying first in long
// double leaves the rounding to the one b10cents() call at the end.
double dailyGuideValue(double qty, const DailyCostCentre& c, double employeeRate)
{
    long double v = 0;
    if (c.isTask())
        v = c.taskQty > 0 ? (long double)qty * c.taskAmt / c.taskQty : 0;
    else
        v = (long double)qty * employeeRate;
    return double(b10cents(v));
}

std::vector<DailyRow> dailyRows(const QString& number)
{
    std::vector<DailyRow> out;
    QSqlQuery q = db().exec(QStringLiteral("select D9DAY, D9COST, D9QTY, D9AMT, D9SPLIT from QVDAYMAN where D9COMP = ? and D9NUMBER = ? "
                                           "order by D9DAY, D9COST"),
                            {ctx().c2comp, number});
    // Only trailing spaces are dropped from the cost centre, as leading ones belong to a
    // right-justified key.
    while (q.next())
        out.push_back({q.value(0).toInt(), withoutTrailingSpace(q.value(1).toString()), q.value(2).toDouble(), q.value(3).toDouble(),
                       q.value(4).toString().trimmed()});
    return out;
}

// The cost centre is compared as passed, so it must be in the stored form that dailyCostCentre()
// returns in `code`.
double dailyQty(const QString& number, int day, const QString& cost)
{
    return db().scalar(QStringLiteral("select D9QTY from QVDAYMAN where D9COMP = ? and D9NUMBER = ? and D9DAY = ? and D9COST = ?"),
                       {ctx().c2comp, number, day, cost})
        .toDouble();
}

// Day and cost centre are written as passed: the caller brings a day accepted by readDailyDay()
// and a key in stored form.
QString saveDailyQty(const QString& number, int day, const QString& cost, double qty)
{
    Context& c = ctx();
    if (number.trimmed().isEmpty()) return QStringLiteral("-");
    if (majorRunLocked()) return QStringLiteral("-");
    const double value = double(b10cents((long double)qty));
    try {
        RunTransaction run;
        // Counting first picks between update and insert. The insert names no D9AMT or D9SPLIT, so
        // a new row carries no value until a valuation writes one.
        const int rows = db().scalar(QStringLiteral("select count(*) from QVDAYMAN where D9COMP = ? and D9NUMBER = ? and D9DAY = ? and D9COST = ?"),
                                     {c.c2comp, number, day, cost})
                             .toInt();
        if (rows > 0)
            db().exec(QStringLiteral("update QVDAYMAN set D9QTY = ? where D9COMP = ? and D9NUMBER = ? and D9DAY = ? and D9COST = ?"),
                      {value, c.c2comp, number, day, cost});
        else
            db().exec(QStringLiteral("insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9QTY) values (?, ?, ?, ?, ?)"),
                      {c.c2comp, number, day, cost, value});
        // In the same transaction as the quantity, so a changed quantity is never stored while the
        // flags still call the company's pay and daily work up to date.
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N', P7FLAG111 = 'N' where P7COMP = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        // The transaction object is already destroyed when the handler runs, so the refresh shows
        // the rows as they stand without this save.
        if (dm().qvdaymantbl.isActive()) dm().qvdaymantbl.refresh();
        dialogs().error(QStringLiteral("Cost Centre - ") + cost.trimmed() + QStringLiteral(" Day = ") + QString::number(day)
                        + QStringLiteral(" Invalid Update for Employee Number ") + number + QLatin1Char('\n') + e.message());
        return QStringLiteral("-");
    }
    if (dm().qvdaymantbl.isActive()) dm().qvdaymantbl.refresh();
    // The context's copies of the flags change only after the commit; set earlier, they would
    // differ from QVPARAM when a save fails.
    c.p7flag87 = c.salgenread = QStringLiteral("N");
    c.p7flag111 = QStringLiteral("N");
    return QString();
}

} // namespace qv
