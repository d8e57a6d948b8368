#include "reports/user/userreportrun.h"

#include "common/ytdvalues.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/common/commonqueries.h"
#include "reports/user/reportdefs.h"
#include "reports/engine/reportshared.h"
#include "reports/user/userfields.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using reportshared::db;

constexpr int kAllowance = 1, kDeduction = 2, kCompany = 3, kUserRunMaster = 4, kUserRunDates = 6, kTimeWorked = 7, kPayTotal = 9,
              kCalculated = 10;
constexpr int kTextColumns = 8;   // P5FIELD1..8

long double userRunCents(long double v) { return std::round(v * 100.0L) / 100.0L; }

// A work row's key (pay point, number) with the blanks that pad a stored code taken off its end;
// the leading blanks of a right-justified number are part of it.
QString rowKey(QString ppt, const QString& number)
{
    while (ppt.endsWith(QLatin1Char(' ')))
        ppt.chop(1);
    return ppt + QLatin1Char('\x1f') + reportshared::numberKey(number);
}

bool current(const QString& reptype) { return reptype == QLatin1String("M") || reptype == QLatin1String("S"); }

struct Employee {
    QString number, name, first, ppt;
    std::array<QString, kReportColumns + 1> texts{};   // the master-file and date columns 1 to 15
};

} // namespace

QString userTextField(const ReportColumnDef& col)
{
    const UserFieldCatalogue& cat = userfields();
    if (col.fieldtype == kUserRunMaster && col.code >= 1 && col.code <= kMasterFields) {
        const UserField& f = cat.master[size_t(col.code)];
        if (f.source == kSourceMaster || f.source == kSourcePersonal)
            return f.field;
    }
    if (col.fieldtype == kUserRunDates && col.code >= 1 && col.code <= kDateFields) {
        const UserField& f = cat.dates[size_t(col.code)];
        if (f.source == kSourceDates || f.source == kSourceMaster)
            return f.field;
    }
    return {};
}

namespace {

QString userRunTextField(const ReportColumnDef& col) { return userTextField(col); }

// The employees of the ranges and scope, in number order, with the texts of their master-file and
// date columns
// columns. The filter routines build the condition; it is run here bound, on this company.
std::vector<Employee> employees(const UserRunOptions& o, const UserReportDef& def)
{
    Context& c = ctx();
    SharedVars& v = vars();
    const QString keepScope = c.staffscope, keepFrom = c.fromppt, keepTo = c.toppt, keepFirst = v.firstemp, keepLast = v.lastemp;
    const QString keepSwitch = c.pptfieldswitch, keepAbsent = c.absentmode;
    const int keepYear = c.viewyear, keepFromP = c.fromperiod, keepToP = c.toperiod;
    c.fromppt = o.fromppt;
    c.toppt = o.toppt;
    v.firstemp = o.firstemp;
    v.lastemp = o.lastemp;
    // The employee range applies within one pay point, when one is given.
    c.pptfieldswitch = o.firstemp.isEmpty() && o.lastemp.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    if (v.lastemp.isEmpty())
        v.lastemp = QStringLiteral("99998");
    c.absentmode = QStringLiteral("Y");
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    if (o.staffscope == QLatin1String("C"))
        e33fpptandmaster();
    else
        e32filterpptman();
    const QString filter = c.filtertext;
    applyFilter(&dm().qvmastertbl, QString());
    c.staffscope = keepScope;
    c.fromppt = keepFrom;
    c.toppt = keepTo;
    v.firstemp = keepFirst;
    v.lastemp = keepLast;
    c.pptfieldswitch = keepSwitch;
    c.absentmode = keepAbsent;
    c.viewyear = keepYear;
    c.fromperiod = keepFromP;
    c.toperiod = keepToP;

    const SqlCondition cond = parseFilterOn(db().meta(QStringLiteral("QVMASTER")), filter);
    QStringList extra;
    std::array<int, kReportColumns + 1> at{};
    for (int n = 1; n <= kReportColumns; ++n) {
        const QString f = userRunTextField(def.column[size_t(n)]);
        at[size_t(n)] = f.isEmpty() ? -1 : int(extra.size());
        if (!f.isEmpty())
            extra << f;
    }
    QString sql = QStringLiteral("select m1number, m1name, m1first, m1ppt");
    for (const QString& f : extra)
        sql += QStringLiteral(", ") + f;
    sql += QStringLiteral(" from qvmaster left join qvdates on d3comp = m1comp and d3number = m1number "
                          "left join qvpersonal on p6comp = m1comp and p6number = m1number "
                          "where m1comp = ? and m1number <> '99999'");
    QVariantList binds{c.c2comp};
    if (!cond.sql.isEmpty()) {
        sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
        binds << cond.binds;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by m1number"), binds);
    std::vector<Employee> out;
    while (q.next()) {
        Employee e;
        // The number as stored, so that the employee's own work row and his own figures are found
        // ("9" and "    9" are two employees).
        e.number = reportshared::numberKey(q.value(0));
        e.name = q.value(1).toString().trimmed();
        e.first = q.value(2).toString().trimmed();
        // The pay-point code keeps its leading blanks: the work row is filed under it.
        e.ppt = q.value(3).toString();
        while (e.ppt.endsWith(QLatin1Char(' ')))
            e.ppt.chop(1);
        for (int n = 1; n <= kReportColumns; ++n) {
            if (at[size_t(n)] < 0)
                continue;
            const QVariant value = q.value(4 + at[size_t(n)]);
            e.texts[size_t(n)] = value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                                     : value.toString().trimmed();
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool anyColumn(const UserReportDef& def, std::initializer_list<int> types)
{
    for (int n = 1; n <= kReportColumns; ++n)
        for (int t : types)
            if (def.column[size_t(n)].fieldtype == t)
                return true;
    return false;
}

// "Convert to US$": each period's amounts over the period's cross rate, to cents. A period paid
// in US$ alone keeps its amounts.
struct UsdRates {
    bool on = false;
    QHash<int, double> divisor;   // period -> cross rate; missing: kept
    long double operator()(long double amount, int period) const
    {
        if (!on)
            return amount;
        const auto at = divisor.constFind(period);
        return at == divisor.cend() ? amount : userRunCents(amount / (long double)at.value());
    }
};

// The cross rates of the periods the run reads (the current period for a current report): from
// each period's company-total row. A period paid in the local currency without a rate, or paid in
// both currencies (whose amounts mix the two), cannot be converted: the message names it.
QString usdRates(const UserRunOptions& o, const UserReportDef& def, UsdRates* rates)
{
    rates->on = false;
    if (!o.convertusd || def.reptype == QLatin1String("A"))
        return {};
    const QString comp = ctx().c2comp;
    QList<int> periods;
    if (current(def.reptype)) {
        periods << o.toperiod;
    } else {
        QSqlQuery q = db().exec(QStringLiteral("select distinct t1period from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                               "and t1period <= ? order by t1period"),
                                {comp, o.year, o.fromperiod, o.toperiod});
        while (q.next())
            periods << q.value(0).toInt();
    }
    QHash<int, std::pair<QString, double>> rows;
    QSqlQuery q = db().exec(QStringLiteral("select c7period, c7usenostra, c7crossrate from qvcotots where c7comp = ? and c7ppt = '999' "
                                           "and c7taxyear = ? and c7period >= ? and c7period <= ?"),
                            {comp, o.year, o.fromperiod, o.toperiod});
    while (q.next())
        rows.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toDouble()});
    for (int period : std::as_const(periods)) {
        const auto at = rows.constFind(period);
        const QString mode = at == rows.cend() || at->first.isEmpty() ? QStringLiteral("N") : at->first;
        const double rate = at == rows.cend() ? 0 : at->second;
        if (mode == QLatin1String("A"))
            continue;
        if (mode != QLatin1String("N"))
            return kBothCurrencies.arg(period).arg(o.year);
        if (!(rate > 0))
            return kNoUsdRate.arg(period).arg(o.year);
        rates->divisor.insert(period, rate);
    }
    rates->on = true;
    return {};
}

// Every employee's figures of the run, by number.
QHash<QString, EmployeeFigures> readFigures(const UserRunOptions& o, const UserReportDef& def, const UsdRates& usd)
{
    QHash<QString, EmployeeFigures> out;
    const QString comp = ctx().c2comp;
    const bool cur = current(def.reptype);
    const bool monthly = def.reptype == QLatin1String("A");
    if (monthly) {
        QSqlQuery q = db().exec(QStringLiteral("select t1number, t1period, sum(t1nettime) from qvtran where t1comp = ? and t1year = ? "
                                               "and t1period >= 1 and t1period <= ? group by t1number, t1period"),
                                {comp, o.year, o.toperiod});
        const Context& c = ctx();
        while (q.next()) {
            const int period = q.value(1).toInt();
            // The month of the period from the calendar in memory; a period it does not know
            // stands for its own month.
            int month = period >= 0 && period < int(c.periodcalmonth.size()) ? c.periodcalmonth[size_t(period)] : 0;
            if (month < 1 || month > 12)
                month = period;
            if (month < 1 || month > 12)
                continue;
            EmployeeFigures& f = out[reportshared::numberKey(q.value(0))];
            f.hasTran = true;
            f.months[size_t(month)] += (long double)q.value(2).toDouble();
        }
        return out;
    }
    // Pay totals, and whether the employee has transaction rows in the range.
    std::vector<int> totalCodes;
    for (int n = 1; n <= kReportColumns; ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        if (col.fieldtype == kPayTotal && col.code >= 1 && col.code <= kPayTotalFields && !userfields().totals[size_t(col.code)].field.isEmpty()
            && std::find(totalCodes.begin(), totalCodes.end(), col.code) == totalCodes.end())
            totalCodes.push_back(col.code);
    }
    {
        // Converted amounts are summed period by period.
        const bool byPeriod = usd.on && !cur;
        QString sql = QStringLiteral("select t1number, count(*), ") + (byPeriod ? QStringLiteral("t1period") : QStringLiteral("0"));
        if (!cur)
            for (int code : totalCodes)
                sql += QStringLiteral(", sum(") + userfields().totals[size_t(code)].field + QLatin1Char(')');
        sql += QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? group by t1number");
        if (byPeriod)
            sql += QStringLiteral(", t1period");
        QSqlQuery q = db().exec(sql, {comp, o.year, o.fromperiod, o.toperiod});
        while (q.next()) {
            EmployeeFigures& f = out[reportshared::numberKey(q.value(0))];
            f.hasTran = f.hasTran || q.value(1).toInt() > 0;
            if (!cur)
                for (size_t i = 0; i < totalCodes.size(); ++i)
                    f.totals[size_t(totalCodes[i])] += usd((long double)q.value(int(3 + i)).toDouble(), q.value(2).toInt());
        }
    }
    if (cur && !totalCodes.empty()) {
        QString sql = QStringLiteral("select m3number");
        for (int code : totalCodes)
            sql += QStringLiteral(", ") + userfields().totals[size_t(code)].field;
        QSqlQuery q = db().exec(sql + QStringLiteral(" from qvmtd where m3comp = ?"), {comp});
        while (q.next()) {
            EmployeeFigures& f = out[reportshared::numberKey(q.value(0))];
            for (size_t i = 0; i < totalCodes.size(); ++i)
                f.totals[size_t(totalCodes[i])] += usd((long double)q.value(int(1 + i)).toDouble(), o.toperiod);
        }
    }
    if (anyColumn(def, {kAllowance})) {
        QSqlQuery q = cur ? db().exec(QStringLiteral("select e2number, e2allow, e2amt, e2qty, 0 from qvearn where e2comp = ? order by e2number, e2seq"),
                                      {comp})
                          : db().exec(QStringLiteral("select y1number, y1allow, %1, y1qty, y1period from qvytdallow where y1comp = ? and y1year = ? "
                                                     "and y1period >= ? and y1period <= ? and %1 <> 0 order by y1number, y1period, y1seq")
                                         .arg(ytdAllowValue()),
                                      {comp, o.year, o.fromperiod, o.toperiod});
        while (q.next())
            out[reportshared::numberKey(q.value(0))].allow.push_back(
                {q.value(1).toInt(),
                 {usd(userRunCents((long double)q.value(2).toDouble()), cur ? o.toperiod : q.value(4).toInt()), (long double)q.value(3).toDouble()}});
    }
    if (anyColumn(def, {kDeduction, kCompany})) {
        QSqlQuery q = cur ? db().exec(QStringLiteral("select l1number, l1dedn, l1amt, 0 from qvless where l1comp = ? and l1dedn > 0 and l1amt <> 0 "
                                                     "order by l1number, l1seq"),
                                      {comp})
                          : db().exec(QStringLiteral("select y2number, y2dedn, y2amt, y2period from qvytddedn where y2comp = ? and y2year = ? "
                                                     "and y2period >= ? and y2period <= ? and y2dedn > 0 and y2amt <> 0 "
                                                     "order by y2number, y2period, y2seq"),
                                      {comp, o.year, o.fromperiod, o.toperiod});
        while (q.next())
            out[reportshared::numberKey(q.value(0))].dedn.push_back(
                {q.value(1).toInt(), usd(userRunCents((long double)q.value(2).toDouble()), cur ? o.toperiod : q.value(3).toInt())});
    }
    return out;
}

// The totals of one pay point: the employees printed and, per column, the sum of their values
// and the number of them with a value.
struct PptTotals {
    int printed = 0;
    std::array<long double, 16> sum{};
    std::array<int, 16> count{};
    void add(const std::array<long double, 16>& v)
    {
        ++printed;
        for (size_t n = 1; n < v.size(); ++n) {
            sum[n] += v[n];
            if (v[n] != 0)
                ++count[n];
        }
    }
};

// Every pay point of the company (the totals row "999" aside) gets the run's totals: marked
// printed with its count of employees printed, or unmarked with nothing. Definition 1, an input
// layout, keeps six running totals of its first three columns per pay point instead: the number
// of employees with a value in each (P1COUNT1..3) and their sums to cents (P1TOTAL1, P1TOTAL2,
// P1BTOTAL1). The run sets no other report's work figures, so the other totals are 0.
void writePptTotals(const QHash<QString, PptTotals>& totals, bool inputLayout)
{
    const QString comp = ctx().c2comp;
    QStringList ppts;
    {
        QSqlQuery q = db().exec(QStringLiteral("select p1ppt from qvppt where p1comp = ? and p1ppt <> '999'"), {comp});
        while (q.next())
            ppts << q.value(0).toString();
    }
    QSqlQuery& update = db().prepared(QStringLiteral("update qvppt set p1print = ?, p1count1 = ?, p1count2 = ?, p1count3 = ?, p1total1 = ?, "
                                                     "p1total2 = ?, p1btotal1 = ?, p1btotal2 = ? where p1comp = ? and p1ppt = ?"));
    for (const QString& stored : std::as_const(ppts)) {
        QString key = stored;
        while (key.endsWith(QLatin1Char(' ')))
            key.chop(1);
        const auto at = totals.constFind(key);
        const PptTotals t = at == totals.cend() ? PptTotals{} : at.value();
        QVariantList v{t.printed > 0 ? QStringLiteral("Y") : QStringLiteral("N")};
        if (inputLayout)
            v << t.count[1] << t.count[2] << t.count[3] << double(userRunCents(t.sum[1])) << double(userRunCents(t.sum[2])) << double(userRunCents(t.sum[3]));
        else
            v << t.printed << 0 << 0 << 0.0 << 0.0 << 0.0;
        v << 0.0 << comp << stored;
        for (int i = 0; i < v.size(); ++i)
            update.bindValue(i, v[i]);
        if (!update.exec())
            throw DbError(QStringLiteral("update qvppt: ") + update.lastError().text());
        update.finish();
    }
}

// The pay totals of each transaction row period of the range, by employee (a direct run's lines
// under each employee), the periods in order; a period whose reported totals are all 0 is left out.
QHash<QString, std::vector<std::pair<int, EmployeeFigures>>> periodFigures(const UserRunOptions& o, const UserReportDef& def, const UsdRates& usd)
{
    QHash<QString, std::vector<std::pair<int, EmployeeFigures>>> out;
    std::vector<int> codes;
    for (int n = 1; n <= kReportColumns; ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        if (col.fieldtype == kPayTotal && col.code >= 1 && col.code <= kPayTotalFields && !userfields().totals[size_t(col.code)].field.isEmpty()
            && std::find(codes.begin(), codes.end(), col.code) == codes.end())
            codes.push_back(col.code);
    }
    if (codes.empty())
        return out;
    QString sql = QStringLiteral("select t1number, t1period");
    for (int code : codes)
        sql += QStringLiteral(", sum(") + userfields().totals[size_t(code)].field + QLatin1Char(')');
    QSqlQuery q = db().exec(sql + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? "
                                                 "group by t1number, t1period order by t1number, t1period"),
                            {ctx().c2comp, o.year, o.fromperiod, o.toperiod});
    while (q.next()) {
        EmployeeFigures f;
        f.hasTran = true;
        bool any = false;
        for (size_t i = 0; i < codes.size(); ++i) {
            f.totals[size_t(codes[i])] = usd((long double)q.value(int(2 + i)).toDouble(), q.value(1).toInt());
            any = any || f.totals[size_t(codes[i])] != 0;
        }
        if (any)
            out[reportshared::numberKey(q.value(0))].push_back({q.value(1).toInt(), f});
    }
    return out;
}

// The stored widths of a work row's texts (0: not limited).
struct TextWidths {
    int name = 0, first = 0;
    std::array<int, kTextColumns + 1> field{};
    TextWidths()
    {
        const TableMeta& meta = db().meta(QStringLiteral("QVPMASTER"));
        auto width = [&](const QString& column) {
            const int i = meta.find(column);
            return i < 0 ? 0 : meta.columns[size_t(i)].length;
        };
        name = width(QStringLiteral("P5NAME"));
        first = width(QStringLiteral("P5FIRSTNAME"));
        for (int n = 1; n <= kTextColumns; ++n)
            field[size_t(n)] = width(QStringLiteral("P5FIELD%1").arg(n));
    }
};

// A definition of texts alone (master-file, date, uniform columns) lists every employee of the
// ranges; any other prints the employees with a value.
bool printsEveryone(const UserReportDef& def)
{
    return def.reptype != QLatin1String("A") && !anyColumn(def, {kAllowance, kDeduction, kCompany, kTimeWorked, kPayTotal, kCalculated});
}

} // namespace

bool needsEmployeePass(const UserReportDef& def)
{
    return def.reptype == QLatin1String("A") || anyColumn(def, {kAllowance, kDeduction, kCompany, kTimeWorked});
}

int userColumnCount(const UserReportDef& def, const QString& printmode)
{
    if (def.reptype == QLatin1String("S") || def.reptype == QLatin1String("T"))
        return 15;
    if (def.reptype == QLatin1String("A"))
        return 12;
    return printmode == QLatin1String("E") ? 15 : 13;
}

std::array<long double, 16> userColumnValues(const UserReportDef& def, const EmployeeFigures& f, bool quantity,
                                             const std::array<QString, 423>& allowtypes)
{
    std::array<long double, 16> v{};
    if (def.reptype == QLatin1String("A")) {
        for (int m = 1; m <= 12; ++m)
            v[size_t(m)] = f.months[size_t(m)];
        return v;
    }
    // Without transaction rows in the range (a current report reads its standing rows) the
    // employee has no values.
    if (!current(def.reptype) && !f.hasTran)
        return v;
    static const QString kCounted = QStringLiteral("CIDLRO");
    for (const auto& [code, figures] : f.allow) {
        const bool counted = quantity && code >= 0 && code < int(allowtypes.size()) && allowtypes[size_t(code)].size() == 1
                             && kCounted.contains(allowtypes[size_t(code)]);
        const long double add = counted ? figures.second : figures.first;
        for (int n = 1; n <= kReportColumns; ++n)
            if (def.column[size_t(n)].fieldtype == kAllowance && def.column[size_t(n)].code == code)
                v[size_t(n)] += add;
    }
    for (const auto& [code, amount] : f.dedn)
        for (int n = 1; n <= kReportColumns; ++n) {
            const ReportColumnDef& col = def.column[size_t(n)];
            if ((col.fieldtype == kDeduction || col.fieldtype == kCompany) && col.code == code)
                v[size_t(n)] += amount;
        }
    for (int n = 1; n <= kReportColumns; ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        if (col.fieldtype == kPayTotal && col.code >= 1 && col.code <= kPayTotalFields)
            v[size_t(n)] = f.totals[size_t(col.code)];
    }
    auto apply = [](long double a, const QString& sign, long double b) {
        if (sign == QLatin1String("-"))
            return a - b;
        if (sign == QLatin1String("*"))
            return a * b;
        return a + b;
    };
    auto operand = [](int k, int n) { return k >= 1 && k <= kReportColumns && k != n; };
    for (int n = 1; n <= kReportColumns; ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        if (col.fieldtype != kCalculated)
            continue;
        if (operand(col.operanda, n) && operand(col.operandb, n))
            v[size_t(n)] = apply(v[size_t(col.operanda)], col.signa, v[size_t(col.operandb)]);
        if (operand(col.operandc, n))
            v[size_t(n)] = apply(v[size_t(n)], col.signb, v[size_t(col.operandc)]);
        v[size_t(n)] = userRunCents(v[size_t(n)]);
    }
    return v;
}

namespace {

// The direct run: the same figures as the employee pass would store, from the same grouped reads,
// kept in memory for the outputs; nothing is written.
UserRunResult runDirect(const UserRunOptions& o, const UserReportDef& def)
{
    UserRunResult r;
    ensureAllowTables();
    const std::array<QString, 423> allowtypes = ctx().allowtypes;
    UsdRates usd;
    if (const QString refused = usdRates(o, def, &usd); !refused.isEmpty()) {
        dialogs().message(refused);
        return r;
    }
    const std::vector<Employee> staff = employees(o, def);
    const QHash<QString, EmployeeFigures> figures = readFigures(o, def, usd);
    const bool cur = current(def.reptype);
    const auto periods = cur ? QHash<QString, std::vector<std::pair<int, EmployeeFigures>>>() : periodFigures(o, def, usd);
    Progress& p = o.progress ? *o.progress : progress();
    p.start(qint64(staff.size()), QStringLiteral("User Defined Reports"));
    auto rows = std::make_shared<UserDirectRows>();
    // Texts cut as a work row would keep them, so that both runs print the same.
    const TextWidths widths;
    auto fit = [](const QString& text, int w) { return w > 0 ? text.left(w) : text; };
    static const EmployeeFigures kNone;
    for (const Employee& e : staff) {
        p.breathe(e.number + QLatin1Char(' ') + e.name);
        ++r.read;
        const auto found = figures.constFind(e.number);
        UserDirectEmployee d;
        d.values = userColumnValues(def, found == figures.cend() ? kNone : found.value(), o.quantity, allowtypes);
        bool printed = printsEveryone(def);
        for (int n = 1; n <= kReportColumns; ++n)
            printed = printed || d.values[size_t(n)] != 0;
        if (!printed)
            continue;
        ++r.printed;
        d.ppt = e.ppt;
        d.number = e.number;
        d.name = fit(e.name, widths.name);
        d.first = fit(e.first, widths.first);
        for (int n = 1; n <= kReportColumns; ++n)
            d.texts[size_t(n)] = n <= kTextColumns ? fit(e.texts[size_t(n)], widths.field[size_t(n)]) : e.texts[size_t(n)];
        if (cur) {
            if (found != figures.cend())
                d.lines.push_back({0, d.values});   // the month-to-date row
        } else if (const auto at = periods.constFind(e.number); at != periods.cend() && (found != figures.cend() && found->hasTran)) {
            for (const auto& [period, f] : at.value())
                d.lines.push_back({period, userColumnValues(def, f, o.quantity, allowtypes)});
        }
        rows->employees.push_back(std::move(d));
    }
    // Pay point, then number, as the work rows are printed.
    std::stable_sort(rows->employees.begin(), rows->employees.end(),
                     [](const UserDirectEmployee& a, const UserDirectEmployee& b) { return a.ppt < b.ppt; });
    p.finish();
    r.direct = rows;
    r.ok = true;
    return r;
}

} // namespace

UserRunResult runUserReport(const UserRunOptions& o)
{
    UserRunResult r;
    UserReportDef def = userreportdef();
    const bool blank = o.printmode == QLatin1String("I");
    const bool monthly = def.reptype == QLatin1String("A");
    r.employeePass = needsEmployeePass(def);
    // A direct run (no per-employee accumulation) writes nothing: its outputs print from memory.
    // The blank input file and report 33's extract are always made from the work rows.
    const bool direct = !r.employeePass && !blank && def.exportno != 33;
    try {
        h12userfields();
        // The heading lines and counters of the run (the definition in hand when it is not on file).
        ctx().exportno = def.exportno;
        h05reportfields();
        for (int n = 1; n <= kReportColumns; ++n) {
            def.column[size_t(n)].headline1 = userreportdef().column[size_t(n)].headline1;
            def.column[size_t(n)].headline2 = userreportdef().column[size_t(n)].headline2;
        }
        def.includenames = userreportdef().includenames;
        if (direct)
            return runDirect(o, def);
        if (monthly && !blank
            && db().scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1year = ?"), {ctx().c2comp, o.year}).toInt() == 0) {
            dialogs().message(kNoTransactionsForYear + QString::number(o.year));
            return r;
        }
        ensureAllowTables();
        const std::array<QString, 423> allowtypes = ctx().allowtypes;
        UsdRates usd;
        if (!blank)
            if (const QString refused = usdRates(o, def, &usd); !refused.isEmpty()) {
                dialogs().message(refused);
                return r;
            }
        RunTransaction run;
        Progress& p = o.progress ? *o.progress : progress();
        // The marks of an earlier run: the rows this run writes get their own; the others are
        // cleared after the pass (a row written twice in one transaction costs twice over).
        QSet<QString> marked;
        {
            QSqlQuery q = db().exec(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = ? and (p5fmedaid is null or p5fmedaid <> 'N')"),
                                    {ctx().c2comp});
            while (q.next())
                marked.insert(rowKey(q.value(0).toString(), q.value(1).toString()));
        }
        // The pay-point totals of the run, by pay point (the employees' stored code).
        QHash<QString, PptTotals> pptTotals;
        const std::vector<Employee> staff = employees(o, def);
        const QHash<QString, EmployeeFigures> figures = blank ? QHash<QString, EmployeeFigures>() : readFigures(o, def, usd);
        p.start(qint64(staff.size()), QStringLiteral("User Defined Reports"));
        QStringList sets{QStringLiteral("p5name = ?"), QStringLiteral("p5firstname = ?")};
        for (int n = 1; n <= kReportColumns; ++n)
            sets << QStringLiteral("p5amt%1 = ?").arg(n);
        for (int n = 1; n <= kTextColumns; ++n)
            sets << QStringLiteral("p5field%1 = ?").arg(n);
        QSqlQuery& update = db().prepared(QStringLiteral("update qvpmaster set ") + sets.join(QStringLiteral(", "))
                                          + QStringLiteral(", p5fmedaid = ? where p5comp = ? and p5ppt = ? and p5number = ?"));
        QStringList cols{QStringLiteral("p5comp"), QStringLiteral("p5ppt"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                         QStringLiteral("p5firstname")};
        for (int n = 1; n <= kReportColumns; ++n)
            cols << QStringLiteral("p5amt%1").arg(n);
        for (int n = 1; n <= kTextColumns; ++n)
            cols << QStringLiteral("p5field%1").arg(n);
        cols << QStringLiteral("p5fmedaid");
        QSqlQuery& insert = db().prepared(QStringLiteral("insert into qvpmaster (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                                          + QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'));
        const TextWidths widths;
        auto fit = [](const QString& text, int w) { return w > 0 ? text.left(w) : text; };
        static const EmployeeFigures kNone;
        for (const Employee& e : staff) {
            p.breathe(e.number + QLatin1Char(' ') + e.name);
            ++r.read;
            std::array<long double, 16> values{};
            bool printed = true;   // the blank input file lists every employee of the ranges
            if (!blank) {
                const auto found = figures.constFind(e.number);
                values = userColumnValues(def, found == figures.cend() ? kNone : found.value(), o.quantity, allowtypes);
                printed = printsEveryone(def);
                for (int n = 1; n <= kReportColumns; ++n)
                    if (values[size_t(n)] != 0)
                        printed = true;
            }
            if (printed) {
                ++r.printed;
                pptTotals[e.ppt].add(values);
            }
            QVariantList amounts, texts;
            for (int n = 1; n <= kReportColumns; ++n)
                amounts << double(values[size_t(n)]);
            for (int n = 1; n <= kTextColumns; ++n)
                texts << fit(e.texts[size_t(n)], widths.field[size_t(n)]);
            const QString mark = printed ? QStringLiteral("Y") : QStringLiteral("N");
            marked.remove(rowKey(e.ppt, e.number));
            int b = 0;
            update.bindValue(b++, fit(e.name, widths.name));
            update.bindValue(b++, fit(e.first, widths.first));
            for (const QVariant& a : amounts)
                update.bindValue(b++, a);
            for (const QVariant& t : texts)
                update.bindValue(b++, t);
            update.bindValue(b++, mark);
            update.bindValue(b++, ctx().c2comp);
            update.bindValue(b++, e.ppt);
            update.bindValue(b++, e.number);
            if (!update.exec())
                throw DbError(QStringLiteral("update qvpmaster: ") + update.lastError().text());
            const int updated = update.numRowsAffected();
            update.finish();
            if (updated <= 0) {
                // No work row yet: made with the employee's name, as every report run makes it.
                b = 0;
                insert.bindValue(b++, ctx().c2comp);
                insert.bindValue(b++, e.ppt);
                insert.bindValue(b++, e.number);
                insert.bindValue(b++, fit(e.name, widths.name));
                insert.bindValue(b++, fit(e.first, widths.first));
                for (const QVariant& a : amounts)
                    insert.bindValue(b++, a);
                for (const QVariant& t : texts)
                    insert.bindValue(b++, t);
                insert.bindValue(b++, mark);
                if (!insert.exec())
                    throw DbError(QStringLiteral("insert into qvpmaster: ") + insert.lastError().text());
                insert.finish();
            }
            if (o.afterRow)
                o.afterRow(r.read);
        }
        for (const QString& key : std::as_const(marked)) {
            const QStringList k = key.split(QLatin1Char('\x1f'));
            db().exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ? and p5ppt = ? and p5number = ?"),
                      {ctx().c2comp, k.value(0), k.value(1)});
        }
        writePptTotals(pptTotals, def.exportno == 1);
        p.finish();
        run.commit();
    } catch (const DbError& err) {
        (o.progress ? *o.progress : progress()).finish();
        dialogs().error(QStringLiteral("The report could not be run: ") + err.message());
        r = UserRunResult{};
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qv
