/*
 * Builds the PAYE, allowance, leave-pay and rounding listings, which all draw on one shared shape
 * of work row. A report function sets its heading values in repvars(), describes its columns as
 * WorkColumns and calls runListing, which makes a WorkListingForm holding a printed and a
 * spreadsheet layout, opens its rows and sends one of the two out. The amount fields have no fixed
 * meaning: p6total1 or p5amt4 carries something different from report to report, so a column list
 * has to agree with whatever filled the rows. Columns also carry a group number, and a predicate
 * from the report decides which groups appear.
 */
#include "reports/statutory/payeworkrows.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonrun.h"
#include "reports/statutory/payelistings.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <array>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::kMoney;
using reportshared::kSheetMoney;

// The names and order of the 28 values in a work row: 15 listed here, then p5amt1 to p5amt13 from
// the loop. WorkListingForm::open() appends its values by position, so a field added, dropped or
// moved here needs the same change there, or the later values land under the wrong names.
QStringList payeWorkRowFields()
{
    QStringList f{QStringLiteral("p5ppt"),   QStringLiteral("p1desc"),   QStringLiteral("p5number"), QStringLiteral("p5name"),
                  QStringLiteral("p5firstname"), QStringLiteral("m1grade"), QStringLiteral("m1idno"), QStringLiteral("m1tinno"),
                  QStringLiteral("m1salary"), QStringLiteral("m1nstsal"), QStringLiteral("p6print"), QStringLiteral("p6total1"), QStringLiteral("p6total2"),
                  QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2")};
    for (int i = 1; i <= 13; ++i)
        f << QStringLiteral("p5amt%1").arg(i);
    return f;
}

// Works in two passes over the columns. The first counts what is shown, to settle one width for
// all amounts; the second places each heading and its detail element at the same left edge, with a
// gap of 3 between columns. A hidden group takes no room in either pass.
rep::LayoutPtr payeWorkPrintedLayout(const QString& title, const std::vector<WorkColumn>& cols, const std::function<bool(int)>& shown, bool newPage)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = title;
    l->page.landscape();
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 70);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 0, title, 300)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    // Left empty here. The reports fill it by its name through payeWorkSetCaption, so renaming it
    // would lose their captions without an error.
    h.add(Element::label(QStringLiteral("qrlcaption"), 250, 14, QString(), 300));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlyear"), 250, 28, QString(), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 16);
    // The detail elements wait here because their band is added only after the heading band is
    // complete. sums and lefts run in step, one entry for each shown amount, since addPptBands
    // takes them as a pair.
    std::vector<Element> details;
    QStringList sums;
    QList<double> lefts;
    // The amounts narrow (down to 48) when the page would not hold them at their width.
    auto textWidth = [](const WorkColumn& c) { return c.field == QLatin1String("p5name") || c.field == QLatin1String("p5firstname") ? 80.0 : 50.0; };
    double texts = 0;
    int amounts = 0;
    for (const WorkColumn& c : cols) {
        if (!shown(c.group))
            continue;
        if (c.amount)
            ++amounts;
        else
            texts += textWidth(c) + 3;
    }
    // Each amount gets an equal share of what the text columns leave, less its gap, held between
    // 48 and 62. If the width were 700 with Number, Name, Grade and ID Number shown, texts would
    // be 53 + 83 + 53 + 53 = 242, and eight amounts would get 458 / 8 - 3 = 54.25 each. The test
    // for no amounts avoids dividing by zero.
    const double amountWidth = amounts == 0 ? 62 : std::clamp((width - texts) / amounts - 3, 48.0, 62.0);
    double left = 0;
    for (const WorkColumn& c : cols) {
        if (!shown(c.group))
            continue;
        const double w = c.amount ? amountWidth : textWidth(c);
        // Element names are "qrh" or "qrd" plus the column name, so column names have to differ
        // within one list. print3allow relies on this pattern to find "qrhcurrent".
        Element head = Element::label(QStringLiteral("qrh") + c.name, left, 2, c.head, w);
        if (c.amount) {
            head.alignment = 1;
            details.push_back(Element::number(QStringLiteral("qrd") + c.name, left, 0, c.field, kMoney, w).right());
            sums << c.field;
            lefts << left;
        } else {
            details.push_back(Element::text(QStringLiteral("qrd") + c.name, left, 0, c.field, w));
        }
        ch.add(head);
        left += w + 3;
    }
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    for (Element& e : details)
        d.add(e);
    addPptBands(*l, QStringLiteral("dtbppt"), sums, lefts, amountWidth, newPage, false);
    return l;
}

rep::LayoutPtr payeWorkSheetLayout(const QString& title, const std::vector<WorkColumn>& cols, const std::function<bool(int)>& shown)
{
    rep::LayoutPtr l = sheetFrame(QStringLiteral("QuickRep2"), title);
    int i = 0;
    // The pay point and its description go in as ordinary columns ahead of the report's own, so
    // that each spreadsheet row carries them; the printed layout has no such columns in its detail
    // band.
    std::vector<WorkColumn> all{{QStringLiteral("ppt"), QStringLiteral("Pay Point"), QStringLiteral("p5ppt")},
                                {QStringLiteral("desc"), QStringLiteral("Desc"), QStringLiteral("p1desc")}};
    all.insert(all.end(), cols.begin(), cols.end());
    for (const WorkColumn& c : all) {
        if (!shown(c.group))
            continue;
        addSheetColumn(*l, i, c.name, c.head, c.field, c.amount ? kSheetMoney : QString(), c.amount);
        // Counts shown columns only, so a hidden group leaves no empty column in the sheet.
        ++i;
    }
    addSheetTotalsCaptions(*l);
    return l;
}

using reportshared::trimmed;

// Makes a text column. Every report's predicate lets group 0 through, so a column given no group
// is always shown.
WorkColumn payeWorkText(const char* name, const char* head, const char* field, int group = 0)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head), QString::fromLatin1(field), false, group};
}
// Makes an amount column. The true flag brings the money format in both layouts and, on the
// printed page, the shared amount width, right alignment and a place among the pay-point sums. The
// heading is a QString because several are put together from period numbers at run time.
WorkColumn amount(const char* name, const QString& head, const char* field, int group = 0)
{
    return {QString::fromLatin1(name), head, QString::fromLatin1(field), true, group};
}

// The form made, its rows read, the printed or spreadsheet report headed and sent out, the form
// freed. `captions` sets the layout's own captions first.
bool runListing(const QString& className, const QString& title, const QString& sheetTitle, const std::vector<WorkColumn>& cols,
                const std::function<bool(int)>& shown, const std::function<void(rep::Layout&)>& captions = {})
{
    WorkListingForms& forms = worklistingforms();
    // The session's holder owns the form, and this assignment destroys one left from an earlier
    // run. Both layouts are built inside the constructor, so newpageflag has to be set by now.
    forms.form = std::make_unique<WorkListingForm>(className, title, sheetTitle, cols, shown);
    WorkListingForm& form = *forms.form;
    if (captions) {
        captions(*form.QuickRep1);
        captions(*form.QuickRep2);
    }
    form.open();
    // Any print mode other than "E" takes the printed layout. The band name "dtbppt" has to stay
    // the same as the one payeWorkPrintedLayout gives to addPptBands.
    if (ctx().printmode == QLatin1String("E"))
        form.selectSpreadsheet(form.QuickRep2);
    else
        form.selectPrinted(form.QuickRep1, QStringLiteral("dtbppt"));
    // The result is kept before the reset because the reset destroys the form, and with it the
    // rows its layouts point to. The reference `form` must not be used after that.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

// Sets one caption by element name and ignores a name the layout lacks, which lets runListing
// apply the same captions to both layouts. A misspelt name therefore shows up only as a caption
// that never changes.
void payeWorkSetCaption(rep::Layout& l, const QString& element, const QString& text)
{
    if (rep::Element* e = l.findElement(element))
        e->caption = text;
}

QString perCaption(int period) { return QStringLiteral("Per ") + QString::number(period); }

// The month (1-12) of a period of the viewed year: its calendar month, else its pay date's.
int monthOfPeriod(int period)
{
    // Three sources are tried in turn: the calendar month if it lies in 1 to 12, the period's own
    // pay date, then the company's pay date. The period number is itself the index into both
    // lists, and a period outside a list falls through to the next source instead of reading past
    // the end.
    const Context& c = ctx();
    if (period >= 0 && period < int(c.periodcalmonth.size()) && c.periodcalmonth[size_t(period)] >= 1 && c.periodcalmonth[size_t(period)] <= 12)
        return c.periodcalmonth[size_t(period)];
    const QString text = period >= 0 && period < int(c.periodpayday.size()) ? c.periodpayday[size_t(period)] : QString();
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        return d.month();
    // If this text is not a valid dd/MM/yyyy date either, the QDate is invalid and month() gives
    // 0, so callers can get a value outside 1 to 12.
    return QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).month();
}

using reportshared::modeOf;

} // namespace

// Builds both layouts from the same columns whatever the print mode, because runListing captions
// both and open() gives both the rows. newpageflag is read here once; changing it later has no
// effect on this form.
WorkListingForm::WorkListingForm(const QString& className, const QString& title, const QString& sheetTitle,
                                 const std::vector<WorkColumn>& columns, const std::function<bool(int)>& shown)
    : LayoutForm(className)
{
    QuickRep1 = payeWorkPrintedLayout(title, columns, shown, repvars().newpageflag == Y);
    QuickRep2 = payeWorkSheetLayout(sheetTitle, columns, shown);
}

// Loads the rows in two steps: first the master fields of the whole company into a hash by
// employee number, then one work row for each run row that walkRunRows hands over. Reading the
// master once spares a query for each employee. A second call replaces the rows of the first.
void WorkListingForm::open()
{
    const Context& c = ctx();
    QHash<QString, std::array<QVariant, 5>> master;
    {
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select m1number, m1grade, m1idno, m1tinno, m1salary, m1nstsal from qvmaster where m1comp = ?"), {c.c2comp});
        // The key made here has to agree with pm.numberKey() in the lookup below; if the two
        // differed, employees would print with blank details and zero salaries.
        while (q.next())
            master.insert(reportshared::numberKey(q.value(0)),
                          {trimmed(q.value(1)), trimmed(q.value(2)), trimmed(q.value(3)), q.value(4).toDouble(), q.value(5).toDouble()});
    }
    const QStringList fields = payeWorkRowFields();
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    walkRunRows([&](Table& ppt, const RunRow& pm) {
        // His master fields by his stored number ("9" and "    9" are two employees).
        const QString number = pm.text("p5number");
        // A run row with no master record is still listed, with blank grade, ID and tin numbers
        // and zero salaries. Places 0 to 4 follow the order of the select after m1number, so the
        // select, the insert and this default have to change together.
        const auto m = master.value(pm.numberKey(), {QString(), QString(), QString(), 0.0, 0.0});
        // Values go in by position: these 11 match the first 11 names of payeWorkRowFields(), then
        // come the four totals and the 13 amounts, 28 in all. The p5ppt value is taken from the
        // pay-point table's p1ppt, not from the run row.
        QVariantList row{ppt.field(QStringLiteral("p1ppt")).asString().trimmed(), ppt.field(QStringLiteral("p1desc")).asString().trimmed(), number,
                         pm.text("p5name"), pm.text("p5firstname"), m[0], m[1], m[2], m[3], m[4], pm.text("p6print")};
        for (const char* f : {"p6total1", "p6total2", "p6btotal1", "p6btotal2"})
            row << pm.amount(f);
        for (const char* f : {"p5amt1", "p5amt2", "p5amt3", "p5amt4", "p5amt5", "p5amt6", "p5amt7", "p5amt8", "p5amt9", "p5amt10", "p5amt11",
                              "p5amt12", "p5amt13"})
            row << pm.amount(f);
        rows->append(row);
    });
    // cursors_ owns the rows and the two layouts hold a plain pointer to them. The pointer is set
    // last, once the new rows are in place, and it stays good only until cursors_ is cleared again
    // or destroyed.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// Gives 0 before open() has run. The static_cast relies on open() putting a MemoryRows at the back
// of cursors_; storing another kind of cursor there would break it.
int WorkListingForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// The holder belongs to the current session, so runListing works on the form of its own session.
WorkListingForms& worklistingforms() { return currentSession().kept<WorkListingForms>(); }

// The names are asked of monthName with 12 added to the month. Months 3 and 5 give "Month 3 " with
// monthName(15), then " to Month 5 " with monthName(17); equal months give the first half alone.
QString zimraMonthCaption(int fromMonth, int toMonth)
{
    QString caption = QStringLiteral("Month ") + QString::number(fromMonth) + QLatin1Char(' ') + monthName(fromMonth + 12);
    if (toMonth != fromMonth)
        caption += QStringLiteral(" to Month ") + QString::number(toMonth) + QLatin1Char(' ') + monthName(toMonth + 12);
    return caption;
}

// Decides by currency mode which column groups a ZIMRA report shows. Mode "A" gives groups 0 and
// 1, mode N gives 0 and 2, and "E" or "C" gives 0 to 4. Group 5 comes back false here, so the
// caller has to settle it before asking.
bool zimraGroupShown(int group, const QString& mode)
{
    switch (group) {
    case 0: return true;
    case 1: return mode != N;
    case 2: return mode != QLatin1String("A");
    case 3:
    case 4: return mode == QLatin1String("E") || mode == QLatin1String("C");
    default: return false;
    }
}

namespace {
// Passing false leaves out the first name, which frees 83 units (80 and the gap) for the amounts
// on the printed page.
std::vector<WorkColumn> employeeColumns(bool firstName = true)
{
    std::vector<WorkColumn> cols{payeWorkText("number", "Number", "p5number"), payeWorkText("name", "Name", "p5name")};
    if (firstName)
        cols.push_back(payeWorkText("first", "First Name", "p5firstname"));
    return cols;
}
} // namespace

// Sets the salary flag, the currency values and the heading mode, then picks one of two column
// lists. Across p5amt1 to p5amt8 the odd fields are the local amounts and the even ones their US$
// counterparts: p5amt3 and p5amt4 are the same increase in the two currencies.
bool print3paye()
{
    const Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    r.printsalary = run.boxes.boxes.cmbsalary == QLatin1String("Yes") ? Y : N;
    prepcurrentcurrency();
    prepconvcaption();
    r.headingmode = N;
    const QString usd = c.p7flag122 == QLatin1String("A") ? QStringLiteral("US$ PAYE") : QStringLiteral("US$ Current");
    std::vector<WorkColumn> cols = employeeColumns();
    // Group 1 marks the US$ amounts and group 2 the salary. The last and previous periods are
    // last3[1] and last3[2] here, whereas print3allow uses last3[0] and last3[1], so headings
    // cannot be copied between the two.
    cols.insert(cols.end(), {payeWorkText("grade", "Grade", "m1grade"), payeWorkText("idno", "ID Number", "m1idno"),
                             amount("current", QStringLiteral("Current"), "p6btotal1"), amount("last", perCaption(run.last3[1].period), "p5amt1"),
                             amount("incr1", QStringLiteral("Incr"), "p5amt3"), amount("previous", perCaption(run.last3[2].period), "p5amt5"),
                             amount("incr2", QStringLiteral("Incr"), "p5amt7"), amount("usdcurrent", usd, "p6btotal2", 1),
                             amount("usdlast", QStringLiteral("US$ ") + perCaption(run.last3[1].period), "p5amt2", 1),
                             amount("usdincr1", QStringLiteral("US$ Incr"), "p5amt4", 1),
                             amount("usdprevious", QStringLiteral("US$ ") + perCaption(run.last3[2].period), "p5amt6", 1),
                             amount("usdincr2", QStringLiteral("US$ Incr"), "p5amt8", 1), amount("salary", QStringLiteral("Salary"), "m1salary", 2)});
    const bool mixed = c.mixedcurrency;
    const bool salary = r.printsalary == Y;
    // Printed with two currencies side by side (QuickRep3): the current, last and previous PAYE in
    // each currency, then the local and US$ salaries (the surname alone, so that the page holds them).
    if (r.combinedcurr == Y && c.printmode != QLatin1String("E")) {
        // The US$ amounts are left in group 0 in this list, so they show whatever mixedcurrency
        // says; only the two salaries depend on a flag. A spreadsheet does not come this way and
        // gets the fuller list with the increases.
        std::vector<WorkColumn> both = employeeColumns(false);
        both.insert(both.end(), {payeWorkText("grade", "Grade", "m1grade"), payeWorkText("idno", "ID Number", "m1idno"),
                                 amount("current", QStringLiteral("Current"), "p6btotal1"), amount("last", perCaption(run.last3[1].period), "p5amt1"),
                                 amount("previous", perCaption(run.last3[2].period), "p5amt5"),
                                 amount("usdcurrent", QStringLiteral("US$ Current"), "p6btotal2"),
                                 amount("usdlast", QStringLiteral("US$ ") + perCaption(run.last3[1].period), "p5amt2"),
                                 amount("usdprevious", QStringLiteral("US$ ") + perCaption(run.last3[2].period), "p5amt6"),
                                 amount("salary", QStringLiteral("Salary"), "m1salary", 2), amount("usdsalary", QStringLiteral("US$ Salary"), "m1nstsal", 2)});
        return runListing(QStringLiteral("Tqvqdy3paye"), QStringLiteral("PAYE for last 3 Periods"), QStringLiteral("PAYE for last 3 Periods"), both,
                          [=](int g) { return g == 0 || (g == 2 && salary); },
                          [&](rep::Layout& l) { payeWorkSetCaption(l, QStringLiteral("qrlcaption"), r.convcaption); });
    }
    // With neither flag set, 10 columns show: five of text, then current, last, previous and two
    // increases. mixedcurrency adds the five US$ columns and the salary choice one more, 16 at
    // most.
    return runListing(QStringLiteral("Tqvqdy3paye"), QStringLiteral("PAYE for last 3 Periods"), QStringLiteral("PAYE for last 3 Periods"), cols,
                      [=](int g) { return g == 0 || (g == 1 && mixed) || (g == 2 && salary); },
                      [&](rep::Layout& l) { payeWorkSetCaption(l, QStringLiteral("qrlcaption"), r.convcaption); });
}

// Follows print3paye in a single currency, with the salary as the only optional column. The
// allowance's own description is looked up to head both the report and its current column.
bool print3allow()
{
    const Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    r.printsalary = run.boxes.boxes.cmbsalary == QLatin1String("Yes") ? Y : N;
    prepconvcaption();
    r.headingmode = N;
    QString name = dm().ibquorin.scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"), {c.c2comp, c.allowcode})
                       .toString()
                       .trimmed();
    // An allowance with no description, or a blank one, still gets a usable heading: code 7 would
    // read "Allowance 7".
    if (name.isEmpty())
        name = QStringLiteral("Allowance %1").arg(c.allowcode);
    std::vector<WorkColumn> cols = employeeColumns();
    cols.insert(cols.end(), {payeWorkText("grade", "Grade", "m1grade"), payeWorkText("idno", "ID Number", "m1idno"),
                             amount("current", QStringLiteral("Current"), "p6btotal1"), amount("last", perCaption(run.last3[0].period), "p6total1"),
                             amount("incr1", QStringLiteral("Incr"), "p5amt1"), amount("previous", perCaption(run.last3[1].period), "p6total2"),
                             amount("incr2", QStringLiteral("Incr"), "p5amt2"), amount("salary", QStringLiteral("Salary"), "m1salary", 2)});
    const bool salary = r.printsalary == Y;
    return runListing(QStringLiteral("Tqvqdy3allow"), QStringLiteral("Specific Allowance for last 3 Periods"),
                      QStringLiteral("Specific Allowance for last 3 Periods"), cols, [=](int g) { return g == 0 || (g == 2 && salary); },
                      [&](rep::Layout& l) {
                          payeWorkSetCaption(l, QStringLiteral("qrlhead"), name + QStringLiteral(" for the last 3 pay periods"));
                          // This is the heading of the column named "current", found by the "qrh"
                          // name that payeWorkPrintedLayout makes. Renaming that column would
                          // leave the plain "Current" heading in place without any error.
                          payeWorkSetCaption(l, QStringLiteral("qrhcurrent"), name);
                          payeWorkSetCaption(l, QStringLiteral("qrlcaption"), r.convcaption);
                      });
}

// Makes its nine amount columns in a loop, three for each period. All columns are in group 0 and
// the predicate passes just that group, so a column added under another number would stay hidden.
bool print3cill()
{
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    prepconvcaption();
    // The company's own headings, with the tax year on the printed report; no pay-point paging.
    r.headingmode = QStringLiteral("X");
    // For each of the three periods, the latest first: the cash in lieu of leave paid, the amount
    // its leave rate gives for the days paid, and the expected less the paid.
    std::vector<WorkColumn> cols = employeeColumns();
    cols.insert(cols.end(), {payeWorkText("grade", "Grade", "m1grade"), payeWorkText("idno", "ID Number", "m1idno")});
    // Row k goes with last3[k], so the order of the rows matters. For k = 1 the columns are paid2,
    // expected2 and diff2, read from p6total1, p5amt4 and p5amt7.
    const struct {
        const char *paid, *expected, *diff;
    } periods[] = {{"p6btotal1", "p5amt3", "p5amt6"}, {"p6total1", "p5amt4", "p5amt7"}, {"p6total2", "p5amt5", "p5amt8"}};
    for (size_t k = 0; k < std::size(periods); ++k) {
        // The suffix keeps the column names, and so the element names made from them, apart. It
        // counts from 1 while last3 counts from 0.
        const QString n = QString::number(k + 1);
        const QString per = perCaption(run.last3[k].period);
        cols.push_back({QStringLiteral("paid") + n, QStringLiteral("CILL ") + per, QString::fromLatin1(periods[k].paid), true, 0});
        cols.push_back({QStringLiteral("expected") + n, QStringLiteral("Expected"), QString::fromLatin1(periods[k].expected), true, 0});
        cols.push_back({QStringLiteral("diff") + n, QStringLiteral("Diff"), QString::fromLatin1(periods[k].diff), true, 0});
    }
    return runListing(QStringLiteral("Tqvqdy3cill"), QStringLiteral("Specific Allowance for last 3 Periods"),
                      QStringLiteral("Specific Allowance for last 3 Periods"), cols, [](int g) { return g == 0; },
                      [&](rep::Layout& l) { payeWorkSetCaption(l, QStringLiteral("qrlcaption"), r.convcaption); });
}

// Has no period, currency or salary choice, so its predicate lets every group through. The
// allowances come from p6total1 and p6total2 and the deductions from p6btotal1 and p6btotal2; none
// of the p5amt fields is shown.
bool prepytdrounding()
{
    ReportVars& r = repvars();
    prepconvcaption();
    r.headingmode = N;
    std::vector<WorkColumn> cols = employeeColumns();
    cols.insert(cols.end(), {payeWorkText("idno", "ID Number", "m1idno"), amount("allow99", QStringLiteral("Code 99 Allow"), "p6total1"),
                             amount("allow95", QStringLiteral("Code 95 Allow"), "p6total2"),
                             amount("dedn99", QStringLiteral("Code 99 Dedn"), "p6btotal1"),
                             amount("dedn95", QStringLiteral("Code 95 Dedn"), "p6btotal2")});
    return runListing(QStringLiteral("Tqvqdyroundall"), QStringLiteral("YTD Rounding Reports"), QStringLiteral("YTD Rounding Reports"), cols,
                      [](int) { return true; }, [&](rep::Layout& l) { payeWorkSetCaption(l, QStringLiteral("qrlcaption"), r.convcaption); });
}

// Serves two column lists: report 158 gets the split with adjustments, any other number the plain
// comparison. The caption month, the current flag and the currency mode are worked out first
// because both lists use them.
bool prepzimrapaye()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // The caption month: the company's pay date for the period after the last update (which is
    // then the current period), else the months of the range's pay dates.
    int fromMonth = monthOfPeriod(c.fromperiod), toMonth = monthOfPeriod(c.toperiod);
    bool current = c.callmode == QLatin1String("C");
    // With 6 updates done, a range starting at period 7 counts as current even when callmode is
    // not "C". That replaces both months with the one of the company's pay date, makes modeOf look
    // at c2period and hides the Print column.
    if (c.fromperiod == c.yearupdates + 1) {
        fromMonth = toMonth = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).month();
        current = true;
    }
    const QString caption = zimraMonthCaption(fromMonth, toMonth);
    // The mode is taken from one period only: c2period for a current run, otherwise the last
    // period of the range. zimraGroupShown then applies it to the whole report.
    const QString mode = modeOf(current ? c.c2period : c.toperiod);
    r.headingmode = QStringLiteral("X");
    if (c.reportno == 158) {
        // The split with the adjustments (the layout's seventh report, its eighth for a
        // spreadsheet): in each currency ZIMRA's figure, ours and the difference, the adjustment,
        // ours with it and what that leaves against ZIMRA's.
        std::vector<WorkColumn> split = employeeColumns(false);
        // The same fields mean other things in the plain list further down: p5amt4 is the US$
        // adjustment here but the ZWG difference there, and p5amt7 is the ZWG difference here but
        // the converted one there. The rows therefore have to be filled for the same report
        // number.
        split.insert(split.end(),
                     {payeWorkText("tinno", "Tin Number", "m1tinno"), payeWorkText("mark", "Print", "p6print", 5),
                      amount("usdzimra", QStringLiteral("US$ Zimra"), "p5amt11", 1), amount("usdown", QStringLiteral("Quorin"), "p5amt1", 1),
                      amount("usddiff", QStringLiteral("Diff"), "p5amt2", 1), amount("usdadj", QStringLiteral("Adjustment"), "p5amt4", 1),
                      amount("usdownadj", QStringLiteral("Quorin + Adj"), "p5amt6", 1), amount("usdnet", QStringLiteral("Diff"), "p5amt8", 1),
                      amount("zwgzimra", QStringLiteral("ZWG Zimra"), "p5amt12", 2), amount("zwgown", QStringLiteral("Quorin"), "p5amt3", 2),
                      amount("zwgdiff", QStringLiteral("Diff"), "p5amt7", 2), amount("zwgadj", QStringLiteral("Adjustment"), "p5amt5", 2),
                      amount("zwgownadj", QStringLiteral("Quorin + Adj"), "p5amt9", 2), amount("zwgnet", QStringLiteral("Diff"), "p5amt10", 2)});
        const QString title = QStringLiteral("Zimra PAYE Split with Adjustments");
        // Group 5, the Print mark, is settled first because zimraGroupShown would refuse it. It
        // appears only when the run is not the current one.
        return runListing(QStringLiteral("Tqvqkzimrapaye"), title, title, split,
                          [=](int g) { return g == 5 ? !current : g == 0 || zimraGroupShown(g, mode); },
                          [&](rep::Layout& l) { payeWorkSetCaption(l, QStringLiteral("qrlcaption"), caption); });
    }
    std::vector<WorkColumn> cols = employeeColumns(false);
    // Groups 1 to 4 each hold a Zimra, Quorin and Diff column, in that order, with p5amt11 and
    // p5amt12 supplying the first column of groups 1 and 2.
    cols.insert(cols.end(), {payeWorkText("tinno", "Tin Number", "m1tinno"), payeWorkText("mark", "Print", "p6print", 5),
                             amount("usdzimra", QStringLiteral("Zimra"), "p5amt11", 1), amount("usdown", QStringLiteral("Quorin"), "p5amt1", 1),
                             amount("usddiff", QStringLiteral("Diff"), "p5amt2", 1), amount("zwgzimra", QStringLiteral("Zimra"), "p5amt12", 2),
                             amount("zwgown", QStringLiteral("Quorin"), "p5amt3", 2), amount("zwgdiff", QStringLiteral("Diff"), "p5amt4", 2),
                             amount("convzimra", QStringLiteral("Zimra"), "p5amt5", 3), amount("convown", QStringLiteral("Quorin"), "p5amt6", 3),
                             amount("convdiff", QStringLiteral("Diff"), "p5amt7", 3), amount("totzimra", QStringLiteral("Zimra"), "p5amt8", 4),
                             amount("totown", QStringLiteral("Quorin"), "p5amt9", 4), amount("totdiff", QStringLiteral("Diff"), "p5amt10", 4)});
    // The group names above their columns: "Just US$", "ZWG", "Conv Z$", "Total".
    const char* const groupNames[] = {"Just US$", "ZWG", "Conv Z$", "Total"};
    // Only the first column of each group has the bare heading "Zimra", so only that one gains the
    // group name: in group 2 it becomes "ZWG Zimra". This has to come before runListing, since the
    // layouts take the headings when they are built.
    for (int g = 1; g <= 4; ++g)
        for (WorkColumn& col : cols)
            if (col.group == g && col.head == QLatin1String("Zimra"))
                col.head = QString::fromLatin1(groupNames[g - 1]) + QStringLiteral(" Zimra");
    // In a past run, mode "A" shows seven columns: number, name, tin number, the mark and the
    // three of group 1. Mode "E" shows all 16, or 15 for a current run, which drops the mark.
    return runListing(QStringLiteral("Tqvqkzimrapaye"), QStringLiteral("Zimra PAYE Amounts"), QStringLiteral("Zimra PAYE Amounts"), cols,
                      [=](int g) { return g == 5 ? !current : zimraGroupShown(g, mode); },
                      [&](rep::Layout& l) { payeWorkSetCaption(l, QStringLiteral("qrlcaption"), caption); });
}

// One column list serves both currencies. reportno 157 changes the heading to US$ and nothing else
// here, so the rows have to hold the amounts of the matching currency already.
bool prepusdpayeboth()
{
    const Context& c = ctx();
    ReportVars& r = repvars();
    const bool current = c.callmode == QLatin1String("C");
    const bool usd = c.reportno == 157;
    const QString heading = QString::fromLatin1(current ? "Current " : "YTD ") + (usd ? QStringLiteral("US$ PAYE") : QStringLiteral("ZWG PAYE"));
    r.headingmode = QStringLiteral("X");
    QString rate;
    // A past run quotes a rate only when it covers a single period, read from that period's own
    // record; a range of several periods leaves the text empty. A current run uses the rate held
    // in the context.
    if (!current && c.fromperiod == c.toperiod) {
        const double cross = dm().ibquorin
                                 .scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                         {c.c2comp, c.viewyear, c.toperiod})
                                 .toDouble();
        rate = QStringLiteral("US$ Rate ") + rep::displayText(cross, QStringLiteral("###,###,##0.####"));
    } else if (current) {
        rate = QStringLiteral("US$ Rate ") + rep::displayText(c.c3crossrate, QStringLiteral("###,###,##0.####"));
    }
    // This is wording only. No employee is left out here, as open() lists whatever walkRunRows
    // hands over, so the text is true only if the rows were selected by the same choice.
    const QString staff = commonrun().boxes.boxes.cmball == QLatin1String("Yes") ? QStringLiteral("Includes Employees with Zero PAYE")
                                                                                : QStringLiteral("Only Printed Staff paying PAYE");
    std::vector<WorkColumn> cols = employeeColumns(false);
    // The columns do not follow the field numbers: the total without AIDS is p5amt5, its AIDS part
    // p5amt3 and the full total p5amt4.
    cols.insert(cols.end(), {payeWorkText("tinno", "Tin Number", "m1tinno"), amount("excl", QStringLiteral("PAYE excl Aids"), "p6btotal1"),
                             amount("aids", QStringLiteral("AIDS"), "p6btotal2"), amount("paye", QStringLiteral("PAYE"), "p6total1"),
                             amount("adjexcl", QStringLiteral("Adj excl Aids"), "p6total2"), amount("adjaids", QStringLiteral("Adj AIDS"), "p5amt1"),
                             amount("adj", QStringLiteral("Adjustment"), "p5amt2"), amount("totexcl", QStringLiteral("Total excl Aids"), "p5amt5"),
                             amount("totaids", QStringLiteral("Total AIDS"), "p5amt3"), amount("total", QStringLiteral("Total"), "p5amt4")});
    return runListing(QStringLiteral("Tqvqdyusdpaye"), QStringLiteral("YTD PAYE Both Currencies"), QStringLiteral("YTD PAYE Both Currencies"), cols,
                      [](int) { return true; }, [&](rep::Layout& l) {
                          // Replaces the general title in the page heading with the one currency
                          // and the current or YTD wording of this run.
                          payeWorkSetCaption(l, QStringLiteral("qrlhead"), heading);
                          payeWorkSetCaption(l, QStringLiteral("qrlcaption"), rate.isEmpty() ? staff : staff + QStringLiteral("   ") + rate);
                      });
}

// The currency choice shapes the report: "B" lists each currency with its AIDS part, N converts to
// ZWG, and any other value converts to US$. printsalary and printstaffnopaye are read as they
// stand, unlike in print3paye, which sets the salary flag itself, so they have to be set before
// the call.
bool prepytdpayeboth()
{
    const Context& c = ctx();
    ReportVars& r = repvars();
    const bool current = c.callmode == QLatin1String("C");
    const QString choice = request().currencychoice;
    r.headingmode = N;
    QString rate;
    if (current) {
        rate = QStringLiteral("US$ Rate ") + rep::displayText(c.c3crossrate, QStringLiteral("##,###,##0.####"));
    } else if (c.fromperiod == c.toperiod) {
        const double cross = dm().ibquorin
                                 .scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                         {c.c2comp, c.viewyear, c.toperiod})
                                 .toDouble();
        rate = QStringLiteral("US$ Rate ") + rep::displayText(cross, QStringLiteral("##,###,##0.####"));
    }
    const QString staff = r.printstaffnopaye == N ? QStringLiteral("Only Printed Staff paying PAYE") : QStringLiteral("Includes Employees with Zero PAYE");
    // The US$ salary needs both flags: with printsalary off, q1flag25 alone shows nothing.
    const bool salary = r.printsalary == Y, usdSalary = salary && c.q1flag25 == Y;
    std::vector<WorkColumn> cols = employeeColumns(false);
    cols.insert(cols.end(), {payeWorkText("grade", "Grade", "m1grade"), payeWorkText("idno", "ID No", "m1idno"), payeWorkText("tinno", "Tin Number", "m1tinno")});
    QString title;
    // The choice also changes what the total fields mean. Under "B" p6total1 is the ZWG AIDS and
    // p6total2 the ZWG PAYE without it; otherwise they are the converted amount and the combined
    // total. p6btotal1 and p6btotal2 are the ZWG and US$ PAYE either way.
    if (choice == QLatin1String("B")) {
        title = QStringLiteral("Current PAYE Both Currencies");
        cols.insert(cols.end(), {amount("zwgexcl", QStringLiteral("ZWG Excl Aids"), "p6total2"), amount("zwgaids", QStringLiteral("ZWG Aids"), "p6total1"),
                                 amount("zwgpaye", QStringLiteral("ZWG PAYE"), "p6btotal1"), amount("usdexcl", QStringLiteral("US$Excl Aids"), "p5amt8"),
                                 amount("usdaids", QStringLiteral("US$ Aids"), "p5amt3"), amount("usdpaye", QStringLiteral("US$ PAYE"), "p6btotal2")});
    } else {
        title = current ? QStringLiteral("Current PAYE Both Currencies") : QStringLiteral("YTD PAYE Both Currencies");
        // The amount converted is in the currency opposite to the total: choice N gives "US$
        // Converted" beside "Total in ZWG".
        const bool zwg = choice == N;
        cols.insert(cols.end(), {amount("zwgpaye", QStringLiteral("ZWG PAYE"), "p6btotal1"), amount("usdpaye", QStringLiteral("US$ PAYE"), "p6btotal2"),
                                 amount("converted", zwg ? QStringLiteral("US$ Converted") : QStringLiteral("ZWG Converted"), "p6total1"),
                                 amount("total", zwg ? QStringLiteral("Total in ZWG") : QStringLiteral("Total in US$"), "p6total2")});
    }
    // Added after the branch so that the salaries come last under every choice. They have separate
    // groups because the US$ one depends on a further flag.
    cols.insert(cols.end(), {amount("zwgsalary", QStringLiteral(" ZWG Salary"), "p5amt1", 2), amount("usdsalary", QStringLiteral("US$ Salary"), "p5amt2", 3)});
    const QString money = QStringLiteral("Converted to ") + (choice == N ? QStringLiteral("ZWG") : QStringLiteral("US$"));
    return runListing(QStringLiteral("Tqvqdyusdpaye"), title, title, cols,
                      [=](int g) { return g == 0 || (g == 2 && salary) || (g == 3 && usdSalary); }, [&](rep::Layout& l) {
                          // The caption grows from left to right, and the rate and the TIN are
                          // added only when there is something to show, so no label is left
                          // without a value. The lambda borrows local variables, which is sound
                          // because runListing calls it before returning.
                          QString line = staff + QStringLiteral("   ") + money;
                          if (!rate.isEmpty())
                              line += QStringLiteral("   ") + rate;
                          if (!c.q1tinnumber.trimmed().isEmpty())
                              line += QStringLiteral("   TIN ") + c.q1tinnumber.trimmed();
                          payeWorkSetCaption(l, QStringLiteral("qrlcaption"), line);
                          if (current)
                              payeWorkSetCaption(l, QStringLiteral("qrlyear"), QString());
                      });
}

} // namespace qv
