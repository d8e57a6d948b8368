// The old pay run's smaller line steps: the slot of a separate allowance run, the short-time lines,
// the valuation of an allowance line, the US$ deductions of the period and the outstanding balance.
#include "payroll/oldpay/oldpaygen.h"

#include "codes/gradecategories.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/calc/loans.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payebands.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/runendposting.h"
#include "payroll/rules/runrows.h"
#include "payroll/calc/slots.h"

#include <QSqlQuery>
#include <algorithm>

namespace qv::oldpay {

namespace {

using oldhelp::is;

template <typename A>
QString linesCodeText(const A& table, int code)
{
    return code > 0 && code < int(table.size()) ? table[size_t(code)].trimmed() : QString();
}

double codeRate(int code)
{
    const auto& rates = ctx().allowrate;
    return code > 0 && code < int(rates.size()) ? rates[size_t(code)] : 0;
}

long double cents(long double v) { return b10cents(v); }

bool mixedYears(int taxyear) { return taxyear >= 2020 && taxyear <= 2023; }

bool agricultural(const Context& c)
{
    const QString s = c.p7sector.trimmed();
    return s == QLatin1String("Agr") || s == QLatin1String("Hor");
}

bool linesSeparateRun(const Context& c) { return !c.c2f6.trimmed().isEmpty() && !is(c.c2f6, "N"); }

PayEmployee::EarnSlot* slotAt(int slot)
{
    if (slot < 1 || slot > 20)
        return nullptr;
    return &payemp().earnslots[size_t(slot)];
}

// A line the run makes itself: never written back, described by the run.
void markRunLine(int slot, const QString& desc, const QString& shortdesc)
{
    PayEmployee::EarnSlot* s = slotAt(slot);
    if (!s)
        return;
    s->keep = QStringLiteral("Y");
    OldWork& w = oldwork();
    w.slotdesc[size_t(slot)] = desc;
    w.slotshort[size_t(slot)] = shortdesc;
}

} // namespace

OldWork& oldwork() { return currentSession().kept<OldWork>(); }

PercentSplit percentSplitOf(double amount, const QString& kind, const QString& flag, double nstpcent, double crossrate,
                            const QString& q1flag34)
{
    PercentSplit out;
    const QString k = kind.trimmed(), f = flag.trimmed();
    if (f == QLatin1String("J")) {
        out.usd = out.value = amount;
        return out;
    }
    const bool split = k == QLatin1String("C") ? !is(q1flag34, "N") : f != QLatin1String("N");
    if (split) {
        out.usd = double(cents((long double)amount * nstpcent / 100));
        out.local = double(cents(((long double)amount - out.usd) * crossrate));
        out.value = amount;
    } else {
        out.local = amount;
        out.value = crossrate > 0 ? double(cents((long double)amount / crossrate)) : 0;
    }
    return out;
}

void separaterunallowance(int slot)
{
    Context& c = ctx();
    OldWork& w = oldwork();
    PayEmployee::EarnSlot* s = slotAt(slot);
    if (!s)
        return;
    const int code = s->code;
    const QString kind = linesCodeText(c.allowtypes, code);
    const QString flag = linesCodeText(c.allowusd, code);
    long double a = cents(s->amount);

    // 1. The line's parts.
    if (c.pcentmode) {
        const PercentSplit p = percentSplitOf(double(a), kind, flag, c.p7nstamt, c.c3crossrate, c.q1flag34);
        w.linelocal = p.local;
        w.lineusd = p.usd;
        a = p.local;
    } else {
        w.linelocal = double(a);
        w.lineusd = 0;
    }
    long double copy = a;

    // 2. The separate run's totals and the bonus of the period.
    if (is(c.taxcurrency, "Z")) {
        w.septotal += a;
        w.localbonus = a;
    } else if (c.bothmode && is(flag, "N") && c.c2taxyear >= 2020) {
        // A local code's allowance is paid in local currency in every year from 2020 (it was taken
        // unconverted into the US$ pay from 2024); its US$ value is the period's bonus.
        w.septotal += a;
        copy = c.c3crossrate > 0 ? cents(a / c.c3crossrate) : 0;
        w.localbonus = copy;
    } else {
        if (c.bothmode) {
            w.m3nstallow += a;
        } else {
            w.localseptotal += w.linelocal;
            w.septotal += a;
            w.m3nstallow += w.lineusd;
        }
        w.linelocal = double(a);
        if (c.bothmode) {
            w.lineusd = double(a);
            w.t1nstgross += a;
            w.t1usdbonus = a;
        }
    }

    // 3.-5. Allowances, bonus and irregular income.
    w.t1allows += a;
    if (kind == QLatin1String("X"))
        w.p2bonus += copy;
    else
        w.otherirreg += copy;
    if (kind != QLatin1String("N")) {
        w.p2irreg += copy;
        if (c.bothmode && flag == QLatin1String("Y"))
            w.p2nstirreg += a;
        if (c.pcentmode || (c.bothmode && flag == QLatin1String("N")))
            w.p2rtgsirreg += copy;
        if (c.pcentmode)
            w.splitusdirreg += w.lineusd;
    }

    // 6. A bonus in a separate allowance run.
    if (linesSeparateRun(c) && (w.p2bonus != 0 || w.p2irreg != 0))
        w.bonusinrun = true;

    // 7. The slot entered again as a new earning, with no quantity.
    if (!c.pcentmode) {
        c.allowcode = code;
        c.rowamount = double(a);
        payemp().rowqty = 0;
        f241newearn();
    }
}

void shorttimelines()
{
    Context& c = ctx();
    OldWork& w = oldwork();
    PayEmployee& e = payemp();
    const QString name = c.p7stimename;
    QString shortname;
    a79smallname(name, shortname, 12);

    long double local = 0, usd = 0;
    if (mixedYears(c.c2taxyear) && (c.pcentmode || is(c.q1flag57, "Y") || (c.bothmode && is(c.q1flag25, "Y")))) {
        local = -w.mtdlocalst;
        usd = -w.m3nststamt;
    } else {
        local = -w.t1stamt;
    }
    const double qty = double(w.m3stqty);

    c.allowcode = 3;
    c.rowamount = double(cents(local));
    e.rowqty = qty;
    f241newearn();
    markRunLine(e.newslot, name, shortname);

    if (usd != 0 && (is(c.q1flag57, "Y") || is(e.dedn3present, "Y"))) {
        c.allowcode = 116;
        c.rowamount = double(cents(usd));
        e.rowqty = qty;
        f242usdstearn();
        markRunLine(e.newusdslot, name, shortname);
    }
}

void usddeductiontotals()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    // 1. The local deductions are the period's; the month-to-date row takes them as they stand.
    w.t1rtdedns = w.m1dedns;
    w.m3cdedns = w.m1dedns;
    const bool finalfds = is(c.c3finalfds, "Y");
    // 2. US$ only, or the US$ pension of a both-currency or split employee.
    if (c.usdmode) {
        w.t1nstdedns += w.m1dedns;
        w.t1rtdedns = 0;
    } else if (!finalfds && !is(linesCodeText(c.dednusd, 90), "N")
               && (c.bothmode || c.pcentmode)) {
        w.t1nstdedns += w.t1penue;
        w.m1dedns += w.t1penue;
    }
    // 3. The US$ statutory deductions.
    if (!is(c.q1flag41, "N") || linesSeparateRun(c) || finalfds)
        return;
    const auto add = [&w](long double v) {
        w.t1nstdedns += v;
        w.m1dedns += v;
    };
    if (c.usdmode || (c.bothmode && is(c.q1flag25, "Y")) || c.pcentmode || is(c.q1flag57, "Y") || w.usdshare > 0
        || (c.bothmode && agricultural(c))) {
        add(w.t1usdnssae);
        add(w.t1usdnece);
        add(w.t1nstmedaide);
        add(w.t1umedaiddep);
        if (w.t1usdunion > 0 || w.usdunion2 != 0) {
            add(w.t1usdunion);
            add(w.usdunion2);
        }
    } else if (c.bothmode || c.pcentmode) {
        add(w.t1nstmedaide);
        add(w.t1umedaiddep);
    }
}

void outstandingbalance()
{
    OldWork& w = oldwork();
    const ArrearsFigures f = arrearsfigures(double(w.takehome));
    w.arrearsbal = f.broughtforward;
    w.paidnow = f.paidnow;
    w.outstbal = double(f.balance);
    w.broughtforward = f.arrears;
}

bool bothLeaveParts(const Context& c) { return c.bothmode && !c.pcentmode; }

void valueallowance(int slot)
{
    Context& c = ctx();
    OldWork& w = oldwork();
    PayEmployee& e = payemp();
    PayEmployee::EarnSlot* s = slotAt(slot);
    if (!s)
        return;
    const int code = s->code;
    const QString kind = linesCodeText(c.allowtypes, code);
    const QString flag = linesCodeText(c.allowusd, code);
    const long double qty = s->quantity;
    long double amount = s->amount, usd = 0;

    if ((kind == QLatin1String("C") || kind == QLatin1String("L")) && c.pcentmode) {
        // A percentage of the gross in US$: the days are worth their share of each part of his
        // pay, the local part at his leave rate and the US$ part at his US$ leave rate, and are
        // paid as Currency Flags' leave rate says: all in local currency (the US$ part at the
        // period's rate), in the two parts as his pay is, or all in US$ (the local part, if any,
        // at the period's rate).
        const long double local = cents(qty * c.m1lrate), usdpart = cents(qty * e.usdleaverate);
        if (is(c.q1flag34, "N")) {
            amount = local + cents(qty * e.usdleaverate * c.c3crossrate);
        } else if (is(c.q1flag34, "U")) {
            usd = usdpart + (c.c3crossrate > 0 ? cents(qty * c.m1lrate / c.c3crossrate) : 0);
            amount = usd;
        } else {
            amount = local;
            usd = usdpart;
        }
    } else if (kind == QLatin1String("C") || kind == QLatin1String("L")) {
        amount = cents(qty * (is(c.q1flag34, "U") ? e.usdleaverate : c.m1lrate));
        if (c.usdcodes) {
            usd = cents(qty * e.usdleaverate);
            // Paid in both currencies, the line's US$ part stays in US$: it is paid with his US$
            // pay under the line's US$ twin code, as pay generation pays it (a US$ amount divided
            // by the cross rate into local pay would pay him a fraction of it).
            if (!bothLeaveParts(c) && c.c3crossrate > 0)
                amount += cents(usd / c.c3crossrate);
        }
    }
    if (kind == QLatin1String("C") || kind == QLatin1String("L")) {
        w.leavepay -= amount;
        if (kind == QLatin1String("L")) {
            w.leavepaylines += amount;
            w.usdleavepaylines += usd;
        }
        // The days of the period paid in lieu of leave (T1CILL, which the leave due of the periods
        // to come takes off): those of a cash-in-lieu line alone. The days of a leave-pay line
        // come off as the leave-pay transaction the leave due writes for the period; counted here
        // as well they would come off twice.
        if (kind == QLatin1String("C"))
            w.cashlieudays += qty;
    } else if (kind == QLatin1String("D")) {
        long double rate = codeRate(code);
        const QString basis = linesCodeText(c.allowgraderate, code);
        if (is(c.q1flag42, "Y") && basis != QLatin1String("F"))
            rate = basis == QLatin1String("G") ? c.g1bonusrate : c.m1rate;
        amount = cents(qty * rate);
    } else if (kind == QLatin1String("U")) {
        c.allowcode = code;
        d194overtimerates();
        long double v = qty * c.hperate;
        if (is(c.c2timehd, "H") && is(c.q1flag42, "N"))
            v *= c.c2hpday;
        amount = cents(v);
    } else if (kind == QLatin1String("R")) {
        f137findgrade();
        amount = cents(qty * c.gradediffvalue);
    } else if (kind == QLatin1String("O")) {
        c.allowcode = code;
        d194overtimerates();
        const long double units = qty * codeRate(code);
        if (c.bothmode && !c.pcentmode && (flag == QLatin1String("Y") || flag == QLatin1String("B"))) {
            usd = cents(units * e.usdotrate);
            amount = flag == QLatin1String("Y") ? usd : cents(units * e.zwgotrate);
        } else {
            amount = cents(units * c.hperate);
        }
        w.overtimehours += qty;
    } else {
        return;
    }
    s->amount = double(amount);
    s->usdtwin = double(usd);
    w.lineusd = double(usd);
    w.linelocal = double(amount);
}

void valuebycoderate(int slot)
{
    OldWork& w = oldwork();
    PayEmployee::EarnSlot* s = slotAt(slot);
    if (!s)
        return;
    s->amount = double(cents((long double)s->quantity * codeRate(s->code)));
    w.linelocal = s->amount;
    w.lineusd = 0;
}

} // namespace qv::oldpay

namespace qv::oldpay {

void taxbands()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    const PayEmployee& e = payemp();
    // The pay generation's walk: each band keeps its fractions of a cent and the total is the
    // tables' figure (the reached band's rate less the deduct rounded to the cent), so the tax is
    // rounded once, where the PAYE becomes the period's.
    qv::taxbands(w.taxamount);
    w.bandamt = {};
    w.bandtax = {};
    for (size_t b = 1; b <= 8; ++b) {
        w.bandamt[b] = e.bandamt[b];
        w.bandtax[b] = e.bandtaxamt[b];
    }
    w.bandtotal = e.bandtotal;
    w.toprate = e.bandmarginal;
    if (w.taxamount > 0)
        w.firstrate = c.bandrate[1];
}

void savebands()
{
    OldWork& w = oldwork();
    w.savedbandamt = w.bandamt;
    w.savedbandtax = w.bandtax;
}

} // namespace qv::oldpay

namespace qv::oldpay {

void schememedaid()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    QString schemecurr;
    const PayGen::Scheme* scheme = employeescheme(&schemecurr);
    if (!scheme)
        return;
    // Only members counted above 0 take a share.
    const SchemeMembers members{g.m1self.trimmed() == QLatin1String("Y"), g.m1wife.trimmed() == QLatin1String("Y"),
                                std::max(0, g.m1mkids), std::max(0, g.m1mnkids), std::max(0, g.m1deps)};
    placeschemeshares(schemeShares(*scheme, members, c.q1maxdeps, c.q1maxmedaid), schemecurr);
}

} // namespace qv::oldpay

namespace qv::oldpay {

void medicalexpenses()
{
    const Context& c = ctx();
    const OldPayRun& r = oldrun();
    MedExpInput in;
    // A run reads the company's rows of the year once (in the stored order, as the single read).
    static const KeyedSelect medexps{"m5amt, m5year, m5period, m5curr", "qvmedexp", "m5comp", "m5number", "m5year = ?", ""};
    KeyRows q = keyedRows(dm().ibquorin, medexps, c.c2comp, c.m1number, {c.c2taxyear});
    while (q.next())
        in.rows.push_back({(long double)q.value(0).toDouble(), q.value(1).toInt(), q.value(2).toInt(),
                           q.value(3).toString().trimmed() == QLatin1String("R")});
    in.taxyear = c.c2taxyear;
    in.period = c.c2period;
    in.semester = r.semester;
    in.paysleft = c.c2pdaysleft;
    in.finalfds = is(c.c3finalfds, "Y");
    in.usdpaye = is(c.taxcurrency, "U");
    in.forecast = !is(r.forecastyear, "N");
    in.rate = r.periodrate;
    in.periodmode = c.periodmode;
    in.usdperiod = [](int p) {
        const auto& marks = payemp().usdperiod;
        return p >= 0 && p < int(marks.size()) && marks[size_t(p)].trimmed() == QLatin1String("Y");
    };
    in.modeof = [&c](int p) { return p >= 0 && p < int(c.periodcurrency.size()) ? c.periodcurrency[size_t(p)] : QString(); };
    in.semesterof = [&c](int p) { return p >= 0 && p < int(c.periodsemester.size()) ? c.periodsemester[size_t(p)] : 0; };
    oldwork().medexp = medicalExpensesOf(in);
}

} // namespace qv::oldpay

namespace qv::oldpay {

void negativededuction()
{
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select first 1 l1amt from qvless where l1comp = ? and l1number = ? order by l1seq"),
                                     {c.c2comp, c.m1number});
    oldwork().negdedn = (q.next() && q.value(0).toDouble() < 0) ? QStringLiteral("Y") : QStringLiteral("N");
}

namespace {

// The interest line as a deduction row of his, as pay generation keeps it: the interest in the
// loan's currency, and when it came off his US$ pay, the US$ amount taken as the row's US$ part
// (usdtaken < 0: none). The pay update files the period's deductions from these rows; a row of
// the code left by an earlier run of the period is replaced.
void oldinterestrow(int code, long double interest, long double usdtaken)
{
    const Context& c = ctx();
    Tqvdtm& d = dm();
    dropinterestrows();
    QSqlQuery q = d.ibquorin.exec(QStringLiteral("select l1seq from qvless where l1comp = ? and l1number = ? order by l1seq"),
                                  {c.c2comp, c.m1number});
    int line = 1;
    while (q.next() && q.value(0).toInt() == line) ++line;
    if (line >= 11) return;   // no free line: the interest stays out of the rows, as pay generation leaves it
    const QVariant none{QMetaType(QMetaType::Double)};
    const QVariant usd = usdtaken < 0 ? none : QVariant(double(usdtaken));
    const QVariant local = usdtaken < 0 ? none : QVariant(0.0);
    d.ibquorin.exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1rtgsamt, l1ntsamt, l1cost, l1ppt, "
                                   "l1curr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y')"),
                    {c.c2comp, c.m1number, line, code, double(interest), local, usd, c.m1cost, c.m1ppt});
    if (d.qvlesstbl.isActive()) d.qvlesstbl.refresh();
}

} // namespace

void loanlines()
{
    Context& c = ctx();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    PayEmployee& e = payemp();
    const bool ordinary = !linesSeparateRun(c) && !is(c.c3finalfds, "Y");
    // Paid in both currencies, but this period in US$ alone (no local salary and no local
    // earnings): his local-currency loans and their interest come off his US$ pay at the cross
    // rate. Taken off a local pay of nought they would only be carried as negative pay, which
    // his US$ pay never clears, while the loan is credited with them.
    e.loansfromusdpay = ordinary && c.bothmode && c.m1salary == 0 && w.t1allows == 0 && (c.m1nstsal != 0 || w.t1nstgross != 0);
    b215calculateinterest();
    // A run of the period again whose loans bear no interest now leaves no interest row behind.
    if (ordinary && is(c.p7flag106, "Y") && c.p7intdedncode > 0 && e.loaninttotal <= 0)
        dropinterestrows();
    if (is(c.p7flag106, "Y") && e.loaninttotal > 0 && c.p7intdedncode > 0) {
        const int code = c.p7intdedncode;
        const QString flag = payhelp::codeText(c.dednusd, code).trimmed();
        const bool fromusd = e.loansfromusdpay && flag != QLatin1String("Y");
        const long double interest = b10cents(e.loaninttotal);
        const long double taken = fromusd ? b05frate(interest, c.c3crossrate) : interest;
        c.dedncode = code;
        c.rowamount = double(taken);
        e.dednpcent = 0;
        f242newdedn();
        if (e.newdednslot >= 1 && e.newdednslot <= 20) {
            w.dednslotdesc[size_t(e.newdednslot)] = kInterestOnLoan;
            e.dednslots[size_t(e.newdednslot)].usdpay = fromusd;
        }
        // The interest line is taken off his pay as the deduction lines walked before it are: the
        // loan has been charged it and credited it as repaid.
        if (ordinary) {
            oldinterestrow(code, interest, fromusd ? taken : -1);
            const bool usd = fromusd || flag == QLatin1String("Y") || (!c.bothmode && !c.pcentmode && is(c.q1flag57, "Y"));
            (usd ? w.usdotherdedns : w.localotherdedns) += taken;
            w.totaldedns += taken;
            if (c.c2pdaysleft > 0 && code >= 1 && code <= 100) {
                const bool usdtotals = fromusd
                                       || (flag != QLatin1String("N")
                                           && (c.bothmode || c.pcentmode || (c.usdmode && is(c.q1flag1, "Y") && is(c.p1selectnst, "Y"))));
                for (int place : {r.pptindex, r.totalpptindex}) {
                    adddedntotal(place, code, taken, 0, 1, true);
                    if (usdtotals)
                        adddedntotal(place, code, 0, taken, 0, true);
                }
            }
        }
    }
    e.loansfromusdpay = false;
    if (ordinary) {
        w.m1dedns += e.loanrepaytotal + e.usdloanrepaytotal;
        w.usdotherdedns += e.usdloanrepaytotal;
        if (c.usdmode)
            w.usdotherdedns += e.loanrepaytotal;
        else
            w.localotherdedns += e.loanrepaytotal;
    }
    if (is(w.payslipkind, "M"))
        return;
    // The payslip deduction row of the employee carries the loan figures; a full run has emptied
    // the rows, so his is made when it is not there.
    Database& db = dm().ibquorin;
    const QVariantList figures{double(e.loanrepaytotal), double(e.loanbaltotal), double(e.usdloanrepaytotal), double(e.usdloanbaltotal)};
    // A full run emptied the table as it started: his row is there only once the run wrote it.
    const bool present = !knownAbsent(QStringLiteral("QVPAYDEDN"), c.m1number)
                         && db.scalar(QStringLiteral("select count(*) from qvpaydedn where p4comp = ? and p4number = ?"), {c.c2comp, c.m1number})
                                    .toInt()
                                > 0;
    noteWritten(QStringLiteral("QVPAYDEDN"), c.m1number);
    if (present)
        db.exec(QStringLiteral("update qvpaydedn set p4loanamt = ?, p4loanbal = ?, p4usloanamt = ?, p4usloanbal = ? "
                               "where p4comp = ? and p4number = ?"),
                figures + QVariantList{c.c2comp, c.m1number});
    else
        db.exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4loanamt, p4loanbal, p4usloanamt, p4usloanbal) "
                               "values (?, ?, ?, ?, ?, ?)"),
                QVariantList{c.c2comp, c.m1number} + figures);
    if (dm().qvpaydedntbl.isActive())
        dm().qvpaydedntbl.refresh();
}

} // namespace qv::oldpay

namespace qv::oldpay {

void severance()
{
    const Context& c = ctx();
    const OldPayRun& r = oldrun();
    OldWork& w = oldwork();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t2lowsever, t2highsever from qvtax where t2taxyear = ? and t2semester = ?"),
                                     {c.c2taxyear, r.taxsemkey});
    long double low = 0, high = 0;
    if (q.next()) {
        low = q.value(0).toDouble();
        high = q.value(1).toDouble();
    }
    const SeveranceParts parts = severanceParts(w.periodsever, w.ytdsever, low, high);
    w.ytsever = parts.taxable;
    w.ytaxfrees = parts.taxfree;
    w.totusd += parts.taxable;
    w.totrtgs += parts.taxable;
    w.totzwl += parts.taxable;
}

} // namespace qv::oldpay
