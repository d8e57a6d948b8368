/*
 * Adds up the same pay figures from three stores, lays them side by side in three columns and
 * judges where they disagree. compareBalances first has the currency modes and benefit codes
 * loaded into the context, then readStores fetches the grouped sums once; the rest of the
 * arithmetic runs on those sums in memory. Each column is a Figures value that is filled, derived
 * and copied out for display, after which two of them are derived again for the marks, differences
 * and verdict. The order matters, because the cells must be copied before that second derivation
 * changes the gross. The settings switch is written last and does not depend on the verdict.
 */
#include "repairs/balancecompare.h"

#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>
#include <map>

namespace qv {

namespace {

using Amount = long double;
using flagtext::N;

// A difference row shows from 1 either way (to the cent).
bool big(Amount d) { return std::llround(std::fabs(d) * 100) >= 100; }

// A grouped sum is null when the column is null in all of its rows; it counts as zero here.
Amount amountOf(const QVariant& v) { return v.isNull() ? 0 : Amount(v.toDouble()); }

// The QVTRAN columns summed, in this order.
enum TranField {
    // The order must stay in step with kTranFields, as the enum value indexes both the select list
    // and the sums. A new column goes into both, before TFieldCount.
    TSalary, TNetsal, TStamt, TNststamt, TAllows, TNstsalary, TNstearn, TDedns, TNstdedns, TRtdedns,
    TNstben, TNstodedns, TRtearn, TBen, TPaye, TOdedns, TNstpaye, TFieldCount
};
// A name left out would not fail to compile: the array would end in a null pointer and the select
// list would be built from it.
const char* const kTranFields[TFieldCount] = {"t1salary", "t1netsal", "t1stamt", "t1nststamt", "t1allows", "t1nstsalary",
                                              "t1nstearn", "t1dedns", "t1nstdedns", "t1rtdedns", "t1nstben", "t1nstodedns",
                                              "t1rtearn", "t1ben", "t1paye", "t1odedns", "t1nstpaye"};
using TranSums = std::array<Amount, TFieldCount>;

// Sums of a code store by period and code.
using CodeSums = std::map<int, std::map<int, Amount>>;   // period -> code -> sum

// Holds only what the queries returned, so a period without rows has no entry and a lookup has to
// allow for that.
struct Stores {
    std::map<int, TranSums> tran;   // by period
    int tranCount = 0;
    CodeSums controlA, controlD, ytdA, ytdD;
};

// Five grouped queries with the same four parameters: company, year and the two ends of the period
// range, both inclusive.
Stores readStores(int year, int from, int to)
{
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    Stores s;
    QStringList sums;
    for (int f = 0; f < TFieldCount; ++f)
        sums << QStringLiteral("sum(%1)").arg(QString::fromLatin1(kTranFields[f]));
    QSqlQuery q = db.exec(QStringLiteral("select t1period, count(t1net), ") + sums.join(QStringLiteral(", "))
                              + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? group by t1period"),
                          {comp, year, from, to});
    while (q.next()) {
        TranSums& t = s.tran[q.value(0).toInt()];
        // count(t1net) leaves out rows whose t1net is null, so those are not in the tally although
        // their other columns are in the sums.
        s.tranCount += q.value(1).toInt();
        // Period and count take result columns 0 and 1, so field f stands in column f + 2:
        // t1salary in 2, t1nstpaye in 18.
        for (int f = 0; f < TFieldCount; ++f) t[size_t(f)] = amountOf(q.value(f + 2));
    }
    // Each statement passed in must return period, code and sum in that order. Rows with a null
    // code are dropped, as toInt would turn them into code 0, which is counted as salary further
    // down.
    auto codes = [&](CodeSums& into, const QString& sql) {
        QSqlQuery c = db.exec(sql, {comp, year, from, to});
        while (c.next())
            if (!c.value(1).isNull()) into[c.value(0).toInt()][c.value(1).toInt()] += amountOf(c.value(2));
    };
    // A control row carries an allowance code with its amount and a deduction code with its
    // amount, so the rows of pay point 999 are read twice, grouped once by each code.
    codes(s.controlA, QStringLiteral("select c6period, c6acode, sum(c6aamt) from qvcontrol where c6comp = ? and c6taxyear = ? and c6period >= ? "
                                     "and c6period <= ? and c6ppt = '999' group by c6period, c6acode"));
    codes(s.controlD, QStringLiteral("select c6period, c6dcode, sum(c6damt) from qvcontrol where c6comp = ? and c6taxyear = ? and c6period >= ? "
                                     "and c6period <= ? and c6ppt = '999' group by c6period, c6dcode"));
    codes(s.ytdA, QStringLiteral("select y1period, y1allow, sum(y1amt) from qvytdallow where y1comp = ? and y1year = ? and y1period >= ? "
                                 "and y1period <= ? group by y1period, y1allow"));
    codes(s.ytdD, QStringLiteral("select y2period, y2dedn, sum(y2amt) from qvytddedn where y2comp = ? and y2year = ? and y2period >= ? "
                                 "and y2period <= ? group by y2period, y2dedn"));
    return s;
}

// The sum of a code store over the periods `only` (-1: all) for the codes that meet `meets`.
Amount codeSum(const CodeSums& sums, const std::function<bool(int)>& meets, int only = -1)
{
    Amount total = 0;
    for (const auto& [period, byCode] : sums) {
        // Period 0 can be asked for by itself; only a negative value means all periods.
        if (only >= 0 && period != only) continue;
        for (const auto& [code, amount] : byCode)
            if (meets(code)) total += amount;
    }
    return total;
}
std::function<bool(int)> is(int k) { return [k](int c) { return c == k; }; }

// One column's working figures.
struct Figures {
    Amount salary = 0, shortTime = 0, netSalary = 0, allows = 0, benefits = 0, usdSalary = 0, paye = 0, stdDedns = 0, othDedns = 0;
    Amount gross = 0, grossBen = 0, totDedns = 0, net = 0, netBen = 0;

    // The input figures must be complete before this is called, as nothing is recalculated later.
    // With a gross of 1000, benefits 50, standard deductions 60, other deductions 40 and PAYE 200
    // it gives gross plus benefits 1050, total deductions 300, net 700 and net plus benefits 750.
    void derive(Amount grossValue)
    {
        gross = grossValue;
        grossBen = gross + benefits;
        totDedns = stdDedns + othDedns + paye;
        net = gross - totDedns;
        netBen = net + benefits;
    }
};

// The two difference rows are not filled here; they stay 0 unless compareBalances finds a
// difference large enough to show.
void show(const Figures& f, std::array<Amount, BrRowCount>& cells)
{
    cells[BrSalary] = f.salary;
    cells[BrShortTime] = f.shortTime;
    cells[BrNetSalary] = f.netSalary;
    cells[BrAllowBen] = f.allows + f.benefits;
    cells[BrGross] = f.gross;
    cells[BrGrossBen] = f.grossBen;
    cells[BrUsdSalary] = f.usdSalary;
    cells[BrPaye] = f.paye;
    cells[BrStdDedns] = f.stdDedns;
    cells[BrOthDedns] = f.othDedns;
    cells[BrTotDedns] = f.totDedns;
    cells[BrNet] = f.net;
    cells[BrBenefits] = f.benefits;
    cells[BrNetBen] = f.netBen;
}

// The marks beside `mine` for figures that disagree with `other`.
void markAgainst(const Figures& mine, const Figures& other, std::array<bool, BrRowCount>& marks)
{
    auto differ = [](Amount a, Amount b) { return !balancesAgree(a, b); };
    marks[BrSalary] = differ(mine.salary, other.salary);
    marks[BrShortTime] = differ(mine.shortTime, other.shortTime);
    marks[BrNetSalary] = differ(mine.netSalary, other.netSalary);
    // Compared as one sum, so an amount held as an allowance in one store and as a benefit in the
    // other marks the Benefits row but not this one.
    marks[BrAllowBen] = differ(mine.allows + mine.benefits, other.allows + other.benefits);
    marks[BrBenefits] = differ(mine.benefits, other.benefits);
    marks[BrPaye] = differ(mine.paye, other.paye);
    marks[BrNet] = differ(mine.net, other.net);
    // Gross alone shifts when a benefit is held as an allowance, so the mark also needs gross plus
    // benefits to be out by 1 or more. Gross 1050 with benefits 0 against gross 1000 with benefits
    // 50 is not marked.
    marks[BrGross] = differ(mine.gross, other.gross) && big(mine.grossBen - other.grossBen);
    // The two parts are examined only when the total disagrees. If 30 has moved from standard to
    // other deductions the total still agrees and none of the three rows is marked.
    if (differ(mine.totDedns, other.totDedns)) {
        marks[BrTotDedns] = true;
        marks[BrStdDedns] = differ(mine.stdDedns, other.stdDedns);
        marks[BrOthDedns] = differ(mine.othDedns, other.othDedns);
    }
}

} // namespace

// The figures are amounts in cents: the difference is taken to the cent before the test, so that
// 100.99 against 100.00 is a difference of 0.99 (which disagrees), not of 0.98999...
bool balancesAgree(long double a, long double b) { return std::llround(std::fabs(a - b) * 100) < 99; }

QString balanceRowLabel(BalanceRow r)
{
    // The labels are indexed by BalanceRow and must follow its order; BrRowCount itself is not a
    // valid argument.
    static const char* const labels[BrRowCount] = {"Salary", "Short Time", "Net Salary", "Allowances + Benefits", "Gross",
                                                   "Gross + Benefits", "Differences in Gross", "US$ Salary", "PAYE",
                                                   "Standard Deductions", "Other Deductions", "Total Deductions", "Net",
                                                   "Benefits", "Net + Benefits", "Differences in Net"};
    return QString::fromLatin1(labels[r]);
}

QStringList verdictTexts(BalanceVerdict v)
{
    switch (v) {
    case BalanceVerdict::NotBalanced:
        return {QStringLiteral("Gross + Benefits, PAYE or Dedns do not Balance"), QStringLiteral("Please Contact Brelcove")};
    case BalanceVerdict::GrossNetBalanced:
        return {QStringLiteral("Gross + Net Amounts Balance - So no need for Concern"),
                QStringLiteral("Other Deductions are not needed for your FDS Disc or P6")};
    case BalanceVerdict::GrossPayeStdBalanced:
        return {QStringLiteral("Gross + Benefits, PAYE and Std Dedns Balance - So no need for Concern"),
                QStringLiteral("Other Deductions are not needed for your FDS Disc or P6")};
    case BalanceVerdict::None:
        break;
    }
    // No verdict gives an empty list, not two empty lines, so a caller must check the size before
    // taking an element.
    return {};
}

// The verdict takes the first case that applies: gross plus benefits or PAYE out, then standard
// deductions out, then net plus benefits or other deductions out. When none applies it stays None.
// A failure in an earlier group therefore hides the later ones, and the marks have to be read for
// the detail.
BalanceComparison compareBalances(int year, int from, int to)
{
    Context& c = ctx();
    BalanceComparison out;

    // 1. The currency modes of the year and the benefit codes.
    a312storenstusage();
    f50readallow();
    // Taken after a312storenstusage has run, since that call sets the mode for the year being
    // compared.
    const QString m = c.periodmode;
    const QString company = c.p7flag122;
    out.usdSalaryShown = c.mixedcurrency;
    // A period outside the table gives an empty mode, which the loops below treat as neither "C"
    // nor "E".
    auto periodMode = [&](int p) { return p >= 0 && size_t(p) < c.periodcurrency.size() ? c.periodcurrency[size_t(p)] : QString(); };
    auto benefit = [&](int code) { return code >= 0 && size_t(code) < c.allowtypes.size() && c.allowtypes[size_t(code)] == QLatin1String("B"); };

    const Stores s = readStores(year, from, to);
    out.employeesIncluded = s.tranCount;
    TranSums all{};
    for (const auto& [p, t] : s.tran)
        for (int f = 0; f < TFieldCount; ++f) all[size_t(f)] += t[size_t(f)];

    // 2. Transactions.
    Figures tr;
    // Whole-range totals will do only when the viewed mode is the company's own and is neither "B"
    // nor "E". Otherwise the columns to add depend on the mode of each period, and the range is
    // walked period by period.
    const bool onePass = m != QLatin1String("B") && m == company && m != QLatin1String("E");
    if (onePass) {
        tr.salary = all[TSalary];
        tr.netSalary = all[TNetsal];
        tr.shortTime = all[TStamt] + all[TNststamt];
        tr.allows = all[TAllows];
        tr.usdSalary = all[TNstsalary] - all[TNststamt];
        // The US$ columns join the main figures only in these cases; the US$ salary row itself is
        // worked out either way.
        if (c.mixedcurrency || m == QLatin1String("C")) {
            tr.salary += all[TNstsalary];
            tr.allows += all[TNstearn];
            tr.netSalary += tr.usdSalary;
        }
        tr.stdDedns = all[TDedns];
    } else {
        for (int p = from; p <= to; ++p) {
            const auto it = s.tran.find(p);
            if (it == s.tran.end()) continue;
            const TranSums& t = it->second;
            const QString pm = periodMode(p);
            if (pm == QLatin1String("C") || pm == QLatin1String("E")) {
                const bool both = pm == QLatin1String("E");
                // Salary is rebuilt as the local net salary plus the local short time plus the US$
                // salary, so it stands before short time is taken off.
                tr.salary += t[TNetsal] + t[TStamt] + t[TNstsalary];
                tr.netSalary += t[TNetsal] + t[TNstsalary] - t[TNststamt];
                tr.shortTime += t[TStamt] + t[TNststamt];
                tr.allows += (both ? t[TRtearn] : t[TAllows]) + t[TNstearn];
                // In a period paid in both currencies the US$ short time is added, not taken off.
                tr.usdSalary += both ? t[TNstsalary] + t[TNststamt] : t[TNstsalary] - t[TNststamt];
                tr.stdDedns += t[TNstdedns] + t[TRtdedns];
                tr.benefits += t[TNstben];
                tr.othDedns += t[TNstodedns];
                // The US$ PAYE stands apart from the local one in such a period.
                tr.paye += t[TNstpaye];
            } else {
                tr.salary += t[TSalary] + t[TNststamt];
                tr.netSalary += t[TNetsal];
                tr.shortTime += t[TStamt] + t[TNststamt];
                tr.allows += t[TAllows];
                tr.stdDedns += t[TDedns];
            }
        }
    }
    // Both paths above leave these totals out, so they are added once here for the whole range.
    // Adding them inside the loop as well would count them twice.
    tr.benefits += all[TBen];
    tr.paye += all[TPaye];
    tr.stdDedns -= all[TNststamt];
    tr.othDedns += all[TOdedns];
    // The period loop has already added these US$ columns for its "C" and "E" periods, so only the
    // single pass still needs them, and not under modes "A" and N.
    if (onePass && m != QLatin1String("A") && m != N) {
        tr.stdDedns += all[TNstdedns];
        tr.benefits += all[TNstben];
        tr.othDedns += all[TNstodedns];
        tr.paye += all[TNstpaye];
    }

    // 3. Control totals.
    auto A = [&](const std::function<bool(int)>& k) { return codeSum(s.controlA, k); };
    auto D = [&](const std::function<bool(int)>& k) { return codeSum(s.controlD, k); };
    Figures ct;
    // Code 0 is salary, 100 US$ salary, 96 short time and 116 US$ short time. With 1000, 200, 50
    // and 20 the net salary is 1180, the short time 70 and the salary 1250, which is net salary
    // plus short time.
    ct.netSalary = A(is(0)) + A(is(100)) - D(is(116));
    ct.usdSalary = A(is(100)) - D(is(116));
    ct.salary = A(is(0)) + A(is(100)) + D(is(96));
    ct.shortTime = D(is(96)) + D(is(116));
    ct.benefits = A([&](int k) { return k >= 1 && k <= 180 && benefit(k); });
    // The ranges take in benefits and code 100, so both come off again: benefits have their own
    // row and code 100 is already in salary.
    ct.allows = A([](int k) { return (k > 0 && k < 198) || (k > 220 && k < 408); }) - ct.benefits - A(is(100));
    // PAYE codes 100 and 111 and short time codes 96 and 116 are in neither deduction group. Codes
    // 124 to 126 are cut out of the upper range because they count as standard deductions.
    ct.othDedns = D([](int k) { return k < 81 || (k > 120 && k != 124 && k != 125 && k != 126 && k < 408); })
                  + D([](int k) { return k == 85 || k == 98 || k == 95 || k == 99 || k == 101 || k == 102 || k == 113 || k == 114; });
    // Kept by name because the by-period standard deductions in step 4 take off this same control
    // figure.
    const Amount controlUsdShortTime = D(is(116));
    ct.stdDedns = D([](int k) { return k > 80 && k < 98 && k != 85 && k != 96 && k != 87; }) - controlUsdShortTime
                  + D([](int k) { return k == 115 || k == 117 || k == 118 || k == 124 || k == 125 || k == 126; });
    ct.paye = D(is(100)) + D(is(111));

    // 4. By period.
    auto YA = [&](const std::function<bool(int)>& k) { return codeSum(s.ytdA, k); };
    auto YD = [&](const std::function<bool(int)>& k, int only = -1) { return codeSum(s.ytdD, k, only); };
    Figures bp;
    const Amount ya100 = YA(is(100));
    bp.netSalary = YA(is(0)) + ya100;
    bp.usdSalary = ya100;
    // Under mode N the transactions hold the code 100 pay among allowances, so it is moved to
    // salary to line up with the other columns. With net salary 1000, allowances 300 and code 100
    // at 200 they become 1200 and 100, and the gross stays 1300.
    if (m == N && ya100 != 0) {
        tr.netSalary += ya100;
        tr.salary += ya100;
        tr.allows -= ya100;
    }
    bp.allows = YA([](int k) { return k > 0; }) - ya100;
    bp.benefits = YA([&](int k) { return k >= 1 && k <= 400 && benefit(k); });
    bp.allows -= bp.benefits;
    // Under "B" the periods can differ in mode, so US$ short time comes off net salary only in "C"
    // and "E" periods, as in the transactions loop. Under the other modes it comes off for the
    // whole range.
    if (m != QLatin1String("B")) {
        bp.shortTime = YD(is(96)) + YD(is(116));
        bp.netSalary -= YD(is(116));
        bp.usdSalary -= YD(is(116));
    } else {
        for (int p = from; p <= to; ++p) {
            const QString pm = periodMode(p);
            bp.shortTime += YD(is(96), p) + YD(is(116), p);
            bp.usdSalary -= YD(is(116), p);
            if (pm == QLatin1String("C") || pm == QLatin1String("E")) bp.netSalary -= YD(is(116), p);
        }
    }
    bp.othDedns = YD([](int k) { return k < 81 || (k > 120 && k != 124 && k != 125 && k != 126); })
                  + YD([](int k) { return k == 85 || k == 87 || k == 98 || k == 99 || k == 113 || k == 114; });
    bp.stdDedns = YD([](int k) { return k > 80 && k < 98 && k != 85 && k != 96 && k != 87 && k != 113 && k != 114; }) - controlUsdShortTime
                  + YD([](int k) { return k == 115 || k == 117 || k == 118 || k == 124 || k == 125 || k == 126; });
    bp.paye = YD(is(100)) + YD(is(111));

    // 5. Derived rows, shown.
    bp.salary = bp.netSalary + bp.shortTime;
    tr.derive(tr.netSalary + tr.allows);
    bp.derive(bp.netSalary + bp.allows);
    // Control salary still includes short time, so taking it off gives net salary plus allowances,
    // the same basis as the two columns above.
    ct.derive(ct.salary + ct.allows - ct.shortTime);
    show(tr, out.cells[BcTransactions]);
    show(bp, out.cells[BcByPeriod]);
    show(ct, out.cells[BcControl]);

    // 6. The checks take the gross of the transactions and by-period columns as salary plus
    // allowances less short time (the figures shown stay as they are).
    tr.derive(tr.salary + tr.allows - tr.shortTime);
    bp.derive(bp.salary + bp.allows - bp.shortTime);

    // 7. Marks and differences.
    markAgainst(tr, bp, out.marks[0]);
    markAgainst(ct, tr, out.marks[1]);
    // Side 0 is the transactions column and side 1 the control column. A difference below 1 leaves
    // the cell at 0 and the flag off, so the flag tells whether there is anything to show.
    auto difference = [&](int side, Amount dGross, Amount dNet) {
        const BalanceColumn col = side == 0 ? BcTransactions : BcControl;
        if (big(dGross)) {
            out.marks[size_t(side)][BrGrossBen] = true;
            out.diffGross[side] = true;
            out.cells[col][BrDiffGross] = dGross;
        }
        if (big(dNet)) {
            out.diffNet[side] = true;
            out.cells[col][BrDiffNet] = dNet;
        }
    };
    // A positive figure means the by-period store is the higher one; on the next line it means the
    // transactions are higher than the control totals.
    difference(0, bp.grossBen - tr.grossBen, bp.netBen - tr.netBen);
    difference(1, tr.grossBen - ct.grossBen, tr.netBen - ct.netBen);

    // 8. Verdict.
    if (big(tr.grossBen - bp.grossBen) || !balancesAgree(bp.paye, ct.paye))
        out.verdict = BalanceVerdict::NotBalanced;
    else if (!balancesAgree(bp.stdDedns, ct.stdDedns))
        out.verdict = balancesAgree(bp.netBen, ct.netBen) ? BalanceVerdict::GrossNetBalanced : BalanceVerdict::NotBalanced;
    else if (!balancesAgree(bp.netBen, ct.netBen) || !balancesAgree(bp.othDedns, ct.othDedns))
        out.verdict = BalanceVerdict::GrossPayeStdBalanced;

    // 9. The settings switch: PAYE agrees to the cent, or any year but 2019.
    const Amount p1 = b10cents(tr.paye), p2 = b10cents(bp.paye), p3 = b10cents(ct.paye);
    if ((p1 == p2 && p2 == p3) || year != 2019) {
        RunTransaction run;
        Database& db = dm().ibquorin;
        const int rows = db.exec(QStringLiteral("update qvquest set q1flag6 = 'Y' where q1comp = ? and q1seq = '0'"), {c.c2comp}).numRowsAffected();
        run.commit();
        // The context follows the database only when a row was really updated; a company without a
        // "0" row keeps its old flag and paye6Written stays false.
        if (rows > 0) {
            c.q1flag6 = QStringLiteral("Y");
            out.paye6Written = true;
        }
    }
    return out;
}

} // namespace qv
