#include "payroll/paygen/rundeductions.h"

#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/session.h"
#include "common/texttable.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/calc/loans.h"
#include "payroll/calc/neclevy.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/calc/slots.h"
#include "payroll/calc/statutory.h"
#include "payroll/records/zimrafigures.h"
#include "payroll/rules/runrows.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;

struct DeductionPassSteps {
    QHash<QString, std::function<void()>> routines;
};

DeductionPassSteps& passSteps() { return currentSession().kept<DeductionPassSteps>(); }

void callPassStep(const QString& name)
{
    const auto it = passSteps().routines.constFind(name);
    if (it == passSteps().routines.constEnd() || !*it)
        throw PayStepMissing(name);
    const std::function<void()> routine = *it;
    routine();
}

using payhelp::rawCodeText;

// The clear letters (D1CLEAR) of the company's deduction codes 1 to 190: a digit 1 to 5 names the
// week of the month in which the deduction is taken, "M" month end only, "U" not at month end.
TextTable<191> clearLetters()
{
    const Context& c = ctx();
    TextTable<191> out{};
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1clear from qvdedn where d1comp = ? and d1dedn between 1 and 190"),
                                     {c.c2comp});
    while (q.next()) out[size_t(q.value(0).toInt())] = q.value(1).toString().trimmed();
    return out;
}

int weekOfLetter(const QString& letter)
{
    if (letter.size() != 1) return 0;
    const QChar ch = letter.at(0);
    if (ch >= QLatin1Char('1') && ch <= QLatin1Char('5')) return ch.digitValue();
    return 0;
}

bool dednOrdinaryRun()
{
    const Context& c = ctx();
    return isOrdinaryRun(c.c2f6) && is(c.c3finalfds, "N");
}

// The clear letters of the walk in hand (loaded once per walk).
TextTable<191>& walkLetters() { return payemp().clearletters; }

// The clear letters as the walk sees them, loaded into the walk's own: a full run reads the code
// table once (the codes do not change while it walks its employees); any other walk reads them
// afresh. The run's letters are shared with each employee's walk, not copied.
struct RunClearLetters {
    quint64 run = 0;
    TextTable<191> letters{};
};
void loadWalkClearLetters()
{
    const quint64 run = fullRunSerial();
    if (run == 0) {
        walkLetters() = clearLetters();
        return;
    }
    RunClearLetters& kept = currentSession().kept<RunClearLetters>();
    if (kept.run != run) {
        kept.letters = clearLetters();
        kept.run = run;
    }
    walkLetters() = kept.letters;
}

// Takes slot i out and closes the gap, so that the remaining lines keep their order.
void removeDednSlot(int i)
{
    PayEmployee& e = payemp();
    for (int k = i; k < 20; ++k) e.dednslots[size_t(k)] = e.dednslots[size_t(k + 1)];
    e.dednslots[20] = PayEmployee::DednSlot{};
    if (e.dednslotcount >= i) --e.dednslotcount;
}

// Whether a ZWG deduction has ZWG pay to come off. The earnings load marks an employee of a
// two-currency company "N" when none of his lines is paid in ZWG; his ZWG salary is ZWG pay all
// the same, and one whom the salary step has since put on ZWG only is paid in nothing else.
bool hasZwgPay()
{
    const Context& c = ctx();
    return !is(payemp().zwgforusd, "N") || !c.bothmode || c.m1salary != 0;
}

} // namespace

void installDeductionPassStep(const QString& name, std::function<void()> routine)
{
    if (routine)
        passSteps().routines.insert(name, std::move(routine));
    else
        passSteps().routines.remove(name);
}

bool deductionPassStepInstalled(const QString& name)
{
    const auto it = passSteps().routines.constFind(name);
    return it != passSteps().routines.constEnd() && *it;
}

QStringList deductionPassStepNames()
{
    return {kStepStartCounts, kStepYtdDeductions, kStepZimraDifferences, kStepContributions,
            kStepAlwaysContribution, kStepMedicalAid, kStepYtdGross};
}

int payweekofmonth()
{
    const QDate d = shortTextToDate(ctx().c2paydate);
    if (!d.isValid()) return 0;
    return (d.day() - 1) / 7 + 1;
}

// ---- the pass ----------------------------------------------------------------------------------

void startdeductions()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    callPassStep(kStepStartCounts);
    e.zwgotherdedns = e.usdotherdedns = e.m3odedns = 0;
    e.cashadvance = 0;
    e.everyperioddedns = e.zwgmedical = e.usdmedical = e.p2nec = e.m3othernec = e.usddeductible = e.pensiontypetotal = 0;
    c.viewperiod = c.c2period;
}

void calcdeductions()
{
    Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    startdeductions();
    if (is(c.q1flag96, "Y"))
        e197ytdzimra();
    callPassStep(kStepYtdDeductions);
    if (is(g.forecastpay, "Y") && is(c.q1flag96, "Y"))
        callPassStep(kStepZimraDifferences);
    // The employee's own count of pays left (set with his tax setting) stays for another job or a
    // tax worked on the period alone; everyone else uses the company's.
    if (!is(c.m1otherjob, "Y") && !is(g.forecastpay, "N"))
        g.pptsfordays = c.c2pdaysleft;
    if (dednOrdinaryRun() && is(g.currentpay, "Y")) {
        slotsandloans();
        callPassStep(kStepContributions);
    }
    callPassStep(kStepAlwaysContribution);
    e.p2exppension = is(g.forecastpay, "Y") ? e.p2pension + e.p2extrapension : e.p2extrapension;
    severance();
    // A starter's medical aid and credits are those of the period he is paid in; another job's
    // tax has none.
    if (!c.partyear || periodcreditsdue())
        callPassStep(kStepMedicalAid);
    callPassStep(kStepYtdGross);
}

void slotsandloans()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const bool loans = dednOrdinaryRun();
    if (loans && is(c.p7flag106, "Y") && c.p7intdedncode > 0) {
        for (int i = 20; i >= 1; --i)
            if (e.dednslots[size_t(i)].code == c.p7intdedncode) removeDednSlot(i);
    }
    deductionslots();
    if (loans)
        loansandinterest();
}

void deductionslots()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.m2roundall = double(b10cents(e.m2roundall));
    for (int i = 1; i <= 20; ++i) {
        e.savedcode[size_t(i)] = e.dednslots[size_t(i)].code;
        e.savedamt[size_t(i)] = e.dednslots[size_t(i)].amount;
        e.slotusd[size_t(i)] = e.slotzwg[size_t(i)] = 0;
        e.slotdesc[size_t(i)].clear();
    }
    e.cashadvance = 0;
    loadWalkClearLetters();
    for (int i = 1; i <= 20; ++i) {
        c.seqno = i;
        deductionslot();
    }
}

void deductionslot()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayGen& g = paygen();
    const int i = c.seqno;
    if (i < 1 || i > 20) return;
    PayEmployee::DednSlot& slot = e.dednslots[size_t(i)];
    const int code = slot.code;
    if ((code == 94 && is(c.m1unionfl, "N")) || ((code == 90 || code == 88) && is(c.m1penfl, "N"))) {
        f243zeroisededn();
        return;
    }
    if (code < 1 || code > 190) return;
    if (is(rawCodeText(c.dedntype, code), "U")) {
        c.dedncode = code;
        f380unionpercent();
        slot.amount = double(e.dednwork);
    }
    if (!is(c.c2paid, "M")) {
        const QString letter = walkLetters()[size_t(code)];
        const int week = weekOfLetter(letter);
        const bool monthend = is(c.c2monthend, "Y");
        if ((week > 0 && week != payweekofmonth()) || (is(letter, "M") && !monthend) || (is(letter, "U") && monthend)) {
            f243zeroisededn();
            return;
        }
    }
    const double amount = slot.amount;
    if (amount == 0) return;

    c.dedncode = code;
    c.rowamount = amount;
    deductiontypetotals();
    if (is(rawCodeText(c.dedntype, code), "C")) {
        e.cashadvance += amount;
        g.cashpaid = double(e.cashadvance);
        payrun().pptcashpaid[size_t(qBound(0, c.pptindex, 200))] += amount;
    }
    const QString usd = rawCodeText(c.dednusd, code);
    if (slot.usdpay) {
        // Already a US$ figure, taken off his US$ pay.
        e.usdotherdedns += amount;
        e.m3odedns += amount;
    } else if (!(c.pcentmode && is(usd, "B"))) {
        if (is(usd, "Y") && (is(c.p7flag122, "E") || c.pcentmode || is(c.q1flag57, "Y"))) {
            e.usdotherdedns += amount;
            e.m3odedns += amount;
        } else if (hasZwgPay()) {
            e.zwgotherdedns += amount;
            e.m3odedns += amount;
        }
    } else {
        const long double usdpart = b10cents((long double)amount * c.p7nstamt / 100);
        const long double zwgpart = b04nstamt((long double)amount - usdpart, c.c3crossrate);
        e.slotusd[size_t(i)] = double(usdpart);
        e.slotzwg[size_t(i)] = double(zwgpart);
        e.zwgotherdedns += zwgpart;
        e.usdotherdedns += usdpart;
        e.m3odedns += zwgpart + usdpart;
    }

    if (isOrdinaryRun(c.c2f6) && c.c2pdaysleft > 0 && ((code >= 1 && code <= 100) || code == 114 || (code >= 141 && code <= 190))) {
        const bool twoCurrencies = is(c.p7flag122, "E") || c.pcentmode;
        if (slot.usdpay) {
            adddeductionline(code, amount, true);
        } else if (!twoCurrencies || !is(usd, "B")) {
            const bool usdpart = !is(usd, "N")
                                 && (twoCurrencies
                                     || (c.usdmode && is(c.q1flag1, "Y")
                                         && is(c.ppttable[size_t(qBound(0, c.pptindex, Context::kMaxPptEntries))].pptselectnst, "Y")));
            adddeductionline(code, amount, usdpart);
        } else {
            // The US$ share goes on the twin's line, so the code's own line counts only what was
            // taken in local currency (the converted local part of a percentage split): the
            // deduction total and the net pay lines count the deduction once.
            const long double local = c.pcentmode ? (long double)e.slotzwg[size_t(i)] : (long double)amount;
            adddeductionline(code, local, false);
            usdtwindeduction();
        }
    }
}

void usdtwindeduction()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int i = c.seqno;
    if (i < 1 || i > 20) return;
    const double usdamt = e.slotusd[size_t(i)];
    c.dedncode = e.dednslots[size_t(i)].code;
    if (dednusdtwin(c.dedncode) == 0) {
        // No twin code for it: the code's own row carries both shares, its US$ part marked.
        adddeductionusdshare(c.dedncode, usdamt);
        return;
    }
    c.rowamount = usdamt;
    ensureusdtwincode();   // dedncode := the twin code
    const int twin = c.dedncode;
    c.rowamount = usdamt;
    e.dednpcent = 0;
    f242newdedn();
    adddeductionline(twin, usdamt, true);
    c.seqno = i;
}

void deductiontypetotals()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int code = c.dedncode;
    const long double amount = c.rowamount;
    const QString letter = code >= 1 && code <= 190 ? walkLetters()[size_t(code)] : QString();
    if (!is(letter, "M") && !is(letter, "U") && weekOfLetter(letter) == 0)
        e.everyperioddedns += amount;
    const QString type = rawCodeText(c.dedntype, code);
    const QString usd = rawCodeText(c.dednusd, code);
    if (is(type, "M")) {
        if (is(usd, "Y"))
            e.usdmedical += amount;
        else
            e.zwgmedical += amount;
    } else if (is(type, "B") || is(type, "U")) {
        if (is(type, "B") && is(usd, "Y") && (c.bothmode || c.pcentmode)) {
            e.usddeductible += amount;
        } else {
            e.p2nec += amount;
            e.m3othernec += amount;
        }
    } else if ((is(type, "P") || is(type, "N")) && is(usd, "N")) {
        e.pensiontypetotal += amount;
    }
}

// ---- loans ---------------------------------------------------------------------------------------

void loansandinterest()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // Paid in both currencies, but this period in US$ alone (no local salary and no local earnings
    // line): a local-currency loan is repaid from his US$ pay at the cross rate. Taken off a local
    // net of nought it would only be carried as negative pay, which his US$ pay never clears,
    // while the loan is credited with the repayment.
    // The interest charged on those loans comes off the same US$ pay, at the same rate.
    e.loansfromusdpay = dednOrdinaryRun() && c.bothmode && is(e.usdearn, "Y") && !is(e.zwgearn, "Y");
    b215calculateinterest();
    if (is(c.p7flag106, "Y") && c.p7intdedncode > 0) {
        if (e.loaninttotal > 0)
            addinterestline();
        else
            dropinterestrows();   // a run of the period again whose loans bear no interest now
    }
    e.loansfromusdpay = false;
    if (dednOrdinaryRun()) {
        e.m3odedns += e.loanrepaytotal + e.usdloanrepaytotal;
        if (c.usdmode && is(c.p7flag122, "A")) {
            // Paid wholly in US$ by a company paying in US$ only: his whole pay is in the company's
            // own figures, whose net is the one he is paid, and his loans come off it as every other
            // deduction does (the US$ side takes them from there with the rest of his pay).
            e.zwgotherdedns += e.loanrepaytotal + e.usdloanrepaytotal;
        } else {
            e.usdotherdedns += e.usdloanrepaytotal;
            if (c.usdmode)
                e.usdotherdedns += e.loanrepaytotal;
            else
                e.zwgotherdedns += e.loanrepaytotal;
        }
    }
    if (is(linesregs().payslipkind, "M") && !knownAbsent(QStringLiteral("QVPAYDEDN"), c.m1number)) {
        // The payslip deduction record carries the loan figures; a row written already takes them now.
        dm().ibquorin.exec(QStringLiteral("update qvpaydedn set p4loanamt = ?, p4loanbal = ?, p4usloanamt = ?, p4usloanbal = ? "
                                          "where p4comp = ? and p4number = ?"),
                           {double(e.loanrepaytotal), double(e.loanbaltotal), double(e.usdloanrepaytotal),
                            double(e.usdloanbaltotal), c.c2comp, c.m1number});
        if (dm().qvpaydedntbl.isActive()) dm().qvpaydedntbl.refresh();
    }
}

void addinterestline()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int code = c.p7intdedncode;
    if (code <= 0 || !standOnCurrentEmployee()) return;
    // Only the interest code's rows are replaced; every other deduction row stays as entered.
    Table& t = dm().qvlesstbl.ensureOpen();
    t.first();
    while (!t.eof()) {
        if (t.field("l1dedn").asInteger() == code)
            t.remove();
        else
            t.next();
    }
    t.refresh();
    c.d1desc = kInterestOnLoan;
    e.pendingdedn = code;
    e.pendingdednamt = double(e.loaninttotal);
    c.anyrows = N;
    f164addless();
    if (!is(c.anyrows, "Y")) return;   // no free line: reported by f164addless, nothing added
    // The interest is deducted in this run as well, as the line will be when it is loaded again.
    if (!is(paygen().currentpay, "Y") || !is(c.m1current, "Y")) return;
    const int saved = c.seqno;
    c.dedncode = code;
    c.rowamount = double(e.loaninttotal);
    // The interest of loans repaid from his US$ pay is taken from it too, at the cross rate; the
    // deduction row keeps the interest as the loan was charged it.
    const bool fromusd = e.loansfromusdpay && !is(rawCodeText(c.dednusd, code), "Y");
    if (fromusd)
        c.rowamount = double(b05frate(e.loaninttotal, c.c3crossrate));
    e.dednpcent = 0;
    f242newdedn();
    if (fromusd) {
        // The line says what came off his US$ pay (its US$ part; no local part), so the pay
        // update files the US$ amount taken rather than the loan's local interest.
        dm().ibquorin.exec(QStringLiteral("update qvless set l1rtgsamt = 0, l1ntsamt = ? where l1comp = ? and l1number = ? and l1dedn = ?"),
                           {c.rowamount, c.c2comp, c.m1number, code});
        t.refresh();
    }
    if (e.newdednslot > 0) {
        e.dednslots[size_t(e.newdednslot)].usdpay = fromusd;
        if (e.newdednslot > e.dednslotcount) e.dednslotcount = e.newdednslot;
        c.seqno = e.newdednslot;
        deductionslot();
    }
    c.seqno = saved;
}

// ---- severance and medical expenses ---------------------------------------------------------------

void severance()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.p2ytdsever = e.ytdseverance + e.severance;
    e.p2ytsever = e.p2ytaxfrees = 0;
    if (e.p2ytdsever > c.maxsever) {
        const long double taxfree = b10cents((long double)c.maxsever / 3);
        e.p2ytaxfrees = taxfree;
        e.p2ytsever = e.p2ytdsever - taxfree;
    } else if (e.p2ytdsever > 0) {
        const long double third = b10cents(e.p2ytdsever / 3);
        if (third <= c.taxfreesever) {
            e.p2ytsever = 0;
            e.p2ytaxfrees = c.taxfreesever;
        } else {
            e.p2ytsever = e.p2ytdsever - third;
            e.p2ytaxfrees = third;
        }
    }
    e.p2totusd += e.p2ytsever;
    e.p2yearsever += e.p2ytsever;
    e.p2ytdnincome += e.p2ytsever;
    // Kept apart too: the US$ share and the bonus exemption form P2TOTUSD and P2YTDNINCOME afresh.
    e.usdincomesever = e.p2ytsever;
}

void medicalexpenses()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    e.p2ymedexp = e.p2cmedexp = e.p2medexp = 0;
    e.medexpyear = e.medexpperiod = e.medexpperiodzwg = e.medexpperiodusd = 0;
    e.medexpmonth = {};
    e.medexpmonthzwg = {};
    e.medexpmonthusd = {};
    if (!is(g.forecastpay, "Y")) return;

    const bool usdpaye = is(g.usdpaye, "Y");
    const bool yearend = is(c.c3finalfds, "Y") || c.c2pdaysleft < 2;
    const QDate paydate = shortTextToDate(c.c2paydate);
    const int paymonth = paydate.isValid() ? paydate.month() : 0;
    static const KeyedSelect medexp{"m5period, m5date, m5amt, m5curr, m5sem", "qvmedexp", "m5comp", "m5number", "m5year = ?",
                                    "m5period, m5date, m5refer"};
    KeyRows q = keyedRows(dm().ibquorin, medexp, c.c2comp, c.m1number, {c.c2taxyear});
    while (q.next()) {
        const int period = q.value(0).toInt();
        const QString date = q.value(1).toString().trimmed();
        const long double amount = q.value(2).toDouble();
        const bool usdrow = !is(q.value(3).toString().trimmed(), "R");
        // The amount in the currency of the employee's PAYE: US$ to ZWG multiplies by the rate,
        // ZWG to US$ divides by it.
        long double inpaye = amount;
        if (usdrow && !usdpaye)
            inpaye = b04nstamt(amount);
        else if (!usdrow && usdpaye)
            inpaye = b05frate(amount);

        const bool thisperiod = period == c.c2period;
        if (!thisperiod || yearend) {
            if (c.twosem) {
                int sem = q.value(4).toString().trimmed().toInt();
                if (sem == 0 && period >= 0 && period < int(c.periodsemester.size())) sem = c.periodsemester[size_t(period)];
                if (sem != 0 && sem != c.semester) continue;
            }
            int month = date.size() >= 7 ? date.mid(5, 2).toInt() : 0;
            if (month < 1 || month > 12) month = (period >= 0 && period < int(c.periodmonth.size())) ? c.periodmonth[size_t(period)] : 0;
            e.p2ymedexp += inpaye;
            e.medexpyear += inpaye;
            if (month >= 1 && month <= 12) {
                e.medexpmonth[size_t(month)] += inpaye;
                (usdrow ? e.medexpmonthusd : e.medexpmonthzwg)[size_t(month)] += amount;
            }
        } else {
            e.p2cmedexp += inpaye;
            e.medexpperiod += inpaye;
            (usdrow ? e.medexpperiodusd : e.medexpperiodzwg) += amount;
            if (paymonth >= 1 && paymonth <= 12) {
                e.medexpmonth[size_t(paymonth)] += inpaye;
                (usdrow ? e.medexpmonthusd : e.medexpmonthzwg)[size_t(paymonth)] += amount;
            }
        }
    }
    e.p2medexp = e.medexpperiod + e.medexpyear;
}

void checklessrows()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select first 1 l1amt from qvless where l1comp = ? and l1number = ? order by l1seq"),
                                     {c.c2comp, c.m1number});
    g.firstlessamt = q.next() ? q.value(0).toDouble() : 0;
    e.firstlessmark = g.firstlessamt != 0 ? Y : N;
}

} // namespace qv
