// The run of the Common Reports: preparation, set-up, accumulation and dispatch.
#include "reports/common/commonrun.h"
#include "common/ytdvalues.h"
#include "reports/common/payereads.h"
#include "reports/engine/reportshared.h"
#include "reports/period/smsnetpay.h"

#include "codes/defaultrecords.h"
#include "codes/medicalaid.h"
#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/currency.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/paymethods.h"
#include "common/worktables.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "db/batchedrows.h"
#include "db/columnvalue.h"
#include "db/database.h"
#include "db/fbrows.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/rangechecks.h"
#include "employees/reportworkrows.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "payments/transferreport.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/calc/slots.h"
#include "reports/period/combinedacnts.h"
#include "reports/common/commonqueries.h"
#include "reports/common/coderecords.h"
#include "reports/period/earncostlayouts.h"
#include "reports/period/topcodelayouts.h"
#include "reports/period/onecodelayouts.h"
#include "reports/period/monthcompare.h"
#include "reports/common/otherrecords.h"
#include "reports/common/commonrecords.h"
#include "reports/period/controlsum.h"
#include "reports/period/netpaylisting.h"
#include "reports/statutory/nssarecord.h"
#include "reports/statutory/payelistings.h"
#include "reports/common/payerecords.h"
#include "reports/statutory/zimraadvice.h"
#include "reports/statutory/nssaadvice.h"
#include "reports/period/earningsbyemployee.h"
#include "reports/statutory/nssamaster.h"
#include "reports/statutory/nssap9.h"
#include "reports/statutory/payeworkrows.h"
#include "reports/engine/reportheads.h"
#include "reports/period/summaries.h"
#include "reports/statutory/summearnnssa.h"
#include "reports/period/stddednsperiod.h"
#include "reports/period/pensionreports.h"
#include "reports/statutory/necunionreports.h"
#include "reports/ytd/ytdnetsal.h"
#include "reports/period/funeralreports.h"
#include "reports/ytd/ytdunion.h"
#include "reports/period/medaidreports.h"
#include "reports/statutory/necconstruction.h"
#include "reports/ytd/ytdpension.h"
#include "reports/ytd/ytdnec.h"
#include "reports/statutory/oldmutual.h"
#include "reports/period/periodlistings.h"
#include "reports/period/currentlistings.h"
#include "reports/period/costgroupreports.h"
#include "reports/period/periodlistings.h"
#include "reports/period/loandeductions.h"
#include "reports/period/gratuityreport.h"
#include "reports/period/payeereport.h"

#include <QHash>
#include <optional>
#include <QSet>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <initializer_list>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::numberKey;
bool yes(const QString& box) { return box == QLatin1String("Yes"); }

// The period reader's columns of the history: the US$ back pay is no column the pay update keeps,
// but the period's back-pay lines paid in US$ (ytdvalues.h).
QString historyColumns(const QString& cols)
{
    QString out = cols;
    out.replace(QRegularExpression(QStringLiteral("\\bt1usbackpay\\b")), tranUsdBackPay(QStringLiteral("qvtran")));
    return out;
}
QString yn(bool b) { return b ? Y : N; }

// The run's currency from the currency box: "B" for "Both", else local ("N").
QString bothOrLocal(const CommonRunBoxes& b) { return b.boxes.cmbnostra == QLatin1String("Both") ? QStringLiteral("B") : N; }
// The reports that list either currency: "Y" for "US$", "B" for "Both", else "N".
QString eitherCurrency(const CommonRunBoxes& b) { return b.boxes.cmbnostra == QLatin1String("US$") ? Y : bothOrLocal(b); }

long double& A(Amt a) { return reportshared::amt(a); }
using reportshared::row;
using reportshared::select;
using reportshared::zigPaid2024;

// The currency mode of the period in hand.
QString periodMode() { return reportshared::modeOf(ctx().viewperiod); }

// The periods the amounts in hand stand for (periodsOfRead()).
int& periodsInRead()
{
    static thread_local int n = 1;
    return n;
}

// True when a period of the run's range (fromperiod .. toperiod) has a currency mode for which
// `test` holds.
bool anyPeriodOfRange(bool (*test)(const QString& mode))
{
    const Context& c = ctx();
    for (int p = c.fromperiod; p <= c.toperiod; ++p) {
        if (test(reportshared::modeOf(p)))
            return true;
    }
    return false;
}

} // namespace

CommonRun& commonrun() { return currentSession().kept<CommonRun>(); }

// The code letter of a payment-method caption ("A" for "All").
QString paymentMethodLetter(const QString& caption)
{
    Context& c = ctx();
    const QString desc = caption == QLatin1String("Bank Transfer") ? QStringLiteral("Transfer") : caption;
    if (desc == QLatin1String("All") || desc.isEmpty())
        return QStringLiteral("A");
    if (c.pmethodcount == 0)
        n89savepmethods();
    for (int i = 1; i <= c.pmethodcount && i < int(c.pmethodlist.size()); ++i)
        if (c.pmethodlist[size_t(i)].name == desc)
            return c.pmethodlist[size_t(i)].code;
    return QStringLiteral("B");
}


// ---- period amount sources -----------------------------------------------------------------------

const std::vector<AmtSource>& amountSources()
{
    // The scope-"C" reader takes m3cdedns, m3nstdedns, m3nstodedns and m3nstnet too; the amounts
    // that only the transaction history holds (the RTGS split, the t1 net figures) are 0 for it, and
    // the leave-allowance values, which the history does not keep, are 0 for scope "P".
    static const std::vector<AmtSource> sources{
        {Amt::salary, "m3salary", ""},          {Amt::netsal, "m3netsal", "t1netsal"},
        {Amt::fullsalary, "m3fullsalary", ""},  {Amt::earnings, "m3earnings", "t1allows"},
        {Amt::ben, "m3ben", "t1ben"},           {Amt::gross, "m3gross", "t1gross"},
        {Amt::net, "m3net", ""},                {Amt::t1net, "", "t1net"},
        {Amt::dedns, "m3dedns", "t1dedns"},     {Amt::odedns, "m3odedns", "t1odedns"},
        {Amt::cdedns, "m3cdedns", "t1cdedns"},  {Amt::paye, "m3paye", "t1paye"},
        {Amt::rtgspaye, "m3rtgspaye", "t1rtpaye"}, {Amt::nstpaye, "m3nstpaye", "t1nstpaye"},
        {Amt::aids, "m3aids", "t1aids"},        {Amt::nstsal, "m3nstsal", "t1nstsalary"},
        {Amt::nststamt, "m3nststamt", "t1nststamt"}, {Amt::nstallow, "m3nstallow", "t1nstearn"},
        {Amt::nstben, "m3nstben", "t1nstben"},  {Amt::nstgr, "m3nstgr", "t1nstgross"},
        {Amt::nstdedns, "m3nstdedns", "t1nstdedns"}, {Amt::nstodedns, "m3nstodedns", "t1nstodedns"},
        {Amt::nstnet, "m3nstnet", "t1nstnet"},  {Amt::rtdedns, "", "t1rtdedns"},
        {Amt::rtodedns, "", "t1rtodedns"},      {Amt::t1nstnet, "", "t1nstnet"},
        {Amt::t1rtnet, "", "t1rtnet"},          {Amt::t1rtgross, "", "t1rtgross"},
        {Amt::t1rtben, "", "t1rtben"},          {Amt::pensione, "m3pensione", "t1pensione"},
        {Amt::pensionc, "m3pensionc", "t1pensionc"}, {Amt::pension2e, "m3pension2e", "t1pension2e"},
        {Amt::pension2c, "m3pension2c", "t1pension2c"}, {Amt::penue, "m3penue", "t1penue"},
        {Amt::penuc, "m3penuc", "t1penuc"},     {Amt::nssae, "m3nssae", "t1nssae"},
        {Amt::nssac, "m3nssac", "t1nssac"},     {Amt::nssai, "m3nssai", "t1nssai"},
        {Amt::usdnssae, "m3usdnssae", "t1usdnssae"}, {Amt::usdnssac, "m3usdnssac", "t1usdnssac"},
        {Amt::medaide, "m3medaide", "t1medaide"}, {Amt::medaiddep, "m3medaiddep", "t1medaiddep"},
        {Amt::medaidtot, "", "t1medaidtot"},    {Amt::medaidc, "m3medaidc", "t1medaidc"},
        {Amt::nstmedaide, "m3nstmedaide", "t1nstmedaide"}, {Amt::umedaiddep, "m3umedaiddep", "t1umedaiddep"},
        {Amt::nstmedaidc, "m3nstmedaidc", "t1nstmedaidc"}, {Amt::union_, "m3union", "t1union"},
        {Amt::usdunion, "m3usdunion", "t1usdunion"}, {Amt::zunionb, "m3zunionb", "t1zunionb"},
        {Amt::uunionb, "m3uunionb", "t1uunionb"}, {Amt::nece, "m3nece", "t1nece"},
        {Amt::necc, "m3necc", "t1necc"},        {Amt::usdnece, "m3usdnece", "t1usdnece"},
        {Amt::usdnecc, "m3usdnecc", "t1usdnecc"}, {Amt::fune, "m3fune", "t1fune"},
        {Amt::func, "m3func", "t1func"},        {Amt::savings, "m3savings", "t1savings"},
        {Amt::roundbf, "m3roundbf", "t1roundbf"}, {Amt::roundall, "", "t1roundall"},
        {Amt::nettime, "", ""},                 {Amt::lallowval, "m3lallowval", ""},
        {Amt::lallowusdval, "m3lallowusdval", ""}, {Amt::zwgadjust, "m3zwgadjust", "t1zwgadjust"},
        {Amt::usdadjust, "m3usdadjust", "t1usdadjust"}, {Amt::negall, "m3negall", ""},
        {Amt::negbf, "m3negbf", ""},            {Amt::loanamt, "m3loanamt", "t1loanamt"},
        {Amt::stime, "m3stime", "t1stime"},     {Amt::backpaysal, "m3backpaysal", "t1backpaysal"},
        {Amt::usbackpay, "m3usbackpay", "t1usbackpay"}, {Amt::days, "", "t1days"},
        {Amt::usdlvepay, "m3usdlvepay", "t1usdlvepay"}, {Amt::zwllvepay, "m3zwllvepay", "t1zwllvepay"},
        {Amt::wcifamt, "m3wcifamt", ""},        {Amt::usdwcifamt, "m3usdwcifamt", ""},
    };
    return sources;
}

namespace {

// The SELECT of one reader: the columns of `which` ("m3" or "t1") in the order of the sources.
QString readerColumns(bool mtd, std::vector<Amt>& order)
{
    QStringList cols;
    for (const AmtSource& s : amountSources()) {
        const char* col = mtd ? s.mtd : s.tran;
        if (*col) {
            cols << QLatin1String(col);
            order.push_back(s.amt);
        }
    }
    return cols.join(QStringLiteral(", "));
}

void clearAmounts() { commonrun().amt.fill(0); }


// The report row into the work values the pay-master row writer stores: rowamt1 and 2 are the
// row's two B totals, rowamt3 onward the report amounts 1 onward.
void rowToWorkValues()
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.repbtotal1 = double(row(1));
    c.repbtotal2 = double(row(2));
    long double* work[] = {&v.repamt1,  &v.repamt2,  &v.repamt3,  &v.repamt4,  &v.repamt5,  &v.repamt6,
                           &v.repamt7,  &v.repamt8,  &v.repamt9,  &v.repamt10, &v.repamt11, &v.repamt12,
                           &v.repamt13, &v.repamt14, &v.repamt15, &v.repamt16, &v.repamt17, &v.repamt18,
                           &v.repamt19, &v.repamt20};
    for (int k = 3; k <= 22; ++k)
        *work[k - 3] = row(k);
    // Report 44: July to December and the current value into the sums the writer stores after
    // the first six months.
    // Report 58 (over past periods) the expected CILL and its differences the same way.
    const CommonReport* rep = commonReport(c.reportno);
    if (rep && rep->monthsums) {
        const auto& m = commonrun().monthamt;
        v.repsum1 = m[7];
        sqlvars().repsum2 = double(m[8]);
        v.repsum3 = m[9];
        v.repsum4 = m[10];
        v.repsum5 = m[11];
        v.repsum6 = m[12];
        v.repsum7 = m[13];
    }
    // Reports 11 and 12: the codes after the first four, in their order.
    if (rep && rep->topcodes) {
        const std::vector<long double>& totals = commonrun().topcodetotals;
        c.repvalues.clear();
        for (long double t : totals)
            c.repvalues << double(t);
        c.repvaluecount = 4 + int(c.repvalues.size());
    }
}

} // namespace

// ---- what this version runs ------------------------------------------------------------------

bool twoCurrencyRange() { return anyPeriodOfRange(reportshared::twoCurrencies); }
int periodsOfRead() { return periodsInRead(); }

QString rangeSumsKey()
{
    const Context& c = ctx();
    return QStringLiteral("%1|%2|%3|%4").arg(c.c2comp).arg(c.viewyear).arg(c.fromperiod).arg(c.toperiod);
}

QString notInThisVersionText(int reportno)
{
    return QStringLiteral("Report ") + QString::number(reportno) + QStringLiteral(" is not in this version");
}

namespace {
// The scope of a printed layout: "" any, "else" any but "P", else the scope itself.
bool layoutScopeMatches(const QString& scope, const QString& callmode)
{
    return scope.isEmpty() || scope == callmode || (scope == QLatin1String("else") && callmode != QLatin1String("P"));
}
} // namespace

QString notInThisVersion(int reportno, const QString& callmode, const QString& printmode, const QString& cmbppt)
{
    const CommonReport* rep = commonReport(reportno);
    // The SMS run is of the current period, the report's own; the e-mail run sends the PDF of a
    // printed report.
    if (printmode == QLatin1String("S"))
        return rep && rep->sms && callmode == QLatin1String("C") ? QString() : notInThisVersionText(reportno);
    // A report that goes by its layout choice (the US$ conversion picking between layouts that
    // are both built).
    if (rep && rep->built)
        return rep->built(callmode, cmbppt, printmode) ? QString() : notInThisVersionText(reportno);
    if (printmode == QLatin1String("E")) {
        const ExcelDispatchRow* row = excelDispatchRow(reportno, callmode, yes(cmbppt) ? Y : N);
        return row && !row->built ? notInThisVersionText(reportno) : QString();
    }
    // A report is built in the scope when its row has a layout for it.
    if (rep)
        for (const ScopeLayout& l : rep->layouts)
            if (l.open && layoutScopeMatches(l.scope, callmode))
                return {};
    return notInThisVersionText(reportno);
}

// ---- the report list ---------------------------------------------------------------------------

int reportNumberOfListLine(const QString& line)
{
    const QString t = line.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString head = blank < 0 ? t : t.left(blank);
    bool ok = false;
    const int n = head.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString reportListLine(int reportno, const QString& title)
{
    return QString::number(reportno) + QLatin1Char(' ') + title;
}

// ---- filter texts ------------------------------------------------------------------------------

QString pmasterFilterText(int r)
{
    const CommonReport* rep = commonReport(r);
    return rep && rep->pmasterfilter ? rep->pmasterfilter() : ctx().filtertext;
}

QString tranFilterText(int r, const QString& before)
{
    const CommonReport* rep = commonReport(r);
    return rep && rep->tranfilter ? rep->tranfilter() : before;
}

QString leaverFilterText(int viewyear)
{
    return QStringLiteral("(p5number <> ") + quoted(QStringLiteral("99999")) + QStringLiteral(")") + QStringLiteral(" and ((p5endyr <> ")
           + QString::number(0) + QStringLiteral(") and (p5endyr < ") + QString::number(viewyear) + QStringLiteral("))");
}

QString leaverTranFilterText(int viewyear) { return QStringLiteral("t1actyear = ") + QString::number(viewyear); }

// ---- option reader -----------------------------------------------------------------------------

void readoptions(const CommonRunBoxes& b)
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    const ReportBoxes& x = b.boxes;
    const int r = c.reportno;
    run.boxes = b;
    // The menu item's currency of report 66 ("US$ Medical Aid By Cost Centre" sets usdmedaid "Y");
    // every other run lists local amounts.
    const CommonReport* rep = commonReport(r);
    worklistvars().medaidcurrency = rep && rep->menucurrency && c.usdmedaid == Y ? Y : N;
    run.allperiodsflag = yn(yes(x.cmballperiods));
    run.necbox = yn(yes(x.cmbnec));
    run.allflag = yn(yes(x.cmball));
    run.allflag2 = run.allflag;
    run.fdsfilter = x.cmbfdsfilter == QLatin1String("Just Non-Zero")   ? QStringLiteral("A")
                    : x.cmbfdsfilter == QLatin1String("Just Positive") ? QStringLiteral("P")
                    : x.cmbfdsfilter == QLatin1String("Just Negative") ? QStringLiteral("M")
                                                                        : N;
    run.pptotals56 = yn(yes(b.cmbppt));
    run.pptotals26 = yn(yes(b.cmbppt));
    run.salaryflag = rep && rep->salaryfromppt ? yn(yes(b.cmbppt)) : yn(yes(x.cmbsalary));
    run.endofyearflag = yn(yes(b.cmbendofyear));
    run.aidsflag = yn(yes(x.cmbaids));
    run.aidsflag2 = run.aidsflag;
    run.fieldletter = rep && rep->whatbox ? fieldletterfromwhat(x.cmbwhat) : N;
    run.chosennec = x.specificnec;
    run.chosenmedaid = x.specificmedaid;
    run.rangebox = x.cmbrange;
    request().fieldletter = run.fieldletter;
}

QString currencyChoiceOf(int r, const CommonRunBoxes& b)
{
    const CommonReport* rep = commonReport(r);
    return rep && rep->currency ? rep->currency(b) : bothOrLocal(b);
}

// ---- accumulation ------------------------------------------------------------------------------

void clearaccumulators()
{
    CommonRun& run = commonrun();
    run.rowamt.fill(0);
    run.keepamt.fill(0);
    run.topcodetotals.assign(topcodes().list.size() > 4 ? topcodes().list.size() - 4 : 0, 0);
    run.currallowtotal = 0;
    clearAmounts();
    run.readdone = N;
    ctx().foundflag = N;
    // The print mark of his row starts as "N" for every employee, as the row writer leaves it,
    // never as whatever the session held before the first one.
    ctx().repprint = N;
}

namespace {

// The one amount of a report (the roundings, the basic salary) into rowamt1, selecting the
// employees who have it.
void oneAmountRule(Amt a)
{
    if (A(a) != 0) {
        row(1) += A(a);
        select();
    }
}

} // namespace

void periodaccum()
{
    const CommonReport* rep = commonReport(ctx().reportno);
    if (rep && rep->periodrule)
        rep->periodrule();
}

// ---- readers -----------------------------------------------------------------------------------

namespace {

// The pay data of the run, read once for the whole company when the walk starts (one statement
// instead of one per employee), kept per employee as the amounts that are not 0. The run writes
// neither table, so what is kept stays what the tables hold.
struct SparseRead {
    int period = 0;
    int first = 0, count = 0;       // its amounts in RunReads::amounts
    int times = 1;                  // the periods a summed read stands for (periodsInRead())
    std::array<double, 6> keep{};   // t1amt1 .. t1amt5 when the run reads the converted amounts
};
// The pay-master rows the walk of the run wrote ("ppt|number").
QSet<QString>& writtenRows()
{
    static thread_local QSet<QString> rows;
    return rows;
}
// True when the walk has cleared the marks of the rows it did not write itself (from the rows it
// held), so that clearOtherMarks() has nothing left to do.
bool& otherMarksCleared()
{
    static thread_local bool cleared = false;
    return cleared;
}

struct RunReads {
    bool loaded = false;
    bool walking = false;   // inside the master walk: reads come from the company-wide read
    QHash<QString, std::vector<SparseRead>> byEmployee;
    std::vector<std::pair<Amt, double>> amounts;   // the amounts of every read, one after another
};
RunReads& runReads()
{
    static thread_local RunReads reads;
    return reads;
}



// The amounts a report's rule reads, where the rule is known to read only these (the walk then
// reads only their columns); every amount for any other report. The pension and NEC rules read
// the net salary only under the company's net-salary switch (or an agricultural council), the
// US$ salary only in a period paid in both currencies, and the pension columns of their own fund
// alone: the columns of what they do not read are not fetched.
std::optional<std::vector<Amt>> amountsOfReport(int r)
{
    const CommonReport* rep = commonReport(r);
    if (rep && rep->amounts)
        return rep->amounts();
    return std::nullopt;
}

// The pension reports (4, 8 and 10) over past periods whose rule adds, for every period with a
// contribution, the contributions and the master salary, nothing that depends on the period: no
// net salary (the net-salary switch), no US$ salary at a rate (a period paid in both currencies),
// no converted 2024 history, not 2024's local fund. The history is then read summed per
// employee, with the number of periods that have a contribution: one row per employee instead
// of one per period, the same sums to the cent.
bool pensionSums(int r)
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    const CommonReport* rep = commonReport(r);
    return rep && rep->pensionsums && c.callmode == QLatin1String("P") && c.p7flag41 != Y && run.rtgsconvert != Y
           && !(rep->fund2024 && run.pension2024 == Y) && !twoCurrencyRange();
}

void loadReads(bool mtd)
{
    Context& c = ctx();
    RunReads& reads = runReads();
    reads.byEmployee.clear();
    reads.amounts.clear();
    std::vector<Amt> order;
    QString cols = readerColumns(mtd, order);
    if (const auto only = amountsOfReport(c.reportno)) {
        // Only the columns of the report's amounts (the salary and net of a period read come from
        // the month-to-date record or the master record all the same).
        QStringList kept;
        std::vector<Amt> keptOrder;
        for (const AmtSource& src : amountSources()) {
            const bool wanted = std::find(only->begin(), only->end(), src.amt) != only->end()
                                || (mtd && (src.amt == Amt::salary || src.amt == Amt::net));
            const char* col = mtd ? src.mtd : src.tran;
            if (wanted && *col) {
                kept << QLatin1String(col);
                keptOrder.push_back(src.amt);
            }
        }
        order = keptOrder;
        cols = kept.isEmpty() ? QStringLiteral("0") : kept.join(QStringLiteral(", "));
        if (kept.isEmpty())
            order.clear();
    }
    // The converted work amounts of the history (n592rdtranamts), read with the rest.
    const bool keep = !mtd && commonrun().rtgsconvert == Y;
    const QString keepcols = keep ? QStringLiteral(", t1amt1, t1amt2, t1amt3, t1amt4, t1amt5") : QString();
    const int keepfirst = 2 + int(cols.count(QLatin1Char(',')) + 1);
    // A report whose rule only selects (an amount it tests not 0 in any period of the range)
    // needs no period apart nor the amounts themselves: one line per employee with his last
    // period and one mark, 1 when an amount the rule tests is not 0 in one of his periods, else
    // 0, kept as the first of those amounts (the rule reads nothing else of them).
    // Report 3's layout sums the same rows per employee: its sums are read here too, and kept.
    const CommonReport* rep = commonReport(c.reportno);
    const bool grouped = !mtd && !keep && rep && rep->selectsby && !order.empty();
    // The pension reports' sums, and the periods that have a contribution of the report's fund.
    const bool summed = !mtd && !keep && !grouped && pensionSums(c.reportno) && !order.empty();
    QString summedcols;
    if (summed) {
        const QString go = rep->secondfund ? QStringLiteral("t1pension2e <> 0 or t1pension2c <> 0")
                                            : QStringLiteral("t1pensione <> 0 or t1pensionc <> 0 or t1penue <> 0 or t1penuc <> 0");
        summedcols = QStringLiteral(", sum(case when ") + go + QStringLiteral(" then 1 else 0 end)");
        for (const QString& col : cols.split(QStringLiteral(", ")))
            summedcols += QStringLiteral(", sum(") + col + QLatin1Char(')');
    }
    QString groupedcols;
    QStringList layoutsums;
    if (grouped) {
        const std::vector<Amt> tested = rep->selectsby();
        QStringList tests;
        std::vector<Amt> mark;
        for (const AmtSource& src : amountSources())
            if (*src.tran && std::find(tested.begin(), tested.end(), src.amt) != tested.end()) {
                tests << QLatin1String(src.tran) + QStringLiteral(" <> 0");
                if (mark.empty())
                    mark.push_back(src.amt);
            }
        // A null amount is no amount (as the largest size of the periods left it out).
        groupedcols = tests.isEmpty() ? QStringLiteral(", 0")
                                      : QStringLiteral(", max(case when ") + tests.join(QStringLiteral(" or ")) + QStringLiteral(" then 1 else 0 end)");
        order = mark.empty() ? std::vector<Amt>{Amt::pensione} : mark;
        if (rep->layoutsums) {
            layoutsums = rep->layoutsums();
            groupedcols += QStringLiteral(", ") + layoutsums.join(QStringLiteral(", "));
        }
    }
    CommonRun& run = commonrun();
    run.rangesums.clear();
    run.rangesumskind.clear();
    run.rangesumsof.clear();
    // The history period by period, many narrow rows: handed over sixteen to a fetch where its
    // columns are the table's own (db/batchedrows.h).
    const QString periodcols = historyColumns(cols) + keepcols;
    BatchedSelect periods{QStringLiteral("qvtran"), (QStringLiteral("t1number, t1period, ") + periodcols).split(QStringLiteral(", ")),
                          QStringLiteral("t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?"),
                          {QStringLiteral("t1comp"), QStringLiteral("t1year"), QStringLiteral("t1period"), QStringLiteral("t1period")}};
    const bool batched = !mtd && !summed && !grouped && periods.plain();
    QSqlQuery q = batched ? dm().ibquorin.exec(periods.statement(), {c.c2comp, c.viewyear, c.fromperiod, c.toperiod})
                : mtd ? dm().ibquorin.exec(QStringLiteral("select m3number, 0, ") + cols + QStringLiteral(" from qvmtd where m3comp = ?"),
                                           {c.c2comp})
                      : summed  ? dm().ibquorin.exec(QStringLiteral("select t1number, max(t1period)") + summedcols
                                                         + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                                                          "and t1period <= ? group by t1number"),
                                                     {c.c2comp, c.viewyear, c.fromperiod, c.toperiod})
                      : grouped ? dm().ibquorin.exec(QStringLiteral("select t1number, max(t1period)") + groupedcols
                                                         + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                                                          "and t1period <= ? group by t1number"),
                                                     {c.c2comp, c.viewyear, c.fromperiod, c.toperiod})
                                : dm().ibquorin.exec(QStringLiteral("select t1number, t1period, ") + periodcols
                                                         + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                                                          "and t1period <= ?"),
                                                     {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    // The values are read from the driver's buffers as numbers. The rows of one employee mostly
    // come one after another: his number is made text and his list looked up once for them.
    BatchedRows rows(q, batched ? &periods : nullptr);
    QByteArray lastBytes;
    QString number;
    std::vector<SparseRead>* last = nullptr;
    // The amounts follow the count of a summed read.
    const int amountsfirst = summed ? 3 : 2;
    while (rows.next()) {
        SparseRead rd;
        rd.period = rows.toInt(1);
        rd.first = int(reads.amounts.size());
        if (summed)
            rd.times = rows.toInt(2);
        for (size_t i = 0; i < order.size(); ++i) {
            const double v = rows.toDouble(int(i) + amountsfirst);
            if (v != 0)
                reads.amounts.emplace_back(order[i], v);
        }
        if (keep)
            for (int k = 1; k <= 5; ++k)
                rd.keep[size_t(k)] = rows.toDouble(keepfirst + k - 1);
        rd.count = int(reads.amounts.size()) - rd.first;
        const QByteArrayView raw = rows.bytes(0);
        if (!last || raw.size() != lastBytes.size() || std::memcmp(raw.data(), lastBytes.constData(), size_t(raw.size())) != 0) {
            number = rows.toString(0);
            lastBytes = raw.toByteArray();
            last = &reads.byEmployee[numberKey(number)];
        }
        if (!layoutsums.isEmpty()) {
            std::vector<double> sums(size_t(layoutsums.size()));
            for (qsizetype i = 0; i < layoutsums.size(); ++i)
                sums[size_t(i)] = rows.toDouble(int(2 + order.size() + i));
            run.rangesums.insert(numberKey(number), std::move(sums));
        }
        last->push_back(rd);
    }
    // A read that ended on an error is no read of the year: the run stops on it.
    if (rows.failed())
        throw DbError(rows.errorText());
    // Each employee's periods in order: sorted here, per employee, rather than by the server over
    // the whole range (one row per period and employee, so the order is the period's).
    if (!mtd)
        for (std::vector<SparseRead>& periods : reads.byEmployee)
            std::sort(periods.begin(), periods.end(), [](const SparseRead& a, const SparseRead& b) { return a.period < b.period; });
    if (!layoutsums.isEmpty()) {
        run.rangesumskind = request().menuoption == Y ? QStringLiteral("E") : QStringLiteral("C");
        run.rangesumsof = rangeSumsKey();
    }
    reads.loaded = true;
}

const std::vector<SparseRead>& readsOf(const QString& number)
{
    static const std::vector<SparseRead> none;
    const RunReads& reads = runReads();
    const auto it = reads.byEmployee.constFind(numberKey(number));
    return it == reads.byEmployee.cend() ? none : it.value();
}

void takeRead(const SparseRead& rd, CommonRun& run)
{
    run.amt.fill(0);
    const std::vector<std::pair<Amt, double>>& amounts = runReads().amounts;
    for (int i = rd.first; i < rd.first + rd.count; ++i)
        run.amt[size_t(amounts[size_t(i)].first)] = amounts[size_t(i)].second;
}
void takeRead(const SparseRead& rd) { takeRead(rd, commonrun()); }

// The employee's month-to-date amounts, all 0 without a record: from the walk's company-wide
// read, or read for him alone outside a walk.
void readcurrentinto()
{
    Context& c = ctx();
    if (!runReads().walking) {
        clearAmounts();
        std::vector<Amt> order;
        const QString cols = readerColumns(true, order);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + cols + QStringLiteral(" from qvmtd where m3comp = ? and m3number = ?"),
                                         {c.c2comp, c.m1number});
        if (q.next())
            for (size_t i = 0; i < order.size(); ++i)
                A(order[i]) = q.value(int(i)).toDouble();
        return;
    }
    if (!runReads().loaded)
        loadReads(true);
    const std::vector<SparseRead>& reads = readsOf(c.m1number);
    if (reads.empty())
        clearAmounts();
    else
        takeRead(reads.front());
}

void currentreader()
{
    Context& c = ctx();
    if (!runReads().loaded)
        loadReads(true);
    const std::vector<SparseRead>& reads = readsOf(c.m1number);
    if (reads.empty())
        clearAmounts();
    else
        takeRead(reads.front());
    A(Amt::medaidtot) = A(Amt::medaide) + A(Amt::medaiddep);
    c.viewperiod = c.c2period;
    periodaccum();
    const CommonReport* rep = commonReport(c.reportno);
    if (c.willprint == Y && rep && rep->rowtotalcurrent)
        row(2) = row(3) + row(4);
}

void periodreader()
{
    Context& c = ctx();
    // Outside the walk (one employee's check) the range of this call is read afresh.
    if (!runReads().loaded || !runReads().walking)
        loadReads(false);
    // The run's state is looked up once for all his periods, not once per amount.
    CommonRun& run = commonrun();
    for (const SparseRead& rd : readsOf(c.m1number)) {
        takeRead(rd, run);
        // What the history does not keep comes from the employee's master record.
        run.amt[size_t(Amt::salary)] = c.m1salary;
        run.amt[size_t(Amt::net)] = c.m1net;
        run.amt[size_t(Amt::nettime)] = c.m1nettime;
        for (int k = 1; k <= 5; ++k)
            run.keepamt[size_t(k)] = rd.keep[size_t(k)];
        c.viewperiod = rd.period;
        periodsInRead() = rd.times;
        struct OnePeriod {
            ~OnePeriod() { periodsInRead() = 1; }
        } onePeriod;
        periodaccum();
    }
    const CommonReport* rep = commonReport(c.reportno);
    if (c.willprint == Y && rep && rep->rowtotalpast)
        row(2) = row(3) + row(4);
}

} // namespace

// Report 19 over past periods: the history of the range, then the year's allowance and deduction
// rows, and the employee selected by their differences.
void compareperiodsrecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    run.readdone = N;
    c.willprint = N;
    if (!runReads().loaded || !runReads().walking)
        loadReads(false);
    const bool read = !readsOf(c.m1number).empty();
    periodreader();
    if (!read)
        return;
    ytdallowrecord();
    ytddednrecord();
    c.willprint = N;
    if (compareSelects(comparediffs(), yes(run.boxes.boxes.cmball), run.boxes.boxes.cmbsalary != QLatin1String("No")))
        c.willprint = Y;
}

void readcurrentamounts() { readcurrentinto(); }

void b16checkrec()
{
    const Context& c = ctx();
    const CommonReport* rep = commonReport(c.reportno);
    if (rep && rep->record)
        rep->record(c.callmode == QLatin1String("P"));
}

// ---- set-up and accumulation -------------------------------------------------------------------

namespace {

// Report and scope whose preparation runs the accumulation.
bool accumulates(int r)
{
    const Context& c = ctx();
    const CommonReport* rep = commonReport(r);
    return !rep || !rep->accumulates || rep->accumulates(c.callmode == QLatin1String("C"), c.callmode == QLatin1String("P"));
}

// The range filter of the selection rules: the pay points of the range, the pay-master filter,
// the employee range.
void rangeFilter()
{
    Context& c = ctx();
    e05pptrange();
    c.filtertext = pmasterFilterText(c.reportno);
    commonrun().currentfilter = c.filtertext;
    e39emplprange();
    // The payroll summary, its Net / NSSA / NEC form and the personnel summary read the main
    // pay-master view: the same selection stands on it, or they would list every row of the table
    // whatever the ranges and the report's condition (a chosen council among them).
    const CommonReport* rep = commonReport(c.reportno);
    if (rep && rep->mainview)
        applyFilter(&dm().qvpmastertbl, dm().qvpmasterptbl.filter());
}

void applyTranFilter()
{
    Context& c = ctx();
    c.filtertext = tranFilterText(c.reportno, c.filtertext);
    commonrun().trantext = c.filtertext;
}

// The load's repairs of the current employee's master row, written by the row's key in one
// statement (a column repaired twice takes the later value), not one write of the row per column.
// The grade written, when it was repaired, is put in `grade`.
void writeMasterRepairs(Table& master, QString* grade = nullptr)
{
    const MasterRepairs repairs = takemasterrepairs();
    if (repairs.isEmpty())
        return;
    const QVariant comp = master.field("m1comp").asString(), number = master.field("m1number").asString();
    Database& db = dm().ibquorin;
    const TableMeta& meta = db.meta(QStringLiteral("QVMASTER"));
    std::vector<std::pair<QLatin1String, QVariant>> set;
    set.reserve(size_t(repairs.size()));
    for (const auto& [column, value] : repairs) {
        const QLatin1String name(column);
        const int i = meta.find(name);
        if (i < 0)
            throw DbError(QStringLiteral("QVMASTER has no column ") + name);
        QVariant fitted = valueForColumn(meta.columns[size_t(i)], value, name);
        const auto same = std::find_if(set.begin(), set.end(), [&](const auto& s) { return s.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (same != set.end())
            same->second = std::move(fitted);
        else
            set.emplace_back(name, std::move(fitted));
    }
    QString sql = QStringLiteral("update qvmaster set ");
    for (size_t k = 0; k < set.size(); ++k)
        sql += (k ? QStringLiteral(", ") : QString()) + set[k].first + QStringLiteral(" = ?");
    sql += QStringLiteral(" where m1comp = ? and m1number = ?");
    QSqlQuery& q = db.prepared(sql);
    int b = 0;
    for (const auto& [name, value] : set)
        q.bindValue(b++, value);
    q.bindValue(b++, comp);
    q.bindValue(b, number);
    if (!q.exec())
        throw DbError(q.lastError().text() + QLatin1Char('\n') + q.lastQuery());
    q.finish();
    if (grade)
        for (const auto& [name, value] : set)
            if (name.compare(QLatin1String("m1grade"), Qt::CaseInsensitive) == 0)
                *grade = value.toString();
}

// Reports whose walk reads no column of the master row beyond those of the employee's load: the
// record check is the period reader alone (or, for reports 1 and 22, the PAYE rows), and nothing
// of the walk edits the row through the cursor.
bool walkReadsLoadOnly(int r)
{
    const CommonReport* rep = commonReport(r);
    return amountsOfReport(r).has_value() || (rep && rep->payerows);
}

// The master walk.
bool b11accummaster()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    run.emptyrun = Y;
    run.pdfcount = 0;
    run.printcount = 0;
    run.compeftotal = 0;
    runReads() = RunReads{};
    runReads().walking = true;
    writtenRows().clear();
    otherMarksCleared() = false;
    struct ReadsDone {
        ~ReadsDone() { runReads() = RunReads{}; }
    } readsDone;
    // The walk goes in the order of the employees' key, which the server reads by its index, not
    // in the cursor's own order (by identity number), for which it sorts every whole master record
    // first; the order of the walk changes no row it writes. The cursor's order is given back
    // after the walk, the cursor closed so that nothing is read again for it.
    // For a report whose record check reads nothing of the master row but what the load reads,
    // the cursor reads only the columns of the walk's load (e52walkfields: what the range check,
    // the record checks, the period rules and the row writer read); its own columns are given
    // back with its order.
    struct OrderBack {
        Table& m = dm().qvmastertbl;
        QString order = m.indexFieldNames();
        QStringList declared = m.declaredFields();
        bool narrowed = false;
        ~OrderBack()
        {
            try {
                if (m.isActive() && m.state() == TableState::Browse)
                    m.close();
                m.setIndexFieldNames(order);
            } catch (const DbError&) {
                // An open edit of the cursor is left to the run's rollback; its order stays.
            }
            // A narrowed walk edits nothing through the cursor; should an edit be open all the
            // same, the failed run's rollback drops it anyway.
            if (narrowed)
                m.setDeclaredFields(declared);
        }
    } orderBack;
    if (orderBack.m.isActive() && orderBack.m.state() == TableState::Browse)
        orderBack.m.close();
    orderBack.m.setIndexFieldNames(QStringLiteral("M1COMP;M1NUMBER"));
    // The PAYE walk: its layout prints the grade, identity number and TIN of each employee listed,
    // which the walk holds as it reads his row (the layout would otherwise read every master row
    // again); its record check reads the employee's number alone and its row writer the pay point
    // and names: the cursor reads those and what the load repairs, not the salary and currency
    // columns of the other reports' walks.
    const CommonReport* rep = commonReport(c.reportno);
    const bool payeWalk = rep && rep->payewalk;
    bool holdMasterFields = payeWalk;
    PayeMasterFields& masterFields = payemasterfields();
    masterFields = PayeMasterFields{};
    masterFields.comp = c.c2comp;
    if (walkReadsLoadOnly(c.reportno) && !orderBack.m.isActive()) {
        orderBack.narrowed = true;
        QStringList columns = payeWalk ? e52payewalkcolumns() : e52walkcolumns();
        if (holdMasterFields)
            columns << QStringLiteral("m1idno") << QStringLiteral("m1tinno");
        orderBack.m.setDeclaredFields(columns);
    }
    holdMasterFields = holdMasterFields && orderBack.m.hasField(QStringLiteral("m1idno")) && orderBack.m.hasField(QStringLiteral("m1tinno"));
    // The pay-master rows are written by the row writer alone in such a walk: it holds the stored
    // rows and leaves a row that holds its values already (a run repeated, an employee not
    // selected either time) as it is.
    struct RowsHeld {
        bool on = false;
        ~RowsHeld()
        {
            if (on)
                holdpmasterrows(false);
        }
    } rowsHeld;
    if (walkReadsLoadOnly(c.reportno)) {
        rowsHeld.on = true;
        holdpmasterrows(true);
    }
    // Master filter: current employees of the ranges for scope "C", the year's otherwise.
    dm().qvpmastertbl.setFiltered(false);
    if (rep && rep->masterfilter && rep->masterfilter()) {
        // The report's own.
    } else if (c.callmode == QLatin1String("C")) {
        e33fpptandmaster();
    } else {
        e32filterpptman();
    }
    e01filterppt();
    e00readppts();
    Table& m = dm().qvmastertbl.ensureOpen();
    // The cost centres an employee's load looks up (the first one, for a missing cost centre or
    // grade) are read once for the walk, as in the pay run's loop, not once per employee.
    holdcostcentres(true);
    struct CostCentresHeld {
        ~CostCentresHeld() { holdcostcentres(false); }
    } costCentresHeld;
    // So are the company's first records that a load takes for a missing grade: the walk writes
    // no pay point, grade or cost centre.
    holdfirstrecords(true);
    struct FirstRecordsHeld {
        ~FirstRecordsHeld() { holdfirstrecords(false); }
    } firstRecordsHeld;
    for (m.first(); !m.eof(); m.next()) {
        // The repairs the walk's load writes back to the employee's master row (a pay point or
        // grade put right, a missing cost centre or pension number) are written by the row's
        // key, not posted through the walking cursor, which would read the row back after each.
        // Loads that a record check makes for itself post theirs as ever.
        {
            const MasterRepairsHeld held;
            if (orderBack.narrowed && payeWalk)
                e52payewalkfields();
            else if (orderBack.narrowed)
                e52walkfields();
            else
                e52masterfields();
        }
        if (holdMasterFields) {
            // The grade as stored once the repair below is written.
            QString grade = m.field("m1grade").asString();
            writeMasterRepairs(m, &grade);
            masterFields.rows.insert(numberKey(m.field("m1number").asString()),
                                     {grade.trimmed(), m.field("m1idno").asString().trimmed(), m.field("m1tinno").asString().trimmed()});
        } else {
            writeMasterRepairs(m);
        }
        if (c.m1number == QLatin1String("99999") && !(rep && rep->companyrow))
            continue;
        progress().breathe();
        ++run.pdfcount;
        clearaccumulators();
        c.m1whyleft.clear();
        e100checkrange();
        if (c.willprint == QLatin1String("R"))
            b16checkrec();
        // The employee is counted and his pay-master row written.
        c.c7ppt = c.m1ppt;
        if (c.willprint == Y) {
            run.emptyrun = N;
            ++run.printcount;
        }
        if (c.willprint != Y && c.willprint != N)
            c.willprint = N;
        rowToWorkValues();
        writtenRows().insert(numberKey(c.c7ppt) + QLatin1Char('|') + numberKey(c.m1number));
        // The row writer has told the operator which row it could not write.
        if (!e02fmedaid())
            throw FailureShown{kPostingErrorEmployee + c.m1number};
    }
    e04updateppt();
    // The marks of the rows the walk did not write are cleared from the rows it holds, while it
    // holds them, rather than read again.
    if (rowsHeld.on)
        otherMarksCleared() = unmarkheldrows(writtenRows());
    return true;
}

// Every print mark of the company's pay masters that the walk did not write is cleared.
void clearOtherMarks()
{
    Context& c = ctx();
    QSet<QString>& written = writtenRows();
    if (otherMarksCleared()) {
        otherMarksCleared() = false;
        written.clear();
        return;
    }
    if (written.isEmpty()) {
        n490resetfmedaid();
        return;
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = ? and p5fmedaid <> 'N'"),
                                     {c.c2comp});
    QList<std::pair<QString, QString>> others;
    while (q.next()) {
        const QString ppt = q.value(0).toString(), number = q.value(1).toString();
        if (!written.contains(numberKey(ppt) + QLatin1Char('|') + numberKey(number)))
            others.append({ppt, number});
    }
    q.finish();
    for (const auto& [ppt, number] : others)
        dm().ibquorin.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ? and p5ppt = ? and p5number = ?"),
                           {c.c2comp, ppt, number});
    written.clear();
}

// Report 45: the pay masters of the employees who left before the viewed year, and their history
// rows of that year.
void leaverfilter()
{
    Context& c = ctx();
    c.filtertext = leaverFilterText(c.viewyear);
    c.p7flag1 = QStringLiteral("P");
    e24filteraornpmaster();
    applyFilter(&dm().qvtranptbl, withCompany(leaverTranFilterText(c.viewyear), QStringLiteral("t1")));
}

bool inScope(const char* scope) { return ctx().callmode == QLatin1String(scope); }
bool scopeCurrent() { return inScope("C"); }
bool scopePast() { return inScope("P"); }

// In cost-centre order (the company's switch and the run's box) over the current period.
bool costCentreOrder()
{
    const Context& c = ctx();
    return c.q1flag87 == Y && request().pptorder == Y && c.callmode == QLatin1String("C");
}

// The pay points with control totals and the pay masters of the ranges, in cost-centre order.
void costCentreSelection()
{
    Context& c = ctx();
    c.kindletter = QStringLiteral("C");
    e115checkcontrolppts();
    c.filtertext = pmasterFilterText(c.reportno);
    commonrun().currentfilter = c.filtertext;
    c.p7flag1 = N;
    c.pptrangeon = Y;
    c.emprangeon = Y;
    e43filterpmaster();
}

// The pay points of the range and every pay master of the run.
void payPointsAndStaff()
{
    e07okppt();
    e41filterallpmasterp();
}

// The pay points with control totals of the code's kind (`kind`), every pay master of the run.
void controlPayPoints(const char* kind)
{
    ctx().kindletter = QLatin1String(kind);
    e115checkcontrolppts();
    e41filterallpmasterp();
}

// The year's pay masters of the staff with the code (`code` of the kind `kind`) in the control
// totals, and their history.
void yearCodeSelection(const char* kind, int code)
{
    Context& c = ctx();
    c.staffscope = Y;
    c.p7flag1 = QStringLiteral("P");
    c.kindletter = QLatin1String(kind);
    c.dedncode = code;
    e115checkcontrolppts();
    e23filterytdpmaster();
    applyTranFilter();
    z31tranpfilter();
}

// A pension fund over a range with US$ in use: the staff of the pension codes' pay points.
void usdFundSelection()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    c.staffscope = Y;
    c.kindletter = QStringLiteral("D");
    c.dedncode = 90;
    run.usdcode = 84;
    run.secondcode = 88;
    e115checkcontrolppts();
    c.filtertext.clear();
    e39emplprange();
    applyTranFilter();
}

// The pay points of the run checked, every pay master of the run.
void checkedPayPoints()
{
    e15payptcheck();
    e41filterallpmasterp();
}

// The year's staff of the pay points and their history.
void yearStaffHistory()
{
    Context& c = ctx();
    e07okppt();
    c.staffscope = Y;
    e41filterallpmasterp();
    c.filtertext.clear();
    z31tranpfilter();
}

// The history of the range: every pay master of the run (`allStaff`) or those of the employee
// range (of the chosen council, with `council` and the "specific" box).
void historySelection(bool allStaff, bool council)
{
    Context& c = ctx();
    const CommonRun& run = commonrun();
    if (c.viewyear == c.c2taxyear)
        e15payptcheck();
    c.filtertext.clear();
    if (allStaff) {
        e41filterallpmasterp();
    } else {
        if (council && yes(run.boxes.boxes.cmbnec))
            c.filtertext = QStringLiteral(" p5empnec = ") + quoted(run.chosennec);
        e39emplprange();
    }
    applyTranFilter();
    z31tranpfilter();
}

// The pay points and every pay master of the run, with the history's filter (narrowing the
// history table too with `tranTable`).
void staffHistory(bool tranTable)
{
    Context& c = ctx();
    e07okppt();
    e41filterallpmasterp();
    c.filtertext.clear();
    applyTranFilter();
    if (tranTable)
        z31tranpfilter();
}

// The selection rules after the accumulation: the tables narrowed to what the layout prints.
void selectionRules()
{
    const CommonReport* rep = commonReport(ctx().reportno);
    if (rep && rep->selection)
        rep->selection();
}

bool controlRowOf(int code)
{
    Context& c = ctx();
    const QVariant n = dm().ibquorin.scalar(
        QStringLiteral("select count(*) from qvcontrol where c6comp = ? and c6taxyear = ? and c6period = ? and c6ppt >= ? "
                       "and c6ppt <= ? and c6ppt <> '999' and c6dcode = ?"),
        {c.c2comp, c.c2taxyear, c.c2period, c.fromppt, c.toppt, code});
    return n.toInt() > 0;
}

// The funeral deduction: 124 when code 86 is kept in US$, else 86.
int funeralCode()
{
    const QVariant flag = dm().ibquorin.scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = ? and d1dedn = 86"),
                                               {ctx().c2comp});
    return flag.toString().trimmed() == Y ? 124 : 86;
}

// The current-code check of scope "C": the report's codes (the first is the run's), which the
// period's control totals must have where the report says so.
bool currentCodeCheck()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    const CommonReport* rep = commonReport(c.reportno);
    if (!rep || !rep->codes)
        return true;
    const std::vector<std::pair<int, QString>> codes = rep->codes();
    if (codes.empty())
        return true;
    c.dedncode = codes.front().first;
    run.codename = codes.front().second;
    if (!rep->codesneeded)
        return true;
    for (const auto& [code, name] : codes)
        if (controlRowOf(code)) {
            c.dedncode = code;
            run.codename = name;
            return true;
        }
    run.anyrows = N;
    run.message = codes.size() == 1 ? QStringLiteral("No Deductions for Code ") + QString::number(codes.front().first) + QLatin1Char(' ')
                                          + codes.front().second + QStringLiteral(" in this Current Pay Period")
                                    : QStringLiteral("No Deductions for This Code in this Current Pay Period");
    return false;
}

// The company's own values that a run changes for itself: the currency mode and grey-market rate,
// and the calendar values of the period the run reads.
struct ContextKept {
    Context& c = ctx();
    QString p7flag122 = c.p7flag122;
    double q1greyrate = c.q1greyrate;
    QString c3finalfds = c.c3finalfds, c3zfinalfds = c.c3zfinalfds, c3lastpayrun = c.c3lastpayrun, c3currency = c.c3currency,
            c3sem = c.c3sem, codatepayday = c.codatepayday;
    double c3crossrate = c.c3crossrate, convrate = c.convrate;
    int backperiod = c.backperiod, viewperiod = c.viewperiod;
    bool periodToo = false;   // the viewed period too (the dispatch's own)
    ~ContextKept()
    {
        c.p7flag122 = p7flag122;
        c.q1greyrate = q1greyrate;
        c.c3finalfds = c3finalfds;
        c.c3zfinalfds = c3zfinalfds;
        c.c3lastpayrun = c3lastpayrun;
        c.c3currency = c3currency;
        c.c3sem = c3sem;
        c.codatepayday = codatepayday;
        c.c3crossrate = c3crossrate;
        c.convrate = convrate;
        c.backperiod = backperiod;
        if (periodToo)
            c.viewperiod = viewperiod;
    }
};

// A run over past periods of 2024.
bool pastOf2024()
{
    const Context& c = ctx();
    return c.callmode == QLatin1String("P") && c.viewyear == 2024;
}

// The 2024 history of a report over past periods: the work amounts of the range cleared and filled
// with what the report prints (`kind` in the caption), in ZWG where a period was paid in ZWL; the
// fund's own amounts converted too with `fundconvert`.
void restate2024(const char* kind, bool fundconvert = true)
{
    Context& c = ctx();
    if (!pastOf2024())
        return;
    progress().setCaption(QStringLiteral("Resetting t1amts"));
    n542cleart1amts();
    progress().setCaption(QStringLiteral("Converting ") + QLatin1String(kind));
    convertSwitches().fundconvert = yn(fundconvert);
    const int viewperiod = c.viewperiod;
    n545convertrtgs();
    c.viewperiod = viewperiod;
    progress().setCaption(QStringLiteral("Conversion of t1amts complete"));
}

// The switch of the reports that read the converted 2024 history: past periods of 2024 while the
// old local currency was in use that year, once the company pays with ZiG.
QString rtgsConvertSwitch(int r)
{
    Context& c = ctx();
    const CommonReport* rep = commonReport(r);
    if (!pastOf2024() || !rep || !rep->rtgsconvert || !zigPaid2024())
        return N;
    const QString anyrows = c.anyrows, anycotots = c.anycotots;
    a169anyrtgs();
    bool inuse = c.anyrows == Y;
    if (!inuse) {
        a171anycotots();
        inuse = c.anycotots == N && c.p7flag122 != QLatin1String("A");
    }
    c.anyrows = anyrows;
    c.anycotots = anycotots;
    return yn(inuse);
}

} // namespace

bool preparerun(const CommonRunBoxes& boxes)
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    run = CommonRun{};
    payemasterfields() = PayeMasterFields{};
    ContextKept kept;
    const int r = c.reportno;
    const CommonReport* rep = commonReport(r);
    writtenRows().clear();
    readoptions(boxes);
    request().currencychoice = currencyChoiceOf(r, boxes);
    request().pptorder = yn(yes(boxes.boxes.cmbpptorder));
    if (rep && rep->refusal) {
        run.message = rep->refusal();
        if (!run.message.isEmpty()) {
            dialogs().message(run.message);
            return false;
        }
    }
    if (c.callmode != QLatin1String("P")) {
        c.fromperiod = c.c2period;
        c.toperiod = c.c2period;
    }
    // Report 1 over a range reads the year's PAYE rows and the range's history sums on connections
    // of their own while the run goes on (payereads.h). The PAYE rows serve the walk alone: they go
    // when the run is prepared; the sums go too when it stops here.
    struct SeparateReadsEnd {
        bool prepared = false;
        ~SeparateReadsEnd()
        {
            if (prepared)
                droppayeytdread();
            else
                droppayereads();
        }
    } separateReads;
    try {
        RunTransaction tx;
        // Started once the transaction has committed what came before: they read what it reads.
        startpayereads();
        // The currency usage of the periods of the range.
        a312storenstusage();
        a303currentusd();
        run.usdused = c.rangeusage;
        if (rep && rep->history)
            rep->history(boxes);
        run.rtgsconvert = rtgsConvertSwitch(r);
        if (rep && rep->checks && !rep->checks(boxes)) {
            run.anyrows = N;
            return false;
        }
        run.anyrows = Y;
        if (c.callmode == QLatin1String("C") && !currentCodeCheck()) {
            dialogs().message(run.message);
            return false;
        }
        // startrun
        run.printcount = 0;
        run.emptyrun = N;
        run.smsgatewaydown = false;
        c.staffscope = c.callmode == QLatin1String("C") ? QStringLiteral("C") : Y;
        c.p7flag83 = QStringLiteral("A");
        // Its own set-up: the work tables of the report are emptied on this company's rows only.
        if (rep && rep->setup)
            rep->setup(boxes);
        // The print marks of the company's pay masters are cleared: those the walk writes get
        // the run's own mark, the others are cleared afterwards (a row is written once, not
        // cleared and then written again).
        if (accumulates(r) && !(rep && rep->walk && rep->walk(boxes)))
            b11accummaster();
        clearOtherMarks();
        e01filterppt();
        c.p7flag1 = QStringLiteral("P");
        selectionRules();
        const bool pptFile = payPointFileRun(r, c.callmode, c.printmode, boxes.cmbppt);
        const bool accountFile = rep && rep->accountfile && run.printcount > 0;
        tx.commit();
        // The master fields the walk held stand for the layout once the run is kept.
        payemasterfields().kept = payemasterfields().comp == c.c2comp && !payemasterfields().rows.isEmpty();
        // The run's files go in place only once its rows are kept: the pay-point spreadsheet,
        // and report 49's account file when anyone was paid; a file that cannot be written is
        // reported as the run's failure.
        if (pptFile) {
            QString error;
            if (!writePayPointFile(vars().outfilepath, &error))
                throw std::runtime_error((QStringLiteral("Cannot Create Excel  File ") + vars().outfilepath + QLatin1Char(' ') + error).toStdString());
            reportFileWritten(vars().outfilepath, true);
        }
        if (accountFile) {
            QString error;
            if (!writeAccountFile(vars().outfilepath, &error))
                throw std::runtime_error((QStringLiteral("There was a problem with creating this file ") + vars().outfilepath + QLatin1Char(' ') + error)
                                             .toStdString());
            reportFileWritten(vars().outfilepath);
        }
    } catch (const FailureShown& f) {
        run.anyrows = N;
        run.message = f.text;
        return false;
    } catch (const std::exception& e) {
        run.anyrows = N;
        run.message = QString::fromUtf8(e.what());
        dialogs().error(run.message);
        return false;
    }
    separateReads.prepared = true;
    return true;
}

// ---- dispatch ----------------------------------------------------------------------------------

namespace {
// Reports 5 and 6 in the run that wrote the pay-point spreadsheet.
bool payPointFileWritten()
{
    const Context& c = ctx();
    return payPointFileRun(c.reportno, c.callmode, c.printmode, commonrun().boxes.cmbppt);
}

bool scopeMatches(const QString& scope, const QString& callmode)
{
    if (scope.isEmpty())
        return true;
    if (scope == QLatin1String("notC"))
        return callmode != QLatin1String("C");
    if (scope == QLatin1String("notP"))
        return callmode != QLatin1String("P");
    return scope == callmode;
}

} // namespace

namespace {

// ---- the reports' rows: their pieces -------------------------------------------------------------

// A filter in parentheses; an empty one stays empty.
QString paren(const QString& f) { return f.isEmpty() ? f : QLatin1Char('(') + f + QLatin1Char(')'); }

// The pay-master filter of the PAYE reports (1, 22): every employee's row with "Print Staff with
// No PAYE" ("all" box "Yes"), otherwise only those with PAYE, as the captions "Includes Employees
// with Zero PAYE" and "Only Printed Staff paying PAYE" say.
const QString kAnyPaye = QStringLiteral("(p5paye <> 0) or (p5nstpaye <> 0)  or (p5paye = 0)or (p5nstpaye = 0)");
QString payeMasterFilter() { return paren(commonrun().allflag == Y ? kAnyPaye : QStringLiteral("(p5paye <> 0)or (p5nstpaye <> 0)  ")); }
// The PAYE of a period paid in both currencies stands in two columns (local and US$).
QString payeTranFilter() { return paren(commonrun().allflag == N ? QString() : QStringLiteral("(t1paye <> 0) or (t1nstpaye <> 0)")); }

// The employees with pay of any kind in the period.
QString activeMasterFilter()
{
    return paren(QStringLiteral("((p5gross <> 0) or (p5net <> 0)  or (p5paye <> 0) or (p5dedns <> 0) or (p5ben <> 0) or (p5anynts = ")
                 + quoted(Y) + QStringLiteral(")") + QStringLiteral(" or (p5odedns <> 0))"));
}
QString activeTranFilter()
{
    return paren(QStringLiteral("((t1gross <> 0) or (t1net <> 0)  or (t1paye <> 0) or (t1nstsalary <> 0) or (t1nstgross <> 0) or "
                                "(t1nstpaye <> 0) or (t1nstodedns <> 0) or (t1nstdedns <> 0) or (t1dedns <> 0) or (t1odedns <> 0))"));
}
QString paidTranFilter()
{
    return paren(QStringLiteral("((t1gross <> 0) or (t1net <> 0)  or (t1paye <> 0) or (t1nstpaye <> 0) or (t1dedns <> 0) or (t1odedns <> 0))"));
}

// A chosen council ("specific" box): only its members.
QString chosenNec()
{
    const CommonRun& run = commonrun();
    return yes(run.boxes.boxes.cmbnec) ? QStringLiteral(" and p5empnec = ") + quoted(run.chosennec) : QString();
}
// The members of a fund by the pay master's flag column ("p5fpension", ...).
QString memberFilter(const char* flag) { return paren(QLatin1String(flag) + QStringLiteral(" = ") + quoted(Y)); }
QString necMasterFilter() { return paren(QStringLiteral("p5fnec = ") + quoted(Y) + chosenNec()); }
QString necTranFilter() { return paren(QStringLiteral("((t1nece <> 0) or (t1necc <> 0)) ")); }
QString medicalMasterFilter()
{
    const CommonRun& run = commonrun();
    QString f = QStringLiteral("p5fmedical = ") + quoted(Y);
    if (yes(run.boxes.boxes.cmbnec))
        f += QStringLiteral(" and p5empmedaid = ") + quoted(run.chosenmedaid);
    return paren(f);
}
QString pensionTranFilter()
{
    QString f = QStringLiteral("((t1pensione <> 0) or (t1pensionc <> 0)");
    if (ctx().mixedcurrency)
        f += QStringLiteral("or (t1penue <> 0)") + QStringLiteral(" or (t1penuc <> 0)");
    return paren(f + QLatin1Char(')'));
}
// The history of 2024 restated (t1amt1 .. t1amt5) or the fund's own columns.
QString restatedTranFilter(const char* of2024, const char* own)
{
    return paren(QLatin1String(ctx().viewyear == 2024 ? of2024 : own));
}

// Report 2: the employees of the period (or of the final FDS run, by its PAYE filter), of the
// payment method chosen.
QString summaryMasterFilter()
{
    const Context& c = ctx();
    const QString qy = quoted(Y);
    QString f;
    if (c.c3finalfds != Y) {
        f = QStringLiteral("(p5herenow = ") + qy + QStringLiteral(")");
    } else {   // the final FDS run of the period
        f = QStringLiteral("(p5current = ") + qy + QStringLiteral(")");
        const QString& fds = commonrun().boxes.boxes.cmbfdsfilter;
        if (fds == QLatin1String("Just Positive"))
            f += QStringLiteral(" and ((p5paye > 0) or (p5nstpaye > 0))");
        else if (fds == QLatin1String("Just Negative"))
            f += QStringLiteral(" and ((p5paye < 0) or (p5nstpaye < 0))");
        else if (fds == QLatin1String("Just Non-Zero"))
            f += QStringLiteral(" and ((p5paye <> 0) or (p5nstpaye <> 0))");
    }
    f = paren(f);
    if (c.p7flag83 != QLatin1String("A") && !c.p7flag83.isEmpty())
        f += QStringLiteral(" and (p5pmethod = ") + quoted(c.p7flag83) + QStringLiteral(")");
    return f;
}
QString summaryTranFilter()
{
    const Context& c = ctx();
    // The final FDS run of one period: the parenthesis closes.
    if (c.fromperiod == c.toperiod && c.c3finalfds == Y)
        return paren(QStringLiteral("((t1nstpaye <> 0) or (t1paye <> 0) or (t1rtpaye <> 0))"));
    return activeTranFilter();
}

// Reports 47 and 48: the employees paid in the period (report 47 with the dual payment: those with
// an amount to transfer), of the payment method chosen.
QString paymentMasterFilter(bool transfer)
{
    const Context& c = ctx();
    QString f;
    if (transfer && c.p7flag99 == Y && c.p7flag83 != QLatin1String("C") && c.p7flag83 != QLatin1String("Q"))
        f = QStringLiteral("p6total1 > 0 ");
    else
        f = QStringLiteral("(p5current = ") + quoted(Y) + QStringLiteral(")");
    if (c.p7flag83 != QLatin1String("A"))
        f += QStringLiteral(" and p5pmethod = ") + quoted(c.p7flag83);
    return paren(f);
}

std::vector<Amt> nssaAmounts()
{
    std::vector<Amt> v{Amt::netsal, Amt::nssai, Amt::nssae, Amt::nssac, Amt::usdnssae, Amt::usdnssac, Amt::backpaysal, Amt::zwllvepay, Amt::wcifamt, Amt::usdwcifamt};
    // The US$ salary, short time, leave pay and back pay count only in a period paid otherwise
    // than in one currency alone (mode "N" local, "A" US$).
    if (anyPeriodOfRange([](const QString& mode) { return mode != N && mode != QLatin1String("A"); })) {
        v.push_back(Amt::nstsal);
        v.push_back(Amt::nststamt);
        v.push_back(Amt::usbackpay);
        v.push_back(Amt::usdlvepay);
    }
    return v;
}
// The period amounts of the employee: the history of the range, or the month-to-date record.
void plainRead(bool past)
{
    if (past)
        periodreader();
    else
        currentreader();
}
// With a chosen society (or council) only its members are read; the pay-master filter and the
// master filter have narrowed the councils' reports to them already.
void medaidMemberRead(bool past)
{
    const CommonRun& run = commonrun();
    if (!yes(run.boxes.boxes.cmbnec) || run.chosenmedaid.trimmed() == ctx().m1medaid.trimmed())
        plainRead(past);
}
void councilMemberRead(bool past)
{
    const CommonRun& run = commonrun();
    if (!yes(run.boxes.boxes.cmbnec) || run.chosennec.trimmed().compare(ctx().m1nec.trimmed(), Qt::CaseInsensitive) == 0)
        plainRead(past);
}
// Stores, the levies, days worked and arrears: the figures the run read for the company.
void listingRecord(int r)
{
    const CommonRun& run = commonrun();
    const auto f = run.listingfigures.constFind(numberKey(ctx().m1number));
    if (f != run.listingfigures.cend() && listingSelects(r, *f))
        select();
}

bool topCodesOpen() { return ctx().printmode == QLatin1String("E") ? exceldedns() : printdedns(); }

// ---- the reports' rows: their preparation and selection -------------------------------------------

using Boxes = const CommonRunBoxes&;

// The payment method of the box ("All" when none is chosen) for the run's pay-master filter.
void paymentMethodOfBox(Boxes boxes)
{
    request().pmethodcaption = boxes.cmbpmethod.isEmpty() ? QStringLiteral("All") : boxes.cmbpmethod;
    ctx().p7flag83 = paymentMethodLetter(request().pmethodcaption);
}
// The salary box's "print the salary" switch.
void salaryPrintOfBox(Boxes boxes) { commonrun().salaryprint = yn(yes(boxes.boxes.cmbsalary)); }
// The last three periods of the company.
void lastThreePeriods()
{
    const Context& c = ctx();
    commonrun().last3 = findlast3periods(c.c2comp, c.c2taxyear, c.c2period, c.p7flag87.trimmed() == Y, c.yearupdates);
}
// The medical-aid and scheme print marks of the work tables cleared.
void clearMedaidMarks()
{
    f110clmedaidprint();
    f111clmschemeprint();
}
// A work table of the run emptied of this company's rows.
void emptyWorkTable(const char* table, const char* compColumn)
{
    dm().ibquorin.exec(QStringLiteral("delete from ") + QLatin1String(table) + QStringLiteral(" where ") + QLatin1String(compColumn)
                           + QStringLiteral(" = ?"),
                       {ctx().c2comp});
}
// Stores, the levies, days worked and arrears: the figures the walk selects by.
void listingFiguresOfRun() { commonrun().listingfigures = listingFigures(ctx().reportno); }

// The loans: every pay master of the current period, the employee range over past periods.
void loanSelection()
{
    if (scopeCurrent()) {
        e41filterallpmasterp();
    } else {
        ctx().filtertext.clear();
        e39emplprange();
    }
}

// The pension funds 4, 10 and 64 over a range: with US$ in use the pension codes' pay points,
// else the year's staff and their history; the current period's range filter.
void fundSelection()
{
    if (scopePast() && commonrun().usdused != N)
        usdFundSelection();
    else if (scopePast())
        yearStaffHistory();
    else if (scopeCurrent())
        rangeFilter();
}

// The current period's selection: the pay points and staff the record selected, or the range.
void currentStaff()
{
    if (scopeCurrent())
        payPointsAndStaff();
}
void currentRange()
{
    if (scopeCurrent())
        rangeFilter();
}
// Past periods' selection: the history of the employee range, or of the staff of the pay points.
void pastHistory()
{
    if (scopePast())
        historySelection(false, false);
}
void pastStaffHistory()
{
    if (scopePast())
        staffHistory(true);
}
// The range of the current period, the history (historySelection()) over past periods.
auto rangeOrHistory(bool allStaff, bool council)
{
    return [allStaff, council] {
        if (scopeCurrent())
            rangeFilter();
        else if (scopePast())
            historySelection(allStaff, council);
    };
}

// Report 1 of the current period listed from the pay masters of the ranges without the walk: a
// local company with "Print Staff with No PAYE", or a US$ company without its PAYE switch.
bool payeFromMasters()
{
    const Context& c = ctx();
    return c.callmode == QLatin1String("C")
           && ((c.p7flag122 == N && commonrun().allflag == Y) || (c.p7flag122 == QLatin1String("A") && c.q1flag1 == N));
}

// The last three periods list the employees their record selected, whichever scope the menu
// opened them with (over a range the view would otherwise hold everyone; the CILL check would
// bury its differences among the staff paid none).
void lastThreeSelection()
{
    if (scopeCurrent() || scopePast())
        payPointsAndStaff();
}

// The deduction codes of the current-code check.
using Codes = std::vector<std::pair<int, QString>>;
Codes necCodes() { return {{92, QStringLiteral("NEC")}, {82, QStringLiteral("US$ NEC")}}; }
Codes medicalAidCodes() { return {{93, QStringLiteral("Medical Aid")}}; }
// The medical aid of the run's currency: the US$ code when the run lists US$.
Codes medicalAidCodesOfCurrency()
{
    return request().currencychoice == Y ? Codes{{83, QStringLiteral("US$ Medical Aid")}} : medicalAidCodes();
}

// The earnings and costs per employee are built by their layout choice (earncostlayouts.h).
auto byLayoutChoice(int reportno)
{
    return [reportno](const QString& callmode, const QString& cmbppt, const QString& printmode) {
        return earnCostLayout(reportno, callmode, ctx().p7flag122, yes(cmbppt) ? Y : N, N, printmode).built;
    };
}

std::vector<CommonReport> buildCommonReports()
{
    using L = std::vector<ScopeLayout>;
    using X = std::vector<ExcelLayout>;
    const QString C = QStringLiteral("C"), P = QStringLiteral("P"), any, other = QStringLiteral("else");
    const QString notC = QStringLiteral("notC"), notP = QStringLiteral("notP");
    // A spreadsheet row whose layout is not built yet: refused as not in this version before the run.
    auto later = [](const QString& scope, const char* layout) { return ExcelLayout{scope, QString(), QString::fromLatin1(layout), {}, false}; };
    // A spreadsheet row that runs nothing and says nothing.
    auto nothing = [](const QString& scope, const QString& ppt = {}) { return ExcelLayout{scope, ppt, QString(), {}, true}; };
    const QString currentPension = QStringLiteral("Current Pension Report"), pensionByPeriod = QStringLiteral("Pension Dedns by Period");
    const QString combined = QStringLiteral("Combined Payroll Summary"), ytdFuneral = QStringLiteral("YTD Funeral Insurance Report");
    const QString currMedaid = QStringLiteral("Current Medical Aid Contributions "), last3 = QStringLiteral("PAYE for last 3 Periods");
    const QString topCodes = QStringLiteral("Top 10 Allowances or Deductions"), zimra = QStringLiteral("Zimra PAYE Amounts");
    const QString last3allow = QStringLiteral("Specific Allowance for last 3 Periods"), payeBoth = QStringLiteral("YTD PAYE Both Currencies");
    auto notCurrent = [](bool current, bool) { return !current; };
    auto never = [](bool, bool) { return false; };
    return {
        {.reportno = 1, .currency = eitherCurrency, .payerows = true,
         .payewalk = true,
         .pmasterfilter = payeMasterFilter,
         .tranfilter = payeTranFilter,
         .periodrule = payerule,
         .record = [](bool) { ytdpayerecord(); },
         .accumulates = [](bool, bool) { return !payeFromMasters(); },
         .selection = [] {
             if (payeFromMasters())
                 rangeFilter();
             else if (scopeCurrent())
                 payPointsAndStaff();
             else if (scopePast())
                 historySelection(true, false);
         },
         .layouts = L{{any, kCurrentPayeTitle, [] { return choosepaye(); }}},
         .excel = X{{any, {}, kCurrentPayeTitle, [] { return choosepaye(); }}}},
        {.reportno = 2, .mainview = true,
         .companyrow = true,
         .pmasterfilter = summaryMasterFilter,
         .tranfilter = summaryTranFilter,
         .periodrule = summaryaccum,
         .record = plainRead,
         .accumulates = [](bool current, bool past) { return !(current || past); },
         .history = [](Boxes) {
             if (commonrun().usdused == Y || ctx().periodmode != QLatin1String("A"))
                 restate2024("Summary");
             if (scopePast())
                 postYearStaff();
         },
         .rtgsconvert = true,
         .setup = [](Boxes b) {
             paymentMethodOfBox(b);
             if (costCentreOrder())
                 n448costsused();
             salaryPrintOfBox(b);
         },
         .selection = [] {
             if (costCentreOrder())
                 costCentreSelection();
             else if (scopePast())
                 staffedPayPointsSelection();
             else if (scopeCurrent())
                 rangeFilter();
         },
         .layouts = L{{C, combined, [] { return printpayrollsummary(); }}, {P, kPeriodSummaryTitle, [] { return periodsummaryopen(); }}},
         .excel = X{{C, {}, combined, [] { return printpayrollsummary(); }},
                    {P, {}, kPeriodSummaryTitle, [] { return periodsummaryopen(); }},
                    later(notC, "Payroll Summary by Period")}},
        {.reportno = 3,
         .selectsby = [] { return stdDednSelectAmounts(request().menuoption == Y); },
         .layoutsums = [] { return stdDednRangeSums(request().menuoption == Y); },
         .tranfilter =
             [] {
                 return paren(request().menuoption == Y
                                  ? QStringLiteral("((t1pensione <> 0) or (t1nece <> 0)  or (t1fune <> 0)  or (t1medaidtot <> 0)  or (t1nssae <> 0)  or "
                                                   "(t1penue <> 0)  or (t1usdnece <> 0)  or (t1usdnssae <> 0)  or (T1ZUNIONB <> 0)  or (t1nstmedaide <> 0)  or "
                                                   "(t1umedaiddep <> 0)  or (t1usdunion <> 0)  or (t1union <> 0)  or (T1UUNIONB <> 0))")
                                  : QStringLiteral("((t1pensionc <> 0) or (t1necc <> 0)  or (t1func <> 0)  or (t1medaidc <> 0)  or (t1nssac <> 0)  or "
                                                   "(t1penuc <> 0)  or (t1usdnecc <> 0)  or (t1usdnssac <> 0)  or (t1nstmedaidc <> 0))"));
             },
         .amounts = stdDednAmounts,
         .periodrule = stddednselectrule,
         .record = plainRead,
         .selection = pastHistory,
         .layouts = L{{any, QStringLiteral("Std Dedns by Period"), [] { return printstddedns(); }}},
         .excel = X{{any, {}, QStringLiteral("Std Dedns by Period"), [] { return excelstddedns(); }}}},
        {.reportno = 4, .pensionsums = true, .fund2024 = true, .rowtotalcurrent = true, .rowtotalpast = true,
         .pmasterfilter = [] { return memberFilter("p5fpension"); },
         .tranfilter = pensionTranFilter,
         .amounts = [] { return pensionAmounts(false); },
         .periodrule = [] { pensionrule(false, true); },
         .record = plainRead,
         .history = [](Boxes) { restate2024("Pension"); },
         .rtgsconvert = true,
         .checks = pension2024Check,
         .codes = [] { return Codes{{90, QStringLiteral("Pension")}}; },
         .codesneeded = true,
         .selection = fundSelection,
         .layouts = L{{C, currentPension, [] { return printpension(); }},
                      {P, pensionByPeriod, [] { return commonrun().pension2024 == Y ? printytdpensionconv() : printytdpension(); }}},
         .excel = X{{C, {}, currentPension, [] { return printpension(); }},
                    {notC, {}, pensionByPeriod, [] { return commonrun().pension2024 == Y ? printytdpensionconv() : printytdpension(); }}}},
        // Reports 5 and 6: the pay-point spreadsheet for re-import, written with the run, is all
        // there is to give; otherwise the code's layout.
        {.reportno = 5,
         .record = [](bool past) { past ? ytdallowrecord() : currallowrecord(); },
         .setup = [](Boxes) {
             // The current lines of a US$ twin are read under its own code.
             Context& c = ctx();
             if (scopeCurrent() && c.allowcode > 220)
                 c.allowcode -= 220;
         },
         .selection = [] {
             if (scopeCurrent())
                 controlPayPoints("A");
             else if (scopePast())
                 staffHistory(true);
         },
         .layouts = L{{C, QStringLiteral("Specific Current Allowance"), [] { return payPointFileWritten() || printcurrallow(); }},
                      {any, QStringLiteral("Specific Allowance by Period"), [] { return printytdallow(); }}},
         .excel = X{nothing(any, Y),
                    {C, {}, QStringLiteral("Specific Current Allowance"), [] { return printcurrallow(); }},
                    {notC, {}, QStringLiteral("Specific Allowance by Period"), [] { return printytdallow(); }}}},
        {.reportno = 6,
         .record = [](bool past) { past ? ytddednrecord() : currdednrecord(); },
         .selection = [] {
             if (scopeCurrent())
                 controlPayPoints("B");
             else if (scopePast())
                 staffHistory(true);
         },
         .layouts = L{{C, QStringLiteral("Current Specific Deduction"), [] { return payPointFileWritten() || printcurrdedn(); }},
                      {any, QStringLiteral("Specific Deduction by Period"), [] { return printytddedn(); }}},
         .excel = X{nothing(any, Y),
                    {C, {}, QStringLiteral("Current Specific Deduction"), [] { return printcurrdedn(); }},
                    {notC, {}, QStringLiteral("Specific Deduction by Period"), [] { return printytddedn(); }}}},
        {.reportno = 7,
         .tranfilter = [] { return paren(QStringLiteral("t1salary <> 0")); },
         .amounts = [] { return std::vector<Amt>{}; },
         .periodrule = [] { oneAmountRule(Amt::salary); },
         .record = plainRead,
         .selection = pastHistory,
         .layouts = L{{P, QStringLiteral("YTD Basic Salary"), [] { return printytdnetsal(); }}},
         .excel = X{{P, {}, QStringLiteral("YTD Basic Salary"), [] { return printytdnetsal(); }}}},
        // The Old Mutual file: the spreadsheet only.
        {.reportno = 8, .pensionsums = true, .rowtotalpast = true, .amounts = [] { return pensionAmounts(false); }, .periodrule = [] { pensionrule(false, false); }, .record = plainRead,
         .excel = X{{any, {}, QStringLiteral("Old Mutual Excel File"), [] { return printoldmutual(); }}}},
        {.reportno = 9, .currency = eitherCurrency, .rowtotalcurrent = true, .rowtotalpast = true,
         .pmasterfilter = necMasterFilter,
         .tranfilter = necTranFilter,
         .amounts = necAmounts,
         .periodrule = necrule,
         .record = councilMemberRead,
         .accumulates =
             [](bool, bool) {
                 const QString& used = commonrun().usdused;
                 return !(used == Y || used == QLatin1String("Z"));
             },
         .codes = necCodes,
         .codesneeded = true,
         .selection = [] {
             const QString& mode = ctx().p7flag122;
             if (scopeCurrent() && (mode == QLatin1String("A") || mode == N))
                 rangeFilter();
             else if (scopeCurrent())
                 payPointsAndStaff();
             else if (scopePast())
                 historySelection(false, true);
         },
         .layouts = L{{C, QStringLiteral("Current NEC Report"), [] { return printcurrnec(); }},
                      {P, QStringLiteral("YTD NEC Report"), [] { return printytdnecstd(); }}},
         .excel = X{{C, {}, QStringLiteral("Current NEC Report"), [] { return printcurrnec(); }},
                    {notC, {}, QStringLiteral("YTD NEC Report"), [] { return printytdnecstd(); }}}},
        {.reportno = 10, .pensionsums = true, .secondfund = true, .rowtotalcurrent = true, .rowtotalpast = true,
         .pmasterfilter = [] { return memberFilter("p5fpen2"); },
         .tranfilter = pensionTranFilter,
         .amounts = [] { return pensionAmounts(true); },
         .periodrule = [] { pensionrule(true, false); },
         .record = plainRead,
         .history = [](Boxes) { restate2024("Pension"); },
         .rtgsconvert = true,
         .codes = [] { return Codes{{88, QStringLiteral("Pension")}}; },
         .codesneeded = true,
         .selection = fundSelection,
         .layouts = L{{C, currentPension, [] { return printpension(); }}, {P, pensionByPeriod, [] { return printytdpension(); }}},
         .excel = X{{C, {}, currentPension, [] { return printpension(); }}, {notC, {}, pensionByPeriod, [] { return printytdpension(); }}}},
        {.reportno = 11, .topcodes = true,
         .periodrule = payerule,
         .record = [](bool past) { past ? ytdtopallow() : currtopallow(); },
         .checks = topCodesCheck,
         .setup = salaryPrintOfBox,
         .selection = [] { e41filterallpmasterp(); },
         .layouts = L{{any, topCodes, topCodesOpen}},
         .excel = X{{any, {}, QStringLiteral("Days Worked"), [] { return exceldedns(); }}}},
        {.reportno = 12, .topcodes = true,
         .record =
             [](bool past) {
                 if (!past) {
                     readcurrentamounts();
                     postdedncodes();
                 }
                 topdedns();
             },
         .checks = topCodesCheck,
         .selection = [] { e41filterallpmasterp(); },
         .layouts = L{{any, topCodes, topCodesOpen}},
         .excel = X{{any, {}, QStringLiteral("Days Worked"), [] { return exceldedns(); }}}},
        {.reportno = 13, .mainview = true,
         .pmasterfilter =
             [] {
                 const CommonRun& run = commonrun();
                 QString f = QStringLiteral("((p5gross <> 0) or (p5net <> 0)  or (p5paye <> 0))");
                 if (yes(run.boxes.boxes.cmbnec))
                     f += QStringLiteral("and (p5fnec = ") + quoted(Y) + QStringLiteral(") and (p5empnec = ") + quoted(run.chosennec) + QStringLiteral(")");
                 return paren(f);
             },
         .tranfilter = necTranFilter,
         .amounts = necConstructionAmounts,
         .periodrule = [] { necconstructionrule(true); },
         .record = councilMemberRead,
         .accumulates = notCurrent,
         .selection = rangeOrHistory(false, true),
         .layouts = L{{other, combined, [] { return printpayrollsummary(); }},
                      {P, QStringLiteral("YTD NEC Construction Report"), [] { return printytdneccon(); }}},
         .excel = X{{P, {}, QStringLiteral("YTD NEC Construction Report"), [] { return printytdneccon(); }},
                    {notP, {}, kExcelSummaryTitle, [] { return excelsummary(); }}}},
        {.reportno = 14, .currency =
             [](const CommonRunBoxes& b) {
                 // The union of a company with two unions: the first, the second or both.
                 if (ctx().q1flag75 != Y)
                     return bothOrLocal(b);
                 if (b.boxes.cmbnostra == QLatin1String("1st"))
                     return QStringLiteral("1");
                 if (b.boxes.cmbnostra == QLatin1String("2nd"))
                     return QStringLiteral("2");
                 return QStringLiteral("B");
             },
         .pmasterfilter = [] { return paren(QStringLiteral("p5funion = ") + quoted(Y) + chosenNec()); },
         .tranfilter = [] { return paren(QStringLiteral("t1union <> 0")); },
         .amounts = [] { return std::vector<Amt>{Amt::union_, Amt::usdunion, Amt::zunionb, Amt::uunionb}; },
         .periodrule = unionrule,
         .record = councilMemberRead,
         .codes = [] {
             return Codes{{94, QStringLiteral("Union")}, {115, QStringLiteral("US$ Union")}, {125, QStringLiteral("Second Union")}};
         },
         .codesneeded = true,
         .selection = [] {
             if (scopeCurrent())
                 payPointsAndStaff();
             else if (scopePast())
                 staffHistory(true);
         },
         .layouts = L{{other, QStringLiteral("Current Union Report"), [] { return printunion(); }},
                      {P, QStringLiteral("YTD Union Report"), [] { return printytdunion14(); }}},
         .excel = X{{notP, {}, QStringLiteral("Current Union Report"), [] { return printunion(); }},
                    {P, {}, QStringLiteral("YTD Union Report"), [] { return printytdunion14(); }}}},
        {.reportno = 15,
         .record =
             [](bool past) {
                 if (!past)
                     currentreader();
             }},
        {.reportno = 16,
         .pmasterfilter = necMasterFilter,
         .tranfilter = necTranFilter,
         .accumulates = notCurrent,
         .codes = necCodes,
         .codesneeded = true,
         .selection = rangeOrHistory(false, true),
         .layouts = L{{C, QStringLiteral("Current NEC Construction"), [] { return printcurrneccon(); }}},
         .excel = X{{C, {}, QStringLiteral("Current NEC Construction"), [] { return printcurrneccon(); }}}},
        {.reportno = 17, .currency = eitherCurrency,
         .pmasterfilter = medicalMasterFilter,
         .periodrule = medaidrule,
         .record = medaidMemberRead,
         .accumulates = notCurrent,
         .codes = medicalAidCodes,
         .codesneeded = true,
         .setup = [](Boxes) {
             if (costCentreOrder())
                 n448costsused();
         },
         .selection = [] {
             if (costCentreOrder())
                 costCentreSelection();
             else if (scopeCurrent())
                 rangeFilter();
         },
         .layouts = L{{C, currMedaid, [] { return printcurrmedaid(); }}},
         .excel = X{{C, {}, currMedaid, [] { return printcurrmedaid(); }}, later(notC, "Current Medical Aid Contributions ")}},
        // Report 18 over a range walks the employees: its listing prints what the walk puts on
        // their work rows (without the walk it would print the rows an earlier run left).
        {.reportno = 18, .mainview = true,
         .pmasterfilter = activeMasterFilter,
         .record =
             [](bool past) {
                 if (past)
                     savingsrecord();
             },
         .accumulates = notCurrent,
         .selection = currentRange,
         .layouts = L{{C, QStringLiteral("Personnel Summary"), [] { return printpersonnel(); }}, {P, kSavingsTitle, [] { return printsavings(); }}},
         .excel = X{{C, {}, QStringLiteral("Personnel Summary"), [] { return printpersonnel(); }}}},
        {.reportno = 19,
         .periodrule = comparerule,
         .record =
             [](bool past) {
                 if (past)
                     compareperiodsrecord();
             },
         .selection = currentStaff,
         .layouts = L{{P, kYtdDiffTitle, [] { return printytddiff(); }}},
         .excel = X{{P, {}, kYtdDiffTitle, [] { return printytddiff(); }}}},
        {.reportno = 20,
         .tranfilter = [] { return paren(QStringLiteral("t1roundall <> 0")); },
         .periodrule = [] { oneAmountRule(Amt::roundall); },
         .record =
             [](bool past) {
                 // The rounding amounts of the range: allowances 95 and 99, deductions 85 and 99.
                 if (past) {
                     ytdallowrecord();
                     ytddednrecord();
                 }
             },
         .selection = pastStaffHistory,
         .layouts = L{{P, QStringLiteral("YTD Rounding Reports"), [] { return prepytdrounding(); }}},
         .excel = X{{P, {}, QStringLiteral("YTD Rounding Reports"), [] { return prepytdrounding(); }}}},
        {.reportno = 21, .tranfilter = [] { return paren(QStringLiteral("t1roundbf <> 0")); }, .periodrule = [] { oneAmountRule(Amt::roundbf); },
         .selection = pastStaffHistory},
        {.reportno = 22, .currency = eitherCurrency, .salaryfromppt = true, .payerows = true,
         .pmasterfilter = payeMasterFilter,
         .tranfilter = payeTranFilter,
         .record = [](bool) { ytdpayerecord(); },
         .accumulates = never,
         .selection = rangeOrHistory(true, false),
         .periodlayout = true,
         .printsnobody = true,
         .layouts = L{{any, kZimraAdviceTitle, [] { return printzimraadvice(); }}}},
        {.reportno = 23, .currency = eitherCurrency, .salaryfromppt = true,
         .pmasterfilter = [] { return paren(QStringLiteral("(p5gross > 0)") + chosenNec()); },
         .tranfilter = [] { return paren(QStringLiteral("(t1gross <> 0)")); },
         .amounts = nssaAmounts,
         .periodrule = nssarule,
         .record = councilMemberRead,
         .selection = checkedPayPoints,
         .layouts = L{{any, kNssaAdviceTitle, [] { return printnssaadvice(); }}}},
        {.reportno = 25,
         .tranfilter = [] { return restatedTranFilter("((t1amt2 <> 0) or (t1amt3 <> 0))", "((t1fune <> 0)or ( t1func <> 0))"); },
         .amounts = [] { return std::vector<Amt>{Amt::fune, Amt::func}; },
         .periodrule =
             [] {
                 if (A(Amt::fune) != 0 || A(Amt::func) != 0) {
                     row(1) += A(Amt::fune);
                     row(2) += A(Amt::func);
                     select();
                 }
             },
         .record = plainRead,
         .accumulates = [](bool, bool past) { return !past; },
         .history = [](Boxes) { restate2024("Funeral"); },
         .rtgsconvert = true,
         .codes = [] { return Codes{{funeralCode(), QStringLiteral("Funeral Insurance")}}; },
         .codesneeded = true,
         .selection = [] {
             if (scopePast())
                 yearCodeSelection("B", 86);
             else if (scopeCurrent())
                 e41filterallpmasterp();
         },
         .layouts = L{{any, QStringLiteral("Current Funeral Insurance Report"), [] { return printfuneral(); }}},
         .excel = X{{any, {}, QStringLiteral("Current Funeral Insurance Report"), [] { return printfuneral(); }}}},
        {.reportno = 26,
         .pmasterfilter = activeMasterFilter,
         .tranfilter = paidTranFilter,
         .record =
             [](bool past) {
                 const CommonRun& run = commonrun();
                 if (!(past && run.pptotals26 == Y)) {
                     plainRead(past);
                     return;
                 }
                 // The year's summarised earnings: an employee with gross or company contributions in the range.
                 const auto f = run.listingfigures.constFind(numberKey(ctx().m1number));
                 if (f != run.listingfigures.cend() && f->size() >= 2 && ((*f)[0] != 0 || (*f)[1] != 0))
                     select();
             },
         .accumulates = [](bool, bool) { return commonrun().pptotals26 != N; },
         .setup = [](Boxes) {
             CommonRun& run = commonrun();
             if (scopePast() && run.pptotals26 == Y)
                 run.listingfigures = sumEarnFigures();
         },
         .selection = rangeOrHistory(false, false),
         .built = byLayoutChoice(26),
         .layouts = L{{C, kSumEarnTitle, [] { return printsumearn(); }},
                      {P, kCostsPerEmployeeTitle, [] { return commonrun().pptotals26 == N ? printcostperemp() : printytdsumearn(); }}},
         .excel = X{{C, {}, kSumEarnTitle, [] { return printsumearn(); }},
                    {notC, N, kCostsPerEmployeeTitle, [] { return printcostperemp(); }},
                    {notC, Y, kYtdSumEarnTitle, [] { return printytdsumearn(); }}}},
        {.reportno = 27,
         .tranfilter = [] { return paren(QStringLiteral("((t1gross <> 0) or (t1paye <> 0) or (t1nstpaye <> 0))")); },
         .periodrule =
             [] {
                 // The Botswana return: gross and PAYE of the periods read, of the employees with
                 // either (or a US$ PAYE).
                 if (A(Amt::gross) != 0 || A(Amt::paye) != 0 || A(Amt::nstpaye) != 0) {
                     row(1) += A(Amt::gross);
                     row(2) += A(Amt::paye);
                     select();
                 }
             },
         .record = plainRead,
         .selection = pastHistory,
         .layouts = L{{any, kBotswanaTitle, [] { return printbotswana(); }}},
         .excel = X{{any, {}, kBotswanaTitle, [] { return printbotswana(); }}}},
        {.reportno = 28,
         .tranfilter = paidTranFilter,
         .record =
             [](bool past) {
                 // The year's allowances of the range, split into bonus (type "X") and the others;
                 // every employee of the year's staff in the ranges is listed.
                 if (past) {
                     ytdallowrecord();
                     select();
                 }
             },
         .accumulates = notCurrent,
         // The current period's run prints nothing.
         .selection = currentStaff,
         .layouts = L{{P, kSumBonusTitle, [] { return printytdsumbonus(); }}, {C, QString(), [] { return false; }}},
         .excel = X{nothing(C), {notC, {}, kSumBonusTitle, [] { return printytdsumbonus(); }}}},
        {.reportno = 29,
         .pmasterfilter = activeMasterFilter,
         .tranfilter = paidTranFilter,
         .periodrule = costrule,
         .record = plainRead,
         .accumulates =
             [](bool current, bool past) {
                 const CommonRun& run = commonrun();
                 return !past && !(current && !yes(run.boxes.boxes.cmbusd) && !yes(run.boxes.boxes.cmbsalary));
             },
         // Any scope but "P" (the current period, or the costs the walk worked out).
         .checks = costRatesCheck,
         .setup = [](Boxes b) {
             if (scopeCurrent() && yes(b.boxes.cmbsalary))
                 commonrun().listingfigures = regularAllowances(yes(b.boxes.cmbusd), ctx().c3crossrate);
         },
         .selection = rangeOrHistory(false, false),
         .built = byLayoutChoice(29),
         .layouts = L{{other, kCostsPerEmployeeTitle,
                       [] {
                           repvars().printstaffnopaye = commonrun().allflag;   // "Print Overtime"
                           return printtotalcost();
                       }},
                      {P, kCostsPerEmployeeTitle, [] { return printcostperemp(); }}},
         .excel = X{{C, {}, kCostsPerEmployeeTitle,
                     [] {
                         repvars().printstaffnopaye = commonrun().allflag;
                         return printtotalcost();
                     }},
                    {notC, {}, kCostsPerEmployeeTitle, [] { return printcostperemp(); }}}},
        {.reportno = 31, .record = [](bool) { last3payerecord(); },
         .setup = [](Boxes) { lastThreePeriods(); },
         .selection = lastThreeSelection,
         .layouts = L{{any, last3, [] { return print3paye(); }}},
         .excel = X{{any, {}, last3, [] { return print3paye(); }}}},
        {.reportno = 32, .currency = eitherCurrency,
         .periodrule = medaidrule,
         .record = medaidMemberRead,
         .codes = medicalAidCodesOfCurrency,
         .codesneeded = true,
         .setup = [](Boxes) { clearMedaidMarks(); },
         .walk = medaidMembersWalk,
         .layouts = L{{C, QStringLiteral("Employee Contributions by Medical Aid"), [] { return printmedmaster(); }},
                      {P, QStringLiteral("Employee Contributions by Medical Aid"), [] { return printmedmaster(); }}},
         .excel = X{{C, {}, QStringLiteral("Employee Contributions by Medical Aid"), [] { return printmedmaster(); }},
                    {notC, {}, QStringLiteral("Employee Contributions by Medical Aid"), [] { return printmedmaster(); }}}},
        // Report 33 over a range is the PAYE of the last three periods, as report 31.
        {.reportno = 33,
         .periodrule = medaidrule,
         .record = [](bool past) { past ? last3payerecord() : medaidMemberRead(past); },
         .codes = medicalAidCodes,
         .codesneeded = true,
         .setup = [](Boxes) {
             if (scopePast())
                 lastThreePeriods();
             else
                 clearMedaidMarks();
         },
         .selection = [] {
             if (scopePast())
                 payPointsAndStaff();
         },
         .layouts = L{{C, QStringLiteral("Current Medical Aid by Scheme / Med Aid No"), [] { return printmedrecon(); }},
                      {P, last3, [] { return print3paye(); }}},
         .excel = X{{C, {}, QStringLiteral("Current Medical Aid by Scheme / Med Aid No"), [] { return printmedrecon(); }},
                    {notC, {}, last3, [] { return print3paye(); }}}},
        {.reportno = 34, .record = [](bool) { loanrecord(); },
         .selection = loanSelection,
         .excel = X{{any, {}, kLoanDeductionsTitle, [] { return printloantran(); }}}},
        {.reportno = 35, .rowtotalcurrent = true,
         .pmasterfilter = necMasterFilter,
         .record = councilMemberRead,
         .accumulates = notCurrent,
         .layouts = L{{C, QStringLiteral("Current NEC by Cost Centre"), [] { return printneccost(); }}},
         .excel = X{{C, {}, QStringLiteral("Current NEC by Cost Centre"), [] { return printneccost(); }}}},
        {.reportno = 36,
         .amounts = necConstructionAmounts,
         .periodrule = [] { necconstructionrule(false); },
         .record = plainRead,
         .accumulates = notCurrent,
         .layouts = L{{C, QStringLiteral("Current NEC by Grade"), [] { return printnecgrade(); }}},
         .excel = X{{C, {}, QStringLiteral("Current NEC by Grade"), [] { return printnecgrade(); }}}},
        {.reportno = 37, .record = [](bool) { nssamasterrecord(); },
         .selection = currentStaff,
         .excel = X{{any, {}, kNssaMasterTitle, [] { return excelnssamaster(); }}}},
        {.reportno = 38, .salaryfromppt = true,
         .pmasterfilter = activeMasterFilter,
         .accumulates = notCurrent,
         .layouts = L{{C, QStringLiteral("Summarised Payroll by Cost Centre"), [] { return costcentreopen(); }}},
         .excel = X{{C, {}, QStringLiteral("Summarised Payroll by Cost Centre"), [] { return costcentreopen(); }}}},
        {.reportno = 39, .salaryfromppt = true, .pmasterfilter = activeMasterFilter, .accumulates = notCurrent,
         .selection = currentRange,
         .layouts = L{{C, kSummDeptTitle, [] { return printsummdept(); }}},
         .excel = X{{C, {}, kSummDeptTitle, [] { return printsummdept(); }}}},
        {.reportno = 40,
         .periodrule = medaidrule,
         .record = plainRead,
         .codes = medicalAidCodes,
         .codesneeded = true,
         .setup = [](Boxes) { clearMedaidMarks(); },
         .layouts = L{{C, QStringLiteral("Current Medical Aid by Med Aid No"), [] { return printmedrecon(); }}},
         .excel = X{{C, {}, QStringLiteral("Current Medical Aid by Med Aid No"), [] { return printmedrecon(); }}}},
        {.reportno = 41,
         .record =
             [](bool) {
                 // "Terminated Only" "No": every employee of the year; the twelve-month look-back
                 // decides who gets a claim form.
                 if (commonrun().salaryprint == N)
                     select();
                 else
                     terminationrecord();
             },
         .setup = salaryPrintOfBox,
         .selection = [] {
             if (scopePast())
                 claimFormSelection();
         },
         .layouts = L{{P, QStringLiteral("NSSA P9 Claim Form"), [] { return printnssap9(); }}}},
        {.reportno = 42,
         .record =
             [](bool) {
                 const Context& c = ctx();
                 if (commonrun().allperiodsflag == N)
                     terminationrecord();
                 else if (!dm().ibquorin.scalar(QStringLiteral("select d3end from qvdates where d3comp = ? and d3number = ?"), {c.c2comp, c.m1number})
                               .toString()
                               .trimmed()
                               .isEmpty())
                     select();
             },
         .accumulates = never,
         .selection = [] {
             if (scopePast())
                 e21endpmaster();
         },
         .layouts = L{{P, kTerminationsTitle, [] { return printterminations(); }}},
         .excel = X{{P, {}, kTerminationsTitle, [] { return printterminations(); }}}},
        {.reportno = 43, .currency = eitherCurrency,
         .periodrule = medaidrule,
         .record = medaidMemberRead,
         .codes = medicalAidCodesOfCurrency,
         .codesneeded = true,
         .walk = medaidMembersWalk,
         .layouts = L{{C, QStringLiteral("Current Cimas Members Master Reconciliation"), [] { return printmedrecon(); }}},
         .excel = X{{C, {}, QStringLiteral("Current Cimas Members Master Reconciliation"), [] { return printmedrecon(); }}}},
        {.reportno = 44, .currency = eitherCurrency, .monthsums = true,
         .whatbox = true,
         .record =
             [](bool past) {
                 if (past)
                     comparerecord();
             },
         .setup = salaryPrintOfBox,
         .selection = [] {
             if (scopePast())
                 monthCompareSelection();
             else if (scopeCurrent())
                 payPointsAndStaff();
         },
         .layouts = L{{P, QStringLiteral("Month by Month Comparison"), [] { return printmonthcompare(); }}},
         .excel = X{{P, {}, QStringLiteral("Month by Month Comparison"), [] { return printmonthcompare(); }}}},
        // Report 45 prints the leavers' history through its own filters; the walk of the year's
        // staff would select none of them.
        {.reportno = 45,
         .accumulates = never,
         .history = [](Boxes) {
             // The leavers' payroll prints their history of the year restated as report 2's range
             // is (their rows are those paid in the year, of whichever tax year and period).
             if (!pastOf2024())
                 return;
             progress().setCaption(QStringLiteral("Converting Summary"));
             convertleaverhistory();
             progress().setCaption(QStringLiteral("Conversion of t1amts complete"));
         },
         .selection = leaverfilter,
         .layouts = L{{P, kPeriodSummaryTitle, [] { return periodsummaryopen(); }}, {C, combined, [] { return leaversummaryopen(); }}}},
        {.reportno = 46, .record = [](bool) { last3allowrecord(); },
         .setup = [](Boxes) { lastThreePeriods(); },
         .selection = lastThreeSelection,
         .layouts = L{{any, last3allow, [] { return print3allow(); }}},
         .excel = X{{any, {}, last3allow, [] { return print3allow(); }}}},
        {.reportno = 47, .currency = [](const CommonRunBoxes& b) { return b.paycurrency.isEmpty() ? bothOrLocal(b) : b.paycurrency; },
         .pmasterfilter = [] { return paymentMasterFilter(true); },
         .record =
             [](bool past) {
                 if (!past)
                     transferrecord();
             },
         .refusal = transferRecordRefusal,
         .setup = paymentMethodOfBox,
         .selection = currentStaff,
         .excelrefusal = cashAdvancesRefusal,
         .layouts = L{{C, QStringLiteral("Combined Accounts"), [] { return excelcombinedacnts(); }}},
         .excel = X{{C, {}, QStringLiteral("Excel file for Ecocash, TextaCash, ZB Bank, Stanbic - Combined Accounts"), [] { return excelcombinedacnts(); }}}},
        {.reportno = 48,
         .pmasterfilter = [] { return paymentMasterFilter(false); },
         .amounts = [] { return std::vector<Amt>{}; },
         .periodrule = paymentrule,
         .record = plainRead,
         .accumulates = [](bool current, bool) { return !(current && ctx().netpaykind == N); },
         .setup = [](Boxes b) {
             if (ctx().netpaykind == N)
                 paymentMethodOfBox(b);
         },
         .selection = [] {
             if (scopeCurrent() && ctx().netpaykind == N)
                 rangeFilter();
             else if (scopeCurrent())
                 payPointsAndStaff();
         },
         .layouts = L{{C, kNetPayTitle, [] { return netpayopen(); }}},
         .excel = X{{C, {}, kNetPayTitle, [] { return netpayopen(); }}}},
        {.reportno = 49,
         .record =
             [](bool past) {
                 if (!past)
                     accountrecord();
             },
         // The account file was put in place with the run.
         .setup = paymentMethodOfBox,
         .accountfile = true,
         .layouts = L{{C, QStringLiteral("Account File"), [] { return true; }}},
         .excel = X{// The account file was put in place with the run's record check.
                    {C, {}, QStringLiteral("Account File"), [] { return true; }},
                    {any, {}, {}, {}, false}}},
        {.reportno = 50, .record = [](bool) { listingRecord(50); },
         .setup = [](Boxes) { listingFiguresOfRun(); },
         .layouts = L{{C, kStoresTitle, [] { return printstores(); }}},
         .excel = X{{C, {}, kStoresTitle, [] { return printstores(); }}}},
        {.reportno = 51, .salaryfromppt = true, .record = [](bool) { listingRecord(51); },
         .setup = [](Boxes b) {
             emptyWorkTable("qvtemp", "t4comp");
             if (scopePast())
                 commonrun().listingfigures = mandevFigures(b.boxes.cmbnostra, commonrun().usdused);
         },
         .selection = [] {
             if (scopePast())
                 yearStaffHistory();
         },
         .layouts = L{{P, kMandevTitle, [] { return printmandev(); }}},
         .excel = X{{P, {}, kMandevTitle, [] { return printmandev(); }}}},
        {.reportno = 52, .salaryfromppt = true,
         .walk = controlTotalsWalk,
         .layouts = L{{any, kYtdControlTitle,
                       [] {
                           // "YTD Control Totals" prints the totals the preparation summed; for "Sum up
                           // Control Totals" the correction ran (and was committed) in the preparation.
                           if (request().menuoption == Y)
                               return printytdcontrol();
                           if (request().menuoption != N)
                               return false;
                           dialogs().message(kControlCorrectionComplete);
                           return true;
                       }}},
         .excel = X{{any, {}, kYtdControlTitle, [] { return printytdcontrol(); }}}},
        {.reportno = 53, .masterfilter = daysWorkedMasters,
         .record = [](bool) { listingRecord(53); },
         .setup = [](Boxes) {
             // The months, then the figures the walk selects by.
             const Context& c = ctx();
             commonrun().months = listmonths(c.c2comp, c.viewyear, c.yearupdates);
             listingFiguresOfRun();
         },
         .selection = [] {
             if (ctx().printmode != QLatin1String("S") || scopeCurrent())
                 payPointsAndStaff();
         },
         .layouts = L{{any, kDaysWorkedTitle, [] { return printdaysworked(); }}},
         .excel = X{{any, {}, kDaysWorkedTitle, [] { return printdaysworked(); }}}},
        {.reportno = 54, .masterfilter = arrearsMasters,
         .record = [](bool) { listingRecord(54); },
         .setup = [](Boxes) {
             if (commonrun().allperiodsflag == Y)
                 ctx().staffscope = QStringLiteral("A");
             listingFiguresOfRun();
         },
         .selection = currentStaff,
         .layouts = L{{any, kArrearsTitle, [] { return printarrears(); }}},
         .excel = X{{any, {}, kArrearsTitle, [] { return printarrears(); }}}},
        // Report 55 is the transfer file of its service (payments/transferreport.h), written without
        // this run; its row gives the run's currency: the transfer run's, else the US$ box for
        // the services that pay in either currency, else the currency box.
        {.reportno = 55,
         .currency =
             [](const CommonRunBoxes& b) {
                 if (!b.paycurrency.isEmpty())
                     return b.paycurrency;
                 const QString s = request().serviceletter;
                 if (s == QLatin1String("B") || s == QLatin1String("R") || s == QLatin1String("Y"))
                     return yn(yes(b.boxes.cmbusd));
                 return eitherCurrency(b);
             },
         .setup = paymentMethodOfBox,
         .file = runCommonTransferFile,
         .excel = X{nothing(any)}},
        {.reportno = 56, .accumulates = notCurrent, .layouts = L{{C, kSummCultTitle, [] { return printsummcult(); }}},
         .excel = X{{C, {}, kSummCultTitle, [] { return printsummcult(); }}}},
        {.reportno = 57,
         .record =
             [](bool past) {
                 if (!past)
                     addpayeeindex();
             },
         .setup = [](Boxes b) {
             paymentMethodOfBox(b);
             emptyWorkTable("qvalpha", "a9comp");
         },
         .selection = [] { e07okppt(); },
         .layouts = L{{any, kPayeeTitle, [] { return printpayee(); }}},
         .excel = X{{any, {}, kPayeeTitle, [] { return printpayee(); }}}},
        {.reportno = 58, .monthsums = true, .record = [](bool) { last3cillrecord(); },
         .setup = [](Boxes) { lastThreePeriods(); },
         .selection = [] {
             if (scopePast())
                 payPointsAndStaff();
         },
         .layouts = L{{P, last3allow, [] { return print3cill(); }}},
         .excel = X{{P, {}, last3allow, [] { return print3cill(); }}}},
        {.reportno = 59, .accumulates = never, .layouts = L{{P, kArchAllowTitle, [] { return preparchallow(); }}},
         .excel = X{{P, {}, kArchAllowTitle, [] { return preparchallow(); }}}},
        {.reportno = 60,
         .record =
             [](bool past) {
                 if (!past)
                     smsnetrecord();
             },
         .accumulates = [](bool, bool past) { return !past; },
         .setup = paymentMethodOfBox,
         .selection = [] {
             if (ctx().printmode != QLatin1String("S"))
                 payPointsAndStaff();
         },
         .sms = true,
         .layouts = L{{C, kSmsNetPayTitle, [] { return printsmsnetpay(); }}, {P, kArchDednTitle, [] { return preparchdedn(); }}},
         .excel = X{{P, {}, kArchDednTitle, [] { return preparchdedn(); }}}},
        // Report 62 sums the pay points' history itself.
        {.reportno = 62, .tranfilter = activeTranFilter, .accumulates = never, .layouts = L{{any, kPeriodSummaryTitle, [] { return printpptperiods(); }}}},
        {.reportno = 63, .salaryfromppt = true, .record = [](bool) { gratuityrecord(); },
         .setup = [](Boxes) {
             if (commonrun().aidsflag2 == Y)
                 emptyWorkTable("qvcmaster", "e3comp");
         },
         .selection = currentStaff,
         .layouts = L{{C, kGratuityTitle, [] { return printgratuity(); }}},
         .excel = X{{C, {}, kGratuityTitle, [] { return printgratuity(); }}, later(notC, "Gratuity Report")}},
        {.reportno = 64,
         .pmasterfilter = [] { return memberFilter("p5fpenu"); },
         .tranfilter = pensionTranFilter,
         .amounts = [] { return std::vector<Amt>{Amt::nstsal, Amt::pensione, Amt::pensionc, Amt::penue, Amt::penuc}; },
         .periodrule = usdpensionrule,
         .record = plainRead,
         .selection = fundSelection,
         .layouts = L{{C, currentPension, [] { return printpension(); }}, {P, pensionByPeriod, [] { return printytdpension(); }}}},
        {.reportno = 65,
         .pmasterfilter = medicalMasterFilter,
         .accumulates = notCurrent,
         .codes = [] { return Codes{{65, QStringLiteral("US$ Medical Aid")}}; },
         .selection = currentRange,
         .layouts = L{{C, currMedaid, [] { return printcurrmedaid(); }}},
         .excel = X{{C, {}, currMedaid, [] { return printcurrmedaid(); }}, later(notC, "Current Medical Aid Contributions ")}},
        {.reportno = 66,
         .menucurrency = true,
         .accumulates = notCurrent,
         .layouts = L{{C, QStringLiteral("Current Medical Aid by Cost Centre"), [] { return printcostmedaid(); }}},
         .excel = X{{C, {}, QStringLiteral("Current Medical Aid by Cost Centre"), [] { return printcostmedaid(); }},
                    later(notC, "Current Medical Aid by Cost Centre")}},
        {.reportno = 67,
         .tranfilter = [] { return paren(QStringLiteral("((t1nssae <> 0) or (t1nssac <> 0)) ")); },
         .record = [](bool) { summearnrecord(); },
         .setup = summEarnNssaSetup,
         .selection = [] {
             if (scopeCurrent())
                 payPointsAndStaff();
             else if (scopePast())
                 staffHistory(false);
         },
         .layouts = L{{any, kSummEarnNssaTitle, [] { return printsummearnnssa(); }}},
         .excel = X{{any, {}, kSummEarnNssaTitle, [] { return printsummearnnssa(); }}}},
        {.reportno = 68, .record = medaidMemberRead,
         .codes = medicalAidCodes,
         .codesneeded = true},
        // Any scope: the layout lists the earnings lines of the employees the run left.
        {.reportno = 69, .accumulates = notCurrent,
         .selection = [] {
             if (scopeCurrent())
                 currentEarningsSelection();
         },
         .layouts = L{{any, kEarningsByEmployeeForm, [] { return printytdearn(); }}},
         .excel = X{{any, {}, kEarningsByEmployeeForm, [] { return printytdearn(); }}}},
        // The NEC history of 2024 restated for the NEC reports over its past periods.
        {.reportno = 92, .history = [](Boxes) { restate2024("NEC"); }},
        {.reportno = 93, .currency = [](const CommonRunBoxes& b) { return ctx().viewyear == 2024 ? yn(yes(b.boxes.cmbusd)) : bothOrLocal(b); },
         .tranfilter =
             [] {
                 return restatedTranFilter("((t1amt1 <> 0) or (t1amt2 <> 0) or (t1amt3 <> 0))",
                                           "((t1medaide <> 0)or ( t1medaidc <> 0)or ( t1medaiddep <> 0))");
             },
         .periodrule =
             [] {
                 // The year's medical aid: the employees with a contribution in the range (as the
                 // history's filter of the report reads them).
                 if (A(Amt::medaide) != 0 || A(Amt::medaidc) != 0 || A(Amt::medaiddep) != 0)
                     select();
             },
         .record = plainRead,
         .accumulates = [](bool, bool past) { return !(past && ctx().viewyear == 2024); },
         .history = [](Boxes b) { restate2024("Medical Aid", yes(b.boxes.cmbusd)); },
         .rtgsconvert = true,
         .selection = [] {
             if (scopePast())
                 yearCodeSelection("B", 93);
         },
         .layouts = L{{P, ytdFuneral, [] { return printfuneral(); }}}},
        {.reportno = 96,
         .tranfilter = [] { return restatedTranFilter("((t1amt2 <> 0) or (t1amt3 <> 0))", "((t1stamt <> 0)or ( t1nststamt <> 0))"); },
         .accumulates = [](bool, bool past) { return !past; },
         .history = [](Boxes) { restate2024("Short Time"); },
         .rtgsconvert = true,
         .selection = [] {
             if (!scopePast())
                 return;
             commonrun().usdcode = 116;
             commonrun().secondcode = 96;
             yearCodeSelection("D", 96);
         },
         .layouts = L{{P, ytdFuneral, [] { return printfuneral(); }}}},
        {.reportno = 154,
         .record =
             [](bool past) {
                 const Context& c = ctx();
                 if (yes(commonrun().rangebox) || c.toperiod <= c.yearupdates) {
                     zimracompare();
                     zimrapost();
                 } else {
                     plainRead(past);
                 }
             },
         .selection = checkedPayPoints,
         .layouts = L{{any, zimra, [] { return prepzimrapaye(); }}},
         .excel = X{{any, {}, zimra, [] { return prepzimrapaye(); }}}},
        {.reportno = 156,
         .pmasterfilter = [] { return paren(commonrun().allflag == N ? kAnyPaye : QStringLiteral("(p5paye <> 0) or (P5ZWGADJUST <> 0)")); },
         .record = [](bool) { payeadjustrecord(); },
         .selection = [] {
             if (ctx().p7flag122 != Y)
                 rangeFilter();
         },
         .layouts = L{{any, payeBoth, [] { return prepusdpayeboth(); }}},
         .excel = X{{any, {}, payeBoth, [] { return prepusdpayeboth(); }}}},
        {.reportno = 157,
         .pmasterfilter =
             [] {
                 return paren(commonrun().allflag == N ? QStringLiteral("(p5paye <> 0) or (p5paye = 0) ")
                                                       : QStringLiteral("(p5paye <> 0)or (p5nstpaye <> 0) or (P5USDADJUST <> 0) "));
             },
         .record = [](bool) { payeadjustrecord(); },
         .selection = [] {
             if (ctx().p7flag122 != N && scopeCurrent())
                 rangeFilter();
         },
         .layouts = L{{any, payeBoth, [] { return prepusdpayeboth(); }}},
         .excel = X{{any, {}, payeBoth, [] { return prepusdpayeboth(); }}}},
        {.reportno = 158,
         .record =
             [](bool) {
                 // The split with the adjustments: over the range's history, or the current
                 // period's month-to-date record when the range box is off and the run is of the
                 // current period.
                 const Context& c = ctx();
                 zimrasplit(!yes(commonrun().rangebox) && c.fromperiod == c.c2period && c.toperiod > c.yearupdates);
             },
         .selection = checkedPayPoints,
         .layouts = L{{any, zimra, [] { return prepzimrapaye(); }}},
         .excel = X{{any, {}, zimra, [] { return prepzimrapaye(); }}}},
    };
}

} // namespace

const std::vector<CommonReport>& commonReports()
{
    static const std::vector<CommonReport> rows = buildCommonReports();
    return rows;
}

const CommonReport* commonReport(int reportno)
{
    static const QHash<int, size_t> at = [] {
        QHash<int, size_t> h;
        const std::vector<CommonReport>& rows = commonReports();
        for (size_t i = 0; i < rows.size(); ++i)
            h.insert(rows[i].reportno, i);
        return h;
    }();
    const auto it = at.constFind(reportno);
    return it == at.cend() ? nullptr : &commonReports()[*it];
}

const std::vector<DispatchRow>& dispatchRows()
{
    static const std::vector<DispatchRow> rows = [] {
        std::vector<DispatchRow> out;
        for (const CommonReport& rep : commonReports())
            for (const ScopeLayout& l : rep.layouts)
                out.push_back({rep.reportno, l.scope, l.layout, l.open});
        return out;
    }();
    return rows;
}

bool b25select()
{
    Context& c = ctx();
    // The period values the layout reads are the run's own: the company's come back after it.
    ContextKept kept;
    kept.periodToo = true;
    const CommonReport* rep = commonReport(c.reportno);
    if (rep && rep->periodlayout) {
        // The layout of a past period reads that period's currency mode and calendar.
        if (c.callmode == QLatin1String("C")) {
            c.viewperiod = c.c2period;
        } else {
            c.viewperiod = c.fromperiod;
            c.p7flag122 = periodMode();
            j70readcodates();
        }
    }
    bool out = false;
    if (rep)
        for (const ScopeLayout& l : rep->layouts) {
            if (!layoutScopeMatches(l.scope, c.callmode) || !l.open)
                continue;
            out = l.open();
            break;
        }
    e01filterppt();
    return out;
}

// ---- the spreadsheet dispatch ------------------------------------------------------------------

QString notAvailableInExcelText(int reportno)
{
    return QStringLiteral("We are sorry but this option ") + QString::number(reportno) + QStringLiteral(" is not available in Excel ");
}

const std::vector<ExcelDispatchRow>& excelDispatchRows()
{
    static const std::vector<ExcelDispatchRow> rows = [] {
        std::vector<ExcelDispatchRow> out;
        for (const CommonReport& rep : commonReports())
            for (const ExcelLayout& l : rep.excel)
                out.push_back({rep.reportno, l.scope, l.pptotals56, l.layout, l.open, l.built});
        return out;
    }();
    return rows;
}

const ExcelDispatchRow* excelDispatchRow(int reportno, const QString& callmode, const QString& pptotals56)
{
    for (const ExcelDispatchRow& r : excelDispatchRows())
        if (r.reportno == reportno && scopeMatches(r.scope, callmode) && (r.pptotals56.isEmpty() || r.pptotals56 == pptotals56))
            return &r;
    return nullptr;
}

QString excelButtonRefusal()
{
    Context& c = ctx();
    QString text;
    if (const CommonReport* rep = commonReport(c.reportno); rep && rep->excelrefusal)
        text = rep->excelrefusal();
    if (text.isEmpty() && c.yearupdates < 1 && c.callmode == QLatin1String("P")) {
        text = QStringLiteral("No Pay Updates Run this Year ");
        c.fromperiod = 0;
        c.toperiod = 0;
    }
    if (!text.isEmpty())
        dialogs().message(text);
    return text;
}

ExcelOutcome b30excel(const CommonRunBoxes& boxes)
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    if (!preparerun(boxes))
        return ExcelOutcome::Stopped;
    CommonRun& run = commonrun();
    if ((run.printcount == 0 && run.emptyrun == Y) || run.anyrows != Y) {
        dialogs().message(kNoInformationToPrint);
        return ExcelOutcome::NoInformation;
    }
    // The period values the layout reads are the run's own: the company's come back after it.
    ContextKept kept;
    kept.periodToo = true;
    ExcelOutcome out = ExcelOutcome::Nothing;
    const ExcelDispatchRow* row = excelDispatchRow(c.reportno, c.callmode, run.pptotals56);
    if (!row) {
        dialogs().message(notAvailableInExcelText(c.reportno));
        out = ExcelOutcome::NotAvailable;
    } else if (row->open && row->open()) {
        out = ExcelOutcome::Written;
    }
    e01filterppt();
    return out;
}

bool runCommonReport(const CommonRunBoxes& boxes)
{
    Context& c = ctx();
    // Nothing read for the run on a connection of its own outlives it.
    struct SeparateReadsEnd {
        ~SeparateReadsEnd() { droppayereads(); }
    } separateReads;
    // A report that is a file of its own (the transfer file of a service, written from the
    // period's payments).
    const CommonReport* rep = commonReport(c.reportno);
    if (rep && rep->file)
        return rep->file(boxes);
    const QString refusal = notInThisVersion(c.reportno, c.callmode, c.printmode, boxes.cmbppt);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    if (c.printmode == QLatin1String("E")) {
        // Reports 5 and 6 with the pay-point totals give the pay-point spreadsheet the run wrote.
        const ExcelOutcome out = b30excel(boxes);
        return out == ExcelOutcome::Written
               || (out == ExcelOutcome::Nothing && payPointFileRun(c.reportno, c.callmode, c.printmode, boxes.cmbppt));
    }
    if (!preparerun(boxes))
        return false;
    CommonRun& run = commonrun();
    if (run.printcount == 0 && run.emptyrun == Y && !(rep && rep->printsnobody)) {
        dialogs().message(kNoInformationToPrint);
        return false;
    }
    if (run.anyrows != Y)
        return false;
    return b25select();
}

} // namespace qv
