#include "reports/period/periodlistings.h"

#include "codes/stores.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonrun.h"
#include "payroll/records/tranreads.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"
#include "employees/employeefilters.h"
#include "reports/common/coderecords.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;

double periodCents(double v) { return double(std::llround(v * 100.0)) / 100.0; }

// The lead columns every listing starts with: the pay point and its description (spreadsheet only),
// then the employee's number and names.
void leadColumns(LayoutColumns& c, bool sheet, bool grade, bool idno)
{
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    }
    c.push_back({QStringLiteral("number"), {}, QStringLiteral("Number"), QStringLiteral("number"), {}, false, 36});
    c.push_back({QStringLiteral("name"), {}, QStringLiteral("Name"), QStringLiteral("name"), {}, false, 80});
    c.push_back({QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, 70});
    if (grade)
        c.push_back({QStringLiteral("grade"), {}, QStringLiteral("Grade"), QStringLiteral("grade"), {}, false, 36});
    if (idno)
        c.push_back({QStringLiteral("idno"), {}, QStringLiteral("ID No"), QStringLiteral("idno"), {}, false, 70});
}

LayoutColumn money(const char* name, const char* head1, const char* head2, const char* field, double width = 64)
{
    return {QLatin1String(name), QLatin1String(head1), QLatin1String(head2), QLatin1String(field), kColumnMoney, true, width};
}

// The fields of a listing's rows: the lead fields, then the listing's own.
const QStringList kLeadFields{QStringLiteral("ppt"),  QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                              QStringLiteral("first"), QStringLiteral("grade"),  QStringLiteral("idno")};

// One employee the walk marked, with his work amounts and the master, personal and dates fields
// the listings print.
struct Marked {
    QVariantList lead;                  // the kLeadFields values
    QString key;                        // his stored number as the key of his figures
    double btotal1 = 0, btotal2 = 0, total1 = 0, total2 = 0;
    double amt[11]{};                   // p5amt1 .. p5amt10 (entry 0 unused)
    QString absent, job, passport, start, end, current;
};

// The employees the run's walk marked for the report, in pay-point and number order: one joined
// statement of this company's rows.
std::vector<Marked> markedRows()
{
    const Context& c = ctx();
    std::vector<Marked> out;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, p.p5grade, m.m1idno, p.p6btotal1, p.p6btotal2, "
                       "p.p6total1, p.p6total2, p.p5amt1, p.p5amt2, p.p5amt3, p.p5amt4, p.p5amt5, p.p5amt6, p.p5amt7, p.p5amt8, p.p5amt9, "
                       "p.p5amt10, m.m1absent, m.m1job, s.p6passport, d.d3start, d.d3end, m.m1current from qvpmaster p "
                       "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                       "left join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number "
                       "left join qvpersonal s on s.p6comp = p.p5comp and s.p6number = p.p5number "
                       "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                       "where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number"),
        {c.c2comp});
    while (q.next()) {
        Marked m;
        for (int i = 0; i < 7; ++i)
            m.lead << q.value(i).toString().trimmed();
        m.key = reportshared::numberKey(q.value(2));
        m.btotal1 = q.value(7).toDouble();
        m.btotal2 = q.value(8).toDouble();
        m.total1 = q.value(9).toDouble();
        m.total2 = q.value(10).toDouble();
        for (int k = 1; k <= 10; ++k)
            m.amt[k] = q.value(10 + k).toDouble();
        m.absent = q.value(21).toString().trimmed();
        m.job = q.value(22).toString().trimmed();
        m.passport = q.value(23).toString().trimmed();
        m.start = q.value(24).toString().trimmed();
        m.end = q.value(25).toString().trimmed();
        m.current = q.value(26).toString().trimmed();
        out.push_back(std::move(m));
    }
    return out;
}

// The history of the range summed per employee, by one grouped statement of this company: the
// columns asked for, by the employee's number.
QHash<QString, std::vector<double>> historySums(const QStringList& columns)
{
    const Context& c = ctx();
    QStringList sums;
    for (const QString& col : columns)
        sums << QStringLiteral("sum(") + col + QLatin1Char(')');
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, ") + sums.join(QStringLiteral(", "))
                                         + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and "
                                                          "t1period <= ? group by t1number"),
                                     {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        std::vector<double> v;
        for (int i = 1; i <= int(columns.size()); ++i)
            v.push_back(q.value(i).toDouble());
        out.insert(reportshared::numberKey(q.value(0)), v);
    }
    return out;
}

// A listing's form: its printed and spreadsheet objects made from its column tables, its rows
// handed in by the preparer.
class ListingForm : public LayoutForm {
public:
    ListingForm(const QString& className, const QString& title, const LayoutColumns& printed, const LayoutColumns& sheet)
        : LayoutForm(className)
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, printed);
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, sheet);
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct ListingForms {
    std::unique_ptr<ListingForm> qvqjsaving, qvqjdiff, qvqdytdbots, qvqdysumbonus, qvqjstore, qvqfdedns, qvqdarrear, qvqdcontrol,
        qvqdymandev, qvqdysumearn;
};
ListingForms& listingforms() { return currentSession().kept<ListingForms>(); }

// The output of a listing: its heading mode, the conversion caption, the report object of the
// output mode; the form is freed afterwards unless a composite holds it.
bool outputListing(std::unique_ptr<ListingForm>& slot, std::unique_ptr<rep::MemoryRows> rows, const QString& headingmode)
{
    ListingForm* form = slot.get();
    if (!form)
        return false;
    Context& c = ctx();
    ReportVars& r = repvars();
    prepconvcaption();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = headingmode;
    form->setRows(std::move(rows));
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    if (c.holdoutput != Y)
        slot.reset();
    return out;
}

// ---- report 18 over a range: savings ----

LayoutColumns savingsColumns(bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, true, true);
    c.push_back(money("netsav", "Net", "Savings", "netsav", 70));
    c.push_back(money("curr", "Current", "Deduction", "curr", 70));
    c.push_back(money("normal", "Normal", "Savings", "normal", 70));
    c.push_back(money("extra", "Extra", "Savings", "extra", 70));
    c.push_back(money("drawings", "", "Drawings", "drawings", 70));
    return c;
}

// ---- report 19 over a range: history against the year's rows ----

// The six compared items: caption and the work amounts (history, year's rows) the walk left.
struct DiffItem {
    const char* name;
    const char* caption;
};
const DiffItem kDiffItems[] = {{"sal", "Salary"}, {"allow", "Allowances"}, {"gross", "Gross"},
                               {"net", "Net"},    {"sundry", "Sundry"},     {"std", "Std Dedns"}};

LayoutColumns diffColumns(bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, false, false);
    // Twenty-two columns across the page: the names narrower than elsewhere.
    for (LayoutColumn& col : c) {
        if (col.name == QLatin1String("name"))
            col.width = 60;
        else if (col.name == QLatin1String("first"))
            col.width = 50;
    }
    c.push_back({QStringLiteral("absent"), {}, QStringLiteral("Abs"), QStringLiteral("absent"), {}, false, 16});
    for (const DiffItem& d : kDiffItems) {
        const QString n = QLatin1String(d.name);
        c.push_back({n + QStringLiteral("t"), QLatin1String(d.caption), QStringLiteral("Trans"), n + QStringLiteral("t"), kColumnMoney, true, 44});
        c.push_back({n + QStringLiteral("y"), QLatin1String(d.caption), QStringLiteral("YTD"), n + QStringLiteral("y"), kColumnMoney, true, 44});
        c.push_back({n + QStringLiteral("m"), {}, {}, n + QStringLiteral("m"), {}, false, 6});
    }
    return c;
}

// ---- report 27: the Botswana return ----

LayoutColumns botswanaColumns(bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, false, true);
    c.push_back({QStringLiteral("passport"), {}, QStringLiteral("Passport"), QStringLiteral("passport"), {}, false, 60});
    c.push_back({QStringLiteral("job"), {}, QStringLiteral("Job"), QStringLiteral("job"), {}, false, 90});
    c.push_back({QStringLiteral("start"), QStringLiteral("Start"), QStringLiteral("Date"), QStringLiteral("start"), {}, false, 52});
    c.push_back({QStringLiteral("end"), QStringLiteral("End"), QStringLiteral("Date"), QStringLiteral("end"), {}, false, 52});
    c.push_back(money("gross", "", "Gross", "gross", 70));
    c.push_back(money("paye", "", "PAYE", "paye", 70));
    return c;
}

// ---- report 28 over a range: earnings with bonus ----

LayoutColumns sumBonusColumns(bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, sheet, sheet);
    if (sheet) {
        for (const auto& [name, head] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"netsal", "Salary"}, {"allow", "Allowances"}, {"bonus", "Bonus"}, {"gross", "Gross"}, {"ben", "Benefits"},
                 {"grossben", "Gross + Ben"}, {"paye", "PAYE"}, {"dedns", "Std Dedns"}, {"odedns", "Sundry Dedns"}, {"net", "Net"}})
            c.push_back(money(name, "", head, name));
        return c;
    }
    c.push_back(money("netsal", "Net", "Salary", "netsal"));
    c.push_back(money("allow", "", "Allowances", "allow"));
    c.push_back(money("bonus", "", "Bonus", "bonus"));
    c.push_back(money("gross", "", "Gross", "gross"));
    c.push_back(money("grossben", "Gross +", "Benefit", "grossben"));
    c.push_back(money("ben", "", "Benefits", "ben"));
    c.push_back(money("paye", "", "PAYE", "paye"));
    c.push_back(money("net", "Net", "Pay", "net"));
    return c;
}

} // namespace

QString diffMark(double history, double ytd) { return periodCents(history) != periodCents(ytd) ? QStringLiteral("*") : QString(); }

bool prepsavings()
{
    QStringList fields = kLeadFields;
    fields << QStringLiteral("netsav") << QStringLiteral("curr") << QStringLiteral("normal") << QStringLiteral("extra")
           << QStringLiteral("drawings");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // The walk's amounts: normal savings (deduction 95), extra savings (deduction 26), the current
    // deduction and the drawings (allowance 9).
    for (const Marked& m : markedRows()) {
        QVariantList r = m.lead;
        r << periodCents(m.btotal1 + m.btotal2 - m.total2) << m.total1 << m.btotal1 << m.btotal2 << m.total2;
        rows->append(r);
    }
    return outputListing(listingforms().qvqjsaving, std::move(rows), QStringLiteral("N"));
}

bool printsavings()
{
    listingforms().qvqjsaving =
        std::make_unique<ListingForm>(QStringLiteral("Tqvqjsaving"), kSavingsTitle, savingsColumns(false), savingsColumns(true));
    return prepsavings();
}

bool prepytddiff()
{
    QStringList fields = kLeadFields;
    fields << QStringLiteral("absent");
    for (const DiffItem& d : kDiffItems)
        for (const char* suffix : {"t", "y", "m"})
            fields << QLatin1String(d.name) + QLatin1String(suffix);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    for (const Marked& m : markedRows()) {
        // History against the year's rows, as the walk put them on the work row.
        const double pairs[6][2] = {{m.btotal1, m.amt[1]}, {m.btotal2, m.amt[2]}, {m.total1, m.amt[3]},
                                    {m.total2, m.amt[4]},  {m.amt[7], m.amt[8]},  {m.amt[9], m.amt[10]}};
        QVariantList r = m.lead;
        r << m.absent;
        for (const auto& p : pairs)
            r << p[0] << p[1] << diffMark(p[0], p[1]);
        rows->append(r);
    }
    const bool out = outputListing(listingforms().qvqjdiff, std::move(rows), QStringLiteral("N"));
    return out;
}

bool printytddiff()
{
    listingforms().qvqjdiff = std::make_unique<ListingForm>(QStringLiteral("Tqvqjdiff"), kYtdDiffTitle, diffColumns(false), diffColumns(true));
    // The pay-point and employee ranges on the heading.
    if (rep::Element* e = listingforms().qvqjdiff->QuickRep1->findElement(QStringLiteral("qrlcurrency")))
        e->caption = QStringLiteral("Pay Points ") + ctx().fromppt.trimmed() + QStringLiteral(" to ") + ctx().toppt.trimmed()
                     + QStringLiteral("  Employees ") + vars().firstemp.trimmed() + QStringLiteral(" to ") + vars().lastemp.trimmed();
    return prepytddiff();
}

bool prepbotswana()
{
    QStringList fields = kLeadFields;
    fields << QStringLiteral("passport") << QStringLiteral("job") << QStringLiteral("start") << QStringLiteral("end")
           << QStringLiteral("gross") << QStringLiteral("paye");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // Gross and PAYE of the range as the walk summed them.
    for (const Marked& m : markedRows()) {
        QVariantList r = m.lead;
        r << m.passport << m.job << m.start << m.end << m.btotal1 << m.btotal2;
        rows->append(r);
    }
    return outputListing(listingforms().qvqdytdbots, std::move(rows), QStringLiteral("N"));
}

bool printbotswana()
{
    listingforms().qvqdytdbots =
        std::make_unique<ListingForm>(QStringLiteral("Tqvqdytdbots"), kBotswanaTitle, botswanaColumns(false), botswanaColumns(true));
    return prepbotswana();
}

bool prepytdsumbonus()
{
    ListingForm* form = listingforms().qvqdysumbonus.get();
    if (!form)
        return false;
    loadlogo(form->QuickRep1);
    QStringList fields = kLeadFields;
    for (const char* f : {"netsal", "allow", "bonus", "gross", "ben", "grossben", "paye", "dedns", "odedns", "net"})
        fields << QLatin1String(f);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    const QHash<QString, std::vector<double>> history =
        historySums({QStringLiteral("t1netsal"), QStringLiteral("t1gross"), QStringLiteral("t1ben"), QStringLiteral("t1paye"),
                     QStringLiteral("t1dedns"), QStringLiteral("t1odedns"), QStringLiteral("t1net")});
    for (const Marked& m : markedRows()) {
        const std::vector<double> h = history.value(m.key, std::vector<double>(7, 0.0));
        QVariantList r = m.lead;
        // The allowances and bonus of the year's rows, as the walk summed them.
        r << h[0] << m.total1 << m.total2 << h[1] << h[2] << periodCents(h[1] + h[2]) << h[3] << h[4] << h[5] << h[6];
        rows->append(r);
    }
    return outputListing(listingforms().qvqdysumbonus, std::move(rows), QStringLiteral("N"));
}

bool printytdsumbonus()
{
    listingforms().qvqdysumbonus =
        std::make_unique<ListingForm>(QStringLiteral("Tqvqdysumbonus"), kSumBonusTitle, sumBonusColumns(false), sumBonusColumns(true));
    // The logo at the top right of the printed report.
    rep::LayoutPtr& l = listingforms().qvqdysumbonus->QuickRep1;
    rep::Element logo;
    logo.name = QStringLiteral("qrilogo");
    logo.kind = rep::ElementKind::Image;
    logo.left = 540;
    logo.top = 0;
    logo.width = 80;
    logo.height = 40;
    l->band(QStringLiteral("phb")).add(logo);
    return prepytdsumbonus();
}

// ---- figures read for the run ------------------------------------------------------------------

namespace {

QHash<QString, std::vector<double>> storesFigures()
{
    Context& c = ctx();
    f152read50items();
    QStringList cols;
    for (int k = 1; k <= kStoresPositions; ++k)
        cols << QStringLiteral("s3qty%1").arg(k);
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select s3number, ") + cols.join(QStringLiteral(", "))
                                         + QStringLiteral(" from qvstore where s3comp = ?"),
                                     {c.c2comp});
    while (q.next()) {
        std::vector<double> f(size_t(kStoresPositions) + 1, 0.0);
        long double value = 0;
        for (int k = 1; k <= kStoresPositions; ++k) {
            const double qty = q.value(k).toDouble();
            f[size_t(k)] = qty;
            // The sundry column holds money typed per employee, never priced.
            value += k == kSundryPosition ? (long double)qty : b10cents((long double)qty * c.storeitemsell[size_t(k)]);
        }
        f[0] = double(b10cents(value));
        out.insert(reportshared::numberKey(q.value(0)), f);
    }
    return out;
}

QHash<QString, std::vector<double>> daysFigures()
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    // Both years of the twelve months unless the "all" box reads "No"; then the year's range.
    const bool twoYears = run.boxes.boxes.cmball != QLatin1String("No");
    QString sql = QStringLiteral("select t1number, t1paydate, sum(t1nettime) from qvtran where t1comp = ? and ");
    QVariantList binds{c.c2comp};
    if (twoYears) {
        sql += QStringLiteral("t1year >= ? and t1year <= ?");
        binds << c.viewyear - 1 << c.viewyear;
    } else {
        sql += QStringLiteral("t1year = ? and t1period >= ? and t1period <= ?");
        binds << c.viewyear << c.fromperiod << c.toperiod;
    }
    sql += QStringLiteral(" group by t1number, t1paydate");
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        const DateParts d = splitDateParts(q.value(1).toString());
        if (!d.valid)
            continue;
        const QString caption = QStringLiteral("%1/%2").arg(d.month, 2, 10, QLatin1Char('0')).arg(d.year % 100, 2, 10, QLatin1Char('0'));
        int slot = 0;
        for (size_t i = 0; i < run.months.size() && slot == 0; ++i)
            if (run.months[i].caption == caption)
                slot = int(i) + 1;
        if (slot == 0)
            continue;
        std::vector<double>& f = out[reportshared::numberKey(q.value(0))];
        f.resize(12, 0.0);
        f[size_t(slot - 1)] += q.value(2).toDouble();
    }
    return out;
}

QHash<QString, std::vector<double>> arrearsFigures()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    b140startarr();
    const TranRegisters& r = tranregs();
    QHash<QString, std::pair<double, double>> history;   // paid back, net
    {
        QSqlQuery q = db.exec(QStringLiteral("select t1number, sum(t1payback), sum(t1net) from qvtran where t1comp = ? and ")
                                  + arrearsFilter(r.arrstartyear, r.arrstartperiod) + QStringLiteral(" group by t1number"),
                              {c.c2comp});
        while (q.next())
            history.insert(reportshared::numberKey(q.value(0)), {q.value(1).toDouble(), q.value(2).toDouble()});
    }
    QHash<QString, double> thisnet;
    {
        QSqlQuery q = db.exec(QStringLiteral("select m3number, m3net from qvmtd where m3comp = ?"), {c.c2comp});
        while (q.next())
            thisnet.insert(reportshared::numberKey(q.value(0)), q.value(1).toDouble());
    }
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = db.exec(QStringLiteral("select m1number, m1arrears, m1pdnow, m1current, m1exemp from qvmaster where m1comp = ?"), {c.c2comp});
    while (q.next()) {
        const QString number = reportshared::numberKey(q.value(0));
        const double bf = q.value(1).toDouble(), paidnow = q.value(2).toDouble();
        const QString current = q.value(3).toString().trimmed(), exemp = q.value(4).toString().trimmed();
        const auto [paidback, net] = history.value(number, {0.0, 0.0});
        double outstanding = bf - paidback + net, now = 0;
        // A working employee's pay of this period, once generated, counts too.
        if (current == Y && c.p7flag87 == Y && (exemp == QLatin1String("N") || exemp == QLatin1String("E"))) {
            now = thisnet.value(number);
            outstanding = outstanding - paidnow + now;
        }
        const bool listed = paidback > 0 || net > 0 || now > 0 || outstanding > 0 || paidnow > 0;
        out.insert(number, {bf, paidback, net, now, paidnow, periodCents(outstanding), listed ? 1.0 : 0.0});
    }
    return out;
}

// The figures of a marked employee, zeros when the run read none for him.
std::vector<double> figuresOf(const QString& number, size_t count)
{
    std::vector<double> f = commonrun().listingfigures.value(number);
    f.resize(std::max(f.size(), count), 0.0);
    return f;
}

LayoutColumns storesColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    }
    c.push_back({QStringLiteral("number"), {}, QStringLiteral("Number"), QStringLiteral("number"), {}, false, 28});
    // The first name wide enough for the totals' captions before the value.
    c.push_back({QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, 128});
    if (sheet)
        c.push_back({QStringLiteral("name"), {}, QStringLiteral("Surname"), QStringLiteral("name"), {}, false, 0});
    c.push_back({QStringLiteral("value"), {}, QStringLiteral("Value"), QStringLiteral("value"), kColumnMoney, true, 46});
    const int items = sheet ? kStoresPositions : 30;
    for (int k = 1; k <= items; ++k)
        c.push_back({QStringLiteral("q%1").arg(k), {}, QString(), QStringLiteral("q%1").arg(k),
                     // Printed, a quantity of 0 is left blank: thirty narrow columns stay readable.
                     sheet ? QStringLiteral("#0.##") : QStringLiteral("#0.##;-#0.##;\" \""), true, 14});
    if (!sheet) {
        c.push_back({QStringLiteral("name"), {}, QStringLiteral("Surname"), QStringLiteral("name"), {}, false, 50});
        c.push_back({QStringLiteral("working"), {}, QString(), QStringLiteral("working"), {}, false, 44});
    }
    return c;
}

LayoutColumns daysColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    } else {
        c.push_back({QStringLiteral("total"), {}, QStringLiteral("Total"), QStringLiteral("total"), QStringLiteral("##,##0.00"), true, 48});
    }
    c.push_back({QStringLiteral("number"), {}, QStringLiteral("Number"), QStringLiteral("number"), {}, false, 36});
    c.push_back({QStringLiteral("name"), {}, QStringLiteral("Surname"), QStringLiteral("name"), {}, false, 80});
    c.push_back({QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, 70});
    for (int k = 1; k <= 12; ++k)
        c.push_back({QStringLiteral("p%1").arg(k), QString(), QString(), QStringLiteral("p%1").arg(k), QStringLiteral("##,##0.00"), true, 44});
    if (sheet)
        c.push_back({QStringLiteral("total"), {}, QStringLiteral("Total"), QStringLiteral("total"), QStringLiteral("##,##0.00"), true, 0});
    return c;
}

LayoutColumns arrearsColumns(bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, true, true);
    c.push_back(money("bf", "Arrears", "B/Fwd", "bf", 66));
    c.push_back(money("paidback", "Paid", "Back", "paidback", 66));
    c.push_back(money("net", "Net Pay", "Owed", "net", 66));
    c.push_back(money("thisnet", "This", "Period", "thisnet", 66));
    c.push_back(money("paidnow", "Paid", "Now", "paidnow", 66));
    c.push_back(money("cf", "Arrears", "C/Fwd", "cf", 66));
    return c;
}

} // namespace

QHash<QString, std::vector<double>> listingFigures(int reportno)
{
    if (reportno == 50)
        return storesFigures();
    if (reportno == 53)
        return daysFigures();
    if (reportno == 54)
        return arrearsFigures();
    return {};
}

bool listingSelects(int reportno, const std::vector<double>& f)
{
    if (reportno == 50)
        return !f.empty() && f[0] != 0;
    if (reportno == 53)
        return std::any_of(f.begin(), f.end(), [](double v) { return v != 0; });
    if (reportno == 54)
        return f.size() > 6 && f[6] != 0;
    if (reportno == 51)
        return !f.empty() && f[0] != 0;
    return false;
}

bool prepstores()
{
    ListingForm* form = listingforms().qvqjstore.get();
    if (!form)
        return false;
    const Context& c = ctx();
    // The item names over the first 29 quantity columns, the spreadsheet's over all.
    for (int k = 1; k <= kStoresPositions; ++k) {
        const QString name = c.storeitemabbrev[size_t(k)].trimmed();
        if (k <= 29)
            if (rep::Element* e = form->QuickRep1->findElement(QStringLiteral("qrh2q%1").arg(k)))
                e->caption = name;
        if (rep::Element* e = form->QuickRep2->findElement(QStringLiteral("qrehq%1").arg(k)))
            e->caption = name.isEmpty() ? QStringLiteral("Item %1").arg(k) : name;
    }
    QStringList fields = kLeadFields;
    fields << QStringLiteral("value") << QStringLiteral("working");
    for (int k = 1; k <= kStoresPositions; ++k)
        fields << QStringLiteral("q%1").arg(k);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    for (const Marked& m : markedRows()) {
        const std::vector<double> f = figuresOf(m.key, size_t(kStoresPositions) + 1);
        QVariantList r = m.lead;
        r << f[0] << (m.current == QLatin1String("N") ? QStringLiteral("Not working") : QString());
        for (int k = 1; k <= kStoresPositions; ++k)
            r << f[size_t(k)];
        rows->append(r);
    }
    return outputListing(listingforms().qvqjstore, std::move(rows), QStringLiteral("X"));
}

bool printstores()
{
    f152read50items();
    listingforms().qvqjstore =
        std::make_unique<ListingForm>(QStringLiteral("Tqvqjstore"), kStoresTitle, storesColumns(false), storesColumns(true));
    return prepstores();
}

bool prepdaysworked()
{
    ListingForm* form = listingforms().qvqfdedns.get();
    if (!form)
        return false;
    const std::vector<ListedMonth>& months = commonrun().months;
    // "Per n" over the month of each period listed; blank beyond them.
    for (int k = 1; k <= 12; ++k) {
        const bool listed = k <= int(months.size());
        const QString per = listed ? QStringLiteral("Per %1").arg(k) : QString();
        const QString mmyy = listed ? months[size_t(k - 1)].caption : QString();
        form->QuickRep1->element(QStringLiteral("qrh1p%1").arg(k)).caption = per;
        form->QuickRep1->element(QStringLiteral("qrh2p%1").arg(k)).caption = mmyy;
        form->QuickRep2->element(QStringLiteral("qrehp%1").arg(k)).caption = listed ? per + QLatin1Char(' ') + mmyy : QString();
    }
    // The period range is not this report's heading.
    repvars().trendcaption.clear();
    form->QuickRep1->show(QStringLiteral("qrlfrom"), false);
    QStringList fields = kLeadFields;
    fields << QStringLiteral("total");
    for (int k = 1; k <= 12; ++k)
        fields << QStringLiteral("p%1").arg(k);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    for (const Marked& m : markedRows()) {
        const std::vector<double> f = figuresOf(m.key, 12);
        QVariantList r = m.lead;
        long double total = 0;
        for (int k = 0; k < 12; ++k)
            total += f[size_t(k)];
        r << double(b10cents(total));
        for (int k = 0; k < 12; ++k)
            r << f[size_t(k)];
        rows->append(r);
    }
    return outputListing(listingforms().qvqfdedns, std::move(rows), QStringLiteral("N"));
}

bool printdaysworked()
{
    listingforms().qvqfdedns =
        std::make_unique<ListingForm>(QStringLiteral("Tqvqfdedns"), kDaysWorkedTitle, daysColumns(false), daysColumns(true));
    return prepdaysworked();
}

bool preparrears()
{
    ListingForm* form = listingforms().qvqdarrear.get();
    if (!form)
        return false;
    const Context& c = ctx();
    const QString run = c.p7flag87 == Y ? QStringLiteral("After Generation")
                        : c.p7flag88 == Y ? QStringLiteral("After Update")
                                          : QStringLiteral("Before Generation");
    form->QuickRep1->element(QStringLiteral("qrlnote")).caption = run;
    form->QuickRep1->element(QStringLiteral("qrlcurrency")).caption =
        c.staffscope == QLatin1String("A") ? QStringLiteral("All Staff") : QStringLiteral("Current Staff Only");
    QStringList fields = kLeadFields;
    for (const char* f : {"bf", "paidback", "net", "thisnet", "paidnow", "cf"})
        fields << QLatin1String(f);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    for (const Marked& m : markedRows()) {
        const std::vector<double> f = figuresOf(m.key, 7);
        QVariantList r = m.lead;
        for (int k = 0; k < 6; ++k)
            r << f[size_t(k)];
        rows->append(r);
    }
    return outputListing(listingforms().qvqdarrear, std::move(rows), QStringLiteral("N"));
}

bool printarrears()
{
    listingforms().qvqdarrear =
        std::make_unique<ListingForm>(QStringLiteral("Tqvqdarrear"), kArrearsTitle, arrearsColumns(false), arrearsColumns(true));
    return preparrears();
}

// ---- report 52: the year's control totals -----------------------------------------------------

namespace {

// A blank for 0: the lines show only the amounts a code has.
const QString kBlankZeroMoney = QStringLiteral("##,###,###,##0.00;-##,###,###,##0.00;\" \"");
const QString kBlankZeroCount = QStringLiteral("##,##0;-##,##0;\" \"");

LayoutColumns controlColumns(bool both, bool sheet)
{
    const QString money = sheet ? QStringLiteral("0.00;-0.00;\" \"") : kBlankZeroMoney;
    auto text = [](const char* name, const char* head, double width) {
        return LayoutColumn{QLatin1String(name), {}, QLatin1String(head), QLatin1String(name), {}, false, width};
    };
    auto amount = [&](const char* name, const char* head1, const char* head2, const QString& mask, double width) {
        return LayoutColumn{QLatin1String(name), QLatin1String(head1), QLatin1String(head2), QLatin1String(name), mask, false, width};
    };
    LayoutColumns c;
    c.push_back(text("acode", "Code", 28));
    c.push_back(text("adesc", "Allowance", 100));
    c.push_back(amount("acount", "", "No.", kBlankZeroCount, 30));
    c.push_back(amount("aqty", "", "Quantity", money, 56));
    c.push_back(amount("azwg", both ? "ZWG" : "", "Amount", money, 70));
    if (both)
        c.push_back(amount("ausd", "US$", "Amount", money, 66));
    c.push_back(text("dcode", "Code", 28));
    c.push_back(text("ddesc", "Deduction", 100));
    c.push_back(amount("dcount", "", "No.", kBlankZeroCount, 30));
    c.push_back(amount("dzwg", both ? "ZWG" : "", "Amount", money, 70));
    c.push_back(amount("czwg", both ? "ZWG" : "", "Company", money, 66));
    if (both) {
        c.push_back(amount("dusd", "US$", "Amount", money, 66));
        c.push_back(amount("cusd", "US$", "Company", money, 66));
    }
    return c;
}

// A layout without pay-point groups or employee counts: the lines stand alone.
void withoutGroups(const rep::LayoutPtr& l)
{
    auto& bands = l->bands;
    bands.erase(std::remove_if(bands.begin(), bands.end(),
                               [](const rep::Band& b) { return b.name == QLatin1String("dtbppt") || b.name == QLatin1String("dtbpptfooter"); }),
                bands.end());
    for (const char* name : {"qrlempcount", "qrcempcount", "qrlcotot", "qrecotot", "qrecount", "qreprinted"})
        if (l->findElement(QLatin1String(name)))
            l->show(QLatin1String(name), false);
}

class ControlListForm : public LayoutForm {
public:
    ControlListForm() : LayoutForm(QStringLiteral("Tqvqdcontrol"))
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), kYtdControlTitle, controlColumns(false, false));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), kYtdControlTitle, controlColumns(true, true));
        QuickRep3 = columnPrintedLayout(QStringLiteral("QuickRep3"), kYtdControlTitle, controlColumns(true, false));
        for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3})
            withoutGroups(l);
    }
    int open()
    {
        auto rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("acode"), QStringLiteral("adesc"), QStringLiteral("acount"),
                                                                  QStringLiteral("aqty"), QStringLiteral("azwg"), QStringLiteral("ausd"),
                                                                  QStringLiteral("dcode"), QStringLiteral("ddesc"), QStringLiteral("dcount"),
                                                                  QStringLiteral("dzwg"), QStringLiteral("czwg"), QStringLiteral("dusd"),
                                                                  QStringLiteral("cusd")});
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select t4taxyear, t4field1, t4amt5, t4amt1, t4amt2, t4amt7, t4actyear, t4field2, t4amt6, t4amt3, t4amt4, t4amt8, "
                           "t4amt9 from qvtemp where t4comp = ? order by t4seq"),
            {ctx().c2comp});
        int n = 0;
        while (q.next()) {
            // A side without amounts shows nothing, not even its code.
            const bool allowance = !q.value(1).isNull() || q.value(4).toDouble() != 0 || q.value(5).toDouble() != 0;
            const bool deduction = !q.value(7).isNull() || q.value(9).toDouble() != 0 || q.value(10).toDouble() != 0
                                   || q.value(11).toDouble() != 0 || q.value(12).toDouble() != 0;
            QVariantList r;
            r << (allowance ? q.value(0).toString().trimmed() : QString()) << q.value(1).toString().trimmed() << q.value(2).toDouble()
              << q.value(3).toDouble() << q.value(4).toDouble() << q.value(5).toDouble()
              << (deduction ? q.value(6).toString().trimmed() : QString()) << q.value(7).toString().trimmed() << q.value(8).toDouble()
              << q.value(9).toDouble() << q.value(10).toDouble() << q.value(11).toDouble() << q.value(12).toDouble();
            rows->append(r);
            ++n;
        }
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = QuickRep3->rows = cursors_.back().get();
        return n;
    }
};

struct ControlListForms {
    std::unique_ptr<ControlListForm> qvqdcontrol;
};
ControlListForms& controllistforms() { return currentSession().kept<ControlListForms>(); }

} // namespace

bool prepytdcontrol()
{
    ControlListForm* form = controllistforms().qvqdcontrol.get();
    if (!form)
        return false;
    Context& c = ctx();
    ReportVars& r = repvars();
    prepcurrentcurrency();
    r.headingmode = QStringLiteral("X");
    const QString range = commonrun().salaryflag == Y ? QStringLiteral("By Pay Point") : QStringLiteral("By Company");
    const bool both = r.combinedcurr == Y || c.periodmode == QLatin1String("A") || c.p7flag122 == QLatin1String("A");
    const rep::LayoutPtr printed = both ? form->QuickRep3 : form->QuickRep1;
    printed->element(QStringLiteral("qrlnote")).caption = range;
    if (form->open() == 0) {
        dialogs().message(kNoInformationToPrint);
        controllistforms().qvqdcontrol.reset();
        return false;
    }
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(printed, QString());
    const bool out = n114pdatehds();
    if (c.holdoutput != Y)
        controllistforms().qvqdcontrol.reset();
    return out;
}

bool printytdcontrol()
{
    controllistforms().qvqdcontrol = std::make_unique<ControlListForm>();
    return prepytdcontrol();
}

// ---- report 51: the manpower development fund ------------------------------------------------

QHash<QString, std::vector<double>> mandevFigures(const QString& box, const QString& usdused)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // The periods' currency modes and rates.
    QHash<int, double> rates;
    {
        QSqlQuery q = db.exec(QStringLiteral("select c3period, c3crossrate from qvcodates where c3comp = ? and c3year = ?"), {c.c2comp, c.viewyear});
        while (q.next())
            rates.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    auto modeOf = [&](int p) {
        return p >= 0 && p < int(c.periodcurrency.size()) && !c.periodcurrency[size_t(p)].isEmpty() ? c.periodcurrency[size_t(p)] : c.p7flag122;
    };
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = db.exec(QStringLiteral("select t1number, t1period, t1gross, t1ben, t1nssac, t1pensionc, t1pension2c, t1medaidc, t1necc, "
                                         "t1nstgross, t1nstben, t1usdnssac, t1penuc, t1nstmedaidc, t1rtgross, t1rtben from qvtran "
                                         "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? order by t1number, t1period"),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        std::vector<double>& f = out[reportshared::numberKey(q.value(0))];
        f.resize(18, 0.0);
        const int period = q.value(1).toInt();
        long double v[16];
        for (int i = 2; i < 16; ++i)
            v[i] = q.value(i).toDouble();
        long double &gross = v[2], &ben = v[3], &nssac = v[4], &pensionc = v[5], &pension2c = v[6], &medaidc = v[7];
        const long double necc = v[8], nstgr = v[9], nstben = v[10], usdnssac = v[11], penuc = v[12], nstmedaidc = v[13], rtgross = v[14],
                          rtben = v[15];
        const QString mode = modeOf(period);
        const long double rate = rates.value(period, c.c3crossrate);
        if (mode == QLatin1String("C") || mode == QLatin1String("E")) {
            if (box == QLatin1String("US$")) {
                gross = b05frate(gross, rate) + nstgr;
                ben = b05frate(ben, rate) + nstben;
                nssac = b05frate(nssac, rate) + usdnssac;
                pensionc = b05frate(pensionc, rate) + penuc;
                pension2c = b05frate(pension2c, rate);
                medaidc = b05frate(medaidc, rate) + nstmedaidc;
            } else if (box == QLatin1String("ZWG")) {
                gross = b04nstamt(nstgr, rate) + rtgross;
                ben = b04nstamt(nstben, rate) + rtben;
                nssac = nssac + b04nstamt(usdnssac, rate);
                pensionc = pensionc + b04nstamt(penuc, rate);
                medaidc = medaidc + b04nstamt(nstmedaidc, rate);
            }
        }
        const long double total = gross + ben + nssac + medaidc + pensionc + pension2c, grosspay = gross + ben;
        auto add = [&f](int k, long double x) { f[size_t(k)] += double(x); };
        if (usdused == Y || box != QLatin1String("Both")) {
            add(1, total);
            add(12, grosspay);
            if (total > 0 || grosspay > 0)
                f[0] = 1;
            add(2, b09fourdec(total / 100));
            add(11, b09fourdec(grosspay / 200));
            add(4, pension2c);
            add(3, pensionc);
            add(5, nssac);
            add(7, medaidc);
            add(8, gross);
            add(9, ben);
            add(10, necc);
        } else {
            const long double usdtotal = nstgr + nstben + usdnssac + nstmedaidc + penuc, usdgross = nstgr + nstben;
            add(1, total);
            if (total > 0 || grosspay > 0 || usdtotal > 0 || usdgross > 0)
                f[0] = 1;
            add(8, gross);
            add(9, ben);
            add(5, nssac + medaidc + pensionc + pension2c);
            add(7, total);
            add(2, b09fourdec(total / 100));
            add(11, b09fourdec(grosspay / 200));
            add(12, nstgr);
            add(13, nstben);
            add(14, usdnssac + nstmedaidc + penuc);
            add(15, usdtotal);
            add(16, b09fourdec(usdtotal / 100));
            add(17, b09fourdec(usdgross / 200));
        }
    }
    return out;
}

namespace {

// The levy columns: "mandev" by p7flag37, "stds" (and their US$ twins) by p7flag57.
void showLevyColumns(const rep::LayoutPtr& l, const QString& column, bool on, bool sheet)
{
    const QStringList prefixes = sheet ? QStringList{QStringLiteral("qreh"), QStringLiteral("qred"), QStringLiteral("qres")}
                                       : QStringList{QStringLiteral("qrh1"), QStringLiteral("qrh2"), QStringLiteral("qrd"), QStringLiteral("qrg"),
                                                     QStringLiteral("qrs")};
    for (const QString& p : prefixes)
        if (l->findElement(p + column))
            l->show(p + column, on);
}

LayoutColumns mandevColumns(bool both, bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, false, false);
    if (!both) {
        c.push_back(money("gross", "", "Gross", "f8", 56));
        c.push_back(money("ben", "", "Benefits", "f9", 56));
        c.push_back(money("pension", "", "Pension", "f3", 56));
        c.push_back(money("pension2", "2nd", "Pension", "f4", 56));
        c.push_back(money("nssa", "", "NSSA", "f5", 56));
        c.push_back(money("medaid", "Medical", "Aid", "f7", 56));
        c.push_back(money("total", "Total", "Cost", "f1", 56));
        c.push_back(money("mandev", "Mandev", "1%", "f2", 56));
        c.push_back(money("grosspay", "Gross +", "Benefits", "f12", 56));
        c.push_back(money("stds", "Stds Levy", "0.5%", "f11", 56));
        return c;
    }
    // Twelve amounts across the page: the names narrower than elsewhere.
    for (LayoutColumn& col : c) {
        if (col.name == QLatin1String("number"))
            col.width = 30;
        else if (col.name == QLatin1String("name"))
            col.width = 60;
        else if (col.name == QLatin1String("first"))
            col.width = 50;
    }
    c.push_back(money("gross", "ZWG", "Gross", "f8", 52));
    c.push_back(money("ben", "ZWG", "Benefits", "f9", 48));
    c.push_back(money("company", "ZWG", "Company", "f5", 50));
    c.push_back(money("total", "ZWG", "Total Cost", "f7", 54));
    c.push_back(money("mandev", "ZWG", "Mandev", "f2", 46));
    c.push_back(money("stds", "ZWG", "Stds", "f11", 46));
    c.push_back(money("usdgross", "US$", "Gross", "f12", 50));
    c.push_back(money("usdben", "US$", "Benefits", "f13", 48));
    c.push_back(money("usdcompany", "US$", "Company", "f14", 50));
    c.push_back(money("usdtotal", "US$", "Total Cost", "f15", 52));
    c.push_back(money("usdmandev", "US$", "Mandev", "f16", 46));
    c.push_back(money("usdstds", "US$", "Stds", "f17", 46));
    return c;
}

class MandevForm : public LayoutForm {
public:
    explicit MandevForm(bool both) : LayoutForm(QStringLiteral("Tqvqdymandev"))
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), kMandevTitle, mandevColumns(false, false));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), kMandevTitle, mandevColumns(both, true));
        QuickRep3 = columnPrintedLayout(QStringLiteral("QuickRep3"), kMandevTitle, mandevColumns(true, false));
    }
    void setRows(std::unique_ptr<rep::MemoryRows> printed, std::unique_ptr<rep::MemoryRows> sheet)
    {
        cursors_.clear();
        cursors_.push_back(std::move(printed));
        cursors_.push_back(std::move(sheet));
        QuickRep1->rows = QuickRep3->rows = cursors_[0].get();
        QuickRep2->rows = cursors_[1].get();
    }
};

struct MandevForms {
    std::unique_ptr<MandevForm> qvqdymandev;
};
MandevForms& mandevforms() { return currentSession().kept<MandevForms>(); }

bool mandevBoth() { return request().currencychoice == QLatin1String("B") && commonrun().usdused != Y; }

} // namespace

bool prepmandev()
{
    MandevForm* form = mandevforms().qvqdymandev.get();
    if (!form)
        return false;
    Context& c = ctx();
    ReportVars& r = repvars();
    prepcurrentcurrency();
    const bool both = mandevBoth();
    for (const rep::LayoutPtr& l : {form->QuickRep1, form->QuickRep2, form->QuickRep3}) {
        const bool sheet = l == form->QuickRep2;
        for (const char* col : {"mandev", "usdmandev"})
            showLevyColumns(l, QLatin1String(col), c.p7flag37 == Y, sheet);
        for (const char* col : {"stds", "usdstds"})
            showLevyColumns(l, QLatin1String(col), c.p7flag57 == Y, sheet);
    }
    QStringList fields = kLeadFields;
    for (int k = 1; k <= 17; ++k)
        fields << QStringLiteral("f%1").arg(k);
    auto printed = std::make_unique<rep::MemoryRows>(fields);
    auto sheet = std::make_unique<rep::MemoryRows>(fields);
    const bool eachEmployee = commonrun().salaryflag == Y;
    QVariantList pptline;
    auto flushPpt = [&] {
        if (!pptline.isEmpty())
            sheet->append(pptline);
        pptline.clear();
    };
    int count = 0;
    for (const Marked& m : markedRows()) {
        const std::vector<double> f = figuresOf(m.key, 18);
        // Each figure as printed (the levies are summed to four places): the totals are the sums
        // of the lines.
        QVariantList line = m.lead;
        for (int k = 1; k <= 17; ++k)
            line << periodCents(f[size_t(k)]);
        printed->append(line);
        ++count;
        if (eachEmployee) {
            sheet->append(line);
            continue;
        }
        // A line per pay point: its employees' sums.
        if (!pptline.isEmpty() && pptline[0] != line[0])
            flushPpt();
        if (pptline.isEmpty()) {
            pptline = QVariantList{line[0], line[1], QString(), QString(), QString(), QString(), QString()};
            for (int k = 1; k <= 17; ++k)
                pptline << 0.0;
        }
        for (int k = 1; k <= 17; ++k)
            pptline[6 + k] = pptline[6 + k].toDouble() + line[6 + k].toDouble();
    }
    flushPpt();
    const rep::LayoutPtr report = both ? form->QuickRep3 : form->QuickRep1;
    report->element(QStringLiteral("qrlnote")).caption = QStringLiteral("Employees %1").arg(count);
    prepconvcaption();
    report->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = QStringLiteral("X");
    form->setRows(std::move(printed), std::move(sheet));
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(report, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    if (c.holdoutput != Y)
        mandevforms().qvqdymandev.reset();
    return out;
}

bool printmandev()
{
    mandevforms().qvqdymandev = std::make_unique<MandevForm>(mandevBoth());
    return prepmandev();
}

// ---- report 26 over a range by actual pay point ---------------------------------------------

namespace {

// The history of the range for report 26, grouped by the given columns.
QSqlQuery sumEarnQuery(const QString& groupcols)
{
    const Context& c = ctx();
    QString sql = QStringLiteral("select ") + groupcols + QStringLiteral(", sum(t1gross), sum(t1cdedns) from qvtran where t1comp = ? and "
                                                                         "t1year = ? and t1period >= ? and t1period <= ?");
    const QString rows = tranFilterText(26, QString());
    if (!rows.isEmpty())
        sql += QStringLiteral(" and ") + rows;
    sql += QStringLiteral(" group by ") + groupcols;
    return dm().ibquorin.exec(sql, {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
}

LayoutColumns ytdSumEarnColumns(bool sheet)
{
    LayoutColumns c;
    leadColumns(c, sheet, sheet, sheet);
    c.push_back(money("gross", "", "Gross", "gross", 80));
    c.push_back(money("company", sheet ? "" : "Company", sheet ? "Company" : "Contribution", "company", 80));
    return c;
}

} // namespace

QHash<QString, std::vector<double>> sumEarnFigures()
{
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = sumEarnQuery(QStringLiteral("t1number"));
    while (q.next())
        out.insert(reportshared::numberKey(q.value(0)), {q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

bool prepytdsumearn()
{
    ListingForm* form = listingforms().qvqdysumearn.get();
    if (!form)
        return false;
    // The employees the walk selected, with their names, grade and ID number.
    QHash<QString, QVariantList> people;
    for (const Marked& m : markedRows())
        people.insert(m.key, m.lead);
    QHash<QString, QString> descs;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), {ctx().c2comp});
        while (q.next())
            descs.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    // Each pay point the history was paid under, then its employees in number order.
    std::vector<std::pair<QString, QVariantList>> lines;
    QSqlQuery q = sumEarnQuery(QStringLiteral("t1ppt, t1number"));
    while (q.next()) {
        const QString ppt = q.value(0).toString().trimmed(), number = reportshared::numberKey(q.value(1));
        const double gross = q.value(2).toDouble(), company = q.value(3).toDouble();
        const auto who = people.constFind(number);
        if (who == people.cend() || (gross == 0 && company == 0))
            continue;
        QVariantList r = *who;
        r[0] = ppt;
        r[1] = descs.value(ppt);
        r << gross << company;
        lines.emplace_back(ppt + QLatin1Char('|') + number.trimmed().rightJustified(5, QLatin1Char(' ')), r);
    }
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList fields = kLeadFields;
    fields << QStringLiteral("gross") << QStringLiteral("company");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    for (auto& [key, r] : lines)
        rows->append(r);
    return outputListing(listingforms().qvqdysumearn, std::move(rows), QStringLiteral("N"));
}

bool printytdsumearn()
{
    listingforms().qvqdysumearn = std::make_unique<ListingForm>(QStringLiteral("Tqvqdysumearn"), QStringLiteral("YTD Gross by Actual Pay Point"),
                                                               ytdSumEarnColumns(false), ytdSumEarnColumns(true));
    ListingForm& form = *listingforms().qvqdysumearn;
    form.QuickRep1->name = QStringLiteral("QuickRep3");
    form.QuickRep2->name = QStringLiteral("QuickRep4");
    form.QuickRep2->title = kYtdSumEarnTitle;
    form.QuickRep2->element(QStringLiteral("qretitle")).caption = kYtdSumEarnTitle;
    rep::Element& printed = form.QuickRep1->element(QStringLiteral("qrlempcount"));
    printed.caption = QStringLiteral("Employees Printed");
    printed.width = 72;
    form.QuickRep1->element(QStringLiteral("qrcempcount")).left = 74;
    return prepytdsumearn();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
using flagtext::N;
} // namespace

// Report 19: the period's salary, earnings, gross and net with the benefits, and the deductions.
void comparerule()
{
    row(1) += amt(Amt::netsal);
    row(2) += amt(Amt::earnings) + amt(Amt::ben);
    row(3) += amt(Amt::gross) + amt(Amt::ben);
    row(4) += amt(Amt::net) + amt(Amt::ben);
    row(11) += amt(Amt::dedns);
    row(9) += amt(Amt::odedns);
}

// Report 18 over past periods: normal savings (deduction 95), extra savings (deduction 26) and
// drawings (allowance 9) of the range, and the current savings deduction; selected when any is
// not 0.
void savingsrecord()
{
    Context& c = ctx();
    c.willprint = N;
    readcurrentamounts();
    const long double current = amt(Amt::savings);
    ytdallowrecord();
    ytddednrecord();
    row(3) = current;
    if (row(1) != 0 || row(2) != 0 || row(3) != 0 || row(4) != 0)
        select();
}

// The days worked: the employees of the last two years unless the "all" box reads "No", then the
// year's.
bool daysWorkedMasters()
{
    Context& c = ctx();
    if (commonrun().boxes.boxes.cmball != QLatin1String("No")) {
        c.staffscope = Y;
        c.filtertext = QStringLiteral("(m1endyr = 0) or (m1endyr >= ") + QString::number(c.viewyear - 2) + QLatin1Char(')');
        e30filtermaster();
    } else {
        e29filterytdmaster();
    }
    return true;
}

// The arrears of all staff: every employee, whether he has left or not.
bool arrearsMasters()
{
    if (commonrun().allperiodsflag != Y)
        return false;
    e27filterallmaster();
    return true;
}

} // namespace qv
