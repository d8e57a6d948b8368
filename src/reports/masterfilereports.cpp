/*
 * Selects employees by a request, marks them in the pay-master rows and reports the marked ones as
 * a printed page or a spreadsheet. runMasterFileReport leads: the selection pass stores a mark and
 * figures in qvpmaster, masterFileRows reads them back joined with the master data, and
 * masterFileForm builds both layouts over that one row set. The work columns p5fmedaid, p5amt1 and
 * p5amt3 to p5amt5 are the link between the steps, so the pass must be committed before the rows
 * are read. Selections that need no pass are read without looking at the mark.
 */
#include "reports/masterfilereports.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/reportheads.h"

#include <QHash>
#include <array>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

const QString kY = QStringLiteral("Y");
const QString kN = QStringLiteral("N");

// An empty, null or differently written date gives an invalid QDate, which the selection tests
// check for.
QDate dmy(const QVariant& v) { return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy")); }
// Cuts trailing spaces only; leading ones stay, unlike QString::trimmed. The keys of the work rows
// are built from these values, so both sides of a comparison must pass through here.
QString trimmed(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

// The last day of month m of a year.
QDate monthEnd(int year, int m) { return QDate(year, m, 1).addMonths(1).addDays(-1); }

// The end-year rule of a scope and the ranges, over the pay-master rows.
QString scopeCondition(const MasterFileRequest& r, QVariantList& binds)
{
    // Text and binds grow together: the value for each placeholder must be appended in the order
    // the placeholders appear, behind the company the caller has already bound. A scope that is
    // none of the four letters adds no end-year rule.
    QString sql;
    if (r.scope == QLatin1String("C") || r.scope == QLatin1String("Y")) {
        // Current staff: no end year; the year's: none or not before the viewed year.
        sql = r.scope == QLatin1String("C") ? QStringLiteral(" and (w.p5endyr = 0 or w.p5endyr is null)")
                                            : QStringLiteral(" and (w.p5endyr = 0 or w.p5endyr is null or w.p5endyr >= ?)");
        if (r.scope == QLatin1String("Y")) binds << r.viewyear;
    } else if (r.scope == QLatin1String("T")) {
        sql = QStringLiteral(" and w.p5endyr = ?");
        binds << r.viewyear;
        // A month outside 1 to 12 means the whole year.
        if (r.month >= 1 && r.month <= 12) {
            // The days of the year of the chosen month's first and last day, in the chosen year.
            sql += QStringLiteral(" and w.p5enddm > ? and w.p5enddm <= ?");
            // The lower bound is the last day of the month before and is itself excluded. March
            // 2024 gives above 60 and up to 91. January takes 0, for there is no earlier month in
            // the year to ask for.
            binds << (r.month == 1 ? 0 : monthEnd(r.viewyear, r.month - 1).dayOfYear()) << monthEnd(r.viewyear, r.month).dayOfYear();
        }
    } else if (r.scope == QLatin1String("U")) {
        sql = QStringLiteral(" and w.p5endyr > 0");
    }
    // A range with one end empty is ignored altogether.
    if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
        sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
        binds << r.fromppt << r.toppt;
        // The employee range counts only when the pay-point range is a single pay point; over
        // several pay points it is dropped and everyone in them is taken.
        if (r.fromppt == r.toppt && !r.firstemp.isEmpty() && !r.lastemp.isEmpty()) {
            sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
            binds << r.firstemp << r.lastemp;
        }
    }
    return sql;
}

} // namespace

// Whole years between two dates, as for an age. From 15/06/1990 to 14/06/2024 the years differ by
// 34, but the day is not reached, so the result is 33; a day later it is 34. A start on 29
// February completes its year on 1 March when the year has no such day.
int completedYears(const QDate& from, const QDate& at)
{
    // A missing date counts as 0 years, so an employee without a birth date falls into an age
    // range that begins at 0.
    if (!from.isValid() || !at.isValid() || at < from) return 0;
    int years = at.year() - from.year();
    if (at.month() < from.month() || (at.month() == from.month() && at.day() < from.day())) --years;
    return years;
}

// The three named selections need no mark and are left to the scope and range conditions of
// masterFileRows. Every other text runs the pass, even an unknown one; selectionTest then marks
// nobody and the report comes out empty.
bool selectionRunsPass(const QString& s)
{
    return s != QLatin1String("All Staff") && s != QLatin1String("Absent") && s != QLatin1String("Terminated Employees");
}

// Decides for one employee from the request and his own values alone, with no reading or writing.
// Only the figures that belong to the selection are worked out; the others keep their defaults,
// and all of them are stored with the mark.
SelectionResult selectionTest(const MasterFileRequest& r, const MasterFilePerson& p)
{
    SelectionResult out;
    const QString& s = r.selection;
    // Both ends belong to the range.
    const auto within = [&](int v) { return v >= r.fromnumber && v <= r.tonumber; };
    if (s == QLatin1String("Age at Year End") || s == QLatin1String("Non-FDS")) {
        // The age is taken at 31 December of the pay date's year, which need not be the viewed
        // year. It is worked out for "Non-FDS" too, where it is stored but does not decide.
        out.age = completedYears(p.birth, QDate(r.paydate.year(), 12, 31));
        if (s == QLatin1String("Age at Year End")) {
            out.printed = within(out.age);
        } else if (p.start.isValid() && p.start.year() == r.viewyear && p.start.month() > 1) {
            // Those who started in the viewed year after January. The periods run from the
            // starting month to December, both included: a start in April gives 13 - 4 = 9 periods
            // and 9 * 75 = 675 credits.
            out.printed = true;
            out.periods = 13 - p.start.month();
            out.credits = out.periods * 75.0;
        }
    } else if (s == QLatin1String("Age")) {
        out.age = completedYears(p.birth, r.paydate);
        out.printed = within(out.age);
    } else if (s == QLatin1String("Years Worked")) {
        out.worked = completedYears(p.start, r.paydate);
        out.printed = within(out.worked);
    } else if (s == QLatin1String("New Employees")) {
        // Within the range: from its first pay day to its last.
        out.printed = p.start.isValid() && r.firstdate.isValid() && p.start.year() == r.firstdate.year() && p.start >= r.firstdate &&
                      (!r.lastdate.isValid() || p.start <= r.lastdate);
    } else if (s == QLatin1String("Employee Type")) {
        // An empty type and "F" are treated as "P", so a request for "P" finds all three. The
        // request "A" takes every type.
        const QString type = p.etype.isEmpty() || p.etype == QLatin1String("F") ? QStringLiteral("P") : p.etype;
        out.printed = r.etypecode == QLatin1String("A") || r.etypecode == type;
    } else if (s == QLatin1String("All Staff")) {
        out.printed = true;
    } else if (s == QLatin1String("Absent")) {
        // The flags here and in the next two cases are compared as stored, so an empty flag
        // matches neither "Y" nor "N".
        out.printed = p.absent == r.flagchoice;
    } else if (s == QLatin1String("Other Employment")) {
        out.printed = p.otherjob == r.flagchoice;
    } else if (s == QLatin1String("NSSA Flag")) {
        out.printed = p.nssaflag == r.flagchoice;
    } else if (s == QLatin1String("Tax Directive")) {
        // With "Y" everyone whose indicator is not "A" is taken, an empty one included; any other
        // choice takes exactly those with "A".
        out.printed = r.flagchoice == kY ? p.taxind != QLatin1String("A") : p.taxind == QLatin1String("A");
    } else if (s == QLatin1String("Terminated Employees")) {
        out.printed = p.exemp != QLatin1String("N") && p.exemp != QLatin1String("E");
    }
    return out;
}

// Brings the work rows of the whole company into line with the request. It reads the staff, reads
// what the work rows hold now, writes the differences and commits. All writes sit in one
// transaction, so a report never reads marks of two requests mixed.
MasterFileRunResult runMasterFileSelection(const MasterFileRequest& r, Progress* progress)
{
    MasterFileRunResult res;
    res.pass = selectionRunsPass(r.selection);
    // Nothing is written here, so marks of an earlier run remain; that does not matter, because
    // with pass false masterFileRows does not test them.
    if (!res.pass) {
        res.ok = true;
        return res;
    }
    Context& c = ctx();
    Database& db = dm().ibquorin;
    try {
        RunTransaction run;
        // Every employee of the pay-point range, with his dates and personal record, in one read.
        QString sql = QStringLiteral(
            "select m.m1number, m.m1ppt, m.m1name, m.m1first, m.m1absent, m.m1otherjob, m.m1nssafl, m.m1taxind, m.m1exemp, "
            "d.d3birth, d.d3start, p.p6etype, m.m1endyr, m.m1enddm "
            "from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
            "left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
            "where m.m1comp = ? and m.m1number <> '99999'");
        QVariantList binds{c.c2comp};
        if (!r.fromppt.isEmpty() && !r.toppt.isEmpty()) {
            sql += QStringLiteral(" and m.m1ppt >= ? and m.m1ppt <= ?");
            binds << r.fromppt << r.toppt;
        }
        QSqlQuery q = db.exec(sql + QStringLiteral(" order by m.m1number"), binds);
        struct Row {
            MasterFilePerson p;
            QString ppt, name, first;
            int endyr = 0, enddm = 0;
        };
        // The staff is read to the end before the first write, which also gives the progress
        // display its total.
        std::vector<Row> staff;
        while (q.next()) {
            Row w;
            w.p.number = trimmed(q.value(0));
            w.ppt = trimmed(q.value(1));
            w.name = trimmed(q.value(2));
            w.first = trimmed(q.value(3));
            w.p.absent = trimmed(q.value(4));
            w.p.otherjob = trimmed(q.value(5));
            w.p.nssaflag = trimmed(q.value(6));
            w.p.taxind = trimmed(q.value(7));
            w.p.exemp = trimmed(q.value(8));
            w.p.birth = dmy(q.value(9));
            w.p.start = dmy(q.value(10));
            w.p.etype = trimmed(q.value(11));
            w.endyr = q.value(12).toInt();
            w.enddm = q.value(13).toInt();
            staff.push_back(std::move(w));
        }
        // The run's own work rows: each employee read gets his mark and figures (a row when he has
        // none); every other row of the company loses what an earlier run left. Only the rows whose
        // values change are written.
        using Values = std::array<double, 5>;   // mark (1 printed), amt1, amt3, amt4, amt5
        // What each work row holds now, keyed as pay point, bar, number. An entry is taken out
        // once its employee is dealt with, so what remains at the end belongs to nobody in this
        // run.
        QHash<QString, Values> held;
        {
            // The whole company is read and not just the requested range, since rows outside the
            // range must lose their old marks too. Null figures read as 0 and a null mark as not
            // printed.
            QSqlQuery k = db.exec(QStringLiteral("select p5ppt, p5number, p5fmedaid, p5amt1, p5amt3, p5amt4, p5amt5 from qvpmaster where p5comp = ?"),
                                  {c.c2comp});
            while (k.next())
                held.insert(trimmed(k.value(0)) + QLatin1Char('|') + trimmed(k.value(1)),
                            Values{trimmed(k.value(2)) == kY ? 1.0 : 0.0, k.value(3).toDouble(), k.value(4).toDouble(), k.value(5).toDouble(),
                                   k.value(6).toDouble()});
        }
        // Both statements begin with the five values and then company, pay point and number, so
        // the same bound values and key serve either; the insert only adds five more at the end.
        QSqlQuery& update = db.prepared(QStringLiteral("update qvpmaster set p5fmedaid = ?, p5amt1 = ?, p5amt3 = ?, p5amt4 = ?, p5amt5 = ? "
                                                       "where p5comp = ? and p5ppt = ? and p5number = ?"));
        QSqlQuery& insert = db.prepared(QStringLiteral("insert into qvpmaster (p5fmedaid, p5amt1, p5amt3, p5amt4, p5amt5, p5comp, p5ppt, "
                                                       "p5number, p5name, p5firstname, p5absent, p5endyr, p5enddm) "
                                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Binds by position and turns a failed statement into an exception, so the run stops
        // before its commit.
        const auto run1 = [](QSqlQuery& q, const QVariantList& values) {
            for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
            if (!q.exec()) throw DbError(q.lastError().text());
        };
        const auto bound = [](const Values& v) {
            return QVariantList{v[0] > 0 ? kY : kN, v[1], v[2], v[3], v[4]};
        };
        if (progress) progress->start(qint64(staff.size()));
        for (const Row& w : staff) {
            ++res.read;
            if (progress) progress->breathe(w.p.number + QLatin1Char(' ') + w.name);
            const SelectionResult s = selectionTest(r, w.p);
            if (s.printed) ++res.marked;
            // The order must agree with Values: credits go to p5amt1, periods to p5amt3, age to
            // p5amt4 and years worked to p5amt5. A "Non-FDS" employee of 30 who started in April
            // gives 1, 675, 9 and 30 in the first four places.
            const Values want{s.printed ? 1.0 : 0.0, s.credits, double(s.periods), double(s.age), double(s.worked)};
            const QVariantList key{c.c2comp, w.ppt, w.p.number};
            // The pay point is the one of the master row. An employee who has moved gets a new
            // work row under the new pay point, and his old one is cleared in the last loop.
            const auto found = held.find(w.ppt + QLatin1Char('|') + w.p.number);
            if (found == held.end()) {
                // The names are cut to 25 and 20 characters for the work row only; the report
                // takes them from qvmaster in full.
                run1(insert, bound(want) + key + QVariantList{w.name.left(25), w.first.left(20), w.p.absent, w.endyr, w.enddm});
                continue;
            }
            // The figures are whole numbers, so comparing the doubles exactly is sound and an
            // unchanged row costs no write.
            if (found.value() != want) run1(update, bound(want) + key);
            // Removed once handled, so a staff list must hold each key only once: a second row of
            // the same key would be taken as missing and inserted.
            held.erase(found);
        }
        // What is left lies outside the range or has no matching master row. It is set to "N" and
        // zeros, unless it holds that already.
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            if (it.value() == Values{}) continue;
            // Splitting undoes the key made above, which holds as long as neither pay point nor
            // number contains a bar.
            const QStringList k = it.key().split(QLatin1Char('|'));
            run1(update, bound(Values{}) + QVariantList{c.c2comp, k.value(0), k.value(1)});
        }
        run.commit();
        res.ok = true;
    } catch (const DbError& e) {
        dialogs().error(kWorkRowsFailed + failureCause(e));
        // The counts gathered so far are thrown away, because the failure came before the commit;
        // ok goes back to its default with them.
        res = MasterFileRunResult{};
    }
    // Stands behind the try block so that the progress display ends after a failure as well.
    if (progress) progress->finish();
    // The table may have been opened before the updates, and its rows would then show the old
    // marks.
    if (dm().qvpmastertbl.isActive()) dm().qvpmastertbl.close();
    return res;
}

// Reads the report's rows in printing order. The argument pass must be the one returned by the
// selection run: true limits the rows to those it marked, false leaves the choice to scope and
// ranges.
std::unique_ptr<rep::MemoryRows> masterFileRows(const MasterFileRequest& r, bool pass)
{
    // The order is that of the select list, and the code below addresses columns by position: 5 to
    // 10 the figures, 14 the years worked, 18 p5amt5. A column inserted in the middle shifts all
    // of these.
    const QStringList fields{"p5ppt",    "p1desc",   "m1number",    "m1name", "m1first", "m1days",  "m1oldnumber", "m1salary", "m1rate",
                             "m1nstsal", "m1nstrate", "m1idno",     "m1grade", "m1job",   "d3worked", "d3start",    "d3end",    "p5amt4",
                             "p5amt5",   "p5absent"};
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    QVariantList binds{ctx().c2comp};
    QString sql = QStringLiteral(
        "select w.p5ppt, pp.p1desc, m.m1number, m.m1name, m.m1first, m.m1days, m.m1oldnumber, m.m1salary, m.m1rate, m.m1nstsal, "
        "m.m1nstrate, m.m1idno, m.m1grade, m.m1job, d.d3worked, d.d3start, d.d3end, w.p5amt4, w.p5amt5, w.p5absent "
        "from qvpmaster w join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
        "left join qvdates d on d.d3comp = w.p5comp and d.d3number = w.p5number "
        "left join qvppt pp on pp.p1comp = w.p5comp and pp.p1ppt = w.p5ppt "
        "where w.p5comp = ? and w.p5number <> '99999'");
    if (pass) sql += QStringLiteral(" and w.p5fmedaid = 'Y'");
    sql += scopeCondition(r, binds);
    // Absentees: left out of the current staff, with every other scope all of them.
    if (r.scope == QLatin1String("C")) sql += QStringLiteral(" and (w.p5absent is null or w.p5absent <> 'Y')");
    // The pay-point groups need the rows of one pay point together.
    QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" order by w.p5ppt, w.p5number"), binds);
    // p5amt5 is fresh only after a pass for this selection; otherwise the stored d3worked is
    // shown.
    const bool worked = pass && r.selection == QLatin1String("Years Worked");
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            QVariant v = q.value(i);
            if (v.typeId() == QMetaType::QString) v = trimmed(v);
            // Position 6 is the old number, a text among the figures. The figures turn null into
            // 0.0, so the masks and totals always get a number.
            if (i >= 5 && i <= 10 && i != 6) v = v.isNull() ? 0.0 : v.toDouble();
            row << v;
        }
        // The years worked this run worked out stand in for the stored ones.
        if (worked) row[14] = q.value(18).toInt();
        rows->append(row);
    }
    return rows;
}

namespace {

// Owns the rows that both layouts point at, so they last as long as the form does.
class MasterForm : public LayoutForm {
public:
    MasterForm() : LayoutForm(QStringLiteral("Tqvqpmaster")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};

// One column of either layout. An empty mask makes it a text, a filled one a number; the
// spreadsheet leaves the width at 0 because its columns share one step.
struct MasterCol {
    const char* name;
    const char* caption;
    const char* field;
    const char* mask;
    double width;
};

} // namespace

// Builds both layouts whatever the output is; the caller chooses between them. The rows pass into
// the form before the first layout takes their address.
std::unique_ptr<LayoutForm> masterFileForm(const MasterFileRequest& r, std::unique_ptr<rep::MemoryRows> rows)
{
    auto form = std::make_unique<MasterForm>();
    form->rows = std::move(rows);
    const Context& c = ctx();
    const bool salary = r.salary == QLatin1String("Salary"), rate = r.salary == QLatin1String("Rate");
    const QString timeCaption = c.timeunit.isEmpty() ? QStringLiteral("Days") : c.timeunit;
    // Which columns print.
    const auto shown = [&](const QString& name) {
        // The test looks at the end of the name, so one rule serves the "qrd" names of the page
        // and the "qre" names of the spreadsheet.
        if (name.endsWith(QLatin1String("oldnumber"))) return r.oldNumbers;
        if (name.endsWith(QLatin1String("nstsal"))) return salary && r.twoCurrencies;
        // Must come before the test for "rate", which "nstrate" also ends with; otherwise the US$
        // rate would print without two currencies being asked for.
        if (name.endsWith(QLatin1String("nstrate"))) return rate && r.twoCurrencies;
        if (name.endsWith(QLatin1String("salary"))) return salary;
        if (name.endsWith(QLatin1String("rate"))) return rate;
        return true;
    };
    // Printed: landscape keeps every column on the line.
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
        l->title = QStringLiteral("Employee Masterfile Report");
        l->page.landscape();
        l->rows = form->rows.get();
        // Room for the bands added here and by addPptBands, so the references to the header and
        // detail bands hold while columns are added.
        l->bands.reserve(10);
        const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120));
        h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QString(), 300)).bold();
        Element page = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page "), 100);
        page.kind = rep::ElementKind::PageNumber;
        h.add(page).right();
        h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QString(), 120));
        h.add(Element::label(QStringLiteral("qrltitle"), 130, 12, QStringLiteral("Employee Masterfile Report"), 220)).bold();
        h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 12, QString(), 150)).right();
        h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QString(), 120));
        h.add(Element::label(QStringLiteral("qrloption"), 130, 24, r.optioncaption, 300));
        h.add(Element::label(QStringLiteral("qrlupdates"), width - 150, 24, QString(), 150)).right();
        const MasterCol cols[] = {
            {"qrdm1number", "Employee Number", "m1number", "", 45}, {"qrdm1name", "Full Name", "m1name", "", 110},
            {"qrdm1days", "Normal", "m1days", "##0.00", 40},        {"qrdm1oldnumber", "Old No", "m1oldnumber", "", 40},
            {"qrdm1salary", "Salary", "m1salary", "##,###,###,##0", 55}, {"qrdm1rate", "Rate", "m1rate", "##,###,###,##0.00", 50},
            {"qrdm1nstsal", "US$ Salary", "m1nstsal", "##,###,###,##0.00", 55}, {"qrdm1nstrate", "US$ Rate", "m1nstrate", "##,###,###,##0.00", 50},
            {"qrdm1idno", "Id Number", "m1idno", "", 70},           {"qrdm1grade", "Grade", "m1grade", "", 40},
            {"qrdm1job", "Job Title", "m1job", "", 90},             {"qrdd3worked", "Years Worked", "d3worked", "", 35},
            {"qrdd3start", "Start Date", "d3start", "", 50},        {"qrdd3end", "End Date", "d3end", "", 50},
        };
        rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
        rep::Band& det = l->addBand(QStringLiteral("qrdetail"), BandKind::Detail, 12);
        // The left edges of the salary columns are remembered, since they depend on which columns
        // print and the totals must stand under them.
        double left = 0, salaryLeft = 0, usdLeft = 0;
        for (const MasterCol& col : cols) {
            const QString name = QString::fromLatin1(col.name);
            // A hidden column does not move left, so the next one closes up. With salaries and
            // without old numbers the edges are 0, 49, 163 and 207, the last being the salary.
            if (!shown(name)) continue;
            QString caption = QString::fromLatin1(col.caption);
            if (name == QLatin1String("qrdm1days")) caption = timeCaption;
            Element e = *col.mask ? Element::number(name, left, 0, QString::fromLatin1(col.field), QString::fromLatin1(col.mask), col.width).right()
                                  : Element::text(name, left, 0, QString::fromLatin1(col.field), col.width);
            if (name == QLatin1String("qrdm1name"))
                e.computed([](const rep::RowSource& row) {
                    return QVariant(row.value(QStringLiteral("m1name")).toString() + QStringLiteral(", ") + row.value(QStringLiteral("m1first")).toString());
                });
            if (name == QLatin1String("qrdm1salary")) salaryLeft = left;
            if (name == QLatin1String("qrdm1nstsal")) usdLeft = left;
            // Dropping four characters turns "qrdm1number" into "qrl1number", the name of the
            // heading.
            Element head = Element::label(QStringLiteral("qrl") + name.mid(4), left, 0, caption, col.width);
            if (*col.mask) head.right();
            ch.add(head).bold();
            det.add(e);
            left += col.width + 4;
        }
        QStringList sums;
        QList<double> lefts;
        // Only salaries are totalled; a sum of rates would mean nothing. The two lists are filled
        // in step, field and left edge at the same index.
        if (salary) {
            sums << QStringLiteral("m1salary");
            lefts << salaryLeft;
            if (r.twoCurrencies) {
                sums << QStringLiteral("m1nstsal");
                lefts << usdLeft;
            }
        }
        addPptBands(*l, QStringLiteral("qrgroup"), sums, lefts, 55, r.newPage, false);
        form->QuickRep1 = l;
    }
    // Spreadsheet: the columns in file order.
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
        l->title = QStringLiteral("Employee Masterfile Report");
        l->rows = form->rows.get();
        l->bands.reserve(6);
        // Every column is 60 apart, whatever it holds, and 2 narrower than that so neighbours do
        // not touch.
        constexpr double step = 60;
        rep::Band& t = l->addBand(QStringLiteral("qrtitle"), BandKind::Title, 26);
        const std::pair<const char*, QString> title[] = {{"qrlprog1", QStringLiteral("Quorin")}, {"qreversion", QString()},
                                                         {"qrlcomp1", QString()},              {"qredate", QString()},
                                                         {"qretitle", QStringLiteral("Employee Masterfile Report")}};
        double left = 0;
        for (const auto& [name, caption] : title) {
            t.add(Element::label(QString::fromLatin1(name), left, 0, caption, step - 2));
            left += step;
        }
        const MasterCol cols[] = {
            {"qrep5ppt", "Pay Point", "p5ppt", "", 0},        {"qrep1desc", "Desc", "p1desc", "", 0},
            {"qrem1number", "Number", "m1number", "", 0},     {"qrem1name", "Name", "m1name", "", 0},
            {"qrem1first", "First Name", "m1first", "", 0},   {"qrem1days", "Days", "m1days", "0.00", 0},
            {"qrem1rate", "Rate", "m1rate", "0.00", 0},       {"qrem1salary", "Salary", "m1salary", "0.00", 0},
            {"qrem1nstsal", "US$Salary", "m1nstsal", "0.00", 0}, {"qrem1idno", "ID No", "m1idno", "", 0},
            {"qrem1oldnumber", "Old No", "m1oldnumber", "", 0}, {"qrem1grade", "Grade", "m1grade", "", 0},
            {"qrem1job", "Job", "m1job", "", 0},              {"qred3start", "Started", "d3start", "", 0},
            {"qred3worked", "Yrs Worked", "d3worked", "", 0}, {"qred3end", "End Date", "d3end", "", 0},
        };
        rep::Band& det = l->addBand(QStringLiteral("qredetail"), BandKind::Detail, 13);
        // Starts again at the edge, because the title texts have used the same counter.
        left = 0;
        double salaryLeft = 0, usdLeft = 0;
        for (const MasterCol& col : cols) {
            const QString name = QString::fromLatin1(col.name);
            if (!shown(name)) continue;
            // The column captions are a second line of the title band, 13 down, so they appear
            // once at the top and not again at each pay point.
            t.add(Element::label(QStringLiteral("qrecap") + name.mid(3), left, 13, QString::fromLatin1(col.caption), step - 2));
            det.add(*col.mask ? Element::number(name, left, 0, QString::fromLatin1(col.field), QString::fromLatin1(col.mask), step - 2)
                              : Element::text(name, left, 0, QString::fromLatin1(col.field), step - 2));
            if (name == QLatin1String("qrem1salary")) salaryLeft = left;
            if (name == QLatin1String("qrem1nstsal")) usdLeft = left;
            left += step;
        }
        QStringList sums;
        QList<double> lefts;
        if (salary) {
            sums << QStringLiteral("m1salary");
            lefts << salaryLeft;
            if (r.twoCurrencies) {
                sums << QStringLiteral("m1nstsal");
                lefts << usdLeft;
            }
        }
        addPptBands(*l, QStringLiteral("qregroup"), sums, lefts, step - 2, false, true);
        // The summary's count of the spreadsheet.
        rep::Band& s = l->band(QStringLiteral("sb"));
        // The band "sb" is not added here, so addPptBands has to run first. The count goes in the
        // first free column: 13 printed columns leave left at 780, so the count stands at 780 and
        // its caption at 840.
        s.add(Element::count(QStringLiteral("qrecount"), left, 2, step - 2)).mask = QStringLiteral("##,##0");
        s.add(Element::label(QStringLiteral("qrlcount"), left + step, 2, QStringLiteral("Employees Printed"), step - 2));
        form->QuickRep2 = l;
    }
    return form;
}

// Runs the steps in their only workable order: select, read, build, send out. A failed selection
// has already shown its message, so it simply ends here with false.
bool runMasterFileReport(const MasterFileRequest& r, Progress* progress)
{
    Context& c = ctx();
    const MasterFileRunResult sel = runMasterFileSelection(r, progress);
    if (!sel.ok) return false;
    std::unique_ptr<LayoutForm> form = masterFileForm(r, masterFileRows(r, sel.pass));
    c.reportno = r.option;
    // "E" sends the spreadsheet layout; any other print mode sends the page, grouped by "qrgroup".
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("qrgroup"));
    // Both layouts are put in the shared report variables before the output call, whichever of
    // them was selected.
    repvars().currep = form->QuickRep1;
    repvars().excelrep = form->QuickRep2;
    // The form is local and owns the rows, so it must still be alive while this call runs.
    return n114pdatehds();
}

} // namespace qv
