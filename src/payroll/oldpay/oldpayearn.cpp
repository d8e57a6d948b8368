// The old pay generation's earnings step: days and rates, the automatic allowances and pro-rata
// leave into the slots, then one walk of the 20 earnings slots that drops what does not apply,
// values leave and cash in lieu, sorts each amount into the employee's totals by its code's kind,
// splits it between the currencies, makes it a payslip allowance line and adds it into the per-code
// control totals of his pay point and of the company.
#include "payroll/oldpay/oldpaygen.h"

#include "codes/grades.h"
#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/runkind.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/calc/categoryallowance.h"
#include "payroll/paygen/earningspass.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leaverates.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"

#include <QSqlQuery>
#include <stdexcept>

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::codeText;

// Whether the one-letter kind is among the letters of `kinds` (asked about every slot of every
// employee several times: compared in place, no text made for it).
bool kindIn(const QString& kind, const char* kinds)
{
    if (kind.size() != 1)
        return false;
    const char16_t k = kind.at(0).unicode();
    for (const char* p = kinds; *p; ++p)
        if (char16_t(uchar(*p)) == k)
            return true;
    return false;
}

bool normalRun() { return !is(ctx().c3finalfds, "Y"); }
bool separateAllowanceRun() { return isSeparateAllowanceRun(ctx().c2f6); }
// The code a separate allowance run pays, and in both-currency pay its US$ twin.
bool runCode(int code)
{
    const int own = separateAllowanceCode(ctx().c2f6);
    return code == own || (ctx().bothmode && code == usdTwinCode(own));
}

} // namespace

QString bonusFreeMark(int code)
{
    const Context& c = ctx();
    OldPayRun& r = oldrun();
    if (r.bonusfreecomp != c.c2comp) {
        r.bonusfree.fill(QString());
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow, a1allxmas from qvallow where a1comp = ?"), {c.c2comp});
        while (q.next()) {
            const int k = q.value(0).toInt();
            if (k >= 0 && k < int(r.bonusfree.size()))
                r.bonusfree[size_t(k)] = q.value(1).toString().trimmed();
        }
        r.bonusfreecomp = c.c2comp;
    }
    return code >= 0 && code < int(r.bonusfree.size()) ? r.bonusfree[size_t(code)] : QString();
}

LinePlace allowLinePlace(int linesSoFar, const QString& payslipType, bool otherIncomeRule)
{
    const int room = is(payslipType, "T") ? 20 : 10;
    if (linesSoFar >= room)
        return {room, true};
    if (linesSoFar >= 10 && otherIncomeRule)
        return {10, true};
    return {linesSoFar + 1, false};
}

void earnings()
{
    Context& c = ctx();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    w.negallow = 0;
    // A run for an updated period keeps the money read and earnings of that period as they stand.
    if (is(r.callmode, "C")) {
        readmoney();
        earningslots();
    }
    leavedue();
    // An employee with a leave value earns a leave provision: its codes are made when missing.
    if (normalRun() && !separateAllowanceRun() && c.c2pdaysleft > 0 && r.leavevalue != 0 && !is(c.p7flag62, "Y"))
        leaveprovision();
    if (normalRun() && !separateAllowanceRun() && w.t1allows == 0 && w.p2ben == 0
        && ((c.m1nstsal == 0 && c.m1salary == 0) || c.m1days == 0))
        notpaid();
    if (is(c.m1current, "Y") && c.m1number.trimmed() != QLatin1String("99999"))
        ++r.currentcount;
}

void earningslots()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    const bool normal = normalRun();
    if (is(c.p7sector, "Agr") && is(c.q1flag42, "Y"))
        f129locategrade();
    if (is(c.p7flag12, "Y") && normal)
        serviceaward();
    d190daysandrate();
    if (c.c2pdaysleft > 0 && normal && is(c.p7flag4, "Y"))
        f240autoallow();
    w.leavepaymarker = false;
    if (!(normal && c.m1days > 0))
        e.m2lveallow = 0;
    if (is(c.p7flag81, "Y") && normal)
        d213prorataleave();
    // Cash in lieu of leave made automatically: by the company's switch, or by his pay point.
    bool cill = is(c.p7flag82, "Y");
    if (is(c.p7flag82, "P")) {
        e19findautocill();
        cill = is(payrun().autocill, "Y");
    }
    if (cill && normal && c.m1days > 0)
        autocill();
    w.linecount = 0;
    if (!is(c.p7flag119, "N") && c.p7catallow > 0 && !c.m1cat.trimmed().isEmpty())
        f232catallow();
    for (int i = 1; normal && i <= 20; ++i) {
        PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        const int code = s.code;
        s.amount = double(b10cents(s.amount));
        s.quantity = double((code == 7 || code == 8) ? b11threedec(s.quantity) : b10cents(s.quantity));
        const QString kind = codeText(c.allowtypes, code);
        if ((code == 91 && !(!is(c.p7flag12, "N") && !is(c.m1paynec, "N"))) || code == 101 || code == 102) {
            if (code == 91 && (s.amount != 0 || s.quantity != 0))
                noteUnpaidServiceLine(c.m1number, c.m1name, s.amount);
            s = PayEmployee::EarnSlot{};
            continue;
        }
        if (kind == QLatin1String("G"))
            gradeandminwage();
        if (code > 0 && (s.amount != 0 || s.quantity != 0)) {
            c.allowcode = code;
            e181leavecode();
        }
        if (separateAllowanceRun()) {
            if (!runCode(code))
                continue;
            separaterunallowance(i);
            if (c.c2pdaysleft > 0)
                slotsums(i);
            continue;
        }
        if (kindIn(kind, "OUCDLR")) {
            valueallowance(i);
        } else {
            if (code == 19) {
                w.code19a += s.amount;
                w.code19b += s.amount;
            }
            if (code == 7)
                w.overtime = true;
            if (code == 20) {
                w.code19b -= s.amount;
                w.code19a += s.amount;
            }
        }
        if (!kindIn(kind, "IFM"))
            w.slotdays += s.quantity;
        if (kindIn(kind, "CIL"))
            e.m2lvetaken += s.quantity;
        if (code == 0)
            w.sundry += s.amount;
        if (kindIn(kind, "PR"))
            w.m1backpaysal += s.amount;
        w.linelocal = s.amount;
        w.lineusd = s.usdtwin;
        if (s.amount != 0 || s.usdtwin != 0)
            splitslot(i);
        else
            w.linelocal = w.lineusd = 0;
        // Totals by kind.
        const QString flag = codeText(c.allowusd, code);
        if (kindIn(kind, "PR")) {
            (flag == QLatin1String("Y") ? w.backpayusd : w.backpaylocal) += flag == QLatin1String("Y") ? w.lineusd : w.linelocal;
        } else if (kindIn(kind, "BE")) {
            w.p2ben += w.linelocal + w.lineusd;
            w.localben += w.linelocal;
        } else {
            // An employee paid wholly in US$ has every line in US$ alone: it is his pay all the same,
            // and his gross (the company's own figures, whose net he is paid) holds it.
            const long double gross = c.greyratepay || c.usdmode ? w.linelocal + w.lineusd : w.linelocal;
            w.t1allows += gross;
            // An irregular code's part of the gross is irregular income: taxed at the margin, never
            // forecast over the pays left as regular pay (its US$ part is gathered by the split).
            // A bonus is taxed by the bonus steps and severance by its own.
            if (codeText(c.allowreg, code) == QLatin1String("N") && !kindIn(kind, "NSX")) {
                w.p2irreg += gross;
                if (c.bothmode || c.pcentmode)
                    w.p2rtgsirreg += w.linelocal;
            }
            if (c.pcentmode)
                w.pcentsum += w.linelocal;
            if (c.yr2020to2023 && w.lineusd != 0 && flag != QLatin1String("N"))
                w.usdallowsum += w.lineusd;
            if (flag != QLatin1String("Y"))
                w.localallowsum += w.linelocal;
        }
        if (kind == QLatin1String("X")) {
            // Paid a percentage of the gross in US$ and taxed on his whole pay in US$ terms, his
            // bonus is too: its local part at the period's rate with its US$ part, as the limit of
            // its tax-free part is.
            const bool usdterms = oldhelp::pcentInUsdTerms() && !separateAllowanceRun() && !oldhelp::finalFds();
            const long double bonus = usdterms ? w.lineusd + b05frate(w.linelocal, c.c3crossrate) : w.linelocal + w.lineusd;
            // The US$ part of an irregular bonus line is in his US$ irregular income as well (the
            // split gathered it there): the period's gross keeps it apart from that income once.
            const bool usdgross = usdterms || (c.bothmode && oldhelp::bothInUsdTerms() && !separateAllowanceRun() && !oldhelp::finalFds());
            if (usdgross && codeText(c.allowreg, code) == QLatin1String("N"))
                w.usdirregbonus += w.lineusd;
            w.p2bonus += bonus;
            const QString mark = bonusFreeMark(code);
            const bool taxfree = is(mark, "Y");
            (taxfree ? w.taxfreebonus : w.taxablebonus) += bonus;
            if (taxfree && c.bothmode && flag != QLatin1String("Y"))
                w.localtaxfreebonus += bonus;
            if (c.usdmode || (w.lineusd != 0 && flag == QLatin1String("Y") && is(c.taxcurrency, "U"))) {
                w.t1usdbonus += bonus;
                (taxfree ? w.usdbonusfree : w.usdbonustaxable) += bonus;
                if (!is(mark, "N"))
                    w.usdbonusnotn += bonus;
            } else {
                w.localbonus += bonus;
                (taxfree ? w.localbonusfree : w.localbonustaxable) += bonus;
                if (!is(mark, "N"))
                    w.localbonusnotn += bonus;
            }
        }
        if (s.amount != 0 || s.usdtwin != 0)
            slotsums(i);
    }
    // The days less short time, and the leave taken with them in the unit of the time worked.
    w.nettime = c.m1nettime;
    w.leavepaymarker = true;
    c.m1nettime = double(netTimeWithLeave(c.m1nettime, e.m2lvetaken, c.c2leavehd, c.c2timehd, c.c2hpday, is(c.c3finalfds, "Y")));
}

long double netTimeWithLeave(long double nettime, long double leave, const QString& leaveunit, const QString& timeunit,
                             double hoursperday, bool finalfds)
{
    if (finalfds)
        return 0;
    // A leave quantity in another unit than the time worked: days and hours by the hours of a day
    // (none set: the quantity is left as it stands rather than turned into nothing).
    if (leaveunit.trimmed() != timeunit.trimmed() && hoursperday > 0)
        leave = timeunit.trimmed() == QLatin1String("D") ? leave / hoursperday : leave * hoursperday;
    return b10cents(nettime + leave);
}

void splitslot(int slot)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    PayEmployee::EarnSlot& s = e.earnslots[size_t(slot)];
    const int code = s.code;
    const QString kind = codeText(c.allowtypes, code);
    const QString flag = codeText(c.allowusd, code);
    const bool regular = codeText(c.allowreg, code) != QLatin1String("N");
    const long double amount = s.amount;
    long double usd = 0, local = amount;
    // A percentage of the gross in US$: a leave line's parts are as its days were valued (the
    // company's leave rate decides them), not the percentage split of its amount.
    const bool pcentleave = c.pcentmode && kindIn(kind, "CL") && !separateAllowanceRun();
    const bool bothparts = (kind == QLatin1String("O") && flag == QLatin1String("B"))
                           || (kindIn(kind, "CL") && s.usdtwin != 0 && c.usdcodes && bothLeaveParts(c));
    if (!c.greyratepay) {
        if (pcentleave) {
            // No local part when the days are paid all in US$.
            usd = s.usdtwin;
            local = is(c.q1flag34, "U") ? 0 : amount;
            if (usd != 0 && regular)
                w.rtgsallow += local;
        } else if (!bothparts) {
            if (c.pcentmode) {
                const PercentSplit p = percentSplitOf(double(amount), kind, flag, c.p7nstamt, c.c3crossrate, c.q1flag34);
                usd = p.usd;
                local = p.local;
            } else if (c.usdmode || (c.bothmode && flag == QLatin1String("Y") && is(c.taxcurrency, "U"))) {
                usd = amount;
                local = 0;
            }
        } else {
            // Both parts carried: the US$ part as it stands, the local part its own.
            usd = s.usdtwin;
            local = amount;
            if (kind == QLatin1String("O") || regular)
                w.rtgsallow += local;
        }
    }
    w.linelocal = double(local);
    w.lineusd = double(usd);
    // The line keeps its two parts: its earnings row carries them to the pay update, which posts
    // the year-to-date rows of a split company by them.
    s.zwgtwin = double(local);
    s.usdtwin = double(usd);
    if (usd == 0) {
        if (regular && kind != QLatin1String("N"))
            w.rtgsallow += amount;
        return;
    }
    if (!kindIn(kind, "BE")) {
        if (c.usdmode) {
            if (separateAllowanceRun() || !regular)
                w.p2nstirreg += usd;
            else
                w.t1nstearn += usd;
            w.t1nstgross += usd;
            w.usdearnextra += usd;
        } else if ((c.bothmode || c.pcentmode) && !separateAllowanceRun()) {
            if (regular) {
                w.t1nstearn += usd;
                w.usdearnextra += usd;
            } else {
                w.p2nstirreg += usd;
                if (c.pcentmode)
                    w.pcentusdirreg += usd;
            }
            w.t1nstgross += usd;
        }
    } else {
        w.p2nstgr += usd;
        (regular ? w.usdregben : w.usdirregben) += usd;
    }
    if (!kindIn(kind, "NS") && is(c.taxcurrency, "U") && regular) {
        w.usdregincome += usd;
        w.usdregyear += usd;
    }
}

void slotsums(int slot)
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    const PayEmployee::EarnSlot& s = payemp().earnslots[size_t(slot)];
    if (s.code == c.q1otime1 && s.code != 0) {
        w.ot1sum += s.amount;
        w.ot1qty += s.quantity;
    }
    if (s.code == c.q1otime2 && s.code != 0) {
        w.ot2sum += s.amount;
        w.ot2qty += s.quantity;
    }
    if (s.code == 6)
        w.code6sum += s.amount;
    if (s.code == 14)
        w.code14sum += s.amount;
    if (s.amount != 0 || s.usdtwin != 0 || w.lineusd != 0)
        allowanceline(slot);
}

void allowanceline(int slot)
{
    Context& c = ctx();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    const PayEmployee::EarnSlot& s = payemp().earnslots[size_t(slot)];
    const int code = s.code;
    const QString kind = codeText(c.allowtypes, code);
    const QString flag = codeText(c.allowusd, code);
    // A code above 180 cannot be split by percentage: the run stops, nothing kept.
    if (c.pcentmode && code > 180)
        throw std::runtime_error((kRerunAllowanceCodes + QStringLiteral(" (code %1)").arg(code)).toStdString());
    long double amount = s.amount;
    if (c.greyratepay || (flag != QLatin1String("Y") && is(c.q1flag57, "Y"))
        || (is(c.q1flag25, "Y") && kind == QLatin1String("O") && flag == QLatin1String("B") && c.bothmode))
        amount = w.linelocal;
    else if (c.pcentmode)
        amount = flag == QLatin1String("J") ? (long double)w.lineusd : (long double)w.linelocal;
    const long double usd = w.lineusd;
    const bool otherincome = is(c.p7flag62, "Y") || c.bothmode;
    const LinePlace place = allowLinePlace(w.linecount, c.p7flag68, otherincome && w.lines[10].amount != 0);
    if (place.otherincome) {
        AllowLine& last = w.lines[size_t(place.index)];
        last.amount += amount;
        last.usd += usd;
        last.desc = last.shortdesc = kOtherIncome;
    } else {
        w.linecount = place.index;
        AllowLine& l = w.lines[size_t(place.index)];
        l.code = code;
        l.amount = amount;
        l.usd = usd;
        l.quantity = s.quantity;
        l.desc = codeText(c.allowdesc, code);
        QString shortdesc;
        a79smallname(codeText(c.allowshort, code), shortdesc, 12);
        l.shortdesc = shortdesc;
        l.kind = kind;
    }
    // The per-code control totals of his pay point and the company's.
    const bool always = (code >= 1 && code <= 100) || (code >= 121 && code <= 180);
    const bool whenpaid = code >= 221 && code <= 407 && (amount != 0 || usd != 0);
    if (always || whenpaid) {
        // His pay point's US$ switch, read once a run per pay point (as e167usdinppt sets it).
        auto known = r.pptselectnst.constFind(c.m1ppt);
        if (known == r.pptselectnst.cend()) {
            e167usdinppt();
            known = r.pptselectnst.insert(c.m1ppt, c.p1selectnst);
        }
        c.p1selectnst = known.value();
        const bool usdcolumn = (c.bothmode && flag == QLatin1String("Y") && !c.greyratepay)
                               || (c.usdmode && is(c.q1flag1, "Y") && is(c.p1selectnst, "Y"));
        for (int place2 : {r.pptindex, r.totalpptindex})
            addcodetotal(place2, code, amount, amount != 0 ? s.quantity : 0, usdcolumn ? amount : 0, amount != 0 ? 1 : 0);
    }
    // The US$ part under the twin code. A leave line of a percentage split paid at the US$ leave
    // rate alone is paid in US$ as well: the pay update books its US$ part under the twin, which
    // must be on file as a US$ code for the history to hold the line as US$.
    const bool twin = usd != 0 && code < 221
                      && (c.greyratepay || (c.bothmode && flag == QLatin1String("B"))
                          || (c.pcentmode && flag == QLatin1String("Y") && kind != QLatin1String("C"))
                          || (is(c.q1flag34, "Y") && kindIn(kind, "CL") && (c.pcentmode || bothLeaveParts(c)))
                          || (is(c.q1flag34, "U") && kindIn(kind, "CL") && c.pcentmode));
    if (twin) {
        const int twincode = usdTwinCode(code);
        c.allowcode = twincode;
        e88readallow();
        if (c.foundflag != QLatin1String("Y"))
            usdtwinallowance(code);
        for (int place2 : {r.pptindex, r.totalpptindex})
            addcodetotal(place2, twincode, usd, s.quantity, usd, 1);
        if (c.bothmode)
            w.runusdallow += usd;
    }
}

} // namespace qv::oldpay
