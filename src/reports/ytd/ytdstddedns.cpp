/*
 * Runs the standard deduction reports over a range of periods: it picks the route and opener of a
 * report number, sums each employee's figures and stores them where the layouts read them.
 * runYtdStdWorkTable walks the history, hands the rows to ytdStdAccumulate and at each change of
 * number lets writeEmployee store the sums in qvastd, the pay-master rows or the grade table.
 * runYtdStdZimra makes a similar walk over the allowance history, and runYtdStdPayeMarks sets
 * marks without summing. Each run is one transaction, and both walks depend on rows ordered by
 * employee number.
 */
#include "reports/ytd/ytdstddedns.h"

#include "common/text.h"
#include "reports/user/reportcatalogues.h"
#include "reports/engine/reportshared.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/paramrec.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>

namespace qv {

namespace {
using reportshared::centsB10;
} // namespace

// ---- names ------------------------------------------------------------------------------------

StdReportName h36stdnames(int reportno)
{
    // the pension fund's contributions file has no entry in the catalogue; the screen names it
    if (reportno == 152) return {QStringLiteral("Pension Fund Contributions"), QStringLiteral("Pension Fund")};
    // The overload without arguments runs before the catalogue is read. Numbers below 1 or past
    // the names get an empty title and a general file name. The size test looks at
    // stddednreportnames alone, so stddednreportfiles must be at least as long.
    h36stdnames();
    const ReportCatalogues& c = reportCatalogues();
    if (reportno < 1 || std::size_t(reportno) >= c.stddednreportnames.size()) return {QString(), QStringLiteral("Quorin")};
    return {c.stddednreportnames[std::size_t(reportno)], c.stddednreportfiles[std::size_t(reportno)]};
}

// ---- routes -----------------------------------------------------------------------------------

namespace {


// The report numbers and openers this version prints or writes. A number, or a number with the
// NEC return letter, missing here says kYtdStdNotAvailable before anything runs.
struct OpenerRow {
    int reportno;
    const char* neckind;   // "" any
    const char* rangecurrency;   // "" any, "Y" one currency, "N" both
    const char* opener;
    // False keeps the row in the table but makes ytdStdAvailable answer no, just as a missing row
    // does.
    bool built;
};
// Searched from the top, and the first match wins, so a row open to any range or letter must not
// stand above a narrower row of the same number. Report 92 has rows for the letters S, B, C, E and
// T; with another letter it finds none.
const OpenerRow kOpeners[] = {
    {2, "", "Y", "printtransummary", true},
    {2, "", "N", "printtransummary", true},    // its two-currency form (reports/ytd/ytdtransumboth.h)
    {5, "", "", "printytdallow", true},
    {9, "", "", "printytdunion", true},
    {10, "", "", "", true},
    {67, "", "", "", true},
    {68, "", "", "printytdzimrasummary", true},
    {83, "", "", "printytdmedaid", true},
    {86, "", "", "", true},
    {88, "", "", "printytdstd", true},
    {90, "", "", "printytdstd", true},
    {91, "", "", "", true},
    {92, "S", "", "printytdnecstd", true},
    {92, "B", "", "printytdneccon", true},
    {92, "C", "", "printnecclothing", true},
    {92, "E", "", "printnecengtransport", true},
    {92, "T", "", "printnecengtransport", true},
    {93, "", "", "printytdmedaid", true},
    {94, "", "Y", "printunion", true},
    {94, "", "N", "printunion", true},
    {96, "", "", "printytdstd", true},
    {101, "", "", "preppayeexcel", true},
    {151, "", "", "", true},
    {152, "", "", "", true},
    {191, "", "", "printytdnssa", true},
};

// The pointer leads into the static table, so it stays valid; null means that no row fits the
// number, range state and letter together.
const OpenerRow* openerRow(int reportno, const QString& rangecurrency, const QString& neckind)
{
    for (const OpenerRow& r : kOpeners) {
        if (r.reportno != reportno)
            continue;
        if (*r.neckind && neckind != QLatin1String(r.neckind))
            continue;
        // A "Y" row takes any range state except "N", so an unknown state counts as one currency.
        // An "N" row needs exactly "N".
        if (*r.rangecurrency && rangecurrency != QLatin1String(r.rangecurrency)
            && !(QLatin1String(r.rangecurrency) == QLatin1String("Y") && rangecurrency != QLatin1String("N")))
            continue;
        return &r;
    }
    return nullptr;
}

} // namespace

// Reports 90, 92 and 94 change route with the range: with "N" they take the work-table route,
// where writeEmployee can store local and US$ sums side by side, otherwise the filter route.
// Report 9 stays on the filter route whatever the range. A number not named here falls to the work
// table, so a new report with another route needs its own case.
YtdStdRoute ytdStdRoute(int reportno, const QString& rangecurrency)
{
    switch (reportno) {
    case 101: return YtdStdRoute::PayeExport;
    case 151: return YtdStdRoute::NssaFile;
    case 152: return YtdStdRoute::PensionFile;
    case 68: return YtdStdRoute::AllowWalk;
    case 90:
    case 92:
    case 94: return rangecurrency == QLatin1String("N") ? YtdStdRoute::WorkTable : YtdStdRoute::TransFilter;
    case 9: return YtdStdRoute::TransFilter;
    default: return YtdStdRoute::WorkTable;
    }
}

QString ytdStdOpener(int reportno, const QString& rangecurrency, const QString& neckind)
{
    const OpenerRow* r = openerRow(reportno, rangecurrency, neckind);
    return r ? QString::fromLatin1(r->opener) : QString();
}

bool ytdStdAvailable(int reportno, const QString& rangecurrency, const QString& neckind)
{
    const OpenerRow* r = openerRow(reportno, rangecurrency, neckind);
    return r && r->built;
}

// Every period starts at the company's mode, or "N" when that is blank, and a letter stored for
// the period replaces it. A period with no stored letter therefore reads as the company's present
// mode. The index is the period number itself, 0 to 53; a stored period outside that is ignored
// instead of being written past the array.
std::array<QString, 54> ytdStdPeriodCurrency(int year, const QString& companymode)
{
    std::array<QString, 54> modes;
    modes.fill(companymode.isEmpty() ? QStringLiteral("N") : companymode);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7period, c7usenostra from qvcotots where c7comp = ? and c7taxyear = ? "
                                                    "and c7ppt = '999'"),
                                     {ctx().c2comp, year});
    while (q.next()) {
        const int p = q.value(0).toInt();
        const QString letter = q.value(1).toString().trimmed();
        if (p >= 0 && p < int(modes.size()) && !letter.isEmpty())
            modes[size_t(p)] = letter;
    }
    return modes;
}

// Folds the modes of the range into one state, starting from "Y" and letting nextRangeUsage carry
// it from period to period. The bounds are held inside the array, so -2 to 60 reads 0 to 53, and a
// range whose start lies after its end gives "Y".
QString ytdStdRangeCurrency(const std::array<QString, 54>& modes, int fromperiod, int toperiod)
{
    QString usage = QStringLiteral("Y");
    for (int p = std::max(0, fromperiod); p <= toperiod && p < int(modes.size()); ++p)
        usage = nextRangeUsage(usage, modes[size_t(p)]);
    return usage;
}

// ---- the row rules ----------------------------------------------------------------------------

namespace {

// Places of the figures in the row vector `v`. The order must match ytdStdTranFields name for
// name, because the same number picks the column to select and the slot to fill: fSalary is 2, and
// t1salary is the third name. A field added to one list alone shifts the figures after it.
enum F {
    fNettime, fBackpaysal, fSalary, fNstsalary, fStamt, fNststamt, fStime, fPensione, fPensionc, fPension2e, fPension2c, fPenue,
    fPenuc, fNssae, fNssac, fUsdnssae, fUsdnssac, fNssai, fMedaide, fMedaidc, fMedaiddep, fNstmedaide, fNstmedaidc, fUmedaiddep,
    fUnion, fUsdunion, fUsdnece, fUsdnecc, fNece, fNecc, fFune, fFunc, fNetsal, fAllows, fPaye, fGross, fNet, fBen, fDedns,
    fOdedns, fRtsalary, fRtearn, fRtpaye, fRtgross, fRtnet, fRtben, fRtdedns, fRtodedns, fNstearn, fNstpaye, fNstgross, fNstnet,
    fNstben, fNstdedns, fNstodedns, fCount
};

// Both letters are treated alike, as a period that paid local currency and US$ together.
bool both(const QString& mode) { return mode == QLatin1String("E") || mode == QLatin1String("C"); }

// A period outside the array gives a null string. That matches none of the modes tested, so the
// row is summed as an ordinary local one.
QString ytdStdModeOf(const YtdStdOptions& o, int period)
{
    return period >= 0 && period < int(o.periodcurrency.size()) ? o.periodcurrency[size_t(period)] : QString();
}

} // namespace

// Built once and handed out by reference. The names go into the select as they stand, so each must
// be a column of qvtran.
const QStringList& ytdStdTranFields()
{
    static const QStringList f = {
        QStringLiteral("t1nettime"),   QStringLiteral("t1backpaysal"), QStringLiteral("t1salary"),     QStringLiteral("t1nstsalary"),
        QStringLiteral("t1stamt"),     QStringLiteral("t1nststamt"),   QStringLiteral("t1stime"),      QStringLiteral("t1pensione"),
        QStringLiteral("t1pensionc"),  QStringLiteral("t1pension2e"),  QStringLiteral("t1pension2c"),  QStringLiteral("t1penue"),
        QStringLiteral("t1penuc"),     QStringLiteral("t1nssae"),      QStringLiteral("t1nssac"),      QStringLiteral("t1usdnssae"),
        QStringLiteral("t1usdnssac"),  QStringLiteral("t1nssai"),      QStringLiteral("t1medaide"),    QStringLiteral("t1medaidc"),
        QStringLiteral("t1medaiddep"), QStringLiteral("t1nstmedaide"), QStringLiteral("t1nstmedaidc"), QStringLiteral("t1umedaiddep"),
        QStringLiteral("t1union"),     QStringLiteral("t1usdunion"),   QStringLiteral("t1usdnece"),    QStringLiteral("t1usdnecc"),
        QStringLiteral("t1nece"),      QStringLiteral("t1necc"),       QStringLiteral("t1fune"),       QStringLiteral("t1func"),
        QStringLiteral("t1netsal"),    QStringLiteral("t1allows"),     QStringLiteral("t1paye"),       QStringLiteral("t1gross"),
        QStringLiteral("t1net"),       QStringLiteral("t1ben"),        QStringLiteral("t1dedns"),      QStringLiteral("t1odedns"),
        QStringLiteral("t1rtsalary"),  QStringLiteral("t1rtearn"),     QStringLiteral("t1rtpaye"),     QStringLiteral("t1rtgross"),
        QStringLiteral("t1rtnet"),     QStringLiteral("t1rtben"),      QStringLiteral("t1rtdedns"),    QStringLiteral("t1rtodedns"),
        QStringLiteral("t1nstearn"),   QStringLiteral("t1nstpaye"),    QStringLiteral("t1nstgross"),   QStringLiteral("t1nstnet"),
        QStringLiteral("t1nstben"),    QStringLiteral("t1nstdedns"),   QStringLiteral("t1nstodedns"),
    };
    return f;
}

// Adds one history row to the employee's totals and, for some reports, to the company's. The
// meaning of total1, total2, btotal1, btotal2, amt and xamt changes with the report, so a change
// to a case must be matched in writeEmployee, ytdStdRowAmounts and the layouts that read the
// stored columns. hasamounts is set here and not cleared again, so a later row of zeros does not
// remove an employee who had an amount.
void ytdStdAccumulate(const YtdStdOptions& o, const QList<double>& v, const QString& zimorusd, int period, YtdStdEmployee& e,
                      YtdStdCompanyTotals& company)
{
    YtdStdTotals& t = e.t;
    const QString rowmode = ytdStdModeOf(o, period);
    // In a period of mode "A" the ordinary columns hold US$. The same column therefore feeds a
    // local total in one period and a US$ total in the next.
    const bool rowUsd = rowmode == QLatin1String("A");
    const double X = o.crossrate;
    const int r = o.reportno;

    if (o.salaries && r != 2 && r != 92 && r != 93)
        t.btotal1 += v[fSalary];

    switch (r) {
    case 2: {
        t.nettimetotal += v[fNettime];
        const bool rowBoth = both(rowmode);
        if (rowBoth) {
            // This list and the two local lists below name their fields in the same order, and the
            // index relies on it: place 0 is the salary in all three and lands in amt[1] or
            // btotal1.
            const int usd[] = {fNstsalary, fNstearn, fNstben, fNstgross, fNstdedns, fNstodedns, fNstpaye, fNstnet};
            for (int i = 0; i < 8; ++i)
                t.amt[size_t(i + 1)] += v[usd[i]];
        }
        // The local amounts: in a two-currency period those of the local side, else the totals.
        const int local2[] = {fRtsalary, fRtearn, fRtben, fRtgross, fRtdedns, fRtodedns, fRtpaye, fRtnet};
        const int local1[] = {fNetsal, fAllows, fBen, fGross, fDedns, fOdedns, fPaye, fNet};
        const int* local = rowBoth ? local2 : local1;
        // A view of both currencies is any mode but "A" and "N". In it a US$-only period joins the
        // US$ side: net 100 in an "A" period and US$ net 50 in an "E" period give 150 in amt[8].
        // In a one-currency view the same period goes to the ordinary totals.
        const bool viewBoth = o.viewmode != QLatin1String("A") && o.viewmode != QLatin1String("N");
        if (viewBoth && rowUsd) {
            for (int i = 0; i < 8; ++i)
                t.amt[size_t(i + 1)] += v[local[i]];
        } else {
            t.btotal1 += v[local[0]];
            t.total2 += v[local[1]];
            t.bentotal += v[local[2]];
            t.btotal2 += v[local[3]];
            t.dednstotal += v[local[4]];
            t.odednstotal += v[local[5]];
            t.payetotal += v[local[6]];
            t.nettotal += v[local[7]];
        }
        // nettimetotal is not part of this test, so an employee with nothing but net time gets no
        // row.
        bool any = t.btotal1 != 0 || t.total2 != 0 || t.btotal2 != 0 || t.bentotal != 0 || t.payetotal != 0 || t.dednstotal != 0
                   || t.odednstotal != 0 || t.nettotal != 0;
        for (int i = 1; i <= 8; ++i)
            any = any || t.amt[size_t(i)] != 0;
        if (any)
            t.hasamounts = true;
        return;
    }
    case 83:
        // The letter on the history row itself chooses the fields, not the mode of the period. A
        // row lettered "A" whose three ordinary fields are all zero also falls to the second set.
        if ((v[fMedaide] != 0 || v[fMedaidc] != 0 || v[fMedaiddep] != 0) && zimorusd == QLatin1String("A")) {
            t.btotal1 += v[fMedaide];
            t.total2 += v[fMedaidc];
            t.total1 += v[fMedaiddep];
        } else {
            t.btotal1 += v[fNstmedaide];
            t.total2 += v[fNstmedaidc];
            t.total1 += v[fUmedaiddep];
        }
        break;
    case 86:
        t.total1 += v[fFune];
        t.total2 += v[fFunc];
        break;
    case 88:
        t.total1 += v[fPension2e];
        t.total2 += v[fPension2c];
        break;
    case 90:
        // The US$ pension gathers in amt[1] and amt[2] from either source: t1pensione 30 in an "A"
        // period and t1penue 20 in another give amt[1] = 50. The salaries are parted the same way,
        // US$ in amt[4] and local in amt[3].
        if (rowUsd) {
            t.amt[1] += v[fPensione];
            t.amt[2] += v[fPensionc];
            t.amt[4] += v[fSalary];
        } else {
            t.total1 += v[fPensione];
            t.total2 += v[fPensionc];
            t.amt[1] += v[fPenue];
            t.amt[2] += v[fPenuc];
            t.amt[3] += v[fSalary];
            t.amt[4] += v[fNstsalary];
        }
        // Rounded on each row and then added, to the employee and to the company alike, so the
        // company figure equals the sum of the employees: salaries of 1000 and 1500 give 22 + 33 =
        // 55.
        if (o.compef && o.mining) {
            // Summed over the employee's rows like his other totals, as the company total is.
            const double compef = centsB10(v[fSalary] * 0.022);
            t.xamt[1] += compef;
            company.compef += compef;
        }
        break;
    case 91:
    case 191: {
        // Earnings: the row's net salary with its own back pay, US$ amounts at the cross rate.
        const double local = v[fNetsal] + v[fBackpaysal];
        double earnings;
        // With a cross rate of 20, an "A" row with 100 gives earnings of 2000, while another row
        // with local 500 and a US$ salary of 10 gives 500 + 200 = 700. xamt[1] just carries the
        // converted part here and is cleared before the NSSA step uses it.
        if (rowUsd) {
            earnings = centsB10(local * X);
        } else {
            t.xamt[1] = centsB10(v[fNstsalary] * X);
            earnings = local + t.xamt[1];
        }
        const double second = earnings;
        t.xamt[1] = t.xamt[2] = 0;
        const double insurable = v[fNssai];
        // total2 takes the local and the converted contributions together, amt[1] the converted
        // part alone. With a cross rate of 20, local 30 + 30 and US$ 2 + 2 add 60 + 80 = 140 to
        // total2 and 80 to amt[1]. xamt[1] and xamt[2] hold the converted pair of this row, not a
        // running sum. The insurable amount counts only in a row with a contribution.
        if (v[fNssae] != 0 || v[fNssac] != 0 || v[fUsdnssae] != 0 || v[fUsdnssac] != 0) {
            if (rowUsd) {
                t.xamt[1] = centsB10(v[fNssae] * X);
                t.xamt[2] = centsB10(v[fNssac] * X);
            } else {
                t.total2 += v[fNssae] + v[fNssac];
                t.xamt[1] = centsB10(v[fUsdnssae] * X);
                t.xamt[2] = centsB10(v[fUsdnssac] * X);
            }
            t.total2 += t.xamt[1] + t.xamt[2];
            t.amt[1] += t.xamt[1] + t.xamt[2];
            t.nssapresent = true;
            t.total1 += insurable;
        }
        t.btotal1 += earnings;
        company.earnings += earnings;
        // Rounded row by row at the rate of the employee's council, then added for him and for the
        // company: earnings of 1000 at a rate of 1.25 give 12.50. A council without a rate has 0
        // and gives nothing.
        const double wcif = centsB10(earnings * e.wcifrate / 100);
        t.btotal2 += wcif;
        company.wcif += wcif;
        company.secondearnings += second;
        t.amt[2] += v[fNstsalary];
        company.usdsalary += v[fNstsalary];
        const double usdwcif = centsB10(v[fNstsalary] * e.wcifrate / 100);
        t.amt[3] += usdwcif;
        company.usdwcif += usdwcif;
        // These two reports return before the common test at the end, so this line alone decides
        // whether the employee is kept: some WCIF, some US$ salary, or an NSSA contribution in any
        // row so far.
        if (wcif > 0 || v[fNstsalary] > 0 || t.nssapresent)
            t.hasamounts = true;
        return;
    }
    case 92:
        // Split as for report 90: the ordinary levy fields of an "A" period are US$ and join
        // amt[1] and amt[2], where the US$ levy of the other periods also gathers.
        if (rowUsd) {
            t.amt[1] += v[fNece];
            t.amt[2] += v[fNecc];
            t.amt[4] += v[fSalary];
        } else {
            t.total1 += v[fNece];
            t.total2 += v[fNecc];
            t.amt[1] += v[fUsdnece];
            t.amt[2] += v[fUsdnecc];
            t.amt[3] += v[fSalary];
            t.amt[4] += v[fNstsalary];
        }
        break;
    case 93:
        // Unlike report 83, the currency comes from the run's option and not from the history row,
        // so one run sums one set of fields throughout.
        if (o.usd) {
            t.btotal1 += v[fNstmedaide];
            t.total2 += v[fNstmedaidc];
            t.total1 += v[fUmedaiddep];
        } else {
            t.btotal1 += v[fMedaide];
            t.total2 += v[fMedaidc];
            t.total1 += v[fMedaiddep];
        }
        break;
    case 94:
    case 9:
        // Counts the history rows added, not an amount. writeEmployee stores the count in p5amt7
        // when the range paid both currencies.
        t.xamt[1] += 1;
        if (rowUsd) {
            t.total2 += v[fUnion];
        } else {
            t.total1 += v[fUnion];
            t.total2 += v[fUsdunion];
        }
        break;
    case 96:
        // total1 is the local amount, total2 the quantity and btotal2 the US$ amount, which
        // ytdStdRowAmounts puts in A7AMT2, A7AMT3 and A7AMT4 for printytdshorttime. The quantity
        // is added just when the row also has an amount.
        if (v[fStamt] != 0 || v[fNststamt] != 0) {
            t.total1 += v[fStamt];
            t.total2 += v[fStime];
            t.btotal2 += v[fNststamt];
            if (v[fNststamt] > 0)
                t.usdshorttime = true;
        }
        break;
    default:
        break;
    }
    // Outside report 5, an employee without hasamounts is neither written nor counted by the walk.
    // The sums are compared with zero and not with "greater than", so a negative total also keeps
    // him.
    if (r == 93) {
        if (t.total1 != 0 || t.total2 != 0 || t.btotal1 != 0)
            t.hasamounts = true;
    } else if (t.total1 != 0 || t.total2 != 0 || t.btotal1 != 0 || t.btotal2 != 0 || t.amt[1] != 0 || t.amt[2] != 0) {
        t.hasamounts = true;
    }
}

// Lays the totals out for A7AMT1 to A7AMT17, a[0] being A7AMT1. The four main totals come first,
// xamt[1] to xamt[4] fill A7AMT5 to A7AMT8, and amt[1] to amt[8] fill A7AMT10 to A7AMT17. Reports
// read these columns by number, so the order cannot change on this side alone.
std::array<double, 17> ytdStdRowAmounts(const YtdStdOptions& o, const YtdStdEmployee& e)
{
    const YtdStdTotals& t = e.t;
    std::array<double, 17> a{};
    a[0] = t.btotal1;
    a[1] = t.total1;
    a[2] = t.total2;
    a[3] = t.btotal2;
    for (int i = 1; i <= 4; ++i)
        a[size_t(3 + i)] = t.xamt[size_t(i)];
    // A7AMT9 carries xamt[5] for the spreadsheet or in view mode "N"; otherwise it is stored as 0.
    a[8] = (o.printmode == QLatin1String("E") || o.viewmode == QLatin1String("N")) ? t.xamt[5] : 0;
    // In view mode "N", or with sem2of2019 set, the eight amt sums are stored as 0 whatever was
    // gathered in them.
    const bool noUsd = o.viewmode == QLatin1String("N") || o.sem2of2019;
    for (int i = 1; i <= 8; ++i)
        a[size_t(8 + i)] = noUsd ? 0 : t.amt[size_t(i)];
    return a;
}

// ---- the work-table route ---------------------------------------------------------------------

namespace {

QString ytdStdTrimmed(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }
// An employee's number as the walks key him: as stored, "9" and "    9" being two employees.
QString ytdStdNumber(const QSqlQuery& q, int i) { return reportshared::numberKey(q.value(i)); }

// A statement run often in the walk: prepared once, bound by position; a failure throws.
void runPrepared(Database& db, const QString& sql, const QVariantList& binds)
{
    // The values must stand in the order of the question marks in the text. The statement is added
    // to the server's message, so that a failure can be traced to it.
    QSqlQuery& q = db.prepared(sql);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DbError(q.lastError().text() + QLatin1Char('\n') + sql);
}

// The history columns a report reads (the others stay 0).
QList<int> neededFields(const YtdStdOptions& o)
{
    // The order of this list is also the order of the selected columns: the walk reads entry i
    // from column 3 + i. A field that ytdStdAccumulate uses for a report must be listed here, or
    // it stays 0 without an error. Repeats are dropped, so report 90 with salaries names fSalary
    // twice and selects it once.
    QList<int> f;
    auto add = [&f](std::initializer_list<int> list) {
        for (int x : list)
            if (!f.contains(x))
                f << x;
    };
    if (o.salaries)
        add({fSalary});
    switch (o.reportno) {
    case 2:
        add({fNettime, fNetsal, fAllows, fBen, fGross, fDedns, fOdedns, fPaye, fNet, fRtsalary, fRtearn, fRtben, fRtgross, fRtdedns,
             fRtodedns, fRtpaye, fRtnet, fNstsalary, fNstearn, fNstben, fNstgross, fNstdedns, fNstodedns, fNstpaye, fNstnet});
        break;
    case 83:
    case 93: add({fMedaide, fMedaidc, fMedaiddep, fNstmedaide, fNstmedaidc, fUmedaiddep}); break;
    case 86: add({fFune, fFunc}); break;
    case 88: add({fPension2e, fPension2c}); break;
    case 90: add({fPensione, fPensionc, fPenue, fPenuc, fSalary, fNstsalary}); break;
    case 91:
    case 191: add({fNetsal, fBackpaysal, fNstsalary, fNssae, fNssac, fUsdnssae, fUsdnssac, fNssai}); break;
    case 92: add({fNece, fNecc, fUsdnece, fUsdnecc, fSalary, fNstsalary}); break;
    case 9:
    case 94: add({fUnion, fUsdunion}); break;
    case 96: add({fStamt, fNststamt, fStime}); break;
    default: break;
    }
    return f;
}

using reportshared::parseDate;

// The bounds are inclusive, and a blank one is open. Pay points compare as trimmed text. The
// employee bounds count only when both pay-point bounds are the same, and then compare as
// integers: pay point "10" to "10" with employees 5 to 9 leaves out employee 12 of that pay point,
// while "10" to "20" ignores them.
bool inPptRange(const YtdStdOptions& o, const QString& ppt, const QString& number)
{
    const QString p = ppt.trimmed();
    if (!o.fromppt.isEmpty() && p < o.fromppt.trimmed())
        return false;
    if (!o.toppt.isEmpty() && p > o.toppt.trimmed())
        return false;
    if (!o.fromppt.isEmpty() && o.fromppt.trimmed() == o.toppt.trimmed()) {
        const int n = number.trimmed().toInt();
        if (!o.firstemp.isEmpty() && n < o.firstemp.trimmed().toInt())
            return false;
        if (!o.lastemp.isEmpty() && n > o.lastemp.trimmed().toInt())
            return false;
    }
    return true;
}

// The history's condition of the report (the rows the route reads at all).
QString reportCondition(int reportno)
{
    // The text is appended to a finished where clause, hence the leading " and". A history row
    // dropped here does not reach ytdStdAccumulate at all, so its salary is not added either: for
    // report 90 a period without a pension amount leaves amt[3] and amt[4] as they were.
    switch (reportno) {
    case 90: return QStringLiteral(" and (coalesce(t1pensione, 0) <> 0 or coalesce(t1penue, 0) <> 0 or coalesce(t1penuc, 0) <> 0 "
                                   "or coalesce(t1pensionc, 0) <> 0)");
    case 92: return QStringLiteral(" and (coalesce(t1nece, 0) <> 0 or coalesce(t1usdnece, 0) <> 0)");
    case 94: return QStringLiteral(" and (coalesce(t1union, 0) <> 0 or coalesce(t1usdunion, 0) <> 0)");
    default: return {};
    }
}

// First and last day of a pay period. An invalid date in either switches off the end-date step of
// the walk for that period.
struct Period {
    QDate start, end;
};

// This company's pay-master rows as stored, read once: a row is written only when its print mark
// or one of the report's columns changes, and the marks the run does not reach are cleared after
// the walk, so a run repeated over the same figures writes nothing again. The writes of the same
// columns go to the server kBatch rows at a time in one block, each row written afresh (a first run rewrites
// every row); clearOthers() sends whatever is still waiting.
class PmasterRows {
public:
    PmasterRows(Database& db, const QString& comp) : db_(db), comp_(comp)
    {
        QSqlQuery q = db.exec(QStringLiteral("select p5ppt, p5number, p5fmedaid, ") + kColumns.join(QStringLiteral(", "))
                                  + QStringLiteral(" from qvpmaster where p5comp = ?"),
                              {comp});
        while (q.next()) {
            Row r;
            // The pay point and number are kept as stored because they go back into the where
            // clause of the write; just the hash key is normalised.
            r.ppt = q.value(0).toString();
            r.number = q.value(1).toString();
            r.mark = q.value(2).toString().trimmed();
            r.values.reserve(kColumns.size());
            for (int i = 0; i < kColumns.size(); ++i)
                r.values << q.value(3 + i);
            rows_.insert(key(r.ppt, r.number), std::move(r));
        }
    }
    // Marks the employee's row "Y" with `values` in `columns`; a missing row is skipped.
    void post(const QString& ppt, const QString& number, const QStringList& columns, const QVariantList& values)
    {
        auto it = rows_.find(key(ppt, number));
        if (it == rows_.end())
            return;
        Row& r = *it;
        // Set before the comparison, so that a row left unwritten because nothing changed still
        // keeps its mark in clearOthers().
        r.posted = true;
        // The mark is compared first, then each value: doubles to within 0.000001, other types as
        // trimmed text. A stored null counts as different even from 0, so it gets filled. A column
        // missing from kColumns cannot be compared and forces the write.
        bool same = r.mark == QLatin1String("Y");
        for (int i = 0; same && i < columns.size(); ++i) {
            const qsizetype at = columnAt(columns[i]);
            if (at < 0) {
                same = false;
                break;
            }
            const QVariant& held = r.values.at(at);
            const QVariant& v = values[i];
            if (v.typeId() == QMetaType::Double)
                same = std::fabs(held.toDouble() - v.toDouble()) < 0.000001 && !held.isNull();
            else
                same = held.toString().trimmed() == v.toString().trimmed() && !held.isNull();
        }
        if (same)
            return;
        queue(QStringLiteral("Y"), columns, values, r.ppt, r.number);
        // The copy in memory is updated at once, though the write may still be waiting. A second
        // post for the same employee in this run then compares with his newest figures.
        r.mark = QStringLiteral("Y");
        for (int i = 0; i < columns.size(); ++i)
            if (const qsizetype at = columnAt(columns[i]); at >= 0)
                r.values[at] = values[i];
    }
    // The rows marked before and not posted by this run lose their mark; then every write still
    // waiting is sent.
    void clearOthers()
    {
        // Any mark other than "N" is reset, a blank one included. This belongs after the last
        // post(): called earlier, it would clear employees the walk has yet to reach.
        for (auto it = rows_.begin(); it != rows_.end(); ++it) {
            if (it->posted || it->mark == QLatin1String("N"))
                continue;
            queue(QStringLiteral("N"), {}, {}, it->ppt, it->number);
            it->mark = QStringLiteral("N");
        }
        // queue() sends a list as soon as it is full, so what is left here are the short
        // remainders. Without this step those last writes would be lost.
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
            flush(it->second);
        waiting_.clear();
    }

private:
    // Each row of a block takes three contexts of the statement, which the server caps at 256. The
    // server's time to prepare a block grows faster than its rows: blocks of 8 rows cost a third
    // less in all than blocks of 32 (prepared once per run), and no more than blocks of 4 or 16.
    static constexpr int kBatch = 8;
    // The writes of one mark and column list not sent yet: per row its values, then ppt and number.
    struct Waiting {
        QString mark;
        QStringList columns;
        QList<QVariantList> rows;
    };
    void queue(const QString& mark, const QStringList& columns, const QVariantList& values, const QString& ppt, const QString& number)
    {
        // Rows gather by mark and column list, so that the rows of one list fit one statement. A
        // write of the mark alone and a write with two amounts wait in separate lists.
        Waiting& w = waiting_[mark + QLatin1Char('|') + columns.join(QLatin1Char(','))];
        if (w.rows.isEmpty()) {
            w.mark = mark;
            w.columns = columns;
        }
        QVariantList row = values;
        // The pay point and number follow the values because statement() declares each row's
        // parameters in that order.
        row << ppt << number;
        w.rows << row;
        if (w.rows.size() >= kBatch)
            flush(w);
    }
    // The rows waiting go to the server kBatch at a time in one block, each row written afresh:
    // the stored row is read into the block's variables, deleted and inserted again with the new
    // mark and values, every other column carried over as stored. A pay-master row whose report
    // columns first fill grows, and a row updated while its earlier version still takes the room
    // on its page is kept in pieces on other pages; an update of such a row ties its pages to each
    // other and, with forced writes, costs a page written on its own. A row inserted again is
    // stored whole, with room on its page for its next version. (The block's variables are written
    // ": name", a colon and a blank, which the query layer does not take for named placeholders.)
    void flush(Waiting& w)
    {
        for (qsizetype from = 0; from < w.rows.size(); from += kBatch) {
            const qsizetype n = std::min<qsizetype>(kBatch, w.rows.size() - from);
            // The company comes first, then for each row its values, pay point and number: 8 rows
            // with 2 columns make 1 + 8 * 4 = 33 values. This order has to stay that of `params`
            // in statement().
            QVariantList binds;
            binds.reserve(1 + n * (w.columns.size() + 2));
            binds << comp_;
            for (qsizetype i = 0; i < n; ++i)
                binds << w.rows[from + i];
            runPrepared(db_, statement(w, n), binds);
        }
        w.rows.clear();
    }

    // The block that writes `n` rows of the shape of `w`, its text made once per shape and size
    // for the run (the same text finds the statement the connection has prepared).
    const QString& statement(const Waiting& w, qsizetype n)
    {
        // The mark, the columns and the number of rows all shape the text, so all three are in the
        // key. Full batches of one shape share a text, and a remainder of 3 rows gets its own.
        QString& text = texts_[w.mark + QLatin1Char('|') + w.columns.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(n)];
        if (!text.isEmpty())
            return text;
        const QString mark = w.mark == QLatin1String("Y") ? QStringLiteral("'Y'") : QStringLiteral("'N'");
        // The columns the block sets itself. All others come from the table's metadata and are
        // carried over, so a column added to QVPMASTER later survives the delete and insert
        // without a change here. The names are raised to upper case to compare with the metadata.
        QStringList set{QStringLiteral("P5COMP"), QStringLiteral("P5PPT"), QStringLiteral("P5NUMBER"), QStringLiteral("P5FMEDAID")};
        for (const QString& c : w.columns)
            set << c.toUpper();
        QStringList kept;
        for (const ColumnMeta& m : db_.meta(QStringLiteral("QVPMASTER")).columns)
            if (!set.contains(m.name))
                kept << m.name;
        QString params = QStringLiteral("comp type of column qvpmaster.p5comp = ?");
        QString declare = QStringLiteral("declare r1 type of column qvpmaster.p5comp; declare r2 type of column qvpmaster.p5ppt; "
                                         "declare r3 type of column qvpmaster.p5number; ");
        QString keptVars;
        // The variables c0, c1 and so on follow the order of `kept`. The select, its into list and
        // the insert all use that order, which is what puts each carried value back in its own
        // column.
        for (qsizetype k = 0; k < kept.size(); ++k) {
            declare += QStringLiteral("declare c%1 type of column qvpmaster.%2; ").arg(k).arg(kept[k]);
            keptVars += QStringLiteral(", : c%1").arg(k);
        }
        const QString keptCols = kept.isEmpty() ? QString() : QStringLiteral(", ") + kept.join(QStringLiteral(", "));
        QString body;
        for (qsizetype i = 0; i < n; ++i) {
            QString cols, vals;
            // Row 1 with two columns gets the parameters v1_0 and v1_1, then p1 and n1. The row
            // number in each name keeps the rows of one block apart.
            for (int k = 0; k < w.columns.size(); ++k) {
                params += QStringLiteral(", v%1_%2 type of column qvpmaster.%3 = ?").arg(i).arg(k).arg(w.columns[k]);
                cols += QStringLiteral(", ") + w.columns[k];
                vals += QStringLiteral(", : v%1_%2").arg(i).arg(k);
            }
            params += QStringLiteral(", p%1 type of column qvpmaster.p5ppt = ?, n%1 type of column qvpmaster.p5number = ?").arg(i);
            const QString where = QStringLiteral(" where p5comp = : comp and p5ppt = : p%1 and p5number = : n%1").arg(i);
            // The stored row has to be in the variables before it is deleted, since the insert is
            // built from them. The row_count test skips a row that is no longer there; without it
            // the insert would run with variables that do not belong to that row.
            body += QStringLiteral("select p5comp, p5ppt, p5number") + keptCols + QStringLiteral(" from qvpmaster") + where
                    + QStringLiteral(" into : r1, : r2, : r3") + keptVars + QStringLiteral("; if (row_count > 0) then begin delete from qvpmaster")
                    + where + QStringLiteral("; insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid") + cols + keptCols
                    + QStringLiteral(") values (: r1, : r2, : r3, ") + mark + vals + keptVars + QStringLiteral("); end ");
        }
        text = QStringLiteral("execute block (") + params + QStringLiteral(") as ") + declare + QStringLiteral("begin ") + body + QStringLiteral("end");
        return text;
    }

    struct Row {
        QString ppt, number, mark;
        QList<QVariant> values;   // as stored, in the order of kColumns
        bool posted = false;
    };
    // Trailing blanks are dropped from the pay point, so a padded code and the same code without
    // padding find one row.
    static QString key(const QString& ppt, const QString& number) { return withoutTrailingBlanks(ppt) + QLatin1Char('|') + reportshared::numberKey(number); }
    // The constructor's select, Row::values and columnAt() all follow this order. A column handed
    // to post() should be listed here in the same lower case, or its row is written again on every
    // run.
    inline static const QStringList kColumns = {
        QStringLiteral("p6total1"), QStringLiteral("p6total2"), QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2"),
        QStringLiteral("p5amt1"),   QStringLiteral("p5amt2"),   QStringLiteral("p5amt3"),    QStringLiteral("p5amt4"),
        QStringLiteral("p5amt5"),   QStringLiteral("p5amt6"),   QStringLiteral("p5amt7"),    QStringLiteral("p5amt8"),
        QStringLiteral("p5amt9"),   QStringLiteral("p5amt10"),  QStringLiteral("p5amt11"),   QStringLiteral("p5amt12"),
        QStringLiteral("p5amt13"),  QStringLiteral("p5field1"), QStringLiteral("p5field2")};
    // The place of a report column in kColumns (-1: not one of them).
    static qsizetype columnAt(const QString& column)
    {
        static const QHash<QString, qsizetype> places = [] {
            QHash<QString, qsizetype> h;
            for (qsizetype i = 0; i < kColumns.size(); ++i)
                h.insert(kColumns[i], i);
            return h;
        }();
        return places.value(column, -1);
    }
    Database& db_;
    QString comp_;
    QHash<QString, Row> rows_;
    std::map<QString, Waiting> waiting_;
    QHash<QString, QString> texts_;
};

// Sends one employee's totals to a single place: the grade sums for report 92 "E" and "T", his
// pay-master row for report 2 and for 90, 92 and 94 over two currencies, else a new qvastd row.
// The order of the tests matters: a marks-only run leaves first, so it stores no amounts whatever
// the report.
void writeEmployee(Database& db, const YtdStdOptions& o, const YtdStdEmployee& e, const QString& comp,
                   std::map<QString, std::array<double, 5>>& grades, PmasterRows& pmaster)
{
    const int r = o.reportno;
    if (o.marksonly) {
        pmaster.post(e.ppt, e.number, {}, {});
        return;
    }
    // The engineering industry's council levy (92 "E"/"T") fills the grade table whatever the
    // currencies of the range: its layouts print that table, never the pay-master rows.
    if (r == 92 && (o.neckind == QLatin1String("E") || o.neckind == QLatin1String("T"))) {
        const YtdStdTotals& t = e.t;
        // An employee without a grade, or without a levy above zero in these totals, is not
        // counted. Slot 0 counts the employees of the grade, and slots 2 and 3 sum total1 and
        // total2.
        if ((t.total1 > 0 || t.total2 > 0 || t.btotal2 > 0) && !e.grade.isEmpty()) {
            std::array<double, 5>& g = grades[e.grade];
            g[0] += 1;
            g[1] += t.btotal1;
            g[2] += t.total1;
            g[3] += t.total2;
            g[4] += t.btotal2;
        }
        return;
    }
    const bool twoCurrencyPost = (r == 90 || r == 92 || r == 94) && o.rangecurrency == QLatin1String("N");
    // Report 2 stores the account in two parts: 13 characters go as 8 in p5field1 and 5 in
    // p5field2, and an account of 8 or fewer leaves the second part empty.
    if (twoCurrencyPost || r == 2) {
        const YtdStdTotals& t = e.t;
        if (twoCurrencyPost) {
            // amt[1] to amt[6] keep their numbers in p5amt1 to p5amt6. p5amt7 takes xamt[1], which
            // is the COMPEF sum for report 90 and the count of history rows for 94.
            pmaster.post(e.ppt, e.number,
                         {QStringLiteral("p6total1"), QStringLiteral("p6total2"), QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2"),
                          QStringLiteral("p5amt1"), QStringLiteral("p5amt2"), QStringLiteral("p5amt3"), QStringLiteral("p5amt4"),
                          QStringLiteral("p5amt5"), QStringLiteral("p5amt6"), QStringLiteral("p5amt7")},
                         {t.total1, t.total2, t.btotal1, t.btotal2, t.amt[1], t.amt[2], t.amt[3], t.amt[4], t.amt[5], t.amt[6], t.xamt[1]});
        } else {
            // The payroll summary's row: local totals, the US$ amounts, the bank account split.
            pmaster.post(e.ppt, e.number,
                         {QStringLiteral("p6btotal1"), QStringLiteral("p6total2"), QStringLiteral("p6btotal2"), QStringLiteral("p6total1"),
                          QStringLiteral("p5amt1"), QStringLiteral("p5amt2"), QStringLiteral("p5amt3"), QStringLiteral("p5amt4"),
                          QStringLiteral("p5amt5"), QStringLiteral("p5amt6"), QStringLiteral("p5amt7"), QStringLiteral("p5amt8"),
                          QStringLiteral("p5amt9"), QStringLiteral("p5amt10"), QStringLiteral("p5amt11"), QStringLiteral("p5amt12"),
                          QStringLiteral("p5amt13"), QStringLiteral("p5field1"), QStringLiteral("p5field2")},
                         {t.btotal1, t.total2, t.btotal2, t.nettimetotal, t.amt[1], t.amt[2], t.amt[3], t.amt[4], t.amt[5], t.amt[6],
                          t.amt[7], t.amt[8], t.bentotal, t.payetotal, t.dednstotal, t.odednstotal, t.nettotal, e.acnt.left(8),
                          e.acnt.mid(8)});
        }
        return;
    }
    // The walk gathers report 91 per pay point instead and writes the sums to qvppt at the end.
    if (r == 91)
        return;   // the NSSA details of the P4 are not stored
    const std::array<double, 17> a = ytdStdRowAmounts(o, e);
    // Seven texts and then the seventeen amounts, in the order of the insert's columns. Names are
    // cut to 30 characters and the other texts to 20. The ID number goes to a7desc.
    QVariantList binds{comp, e.ppt, e.number, e.name.left(30), e.first.left(20), e.idno.left(20), e.job.left(20)};
    for (double x : a)
        binds << x;
    // A failed insert is caught here and passed to runWriteFailed with the employee's number and
    // pay point, which the server's own error need not name.
    try {
        runPrepared(db, QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7name, a7first, a7desc, a7job, a7field1, a7field2, "
                               "a7field3, a7amt1, a7amt2, a7amt3, a7amt4, a7amt5, a7amt6, a7amt7, a7amt8, a7amt9, a7amt10, a7amt11, "
                               "a7amt12, a7amt13, a7amt14, a7amt15, a7amt16, a7amt17) values (?, ?, ?, ?, ?, ?, ?, '', '', '', "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                binds);
    } catch (const DbError&) {
        runWriteFailed(e.number, kYtdStdDuplicate + e.ppt);
    }
}

} // namespace

// Loads the lookups (employees, archive, rates, period dates), clears what an earlier run left,
// walks the history once and then writes the pay-point figures. True means that all of it was
// committed. On a database error it shows the message, leaves it in out.error and returns false;
// out can then hold part of the figures, so the caller must look at the result first.
bool runYtdStdWorkTable(const YtdStdOptions& o, YtdStdResult& out, Progress* progress)
{
    out = YtdStdResult{};
    Context& c = ctx();
    const QString comp = c.c2comp;
    Database& db = dm().ibquorin;
    // Held for the error path: the transaction covers the database, not this setting in memory,
    // which the handler therefore puts back.
    const QString heldNewPage = c.p7flag61;
    try {
        // Lives inside the try block, so it is already destroyed when the handler runs and the
        // error dialog opens.
        RunTransaction run;
        if (!o.newpage.isEmpty())
            b86savechgppt(o.newpage);
        // The employees of the company, and those in the archive only.
        struct Master {
            // Filled by position, so the members must stay in the order of the two selects below.
            // The pay point is kept as stored and the other texts are trimmed.
            QString ppt, name, fullname, first, idno, nec, grade, medaid, job, acnt, end;
        };
        QHash<QString, Master> masters;
        {
            QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1ppt, m.m1name, m.m1fullname, m.m1first, m.m1idno, m.m1nec, "
                                                 "m.m1grade, m.m1medaid, m.m1job, m.m1acnt, d.d3end from qvmaster m "
                                                 "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                                 "where m.m1comp = ? and m.m1number <> '99999'"),
                                  {comp});
            while (q.next())
                masters.insert(ytdStdNumber(q, 0), Master{q.value(1).toString(), ytdStdTrimmed(q, 2), ytdStdTrimmed(q, 3), ytdStdTrimmed(q, 4), ytdStdTrimmed(q, 5),
                                                     ytdStdTrimmed(q, 6), ytdStdTrimmed(q, 7), ytdStdTrimmed(q, 8), ytdStdTrimmed(q, 9), ytdStdTrimmed(q, 10),
                                                     ytdStdTrimmed(q, 11)});
        }
        // The filter route of current staff: only the employees the condition takes.
        const bool currentOnly = o.marksonly && !o.currentcondition.isEmpty();
        // The condition is SQL text over the columns of qvmaster. The brackets around it keep an
        // "or" inside it from undoing the company test. An employee found in the archive alone
        // cannot be in this set and so is not taken when it applies.
        QSet<QString> current;
        if (currentOnly) {
            QSqlQuery q = db.exec(QStringLiteral("select m1number from qvmaster where m1comp = ? and (") + o.currentcondition + QStringLiteral(")"),
                                  {comp});
            while (q.next())
                current.insert(ytdStdNumber(q, 0));
        }
        // Consulted for a number that `masters` does not hold. Full name, account and end date
        // stay empty for these employees, so the end-date step of the walk leaves them alone.
        QHash<QString, Master> archived;
        {
            QSqlQuery q = db.exec(QStringLiteral("select x2number, x2ppt, x2name, x2first, x2idno, x2nec, x2grade, x2medaid, x2job "
                                                 "from qvxmaster where x2comp = ?"),
                                  {comp});
            while (q.next())
                archived.insert(ytdStdNumber(q, 0), Master{q.value(1).toString(), ytdStdTrimmed(q, 2), QString(), ytdStdTrimmed(q, 3), ytdStdTrimmed(q, 4),
                                                      ytdStdTrimmed(q, 5), ytdStdTrimmed(q, 6), ytdStdTrimmed(q, 7), ytdStdTrimmed(q, 8), QString(), QString()});
        }
        // The rate of each council in percent; a council not listed counts as 0.
        QHash<QString, double> wcifRates;
        {
            QSqlQuery q = db.exec(QStringLiteral("select n2nec, n2wcif from qvnec"));
            while (q.next())
                wcifRates.insert(ytdStdTrimmed(q, 0), q.value(1).toDouble());
        }
        // A period starts the day after the previous one ended, which is why the select is
        // ordered. The first period, or one after an unreadable end day, starts on the first of
        // the month it ends in: ends of 24 January and 24 February give starts of 1 January and 25
        // January.
        std::array<Period, 54> periods{};
        {
            QSqlQuery q = db.exec(QStringLiteral("select c3period, c3endday from qvcodates where c3comp = ? and c3year = ? order by c3period"),
                                  {comp, o.year});
            QDate prevEnd;
            while (q.next()) {
                const int p = q.value(0).toInt();
                const QDate end = parseDate(q.value(1).toString());
                if (p >= 0 && p < int(periods.size())) {
                    periods[size_t(p)].end = end;
                    periods[size_t(p)].start = prevEnd.isValid() ? prevEnd.addDays(1) : (end.isValid() ? QDate(end.year(), end.month(), 1) : QDate());
                }
                prevEnd = end;
            }
        }

        // Report 5: the chosen allowance of the range per employee.
        QHash<QString, std::pair<double, double>> allowance;
        if (o.reportno == 5) {
            QSqlQuery q = db.exec(QStringLiteral("select y1number, sum(coalesce(y1amt, 0)), sum(coalesce(y1qty, 0)) from qvytdallow where y1comp = ? "
                                                 "and y1year = ? and y1period >= ? and y1period <= ? and y1allow = ? group by y1number"),
                                  {comp, o.year, o.fromperiod, o.toperiod, o.allowcode});
            while (q.next())
                allowance.insert(ytdStdNumber(q, 0), {q.value(1).toDouble(), q.value(2).toDouble()});
        }
        const QStringList& fields = ytdStdTranFields();
        const QList<int> needed = neededFields(o);
        QString columns;
        for (int f : needed)
            columns += QStringLiteral(", ") + fields[f];
        // Ordered by number because the walk closes an employee when the number changes; scattered
        // rows would be stored as several employees. Ordered by period because the end-date step
        // moves forward in time. The figures start at column 3, after the three fixed ones.
        QSqlQuery t = db.exec(QStringLiteral("select t1number, t1period, t1zimorusd") + columns
                                  + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?")
                                  + reportCondition(o.reportno) + QStringLiteral(" order by t1number, t1period"),
                              {comp, o.year, o.fromperiod, o.toperiod});

        // The work rows of the company's earlier run go first, since the walk inserts its
        // employees afresh.
        db.exec(QStringLiteral("delete from qvastd where a7comp = ?"), {comp});
        // Reads the pay-master rows now. Until clearOthers() they must be written through this
        // object, or its copy no longer matches the table.
        PmasterRows pmaster(db, comp);
        // Pay points start unmarked and with a count of 0, and those with a counted employee are
        // set again after the walk. Report 91 also clears its sums, because a pay point without
        // employees this time gets no later update that would replace the old figures.
        db.exec(o.reportno == 91 && !o.marksonly
                    ? QStringLiteral("update qvppt set p1print = 'N', p1count1 = 0, p1count2 = 0, p1total1 = 0, p1total2 = 0, p1btotal1 = 0 "
                                     "where p1comp = ?")
                    : QStringLiteral("update qvppt set p1print = 'N', p1count1 = 0 where p1comp = ?"),
                {comp});
        std::map<QString, int> pptCounts;
        // Report 91: per pay point the NSSA earnings of the counted employees by council, their
        // total and the number paying NSSA, for the WCIF amounts written after the walk.
        struct PptWcif {
            std::map<QString, long double> earnings;   // by council
            long double total = 0;
            int nssa = 0;
        };
        std::map<QString, PptWcif> pptWcif;
        std::map<QString, std::array<double, 5>> grades;

        if (progress)
            progress->start(0, QStringLiteral("Reading YTD Transactions"));
        // The employee being summed. inHand is false just until the first row arrives, and taken
        // tells whether he belongs to this run at all.
        YtdStdEmployee e;
        bool inHand = false;
        bool taken = false;
        // A pay point's counts and totals gather under its code as stored without the blanks its
        // column pads it with: an archived employee's code (read from the archive) and a current
        // one's are the same pay point.
        auto pointKey = [](const QString& ppt) { return withoutTrailingBlanks(ppt); };
        // Closes the employee in hand: stores his totals and counts him for his pay point. It runs
        // at each change of number and once after the loop. When the history had no rows, inHand
        // is still false and nothing happens.
        auto finish = [&]() {
            if (!inHand)
                return;
            // Report 5 does not look at hasamounts, because its figures come from the allowance
            // sums and not from the history row. An employee with neither amount nor quantity is
            // not posted or counted, but still goes into out.employees.
            if (taken && o.reportno == 5 && !o.marksonly) {
                // The chosen allowance's amount and quantity in the employee's pay-master row.
                const auto a = allowance.constFind(reportshared::numberKey(e.number));
                if (a != allowance.constEnd() && (a->first != 0 || a->second != 0)) {
                    pmaster.post(e.ppt, e.number, {QStringLiteral("p5amt1"), QStringLiteral("p5amt2")}, {a->first, a->second});
                    pptCounts[pointKey(e.ppt)] += 1;
                    ++out.printcount;
                }
                out.employees << e;
                return;
            }
            if (taken) {
                if (e.t.hasamounts) {
                    writeEmployee(db, o, e, comp, grades, pmaster);
                    if (o.reportno == 91 && !o.marksonly) {
                        // Earnings are kept per council because each council has its own rate,
                        // which is applied after the walk.
                        PptWcif& w = pptWcif[pointKey(e.ppt)];
                        w.earnings[e.nec.trimmed()] += e.t.btotal1;
                        w.total += e.t.btotal1;
                        if (e.t.nssapresent)
                            ++w.nssa;
                    }
                    // Sets the bare mark for employees whose figures went to qvastd or, for report
                    // 91, into the pay-point sums. Marks-only runs, report 2 and the two-currency
                    // runs of 90, 92 and 94 were already posted by writeEmployee, and 92 "E" and
                    // "T" print the grade table.
                    if (!o.marksonly && !(o.reportno == 92 && (o.neckind == QLatin1String("E") || o.neckind == QLatin1String("T")))
                        && o.reportno != 2 && !((o.reportno == 90 || o.reportno == 92 || o.reportno == 94) && o.rangecurrency == QLatin1String("N")))
                        pmaster.post(e.ppt, e.number, {}, {});
                    pptCounts[pointKey(e.ppt)] += 1;
                    ++out.printcount;
                }
                out.employees << e;
            }
        };
        QList<double> v(fields.size(), 0.0);
        QDate endDate;   // e.end as a date, read once per employee
        while (t.next()) {
            const QString number = ytdStdNumber(t, 0);
            const int period = t.value(1).toInt();
            // e.number is kept as stored, so it is normalised again before it is compared with the
            // key of the new row.
            if (!inHand || number != reportshared::numberKey(e.number)) {
                finish();
                // A new employee: his own record, or the archive's name, or his number alone.
                e = YtdStdEmployee{};
                inHand = true;
                const auto m = masters.constFind(number);
                // The current record wins over the archive when a number is in both.
                const Master* src = m != masters.constEnd() ? &*m : nullptr;
                if (!src) {
                    const auto x = archived.constFind(number);
                    if (x != archived.constEnd())
                        src = &*x;
                    // Set for any number missing from `masters`, also when the archive has no
                    // record of it.
                    e.archived = true;
                }
                e.number = t.value(0).toString();
                if (src) {
                    e.ppt = src->ppt;
                    e.first = src->first;
                    e.idno = src->idno;
                    e.nec = src->nec;
                    e.grade = src->grade;
                    e.medaid = src->medaid;
                    e.job = src->job;
                    e.acnt = src->acnt;
                    e.end = src->end;
                    e.fullname = src->fullname.isEmpty() ? (src->first.isEmpty() ? src->name : src->first + QLatin1Char(' ') + src->name).left(30)
                                                         : src->fullname;
                    // First name, a blank and the surname, with commas turned into blanks and cut
                    // to 30 characters. shortTimeSurname takes this form apart again for the short
                    // time report.
                    QString pslip = src->first.isEmpty() ? src->name : src->first + QLatin1Char(' ') + src->name;
                    pslip.replace(QLatin1Char(','), QLatin1Char(' '));
                    e.name = pslip.left(30);
                } else {
                    // Without a record there is no pay point, council or end date. A blank pay
                    // point sorts before any other, so a run with a lower pay-point bound leaves
                    // this employee out.
                    e.name = number;
                }
                e.wcifrate = wcifRates.value(e.nec.trimmed(), 0);
                endDate = parseDate(e.end);
                // Decided once per employee; his other rows just look at the result. 99999 is left
                // out here as it is in the read of `masters`.
                taken = number != QLatin1String("99999") && inPptRange(o, e.ppt, number) && (!currentOnly || current.contains(number));
                if (taken) {
                    ++out.read;
                    if (progress) {
                        progress->setCaption(number + QLatin1Char(' ') + e.name);
                        progress->step();
                    }
                }
            }
            if (!taken)
                continue;
            // The choice of council or society.
            bool selected = true;
            // Reports 83 and 93 choose by medical aid society, the others by council. Both society
            // codes are padded to three characters, so "7" and "  7" are the same.
            if (o.specific) {
                if (o.reportno == 83 || o.reportno == 93)
                    selected = e.medaid.trimmed().rightJustified(3, QLatin1Char(' ')) == o.society.trimmed().rightJustified(3, QLatin1Char(' '));
                else
                    selected = e.nec.trimmed() == o.council.trimmed();
            }
            if (!selected)
                continue;
            // Emptied for each row, so that nothing of the previous row remains; a field the
            // report does not select stays 0.
            v.fill(0.0, fields.size());
            for (int i = 0; i < needed.size(); ++i)
                v[needed[i]] = t.value(3 + i).toDouble();
            ytdStdAccumulate(o, v, t.value(2).toString().trimmed(), period, e, out.company);
            // End date before a paid period: the period's end day, for this run only.
            if (period >= 0 && period < int(periods.size())) {
                const Period& pd = periods[size_t(period)];
                // An employee paid in a period that starts on or after his end date gets that
                // period's end day instead. Rows come in period order, so the date can move more
                // than once: with calendar months, an end of 15 January and pay in February and
                // March give 31 March. The change is made to `e` alone, and endmoved records it.
                if (pd.end.isValid() && endDate.isValid() && pd.start.isValid() && endDate <= pd.start) {
                    e.end = pd.end.toString(QStringLiteral("dd/MM/yyyy"));
                    endDate = pd.end;
                    e.endmoved = true;
                }
            }
        }
        // The last employee has no change of number after him, so he is closed here. That must
        // come before clearOthers(), which would otherwise take away the mark he is about to get.
        finish();
        t.finish();
        pmaster.clearOthers();

        for (const auto& [ppt, n] : pptCounts)
            db.exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = ? where p1comp = ? and p1ppt = ?"), {n, comp, ppt});
        if (o.reportno == 91 && !o.marksonly) {
            // The WCIF amount of each pay point: per council its NSSA earnings at the council's
            // rate, rounded to cents; every council counts, however many the pay point has.
            for (const auto& [ppt, w] : pptWcif) {
                // Rounded per council and then added: earnings of 10,000 at 1.5 percent and 4,000
                // at 2 percent give 150 + 80 = 230.
                long double wcif = 0;
                for (const auto& [nec, earnings] : w.earnings)
                    wcif += centsB10(earnings * wcifRates.value(nec, 0) / 100.0L);
                db.exec(QStringLiteral("update qvppt set p1count2 = ?, p1total1 = ?, p1total2 = ?, p1btotal1 = ? where p1comp = ? and p1ppt = ?"),
                        {w.nssa, centsB10(wcif), centsB10(w.total), centsB10(w.total), comp, ppt});
            }
        }
        // The company's grade table is replaced as a whole, so a grade of an earlier run does not
        // linger. Grades whose last three sums are all zero are not written.
        if (!o.marksonly && o.reportno == 92 && (o.neckind == QLatin1String("E") || o.neckind == QLatin1String("T"))) {
            db.exec(QStringLiteral("delete from qvneceng where n2comp = ?"), {comp});
            for (const auto& [grade, g] : grades)
                if (g[2] != 0 || g[3] != 0 || g[4] != 0)
                    db.exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2salary, n2nece, n2necc, n2union) "
                                           "values (?, ?, ?, ?, ?, ?, ?)"),
                            {comp, grade, int(g[0]), g[1], g[2], g[3], g[4]});
        }
        // Marks, counts and work rows become final together here. out.ok is set after this line,
        // so it is not true for a run whose commit failed.
        run.commit();
        if (progress)
            progress->finish();
        out.ok = true;
        return true;
    } catch (const DbError& err) {
        c.p7flag61 = heldNewPage;
        if (progress)
            progress->finish();
        out.error = err.message();
        dialogs().error(kYtdStdRunFailed + err.message());
        return false;
    }
}

// Leaves marked exactly the pay-master rows whose employee has a qvpaye row in the given year and
// period: the first statement clears the whole company, the second marks the matches. They share
// one transaction because the first alone would leave the company without marks. False means that
// the error was shown and the commit was not reached.
bool runYtdStdPayeMarks(int year, int period)
{
    const QString comp = ctx().c2comp;
    Database& db = dm().ibquorin;
    try {
        RunTransaction run;
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ?"), {comp});
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5comp = ? and exists (select p2number from qvpaye "
                               "where qvpaye.p2comp = qvpmaster.p5comp and qvpaye.p2number = qvpmaster.p5number and p2taxyear = ? "
                               "and p2period = ?)"),
                {comp, year, period});
        run.commit();
        return true;
    } catch (const DbError& err) {
        dialogs().error(kYtdStdRunFailed + err.message());
        return false;
    }
}

// Writes one qvastd row of 22 amounts per employee: his allowances parted by kind and currency in
// amt[1] to amt[17], tax credits in amt[18] and the medical halves in amt[19] to amt[22]. Credits
// and medical sums are set once, at his first allowance row, and the allowances are added row by
// row after that. The error path is that of runYtdStdWorkTable.
bool runYtdStdZimra(const YtdStdOptions& o, YtdStdResult& out, Progress* progress)
{
    out = YtdStdResult{};
    const Context& c = ctx();
    const QString comp = c.c2comp;
    Database& db = dm().ibquorin;
    const QString heldNewPage = ctx().p7flag61;
    try {
        RunTransaction run;
        if (!o.newpage.isEmpty())
            b86savechgppt(o.newpage);
        struct Code {
            QString type, reg, usd;
        };
        // Looked up for each allowance row to find the slot its amount belongs in.
        QHash<int, Code> codes;
        {
            QSqlQuery q = db.exec(QStringLiteral("select a1allow, a1type, a1reg, a1nstflag from qvallow where a1comp = ?"), {comp});
            while (q.next())
                codes.insert(q.value(0).toInt(), Code{q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
        }
        struct Person {
            QString ppt, name, first, idno, job, nec, blind, disabled, birth;
            bool found = false;
        };
        // The archive is loaded first and the current records second, because insert replaces an
        // entry with the same key: an employee in both keeps his current record.
        QHash<QString, Person> people;
        {
            QSqlQuery q = db.exec(QStringLiteral("select x2number, x2ppt, x2name, x2first, x2idno, x2job, x2nec, x2blind, x2disabled, x2birth "
                                                 "from qvxmaster where x2comp = ?"),
                                  {comp});
            while (q.next())
                people.insert(ytdStdNumber(q, 0), Person{q.value(1).toString(), ytdStdTrimmed(q, 2), ytdStdTrimmed(q, 3), ytdStdTrimmed(q, 4), ytdStdTrimmed(q, 5),
                                                    ytdStdTrimmed(q, 6), ytdStdTrimmed(q, 7), ytdStdTrimmed(q, 8), ytdStdTrimmed(q, 9), true});
            QSqlQuery m = db.exec(QStringLiteral("select m.m1number, m.m1ppt, m.m1name, m.m1first, m.m1idno, m.m1job, m.m1nec, m.m1blind, "
                                                 "m.m1disabled, d.d3birth from qvmaster m left join qvdates d on d.d3comp = m.m1comp "
                                                 "and d.d3number = m.m1number where m.m1comp = ?"),
                                  {comp});
            while (m.next())
                people.insert(ytdStdNumber(m, 0), Person{m.value(1).toString(), ytdStdTrimmed(m, 2), ytdStdTrimmed(m, 3), ytdStdTrimmed(m, 4), ytdStdTrimmed(m, 5),
                                                    ytdStdTrimmed(m, 6), ytdStdTrimmed(m, 7), ytdStdTrimmed(m, 8), ytdStdTrimmed(m, 9), true});
        }
        // Per employee: medical aid and the count of history rows of the range; medical expenses.
        struct Medical {
            double aid = 0, usdaid = 0, exp = 0, otherexp = 0;
            // The number of history rows in the range, by which the credits are multiplied.
            int rows = 0;
        };
        QHash<QString, Medical> medical;
        {
            QSqlQuery q = db.exec(QStringLiteral("select t1number, count(*), sum(coalesce(t1medaide, 0)), sum(coalesce(t1nstmedaide, 0)) from qvtran "
                                                 "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? group by t1number"),
                                  {comp, o.year, o.fromperiod, o.toperiod});
            while (q.next()) {
                Medical& md = medical[ytdStdNumber(q, 0)];
                md.rows = q.value(1).toInt();
                md.aid = q.value(2).toDouble();
                md.usdaid = q.value(3).toDouble();
            }
            QSqlQuery e = db.exec(QStringLiteral("select m5number, m5curr, sum(coalesce(m5amt, 0)) from qvmedexp where m5comp = ? and m5year = ? "
                                                 "and m5period >= ? and m5period <= ? group by m5number, m5curr"),
                                  {comp, o.year, o.fromperiod, o.toperiod});
            while (e.next()) {
                // An entry not there yet is created with zeros, so an employee with expenses but
                // no history has rows = 0 and gets no credit.
                Medical& md = medical[ytdStdNumber(e, 0)];
                const QString cur = ytdStdTrimmed(e, 1);
                // A blank currency counts as "R"; expenses under any other letter are summed apart
                // and end in amt[21].
                if (cur.isEmpty() || cur == QLatin1String("R"))
                    md.exp += e.value(2).toDouble();
                else
                    md.otherexp += e.value(2).toDouble();
            }
        }
        // Ordered by number first, since the loop writes an employee out when the number changes.
        QSqlQuery a = db.exec(QStringLiteral("select y1number, y1allow, coalesce(y1amt, 0) from qvytdallow where y1comp = ? and y1year = ? "
                                             "and y1period >= ? and y1period <= ? order by y1number, y1period, y1seq"),
                              {comp, o.year, o.fromperiod, o.toperiod});
        db.exec(QStringLiteral("delete from qvastd where a7comp = ?"), {comp});
        // Touches just the rows with another mark, so rows already at "N" are not rewritten.
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ? and p5fmedaid <> 'N'"), {comp});
        const bool twoCurrencies = o.viewmode != QLatin1String("N") && o.viewmode != QLatin1String("A");
        const QDate yearEnd(o.year, 12, 31);
        QString number;
        bool inHand = false, taken = false;
        // The index is the column number, so amt[1] is A7AMT1; slot 0 is there to make that work
        // and is not written.
        std::array<double, 23> amt{};   // A7AMT1 .. A7AMT22
        Person person;
        // Stores the employee in hand and marks his pay-master row; one outside the run is passed
        // over. An employee without a name in the records is stored under his number.
        auto finish = [&] {
            if (!inHand || !taken)
                return;
            QVariantList binds{comp, person.ppt, number, person.name.isEmpty() ? number.trimmed() : (person.first.isEmpty() ? person.name : person.first + QLatin1Char(' ') + person.name).left(30),
                               person.first.left(20), person.idno.left(20), person.job.left(20)};
            for (int i = 1; i <= 22; ++i)
                binds << amt[size_t(i)];
            runPrepared(db, QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7name, a7first, a7desc, a7job, a7field1, a7field2, a7field3, "
                                   "a7amt1, a7amt2, a7amt3, a7amt4, a7amt5, a7amt6, a7amt7, a7amt8, a7amt9, a7amt10, a7amt11, a7amt12, a7amt13, "
                                   "a7amt14, a7amt15, a7amt16, a7amt17, a7amt18, a7amt19, a7amt20, a7amt21, a7amt22) values (?, ?, ?, ?, ?, ?, ?, "
                                   "'', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    binds);
            runPrepared(db, QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5comp = ? and p5ppt = ? and p5number = ?"), {comp, person.ppt, number});
            ++out.printcount;
        };
        if (progress)
            progress->start(0, QStringLiteral("Reading YTD Allowances"));
        while (a.next()) {
            const QString n = ytdStdNumber(a, 0);
            // The previous employee is written before number, amt and person are reused for the
            // next one. This row then goes on to the code below, so his first allowance is added
            // like the others.
            if (!inHand || n != reportshared::numberKey(number)) {
                finish();
                inHand = true;
                number = a.value(0).toString();
                amt.fill(0);
                const auto p = people.constFind(n);
                // A number in neither table gets a blank person: no pay point, and no credit for
                // blindness, disability or age.
                person = p != people.constEnd() ? *p : Person{};
                taken = n != QLatin1String("99999") && inPptRange(o, person.ppt, n);
                // His later rows do not come through here again; the second test of `taken` below
                // drops them.
                if (!taken)
                    continue;
                ++out.read;
                if (progress) {
                    progress->setCaption(n + QLatin1Char(' ') + person.name);
                    progress->step();
                }
                // Credits per history row of the range, medical aid and expenses.
                const Medical md = medical.value(n);
                const QDate birth = parseDate(person.birth);
                int age = 0;
                // The age reached by 31 December of the run's year. An unreadable birth date
                // leaves it at 0, which gives no age credit.
                if (birth.isValid()) {
                    age = yearEnd.year() - birth.year();
                    if (yearEnd.month() < birth.month() || (yearEnd.month() == birth.month() && yearEnd.day() < birth.day()))
                        --age;
                }
                double perRow = 0;
                if (person.blind == QLatin1String("Y"))
                    perRow += o.blindcredit;
                if (person.disabled == QLatin1String("Y"))
                    perRow += o.disabledcredit;
                if (age > 55)
                    perRow += o.viewmode == QLatin1String("N") ? 6000 : 75;
                // The credits are per history row. With a blindcredit of 75, an age above 55
                // outside view mode "N" and 12 rows, this is (75 + 75) * 12 = 1800.
                amt[18] = perRow * md.rows;
                // Half of each medical sum is stored, each in its own slot: contributions of 300
                // put 150 in amt[19].
                amt[19] = md.aid / 2;
                amt[20] = md.exp / 2;
                amt[21] = md.otherexp / 2;
                amt[22] = md.usdaid / 2;
            }
            if (!taken)
                continue;
            if (o.specific && person.nec.trimmed() != o.council.trimmed())
                continue;
            const int code = a.value(1).toInt();
            const double y = a.value(2).toDouble();
            const Code k = codes.value(code);
            // A code missing from qvallow has a blank type and blank flags, so it counts as reg
            // and, unless its number has a slot of its own, goes to amt[1].
            const bool reg = k.reg != QLatin1String("N");
            // An amount goes to the US$ slots when the view holds both currencies and the code's
            // US$ flag is filled and not "N". Code 0 stays on the local side whatever its flag.
            if (twoCurrencies && k.usd != QLatin1String("N") && !k.usd.isEmpty() && code != 0) {
                // The first match wins, so the order of the tests is part of the rule: code 15 of
                // type "X" goes to amt[11], not amt[15].
                if (k.type == QLatin1String("X")) amt[11] += y;
                else if (k.type == QLatin1String("G")) amt[14] += y;
                else if (code == 15) amt[15] += y;
                else if (code == 10) amt[16] += y;
                else if (code == 83) amt[17] += y;
                else if (k.type == QLatin1String("B")) amt[12] += y;
                else if (reg) amt[10] += y;
                else amt[13] += y;
            } else {
                // The local slots, with types "X", "S" and "G" tested before the code numbers and
                // type "B" after them: code 10 of type "B" goes to amt[7], not amt[9].
                if (k.type == QLatin1String("X")) amt[2] += y;
                else if (k.type == QLatin1String("S")) amt[3] += y;
                else if (k.type == QLatin1String("G")) amt[5] += y;
                else if (code == 15) amt[6] += y;
                else if (code == 10) amt[7] += y;
                else if (code == 83) amt[8] += y;
                else if (k.type == QLatin1String("B")) amt[9] += y;
                else if (reg) amt[1] += y;
                else amt[4] += y;
            }
        }
        // The last employee is written here, as no change of number follows him, and this has to
        // happen before the commit.
        finish();
        a.finish();
        run.commit();
        if (progress)
            progress->finish();
        out.ok = true;
        return true;
    } catch (const DbError& err) {
        ctx().p7flag61 = heldNewPage;
        if (progress)
            progress->finish();
        out.error = err.message();
        dialogs().error(kYtdStdRunFailed + err.message());
        return false;
    }
}

} // namespace qv
