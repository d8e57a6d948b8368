/*
 * Prints the NSSA deductions, P4 and WCIF breakdown reports from the employees that walkNssa
 * returns. The database work runs in one transaction: it clears the company's print marks, loads
 * council percentages and pay points, turns the walked employees into print rows stored in
 * qvpmaster, and writes the pay points' counts and WCIF to qvppt. After the commit the rows held
 * in memory are sorted, put into a row source and rendered. The layout follows from the report
 * number and currency, and its captions are filled afterwards by element name, so the names built
 * in nssaLayout and those used in runNssaPrint must agree.
 */
#include "returns/nssa/nssadeductions.h"

#include "common/amounts.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "returns/returntext.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace qv::nssa {

using rep::BandKind;
using rep::Element;

namespace {

using returns::is;

// The mask of the amount columns in the forms other than the deductions form, which takes its mask
// from the options. The WCIF totals line uses it in that form too.
const QString kMoney = QStringLiteral("##,###,###,##0.00");

// The fields of a printed row, as the print-work row holds them.
const QStringList kFields{
    QStringLiteral("ppt"),     QStringLiteral("pptdesc"), QStringLiteral("pptnssa"), QStringLiteral("number"),  QStringLiteral("surname"),
    QStringLiteral("first"),   QStringLiteral("fullname"), QStringLiteral("nec"),    QStringLiteral("nssano"),  QStringLiteral("idno"),
    QStringLiteral("birth"),   QStringLiteral("start"),   QStringLiteral("end"),     QStringLiteral("age"),     QStringLiteral("star"),
    QStringLiteral("amt1"),    QStringLiteral("amt2"),    QStringLiteral("amt3"),    QStringLiteral("amt4"),    QStringLiteral("amt5"),
    QStringLiteral("amt6"),    QStringLiteral("amt7"),    QStringLiteral("amt9"),    QStringLiteral("amt10"),   QStringLiteral("total1"),
    QStringLiteral("total2"),  QStringLiteral("btotal1"), QStringLiteral("btotal2"), QStringLiteral("paying"),  QStringLiteral("pptpayable"),
    QStringLiteral("pptusdpayable"), QStringLiteral("due")};

// One employee's figures on their way to both qvpmaster and the layout. What an amt slot holds
// depends on the report: amt[1] is the employee NSSA in the deductions and P4 forms but a net
// salary in the breakdown, so read a slot together with the column list of its form.
struct PrintRow {
    QString ppt, number, surname, first, nec, nssano, idno, birth, start, end, period, star;
    int age = 0;
    long double amt[11]{};   // p5amt1..p5amt10 (index 8 unused)
    long double total1 = 0, total2 = 0, btotal1 = 0, btotal2 = 0;
    bool paying = false;
};

// A council's WCIF percentage is held as a number per hundred, so amounts are multiplied by it and
// then divided by 100.
struct Council {
    QString code, name;
    long double percent = 0;
};

// Description and NSSA number are loaded before the walk, the sums grow while employees are
// handled, and the two payable amounts are worked out only after the last employee. The WCIF
// salary is kept per council as well as in total, because each council has its own percentage.
struct PayPoint {
    QString desc, nssa;
    int paying = 0, printed = 0;
    long double wcif = 0, usdWcif = 0, payable = 0, usdPayable = 0;
    std::map<QString, std::pair<long double, long double>> byCouncil;   // council -> local, US$ WCIF salary
    bool first = true;   // the next printed row is the pay point's first
};

// Age in completed years: the difference of the years, less one while the birthday is still to
// come. Born 15/06/1960, a person is 63 on 14/06/2024 and 64 a day later. A date that is not
// dd/MM/yyyy gives 0, and so does a birth after the other date.
int ageAt(const QString& birth, const QString& on)
{
    const QDate b = QDate::fromString(birth.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate d = QDate::fromString(on.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!b.isValid() || !d.isValid())
        return 0;
    int years = d.year() - b.year();
    if (d.month() < b.month() || (d.month() == b.month() && d.day() < b.day()))
        --years;
    return years < 0 ? 0 : years;
}

// One printed column. The field must be one of kFields. The name makes the element names, "qrh"
// for the heading and "qrd" for the detail, by which captions are changed later, so renaming a
// column here also means changing those lookups.
struct Column {
    const char* name;
    const char* field;
    const char* head;
    double width;
    bool money;
};

// Basic is the shorter P4, and Both shows local and US$ amounts side by side; formOf picks the
// value.
enum class Form { Deductions, P4, Both, Breakdown, Basic };

// The columns of a form from left to right. The widths alone decide the positions, so a wider
// column pushes those after it to the right, and a money column also gets a sum in the footer and
// the summary.
std::vector<Column> columnsOf(Form f)
{
    switch (f) {
    case Form::Deductions:
        return {{"number", "number", "Number", 34, false},       {"surname", "surname", "Name", 90, false},
                {"first", "first", "First Name", 80, false},     {"nec", "nec", "NEC", 32, false},
                {"nssano", "nssano", "NSSA Number", 62, false},  {"idno", "idno", "ID Number", 66, false},
                {"btotal2", "btotal2", "WCIF Salary", 68, true}, {"amt10", "amt10", "Insurable Earnings", 76, true},
                {"amt1", "amt1", "Employee NSSA", 68, true},     {"amt2", "amt2", "Company NSSA", 68, true},
                {"amt9", "amt9", "Total NSSA", 68, true}};
    case Form::P4:
        return {{"nssano", "nssano", "SSN Number", 58, false},  {"number", "number", "Number", 32, false},
                {"idno", "idno", "ID Number", 62, false},       {"birth", "birth", "Date of Birth", 50, false},
                {"surname", "surname", "Surname", 80, false},   {"first", "first", "First Name", 76, false},
                {"start", "start", "Start Date", 50, false},    {"end", "end", "End Date", 50, false},
                {"age", "age", "Age", 22, false},               {"amt10", "amt10", "Insurable Earnings", 76, true},
                {"amt9", "amt9", "Total NSSA", 68, true},       {"btotal2", "btotal2", "WCIF Salary", 68, true}};
    case Form::Basic:
        return {{"nssano", "nssano", "SSN Number", 60, false},  {"number", "number", "Number", 34, false},
                {"surname", "surname", "Surname", 90, false},   {"first", "first", "First Name", 84, false},
                {"idno", "idno", "ID Number", 64, false},       {"birth", "birth", "Date of Birth", 52, false},
                {"start", "start", "Start Date", 52, false},    {"end", "end", "End Date", 52, false},
                {"amt10", "amt10", "Insurable", 72, true},      {"amt9", "amt9", "NSSA", 66, true},
                {"btotal2", "btotal2", "APWCS", 66, true}};
    case Form::Both:
        return {{"nssano", "nssano", "SSN Number", 52, false},   {"number", "number", "Number", 30, false},
                {"idno", "idno", "ID Number", 56, false},        {"birth", "birth", "Date of Birth", 46, false},
                {"fullname", "fullname", "Full Name", 100, false}, {"start", "start", "Start Date", 46, false},
                {"end", "end", "End Date", 46, false},           {"amt1", "amt1", "Employee ZWG", 50, true},
                {"amt2", "amt2", "Company ZWG", 50, true},       {"amt3", "amt3", "Employee US$", 50, true},
                {"amt4", "amt4", "Company US$", 50, true},       {"amt10", "amt10", "Insurable Earnings", 58, true},
                {"btotal2", "btotal2", "ZWG APWCS WCIF Salary", 62, true}, {"btotal1", "btotal1", "US$ APWCS WCIF Salary", 62, true}};
    case Form::Breakdown:
        return {{"number", "number", "Number", 30, false},       {"fullname", "fullname", "Full Name", 96, false},
                {"amt1", "amt1", "ZWG Net Salary", 52, true},    {"amt2", "amt2", "Regular Earnings", 52, true},
                {"btotal2", "btotal2", "ZWG APWCS WCIF Salary", 56, true}, {"total2", "total2", "Extra ZWG WCIF Salary", 54, true},
                {"amt4", "amt4", "US$ Net Salary", 52, true},    {"amt5", "amt5", "Regular Earnings", 52, true},
                {"btotal1", "btotal1", "US$ APWCS WCIF Salary", 56, true}, {"star", "star", "", 8, false},
                {"total1", "total1", "Extra US$ WCIF Salary", 54, true}, {"amt3", "amt3", "US$ Salary Equivalent", 54, true},
                {"amt6", "amt6", "Reg Earnings Equivalent", 54, true}, {"amt7", "amt7", "Extra US$ WCIF Amount", 54, true}};
    }
    // Each form returns inside the switch; this line only serves a value outside the enum, which
    // would give a layout without columns.
    return {};
}

// The layout of a form: landscape, grouped by pay point, the amount columns summed per pay point
// and for the report; the deductions and P4 forms add the NSSA and WCIF totals.
rep::LayoutPtr nssaLayout(Form form, const QString& mask, bool newPage, bool totalsOnly, const QImage& logo)
{
    auto l = std::make_shared<rep::Layout>(form == Form::Basic ? QStringLiteral("qrquicknssa") : QStringLiteral("QuickRep1"));
    l->page.landscape();
    // The band references below stay in use while further bands are added: the column header, for
    // example, is filled after the group header and detail bands exist. The reserve keeps the list
    // from moving its elements, so it must stay at least as large as the number of bands, six now.
    l->bands.reserve(8);
    // The usable width between the margins, read after the page is turned to landscape. Labels
    // placed at width - 300 with a width of 300 therefore end at the right margin.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // The two-currency and breakdown forms stop after the line of counts. The heights of the
    // footer and summary bands depend on the same flag and must change with it.
    const bool wcifTotals = form == Form::Deductions || form == Form::P4 || form == Form::Basic;
    const QString amountMask = form == Form::Deductions ? mask : kMoney;

    rep::Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 74);
    ph.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, QString(), 300)).bold();
    ph.add(Element::label(QStringLiteral("qrltitle"), width - 300, 0, QString(), 300)).bold().right();
    ph.add(Element::label(QStringLiteral("qrlnssano"), 0, 14, QString(), 300));
    ph.add(Element::label(QStringLiteral("qrltin"), width - 300, 14, QString(), 300)).right();
    ph.add(Element::label(QStringLiteral("qrlheading"), 0, 28, QString(), 300));
    ph.add(Element::label(QStringLiteral("qrlcurrency"), width - 400, 28, QString(), 400)).right();
    ph.add(Element::label(QStringLiteral("qrlnec"), 0, 42, QString(), 300));
    ph.add(Element::label(QStringLiteral("qrlversion"), width - 300, 42, QStringLiteral("Version"), 300)).right();
    if (form == Form::Breakdown)
        ph.add(Element::label(QStringLiteral("qrllegend"), 0, 56, QStringLiteral("An * Next to Salary indicates WCIF Includes Regular Earnings"), 400));
    if (totalsOnly)
        ph.add(Element::label(QStringLiteral("qrltotonly"), width - 300, 56, QStringLiteral("Only Totals Printed"), 300)).bold().right();
    // The box is 26 high and as wide as the picture's proportions ask, up to 160: a 400 by 100
    // logo gets 104, while a 1000 by 100 one would need 260 and is held at 160.
    if (!logo.isNull()) {
        // The logo in the middle of the heading, beside its first two lines.
        const double h = 26, w = std::min(160.0, h * logo.width() / std::max(1, logo.height()));
        Element e = Element::label(QStringLiteral("qrilogo"), (width - w) / 2, 0, QString(), w);
        e.kind = rep::ElementKind::Image;
        e.height = h;
        e.image = logo;
        ph.add(std::move(e));
    }

    const std::vector<Column> cols = columnsOf(form);
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    rep::Band& gh = l->addBand(QStringLiteral("ghb"), BandKind::GroupHeader, 16);
    // Grouping by pay point relies on the rows arriving in pay-point order, which the sort in
    // runNssaPrint provides; unsorted rows would split a pay point over several groups.
    gh.groupField = QStringLiteral("ppt");
    gh.forceNewPage = newPage;
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 40)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 94, 2, QStringLiteral("pptdesc"), 200)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptnssa"), 300, 2, QStringLiteral("pptnssa"), 200));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    // With totals only, just the detail band is switched off; the pay-point headings, footers and
    // summary remain in the layout.
    d.enabled = !totalsOnly;
    double x = 0;
    struct Placed {
        QString field;
        double left, width;
    };
    // Remembers where each money column was placed, so that its sums in the footer and the summary
    // stand exactly below it.
    std::vector<Placed> sums;
    for (const Column& c : cols) {
        Element h = Element::label(QStringLiteral("qrh") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.head), c.width);
        h.height = 22;
        h.size(6.5).bold();
        if (c.money)
            h.right();
        ch.add(std::move(h));
        if (c.money) {
            d.add(Element::number(QStringLiteral("qrd") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.field), amountMask, c.width))
                .right()
                .size(7);
            sums.push_back({QString::fromLatin1(c.field), x, c.width});
        } else {
            d.add(Element::text(QStringLiteral("qrd") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.field), c.width)).size(7);
        }
        // A gap of 2 separates the columns. In the deductions form the number column is 34 wide,
        // so the surname starts at 36 and, being 90 wide, puts the first name at 128.
        x += c.width + 2;
    }
    // Fills the pay-point footer and the report summary with the same elements. The prefix keeps
    // their names apart ("qrg" and "qrs"), and the summary flag changes one label and adds the
    // total due.
    auto totals = [&](rep::Band& b, const QString& prefix, bool summary) {
        for (const Placed& s : sums)
            b.add(Element::sum(prefix + s.field, s.left, 2, s.field, amountMask, s.width)).right().size(7).bold();
        b.add(Element::label(prefix + QStringLiteral("lpaying"), 0, 16, QStringLiteral("Employees Paying NSSA"), 100));
        b.add(Element::sum(prefix + QStringLiteral("paying"), 102, 16, QStringLiteral("paying"), QStringLiteral("#,##0"), 40));
        b.add(Element::label(prefix + QStringLiteral("lwcifemps"), 150, 16, QStringLiteral("WCIF Employees"), 70));
        b.add(Element::count(prefix + QStringLiteral("count"), 222, 16, 40));
        if (!wcifTotals)
            return;
        b.add(Element::label(prefix + QStringLiteral("lpercent"), 270, 16, QStringLiteral("%age"), 30));
        // Left empty here, because the percentage is known only after the run; runNssaPrint fills
        // it or hides it together with its label.
        b.add(Element::label(prefix + QStringLiteral("percent"), 302, 16, QString(), 40));
        b.add(Element::label(prefix + QStringLiteral("lwcif"), 0, 30, QStringLiteral("Total for WCIF"), 100));
        b.add(Element::sum(prefix + QStringLiteral("wcif"), 102, 30, QStringLiteral("btotal2"), kMoney, 80)).right();
        b.add(Element::label(prefix + QStringLiteral("linsurable"), 190, 30, QStringLiteral("Insurable NSSA"), 70));
        b.add(Element::sum(prefix + QStringLiteral("insurable"), 262, 30, QStringLiteral("amt10"), kMoney, 80)).right();
        b.add(Element::label(prefix + QStringLiteral("lnssa"), 350, 30, QStringLiteral("NSSA Payable"), 60));
        b.add(Element::sum(prefix + QStringLiteral("nssa"), 412, 30, QStringLiteral("amt9"), kMoney, 80)).right();
        b.add(Element::label(prefix + QStringLiteral("lpayable"), 500, 30, summary ? QStringLiteral("Total WCIF") : QStringLiteral("WCIF Payable"), 60));
        // A sum over the rows, although the amount belongs to the pay point: it comes out right
        // because only the first row of a pay point carries it and the others carry 0.
        b.add(Element::sum(prefix + QStringLiteral("payable"), 562, 30, QStringLiteral("pptpayable"), kMoney, 80)).right();
        if (summary) {
            b.add(Element::label(prefix + QStringLiteral("ldue"), 500, 44, QStringLiteral("Total Due."), 60)).bold();
            b.add(Element::sum(prefix + QStringLiteral("due"), 562, 44, QStringLiteral("due"), kMoney, 80)).right().bold();
        }
    };
    rep::Band& gf = l->addBand(QStringLiteral("gfb"), BandKind::GroupFooter, wcifTotals ? 46 : 32);
    gf.footerOf = QStringLiteral("ghb");
    totals(gf, QStringLiteral("qrg"), false);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, wcifTotals ? 76 : 48);
    // The council line stands below the last line of totals: at 62 under the total due at 44, or
    // at 34 under the counts at 16 when the form has no WCIF totals.
    s.add(Element::label(QStringLiteral("qrlreport"), 0, 62 - (wcifTotals ? 0 : 28), QString(), width));
    totals(s, QStringLiteral("qrs"), true);
    return l;
}

// The order of the tests matters. The breakdown is chosen by its number whatever the currency,
// then "B" gives the two-currency form even for report 1, and only then does the report number
// separate the deductions from the P4, basic or full.
Form formOf(const NssaPrintOptions& o)
{
    if (o.reportNo == 422)
        return Form::Breakdown;
    if (is(o.walk.currency, "B"))
        return Form::Both;
    if (o.reportNo == 1)
        return Form::Deductions;
    return o.basic ? Form::Basic : Form::P4;
}

// A currency other than "B" or "U", an empty one included, counts as local.
QString amountsWord(const QString& currency)
{
    return is(currency, "B") ? QStringLiteral("Both Currencies") : is(currency, "U") ? QStringLiteral("US$") : QStringLiteral("ZWG");
}

QString rateText(long double rate)
{
    // "##,###,###,##0.##": up to two decimals, none when whole.
    QString t = QString::number(double(b10cents(rate)), 'f', 2);
    // Two decimals always leave a point in the text, and it stops this loop before the zeros of
    // the whole part: 100.00 becomes "100." and then "100", 13.50 becomes "13.5", and 0 stays "0".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

} // namespace

// Report numbers other than 1 and 422 take the P4 title, in line with formOf, which treats them as
// a P4 too.
QString nssaReportTitle(int reportNo, bool current)
{
    const QString what = reportNo == 1 ? QStringLiteral("NSSA Deductions") : reportNo == 422 ? QStringLiteral("WCIF Breakdown") : QStringLiteral("NSSA P4");
    return (current ? QStringLiteral("Current ") : QStringLiteral("YTD ")) + what;
}

// A chosen council wins over the councils met. Otherwise none or one gives the general text, and
// from two on they are counted and joined: A, B and C give "There are 3 NECs A & B & C".
QString nssaCouncilsLine(const QStringList& councils, const QString& chosen, const QString& chosenName)
{
    if (!chosen.isEmpty())
        return chosen + QLatin1Char(' ') + chosenName;
    if (councils.size() < 2)
        return QStringLiteral("All NECs Printed");
    return QStringLiteral("There are ") + QString::number(councils.size()) + QStringLiteral(" NECs ") + councils.join(QStringLiteral(" & "));
}

// Errors are returned, not thrown: a failure leaves its text in the result, and ok is set only as
// the last step, after rendering. The rows are kept in memory during the transaction, so nothing
// is read back from the database for the print.
NssaPrintResult runNssaPrint(Database& db, const NssaPrintOptions& o, Progress* progress)
{
    NssaPrintResult out;
    const P4Options& w = o.walk;
    const bool both = is(w.currency, "B");
    const bool breakdown = o.reportNo == 422;
    const QString company = o.companyCouncil.trimmed();
    // These live outside the try block because sorting, captions and rendering still need them
    // after the commit.
    std::vector<PrintRow> rows;
    std::map<QString, PayPoint> ppts;
    std::map<QString, Council> councils;
    long double rate = 0;
    try {
        // Everything up to the commit belongs to one transaction, and both catch blocks leave
        // without reaching that commit. The marks are cleared for the whole company, not just the
        // chosen pay points, so afterwards only rows written by this run carry a "Y".
        RunTransaction tx(db);
        // This company's print marks only.
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N', p6print = 'N' where p5comp = ?"), {w.comp});
        // Codes are trimmed before they become keys, because the lookups compare whole strings and
        // the company's own code is trimmed as well.
        QSqlQuery nq = db.exec(QStringLiteral("select n2nec, n2name, n2wcif from qvnec"));
        while (nq.next())
            councils[nq.value(0).toString().trimmed()] = {nq.value(0).toString().trimmed(), nq.value(1).toString().trimmed(),
                                                          (long double)nq.value(2).toDouble()};
        QSqlQuery pq = db.exec(QStringLiteral("select p1ppt, p1desc, p1nssano from qvppt where p1comp = ?"), {w.comp});
        while (pq.next()) {
            // The rows find their pay point by the employee's ppt, so this key must have the same
            // form as the one the walk puts there.
            PayPoint& p = ppts[nssaKey(pq.value(0))];
            p.desc = pq.value(1).toString().trimmed();
            p.nssa = pq.value(2).toString().trimmed();
        }
        const NssaWalk walk = walkNssa(db, w, progress);
        rate = walk.rate;
        // Throws when the council has no record instead of returning 0, which would print a WCIF
        // payable of nothing for real earnings. An empty code gets its own message, since then
        // neither the employee nor the company has a council.
        auto percentOf = [&](const QString& code) -> long double {
            const auto it = councils.find(code);
            if (it == councils.end())
                throw std::runtime_error(
                    (code.isEmpty() ? QStringLiteral("An employee with WCIF earnings has no industry council, nor has the company: "
                                                     "the WCIF percentage is not known. Enter the council first.")
                                    : QStringLiteral("No WCIF rate for industry council ") + code
                                          + QStringLiteral(": it is not in the council table. Enter it before running the return."))
                        .toStdString());
            return it->second.percent;
        };
        for (const NssaEmployee& e : walk.employees) {
            // Employees passed over here get no print row and no share in the counts, and their
            // qvpmaster row keeps the "N" set at the start.
            if (!e.computed || !e.acc.include)
                continue;
            const P4Accum& a = e.acc;
            // An employee without a council counts under the company's, for the percentage as well
            // as for the list of councils.
            const QString council = e.council.isEmpty() ? company : e.council;
            PrintRow r;
            r.ppt = e.ppt;
            r.number = e.line.number;
            r.surname = e.line.surname;
            r.first = e.line.firstNames;
            r.nec = council;
            r.nssano = e.line.nssaNumber;
            r.idno = e.line.idNumber;
            r.birth = e.line.birth;
            r.start = e.line.start;
            // An open employment gets a far end date, and this text is both stored in qvpmaster
            // and printed.
            r.end = e.line.end.isEmpty() ? QStringLiteral("31/12/9999") : e.line.end;
            r.period = walk.periodText;
            r.age = ageAt(r.birth, walk.payDay);
            r.paying = a.paysNssa;
            // With two currencies btotal1 holds the US$ WCIF salary and btotal2 the local one. In
            // the other reports btotal1 stays 0 and btotal2 holds the salary in the currency of
            // the report, so the pay point's sums below need no case of their own.
            if (both || breakdown) {
                r.btotal1 = a.usdWcif;
                r.btotal2 = a.localWcif;
            } else {
                r.btotal2 = e.line.wcifSalary;
            }
            if (!breakdown) {
                r.amt[1] = a.employeeNssa;
                r.amt[2] = a.employerNssa;
                r.amt[3] = a.employeeUsdNssa;
                r.amt[4] = a.employerUsdNssa;
                r.amt[5] = a.singleUsdEmployee;
                r.amt[6] = a.singleUsdEmployer;
                r.amt[9] = a.totalNssa;
                r.amt[10] = a.insurable;
            } else {
                // The WCIF that falls on the regular earnings, 0 for employees without them:
                // 1,000.00 at 1.25 percent gives 12.50. The lookup can stop the run here, before
                // the council check further down.
                const long double onRegular = a.regular ? b10cents(a.regBoth * percentOf(council) / 100) : 0;
                r.star = a.regular ? QStringLiteral("*") : QString();
                // In this case the walk's local sums are shown in the US$ columns: net salary in
                // amt4, regular earnings in amt5 and WCIF salary in btotal1, replacing the value
                // set above. The local columns amt1, amt2 and btotal2 stay at 0.
                if (walk.usdOnly) {
                    r.amt[4] = a.localNetBase;
                    r.amt[5] = a.regZwl;
                    r.total1 = a.usdWcif - a.usdNetBase;
                    r.amt[6] = a.regBoth;
                    r.amt[7] = onRegular;
                    r.btotal1 = a.localWcif;
                    r.btotal2 = 0;
                } else {
                    r.amt[1] = a.localNetBase;
                    r.amt[2] = a.regZwl;
                    r.amt[3] = a.usdEquivalent;
                    r.amt[4] = a.usdNetBase;
                    r.amt[5] = a.regUsd;
                    r.amt[6] = a.regBoth;
                    r.total1 = a.usdWcif - a.usdNetBase;
                    // The extra is the part of the WCIF salary above the net salary: 1,200.00
                    // against 1,000.00 gives 200.00.
                    r.total2 = a.localWcif - a.localNetBase;
                    r.amt[7] = onRegular;
                }
            }
            // The councils with WCIF earnings: the company's first, then up to four others.
            if (r.btotal1 != 0 || r.btotal2 != 0) {
                // A place is kept for the company's council even before it is met, so the others
                // are counted without it. With A as the company's and B, C, D and E listed, F
                // stops the run whether or not A has appeared yet, and the list never grows beyond
                // five. Employees without WCIF earnings do not reach this check.
                if (!out.councils.contains(council)) {
                    if (council == company)
                        out.councils.prepend(council);
                    else if (out.councils.size() - (out.councils.contains(company) ? 1 : 0) >= 4)
                        throw std::runtime_error(QStringLiteral("Employee %1 belongs to a sixth industry council (%2) with WCIF "
                                                                "earnings; the return counts five. Run it for one council at a "
                                                                "time (Specific NEC only).")
                                                     .arg(r.number, council)
                                                     .toStdString());
                    else
                        out.councils << council;
                }
                // The percentage itself is not used here; the call is made because it throws, so a
                // council without a record stops the run as soon as an employee with WCIF earnings
                // needs it.
                percentOf(council);
            }
            // A pay point without a qvppt row gets an entry here with an empty description. It is
            // printed and counted in the totals, while the later update of qvppt finds no row for
            // it.
            PayPoint& p = ppts[r.ppt];
            p.printed += 1;
            p.paying += r.paying ? 1 : 0;
            p.wcif += r.btotal2;
            p.usdWcif += r.btotal1;
            auto& byCouncil = p.byCouncil[council];
            byCouncil.first += r.btotal2;
            byCouncil.second += r.btotal1;

            // The print-work row; made when it is missing.
            const QVariantList values{QStringLiteral("Y"), r.birth, r.start, r.end, r.period, r.idno,
                                      breakdown && a.regular ? QStringLiteral("Y") : QStringLiteral("N"),
                                      double(r.amt[1]), double(r.amt[2]), double(r.amt[3]), double(r.amt[4]), double(r.amt[5]),
                                      double(r.amt[6]), double(r.amt[7]), double(r.amt[9]), double(r.amt[10]), double(r.total1),
                                      double(r.total2), double(r.btotal1), double(r.btotal2), w.comp, r.ppt, r.number};
            // The placeholders must follow the order of the values list: twenty columns first,
            // then company, pay point and number for the where clause. Adding a column means
            // changing both at the same position.
            const QString update = QStringLiteral(
                "update qvpmaster set p5fmedaid = ?, p5field1 = ?, p5field2 = ?, p5field3 = ?, p5field4 = ?, p5field8 = ?, "
                "p6print = ?, p5amt1 = ?, p5amt2 = ?, p5amt3 = ?, p5amt4 = ?, p5amt5 = ?, p5amt6 = ?, p5amt7 = ?, p5amt9 = ?, "
                "p5amt10 = ?, p6total1 = ?, p6total2 = ?, p6btotal1 = ?, p6btotal2 = ? "
                "where p5comp = ? and p5ppt = ? and p5number = ?");
            QSqlQuery u = db.exec(update, values);
            // When no row was updated, the insert creates it with its keys and names only, and the
            // same update then runs again to fill in the amounts and the print mark.
            if (u.numRowsAffected() < 1) {
                db.exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5surname) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {w.comp, r.ppt, r.number, r.surname, r.first, r.surname});
                db.exec(update, values);
            }
            rows.push_back(r);
        }
        // The pay points' counts and WCIF: each council's WCIF salary at its own percentage.
        QString resetSql = QStringLiteral("update qvppt set p1print = 'N', p1count1 = 0, p1count2 = 0, p1total1 = 0, p1total2 = 0, "
                                          "p1btotal1 = 0, p1btotal2 = 0 where p1comp = ?");
        QVariantList resetBinds{w.comp};
        // The reset covers only the pay points of the chosen range, so those outside keep the
        // figures of an earlier run; an empty limit leaves that side open. It has to come before
        // the updates below, or it would wipe what they write.
        if (!w.fromPpt.isEmpty()) {
            resetSql += QStringLiteral(" and p1ppt >= ?");
            resetBinds << w.fromPpt;
        }
        if (!w.toPpt.isEmpty()) {
            resetSql += QStringLiteral(" and p1ppt <= ?");
            resetBinds << w.toPpt;
        }
        db.exec(resetSql, resetBinds);
        // Pay points without a printed row are skipped, and those within the range therefore stay
        // at the "N" and zeros of the reset.
        for (auto& [code, p] : ppts) {
            if (p.printed == 0)
                continue;
            for (const auto& [council, sums] : p.byCouncil) {
                // The percentage is looked up only when there is something to apply it to, because
                // the lookup throws: a council whose employees have no WCIF salary needs no
                // record.
                const long double percent = (sums.first != 0 || sums.second != 0) ? percentOf(council) : 0;
                // The percentage is applied to the council's sum, not to single employees:
                // 10,000.00 at 1.25 percent and 4,000.00 at 2 percent give 125.00 and 80.00, so
                // 205.00 payable. Summing rounded amounts per employee could differ from this by
                // some cents.
                p.payable += b10cents(sums.first * percent / 100);
                p.usdPayable += b10cents(sums.second * percent / 100);
            }
            db.exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = ?, p1count2 = ?, p1total1 = ?, p1total2 = ?, "
                                   "p1btotal1 = ?, p1btotal2 = ? where p1comp = ? and p1ppt = ?"),
                    {p.paying, p.printed, double(p.payable), double(p.wcif), double(p.usdWcif), double(p.usdPayable), w.comp, code});
            out.payingNssa += p.paying;
            out.printed += p.printed;
            out.wcifSalary += p.wcif;
            out.usdWcifSalary += p.usdWcif;
            out.wcifPayable += p.payable;
            out.usdWcifPayable += p.usdPayable;
        }
        // The last database step. What follows works on the rows and maps in memory, so a failure
        // from here on no longer undoes the marks and totals written.
        tx.commit();
    } catch (const DbError& e) {
        out.failure = e.message();
        return out;
    } catch (const std::exception& e) {
        out.failure = QString::fromStdString(e.what());
        return out;
    }
    // This is tested after the commit, so an empty run still leaves the cleared print marks and
    // the zeroed pay points behind.
    if (out.payingNssa == 0 && out.printed == 0) {
        const auto c = councils.find(w.chosenCouncil.isEmpty() ? company : w.chosenCouncil);
        out.failure = QStringLiteral("No NSSA Deductions for ") + (c != councils.end() ? c->second.code + QLatin1Char(' ') + c->second.name : company);
        return out;
    }

    // The rows in pay-point order (the walk's name order within each), the pay point's WCIF payable
    // on its first row so that the engine's sums carry it once.
    std::stable_sort(rows.begin(), rows.end(), [](const PrintRow& a, const PrintRow& b) { return a.ppt < b.ppt; });
    // The values appended below are matched to kFields by position, so a new field needs its value
    // at the same place in the list.
    rep::MemoryRows mem(kFields);
    for (const PrintRow& r : rows) {
        PayPoint& p = ppts[r.ppt];
        // A payable of 205.00 over three rows goes in as 205.00, 0 and 0. With 30.00 NSSA on each
        // row the due amounts are 235.00, 30.00 and 30.00, which add up to 295.00, the NSSA of
        // 90.00 plus the WCIF once.
        const long double payable = p.first ? p.payable : 0, usdPayable = p.first ? p.usdPayable : 0;
        p.first = false;
        out.totalNssa += r.amt[9];
        out.insurable += r.amt[10];
        mem.append({r.ppt, p.desc, o.walk.payPointNssa && !p.nssa.isEmpty() ? QStringLiteral("NSSA No ") + p.nssa : QString(), r.number,
                    r.surname, r.first, r.first + QLatin1Char(' ') + r.surname, r.nec, r.nssano, r.idno, r.birth, r.start, r.end,
                    QString::number(r.age), r.star, double(r.amt[1]), double(r.amt[2]), double(r.amt[3]), double(r.amt[4]),
                    double(r.amt[5]), double(r.amt[6]), double(r.amt[7]), double(r.amt[9]), double(r.amt[10]), double(r.total1),
                    double(r.total2), double(r.btotal1), double(r.btotal2), r.paying ? 1 : 0, double(payable), double(usdPayable),
                    double(r.amt[9] + payable)});
    }
    const Form form = formOf(o);
    rep::LayoutPtr lay = nssaLayout(form, o.mask, o.newPage, o.totalsOnly, o.logo);
    // A name that the layout does not have is passed over, so one list of captions serves all
    // forms although some lack, for example, the percentage labels.
    auto set = [&](const QString& n, const QString& text) {
        if (rep::Element* e = lay->findElement(n))
            e->caption = text;
    };
    // With both currencies a P4 takes the deductions title as well, because formOf gives both
    // report numbers the same two-currency form.
    const QString title = both && o.reportNo != 422 ? (w.current ? QStringLiteral("Current NSSA Deductions") : QStringLiteral("YTD NSSA Deductions"))
                                                     : nssaReportTitle(o.reportNo, w.current);
    lay->title = title;
    set(QStringLiteral("qrlcomp"), o.companyCode.trimmed() + QLatin1Char(' ') + o.companyName.trimmed());
    set(QStringLiteral("qrltitle"), title);
    set(QStringLiteral("qrlnssano"), w.payPointNssa ? QStringLiteral("NSSA No") : QStringLiteral("Company NSSA Number ") + w.companyNssaNumber);
    set(QStringLiteral("qrltin"), o.companyTin.trimmed().isEmpty() ? QString() : QStringLiteral("TIN ") + o.companyTin.trimmed());
    set(QStringLiteral("qrlheading"), o.heading);
    const QString word = amountsWord(w.currency);
    set(QStringLiteral("qrlcurrency"), word + QStringLiteral(" Amounts - Interbank Rate = ") + rateText(rate));
    QString chosenName;
    if (!w.chosenCouncil.isEmpty()) {
        const auto c = councils.find(w.chosenCouncil);
        chosenName = c != councils.end() ? c->second.name : QString();
    }
    // For a chosen council its code and name appear in the heading and in the summary. For all
    // councils the heading has the general text, and the list of those met appears only in the
    // summary.
    const QString councilsLine = nssaCouncilsLine(out.councils, w.chosenCouncil, chosenName);
    set(QStringLiteral("qrlnec"), w.chosenCouncil.isEmpty() ? QStringLiteral("All NECs Printed") : councilsLine);
    set(QStringLiteral("qrlreport"), councilsLine);
    // The currency goes in front of the amount headings, as in "US$ WCIF Salary". This form is
    // never used with both currencies, so the word is either US$ or ZWG here.
    if (form == Form::Deductions)
        for (const char* c : {"btotal2", "amt10", "amt1", "amt2", "amt9"})
            if (rep::Element* e = lay->findElement(QStringLiteral("qrh") + QLatin1String(c)))
                e->caption = word + QLatin1Char(' ') + e->caption;
    if (form == Form::Basic)
        set(QStringLiteral("qrhbtotal2"), QStringLiteral("APWCS ") + (is(w.currency, "U") ? QStringLiteral("US$") : QStringLiteral("ZWG")));
    // One council: its WCIF percentage beside the totals; several: hidden.
    const bool onePercent = !w.chosenCouncil.isEmpty() || out.councils.size() < 2;
    const QString percentCode = !w.chosenCouncil.isEmpty() ? w.chosenCouncil : company;
    // A plain lookup: a missing record leaves the percentage blank here, where percentOf would
    // throw outside the try block.
    const auto pc = councils.find(percentCode);
    for (const char* prefix : {"qrg", "qrs"}) {
        lay->show(QLatin1String(prefix) + QStringLiteral("lpercent"), onePercent);
        lay->show(QLatin1String(prefix) + QStringLiteral("percent"), onePercent);
        set(QLatin1String(prefix) + QStringLiteral("percent"), pc != councils.end() ? QString::number(double(pc->second.percent)) + QLatin1Char('%') : QString());
    }
    if (w.chosenCouncil.isEmpty()) {
        lay->show(QStringLiteral("qrdnec"), false);
        lay->show(QStringLiteral("qrhnec"), false);
    }
    // The layout only points to the row source, which is local to this function, so the rows must
    // be set before rendering and the pointer is cleared before they go out of scope.
    lay->rows = &mem;
    out.doc = rep::render(*lay, true);
    lay->rows = nullptr;
    out.ok = true;
    return out;
}

} // namespace qv::nssa
