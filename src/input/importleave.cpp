// The leave types of the standard import:
//   "K" normal leave taken this period, from a list of days with from and to dates, valued at the
//       employee's leave rate (minus days x rate, in cents);
//   "&" a leave journal of days dated on the current pay date;
//   "%" the leave allowance of the open pay period (a closed period keeps the one it stored).
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace qv::import {

namespace {

using importhelpers::yearFirst;

// The current pay date as "dd/mm/yyyy" ("" when it is not set).
QString payDate()
{
    const QDate d = shortTextToDate(ctx().c2paydate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

inline const QString kNoPayDate = QStringLiteral("The pay date of the period is not set: the leave cannot be dated.");

// ---- "K" ----
// pay point, employee number, days taken, from date, to date, reference, comment, name, one more.

QString prepareLeaveTaken(Job& job)
{
    if (ctx().c2hpday <= 0) return kHoursPerDay;   // the leave rate needs the hours of a day
    job.opt.pptIncluded = true;                    // the file always begins with the pay point
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select P1PPT from QVPPT where P1COMP = ?"), {job.comp});
    while (q.next()) job.ppts.insert(q.value(0).toString().left(3));
    return QString();
}

// The employee's leave rate as the leave capture screen works it out.
long double leaveRate(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    d200prate();
    d220lrate();
    return c.m1lrate;
}

void checkLeaveTaken(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    if (!job.ppts.contains(p.ppt)) return p.skip(QStringLiteral("pay point ") + p.ppt.trimmed() + QStringLiteral(" not on file"));
    long double days = 0;
    if (!readAmount(f, p, days, true)) return;
    const QString fromText = f.next(), toText = f.next();
    const QString refer = f.next().left(7), comment = f.next().left(40);
    if (fromText.isEmpty()) return p.skip(QStringLiteral("no from date"));
    const auto from = importDate(fromText);
    if (!from) return p.refuse(quotedText(fromText) + QStringLiteral(" is not a date"));
    const auto to = toText.isEmpty() ? std::optional<QString>(QString()) : importDate(toText);
    if (!to) return p.refuse(quotedText(toText) + QStringLiteral(" is not a date"));
    if (days == 0) return p.skip(QStringLiteral("0 days"));
    p.key = QStringLiteral("from date ") + *from;   // the row's key: a second line would replace it
    const Context& c = ctx();
    const double value = double(-b10cents(days * leaveRate(e.number)));
    const QVariantList binds{job.comp,  e.number, c.c2taxyear, c.c2period, yearFirst(*from), *from,   *to,
                             *from,     c.c2taxyear, double(-days), value, comment,    refer};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update or insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3DATEFROM, "
                               "L3TO, L3PAYDATE, L3SEM, L3ACTYEAR, L3QTY, L3VALUE, L3TDESC, L3LDESC, L3COMMENT, L3REFER) "
                               "values (?, ?, ?, ?, 'LE', 'T', ?, ?, ?, ?, '1', ?, ?, ?, 'Leave Taken', 'Normal Leave', ?, ?) "
                               "matching (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM)"),
                binds);
    });
}

// ---- "&" ----
// [pay point], employee number, days, one more.

QString prepareJournal(Job&) { return payDate().isEmpty() ? kNoPayDate : QString(); }

void checkJournal(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    long double days = 0;
    if (!readAmount(f, p, days)) return;
    const Context& c = ctx();
    const QString date = payDate();
    const QVariantList binds{job.comp, e.number, c.viewyear, c.c2period, yearFirst(date), date, date, date, date.right(4).toInt(),
                             double(b09fourdec(days))};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update or insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3DATEFROM, "
                               "L3TO, L3PAYDATE, L3SEM, L3ACTYEAR, L3QTY, L3TDESC, L3LDESC, L3COMMENT) "
                               "values (?, ?, ?, ?, 'LE', 'J', ?, ?, ?, ?, '1', ?, ?, 'Journal', 'Normal Leave', 'Excel Input') "
                               "matching (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM)"),
                binds);
    });
}

// ---- "%" ----
// [pay point], employee number, allowance amount, one more. For the period the operator chose (by
// default the last of the period range, of the tax year viewed). A period the pay update closed
// keeps the leave allowance it stored in the history: that figure is already in the leave due and
// the returns made since, so a line for it is refused and the whole file with it. The open period
// (the current one of the current tax year) has no history yet: its leave allowance is the
// employee's money record's, which the pay run takes and the pay update stores with the period.

void checkLeaveAllowance(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    long double amt = 0;
    if (!readAmount(f, p, amt)) return;
    const Context& c = ctx();
    const int period = job.opt.period > 0 ? job.opt.period : c.toperiod;
    const int year = job.opt.year > 0 ? job.opt.year : c.viewyear;
    const QString periodText = QStringLiteral("period %1 of %2").arg(period).arg(year);
    const bool closed = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVTRAN where T1COMP = ? and T1NUMBER = ? and T1YEAR = ? and T1PERIOD = ?"),
                                             {job.comp, e.number, year, period})
                            .toInt()
                        > 0;
    if (closed)
        return p.refuse(periodText + QStringLiteral(" is closed: its leave allowance stays as the pay update stored it; only the open period (%1 of %2) takes one")
                                         .arg(c.c2period)
                                         .arg(c.c2taxyear));
    if (year != c.c2taxyear || period != c.c2period) return p.skip(QStringLiteral("no pay in ") + periodText);
    const bool hasMoney = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVMONEY where M2COMP = ? and M2NUMBER = ?"), {job.comp, e.number})
                              .toInt()
                          > 0;
    if (!hasMoney) return p.skip(QStringLiteral("no money record"));
    const QVariantList binds{double(b10cents(amt)), job.comp, e.number};
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update QVMONEY set M2LVEALLOW = ? where M2COMP = ? and M2NUMBER = ?"), binds);
    });
}

} // namespace

const TypeOps* leaveOps(QChar letter)
{
    // Each line writes a row a second line of the same employee (and from date) would replace.
    const auto oneLineEach = [](TypeOps t) {
        t.oneLineEach = true;
        return t;
    };
    static const TypeOps taken = oneLineEach({prepareLeaveTaken, checkLeaveTaken, nullptr});
    static const TypeOps journal = oneLineEach({prepareJournal, checkJournal, nullptr});
    static const TypeOps allowance = oneLineEach({nullptr, checkLeaveAllowance, nullptr});
    switch (letter.unicode()) {
    case 'K': return &taken;
    case '&': return &journal;
    case '%': return &allowance;
    default: return nullptr;
    }
}

} // namespace qv::import
