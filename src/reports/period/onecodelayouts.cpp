/*
 * Prints a report on one allowance (report number 5) or one deduction, for the current period or a
 * range of periods, with a line per employee under his pay point. reportno and callmode in the
 * context choose the columns, title, queries and source fields, so both must be set before the
 * form is created and stay unchanged until the output. The layouts hold more columns than one run
 * needs: preponecode() hides the unwanted ones, closes the gaps on the spreadsheet, loads the
 * rows, sends the report out and then frees the form.
 */
#include "reports/period/onecodelayouts.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/masterfile/masterfilereports.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::kMoney;
using reportshared::kSheetMoney;
using reportshared::kCount;

// open() appends its values by position in this order, and the column tables refer to the names.
// Some values serve one layout: sheetnumber the spreadsheet of the current allowance, fullname the
// printed deduction by period.
const QStringList kOneCodeFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"),  QStringLiteral("name"),
                                 QStringLiteral("first"),  QStringLiteral("qty"),     QStringLiteral("amount"),  QStringLiteral("local"),
                                 QStringLiteral("usd"),    QStringLiteral("grade"),   QStringLiteral("idno"),    QStringLiteral("policy"),
                                 QStringLiteral("cost"),   QStringLiteral("costdesc"), QStringLiteral("worked"), QStringLiteral("start"),
                                 QStringLiteral("salary"), QStringLiteral("rate"),    QStringLiteral("years"),   QStringLiteral("sheetnumber"),
                                 QStringLiteral("fullname")};

// One column of a layout: its heading, the field of the detail line and, for money, the totals.
struct OneCodeColumn {
    // On the spreadsheet the prefixes are qreh, qred and qres. The preparer puts the same names
    // together to hide or move a column, so renaming one here means changing it there.
    const char* name;   // the element names: qrh<name>, qrd<name>, qrg<name>, qrs<name>
    const char* head;
    const char* field;
    // Used by the printed layout; the spreadsheet's tables leave both at 0, because that layout
    // places its columns by counting.
    double left, width;
    // money gives number format and, on paper, right alignment; summed adds the totals. Salary and
    // rate are money without summed, so they get no total.
    bool money, summed;
};

// The printed line by report: number, surname and first name, then the code's own columns.
// Report 5: the long-service columns (worked date, start date, salary, rate, years), the quantity,
// the single amount or, for a code paid in both currencies, the local and the US$ amounts.
// Report 6: grade, ID number, the amount, the policy number and the cost centre.
// Report 6 by period: number, ID number, grade, the full name and the amount (with the policy and
// cost-centre columns as on the current report).
std::vector<OneCodeColumn> oneCodePrintedColumns(bool allow, bool current)
{
    // This set brings its own number and name columns and starts at 0, whereas the other two start
    // at 262, to the right of the fixed columns that oneCodePrintedLayout() adds.
    if (!allow && !current)
        return {{"number", "Number", "number", 0, 44, false, false},   {"idno", "ID Number", "idno", 46, 90, false, false},
                {"grade", "Grade", "grade", 138, 50, false, false},     {"fullname", "Name", "fullname", 190, 200, false, false},
                {"amount", "Amount", "amount", 392, 84, true, true},    {"policy", "Policy No", "policy", 482, 90, false, false},
                {"cost", "Cost", "cost", 576, 40, false, false},        {"costdesc", "Cost Centre", "costdesc", 618, 150, false, false}};
    // Amount and local amount share the place from 612 to 696, which works because preponecode()
    // shows one or the other and not both. The US$ amount follows at 698.
    if (allow)
        return {{"worked", "Worked", "worked", 262, 56, false, false},   {"start", "Start", "start", 320, 56, false, false},
                {"salary", "Salary", "salary", 378, 70, true, false},    {"rate", "Rate", "rate", 450, 56, true, false},
                {"years", "Years", "years", 508, 30, false, false},      {"qty", "Quantity", "qty", 540, 70, true, true},
                {"amount", "Amount", "amount", 612, 84, true, true},     {"local", "ZWG Amount", "local", 612, 84, true, true},
                {"usd", "US$ Amount", "usd", 698, 84, true, true}};
    return {{"grade", "Grade", "grade", 262, 50, false, false},     {"idno", "ID Number", "idno", 314, 90, false, false},
            {"amount", "Amount", "amount", 406, 84, true, true},    {"policy", "Policy No", "policy", 496, 90, false, false},
            {"cost", "Cost", "cost", 590, 40, false, false},        {"costdesc", "Cost Centre", "costdesc", 632, 150, false, false}};
}

rep::LayoutPtr oneCodePrintedLayout(const QString& title, bool allow, bool current)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = title;
    l->page.landscape();
    // Six bands are added, and the references to them are used up to the loop at the end; staying
    // within the reserve keeps the bands from moving.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 170)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 175, 0, title, 300)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 0, QStringLiteral("Version"), 160)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 170)).bold();
    // Stays empty until preponecode() writes the code's number and name here; the currency line
    // qrlusd below is filled there too.
    h.add(Element::label(QStringLiteral("qrlcode"), 175, 14, QString(), 300));
    h.add(Element::label(QStringLiteral("qrldate"), width - 160, 14, QStringLiteral("Pay Date"), 160)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 170));
    h.add(Element::label(QStringLiteral("qrlusd"), 175, 28, QString(), 300));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 160, 28, QStringLiteral("Pay Updates"), 160)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 170));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 160, 42, QStringLiteral("Page Number "), 160);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 90, 2, QStringLiteral("pptdesc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 18);
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees"), 50));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 50, 2, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 120, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees"), 50));
    s.add(Element::count(QStringLiteral("qrcempcount"), 50, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 120, 2, QStringLiteral("Company Totals"), 100)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(30, QLatin1Char('*')) + kEndOfReport + QString(30, QLatin1Char('*')), width))
        .centre();

    // The deduction by period has number and name columns in its own set. Adding these for it too
    // would give two items named qrhnumber and two named qrdnumber in the same place.
    if (allow || current) {
        ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 0, QStringLiteral("Number"), 44));
        ch.add(Element::label(QStringLiteral("qrhname"), 46, 0, QStringLiteral("Name"), 110));
        ch.add(Element::label(QStringLiteral("qrhfirst"), 158, 0, QStringLiteral("First Name"), 100));
        d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 44));
        d.add(Element::text(QStringLiteral("qrdname"), 46, 0, QStringLiteral("name"), 110));
        d.add(Element::text(QStringLiteral("qrdfirst"), 158, 0, QStringLiteral("first"), 100));
    }
    for (const OneCodeColumn& c : oneCodePrintedColumns(allow, current)) {
        const QString name = QLatin1String(c.name), field = QLatin1String(c.field);
        Element& head = ch.add(Element::label(QStringLiteral("qrh") + name, c.left, 0, QLatin1String(c.head), c.width));
        if (c.money)
            head.right();
        if (c.money)
            d.add(Element::number(QStringLiteral("qrd") + name, c.left, 0, field, kMoney, c.width)).right();
        else
            d.add(Element::text(QStringLiteral("qrd") + name, c.left, 0, field, c.width));
        // Totals take the column's own place, so the sums of amount and local amount overlap as
        // well; the preparer switches them along with their columns.
        if (c.summed) {
            gf.add(Element::sum(QStringLiteral("qrg") + name, c.left, 2, field, kMoney, c.width)).right();
            s.add(Element::sum(QStringLiteral("qrs") + name, c.left, 2, field, kMoney, c.width)).right();
        }
    }
    return l;
}

// The spreadsheet's columns after the pay point, number and names: the amount before the quantity,
// so a code without quantities leaves no gap between columns; then the two currencies' amounts and
// the master's columns. A hidden column leaves no cell.
std::vector<OneCodeColumn> oneCodeSheetColumns(bool allow, bool current)
{
    if (allow) {
        std::vector<OneCodeColumn> cols{{"amount", "Amount", "amount", 0, 0, true, true},
                                        {"qty", "Quantity", "qty", 0, 0, true, true},
                                        {"local", "ZWG Amount", "local", 0, 0, true, true},
                                        {"usd", current ? "US$ Amount" : "US$ Amt", "usd", 0, 0, true, true}};
        // preponecode() shows the five columns from worked to years just for the long-service
        // code; grade is not switched there and stays on this spreadsheet.
        if (current) {
            cols.push_back({"grade", "Grade", "grade", 0, 0, false, false});
            cols.push_back({"worked", "Worked", "worked", 0, 0, false, false});
            cols.push_back({"start", "Start Date", "start", 0, 0, false, false});
            cols.push_back({"salary", "Salary", "salary", 0, 0, true, false});
            cols.push_back({"rate", "Rate", "rate", 0, 0, true, false});
            cols.push_back({"years", "Years", "years", 0, 0, false, false});
        }
        return cols;
    }
    return {{"amount", "Amount", "amount", 0, 0, true, true}, {"grade", "Grade", "grade", 0, 0, false, false},
            {"idno", "ID Number", "idno", 0, 0, false, false}, {"policy", "Policy No", "policy", 0, 0, false, false},
            {"cost", "Cost Centre", "cost", 0, 0, false, false}, {"costdesc", "Desc", "costdesc", 0, 0, false, false}};
}

// Lays the cells out 50 wide, with an item's left edge standing for its column: five fixed columns
// at 0 to 200, then the code's own from 250. These later positions are provisional, since
// preponecode() moves the shown columns together, using the same 5 and 50.
rep::LayoutPtr oneCodeSheetLayout(const QString& title, bool allow, bool current)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = title;
    // The four bands below use up this reserve, so a fifth needs a larger one to keep the
    // references valid.
    l->bands.reserve(4);
    const double w = 50;
    auto x = [w](int column) { return double(column) * w; };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Quorin"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, title, w));
    t.add(Element::label(QStringLiteral("qrecode"), x(5), 0, QString(), w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(6), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(7), 0, now, w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(8), 0, time, w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    const char* const heads[] = {"Pay Point", "Desc", "Number", "Name", "First Name"};
    // The current allowance leaves the number of a line without an amount blank.
    const char* const fields[] = {"ppt", "pptdesc", allow && current ? "sheetnumber" : "number", "name", "first"};
    for (int i = 0; i < 5; ++i) {
        hb.add(Element::label(QStringLiteral("qreh%1").arg(i), x(i), 0, QString::fromLatin1(heads[i]), w));
        d.add(Element::text(QStringLiteral("qred%1").arg(i), x(i), 0, QLatin1String(fields[i]), w));
    }
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    s.add(Element::label(QStringLiteral("qredash3"), x(3), 0, QStringLiteral("-----"), w));
    s.add(Element::label(QStringLiteral("qredash4"), x(4), 0, QStringLiteral("-----"), w));
    int column = 5;
    for (const OneCodeColumn& c : oneCodeSheetColumns(allow, current)) {
        const QString name = QLatin1String(c.name), field = QLatin1String(c.field);
        hb.add(Element::label(QStringLiteral("qreh") + name, x(column), 0, QLatin1String(c.head), w));
        if (c.money)
            d.add(Element::number(QStringLiteral("qred") + name, x(column), 0, field, kSheetMoney, w));
        else
            d.add(Element::text(QStringLiteral("qred") + name, x(column), 0, field, w));
        if (c.summed)
            s.add(Element::sum(QStringLiteral("qres") + name, x(column), 0, field, kSheetMoney, w));
        ++column;
    }
    return l;
}

// What the code's own record says about it. The defaults stand when no record is found: the report
// then still goes out, with the number and no name in its heading.
struct CodeFacts {
    int code = 0;
    QString name, type, money;
    double rate = 0;
};

CodeFacts chosenCode()
{
    const Context& c = ctx();
    CodeFacts f;
    const bool allow = c.reportno == 5;
    f.code = allow ? c.allowcode : c.dedncode;
    // Over the current period the US$ twin of a code is read under the code itself (as the run does).
    if (allow && f.code > 220 && c.callmode == QLatin1String("C"))
        f.code -= 220;
    // Both statements return four columns in the same order, the deduction's filling type and rate
    // with '' and 0, so that the reading below serves both.
    QSqlQuery q = allow ? dm().ibquorin.exec(QStringLiteral("select a1desc, a1type, a1nstflag, a1bigrate from qvallow where a1comp = ? and a1allow = ?"),
                                             {c.c2comp, f.code})
                        : dm().ibquorin.exec(QStringLiteral("select d1desc, '', d1nstflag, 0 from qvdedn where d1comp = ? and d1dedn = ?"),
                                             {c.c2comp, f.code});
    if (q.next()) {
        f.name = q.value(0).toString().trimmed();
        f.type = q.value(1).toString().trimmed();
        f.money = q.value(2).toString().trimmed();
        f.rate = q.value(3).toDouble();
    }
    return f;
}

} // namespace

// Names the pay-master fields that hold the run's amount and, second, its quantity. Deductions
// have no quantity, and their empty name makes open() store 0. A callmode other than "C" counts as
// by period, here and in the title.
OneCodeColumns oneCodeColumns(int reportno, const QString& callmode)
{
    const bool current = callmode == QLatin1String("C");
    if (reportno == 5)
        return current ? OneCodeColumns{QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2")}
                       : OneCodeColumns{QStringLiteral("p5amt1"), QStringLiteral("p5amt2")};
    return {QStringLiteral("p6btotal1"), QString()};
}

QString oneCodeTitle(int reportno, const QString& callmode)
{
    const bool current = callmode == QLatin1String("C");
    if (reportno == 5)
        return current ? QStringLiteral("Specific Current Allowance") : QStringLiteral("Specific Allowance by Period");
    return current ? QStringLiteral("Current Specific Deduction") : QStringLiteral("Specific Deduction by Period");
}

// A rate other than 0 is enough; without a rate the type must be "C" or "L". So an allowance of
// type "O" with rate 0 has no quantity column, and with rate 1.5 it has one.
bool oneCodeShowsQuantity(int reportno, const QString& type, double rate)
{
    return reportno == 5 && (rate != 0 || type == QLatin1String("C") || type == QLatin1String("L"));
}

// Three decimals for codes 7 and 8 and types "C" and "L", two for the rest: 12.5 reads 12.500 or
// 12.50. The code comes from chosenCode(), so allowance 227 on a current run counts as 7.
QString oneCodeQuantityMask(int code, const QString& type)
{
    return code == 7 || code == 8 || type == QLatin1String("C") || type == QLatin1String("L") ? QStringLiteral("###,###,##0.000")
                                                                                                : QStringLiteral("###,###,##0.00");
}

// Reads the report number and the period kind from the context at this moment. preponecode() reads
// them again to decide what to show, so the two must agree, or it would look for items that the
// layouts were not built with.
OneCodeForm::OneCodeForm(const QString& className) : LayoutForm(className)
{
    const Context& c = ctx();
    const QString title = oneCodeTitle(c.reportno, c.callmode);
    const bool allow = c.reportno == 5, current = c.callmode == QLatin1String("C");
    QuickRep1 = oneCodePrintedLayout(title, allow, current);
    QuickRep2 = oneCodeSheetLayout(title, allow, current);
}

namespace {

// What the line of an employee shows beside the run's amount, read for the company with one
// statement each (keyed by the stored number, the server's right padding dropped).
struct OneCodeExtras {
    // An employee with no record in qvmaster gets these defaults, hence blanks and zeros on his
    // line rather than no line.
    struct Master {
        QString grade, idno, cost, worked, start;
        double salary = 0, rate = 0;
    };
    QHash<QString, Master> master;
    // policy is keyed by employee like master, costdesc by the trimmed cost centre code.
    QHash<QString, QString> policy, costdesc;
    QHash<QString, std::pair<double, double>> currencies;   // local and US$ amounts of the code
};

// Runs a few company-wide statements instead of a set per employee and leaves the matching to the
// hashes. The code passed in is the one from chosenCode(), with the 220 already taken off where
// that applies.
OneCodeExtras oneCodeExtras(int code, bool allow, bool current)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    OneCodeExtras x;
    QSqlQuery m = db.exec(QStringLiteral("select m1number, m1grade, m1idno, m1cost, m1salary, m1rate from qvmaster where m1comp = ?"), {c.c2comp});
    while (m.next()) {
        OneCodeExtras::Master& r = x.master[reportshared::numberKey(m.value(0))];
        r.grade = m.value(1).toString().trimmed();
        r.idno = m.value(2).toString().trimmed();
        r.cost = m.value(3).toString().trimmed();
        r.salary = m.value(4).toDouble();
        r.rate = m.value(5).toDouble();
    }
    QSqlQuery d = db.exec(QStringLiteral("select d3number, d3worked, d3start from qvdates where d3comp = ?"), {c.c2comp});
    while (d.next()) {
        // Dates are added to entries made by the master loop, which therefore has to run first.
        // find() is used and not [], so a dates record without a master record creates no entry.
        const auto it = x.master.find(reportshared::numberKey(d.value(0)));
        if (it == x.master.end())
            continue;
        it->worked = d.value(1).toString().trimmed();
        it->start = d.value(2).toString().trimmed();
    }
    QSqlQuery p = db.exec(QStringLiteral("select p6number, p6policy from qvpersonal where p6comp = ?"), {c.c2comp});
    while (p.next())
        x.policy.insert(reportshared::numberKey(p.value(0)), p.value(1).toString().trimmed());
    QSqlQuery k = db.exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {c.c2comp});
    while (k.next())
        x.costdesc.insert(k.value(0).toString().trimmed(), k.value(1).toString().trimmed());
    // For deductions the hash stays empty. Grouping by number yields one pair of sums per
    // employee; by period the sums cover fromperiod to toperiod, both included, within viewyear
    // alone, so one range cannot cross a year end.
    if (allow) {
        QSqlQuery a = current ? db.exec(QStringLiteral("select e2number, sum(e2rtgsamt), sum(e2ntsamt) from qvearn where e2comp = ? and "
                                                       "e2allow = ? and e2amt <> 0 group by e2number"),
                                        {c.c2comp, code})
                              : db.exec(QStringLiteral("select y1number, sum(y1rtgsamt), sum(y1nstamt) from qvytdallow where y1comp = ? and "
                                                       "y1year = ? and y1period >= ? and y1period <= ? and y1allow = ? and y1amt <> 0 "
                                                       "group by y1number"),
                                        {c.c2comp, c.viewyear, c.fromperiod, c.toperiod, code});
        while (a.next())
            x.currencies.insert(reportshared::numberKey(a.value(0)), {a.value(1).toDouble(), a.value(2).toDouble()});
    }
    return x;
}

// Completed years of service from the start date to the end of the viewed year.
QString oneCodeServiceYears(const QString& start)
{
    // A blank or differently written date is not valid and gives an empty text instead of a
    // number.
    const QDate from = QDate::fromString(start, QStringLiteral("dd/MM/yyyy"));
    if (!from.isValid())
        return QString();
    // The count runs to 31 December of viewyear, not to today: a start on 15/03/2010 with 2020
    // viewed gives 10.
    return QString::number(completedYears(from, QDate(ctx().viewyear, 12, 31)));
}

} // namespace

// Walks the pay points of the run's list and, under each, the whole pay-master view, which keeps a
// pay point's lines together for the group. cols and code must belong to the same report as the
// layouts: the single amount comes from the field named in cols, the two currency amounts are read
// by code.
void OneCodeForm::open(const OneCodeColumns& cols, int code)
{
    const Context& c = ctx();
    const bool allow = c.reportno == 5, current = c.callmode == QLatin1String("C");
    const OneCodeExtras x = oneCodeExtras(code, allow, current);
    auto rows = std::make_unique<rep::MemoryRows>(kOneCodeFields);
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString pptcode = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (pm.first(); !pm.eof(); pm.next()) {
            // The view is read from the start for each pay point, so this test picks out its
            // employees. Besides company and pay point the row needs "Y" in p5fmedaid; a row
            // without it gets no line.
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != pptcode
                || pm.field(QStringLiteral("p5fmedaid")).asString().trimmed() != QLatin1String("Y"))
                continue;
            // The key keeps leading blanks, as the lookups were stored with them; the trimmed
            // number is for display and would miss such employees in the hashes.
            const QString key = reportshared::numberKey(pm.field(QStringLiteral("p5number")).asString());
            const QString number = key.trimmed();
            const OneCodeExtras::Master m = x.master.value(key);
            const std::pair<double, double> money = x.currencies.value(key, {0.0, 0.0});
            const double amount = pm.field(cols.amount).asFloat();
            // The values follow kOneCodeFields one by one. Near the end, an amount of 0 leaves
            // sheetnumber empty, and the full name is trimmed once more as a whole so that a
            // missing first name leaves no leading blank.
            rows->append({pptcode, desc, number, pm.field(QStringLiteral("p5name")).asString().trimmed(),
                          pm.field(QStringLiteral("p5firstname")).asString().trimmed(),
                          cols.quantity.isEmpty() ? 0.0 : pm.field(cols.quantity).asFloat(), amount, money.first, money.second, m.grade,
                          m.idno, x.policy.value(key), m.cost, x.costdesc.value(m.cost), m.worked, m.start, m.salary, m.rate,
                          oneCodeServiceYears(m.start), amount == 0 ? QString() : number,
                          (pm.field(QStringLiteral("p5firstname")).asString().trimmed() + QLatin1Char(' ')
                           + pm.field(QStringLiteral("p5name")).asString().trimmed())
                              .trimmed()});
        }
    }
    // The form owns the rows through cursors_, and the layouts just point to them. An earlier set
    // is freed here, so both pointers are renewed straight after the new set is stored.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

int OneCodeForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

OneCodeForms& onecodeforms() { return currentSession().kept<OneCodeForms>(); }

// Two conditions must meet. The mode has to be "C", or "E" with q1flag25 at "Y"; and the code has
// to be of type "C" with q1flag34 at "Y", or of type "O" with money "B". Mode "E" with q1flag25 at
// "N" gives false whatever the code.
bool oneCodeInBothCurrencies(const QString& mode, const QString& type, const QString& money)
{
    const Context& c = ctx();
    const bool twoModes = (c.q1flag25.trimmed() == QLatin1String("Y") && mode == QLatin1String("E")) || mode == QLatin1String("C");
    return twoModes && ((type == QLatin1String("C") && c.q1flag34.trimmed() == QLatin1String("Y"))
                        || (type == QLatin1String("O") && money == QLatin1String("B")));
}

// The test for a value above 0 keeps an unset p7longaward from matching a code of 0.
bool oneCodeIsLongService(int code)
{
    const Context& c = ctx();
    return c.p7flag12.trimmed() == QLatin1String("Y") && c.p7longaward > 0 && code == c.p7longaward;
}

// Expects the form that openSpec() put into the session's holder and returns false without one.
// Items are shown or hidden before the spreadsheet columns are moved, and the rows are loaded
// before a layout is selected for output.
bool preponecode()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    OneCodeForms& forms = onecodeforms();
    OneCodeForm* form = forms.form.get();
    if (!form)
        return false;
    const rep::LayoutPtr& p = form->QuickRep1;
    const rep::LayoutPtr& e = form->QuickRep2;
    const CodeFacts f = chosenCode();
    const bool allow = c.reportno == 5;
    QString caption = (allow ? QStringLiteral("Allowance Code ") : QStringLiteral("Deduction Code ")) + QString::number(f.code)
                      + QLatin1Char(' ') + f.name;
    // A current allowance also names its currency: "Y" gives US$, "B" both, and the rest, an empty
    // flag included, ZWG.
    if (allow && c.callmode == QLatin1String("C"))
        caption += f.money == QLatin1String("Y") ? QStringLiteral(" - US$") : f.money == QLatin1String("B") ? QStringLiteral(" - Both Currencies")
                                                                                                           : QStringLiteral(" - ZWG");
    p->element(QStringLiteral("qrlcode")).caption = caption;
    // The spreadsheet of the current deduction heads its code without the word.
    e->element(QStringLiteral("qrecode")).caption = allow || c.callmode != QLatin1String("C")
                                                        ? caption
                                                        : QStringLiteral("Code ") + QString::number(f.code) + QLatin1Char(' ') + f.name;
    prepconvcaption();
    p->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    const bool qty = oneCodeShowsQuantity(c.reportno, f.type, f.rate);
    const QString mask = oneCodeQuantityMask(f.code, f.type);
    // Deduction layouts have no quantity items, yet the same loops run for them; here and below
    // the code relies on show() accepting a name that the layout does not have.
    for (const char* item : {"qrhqty", "qrdqty", "qrgqty", "qrsqty"})
        p->show(QLatin1String(item), qty);
    for (const char* item : {"qrehqty", "qredqty", "qresqty"})
        e->show(QLatin1String(item), qty);
    // The decimals are set on the printed items; the spreadsheet keeps kSheetMoney. The null test
    // is for deductions, whose layout has no quantity to find.
    for (const char* item : {"qrdqty", "qrgqty", "qrsqty"})
        if (rep::Element* at = p->findElement(QLatin1String(item)))
            at->mask = mask;
    // A code paid in both currencies shows its local and its US$ amount instead of the one amount.
    const bool both = allow && oneCodeInBothCurrencies(c.p7flag122.trimmed(), f.type, f.money);
    for (const char* column : {"amount", "local", "usd"}) {
        const bool on = QLatin1String(column) == QLatin1String("amount") ? !both : both;
        for (const char* prefix : {"qrh", "qrd", "qrg", "qrs"})
            p->show(QLatin1String(prefix) + QLatin1String(column), on);
        for (const char* prefix : {"qreh", "qred", "qres"})
            e->show(QLatin1String(prefix) + QLatin1String(column), on);
    }
    // The long-service allowance's dates, salary, rate and years of service.
    const bool longservice = allow && c.callmode == QLatin1String("C") && oneCodeIsLongService(f.code);
    for (const char* column : {"worked", "start", "salary", "rate", "years"}) {
        for (const char* prefix : {"qrh", "qrd"})
            p->show(QLatin1String(prefix) + QLatin1String(column), longservice);
        for (const char* prefix : {"qreh", "qred"})
            e->show(QLatin1String(prefix) + QLatin1String(column), longservice);
    }
    // The deduction's policy number with "Print Funeral Policy No", its cost centre with "Print
    // Cost Centre".
    const CommonRun& run = commonrun();
    // Go by the use of these flags, not by their names: here salaryflag switches the policy number
    // and aidsflag the cost centre. For allowances both stay off.
    const bool policy = !allow && run.salaryflag == QLatin1String("Y");
    const bool costs = !allow && run.aidsflag == QLatin1String("Y");
    for (const char* prefix : {"qrh", "qrd"}) {
        p->show(QLatin1String(prefix) + QLatin1String("policy"), policy);
        p->show(QLatin1String(prefix) + QLatin1String("cost"), costs);
        p->show(QLatin1String(prefix) + QLatin1String("costdesc"), costs);
    }
    for (const char* prefix : {"qreh", "qred"}) {
        e->show(QLatin1String(prefix) + QLatin1String("policy"), policy);
        e->show(QLatin1String(prefix) + QLatin1String("cost"), costs);
        e->show(QLatin1String(prefix) + QLatin1String("costdesc"), costs);
    }
    // The spreadsheet's shown columns side by side: a hidden one leaves no empty cell between them.
    int column = 5;
    // Counting starts at 5, after the fixed columns, and hidden headings are skipped, so the
    // show() calls must come first. With both currencies and no quantity, local moves from 350 to
    // 250 and US$ from 400 to 300. The inner null test is needed because a column without a total
    // has no qres item.
    for (const OneCodeColumn& k : oneCodeSheetColumns(allow, c.callmode == QLatin1String("C"))) {
        const QString name = QLatin1String(k.name);
        rep::Element* head = e->findElement(QStringLiteral("qreh") + name);
        if (!head || !head->enabled)
            continue;
        for (const char* prefix : {"qreh", "qred", "qres"})
            if (rep::Element* at = e->findElement(QLatin1String(prefix) + name))
                at->left = 50.0 * column;
        ++column;
    }
    r.headingmode = QStringLiteral("N");
    // Passes f.code and not the context's code, so that the currency amounts belong to the code
    // named in the heading.
    form->open(oneCodeColumns(c.reportno, c.callmode), f.code);
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(e);
    else
        form->selectPrinted(p, QStringLiteral("dtbppt"));
    // Output comes before the reset, since the form owns the rows; p and e refer to its members
    // and must not be used afterwards.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

namespace {
bool openSpec(const char* className)
{
    onecodeforms().form = std::make_unique<OneCodeForm>(QLatin1String(className));
    return preponecode();
}
} // namespace

// The four openers differ just in the class name they pass. They do not set reportno or callmode,
// so the caller has to have set both to fit the report.
bool printcurrallow() { return openSpec("Tqvqjcearn"); }
bool printytdallow() { return openSpec("Tqvqjytdallow"); }
bool printcurrdedn() { return openSpec("Tqvqjcdedn"); }
bool printytddedn() { return openSpec("Tqvqjytddedn"); }

} // namespace qv
