#include "reports/payslips/payslips.h"

#include "common/paypointrange.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/contextroutines.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/periodsleft.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "codes/paramswitches.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "payroll/rules/pensionlevy.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/payslips/excelpayslip.h"
#include "reports/payslips/payslipforms.h"
#include "reports/payslips/paysliplayouts.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
const QString kNothing = QStringLiteral("Nothing to Print");
using reportshared::is;

// Codes are right-justified (pay point "  1"): only the padding on the right goes.
QString slipNum(int n) { return QString::number(n); }

void appendAnd(QString& text, const QString& part)
{
    if (part.isEmpty()) return;
    if (!text.isEmpty()) text += QStringLiteral(" and ");
    text += part;
}

const std::pair<const char*, const char*> kNames[] = {
    {"B", "Bordered"}, {"C", "Cost Centre"}, {"K", "Blank"}, {"L", "Logo"}, {"M", "Mini"},
    {"N", "Payroll Analysis"}, {"Y", "Small"}, {"T", "Twenty Allowances"}, {"A", "Alphabetic"}};

// The one employee of a per-employee output (printOneSlip): while set, the selections hold him
// alone (by company and number), an empty layout says nothing, and a PDF goes to his own file.
struct OneSlip {
    bool active = false;
    QString number, ppt, file;
    bool written = false;
};
OneSlip& oneSlip()
{
    static OneSlip s;
    return s;
}

SlipPdfSink& slipPdfSink()
{
    static SlipPdfSink s;
    return s;
}

// "Nothing to Print" for a whole run; a single employee without a payslip is the caller's to name.
void nothingToPrint()
{
    if (!oneSlip().active) dialogs().message(kNothing);
}

// Day of the year of a "dd/mm/yyyy" text and its year (0 when empty or not a date).
int dayOfYear(const QString& text, int* year)
{
    *year = 0;
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return 0;
    *year = d.year();
    return dayOfYearOf(d);
}

// The period counts of the company-total row.
struct PeriodCounts {
    bool anyUsd = false, anyLocal = false, anyUsdGross = false, anyLocalGross = false;
    int nprint = 0, bprint = 0, uprint = 0;   // payslips of the twenty-allowance, bordered and both-currency kinds
};

PeriodCounts periodCounts()
{
    const Context& c = ctx();
    PeriodCounts out;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select c7nstnoamt, c7nstnogross, c7nstnopaye, c7nstnonet, c7rtnosalary, c7rtnogross, c7rtnopaye, "
                       "c7rtnonet, c7nprint, c7bprint, c7uprint from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
        {c.c2comp, QStringLiteral("999"), c.viewyear, c.c2period});
    if (!q.next()) return out;
    for (int i = 0; i < 4; ++i)
        if (q.value(i).toInt() > 0) out.anyUsd = true;
    for (int i = 4; i < 8; ++i)
        if (q.value(i).toInt() > 0) out.anyLocal = true;
    out.anyUsdGross = q.value(1).toInt() > 0;
    out.anyLocalGross = q.value(5).toInt() > 0;
    out.nprint = q.value(8).toInt();
    out.bprint = q.value(9).toInt();
    out.uprint = q.value(10).toInt();
    return out;
}

// The pay points of the range that have pay in the period (a control-totals row with gross, net
// salary, US$ gross, PAYE or net not zero).
QStringList payPointsWithPay(const QString& from, const QString& to)
{
    const Context& c = ctx();
    QStringList out;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select distinct c7ppt from qvcotots where c7comp = ? and c7taxyear = ? and c7period = ? and c7ppt >= ? "
                       "and c7ppt <= ? and c7ppt <> ? and (c7gross > 0 or c7netsal > 0 or c7nstgr <> 0 or c7paye <> 0 or c7net > 0) "
                       "order by c7ppt"),
        {c.c2comp, c.viewyear, c.c2period, from, to, QStringLiteral("999")});
    while (q.next()) out << withoutTrailingSpace(q.value(0).toString());
    return out;
}

// The employees the filter text selects on the payslip master, in the request's order.
std::vector<SlipEmployee> selectedEmployees(const QString& wholeFilter, const QStringList& printedPpts, bool ranges)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    const OneSlip& one = oneSlip();
    const QString filter = one.active ? wholeFilter + QStringLiteral(" and (p5ppt = ") + quoted(one.ppt) + QStringLiteral(") and (p5number = ")
                                            + quoted(one.number) + QStringLiteral(")")
                                      : wholeFilter;
    ctx().p7flag1 = QStringLiteral("P");
    ctx().filtertext = filter;
    Table& t = dm().qvpmasterptbl;
    t.applyFilter(filter);
    QHash<QString, std::pair<QString, QString>> names;   // number -> surname, first name
    QSqlQuery q = one.active ? dm().ibquorin.exec(QStringLiteral("select m1number, m1name, m1first from qvmaster where m1comp = ? and m1number = ?"),
                                                  {c.c2comp, one.number})
                             : dm().ibquorin.exec(QStringLiteral("select m1number, m1name, m1first from qvmaster where m1comp = ?"), {c.c2comp});
    while (q.next()) names.insert(withoutTrailingSpace(q.value(0).toString()), {withoutTrailingSpace(q.value(1).toString()), withoutTrailingSpace(q.value(2).toString())});
    std::vector<SlipEmployee> out;
    for (t.first(); !t.eof(); t.next()) {
        if (withoutTrailingSpace(t.field(QStringLiteral("p5comp")).asString()) != c.c2comp) continue;   // never another company's row
        SlipEmployee e;
        e.ppt = withoutTrailingSpace(t.field(QStringLiteral("p5ppt")).asString());
        e.number = withoutTrailingSpace(t.field(QStringLiteral("p5number")).asString());
        if (one.active && e.number != one.number) continue;
        if (ranges && !printedPpts.contains(e.ppt)) continue;
        out.push_back(e);
    }
    const QString sort = c.p7flag52 == Y ? N : r.pslipsort;
    auto key = [&](const SlipEmployee& e) -> QStringList {
        const auto nm = names.value(e.number);
        if (is(sort, "N")) return {e.ppt, e.number};
        if (is(sort, "F")) return {e.ppt, nm.second, e.number};
        if (is(sort, "S")) return {e.ppt, nm.first, e.number};
        if (is(sort, "A")) return {e.number};
        if (is(sort, "B")) return {nm.first, e.number};
        return {nm.second, e.number};
    };
    std::stable_sort(out.begin(), out.end(), [&](const SlipEmployee& a, const SlipEmployee& b) { return key(a) < key(b); });
    return out;
}

SlipFilterInputs filterInputs()
{
    const Context& c = ctx();
    SlipFilterInputs in;
    in.comp = c.c2comp;
    in.mode = c.p7flag122;
    in.side = payslipreq().currencyside;
    in.finalfds = c.c3finalfds;
    in.bonusrun = c.c2f6.isEmpty() ? N : c.c2f6;
    in.layout = payslipreq().typeletter;
    in.viewyear = c.viewyear;
    int year = 0;
    const int day = dayOfYear(c.p7lastendday, &year);
    in.lastendday = year < c.viewyear ? 0 : day;
    return in;
}

// Options stored with the company at a run: the type letter and the switches of settings row 0,
// committed at once so that a later failure does not take them back.
void storeOptions()
{
    Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    c.p7flag68 = r.typeletter;
    c.q1flag12 = r.nettime;
    c.q1flag13 = r.lvedue;
    c.q1flag14 = r.lvetaken;
    c.q1flag15 = r.idno;
    c.q1flag16 = r.pslipsort;
    c.q1flag81 = r.pensionno;
    c.q1flag82 = r.medaid;
    c.q1flag59 = r.ratetouse;
    c.q1flag54 = c.p7flag54 == Y ? r.oldno : N;
    c.q1flag86 = r.daterange;
    c.q1flag88 = r.namestyle;
    Database& db = dm().ibquorin;
    db.exec(QStringLiteral("update qvparam set p7flag68 = ? where p7comp = ?"), {c.p7flag68, c.c2comp});
    db.exec(QStringLiteral("update qvquest set q1flag12 = ?, q1flag13 = ?, q1flag14 = ?, q1flag15 = ?, q1flag16 = ?, q1flag81 = ?, "
                           "q1flag82 = ?, q1flag59 = ?, q1flag54 = ?, q1flag86 = ?, q1flag88 = ? where q1comp = ? and q1seq = ?"),
            {c.q1flag12, c.q1flag13, c.q1flag14, c.q1flag15, c.q1flag16, c.q1flag81, c.q1flag82, c.q1flag59, c.q1flag54,
             c.q1flag86, c.q1flag88, c.c2comp, QStringLiteral("0")});
    db.commitRetaining();
}

// The documents of the prepared layouts, one after another, to the output of ctx().printmode.
bool sendPayslips(const std::vector<PayslipForm*>& forms)
{
    Context& c = ctx();
    PayslipRequest& r = payslipreq();
    ReportVars& rv = repvars();
    std::vector<rep::Document> docs;
    for (PayslipForm* f : forms) {
        if (!f) continue;
        docs.push_back(rep::render(*f->QuickRep1, true));
        r.parts << f->className();
        if (f->totalsOn() && f->QuickRep3) docs.push_back(rep::render(*f->QuickRep3, true));
    }
    std::vector<const rep::Document*> parts;
    for (const rep::Document& d : docs) parts.push_back(&d);
    rep::Document all = rep::compose(parts);
    all.title = QStringLiteral("Payslips");
    rv.lastoutput = c.printmode;
    if (is(c.printmode, "F")) {
        if (oneSlip().active) {
            rv.pdffile = oneSlip().file;
            if (slipPdfSink()) {
                r.pdffile = rv.pdffile;
                slipPdfSink()(std::move(all), rv.pdffile);
                oneSlip().written = true;
                return true;
            }
        } else {
            n124pdffile();
        }
        r.pdffile = rv.pdffile;
        QString error;
        // The file is written under a new name and takes the old one's place only when complete.
        if (!rep::writePdf(all, rv.pdffile, &error)) {
            c.msgtext = QStringLiteral("Cannot Create PDF File ") + rv.pdffile + QStringLiteral(" Please Press Enter to continue without it");
            dialogs().message(QStringLiteral("Error ") + c.msgtext);
            return false;
        }
        oneSlip().written = oneSlip().active;
        reportFileWritten(rv.pdffile, false);
        return true;
    }
    if (is(c.printmode, "P")) {
        const QString z = c.p7flag116;
        const int zoom = is(z, "Y") ? 200 : is(z, "H") ? 150 : 100;
        return rep::previewDocument(all, zoom);
    }
    return false;
}

// The prepared parts of a run headed by the name heading (each a composite's member when there
// are more than one), then sent as one output.
bool sendNamed(const std::vector<PayslipForm*>& forms)
{
    int count = 0;
    for (PayslipForm* f : forms) count += f ? 1 : 0;
    for (PayslipForm* f : forms)
        if (f) payslipNameHeading(*f, count > 1);
    return sendPayslips(forms);
}

// The bordered layouts: the bordered payslip of the local side and, in mode "E" with US$ pay, the
// both-currency payslip after it in one output (mode "C": the both-currency payslip alone).
bool printbordered(const QStringList& printedPpts, bool ranges)
{
    const Context& c = ctx();
    PayslipRequest& r = payslipreq();
    const PeriodCounts counts = periodCounts();
    const QString mode = c.p7flag122;
    const bool bonusrun = !c.c2f6.isEmpty() && c.c2f6 != N;
    const bool secondbonus = c.q12ndbonus != 0;
    const bool bonuscode = c.c2f6value != 0;
    r.reportcount = 0;
    r.addboth = Y;
    r.compositepending = Y;
    r.currencyside = QStringLiteral("A");

    std::unique_ptr<Tqvqborderall> local;
    std::unique_ptr<Tqvqbnstborder> usd;
    // The both-currency part's employees first: in mode "E" an employee with US$ lines gets the
    // both-currency payslip, which carries his local lines too, and no bordered payslip beside it.
    const bool usdPart = is(mode, "C") || ((!bonusrun || secondbonus || bonuscode) && counts.anyUsd && is(mode, "E"));
    std::vector<SlipEmployee> usdEmps;
    if (usdPart) {
        r.currencyside = is(mode, "C") ? QStringLiteral("B") : N;
        usdEmps = selectedEmployees(payslipFilterText(r, filterInputs()), printedPpts, ranges);
        r.currencyside = QStringLiteral("A");
    }
    if ((counts.anyLocal || is(mode, "A") || is(mode, "N")) && !is(mode, "C")) {
        if (bonusrun && !secondbonus) r.compositepending = N;
        else if (!counts.anyUsd && (is(mode, "A") || is(mode, "E") || is(mode, "N"))) r.compositepending = N;
        std::vector<SlipEmployee> emps = selectedEmployees(payslipFilterText(r, filterInputs()), printedPpts, ranges);
        if (usdPart) {
            QSet<QString> onBoth;
            for (const SlipEmployee& e : usdEmps) onBoth.insert(e.ppt + QLatin1Char('|') + e.number);
            std::erase_if(emps, [&](const SlipEmployee& e) { return onBoth.contains(e.ppt + QLatin1Char('|') + e.number); });
        }
        if (!emps.empty()) {
            local = std::make_unique<Tqvqborderall>();
            local->fillborderall(emps, printedPpts, ranges);
            ++r.reportcount;
        }
    }
    if (usdPart) {
        r.currencyside = is(mode, "C") ? QStringLiteral("B") : N;
        if (!usdEmps.empty()) {
            usd = std::make_unique<Tqvqbnstborder>();
            usd->fillnstborder(usdEmps);
            ++r.reportcount;
        }
    }
    // One employee paid in both currencies gets the both-currency payslip alone.
    if (oneSlip().active && local && usd && usd->employeeCount() > 0) local.reset();
    r.printed = (local ? local->employeeCount() : 0) + (usd ? usd->employeeCount() : 0);
    if (r.printed == 0) {
        nothingToPrint();
        return false;
    }
    r.compositepending = local && usd ? Y : N;
    return sendNamed({local.get(), usd.get()});
}

bool printlogo(const QStringList& printedPpts, bool ranges)
{
    PayslipRequest& r = payslipreq();
    r.compositepending = N;
    r.currencyside = QStringLiteral("A");
    const std::vector<SlipEmployee> emps = selectedEmployees(payslipFilterText(r, filterInputs()), printedPpts, ranges);
    if (emps.empty()) {
        r.printed = 0;
        nothingToPrint();
        return false;
    }
    Tqvqbnewlogo logo;
    logo.filllogo(emps, printedPpts, ranges);
    r.printed = logo.employeeCount();
    return sendNamed({&logo});
}

// The pay points printed: those of the range with pay in the period, or every pay point for
// picked employees.
QStringList printedPayPoints(bool ranges)
{
    const PayslipRequest& r = payslipreq();
    if (ranges) return payPointsWithPay(r.fromppt, r.toppt);
    QStringList printed;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt from qvppt where p1comp = ? order by p1ppt"), {ctx().c2comp});
    while (q.next()) printed << withoutTrailingSpace(q.value(0).toString());
    return printed;
}

// The run's employees of the current currency side.
std::vector<SlipEmployee> runEmployees(const QStringList& printedPpts, bool ranges)
{
    return selectedEmployees(payslipFilterText(payslipreq(), filterInputs()), printedPpts, ranges);
}

// One layout of the run to the output; nothing selected prints nothing. The layouts that head
// themselves in their fill (blank, analysis) are sent as they are, the others by the name heading.
bool sendOne(PayslipForm& form, bool nameHeading = true)
{
    PayslipRequest& r = payslipreq();
    r.printed = form.employeeCount();
    if (r.printed == 0) {
        nothingToPrint();
        return false;
    }
    return nameHeading ? sendNamed({&form}) : sendPayslips({&form});
}

// The twenty-allowance composite: the twenty-allowance payslips of the kind "T" employees, the
// bordered payslips and the both-currency payslips, each part whose count of the period is above
// 0, in that order, as one output.
bool printtwenty(const QStringList& printedPpts, bool ranges)
{
    Context& c = ctx();
    PayslipRequest& r = payslipreq();
    const PeriodCounts counts = periodCounts();
    c.c7nprint = counts.nprint;
    c.c7bprint = counts.bprint;
    c.c7uprint = counts.uprint;
    const int kinds = (counts.nprint > 0) + (counts.bprint > 0) + (counts.uprint > 0);
    r.reportcount = 0;
    r.addboth = Y;
    r.addfirst = N;
    r.compositepending = kinds > 1 && !is(r.specificstaff, "Y") ? Y : N;
    std::vector<std::unique_ptr<PayslipForm>> parts;
    if (counts.nprint > 0) {
        r.currencyside = QStringLiteral("A");
        QSet<QString> kindT;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t6number from qvtmaster where t6comp = ? and t6psliptype = ?"),
                                         {c.c2comp, QStringLiteral("T")});
        while (q.next()) kindT.insert(withoutTrailingSpace(q.value(0).toString()));
        // The twenty-allowance part takes the run's selection narrowed to its own kind "T", not
        // the bordered kind the other parts take.
        SlipFilterInputs in = filterInputs();
        in.layout.clear();
        std::vector<SlipEmployee> emps;
        for (const SlipEmployee& e : selectedEmployees(payslipFilterText(r, in), printedPpts, ranges))
            if (kindT.contains(e.number)) emps.push_back(e);
        if (!emps.empty()) {
            auto form = std::make_unique<Tqvqb20allow>();
            form->fill20allow(emps, printedPpts, ranges);
            parts.push_back(std::move(form));
            ++r.reportcount;
        }
    }
    if (counts.bprint > 0) {
        // In both currencies the bordered part takes the bordered kind whatever he was paid in, but
        // for those paid in US$, whom the both-currency part prints when it is counted: an
        // employee paid in the local currency alone has no other payslip.
        const bool both = is(c.p7flag122, "E");
        r.currencyside = is(c.p7flag122, "A") ? QStringLiteral("A") : both ? QString() : N;
        std::vector<SlipEmployee> emps = runEmployees(printedPpts, ranges);
        if (both && counts.uprint > 0) {
            r.currencyside = N;
            QSet<QString> usd;
            for (const SlipEmployee& e : runEmployees(printedPpts, ranges)) usd.insert(e.number);
            emps.erase(std::remove_if(emps.begin(), emps.end(), [&](const SlipEmployee& e) { return usd.contains(e.number); }), emps.end());
            r.currencyside.clear();
        }
        if (!emps.empty()) {
            auto form = std::make_unique<Tqvqborderall>();
            form->fillborderall(emps, printedPpts, ranges);
            parts.push_back(std::move(form));
            ++r.reportcount;
        }
    }
    if (counts.uprint > 0) {
        r.currencyside = N;
        const std::vector<SlipEmployee> emps = runEmployees(printedPpts, ranges);
        if (!emps.empty()) {
            auto form = std::make_unique<Tqvqbnstborder>();
            form->fillnstborder(emps);
            parts.push_back(std::move(form));
            ++r.reportcount;
        }
    }
    repvars().headingmode = QStringLiteral("Z");
    // One employee gets one payslip: the both-currency one when he is paid in both, else his own
    // kind's (the twenty-allowance part comes first), else the bordered one.
    if (oneSlip().active && parts.size() > 1) {
        const bool usdLast = dynamic_cast<Tqvqbnstborder*>(parts.back().get()) != nullptr;
        std::unique_ptr<PayslipForm> keep = std::move(usdLast ? parts.back() : parts.front());
        parts.clear();
        parts.push_back(std::move(keep));
    }
    std::vector<PayslipForm*> forms;
    r.printed = 0;
    bool totals = false;
    for (const auto& f : parts) {
        // The company's totals pages print once, after the first part that has them.
        if (totals) f->dropTotals();
        totals = totals || f->totalsOn();
        forms.push_back(f.get());
        r.printed += f->employeeCount();
    }
    if (r.printed == 0) {
        nothingToPrint();
        return false;
    }
    return sendNamed(forms);
}

// The cost-ordered employee list: rebuilt from the run's selection when the layout was changed to
// "Cost Centre" (absent employees and those with neither gross nor net above 0 left out), else
// as it stands; picked employees narrow it. The cost centres of the list print, those of the
// company's cost-centre table other than the total line "zzzzzz". Printing leaves the cost
// centres' print marks (c1print) as they are: they belong to the runs and reports that set them,
// and a print writes no stored flag.
std::vector<SlipEmployee> costList(const QStringList& printedPpts, bool ranges)
{
    const Context& c = ctx();
    PayslipRequest& r = payslipreq();
    Database& db = dm().ibquorin;
    QHash<QString, std::tuple<QString, QString, bool>> masters;   // number -> cost, pay point, paid and present
    QSqlQuery m = db.exec(QStringLiteral("select m1number, m1cost, m1ppt, m1absent, m1gross, m1net from qvmaster where m1comp = ?"), {c.c2comp});
    while (m.next())
        masters.insert(withoutTrailingSpace(m.value(0).toString()),
                       {withoutTrailingSpace(m.value(1).toString()), withoutTrailingSpace(m.value(2).toString()),
                        withoutTrailingSpace(m.value(3).toString()) != Y && (m.value(4).toDouble() > 0 || m.value(5).toDouble() > 0)});
    if (is(r.changed, "Y")) {
        db.exec(QStringLiteral("delete from qvcmaster where e3comp = ?"), {c.c2comp});
        for (const SlipEmployee& e : runEmployees(printedPpts, ranges)) {
            const auto it = masters.constFind(e.number);
            if (it == masters.constEnd() || !std::get<2>(*it)) continue;
            db.exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values (?, ?, ?)"), {c.c2comp, std::get<0>(*it), e.number});
        }
        r.changed = N;
    }
    QSet<QString> picks;
    if (is(r.specificstaff, "Y"))
        for (int i = 1; i <= 6; ++i)
            if (!withoutTrailingSpace(r.picked[size_t(i)]).isEmpty()) picks.insert(withoutTrailingSpace(r.picked[size_t(i)]));
    std::vector<SlipEmployee> out;
    QSqlQuery q = db.exec(QStringLiteral("select e3cost, e3number from qvcmaster where e3comp = ? order by e3cost, e3number"), {c.c2comp});
    while (q.next()) {
        SlipEmployee e;
        e.cost = withoutTrailingSpace(q.value(0).toString());
        e.number = withoutTrailingSpace(q.value(1).toString());
        if (!picks.isEmpty() && !picks.contains(e.number)) continue;
        if (e.cost == QLatin1String("zzzzzz")) continue;
        e.ppt = std::get<1>(masters.value(e.number));
        out.push_back(e);
    }
    // Only the list's cost centres that the company has on file, and not "zzzzzz", print.
    QSet<QString> onFile;
    QSqlQuery k = db.exec(QStringLiteral("select c1cost from qvcost where c1comp = ? and c1cost <> ?"), {c.c2comp, QStringLiteral("zzzzzz")});
    while (k.next()) onFile.insert(withoutTrailingSpace(k.value(0).toString()));
    std::vector<SlipEmployee> printedList;
    for (const SlipEmployee& e : out)
        if (onFile.contains(e.cost)) printedList.push_back(e);
    return printedList;
}

// The layouts printed from the run's selection in one report.
bool printlayout(const QString& letter, const QStringList& printedPpts, bool ranges)
{
    PayslipRequest& r = payslipreq();
    Context& c = ctx();
    r.compositepending = N;
    r.reportcount = 1;
    r.currencyside = is(c.p7flag122, "A") ? QStringLiteral("A") : QStringLiteral("B");
    if (c.q1flag41 == Y) {
        Tqvqb20hpe form;
        form.fill20hpe(runEmployees(printedPpts, ranges));
        return sendOne(form);
    }
    if (is(letter, "C")) {
        Tqvqbcost form;
        form.fillcost(costList(printedPpts, ranges));
        return sendOne(form);
    }
    if (is(letter, "M")) {
        Tqvqbmini form;
        form.fillmini(runEmployees(printedPpts, ranges));
        return sendOne(form);
    }
    if (is(letter, "Y")) {
        // The small payslip prints the US$ side's employees (every employee where the company pays
        // in one currency), once each.
        r.currencyside = N;
        repvars().headingmode = N;
        Tqvqbsmall form;
        form.fillsmall(runEmployees(printedPpts, ranges));
        return sendOne(form);
    }
    if (is(letter, "K")) {
        repvars().headingmode = QStringLiteral("X");
        Tqvqblank form;
        form.fillblank(runEmployees(printedPpts, ranges));
        return sendOne(form, false);
    }
    // The payroll analysis prints its headings and a count of 0 for an empty selection.
    repvars().headingmode = QStringLiteral("X");
    Tqvqanalysisa form;
    const std::vector<SlipEmployee> emps = runEmployees(printedPpts, ranges);
    if (oneSlip().active && emps.empty()) return false;
    form.fillanalysis(emps);
    r.printed = form.employeeCount();
    return sendPayslips({&form});
}

} // namespace

PayslipRequest& payslipreq() { return currentSession().kept<PayslipRequest>(); }

void resetPayslipRequest() { payslipreq() = PayslipRequest{}; }

QString openingPayslipType(const QString& stored, const QString& currencyMode, const QString& twentyAllow)
{
    QString t = stored.trimmed();
    if (!is(currencyMode, "A") && !is(currencyMode, "N") && !is(t, "M")) t = QStringLiteral("B");
    if (is(twentyAllow, "Y")) return QStringLiteral("T");
    if ((is(currencyMode, "E") || is(currencyMode, "C")) && !is(t, "Y")) t = QStringLiteral("B");
    if (is(t, "T")) t = QStringLiteral("B");
    for (const auto& [letter, name] : kNames)
        if (t == QLatin1String(letter)) return t;
    return QStringLiteral("B");   // "D", "P" and any other letter
}

QString payslipTypeName(const QString& letter)
{
    for (const auto& [l, name] : kNames)
        if (letter == QLatin1String(l)) return QString::fromLatin1(name);
    return QStringLiteral("Bordered");
}

QString payslipTypeLetter(const QString& name)
{
    for (const auto& [l, n] : kNames)
        if (name == QLatin1String(n)) return QString::fromLatin1(l);
    return QStringLiteral("B");
}

QString payslipLayoutGroup(const QString& letter)
{
    if (QStringList{"A", "B", "C", "D", "K", "L"}.contains(letter)) return QStringLiteral("F");
    if (QStringList{"M", "N", "Y"}.contains(letter)) return QStringLiteral("S");
    return QString();
}

bool payslipKindAllowed(const QString& opening, const QString& chosen)
{
    const QString g = payslipLayoutGroup(opening);
    return !g.isEmpty() && g == payslipLayoutGroup(chosen);
}

QString payslipPageKind(const QString& letter)
{
    if (QStringList{"B", "D", "K", "L", "T"}.contains(letter)) return QStringLiteral("P");
    if (is(letter, "M") || is(letter, "N")) return QStringLiteral("Q");
    if (is(letter, "Y")) return QStringLiteral("T");
    return QString();
}

bool payslipLayoutAvailable(const QString& letter)
{
    return QStringList{"B", "L", "T", "C", "M", "Y", "K", "N"}.contains(letter);
}

QString payslipSortIndex(const QString& sortLetter, const QString& prefix)
{
    const QString p = prefix.toUpper();
    const bool t6 = p == QLatin1String("T6");
    const QString comp = p + QStringLiteral("COMP"), ppt = p + QStringLiteral("PPT"), number = p + QStringLiteral("NUMBER");
    const QString surname = p + QStringLiteral("NAME"), first = p + (t6 ? QStringLiteral("FIRSTNAME") : QStringLiteral("FIRST"));
    if (is(sortLetter, "N")) return QStringList{comp, ppt, number}.join(QLatin1Char(';'));
    if (is(sortLetter, "F")) return QStringList{comp, ppt, first}.join(QLatin1Char(';'));
    if (is(sortLetter, "S")) return QStringList{comp, ppt, surname}.join(QLatin1Char(';'));
    if (is(sortLetter, "A")) return QStringList{comp, number}.join(QLatin1Char(';'));
    if (is(sortLetter, "B")) return QStringList{comp, surname}.join(QLatin1Char(';'));
    return QStringList{comp, first}.join(QLatin1Char(';'));
}

PayeSplit aidsLevySplit(double payeWithLevy)
{
    PayeSplit s;
    s.levy = double(a341aidspart(payeWithLevy));
    s.paye = double(b10cents((long double)payeWithLevy - s.levy));
    return s;
}

PayeSplit storedPayeSplit(const QVariant& aidsamt, const QVariant& payenoaids, double payeamt)
{
    if (aidsamt.isNull() && payenoaids.isNull())
        return aidsLevySplit(payeamt);
    return PayeSplit{aidsamt.toDouble(), payenoaids.toDouble()};
}

QString payslipFilterText(const PayslipRequest& r, const SlipFilterInputs& in)
{
    QString f = QStringLiteral("(p5comp = ") + quoted(in.comp) + QStringLiteral(")");
    if (is(r.specificstaff, "Y")) {
        QStringList picks;
        for (int i = 1; i <= 6; ++i)
            if (!withoutTrailingSpace(r.picked[size_t(i)]).isEmpty())
                picks << QStringLiteral("(p5number = ") + quoted(withoutTrailingSpace(r.picked[size_t(i)])) + QStringLiteral(")");
        appendAnd(f, QStringLiteral("(") + (picks.isEmpty() ? QStringLiteral("p5number = ''") : picks.join(QStringLiteral(" or "))) + QStringLiteral(")"));
    } else {
        const bool onePpt = r.fromppt == r.toppt && (r.fromppt != r.startfromppt || r.toppt != r.starttoppt);
        if (onePpt && !r.firstemp.isEmpty() && !r.lastemp.isEmpty())
            appendAnd(f, QStringLiteral("(p5ppt = ") + quoted(r.fromppt) + QStringLiteral(") and (p5number >= ") + quoted(r.firstemp)
                             + QStringLiteral(") and (p5number <= ") + quoted(r.lastemp) + QStringLiteral(")"));
        else
            appendAnd(f, QStringLiteral("(p5ppt >= ") + quoted(r.fromppt) + QStringLiteral(") and (p5ppt <= ") + quoted(r.toppt)
                             + QStringLiteral(")"));
        // The pay run's current staff: no end year, one after the viewed year, or an end in this
        // year after the end of the previous period (a leaver of this period is paid, so printed).
        const QString year = slipNum(in.viewyear);
        appendAnd(f, QStringLiteral("((p5endyr = 0) or (p5endyr > ") + year + QStringLiteral(") or ((p5endyr = ") + year
                         + QStringLiteral(") and (p5enddm > ") + slipNum(in.lastendday) + QStringLiteral(")))"));
        appendAnd(f, QStringLiteral("(p5absent <> ") + quoted(Y) + QStringLiteral(")"));
        appendAnd(f, QStringLiteral("(p5number <> ") + quoted(QStringLiteral("99999")) + QStringLiteral(")"));
    }
    if (!is(in.mode, "N")) {
        if (is(in.side, "N") || (is(in.mode, "A") && is(in.side, "A")))
            appendAnd(f, QStringLiteral("(p5anynts = ") + quoted(Y) + QStringLiteral(")"));
        else if (is(in.side, "A") || is(in.side, "B"))
            appendAnd(f, QStringLiteral("(p5anyrtgs = ") + quoted(Y) + QStringLiteral(")"));
    }
    if (is(in.finalfds, "Y")) {
        appendAnd(f, QStringLiteral("(p5current = ") + quoted(Y) + QStringLiteral(")"));
    } else {
        const QString early = is(r.earlychoice, "E") ? QStringLiteral("E") : is(r.earlychoice, "Y") ? QStringLiteral("P")
                              : is(r.earlychoice, "N") ? Y : QString();
        if (!early.isEmpty()) appendAnd(f, QStringLiteral("(p5herenow = ") + quoted(early) + QStringLiteral(")"));
    }
    if (!in.bonusrun.isEmpty() && !is(in.bonusrun, "N")) appendAnd(f, QStringLiteral("(p5sepbonus = ") + quoted(Y) + QStringLiteral(")"));
    if (!is(in.finalfds, "Y")) appendAnd(f, QStringLiteral("(p5current = ") + quoted(Y) + QStringLiteral(")"));
    // The twenty-allowance and small layouts print only the payslip kind the pay run prepared for
    // them: the bordered kind on the local side and on the twenty-allowance run's bordered part, the
    // small kind (written "Y" by the pay run, "S" on the payslip master of older runs) otherwise.
    if (is(in.layout, "T") || is(in.layout, "Y")) {
        if (is(in.side, "B") || is(in.layout, "T"))
            appendAnd(f, QStringLiteral("(p5pslip = ") + quoted(QStringLiteral("B")) + QStringLiteral(")"));
        else
            appendAnd(f, QStringLiteral("((p5pslip = ") + quoted(QStringLiteral("S")) + QStringLiteral(") or (p5pslip = ")
                             + quoted(Y) + QStringLiteral("))"));
    }
    return f;
}

QString payslipFileTitle(const QString& comp, const PayslipRequest& r, const QString& filedate)
{
    QString t = comp + QLatin1Char(' ') + r.typeletter + QStringLiteral(" Payslip") + filedate;
    if (is(r.specificstaff, "Y")) {
        for (int i = 1; i <= 6; ++i)
            if (!withoutTrailingSpace(r.picked[size_t(i)]).isEmpty()) t += QStringLiteral(" - ") + withoutTrailingSpace(r.picked[size_t(i)]);
    } else if (r.fromppt != r.startfromppt || r.toppt != r.starttoppt) {
        t += QStringLiteral(" Ppt ") + r.fromppt + QLatin1Char('-') + r.toppt;
    }
    return t;
}

void pslipfilename()
{
    Context& c = ctx();
    SharedVars& v = vars();
    h44filedate();
    c.outfiletitle = payslipFileTitle(c.c2comp, payslipreq(), v.filedate);
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    v.outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    v.outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(v.outfilename).remove(QLatin1Char('/')));
}

void loadStoredPayslipOptions()
{
    const Context& c = ctx();
    PayslipRequest& r = payslipreq();
    auto yes = [](const QString& v, const QString& fallback) { return v.isEmpty() ? fallback : v; };
    r.typeletter = openingPayslipType(c.p7flag68, c.p7flag122, c.p7flag52);
    r.nettime = c.q1flag12 == N ? N : Y;
    r.lvedue = c.q1flag13 == N ? N : Y;
    r.lvetaken = c.q1flag14 == N ? N : Y;
    r.idno = c.q1flag15 == Y ? Y : c.q1flag15 == N ? N : QStringLiteral("T");
    r.pslipsort = yes(c.q1flag16, N);
    r.pensionno = c.q1flag81 == Y ? Y : N;
    r.medaid = c.q1flag82 == Y ? Y : N;
    r.oldno = c.p7flag54 == Y && c.q1flag54 == Y ? Y : N;
    r.ratetouse = yes(c.q1flag59, QStringLiteral("I"));
    r.daterange = c.q1flag86 == Y ? Y : N;
    r.namestyle = yes(c.q1flag88, Y);
    r.onepdfeach = N;
    r.specificstaff = N;
    const PayPointRange own = companyPayPointRange(dm().ibquorin, c.c2comp);
    r.startfromppt = r.fromppt = withoutTrailingSpace(own.first);
    r.starttoppt = r.toppt = withoutTrailingSpace(own.last);
}

bool b67preview()
{
    PayslipRequest& r = payslipreq();
    r.parts.clear();
    r.printed = 0;
    r.pdffile.clear();
    // "D" and "P" have no layout of their own: they print, and are stored, as bordered.
    r.typeletter = payslipLayoutLetter(r.typeletter);
    // The currency mode's layout is chosen where the request is made (the screen's opening type, or
    // the stored one for the month-end set); a layout the operator chose prints as chosen.
    // Individual PDFs print the cost-centre layout as bordered payslips.
    if (is(r.onepdfeach, "Y") && is(r.typeletter, "C")) r.typeletter = QStringLiteral("B");
    storeOptions();
    if (is(r.typeletter, "A") || is(r.typeletter, "R")) {
        dialogs().message(kNothing);
        return false;
    }
    if (!payslipLayoutAvailable(r.typeletter)) {
        dialogs().message(kNothing);
        return false;
    }
    // The heading switch of the run starts from the company's and is the run's own from here on.
    startHeadingMode();
    b30caption();
    pslipfilename();
    lastRunShowGrade() = r.showgrade;
    if (is(r.onepdfeach, "Y")) return runpdfeach();
    const bool ranges = !is(r.specificstaff, "Y");
    const QStringList printed = printedPayPoints(ranges);
    const bool ok = printRequestLayout(printed, ranges);
    r.currencyside = QStringLiteral("A");
    return ok;
}

bool printRequestLayout(const QStringList& printed, bool ranges)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    if (c.q1flag41 != Y && is(r.typeletter, "L")) return printlogo(printed, ranges);
    if (c.q1flag41 != Y && is(r.typeletter, "B")) return printbordered(printed, ranges);
    if (c.q1flag41 != Y && is(r.typeletter, "T")) return printtwenty(printed, ranges);
    return printlayout(r.typeletter, printed, ranges);
}

QStringList payslipPrintedPayPoints(bool ranges) { return printedPayPoints(ranges); }

std::vector<SlipEmployee> payslipEachSelection()
{
    PayslipRequest& r = payslipreq();
    SlipFilterInputs in = filterInputs();
    in.side.clear();     // paid in either currency
    in.layout.clear();   // of any payslip kind
    const bool ranges = !is(r.specificstaff, "Y");
    return selectedEmployees(payslipFilterText(r, in), printedPayPoints(ranges), ranges);
}

bool printOneSlip(const SlipEmployee& e, const QStringList& printedPpts, bool ranges, const QString& pdfFile)
{
    OneSlip& one = oneSlip();
    one = OneSlip{true, e.number, e.ppt, pdfFile, false};
    PayslipRequest& r = payslipreq();
    r.printed = 0;
    bool ok = false;
    try {
        ok = printRequestLayout(printedPpts, ranges);
    } catch (...) {
        one = OneSlip{};
        r.currencyside = QStringLiteral("A");
        throw;
    }
    const bool written = one.written;
    one = OneSlip{};
    r.currencyside = QStringLiteral("A");
    return is(ctx().printmode, "F") ? ok && written : ok;
}

void setSlipPdfSink(SlipPdfSink sink) { slipPdfSink() = std::move(sink); }

std::vector<SlipEmployee> payslipSelection()
{
    PayslipRequest& r = payslipreq();
    r.currencyside = is(ctx().p7flag122, "A") ? QStringLiteral("A") : QStringLiteral("B");
    const bool ranges = !is(r.specificstaff, "Y");
    return selectedEmployees(payslipFilterText(r, filterInputs()), printedPayPoints(ranges), ranges);
}

} // namespace qv
