#include "exports/costanalysis.h"

#include "codes/ledgeraccounts.h"
#include "common/amounts.h"
#include "common/runtransaction.h"
#include "common/boxkey.h"
#include "common/text.h"
#include "common/ytdvalues.h"
#include "db/database.h"
#include "db/dberror.h"
#include "payroll/calc/loans.h"
#include "payroll/calc/wcif.h"
#include "platform/progress.h"
#include "repairs/repairrun.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "db/filter.h"

#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QVariant>
#include <cmath>
#include <functional>

namespace qv::costs {

namespace {

long double cents(long double v) { return b10cents(v); }

// A stored CHAR value without its trailing padding (leading blanks are part of a code).
bool between(const QString& v, const QString& from, const QString& to)
{
    if (!from.isEmpty() && v < from) return false;
    if (!to.isEmpty() && v > to) return false;
    return true;
}

// The allowance and deduction codes a summing run takes from the input and history rows; the
// others are system codes the run takes from the month-to-date and history fields.
bool listedAllowance(int c) { return c <= 91 || c == 93 || c == 94 || c == 95 || c == 100 || (c >= 121 && c <= 180) || (c >= 221 && c <= 407); }
bool listedDeduction(int c) { return c <= 86 || c == 89 || c == 98 || c == 100 || (c >= 111 && c <= 120) || (c >= 141 && c <= 180); }

struct FieldMap {
    QString field;         // summed expression (fields of the source, alias w / t)
    int code;
    char kind;             // 'D' deduction, 'C' company contribution, 'L' the stored AIDS levy
                           // of the PAYE code (100 or 111), kept apart from the cells
};

// Which deduction codes go to the second (US$) column when summed from the month-to-date and
// history fields.
bool usdFieldCode(int code)
{
    return (code >= 81 && code <= 85) || code == 111 || (code >= 115 && code <= 124) || code == 126 || code == 128 || code == 129
           || code == 132 || (code >= 141 && code <= 180);
}
bool usdCompanyCode(int code)
{
    return (code >= 81 && code <= 85) || code == 111 || code == 119 || code == 121 || code == 122 || code == 123 || code == 128
           || code == 129 || code == 423;
}

class Run {
public:
    Run(Database& db, const CostOptions& o, CostResult& r) : db_(db), o_(o), r_(r) {
        monthYear_ = o.reportno == 1 && !o.current;
        ownSources_ = o.reportno == 1 && o.current;
    }

    void listRows();
    void loadCodes();
    void sumCurrent();
    void sumUpdated();
    void post();
    void journal(const AccountMap& accounts);

    Progress* progress = nullptr;

private:
    CostRow* rowOf(const QVariant& key);
    void addAllowance(CostRow& row, int code, long double a, long double b, long double qty, int count);
    void addDeduction(CostRow& row, int code, long double a, long double b, int count);
    void addCompany(CostRow& row, int code, long double a, long double b, int count);
    template <typename F> void both(CostRow& row, F f)
    {
        f(row);
        if (!collecting_) f(r_.total);
    }
    CostRow* rowFor(const QString& cost, const QString& employee);
public:
    void spread();
    void wcif();
    void wcif2024();
    void countCouncils();
    void levies();
    int councils = 0;                      // industry councils with employees in this run
    void postWcif2024(QSqlQuery& ins, const CostRow* rp, const CostRow& row);
private:
    bool collecting_ = false;              // split costs: amounts gathered per employee first
    bool monthYear_ = false;               // report 1 over updated periods: month and year columns
    bool ownSources_ = false;              // report 1 of the current month: the employee's own records
public:
    void leaveValues();
private:
    std::function<QString(const QString&)> keyMap_;   // a grouped key turned into the row's key
    QHash<QString, QString> presentCost;   // employee -> his present cost centre (updated run)
    QStringList societies_, societyNames_;  // the company's medical-aid societies, in code order
    std::map<QString, std::pair<long double, long double>> historySalary_;   // employee -> salary, US$ salary
    std::map<QString, CostRow> employees_;
    void sumFields(const QString& from, const QString& where, const QVariantList& binds, const QString& key,
                   const std::vector<FieldMap>& fields, bool history);
    QString pptCondition(const QString& field, QVariantList& binds) const;
    QString periodMode(int period) const;
    long double zwlRate(int period) const;
    QString zwgTerm(const QString& term, const QString& periodColumn) const;
    void postCode(QSqlQuery& ins, const CostRow& row, int code, const Cells& c, bool aidsCode100);
    void postTotals(QSqlQuery& ins, const CostRow& row);
    void step();
    int periodsPerYear() const;
    std::pair<long double, long double> usdShare(long double s) const;
    std::map<int, QString> fundNames_;
    std::map<const CostRow*, std::pair<Cells, Cells>> wcifOrig_;   // 2024: each row's WCIF (110, 121) as the history holds it     // the company's own names of codes 86, 88, 90 and 94 (QVPARAM)

    Database& db_;
    const CostOptions& o_;
    CostResult& r_;
    std::map<QString, size_t> index_;      // stored key -> row
    QSet<QString> unknown_;                // cost centres not on file (booked on row 1)
    QSet<QString> outside_;                // cost centres on file outside the chosen range
    std::map<int, QString> allowDesc_, dednDesc_, compDesc_, allowFlag_, allowType_, dednFlag_;
};

// The pay periods of a year by pay frequency: monthly 12, fortnightly 26, twice a month 24, weekly 52.
int Run::periodsPerYear() const
{
    const QString f = o_.payFrequency.trimmed();
    return f == QLatin1String("M") ? 12 : f == QLatin1String("F") ? 26 : f == QLatin1String("B") ? 24 : 52;
}

// Currency mode "C": the US$ share of an amount (to the cent) and the rest in local currency at the
// period's cross rate (to the cent).
std::pair<long double, long double> Run::usdShare(long double s) const
{
    if (!(o_.crossRate > 0))
        throw DbError(QStringLiteral("The cross rate of the period is not set: amounts paid partly in US$ cannot be converted."));
    const long double second = cents(s * static_cast<long double>(o_.usdPercent) / 100);
    const long double first = cents((s - second) * static_cast<long double>(o_.crossRate));
    return {first, second};
}

// One step of the run: the window is kept alive (at most every 50 ms), the run never pauses.
void Run::step()
{
    if (progress) progress->breathe();
}

void Run::listRows()
{
    if (o_.byPayPoint) {
        QVariantList binds{o_.comp};
        QString sql = QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ? and p1ppt <> '999'");
        sql += pptCondition(QStringLiteral("p1ppt"), binds);
        QSqlQuery q = db_.exec(sql + QStringLiteral(" order by p1ppt"), binds);
        while (q.next()) {
            CostRow row;
            row.cost = withoutTrailingBlanks(q.value(0).toString());
            row.desc = q.value(1).toString().trimmed();
            index_[row.cost.trimmed()] = r_.rows.size();
            r_.rows.push_back(row);
        }
    } else {
        QSqlQuery q = db_.exec(QStringLiteral("select c1cost, c1desc, c1dept from qvcost where c1comp = ? and c1cost <> ? order by c1cost"),
                               {o_.comp, kTotalLine});
        while (q.next()) {
            const QString cost = withoutTrailingBlanks(q.value(0).toString());
            if (!between(cost, o_.fromCost, o_.toCost)) continue;
            CostRow row;
            row.cost = cost;
            row.desc = q.value(1).toString().trimmed();
            row.dept = withoutTrailingBlanks(q.value(2).toString());
            index_[cost.trimmed()] = r_.rows.size();
            r_.rows.push_back(row);
        }
    }
    r_.total.cost = kTotalLine;
    r_.total.desc = QStringLiteral("Totals");
}

void Run::loadCodes()
{
    QSqlQuery a = db_.exec(QStringLiteral("select a1allow, a1desc, a1nstflag, a1type from qvallow where a1comp = ?"), {o_.comp});
    while (a.next()) {
        const int code = a.value(0).toInt();
        allowDesc_[code] = a.value(1).toString().trimmed();
        allowFlag_[code] = a.value(2).toString().trimmed();
        allowType_[code] = a.value(3).toString().trimmed();
    }
    QSqlQuery d = db_.exec(QStringLiteral("select d1dedn, d1desc, d1nstflag from qvdedn where d1comp = ?"), {o_.comp});
    while (d.next()) {
        dednDesc_[d.value(0).toInt()] = d.value(1).toString().trimmed();
        dednFlag_[d.value(0).toInt()] = d.value(2).toString().trimmed();
    }
    QSqlQuery k = db_.exec(QStringLiteral("select d6code, d6desc from qvdcomp where d6comp = ?"), {o_.comp});
    while (k.next()) compDesc_[k.value(0).toInt()] = k.value(1).toString().trimmed();
    QSqlQuery pn = db_.exec(QStringLiteral("select p7unionname, p7penname, p7pen2name, p7funname from qvparam where p7comp = ?"), {o_.comp});
    if (pn.next()) {
        const int codes[] = {94, 90, 88, 86};
        for (int i = 0; i < 4; ++i) {
            const QString name = pn.value(i).toString().trimmed();
            if (!name.isEmpty()) fundNames_[codes[i]] = name;
        }
    }
    QSqlQuery s = db_.exec(QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {o_.comp});
    while (s.next()) {
        societies_ << withoutTrailingBlanks(s.value(0).toString());
        societyNames_ << s.value(1).toString().trimmed().left(20);
    }
}

// The row of a stored key; a key the list lacks: row 1 with a message (once per key), or no row
// when the key is a cost centre on file outside the chosen range.
CostRow* Run::rowOf(const QVariant& key)
{
    if (collecting_) {
        CostRow& e = employees_[key.toString()];
        e.cost = key.toString();
        return &e;
    }
    const QString k = (keyMap_ ? keyMap_(key.toString()) : key.toString()).trimmed();
    const auto it = index_.find(k);
    if (it != index_.end()) return &r_.rows[it->second];
    if (r_.rows.empty()) return nullptr;
    if (!o_.byPayPoint) {
        // On file but outside the range: not part of this analysis (each code looked up once).
        if (outside_.contains(k)) return nullptr;
        if (!unknown_.contains(k)) {
            const QVariant onFile = db_.scalar(QStringLiteral("select count(*) from qvcost where c1comp = ? and c1cost = ?"), {o_.comp, costKey(k)});
            if (onFile.toInt() > 0) {
                outside_.insert(k);
                return nullptr;
            }
        }
    } else if (!o_.fromPpt.isEmpty() || !o_.toPpt.isEmpty()) {
        return nullptr;
    }
    if (!unknown_.contains(k)) {
        unknown_.insert(k);
        r_.messages << (o_.byPayPoint ? QStringLiteral("Invalid Pay Point ") + k + QStringLiteral(" Assuming Pay Point ")
                                      : QStringLiteral("Invalid Cost Centre ") + k + QStringLiteral(" Assuming Cost Centre "))
                           + r_.rows.front().cost.trimmed();
    }
    return &r_.rows.front();
}

void Run::addAllowance(CostRow& row, int code, long double a, long double b, long double qty, int count)
{
    if (a == 0 && b == 0) return;
    const bool benefit = allowType_.count(code) && allowType_[code] == QLatin1String("B") && o_.c2f6 == QLatin1String("N");
    const bool overtime = allowType_.count(code) && allowType_[code] == QLatin1String("O");
    both(row, [&](CostRow& x) {
        Cells& c = x.codes[code];
        c.a1 += a;
        c.a2 += b;
        if (o_.reportno == 3 && benefit)
            c.bcount += count;
        else
            c.acount += count;
        if (benefit) {
            x.ben1 += a;
            x.ben2 += b;
        } else {
            x.allow1 += a;
            x.allow2 += b;
        }
        if (overtime) x.otimehrs += qty;
    });
}

void Run::addDeduction(CostRow& row, int code, long double a, long double b, int count)
{
    if (a == 0 && b == 0) return;
    if (o_.usdOnlyCodes) {
        // Paid in US$ only: the local fund, NSSA, NEC, medical-aid and union codes hold the US$ ones.
        switch (code) {
        case 90: code = 84; break;
        case 91: code = 81; break;
        case 92: code = 82; break;
        case 93: code = 83; break;
        case 94: code = 115; break;
        default: break;
        }
    }
    if ((code == 96 || code == 116) && !o_.shortTime) return;
    both(row, [&](CostRow& x) {
        Cells& c = x.codes[code];
        c.d1 += a;
        c.d2 += b;
        c.dcount += count;
        if (code != 102) x.dedn1 += a;
        if (code != 102 && code != 212) x.dedn2 += b;
    });
    if (code == 111 && o_.aids) r_.total.codes[112].dcount += count;
}

void Run::addCompany(CostRow& row, int code, long double a, long double b, int count)
{
    a = cents(a);
    b = cents(b);
    if (a == 0 && b == 0) return;
    both(row, [&](CostRow& x) {
        Cells& c = x.codes[code];
        c.c1 += a;
        c.c2 += b;
        c.ccount += count;
        x.comp1 += a;
        x.comp2 += b;
    });
}

QString Run::pptCondition(const QString& field, QVariantList& binds) const
{
    QString s;
    if (!o_.fromPpt.isEmpty()) {
        s += QStringLiteral(" and ") + field + QStringLiteral(" >= ?");
        binds << o_.fromPpt;
    }
    if (!o_.toPpt.isEmpty()) {
        s += QStringLiteral(" and ") + field + QStringLiteral(" <= ?");
        binds << o_.toPpt;
    }
    return s;
}

// One grouped statement over the fields of a month-to-date or history source: per key the sum of
// each field and the number of rows where it is not zero; added under the fields' codes. Then the
// salary, time, head count, gross and stored net of the key.
// The currency mode of an updated period: its own, else the company's.
QString Run::periodMode(int period) const
{
    const auto it = o_.periodModes.find(period);
    return it != o_.periodModes.end() && !it->second.trimmed().isEmpty() ? it->second.trimmed() : o_.currencyMode;
}

// The ZiG rate of an updated period of tax year 2024 still kept in ZWL (2498.7242 when none is
// given), 0 for any other period and for one paid in US$ only.
long double Run::zwlRate(int period) const
{
    if (o_.current || o_.year != 2024) return 0;
    const auto it = o_.zwlPeriods.find(period);
    if (it == o_.zwlPeriods.end() || periodMode(period) == QLatin1String("A")) return 0;
    return it->second > 0 ? static_cast<long double>(it->second) : 2498.7242L;
}

// A summing term of a local amount of the history, each row's amount restated in ZWG to the cent
// in the periods kept in ZWL (`periodColumn` the row's period), else as stored: a range of 2024
// adds its ZWL and ZWG periods in one currency. The periods and rates are numbers the options
// hold, written into the statement as numbers.
QString Run::zwgTerm(const QString& term, const QString& periodColumn) const
{
    QStringList whens;
    for (const auto& kv : o_.zwlPeriods) {
        const int period = kv.first;
        if (period < o_.fromPeriod || period > o_.toPeriod) continue;
        const long double zig = zwlRate(period);
        if (zig <= 0) continue;
        whens << QStringLiteral("when %1 then cast(((%2) / %3) as numeric(18,2))").arg(period).arg(term, QString::number(double(zig), 'f', 4));
    }
    if (whens.isEmpty()) return term;
    return QStringLiteral("(case %1 %2 else %3 end)").arg(periodColumn, whens.join(QLatin1Char(' ')), term);
}

void Run::sumFields(const QString& from, const QString& where, const QVariantList& binds, const QString& key,
                    const std::vector<FieldMap>& fields, bool history)
{
    const bool twoCurrencies = o_.currencyMode == QLatin1String("E") || o_.currencyMode == QLatin1String("C");
    // Fixed columns: salary, US$ salary, US$ short time, rounding, net time, short-time hours,
    // head count, gross, the stored net.
    QStringList cols;
    // Report 1 of the current month takes the salary from the employee's record, the rounding from his
    // money record and the short-time hours from his record.
    const bool own = !history && ownSources_;
    const QString salary = history ? (o_.shortTime ? QStringLiteral("t.t1salary") : QStringLiteral("t.t1netsal"))
                           : own   ? QStringLiteral("m.m1salary")
                                   : (o_.shortTime ? QStringLiteral("w.m3salary") : QStringLiteral("w.m3netsal"));
    const QString usdSalary = history ? QStringLiteral("t.t1nstsalary") : QStringLiteral("w.m3nstsal");
    const QString usdSt = history ? QStringLiteral("t.t1nststamt") : QStringLiteral("w.m3nststamt");
    const QString rounding = history ? QStringLiteral("t.t1roundall") : own ? QStringLiteral("y.m2roundall") : QStringLiteral("w.m3roundall");
    const QString nettime = history ? QStringLiteral("t.t1nettime") : QStringLiteral("w.m3nettime");
    const QString stqty = history ? QStringLiteral("t.t1stime") : own ? QStringLiteral("m.m1stime") : QStringLiteral("w.m3stqty");
    const QString gross = history ? QStringLiteral("t.t1gross") : QStringLiteral("w.m3gross");
    // The local net: in two currencies the history keeps it apart (T1RTNET); the current period
    // keeps it in M3NET, and for a percentage split (mode "C") as the local net of the split in
    // M3RTGSNET, which both pay runs store.
    const QString net = history ? (twoCurrencies ? QStringLiteral("t.t1rtnet") : QStringLiteral("t.t1net"))
                                : (o_.currencyMode == QLatin1String("C") ? QStringLiteral("w.m3rtgsnet") : QStringLiteral("w.m3net"));
    // The history's local amounts of 2024 periods kept in ZWL are restated in ZWG; the US$ amounts,
    // the times and the WCIF the analysis itself wrote back in ZWG stand as stored.
    auto local = [&](const QString& f) { return history ? zwgTerm(f, QStringLiteral("t.t1period")) : f; };
    auto usdField = [](const QString& f) {
        return f.contains(QLatin1String("nst")) || f.contains(QLatin1String("usd")) || f == QLatin1String("t.t1penuc") || f == QLatin1String("t.t1wcif");
    };
    // sum() passes over nulls (a sum of nulls only reads as 0); count(nullif()) counts the non-zero rows.
    for (const QString& f : {local(salary), usdSalary, usdSt, local(rounding), nettime, stqty, local(gross), local(net)})
        cols << QStringLiteral("sum(%1)").arg(f) << QStringLiteral("count(nullif(%1, 0))").arg(f);
    for (const FieldMap& f : fields) {
        const QString e = usdField(f.field) ? f.field : local(f.field);
        // A stored levy counts only when every row of the group holds one (rows from before the
        // file kept it leave the group's PAYE to be split).
        if (f.kind == 'L')
            cols << QStringLiteral("iif(count(%1) = count(*), sum(%1), null)").arg(e) << QStringLiteral("count(nullif(%1, 0))").arg(e);
        else
            cols << QStringLiteral("sum(%1)").arg(e) << QStringLiteral("count(nullif(%1, 0))").arg(e);
    }
    // History rows of a period paid in US$ are the US$ side: their amounts are summed apart.
    QString usdRow = QStringLiteral("0 = 1");
    if (history) {
        QStringList periods;
        for (int period : o_.usdPeriods) periods << QString::number(period);
        usdRow = QStringLiteral("(t.t1zimorusd = 'A'") + (periods.isEmpty() ? QString() : QStringLiteral(" or t.t1period in (") + periods.join(',') + ')')
                 + ')';
        cols << QStringLiteral("sum(iif(%1, coalesce(%2, 0), 0))").arg(usdRow, salary)
             << QStringLiteral("sum(iif(%1, coalesce(%2, 0), 0))").arg(usdRow, rounding);
    }
    // Report 1: each amount of the last period of the range apart (the month-to-date column).
    const bool monthYear = history && monthYear_;
    const QString last = QStringLiteral("t.t1period = %1").arg(o_.toPeriod);
    if (monthYear) {
        for (const QString& f : {local(salary), local(rounding), local(gross), local(net)})
            cols << QStringLiteral("sum(iif(%1, coalesce(%2, 0), 0))").arg(last, f);
        for (const FieldMap& f : fields)
            cols << QStringLiteral("sum(iif(%1, coalesce(%2, 0), 0))").arg(last, usdField(f.field) ? f.field : local(f.field));
    }
    QSqlQuery q = db_.exec(QStringLiteral("select ") + key + QStringLiteral(", ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + from
                               + QStringLiteral(" where ") + where + QStringLiteral(" group by ") + key,
                           binds);
    while (q.next()) {
        // Grouped per employee (history by present cost centre): his salaries for the WCIF breakdown.
        if (keyMap_) {
            const QString key = q.value(0).toString();
            auto& sal = historySalary_[withoutTrailingBlanks(key.left(int(key.indexOf(QLatin1Char('|')))))];
            sal.first += q.value(1).toDouble();
            sal.second += q.value(3).toDouble();
        }
        CostRow* row = rowOf(q.value(0));
        if (!row) continue;
        step();
        auto v = [&](int i) { return static_cast<long double>(q.value(1 + i).toDouble()); };
        auto n = [&](int i) { return q.value(1 + i).toInt(); };
        const long double usdSal = history ? static_cast<long double>(q.value(1 + 16 + int(fields.size()) * 2).toDouble()) : 0;
        const long double usdRound = history ? static_cast<long double>(q.value(2 + 16 + int(fields.size()) * 2).toDouble()) : 0;
        const int extra = 18 + int(fields.size()) * 2;   // the month-to-date sums of report 1
        if (monthYear) {
            addAllowance(*row, 0, v(extra), v(0), 0, n(1));
            addAllowance(*row, 99, v(extra + 1), v(6), 0, n(7));
            both(*row, [&](CostRow& x) {
                x.nettime += v(8);
                x.stimehrs += v(10);
                x.gross += v(extra + 2);
                x.gross2 += v(12);
                x.net += v(extra + 3);   // the journal's net pay is the month's, as its lines are
                x.employees += n(13);
            });
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].kind == 'L') continue;   // the month's levy is not summed apart: split
                const long double whole = v(16 + int(i) * 2), month = v(extra + 4 + int(i));
                const int count = n(17 + int(i) * 2);
                if (whole == 0 && month == 0) continue;
                if (fields[i].kind == 'D')
                    addDeduction(*row, fields[i].code, month, whole, count);
                else
                    addCompany(*row, fields[i].code, month, whole, count);
            }
            continue;
        }
        // Salary (allowance 0), rounding (99), the US$ salary (100) before short time.
        if (o_.c2f6 == QLatin1String("N")) {
            addAllowance(*row, 0, v(0) - usdSal, usdSal, 0, n(1));
            addAllowance(*row, 99, v(6) - usdRound, usdRound, 0, n(7));
        }
        if (o_.mixedCurrency && o_.c2f6 == QLatin1String("N")) {
            const long double usd = v(2) + (o_.shortTime ? v(4) : 0);
            addAllowance(*row, 100, 0, usd, 0, n(3));
        }
        both(*row, [&](CostRow& x) {
            x.nettime += v(8);
            x.stimehrs += v(10);
            x.gross += v(12);
            x.net += v(14);
            x.employees += n(13);
        });
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldMap& f = fields[i];
            const long double s = v(16 + int(i) * 2);
            const int count = n(17 + int(i) * 2);
            if (f.kind == 'L') {
                const bool missing = q.value(1 + 16 + int(i) * 2).isNull();   // rows without a stored levy
                both(*row, [&](CostRow& x) {
                    if (f.code == 111) {
                        x.storedLevy2 += s;
                        (missing ? x.levy2Missing : x.levy2Stored) = true;
                    } else {
                        x.storedLevy1 += s;
                        (missing ? x.levy1Missing : x.levy1Stored) = true;
                    }
                });
                continue;
            }
            if (s == 0) continue;
            const bool mode1 = o_.currencyMode == QLatin1String("A") || o_.currencyMode == QLatin1String("N");
            if (f.kind == 'D') {
                const bool second = usdFieldCode(f.code) && !(o_.current && o_.currencyMode == QLatin1String("A"));
                addDeduction(*row, f.code, second ? 0 : s, second ? s : 0, count);
            } else {
                const bool second = !mode1 && usdCompanyCode(f.code);
                addCompany(*row, f.code, second ? 0 : s, second ? s : 0, count);
            }
        }
    }
}

// The row of an employee's cost centre (split mode): a cost centre the list lacks books him on row 1
// with a message naming him; one on file outside the range leaves that part out.
CostRow* Run::rowFor(const QString& cost, const QString& employee)
{
    const auto it = index_.find(cost.trimmed());
    if (it != index_.end()) return &r_.rows[it->second];
    if (r_.rows.empty()) return nullptr;
    if (outside_.contains(cost.trimmed())) return nullptr;
    const QVariant onFile = db_.scalar(QStringLiteral("select count(*) from qvcost where c1comp = ? and c1cost = ?"), {o_.comp, costKey(cost)});
    if (onFile.toInt() > 0) {
        outside_.insert(cost.trimmed());
        return nullptr;
    }
    r_.messages << QStringLiteral("Invalid Cost Centre for Employee ") + employee.trimmed() + QStringLiteral(" Assuming Cost Centre ")
                       + r_.rows.front().cost.trimmed();
    return &r_.rows.front();
}

// Split costs: each employee's gathered amounts go to his split rows by their share of his hours
// (four decimals), every amount in cents with the remainder on the last split so that the rows add
// up to the employee's figures; an employee without split rows goes whole to his own cost centre.
// Each split row counts him once and takes the split's hours as its net time. The net pay of a split
// is its gross less its deductions, the last split taking the rest of his stored net.
void Run::spread()
{
    collecting_ = false;
    struct Split {
        QString cost;
        long double hours = 0;
    };
    std::map<QString, std::vector<Split>> splits;
    QSqlQuery q = db_.exec(QStringLiteral("select c10number, c10cost, c10hours from qvmcost where c10comp = ? order by c10number, c10cost"), {o_.comp});
    while (q.next()) splits[q.value(0).toString()].push_back({q.value(1).toString(), static_cast<long double>(q.value(2).toDouble())});
    std::map<QString, QString> costOf;
    QSqlQuery m = db_.exec(QStringLiteral("select m1number, m1cost from qvmaster where m1comp = ?"), {o_.comp});
    while (m.next()) costOf[m.value(0).toString()] = m.value(1).toString();
    for (auto& [number, e] : employees_) {
        if (!e.hasData()) continue;
        struct Target {
            CostRow* row;
            long double share, hours;
        };
        std::vector<Target> targets;
        long double total = 0;
        for (const Split& sp : splits[number]) total += sp.hours;
        if (total > 0) {
            for (const Split& sp : splits[number])
                if (sp.hours != 0) targets.push_back({rowFor(sp.cost, number), b09fourdec(sp.hours / total), sp.hours});
        } else {
            targets.push_back({rowFor(costOf[number], number), 1, -1});
        }
        const size_t n = targets.size();
        // The parts of an amount: cents of amount x share, the last taking the remainder.
        auto parts = [&](long double v) {
            std::vector<long double> out(n, 0);
            long double used = 0;
            for (size_t i = 0; i + 1 < n; ++i) {
                out[i] = cents(v * targets[i].share);
                used += out[i];
            }
            if (n > 0) out[n - 1] = v - used;
            return out;
        };
        std::vector<long double> gross1(n, 0), dedns1(n, 0);
        for (const auto& [code, c] : e.codes) {
            const auto a1 = parts(c.a1), a2 = parts(c.a2), d1 = parts(c.d1), d2 = parts(c.d2), k1 = parts(c.c1), k2 = parts(c.c2);
            for (size_t i = 0; i < n; ++i) {
                if (!targets[i].row) continue;
                CostRow& row = *targets[i].row;
                addAllowance(row, code, a1[i], a2[i], 0, c.acount + c.bcount);
                addDeduction(row, code, d1[i], d2[i], c.dcount);
                addCompany(row, code, k1[i], k2[i], c.ccount);
                gross1[i] += a1[i];
                if (code != 102) dedns1[i] += d1[i];
            }
        }
        // The levies stored with his PAYE go with it, by the same shares.
        {
            const auto l1 = parts(e.storedLevy1), l2 = parts(e.storedLevy2);
            for (size_t i = 0; i < n; ++i) {
                if (!targets[i].row) continue;
                both(*targets[i].row, [&](CostRow& x) {
                    x.storedLevy1 += l1[i];
                    x.storedLevy2 += l2[i];
                    x.levy1Stored = x.levy1Stored || e.levy1Stored;
                    x.levy2Stored = x.levy2Stored || e.levy2Stored;
                    x.levy1Missing = x.levy1Missing || e.levy1Missing;
                    x.levy2Missing = x.levy2Missing || e.levy2Missing;
                });
            }
        }
        const auto grossParts = parts(e.gross), stParts = parts(e.stimehrs), otParts = parts(e.otimehrs);
        long double netUsed = 0;
        for (size_t i = 0; i < n; ++i) {
            const long double net = i + 1 < n ? gross1[i] - dedns1[i] : e.net - netUsed;
            netUsed += net;
            if (!targets[i].row) continue;
            both(*targets[i].row, [&](CostRow& x) {
                x.gross += grossParts[i];
                x.stimehrs += stParts[i];
                x.otimehrs += otParts[i];
                x.net += net;
                x.nettime += targets[i].hours >= 0 ? cents(targets[i].hours) : e.nettime;
                x.employees += 1;
            });
        }
    }
    employees_.clear();
}

// The WCIF breakdown: salary and staff per industry council in use (each employee counted once),
// the council's WCIF percentage of the salary.
void Run::wcif()
{
    std::map<QString, WcifLine> by;
    const QString salaryField = o_.shortTime ? QStringLiteral("salary") : QStringLiteral("netsal");
    if (o_.current) {
        QVariantList binds{o_.comp};
        QString sql = QStringLiteral("select w.m3nec, sum(w.m3%1), sum(w.m3nstsal), count(*) from qvmtd w where w.m3comp = ?").arg(salaryField);
        sql += pptCondition(QStringLiteral("w.m3ppt"), binds) + QStringLiteral(" group by w.m3nec");
        QSqlQuery q = db_.exec(sql, binds);
        while (q.next()) {
            WcifLine& l = by[withoutTrailingBlanks(q.value(0).toString())];
            l.salary += q.value(1).toDouble();
            l.usdSalary += q.value(2).toDouble();
            l.staff += q.value(3).toInt();
        }
    } else {
        // History rows carry no council: the employee's present one.
        QHash<QString, QString> necOf;
        QSqlQuery m = db_.exec(QStringLiteral("select m1number, m1nec from qvmaster where m1comp = ?"), {o_.comp});
        while (m.next()) necOf.insert(withoutTrailingBlanks(m.value(0).toString()), withoutTrailingBlanks(m.value(1).toString()));
        // The run summed the history per employee already when it went by present cost centre.
        if (historySalary_.empty()) {
            QVariantList binds{o_.comp, o_.year, o_.fromPeriod, o_.toPeriod};
            QString sql = QStringLiteral("select t.t1number, sum(t.t1%1), sum(t.t1nstsalary) from qvtran t where t.t1comp = ? and t.t1year = ? and "
                                         "t.t1period >= ? and t.t1period <= ?")
                              .arg(salaryField);
            sql += pptCondition(QStringLiteral("t.t1ppt"), binds) + QStringLiteral(" group by t.t1number");
            QSqlQuery q = db_.exec(sql, binds);
            while (q.next()) {
                auto& sal = historySalary_[withoutTrailingBlanks(q.value(0).toString())];
                sal.first += q.value(1).toDouble();
                sal.second += q.value(2).toDouble();
            }
        }
        for (const auto& [number, sal] : historySalary_) {
            WcifLine& l = by[necOf.value(number)];
            l.salary += sal.first;
            l.usdSalary += sal.second;
            l.staff += 1;
        }
    }
    // Allowances of type "P" count towards their employee's council (first column amounts).
    QStringList pCodes;
    for (const auto& [code, type] : allowType_)
        if (type == QLatin1String("P")) pCodes << QString::number(code);
    std::map<QString, long double> councilAllow;
    if (!pCodes.isEmpty()) {
        QVariantList binds{o_.comp};
        QString sql;
        if (o_.current) {
            QStringList usd;   // codes of mode "E" paid in US$ are on the second column
            if (o_.currencyMode == QLatin1String("E"))
                for (const auto& [code, flag] : allowFlag_)
                    if (flag == QLatin1String("Y")) usd << QString::number(code);
            sql = QStringLiteral("select w.m3nec, sum(e.e2amt) from qvearn e join qvmtd w on w.m3comp = e.e2comp and w.m3number = e.e2number "
                                 "where e.e2comp = ? and e.e2allow in (%1)")
                      .arg(pCodes.join(','));
            if (!usd.isEmpty()) sql += QStringLiteral(" and e.e2allow not in (%1)").arg(usd.join(','));
            sql += pptCondition(QStringLiteral("w.m3ppt"), binds) + QStringLiteral(" group by w.m3nec");
        } else {
            QStringList periods;
            for (int period : o_.usdPeriods) periods << QString::number(period);
            sql = QStringLiteral("select m.m1nec, sum(%2) from qvytdallow y join qvmaster m on m.m1comp = y.y1comp and m.m1number = y.y1number "
                                 "where y.y1comp = ? and y.y1year = ? and y.y1period >= ? and y.y1period <= ? and y.y1allow in (%1) and "
                                 "coalesce(y.y1zimorusd, '') <> 'A'")
                      .arg(pCodes.join(','), zwgTerm(QStringLiteral("y.y1amt"), QStringLiteral("y.y1period")));
            if (!periods.isEmpty()) sql += QStringLiteral(" and y.y1period not in (%1)").arg(periods.join(','));
            binds << o_.year << o_.fromPeriod << o_.toPeriod;
            sql += pptCondition(QStringLiteral("y.y1ppt"), binds) + QStringLiteral(" group by m.m1nec");
        }
        QSqlQuery q = db_.exec(sql, binds);
        while (q.next()) councilAllow[withoutTrailingBlanks(q.value(0).toString())] += q.value(1).toDouble();
    }
    QSqlQuery n = db_.exec(QStringLiteral("select n2nec, n2name, n2wcif from qvnec"));
    std::map<QString, std::pair<QString, double>> councils;
    while (n.next()) councils[withoutTrailingBlanks(n.value(0).toString())] = {n.value(1).toString().trimmed(), n.value(2).toDouble()};
    auto addCouncil = [&](const QString& code, WcifLine l) {
        l.code = code;
        const auto it = councils.find(code);
        if (it != councils.end()) {
            l.name = it->second.first;
            l.pcent = it->second.second;
        }
        l.amount = cents(l.base() * l.pcent / 100);
        r_.wcif.push_back(l);
    };
    const QString own = withoutTrailingBlanks(o_.companyNec);
    // Report 2 puts every such allowance under the first council (the company's own).
    if (o_.reportno == 2 && !councilAllow.empty()) {
        long double all = 0;
        for (const auto& kv : councilAllow) all += kv.second;
        councilAllow.clear();
        const QString first = by.count(own) || !own.isEmpty() || by.empty() ? own : by.begin()->first;
        councilAllow[first] = all;
    }
    for (const auto& [code, amount] : councilAllow)
        if (amount != 0) by[code].allowances += amount;
    if (by.count(own)) addCouncil(own, by[own]);
    for (const auto& [code, l] : by)
        if (code != own && (l.salary != 0 || l.allowances != 0 || l.staff > 0)) addCouncil(code, l);
}

// Tax year 2024: the history's WCIF (110 and US$ 121) is what each row's "original" lines 422 and
// 423 show. When the chosen periods carry no WCIF at all, it is worked out here per employee and
// period from his history and year-to-date rows by the WCIF rule of the returns, at his council's
// rate, written back to his history row (bases T1WCIFAMT / T1USDWCIFAMT, levies T1WCIF /
// T1USDWCIF) inside the analysis's transaction, and added to 110 and 121; the difference lines
// show what was added.
void Run::wcif2024()
{
    if (o_.current || o_.year != 2024) return;
    for (CostRow& row : r_.rows) wcifOrig_[&row] = {row.codes.count(110) ? row.codes[110] : Cells{}, row.codes.count(121) ? row.codes[121] : Cells{}};
    wcifOrig_[&r_.total] = {r_.total.codes.count(110) ? r_.total.codes[110] : Cells{}, r_.total.codes.count(121) ? r_.total.codes[121] : Cells{}};
    QSqlQuery z = db_.exec(QStringLiteral("select sum(t1wcifamt), sum(t1usdwcifamt) from qvtran where t1comp = ? and t1year = ? and t1period >= ? and "
                                          "t1period <= ? and (t1wcifamt <> 0 or t1usdwcifamt <> 0)"),
                           {o_.comp, o_.year, o_.fromPeriod, o_.toPeriod});
    if (z.next() && (z.value(0).toDouble() != 0 || z.value(1).toDouble() != 0)) return;
    if (progress) progress->breathe(QStringLiteral("Calculating WCIF Amounts"));
    struct Code {
        QString type, reg, flag;
    };
    std::map<int, Code> allow, dedn;
    QSqlQuery a = db_.exec(QStringLiteral("select a1allow, a1type, a1reg, a1nstflag from qvallow where a1comp = ?"), {o_.comp});
    while (a.next()) allow[a.value(0).toInt()] = {a.value(1).toString().trimmed(), a.value(2).toString().trimmed(), a.value(3).toString().trimmed()};
    QSqlQuery d = db_.exec(QStringLiteral("select d1dedn, d1type, d1nstflag from qvdedn where d1comp = ?"), {o_.comp});
    while (d.next()) dedn[d.value(0).toInt()] = {d.value(1).toString().trimmed(), QString(), d.value(2).toString().trimmed()};
    auto modeOf = [&](int p) { return periodMode(p); };
    auto single = [](const QString& m) { return m == QLatin1String("A") || m == QLatin1String("N"); };
    auto zwl = [&](int p) { return zwlRate(p); };   // the ZiG rate of a period kept in ZWL, 0 for any other
    struct Parts {
        long double allow = 0, usdAllow = 0, zwgSt = 0, usdSt = 0;
    };
    QHash<QString, Parts> parts;   // "number|period"
    auto keyOf = [](const QVariant& number, int period) { return withoutTrailingBlanks(number.toString()) + QLatin1Char('|') + QString::number(period); };
    QSqlQuery ya = db_.exec(QStringLiteral("select y1number, y1period, y1allow, y1amt, y1rtgsamt, y1money from qvytdallow where y1comp = ? and y1year = ? "
                                           "and y1period >= ? and y1period <= ?"),
                            {o_.comp, o_.year, o_.fromPeriod, o_.toPeriod});
    while (ya.next()) {
        const int p = ya.value(1).toInt(), code = ya.value(2).toInt();
        if (code <= 0 || code == 95 || code == 99 || code == 100) continue;
        const auto it = allow.find(code);
        if (it == allow.end() || !wcifInsurableType(it->second.type) || it->second.reg != QLatin1String("Y")) continue;
        long double amount = ya.value(3).toDouble();
        const long double rtgs = ya.value(4).toDouble();
        const long double zig = zwl(p);
        if (zig > 0 && ya.value(5).toString().trimmed() != QLatin1String("A")) amount = cents(amount / zig);
        Parts& x = parts[keyOf(ya.value(0), p)];
        if (single(modeOf(p)) || it->second.flag == QLatin1String("N"))
            x.allow += amount;
        else if (it->second.flag == QLatin1String("B"))
            x.allow += rtgs;
        else
            x.usdAllow += amount;
    }
    QSqlQuery yd = db_.exec(QStringLiteral("select y2number, y2period, y2dedn, y2amt from qvytddedn where y2comp = ? and y2year = ? and y2period >= ? "
                                           "and y2period <= ?"),
                            {o_.comp, o_.year, o_.fromPeriod, o_.toPeriod});
    while (yd.next()) {
        const int code = yd.value(2).toInt();
        const auto it = dedn.find(code);
        if (code == 96 || code == 116 || it == dedn.end() || it->second.type != QLatin1String("S")) continue;
        Parts& x = parts[keyOf(yd.value(0), yd.value(1).toInt())];
        if (it->second.flag == QLatin1String("N"))
            x.zwgSt += yd.value(3).toDouble();
        else
            x.usdSt += yd.value(3).toDouble();
    }
    std::map<QString, double> councilRate;
    QSqlQuery n = db_.exec(QStringLiteral("select n2nec, n2wcif from qvnec"));
    while (n.next()) councilRate[withoutTrailingBlanks(n.value(0).toString())] = n.value(1).toDouble();
    QHash<QString, QString> necOf;
    QSqlQuery m = db_.exec(QStringLiteral("select m1number, m1nec from qvmaster where m1comp = ?"), {o_.comp});
    while (m.next()) necOf.insert(withoutTrailingBlanks(m.value(0).toString()), withoutTrailingBlanks(m.value(1).toString()));
    const bool mode1 = o_.currencyMode == QLatin1String("A") || o_.currencyMode == QLatin1String("N");
    QVariantList binds{o_.comp, o_.year, o_.fromPeriod, o_.toPeriod};
    // The US$ back pay is no column the pay update keeps: the period's US$ back-pay lines (ytdvalues.h).
    QString sql = QStringLiteral("select t1number, t1period, t1cost, t1ppt, t1netsal, t1nstsalary, t1backpaysal, t1zwllvepay, t1usdlvepay, %1 "
                                 "from qvtran t where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?")
                      .arg(tranUsdBackPay(QStringLiteral("t")));
    sql += pptCondition(QStringLiteral("t1ppt"), binds);
    QSqlQuery t = db_.exec(sql, binds);
    std::vector<QVariantList> written;   // each history row's bases and levies, written after the walk
    while (t.next()) {
        step();
        const QString number = withoutTrailingBlanks(t.value(0).toString());
        const int p = t.value(1).toInt();
        auto v = [&](int i) { return static_cast<long double>(t.value(i).toDouble()); };
        WcifHistoryPeriod h;
        h.in.mode = modeOf(p);
        const auto r = o_.periodRates.find(p);
        h.in.rate = r != o_.periodRates.end() && r->second > 0 ? r->second : (o_.crossRate > 0 ? o_.crossRate : 1);
        h.in.netsal = v(4);
        h.in.usdsal = v(5);
        h.backpaysal = v(6);
        h.zwllvepay = v(7);
        h.usdlvepay = v(8);
        h.usbackpay = v(9);
        if (const long double zig = zwl(p); zig > 0) {
            h.in.netsal = cents(h.in.netsal / zig);
            h.backpaysal = cents(h.backpaysal / zig);
            h.zwllvepay = cents(h.zwllvepay / zig);
        }
        const Parts x = parts.value(number + QLatin1Char('|') + QString::number(p));
        h.in.allow = x.allow;
        h.in.usdAllow = x.usdAllow;
        h.in.zwgstdedns = x.zwgSt;
        h.in.usdstdedns = x.usdSt;
        const WcifBases bases = wcifHistoryBases(h);
        const auto rate = councilRate.find(necOf.value(number));
        const long double pcent = rate == councilRate.end() ? 0 : rate->second;   // no council: no levy
        const long double local = cents(bases.local * pcent / 100), usd = cents(bases.usd * pcent / 100);
        // The period's history keeps what was worked out (base and levy in each currency), so the
        // reports of the period print it and the next analysis of these periods reads it back.
        written.push_back({double(cents(bases.local)), double(cents(bases.usd)), double(local), double(usd), o_.comp, t.value(0), o_.year, p});
        if (local == 0 && usd == 0) continue;
        const QString key = o_.byPayPoint ? t.value(3).toString() : o_.actual ? t.value(2).toString() : presentCost.value(number, t.value(2).toString());
        CostRow* row = rowOf(key);
        if (!row) continue;
        auto add = [&](int code, long double amt, bool second) {
            if (monthYear_)
                addCompany(*row, code, p == o_.toPeriod ? amt : 0, amt, 1);
            else
                addCompany(*row, code, second ? 0 : amt, second ? amt : 0, 1);
        };
        add(110, local, false);
        add(121, usd, !mode1);
    }
    for (const QVariantList& w : written)
        db_.exec(QStringLiteral("update qvtran set t1wcifamt = ?, t1usdwcifamt = ?, t1wcif = ?, t1usdwcif = ? where t1comp = ? and t1number = ? "
                                "and t1year = ? and t1period = ?"),
                 w);
}

// Tax year 2024: per row, the history's WCIF (422, 423) and what this run added to it (424, 425),
// each pair only when the row's WCIF differs from the history's.
void Run::postWcif2024(QSqlQuery& ins, const CostRow* rp, const CostRow& row)
{
    const auto it = wcifOrig_.find(rp);
    if (it == wcifOrig_.end()) return;
    const Cells now110 = row.codes.count(110) ? row.codes.at(110) : Cells{}, now121 = row.codes.count(121) ? row.codes.at(121) : Cells{};
    const Cells& was110 = it->second.first;
    const Cells& was121 = it->second.second;
    if (cents(now110.c1) != cents(was110.c1) || cents(now110.c2) != cents(was110.c2)) {
        Cells orig, diff;
        orig.c1 = was110.c1;
        orig.c2 = was110.c2;
        orig.ccount = was110.ccount;
        diff.c1 = now110.c1 - was110.c1;
        diff.c2 = now110.c2 - was110.c2;
        diff.ccount = now110.ccount - was110.ccount;
        postCode(ins, row, 422, orig, false);
        postCode(ins, row, 424, diff, false);
    }
    if (cents(now121.c2) != cents(was121.c2) || cents(now121.c1) != cents(was121.c1)) {
        Cells orig, diff;
        orig.c1 = was121.c1;
        orig.c2 = was121.c2;
        orig.ccount = was121.ccount;
        diff.c1 = now121.c1 - was121.c1;
        diff.c2 = now121.c2 - was121.c2;
        diff.ccount = now121.ccount - was121.ccount;
        postCode(ins, row, 423, orig, false);
        postCode(ins, row, 425, diff, false);
    }
}

// The industry councils in use: those with month-to-date rows (current run) or current employees.
void Run::countCouncils()
{
    const QString sql = o_.current ? QStringLiteral("select count(distinct m3nec) from qvmtd where m3comp = ? and m3nec in (select n2nec from qvnec)")
                                   : QStringLiteral("select count(distinct m1nec) from qvmaster where m1comp = ? and m1current = 'Y' and "
                                                    "m1nec in (select n2nec from qvnec)");
    councils = db_.scalar(sql, {o_.comp}).toInt();
}

// With one industry council in use the levies are worked out per row from its pay: the wage base is
// the row's allowances less its short time and its short-time deductions (those of type "S"), with
// the benefits and the pension, medical-aid and NSSA contributions for Manpower Development
// (1%: 108, US$ 122) and the benefits for the Standards levy (0.5%: 109; its US$ side converted at
// the cross rate, or apart as 123 when the company keeps it apart in a two-currency mode).
void Run::levies()
{
    if (councils != 1 || (!o_.mandev && !o_.stds)) return;
    std::vector<int> shortTime;
    std::map<int, bool> localCode;
    QSqlQuery d = db_.exec(QStringLiteral("select d1dedn, d1nstflag from qvdedn where d1comp = ? and d1type = 'S'"), {o_.comp});
    while (d.next()) {
        shortTime.push_back(d.value(0).toInt());
        localCode[d.value(0).toInt()] = d.value(1).toString().trimmed() == QLatin1String("N");
    }
    const bool full = o_.c2f6 == QLatin1String("N");
    const bool twoCurrencies = o_.currencyMode == QLatin1String("E") || o_.currencyMode == QLatin1String("C");
    for (CostRow& row : r_.rows) {
        if (row.employees <= 0 || (o_.splitCosts && row.nettime <= 0)) continue;
        auto cell = [&](int code) { return row.codes.count(code) ? row.codes.at(code) : Cells{}; };
        long double local = row.allow1 - cell(96).d1, usd = row.allow2 - cell(116).d2;
        for (int code : shortTime) {
            if (localCode[code])
                local -= cell(code).d1;
            else
                usd -= cell(code).d2;
        }
        long double part1 = 0, part2 = 0;   // the contributions counted by Manpower Development
        for (int code : {81, 83, 84, 85, 87, 88, 90, 91, 93, 94, 119, 128, 129}) part1 += cell(code).c1;
        if (o_.currencyMode != QLatin1String("A"))
            for (int code : {81, 83, 84, 119, 128, 129, 423}) part2 += cell(code).c2;
        if (monthYear_) {   // report 1's columns are the month and the year, both local
            if (o_.mandev) addCompany(row, 108, (local + (full ? row.ben1 + part1 : 0)) / 100, (usd + (full ? row.ben2 : 0)) / 100, 1);
            if (o_.stds) addCompany(row, 109, (local + (full ? row.ben1 : 0)) / 200, (usd + (full ? row.ben2 : 0)) / 200, 1);
            continue;
        }
        if (o_.mandev) {
            addCompany(row, 108, (local + (full ? row.ben1 + part1 : 0)) / 100, 0, 1);
            const long double usdLevy = (usd + (full ? row.ben2 + part2 : 0)) / 100;
            if (cents(usdLevy) != 0) addCompany(row, 122, 0, usdLevy, 1);
        }
        if (o_.stds) {
            const long double usdBase = usd + (full ? row.ben2 : 0);
            long double base = local + (full ? row.ben1 : 0);
            if (!o_.stdsUsdApart && usdBase != 0) {
                if (!(o_.crossRate > 0))
                    throw DbError(QStringLiteral("The cross rate of the period is not set: the US$ pay of cost centre %1 cannot be added to its "
                                                 "Standards levy.")
                                      .arg(row.cost.trimmed()));
                base += cents(usdBase * static_cast<long double>(o_.crossRate));
            }
            addCompany(row, 109, base / 200, 0, 1);
            if (o_.stdsUsdApart && twoCurrencies && cents(usdBase / 200) != 0) addCompany(row, 123, 0, usdBase / 200, 1);
        }
    }
}

// The value of leave due (report 1 and split costs): each employee the run takes adds the value of
// his leave due as his money record holds it (his leave due at his leave rate when it holds none) to
// the row of his own cost centre (pay point); an employee outside the chosen range adds nothing.
void Run::leaveValues()
{
    if (o_.reportno != 1 && !o_.splitCosts) return;
    QString sql = QStringLiteral("select m.m1number, m.m1cost, m.m1ppt, y.m2lveval, y.m2lvedue, m.m1lrate from qvmaster m join qvmoney y on "
                                 "y.m2comp = m.m1comp and y.m2number = m.m1number where m.m1comp = ? and ");
    QVariantList binds{o_.comp};
    if (o_.current) {
        sql += QStringLiteral("exists (select 1 from qvmtd c where c.m3comp = m.m1comp and c.m3number = m.m1number)");
        if (o_.reportno == 1) sql += QStringLiteral(" and m.m1current = 'Y' and coalesce(m.m1absent, 'N') <> 'Y'");
    } else {
        sql += QStringLiteral("exists (select 1 from qvtran t where t.t1comp = m.m1comp and t.t1number = m.m1number and t.t1year = ? and "
                              "t.t1period >= ? and t.t1period <= ?)");
        binds << o_.year << o_.fromPeriod << o_.toPeriod;
    }
    sql += pptCondition(QStringLiteral("m.m1ppt"), binds);
    QSqlQuery q = db_.exec(sql, binds);
    while (q.next()) {
        long double value = q.value(3).toDouble();
        if (value == 0) value = cents(static_cast<long double>(q.value(4).toDouble()) * q.value(5).toDouble());
        if (value == 0) continue;
        CostRow* row = o_.byPayPoint ? rowOf(q.value(2)) : rowFor(q.value(1).toString(), q.value(0).toString());
        if (!row) continue;
        row->leavevalue += value;
        r_.total.leavevalue += value;
    }
}

void Run::sumCurrent()
{
    collecting_ = o_.splitCosts && !o_.byPayPoint;
    const QString key = collecting_ ? QStringLiteral("m.m1number") : o_.byPayPoint ? QStringLiteral("m.m1ppt") : QStringLiteral("m.m1cost");
    // The employees of the period: those with a month-to-date row (what the current marks would say).
    QString currentEmp = QStringLiteral("exists (select 1 from qvmtd c where c.m3comp = m.m1comp and c.m3number = m.m1number)");
    // Report 1 takes the employees who are current and not absent.
    if (ownSources_) currentEmp += QStringLiteral(" and m.m1current = 'Y' and coalesce(m.m1absent, 'N') <> 'Y'");
    const bool modeE = o_.currencyMode == QLatin1String("E");
    const bool modeC = o_.currencyMode == QLatin1String("C");
    {
        QVariantList binds{o_.comp};
        const QString sql = QStringLiteral("select ") + key
                            + QStringLiteral(", e.e2allow, sum(coalesce(e.e2amt, 0)), sum(coalesce(e.e2rtgsamt, 0)), sum(coalesce(e.e2ntsamt, 0)), "
                                             "sum(coalesce(e.e2qty, 0)), count(*) from qvearn e join qvmaster m on m.m1comp = e.e2comp and "
                                             "m.m1number = e.e2number where e.e2comp = ? and ")
                            + currentEmp + pptCondition(QStringLiteral("m.m1ppt"), binds) + QStringLiteral(" group by ") + key
                            + QStringLiteral(", e.e2allow");
        QSqlQuery q = db_.exec(sql, binds);
        while (q.next()) {
            const int code = q.value(1).toInt();
            if (!listedAllowance(code) || code == 100 || code == 0) continue;
            CostRow* row = rowOf(q.value(0));
            if (!row) continue;
            step();
            const long double amt = q.value(2).toDouble(), rtgs = q.value(3).toDouble(), nts = q.value(4).toDouble(),
                              qty = q.value(5).toDouble();
            const int count = q.value(6).toInt();
            if (code > 220) {   // back pay: under its own code, from its US$ amount
                addAllowance(*row, code - 220, 0, nts, qty, count);
                continue;
            }
            const QString flag = allowFlag_.count(code) ? allowFlag_[code] : QString();
            if (flag == QLatin1String("Y") && modeE)
                addAllowance(*row, code, 0, amt, qty, count);
            // A line kept in both currencies: its local amount on the local side and its US$ part,
            // which the pay run keeps on the line itself (E2NTSAMT), on the US$ side.
            else if (modeE && (flag == QLatin1String("B")
                               || (o_.localForTypesCL && allowType_.count(code)
                                   && (allowType_.at(code) == QLatin1String("C") || allowType_.at(code) == QLatin1String("L")))))
                addAllowance(*row, code, rtgs, nts, qty, count);
            else if (modeC && flag == QLatin1String("B")) {
                const auto [local, usd] = usdShare(amt);
                addAllowance(*row, code, local, usd, qty, count);
            }
            else
                addAllowance(*row, code, amt, 0, qty, count);
        }
    }
    // Codes the month-to-date fields carry are taken from there only.
    static const QSet<int> fieldCodes{81, 82, 83, 84, 85, 86, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 99, 100, 102, 111, 115, 116, 117, 118, 131, 132};
    {
        QVariantList binds{o_.comp};
        const QString sql = QStringLiteral("select ") + key
                            + QStringLiteral(", l.l1dedn, sum(coalesce(l.l1amt, 0)), count(*) from qvless l join qvmaster m on m.m1comp = l.l1comp "
                                             "and m.m1number = l.l1number where l.l1comp = ? and ")
                            + currentEmp + pptCondition(QStringLiteral("m.m1ppt"), binds) + QStringLiteral(" group by ") + key
                            + QStringLiteral(", l.l1dedn");
        QSqlQuery q = db_.exec(sql, binds);
        while (q.next()) {
            const int code = q.value(1).toInt();
            if (!listedDeduction(code) || fieldCodes.contains(code) || code == 96) continue;
            if (o_.separateMedAid && (code == 113 || code == 119)) continue;   // the societies' medical aid
            CostRow* row = rowOf(q.value(0));
            if (!row) continue;
            step();
            const long double amt = q.value(2).toDouble();
            const QString flag = dednFlag_.count(code) ? dednFlag_[code] : QString();
            if (modeC && flag == QLatin1String("B")) {
                const auto [local, usd] = usdShare(amt);
                addDeduction(*row, code, local, usd, q.value(3).toInt());
                continue;
            }
            const bool second = flag == QLatin1String("Y") && modeE;
            addDeduction(*row, code, second ? 0 : amt, second ? amt : 0, q.value(3).toInt());
        }
    }
    const bool full = o_.c2f6 == QLatin1String("N");
    std::vector<FieldMap> fields;
    auto add = [&](const QString& f, int code, char kind, bool always = false) {
        if (full || always) fields.push_back({f, code, kind});
    };
    // "Separate Medical Aids": the medical-aid amounts by the employee's society (QVMEDAID in code
    // order): US$ 83 the first, 119 the second, 128 the third, 129 any other; local 113 the second
    // society, 93 every other (no society's amount is left out).
    const bool separate = o_.separateMedAid && !societies_.isEmpty();
    auto society = [&](int i) { return i < societies_.size() ? quoted(societies_[i]) : QStringLiteral("''"); };
    auto ofSociety = [&](const QString& expr, int i) { return QStringLiteral("iif(w.m3empmedaid = %1, %2, 0)").arg(society(i), expr); };
    auto notSocieties = [&](const QString& expr, const QList<int>& which) {
        QStringList in;
        for (int i : which) in << society(i);
        return QStringLiteral("iif(coalesce(w.m3empmedaid, '') not in (%1), %2, 0)").arg(in.join(QStringLiteral(", ")), expr);
    };
    auto medical = [&](const QString& expr, char kind, bool usd) {
        if (!separate) {
            add(expr, usd ? 83 : 93, kind);
            return;
        }
        if (usd) {
            add(ofSociety(expr, 0), 83, kind);
            add(ofSociety(expr, 1), 119, kind);
            add(ofSociety(expr, 2), 128, kind);
            add(notSocieties(expr, {0, 1, 2}), 129, kind);
        } else {
            add(ofSociety(expr, 1), 113, kind);
            add(notSocieties(expr, {1}), 93, kind);
        }
    };
    add("w.m3usdnssae", 81, 'D');
    add("w.m3usdnece", 82, 'D');
    medical(QStringLiteral("coalesce(w.m3nstmedaide, 0) + coalesce(w.m3umedaiddep, 0)"), 'D', true);
    add("w.m3penue", 84, 'D');
    add("w.m3fune", 86, 'D');
    add("w.m3pension2e", 88, 'D');
    add(ownSources_ ? "y.m2negbf" : "w.m3negbf", 89, 'D');
    add("w.m3pensione", 90, 'D');
    add("w.m3nssae", 91, 'D');
    add("w.m3nece", 92, 'D');
    medical(QStringLiteral("coalesce(w.m3medaide, 0) + coalesce(w.m3medaiddep, 0)"), 'D', false);
    add("w.m3union", 94, 'D');
    add("w.m3savings", 95, 'D');
    if (o_.shortTime) {
        add(ownSources_ ? "m.m1stamt" : "w.m3stime", 96, 'D');
        add("w.m3nststamt", 116, 'D');
    }
    add(ownSources_ ? "y.m2negall" : "w.m3negall", 97, 'D');
    add(ownSources_ ? "y.m2roundbf" : "w.m3roundbf", 99, 'D');
    add("w.m3usdunion", 115, 'D');
    add("w.m3nstnegall", 117, 'D');
    add("w.m3nstnegbf", 118, 'D');
    add("w.m3paye", 100, 'D', true);
    if (modeE || modeC) add("w.m3nstpaye", 111, 'D', true);
    // The levy the run stored beside each PAYE: m3aids with m3paye (as the company totals keep
    // them), m3nstaids with the US$ PAYE.
    add("w.m3aids", 100, 'L', true);
    if (modeE || modeC) add("w.m3nstaids", 111, 'L', true);
    add("w.m3zwgadjust", 131, 'D', true);
    add("w.m3usdadjust", 132, 'D', true);
    add("w.m3usdnssac", 81, 'C');
    add("w.m3usdnecc", 82, 'C');
    medical(QStringLiteral("w.m3nstmedaidc"), 'C', true);
    add("w.m3penuc", 84, 'C');
    add("w.m3func", 86, 'C');
    add("w.m3pension2c", 88, 'C');
    add("w.m3pensionc", 90, 'C');
    add("w.m3nssac", 91, 'C');
    add("w.m3necc", 92, 'C');
    medical(QStringLiteral("w.m3medaidc"), 'C', false);
    // The leave values the pay run kept (leave pay taken out as a cost of its own is negated) and
    // the bonus provision, one period's share of the year's salary.
    add("w.m3lallowval", 96, 'C');
    add("w.m3lallowusdval", 127, 'C');
    add("-w.m3lvepay", 107, 'C');
    if (o_.bonusProvision) add(QStringLiteral("%1 / %2").arg(ownSources_ ? QStringLiteral("m.m1salary") : QStringLiteral("w.m3salary")).arg(periodsPerYear()), 105, 'C');
    // The levies: as the pay run kept them, but with one council in use Manpower Development and the
    // Standards levy are worked out per row when posting (and the US$ WCIF only in two currencies).
    const bool oneCouncil = councils == 1;
    if (!oneCouncil) {
        add("w.m3mandev", 108, 'C');
        add("w.m3stds", 109, 'C');
    }
    add("w.m3wcif", 110, 'C');
    if (!oneCouncil || !(o_.currencyMode == QLatin1String("N") || o_.currencyMode == QLatin1String("A"))) add("w.m3usdwcif", 121, 'C');
    if (!oneCouncil) {
        add("w.m3usdmandev", 122, 'C');
        add("w.m3usdstds", 123, 'C');
    }
    QVariantList binds{o_.comp};
    QString where = QStringLiteral("w.m3comp = ?") + pptCondition(QStringLiteral("m.m1ppt"), binds);
    QString from = QStringLiteral("qvmtd w join qvmaster m on m.m1comp = w.m3comp and m.m1number = w.m3number");
    if (ownSources_) {
        from += QStringLiteral(" left join qvmoney y on y.m2comp = w.m3comp and y.m2number = w.m3number");
        where += QStringLiteral(" and m.m1current = 'Y' and coalesce(m.m1absent, 'N') <> 'Y'");
    }
    sumFields(from, where, binds, key, fields, false);
    // Loan repayments of the period's employees: each loan's standing repayment brought up to date
    // from its history (never more than what is still owed), worked out without writing the loan;
    // deduction 98, or 114 on the US$ side for a loan type paid in US$.
    if (full) {
        QHash<QString, std::vector<LoanTranRecord>> trans;   // "number|loan" -> transactions in key order
        QSqlQuery t = db_.exec(QStringLiteral("select l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt from qvlntran where l5comp = ? "
                                              "order by l5number, l5loanno, l5date, l5type"),
                               {o_.comp});
        while (t.next()) {
            LoanTranRecord r;
            r.date = t.value(2).toString().trimmed();
            r.type = t.value(3).toString().trimmed();
            r.taxyear = t.value(4).toInt();
            r.period = t.value(5).toInt();
            r.amt = t.value(6).toDouble();
            trans[withoutTrailingBlanks(t.value(0).toString()) + QLatin1Char('|') + withoutTrailingBlanks(t.value(1).toString())].push_back(r);
        }
        QVariantList lb{o_.comp};
        const QString sql = QStringLiteral("select ") + key
                            + QStringLiteral(", l.l6number, l.l6loanno, l.l6amt, l.l6acnt, l.l6repay, l.l6pcent, l.l6taxyear, l.l6period from qvloan l "
                                             "join qvmaster m on m.m1comp = l.l6comp and m.m1number = l.l6number where l.l6comp = ? and ")
                            + currentEmp + pptCondition(QStringLiteral("m.m1ppt"), lb);
        QSqlQuery q = db_.exec(sql, lb);
        while (q.next()) {
            LoanRecord loan;
            loan.loanno = withoutTrailingBlanks(q.value(2).toString());
            loan.amt = q.value(3).toDouble();
            loan.acnt = q.value(4).toString().trimmed();
            loan.repay = q.value(5).toDouble();
            loan.pcent = q.value(6).toDouble();
            loan.taxyear = q.value(7).toInt();
            loan.period = q.value(8).toInt();
            const LoanFigures f = loanFigures(loan, trans.value(withoutTrailingBlanks(q.value(1).toString()) + QLatin1Char('|') + loan.loanno), LoanBalanceMode{});
            const long double repay = f.workedOut ? f.repay : loan.repay;
            if (repay == 0) continue;
            CostRow* row = rowOf(q.value(0));
            if (!row) continue;
            const QString flag = dednFlag_.count(loanCodeOf(loan.acnt)) ? dednFlag_[loanCodeOf(loan.acnt)] : QStringLiteral("N");
            if (flag == QLatin1String("Y") && o_.mixedCurrency)
                addDeduction(*row, 114, 0, repay, 1);
            else if (flag == QLatin1String("N") || flag.isEmpty() || !o_.mixedCurrency)
                addDeduction(*row, 98, repay, 0, 1);
            else
                addDeduction(*row, 98, 0, repay, 1);
        }
    }
}

void Run::sumUpdated()
{
    // The cost centre (or pay point) of a history row: the employee's present one ("Current"), or the
    // one of the period's history row ("Actual"; the row's own when the period has none). Both are
    // read once into memory, so the year-to-date rows are summed without a join.
    const bool byPeriod = o_.actual || o_.byPayPoint;
    QHash<QString, QString>& present = presentCost;
    QHash<QString, QPair<QString, QString>> actual;   // "number|period" -> (cost centre, pay point)
    if (byPeriod) {
        QSqlQuery t = db_.exec(QStringLiteral("select t1number, t1period, t1cost, t1ppt from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                              "and t1period <= ?"),
                               {o_.comp, o_.year, o_.fromPeriod, o_.toPeriod});
        while (t.next())
            actual.insert(withoutTrailingBlanks(t.value(0).toString()) + QLatin1Char('|') + QString::number(t.value(1).toInt()),
                          {t.value(2).toString(), t.value(3).toString()});
    }
    {
        QSqlQuery m = db_.exec(QStringLiteral("select m1number, m1cost from qvmaster where m1comp = ?"), {o_.comp});
        while (m.next()) present.insert(withoutTrailingBlanks(m.value(0).toString()), m.value(1).toString());
    }
    // The row key of a group; "" when its pay point lies outside the chosen range.
    auto resolve = [&](const QString& number, int period, const QString& cost, const QString& ppt) -> QString {
        if (!byPeriod) return present.value(withoutTrailingBlanks(number), cost);
        const auto it = actual.constFind(withoutTrailingBlanks(number) + QLatin1Char('|') + QString::number(period));
        if (!o_.byPayPoint) return it != actual.constEnd() ? it->first : cost;
        const QString p = it != actual.constEnd() ? it->second : ppt;
        return between(p, o_.fromPpt, o_.toPpt) ? p : QString();
    };
    QStringList periods;
    for (int period : o_.usdPeriods) periods << QString::number(period);
    auto usdRow = [&](const QString& p) {
        if (monthYear_) return QStringLiteral("(y.%1period = %2)").arg(p).arg(o_.toPeriod);
        return QStringLiteral("(y.%1zimorusd = 'A'").arg(p)
               + (periods.isEmpty() ? QString() : QStringLiteral(" or y.%1period in (").arg(p) + periods.join(',') + ')') + ')';
    };
    auto range = [&](const QString& p, QVariantList& binds) {
        QString s = QStringLiteral(" and y.%1year = ? and y.%1period >= ? and y.%1period <= ?").arg(p);
        binds << o_.year << o_.fromPeriod << o_.toPeriod;
        if (!o_.byPayPoint) s += pptCondition(QStringLiteral("y.%1ppt").arg(p), binds);
        return s;
    };
    // The grouping of a year-to-date table: per employee (and period when it decides the row),
    // stored cost centre, pay point and code.
    auto groups = [&](const QString& p, const QString& code) {
        return QStringLiteral("y.%1number, ").arg(p) + (byPeriod ? QStringLiteral("y.%1period, ").arg(p) : QStringLiteral("0, "))
               + QStringLiteral("y.%1cost, y.%1ppt, y.%2").arg(p, code);
    };
    auto groupBy = [&](const QString& p, const QString& code) {
        return QStringLiteral("y.%1number, ").arg(p) + (byPeriod ? QStringLiteral("y.%1period, ").arg(p) : QString())
               + QStringLiteral("y.%1cost, y.%1ppt, y.%2").arg(p, code);
    };
    auto rowOfGroup = [&](const QSqlQuery& q) -> CostRow* {
        const QString key = resolve(q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString());
        return key.isNull() ? nullptr : rowOf(key);
    };
    // A line's local amount, restated in ZWG in a 2024 period kept in ZWL unless the line was paid in US$.
    auto ytdLocal = [&](const QString& p) {
        const QString amt = QStringLiteral("y.%1amt").arg(p);
        const QString term = zwgTerm(amt, QStringLiteral("y.%1period").arg(p));
        return term == amt ? amt : QStringLiteral("iif(coalesce(y.%1money, '') = 'A', %2, %3)").arg(p, amt, term);
    };
    const bool modeC = o_.currencyMode == QLatin1String("C");
    {
        QVariantList binds{o_.comp};
        const QString sql = QStringLiteral("select ") + groups(QStringLiteral("y1"), QStringLiteral("y1allow"))
                            + QStringLiteral(", sum(iif(%1, 0, %2)), sum(iif(%1, y.y1amt, 0)), sum(y.y1qty), count(nullif(y.y1amt, 0)) "
                                             "from qvytdallow y")
                                  .arg(usdRow(QStringLiteral("y1")), ytdLocal(QStringLiteral("y1")))
                            + QStringLiteral(" where y.y1comp = ? and y.y1period > 0") + range(QStringLiteral("y1"), binds) + QStringLiteral(" group by ")
                            + groupBy(QStringLiteral("y1"), QStringLiteral("y1allow"));
        QSqlQuery q = db_.exec(sql, binds);
        while (q.next()) {
            int code = q.value(4).toInt();
            // The salary (0) comes from the history row, the US$ salary (100) from its own field.
            if (!listedAllowance(code) || code == 100 || code == 0) continue;
            CostRow* row = rowOfGroup(q);
            if (!row) continue;
            step();
            long double main = q.value(5).toDouble();
            long double usd = q.value(6).toDouble();
            const long double qty = q.value(7).toDouble();
            const int count = q.value(8).toInt();
            if (code == 228) code = 8;
            const QString flag = allowFlag_.count(code) ? allowFlag_[code] : QString();
            if (monthYear_) {
                addAllowance(*row, code, usd, main + usd, qty, count);
                continue;
            }
            // A code above 220 is the US$ twin of its base allowance (the pay run books the US$ part of
            // a line kept in both currencies there, marked US$ when it makes the code): US$ in any
            // range that mixes the currencies, whether or not its code row is on file.
            const bool usdTwin = code > 220 && o_.mixedCurrency;
            if ((modeC && (code >= 220 || flag == QLatin1String("Y"))) || (!modeC && (flag == QLatin1String("Y") || usdTwin) && o_.mixedCurrency)) {
                usd += main;
                main = 0;
            }
            addAllowance(*row, code, main, usd, qty, count);
        }
    }
    static const QSet<int> fieldCodes{86, 88, 90, 91, 92, 93, 94, 95, 96, 99, 102, 116, 131, 132};
    {
        QVariantList binds{o_.comp};
        const QString sql = QStringLiteral("select ") + groups(QStringLiteral("y2"), QStringLiteral("y2dedn"))
                            + QStringLiteral(", sum(iif(%1, 0, %2)), sum(iif(%1, y.y2amt, 0)), count(nullif(y.y2amt, 0)) from qvytddedn y")
                                  .arg(usdRow(QStringLiteral("y2")), ytdLocal(QStringLiteral("y2")))
                            + QStringLiteral(" where y.y2comp = ? and y.y2period > 0") + range(QStringLiteral("y2"), binds) + QStringLiteral(" group by ")
                            + groupBy(QStringLiteral("y2"), QStringLiteral("y2dedn"));
        QSqlQuery q = db_.exec(sql, binds);
        while (q.next()) {
            const int code = q.value(4).toInt();
            if (!listedDeduction(code) || fieldCodes.contains(code)) continue;
            CostRow* row = rowOfGroup(q);
            if (!row) continue;
            step();
            long double main = q.value(5).toDouble();
            long double usd = q.value(6).toDouble();
            const int count = q.value(7).toInt();
            const QString flag = dednFlag_.count(code) ? dednFlag_[code] : QString();
            if (monthYear_) {
                addDeduction(*row, code, usd, main + usd, count);
                continue;
            }
            if (flag == QLatin1String("Y") && o_.mixedCurrency) {
                usd += main;
                main = 0;
            }
            addDeduction(*row, code, main, usd, count);
        }
    }
    const bool full = o_.c2f6 == QLatin1String("N");
    std::vector<FieldMap> fields;
    auto add = [&](const QString& f, int code, char kind) {
        if (full) fields.push_back({f, code, kind});
    };
    add("t.t1fune", 86, 'D');
    add("t.t1pension2e", 88, 'D');
    add("t.t1pensione", 90, 'D');
    add("t.t1nssae", 91, 'D');
    add("t.t1nece", 92, 'D');
    add("coalesce(t.t1medaide, 0) + coalesce(t.t1medaiddep, 0)", 93, 'D');
    add("t.t1union", 94, 'D');
    add("t.t1savings", 95, 'D');
    if (o_.shortTime) {
        add("t.t1stamt", 96, 'D');
        add("t.t1nststamt", 116, 'D');
    }
    add("t.t1roundbf", 99, 'D');
    add("t.t1aids", 102, 'D');
    // The levy the pay update kept with each period's PAYE: the US$ one beside the US$ PAYE (111)
    // always; the local one beside code 100 only where the company pays its own currency alone, with
    // no period of the range paid in US$ (there the history's levy is of the period's whole PAYE).
    fields.push_back({QStringLiteral("t.t1nstaids"), 111, 'L'});
    if (o_.currencyMode == QLatin1String("N") && o_.usdPeriods.isEmpty())
        fields.push_back({QStringLiteral("t.t1aids"), 100, 'L'});
    add("t.t1zwgadjust", 131, 'D');
    add("t.t1usdadjust", 132, 'D');
    add("t.t1usdnssac", 81, 'C');
    add("t.t1usdnecc", 82, 'C');
    add("t.t1nstmedaidc", 83, 'C');
    add("t.t1penuc", 84, 'C');
    add("t.t1func", 86, 'C');
    add("t.t1pension2c", 88, 'C');
    add("t.t1pensionc", 90, 'C');
    add("t.t1nssac", 91, 'C');
    add("t.t1necc", 92, 'C');
    add("t.t1medaidc", 93, 'C');
    add("t.t1lveallow", 96, 'C');
    if (o_.bonusProvision) add(QStringLiteral("t.t1salary / %1").arg(periodsPerYear()), 105, 'C');
    add("t.t1wcif", 110, 'C');
    add("t.t1usdwcif", 121, 'C');
    // By the present cost centre: grouped per employee and stored cost centre, the employee's present
    // one looked up in memory (his own history's when he has left).
    const bool byPresent = !o_.byPayPoint && !o_.actual;
    const QString key = o_.byPayPoint ? QStringLiteral("t.t1ppt")
                                      : (o_.actual ? QStringLiteral("t.t1cost") : QStringLiteral("t.t1number || '|' || t.t1cost"));
    if (byPresent)
        keyMap_ = [&](const QString& k) {
            const int bar = int(k.indexOf(QLatin1Char('|')));
            return presentCost.value(withoutTrailingBlanks(k.left(bar)), k.mid(bar + 1));
        };
    QVariantList binds{o_.comp, o_.year, o_.fromPeriod, o_.toPeriod};
    const QString where = QStringLiteral("t.t1comp = ? and t.t1year = ? and t.t1period >= ? and t.t1period <= ?")
                          + pptCondition(QStringLiteral("t.t1ppt"), binds);
    sumFields(QStringLiteral("qvtran t"), where, binds, key, fields, true);
    keyMap_ = nullptr;
}

QString fixedCompanyDesc(int code)
{
    switch (code) {
    case 121: return QStringLiteral("US$ WCIF");
    case 422: return QStringLiteral("Original WCIF");
    case 423: return QStringLiteral("Original US$ WCIF");
    case 424: return QStringLiteral("Extra WCIF");
    case 425: return QStringLiteral("Xtra US$WCIF");
    case 122: return QStringLiteral("US$ Mandev");
    case 127: return QStringLiteral("US$ Lve Prov");
    case 123: return QStringLiteral("US$ Stds");
    default: return QString();
    }
}

void Run::postCode(QSqlQuery& ins, const CostRow& row, int code, const Cells& c, bool aidsCode100)
{
    QString ddesc = dednDesc_.count(code) ? dednDesc_[code] : QString();
    if (code == 102) ddesc = QStringLiteral("Aids Levy");
    if (code == 101) ddesc = QStringLiteral("PAYE - AIDS");
    if (o_.aids && code == 112) ddesc = QStringLiteral("US$ Aids Levy");
    if (o_.aids && code == 111) ddesc = QStringLiteral("US$ PAYE - AIDS");
    else if (fundNames_.count(code)) ddesc = fundNames_[code];
    if (o_.separateMedAid && o_.current) {
        const int named = code == 83 ? 0 : code == 119 || code == 113 ? 1 : code == 128 ? 2 : code == 129 ? 3 : -1;
        if (named >= 0 && named < societyNames_.size()) ddesc = societyNames_[named];
    }
    QString adesc = allowDesc_.count(code) ? allowDesc_[code] : QString();
    QString bdesc;
    if (o_.reportno == 3 && allowType_.count(code) && allowType_[code] == QLatin1String("B") && c.a1 != 0) {
        bdesc = adesc;
        adesc.clear();
    }
    static const QSet<int> dednNamed{81, 82, 83, 84, 86, 88, 90, 93, 94, 107, 119, 128, 129};
    QString cdesc = dednNamed.contains(code) ? ddesc : (compDesc_.count(code) ? compDesc_[code] : QString());
    if (!fixedCompanyDesc(code).isEmpty()) cdesc = fixedCompanyDesc(code);
    static const QSet<int> ytdOnly{83, 119, 128, 129, 423, 425};
    const bool onlyYtd = ytdOnly.contains(code) && o_.currencyMode != QLatin1String("A");
    const Cells& k100 = row.codes.count(100) ? row.codes.at(100) : c;
    const int dqty = (code == 101 || code == 102) ? k100.dcount : (aidsCode100 ? 0 : c.dcount);
    auto d = [](long double v) { return QVariant(double(v)); };
    const bool noDedn = aidsCode100;
    ins.bindValue(0, o_.comp);
    ins.bindValue(1, row.cost);
    ins.bindValue(2, code);
    ins.bindValue(3, d(c.a1));
    ins.bindValue(4, d(c.a2));
    ins.bindValue(5, d(noDedn || onlyYtd ? 0 : c.d1));
    ins.bindValue(6, d(noDedn ? 0 : c.d2));
    ins.bindValue(7, d(noDedn || onlyYtd ? 0 : c.c1));
    ins.bindValue(8, d(noDedn ? 0 : c.c2));
    ins.bindValue(9, adesc.left(20));
    ins.bindValue(10, ddesc.left(20));
    ins.bindValue(11, cdesc.left(20));
    ins.bindValue(12, bdesc.left(20));
    ins.bindValue(13, 0.0);
    ins.bindValue(14, 0.0);
    ins.bindValue(15, c.bcount);
    ins.bindValue(16, c.acount);
    ins.bindValue(17, dqty);
    ins.bindValue(18, c.ccount);
    if (!ins.exec()) throw queryError(ins, QStringLiteral("QVYTDCOST ") + row.cost.trimmed() + QStringLiteral(" code ") + QString::number(code));
}

void Run::postTotals(QSqlQuery& ins, const CostRow& row)
{
    auto line = [&](int code, long double amtd, long double aytd, long double dmtd, long double dytd, long double cmtd, long double cytd,
                    long double anytd, const QString& a, const QString& dd, const QString& cc, const QString& b) {
        auto d = [](long double v) { return QVariant(double(v)); };
        ins.bindValue(0, o_.comp);
        ins.bindValue(1, row.cost);
        ins.bindValue(2, code);
        ins.bindValue(3, d(amtd));
        ins.bindValue(4, d(aytd));
        ins.bindValue(5, d(dmtd));
        ins.bindValue(6, d(dytd));
        ins.bindValue(7, d(cmtd));
        ins.bindValue(8, d(cytd));
        ins.bindValue(9, a);
        ins.bindValue(10, dd);
        ins.bindValue(11, cc);
        ins.bindValue(12, b);
        ins.bindValue(13, 0.0);
        ins.bindValue(14, d(anytd));
        for (int i = 15; i <= 18; ++i) ins.bindValue(i, 0);
        if (!ins.exec()) throw queryError(ins, QStringLiteral("QVYTDCOST ") + row.cost.trimmed() + QStringLiteral(" line ") + QString::number(code));
    };
    const long double a0 = row.codes.count(0) ? row.codes.at(0).a1 : 0;
    const long double a100 = row.codes.count(100) ? row.codes.at(100).a2 : 0;
    line(409, cents(row.allow1 - a0), cents(row.allow2 - a100), row.dedn1, row.dedn2, row.comp1, row.comp2, 0, QStringLiteral("Total Allowances"),
         QStringLiteral("Total Deductions"), QStringLiteral("Company Dedns"), QStringLiteral("Total Benefits"));
    line(410, row.allow1, row.allow2, row.allow1 - row.dedn1, row.allow2 - row.dedn2, 0, 0, 0, QStringLiteral("Gross Pay"), QStringLiteral("Net Pay"),
         QString(), QString());
    if (o_.reportno < 3) {
        line(411, row.ben1 + row.allow1, row.ben2 + row.allow2, row.ben1 + row.allow1 - row.dedn1, row.ben2 + row.allow2 - row.dedn2,
             row.ben1 + row.comp1 + row.allow1, row.ben2 + row.comp2 + row.allow2, 0, QStringLiteral("Gross + Benefits"), QStringLiteral("Net + Benefits"),
             QStringLiteral("Total plus Benefits"), QString());
        line(408, row.ben1, row.ben2, 0, 0, 0, 0, 0, QString(), QString(), QString(), QStringLiteral("Total Benefits"));
    }
}

void Run::post()
{
    QSqlQuery& ins = db_.prepared(QStringLiteral("insert into qvytdcost (y9comp, y9cost, y9code, y9amtd, y9aytd, y9dmtd, y9dytd, y9cmtd, y9cytd, c9adesc, c9ddesc, "
                               "c9cdesc, y9bdesc, y9anmtd, y9anytd, y9mqty, y9maqty, y9mdqty, y9mcqty) values "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    std::vector<CostRow*> all;
    for (CostRow& row : r_.rows) all.push_back(&row);
    all.push_back(&r_.total);
    // The total line's levies are its rows' levies added up, as its PAYE is its rows' PAYE.
    long double rowsLevy1 = 0, rowsLevy2 = 0;
    for (CostRow* rp : all) {
        // The AIDS levy split is made on the posted copy: the cells stay as summed (the journal
        // reads them).
        CostRow row = *rp;
        const bool last = rp == &r_.total;
        if (!last && !row.hasData()) continue;
        if (progress) progress->breathe(QStringLiteral("Updating Files ") + row.cost.trimmed());
        // The AIDS levy split of the code-100 PAYE (and the US$ PAYE of code 111) into its parts.
        if (o_.aids) {
            if (row.codes.count(100) && row.codes[100].d1 != 0) {
                const long double paye = row.codes[100].d1;
                const long double levy = last ? rowsLevy1
                                         : row.levy1Stored && !row.levy1Missing ? cents(row.storedLevy1) : cents(paye * 3 / 103);
                rowsLevy1 += levy;
                row.codes[102].d1 = levy;
                row.codes[101].d1 = paye - levy;
            }
            if (row.codes.count(111) && row.codes[111].d2 != 0) {
                const long double paye = row.codes[111].d2;
                const long double levy = last ? rowsLevy2
                                         : row.levy2Stored && !row.levy2Missing ? cents(row.storedLevy2) : cents(paye * 3 / 103);
                rowsLevy2 += levy;
                row.codes[112].d2 = levy;
                row.codes[111].d2 = paye - levy;
            }
        }
        for (const auto& [code, c] : row.codes) {
            const bool split = o_.aids && (code == 101 || code == 102 || code == 112);
            if (code == 102 && !split) continue;   // never posted from the cells themselves
            if (!c.any()) continue;
            if (code >= 181 && c.a1 == 0 && c.a2 == 0 && c.c1 == 0 && c.c2 == 0) continue;
            postCode(ins, row, code, c, o_.aids && code == 100);
        }
        postWcif2024(ins, rp, row);
        if (row.allow1 != 0 || row.allow2 != 0 || row.dedn1 != 0 || row.dedn2 != 0 || row.comp1 != 0 || row.comp2 != 0 || row.ben1 != 0
            || row.ben2 != 0)
            postTotals(ins, row);
        // Loan lines: each loan deduction 141..190 once more under its loan code (c + 360).
        if (o_.c2f6 == QLatin1String("N")) {
            for (const auto& [code, c] : row.codes) {
                if (code < 141 || code > 190 || (c.d1 == 0 && c.d2 == 0)) continue;
                Cells loan;
                loan.d1 = c.d1;
                loan.d2 = c.d2;
                const int lc = code + 360;
                db_.exec(QStringLiteral("update or insert into qvytdcost (y9comp, y9cost, y9code, y9dmtd, y9dytd, c9ddesc) values (?, ?, ?, ?, ?, ?) "
                                        "matching (y9comp, y9cost, y9code)"),
                         {o_.comp, row.cost, lc, double(loan.d1), double(loan.d2), (dednDesc_.count(lc) ? dednDesc_[lc] : QString()).left(20)});
            }
        }
        if (!o_.byPayPoint || last) {
            db_.exec(QStringLiteral("update qvcost set c1curr = ?, c1mtd = ?, c1ytd = ?, c1acnt = ?, c1motimehrs = ?, c1yotimehrs = 0, "
                                                  "c1mstimehrs = ?, c1ystimehrs = 0, c1nettime = ?, c1print = 'Y', c1flag1 = ? "
                                                  "where c1comp = ? and c1cost = ?"),
                                   {double(row.leavevalue), double(row.gross), double(row.gross2), QString::number(row.employees), double(row.otimehrs),
                                    double(row.stimehrs), double(row.nettime), o_.current ? QStringLiteral("Y") : QStringLiteral("N"), o_.comp,
                                    row.cost})
                    ;
        }
    }
}

} // namespace

bool CostRow::hasData() const
{
    if (employees > 0 || gross != 0 || net != 0 || nettime != 0) return true;
    for (const auto& kv : codes)
        if (kv.second.any()) return true;
    return false;
}

QString costKey(const QString& code)
{
    return boxKey(code, KeyKind::CostCentre);
}

AccountMap loadAccountMap(Database& db, const QString& comp)
{
    AccountMap m;
    QSqlQuery q = db.exec(QStringLiteral("select a2ad, a2code, a2acnt, a2desc from qvacnt where a2comp = ? and a2cost = ?"), {comp, kAllDepartments});
    while (q.next()) {
        const QString letter = q.value(0).toString().trimmed();
        if (letter.isEmpty()) continue;
        m.map[{letter.at(0), q.value(1).toInt()}] = {q.value(2).toString(), q.value(3).toString().trimmed()};
    }
    return m;
}

namespace {

struct DefaultAccount {
    char letter;
    const char* acnt;
    const char* desc;
};
const DefaultAccount kDefaults[] = {{'G', "     11110", "Gross Pay"},         {'A', "     11111", "Sundry Allowances"},
                                    {'P', "     11120", "Net Pay"},           {'T', "     11115", "PAYE"},
                                    {'D', "     11112", "Sundry Deductions"}, {'C', "     11114", "Company Clearing(Cr)"},
                                    {'B', "     11113", "Company Expense(Dr)"}};

QString money(long double v) { return QString::number(double(v), 'f', 2); }

} // namespace

bool buildJournal(const CostResult& r, const AccountMap& accounts, std::vector<JournalRow>& out, QString* error)
{
    out.clear();
    long double allDr = 0, allCr = 0;
    for (const CostRow& row : r.rows) {
        if (!row.hasData()) continue;
        JournalRow j;
        j.cost = row.cost;
        j.dept = row.dept;
        long double mappedAllow = 0, grossAll = 0;
        // Posts one line: the mapping under "One Ac" or the letter's default account; an unmapped
        // allowance stays inside the gross pay line.
        auto post = [&](QChar letter, int code, long double dr, long double cr) -> bool {
            dr = cents(dr);
            cr = cents(cr);
            if (dr == 0 && cr == 0) return false;
            const auto it = accounts.map.find({letter, code});
            JournalLine l;
            l.letter = letter;
            l.code = code;
            l.debit = dr;
            l.credit = cr;
            if (it != accounts.map.end()) {
                QString acnt = it->second.first;
                acnt.remove(QLatin1Char(' '));
                l.account = row.dept + QLatin1Char('-') + acnt;
                l.desc = it->second.second;
            } else {
                if (letter == QLatin1Char('A')) return false;
                for (const DefaultAccount& d : kDefaults)
                    if (QLatin1Char(d.letter) == letter) {
                        l.account = QString::fromLatin1(d.acnt);
                        l.desc = QString::fromLatin1(d.desc);
                    }
            }
            l.account = l.account.leftJustified(20, QLatin1Char(' '), true);
            l.desc = l.desc.left(20);
            j.debits += dr;
            j.credits += cr;
            j.lines.push_back(l);
            return true;
        };
        for (const auto& [code, c] : row.codes) {
            if (code == 102) continue;
            const long double a = cents(c.a1), d = cents(c.d1), k = cents(c.c1);
            grossAll += a;
            if (a != 0 && post(QLatin1Char('A'), code, a, 0)) mappedAllow += a;
            if (d != 0) {
                if (code == 100)
                    post(QLatin1Char('T'), 120, 0, d);
                else
                    post(QLatin1Char('D'), code, 0, d);
            }
            if (k != 0 && code <= 100) {
                post(QLatin1Char('C'), code, 0, k);
                post(QLatin1Char('B'), code, k, 0);
            }
        }
        post(QLatin1Char('G'), 200, grossAll - mappedAllow, 0);
        // A benefit is debited with the gross pay it belongs to and never paid out in the net
        // pay: the net pay line credits it beside the stored net, so the benefit stands on both
        // sides and the journal still proves the stored net against the gross and deductions.
        post(QLatin1Char('P'), 200, 0, cents(row.net) + cents(row.ben1));
        if (cents(j.debits) != cents(j.credits)) {
            if (error)
                *error = QStringLiteral("The journal of cost centre %1 does not balance: debits %2, credits %3, a difference of %4. "
                                        "Nothing has been written.")
                             .arg(row.cost.trimmed(), money(j.debits), money(j.credits), money(j.debits - j.credits));
            return false;
        }
        allDr += j.debits;
        allCr += j.credits;
        out.push_back(std::move(j));
    }
    if (cents(allDr) != cents(allCr)) {
        if (error)
            *error = QStringLiteral("The journal does not balance in total: debits %1, credits %2, a difference of %3. Nothing has been written.")
                         .arg(money(allDr), money(allCr), money(allDr - allCr));
        return false;
    }
    return true;
}

void Run::journal(const AccountMap& accounts)
{
    QString error;
    if (!buildJournal(r_, accounts, r_.journal, &error)) throw DbError(error);
    // The standard accounts, their descriptions restored.
    int count = 0;
    const StdLedgerAccount* std = stdLedgerAccounts(count);
    for (int i = 0; i < count; ++i)
        db_.exec(QStringLiteral("update or insert into qvacno (a4comp, a4acnt, a4desc) values (?, ?, ?) matching (a4comp, a4acnt)"),
                 {o_.comp, QString::fromLatin1(std[i].acnt), QString::fromLatin1(std[i].desc)});
    // One row per account: every line posting to it adds to it; the last description stays.
    struct Acc {
        QString desc;
        long double dr = 0, cr = 0;
    };
    std::map<QString, Acc> rows;
    for (const JournalRow& j : r_.journal)
        for (const JournalLine& l : j.lines) {
            Acc& a = rows[l.account];
            a.desc = l.desc;
            const QChar t = l.letter;
            if (t == QLatin1Char('A') || t == QLatin1Char('B') || t == QLatin1Char('G'))
                a.dr += l.debit;
            else if (o_.convertUsd)
                a.cr += l.credit;
            else
                a.dr -= l.credit;
        }
    db_.exec(QStringLiteral("delete from qvjsage where j3comp = ?"), {o_.comp});
    for (const auto& [acnt, a] : rows)
        db_.exec(QStringLiteral("insert into qvjsage (j3comp, j3acnt, j3desc, j3dramt, j3cramt) values (?, ?, ?, ?, ?)"),
                 {o_.comp, acnt, a.desc, double(cents(a.dr)), double(cents(a.cr))});
    r_.journalLines = int(rows.size());
}

bool runCostAnalysis(Database& db, const CostOptions& o, CostResult& out, QString* error, Progress* progress)
{
    out = CostResult();
    try {
        RunTransaction run(db);
        if (progress) progress->start(0, QStringLiteral("Clearing costs"));
        db.exec(QStringLiteral("delete from qvytdcost where y9comp = ?"), {o.comp});
        db.exec(QStringLiteral("update qvcost set c1curr = 0, c1mtd = 0, c1ytd = 0, c1qty = 0, c1motimehrs = 0, c1yotimehrs = 0, c1mstimehrs = 0, "
                               "c1ystimehrs = 0, c1nettime = 0, c1print = 'N', c1flag1 = 'N' where c1comp = ?"),
                {o.comp});
        Run r(db, o, out);
        r.progress = progress;
        r.listRows();
        r.loadCodes();
        r.countCouncils();
        if (progress) progress->setCaption(QStringLiteral("Accumulating Costs"));
        if (o.current) {
            r.sumCurrent();
            r.spread();
        } else {
            r.sumUpdated();
            r.wcif2024();
        }
        r.wcif();
        r.leaveValues();
        r.levies();
        r.post();
        if (o.journal) r.journal(loadAccountMap(db, o.comp));
        const QDate pd = QDate::fromString(o.payDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
        db.exec(QStringLiteral("update qvcompany set c2costaccum = 'Y', c2costmonth = ? where c2comp = ?"), {pd.isValid() ? pd.month() : 0, o.comp});
        run.commit();
        if (progress) progress->finish();
        return true;
    } catch (const std::exception& e) {
        if (progress) progress->finish();
        if (error) *error = QStringLiteral("The cost centre analysis did not run; nothing has been changed. ") + failureCause(e);
        out.journal.clear();
        return false;
    }
}

QString pastelAmount(double v)
{
    QString s = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) {
        const bool dot = s.endsWith(QLatin1Char('.'));
        s.chop(1);
        if (dot) break;
    }
    if (s == QLatin1String("-0") || s.isEmpty()) s = QStringLiteral("0");
    return s;
}

QByteArray pastelCsv(Database& db, const QString& comp, const QString& payDate, bool withTotal)
{
    const QDate d = QDate::fromString(payDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QString day = QString::number(d.day()), month = QString::number(d.month()), year = QString::number(d.year());
    auto field = [](const QString& s) { return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    QString text;
    long double dr = 0, cr = 0;
    QSqlQuery q = db.exec(QStringLiteral("select j3acnt, j3desc, j3dramt, j3cramt from qvjsage where j3comp = ? order by j3acnt"), {comp});
    while (q.next()) {
        const double a = q.value(2).toDouble(), b = q.value(3).toDouble();
        dr += a;
        cr += b;
        QStringList f{field(month + QLatin1Char('/') + day + QLatin1Char('/') + year), field(day), field(month), field(year),
                      field(q.value(0).toString().leftJustified(20, QLatin1Char(' '), true)), field(withoutTrailingBlanks(q.value(1).toString())), field(pastelAmount(a)), field(pastelAmount(b))};
        if (withTotal) f << field(pastelAmount(a - b));
        text += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    if (withTotal) {
        QStringList f{field(payDate.trimmed()), field(day), field(month), field(year), field(QStringLiteral("Company")), field(QStringLiteral("Total")),
                      field(pastelAmount(double(dr))), field(pastelAmount(double(cr))), field(pastelAmount(double(dr - cr)))};
        text += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    QStringEncoder enc("windows-1252");
    if (!enc.isValid()) return text.toLatin1();
    return enc.encode(text);
}

bool writePastelFile(Database& db, const QString& comp, const QString& payDate, bool withTotal, const QString& path, QString* error)
{
    QByteArray bytes;
    try {
        bytes = pastelCsv(db, comp, payDate, withTotal);
    } catch (const std::exception& e) {
        if (error) *error = failureCause(e);
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = QStringLiteral("Cannot write the file ") + path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

void ensureAnalysisCodes(Database& db, const QString& comp, const QString& country)
{
    RunTransaction run(db);
    auto allowance = [&](int code, const char* desc, const char* shortText, const char* tdesc, const char* type) {
        if (db.scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {comp, code}).toInt() > 0) return;
        db.exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1tdesc, a1type, a1reg, a1bigrate, a1clear, a1cdesc, "
                               "a1rdesc) values (?, ?, ?, ?, ?, ?, 'N', 0, 'Y', 'Yes', 'No')"),
                {comp, code, QString::fromLatin1(desc), QString::fromLatin1(shortText), QString::fromLatin1(tdesc), QString::fromLatin1(type)});
    };
    allowance(198, "Total Benefits", "Tot Ben", "Benefit", "B");
    allowance(201, "Gross Pay + Benefits", "Gross + Ben", "Non Taxable", "N");
    if (country.trimmed() == QLatin1String("Zim")) {
        for (const auto& d : {std::make_tuple(101, "PAYE Excl Aids", " PAYE - Aids"), std::make_tuple(102, "Aids Levy", "   Aids Levy")})
            db.exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1clear, d1type) values (?, ?, ?, ?, 'Y', 'A') "
                                   "matching (d1comp, d1dedn)"),
                    {comp, std::get<0>(d), QString::fromLatin1(std::get<1>(d)), QString::fromLatin1(std::get<2>(d))});
    }
    if (db.scalar(QStringLiteral("select count(*) from qvdcomp where d6comp = ? and d6code = 201"), {comp}).toInt() == 0)
        db.exec(QStringLiteral("insert into qvdcomp (d6comp, d6code, d6desc, d6short) values (?, 201, 'Total Company Cost', 'Total Cost')"), {comp});
    run.commit();
}

int resetYtdPayPoints(int year, int fromPeriod, int toPeriod)
{
    const QString comp = ctx().c2comp;
    RepairRun run(kResetPayPointsQuestion, QString());
    const RepairOutcome outcome = run.exec([&](RepairRun&) {
        const QString partner = QStringLiteral("from qvtran t where t.t1comp = y.y1comp and t.t1number = y.y1number and t.t1year = y.y1year and "
                                               "t.t1period = y.y1period");
        dm().ibquorin.exec(QStringLiteral("update qvytdallow y set y.y1ppt = (select first 1 t.t1ppt ") + partner
                               + QStringLiteral("), y.y1cost = (select first 1 t.t1cost ") + partner
                               + QStringLiteral(") where y.y1comp = ? and y.y1year = ? and y.y1period >= ? and y.y1period <= ? and exists (select 1 ")
                               + partner + QLatin1Char(')'),
                           {comp, year, fromPeriod, toPeriod});
    });
    return int(outcome);
}

} // namespace qv::costs
