// The save and delete of a medical expense, each one run.
#include "input/mexp.h"

#include "common/context.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "payroll/calc/leavedue.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSqlQuery>
#include <functional>

namespace qv {

namespace {

using inputhelpers::db;

// Six placeholders, filled by mexpKey in this same order. The condition is appended to the count,
// the update and the delete, so all three address the same expense.
const QString kKey = QStringLiteral(" where m5comp = ? and m5number = ? and m5year = ? and m5period = ? and m5date = ? and m5refer = ?");

// The date and the reference are converted to their key form here, so callers pass them as typed
// and a save and a later delete reach the same row.
QVariantList mexpKey(const QString& number, int year, int period, const QString& date, const QString& refer)
{
    return {ctx().c2comp, number, year, period, leaveKeyDate(date), mexpRefer(refer)};
}

// Runs `write` with the pay-generated flag in one run; the flag in memory goes back on failure.
bool runWithPayFlag(const QString& number, const std::function<void()>& write)
{
    Context& c = ctx();
    // A rollback restores the database only, so the two values in memory are kept here and put
    // back by hand in the catch.
    const QString flag87 = c.p7flag87, salgenread = c.salgenread;
    try {
        RunTransaction run;
        write();
        // The flag is set before a70salgen runs, and the commit comes last, so the expense and
        // whatever that call writes are kept or undone together.
        c.p7flag87 = QStringLiteral("N");
        a70salgen();
        run.commit();
    } catch (const DbError& err) {
        c.p7flag87 = flag87;
        c.salgenread = salgenread;
        dialogs().error(QStringLiteral("Medical Expense Posting Error Employee Number ") + number + QLatin1Char('\n') + err.message());
        return false;
    }
    return true;
}

} // namespace

// "AB12" becomes eight blanks and "AB12"; a longer text loses what follows its twelfth character.
// The trimming comes first, so typed blanks do not use up the twelve.
QString mexpRefer(const QString& typed) { return typed.trimmed().left(12).rightJustified(12, QLatin1Char(' ')); }

// For 2023, month 7 gives 1 and month 8 gives 2; for 2024 the change falls between 3 and 4. Years
// not named here give 1 in each month.
int mexpSemester(int viewyear, int paymonth)
{
    if ((viewyear == 2024 && paymonth > 3) || ((viewyear == 2022 || viewyear == 2023) && paymonth > 7))
        return 2;
    return 1;
}

QStringList mexpPeriods(int updates)
{
    QStringList out;
    // Three updates give "1" to "4", and none gives just "1".
    for (int p = 1; p <= updates + 1; ++p)
        out << QString::number(p);
    return out;
}

QString mexpCurrencyText(const QString& letter, const QString& p7flag122)
{
    QString l = letter.trimmed();
    if (l.isEmpty())
        l = p7flag122 == QLatin1String("A") ? QStringLiteral("N") : QStringLiteral("R");
    // After the default for an empty letter, "R" alone reads as ZWG and any other letter as US$.
    return l == QLatin1String("R") ? QStringLiteral("ZWG") : QStringLiteral("US$");
}

QString mexpCurrencyLetter(const QString& text) { return text == QLatin1String("US$") ? QStringLiteral("N") : QStringLiteral("R"); }

QString saveMedicalExpense(const MedExpense& e)
{
    Context& c = ctx();
    Dialogs& d = dialogs();
    if (c.accesslevel == QLatin1String("E")) {
        d.message(kMexpEnquiryOnly);
        return QStringLiteral("edtempno");
    }
    if (e.number.trimmed().isEmpty()) {
        d.message(QStringLiteral("Please Enter an Employee Number"));
        return QStringLiteral("edtempno");
    }
    if (e.refer.trimmed().isEmpty()) {
        d.message(QStringLiteral("Please Enter Reference Number"));
        return QStringLiteral("edtrefer");
    }
    // Only zero is refused; a negative amount goes through.
    if (e.amount == 0) {
        d.message(QStringLiteral("Please Enter Amount"));
        return QStringLiteral("edtamt");
    }
    if (majorRunLocked())
        return QStringLiteral("-");
    // The pay date may hold dashes or slashes, so "31-08-2023" is read as "31/08/2023". A date
    // that does not parse has month 0, which gives semester 1.
    const QDate pay = QDate::fromString(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')), QStringLiteral("dd/MM/yyyy"));
    const QVariantList key = mexpKey(e.number, e.year, e.period, e.date, e.refer);
    // This order matches both the set list of the update and the first six columns of the insert.
    // With the key placed after the fields, the same twelve binds serve either statement.
    const QVariantList fields{e.amount, e.medaid.trimmed(), QString::number(mexpSemester(e.year, pay.month())), c.c2taxyear,
                              e.date.trimmed(), mexpCurrencyLetter(e.currency)};
    const bool ok = runWithPayFlag(e.number, [&] {
        // Counted inside the run that then writes, so the choice between update and insert belongs
        // to the same transaction.
        const int found = db().scalar(QStringLiteral("select count(*) from qvmedexp") + kKey, key).toInt();
        if (found > 0) {
            db().exec(QStringLiteral("update qvmedexp set m5amt = ?, m5medaid = ?, m5sem = ?, m5actyear = ?, m5datefrom = ?, m5curr = ?") + kKey,
                      fields + key);
        } else {
            db().exec(QStringLiteral("insert into qvmedexp (m5amt, m5medaid, m5sem, m5actyear, m5datefrom, m5curr, m5comp, m5number, "
                                     "m5year, m5period, m5date, m5refer) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      fields + key);
        }
    });
    return ok ? QString() : QStringLiteral("-");
}

bool deleteMedicalExpense(const QString& number, int year, int period, const QString& date, const QString& refer)
{
    if (ctx().accesslevel == QLatin1String("E"))
        return false;
    if (majorRunLocked())
        return false;
    // The number of rows removed is not looked at: a key that matches nothing still sets the flag
    // and returns true.
    return runWithPayFlag(number, [&] {
        db().exec(QStringLiteral("delete from qvmedexp") + kKey, mexpKey(number, year, period, date, refer));
    });
}

} // namespace qv
