// Company-total accumulators of the pay run.
#include "payroll/records/cotaccum.h"

#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "codes/paramswitches.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/runendposting.h"
#include "payroll/calc/statutory.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv {

namespace cot {
namespace {
#define QV_COTOTS_NAME(name) #name,
const char* const kCountNames[] = {QV_COTOTS_COUNTS(QV_COTOTS_NAME)};
const char* const kAmountNames[] = {QV_COTOTS_AMOUNTS(QV_COTOTS_NAME)};
#undef QV_COTOTS_NAME
static_assert(sizeof(kCountNames) / sizeof(kCountNames[0]) == kCounts);
static_assert(sizeof(kAmountNames) / sizeof(kAmountNames[0]) == kAmounts);
} // namespace
const char* nameOf(Count f) { return kCountNames[f]; }
const char* nameOf(Amount f) { return kAmountNames[f]; }
} // namespace cot

using namespace cot;

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::trimmedIs;
bool trimmedOneOf(const QString& s, std::initializer_list<const char*> list)
{
    const QString t = s.trimmed();
    for (const char* v : list)
        if (t == QLatin1String(v)) return true;
    return false;
}

// The employee's QVMTD figures, read once per employee by the steps after the write-back.
struct MtdCache {
    QString comp, number;
    int generation = -1;
    MtdFigures figures;
};
// Raised whenever the rows may have changed (a new run, a new write-back).
struct MtdGeneration {
    int value = 0;
};
MtdCache& mtdcache() { return currentSession().kept<MtdCache>(); }
int& mtdgeneration() { return currentSession().kept<MtdGeneration>().value; }

// The figures of the row the write-back has just written whole (keepwrittenmtd), with what they
// hold for: the employee, the generation of the rows and the run's transaction.
struct WrittenMtd {
    bool held = false;
    QString comp, number;
    int generation = -1;
    quint64 epoch = 0;
    MtdFigures figures;
};
WrittenMtd& writtenmtd() { return currentSession().kept<WrittenMtd>(); }

// The employee's pay-point accumulators.
CototsAccum& here() { return cototsaccum(ctx().pptindex); }

// The employee whose payslip the statistics counts left to be counted once his pay is written
// back: of the bordered kind and not on the both-currency payslip, whose payslip is only known to
// be printed once the write-back has kept him current (an employee paid nothing is not).
struct BorderedSlipDue {
    QString comp, number;
};
BorderedSlipDue& borderedslipdue() { return currentSession().kept<BorderedSlipDue>(); }

// The current period was paid wholly in US$ although the company's currency mode is another.
bool usdonlyperiod()
{
    const Context& c = ctx();
    const int p = c.c2period;
    const QString use = (p >= 0 && p < int(c.periodcurrency.size())) ? c.periodcurrency[size_t(p)] : QString();
    return trimmedIs(use, "A") && !trimmedIs(c.p7flag122, "A");
}

const char* const kMtdColumns =
    "m3netsal, m3earnings, m3ben, m3gross, m3dedns, m3odedns, m3paye, m3net, "
    "m3nstsal, m3nststamt, m3nstallow, m3nstgr, m3nstnet, m3nstdedns, m3nstodedns, m3nstpaye, m3nstben, "
    "m3ymedexp, m3cmedexp, m3zwgadjust, m3usdadjust, m3stime, m3stqty, m3aids, "
    "m3pensione, m3nssae, m3nssac, m3nssai, m3usdnssae, m3usdnssac, m3nece, m3union, m3savings, "
    "m3medaide, m3medaidc, m3medaiddep, m3nstmedaide, m3nstmedaidc, m3umedaiddep, "
    "m3fune, m3func, m3loanamt, m3loanbal, m3usdloanamt, m3usdloanbal, "
    "m3roundall, m3roundbf, m3uroundall, m3uroundbf";

// The figures from their values in the order of kMtdColumns (`d` gives the next one).
template <class Next>
MtdFigures mtdFiguresOf(Next d)
{
    MtdFigures m;
    m.found = true;
    m.netsal = d(); m.earnings = d(); m.ben = d(); m.gross = d(); m.dedns = d(); m.odedns = d(); m.paye = d(); m.net = d();
    m.nstsal = d(); m.nststamt = d(); m.nstallow = d(); m.nstgr = d(); m.nstnet = d(); m.nstdedns = d(); m.nstodedns = d();
    m.nstpaye = d(); m.nstben = d();
    m.ymedexp = d(); m.cmedexp = d(); m.zwgadjust = d(); m.usdadjust = d(); m.stime = d(); m.stqty = d(); m.aids = d();
    m.pensione = d(); m.nssae = d(); m.nssac = d(); m.nssai = d(); m.usdnssae = d(); m.usdnssac = d(); m.nece = d();
    m.union_ = d(); m.savings = d();
    m.medaide = d(); m.medaidc = d(); m.medaiddep = d(); m.nstmedaide = d(); m.nstmedaidc = d(); m.umedaiddep = d();
    m.fune = d(); m.func = d(); m.loanamt = d(); m.loanbal = d(); m.usdloanamt = d(); m.usdloanbal = d();
    m.roundall = d(); m.roundbf = d(); m.uroundall = d(); m.uroundbf = d();
    return m;
}

// The columns of kMtdColumns in their order: upper case, and lower case -> position.
struct MtdColumns {
    QStringList upper;
    std::vector<std::string> lower;
    std::unordered_map<std::string_view, int> position;
};
const MtdColumns& mtdColumns()
{
    static const MtdColumns columns = [] {
        MtdColumns out;
        for (const QString& n : QString::fromLatin1(kMtdColumns).split(QLatin1Char(','))) {
            out.upper << n.trimmed().toUpper();
            out.lower.push_back(n.trimmed().toLower().toStdString());
        }
        for (size_t k = 0; k < out.lower.size(); ++k)
            out.position.emplace(std::string_view(out.lower[k]), int(k));
        return out;
    }();
    return columns;
}

// The number a column gives back for a value bound to it, as the connection stores and returns it:
// a double as it is, a single-precision float rounded to float, a scaled or whole number rounded
// to its scale; an unset value is null and reads as 0. False for a column of another kind.
bool storedNumber(const ColumnMeta& column, const QVariant& value, double& out)
{
    if (!value.isValid() || value.isNull()) {
        out = 0;
        return true;
    }
    const double v = value.toDouble();
    switch (column.type) {
    case ColumnType::Double:
        out = v;
        return true;
    case ColumnType::Float:
        out = double(float(v));
        return true;
    case ColumnType::Numeric:
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        qint64 unit = 1;
        for (int k = 0; k < -column.scale; ++k)
            unit *= 10;
        const qint64 whole = qint64(std::llround(v * double(unit)));
        out = unit > 1 ? double(whole) / double(unit) : double(whole);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// ---- the accumulators ---------------------------------------------------------------------------

CompanyTotalsAccum& companyaccum() { return currentSession().kept<CompanyTotalsAccum>(); }

CototsAccum& cototsaccum(int index)
{
    CompanyTotalsAccum& a = companyaccum();
    if (index < 0 || index >= CompanyTotalsAccum::kColumns) {
        static thread_local CototsAccum scratch;
        scratch = CototsAccum{};
        return scratch;
    }
    return a.ppt[size_t(index)];
}

void clearcompanyaccum()
{
    const Context& c = ctx();
    CompanyTotalsAccum& a = companyaccum();
    for (CototsAccum& p : a.ppt) p = CototsAccum{};
    a.company = CototsAccum{};
    a.runnecs = {c.necslot2.trimmed(), c.necslot3.trimmed(), c.necslot4.trimmed(), c.necslot5.trimmed()};
    ++mtdgeneration();
}

// ---- decision rules -------------------------------------------------------------------------------

QString payslipKindOf(const PayslipKindInput& in)
{
    QString kind;
    const QString layout = payslipLayoutLetter(in.p7flag68);
    if (in.pcentsplit)
        kind = QStringLiteral("B");
    else if (trimmedIs(layout, "T"))
        kind = in.loadedcount < 11 ? QStringLiteral("B") : QStringLiteral("T");
    else if (trimmedOneOf(layout, {"A", "B", "K", "C", "L"}))
        kind = QStringLiteral("B");
    else if (trimmedOneOf(layout, {"Y", "M"}) && in.usdsalary > 0 && !in.allusd)
        kind = QStringLiteral("B");
    else
        kind = trimmedIs(layout, "Y") ? QStringLiteral("Y") : QStringLiteral("M");
    if (kind == QLatin1String("T") && (in.pcentsplit || in.bothcurr))
        kind = QStringLiteral("B");
    return kind;
}

int ageBandOf(int age)
{
    if (age < 30) return 1;
    if (age < 40) return 2;
    if (age < 55) return 3;
    return 0;
}

// ---- the statistics ---------------------------------------------------------------------------------

void startcounts()
{
    setpayslipkind();
    countstatistics();
}

void setpayslipkind()
{
    const Context& c = ctx();
    PayslipKindInput in;
    in.pcentsplit = c.pcentmode;
    in.bothcurr = c.bothmode;
    in.allusd = c.usdmode;
    in.p7flag68 = c.p7flag68;
    in.loadedcount = payemp().loadedcount;
    in.usdsalary = c.m1nstsal;
    linesregs().payslipkind = payslipKindOf(in);
}

void countstatistics()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    CototsAccum& p = here();
    const QString kind = linesregs().payslipkind;
    const bool usdearn = trimmedIs(e.usdearn, "Y");
    const bool usdyear = trimmedIs(e.anyusdperiod, "Y");
    const bool current = trimmedIs(c.m1current, "Y");
    borderedslipdue() = BorderedSlipDue{};
    if (trimmedIs(c.p7flag52, "Y") && !usdearn && usdyear && trimmedIs(c.p7flag122, "E"))
        ++p[c7uprint];
    else if (usdearn && (c.bothmode || c.pcentmode))
        ++p[c7uprint];
    else if (kind == QLatin1String("T") || kind == QLatin1String("Y"))
        ++p[c7nprint];
    else if (kind == QLatin1String("B"))
        // The bordered payslip is counted by the write-back, which knows whether he was paid: one
        // paid in the local currency alone prints it as surely as one with US$ pay.
        borderedslipdue() = {c.c2comp, c.m1number};
    else if (current && (usdearn || usdyear))
        ++p[c7bprint];

    if (current) {
        ++p[trimmedIs(c.m1sex, "F") ? c7female : c7male];
        switch (ageBandOf(c.empage)) {
        case 1: ++p[c7age1]; break;
        case 2: ++p[c7age2]; break;
        case 3: ++p[c7age3]; break;
        default: break;   // 55 and over: no band
        }
    }

    // The blind, disabled and elderly persons' credits themselves are worked whole by the
    // medical-aid step of the pass (p2taxcredits from the credits of the period); only the counts
    // of those who have them are kept here.
    if (periodcreditsdue()) {
        if (trimmedIs(c.m1blind, "Y")) ++p[c7blind];
        if (trimmedIs(c.m1disabled, "Y")) ++p[c7disabled];
        if (vars().yearendage > 55) ++p[c7aged];
    }

    // Tax on the period alone ("Normal PAYE": a starter, another job, a tax override) or on the
    // year's forecast (FDS); "Other Job" counts the staff with another job.
    if (trimmedIs(g.forecastpay, "N"))
        ++p[c7normal];
    else
        ++p[c7fds];
    if (trimmedIs(c.m1otherjob, "Y"))
        ++p[c7otherjob];
    if (trimmedOneOf(c.m1taxind, {"B", "C", "D", "E"}))
        ++p[c7taxdir];
}

// ---- the month-to-date figures -----------------------------------------------------------------------

MtdFigures readmtdfigures()
{
    const Context& c = ctx();
    MtdCache& cache = mtdcache();
    if (cache.comp == c.c2comp && cache.number == c.m1number && cache.generation == mtdgeneration())
        return cache.figures;
    MtdFigures m;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvmtd where m3comp = ? and m3number = ?").arg(QLatin1String(kMtdColumns)),
                                     {c.c2comp, c.m1number});
    if (q.next()) {
        int i = 0;
        m = mtdFiguresOf([&q, &i]() { return q.value(i++).toDouble(); });
    }
    cache.comp = c.c2comp;
    cache.number = c.m1number;
    cache.generation = mtdgeneration();
    cache.figures = m;
    return m;
}

namespace {

// Where each column of kMtdColumns sits among the table's columns: found by name when first asked,
// and checked against the column's name at that place on every use, so that a description of the
// table read again after a change of the database finds them afresh.
struct MtdTablePositions {
    std::vector<int> at;
};

int mtdTablePosition(const TableMeta& meta, const MtdColumns& columns, size_t k)
{
    std::vector<int>& at = currentSession().kept<MtdTablePositions>().at;
    if (at.size() != size_t(columns.upper.size()))
        at.assign(columns.upper.size(), -1);
    const QString& name = columns.upper[qsizetype(k)];
    const int known = at[k];
    if (known >= 0 && size_t(known) < meta.columns.size() && meta.columns[size_t(known)].name == name)
        return known;
    return at[k] = meta.index.value(name, -1);
}

// Keeps the figures of the values in the order of kMtdColumns (a column not written is null).
void keepmtdvalues(const std::vector<QVariant>& values)
{
    const Context& c = ctx();
    WrittenMtd& w = writtenmtd();
    w = WrittenMtd{};
    Database& db = dm().ibquorin;
    const TableMeta& meta = db.meta(QStringLiteral("QVMTD"));
    const MtdColumns& columns = mtdColumns();
    std::vector<double> stored(values.size());
    for (size_t k = 0; k < values.size(); ++k) {
        const int at = mtdTablePosition(meta, columns, k);
        // A column the table lacks or keeps as text: the row is read back as before.
        if (at < 0 || !storedNumber(meta.columns[size_t(at)], values[k], stored[k]))
            return;
    }
    size_t next = 0;
    w.figures = mtdFiguresOf([&stored, &next]() { return stored[next++]; });
    w.held = true;
    w.comp = c.c2comp;
    w.number = c.m1number;
    w.generation = mtdgeneration();
    w.epoch = db.statementEpoch();
}

// The place in kMtdColumns of each name a written row gave, in the row's order (-1 for a column
// that is none of them), kept with a copy of the name: the write-backs give the same names in the
// same order for nearly every employee, so a name equal to the one kept at its place takes its
// position without a search.
template <class Name>
struct MtdNamePositions {
    std::vector<Name> names;
    std::vector<int> at;
};

// The position of the name in kMtdColumns, as kept for place i of the row, or found by `find`
// and kept for the next row.
template <class Name, class Given, class Same, class Copy, class Find>
int mtdNamePosition(MtdNamePositions<Name>& kept, size_t i, const Given& name, Same same, Copy copy, Find find)
{
    if (i < kept.names.size() && same(kept.names[i], name))
        return kept.at[i];
    const int at = find(name);
    if (i >= kept.names.size()) {
        kept.names.resize(i + 1);
        kept.at.resize(i + 1, -1);
    }
    kept.names[i] = copy(name);
    kept.at[i] = at;
    return at;
}

} // namespace

void keepwrittenmtd(const std::vector<std::pair<const char*, QVariant>>& written)
{
    const MtdColumns& columns = mtdColumns();
    std::vector<QVariant> values(columns.lower.size());
    auto& kept = currentSession().kept<MtdNamePositions<std::string>>();
    const auto same = [](const std::string& k, const char* name) { return std::strcmp(k.c_str(), name) == 0; };
    const auto copy = [](const char* name) { return std::string(name); };
    // Found in lower case, as the columns are kept (looked for only where the kept name differs).
    const auto find = [&columns](const char* name) {
        std::string lower(name);
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
        const auto at = columns.position.find(std::string_view(lower));
        return at != columns.position.end() ? at->second : -1;
    };
    for (size_t i = 0; i < written.size(); ++i) {
        const int at = mtdNamePosition(kept, i, written[i].first, same, copy, find);
        if (at >= 0)
            values[size_t(at)] = written[i].second;
    }
    keepmtdvalues(values);
}

void keepinsertedmtd(const std::vector<std::pair<QString, QVariant>>& written)
{
    const MtdColumns& columns = mtdColumns();
    std::vector<QVariant> values(columns.lower.size());
    auto& kept = currentSession().kept<MtdNamePositions<QString>>();
    const auto same = [](const QString& k, const QString& name) { return k == name; };
    // A copy of its own, not sharing the caller's text.
    const auto copy = [](const QString& name) { return QString(name.constData(), name.size()); };
    const auto find = [&columns](const QString& name) {
        // The name in lower case, as the columns are kept (a longer name is none of them).
        char lower[64];
        const qsizetype n = name.size();
        if (n >= qsizetype(sizeof lower))
            return -1;
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t ch = name.at(k).unicode();
            lower[k] = ch >= u'A' && ch <= u'Z' ? char(ch - u'A' + 'a') : ch < 0x80 ? char(ch) : '\x7f';
        }
        const auto at = columns.position.find(std::string_view(lower, size_t(n)));
        return at != columns.position.end() ? at->second : -1;
    };
    for (size_t i = 0; i < written.size(); ++i) {
        const int at = mtdNamePosition(kept, i, written[i].first, same, copy, find);
        if (at >= 0)
            values[size_t(at)] = written[i].second;
    }
    keepmtdvalues(values);
}

void forgetwrittenmtd() { writtenmtd() = WrittenMtd{}; }

void takewrittenmtd()
{
    const Context& c = ctx();
    ++mtdgeneration();   // the write-back has just written the month-to-date row afresh
    // The row the write-back wrote whole for him, when nothing has written QVMTD since, is not read
    // back: its figures are the ones kept as it was written.
    WrittenMtd& w = writtenmtd();
    if (w.held && w.comp == c.c2comp && w.number == c.m1number && w.generation == mtdgeneration() - 1
        && w.epoch == dm().ibquorin.statementEpoch())
        mtdcache() = MtdCache{c.c2comp, c.m1number, mtdgeneration(), w.figures};
    w = WrittenMtd{};
}

// ---- the write-back's counts and currency totals ---------------------------------------------------

void addcountcategories()
{
    const Context& c = ctx();
    CototsAccum& p = here();
    const bool current = trimmedIs(c.m1current, "Y");
    const QString exemp = c.m1exemp.trimmed();
    if (trimmedOneOf(exemp, {"N", "E", "B"})) ++p.year;
    if (current && trimmedOneOf(exemp, {"N", "E"})) ++p.inuse;
    if (current && c.m1number.trimmed() != QLatin1String("99999")) ++p[c7count];
    BorderedSlipDue& slip = borderedslipdue();
    if (slip.comp == c.c2comp && slip.number == c.m1number) {
        if (current && c.m1number.trimmed() != QLatin1String("99999")) ++p[c7bprint];
        slip = BorderedSlipDue{};
    }

    takewrittenmtd();
    const MtdFigures m = readmtdfigures();

    // Whether the pay point (and the company) paid anyone in each currency.
    const bool usdpaid = m.nstgr != 0 || m.nstnet != 0 || (c.usdmode && (m.gross != 0 || m.net != 0));
    const bool zwgpaid = !c.usdmode && (m.gross != 0 || m.net != 0);
    for (CototsAccum* a : {&p, &cototsaccum(companycolumn())}) {
        a->anynst = a->anynst || usdpaid;
        a->anyrtgs = a->anyrtgs || zwgpaid;
    }

    if (current || trimmedOneOf(exemp, {"E", "N", "C"})) {
        p[c7medexp] += m.ymedexp;
        p[c7cmedexp] += m.cmedexp;
    }

    // The employee's US$ figures: for one paid wholly in US$ his own figures are in US$; for anyone
    // else the US$ side of the currency split.
    struct UsdFigures {
        double salary, allow, gross, net, dedns, odedns, paye, ben;
    };
    const UsdFigures u = c.usdmode ? UsdFigures{m.netsal, m.earnings, m.gross, m.net, m.dedns, m.odedns, m.paye, m.ben}
                                   : UsdFigures{m.nstsal + m.nststamt, m.nstallow, m.nstgr, m.nstnet, m.nstdedns, m.nstodedns,
                                                m.nstpaye, m.nstben};
    if (u.salary != 0 || u.ben != 0 || u.gross != 0 || u.allow != 0 || u.paye != 0 || u.net != 0) {
        if (u.gross != 0 || u.ben > 0) ++p[c7nstnogross];
        if (u.salary != 0 && isOrdinaryRun(c.c2f6)) ++p[c7nstnoamt];
        if (u.paye != 0) ++p[c7nstnopaye];
        if (u.net != 0) ++p[c7nstnonet];
        if (u.allow != 0) ++p[c7nstnoallows];
        if (u.dedns != 0) ++p[c7nstnodedns];
        if (u.odedns != 0) ++p[c7nstnoodedns];
        p[c7nstsal] += u.salary;
        p[c7nstallow] += u.allow;
        p[c7nstgr] += u.gross;
        p[c7nstnet] += u.net;
        p[c7nstdedns] += u.dedns;
        p[c7nstodedns] += u.odedns;
        p[c7nstpaye] += u.paye;
        p[c7nstben] += u.ben;
    }
    if (!c.usdmode) {
        p[c7rtgross] += m.gross;
        p[c7rtnet] += m.net;
    }
    if (m.netsal != 0) ++p[c7rtnosalary];
    if (m.earnings != 0) ++p[c7rtnoallows];
    if (m.ben != 0) ++p[c7rtnoben];
    if (m.gross != 0) ++p[c7rtnogross];
    if (m.dedns != 0) ++p[c7rtnodedns];
    if (m.odedns != 0) ++p[c7rtnoodedns];
    if (m.paye != 0) ++p[c7rtnopaye];
    if (m.net != 0) ++p[c7rtnonet];
    p[c7rtsalary] += m.netsal;
    p[c7rtallows] += m.earnings;
    p[c7rtdedns] += m.dedns;
    p[c7rtodedns] += m.odedns;
    p[c7rtpaye] += m.paye;
    p[c7zwgadjust] += m.zwgadjust;
    p[c7usdadjust] += m.usdadjust;
    p[c7rtben] += m.ben;
}

// ---- the money accumulators of a full run ------------------------------------------------------------

namespace {

// The employee's NEC council among the run's codes.
void placenec()
{
    const Context& c = ctx();
    CompanyTotalsAccum& a = companyaccum();
    const QString nec = c.m1nec.trimmed();
    if (nec == c.c2nec.trimmed())
        return;
    for (QString& place : a.runnecs) {
        if (place == nec)
            return;
        if (place.isEmpty()) {
            place = nec;
            return;
        }
    }
    dialogs().message(QStringLiteral("More Than 5 NEC Codes - Please contact Brelcove"));
    a.runnecs[3] = nec;
}

} // namespace

void accumulatecompanytotals()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    CototsAccum& p = here();
    const MtdFigures m = readmtdfigures();
    const bool ordinaryrun = isOrdinaryRun(c.c2f6);
    const bool daysleft = c.c2pdaysleft > 0;

    if (ordinaryrun && daysleft) {
        ++p[c7basic];
        p[c7salary] += c.m1salary;
        p[c7netsal] += m.netsal;
        p[c7ben] += m.ben;
        p[c7leaveval] += e.leavevalue;
        if (m.stime != 0) {
            p[c7stamt] += m.stime;
            p[c7qtystime] += m.stqty;
            ++p[c7shorttime];
        }
    }
    if (daysleft)
        p[c7allows] += m.earnings;
    p[c7dedns] += m.dedns;
    p[c7odedns] += m.odedns;
    if (daysleft)
        placenec();
    countlevies();
    if (m.paye != 0) {
        ++p[c7paye];
        p[c7payeamt] += m.paye;
        p[c7payenoaids] += (long double)m.paye - m.aids;
        p[c7aidsamt] += m.aids;
    }
    if (m.roundall != 0 && trimmedIs(c.p7flag125, "Y")) {
        p[c7roundall] += m.roundall;
        p[c7roundbf] += m.roundbf;
    }
    if ((m.uroundall != 0 || m.uroundbf != 0) && (c.bothmode || c.pcentmode || usdonlyperiod())) {
        p[c7uroundall] += m.uroundall;
        p[c7uroundbf] += m.uroundbf;
    }

    if (ordinaryrun && trimmedIs(c.c3finalfds, "N")) {
        const bool monthly = trimmedIs(c.c2paid, "M") || trimmedIs(c.c2monthend, "Y");
        if ((monthly || trimmedIs(c.c2f2, "N")) && (m.pensione != 0 || e.m2taxable != 0)) {
            ++p[c7pension];
            p[c7pensionamt] += m.pensione;
        }
        if (!trimmedIs(g.m1status, "N")) {
            ++p[c7early];
            p[c7earlyamt] += b10cents(g.netpay);
        }
        if (m.nssae != 0 || m.nssac != 0) {
            ++p[c7nssa];
            p[c7nssaamt] += m.nssae;
        }
        const bool anynssa = m.nssae != 0 || m.nssac != 0 || m.usdnssae != 0 || m.usdnssac != 0;
        if (!anynssa)
            ++p[c7nonssa];
        else
            p[c7nssai] += m.nssai;
        if (m.usdnssae != 0 || m.usdnssac != 0)
            p[c7nssauamt] += m.usdnssae;
        if (e.loaninttotal > 0)
            p[c7loanint] += e.loaninttotal;
        if (m.loanbal > 0 || m.loanamt > 0 || m.usdloanamt > 0 || m.usdloanbal > 0) {
            p[c7loanbal] += m.loanbal;
            p[c7usloanbal] += m.usdloanbal;
        }
        if (m.loanamt != 0 || m.usdloanamt != 0) {
            ++p[c7loans];
            p[c7loanamt] += m.loanamt;
            p[c7usloanamt] += m.usdloanamt;
        }
        const long double before = b10cents(e.lastsalary), now = b10cents(c.m1salary);
        if (before != now && before > 0)
            ++p[c7basicchg];
        if ((monthly || trimmedIs(c.c2f3, "N")) && m.nece != 0) {
            ++p[c7nec];
            p[c7necamt] += m.nece;
        }
        if ((monthly || trimmedIs(c.c2f4, "N")) && m.union_ != 0) {
            ++p[c7union];
            p[c7unionamt] += m.union_;
        }
        if (m.savings != 0) {
            ++p[c7savings];
            p[c7savingsamt] += m.savings;
        }
        if (monthly || trimmedIs(c.c2f5, "N")) {
            if (m.medaidc != 0 || m.medaide + m.medaiddep + m.medaidc != 0) {
                ++p[c7medaid];
                p[c7medaidamt] += (long double)m.medaide + m.medaiddep;
            }
            if (m.nstmedaidc != 0 || m.nstmedaide + m.umedaiddep + m.nstmedaidc != 0) {
                ++p[c7medaid];
                p[c7medaidamt] += (long double)m.nstmedaide + m.umedaiddep;
            }
        }
        if (m.fune != 0 || m.func != 0) {
            ++p[c7fun];
            p[c7funamt] += m.fune;
        }
    }
    if (trimmedIs(c.p7flag114, "Y"))
        addarrears();
}

void cleararrearstotals()
{
    for (CototsAccum& p : companyaccum().ppt) {
        p[c7bfwd] = p[c7pdnow] = p[c7cfwd] = p[c7arrears] = 0;
    }
    CototsAccum& co = companyaccum().company;
    co[c7bfwd] = co[c7pdnow] = co[c7cfwd] = co[c7arrears] = 0;
}

} // namespace qv
