/*
 * Counts employees by sex into eleven bands, of income or of age, and prints the counts as a
 * return. Both reports take the same path: a distribution function reads the database into a
 * WageResult, wageRows flattens it into in-memory rows, wageLayout describes the page, and the
 * report function joins the two in a form kept in the session and prints it. Both use the same
 * kept form, so starting one replaces the rows and layout of the one before. The context's call
 * mode and period range are borrowed for the printing and put back after it. A distribution that
 * fails carries a message and no counts, and nothing is printed.
 */
#include "reports/ytd/wagedistribution.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/dates.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

namespace {

using rep::BandKind;
using rep::Element;

using reportshared::kWhole;
// Used in two ways: it selects the company-wide rows of QVCOTOTS, and it heads the closing totals
// group of the printed rows.
const QString kTotalsPpt = QStringLiteral("999");

// Upper limits, each exclusive, with the index of a limit being the number of its band. incomeBand
// takes the first match, so they must stay in ascending order, and incomeBandCaptions has to be
// changed along with them.
const std::array<double, 10> kUsdLimits = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
const std::array<double, 10> kZigLimits = {500000, 1000000, 1500000, 2000000, 2500000, 3000000, 3500000, 4000000, 4500000, 5000000};

// The names are positional: wageRows appends its values in exactly this order, three texts, eleven
// counts and the row total, 15 in all. wageLayout refers to the same names.
QStringList wageRowFields()
{
    QStringList f{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("kind")};
    for (int b = 1; b <= 11; ++b) f << QStringLiteral("band%1").arg(b);
    f << QStringLiteral("total");
    return f;
}

// Row total across the eleven bands, stored as a field of its own so that the layout can print and
// sum it like a band.
int total(const BandCounts& c)
{
    int t = 0;
    for (int n : c) t += n;
    return t;
}

} // namespace

int incomeBand(double amount, bool usd)
{
    const auto& limits = usd ? kUsdLimits : kZigLimits;
    for (size_t i = 0; i < limits.size(); ++i)
        if (amount < limits[i]) return int(i);
    // The band past the ten limits; BandCounts has eleven places, so this is the highest valid
    // index.
    return 10;
}

// One caption per band, in band order; the eleventh stands for the open band that has no limit in
// the tables.
QStringList incomeBandCaptions(bool usd)
{
    if (usd)
        return {QStringLiteral("< $100"), QStringLiteral("< $200"), QStringLiteral("< $300"), QStringLiteral("< $400"), QStringLiteral("< $500"),
                QStringLiteral("< $600"), QStringLiteral("< $700"), QStringLiteral("< $800"), QStringLiteral("< $900"), QStringLiteral("< $1,000"),
                QStringLiteral(">$1,000")};
    return {QStringLiteral("< $500000"),  QStringLiteral("< $1000000"), QStringLiteral("< $1500000"), QStringLiteral("< $2000000"),
            QStringLiteral("< $2500000"), QStringLiteral("< $3000000"), QStringLiteral("< $3500000"), QStringLiteral("< $4000000"),
            QStringLiteral("< $4500000"), QStringLiteral("< $5000000"), QStringLiteral(">$5,000,000")};
}

// The result goes to `income`, which is 0 whenever false is returned, so a caller must look at the
// return value to tell a missing rate from a true zero.
bool periodIncome(bool usdView, const QString& companyMode, const PeriodCurrency& p, double gross, double nstGross, double rtGross,
                  double& income)
{
    income = 0;
    const QString own = usdView ? QStringLiteral("A") : QStringLiteral("N");
    // Either letter is enough: a company that works only in the view's currency, or a single
    // period that was paid only in it. The gross is then taken as it stands and no rate is looked
    // at.
    if (companyMode == own || p.mode == own) {
        income = gross;
        return true;
    }
    // The other currency's part converted at the period's rate.
    const double other = usdView ? rtGross : nstGross;
    // A rate is demanded only when there is something to convert: a period without a rate still
    // counts if its other-currency part is 0. With nstGross 200, rtGross 0 and rate 0 the US$ view
    // gives 200; with rtGross 50 it gives false.
    if (other != 0 && !(p.rate > 0)) return false;
    if (usdView)
        income = nstGross + (other != 0 ? double(b05frate(other, p.rate)) : 0);
    else
        income = rtGross + (other != 0 ? double(b04nstamt(other, p.rate)) : 0);
    return true;
}

// Works in three steps: the currency letter and rate of each period, one ordered read of the
// transactions summed per employee, and a final check that throws the counts away if a needed rate
// was missing.
WageResult wageDistribution(const WageOptions& o, Progress* progress)
{
    WageResult r;
    Database& d = dm().ibquorin;
    // A blank company flag is read as "N", the local currency only.
    const QString companyMode = ctx().p7flag122.trimmed().isEmpty() ? QStringLiteral("N") : ctx().p7flag122.trimmed();

    // The currency of each period of the range: its company-total usage letter and its cross rate.
    std::map<int, PeriodCurrency> periods;
    // Each period of the range gets an entry here, so one without a QVCOTOTS row keeps the
    // company's letter, and one without a QVCODATES row keeps the rate 0 that periodIncome treats
    // as missing.
    for (int p = o.fromperiod; p <= o.toperiod; ++p) periods[p].mode = companyMode;
    {
        QSqlQuery q = d.exec(QStringLiteral("select C7PERIOD, C7USENOSTRA from QVCOTOTS where C7COMP = ? and C7TAXYEAR = ? and C7PPT = ? "
                                            "and C7PERIOD between ? and ?"),
                             {o.comp, o.year, kTotalsPpt, o.fromperiod, o.toperiod});
        while (q.next()) {
            const QString letter = q.value(1).toString().trimmed();
            // A blank letter must not overwrite the company's own, which was filled in above.
            if (!letter.isEmpty()) periods[q.value(0).toInt()].mode = letter;
        }
        QSqlQuery rates = d.exec(QStringLiteral("select C3PERIOD, C3CROSSRATE from QVCODATES where C3COMP = ? and C3YEAR = ? and C3PERIOD between ? and ?"),
                                 {o.comp, o.year, o.fromperiod, o.toperiod});
        while (rates.next()) periods[rates.value(0).toInt()].rate = rates.value(1).toDouble();
    }

    // Every transaction row of the range in one read, employee by employee.
    QString sql = QStringLiteral("select t.T1NUMBER, t.T1PERIOD, t.T1GROSS, t.T1NSTGROSS, t.T1RTGROSS, t.T1PPT, m.M1SEX "
                                 "from QVTRAN t join QVMASTER m on m.M1COMP = t.T1COMP and m.M1NUMBER = t.T1NUMBER "
                                 "where t.T1COMP = ? and t.T1YEAR = ? and t.T1PERIOD between ? and ?");
    QVariantList binds{o.comp, o.year, o.fromperiod, o.toperiod};
    // The range is tested on the employee's master record, whereas the counts are grouped by the
    // pay point stored on the transaction. An employee who has moved can therefore be counted
    // under a pay point outside the range asked for.
    if (!o.fromppt.isEmpty()) {
        sql += QStringLiteral(" and m.M1PPT >= ?");
        binds << o.fromppt;
    }
    if (!o.toppt.isEmpty()) {
        sql += QStringLiteral(" and m.M1PPT <= ?");
        binds << o.toppt;
    }
    // The loop below depends on this order: an employee's rows must be adjacent to be summed, and
    // his latest period must come last because its pay point and sex are the ones kept.
    sql += QStringLiteral(" order by t.T1NUMBER, t.T1PERIOD");
    QSqlQuery q = d.exec(sql, binds);
    if (progress) progress->start(0, QStringLiteral("Wage Distribution"));
    QString number, ppt, sex;
    double income = 0;
    bool any = false;
    QStringList badPeriods;
    // Closes the employee collected so far. It runs when the number changes and once more after
    // the loop; `any` makes the call before the first employee do nothing.
    auto count = [&] {
        if (!any) return;
        ++r.read;
        if (progress) progress->step();
        // Such an employee is already included in `read`, so that figure can be higher than the
        // sum of the bands.
        if (income == 0) return;
        // The band is chosen from the result of b10cents and not from the raw floating-point sum,
        // whose tiny errors could put an amount on the wrong side of a limit.
        const int band = incomeBand(double(b10cents(static_cast<long double>(income))), o.usd);
        const bool man = sex == QLatin1String("M");
        (man ? r.company.men : r.company.women)[size_t(band)] += 1;
        // The company counts are filled in both cases; the pay point map stays empty unless it was
        // asked for.
        if (o.separate) {
            SexCounts& s = r.byppt[ppt];
            (man ? s.men : s.women)[size_t(band)] += 1;
        }
    };
    while (q.next()) {
        // Each employee by his stored number: "9" and "    9" are two employees.
        const QString n = q.value(0).toString();
        // `any` is tested as well, so that a first employee whose stored number is empty still
        // opens a new sum.
        if (!any || n != number) {
            count();
            number = n;
            income = 0;
            any = true;
        }
        const int period = q.value(1).toInt();
        double part = 0;
        // The query keeps the period within the range, so its entry in `periods` is one of those
        // prepared above.
        if (!periodIncome(o.usd, companyMode, periods[period], q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(), part)) {
            // The run goes on after a missing rate in order to collect the other periods that lack
            // one, each named once. The sums are incomplete from here on, which does not matter
            // because the counts are discarded below.
            if (!badPeriods.contains(QString::number(period))) badPeriods << QString::number(period);
            continue;
        }
        income += part;
        // Overwritten by each row, so the last one read decides where the employee is counted.
        ppt = q.value(5).toString().trimmed();
        sex = q.value(6).toString().trimmed();
    }
    // No change of number follows the last employee, so he has to be closed here.
    count();
    if (progress) progress->finish();
    if (!badPeriods.isEmpty()) {
        r.error = QStringLiteral("There is no exchange rate for pay period ") + badPeriods.join(QStringLiteral(", "))
                  + QStringLiteral(": its amounts cannot be converted and nothing is printed");
        // Incomplete counts must not reach a caller; `ok` stays false and only `read` and the
        // message remain.
        r.byppt.clear();
        r.company = {};
        return r;
    }
    r.ok = true;
    return r;
}

// Two rows are made for each block, men and then women, with the fields in the order of
// wageRowFields. The caller owns the rows and must keep them alive while a layout points to them.
std::unique_ptr<rep::MemoryRows> wageRows(const WageResult& r, const WageOptions& o)
{
    auto rows = std::make_unique<rep::MemoryRows>(wageRowFields());
    auto add = [&](const QString& ppt, const QString& desc, const SexCounts& s) {
        // Runs with 1 and then 0, which puts "Men" before "Women".
        for (int man = 1; man >= 0; --man) {
            const BandCounts& c = man ? s.men : s.women;
            QVariantList v{ppt, desc, man ? QStringLiteral("Men") : QStringLiteral("Women")};
            for (int n : c) v << n;
            v << total(c);
            rows->append(v);
        }
    };
    // Without pay points the rows carry empty group fields, and the layout built from the same
    // options has no group band to show them.
    if (!o.separate) {
        add(QString(), QString(), r.company);
        return rows;
    }
    // Both sides of this lookup are trimmed, as the keys of `byppt` are. A pay point that QVPPT
    // does not hold gets an empty description.
    std::map<QString, QString> desc;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ?"), {o.comp});
    while (q.next()) desc[q.value(0).toString().trimmed()] = q.value(1).toString().trimmed();
    // The map delivers the pay points in ascending order, and the two rows of each stay together
    // as the group band needs. A pay point with the code of the totals is skipped, since its rows
    // would run into the company block added last.
    for (const auto& [ppt, s] : r.byppt)
        if (ppt != kTotalsPpt) add(ppt, desc[ppt], s);
    add(kTotalsPpt, QStringLiteral("Totals"), r.company);
    return rows;
}

// Builds the page only; the caller sets `rows`. `captions` should hold eleven entries, and a
// missing one prints as an empty heading.
rep::LayoutPtr wageLayout(const WageOptions& o, const QString& title, const QStringList& captions, bool ages)
{
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = title;
    if (!ages) l->page.landscape();
    // Worked out after the orientation is set, because every right-hand position and the column
    // width follow from it.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));

    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 150);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 150)).size(7);
    h.add(Element::label(QStringLiteral("qrlcomp"), 200, 0, c.c2name, 300)).bold();
    // Made as a label and then turned into a page number, so the text serves as its prefix.
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 120, 0, QStringLiteral("Page Number "), 120);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right().size(7);
    h.add(Element::label(QStringLiteral("qrlyear"), 0, 12, QStringLiteral("Year ") + QString::number(o.year), 150)).size(7);
    h.add(Element::label(QStringLiteral("qrltitle"), 200, 12, title, 300)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 160, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160))
        .right()
        .size(7);
    h.add(Element::label(QStringLiteral("qrldate"), 0, 24, QStringLiteral("Pay Date"), 190)).size(7);
    h.add(Element::label(QStringLiteral("qrlfrom"), 200, 24, QStringLiteral("Pay Period"), 300)).size(7);
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 160, 24, QStringLiteral("Pay Updates"), 160)).right().size(7);
    h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 36, QStringLiteral("Version ") + c.versioncaption, 160)).right().size(7);
    const std::pair<QString, QString> details[] = {{QStringLiteral("Address 1"), c.c2addr1},
                                                   {QStringLiteral("Address 2"), c.c2addr2},
                                                   {QStringLiteral("Address 3"), c.c2addr3},
                                                   {QStringLiteral("Contact person"), c.c2contact},
                                                   {QStringLiteral("E-mail "), c.c2email},
                                                   {QStringLiteral("Phone No"), c.c2phone},
                                                   {ages ? QStringLiteral("Cell Number") : QStringLiteral("Cell No"), c.c2cell}};
    double y = 40;
    int i = 0;
    // Seven lines, 10 apart, run from 40 to 100 and so end above the column headings at 122. The
    // index is raised in the second statement, so a caption and its value share one number.
    for (const auto& [caption, value] : details) {
        h.add(Element::label(QStringLiteral("qrldetail%1").arg(i), 0, y, caption, 70)).size(7);
        h.add(Element::label(QStringLiteral("qrddetail%1").arg(i++), 72, y, value.trimmed(), 220)).size(7);
        y += 10;
    }
    if (!ages) {
        h.add(Element::label(QStringLiteral("qrlincome"), 300, 50, QStringLiteral("Monthly Income"), 200)).bold().size(7.5);
        h.add(Element::label(QStringLiteral("qrlincome2"), 300, 60, QStringLiteral("(Including all regular allowances"), 200)).size(7);
        h.add(Element::label(QStringLiteral("qrlincome3"), 300, 70, QStringLiteral("but excluding all income in kind) "), 200)).size(7);
    }
    // The first 80 units are for the "Men"/"Women" caption; the rest is shared by eleven bands and
    // the total. With a width of 800 a column is 60 wide, band 1 starts at 80 and the total at
    // 740.
    const double colw = (width - 80) / 12;
    h.add(Element::label(QStringLiteral("qrlemp"), 0, 122, QStringLiteral("Employee"), 78)).bold().size(7);
    h.add(Element::label(QStringLiteral("qrltype"), 0, 132, QStringLiteral("Type"), 78)).bold().size(7);
    for (int b = 0; b < 11; ++b) {
        // An age heading such as "15-\n19" is split over two lines, "15-" at 122 and "19" at 132.
        // A one-part heading such as "< 15" uses only the lower line, so that all headings end
        // level.
        const QStringList parts = captions.value(b).split(QLatin1Char('\n'));
        if (parts.size() > 1)
            h.add(Element::label(QStringLiteral("qrlbandtop%1").arg(b + 1), 80 + colw * b, 122, parts[0], colw - 2)).right().bold().size(6.5);
        h.add(Element::label(QStringLiteral("qrlband%1").arg(b + 1), 80 + colw * b, 132, parts.last(), colw - 2)).right().bold().size(6.5);
    }
    h.add(Element::label(QStringLiteral("qrltotal"), 80 + colw * 11, 132, QStringLiteral("Total"), colw - 2)).right().bold().size(7);

    // Stays null without pay points. After its band is filled it is only tested, to decide on the
    // footer, and is not used to reach the band again once others have been added.
    rep::Band* group = nullptr;
    if (o.separate) {
        group = &l->addBand(QStringLiteral("ghppt"), BandKind::GroupHeader, 14);
        group->groupField = QStringLiteral("ppt");
        group->add(Element::label(QStringLiteral("qrlppt"), 0, 1, QStringLiteral("Pay Point"), 50)).bold().size(7.5);
        group->add(Element::text(QStringLiteral("qrdppt"), 52, 1, QStringLiteral("ppt"), 40)).bold().size(7.5);
        group->add(Element::text(QStringLiteral("qrdpptdesc"), 94, 1, QStringLiteral("pptdesc"), 200)).bold().size(7.5);
    }
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdkind"), 0, 0, QStringLiteral("kind"), 78)).size(7);
    // Puts the twelve figures at the same x positions as their headings. Detail rows show the
    // field itself, footers its sum; `prefix` keeps the element names of the different bands
    // apart.
    auto counts = [&](rep::Band& b, const QString& prefix, double top, bool sums) {
        for (int k = 1; k <= 12; ++k) {
            const QString field = k == 12 ? QStringLiteral("total") : QStringLiteral("band%1").arg(k);
            const double x = 80 + colw * (k - 1);
            if (sums)
                b.add(Element::sum(prefix + field, x, top, field, kWhole, colw - 2)).right().size(7);
            else
                b.add(Element::number(prefix + field, x, top, field, kWhole, colw - 2)).right().size(7);
        }
    };
    counts(d, QStringLiteral("qrd"), 0, false);
    if (group) {
        rep::Band& gf = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 16);
        // Ties the footer to its header by name, so the two strings must stay the same.
        gf.footerOf = QStringLiteral("ghppt");
        gf.add(Element::label(QStringLiteral("qrlppttotals"), 0, 2, QStringLiteral("Totals"), 78)).bold().size(7);
        counts(gf, QStringLiteral("qrf"), 2, true);
    }
    const QStringList closing = {QStringLiteral("Please check that the total is the same as the total of all employees"),
                                 ages ? QStringLiteral("(Regular & Casual) of Question 2 of Section 1") : QStringLiteral("(Regular & Casual) "),
                                 QStringLiteral("Other Details"),
                                 QStringLiteral("Have you opened a new branch during the period covered by this return? "),
                                 QStringLiteral("If yes, please give details below:-"),
                                 QStringLiteral("Name"),
                                 QStringLiteral("Address"),
                                 QStringLiteral("Number of Employees in this Branch"),
                                 QStringLiteral("Person to whom queries may be addressed"),
                                 QStringLiteral("Telephone Number"),
                                 QStringLiteral("Email Address"),
                                 QStringLiteral("Signature"),
                                 QStringLiteral("Date")};
    // The height follows the number of closing lines: 20 + 14 * 13 + 20 = 222. The lines start at
    // 20 and end at 202, which leaves 20 for the end-of-report line.
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 20 + 14 * double(closing.size()) + 20);
    double top = 2;
    // With pay points the rows already include the company block under "999"; a sum over the whole
    // report would count each employee twice.
    if (!o.separate) {
        s.add(Element::label(QStringLiteral("qrltotals"), 0, top, QStringLiteral("Totals"), 78)).bold().size(7);
        counts(s, QStringLiteral("qrs"), top, true);
    }
    top += 18;
    int line = 0;
    for (const QString& text : closing) {
        // From the sixth text, "Name", onwards a line is to be filled in by hand and gets dots. A
        // text added before it moves this limit.
        const bool fill = line >= 5;
        s.add(Element::label(QStringLiteral("qrlclose%1").arg(line), 0, top, text, fill ? 200 : width)).size(7);
        if (fill) s.add(Element::label(QStringLiteral("qrldots%1").arg(line), 204, top, QString(80, QLatin1Char('.')), 300)).size(7);
        top += 14;
        ++line;
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, top, QString(60, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(60, QLatin1Char('*')),
                         width))
        .centre()
        .size(7);
    return l;
}

// Five-year steps from 15: 15 to 19 give 1, 20 gives 2, and 59 gives 44 / 5 + 1 = 9. Both ends
// need their own test: 12 would give -3 / 5 + 1 = 1, and 65 would give 11, past the end of the
// counts.
int ageBand(int age)
{
    if (age < 15) return 0;
    if (age >= 60) return 10;
    return (age - 15) / 5 + 1;
}

QStringList ageBandCaptions()
{
    QStringList c{QStringLiteral("< 15")};
    // Nine headings from 15 to 55, which with the two open ends make one for each band.
    for (int from = 15; from < 60; from += 5) c << QString::number(from) + QStringLiteral("-\n") + QString::number(from + 4);
    c << QStringLiteral(">60");
    return c;
}

// The exists clause keeps an employee with several transactions down to one row, and the left join
// keeps one without a QVDATES record, who then turns up as undated instead of vanishing from the
// count.
WageResult ageDistribution(const WageOptions& o, const QString& paydate, Progress* progress)
{
    WageResult r;
    const DateParts pay = splitDateParts(paydate);
    // Each employee of the range once, with his sex and birth date, when he has a row in the periods.
    QString sql = QStringLiteral("select m.M1NUMBER, m.M1SEX, d.D3BIRTH from QVMASTER m left join QVDATES d on d.D3COMP = m.M1COMP and "
                                 "d.D3NUMBER = m.M1NUMBER where m.M1COMP = ? and exists (select 1 from QVTRAN t where t.T1COMP = m.M1COMP "
                                 "and t.T1NUMBER = m.M1NUMBER and t.T1YEAR = ? and t.T1PERIOD between ? and ?)");
    QVariantList binds{o.comp, o.year, o.fromperiod, o.toperiod};
    if (!o.fromppt.isEmpty()) {
        sql += QStringLiteral(" and m.M1PPT >= ?");
        binds << o.fromppt;
    }
    if (!o.toppt.isEmpty()) {
        sql += QStringLiteral(" and m.M1PPT <= ?");
        binds << o.toppt;
    }
    sql += QStringLiteral(" order by m.M1NUMBER");
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    if (progress) progress->start(0, QStringLiteral("Age Distribution"));
    QStringList undated;
    while (q.next()) {
        ++r.read;
        if (progress) progress->step();
        const QDate birth = shortTextToDate(q.value(2).toString().trimmed());
        if (!birth.isValid()) {
            // Collected rather than stopping at the first, so that one message names all the
            // employees concerned.
            undated << q.value(0).toString().trimmed();
            continue;
        }
        // Completed years on the pay date, not on the day of printing, so a repeated run for the
        // same pay date gives the same bands.
        const int age = wholeYears(birth.year(), birth.month(), birth.day(), pay.year, pay.month, pay.day);
        (q.value(1).toString().trimmed() == QLatin1String("M") ? r.company.men : r.company.women)[size_t(ageBand(age))] += 1;
    }
    if (progress) progress->finish();
    if (!undated.isEmpty()) {
        r.error = QStringLiteral("These employees have no date of birth: ") + undated.join(QStringLiteral(", "))
                  + QStringLiteral(". Please enter it before printing the Age Distribution");
        // As with missing rates, a count that lacks some employees is not handed out.
        r.company = {};
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

struct WageForm : LayoutForm {
    WageForm() : LayoutForm(QStringLiteral("Tqvqdistribution")) {}
    // Owned here because the layout holds only a plain pointer to the rows; the form has to live
    // as long as its layout is in use.
    std::unique_ptr<rep::MemoryRows> rows;
};
struct WageForms {
    std::unique_ptr<WageForm> form;
};

} // namespace

// `result`, when given, is filled on failure too, so the caller can read the message and the
// number of employees read.
bool wageDistributionReport(const WageOptions& o, WageResult* result, Progress* progress)
{
    Context& c = ctx();
    WageResult r = wageDistribution(o, progress);
    if (!r.ok) {
        dialogs().error(r.error);
        // Moved only after the dialog has shown the message, since the move empties it.
        if (result) *result = std::move(r);
        return false;
    }
    WageForms& forms = currentSession().kept<WageForms>();
    // Replaces the form of the previous run, which frees that run's rows.
    forms.form = std::make_unique<WageForm>();
    WageForm& f = *forms.form;
    f.rows = wageRows(r, o);
    const QString title = o.usd ? QStringLiteral("US$ Wage Distribution") : QStringLiteral("Wage Distribution");
    rep::LayoutPtr lay = wageLayout(o, title, incomeBandCaptions(o.usd));
    lay->rows = f.rows.get();
    f.QuickRep1 = lay;
    // `r` is not used after this; the rows have already been copied out of it.
    if (result) *result = std::move(r);
    // The three values belong to the rest of the program, so they are saved before being set for
    // the printing and restored whether or not anything was sent.
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.callmode = QStringLiteral("P");
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    startHeadingMode();
    repvars().headingmode = QStringLiteral("Y");
    repvars().newpagebox = nullptr;
    // Names the group band of the layout, or nothing when the layout has none.
    f.selectPrinted(lay, o.separate ? QStringLiteral("ghppt") : QString());
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return sent;
}

bool ageDistributionReport(const WageOptions& given, const QString& paydate, WageResult* result, Progress* progress)
{
    Context& c = ctx();
    WageOptions o = given;
    // The age counts exist for the company only. Clearing this in a copy makes wageRows and
    // wageLayout both take their form without pay points, whatever the caller asked for.
    o.separate = false;
    WageResult r = ageDistribution(o, paydate, progress);
    if (!r.ok) {
        dialogs().error(r.error);
        if (result) *result = std::move(r);
        return false;
    }
    WageForms& forms = currentSession().kept<WageForms>();
    forms.form = std::make_unique<WageForm>();
    WageForm& f = *forms.form;
    f.rows = wageRows(r, o);
    rep::LayoutPtr lay = wageLayout(o, QStringLiteral("Age Distribution"), ageBandCaptions(), true);
    lay->rows = f.rows.get();
    f.QuickRep1 = lay;
    if (result) *result = std::move(r);
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.callmode = QStringLiteral("P");
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    startHeadingMode();
    repvars().headingmode = QStringLiteral("X");
    repvars().newpagebox = nullptr;
    f.selectPrinted(lay, QString());
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return sent;
}

} // namespace qv
