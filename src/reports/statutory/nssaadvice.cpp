/*
 * Prints the NSSA advice for the current period or a range of periods: one line per employee, a
 * totals block and the declaration to sign. The form's constructor only lays out the page. Its
 * open() then reads the run's rows into memory, groups the WCIF bases by council and returns the
 * totals, which printAdvice writes into the named labels before handing the layout over for
 * output. Labels are found by name, so the names in the layout and in printAdvice must match. The
 * form stays in the session until output is done, because it owns the rows.
 */
#include "reports/statutory/nssaadvice.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "reports/common/commonrun.h"
#include "reports/statutory/payelistings.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QSqlQuery>
#include <QTime>
#include <map>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
// The totals block uses the first mask and the amount columns of the lines use the second.
const QString kNssaAdviceMask = QStringLiteral("##,###,###,##0.##");
const QString kLineMask = QStringLiteral("##,###,###,##0.00");

// open() appends its thirteen values in exactly this order. The column table refers to the same
// names, so a renamed field must change in both places.
const QStringList kNssaAdviceFields{QStringLiteral("p5ppt"),    QStringLiteral("p1desc"),    QStringLiteral("p5number"), QStringLiteral("p5name"),
                          QStringLiteral("p5firstname"), QStringLiteral("m1nssano"), QStringLiteral("p6total1"), QStringLiteral("p6total2"),
                          QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2"), QStringLiteral("p5amt1"),   QStringLiteral("p5amt2"),
                          QStringLiteral("p5amt3")};

// One column of the advice. `name` is the tail of two element names: "nssa" gives the heading
// "qrhnssa" and the detail "qrdnssa". `amount` makes the column right-aligned and summed per pay
// point, and `usd` limits it to an advice with the US$ block.
struct NssaAdviceCol {
    const char *name, *head, *field;
    double width;
    bool amount, usd;
};
// The order here is the order on paper. Widths and gaps of 4 add up from the left, so the first
// four columns start at 0, 44, 138 and 222. The local columns end at 578 and the US$ ones start at
// 582.
const NssaAdviceCol kNssaAdviceCols[] = {{"number", "Number", "p5number", 40, false, false},  {"name", "Surname", "p5name", 90, false, false},
                     {"first", "First Name", "p5firstname", 80, false, false}, {"nssano", "NSSA No", "m1nssano", 70, false, false},
                     {"insurable", "Insurable", "p6total1", 70, true, false}, {"nssa", "POBS (NSSA)", "p6total2", 70, true, false},
                     {"wcifbase", "WCIF Base", "p6btotal1", 70, true, false}, {"wcif", "WCIF", "p6btotal2", 60, true, false},
                     {"usdnssa", "US$ NSSA", "p5amt1", 64, true, true},      {"usdwcifbase", "US$ WCIF Base", "p5amt2", 70, true, true},
                     {"usdwcif", "US$ WCIF", "p5amt3", 60, true, true}};

// Builds the whole page without data: heading, column heads, detail line, pay-point bands and
// totals. `range` adds the period line, `usd` adds the US$ columns and totals, and `pptBands`
// switches the pay-point bands on.
rep::LayoutPtr adviceLayout(bool range, bool usd, bool pptBands)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kNssaAdviceTitle;
    l->page.landscape();
    // The bands are handed out by reference. Reserving room for eight keeps those references valid
    // while no more than that are added.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 118);
    // Adds a label to the given band and returns the stored element, so that bold, right alignment
    // or size can be chained onto it.
    auto label = [&](rep::Band& b, const char* name, double x, double y, const QString& caption, double w = 200) -> Element& {
        return b.add(Element::label(QString::fromLatin1(name), x, y, caption, w));
    };
    label(h, "qrlprog", 0, 0, QStringLiteral("Quorin"), 120).size(7);
    label(h, "qrltitle", 250, 0, kNssaAdviceTitle + QStringLiteral("  P4 A"), 260).bold();
    label(h, "qrlversion", width - 200, 0, QStringLiteral("Version"), 200).right().size(7);
    // Labels with an empty text are places for printAdvice to fill. One it does not set stays
    // blank.
    label(h, "qrlcomp", 0, 14, QString(), 260).bold();
    label(h, "qrlnssanocap", 300, 14, QStringLiteral("NSSA Number"), 70);
    label(h, "qrlnssano", 372, 14, QString(), 120);
    label(h, "qrltincap", 520, 14, QStringLiteral("TIN Number"), 60);
    label(h, "qrltin", 582, 14, QString(), 120);
    label(h, "qrladdr1", 0, 28, QString(), 200);
    label(h, "qrladdr2", 0, 40, QString(), 200);
    label(h, "qrladdr3", 0, 52, QString(), 200);
    label(h, "qrlphone", 300, 28, QString(), 200);
    label(h, "qrlcell", 300, 40, QString(), 200);
    label(h, "qrlemail", 300, 52, QString(), 240);
    label(h, "qrlmonthcap", 0, 70, QStringLiteral("Contribution Month"), 100);
    label(h, "qrlmonth", 102, 70, QString(), 140).bold();
    label(h, "qrlduecap", 300, 70, QStringLiteral("Due Date"), 60);
    label(h, "qrldue", 362, 70, QString(), 120).bold();
    label(h, "qrlindustrycap", 520, 70, QStringLiteral("Industry Code"), 70);
    label(h, "qrlindustry", 592, 70, QString(), 120);
    // A single period has no such line, and printAdvice sets it under the same condition.
    if (range)
        label(h, "qrlperiods", 0, 84, QString(), 240);
    label(h, "qrlref", 300, 84, QString(), 200);
    // The logo goes in as an empty frame at the right edge; its picture is set only after it has
    // been loaded.
    rep::Element logo;
    logo.name = QStringLiteral("qrilogo");
    logo.kind = rep::ElementKind::Image;
    logo.left = width - 90;
    logo.top = 14;
    logo.width = 90;
    logo.height = 50;
    h.add(logo);
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 84, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 16);
    // Heading and detail elements are worked out in one pass, so both get the same left edge. The
    // details wait in this list because their band is added only after the column header.
    std::vector<Element> details;
    QStringList sums;
    QList<double> lefts;
    double left = 0;
    for (const NssaAdviceCol& c : kNssaAdviceCols) {
        // The column is skipped before `left` moves on, so the space of a missing one is not kept.
        if (c.usd && !usd)
            continue;
        const QString name = QString::fromLatin1(c.name), field = QString::fromLatin1(c.field);
        Element head = Element::label(QStringLiteral("qrh") + name, left, 2, QString::fromLatin1(c.head), c.width);
        if (c.amount) {
            head.alignment = 1;
            details.push_back(Element::number(QStringLiteral("qrd") + name, left, 0, field, kLineMask, c.width).right());
            // `sums` and `lefts` run in parallel: each summed field has its column's left edge at
            // the same index, which places the pay-point total under its column.
            sums << field;
            lefts << left;
        } else {
            details.push_back(Element::text(QStringLiteral("qrd") + name, left, 0, field, c.width));
        }
        ch.add(head);
        left += c.width + 4;
    }
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    for (Element& e : details)
        d.add(e);
    addPptBands(*l, QStringLiteral("dtbppt"), sums, lefts, 70, false, false);
    // The pay-point bands are always made and only switched off when not wanted, so looking them
    // up by name works either way. The lookup has to come after addPptBands.
    l->band(QStringLiteral("dtbppt")).enabled = pptBands;
    l->band(QStringLiteral("dtbpptfooter")).enabled = pptBands;
    // The totals block.
    rep::Band& s = l->band(QStringLiteral("sb"));
    // The band is made tall enough for the block below. Seven rows of 14 from 36 put the last at
    // 120, leaving room before the declaration at 150, the foot at 162 and the end line at 174.
    // More rows would need these four numbers moved together.
    s.height = 190;
    s.element(QStringLiteral("qrlend")).top = 174;
    double y = 36;
    const char* const rows[][2] = {{"qrlnssacount", "Employees for NSSA"}, {"qrlwcifcount", "Employees for WCIF"},
                                   {"qrlinsurable", "Insurable Earnings"}, {"qrlpobs", "POBS (NSSA)"},
                                   {"qrlwcifbase", "WCIF Total"},          {"qrlwcifdue", "WCIF"},
                                   {"qrltotaldue", "NSSA & WCIF"}};
    for (const auto& r : rows) {
        // The caption takes the value's name with "cap" added, so "qrltotaldue" has
        // "qrltotalduecap"; printAdvice relies on that when it renames the total. The joined name
        // is a temporary that lives until the call returns, which is long enough because label
        // makes its own string from it.
        label(s, (QByteArray(r[0]) + "cap").constData(), 0, y, QString::fromLatin1(r[1]), 130);
        label(s, r[0], 130, y, QString(), 120).right();
        y += 14;
    }
    // The US$ totals start again at the same height and stand to the right, from 300 on, beside
    // the local values that end at 250.
    if (usd) {
        y = 36;
        const char* const usdRows[][2] = {{"qrlusdnssacount", "US$ Employees for NSSA"}, {"qrlusdwcifcount", "US$ Employees for WCIF"},
                                          {"qrlusdpobs", "US$ POBS (NSSA)"},          {"qrlusdwcifdue", "US$ WCIF"},
                                          {"qrlusdtotaldue", "US$ NSSA & APWCS"}};
        for (const auto& r : usdRows) {
            label(s, (QByteArray(r[0]) + "cap").constData(), 300, y, QString::fromLatin1(r[1]), 130);
            label(s, r[0], 430, y, QString(), 120).right();
            y += 14;
        }
    }
    label(s, "qrldeclare", 0, 150, QStringLiteral("I declare that the information given above is correct.  Signature ______________________"),
          width);
    label(s, "qrlprogfoot", 0, 162, QStringLiteral("Toskane"), 120).size(7);
    return l;
}

using reportshared::trimmed;

// The choice "B" asks for local and US$ amounts side by side. The constructor and printAdvice both
// use this test, so the extra columns and the renamed headings go together.
bool usdBlock() { return request().currencychoice == QLatin1String("B"); }

} // namespace

// The layout has no rows yet after this; open() must run before it is printed. The class name
// differs between the current advice and the range.
NssaAdviceForm::NssaAdviceForm(bool range) : LayoutForm(range ? QStringLiteral("Tqvqdnssaytd") : QStringLiteral("Tqvqdnssacurr"))
{
    QuickRep1 = adviceLayout(range, usdBlock(), commonrun().boxes.cmbppt == QLatin1String("Yes"));
}

// Fills the form's rows and returns the totals of the same pass, so lines and totals cannot come
// from different data. The council numbers and rates are read first into hashes, which saves a
// query per employee.
NssaAdviceTotals NssaAdviceForm::open()
{
    const Context& c = ctx();
    // The employees' NSSA numbers and councils, this company's only; each council's WCIF rate.
    QHash<QString, std::pair<QString, QString>> master;
    {
        // The inner block ends the query's life before the next one starts.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1nssano, m1nec from qvmaster where m1comp = ?"), {c.c2comp});
        // The key is built with numberKey, and the lookup below uses the run row's own numberKey.
        // Both sides must use the same form of the number, or the employee would lose his NSSA
        // number and council.
        while (q.next())
            master.insert(reportshared::numberKey(q.value(0)), {trimmed(q.value(1)), trimmed(q.value(2))});
    }
    QHash<QString, double> rates;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2nec, n2wcif from qvnec"));
        // Codes are trimmed and put in upper case here and at each lookup, so "agr " and "AGR"
        // find the same rate.
        while (q.next())
            rates.insert(trimmed(q.value(0)).toUpper(), q.value(1).toDouble());
    }
    // The rate for employees whose council is not on file: that of the company's own council, or
    // companywcif when that council is not on file either.
    const double companyRate = rates.value(c.c2nec.trimmed().toUpper(), c.companywcif);
    NssaAdviceTotals t;
    // One entry per council code, local and US$ bases apart. Employees without a council share the
    // entry of the empty code at the company's rate.
    std::map<QString, CouncilWcif> local, usd;
    auto rows = std::make_unique<rep::MemoryRows>(kNssaAdviceFields);
    walkRunRows([&](Table& ppt, const RunRow& pm) {
        auto f = [&](const char* name) { return pm.amount(name); };
        const QString number = pm.text("p5number");
        // An employee not found gives two empty texts. His line is still printed, without an NSSA
        // number, and his base counts at the company's rate.
        const auto m = master.value(pm.numberKey());   // by his stored number
        const double insurable = f("p6total1"), nssa = f("p6total2"), base = f("p6btotal1"), wcif = f("p6btotal2");
        const double usdNssa = f("p5amt1"), usdBase = f("p5amt2"), usdWcif = f("p5amt3");
        rows->append({ppt.field(QStringLiteral("p1ppt")).asString().trimmed(), ppt.field(QStringLiteral("p1desc")).asString().trimmed(), number,
                      pm.text("p5name"), pm.text("p5firstname"), m.first, insurable, nssa, base, wcif, usdNssa, usdBase, usdWcif});
        const QString council = m.second.toUpper();
        // What counts is whether the council is on file, not whether its rate is above zero. A
        // council stored with rate 0 therefore keeps 0 and does not fall back to the company's
        // rate.
        const double rate = rates.contains(council) ? rates.value(council) : companyRate;
        // The entry is created at zero on first use. Setting the rate again for each employee
        // changes nothing, since one council code leads to one rate throughout the walk.
        CouncilWcif& l = local[council];
        l.rate = rate;
        l.base += base;
        CouncilWcif& u = usd[council];
        u.rate = rate;
        u.base += usdBase;
        t.insurable += insurable;
        t.nssa += nssa;
        t.wcifBase += base;
        t.usdNssa += usdNssa;
        t.usdWcifBase += usdBase;
        // An employee counts when his amount is not zero, negative ones included. The WCIF counts
        // look at the base and not at the contribution, so a base at rate 0 still counts.
        t.nssaCount += nssa != 0 ? 1 : 0;
        t.wcifCount += base != 0 ? 1 : 0;
        t.usdNssaCount += usdNssa != 0 ? 1 : 0;
        t.usdWcifCount += usdBase != 0 ? 1 : 0;
    });
    std::vector<CouncilWcif> councils, usdCouncils;
    for (const auto& [k, v] : local)
        councils.push_back(v);
    for (const auto& [k, v] : usd)
        usdCouncils.push_back(v);
    // The WCIF due comes from the bases summed per council, not from adding up the employees' WCIF
    // column. The total and the sum of the printed lines can therefore differ through rounding.
    t.wcifDue = wcifDue(councils);
    t.usdWcifDue = wcifDue(usdCouncils);
    // Rows of an earlier open() are dropped first. The form then owns the new ones, and the layout
    // gets a plain pointer that has to be renewed with them.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = cursors_.back().get();
    return t;
}

// Gives 0 before open() has run. The cast holds because open() stores a MemoryRows; another kind
// of cursor put last would break it.
int NssaAdviceForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// The form is kept per session, so advices printed in two sessions do not disturb each other.
NssaAdviceForms& nssaadviceforms() { return currentSession().kept<NssaAdviceForms>(); }

namespace {

// Runs the advice from layout to output. The form is opened before captions are set because the
// totals come from there, and the result of n120pfore goes back to the caller.
bool printAdvice(bool range)
{
    Context& c = ctx();
    NssaAdviceForms& forms = nssaadviceforms();
    forms.form = std::make_unique<NssaAdviceForm>(range);
    NssaAdviceForm& form = *forms.form;
    const NssaAdviceTotals t = form.open();
    rep::Layout& l = *form.QuickRep1;
    // A name the layout lacks is passed over, so the US$ totals can be set without asking whether
    // their block exists. A mistyped name is passed over just as quietly.
    auto set = [&](const char* name, const QString& text) {
        if (rep::Element* e = l.findElement(QString::fromLatin1(name)))
            e->caption = text;
    };
    // The month and due date of the (last) period's pay date.
    const int period = range ? c.toperiod : c.c2period;
    // The period is used directly as the index. One below 0 or past the end gives an empty text,
    // which is no valid date and leads to the company's pay date below.
    const QString payday = period >= 0 && period < int(c.periodpayday.size()) ? c.periodpayday[size_t(period)] : QString();
    // Only day, month and year with slashes are accepted, such as 31/01/2020. The same day written
    // 2020-01-31 fails and the fallback is used.
    QDate date = QDate::fromString(payday.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const DueMonth due = duemonth(date);
    set("qrlmonth", due.monthCaption);
    set("qrldue", due.dueDate);
    // Periods 3 to 5 read "Period 3 to Period 5". The dates in the heading follow the last of
    // them.
    if (range)
        set("qrlperiods", QStringLiteral("Period ") + QString::number(c.fromperiod) + QStringLiteral(" to Period ") + QString::number(c.toperiod));
    set("qrlindustry", c.c2nec.trimmed());
    set("qrlcomp", c.c2name);
    set("qrlversion", c.versioncaption);
    set("qrlnssano", c.c2nssano.trimmed());
    set("qrltin", c.q1tinnumber.trimmed());
    set("qrladdr1", c.c2addr1.trimmed());
    set("qrladdr2", c.c2addr2.trimmed());
    set("qrladdr3", c.c2addr3.trimmed());
    set("qrlphone", c.c2phone.trimmed());
    set("qrlcell", c.c2cell.trimmed());
    set("qrlemail", c.c2email.trimmed());
    // The local columns in the US$ format when the advice is in US$ only.
    const QString payusd = request().currencychoice;
    // With choice "Y" the local columns themselves hold US$ amounts, so only their prefix changes.
    // The values are not converted here.
    const QString localPrefix = payusd == Y ? QStringLiteral("US$ ") : QStringLiteral("Z$ ");
    auto local = [&](long double v) { return localPrefix + rep::displayText(double(v), kNssaAdviceMask); };
    auto dollars = [&](long double v) { return QStringLiteral("US$ ") + rep::displayText(double(v), kNssaAdviceMask); };
    set("qrlnssacount", QString::number(t.nssaCount));
    set("qrlwcifcount", QString::number(t.wcifCount));
    set("qrlinsurable", local(t.insurable));
    set("qrlpobs", local(t.nssa));
    set("qrlwcifbase", local(t.wcifBase));
    set("qrlwcifdue", local(t.wcifDue));
    set("qrltotaldue", local(t.nssa + t.wcifDue));
    set("qrlusdnssacount", QString::number(t.usdNssaCount));
    set("qrlusdwcifcount", QString::number(t.usdWcifCount));
    set("qrlusdpobs", dollars(t.usdNssa));
    set("qrlusdwcifdue", dollars(t.usdWcifDue));
    set("qrlusdtotaldue", dollars(t.usdNssa + t.usdWcifDue));
    // With both currencies on the page the plain headings would be ambiguous, so the local ones
    // get "ZWG" and the US$ ones their full names. This must follow the layout's construction,
    // which set the plain texts.
    if (usdBlock()) {
        set("qrhnssa", QStringLiteral("ZWG POBS (NSSA)"));
        set("qrhwcif", QStringLiteral("ZWG WCIF"));
        set("qrltotalduecap", QStringLiteral("ZWG Total Due"));
        set("qrhusdnssa", QStringLiteral("US$ POBS (NSSA)"));
        set("qrhusdwcif", QStringLiteral("US$ WCIF"));
        set("qrlusdtotalduecap", QStringLiteral("US$ Total Due"));
    }
    // The company's logo; one that cannot be loaded is named and the advice goes out without it.
    if (!c.logofile.trimmed().isEmpty()) {
        const QImage picture(c.logofile.trimmed());
        // Clearing the name in the shared context stops the next report from trying the same file
        // and showing the message again.
        if (picture.isNull()) {
            dialogs().message(QStringLiteral("No Company Logo Available ") + c.logofile.trimmed());
            c.logofile.clear();
        } else {
            l.element(QStringLiteral("qrilogo")).image = picture;
        }
    }
    // n120pfore takes no argument, so the layout has to be set as the current report before the
    // call.
    repvars().currep = form.QuickRep1;
    const bool out = n120pfore();
    // Released only after output, since the layout's rows belong to the form.
    forms.form.reset();
    return out;
}

} // namespace

bool printnssacurr() { return printAdvice(false); }
bool printnssaytd() { return printAdvice(true); }
// Call mode "C" prints the current period and all other modes the range.
bool printnssaadvice() { return ctx().callmode == QLatin1String("C") ? printnssacurr() : printnssaytd(); }

} // namespace qv
