/*
 * Reports medical expenses per employee for the current period or a range of periods, as a printed
 * layout or a spreadsheet. A run first marks the work rows of employees who have expenses, then
 * the layout step reads the expenses again and joins them to the marked rows, one report line per
 * expense. Employees are matched by their stored number key in both steps, so the key must keep
 * one form throughout. The form that owns the report's rows is kept in the session, because the
 * layout only points at them. The year and periods of the shared context are set to those of the
 * options during a run and during output, and put back afterwards.
 */
#include "reports/masterfile/medexpreport.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "common/textfield.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;

// Used by the printed layout only; the spreadsheet columns use kMoney9.
const QString kMedExpAmount = QStringLiteral("###,###,###.##");
using reportshared::kMoney9;
using reportshared::kCount;
using reportshared::numberKey;

// One expense row. amt stays in the currency the row was entered in, and curr decides which report
// columns are filled: usd alone, or local with rate and equivalent when the period could be
// converted. Columns that do not apply stay 0.
struct Expense {
    int period = 0;
    QString datefrom, refer, medaid, medname, curr;
    double amt = 0;
    double local = 0, rate = 0, equivalent = 0, usd = 0;   // the report columns
};

// With current set, these three ignore the year and periods in the options and take the company's
// own tax year and period, so from and to are then equal. Read the options through them, not
// directly.
int yearOf(const MedExpOptions& o) { return o.current ? ctx().c2taxyear : o.year; }
int fromOf(const MedExpOptions& o) { return o.current ? ctx().c2period : o.fromperiod; }
int toOf(const MedExpOptions& o) { return o.current ? ctx().c2period : o.toperiod; }

// The expenses of the options by employee, with their columns worked out; `noRate` collects the
// periods of local-currency expenses that have no rate.
QHash<QString, std::vector<Expense>> expensesOf(const MedExpOptions& o, QList<int>* noRate)
{
    const QString comp = ctx().c2comp;
    const int year = yearOf(o);
    // Both maps are keyed by period number within the one year read, so a period needs no year
    // beside it.
    QHash<int, QString> modes;
    QHash<int, double> rates;
    // A period's currency is the letter the pay run marked it with on its company totals; a period
    // without them by its calendar row (the take-on's letter, which a later change of the payment
    // currency leaves as it was).
    QSqlQuery d = db().exec(QStringLiteral("select d.c3period, t.c7usenostra, d.c3usenostra, d.c3crossrate from qvcodates d left join qvcotots t on "
                                           "t.c7comp = d.c3comp and t.c7taxyear = d.c3year and t.c7period = d.c3period and t.c7ppt = ? "
                                           "where d.c3comp = ? and d.c3year = ?"),
                            {texthelpers::kCompanyTotal, comp, year});
    while (d.next()) {
        // The pay run's letter wins over the calendar's. With "U" on the company totals and "N" on
        // the calendar row the period counts as "U"; a blank total takes "N" from the calendar;
        // two blanks also end as "N".
        QString l = d.value(1).toString().trimmed();
        if (l.isEmpty())
            l = d.value(2).toString().trimmed();
        modes.insert(d.value(0).toInt(), l.isEmpty() ? QStringLiteral("N") : l);
        // An empty rate reads as 0, which is treated below as having no rate.
        rates.insert(d.value(0).toInt(), d.value(3).toDouble());
    }
    // The left join keeps an expense whose medical aid code has no matching scheme; its name is
    // then blank. Zero amounts are left out, but negative ones stay and reduce the totals.
    QString sql = QStringLiteral("select e.m5number, e.m5period, e.m5datefrom, e.m5refer, e.m5medaid, coalesce(a.m4name, ''), e.m5curr, e.m5amt "
                                 "from qvmedexp e left join qvmedaid a on a.m4comp = e.m5comp and a.m4medaid = e.m5medaid "
                                 "where e.m5comp = ? and e.m5year = ? and e.m5amt <> 0 and e.m5period >= ? and e.m5period <= ?");
    QVariantList binds{comp, year, fromOf(o), toOf(o)};
    if (o.specific) {
        sql += QStringLiteral(" and e.m5medaid = ?");
        binds << o.medaid;
    }
    // The result is a hash, so the order between employees is lost, but each employee's vector
    // keeps this order and the report prints his lines in it.
    sql += QStringLiteral(" order by e.m5number, e.m5year, e.m5period, e.m5date, e.m5refer");
    QHash<QString, std::vector<Expense>> out;
    QSqlQuery q = db().exec(sql, binds);
    while (q.next()) {
        Expense e;
        e.period = q.value(1).toInt();
        e.datefrom = q.value(2).toString().trimmed();
        e.refer = q.value(3).toString().trimmed();
        e.medaid = q.value(4).toString().trimmed();
        e.medname = q.value(5).toString().trimmed();
        e.curr = q.value(6).toString().trimmed();
        e.amt = q.value(7).toDouble();
        // Only "R" counts as local currency. Any other letter, and a blank one, puts the amount in
        // the US$ column without conversion.
        if (e.curr != QLatin1String("R")) {
            e.usd = e.amt;
        } else {
            e.local = e.amt;
            // A period marked "N", or one not found in the calendar, is not converted and is not
            // reported as lacking a rate. Only a period with another letter needs a rate.
            if (modes.value(e.period, QStringLiteral("N")) != QLatin1String("N")) {
                const double rate = rates.value(e.period, 0);
                if (rate > 0) {
                    e.equivalent = double(b05frate(e.amt, rate));
                    e.rate = rate;
                } else if (noRate && !noRate->contains(e.period)) {
                    // The contains test lists a period once, however many of its expenses lack a
                    // rate. Such an expense is still kept, with rate and equivalent at 0.
                    noRate->append(e.period);
                }
            }
        }
        out[numberKey(q.value(0))].push_back(e);   // by stored number: "9" and "    9" are two employees
    }
    // Rows arrive by employee, so periods can be collected as 5, 3 when the first employee lacks a
    // rate in 5 and the next in 3; the message should show 3, 5.
    if (noRate)
        std::sort(noRate->begin(), noRate->end());
    return out;
}

// Owns the rows that the layout reads through a plain pointer, so the form must live as long as
// its layout is in use.
struct MedExpForm : LayoutForm {
    MedExpForm() : LayoutForm(QStringLiteral("Tqvqgmedexp")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

// Holder kept in the session, so that the form built by medExpLayout() is still there when
// printMedicalExpenses() fetches it for output.
struct MedExpForms {
    std::unique_ptr<MedExpForm> form;
};

using reportshared::runOn;
using reportshared::runAt;

rep::LayoutPtr medExpPrintedLayout(const MedExpOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    // Eight bands are added below. The reserve covers them, so adding one does not move those
    // already there while references to them are in scope.
    l->bands.reserve(12);
    l->title = QStringLiteral("Medical Expenses");
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("Medical Expenses"), 120)).bold();
    h.add(Element::label(QStringLiteral("qrehead"), 260, 14, o.current ? QStringLiteral("Current Period") : QStringLiteral("YTD Expenses"), 120));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), 340, 28, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 450, 28, QStringLiteral("Tax Year"), 100));
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 28, QStringLiteral("Page Number "), 100);
    // The kind is changed before the element is added, since add() is given pn as it stands at
    // that moment.
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    // One table drives both the headings and the detail line, so a column's heading and value
    // share position, width and alignment.
    struct Col {
        const char* top;
        const char* bottom;
        const char* field;
        double left, width;
        bool amount;
    };
    // Each column starts 2 after the end of the one before: Number is 0 + 44, so Period starts at
    // 46, and the last ends at 616 + 70 = 686. Moving an amount column also means changing the
    // positions written out in sums below.
    const std::vector<Col> cols{{"Employee", "Number", "number", 0, 44, false},  {"", "Period", "period", 46, 30, false},
                                {"", "Date", "datefrom", 78, 56, false},        {"", "Reference", "refer", 136, 66, false},
                                {"Medical Aid", "Code", "medaid", 204, 50, false}, {"", "Name", "medname", 256, 110, false},
                                {"", "Currency", "currlabel", 368, 40, false},   {"ZWG", "Amount", "local", 410, 70, true},
                                {"Currency", "Rate", "rate", 482, 60, true},     {"US$", "Equivalent", "equivalent", 544, 70, true},
                                {"US$", "Amount", "usd", 616, 70, true}};
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    int n = 0;
    for (const Col& c : cols) {
        Element a = Element::label(QStringLiteral("qrhtop") + QString::number(n), c.left, 0, QString::fromLatin1(c.top), c.width);
        Element b = Element::label(QStringLiteral("qrhbot") + QString::number(n), c.left, 11, QString::fromLatin1(c.bottom), c.width);
        // The alignment has to be set here, before both elements are moved into the band.
        if (c.amount) {
            a.right();
            b.right();
        }
        ch.add(std::move(a)).bold();
        ch.add(std::move(b)).bold();
        ++n;
    }
    // Pay point is the outer group and employee the inner one. The rows must therefore arrive
    // together by pay point and then by employee, or a group would break and total more than once.
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gp.groupField = QStringLiteral("ppt");
    gp.forceNewPage = o.newPage;
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gp.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 40)).bold();
    gp.add(Element::text(QStringLiteral("qrdpptdesc"), 94, 2, QStringLiteral("pptdesc"), 200)).bold();
    rep::Band& ge = l->addBand(QStringLiteral("dtbemp"), BandKind::GroupHeader, 14);
    ge.groupField = QStringLiteral("numberkey");   // his stored number: "9" and "    9" are two employees
    ge.reprintOnNewPage = false;
    ge.add(Element::text(QStringLiteral("qrdempno"), 0, 1, QStringLiteral("number"), 44)).bold();
    ge.add(Element::text(QStringLiteral("qrdfullname"), 46, 1, QStringLiteral("fullname"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    for (const Col& c : cols) {
        const QString f = QString::fromLatin1(c.field);
        if (c.amount)
            d.add(Element::number(QStringLiteral("qrd") + f, c.left, 0, f, kMedExpAmount, c.width)).right();
        else
            d.add(Element::text(QStringLiteral("qrd") + f, c.left, 0, f, c.width));
    }
    // Adds the three money totals under their columns. The rate has no total, since a sum of rates
    // means nothing. The prefix p keeps the element names apart between the employee, pay point
    // and summary bands.
    const auto sums = [&](rep::Band& b, const QString& p) {
        b.add(Element::sum(p + QStringLiteral("local"), 410, 2, QStringLiteral("local"), kMedExpAmount, 70)).right();
        b.add(Element::sum(p + QStringLiteral("equivalent"), 544, 2, QStringLiteral("equivalent"), kMedExpAmount, 70)).right();
        b.add(Element::sum(p + QStringLiteral("usd"), 616, 2, QStringLiteral("usd"), kMedExpAmount, 70)).right();
    };
    rep::Band& fe = l->addBand(QStringLiteral("gfemp"), BandKind::GroupFooter, 16);
    // Must be the name of the group's header band, as that name ties the footer to its group.
    fe.footerOf = QStringLiteral("dtbemp");
    fe.add(Element::label(QStringLiteral("qrfemptot"), 204, 2, QStringLiteral("Employee Total"), 100)).bold();
    sums(fe, QStringLiteral("qrfe"));
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 18);
    fp.footerOf = QStringLiteral("dtbppt");
    // Counts employees by summing empfirst, which is 1 on an employee's first line and 0 on his
    // others: three expenses give 1 + 0 + 0 = 1.
    fp.add(Element::sum(QStringLiteral("qrfpcount"), 0, 2, QStringLiteral("empfirst"), kCount, 44)).right();
    fp.add(Element::label(QStringLiteral("qrfpprinted"), 46, 2, QStringLiteral("Employees Printed"), 100));
    sums(fp, QStringLiteral("qrfp"));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 40);
    s.add(Element::sum(QStringLiteral("qrscount"), 0, 2, QStringLiteral("empfirst"), kCount, 44)).right();
    s.add(Element::label(QStringLiteral("qrsprinted"), 46, 2, QStringLiteral("Employees Printed"), 100));
    sums(s, QStringLiteral("qrs"));
    s.add(Element::label(QStringLiteral("qrlend"), 0, 22, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    return l;
}

using reportshared::col;

// The spreadsheet has no groups or column header band: pay point and employee are repeated on
// every line, and the column heads sit in the title band as a second row at 12.
rep::LayoutPtr medExpSheetLayout(const MedExpOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->bands.reserve(6);
    l->title = QStringLiteral("Medical Expenses");
    l->page.width = 2000;
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    const QStringList title{QStringLiteral("Quorin"), QStringLiteral("Version"), QStringLiteral("Company"), QStringLiteral("Pay Date"),
                            QStringLiteral("Run on"), runOn() + QStringLiteral(" ") + runAt(),
                            QStringLiteral("Medical Expenses ") + (o.current ? QStringLiteral("Current Period") : QStringLiteral("YTD Expenses"))};
    // Paired with title by position; both lists hold seven entries and must stay the same length,
    // as the loop indexes both with one counter.
    const QStringList titleNames{QStringLiteral("qrlprog1"), QStringLiteral("qreversion"), QStringLiteral("qrlcomp1"), QStringLiteral("qrepaydate"),
                                 QStringLiteral("qrerunon"), QStringLiteral("qrerundate"), QStringLiteral("qrehead")};
    for (int i = 0; i < title.size(); ++i)
        t.add(Element::label(titleNames[i], col(i), 0, title[i], 38));
    // Eleven heads for nine text fields and two amounts. Their order must follow the fields array
    // below, with the amounts at columns 9 and 10.
    const QStringList heads{QStringLiteral("PayPt"), QStringLiteral("Desc"),      QStringLiteral("Number"),     QStringLiteral("Name"),
                            QStringLiteral("Period"), QStringLiteral("Pay Date"), QStringLiteral("Reference"),  QStringLiteral("Medical Aid"),
                            QStringLiteral("Name"),  QStringLiteral("Amount"),    QStringLiteral("US$")};
    for (int i = 0; i < heads.size(); ++i)
        t.add(Element::label(i == 5 ? QStringLiteral("qredate") : QStringLiteral("qrehcol") + QString::number(i), col(i), 12, heads[i], 38));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    const char* fields[] = {"ppt", "pptdesc", "number", "name", "period", "datefrom", "refer", "medaid", "medname"};
    for (int i = 0; i < 9; ++i)
        d.add(Element::text(QStringLiteral("qre") + QString::fromLatin1(fields[i]), col(i), 0, QString::fromLatin1(fields[i]), 38));
    // A local-currency expense in the amount column; any other currency in the US$ column.
    d.add(Element::number(QStringLiteral("qrelocal"), col(9), 0, QStringLiteral("sheetlocal"), kMoney9, 38));
    // For a local-currency expense sheetusd holds an empty value, not 0; sheetlocal is likewise
    // empty for the others.
    d.add(Element::number(QStringLiteral("qreusd"), col(10), 0, QStringLiteral("sheetusd"), kMoney9, 38));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
    s.add(Element::sum(QStringLiteral("qrscount"), col(0), 0, QStringLiteral("empfirst"), kCount, 38));
    s.add(Element::label(QStringLiteral("qrsprinted"), col(1), 0, QStringLiteral("Employees Printed"), 38));
    s.add(Element::label(QStringLiteral("qrscotot"), col(2), 0, QStringLiteral("Company Totals"), 38));
    s.add(Element::sum(QStringLiteral("qrslocal"), col(9), 0, QStringLiteral("sheetlocal"), kMoney9, 38));
    s.add(Element::sum(QStringLiteral("qrsusd"), col(10), 0, QStringLiteral("sheetusd"), kMoney9, 38));
    return l;
}

} // namespace

// For year 2024 and periods 1 to 6 this gives "Med Exp 2024 Per 1-6"; a current run, or a range of
// one period such as 3 to 3, gives "Med Exp 2024 Per 3".
QString medExpTitle(const MedExpOptions& o)
{
    QString t = QStringLiteral("Med Exp ") + QString::number(yearOf(o)) + QStringLiteral(" Per ") + QString::number(fromOf(o));
    if (!o.current && o.toperiod != o.fromperiod)
        t += QLatin1Char('-') + QString::number(o.toperiod);
    return t;
}

// Marks the work rows of employees who have expenses and fills the result's counts and periods
// without a rate. It prints nothing; medExpLayout() later relies on the marks left here.
bool runMedicalExpenses(const MedExpOptions& o, MedExpResult& out, Progress* progress)
{
    out = MedExpResult{};
    Context& c = ctx();
    // The caller's view is held because the shared context is changed for the length of the run.
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.viewyear = yearOf(o);
    c.fromperiod = fromOf(o);
    c.toperiod = toOf(o);
    QHash<QString, std::vector<Expense>> expenses;
    FrameOptions f;
    // The view year was set just above, so in a current run it equals the tax year and the scope
    // is "C"; a run by year and periods takes "Y".
    f.staffscope = o.current && c.viewyear == c.c2taxyear ? QStringLiteral("C") : QStringLiteral("Y");
    f.showabsent = QStringLiteral("Y");
    FrameSteps steps;
    // All expenses are loaded in one go at the start step, so the decision per employee is a
    // lookup in memory and no query. Both steps capture locals by reference and are only valid
    // during runWorkRows().
    steps.start = [&] { expenses = expensesOf(o, &out.noRate); };
    steps.employee = [&](const FrameEmployee& e) { return expenses.contains(e.key); };
    FrameCounts n;
    const bool ok = runWorkRows(f, steps, n, progress);
    // Restored before the outcome is tested, so a failed run also leaves the caller's year and
    // periods as they were.
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    if (!ok) {
        // Cleared again because the start step may already have filled noRate before the failure.
        out = MedExpResult{};
        return false;
    }
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

rep::LayoutPtr medExpLayout(const MedExpOptions& o, const QString& printmode, MedExpResult* counts)
{
    MedExpForms& forms = currentSession().kept<MedExpForms>();
    // Replaces the form of the previous call and destroys its rows, so a layout returned earlier
    // must no longer be used for output.
    forms.form = std::make_unique<MedExpForm>();
    MedExpForm& form = *forms.form;
    // The append below fills these 19 columns by position. A column added here needs its value at
    // the same place there.
    form.rows = std::make_unique<rep::MemoryRows>(QStringList{
        QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"),   QStringLiteral("name"),       QStringLiteral("fullname"),
        QStringLiteral("period"), QStringLiteral("datefrom"), QStringLiteral("refer"),   QStringLiteral("medaid"),     QStringLiteral("medname"),
        QStringLiteral("currlabel"), QStringLiteral("local"), QStringLiteral("rate"),    QStringLiteral("equivalent"), QStringLiteral("usd"),
        QStringLiteral("sheetlocal"), QStringLiteral("sheetusd"), QStringLiteral("empfirst"),
        QStringLiteral("numberkey")});
    // No list is passed, as the periods without a rate were already collected by the run.
    const QHash<QString, std::vector<Expense>> expenses = expensesOf(o, nullptr);
    FrameOptions all;
    // A high upper end for the pay point range, as "~" comes after letters and digits in ASCII.
    // The choice of employees was made by the run's marks.
    all.toppt = QStringLiteral("~~~");
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(all);
    int lines = 0;
    // An invalid QVariant, used for the spreadsheet amount that does not apply to a line.
    const QVariant none;
    for (int i = 0; i < marked->count(); ++i) {
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        const QString key = marked->at(i, QStringLiteral("numberkey")).toString();
        const auto found = expenses.constFind(key);
        // The expenses were read anew, so a marked employee may have none by now; he then gets no
        // line.
        if (found == expenses.constEnd())
            continue;
        bool first = true;
        for (const Expense& e : *found) {
            const bool local = e.curr == QLatin1String("R");
            form.rows->append({marked->at(i, QStringLiteral("p5ppt")).toString().trimmed(), marked->at(i, QStringLiteral("p1desc")).toString().trimmed(),
                               number, marked->at(i, QStringLiteral("p5name")).toString().trimmed(),
                               marked->at(i, QStringLiteral("p5fullname")).toString().trimmed(), e.period, e.datefrom, e.refer, e.medaid, e.medname,
                               local ? QStringLiteral("ZWL") : QStringLiteral("US$"), e.local, e.rate, e.equivalent, e.usd,
                               local ? QVariant(e.amt) : none, local ? none : QVariant(e.amt), first ? 1 : 0, key});
            first = false;
            ++lines;
        }
    }
    if (counts)
        counts->lines = lines;
    // Any mode other than "E" gets the printed layout.
    form.layout = printmode == QLatin1String("E") ? medExpSheetLayout(o) : medExpPrintedLayout(o);
    form.layout->rows = form.rows.get();
    return form.layout;
}

// Builds the layout and sends it to the output chosen by printmode. The work rows must already be
// marked by runMedicalExpenses().
bool printMedicalExpenses(const MedExpOptions& o, MedExpResult* counts)
{
    Context& c = ctx();
    // Must come before the form is fetched, because this call creates it.
    const rep::LayoutPtr lay = medExpLayout(o, c.printmode, counts);
    MedExpForm& f = *currentSession().kept<MedExpForms>().form;
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod, heldYear = c.viewyear;
    c.callmode = o.current ? QStringLiteral("C") : QStringLiteral("P");
    c.viewyear = yearOf(o);
    c.fromperiod = fromOf(o);
    c.toperiod = toOf(o);
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    // Stands in for the new page choice on a screen, giving the heading code the option as "Yes"
    // or "No".
    PlainTextField page;
    page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
    r.newpagebox = &page;
    if (c.printmode == QLatin1String("E"))
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // page lives only in this function, so the shared pointer to it is cleared before returning.
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.viewyear = heldYear;
    return out;
}

// The whole sequence: mark, stop if nothing was found, warn of missing rates, then print. False
// can mean a failed run, no expenses or failed output; out.ran tells the first from the other two.
bool medExpPreview(const MedExpOptions& o, MedExpResult& out, Progress* progress)
{
    if (!runMedicalExpenses(o, out, progress))
        return false;
    if (out.marked == 0) {
        dialogs().message(kNoMedicalExpenses);
        return false;
    }
    // A warning only: the report still follows. Periods 3 and 5 appear in the message as "3, 5".
    if (!out.noRate.isEmpty()) {
        QStringList periods;
        for (int p : out.noRate)
            periods << QString::number(p);
        dialogs().message(QStringLiteral("No exchange rate for period %1: its local-currency expenses are shown without a US$ equivalent")
                              .arg(periods.join(QStringLiteral(", "))));
    }
    return printMedicalExpenses(o, &out);
}

} // namespace qv
