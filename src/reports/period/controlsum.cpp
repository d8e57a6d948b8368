// Report 52: the control totals summed per code line, printed ("Y") or written back ("N").
#include "reports/period/controlsum.h"
#include "reports/common/commonrun.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"
#include "reports/common/commonqueries.h"
#include "reports/engine/reportrequest.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// ZWL units to one ZWG; zig() divides by it, so 249872.42 ZWL becomes 100.00 ZWG.
constexpr long double kZigRate = 2498.7242L;

// Applied to each row's amount before summing, so a total line is the sum of converted row amounts
// and can differ by some cents from converting the total once.
long double zig(long double amount) { return b10cents(amount / kZigRate); }

} // namespace

ControlSummer::ControlSummer(Rules rules) : rules_(std::move(rules)) {}

QString ControlSummer::periodMode(int p) const
{
    // A period outside the table gets an empty mode, which add() treats like a period with both
    // currencies.
    if (p >= 0 && p < int(rules_.periodmodes.size()))
        return rules_.periodmodes[size_t(p)];
    return {};
}

void ControlSummer::add(const ControlRow& r)
{
    // Set before any test, so a row that adds nothing still moves lastppt on.
    lastppt = r.ppt;
    // The has-flags matter because a null code is read as 0, which would otherwise pass for code
    // 0, the salary. Codes of 408 and above are refused, since those lines hold totals built here.
    const bool acodeIn = r.hasacode && r.acode >= 0 && r.acode < 408;
    const bool dcodeIn = r.hasdcode && r.dcode >= 0 && r.dcode < 408;
    if (!acodeIn && !dcodeIn)
        return;
    // Set before the amounts are looked at: a pay point whose coded rows are all zero still counts
    // as having output, so the correction writes zeros over its old totals.
    anycode_ = true;
    // Counts and the allowance quantity are not amounts; a row carrying only those is dropped here
    // and its counts are not summed.
    const bool anyAmount = r.aamt != 0 || r.damt != 0 || r.dqty != 0 || r.azwg != 0 || r.ausd != 0 || r.dzwg != 0 || r.dusd != 0
                           || r.czwg != 0 || r.cusd != 0;
    if (!anyAmount)
        return;

    // The amounts in the two currencies by the period's mode.
    const QString mode = periodMode(r.period);
    ControlLineSum a;   // the row's own figures: allowance side and deduction/company side
    // In a one-currency period the combined amounts are taken and the split fields ignored. In
    // spite of its name, dqty holds the company's amount, not a quantity.
    if (mode == QLatin1String("A")) {
        a.ausd = r.aamt;
        a.dusd = r.damt;
        a.cusd = r.dqty;
    } else if (mode == QLatin1String("N")) {
        a.azwg = r.aamt;
        a.dzwg = r.damt;
        a.czwg = r.dqty;
    } else {
        // With both currencies only the split fields count; the combined amounts cannot be divided
        // between the currencies and are not used.
        a.azwg = r.azwg;
        a.ausd = r.ausd;
        a.dzwg = r.dzwg;
        a.dusd = r.dusd;
        a.czwg = r.czwg;
        a.cusd = r.cusd;
    }
    a.aqty = r.aqty;
    a.anum = r.anum;
    a.dnum = r.dnum;
    // A 2024 period still paid in ZWL, restated in ZWG (the US$ short time stays as it is).
    const bool convert = r.period >= 0 && r.period < int(rules_.convertperiods.size()) && rules_.convertperiods[size_t(r.period)];
    // Runs after the mode has placed the amounts, so only the local fields are divided and the US$
    // fields stay untouched.
    if (convert) {
        a.azwg = zig(a.azwg);
        if (r.dcode != 116 || !r.hasdcode) {
            a.dzwg = zig(a.dzwg);
            a.czwg = zig(a.czwg);
        }
    }
    // A side without a code must not reach any line, even when its amount fields are filled. Both
    // sides are cleared separately because one row can carry an allowance and a deduction.
    if (!r.hasacode) {
        a.azwg = a.ausd = a.aqty = 0;
        a.anum = 0;
    }
    if (!r.hasdcode) {
        a.dzwg = a.dusd = a.czwg = a.cusd = 0;
        a.dnum = 0;
    }

    // The allowance into its code line and the total lines.
    if (acodeIn) {
        ControlLineSum& own = lines_[size_t(r.acode)];
        own.anum += a.anum;
        own.aqty += a.aqty;
        own.azwg += a.azwg;
        own.ausd += a.ausd;
        // Code 0 is "T" whatever the code table says. A code with no known type gets an empty one
        // and is therefore summed as ordinary pay, not as a benefit.
        const QString type = r.acode == 0 ? QStringLiteral("T")
                             : r.acode < int(rules_.allowtypes.size()) ? rules_.allowtypes[size_t(r.acode)]
                                                                        : QString();
        auto toLine = [&](int n, bool deductionSideToo) {
            ControlLineSum& l = lines_[size_t(n)];
            l.anum += a.anum;
            l.aqty += a.aqty;
            l.azwg += a.azwg;
            l.ausd += a.ausd;
            if (deductionSideToo) {
                l.dzwg += a.azwg;
                l.dusd += a.ausd;
            }
        };
        if (type == QLatin1String("B")) {
            toLine(408, false);
        } else {
            // The salary is part of gross pay but not of the allowances total.
            if (r.acode > 0)
                toLine(409, false);
            toLine(410, true);
        }
        toLine(411, true);
    }

    // The deduction into its line (96 and 116 into the short-time lines) and the total lines.
    if (dcodeIn) {
        int n = r.dcode;
        if (r.dcode == 96) {
            if (mode == QLatin1String("A")) {
                n = 413;
                a.dusd += a.dzwg;
                a.dzwg = 0;
                a.cusd += a.czwg;
                a.czwg = 0;
            } else {
                n = 412;
            }
        } else if (r.dcode == 116) {
            n = 413;
        }
        ControlLineSum& own = lines_[size_t(n)];
        own.dnum += a.dnum;
        own.dzwg += a.dzwg;
        own.dusd += a.dusd;
        own.czwg += a.czwg;
        own.cusd += a.cusd;
        ControlLineSum& total = lines_[409];
        total.dnum += a.dnum;
        total.dzwg += a.dzwg;
        total.dusd += a.dusd;
        total.czwg += a.czwg;
        total.cusd += a.cusd;
        for (int t : {410, 411}) {
            lines_[size_t(t)].dzwg -= a.dzwg;
            lines_[size_t(t)].dusd -= a.dusd;
        }
    }
}

namespace {

// The currency modes of the periods of viewyear (the run's period table; the company's mode
// where a period has none).
std::vector<QString> periodModes()
{
    const Context& c = ctx();
    // Indexed by period number, as periodMode() expects.
    std::vector<QString> modes(c.periodcurrency.size());
    for (size_t p = 0; p < modes.size(); ++p)
        modes[p] = c.periodcurrency[p].isEmpty() ? c.p7flag122 : c.periodcurrency[p];
    return modes;
}

// The 2024 periods still paid in ZWL (their company-total row not marked as ZiG; the first three
// periods of the year without such a row too).
std::vector<bool> preZigPeriods(int from, int to)
{
    const Context& c = ctx();
    // One entry more than the last period, so that the period number is the index; periods before
    // the range stay false.
    std::vector<bool> out(size_t(std::max(to, 0) + 1), false);
    if (c.viewyear != 2024)
        return out;
    for (int p = std::max(from, 0); p <= to; ++p)
        out[size_t(p)] = periodZigMark(p) == Y;
    return out;
}

// Filled by position from both code tables, so the order of the fields must match the two loaders
// below.
struct CodeInfo {
    QString desc, type, flag1, flag2, shortdesc;
};

// Allowance codes of the company by number, with the texts trimmed so that a padded type still
// compares equal to "B" in add().
QHash<int, CodeInfo> controlSumAllowanceCodes()
{
    QHash<int, CodeInfo> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow, a1desc, a1type, a1flag1, a1flag2, a1short from qvallow where a1comp = ?"),
                                     {ctx().c2comp});
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                        q.value(4).toString().trimmed(), q.value(5).toString().trimmed()});
    return out;
}

// The deduction table supplies one flag only; an empty flag2 is passed in its place to keep the
// short description in the fifth field.
QHash<int, CodeInfo> controlSumDeductionCodes()
{
    QHash<int, CodeInfo> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc, d1type, d1nstflag, d1short from qvdedn where d1comp = ?"),
                                     {ctx().c2comp});
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                        QString(), q.value(4).toString().trimmed()});
    return out;
}

std::vector<QString> allowTypes(const QHash<int, CodeInfo>& allows)
{
    // Codes missing from the table keep an empty type; codes outside 0 to 407 are left out because
    // add() never looks them up.
    std::vector<QString> types(408);
    for (auto it = allows.cbegin(); it != allows.cend(); ++it)
        if (it.key() >= 0 && it.key() < 408)
            types[size_t(it.key())] = it.value().type;
    return types;
}

// Reads by position: the indexes must stay in step with the column list in kRowColumns.
ControlRow rowOf(const QSqlQuery& q)
{
    ControlRow r;
    r.ppt = q.value(0).toString();
    r.period = q.value(1).toInt();
    r.seq = q.value(2).toInt();
    // Nullness is kept apart from the value, because toInt() turns a null code into 0.
    r.hasacode = !q.value(3).isNull();
    r.acode = q.value(3).toInt();
    r.hasdcode = !q.value(4).isNull();
    r.dcode = q.value(4).toInt();
    r.anum = q.value(5).toInt();
    r.dnum = q.value(6).toInt();
    r.aqty = q.value(7).toDouble();
    r.aamt = q.value(8).toDouble();
    r.damt = q.value(9).toDouble();
    r.dqty = q.value(10).toDouble();
    r.azwg = q.value(11).toDouble();
    r.ausd = q.value(12).toDouble();
    r.dzwg = q.value(13).toDouble();
    r.dusd = q.value(14).toDouble();
    r.czwg = q.value(15).toDouble();
    r.cusd = q.value(16).toDouble();
    return r;
}

// Shared by both modes. A new column belongs at the end, or the indexes in rowOf() have to move
// with it.
const QString kRowColumns = QStringLiteral(
    "c6ppt, c6period, c6seq, c6acode, c6dcode, c6anum, c6dnum, c6aqty, c6aamt, c6damt, c6dqty, c6azwl, c6ausd, c6dzwl, c6dusd, c6czwl, "
    "c6cusd");

// The captions of a line: allowance side and deduction side.
std::pair<QString, QString> captions(int n, const QHash<int, CodeInfo>& allows, const QHash<int, CodeInfo>& dedns)
{
    // Code 0 and the total lines have fixed captions on the allowance side, not taken from the
    // code tables; an empty caption marks a side that the line does not use.
    switch (n) {
    case 0: return {QStringLiteral("Salary"), dedns.value(0).desc};
    case 408: return {QStringLiteral("Benefit"), QString()};
    case 409: return {QStringLiteral("Total Allowances"), QStringLiteral("Total Dedns")};
    case 410: return {QStringLiteral("Gross Pay"), QStringLiteral("Net Pay")};
    case 411: return {QStringLiteral("Gross + Ben"), QStringLiteral("Net Pay + Ben")};
    case 412: return {QString(), ctx().p7stimename.isEmpty() ? QStringLiteral("Short Time") : ctx().p7stimename};
    case 413: return {QString(), QStringLiteral("US$ Short Time")};
    default: break;
    }
    return {allows.value(n).desc, n == 99 ? QStringLiteral("Rounding Dedn") : dedns.value(n).desc};
}

// Mode "Y": the summed lines of the range as work rows of QVTEMP.
void ytdcontrol()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    const QHash<int, CodeInfo> allows = controlSumAllowanceCodes();
    const QHash<int, CodeInfo> dedns = controlSumDeductionCodes();
    // Cleared before reading, so a run that finds no codes leaves an empty result instead of the
    // rows of an earlier run.
    db.exec(QStringLiteral("delete from qvtemp where t4comp = ?"), {c.c2comp});
    // A single summer takes all periods and pay points, which gives one column for the whole
    // range.
    ControlSummer sum({periodModes(), allowTypes(allows), preZigPeriods(c.fromperiod, c.toperiod)});
    QSqlQuery q = db.exec(QStringLiteral("select ") + kRowColumns
                              + QStringLiteral(" from qvcontrol where c6comp = ? and c6taxyear = ? and c6period >= ? and c6period <= ? "
                                               "and c6ppt >= ? and c6ppt <= ? order by c6ppt, c6period, c6seq"),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod, c.fromppt, c.toppt});
    while (q.next()) {
        progress().breathe();
        sum.add(rowOf(q));
    }
    if (!sum.anyCode())
        return;
    // The year's employee counts per code (the preparation's counts).
    std::vector<int> codes;
    // Only real codes are counted; the total lines from 408 up are not in the maps and get 0 from
    // countOf().
    for (int k = 0; k < 408; ++k)
        codes.push_back(k);
    // Over the company's whole pay-point list every row counts, whatever pay point it carries.
    const bool partialppt = c.fromppt != c.pptlistfirst || c.toppt != c.pptlistlast;
    const std::map<int, int> acount = n533ytdallowances(codes, partialppt);
    const std::map<int, int> dcount = n534ytddedns(codes, partialppt);
    auto countOf = [](const std::map<int, int>& m, int k) {
        const auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    };
    for (int n = 0; n < kControlLines; ++n) {
        const ControlLineSum& l = sum.line(n);
        // A line whose six amounts are all zero gets no work row, even if it has a quantity or an
        // employee count.
        if (!l.anyAmount())
            continue;
        const auto [acap, dcap] = captions(n, allows, dedns);
        // The columns every row has; each side adds its own below only when it has an amount, so
        // an unused side is left out of the insert altogether.
        QStringList cols{QStringLiteral("t4comp"), QStringLiteral("t4number"), QStringLiteral("t4seq"), QStringLiteral("t4period"),
                         QStringLiteral("t4amt1"), QStringLiteral("t4amt5"), QStringLiteral("t4amt6")};
        // The counts come from the yearly queries, not from the summed anum and dnum, which would
        // count an employee again in each period. The row is filed under the first period of the
        // range.
        QVariantList binds{c.c2comp, QStringLiteral("  ") + sum.lastppt, n, c.fromperiod, double(l.aqty), countOf(acount, n),
                           countOf(dcount, n)};
        // Adds name and value together so that columns and binds stay the same length and in the
        // same order.
        auto add = [&](const char* col, const QVariant& v) {
            cols << QLatin1String(col);
            binds << v;
        };
        if (l.azwg != 0 || l.ausd != 0) {
            const CodeInfo a = allows.value(n);
            add("t4field1", acap);
            add("t4flag1", n == 0 ? QStringLiteral("T") : n == 408 ? QStringLiteral("B") : a.type);
            add("t4flag2", a.flag1);
            add("t4flag3", a.flag2);
            add("t4field3", a.shortdesc);
            // Holds the line number in spite of its name, as t4actyear does for the deduction
            // side.
            add("t4taxyear", n);
            add("t4amt2", double(l.azwg));
            add("t4amt7", double(l.ausd));
        }
        if (l.dzwg != 0 || l.dusd != 0 || l.czwg != 0 || l.cusd != 0) {
            const CodeInfo d = dedns.value(n);
            add("t4field4", d.shortdesc);
            add("t4field2", dcap);
            add("t4flag5", d.type);
            add("t4flag4", d.flag1);
            add("t4actyear", n);
            add("t4amt3", double(l.dzwg));
            add("t4amt4", double(l.czwg));
            add("t4amt8", double(l.dusd));
            add("t4amt9", double(l.cusd));
        }
        // One placeholder per column: a line with both sides has 7 + 8 + 9 = 24 columns, made of
        // 23 repeated marks and the closing one.
        db.exec(QStringLiteral("insert into qvtemp (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                    + QStringLiteral("?, ").repeated(int(cols.size()) - 1) + QStringLiteral("?)"),
                binds);
    }
}

// Mode "N": each period and pay point of the company summed again; its total lines written back.
void correctcontrols()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    const QHash<int, CodeInfo> allows = controlSumAllowanceCodes();
    // The empty third member makes add() skip the conversion in every period, so that ZWL rows are
    // not given ZWG totals.
    const ControlSummer::Rules rules{periodModes(), allowTypes(allows), {}};   // stored currency: no restatement
    QStringList ppts;
    {
        QSqlQuery q = db.exec(QStringLiteral("select p1ppt from qvppt where p1comp = ? order by p1ppt"), {c.c2comp});
        while (q.next())
            ppts << q.value(0).toString();
    }
    for (int period = c.fromperiod; period <= c.toperiod; ++period) {
        // The period's rows of every pay point, read once and summed per pay point.
        std::map<QString, ControlSummer> sums;
        // New summers for each period, so nothing carries over from the one before.
        for (const QString& ppt : ppts)
            sums.emplace(ppt, ControlSummer(rules));
        QSqlQuery q = db.exec(QStringLiteral("select ") + kRowColumns
                                  + QStringLiteral(" from qvcontrol where c6comp = ? and c6taxyear = ? and c6period = ? order by c6ppt, c6seq"),
                              {c.c2comp, c.viewyear, period});
        while (q.next()) {
            progress().breathe();
            const ControlRow row = rowOf(q);
            const auto it = sums.find(row.ppt);
            // Rows of a pay point that is not in the company's list are passed over, and its
            // stored totals are not touched.
            if (it != sums.end())
                it->second.add(row);
        }
        for (const auto& [ppt, sum] : sums) {
            // A pay point without any coded row in this period keeps its stored totals as they
            // are.
            if (!sum.anyCode())
                continue;
            for (int n = 408; n < kControlLines; ++n) {
                const ControlLineSum& l = sum.line(n);
                // The line number is the row's c6seq. Only the six split amounts change; counts,
                // quantity and combined amounts stay as stored, and a total row that does not
                // exist is not created.
                db.exec(QStringLiteral("update qvcontrol set c6azwl = ?, c6ausd = ?, c6dzwl = ?, c6dusd = ?, c6czwl = ?, c6cusd = ? "
                                       "where c6comp = ? and c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq = ?"),
                        {double(l.azwg), double(l.ausd), double(l.dzwg), double(l.dusd), double(l.czwg), double(l.cusd), c.c2comp, ppt,
                         c.viewyear, period, n});
            }
        }
    }
}

} // namespace

bool controltotals(QString& refusal)
{
    Context& c = ctx();
    // The company-total pay point "999" does not count towards the limit.
    const int ppts = dm().ibquorin
                         .scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1ppt <> '999'"), {c.c2comp})
                         .toInt();
    // Tested before either mode deletes or updates anything: 200 pay points pass, 201 are refused.
    if (ppts > kControlMaxPayPoints) {
        refusal = QStringLiteral("The control totals can be summed for at most ") + QString::number(kControlMaxPayPoints)
                  + QStringLiteral(" pay points; this company has ") + QString::number(ppts);
        return false;
    }
    // Any option other than "N" runs the year's totals.
    if (request().menuoption == N)
        correctcontrols();
    else
        ytdcontrol();
    return true;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

// The control totals instead of the employees.
bool controlTotalsWalk(const CommonRunBoxes&)
{
    const Context& c = ctx();
    QString refusal;
    if (!controltotals(refusal)) {
        dialogs().message(refusal);
        // The message has already been shown; the exception ends the run instead of letting it go
        // on without totals.
        throw FailureShown{refusal};
    }
    // The spreadsheet of "Sum up Control Totals" lists the year's totals: worked out afresh after
    // the correction, never the work rows an earlier run left.
    if (c.printmode == QLatin1String("E") && request().menuoption == N) {
        // The destructor puts the option back on every way out of this block, including a refusal
        // or a database failure thrown by the second run.
        struct OptionBack {
            ~OptionBack() { request().menuoption = N; }
        } back;
        request().menuoption = Y;
        // Runs on the same connection after the correction, so it sums the stored rows as they
        // stand now and refills QVTEMP.
        if (!controltotals(refusal)) {
            dialogs().message(refusal);
            throw FailureShown{refusal};
        }
    }
    return true;
}

} // namespace qv
