// The pay update's postings of one employee: the period figures and the history row, the
// year-to-date earnings and deductions, the company year totals, the cost-centre totals, loans
// and the pension-fund record, the carry-forwards, the clearing of the period's inputs and the
// master reset.
#include "periods/payupdate.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/keptstatement.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "periods/payupdaterows.h"
#include "periods/periodhelpers.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv::update {

using namespace updaterows;

namespace {

using flagtext::kY;
using flagtext::kN;
using periodhelp::db;
using periodhelp::is;
using periodhelp::comp;

PayUpdate& U() { return payupdate(); }

bool normalRun() { return is(U().s.c2f6, "N"); }
bool finalFds() { return is(U().s.c3finalfds, "Y"); }
QString mode() { return U().s.p7flag122.trimmed(); }

// Runs a post; a database failure stops the run with the record's message. The message is a
// text or what makes it (made only when the post fails: most posts run for every employee).
template <class M, class F>
void post(const M& message, F f)
{
    try {
        f();
    } catch (const DbError& e) {
        QString text;
        if constexpr (std::is_invocable_v<const M&>)
            text = message();
        else
            text = message;
        throw UpdateFailure(text + QStringLiteral(" ") + e.message());
    }
}

QString who() { return U().number.trimmed(); }

QString allowType(int code)
{
    const auto it = U().allow.find(code);
    return it == U().allow.end() ? QString() : it->second.type;
}
QString allowLetter(int code)
{
    const auto it = U().allow.find(code);
    return it == U().allow.end() ? QString() : it->second.nst;
}
QString dednLetter(int code)
{
    const auto it = U().dedn.find(code);
    return it == U().dedn.end() ? QString() : it->second.nst;
}

QString ymd(const QString& ddmmyyyy)
{
    const QDate d = QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : ddmmyyyy;
}

long double medtotal() { return fig("m2medaide") + fig("m2medaiddep"); }

// The keys of the employee in hand's year-to-date rows that stand: read once, when his first row
// of the table is posted (one read of the company's rows each, see db/keyedread.h), and joined by
// the rows his posting writes. A row whose key does not stand is inserted without first being
// looked for (or deleted). Begun anew with each employee's figures.
struct StandingRows {
    struct Keys {
        bool read = false;
        std::set<int> keys;
    };
    Keys allowSeqs, dednSeqs, lessCodes, earnCodes;
    Keys lessLines;   // the deduction codes of his QVLESS lines
    // The sequence numbers and codes of his QVEARN lines as his earnings were posted from them
    // (nothing writes his lines before they are cleared).
    bool earnLinesRead = false;
    std::vector<std::pair<int, int>> earnLines;
};

StandingRows& standing() { return currentSession().kept<StandingRows>(); }

// Whether the company had no row of `select` (read with `binds`) when the run first asked, asked
// once per run. Each read of an employee's rows comes before the run writes any of his rows of
// that table, and the run writes no employee's rows but his own: so when the company had none,
// the read of each employee's rows finds none and is not made.
bool companyHasNone(const KeyedSelect& select, const QVariantList& binds)
{
    PayUpdate& u = U();
    const auto known = u.companyNone.find(&select);
    if (known != u.companyNone.end()) return known->second;
    QString sql = QStringLiteral("select first 1 1 from %1 where %2 = ?").arg(QLatin1String(select.table), QLatin1String(select.company));
    if (*select.where) sql += QStringLiteral(" and ") + QLatin1String(select.where);
    QVariantList all{comp()};
    all += binds;
    const bool none = !db().exec(sql, all).next();
    u.companyNone.emplace(&select, none);
    return none;
}

// Whether the row of `key` stands (now or once posted): the keys read first when not yet read.
bool stands(StandingRows::Keys& k, const KeyedSelect& select, const QVariantList& binds, int key)
{
    if (!k.read) {
        if (!companyHasNone(select, binds)) {
            KeyRows rows = keyedRows(db(), select, comp(), U().number, binds);
            while (rows.next()) k.keys.insert(rows.value(0).toInt());
        }
        k.read = true;
    }
    return !k.keys.insert(key).second;
}

const KeyedSelect kPeriodAllowSeqs{"y1seq", "qvytdallow", "y1comp", "y1number", "y1year = ? and y1period = ?", ""};
const KeyedSelect kPeriodDednSeqs{"y2seq", "qvytddedn", "y2comp", "y2number", "y2year = ? and y2period = ?", ""};
const KeyedSelect kYearLessCodes{"y8dedn", "qvytdless", "y8comp", "y8number", "y8year = ?", ""};
const KeyedSelect kYearEarnCodes{"y7allow", "qvytdearn", "y7comp", "y7number", "y7year = ?", ""};

} // namespace

long double fig(const char* name)
{
    PayUpdate& u = U();
    const auto at = u.figAt.find(name);
    if (at != u.figAt.end()) return *at->second;
    const auto it = u.fig.find(std::string_view(name));
    if (it == u.fig.end()) return 0;
    u.figAt.emplace(name, &it->second);
    return it->second;
}

// The company's own contributions of the month (pension, second pension, medical aid, NSSA, NEC
// and funeral, in the company's currency): the history's company deductions beside the gross, the
// "Company" figure of the reports and the base of the Mandev levy with the gross and benefits. They
// are the contributions the history's own columns hold, outside a normal run none.
long double companyShare()
{
    if (!normalRun() || finalFds()) return 0;
    return fig("m3pensionc") + fig("m2taxable") + fig("m3medaidc") + fig("m3nssac") + fig("m3necc") + fig("m3func");
}

void setfig(const char* name, long double value)
{
    PayUpdate& u = U();
    const auto at = u.figAt.find(name);
    if (at != u.figAt.end()) {
        *at->second = value;
        return;
    }
    long double& slot = u.fig[std::string_view(name)];
    slot = value;
    u.figAt.emplace(name, &slot);
}

// ---- period figures and the history row ------------------------------------------------------------

namespace {

// The period figures the run reads (every name fig() is asked for), from one read of the company
// of each table (keyed reads, see db/keyedread.h), not every column of both rows. QVMTD's first
// four are its marks, kept as text.
const KeyedSelect kMoneyFigures{
    "m2lveperiods, m2aids, m2cashlieu, m2gratuity, m2leavejnl, m2loanamt, m2ltakenval, m2lveallow, m2lvedue, "
    "m2lvetaken, m2lveval, m2medaiddep, m2medaide, m2nstallpaye, m2nstmedaidc, m2nstmedaide, m2nstportion, m2rtben, "
    "m2rtdedns, m2rtearn, m2rtgross, m2rtnet, m2rtnssac, m2rtnssae, m2rtnssai, m2rtodedns, m2rtsalary, m2saveback, "
    "m2savings, m2taxable, m2totrtgs, m2umedaiddep, m2volpen",
    "qvmoney", "m2comp", "m2number", "", ""};
const KeyedSelect kMtdFigures{
    "m3maxnssa, m3anyusd, m3zimorusd, m3anypay, m3backpaysal, m3ben, m3dedns, m3earnings, m3func, m3fune, m3gross, "
    "m3medaidc, m3necc, m3nece, m3negall, m3negbf, m3net, m3netsal, m3nssac, m3nssae, m3nssai, m3nstaids, m3nstallow, "
    "m3nstben, m3nstdedns, m3nstgr, m3nstnegall, m3nstnegbf, m3nstnet, m3nstodedns, m3nstpaye, m3nstsal, m3nststamt, "
    "m3odedns, m3paye, m3pensionc, m3pensione, m3penuc, m3penue, m3regbothallow, m3regusdallow, m3regzwlallow, "
    "m3roundall, m3roundbf, m3rtgspaye, m3salary, m3shortdamt, m3shortudamt, m3stime, m3storesvalue, m3totdedns, "
    "m3union, m3uroundall, m3uroundbf, m3usdadjust, m3usdloanamt, m3usdlvepay, m3usdnecc, m3usdnece, m3usdnssac, "
    "m3usdnssae, m3usdunion, m3usdwcif, m3usdwcifamt, m3uunionb, m3wcif, m3wcifamt, m3zunionb, m3zwgadjust, m3zwllvepay",
    "qvmtd", "m3comp", "m3number", "", ""};
constexpr int kMtdMarks = 4;

// The names of the select's columns, kept for the program's life (the figures are named by them).
std::vector<std::string> columnsOf(const KeyedSelect& s)
{
    std::vector<std::string> names;
    for (const QString& n : QString::fromLatin1(s.columns).split(QLatin1Char(','))) names.push_back(n.trimmed().toStdString());
    return names;
}

// The figures of one read row (0 when there is none) into their places, the row's columns from
// `from` on.
long double* const* takeFigures(long double* const* slot, const KeyRows& rows, bool found, int from, size_t columns)
{
    for (size_t k = size_t(from); k < columns; ++k) **slot++ = found ? rows.value(int(k)).toDouble() : 0;
    return slot;
}

// The month-to-date row of the employee in hand, read once for the question whether he has one
// and for his figures.
struct HeldMtd {
    bool held = false;
    QString number;
    KeyRows rows;
    bool found = false;
};

HeldMtd& heldMtd() { return currentSession().kept<HeldMtd>(); }

} // namespace

bool readmtd()
{
    const PayUpdate& u = U();
    HeldMtd& h = heldMtd();
    h.rows = keyedRows(db(), kMtdFigures, comp(), u.number);
    h.found = h.rows.next();
    h.number = u.number;
    h.held = true;
    return h.found;
}

void readperiodfigures()
{
    PayUpdate& u = U();
    standing() = StandingRows{};
    static const std::vector<std::string> moneyNames = columnsOf(kMoneyFigures);
    static const std::vector<std::string> mtdNames = columnsOf(kMtdFigures);
    // Every employee's figures have the same names: the map keeps them, its values are all set
    // anew (a figure another employee's posting added under a name not read goes with a clear).
    const size_t count = moneyNames.size() + mtdNames.size() - kMtdMarks;
    if (u.fig.size() != count || u.readSlots.size() != count) {
        u.fig.clear();
        u.figAt.clear();
        u.readSlots.clear();
        for (const std::string& n : moneyNames) u.readSlots.push_back(&u.fig[n]);
        for (size_t k = kMtdMarks; k < mtdNames.size(); ++k) u.readSlots.push_back(&u.fig[mtdNames[k]]);
    }
    HeldMtd& held = heldMtd();
    if (!held.held || held.number != u.number) readmtd();
    held.held = false;
    const KeyRows mtd = std::move(held.rows);
    const bool haveMtd = held.found;
    KeyRows money = keyedRows(db(), kMoneyFigures, comp(), u.number);
    const bool haveMoney = money.next();
    long double* const* slot = takeFigures(u.readSlots.data(), money, haveMoney, 0, moneyNames.size());
    takeFigures(slot, mtd, haveMtd, kMtdMarks, mtdNames.size());
    if (!normalRun() || finalFds()) setfig("m2lveallow", 0);
    setfig("m2lveperiods", haveMoney ? money.value(0).toInt() : 0);
    const auto mark = [&](int k) { return haveMtd ? mtd.value(k).toString().trimmed() : QString(); };
    u.m3maxnssa = mark(0);
    if (u.m3maxnssa.isEmpty()) u.m3maxnssa = kN;
    u.m3anyusd = mark(1);
    u.m3zimorusd = mark(2);
    u.m3anypay = mark(3);
    if (u.m3anypay.isEmpty()) u.m3anypay = kY;
}

void monthendzero()
{
    const UpdateSettings& s = U().s;
    if (is(s.c2paid, "M") || is(s.c2monthend, "Y")) return;
    if (is(s.c2f2, "Y"))
        for (const char* f : {"m3pensione", "m3pensionc", "m2gratuity", "m2taxable"}) setfig(f, 0);
    if (is(s.c2f3, "Y"))
        for (const char* f : {"m3nece", "m3necc"}) setfig(f, 0);
    if (is(s.c2f4, "Y")) setfig("m3union", 0);
    if (is(s.c2f5, "Y"))
        for (const char* f : {"m2medaide", "m3medaidc", "m2medaiddep"}) setfig(f, 0);
}

void multiplyleaveperiods()
{
    const long double factor = fig("m2lveperiods") + 1;
    for (const char* f : {"m3penue", "m3penuc", "m3nssae", "m3nssac", "m3usdnssae", "m3usdnssac", "m3nssai", "m3nece", "m3necc",
                          "m3usdnece", "m3usdnecc", "m3union", "m3usdunion", "m3uunionb", "m2medaide", "m3medaidc",
                          "m2medaiddep", "m2nstmedaide", "m2nstmedaidc", "m2umedaiddep", "m3fune", "m3func"})
        setfig(f, fig(f) * factor);
}

void posttran()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    const Context& c = ctx();
    setfig("m2lveallow", b11threedec(fig("m2lveallow")));
    setfig("m3nssai", b10cents(fig("m3nssai")));
    // His history row of the period, should one stand already (one read of the company's rows of
    // the period, see db/keyedread.h).
    static const KeyedSelect kPeriodHistory{"t1period", "qvtran", "t1comp", "t1number", "t1year = ? and t1period = ?", ""};
    const QVariantList period{u.year, u.period};
    if (!companyHasNone(kPeriodHistory, period) && keyedRows(db(), kPeriodHistory, comp(), u.number, period).size() > 0)
        throw UpdateFailure(kUpdateTwice);

    setfig("m3rtgspaye", b10cents(fig("m3rtgspaye")));
    setfig("m3nstpaye", b10cents(fig("m3nstpaye")));
    if (!normalRun()) setfig("m3netsal", 0);
    if (is(s.p7flag122, "C") && u.year >= 2020 && normalRun() && !finalFds())
        setfig("m3salary", fig("m3netsal") + fig("m3stime"));

    const QString m = mode();
    // In a period paid in both currencies (or split by percentage) the row's gross, deductions and
    // net are the local side's, so its PAYE and take-home are too: the US$ PAYE stands apart in
    // t1nstpaye (and the local PAYE again in t1rtpaye), never added to a local amount.
    const bool twoCurrency = m == QLatin1String("E") || m == QLatin1String("C");
    long double paye = fig("m3nstpaye");
    if (twoCurrency)
        paye = fig("m3rtgspaye");
    else if (m == QLatin1String("N"))
        paye = fig("m3paye");

    Values v(128);
    v.set(QStringLiteral("t1comp"), comp()).set(QStringLiteral("t1number"), u.number).set(QStringLiteral("t1year"), u.year);
    v.set(QStringLiteral("t1period"), u.period).set(QStringLiteral("t1usenostra"), s.p7flag122);
    v.money(QStringLiteral("t1paye"), paye);
    if (finalFds()) {
        const long double z = 0 - fig("m3rtgspaye"), us = 0 - fig("m3nstpaye");
        if (is(s.c3sem, "1") && is(s.c3zfinalfds, "R"))
            v.money(QStringLiteral("t1zwlsem1ffds"), z);
        else if (is(s.c3sem, "2") && is(s.c3zfinalfds, "R"))
            v.money(QStringLiteral("t1zwlsem2ffds"), z);
        else
            v.money(QStringLiteral("t1zwlffds"), z).money(QStringLiteral("t1usdffds"), us);
    }
    v.money(QStringLiteral("t1aids"), fig("m2aids")).money(QStringLiteral("t1nstaids"), fig("m3nstaids"));
    v.money(QStringLiteral("t1gross"), fig("m3gross")).money(QStringLiteral("t1insure"), fig("m3nssai"));
    v.money(QStringLiteral("t1allows"), fig("m3earnings")).money(QStringLiteral("t1cdedns"), companyShare());
    v.money(QStringLiteral("t1dedns"), fig("m3dedns"));
    const long double takehomepaye = twoCurrency ? fig("m3rtgspaye") : fig("m3rtgspaye") + fig("m3nstpaye");
    v.money(QStringLiteral("t1takehome"), fig("m3gross") - fig("m3dedns") - takehomepaye);
    v.money(QStringLiteral("t1net"), fig("m3net")).money(QStringLiteral("t1odedns"), fig("m3odedns"));
    v.set(QStringLiteral("t1cost"), u.cost).set(QStringLiteral("t1ppt"), u.ppt).set(QStringLiteral("t1paydate"), s.c2paydate);
    v.set(QStringLiteral("t1monthend"), is(s.c2monthend, "Y") ? kY : kN);
    if (normalRun() && !finalFds()) {
        v.money(QStringLiteral("t1netsal"), fig("m3netsal")).money(QStringLiteral("t1salary"), fig("m3salary"));
        v.money(QStringLiteral("t1days"), u.days).money(QStringLiteral("t1stamt"), fig("m3stime"));
        v.money(QStringLiteral("t1nststamt"), fig("m3nststamt")).money(QStringLiteral("t1stime"), u.stime);
        v.money(QStringLiteral("t1pensione"), fig("m3pensione")).money(QStringLiteral("t1pensionc"), fig("m3pensionc"));
        v.money(QStringLiteral("t1pension2e"), fig("m2gratuity")).money(QStringLiteral("t1pension2c"), fig("m2taxable"));
        v.money(QStringLiteral("t1penue"), fig("m3penue")).money(QStringLiteral("t1penuc"), fig("m3penuc"));
        v.money(QStringLiteral("t1lveallow"), fig("m2lveallow")).set(QStringLiteral("t1lveperiods"), int(fig("m2lveperiods")));
        v.money(QStringLiteral("t1lvetaken"), fig("m2lvetaken")).money(QStringLiteral("t1cill"), fig("m2cashlieu"));
        v.money(QStringLiteral("t1lvejnls"), fig("m2leavejnl"));
        v.money(QStringLiteral("t1usdlvepay"), fig("m3usdlvepay")).money(QStringLiteral("t1zwllvepay"), fig("m3zwllvepay"));
        v.money(QStringLiteral("t1fune"), fig("m3fune")).money(QStringLiteral("t1func"), fig("m3func"));
        // The month's WCIF, pay and levy in each currency, as the generation worked it out: a cost
        // over a range is the sum of its periods' costs, and the history is all a range reads.
        v.money(QStringLiteral("t1wcifamt"), fig("m3wcifamt")).money(QStringLiteral("t1wcif"), fig("m3wcif"));
        v.money(QStringLiteral("t1usdwcifamt"), fig("m3usdwcifamt")).money(QStringLiteral("t1usdwcif"), fig("m3usdwcif"));
        v.money(QStringLiteral("t1medaide"), fig("m2medaide")).money(QStringLiteral("t1medaidc"), fig("m3medaidc"));
        v.money(QStringLiteral("t1medaiddep"), fig("m2medaiddep")).money(QStringLiteral("t1medaidtot"), medtotal());
        v.money(QStringLiteral("t1nstmedaide"), fig("m2nstmedaide")).money(QStringLiteral("t1nstmedaidc"), fig("m2nstmedaidc"));
        v.money(QStringLiteral("t1umedaiddep"), fig("m2umedaiddep"));
        v.money(QStringLiteral("t1nece"), fig("m3nece")).money(QStringLiteral("t1necc"), fig("m3necc"));
        v.money(QStringLiteral("t1usdnece"), fig("m3usdnece")).money(QStringLiteral("t1usdnecc"), fig("m3usdnecc"));
        v.money(QStringLiteral("t1nssai"), fig("m3nssai")).money(QStringLiteral("t1nssae"), fig("m3nssae"));
        v.money(QStringLiteral("t1nssac"), fig("m3nssac"));
        v.money(QStringLiteral("t1usdnssae"), fig("m3usdnssae")).money(QStringLiteral("t1usdnssac"), fig("m3usdnssac"));
        v.money(QStringLiteral("t1union"), fig("m3union")).money(QStringLiteral("t1usdunion"), fig("m3usdunion"));
        v.money(QStringLiteral("t1zunionb"), fig("m3zunionb")).money(QStringLiteral("t1uunionb"), fig("m3uunionb"));
        v.money(QStringLiteral("t1savings"), fig("m2savings")).money(QStringLiteral("t1ben"), fig("m3ben"));
        // Kept so that a reversal of the period takes out of the company's year totals what
        // this update adds to them.
        v.money(QStringLiteral("t1saveback"), fig("m2saveback"));
        v.money(QStringLiteral("t1loanamt"), fig("m2loanamt")).money(QStringLiteral("t1nettime"), u.nettime);
        v.money(QStringLiteral("t1backpaysal"), fig("m3backpaysal"));
    } else {
        v.money(QStringLiteral("t1netsal"), 0).money(QStringLiteral("t1salary"), 0);
    }
    if (is(s.p7flag99, "Y")) v.money(QStringLiteral("t1bankamt"), u.bankamt);
    v.set(QStringLiteral("t1maxnssa"), u.m3maxnssa).set(QStringLiteral("t1sem"), QString::number(u.semester));
    v.set(QStringLiteral("t1actyear"), s.c2taxyear).set(QStringLiteral("t1otherjob"), u.otherjob);
    v.money(QStringLiteral("t1usdrate"), s.c2usdrate).money(QStringLiteral("t1busdrate"), s.c2usdrate);
    v.set(QStringLiteral("t1version"), c.relstamp.left(10));
    // The forex mark takes the employee's own base rate from his master row.
    const bool forex = s.c2usdrate > 0 && u.baserate > 0 && is(s.p7forex, "N");
    v.set(QStringLiteral("t1forex"), forex ? kY : kN);
    v.money(QStringLiteral("t1roundall"), fig("m3roundall")).money(QStringLiteral("t1roundbf"), fig("m3roundbf"));
    v.money(QStringLiteral("t1uroundall"), fig("m3uroundall")).money(QStringLiteral("t1uroundbf"), fig("m3uroundbf"));
    v.money(QStringLiteral("t1divideby"), c.dividerrate).money(QStringLiteral("t1payback"), u.pdnow);
    if (m == QLatin1String("E") || m == QLatin1String("C")) {
        if (normalRun() && !finalFds())
            v.money(QStringLiteral("t1nstsalary"), fig("m3nstsal")).money(QStringLiteral("t1nstben"), fig("m3nstben"));
        if (!finalFds()) {
            v.money(QStringLiteral("t1nstearn"), fig("m3nstallow")).money(QStringLiteral("t1nstgross"), fig("m3nstgr"));
            v.money(QStringLiteral("t1nstodedns"), fig("m3nstodedns"));
        }
        v.money(QStringLiteral("t1nstdedns"), fig("m3nstdedns")).money(QStringLiteral("t1nstpaye"), fig("m3nstpaye"));
        v.money(QStringLiteral("t1nstnet"), fig("m3nstnet"));
        v.money(QStringLiteral("t1nstallpaye"), fig("m2nstallpaye")).money(QStringLiteral("t1nstportion"), fig("m2nstportion"));
        if (!finalFds()) v.money(QStringLiteral("t1rtearn"), fig("m2rtearn")).money(QStringLiteral("t1rtgross"), fig("m2rtgross"));
        if (normalRun() && !finalFds()) {
            v.money(QStringLiteral("t1rtsalary"), fig("m2rtsalary")).money(QStringLiteral("t1rtben"), fig("m2rtben"));
            v.money(QStringLiteral("t1rtnssae"), fig("m2rtnssae")).money(QStringLiteral("t1rtnssac"), fig("m2rtnssac"));
            v.money(QStringLiteral("t1rtnssai"), fig("m2rtnssai")).money(QStringLiteral("t1rtodedns"), fig("m2rtodedns"));
            v.money(QStringLiteral("t1regzwlallow"), fig("m3regzwlallow")).money(QStringLiteral("t1regusdallow"), fig("m3regusdallow"));
            v.money(QStringLiteral("t1regbothallow"), fig("m3regbothallow"));
        }
        v.money(QStringLiteral("t1rtdedns"), fig("m2rtdedns")).money(QStringLiteral("t1rtpaye"), fig("m3rtgspaye"));
        v.money(QStringLiteral("t1rtnet"), fig("m2rtnet"));
    }
    // The period's PAYE adjustments in every currency mode: the deduction lines 131 and 132 and the
    // company totals carry them whatever the mode, and the YTD PAYE listing reads them here.
    v.money(QStringLiteral("t1zwgadjust"), fig("m3zwgadjust")).money(QStringLiteral("t1usdadjust"), fig("m3usdadjust"));
    v.money(QStringLiteral("t1crossrate"), s.c3crossrate).money(QStringLiteral("t1ytdallow"), fig("m2totrtgs"));
    v.set(QStringLiteral("t1zimorusd"), u.m3zimorusd).set(QStringLiteral("t1anyusd"), u.m3anyusd).set(QStringLiteral("t1anypay"), u.m3anypay);
    v.money(QStringLiteral("t1shortdamt"), fig("m3shortdamt")).money(QStringLiteral("t1shortudamt"), fig("m3shortudamt"));
    v.set(QStringLiteral("t1taxind"), u.taxind);
    post([] { return kTranPostError + who(); }, [&] {
        const KeyedWritesOf own(QStringLiteral("QVTRAN"), u.number);
        insertRow(QStringLiteral("qvtran"), v);
    });
}

// ---- year-to-date earnings ---------------------------------------------------------------------------

void addearnslot()
{
    PayUpdate& u = U();
    const UpdateEntry& e = u.e;
    CodeTotal& t = u.earntotals[e.code];
    t.amt += e.amt;
    t.qty += e.qty;
    t.rtgs += e.rtgs;
    t.nst += e.nst;
    EarnSlot* fixed = e.code == 0 ? &u.slot0 : e.code == 98 ? &u.slot98 : e.code == 99 ? &u.slot99 : nullptr;
    if (fixed) {
        fixed->code = e.code;
        fixed->amt = e.amt;
        fixed->nst = e.nst;
        fixed->rtgs = e.rtgs;
        return;
    }
    // Every code has a slot of its own: none is left out of the year's totals.
    for (EarnSlot& s : u.earnslots) {
        if (s.code == e.code) {
            s.amt += e.amt;
            s.nst += e.nst;
            s.rtgs += e.rtgs;
            s.qty += e.qty;
            return;
        }
    }
    u.earnslots.push_back({e.code, e.amt, e.qty, e.rtgs, e.nst});
}

void postytdallow()
{
    PayUpdate& u = U();
    const UpdateEntry& e = u.e;
    QString money = allowLetter(e.code);
    if (e.code == 0)
        money = kN;
    else if (is(u.s.p7flag122, "C") && e.code < u.usdoffset)
        money = kN;
    Values keys(5), adds(4), sets(8);
    keys.set(QStringLiteral("y1comp"), comp()).set(QStringLiteral("y1number"), u.number).set(QStringLiteral("y1year"), u.year);
    keys.set(QStringLiteral("y1period"), u.period).set(QStringLiteral("y1seq"), e.seq);
    adds.money(QStringLiteral("y1qty"), e.qty).money(QStringLiteral("y1amt"), e.amt);
    adds.money(QStringLiteral("y1rtgsamt"), e.rtgs).money(QStringLiteral("y1nstamt"), e.nst);
    sets.set(QStringLiteral("y1allow"), e.code).set(QStringLiteral("y1cost"), u.cost).set(QStringLiteral("y1ppt"), u.ppt);
    sets.set(QStringLiteral("y1sem"), QString::number(u.semester)).set(QStringLiteral("y1actyear"), u.s.c2taxyear);
    sets.set(QStringLiteral("y1money"), money).set(QStringLiteral("y1type"), allowType(e.code));
    sets.set(QStringLiteral("y1zimorusd"), u.m3zimorusd);
    if (is(allowType(e.code), "N")) sets.money(QStringLiteral("y1nontax"), e.amt);
    const bool there = stands(standing().allowSeqs, kPeriodAllowSeqs, {u.year, u.period}, e.seq);
    post([] { return kYtdAllowPostError + who(); }, [&] {
        const KeyedWritesOf own(QStringLiteral("QVYTDALLOW"), u.number);
        addToRow(QStringLiteral("qvytdallow"), keys, adds, sets, there);
    });
}

void postytdearn(const EarnSlot& slot)
{
    PayUpdate& u = U();
    Values keys(4), adds(4);
    keys.set(QStringLiteral("y7comp"), comp()).set(QStringLiteral("y7number"), u.number).set(QStringLiteral("y7year"), u.year);
    keys.set(QStringLiteral("y7allow"), slot.code);
    adds.money(QStringLiteral("y7qty"), slot.qty).money(QStringLiteral("y7amt"), slot.amt);
    adds.money(QStringLiteral("y7rtgsamt"), slot.rtgs).money(QStringLiteral("y7nstamt"), slot.nst);
    const bool there = stands(standing().earnCodes, kYearEarnCodes, {u.year}, slot.code);
    post([] { return kYtdEarnPostError + who(); }, [&] {
        const KeyedWritesOf own(QStringLiteral("QVYTDEARN"), u.number);
        addToRow(QStringLiteral("qvytdearn"), keys, adds, {}, there);
    });
}

void postsplit()
{
    PayUpdate& u = U();
    UpdateEntry& e = u.e;
    const long double rtgs = e.rtgs, nst = e.nst;
    // A half of amount 0 writes no line and adds nothing to the totals (not even the quantity):
    // every total of the period is the sum of its lines. Each half carries only its own share in
    // the local and US$ columns, so the year's totals hold the line once.
    e.seq = ++u.earnseq;
    e.amt = rtgs;
    e.nst = 0;
    if (e.amt != 0) {
        postytdallow();
        addearnslot();
    }
    e.seq = ++u.earnseq;
    e.amt = nst;
    e.rtgs = 0;
    e.nst = nst;
    e.code = e.code + u.usdoffset;
    if (e.amt != 0) {
        postytdallow();
        addearnslot();
    }
}

void postservice()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    readpersonaldates();
    const QDate start = QDate::fromString(u.servicedate.isEmpty() ? u.start : u.servicedate, QStringLiteral("dd/MM/yyyy"));
    const QDate pay = QDate::fromString(s.c2paydate, QStringLiteral("dd/MM/yyyy"));
    int years = 0;
    if (start.isValid() && pay.isValid()) {
        years = pay.year() - start.year();
        if (pay.month() < start.month() || (pay.month() == start.month() && pay.day() < start.day())) --years;
        if (years < 0) years = 0;
    }
    const long double rate = is(s.c2sw, "S") ? fig("m3salary") : u.rate;
    // The row keeps the employee's last-gratuity date and long-service mark as they were before
    // this period set them (an earlier line of the period kept them already), for the reversal.
    const QVariantList key{comp(), u.number, u.year, u.period};
    Row kept = readRow(QStringLiteral("select s2prevgratuity, s2prevlongservice from qvservice where s2comp = ? and s2number = ? and "
                                      "s2year = ? and s2period = ? and s2prevgratuity is not null"),
                       key);
    if (kept.isEmpty()) {
        const Row p = readRow(QStringLiteral("select coalesce(p6lastgratuity, '') s2prevgratuity, coalesce(p6longservice, '') "
                                             "s2prevlongservice from qvpersonal where p6comp = ? and p6number = ?"),
                              {comp(), u.number});
        kept = p;
    }
    db().exec(QStringLiteral("delete from qvservice where s2comp = ? and s2number = ? and s2year = ? and s2period = ?"), key);
    Values v;
    v.set(QStringLiteral("s2comp"), comp()).set(QStringLiteral("s2number"), u.number).set(QStringLiteral("s2year"), s.c2taxyear);
    v.set(QStringLiteral("s2period"), u.period).set(QStringLiteral("s2date"), s.c2paydate).set(QStringLiteral("s2grade"), u.grade);
    v.money(QStringLiteral("s2rate"), rate).money(QStringLiteral("s2amt"), u.e.amt).set(QStringLiteral("s2yrs"), years);
    v.set(QStringLiteral("s2longaward"), s.p7flag46);
    if (!kept.isEmpty())
        v.set(QStringLiteral("s2prevgratuity"), kept.value(QStringLiteral("s2prevgratuity")))
            .set(QStringLiteral("s2prevlongservice"), kept.value(QStringLiteral("s2prevlongservice")));
    insertRow(QStringLiteral("qvservice"), v);
    const KeyedWritesOf own(QStringLiteral("QVPERSONAL"), u.number);
    db().exec(QStringLiteral("update qvpersonal set p6lastgratuity = ? where p6comp = ? and p6number = ?"),
              {s.c2paydate, comp(), u.number});
    const QString flag = s.p7flag46.trimmed();
    if (!flag.isEmpty() && flag != kN && s.p7longaward > 0
        && ((years > 4 && flag == QLatin1String("F")) || (years > 9 && flag == QLatin1String("T"))
            || (years > 10 && flag == QLatin1String("A"))))
        db().exec(QStringLiteral("update qvpersonal set p6longservice = ? where p6comp = ? and p6number = ?"), {flag, comp(), u.number});
}

void postsystemearnings()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    UpdateEntry& e = u.e;
    const QString m = mode();
    // 1. the rounding of the net pay: local money, except in a period paid in US$ alone, where the
    // net pay it rounds is US$ and so the rounding is too (in the US$ column, as the period's
    // other lines).
    const bool usdOnly = m == QLatin1String("A");
    const long double roundall = fig("m3roundall");
    e.code = roundall < 0 ? 101 : 99;
    e.amt = roundall;
    e.rtgs = usdOnly ? 0 : roundall;
    e.nst = usdOnly ? roundall : 0;
    e.qty = 0;
    e.seq = ++u.earnseq;
    if (normalRun() && roundall != 0) {
        addearnslot();
        postytdallow();
    } else if (!normalRun() && u.bonusamt != 0 && roundall != 0 && is(s.p7flag125, "Y")) {
        addearnslot();
        postytdallow();
        // The bonus run's rounding also reaches the year's total of its own code. A negative one
        // (101) gets there through its slot, as every code does; a positive one (99) has only the
        // fixed entry, which never reaches the year's totals, so it is posted here.
        if (e.code == 99)
            postytdearn({e.code, e.amt, e.qty, e.rtgs, e.nst});
    }
    // 2. US$ rounding
    const long double uround = fig("m3uroundall");
    e.amt = uround;
    e.qty = 0;
    e.seq = ++u.earnseq;
    if (uround != 0 && normalRun() && (m == QLatin1String("E") || m == QLatin1String("C"))) {
        e.nst = uround;
        e.rtgs = 0;
        e.code = uround < 0 ? 102 : 95;
        addearnslot();
        postytdallow();
    }
    // 3. US$ salary and net salary
    if (!normalRun() || finalFds()) return;
    const long double nstsal = fig("m3nstsal");
    if (nstsal != 0
        && (m == QLatin1String("C") || is(s.q1flag60, "Y") || is(s.q1flag57, "Y") || (m == QLatin1String("E") && is(s.q1flag25, "Y")))) {
        // The line is the US$ salary alone, all of it in the US$ column: the local and US$ parts
        // the roundings above left in the entry are theirs, posted on their own lines already.
        e.code = 100;
        e.amt = e.nst = nstsal;
        e.rtgs = 0;
        e.qty = 0;
        e.seq = ++u.earnseq;
        addearnslot();
        postytdallow();
    }
    const long double netsal = fig("m3netsal");
    if (netsal != 0) {
        // The net salary is paid in the period's money: US$ in a period paid in US$ alone (its
        // US$ column, as the period's earnings lines carry theirs), else local.
        e.code = 0;
        e.amt = netsal;
        e.rtgs = usdOnly ? 0 : netsal;
        e.nst = usdOnly ? netsal : 0;
        e.qty = 0;
        e.seq = 0;
        addearnslot();
        postytdallow();
    }
}

void postearnings()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    UpdateEntry& e = u.e;
    u.bonusamt = 0;
    u.earnseq = 0;
    const QString m = mode();
    static const KeyedSelect kEarnLines{"e2amt, e2allow, e2qty, e2ntsamt, e2rtgsamt, e2seq", "qvearn", "e2comp", "e2number", "",
                                        "e2seq"};
    KeyRows q = keyedRows(db(), kEarnLines, comp(), u.number);
    struct Line {
        long double amt, qty, nst, rtgs;
        int code;
    };
    std::vector<Line> lines;
    StandingRows& held = standing();
    held.earnLines.clear();
    while (q.next()) {
        lines.push_back({q.value(0).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(), q.value(1).toInt()});
        held.earnLines.emplace_back(q.value(5).toInt(), lines.back().code);
    }
    held.earnLinesRead = true;
    const bool flag25or57 = is(s.q1flag25, "Y") || is(s.q1flag57, "Y");
    for (const Line& l : lines) {
        e = UpdateEntry{};
        e.amt = l.amt;
        e.code = l.code;
        e.qty = l.qty;
        e.nst = l.nst;
        e.rtgs = l.rtgs;
        e.letter = m == QLatin1String("A") ? kY : allowLetter(l.code);
        if ((e.amt == 0 && e.rtgs == 0 && e.nst == 0) || e.code <= 0 || e.code == 102) continue;
        const QString type = allowType(e.code);
        // The local amount of a US$ line is the one pay generation stored on the line.
        if (normalRun() && !finalFds()) {
            if (m == QLatin1String("C")) {
                postsplit();
            } else if (flag25or57 && is(type, "O") && is(e.letter, "B") && m == QLatin1String("E")) {
                postsplit();
            } else if (flag25or57 && m == QLatin1String("E") && is(s.q1flag34, "Y")
                       && (is(type, "C")
                           || (is(type, "L")
                               && (is(ctx().periodusdlrate[size_t(std::clamp(u.period, 0, 200))], "N") || is(e.letter, "B"))))) {
                postsplit();
            } else {
                e.seq = ++u.earnseq;
                postytdallow();
                addearnslot();
            }
        }
        if (!normalRun() && !finalFds() && (e.code == u.bonuscode || (s.q12ndbonus > 0 && e.code == s.q12ndbonus))) {
            // In mode "C" the bonus line is split as any other: the local half, then the US$ half
            // under the offset code, each with its own share in the local and US$ columns.
            if (m == QLatin1String("C")) {
                e.amt = e.rtgs;
                e.nst = 0;
            }
            e.seq = ++u.earnseq;
            postytdallow();
            addearnslot();
            u.bonusamt = e.amt;
            if (m == QLatin1String("C")) {
                e.amt = e.nst = l.nst;
                e.rtgs = 0;
                e.code = l.code + u.usdoffset;
                e.seq = ++u.earnseq;
                // A US$ half of 0 is not posted and leaves the bonus amount (and so the posting of
                // the rounding) to the local half.
                if (e.amt != 0) {
                    postytdallow();
                    addearnslot();
                    u.bonusamt = e.amt;
                }
            }
        }
        if (l.code == 81 || is(type, "G")) {
            e.amt = l.amt;
            postservice();
        }
    }
    postsystemearnings();
    // A code reaches the year's totals when any of its amounts is not 0: a line stored by its
    // quantity alone keeps amount 0 and carries what the run valued it at in its local and US$
    // amounts, and the year's totals of the code are the sum of its year-to-date lines.
    const auto anyAmount = [](const EarnSlot& slot) { return slot.amt != 0 || slot.rtgs != 0 || slot.nst != 0; };
    if (u.slot0.amt != 0) postytdearn(u.slot0);
    for (const EarnSlot& slot : u.earnslots)
        if (anyAmount(slot)) postytdearn(slot);
}

// ---- year-to-date deductions -------------------------------------------------------------------------

void postytddedn(int seq)
{
    PayUpdate& u = U();
    UpdateEntry& e = u.e;
    CodeTotal& t = u.dedntotals[e.code];
    t.amt += e.amt;
    t.qty += e.qty;
    // A line of a US$ figure whose code has no letter of its own loaded (the codes from 101 up:
    // the US$ PAYE, the US$ loan, union and short time, the US$ part of a split deduction) is
    // marked US$: it is never local money.
    QString letter = e.usdtaken ? QStringLiteral("Y") : dednLetter(e.code);
    if (letter.isEmpty()) letter = e.letter;
    const bool usd = is(letter, "Y") || is(u.s.p7flag122, "A");
    if (is(letter, "Y")) t.nst += e.amt;
    // Two lines of the period under one sequence number (the stores line and the local union
    // balance both use 41) both stay: the later one takes the next free number.
    if (u.dednseqs.count(seq)) seq = *u.dednseqs.rbegin() + 1;
    u.dednseqs.insert(seq);
    long double meddep = 0;
    if (e.code == 93 && fig("m2medaiddep") != 0) meddep = fig("m2medaiddep");
    if (e.code == 83 && fig("m2umedaiddep") != 0) meddep = fig("m2umedaiddep");
    const bool there = stands(standing().dednSeqs, kPeriodDednSeqs, {u.year, u.period}, seq);
    post([&e] { return kYtdDednPostError + who() + QStringLiteral("Dedn") + QString::number(e.code); }, [&] {
        const KeyedWritesOf own(QStringLiteral("QVYTDDEDN"), u.number);
        if (there)
            execKept(db(), QStringLiteral("delete from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ? and "
                                          "y2seq = ?"),
                     {comp(), u.number, u.year, u.period, seq});
        Values v(16);
        v.set(QStringLiteral("y2comp"), comp()).set(QStringLiteral("y2number"), u.number).set(QStringLiteral("y2year"), u.year);
        v.set(QStringLiteral("y2period"), u.period).set(QStringLiteral("y2seq"), seq).set(QStringLiteral("y2dedn"), e.code);
        v.set(QStringLiteral("y2sem"), QString::number(u.semester)).set(QStringLiteral("y2actyear"), u.s.c2taxyear);
        v.money(QStringLiteral("y2qty"), e.qty).money(QStringLiteral("y2amt"), e.amt);
        if (usd) v.money(QStringLiteral("y2ntsamt"), e.amt);
        v.set(QStringLiteral("y2cost"), u.cost).set(QStringLiteral("y2ppt"), u.ppt);
        if (meddep != 0) v.money(QStringLiteral("y2meddep"), meddep);
        v.set(QStringLiteral("y2money"), letter).set(QStringLiteral("y2zimorusd"), u.m3zimorusd);
        insertRow(QStringLiteral("qvytddedn"), v);
    });
    // Every code has a slot of its own.
    DednSlot* slot = nullptr;
    for (DednSlot& s : u.dednslots)
        if (s.code == e.code) slot = &s;
    if (!slot) {
        u.dednslots.push_back({e.code, 0, 0, 0, letter});
        slot = &u.dednslots.back();
    }
    slot->amt += e.amt;
    slot->qty += e.qty;
    if (e.code == 93) slot->meddep += meddep;
    e.qty = 0;
}

void postytdless(const DednSlot& slot)
{
    PayUpdate& u = U();
    const bool usd = is(slot.letter, "Y") || is(u.s.p7flag122, "A");
    Values keys(4), adds(4);
    keys.set(QStringLiteral("y8comp"), comp()).set(QStringLiteral("y8number"), u.number).set(QStringLiteral("y8year"), u.year);
    keys.set(QStringLiteral("y8dedn"), slot.code);
    adds.money(QStringLiteral("y8qty"), slot.qty).money(QStringLiteral("y8amt"), slot.amt);
    if (usd) adds.money(QStringLiteral("y8ntsamt"), slot.amt);
    if (slot.code == 93 && slot.meddep != 0) adds.money(QStringLiteral("y8meddep"), slot.meddep);
    const bool there = stands(standing().lessCodes, kYearLessCodes, {u.year}, slot.code);
    post([] { return kYtdLessPostError + who(); }, [&] {
        const KeyedWritesOf own(QStringLiteral("QVYTDLESS"), u.number);
        addToRow(QStringLiteral("qvytdless"), keys, adds, {}, there);
    });
}

bool checkdednmonth(int code)
{
    const PayUpdate& u = U();
    const auto it = u.dedn.find(code);
    if (it == u.dedn.end()) return true;
    const DednLetters& l = it->second;
    if (l.month > 0 && l.month != u.monthindex) return false;
    if (is(l.clear, "M") && !is(u.s.c2monthend, "Y")) return false;
    if (is(l.clear, "U") && is(u.s.c2monthend, "Y")) return false;
    return true;
}

namespace {

// A deduction line of the period; `letter` "Y" for a line whose amount is a US$ figure.
void line(int code, long double amt, long double qty, int seq, const QString& letter = QString())
{
    UpdateEntry& e = U().e;
    e = UpdateEntry{};
    e.code = code;
    e.amt = amt;
    e.qty = qty;
    e.letter = letter;
    postytddedn(seq);
}
void usdLine(int code, long double amt, long double qty, int seq) { line(code, amt, qty, seq, QStringLiteral("Y")); }
// A line of a local code whose amount came off his US$ pay: filed as the US$ amount taken.
void takenUsdLine(int code, long double amt, int seq)
{
    UpdateEntry& e = U().e;
    e = UpdateEntry{};
    e.code = code;
    e.amt = amt;
    e.letter = QStringLiteral("Y");
    e.usdtaken = true;
    postytddedn(seq);
}

} // namespace

void postlessrows()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    static const KeyedSelect kLessLines{"l1amt, l1dedn, l1seq, l1ntsamt", "qvless", "l1comp", "l1number", "", "l1seq"};
    KeyRows q = keyedRows(db(), kLessLines, comp(), u.number);
    struct Row3 {
        long double amt;
        int code, seq;
        QVariant usdtaken;   // the loan interest line: what came off his US$ pay, when it did
    };
    std::vector<Row3> rows;
    while (q.next()) rows.push_back({q.value(0).toDouble(), q.value(1).toInt(), q.value(2).toInt(), q.value(3)});
    StandingRows::Keys& codes = standing().lessLines;
    for (const Row3& r : rows) codes.keys.insert(r.code);
    codes.read = true;
    for (const Row3& r : rows) {
        if (r.amt == 0 || r.code <= 0) continue;
        if (!is(s.c2paid, "M") && !checkdednmonth(r.code)) continue;
        if (r.code >= 500) continue;
        // The loan interest of a local loan repaid from his US$ pay is kept in the loan's currency
        // on its line; the run marks the line with the US$ amount it took, and that is what he paid.
        if (r.code == s.p7intdedncode && !r.usdtaken.isNull() && !is(dednLetter(r.code), "Y")) {
            if (r.usdtaken.toDouble() != 0) takenUsdLine(r.code, r.usdtaken.toDouble(), r.seq);
            continue;
        }
        if (is(s.p7flag122, "C") && is(dednLetter(r.code), "B")) {
            const long double usd = b10cents(r.amt * s.p7nstamt / 100);
            const long double local = b10cents((r.amt - usd) * s.c3crossrate);
            line(r.code, local, 0, r.seq);
            usdLine(r.code + 220, usd, 0, r.seq + 220);
        } else {
            line(r.code, r.amt, 0, r.seq);
        }
    }
    const auto either = [](long double a, long double b) { return a != 0 || b != 0; };
    if (either(fig("m3fune"), fig("m3func"))) line(is(dednLetter(86), "Y") ? 124 : 86, fig("m3fune"), fig("m3func"), 24);
    if (either(fig("m3pensione"), fig("m3pensionc"))) line(90, fig("m3pensione"), fig("m3pensionc"), 11);
    if (either(fig("m3nssae"), fig("m3nssac"))) line(91, fig("m3nssae"), fig("m3nssac"), 12);
    if (either(fig("m3nece"), fig("m3necc"))) line(92, fig("m3nece"), fig("m3necc"), 13);
    if (either(medtotal(), fig("m3medaidc"))) line(93, medtotal(), fig("m3medaidc"), 14);
    if (fig("m3union") != 0) line(94, fig("m3union"), 0, 15);
    if (fig("m2savings") != 0) line(95, fig("m2savings"), 0, 16);
    if (fig("m3stime") != 0) line(96, fig("m3stime"), u.stime, 17);
    if (fig("m2loanamt") != 0) line(98, fig("m2loanamt"), 0, 18);
    if (either(fig("m2gratuity"), fig("m2taxable"))) line(88, fig("m2gratuity"), fig("m2taxable"), 23);
    if (fig("m3nststamt") != 0) usdLine(116, fig("m3nststamt"), u.stime, 31);
}

void postdeductions()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    const QString m = mode();
    u.dednslots.clear();
    u.dednseqs.clear();
    const bool plain = normalRun() && !finalFds();
    const bool bonusRounding = u.bonusamt != 0 && is(s.p7flag125, "Y");
    if (plain) postlessrows();
    if (is(s.p7flag102, "Y") && fig("m3storesvalue") != 0 && plain) line(20, fig("m3storesvalue"), 0, 41);
    if (fig("m3roundbf") != 0 && !finalFds() && (normalRun() || bonusRounding))
        line(ctx().switchedtousd ? 85 : 99, fig("m3roundbf"), 0, 19);
    if ((fig("m3usdnssae") != 0 || fig("m3usdnssac") != 0) && plain) line(81, fig("m3usdnssae"), fig("m3usdnssac"), 36);
    if ((fig("m3usdnece") != 0 || fig("m3usdnecc") != 0) && !finalFds() && (m == QLatin1String("C") || m == QLatin1String("E")) && normalRun())
        line(82, fig("m3usdnece"), fig("m3usdnecc"), 35);
    const long double usdmed = fig("m2nstmedaide") + fig("m2umedaiddep");
    if ((usdmed != 0 || fig("m2nstmedaidc") != 0) && plain) line(83, usdmed, fig("m2nstmedaidc"), 34);
    if ((fig("m3penue") != 0 || (fig("m3penuc") != 0 && !finalFds())) && normalRun()) line(84, fig("m3penue"), fig("m3penuc"), 33);
    if (fig("m3uroundbf") != 0 && !finalFds() && m != QLatin1String("N") && (normalRun() || bonusRounding)) {
        const bool modeA = m == QLatin1String("A");
        const bool periodA = is(ctx().periodcurrency[size_t(std::clamp(u.period, 0, 200))], "A");
        if (!modeA || (!periodA && fig("m3roundbf") == 0 && s.p7roundamt > 0)) line(85, fig("m3uroundbf"), 0, 32);
    }
    const long double paye = m == QLatin1String("N") ? fig("m3paye") : fig("m3rtgspaye");
    if (paye != 0) line(100, paye, 0, 20);
    if (fig("m3nstpaye") != 0 && m != QLatin1String("N")) usdLine(111, fig("m3nstpaye"), 0, 30);
    if (normalRun()) {
        if (fig("m3negall") != 0) line(97, fig("m3negall"), 0, 21);
        if (fig("m3negbf") != 0) line(89, fig("m3negbf"), 0, 22);
        if (fig("m3usdloanamt") != 0) usdLine(114, fig("m3usdloanamt"), 0, 40);
        if (fig("m3usdunion") != 0) usdLine(115, fig("m3usdunion"), 0, 39);
        if (fig("m3nstnegall") != 0 && ctx().mixedcurrency && (!finalFds() || is(s.c3zfinalfds, "U")))
            usdLine(117, fig("m3nstnegall"), 0, 37);
        if ((!finalFds() || is(s.c3zfinalfds, "U")) && fig("m3nstnegbf") != 0) usdLine(118, fig("m3nstnegbf"), 0, 38);
        if (fig("m3zunionb") != 0) line(125, fig("m3zunionb"), 0, 41);
        if (fig("m3uunionb") != 0) usdLine(126, fig("m3uunionb"), 0, 42);
        if (fig("m3zwgadjust") != 0) line(131, fig("m3zwgadjust"), 0, 43);
        if (fig("m3usdadjust") != 0) usdLine(132, fig("m3usdadjust"), 0, 44);
    }
    for (const DednSlot& slot : u.dednslots)
        if (slot.amt != 0 && slot.code < 500) postytdless(slot);
}

// ---- company year-to-date totals ------------------------------------------------------------------------

void postytdcomp()
{
    PayUpdate& u = U();
    Values adds(32);
    if (!finalFds()) adds.money(QStringLiteral("y4gross"), fig("m3gross")).money(QStringLiteral("y4allows"), fig("m3earnings"));
    adds.money(QStringLiteral("y4net"), fig("m3net")).money(QStringLiteral("y4dedns"), fig("m3dedns"));
    adds.money(QStringLiteral("y4odedns"), fig("m3odedns")).money(QStringLiteral("y4paye"), fig("m3rtgspaye"));
    adds.money(QStringLiteral("y4nstpaye"), fig("m3nstpaye")).money(QStringLiteral("y4aids"), fig("m2aids"));
    if (normalRun() && !finalFds()) {
        adds.money(QStringLiteral("y4salary"), fig("m3salary")).money(QStringLiteral("y4stamt"), fig("m3stime"));
        adds.money(QStringLiteral("y4netsal"), fig("m3netsal")).money(QStringLiteral("y4ben"), fig("m3ben"));
        adds.money(QStringLiteral("y4cdedns"), companyShare());
        adds.money(QStringLiteral("y4pensione"), fig("m3pensione")).money(QStringLiteral("y4pensionc"), fig("m3pensionc"));
        adds.money(QStringLiteral("y4medaide"), fig("m2medaide")).money(QStringLiteral("y4medaidc"), fig("m3medaidc"));
        adds.money(QStringLiteral("y4medaiddep"), fig("m2medaiddep"));
        adds.money(QStringLiteral("y4nssae"), fig("m3nssae")).money(QStringLiteral("y4nssac"), fig("m3nssac"));
        adds.money(QStringLiteral("y4nssai"), fig("m3nssai"));
        adds.money(QStringLiteral("y4nece"), fig("m3nece")).money(QStringLiteral("y4necc"), fig("m3necc"));
        adds.money(QStringLiteral("y4union"), fig("m3union"));
        adds.money(QStringLiteral("y4savings"), fig("m2savings")).money(QStringLiteral("y4saveback"), fig("m2saveback"));
        adds.money(QStringLiteral("y4fune"), fig("m3fune")).money(QStringLiteral("y4func"), fig("m3func"));
        adds.money(QStringLiteral("y4loanamt"), fig("m2loanamt"));
    }
    CompanyYearSums& t = u.ytdcomp;
    if (!t.read) {
        // The row as it stands, locked as the first posting's UPDATE would lock it: nobody else
        // changes it before the run ends.
        static const char* const kColumns[] = {
            "y4gross", "y4allows", "y4net", "y4dedns", "y4odedns", "y4paye", "y4nstpaye", "y4aids", "y4salary", "y4stamt",
            "y4netsal", "y4ben", "y4cdedns", "y4pensione", "y4pensionc", "y4medaide", "y4medaidc", "y4medaiddep", "y4nssae",
            "y4nssac", "y4nssai", "y4nece", "y4necc", "y4union", "y4savings", "y4saveback", "y4fune", "y4func", "y4loanamt"};
        for (const char* c : kColumns) t.cols.push_back(QLatin1String(c));
        const size_t n = t.cols.size();
        t.sums.assign(n, 0);
        t.held.assign(n, 0);
        t.touched.assign(n, 0);
        post(kYtdCompPostError + who(), [&] {
            QStringList list(t.cols.begin(), t.cols.end());
            QSqlQuery q = db().exec(QStringLiteral("select %1 from qvytdcomp where y4comp = ? and y4year = ? with lock")
                                        .arg(list.join(QStringLiteral(", "))),
                                    {comp(), u.year});
            if (q.next()) {
                t.stood = true;
                for (size_t k = 0; k < n; ++k) {
                    const QVariant v = q.value(int(k));
                    t.held[k] = !v.isNull();
                    t.sums[k] = v.isNull() ? 0 : v.toDouble();
                }
            }
        });
        t.stands = t.stood;
        t.read = true;
    }
    // The adds come in the order of the columns read, some left out: each is looked for from
    // where the one before it was found.
    size_t from = 0;
    for (int i = 0; i < adds.cols.size(); ++i) {
        auto at = std::find(t.cols.begin() + std::ptrdiff_t(from), t.cols.end(), adds.cols[i]);
        if (at == t.cols.end()) at = std::find(t.cols.begin(), t.cols.end(), adds.cols[i]);
        if (at == t.cols.end()) throw UpdateFailure(kYtdCompPostError + who() + QStringLiteral(" ") + adds.cols[i]);
        const size_t k = size_t(at - t.cols.begin());
        from = k + 1;
        const double v = adds.vals[i].toDouble();
        // As the row's INSERT (the first posting when it did not stand) or its UPDATE
        // "coalesce(col, 0) + ?" would leave it.
        t.sums[k] = t.stands ? (t.held[k] ? t.sums[k] : 0.0) + v : v;
        t.held[k] = t.touched[k] = 1;
    }
    t.stands = true;
}

namespace {

// The company's year totals row written once with the sums of the run's postings.
void writeytdcomp()
{
    PayUpdate& u = U();
    const CompanyYearSums& t = u.ytdcomp;
    if (!t.read) return;
    Values v;
    for (size_t k = 0; k < t.cols.size(); ++k)
        if (t.touched[k]) v.set(t.cols[k], t.sums[k]);
    if (v.cols.isEmpty() && t.stood) return;
    post(kYtdCompPostError.left(kYtdCompPostError.indexOf(QLatin1String(" Employee"))), [&] {
        if (t.stood) {
            QStringList a;
            for (const QString& col : v.cols) a << col + QStringLiteral(" = ?");
            QVariantList binds = v.vals;
            binds << comp() << u.year;
            db().exec(QStringLiteral("update qvytdcomp set ") + a.join(QStringLiteral(", ")) + QStringLiteral(" where y4comp = ? and y4year = ?"),
                      binds);
        } else {
            Values row;
            row.set(QStringLiteral("y4comp"), comp()).set(QStringLiteral("y4year"), u.year);
            row.cols << v.cols;
            row.vals << v.vals;
            insertRow(QStringLiteral("qvytdcomp"), row);
        }
    });
}

} // namespace

void postcompanyytd()
{
    PayUpdate& u = U();
    writeytdcomp();
    for (const auto& [code, t] : u.earntotals) {
        if (t.amt == 0 && t.qty == 0) continue;
        Values keys, adds;
        keys.set(QStringLiteral("y6comp"), comp()).set(QStringLiteral("y6year"), u.year).set(QStringLiteral("y6allow"), code);
        adds.money(QStringLiteral("y6amt"), t.amt);
        if (code != 0)
            adds.money(QStringLiteral("y6qty"), t.qty).money(QStringLiteral("y6rtgsamt"), t.rtgs).money(QStringLiteral("y6nstamt"), t.nst);
        post(kYtdCallowPostError + QString::number(code), [&] { addToRow(QStringLiteral("qvytdcallow"), keys, adds); });
    }
    for (const auto& [code, t] : u.dedntotals) {
        if (code < 1 || (t.amt == 0 && t.qty == 0)) continue;
        Values keys, adds;
        keys.set(QStringLiteral("y7comp"), comp()).set(QStringLiteral("y7year"), u.year).set(QStringLiteral("y7dedn"), code);
        adds.money(QStringLiteral("y7amt"), t.amt);
        if (t.nst != 0) adds.money(QStringLiteral("y7ntsamt"), t.nst);
        if (t.qty != 0) adds.money(QStringLiteral("y7qty"), t.qty);
        post(kYtdCdednPostError + QString::number(code), [&] { addToRow(QStringLiteral("qvytdcdedn"), keys, adds); });
    }
}

// ---- cost centres ------------------------------------------------------------------------------------------

void loadcostcentres()
{
    PayUpdate& u = U();
    u.costcodes.clear();
    QSqlQuery q = db().exec(QStringLiteral("select c1cost from qvcost where c1comp = ? order by c1cost"), {comp()});
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        if (std::find(u.costcodes.begin(), u.costcodes.end(), code) == u.costcodes.end()) u.costcodes.push_back(code);
    }
    u.costtotals.assign(u.costcodes.size(), CostTotals{});
    // The period's NSSA ceiling caps each employee's insurable earnings in the totals.
    u.maxnssa = nssaCeilingOf(u.year, QDate::fromString(u.s.c2paydate, QStringLiteral("dd/MM/yyyy")).month(), u.s.c3crossrate);
}

int findcostcentre()
{
    const PayUpdate& u = U();
    for (size_t i = 0; i < u.costcodes.size(); ++i)
        if (u.costcodes[i] == u.cost.trimmed()) return int(i);
    return -1;
}

void addcosttotals(int position)
{
    PayUpdate& u = U();
    if (position < 0 || position >= int(u.costtotals.size())) return;
    CostTotals& t = u.costtotals[size_t(position)];
    const long double gross = fig("m3gross");
    const long double maxnssa = u.maxnssa;
    if (normalRun() && !finalFds()) t.salary += fig("m3salary");
    t.netsal += fig("m3netsal");
    t.allows += fig("m3earnings");
    t.gross += gross;
    t.insurable += (maxnssa > 0 && gross > maxnssa) ? maxnssa : gross;
    t.dedns += fig("m3dedns");
    t.odedns += fig("m3odedns");
    t.totdedns += fig("m3totdedns");
    t.ben += fig("m3ben");
    t.paye += fig("m3paye");
    t.net += fig("m3net");
    t.roundall += fig("m3roundall");
    t.loanamt += fig("m2loanamt");
    t.cdedns += companyShare();
    t.pensione += fig("m3pensione");
    t.pensionc += fig("m3pensionc");
    t.nssae += fig("m3nssae");
    t.nssac += fig("m3nssac");
    t.medaide += fig("m2medaide");
    t.medaidc += fig("m3medaidc");
    t.nece += fig("m3nece");
    t.necc += fig("m3necc");
    t.lveval += fig("m2lveval");
    t.ltakenval += fig("m2ltakenval");
}

void postcost()
{
    const PayUpdate& u = U();
    // The total line is found by its code, so it counts every employee whatever the list holds.
    const auto total = std::find(u.costcodes.begin(), u.costcodes.end(), kTotalsCostCentre);
    const int totalPos = total == u.costcodes.end() ? -1 : int(total - u.costcodes.begin());
    const int p = findcostcentre();
    if (p >= 0 && p != totalPos) addcosttotals(p);
    addcosttotals(totalPos);
}

void writecostcentres()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    const QString nec = db().scalar(QStringLiteral("select c2nec from qvcompany where c2comp = ?"), {comp()}).toString().trimmed();
    const long double wcifrate = nec.isEmpty() ? 0 : db().scalar(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {nec}).toDouble();
    for (size_t i = 0; i < u.costcodes.size(); ++i) {
        const QString& code = u.costcodes[i];
        const CostTotals& t = u.costtotals[i];
        post(kCostPostError + code, [&] {
            db().exec(QStringLiteral("delete from qvcntr where c8comp = ? and c8cost = ? and c8taxyear = ? and c8period = ?"),
                      {comp(), code, u.year, u.period});
            if (t.gross == 0 && t.net == 0 && t.salary == 0 && t.paye == 0 && t.roundall == 0 && code != kTotalsCostCentre) return;
            Values v;
            v.set(QStringLiteral("c8comp"), comp()).set(QStringLiteral("c8cost"), code).set(QStringLiteral("c8period"), u.period);
            v.set(QStringLiteral("c8paydate"), s.c2paydate).set(QStringLiteral("c8taxyear"), u.year);
            v.set(QStringLiteral("c8sem"), QString::number(u.semester)).set(QStringLiteral("c8actyear"), s.c2taxyear);
            v.money(QStringLiteral("c8salary"), t.salary).money(QStringLiteral("c8netsal"), t.netsal);
            v.money(QStringLiteral("c8allows"), t.allows).money(QStringLiteral("c8gross"), t.gross);
            v.money(QStringLiteral("c8dedns"), t.dedns).money(QStringLiteral("c8odedns"), t.odedns);
            v.money(QStringLiteral("c8totdedns"), t.totdedns).money(QStringLiteral("c8ben"), t.ben);
            v.money(QStringLiteral("c8paye"), t.paye).money(QStringLiteral("c8net"), t.net);
            v.money(QStringLiteral("c8roundall"), t.roundall).money(QStringLiteral("c8loanamt"), t.loanamt);
            v.money(QStringLiteral("c8cdedns"), t.cdedns);
            v.money(QStringLiteral("c8pensione"), t.pensione).money(QStringLiteral("c8pensionc"), t.pensionc);
            v.money(QStringLiteral("c8nssae"), t.nssae).money(QStringLiteral("c8nssac"), t.nssac);
            v.money(QStringLiteral("c8medaide"), t.medaide).money(QStringLiteral("c8medaidc"), t.medaidc);
            v.money(QStringLiteral("c8nece"), t.nece).money(QStringLiteral("c8necc"), t.necc);
            v.money(QStringLiteral("c8lveval"), t.lveval).money(QStringLiteral("c8ltakenval"), t.ltakenval);
            v.money(QStringLiteral("c8union"), 0).money(QStringLiteral("c8savings"), 0).money(QStringLiteral("c8negpay"), 0);
            v.money(QStringLiteral("c8stds"), t.gross * 0.0025L);
            v.money(QStringLiteral("c8mandev"), (t.gross + t.ben + t.cdedns) * 0.01L);
            v.money(QStringLiteral("c8wcif"), t.insurable * wcifrate / 100);
            insertRow(QStringLiteral("qvcntr"), v);
        });
    }
}

// ---- loans and the pension-fund record ----------------------------------------------------------------------

void postloantran(const QString& loanno, long double amount)
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    const QString date = ymd(s.c2paydate);
    post(kLoanTranPostError + who(), [&] {
        db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5date = ? and l5type = 'R'"),
                  {comp(), u.number, loanno, date});
        Values v;
        v.set(QStringLiteral("l5comp"), comp()).set(QStringLiteral("l5number"), u.number).set(QStringLiteral("l5loanno"), loanno);
        v.set(QStringLiteral("l5date"), date).set(QStringLiteral("l5trandate"), s.c2paydate).set(QStringLiteral("l5type"), QStringLiteral("R"));
        v.set(QStringLiteral("l5period"), u.period).set(QStringLiteral("l5taxyear"), u.year).money(QStringLiteral("l5amt"), amount);
        v.set(QStringLiteral("l5tdesc"), QStringLiteral("Repayment")).set(QStringLiteral("l5comment"), QStringLiteral("Pay Update"));
        v.set(QStringLiteral("l5sem"), QString::number(u.semester)).set(QStringLiteral("l5actyear"), s.c2taxyear);
        insertRow(QStringLiteral("qvlntran"), v);
    });
}

void postloans()
{
    PayUpdate& u = U();
    static const KeyedSelect kLoans{"l6loanno, l6repay", "qvloan", "l6comp", "l6number", "", "l6loanno"};
    KeyRows q = keyedRows(db(), kLoans, comp(), u.number);
    std::vector<std::pair<QString, long double>> loans;
    // The loan number as kept (right-justified): the repayment belongs to its loan, whose balance
    // and reports look its transactions up by that key. Only the padding after it goes.
    while (q.next()) loans.emplace_back(withoutTrailingSpace(q.value(0).toString()), q.value(1).toDouble());
    for (const auto& [loanno, repay] : loans)
        if (repay > 0) postloantran(loanno, repay);
}

QString zerofilldate(const QString& date)
{
    if (date.trimmed().isEmpty()) return QStringLiteral("00000000");
    Context& c = ctx();
    c.datetext = date.trimmed();
    z14zerofilldate();
    return c.datetext;
}

void postpension()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    if (fig("m3pensione") == 0 && fig("m3pensionc") == 0 && fig("m2volpen") == 0) return;
    readpersonaldates();
    setfig("m3pensione", fig("m3pensione") * 100);
    setfig("m3pensionc", fig("m3pensionc") * 100);
    setfig("m2volpen", fig("m2volpen") * 100);
    setfig("m3salary", fig("m3salary") * 100);
    QString small;
    a79smallname(u.name, small, 20);
    Values v;
    v.set(QStringLiteral("m7comp"), comp()).set(QStringLiteral("m7number"), u.number);
    v.set(QStringLiteral("m7paydate"), ymd(s.c2paydate)).set(QStringLiteral("m7pensionno"), u.pensionno);
    v.set(QStringLiteral("m7cpenno"), s.c2pensionno).set(QStringLiteral("m7name"), small).set(QStringLiteral("m7inits"), u.inits);
    v.set(QStringLiteral("m7birth"), zerofilldate(u.birth)).set(QStringLiteral("m7join"), zerofilldate(u.start));
    v.set(QStringLiteral("m7startpension"), zerofilldate(u.pensionstart));
    v.set(QStringLiteral("m7servicedate"), zerofilldate(u.servicedate));
    v.set(QStringLiteral("m7end"), u.enddate.isEmpty() ? QString() : zerofilldate(u.enddate));
    v.set(QStringLiteral("m7sex"), u.sex).set(QStringLiteral("m7paid"), s.c2paid).set(QStringLiteral("m7nra"), 6500);
    v.set(QStringLiteral("m7deps"), u.pdeps > 0 ? kY : kN).set(QStringLiteral("m7cost"), u.cost).set(QStringLiteral("m7ppt"), u.ppt);
    v.set(QStringLiteral("m7dept"), QStringLiteral("0")).set(QStringLiteral("m7married"), u.married);
    v.set(QStringLiteral("m7etype"), u.etype.isEmpty() ? QStringLiteral("P") : u.etype).set(QStringLiteral("m7language"), u.language);
    v.money(QStringLiteral("m7pensione"), fig("m3pensione")).money(QStringLiteral("m7pensionc"), fig("m3pensionc"));
    v.money(QStringLiteral("m7volpen"), fig("m2volpen")).money(QStringLiteral("m7ypensione"), 0).money(QStringLiteral("m7ypensionc"), 0);
    v.money(QStringLiteral("m7salary"), fig("m3salary")).set(QStringLiteral("m7idno"), u.idno);
    post(kOldMutualPostError + who(), [&] { insertRow(QStringLiteral("qvoldmutual"), v); });
}

// ---- carry-forwards, clearing and the master reset ------------------------------------------------------------

void carryforward()
{
    PayUpdate& u = U();
    const QString m = mode();
    Values sets(24);
    if (!finalFds() && is(u.m3anypay, "Y")) {
        sets.money(QStringLiteral("m2roundall"), 0).money(QStringLiteral("m2uroundall"), 0);
        if (normalRun()) {
            sets.money(QStringLiteral("m2roundbf"), fig("m3roundall"));
            if (m == QLatin1String("E") || m == QLatin1String("C")) sets.money(QStringLiteral("m2uroundbf"), fig("m3uroundall"));
        }
    }
    if (normalRun()) {
        sets.money(QStringLiteral("m2negall"), 0).money(QStringLiteral("m2negbf"), 0 - fig("m3negall"));
        sets.money(QStringLiteral("m2nstnegall"), 0).money(QStringLiteral("m2nstnegbf"), 0 - fig("m3nstnegall"));
    }
    // The leave due of the period as pay generation worked it out and stored it.
    sets.money(QStringLiteral("m2lvedue"), fig("m2lvedue"));
    sets.set(QStringLiteral("m2lveperiods"), 0).money(QStringLiteral("m2lvetaken"), 0).money(QStringLiteral("m2leavejnl"), 0);
    sets.money(QStringLiteral("m2ltakenval"), 0).money(QStringLiteral("m2cashlieu"), 0).set(QStringLiteral("m2backpay"), kN);
    sets.money(QStringLiteral("m2zwgadjust"), 0).money(QStringLiteral("m2usdadjust"), 0);
    if (is(u.taxind, "D")) sets.money(QStringLiteral("m2taxamt"), 0).money(QStringLiteral("m2nsttaxamt"), 0);
    Values keys;
    keys.set(QStringLiteral("m2comp"), comp()).set(QStringLiteral("m2number"), u.number);
    post([] { return kMoneyPostError + who(); }, [&] {
        // His row alone: the read of the company's figures keeps the others' rows.
        const KeyedWritesOf own(QStringLiteral("QVMONEY"), u.number);
        updateRow(QStringLiteral("qvmoney"), sets, keys);
    });
}

void clearearnings()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    QString cill = kN;
    if (is(s.p7flag82, "Y")) {
        cill = kY;
    } else if (is(s.p7flag82, "P")) {
        e19findautocill();
        cill = payrun().autocill;
    }
    std::vector<std::pair<int, int>> rows;
    if (standing().earnLinesRead) {
        rows = std::move(standing().earnLines);
        standing().earnLinesRead = false;
    } else {
        static const KeyedSelect kEarnCodes{"e2seq, e2allow", "qvearn", "e2comp", "e2number", "", ""};
        KeyRows q = keyedRows(db(), kEarnCodes, comp(), u.number);
        while (q.next()) rows.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    }
    // His lines alone: the reads of the company's lines keep the others'.
    const KeyedWritesOf own(QStringLiteral("QVEARN"), u.number);
    for (const auto& [seq, code] : rows) {
        const auto it = u.allow.find(code);
        const QString clear = it == u.allow.end() ? QString() : it->second.clear;
        const QString type = it == u.allow.end() ? QString() : it->second.type;
        const bool drop = (code == u.bonuscode && !normalRun()) || (is(clear, "Y") && !finalFds() && normalRun())
                          || code == 101 || code == 102 || (is(cill, "Y") && (is(type, "C") || is(type, "L")));
        if (drop)
            execKept(db(), QStringLiteral("delete from qvearn where e2comp = ? and e2number = ? and e2seq = ?"), {comp(), u.number, seq});
    }
}

void clearless()
{
    PayUpdate& u = U();
    // Nothing to delete when none of his lines has a code that clears: the codes of his lines as
    // his deductions were posted from them, else from one read of the company's lines.
    StandingRows::Keys& lines = standing().lessLines;
    if (!lines.read) {
        static const KeyedSelect kLessCodes{"l1dedn", "qvless", "l1comp", "l1number", "", ""};
        KeyRows rows = keyedRows(db(), kLessCodes, comp(), u.number);
        while (rows.next()) lines.keys.insert(rows.value(0).toInt());
        lines.read = true;
    }
    const auto clears = [&u](int code) {
        const auto it = u.dedn.find(code);
        return it != u.dedn.end() && is(it->second.clear, "Y");
    };
    if (std::none_of(lines.keys.begin(), lines.keys.end(), clears)) return;
    QStringList codes;
    for (const auto& [code, l] : u.dedn)
        if (is(l.clear, "Y")) codes << QString::number(code);
    const KeyedWritesOf own(QStringLiteral("QVLESS"), u.number);
    db().exec(QStringLiteral("delete from qvless where l1comp = ? and l1number = ? and l1dedn in (") + codes.join(QLatin1Char(','))
                  + QStringLiteral(")"),
              {comp(), u.number});
}

void rollmaster()
{
    PayUpdate& u = U();
    const UpdateSettings& s = u.s;
    Values sets(24);
    if (is(u.taxind, "D")) sets.set(QStringLiteral("m1taxind"), QStringLiteral("A"));
    if (is(u.nssafl, "A")) sets.set(QStringLiteral("m1nssafl"), kY);
    sets.set(QStringLiteral("m1status"), kN).money(QStringLiteral("m1stime"), 0).set(QStringLiteral("m1lastpd"), s.c3endday);
    sets.set(QStringLiteral("m1lastyr"), s.c2taxyear).set(QStringLiteral("m1daysoff"), 0);
    if (is(s.p7flag114, "Y")) {
        long double outstanding = u.outstbal + fig("m3net") - u.pdnow;
        if (outstanding < 0) outstanding = 0;
        sets.money(QStringLiteral("m1pdnow"), 0).money(QStringLiteral("m1outstbal"), outstanding);
    }
    if (is(s.q1flag41, "Y")) sets.set(QStringLiteral("m1inhouse"), QStringLiteral("I"));
    if (is(s.p7flag44, "Y")) {
        sets.money(QStringLiteral("m1days"), 0);
        sets.money(is(s.c2sw, "S") ? QStringLiteral("m1rate") : QStringLiteral("m1salary"), 0);
    }
    if (finalFds()) {
        const long double z = 0 - fig("m3rtgspaye"), us = 0 - fig("m3nstpaye");
        if (is(s.c3sem, "1") && is(s.c3zfinalfds, "R"))
            sets.money(QStringLiteral("m1zwlsem1ffds"), z);
        else if (is(s.c3sem, "2") && is(s.c3zfinalfds, "R"))
            sets.money(QStringLiteral("m1zwlsem2ffds"), z);
        else
            sets.money(QStringLiteral("m1zwlffds"), z).money(QStringLiteral("m1usdffds"), us);
    }
    Values keys;
    keys.set(QStringLiteral("m1comp"), comp()).set(QStringLiteral("m1number"), u.number);
    post([] { return kMasterPostError + who(); }, [&] {
        const KeyedWritesOf own(QStringLiteral("QVMASTER"), u.number);
        updateRow(QStringLiteral("qvmaster"), sets, keys);
    });
}

} // namespace qv::update
