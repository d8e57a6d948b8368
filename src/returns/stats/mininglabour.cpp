/*
 * Counts the employees for the mining labour return, adds up their pay, and lays the result out as
 * a single page. countMiningStaff first gathers the pay rows by employee number, then walks the
 * employee master and looks each number up, so that an employee enters the figures only through a
 * row with pay in it. countryColumn turns his country code into an index of the countries array,
 * and the same index order is relied on when the page is drawn. The filled MiningFigures is then
 * passed to build, which reads no database and places everything in one page header band.
 */
#include "returns/stats/mininglabour.h"

#include "common/formatting.h"
#include "db/database.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace qv::stats {

using rep::BandKind;
using rep::Element;

// Only the first letter counts, in either case: "Zambia" and "z" both give 2, the position of Z in
// the string, while "X" gives -1. An empty or blank code gives 0, the first column. Moving a
// letter in the string moves the figures to another column of the page.
int countryColumn(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return 0;
    static const QString codes = QStringLiteral("YSZLMUN");
    return int(codes.indexOf(c.left(1)));
}

MiningFigures countMiningStaff(Database& db, const MiningOptions& o)
{
    // The rows of the period or the range, by employee.
    struct Row {
        long double gross, contributions;
    };
    // A range of periods can bring several rows for one employee, so the key may repeat.
    std::multimap<QString, Row> rows;
    {
        // Each contribution is coalesced by itself, because in SQL one null term would make the
        // whole sum null and the other contributions of that row would be lost. The two queries
        // return the same three columns in the same order, so the loop below serves both.
        QSqlQuery q = o.range
                          ? db.exec(QStringLiteral("select t1number, t1gross, coalesce(t1pensionc, 0) + coalesce(t1pension2c, 0) + "
                                                   "coalesce(t1medaidc, 0) + coalesce(t1nssac, 0) + coalesce(t1necc, 0) + "
                                                   "coalesce(t1func, 0) from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                                   "and t1period <= ?"),
                                    {o.comp, o.year, o.fromPeriod, o.toPeriod})
                          : db.exec(QStringLiteral("select m3number, m3gross, coalesce(m3pensionc, 0) + coalesce(m3pension2c, 0) + "
                                                   "coalesce(m3medaidc, 0) + coalesce(m3nssac, 0) + coalesce(m3necc, 0) + "
                                                   "coalesce(m3func, 0) from qvmtd where m3comp = ?"),
                                    {o.comp});
        while (q.next())
            rows.insert({q.value(0).toString().trimmed(), Row{q.value(1).toDouble(), q.value(2).toDouble()}});
    }
    // The parentheses keep an "or" inside the caller's condition from reaching past the company
    // test joined to it by "and".
    const QString filter = o.masterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.masterFilter + QLatin1Char(')');
    // The left join keeps employees without a personal record; their country code then reads as
    // empty and falls in column 0.
    QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1sex, p.p6flag1 from qvmaster m left join qvpersonal p on p.p6comp = "
                                         "m.m1comp and p.p6number = m.m1number where m.m1comp = ? and m.m1number <> '99999'")
                              + filter + QStringLiteral(" order by m.m1number"),
                          {o.comp});
    MiningFigures f;
    while (q.next()) {
        ++f.read;
        // Both sides are trimmed, so numbers padded differently in the two tables still meet. An
        // employee without rows gets an empty range and is left out below.
        const auto [first, last] = rows.equal_range(q.value(0).toString().trimmed());
        bool counted = false;
        for (auto it = first; it != last; ++it)
            if (it->second.gross > 0) {
                // A row without positive gross is passed over with its contributions too. With
                // rows of gross 500 and 0 and contributions 50 and 20, the employee adds 500 and
                // 50.
                counted = true;
                f.gross += it->second.gross;
                f.contributions += it->second.contributions;
            }
        if (!counted)
            continue;
        // An employee whose code has no column still counts in the total, and so among the
        // expatriates, which are the total less column 0. The check also keeps -1 from being used
        // as an array index.
        const int column = countryColumn(q.value(2).toString());
        if (column >= 0)
            ++f.countries[size_t(column)];
        ++f.total;
        // Anything but a capital "F", a blank included, counts as male, so male and female
        // together always equal the total.
        if (q.value(1).toString().trimmed() == QLatin1String("F"))
            ++f.female;
        else
            ++f.male;
    }
    return f;
}

Tqvqgminingform::Tqvqgminingform() : LayoutForm(QStringLiteral("Tqvqgmining")) {}

void Tqvqgminingform::build(const MiningFigures& f, const MiningCaptions& c)
{
    const QString money = QStringLiteral("###,##0.00");
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Mining Labour Return");
    l->bands.reserve(1);
    // The printable width; elements at the right edge are placed by subtracting their own width
    // from it.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("PageHeader"), BandKind::PageHeader, 700);
    const QDateTime now = QDateTime::currentDateTime();
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, c.program, 80));
    // Built as a label, then turned into a page number element before it is added to the band.
    Element pg = Element::label(QStringLiteral("qrpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
    pg.kind = rep::ElementKind::PageNumber;
    h.add(pg).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, c.company, 300)).bold();
    h.add(Element::label(QStringLiteral("qrltitle"), width - 220, 14, QStringLiteral("Mining Labour Return"), 220)).bold().right();
    h.add(Element::label(QStringLiteral("qrlrun"), 0, 28,
                         QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                             + now.toString(QStringLiteral("HH:mm")),
                         150));
    h.add(Element::label(QStringLiteral("qrlfrom"), 160, 28, c.range, 200));
    h.add(Element::label(QStringLiteral("qrldate"), 0, 40, c.date, 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), 210, 40, c.updates, 150));
    h.add(Element::label(QStringLiteral("qrlversion"), 370, 40, c.version, 150));
    // The logo takes the space from 28 to 68, which ends above the first form line at 80.
    if (!c.logo.isNull()) {
        Element logo = Element::label(QStringLiteral("qrilogo"), width - 80, 28, QString(), 80);
        logo.kind = rep::ElementKind::Image;
        logo.image = c.logo;
        logo.height = 40;
        h.add(logo);
    }
    double y = 80;
    const double value = width - 110;
    // Writes one line of the form and moves y down by 13, so the order of the calls is the order
    // on the page. The figure element takes the bare name and the caption the name after "qrlt",
    // which keeps the two apart. hasFigure decides whether a figure element exists at all.
    auto line = [&](const char* name, const QString& caption, const QString& figure = QString(), bool hasFigure = false) {
        h.add(Element::label(QStringLiteral("qrlt") + QString::fromLatin1(name), 0, y, caption, value - 10)).size(8);
        if (hasFigure)
            h.add(Element::label(QString::fromLatin1(name), value, y, figure, 110)).right().size(8);
        y += 13;
    };
    const QString dots = QStringLiteral("..............................");
    line("c2name", QStringLiteral("Name of Mine ") + c.company);
    line("addr1", QStringLiteral("Company Address ") + c.address1);
    line("addr2", QStringLiteral("                ") + c.address2);
    line("addr3", QStringLiteral("                ") + c.address3);
    line("email", QStringLiteral("e-mail Address ") + c.email);
    line("phone", QStringLiteral("Telephone ") + c.phone);
    line("cell", QStringLiteral("Cell Phone ") + c.cell);
    line("district", QStringLiteral("District ") + dots);
    line("mineral", QStringLiteral("Mineral Mined ") + dots);
    y += 6;
    line("s1a", QStringLiteral("1. Number of Self Employees working on a mine which is not a limited liability "));
    line("s1b", QStringLiteral("or a part thereof (See Note 1)"), QStringLiteral("Number ") + dots, true);
    y += 6;
    line("s2", QStringLiteral("2. Persons Employed or working on last pay day or last working day of "));
    line("qrlamt1", QStringLiteral("(a) Male"), QString::number(f.male), true);
    line("qrlamt2", QStringLiteral("(b) Female"), QString::number(f.female), true);
    line("qrlamt3", QStringLiteral("Total Staff"), QString::number(f.total), true);
    y += 6;
    line("s3", QStringLiteral("3. Payments in Cash or Kind, or in respect of,  during the month"),
         QStringLiteral("Earnings Nearest $ Only (See Note 3)"), true);
    // Printed for the items that MiningFigures holds no value for.
    const QString blank = QStringLiteral("_______");
    line("qrlamt4", QStringLiteral("(a) Gross Salaries, Wages, Allowances etc (See Note 4)"), formatFloat(f.gross, money), true);
    line("s3b", QStringLiteral("(b) Employers Contributions to Pension, Provident, Holiday Funds and Medical Aid"));
    line("qrlamt5", QStringLiteral("Societies but not Workmen's Compensation (See Note 5)"), formatFloat(f.contributions, money), true);
    line("qrlamt6", QStringLiteral("(c) Net cost to the Employer of Rents for Employee's Accommodation (See Note 6)"), blank, true);
    line("qrlamt7", QStringLiteral("(d) Net cost to the Employer of Meals, Tea etc Provided to the Employees"), blank, true);
    line("s3e", QStringLiteral("(e) Net cost to the Employer of any other items provided to the Employees"));
    line("qrlamt8", QStringLiteral("e.g. Protective Clothing, Uniforms, Fuel, Car etc"), blank, true);
    line("qrlamt9", QStringLiteral("Total Cost to the Employer of  Employees Earnings (i.e. sum of items (a) to (e))"),
         formatFloat(f.gross + f.contributions, money), true);
    y += 6;
    line("qrlamt10", QStringLiteral("4. Number of Employees Accommodated Free in premises owned by the Employee"), blank, true);
    line("s5", QStringLiteral("5. In the case of Limited Liability Companies, the Number of Expatriate Employees"));
    line("qrlamt11", QStringLiteral("included in the total figure provided in section 2 above (See Note 7)"), QString::number(f.expatriates()),
         true);
    y += 10;
    h.add(Element::label(QStringLiteral("qrlcountry"), 0, y, QStringLiteral("Country of Birth of all Employees"), 300)).bold().size(8);
    y += 13;
    // The indexes follow the letter order in countryColumn, whereas the element names do not run
    // in sequence. Total is the count of employees and not the sum of the seven columns, so it is
    // higher when a code had no column.
    const struct {
        const char *caption, *name;
        int value;
    } countries[] = {{"Zimbabwean", "qrlamt12", f.countries[0]}, {"R.S.A.", "qrlamt15", f.countries[1]},
                     {"Zambia", "qrlamt16", f.countries[2]},     {"Malawi", "qrlamt17", f.countries[3]},
                     {"Mozambique", "qrlamt18", f.countries[4]}, {"U.K.", "qrlamt19", f.countries[5]},
                     {"Other", "qrlamt13", f.countries[6]},      {"Total", "qrlamt14", f.total}};
    // Eight columns at steps of 64 put the last one at 448, ending at 508.
    double x = 0;
    for (const auto& k : countries) {
        h.add(Element::label(QStringLiteral("qrlc") + QString::fromLatin1(k.name), x, y, QString::fromLatin1(k.caption), 60)).right().size(8);
        h.add(Element::label(QString::fromLatin1(k.name), x, y + 13, QString::number(k.value), 60)).right().size(8);
        x += 64;
    }
    y += 40;
    // The first four letters are enough to give each of these elements its own name: Date, Sign,
    // Tele and Offi.
    for (const char* s : {"Date", "Signature", "Telephone Number", "Official Designation"}) {
        h.add(Element::label(QStringLiteral("qrls") + QString::fromLatin1(s).left(4), 0, y, QString::fromLatin1(s) + QLatin1Char(' ') + dots,
                             300))
            .size(8);
        y += 16;
    }
    // With the steps above, this line falls at 588, inside the band's height of 700. Lines added
    // to the form must keep within that height.
    h.add(Element::label(QStringLiteral("qrlend"), 0, y + 6,
                         QString(20, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(20, QLatin1Char('*')), 300))
        .size(8);
    QuickRep1 = l;
}

} // namespace qv::stats
