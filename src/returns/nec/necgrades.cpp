/*
 * Gathers NEC and union dues by grade, stores them in QVNECENG and lays out the engineering,
 * transport, mining and clothing returns. The two runs share one path: a GradeBook collects a line
 * per grade, writeLines replaces the company's stored rows with the lines that have dues, and the
 * commit makes the change permanent. One run reads the current month, the other a range of
 * periods. Both replace the same rows of a company, so readNecEngRows gives back whatever the last
 * committed run left. The forms take such lines, turn them into named row fields with rowsOf and
 * build their bands from shared helpers.
 */
#include "returns/nec/necgrades.h"

#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "returns/layoutlabels.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace qv::nec {

// Makes codes comparable however they were spaced: "7", " 7" and "7 " all become two spaces and a
// 7. A code longer than three characters keeps its length. An empty code becomes three spaces, not
// an empty string, so a caller that means "no filter" must test for that before calling.
QString councilKey(const QString& code)
{
    QString k = code;
    k.remove(QLatin1Char(' '));
    return k.rightJustified(3, QLatin1Char(' '));
}

namespace {

// The grade list of a run: the company's grades in table order, then the grades met that the list
// lacks, each with its own line.
class GradeBook {
public:
    // Loading the company's grades first fixes the order of the lines. The limit applies here
    // already, so a company with too many grades fails before any employee is read.
    GradeBook(Database& db, const QString& comp)
    {
        QSqlQuery q = db.exec(QStringLiteral("select g1grade from qvgrade where g1comp = ? order by g1grade"), {comp});
        while (q.next())
            add(q.value(0).toString().trimmed());
    }
    // Finds the line by exact text, so the grade has to be trimmed as the constructor does. The
    // reference is good only until the next call that adds a grade, because the vector may then
    // move its lines. The runs fetch it anew for each employee and finish with it before the next.
    GradeLine& entry(const QString& grade)
    {
        for (GradeLine& l : lines_)
            if (l.grade == grade)
                return l;
        return add(grade);
    }
    const std::vector<GradeLine>& lines() const { return lines_; }

private:
    GradeLine& add(const QString& grade)
    {
        // Tested before the line is added, so the list cannot grow past kMaxGrades. The exception
        // leaves the run before its commit and reaches the handler for std::exception, which
        // passes the text on as the failure.
        if (int(lines_.size()) >= kMaxGrades)
            throw std::runtime_error(QStringLiteral("The company has more than %1 grades (grade %2): the NEC return holds %1 "
                                                    "grades at most, so it cannot be made")
                                         .arg(kMaxGrades)
                                         .arg(grade)
                                         .toStdString());
        lines_.push_back(GradeLine{grade});
        return lines_.back();
    }
    std::vector<GradeLine> lines_;
};

// This company's QVNECENG rows replaced by the lines with dues (`withUsd`: US$ dues count too).
std::vector<GradeLine> writeLines(Database& db, const QString& comp, const std::vector<GradeLine>& lines, bool withUsd)
{
    // Deletes only this company's rows. It must run inside the caller's transaction, since
    // otherwise a failed insert would leave the company with its old rows gone and the new ones
    // incomplete.
    db.exec(QStringLiteral("delete from qvneceng where n2comp = ?"), {comp});
    std::vector<GradeLine> written;
    for (const GradeLine& l : lines) {
        // A grade whose dues are all zero gets no row, even if it is in the grade table. With only
        // 5.00 in US$ employee dues, a line is kept when `withUsd` is set and dropped when it is
        // not.
        if (l.nece == 0 && l.necc == 0 && l.unionDues == 0 && !(withUsd && (l.usdNece != 0 || l.usdNecc != 0)))
            continue;
        // The n2ot columns hold, in order, the male count, the other count, and the employee and
        // company US$ dues. readNecEngRows takes them back in the same order, so the two must
        // change together. The sums are narrowed to double because a QVariant has no long double.
        db.exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2salary, n2nece, n2necc, n2union, n2ot1, n2ot2, "
                               "n2ot3, n2ot4) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {comp, l.grade, l.count, double(l.salary), double(l.nece), double(l.necc), double(l.unionDues), l.male, l.other,
                 double(l.usdNece), double(l.usdNecc)});
        // The caller gets exactly the lines that were stored, not the full grade list.
        written.push_back(l);
    }
    return written;
}

} // namespace

// Builds the grade lines from the current month's rows. An employee stays in if he has no end
// year, if it lies after the run's year, or if it is the same year with an end day beyond
// `leaverDay`. Rows are stored and committed together at the end, and any exception caught here
// returns an empty result with a failure text.
GradeRunResult runCurrentGrades(Database& db, const CurrentGradeOptions& o, Progress* progress)
{
    GradeRunResult r;
    try {
        RunTransaction tx(db);
        GradeBook book(db, o.comp);
        // This condition goes into the join and not into the where clause. An employee without
        // dues therefore still comes back, with empty month columns, and is counted in `read` and
        // `taken`. In the where clause it would drop him from the result altogether.
        const QString nec = QStringLiteral("(t.m3nece <> 0 or t.m3necc <> 0") +
                            (o.mining ? QStringLiteral(" or t.m3usdnece <> 0 or t.m3usdnecc <> 0)") : QStringLiteral(")"));
        // Current employees of the period, absentees left out.
        QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1grade, m.m1nec, m.m1sex, t.m3netsal, t.m3nece, t.m3necc, t.m3union, "
                                             "t.m3usdnece, t.m3usdnecc, t.m3number from qvmaster m left join qvmtd t on t.m3comp = m.m1comp "
                                             "and t.m3number = m.m1number and ")
                                  + nec
                                  + QStringLiteral(" where m.m1comp = ? and m.m1number <> '99999' and coalesce(m.m1absent, 'N') <> 'Y' "
                                                   "and (coalesce(m.m1endyr, 0) = 0 or m.m1endyr > ? or (m.m1endyr = ? and m.m1enddm > ?)) "
                                                   "order by m.m1number"),
                              {o.comp, o.year, o.year, o.leaverDay});
        // An empty council leaves `wanted` empty and lets everyone through. Otherwise both sides
        // go through councilKey, so differences in spacing do not matter.
        const QString wanted = o.council.isEmpty() ? QString() : councilKey(o.council);
        while (q.next()) {
            if (progress)
                progress->breathe();
            ++r.read;
            if (!wanted.isEmpty() && councilKey(q.value(2).toString()) != wanted)
                continue;
            // The line is fetched before the dues are looked at, so an employee without dues can
            // still add a grade that the table lacks, and it counts towards the limit. If nobody
            // in that grade has dues, writeLines leaves it out again.
            GradeLine& g = book.entry(q.value(1).toString().trimmed());
            auto d = [&](int i) { return (long double)q.value(i).toDouble(); };
            const long double nece = d(5), necc = d(6), uni = d(7), usde = d(8), usdc = d(9);
            // US$ dues make an employee count only in a mining run. Elsewhere at least one of the
            // employee, employer or union dues must be above zero.
            const bool counts = nece > 0 || necc > 0 || uni > 0 || (o.mining && (usde > 0 || usdc > 0));
            // Column 10 is the month row's own employee number, which is null when the join found
            // no row. The amounts cannot show this, since a null reads as 0 just like a true zero.
            if (!q.value(10).isNull() && counts) {  // the employee has a month row with dues
                ++g.count;
                // Anything but M, a blank included, goes to `other`, so male and other always add
                // up to the count.
                if (q.value(3).toString().trimmed() == QLatin1String("M"))
                    ++g.male;
                else
                    ++g.other;
                g.salary += d(4);
                g.nece += nece;
                g.necc += necc;
                g.unionDues += uni;
                g.usdNece += usde;
                g.usdNecc += usdc;
            }
            // Counts each employee who passed the council test, with or without dues. It can
            // therefore be higher than the sum of the counts in the lines.
            ++r.taken;
        }
        std::vector<GradeLine> lines = book.lines();
        // The loop above fills these fields whatever the return. Outside mining they are cleared
        // here, so their columns are stored as 0.
        if (!o.mining)
            for (GradeLine& l : lines)
                l.male = l.other = 0, l.usdNece = l.usdNecc = 0;
        r.lines = writeLines(db, o.comp, lines, o.mining);
        // Reached only when the delete and every insert have succeeded.
        tx.commit();
    } catch (const DbError& e) {
        // Drops the counts gathered so far, so a failed run returns nothing but its message.
        r = GradeRunResult{};
        r.failure = e.message();
        return r;
    } catch (const std::exception& e) {
        // The error about too many grades arrives here, as it is not a DbError.
        r = GradeRunResult{};
        r.failure = QString::fromStdString(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

// Builds the grade lines from the transaction rows of a range of periods in one tax year, for the
// employees under the company's own council. Stores and fails in the same way as runCurrentGrades,
// but fills neither the counts by sex nor the US$ dues.
GradeRunResult runClothingGrades(Database& db, const ClothingOptions& o, Progress* progress)
{
    GradeRunResult r;
    try {
        RunTransaction tx(db);
        GradeBook book(db, o.comp);
        // Every employee but the company-totals row, former ones included.
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1grade, m1nec from qvmaster where m1comp = ? and m1number <> '99999' "
                                             "order by m1number"),
                              {o.comp});
        struct Emp {
            QString number, grade, council;
        };
        // Read to the end first, so the master query is finished before a transaction query is run
        // for each employee.
        std::vector<Emp> employees;
        while (q.next())
            employees.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString()});
        // This filter is always on. If the company has no council code, the key is three spaces
        // and matches the employees who have none either.
        const QString own = councilKey(o.companyCouncil);
        for (const Emp& e : employees) {
            if (progress)
                progress->breathe();
            ++r.read;
            if (councilKey(e.council) != own)
                continue;
            ++r.taken;
            // The reference holds through the whole period loop below, because no other grade is
            // looked up until the next employee.
            GradeLine& g = book.entry(e.grade);
            // Union dues are taken only from periods that also have NEC dues. A period with union
            // dues alone is not read.
            QSqlQuery t = db.exec(QStringLiteral("select t1netsal, t1nece, t1necc, t1union from qvtran where t1comp = ? and t1number = ? "
                                                 "and t1year = ? and t1period >= ? and t1period <= ? "
                                                 "and (t1nece <> 0 or t1necc <> 0)"),
                                  {o.comp, e.number, o.year, o.fromPeriod, o.toPeriod});
            // Three periods with dues add three amounts to the pay and dues but one to the count,
            // so the flag is needed to keep workers apart from rows.
            bool any = false;
            while (t.next()) {
                any = true;
                g.salary += (long double)t.value(0).toDouble();
                g.nece += (long double)t.value(1).toDouble();
                g.necc += (long double)t.value(2).toDouble();
                g.unionDues += (long double)t.value(3).toDouble();
            }
            if (any)
                ++g.count;  // once per employee, however many periods
        }
        // US$ dues are not gathered in this run, so they play no part in choosing the lines.
        r.lines = writeLines(db, o.comp, book.lines(), false);
        tx.commit();
    } catch (const DbError& e) {
        r = GradeRunResult{};
        r.failure = e.message();
        return r;
    } catch (const std::exception& e) {
        r = GradeRunResult{};
        r.failure = QString::fromStdString(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

// True as soon as the period has a control row under either deduction code. 82 is asked for only
// when 92 finds nothing.
bool necDeductionsInPeriod(Database& db, const QString& comp, int year, int period)
{
    for (int code : {92, 82})
        if (db.scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = ? and c6taxyear = ? and c6period = ? and c6dcode = ?"),
                      {comp, year, period, code})
                .toInt()
            > 0)
            return true;
    return false;
}

// Turns the stored rows back into grade lines that the forms can print. They come in grade order,
// whereas a run returns grades missing from the company's table after those in it. A company
// without stored rows gives an empty list.
std::vector<GradeLine> readNecEngRows(Database& db, const QString& comp)
{
    std::vector<GradeLine> out;
    QSqlQuery q = db.exec(QStringLiteral("select n2grade, n2count, n2salary, n2nece, n2necc, n2union, n2ot1, n2ot2, n2ot3, n2ot4 "
                                         "from qvneceng where n2comp = ? order by n2grade"),
                          {comp});
    while (q.next()) {
        GradeLine l;
        l.grade = q.value(0).toString().trimmed();
        l.count = q.value(1).toInt();
        l.salary = (long double)q.value(2).toDouble();
        l.nece = (long double)q.value(3).toDouble();
        l.necc = (long double)q.value(4).toDouble();
        l.unionDues = (long double)q.value(5).toDouble();
        // The column comes back as a double, though writeLines stored a whole count in it.
        l.male = int(q.value(6).toDouble());
        l.other = int(q.value(7).toDouble());
        l.usdNece = (long double)q.value(8).toDouble();
        l.usdNecc = (long double)q.value(9).toDouble();
        out.push_back(l);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The layouts
// ---------------------------------------------------------------------------------------------

namespace {

using returns::kRow;
const QString kAmount = QStringLiteral("##,###,###,##0.00");
const QString kCount = QStringLiteral("##,###,###,##0.##");
const QString kWhole = QStringLiteral("##,###,###,##0");
const QString kEnd = QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*'));

// The layouts find their values by these field names, and each row must list its values in the
// same order as the names. Derived totals are worked out here so that a sum element can add up a
// single field. With 10 employee, 12 employer and 3 union dues, `nectot` is 22 and `remit` is 25.
// US$ dues are in neither and have their own total, `usdtot`.
std::unique_ptr<rep::MemoryRows> rowsOf(const std::vector<GradeLine>& lines)
{
    auto rows = std::make_unique<rep::MemoryRows>(QStringList{"grade", "count", "salary", "nece", "necc", "nectot", "union",
                                                              "remit", "male", "other", "usde", "usdc", "usdtot"});
    for (const GradeLine& l : lines)
        rows->append({l.grade, l.count, double(l.salary), double(l.nece), double(l.necc), double(l.nece + l.necc),
                      double(l.unionDues), double(l.nece + l.necc + l.unionDues), l.male, l.other, double(l.usdNece),
                      double(l.usdNecc), double(l.usdNece + l.usdNecc)});
    return rows;
}

using returns::lbl;

// A right-aligned figure from one field of the row being printed. Height and font match lbl, so
// figures and captions sit on the same line.
rep::Element num(const QString& name, double left, double top, const QString& field, const QString& mask, double width = 70)
{
    rep::Element e = rep::Element::number(name, left, top, field, mask, width);
    e.height = kRow;
    e.font.pointSize = 7;
    e.alignment = 1;
    return e;
}

// Like num, but adds the field up over the rows. Placed at the same left and width as its detail
// column, it prints right below the figures it totals.
rep::Element sum(const QString& name, double left, double top, const QString& field, const QString& mask, double width = 70)
{
    rep::Element e = rep::Element::sum(name, left, top, field, mask, width);
    e.height = kRow;
    e.font.pointSize = 7;
    e.alignment = 1;
    return e;
}

// Counts rows, and a row is a grade. The number of workers comes from the sum of the `count` field
// instead.
rep::Element count(const QString& name, double left, double top)
{
    rep::Element e = rep::Element::count(name, left, top, 40);
    e.height = kRow;
    e.font.pointSize = 7;
    return e;
}

// The heading lines every NEC return starts with; `y` is moved below them.
void standardHeading(rep::Band& h, const NecCaptions& c, const QString& sfx, const QString& title, double& y)
{
    // Taken once, so that the date and the time on the run line belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    h.add(lbl(QStringLiteral("qrlprog") + sfx, 0, y, QStringLiteral("Quorin"), 120));
    rep::Element pg;
    // The suffix keeps the names in a form's second layout apart from those in its first.
    pg.name = QStringLiteral("qrpage") + sfx;
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 440;
    pg.top = y;
    pg.width = 100;
    pg.height = kRow;
    pg.font.pointSize = 7;
    h.add(pg);
    h.add(lbl(QStringLiteral("qrlcomp") + sfx, 150, y, c.company, 280)).bold();
    y += kRow + 1;
    h.add(lbl(QStringLiteral("qrltitle") + sfx, 150, y, title, 280)).bold();
    h.add(lbl(QStringLiteral("qrlrun") + sfx, 0, y,
              QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")),
              140));
    y += kRow + 1;
    h.add(lbl(QStringLiteral("qrldate") + sfx, 0, y, c.period, 140));
    h.add(lbl(QStringLiteral("qrlfrom") + sfx, 150, y, c.range, 180));
    h.add(lbl(QStringLiteral("qrlupdates") + sfx, 340, y, c.updates, 90));
    h.add(lbl(QStringLiteral("qrlversion") + sfx, 440, y, c.version, 100));
    y += kRow + 1;
    h.add(lbl(QStringLiteral("qrlyear") + sfx, 0, y, c.year, 140));
    y += kRow + 4;
}

// Prints seven lines of caption and value and moves `y` down by 88: seven times 12 and a gap of 4.
// The captions that differ between the returns are passed in. Address lines two and three have
// none and read as a continuation of the first.
void companyLines(rep::Band& h, const NecCaptions& c, const QString& sfx, double& y, const QString& necCaption,
                  const QString& cellCaption, const QString& emailCaption)
{
    auto line = [&](const QString& name, const QString& caption, const QString& value) {
        h.add(lbl(QStringLiteral("qrc") + name + sfx, 0, y, caption, 100));
        h.add(lbl(QStringLiteral("qrv") + name + sfx, 100, y, value, 300));
        y += kRow + 1;
    };
    line(QStringLiteral("necno"), necCaption, c.necNumber);
    line(QStringLiteral("addr"), QStringLiteral("Company Address"), c.address1);
    line(QStringLiteral("addr2"), QString(), c.address2);
    line(QStringLiteral("addr3"), QString(), c.address3);
    line(QStringLiteral("phone"), QStringLiteral("Telephone"), c.phone);
    line(QStringLiteral("cell"), cellCaption, c.cell);
    line(QStringLiteral("email"), emailCaption, c.email);
    y += 4;
}

// Grade, workers, basic pay, employee, employer, total NEC dues and (engineering, clothing) union dues.
void gradeColumns(rep::Layout& r, rep::Band& h, double& y, const QString& sfx, bool withUnion, bool salaryDecimals)
{
    // The left positions are repeated in the detail elements below and in gradeTotals. Moving a
    // column means changing all three places.
    const struct {
        const char *top, *bottom;
        double left;
    } heads[] = {{"Grade", "", 0},        {"Number of", "Workers", 50}, {"Total", "Basic Pay", 120}, {"Employee", "Contributions", 195},
                 {"Employer", "Contributions", 270}, {"Total", "NEC Dues", 345}, {"Trade", "Union Dues", 420}};
    int n = 0;
    for (const auto& hd : heads) {
        // `n` is the number of headings already placed, so at 6 the next one is the union column.
        // That column must stay last in the table for this test to work.
        if (!withUnion && n == 6)
            break;
        ++n;
        // Only the first heading, the grade, is left-aligned. The others are set right to stand
        // over right-aligned figures.
        h.add(lbl(QStringLiteral("qrlh%1a").arg(n) + sfx, hd.left, y, QString::fromLatin1(hd.top), 70, n > 1)).bold();
        h.add(lbl(QStringLiteral("qrlh%1b").arg(n) + sfx, hd.left, y + kRow, QString::fromLatin1(hd.bottom), 70, n > 1)).bold();
    }
    y += 2 * kRow + 2;
    // Closes the page header at the current position, so this has to be the last step that adds
    // header lines. In the engineering return `y` goes from 0 to 51 after the standard heading,
    // 139 after the company lines and 163 here.
    h.height = y;
    rep::Band& d = r.addBand(QStringLiteral("DetailBand") + sfx, rep::BandKind::Detail, kRow);
    rep::Element g = rep::Element::text(QStringLiteral("qrdgrade") + sfx, 0, 0, QStringLiteral("grade"), 48);
    g.height = kRow;
    g.font.pointSize = 7;
    d.add(g);
    d.add(num(QStringLiteral("qrdcount") + sfx, 50, 0, QStringLiteral("count"), kCount));
    // Decides only how the basic pay is shown in the detail lines. The totals band always uses the
    // mask with decimals.
    d.add(num(QStringLiteral("qrdsalary") + sfx, 120, 0, QStringLiteral("salary"), salaryDecimals ? kAmount : kWhole));
    d.add(num(QStringLiteral("qrdnece") + sfx, 195, 0, QStringLiteral("nece"), kAmount));
    d.add(num(QStringLiteral("qrdnecc") + sfx, 270, 0, QStringLiteral("necc"), kAmount));
    d.add(num(QStringLiteral("qrdnectot") + sfx, 345, 0, QStringLiteral("nectot"), kAmount));
    if (withUnion)
        d.add(num(QStringLiteral("qrdunion") + sfx, 420, 0, QStringLiteral("union"), kAmount));
}

// The totals band of the engineering and clothing returns: counts, pay and dues summed, the
// grades printed and the remittance under its caption.
void gradeTotals(rep::Layout& r, const QString& remitCaption)
{
    // Always has the union column, so it fits only a return whose gradeColumns was called with the
    // union dues.
    rep::Band& s = r.addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 4 * kRow + 12);
    s.add(lbl(QStringLiteral("qrltotals"), 0, 2, QStringLiteral("Totals"), 48)).bold();
    s.add(sum(QStringLiteral("qrscount"), 50, 2, QStringLiteral("count"), kCount));
    s.add(sum(QStringLiteral("qrssalary"), 120, 2, QStringLiteral("salary"), kAmount));
    s.add(sum(QStringLiteral("qrsnece"), 195, 2, QStringLiteral("nece"), kAmount));
    s.add(sum(QStringLiteral("qrsnecc"), 270, 2, QStringLiteral("necc"), kAmount));
    s.add(sum(QStringLiteral("qrsnectot"), 345, 2, QStringLiteral("nectot"), kAmount));
    s.add(sum(QStringLiteral("qrsunion"), 420, 2, QStringLiteral("union"), kAmount));
    // Under the totals line stand the number of grades and the remittance, which is the NEC dues
    // of both sides plus the union dues.
    s.add(count(QStringLiteral("qrsgrades"), 0, 4 + kRow));
    s.add(lbl(QStringLiteral("qrlgrades"), 42, 4 + kRow, QStringLiteral("Grades Printed"), 80));
    s.add(lbl(QStringLiteral("qrlremit"), 130, 4 + kRow, remitCaption, 210));
    s.add(sum(QStringLiteral("qrsremit"), 345, 4 + kRow, QStringLiteral("remit"), kAmount));
    s.add(lbl(QStringLiteral("qrlend"), 0, 6 + 2 * kRow, kEnd, 400));
}

} // namespace

// Creates both layouts empty, with only their titles. The bands and rows come with build.
Tqvqgengnecform::Tqvqgengnecform() : LayoutForm(QStringLiteral("Tqvqgengnec"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep2 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    QuickRep1->title = QStringLiteral("NEC Engineering Iron & Steel");
    QuickRep2->title = QStringLiteral("NEC for the Transport Operating Industry");
}

// Fills both layouts from the same lines, so either return can be printed after one call. Each
// layout has its own row object, owned by the form.
void Tqvqgengnecform::build(const std::vector<GradeLine>& lines, const NecCaptions& c)
{
    rows1_ = rowsOf(lines);
    rows2_ = rowsOf(lines);
    // ---- engineering ----
    {
        rep::Layout& r = *QuickRep1;
        r.bands.clear();
        // The layout gets a plain pointer, so the rows live only as long as the form keeps them.
        // Each build makes new rows and must set the pointer again, as the old ones are gone by
        // then.
        r.rows = rows1_.get();
        rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 0);
        double y = 0;
        standardHeading(h, c, QString(), QStringLiteral("NEC Engineering Iron & Steel"), y);
        companyLines(h, c, QString(), y, QStringLiteral("Employer Code"), QStringLiteral("Cell Phone"), QStringLiteral("e-mail Address"));
        // With the union dues, and basic pay without decimals in the detail lines.
        gradeColumns(r, h, y, QString(), true, false);
        gradeTotals(r, QStringLiteral("Total Remittance to NEC incl Union"));
    }
    // ---- transport ----
    {
        rep::Layout& r = *QuickRep2;
        r.bands.clear();
        r.rows = rows2_.get();
        rep::Band& h = r.addBand(QStringLiteral("PageHeader2"), rep::BandKind::PageHeader, 0);
        double y = 0;
        standardHeading(h, c, QStringLiteral("2"), QStringLiteral("NEC for the Transport Operating Industry"), y);
        h.add(lbl(QStringLiteral("qrltitle2b"), 150, y, QStringLiteral("Monthly Return of Dues to the Council"), 280)).bold();
        y += kRow + 4;
        for (const QString& t : {QStringLiteral("The General Secretary"),
                                 QStringLiteral("National Employment Council for the Transport Operating Industry"), c.councilAddress1,
                                 c.councilAddress2, QStringLiteral("This form must be returned by 15th of each month"),
                                 QStringLiteral("Contribution Month ................................")}) {
            // The position makes each name different, since every line lies 12 lower: the first is
            // qrladdressee66, the next qrladdressee78. The notes and the declaration lines are
            // named in the same way.
            h.add(lbl(QStringLiteral("qrladdressee%1").arg(int(y)), 0, y, t, 400));
            y += kRow + 1;
        }
        h.add(lbl(QStringLiteral("qrlopcap"), 0, y, QStringLiteral("Name of Operator"), 100));
        h.add(lbl(QStringLiteral("qrlcomp2b"), 100, y, c.company, 300));
        y += kRow + 1;
        companyLines(h, c, QStringLiteral("2"), y, QStringLiteral("Company NEC No"), QStringLiteral("Cell Number"), QStringLiteral("e-Mail Address"));
        for (const char* t : {"Notes for Guidance:", "1. This Return must be submitted IN DUPLICATE on or before 15th of each month",
                              "in respect of the previous month's deductions and contributions ",
                              "2. This return applies to ALL EMPLOYEES as defined in Schedule 1 ",
                              "of the Collective Bargaining Agreement S/I 152/2001 and amendments  ",
                              "3. In terms of Section 28 (6) of the Collective Bargaining Agreement, self employed are required to pay $4 per month ",
                              "4. Payments are calculated according to the number of weeks in each month"}) {
            h.add(lbl(QStringLiteral("qrlnote%1").arg(int(y)), 0, y, QString::fromLatin1(t), 520));
            y += kRow + 1;
        }
        y += 4;
        // No union column here, so the totals are built below instead of by gradeTotals.
        gradeColumns(r, h, y, QStringLiteral("2"), false, false);
        // This height is only a start value. The real one is set at the end, when the last line is
        // known.
        rep::Band& s = r.addBand(QStringLiteral("SummaryBand2"), rep::BandKind::Summary, 14 * kRow);
        double sy = 2;
        // Prints a caption and the sum of one field over all grades, then moves down a line.
        auto total = [&](const QString& name, const QString& caption, const QString& field, const QString& mask) {
            s.add(lbl(QStringLiteral("qrl") + name, 0, sy, caption, 200));
            s.add(sum(QStringLiteral("qrs") + name, 200, sy, field, mask));
            sy += kRow + 1;
        };
        s.add(count(QStringLiteral("qrsgrades2"), 0, sy));
        s.add(lbl(QStringLiteral("qrlgrades2"), 42, sy, QStringLiteral("Grades Printed"), 80));
        sy += kRow + 1;
        total(QStringLiteral("wage2"), QStringLiteral("Total Wage Bill"), QStringLiteral("salary"), kAmount);
        total(QStringLiteral("employees2"), QStringLiteral("Employees"), QStringLiteral("count"), kCount);
        total(QStringLiteral("nece2"), QStringLiteral("Total Employer Contribution"), QStringLiteral("nece"), kAmount);
        total(QStringLiteral("necc2"), QStringLiteral("Total Company Contribution"), QStringLiteral("necc"), kAmount);
        // Sums `nectot` and not `remit`, so union dues stay out of the transport remittance.
        total(QStringLiteral("remit2"), QStringLiteral("Total Remittance to NEC"), QStringLiteral("nectot"), kAmount);
        for (const char* t : {"DECLARATION",
                              "I declare that the above information is a true reflection of the contribution due in respect of all employees this month ",
                              "Signed ....................  Date ....................  Name ....................",
                              "Amount paid ....................  Position Held ....................  Date Sent ....................",
                              "This form must be returned by 15th of each month", "Bank Transfer / Cash"}) {
            s.add(lbl(QStringLiteral("qrldecl%1").arg(int(sy)), 0, sy, QString::fromLatin1(t), 520));
            sy += kRow + 1;
        }
        s.add(lbl(QStringLiteral("qrlend2"), 0, sy + 2, kEnd, 400));
        // `sy` stands at 146 after the last declaration line, which makes the band 161 high and
        // leaves room for the end line at 148.
        s.height = sy + kRow + 4;
    }
}

// Set to landscape because this return has ten columns, and with the US$ ones they reach to 675.
Tqvqgminenecform::Tqvqgminenecform() : LayoutForm(QStringLiteral("Tqvqgminenec"))
{
    QuickRep2 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    QuickRep2->title = QStringLiteral("NEC for the Mining Industry");
    QuickRep2->page.landscape();
}

// `mode` chooses the currency columns. "A" prints one set of amounts headed US$, "N" one set
// headed ZWL, and any other value prints the ZWL set and the separate US$ set beside it. The mode
// changes what is shown only; the rows carry all the fields in each case.
void Tqvqgminenecform::build(const std::vector<GradeLine>& lines, const NecCaptions& c, const QString& mode)
{
    rows_ = rowsOf(lines);
    rep::Layout& r = *QuickRep2;
    r.bands.clear();
    r.rows = rows_.get();
    const bool usdColumns = mode != QLatin1String("A") && mode != QLatin1String("N");
    const bool usCaptions = mode == QLatin1String("A");
    rep::Band& h = r.addBand(QStringLiteral("PageHeader2"), rep::BandKind::PageHeader, 0);
    double y = 0;
    standardHeading(h, c, QStringLiteral("2"), QStringLiteral("NEC for the Mining Industry"), y);
    h.add(lbl(QStringLiteral("qrltitle2b"), 150, y, QStringLiteral("Monthly Return of Dues to the Council"), 280)).bold();
    y += kRow + 4;
    for (const QString& t : {QStringLiteral("The General Secretary"), QStringLiteral("National Employment Council for the Mining Industry"),
                             c.councilAddress1, c.councilAddress2, QStringLiteral("This form must be returned by 15th of each month"),
                             QStringLiteral("Contribution Month ................................")}) {
        h.add(lbl(QStringLiteral("qrladdressee%1").arg(int(y)), 0, y, t, 400));
        y += kRow + 1;
    }
    h.add(lbl(QStringLiteral("qrlminecap"), 0, y, QStringLiteral("Name of Mine"), 100));
    h.add(lbl(QStringLiteral("qrlcomp2b"), 100, y, c.company, 300));
    y += kRow + 1;
    companyLines(h, c, QStringLiteral("2"), y, QStringLiteral("Company NEC No"), QStringLiteral("Cell Number"), QStringLiteral("e-Mail Address"));
    const QString local = usCaptions ? QStringLiteral("US$") : QStringLiteral("ZWL");
    // `usd` marks the three columns that depend on the mode. The left positions are repeated in
    // the detail band below and have to agree with it.
    const struct {
        const char* name;
        QString top, bottom;
        double left;
        bool usd;
    } heads[] = {{"grade", QStringLiteral("Grade"), QString(), 0, false},
                 {"male", QStringLiteral("Male"), QStringLiteral("Employees"), 50, false},
                 {"female", QStringLiteral("Female"), QString(), 110, false},
                 {"total", QStringLiteral("Total"), QStringLiteral("Employees"), 170, false},
                 {"zwle", QStringLiteral("Empl ") + local, QStringLiteral("Amounts"), 230, false},
                 {"zwlc", QStringLiteral("Comp ") + local, QStringLiteral("Amounts"), 305, false},
                 {"zwld", QStringLiteral("Total ") + local, QStringLiteral("NEC Dues"), 380, false},
                 {"nece", QStringLiteral("Empl US$"), QStringLiteral("Amounts"), 455, true},
                 {"necc", QStringLiteral("Comp US$"), QStringLiteral("Amounts"), 530, true},
                 {"necd", QStringLiteral("Total US$"), QStringLiteral("NEC Dues"), 605, true}};
    for (const auto& hd : heads) {
        rep::Element& a = h.add(lbl(QStringLiteral("qrl") + QString::fromLatin1(hd.name), hd.left, y, hd.top, 70, hd.left > 0));
        a.font.bold = true;
        // The column is switched off and not left out, so the layout holds the same elements in
        // every mode. The reference returned by add is used so that the change reaches the element
        // in the band.
        a.enabled = !hd.usd || usdColumns;
        rep::Element& b = h.add(lbl(QStringLiteral("qrl") + QString::fromLatin1(hd.name) + QStringLiteral("amt"), hd.left, y + kRow,
                                    hd.bottom, 70, hd.left > 0));
        b.font.bold = true;
        b.enabled = !hd.usd || usdColumns;
    }
    y += 2 * kRow + 2;
    h.height = y;
    rep::Band& d = r.addBand(QStringLiteral("DetailBand2"), rep::BandKind::Detail, kRow);
    rep::Element g = rep::Element::text(QStringLiteral("qrdgrade2"), 0, 0, QStringLiteral("grade"), 48);
    g.height = kRow;
    g.font.pointSize = 7;
    d.add(g);
    d.add(num(QStringLiteral("qrdmale"), 50, 0, QStringLiteral("male"), kWhole));
    d.add(num(QStringLiteral("qrdother"), 110, 0, QStringLiteral("other"), kWhole));
    // Takes the stored count, not a sum of the two columns before it. The two agree for lines from
    // a mining run, where each counted employee goes into one of them. Lines from other runs have
    // no split by sex.
    d.add(num(QStringLiteral("qrdcount2"), 170, 0, QStringLiteral("count"), kCount));
    d.add(num(QStringLiteral("qrdnece2"), 230, 0, QStringLiteral("nece"), kAmount));
    d.add(num(QStringLiteral("qrdnecc2"), 305, 0, QStringLiteral("necc"), kAmount));
    d.add(num(QStringLiteral("qrdnectot2"), 380, 0, QStringLiteral("nectot"), kAmount));
    // The three US$ figures follow the same switch as their headings, so a heading cannot appear
    // without its column.
    d.add(num(QStringLiteral("qrdamte"), 455, 0, QStringLiteral("usde"), kAmount)).enabled = usdColumns;
    d.add(num(QStringLiteral("qrdamtc"), 530, 0, QStringLiteral("usdc"), kAmount)).enabled = usdColumns;
    d.add(num(QStringLiteral("qrdamtd"), 605, 0, QStringLiteral("usdtot"), kAmount)).enabled = usdColumns;
    rep::Band& s = r.addBand(QStringLiteral("SummaryBand2"), rep::BandKind::Summary, 16 * kRow);
    double sy = 2;
    s.add(count(QStringLiteral("qrsgrades2"), 0, sy));
    s.add(lbl(QStringLiteral("qrlgrades2"), 42, sy, QStringLiteral("Grades Printed"), 80));
    sy += kRow + 1;
    // A total that is switched off still moves `sy` down. The declaration below therefore stands
    // at the same height in every mode, with a gap where the US$ totals are hidden.
    auto total = [&](const QString& name, const QString& caption, const QString& field, const QString& mask, bool on) {
        rep::Element& l = s.add(lbl(QStringLiteral("qrl") + name, 0, sy, caption, 200));
        l.enabled = on;
        s.add(sum(QStringLiteral("qre") + name, 200, sy, field, mask)).enabled = on;
        sy += kRow + 1;
    };
    total(QStringLiteral("emps"), QStringLiteral("Total Employees"), QStringLiteral("count"), QStringLiteral("###,##0"), true);
    total(QStringLiteral("zwle"), QStringLiteral("Total ZWL Employer Amts"), QStringLiteral("nece"), kAmount, true);
    total(QStringLiteral("zwlc"), QStringLiteral("Total ZWL Company Amts"), QStringLiteral("necc"), kAmount, true);
    total(QStringLiteral("zwld"), QStringLiteral("Total ZWL Remittance"), QStringLiteral("nectot"), kAmount, true);
    total(QStringLiteral("nectote"), QStringLiteral("Total US$ Employer Amt"), QStringLiteral("usde"), kAmount, usdColumns);
    total(QStringLiteral("nectotc"), QStringLiteral("Total US$ Company Amt"), QStringLiteral("usdc"), kAmount, usdColumns);
    total(QStringLiteral("nectotd"), QStringLiteral("Total US$ Remittance"), QStringLiteral("usdtot"), kAmount, usdColumns);
    for (const char* t : {"DECLARATION",
                          "I declare that the above information is a true reflection of the contribution due in respect of all employees this month ",
                          "Signed ....................  Date ....................  Name ....................",
                          "Amount paid ....................  Position Held ....................  Date Sent ....................",
                          "This form must be returned by 15th of each month", "Bank Transfer / Cash"}) {
        s.add(lbl(QStringLiteral("qrldecl%1").arg(int(sy)), 0, sy, QString::fromLatin1(t), 600));
        sy += kRow + 1;
    }
    s.add(lbl(QStringLiteral("qrlend2"), 0, sy + 2, kEnd, 400));
    // One count line, seven totals and six declaration lines bring `sy` to 170, so the band ends
    // up 185 high.
    s.height = sy + kRow + 4;
}

Tqvqgnecclothform::Tqvqgnecclothform() : LayoutForm(QStringLiteral("Tqvqgneccloth"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep1->title = QStringLiteral("NEC Clothing Industry");
}

// Uses the same heading, columns and totals as the engineering return, but shows basic pay with
// decimals in the detail lines. The remittance includes the union dues here too, although the
// caption does not mention them. The row object is replaced on each build, so the layout's pointer
// has to be set again.
void Tqvqgnecclothform::build(const std::vector<GradeLine>& lines, const NecCaptions& c)
{
    rows_ = rowsOf(lines);
    rep::Layout& r = *QuickRep1;
    r.bands.clear();
    r.rows = rows_.get();
    rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 0);
    double y = 0;
    standardHeading(h, c, QString(), QStringLiteral("NEC Clothing Industry"), y);
    companyLines(h, c, QString(), y, QStringLiteral("Employer Code"), QStringLiteral("Cell Phone"), QStringLiteral("e-mail Address"));
    gradeColumns(r, h, y, QString(), true, true);
    gradeTotals(r, QStringLiteral("Total Remittance to NEC"));
}

} // namespace qv::nec
