// The import types of the standard import: what each reads from a line and what it writes.
#include "common/amounts.h"
#include "common/context.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "input/importjob.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payrun.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace qv::import {

QString quotedText(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

// On false the plan already holds the skip or the refusal, so a caller only has to return. An
// empty field is a skip, or a valid 0 when emptyIsZero is set; text that is not a plain number is
// refused.
bool readAmount(LineFields& f, Plan& p, long double& v, bool emptyIsZero)
{
    const QString t = f.next();
    if (t.isEmpty()) {
        if (emptyIsZero) {
            v = 0;
            return true;
        }
        p.skip(QStringLiteral("no value"));
        return false;
    }
    const auto n = plainNumber(t);
    if (!n) {
        p.refuse(quotedText(t) + QStringLiteral(" is not a plain number within 999,999,999.99"));
        return false;
    }
    v = *n;
    return true;
}

namespace {

using Rows = std::vector<std::pair<int, int>>;

// Same contract as readAmount: false means the skip is already recorded and the caller just
// returns.
bool readText(LineFields& f, Plan& p, QString& v)
{
    v = f.next();
    if (v.isEmpty()) {
        p.skip(QStringLiteral("no value"));
        return false;
    }
    return true;
}

// Writes assignments to the employee's master row.
std::function<void(Database&)> masterWrite(const QString& comp, const QString& number, const QString& assignments, QVariantList binds)
{
    // The write runs after the check pass, so everything it needs is captured by value. The two
    // key values are appended behind the caller's binds to match the order of the question marks,
    // which is why the lambda is mutable. Run each returned function only once: a second call
    // would append the keys again.
    return [=](Database& db) mutable {
        binds << comp << number;
        db.exec(QStringLiteral("update QVMASTER set ") + assignments + QStringLiteral(" where M1COMP = ? and M1NUMBER = ?"), binds);
    };
}

// Sets the named columns of the employee's QVMONEY row and creates the row when there is none. The
// values must come in the order of the columns, one for each.
void moneyWrite(Database& db, const QString& comp, const QString& number, const QString& columns, const QVariantList& values)
{
    // The columns are counted by their commas: "M2NSSAE, M2NSSAC" has one comma, so n is 2 and the
    // statement gets four question marks, two for the key and two for the values.
    const int n = int(columns.count(QLatin1Char(','))) + 1;
    QVariantList binds{comp, number};
    binds += values;
    db.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, ") + columns + QStringLiteral(") values (?, ?")
                + QStringLiteral(", ?").repeated(n) + QStringLiteral(") matching (M2COMP, M2NUMBER)"),
            binds);
}

Rows rowsOf(Database& db, const QString& sql, const QString& comp, const QString& number)
{
    Rows rows;
    QSqlQuery q = db.exec(sql, {comp, number});
    while (q.next()) rows.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    return rows;
}

// Reads the lines of the whole company in one query, grouped by employee number. The statement
// must select number, slot and code in that order and take the company as its single parameter.
void loadSlots(Database& db, const QString& sql, const QString& comp, QHash<QString, Rows>& into)
{
    QSqlQuery q = db.exec(sql, {comp});
    while (q.next()) {
        // The hash is looked up by Employee::number later, so the key must have the same form.
        // Blanks are cut only down to five characters: "12345   " becomes "12345", while a short
        // number keeps the blanks that fill its five places.
        QString number = q.value(0).toString();   // a CHAR column comes back padded to its full width
        while (number.size() > 5 && number.endsWith(QLatin1Char(' '))) number.chop(1);
        into[number].emplace_back(q.value(1).toInt(), q.value(2).toInt());
    }
}

// Puts (slot, code) into simulated rows after the rows of the code are gone.
void placeRow(Rows& rows, int slot, int code)
{
    // Both the code's old row and any row in the target slot go, so a slot and a code each appear
    // once. With rows (1,5) and (2,7), placing code 7 in slot 3 leaves (1,5) and (3,7). The sort
    // restores the slot order in which loadSlots delivers the rows.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == code || r.first == slot; }), rows.end());
    rows.emplace_back(slot, code);
    std::sort(rows.begin(), rows.end());
}

// Takes a code out of the simulated rows of all employees, as the clearing will do in the
// database. Without this the check pass would count slots as taken that are free by the time the
// lines are written.
void dropCode(QHash<QString, Rows>& all, int code)
{
    for (Rows& rows : all)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == code; }), rows.end());
}

// ---- allowances ("A") ----

struct AllowCode {
    QString type;
    double bigrate = 0;
};

// An unknown code gives an empty type and a bigrate of 0, which allowanceFigures treats as a plain
// amount.
AllowCode allowCode(const Job& job, int code)
{
    const auto it = job.allowCodes.find(code);
    return it == job.allowCodes.end() ? AllowCode() : AllowCode{it->second.first, it->second.second};
}

// Codes 93 to 120 and 181 to 220 are left out altogether. Codes 121 to 180 depend on the type: 150
// is accepted as type "C" but not as type "L".
bool allowanceOffered(int code, const QString& type)
{
    return (code >= 1 && code <= 92) || (code >= 121 && code <= 180 && type != QLatin1String("L")) || (code >= 221 && code <= 407);
}

// True in exactly the cases where allowanceFigures divides or multiplies by c2hpday. The two
// conditions must be changed together, because allowanceRefusal relies on this one to stop a
// division by zero.
bool usesHoursPerDay(const QString& type)
{
    const Context& c = ctx();
    if (type != QLatin1String("C") && type != QLatin1String("L")) return false;
    if (c.c2timehd == c.c2leavehd) return false;
    return c.c2leavehd == QLatin1String("H") || (c.c2leavewa != QLatin1String("A") && c.c2leavewa != QLatin1String("B"));
}

bool isAutomatic(int code)
{
    const Context& c = ctx();
    return c.p7flag4 == QLatin1String("Y") && (code == c.p7acode1 || code == c.p7acode2 || code == c.p7acode3 || code == c.p7acode4);
}

// Why an allowance code cannot be imported ("" when it can).
QString allowanceRefusal(const Job& job, int code)
{
    // The lookup comes first because the later tests read the type through the iterator, which is
    // valid only for a code the company has.
    const auto it = job.allowCodes.find(code);
    if (it == job.allowCodes.end() || !allowanceOffered(code, it->second.first))
        return QStringLiteral("Allowance code ") + QString::number(code) + QStringLiteral(" is not one that can be imported");
    if (isAutomatic(code)) return kAutomaticAllowance;
    if (usesHoursPerDay(it->second.first) && ctx().c2hpday <= 0) return kHoursPerDay;
    return QString();
}

// Quantity and amount of an allowance value; false when nothing is to be written.
bool allowanceFigures(const AllowCode& a, double rate, long double value, long double& qty, long double& amt)
{
    const Context& c = ctx();
    const QString& t = a.type;
    // For these types the value is a quantity paid at the employee's own rate; the bigrate plays
    // no part.
    if (t == QLatin1String("U") || t == QLatin1String("R")) {
        qty = value;
        amt = rate * qty;
    } else if (t == QLatin1String("C") || t == QLatin1String("L")) {
        qty = value;
        amt = qty * rate;
        // The amount is converted only when the two settings differ. A value of 16 at a rate of 20
        // gives 320; with c2leavehd "H" and 8 hours per day this becomes 40. The quantity stays as
        // it was in the file.
        if (c.c2timehd != c.c2leavehd) {
            if (c.c2leavehd == QLatin1String("H"))
                amt = amt / c.c2hpday;
            else if (c.c2leavewa != QLatin1String("A") && c.c2leavewa != QLatin1String("B"))
                amt = amt * c.c2hpday;
        }
    } else if (t == QLatin1String("O") || (a.bigrate != 0 && a.bigrate != 1)) {
        // The ceiling holds for this branch alone, and exactly 10000 still passes. The quantity is
        // paid at the code's bigrate and not at the employee's rate: 10 at 1.5 gives 15.00.
        if (value > 10000) return false;
        qty = value;
        amt = qty * a.bigrate;
    } else {
        // What is left, including a bigrate of 0 or 1, takes the value as the amount itself and
        // stores no quantity.
        amt = value;
        qty = 0;
    }
    amt = b10cents(amt);   // a rate times a quantity is paid in cents
    return true;
}

// Loads the company's codes before judging the chosen one, since allowanceRefusal looks it up in
// job.allowCodes. The earnings lines are loaded last, as the starting point for the simulated
// slots.
QString prepareAllowance(Job& job)
{
    Database& db = dm().ibquorin;
    job.earnLimit = ctx().p7flag52 == QLatin1String("Y") ? 20 : 10;
    QSqlQuery q = db.exec(QStringLiteral("select A1ALLOW, A1TYPE, A1BIGRATE, A1NSTFLAG from QVALLOW where A1COMP = ?"), {job.comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        job.allowCodes[code] = {q.value(1).toString().trimmed(), q.value(2).toDouble()};
        const QString currency = q.value(3).toString().trimmed();
        // Every mark other than empty or "N" puts the code among the US$ codes, which
        // currencyColumns consults for each line.
        if (!currency.isEmpty() && currency != QLatin1String("N")) job.usdCodes.insert(code);
    }
    if (!job.opt.all) {
        // A single chosen code is judged once, here. When all codes are imported each line names
        // its own, so checkAllowance makes the same test line by line.
        const QString why = allowanceRefusal(job, job.opt.code);
        if (!why.isEmpty()) return why;
    }
    loadSlots(db, QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW from QVEARN where E2COMP = ? order by E2NUMBER, E2SEQ"), job.comp, job.earn);
    // The chosen code is known now, so its rows can leave the simulation at once. With all codes
    // this has to wait until the file first names a code.
    if (job.opt.remove && !job.opt.all) dropCode(job.earn, job.opt.code);
    return QString();
}

// The earnings line of an employee's code in a slot the check pass has found free: the simulated
// rows take it now, and the write deletes the code's old row before the insert. The row carries the
// employee's cost centre and pay point and the current mark, as the pay screens write it.
std::function<void(Database&)> placeEarning(Job& job, const Employee& e, Rows& rows, int slot, int code, long double qty, long double amt,
                                            long double local = 0, long double usd = 0)
{
    // This must be asked before placeRow, which adds the code to the rows and would make the
    // answer always true.
    const bool hadCode = std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.second == code; });
    placeRow(rows, slot, code);
    // The check pass has walked the lines as the write pass will leave them (the clearing and the
    // file's earlier lines included), so the slot is written as planned; were it taken after all,
    // the insert fails on the line's key and the whole run is undone.
    const QString comp = job.comp, number = e.number, cost = e.cost, ppt = e.ppt;
    const double q = double(qty), a = double(amt), l = double(local), u = double(usd);
    return [=](Database& db) {
        // The old row is found by its code and not by its slot, as it may sit in a different slot
        // from the new one.
        if (hadCode) db.exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ?"), {comp, number, code});
        QSqlQuery& ins = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT, E2RTGSAMT, E2NTSAMT, "
                                                    "E2COST, E2PPT, E2CURR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y')"));
        // The values are bound by position, so their order must follow the column list of the
        // insert.
        const QVariantList binds{comp, number, slot, code, q, a, l, u, cost, ppt};
        for (int i = 0; i < binds.size(); ++i) ins.bindValue(i, binds[i]);
        if (!ins.exec()) throw DbError(QStringLiteral("Employee ") + number.trimmed() + QStringLiteral(": earnings line not written: ") + ins.lastError().text());
    };
}

// The employee's US$ leave rate per day as the leave rule gives it; 0 when the company, for this
// employee's pay point, has no leave codes in US$.
long double usdLeaveRate(const QString& number)
{
    Context& c = ctx();
    // The payroll routines take the employee from the shared context, so the number is set before
    // they are called.
    c.m1number = number;
    e51locatemaster();   // also the currency switches of the employee's pay point
    // This can be tested only after the master row is located, because the switch depends on the
    // employee's pay point. Returning here also spares the rate calculation when it is not needed.
    if (!c.usdcodes) return 0;
    d200prate();
    d220lrate();
    return payemp().usdleaverate;
}

// The two currency columns of a line of a US$ code, as the pay screen writes a keyed line: the
// local column holds the amount, the US$ column the line's US$ part, which only a leave line
// ("C", "L") of a company with US$ leave codes has: the days at the US$ leave rate. Pay generation
// reads both for leave lines (the US$ leave pay, and whether the local part is paid for US$).
void currencyColumns(const Job& job, int code, const QString& type, const Employee& e, long double qty, long double amt,
                     long double& local, long double& usd)
{
    local = usd = 0;
    if (!job.usdCodes.contains(code)) return;
    local = amt;
    // The US$ part is worked out from the quantity and not from the local amount: 3 days at a US$
    // rate of 12.50 give 37.50, whatever the local column holds.
    if (type == QLatin1String("C") || type == QLatin1String("L")) usd = b10cents(qty * usdLeaveRate(e.number));
}

// Works out one line against the simulated rows and queues its write; nothing reaches the database
// here. With all codes the line carries its code in front of the value, otherwise the code comes
// from the options.
void checkAllowance(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    int code = job.opt.code;
    if (job.opt.all) {
        const QString t = f.next();
        const auto n = plainWhole(t);
        if (t.isEmpty()) return p.skip(QStringLiteral("no code"));
        if (!n) return p.refuse(quotedText(t) + QStringLiteral(" is not an allowance code"));
        code = *n;
        p.key = QStringLiteral("code ") + QString::number(code);
        const QString why = allowanceRefusal(job, code);
        if (!why.isEmpty()) return p.refuse(why);
        // Only the first line of a code may drop the old rows; a later drop would also remove the
        // lines this file has already placed. The set also tells clearAllowance which codes to
        // delete. The code is noted before its value is read, so a code with only skipped lines
        // counts as well.
        if (!job.fileCodes.contains(code)) {
            job.fileCodes.insert(code);
            if (job.opt.remove) dropCode(job.earn, code);
        }
    }
    long double value = 0, qty = 0, amt = 0;
    if (!readAmount(f, p, value)) return;
    if (value == 0) return p.skip(QStringLiteral("0 writes nothing"));
    if (!allowanceFigures(allowCode(job, code), e.rate, value, qty, amt))
        return p.skip(QStringLiteral("a quantity above 10000 writes nothing"));
    // A value other than 0 can still vanish when the amount is brought to cents. A line with a
    // quantity but no amount, as at a rate of 0, is kept.
    if (qty == 0 && amt == 0) return p.skip(QStringLiteral("0 writes nothing"));
    const int limit = job.earnLimit;
    // The reference reaches into the job, so the slot taken by placeEarning is seen by the
    // employee's next line. An employee without earnings gets an empty list here.
    Rows& rows = job.earn[e.number];
    const int slot = earningsSlot(rows, code, limit);
    if (slot == 0) return p.refuse(QStringLiteral("no free earnings line for allowance ") + QString::number(code));
    long double local = 0, usd = 0;
    currencyColumns(job, code, allowCode(job, code).type, e, qty, amt, local, usd);
    p.writes(placeEarning(job, e, rows, slot, code, qty, amt, local, usd));
}

// Deletes the codes for the whole company, in step with dropCode, which empties them from all
// simulated rows.
void clearAllowance(Job& job, Database& db)
{
    const QList<int> codes = job.opt.all ? job.fileCodes.values() : QList<int>{job.opt.code};
    for (int code : codes)
        db.exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2ALLOW = ?"), {job.comp, code});
}

// ---- client time sheet ("R") ----
// employee number, name, a field not used, net time, days, first quantity (short time when
// negative, else overtime at 1.5 as code 1), second quantity (overtime at 2 as code 2), one more.
// Everyone on the list is marked absent first; an employee the sheet writes is present again.

QString prepareAbsent(Job& job);

QString prepareTimeSheet(Job& job)
{
    job.opt.pptIncluded = false;   // the sheet has no pay-point column
    job.earnLimit = ctx().p7flag52 == QLatin1String("Y") ? 20 : 10;
    loadSlots(dm().ibquorin, QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW from QVEARN where E2COMP = ? order by E2NUMBER, E2SEQ"), job.comp,
              job.earn);
    // The marking of the listed employees as absent is queued by the same function that serves
    // type "T".
    return prepareAbsent(job);
}

void checkTimeSheet(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    const QString name = f.next();
    if (name.isEmpty()) return p.skip(QStringLiteral("no name"));
    // Read only to move past the unused field; the four numbers that follow depend on the
    // position.
    f.next();
    long double v[4] = {};
    // Empty fields count as 0, so a sheet may leave out days or overtime. Text that is not a
    // number refuses the whole line.
    for (long double& x : v)
        if (!readAmount(f, p, x, true)) return;
    const long double net = v[0], days = v[1], first = v[2], second = v[3];
    // No write is made, so the employee keeps the absent mark set at the start of the run.
    if (net <= 0) return p.skip(QStringLiteral("no time worked"));
    std::vector<std::function<void(Database&)>> lines;
    const std::pair<int, double> overtime[2] = {{1, 1.5}, {2, 2.0}};
    const long double qtys[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const auto [code, rate] = overtime[i];
        // The overtime rates come from the table above and not from the company's allowance codes,
        // so both are handled as type "O" whatever the company has set up.
        AllowCode a{QStringLiteral("O"), rate};
        long double qty = 0, amt = 0;
        // A quantity that is 0, negative or above 10000 gives no earnings line. A first quantity
        // of -3 would give -4.50 and is passed over here; it is stored as short time further down.
        if (!allowanceFigures(a, e.rate, qtys[i], qty, amt) || amt <= 0) continue;
        Rows& rows = job.earn[e.number];
        const int slot = earningsSlot(rows, code, job.earnLimit);
        if (slot == 0) return p.refuse(QStringLiteral("no free earnings line for allowance ") + QString::number(code));
        lines.push_back(placeEarning(job, e, rows, slot, code, qty, amt));
    }
    const QString comp = job.comp, number = e.number, ppt = e.ppt;
    QString sets = QStringLiteral("M1DAYS = ?, M1NETTIME = ?, M1ABSENT = 'N'");
    QVariantList binds{double(days), double(net)};
    // Short time is stored as a positive figure: -3 in the sheet becomes 3 in M1STIME. Otherwise
    // the column is not touched. The bind is added after days and net time, in the order of the
    // assignments.
    if (first < 0) {
        sets += QStringLiteral(", M1STIME = ?");
        binds << double(-first);
    }
    const auto master = masterWrite(comp, number, sets, binds);
    const double d = double(days);
    // The master row, the pay-point row and the overtime lines go into one write, so a line of the
    // sheet is carried out as a whole.
    p.writes([=](Database& db) {
        master(db);
        db.exec(QStringLiteral("update QVPMASTER set P5DAYS = ?, P5ABSENT = 'N' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"), {d, comp, ppt, number});
        for (const auto& w : lines) w(db);
    });
}

// ---- deductions ("D") ----

bool deductionOffered(int code)
{
    // Being offered is not enough to be imported: deductionRefusal turns some of these codes down
    // with a message of its own.
    return (code >= 1 && code <= 95 && code != 87 && code != 89) || code == 114 || code == 125 || (code >= 141 && code <= 180);
}

QString deductionRefusal(int code)
{
    if (!deductionOffered(code)) return QStringLiteral("Deduction code ") + QString::number(code) + QStringLiteral(" is not one that can be imported");
    // Together with the test above this leaves codes 1 to 80, 91, 94 and 141 to 180. Code 114, for
    // example, is offered but ends here.
    if (code >= 81 && code <= 140 && code != 91 && code != 94)
        return QStringLiteral("Deduction code ") + QString::number(code) + QStringLiteral(" cannot be imported: nothing would be written");
    return QString();
}

QString prepareDeduction(Job& job)
{
    if (!job.opt.all) {
        const QString why = deductionRefusal(job.opt.code);
        if (!why.isEmpty()) return why;
    }
    loadSlots(dm().ibquorin, QStringLiteral("select L1NUMBER, L1SEQ, L1DEDN from QVLESS where L1COMP = ? order by L1NUMBER, L1SEQ"), job.comp,
              job.less);
    if (job.opt.remove && !job.opt.all) dropCode(job.less, job.opt.code);
    return QString();
}

void checkDeduction(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    int code = job.opt.code;
    if (job.opt.all) {
        const QString t = f.next();
        const auto n = plainWhole(t);
        if (t.isEmpty()) return p.skip(QStringLiteral("no code"));
        if (!n) return p.refuse(quotedText(t) + QStringLiteral(" is not a deduction code"));
        code = *n;
        p.key = QStringLiteral("code ") + QString::number(code);
        const QString why = deductionRefusal(code);
        if (!why.isEmpty()) return p.refuse(why);
        // As with allowances, the old rows are dropped at the first line of a code only, so that
        // lines placed earlier from this file stay in the simulation.
        if (!job.fileCodes.contains(code)) {
            job.fileCodes.insert(code);
            if (job.opt.remove) dropCode(job.less, code);
        }
    }
    long double value = 0;
    if (!readAmount(f, p, value)) return;
    // Brought to cents before the test for 0, so an amount that disappears in rounding is skipped
    // and not written as an empty line.
    const double amt = double(b10cents(value));
    if (amt == 0) return p.skip(QStringLiteral("0 writes nothing"));
    const QString comp = job.comp, number = e.number, cost = e.cost, ppt = e.ppt;
    // These two codes are kept in columns of QVMONEY and not as deduction lines, so they need no
    // free slot. Code 91 puts the same amount into both of its columns.
    if (code == 91 || code == 94) {
        return p.writes([=](Database& db) {
            if (code == 94)
                moneyWrite(db, comp, number, QStringLiteral("M2UNION"), {amt});
            else
                moneyWrite(db, comp, number, QStringLiteral("M2NSSAE, M2NSSAC"), {amt, amt});
        });
    }
    Rows& rows = job.less[e.number];
    const int slot = deductionSlot(rows, code);
    if (slot == 0) return p.refuse(QStringLiteral("no free deduction line for deduction ") + QString::number(code));
    placeRow(rows, slot, code);
    p.writes([=](Database& db) {
        // The slot is chosen again from the rows as they stand in the database at this moment. The
        // check pass uses its simulated rows to find out beforehand whether a line will fit.
        const Rows now = rowsOf(db, QStringLiteral("select L1SEQ, L1DEDN from QVLESS where L1COMP = ? and L1NUMBER = ? order by L1SEQ"), comp, number);
        const int at = deductionSlot(now, code);
        if (at == 0) throw DbError(QStringLiteral("no free deduction line for employee ") + number.trimmed());
        // Slot and code are both named, so only the code's own row can be removed, never another
        // deduction in that slot.
        db.exec(QStringLiteral("delete from QVLESS where L1COMP = ? and L1NUMBER = ? and L1SEQ = ? and L1DEDN = ?"), {comp, number, at, code});
        db.exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT, L1COST, L1PPT, L1CURR) values (?, ?, ?, ?, ?, ?, ?, 'Y')"),
                {comp, number, at, code, amt, cost, ppt});
    });
}

// Deletes for the employees in job.list only, one statement for each code and employee, where
// clearAllowance deletes by company.
void clearDeduction(Job& job, Database& db)
{
    const QList<int> codes = job.opt.all ? job.fileCodes.values() : QList<int>{job.opt.code};
    for (int code : codes)
        for (const Employee& e : job.list)
            db.exec(QStringLiteral("delete from QVLESS where L1COMP = ? and L1NUMBER = ? and L1DEDN = ?"), {job.comp, e.number, code});
}

// ---- master fields ----

void checkMaster(Job& job, const Employee& e, LineFields& f, Plan& p)
{
    // One function serves all the single-field types, with the letter choosing the field. Each
    // case reads its value, skips or refuses it, or queues one write.
    const QChar l = job.letter;
    const QString comp = job.comp, n = e.number;
    long double v = 0;
    QString t;
    switch (l.unicode()) {
    case 'B':
        if (!readAmount(f, p, v)) return;
        if (v == 0) return p.skip(QStringLiteral("0 writes nothing"));
        if (e.minwage != QLatin1String("N")) return p.skip(QStringLiteral("paid by the minimum wage: salary not changed"));
        // The rate follows the salary only when there are days to divide by: 520 over 26 days
        // gives 20. Without days the salary is written alone and the old rate stays.
        if (e.days > 0)
            return p.writes(masterWrite(comp, n, QStringLiteral("M1SALARY = ?, M1RATE = ?"), {double(v), double(b09fourdec(v / e.days))}));
        return p.writes(masterWrite(comp, n, QStringLiteral("M1SALARY = ?"), {double(v)}));
    case '?':
        // Unlike the salary of type "B", a 0 is written here and replaces the stored figure.
        if (!readAmount(f, p, v)) return;
        return p.writes(masterWrite(comp, n, QStringLiteral("M1NSTSAL = ?"), {double(v)}));
    case 'S':
        if (!readAmount(f, p, v)) return;
        if (v == 0) return p.skip(QStringLiteral("0 writes nothing"));
        return p.writes(masterWrite(comp, n, QStringLiteral("M1STIME = ?"), {double(v)}));
    case 'W':
        if (!readAmount(f, p, v)) return;
        if (v == 0) return p.skip(QStringLiteral("0 writes nothing"));
        // The salary is worked out again from the new days: 22 days at a rate of 15.50 give
        // 341.00.
        return p.writes(masterWrite(comp, n, QStringLiteral("M1DAYS = ?, M1SALARY = ?"), {double(v), double(b10cents(v * e.rate))}));
    case 'T':
    case 'J': {
        if (!readText(f, p, t)) return;
        // Only the capital letters pass; a small "y" is refused.
        if (t != QLatin1String("Y") && t != QLatin1String("N")) return p.refuse(quotedText(t) + QStringLiteral(" is neither Y nor N"));
        if (l == 'J') return p.writes(masterWrite(comp, n, QStringLiteral("M1OTHERJOB = ?"), {t}));
        const QString ppt = e.ppt;
        // The absent mark is held in the master row and in the pay-point row, and both are set in
        // one write so that they agree.
        return p.writes([=](Database& db) {
            masterWrite(comp, n, QStringLiteral("M1ABSENT = ?"), {t})(db);
            db.exec(QStringLiteral("update QVPMASTER set P5ABSENT = ? where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"), {t, comp, ppt, n});
        });
    }
    case 'C':
    case 'Q':
    case 'U': {
        if (!readText(f, p, t)) return;
        const QString col = l == 'C' ? QStringLiteral("M1NSSANO") : l == 'Q' ? QStringLiteral("M1PENSIONNO") : QStringLiteral("M1IDNO");
        // A number longer than its field would be stored cut: another person's number.
        const int width = l == 'U' ? 15 : 12;
        if (t.size() > width)
            return p.refuse((l == 'C' ? QStringLiteral("NSSA number ") : l == 'Q' ? QStringLiteral("pension number ") : QStringLiteral("ID number "))
                            + quotedText(t) + QStringLiteral(" is longer than ") + QString::number(width) + QStringLiteral(" characters"));
        return p.writes(masterWrite(comp, n, col + QStringLiteral(" = ?"), {t}));
    }
    case '*': {
        if (!readText(f, p, t)) return;
        const auto g = justifiedCode(t, 6);
        if (!g) return p.refuse(QStringLiteral("grade ") + quotedText(t) + QStringLiteral(" is longer than 6 characters"));
        return p.writes(masterWrite(comp, n, QStringLiteral("M1GRADE = ?"), {*g}));
    }
    case 'P':
    case '$': {
        // An empty field counts as 0 and is written, so it sets the stored tax to 0 and still
        // marks the employee with tax indicator "D".
        if (!readAmount(f, p, v, true)) return;
        // For files that give the amounts with the opposite sign: with the option on, 50 is stored
        // as -50.
        if (job.opt.negative) v = -v;
        const double amt = double(b10cents(v));
        const QString col = l == 'P' ? QStringLiteral("M2TAXAMT") : QStringLiteral("M2NSTTAXAMT");
        return p.writes([=](Database& db) {
            masterWrite(comp, n, QStringLiteral("M1TAXIND = 'D'"), {})(db);
            moneyWrite(db, comp, n, col, {amt});
        });
    }
    case '\\': {
        if (!readText(f, p, t)) return;
        if (!plainNumber(t) || t.contains(QLatin1Char('.')) || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
            return p.refuse(QStringLiteral("account ") + quotedText(t) + QStringLiteral(" is not a number"));
        if (t.size() > 16) return p.refuse(QStringLiteral("account ") + quotedText(t) + QStringLiteral(" is longer than 16 characters"));
        return p.writes(masterWrite(comp, n, QStringLiteral("M1NSTACNT = ?"), {t}));
    }
    case 'O': {
        QString acnt = f.next();
        // Separators are removed before the length is tested, so "12-34 56" counts as six
        // characters.
        acnt.remove(QLatin1Char('-'));
        acnt.remove(QLatin1Char('*'));
        acnt.remove(QLatin1Char(' '));
        f.next();   // the name
        const QString masterField = f.next();
        QString master, masterAcnt, payee;
        if (masterField.isEmpty()) {
            // The payee name is read only when the master field is empty; otherwise it is stored
            // blank.
            payee = f.next();
        } else {
            const auto m = employeeKey(masterField);
            if (!m) return p.refuse(QStringLiteral("master employee number ") + quotedText(masterField) + QStringLiteral(" is longer than 5 characters"));
            // The employee's own number or 99999 means there is no master employee, and the
            // account is then the employee's own.
            if (*m != n && *m != QLatin1String("99999")) {
                master = *m;
                masterAcnt = acnt;
            }
        }
        if (acnt.isEmpty()) return p.skip(QStringLiteral("no account number"));
        if (acnt.size() > 16) return p.refuse(QStringLiteral("account ") + quotedText(acnt) + QStringLiteral(" is longer than 16 characters"));
        // Methods "C" and "Q" become "B", and other methods are kept. After clearAccounts has set
        // "C" for the whole list, an employee with a line in the file thus moves to "B" and one
        // without stays on "C".
        QString sets = QStringLiteral("M1PMETHOD = case when M1PMETHOD in ('C', 'Q') then 'B' else M1PMETHOD end, "
                                      "M1MASTERMAN = ?, M1MASTERACNT = ?, M1PAYEENAME = ?");
        QVariantList binds{master, masterAcnt, payee.left(30)};
        // Without a master the account goes to M1ACNT and the two older account fields are
        // emptied. With a master it is held in M1MASTERACNT and the employee's own account is left
        // alone.
        if (master.isEmpty()) {
            sets += QStringLiteral(", M1ACNT = ?, M1ACNO = '', M1ACNOXTRA = ''");
            binds << acnt;
        }
        return p.writes(masterWrite(comp, n, sets, binds));
    }
    case 'I':
    case 'E':
    case 'X': {
        if (!readText(f, p, t)) return;
        const auto d = importDate(t);
        if (!d) return p.refuse(quotedText(t) + QStringLiteral(" is not a date"));
        const QString col = l == 'I' ? QStringLiteral("D3BIRTH") : l == 'E' ? QStringLiteral("D3START") : QStringLiteral("D3END");
        const QString date = *d;
        return p.writes([=](Database& db) {
            // Only the named date column is set, so importing a start date leaves the birth and
            // end dates of an existing row as they are.
            db.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, ") + col + QStringLiteral(") values (?, ?, ?) matching (D3COMP, D3NUMBER)"),
                    {comp, n, date});
        });
    }
    case 'Y':
        // The value is still read, so a bad number is reported as refused although a good one
        // writes nothing.
        if (!readAmount(f, p, v)) return;
        return p.skip(QStringLiteral("nothing to write"));
    default:
        // Reached only if typeOps sends a letter here that has no case of its own.
        return p.refuse(kNotBuilt);
    }
}

void clearAccounts(Job& job, Database& db)
{
    const QString sets = job.letter == 'O' ? QStringLiteral("M1ACNT = '', M1MASTERMAN = '', M1PMETHOD = 'C'")
                                           : QStringLiteral("M1NSTACNT = '', M1NSTPMETHOD = 'C'");
    for (const Employee& e : job.list)
        db.exec(QStringLiteral("update QVMASTER set ") + sets + QStringLiteral(" where M1COMP = ? and M1NUMBER = ?"), {job.comp, e.number});
}

QString prepareAbsent(Job& job)
{
    // Queued to run ahead of the lines, which then set their own marks; the other way round
    // everyone would end up absent. The job is captured by reference, so it must outlive the
    // queued step, and the list is read when the step runs.
    job.before.push_back([&job](Database& db) {
        for (const Employee& e : job.list) {
            db.exec(QStringLiteral("update QVMASTER set M1ABSENT = 'Y' where M1COMP = ? and M1NUMBER = ?"), {job.comp, e.number});
            db.exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'Y' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
                    {job.comp, e.ppt, e.number});
        }
    });
    return QString();
}

} // namespace

// Returns a pointer to a table that lives as long as the program, or null for an unknown letter.
// Letters are matched exactly, capitals included.
const TypeOps* typeOps(QChar letter)
{
    // An allowance, a deduction, a master field, an account or a time sheet's day takes one value
    // an employee: a second line would replace the first.
    const auto oneLineEach = [](TypeOps t) {
        t.oneLineEach = true;
        return t;
    };
    // The three entries are the prepare, check and clear steps; nullptr stands for a step the type
    // does not have.
    static const TypeOps allowance = oneLineEach({prepareAllowance, checkAllowance, clearAllowance});
    static const TypeOps deduction = oneLineEach({prepareDeduction, checkDeduction, clearDeduction});
    static const TypeOps master = oneLineEach({nullptr, checkMaster, nullptr});
    static const TypeOps masterOld = oneLineEach({nullptr, checkMaster, nullptr, true});
    static const TypeOps absent = oneLineEach({prepareAbsent, checkMaster, nullptr, true});
    static const TypeOps accounts = oneLineEach({nullptr, checkMaster, clearAccounts});
    static const TypeOps timeSheet = [] {
        TypeOps t{prepareTimeSheet, checkTimeSheet, nullptr};
        t.oneLineEach = true;
        t.readNumber = [](LineFields& f) {
            QString n = f.next();   // the sheet writes one zero more in front
            // Only one zero is taken off, so a number that itself begins with 0 keeps it: "001234"
            // becomes "01234".
            if (n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
            return n;
        };
        return t;
    }();
    switch (letter.unicode()) {
    case 'A': return &allowance;
    case 'D': return &deduction;
    case 'T': return &absent;
    case 'I': case 'E': case 'C': case 'U': case 'Q': case 'J': case 'X': case '*': return &masterOld;
    case 'B': case '?': case 'S': case 'W': case 'P': case '$': case 'Y': return &master;
    case 'O': case '\\': return &accounts;
    case '@': case 'V': case '#': return bankTypeOps(letter);
    case 'M': case '~': case 'F': case 'Z': return medAidTypeOps(letter);
    case '[': case ']': return takeOnTypeOps(letter);
    case 'R': return &timeSheet;
    case 'G': case 'L': case 'N': case 'H': return loanOps(letter);
    case 'K': case '&': case '%': return leaveOps(letter);
    default: return nullptr;
    }
}

} // namespace qv::import
