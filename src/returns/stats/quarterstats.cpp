/*
 * Builds quarterly statistics of staff numbers, wages, company contributions, housing and benefits
 * in five rows by employment type, split by sex. runQuarterStats walks the employees, takes the
 * transactions whose pay date lies in the quarter, has convertWages and addBenefits bring them to
 * the wanted currency, and adds them to the row quarterRowOf picks. It then replaces the company's
 * rows in qvcoin, from which readQuarterRows can load the same figures again. The layout form
 * takes the five rows from either source and feeds two layouts from one shared row set.
 * kQuarterRows ties row positions to the stored numbers.
 */
#include "returns/stats/quarterstats.h"

#include "common/ytdvalues.h"
#include "common/amounts.h"
#include "common/passwords.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "returns/zimra/zimraperiods.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace qv::stats {

using rep::BandKind;
using rep::Element;

// Picks the amounts of one transaction for the wanted currency. Without combine, only the part
// paid in that currency is returned, so a period paid wholly in the other one gives zeros; with
// combine, the other part is converted and added. The values are returned in the order wages,
// pension, medical aid, NSSA, second pension.
QuarterWages convertWages(const QuarterTran& t, bool combine, bool usd, const QString& mode, long double rate)
{
    // Mode "A" marks a period whose gross is already in US$, and "N" one paid in local currency
    // only. Any other letter is handled as a period with both, where rtgross is the local part and
    // nstgross the US$ part.
    const bool a = mode == QLatin1String("A"), n = mode == QLatin1String("N");
    // The two directions of conversion: times is applied to US$ amounts to get local ones, over to
    // local amounts to get US$. Swapping them would still compile and give plausible but wrong
    // figures.
    auto times = [&](long double v) { return b04nstamt(v, rate); };
    auto over = [&](long double v) { return b05frate(v, rate); };
    QuarterWages w;
    // The period's own currency, as stored.
    auto local = [&](long double gross) { return QuarterWages{gross, t.pensionc, t.medaidc, t.nssac, t.pension2c}; };
    // For mode "A" the contributions may stand in the general and in the US$ fields, so pension
    // and medical aid add both, without conversion.
    auto usdOnly = [&] { return QuarterWages{t.gross, t.pensionc + t.penuc, t.medaidc + t.nstmedaidc, t.nssac, t.pension2c}; };
    if (!combine) {
        // In a period with both currencies the second pension has no US$ field in the transaction.
        // It is 0 here and stays with the local figures, so it is not reported twice when both
        // currencies are run.
        if (usd) {
            if (n) return w;
            if (a) return usdOnly();
            return QuarterWages{t.nstgross, t.penuc, t.nstmedaidc, t.usdnssac, 0};
        }
        if (a) return w;
        return local(n ? t.gross : t.rtgross);
    }
    if (usd) {
        if (a) return usdOnly();
        if (n)   // a period paid in ZWG only: its amounts at the period's rate
            return QuarterWages{over(t.gross), over(t.pensionc), over(t.medaidc), over(t.nssac), over(t.pension2c)};
        // Only the local part is converted. With rtgross 100 and nstgross 50 the wages are
        // over(100) + 50.
        return QuarterWages{over(t.rtgross) + t.nstgross, over(t.pensionc) + t.penuc, over(t.medaidc) + t.nstmedaidc,
                            over(t.nssac) + t.usdnssac, over(t.pension2c)};
    }
    // The second pension is put into the pension amount before conversion, which is why the last
    // value is 0; adding it there as well would count it twice.
    if (a)
        return QuarterWages{times(t.gross), times(t.penuc + t.pensionc + t.pension2c), times(t.nstmedaidc + t.medaidc), times(t.nssac), 0};
    if (n) return local(t.gross);
    return QuarterWages{times(t.nstgross) + t.rtgross, times(t.penuc) + t.pensionc, times(t.nstmedaidc) + t.medaidc,
                        times(t.usdnssac) + t.nssac, t.pension2c};
}

// Sums the allowances of type "B" for one transaction and returns housing first, the other
// benefits second. The caller unpacks the pair by position, so the order matters.
std::pair<long double, long double> addBenefits(const std::vector<QuarterAllowance>& rows, bool combine, bool usd, const QString& mode,
                                                long double rate)
{
    long double housing = 0, benefits = 0;
    for (const QuarterAllowance& r : rows) {
        const QString& flag = r.usdFlag;
        // With combine every flag is taken. Otherwise the local run leaves out flag "Y" and the
        // US$ run flag "N", and each leaves out periods paid only in the other currency. A blank
        // flag passes both flag tests, so in a period with both currencies it is taken in either
        // run.
        const bool taken = combine || (!usd && flag != QLatin1String("Y") && mode != QLatin1String("A"))
                           || (usd && flag != QLatin1String("N") && mode != QLatin1String("N"));
        if (!taken || r.type != QLatin1String("B")) continue;
        long double amount = r.amount;
        // In a local run, codes above 220 are converted whatever their flag: code 221 with a blank
        // flag goes through b04nstamt, code 220 with a blank flag stays as stored. The US$
        // conversion of flag "N" is reached only with combine, since the test above drops that
        // flag otherwise.
        if (!usd && (flag == QLatin1String("Y") || r.code > 220))
            amount = b04nstamt(amount, rate);
        else if (flag == QLatin1String("N") && usd)
            amount = b05frate(amount, rate);
        (r.benefitType == QLatin1String("H") ? housing : benefits) += amount;
    }
    return {housing, benefits};
}

// Takes the month from the second part of a date written with slashes: "25/08/2023" gives month 8
// and (8 + 2) / 3 = 3 in whole numbers. A blank date, another separator or a month outside 1 to 12
// gives 0, which is no quarter.
int quarterOf(const QString& payDate)
{
    const QStringList parts = payDate.trimmed().split(QLatin1Char('/'));
    const int month = parts.size() >= 2 ? parts[1].toInt() : 0;
    return month >= 1 && month <= 12 ? (month + 2) / 3 : 0;
}

// Gives the position in the array of five rows, which must agree with the order of kQuarterRows.
// Blank, "P", "F" and "N" share row 1. An unknown letter gives -1, and callers must test for it
// before indexing.
int quarterRowOf(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("D")) return 0;
    if (t.isEmpty() || t == QLatin1String("P") || t == QLatin1String("F") || t == QLatin1String("N")) return 1;
    if (t == QLatin1String("T")) return 2;
    if (t == QLatin1String("C")) return 3;
    if (t == QLatin1String("R")) return 4;
    return -1;
}

// Adds the money of both sexes; the head counts are not part of it.
long double QuarterRow::total() const
{
    long double s = 0;
    for (int i = 0; i < 2; ++i) s += wages[size_t(i)] + pensions[size_t(i)] + housing[size_t(i)] + benefits[size_t(i)];
    return s;
}

// Does the whole run in one transaction and reports an exception as ok = false with its text. The
// rows may then be partly filled, so the caller must look at ok before using them.
QuarterResult runQuarterStats(Database& db, const QuarterOptions& o)
{
    QuarterResult r;
    for (size_t i = 0; i < r.rows.size(); ++i) r.rows[i].number = kQuarterRows[i];
    try {
        RunTransaction run(db);
        // The periods' modes and rates, by tax year as the rows need them.
        std::map<int, std::vector<zimra::YearPeriod>> years;
        // Reads a tax year's periods once and keeps them, as many employees share them. The
        // pointer stays valid when further years are added, because a std::map does not move its
        // elements. A period number outside the list gives a null pointer.
        auto periodOf = [&](int year, int period) -> const zimra::YearPeriod* {
            auto it = years.find(year);
            if (it == years.end()) it = years.emplace(year, zimra::readYearPeriods(db, o.comp, year, o.companyMode, 101)).first;
            return period >= 0 && period < int(it->second.size()) ? &it->second[size_t(period)] : nullptr;
        };
        // The allowance codes.
        std::map<int, QuarterAllowance> codes;
        {
            QSqlQuery q = db.exec(QStringLiteral("select a1allow, a1type, a1nstflag, a1bentype from qvallow where a1comp = ?"), {o.comp});
            while (q.next()) {
                QuarterAllowance a;
                a.code = q.value(0).toInt();
                a.type = q.value(1).toString().trimmed();
                a.usdFlag = q.value(2).toString().trimmed();
                a.benefitType = q.value(3).toString().trimmed();
                // Kept as a pattern without an amount, which is filled in on a copy for each
                // allowance row. If a code occurs twice, the later row wins.
                codes[a.code] = a;
            }
        }
        // Parenthesised so that an "or" in the caller's condition cannot widen the selection
        // beyond the company.
        const QString filter = o.masterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.masterFilter + QLatin1Char(')');
        struct Employee {
            QString number, sex, type;
            bool hasPersonal;
        };
        // The employees are read to the end before the loop starts, because the loop writes to
        // qvpersonal, which this query joins.
        std::vector<Employee> staff;
        {
            // p6number is selected only to tell a missing personal record, where it is null, from
            // a record with a blank type. The first needs an insert, the second an update.
            QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1sex, p.p6number, p.p6etype from qvmaster m left join qvpersonal p "
                                                 "on p.p6comp = m.m1comp and p.p6number = m.m1number where m.m1comp = ? and "
                                                 "m.m1number <> '99999'")
                                      + filter + QStringLiteral(" order by m.m1number"),
                                  {o.comp});
            while (q.next())
                staff.push_back({zimra::numberText(q.value(0)), q.value(1).toString().trimmed(), q.value(3).toString().trimmed(),
                                 !q.value(2).isNull()});
        }
        for (Employee& e : staff) {
            ++r.read;
            // An employee without a personal record gets one; a blank or "F" type is stored as "P".
            if (!e.hasPersonal) {
                db.exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values (?, ?, 'P')"), {o.comp, e.number});
                e.type = QStringLiteral("P");
            } else if (e.type.isEmpty() || e.type == QLatin1String("F")) {
                db.exec(QStringLiteral("update qvpersonal set p6etype = 'P' where p6comp = ? and p6number = ?"), {o.comp, e.number});
                e.type = QStringLiteral("P");
            }
            // An employee with a type outside the five rows is still read, but nothing of his is
            // added.
            const int row = quarterRowOf(e.type);
            // Any value other than "M", a blank included, goes to index 1, which the layouts print
            // as Female.
            const size_t sex = e.sex == QLatin1String("M") ? 0 : 1;
            // Declared outside the transaction loop so that the employee is counted once: paid in
            // July, August and September, he adds three months of wages but one head.
            bool counted = false;
            // The year tested is t1actyear, while t1year is the tax year, needed further down to
            // find the period's mode and rate and its allowances. The quarter is not in the SQL,
            // as it has to be worked out from the text of the pay date.
            QSqlQuery t = db.exec(QStringLiteral("select t1year, t1period, t1paydate, t1gross, t1rtgross, t1nstgross, t1pensionc, t1penuc, "
                                                 "t1medaidc, t1nstmedaidc, t1nssac, t1usdnssac, t1pension2c from qvtran where t1comp = ? "
                                                 "and t1number = ? and t1actyear = ? and t1ppt >= ? and t1ppt <= ? "
                                                 "order by t1year, t1period"),
                                  {o.comp, e.number, o.year, o.fromPpt, o.toPpt});
            while (t.next()) {
                if (quarterOf(t.value(2).toString()) != o.quarter) continue;
                const int year = t.value(0).toInt(), period = t.value(1).toInt();
                QuarterTran a;
                // The pointers stand in the order of the selected columns 3 to 12. A column added
                // to the query or moved must be moved here too, or amounts land in the wrong
                // fields without an error.
                long double* fields[] = {&a.gross, &a.rtgross, &a.nstgross, &a.pensionc, &a.penuc, &a.medaidc,
                                         &a.nstmedaidc, &a.nssac, &a.usdnssac, &a.pension2c};
                int i = 3;
                for (long double* f : fields) *f = t.value(i++).toDouble();
                const zimra::YearPeriod* p = periodOf(year, period);
                // A period that is not in the list falls back to the company's mode and a rate of
                // 1.
                const QString mode = p ? p->letter : o.companyMode;
                const long double rate = p ? p->rate : 1.0L;
                const QuarterWages w = convertWages(a, o.combine, o.usd, mode, rate);
                std::vector<QuarterAllowance> allowances;
                // The marker %1 is replaced by the SQL expression for the allowance amount; the
                // values themselves are bound.
                QSqlQuery y = db.exec(QStringLiteral("select y1allow, %1 from qvytdallow where y1comp = ? and y1number = ? and y1year = ? "
                                                     "and y1period = ?").arg(ytdAllowValue()),
                                      {o.comp, e.number, year, period});
                while (y.next()) {
                    const auto c = codes.find(y.value(0).toInt());
                    // An allowance whose code the company has not defined has no type or flag to
                    // judge it by, so it is skipped.
                    if (c == codes.end()) continue;
                    QuarterAllowance al = c->second;
                    al.amount = y.value(1).toDouble();
                    allowances.push_back(al);
                }
                const auto [housing, benefits] = addBenefits(allowances, o.combine, o.usd, mode, rate);
                // A transaction that yields nothing in the wanted currency is dropped before the
                // head count. An employee paid only in local currency therefore does not appear in
                // a US$ run without combine.
                if (row < 0 || (w.wages == 0 && w.contributions() == 0 && housing == 0 && benefits == 0)) continue;
                QuarterRow& q = r.rows[size_t(row)];
                q.wages[sex] += w.wages;
                q.pensions[sex] += w.contributions();
                q.housing[sex] += housing;
                q.benefits[sex] += benefits;
                if (!counted) {
                    counted = true;
                    ++r.counted;
                    ++(sex == 0 ? q.male : q.other);
                }
            }
        }
        // Clears every qvcoin row of the company, the pay run's coinage included, so that a
        // repeated run does not leave two sets.
        db.exec(QStringLiteral("delete from qvcoin where c4comp = ?"), {o.comp});
        // All five rows are stored, even when zero. Each amount takes two columns, male then
        // female: wages c4zamt1 and c4zamt5, pensions c4zamt2 and c4zamt6, housing c4zamt3 and
        // c4zamt7, benefits c4zamt4 and c4rem. readQuarterRows and the layout's field list depend
        // on this pairing.
        for (const QuarterRow& q : r.rows)
            db.exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z20k, c4z10k, c4zamt1, c4zamt5, c4zamt2, c4zamt6, c4zamt3, "
                                   "c4zamt7, c4zamt4, c4rem) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {o.comp, q.number, q.male, q.other, double(q.wages[0]), double(q.wages[1]), double(q.pensions[0]),
                     double(q.pensions[1]), double(q.housing[0]), double(q.housing[1]), double(q.benefits[0]), double(q.benefits[1])});
        // With enquiry access the rows in hand are printed and nothing is kept: the coinage the pay
        // run stored and the employment types stand.
        if (enquiryOnly())
            run.rollback();
        else
            run.commit();
        // Also set after a rollback, so with enquiry access the figures are to be taken from this
        // result, not read back from the table.
        r.ok = true;
    } catch (const std::exception& e) {
        r.failure = QString::fromStdString(e.what());
        r.ok = false;
    }
    return r;
}

// Loads the stored rows into the fixed order of kQuarterRows, whatever order the query returns. A
// number without a stored record keeps its initial values, and a stored record with another number
// is ignored.
std::array<QuarterRow, 5> readQuarterRows(Database& db, const QString& comp)
{
    std::array<QuarterRow, 5> rows;
    for (size_t i = 0; i < rows.size(); ++i) rows[i].number = kQuarterRows[i];
    QSqlQuery q = db.exec(QStringLiteral("select c4number, c4z20k, c4z10k, c4zamt1, c4zamt5, c4zamt2, c4zamt6, c4zamt3, c4zamt7, c4zamt4, "
                                         "c4rem from qvcoin where c4comp = ?"),
                          {comp});
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        for (QuarterRow& r : rows)
            if (r.number == number) {
                r.male = q.value(1).toInt();
                r.other = q.value(2).toInt();
                // The select lists each male and female pair side by side, so the column is the
                // pair's first position plus s: wages 3 and 4, pensions 5 and 6, housing 7 and 8,
                // benefits 9 and 10.
                for (size_t s = 0; s < 2; ++s) {
                    r.wages[s] = q.value(3 + int(s)).toDouble();
                    r.pensions[s] = q.value(5 + int(s)).toDouble();
                    r.housing[s] = q.value(7 + int(s)).toDouble();
                    r.benefits[s] = q.value(9 + int(s)).toDouble();
                }
            }
    }
    return rows;
}

Tqvqquarterform::Tqvqquarterform() : LayoutForm(QStringLiteral("Tqvqquarter")) {}

// Makes two layouts from the same rows: QuickRep1, a landscape page with headings, and QuickRep2,
// a plain grid of equal cells.
void Tqvqquarterform::build(const std::array<QuarterRow, 5>& rows, const QuarterCaptions& c)
{
    // The names must stand in the order of the values appended below. The first eleven are the
    // qvcoin columns; "total" is computed for each row and is not stored.
    const QStringList fields{"c4number", "c4z20k", "c4z10k", "c4zamt1", "c4zamt5", "c4zamt2", "c4zamt6",
                             "c4zamt3",  "c4zamt7", "c4zamt4", "c4rem", "total"};
    rows_ = std::make_unique<rep::MemoryRows>(fields);
    for (const QuarterRow& r : rows)
        rows_->append({r.number, r.male, r.other, double(r.wages[0]), double(r.wages[1]), double(r.pensions[0]), double(r.pensions[1]),
                       double(r.housing[0]), double(r.housing[1]), double(r.benefits[0]), double(r.benefits[1]), double(r.total())});
    const QString mask = QStringLiteral("##,###,###,##0");
    const QDateTime now = QDateTime::currentDateTime();

    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Quarterly Stats");
    // Must come before the width is worked out, since the right-hand elements are placed by it.
    l->page.landscape();
    // References to the bands are held while further ones are added, so the reserved number must
    // cover every addBand of this layout.
    l->bands.reserve(4);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 150);
    ph.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Toskane"), 80));
    Element pg = Element::label(QStringLiteral("qrpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
    pg.kind = rep::ElementKind::PageNumber;
    ph.add(pg).right();
    ph.add(Element::label(QStringLiteral("qrlcomp"), 0, 12, c.company, 300)).bold();
    ph.add(Element::label(QStringLiteral("qrltitle"), width - 200, 12, QStringLiteral("Quarterly Stats"), 200)).bold().right();
    ph.add(Element::label(QStringLiteral("qrlrun"), 0, 24,
                          QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                              + now.toString(QStringLiteral("HH:mm")),
                          150));
    ph.add(Element::label(QStringLiteral("qrlversion"), 160, 24, c.version, 120));
    ph.add(Element::label(QStringLiteral("qrlqtr"), 0, 36, c.quarter, 350)).bold();
    ph.add(Element::label(QStringLiteral("qrlhead"), 360, 36, c.head, 150)).bold();
    ph.add(Element::label(QStringLiteral("qrlppt"), 520, 36, c.ppt, 200));
    const std::pair<const char*, QString> contact[] = {{"Address 1", c.address1}, {"Address 2", c.address2}, {"Address 3", c.address3},
                                                      {"Phone Number", c.phone}, {"Cell Number", c.cell},  {"Contact person", c.contact},
                                                      {"E-mail ", c.email}};
    // Seven lines at steps of 11 run from 50 to 116, which keeps them inside the band's height of
    // 150.
    double y = 50;
    int n = 0;
    for (const auto& [caption, value] : contact) {
        ++n;
        ph.add(Element::label(QStringLiteral("qrlc%1").arg(n), 0, y, QString::fromLatin1(caption), 80)).size(8);
        ph.add(Element::label(QStringLiteral("qrlv%1").arg(n), 90, y, value, 300)).size(8);
        y += 11;
    }
    // One entry for each printed column, used by both layouts. The field must be a name from the
    // list given to rows_, and the first entry is treated as text without a sum.
    const struct {
        const char *top, *under, *field;
    } cols[] = {{"Employee", "Type", "c4number"},       {"Number", "Male", "c4z20k"},   {"", "Female", "c4z10k"},
                {"Wages &", "Male", "c4zamt1"},          {"Salaries", "Female", "c4zamt5"}, {"Pensions &", "Male", "c4zamt2"},
                {"Medical Aid", "Female", "c4zamt6"},    {"Housing", "Male", "c4zamt3"}, {"", "Female", "c4zamt7"},
                {"Benefits", "Male", "c4zamt4"},         {"", "Female", "c4rem"},        {"", "Total", "total"}};
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 30);
    double x = 0;
    n = 0;
    for (const auto& col : cols) {
        ++n;
        // With the gap of 2 the first column takes 62 and the other eleven 60 each, so the table
        // ends at 720.
        const double w = n == 1 ? 60 : 58;
        ch.add(Element::label(QStringLiteral("qrh%1a").arg(n), x, 0, QString::fromLatin1(col.top), w)).size(8).bold().right();
        ch.add(Element::label(QStringLiteral("qrh%1b").arg(n), x, 12, QString::fromLatin1(col.under), w)).size(8).bold().right();
        const QString field = QString::fromLatin1(col.field);
        if (n == 1) {
            d.add(Element::text(QStringLiteral("qrd") + field, x, 0, field, w)).size(8);
            s.add(Element::label(QStringLiteral("qrltotals"), x, 2, QStringLiteral("Totals"), w)).size(8).bold();
        } else {
            // The detail figure and its sum use the same field, place and mask, which keeps each
            // total under its column. The mask shows no decimals, though the rows hold them.
            d.add(Element::number(QStringLiteral("qrd") + field, x, 0, field, mask, w)).size(8).right();
            s.add(Element::sum(QStringLiteral("qrs") + field, x, 2, field, mask, w)).size(8).bold().right();
        }
        x += w + 2;
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, 16,
                         QString(20, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(20, QLatin1Char('*')), 300))
        .size(8);
    // The layout gets a plain pointer while the form owns the rows. A layout from an earlier build
    // must not be used after build has run again, because that replaces rows_.
    l->rows = rows_.get();
    QuickRep1 = l;

    auto e = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    e->title = QStringLiteral("Quarterly Stats");
    e->bands.reserve(3);
    rep::Band& t = e->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    const std::pair<const char*, QString> title[] = {{"qrlprog1", QStringLiteral("Toskane")},
                                                    {"qreversion", c.version},
                                                    {"qrlcomp1", c.code},
                                                    {"qrlcompname", c.company},
                                                    {"qredate", c.quarter},
                                                    {"qretitle", QStringLiteral("Quarterly Stats")},
                                                    {"qrerun", QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy"))},
                                                    {"qreppt", c.ppt}};
    // The eight title cells use the same step of 30 as the columns below them, so each falls
    // exactly on a column of the grid.
    x = 0;
    for (const auto& [name, text] : title) {
        t.add(Element::label(QString::fromLatin1(name), x, 0, text, 30));
        x += 30;
    }
    // Read by position beside cols, so it needs one caption for each entry there, in the same
    // order.
    const char* captions[] = {"Empl Type", "Male", "Female", "Wages M", "Wages F", "Pen/MAid M", "Pen/MAid F", "Housing M", "Housing F",
                              "Benefits M", "Benefits F", "Total"};
    rep::Band& ed = e->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    rep::Band& es = e->addBand(QStringLiteral("sb"), BandKind::Summary, 11);
    x = 0;
    n = 0;
    for (const auto& col : cols) {
        // The captions form the second row of the title band, at 12 within its height of 24.
        t.add(Element::label(QStringLiteral("qreh%1").arg(n + 1), x, 12, QString::fromLatin1(captions[n]), 30));
        const QString field = QString::fromLatin1(col.field);
        if (n == 0) {
            ed.add(Element::text(QStringLiteral("qre") + field, x, 0, field, 30));
            es.add(Element::label(QStringLiteral("qreltotals"), x, 0, QStringLiteral("Totals"), 30));
        } else {
            ed.add(Element::number(QStringLiteral("qre") + field, x, 0, field, mask, 30));
            es.add(Element::sum(QStringLiteral("qres") + field, x, 0, field, mask, 30));
        }
        x += 30;
        ++n;
    }
    e->rows = rows_.get();
    QuickRep2 = e;
}

} // namespace qv::stats
