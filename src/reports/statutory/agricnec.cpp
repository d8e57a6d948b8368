/*
 * Counts the NEC amounts of a company's employees in four groups by sex and citizenship and lays
 * the totals out as a landscape form. The employee pass first gathers the amount rows in a hash by
 * employee number, then walks the employee master, so amounts count only for employees who pass
 * the master's filters. agricNecOutput runs that pass, builds the layout from its totals and sends
 * it through the shared heading routine, with the context's period fields replaced for the time of
 * the call. The finished form stays in the session, because the layout points to rows the form
 * owns.
 */
#include "reports/statutory/agricnec.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::trimmedIs;

// Brings NEC codes to one form for comparison: "7", " 7" and "7  " all become two spaces and a 7.
// Codes longer than three characters are not cut.
QString paddedNec(const QString& v)
{
    QString s = v;
    s.remove(QLatin1Char(' '));
    return s.rightJustified(3, QLatin1Char(' '));
}

bool agricTwoCurrencyCompany() { return trimmedIs(ctx().p7flag122, "E") || trimmedIs(ctx().p7flag122, "C"); }

// One source row. Both queries of runAgricNec fill it by position, so the order of these fields
// must match the order of their selected columns after the employee number.
struct Row {
    double necE = 0, necC = 0, usdNecE = 0, usdNecC = 0, salary = 0, netsal = 0, rtsalary = 0, usdSalary = 0;
};

// Owns the row set that the layout refers to by plain pointer, so the form has to outlive any
// printing of its layout.
struct AgricForm : LayoutForm {
    AgricForm() : LayoutForm(QStringLiteral("Tqvqgagricnec")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};
// The session's holder of the current form; each call of agricNecLayout replaces the form in it.
struct AgricForms {
    std::unique_ptr<AgricForm> form;
};

// The totals are summed as long double and narrowed to double only here, for display.
QString agricAmount(long double v) { return rep::displayText(double(v), QStringLiteral("###,##0.00")); }
QString count(int v) { return rep::displayText(double(v), QStringLiteral("##,##0")); }

} // namespace

QString agricNecTitle(const AgricNecOptions& o) { return (o.periods ? QStringLiteral("P") : QStringLiteral("C")) + QStringLiteral(" Agric NEC"); }

bool agricNecDeductionsThisPeriod()
{
    const Context& c = ctx();
    // Code 82 is looked up only when 92 has no control row. The test is that a row exists,
    // whatever its amount.
    for (int code : {92, 82}) {
        const int n = db().scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = ? and c6taxyear = ? and c6period = ? and c6dcode = ?"),
                                  {c.c2comp, c.c2taxyear, c.c2period, code})
                          .toInt();
        if (n > 0)
            return true;
    }
    return false;
}

bool runAgricNec(const AgricNecOptions& o, AgricNecTotals& out, Progress* progress)
{
    // The totals are added to below, so a structure left from an earlier run has to start again
    // from zero.
    out = AgricNecTotals{};
    const Context& c = ctx();
    out.twoCurrencies = agricTwoCurrencyCompany();
    // Chooses net salary over salary for the basic pay column. It has no effect for a two-currency
    // company, which takes rtsalary instead.
    const bool netBasic = trimmedIs(c.p7flag41, "Y") || c.c2nec.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0;
    // The source rows of every employee: the month-to-date row, or the pay lines of the periods.
    QHash<QString, std::vector<Row>> rows;
    // An employee can have several rows here, one after the other in period order; both ends of
    // the range are included.
    if (o.periods) {
        QSqlQuery q = db().exec(QStringLiteral("select t1number, t1nece, t1necc, t1usdnece, t1usdnecc, t1salary, t1netsal, t1rtsalary, t1nstsalary "
                                               "from qvtran where t1comp = ? and t1year = ? and t1period between ? and ? order by t1number, t1period"),
                                {c.c2comp, o.year, o.fromperiod, o.toperiod});
        while (q.next())
            rows[q.value(0).toString().trimmed()].push_back({q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(),
                                                              q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toDouble()});
    } else {
        // The month-to-date row has no ZWG part of the salary: the pay update's money row keeps it.
        QSqlQuery q = db().exec(QStringLiteral("select m.m3number, m.m3nece, m.m3necc, m.m3usdnece, m.m3usdnecc, m.m3salary, m.m3netsal, "
                                               "coalesce(y.m2rtsalary, 0), m.m3nstsal from qvmtd m left join qvmoney y on y.m2comp = m.m3comp and "
                                               "y.m2number = m.m3number where m.m3comp = ?"),
                                {c.c2comp});
        // The left join keeps a month-to-date row without a money row, with 0 as its rtsalary, so
        // its NEC is still counted.
        while (q.next())
            rows[q.value(0).toString().trimmed()].push_back({q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(),
                                                              q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toDouble()});
    }
    // An employee without a personal record is kept and gets an empty citizen flag.
    QString sql = QStringLiteral("select m.m1number, m.m1name, m.m1sex, m.m1paynec, m.m1nec, coalesce(p.p6flag1, '') from qvmaster m left join qvpersonal p "
                                 "on p.p6comp = m.m1comp and p.p6number = m.m1number where m.m1comp = ? and m.m1number <> '99999'");
    // Only the current-period return is limited to current employees; a past period may hold pay
    // lines of people who are no longer current.
    if (!o.periods)
        sql += QStringLiteral(" and m.m1current = 'Y'");
    // A null absent flag is read as "N", so such an employee stays in.
    if (!o.includeAbsent)
        sql += QStringLiteral(" and coalesce(m.m1absent, 'N') <> 'Y'");
    QSqlQuery m = db().exec(sql + QStringLiteral(" order by m.m1number"), {c.c2comp});
    // With no NEC picked the company's own is used; agricNecLayout makes the same choice for the
    // heading, and the two must stay in step.
    const QString wanted = paddedNec(o.nec.isEmpty() ? c.c2nec : o.nec);
    if (progress)
        progress->start(0, QStringLiteral("NEC Agricultural Industry"));
    while (m.next()) {
        if (progress)
            progress->breathe();
        // Counts the employees the query returned, before the NEC and pays-NEC tests below drop
        // some of them.
        ++out.read;
        const QString number = m.value(0).toString().trimmed();
        // Both sides are padded, so spacing differences in the stored codes don't lose an
        // employee.
        if (o.specific && paddedNec(m.value(4).toString()) != wanted)
            continue;
        // An employee not marked as paying NEC is left out even when the source rows carry NEC
        // amounts.
        if (!trimmedIs(m.value(3).toString(), "Y"))
            continue;
        const QString sex = m.value(2).toString().trimmed();
        const QString flag = m.value(5).toString().trimmed();
        // An empty flag counts as citizen; a value other than "Y" makes the employee an
        // ex-patriate.
        const bool citizen = flag.isEmpty() || flag == QLatin1String("Y");
        // The index into the arrays of AgricNecTotals and the column order on the form. For
        // example "F" with flag "N" gives 3, ex-patriate female; a sex other than "M" or "F" gives
        // -1.
        const int group = sex == QLatin1String("M") ? (citizen ? 0 : 2) : sex == QLatin1String("F") ? (citizen ? 1 : 3) : -1;
        // Gathered over all rows of the employee, so that the counters after the loop rise once
        // per person however many periods were read.
        bool markE = false, markC = false;
        // An employee with no source rows gets an empty vector here and so adds nothing.
        for (const Row& r : rows.value(number)) {
            // A row without NEC in either currency adds neither to the staff nor to the basic pay,
            // even if it has a salary.
            if (r.necE == 0 && r.necC == 0 && r.usdNecE == 0 && r.usdNecC == 0)
                continue;
            // Tested after the zero check, so only people whose NEC would have counted are named,
            // and each number once even over several periods.
            if (group < 0) {
                // Counted nowhere: the operator is told who.
                if (!out.noSex.contains(number))
                    out.noSex << number + QLatin1Char(' ') + m.value(1).toString().trimmed();
                continue;
            }
            // Tested on each row rather than on a sum, so 5.00 in one period and -5.00 in the next
            // still mark the employee.
            markE = markE || r.necE != 0 || r.usdNecE != 0;
            markC = markC || r.necC != 0 || r.usdNecC != 0;
            const auto g = size_t(group);
            out.necE[g] += r.necE;
            out.necC[g] += r.necC;
            // The two-currency case comes first: local basic pay is then rtsalary, and the US$
            // part goes to usdBasic below. Otherwise netBasic picks netsal or salary.
            out.basic[g] += out.twoCurrencies ? r.rtsalary : netBasic ? r.netsal : r.salary;
            // Rises per counted row: three periods with NEC add 3 here, while the same employee
            // adds 1 to printed.
            ++out.staff[g];
            // For a one-currency company the US$ arrays stay zero. For the others usdStaff rises
            // together with staff, so both blocks show the same head count.
            if (out.twoCurrencies) {
                out.usdNecE[g] += r.usdNecE;
                out.usdNecC[g] += r.usdNecC;
                out.usdBasic[g] += r.usdSalary;
                ++out.usdStaff[g];
            }
        }
        if (markE)
            ++out.withEmployee;
        if (markC)
            ++out.withEmployer;
        // agricNecOutput takes 0 here as nothing to print.
        if (markE || markC)
            ++out.printed;
    }
    if (progress)
        progress->finish();
    return true;
}

// Builds the form from totals already counted; the employee tables are not read again. The form of
// the previous call is destroyed, and with it the rows its layout points to.
rep::LayoutPtr agricNecLayout(const AgricNecOptions& o, const AgricNecTotals& t)
{
    const Context& c = ctx();
    AgricForms& forms = currentSession().kept<AgricForms>();
    forms.form = std::make_unique<AgricForm>();
    AgricForm& form = *forms.form;
    // An empty row set with a dummy column: everything printed is a caption in the page header or
    // the summary, so there are no detail lines.
    form.rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("x")});
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->bands.reserve(3);
    l->title = QStringLiteral("NEC Agricultural Industry");
    l->page.landscape();
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 36;   // 12.7 mm
    // Taken after the orientation and margins are set, because the labels that span the page or
    // end at its right edge are sized from it.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 250);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("NEC Agricultural Industry"), 200)).bold();
    // The padding serves comparison only and is trimmed off again for the printed code.
    h.add(Element::label(QStringLiteral("qrlnec"), 340, 14,
                         o.specific ? QStringLiteral("NEC Printed: ") + paddedNec(o.nec.isEmpty() ? c.c2nec : o.nec).trimmed() + QStringLiteral(" - ") + o.necname
                                    : QStringLiteral("Printed for all NECs"),
                         260));
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 160));
    h.add(Element::label(QStringLiteral("qrldate"), 170, 28, QStringLiteral("Pay Date"), 160));
    h.add(Element::label(QStringLiteral("qrlupdates"), 340, 28, QStringLiteral("Pay Updates"), 100));
    Element& year = h.add(Element::label(QStringLiteral("qrlyear"), 450, 28, QStringLiteral("Tax Year"), 100));
    // The tax year is shown only for a range of periods.
    year.enabled = o.periods;
    // The second and third address lines have no caption, so they read on under "Company Address".
    const std::vector<std::pair<QString, QString>> company{{QStringLiteral("Name of Estate / Farm"), c.c2name},
                                                            {QStringLiteral("Company Address"), c.c2addr1},
                                                            {QString(), c.c2addr2},
                                                            {QString(), c.c2addr3},
                                                            {QStringLiteral("e-mail Address"), c.c2email},
                                                            {QStringLiteral("Telephone"), c.c2phone},
                                                            {QStringLiteral("Cell Phone"), c.c2cell},
                                                            {QStringLiteral("Employer NEC Code"), c.c2necno}};
    double y = 48;
    int i = 0;
    for (const auto& [cap, value] : company) {
        h.add(Element::label(QStringLiteral("qrlcap") + QString::number(i), 0, y, cap, 110));
        h.add(Element::label(QStringLiteral("qrlval") + QString::number(i), 115, y, value, 260));
        y += 12;
        ++i;
    }
    h.add(Element::label(QStringLiteral("qrlsecretary"), 420, 48, QStringLiteral("The General Secretary"), 260)).bold();
    // The four lines stand at 60, 72, 84 and 96, under the addressee at 48; a setting that is not
    // filled in prints as a blank line.
    for (int k = 1; k <= 4; ++k)
        h.add(Element::label(QStringLiteral("qrladdr") + QString::number(k), 420, 48 + 12 * k,
                             setting(QStringLiteral("Nec/AgricultureAddress") + QString::number(k), QString()).toString(), 300));
    // Only the local staff is summed: usdStaff counts the same rows again, so adding it would
    // double the figure.
    int staff = 0;
    for (int s : t.staff)
        staff += s;
    h.add(Element::label(QStringLiteral("qrldeclare"), 0, 150,
                         QStringLiteral("I / We declare that the Number of Permanent, Seasonal / Casual and Fixed Term Contract Employees currently employed is ")
                             + QString::number(staff) + QStringLiteral(" ..........."),
                         width));
    h.add(Element::label(QStringLiteral("qrlsector"), 0, 170,
                         QStringLiteral("Tick Your Sector:  Agro: ....  General Agriculture: ....  Horticulture: ....  Kapenta: ....  Timber: ....  "
                                        "Tea & Coffee: ....  Sugar Cane ...."),
                         width));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 130);
    // The label for the first block: "A" means the company's single currency is US$; otherwise it
    // is ZWG beside a US$ block, or ZWL alone.
    const QString local = trimmedIs(c.p7flag122, "A") ? QStringLiteral("US$") : t.twoCurrencies ? QStringLiteral("ZWG") : QStringLiteral("ZWL");
    const QStringList top{QStringLiteral("Citizen"), QStringLiteral("Citizen"), QStringLiteral("Ex Patriate"), QStringLiteral("Ex Patriate"), QStringLiteral("Total")};
    const QStringList bottom{QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Male"), QStringLiteral("Female"), QString()};
    const QStringList rowsCap{QStringLiteral("Number of Staff"), QStringLiteral("Total Basic Pay"), QStringLiteral("Employee's Contribution"),
                              QStringLiteral("Employer's Contribution"), QStringLiteral("Totals")};
    // Draws one currency's table of five columns, 62 apart: the four groups and their total. The
    // prefix p keeps the element names of the two tables apart.
    const auto block = [&](const QString& p, double left, const QString& curr, const std::array<int, 4>& n, const std::array<long double, 4>& basic,
                           const std::array<long double, 4>& e, const std::array<long double, 4>& er) {
        for (int k = 0; k < 5; ++k) {
            const double x = left + k * 62;
            s.add(Element::label(p + QStringLiteral("curr") + QString::number(k), x, 0, curr, 60)).right();
            s.add(Element::label(p + QStringLiteral("top") + QString::number(k), x, 12, top[k], 60)).right().bold();
            s.add(Element::label(p + QStringLiteral("bot") + QString::number(k), x, 24, bottom[k], 60)).right().bold();
            int nn = 0;
            long double b = 0, ee = 0, rr = 0;
            // Columns 0 to 3 take just their own group and column 4 takes all four, so column 1 is
            // citizen females and column 4 the sum across.
            for (int g = 0; g < 4; ++g)
                if (k == 4 || k == g) {
                    nn += n[size_t(g)];
                    b += basic[size_t(g)];
                    ee += e[size_t(g)];
                    rr += er[size_t(g)];
                }
            // In the order of rowsCap. The last value adds the two contributions and leaves basic
            // pay out: 30.00 and 20.00 give 50.00.
            const QStringList values{count(nn), agricAmount(b), agricAmount(ee), agricAmount(rr), agricAmount(ee + rr)};
            for (int r = 0; r < 5; ++r)
                s.add(Element::label(p + QStringLiteral("v") + QString::number(r) + QString::number(k), x, 38 + r * 12, values[r], 60)).right();
        }
    };
    // The row captions are drawn once, at the same heights as the values in block, and serve both
    // tables.
    for (int r = 0; r < 5; ++r)
        s.add(Element::label(QStringLiteral("qrlrow") + QString::number(r), 0, 38 + r * 12, rowsCap[r], 110));
    block(QStringLiteral("qrz"), 115, local, t.staff, t.basic, t.necE, t.necC);
    // The second table starts at 115 + 310 + 10 = 435, just right of the five columns of the
    // first.
    if (t.twoCurrencies)
        block(QStringLiteral("qru"), 115 + 5 * 62 + 10, QStringLiteral("US$"), t.usdStaff, t.usdBasic, t.usdNecE, t.usdNecC);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 108, QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')), width)).centre();
    form.layout = l;
    // A plain pointer: the rows stay owned by the form in the session, not by the returned layout.
    form.layout->rows = form.rows.get();
    return form.layout;
}

// Returns false, with a message and before any layout is built, when no employee counted;
// otherwise the result of the heading routine.
bool agricNecOutput(const AgricNecOptions& o, AgricNecTotals& out, Progress* progress)
{
    if (!runAgricNec(o, out, progress))
        return false;
    // Shown before the test for an empty return, so the operator learns of these people even when
    // nobody else counted.
    if (!out.noSex.isEmpty())
        dialogs().message(QStringLiteral("Not counted, neither male nor female: ") + out.noSex.join(QStringLiteral(", ")));
    if (out.printed == 0) {
        dialogs().message(kNoAgricRecords);
        return false;
    }
    Context& c = ctx();
    const rep::LayoutPtr lay = agricNecLayout(o, out);
    // The form exists only once agricNecLayout has run, so this must follow it.
    AgricForm& f = *currentSession().kept<AgricForms>().form;
    // These context fields are shared with the rest of the session, so their values are held here
    // and put back after the output.
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    const QString heldCall = c.callmode, heldFlag = c.p7flag84;
    c.p7flag84 = QStringLiteral("X");
    if (o.periods) {
        c.viewyear = o.year;
        c.fromperiod = o.fromperiod;
        c.toperiod = o.toperiod;
        c.callmode = QStringLiteral("C");   // the period texts are built for the chosen range
    } else {
        // The current return is a range of one period, from the current period to itself.
        c.fromperiod = c.toperiod = c.c2period;
        c.callmode = QStringLiteral("C");
    }
    startHeadingMode();
    repvars().headingmode = QStringLiteral("N");
    // The layout has to be selected before n114pdatehds, which works on the current report.
    f.selectPrinted(lay, QString());
    const bool sent = n114pdatehds();
    // Put back whether or not the report went out, so that the caller's own range and modes stand
    // again.
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.callmode = heldCall;
    c.p7flag84 = heldFlag;
    return sent;
}

} // namespace qv
